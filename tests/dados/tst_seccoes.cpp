// Production sections and printers in the database: the two lists, the saves (names,
// kinds, the default printer and its transaction, uid and pending flag, the ids of new
// rows, an edit of a row deleted meanwhile) and deletes, the zones and tables lists of the
// console, and the invokable interface with its test page.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/impressorafalsa.h"
#include "support/segundoprograma.h"
#include "support/textoteste.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Tests take this snapshot before and after a call and compare the two, so the fixed ORDER BY id
// matters: without it equal contents could come back in another order. sync_pendente is among the
// columns so that a row wrongly flagged for pushing counts as a change too.
const QString SECCOES
    = QStringLiteral("SELECT id, nome, impressora_id, ordem, ativo, sync_pendente FROM seccoes ORDER BY id");
// The last two columns are the default mark and the pending flag, in that order. A row ending in
// "|1|0" is therefore the default printer with nothing to push, and "|0|1" is an ordinary printer
// waiting to be pushed.
const QString IMPRESSORAS = QStringLiteral(
    "SELECT id, nome, tipo, destino, ordem, ativo, por_defeito, sync_pendente FROM impressoras ORDER BY id");

// Sections and printers of the tests, in place of the seeded ones. Printer 3 was deleted.
void fixture(BdTeste &t)
{
    // The tables are emptied first because the rows below use fixed ids, which would collide with
    // seeded ones. A failing QVERIFY here returns from this helper only; the calling test is
    // marked as failed but runs on.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    // The display order is the reverse of the ids, so a list sorted by id would be noticed.
    // Printer 2 is inactive, has no destination and holds the default mark, which lets one row
    // cover those three cases. sync_pendente is not given, and the tests count on it starting at
    // 0.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ordem, ativo, por_defeito) VALUES "
                                 "(1, 'Cozinha', 'fisica', '192.168.1.50', 2, 1, 0), "
                                 "(2, 'Ecrã bar', 'ecra', NULL, 1, 0, 1)")));
    // Pastelaria and Cozinha share order 2 so that the name has to break the tie. Grelha names
    // printer 3, which is not inserted: the store has to accept such a dangling reference, and
    // several tests depend on it.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ordem, ativo) VALUES "
                                 "(1, 'Pastelaria', NULL, 2, 1), (2, 'Bar', 2, 1, 0), "
                                 "(3, 'Cozinha', 1, 2, 1), (4, 'Grelha', 3, 0, 1)")));
}

// Flattens each section to one text line, so a single QCOMPARE checks both the fields and the
// order of the list. The boolean ativo comes out as 1 or 0.
QStringList textoSeccoes(const QList<Seccao> &lista)
{
    QStringList l;
    for (const Seccao &s : lista)
        l << QStringLiteral("%1|%2|%3|%4|%5|%6")
                 .arg(s.id)
                 .arg(s.nome, s.impressora)
                 .arg(s.impressora_id)
                 .arg(s.ordem)
                 .arg(s.ativo);
    return l;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name without the suffix. The class has no fields: a test that needs a store
// builds its own BdTeste, so no test depends on what another one wrote or on the order they run
// in.
class TstSeccoes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listaDeSeccoes();
    void listaDeImpressoras();
    void nomeEmBranco_data();
    void nomeEmBranco();
    void tipoGuardado_data();
    void tipoGuardado();
    void impressoraDaSeccao_data();
    void impressoraDaSeccao();
    void porDefeitoPassaSemMarcarOutras();
    void porDefeitoFicaSeAEscritaFalhar_data();
    void porDefeitoFicaSeAEscritaFalhar();
    void uidSoNaInsercao_data();
    void uidSoNaInsercao();
    void impressoraApagadaPorOutroPrograma_data();
    void impressoraApagadaPorOutroPrograma();
    void atualizarInexistenteEOrdemSemLimites();
    void edicaoDeRegistoApagado_data();
    void edicaoDeRegistoApagado();
    void novoIdNuncaUsadoNemReferido_data();
    void novoIdNuncaUsadoNemReferido();
    void lojaAntigaGuardaOMaiorIdQueTem();
    void eliminarDeixaAsReferencias();
    void avisaQueOCatalogoMudou_data();
    void avisaQueOCatalogoMudou();
    void zonasEMesas();
    void invocaveisNaOrdem();
    void invocaveisDevolvemMapas();
    void paginaDeTesteInvocavel();
    void paginaDeTesteSemDestino();
};

// The expected order is Grelha (0), Bar (1), then the two with order 2 by name, Cozinha before
// Pastelaria. Pastelaria has a NULL printer, which reads as id 0, while Grelha keeps id 3 although
// both show the same dash.
void TstSeccoes::listaDeSeccoes()
{
    BdTeste t;
    fixture(t);
    // By order then name, inactive rows included; a missing or deleted printer is "—"
    // and a deleted one keeps its id.
    QCOMPARE(textoSeccoes(t.db()->listarSeccoesInfo()),
        (QStringList {
            "4|Grelha|—|3|0|1", "2|Bar|Ecrã bar|2|1|0", "3|Cozinha|Cozinha|1|2|1", "1|Pastelaria|—|0|2|1" }));
    // A section built in code starts active, so a caller that leaves ativo alone does not create a
    // hidden one.
    Seccao nova;
    QVERIFY(nova.ativo);
}

void TstSeccoes::listaDeImpressoras()
{
    BdTeste t;
    fixture(t);
    const QList<Impressora> lista = t.db()->listarImpressorasInfo();
    // The size is compared first because at() must not be called past the end; a failed QCOMPARE
    // leaves the test before that can happen.
    QCOMPARE(lista.size(), 2);
    QCOMPARE(lista.at(0).nome, QStringLiteral("Ecrã bar"));
    // The stored NULL reads as an empty string. QString treats null and empty as equal, so this
    // does not tell one from the other.
    QCOMPARE(lista.at(0).destino, QString());
    QVERIFY(!lista.at(0).ativo);
    QVERIFY(lista.at(0).por_defeito);
    QCOMPARE(lista.at(1).tipo, QStringLiteral("fisica"));
    QCOMPARE(lista.at(1).destino, QStringLiteral("192.168.1.50"));
    QCOMPARE(lista.at(1).ordem, 2);
    Impressora nova;
    QVERIFY(nova.ativo);
    QVERIFY(!nova.por_defeito);
}

void TstSeccoes::nomeEmBranco_data()
{
    QTest::addColumn<bool>("impressora");
    QTest::addColumn<QString>("nome");
    // Makes four rows, empty and whitespace-only for each of the two kinds. The second name mixes
    // spaces with a tab, so a check that looks for the space character alone would let it through.
    for (const bool impressora : { false, true }) {
        const char *que = impressora ? "impressora" : "secção";
        QTest::addRow("%s vazia", que) << impressora << QString();
        QTest::addRow("%s de espaços", que) << impressora << QStringLiteral("  \t ");
    }
}

void TstSeccoes::nomeEmBranco()
{
    QFETCH(bool, impressora);
    QFETCH(QString, nome);
    BdTeste t;
    fixture(t);
    // Both tables go into one snapshot, so a write to the wrong table is caught as well.
    const QStringList antes = t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS);
    // A refused name is a validation message for the caller and not a database failure: it is
    // returned in erro, while ultimoErro must keep whatever it held before.
    const QString erroAnterior = t.db()->ultimoErro();
    QString erro;
    // The printer is saved with the default mark requested. The name therefore has to be checked
    // before the mark is taken from printer 2, or the snapshot compared below would differ.
    const bool ok = impressora
        ? t.db()->gestaoSalvarImpressora(1, nome, QStringLiteral("fisica"), QString(), 0, true, true, erro)
        : t.db()->gestaoSalvarSeccao(1, nome, 0, 0, true, erro);
    QVERIFY(!ok);
    QCOMPARE(erro, tx("erro.nome_obrigatorio"));
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);
    QCOMPARE(t.db()->ultimoErro(), erroAnterior);
}

// Only the exact text "fisica" is stored as a physical printer. Everything else in the table
// becomes "ecra", including other capitals, a space on either side, the empty text and an unknown
// kind: the value is neither trimmed nor case-folded before it is compared.
void TstSeccoes::tipoGuardado_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("guardado");
    QTest::newRow("fisica") << "fisica"
                            << "fisica";
    QTest::newRow("ecra") << "ecra"
                          << "ecra";
    QTest::newRow("maiúscula") << "Fisica"
                               << "ecra";
    QTest::newRow("tudo maiúsculas") << "FISICA"
                                     << "ecra";
    QTest::newRow("espaço à frente") << " fisica"
                                     << "ecra";
    QTest::newRow("espaço atrás") << "fisica "
                                  << "ecra";
    QTest::newRow("vazio") << ""
                           << "ecra";
    QTest::newRow("outro") << "rede"
                           << "ecra";
}

void TstSeccoes::tipoGuardado()
{
    QFETCH(QString, tipo);
    QFETCH(QString, guardado);
    BdTeste t;
    fixture(t);
    QString erro;
    // Id 0 asks for a new row. The query after it finds that row with id > 2, because 2 is the
    // highest printer in the fixture; the new one in fact gets 4, since section Grelha still names
    // 3.
    QVERIFY(t.db()->gestaoSalvarImpressora(
        0, QStringLiteral(" Nova "), tipo, QStringLiteral(" COM3 "), 4, true, false, erro));
    // The name and destination are stored exactly as given.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome, tipo, destino FROM impressoras WHERE id > 2")),
        QStringList { QStringLiteral(" Nova |%1| COM3 ").arg(guardado) });
}

// Zero and negative ids both mean "no printer" and are stored as NULL, so they are not looked up
// as a printer that has gone. Only a positive id has to exist.
void TstSeccoes::impressoraDaSeccao_data()
{
    QTest::addColumn<int>("impressora");
    QTest::addColumn<QString>("guardada");
    QTest::newRow("zero") << 0 << "NULL";
    QTest::newRow("negativa") << -1 << "NULL";
    QTest::newRow("existente") << 1 << "1";
}

void TstSeccoes::impressoraDaSeccao()
{
    QFETCH(int, impressora);
    QFETCH(QString, guardada);
    BdTeste t;
    fixture(t);
    QString erro;
    // The fixture's highest section is 4, so id > 4 picks out the new row alone. For printer 1 it
    // reads " Sobremesas |1|5|0|1": name untrimmed, order 5, inactive, and flagged for pushing
    // because it was made here.
    QVERIFY(t.db()->gestaoSalvarSeccao(0, QStringLiteral(" Sobremesas "), impressora, 5, false, erro));
    QCOMPARE(t.linhasTexto(
                 QStringLiteral("SELECT nome, impressora_id, ordem, ativo, sync_pendente FROM seccoes WHERE id > 4")),
        QStringList { QStringLiteral(" Sobremesas |%1|5|0|1").arg(guardada) });
    // An update writes the printer the same way.
    QVERIFY(t.db()->gestaoSalvarSeccao(3, QStringLiteral("Cozinha"), impressora, 2, true, erro));
    // IFNULL turns a missing printer into the word NULL. Without it toString() would give an empty
    // string, which could not be compared with the expected text.
    QCOMPARE(
        t.valor(QStringLiteral("SELECT IFNULL(impressora_id, 'NULL') FROM seccoes WHERE id = 3")).toString(), guardada);
}

// At most one printer holds the default mark, so saving one as default has to clear the others.
// These three saves go through an update with the mark, an insert without it and an insert with
// it.
void TstSeccoes::porDefeitoPassaSemMarcarOutras()
{
    BdTeste t;
    fixture(t);
    QString erro;
    // Printer 2 holds the mark and has nothing to push.
    QVERIFY(t.db()->gestaoSalvarImpressora(
        1, QStringLiteral("Cozinha"), QStringLiteral("fisica"), QStringLiteral("192.168.1.50"), 2, true, true, erro));
    // Printer 1 ends in "|1|1", now the default and pending. Printer 2 ends in "|0|0": it lost the
    // mark, yet its pending flag stayed at 0, because clearing the mark on another row does not
    // count as an edit to push.
    QCOMPARE(t.linhasTexto(IMPRESSORAS),
        (QStringList { "1|Cozinha|fisica|192.168.1.50|2|1|1|1", "2|Ecrã bar|ecra|NULL|1|0|0|0" }));
    // A save without the mark touches no other printer.
    QVERIFY(t.db()->gestaoSalvarImpressora(
        0, QStringLiteral("Bar"), QStringLiteral("fisica"), QString(), 3, true, false, erro));
    // GROUP_CONCAT joins the ids of all marked printers, so the result "1" proves both that
    // printer 1 is marked and that no second one is; two marks would read like "1,2".
    QCOMPARE(t.valor(QStringLiteral("SELECT GROUP_CONCAT(id) FROM impressoras WHERE por_defeito = 1")).toString(),
        QStringLiteral("1"));
    // A new default printer takes it too.
    QVERIFY(t.db()->gestaoSalvarImpressora(
        0, QStringLiteral("Sala"), QStringLiteral("ecra"), QString(), 3, true, true, erro));
    QCOMPARE(
        t.linhasTexto(QStringLiteral("SELECT nome FROM impressoras WHERE por_defeito = 1")), QStringList { "Sala" });
    QCOMPARE(t.valor(QStringLiteral("SELECT sync_pendente FROM impressoras WHERE id = 2")).toInt(), 0);
}

void TstSeccoes::porDefeitoFicaSeAEscritaFalhar_data()
{
    QTest::addColumn<int>("id");
    QTest::newRow("atualização") << 1;
    QTest::newRow("inserção") << 0;
}

// Taking the mark from the old default and writing the printer must succeed or fail together. If
// the first step stayed when the second failed, the store would be left with no default printer at
// all.
void TstSeccoes::porDefeitoFicaSeAEscritaFalhar()
{
    QFETCH(int, id);
    BdTeste t;
    fixture(t);
    // The write of a printer named "Recusada" fails after the mark was taken from printer 2.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar_ins BEFORE INSERT ON impressoras WHEN NEW.nome = 'Recusada' "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    // Id 1 is written by an UPDATE and id 0 by an INSERT, so each path needs its own trigger.
    // Clearing the mark on printer 2 does not fire the refusal, since its name is not "Recusada".
    // RAISE(ABORT) undoes just the failing statement and leaves the transaction open, so printer 2
    // gets its mark back only through a rollback of the whole save.
    QVERIFY(t.sql(
        QStringLiteral("CREATE TRIGGER recusar_upd BEFORE UPDATE OF nome ON impressoras WHEN NEW.nome = 'Recusada' "
                       "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    const QStringList antes = t.linhasTexto(IMPRESSORAS);
    QString erro;
    QVERIFY(!t.db()->gestaoSalvarImpressora(
        id, QStringLiteral("Recusada"), QStringLiteral("fisica"), QString(), 0, true, true, erro));
    // The text raised by the trigger has to reach the caller, and ultimoErro must hold the same
    // message. This differs from a blank name, which leaves ultimoErro alone.
    QVERIFY2(erro.contains(QStringLiteral("escrita recusada")), qPrintable(erro));
    QCOMPARE(t.db()->ultimoErro(), erro);
    QCOMPARE(t.linhasTexto(IMPRESSORAS), antes);
    // Nothing is left open: the next save works.
    QVERIFY(t.db()->gestaoSalvarImpressora(
        id, QStringLiteral("Aceite"), QStringLiteral("fisica"), QString(), 0, true, true, erro));
    // The accepted save also moves the mark, which shows that a new transaction could begin and
    // commit after the failed one.
    QCOMPARE(
        t.linhasTexto(QStringLiteral("SELECT nome FROM impressoras WHERE por_defeito = 1")), QStringList { "Aceite" });
}

void TstSeccoes::uidSoNaInsercao_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("uidAntes");
    QTest::newRow("secção sem uid") << "seccoes"
                                    << "";
    QTest::newRow("secção com uid") << "seccoes"
                                    << "0b9f3c1e-1111-4222-8333-444455556666";
    QTest::newRow("impressora sem uid") << "impressoras"
                                        << "";
    QTest::newRow("impressora com uid") << "impressoras"
                                        << "0b9f3c1e-1111-4222-8333-444455556666";
}

// The uid is given once, when the row is inserted. An edit neither replaces an existing one nor
// fills in a missing one, but it does set the pending flag.
void TstSeccoes::uidSoNaInsercao()
{
    QFETCH(QString, tabela);
    QFETCH(QString, uidAntes);
    BdTeste t;
    fixture(t);
    // The uid is set directly in SQL, since neither save takes one as an argument.
    if (!uidAntes.isEmpty())
        QVERIFY(t.sql(QStringLiteral("UPDATE %1 SET uid = '%2' WHERE id = 1").arg(tabela, uidAntes)));
    const bool seccao = tabela == QLatin1String("seccoes");
    // Gives the two saves one shape so the same checks run on both tables. Id 0 inserts, any other
    // id updates; the printer is saved without the default mark so that no other row is touched.
    const auto gravar = [&](int id, const QString &nome) {
        QString erro;
        return seccao
            ? t.db()->gestaoSalvarSeccao(id, nome, 0, 0, true, erro)
            : t.db()->gestaoSalvarImpressora(id, nome, QStringLiteral("ecra"), QString(), 0, true, false, erro);
    };
    QVERIFY(gravar(1, QStringLiteral("Editada")));
    // A row with no uid must still read "NULL|1" after the edit, and one with a uid must show that
    // same uid followed by "|1".
    QCOMPARE(
        t.linhasTexto(QStringLiteral("SELECT IFNULL(uid, 'NULL'), sync_pendente FROM %1 WHERE id = 1").arg(tabela)),
        QStringList { (uidAntes.isEmpty() ? QStringLiteral("NULL") : uidAntes) + QStringLiteral("|1") });

    QVERIFY(gravar(0, QStringLiteral("Nova")));
    const QString uid = t.valor(QStringLiteral("SELECT uid FROM %1 WHERE nome = 'Nova'").arg(tabela)).toString();
    // The pattern wants a random (version 4) UUID in lower case and without braces, which is why
    // the third group must start with 4. The braces that QUuid writes by default would fail here.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(uid)
                .hasMatch());
    QCOMPARE(t.valor(QStringLiteral("SELECT sync_pendente FROM %1 WHERE nome = 'Nova'").arg(tabela)).toInt(), 1);
    QVERIFY(gravar(0, QStringLiteral("Outra")));
    // A second insert must get a uid of its own, which rules out a value that is fixed or reused.
    QVERIFY(t.valor(QStringLiteral("SELECT uid FROM %1 WHERE nome = 'Outra'").arg(tabela)).toString() != uid);
}

// A section saved with a printer that no longer exists (deleted by another program while
// the editor was open, or never there) is refused with a message and changes nothing: a
// new section is not made, an existing one keeps its printer, and nobody is told the
// catalogue changed.
void TstSeccoes::impressoraApagadaPorOutroPrograma_data()
{
    QTest::addColumn<int>("seccao"); // 0: a new section
    QTest::addColumn<int>("impressora");
    QTest::newRow("nova secção, impressora apagada") << 0 << 1;
    QTest::newRow("secção existente, impressora apagada") << 3 << 1;
    QTest::newRow("nova secção, impressora que nunca existiu") << 0 << 77;
}

void TstSeccoes::impressoraApagadaPorOutroPrograma()
{
    QFETCH(int, seccao);
    QFETCH(int, impressora);
    BdTeste t;
    fixture(t);
    // The delete is made by a separate process on the same store file, so the save has to look in
    // the database at that moment; a list of printers read earlier would still contain printer 1.
    SegundoPrograma outro(QStringLiteral("aberto"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QCOMPARE(outro.pedir("sql DELETE FROM impressoras WHERE id = 1"), QStringLiteral("ok"));
    // The other program is ended before the snapshot is taken, so the snapshot already lacks the
    // deleted printer and the comparisons show only what the save did.
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));

    const QStringList antes = t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS);
    QSignalSpy aviso(t.db(), &DatabaseManager::catalogoAlterado);
    QString erro;
    // For section 3 the refused printer is the one it already names. Keeping the same printer is
    // therefore no exception: the printer is checked on an edit even when it does not change.
    QVERIFY(!t.db()->gestaoSalvarSeccao(seccao, QStringLiteral("Forno"), impressora, 0, true, erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.impressora_ja_nao_existe")));
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);
    QCOMPARE(aviso.count(), 0);
    // The invokable form must refuse in the same way and carry the same message in its map, again
    // with nothing written.
    const QVariantMap qml = t.db()->gestaoSalvarSeccaoQml(seccao, QStringLiteral("Forno"), impressora, 0, true);
    QCOMPARE(qml, (QVariantMap{{"ok", false}, {"erro", I18n::t(QStringLiteral("erro.impressora_ja_nao_existe"))}}));
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);

    // With a printer that is there, or none, the same save goes through.
    QVERIFY2(t.db()->gestaoSalvarSeccao(seccao, QStringLiteral("Forno"), 2, 0, true, erro), qPrintable(erro));
    // The count is 1 in every row of the table: section 0 becomes one new row and section 3 is
    // renamed. It also shows that the two refused attempts left no "Forno" behind. Printer 2 is
    // inactive and is accepted all the same, so existing is enough.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE nome = 'Forno' AND impressora_id = 2")).toInt(),
             1);
}

// An update of an id that is not there succeeds and writes nothing; it does not fall back to an
// insert, so no row 99 appears. The order has no limits either: -5 and 5000 are stored as given.
void TstSeccoes::atualizarInexistenteEOrdemSemLimites()
{
    BdTeste t;
    fixture(t);
    const QStringList antes = t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS);
    QString erro;
    QVERIFY(t.db()->gestaoSalvarSeccao(99, QStringLiteral("Fantasma"), 1, 0, true, erro));
    QVERIFY(t.db()->gestaoSalvarImpressora(
        99, QStringLiteral("Fantasma"), QStringLiteral("ecra"), QString(), 0, true, false, erro));
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);

    QVERIFY(t.db()->gestaoSalvarSeccao(1, QStringLiteral("Pastelaria"), 0, -5, true, erro));
    QVERIFY(t.db()->gestaoSalvarImpressora(
        1, QStringLiteral("Cozinha"), QStringLiteral("fisica"), QString(), 5000, true, false, erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT ordem FROM seccoes WHERE id = 1")).toInt(), -5);
    QCOMPARE(t.valor(QStringLiteral("SELECT ordem FROM impressoras WHERE id = 1")).toInt(), 5000);
}

void TstSeccoes::edicaoDeRegistoApagado_data()
{
    QTest::addColumn<bool>("impressora");
    QTest::addColumn<bool>("porDefeito");
    QTest::newRow("secção") << false << false;
    QTest::newRow("impressora") << true << false;
    // The default mark must not move to a printer that is gone: printer 2 keeps it.
    QTest::newRow("impressora por defeito") << true << true;
}

// Deleted by another program or a pull while its editor was open: the save writes
// nothing, says so to whoever asks, and still answers true as it always has.
void TstSeccoes::edicaoDeRegistoApagado()
{
    QFETCH(bool, impressora);
    QFETCH(bool, porDefeito);
    BdTeste t;
    fixture(t);
    // The row goes away through plain SQL before the save, which leaves the save with an id that
    // matches nothing, as an editor left open would send.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM %1 WHERE id = 1").arg(impressora ? "impressoras" : "seccoes")));
    const QStringList antes = t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS);
    QSignalSpy aviso(t.db(), &DatabaseManager::catalogoAlterado);
    // The optional last argument reports whether the row was found. It is separate from the return
    // value, which stays true for a missing row, so a caller that needs to know has to pass the
    // pointer. A real failure prints its message before the check fails.
    const auto gravar = [&](int id, bool *existe) {
        QString erro;
        const bool ok = impressora ? t.db()->gestaoSalvarImpressora(id, QStringLiteral("Editada"),
                                         QStringLiteral("fisica"), QString(), 0, true, porDefeito, erro, existe)
                                   : t.db()->gestaoSalvarSeccao(id, QStringLiteral("Editada"), 0, 0, true, erro, existe);
        if (!ok)
            qWarning("%s", qPrintable(erro));
        return ok;
    };
    // Starts as true so that the false checked afterwards can only have been written by the save.
    bool existe = true;
    QVERIFY(gravar(1, &existe));
    QVERIFY(!existe);
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);
    // The signal means that the catalogue changed, and here it did not, even though the save
    // answered true.
    QCOMPARE(aviso.count(), 0);
    const QVariantMap qml = impressora
        ? t.db()->gestaoSalvarImpressoraQml(1, QStringLiteral("Editada"), QStringLiteral("fisica"), QString(), 0, true,
              porDefeito)
        : t.db()->gestaoSalvarSeccaoQml(1, QStringLiteral("Editada"), 0, 0, true);
    // The map has only ok and erro, so a missing row looks the same here as a successful save.
    QCOMPARE(qml, (QVariantMap { { "ok", true }, { "erro", QString() } }));
    QCOMPARE(t.linhasTexto(SECCOES) + t.linhasTexto(IMPRESSORAS), antes);

    // A row that is there is found and written.
    QVERIFY(gravar(2, &existe));
    // The variable still held false from the first save, so this shows that the save sets it both
    // ways.
    QVERIFY(existe);
    QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM %1 WHERE id = 2").arg(impressora ? "impressoras" : "seccoes"))
                 .toString(),
        QStringLiteral("Editada"));
}

void TstSeccoes::novoIdNuncaUsadoNemReferido_data()
{
    // Before the new row is made here, another program on the same store runs `sql` and
    // then the central server's pulls `puxadas` are applied. In the fixture the highest
    // section is 4 and the highest printer 2, and section Grelha still names printer 3.
    QTest::addColumn<bool>("impressora");
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QByteArray>("puxadas");
    QTest::addColumn<int>("esperado");
    // The highest printer is 2, but Grelha still names 3. Taking 3 would hand that section to the
    // new printer, so the answer is one above the highest id in use or referred to: 3 + 1 = 4.
    QTest::newRow("impressora que uma secção ainda nomeia") << true << QStringList() << QByteArray() << 4;
    // Nothing in the tables remembers printer 9 once it is deleted, so the answer 10 needs a
    // record of the highest id ever used. The insert comes from another process, so that record
    // has to be kept by the store itself.
    QTest::newRow("impressora feita e apagada por outro programa")
        << true
        << QStringList { "INSERT INTO impressoras (id, nome) VALUES (9, 'Temporária')",
               "DELETE FROM impressoras WHERE id = 9" }
        << QByteArray() << 10;
    // INSERT OR REPLACE is a different way to write a row and must raise the record too: 12 was
    // used, so 13 is next.
    QTest::newRow("INSERT OR REPLACE de outro programa")
        << true
        << QStringList { "INSERT OR REPLACE INTO impressoras (id, nome) VALUES (12, 'Par')",
               "DELETE FROM impressoras WHERE id = 12" }
        << QByteArray() << 13;
    // No row is inserted here: printer 2 is renumbered to 20 and then deleted. Changing an id has
    // to count as using it, or the next one would not be 21.
    QTest::newRow("id mudado por outro programa")
        << true
        << QStringList { "UPDATE impressoras SET id = 20 WHERE id = 2", "DELETE FROM impressoras WHERE id = 20" }
        << QByteArray() << 21;
    // The first pull brings printer 60 and the second, with an empty list, takes it away again.
    // Ids handed out by the server are used ids as well, so the next one made here is 61.
    QTest::newRow("impressora trazida e depois retirada pelo servidor")
        << true << QStringList()
        << QByteArray(R"([{"impressoras": [{"id": 60, "uid": "a0000000-0000-4000-8000-000000000060", "nome": "Remota",
                          "tipo": "fisica", "destino": "10.0.0.9", "ordem": 0, "ativo": 1}]},
                          {"impressoras": []}])")
        << 61;
    QTest::newRow("secção mais alta apagada com os seus artigos")
        << false
        << QStringList { "INSERT INTO artigos (designacao, seccao_id) VALUES ('Cerveja', 4)",
               "DELETE FROM seccoes WHERE id = 4" }
        << QByteArray() << 5;
    // The highest section left is 3 and no article points to 4, so counting from the rows alone
    // would give 4 again. Only the record of used ids leads to 5.
    QTest::newRow("secção apagada sem artigos") << false << QStringList { "DELETE FROM seccoes WHERE id = 4" }
                                                << QByteArray() << 5;
    // Here the id comes from an article alone: section 40 never existed in this store, yet a new
    // section with that id would gather the article, so the answer is 41.
    QTest::newRow("artigo de uma secção que nunca esteve aqui")
        << false << QStringList { "INSERT INTO artigos (designacao, seccao_id) VALUES ('Vinho', 40)" } << QByteArray()
        << 41;
    QTest::newRow("secção trazida e depois retirada pelo servidor")
        << false << QStringList()
        << QByteArray(R"([{"seccoes": [{"id": 50, "uid": "a0000000-0000-4000-8000-000000000050", "nome": "Remota",
                          "impressora_id": null, "ordem": 0, "ativo": 1}]},
                          {"seccoes": []}])")
        << 51;
}

// A new section or printer made here never takes an id that was used before or that a
// row still points to: it would gather the old one's articles or sections.
void TstSeccoes::novoIdNuncaUsadoNemReferido()
{
    QFETCH(bool, impressora);
    QFETCH(QStringList, sql);
    QFETCH(QByteArray, puxadas);
    QFETCH(int, esperado);
    BdTeste t;
    fixture(t);
    if (!sql.isEmpty()) {
        SegundoPrograma outro(QStringLiteral("aberto"), t.caminho());
        QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
        for (const QString &instrucao : std::as_const(sql))
            QCOMPARE(outro.pedir("sql " + instrucao.toUtf8()), QStringLiteral("ok"));
        QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    }
    // An empty puxadas is not valid JSON; fromJson then gives a null document whose array is
    // empty, so the loop does not run. Otherwise the pulls are applied in order, and the order
    // matters because the second removes what the first brought.
    const QJsonArray lista = QJsonDocument::fromJson(puxadas).array();
    for (const QJsonValue &puxada : lista) {
        QString erro;
        QVERIFY2(t.db()->syncAplicarCatalogo(puxada.toObject(), &erro), qPrintable(erro));
    }
    const QString tabela = impressora ? QStringLiteral("impressoras") : QStringLiteral("seccoes");
    // Highest id still present just before the save, or 0 if the table is empty, since MAX gives
    // NULL there.
    const int maiorAntes = t.valor(QStringLiteral("SELECT MAX(id) FROM %1").arg(tabela)).toInt();
    QString erro;
    QVERIFY2(impressora ? t.db()->gestaoSalvarImpressora(
                 0, QStringLiteral("Recibos"), QStringLiteral("fisica"), QStringLiteral("COM1"), 0, true, false, erro)
                        : t.db()->gestaoSalvarSeccao(0, QStringLiteral("Sobremesas"), 0, 0, true, erro),
        qPrintable(erro));
    // Guards the table of cases: each expected id must lie above what is already present. In the
    // case of printer 9, for instance, 2 < 10.
    QVERIFY(maiorAntes < esperado);
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM %1 WHERE nome IN ('Recibos', 'Sobremesas')").arg(tabela)).toInt(),
        esperado);
}

// A store written before the mark was kept: its highest ids at the first open become the
// mark, so a row deleted right after the update does not give its id away.
void TstSeccoes::lojaAntigaGuardaOMaiorIdQueTem()
{
    BdTeste t;
    // Removes the four triggers and the table that keep the mark, which turns the new store into
    // an older one. The triggers must go as well: if they stayed, the inserts below would run them
    // against a table that no longer exists.
    for (const char *estrutura : { "TRIGGER id_usado_seccoes_inserir", "TRIGGER id_usado_seccoes_mudar",
             "TRIGGER id_usado_impressoras_inserir", "TRIGGER id_usado_impressoras_mudar", "TABLE ids_usados" })
        QVERIFY(t.sql(QStringLiteral("DROP %1").arg(QLatin1String(estrutura))));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome) VALUES (7, 'Velha')")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome) VALUES (8, 'Velha')")));
    // Opening the same file again is what recreates the mark and fills it from the rows present at
    // that moment, 7 for printers and 8 for sections.
    QVERIFY(t.db()->ligarSqlite(t.caminho()));
    // Both top rows are deleted before anything new is made, so from here on only the mark knows
    // that 7 and 8 were used. The new rows must then get 7 + 1 = 8 and 8 + 1 = 9.
    QVERIFY(t.db()->gestaoEliminarImpressora(7));
    QVERIFY(t.db()->gestaoEliminarSeccao(8));
    QString erro;
    QVERIFY(t.db()->gestaoSalvarImpressora(0, QStringLiteral("Nova"), QStringLiteral("ecra"), QString(), 0, true,
        false, erro));
    QVERIFY(t.db()->gestaoSalvarSeccao(0, QStringLiteral("Nova"), 0, 0, true, erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM impressoras WHERE nome = 'Nova'")).toInt(), 8);
    QCOMPARE(t.valor(QStringLiteral("SELECT id FROM seccoes WHERE nome = 'Nova'")).toInt(), 9);
}

// Deleting a section or printer removes that row alone. The article keeps pointing to section 3,
// which is why new ids must stay clear of ids that are still referred to.
void TstSeccoes::eliminarDeixaAsReferencias()
{
    BdTeste t;
    fixture(t);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, seccao_id) VALUES ('77', 'Bife', 3)")));
    QVERIFY(t.db()->gestaoEliminarImpressora(1));
    QVERIFY(t.db()->gestaoEliminarSeccao(3));
    QCOMPARE(t.valor(QStringLiteral("SELECT seccao_id FROM artigos WHERE codigo = '77'")).toInt(), 3);
    // Cozinha is gone because section 3 was deleted. It was the only section that used printer 1,
    // so the remaining lines are the same as in listaDeSeccoes.
    QCOMPARE(textoSeccoes(t.db()->listarSeccoesInfo()),
        (QStringList { "4|Grelha|—|3|0|1", "2|Bar|Ecrã bar|2|1|0", "1|Pastelaria|—|0|2|1" }));
    // A missing id is not an error.
    QVERIFY(t.db()->gestaoEliminarSeccao(3));
    // Dropping the table makes the SQL itself fail, unlike an id that matches no row. The delete
    // then answers false and leaves an error naming the table, while the list comes back empty.
    QVERIFY(t.sql(QStringLiteral("DROP TABLE seccoes")));
    QVERIFY(!t.db()->gestaoEliminarSeccao(1));
    QVERIFY(t.db()->ultimoErro().contains(QStringLiteral("seccoes")));
    QVERIFY(t.db()->listarSeccoesInfo().isEmpty());
}

void TstSeccoes::avisaQueOCatalogoMudou_data()
{
    // The number selects a case of the switch in the test, so the two have to be kept in step. Row
    // 4 changes two printers, the new default and the one that loses the mark, and still expects a
    // single signal.
    QTest::addColumn<int>("operacao");
    QTest::addColumn<int>("avisos");
    QTest::newRow("secção nova") << 0 << 1;
    QTest::newRow("secção editada") << 1 << 1;
    QTest::newRow("secção sem nome") << 2 << 0;
    QTest::newRow("secção eliminada") << 3 << 1;
    QTest::newRow("impressora nova por defeito") << 4 << 1;
    QTest::newRow("impressora recusada") << 5 << 0;
    QTest::newRow("impressora eliminada") << 6 << 1;
    QTest::newRow("eliminação falhada") << 7 << 0;
}

// The order screen reads its production routes again only when a save or delete went
// through.
void TstSeccoes::avisaQueOCatalogoMudou()
{
    QFETCH(int, operacao);
    QFETCH(int, avisos);
    BdTeste t;
    fixture(t);
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar BEFORE INSERT ON impressoras WHEN NEW.nome = 'Recusada' "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    // Case 7 needs a delete that fails in the database; an id that is missing would not do, since
    // that is no error.
    if (operacao == 7)
        QVERIFY(t.sql(QStringLiteral("DROP TABLE impressoras")));
    // The spy is created after the setup, so it counts only what the operation itself emits.
    // Answers and messages are ignored in the switch because other tests check them.
    QSignalSpy aviso(t.db(), &DatabaseManager::catalogoAlterado);
    QString erro;
    DatabaseManager *db = t.db();
    const QString fisica = QStringLiteral("fisica");
    switch (operacao) {
    case 0:
        db->gestaoSalvarSeccao(0, QStringLiteral("Forno"), 1, 0, true, erro);
        break;
    case 1:
        db->gestaoSalvarSeccao(1, QStringLiteral("Doces"), 1, 0, true, erro);
        break;
    case 2:
        db->gestaoSalvarSeccao(1, QStringLiteral(" "), 1, 0, true, erro);
        break;
    case 3:
        db->gestaoEliminarSeccao(1);
        break;
    case 4:
        db->gestaoSalvarImpressora(0, QStringLiteral("Bar"), fisica, QString(), 0, true, true, erro);
        break;
    case 5:
        // The trigger refuses this insert after the save has passed its own checks, so the signal
        // must wait until the write has really gone through.
        db->gestaoSalvarImpressora(0, QStringLiteral("Recusada"), fisica, QString(), 0, true, true, erro);
        break;
    case 6:
        db->gestaoEliminarImpressora(1);
        break;
    case 7:
        db->gestaoEliminarImpressora(1);
        break;
    }
    QCOMPARE(aviso.count(), avisos);
}

void TstSeccoes::zonasEMesas()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("DELETE FROM mesas")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM zonas")));
    // Adega and Sala share order 2, so the name decides and Adega comes first although its id is
    // higher. Adega has no tables and must still be listed, with a count of 0.
    QVERIFY(
        t.sql(QStringLiteral("INSERT INTO zonas (id, nome, ordem, ativo) VALUES (5, 'Sala', 2, 1), (3, 'Bar', 1, 0), "
                             "(9, 'Adega', 2, 1)")));
    // Covers the ways a table can lack a zone: NULL (Balcão), 0 (Chão) and an id that is not there
    // (Velha, zone 8). All three must stay in the list. Sala 1 is inactive and still counts, which
    // gives zone Sala its 2 tables.
    QVERIFY(t.sql(
        QStringLiteral("INSERT INTO mesas (id, nome, lugares, zona_id, ordem, ativo, multi_conta) VALUES "
                       "(1, 'Sala 2', 4, 5, 2, 1, 0), (2, 'Sala 1', 6, 5, 1, 0, 1), (3, 'Balcão', 2, NULL, 0, 1, 0), "
                       "(4, 'Bar 1', 2, 3, 1, 1, 0), (5, 'Velha', 4, 8, 0, 1, 0), (6, 'Chão', 2, 0, 0, 1, 0)")));
    QStringList zonas;
    for (const Zona &z : t.db()->listarZonasInfo())
        zonas << QStringLiteral("%1|%2|%3|%4|%5").arg(z.id).arg(z.nome).arg(z.ordem).arg(z.ativo).arg(z.n_mesas);
    QCOMPARE(zonas, (QStringList { "3|Bar|1|0|1", "9|Adega|2|1|0", "5|Sala|2|1|2" }));
    QStringList mesas;
    for (const MesaGestao &m : t.db()->listarMesasInfo())
        mesas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(m.id)
                     .arg(m.nome)
                     .arg(m.lugares)
                     .arg(m.zona_id)
                     .arg(m.zona_nome)
                     .arg(m.ordem)
                     .arg(m.ativo)
                     .arg(m.multi_conta);
    // By zone id with no zone first, then order and name; a zone that is gone has no name.
    QCOMPARE(mesas,
        (QStringList { "3|Balcão|2|0||0|1|0", "6|Chão|2|0||0|1|0", "4|Bar 1|2|3|Bar|1|1|0", "2|Sala 1|6|5|Sala|1|0|1",
            "1|Sala 2|4|5|Sala|2|1|0", "5|Velha|4|8||0|1|0" }));
    // A table built in code starts with 4 seats, active and with a single account.
    MesaGestao nova;
    QCOMPARE(nova.lugares, 4);
    QVERIFY(nova.ativo && !nova.multi_conta);

    const QVariantList mapasZonas = t.db()->listarZonasInfoQml();
    QCOMPARE(mapasZonas.size(), 3);
    QCOMPARE(mapasZonas.at(0).toMap(),
        (QVariantMap { { "id", 3 }, { "nome", "Bar" }, { "ordem", 1 }, { "ativo", false }, { "n_mesas", 1 } }));
    const QVariantList mapasMesas = t.db()->listarMesasInfoQml();
    QCOMPARE(mapasMesas.size(), 6);
    // Index 3 is Sala 1, the fourth row of the order checked above: Balcão, Chão, Bar 1, Sala 1.
    // It is the row where ativo is false and multi_conta true, so swapped flags would be noticed.
    QCOMPARE(mapasMesas.at(3).toMap(),
        (QVariantMap { { "id", 2 }, { "nome", "Sala 1" }, { "lugares", 6 }, { "zona_id", 5 }, { "zona_nome", "Sala" },
            { "ordem", 1 }, { "ativo", false }, { "multi_conta", true } }));
}

// Fixes the order and the exact signatures of the methods that can be called by name. Qt numbers
// them in the order of declaration, so moving one, or adding another between them, fails here.
void TstSeccoes::invocaveisNaOrdem()
{
    const QMetaObject *mo = &DatabaseManager::staticMetaObject;
    // Anchor for the positions that follow: the expected methods must come directly after this
    // one. indexOfMethod gives -1 when the signature is not found, and the loop would then read
    // from the wrong place.
    const int inicio = mo->indexOfMethod("desbloquearComResetQml(int)");
    QVERIFY(inicio >= 0);
    const QList<QByteArray> esperadas {
        "listarSeccoesInfoQml()",
        "listarImpressorasInfoQml()",
        "gestaoSalvarSeccaoQml(int,QString,int,int,bool)",
        "gestaoEliminarSeccaoQml(int)",
        "gestaoSalvarImpressoraQml(int,QString,QString,QString,int,bool,bool)",
        "gestaoEliminarImpressoraQml(int)",
        "testarImpressoraQml(QString)",
        "listarZonasInfoQml()",
        "listarMesasInfoQml()",
        "configurarZonasMesasIniciaisQml(QVariantList)",
    };
    // The first expected method is at inicio + 1. Signatures are in Qt's normalised form, where a
    // const QString & parameter reads as QString. A default argument would add a further entry
    // with fewer parameters and shift all those behind it.
    for (int i = 0; i < esperadas.size(); ++i)
        QCOMPARE(mo->method(inicio + 1 + i).methodSignature(), esperadas.at(i));
    // The signature holds only types, and the last two parameters are both bool, so the name is
    // checked to see that the default mark is the last one.
    QCOMPARE(mo->method(mo->indexOfMethod("gestaoSalvarImpressoraQml(int,QString,QString,QString,int,bool,bool)"))
                 .parameterNames()
                 .last(),
        QByteArray("porDefeito"));
}

void TstSeccoes::invocaveisDevolvemMapas()
{
    BdTeste t;
    fixture(t);
    const QVariantList seccoes = t.db()->listarSeccoesInfoQml();
    QCOMPARE(seccoes.size(), 4);
    // The section whose printer was deleted still carries id 3 in its map, with the dash in place
    // of a name, so both facts reach the caller.
    QCOMPARE(seccoes.at(0).toMap(),
        (QVariantMap { { "id", 4 }, { "nome", "Grelha" }, { "impressora", "—" }, { "impressora_id", 3 }, { "ordem", 0 },
            { "ativo", true } }));
    const QVariantList impressoras = t.db()->listarImpressorasInfoQml();
    QCOMPARE(impressoras.at(1).toMap(),
        (QVariantMap { { "id", 1 }, { "nome", "Cozinha" }, { "tipo", "fisica" }, { "destino", "192.168.1.50" },
            { "ordem", 2 }, { "ativo", true }, { "por_defeito", false } }));

    QCOMPARE(t.db()->gestaoSalvarSeccaoQml(0, QStringLiteral("Forno"), 1, 3, true),
        (QVariantMap { { "ok", true }, { "erro", QString() } }));
    QCOMPARE(t.db()->gestaoSalvarSeccaoQml(0, QStringLiteral(" "), 1, 3, true),
        (QVariantMap { { "ok", false }, { "erro", tx("erro.nome_obrigatorio") } }));
    // Saving the default printer with the mark off simply removes it; no other printer takes it
    // over. The last check of this test shows that as "2|Bar|fisica|COM4|1|1|0|1", with the mark
    // at 0 and the row pending.
    QCOMPARE(t.db()->gestaoSalvarImpressoraQml(
                 2, QStringLiteral("Bar"), QStringLiteral("fisica"), QStringLiteral("COM4"), 1, true, false),
        (QVariantMap { { "ok", true }, { "erro", QString() } }));
    QCOMPARE(t.db()->gestaoSalvarImpressoraQml(0, QString(), QString(), QString(), 0, true, false).value("ok"),
        QVariant(false));
    QVERIFY(t.db()->gestaoEliminarSeccaoQml(1));
    QVERIFY(t.db()->gestaoEliminarImpressoraQml(1));
    // Forno comes last because its new id is above the others. The save with the blank name left
    // no row, and the deleted Pastelaria is gone.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome FROM seccoes ORDER BY id")),
        (QStringList { "Bar", "Cozinha", "Grelha", "Forno" }));
    QCOMPARE(t.linhasTexto(IMPRESSORAS), QStringList { "2|Bar|fisica|COM4|1|1|0|1" });
}

void TstSeccoes::paginaDeTesteInvocavel()
{
    BdTeste t;
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar());
    // The times before and after the call bound the time printed on the page, so the test needs no
    // fixed clock.
    const QDateTime antes = QDateTime::currentDateTime();
    const QVariantMap r = t.db()->testarImpressoraQml(impressora.destino());
    const QDateTime depois = QDateTime::currentDateTime();
    QCOMPARE(r, (QVariantMap { { "ok", true }, { "erro", QString() } }));
    // The bytes are read only after the connection has been seen; at(0) on an empty list would be
    // out of range.
    QVERIFY(impressora.esperarLigacoes(1));
    const QByteArray bytes = impressora.ligacoes().at(0);
    // A hex escape takes in every hex digit that follows it. The T after \x40 is not one, so the
    // escape ends there and the text begins.
    const QByteArray inicio("\x1b\x40TESTE DE IMPRESSORA\nCorvalinte POS (Android)\n");
    // The length 3 is needed because the last byte is zero: built from the pointer alone, the
    // array would stop before it and the end of the page would not be fully checked.
    const QByteArray fim = QByteArray("\n\n\n\n") + QByteArray("\x1d\x56\x00", 3);
    QVERIFY(bytes.startsWith(inicio));
    QVERIFY(bytes.endsWith(fim));
    // What remains between the fixed start and the fixed end must be the date and time and nothing
    // else, since any extra character makes the parse below fail.
    const QString hora = QString::fromLatin1(bytes.mid(inicio.size(), bytes.size() - inicio.size() - fim.size()));
    const QDateTime lida = QDateTime::fromString(hora, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    QVERIFY2(lida.isValid(), qPrintable(hora));
    // The page shows whole seconds, so the lower bound is cut to the second. If the test starts at
    // 10:00:05.700 and the page says 10:00:05, comparing with the uncut time would fail although
    // the page is right.
    QVERIFY(lida >= antes.addMSecs(-antes.time().msec()) && lida <= depois);
}

// An empty destination is refused with its own message. One made only of spaces is refused as
// well, but there the test does not fix the message.
void TstSeccoes::paginaDeTesteSemDestino()
{
    BdTeste t;
    QCOMPARE(t.db()->testarImpressoraQml(QString()),
        (QVariantMap { { "ok", false }, { "erro", tx("printer.erro_sem_destino") } }));
    QCOMPARE(t.db()->testarImpressoraQml(QStringLiteral("   ")).value("ok"), QVariant(false));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The executable has two roles. When it is started as the second program it must do that work
    // and leave before the test object exists, or the child would run the whole suite again.
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstSeccoes teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_seccoes.moc"
