// The production calculation and its records, without a screen: the routes of the
// articles, the sent state of a table, the cancellation records, the comparison of a bill
// with what was sent, and the ticket's text. Sends through a printer and the production
// dialog: tst_producao_envio.

#include "printing/comandaproducao.h"
#include "printing/producao.h"
#include "producaoteste.h"
#include "support/bdteste.h"

#include <QDateTime>
#include <QSet>
#include <QTest>

using EstadoEnviado = QMap<int, double>;

namespace {

// Builds a physical route whose printer and code come from the arguments: section id 1 gives
// printer "P1", and the name "Bitoque (rota)" gives code "CBIT". calculoMesa checks that the
// cancellation records carry this same code.
RotaProducao rota(const QString &seccao, int seccaoId, const QString &destino, const QString &nome)
{
    RotaProducao r;
    r.seccao = seccao;
    r.seccao_id = seccaoId;
    r.impressora = QStringLiteral("P") + QString::number(seccaoId);
    r.tipo = QStringLiteral("fisica");
    r.destino = destino;
    r.codigo = QStringLiteral("C") + nome.left(3).toUpper();
    r.designacao = nome;
    return r;
}

// "Cozinha@d1: 2x Bitoque (mal passado), 1x Prego | Bar@d2: ..."
QString descrever(const QList<ComandaProducao> &comandas)
{
    QStringList partes;
    for (const ComandaProducao &c : comandas) {
        QStringList linhas;
        for (const LinhaProducao &l : c.linhas) {
            QString s = textoQuantidadeProducao(l.qtd) + QStringLiteral("x ") + l.designacao;
            if (!l.comentarios.isEmpty())
                s += QStringLiteral(" (") + l.comentarios + QLatin1Char(')');
            linhas << s;
        }
        // The destination is written beside the section name because two sections can share a
        // name, as in "Cozinha@d1" and "Cozinha@d9".
        partes << c.chave + QLatin1Char('@') + c.rota.destino + QStringLiteral(": ") + linhas.join(QStringLiteral(", "));
    }
    return partes.join(QStringLiteral(" | "));
}

} // namespace

// Qt Test runs the private slots and pairs each _data slot with the slot of the same name, so the
// two must be renamed together. The database tests each open their own BdTeste, so no rows carry
// over from one to another; the calculation and ticket tests use only values built in memory.
class TstProducao : public QObject
{
    Q_OBJECT

private slots:
    void rotas();
    void estadoEnviadoSubstituiPorMesa();
    void estadoEnviadoFalhaNaoDeixaMetade();
    void registarAnulacoes();
    void registarAnulacoesFalhaNaoGravaNada();

    void calculoMesa_data();
    void calculoMesa();
    void calculoBalcao();

    void quantidade_data();
    void quantidade();
    void talaoAnulacao();
    void talaoCentraSeccao_data();
    void talaoCentraSeccao();
    void talaoComentarios();
};

// ---- Routes, sent state, cancellation records ---------------------------------------

void TstProducao::rotas()
{
    BdTeste t;
    QVERIFY(t.ok());
    // Old sections and printers go first, so the fixed ids below can't clash with existing rows or
    // give routes the test doesn't expect.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ativo) VALUES "
                                 "(10, 'Cozinha IP', 'fisica', '192.168.1.50:9100', 1), "
                                 "(11, 'Velha', 'fisica', NULL, 0)")));
    // Section 2 has no printer, 3 is inactive, 4 points to the inactive printer 11, and 5 names
    // printer 99, which has no row.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES "
                                 "(1, 'Cozinha', 10, 1), (2, 'Bar', NULL, 1), (3, 'Fechada', 10, 0), "
                                 "(4, 'Esplanada', 11, 1), (5, 'Perdida', 99, 1)")));
    // Articles 3 to 8 each fail one condition and meet the others: deactivated, deleted, not for
    // sale, no section, closed section, unknown section. A wrong key in the result therefore
    // points to a single filter.
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, seccao_id, desactivo, apagado, flg_venda) VALUES "
        "(1, 'BIT', 'Bitoque', 1, 0, 0, 1), (2, 'CRV', 'Cerveja', 2, 0, 0, 1), "
        "(3, 'X3', 'Desactivado', 1, 1, 0, 1), (4, 'X4', 'Apagado', 1, 0, 1, 1), "
        "(5, 'X5', 'Nao vende', 1, 0, 0, 0), (6, 'X6', 'Sem seccao', NULL, 0, 0, 1), "
        "(7, 'X7', 'Seccao fechada', 3, 0, 0, 1), (8, 'X8', 'Seccao inexistente', 77, 0, 0, 1), "
        "(9, 'GEL', 'Gelado', 4, 0, 0, 1), (10, 'X10', 'Impressora inexistente', 5, 0, 0, 1)")));

    const QMap<int, RotaProducao> r = t.db()->rotasArtigosSeccao();
    // Comparing whole sets catches an extra route as well as a missing one. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(QSet<int>(r.keyBegin(), r.keyEnd()), (QSet<int>{1, 2, 9, 10}));

    const RotaProducao &bit = r.value(1);
    QCOMPARE(bit.seccao, QStringLiteral("Cozinha"));
    QCOMPARE(bit.seccao_id, 1);
    QCOMPARE(bit.impressora, QStringLiteral("Cozinha IP"));
    QCOMPARE(bit.tipo, QStringLiteral("fisica"));
    QCOMPARE(bit.destino, QStringLiteral("192.168.1.50:9100"));
    QCOMPARE(bit.codigo, QStringLiteral("BIT"));
    QCOMPARE(bit.designacao, QStringLiteral("Bitoque"));

    // A section without a printer is a screen section.
    for (int id : {2, 10}) {
        // Article 2 gets here through a NULL printer and article 10 through a printer id with no
        // row; both must give the same screen route.
        QCOMPARE(r.value(id).tipo, QStringLiteral("ecra"));
        QCOMPARE(r.value(id).impressora, QStringLiteral("Ecrã"));
        QCOMPARE(r.value(id).destino, QString());
    }
    // An inactive printer still receives its section's orders.
    QCOMPARE(r.value(9).impressora, QStringLiteral("Velha"));
    // The type stays physical although the destination is empty, so an empty destination alone
    // does not mean a screen section.
    QCOMPARE(r.value(9).tipo, QStringLiteral("fisica"));
    QCOMPARE(r.value(9).destino, QString());

    // With the table gone the query fails. The map is then empty as it would be with no routes,
    // and only the error text tells the two cases apart.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE seccoes")));
    QVERIFY(t.db()->rotasArtigosSeccao().isEmpty());
    QVERIFY(!t.db()->ultimoErro().isEmpty());
}

void TstProducao::estadoEnviadoSubstituiPorMesa()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();

    bool ok = false;
    // A table that was never sent reads as an empty state and still counts as a success. Since ok
    // starts as false, the read has to set it.
    QVERIFY(db->comandaEnviadaLer(1, &ok).isEmpty());
    QVERIFY(ok);

    // In doubles 0.1 + 0.2 is slightly more than 0.3, yet the state must come back as 0.3.
    // Articles 7 and 8, with zero and a negative quantity, must leave no row.
    QVERIFY(db->comandaEnviadaGravar(1, {{5, 2.0}, {3, 0.1 + 0.2}, {7, 0.0}, {8, -1.0}}));
    QVERIFY(db->comandaEnviadaGravar(2, {{5, 4.0}}));
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("3=0.3 5=2"));

    // Replacing table 1 leaves table 2 alone; zeros and less write nothing.
    QVERIFY(db->comandaEnviadaGravar(1, {{5, 0.0}, {3, -2.0}}));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());
    QCOMPARE(descrever(db->comandaEnviadaLer(2)), QStringLiteral("5=4"));

    QVERIFY(db->comandaEnviadaGravar(1, {{9, 1.0}}));
    db->comandaEnviadaLimpar(2);
    QVERIFY(db->comandaEnviadaLer(2).isEmpty());
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("9=1"));

    // A failed read is told apart from an empty state.
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE mesa_comandas_enviadas RENAME TO guardada")));
    // Set to true beforehand, so the check passes only if the failed read writes false.
    ok = true;
    QVERIFY(db->comandaEnviadaLer(1, &ok).isEmpty());
    QVERIFY(!ok);
}

void TstProducao::estadoEnviadoFalhaNaoDeixaMetade()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(db->comandaEnviadaGravar(1, {{1, 2.0}, {2, 1.0}}));
    // The trigger refuses only article 99. In SQLite, RAISE(ABORT) undoes the failing statement
    // but not earlier ones in the same transaction, so getting the old state back needs a rollback
    // of the whole replace.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON mesa_comandas_enviadas "
                                 "WHEN NEW.artigo_id = 99 BEGIN SELECT RAISE(ABORT, 'artigo recusado'); END")));

    // The new state's first row goes in before the refused one; the whole replace is
    // undone, so the table keeps what it had.
    QVERIFY(!db->comandaEnviadaGravar(1, {{3, 1.0}, {99, 1.0}}));
    QVERIFY(db->ultimoErro().contains(QStringLiteral("artigo recusado")));
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("1=2 2=1"));
}

void TstProducao::registarAnulacoes()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    // A marker text: the successful calls below must leave it as it is, which is checked after the
    // last of them.
    QString erro = QStringLiteral("intacto");

    // An empty list and a list holding only a zero quantity are both successes that write nothing.
    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), {}, 7, &erro));
    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), {AnulacaoPedido{1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 0}}, 7, &erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);

    // The entry with -1 is skipped without failing the call, so this list gives two rows, for
    // articles 1 and 3. The counter call below adds the third.
    const QList<AnulacaoPedido> lista{
        {1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2},
        {2, QStringLiteral("PRG"), QStringLiteral("Prego"), QStringLiteral("Cozinha"), -1},
        {3, QStringLiteral("CRV"), QStringLiteral("Cerveja"), QStringLiteral("Bar"), 0.5},
    };
    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), lista, 7, &erro));
    // Table id 0 stands for no table and must be stored as NULL, not as 0.
    QVERIFY(db->registarAnulacaoPedido(0, QStringLiteral("Balcao"), {lista.first()}, 8, &erro));
    QCOMPARE(erro, QStringLiteral("intacto"));

    const auto linhas = t.linhas(QStringLiteral(
        "SELECT mesa_id, mesa_nome, artigo_id, codigo, designacao, seccao, qtd, num_operador, criado_em, uid "
        "FROM pedido_anulacoes ORDER BY id"));
    QCOMPARE(linhas.size(), 3);
    // The first eight columns are compared together; the time and the uid change on each run and
    // are checked on their own below. QVariant compares numbers by value, so the integer 2 also
    // matches a stored 2.0.
    QCOMPARE(linhas[0].mid(0, 8), (QVariantList{3, QStringLiteral("Mesa 3"), 1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2, 7}));
    QCOMPARE(linhas[1].at(2).toInt(), 3);
    QCOMPARE(linhas[1].at(6).toDouble(), 0.5);
    QVERIFY(linhas[2].at(0).isNull());
    QCOMPARE(linhas[2].at(7).toInt(), 8);

    const QDateTime criado = QDateTime::fromString(linhas[0].at(8).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(criado.isValid());
    // The parsed text is taken as local time, so a record stamped in UTC would fail wherever the
    // local zone has an offset. The minute of tolerance covers a slow run.
    QVERIFY(qAbs(criado.secsTo(QDateTime::currentDateTime())) < 60);
    QSet<QString> uids;
    for (const QVariantList &l : linhas) {
        // 36 characters is the length of a UUID written with hyphens and without braces. The set
        // then shows that records from the same call also get different ones.
        QCOMPARE(l.at(9).toString().size(), 36);
        uids.insert(l.at(9).toString());
    }
    QCOMPARE(uids.size(), 3);
}

void TstProducao::registarAnulacoesFalhaNaoGravaNada()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON pedido_anulacoes "
                                 "WHEN NEW.artigo_id = 99 BEGIN SELECT RAISE(ABORT, 'anulacao recusada'); END")));
    // This call reports its failure through the erro argument, and the manager's own last error
    // must stay what it was before.
    const QString erroAntes = db->ultimoErro();
    QString erro;
    // The valid entry comes before the refused one, so a count of zero proves that a row already
    // inserted was undone.
    const QList<AnulacaoPedido> lista{{1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2},
                                      {99, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("Cozinha"), 1}};
    QVERIFY(!db->registarAnulacaoPedido(1, QStringLiteral("Mesa 1"), lista, 7, &erro));
    QVERIFY(erro.contains(QStringLiteral("anulacao recusada")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);
    QCOMPARE(db->ultimoErro(), erroAntes);
}

// ---- The comparison of a bill with what was sent --------------------------------------

void TstProducao::calculoMesa_data()
{
    // itens is the bill as it stands and enviado the quantity already sent for each article. The
    // last three columns are the expected tickets, cancellations and state to store, as text from
    // descrever.
    QTest::addColumn<QList<ItemComanda>>("itens");
    QTest::addColumn<EstadoEnviado>("enviado");
    QTest::addColumn<bool>("nomesDoItem");
    QTest::addColumn<QString>("novas");
    QTest::addColumn<QString>("anuladas");
    QTest::addColumn<QString>("estado");

    const QString bit = QStringLiteral("Bitoque");
    const QStringList mal{QStringLiteral("mal passado")};
    using Itens = QList<ItemComanda>;
    using Estado = EstadoEnviado;

    QTest::newRow("primeiro envio") << Itens{item(1, 2, bit, mal)} << Estado{} << false
                                    << "Cozinha@d1: 2x Bitoque (mal passado)" << "" << "1=2";
    // The comparison is by quantity per article: 2 on the bill against 2 sent leaves nothing to
    // do.
    QTest::newRow("sem alteracoes") << Itens{item(1, 2, bit)} << Estado{{1, 2}} << false << "" << "" << "1=2";
    // The bill totals 3 and 2 were sent, so 1 is new. It carries the comment of the second line,
    // as the first line's 2 are already covered by what was sent.
    QTest::newRow("mais uma linha com outro comentario")
        << Itens{item(1, 2, bit, mal), item(1, 1, bit, {QStringLiteral("sem sal"), QStringLiteral("bem")})}
        << Estado{{1, 2}} << false << "Cozinha@d1: 1x Bitoque (sem sal, bem)" << "" << "1=3";
    // Comments aren't part of the sent state, so changing one sends nothing again.
    QTest::newRow("comentario mudado") << Itens{item(1, 2, bit, {QStringLiteral("novo")})} << Estado{{1, 2}}
                                       << false << "" << "" << "1=2";
    QTest::newRow("linha trocada por outra igual") << Itens{item(1, 1, bit, mal)} << Estado{{1, 1}} << false
                                                   << "" << "" << "1=1";
    // One unit moved to a second line keeps the article's total at 2, so there is neither an order
    // nor a cancellation.
    QTest::newRow("menos numa linha, mais noutra") << Itens{item(1, 1, bit), item(1, 1, bit, mal)}
                                                   << Estado{{1, 2}} << false << "" << "" << "1=2";
    // Only part of a line may be new: 3 less the 2 sent gives 1, still with the line's comment.
    QTest::newRow("linha de 3 com 2 enviados") << Itens{item(1, 3, bit, mal)} << Estado{{1, 2}} << false
                                               << "Cozinha@d1: 1x Bitoque (mal passado)" << "" << "1=3";
    // No line is left to give a name, so the cancellation takes the route's.
    QTest::newRow("linha apagada") << Itens{} << Estado{{1, 2}} << false << "" << "Cozinha@d1: 2x Bitoque (rota)"
                                   << "";
    QTest::newRow("de 3 para 1") << Itens{item(1, 1, bit)} << Estado{{1, 3}} << false << ""
                                 << "Cozinha@d1: 2x Bitoque (rota)" << "1=1";
    // An article without a route is neither sent nor cancelled, and it also leaves the new state,
    // even though 2 were recorded as sent.
    QTest::newRow("sem rota") << Itens{item(4, 5, QStringLiteral("Pao"))} << Estado{{4, 2}} << false << "" << ""
                              << "";
    // The two lines add up to slightly more than 0.3 in doubles. Without rounding to the stored
    // precision, a tiny remainder would look like something new to send.
    QTest::newRow("mesma precisao que a guardada")
        << Itens{item(1, 0.1, bit), item(1, 0.2, bit)} << Estado{{1, 0.3}} << false << "" << "" << "1=0.3";
    QTest::newRow("novas e anulacoes na mesma seccao") << Itens{item(2, 1, QStringLiteral("Prego"))}
                                                       << Estado{{1, 2}} << false << "Cozinha@d1: 1x Prego"
                                                       << "Cozinha@d1: 2x Bitoque (rota)" << "2=1";
    // The state is a QMap, ordered by article id, so Bitoque (1) comes before Prego (2) although
    // it is written second here.
    QTest::newRow("anulacoes por artigo") << Itens{} << Estado{{2, 1}, {1, 1}} << false << ""
                                          << "Cozinha@d1: 1x Bitoque (rota), 1x Prego (rota)" << "";
    // The order is case-sensitive: capitals sort before small letters, so "bar" comes after
    // "Cozinha" and is a different section from "Bar".
    QTest::newRow("ordem pelo nome da seccao")
        << Itens{item(6, 1, QStringLiteral("Agua")), item(1, 1, bit), item(3, 1, QStringLiteral("Cerveja"))}
        << Estado{} << false << "Bar@d2: 1x Cerveja | Cozinha@d1: 1x Bitoque | bar@d6: 1x Agua" << ""
        << "1=1 3=1 6=1";
    // Sections are told apart by more than their name: ids 1 and 9 give two tickets, and id 1
    // comes first although Sopa is first on the bill.
    QTest::newRow("seccoes com o mesmo nome")
        << Itens{item(5, 1, QStringLiteral("Sopa")), item(1, 1, bit)} << Estado{} << false
        << "Cozinha@d1: 1x Bitoque | Cozinha@d9: 1x Sopa" << "" << "1=1 5=1";
    // With names from the item, an empty one falls back to the route, as for article 3. For
    // article 1, 5 sent less 2 on the bill cancels 3, named after the second line because the
    // first has no name.
    QTest::newRow("nomes do item ou da rota")
        << Itens{item(3, 1, QString()), item(1, 1, QString()), item(1, 1, QStringLiteral("Bitoque grande"))}
        << Estado{{1, 5}} << true << "Bar@d2: 1x Cerveja (rota)" << "Cozinha@d1: 3x Bitoque grande" << "1=2 3=1";
}

void TstProducao::calculoMesa()
{
    QFETCH(QList<ItemComanda>, itens);
    // The alias is needed here: the comma in QMap<int, double> would split the macro's arguments.
    QFETCH(EstadoEnviado, enviado);
    QFETCH(bool, nomesDoItem);

    // The routes' catalogue names end in "(rota)" so the tests see where a name came from.
    QMap<int, RotaProducao> rotas;
    // Article 4 is left out on purpose, for the "sem rota" row. Articles 1 and 2 share a section,
    // 5 has the same section name under another id, and 6 differs from "Bar" only in case.
    rotas.insert(1, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Bitoque (rota)")));
    rotas.insert(2, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Prego (rota)")));
    rotas.insert(3, rota(QStringLiteral("Bar"), 2, QStringLiteral("d2"), QStringLiteral("Cerveja (rota)")));
    rotas.insert(5, rota(QStringLiteral("Cozinha"), 9, QStringLiteral("d9"), QStringLiteral("Sopa (rota)")));
    rotas.insert(6, rota(QStringLiteral("bar"), 6, QStringLiteral("d6"), QStringLiteral("Agua (rota)")));

    const CalculoProducaoMesa c = calcularProducaoMesa(
        itens, rotas, enviado, nomesDoItem ? NomesProducao::DoItemOuRota : NomesProducao::DaLinha);
    QTEST(descrever(c.novas), "novas");
    QTEST(descrever(c.anuladas), "anuladas");
    QTEST(descrever(c.novoEstado), "estado");

    // One record per cancelled article, with the route's code and section.
    int total = 0;
    for (const ComandaProducao &a : c.anuladas)
        total += int(a.linhas.size());
    QCOMPARE(int(c.anulacoes.size()), total);
    for (const AnulacaoPedido &a : c.anulacoes) {
        QCOMPARE(a.codigo, rotas.value(a.artigo_id).codigo);
        QCOMPARE(a.seccao, rotas.value(a.artigo_id).seccao);
        // Records hold the cancelled quantity as a positive number; the minus sign appears only in
        // the ticket's text.
        QVERIFY(a.qtd > 0);
    }
}

void TstProducao::calculoBalcao()
{
    QMap<int, RotaProducao> rotas;
    rotas.insert(1, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Bitoque (rota)")));
    rotas.insert(3, rota(QStringLiteral("Bar"), 2, QStringLiteral("d2"), QStringLiteral("Cerveja (rota)")));
    // No sent state is involved at the counter, so each line with a route goes out whole. The two
    // Bitoque lines stay separate, the comment "mal passado" is not carried over, Pao has no route
    // and is dropped, and Bar sorts before Cozinha.
    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"), {QStringLiteral("mal passado")}),
                                   item(4, 1, QStringLiteral("Pao")), item(3, 0.5, QStringLiteral("Cerveja")),
                                   item(1, 1, QStringLiteral("Bitoque"))};
    QCOMPARE(descrever(calcularProducaoBalcao(itens, rotas)),
             QStringLiteral("Bar@d2: 0.50x Cerveja | Cozinha@d1: 2x Bitoque, 1x Bitoque"));
}

// ---- Ticket text and dialog ------------------------------------------------------------

void TstProducao::quantidade_data()
{
    QTest::addColumn<double>("qtd");
    QTest::addColumn<QString>("texto");
    // Whole numbers print without decimals and others with exactly two, so 0.5 becomes "0.50" and
    // 0.333 is rounded to "0.33".
    QTest::newRow("inteiro") << 1.0 << "1";
    QTest::newRow("dois") << 2.0 << "2";
    QTest::newRow("meio") << 0.5 << "0.50";
    QTest::newRow("quarto") << 1.25 << "1.25";
    QTest::newRow("terco") << 0.333 << "0.33";
    QTest::newRow("grande") << 1000.0 << "1000";
}

void TstProducao::quantidade()
{
    QFETCH(double, qtd);
    QTEST(textoQuantidadeProducao(qtd), "texto");
}

void TstProducao::talaoAnulacao()
{
    ComandaProducao c;
    c.chave = QStringLiteral("Cozinha");
    c.linhas << LinhaProducao{QStringLiteral("Bitoque"), 2, QString()};
    // The ticket reads the clock itself. Taking the time before and after lets the test pass when
    // the minute changes during the call.
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString texto = textoComandaProducao(c, true, QStringLiteral("5"), QStringLiteral("X1"));
    const QString depois = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // The size is checked first because QCOMPARE leaves the function on failure, so at(5) below
    // never goes past the end.
    QCOMPARE(linhas.size(), 9);
    QVERIFY(linhas.at(5) == antes || linhas.at(5) == depois);
    // Titles are centred in 32 columns: "*** ANULACAO ***" has 16 characters and gets 8 spaces,
    // and COZINHA has 7 and gets 12, as 25 / 2 rounds down. The time line is copied from the
    // ticket because it was checked just above.
    QStringList esperado{QString(32, QLatin1Char('=')), QStringLiteral("        *** ANULACAO ***"),
                         QStringLiteral("            COZINHA"), QString(32, QLatin1Char('=')),
                         QStringLiteral("Mesa: 5  Op: X1"), linhas.at(5), QString(32, QLatin1Char('-')),
                         QStringLiteral("-2x Bitoque"), QString(32, QLatin1Char('-'))};
    QCOMPARE(linhas, esperado);
    QVERIFY(!texto.endsWith(QLatin1Char('\n')));
}

void TstProducao::talaoCentraSeccao_data()
{
    QTest::addColumn<int>("comprimento");
    QTest::addColumn<int>("espacos");
    // The padding is half of what is left of 32 columns, rounded down: 12 / 2 is 6 for 20
    // characters, and 1 / 2 is 0 for 31. A name of 40 gets no padding and is not cut.
    QTest::newRow("20") << 20 << 6;
    QTest::newRow("31") << 31 << 0;
    QTest::newRow("32") << 32 << 0;
    QTest::newRow("40") << 40 << 0;
    QTest::newRow("1") << 1 << 15;
}

void TstProducao::talaoCentraSeccao()
{
    QFETCH(int, comprimento);
    QFETCH(int, espacos);
    ComandaProducao c;
    c.chave = QString(comprimento, QLatin1Char('b'));
    const QStringList linhas = textoComandaProducao(c, false, QString(), QString()).split(QLatin1Char('\n'));
    // Without the cancellation title the section name is the second line of the ticket, and it is
    // printed in capitals.
    QCOMPARE(linhas.at(1), QString(espacos, QLatin1Char(' ')) + QString(comprimento, QLatin1Char('B')));
}

void TstProducao::talaoComentarios()
{
    ComandaProducao c;
    c.chave = QStringLiteral("Bar");
    // A comment made only of spaces must not print a line of its own.
    c.linhas << LinhaProducao{QStringLiteral("Café"), 1, QStringLiteral("   ")}
             << LinhaProducao{QStringLiteral("Meia de leite"), 0.5, QStringLiteral(" escura, quente")};
    const QString texto = textoComandaProducao(c, false, QStringLiteral("2"), QStringLiteral("Ana"));
    // The second comment keeps its leading space, which is why two spaces follow the arrow. The
    // text runs on into the dashes, so this also checks that nothing comes between the last
    // comment and the closing rule.
    QVERIFY(texto.contains(QStringLiteral("\n1x Café\n0.50x Meia de leite\n  >  escura, quente\n---")));
    QVERIFY(!texto.contains(QStringLiteral("ANULACAO")));
}

// The guiless main creates only a QCoreApplication, so these tests run without a display. The moc
// file is included after it because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_GUILESS_MAIN(TstProducao)
#include "tst_producao.moc"
