// Timing of the database step of a history restore: a store's whole history inserted at a
// new till in one transaction. Prints the median in milliseconds for a quarter, half and
// the whole history (to show how it grows), and for the whole history restored again
// over itself (every row already known).
//
// History: 100,000 signed documents with 5 lines each, 20,000 consultations with 3 lines,
// 1,000 cash sessions with 10 movements each.

#include "app/databasemanager.h"
#include "bench/medicao.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

using namespace medicao;

namespace {

// The totals for fraction 1.0; historico scales documents, consultations and sessions by the same
// fraction, while the rows inside each keep their number.
constexpr int DOCUMENTOS = 100000;
constexpr int LINHAS_POR_DOC = 5;
constexpr int CONSULTAS = 20000;
constexpr int LINHAS_POR_CONSULTA = 3;
constexpr int SESSOES = 1000;
constexpr int MOVIMENTOS_POR_SESSAO = 10;
// Few runs, because each one opens a new store and restores the whole reply into it.
constexpr int REPETICOES = 3;

// The server's reply for `fracao` of the history, as the till receives it.
QJsonObject historico(double fracao)
{
    // 128 equal bytes, 172 characters in Base64. Every document and consultation carries the same
    // text, so the rows have a realistic width without any signing.
    const QString assinatura = QString::fromLatin1(QByteArray(128, '\x5a').toBase64());
    // The cast drops decimals; the fractions used by main give whole numbers, a quarter being
    // 25,000 documents, 5,000 consultations and 250 sessions.
    const int nDocs = int(DOCUMENTOS * fracao);
    const int nConsultas = int(CONSULTAS * fracao);
    const int nSessoes = int(SESSOES * fracao);

    QJsonArray docs;
    for (int i = 1; i <= nDocs; ++i) {
        QJsonArray linhas;
        for (int l = 1; l <= LINHAS_POR_DOC; ++l)
            linhas.append(QJsonObject{{"tipo_doc", 1},   {"posto", 1},       {"numero", i},
                                      {"linha_f", l},    {"codigo", "A12"},  {"designacao", "Bitoque"},
                                      {"unidade", "un"}, {"quantidade", 2},  {"com_iva", 1},
                                      {"preco_unit", 4.5}, {"iva", 23},      {"valor", 9},
                                      {"opr", 1},        {"custo_unit", 1.2}});
        // The totals match the lines: 5 lines of 2 * 4.50 = 9 make 45, split into 36.59 and 8.41
        // of VAT. They are fixed figures, so a change of LINHAS_POR_DOC or of the price has to be
        // carried over here. The uid and the number both come from i, so no two documents of a
        // history are the same.
        docs.append(QJsonObject{{"id", i},
                                {"uid", QStringLiteral("doc-%1").arg(i)},
                                {"tipo_doc", 1},
                                {"posto", 1},
                                {"numero", i},
                                {"emitido", 1},
                                {"d_doc", "2024-06-01"},
                                {"h_doc", "12:00:00"},
                                {"d_sys", "2024-06-01"},
                                {"num_operador", 1},
                                {"num_cf", 0},
                                {"nome_cf", "Consumidor Final"},
                                {"contribuinte", "999999990"},
                                {"tot_liquido", 36.59},
                                {"tot_iva", 8.41},
                                {"tot_valor", 45},
                                {"suj_taxa1", 23},
                                {"suj_valor1", 36.59},
                                {"suj_iva1", 8.41},
                                {"key_bin", assinatura},
                                {"key_chrs", "abcd"},
                                {"key_version", 1},
                                {"nr_cert", 0},
                                {"doc_serie", "240101A"},
                                {"doc_type", "FS"},
                                {"atcud", QStringLiteral("ABCD1234-%1").arg(i)},
                                {"anulado", 0},
                                {"n_reimp", 0},
                                {"linhas", linhas}});
    }

    QJsonArray consultas;
    for (int i = 1; i <= nConsultas; ++i) {
        QJsonArray linhas;
        for (int l = 1; l <= LINHAS_POR_CONSULTA; ++l)
            linhas.append(QJsonObject{{"linha_f", l}, {"codigo", "B7"}, {"designacao", "Imperial"},
                                      {"unidade", "un"}, {"quantidade", 1}, {"preco_unit", 1.8},
                                      {"iva", 23}, {"valor", 1.8}});
        // The total is 3 lines of 1.80. Consultation i points to document 5 * i, which exists for
        // all of them at the present proportions: at a quarter, the last one, 5,000, points to
        // document 25,000. The 0 only comes into play if CONSULTAS grows beyond a fifth of
        // DOCUMENTOS.
        consultas.append(QJsonObject{{"uid", QStringLiteral("cm-%1").arg(i)},
                                     {"tipo_doc", 10},
                                     {"doc_type", "CM"},
                                     {"doc_serie", "240101A"},
                                     {"numero", i},
                                     {"posto", 1},
                                     {"d_doc", "2024-06-01"},
                                     {"h_doc", "12:00:00"},
                                     {"mesa_id", 3},
                                     {"mesa_nome", "Mesa 3"},
                                     {"tot_valor", 5.4},
                                     {"key_bin", assinatura},
                                     {"anulado", 0},
                                     {"consolidada", 1},
                                     {"doc_id_final", i * 5 <= nDocs ? i * 5 : 0},
                                     {"linhas", linhas}});
    }

    QJsonArray sessoes;
    QJsonArray movimentos;
    for (int i = 1; i <= nSessoes; ++i) {
        // The sessao_local_id is what ties the movements to their session: theirs carry the same i
        // in sessao_id.
        sessoes.append(QJsonObject{{"uid", QStringLiteral("cs-%1").arg(i)},
                                   {"sessao_local_id", i},
                                   {"posto", 1},
                                   {"estado", "fechada"},
                                   {"data_abertura", "2024-06-01 08:00:00"},
                                   {"operador_abertura", 1},
                                   {"saldo_inicial", 100},
                                   {"data_fecho", "2024-06-01 23:00:00"},
                                   {"saldo_esperado", 900},
                                   {"saldo_contado", 900},
                                   {"diferenca", 0}});
        // Movements go in one flat list next to the sessions, unlike document lines, which are
        // nested in their document. The uid joins session and movement, such as cx-12-3, so it is
        // unique across the whole history.
        for (int m = 1; m <= MOVIMENTOS_POR_SESSAO; ++m)
            movimentos.append(QJsonObject{{"uid", QStringLiteral("cx-%1-%2").arg(i).arg(m)},
                                          {"sessao_id", i},
                                          {"lid", m},
                                          {"posto", 1},
                                          {"d", "2024-06-01"},
                                          {"h", "12:00:00"},
                                          {"tipo", "venda"},
                                          {"valor", 45}});
    }
    // These keys are the contract with syncRestaurarHistorico, which takes the whole reply as one
    // object.
    return {{"ok", true}, {"docs", docs}, {"consultas", consultas}, {"caixa_sessoes", sessoes},
            {"caixa_movimentos", movimentos}};
}

// Median of the restore of `dados` into a fresh store; with `repetir`, into a store that
// already holds it.
double medir(const QJsonObject &dados, bool repetir)
{
    // One time in milliseconds per completed run. A failure at any point gives up the whole
    // measurement with -1, a value no real time can have, and main tests for a negative result.
    std::vector<double> tempos;
    for (int r = 0; r < REPETICOES; ++r) {
        // A new folder and store in each run, so that no run finds the rows of the one before. The
        // folder is declared first so that it outlives db and is removed after it.
        QTemporaryDir pasta;
        DatabaseManager db;
        if (!ligarLoja(db, pasta))
            return -1;
        QString erro;
        // The first restore only fills the store and stays outside the timer. Without repetir the
        // condition stops at its first half and nothing is inserted here.
        if (repetir && !db.syncRestaurarHistorico(dados, &erro)) {
            QTextStream(stderr) << "restauro falhou: " << erro << '\n';
            return -1;
        }
        // Started only now, so that opening the store and any earlier restore stay out of the
        // figure.
        QElapsedTimer t;
        t.start();
        if (!db.syncRestaurarHistorico(dados, &erro)) {
            QTextStream(stderr) << "restauro falhou: " << erro << '\n';
            return -1;
        }
        // Nanoseconds to milliseconds, keeping the fraction.
        tempos.push_back(t.nsecsElapsed() / 1e6);
    }
    return percentil(tempos, 0.5);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // All three fractions are exact in binary, so the counts come out whole and the comparison
    // with 1.0 below is reliable.
    for (const double fracao : {0.25, 0.5, 1.0}) {
        // Built once per fraction and shared by all its runs, outside the measured time.
        const QJsonObject dados = historico(fracao);
        const double ms = medir(dados, false);
        if (ms < 0)
            return 1;
        out << "restauro de " << int(DOCUMENTOS * fracao) << " documentos, " << int(CONSULTAS * fracao)
            << " consultas, " << int(SESSOES * fracao) << " sessões: " << ms << " ms\n";
        // Only the full history is restored over itself, reusing the same dados, so every uid of
        // the second restore is already in the store.
        if (fracao == 1.0) {
            const double repetido = medir(dados, true);
            if (repetido < 0)
                return 1;
            out << "o mesmo histórico outra vez (tudo conhecido): " << repetido << " ms\n";
        }
    }
    return 0;
}
