// A store with years of history (bench/lojagrande.h) at several sizes, and what grows with
// it: the manual backup and the backup restore against a plain copy of the same file, the
// history restore of the whole store at a new till (its time and the peak memory of the
// process that runs it), the month's sales report and the day-by-day report per document
// of the month, and the summary of a cash session; the start-up up to the login page with
// the file out of the system's cache and in it (against an empty store), the header's
// question whether rows wait with every row waiting (against counting them), and what the
// sync page reads when it is shown. Prints each size's figures and then the ratios between
// sizes.
//
//   bench_historico [documents ...]     sizes to build (default 10000 100000 1000000)
//   bench_historico --relatorios [...]   the reports and the cash summary only
//   bench_historico --restauro [...]     the history restore only
//   bench_historico --arranque [...]     the start-up, the header and the sync page only
//   bench_historico --primeiras [...]    the first open and the first reports of a store
//                                        from before the report summaries, and the same
//                                        reports read again, by this build and by each
//                                        build named in POS_BENCH_REFERENCIAS
//   bench_historico --lado-a-lado[=parts] [...]   this build beside other builds (below)
//
// With POS_BENCH_PASTA set, each size's store and reply are kept in that folder
// ("<folder>/<documents>/") and used again by the next run instead of being built anew.
//
// Side by side (--lado-a-lado; sizes default 1000 10000 100000 1000000; parts, comma-
// separated, default all: arranque, cabecalho, venda, copias, limpezas; and ocupada, the
// manual backup alone and while another program sells every half second, on this disk and
// on one slowed to 16 MB/s by bench/escritalenta.cpp, asked for by name; ocupada-normal,
// the same on this disk only): POS_BENCH_PASTA
// is required, POS_BENCH_REFERENCIAS names the other builds' programs ("label=program;..."),
// each built from its own commit with this file, and POS_BENCH_RONDAS the rounds (3). Each
// size's store is generated once by the last build named, with a till's cash history (two
// sessions and four withdrawals a day), so that every build opens it as an update finds it;
// each build opens its own copy once (its first open, printed), and then in every round
// every size and every build takes its turn, each step in a child process of that build
// on a fresh copy: the cold start to the login page (time and MB read from the disk, beside
// an empty store's), the header's question with every row waiting and the sync page, 180
// counter sales beside the bare transactions of their rows (elapsed and processor time),
// the plain copy of the file, the manual backup, the restore of that backup, the wipe, and
// the clearing of the movements (with its safety copy) on a full store again. Prints every
// figure, then the medians side by side and the ratios to the aims.
//
// The history restore runs in a child process of this program (so its peak memory is its
// own) against a small HTTP server here that streams the reply from a file, as the
// central server would send it. With POS_BENCH_RESTAURO_REFERENCIA naming another build's
// program that answers the same "--restaurar <url> <folder>" (an older version of the
// restore, say), that program restores the same reply too, right after this one's, and
// the ratio of the two times is printed.
//
// History restore, measured side by side on the same reply on a shared 8-core machine
// under load, against the in-memory restore that came before the streamed one (built from
// its commit as a child program that answers "--restaurar"):
//   10,000 documents: 2.3-2.7 s against 2.3-4.7 s (×0.5-1.15), peak 32-34 MB against 180 MB;
//   100,000 documents: 26.1 s against 26.7 s (×0.98) and 24.2 s against 22.7 s (×1.07),
//   peak 61-62 MB against 1,586 MB; now, with the summaries' and counts' triggers taken
//   off for its rows (below), 17.5 s against 16.3 s (×1.07), peak 64 MB;
//   850,000 documents (a 1,938 MB reply): 146.9 s against 151.7 s (×0.97), peak 66 MB
//   against 13,321 MB;
//   1,000,000 documents (a 2,281 MB reply): 190.6 s, peak 69 MB. The in-memory restore
//   cannot take this reply at all: Qt's JSON reader refuses a document over 2 GiB, and it
//   answers "Resposta inesperada do servidor.".
// The streamed restore before it read the elements into JSON objects and kept an 8 MB
// page cache: 4.98 s against 2.41 s at 10,000 (×2.07) and 51.6 s against 30.6 s at 100,000
// (×1.68), peak 32-36 MB. The peak is now bounded by the restore's 32 MB page cache, so
// it no longer grows once a history fills that cache.
//
// Side by side, Release, medians of 3 rounds on this shared 8-core machine under load, this
// build against 87a9328 (before the changes below) and 5e2715b (before the never-backwards
// moment, the copies through SQLite and the kept summaries), on the same stores of 1,000 /
// 10,000 / 100,000 / 1,000,000 documents with a till's cash history (2,190 sessions and
// 4,380 withdrawals over the three years):
//   a counter sale: 2.10 / 2.08 / 1.62 / 1.66 ms against 4.73 / 4.07 / 5.60 / 4.20 ms and
//   1.78 / 1.39 / 1.79 / 1.76 ms; at 1,000,000 ×0.79 the sale at 1,000 (processor time
//   ×0.85) and ×1.42 its bare transaction (1.18 ms). The till's last stamped moment is read
//   from indexes instead of every cash session and movement.
//   cold start to the login page: 0.38 MB read from the disk at every size, as an empty
//   store's start (0.40 MB), against 1.18-1.20 MB and 2.1 / 4.7 / 13.6 / 103.2 MB; 375 ms
//   at 1,000,000 against 485 ms and 1,547 ms.
//   the header's question with every row waiting: 0.03 ms in both newer builds (5e2715b
//   counted them: 709 ms at 1,000,000); the sync page when shown: 1.24 ms against 1.21 ms
//   and 69 ms at 1,000,000.
//   the manual backup, now SQLite's online backup from the program's connection and the
//   copy's quick check without the CHECK rules: 0.26 / 2.12 / 14.9 s at 10,000 / 100,000 /
//   1,000,000 (×6.2 / ×4.5 / ×4.2 the plain copy of 43 / 470 / 3,514 ms) against 0.54 /
//   2.97 / 29.0 s (VACUUM INTO) and 0.27 / 1.80 / 19.7 s (a plain copy of the live file).
//   The copy's quick check: 0.08 / 0.89 / 5.8 s; with the CHECK rules it took 14.8 s at
//   1,000,000, half of it testing one rule on each of the five million stock movements.
//   SQLite's online backup itself (a file with no journal, synced) takes 7.1-7.9 s at
//   1,000,000 where a plain copy and its sync take 3.3-4.8 s.
//   the backup restore, which now checks the backup whole (integrity_check): 0.78 / 6.7 /
//   68.4 s (×18.4 / ×14.3 / ×19.5 the plain copy) against 0.58 / 5.0 / 60.9 s and 0.44 /
//   4.3 / 48.8 s; the whole check alone takes 0.29 / 5.6 / 52.8 s of it (read through a
//   memory map; through the page cache it took twice that at 1,000,000), the rest (safety
//   copy, copy of the backup, its preparation, the reopening) 15.6 s at 1,000,000 (×4.4).
//   With the whole check in parts at the same time (the quick check of the file and each
//   table with its indexes, four threads, largest first), against 5a7e7d0 (one statement):
//   0.83 / 5.79 s against 0.66 / 7.09 s at 10,000 / 100,000 (medians of 3, interleaved,
//   beside a build; ×15.2 / ×14.0 the plain copy against ×11.7 / ×15.7; alone, six runs
//   each at 10,000: 0.65-0.90 s against 0.79-1.07 s); at 1,000,000, the two builds in turn
//   with one copy of the store on the disk at a time, 58.4 and 61.5 s against 75.6 and
//   94.6 s (×15.9 and ×16.6 the plain copy of 3.67 and 3.71 s, against ×18.1 and ×23.8).
//   The one statement took 51.4-57.6 s in those runs. The check of the stock movements
//   (five million rows, five indexes) is about 41 s of it alone: one table's check is one
//   statement, and it bounds the whole.
//   With the backup's check on threads of its own while the live store goes into its
//   safety copy, against the build just before (f7ed5a9), in turn, three rounds, a plain
//   copy (cp and sync) of 49-115 / 360-478 / 3,461-4,747 ms: 0.42-0.51 s against 0.57-
//   0.67 s at 10,000 (medians ×0.69), 3.26-3.80 s against 4.63-5.62 s at 100,000
//   (×0.76), 45.1-46.7 s against 52.5-64.6 s at 1,000,000 (×0.77): ×12.2-12.6 the plain
//   copy of 3.7 s at 1,000,000. --lado-a-lado=copias, the same two builds, medians of 3:
//   382 against 511 ms at 10,000 (×9.9 and ×12.5 the plain copy), 3.19 against 4.54 s at
//   100,000 (×9.4 and ×13.0), 42.7 against 56.3 s at 1,000,000 (41.0-54.1 against
//   53.8-63.8 s; ×10.0 and ×13.2 the median plain copy of both builds' six, 4.27 s, which
//   ranged from 2.7 to 7.2 s on the machine then).
//   the wipe: 0.29 / 2.09 / 17.9 s against 0.29 / 2.38 / 26.8 s and 0.24 / 2.06 / 18.7 s
//   (×0.96 at 1,000,000); the clearing with its safety copy: 0.54 / 3.72 / 31.5 s against
//   0.61 / 5.81 / 56.5 s and 0.44 / 4.61 / 38.2 s (×0.83). The wipe's triggers are taken
//   off in the caller's transaction without a savepoint: the same statements at 1,000,000
//   took 32.8-33.3 s inside a savepoint (its deletes 20.4-22.0 s) and 23.9-25.2 s without
//   (13.1-13.4 s).
//   The manual backup while another program sells every half second (--lado-a-lado=
//   ocupada), against 2431423's copy (restarts after a step that ended where the one
//   before it did went uncounted), medians of 3 rounds, Release, on this machine shared
//   with five other builds; a disk slowed to 16 MB/s by bench/escritalenta.cpp, and a copy
//   still going at six times its time alone (at least 60 s) stopped and counted there:
//   at 10,000 documents (24 MB), alone / with the other program selling: 0.91 / 1.86 s
//   (×2.03) against 0.52 / 0.98 s (×1.87) on this disk, 5.9 / 11.8 s (×2.00) against
//   5.5 / never done in 60 s (×10.9 at the least) on the slow one;
//   at 100,000 (223 MB): 4.9 / 8.5 s (×1.74) against 4.4 / 7.5 s (×1.71) on this disk,
//   36.9 / 49.5 s (×1.34) against 38.1 s / never done in 225-230 s (stopped; ×6.0 at the
//   least) on the slow one, while the other program sold 99 and 457 times;
//   at 1,000,000 (2,230 MB), this disk only, three rounds in turn: 23.6 / 17.7, 16.2 /
//   33.3 and 13.8 / 15.8 s (×0.75, ×2.06, ×1.15) against 17.2 / 58.4, 16.9 / 15.1 and
//   14.0 / 15.5 s (×3.39, ×0.89, ×1.11): at this disk's speed a step takes a fraction of a
//   second and the old copy gets through between sales most of the time.
//
// The sync page when shown (Release, same machine under load; a range where it ran
// twice), before and after the row counts of the history tables were kept by triggers
// instead of counted each time: 10,000 documents: 1.9 ms against 2.1 ms; 100,000: 2.1-3.0
// ms against 2.1-3.2 ms; 1,000,000: 62.8-65.1 ms against 3.8-4.1 ms. The first read of a
// store counts those tables once and keeps the counts: 4.5 ms, 10-29 ms and 78-1,571 ms.
// What the start-up used to read (the summary and the pending counts) with the file out
// of the cache: 3.2-6.5 s against 8-28 ms at 1,000,000 documents.
// The wipe of the store data and the clearing of the movements at 1,000,000 documents
// (the clearing with its safety copy): 21.3 s and 82.0 s before; 26.0 s and 81.8 s with
// the counted tables emptied whole (their triggers dropped for that statement); 209 s and
// 196 s when a delete trigger made SQLite delete their rows one by one.
//
// The sales reports (Release, read as on the month's last day), against the build before
// the day and month summaries, side by side on the same stores:
//   month's report: 11 / 61-67 / 468-511 ms before; 7-9 / 28-33 / 36-43 ms after, at
//   10,000 / 100,000 / 1,000,000 documents; with that day's sales going on (its day summed
//   again) 9-10 / 35-40 / 69-80 ms;
//   day by day: 17-18 / 116-125 / 921-927 ms before; 9-10 / 40-48 / 211-245 ms after
//   (244-287 ms with the day's sales). At 1,000,000 the generated store sells about 3,000
//   of its 5,000 articles a day, so the month day by day hands out some 90,000 article
//   rows. Two costs per row dominated: rounding each total through printf (a fifth of the
//   report, now skipped for amounts away from a half cent) and SQLite's conversion of each
//   text to UTF-16 for the driver (a sixth, now read as UTF-8 bytes): 339-363 ms before
//   those two;
//   the first report of a month not read before sums its 30 days: 21-34 / 143-274 / 992-
//   1,353 ms.
// The history restore takes the summaries' and counts' triggers off for its rows: ×1.04-
// 1.11 the time of the restore before them on the same reply (10,000 and 100,000), where
// keeping the triggers made it ×1.28-1.86.
//
// The reports' summaries made as a month's report reads it (one pass over the month's
// documents, as the report itself would make) instead of day by day, and read in one
// snapshot: --primeiras on copies of a store built by the build before the summaries
// (5e2715b), against that build and the one before this change (87a9328), interleaved,
// medians of 3 rounds (Release, shared 8-core machine; 10,000 with the machine quiet,
// 100,000 and 1,000,000 beside a test run and another benchmark). Figures for 5e2715b /
// 87a9328 / this build, in ms, over the months 2025-11 (the first after the open),
// 2025-10, 2025-06 and 2024-02:
//   first open: 4.9 / 17.0 / 14.9 at 10,000; 5.3 / 139.6 / 16.4 at 100,000; 4.5 / 634.5 /
//   57.4 at 1,000,000;
//   a month's first report: 5.5-6.6 / 16.6-19.3 / 6.5-8.5 (×1.12-1.28 the build before);
//   39.1-67.3 / 109.7-170.6 / 40.5-59.7 (×0.88-1.06); 333.6-387.0 / 717.7-954.3 /
//   325.3-417.6 (×0.93-1.12);
//   the same read again: 5.5-9.3 / 4.1-4.6 / 1.7-1.9; 36.2-60.2 / 17.4-31.6 / 6.4-9.7;
//   316.1-347.1 / 16.8-22.7 / 7.4-8.5;
//   the month day by day, first (after the month's report) and again: 8.9-15.6 and
//   9.0-10.3 / 5.2-5.9 and 5.6-6.7 / 11.1-12.8 and 4.5-7.4; 61.4-78.5 and 65.1-81.3 /
//   23.1-43.3 and 26.2-47.5 / 70.0-123.1 and 24.0-28.5; 428.0-536.6 and 451.6-520.2 /
//   95.4-142.0 and 116.6-134.5 / 525.2-836.8 and 116.7-144.8 (the days are summed with
//   their articles by the first reading day by day, no longer by the month's report);
//   every month and every month day by day of the three years the same report as the
//   build before's at every size; the three years too, but for the order of articles of
//   equal totals (the sums of the months' sums differ from the documents' sum in the last
//   bits of a double, as they did in 87a9328 for months too).
// A month's first report, and the month's first reading day by day, then read the
// documents as they are and left the summing to the event loop (a month to a turn, once
// the screen has shown the report); --primeiras again, 5e2715b / the build before this
// change (5a7e7d0's reports) / this build, medians of 5 rounds (100,000: 7), ms, months as
// above:
//   10,000: the month's first 5.1-6.9 / 6.1-8.3 / 4.6-6.4 (×0.89-0.94, ×0.89-0.96 and
//   ×0.90-1.01 5e2715b in three runs; pinned to one core, 15 rounds, the quickest 5.3-6.4
//   against 4.9-6.2), then 4.2-4.8 summed after it; day by day 8.1-9.5 / 10.0-11.9 /
//   6.6-7.9 (×0.80-0.89), then 6.0-7.0;
//   100,000: 31.8-38.0 / 34.7-40.1 / 29.8-35.7 (×0.92-0.94), then 28.0-28.8; day by day
//   53.4-58.2 / 62.5-99.5 / 47.6-52.1 (×0.88-0.91), then 44.5-78.3;
//   1,000,000: 316.7-326.6 / 296.7-323.8 / 307.1-367.3 (×0.94-1.16 in that run; pinned to
//   one core, 6 rounds, medians 291.6-339.2 against 280.1-329.7, ×0.96-1.03, the quickest
//   always this build's), then 283.6-310.4; day by day 420.6-468.1 / 534.4-594.8 /
//   397.9-441.1 (×0.94-0.95), then 425.7-464.8;
//   read again as before: 1.6-1.8 / 5.8-6.2 / 7.2-8.0 ms the month, 4.0-4.5 / 21.3-26.1 /
//   121-137 ms day by day; every month and every month day by day of the three years the
//   same report as both builds' at 10,000, 100,000 and 1,000,000, the years but for the
//   order of articles of equal totals against 5e2715b's.
// --relatorios (read as on the month's last day, with that day's sales), 87a9328 against
// this build, two rounds each: at 1,000,000 the month again 21.9-22.0 / 13.3-15.0 ms, day
// by day again 123-126 / 125-126 ms, with a day to sum again 47.8-54.9 / 28.6-31.8 ms and
// 152-165 / 142-154 ms, the first reading 743-878 / 338-347 ms and 870-973 / 561-795 ms;
// at 100,000 the month again 15.7-22.9 / 8.8-9.7 ms, day by day 22.6-33.4 / 23.0-23.3 ms.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "bench/lojagrande.h"
#include "bench/medicao.h"
#include "bench/transacaonua.h"
#include "sync/websyncclient.h"
#include "tests/support/relatoriocomparavel.h"
#include "ui/front/mainwindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace medicao;

namespace {

const QString MES_DE = QStringLiteral("2025-11-01");
const QString MES_ATE = QStringLiteral("2025-11-30");

struct Figuras {
    int documentos = 0;
    double megabytes = 0;
    double gerarMs = 0;
    double cadeiaMs = 0;
    int docsMes = 0;
    double mesMs = 0;
    double diarioMs = 0;
    double mesPrimeiroMs = 0;
    double diarioPrimeiroMs = 0;
    double mesUmDiaMs = 0;
    double diarioUmDiaMs = 0;
    double sessaoMs = 0;
    double copiaMs = 0;
    double backupMs = 0;
    double reposicaoMs = 0;
    double respostaMb = 0;
    double restauroMs = 0;
    double restauroPicoMb = 0;
    double referenciaMs = 0;
    double referenciaPicoMb = 0;
    double arranqueFrioMs = 0;
    double arranqueQuenteMs = 0;
    double leituraAntigaFrioMs = 0;
    double contarPendentesMs = 0;
    double haPendentesMs = 0;
    double paginaSyncMs = 0;
    double paginaSyncPrimeiraMs = 0;
};

// The peak resident memory of this process, in MB (Linux); -1 elsewhere.
double picoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

double mediaDe(std::vector<double> tempos)
{
    return percentil(tempos, 0.5);
}

// Median of `n` plain copies of the database file (after the same checkpoint a backup
// makes), each to a new file that is then removed.
double copiaSimples(DatabaseManager &db, const QString &pasta, int n)
{
    std::vector<double> tempos;
    for (int i = 0; i < n; ++i) {
        QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(FULL)"));
        const QString destino = pasta + QStringLiteral("/copia.sqlite");
        QElapsedTimer t;
        t.start();
        if (!QFile::copy(db.caminhoBaseDados(), destino))
            return -1;
        tempos.push_back(t.nsecsElapsed() / 1e6);
        QFile::remove(destino);
    }
    return mediaDe(tempos);
}

// The server's reply to the history restore of the store in `db`, written to `caminho`
// element by element: every document with its lines, every consultation with its lines,
// every cash session with its own id as "sessao_local_id", every cash movement.
bool escreverResposta(DatabaseManager &db, const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    struct Parte {
        const char *membro;
        const char *tabela;
        const char *filha;
        const char *colunaPai;
    };
    const Parte partes[] = {{"docs", "docs", "doc_linhas", "doc_id"},
                            {"consultas", "consultas", "consulta_linhas", "consulta_id"},
                            {"caixa_sessoes", "caixa_sessao", nullptr, nullptr},
                            {"caixa_movimentos", "caixa", nullptr, nullptr}};
    f.write("{\"ok\":true");
    for (const Parte &p : partes) {
        f.write(",\"");
        f.write(p.membro);
        f.write("\":[");
        qint64 cursor = 0;
        bool primeiro = true;
        for (;;) {
            QJsonArray linhas = DatabaseManager::syncLinhasPorCursor(db.baseDados(), QLatin1String(p.tabela), cursor,
                                                                     2000, QString());
            if (linhas.isEmpty())
                break;
            if (p.filha)
                DatabaseManager::syncAnexarLinhas(db.baseDados(), linhas, QLatin1String(p.filha),
                                                  QLatin1String(p.colunaPai));
            for (const QJsonValue &v : linhas) {
                QJsonObject o = v.toObject();
                cursor = o.value(QStringLiteral("id")).toVariant().toLongLong();
                if (QLatin1String(p.tabela) == QLatin1String("caixa_sessao"))
                    o.insert(QStringLiteral("sessao_local_id"), cursor);
                if (!primeiro)
                    f.write(",");
                primeiro = false;
                f.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
            }
        }
        f.write("]");
    }
    f.write("}");
    return f.error() == QFileDevice::NoError;
}

// Serves one file as the reply to every request, streamed in pieces as the socket drains.
class ServidorFicheiro : public QTcpServer
{
public:
    explicit ServidorFicheiro(const QString &caminho)
        : caminho(caminho)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [this, s] { atender(s); });
        });
    }

private:
    void atender(QTcpSocket *s)
    {
        pedido += s->readAll();
        if (!pedido.contains("\r\n\r\n") || s->property("aResponder").toBool())
            return;
        s->setProperty("aResponder", true);
        auto *f = new QFile(caminho, s);
        if (!f->open(QIODevice::ReadOnly)) {
            s->disconnectFromHost();
            return;
        }
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(f->size())
                 + "\r\nConnection: close\r\n\r\n");
        const auto encher = [s, f] {
            while (s->bytesToWrite() < (4 << 20) && !f->atEnd())
                s->write(f->read(1 << 20));
            if (f->atEnd() && s->bytesToWrite() == 0)
                s->disconnectFromHost();
        };
        connect(s, &QTcpSocket::bytesWritten, s, encher);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        encher();
    }

    QString caminho;
    QByteArray pedido;
};

// The child's part: a new till restores the history from `url` into a new store in
// `pasta`, then prints its time in ms, its peak memory in MB and the documents received.
int restaurarComoFilho(const QString &url, const QString &pasta)
{
    DatabaseManager db;
    if (!db.ligarSqlite(pasta + QStringLiteral("/loja.sqlite")))
        return 1;
    WebSyncClient cliente(&db);
    cliente.configurar(url, QStringLiteral("chave"), lojagrande::LOJA);
    QString erro;
    int docs = 0, consultas = 0;
    QElapsedTimer t;
    t.start();
    if (!cliente.restaurarHistorico(&erro, &docs, &consultas)) {
        QTextStream(stderr) << "restauro falhou: " << erro << '\n';
        return 1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QTextStream(stdout) << ms << ' ' << picoMemoriaMb() << ' ' << docs << '\n';
    db.fechar();
    return 0;
}

// The history restore of the reply in `resposta`, run by `programa` in a child process:
// its time in ms and its peak memory in MB.
bool medirRestauro(const QString &resposta, const QString &programa, int documentos, double *ms, double *picoMb)
{
    ServidorFicheiro servidor(resposta);
    if (!servidor.listen(QHostAddress::LocalHost, 0))
        return false;
    QTemporaryDir pasta;
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop ciclo;
    QObject::connect(&filho, &QProcess::finished, &ciclo, &QEventLoop::quit);
    filho.start(programa, {QStringLiteral("--restaurar"), QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()),
                           pasta.path()});
    ciclo.exec();
    const QList<QByteArray> campos = filho.readAllStandardOutput().trimmed().split(' ');
    if (filho.exitCode() != 0 || campos.size() != 3 || campos.at(2).toInt() != documentos)
        return false;
    *ms = campos.at(0).toDouble();
    *picoMb = campos.at(1).toDouble();
    return true;
}

// Drops the database file and its companions from the system's page cache (Linux; no
// root needed), so the next start reads them from the disk as after a reboot.
void tirarDaCache(const QString &caminho)
{
#ifdef Q_OS_UNIX
    for (const QString &f : {caminho, caminho + QStringLiteral("-wal"), caminho + QStringLiteral("-shm")}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
#else
    Q_UNUSED(caminho);
#endif
}

// The bytes this process has had read from the disk so far, in MB (Linux: what the page
// cache did not hold); -1 elsewhere.
double megabytesLidosDoDisco()
{
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (linha.startsWith("read_bytes:"))
            return linha.mid(11).trimmed().toDouble() / 1048576.0;
    }
    return -1;
}

// The child's part of the start-up: the program's steps after its application object
// (open the store, load the fiscal context and language, build and show the main window
// on its login page), then what the start-up used to read on top of that (the sync
// page's table summary and pending counts). Prints both times in ms, and the MB read from
// the disk up to the login page.
int arrancarComoFilho(int argc, char **argv, const QString &pasta)
{
    QElapsedTimer t;
    t.start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DatabaseManager db;
    if (!db.ligarSqlite(pasta + QStringLiteral("/loja.sqlite")))
        return 1;
    AppFiscal::carregar(&db);
    I18n::carregarIdiomaGlobal(&db);
    {
        MainWindow janela(&db);
        janela.show();
        QCoreApplication::processEvents();
        const double janelaMs = t.nsecsElapsed() / 1e6;
        const double lidosMb = megabytesLidosDoDisco();
        QElapsedTimer antes;
        antes.start();
        db.syncResumoTabelas();
        db.syncContarPendentes();
        QTextStream(stdout) << janelaMs << ' ' << antes.nsecsElapsed() / 1e6 << ' ' << lidosMb << '\n';
    }
    db.fechar();
    return 0;
}

// One start-up of the store in `pasta` in a child process, cold (the file out of the
// system's cache) or warm. *janelaMs: up to the login page; *antigaMs: the reads it used
// to add.
bool medirArranque(const QString &pasta, bool frio, double *janelaMs, double *antigaMs)
{
    if (frio)
        tirarDaCache(pasta + QStringLiteral("/loja.sqlite"));
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--arrancar"), pasta});
    if (!filho.waitForFinished(600000) || filho.exitCode() != 0)
        return false;
    const QList<QByteArray> campos = filho.readAllStandardOutput().trimmed().split(' ');
    if (campos.size() != 3)
        return false;
    *janelaMs = campos.at(0).toDouble();
    *antigaMs = campos.at(1).toDouble();
    return true;
}

// The start-up of an empty store (provisioned, then opened once more as the till
// opens it), cold and warm, in ms.
bool arranqueVazio(double *frioMs, double *quenteMs)
{
    QTemporaryDir pasta;
    {
        DatabaseManager db;
        if (!db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
            return false;
        db.fechar();
        if (!db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
            return false;
        QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.fechar();
    }
    double antiga = 0;
    return medirArranque(pasta.path(), true, frioMs, &antiga) && medirArranque(pasta.path(), false, quenteMs, &antiga);
}

// The header's question every second with every row of the store waiting (all cursors at
// 0), against the twelve counts it used to add up, and what the sync page reads when it
// is shown with everything sent. The cursors are put back as they were.
void medirCabecalhoEPagina(DatabaseManager &db, Figuras *fig)
{
    const QStringList chaves = {QStringLiteral("sync_cursor_docs"), QStringLiteral("sync_cursor_consultas"),
                                QStringLiteral("sync_cursor_stockmov"), QStringLiteral("sync_cursor_caixa"),
                                QStringLiteral("sync_cursor_caixasessao"), QStringLiteral("sync_cursor_anulacoes")};
    QStringList valores;
    for (const QString &c : chaves) {
        valores << db.configStr(c, QStringLiteral("0"));
        db.configSet(c, QStringLiteral("0"));
    }
    fig->contarPendentesMs = mediana([&] { db.syncContarPendentes(); }, 5, 2000, 3);
    fig->haPendentesMs = mediana([&] { db.syncHaPendentes(); }, 31);
    for (int i = 0; i < chaves.size(); ++i)
        db.configSet(chaves.at(i), valores.at(i));
    // The first read after the counts of the history tables are dropped counts them once
    // and keeps them; the later ones read them.
    QSqlQuery(db.baseDados()).exec(QStringLiteral("DELETE FROM contagem_linhas"));
    QElapsedTimer primeira;
    primeira.start();
    db.syncResumoTabelas();
    fig->paginaSyncPrimeiraMs = primeira.nsecsElapsed() / 1e6;
    fig->paginaSyncMs = mediana(
        [&] {
            db.syncContarPendentes();
            db.syncResumoTabelas();
            db.ultimosDocumentos(50);
        },
        7, 5000);
}

// Where a size's store lives: a temporary folder, or the kept one.
class PastaLoja
{
public:
    explicit PastaLoja(int documentos)
    {
        const QString base = qEnvironmentVariable("POS_BENCH_PASTA");
        if (!base.isEmpty()) {
            caminho = base + QLatin1Char('/') + QString::number(documentos);
            QDir().mkpath(caminho);
        } else {
            caminho = temporaria.path();
        }
    }
    QString path() const { return caminho; }
    bool guardada() const { return !qEnvironmentVariableIsEmpty("POS_BENCH_PASTA"); }

private:
    QTemporaryDir temporaria;
    QString caminho;
};

// ---- First reads of an older store ----------------------------------------------------
// A store made before the report summaries and the kept counts, as a till has it when the
// program is updated: its first open, the first report after it, each month's first
// report (which sums the month) and the same read again, the month day by day, and the
// years, in a child process of each build compared, on a copy of the same store each
// time. The reports of each build are compared through digests.

// The report as JSON, its amounts to six decimals (sums taken in another order differ in
// the last bits of a double); with `porTotais`, its articles ordered by total to the cent
// and code, so that articles of equal totals compare in any order.
QString digestoDoRelatorio(const QVariant &relatorio, bool porTotais)
{
    const std::function<QVariant(const QVariant &)> ordenar = [&](const QVariant &v) -> QVariant {
        if (v.typeId() == QMetaType::QVariantList) {
            QVariantList l = v.toList();
            for (QVariant &x : l)
                x = ordenar(x);
            return l;
        }
        QVariantMap m = v.toMap();
        QVariantList artigos = m.value(QStringLiteral("vendasArtigos")).toList();
        std::stable_sort(artigos.begin(), artigos.end(), [](const QVariant &a, const QVariant &b) {
            const QVariantMap x = a.toMap(), y = b.toMap();
            const double tx = x.value(QStringLiteral("total")).toDouble();
            const double ty = y.value(QStringLiteral("total")).toDouble();
            if (tx != ty)
                return tx > ty;
            return x.value(QStringLiteral("codigo")).toString() < y.value(QStringLiteral("codigo")).toString();
        });
        m.insert(QStringLiteral("vendasArtigos"), artigos);
        return m;
    };
    const QVariant v = porTotais ? ordenar(semUltimosBits(relatorio)) : semUltimosBits(relatorio);
    const QByteArray json = v.typeId() == QMetaType::QVariantList
                                ? QJsonDocument(QJsonArray::fromVariantList(v.toList())).toJson(QJsonDocument::Compact)
                                : QJsonDocument(QJsonObject::fromVariantMap(v.toMap())).toJson(QJsonDocument::Compact);
    return QString::fromLatin1(QCryptographicHash::hash(json, QCryptographicHash::Sha1).toHex().left(12));
}

QString digestos(const QVariant &relatorio)
{
    return digestoDoRelatorio(relatorio, false) + QLatin1Char(' ') + digestoDoRelatorio(relatorio, true);
}

// The child's part: opens the store at `caminho`, then for each month of `meses`
// ("yyyy-MM") reads its report for the first time, lets the event loop run what the
// report left to sum, and, with `vezes` above 0, reads it the median of `vezes` more, and
// the month day by day the same way; then each year of `anos` once. The digests are of
// the report read after the summing. Prints "abrir <ms>", "depois mes <month> <ms>",
// "mes <month> <first ms> <again ms> <digest> <digest by totals>", "depois diario
// <month> <ms>", "diario <month> ..." and "ano <year> <ms> <digests>". A reference build
// (which sums as it reads, and prints no "depois") answers the same
// command line ("--primeiras-filho <store> <months> <years> <times>") with a copy of this
// function.
int primeirasComoFilho(const QString &caminho, const QStringList &meses, const QStringList &anos, int vezes)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QTextStream out(stdout);
    const auto ms = [](QElapsedTimer &t) {
        const double r = t.nsecsElapsed() / 1e6;
        t.restart();
        return r;
    };
    const auto medianaDe = [&](const std::function<void()> &f) {
        std::vector<double> tempos;
        for (int i = 0; i < vezes; ++i) {
            QElapsedTimer t;
            t.start();
            f();
            tempos.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(tempos.begin(), tempos.end());
        return tempos.empty() ? 0.0 : tempos[tempos.size() / 2];
    };
    DatabaseManager db;
    db.definirEsperaDosResumos(0);
    QElapsedTimer t;
    t.start();
    if (!db.ligarSqlite(caminho))
        return 1;
    out << "abrir " << ms(t) << '\n';
    for (const QString &mes : meses) {
        const QDate primeiro = QDate::fromString(mes + QStringLiteral("-01"), Qt::ISODate);
        const QString de = primeiro.toString(Qt::ISODate);
        const QString ate = primeiro.addMonths(1).addDays(-1).toString(Qt::ISODate);
        t.restart();
        db.relatorioVendasQml(de, ate);
        const double primeira = ms(t);
        // What the report left to sum afterwards, as the event loop runs it.
        somarOQueFicouPorSomar(&db);
        out << "depois mes " << mes << ' ' << ms(t) << '\n';
        // The digest of the report read again, from the summaries where they are kept.
        out << "mes " << mes << ' ' << primeira << ' ' << medianaDe([&] { db.relatorioVendasQml(de, ate); }) << ' '
            << digestos(db.relatorioVendasQml(de, ate)) << '\n';
        t.restart();
        db.relatorioVendasDiarioQml(de, ate);
        const double primeiroDiario = ms(t);
        somarOQueFicouPorSomar(&db);
        out << "depois diario " << mes << ' ' << ms(t) << '\n';
        out << "diario " << mes << ' ' << primeiroDiario << ' '
            << medianaDe([&] { db.relatorioVendasDiarioQml(de, ate); }) << ' '
            << digestos(db.relatorioVendasDiarioQml(de, ate)) << '\n';
        out.flush();
    }
    for (const QString &ano : anos) {
        t.restart();
        const QString de = ano + QStringLiteral("-01-01"), ate = ano + QStringLiteral("-12-31");
        db.relatorioVendasQml(de, ate);
        const double primeira = ms(t);
        somarOQueFicouPorSomar(&db);
        out << "ano " << ano << ' ' << primeira << ' ' << digestos(db.relatorioVendasQml(de, ate)) << '\n';
    }
    db.fechar();
    return 0;
}

// What one run of a child gave: figures by key ("abrir", "mes 2025-11", ...), each its
// times and digests.
struct Leituras {
    QMap<QString, QList<double>> tempos;
    QMap<QString, QString> digestos;
};

// Copies the older store `antiga` to a file of its own, on the disk (nothing of it left to
// write) and in the system's cache, and runs `programa`'s child part on it.
bool lerComo(const QString &programa, const QString &antiga, const QString &pasta, const QStringList &meses,
             const QStringList &anos, int vezes, Leituras *l)
{
    const QString copia = pasta + QStringLiteral("/trabalho.sqlite");
    for (const QString &f : {copia, copia + QStringLiteral("-wal"), copia + QStringLiteral("-shm")})
        QFile::remove(f);
    if (!QFile::copy(antiga, copia))
        return false;
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(copia).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fdatasync(fd);
        ::close(fd);
    }
#endif
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(programa, {QStringLiteral("--primeiras-filho"), copia, meses.join(QLatin1Char(',')),
                           anos.join(QLatin1Char(',')), QString::number(vezes)});
    const bool ok = filho.waitForFinished(3600000) && filho.exitCode() == 0;
    for (const QString &f : {copia, copia + QStringLiteral("-wal"), copia + QStringLiteral("-shm")})
        QFile::remove(f);
    if (!ok)
        return false;
    for (const QByteArray &linha : filho.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> c = linha.trimmed().split(' ');
        if (c.size() == 2 && c.at(0) == "abrir") {
            l->tempos[QStringLiteral("abrir")] << c.at(1).toDouble();
        } else if (c.size() == 6 && (c.at(0) == "mes" || c.at(0) == "diario")) {
            const QString chave = QString::fromLatin1(c.at(0) + ' ' + c.at(1));
            l->tempos[chave] << c.at(2).toDouble() << c.at(3).toDouble();
            l->digestos[chave] = QString::fromLatin1(c.at(4) + ' ' + c.at(5));
        } else if (c.size() == 4 && c.at(0) == "depois") {
            l->tempos[QString::fromLatin1(c.at(0) + ' ' + c.at(1) + ' ' + c.at(2))] << c.at(3).toDouble();
        } else if (c.size() == 5 && c.at(0) == "ano") {
            const QString chave = QString::fromLatin1(c.at(0) + ' ' + c.at(1));
            l->tempos[chave] << c.at(2).toDouble();
            l->digestos[chave] = QString::fromLatin1(c.at(3) + ' ' + c.at(4));
        }
    }
    return true;
}

// The store of `documentos` as a till had it before the summaries and the counts: the
// size's store with those structures dropped ("<folder>/antiga.sqlite", made once).
QString lojaAntiga(int documentos, QTextStream &out)
{
    PastaLoja pasta(documentos);
    const QString antiga = pasta.path() + QStringLiteral("/antiga.sqlite");
    if (QFile::exists(antiga))
        return antiga;
    const QString atual = pasta.path() + QStringLiteral("/loja.sqlite");
    {
        DatabaseManager db;
        if (!db.ligarSqlite(atual))
            return QString();
        QSqlQuery q(db.baseDados());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM docs")) || !q.next()
            || (q.value(0).toInt() == 0 && !lojagrande::gerar(db, documentos)))
            return QString();
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        q.finish();
        db.fechar();
    }
    if (!QFile::copy(atual, antiga))
        return QString();
    const QString nome = QStringLiteral("loja_antiga");
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        c.setDatabaseName(antiga);
        ok = c.open();
        QSqlQuery q(c);
        QStringList estruturas;
        if (ok && q.exec(QStringLiteral("SELECT type, name FROM sqlite_master WHERE (type IN ('table', 'trigger') AND "
                                        "(name GLOB 'resumo_*' OR name GLOB 'contagem_*')) OR name = "
                                        "'idx_docs_fora_de_forma'")))
            while (q.next())
                estruturas << q.value(0).toString().toUpper() + QLatin1Char(' ') + q.value(1).toString();
        for (const QString &e : estruturas)
            ok = ok && q.exec(QStringLiteral("DROP %1 IF EXISTS %2").arg(e.section(QLatin1Char(' '), 0, 0), e.section(QLatin1Char(' '), 1)));
        ok = ok && q.exec(QStringLiteral("VACUUM"));
        c.close();
    }
    QSqlDatabase::removeDatabase(nome);
    out << documentos << " documentos: loja antiga feita em " << antiga << '\n';
    return ok ? antiga : QString();
}

// The first reads at each size: this build and each reference build (programs named in
// POS_BENCH_REFERENCIAS, separated by ':') in turn, three rounds, then the digests of every
// month and year of the history by each.
int medirPrimeiras(const QList<int> &tamanhos, QTextStream &out)
{
    QStringList programas = qEnvironmentVariable("POS_BENCH_REFERENCIAS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    programas << QCoreApplication::applicationFilePath();
    for (int i = 0; i < programas.size(); ++i)
        out << "build " << i << ": " << programas.at(i) << '\n';
    const QStringList meses = {QStringLiteral("2025-11"), QStringLiteral("2025-10"), QStringLiteral("2025-06"),
                               QStringLiteral("2024-02")};
    QStringList todosOsMeses;
    for (QDate m = lojagrande::INICIO; m <= lojagrande::FIM; m = m.addMonths(1))
        todosOsMeses << m.toString(QStringLiteral("yyyy-MM"));
    const QStringList anos = {QStringLiteral("2023"), QStringLiteral("2024"), QStringLiteral("2025")};
    for (int n : tamanhos) {
        const QString antiga = lojaAntiga(n, out);
        if (antiga.isEmpty())
            return 1;
        QTemporaryDir trabalho(QFileInfo(antiga).absolutePath() + QStringLiteral("/primeiras-XXXXXX"));
        QList<QList<Leituras>> rondas(programas.size());
        const int nRondas = qMax(3, qEnvironmentVariableIntValue("POS_BENCH_RONDAS"));
        for (int ronda = 0; ronda < nRondas; ++ronda) {
            for (int i = 0; i < programas.size(); ++i) {
                Leituras l;
                if (!lerComo(programas.at(i), antiga, trabalho.path(), meses, {}, 5, &l))
                    return 1;
                rondas[i] << l;
            }
        }
        const auto mediana = [](QList<double> v) {
            std::sort(v.begin(), v.end());
            return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
        };
        // The median over the rounds of figure `i` of `chave`.
        const auto figura = [&](int build, const QString &chave, int i) {
            QList<double> v;
            for (const Leituras &l : rondas.at(build))
                v << l.tempos.value(chave).value(i);
            return mediana(v);
        };
        out << n << " documentos (medianas de " << nRondas << " rondas, ms; build: abrir; 1.º relatório do mês depois de abrir; "
               "1.º e de novo de cada mês; diário 1.º e de novo)\n";
        for (int i = 0; i < programas.size(); ++i) {
            out << "  build " << i << ": abrir " << figura(i, QStringLiteral("abrir"), 0);
            // What a build sums after the first reading, once the event loop runs.
            const auto depois = [&](const QString &chave) {
                const double d = figura(i, QStringLiteral("depois ") + chave, 0);
                return d > 0 ? QStringLiteral(" (+%1 depois)").arg(d) : QString();
            };
            for (const QString &m : meses)
                out << " | " << m << ' ' << figura(i, QStringLiteral("mes ") + m, 0) << depois(QStringLiteral("mes ") + m)
                    << " / " << figura(i, QStringLiteral("mes ") + m, 1) << ", diário "
                    << figura(i, QStringLiteral("diario ") + m, 0) << depois(QStringLiteral("diario ") + m) << " / "
                    << figura(i, QStringLiteral("diario ") + m, 1);
            out << '\n';
        }
        for (int i = 0; i + 1 < programas.size(); ++i) {
            out << "  este/build " << i << ": abrir ×"
                << figura(programas.size() - 1, QStringLiteral("abrir"), 0) / figura(i, QStringLiteral("abrir"), 0);
            for (const QString &m : meses)
                out << " | " << m << " 1.º ×"
                    << figura(programas.size() - 1, QStringLiteral("mes ") + m, 0)
                           / figura(i, QStringLiteral("mes ") + m, 0)
                    << ", diário 1.º ×"
                    << figura(programas.size() - 1, QStringLiteral("diario ") + m, 0)
                           / figura(i, QStringLiteral("diario ") + m, 0);
            out << '\n';
        }
        out.flush();
        // Every month and year of the history, by each build, once.
        QList<Leituras> todas;
        for (const QString &programa : std::as_const(programas)) {
            Leituras l;
            if (!lerComo(programa, antiga, trabalho.path(), todosOsMeses, anos, 0, &l))
                return 1;
            todas << l;
        }
        for (int i = 0; i + 1 < programas.size(); ++i) {
            QStringList iguais, soOrdem, diferentes;
            for (auto it = todas.last().digestos.cbegin(); it != todas.last().digestos.cend(); ++it) {
                const QStringList a = it.value().split(QLatin1Char(' '));
                const QStringList b = todas.at(i).digestos.value(it.key()).split(QLatin1Char(' '));
                if (a == b)
                    iguais << it.key();
                else if (a.value(1) == b.value(1))
                    soOrdem << it.key();
                else
                    diferentes << it.key();
            }
            out << "  relatórios de este e do build " << i << ": " << iguais.size() << " iguais; " << soOrdem.size()
                << " iguais salvo a ordem dos artigos de totais iguais (" << soOrdem.join(QStringLiteral(", "))
                << "); " << diferentes.size() << " diferentes (" << diferentes.join(QStringLiteral(", ")) << ")\n";
        }
        out.flush();
    }
    return 0;
}

enum class Parte { Tudo, Relatorios, Restauro, Arranque };

bool medirTamanho(int documentos, Parte parte, Figuras *fig, QTextStream &out)
{
    fig->documentos = documentos;
    PastaLoja pasta(documentos);
    const bool existia = pasta.guardada() && QFile::exists(pasta.path() + QStringLiteral("/loja.sqlite"));
    DatabaseManager db;
    db.definirEsperaDosResumos(0);
    if (!db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
        return false;
    QElapsedTimer t;
    t.start();
    if (!existia && !lojagrande::gerar(db, documentos))
        return false;
    fig->gerarMs = t.elapsed();
    QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    fig->megabytes = QFileInfo(db.caminhoBaseDados()).size() / 1048576.0;
    out << documentos << " documentos: loja de " << fig->megabytes << " MB gerada em " << fig->gerarMs / 1000
        << " s\n";
    out.flush();

    if (parte != Parte::Arranque) {
        t.restart();
        qint64 verificados = 0;
        if (!lojagrande::verificarCadeia(db, &verificados))
            return false;
        fig->cadeiaMs = t.elapsed();
        out << "  cadeia verificada: " << verificados << " documentos e consultas em " << fig->cadeiaMs / 1000
            << " s\n";
    }

    // Reports and the cash session, on a store opened as the till opens it.
    db.fechar();
    if (!db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
        return false;
    if (parte == Parte::Tudo || parte == Parte::Arranque) {
        medirCabecalhoEPagina(db, fig);
        out << "  cabeçalho com tudo por enviar: há pendentes? " << fig->haPendentesMs << " ms (contar os 12: "
            << fig->contarPendentesMs << " ms); página de sincronismo ao mostrar " << fig->paginaSyncMs
            << " ms (a primeira leitura do resumo, que conta e guarda as contagens: " << fig->paginaSyncPrimeiraMs
            << " ms)\n";
        QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.fechar();
        double antiga = 0;
        if (!medirArranque(pasta.path(), true, &fig->arranqueFrioMs, &fig->leituraAntigaFrioMs)
            || !medirArranque(pasta.path(), false, &fig->arranqueQuenteMs, &antiga))
            return false;
        out << "  arranque até ao login: " << fig->arranqueFrioMs << " ms a frio, " << fig->arranqueQuenteMs
            << " ms a quente; o resumo e as contagens que o arranque lia somavam " << fig->leituraAntigaFrioMs
            << " ms a frio\n";
        out.flush();
        if (parte == Parte::Arranque)
            return true;
        if (!db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
            return false;
    }
    if (parte != Parte::Restauro) {
    // The month's days are summed by the first report that reads them; a sale drops the
    // mark of its day, so the next report sums that one day again. The reports are read as
    // on the month's last day, with that day's sales going on.
    db.definirRelogio([] { return QDateTime(QDate::fromString(MES_ATE, Qt::ISODate), QTime(12, 0)); });
    // As a change to those days' documents would: their marks, and their month's when its
    // summary reaches them.
    auto esquecerDias = [&](const QString &de, const QString &ate) {
        QSqlQuery q(db.baseDados());
        q.prepare(QStringLiteral("DELETE FROM resumo_dias WHERE dia >= ? AND dia <= ?"));
        q.addBindValue(de);
        q.addBindValue(ate);
        q.exec();
        q.prepare(QStringLiteral("DELETE FROM resumo_meses WHERE mes = substr(?, 1, 7) AND ate_dia >= ?"));
        q.addBindValue(de);
        q.addBindValue(de);
        q.exec();
    };
    esquecerDias(MES_DE, MES_ATE);
    t.restart();
    fig->docsMes = db.relatorioVendasQml(MES_DE, MES_ATE).value(QStringLiteral("nDocs")).toInt();
    fig->mesPrimeiroMs = t.nsecsElapsed() / 1e6;
    // The summing that the first reading leaves to the event loop.
    t.restart();
    somarOQueFicouPorSomar(&db);
    const double mesDepoisMs = t.nsecsElapsed() / 1e6;
    esquecerDias(MES_DE, MES_ATE);
    t.restart();
    db.relatorioVendasDiarioQml(MES_DE, MES_ATE);
    fig->diarioPrimeiroMs = t.nsecsElapsed() / 1e6;
    t.restart();
    somarOQueFicouPorSomar(&db);
    const double diarioDepoisMs = t.nsecsElapsed() / 1e6;
    fig->mesMs = mediana([&] { db.relatorioVendasQml(MES_DE, MES_ATE); }, 7, 5000);
    fig->diarioMs = mediana([&] { db.relatorioVendasDiarioQml(MES_DE, MES_ATE); }, 7, 5000);
    fig->mesUmDiaMs = mediana(
        [&] {
            esquecerDias(MES_ATE, MES_ATE);
            db.relatorioVendasQml(MES_DE, MES_ATE);
        },
        7, 5000);
    fig->diarioUmDiaMs = mediana(
        [&] {
            esquecerDias(MES_ATE, MES_ATE);
            db.relatorioVendasDiarioQml(MES_DE, MES_ATE);
        },
        7, 5000);
    int ultimaSessao = 0;
    {
        QSqlQuery q(db.baseDados());
        if (q.exec(QStringLiteral("SELECT MAX(id) FROM caixa_sessao")) && q.next())
            ultimaSessao = q.value(0).toInt();
    }
    db.definirRelogio({});
    fig->sessaoMs = mediana([&] { db.resumoFechoCaixa(ultimaSessao, 1); }, 15);
    out << "  mês (" << fig->docsMes << " documentos): relatório " << fig->mesMs << " ms, diário " << fig->diarioMs
        << " ms (com um dia por somar: " << fig->mesUmDiaMs << " ms e " << fig->diarioUmDiaMs
        << " ms; a primeira leitura, dos documentos: " << fig->mesPrimeiroMs << " ms e " << fig->diarioPrimeiroMs
        << " ms, e a soma que deixa para depois " << mesDepoisMs << " ms e " << diarioDepoisMs << " ms); resumo da sessão de caixa " << fig->sessaoMs << " ms\n";
    out.flush();
    if (parte == Parte::Relatorios)
        return true;

    // Backups: the manual backup and the restore of that backup against a plain copy.
    const int vezes = documentos >= 1000000 ? 1 : 3;
    fig->copiaMs = copiaSimples(db, pasta.path(), vezes);
    std::vector<double> backups, reposicoes;
    QString backup;
    for (int i = 0; i < vezes; ++i) {
        QString caminho, erro;
        t.restart();
        if (!db.fazerBackupManual(QStringLiteral("bench%1").arg(i), &caminho, &erro)) {
            QTextStream(stderr) << "backup falhou: " << erro << '\n';
            return false;
        }
        backups.push_back(t.nsecsElapsed() / 1e6);
        if (!backup.isEmpty())
            QFile::remove(backup);
        backup = caminho;
    }
    fig->backupMs = mediaDe(backups);
    for (int i = 0; i < vezes; ++i) {
        QString erro;
        t.restart();
        if (!db.reporBackup(backup, &erro)) {
            QTextStream(stderr) << "reposição falhou: " << erro << '\n';
            return false;
        }
        reposicoes.push_back(t.nsecsElapsed() / 1e6);
        // The safety copies of the live file that each restore leaves.
        const QFileInfoList copias = QDir(pasta.path()).entryInfoList({QStringLiteral("loja.sqlite.bak_*")});
        for (const QFileInfo &c : copias)
            QFile::remove(c.absoluteFilePath());
    }
    fig->reposicaoMs = mediaDe(reposicoes);
    QFile::remove(backup);
    out << "  cópia simples " << fig->copiaMs << " ms, backup " << fig->backupMs << " ms, reposição "
        << fig->reposicaoMs << " ms\n";
    out.flush();
    }

    // The history restore of the whole store at a new till.
    const QString resposta = pasta.path() + QStringLiteral("/restauro.json");
    t.restart();
    if (!(pasta.guardada() && QFile::exists(resposta)) && !escreverResposta(db, resposta))
        return false;
    fig->respostaMb = QFileInfo(resposta).size() / 1048576.0;
    out << "  resposta do restauro: " << fig->respostaMb << " MB escrita em " << t.elapsed() / 1000.0 << " s\n";
    out.flush();
    db.fechar();
    if (!medirRestauro(resposta, QCoreApplication::applicationFilePath(), documentos, &fig->restauroMs,
                       &fig->restauroPicoMb))
        return false;
    out << "  restauro do histórico: " << fig->restauroMs / 1000 << " s, pico de memória " << fig->restauroPicoMb
        << " MB\n";
    out.flush();
    const QString referencia = qEnvironmentVariable("POS_BENCH_RESTAURO_REFERENCIA");
    if (!referencia.isEmpty()) {
        if (!medirRestauro(resposta, referencia, documentos, &fig->referenciaMs, &fig->referenciaPicoMb))
            return false;
        out << "  restauro da referência (" << QFileInfo(referencia).fileName() << "): " << fig->referenciaMs / 1000
            << " s, pico de memória " << fig->referenciaPicoMb << " MB; este/referência ×"
            << fig->restauroMs / fig->referenciaMs << " (objetivo ≤ 1.2)\n";
        out.flush();
    }
    return true;
}

// ---- Side by side with other builds ----------------------------------------------------
//
// Each step runs in a child process of the build being measured (this program, or another
// build's program that answers the same child commands), on a copy of the same store, and
// the builds take turns in every round, so the machine's load falls on all alike.

// A child's command line and its figures: the numbers it prints on one line. `extra` adds
// to its environment; with `limiteMs` the child is killed when it runs longer, and
// *esgotado tells so (no figures then).
QList<double> correrFilho(const QString &programa, const QStringList &args, const QMap<QString, QString> &extra = {},
                          int limiteMs = -1, bool *esgotado = nullptr)
{
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        ambiente.insert(it.key(), it.value());
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(programa, args);
    if (esgotado)
        *esgotado = false;
    if (!filho.waitForFinished(limiteMs)) {
        if (filho.state() != QProcess::NotRunning) {
            filho.kill();
            filho.waitForFinished(-1);
            if (esgotado)
                *esgotado = true;
            return {};
        }
    }
    if (filho.exitStatus() != QProcess::NormalExit || filho.exitCode() != 0) {
        QTextStream(stderr) << "falhou: " << programa << ' ' << args.join(QLatin1Char(' ')) << '\n';
        return {};
    }
    QList<double> numeros;
    for (const QByteArray &campo : filho.readAllStandardOutput().trimmed().split(' '))
        numeros << campo.toDouble();
    return numeros;
}

// The lines of the n-th sale of the bench: four articles of the store, read from it.
QList<ItemComanda> linhasDaVenda(QSqlDatabase &bd, int n)
{
    QList<ItemComanda> itens;
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT codigo, designacao, preco1, iva FROM artigos WHERE id = ?"));
    for (int k = 0; k < 4; ++k) {
        ItemComanda item;
        item.artigo_id = 1 + (n * 7 + k * 1231) % lojagrande::ARTIGOS;
        q.addBindValue(item.artigo_id);
        if (q.exec() && q.next()) {
            item.codigo = q.value(0).toString();
            item.designacao = q.value(1).toString();
            item.preco_unit = q.value(2).toDouble();
            item.iva = q.value(3).toDouble();
        }
        item.quantidade = 1 + (n + k) % 3;
        itens.append(item);
    }
    return itens;
}

// A counter sale of `itens`, paid in cash by operator 1.
DocumentoEmitido venderAoBalcao(DatabaseManager &db, const QList<ItemComanda> &itens)
{
    ParcelaPagamento p;
    p.metodo = QStringLiteral("cash");
    p.valor = transacaonua::totalDe(itens);
    p.recebido = p.valor;
    return db.registarVendaReal(0, itens, {p}, 1, {}, QString(), QString(), QString(), QString(), QString());
}

// The child's sales: `rondas` rounds of `vendas` counter sales paid in cash, each round
// followed by the bare transactions of the same rows (bench/transacaonua.h); each side
// starts its round with one untimed run. Prints the medians of both, in ms, elapsed and
// then in processor time (which a loaded machine's waits, the commit's sync among them,
// leave out).
int venderComoFilho(const QString &loja, int rondas, int vendas)
{
    lojagrande::calarAssinaturas();
    DatabaseManager db;
    QString erro;
    if (!db.ligarSqlite(loja) || (db.sessaoCaixaAberta(1) <= 0 && !db.caixaAbrir(1, 100, &erro, 1)))
        return 1;
    transacaonua::TransacaoNua nua;
    if (!nua.abrir(loja, QStringLiteral("nua")))
        return 1;
    std::vector<double> venda, transacao, vendaCpu, transacaoCpu;
    int n = 0;
    for (int r = 0; r < rondas; ++r) {
        const int primeira = n;
        for (int k = -1; k < vendas; ++k) {
            const QList<ItemComanda> itens = linhasDaVenda(db.baseDados(), primeira + k);
            DocumentoEmitido doc;
            const Duracao d = cronometrar([&] { doc = venderAoBalcao(db, itens); });
            if (!doc.ok) {
                QTextStream(stderr) << "venda falhou: " << doc.erro << '\n';
                return 1;
            }
            if (k >= 0) {
                venda.push_back(d.ms);
                vendaCpu.push_back(d.cpuMs);
            }
        }
        for (int k = -1; k < vendas; ++k) {
            const QList<ItemComanda> itens = linhasDaVenda(db.baseDados(), primeira + k);
            bool escrita = false;
            const Duracao d = cronometrar([&] { escrita = nua.escrever(itens, transacaonua::movimentosDiretos(itens)); });
            if (!escrita)
                return 1;
            if (k >= 0) {
                transacao.push_back(d.ms);
                transacaoCpu.push_back(d.cpuMs);
            }
        }
        n += vendas;
    }
    nua.fechar();
    QTextStream(stdout) << percentil(venda, 0.5) << ' ' << percentil(transacao, 0.5) << ' ' << percentil(vendaCpu, 0.5)
                        << ' ' << percentil(transacaoCpu, 0.5) << '\n';
    return 0;
}

// Another program on the store that sells: a counter sale every `intervaloMs` (on the
// tick, whatever a sale took), and a line "v" after each, until it is killed.
int venderACadaComoFilho(const QString &loja, int intervaloMs)
{
    lojagrande::calarAssinaturas();
    DatabaseManager db;
    QString erro;
    if (!db.ligarSqlite(loja) || (db.sessaoCaixaAberta(1) <= 0 && !db.caixaAbrir(1, 100, &erro, 1)))
        return 1;
    QTextStream out(stdout);
    QElapsedTimer relogio;
    relogio.start();
    for (int n = 0;; ++n) {
        const DocumentoEmitido doc = venderAoBalcao(db, linhasDaVenda(db.baseDados(), n));
        if (!doc.ok) {
            QTextStream(stderr) << "venda falhou: " << doc.erro << '\n';
            return 1;
        }
        out << "v" << Qt::endl;
        const qint64 proxima = qint64(n + 1) * intervaloMs;
        if (relogio.elapsed() < proxima)
            QThread::msleep(quint64(proxima - relogio.elapsed()));
    }
}

// The other child commands, each on the store (or file) it is given; every one prints its
// figures on one line. Returns the exit code, or -1 for a command it does not know.
int comandoFilho(const QStringList &args)
{
    static const QStringList COMANDOS = {QStringLiteral("--gerar"),  QStringLiteral("--preparar"),
                                         QStringLiteral("--vender"), QStringLiteral("--verificar"),
                                         QStringLiteral("--cabecalho"), QStringLiteral("--backup"),
                                         QStringLiteral("--repor"),  QStringLiteral("--apagar"),
                                         QStringLiteral("--limpar"), QStringLiteral("--vender-a-cada")};
    const QString comando = args.value(1);
    const QString loja = args.value(2);
    if (!COMANDOS.contains(comando) || loja.isEmpty())
        return -1;
    QTextStream out(stdout);
    QElapsedTimer t;
    t.start();
    const auto ms = [&t] { return t.nsecsElapsed() / 1e6; };
    if (comando == QLatin1String("--gerar")) {
        // A new store with a till's cash history, handed over checkpointed and closed.
        DatabaseManager db;
        if (!db.ligarSqlite(loja) || !lojagrande::gerar(db, args.value(3).toInt()))
            return 1;
        QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.fechar();
        out << ms() << '\n';
        return 0;
    }
    if (comando == QLatin1String("--preparar")) {
        // The first open of this build on the store (its indexes and derived data made).
        DatabaseManager db;
        if (!db.ligarSqlite(loja))
            return 1;
        const double abrir = ms();
        QSqlQuery(db.baseDados()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.fechar();
        out << abrir << '\n';
        return 0;
    }
    if (comando == QLatin1String("--vender"))
        return venderComoFilho(loja, args.value(3).toInt(), args.value(4).toInt());
    if (comando == QLatin1String("--vender-a-cada"))
        return venderACadaComoFilho(loja, args.value(3).toInt());
    if (comando == QLatin1String("--verificar")) {
        // The two checks of a file on a connection of its own, as the program makes them: the
        // quick one without the tables' CHECK rules (a copy's), the whole one read through a
        // memory map (the backup restore's).
        double tempos[2] = {0, 0};
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("verificar"));
            c.setDatabaseName(loja);
            if (!c.open())
                return 1;
            QSqlQuery q(c);
            int i = 0;
            for (const char *pragma : {"PRAGMA quick_check", "PRAGMA integrity_check"}) {
                q.exec(i == 0 ? QStringLiteral("PRAGMA ignore_check_constraints = ON")
                              : QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
                if (i == 1)
                    q.exec(QStringLiteral("PRAGMA mmap_size = %1").arg(qint64(1) << 40));
                t.restart();
                if (!q.exec(QLatin1String(pragma)) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
                    return 1;
                tempos[i++] = ms();
                q.finish();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("verificar"));
        out << tempos[0] << ' ' << tempos[1] << '\n';
        return 0;
    }

    DatabaseManager db;
    if (!db.ligarSqlite(loja))
        return 1;
    t.restart();
    QString erro;
    QString caminho;
    bool ok = true;
    if (comando == QLatin1String("--cabecalho")) {
        Figuras f;
        medirCabecalhoEPagina(db, &f);
        out << f.haPendentesMs << ' ' << f.paginaSyncMs << '\n';
        return 0;
    } else if (comando == QLatin1String("--backup")) {
        ok = db.fazerBackupManual(QStringLiteral("bench"), &caminho, &erro);
    } else if (comando == QLatin1String("--repor")) {
        ok = db.reporBackup(args.value(3), &erro);
    } else if (comando == QLatin1String("--limpar")) {
        ok = db.limparMovimentosLocais(&erro, &caminho);
    } else {
        ok = db.limparDadosLoja(&erro);
    }
    if (!ok) {
        QTextStream(stderr) << comando << " falhou: " << erro << '\n';
        return 1;
    }
    out << ms() << '\n';
    return 0;
}

// Another build's program and the name its figures go under.
struct Programa {
    QString rotulo;
    QString caminho;
};

// This program, then the builds of POS_BENCH_REFERENCIAS ("label=program;label=program").
QList<Programa> programas()
{
    QList<Programa> lista{{QStringLiteral("este"), QCoreApplication::applicationFilePath()}};
    for (const QString &par : qEnvironmentVariable("POS_BENCH_REFERENCIAS").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int igual = par.indexOf(QLatin1Char('='));
        if (igual > 0)
            lista.append({par.left(igual), par.mid(igual + 1)});
    }
    return lista;
}

// Replaces `destino` (and its companions) by a copy of `origem`.
bool copiarLoja(const QString &origem, const QString &destino)
{
    QDir().mkpath(QFileInfo(destino).absolutePath());
    for (const QString &fim : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(destino + fim);
    return QFile::copy(origem, destino);
}

// The figures of one run side by side: per step, size and build, every round's value.
class Quadro
{
public:
    void juntar(const QString &passo, int tamanho, const QString &rotulo, double valor)
    {
        valores[passo][tamanho][rotulo].push_back(valor);
    }
    double mediana(const QString &passo, int tamanho, const QString &rotulo) const
    {
        std::vector<double> v = valores.value(passo).value(tamanho).value(rotulo);
        return v.empty() ? -1 : percentil(v, 0.5);
    }
    QStringList passos() const { return valores.keys(); }

private:
    QMap<QString, QMap<int, QMap<QString, std::vector<double>>>> valores;
};

// The steps of one round in one build, on a copy of its prepared store in `pasta`.
bool rondaLadoALado(const Programa &p, int tamanho, const QString &preparada, const QString &vazia,
                    const QStringList &partes, Quadro &quadro, QTextStream &out)
{
    const QString pasta = QFileInfo(preparada).absolutePath() + QStringLiteral("/trabalho");
    const QString loja = pasta + QStringLiteral("/loja.sqlite");
    QDir(pasta).removeRecursively();
    if (!copiarLoja(preparada, loja))
        return false;
    const auto juntar = [&](const QString &passo, double valor) {
        quadro.juntar(passo, tamanho, p.rotulo, valor);
        out << "    " << p.rotulo << ' ' << passo << ": " << valor << '\n';
        out.flush();
    };
    if (partes.contains(QLatin1String("arranque"))) {
        for (const auto &[qual, caminho] : {std::make_pair("vazia", vazia), std::make_pair("loja", loja)}) {
            tirarDaCache(caminho);
            const QList<double> f =
                correrFilho(p.caminho, {QStringLiteral("--arrancar"), QFileInfo(caminho).absolutePath()});
            if (f.size() != 3)
                return false;
            juntar(QStringLiteral("arranque a frio ms (%1)").arg(QLatin1String(qual)), f.at(0));
            juntar(QStringLiteral("arranque a frio MB lidos (%1)").arg(QLatin1String(qual)), f.at(2));
        }
    }
    if (partes.contains(QLatin1String("cabecalho"))) {
        const QList<double> f = correrFilho(p.caminho, {QStringLiteral("--cabecalho"), loja});
        if (f.size() != 2)
            return false;
        juntar(QStringLiteral("cabeçalho, tudo por enviar ms"), f.at(0));
        juntar(QStringLiteral("página de sincronismo ms"), f.at(1));
    }
    if (partes.contains(QLatin1String("venda"))) {
        const QList<double> f = correrFilho(p.caminho, {QStringLiteral("--vender"), loja, QStringLiteral("6"),
                                                        QStringLiteral("30")});
        if (f.size() != 4)
            return false;
        juntar(QStringLiteral("venda ms"), f.at(0));
        juntar(QStringLiteral("transação nua ms"), f.at(1));
        juntar(QStringLiteral("venda, processador ms"), f.at(2));
        juntar(QStringLiteral("transação nua, processador ms"), f.at(3));
    }
    if (partes.contains(QLatin1String("copias"))) {
        // The plain copy of the file, then the manual backup and its restore.
        QElapsedTimer t;
        t.start();
        if (!QFile::copy(loja, pasta + QStringLiteral("/copia.sqlite")))
            return false;
        juntar(QStringLiteral("cópia simples ms"), t.nsecsElapsed() / 1e6);
        QFile::remove(pasta + QStringLiteral("/copia.sqlite"));
        QList<double> f = correrFilho(p.caminho, {QStringLiteral("--backup"), loja});
        const QFileInfoList backups = QDir(pasta + QStringLiteral("/backups")).entryInfoList({QStringLiteral("*.sqlite")});
        if (f.size() != 1 || backups.size() != 1)
            return false;
        juntar(QStringLiteral("backup ms"), f.at(0));
        const QString backup = backups.first().absoluteFilePath();
        if (p.rotulo == QLatin1String("este")) {
            f = correrFilho(p.caminho, {QStringLiteral("--verificar"), backup});
            if (f.size() != 2)
                return false;
            juntar(QStringLiteral("quick_check do backup ms"), f.at(0));
            juntar(QStringLiteral("integrity_check do backup ms"), f.at(1));
        }
        f = correrFilho(p.caminho, {QStringLiteral("--repor"), loja, backup});
        if (f.size() != 1)
            return false;
        juntar(QStringLiteral("reposição do backup ms"), f.at(0));
    }
    if (partes.contains(QLatin1String("ocupada")) || partes.contains(QLatin1String("ocupada-normal"))) {
        // The manual backup with nobody else on the store, then while another program sells
        // every half second; on this machine's disk, then on a disk that writes 16 MB a second
        // (bench/escritalenta.cpp loaded into the backup's process). The other program is
        // always this build's, so that every build copies under the same load. A backup still
        // going at six times its time alone (at least a minute) is stopped and counted at that
        // limit.
        const QString lenta = qEnvironmentVariableIsSet("POS_BENCH_ESCRITA_LENTA")
                                  ? qEnvironmentVariable("POS_BENCH_ESCRITA_LENTA")
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/libescritalenta.so");
        if (!QFile::exists(lenta)) {
            QTextStream(stderr) << "falta " << lenta << '\n';
            return false;
        }
        for (const bool discoLento : {false, true}) {
            if (discoLento && !partes.contains(QLatin1String("ocupada")))
                continue;
            const QMap<QString, QString> disco =
                discoLento ? QMap<QString, QString>{{QStringLiteral("LD_PRELOAD"), lenta},
                                                    {QStringLiteral("POS_BENCH_DISCO_MBS"), QStringLiteral("16")}}
                           : QMap<QString, QString>{};
            const QString nomeDisco = discoLento ? QStringLiteral("disco lento") : QStringLiteral("disco normal");
            double sozinha = 0;
            for (const bool vizinho : {false, true}) {
                QProcess vendedor;
                if (vizinho) {
                    QProcessEnvironment calado = QProcessEnvironment::systemEnvironment();
                    calado.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;*.info=false"));
                    vendedor.setProcessEnvironment(calado);
                    vendedor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                    vendedor.start(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--vender-a-cada"), loja, QStringLiteral("500")});
                    // Selling before the copy begins.
                    if (!vendedor.waitForReadyRead(60000))
                        return false;
                    vendedor.readAll();
                }
                const int limite = int(qMax(60000.0, 6 * sozinha));
                bool esgotado = false;
                const QList<double> f =
                    correrFilho(p.caminho, {QStringLiteral("--backup"), loja}, disco, vizinho ? limite : -1, &esgotado);
                int vendas = 0;
                if (vizinho) {
                    vendedor.kill();
                    vendedor.waitForFinished(-1);
                    vendas = int(vendedor.readAllStandardOutput().count('v'));
                }
                QDir(pasta + QStringLiteral("/backups")).removeRecursively();
                if (!esgotado && f.size() != 1)
                    return false;
                const double ms = esgotado ? limite : f.at(0);
                if (!vizinho)
                    sozinha = ms;
                juntar(QStringLiteral("backup ms (%1, %2)")
                           .arg(nomeDisco, vizinho ? QStringLiteral("outro programa a vender") : QStringLiteral("sozinho")),
                       ms);
                if (vizinho) {
                    juntar(QStringLiteral("vendas do outro programa durante o backup (%1)").arg(nomeDisco), vendas);
                    if (esgotado)
                        out << "      " << p.rotulo << ": o backup não acabou em " << limite / 1000 << " s; parado\n";
                }
            }
        }
    }
    if (partes.contains(QLatin1String("limpezas"))) {
        // The wipe, then the clearing (with its safety copy) on a full store again.
        QList<double> f = correrFilho(p.caminho, {QStringLiteral("--apagar"), loja});
        if (f.size() != 1)
            return false;
        juntar(QStringLiteral("apagar os dados da loja ms"), f.at(0));
        if (!copiarLoja(preparada, loja))
            return false;
        f = correrFilho(p.caminho, {QStringLiteral("--limpar"), loja});
        if (f.size() != 1)
            return false;
        juntar(QStringLiteral("limpar os movimentos ms"), f.at(0));
    }
    QDir(pasta).removeRecursively();
    return true;
}

// The side-by-side run: the same stores (made once, by the last build named, so that every
// build opens them as an update finds them), prepared once by each build, then `rondas`
// rounds in which every build takes its turn on a fresh copy. Prints every figure as it
// comes, then the medians and the ratios.
int ladoALado(const QList<int> &tamanhos, const QStringList &partes, int rondas)
{
    QTextStream out(stdout);
    const QList<Programa> builds = programas();
    const QString base = qEnvironmentVariable("POS_BENCH_PASTA");
    if (base.isEmpty()) {
        QTextStream(stderr) << "POS_BENCH_PASTA em falta\n";
        return 1;
    }
    Quadro quadro;
    for (int tamanho : tamanhos) {
        const QString pasta = base + QLatin1Char('/') + QString::number(tamanho);
        const QString mestra = pasta + QStringLiteral("/loja.sqlite");
        if (!QFile::exists(mestra)) {
            QDir().mkpath(pasta);
            const QList<double> f =
                correrFilho(builds.last().caminho, {QStringLiteral("--gerar"), mestra, QString::number(tamanho)});
            if (f.isEmpty())
                return 1;
            out << tamanho << " documentos: loja gerada por " << builds.last().rotulo << " em " << f.at(0) / 1000
                << " s\n";
        }
        for (const Programa &p : builds) {
            const QString preparada = pasta + QLatin1Char('/') + p.rotulo + QStringLiteral("/loja.sqlite");
            if (!QFile::exists(preparada)) {
                if (!copiarLoja(mestra, preparada))
                    return 1;
                const QList<double> f = correrFilho(p.caminho, {QStringLiteral("--preparar"), preparada});
                if (f.isEmpty())
                    return 1;
                out << tamanho << " documentos: primeira abertura em " << p.rotulo << ": " << f.at(0) << " ms\n";
            }
            // An empty store, provisioned and opened once more, as the start-up's yardstick.
            const QString vazia = base + QStringLiteral("/vazia/") + p.rotulo + QStringLiteral("/loja.sqlite");
            if (!QFile::exists(vazia)) {
                QDir().mkpath(QFileInfo(vazia).absolutePath());
                for (int i = 0; i < 2; ++i)
                    if (correrFilho(p.caminho, {QStringLiteral("--preparar"), vazia}).isEmpty())
                        return 1;
            }
        }
        out << tamanho << " documentos (" << QFileInfo(mestra).size() / 1048576 << " MB)\n";
        out.flush();
    }
    // Every round goes through every size and every build, so that the machine's load falls
    // on the sizes alike too (a sale at 1,000,000 documents is compared with one at 1,000).
    for (int r = 0; r < rondas; ++r) {
        for (int tamanho : tamanhos) {
            out << "  ronda " << r + 1 << ", " << tamanho << " documentos\n";
            const QString pasta = base + QLatin1Char('/') + QString::number(tamanho);
            for (int i = 0; i < builds.size(); ++i) {
                const Programa &p = builds.at((i + r) % builds.size());
                const QString preparada = pasta + QLatin1Char('/') + p.rotulo + QStringLiteral("/loja.sqlite");
                const QString vazia = base + QStringLiteral("/vazia/") + p.rotulo + QStringLiteral("/loja.sqlite");
                if (!rondaLadoALado(p, tamanho, preparada, vazia, partes, quadro, out))
                    return 1;
            }
        }
    }

    out << "\nmedianas (" << rondas << " rondas)";
    for (const Programa &p : builds)
        out << " | " << p.rotulo;
    out << '\n';
    for (const QString &passo : quadro.passos()) {
        out << passo << '\n';
        for (int tamanho : tamanhos) {
            out << QString::asprintf("  %8d", tamanho);
            const double este = quadro.mediana(passo, tamanho, builds.first().rotulo);
            for (const Programa &p : builds) {
                const double v = quadro.mediana(passo, tamanho, p.rotulo);
                out << QString::asprintf(" | %10.2f", v);
                if (&p != &builds.first() && v > 0)
                    out << QString::asprintf(" (este ×%.2f)", este / v);
            }
            out << '\n';
        }
    }
    out << "\nrazões\n";
    for (int tamanho : tamanhos) {
        for (const Programa &p : builds) {
            const auto m = [&](const char *passo) {
                return quadro.mediana(QString::fromUtf8(passo), tamanho, p.rotulo);
            };
            out << QString::asprintf("  %8d %-8s", tamanho, qPrintable(p.rotulo));
            const auto primeiro = [&](const char *passo) {
                return quadro.mediana(QString::fromUtf8(passo), tamanhos.first(), p.rotulo);
            };
            if (m("venda ms") > 0)
                out << QString::asprintf(" venda/nua ×%.2f (≤ 2), venda/venda de %d ×%.2f (≤ 1.1; nua ×%.2f; "
                                         "processador: venda ×%.2f, nua ×%.2f);",
                                         m("venda ms") / m("transação nua ms"), tamanhos.first(),
                                         m("venda ms") / primeiro("venda ms"),
                                         m("transação nua ms") / primeiro("transação nua ms"),
                                         m("venda, processador ms") / primeiro("venda, processador ms"),
                                         m("transação nua, processador ms") / primeiro("transação nua, processador ms"));
            if (m("cópia simples ms") > 0)
                out << QString::asprintf(" backup/cópia ×%.1f (≤ 8), reposição/cópia ×%.1f (≤ 16);",
                                         m("backup ms") / m("cópia simples ms"),
                                         m("reposição do backup ms") / m("cópia simples ms"));
            for (const char *disco : {"disco normal", "disco lento"}) {
                const QString sozinho = QStringLiteral("backup ms (%1, sozinho)").arg(QLatin1String(disco));
                const QString ocupado = QStringLiteral("backup ms (%1, outro programa a vender)").arg(QLatin1String(disco));
                if (quadro.mediana(sozinho, tamanho, p.rotulo) > 0)
                    out << QString::asprintf(" backup com outro programa a vender / sozinho no %s ×%.2f (≤ 3);", disco,
                                             quadro.mediana(ocupado, tamanho, p.rotulo)
                                                 / quadro.mediana(sozinho, tamanho, p.rotulo));
            }
            if (m("arranque a frio MB lidos (loja)") >= 0)
                out << QString::asprintf(" arranque a frio lê %.2f MB além da loja vazia (≤ 1)",
                                         m("arranque a frio MB lidos (loja)") - m("arranque a frio MB lidos (vazia)"));
            out << '\n';
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "--arrancar")
        return arrancarComoFilho(argc, argv, QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--restaurar"))
        return restaurarComoFilho(args.at(2), args.at(3));
    if (args.size() == 6 && args.at(1) == QLatin1String("--primeiras-filho"))
        return primeirasComoFilho(args.at(2), args.at(3).split(QLatin1Char(','), Qt::SkipEmptyParts),
                                  args.at(4).split(QLatin1Char(','), Qt::SkipEmptyParts), args.at(5).toInt());
    if (const int codigo = comandoFilho(args); codigo >= 0)
        return codigo;

    QList<int> tamanhos;
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i).toInt() > 0)
            tamanhos.append(args.at(i).toInt());
    }
    const int ladoALadoEm = args.indexOf(QRegularExpression(QStringLiteral("^--lado-a-lado(=.*)?$")));
    if (ladoALadoEm > 0) {
        const QString pedido = args.at(ladoALadoEm).section(QLatin1Char('='), 1);
        const QStringList partes = pedido.isEmpty() ? QStringList{QStringLiteral("arranque"), QStringLiteral("cabecalho"),
                                                                  QStringLiteral("venda"), QStringLiteral("copias"),
                                                                  QStringLiteral("limpezas")}
                                                    : pedido.split(QLatin1Char(','));
        const int rondas = qMax(1, qEnvironmentVariableIntValue("POS_BENCH_RONDAS"));
        return ladoALado(tamanhos.isEmpty() ? QList<int>{1000, 10000, 100000, 1000000} : tamanhos, partes,
                         qEnvironmentVariableIsSet("POS_BENCH_RONDAS") ? rondas : 3);
    }
    const Parte parte = args.contains(QStringLiteral("--relatorios")) ? Parte::Relatorios
                        : args.contains(QStringLiteral("--restauro")) ? Parte::Restauro
                        : args.contains(QStringLiteral("--arranque")) ? Parte::Arranque
                                                                      : Parte::Tudo;
    if (tamanhos.isEmpty())
        tamanhos = {10000, 100000, 1000000};

    QTextStream out(stdout);
    if (args.contains(QStringLiteral("--primeiras")))
        return medirPrimeiras(tamanhos, out);
    double vazioFrioMs = 0, vazioQuenteMs = 0;
    if (parte == Parte::Tudo || parte == Parte::Arranque) {
        if (!arranqueVazio(&vazioFrioMs, &vazioQuenteMs)) {
            QTextStream(stderr) << "falhou o arranque da loja vazia\n";
            return 1;
        }
        out << "loja vazia: arranque até ao login " << vazioFrioMs << " ms a frio, " << vazioQuenteMs
            << " ms a quente\n";
        out.flush();
    }
    QList<Figuras> todas;
    for (int n : tamanhos) {
        Figuras f;
        if (!medirTamanho(n, parte, &f, out)) {
            QTextStream(stderr) << "falhou a medição de " << n << " documentos\n";
            return 1;
        }
        todas.append(f);
    }

    if (parte == Parte::Relatorios) {
        for (int i = 1; i < todas.size(); ++i)
            out << todas.at(i - 1).documentos << " → " << todas.at(i).documentos
                << " docs: custo por documento do mês, relatório "
                << (todas.at(i).mesMs / todas.at(i).docsMes) / (todas.at(i - 1).mesMs / todas.at(i - 1).docsMes)
                << "×, diário "
                << (todas.at(i).diarioMs / todas.at(i).docsMes) / (todas.at(i - 1).diarioMs / todas.at(i - 1).docsMes)
                << "×\n";
        return 0;
    }
    if (parte == Parte::Arranque) {
        for (const Figuras &f : todas)
            out << QString::asprintf("  %8d docs: arranque a frio %.2f× o da loja vazia (≤ 1.5×); cabeçalho %.2f ms "
                                     "(≤ 16 ms); página de sincronismo %.1f ms (< 50 ms)\n",
                                     f.documentos, f.arranqueFrioMs / vazioFrioMs, f.haPendentesMs, f.paginaSyncMs);
        return 0;
    }
    if (parte == Parte::Restauro) {
        for (int i = 1; i < todas.size(); ++i)
            out << todas.at(i - 1).documentos << " → " << todas.at(i).documentos << " docs: restauro tempo ×"
                << todas.at(i).restauroMs / todas.at(i - 1).restauroMs << ", pico de memória "
                << todas.at(i).restauroPicoMb / todas.first().restauroPicoMb << "× do de " << todas.first().documentos
                << "\n";
        return 0;
    }
    out << "\nrazões (objetivo entre parênteses)\n";
    for (const Figuras &f : todas)
        out << QString::asprintf("  %8d docs: backup/cópia %5.1f× (≤ 8×), reposição/cópia %5.1f× (≤ 16×), "
                                 "resumo da sessão %.2f ms\n",
                                 f.documentos, f.backupMs / f.copiaMs, f.reposicaoMs / f.copiaMs, f.sessaoMs);
    for (int i = 1; i < todas.size(); ++i) {
        const Figuras &a = todas.at(i - 1);
        const Figuras &b = todas.at(i);
        const double docs = double(b.documentos) / a.documentos;
        out << QString::asprintf("  %d → %d docs (×%.0f): restauro tempo ×%.2f (×%.0f ± 20 %%), pico de memória "
                                 "%.2f× do de %d (≤ 1.5×); custo por documento do mês: relatório %.2f×, "
                                 "diário %.2f× (≤ 1.2×); resumo da sessão %.2f×\n",
                                 a.documentos, b.documentos, docs, b.restauroMs / a.restauroMs, docs,
                                 b.restauroPicoMb / todas.first().restauroPicoMb, todas.first().documentos,
                                 (b.mesMs / b.docsMes) / (a.mesMs / a.docsMes),
                                 (b.diarioMs / b.docsMes) / (a.diarioMs / a.docsMes), b.sessaoMs / a.sessaoMs);
    }
    return 0;
}
