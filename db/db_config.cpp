// Configuration store (the `config` table), the fiscal-module lock and the invokable
// wrappers of the fiscal context and the store language.
#include "app/databasemanager.h"

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "app/textovalido.h"
#include "db/instrucaopreparada.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

// The upsert of one key, the only write of the store: whatever path writes a credential
// (a screen, a script, an import, the pull), it is stored protected at rest. On failure
// `erro` receives the driver's text, or the reason the credential could not be protected
// (nothing is then written: never the credential in clear).
bool db_gravarConfig(QSqlDatabase &bd, const QString &chave, const QString &valor, QString *erro)
{
    // Texts from a script or the server are mended before they are stored (textovalido.h).
    const QString chaveValida = textoValido(chave);
    QString guardado = textoValido(valor);
    if (chaveValida == QLatin1String("sync_servidor_url") && ProtecaoCredenciais::urlTemUtilizador(guardado)) {
        qWarning().noquote() << "DB: endereço do servidor com utilizador ou palavra-passe recusado";
        if (erro)
            *erro = I18n::t(QStringLiteral("erro.servidor_url_com_senha"));
        return false;
    }
    if (DatabaseManager::ehChaveCredencial(chaveValida)) {
        QString motivo;
        if (!ProtecaoCredenciais::protegerTexto(guardado, &guardado, &motivo)) {
            qWarning().noquote() << "Credencial" << chave << "não protegida:" << motivo;
            if (erro)
                *erro = motivo;
            return false;
        }
    }
    QSqlQuery q(bd);
    bool ok = q.prepare(QStringLiteral("INSERT INTO config (chave, valor) VALUES (?, ?) "
                                       "ON CONFLICT(chave) DO UPDATE SET valor = excluded.valor"));
    if (ok) {
        q.addBindValue(chaveValida);
        q.addBindValue(guardado);
        ok = q.exec();
    }
    if (!ok && erro)
        *erro = q.lastError().text();
    return ok;
}

// The key lookup, on a statement kept prepared: every sale reads several keys.
static const QString SQL_LER_CHAVE = QStringLiteral("SELECT valor FROM config WHERE chave=?");

QString DatabaseManager::configStr(const QString &chave, const QString &def)
{
    InstrucaoPreparada q(this, SQL_LER_CHAVE);
    if (!q.correr({chave}) || !q.next())
        return def;
    // Exactly as stored: no trimming, and NULL reads as the empty text.
    return q.value(0).toString();
}

bool DatabaseManager::configBool(const QString &chave, bool def)
{
    InstrucaoPreparada q(this, SQL_LER_CHAVE);
    if (!q.correr({chave}) || !q.next())
        return def;
    return q.value(0).toString().trimmed() == QLatin1String("1");
}

int DatabaseManager::configInt(const QString &chave)
{
    bool ok = false;
    const int n = configStr(chave).toInt(&ok, 10);
    return ok ? n : 0;
}

bool DatabaseManager::configSet(const QString &chave, const QString &valor)
{
    return db_gravarConfig(bd, chave, valor, nullptr);
}

bool DatabaseManager::marcarSetupConcluido(QString *erro)
{
    QString texto;
    if (db_gravarConfig(bd, QStringLiteral("setup_concluido"), QStringLiteral("1"), &texto))
        return true;
    if (erro)
        *erro = db_textoErro(texto);
    return false;
}

bool DatabaseManager::existemDocumentos()
{
    // Its callers use it as the fiscal-module lock, so a failed count answers "yes":
    // an unreadable database must never unlock a module change.
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM docs")) || !q.next())
        return true;
    return q.value(0).toInt() > 0;
}

bool DatabaseManager::configGravarVarios(const QList<QPair<QString, QString>> &valores, QString *erro)
{
    QString texto;
    const auto gravarTodas = [&](QString *e) {
        for (const auto &par : valores) {
            if (!db_gravarConfig(bd, par.first, par.second, e))
                return false;
        }
        return true;
    };
    if (emTransacao(gravarTodas, &texto))
        return true;
    if (erro)
        *erro = db_textoErro(texto);
    return false;
}

QVariantMap DatabaseManager::moduloFiscalInfoQml()
{
    return {
        {QStringLiteral("atual"), configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT"))},
        {QStringLiteral("bloqueado"), existemDocumentos()},
    };
}

QVariantMap DatabaseManager::definirModuloFiscalQml(const QString &modulo)
{
    if (existemDocumentos())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("erro"), QStringLiteral("bloqueado")}};
    QString erro;
    if (!db_gravarConfig(bd, QStringLiteral("fiscal_modulo"), modulo, &erro))
        return {{QStringLiteral("ok"), false}, {QStringLiteral("erro"), erro}};
    AppFiscal::carregar(this);
    return {{QStringLiteral("ok"), true}};
}

bool DatabaseManager::definirIdiomaGlobalQml(const QString &codigo)
{
    // An unknown code changes nothing and is not a failure; a failed write is.
    if (!I18n::idiomasDisponiveis().contains(codigo))
        return true;
    return I18n::definirIdiomaGlobal(this, codigo);
}

QString DatabaseManager::marcaQml()
{
    return AppFiscal::marca();
}

QString DatabaseManager::moedaQml()
{
    return AppFiscal::moeda();
}

QString DatabaseManager::moedaSufQml()
{
    return AppFiscal::moedaSuf();
}

double DatabaseManager::taxaIvaPorCodigoQml(const QString &codigo)
{
    return AppFiscal::taxaPorCodigo(codigo);
}

QVariantList DatabaseManager::categoriasIvaQml()
{
    QVariantList lista;
    for (const CategoriaIva &c : AppFiscal::categoriasIva()) {
        lista.append(QVariantMap{
            {QStringLiteral("codigo"), c.codigo},
            {QStringLiteral("descricao"), c.descricao},
            {QStringLiteral("taxa"), c.taxa},
        });
    }
    return lista;
}
