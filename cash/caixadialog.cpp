/*
 * Drives the cash session of one till from a single body widget that is emptied and rebuilt from
 * the state in the database. atualizarCorpo chooses the open or the closed panel, and
 * ajustarPainel then measures the body and scales it through a graphics scene. The panel buttons
 * lead to three flows that share a pattern: ask for an amount or a confirmation, call
 * DatabaseManager, then show either its error or a receipt. Opening and closing end the dialog
 * after the receipt, whereas a withdrawal rebuilds the body and leaves it open. The body belongs
 * to the dialog until the scene takes it over.
 */
#include "cash/caixadialog.h"

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/caixarecibodialog.h"
#include "cash/caixavalordialog.h"
#include "ui/front/painelescalavelview.h"
#include "ui/tema.h"

#include <QDateTime>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

// Every cash operation of this screen works on till 1.
constexpr int POSTO = 1;
// Used both for the dialog and for the body inside the scene; the two have to agree because the
// dialog is fixed to the body's size.
constexpr int LARGURA_MINIMA = 420;

QString t(const char *chave, const QVariantMap &vars = QVariantMap())
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

// Stamps the opening and withdrawal receipts with the moment of the call. The closing receipt
// takes its dates from the stored session instead.
QString agoraRecibo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The label is created without a parent and belongs to nobody until the caller adds it to a layout
// of the body.
QLabel *rotuloCentrado(const QString &texto, const QString &nome, const QString &estilo)
{
    auto *rotulo = new QLabel(texto);
    rotulo->setObjectName(nome);
    rotulo->setAlignment(Qt::AlignCenter);
    rotulo->setStyleSheet(estilo);
    return rotulo;
}

// Like the labels, the button has no parent until a layout takes it. Only its height is bounded
// here; the width comes from the layout.
QPushButton *botao(const QString &texto, const QString &nome, int alturaMinima, const QString &estilo)
{
    auto *b = new QPushButton(texto);
    b->setObjectName(nome);
    b->setMinimumHeight(alturaMinima);
    b->setStyleSheet(estilo);
    return b;
}

// A button filled with `fundo`, its text white and bold; `maisPropriedades` adds to the
// button's own rule.
QString estiloBotaoCheio(QLatin1String fundo, const QString &maisPropriedades = QString())
{
    // The third placeholder sits inside the braces, so the extra text must be plain declarations,
    // each ending in a semicolon, such as "font-size:16px;". A selector there would break the
    // rule.
    return QStringLiteral("QPushButton{background:%1;border:none;border-radius:8px;color:%2;font-weight:bold;%3}")
        .arg(fundo, cor::textoSobreCor, maisPropriedades);
}

// The panel's main action (open or close the till): a filled button with larger text,
// `premido` while pressed.
QString estiloBotaoPrincipal(QLatin1String fundo, QLatin1String premido)
{
    // The pressed colour needs a rule of its own after the button's rule, because a state selector
    // cannot stand inside its braces.
    return estiloBotaoCheio(fundo, QStringLiteral("font-size:16px;"))
        + QStringLiteral("QPushButton:pressed{background:%1;}").arg(premido);
}

// Shared by both panels. It comes unconnected, so each panel has to link it to accept itself.
QPushButton *botaoFecharJanela()
{
    return botao(t("caixa.fechar_janela"), QStringLiteral("botaoFecharJanela"), 40,
                 QStringLiteral("QPushButton{background:transparent;border:none;color:%1;font-size:13px;}")
                     .arg(cor::textoSecundario));
}

} // namespace

void limparLayout(QLayout *layout)
{
    if (!layout)
        return;
    // Taking item 0 moves the rest forward, so the loop ends when takeAt returns null. Counting an
    // index upwards would skip every other item.
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deletion is deferred because this can run inside the click handler of a button in this
        // very layout: a withdrawal ends by rebuilding the body. Deleting the button at once would
        // destroy it while its signal is still being delivered.
        if (QWidget *w = item->widget())
            w->deleteLater();
        // A nested layout has to be emptied before its item is deleted, since deleting a layout
        // leaves its widgets alive. The row with the two withdrawal buttons is such a case.
        if (QLayout *aninhado = item->layout())
            limparLayout(aninhado);
        // For a nested layout the item is the layout itself, so this line also frees it.
        delete item;
    }
}

CaixaDialog::CaixaDialog(DatabaseManager *db, int operador_id, const QString &operador_nome, QWidget *parent)
    : QDialog(parent), db(db), operadorId(operador_id), operadorNome(operador_nome)
{
    setWindowTitle(t("caixa.titulo"));
    setModal(true);
    setMinimumWidth(LARGURA_MINIMA);

    layoutPrincipal = new QVBoxLayout(this);
    layoutPrincipal->setContentsMargins(0, 0, 0, 0);

    // Created without a parent on purpose: a graphics scene embeds only top-level widgets, unless
    // their parent is already embedded.
    corpo = new QWidget;
    corpo->setObjectName(QStringLiteral("corpoCaixa"));
    layoutCorpo = new QVBoxLayout(corpo);
    layoutCorpo->setContentsMargins(22, 22, 22, 22);
    layoutCorpo->setSpacing(12);

    // Has to come last, as it fills the body's layout and places the view in the main layout, both
    // created above.
    atualizarCorpo();
}

// Once embedded, the body is deleted along with the scene, which is a child of this dialog.
// Deleting it here in that case would destroy it twice.
CaixaDialog::~CaixaDialog()
{
    // Until it is placed in the scene the body has no owner.
    if (!cena)
        delete corpo;
}

// No widget of the panel survives this call, so pointers to its labels or buttons must not be kept
// across it.
void CaixaDialog::atualizarCorpo()
{
    limparLayout(layoutCorpo);
    // One snapshot decides which panel is built and also supplies its figures, so the badge, the
    // balance and the opener belong together.
    const EstadoCaixa estado = db->caixaEstado(POSTO);
    if (estado.aberta)
        construirPainelAberta(estado);
    else
        construirPainelFechada();
    ajustarPainel();
}

void CaixaDialog::ajustarPainel()
{
    // Style sheets are applied before measuring; otherwise the size hint could be based on default
    // fonts and miss, for example, the 40px balance.
    corpo->ensurePolished();
    // The body is laid out at least as wide as the dialog's minimum width: the dialog is
    // fixed to the body's size, and a narrower body would undercut that minimum.
    const QSize natural = corpo->sizeHint();
    // A hint of 380 wide becomes 420, while one of 510 stays 510. The height always follows the
    // content.
    corpo->resize(qMax(natural.width(), LARGURA_MINIMA), natural.height());
    // Runs on the first call only. Later calls find the scene in place and just adapt it to the
    // new size.
    if (!cena) {
        corpo->setStyleSheet(QStringLiteral("background: transparent;"));
        cena = new QGraphicsScene(this);
        cena->setBackgroundBrush(QColor(cor::controlo));
        // From here the scene owns the body through its proxy item, which is what the destructor's
        // test relies on.
        cena->addWidget(corpo);
        auto *vista = new PainelEscalavelView(cena, nullptr, 1);
        vista->setObjectName(QStringLiteral("vistaCaixa"));
        vista->setStyleSheet(QStringLiteral("background:%1;border:none;").arg(cor::controlo));
        // The view was created without a parent; adding it to the layout makes it a child of the
        // dialog.
        layoutPrincipal->addWidget(vista);
    }
    // Set explicitly because a scene's automatic rectangle grows with its items but never shrinks,
    // and a shorter panel would leave empty space behind.
    cena->setSceneRect(0, 0, corpo->width(), corpo->height());
    // Replaces the previous fixed size, so the dialog follows the body when its content changes.
    setFixedSize(corpo->size());
    if (!cena->views().isEmpty())
        cena->views().first()->fitInView(cena->sceneRect(), Qt::KeepAspectRatio);
}

// Widgets are added from top to bottom in the order they appear. The buttons are connected at the
// end, after the values that the closing needs have been copied.
void CaixaDialog::construirPainelAberta(const EstadoCaixa &estado)
{
    layoutCorpo->addWidget(rotuloCentrado(t("caixa.saldo_titulo"), QStringLiteral("rotuloSaldoTitulo"),
                                          QStringLiteral("font-size:11px;letter-spacing:1px;color:%1;")
                                              .arg(cor::textoSecundario)));
    layoutCorpo->addWidget(rotuloCentrado(formatarValorCaixa(estado.saldo), QStringLiteral("rotuloSaldo"),
                                          QStringLiteral("font-size:40px;font-weight:bold;color:%1;")
                                              .arg(cor::textoSobreCor)));
    layoutCorpo->addWidget(rotuloCentrado(t("caixa.aberta_badge"), QStringLiteral("rotuloAbertaBadge"),
                                          QStringLiteral("color:%1;font-size:12px;font-weight:bold;")
                                              .arg(cor::estadoOkClaro)));

    // A session without an operator name shows a dash, so the sentence has no gap.
    const QString quem = estado.operador.isEmpty() ? QStringLiteral("—") : estado.operador;
    auto *info = new QLabel(t("caixa.aberta_por", {{QStringLiteral("operador"), quem},
                                                   {QStringLiteral("data"), estado.data_abertura},
                                                   {QStringLiteral("fundo"), formatarValorCaixa(estado.saldo_inicial)}}));
    info->setObjectName(QStringLiteral("rotuloAbertaPor"));
    info->setWordWrap(false);
    info->setStyleSheet(QStringLiteral("font-size:13px;color:%1;background:%2;border:1px solid %3;"
                                       "border-radius:8px;padding:12px;")
                            .arg(cor::textoInfoCaixa, cor::controloBase, cor::bordaBase));
    layoutCorpo->addWidget(info);

    // The two withdrawal buttons share a row, which makes this a nested layout that limparLayout
    // has to descend into.
    auto *linha = new QHBoxLayout;
    QPushButton *sangria
        = botao(t("caixa.sangria"), QStringLiteral("botaoSangria"), 48, estiloBotaoCheio(cor::caixa));
    QPushButton *saida = botao(t("caixa.saida"), QStringLiteral("botaoSaida"), 48, estiloBotaoCheio(cor::saidaCaixa));
    linha->addWidget(sangria);
    linha->addWidget(saida);
    layoutCorpo->addLayout(linha);

    QPushButton *fechar = botao(t("caixa.fechar_caixa"), QStringLiteral("botaoFecharCaixa"), 54,
                                estiloBotaoPrincipal(cor::erroEscuro, cor::erro));
    layoutCorpo->addWidget(fechar);

    QPushButton *janela = botaoFecharJanela();
    layoutCorpo->addWidget(janela);

    // The movement type is a fixed text, unlike the translated button caption: it goes to the
    // database and onto the receipt as written. The flag says whether a reason is compulsory,
    // which here applies only to "Saída".
    connect(sangria, &QPushButton::clicked, this, [this] { movimentoCaixa(QStringLiteral("Sangria"), false); });
    connect(saida, &QPushButton::clicked, this, [this] { movimentoCaixa(QStringLiteral("Saída"), true); });
    // The closing works on the session, opener and balance this panel shows.
    const int sessaoId = estado.sessao_id;
    // Copied for the lambda because the state is a local of atualizarCorpo and is gone by the time
    // the button is clicked.
    const QString abertaPor = estado.operador;
    const double saldo = estado.saldo;
    connect(fechar, &QPushButton::clicked, this,
            [this, sessaoId, abertaPor, saldo] { fecharCaixa(sessaoId, abertaPor, saldo); });
    connect(janela, &QPushButton::clicked, this, &QDialog::accept);
}

// Needs no state, since a closed till has no balance or opener to show. The only cash operation
// offered is opening.
void CaixaDialog::construirPainelFechada()
{
    layoutCorpo->addWidget(rotuloCentrado(QStringLiteral("🔒"), QStringLiteral("rotuloCadeado"),
                                          QStringLiteral("font-size:46px;")));
    layoutCorpo->addWidget(rotuloCentrado(t("caixa.fechada_titulo"), QStringLiteral("rotuloFechadaTitulo"),
                                          QStringLiteral("font-size:20px;font-weight:bold;color:%1;")
                                              .arg(cor::textoBase)));
    QLabel *sub = rotuloCentrado(t("caixa.fechada_sub"), QStringLiteral("rotuloFechadaSub"),
                                 QStringLiteral("font-size:13px;color:%1;").arg(cor::textoSecundario));
    sub->setWordWrap(false);
    layoutCorpo->addWidget(sub);

    QPushButton *abrir = botao(t("caixa.abrir_caixa"), QStringLiteral("botaoAbrirCaixa"), 54,
                               estiloBotaoPrincipal(cor::confirmar, cor::estadoOk));
    layoutCorpo->addWidget(abrir);
    QPushButton *janela = botaoFecharJanela();
    layoutCorpo->addWidget(janela);

    connect(abrir, &QPushButton::clicked, this, [this] { abrirCaixa(); });
    connect(janela, &QPushButton::clicked, this, &QDialog::accept);
}

void CaixaDialog::abrirCaixa()
{
    // The last argument lets the till open with a float of zero; the false before it leaves out
    // the reason field.
    CaixaValorDialog teclado(t("caixa.abrir_caixa_titulo"), t("caixa.abrir_caixa_sub"), false, this, true);
    if (executarModal(&teclado) != QDialog::Accepted)
        return;
    const double fundo = teclado.valor();

    QString erro;
    // On failure the dialog stays as it was, so the operator can try again. The database's own
    // message is preferred, with a general text when it gives none.
    if (!db->caixaAbrir(operadorId, fundo, &erro, POSTO)) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.titulo"),
                          erro.isEmpty() ? t("caixa.erro_abrir") : erro, QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        return;
    }

    // caixaAbrir reports only success, so the number of the new session has to be asked for
    // afterwards, and before the receipt that prints it.
    const int sessaoId = db->sessaoCaixaAberta(POSTO);
    CaixaReciboDialog recibo(sessaoId, operadorNome, agoraRecibo(), fundo, this);
    executarModal(&recibo);
    // The dialog closes after the receipt, so the panel behind it, still showing the till as
    // closed, needs no rebuild.
    accept();
}

void CaixaDialog::movimentoCaixa(const QString &tipo, bool exigirMotivo)
{
    // The first text has no ending of its own: it is completed either by the clause about the
    // reason or by a full stop.
    const QString subtitulo = t("caixa.retirar_gaveta")
        + (exigirMotivo ? t("caixa.retirar_gaveta_motivo") : QStringLiteral("."));
    // Zero is refused here, unlike in the opening, because a withdrawal of nothing is not a
    // movement.
    CaixaValorDialog teclado(tipo, subtitulo, exigirMotivo, this, false);
    if (executarModal(&teclado) != QDialog::Accepted)
        return;
    const double valor = teclado.valor();
    const QString motivo = teclado.motivo();

    QString erro;
    if (!db->caixaMovimento(operadorId, tipo, valor, motivo, &erro, POSTO)) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.titulo"),
                          erro.isEmpty() ? t("caixa.erro_movimento") : erro, QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        return;
    }

    // Read after the movement to get the session number for the receipt. The amount and the reason
    // come from the keypad.
    const EstadoCaixa estado = db->caixaEstado(POSTO);
    CaixaReciboDialog recibo(estado.sessao_id, tipo, operadorNome, agoraRecibo(), valor, motivo, this);
    executarModal(&recibo);
    // Brings the new balance into the panel, and with it the values that the closing button
    // captures.
    atualizarCorpo();
}

// Closes with or without a count of the drawer, depending on a setting. Cancelling the keypad or
// answering no returns before anything is written.
void CaixaDialog::fecharCaixa(int sessaoId, const QString &abertaPor, double saldo)
{
    const bool comContagem = db->configBool(QStringLiteral("caixa_contagem_fecho"), false);
    double contado = 0;
    if (comContagem) {
        // An empty drawer is a real count, so zero may be confirmed here.
        CaixaValorDialog teclado(t("caixa.fecho_contagem_titulo"), t("caixa.fecho_contagem_sub"), false, this,
                                 true);
        if (executarModal(&teclado) != QDialog::Accepted)
            return;
        contado = teclado.valor();
    } else {
        // Without a count the operator confirms against the balance on the panel. The counted
        // amount stays 0, and comContagem tells both the database and the receipt not to read that
        // as a counted zero.
        const bool sim = I18n::perguntarSimNao(
            this, t("caixa.fechar_caixa_titulo"),
            t("caixa.fechar_pergunta", {{QStringLiteral("valor"), formatarValorCaixa(saldo)}}), false);
        if (!sim)
            return;
    }

    // Both figures are filled in by caixaFechar and are used afterwards for the result message and
    // the receipt.
    double esperado = 0;
    double diferenca = 0;
    QString erro;
    if (!db->caixaFechar(operadorId, contado, comContagem, &esperado, &diferenca, &erro, POSTO)) {
        QMessageBox aviso(QMessageBox::Warning, t("caixa.titulo"),
                          erro.isEmpty() ? t("caixa.erro_fechar") : erro, QMessageBox::Ok, this);
        textoSimples(&aviso);
        executarModal(&aviso);
        return;
    }

    if (comContagem) {
        // Working in whole cents keeps a tiny floating-point remainder from being reported as a
        // surplus or a shortage.
        const qint64 centimos = emCentimos(diferenca);
        // A difference of -2.50 gives -250 cents and takes the shortage text, with the sign turned
        // so that it shows 2.50. A positive one takes the surplus text unchanged.
        const QString textoDif =
            centimos == 0 ? t("caixa.sem_diferenca")
            : centimos > 0
                ? t("caixa.sobra", {{QStringLiteral("valor"), formatarValorCaixa(diferenca)}})
                : t("caixa.quebra", {{QStringLiteral("valor"), formatarValorCaixa(-diferenca)}});
        QMessageBox resultado(QMessageBox::Information, t("caixa.fechada_titulo"),
                              t("caixa.fechada_msg", {{QStringLiteral("esperado"), formatarValorCaixa(esperado)},
                                                      {QStringLiteral("contado"), formatarValorCaixa(contado)},
                                                      {QStringLiteral("dif"), textoDif}}),
                              QMessageBox::Ok, this);
        textoSimples(&resultado);
        executarModal(&resultado);
    }

    QString dataAbertura;
    QString dataFecho;
    // Uses the session number the panel captured. The dates come from the stored session, so the
    // receipt agrees with the record and not with the clock at printing time.
    db->periodoSessaoCaixa(sessaoId, &dataAbertura, &dataFecho);
    const ResumoVendasPeriodo resumo = db->resumoFechoCaixa(sessaoId, POSTO);

    // The opener is the name shown on the panel and the closer is the current operator; they may
    // be different people.
    CaixaReciboDialog recibo(sessaoId, abertaPor, dataAbertura, operadorNome, dataFecho, resumo, esperado,
                             comContagem, contado, diferenca, this);
    executarModal(&recibo);
    accept();
}
