// The program's start-up: an older deploy's store moved into the data folder, the box
// and exit code 1 when the store cannot be made or read, and the installed program that
// shows the first-run wizard at every start until it is finished.

#include "app/arranque.h"
#include "app/databasemanager.h"
#include "app/modal.h"
#include "support/assistenteteste.h"
#include "support/ficheiroteste.h"
#include "support/programainstalado.h"
#include "support/registolog.h"
#include "ui/management/setupwizarddialog.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// Runs the start-up code against throwaway root folders that hold bin and data side by side, and
// checks what ends up on disk, what is logged and which dialogs open. The move of an old store is
// called directly with the bin path. The two failure cases run executarPrograma inside the test
// process, with a modal handler that answers the dialogs and records them, while the installed
// case starts a copied binary and reads its log. The failure cases clear that handler before they
// compare anything, because it outlives the test that set it.
class TstArranque : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mudancaDaBaseAntiga();
    // Qt Test calls the slot with the _data suffix first, then runs its namesake once per row.
    void mudancaDaBaseAntiga_data();
    void arranqueSemBaseDadosSaiComCodigo1();
    void programaInstaladoMostraAssistenteAteConcluir();
    void arranqueComBaseIlegivelSaiComCodigo1();
};

void TstArranque::mudancaDaBaseAntiga_data()
{
    QTest::addColumn<QStringList>("naRaiz");
    QTest::addColumn<bool>("jaNaPastaDados");
    QTest::addColumn<QStringList>("esperadosNaPastaDados");
    QTest::addColumn<QString>("linhaLog");
    const QString s = QStringLiteral("loja.sqlite");
    QTest::newRow("com companheiros") << QStringList{s, s + "-wal", s + "-shm"} << false
                                      << QStringList{s, s + "-wal", s + "-shm"} << QStringLiteral("movido para");
    QTest::newRow("sem companheiros") << QStringList{s} << false << QStringList{s} << QStringLiteral("movido para");
    // Without the main file nothing is moved: the companions do not reach the data folder and no
    // line is logged.
    QTest::newRow("só companheiros") << QStringList{s + "-wal", s + "-shm"} << false << QStringList{} << QString();
    // A store already in the data folder wins over the one in the root, so the move is skipped
    // without a log line.
    QTest::newRow("já existe na pasta de dados") << QStringList{s} << true << QStringList{s} << QString();
}

void TstArranque::mudancaDaBaseAntiga()
{
    QFETCH(QStringList, naRaiz);
    QFETCH(bool, jaNaPastaDados);
    QFETCH(QStringList, esperadosNaPastaDados);
    QFETCH(QString, linhaLog);
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("bin"));
    QDir(raiz.path()).mkpath(QStringLiteral("data"));
    for (const QString &f : naRaiz) {
        QFile ficheiro(raiz.filePath(f));
        QVERIFY(ficheiro.open(QIODevice::WriteOnly));
        ficheiro.write("raiz");
    }
    if (jaNaPastaDados) {
        QFile f(raiz.filePath(QStringLiteral("data/loja.sqlite")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dados");
    }
    RegistoLog log;
    moverBaseDadosAntiga(raiz.filePath(QStringLiteral("bin")));
    QStringList presentes = QDir(raiz.filePath(QStringLiteral("data"))).entryList(QDir::Files, QDir::Name);
    // The folder is listed by name, so -shm comes before -wal, while the rows name -wal first;
    // both sides need the same order to compare equal.
    std::sort(esperadosNaPastaDados.begin(), esperadosNaPastaDados.end());
    QCOMPARE(presentes, esperadosNaPastaDados);
    if (linhaLog.isEmpty()) {
        QVERIFY(log.linhas.isEmpty());
    } else {
        // One line per move, not per file: the row with three files also logs a single line.
        QCOMPARE(log.linhas.size(), 1);
        QCOMPARE(log.linhas.first(), QStringLiteral("DB: loja.sqlite movido para %1 (deploy reorganizado).")
                                         .arg(QDir::cleanPath(raiz.filePath(QStringLiteral("data")))));
    }
    // The two stores hold different bytes, "raiz" and "dados", so an overwrite would show here
    // although the file names match.
    if (jaNaPastaDados) {
        QFile f(raiz.filePath(QStringLiteral("data/loja.sqlite")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("dados"));
    }
}

void TstArranque::arranqueSemBaseDadosSaiComCodigo1()
{
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("bin"));
    // A file where the data folder should be: neither the folder nor the database can be made.
    QFile bloqueio(raiz.filePath(QStringLiteral("data")));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();

    QString titulo, texto;
    int caixas = 0;
    // Counts dialogs of any kind, so a second one, even if it is no message box, fails the count
    // below.
    definirRespostaModal([&](QDialog *d) {
        ++caixas;
        auto *caixa = qobject_cast<QMessageBox *>(d);
        if (caixa) {
            titulo = caixa->windowTitle();
            texto = caixa->text();
        }
        return int(QMessageBox::Ok);
    });
    const int codigo = executarPrograma(*qApp, raiz.filePath(QStringLiteral("bin")));
    // The handler holds references to this function's locals and a failing QCOMPARE returns at
    // once, so it is removed before the first check.
    definirRespostaModal({});
    QCOMPARE(codigo, 1);
    QCOMPARE(caixas, 1);
    QCOMPARE(titulo, QStringLiteral("Erro de ligação"));
    QVERIFY(texto.startsWith(QStringLiteral("Não foi possível abrir a base de dados local.\n\nFicheiro tentado: ")
                             + QDir::cleanPath(raiz.path()) + QStringLiteral("/data/loja.sqlite\n\nErro: ")));
    // The text must not stop at the label: some reason has to follow it.
    QVERIFY(!texto.endsWith(QStringLiteral("Erro: ")));
}

// The installed layout: <root>/bin/CorvalintePOS_App creates <root>/data/loja.sqlite and
// shows the first-run wizard at every start until the wizard is finished.
void TstArranque::programaInstaladoMostraAssistenteAteConcluir()
{
    const QString binario = qEnvironmentVariable("POS_APP_BIN");
    if (binario.isEmpty())
        QSKIP("POS_APP_BIN not set");
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("bin"));
    const QString copia = raiz.filePath(QStringLiteral("bin/CorvalintePOS_App"));
    QVERIFY(QFile::copy(binario, copia));
    const QString caminho = raiz.filePath(QStringLiteral("data/loja.sqlite"));

    // A fresh data folder; then the same folder after a start closed without finishing.
    for (int arranque = 1; arranque <= 2; ++arranque) {
        const QString log = arrancarInstalado(copia);
        QVERIFY2(log.contains(QLatin1String(ASSISTENTE_ABERTO)), qPrintable(log));
        QVERIFY2(!log.contains(QLatin1String(JANELA_ABERTA)), qPrintable(log));
        // The first start finds no database and logs this once; the second finds the one the first
        // left, yet still shows the wizard.
        QCOMPARE(log.count(QStringLiteral("vazio em")), arranque == 1 ? 1 : 0);
    }

    // The owner finishes the wizard on that database.
    {
        DatabaseManager db;
        QVERIFY(db.ligarSqlite(caminho));
        QSqlQuery q(db.baseDados());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM schema_migrations")) && q.next());
        // A migration that adds a row to this table changes the number expected here.
        QCOMPARE(q.value(0).toInt(), 24);
        // Ends the SELECT, so that no open read on the store remains while the wizard writes to
        // it.
        q.finish();
        SetupWizardDialog assistente(&db);
        preencherAssistente(&assistente, QStringLiteral("Dona"), QStringLiteral("97531"));
        seguinteAssistente(&assistente);
        QCOMPARE(assistente.result(), int(QDialog::Accepted));
        // Closed before the program starts again on the same file from another process.
        db.fechar();
    }

    const QString log = arrancarInstalado(copia);
    QVERIFY2(log.contains(QLatin1String(JANELA_ABERTA)), qPrintable(log));
    QVERIFY2(!log.contains(QLatin1String(ASSISTENTE_ABERTO)), qPrintable(log));
}

// At start-up an unreadable store gives the "Erro de ligação" box and exit code 1; no
// main window, and the file stays as it was.
void TstArranque::arranqueComBaseIlegivelSaiComCodigo1()
{
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("bin"));
    QDir(raiz.path()).mkpath(QStringLiteral("data"));
    const QString caminho = raiz.filePath(QStringLiteral("data/loja.sqlite"));
    // The content must not be empty: SQLite opens a zero-length file as a new, empty database,
    // whereas these 3100 bytes lack its header and are refused.
    const QByteArray lixo = QByteArray("isto não é uma base de dados\n").repeated(100);
    QVERIFY(escreverFicheiro(caminho, lixo));

    QStringList titulos;
    QString texto;
    definirRespostaModal([&](QDialog *d) {
        if (auto *caixa = qobject_cast<QMessageBox *>(d)) {
            titulos << caixa->windowTitle();
            texto = caixa->text();
        } else {
            // A dialog that is no message box is recorded by class name, so a wizard opening here
            // would break the comparison of titles.
            titulos << QString::fromLatin1(d->metaObject()->className());
        }
        return int(QMessageBox::Ok);
    });
    const int codigo = executarPrograma(*qApp, raiz.filePath(QStringLiteral("bin")));
    definirRespostaModal({});
    QCOMPARE(codigo, 1);
    QCOMPARE(titulos, QStringList{QStringLiteral("Erro de ligação")});
    QVERIFY2(texto.contains(QStringLiteral("\n\nErro: file is not a database")), qPrintable(texto));
    // Byte for byte the same: the failed start neither repaired nor replaced the file.
    QCOMPARE(lerFicheiro(caminho), lixo);
}

QTEST_MAIN(TstArranque)
#include "tst_arranque.moc"
