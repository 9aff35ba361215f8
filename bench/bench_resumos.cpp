// What keeping the report summaries costs the console and the other tills: a store of
// bench/lojagrande.h (copied fresh for each run), a 2 ms heartbeat on the event loop, and
// a second program that sells a counter sale every 20 ms beside it.
//
//   bench_resumos <store> [year]            a year's first report (default 2025), then the
//                                           summing it leaves until none is left (at most
//                                           POS_BENCH_SEGUNDOS, 300 s), and the year read
//                                           again
//   bench_resumos --adiantado <store> [year] the summaries kept ahead from the open, with
//                                           nobody touching the screen, until all are
//                                           summed; then a year's first report
//   bench_resumos --vender <store> <stop file>   the second program (a child of the above)
//
// Prints: the first report's time (the event loop held that long); the longest stall of the
// event loop while the summing ran (the heartbeat's longest gap beyond its 2 ms) and how
// many gaps were over 50 ms; the second program's sales (count, median, longest) with the
// first program idle and while it summed; how long the summing took; the year read again.
// A build without the summaries kept ahead (before them) runs the same first report and its
// later summing; `--adiantado` needs this build.

#include "app/databasemanager.h"
#include "bench/lojagrande.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

#if __has_include("db/db_resumos.h")
#define POS_RESUMOS_EM_DIA 1
#endif

namespace {

double percentil(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// The second program: a counter sale every 20 ms until the stop file appears; then one
// line per sale's time in ms, "<ms>" each, after a line "n".
int vender(const QString &loja, const QString &parar)
{
    lojagrande::calarAssinaturas();
    DatabaseManager db;
    QString erro;
    if (!db.ligarSqlite(loja) || (db.sessaoCaixaAberta(1) <= 0 && !db.caixaAbrir(1, 100, &erro, 1)))
        return 1;
    QSqlQuery q(db.baseDados());
    if (!q.exec(QStringLiteral("SELECT id, codigo, designacao, preco1 FROM artigos ORDER BY id LIMIT 1")) || !q.next())
        return 1;
    ItemComanda item;
    item.artigo_id = q.value(0).toInt();
    item.codigo = q.value(1).toString();
    item.designacao = q.value(2).toString();
    item.preco_unit = q.value(3).toDouble();
    item.quantidade = 1;
    q.finish();
    std::vector<double> tempos;
    while (!QFile::exists(parar)) {
        ParcelaPagamento p;
        p.metodo = QStringLiteral("cash");
        p.valor = item.preco_unit;
        p.recebido = p.valor;
        QElapsedTimer t;
        t.start();
        const DocumentoEmitido doc
            = db.registarVendaReal(0, { item }, { p }, 1, {}, QString(), QString(), QString(), QString(), QString());
        tempos.push_back(t.nsecsElapsed() / 1e6);
        if (!doc.ok)
            QTextStream(stderr) << "venda falhou: " << doc.erro << '\n';
        QThread::msleep(20);
    }
    QTextStream out(stdout);
    for (double t : tempos)
        out << t << '\n';
    return 0;
}

// The second program running beside this one until parar().
class Vendedor
{
public:
    Vendedor(const QString &loja, const QString &pasta)
        : sinal(pasta + QStringLiteral("/parar"))
    {
        QFile::remove(sinal);
        processo.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--vender"), loja, sinal });
        processo.waitForStarted();
    }
    std::vector<double> parar()
    {
        QFile f(sinal);
        f.open(QIODevice::WriteOnly);
        f.close();
        processo.waitForFinished(60000);
        std::vector<double> tempos;
        for (const QByteArray &linha : processo.readAllStandardOutput().split('\n')) {
            if (!linha.trimmed().isEmpty())
                tempos.push_back(linha.toDouble());
        }
        QFile::remove(sinal);
        return tempos;
    }

private:
    QString sinal;
    QProcess processo;
};

QString vendas(const std::vector<double> &t)
{
    return QStringLiteral("%1 vendas, mediana %2 ms, p99 %3 ms, máx %4 ms")
        .arg(t.size())
        .arg(percentil(t, 0.5), 0, 'f', 1)
        .arg(percentil(t, 0.99), 0, 'f', 1)
        .arg(t.empty() ? 0 : *std::max_element(t.begin(), t.end()), 0, 'f', 1);
}

// The event loop's heartbeat: the gaps between its 2 ms ticks beyond those 2 ms.
class Batimento
{
public:
    Batimento()
    {
        relogio.setTimerType(Qt::PreciseTimer);
        QObject::connect(&relogio, &QTimer::timeout, [this] {
            const double agora = tempo.nsecsElapsed() / 1e6;
            if (anterior >= 0)
                lacunas.push_back(std::max(0.0, agora - anterior - 2));
            anterior = agora;
        });
        tempo.start();
        relogio.start(2);
    }
    QString texto() const
    {
        const auto acima = std::count_if(lacunas.begin(), lacunas.end(), [](double l) { return l > 50; });
        return QStringLiteral("laço parado no máx %1 ms, %2 vezes mais de 50 ms")
            .arg(lacunas.empty() ? 0 : *std::max_element(lacunas.begin(), lacunas.end()), 0, 'f', 1)
            .arg(acima);
    }

private:
    QTimer relogio;
    QElapsedTimer tempo;
    double anterior = -1;
    std::vector<double> lacunas;
};

void correrLaco(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

int medir(const QString &origem, int ano, bool adiantado)
{
    QTextStream out(stdout);
    const QString pasta
        = QDir::tempPath() + QStringLiteral("/bench_resumos_%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(pasta);
    const QString loja = pasta + QStringLiteral("/loja.sqlite");
    for (const QString &fim : { QString(), QStringLiteral("-wal"), QStringLiteral("-shm") })
        QFile::remove(loja + fim);
    if (!QFile::copy(origem, loja))
        return 1;
    lojagrande::calarAssinaturas();
    const int limite
        = qEnvironmentVariableIsSet("POS_BENCH_SEGUNDOS") ? qEnvironmentVariableIntValue("POS_BENCH_SEGUNDOS") : 300;
    int codigo = 0;
    {
        DatabaseManager db;
        QElapsedTimer t;
        t.start();
        if (!db.ligarSqlite(loja))
            return 1;
        out << "aberta em " << t.elapsed() << " ms\n";
        const QString de = QStringLiteral("%1-01-01").arg(ano), ate = QStringLiteral("%1-12-31").arg(ano);
        {
            Vendedor sozinho(loja, pasta);
            correrLaco(8000);
            out << "outro programa, este parado: " << vendas(sozinho.parar()) << '\n';
        }
        Vendedor vendedor(loja, pasta);
        correrLaco(500);
        Batimento batimento;
        QElapsedTimer soma;
        if (adiantado) {
#ifdef POS_RESUMOS_EM_DIA
            db.definirEsperaDosResumos(300);
            db.manterResumosEmDia(true);
            soma.start();
            while (db.resumosPorSomar() && soma.elapsed() < limite * 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            out << "resumos em dia ao fim de " << soma.elapsed() / 1000.0 << " s"
                << (db.resumosPorSomar() ? " (por acabar)" : "") << "; " << batimento.texto() << '\n';
            t.restart();
            const QVariantMap r = db.relatorioVendasQml(de, ate);
            out << "primeiro relatório do ano " << ano << ": " << t.nsecsElapsed() / 1e6 << " ms, "
                << r.value(QStringLiteral("nDocs")).toInt() << " documentos\n";
#else
            out << "esta versão não mantém os resumos em dia\n";
            codigo = 2;
#endif
        } else {
            t.restart();
            const QVariantMap r = db.relatorioVendasQml(de, ate);
            out << "primeiro relatório do ano " << ano << ": " << t.nsecsElapsed() / 1e6 << " ms, "
                << r.value(QStringLiteral("nDocs")).toInt() << " documentos\n";
            soma.start();
#ifdef POS_RESUMOS_EM_DIA
            while (db.resumosPorSomar() && soma.elapsed() < limite * 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
#else
            // The build before sums a month a turn, 300 ms after the report; a year's
            // twelve turns are done well within this.
            correrLaco(std::min(limite * 1000, 60000));
#endif
            out << "soma depois do relatório: " << soma.elapsed() / 1000.0 << " s; " << batimento.texto() << '\n';
            t.restart();
            db.relatorioVendasQml(de, ate);
            out << "o ano lido outra vez: " << t.nsecsElapsed() / 1e6 << " ms\n";
        }
        out << "outro programa, durante: " << vendas(vendedor.parar()) << '\n';
        db.fechar();
    }
    QDir(pasta).removeRecursively();
    return codigo;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("--vender"))
        return vender(args.at(2), args.at(3));
    const bool adiantado = args.contains(QStringLiteral("--adiantado"));
    QStringList resto = args.mid(1);
    resto.removeAll(QStringLiteral("--adiantado"));
    if (resto.isEmpty()) {
        QTextStream(stderr) << "uso: bench_resumos [--adiantado] <loja> [ano]\n";
        return 1;
    }
    return medir(resto.at(0), resto.size() > 1 ? resto.at(1).toInt() : 2025, adiantado);
}
