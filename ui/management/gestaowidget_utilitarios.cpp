// The utilities tab of the configuration page: a column of cards with the manual backup,
// the restore of a backup, the start of a new document series on the central server,
// the tax-authority series (gestaowidget_seriesat.cpp), the reset of the store's local
// data and two cards of things to come. Restore, new series and reset are for super
// users: definirOperador disables their buttons for anyone else, and each action checks
// again when it runs.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "app/saidaaplicacao.h"
#include "sync/websyncclient.h"
#include "ui/front/esperaservidor.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

using gestao::EsperaComProgresso;
using gestao::t;

const QString estiloTituloCartao
    = QStringLiteral("color: %1; font-size: 14px; font-weight: bold; background: transparent; border: none;")
          .arg(cor::textoForte);
const QString estiloDescricaoCartao
    = QStringLiteral("color: %1; font-size: 12px; background: transparent; border: none;").arg(cor::textoSecundario);

} // namespace

QWidget *GestaoWidget::criarTabUtilitarios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("tabUtilitarios"));
    // The seven cards are taller than what a 768-pixel screen leaves below the headers
    // and above the bottom bar: they scroll, and the bottom bar stays on screen.
    QVBoxLayout *layout = gestao::criarConteudoRolante(pagina, "rolagemUtilitarios", 14);

    layout->addWidget(
        criarRotuloI18n(QStringLiteral("gestao.config_util_titulo"), gestao::estiloTituloSeccao));
    layout->addWidget(gestao::criarSeparador(gestao::estiloSeparador, layout->parentWidget()));

    QPushButton *botaoBackup = criarBotaoI18n(QStringLiteral("gestao.config_util_backup_botao"), estiloBotaoPrimario);
    botaoBackup->setObjectName(QStringLiteral("botaoBackupManual"));
    connect(botaoBackup, &QPushButton::clicked, this, &GestaoWidget::onBackupManual);
    criarCartaoUtilitario(layout, QStringLiteral("gestao.config_util_backup"),
        QStringLiteral("gestao.config_util_backup_desc"), botaoBackup);

    // Its text depends on who is logged in, so definirOperador gives it.
    botaoReporBackup = new QPushButton;
    botaoReporBackup->setObjectName(QStringLiteral("botaoReporBackup"));
    botaoReporBackup->setStyleSheet(estiloBotao);
    connect(botaoReporBackup, &QPushButton::clicked, this, &GestaoWidget::onReporBackup);
    criarCartaoUtilitario(layout, QStringLiteral("gestao.config_util_repor"),
        QStringLiteral("gestao.config_util_repor_desc"), botaoReporBackup);

    botaoNovaSerie = criarBotaoI18n(QStringLiteral("gestao.sync_nova_serie_botao"), estiloBotao);
    botaoNovaSerie->setObjectName(QStringLiteral("botaoNovaSerie"));
    connect(botaoNovaSerie, &QPushButton::clicked, this, &GestaoWidget::onNovaSerie);
    criarCartaoUtilitario(layout, QStringLiteral("gestao.sync_nova_serie_titulo"),
        QStringLiteral("gestao.config_util_nova_serie_desc"), botaoNovaSerie);

    QPushButton *botaoSeries = criarBotaoI18n(QStringLiteral("gestao.config_util_series_at_botao"), estiloBotao);
    botaoSeries->setObjectName(QStringLiteral("botaoSeriesAt"));
    connect(botaoSeries, &QPushButton::clicked, this, &GestaoWidget::abrirSeriesAt);
    QVBoxLayout *colunaSeries = criarCartaoUtilitario(layout, QStringLiteral("gestao.config_util_series_at"),
        QStringLiteral("gestao.config_util_series_at_desc"), botaoSeries);
    rotuloCredenciaisAt = new QLabel;
    rotuloCredenciaisAt->setObjectName(QStringLiteral("rotuloCredenciaisAt"));
    rotuloCredenciaisAt->setStyleSheet(
        QStringLiteral("color: %1; font-size: 11px; background: transparent; border: none;").arg(cor::textoApagado));
    colunaSeries->addWidget(rotuloCredenciaisAt);
    atualizarEstadoCredenciaisAt();

    botaoResetLoja = criarBotaoI18n(QStringLiteral("gestao.reset_loja_botao"), estiloBotao);
    botaoResetLoja->setObjectName(QStringLiteral("botaoResetLoja"));
    connect(botaoResetLoja, &QPushButton::clicked, this, &GestaoWidget::onResetLoja);
    criarCartaoUtilitario(
        layout, QStringLiteral("gestao.reset_loja_titulo"), QStringLiteral("gestao.reset_loja_desc"), botaoResetLoja);

    criarCartaoEmBreve(layout, QStringLiteral("gestao.config_util_diagnostico"),
        QStringLiteral("gestao.config_util_diagnostico_desc"));
    criarCartaoEmBreve(layout, QStringLiteral("gestao.config_util_recalc_stock"),
        QStringLiteral("gestao.config_util_recalc_stock_desc"));

    layout->addStretch(1);
    return pagina;
}

QPushButton *GestaoWidget::criarBotaoI18n(const QString &chave, const QString &estilo)
{
    auto *botao = new QPushButton(I18n::t(chave));
    botao->setStyleSheet(estilo);
    botao->setProperty("i18nKey", chave);
    botoesI18n.append(botao);
    return botao;
}

QVBoxLayout *GestaoWidget::criarCartaoUtilitario(
    QVBoxLayout *destino, const QString &chaveTitulo, const QString &chaveDescricao, QPushButton *botao)
{
    auto *cartao = new QWidget;
    cartao->setObjectName(QStringLiteral("cartaoUtilitario"));
    cartao->setStyleSheet(gestao::estiloCartao);
    auto *linha = new QHBoxLayout(cartao);
    linha->setContentsMargins(18, 14, 18, 14);
    linha->setSpacing(14);

    auto *coluna = new QVBoxLayout;
    coluna->setSpacing(2);
    coluna->addWidget(criarRotuloI18n(chaveTitulo, estiloTituloCartao));
    QLabel *descricao = criarRotuloI18n(chaveDescricao, estiloDescricaoCartao);
    descricao->setWordWrap(true);
    coluna->addWidget(descricao);
    linha->addLayout(coluna, 1);
    linha->addWidget(botao, 0, Qt::AlignVCenter);

    destino->addWidget(cartao);
    return coluna;
}

void GestaoWidget::criarCartaoEmBreve(QVBoxLayout *destino, const QString &chaveTitulo, const QString &chaveDescricao)
{
    QPushButton *botao = criarBotaoI18n(QStringLiteral("gestao.config_util_em_breve"), estiloBotao);
    botao->setObjectName(QStringLiteral("botaoEmBreve"));
    botao->setEnabled(false);
    criarCartaoUtilitario(destino, chaveTitulo, chaveDescricao, botao);
}

bool GestaoWidget::verificarSuperUser()
{
    if (db && db->operadorEhSuperUser(operadorId))
        return true;
    mostrarMensagem(
        this, QMessageBox::Warning, t("comum.erro"), t("gestao.config_util_super_admin_aviso"), "avisoSoSuperUser");
    return false;
}

bool GestaoWidget::confirmarAcaoNoServidor(const QString &titulo, const char *pergunta1, const char *pergunta2)
{
    if (!verificarSuperUser())
        return false;
    if (!webSync || !webSync->configurado()) {
        mostrarMensagem(this, QMessageBox::Information, t("gestao.sync_titulo_msg"),
            t("gestao.sync_nao_configurado_msg"), "avisoSyncNaoConfigurado");
        return false;
    }
    return I18n::perguntarSimNao(this, titulo, t(pergunta1), false)
        && I18n::perguntarSimNao(this, titulo, t(pergunta2), false);
}

void GestaoWidget::onBackupManual()
{
    if (!db)
        return;
    QInputDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dialogoNomeBackup"));
    dialogo.setInputMode(QInputDialog::TextInput);
    dialogo.setWindowTitle(t("gestao.config_util_backup_nome_titulo"));
    dialogo.setLabelText(t("gestao.config_util_backup_nome_label"));
    dialogo.setTextValue(QString());
    dialogo.setOkButtonText(t("app.ok"));
    dialogo.setCancelButtonText(t("app.cancelar"));
    if (executarModal(&dialogo) != QDialog::Accepted)
        return;

    QString caminho;
    QString erro;
    bool feito = false;
    {
        EsperaComProgresso espera(db, this);
        feito = db->fazerBackupManual(dialogo.textValue(), &caminho, &erro);
    }
    if (!feito) {
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro, "erroBackupManual");
        return;
    }
    mostrarMensagem(this, QMessageBox::Information, t("gestao.config_util_backup"),
        t("gestao.config_util_backup_ok", { { QStringLiteral("caminho"), caminho } }), "backupManualFeito");
}

void GestaoWidget::onReporBackup()
{
    if (!db || !verificarSuperUser())
        return;
    const QString titulo = t("gestao.config_util_repor");
    if (!I18n::perguntarSimNao(this, titulo, t("gestao.config_util_repor_confirmar1"), false))
        return;

    const QString pasta = QFileInfo(db->caminhoBaseDados()).absolutePath() + QStringLiteral("/backups");
    const QString ficheiro = escolherFicheiroAbrir(
        this, t("gestao.config_util_repor_titulo_dialogo"), pasta, QStringLiteral("SQLite (*.sqlite)"));
    if (ficheiro.isEmpty())
        return;
    if (!I18n::perguntarSimNao(this, titulo,
            t("gestao.config_util_repor_confirmar2",
                { { QStringLiteral("ficheiro"), QFileInfo(ficheiro).fileName() } }),
            false))
        return;

    QString erro;
    bool reposto = false;
    {
        EsperaComProgresso espera(db, this);
        reposto = db->reporBackup(ficheiro, &erro);
    }
    if (!reposto) {
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro, "erroReporBackup");
        return;
    }
    // The screens still show the replaced data: the program ends once the manager has
    // read the message, and starts again on the restored database.
    mostrarMensagem(this, QMessageBox::Information, titulo, t("gestao.config_util_repor_ok"), "backupReposto");
    terminarAplicacao();
}

void GestaoWidget::onNovaSerie()
{
    const QString titulo = t("gestao.sync_nova_serie_titulo");
    if (!db || novaSerieEmCurso
        || !confirmarAcaoNoServidor(titulo, "gestao.sync_nova_serie_confirmar1", "gestao.sync_nova_serie_confirmar2"))
        return;

    // The request waits in a nested event loop: the button stays disabled until it ends,
    // whatever refreshes the console meanwhile.
    novaSerieEmCurso = true;
    botaoNovaSerie->setEnabled(false);
    QString erro;
    int revisao = 0;
    bool iniciada = false;
    WebSyncClient::Ligacao ligacao;
    {
        EsperaServidor espera(this);
        iniciada = webSync->iniciarNovaSerie(&erro, &revisao, &ligacao);
    }
    novaSerieEmCurso = false;

    if (!iniciada) {
        mostrarMensagem(this, QMessageBox::Warning, titulo, erro, "erroNovaSerie");
        definirOperador(operadorId);
        return;
    }
    // A revision the till cannot use (not above its own, past the last letters), or one
    // from a store the till is no longer linked to (another program switched it while the
    // request waited): a failure of the reply, and nothing changes. The server has
    // otherwise moved on to the new series: a revision this till failed to keep must be
    // said as such, never as a success nor as a refusal.
    bool recusada = false;
    if (!db->gravarSerieRevisao(revisao, &erro, &recusada, webSync->mesmaLigacao(ligacao))) {
        if (recusada)
            mostrarMensagem(this, QMessageBox::Warning, titulo, erro, "erroNovaSerie");
        else
            mostrarMensagem(this, QMessageBox::Warning, titulo,
                t("gestao.sync_nova_serie_erro_gravar",
                    { { QStringLiteral("revisao"), QString::number(revisao) }, { QStringLiteral("erro"), erro } }),
                "erroGravarNovaSerie");
    } else
        mostrarMensagem(this, QMessageBox::Information, titulo,
            t("gestao.sync_nova_serie_sucesso", { { QStringLiteral("letra"), db->serieLetraAtual() } }),
            "novaSerieIniciada");
    // The refresh applies the operator rules again, the button's state among them.
    atualizarSincronismo();
}

void GestaoWidget::onResetLoja()
{
    const QString titulo = t("gestao.reset_loja_titulo");
    if (!db || !confirmarAcaoNoServidor(titulo, "gestao.reset_loja_confirmar1", "gestao.reset_loja_confirmar2"))
        return;
    limparLojaERecuperar(
        titulo, "gestao.reset_loja_erro_backup", "gestao.reset_loja_erro_limpar", "gestao.reset_loja_ok");
}

void GestaoWidget::limparLojaERecuperar(
    const QString &titulo, const char *chaveErroCopia, const char *chaveErroLimpar, const char *chaveOk)
{
    // A sync run or another copy, wipe or restore is at work: nothing is touched.
    if (db->trabalhoExclusivoEmCurso()) {
        mostrarMensagem(
            this, QMessageBox::Warning, titulo, db->mensagemTrabalhoAtual(), "avisoTrabalhoEmCurso");
        return;
    }
    // The store's data is cleared only to come back from the server: one that does not
    // answer now would leave the till empty, so nothing is deleted (as a sync run pings
    // before it sends).
    if (webSync && webSync->configurado()) {
        QString erroPing;
        bool respondeu = false;
        {
            EsperaServidor espera(this);
            respondeu = webSync->ping(&erroPing);
        }
        if (!respondeu) {
            mostrarMensagem(this, QMessageBox::Warning, titulo,
                t("gestao.reset_sem_servidor", { { QStringLiteral("erro"), erroPing } }), "erroResetSemServidor");
            return;
        }
    }

    // The safety copy, the wipe and the cleared sync state (unblocked, history to be
    // checked again) in one go: the state is written in the wipe's transaction, so a
    // failure leaves the data and the flags as they were.
    QVariantMap resultado;
    {
        EsperaComProgresso espera(db, this);
        resultado = db->desbloquearComResetQml(operadorId);
    }
    const QString erro = resultado.value(QStringLiteral("erro")).toString();
    const QString copia = resultado.value(QStringLiteral("caminhoBackup")).toString();
    if (!resultado.value(QStringLiteral("ok")).toBool()) {
        if (erro == QLatin1String("super_user"))
            mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"),
                t("gestao.config_util_super_admin_aviso"), "avisoSoSuperUser");
        else if (!resultado.contains(QStringLiteral("caminhoBackup")))
            mostrarMensagem(this, QMessageBox::Critical, titulo,
                t(chaveErroCopia, { { QStringLiteral("erro"), erro } }), "erroResetCopia");
        else
            mostrarMensagem(this, QMessageBox::Critical, titulo,
                t(chaveErroLimpar, { { QStringLiteral("erro"), erro }, { QStringLiteral("backup"), copia } }),
                "erroResetLimpar");
        return;
    }

    // The refresh applies the operator rules again: the blocked notice goes.
    atualizarSincronismo();
    mostrarMensagem(
        this, QMessageBox::Information, titulo, t(chaveOk, { { QStringLiteral("backup"), copia } }), "resetLojaFeito");
    // The store's data comes back from the server: its history when it holds some, then
    // the catalogue, settings, zones and tables with a full sync run.
    verificarHistoricoSync();
    executarSincronizacao();
}
