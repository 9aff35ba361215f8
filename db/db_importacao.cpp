// The scriptable import of a store-configuration file: links the till to a store of the
// central server and, when the caller asks for it, switches store with a safety copy and
// a wipe. The caller answers in advance what the console asks the manager.

#include "db/db_manutencao.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "app/textovalido.h"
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

} // namespace

LeituraConfigLoja db_lerConfigLoja(const QString &caminho, FicheiroConfigLoja *f, const QString &caminhoBd)
{
    if (db_ehFicheiroDaBase(caminhoBd, caminho))
        return LeituraConfigLoja::NaoAbriu;
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly | QIODevice::Text))
        return LeituraConfigLoja::NaoAbriu;
    const QByteArray conteudo = ficheiro.readAll();
    ficheiro.close();
    QJsonParseError erroJson;
    const QJsonDocument documento = lerJsonValido(conteudo, &erroJson);
    if (erroJson.error != QJsonParseError::NoError || !documento.isObject())
        return LeituraConfigLoja::JsonInvalido;
    const QJsonObject o = documento.object();
    f->membros = o;
    f->url = textoMembro(o, QStringLiteral("sync_servidor_url")).trimmed();
    f->chave = textoMembro(o, QStringLiteral("sync_api_key")).trimmed();
    f->idTexto = textoIdLoja(o.value(QStringLiteral("sync_loja_id")));
    f->nome = textoMembro(o, QStringLiteral("loja_nome"));
    f->modulo = textoMembro(o, QStringLiteral("fiscal_modulo")).trimmed();
    if (f->url.isEmpty() || f->chave.isEmpty() || f->idTexto == QLatin1String("0"))
        return LeituraConfigLoja::Incompleta;
    if (ProtecaoCredenciais::urlTemUtilizador(f->url))
        return LeituraConfigLoja::UrlComUtilizador;
    return LeituraConfigLoja::Lida;
}

bool db_trocaDeLoja(DatabaseManager *db, const QString &idTexto, QString *anterior)
{
    *anterior = db->configStr(QStringLiteral("sync_loja_id"), QStringLiteral("0"));
    return !anterior->isEmpty() && *anterior != QLatin1String("0") && *anterior != idTexto;
}

bool db_gravarConfigLoja(DatabaseManager *db, const FicheiroConfigLoja &f, bool manterDadosLocais, QString *e)
{
    // The key is protected at rest by the store, as every credential it writes.
    if (!db_gravarConfigVerificado(db, QStringLiteral("sync_servidor_url"), f.url, e)
        || !db_gravarConfigVerificado(db, QStringLiteral("sync_api_key"), f.chave, e)
        || !db_gravarConfigVerificado(db, QStringLiteral("sync_loja_id"), f.idTexto, e)
        || !db_gravarConfigVerificado(db, QStringLiteral("sync_historico_verificado"), QStringLiteral("0"), e))
        return false;
    if (!f.nome.isEmpty() && !db_gravarConfigVerificado(db, QStringLiteral("loja_nome"), f.nome, e))
        return false;
    if (manterDadosLocais)
        return true;
    if (AppFiscal::moduloGravavel(db, f.modulo)
        && !db_gravarConfigVerificado(db, QStringLiteral("fiscal_modulo"), f.modulo, e))
        return false;
    for (const QString &k : DatabaseManager::chavesPerfilLoja()) {
        const QString valor = textoMembro(f.membros, k).trimmed();
        if (!valor.isEmpty() && !db_gravarConfigVerificado(db, k, valor, e))
            return false;
    }
    return true;
}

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

    FicheiroConfigLoja f;
    switch (db_lerConfigLoja(caminhoOuUrl, &f, caminhoBd)) {
    case LeituraConfigLoja::NaoAbriu:
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_ler")));
    case LeituraConfigLoja::JsonInvalido:
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_json_invalido")));
    case LeituraConfigLoja::Incompleta:
        return falhar(I18n::t(QStringLiteral("erro.ficheiro_config_incompleto")));
    case LeituraConfigLoja::UrlComUtilizador:
        return falhar(I18n::t(QStringLiteral("erro.servidor_url_com_senha")));
    case LeituraConfigLoja::Lida:
        break;
    }

    QString anterior;
    const bool troca = db_trocaDeLoja(this, f.idTexto, &anterior);
    if (troca && !forcarTroca) {
        const QString nomeAnterior = configStr(QStringLiteral("loja_nome"));
        r.insert(QStringLiteral("precisaTrocarLoja"), true);
        r.insert(QStringLiteral("lojaAnterior"), nomeAnterior.isEmpty() ? anterior : nomeAnterior);
        r.insert(QStringLiteral("lojaNova"), f.nome.isEmpty() ? f.idTexto : f.nome);
        r.insert(QStringLiteral("novoUrl"), f.url);
        r.insert(QStringLiteral("novoApiKey"), ProtecaoCredenciais::textoMascarado(f.chave));
        r.insert(QStringLiteral("novoLojaId"), f.idTexto.toInt());
        return falhar(I18n::t(QStringLiteral("erro.posto_configurado_outra_loja")));
    }

    TrabalhoExclusivo trabalho(this, Trabalho::ImportacaoLoja);
    QString recusa;
    if (!trabalho.obtido(&recusa))
        return falhar(recusa);

    bool naEscrita = false;
    // A switch that keeps the local data takes it to the new store in the same transaction
    // as the new link.
    const bool levarDados = troca && manterDadosLocais;
    auto escrever = [&](QString *e) {
        naEscrita = true;
        return db_gravarConfigLoja(this, f, manterDadosLocais, e) && (!levarDados || db_levarDadosParaNovaLoja(this, e));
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
    } else if (!emTransacao(escrever, &erro)) {
        return falhar(erro);
    }

    AppFiscal::carregar(this);
    r.insert(QStringLiteral("ok"), true);
    r.insert(QStringLiteral("loja"), f.nome);
    r.insert(QStringLiteral("lojaId"), f.idTexto);
    r.insert(QStringLiteral("url"), f.url);
    return r;
}
