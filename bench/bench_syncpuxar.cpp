// Timing of the pull's apply: one reply of the central server with 5,000 articles, 200
// families, 10 zones, 300 tables, 50 users, 500 recipe versions with 2,000 components, 40
// role permissions and the store's settings, applied onto a database that already holds
// them (the everyday case: every row matched and rewritten). Prints medians in
// milliseconds, of the apply alone and of the reply's parsing plus the apply.

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

using namespace medicao;

namespace {

// The sizes also bound the references between the arrays, so changing one can leave ids that point
// at no row: the ingredients, for example, assume at least 4,999 articles.
constexpr int ARTIGOS = 5000;
constexpr int FAMILIAS = 200;
constexpr int ZONAS = 10;
constexpr int MESAS = 300;
constexpr int UTILIZADORES = 50;
constexpr int VERSOES = 500;
constexpr int COMPONENTES = 2000;
constexpr int REPETICOES = 11;

// Builds a repeatable uid from the prefix and the number padded to 12 digits: ("fam00000", 7)
// gives fam00000-0000-4000-8000-000000000007. Distinct prefixes keep the tables' uids apart.
QString uid(const char *prefixo, int i)
{
    return QStringLiteral("%1-0000-4000-8000-%2").arg(QLatin1String(prefixo)).arg(i, 12, 10, QLatin1Char('0'));
}

// Builds the reply as one object with an array per table. Ids run from 1 without gaps, so a row
// can refer to another table by arithmetic alone, and the content is the same on every call.
QJsonObject resposta()
{
    QJsonArray familias;
    for (int i = 1; i <= FAMILIAS; ++i)
        familias.append(QJsonObject{{"id", i}, {"uid", uid("fam00000", i)}, {"nome", QStringLiteral("Família %1").arg(i)},
                                    {"cor_hex", "#f59e0b"}, {"img", QStringLiteral("familias/%1.png").arg(i)},
                                    {"ativo", 1}});
    // Families are assigned in rotation, 1 + i % 200, so article 200 falls in family 1 and each
    // family gets 25 articles. Every third article has baixa_stock set.
    QJsonArray artigos;
    for (int i = 1; i <= ARTIGOS; ++i)
        artigos.append(QJsonObject{{"id", i},
                                   {"uid", uid("art00000", i)},
                                   {"codigo", QStringLiteral("A%1").arg(i)},
                                   {"designacao", QStringLiteral("Artigo número %1").arg(i)},
                                   {"preco1", 1.5 + (i % 40) * 0.25},
                                   {"iva", 23},
                                   {"familia", 1 + i % FAMILIAS},
                                   {"img", QStringLiteral("artigos/%1.jpg").arg(i)},
                                   {"desactivo", 0},
                                   {"baixa_stock", i % 3 == 0 ? 1 : 0},
                                   {"ficha_rendimento", 1},
                                   {"unidades", "un"},
                                   {"flg_venda", 1},
                                   {"seccao_id", 1 + i % 3},
                                   {"flg_compra", 0},
                                   {"iva_compra", 23},
                                   {"stock_minimo", 0},
                                   {"iva_codigo", "normal"},
                                   {"iva_compra_codigo", "normal"}});
    QJsonArray zonas;
    for (int i = 1; i <= ZONAS; ++i)
        zonas.append(QJsonObject{{"id", i}, {"nome", QStringLiteral("Zona %1").arg(i)}, {"ordem", i}, {"ativo", 1},
                                 {"armazem_id", 1}});
    // Tables rotate over the zones in the same way, 30 to each: table 9 is in zone 10 and table 10
    // in zone 1.
    QJsonArray mesas;
    for (int i = 1; i <= MESAS; ++i)
        mesas.append(QJsonObject{{"id", i}, {"nome", QStringLiteral("Mesa %1").arg(i)}, {"lugares", 4},
                                 {"zona_id", 1 + i % ZONAS}, {"ordem", i}, {"ativo", 1}, {"multi_conta", 0}});
    // Codes run from 1001 to 1050, so no two users share one. The first three users are managers,
    // and the first is also the super user.
    QJsonArray utilizadores;
    for (int i = 1; i <= UTILIZADORES; ++i)
        utilizadores.append(QJsonObject{{"id", i}, {"uid", uid("uti00000", i)}, {"nome", QStringLiteral("Operador %1").arg(i)},
                                        {"email", QStringLiteral("op%1@loja.pt").arg(i)},
                                        {"pin_code", QStringLiteral("%1").arg(1000 + i)}, {"usa_pos", 1}, {"ativo", 1},
                                        {"gestor_pos", i <= 3 ? 1 : 0}, {"super_user", i == 1 ? 1 : 0},
                                        {"idioma", "pt"}, {"papel", i <= 3 ? "gerente" : "empregado"}});
    // Version i belongs to article i, so articles 1 to 500 have one recipe version each. The
    // components below depend on the two ids being equal.
    QJsonArray versoes;
    for (int i = 1; i <= VERSOES; ++i)
        versoes.append(QJsonObject{{"id", i}, {"artigo_id", i}, {"data_inicio", "2024-01-01"}, {"rendimento", 1},
                                   {"criado_em", "2024-01-01 10:00:00"}, {"criado_por", "gerente"}, {"nota", ""}});
    // Four components per version: i = 1 to 4 go to version 1 and i = 2,000 to version 500.
    // Ingredients lie between 4,000 and 4,999, above the 500 articles with recipes, so no recipe
    // has another recipe's article as an ingredient.
    QJsonArray componentes;
    for (int i = 1; i <= COMPONENTES; ++i)
        componentes.append(QJsonObject{{"id", i}, {"artigo_id", 1 + (i - 1) / 4}, {"versao_id", 1 + (i - 1) / 4},
                                       {"ingrediente_id", 4000 + i % 1000}, {"quantidade", 0.125}});
    // Four roles by ten groups make the 40 rows. The parity of p + g alternates the value, so half
    // are allowed and half denied.
    QJsonArray permissoes;
    for (int p = 0; p < 4; ++p) {
        for (int g = 0; g < 10; ++g)
            permissoes.append(QJsonObject{{"papel", QStringLiteral("papel%1").arg(p)},
                                          {"grupo", QStringLiteral("grupo%1").arg(g)}, {"permitido", (p + g) % 2}});
    }
    QJsonArray config;
    for (const char *chave : {"loja_nome", "loja_nome_fiscal", "loja_nif", "loja_morada", "loja_localidade",
                              "loja_cp", "loja_pais", "sync_intervalo_min", "at_utilizador"})
        config.append(QJsonObject{{"chave", QLatin1String(chave)}, {"valor", QStringLiteral("valor de %1").arg(chave)}});

    // Tables with nothing to apply are sent as empty arrays, not left out of the reply.
    return QJsonObject{{"ok", true},          {"familias", familias},     {"comentarios", QJsonArray()},
                       {"artigos", artigos},  {"zonas", zonas},           {"mesas", mesas},
                       {"seccoes", QJsonArray()}, {"impressoras", QJsonArray()}, {"ficha_versoes", versoes},
                       {"artigo_componentes", componentes}, {"utilizadores", utilizadores},
                       {"papel_permissoes", permissoes}, {"config", config}};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // Must outlive the manager declared next, because its destructor deletes the folder.
    QTemporaryDir pasta;
    DatabaseManager db;
    if (!ligarLoja(db, pasta))
        return 1;

    // The reply is written to bytes and parsed back, so the apply works on data that has been
    // through JSON. The same bytes serve the second timing and the printed size.
    const QByteArray corpo = QJsonDocument(resposta()).toJson(QJsonDocument::Compact);
    const QJsonObject dados = QJsonDocument::fromJson(corpo).object();
    QString erro;
    // The first apply fills the empty store; every timed one finds every row in place.
    if (!db.syncAplicarCatalogo(dados, &erro)) {
        QTextStream(stderr) << "pull falhou: " << erro << '\n';
        return 1;
    }

    // In both timings the apply stands to the left of &&, so it runs even after an earlier failure
    // and every run does its work, while one failure is enough to leave ok false.
    bool ok = true;
    const double aplicar = mediana([&] { ok = db.syncAplicarCatalogo(dados, &erro) && ok; }, REPETICOES);
    // Parsing happens inside the timed call here, so the difference from the previous median is
    // roughly the cost of reading the JSON.
    const double tudo = mediana(
        [&] { ok = db.syncAplicarCatalogo(QJsonDocument::fromJson(corpo).object(), &erro) && ok; }, REPETICOES);
    // Checked before any figure is printed, since medians that include a failed apply would mean
    // nothing.
    if (!ok) {
        QTextStream(stderr) << "pull falhou: " << erro << '\n';
        return 1;
    }
    out << "pull de " << ARTIGOS << " artigos, " << FAMILIAS << " famílias, " << MESAS << " mesas, " << UTILIZADORES
        << " utilizadores, " << COMPONENTES << " componentes (" << corpo.size() / 1024 << " KiB)\n";
    out << "  aplicar: " << aplicar << " ms (objetivo < 1000 ms)\n";
    out << "  ler a resposta e aplicar: " << tudo << " ms (objetivo < 1000 ms)\n";
    return 0;
}
