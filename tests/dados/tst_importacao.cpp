// The scriptable import of a store-configuration file.
#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/manutencaoteste.h"

#include <QFile>
#include <QTest>

namespace {

// The clock is fixed to this moment so that the name of the safety copy is known beforehand: the
// tests look for the suffix .bak_20260301_093005.
const QDateTime MOMENTO(QDate(2026, 3, 1), QTime(9, 30, 5));

// The members are chosen to hit different rules: padded address, key and tax number that get
// trimmed, a padded name that is kept as written, a slogan of spaces and a numeric telephone that
// are both ignored, and a padded fiscal module. Several tests edit this text by exact byte
// replacement, so a change of spacing here would make those replacements do nothing.
const QByteArray LOJA_7 = R"({
    "sync_servidor_url": "  https://central.exemplo.pt/  ",
    "sync_api_key": " chave-da-loja-sete-0123456789 ",
    "sync_loja_id": 7,
    "loja_nome": " Café Central ",
    "loja_nif": " 501234567 ",
    "loja_morada": "Rua Direita, 1",
    "loja_slogan": "   ",
    "loja_telefone": 212345678,
    "fiscal_modulo": " MZ "
})";

// The same file naming store 9.
QByteArray lojaNove()
{
    // replace() changes the array in place, so it works on a copy and leaves the shared constant
    // as it was.
    QByteArray j = LOJA_7;
    return j.replace("\"sync_loja_id\": 7", "\"sync_loja_id\": 9");
}

// Writes to the fixture's own folder and returns the path, or an empty string when writing fails.
QString gravarFicheiro(BdTeste &t, const QByteArray &conteudo)
{
    const QString caminho = t.pasta() + QStringLiteral("/loja.json");
    return escreverFicheiro(caminho, conteudo) ? caminho : QString();
}

} // namespace

// Each test builds its own database, writes a configuration file beside it, calls
// importarConfigJsonQml and then checks both the returned map and what the database holds. A
// snapshot of the config rows or of the row counts, taken just before the call, shows that a
// refused or failed import left nothing behind.
class TstImportacao : public QObject
{
    Q_OBJECT

private slots:
    void resultados_data();
    void resultados();
    void trocaPorConfirmarDescreveAsDuasLojas_data();
    void trocaPorConfirmarDescreveAsDuasLojas();
    void moduloFiscal_data();
    void moduloFiscal();
    void escritaFalhadaNaoDeixaNada_data();
    void escritaFalhadaNaoDeixaNada();
    void chavesDoPerfil();
};

void TstImportacao::resultados_data()
{
    QTest::addColumn<QByteArray>("ficheiro");   // empty: the path is a web address
    QTest::addColumn<QString>("idGuardado");
    QTest::addColumn<bool>("forcar");
    QTest::addColumn<bool>("manter");
    QTest::addColumn<QString>("erro");          // translation key, empty on success
    QTest::addColumn<bool>("precisaTrocar");
    QTest::addColumn<bool>("limpa");
    QTest::addColumn<bool>("perfil");
    QTest::addColumn<bool>("leva");             // a switch keeping the data: all of it goes to the new store

    // The store id must be a whole JSON number. Text is refused even when it reads as one, and so
    // is 12.5, which is not rounded to 12.
    const QByteArray textoId = QByteArray(LOJA_7).replace("\"sync_loja_id\": 7", "\"sync_loja_id\": \"12\"");
    const QByteArray fracao = QByteArray(LOJA_7).replace("\"sync_loja_id\": 7", "\"sync_loja_id\": 12.5");
    // Renaming the member makes the key missing while the rest of the file stays valid.
    const QByteArray semChave = QByteArray(LOJA_7).replace("\"sync_api_key\"", "\"outra_chave\"");
    const QString incompleto = QStringLiteral("erro.ficheiro_config_incompleto");

    QTest::newRow("id em texto") << textoId << "" << false << false << incompleto << false << false << false << false;
    QTest::newRow("id 12.5") << fracao << "" << false << false << incompleto << false << false << false << false;
    QTest::newRow("sem chave") << semChave << "" << false << false << incompleto << false << false << false << false;
    // A web address is not fetched; it fails like a file that cannot be read.
    QTest::newRow("endereço web") << QByteArray() << "" << false << false << "erro.ficheiro_ler" << false << false << false << false;
    QTest::newRow("json inválido") << QByteArray("{\"sync_loja_id\": ") << "" << false << false
                                   << "erro.ficheiro_json_invalido" << false << false << false << false;
    // This is valid JSON, but the top level has to be an object, so it gets the same error as
    // broken text.
    QTest::newRow("lista em vez de objeto") << QByteArray("[]") << "" << false << false
                                            << "erro.ficheiro_json_invalido" << false << false << false << false;
    QTest::newRow("primeira ligação") << LOJA_7 << "" << false << false << "" << false << false << true << false;
    // A saved id of 0 counts as no store, so store 7 can be linked without a confirmation.
    QTest::newRow("loja 0 guardada") << LOJA_7 << "0" << false << false << "" << false << false << true << false;
    QTest::newRow("mesma loja") << LOJA_7 << "7" << false << false << "" << false << false << true << false;
    // Keeping the data also keeps the store profile on this computer: the link is renewed, but the
    // tax number, address and fiscal module of the file are not applied.
    QTest::newRow("mesma loja, dados mantidos") << LOJA_7 << "7" << false << true << "" << false << false << false << false;
    QTest::newRow("outra loja, sem confirmar") << lojaNove() << "7" << false << false
                                               << "erro.posto_configurado_outra_loja" << true << false << false << false;
    // Asking to keep the data does not stand in for the confirmation; a different store is still
    // refused until forcar is true.
    QTest::newRow("outra loja, sem confirmar, mantendo") << lojaNove() << "7" << false << true
                                                         << "erro.posto_configurado_outra_loja" << true << false << false << false;
    // Changing from 7 to 9 with forcar alone makes a safety copy, wipes the old store and applies
    // the profile of the file.
    QTest::newRow("outra loja, com limpeza") << lojaNove() << "7" << true << false << "" << false << true << true << false;
    // With both flags there is no wipe and no copy, and the existing data is marked for sending to
    // store 9.
    QTest::newRow("outra loja, dados mantidos") << lojaNove() << "7" << true << true << "" << false << false << false << true;
}

void TstImportacao::resultados()
{
    QFETCH(QByteArray, ficheiro);
    QFETCH(QString, idGuardado);
    QFETCH(bool, forcar);
    QFETCH(bool, manter);
    QFETCH(QString, erro);
    QFETCH(bool, precisaTrocar);
    QFETCH(bool, limpa);
    QFETCH(bool, perfil);
    QFETCH(bool, leva);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), idGuardado));
    // These three values differ from the file, so the checks can tell a row that was replaced from
    // one that was kept.
    QVERIFY(t.db()->configSet(QStringLiteral("loja_nif"), QStringLiteral("999999990")));
    QVERIFY(t.db()->configSet(QStringLiteral("loja_slogan"), QStringLiteral("O de sempre")));
    QVERIFY(t.db()->configSet(QStringLiteral("loja_telefone"), QStringLiteral("210000000")));
    // The fiscal module changes only while there are no documents, see moduloFiscal(). Without
    // this the rows expecting MZ would stay on PT.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM docs")));
    // The fiscal module is also held in memory, outside the database. An earlier row may have left
    // MZ there, so it is loaded again to start from the euro.
    AppFiscal::carregar(t.db());
    const QString caminho = ficheiro.isEmpty() ? QStringLiteral("https://central.exemplo.pt/loja.json")
                                               : gravarFicheiro(t, ficheiro);
    // Both snapshots come after the preparation above, so any difference found later is the work
    // of the import.
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    const QVariantMap r = t.db()->importarConfigJsonQml(caminho, forcar, manter);
    QCOMPARE(r.value(QStringLiteral("precisaTrocarLoja")).toBool(), precisaTrocar);
    QCOMPARE(r.contains(QStringLiteral("lojaNova")), precisaTrocar);
    const QString copia = t.caminho() + QStringLiteral(".bak_20260301_093005");
    // Checked before the error branch, so it also proves that a refused import leaves no copy on
    // the disk.
    QCOMPARE(QFile::exists(copia), limpa);
    if (!erro.isEmpty()) {
        QVERIFY(!r.value(QStringLiteral("ok")).toBool());
        QCOMPARE(r.value(QStringLiteral("erro")).toString(), I18n::t(erro));
        QCOMPARE(configuracao(t), configAntes);
        QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
        // The module in memory must not move either when the import is refused.
        QCOMPARE(AppFiscal::moeda(), QStringLiteral("€"));
        return;
    }

    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QVERIFY(!r.contains(QStringLiteral("erro")));
    // Only the LOJA_7 and lojaNove() files appear in rows that succeed, so the id is 7 or 9.
    const QString idNovo = ficheiro == LOJA_7 ? QStringLiteral("7") : QStringLiteral("9");
    // The name is reported and saved with its spaces, while the address is trimmed.
    QCOMPARE(r.value(QStringLiteral("loja")).toString(), QStringLiteral(" Café Central "));
    QCOMPARE(r.value(QStringLiteral("lojaId")).toString(), idNovo);
    QCOMPARE(r.value(QStringLiteral("url")).toString(), QStringLiteral("https://central.exemplo.pt/"));
    QCOMPARE(r.value(QStringLiteral("caminhoBackup")).toString(), limpa ? copia : QString());

    const QMap<QString, QString> c = configuracao(t);
    QCOMPARE(c.value(QStringLiteral("sync_servidor_url")), QStringLiteral("https://central.exemplo.pt/"));
    QCOMPARE(c.value(QStringLiteral("sync_loja_id")), idNovo);
    // Kept for the new store, the history is no test record to offer for deletion.
    QCOMPARE(c.value(QStringLiteral("sync_historico_verificado")), leva ? QStringLiteral("1") : QStringLiteral("0"));
    // The key is not saved as plain text. Reading it through configCredencial gives it back,
    // already trimmed.
    QVERIFY(ProtecaoCredenciais::ehProtegido(c.value(QStringLiteral("sync_api_key"))));
    QCOMPARE(t.db()->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("chave-da-loja-sete-0123456789"));
    QCOMPARE(c.value(QStringLiteral("loja_nome")), QStringLiteral(" Café Central "));

    // The profile: present, non-empty string members, trimmed; a number is ignored.
    QCOMPARE(c.value(QStringLiteral("loja_nif")), perfil ? QStringLiteral("501234567") : QStringLiteral("999999990"));
    QCOMPARE(c.value(QStringLiteral("loja_morada")), perfil ? QStringLiteral("Rua Direita, 1") : QString());
    // A slogan of spaces in the file is skipped and not saved as empty, so the old one survives.
    // After a wipe there is no old one, and the row must be absent.
    QCOMPARE(c.contains(QStringLiteral("loja_slogan")), !limpa);
    if (!limpa) {
        QCOMPARE(c.value(QStringLiteral("loja_slogan")), QStringLiteral("O de sempre"));
        QCOMPARE(c.value(QStringLiteral("loja_telefone")), QStringLiteral("210000000"));
    }
    // " MZ " is trimmed before it is recognised. The next check makes sure the currency in memory
    // follows the saved module without a restart.
    QCOMPARE(c.value(QStringLiteral("fiscal_modulo")), perfil ? QStringLiteral("MZ") : QStringLiteral("PT"));
    QCOMPARE(AppFiscal::moeda(), perfil ? QStringLiteral("MT ") : QStringLiteral("€"));

    if (limpa) {
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos")).toInt(), 0);
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), 0);
        QVERIFY(!c.contains(QStringLiteral("sync_cursor_docs")));
        // The article is gone from the live database but present in the copy, so the copy was made
        // before the wipe.
        QVERIFY(ficheiroTemLinha(copia, QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Café'")));
    } else {
        QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
        // Everything kept goes to the new store: the movements from the first id, every
        // catalogue row, those without a uid too.
        QCOMPARE(c.contains(QStringLiteral("sync_cursor_docs")), !leva);
        // With the sending cursor gone, movements that had already been sent to store 7 count as
        // pending again for store 9. Without a switch nothing becomes pending.
        QCOMPARE(t.db()->syncContarPendentes().movimentos(), leva ? 4 : 0);
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE sync_pendente = 1")).toInt(), leva ? 2 : 0);
        // Here and for the users the rows still unmarked are counted, so 0 means that all of them
        // will be sent.
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE sync_pendente = 0")).toInt(), leva ? 0 : 3);
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE sync_pendente = 0")).toInt(),
                 leva ? 0 : 1);
    }
    // A finished import has to give up its exclusive hold on the database.
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstImportacao::trocaPorConfirmarDescreveAsDuasLojas_data()
{
    QTest::addColumn<QString>("nomeGuardado");
    QTest::addColumn<QByteArray>("nomeNoFicheiro");
    QTest::addColumn<QString>("anterior");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QByteArray>("chave");
    QTest::addColumn<QString>("chaveMostrada");
    // Of a 16-letter key only the first 8 letters are shown, followed by an ellipsis.
    QTest::newRow("com nomes") << QStringLiteral("Tasca Velha") << QByteArray("\"Tasca Nova\"") << QStringLiteral("Tasca Velha")
                               << QStringLiteral("Tasca Nova") << QByteArray("abcdefghijklmnop")
                               << QStringLiteral("abcdefgh") + QChar(0x2026);
    // Without names the ids 7 and 9 are shown instead. An 8-letter key is reduced to the ellipsis
    // alone, since its first 8 letters would be the entire key.
    QTest::newRow("sem nomes") << QString() << QByteArray("\"\"") << QStringLiteral("7") << QStringLiteral("9")
                               << QByteArray("abcdefgh") << QString(QChar(0x2026));
}

void TstImportacao::trocaPorConfirmarDescreveAsDuasLojas()
{
    QFETCH(QString, nomeGuardado);
    QFETCH(QByteArray, nomeNoFicheiro);
    QFETCH(QString, anterior);
    QFETCH(QString, nova);
    QFETCH(QByteArray, chave);
    QFETCH(QString, chaveMostrada);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("7")));
    // The row is deleted and not emptied, so that the fallback to the id is tested with no name
    // saved at all.
    if (nomeGuardado.isEmpty())
        QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'loja_nome'")));
    else
        QVERIFY(t.db()->configSet(QStringLiteral("loja_nome"), nomeGuardado));
    // nomeNoFicheiro brings its own JSON quotes, while the quotes around the key are added here.
    const QByteArray json = "{\"sync_servidor_url\": \" https://nova.exemplo.pt \", \"sync_api_key\": \"" + chave
                            + "\", \"sync_loja_id\": 9, \"loja_nome\": " + nomeNoFicheiro + "}";
    const QMap<QString, QString> configAntes = configuracao(t);

    // Both flags are left at their defaults, which must act as not confirmed: the call only
    // describes the change for the user to decide.
    const QVariantMap r = t.db()->importarConfigJsonQml(gravarFicheiro(t, json));
    QVERIFY(!r.value(QStringLiteral("ok")).toBool());
    QVERIFY(r.value(QStringLiteral("precisaTrocarLoja")).toBool());
    QCOMPARE(r.value(QStringLiteral("lojaAnterior")).toString(), anterior);
    QCOMPARE(r.value(QStringLiteral("lojaNova")).toString(), nova);
    QCOMPARE(r.value(QStringLiteral("novoUrl")).toString(), QStringLiteral("https://nova.exemplo.pt"));
    QCOMPARE(r.value(QStringLiteral("novoApiKey")).toString(), chaveMostrada);
    QCOMPARE(r.value(QStringLiteral("novoLojaId")).toInt(), 9);
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), I18n::t(QStringLiteral("erro.posto_configurado_outra_loja")));
    QCOMPARE(configuracao(t), configAntes);
}

void TstImportacao::moduloFiscal_data()
{
    QTest::addColumn<QString>("modulo");
    QTest::addColumn<bool>("comDocumentos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("conhecido, sem documentos") << QStringLiteral("NL") << false << QStringLiteral("NL");
    // Existing documents hold the module in place: the import succeeds, but NL is ignored and PT
    // stays.
    QTest::newRow("conhecido, com documentos") << QStringLiteral("NL") << true << QStringLiteral("PT");
    QTest::newRow("desconhecido") << QStringLiteral("ES") << false << QStringLiteral("PT");
    // Module codes are matched with their case, so mz is as unknown as ES, and neither makes the
    // import fail.
    QTest::newRow("minúsculas") << QStringLiteral("mz") << false << QStringLiteral("PT");
}

void TstImportacao::moduloFiscal()
{
    QFETCH(QString, modulo);
    QFETCH(bool, comDocumentos);
    QFETCH(QString, esperado);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(preencherLoja(t));
    // preencherLoja() leaves documents behind, which is what the row with documents relies on.
    if (!comDocumentos)
        QVERIFY(t.sql(QStringLiteral("DELETE FROM docs")));
    // The search text includes the inner spaces, so the module is written without padding and only
    // its code decides the outcome.
    const QByteArray json = QByteArray(LOJA_7).replace(" MZ ", modulo.toUtf8());
    const QVariantMap r = t.db()->importarConfigJsonQml(gravarFicheiro(t, json));
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), esperado);
    // The profile is written all the same.
    QCOMPARE(t.db()->configStr(QStringLiteral("loja_nif")), QStringLiteral("501234567"));
}

void TstImportacao::escritaFalhadaNaoDeixaNada_data()
{
    QTest::addColumn<bool>("comLimpeza");
    QTest::newRow("mesma loja") << false;
    QTest::newRow("troca com limpeza") << true;
}

void TstImportacao::escritaFalhadaNaoDeixaNada()
{
    QFETCH(bool, comLimpeza);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    // The store name cannot be written: every earlier write of the import is undone, and
    // with it the wipe.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_nome_i BEFORE INSERT ON config WHEN NEW.chave = 'loja_nome' "
                                 "BEGIN SELECT RAISE(ABORT, 'nome preso'); END")));
    // The name may be written as a new row, for instance after a wipe, or over an existing one, so
    // both paths are blocked. The triggers come after preencherLoja() so that only the import
    // meets them.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_nome_u BEFORE UPDATE ON config WHEN NEW.chave = 'loja_nome' "
                                 "BEGIN SELECT RAISE(ABORT, 'nome preso'); END")));
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    // The flag serves twice: it picks the file of store 9 and also confirms the change, so that
    // row gets as far as the wipe before it fails.
    const QVariantMap r = t.db()->importarConfigJsonQml(gravarFicheiro(t, comLimpeza ? lojaNove() : LOJA_7), comLimpeza);
    QVERIFY(!r.value(QStringLiteral("ok")).toBool());
    // The message names the config key that could not be written, which shows that the import
    // stopped at the blocked row and not earlier.
    QCOMPARE(r.value(QStringLiteral("erro")).toString(),
             I18n::t(QStringLiteral("erro.config_gravar_falhou"), {{QStringLiteral("chave"), QStringLiteral("loja_nome")}}));
    // The result does not mention the copy when the import fails, although the file exists in the
    // row with the wipe.
    QVERIFY(!r.contains(QStringLiteral("caminhoBackup")));
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
    // The safety copy of a switch stays.
    QCOMPARE(QFile::exists(t.caminho() + QStringLiteral(".bak_20260301_093005")), comLimpeza);
}

void TstImportacao::chavesDoPerfil()
{
    // The order is compared too. loja_nome and fiscal_modulo are not in the list: the name is
    // written even when the profile is kept, and the module has its own rules.
    QCOMPARE(DatabaseManager::chavesPerfilLoja(),
             (QStringList{"loja_nome_fiscal", "loja_slogan", "loja_nif", "loja_telefone", "loja_email", "loja_site",
                          "loja_morada", "loja_localidade", "loja_cp", "loja_pais"}));
}

// No widgets are used here, so a plain core application is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TstImportacao)
#include "tst_importacao.moc"
