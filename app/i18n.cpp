#include "app/i18n.h"

#include "app/databasemanager.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

namespace {

QString &linguaCorrente()
{
    static QString lingua = QStringLiteral("pt");
    return lingua;
}

// Qt's catalogues of a language, each installed over the ones before it. Debian ships
// Qt's current texts in Portuguese as spoken in Brazil; the older full catalogue of
// European Portuguese goes over them, so its wording wins wherever it has the text
// ("Ligação recusada", "Ficheiro ou pasta inexistente").
QStringList catalogosQt(const QString &lingua)
{
    if (lingua == QLatin1String("pt"))
        return {QStringLiteral("qtbase_pt_BR"), QStringLiteral("qt_pt_PT"), QStringLiteral("qtbase_pt_PT")};
    if (lingua == QLatin1String("nl"))
        return {QStringLiteral("qtbase_nl")};
    return {}; // Qt's own texts are English
}

// Loads Qt's catalogues of a language that the platform has, in installing order.
QList<QPointer<QTranslator>> carregarCatalogosQt(const QString &lingua)
{
    const QStringList pastas = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    QList<QPointer<QTranslator>> carregados;
    const QStringList catalogos = catalogosQt(lingua);
    for (const QString &catalogo : catalogos) {
        for (const QString &pasta : pastas) {
            auto *tradutor = new QTranslator(QCoreApplication::instance());
            if (tradutor->load(catalogo, pasta)) {
                carregados << tradutor;
                break;
            }
            delete tradutor;
        }
    }
    return carregados;
}

// Qt's own texts (standard buttons, the print dialog, system error texts) follow the
// program's language. Each language's catalogues are loaded once and kept; switching only
// swaps the installed ones.
void seguirLinguaNoQt(const QString &lingua)
{
    auto *app = QCoreApplication::instance();
    if (!app)
        return;
    static QPointer<QCoreApplication> appDosCatalogos;
    static QHash<QString, QList<QPointer<QTranslator>>> catalogos;
    static QString linguaInstalada;
    if (appDosCatalogos != app) {
        // A new application object: whatever was loaded went with the old one.
        appDosCatalogos = app;
        catalogos.clear();
        linguaInstalada.clear();
    }
    if (lingua == linguaInstalada)
        return;
    for (const QPointer<QTranslator> &t : catalogos.value(linguaInstalada))
        if (t)
            QCoreApplication::removeTranslator(t);
    if (!catalogos.contains(lingua))
        catalogos.insert(lingua, carregarCatalogosQt(lingua));
    for (const QPointer<QTranslator> &t : catalogos.value(lingua))
        if (t)
            QCoreApplication::installTranslator(t);
    linguaInstalada = lingua;
}

// Every change of the current language goes through here.
void definirLinguaCorrente(const QString &lingua)
{
    linguaCorrente() = lingua;
    seguirLinguaNoQt(lingua);
}

bool codigoConhecido(const QString &codigo)
{
    return I18n::idiomasDisponiveis().contains(codigo);
}

// The store's language as stored, "pt" when the key has no row.
QString idiomaDaLoja(DatabaseManager *db)
{
    return db->configStr(QStringLiteral("idioma"), QStringLiteral("pt"));
}

const QRegularExpression &padraoMarcador()
{
    static const QRegularExpression padrao(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    return padrao;
}

} // namespace

QMap<QString, QString> I18n::idiomasDisponiveis()
{
    return {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("nl"), QStringLiteral("Nederlands")},
        {QStringLiteral("pt"), QStringLiteral("Português")},
    };
}

void I18n::carregarIdiomaGlobal(DatabaseManager *db)
{
    if (!db) {
        definirLinguaCorrente(QStringLiteral("pt"));
        return;
    }
    const QString codigo = idiomaDaLoja(db);
    definirLinguaCorrente(codigoConhecido(codigo) ? codigo : QStringLiteral("pt"));
}

void I18n::aplicarIdiomaUtilizador(DatabaseManager *db, int utilizadorId)
{
    if (!db)
        return;
    QString codigo = db->idiomaDoUtilizador(utilizadorId);
    if (codigo.isEmpty())
        codigo = idiomaDaLoja(db);
    definirLinguaCorrente(codigoConhecido(codigo) ? codigo : QStringLiteral("pt"));
}

bool I18n::definirIdiomaGlobal(DatabaseManager *db, const QString &codigo)
{
    if (!db || !codigoConhecido(codigo))
        return false;
    // A failed write leaves the language as it was, so what the screens show never
    // drifts from what the next start will load.
    if (!db->configSet(QStringLiteral("idioma"), codigo))
        return false;
    definirLinguaCorrente(codigo);
    return true;
}

void I18n::usarLingua(const QString &codigo)
{
    if (codigoConhecido(codigo))
        definirLinguaCorrente(codigo);
}

QString I18n::linguaAtual()
{
    return linguaCorrente();
}

QString I18n::t(const QString &chave, const QVariantMap &vars)
{
    const QString &lingua = linguaCorrente();
    const QHash<QString, QString> &dicionario = lingua == QLatin1String("en")   ? dicionarioEn()
                                                : lingua == QLatin1String("nl") ? dicionarioNl()
                                                                                : dicionarioPt();
    const auto it = dicionario.constFind(chave);
    const QString texto = it != dicionario.constEnd() ? it.value() : chave;
    if (vars.isEmpty())
        return texto;
    return preencher(texto, vars);
}

QString I18n::preencher(const QString &texto, const QVariantMap &vars)
{
    if (vars.isEmpty())
        return texto;

    // All matches are taken before any replacement and replaced from the end backwards:
    // earlier positions stay valid and a value's own text is never scanned again.
    QList<QRegularExpressionMatch> marcadores;
    QRegularExpressionMatchIterator it = padraoMarcador().globalMatch(texto);
    while (it.hasNext())
        marcadores.append(it.next());

    QString resultado = texto;
    for (auto m = marcadores.crbegin(); m != marcadores.crend(); ++m) {
        const auto valor = vars.constFind(m->captured(1));
        if (valor == vars.constEnd())
            continue;
        resultado.replace(m->capturedStart(0), m->capturedLength(0), valor.value().toString());
    }
    return resultado;
}
