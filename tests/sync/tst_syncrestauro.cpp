// The history restore against a real HTTP peer: what is inserted and what is skipped by
// uid, the links to local documents and sessions, all-or-nothing failures, rows that were
// waiting to be sent when it ran, local documents whose numbers clash with the history,
// elements of the reply that fail their checks, and a reply that goes to a file as it
// arrives, kept to a minimum pace and a deadline.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "db/leitorhistorico.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"
#include "support/servidorsyncfalso.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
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
                     {"tipo_doc", 10},
                     {"doc_type", "CM"},
                     {"doc_serie", "250301A"},
                     {"numero", 1},
                     {"posto", 1},
                     {"d_doc", "2025-03-01"},
                     {"h_doc", "11:00:00"},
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
                                   "VALUES (1, 10, 'CM', 'S', 1, 'cm-local')"))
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

// The day of the till's clock in the checks' tests.
const QDate HOJE(2026, 3, 1);

// Documents 1 to n of `serie`, each signed over its predecessor as the till signs (the
// hash text written out by hand).
QJsonArray documentosAssinados(const QString &serie, int n)
{
    QJsonArray docs;
    QByteArray anterior;
    for (int i = 1; i <= n; ++i) {
        const QString dia = HOJE.toString(Qt::ISODate);
        const QString hora = QStringLiteral("10:0%1:00").arg(i);
        const QByteArray chave = QCryptographicHash::hash(
            textoHashTeste(dia, hora, QStringLiteral("FS"), serie, i, 12.3, anterior), QCryptographicHash::Sha1);
        docs.append(documento(300 + i, QStringLiteral("ok-%1").arg(i),
                              {{"doc_serie", serie},
                               {"numero", i},
                               {"d_doc", dia},
                               {"d_sys", dia},
                               {"h_doc", hora},
                               {"key_bin", QString::fromLatin1(chave.toBase64())}}));
        anterior = chave;
    }
    return docs;
}

// Every FS document of `serie` signed over its predecessor, checked against the hash
// text written out by hand.
bool cadeiaVerifica(BdTeste &t, const QString &serie)
{
    QByteArray anterior;
    for (const QVariantList &r : t.linhas(QStringLiteral("SELECT d_doc, h_doc, numero, tot_valor, key_bin FROM docs "
                                                         "WHERE doc_type = 'FS' AND doc_serie = '%1' ORDER BY numero")
                                              .arg(serie))) {
        const QByteArray chave = QCryptographicHash::hash(textoHashTeste(r.at(0).toString(), r.at(1).toString(),
                                                                         QStringLiteral("FS"), serie, r.at(2).toInt(),
                                                                         r.at(3).toDouble(), anterior),
                                                          QCryptographicHash::Sha1);
        if (chave != r.at(4).toByteArray())
            return false;
        anterior = chave;
    }
    return !anterior.isEmpty();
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

// Files of the data folder that belong to the owner and only look like the restore's.
const char *const FICHEIROS_DO_DONO[] = {"restauro_clientes.json", "restauro_2025.json", "restauro_abc123.json"};

bool escreverFicheirosDoDono(const QString &pasta)
{
    for (const char *nome : FICHEIROS_DO_DONO) {
        if (!escreverFicheiro(pasta + QLatin1Char('/') + QLatin1String(nome), QByteArray("{\"dono\": \"") + nome + "\"}"))
            return false;
    }
    return true;
}

// The owner's files that are gone or changed; empty when all are as written.
QStringList ficheirosDoDonoMexidos(const QString &pasta)
{
    QStringList mexidos;
    for (const char *nome : FICHEIROS_DO_DONO) {
        if (lerFicheiro(pasta + QLatin1Char('/') + QLatin1String(nome)) != QByteArray("{\"dono\": \"") + nome + "\"}")
            mexidos << QLatin1String(nome);
    }
    return mexidos;
}

// What a restore writes in the data folder: every file but the stores' own (a database,
// its companions, its job lock) and the owner's.
QStringList ficheirosDoRestauro(const QString &pasta)
{
    QStringList nomes;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files)) {
        bool doDono = false;
        for (const char *n : FICHEIROS_DO_DONO)
            doDono = doDono || nome == QLatin1String(n);
        if (!doDono && !nome.startsWith(QLatin1String("loja.sqlite")) && !nome.startsWith(QLatin1String("outra_loja.sqlite")))
            nomes << nome;
    }
    return nomes;
}

// The reply a restore is receiving (or a killed one left) in the folder, once some of it
// is on the disk; empty until then.
QString respostaNaPasta(const QString &pasta)
{
    for (const QString &nome : ficheirosDoRestauro(pasta)) {
        const QFileInfo f(pasta + QLatin1Char('/') + nome);
        if (!nome.endsWith(QLatin1String(".lock")) && f.size() > 0)
            return f.filePath();
    }
    return QString();
}

// A whole history that takes a few seconds to arrive in small pieces.
RespostaSync historicoLento()
{
    QJsonObject dados = respostaCompleta();
    QJsonArray docs = dados.value("docs").toArray();
    docs.append(documento(104, "doc-d", {{"obs", QString(150000, QLatin1Char('x'))}}));
    dados.insert("docs", docs);
    return RespostaSync::aosPoucos(QJsonDocument(dados).toJson(QJsonDocument::Compact), 1024, 30);
}

// Another program linked to the test server as store `loja`, restoring the history of the
// store `caminho` when told.
std::unique_ptr<SegundoPrograma> outroARestaurar(const LigacaoSyncTeste &ligado, const QString &caminho, int loja)
{
    return std::make_unique<SegundoPrograma>(QStringLiteral("restaurar"), caminho, ligado.variaveisOutroPrograma(loja));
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
    void elementoInvalidoRecusaTudo_data();
    void elementoInvalidoRecusaTudo();
    void momentoPoucoAFrenteDoRelogio_data();
    void momentoPoucoAFrenteDoRelogio();
    void ritmoDaTransferencia_data();
    void ritmoDaTransferencia();
    void tetoDaTransferencia_data();
    void tetoDaTransferencia();
    void restauroLentoLibertaTudo_data();
    void restauroLentoLibertaTudo();
    void textosDoServidorLimitados_data();
    void textosDoServidorLimitados();
    void surrogatesSemParSubstituidos();
    void restauroSoApagaOsSeusFicheiros();
    void respostaDeRestauroMortoSaiNoArranque();
};

void TstSyncRestauro::insereELigaPorUid()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(respostaCompleta()));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    const QString de = QStringLiteral("2020-01-01"), ate = QStringLiteral("2030-12-31");
    QCOMPARE(relatorioDiferenteDosDocumentos(t, de, ate), QString());

    QString erro;
    int totalDocs = -1, totalConsultas = -1;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, &totalDocs, &totalConsultas), qPrintable(erro));
    QVERIFY(erro.isEmpty());
    // The sync page's counts and the sales report follow the restored rows.
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    QCOMPARE(relatorioDiferenteDosDocumentos(t, de, ate), QString());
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
    QJsonObject semSerie = bom;
    QJsonObject doc = documento(104, "doc-d");
    doc.remove("doc_serie");
    semSerie.insert("docs", QJsonArray{documento(105, "doc-e"), doc});
    QTest::newRow("documento sem série") << semSerie << QStringLiteral(" — tabela: docs");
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
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());

    QString erro;
    int totalDocs = -1;
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr));
    QVERIFY2(erro.endsWith(fimDoErro), qPrintable(erro));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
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
    QCOMPARE(erroRun, DatabaseManager::mensagemTrabalhoEmCurso(DatabaseManager::Trabalho::RestauroHistorico));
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
// and then nothing is restored and the sync is blocked. Two documents of one identity
// inside the reply are the server's fault: refused too, saying so, and the sync goes on.
// Never two rows of one identity.
void TstSyncRestauro::colisaoDeNumeracao_data()
{
    QTest::addColumn<QJsonObject>("dados");
    QTest::addColumn<QString>("colisao"); // the first clashing document; empty: no clash
    QTest::addColumn<bool>("naResposta"); // the clash is inside the reply
    QTest::addColumn<int>("docsDepois");

    // The till holds FS S/1 "doc-a" and CM S/1 "cm-local" (historicoLocal), and FS S/2 without
    // a uid. Server documents 201 and 202 stand for FS S/1 and FS S/2.
    const auto fs = [](qint64 id, int numero, const QJsonValue &uid, int posto = 1) {
        QJsonObject d = documento(id, QString(), {{"doc_serie", "S"}, {"numero", numero}, {"posto", posto}});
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
    QTest::newRow("mesmo uid") << resposta({fs(201, 1, "doc-a")}) << QString() << false << 2;
    QTest::newRow("nenhum tem uid: a mesma linha, e a consulta liga-se a ela")
        << resposta({fs(202, 2, semUid)}, {consulta("cm-9", {{"doc_serie", "S"}, {"numero", 9}, {"doc_id_final", 202}})})
        << QString() << false << 2;
    QTest::newRow("uid vazio ou nulo conta como nenhum") << resposta({fs(202, 2, ""), fs(202, 2, QJsonValue())})
                                                        << QString() << false << 2;
    QTest::newRow("outro uid") << resposta({documento(105, "doc-e"), fs(201, 1, "doc-x")}) << QStringLiteral("FS S/1") << false << 2;
    QTest::newRow("só o local tem uid") << resposta({fs(201, 1, semUid)}) << QStringLiteral("FS S/1") << false << 2;
    QTest::newRow("só o restaurado tem uid") << resposta({fs(202, 2, "doc-y")}) << QStringLiteral("FS S/2") << false << 2;
    QTest::newRow("dois do servidor com o mesmo número") << resposta({fs(203, 3, "doc-p"), fs(204, 3, "doc-q")})
                                                         << QStringLiteral("FS S/3") << true << 2;
    QTest::newRow("dois do servidor sem uid com o mesmo número")
        << resposta({fs(203, 3, semUid), fs(204, 3, semUid)}) << QStringLiteral("FS S/3") << true << 2;
    QTest::newRow("consulta com outro uid") << resposta({fs(203, 3, "doc-p")}, {consulta("cm-x", {{"doc_serie", "S"}})})
                                            << QStringLiteral("CM S/1") << false << 2;
    // The numbering counts per series, type and till: another till's document of the same
    // number is another identity.
    QTest::newRow("outro posto com o mesmo número") << resposta({fs(205, 1, "doc-z", 2)}) << QString() << false << 3;
}

void TstSyncRestauro::colisaoDeNumeracao()
{
    QFETCH(QJsonObject, dados);
    QFETCH(QString, colisao);
    QFETCH(bool, naResposta);
    QFETCH(int, docsDepois);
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
        "SELECT COUNT(*) FROM (SELECT 1 FROM %1 GROUP BY doc_type, doc_serie, tipo_doc, posto, numero "
        "HAVING COUNT(*) > 1)");
    QCOMPARE(t.valor(repetidos.arg(QStringLiteral("docs"))).toInt(), 0);
    QCOMPARE(t.valor(repetidos.arg(QStringLiteral("consultas"))).toInt(), 0);
    if (colisao.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QCOMPARE(contar(t, "docs"), docsDepois);
        QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
        // A consultation whose final document is the local row without a uid links to it.
        if (contar(t, "consultas") == 2)
            QCOMPARE(coluna(t, "consultas", "doc_id_final", "cm-9").toLongLong(), 2);
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(erro, I18n::t(naResposta ? QStringLiteral("sync.erro_restauro_repetido")
                                      : QStringLiteral("sync.erro_restauro_colisao"),
                           {{QStringLiteral("documento"), colisao}}));
    // Nothing restored and the local documents kept; only the till's own clash blocks the
    // sync for the numbering.
    QCOMPARE(contar(t, "docs"), 2);
    QCOMPARE(contar(t, "consultas"), 1);
    QCOMPARE(cursor(t, "sync_cursor_docs"), QStringLiteral("2"));
    QCOMPARE(t.db()->configBool(QStringLiteral("sync_bloqueado")), !naResposta);
    if (!naResposta)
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
    // One left behind by a restore that was cut short (beside its lock, which nobody holds)
    // goes too.
    const QString deixado = t.pasta() + QStringLiteral("/resposta_restauro.json.0123456789ab.parcial");
    QVERIFY(escreverFicheiro(deixado, "{\"ok\":"));
    QVERIFY(escreverFicheiro(deixado + QStringLiteral(".lock"), QByteArray()));

    const QStringList padrao{QStringLiteral("*.parcial*")};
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

// Every document, consultation, session and movement is checked before anything is
// written: one that fails refuses the whole reply, naming it and its member, and nothing
// changes. Once the server sends the history without it, the next sale follows the
// highest valid number, at the clock's time, on an unbroken chain.
void TstSyncRestauro::elementoInvalidoRecusaTudo_data()
{
    QTest::addColumn<QString>("membro");   // the array that receives the bad element
    QTest::addColumn<QJsonValue>("mau");   // the bad element
    QTest::addColumn<QString>("elemento"); // how the message names it
    QTest::addColumn<QString>("campo");

    // The fourth document of the till's series, good but for what each row changes.
    const auto doc = [](const QJsonObject &mudar, const QStringList &tirar = {}) {
        QJsonObject d = documento(304, QStringLiteral("mau"), {{"numero", 4}, {"d_doc", "2026-03-01"}, {"h_doc", "10:05:00"}});
        for (const QString &m : tirar)
            d.remove(m);
        return QJsonValue(comExtra(d, mudar));
    };
    const QString docs = QStringLiteral("docs");
    const QString mau = QStringLiteral("docs[4] (uid mau)");
    QTest::newRow("número em texto") << docs << doc({{"numero", "abc"}}) << mau << "numero";
    QTest::newRow("número 2^40") << docs << doc({{"numero", qint64(1) << 40}}) << mau << "numero";
    QTest::newRow("número 2^31-1, sem seguinte") << docs << doc({{"numero", 2147483647}}) << mau << "numero";
    QTest::newRow("número 3.5") << docs << doc({{"numero", 3.5}}) << mau << "numero";
    QTest::newRow("número 0") << docs << doc({{"numero", 0}}) << mau << "numero";
    QTest::newRow("sem número") << docs << doc({}, {"numero"}) << mau << "numero";
    QTest::newRow("data de 2099") << docs << doc({{"d_doc", "2099-12-31"}}) << mau << "d_doc";
    QTest::newRow("data depois de amanhã") << docs << doc({{"d_doc", "2026-03-03"}}) << mau << "d_doc";
    QTest::newRow("30 de fevereiro") << docs << doc({{"d_doc", "2026-02-30"}}) << mau << "d_doc";
    QTest::newRow("data noutro formato") << docs << doc({{"d_doc", "01/03/2026"}}) << mau << "d_doc";
    QTest::newRow("hora zz:zz") << docs << doc({{"h_doc", "zz:zz"}}) << mau << "h_doc";
    QTest::newRow("hora 24:00:00") << docs << doc({{"h_doc", "24:00:00"}}) << mau << "h_doc";
    QTest::newRow("FR com o tipo 1") << docs << doc({{"doc_type", "FR"}}) << mau << "doc_type";
    QTest::newRow("tipo de consulta num documento") << docs << doc({{"tipo_doc", 10}}) << mau << "tipo_doc";
    QTest::newRow("tipo em texto") << docs << doc({{"tipo_doc", "1"}}) << mau << "tipo_doc";
    // The numbering counts per series, type and till: the fourth document of the till's
    // series under till 2 would not count, and the till's next sale would be FS .../4 again.
    const QString serieDoPosto = DatabaseManager::codigoSerie(HOJE.year(), 0, 1, 0);
    QTest::newRow("posto 2 na série do posto 1") << docs << doc({{"posto", 2}, {"doc_serie", serieDoPosto}}) << mau
                                                 << "posto";
    QTest::newRow("sem posto") << docs << doc({}, {"posto"}) << mau << "posto";
    QTest::newRow("posto em texto") << docs << doc({{"posto", "1"}}) << mau << "posto";
    QTest::newRow("posto 0") << docs << doc({{"posto", 0}}) << mau << "posto";
    // Nothing dated ahead of the till's clock (12:00) by more than a few minutes: it would
    // date the till's next documents.
    QTest::newRow("amanhã às 23:59:59") << docs << doc({{"d_doc", "2026-03-02"}, {"h_doc", "23:59:59"}}) << mau
                                        << "d_doc";
    QTest::newRow("daqui a seis minutos") << docs << doc({{"h_doc", "12:06:00"}}) << mau << "h_doc";
    QTest::newRow("elemento que não é objeto") << docs << QJsonValue(42) << "docs[4]" << "numero";
    QTest::newRow("consulta CM com o tipo 1")
        << "consultas" << QJsonValue(consulta("cm-mau", {{"tipo_doc", 1}, {"d_doc", "2026-03-01"}}))
        << "consultas[1] (uid cm-mau)" << "tipo_doc";
    QTest::newRow("consulta de outro posto")
        << "consultas" << QJsonValue(consulta("cm-mau", {{"posto", 2}, {"d_doc", "2026-03-01"}}))
        << "consultas[1] (uid cm-mau)" << "posto";
    QTest::newRow("consulta daqui a uma hora")
        << "consultas" << QJsonValue(consulta("cm-mau", {{"d_doc", "2026-03-01"}, {"h_doc", "13:00:00"}}))
        << "consultas[1] (uid cm-mau)" << "h_doc";
    QTest::newRow("consulta sem hora") << "consultas"
                                       << QJsonValue(comExtra(consulta("cm-mau", {{"h_doc", QJsonValue()}}), {}))
                                       << "consultas[1] (uid cm-mau)" << "h_doc";
    QJsonObject sessaoMa = sessao("s-mau", 1);
    sessaoMa.insert("data_abertura", "2026-13-01 09:00:00");
    QTest::newRow("sessão aberta num mês 13") << "caixa_sessoes" << QJsonValue(sessaoMa) << "caixa_sessoes[1] (uid s-mau)"
                                              << "data_abertura";
    QJsonObject sessaoAFrente = sessao("s-mau", 1);
    sessaoAFrente.insert("data_fecho", "2026-03-01 13:00:00");
    QTest::newRow("sessão fechada daqui a uma hora") << "caixa_sessoes" << QJsonValue(sessaoAFrente)
                                                     << "caixa_sessoes[1] (uid s-mau)" << "data_fecho";
    QJsonObject movimentoAFrente = movimento("m-mau", 1);
    movimentoAFrente.insert("d", "2026-03-01");
    movimentoAFrente.insert("h", "13:00:00");
    QTest::newRow("movimento daqui a uma hora") << "caixa_movimentos" << QJsonValue(movimentoAFrente)
                                                << "caixa_movimentos[1] (uid m-mau)" << "h";
    QJsonObject movimentoAmanha = movimento("m-mau", 1);
    movimentoAmanha.insert("d", "2026-03-02");
    QTest::newRow("movimento amanhã") << "caixa_movimentos" << QJsonValue(movimentoAmanha)
                                      << "caixa_movimentos[1] (uid m-mau)" << "d";
    QJsonObject movimentoSemDia = movimento("m-mau", 1);
    movimentoSemDia.remove("d");
    QTest::newRow("movimento sem dia") << "caixa_movimentos" << QJsonValue(movimentoSemDia)
                                       << "caixa_movimentos[1] (uid m-mau)" << "d";
    QJsonObject movimentoHora = movimento("m-mau", 1);
    movimentoHora.insert("h", "12:60:00");
    QTest::newRow("movimento às 12:60") << "caixa_movimentos" << QJsonValue(movimentoHora)
                                        << "caixa_movimentos[1] (uid m-mau)" << "h";
}

void TstSyncRestauro::elementoInvalidoRecusaTudo()
{
    QFETCH(QString, membro);
    QFETCH(QJsonValue, mau);
    QFETCH(QString, elemento);
    QFETCH(QString, campo);
    BdTeste t;
    t.db()->definirRelogio([] { return QDateTime(HOJE, QTime(12, 0, 0)); });
    QVERIFY(abrirCaixaTeste(t));
    const QString serie = t.db()->serieAtual(1);
    const QJsonObject bom{{"ok", true}, {"docs", documentosAssinados(serie, 3)}};
    QJsonObject dados = bom;
    QJsonArray lista = dados.value(membro).toArray();
    lista.append(mau);
    dados.insert(membro, lista);
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(dados));
    const QList<QVariantList> antes = t.linhas(QStringLiteral("SELECT chave, valor FROM config ORDER BY chave"));

    QString erro;
    int totalDocs = -1;
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_restauro_campo"),
                           {{QStringLiteral("elemento"), elemento}, {QStringLiteral("campo"), campo}}));
    QCOMPARE(totalDocs, 0);
    for (const char *tabela : {"docs", "doc_linhas", "consultas", "caixa"})
        QCOMPARE(contar(t, tabela), 0);
    QCOMPARE(contar(t, "caixa_sessao"), 1); // the till's own, open
    QCOMPARE(t.linhas(QStringLiteral("SELECT chave, valor FROM config ORDER BY chave")), antes);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());

    // The server sends the history without it.
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(bom));
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr), qPrintable(erro));
    const DocumentoEmitido venda =
        t.db()->registarVendaReal(0, {linhaTeste(0, "X", "Menu", 12.30, 23, 1)}, {parcelaTeste("cash", 12.30, 20)}, 1,
                                  {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(venda.ok, qPrintable(venda.erro));
    QCOMPARE(venda.doc_serie, serie);
    QCOMPARE(venda.numero, 4);
    QCOMPARE(t.linhas(QStringLiteral("SELECT d_doc, h_doc FROM docs WHERE id = %1").arg(venda.doc_id)),
             (QList<QVariantList>{{QStringLiteral("2026-03-01"), QStringLiteral("12:00:00")}}));
    QVERIFY(cadeiaVerifica(t, serie));
}

// Two clocks never agree to the second: a moment a few minutes ahead of the till's clock
// is restored; one beyond them is refused.
void TstSyncRestauro::momentoPoucoAFrenteDoRelogio_data()
{
    QTest::addColumn<QString>("hora");
    QTest::addColumn<bool>("aceite");
    QTest::newRow("à hora do relógio") << "12:00:00" << true;
    QTest::newRow("quatro minutos e 59 s à frente") << "12:04:59" << true;
    QTest::newRow("cinco minutos e 1 s à frente") << "12:05:01" << false;
}

void TstSyncRestauro::momentoPoucoAFrenteDoRelogio()
{
    QFETCH(QString, hora);
    QFETCH(bool, aceite);
    BdTeste t;
    t.db()->definirRelogio([] { return QDateTime(HOJE, QTime(12, 0, 0)); });
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QJsonObject dados{{"ok", true},
                            {"docs", QJsonArray{documento(1, "doc-1", {{"d_doc", HOJE.toString(Qt::ISODate)},
                                                                       {"h_doc", hora}})}}};
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(dados));
    QString erro;
    QCOMPARE(ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr), aceite);
    QCOMPARE(contar(t, "docs"), aceite ? 1 : 0);
    if (!aceite)
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_restauro_campo"),
                               {{QStringLiteral("elemento"), QStringLiteral("docs[1] (uid doc-1)")},
                                {QStringLiteral("campo"), QStringLiteral("h_doc")}}));
}

// The transfer must keep a pace and end within a deadline that grows with its size: a
// slow reply that keeps the pace arrives whole; a window without enough bytes fails it
// (a server trickling a byte now and then), and so does a reply that keeps the pace but
// drags past its deadline.
void TstSyncRestauro::ritmoDaTransferencia_data()
{
    QTest::addColumn<int>("pedacoBytes");
    QTest::addColumn<int>("intervaloMs");
    QTest::addColumn<bool>("soLeitura");
    QTest::addColumn<QString>("erroEsperado"); // empty: success
    QTest::newRow("lenta, sem pausas longas") << 0 << 60 << false << QString();
    QTest::newRow("uma pausa maior que a janela") << 0 << 700 << false << QStringLiteral("lenta");
    QTest::newRow("a pingar poucos bytes") << 8 << 40 << false << QStringLiteral("lenta");
    QTest::newRow("no ritmo, mas para lá do prazo") << 1000 << 30 << false << QStringLiteral("prazo");
    QTest::newRow("o ficheiro não aceita escrita") << 0 << 60 << true << QStringLiteral("escrita");
}

void TstSyncRestauro::ritmoDaTransferencia()
{
    QFETCH(int, pedacoBytes);
    QFETCH(int, intervaloMs);
    QFETCH(bool, soLeitura);
    QFETCH(QString, erroEsperado);
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    QJsonObject dados = respostaCompleta();
    dados.insert("docs", QJsonArray{documento(104, "doc-d", {{"obs", QString(200000, QLatin1Char('x'))}})});
    const QByteArray corpo = QJsonDocument(dados).toJson(QJsonDocument::Compact);
    // Twelve pieces by default: at 60 ms they take longer than one window.
    if (pedacoBytes == 0)
        pedacoBytes = corpo.size() / 12 + 1;
    servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::aosPoucos(corpo, pedacoBytes, intervaloMs));
    // At least 100 bytes in every 400 ms; the whole within 2 s plus 1 s per MB (about 2.2 s
    // for this reply), which a thousand bytes every 30 ms take over 6 s to fill.
    WebSyncClient::RitmoTransferencia ritmo;
    ritmo.minimoBytes = 100;
    ritmo.janelaMs = 400;
    ritmo.prazoBaseMs = 2000;
    ritmo.bytesPorSegundo = 1 << 20;
    QBuffer destino;
    destino.open(soLeitura ? QIODevice::ReadOnly : QIODevice::WriteOnly);
    if (soLeitura)
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
    const QUrl url(servidor.url() + ServidorSyncFalso::RESTAURAR);
    bool ok = false;
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    WebSyncClient::pedidoParaFicheiro(url, QStringLiteral("k"), &destino, &ok, &erro, ritmo);
    if (erroEsperado.isEmpty()) {
        QVERIFY2(ok, qPrintable(erro));
        QVERIFY(relogio.elapsed() > 400);
        QCOMPARE(destino.data(), corpo);
        QCOMPARE(servidor.pedidos().at(0).cabecalho("Authorization"), QByteArray("Bearer k"));
        return;
    }
    QVERIFY(!ok);
    if (erroEsperado == QLatin1String("lenta")) {
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_lenta"),
                               {{QStringLiteral("minimo"), QStringLiteral("100 B")},
                                {QStringLiteral("segundos"), QStringLiteral("0.4")},
                                {QStringLiteral("url"), url.toString()}}));
        // Given up long before the trickle would have ended.
        QVERIFY(destino.data().size() < corpo.size());
    } else if (erroEsperado == QLatin1String("prazo")) {
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_prazo"), {{QStringLiteral("url"), url.toString()}}));
        QVERIFY(destino.data().size() < corpo.size());
    } else {
        QVERIFY2(erro.startsWith(I18n::t(QStringLiteral("sync.erro_guardar_resposta"), {{QStringLiteral("erro"), QString()}})),
                 qPrintable(erro));
    }
}

// Whatever the server announces, a transfer ends at its ceiling of time and of size: a
// server announcing a terabyte and keeping the pace, one sending without a length and
// without end, one announcing more than the ceiling. Nothing beyond the ceiling is kept.
void TstSyncRestauro::tetoDaTransferencia_data()
{
    QTest::addColumn<qint64>("anunciado"); // the Content-Length: -1 the body's own, -2 none
    QTest::addColumn<int>("pedacoBytes");
    QTest::addColumn<int>("intervaloMs");
    QTest::addColumn<qint64>("tetoMs");
    QTest::addColumn<qint64>("tetoBytes");
    QTest::addColumn<QString>("erroEsperado");
    const qint64 oitoGb = qint64(8) << 30;
    const qint64 meiaHora = 30 * 60 * 1000;
    // Its deadline by the announced size would be over an hour.
    QTest::newRow("anuncia 4 GB e vem no ritmo") << (qint64(4) << 30) << 4096 << 20 << qint64(800) << oitoGb << "teto";
    QTest::newRow("sem comprimento e sem fim") << qint64(-2) << 8192 << 5 << meiaHora << qint64(64 * 1024) << "grande";
    QTest::newRow("anuncia um terabyte") << qint64(1000000000000) << 1024 << 50 << meiaHora << oitoGb << "grande";
}

void TstSyncRestauro::tetoDaTransferencia()
{
    QFETCH(qint64, anunciado);
    QFETCH(int, pedacoBytes);
    QFETCH(int, intervaloMs);
    QFETCH(qint64, tetoMs);
    QFETCH(qint64, tetoBytes);
    QFETCH(QString, erroEsperado);
    const qint64 oitoGb = qint64(8) << 30;
    // The program's own ceiling of size.
    QCOMPARE(WebSyncClient::RitmoTransferencia().tetoBytes, oitoGb);
    QCOMPARE(WebSyncClient::RitmoTransferencia().tetoMs, qint64(30 * 60 * 1000));
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // 400 KB, which at these paces takes two seconds or more to send.
    const QByteArray corpo(400 * 1024, 'x');
    RespostaSync resposta = RespostaSync::aosPoucos(corpo, pedacoBytes, intervaloMs);
    resposta.comprimentoAnunciado = anunciado >= 0 ? anunciado : -1;
    resposta.semComprimento = anunciado == -2;
    servidor.responder(ServidorSyncFalso::RESTAURAR, resposta);
    WebSyncClient::RitmoTransferencia ritmo;
    ritmo.minimoBytes = 100;
    ritmo.janelaMs = 400;
    ritmo.prazoBaseMs = 2000;
    ritmo.bytesPorSegundo = 1 << 20;
    ritmo.tetoMs = tetoMs;
    ritmo.tetoBytes = tetoBytes;
    QBuffer destino;
    destino.open(QIODevice::WriteOnly);
    const QUrl url(servidor.url() + ServidorSyncFalso::RESTAURAR);
    bool ok = true;
    QString erro;
    QElapsedTimer relogio;
    relogio.start();
    WebSyncClient::pedidoParaFicheiro(url, QStringLiteral("k"), &destino, &ok, &erro, ritmo);
    QVERIFY(!ok);
    QVERIFY2(relogio.elapsed() < 1600, qPrintable(QString::number(relogio.elapsed())));
    QVERIFY(destino.data().size() <= tetoBytes);
    if (erroEsperado == QLatin1String("teto"))
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_teto"),
                               {{QStringLiteral("minutos"), QString::number(tetoMs / 60000.0)},
                                {QStringLiteral("url"), url.toString()}}));
    else
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_grande"),
                               {{QStringLiteral("limite"),
                                 tetoBytes == oitoGb ? QStringLiteral("8 GB") : QStringLiteral("64 KB")},
                                {QStringLiteral("url"), url.toString()}}));
}

// A restore whose server trickles its reply, or keeps the pace past the ceiling of time:
// given up, with nothing written, the job lock free (the till's syncs may run again) and
// the reply's file gone.
void TstSyncRestauro::restauroLentoLibertaTudo_data()
{
    QTest::addColumn<bool>("teto");
    QTest::newRow("a pingar") << false;
    QTest::newRow("no ritmo, para lá do teto") << true;
}

void TstSyncRestauro::restauroLentoLibertaTudo()
{
    QFETCH(bool, teto);
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QByteArray corpo = QJsonDocument(respostaCompleta()).toJson(QJsonDocument::Compact);
    WebSyncClient::RitmoTransferencia ritmo;
    if (teto) {
        // Ten bytes every 20 ms keep a pace of 100 bytes in every 300 ms for a minute.
        ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::aosPoucos(corpo, 10, 20));
        ritmo.minimoBytes = 100;
        ritmo.janelaMs = 300;
        ritmo.tetoMs = 700;
    } else {
        // A byte every 50 ms would take over a minute.
        ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::aosPoucos(corpo, 1, 50));
        ritmo.minimoBytes = 1024;
        ritmo.janelaMs = 300;
    }
    ligado.cliente.definirRitmoRestauro(ritmo);
    QString erro;
    int totalDocs = -1;
    QElapsedTimer relogio;
    relogio.start();
    QVERIFY(!ligado.cliente.restaurarHistorico(&erro, &totalDocs, nullptr));
    QVERIFY2(relogio.elapsed() < 20000, qPrintable(QString::number(relogio.elapsed())));
    const QString url = ligado.servidor.url() + ServidorSyncFalso::RESTAURAR + QStringLiteral("?loja_id=3");
    if (teto)
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_teto"),
                               {{QStringLiteral("minutos"), QString::number(ritmo.tetoMs / 60000.0)},
                                {QStringLiteral("url"), url}}));
    else
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_transferencia_lenta"),
                               {{QStringLiteral("minimo"), QStringLiteral("1 KB")},
                                {QStringLiteral("segundos"), QStringLiteral("0.3")},
                                {QStringLiteral("url"), url}}));
    QCOMPARE(totalDocs, 0);
    QCOMPARE(contar(t, "docs"), 1);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
    QVERIFY(QDir(t.pasta()).entryList({QStringLiteral("*.parcial*")}, QDir::Files).isEmpty());
}

// A text value over the limit refuses the reply without being held (the reading stops
// there); one just within it is restored. The server's own error text reaches a person
// cut short, from the restore and from every other request.
void TstSyncRestauro::textosDoServidorLimitados_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("texto no limite") << "no limite";
    QTest::newRow("texto acima do limite") << "acima";
    QTest::newRow("nome de membro acima do limite") << "nome acima";
    QTest::newRow("erro enorme no restauro") << "erro restauro";
    QTest::newRow("erro enorme no ping") << "erro ping";
}

void TstSyncRestauro::textosDoServidorLimitados()
{
    QFETCH(QString, caso);
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const int limite = int(LeitorHistorico::LIMITE_TEXTO_BYTES);
    QJsonObject dados = respostaCompleta();
    const QString erroServidor = QStringLiteral("falhou ") + QString(500000, QLatin1Char('e'));
    if (caso == QLatin1String("no limite") || caso == QLatin1String("acima"))
        dados.insert("docs", QJsonArray{documento(104, "doc-d", {{"obs", QString(limite + (caso == QLatin1String("acima")), QLatin1Char('x'))}})});
    else if (caso == QLatin1String("nome acima"))
        dados.insert(QString(limite + 1, QLatin1Char('k')), 1);
    else
        dados = {{"ok", false}, {"erro", erroServidor}};
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, RespostaSync::json(dados));
    ligado.servidor.responder(ServidorSyncFalso::PING, RespostaSync::falha(erroServidor));

    QString erro;
    const bool ok = caso == QLatin1String("erro ping") ? ligado.cliente.ping(&erro)
                                                       : ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr);
    if (caso == QLatin1String("no limite")) {
        QVERIFY2(ok, qPrintable(erro));
        QCOMPARE(coluna(t, "docs", "length(obs)", "doc-d").toInt(), limite);
        return;
    }
    QVERIFY(!ok);
    QCOMPARE(contar(t, "docs"), 0);
    if (caso.startsWith(QLatin1String("erro"))) {
        QCOMPARE(erro.size(), WebSyncClient::LIMITE_TEXTO_SERVIDOR);
        QVERIFY(erroServidor.startsWith(erro.chopped(1)));
        QCOMPARE(erro.back(), QChar(0x2026));
    } else {
        QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_restauro_texto_longo"), {{QStringLiteral("limite"), QStringLiteral("1 MB")}}));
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

// A history restore removes no file of the data folder but its own: the owner's files whose
// names only look like a restore's stay, and so does the reply another program (of another
// store in the same folder) is still receiving.
void TstSyncRestauro::restauroSoApagaOsSeusFicheiros()
{
    BdTeste t;
    QVERIFY(historicoLocal(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QVERIFY(escreverFicheirosDoDono(t.pasta()));
    const RespostaSync lenta = historicoLento();
    ligado.servidor.tratar(ServidorSyncFalso::RESTAURAR, [&](const PedidoSync &p) {
        return p.consulta.queryItemValue(QStringLiteral("loja_id")) == QLatin1String("9")
                   ? lenta
                   : RespostaSync::json(respostaCompleta());
    });
    auto outro = outroARestaurar(ligado, t.pasta() + QStringLiteral("/outra_loja.sqlite"), 9);
    QVERIFY2(outro->iniciar(), qPrintable(outro->erros()));
    outro->enviar("vai");
    QTRY_VERIFY_WITH_TIMEOUT(!respostaNaPasta(t.pasta()).isEmpty(), 20000);
    const QString doOutro = respostaNaPasta(t.pasta());

    QString erro;
    QVERIFY2(ligado.cliente.restaurarHistorico(&erro, nullptr, nullptr), qPrintable(erro));
    QCOMPARE(ficheirosDoDonoMexidos(t.pasta()), QStringList());
    QVERIFY(QFile::exists(doOutro));

    const QString fim = outro->proximaLinha();
    QCOMPARE(fim, QStringLiteral("ok"));
    QCOMPARE(outro->esperarFim(), 0);
    QCOMPARE(ficheirosDoRestauro(t.pasta()), QStringList());
    QCOMPARE(ficheirosDoDonoMexidos(t.pasta()), QStringList());
}

// A restore killed while the reply arrives leaves it in the data folder (with the store's
// customers in it): the next start removes it, and nothing else; a start while the restore
// still runs leaves it alone.
void TstSyncRestauro::respostaDeRestauroMortoSaiNoArranque()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("teste_marca"), QStringLiteral("loja")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QVERIFY(escreverFicheirosDoDono(t.pasta()));
    ligado.servidor.responder(ServidorSyncFalso::RESTAURAR, historicoLento());
    auto outro = outroARestaurar(ligado, t.caminho(), LigacaoSyncTeste::LOJA);
    QVERIFY2(outro->iniciar(), qPrintable(outro->erros()));
    outro->enviar("vai");
    QTRY_VERIFY_WITH_TIMEOUT(!respostaNaPasta(t.pasta()).isEmpty(), 20000);
    const QString resposta = respostaNaPasta(t.pasta());

    auto arrancar = [&] {
        SegundoPrograma outroArranque(QStringLiteral("abrir"), t.caminho());
        return outroArranque.iniciar() ? outroArranque.proximaLinha() : outroArranque.erros();
    };
    QCOMPARE(arrancar(), QStringLiteral("loja"));
    QVERIFY(QFile::exists(resposta));

    outro->matar();
    QVERIFY(QFile::exists(resposta));
    QCOMPARE(arrancar(), QStringLiteral("loja"));
    QCOMPARE(ficheirosDoRestauro(t.pasta()), QStringList());
    QCOMPARE(ficheirosDoDonoMexidos(t.pasta()), QStringList());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstSyncRestauro teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_syncrestauro.moc"
