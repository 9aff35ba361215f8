// The tax-authority side of the utilities tab: the series dialog (each series'
// validation code and active flag), the certificate of the series web service, the
// register action of a series through the series client, and the line of the series
// card that says whether the web-service credentials have reached this till.
//
// The certificate's password is kept protected (the Base64 of the bytes that the
// credential protection gives) and recovered only to hand it to the series client.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "app/protecaocredenciais.h"
#include "app/registos.h"
#include "sales/clienteseriesat.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;

namespace {

using gestao::t;

const char *const CHAVE_CERTIFICADO = "at_ws_cert_pfx_path";
const char *const CHAVE_PASSWORD_CERTIFICADO = "at_ws_cert_pfx_pass";
const char *const CHAVE_CHAVE_PUBLICA = "at_ws_pubkey_path";

// The padding of every cell in the console's table style sheet.
const int PADDING_CELULA = 6;

// The longest validation code the register stores (series_at.cod_validacao).
const int COMPRIMENTO_CODIGO = 16;

enum ColunaSerie {
    ColTipo = 0,
    ColSerie,
    ColPosto,
    ColAno,
    ColCodigo,
    ColAtiva,
    ColAcao,
    NumColunas,
};

// The stored password in clear. A value that does not unprotect (one written in clear
// by other means) is handed over as it is.
QString recuperarPasswordCertificado(const QString &guardado)
{
    QString claro;
    return ProtecaoCredenciais::desprotegerBase64(guardado, &claro) ? claro : guardado;
}

QTableWidgetItem *celulaFixa(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

void GestaoWidget::abrirSeriesAt()
{
    if (!db)
        return;
    // Every series the till issues this period is listed before its first document, so its
    // code can be typed first; a register that cannot be written lists what it holds.
    db->garantirSeriesDoPeriodo(1);
    const QList<SerieAt> series = db->listarSeriesAt();

    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dialogoSeriesAt"));
    dialogo.setWindowTitle(t("gestao.config_util_series_at"));
    dialogo.setStyleSheet(estiloDialogo + estiloTabela);
    dialogo.resize(760, 420);
    auto *layout = new QVBoxLayout(&dialogo);

    auto *nota = new QLabel(t("fis.at_series_nota"));
    nota->setWordWrap(true);
    nota->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(cor::textoApagado));
    layout->addWidget(nota);
    auto *botaoCertificado = new QPushButton(t("fis.at_ws_config_botao"));
    botaoCertificado->setObjectName(QStringLiteral("botaoCertificadoAt"));
    botaoCertificado->setStyleSheet(estiloBotao);
    connect(botaoCertificado, &QPushButton::clicked, this, &GestaoWidget::configurarWebServiceAt);
    layout->addWidget(botaoCertificado, 0, Qt::AlignLeft);

    auto *botoes = new QDialogButtonBox;
    if (series.isEmpty()) {
        auto *vazio = new QLabel(t("fis.at_series_vazio"));
        vazio->setObjectName(QStringLiteral("rotuloSeriesVazio"));
        vazio->setWordWrap(true);
        layout->addWidget(vazio);
        QPushButton *ok = botoes->addButton(t("app.ok"), QDialogButtonBox::AcceptRole);
        ok->setObjectName(QStringLiteral("botaoOkSeries"));
        ok->setStyleSheet(estiloBotao);
        connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
        layout->addWidget(botoes);
        executarModal(&dialogo);
        return;
    }

    auto *tabela = new QTableWidget(int(series.size()), NumColunas);
    tabela->setObjectName(QStringLiteral("tabelaSeriesAt"));
    tabela->setHorizontalHeaderLabels({ t("fis.at_col_doctype"), t("fis.at_col_serie"), t("fis.at_col_posto"),
        t("fis.at_col_ano"), t("fis.at_col_cod_validacao"), t("fis.ativa"), t("fis.at_ws_col_acao") });
    // The code takes the room the short columns leave.
    tabela->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tabela->horizontalHeader()->setSectionResizeMode(ColCodigo, QHeaderView::Stretch);
    tabela->verticalHeader()->hide();
    tabela->verticalHeader()->setDefaultSectionSize(40);
    tabela->setEditTriggers(QAbstractItemView::AllEditTriggers);
    int larguraAcao = 0;
    for (int i = 0; i < series.size(); ++i) {
        const SerieAt &serie = series.at(i);
        tabela->setItem(i, ColTipo, celulaFixa(serie.doc_type));
        tabela->setItem(i, ColSerie, celulaFixa(serie.doc_serie));
        tabela->setItem(i, ColPosto, celulaFixa(QString::number(serie.posto)));
        tabela->setItem(i, ColAno, celulaFixa(QString::number(serie.ano)));
        auto *codigo = new QTableWidgetItem(serie.cod_validacao);
        tabela->setItem(i, ColCodigo, codigo);

        // The cells' own widgets show the table's background.
        const QString celulaTransparente = QStringLiteral(".QWidget { background: transparent; }");
        auto *celulaAtiva = new QWidget;
        celulaAtiva->setStyleSheet(celulaTransparente);
        auto *linhaAtiva = new QHBoxLayout(celulaAtiva);
        linhaAtiva->setContentsMargins(0, 0, 0, 0);
        auto *ativa = new QCheckBox;
        ativa->setObjectName(QStringLiteral("caixaSerieAtiva"));
        ativa->setChecked(serie.ativa);
        linhaAtiva->addWidget(ativa, 0, Qt::AlignCenter);
        tabela->setCellWidget(i, ColAtiva, celulaAtiva);

        auto *celulaAcao = new QWidget;
        celulaAcao->setStyleSheet(celulaTransparente);
        auto *linhaAcao = new QHBoxLayout(celulaAcao);
        linhaAcao->setContentsMargins(6, 4, 6, 4);
        auto *registar = new QPushButton(t("fis.at_ws_registar_botao"));
        registar->setObjectName(QStringLiteral("botaoRegistarSerie"));
        registar->setToolTip(t("fis.at_ws_registar_tooltip"));
        registar->setStyleSheet(estiloBotao);
        registar->setMinimumSize(110, 28);
        // The row's record as read at opening; the code comes back into the row's cell.
        connect(registar, &QPushButton::clicked, this, [this, serie, codigo] { registarSerieAt(serie, codigo); });
        linhaAcao->addWidget(registar);
        tabela->setCellWidget(i, ColAcao, celulaAcao);
        // The shared table sheet pads every cell by 6 px, cell widgets too: the row and
        // the column make room for the button in its own style and for that padding.
        registar->ensurePolished();
        const QSize precisa = celulaAcao->sizeHint() + QSize(2 * PADDING_CELULA, 2 * PADDING_CELULA);
        tabela->setRowHeight(i, qMax(40, precisa.height()));
        larguraAcao = qMax(larguraAcao, precisa.width());
    }
    // A till without a keyboard types the codes on the screen.
    instalarTecladoAlfaColuna(tabela, ColCodigo, t("fis.at_col_cod_validacao"), &dialogo, COMPRIMENTO_CODIGO);
    tabela->horizontalHeader()->setSectionResizeMode(ColAcao, QHeaderView::Fixed);
    tabela->setColumnWidth(ColAcao, qMax(larguraAcao, tabela->horizontalHeader()->sectionSizeHint(ColAcao)));
    layout->addWidget(tabela, 1);

    QPushButton *guardar = botoes->addButton(t("fis.at_guardar_series"), QDialogButtonBox::AcceptRole);
    guardar->setObjectName(QStringLiteral("botaoGuardarSeries"));
    guardar->setStyleSheet(estiloBotaoPrimario);
    QPushButton *cancelar = botoes->addButton(t("app.cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("botaoCancelarSeries"));
    cancelar->setStyleSheet(estiloBotao);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    layout->addWidget(botoes);

    // Every row, changed or not, in table order; each save stands alone, and the first
    // failure stops the rest and leaves the dialog open with the codes typed.
    const bool guardadas = gestao::executarEditor(dialogo, [&] {
        for (int i = 0; i < series.size(); ++i) {
            const QString codigo = tabela->item(i, ColCodigo)->text();
            QWidget *celula = tabela->cellWidget(i, ColAtiva);
            auto *ativa = celula ? celula->findChild<QCheckBox *>() : nullptr;
            QString erro;
            if (!db->guardarSerieAt(series.at(i).id, codigo, ativa && ativa->isChecked(), &erro)) {
                mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro, "erroGuardarSeries");
                return false;
            }
        }
        return true;
    });
    if (!guardadas)
        return;
    mostrarMensagem(this, QMessageBox::Information, t("gestao.config_util_series_at"),
        t("msg.at_series_guardadas"), "seriesGuardadas");
}

void GestaoWidget::configurarWebServiceAt()
{
    if (!db)
        return;
    const QString titulo = t("fis.at_ws_config_titulo");
    const QString certificado = escolherFicheiroAbrir(this, titulo, QString(), QStringLiteral("PFX (*.pfx)"));
    if (certificado.isEmpty())
        return;

    QInputDialog pedido(this);
    pedido.setObjectName(QStringLiteral("dialogoPasswordCertificado"));
    pedido.setInputMode(QInputDialog::TextInput);
    pedido.setTextEchoMode(QLineEdit::Password);
    pedido.setWindowTitle(titulo);
    pedido.setLabelText(t("fis.at_ws_config_pass_pfx"));
    pedido.setOkButtonText(t("app.ok"));
    pedido.setCancelButtonText(t("app.cancelar"));
    if (executarModal(&pedido) != QDialog::Accepted)
        return;
    const QString password = pedido.textValue();

    const QString chavePublica = escolherFicheiroAbrir(
        this, t("fis.at_ws_config_chave_publica"), QString(), QStringLiteral("Certificado/Chave (*.cer *.pem *.crt)"));
    if (chavePublica.isEmpty())
        return;

    // The three settings together or none of them.
    QString guardada;
    QString erro;
    if (!ProtecaoCredenciais::protegerBase64(password, &guardada, &erro)
        || !db->configGravarVarios({ { QString::fromLatin1(CHAVE_CERTIFICADO), certificado },
                                       { QString::fromLatin1(CHAVE_PASSWORD_CERTIFICADO), guardada },
                                       { QString::fromLatin1(CHAVE_CHAVE_PUBLICA), chavePublica } },
            &erro)) {
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro, "erroCertificadoAt");
        return;
    }
    mostrarMensagem(this, QMessageBox::Information, titulo, t("fis.at_ws_config_ok"), "certificadoAtGuardado");
}

void GestaoWidget::registarSerieAt(const SerieAt &serie, QTableWidgetItem *celulaCodigo)
{
    if (!db)
        return;
    const QString titulo = t("gestao.config_util_series_at");
    const QString certificado = db->configStr(QString::fromLatin1(CHAVE_CERTIFICADO));
    const QString passwordCertificado
        = recuperarPasswordCertificado(db->configStr(QString::fromLatin1(CHAVE_PASSWORD_CERTIFICADO)));
    const QString chavePublica = db->configStr(QString::fromLatin1(CHAVE_CHAVE_PUBLICA));
    if (certificado.isEmpty() || chavePublica.isEmpty()) {
        mostrarMensagem(
            this, QMessageBox::Information, titulo, t("fis.at_ws_erro_sem_certificado"), "avisoSemCertificadoAt");
        return;
    }

    const QString utilizador = db->configStr(QStringLiteral("at_utilizador"));
    ATSeriesWebService cliente;
    const QString password = cliente.decifrarPassword(
        db->configCredencial(QStringLiteral("at_password_enc")), db->configCredencial(QStringLiteral("crypto_key_v1")));
    if (utilizador.isEmpty() || password.isEmpty()) {
        mostrarMensagem(
            this, QMessageBox::Information, titulo, t("fis.at_ws_erro_sem_credenciais"), "avisoSemCredenciaisAt");
        return;
    }

    const ResultadoRegistoSerie resultado = cliente.registarSerie(ATSeriesWebService::Ambiente::Teste, utilizador,
        password, certificado, passwordCertificado, chavePublica, serie.doc_serie, QStringLiteral("N"), serie.doc_type,
        serie.doc_type, 1, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), 0, QStringLiteral("PI"));
    if (!resultado.ok) {
        mostrarMensagem(this, QMessageBox::Warning, titulo, resultado.erro, "erroRegistoSerieAt");
        return;
    }
    // Stored only when the dialog is saved.
    celulaCodigo->setText(resultado.codValidacao);
    mostrarMensagem(this, QMessageBox::Information, titulo,
        t("fis.at_ws_sucesso", { { QStringLiteral("codigo"), resultado.codValidacao } }), "serieRegistadaAt");
}

void GestaoWidget::atualizarEstadoCredenciaisAt()
{
    if (!rotuloCredenciaisAt || !db)
        return;
    rotuloCredenciaisAt->setText(db->atCredenciaisConfiguradas() ? t("gestao.config_util_at_credenciais_ok",
                                     { { QStringLiteral("utilizador"), db->atUtilizadorConfigurado() } })
                                                                 : t("gestao.config_util_at_credenciais_falta"));
}
