// The store-link tab of the configuration page: how this till is linked to the central
// server, and the import of the store-configuration file that the central server's
// administration prepares for each store. A file for another store is a store switch:
// the local data is kept when the new store has no document on the server yet, or wiped
// after a checked safety copy.

#include "ui/management/gestaowidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "app/protecaocredenciais.h"
#include "app/trabalhoexclusivo.h"
#include "db/db_manutencao.h"
#include "sync/websyncclient.h"
#include "ui/front/esperaservidor.h"
#include "ui/management/gestaoauxiliar.h"

#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

using gestao::t;

QString tituloMensagem()
{
    return t("gestao.sync_titulo_msg");
}

} // namespace

QWidget *GestaoWidget::criarTabConfigLoja()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabConfigLoja"));
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(18);
    layout->setAlignment(Qt::AlignTop);

    QVBoxLayout *cartao = criarCartaoConfig(layout, QStringLiteral("gestao.config_loja_titulo"));
    cartao->setSpacing(14);
    cartao->parentWidget()->setMaximumWidth(620);

    QLabel *info = criarRotuloI18n(QStringLiteral("gestao.config_loja_info"), gestao::estiloAviso);
    info->setWordWrap(true);
    cartao->addWidget(info);

    criarLinhaLeitura(cartao, QStringLiteral("gestao.config_loja_servidor"), &lojaValorServidor);
    criarLinhaLeitura(cartao, QStringLiteral("gestao.config_loja_api_key"), &lojaValorApiKey);
    criarLinhaLeitura(cartao, QStringLiteral("gestao.config_loja_id"), &lojaValorId);
    criarLinhaLeitura(cartao, QStringLiteral("gestao.config_loja_nome"), &lojaValorNome);
    lojaValorServidor->setObjectName(QStringLiteral("lojaValorServidor"));
    lojaValorApiKey->setObjectName(QStringLiteral("lojaValorApiKey"));
    lojaValorId->setObjectName(QStringLiteral("lojaValorId"));
    lojaValorNome->setObjectName(QStringLiteral("lojaValorNome"));

    cartao->addSpacing(4);
    lojaBotaoImportar = new QPushButton(t("gestao.sync_importar_config"));
    lojaBotaoImportar->setObjectName(QStringLiteral("lojaBotaoImportar"));
    lojaBotaoImportar->setStyleSheet(estiloBotaoPrimario);
    connect(lojaBotaoImportar, &QPushButton::clicked, this, &GestaoWidget::onImportarConfig);
    cartao->addWidget(lojaBotaoImportar, 0, Qt::AlignLeft);

    layout->addStretch(1);
    return tab;
}

void GestaoWidget::atualizarConfigLoja()
{
    if (!lojaValorServidor || !db)
        return;
    const QString naoConfigurado = t("gestao.sync_nao_configurado");
    const QString url = db->configStr(QStringLiteral("sync_servidor_url"));
    lojaValorServidor->setText(url.isEmpty() ? naoConfigurado : WebSyncClient::urlParaMostrar(url));
    // The key is never shown whole.
    const QString chave = ProtecaoCredenciais::textoMascarado(db->configCredencial(QStringLiteral("sync_api_key")));
    lojaValorApiKey->setText(chave.isEmpty() ? naoConfigurado : chave);
    const QString id = db->configStr(QStringLiteral("sync_loja_id"), QStringLiteral("0"));
    lojaValorId->setText(id.isEmpty() || id == QLatin1String("0") ? naoConfigurado : id);
    const QString nome = db->configStr(QStringLiteral("loja_nome"));
    lojaValorNome->setText(nome.isEmpty() ? QStringLiteral("—") : nome);
}

void GestaoWidget::onImportarConfig()
{
    if (!db)
        return;
    // The main window starts its sync timers for a first link only after this import's
    // own history check and run (importacaoEmCurso).
    const QScopedValueRollback<bool> emCurso(importando, true);
    const QString titulo = tituloMensagem();
    auto avisar = [&](QMessageBox::Icon icone, const QString &texto, const char *nome) {
        mostrarMensagem(this, icone, titulo, texto, nome);
    };

    const QString caminho = escolherFicheiroAbrir(
        this, t("gestao.sync_importar_titulo_dialogo"), QString(), QStringLiteral("JSON (*.json)"));
    if (caminho.isEmpty())
        return;
    FicheiroConfigLoja f;
    switch (db_lerConfigLoja(caminho, &f, db->caminhoBaseDados())) {
    case LeituraConfigLoja::NaoAbriu:
        avisar(QMessageBox::Warning, t("gestao.sync_importar_erro_ler"), "importarErro");
        return;
    case LeituraConfigLoja::JsonInvalido:
        avisar(QMessageBox::Warning, t("gestao.sync_importar_erro_json"), "importarErro");
        return;
    case LeituraConfigLoja::Incompleta:
        avisar(QMessageBox::Warning, t("gestao.sync_importar_erro_campos"), "importarErro");
        return;
    case LeituraConfigLoja::UrlComUtilizador:
        avisar(QMessageBox::Warning, t("erro.servidor_url_com_senha"), "importarErro");
        return;
    case LeituraConfigLoja::Lida:
        break;
    }

    // From the first question to the last write no sync run, restore or wipe may run: a
    // timer run meanwhile could send this store's rows under a link that is changing.
    TrabalhoExclusivo trabalho(db, DatabaseManager::Trabalho::ImportacaoLoja);
    QString recusa;
    if (!trabalho.obtido(&recusa)) {
        avisar(QMessageBox::Warning, recusa, "importarErro");
        return;
    }

    QString anterior;
    bool manterDadosLocais = false;
    bool gravado = false;
    QString erro;
    if (db_trocaDeLoja(db, f.idTexto, &anterior)) {
        const QString nomeAnterior = db->configStr(QStringLiteral("loja_nome"));
        const QVariantMap lojas { { QStringLiteral("anterior"), nomeAnterior.isEmpty() ? anterior : nomeAnterior },
            { QStringLiteral("nova"), f.nome.isEmpty() ? f.idTexto : f.nome } };

        // The new store is asked through a client of its own: the shared client keeps
        // the link that is stored until the new one is written.
        bool vazia = false;
        if (webSync) {
            WebSyncClient consulta(db);
            consulta.configurar(f.url, f.chave, f.idTexto.toInt());
            QString nomeServidor;
            EsperaServidor espera(this);
            if (!consulta.lojaVaziaNoServidor(&vazia, &nomeServidor, &erro))
                vazia = false;
        }

        if (vazia) {
            if (!I18n::perguntarSimNao(this, titulo, t("gestao.sync_trocar_loja_vazia_pergunta", lojas), false))
                return;
            avisar(QMessageBox::Information, t("gestao.sync_trocar_loja_vazia_ok"), "importarDadosMantidos");
            manterDadosLocais = true;
        } else {
            // A switch that wipes deletes fiscal documents, as the store reset does.
            if (!db->operadorEhSuperUser(operadorId)) {
                mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"),
                    t("gestao.config_util_super_admin_aviso"), "importarRecusado");
                return;
            }
            if (!I18n::perguntarSimNao(this, titulo, t("gestao.sync_trocar_loja_pergunta", lojas), false))
                return;
            // The safety copy, then the wipe and the new settings in one transaction: the
            // till either belongs to the new store, emptied, or stays as it was.
            QString copia;
            bool copiaFeita = false;
            bool ok = false;
            {
                gestao::EsperaComProgresso espera(db, this);
                ok = db_copiarEApagarDadosLoja(
                    db, &copia, &erro, &copiaFeita, [&](QString *e) { return db_gravarConfigLoja(db, f, false, e); });
            }
            if (!ok) {
                if (!copiaFeita)
                    avisar(QMessageBox::Critical,
                        t("gestao.sync_trocar_loja_erro_backup", { { QStringLiteral("erro"), erro } }), "importarErro");
                else
                    avisar(QMessageBox::Critical,
                        t("gestao.sync_trocar_loja_erro_limpar",
                            { { QStringLiteral("erro"), erro }, { QStringLiteral("backup"), copia } }),
                        "importarErro");
                return;
            }
            gravado = true;
            avisar(QMessageBox::Information, t("gestao.sync_trocar_loja_ok", { { QStringLiteral("backup"), copia } }),
                "importarDadosApagados");
        }
    }

    // Keeping the local data takes it to the new store (and answers the new link's history
    // check) in the same transaction as the link.
    if (!gravado
        && (!trabalho.continua(&erro) || !db->emTransacao(
            [&](QString *e) {
                return db_gravarConfigLoja(db, f, manterDadosLocais, e)
                    && (!manterDadosLocais || db_levarDadosParaNovaLoja(db, e));
            },
            &erro))) {
        avisar(QMessageBox::Warning, erro, "importarErro");
        return;
    }
    // The shared client takes the new link before any other job may start.
    if (webSync)
        webSync->carregarConfigDaBd();
    trabalho.libertar();

    if (!f.nome.isEmpty())
        emit nomeLojaAtualizado(f.nome);
    AppFiscal::carregar(db);

    // A central store still without documents takes this till's store profile.
    if (webSync) {
        bool vazia = false;
        QString nomeServidor;
        QString erroConsulta;
        EsperaServidor espera(this);
        if (webSync->lojaVaziaNoServidor(&vazia, &nomeServidor, &erroConsulta) && vazia) {
            QVariantMap perfil;
            for (const QString &chave : DatabaseManager::chavesPerfilLoja()) {
                const QString valor = db->configStr(chave).trimmed();
                if (!valor.isEmpty())
                    perfil.insert(chave.mid(QStringLiteral("loja_").size()), valor);
            }
            bool aplicado = false;
            if (!perfil.isEmpty())
                webSync->enviarPerfilLoja(perfil, &aplicado, &erroConsulta);
        }
    }

    atualizarSincronismo();
    atualizarConfigLoja();
    atualizarConfigGeral();
    avisar(QMessageBox::Information,
        t("gestao.sync_importar_ok",
            { { QStringLiteral("loja"), f.nome }, { QStringLiteral("id"), f.idTexto },
                { QStringLiteral("url"), WebSyncClient::urlParaMostrar(f.url) } }),
        "importarOk");
    verificarHistoricoSync();
    executarSincronizacao();
}
