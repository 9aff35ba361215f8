// Timings of the catalogue screen's articles tab: the refresh (article list read, family
// filter rebuilt, table filled, then laid out and painted) and one keystroke in the search
// field (the cached list filtered and the table filled again). Each at the reference store
// size and at half and twice that size. Prints medians in milliseconds.
//
// Reference store: 5,000 articles in 200 families. Two keystrokes are timed: the first
// letter typed into an empty field, which keeps every article ("a" is in every name), and
// a letter that narrows a search to a handful of rows.

#include "app/databasemanager.h"
#include "app/registos.h"
#include "bench/medicao.h"
#include "ui/management/tabelaswidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>


using namespace medicao;

namespace {

constexpr int REPETICOES = 21;

// Families with a colour each, articles spread over them and the three seeded sections;
// every tenth article inactive, every fiftieth without a family.
bool povoar(DatabaseManager &db, int familias, int artigos)
{
    QSqlDatabase &bd = db.baseDados();
    QSqlQuery q(bd);
    bd.transaction();
    if (!povoarFamilias(q, familias))
        return false;
    for (int a = 1; a <= artigos; ++a) {
        q.prepare(QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, iva, familia, seccao_id, desactivo, "
                                 "unidades, iva_codigo, uid) VALUES (?, ?, ?, 23, ?, ?, ?, 'un', 'normal', ?)"));
        q.addBindValue(QString::number(a));
        q.addBindValue(QStringLiteral("Artigo %1").arg(a));
        q.addBindValue(1.0 + (a % 500) / 10.0);
        q.addBindValue(a % 50 == 0 ? QVariant(QMetaType::fromType<int>()) : QVariant(1 + (a - 1) % familias));
        q.addBindValue(1 + a % 3);
        q.addBindValue(a % 10 == 0 ? 1 : 0);
        q.addBindValue(db_novoUid());
        if (!correr(q))
            return false;
    }
    return bd.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registarTiposMeta();
    QTextStream out(stdout);

    // Each column: the median of the whole step and, in brackets, of the screen's call alone.
    out << "escala  familias  artigos  atualizar ms        tecla 1.ª letra ms   tecla que estreita ms\n";
    for (const double escala : {0.5, 1.0, 2.0}) {
        QTemporaryDir pasta;
        DatabaseManager db;
        if (!ligarLojaComContexto(db, pasta))
            return 1;
        const int nFamilias = int(200 * escala);
        const int nArtigos = int(5000 * escala);
        if (!povoar(db, nFamilias, nArtigos))
            return 1;

        TabelasWidget ecra(&db);
        ecra.definirOperador(1);
        ecra.resize(1280, 800);
        ecra.show();
        assentar();
        auto *atualizar = ecra.findChild<QPushButton *>(QStringLiteral("btnAtualizar"));
        auto *pesquisa = ecra.findChild<QLineEdit *>(QStringLiteral("pesquisaArtigo"));
        auto *tabela = ecra.findChild<QTableWidget *>(QStringLiteral("tabelaArtigos"));

        const Tempos tAtualizar = medianasDoEcra(
            [&] {
                atualizar->click();
                if (tabela->rowCount() != nArtigos)
                    qFatal("a tabela não tem todos os artigos");
            },
            assentar, REPETICOES);
        const Tempos tPrimeira = medianasDoEcra(
            [&] {
                pesquisa->setText(QStringLiteral("a"));
                if (tabela->rowCount() != nArtigos)
                    qFatal("a primeira letra devia manter todos os artigos");
            },
            assentar, REPETICOES, [&] { pesquisa->clear(); });
        const Tempos tEstreita = medianasDoEcra(
            [&] {
                pesquisa->setText(QStringLiteral("artigo 123"));
                if (tabela->rowCount() < 1)
                    qFatal("a pesquisa devia encontrar artigos");
            },
            assentar, REPETICOES, [&] { pesquisa->setText(QStringLiteral("artigo 12")); });

        out << QString::asprintf("%6.1f  %8d  %7d  %8.2f (%6.2f)  %9.2f (%6.2f)  %9.2f (%6.2f)\n", escala, nFamilias,
                                 nArtigos, tAtualizar.total, tAtualizar.chamada, tPrimeira.total, tPrimeira.chamada,
                                 tEstreita.total, tEstreita.chamada);
        out.flush();
        db.fechar();
    }
    return 0;
}
