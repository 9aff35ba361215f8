// What waits for the push (the cursor rule and the catalogue flags), the newest documents
// with their pushed state, and the table summary of the sync page.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"

#include <QElapsedTimer>
#include <QMetaMethod>
#include <QSqlQuery>
#include <QTest>

#include <memory>

// Checks DatabaseManager's sync queries against stores filled by raw SQL: rows waiting for the
// push, newest documents and the table summary. Each case except the last opens its own BdTeste,
// writes rows whose expected figures are known or read back from the tables, and compares them
// with what the C++ call or the invokable returns. The later cases disturb how the summary keeps
// its counts, by removing triggers, refusing writes, replacing rows or holding a lock, and expect
// the figures to stay exact. The cases share one prepared model and nothing else, so they do not
// depend on running in order. The executable has a second role: main can run it as the other
// program that one case needs.
class TstSyncPendentes : public QObject
{
    Q_OBJECT

    // Two rows in each counted table, with uids "u1" and "u2"; made by the first case that
    // needs it.
    std::unique_ptr<ModeloBd> duasLinhasContadas;

private slots:
    // QTest runs the private slots in declaration order and pairs a slot with its table by name:
    // contagemPorCursor_data fills the rows, then contagemPorCursor runs once for each. Renaming
    // one without the other breaks the pair.
    void contagemPorCursor_data();
    void contagemPorCursor();
    void contagensDasDozeTabelas();
    void ultimosDocumentosMarcaEnviados();
    void invocavelSomaOTotal();
    void resumoTemSempreCatorzeEntradas();
    void resumoDeLojaDeOutraVersao_data();
    void resumoDeLojaDeOutraVersao();
    void resumoContaQuandoNaoPodeGuardar();
    void contagemSegueLinhasSubstituidas_data();
    void contagemSegueLinhasSubstituidas();
    void resumoNaoEsperaPorOutroPrograma();
    void invocaveisNoLugarDaTabela();
};

// The figures are for documents 10, 11 and 12 and closed sessions 10 and 12. A row is pending when
// its id is above the cursor, so "11" leaves document 12 and session 12, and "12" leaves nothing.
// A missing, empty or non-numeric cursor acts like 0 and leaves everything pending, so a damaged
// setting cannot hide rows from the push.
void TstSyncPendentes::contagemPorCursor_data()
{
    QTest::addColumn<QString>("cursor"); // "-" leaves the key without a row
    QTest::addColumn<int>("docs");
    QTest::addColumn<int>("sessoes");
    QTest::newRow("sem chave") << "-" << 3 << 2;
    QTest::newRow("zero") << "0" << 3 << 2;
    QTest::newRow("não numérico") << "abc" << 3 << 2;
    QTest::newRow("vazio") << "" << 3 << 2;
    QTest::newRow("a meio") << "11" << 1 << 1;
    QTest::newRow("no fim") << "12" << 0 << 0;
    QTest::newRow("além do fim") << "900" << 0 << 0;
}

void TstSyncPendentes::contagemPorCursor()
{
    QFETCH(QString, cursor);
    QFETCH(int, docs);
    QFETCH(int, sessoes);
    BdTeste t;
    for (int id = 10; id <= 12; ++id)
        QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                     "VALUES (%1, 1, %1, '2025-01-01', '10:00:00', 'S', 'FS')")
                          .arg(id)));
    // Sessions 10 and 12 closed, 11 and 13 open: an open session is never pending.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (id, estado) VALUES (10, 'fechada'), (11, 'aberta'), "
                                 "(12, 'fechada'), (13, 'aberta')")));
    // The "-" row skips the write altogether, which keeps the missing key a separate case from the
    // "" row, where the key exists with an empty text.
    if (cursor != QLatin1String("-")) {
        QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), cursor));
        // This key is spelled caixasessao, without the underscore of the table name caixa_sessao.
        // The same text goes to both cursors, so each data row checks documents and sessions
        // together.
        QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_caixasessao"), cursor));
    }
    const ContagemPendentes c = t.db()->syncContarPendentes();
    QCOMPARE(c.docs, docs);
    QCOMPARE(c.caixaSessao, sessoes);
}

void TstSyncPendentes::contagensDasDozeTabelas()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                 "VALUES (1, 1, 1, '2025-01-01', '10:00:00', 'S', 'FS')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero) VALUES "
                                 "(1, 9, 'CM', 'S', 1), (2, 9, 'CM', 'S', 2)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO stock_movimentos (artigo_id, qtd) VALUES (1, 1), (1, 2), (1, 3)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa (lid, d, valor) VALUES (1, '2025-01-01', 5), (2, '2025-01-01', 6), "
                                 "(3, '2025-01-01', 7), (4, '2025-01-01', 8)")));
    // Of these two sessions only the closed one counts, which gives the 1 expected below.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (estado) VALUES ('fechada'), ('aberta')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1), (1)")));
    // Catalogue: the deleted article still counts; a row with the flag at 0 does not.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, apagado, sync_pendente) VALUES "
                                 "('a', 0, 1), ('b', 1, 1), ('c', 0, 0)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, sync_pendente) VALUES (101, 's', 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, sync_pendente) VALUES (101, 'i', 1), (102, 'j', 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome, sync_pendente) VALUES ('f', 1), ('g', 1), ('h', 1)")));
    // Every user is flagged and the expected figure is read back from the store, so the case holds
    // however many users a new store starts with.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 1")));
    const int utilizadores = t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt();
    QVERIFY(t.sql(QStringLiteral("INSERT INTO comentarios (descricao, sync_pendente) VALUES ('x', 1), ('y', 0)")));
    // The four cash rows get ids 1 to 4, so a cursor at 1 leaves 2, 3 and 4 pending. The other
    // cursor tables have no cursor set and count from the start.
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_caixa"), QStringLiteral("1")));

    const ContagemPendentes c = t.db()->syncContarPendentes();
    QCOMPARE(c.docs, 1);
    QCOMPARE(c.consultas, 2);
    QCOMPARE(c.stockMovimentos, 3);
    QCOMPARE(c.caixa, 3);
    QCOMPARE(c.caixaSessao, 1);
    QCOMPARE(c.anulacoes, 2);
    QCOMPARE(c.artigos, 2);
    QCOMPARE(c.seccoes, 1);
    QCOMPARE(c.impressoras, 2);
    QCOMPARE(c.familias, 3);
    QCOMPARE(c.utilizadores, utilizadores);
    QCOMPARE(c.comentarios, 1);
    // The eleven fixed figures add up to 21: 1 + 2 + 3 + 3 + 1 + 2 for the tables above the
    // catalogue, then 2 + 1 + 2 + 3 + 1 for articles, sections, printers, families and comments.
    // The users are added apart. Exact figures also require that a new store has no other rows
    // pending in these tables.
    QCOMPARE(c.total(), 21 + utilizadores);

    // A table that cannot be read counts 0; the others still count.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE stock_movimentos")));
    QVERIFY(t.sql(QStringLiteral("DROP TABLE comentarios")));
    const ContagemPendentes d = t.db()->syncContarPendentes();
    QCOMPARE(d.stockMovimentos, 0);
    QCOMPARE(d.comentarios, 0);
    QCOMPARE(d.familias, 3);
}

// The list comes newest id first, and a document is marked as pushed when its id is at or below
// the documents cursor. With the cursor at 10, document 11 is still waiting while 10 and 9 are
// marked.
void TstSyncPendentes::ultimosDocumentosMarcaEnviados()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, tot_valor) VALUES "
        "(9, 1, 4, '2025-01-02', '09:00:00', 'S1', 'FS', 3.5), (10, 1, 5, '2025-01-02', '09:10:00', 'S1', 'FR', 12), "
        "(11, 1, 6, '2025-01-03', '10:00:00', 'S1', 'FS', 0.1)")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("10")));

    const QList<DocumentoSincronismo> lista = t.db()->ultimosDocumentos(50);
    QCOMPARE(lista.size(), 3);
    QCOMPARE(lista.at(0).id, 11);
    QCOMPARE(lista.at(0).enviado, false);
    QCOMPARE(lista.at(1).id, 10);
    QCOMPARE(lista.at(1).enviado, true);
    QCOMPARE(lista.at(2).id, 9);
    QCOMPARE(lista.at(2).enviado, true);
    QCOMPARE(lista.at(1).doc_type, QStringLiteral("FR"));
    QCOMPARE(lista.at(1).doc_serie, QStringLiteral("S1"));
    QCOMPARE(lista.at(1).numero, 5);
    QCOMPARE(lista.at(1).d_doc, QStringLiteral("2025-01-02"));
    QCOMPARE(lista.at(1).h_doc, QStringLiteral("09:10:00"));
    QCOMPARE(lista.at(1).tot_valor, 12.0);
    QCOMPARE(lista.at(0).tot_valor, 0.1);

    // The argument is a limit: three documents exist and two come back.
    QCOMPARE(t.db()->ultimosDocumentos(2).size(), 2);
    // A non-numeric cursor counts as 0 here too, so even the oldest document, id 9 at index 2,
    // turns back to not pushed. This keeps the list in agreement with the pending counts.
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("x")));
    QCOMPARE(t.db()->ultimosDocumentos(50).at(2).enviado, false);
}

void TstSyncPendentes::invocavelSomaOTotal()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome, sync_pendente) VALUES ('f', 1), ('g', 1)")));
    QVariantMap m;
    // The call goes by name through the meta-object, so it fails at run time, not at compile time,
    // if the method is renamed, is no longer invokable or returns another type.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "syncContarPendentesQml", Q_RETURN_ARG(QVariantMap, m)));
    const QStringList chaves{"docs", "consultas", "stock_movimentos", "caixa", "caixa_sessao", "anulacoes",
                             "artigos", "seccoes", "impressoras", "familias", "utilizadores", "comentarios", "total"};
    // Equal sizes plus the contains check on each key prove that the map has exactly these
    // thirteen keys, with no extra one.
    QCOMPARE(m.size(), chaves.size());
    int soma = 0;
    for (const QString &k : chaves) {
        QVERIFY2(m.contains(k), qPrintable(k));
        // The type is checked because toInt() would also accept a numeric text, and would turn an
        // unusable value into 0 without a failure.
        QCOMPARE(m.value(k).typeId(), QMetaType::Int);
        // The total is left out of the sum; adding it would double the result, 4 instead of 2.
        if (k != QLatin1String("total"))
            soma += m.value(k).toInt();
    }
    QCOMPARE(m.value(QStringLiteral("familias")).toInt(), 2);
    QCOMPARE(m.value(QStringLiteral("total")).toInt(), 2);
    QCOMPARE(soma, 2);
}

// The summary has a fixed length and order, and a table that cannot be read keeps its place with a
// total of 0. Callers can therefore rely on positions, as the other cases here do.
void TstSyncPendentes::resumoTemSempreCatorzeEntradas()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome) VALUES ('f'), ('g')")));
    const int familias = t.valor(QStringLiteral("SELECT COUNT(*) FROM familias")).toInt();
    // This removes the table behind entry 5, whose total must then be 0 while the entries after it
    // stay where they are.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE ficha_versoes")));

    QVariantList lista;
    QVERIFY(QMetaObject::invokeMethod(t.db(), "syncResumoTabelasQml", Q_RETURN_ARG(QVariantList, lista)));
    // The positions matter to the rest of the tests: 7 is documents, 9 stock movements, 10 cash
    // and 13 cancellations. Reordering the summary means changing those indexes as well. The
    // labels are compared through I18n::t, so the check does not depend on the wording of a
    // language.
    const QStringList rotulos{"sync.tabela_artigos", "sync.tabela_familias", "sync.tabela_zonas",
                              "sync.tabela_mesas", "sync.tabela_operadores", "sync.tabela_fichas_tecnicas",
                              "sync.tabela_componentes", "sync.tabela_documentos", "sync.tabela_consultas",
                              "sync.tabela_stock_movimentos", "sync.tabela_caixa", "sync.tabela_seccoes",
                              "sync.tabela_impressoras", "sync.tabela_anulacoes"};
    QCOMPARE(lista.size(), 14);
    for (int i = 0; i < 14; ++i)
        QCOMPARE(lista.at(i).toMap().value(QStringLiteral("nome")).toString(), I18n::t(rotulos.at(i)));
    QCOMPARE(lista.at(1).toMap().value(QStringLiteral("total")).toInt(), familias);
    QCOMPARE(lista.at(5).toMap().value(QStringLiteral("total")).toInt(), 0);
    QCOMPARE(lista.at(4).toMap().value(QStringLiteral("total")).toInt(),
             t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt());
}

void TstSyncPendentes::resumoDeLojaDeOutraVersao_data()
{
    // The triggers of the history tables left out; "guardadas": with the counts kept
    // before (a store whose tables were rebuilt without them), else without the count
    // table at all (a store from before the counts).
    QTest::addColumn<bool>("guardadas");
    QTest::newRow("sem contagens") << false;
    QTest::newRow("contagens sem gatilhos") << true;
}

// A store file written without the triggers that keep the counts: the page counts its
// tables as they are, and from the next open on the counts are kept again.
void TstSyncPendentes::resumoDeLojaDeOutraVersao()
{
    QFETCH(bool, guardadas);
    BdTeste t;
    int numero = 0;
    // Adds n rows to each of the three tables, numbered on from the last call, then deletes the
    // newest document so that deletions are exercised too. Calls with 3, 2 and 4 leave 2, 3 and 6
    // documents, but 3, 5 and 9 rows in the other two tables. It returns a bool because QVERIFY
    // contains a bare return, which a lambda returning a value cannot hold.
    auto movimentar = [&t, &numero](int n) {
        for (int i = numero + 1; i <= numero + n; ++i) {
            if (!t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                      "VALUES (1, %1, '2025-01-01', '10:00:00', 'S', 'FS')")
                           .arg(i))
                || !t.sql(QStringLiteral("INSERT INTO stock_movimentos (artigo_id, qtd) VALUES (1, %1)").arg(i))
                || !t.sql(QStringLiteral("INSERT INTO caixa (lid, d, valor) VALUES (%1, '2025-01-01', 1)").arg(i)))
                return false;
        }
        numero += n;
        return t.sql(QStringLiteral("DELETE FROM docs WHERE numero = %1").arg(numero));
    };
    QVERIFY(movimentar(3));
    // Reading the summary here gets the counts stored before the triggers go. The helper lists the
    // differences between summary and tables, so an empty text means they agree, and a failure
    // shows which tables differ.
    if (guardadas)
        QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    else
        QVERIFY(t.sql(QStringLiteral("DROP TABLE contagem_linhas")));
    // The triggers sit on the counted tables, so dropping contagem_linhas does not remove them.
    // They have to go before the next writes, which would otherwise run triggers that refer to a
    // missing table.
    for (const QString &gatilho : t.linhasTexto(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                               "AND name LIKE 'contagem%'")))
        QVERIFY(t.sql(QStringLiteral("DROP TRIGGER %1").arg(gatilho)));
    // With stored counts, these writes make them stale: 2 documents stored against 3 in the table,
    // 3 stock movements against 5. The summary must still give the table's figures.
    QVERIFY(movimentar(2));
    const QList<ContagemTabela> antes = t.db()->syncResumoTabelas();
    QCOMPARE(antes.at(7).total, contar(t, QStringLiteral("docs")));
    QCOMPARE(antes.at(9).total, contar(t, QStringLiteral("stock_movimentos")));
    QCOMPARE(antes.at(10).total, contar(t, QStringLiteral("caixa")));

    // Opening the same file again is the step that puts the counting back. The comparison right
    // after it checks the starting figures, and the one after four more rows checks that new
    // writes are followed.
    QVERIFY(t.db()->ligarSqlite(t.caminho()));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    QVERIFY(movimentar(4));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
}

// A count that cannot be kept (the write refused) is counted each time instead: the page
// never shows a wrong or missing figure.
void TstSyncPendentes::resumoContaQuandoNaoPodeGuardar()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) VALUES "
                                 "(1, 1, '2025-01-01', '10:00:00', 'S', 'FS'), (1, 2, '2025-01-01', '10:00:00', 'S', 'FS')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1), (1), (1)")));
    // RAISE(ABORT) makes each insert into contagem_linhas fail, while reads of it and writes to
    // the counted tables still work.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar BEFORE INSERT ON contagem_linhas "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    // Each pass adds one cancellation and removes the oldest, so the total stays 3 while the rows
    // change. The second pass checks that the summary still answers after an earlier refusal.
    for (int vez = 0; vez < 2; ++vez) {
        const QList<ContagemTabela> resumo = t.db()->syncResumoTabelas();
        QCOMPARE(resumo.at(7).total, 2);
        QCOMPARE(resumo.at(13).total, 3);
        QVERIFY(t.sql(QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1)")));
        QVERIFY(t.sql(QStringLiteral("DELETE FROM pedido_anulacoes WHERE id = (SELECT MIN(id) FROM pedido_anulacoes)")));
    }
    // An empty count table proves that the figures above came from counting the rows and not from
    // a stored value.
    QCOMPARE(contar(t, QStringLiteral("contagem_linhas")), 0);
}

// The three inserts put one row in the place of another, so their tables stay at 2 rows. The two
// updates move row 2 onto the id or uid of row 1, which deletes row 1 and leaves 1 row. Both
// outcomes have to be followed, since a count that treats every insert as one more would be wrong
// after the first kind, and one that ignores updates after the second.
void TstSyncPendentes::contagemSegueLinhasSubstituidas_data()
{
    QTest::addColumn<QString>("escrita");
    // Rows 1 and 2 of each table, with uids "u1" and "u2".
    QTest::newRow("consulta com o mesmo id")
        << "INSERT OR REPLACE INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, uid) "
           "VALUES (1, 10, 'CM', 'S', 9, 'u9')";
    QTest::newRow("movimento de caixa com o mesmo uid")
        << "INSERT OR REPLACE INTO caixa (lid, d, valor, uid) VALUES (9, '2025-01-02', 5, 'u2')";
    QTest::newRow("movimento de stock com o mesmo id")
        << "INSERT OR REPLACE INTO stock_movimentos (id, artigo_id, qtd, uid) VALUES (2, 1, 3, 'u9')";
    QTest::newRow("anulação que toma o id de outra") << "UPDATE OR REPLACE pedido_anulacoes SET id = 1 WHERE id = 2";
    QTest::newRow("documento que toma o uid de outro") << "UPDATE OR REPLACE docs SET uid = 'u1' WHERE id = 2";
}

// A row replaced by another program's connection, which runs no delete trigger for it,
// leaves the sync page's counts exact.
void TstSyncPendentes::contagemSegueLinhasSubstituidas()
{
    QFETCH(QString, escrita);
    // Built once and reused by the later data rows. A failed build leaves the pointer set and is
    // not tried again, which is why ok() is checked outside this block, in every row.
    if (!duasLinhasContadas) {
        duasLinhasContadas = std::make_unique<ModeloBd>([](BdTeste &m) {
            // Each %1 in a statement is replaced by the same id, so id 2 gives number 2 and uid
            // 'u2' together.
            for (int id : {1, 2}) {
                if (!m.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                          "VALUES (%1, 1, %1, '2025-01-01', '10:00:00', 'S', 'FS', 'u%1')")
                               .arg(id))
                    || !m.sql(QStringLiteral("INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, uid) "
                                             "VALUES (%1, 10, 'CM', 'S', %1, 'u%1')")
                                  .arg(id))
                    || !m.sql(QStringLiteral("INSERT INTO caixa (id, lid, d, valor, uid) VALUES (%1, 1, '2025-01-01', 10, "
                                             "'u%1')")
                                  .arg(id))
                    || !m.sql(QStringLiteral("INSERT INTO stock_movimentos (id, artigo_id, qtd, uid) VALUES (%1, 1, 1, "
                                             "'u%1')")
                                  .arg(id))
                    || !m.sql(QStringLiteral("INSERT INTO pedido_anulacoes (id, qtd, uid) VALUES (%1, 1, 'u%1')").arg(id)))
                    return false;
            }
            return true;
        });
    }
    QVERIFY(duasLinhasContadas->ok());
    BdTeste t(*duasLinhasContadas);
    // This reading must come before the replacement: it gets the counts stored. Without it the
    // summary could count the tables afresh afterwards, and the case would pass without testing
    // how stored counts follow a replaced row.
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    // SQLite runs delete triggers for replaced rows only when recursive_triggers is on for the
    // connection, and it is off by default. Rows removed by the replacement are not part of the
    // affected count, so 1 means that the statement itself wrote its row; an update that matched
    // nothing would give 0 and fail.
    QVERIFY(noFicheiro(t.caminho(), [&](QSqlQuery &q) { return q.exec(escrita) && q.numRowsAffected() == 1; }));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
}

// While another program holds the store's write lock, the page's counts that are not kept
// yet are counted directly at once, not after waiting for it, and kept at a later reading.
void TstSyncPendentes::resumoNaoEsperaPorOutroPrograma()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1), (1), (1)")));
    // With no stored counts the summary has a reason to write, and that write is what could block
    // on the other program's lock.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM contagem_linhas")));
    SegundoPrograma outro(QStringLiteral("escritor"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QStringLiteral("1500")},
                           {QStringLiteral("POS_SEGUNDO_SQL"), QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1)")}});
    // The timer starts only once the other program has reported a successful start, so its
    // start-up time is not measured.
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QElapsedTimer espera;
    espera.start();
    const QList<ContagemTabela> resumo = t.db()->syncResumoTabelas();
    // elapsed() is in milliseconds, and the limit is half the figure given to the other program as
    // its wait.
    QVERIFY2(espera.elapsed() < 750, qPrintable(QString::number(espera.elapsed())));
    // The row inserted by the other program is not visible yet, so the summary gives the 3 rows
    // made above.
    QCOMPARE(resumo.at(13).total, 3);
    // The final comparison waits for the other program to end, so that none of its writes can fall
    // between reading the summary and counting the tables.
    QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
}

// Pins the positions of the two sync invokables in the meta-object, directly after
// categoriasIvaQml(). Method indexes follow the declaration order in the class, so declaring
// another invokable between them, or moving one, fails here.
void TstSyncPendentes::invocaveisNoLugarDaTabela()
{
    const QMetaObject *mo = &DatabaseManager::staticMetaObject;
    const int categorias = mo->indexOfMethod("categoriasIvaQml()");
    // indexOfMethod gives -1 for an unknown signature. Without this check the next line would read
    // index 0, a method inherited from QObject, and report a misleading mismatch.
    QVERIFY(categorias >= 0);
    QCOMPARE(mo->method(categorias + 1).methodSignature(), QByteArray("syncContarPendentesQml()"));
    QCOMPARE(mo->method(categorias + 2).methodSignature(), QByteArray("syncResumoTabelasQml()"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The role is decided before qExec; a process started as the second program would otherwise
    // run the whole set of tests. The application object comes first because both roles run under
    // it.
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstSyncPendentes teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_syncpendentes.moc"
