// PIN login, role permissions and the user's own language.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/segundoprograma.h"

#include <QTest>

namespace {

// Users of every kind the checks tell apart; ids fixed so the tables can name them.
bool prepararUtilizadores(BdTeste &t)
{
    // The deletes come first because the fixed ids and PINs below need empty tables. Dup9 stands
    // before Dup8, so the row listed first is not the one with the lower id.
    const QStringList instrucoes{
        QStringLiteral("DELETE FROM utilizadores"),
        QStringLiteral("DELETE FROM papel_permissoes"),
        // id, nome, pin, usa_pos, ativo, gestor_pos, super_user, papel, idioma
        QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, usa_pos, ativo, gestor_pos, super_user, papel, idioma) VALUES "
                       "(1, 'Ana', '1111', 1, 1, 0, 0, 'caixa', NULL),"
                       "(2, 'Rui', '2222', 1, 0, 0, 0, NULL, NULL),"
                       "(3, 'Eva', '3333', 0, 1, 0, 0, NULL, NULL),"
                       "(4, 'Gil', '4444', 1, 1, 1, 0, '   ', 'en'),"
                       "(5, 'Sara', '5555', 1, 1, 0, 1, 'caixa', 'nl'),"
                       "(6, 'Vazio', '', 1, 1, 0, 0, NULL, ''),"
                       "(7, 'Espaco', ' 77', 1, 1, 0, 0, 'caixa ', 'de'),"
                       "(9, 'Dup9', '9999', 1, 1, 0, 0, NULL, NULL),"
                       "(8, 'Dup8', '9999', 1, 1, 0, 0, NULL, NULL),"
                       "(10, 'Mesas', '1010', 1, 1, 0, 0, 'mesas', NULL),"
                       "(11, 'Branco', '   ', 1, 1, 0, 0, NULL, NULL),"
                       "(12, 'Ines', '1212', 1, 0, 1, 1, NULL, NULL),"
                       "(13, 'Lia', '1313', 1, 1, 0, 0, NULL, NULL)"),
        QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES "
                       "('caixa', 'venda_alterar_preco', 0),"
                       "('caixa', 'dashboard', 1),"
                       "('caixa', 'tabelas', 2),"
                       "('mesas', 'venda_alterar_preco', 0)"),
    };
    // Stops at the first statement that fails, so a half-filled table is reported to init()
    // instead of making later checks fail for no clear reason.
    for (const QString &i : instrucoes) {
        if (!t.sql(i))
            return false;
    }
    return true;
}

} // namespace

// Qt Test runs every private slot as a test, except init(), cleanup() and the ones ending in
// _data, which fill the table for the slot of the same name. A new test must be declared under
// private slots or it never runs.
class TstAutenticacao : public QObject
{
    Q_OBJECT

private slots:
    // Called before each test and again before each row of a data table, so no row sees what
    // another one wrote.
    void init();
    void cleanup();

    void autenticar_data();
    void autenticar();
    void autenticarFalhaGuardaErroTraduzido();
    void autenticarQmlAplicaIdioma();

    void permissao_data();
    void permissao();
    void permissaoRecusaQuandoNaoPodeVerificar();
    void superUserEGestao_data();
    void superUserEGestao();
    void verificacoesFechadasComFalha();
    void outroProgramaRetiraDireitos_data();
    void outroProgramaRetiraDireitos();
    void idiomaDoUtilizador_data();
    void idiomaDoUtilizador();
    void pontesDeTraducao();

private:
    // Owned by the fixture: made in init(), deleted in cleanup(), null in between.
    BdTeste *t = nullptr;
};

void TstAutenticacao::init()
{
    // The language belongs to the whole process, not to the store, so it is reset here. A login as
    // Sara would otherwise leave "nl" for the next check, which expects "pt".
    I18n::carregarIdiomaGlobal(nullptr);
    // A new store for each run lets tests drop tables without harming the ones that follow.
    t = new BdTeste;
    QVERIFY(t->ok());
    QVERIFY(prepararUtilizadores(*t));
}

void TstAutenticacao::cleanup()
{
    delete t;
    // Cleared so that a later init() that stops early leaves no pointer to a deleted store.
    t = nullptr;
    I18n::carregarIdiomaGlobal(nullptr);
}

// The id and nome columns hold what the output arguments contain after the call. For a refused PIN
// these are the values autenticar() puts there beforehand, -5 and "antes", which proves that a
// failure does not write to them.
void TstAutenticacao::autenticar_data()
{
    QTest::addColumn<QString>("pin");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("nome");

    QTest::newRow("certo") << "1111" << true << 1 << "Ana";
    // Rui's PIN is right and he may use the POS, so only ativo = 0 can cause the refusal. Eva, in
    // the next row, is active and fails only on usa_pos = 0.
    QTest::newRow("inativo") << "2222" << false << -5 << "antes";
    QTest::newRow("não usa o POS") << "3333" << false << -5 << "antes";
    QTest::newRow("errado") << "0000" << false << -5 << "antes";
    // A user with an empty or blank PIN (one can arrive with a pull) is never logged in.
    QTest::newRow("vazio") << "" << false << -5 << "antes";
    // Qt tells a null string from an empty one and binds it to a query as SQL NULL, so it needs a
    // row of its own.
    QTest::newRow("vazio sem texto (nulo)") << QString() << false << -5 << "antes";
    // Branco's stored PIN is exactly these three spaces. A plain comparison would find him, so the
    // refusal must come from a rule about blank PINs.
    QTest::newRow("em branco") << "   " << false << -5 << "antes";
    // The stored PIN is ' 77' with its leading space. "77" must miss it and " 77" must match, so
    // neither side is trimmed.
    QTest::newRow("não é aparado") << "77" << false << -5 << "antes";
    QTest::newRow("com o espaço guardado") << " 77" << true << 7 << "Espaco";
    // Dup8 and Dup9 are both active and share this PIN. The lower id must win, so the result does
    // not hang on row order.
    QTest::newRow("repetido: menor id") << "9999" << true << 8 << "Dup8";
    // Pasted into the SQL text, this PIN would turn the condition true for every row; as a value
    // it matches nobody.
    QTest::newRow("injeção é só texto") << "' OR '1'='1" << false << -5 << "antes";
}

void TstAutenticacao::autenticar()
{
    QFETCH(QString, pin);
    int id = -5;
    QString nome = QStringLiteral("antes");
    // QTEST compares with the current row's column of that name, here "ok".
    QTEST(t->db()->autenticar(pin, id, nome), "ok");
    QTEST(id, "id");
    QTEST(nome, "nome");

    // The scriptable login answers alike.
    QFETCH(bool, ok);
    const QVariantMap r = t->db()->autenticarQml(pin);
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), ok);
    // A failure gives id 0 in the map, not the -5 seen above, since the map has no earlier value
    // to keep.
    QCOMPARE(r.value(QStringLiteral("id")).toInt(), ok ? id : 0);
}

void TstAutenticacao::autenticarFalhaGuardaErroTraduzido()
{
    DatabaseManager *db = t->db();
    int id = 0;
    QString nome;
    // No user in the fixture has the PIN 8642, so this is a plain wrong PIN.
    QVERIFY(!db->autenticar(QStringLiteral("8642"), id, nome));
    QCOMPARE(db->ultimoErro(), I18n::t(QStringLiteral("erro.pin_invalido")));
    // The PIN typed must not leak into an error text that may be shown or logged.
    QVERIFY(!db->ultimoErro().contains(QStringLiteral("8642")));

    // The text follows the language current at the moment of the failure.
    QVERIFY(I18n::definirIdiomaGlobal(db, QStringLiteral("en")));
    QVERIFY(!db->autenticar(QStringLiteral("8642"), id, nome));
    QCOMPARE(db->ultimoErro(), QStringLiteral("Invalid PIN or inactive user"));

    // A success leaves the last error as it was.
    QVERIFY(db->autenticar(QStringLiteral("1111"), id, nome));
    QCOMPARE(db->ultimoErro(), QStringLiteral("Invalid PIN or inactive user"));

    // A broken table reads as a wrong PIN.
    QVERIFY(t->sql(QStringLiteral("DROP TABLE utilizadores")));
    // A fresh marker, because the successful login above has set id to 1.
    id = 42;
    QVERIFY(!db->autenticar(QStringLiteral("1111"), id, nome));
    QCOMPARE(id, 42);
    QCOMPARE(db->ultimoErro(), QStringLiteral("Invalid PIN or inactive user"));
}

void TstAutenticacao::autenticarQmlAplicaIdioma()
{
    DatabaseManager *db = t->db();

    // Rui's PIN exists but he is inactive, so the map must not give away his id or name.
    const QVariantMap falha = db->autenticarQml(QStringLiteral("2222"));
    QCOMPARE(falha.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(falha.value(QStringLiteral("id")).toInt(), 0);
    QCOMPARE(falha.value(QStringLiteral("nome")).toString(), QString());
    QCOMPARE(falha.value(QStringLiteral("erro")).toString(), QStringLiteral("PIN inválido ou utilizador inativo"));
    // A refused login leaves the language alone; Sara's login below switches it to her own, "nl".
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));

    const QVariantMap sucesso = db->autenticarQml(QStringLiteral("5555"));
    QCOMPARE(sucesso.value(QStringLiteral("ok")).toBool(), true);
    QCOMPARE(sucesso.value(QStringLiteral("id")).toInt(), 5);
    QCOMPARE(sucesso.value(QStringLiteral("nome")).toString(), QStringLiteral("Sara"));
    QCOMPARE(sucesso.value(QStringLiteral("erro")).toString(), QString());
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("nl"));
}

void TstAutenticacao::permissao_data()
{
    QTest::addColumn<int>("operador");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("permitido");

    QTest::newRow("sem operador (0)") << 0 << "dashboard" << false;
    QTest::newRow("id negativo") << -1 << "dashboard" << false;
    QTest::newRow("utilizador inexistente") << 99 << "dashboard" << false;
    // The role decides here: Ana is 'caixa', whose row for this key has permitido = 0. In the next
    // row no line exists for the key, and a missing line means allowed.
    QTest::newRow("papel com recusa") << 1 << "venda_alterar_preco" << false;
    QTest::newRow("papel, outra chave sem linha") << 1 << "venda_fechar_conta" << true;
    QTest::newRow("papel, linha permitido=1") << 1 << "dashboard" << true;
    // Any reading of permitido as "equal to 1" would fail here: 2 also allows.
    QTest::newRow("papel, linha permitido=2") << 1 << "tabelas" << true;
    // Keys are compared exactly, so the trailing space misses the refusing row and the answer
    // falls back to allowed. Role names behave differently: 'caixa ' of user 7 is trimmed and does
    // find it.
    QTest::newRow("chave com espaço final não casa") << 1 << "venda_alterar_preco " << true;
    QTest::newRow("chave noutra caixa não casa") << 1 << "VENDA_ALTERAR_PRECO" << true;
    QTest::newRow("papel com espaço final é aparado") << 7 << "venda_alterar_preco" << false;
    // Gil's role is three spaces, which trim to nothing. He is treated like Lia, whose role is
    // NULL, and no role row applies.
    QTest::newRow("papel só espaços: sem papel") << 4 << "venda_alterar_preco" << true;
    QTest::newRow("papel NULL: sem papel") << 13 << "venda_alterar_preco" << true;
    // An inactive user holds no right at all, a super user's included.
    QTest::newRow("inativo sem papel") << 2 << "venda_alterar_preco" << false;
    QTest::newRow("inativo sem papel, chave sem linha") << 2 << "venda_fechar_conta" << false;
    QTest::newRow("super user inativo") << 12 << "dashboard" << false;
    // Sara's role 'caixa' refuses this key, so the true can come only from super_user, which
    // outranks the role.
    QTest::newRow("super user com papel recusado") << 5 << "venda_alterar_preco" << true;
    QTest::newRow("outro papel com a mesma recusa") << 10 << "venda_alterar_preco" << false;
}

void TstAutenticacao::permissao()
{
    QFETCH(int, operador);
    QFETCH(QString, chave);
    QTEST(t->db()->operadorPodePermissao(operador, chave), "permitido");
}

void TstAutenticacao::permissaoRecusaQuandoNaoPodeVerificar()
{
    DatabaseManager *db = t->db();
    // Without the role table a user with a role cannot be checked; without a role,
    // nothing needs checking.
    QVERIFY(t->sql(QStringLiteral("DROP TABLE papel_permissoes")));
    // Ana was allowed this key while the table existed, so the refusal comes from the failed
    // lookup and not from a row.
    QVERIFY(!db->operadorPodePermissao(1, QStringLiteral("venda_fechar_conta")));
    QVERIFY(db->operadorPodePermissao(13, QStringLiteral("venda_fechar_conta")));
    QVERIFY(db->operadorPodePermissao(5, QStringLiteral("venda_fechar_conta")));

    QVERIFY(t->sql(QStringLiteral("DROP TABLE utilizadores")));
    // With the user table gone even a super user is refused, since nobody can be shown to be
    // active.
    QVERIFY(!db->operadorPodePermissao(13, QStringLiteral("venda_fechar_conta")));
    QVERIFY(!db->operadorPodePermissao(5, QStringLiteral("venda_fechar_conta")));
}

void TstAutenticacao::superUserEGestao_data()
{
    QTest::addColumn<int>("operador");
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<bool>("gereUtilizadores");

    QTest::newRow("sem operador") << 0 << false << false;
    QTest::newRow("negativo") << -3 << false << false;
    QTest::newRow("inexistente") << 99 << false << false;
    QTest::newRow("utilizador comum") << 1 << false << false;
    // gestor_pos alone lets Gil manage users without making him a super user; a super user may do
    // both.
    QTest::newRow("gestor") << 4 << false << true;
    QTest::newRow("super user") << 5 << true << true;
    QTest::newRow("super user e gestor inativo") << 12 << false << false;
}

void TstAutenticacao::superUserEGestao()
{
    QFETCH(int, operador);
    QTEST(t->db()->operadorEhSuperUser(operador), "superUser");
    QTEST(t->db()->operadorPodeGerirUtilizadores(operador), "gereUtilizadores");
}

void TstAutenticacao::verificacoesFechadasComFalha()
{
    // Sara passes both checks while the table exists, so a false below means that a failed query
    // counts as no right.
    QVERIFY(t->sql(QStringLiteral("DROP TABLE utilizadores")));
    QVERIFY(!t->db()->operadorEhSuperUser(5));
    QVERIFY(!t->db()->operadorPodeGerirUtilizadores(5));
}

void TstAutenticacao::outroProgramaRetiraDireitos_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("direitos");

    QTest::newRow("desativado") << "UPDATE utilizadores SET ativo = 0 WHERE id = 5" << false;
    QTest::newRow("eliminado") << "DELETE FROM utilizadores WHERE id = 5" << false;
    // usa_pos only bars the PIN login. The rights checks look at ativo, so they still answer true.
    QTest::newRow("sem acesso ao POS, ativo") << "UPDATE utilizadores SET usa_pos = 0 WHERE id = 5" << true;
}

// Nothing of a user's rights is kept between checks: what another program writes to his
// row counts at the very next check, both ways.
void TstAutenticacao::outroProgramaRetiraDireitos()
{
    QFETCH(QString, sql);
    QFETCH(bool, direitos);
    DatabaseManager *db = t->db();
    // Asked before the change on purpose: if the answer were cached, the checks after the other
    // program's write would still see it.
    QVERIFY(db->operadorEhSuperUser(5));

    // A separate process with its own connection, so the change reaches this one only through the
    // database file.
    SegundoPrograma outro(QStringLiteral("aberto"), t->caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QCOMPARE(outro.pedir("sql " + sql.toUtf8()), QStringLiteral("ok"));
    QCOMPARE(db->operadorEhSuperUser(5), direitos);
    QCOMPARE(db->operadorPodeGerirUtilizadores(5), direitos);
    QCOMPARE(db->operadorPodePermissao(5, QStringLiteral("dashboard")), direitos);
    QCOMPARE(db->operadorPodePermissao(5, QStringLiteral("venda_alterar_preco")), direitos);
    // The same through the scriptable interface.
    bool pode = !direitos;
    // The call succeeds only if the method can be invoked by this name with these argument types.
    // pode starts as the opposite of the expected answer, so a result never written would fail the
    // comparison.
    QVERIFY(QMetaObject::invokeMethod(db, "operadorPodePermissao", Q_RETURN_ARG(bool, pode), Q_ARG(int, 5),
                                      Q_ARG(QString, QStringLiteral("dashboard"))));
    QCOMPARE(pode, direitos);

    // Made active again (or stored again) over there, he has his rights here at once.
    QCOMPARE(outro.pedir("sql INSERT OR REPLACE INTO utilizadores (id, nome, pin_code, usa_pos, ativo, gestor_pos, "
                         "super_user, papel) VALUES (5, 'Sara', '5555', 1, 1, 0, 1, 'caixa')"),
             QStringLiteral("ok"));
    // INSERT OR REPLACE gives the same row whether the user had been updated or deleted, so these
    // checks hold for every data row.
    QVERIFY(db->operadorEhSuperUser(5));
    QVERIFY(db->operadorPodeGerirUtilizadores(5));
    QVERIFY(db->operadorPodePermissao(5, QStringLiteral("venda_alterar_preco")));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
}

void TstAutenticacao::idiomaDoUtilizador_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("idioma");

    // NULL, an empty text and an unknown user all give an empty language, so a caller cannot tell
    // them apart.
    QTest::newRow("NULL") << 1 << "";
    QTest::newRow("vazio") << 6 << "";
    QTest::newRow("en") << 4 << "en";
    QTest::newRow("código fora da tabela, como guardado") << 7 << "de";
    QTest::newRow("inexistente") << 99 << "";
}

void TstAutenticacao::idiomaDoUtilizador()
{
    QFETCH(int, id);
    QTEST(t->db()->idiomaDoUtilizador(id), "idioma");
}

void TstAutenticacao::pontesDeTraducao()
{
    DatabaseManager *db = t->db();
    QCOMPARE(db->linguaAtualQml(), QStringLiteral("pt"));
    QCOMPARE(db->tQml(QStringLiteral("mesas.zona_fallback"), {{QStringLiteral("n"), 3}}), QStringLiteral("Zona 3"));
    // Without a value for n the placeholder stays in the text as ":n".
    QCOMPARE(db->tQml(QStringLiteral("mesas.zona_fallback")), QStringLiteral("Zona :n"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // This executable is also started as the second program. The question must come before the
    // tests, or each child would run the whole suite and start children of its own.
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstAutenticacao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_autenticacao.moc"
