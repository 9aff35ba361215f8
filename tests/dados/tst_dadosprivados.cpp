// The store's files are its owner's alone: the data and backups folders, the database with
// its companions, safety copies and backups, whether the program creates them, copies them
// or finds them with looser rights at start.
#include "app/databasemanager.h"
#include "app/ficheirosprivados.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/programainstalado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

const QFileDevice::Permissions LARGOS = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ReadOther;
const QFileDevice::Permissions PASTA_LARGA = LARGOS | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                             | QFileDevice::ExeOther;

// The paths under `raiz` that someone other than the owner may reach.
QStringList abertosAOutros(const QString &raiz)
{
    QStringList abertos;
    if (QFileInfo(raiz).permissions() & DIREITOS_DE_OUTROS)
        abertos << raiz;
    QDir pasta(raiz);
    const QFileInfoList filhos = pasta.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &f : filhos)
        abertos << (f.isDir() ? abertosAOutros(f.absoluteFilePath())
                              : (f.permissions() & DIREITOS_DE_OUTROS ? QStringList{f.absoluteFilePath()} : QStringList()));
    return abertos;
}

bool criarBase(const QString &caminho)
{
    DatabaseManager db;
    const bool ok = db.ligarSqlite(caminho);
    db.fechar();
    return ok;
}

} // namespace

class TstDadosPrivados : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void arranqueDeixaTudoSoAoDono_data();
    void arranqueDeixaTudoSoAoDono();
    void copiasEReposicaoSoDoDono();
};

void TstDadosPrivados::initTestCase()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#endif
    // The shell's usual mask: what a program that sets none of its own would create.
#ifdef Q_OS_UNIX
    umask(022);
#endif
}

void TstDadosPrivados::arranqueDeixaTudoSoAoDono_data()
{
    QTest::addColumn<bool>("existente");
    QTest::newRow("instalação nova") << false;
    QTest::newRow("dados de direitos largos") << true;
}

// The installed program, started on a new installation or on a data folder whose files
// others can read (an older version made them so), leaves nothing reachable by others.
void TstDadosPrivados::arranqueDeixaTudoSoAoDono()
{
    QFETCH(bool, existente);
    const QString binario = qEnvironmentVariable("POS_APP_BIN");
    if (binario.isEmpty())
        QSKIP("POS_APP_BIN not set");
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("bin"));
    const QString programa = raiz.filePath(QStringLiteral("bin/CorvalintePOS_App"));
    QVERIFY(QFile::copy(binario, programa));
    const QString dados = raiz.filePath(QStringLiteral("data"));
    if (existente) {
        QVERIFY(QDir().mkpath(dados + QStringLiteral("/backups")));
        QVERIFY(criarBase(dados + QStringLiteral("/loja.sqlite")));
        QVERIFY(QFile::copy(dados + QStringLiteral("/loja.sqlite"), dados + QStringLiteral("/loja.sqlite.bak_20260301_093005")));
        QVERIFY(QFile::copy(dados + QStringLiteral("/loja.sqlite"), dados + QStringLiteral("/backups/Fecho_20260301_231000.sqlite")));
        QVERIFY(escreverFicheiro(dados + QStringLiteral("/loja.sqlite-wal"), QByteArray()));
        for (const QString &f : {QStringLiteral("/loja.sqlite"), QStringLiteral("/loja.sqlite.bak_20260301_093005"),
                                 QStringLiteral("/backups/Fecho_20260301_231000.sqlite"), QStringLiteral("/loja.sqlite-wal")})
            QVERIFY(QFile::setPermissions(dados + f, LARGOS));
        QVERIFY(QFile::setPermissions(dados, PASTA_LARGA));
        QVERIFY(QFile::setPermissions(dados + QStringLiteral("/backups"), PASTA_LARGA));
        QVERIFY(!abertosAOutros(dados).isEmpty());
    }

    const QString log = arrancarInstalado(programa);
    QVERIFY2(log.contains(QLatin1String(ASSISTENTE_ABERTO)), qPrintable(log));
    QVERIFY(QFileInfo::exists(dados + QStringLiteral("/loja.sqlite")));
    QVERIFY(QFileInfo::exists(dados + QStringLiteral("/loja.sqlite-wal")));
    const QStringList abertos = abertosAOutros(dados);
    QVERIFY2(abertos.isEmpty(), qPrintable(abertos.join(QLatin1Char(' '))));
    // The owner keeps every right of his own.
    QCOMPARE(QFileInfo(dados).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QFileInfo(dados + QStringLiteral("/loja.sqlite")).isWritable());
}

// While the program runs: a named backup (and its folder), and a backup put back from a
// file others could read (with the safety copy made first), all for the owner alone.
void TstDadosPrivados::copiasEReposicaoSoDoDono()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QString caminho;
    QString erro;
    QVERIFY2(db->fazerBackupManual(QStringLiteral("Fecho"), &caminho, &erro), qPrintable(erro));

    QTemporaryDir fora;
    const QString externo = fora.filePath(QStringLiteral("trazido.sqlite"));
    QVERIFY(QFile::copy(caminho, externo));
    QVERIFY(QFile::setPermissions(externo, LARGOS));
    QVERIFY2(db->reporBackup(externo, &erro), qPrintable(erro));
    QVERIFY(db->configSet(QStringLiteral("nota"), QStringLiteral("escrita depois da reposição")));

    const QStringList abertos = abertosAOutros(t.pasta());
    QVERIFY2(abertos.isEmpty(), qPrintable(abertos.join(QLatin1Char(' '))));
    QVERIFY(QFileInfo::exists(caminho));
    // The restore kept the live database in a safety copy first.
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("loja.sqlite.bak_*")}, QDir::Files).size(), 1);
}

QTEST_GUILESS_MAIN(TstDadosPrivados)
#include "tst_dadosprivados.moc"
