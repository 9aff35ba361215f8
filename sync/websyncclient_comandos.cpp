// Commands to the central server: a new document series, the store profile, and the zones
// and tables, which are edited on the server only.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/textovalido.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

// Both outputs are handed over only after every check has passed, so on false *serieRevisao is 0
// and *ligacao is untouched. The revision is not stored here: the caller writes it, in a
// transaction that runs mesmaLigacao over the returned link. `erro` and `serieRevisao` must not be
// null.
bool WebSyncClient::iniciarNovaSerie(QString *erro, int *serieRevisao, Ligacao *ligacao)
{
    *serieRevisao = 0;
    if (!pronto(erro))
        return false;
    // Read after pronto, which may have just moved the client to the stored link, and before the
    // request, whose nested event loop leaves time for the link to change.
    const Ligacao antes = ligacaoGuardada();
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("POST"), QStringLiteral("/api/sync/nova_serie.php"), QByteArray(),
                    TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    // A reply without the new revision says nothing the till could number with: taken as
    // 0, it would send the till back to the series' first letter.
    const QJsonValue revisao = resposta.value(QStringLiteral("serie_revisao"));
    // The default of -1 makes a missing or non-numeric value fail the range test too. A JSON 3 or
    // 3.0 passes, 2.5 fails against its floor of 2, and the string "3" is refused by isDouble.
    const double valor = revisao.toDouble(-1);
    if (!revisao.isDouble() || valor < 1 || valor != std::floor(valor)) {
        *erro = I18n::t(QStringLiteral("sync.erro_serie_revisao_ausente"));
        return false;
    }
    // Nor one it cannot use: past the last letters, a jump no server makes, or not above
    // the series it numbers in now (gravarSerieRevisao asks again where it writes).
    const int atual = db ? DatabaseManager::revisaoDeTexto(db->configStr(QStringLiteral("serie_revisao"))) : 0;
    // qMin keeps the conversion to qint64 defined: a reply of 1e300 is judged as 1e15 instead of
    // overflowing. The narrowing to int below has no range test of its own, so it must stay after
    // this check.
    if (!DatabaseManager::revisaoUtilizavel(qint64(qMin(valor, 1e15)), atual, false, erro, jsonVisivel(revisao)))
        return false;
    *serieRevisao = int(valor);
    if (ligacao)
        *ligacao = antes;
    return true;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. enviarPerfilLoja uses it as the filter of what may be sent: a field missing here
// never leaves the till.
const QStringList &WebSyncClient::camposPerfilLoja()
{
    static const QStringList campos = {QStringLiteral("nome_fiscal"), QStringLiteral("slogan"),
                                       QStringLiteral("nif"),         QStringLiteral("telefone"),
                                       QStringLiteral("email"),       QStringLiteral("site"),
                                       QStringLiteral("morada"),      QStringLiteral("localidade"),
                                       QStringLiteral("cp"),          QStringLiteral("pais")};
    return campos;
}

// True means only that nothing failed; whether the server took the profile is in *aplicado, which
// stays false when there was nothing to send or the reply lacks a boolean "aplicado".
bool WebSyncClient::enviarPerfilLoja(const QVariantMap &campos, bool *aplicado, QString *erro)
{
    *aplicado = false;
    if (!pronto(erro))
        return false;
    QJsonObject corpo;
    // Walks the known names, not the caller's keys, so an unknown key is dropped silently. For
    // example, nif " 123 ", slogan "  " and an extra key "x" give a body holding only nif "123". A
    // field the user emptied is left out, not sent as empty.
    for (const QString &campo : camposPerfilLoja()) {
        const QString valor = campos.value(campo).toString().trimmed();
        if (!valor.isEmpty())
            corpo.insert(campo, valor);
    }
    if (corpo.isEmpty())
        return true;
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("POST"), QStringLiteral("/api/sync/enviar_perfil_loja.php"),
                    QJsonDocument(corpo).toJson(QJsonDocument::Compact), TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    *aplicado = resposta.value(QStringLiteral("aplicado")).toBool(false);
    return true;
}

// The one path of all six zone and table commands, which differ only in the body. *id is written
// on success alone, so callers set it to 0 beforehand.
bool WebSyncClient::pedidoZonasMesas(const QJsonObject &corpo, QString *erro, int *id)
{
    // pedidoJson leaves the text alone on success, so an old message would survive here and keep
    // puxarAposComando from reporting a failed pull.
    erro->clear();
    if (!pronto(erro))
        return false;
    QJsonObject resposta;
    if (!pedidoJson(QStringLiteral("POST"), QStringLiteral("/api/sync/zonas_mesas.php"),
                    QJsonDocument(corpo).toJson(QJsonDocument::Compact), TEMPO_PEDIDO_MS, &resposta, erro))
        return false;
    // A missing id, a string such as "12" or a fractional number gives 0, and the command still
    // counts as done.
    if (id)
        *id = resposta.value(QStringLiteral("id")).toInt(0);
    return true;
}

bool WebSyncClient::zonaCriar(const QString &nome, int ordem, int *id, QString *erro)
{
    return pedidoZonasMesas(
        {{QStringLiteral("acao"), QStringLiteral("nova_zona")}, {QStringLiteral("nome"), nome}, {QStringLiteral("ordem"), ordem}},
        erro, id);
}

// Every member goes in each edit, so the caller must pass the current value of those it does not
// mean to change.
bool WebSyncClient::zonaEditar(int id, const QString &nome, int ordem, bool ativo, QString *erro)
{
    return pedidoZonasMesas({{QStringLiteral("acao"), QStringLiteral("editar_zona")},
                             {QStringLiteral("id"), id},
                             {QStringLiteral("nome"), nome},
                             {QStringLiteral("ordem"), ordem},
                             {QStringLiteral("ativo"), ativo}},
                            erro, nullptr);
}

bool WebSyncClient::zonaApagar(int id, QString *erro)
{
    return pedidoZonasMesas({{QStringLiteral("acao"), QStringLiteral("apagar_zona")}, {QStringLiteral("id"), id}}, erro,
                            nullptr);
}

namespace {

// The members of a table as the create and edit commands send them; a table without a
// zone goes without "zona_id".
QJsonObject corpoMesa(const QString &acao, const QString &nome, int lugares, int zonaId, int ordem, bool multiConta)
{
    QJsonObject corpo{{QStringLiteral("acao"), acao},
                      {QStringLiteral("nome"), nome},
                      {QStringLiteral("lugares"), lugares},
                      {QStringLiteral("ordem"), ordem},
                      {QStringLiteral("multi_conta"), multiConta}};
    // Leaving the member out is the only sign of "no zone": zonaId 4 sends "zona_id" 4, while 0
    // and -1 send nothing.
    if (zonaId > 0)
        corpo.insert(QStringLiteral("zona_id"), zonaId);
    return corpo;
}

} // namespace

bool WebSyncClient::mesaCriar(const QString &nome, int lugares, int zonaId, int ordem, bool multiConta, int *id,
                              QString *erro)
{
    return pedidoZonasMesas(corpoMesa(QStringLiteral("nova_mesa"), nome, lugares, zonaId, ordem, multiConta), erro, id);
}

bool WebSyncClient::mesaEditar(int id, const QString &nome, int lugares, int zonaId, int ordem, bool ativo,
                               bool multiConta, QString *erro)
{
    // Starts from the create command's body, so a member added to corpoMesa reaches both commands.
    QJsonObject corpo = corpoMesa(QStringLiteral("editar_mesa"), nome, lugares, zonaId, ordem, multiConta);
    corpo.insert(QStringLiteral("id"), id);
    corpo.insert(QStringLiteral("ativo"), ativo);
    return pedidoZonasMesas(corpo, erro, nullptr);
}

bool WebSyncClient::mesaApagar(int id, QString *erro)
{
    return pedidoZonasMesas({{QStringLiteral("acao"), QStringLiteral("apagar_mesa")}, {QStringLiteral("id"), id}}, erro,
                            nullptr);
}

// The revision is returned without being stored, and without the link it was obtained with; it is
// 0 on failure.
QVariantMap WebSyncClient::iniciarNovaSerieQml()
{
    QString erro;
    int revisao = 0;
    const bool ok = iniciarNovaSerie(&erro, &revisao);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), erro}, {QStringLiteral("serie_revisao"), revisao}};
}

QVariantMap WebSyncClient::enviarPerfilLojaQml(const QVariantMap &campos)
{
    bool aplicado = false;
    QString erro;
    const bool ok = enviarPerfilLoja(campos, &aplicado, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("aplicado"), aplicado}, {QStringLiteral("erro"), erro}};
}

// `ok` comes by value, so a failed pull never turns a done command into a failed one. The screen
// may then get "ok" true with a text in "erro": the server has the change, the till does not show
// it yet.
void WebSyncClient::puxarAposComando(bool ok, QString *erro)
{
    if (!ok)
        return;
    // Zones and tables change at the till only through the pull.
    QString erroPull;
    if (!puxarCatalogo(&erroPull) && erro->isEmpty())
        *erro = erroPull;
}

QVariantMap WebSyncClient::zonaCriarQml(const QString &nome, int ordem)
{
    QString erro;
    int id = 0;
    const bool ok = zonaCriar(nome, ordem, &id, &erro);
    // Must run before the map is built, since the map copies `erro` as it stands then.
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("id"), id}, {QStringLiteral("erro"), erro}};
}

QVariantMap WebSyncClient::zonaEditarQml(int id, const QString &nome, int ordem, bool ativo)
{
    QString erro;
    const bool ok = zonaEditar(id, nome, ordem, ativo, &erro);
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), erro}};
}

QVariantMap WebSyncClient::zonaApagarQml(int id)
{
    QString erro;
    const bool ok = zonaApagar(id, &erro);
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), erro}};
}

// The new id is returned even when the pull failed, so the till may not hold a table with that id
// yet.
QVariantMap WebSyncClient::mesaCriarQml(const QString &nome, int lugares, int zonaId, int ordem, bool multiConta)
{
    QString erro;
    int id = 0;
    const bool ok = mesaCriar(nome, lugares, zonaId, ordem, multiConta, &id, &erro);
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("id"), id}, {QStringLiteral("erro"), erro}};
}

QVariantMap WebSyncClient::mesaEditarQml(int id, const QString &nome, int lugares, int zonaId, int ordem, bool ativo,
                                         bool multiConta)
{
    QString erro;
    const bool ok = mesaEditar(id, nome, lugares, zonaId, ordem, ativo, multiConta, &erro);
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), erro}};
}

// Nothing is removed locally here; when the pull fails, the till's own row stays as it was.
QVariantMap WebSyncClient::mesaApagarQml(int id)
{
    QString erro;
    const bool ok = mesaApagar(id, &erro);
    puxarAposComando(ok, &erro);
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("erro"), erro}};
}
