// The pull of the catalogue and settings against the central server's test double: what
// the reply writes, matches, skips, removes and deactivates, the configuration keys it
// may write, and a failure leaving nothing behind.
#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/registolog.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

namespace {

// Scripts the pull's reply ({"ok": true} plus the members given) and pulls.
bool puxar(LigacaoSyncTeste &ligado, const QByteArray &membros, QString *erro)
{
    // The result is returned unchecked, so a test can expect success or failure and read the
    // reason in erro. A test may call this again on the same link to follow one reply with
    // another, as desativaEmVezDeApagar does with three.
    ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::ok(objeto(membros)));
    return ligado.cliente.puxarCatalogo(erro);
}

// The rows of a query as "a|b|c" per row, joined by ";".
QString rows(BdTeste &t, const QString &consulta)
{
    // The text follows the order in which the query returns its rows, so a query that can return
    // several needs an ORDER BY to compare reliably. Two zones read "1|Sala|1;2|Esplanada|2" and
    // no rows read "". A null is written as the word NULL, which keeps it apart from an empty
    // text.
    QStringList linhas;
    const auto resultado = t.linhas(consulta);
    for (const QVariantList &l : resultado) {
        QStringList campos;
        for (const QVariant &v : l)
            campos.append(v.isNull() ? QStringLiteral("NULL") : v.toString());
        linhas.append(campos.join(QLatin1Char('|')));
    }
    return linhas.join(QLatin1Char(';'));
}

// A new BdTeste already holds rows, at least in zonas, so a test that compares whole tables clears
// them first and then inserts its own.
bool esvaziar(BdTeste &t, const QStringList &tabelas)
{
    // The DELETE stands to the left of &&, so it runs for each table even after an earlier one
    // failed; with the operands swapped, the first failure would skip the rest. The result is true
    // when all of them worked.
    bool ok = true;
    for (const QString &tabela : tabelas)
        ok = t.sql(QStringLiteral("DELETE FROM %1").arg(tabela)) && ok;
    return ok;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. Each test builds its own BdTeste, so rows do not pass from one to the next.
// AppFiscal is different: it is read through static calls and outlives the database it was loaded
// from.
class TstSyncPuxar : public QObject
{
    Q_OBJECT

private slots:
    void pedidoERecusas_data();
    void pedidoERecusas();
    void semConfiguracaoOuBdNaoHaPedido();

    void zonasAusentesVaziasOuNulas_data();
    void zonasAusentesVaziasOuNulas();
    void mesasComContaAbertaSobrevivem();
    void desativaEmVezDeApagar();
    void abridorDaCaixaFicaAtivo();
    void colunasLocaisIntactas();
    void correspondenciaPorUidDepoisId_data();
    void correspondenciaPorUidDepoisId();
    void todosSaltados_data();
    void todosSaltados();
    void uidEmBrancoNaoColide();

    void permissoes_data();
    void permissoes();
    void falhaDesfazTudo_data();
    void falhaDesfazTudo();
    void configuracaoGuardaOQueOServidorEnvia();
    void configuracaoModuloFiscal_data();
    void configuracaoModuloFiscal();
    void revisaoDaSerieNuncaRecua_data();
    void revisaoDaSerieNuncaRecua();
    void upsertPorId();
};

void TstSyncPuxar::pedidoERecusas_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("corpo");
    // The value "x" is the server's own text, not a translation key. It still goes through I18n::t
    // in the comparison, which relies on a text with no translation coming back unchanged.
    QTest::addColumn<QString>("erroEsperado"); // empty: the network layer's text

    const QString inesperada = QStringLiteral("sync.erro_resposta_inesperada");
    QTest::newRow("ok false com erro") << 200 << QByteArray("{\"ok\":false,\"erro\":\"x\"}") << "x";
    QTest::newRow("ok false sem erro") << 200 << QByteArray("{\"ok\":false}") << inesperada;
    // Only a JSON true counts as success, so the number 1 is refused. The empty list gives the row
    // its force: if the reply were accepted, it would clear zonas and the count at the end of the
    // test would differ.
    QTest::newRow("ok numérico") << 200 << QByteArray("{\"ok\":1,\"zonas\":[]}") << inesperada;
    // An erro that is not text cannot be shown as a message, so the result is the same general
    // text as when erro is absent.
    QTest::newRow("erro não textual") << 200 << QByteArray("{\"ok\":false,\"erro\":5}") << inesperada;
    QTest::newRow("lista") << 200 << QByteArray("[]") << inesperada;
    QTest::newRow("vazio") << 200 << QByteArray() << inesperada;
    // This is the body of the first row under a failing HTTP status. The status decides before the
    // body is used, so the server's "x" must not reach the user.
    QTest::newRow("estado 500 com erro") << 500 << QByteArray("{\"ok\":false,\"erro\":\"x\"}") << QString();
}

void TstSyncPuxar::pedidoERecusas()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, erroEsperado);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The body is sent as given, with no "ok" added, which is what lets the rows script malformed
    // and empty replies that puxar could not build.
    ligado.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::bruta(corpo, estado, "application/json"));
    // The count is taken before the pull and must be above zero; with an empty table, an unchanged
    // count afterwards would prove nothing.
    const int zonas = t.valor(QStringLiteral("SELECT COUNT(*) FROM zonas")).toInt();
    QVERIFY(zonas > 0);

    QString erro;
    QVERIFY(!ligado.cliente.puxarCatalogo(&erro));
    // The text of a network failure is not fixed here. The test asks only that there is one and
    // that it is not the erro of the body.
    if (erroEsperado.isEmpty()) {
        QVERIFY(!erro.isEmpty());
        QVERIFY(erro != QLatin1String("x"));
    } else {
        QCOMPARE(erro, I18n::t(erroEsperado));
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM zonas")).toInt(), zonas);

    // A refused reply leads to no second attempt: exactly one request is seen. It is a GET whose
    // query carries the store number, while the key travels in the Authorization header and stays
    // out of the address.
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos();
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("GET"));
    QCOMPARE(pedidos.at(0).alvo, QByteArray("/api/sync/pull.php?loja_id=3"));
    QCOMPARE(pedidos.at(0).cabecalho("Authorization"), QByteArray("Bearer ") + LigacaoSyncTeste::CHAVE);
}

void TstSyncPuxar::semConfiguracaoOuBdNaoHaPedido()
{
    // The server really listens, so a request sent by either client would be counted. The final
    // count of zero shows that both refusals come before the network is touched.
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    QString erro;
    WebSyncClient semBd(nullptr);
    // Address, key and store number are all filled in, which leaves the missing database as the
    // one reason to refuse.
    semBd.configurar(servidor.url(), QStringLiteral("k"), 1);
    QVERIFY(!semBd.puxarCatalogo(&erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_sem_bd_local")));

    BdTeste t;
    WebSyncClient semConfig(t.db());
    // Here the database, address and key are present and the store number is 0, which is enough
    // for the client to count as not configured.
    semConfig.configurar(servidor.url(), QStringLiteral("k"), 0);
    QVERIFY(!semConfig.puxarCatalogo(&erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));
    QCOMPARE(servidor.pedidos().size(), 0);
}

void TstSyncPuxar::zonasAusentesVaziasOuNulas_data()
{
    QTest::addColumn<QByteArray>("membros");
    QTest::addColumn<QString>("zonas");
    // What matters is whether the member is present. Without "zonas" in the reply the table is
    // left alone, even though the reply carries another list.
    QTest::newRow("ausentes") << QByteArray("{\"mesas\":null}") << "1|Sala|1;2|Esplanada|2";
    QTest::newRow("vazias") << QByteArray("{\"zonas\":[]}") << "";
    // A member that is present but null counts as an empty list and clears the table. The next row
    // shows the same for an object where a list belongs.
    QTest::newRow("nulas") << QByteArray("{\"zonas\":null}") << "";
    QTest::newRow("não lista") << QByteArray("{\"zonas\":{\"id\":1}}") << "";
    // The list replaces the table: zone 1 is not in it and goes, zone 2 is updated in place and
    // zone 9 is inserted. The flag ativo may come as true or as 1.
    QTest::newRow("uma atualizada, uma nova")
        << QByteArray("{\"zonas\":[{\"id\":2,\"nome\":\"Terraço\",\"ordem\":5,\"ativo\":true},"
                      "{\"id\":9,\"nome\":\"Bar\",\"ordem\":3,\"ativo\":1,\"armazem_id\":1}]}")
        << "2|Terraço|5;9|Bar|3";
}

void TstSyncPuxar::zonasAusentesVaziasOuNulas()
{
    QFETCH(QByteArray, membros);
    QFETCH(QString, zonas);
    BdTeste t;
    // The zones and tables already in the test database are removed, so the expected text holds
    // just the two zones inserted next plus whatever the reply brings.
    QVERIFY(esvaziar(t, {QStringLiteral("zonas"), QStringLiteral("mesas")}));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (id, nome, ordem) VALUES (1, 'Sala', 1), (2, 'Esplanada', 2)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado, membros, &erro), qPrintable(erro));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, nome, ordem FROM zonas ORDER BY id")), zonas);
}

void TstSyncPuxar::mesasComContaAbertaSobrevivem()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("mesas"), QStringLiteral("contas_abertas")}));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO mesas (id, nome, zona_id) VALUES (1, 'M1', 1), (2, 'M2', 1), (3, 'M3', 1), (4, 'M4', 1)")));
    // Table 2 gets an open account. Of the three tables the first reply leaves out (1, 2 and 4),
    // it is the one that must survive, because removing it would leave the account pointing at
    // nothing.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (2, '[]', 0)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado,
                   "{\"mesas\":[{\"id\":3,\"nome\":\"M3b\",\"lugares\":6,\"zona_id\":1,\"ordem\":1,\"ativo\":1,"
                   "\"multi_conta\":false}]}",
                   &erro),
             qPrintable(erro));
    // Tables 1 and 4 are removed, 2 is kept with its own name and the 4 seats it had by default,
    // and 3 takes the name and the 6 seats sent.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, nome, lugares FROM mesas ORDER BY id")), QStringLiteral("2|M2|4;3|M3b|6"));

    // An empty list removes the remaining tables too, so 3 goes although the server sent it a
    // moment ago. The open account still protects 2.
    QVERIFY2(puxar(ligado, "{\"mesas\":[]}", &erro), qPrintable(erro));
    QCOMPARE(rows(t, QStringLiteral("SELECT id FROM mesas ORDER BY id")), QStringLiteral("2"));
}

void TstSyncPuxar::desativaEmVezDeApagar()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("familias"), QStringLiteral("artigos"), QStringLiteral("utilizadores")}));
    // The three tables follow one pattern: row 1 will be sent, row 2 will be absent with nothing
    // to push, and row 3 will be absent while its sync_pendente is 1. Comparing rows 2 and 3
    // isolates the effect of the pending flag.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, uid, sync_pendente) VALUES "
                                 "(1, 'F1', 'f1', 0), (2, 'F2', 'f2', 0), (3, 'F3', 'f3', 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, designacao, uid, sync_pendente) VALUES "
                                 "(1, 'A1', 'a1', 0), (2, 'A2', 'a2', 0), (3, 'A3', 'a3', 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, uid, sync_pendente) VALUES "
                                 "(1, 'U1', '1111', 'u1', 0), (2, 'U2', '2222', 'u2', 0), (3, 'U3', '3333', 'u3', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado,
                   "{\"familias\":[{\"id\":1,\"uid\":\"f1\",\"nome\":\"F1\",\"ativo\":1}],"
                   "\"artigos\":[{\"id\":1,\"uid\":\"a1\",\"designacao\":\"A1\",\"preco1\":2.5,\"iva\":23,"
                   "\"desactivo\":0,\"baixa_stock\":0,\"ficha_rendimento\":1,\"flg_venda\":1,\"flg_compra\":0,"
                   "\"iva_compra\":23,\"stock_minimo\":0}],"
                   "\"utilizadores\":[{\"id\":1,\"uid\":\"u1\",\"nome\":\"U1\",\"pin_code\":\"1111\",\"usa_pos\":1,"
                   "\"ativo\":1,\"gestor_pos\":0,\"super_user\":0}]}",
                   &erro),
             qPrintable(erro));
    // Nothing is deleted; what did not come is switched off unless it waits to be pushed.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, ativo FROM familias ORDER BY id")), QStringLiteral("1|1;2|0;3|1"));
    // For articles the flag is reversed: desactivo 1 means switched off. The text "1|0;2|1;3|0"
    // therefore says the same as "1|1;2|0;3|1" does for families and users.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, desactivo FROM artigos ORDER BY id")), QStringLiteral("1|0;2|1;3|0"));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, ativo FROM utilizadores ORDER BY id")), QStringLiteral("1|1;2|0;3|1"));

    // Empty lists switch nothing off; a row sent again with its flag comes back.
    QVERIFY2(puxar(ligado, "{\"familias\":[],\"artigos\":[],\"utilizadores\":[]}", &erro), qPrintable(erro));
    // This differs from zonas and mesas, where an empty list removes rows. Family 2 also stays
    // off, since a reply that does not carry it cannot bring it back.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, ativo FROM familias ORDER BY id")), QStringLiteral("1|1;2|0;3|1"));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, desactivo FROM artigos ORDER BY id")), QStringLiteral("1|0;2|1;3|0"));
    QVERIFY2(puxar(ligado, "{\"familias\":[{\"id\":2,\"uid\":\"f2\",\"nome\":\"F2\",\"ativo\":1}]}", &erro),
             qPrintable(erro));
    // Family 1 is now the absent one and goes off, while 2 returns through the ativo 1 it was sent
    // with. Family 3 is absent for the third time and stays on because it is still pending.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, ativo FROM familias ORDER BY id")), QStringLiteral("1|0;2|1;3|1"));
}

void TstSyncPuxar::abridorDaCaixaFicaAtivo()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("utilizadores"), QStringLiteral("caixa_sessao")}));
    // Only user 1 will be in the reply. Users 2, 3 and 4 are absent and not pending, so the till
    // sessions inserted next are what can tell them apart.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, uid) VALUES "
                                 "(1, 'U1', '1111', 'u1'), (2, 'U2', '2222', 'u2'), (3, 'U3', '3333', 'u3'), "
                                 "(4, 'U4', '4444', 'u4')")));
    // User 2 opened a session that is still open, and user 3 one that is closed. The open session
    // with no opener is the edge case: in SQL, NOT IN over a list that holds a NULL is never true,
    // so a condition written that way without excluding it would switch nobody off.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, operador_abertura) VALUES "
                                 "(1, 'fechada', 3), (1, 'aberta', 2), (1, 'aberta', NULL)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado,
                   "{\"utilizadores\":[{\"id\":1,\"uid\":\"u1\",\"nome\":\"U1\",\"pin_code\":\"1111\",\"usa_pos\":1,"
                   "\"ativo\":1,\"gestor_pos\":0,\"super_user\":0}]}",
                   &erro),
             qPrintable(erro));
    // User 2 stays active as the opener of an open session, so the till is not left with a
    // disabled operator. Opening a session that has since closed protects nobody, so 3 goes off
    // just like 4, who opened none.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, ativo FROM utilizadores ORDER BY id")),
             QStringLiteral("1|1;2|1;3|0;4|0"));
}

void TstSyncPuxar::colunasLocaisIntactas()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("artigos"), QStringLiteral("impressoras")}));
    // Stock, average cost and the deleted mark get values that differ from the defaults and from
    // the reply, so an overwrite of any of them would show in the comparison.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, designacao, uid, stock, custo_medio, apagado, img) "
                                 "VALUES (7, 'Velho', 'a7', 12.5, 1.3, 1, 'velha.png')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, uid, por_defeito) VALUES (4, 'Cozinha', 'i4', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    // The reply also carries columns that belong to the till: stock 999, apagado 0 and
    // sync_pendente 1 for the article, and por_defeito 0 for the printer. They must be ignored,
    // not refused, since the pull has to succeed.
    QVERIFY2(puxar(ligado,
                   "{\"artigos\":[{\"id\":7,\"uid\":\"a7\",\"codigo\":\"C7\",\"designacao\":\"Novo\",\"preco1\":3,"
                   "\"iva\":13,\"img\":\"sub/nova.png\",\"desactivo\":0,\"baixa_stock\":1,\"ficha_rendimento\":2,"
                   "\"flg_venda\":1,\"flg_compra\":0,\"iva_compra\":23,\"stock_minimo\":4,\"stock\":999,"
                   "\"apagado\":0,\"sync_pendente\":1}],"
                   "\"impressoras\":[{\"id\":4,\"uid\":\"i4\",\"nome\":\"Cozinha 2\",\"tipo\":\"fisica\","
                   "\"destino\":\"10.0.0.9\",\"ordem\":1,\"ativo\":1,\"por_defeito\":0}]}",
                   &erro),
             qPrintable(erro));
    // The fields the server owns take the new values, and img is stored with its subfolder as
    // sent. No unidades came, so it reads NULL. Stock 12.5, cost 1.3 and apagado 1 are the local
    // values, and sync_pendente is 0 despite the 1 in the reply.
    QCOMPARE(rows(t, QStringLiteral("SELECT codigo, designacao, preco1, iva, img, unidades, stock, custo_medio, "
                                    "apagado, sync_pendente FROM artigos")),
             QStringLiteral("C7|Novo|3|13|sub/nova.png|NULL|12.5|1.3|1|0"));
    // Name and destination follow the server, but the default printer is the till's own choice, so
    // por_defeito stays 1.
    QCOMPARE(rows(t, QStringLiteral("SELECT nome, destino, por_defeito FROM impressoras")),
             QStringLiteral("Cozinha 2|10.0.0.9|1"));
}

void TstSyncPuxar::correspondenciaPorUidDepoisId_data()
{
    // The server row is the same in each case: id 4, uid f4, name Servidor. Only the local row
    // changes, given as (id, uid, nome, sync_pendente), so the result shows which rule applied.
    QTest::addColumn<QString>("local");   // the local family, or empty
    QTest::addColumn<QString>("familias"); // id|uid|nome|sync_pendente after the pull
    QTest::addColumn<bool>("saltada");

    QTest::newRow("nova") << "" << "4|f4|Servidor|0" << false;
    // The uid is looked up first and matches row 20, which takes the server's name but keeps its
    // local id. No second row is created under id 4.
    QTest::newRow("uid local noutro id") << "(20, 'f4', 'Local', 0)" << "20|f4|Servidor|0" << false;
    // No uid matches, so the id is tried next. The local row has no uid and nothing to push, so it
    // is taken to be the same family and receives uid f4.
    QTest::newRow("id livre sem uid") << "(4, NULL, 'Local', 0)" << "4|f4|Servidor|0" << false;
    // Id 4 is held by a family with another uid. Overwriting it would turn one family into another
    // beneath whatever refers to id 4, so the server's row is skipped.
    QTest::newRow("id de outro uid") << "(4, 'g9', 'Local', 0)" << "4|g9|Local|0" << true;
    // The local row has no uid yet and is still to be pushed, so it may be a different family that
    // happens to have the same number. It is left as it is.
    QTest::newRow("id pendente sem uid") << "(4, NULL, 'Local', 1)" << "4|NULL|Local|1" << true;
    // An edit made at the till and not yet pushed is not overwritten.
    QTest::newRow("uid pendente") << "(4, 'f4', 'Local', 1)" << "4|f4|Local|1" << true;
    // The match is by uid on row 20, but the warning still names id 4: it reports the id of the
    // server's row, not that of the local one.
    QTest::newRow("uid pendente noutro id") << "(20, 'f4', 'Local', 1)" << "20|f4|Local|1" << true;
}

void TstSyncPuxar::correspondenciaPorUidDepoisId()
{
    QFETCH(QString, local);
    QFETCH(QString, familias);
    QFETCH(bool, saltada);
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("familias")}));
    if (!local.isEmpty())
        QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, uid, nome, sync_pendente) VALUES ") + local));
    LigacaoSyncTeste ligado(t.db());
    RegistoLog log;
    QString erro;
    QVERIFY2(puxar(ligado, "{\"familias\":[{\"id\":4,\"uid\":\"f4\",\"nome\":\"Servidor\",\"ativo\":1}]}", &erro),
             qPrintable(erro));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, uid, nome, sync_pendente FROM familias ORDER BY id")), familias);
    // The message is checked in both directions: it must appear when the row is skipped and must
    // be absent when it is applied.
    QCOMPARE(log.contem(QStringLiteral("DB: pull de familias — id 4 já usado localmente por outra família (uid "
                                       "diferente/pendente) — linha central ignorada nesta sincronização.")),
             saltada);
    // A skipped row joins no applied id, so it is not switched off either.
    QCOMPARE(t.valor(QStringLiteral("SELECT MIN(ativo) FROM familias")).toInt(), 1);
}

void TstSyncPuxar::todosSaltados_data()
{
    // colunas and valores fill what each table requires besides id, uid and sync_pendente, and
    // must have the same number of entries. The query lists the rows that count as kept, which
    // means still present in some tables and still active in others.
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("colunas");
    QTest::addColumn<QString>("valores");
    QTest::addColumn<QString>("consulta");
    QTest::addColumn<QString>("restam");
    QTest::addColumn<QString>("aviso");

    // Local rows: 5 with another uid, 6 pending, 7 without a uid. The server sends 5 and 6,
    // both skipped, so no row is applied.
    QTest::newRow("comentarios: nada apagado")
        << "comentarios" << "descricao" << "'x'" << "SELECT id FROM comentarios ORDER BY id" << "5;6;7"
        << "já usado localmente por outro comentário";
    // Here the removal goes ahead even though no row was applied: 5 is deleted although the server
    // sent its id, because a skipped row does not count as applied, and 7 goes as well. Only 6
    // survives, as it is pending. Comments, in the row above, lose nothing in the same situation.
    QTest::newRow("seccoes: apagadas as não pendentes")
        << "seccoes" << "nome" << "'x'" << "SELECT id FROM seccoes ORDER BY id" << "6"
        << "já usado localmente por outra secção";
    QTest::newRow("impressoras: apagadas as não pendentes")
        << "impressoras" << "nome" << "'x'" << "SELECT id FROM impressoras ORDER BY id" << "6"
        << "já usado localmente por outra impressora";
    // The list is not empty, yet nothing in it was applied. Switching off all that was not applied
    // would disable 5 and 7, so with no applied row the step does nothing.
    QTest::newRow("familias: nada desativado")
        << "familias" << "nome" << "'x'" << "SELECT id FROM familias WHERE ativo = 1 ORDER BY id" << "5;6;7"
        << "já usado localmente por outra família";
    QTest::newRow("artigos: nada desativado")
        << "artigos" << "designacao" << "'x'" << "SELECT id FROM artigos WHERE desactivo = 0 ORDER BY id"
        << "5;6;7" << "já usado localmente por outro artigo";
    QTest::newRow("utilizadores: nada desativado")
        << "utilizadores" << "nome, pin_code" << "'x', '1'"
        << "SELECT id FROM utilizadores WHERE ativo = 1 ORDER BY id" << "5;6;7"
        << "já usado localmente por outro utilizador";
}

void TstSyncPuxar::todosSaltados()
{
    QFETCH(QString, tabela);
    QFETCH(QString, colunas);
    QFETCH(QString, valores);
    QFETCH(QString, consulta);
    QFETCH(QString, restam);
    QFETCH(QString, aviso);
    BdTeste t;
    QVERIFY(esvaziar(t, {tabela}));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO %1 (id, uid, sync_pendente, %2) VALUES (5, 'loc-5', 0, %3), "
                                 "(6, 'loc-6', 1, %3), (7, NULL, 0, %3)")
                      .arg(tabela, colunas, valores)));
    LigacaoSyncTeste ligado(t.db());
    RegistoLog log;
    QString erro;
    // The server's rows carry nothing but id and uid. The pull succeeds because a skipped row is
    // never written; an article without a designation that did reach the table would fail it, as
    // falhaDesfazTudo shows.
    const QByteArray membros = QStringLiteral("{\"%1\":[{\"id\":5,\"uid\":\"srv-5\"},{\"id\":6,\"uid\":\"srv-6\"}]}")
                                   .arg(tabela)
                                   .toUtf8();
    QVERIFY2(puxar(ligado, membros, &erro), qPrintable(erro));
    QCOMPARE(rows(t, consulta), restam);
    // There is one warning for each skipped row, 5 and 6. Row 7 gives none, because the server
    // never sent it.
    QCOMPARE(log.contar(aviso), 2);
    QVERIFY(log.contem(QStringLiteral("DB: pull de %1 — id 5 ").arg(tabela)));
}

void TstSyncPuxar::uidEmBrancoNaoColide()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("comentarios")}));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado,
                   "{\"comentarios\":[{\"id\":1,\"uid\":\"\",\"descricao\":\"Sem sal\"},"
                   "{\"id\":2,\"uid\":\"\",\"descricao\":\"Bem passado\"}]}",
                   &erro),
             qPrintable(erro));
    // The empty uid is stored as NULL. Kept as an empty text, it would be equal in both rows: a
    // unique uid would reject the second, and a match by uid could take it for the first. NULLs do
    // not compare as equal.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, uid, descricao FROM comentarios ORDER BY id")),
             QStringLiteral("1|NULL|Sem sal;2|NULL|Bem passado"));
}

void TstSyncPuxar::permissoes_data()
{
    QTest::addColumn<QByteArray>("membros");
    QTest::addColumn<QString>("permissoes");
    // An absent member leaves the local permissions alone. In the other two rows the list replaces
    // the table whole, so the local "gerente" permission is gone from the expected text.
    QTest::newRow("ausentes") << QByteArray("{}") << "gerente|relatorios|1";
    QTest::newRow("vazias") << QByteArray("{\"papel_permissoes\":[]}") << "";
    // The flag may be a boolean, a number or a text, and is stored as 1 or 0: true and "1" give 1,
    // while 0 and false give 0.
    QTest::newRow("tipos de permitido")
        << QByteArray("{\"papel_permissoes\":[{\"papel\":\"caixa\",\"grupo\":\"a\",\"permitido\":true},"
                      "{\"papel\":\"caixa\",\"grupo\":\"b\",\"permitido\":0},"
                      "{\"papel\":\"caixa\",\"grupo\":\"c\",\"permitido\":\"1\"},"
                      "{\"papel\":\"caixa\",\"grupo\":\"d\",\"permitido\":false}]}")
        << "caixa|a|1;caixa|b|0;caixa|c|1;caixa|d|0";
}

void TstSyncPuxar::permissoes()
{
    QFETCH(QByteArray, membros);
    QFETCH(QString, permissoes);
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("papel_permissoes")}));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES ('gerente', 'relatorios', 1)")));
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    QVERIFY2(puxar(ligado, membros, &erro), qPrintable(erro));
    QCOMPARE(rows(t, QStringLiteral("SELECT papel, grupo, permitido FROM papel_permissoes ORDER BY papel, grupo")),
             permissoes);
}

void TstSyncPuxar::falhaDesfazTudo_data()
{
    // Each value is a piece of JSON that the test appends to a reply that is otherwise valid, so
    // it has no braces of its own.
    QTest::addColumn<QByteArray>("falha");
    QTest::addColumn<QString>("tabela"); // the table the message names
    // A repeated role and group is an error, and the later row does not win. In config, by
    // contrast, the last value of a repeated key is taken.
    QTest::newRow("duas permissões iguais")
        << QByteArray("\"papel_permissoes\":[{\"papel\":\"caixa\",\"grupo\":\"vendas\",\"permitido\":1},"
                      "{\"papel\":\"caixa\",\"grupo\":\"vendas\",\"permitido\":0}]")
        << "papel_permissoes";
    QTest::newRow("permissão sem papel") << QByteArray("\"papel_permissoes\":[{\"grupo\":\"vendas\",\"permitido\":1}]")
                                         << "papel_permissoes";
    QTest::newRow("componente sem ingrediente")
        << QByteArray("\"artigo_componentes\":[{\"id\":1,\"artigo_id\":1,\"quantidade\":2}]") << "artigo_componentes";
    QTest::newRow("texto onde o id é um número")
        << QByteArray("\"mesas\":[{\"id\":\"sete\",\"nome\":\"M7\",\"lugares\":4,\"ordem\":0,\"ativo\":1,\"multi_conta\":0}]")
        << "mesas";
    QTest::newRow("artigo sem designação")
        << QByteArray("\"artigos\":[{\"id\":9,\"uid\":\"a9\",\"codigo\":\"A9\",\"preco1\":1}]") << "artigos";
}

void TstSyncPuxar::falhaDesfazTudo()
{
    QFETCH(QByteArray, falha);
    QFETCH(QString, tabela);
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("zonas"), QStringLiteral("familias"), QStringLiteral("papel_permissoes")}));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, uid) VALUES (1, 'Bebidas', 'f1')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES ('gerente', 'relatorios', 1)")));
    // The name is stored and then loaded into AppFiscal, so the test can check both copies: the
    // row in the database and the value held in memory.
    QVERIFY(t.db()->configSet(QStringLiteral("loja_nome"), QStringLiteral("Antiga")));
    AppFiscal::carregar(t.db());
    LigacaoSyncTeste ligado(t.db());
    QString erro;
    // The valid members would each leave a trace if they were kept: zone 1 replaced by 2, family 1
    // switched off and family 2 added, the store's name changed. The faulty piece is joined at the
    // end.
    const QByteArray membros = "{\"zonas\":[{\"id\":2,\"nome\":\"Nova\",\"ordem\":0,\"ativo\":1}],"
                               "\"familias\":[{\"id\":2,\"uid\":\"f2\",\"nome\":\"Doces\",\"ativo\":1}],"
                               "\"config\":[{\"chave\":\"loja_nome\",\"valor\":\"Nova\"}],"
                               + falha + "}";
    QVERIFY(!puxar(ligado, membros, &erro));
    // The message names the table and says the server's data was refused, the driver's
    // own text after it.
    const QString inicio = I18n::t(QStringLiteral("sync.erro_dados_servidor_recusados"),
                                   {{QStringLiteral("tabela"), tabela}, {QStringLiteral("erro"), QString()}});
    QVERIFY2(erro.startsWith(inicio) && erro.size() > inicio.size(), qPrintable(erro));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, nome FROM zonas")), QStringLiteral("1|Sala"));
    QCOMPARE(rows(t, QStringLiteral("SELECT id, nome, ativo FROM familias")), QStringLiteral("1|Bebidas|1"));
    QCOMPARE(rows(t, QStringLiteral("SELECT papel, grupo FROM papel_permissoes")), QStringLiteral("gerente|relatorios"));
    QCOMPARE(t.db()->configStr(QStringLiteral("loja_nome")), QStringLiteral("Antiga"));
    // The name in memory is still the old one too, so a failed pull does not leave AppFiscal with
    // values the database has dropped.
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nome")), QStringLiteral("Antiga"));
    // The connection is usable afterwards: no transaction was left open.
    QVERIFY(t.db()->configSet(QStringLiteral("x_teste"), QStringLiteral("1")));
    // Starting a transaction would fail if the pull had left its own open. The rollback then
    // closes this one.
    QVERIFY(t.db()->iniciarTransacao());
    QVERIFY(t.db()->baseDados().rollback());
}

// A pulled series revision the till cannot use is refused whole, with its reason naming
// what the server sent, and the revision stays: one below the till's own would reopen a
// series the till has left (D/3 after E/1); one past the last letters, or a jump no server
// makes, would leave no series to start after it; a value that is no whole number in a
// text is no revision. A later valid reply is taken. The same revision, or a higher one
// within reach, is taken with the rest.
void TstSyncPuxar::revisaoDaSerieNuncaRecua_data()
{
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QJsonArray>("puxadas"); // the reply's values of the key, in order
    QTest::addColumn<QString>("depois");     // empty: the pull is refused
    QTest::addColumn<QString>("erro");       // the refusal
    const auto naoAcima = [](const QString &recebida, int atual) {
        return I18n::t(QStringLiteral("sync.erro_serie_revisao_nao_acima"),
                       {{QStringLiteral("recebida"), recebida}, {QStringLiteral("atual"), atual}});
    };
    // The refused value is quoted as it stood in the JSON: a text keeps its quotation marks, as in
    // "abc", and a number appears bare, as in 3. The message thus shows when the type was what was
    // wrong.
    const auto ilegivel = [](const QString &recebida) {
        return I18n::t(QStringLiteral("sync.erro_serie_revisao_ilegivel"), {{QStringLiteral("recebida"), recebida}});
    };
    const QString maxima = QString::number(DatabaseManager::REVISAO_MAXIMA);
    // Revisions count from 0 for A, so 4 is E and 3 is D.
    QTest::newRow("E, depois D") << "4" << QJsonArray{"3"} << QString() << naoAcima("3", 4);
    QTest::newRow("B, depois A") << "1" << QJsonArray{"0"} << QString() << naoAcima("0", 1);
    // The key comes twice and the last value decides. 5 would be accepted from 2, but 1 lies below
    // it, so the pull is refused and 5 is not kept either.
    QTest::newRow("a última vale") << "2" << QJsonArray{"5", "1"} << QString() << naoAcima("1", 2);
    QTest::newRow("texto que não é número") << "2" << QJsonArray{"abc"} << QString() << ilegivel("\"abc\"");
    // The same 3 sent as text is accepted further down; a JSON number is refused whatever its
    // value.
    QTest::newRow("número JSON") << "2" << QJsonArray{3} << QString() << ilegivel("3");
    // A negative text counts as unreadable, not as a revision below the current one, so the
    // message is a different one from that of the rows above.
    QTest::newRow("negativo") << "0" << QJsonArray{"-1"} << QString() << ilegivel("\"-1\"");
    // This value also exceeds the largest jump, but the message expected is the one about the
    // maximum, so that limit is checked first.
    QTest::newRow("o maior inteiro") << "2" << QJsonArray{"2147483647"} << QString()
                                     << I18n::t(QStringLiteral("sync.erro_serie_revisao_acima_maxima"),
                                                {{QStringLiteral("recebida"), "2147483647"},
                                                 {QStringLiteral("maxima"), maxima},
                                                 {QStringLiteral("letras"), QStringLiteral("ZZZ")}});
    // From revision 2 this is one step more than SALTO_MAXIMO_REVISAO allows. The row "o maior
    // salto" uses 2 plus the limit exactly and is accepted, so the two fix the boundary from both
    // sides.
    QTest::newRow("salto") << "2" << QJsonArray{QString::number(3 + DatabaseManager::SALTO_MAXIMO_REVISAO)}
                           << QString()
                           << I18n::t(QStringLiteral("sync.erro_serie_revisao_salto"),
                                      {{QStringLiteral("recebida"), 3 + DatabaseManager::SALTO_MAXIMO_REVISAO},
                                       {QStringLiteral("atual"), 2},
                                       {QStringLiteral("salto"), DatabaseManager::SALTO_MAXIMO_REVISAO}});
    QTest::newRow("a mesma") << "2" << QJsonArray{"2"} << "2" << QString();
    QTest::newRow("acima") << "2" << QJsonArray{"3"} << "3" << QString();
    QTest::newRow("o maior salto") << "2" << QJsonArray{QString::number(2 + DatabaseManager::SALTO_MAXIMO_REVISAO)}
                                   << QString::number(2 + DatabaseManager::SALTO_MAXIMO_REVISAO) << QString();
    // Zero is a real revision, the letter A, and must not be taken for a missing value.
    QTest::newRow("de A para A") << "0" << QJsonArray{"0"} << "0" << QString();
}

void TstSyncPuxar::revisaoDaSerieNuncaRecua()
{
    QFETCH(QString, atual);
    QFETCH(QJsonArray, puxadas);
    QFETCH(QString, depois);
    QFETCH(QString, erro);
    BdTeste t;
    QVERIFY(t.db()->configSet(QStringLiteral("serie_revisao"), atual));
    const QString letraAntes = t.db()->serieLetraAtual();
    LigacaoSyncTeste ligado(t.db());
    // Each reply also brings zone 77, which serves as a marker: if it is in the table, the rest of
    // the reply was applied. The values go into config in order, repeated keys included.
    const auto resposta = [](const QJsonArray &valores) {
        QJsonArray config;
        for (const QJsonValue &v : valores)
            config.append(QJsonObject{{"chave", "serie_revisao"}, {"valor", v}});
        return QJsonDocument(
                   QJsonObject{{"zonas", QJsonArray{objeto(R"({"id":77,"nome":"Terraço","ordem":9,"ativo":1})")}},
                               {"config", config}})
            .toJson(QJsonDocument::Compact);
    };
    QString recusa;
    const bool ok = puxar(ligado, resposta(puxadas), &recusa);
    const auto zona = [&] { return t.valor(QStringLiteral("SELECT COUNT(*) FROM zonas WHERE id = 77")).toInt() == 1; };
    if (depois.isEmpty()) {
        QVERIFY(!ok);
        // The full text is compared, so the reason, the value received and the limits must all
        // match. The stored revision, the series letter and the absent zone then show that nothing
        // was written.
        QCOMPARE(recusa, erro);
        QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), atual);
        QCOMPARE(t.db()->serieLetraAtual(), letraAntes);
        QVERIFY(!zona());
        // The next reply that carries a revision the till can use is taken.
        const QString seguinte = QString::number(atual.toInt() + 1);
        QVERIFY2(puxar(ligado, resposta(QJsonArray{seguinte}), &recusa), qPrintable(recusa));
        QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), seguinte);
        QVERIFY(zona());
        return;
    }
    QVERIFY2(ok, qPrintable(recusa));
    QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), depois);
    QVERIFY(zona());
}

// Every key the server sends is written (credentials protected at rest), except the
// till's own state and the keys that would switch it without its guards.
void TstSyncPuxar::configuracaoGuardaOQueOServidorEnvia()
{
    BdTeste t;
    // Each local value differs from the one the reply sends for the same key, so a key written by
    // mistake would be noticed. The pull is also expected to work with sync_bloqueado at 1, given
    // the reason stored beside it.
    const QList<QPair<QString, QString>> locais{
        {QStringLiteral("sync_cursor_docs"), QStringLiteral("10")},
        {QStringLiteral("sync_cursor_anulacoes"), QStringLiteral("4")},
        {QStringLiteral("sync_bloqueado"), QStringLiteral("1")},
        // Blocked by the numbering: a store blocked after a backup restore pulls nothing.
        {QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")},
        {QStringLiteral("sync_historico_verificado"), QStringLiteral("1")},
        {QStringLiteral("setup_concluido"), QStringLiteral("1")},
        {QStringLiteral("sync_servidor_url"), QStringLiteral("http://loja.local")},
        {QStringLiteral("sync_loja_id"), QStringLiteral("3")},
        {QStringLiteral("idioma"), QStringLiteral("en")},
    };
    for (const auto &par : locais)
        QVERIFY(t.db()->configSet(par.first, par.second));
    LigacaoSyncTeste ligado(t.db());
    RegistoLog log;
    QString erro;
    QVERIFY2(puxar(ligado,
                   "{\"config\":["
                   "{\"chave\":\"loja_nome\",\"valor\":\"Primeiro\"},"
                   "{\"chave\":\"loja_nome\",\"valor\":\"Café Central\"},"
                   "{\"chave\":\"loja_nif\",\"valor\":\"501234567\"},"
                   "{\"chave\":\"loja_pais\"},"
                   "{\"chave\":\"sync_intervalo_min\",\"valor\":\"10\"},"
                   "{\"chave\":\"at_utilizador\",\"valor\":\"501234567/1\"},"
                   "{\"chave\":\"at_password_enc\",\"valor\":\"palavra-AT-secreta\"},"
                   "{\"chave\":\"crypto_key_v1\",\"valor\":\"chave-cripto-secreta\"},"
                   "{\"chave\":\"caixa_contagem_fecho\",\"valor\":\"1\"},"
                   "{\"chave\":\"serie_revisao\",\"valor\":\"3\"},"
                   "{\"chave\":\"pasta_backups\",\"valor\":\"/tmp/x\"},"
                   "{\"chave\":\"sync_cursor_docs\",\"valor\":\"0\"},"
                   "{\"chave\":\"sync_cursor_anulacoes\",\"valor\":\"0\"},"
                   "{\"chave\":\"sync_bloqueado\",\"valor\":\"0\"},"
                   "{\"chave\":\"sync_bloqueado_motivo\",\"valor\":\"\"},"
                   "{\"chave\":\"sync_historico_verificado\",\"valor\":\"0\"},"
                   "{\"chave\":\"setup_concluido\",\"valor\":\"0\"},"
                   "{\"chave\":\"sync_servidor_url\",\"valor\":\"http://outro-servidor\"},"
                   "{\"chave\":\"sync_api_key\",\"valor\":\"chave-alheia\"},"
                   "{\"chave\":\"sync_loja_id\",\"valor\":\"99\"},"
                   "{\"chave\":\"idioma\",\"valor\":\"nl\"},"
                   "{\"valor\":\"sem chave\"},"
                   "{\"chave\":\"  \",\"valor\":\"chave em branco\"}]}",
                   &erro),
             qPrintable(erro));
    DatabaseManager *db = t.db();
    // loja_nome comes twice in the reply and the last value is the one kept.
    QCOMPARE(db->configStr(QStringLiteral("loja_nome")), QStringLiteral("Café Central"));
    QCOMPARE(db->configStr(QStringLiteral("loja_nif")), QStringLiteral("501234567"));
    // The entry had no "valor" and was written as an empty text. The fallback "?" tells the two
    // cases apart: it would come back if the key had not been stored at all.
    QCOMPARE(db->configStr(QStringLiteral("loja_pais"), QStringLiteral("?")), QString());
    QCOMPARE(db->configStr(QStringLiteral("sync_intervalo_min")), QStringLiteral("10"));
    QCOMPARE(db->configStr(QStringLiteral("at_utilizador")), QStringLiteral("501234567/1"));
    // Settings that only arrive this way.
    QCOMPARE(db->configStr(QStringLiteral("caixa_contagem_fecho")), QStringLiteral("1"));
    QCOMPARE(db->configStr(QStringLiteral("serie_revisao")), QStringLiteral("3"));
    QCOMPARE(db->configStr(QStringLiteral("pasta_backups")), QStringLiteral("/tmp/x"));
    // Credentials are stored protected and read back through the protection.
    QVERIFY(ProtecaoCredenciais::ehProtegido(db->configStr(QStringLiteral("at_password_enc"))));
    QVERIFY(ProtecaoCredenciais::ehProtegido(db->configStr(QStringLiteral("crypto_key_v1"))));
    QCOMPARE(db->configCredencial(QStringLiteral("at_password_enc")), QStringLiteral("palavra-AT-secreta"));
    QCOMPARE(db->configCredencial(QStringLiteral("crypto_key_v1")), QStringLiteral("chave-cripto-secreta"));
    // The till's own state, the link and the language keep their local values.
    for (const auto &par : locais)
        QCOMPARE(db->configStr(par.first), par.second);
    // This key had no local value to keep, so it must still be empty after the reply tried to set
    // it.
    QCOMPARE(db->configStr(QStringLiteral("sync_api_key")), QString());
    // An entry without a key, or with one made of spaces, is dropped. The query would find it if
    // it had been stored as NULL or blank.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM config WHERE chave IS NULL OR TRIM(chave) = ''")).toInt(),
             0);
    // Skipped keys are named in the log, never their values.
    for (const char *chave : {"sync_cursor_docs", "sync_cursor_anulacoes", "sync_bloqueado_motivo",
                              "sync_historico_verificado", "setup_concluido", "sync_servidor_url", "sync_api_key",
                              "sync_loja_id", "idioma"})
        QVERIFY2(log.contem(QLatin1String(chave)), chave);
    // The list mixes values that were skipped with the two credentials that were stored: neither
    // kind may appear in the log.
    for (const char *valor : {"chave-alheia", "http://outro-servidor", "palavra-AT-secreta", "chave-cripto-secreta",
                              "sem chave", "chave em branco"})
        QVERIFY2(!log.contem(QLatin1String(valor)), valor);
    // A key that was accepted is not logged, so a key named in the log means that it was skipped.
    QVERIFY(!log.contem(QStringLiteral("caixa_contagem_fecho")));
    // The fiscal context is reloaded after the commit.
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("nome")), QStringLiteral("Café Central"));
}

void TstSyncPuxar::configuracaoModuloFiscal_data()
{
    QTest::addColumn<QString>("enviado");
    // Whether a document exists decides if the module may still change. The store starts at PT in
    // each row, so "PT" under guardado means that the sent value had no effect.
    QTest::addColumn<bool>("comDocumentos");
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("ignorado"); // named in the log
    QTest::newRow("conhecido, sem documentos") << "IE" << false << "IE" << false;
    // Spaces around the code are removed before it is checked, and the trimmed form is what gets
    // stored.
    QTest::newRow("conhecido com espaços") << " NL " << false << "NL" << false;
    QTest::newRow("desconhecido") << "XX" << false << "PT" << true;
    // A lower-case code is refused, not converted to capitals. An ignored value is logged and does
    // not fail the pull.
    QTest::newRow("minúsculas") << "mz" << false << "PT" << true;
    QTest::newRow("vazio") << "" << false << "PT" << true;
    QTest::newRow("conhecido, com documentos") << "IE" << true << "PT" << true;
    // The lock concerns a change of module. Receiving the current one again changes nothing, so no
    // warning is logged even though documents exist.
    QTest::newRow("o mesmo, com documentos") << "PT" << true << "PT" << false;
}

// The fiscal module arrives only as a code the program knows, and only under its lock:
// once a document exists it decides the currency and rates of every sale.
void TstSyncPuxar::configuracaoModuloFiscal()
{
    QFETCH(QString, enviado);
    QFETCH(bool, comDocumentos);
    QFETCH(QString, guardado);
    QFETCH(bool, ignorado);
    BdTeste t;
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    // One row in docs is enough to lock the module.
    if (comDocumentos)
        QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                     "VALUES (1, 1, '2024-01-01', '10:00:00', 'A', 'FS')")));
    LigacaoSyncTeste ligado(t.db());
    RegistoLog log;
    QString erro;
    const QJsonObject par{{QStringLiteral("chave"), QStringLiteral("fiscal_modulo")}, {QStringLiteral("valor"), enviado}};
    QVERIFY2(puxar(ligado, QJsonDocument(QJsonObject{{QStringLiteral("config"), QJsonArray{par}}}).toJson(), &erro),
             qPrintable(erro));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), guardado);
    // The module in memory must agree with the stored one, both when the new code is taken and
    // when it is ignored.
    QCOMPARE(AppFiscal::modulo(), guardado);
    QCOMPARE(log.contem(QStringLiteral("fiscal_modulo")), ignorado);
    // AppFiscal keeps the module after this test's database is gone, so PT is put back and loaded
    // again; otherwise a row that ended in IE or NL would leave it in force for the tests that
    // follow.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));
    AppFiscal::carregar(t.db());
}

void TstSyncPuxar::upsertPorId()
{
    BdTeste t;
    QVERIFY(esvaziar(t, {QStringLiteral("zonas")}));
    const QStringList colunas{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("ordem"),
                              QStringLiteral("armazem_id")};
    QString erro;
    // The function is called directly on the connection, with no client or server. No row has id 3
    // yet, so this call inserts; the same id makes the later call an update.
    QVERIFY2(DatabaseManager::syncUpsertPorId(t.db()->baseDados(), QStringLiteral("zonas"), colunas,
                                              objeto("{\"id\":3,\"nome\":\"Sala\",\"ordem\":2,\"armazem_id\":1}"), &erro),
             qPrintable(erro));
    // ativo is not among the listed columns. It is moved to 0, away from the value the insert
    // left, so that the update can be seen not to touch it.
    QVERIFY(t.sql(QStringLiteral("UPDATE zonas SET ativo = 0 WHERE id = 3")));
    // An update writes the listed columns only (a missing member as NULL) and keeps the rest.
    QVERIFY2(DatabaseManager::syncUpsertPorId(t.db()->baseDados(), QStringLiteral("zonas"), colunas,
                                              objeto("{\"id\":3,\"nome\":\"Sala 2\",\"ordem\":4}"), &erro),
             qPrintable(erro));
    // armazem_id was 1 and is now NULL, because the column is listed but the second object has no
    // such member. A caller that wants a value kept must leave its column out of the list, as
    // happens here with ativo, still 0.
    QCOMPARE(rows(t, QStringLiteral("SELECT id, nome, ordem, ativo, armazem_id FROM zonas")),
             QStringLiteral("3|Sala 2|4|0|NULL"));
    // A NOT NULL column without a member fails with the database's text.
    QVERIFY(!DatabaseManager::syncUpsertPorId(t.db()->baseDados(), QStringLiteral("zonas"), colunas,
                                              objeto("{\"id\":4,\"ordem\":1}"), &erro));
    QVERIFY(!erro.isEmpty());
}

// The class uses Q_OBJECT inside a .cpp file, so the file that moc generates from it has to be
// included below; without it the program would not link.
QTEST_MAIN(TstSyncPuxar)
#include "tst_syncpuxar.moc"
