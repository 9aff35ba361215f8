/*
 * Holds one fiscal state for the whole process and answers from it. carregar fills it from the
 * configuration, and the getters then read memory only, so a setting stored later shows after the
 * next carregar. The VAT categories and cash amounts are not stored: they are chosen by module
 * code at each call. moduloGravavel is the exception that asks the database itself.
 */
#include "app/appfiscal.h"

#include "app/databasemanager.h"

#include <QMap>
#include <QStringList>

namespace {

// The defaults equal what carregar sets for "PT", so a getter called before the first load answers
// as the Portuguese module, with empty store fields.
struct EstadoFiscal {
    QString modulo = QStringLiteral("PT");
    QString moeda = QStringLiteral("€");
    QString marca = QStringLiteral("Corvalinte");
    QMap<QString, QString> loja;
};

EstadoFiscal &estado()
{
    static EstadoFiscal e;
    return e;
}

// Each name is the key in the map and, after "loja_", the configuration key. A field missing from
// this list is not loaded, and campoLoja gives an empty text for it.
const QStringList &camposLoja()
{
    static const QStringList campos{
        QStringLiteral("nome"),     QStringLiteral("nome_fiscal"), QStringLiteral("slogan"),
        QStringLiteral("nif"),      QStringLiteral("telefone"),    QStringLiteral("email"),
        QStringLiteral("site"),     QStringLiteral("morada"),      QStringLiteral("localidade"),
        QStringLiteral("cp"),       QStringLiteral("pais"),
    };
    return campos;
}

} // namespace

namespace AppFiscal {

void carregar(DatabaseManager *db)
{
    if (!db)
        return;
    EstadoFiscal &e = estado();
    e.modulo = db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")).trimmed();
    // A value of spaces only is empty once trimmed and also falls back. An unknown code is kept:
    // "XX" gets "€", the brand text ending in "XX" and the Portuguese rates.
    if (e.modulo.isEmpty())
        e.modulo = QStringLiteral("PT");
    e.moeda = e.modulo == QLatin1String("MZ") ? QStringLiteral("MT ") : QStringLiteral("€");
    e.marca = e.modulo == QLatin1String("PT") ? QStringLiteral("Corvalinte")
                                               : QStringLiteral("Corvalinte") + e.modulo;
    for (const QString &campo : camposLoja())
        e.loja.insert(campo, db->configStr(QStringLiteral("loja_") + campo));
}

QString modulo()
{
    return estado().modulo;
}

bool moduloConhecido(const QString &codigo)
{
    return codigo == QLatin1String("PT") || codigo == QLatin1String("MZ") || codigo == QLatin1String("IE")
           || codigo == QLatin1String("NL");
}

bool moduloGravavel(DatabaseManager *db, const QString &codigo)
{
    // Compares with the stored module, not the loaded one; db must not be null here. With "PT"
    // stored, "PT" passes without looking for documents, while "IE" passes only when there are
    // none.
    const QString guardado = db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT"));
    return moduloConhecido(codigo) && (codigo == guardado || !db->existemDocumentos());
}

QString moeda()
{
    return estado().moeda;
}

QString marca()
{
    return estado().marca;
}

QString moedaSuf()
{
    const QString m = estado().moeda.trimmed();
    // The length decides: a one-character symbol stays as it is, a longer one gets a space in
    // front.
    return m.size() >= 2 ? QLatin1Char(' ') + m : m;
}

QList<int> presetsNumerario()
{
    if (estado().modulo == QLatin1String("MZ"))
        return {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    return {5, 10, 20, 50};
}

QList<double> taxasIva()
{
    // The rates of the module's own categories, in their order.
    QList<double> taxas;
    for (const CategoriaIva &c : categoriasIva())
        taxas.append(c.taxa);
    return taxas;
}

// Every table must keep a "normal" entry, because taxaPorCodigo falls back to it.
QList<CategoriaIva> categoriasIva()
{
    const QString &m = estado().modulo;
    if (m == QLatin1String("MZ"))
        return {
            {QStringLiteral("normal"), QStringLiteral("Taxa normal"), 16},
            {QStringLiteral("reduzida"), QStringLiteral("Taxa reduzida"), 5},
            {QStringLiteral("isento"), QStringLiteral("Isento"), 0},
        };
    if (m == QLatin1String("IE"))
        return {
            {QStringLiteral("normal"), QStringLiteral("Standard rate"), 23},
            {QStringLiteral("reduzida"), QStringLiteral("Reduced rate"), 13.5},
            {QStringLiteral("reduzida2"), QStringLiteral("Second reduced rate"), 9},
            {QStringLiteral("isento"), QStringLiteral("Zero rate"), 0},
        };
    if (m == QLatin1String("NL"))
        return {
            {QStringLiteral("normal"), QStringLiteral("Standaardtarief"), 21},
            {QStringLiteral("reduzida"), QStringLiteral("Verlaagd tarief"), 9},
            {QStringLiteral("isento"), QStringLiteral("Nultarief / vrijgesteld"), 0},
        };
    // Reached for "PT" and for any code not matched above.
    return {
        {QStringLiteral("normal"), QStringLiteral("Taxa normal"), 23},
        {QStringLiteral("intermedia"), QStringLiteral("Taxa intermédia"), 13},
        {QStringLiteral("reduzida"), QStringLiteral("Taxa reduzida"), 6},
        {QStringLiteral("isento"), QStringLiteral("Isento"), 0},
    };
}

double taxaPorCodigo(const QString &codigo)
{
    QString procurado = codigo.trimmed();
    if (procurado.isEmpty())
        procurado = QStringLiteral("normal");
    const QList<CategoriaIva> categorias = categoriasIva();
    for (const CategoriaIva &c : categorias) {
        if (c.codigo == procurado)
            return c.taxa;
    }
    // The code may belong to another module's table: "intermedia" gives 13 under "PT", but under
    // "MZ" it is not found and this pass gives 16.
    for (const CategoriaIva &c : categorias) {
        if (c.codigo == QLatin1String("normal"))
            return c.taxa;
    }
    return 0.0;
}

QString campoLoja(const QString &chave)
{
    // value() gives an empty text for an unknown name without adding it to the map.
    return estado().loja.value(chave);
}

} // namespace AppFiscal
