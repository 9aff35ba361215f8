// The one guard that keeps sync runs, restores, wipes and store switches from overlapping.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "sync/websyncclient.h"

#include <QSignalSpy>
#include <QTest>

// The guard is tested first directly on DatabaseManager, then through the scoped holder
// TrabalhoExclusivo, and last through a sync run that has to respect it.
class TstTrabalhoExclusivo : public QObject
{
    Q_OBJECT

private slots:
    void soUmDeCadaVez();
    void detentorLibertaSoOQueTomou();
    void semBaseDeDadosNadaAPartilhar();
    void sincronizacaoRecusadaEnquantoOcupado();
};

void TstTrabalhoExclusivo::soUmDeCadaVez()
{
    DatabaseManager db;
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    QVERIFY(db.tentarIniciarTrabalhoExclusivo());
    QVERIFY(db.trabalhoExclusivoEmCurso());
    // A second attempt returns false at once instead of waiting, even from the same thread.
    QVERIFY(!db.tentarIniciarTrabalhoExclusivo());
    db.terminarTrabalhoExclusivo();
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    // Ending the work makes the guard available again, not just reported as free.
    QVERIFY(db.tentarIniciarTrabalhoExclusivo());
    QCOMPARE(DatabaseManager::mensagemTrabalhoEmCurso(), I18n::t(QStringLiteral("gestao.sync_a_sincronizar")));
}

void TstTrabalhoExclusivo::detentorLibertaSoOQueTomou()
{
    DatabaseManager db;
    {
        TrabalhoExclusivo primeiro(&db);
        QVERIFY(primeiro.obtido());
        {
            TrabalhoExclusivo segundo(&db);
            QVERIFY(!segundo.obtido());
            // segundo took nothing, so neither this call nor its destructor may free the guard
            // that primeiro holds.
            segundo.libertar();
        }
        // The refused holder's end leaves the first one's guard in place.
        QVERIFY(db.trabalhoExclusivoEmCurso());
    }
    // primeiro was never released by hand; leaving its scope did it.
    QVERIFY(!db.trabalhoExclusivoEmCurso());

    TrabalhoExclusivo cedo(&db);
    QVERIFY(cedo.obtido());
    cedo.libertar();
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    TrabalhoExclusivo seguinte(&db);
    QVERIFY(seguinte.obtido());
    cedo.libertar(); // a second release by the early holder takes nothing from the next
    QVERIFY(db.trabalhoExclusivoEmCurso());
}

// The guard lives in the database object, so without one both holders succeed side by side.
void TstTrabalhoExclusivo::semBaseDeDadosNadaAPartilhar()
{
    TrabalhoExclusivo a(nullptr);
    TrabalhoExclusivo b(nullptr);
    QVERIFY(a.obtido());
    QVERIFY(b.obtido());
}

void TstTrabalhoExclusivo::sincronizacaoRecusadaEnquantoOcupado()
{
    DatabaseManager db;
    WebSyncClient cliente(&db);
    QSignalSpy sinais(&cliente, &WebSyncClient::sincronizacaoConcluida);
    // Stands in for another long job that holds the guard when the sync is asked for.
    TrabalhoExclusivo restauro(&db);
    QString erro;
    QVERIFY(!cliente.sincronizarAgora(&erro));
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    // A refused run never started, so it emits no completion signal, and it must leave the other
    // job's guard alone.
    QCOMPARE(sinais.count(), 0);
    QVERIFY(db.trabalhoExclusivoEmCurso());

    restauro.libertar();
    // The result is ignored on purpose: success or not, a run that starts must emit one signal and
    // give the guard back before it returns.
    cliente.sincronizarAgora(&erro);
    QCOMPARE(sinais.count(), 1);
    QVERIFY(!db.trabalhoExclusivoEmCurso());
}

QTEST_GUILESS_MAIN(TstTrabalhoExclusivo)
#include "tst_trabalhoexclusivo.moc"
