// Safety copies, the wipe of the store data, the clearing of the local movements and the
// unblocking of the synchronisation.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <functional>

namespace {

// Pinned clock; the copies made at this moment end in .bak_20260301_093005, with the hour and the
// second padded to two digits.
const QDateTime MOMENTO(QDate(2026, 3, 1), QTime(9, 30, 5));

// Gives an empty array for a file that cannot be opened as well as for an empty one, so an empty
// result alone does not tell the two apart.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The SQL type of the stored motive: "text" for the empty text, "null" for a NULL.
QString tipoDoMotivo(BdTeste &t)
{
    // Read as text, NULL and '' both give an empty QString; typeof keeps them apart.
    return t.valor(QStringLiteral("SELECT typeof(valor) FROM config WHERE chave = 'sync_bloqueado_motivo'")).toString();
}

} // namespace

// Exercises the operations that copy, empty or unblock a store, comparing table counts and
// configuration before and after. The test bodies that touch store data start from their own
// BdTeste, mostly filled by preencherLoja. Successful runs must change just the intended tables
// and keys; refused or failed runs must leave everything as it was. With the clock pinned, the
// name of the safety copy is known in advance, which lets the tests look for it or occupy it.
class TstManutencao : public QObject
{
    Q_OBJECT

private slots:
    void copiaNomeadaPeloRelogioERecusadaNoMesmoSegundo();
    void copiaSemCaminhoDaBase();
    void copiaLevaOQueAindaEstaNoWal();
    void copiaRecusadaQuandoOutroLeitorImpedeOCheckpoint();
    void limpezaEsvaziaALojaEGuardaOResto();
    void limpezaQueFalhaNaTerceiraTabelaNaoMudaNada();
    void limpezaMovimentosGuardaCatalogoEStock();
    void operacoesDestrutivasRecusadasComTrabalhoEmCurso_data();
    void operacoesDestrutivasRecusadasComTrabalhoEmCurso();
    void desbloquearSoSuperUser_data();
    void desbloquearSoSuperUser();
    void desbloquearComResetApagaEDesbloqueia();
    void desbloquearComResetSemCopiaNaoApagaNada();
    void invocaveisNoLugarDaTabela();
};

void TstManutencao::copiaNomeadaPeloRelogioERecusadaNoMesmoSegundo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QString caminho;
    QString erro;
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
    QCOMPARE(caminho, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM utilizadores WHERE nome = 'Gerente'")));
    // Kept to prove later that the refused second copy did not touch the first file.
    const QByteArray primeira = conteudo(caminho);

    // Makes the live database differ from the first copy; otherwise an overwrite could leave equal
    // bytes and go unnoticed.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Esplanada')")));
    QString segundo;
    QVERIFY(!t.db()->copiaSegurancaTrocaLoja(&segundo, &erro));
    // The refused call still reports the path it could not use.
    QCOMPARE(segundo, caminho);
    QCOMPARE(erro, QStringLiteral("Falha ao copiar %1 para %2").arg(t.caminho(), caminho));
    QCOMPARE(conteudo(caminho), primeira);
}

// With no database opened there is nothing to copy: the call fails with its own message and leaves
// the path empty.
void TstManutencao::copiaSemCaminhoDaBase()
{
    DatabaseManager db;
    QString caminho;
    QString erro;
    QVERIFY(!db.copiaSegurancaTrocaLoja(&caminho, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.backup_sem_caminho")));
    QVERIFY(caminho.isEmpty());
}

void TstManutencao::copiaLevaOQueAindaEstaNoWal()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Só no WAL')")));
    // The commit sits in the WAL, not yet in the main file.
    QVERIFY(QFileInfo(t.caminho() + QStringLiteral("-wal")).size() > 0);
    // SQLite keeps text uncompressed in its pages, so the phrase would show up in the raw bytes if
    // the commit had reached the main file.
    QVERIFY(!conteudo(t.caminho()).contains("Só no WAL"));

    QString caminho;
    QString erro;
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
    // Checked before the copy is opened, since opening a database in WAL mode can itself create a
    // -wal file. With none present, the row found next must be in the copied file.
    QVERIFY(!QFile::exists(caminho + QStringLiteral("-wal")));
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Só no WAL'")));
}

void TstManutencao::copiaRecusadaQuandoOutroLeitorImpedeOCheckpoint()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    // Without a waiting time the blocked checkpoint gives up at once instead of holding up the
    // test.
    QVERIFY(t.sql(QStringLiteral("PRAGMA busy_timeout = 0")));
    {
        // Another program reads an older snapshot, so the checkpoint cannot move the
        // newer commit into the main file: a copy of that file would miss it.
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro_programa"));
        outro.setDatabaseName(t.caminho());
        QVERIFY(outro.open());
        QSqlQuery leitura(outro);
        QVERIFY(leitura.exec(QStringLiteral("BEGIN")));
        // BEGIN alone takes no snapshot in SQLite; the first read does. The row is fetched so that
        // the old snapshot is in place before the insert below.
        QVERIFY(leitura.exec(QStringLiteral("SELECT COUNT(*) FROM artigos")) && leitura.next());
        // In WAL mode a reader does not stop a writer, so this commit goes through, but it is
        // newer than the open snapshot.
        QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Depois da leitura')")));

        QString caminho;
        QString erro;
        QVERIFY(!t.db()->copiaSegurancaTrocaLoja(&caminho, &erro));
        QCOMPARE(erro, I18n::t(QStringLiteral("erro.copia_checkpoint_falhou")));
        QVERIFY(!QFile::exists(caminho));
        // Ending the transaction frees the snapshot; the query and the connection are then closed
        // before their objects go out of scope.
        leitura.exec(QStringLiteral("ROLLBACK"));
        leitura.finish();
        outro.close();
    }
    // Stands outside the block because Qt requires the QSqlDatabase and QSqlQuery objects of a
    // connection to be gone before it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("outro_programa"));
    QString caminho;
    QString erro;
    // The clock has not moved, so this uses the same name as the refused attempt. Its success also
    // shows that the attempt left no file behind.
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Depois da leitura'")));
}

void TstManutencao::limpezaEsvaziaALojaEGuardaOResto()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(preencherLoja(t));
    // Counted before the wipe: the migration history must survive, or the schema would no longer
    // match its record.
    const int migracoes = t.valor(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")).toInt();
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral("chave-da-loja")));

    QString erro;
    QVERIFY2(t.db()->limparDadosLoja(&erro), qPrintable(erro));

    for (const QString &tabela : tabelasDaLoja()) {
        // The store tables end empty except tipos_docs, which must hold a single row, number 1
        // with a limit of 100.
        const int esperado = tabela == QLatin1String("tipos_docs") ? 1 : 0;
        QVERIFY2(contarLinhas(t, {tabela}).value(tabela) == esperado, qPrintable(tabela));
    }
    QCOMPARE(t.linhas(QStringLiteral("SELECT numero, limite_maxim FROM tipos_docs")),
             (QList<QVariantList>{{1, 100.0}}));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM papel_permissoes")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")).toInt(), migracoes);

    const QMap<QString, QString> c = configuracao(t);
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        // The test is on the start of the key, in any letter case, so sync_loja_id does not fall
        // under it and must still be 7 below.
        QVERIFY2(!it.key().startsWith(QLatin1String("loja"), Qt::CaseInsensitive), qPrintable(it.key()));
        QVERIFY2(!it.key().startsWith(QLatin1String("sync_cursor_")), qPrintable(it.key()));
    }
    QCOMPARE(c.value(QStringLiteral("sync_servidor_url")), QStringLiteral("https://central.exemplo.pt"));
    QCOMPARE(c.value(QStringLiteral("sync_loja_id")), QStringLiteral("7"));
    // Read through configCredencial and not from the raw map, so the check does not depend on the
    // form in which the credential is stored.
    QCOMPARE(t.db()->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("chave-da-loja"));
    QCOMPARE(c.value(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
    QCOMPARE(c.value(QStringLiteral("setup_concluido")), QStringLiteral("1"));
    QCOMPARE(c.value(QStringLiteral("idioma")), QStringLiteral("pt"));
    // After the wipe the synchronisation must read as blocked, with "numeracao" as the motive.
    QCOMPARE(c.value(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(c.value(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstManutencao::limpezaQueFalhaNaTerceiraTabelaNaoMudaNada()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(preencherLoja(t));
    // Makes the wipe fail part of the way through. A row trigger fires just when there is a row to
    // delete, so it relies on the data put in by preencherLoja.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar BEFORE DELETE ON doc_pagamentos "
                                 "BEGIN SELECT RAISE(ABORT, 'pagamentos presos'); END")));
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    QString erro;
    QVERIFY(!t.db()->limparDadosLoja(&erro));
    QVERIFY2(erro.contains(QLatin1String("pagamentos presos")), qPrintable(erro));
    // The message carries the database's own text and ends with the table where the wipe stopped.
    QVERIFY2(erro.endsWith(QLatin1String(" (doc_pagamentos)")), qPrintable(erro));
    // Tables emptied before the failure must have their rows back, which calls for one transaction
    // around the whole wipe.
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
}

void TstManutencao::limpezaMovimentosGuardaCatalogoEStock()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    // The tables that must end empty. The other tables of tabelasDaLoja() have to keep their row
    // counts, so a store table added there is checked as kept unless it is also named here.
    const QStringList movimentos{
        QStringLiteral("doc_linhas"),   QStringLiteral("doc_consultas"),   QStringLiteral("doc_pagamentos"),
        QStringLiteral("docs"),         QStringLiteral("consulta_linhas"), QStringLiteral("consultas"),
        QStringLiteral("stock_movimentos"), QStringLiteral("caixa"),       QStringLiteral("caixa_sessao"),
        QStringLiteral("pedido_anulacoes"),
    };
    QStringList ficam = tabelasDaLoja();
    for (const QString &m : movimentos)
        ficam.removeAll(m);
    const QMap<QString, int> antes = contarLinhas(t, ficam);
    QMap<QString, QString> configEsperada = configuracao(t);
    // The expected configuration is the present one without the synchronisation cursors. The loop
    // header has no increment because erase already returns the next iterator.
    for (auto it = configEsperada.begin(); it != configEsperada.end();)
        it = it.key().startsWith(QLatin1String("sync_cursor_")) ? configEsperada.erase(it) : std::next(it);

    const QVariantMap r = t.db()->limparMovimentosLocaisQml();
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    const QString copia = r.value(QStringLiteral("caminhoBackup")).toString();
    QCOMPARE(copia, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    // The unsent documents are kept in the copy.
    QVERIFY(ficheiroTemLinha(copia, QStringLiteral("SELECT 1 FROM docs WHERE uid = 'u-doc-1'")));

    for (const QString &m : movimentos)
        QVERIFY2(contarLinhas(t, {m}).value(m) == 0, qPrintable(m));
    QCOMPARE(contarLinhas(t, ficam), antes);
    // Deleting the stock movements must not recalculate the stock: the article keeps its 40 units.
    QCOMPARE(t.valor(QStringLiteral("SELECT stock FROM artigos WHERE id = 1")).toDouble(), 40.0);
    // Compares the whole map, so any other key changed, added or lost by the clearing fails here.
    QCOMPARE(configuracao(t), configEsperada);
}

void TstManutencao::operacoesDestrutivasRecusadasComTrabalhoEmCurso_data()
{
    // The number picks the branch of the switch in the test; 5, the import, is handled by default.
    QTest::addColumn<int>("operacao");
    QTest::newRow("limpeza") << 0;
    QTest::newRow("cópia e limpeza") << 1;
    QTest::newRow("limpeza de movimentos") << 2;
    QTest::newRow("reposição") << 3;
    QTest::newRow("desbloqueio com reset") << 4;
    QTest::newRow("importação") << 5;
}

// Holds the exclusive work as a running synchronisation would and tries one destructive operation
// per row. They must all refuse with the same message and change nothing.
void TstManutencao::operacoesDestrutivasRecusadasComTrabalhoEmCurso()
{
    QFETCH(int, operacao);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    QString backup;
    QString erro;
    QVERIFY(t.db()->fazerBackupManual(QStringLiteral("antes"), &backup, &erro));
    const QString json = t.pasta() + QStringLiteral("/loja.json");
    {
        // The inner block closes the file, so its content is flushed before the import reads it.
        QFile f(json);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"sync_servidor_url": "https://outra.exemplo.pt", "sync_api_key": "k", "sync_loja_id": 7})");
    }
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    // Stays in scope until the end of the test, so the exclusive work is held during the operation
    // and during the checks after it.
    TrabalhoExclusivo sincronizacao(t.db());
    QVERIFY(sincronizacao.obtido());
    QString copia;
    switch (operacao) {
    case 0:
        QVERIFY(!t.db()->limparDadosLoja(&erro));
        break;
    case 1:
        QVERIFY(!t.db()->copiarELimparDadosLoja(&copia, &erro));
        break;
    case 2:
        QVERIFY(!t.db()->limparMovimentosLocais(&erro, &copia));
        break;
    case 3:
        QVERIFY(!t.db()->reporBackup(backup, &erro));
        break;
    case 4: {
        // User 1 is the super user, so the refusal comes from the work in progress and not from
        // missing rights.
        const QVariantMap r = t.db()->desbloquearComResetQml(1);
        QVERIFY(!r.value(QStringLiteral("ok")).toBool());
        erro = r.value(QStringLiteral("erro")).toString();
        break;
    }
    default: {
        const QVariantMap r = t.db()->importarConfigJsonQml(json);
        QVERIFY(!r.value(QStringLiteral("ok")).toBool());
        erro = r.value(QStringLiteral("erro")).toString();
    }
    }
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    // The refusal has to come before the safety copy: no path is reported and no file with this
    // second's name exists.
    QVERIFY(copia.isEmpty());
    QVERIFY(!QFile::exists(t.caminho() + QStringLiteral(".bak_20260301_093005")));
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
    // A refused operation must not release a mark that belongs to somebody else.
    QVERIFY(t.db()->trabalhoExclusivoEmCurso());
}

void TstManutencao::desbloquearSoSuperUser_data()
{
    QTest::addColumn<QString>("quem");
    QTest::addColumn<bool>("ok");
    QTest::newRow("operador 0") << QStringLiteral("0") << false;
    QTest::newRow("empregado") << QStringLiteral("empregado") << false;
    QTest::newRow("super user") << QStringLiteral("gerente") << true;
}

void TstManutencao::desbloquearSoSuperUser()
{
    QFETCH(QString, quem);
    QFETCH(bool, ok);
    BdTeste t;
    QVERIFY(t.ok());
    // Adds an ordinary user next to the existing super user, which makes the two users counted at
    // the end.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (9, 'Rui', '1111', 0)")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
    // 0 is the id used for no operator, 9 the ordinary user created above and 1 the super user.
    const int id = quem == QLatin1String("0") ? 0 : quem == QLatin1String("empregado") ? 9 : 1;

    const QVariantMap r = t.db()->desbloquearSincronismoQml(id);
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), ok);
    if (ok) {
        // On success the map holds "ok" and nothing else, not even an empty error.
        QCOMPARE(r.size(), 1);
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("0"));
        // The default "x" would come back if the key were missing, so an empty result means that
        // the key is there; the next check rules out NULL.
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("x")), QString());
        QCOMPARE(tipoDoMotivo(t), QStringLiteral("text"));
    } else {
        QCOMPARE(r.value(QStringLiteral("erro")).toString(), QStringLiteral("super_user"));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
        // The reset must apply the same rule before it copies or deletes anything: no copy path
        // comes back and both users are still there.
        const QVariantMap reset = t.db()->desbloquearComResetQml(id);
        QCOMPARE(reset.value(QStringLiteral("erro")).toString(), QStringLiteral("super_user"));
        QVERIFY(!reset.contains(QStringLiteral("caminhoBackup")));
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), 2);
    }
}

void TstManutencao::desbloquearComResetApagaEDesbloqueia()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    // Starts at 1 so that the 0 expected below can come just from the reset.
    QVERIFY(t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));

    const QVariantMap r = t.db()->desbloquearComResetQml(1);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QVERIFY(!r.contains(QStringLiteral("erro")));
    const QString copia = r.value(QStringLiteral("caminhoBackup")).toString();
    QCOMPARE(copia, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    // The document is found in the copy and no longer in the live database, so the copy was made
    // before the wipe.
    QVERIFY(ficheiroTemLinha(copia, QStringLiteral("SELECT 1 FROM docs WHERE uid = 'u-doc-1'")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
    // The users go as well, including the super user who asked for the reset.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("0"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("x")), QString());
    QCOMPARE(tipoDoMotivo(t), QStringLiteral("text"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_historico_verificado")), QStringLiteral("0"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

// Without a safety copy there must be no wipe. The name of the copy is occupied beforehand to make
// the copying fail.
void TstManutencao::desbloquearComResetSemCopiaNaoApagaNada()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    // A file already holds the name of this second's copy.
    const QString ocupado = t.caminho() + QStringLiteral(".bak_20260301_093005");
    {
        QFile f(ocupado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("outra coisa");
    }
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    const QVariantMap r = t.db()->desbloquearComResetQml(1);
    QVERIFY(!r.value(QStringLiteral("ok")).toBool());
    QCOMPARE(r.value(QStringLiteral("erro")).toString(),
             QStringLiteral("Falha ao copiar %1 para %2").arg(t.caminho(), ocupado));
    // The key is absent instead of empty, so a caller is not offered a copy that was not made.
    QVERIFY(!r.contains(QStringLiteral("caminhoBackup")));
    // The file that was in the way keeps its content.
    QCOMPARE(conteudo(ocupado), QByteArray("outra coisa"));
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
}

// Fixes the position of these methods in the meta-object: they must follow syncResumoTabelasQml
// directly and in this order, so moving a declaration or adding one between them fails the test.
void TstManutencao::invocaveisNoLugarDaTabela()
{
    const QMetaObject *mo = &DatabaseManager::staticMetaObject;
    const int inicio = mo->indexOfMethod("syncResumoTabelasQml()");
    QVERIFY(inicio >= 0);
    // moc adds one entry per omitted default argument, longest form first, so
    // importarConfigJsonQml takes three places.
    const QList<QByteArray> esperadas{
        "importarConfigJsonQml(QString,bool,bool)",
        "importarConfigJsonQml(QString,bool)",
        "importarConfigJsonQml(QString)",
        "limparMovimentosLocaisQml()",
        "fazerBackupManualQml(QString)",
        "listarBackupsQml()",
        "reporBackupQml(QString)",
        "desbloquearSincronismoQml(int)",
        "desbloquearComResetQml(int)",
    };
    // Entry 0 is expected right after the start, at inicio + 1. Past the last method the signature
    // is empty, so a missing entry fails as a mismatch.
    for (int i = 0; i < esperadas.size(); ++i)
        QCOMPARE(mo->method(inicio + 1 + i).methodSignature(), esperadas.at(i));
}

QTEST_GUILESS_MAIN(TstManutencao)
#include "tst_manutencao.moc"
