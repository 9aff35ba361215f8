// User records: the checked save, insert and update with their sync marks, the list, the
// delete guarded by an open cash session, and the invokable wrappers.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/registolog.h"
#include "support/segundoprograma.h"

#include <QMetaObject>
#include <QTest>

namespace {

// Leaves id and the flags at the defaults of Utilizador, and a save of such a record inserts a new
// row. The PIN is set as given, so blanks or letters reach the store's own checks.
Utilizador novo(const QString &nome, const QString &pin, const QString &email = QString())
{
    Utilizador u;
    u.nome = nome;
    u.pin_code = pin;
    u.email = email;
    return u;
}

// Only the first row counts. The columns come joined by "|" with a database NULL written as NULL,
// which is the form the expected texts in this file use. A query without rows gives an empty
// string, because value(0) does not fail on an empty list.
QString linha(BdTeste &t, const QString &consulta)
{
    return t.linhasTexto(consulta).value(0);
}

// The highest id stands for the row just inserted. The column order is the one the "guardado"
// texts are written in, so a change here must be made in those rows too.
const QString ULTIMO = QStringLiteral(
    "SELECT nome, email, pin_code, idioma, papel FROM utilizadores ORDER BY id DESC LIMIT 1");

// Takes every column in a fixed row order, so two snapshots are equal only if no user was added,
// removed or altered in between.
const QString TODOS = QStringLiteral("SELECT * FROM utilizadores ORDER BY id");

// The row of user `id` read back as a record the save takes.
Utilizador registo(BdTeste &t, int id)
{
    // Reads through the store's list, not by SQL, so that the record carries what the list fills
    // in and a save changes only what the test alters afterwards. An id without a row gives a
    // default record, not a failure.
    for (const Utilizador &u : t.db()->listarUtilizadores()) {
        if (u.id == id)
            return u;
    }
    return Utilizador();
}

// Statements separated by ";", each run on the test's own connection.
bool correrTodas(BdTeste &t, const QString &instrucoes)
{
    // Cuts at each ";", so no statement may hold one inside a text value. Empty parts are dropped:
    // an empty string runs nothing and counts as success.
    for (const QString &i : instrucoes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Stops at the first statement that fails; those before it have already run.
        if (!t.sql(i))
            return false;
    }
    return true;
}

// What the store is asked to do to user `alvo`: "super_user", "ativo" or "usa_pos" saves
// him with that flag cleared, "novo" saves a new waiter, "eliminar" deletes him.
bool fazer(BdTeste &t, const QString &acao, int alvo, QString *erro, int operador = 0)
{
    // A delete needs only the id, so no record is read first. The operator is handed on as given;
    // tests that are not about his rights leave it at 0.
    if (acao == QLatin1String("eliminar"))
        return t.db()->gestaoEliminarUtilizador(alvo, erro, operador);
    // For "novo" the target is ignored. Its PIN must differ from those the tests prepare, or the
    // save would be refused for a PIN in use and not for the rule under test.
    Utilizador u = acao == QLatin1String("novo") ? novo(QStringLiteral("Novo"), QStringLiteral("97531")) : registo(t, alvo);
    // One field at most is changed, so the outcome can be put down to that field alone. "novo"
    // matches no branch and is saved as it was built.
    if (acao == QLatin1String("super_user"))
        u.super_user = false;
    else if (acao == QLatin1String("ativo"))
        u.ativo = false;
    else if (acao == QLatin1String("usa_pos"))
        u.usa_pos = false;
    else if (acao == QLatin1String("nome"))
        u.nome += QStringLiteral(" Silva");
    // The record was read before this call. Whatever another program commits between that read and
    // the write can only be noticed by the save itself, which the tests with a second program
    // depend on.
    return t.db()->gestaoSalvarUtilizador(u, erro, operador);
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a slot once for each
// row of the slot with the same name plus "_data". Each test makes its own BdTeste, so none relies
// on what an earlier one left behind. A new test must be declared here and, if it has a table,
// keep the name pair.
class TstUtilizadores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verificacoesAoGuardar_data();
    void verificacoesAoGuardar();
    void inserirEAtualizar();
    void listaTodosPorNome();
    void eliminarRecusadoComCaixaAberta();
    void falhasDaBaseDeDadosRecusam();
    void invocaveis();
    void ultimaEntrada_data();
    void ultimaEntrada();
    void eliminarTodosUmAUm();
    void ultimaEntradaComOutroPrograma_data();
    void ultimaEntradaComOutroPrograma();
    void direitosDoOperadorNaEscrita_data();
    void direitosDoOperadorNaEscrita();
};

void TstUtilizadores::verificacoesAoGuardar_data()
{
    // The columns must be declared before the first row, and each row must give its values in this
    // order and with matching types.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("erro");     // translation key; empty: saved
    QTest::addColumn<QString>("guardado"); // nome|email|pin_code|idioma|papel of the new row

    // Both the name and the e-mail are bad here. Expecting the name's message fixes the order of
    // the checks: the name comes before the e-mail.
    QTest::newRow("nome só de espaços, e-mail mau") << "   " << "1111" << "mau" << "erro.nome_obrigatorio" << "";
    // Blanks around the name and the PIN are cut before they are checked and stored, and the empty
    // e-mail becomes NULL.
    QTest::newRow("nome e PIN com espaços à volta") << " Rui " << " 1234 " << "" << "" << "Rui|NULL|1234|NULL|NULL";
    QTest::newRow("PIN com letra") << "Rui" << "12a4" << "" << "erro.pin_numerico" << "";
    // Only the outer blanks are cut, so one in the middle still makes the PIN non-numeric.
    QTest::newRow("PIN com espaço no meio") << "Rui" << "12 34" << "" << "erro.pin_numerico" << "";
    QTest::newRow("PIN vazio") << "Rui" << "" << "" << "erro.pin_numerico" << "";
    QTest::newRow("PIN só de espaços") << "Rui" << "   " << "" << "erro.pin_numerico" << "";
    // Decimal digits of other scripts are accepted and stored as typed, not turned into 0 to 9.
    QTest::newRow("algarismos árabes") << "Rui" << "١٢٣٤" << "" << "" << "Rui|NULL|١٢٣٤|NULL|NULL";
    // Each of these digits takes two QChar units, so the four digits have a size() of 8. A check
    // that looks at one QChar at a time would see halves of characters and refuse them.
    QTest::newRow("algarismos fora do plano básico") << "Rui" << "𝟏𝟐𝟑𝟒" << "" << "" << "Rui|NULL|𝟏𝟐𝟑𝟒|NULL|NULL";
    // The test inserts an inactive user with 9999 beforehand. A PIN stays taken while its owner is
    // inactive.
    QTest::newRow("PIN de utilizador inativo") << "Rui" << "9999" << "" << "erro.pin_em_uso" << "";
    QTest::newRow("PIN do gerente semeado") << "Rui" << POS_PIN_GERENTE_INICIAL << "" << "erro.pin_em_uso" << "";
    // With a taken PIN and a bad e-mail together, the PIN's message wins, so the PIN check runs
    // before the e-mail check.
    QTest::newRow("PIN em uso antes do e-mail") << "Rui" << "9999" << "mau" << "erro.pin_em_uso" << "";
    QTest::newRow("e-mail válido") << "Ana" << "2222" << " ana@exemplo.pt " << "" << "Ana|ana@exemplo.pt|2222|NULL|NULL";
    QTest::newRow("e-mail com pontos") << "Ana" << "2222" << "a.b@mail.exemplo.co.uk" << ""
                                       << "Ana|a.b@mail.exemplo.co.uk|2222|NULL|NULL";
    // The refused addresses each break one rule: the domain needs a dot, there is one "@" only, no
    // blank stands inside, and the last character is not a dot.
    QTest::newRow("e-mail sem ponto no domínio") << "Ana" << "2222" << "ana@exemplo" << "erro.email_invalido" << "";
    QTest::newRow("e-mail com duas arrobas") << "Ana" << "2222" << "a@b@c.pt" << "erro.email_invalido" << "";
    QTest::newRow("e-mail com espaço") << "Ana" << "2222" << "ana @x.pt" << "erro.email_invalido" << "";
    QTest::newRow("e-mail com ponto final") << "Ana" << "2222" << "ana@x." << "erro.email_invalido" << "";
}

void TstUtilizadores::verificacoesAoGuardar()
{
    QFETCH(QString, nome);
    QFETCH(QString, pin);
    QFETCH(QString, email);
    QFETCH(QString, erro);
    QFETCH(QString, guardado);
    BdTeste t;
    // Inserted by SQL, past the checks of the store, and before the count is taken, so that the
    // count already includes this row.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo) VALUES ('Inativa', '9999', 0)")));
    const int antes = t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt();
    const QString ultimoErroAntes = t.db()->ultimoErro();

    // Filled beforehand, so that a refusal which left the text untouched would show up in the
    // comparison below.
    QString texto = QStringLiteral("por escrever");
    const bool ok = t.db()->gestaoSalvarUtilizador(novo(nome, pin, email), &texto);
    // An empty key in the row means that the save must succeed; with a key it must fail.
    QCOMPARE(ok, erro.isEmpty());
    if (!ok) {
        QCOMPARE(texto, I18n::t(erro));
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), antes);
        // A refused record is no database failure.
        QCOMPARE(t.db()->ultimoErro(), ultimoErroAntes);
        return;
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), antes + 1);
    QCOMPARE(linha(t, ULTIMO), guardado);
}

void TstUtilizadores::inserirEAtualizar()
{
    BdTeste t;
    DatabaseManager *db = t.db();
    QString erro;
    // Both 0 and -1 mean a new record. The names become "Novo 0" and "Novo -1", and the PINs
    // "1010" (0 + 10 after "10") and "109" (-1 + 10 after "10"), so the two do not collide.
    for (int id : {0, -1}) {
        Utilizador u = novo(QStringLiteral("Novo %1").arg(id), QStringLiteral("10%1").arg(id + 10));
        u.id = id;
        // A language of blanks only must end up as NULL, while the role loses its outer blanks and
        // is stored as "caixa".
        u.idioma = QStringLiteral("  ");
        u.papel = QStringLiteral(" caixa ");
        QVERIFY2(db->gestaoSalvarUtilizador(u, &erro), qPrintable(erro));
        const QString uid = t.valor(QStringLiteral("SELECT uid FROM utilizadores ORDER BY id DESC LIMIT 1")).toString();
        // The usual text form of a UUID without braces has 36 characters. Index 14 comes after 8
        // digits, a hyphen, 4 digits and a hyphen, and holds the version digit, 4 for a random
        // one.
        QCOMPARE(uid.size(), 36);
        QCOMPARE(uid.at(14), QLatin1Char('4'));
        QCOMPARE(linha(t, QStringLiteral("SELECT idioma, papel, sync_pendente, ativo, usa_pos, gestor_pos, super_user "
                                         "FROM utilizadores ORDER BY id DESC LIMIT 1")),
                 QStringLiteral("NULL|caixa|1|1|1|0|0"));
    }
    // COUNT(DISTINCT) passes over NULL, so the manager without a uid does not count and the two
    // inserted rows must have different ones.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(DISTINCT uid) FROM utilizadores")).toInt(), 2);

    // The seeded manager has no uid and gets none from an update; it keeps its own PIN.
    // Another super user keeps the store's way in while he gives up his flags.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, super_user) VALUES ('Rita', '2468', 1)")));
    const int idGerente = t.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Gerente'")).toInt();
    // Built afresh and not read back, so super_user has its default of false and this save takes
    // that right away from him. His PIN is already in the table in his own row, which the check
    // for a PIN in use must leave out.
    Utilizador gerente = novo(QStringLiteral("Gerente"), QStringLiteral(POS_PIN_GERENTE_INICIAL), QStringLiteral("g@loja.pt"));
    gerente.id = idGerente;
    gerente.idioma = QStringLiteral("nl");
    gerente.ativo = false;
    gerente.usa_pos = false;
    gerente.gestor_pos = true;
    gerente.papel = QStringLiteral("gerente");
    QVERIFY2(db->gestaoSalvarUtilizador(gerente, &erro), qPrintable(erro));
    QCOMPARE(linha(t, QStringLiteral("SELECT nome, email, pin_code, idioma, ativo, usa_pos, gestor_pos, super_user, "
                                     "papel, uid, sync_pendente FROM utilizadores WHERE id = %1").arg(idGerente)),
             QStringLiteral("Gerente|g@loja.pt|%1|nl|0|0|1|0|gerente|NULL|1").arg(QStringLiteral(POS_PIN_GERENTE_INICIAL)));

    // An update keeps an existing uid.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 0")));
    const QVariant idNovo = t.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Novo 0'"));
    const QVariant uidNovo = t.valor(QStringLiteral("SELECT uid FROM utilizadores WHERE nome = 'Novo 0'"));
    // "1010" is the PIN that "Novo 0" was given in the loop above, so this too is a save with the
    // user's own PIN.
    Utilizador renomeado = novo(QStringLiteral("Renomeado"), QStringLiteral("1010"));
    renomeado.id = idNovo.toInt();
    QVERIFY2(db->gestaoSalvarUtilizador(renomeado, &erro), qPrintable(erro));
    QCOMPARE(linha(t, QStringLiteral("SELECT nome, uid, sync_pendente FROM utilizadores WHERE id = %1").arg(idNovo.toInt())),
             QStringLiteral("Renomeado|%1|1").arg(uidNovo.toString()));

    // An update of an id that no row has changes nothing and is no failure.
    Utilizador fantasma = novo(QStringLiteral("Fantasma"), QStringLiteral("8080"));
    // An id above 0 asks for an update and never falls back to an insert, even when it matches no
    // row.
    fantasma.id = 999;
    QVERIFY(db->gestaoSalvarUtilizador(fantasma, &erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE nome = 'Fantasma'")).toInt(), 0);
}

void TstUtilizadores::listaTodosPorNome()
{
    BdTeste t;
    // Differs in case, state and empty columns: the list must hold inactive users and those
    // without the POS as well, and sort "ana" after "Zé".
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo, usa_pos, email, idioma, papel) VALUES "
                                 "('ana', '1', 1, 1, NULL, NULL, NULL), ('Bruno', '2', 0, 1, 'b@x.pt', 'en', 'caixa'), "
                                 "('Zé', '3', 1, 0, NULL, NULL, NULL)")));
    QStringList nomes;
    for (const Utilizador &u : t.db()->listarUtilizadores())
        nomes << u.nome;
    // The database's plain text order: capitals first.
    QCOMPARE(nomes, (QStringList{"Bruno", "Gerente", "Zé", "ana"}));

    // The same four users in the same order, but as maps for QML.
    const QVariantList lista = t.db()->listarUtilizadoresQml();
    QCOMPARE(lista.size(), 4);
    const QVariantMap bruno = lista.first().toMap();
    // A QVariantMap gives its keys sorted, so this compares the whole set. An added or missing
    // field fails here, and uid and sync_pendente are not handed out.
    QCOMPARE(bruno.keys(), (QStringList{"ativo", "email", "gestor_pos", "id", "idioma", "nome", "papel", "pin_code",
                                        "super_user", "usa_pos"}));
    // SQLite keeps flags as integers, so the type is checked as well as the value: QML must get a
    // real bool, and a plain int for the id.
    QCOMPARE(bruno.value(QStringLiteral("ativo")).typeId(), QMetaType::Bool);
    QCOMPARE(bruno.value(QStringLiteral("id")).typeId(), QMetaType::Int);
    QCOMPARE(bruno.value(QStringLiteral("ativo")).toBool(), false);
    QCOMPARE(bruno.value(QStringLiteral("email")).toString(), QStringLiteral("b@x.pt"));
    QCOMPARE(bruno.value(QStringLiteral("papel")).toString(), QStringLiteral("caixa"));
    const QVariantMap ana = lista.last().toMap();
    // A NULL in the database must arrive as an empty string, not as a variant without a type.
    QCOMPARE(ana.value(QStringLiteral("email")).typeId(), QMetaType::QString);
    QCOMPARE(ana.value(QStringLiteral("email")).toString(), QString());
    QCOMPARE(lista.at(2).toMap().value(QStringLiteral("usa_pos")).toBool(), false);
}

void TstUtilizadores::eliminarRecusadoComCaixaAberta()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (5, 'Caixa', '5555')")));
    // The session names user 5 as the operator who opened it, and that is what blocks his
    // deletion.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, operador_abertura) VALUES (1, 'aberta', 5)")));
    QString erro;
    QVERIFY(!t.db()->gestaoEliminarUtilizador(5, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.operador_caixa_aberta")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 5")).toInt(), 1);

    // The row stays and still names him; only its state changes. So closed sessions do not hold a
    // user back.
    QVERIFY(t.sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'")));
    QVERIFY(t.db()->gestaoEliminarUtilizador(5, &erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 5")).toInt(), 0);
    // Deleting a user who is already gone counts as success.
    QVERIFY(t.db()->gestaoEliminarUtilizador(5, &erro));
}

// A database that cannot answer refuses: a PIN not known to be free is not given, and a
// user not known to be free of an open session is not deleted. A PIN never reaches the
// log or an error text.
void TstUtilizadores::falhasDaBaseDeDadosRecusam()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (5, 'Caixa', '5555')")));
    // Must exist before the first failure, since its lines are searched for the PIN at the end.
    RegistoLog log;
    QString erro;

    // The checks can still read the table and pass, so this failure comes from the INSERT itself.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON utilizadores "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    QVERIFY(!t.db()->gestaoSalvarUtilizador(novo(QStringLiteral("Rui"), QStringLiteral("864213")), &erro));
    QVERIFY2(erro.contains(QStringLiteral("escrita recusada")), qPrintable(erro));
    // Unlike a refused record, a failure of the database is also kept as the store's last error,
    // with the same text.
    QCOMPARE(t.db()->ultimoErro(), erro);

    // Takes away the column the PIN check needs. The query's failure must not be read as "nobody
    // has this PIN".
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE utilizadores RENAME COLUMN pin_code TO pin_antigo")));
    // Emptied so that the text of the previous failure cannot satisfy the next check.
    erro.clear();
    QVERIFY(!t.db()->gestaoSalvarUtilizador(novo(QStringLiteral("Rui"), QStringLiteral("864213")), &erro));
    QVERIFY2(erro.contains(QStringLiteral("pin_code")), qPrintable(erro));
    QCOMPARE(t.db()->ultimoErro(), erro);
    // Put back so that the delete below can fail only for want of the session table.
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE utilizadores RENAME COLUMN pin_antigo TO pin_code")));

    QVERIFY(t.sql(QStringLiteral("DROP TABLE caixa_sessao")));
    erro.clear();
    QVERIFY(!t.db()->gestaoEliminarUtilizador(5, &erro));
    QVERIFY2(erro.contains(QStringLiteral("caixa_sessao")), qPrintable(erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 5")).toInt(), 1);

    // Without this, an empty log would pass the loop below without having checked anything.
    QVERIFY(!log.linhas.isEmpty());
    for (const QString &l : qAsConst(log.linhas))
        QVERIFY2(!l.contains(QStringLiteral("864213")), qPrintable(l));
}

void TstUtilizadores::invocaveis()
{
    BdTeste t;
    DatabaseManager *db = t.db();
    QVariantMap r;
    // Called by name, as QML would do it: the name and the argument types must match the
    // declaration or invokeMethod returns false. The results below show the order of the texts:
    // name, e-mail, PIN, language, then four flags and the role.
    QVERIFY(QMetaObject::invokeMethod(db, "gestaoSalvarUtilizadorQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 0),
                                      Q_ARG(QString, QStringLiteral("Rui")), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QStringLiteral("4455")), Q_ARG(QString, QStringLiteral("en")),
                                      Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(bool, false),
                                      Q_ARG(QString, QStringLiteral("mesas"))));
    // The whole map is compared, so a success carries exactly "ok" and an empty "erro".
    QCOMPARE(r, (QVariantMap{{"ok", true}, {"erro", QString()}}));
    QCOMPARE(linha(t, ULTIMO), QStringLiteral("Rui|NULL|4455|en|mesas"));
    // The same PIN that Rui has just been given, so a refusal comes back as a map and not as a
    // failed call.
    QVERIFY(QMetaObject::invokeMethod(db, "gestaoSalvarUtilizadorQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 0),
                                      Q_ARG(QString, QStringLiteral("Rita")), Q_ARG(QString, QString()),
                                      Q_ARG(QString, QStringLiteral("4455")), Q_ARG(QString, QString()),
                                      Q_ARG(bool, true), Q_ARG(bool, true), Q_ARG(bool, false), Q_ARG(bool, false),
                                      Q_ARG(QString, QString())));
    QCOMPARE(r, (QVariantMap{{"ok", false}, {"erro", I18n::t(QStringLiteral("erro.pin_em_uso"))}}));

    const int id = t.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Rui'")).toInt();
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (estado, operador_abertura) VALUES ('aberta', %1)").arg(id)));
    QVERIFY(QMetaObject::invokeMethod(db, "gestaoEliminarUtilizadorQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, id)));
    QCOMPARE(r, (QVariantMap{{"ok", false}, {"erro", I18n::t(QStringLiteral("erro.operador_caixa_aberta"))}}));
    // With the session gone, the same call that was refused above must now succeed.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM caixa_sessao")));
    QVERIFY(QMetaObject::invokeMethod(db, "gestaoEliminarUtilizadorQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, id)));
    QCOMPARE(r, (QVariantMap{{"ok", true}, {"erro", QString()}}));

    QVariantList lista;
    QVERIFY(QMetaObject::invokeMethod(db, "listarUtilizadoresQml", Q_RETURN_ARG(QVariantList, lista)));
    // Rui was deleted and Rita never saved, so only the seeded manager is left.
    QCOMPARE(lista.size(), 1);

    // Their place in the fixed order of the invokable interface.
    const QMetaObject *mo = db->metaObject();
    auto indice = [mo](const char *nome) {
        // Starts at methodOffset() to pass over what is inherited from QObject, and returns the
        // first method of that name.
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            if (mo->method(i).name() == nome)
                return i;
        }
        return -1;
    };
    QVERIFY(indice("marcaQml") < indice("listarUtilizadoresQml"));
    // Directly next to each other. As moc adds a further entry for each default argument, giving
    // one to these invokables would break this as well.
    QCOMPARE(indice("gestaoSalvarUtilizadorQml"), indice("listarUtilizadoresQml") + 1);
    QCOMPARE(indice("gestaoEliminarUtilizadorQml"), indice("gestaoSalvarUtilizadorQml") + 1);
    QVERIFY(indice("gestaoEliminarUtilizadorQml") < indice("presetsNumerarioQml"));
    QVERIFY(indice("categoriasIvaQml") < indice("configurarZonasMesasIniciaisQml"));
    QVERIFY(indice("configurarZonasMesasIniciaisQml") < indice("comandaEnviadaLimpar"));
}

void TstUtilizadores::ultimaEntrada_data()
{
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("alvo");
    QTest::addColumn<bool>("aceite");

    // The seeded manager (id 1) is the store's only super user.
    QTest::newRow("deixa de ser super user") << "" << "super_user" << 1 << false;
    QTest::newRow("desativa-se") << "" << "ativo" << 1 << false;
    QTest::newRow("fica sem acesso ao POS") << "" << "usa_pos" << 1 << false;
    QTest::newRow("elimina-se") << "" << "eliminar" << 1 << false;
    QTest::newRow("muda só o nome") << "" << "nome" << 1 << true;

    // The three places are the PIN, ativo and usa_pos; super_user is fixed at 1. The PIN is passed
    // with its SQL quotes, so arg("'2468'", "0", "1") ends in VALUES (2, 'Rita', '2468', 0, 1, 1):
    // a super user who is inactive.
    const QString outroSuper = QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, ativo, usa_pos, super_user) "
                                              "VALUES (2, 'Rita', %1, %2, %3, 1)");
    QTest::newRow("outro super user deixa-o ir") << outroSuper.arg("'2468'", "1", "1") << "super_user" << 1 << true;
    QTest::newRow("outro super user deixa-o eliminar") << outroSuper.arg("'2468'", "1", "1") << "eliminar" << 1 << true;
    QTest::newRow("outro super user inativo não conta") << outroSuper.arg("'2468'", "0", "1") << "eliminar" << 1 << false;
    QTest::newRow("outro super user sem POS não conta") << outroSuper.arg("'2468'", "1", "0") << "ativo" << 1 << false;
    // A PIN of blanks cannot open the till, so its owner is no way in although all his flags are
    // set.
    QTest::newRow("outro super user sem PIN não conta") << outroSuper.arg("'   '", "1", "1") << "super_user" << 1 << false;

    const QString empregado = QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (3, 'Rui', '1357')");
    QTest::newRow("um empregado elimina-se") << empregado << "eliminar" << 3 << true;
    QTest::newRow("um empregado desativa-se") << empregado << "ativo" << 3 << true;
    // A store that came without a way in (from the central server, say) is not made worse
    // by managing its other users.
    QTest::newRow("loja já sem entrada: novo empregado") << "UPDATE utilizadores SET super_user = 0" << "novo" << 0 << true;
    // The ";" lets correrTodas run two statements. The order matters: the update comes first and
    // deactivates the manager alone, and the employee is inserted after it.
    QTest::newRow("loja já sem entrada: eliminar empregado")
        << "UPDATE utilizadores SET ativo = 0;" + empregado << "eliminar" << 3 << true;
}

void TstUtilizadores::ultimaEntrada()
{
    QFETCH(QString, preparar);
    QFETCH(QString, acao);
    QFETCH(int, alvo);
    QFETCH(bool, aceite);
    BdTeste t(lojaNova());
    QVERIFY(correrTodas(t, preparar));
    // Taken after the preparation, so that only the action under test can make a difference.
    const QStringList antes = t.linhasTexto(TODOS);
    const QString ultimoErroAntes = t.db()->ultimoErro();

    QString erro;
    QCOMPARE(fazer(t, acao, alvo, &erro), aceite);
    if (aceite) {
        // Success alone is not enough: an accepted action must also have changed a row.
        QVERIFY(t.linhasTexto(TODOS) != antes);
        return;
    }
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.ultima_entrada")));
    QCOMPARE(t.linhasTexto(TODOS), antes);
    QCOMPARE(t.db()->ultimoErro(), ultimoErroAntes);
    // And the seeded PIN still opens the till with every right.
    int id = 0;
    QString nome;
    QVERIFY(t.db()->autenticar(QStringLiteral(POS_PIN_GERENTE_INICIAL), id, nome));
    QVERIFY(t.db()->operadorEhSuperUser(id));
}

void TstUtilizadores::eliminarTodosUmAUm()
{
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, gestor_pos, super_user) VALUES "
                                 "(2, 'Rui', '1357', 0, 0), (3, 'Chefe', '2468', 1, 0), (4, 'Rita', '8642', 1, 1)")));
    QString erro;
    // The manager goes first, which is allowed because Rita (4) is also a super user. Once 2 and 3
    // are gone too, she is the last one, and her own deletion must be refused.
    for (int id : {1, 2, 3})
        QVERIFY2(t.db()->gestaoEliminarUtilizador(id, &erro), qPrintable(erro));
    QVERIFY(!t.db()->gestaoEliminarUtilizador(4, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.ultima_entrada")));
    int id = 0;
    QString nome;
    QVERIFY(t.db()->autenticar(QStringLiteral("8642"), id, nome));
    QCOMPARE(id, 4);
}

void TstUtilizadores::ultimaEntradaComOutroPrograma_data()
{
    QTest::addColumn<QString>("sqlDoOutro");
    QTest::addColumn<QString>("acao");

    // In each row the other program acts on user 2 and this one on user 1. Either change would be
    // fine by itself; together they would leave no super user.
    QTest::newRow("ambos deixam de ser super user")
        << "UPDATE utilizadores SET super_user = 0 WHERE id = 2" << "super_user";
    QTest::newRow("ambos se eliminam") << "DELETE FROM utilizadores WHERE id = 2" << "eliminar";
    QTest::newRow("um desativa-se, o outro elimina-se") << "UPDATE utilizadores SET ativo = 0 WHERE id = 2" << "eliminar";
}

// Two super users each let go in a program of their own at the same moment: the program
// that writes second finds the other gone inside its own transaction and is refused, so
// one of them stays.
void TstUtilizadores::ultimaEntradaComOutroPrograma()
{
    QFETCH(QString, sqlDoOutro);
    QFETCH(QString, acao);
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (2, 'Rita', '2468', 1)")));
    // Before the other program writes, two super users: each may go.
    const Utilizador gerente = registo(t, 1);

    // Gets the path of the same database file and the statement to run there.
    SegundoPrograma outro(QStringLiteral("escritor"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QStringLiteral("600")},
                           {QStringLiteral("POS_SEGUNDO_SQL"), sqlDoOutro}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    // It holds the write lock now: this write waits for its commit, then looks.
    QString erro;
    QVERIFY(!fazer(t, acao, 1, &erro));
    // An exit code of 0 tells that the other program ended well, so the refusal is not judged
    // against a change that never came.
    QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.ultima_entrada")));
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, ativo, super_user FROM utilizadores WHERE id = 1")),
             QStringList{QStringLiteral("1|%1|%2").arg(int(gerente.ativo)).arg(int(gerente.super_user))});
    QVERIFY(t.db()->operadorEhSuperUser(1));
}

void TstUtilizadores::direitosDoOperadorNaEscrita_data()
{
    QTest::addColumn<QString>("sqlDoOutro");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("alvo");
    QTest::addColumn<QString>("erro"); // translation key; empty: done

    // Manager 3 (not a super user) works on waiter 2 while the other program writes.
    QTest::newRow("gestor desativado, guardar") << "UPDATE utilizadores SET ativo = 0 WHERE id = 3" << "nome" << 2
                                               << "erro.operador_inativo";
    QTest::newRow("gestor desativado, eliminar") << "UPDATE utilizadores SET ativo = 0 WHERE id = 3" << "eliminar" << 2
                                                << "erro.operador_inativo";
    QTest::newRow("gestor eliminado") << "DELETE FROM utilizadores WHERE id = 3" << "novo" << 0 << "erro.operador_inativo";
    QTest::newRow("deixou de ser gestor") << "UPDATE utilizadores SET gestor_pos = 0 WHERE id = 3" << "eliminar" << 2
                                         << "perm.negado_msg";
    // Here it is the target that changed: a manager who is not a super user may not save one who
    // is.
    QTest::newRow("o empregado passou a super user") << "UPDATE utilizadores SET super_user = 1 WHERE id = 2" << "nome"
                                                    << 2 << "gestao.config_util_super_admin_aviso";
    // The control case: another write at the same moment must not by itself cause a refusal.
    QTest::newRow("nada que lhe diga respeito") << "UPDATE utilizadores SET email = 'x@y.pt' WHERE id = 1" << "nome" << 2
                                               << "";
}

// The users tab hands its operator to the store, which reads his rights in the write's
// own transaction: what another program did to him a moment before counts.
void TstUtilizadores::direitosDoOperadorNaEscrita()
{
    QFETCH(QString, sqlDoOutro);
    QFETCH(QString, acao);
    QFETCH(int, alvo);
    QFETCH(QString, erro);
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, gestor_pos) VALUES "
                                 "(2, 'Rui', '1357', 0), (3, 'Chefe', '2468', 1)")));

    SegundoPrograma outro(QStringLiteral("escritor"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QStringLiteral("600")},
                           {QStringLiteral("POS_SEGUNDO_SQL"), sqlDoOutro}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    // The other program has not committed yet, so this still shows the three users from before its
    // change.
    const QStringList antes = t.linhasTexto(TODOS);
    QString texto;
    // The last argument makes user 3 the operator whose rights are checked.
    const bool ok = fazer(t, acao, alvo, &texto, 3);
    QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(ok, erro.isEmpty());
    if (ok) {
        // The one row that expects success renames user 2, so "Rui" has become "Rui Silva".
        QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM utilizadores WHERE id = 2")).toString(), QStringLiteral("Rui Silva"));
        return;
    }
    QCOMPARE(texto, I18n::t(erro));
    // Only the other program's change is there.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(),
             antes.size() - (sqlDoOutro.startsWith(QLatin1String("DELETE")) ? 1 : 0));
    // Shows that user 2 was neither deleted nor renamed by the refused action.
    QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM utilizadores WHERE id = 2")).toString(), QStringLiteral("Rui"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The same executable also serves as the second program. This must be decided before qExec, or
    // that process would run the tests instead of its own task.
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstUtilizadores teste;
    // Qt's own test main macros do this as well; it lets Qt Test find data files relative to this
    // source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_utilizadores.moc"
