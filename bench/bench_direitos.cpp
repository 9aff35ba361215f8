// Time of what reads the operator's current row around each sale and each cash operation:
// the rights check the order page makes before a payment (a user with a role, and the
// role's permission rows), a cash withdrawal, and a cash session opened and closed. Store:
// the seeded one with 200 users more (every fifth a manager, every tenth inactive), 5 roles
// of 12 permission keys each, and a cash history of 2,000 sessions with 5 withdrawals each.
// Prints medians, 99th percentiles and processor-time medians in milliseconds.

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace medicao;

namespace {

// Ids run from 2 to 201. The session and withdrawal rows take their operator as 2 + s %
// UTILIZADORES, which stays in that same range, so each of them points to a seeded user.
constexpr int UTILIZADORES = 200;
constexpr int SESSOES = 2000;
constexpr int REPETICOES = 2000;
// Must be a seeded id (2 to 201) and not a multiple of 5: povoar makes multiples of 5 managers and
// multiples of 10 inactive as well, and the check timed here is meant for an active user who
// depends on the role.
constexpr int OPERADOR = 7; // a cashier with the role "caixa"

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

// Fills the store in one transaction and stops at the first failing statement, before the commit.
bool povoar(DatabaseManager &db)
{
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery q(bd);
    if (!bd.transaction())
        return false;
    const QStringList papeis{"admin", "gerente", "caixa", "mesas", "aprendiz"};
    // Prepared once for the whole loop: after each run, addBindValue starts again at the first
    // placeholder.
    q.prepare(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, ativo, gestor_pos, papel) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 2; i < 2 + UTILIZADORES; ++i) {
        q.addBindValue(i);
        q.addBindValue(QStringLiteral("Utilizador %1").arg(i));
        q.addBindValue(QString::number(10000 + i));
        q.addBindValue(i % 10 == 0 ? 0 : 1);
        q.addBindValue(i % 5 == 0 ? 1 : 0);
        // The role list has five entries, so the multiples of 5, the managers, also get "admin".
        // OPERADOR is set apart so that its role does not hang on its id.
        q.addBindValue(i == OPERADOR ? QStringLiteral("caixa") : papeis.at(i % papeis.size()));
        if (!correr(q))
            return false;
    }
    q.prepare(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES (?, ?, ?)"));
    for (const QString &papel : papeis) {
        for (int k = 0; k < 12; ++k) {
            q.addBindValue(papel);
            // Key 0 is the one main asks about. As 0 % 3 is 0 it is granted, to each role, along
            // with keys 3, 6 and 9: 4 of 12.
            q.addBindValue(k == 0 ? QStringLiteral("venda_fechar_conta") : QStringLiteral("chave_%1").arg(k));
            q.addBindValue(k % 3 == 0 ? 1 : 0);
            if (!correr(q))
                return false;
        }
    }
    for (int s = 1; s <= SESSOES; ++s) {
        // Halving puts two sessions on a day: 2 and 3 both fall on 2020-01-02, the even one from
        // 15:00 and the odd one from 08:00. Session 2000 falls 1,000 days after the first.
        const QString dia = QDate(2020, 1, 1).addDays(s / 2).toString(Qt::ISODate);
        // Prepared again for each session, because the withdrawals below use the same query object
        // for another statement.
        q.prepare(QStringLiteral("INSERT INTO caixa_sessao (id, posto, estado, data_abertura, data_fecho, "
                                 "operador_abertura, operador_fecho, saldo_inicial, uid) "
                                 "VALUES (?, 1, 'fechada', ?, ?, ?, ?, 100, ?)"));
        q.addBindValue(s);
        q.addBindValue(dia + (s % 2 ? QStringLiteral(" 08:00:00") : QStringLiteral(" 15:00:00")));
        q.addBindValue(dia + (s % 2 ? QStringLiteral(" 14:00:00") : QStringLiteral(" 23:00:00")));
        q.addBindValue(2 + s % UTILIZADORES);
        q.addBindValue(2 + s % UTILIZADORES);
        q.addBindValue(QStringLiteral("sessao-%1").arg(s));
        if (!correr(q))
            return false;
        for (int m = 0; m < 5; ++m) {
            q.prepare(QStringLiteral("INSERT INTO caixa (xid, lid, posto, d, cont, mp, h, tm, tipo, operador, "
                                     "sessao_id, descricao, valor, uid) "
                                     "VALUES (?, ?, 1, ?, ?, 1, '10:00:00', 'S', 'Sangria', ?, ?, 'Sangria', -1, ?)"));
            q.addBindValue(s);
            // Five numbers per session without overlap: session 1 takes 5 to 9, session 2 takes 10
            // to 14.
            q.addBindValue(s * 5 + m);
            q.addBindValue(dia);
            q.addBindValue(s * 5 + m);
            q.addBindValue(2 + s % UTILIZADORES);
            q.addBindValue(s);
            q.addBindValue(QStringLiteral("mov-%1-%2").arg(s).arg(m));
            if (!correr(q))
                return false;
        }
    }
    return bd.commit();
}

// Prints one row, with the name padded on the right to 34 characters so the columns line up.
void linha(const char *nome, std::vector<double> &tempos, std::vector<double> &cpu)
{
    const double p50 = percentil(tempos, 0.5);
    const double p99 = percentil(tempos, 0.99);
    saida() << QStringLiteral("%1 mediana %2 ms, p99 %3 ms, processador %4 ms\n")
                   .arg(QString::fromUtf8(nome), -34)
                   .arg(p50, 0, 'f', 4)
                   .arg(p99, 0, 'f', 4)
                   .arg(percentil(cpu, 0.5), 0, 'f', 4);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    DatabaseManager db;
    if (abrirEPovoar(db, pasta, povoar) < 0)
        return 1;

    QString erro;
    // The balance far exceeds what the loop takes out: 2,001 withdrawals of 0.01 come to 20.01.
    if (!db.caixaAbrir(OPERADOR, 1000000, &erro, 1)) {
        QTextStream(stderr) << "abertura falhou: " << erro << '\n';
        return 1;
    }
    std::vector<double> permissao, permissaoCpu, movimento, movimentoCpu, ciclo, cicloCpu;
    int falhas = 0;
    // Round -1 warms up: it runs and its failures count, but its times are dropped, leaving
    // REPETICOES samples.
    for (int i = -1; i < REPETICOES; ++i) {
        bool pode = false;
        const Duracao p = cronometrar([&] { pode = db.operadorPodePermissao(OPERADOR, QStringLiteral("venda_fechar_conta")); });
        bool ok = false;
        const Duracao m = cronometrar(
            [&] { ok = db.caixaMovimento(OPERADOR, QStringLiteral("Sangria"), 0.01, QString(), &erro, 1); });
        // Counted outside the timed calls, so a refusal, which may return sooner, cannot pass for
        // a good timing.
        falhas += (pode ? 0 : 1) + (ok ? 0 : 1);
        if (i >= 0) {
            permissao.push_back(p.ms);
            permissaoCpu.push_back(p.cpuMs);
            movimento.push_back(m.ms);
            movimentoCpu.push_back(m.cpuMs);
        }
    }
    // Ends the session the withdrawals used, since each cycle below opens its own at the same
    // till.
    if (!db.caixaFechar(OPERADOR, 0, false, nullptr, nullptr, &erro, 1))
        ++falhas;
    // A twentieth of the rounds: 100 samples after the warm-up.
    for (int i = -1; i < REPETICOES / 20; ++i) {
        bool ok = false;
        const Duracao c = cronometrar([&] {
            // One sample covers both calls; when the opening fails, the closing is not tried and
            // the cycle counts as one failure.
            ok = db.caixaAbrir(OPERADOR, 50, &erro, 1) && db.caixaFechar(OPERADOR, 0, false, nullptr, nullptr, &erro, 1);
        });
        falhas += ok ? 0 : 1;
        if (i >= 0) {
            ciclo.push_back(c.ms);
            cicloCpu.push_back(c.cpuMs);
        }
    }
    linha("verificação de permissão", permissao, permissaoCpu);
    linha("retirada de caixa", movimento, movimentoCpu);
    linha("abertura e fecho da caixa", ciclo, cicloCpu);
    // The table is printed even then; the exit code tells a calling script not to rely on it.
    if (falhas > 0) {
        QTextStream(stderr) << falhas << " passos falharam; último erro: " << erro << '\n';
        return 1;
    }
    return 0;
}
