// Timings of the order page: opening a table after another one, with the catalogue already
// read (the bill read, drawn and saved, then laid out and painted); opening one after the
// catalogue was announced changed (catalogue and routes read again, the families grid
// rebuilt); a family's articles grid; one added article on the open bill, merged into a
// line or as a new line. Each at 5,000, 10,000 and 20,000 articles; then a new line added
// to bills of 10 to 160 lines, which should cost the same. Prints medians in milliseconds.
//
// Store: articles in families of 25, every article routed to a section; tables 1 and 2
// each hold a bill of 40 lines (a few with comments).

#include "app/databasemanager.h"
#include "app/registos.h"
#include "bench/medicao.h"
#include "ui/front/comandawidget.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <vector>

using namespace medicao;

namespace {

constexpr int REPETICOES = 21;

// Families (every other one without a colour of its own), articles spread over them and
// the three seeded sections, an open till and bills of `linhas` lines on tables 1 and 2.
bool povoar(DatabaseManager &db, int familias, int artigos, int linhas)
{
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery q(bd);
    bd.transaction();
    q.exec(QStringLiteral("DELETE FROM artigos"));
    q.exec(QStringLiteral("DELETE FROM familias"));
    q.exec(QStringLiteral("DELETE FROM contas_abertas"));
    for (int f = 1; f <= familias; ++f) {
        q.prepare(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES (?, ?, ?)"));
        q.addBindValue(f);
        q.addBindValue(QStringLiteral("Família %1").arg(f));
        q.addBindValue(f % 2 ? QVariant(QStringLiteral("#e07b00")) : QVariant(QMetaType::fromType<QString>()));
        if (!correr(q))
            return false;
    }
    for (int a = 1; a <= artigos; ++a) {
        q.prepare(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, familia, seccao_id, unidades, iva_codigo) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, 'normal')"));
        q.addBindValue(a);
        q.addBindValue(QString::number(a));
        q.addBindValue(QStringLiteral("Artigo %1").arg(a));
        q.addBindValue(1.0 + a % 50);
        q.addBindValue(1 + (a - 1) % familias);
        q.addBindValue(1 + a % 3);
        q.addBindValue(a % 10 == 0 ? QStringLiteral("kg") : QStringLiteral("un"));
        if (!correr(q))
            return false;
    }

    // Table 2's bill holds other articles than table 1's.
    for (int mesa = 1; mesa <= 2; ++mesa) {
        QJsonArray itens;
        for (int i = 0; i < linhas; ++i) {
            const int artigo = 1 + (i * 97 + (mesa - 1) * 31) % artigos;
            QJsonObject o;
            o.insert(QStringLiteral("artigo_id"), artigo);
            o.insert(QStringLiteral("codigo"), QString::number(artigo));
            o.insert(QStringLiteral("designacao"), QStringLiteral("Artigo %1").arg(artigo));
            o.insert(QStringLiteral("preco_unit"), 1.0 + artigo % 50);
            o.insert(QStringLiteral("iva"), 23);
            o.insert(QStringLiteral("quantidade"), 1 + i % 3);
            if (i % 5 == 0)
                o.insert(QStringLiteral("comentarios"), QJsonArray{QStringLiteral("Sem sal"), QStringLiteral("Bem passado")});
            itens.append(o);
        }
        q.prepare(QStringLiteral("INSERT INTO contas_abertas (mesa_id, operador_id, itens, total, atualizado_em) "
                                 "VALUES (?, 1, ?, 0, datetime('now','localtime'))"));
        q.addBindValue(mesa);
        q.addBindValue(QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)));
        if (!correr(q))
            return false;
    }
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM caixa_sessao WHERE estado = 'aberta'")) || !q.next())
        return false;
    if (q.value(0).toInt() == 0) {
        q.prepare(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial) "
                                 "VALUES (1, 'aberta', datetime('now','localtime'), 1, 50)"));
        if (!correr(q))
            return false;
    }
    return bd.commit();
}

// An article as the tiles hand it over.
Artigo artigoDe(int id)
{
    Artigo a;
    a.id = id;
    a.codigo = QString::number(id);
    a.designacao = QStringLiteral("Artigo %1").arg(id);
    a.preco = 1.0 + id % 50;
    return a;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registarTiposMeta();
    QTextStream out(stdout);

    // Each column: the median of the whole step and, in brackets, of the page's call alone
    // (the rest is layout, painting and deleting the rows and tiles that were replaced).
    out << "artigos  familias  linhas  abrir mesa ms      abrir, catálogo mudado  grelha artigos ms  "
           "somar à linha ms   linha nova ms\n";
    for (const double escala : {1.0, 2.0, 4.0}) {
        QTemporaryDir pasta;
        DatabaseManager db;
        if (!ligarLojaComContexto(db, pasta))
            return 1;
        const int nFamilias = int(200 * escala);
        const int nArtigos = int(5000 * escala);
        const int nLinhas = 40;
        if (!povoar(db, nFamilias, nArtigos, nLinhas))
            return 1;

        ComandaWidget pagina(&db);
        pagina.resize(1280, 800);
        pagina.show();
        assentar();

        // Tables 1 and 2 in turn, as a waiter goes from one table to another.
        int mesa = 1;
        auto abrir = [&] {
            mesa = 3 - mesa;
            pagina.carregarMesa(mesa, QStringLiteral("Mesa %1").arg(mesa), 1, QStringLiteral("Gerente"));
            if (pagina.linhasComanda().size() != nLinhas)
                qFatal("a conta da mesa não foi lida");
        };
        const Tempos tAbrir = medianasDoEcra(abrir, assentar, REPETICOES);
        const Tempos tAbrirMudado = medianasDoEcra(
            [&] {
                emit db.catalogoAlterado();
                abrir();
            },
            assentar, REPETICOES);
        const Tempos tGrelha =
            medianasDoEcra([&] { pagina.mostrarArtigos(1, QStringLiteral("Família 1")); }, assentar, REPETICOES);

        abrir();
        assentar();
        const Tempos tSomar = medianasDoEcra([&] { pagina.adicionarArtigo(artigoDe(1)); }, assentar, REPETICOES);
        int proximo = nArtigos;
        const Tempos tNova =
            medianasDoEcra([&] { pagina.adicionarArtigo(artigoDe(proximo--)); }, assentar, REPETICOES);

        out << QString::asprintf("%7d  %8d  %6d  %7.2f (%6.2f)  %9.2f (%6.2f)    %7.2f (%5.2f)  %7.2f (%5.2f)  "
                                 "%6.2f (%5.2f)\n",
                                 nArtigos, nFamilias, nLinhas, tAbrir.total, tAbrir.chamada, tAbrirMudado.total,
                                 tAbrirMudado.chamada, tGrelha.total, tGrelha.chamada, tSomar.total, tSomar.chamada,
                                 tNova.total, tNova.chamada);
        out.flush();
        db.fechar();
    }

    // A new line on bills of different lengths, 5,000 articles.
    out << "\nlinhas na conta  linha nova ms\n";
    for (const int nLinhas : {10, 40, 160}) {
        QTemporaryDir pasta;
        DatabaseManager db;
        if (!ligarLojaComContexto(db, pasta))
            return 1;
        const int nArtigos = 5000;
        if (!povoar(db, 200, nArtigos, nLinhas))
            return 1;
        ComandaWidget pagina(&db);
        pagina.resize(1280, 800);
        pagina.show();
        pagina.carregarMesa(1, QStringLiteral("Mesa 1"), 1, QStringLiteral("Gerente"));
        assentar();
        int proximo = nArtigos;
        const Tempos tNova =
            medianasDoEcra([&] { pagina.adicionarArtigo(artigoDe(proximo--)); }, assentar, REPETICOES);
        out << QString::asprintf("%15d  %6.2f (%5.2f)\n", nLinhas, tNova.total, tNova.chamada);
        out.flush();
        db.fechar();
    }
    return 0;
}
