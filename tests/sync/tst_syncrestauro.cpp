// The history restore against a real HTTP peer: what is inserted and what is skipped by
// uid, the links to local documents and sessions, all-or-nothing failures, rows that were
// waiting to be sent when it ran, local documents whose numbers clash with the history,
// and a reply that goes to a file as it arrives, with a time-out that counts silence.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/servidorsyncfalso.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QByteArray ASSINATURA = QByteArray::fromHex("00ff10203040506070809aabbccddeeff0011223");

// Objects of a restore reply with every column that may not be NULL, and `extra` on top.
QJsonObject comExtra(QJsonObject base, const QJsonObject &extra)
{
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QJsonObject documento(qint64 id, const QString &uid, const QJsonObject &extra = {})
{
    return comExtra({{"id", id},
                     {"uid", uid},
                     {"tipo_doc", 1},
                     {"posto", 1},
                     {"numero", id},
                     {"emitido", true},
                     {"d_doc", "2025-03-01"},
                     {"h_doc", "12:00:00"},
                     {"num_cf", 0},
                     {"tot_liquido", 10},
                     {"tot_iva", 2.3},
                     {"tot_valor", 12.3},
                     {"doc_serie", "250301A"},
                     {"doc_type", "FS"},
                     {"anulado", false},
                     {"n_reimp", 0}},
                    extra);
}

QJsonObject linhaDocumento(const QString &codigo)
{
    return {{"codigo", codigo}, {"designacao", "Prato"}, {"quantidade", 2},   {"preco_unit", 6.15},
            {"iva", 23},        {"valor", 12.3},         {"opr", 1},          {"doc_id", 555}};
}

QJsonObject consulta(const QString &uid, const QJsonObject &extra = {})
{
    return comExtra({{"uid", uid},
                     {"tipo_doc", 9},
                     {"doc_type", "CM"},
                     {"doc_serie", "250301A"},
                     {"numero", 1},
                     {"posto", 1},
                     {"anulado", false},
                     {"consolidada", true}},
                    extra);
}

QJsonObject sessao(const QString &uid, qint64 sessaoLocalId)
{
    return {{"uid", uid},
            {"sessao_local_id", sessaoLocalId},
            {"posto", 1},
            {"estado", "fechada"},
            {"saldo_inicial", 50},
            {"data_abertura", "2025-03-01 09:00:00"}};
}

QJsonObject movimento(const QString &uid, const QJsonValue &sessaoId)
{
    QJsonObject m{{"uid", uid}, {"lid", 1}, {"posto", 1}, {"d", "2025-03-01"}, {"valor", 10}, {"tipo", "entrada"}};
    if (!sessaoId.isUndefined())
        m.insert("sessao_id", sessaoId);
    return m;
}

// A document, a consultation, a session and a movement that the till already holds, all
// pushed (every cursor at its table's highest id).
bool historicoLocal(BdTeste &t)
{
    return t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                "VALUES (1, 1, 1, '2025-01-01', '10:00:00', 'S', 'FS', 'doc-a')"))
           && t.sql(QStringLiteral("INSERT INTO doc_linhas (doc_id, codigo) VALUES (1, 'LOCAL')"))
           && t.sql(QStringLiteral("INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, uid) "
                                   "VALUES (1, 9, 'CM', 'S', 1, 'cm-local')"))
           && t.sql(QStringLiteral("INSERT INTO caixa_sessao (id, estado, uid) VALUES (1, 'fechada', 's-local')"))
           && t.sql(QStringLiteral("INSERT INTO caixa (id, lid, d, sessao_id, uid) VALUES (1, 1, '2025-01-01', 1, "
                                   "'m-local')"))
           && t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("1"))
           && t.db()->configSet(QStringLiteral("sync_cursor_consultas"), QStringLiteral("1"))
           && t.db()->configSet(QStringLiteral("sync_cursor_caixasessao"), QStringLiteral("1"))
           && t.db()->configSet(QStringLiteral("sync_cursor_caixa"), QStringLiteral("1"));
}

QJsonObject respostaCompleta()
{
    return {
        {"ok", true},
        {"docs",
         QJsonArray{documento(101, "doc-a", {{"linhas", QJsonArray{linhaDocumento("IGNORAR")}}}),
                    documento(102, "doc-b",
                              {{"key_bin", QString::fromLatin1(ASSINATURA.toBase64())},
                               {"linhas", QJsonArray{linhaDocumento("L1"), linhaDocumento("L2")}}}),
                    documento(103, "doc-c")}},
        {"consultas",
         QJsonArray{consulta("cm-1", {{"numero", 11}, {"doc_id_final", 102}, {"linhas", QJsonArray{linhaDocumento("C1")}}}),
                    consulta("cm-2", {{"numero", 12}, {"doc_id_final", 101}}),
                    consulta("cm-3", {{"numero", 13}, {"doc_id_final", 999}}), consulta("cm-4", {{"numero", 14}}),
                    consulta("cm-local")}},
        {"caixa_sessoes", QJsonArray{sessao("s-local", 8), sessao("s-nova", 7), sessao("s-zero", 0)}},
        {"caixa_movimentos",
         QJsonArray{movimento("m1", 7), movimento("m2", 8), movimento("m3", 99), movimento("m4", QJsonValue()),
                    movimento("m-local", 7)}},
    };
}

qint64 id(BdTeste &t, const QString &tabela, const QString &uid)
{
    return t.valor(QStringLiteral("SELECT id FROM %1 WHERE uid = '%2'").arg(tabela, uid)).toLongLong();
}

QVariant coluna(BdTeste &t, const QString &tabela, const QString &col, const QString &uid)
{
    return t.valor(QStringLiteral("SELECT %1 FROM %2 WHERE uid = '%3'").arg(col, tabela, uid));
}

QString cursor(BdTeste &t, const char *chave)
{
    return t.db()->configStr(QLatin1String(chave));
}

} // namespace

class TstSyncRestauro : public QObject
{
    Q_OBJECT

private slots:
    void insereELigaPorUid();
    void repetirNaoInsereNada();
    void respostaVaziaSobeCursores();
    void cursorAcimaNaoDesce();
    void falhaDesfazTudo_data();
    void falhaDesfazTudo();
    void recusaOuSemCondicoes_data();
    void recusaOuSemCondicoes();
    void pendentesSaemDepois();
    void ocupadoRecusa();
    void colisaoDeNumeracao_data();
    void colisaoDeNumeracao();
    void respostaVaiParaFicheiro();
    void tempoContaSilencio_data();
    void tempoContaSilencio();
    void surrogatesSemParSubstituidos();
};

void TstSyncRestauro::insereELigaPorUid()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(respostaCompleta()));

    QString erro;
    int totalDocs = -1, totalConsultas = -1;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, &totalDocs, &totalConsultas), qPrintable(erro));
    QVERIFY(erro.isEmpty());
    QCOMPARE(totalDocs, 3);
    QCOMPARE(totalConsultas, 5);
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::RESTAURAR);
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).metodo, QByteArray("GET"));
    QCOMPARE(pedidos.at(0).alvo, QByteArray("/api/sync/restaurar.php?loja_id=3"));

    // Documents: the known one keeps its own line; the new ones come with theirs.
    QCOMPARE(contar(t, "docs"), 3);
    QCOMPARE(t.valor(QStringLiteral("SELECT group_concat(codigo) FROM doc_linhas WHERE doc_id = 1")).toString(),
             QStringLiteral("LOCAL"));
    const qint64 docB = id(t, "docs", "doc-b");
    QVERIFY(docB > 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT group_concat(codigo) FROM (SELECT codigo FROM doc_linhas "
                                    "WHERE doc_id = %1 ORDER BY id)")
                         .arg(docB))
                 .toString(),
             QStringLiteral("L1,L2"));
    QCOMPARE(contar(t, "doc_linhas"), 3);
    QCOMPARE(coluna(t, "docs", "key_bin", "doc-b").toByteArray(), ASSINATURA);
    QCOMPARE(coluna(t, "docs", "typeof(key_bin) || length(key_bin)", "doc-c").toString(), QStringLiteral("blob0"));
    QCOMPARE(coluna(t, "docs", "emitido", "doc-b").toInt(), 1);
    QCOMPARE(coluna(t, "docs", "typeof(anulado)", "doc-b").toString(), QStringLiteral("integer"));
    QCOMPARE(coluna(t, "docs", "tot_valor", "doc-b").toDouble(), 12.3);
    QVERIFY(coluna(t, "docs", "cliente_morada", "doc-b").isNull());
    QCOMPARE(coluna(t, "docs", "numero", "doc-c").toInt(), 103);

    // Consultations: linked to the local id of their final document, when the reply has it.
    QCOMPARE(contar(t, "consultas"), 5);
    QCOMPARE(coluna(t, "consultas", "doc_id_final", "cm-1").toLongLong(), docB);
    QCOMPARE(coluna(t, "consultas", "doc_id_final", "cm-2").toLongLong(), 1);
    QVERIFY(coluna(t, "consultas", "doc_id_final", "cm-3").isNull());
    QVERIFY(coluna(t, "consultas", "doc_id_final", "cm-4").isNull());
    QVERIFY(coluna(t, "consultas", "conta_aberta_id", "cm-1").isNull());
    QCOMPARE(t.valor(QStringLiteral("SELECT codigo FROM consulta_linhas WHERE consulta_id = %1")
                         .arg(id(t, "consultas", "cm-1")))
                 .toString(),
             QStringLiteral("C1"));

    // Sessions and movements: a movement's session is the local one of the reply's id.
    QCOMPARE(contar(t, "caixa_sessao"), 3);
    const qint64 nova = id(t, "caixa_sessao", "s-nova");
    QCOMPARE(coluna(t, "caixa", "sessao_id", "m1").toLongLong(), nova);
    QCOMPARE(coluna(t, "caixa", "sessao_id", "m2").toLongLong(), 1);
    QCOMPARE(coluna(t, "caixa", "sessao_id", "m3").toLongLong(), 0);
    QCOMPARE(coluna(t, "caixa", "sessao_id", "m4").toLongLong(), 0);
    QCOMPARE(contar(t, "caixa"), 5);

    // Nothing restored goes back to the server.
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
    QCOMPARE(cursor(t, "sync_cursor_docs"), QString::number(id(t, "docs", "doc-c")));
}

void TstSyncRestauro::repetirNaoInsereNada()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(respostaCompleta()));
    QString erro;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr), qPrintable(erro));
    const QList<QVariantList> antes = t.linhas(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM docs), (SELECT COUNT(*) FROM doc_linhas), (SELECT COUNT(*) FROM consultas), "
        "(SELECT COUNT(*) FROM caixa_sessao), (SELECT COUNT(*) FROM caixa)"));

    QVariantMap mapa;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "restaurarHistoricoQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa.value(QStringLiteral("ok")).toBool(), true);
    QCOMPARE(mapa.value(QStringLiteral("erro")).toString(), QString());
    QCOMPARE(mapa.value(QStringLiteral("totalDocs")).toInt(), 3);
    QCOMPARE(mapa.value(QStringLiteral("totalConsultas")).toInt(), 5);
    const QList<QVariantList> depois = t.linhas(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM docs), (SELECT COUNT(*) FROM doc_linhas), (SELECT COUNT(*) FROM consultas), "
        "(SELECT COUNT(*) FROM caixa_sessao), (SELECT COUNT(*) FROM caixa)"));
    QCOMPARE(depois, antes);
    QCOMPARE(antes.at(0), (QVariantList{3, 3, 5, 3, 5}));
}

void TstSyncRestauro::respostaVaziaSobeCursores()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                 "VALUES (9, 1, 9, '2025-01-01', '10:00:00', 'S', 'FS')")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("9")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa (id, lid, d) VALUES (4, 1, '2025-01-01')")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_caixa"), QStringLiteral("4")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM caixa WHERE id = 4")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_consultas"), QStringLiteral("0")));

    QString erro;
    QVERIFY2(t.db()->syncRestaurarHistorico(QJsonObject{{"ok", true}}, &erro), qPrintable(erro));
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("9"));
    QCOMPARE(cursor(t, "sync_cursor_consultas"), QStringLiteral("0")); // row 1 waits to be sent
    QCOMPARE(cursor(t, "sync_cursor_caixasessao"), QStringLiteral("1"));
    QCOMPARE(cursor(t, "sync_cursor_caixa"), QStringLiteral("4"));
}

void TstSyncRestauro::cursorAcimaNaoDesce()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("50")));
    QVERIFY(t.db()->avancarCursorMaxId(QStringLiteral("docs"), QStringLiteral("sync_cursor_docs")));
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("50"));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("abc")));
    QVERIFY(t.db()->avancarCursorMaxId(QStringLiteral("docs"), QStringLiteral("sync_cursor_docs")));
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("1"));
}

void TstSyncRestauro::falhaDesfazTudo_data()
{
    QTest::addColumn<QJsonObject>("dados");
    QTest::addColumn<QString>("fimDoErro");
    const QJsonObject bom = respostaCompleta();
    QJsonObject dois = bom;
    dois.insert("caixa_movimentos", QJsonArray{movimento("", 7), movimento("m9", 7), movimento("", 8)});
    QTest::newRow("dois uid vazios") << dois << QStringLiteral(" — tabela: caixa");
    QJsonObject semTipo = bom;
    QJsonObject doc = documento(104, "doc-d");
    doc.remove("tipo_doc");
    semTipo.insert("docs", QJsonArray{documento(105, "doc-e"), doc});
    QTest::newRow("documento sem tipo") << semTipo << QStringLiteral(" — tabela: docs");
    QJsonObject linhaMa = bom;
    QJsonObject linha = linhaDocumento("X");
    linha.insert("valor", QJsonValue::Null);
    linhaMa.insert("consultas", QJsonArray{consulta("cm-9", {{"linhas", QJsonArray{linha}}})});
    QTest::newRow("linha de consulta sem valor") << linhaMa << QStringLiteral(" — tabela: consulta_linhas");
}

void TstSyncRestauro::falhaDesfazTudo()
{
    QFETCH(QJsonObject, dados);
    QFETCH(QString, fimDoErro);
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(dados));

    QString erro;
    int totalDocs = -1;
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr));
    QVERIFY2(erro.endsWith(fimDoErro), qPrintable(erro));
    QVERIFY(erro.size() > fimDoErro.size());
    QCOMPARE(totalDocs, int(dados.value("docs").toArray().size()));
    for (const char *tabela : {"docs", "doc_linhas", "consultas", "caixa_sessao", "caixa"})
        QCOMPARE(contar(t, tabela), 1);
    for (const char *chave : {"sync_cursor_docs", "sync_cursor_consultas", "sync_cursor_caixasessao",
                              "sync_cursor_caixa"})
        QCOMPARE(cursor(t, chave), QStringLiteral("1"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstSyncRestauro::recusaOuSemCondicoes_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("erro");
    QTest::newRow("recusa") << "recusa" << QStringLiteral("loja desconhecida");
    QTest::newRow("recusa sem texto") << "recusa sem texto" << I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("ok numerico") << "ok numerico" << I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("corpo cortado") << "cortado" << I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("corpo sem objeto") << "lista" << I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
    QTest::newRow("nao configurado") << "nao configurado" << I18n::t(QStringLiteral("sync.erro_nao_configurado"));
    QTest::newRow("sem base de dados") << "sem bd" << I18n::t(QStringLiteral("sync.erro_sem_bd_local"));
}

void TstSyncRestauro::recusaOuSemCondicoes()
{
    QFETCH(QString, caso);
    QFETCH(QString, erro);
    BdTeste t;
    LigacaoSyncTeste ligado(caso == QLatin1String("sem bd") ? nullptr : t.db());
    QVERIFY(ligado.ok());
    QJsonObject completa = respostaCompleta();
    if (caso == QLatin1String("recusa")) {
        completa.insert("ok", false);
        completa.insert("erro", "loja desconhecida");
    } else if (caso == QLatin1String("recusa sem texto")) {
        completa.insert("ok", false);
    } else if (caso == QLatin1String("ok numerico")) {
        completa.insert("ok", 1);
    } else if (caso == QLatin1String("nao configurado")) {
        ligado.cliente.configurar(ligado.servidor.url(), QString(), LigacaoSyncTeste::LOJA);
    }
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(completa));
    // "ok" true comes first, then the body breaks off or is no object.
    const QByteArray corpo = "{\"ok\":true," + QJsonDocument(completa).toJson(QJsonDocument::Compact).mid(1);
    if (caso == QLatin1String("cortado"))
        ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::bruta(corpo.left(corpo.size() - 40)));
    else if (caso == QLatin1String("lista"))
        ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::bruta("[" + corpo + "]"));

    QVariantMap mapa;
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "restaurarHistoricoQml", Q_RETURN_ARG(QVariantMap, mapa)));
    QCOMPARE(mapa.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(mapa.value(QStringLiteral("erro")).toString(), erro);
    QCOMPARE(mapa.value(QStringLiteral("totalDocs")).toInt(), 0);
    QCOMPARE(mapa.value(QStringLiteral("totalConsultas")).toInt(), 0);
    QCOMPARE(contar(t, "docs"), 0);
    const bool pediu = caso != QLatin1String("nao configurado") && caso != QLatin1String("sem bd");
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::RESTAURAR), pediu ? 1 : 0);
}

void TstSyncRestauro::pendentesSaemDepois()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    // One document not pushed yet, and the till's cash session open.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                 "VALUES (2, 1, 2, '2025-01-01', '10:00:00', 'S', 'FS', 'doc-pendente')")));
    QVERIFY(abrirCaixaTeste(t));
    const qint64 sessaoAberta = t.db()->sessaoCaixaAberta(1);
    QVERIFY(sessaoAberta > 1);

    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(respostaCompleta()));
    // A sale made at the till while the restore waits for the server; a sync run asked for
    // meanwhile is refused without a signal.
    DocumentoEmitido venda;
    bool ocupado = false;
    QString erroRun;
    QSignalSpy sinais(&ligado.cliente, &WebSyncClient::sincronizacaoConcluida);
    ligado.servidor.aoReceber(ServidorSyncFalso::RESTAURAR, [&](const PedidoSync &) {
        ocupado = t.db()->trabalhoExclusivoEmCurso();
        ligado.cliente.sincronizarAgora(&erroRun);
        venda = t.db()->registarVendaReal(0, {linhaTeste(0, "X", "Menu", 12.30, 23, 1)},
                                          {parcelaTeste("cash", 12.30, 20)}, 1, {}, QString(), QString(), QString(),
                                          QString(), QString());
    });
    QString erro;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr), qPrintable(erro));
    QVERIFY(ocupado);
    QCOMPARE(erroRun, DatabaseManager::mensagemTrabalhoEmCurso());
    QCOMPARE(sinais.count(), 0);
    QVERIFY2(venda.ok, qPrintable(venda.erro));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());

    // The cursors stop just below the first row that was waiting.
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("1"));
    QCOMPARE(cursor(t, "sync_cursor_caixasessao"), QString::number(sessaoAberta - 1));

    // The next push carries the waiting document, the sale and the restored documents above
    // them (the server knows these by uid); the open session only after it is closed.
    QString erroPush;
    QVERIFY2(ligado.cliente.empurrarPendentes(&erroPush, nullptr), qPrintable(erroPush));
    QJsonObject enviado = ligado.servidor.pedidos(ServidorSyncFalso::PUSH).at(0).json();
    QStringList uids;
    for (const QJsonValue &d : enviado.value("docs").toArray())
        uids.append(d.toObject().value("uid").toString());
    const QString uidVenda = t.valor(QStringLiteral("SELECT uid FROM docs WHERE id = %1").arg(venda.doc_id)).toString();
    QCOMPARE(uids, (QStringList{QStringLiteral("doc-pendente"), uidVenda, QStringLiteral("doc-b"),
                                QStringLiteral("doc-c")}));
    QVERIFY(enviado.value("caixa_sessao").toArray().isEmpty());

    double esperado = 0, diferenca = 0;
    QVERIFY(t.db()->caixaFechar(1, 0, false, &esperado, &diferenca, &erroPush, 1));
    QVERIFY2(ligado.cliente.empurrarPendentes(&erroPush, nullptr), qPrintable(erroPush));
    enviado = ligado.servidor.pedidos(ServidorSyncFalso::PUSH).last().json();
    QList<qint64> sessoes;
    for (const QJsonValue &s : enviado.value("caixa_sessao").toArray())
        sessoes.append(s.toObject().value("id").toVariant().toLongLong());
    QVERIFY(sessoes.contains(sessaoAberta));
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
}

void TstSyncRestauro::ocupadoRecusa()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    TrabalhoExclusivo outro(t.db());
    QString erro;
    int totalDocs = -1;
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr));
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    QCOMPARE(totalDocs, 0);
    QVERIFY(ligado.servidor.pedidos().isEmpty());
    QVERIFY(t.db()->trabalhoExclusivoEmCurso());
}

// A restored document or consultation whose type, series and number the till already holds
// is that row only under the same uid, or when neither has one; anything else is a clash,
// and then nothing is restored and the sync is blocked. Never two rows of one identity.
void TstSyncRestauro::colisaoDeNumeracao_data()
{
    QTest::addColumn<QJsonObject>("dados");
    QTest::addColumn<QString>("colisao"); // the first clashing document; empty: no clash

    // The till holds FS S/1 "doc-a" and CM S/1 "cm-local" (historicoLocal), and FS S/2 without
    // a uid. Server documents 201 and 202 stand for FS S/1 and FS S/2.
    const auto fs = [](qint64 id, int numero, const QJsonValue &uid) {
        QJsonObject d = documento(id, QString(), {{"doc_serie", "S"}, {"numero", numero}});
        if (uid.isUndefined())
            d.remove("uid");
        else
            d.insert("uid", uid);
        return d;
    };
    const auto resposta = [](const QJsonArray &docs, const QJsonArray &consultas = {}) {
        return QJsonObject{{"ok", true}, {"docs", docs}, {"consultas", consultas}};
    };
    const QJsonValue semUid(QJsonValue::Undefined);
    QTest::newRow("mesmo uid") << resposta({fs(201, 1, "doc-a")}) << QString();
    QTest::newRow("nenhum tem uid: a mesma linha, e a consulta liga-se a ela")
        << resposta({fs(202, 2, semUid)}, {consulta("cm-9", {{"doc_serie", "S"}, {"numero", 9}, {"doc_id_final", 202}})})
        << QString();
    QTest::newRow("uid vazio ou nulo conta como nenhum") << resposta({fs(202, 2, ""), fs(202, 2, QJsonValue())})
                                                        << QString();
    QTest::newRow("outro uid") << resposta({documento(105, "doc-e"), fs(201, 1, "doc-x")}) << QStringLiteral("FS S/1");
    QTest::newRow("só o local tem uid") << resposta({fs(201, 1, semUid)}) << QStringLiteral("FS S/1");
    QTest::newRow("só o restaurado tem uid") << resposta({fs(202, 2, "doc-y")}) << QStringLiteral("FS S/2");
    QTest::newRow("dois do servidor com o mesmo número") << resposta({fs(203, 3, "doc-p"), fs(204, 3, "doc-q")})
                                                         << QStringLiteral("FS S/3");
    QTest::newRow("consulta com outro uid") << resposta({fs(203, 3, "doc-p")}, {consulta("cm-x", {{"doc_serie", "S"}})})
                                            << QStringLiteral("CM S/1");
}

void TstSyncRestauro::colisaoDeNumeracao()
{
    QFETCH(QJsonObject, dados);
    QFETCH(QString, colisao);
    BdTeste t;
    QVERIFY(historicoLocal(t));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (id, tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) "
                                 "VALUES (2, 1, 2, '2025-01-01', '11:00:00', 'S', 'FS')")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("2")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(dados));

    QString erro;
    const bool ok = ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr);
    const QString repetidos = QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT 1 FROM %1 GROUP BY doc_type, doc_serie, tipo_doc, numero HAVING COUNT(*) > 1)");
    QCOMPARE(t.valor(repetidos.arg(QStringLiteral("docs"))).toInt(), 0);
    QCOMPARE(t.valor(repetidos.arg(QStringLiteral("consultas"))).toInt(), 0);
    if (colisao.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QCOMPARE(contar(t, "docs"), 2);
        QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
        // A consultation whose final document is the local row without a uid links to it.
        if (contar(t, "consultas") == 2)
            QCOMPARE(coluna(t, "consultas", "doc_id_final", "cm-9").toLongLong(), 2);
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_restauro_colisao"), {{QStringLiteral("documento"), colisao}}));
    // Nothing restored, the local documents kept, and the sync blocked for the numbering.
    QCOMPARE(contar(t, "docs"), 2);
    QCOMPARE(contar(t, "consultas"), 1);
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("2"));
    QVERIFY(t.db()->configBool(QStringLiteral("sync_bloqueado")));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

// The reply is written to a file in the data folder while it arrives, never held whole,
// and the file goes when the restore ends. The server's members come in any order (the
// double writes them alphabetically: the consultations before the documents they name).
void TstSyncRestauro::respostaVaiParaFicheiro()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QJsonObject dados = respostaCompleta();
    QJsonArray docs = dados.value("docs").toArray();
    docs.append(documento(104, "doc-d", {{"obs", QString(200000, QLatin1Char('x'))}}));
    dados.insert("docs", docs);
    const QByteArray corpo = QJsonDocument(dados).toJson(QJsonDocument::Compact);
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::aosPoucos(corpo, corpo.size() / 8, 40));
    // One left behind by a restore that was cut short goes too.
    QFile deixado(t.pasta() + QStringLiteral("/restauro_abc123.json"));
    QVERIFY(deixado.open(QIODevice::WriteOnly) && deixado.write("{\"ok\":") > 0);
    deixado.close();

    const QStringList padrao{QStringLiteral("restauro_*")};
    bool parteNoDisco = false;
    QTimer amostra;
    QObject::connect(&amostra, &QTimer::timeout, [&] {
        for (const QFileInfo &f : QDir(t.pasta()).entryInfoList(padrao, QDir::Files))
            parteNoDisco = parteNoDisco || (f.size() > 10 && f.size() < corpo.size());
    });
    amostra.start(5);
    QString erro;
    int totalDocs = 0;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr), qPrintable(erro));
    amostra.stop();
    QVERIFY(parteNoDisco);
    QVERIFY(QDir(t.pasta()).entryList(padrao, QDir::Files).isEmpty());
    QCOMPARE(totalDocs, 4);
    QCOMPARE(coluna(t, "docs", "length(obs)", "doc-d").toInt(), 200000);
    QCOMPARE(coluna(t, "consultas", "doc_id_final", "cm-1").toLongLong(), id(t, "docs", "doc-b"));
    QCOMPARE(coluna(t, "caixa", "sessao_id", "m1").toLongLong(), id(t, "caixa_sessao", "s-nova"));
}

// The reply's time-out counts silence, not the whole transfer: a slow reply that never
// stops for long arrives whole; a pause longer than the time-out fails it.
void TstSyncRestauro::tempoContaSilencio_data()
{
    QTest::addColumn<int>("intervaloMs");
    QTest::addColumn<bool>("soLeitura");
    QTest::addColumn<QString>("erroEsperado"); // empty: success
    QTest::newRow("lenta, sem pausas longas") << 60 << false << QString();
    QTest::newRow("uma pausa maior que o tempo") << 700 << false << QStringLiteral("timeout");
    QTest::newRow("o ficheiro não aceita escrita") << 60 << true << QStringLiteral("escrita");
}

void TstSyncRestauro::tempoContaSilencio()
{
    QFETCH(int, intervaloMs);
    QFETCH(bool, soLeitura);
    QFETCH(QString, erroEsperado);
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    const QByteArray corpo = QJsonDocument(respostaCompleta()).toJson(QJsonDocument::Compact);
    // Twelve pieces at 60 ms take longer than the 400 ms of silence allowed.
    servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::aosPoucos(corpo, corpo.size() / 12 + 1, intervaloMs));
    QBuffer destino;
    destino.open(soLeitura ? QIODevice::ReadOnly : QIODevice::WriteOnly);
    if (soLeitura)
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    const QUrl url(servidor.url() + ServidorSyncFalso::RESTAURAR);
    bool ok = false;
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    WebSyncClient::pedidoParaFicheiro(url, QStringLiteral("k"), &destino, &ok, &erro, 400);
    if (erroEsperado.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QVERIFY(relogio.elapsed() > 400);
        QCOMPARE(destino.data(), corpo);
        QCOMPARE(servidor.pedidos().at(0).cabecalho("Authorization"), QByteArray("Bearer k"));
    } else if (erroEsperado == QLatin1String("timeout")) {
        QVERIFY(!ok);
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_timeout_servidor"), {{QStringLiteral("url"), url.toString()}}));
    } else {
        QVERIFY(!ok);
        QVERIFY2(erro.startsWith(I18n::t(QStringLiteral("sync.erro_guardar_resposta"), {{QStringLiteral("erro"), QString()}})),
                 qPrintable(erro));
    }
}

// A surrogate escape without its partner becomes U+FFFD, as everywhere else a text enters;
// whole pairs stay. Long runs put escapes across the reader's block boundaries.
void TstSyncRestauro::surrogatesSemParSubstituidos()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QJsonObject dados = respostaCompleta();
    dados.insert("docs", QJsonArray{documento(201, "doc-s1", {{"obs", "@1@"}}), documento(202, "doc-s2", {{"obs", "@2@"}}),
                                    documento(203, "doc-s3", {{"obs", "@3@"}})});
    QByteArray corpo = QJsonDocument(dados).toJson(QJsonDocument::Compact);
    corpo.replace("@1@", "a\\uD800b\\uDC00c\\uD800\\uD801\\uDC00\\\\uD800\\uD800");
    corpo.replace("@2@", QByteArray("\\uD800y").repeated(30000));
    corpo.replace("@3@", QByteArray("z\\uD83D\\uDE00").repeated(20000));
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::bruta(corpo));

    QString erro;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr), qPrintable(erro));
    const QString fffd(QChar(0xFFFD));
    const QString par = QString::fromUtf16(u"\U0001F600");
    QCOMPARE(coluna(t, "docs", "obs", "doc-s1").toString(),
             QStringLiteral("a") + fffd + QStringLiteral("b") + fffd + QStringLiteral("c") + fffd
                 + QString::fromUtf16(u"\U00010400") + QStringLiteral("\\uD800") + fffd);
    QCOMPARE(coluna(t, "docs", "obs", "doc-s2").toString(), (fffd + QStringLiteral("y")).repeated(30000));
    QCOMPARE(coluna(t, "docs", "obs", "doc-s3").toString(), (QStringLiteral("z") + par).repeated(20000));
    // Stored as UTF-8 that reads back to the same text.
    for (const char *uid : {"doc-s1", "doc-s2", "doc-s3"}) {
        const QByteArray bytes = coluna(t, "docs", "CAST(obs AS BLOB)", QLatin1String(uid)).toByteArray();
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
    }
}

QTEST_MAIN(TstSyncRestauro)
#include "tst_syncrestauro.moc"
