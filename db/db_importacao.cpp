// The scriptable import of a store-configuration file: links the till to a store of the
// central server and, when the caller asks for it, switches store with a safety copy and
// a wipe. The caller answers in advance what the console asks the manager.

#include "db/db_manutencao.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "app/trabalhoexclusivo.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <limits>

namespace {

// A member that is not a JSON string reads as the empty text.
QString textoMembro(const QJsonObject &o, const QString &nome)
{
    const QJsonValue v = o.value(nome);
    return v.isString() ? v.toString() : QString();
}

// The store id as decimal text: a JSON number that is whole and fits a 32-bit signed
// integer; "0" for anything else (absent, a string, 12.5, too large).
QString textoIdLoja(const QJsonValue &v)
{
    if (!v.isDouble())
        return QStringLiteral("0");
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<qint32>::min()
        || d > std::numeric_limits<qint32>::max())
        return QStringLiteral("0");
    return QString::number(static_cast<qint32>(d));
}

// The fiscal modules the program knows; any other value would leave the till with
// the Portuguese rules under another name.
bool moduloConhecido(const QString &modulo)
{
    return modulo == QLatin1String("PT") || modulo == QLatin1String("MZ") || modulo == QLatin1String("IE")
           || modulo == QLatin1String("NL");
}

} // namespace

const QStringList &DatabaseManager::chavesPerfilLoja()
{
    static const QStringList chaves{
        QStringLiteral("loja_nome_fiscal"), QStringLiteral("loja_slogan"),     QStringLiteral("loja_nif"),
        QStringLiteral("loja_telefone"),    QStringLiteral("loja_email"),      QStringLiteral("loja_site"),
        QStringLiteral("loja_morada"),      QStringLiteral("loja_localidade"), QStringLiteral("loja_cp"),
        QStringLiteral("loja_pais"),
    };
    return chaves;
}

QVariantMap DatabaseManager::importarConfigJsonQml(const QString &caminhoOuUrl, bool forcarTroca, bool manterDadosLocais)
{
    QVariantMap r{{QStringLiteral("ok"), false}, {QStringLiteral("precisaTrocarLoja"), false}};
    auto falhar = [&r](const QString &erro) {
        r.insert(QStringLiteral("erro"), erro);
        return r;
    };

    // Only a local file: an address is not fetched.
    QFile ficheiro(caminhoOuUrl);
    if (!ficheiro.open(QIODevice::ReadOnly | QIODevice::Text))
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_ler")));
    const QByteArray conteudo = ficheiro.readAll();
    ficheiro.close();
    QJsonParseError erroJson;
    const QJsonDocument documento = QJsonDocument::fromJson(conteudo, &erroJson);
    if (erroJson.error != QJsonParseError::NoError || !documento.isObject())
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_json_invalido")));
    const QJsonObject o = documento.object();

    const QString url = textoMembro(o, QStringLiteral("sync_servidor_url")).trimmed();
    const QString chave = textoMembro(o, QStringLiteral("sync_api_key")).trimmed();
    const QString idTexto = textoIdLoja(o.value(QStringLiteral("sync_loja_id")));
    const QString nome = textoMembro(o, QStringLiteral("loja_nome"));
    const QString modulo = textoMembro(o, QStringLiteral("fiscal_modulo")).trimmed();
    if (url.isEmpty() || chave.isEmpty() || idTexto == QLatin1String("0"))
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_config_incompleto")));

    const QString anterior = configStr(QStringLiteral("sync_loja_id"), QStringLiteral("0"));
    const bool troca = !anterior.isEmpty() && anterior != QLatin1String("0") && anterior != idTexto;
    if (troca && !forcarTroca) {
        const QString nomeAnterior = configStr(QStringLiteral("loja_nome"));
        r.insert(QStringLiteral("precisaTrocarLoja"), true);
        r.insert(QStringLiteral("lojaAnterior"), nomeAnterior.isEmpty() ? anterior : nomeAnterior);
        r.insert(QStringLiteral("lojaNova"), nome.isEmpty() ? idTexto : nome);
        r.insert(QStringLiteral("novoUrl"), url);
        r.insert(QStringLiteral("novoApiKey"), ProtecaoCredenciais::textoMascarado(chave));
        r.insert(QStringLiteral("novoLojaId"), idTexto.toInt());
        return falhar(I18n::t(QStringLiteral("erro.posto_configurado_outra_loja")));
    }

    TrabalhoExclusivo trabalho(this);
    if (!trabalho.obtido())
        return falhar(mensagemTrabalhoEmCurso());

    bool naEscrita = false;
    auto escrever = [&](QString *e) {
        naEscrita = true;
        if (!db_gravarConfigVerificado(this, QStringLiteral("sync_servidor_url"), url, e))
            return false;
        if (!configDefinirCredencial(QStringLiteral("sync_api_key"), chave)) {
            *e = I18n::t(QStringLiteral("erro.config_gravar_falhou"), {{QStringLiteral("chave"), QStringLiteral("sync_api_key")}});
            return false;
        }
        if (!db_gravarConfigVerificado(this, QStringLiteral("sync_loja_id"), idTexto, e)
            || !db_gravarConfigVerificado(this, QStringLiteral("sync_historico_verificado"), QStringLiteral("0"), e))
            return false;
        if (!nome.isEmpty() && !db_gravarConfigVerificado(this, QStringLiteral("loja_nome"), nome, e))
            return false;
        if (manterDadosLocais)
            return true;
        // Documents already issued were numbered and signed under the stored module.
        if (!modulo.isEmpty() && moduloConhecido(modulo) && !existemDocumentos()
            && !db_gravarConfigVerificado(this, QStringLiteral("fiscal_modulo"), modulo, e))
            return false;
        for (const QString &k : chavesPerfilLoja()) {
            const QString valor = textoMembro(o, k).trimmed();
            if (!valor.isEmpty() && !db_gravarConfigVerificado(this, k, valor, e))
                return false;
        }
        return true;
    };

    // A forced switch that does not keep the local data wipes it in the same
    // transaction as the new settings: either the till belongs to the new store, emptied,
    // or everything stays as it was.
    const bool limpar = troca && !manterDadosLocais;
    QString erro;
    QString copia;
    if (limpar) {
        bool copiaFeita = false;
        if (!db_copiarEApagarDadosLoja(this, &copia, &erro, &copiaFeita, escrever)) {
            if (!copiaFeita)
                return falhar(I18n::t(QStringLiteral("gestao.sync_trocar_loja_erro_backup"), {{QStringLiteral("erro"), erro}}));
            if (!naEscrita)
                return falhar(I18n::t(QStringLiteral("gestao.sync_trocar_loja_erro_limpar"),
                                      {{QStringLiteral("erro"), erro}, {QStringLiteral("backup"), copia}}));
            return falhar(erro);
        }
        r.insert(QStringLiteral("caminhoBackup"), copia);
    } else if (!db_emTransacao(this, escrever, &erro)) {
        return falhar(erro);
    }

    AppFiscal::carregar(this);
    r.insert(QStringLiteral("ok"), true);
    r.insert(QStringLiteral("loja"), nome);
    r.insert(QStringLiteral("lojaId"), idTexto);
    r.insert(QStringLiteral("url"), url);
    return r;
}
