// The console's sync page: how the till stands with the central server (state, last
// sync, rows waiting, series, row counts, last documents), the sync-now, image download
// and unblock actions, and the first-sync history check that decides once per store
// whether the history comes from the server or the local test records go.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "app/trabalhoexclusivo.h"
#include "sync/websyncclient.h"
#include "ui/front/esperaservidor.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

using gestao::t;

const QString estiloDetalhe
    = QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(cor::textoSecundario);

// The sync page's buttons are disabled while the sync is blocked or not configured, and
// must look it.
const QString estiloDesativado
    = QStringLiteral("QPushButton:disabled { background: %1; border: 1px solid %2; color: %3; }")
          .arg(cor::controlo, cor::borda, cor::textoApagado);

// The highest the status card may claim; beyond it the card scrolls.
const int ALTURA_MAXIMA_ESTADO = 480;

QString tituloMensagem()
{
    return t("gestao.sync_titulo_msg");
}

// Whether a sync-page action may talk to the server: nothing without a client, a box
// that says so when it is not configured.
bool clientePronto(QWidget *pai, WebSyncClient *cliente)
{
    if (!cliente)
        return false;
    if (cliente->configurado())
        return true;
    mostrarMensagem(
        pai, QMessageBox::Information, tituloMensagem(), t("gestao.sync_nao_configurado_msg"), "syncNaoConfigurado");
    return false;
}

// A scroll area that asks for the whole height of its card at the width it has (up to a
// limit), so the card's actions are on screen whenever the page has the room, the blocked
// notice and the unblock button included; a smaller window still scrolls.
class RolagemCartao : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    QSize minimumSizeHint() const override
    {
        QSize s = QScrollArea::minimumSizeHint();
        if (QWidget *w = widget()) {
            const int largura = viewport()->width();
            const int altura = w->hasHeightForWidth() ? w->heightForWidth(largura) : w->sizeHint().height();
            s.setHeight(qMin(altura, ALTURA_MAXIMA_ESTADO));
        }
        return s;
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // A notice shown or hidden, or a text that wraps differently, changes the height.
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }

    void resizeEvent(QResizeEvent *e) override
    {
        QScrollArea::resizeEvent(e);
        if (e->size().width() != e->oldSize().width())
            updateGeometry();
    }
};

// A titled card of the page; *titulo receives the title label.
QVBoxLayout *criarCartao(QWidget *cartao, const QMargins &margens, int espacamento, QLabel **titulo,
    const char *chaveTitulo, const char *nomeTitulo)
{
    *titulo = new QLabel(t(chaveTitulo));
    (*titulo)->setObjectName(QString::fromLatin1(nomeTitulo));
    return gestao::montarCartao(cartao, margens, espacamento, *titulo);
}

// A table for reading only, nothing selectable, every column sharing the width; its
// headers follow the language (gestao::definirCabecalhos).
QTableWidget *criarTabela(const QStringList &chavesColunas, const char *nomeObjeto, QWidget *pai)
{
    auto *tabela = new QTableWidget(0, int(chavesColunas.size()), pai);
    tabela->setObjectName(QString::fromLatin1(nomeObjeto));
    tabela->setStyleSheet(GestaoWidget::estiloTabela);
    gestao::definirCabecalhos(tabela, chavesColunas);
    tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabela->setSelectionMode(QAbstractItemView::NoSelection);
    tabela->verticalHeader()->hide();
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return tabela;
}

QTableWidgetItem *celula(const QString &texto, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(alinhamento);
    return item;
}

// The minutes between timer runs as the no-sync-yet text gives them: a stored value that
// is not a whole number above 0 falls back to 5.
int intervaloMinutos(DatabaseManager *db)
{
    bool ok = false;
    int minutos = db ? db->configStr(QStringLiteral("sync_intervalo_min"), QStringLiteral("5")).toInt(&ok, 10) : 5;
    if (!ok)
        minutos = 0;
    return minutos < 1 ? 5 : minutos;
}

} // namespace

QWidget *GestaoWidget::criarPaginaSincronismo()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaSincronismo"));
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);

    // Status card, in a scroll area so that a long notice never pushes the tables away.
    auto *cartaoEstado = new QWidget;
    cartaoEstado->setObjectName(QStringLiteral("syncCartaoEstado"));
    QVBoxLayout *estado
        = criarCartao(cartaoEstado, QMargins(16, 12, 16, 12), 8, &syncTitulo, "gestao.sync_titulo", "syncTitulo");
    criarLinhaInfo(estado, t("gestao.sync_estado"), &syncEstado, &syncRotuloEstado);
    criarLinhaInfo(estado, t("gestao.sync_ultima"), &syncUltima, &syncRotuloUltima);
    criarLinhaInfo(estado, t("gestao.sync_por_enviar"), &syncPorEnviar, &syncRotuloPorEnviar);
    criarLinhaInfo(estado, t("gestao.sync_serie_atual"), &syncSerie, &syncRotuloSerie);
    syncEstado->setObjectName(QStringLiteral("syncEstado"));
    syncUltima->setObjectName(QStringLiteral("syncUltima"));
    syncPorEnviar->setObjectName(QStringLiteral("syncPorEnviar"));
    syncSerie->setObjectName(QStringLiteral("syncSerie"));

    syncDetalhe = new QLabel;
    syncDetalhe->setObjectName(QStringLiteral("syncDetalhe"));
    syncDetalhe->setStyleSheet(estiloDetalhe);
    syncDetalhe->setWordWrap(true);
    syncDetalhe->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    estado->addWidget(syncDetalhe);

    estado->addSpacing(4);
    syncBotaoAgora = new QPushButton(t("gestao.sync_agora"));
    syncBotaoAgora->setObjectName(QStringLiteral("syncBotaoAgora"));
    syncBotaoAgora->setStyleSheet(estiloBotaoPrimario + estiloDesativado);
    estado->addWidget(syncBotaoAgora);
    estado->addSpacing(4);
    syncBotaoImagens = new QPushButton(t("gestao.sync_imagens_agora"));
    syncBotaoImagens->setObjectName(QStringLiteral("syncBotaoImagens"));
    syncBotaoImagens->setStyleSheet(estiloBotao + estiloDesativado);
    estado->addWidget(syncBotaoImagens);

    estado->addSpacing(8);
    syncAvisoBloqueado = new QLabel;
    syncAvisoBloqueado->setObjectName(QStringLiteral("syncAvisoBloqueado"));
    syncAvisoBloqueado->setWordWrap(true);
    syncAvisoBloqueado->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(cor::perigo));
    syncAvisoBloqueado->hide();
    estado->addWidget(syncAvisoBloqueado);
    estado->addSpacing(4);
    syncBotaoDesbloquear = new QPushButton(t("gestao.sync_desbloquear_botao"));
    syncBotaoDesbloquear->setObjectName(QStringLiteral("syncBotaoDesbloquear"));
    syncBotaoDesbloquear->setStyleSheet(estiloBotao + estiloDesativado);
    syncBotaoDesbloquear->hide();
    estado->addWidget(syncBotaoDesbloquear);

    connect(syncBotaoAgora, &QPushButton::clicked, this, &GestaoWidget::onSincronizarAgora);
    connect(syncBotaoImagens, &QPushButton::clicked, this, &GestaoWidget::onDescarregarImagens);
    connect(syncBotaoDesbloquear, &QPushButton::clicked, this, &GestaoWidget::onDesbloquearSincronismo);

    auto *rolagem = new RolagemCartao;
    rolagem->setObjectName(QStringLiteral("syncRolagemEstado"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    rolagem->setMaximumWidth(820);
    rolagem->setWidget(cartaoEstado);

    // Tables card: the local row count of every synchronised table.
    auto *cartaoTabelas = new QWidget;
    QVBoxLayout *tabelas = criarCartao(cartaoTabelas, QMargins(20, 18, 20, 18), 10, &syncTabelasTitulo,
        "gestao.sync_tabelas_titulo", "syncTabelasTitulo");
    syncTabelasUltima = new QLabel;
    syncTabelasUltima->setObjectName(QStringLiteral("syncTabelasUltima"));
    syncTabelasUltima->setStyleSheet(estiloDetalhe);
    tabelas->addWidget(syncTabelasUltima);
    syncTabelaTabelas
        = criarTabela({ QStringLiteral("gestao.sync_col_tabela"), QStringLiteral("gestao.sync_col_registos") },
            "syncTabelaTabelas", cartaoTabelas);
    tabelas->addWidget(syncTabelaTabelas, 1);

    auto *linha = new QHBoxLayout;
    linha->setSpacing(20);
    linha->addWidget(rolagem, 1);
    linha->addWidget(cartaoTabelas, 1);
    layout->addLayout(linha, 1);

    syncDocsTitulo = new QLabel(t("gestao.sync_ultimos_docs"));
    syncDocsTitulo->setObjectName(QStringLiteral("syncDocsTitulo"));
    syncDocsTitulo->setStyleSheet(gestao::estiloTituloSeccao);
    layout->addWidget(syncDocsTitulo);
    syncTabelaDocs = criarTabela({ QStringLiteral("gestao.col_documento"), QStringLiteral("gestao.sync_col_data"),
                                     QStringLiteral("gestao.col_hora"), QStringLiteral("gestao.col_total_maiusc"),
                                     QStringLiteral("gestao.sync_col_sincronizado") },
        "syncTabelaDocs", pagina);
    layout->addWidget(syncTabelaDocs, 1);
    return pagina;
}

void GestaoWidget::criarLinhaInfo(QVBoxLayout *destino, const QString &rotulo, QLabel **valor, QLabel **chave)
{
    auto *nome = new QLabel(rotulo);
    nome->setStyleSheet(estiloDetalhe);
    *valor = gestao::criarLinhaValor(destino, nome, 12);
    if (chave)
        *chave = nome;
}

void GestaoWidget::atualizarSincronismo()
{
    if (!syncEstado)
        return;
    // Every refresh of the console applies the operator again, so an operator without
    // the dashboard right lands on the documents whenever the console is shown; it also
    // words and shows the blocked notice and the unblock button.
    definirOperador(operadorId);

    const bool bloqueado = db && db->configBool(QStringLiteral("sync_bloqueado"), false);
    const bool configurado = webSync && webSync->configurado();

    QString cor;
    if (bloqueado) {
        syncEstado->setText(t("gestao.sync_bloqueado"));
        cor = cor::perigo;
    } else if (configurado) {
        syncEstado->setText(t("gestao.sync_ativo"));
        cor = cor::estadoOk;
    } else {
        syncEstado->setText(t("gestao.sync_inativo"));
        cor = cor::textoApagado;
    }
    syncEstado->setStyleSheet(
        QStringLiteral("font-size: 13px; font-weight: bold; background: transparent; border: none; color: %1;")
            .arg(cor));
    syncBotaoAgora->setEnabled(!bloqueado && configurado);
    syncBotaoImagens->setEnabled(!bloqueado);

    syncSerie->setText(db ? db->serieLetraAtual() : QStringLiteral("—"));

    // Once a run has stamped the last sync, the stamp stays until the next run ends.
    if (configurado && syncUltima->text() == QStringLiteral("—"))
        syncUltima->setText(t("gestao.sync_nenhuma_sessao", { { QStringLiteral("min"), intervaloMinutos(db) } }));
    syncTabelasUltima->setText(t("gestao.sync_ultima_prefixo", { { QStringLiteral("valor"), syncUltima->text() } }));

    // The main window builds the console, and refreshes it at every login and after every
    // timer run, while the console is off screen: counting a long history's tables then
    // would hold up the start-up and the till for nothing.
    syncDadosPorLer = true;
    if (syncEstado->isVisible())
        lerDadosSincronismo();
}

void GestaoWidget::lerDadosSincronismo()
{
    if (!syncEstado)
        return;
    syncDadosPorLer = false;
    const ContagemPendentes p = db ? db->syncContarPendentes() : ContagemPendentes();
    const int total = p.total();
    syncPorEnviar->setText(t("gestao.sync_registos_n", { { QStringLiteral("n"), total } }));
    // Kitchen comments, closed cash sessions and order cancellations count in the total
    // but have no place of their own in the detail.
    syncDetalhe->setText(total == 0
            ? QString()
            : t("gestao.sync_detalhe",
                { { QStringLiteral("docs"), p.docs }, { QStringLiteral("cm"), p.consultas },
                    { QStringLiteral("stock"), p.stockMovimentos }, { QStringLiteral("caixa"), p.caixa },
                    { QStringLiteral("artigos"), p.artigos }, { QStringLiteral("seccoes"), p.seccoes },
                    { QStringLiteral("impressoras"), p.impressoras }, { QStringLiteral("familias"), p.familias },
                    { QStringLiteral("utilizadores"), p.utilizadores } }));

    const QList<ContagemTabela> contagens = db ? db->syncResumoTabelas() : QList<ContagemTabela>();
    syncTabelaTabelas->setRowCount(int(contagens.size()));
    for (int i = 0; i < contagens.size(); ++i) {
        syncTabelaTabelas->setItem(i, 0, celula(contagens.at(i).nome));
        syncTabelaTabelas->setItem(
            i, 1, celula(QString::number(contagens.at(i).total), Qt::AlignRight | Qt::AlignVCenter));
    }
    syncTabelaTabelas->resizeRowsToContents();

    const QList<DocumentoSincronismo> docs = db ? db->ultimosDocumentos(50) : QList<DocumentoSincronismo>();
    syncTabelaDocs->setRowCount(int(docs.size()));
    for (int i = 0; i < docs.size(); ++i) {
        const DocumentoSincronismo &d = docs.at(i);
        syncTabelaDocs->setItem(
            i, 0, celula(QStringLiteral("%1 %2/%3").arg(d.doc_type, d.doc_serie, QString::number(d.numero))));
        syncTabelaDocs->setItem(i, 1, celula(d.d_doc));
        syncTabelaDocs->setItem(i, 2, celula(d.h_doc));
        syncTabelaDocs->setItem(i, 3, celula(formatarValor(d.tot_valor), Qt::AlignRight | Qt::AlignVCenter));
        QTableWidgetItem *enviado = celula(d.enviado ? t("gestao.sync_sincronizado") : t("gestao.sync_pendente"));
        enviado->setForeground(QColor(d.enviado ? cor::estadoOk : cor::destaque));
        syncTabelaDocs->setItem(i, 4, enviado);
    }
}

void GestaoWidget::onSincronizarAgora()
{
    if (!clientePronto(this, webSync))
        return;
    verificarHistoricoSync();
    executarSincronizacao();
}

void GestaoWidget::executarSincronizacao()
{
    if (!webSync || !webSync->configurado())
        return;
    syncBotaoAgora->setEnabled(false);
    syncBotaoAgora->setText(t("gestao.sync_a_sincronizar"));
    // The run ends in onSyncConcluida, which stamps the last sync and refreshes the page
    // before sincronizarAgora returns.
    QString mensagem;
    bool ok = false;
    {
        EsperaServidor espera(this);
        ok = webSync->sincronizarAgora(&mensagem);
    }
    syncBotaoAgora->setText(t("gestao.sync_agora"));
    syncBotaoAgora->setEnabled(true);
    if (!ok)
        mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(), mensagem, "syncFalhou");
}

void GestaoWidget::onDescarregarImagens()
{
    if (!clientePronto(this, webSync))
        return;
    syncBotaoImagens->setEnabled(false);
    syncBotaoImagens->setText(t("gestao.sync_a_descarregar_imagens"));
    int total = 0;
    QString erro;
    bool ok = false;
    {
        EsperaServidor espera(this);
        ok = webSync->descarregarImagens(&erro, &total);
    }
    syncBotaoImagens->setText(t("gestao.sync_imagens_agora"));
    syncBotaoImagens->setEnabled(true);

    const QString resultado = t("gestao.sync_imagens_resultado_n", { { QStringLiteral("n"), total } });
    if (ok && erro.isEmpty())
        mostrarMensagem(this, QMessageBox::Information, tituloMensagem(), resultado, "syncImagensResultado");
    else if (ok)
        mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(), resultado + QStringLiteral("\n\n") + erro,
            "syncImagensResultado");
    else
        mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(), erro, "syncImagensResultado");
}

void GestaoWidget::onDesbloquearSincronismo()
{
    if (!db)
        return;
    if (!db->operadorEhSuperUser(operadorId)) {
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), t("gestao.config_util_super_admin_aviso"),
            "syncDesbloquearRecusado");
        return;
    }
    const bool numeracao = db->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup"))
        == QLatin1String("numeracao");
    if (!I18n::perguntarSimNao(this, tituloMensagem(),
            numeracao ? t("gestao.sync_desbloquear_confirmar_numeracao") : t("gestao.sync_desbloquear_confirmar"),
            false))
        return;

    if (!numeracao) {
        const QVariantMap r = db->desbloquearSincronismoQml(operadorId);
        if (!r.value(QStringLiteral("ok")).toBool())
            mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(),
                r.value(QStringLiteral("erro")).toString(), "syncDesbloquearFalhou");
        // The operator rules (notice and button) are applied by the refresh.
        atualizarSincronismo();
        return;
    }

    // Another installation numbered in this store's series: the local data gives way to
    // the server's, after a checked safety copy. The flags are cleared in the wipe's own
    // transaction, so a failed wipe leaves the till blocked.
    limparLojaERecuperar(tituloMensagem(), "gestao.sync_trocar_loja_erro_backup", "gestao.sync_trocar_loja_erro_limpar",
        "gestao.sync_reset_numeracao_ok");
}

void GestaoWidget::verificarHistoricoSync()
{
    if (!webSync || !db || db->configBool(QStringLiteral("sync_historico_verificado"), false))
        return;
    // From the store query to the end of a clearing no run may push the rows in question:
    // a timer run while the question is open would send what "Sim" then deletes. A job
    // already at work (a run, a restore) leaves the check to the next time.
    TrabalhoExclusivo trabalho(db, DatabaseManager::Trabalho::VerificacaoHistorico);
    if (!trabalho.obtido())
        return;
    bool vazia = false;
    QString nomeLoja;
    QString erro;
    // Server unreachable or refusing: the check simply runs again next time.
    bool respondeu = false;
    {
        EsperaServidor espera(this);
        respondeu = webSync->lojaVaziaNoServidor(&vazia, &nomeLoja, &erro);
    }
    if (!respondeu)
        return;
    auto marcar = [this] { db->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")); };
    // Only movements count, as only they are cleared and only they carry numbers:
    // catalogue rows made here (the first-run wizard's administrator, a till's own
    // articles) simply go out with the next run, and never hold back the history.
    const DatabaseManager::MovimentosPorEnviar movimentos = db->movimentosPorEnviar();

    if (vazia) {
        if (movimentos.total < 1) {
            marcar();
            return;
        }
        // Movements wait for a store that has no sale on the server yet: most likely
        // records made while trying the till out. Clearing them deletes fiscal documents,
        // so only a super user is asked; for anyone else they go out with the next run
        // and the question waits for a super user.
        if (!db->operadorEhSuperUser(operadorId))
            return;
        if (!I18n::perguntarSimNao(this, tituloMensagem(),
                t("gestao.sync_limpar_pergunta",
                    { { QStringLiteral("n"), movimentos.total }, { QStringLiteral("loja"), nomeLoja } }),
                false)) {
            marcar();
            return;
        }
        bool ok = false;
        {
            gestao::EsperaComProgresso espera(db, this);
            // A sale recorded while the question was open makes it refuse.
            ok = db->limparMovimentosLocais(trabalho, movimentos, &erro);
        }
        trabalho.libertar();
        if (!ok) {
            mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(),
                t("gestao.sync_limpar_erro", { { QStringLiteral("erro"), erro } }), "syncLimparErro");
            return;
        }
        atualizarSincronismo();
        mostrarMensagem(
            this, QMessageBox::Information, tituloMensagem(), t("gestao.sync_limpar_ok"), "syncLimparOk");
        marcar();
        return;
    }

    // The server holds the store's sales. While movements wait here, neither the restore
    // nor the clearing (they may be real sales) is offered; the restore is asked once
    // they have gone out.
    if (movimentos.total > 0)
        return;
    if (!I18n::perguntarSimNao(this, tituloMensagem(),
            t("gestao.sync_restaurar_pergunta", { { QStringLiteral("loja"), nomeLoja } }), true))
        return;
    // The restore holds the guard itself, from its request to its last write.
    trabalho.libertar();
    int totalDocs = 0;
    int totalConsultas = 0;
    bool ok = false;
    {
        EsperaServidor espera(this);
        ok = webSync->restaurarHistorico(&erro, &totalDocs, &totalConsultas);
    }
    if (!ok) {
        mostrarMensagem(this, QMessageBox::Warning, tituloMensagem(),
            t("gestao.sync_restaurar_erro", { { QStringLiteral("erro"), erro } }), "syncRestaurarErro");
        return;
    }
    atualizarSincronismo();
    marcar();
    mostrarMensagem(this, QMessageBox::Information, tituloMensagem(),
        t("gestao.sync_restaurar_ok",
            { { QStringLiteral("docs"), totalDocs }, { QStringLiteral("consultas"), totalConsultas } }),
        "syncRestaurarOk");
}

void GestaoWidget::onSyncConcluida(bool ok, const QString &)
{
    if (syncUltima) {
        const QDateTime agora = db ? db->agoraLocal() : QDateTime::currentDateTime();
        syncUltima->setText(
            agora.toString(QStringLiteral("dd/MM HH:mm:ss")) + (ok ? QStringLiteral(" ✓") : QStringLiteral(" ✗")));
    }
    atualizarSincronismo();
    atualizarEstadoCredenciaisAt();
}
