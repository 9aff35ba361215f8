// Timings of what the sync reads: the twelve pending counts that the header takes every
// second, and the payload of one push (built and written as compact JSON). Prints medians
// in milliseconds.
//
// Store (the number of documents may be given as the first argument; 100,000 when not):
// 100,000 signed documents with 5 lines each, one consultation per 5 documents with 3 lines,
// 500,000 stock movements, 100,000 cash movements, 1,000 cash sessions (the last open),
// 2,000 order cancellations, 400 articles, 20 families, 40 comments, 10 users. Also the
// store switch that keeps the data (its one transaction over that store).

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

using namespace medicao;

namespace {

// Not constexpr, unlike the other table sizes: main replaces this and CONSULTAS when an argument
// is given. That has to happen before povoar runs, because the inserts and the line counts derived
// from these two values are sized there.
int DOCUMENTOS = 100000;
// Sizes doc_linhas and also maps a line or a stock movement back to its document, so the two uses
// must agree. With the defaults, 500,000 movements at 5 per document end at document 100,000.
constexpr int LINHAS_POR_DOC = 5;
int CONSULTAS = 20000;
constexpr int MOVIMENTOS_STOCK = 500000;
constexpr int MOVIMENTOS_CAIXA = 100000;
constexpr int SESSOES = 1000;
constexpr int ANULACOES = 2000;
// Runs behind each median of the counts and of the pending check. The heavier steps (failure
// record, payload, store switch) use 11 runs instead.
constexpr int REPETICOES = 31;

// Prepares the statement once and executes it n times. valores receives the row number, starting
// at 1, and must return one value per placeholder in the order of the SQL. It opens no
// transaction, so the caller has to hold one. The first failing row ends the loop with false and
// leaves the earlier rows in that transaction.
bool inserirVarios(QSqlDatabase &bd, const QString &sql, int n, const std::function<QVariantList(int)> &valores)
{
    QSqlQuery q(bd);
    if (!q.prepare(sql))
        return false;
    for (int i = 1; i <= n; ++i) {
        // Binding is positional, and each execution starts the positions over, so a list of the
        // wrong length would make the row fail.
        for (const QVariant &v : valores(i))
            q.addBindValue(v);
        if (!correr(q))
            return false;
    }
    return true;
}

// Fills all tables in a single transaction, which spares a commit per row over more than a million
// inserts. The calls are chained with &&, so the first failure skips the rest and nothing is
// committed. Parent and child rows are tied by arithmetic on the row number, not by reading ids
// back.
bool povoar(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    if (!bd.transaction())
        return false;
    // One filler blob shared by the documents and consultations, so the rows carry a value of this
    // length without the cost of signing each one. The lambdas capture it by reference.
    const QByteArray assinatura(128, '\x5a');
    bool ok =
        inserirVarios(bd,
                      QStringLiteral("INSERT INTO docs (id, tipo_doc, posto, numero, d_doc, h_doc, d_sys, num_operador, "
                                     "tot_liquido, tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, key_bin, "
                                     "key_chrs, doc_serie, doc_type, atcud, uid) VALUES (?, 1, 1, ?, '2024-06-01', "
                                     "'12:00:00', '2024-06-01', 1, ?, ?, ?, 23, ?, ?, ?, 'abcd', '240101A', 'FS', ?, ?)"),
                      DOCUMENTOS,
                      [&](int i) {
                          // The id is set explicitly and equals numero, which lets the line rows
                          // below compute their doc_id. The amounts agree with each other: 8.13
                          // net plus 1.87 tax is 10.0.
                          return QVariantList{i, i, 8.13, 1.87, 10.0, 8.13, 1.87, assinatura,
                                              QStringLiteral("ATCUD-%1").arg(i), QStringLiteral("doc-%1").arg(i)};
                      })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, codigo, "
                                        "designacao, quantidade, preco_unit, iva, valor) VALUES (?, 1, 1, ?, ?, ?, ?, "
                                        "1, 2.0, 23, 2.0)"),
                         DOCUMENTOS * LINHAS_POR_DOC,
                         [](int i) {
                             const int doc = (i - 1) / LINHAS_POR_DOC + 1;
                             return QVariantList{doc, doc, (i - 1) % LINHAS_POR_DOC + 1,
                                                 QStringLiteral("A%1").arg(i % 400),
                                                 QStringLiteral("Artigo %1").arg(i % 400)};
                         })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO consultas (id, tipo_doc, doc_type, doc_serie, numero, d_doc, "
                                        "h_doc, mesa_id, mesa_nome, tot_valor, key_bin, uid) VALUES (?, 9, 'CM', "
                                        "'240101A', ?, '2024-06-01', '12:00:00', 3, 'Mesa 3', 6, ?, ?)"),
                         CONSULTAS,
                         [&](int i) {
                             return QVariantList{i, i, assinatura, QStringLiteral("cm-%1").arg(i)};
                         })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO consulta_linhas (consulta_id, linha_f, codigo, designacao, "
                                        "quantidade, preco_unit, iva, valor) VALUES (?, ?, 'A1', 'Artigo', 1, 2, 23, 2)"),
                         CONSULTAS * 3,
                         [](int i) { return QVariantList{(i - 1) / 3 + 1, (i - 1) % 3 + 1}; })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO stock_movimentos (artigo_id, tipo, qtd, doc_id, uid) "
                                        "VALUES (?, 'venda', -1, ?, ?)"),
                         MOVIMENTOS_STOCK,
                         [](int i) {
                             // Articles cycle through 1 to 400 while five movements in a row share
                             // a document: i = 400 gives article 1 and document 80.
                             return QVariantList{i % 400 + 1, (i - 1) / LINHAS_POR_DOC + 1,
                                                 QStringLiteral("sm-%1").arg(i)};
                         })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO caixa (lid, posto, d, h, tipo, valor, sessao_id, uid) "
                                        "VALUES (?, 1, '2024-06-01', '12:00:00', 'venda', 10, ?, ?)"),
                         MOVIMENTOS_CAIXA,
                         [](int i) {
                             // A hundred cash movements per session: i = 100 is still session 1, i
                             // = 101 is session 2, and the last hundred name session 1,000, the
                             // number of sessions created next.
                             return QVariantList{i, (i - 1) / 100 + 1, QStringLiteral("cx-%1").arg(i)};
                         })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, saldo_inicial, uid) "
                                        "VALUES (1, ?, '2024-06-01 08:00:00', 100, ?)"),
                         SESSOES,
                         [](int i) {
                             // Only the last row is open; the 999 before it are closed.
                             return QVariantList{i == SESSOES ? QStringLiteral("aberta") : QStringLiteral("fechada"),
                                                 QStringLiteral("cs-%1").arg(i)};
                         })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO pedido_anulacoes (mesa_id, artigo_id, qtd, uid) VALUES (3, 1, 1, ?)"),
                         ANULACOES, [](int i) { return QVariantList{QStringLiteral("an-%1").arg(i)}; })
        && inserirVarios(bd,
                         QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, uid, sync_pendente) "
                                        "VALUES (?, ?, 2.5, ?, ?)"),
                         400,
                         [](int i) {
                             // Every twentieth article is flagged as pending, 20 out of 400. The
                             // flag is separate from the cursors, so these rows stay flagged even
                             // when cursores puts every cursor at the end.
                             return QVariantList{QStringLiteral("A%1").arg(i), QStringLiteral("Artigo %1").arg(i),
                                                 QStringLiteral("art-%1").arg(i), int(i % 20 == 0)};
                         })
        && inserirVarios(bd, QStringLiteral("INSERT INTO familias (nome, uid, sync_pendente) VALUES (?, ?, 0)"), 20,
                         [](int i) {
                             return QVariantList{QStringLiteral("Família %1").arg(i), QStringLiteral("fam-%1").arg(i)};
                         })
        && inserirVarios(bd, QStringLiteral("INSERT INTO comentarios (descricao, uid, sync_pendente) VALUES (?, ?, 0)"),
                         40, [](int i) {
                             return QVariantList{QStringLiteral("Comentário %1").arg(i),
                                                 QStringLiteral("com-%1").arg(i)};
                         });
    if (!ok || !bd.commit())
        return false;
    // Gathers table statistics once the rows are committed, so the query planner works from the
    // filled tables during the timings.
    QSqlQuery a(bd);
    return a.exec(QStringLiteral("ANALYZE"));
}

// Config key of each cursor, paired with the table whose ids it follows. The table name is pasted
// into the SQL text, since an identifier cannot be bound as a value. Catalogue tables are absent
// because their pending state is the sync_pendente column.
const char *const CURSORES[][2] = {
    {"sync_cursor_docs", "docs"},       {"sync_cursor_consultas", "consultas"},
    {"sync_cursor_stockmov", "stock_movimentos"}, {"sync_cursor_caixa", "caixa"},
    {"sync_cursor_caixasessao", "caixa_sessao"},   {"sync_cursor_anulacoes", "pedido_anulacoes"},
};

// Every cursor at the given fraction of its table's last id: 0 for a store never
// pushed, 1 for everything sent.
void cursores(DatabaseManager &db, double fracao)
{
    for (const auto &c : CURSORES) {
        QSqlQuery q(db.baseDados());
        // COALESCE turns the NULL maximum of an empty table into 0, so its cursor becomes 0.
        q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM %1").arg(QLatin1String(c[1])));
        q.next();
        // The conversion drops the fraction: 100,000 documents at 11/12 give a cursor of 91,666,
        // which leaves 8,334 after it.
        db.configSet(QLatin1String(c[0]), QString::number(qint64(q.value(0).toLongLong() * fracao)));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    if (argc > 1) {
        DOCUMENTOS = QString::fromLocal8Bit(argv[1]).toInt();
        // Keeps the proportion of one consultation per five documents: an argument of 50,000 gives
        // 10,000.
        CONSULTAS = DOCUMENTOS / 5;
    }
    // Declared before the manager so that it is destroyed after it: the folder is deleted only
    // once the manager is gone.
    QTemporaryDir pasta;
    DatabaseManager db;
    if (!ligarLoja(db, pasta))
        return 1;
    QElapsedTimer preparar;
    preparar.start();
    if (!povoar(db)) {
        QTextStream(stderr) << "povoamento falhou\n";
        return 1;
    }
    out << "loja povoada em " << preparar.elapsed() << " ms\n";

    int total = 0;
    // Leaves the last run's result in total, so each figure can be printed beside its time. It
    // must be copied after each median, because the next one overwrites it.
    const auto contar = [&] { total = db.syncContarPendentes().total(); };

    cursores(db, 1.0);
    const double contagemEnviado = mediana(contar, REPETICOES);
    const int pendentesEnviado = total;
    // One twelfth of each movement table left to send, the "month" of the report.
    cursores(db, 11.0 / 12.0);
    const double contagemMes = mediana(contar, REPETICOES);
    const int pendentesMes = total;
    cursores(db, 0.0);
    const double contagemTudo = mediana(contar, REPETICOES);
    const int pendentesTudo = total;

    // What the header asks every second, with everything sent.
    cursores(db, 1.0);
    bool ha = true;
    const double haPendentes = mediana([&] { ha = db.syncHaPendentes(); }, REPETICOES);

    // A push of 500 documents that the server failed, recorded (the retry list grows by
    // 500), then the counts with those 500 waiting again.
    std::vector<double> temposFalhas;
    // Timed by hand because every round needs a reset and a gathering step that must stay outside
    // the clock.
    for (int i = 0; i < 11; ++i) {
        cursores(db, 1.0);
        QSqlQuery limpar(db.baseDados());
        // Removes what the previous round recorded. Without this, later rounds would meet the same
        // 500 documents already on the retry list.
        limpar.exec(QStringLiteral("DELETE FROM config WHERE chave LIKE 'sync_repetir_%'"));
        limpar.exec(QStringLiteral("DELETE FROM sync_repeticoes"));
        QSqlQuery q(db.baseDados());
        q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM docs"));
        q.next();
        // Document ids have no gaps, so stepping back 500 leaves that many after the cursor:
        // 99,501 to 100,000 with the default size.
        db.configSet(QStringLiteral("sync_cursor_docs"), QString::number(q.value(0).toLongLong() - 500));
        const QJsonObject enviados = db.syncRecolherPendentes(500);
        // Keeps only the documents, so other rows that were gathered, such as flagged articles,
        // are not reported as failed.
        const QJsonObject falhados{{QStringLiteral("docs"), enviados.value(QStringLiteral("docs"))}};
        QElapsedTimer t;
        t.start();
        // The empty first argument confirms nothing as sent; only the failures are recorded.
        db.syncConfirmarEnviados(QJsonObject(), falhados);
        temposFalhas.push_back(t.nsecsElapsed() / 1e6);
    }
    const double confirmarFalhas = percentil(temposFalhas, 0.5);
    // Nothing is reset after the loop, so this count runs with the last round's failures still
    // recorded.
    const double contagemRepetir = mediana(contar, REPETICOES);
    const int pendentesRepetir = total;

    // The push of 500 documents: the other movement tables already sent.
    cursores(db, 1.0);
    db.configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("0"));
    qsizetype bytes = 0;
    const auto payload = [&] {
        // Covers gathering, adding the store id and writing the JSON. No run confirms what it
        // gathered, so the cursors are not advanced between runs by a confirmation.
        QJsonObject p = db.syncRecolherPendentes(500);
        p.insert(QStringLiteral("loja_id"), 1);
        bytes = QJsonDocument(p).toJson(QJsonDocument::Compact).size();
    };
    const double payloadDocs = mediana(payload, 11);
    const qsizetype bytesDocs = bytes;
    // Every movement table at its 500-row limit.
    cursores(db, 0.0);
    const double payloadCheio = mediana(payload, 11);
    const qsizetype bytesCheio = bytes;

    // A store switch that keeps the data: the new link, the cursors back to 0 and every
    // catalogue row pending, in one transaction. Each run starts from a store whose rows
    // all went to store 1.
    const QString ficheiro = pasta.path() + QStringLiteral("/loja2.json");
    {
        // The inner block closes the file on leaving, which flushes the buffered text before the
        // import reads it.
        QFile f(ficheiro);
        if (!f.open(QIODevice::WriteOnly)
            || f.write(R"({"sync_servidor_url":"http://127.0.0.1:1","sync_api_key":"k","sync_loja_id":2})") < 0)
            return 1;
    }
    bool trocou = true;
    // There is no screen to settle, so that step is empty and only the time of the call itself is
    // reported.
    const Tempos troca = medianasDoEcra(
        [&] {
            // Once an import fails, the && skips the later ones and trocou stays false, which main
            // checks before printing any median.
            trocou = trocou
                     && db.importarConfigJsonQml(ficheiro, true, true).value(QStringLiteral("ok")).toBool();
        },
        [] {}, 11,
        [&] {
            cursores(db, 1.0);
            for (const QString &tabela : DatabaseManager::syncArraysCatalogo()) {
                QSqlQuery q(db.baseDados());
                q.exec(QStringLiteral("UPDATE %1 SET sync_pendente = 0").arg(tabela));
            }
            // Links the store to 1 again; otherwise, from the second run on, the import of store 2
            // would no longer change the store.
            db.configSet(QStringLiteral("sync_loja_id"), QStringLiteral("1"));
        });
    if (!trocou) {
        QTextStream(stderr) << "troca de loja falhou\n";
        return 1;
    }

    out << "12 contagens, tudo enviado (" << pendentesEnviado << " pendentes): " << contagemEnviado
        << " ms (objetivo < 5 ms)\n";
    out << "12 contagens, um mês por enviar (" << pendentesMes << " pendentes): " << contagemMes
        << " ms (objetivo < 5 ms)\n";
    out << "12 contagens, nada enviado (" << pendentesTudo << " pendentes): " << contagemTudo
        << " ms (objetivo < 5 ms)\n";
    out << "ha pendentes, tudo enviado (" << ha << "): " << haPendentes << " ms\n";
    out << "registo de 500 documentos falhados: " << confirmarFalhas << " ms\n";
    out << "12 contagens, 500 por repetir (" << pendentesRepetir << " pendentes): " << contagemRepetir << " ms\n";
    out << "payload de 500 documentos (" << bytesDocs / 1024 << " KiB): " << payloadDocs
        << " ms (objetivo < 100 ms)\n";
    out << "payload com as 6 tabelas de movimento a 500 (" << bytesCheio / 1024 << " KiB): " << payloadCheio
        << " ms\n";
    // The pending total is counted here, outside the timing, and shows the backlog left by the
    // last switch.
    out << "troca de loja mantendo os dados (" << DOCUMENTOS << " documentos, " << db.syncContarPendentes().total()
        << " linhas por enviar depois): " << troca.chamada << " ms\n";
    return 0;
}
