#include "sales/pagamentowidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "printing/producao.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "sales/fiscalmanager.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/painelescalavelview.h"
#include "ui/front/rolagemvertical.h"
#include "ui/tema.h"

#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cor = tema::cor;

namespace {

struct MetodoPagamento {
    const char *codigo;
    const char *icone;
    const char *chave;
};

// The four methods, in the order of their buttons.
const MetodoPagamento metodosPagamento[] = {
    {"mb", "\xF0\x9F\x92\xB3", "pagamento.metodo_mb"},
    {"cash", "\xF0\x9F\x92\xB5", "pagamento.metodo_cash"},
    {"mbway", "\xF0\x9F\x93\xB1", "pagamento.metodo_mbway"},
    {"outros", "\xF0\x9F\x93\x8B", "pagamento.metodo_outros"},
};

const QString metodoCash = QStringLiteral("cash");

// The largest amount the amount keypad can produce; anything above it in the received
// field was typed and is no amount this till takes.
constexpr qint64 centimosMaximos = 999999999;

QString t(const char *chave, const QVariantMap &vars = QVariantMap())
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

QString textoMetodo(const MetodoPagamento &m)
{
    return QString::fromUtf8(m.icone) + QStringLiteral("  ") + t(m.chave);
}

QString textoMetodo(const QString &codigo)
{
    for (const MetodoPagamento &m : metodosPagamento) {
        if (codigo == QLatin1String(m.codigo))
            return textoMetodo(m);
    }
    return codigo;
}

// An amount with two decimals and "," (no currency): what the received field holds.
// Built from whole cents so a tiny negative never shows as "-0,00".
QString numeroFormatado(double valor)
{
    const qint64 c = emCentimos(valor);
    const qint64 a = c < 0 ? -c : c;
    QString s = QString::number(a / 100) + QLatin1Char(',')
                + QString::number(a % 100).rightJustified(2, QLatin1Char('0'));
    if (c < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

// An amount as the screen shows it: the currency symbol directly before the number.
QString valorFormatado(double valor)
{
    return AppFiscal::moeda() + numeroFormatado(valor);
}

// The received field's amount, rounded to cents. A text that is not a number, or not a
// finite amount the keypad could have produced ("1e300", "inf", "nan"), is invalid.
bool lerValor(const QString &texto, double *valor)
{
    QString s = texto;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) >= 1e8)
        return false;
    const double arredondado = arredondarCentimos(v);
    const qint64 c = emCentimos(arredondado);
    if ((c < 0 ? -c : c) > centimosMaximos)
        return false;
    *valor = arredondado;
    return true;
}

QString moedaCurta()
{
    return AppFiscal::moeda().trimmed();
}

const QString estiloTrocoVerde = QStringLiteral("font-size: 18px; color: %1; font-weight: bold;").arg(cor::troco);
const QString estiloTrocoVermelho = QStringLiteral("font-size: 18px; color: %1; font-weight: bold;").arg(cor::perigo);

// A key of the quick-amount rows: a dark key with text in `corTexto` at `tamanhoLetra`
// pixels that lights up in `corRealce` under the finger and fills with it when pressed.
QString estiloTeclaRapida(QLatin1String corTexto, int tamanhoLetra, QLatin1String corRealce)
{
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 8px; color: %3; "
                          "font-size: %7px; font-weight: bold; }"
                          "QPushButton:hover { background: %4; border-color: %5; color: %5; }"
                          "QPushButton:pressed { background: %5; color: %6; }")
        .arg(cor::controlo, cor::borda, corTexto, cor::controloSobre, corRealce, cor::textoSobreDestaque,
            QString::number(tamanhoLetra));
}

} // namespace

PagamentoWidget::PagamentoWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
    , metodo(metodoCash)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    construirUi();
}

PagamentoWidget::~PagamentoWidget() = default;

QString PagamentoWidget::legendaRecebido() const
{
    const QVariantMap vars{{QStringLiteral("moeda"), moedaCurta()}};
    return metodo == metodoCash ? t("pagamento.recebido_label", vars) : t("pagamento.valor_pagar_label", vars);
}

void PagamentoWidget::construirUi()
{
    setStyleSheet(QStringLiteral("background: %1;").arg(cor::painel));
    auto *raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    raiz->addWidget(construirResumo(), 1);

    // Right half: receives the scaling view of the panel.
    auto *direita = new QWidget(this);
    direita->setObjectName(QStringLiteral("metadePagamento"));
    direita->setStyleSheet(QStringLiteral("background: %1;").arg(cor::painel));
    layoutDireito = new QVBoxLayout(direita);
    layoutDireito->setContentsMargins(0, 0, 0, 0);

    // The panel lives in a graphics scene, not in this page's widget tree.
    painel = new QWidget;
    painel->setObjectName(QStringLiteral("painelPagamento"));
    painel->setStyleSheet(QStringLiteral("background: %1;").arg(cor::painel));
    auto *lp = new QVBoxLayout(painel);
    lp->setContentsMargins(32, 20, 32, 18);
    lp->setSpacing(12);

    lblTotal = new QLabel(AppFiscal::moeda() + QStringLiteral("0,00"), painel);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignCenter);
    lblTotal->setStyleSheet(QStringLiteral("font-size: 40px; font-weight: bold; color: %1;"
                                           "background: %2; border-radius: 12px; padding: 8px 24px;")
                                .arg(cor::destaque, cor::controlo));
    lp->addWidget(lblTotal);

    lblMetodoTitulo = new QLabel(t("pagamento.metodo_titulo"), painel);
    lblMetodoTitulo->setObjectName(QStringLiteral("lblMetodoTitulo"));
    lblMetodoTitulo->setStyleSheet(
        QStringLiteral("font-size: 13px; color: %1; font-weight: bold; letter-spacing: 1px;").arg(cor::textoApagado));
    lp->addWidget(lblMetodoTitulo);

    lp->addLayout(construirMetodos());

    listaParcelas = new QListWidget(painel);
    listaParcelas->setObjectName(QStringLiteral("listaParcelas"));
    listaParcelas->setFrameShape(QFrame::NoFrame);
    listaParcelas->setStyleSheet(QStringLiteral("QListWidget { background: transparent; border: none; }"
                                                "QListWidget::item { border: none; }"));
    listaParcelas->setSelectionMode(QAbstractItemView::NoSelection);
    listaParcelas->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    listaParcelas->setMaximumHeight(110);
    listaParcelas->hide();
    lp->addWidget(listaParcelas);

    lp->addWidget(construirRecebido());

    lblTroco = new QLabel(t("pagamento.troco_label", {{QStringLiteral("valor"), valorFormatado(0)}}), painel);
    lblTroco->setObjectName(QStringLiteral("lblTroco"));
    lblTroco->setAlignment(Qt::AlignRight);
    lblTroco->setStyleSheet(estiloTrocoVerde);
    lp->addWidget(lblTroco);

    lp->addStretch();

    lp->addLayout(construirAcoes());

    ajustarPainel();
    raiz->addWidget(direita, 1);
}

// Left half: the order summary.
QWidget *PagamentoWidget::construirResumo()
{
    auto *esquerda = new QWidget(this);
    esquerda->setObjectName(QStringLiteral("metadeResumo"));
    // The half alone draws the line at its right: its summary's scroll area and bar do not.
    esquerda->setStyleSheet(QStringLiteral("QWidget#metadeResumo { background: %1; border-right: 1px solid %2; }")
                                .arg(cor::controlo, cor::borda));
    auto *layoutEsquerdo = new QVBoxLayout(esquerda);
    layoutEsquerdo->setContentsMargins(24, 24, 24, 24);
    layoutEsquerdo->setSpacing(8);

    lblResumoTitulo = new QLabel(t("pagamento.resumo_titulo"), esquerda);
    lblResumoTitulo->setObjectName(QStringLiteral("lblResumoTitulo"));
    lblResumoTitulo->setStyleSheet(
        QStringLiteral("font-size: 15px; color: %1; font-weight: bold; letter-spacing: 1px;").arg(cor::textoApagado));
    layoutEsquerdo->addWidget(lblResumoTitulo);

    // A long bill scrolls inside the half's room: the summary never asks the window for
    // more height than the screen has.
    auto *rolagem = new QScrollArea(esquerda);
    rolagem->setObjectName(QStringLiteral("rolagemResumo"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setStyleSheet(
        QStringLiteral("QScrollArea { background: transparent; border: none; }"
                       "QScrollBar:vertical { background: %1; border: none; width: 10px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 5px; min-height: 40px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(cor::controlo, cor::borda));
    lblResumo = new QLabel;
    lblResumo->setObjectName(QStringLiteral("lblResumo"));
    lblResumo->setTextFormat(Qt::RichText);
    lblResumo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblResumo->setWordWrap(true);
    lblResumo->setStyleSheet(
        QStringLiteral("font-size: 17px; color: %1; line-height: 1.7; border: none; background: transparent;")
            .arg(cor::texto));
    rolagem->setWidget(lblResumo);
    rolagem->viewport()->setAutoFillBackground(false);
    layoutEsquerdo->addWidget(rolagem, 1);

    // The count and the total close the summary below its scrolling lines: a bill longer
    // than the room scrolls its lines, never them out of view.
    lblResumoTotal = new QLabel(esquerda);
    lblResumoTotal->setObjectName(QStringLiteral("lblResumoTotal"));
    lblResumoTotal->setTextFormat(Qt::RichText);
    lblResumoTotal->setStyleSheet(lblResumo->styleSheet());
    layoutEsquerdo->addSpacing(10);
    layoutEsquerdo->addWidget(lblResumoTotal);
    return esquerda;
}

// The four method buttons, two by two.
QGridLayout *PagamentoWidget::construirMetodos()
{
    auto *grelhaMetodos = new QGridLayout;
    grelhaMetodos->setSpacing(10);
    int i = 0;
    for (const MetodoPagamento &m : metodosPagamento) {
        const QString codigo = QString::fromLatin1(m.codigo);
        auto *botao = new QPushButton(textoMetodo(m), painel);
        botao->setObjectName(QStringLiteral("btnMetodo_") + codigo);
        botao->setCheckable(true);
        botao->setFixedHeight(50);
        botao->setStyleSheet(QStringLiteral(
            "QPushButton { background: %1; border: 2px solid %2; border-radius: 10px; color: %3; "
            "font-size: 14px; font-weight: bold; }"
            "QPushButton:checked { background: %1; border-color: %4; color: %4; }"
            "QPushButton:hover { border-color: %5; }")
                                 .arg(cor::controlo, cor::borda, cor::texto, cor::destaque, cor::textoApagado));
        botao->setChecked(codigo == metodoCash);
        connect(botao, &QPushButton::clicked, this, [this, codigo] { onMetodoSelecionado(codigo); });
        grelhaMetodos->addWidget(botao, i / 2, i % 2);
        botoesMetodo.append(botao);
        ++i;
    }
    return grelhaMetodos;
}

// The quick amounts, the clear key, the received label and field.
QWidget *PagamentoWidget::construirRecebido()
{
    blocoRecebido = new QWidget(painel);
    blocoRecebido->setObjectName(QStringLiteral("blocoRecebido"));
    auto *layoutBloco = new QVBoxLayout(blocoRecebido);
    layoutBloco->setContentsMargins(0, 0, 0, 0);
    layoutBloco->setSpacing(10);

    layoutBloco->addWidget(construirRapidos(blocoRecebido));

    lblRecebido = new QLabel(legendaRecebido(), blocoRecebido);
    lblRecebido->setObjectName(QStringLiteral("lblRecebido"));
    lblRecebido->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(cor::textoApagado));
    layoutBloco->addWidget(lblRecebido);

    campoRecebido = new QLineEdit(blocoRecebido);
    campoRecebido->setObjectName(QStringLiteral("campoRecebido"));
    campoRecebido->setAlignment(Qt::AlignRight);
    campoRecebido->setPlaceholderText(QStringLiteral("0,00"));
    campoRecebido->setStyleSheet(QStringLiteral(
        "QLineEdit { font-size: 22px; padding: 10px 14px; background: %1; border: 2px solid %2; "
        "border-radius: 8px; color: %3; }"
        "QLineEdit:focus { border-color: %4; }")
                                     .arg(cor::controlo, cor::borda, cor::textoBrilhante, cor::destaque));
    connect(campoRecebido, &QLineEdit::textChanged, this, &PagamentoWidget::onRecebidoAlterado);
    connect(campoRecebido, &QLineEdit::textEdited, this, [this] { valorSugerido = false; });
    // Enter on a keyboard confirms the amount typed, as on the login page.
    connect(campoRecebido, &QLineEdit::returnPressed, this, &PagamentoWidget::onConfirmarPagamento);
    campoRecebido->installEventFilter(this);
    layoutBloco->addWidget(campoRecebido);
    return blocoRecebido;
}

// The preset cash amounts in rows of five, and the clear key.
QWidget *PagamentoWidget::construirRapidos(QWidget *pai)
{
    painelRapidos = new QWidget(pai);
    painelRapidos->setObjectName(QStringLiteral("painelRapidos"));
    auto *layoutRapidos = new QVBoxLayout(painelRapidos);
    layoutRapidos->setContentsMargins(0, 0, 0, 0);
    layoutRapidos->setSpacing(8);
    auto *linhas = new QVBoxLayout;
    linhas->setSpacing(8);
    layoutRapidos->addLayout(linhas);

    QHBoxLayout *linha = nullptr;
    const QList<int> presets = AppFiscal::presetsNumerario();
    const QString estiloMontante = estiloTeclaRapida(cor::texto, 15, cor::destaque);
    for (int k = 0; k < presets.size(); ++k) {
        if (k % 5 == 0) {
            linha = new QHBoxLayout;
            linha->setSpacing(8);
            linhas->addLayout(linha);
        }
        const int v = presets.at(k);
        auto *botao = new QPushButton(QStringLiteral("%1%2").arg(v).arg(AppFiscal::moedaSuf()), painelRapidos);
        botao->setObjectName(QStringLiteral("btnRapido_%1").arg(v));
        botao->setFixedHeight(40);
        botao->setStyleSheet(estiloMontante);
        connect(botao, &QPushButton::clicked, this, [this, v] { onMontanteRapido(v); });
        linha->addWidget(botao);
    }

    btnLimpar = new QPushButton(QStringLiteral("\u2715"), painelRapidos);
    btnLimpar->setObjectName(QStringLiteral("btnLimpar"));
    btnLimpar->setFixedSize(40, 40);
    btnLimpar->setToolTip(t("pagamento.limpar_tooltip"));
    btnLimpar->setStyleSheet(estiloTeclaRapida(cor::textoSecundario, 16, cor::perigo));
    // The clear key ends a short last row; after a full row (or with no amounts) it
    // stands alone on its own row.
    if (linha && presets.size() % 5 != 0) {
        linha->addWidget(btnLimpar);
    } else {
        auto *linhaLimpar = new QHBoxLayout;
        linhaLimpar->setSpacing(8);
        linhaLimpar->addWidget(btnLimpar);
        linhaLimpar->addStretch();
        linhas->addLayout(linhaLimpar);
    }
    connect(btnLimpar, &QPushButton::clicked, this, [this] {
        campoRecebido->clear();
        valorSugerido = false;
    });
    return painelRapidos;
}

// Cancel and confirm.
QHBoxLayout *PagamentoWidget::construirAcoes()
{
    auto *acoes = new QHBoxLayout;
    acoes->setSpacing(12);
    btnCancelar = new QPushButton(t("pagamento.cancelar"), painel);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setFixedHeight(60);
    btnCancelar->setMinimumWidth(150);
    btnCancelar->setStyleSheet(tema::estiloBotaoContorno(QStringLiteral("border-radius: 10px; font-size: 15px;")));
    connect(btnCancelar, &QPushButton::clicked, this, &PagamentoWidget::cancelar);
    acoes->addWidget(btnCancelar);

    btnConfirmar = new QPushButton(t("pagamento.confirmar"), painel);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnConfirmar->setFixedHeight(60);
    // The side padding keeps the text off the button's edges in every language; the panel
    // widens to it.
    btnConfirmar->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: none; color: %2; border-radius: 10px; font-size: 17px; "
        "font-weight: bold; padding: 0 16px; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:pressed { background: %4; }")
                                    .arg(cor::sucesso, cor::textoSobreCor, cor::sucessoEscuro, cor::sucessoPremido));
    connect(btnConfirmar, &QPushButton::clicked, this, &PagamentoWidget::onConfirmarPagamento);
    acoes->addWidget(btnConfirmar, 1);
    return acoes;
}

void PagamentoWidget::ajustarPainel()
{
    if (!painel)
        return;
    // A block shown or hidden inside a nested container only marks that container's
    // layout; settle the inner layouts first (innermost last in the list, so walk it
    // backwards) so the panel's own size hint sees the change now, not at the next event.
    const QList<QWidget *> filhos = painel->findChildren<QWidget *>();
    for (auto it = filhos.crbegin(); it != filhos.crend(); ++it) {
        if (QLayout *interno = (*it)->layout())
            interno->activate();
    }
    if (QLayout *l = painel->layout()) {
        l->activate();
        painel->resize(l->sizeHint());
    } else {
        painel->resize(painel->sizeHint());
    }

    if (!vista) {
        auto *cena = new QGraphicsScene(this);
        cena->setBackgroundBrush(QColor(cor::painel));
        cena->addWidget(painel);
        vista = new PainelEscalavelView(cena, nullptr, 1);
        vista->setObjectName(QStringLiteral("vistaPainelPagamento"));
        layoutDireito->addWidget(vista);
    }

    vista->scene()->setSceneRect(0, 0, painel->width(), painel->height());
    // Re-fit by the view's own rule, so the panel looks the same after a change of
    // content as after a resize of the window.
    vista->ajustarEscala();
}

void PagamentoWidget::carregarVenda(int conta_id, const QList<ItemComanda> &itens, double total,
                                    const QString &mesa_nome, const QString &operador_nome,
                                    int operador_id, const QList<int> &consulta_ids, int mesa_id)
{
    contaId = conta_id;
    mesaId = mesa_id;
    operadorId = operador_id;
    this->itens = itens;
    consultaIds = consulta_ids;
    // The amount due is what the document will carry for these lines (price x quantity
    // added up, rounded once), so paying exactly what the page shows is always accepted.
    // The order page hands over the same figure; the lines decide should they differ.
    Q_UNUSED(total)
    this->total = FiscalManager::totalDocumento(itens);
    metodo = metodoCash;
    mesaNome = mesa_nome;
    operadorNome = operador_nome;

    parcelas.clear();
    restante = this->total;
    atualizarListaParcelas();

    lblTotal->setText(valorFormatado(this->total));

    for (QPushButton *b : std::as_const(botoesMetodo))
        b->setChecked(false);
    if (botoesMetodo.size() > 1)
        botoesMetodo.at(1)->setChecked(true);
    painelRapidos->show();
    lblRecebido->setText(legendaRecebido());
    ajustarPainel();

    campoRecebido->setText(numeroFormatado(restante));
    campoRecebido->selectAll();
    valorSugerido = true;
    onRecebidoAlterado(campoRecebido->text());
    mostrarResumo();
}

void PagamentoWidget::mostrarResumo()
{
    const QString moeda = AppFiscal::moeda();
    QString html = QStringLiteral("<table style='width:100%; border-collapse:collapse; font-size:17px;'>");
    // The count adds up the quantities with their fractions, as the rows show them: two
    // half portions are 1, never 0.
    double artigos = 0;
    for (const ItemComanda &item : itens) {
        if (std::isfinite(item.quantidade))
            artigos += item.quantidade;
        html += QStringLiteral(
                    "<tr><td style='color:%5; padding:7px 4px; border-bottom:1px solid %6;'>"
                    "%1&times;&nbsp; %2</td><td style='color:%7; text-align:right; padding:7px 4px; "
                    "border-bottom:1px solid %6; white-space:nowrap;'>%3%4</td></tr>")
                    .arg(textoQuantidadeEcra(item.quantidade), item.designacao.toHtmlEscaped(), moeda,
                         numeroFormatado(FiscalManager::valorLinha(item)), cor::texto, cor::borda, cor::destaque);
    }
    html += QStringLiteral("</table>");
    lblResumo->setText(html);
    lblResumoTotal->setText(
        QStringLiteral("<table style='width:100%; border-collapse:collapse; font-size:17px;'><tr><td style='color:%5; "
                       "font-size:15px; padding:2px 4px;'>%1</td><td style='color:%6; font-size:19px; "
                       "font-weight:bold; text-align:right; padding:2px 4px;'>%2: %3%4</td></tr></table>")
            .arg(t("pagamento.artigos_count", {{QStringLiteral("n"), textoQuantidadeEcra(artigos)}}),
                 t("comanda.total"), moeda, numeroFormatado(this->total), cor::textoSecundario,
                 cor::textoBrilhante));
    // The summary's scroll area measures its content again on a layout request only, and
    // the label's own change of height does not send it one; a new bill starts at its top.
    QWidget *viewport = lblResumo->parentWidget();
    if (auto *rolagem = qobject_cast<QScrollArea *>(viewport ? viewport->parentWidget() : nullptr)) {
        QCoreApplication::postEvent(rolagem, new QEvent(QEvent::LayoutRequest));
        rolagem->verticalScrollBar()->setValue(0);
    }
}

void PagamentoWidget::aplicarIdioma()
{
    if (lblResumoTitulo)
        lblResumoTitulo->setText(t("pagamento.resumo_titulo"));
    if (lblMetodoTitulo)
        lblMetodoTitulo->setText(t("pagamento.metodo_titulo"));
    if (btnLimpar)
        btnLimpar->setToolTip(t("pagamento.limpar_tooltip"));
    if (lblRecebido)
        lblRecebido->setText(legendaRecebido());
    if (btnCancelar)
        btnCancelar->setText(t("pagamento.cancelar"));
    if (btnConfirmar)
        btnConfirmar->setText(t("pagamento.confirmar"));
    for (int i = 0; i < botoesMetodo.size() && i < 4; ++i)
        botoesMetodo.at(i)->setText(textoMetodo(metodosPagamento[i]));
    // What the page shows of the bill loaded last: its summary (drawn once a bill was
    // loaded), the parts paid and the change line.
    if (lblResumo && !lblResumo->text().isEmpty())
        mostrarResumo();
    if (!parcelas.isEmpty())
        atualizarListaParcelas();
    if (campoRecebido)
        onRecebidoAlterado(campoRecebido->text());
}

void PagamentoWidget::onMetodoSelecionado(const QString &metodo)
{
    this->metodo = metodo;
    for (int i = 0; i < botoesMetodo.size() && i < 4; ++i)
        botoesMetodo.at(i)->setChecked(metodo == QLatin1String(metodosPagamento[i].codigo));

    painelRapidos->setVisible(metodo == metodoCash);
    ajustarPainel();

    campoRecebido->setText(numeroFormatado(restante));
    valorSugerido = true;
    campoRecebido->selectAll();

    lblRecebido->setText(legendaRecebido());
    onRecebidoAlterado(campoRecebido->text());
}

void PagamentoWidget::onRecebidoAlterado(const QString &)
{
    const QString zero = valorFormatado(0);
    double v = 0;
    if (!lerValor(campoRecebido->text(), &v) || emCentimos(v) <= 0) {
        lblTroco->setText(t("pagamento.troco_label", {{QStringLiteral("valor"), zero}}));
        lblTroco->setStyleSheet(estiloTrocoVerde);
        return;
    }
    const qint64 d = emCentimos(v) - emCentimos(restante);
    if (d < 0) {
        lblTroco->setText(t("pagamento.falta_label", {{QStringLiteral("valor"), valorFormatado(-d / 100.0)}}));
        lblTroco->setStyleSheet(estiloTrocoVermelho);
    } else if (d > 0 && metodo == metodoCash) {
        lblTroco->setText(t("pagamento.troco_label", {{QStringLiteral("valor"), valorFormatado(d / 100.0)}}));
        lblTroco->setStyleSheet(estiloTrocoVerde);
    } else {
        lblTroco->setText(t("pagamento.troco_label", {{QStringLiteral("valor"), zero}}));
        lblTroco->setStyleSheet(estiloTrocoVerde);
    }
}

void PagamentoWidget::onConfirmarPagamento()
{
    double v = 0;
    if (!lerValor(campoRecebido->text(), &v) || emCentimos(v) <= 0) {
        mostrarMensagem(this, QMessageBox::Warning, t("pagamento.valor_insuficiente_titulo"),
                        t("pagamento.valor_insuficiente_msg"));
        return;
    }

    double aplicado = v;
    if (metodo != metodoCash) {
        if (emCentimos(v) > emCentimos(restante)) {
            mostrarMensagem(this, QMessageBox::Warning, t("pagamento.valor_excede_titulo"),
                            t("pagamento.valor_excede_msg", {{QStringLiteral("valor"), valorFormatado(restante)}}));
            return;
        }
    } else {
        // Cash may exceed what is due: the excess is the change.
        aplicado = std::min(v, restante);
    }

    parcelas.append(ParcelaPagamento{metodo, arredondarCentimos(aplicado), arredondarCentimos(v)});
    restante = arredondarCentimos(restante - aplicado);

    if (emCentimos(restante) > 0) {
        atualizarListaParcelas();
        onMetodoSelecionado(QStringLiteral("mb"));
    } else {
        finalizarVenda();
    }
}

void PagamentoWidget::onMontanteRapido(double valor)
{
    double atual = 0;
    double novo = valor;
    if (!valorSugerido && lerValor(campoRecebido->text(), &atual))
        novo = atual + valor;
    valorSugerido = false;
    campoRecebido->setText(numeroFormatado(novo));
}

void PagamentoWidget::removerParcela(int index)
{
    if (index < 0 || index >= parcelas.size())
        return;
    restante = arredondarCentimos(restante + parcelas.at(index).valor);
    parcelas.removeAt(index);
    atualizarListaParcelas();
    onMetodoSelecionado(metodo);
}

void PagamentoWidget::atualizarListaParcelas()
{
    listaParcelas->clear();
    listaParcelas->setVisible(!parcelas.isEmpty());
    if (parcelas.isEmpty()) {
        ajustarPainel();
        return;
    }

    for (int i = 0; i < parcelas.size(); ++i) {
        const ParcelaPagamento &p = parcelas.at(i);
        auto *item = new QListWidgetItem;
        item->setSizeHint(QSize(0, 36));
        listaParcelas->addItem(item);

        auto *linha = new QWidget;
        linha->setObjectName(QStringLiteral("linhaParcela"));
        linha->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(cor::controlo));
        auto *hl = new QHBoxLayout(linha);
        hl->setContentsMargins(10, 0, 6, 0);
        hl->setSpacing(8);

        auto *lblMetodo = new QLabel(textoMetodo(p.metodo), linha);
        lblMetodo->setObjectName(QStringLiteral("lblParcelaMetodo"));
        lblMetodo->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cor::texto));
        hl->addWidget(lblMetodo, 1);

        auto *lblValor = new QLabel(valorFormatado(p.valor), linha);
        lblValor->setObjectName(QStringLiteral("lblParcelaValor"));
        lblValor->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: bold;").arg(cor::destaque));
        hl->addWidget(lblValor);

        auto *remover = new QPushButton(QStringLiteral("\u2715"), linha);
        remover->setObjectName(QStringLiteral("btnRemoverParcela"));
        remover->setFixedSize(24, 24);
        remover->setToolTip(t("pagamento.remover_parcela_tooltip"));
        remover->setStyleSheet(
            QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: 14px; }"
                           "QPushButton:hover { color: %2; }")
                .arg(cor::perigo, cor::perigoMaisClaro));
        // The row (and this button) is released with deleteLater when the list is
        // rebuilt, so removing from inside its own click is safe.
        connect(remover, &QPushButton::clicked, this, [this, i] { removerParcela(i); });
        hl->addWidget(remover);

        listaParcelas->setItemWidget(item, linha);
    }
    ajustarPainel();
}

bool PagamentoWidget::pedirDadosFiscais(QString &nome, QString &nif, QString &morada, QString &codPostal,
                                        QString &localidade)
{
    DadosClienteDialog dialogo(this);
    if (executarModal(&dialogo) != QDialog::Accepted)
        return false;
    nome = dialogo.nome();
    nif = dialogo.nif();
    morada = dialogo.morada();
    codPostal = dialogo.codPostal();
    localidade = dialogo.localidade();
    return true;
}

void PagamentoWidget::finalizarVenda()
{
    QString nome, nif, morada, codPostal, localidade;
    if (!pedirDadosFiscais(nome, nif, morada, codPostal, localidade)) {
        // Back to collecting: the last part is taken back and its amount is due again.
        const ParcelaPagamento ultima = parcelas.takeLast();
        restante = arredondarCentimos(ultima.valor + restante);
        atualizarListaParcelas();
        onMetodoSelecionado(metodo);
        return;
    }

    const DocumentoEmitido doc = db->registarVendaReal(contaId, itens, parcelas, operadorId, consultaIds, nome,
                                                       nif, morada, codPostal, localidade);
    if (!doc.ok) {
        mostrarMensagem(this, QMessageBox::Critical, t("pagamento.erro_gravar_titulo"),
                        t("pagamento.erro_gravar_msg", {{QStringLiteral("erro"), doc.erro}}));
        parcelas.clear();
        restante = total;
        atualizarListaParcelas();
        onMetodoSelecionado(QStringLiteral("mb"));
        return;
    }

    if (mesaId > 0) {
        // The order page sent this table's quantities before opening the payment.
        db->comandaEnviadaLimpar(mesaId);
    } else {
        // The counter sale sends nothing while it is being built: the whole bill goes now.
        enviarProducaoBalcao(this, db, mesaNome, operadorNome, itens);
    }

    auto *recibo = new ReceiptDialog(mesaNome, operadorNome, itens, doc, this);
    executarModal(recibo);
    recibo->deleteLater();

    emit pagamentoConcluido();
}

void PagamentoWidget::showEvent(QShowEvent *evento)
{
    QWidget::showEvent(evento);
    // The field lives in the panel's graphics scene: keys reach it only while the view
    // has the keyboard focus and the field is the scene's focus item. The page that was
    // left took the focus with it, so it is given here, as the login page takes it.
    if (!vista)
        return;
    vista->setFocus(Qt::OtherFocusReason);
    campoRecebido->setFocus(Qt::OtherFocusReason);
}

bool PagamentoWidget::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == campoRecebido && evento->type() == QEvent::MouseButtonPress) {
        // While the page's own suggestion is in the field the keypad starts at 0, so the
        // operator types the amount tendered rather than editing the amount due.
        if (NumericKeypadDialog::editarCampo(campoRecebido, lblRecebido->text(), this, valorSugerido))
            valorSugerido = false;
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}
