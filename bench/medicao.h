// What the benchmark programs share: the timing of a repeated step, the percentiles of a
// list of times, a statement run that says which one failed, and the store in a
// temporary folder. Header-only, since every bench_*.cpp is a program of its own.

#pragma once

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <functional>
#include <vector>

namespace medicao {

// Sorts the times and returns the one at fraction `p` of the list (0.5: the median,
// 0.99: the 99th percentile).
inline double percentil(std::vector<double> &tempos, double p)
{
    std::sort(tempos.begin(), tempos.end());
    return tempos[std::min(tempos.size() - 1, std::size_t(tempos.size() * p))];
}

// Median in milliseconds of `repeticoes` runs of `passo`, after one untimed run that warms
// the caches and the prepared statements. When `lentoMs` is given and that first run took
// longer, only `repeticoesLento` runs are timed, so the slow forms keep the program short.
inline double mediana(const std::function<void()> &passo, int repeticoes, qint64 lentoMs = -1, int repeticoesLento = 3)
{
    QElapsedTimer aquecer;
    aquecer.start();
    passo();
    if (lentoMs >= 0 && aquecer.elapsed() > lentoMs)
        repeticoes = repeticoesLento;
    std::vector<double> tempos;
    tempos.reserve(repeticoes);
    for (int i = 0; i < repeticoes; ++i) {
        QElapsedTimer t;
        t.start();
        passo();
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    return percentil(tempos, 0.5);
}

// One run of a step: its elapsed time and its processor time, in ms (the processor time
// leaves out what a loaded machine, or a sync to the disk, makes it wait).
struct Duracao {
    double ms = 0;
    double cpuMs = 0;
};

inline Duracao cronometrar(const std::function<void()> &passo)
{
    const std::clock_t cpu = std::clock();
    QElapsedTimer t;
    t.start();
    passo();
    return {t.nsecsElapsed() / 1e6, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC};
}

// The medians of a screen's step: of the whole step (the screen's call and the event
// processing it causes) and of the call alone.
struct Tempos {
    double total = 0;
    double chamada = 0;
};

// Lets a screen lay itself out and paint, and deletes what a rebuild dropped.
inline void assentar()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Medians of `repeticoes` runs of `chamada` followed by `depois` (usually assentar), after
// one untimed run. `preparar`, when given, runs untimed (and is settled) before each run,
// to put the screen back where the step starts.
inline Tempos medianasDoEcra(const std::function<void()> &chamada, const std::function<void()> &depois,
                             int repeticoes, const std::function<void()> &preparar = {})
{
    const auto inicio = [&] {
        if (preparar) {
            preparar();
            depois();
        }
    };
    inicio();
    chamada(); // warm the caches and the prepared statements
    depois();
    std::vector<double> totais, chamadas;
    for (int i = 0; i < repeticoes; ++i) {
        inicio();
        QElapsedTimer t;
        t.start();
        chamada();
        chamadas.push_back(t.nsecsElapsed() / 1e6);
        depois();
        totais.push_back(t.nsecsElapsed() / 1e6);
    }
    return {percentil(totais, 0.5), percentil(chamadas, 0.5)};
}

// A fixed pseudo-random sequence, so every run fills the same store: each call gives the
// next number in 0 .. n-1.
class Sequencia
{
public:
    explicit Sequencia(quint32 semente) : estado(semente) {}
    int operator()(int n)
    {
        estado = estado * 1103515245u + 12345u;
        return int((estado >> 8) % quint32(n));
    }

private:
    quint32 estado;
};

// Runs the prepared statement; on failure says on stderr why and which statement it was.
inline bool correr(QSqlQuery &q)
{
    if (q.exec())
        return true;
    QTextStream(stderr) << "falhou: " << q.lastError().text() << " — " << q.lastQuery() << '\n';
    return false;
}

// Families 1..n named "Família <n>", all of one colour.
inline bool povoarFamilias(QSqlQuery &q, int familias)
{
    for (int f = 1; f <= familias; ++f) {
        q.prepare(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES (?, ?, '#e07b00')"));
        q.addBindValue(f);
        q.addBindValue(QStringLiteral("Família %1").arg(f));
        if (!correr(q))
            return false;
    }
    return true;
}

// Opens a fresh store in `pasta`; says on stderr why when it cannot.
inline bool ligarLoja(DatabaseManager &db, const QTemporaryDir &pasta)
{
    if (pasta.isValid() && db.ligarSqlite(pasta.path() + QStringLiteral("/loja.sqlite")))
        return true;
    QTextStream(stderr) << "sem base de dados: " << db.ultimoErro() << '\n';
    return false;
}

// The same, with the store's fiscal context and language loaded, as a screen needs them.
inline bool ligarLojaComContexto(DatabaseManager &db, const QTemporaryDir &pasta)
{
    if (!ligarLoja(db, pasta))
        return false;
    AppFiscal::carregar(&db);
    I18n::carregarIdiomaGlobal(&db);
    return true;
}

// Opens a fresh store in `pasta` and fills it with `povoar`. Returns the milliseconds the
// filling took, or -1 (said on stderr) when the store cannot be opened or filled.
inline qint64 abrirEPovoar(DatabaseManager &db, const QTemporaryDir &pasta,
                           const std::function<bool(DatabaseManager &)> &povoar)
{
    if (!ligarLoja(db, pasta))
        return -1;
    QElapsedTimer t;
    t.start();
    if (!povoar(db)) {
        QTextStream(stderr) << "povoamento falhou\n";
        return -1;
    }
    return t.elapsed();
}

} // namespace medicao
