// Timings of the order page: opening a table (bill read, catalogue and routes read, the
// families grid rebuilt, the bill list drawn and saved, then laid out and painted), a
// family's articles grid, and one added article on the open bill. Each at the reference
// store size and at half and twice that size. Prints medians in milliseconds.
//
// Reference store: 5,000 articles in 200 families, every article routed to a section;
// the table's bill holds 40 lines (a few with comments).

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
// the three seeded sections, an open till and a bill of `linhas` lines on table 1.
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

    QJsonArray itens;
    for (int i = 0; i < linhas; ++i) {
        const int artigo = 1 + (i * 97) % artigos;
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
                             "VALUES (1, 1, ?, 0, datetime('now','localtime'))"));
    q.addBindValue(QString::fromUtf8(QJsonDocument(itens).toJson(QJsonDocument::Compact)));
    if (!correr(q))
        return false;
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
    out << "escala  familias  artigos  linhas  abrir mesa ms       grelha artigos ms   adicionar artigo ms\n";
    for (const double escala : {0.5, 1.0, 2.0}) {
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

        const Tempos tAbrir = medianasDoEcra(
            [&] {
                pagina.carregarMesa(1, QStringLiteral("Mesa 1"), 1, QStringLiteral("Gerente"));
                if (pagina.linhasComanda().size() != nLinhas)
                    qFatal("a conta da mesa não foi lida");
            },
            assentar, REPETICOES);
        const Tempos tGrelha =
            medianasDoEcra([&] { pagina.mostrarArtigos(1, QStringLiteral("Família 1")); }, assentar, REPETICOES);

        Artigo artigo;
        artigo.id = 1;
        artigo.designacao = QStringLiteral("Artigo 1");
        artigo.preco = 2;
        const Tempos tAdicionar = medianasDoEcra([&] { pagina.adicionarArtigo(artigo); }, assentar, REPETICOES);

        out << QString::asprintf("%6.1f  %8d  %7d  %6d  %8.2f (%6.2f)  %10.2f (%6.2f)  %10.2f (%6.2f)\n", escala,
                                 nFamilias, nArtigos, nLinhas, tAbrir.total, tAbrir.chamada, tGrelha.total,
                                 tGrelha.chamada, tAdicionar.total, tAdicionar.chamada);
        out.flush();
        db.fechar();
    }
    return 0;
}
