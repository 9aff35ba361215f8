// Translation lookup, placeholders, language choice and the question boxes.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

// Runs the translation functions of I18n against a fresh test database and compares their answers
// with fixed values. The slots whose names end in _data only fill tables, and Qt Test then runs
// the slot of the same name once per row. Around each of those runs init() builds the fixture
// behind t and cleanup() destroys it, so t is still null while a _data slot runs. The current
// language belongs to I18n and not to the fixture, which is why both ends also reset it. The
// question boxes are answered by a handler the test installs, so no run waits for a person.
class TstI18n : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void idiomasDisponiveisPorCodigo();
    void preencher_data();
    void preencher();
    void traduzPorLingua_data();
    void traduzPorLingua();
    void carregarIdiomaGlobal_data();
    void carregarIdiomaGlobal();
    void aplicarIdiomaUtilizador_data();
    void aplicarIdiomaUtilizador();
    void definirIdiomaGlobal();
    void perguntas_data();
    void perguntas();

private:
    BdTeste *t = nullptr;
};

void TstI18n::init()
{
    // Built anew for each data row, so a language saved by one row cannot reach the next.
    t = new BdTeste;
    QVERIFY(t->ok());
    // The tests need to start with no store language saved; the "sem linha" and "NULL e loja sem
    // linha" rows rely on it and write nothing themselves.
    QVERIFY(t->sql(QStringLiteral("DELETE FROM config WHERE chave='idioma'")));
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstI18n::cleanup()
{
    // The handler set by perguntas() captures that slot's local variables by reference, so it must
    // not outlive the slot. An empty one replaces it here, also when a check failed halfway.
    definirRespostaModal({});
    I18n::carregarIdiomaGlobal(nullptr);
    delete t;
    t = nullptr;
}

void TstI18n::idiomasDisponiveisPorCodigo()
{
    const QMap<QString, QString> idiomas = I18n::idiomasDisponiveis();
    // QMap iterates in key order, so the lists come out sorted by code: en, nl, pt. The names on
    // the next check follow that same order, which ties each name to its code.
    QCOMPARE(idiomas.keys(), (QStringList{QStringLiteral("en"), QStringLiteral("nl"), QStringLiteral("pt")}));
    QCOMPARE(idiomas.values(), (QStringList{QStringLiteral("English"), QStringLiteral("Nederlands"),
                                            QStringLiteral("Português")}));
}

void TstI18n::preencher_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QVariantMap>("vars");
    QTest::addColumn<QString>("esperado");

    const QVariantMap n3{{QStringLiteral("n"), 3}};
    QTest::newRow("simples") << "Zona :n" << n3 << "Zona 3";
    QTest::newRow("sem variáveis fica igual") << "Zona :n" << QVariantMap() << "Zona :n";
    // The whole name is read before it is looked up. Replacing :n first would turn ":nome" into
    // "1ome".
    QTest::newRow("nome mais longo ganha")
        << ":nome e :n" << QVariantMap{{QStringLiteral("n"), 1}, {QStringLiteral("nome"), QStringLiteral("Ana")}}
        << "Ana e 1";
    // With only n known, ":nome" stays as it is and does not fall back to the shorter name, which
    // would give "3ome".
    QTest::newRow("nome mais longo sem valor fica") << ":nome" << n3 << ":nome";
    QTest::newRow("variável em falta fica") << ":a/:b" << QVariantMap{{QStringLiteral("a"), QStringLiteral("x")}} << "x/:b";
    QTest::newRow("variáveis a mais ignoradas") << "fixo" << n3 << "fixo";
    QTest::newRow("repetido nos dois sítios") << ":n + :n" << n3 << "3 + 3";
    // Filling is a single pass over the original text. The :a becomes ":b" and is left alone, then
    // the real :b becomes "B", giving ":bB"; reading the result again would give "BB".
    QTest::newRow("valor não é relido")
        << ":a:b" << QVariantMap{{QStringLiteral("a"), QStringLiteral(":b")}, {QStringLiteral("b"), QStringLiteral("B")}}
        << ":bB";
    // A value that contains its own marker must neither loop nor be filled a second time.
    QTest::newRow("valor com o próprio marcador") << "[:n]" << QVariantMap{{QStringLiteral("n"), QStringLiteral(":n")}} << "[:n]";
    // A colon starts a marker only when a name follows it, so times, labels and smileys in a
    // translated text survive.
    QTest::newRow("dois pontos antes de dígito, espaço, símbolo")
        << "10:30 Nome: x :-) :n" << n3 << "10:30 Nome: x :-) 3";
    // The first colon is followed by another colon, so it is plain text and stays; the second one
    // opens the marker and is consumed with the name.
    QTest::newRow("BT::endereco")
        << "('BT::endereco')" << QVariantMap{{QStringLiteral("endereco"), QStringLiteral("AA:BB")}} << "('BT:AA:BB')";
    QTest::newRow("IP:porta sem variável porta") << "IP:porta" << n3 << "IP:porta";
    // The colon belongs to the marker, so the result is "IP9100" and not "IP:9100". A text that
    // wants the colon kept has to double it, as in the BT::endereco row.
    QTest::newRow("IP:porta com variável porta") << "IP:porta" << QVariantMap{{QStringLiteral("porta"), 9100}} << "IP9100";
    QTest::newRow("sublinhado e dígitos no nome")
        << ":_x1 :x_2" << QVariantMap{{QStringLiteral("_x1"), QStringLiteral("a")}, {QStringLiteral("x_2"), QStringLiteral("b")}}
        << "a b";
    QTest::newRow("nome sensível à caixa") << ":N" << n3 << ":N";
    // A variable that is present but empty removes the marker, unlike a missing one, which leaves
    // it in the text.
    QTest::newRow("valor vazio") << "<:n>" << QVariantMap{{QStringLiteral("n"), QString()}} << "<>";
}

void TstI18n::preencher()
{
    QFETCH(QString, texto);
    QFETCH(QVariantMap, vars);
    QTEST(I18n::preencher(texto, vars), "esperado");
}

void TstI18n::traduzPorLingua_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QVariantMap>("vars");
    QTest::addColumn<QString>("esperado");

    const QVariantMap n3{{QStringLiteral("n"), 3}};
    QTest::newRow("pt zona") << "pt" << "mesas.zona_fallback" << n3 << "Zona 3";
    QTest::newRow("en zona") << "en" << "mesas.zona_fallback" << n3 << "Zone 3";
    // Dutch and English share this text, so the row cannot tell the two apart; the "Nee" row does
    // that.
    QTest::newRow("nl zona") << "nl" << "mesas.zona_fallback" << n3 << "Zone 3";
    QTest::newRow("pt sem variáveis") << "pt" << "mesas.zona_fallback" << QVariantMap() << "Zona :n";
    QTest::newRow("en sim") << "en" << "app.sim" << QVariantMap() << "Yes";
    QTest::newRow("nl não") << "nl" << "app.nao" << QVariantMap() << "Nee";
    // A key without a translation comes back as the text itself, in whatever language is current.
    QTest::newRow("chave desconhecida") << "pt" << "err.descricao_obrig" << QVariantMap() << "err.descricao_obrig";
    QTest::newRow("chave desconhecida em en") << "en" << "err.descricao_obrig" << n3 << "err.descricao_obrig";
    // Keys are matched with their case, so this one counts as unknown although app.sim exists.
    QTest::newRow("chave noutra caixa") << "pt" << "APP.SIM" << QVariantMap() << "APP.SIM";
    // The fallback text goes through the same filling as a translation: "x.:n" with n = 3 gives
    // "x.3".
    QTest::newRow("chave desconhecida com marcador")
        << "pt" << "x.:n" << n3 << "x.3";
}

void TstI18n::traduzPorLingua()
{
    QFETCH(QString, lingua);
    QFETCH(QString, chave);
    QFETCH(QVariantMap, vars);
    // Saves the language and makes it current in one call, so t() below needs no separate load.
    QVERIFY(I18n::definirIdiomaGlobal(t->db(), lingua));
    QTEST(I18n::t(chave, vars), "esperado");
}

void TstI18n::carregarIdiomaGlobal_data()
{
    // QString() and "" are different rows here: the first is null and stands for no row at all,
    // the second is saved as an empty value.
    QTest::addColumn<QString>("guardado"); // null: no row
    QTest::addColumn<QString>("esperado");

    QTest::newRow("sem linha") << QString() << "pt";
    QTest::newRow("en") << "en" << "en";
    QTest::newRow("nl") << "nl" << "nl";
    // The saved code must match exactly. Neither case nor spaces are forgiven, and whatever does
    // not match ends as pt.
    QTest::newRow("EN maiúsculas") << "EN" << "pt";
    QTest::newRow("vazio") << "" << "pt";
    QTest::newRow("com espaço") << " en" << "pt";
    QTest::newRow("fr") << "fr" << "pt";
}

void TstI18n::carregarIdiomaGlobal()
{
    QFETCH(QString, guardado);
    QFETCH(QString, esperado);
    // Start from another language so that the load is seen to act.
    const QString outra = esperado == QLatin1String("en") ? QStringLiteral("nl") : QStringLiteral("en");
    QVERIFY(I18n::definirIdiomaGlobal(t->db(), outra));
    // The call above has just saved a language, so the row has to be deleted again for the null
    // case. The other values go in through configSet because definirIdiomaGlobal would refuse
    // codes such as "fr".
    if (guardado.isNull())
        QVERIFY(t->sql(QStringLiteral("DELETE FROM config WHERE chave='idioma'")));
    else
        QVERIFY(t->db()->configSet(QStringLiteral("idioma"), guardado));
    I18n::carregarIdiomaGlobal(t->db());
    QCOMPARE(I18n::linguaAtual(), esperado);
}

void TstI18n::aplicarIdiomaUtilizador_data()
{
    QTest::addColumn<QString>("doUtilizador"); // null: NULL column
    QTest::addColumn<QString>("daLoja");       // null: no row
    QTest::addColumn<QString>("esperado");

    QTest::newRow("NULL: a da loja") << QString() << "en" << "en";
    QTest::newRow("vazio: a da loja") << "" << "nl" << "nl";
    QTest::newRow("NULL e loja sem linha") << QString() << QString() << "pt";
    QTest::newRow("própria ganha à da loja") << "nl" << "en" << "nl";
    // The store's language steps in only when the user has none. A non-empty code that is unknown
    // counts as a choice, so "de" with store "en" gives pt and not en.
    QTest::newRow("própria fora da tabela: pt, não a da loja") << "de" << "en" << "pt";
    QTest::newRow("própria em maiúsculas: pt") << "EN" << "nl" << "pt";
    QTest::newRow("loja com código inválido") << QString() << "fr" << "pt";
}

void TstI18n::aplicarIdiomaUtilizador()
{
    QFETCH(QString, doUtilizador);
    QFETCH(QString, daLoja);
    // Frees id 1 for the insert below, whatever users the fixture came with.
    QVERIFY(t->sql(QStringLiteral("DELETE FROM utilizadores")));
    QSqlQuery q(t->db()->baseDados());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, idioma) VALUES (1, 'U', '1', ?)")));
    // An empty QVariant binds SQL NULL, while the "" row binds an empty string, so both ways of
    // having no language are covered.
    q.addBindValue(doUtilizador.isNull() ? QVariant() : QVariant(doUtilizador));
    QVERIFY(q.exec());
    if (!daLoja.isNull())
        QVERIFY(t->db()->configSet(QStringLiteral("idioma"), daLoja));

    I18n::aplicarIdiomaUtilizador(t->db(), 1);
    QTEST(I18n::linguaAtual(), "esperado");

    // Without a database nothing changes.
    const QString antes = I18n::linguaAtual();
    I18n::aplicarIdiomaUtilizador(nullptr, 1);
    QCOMPARE(I18n::linguaAtual(), antes);
}

void TstI18n::definirIdiomaGlobal()
{
    DatabaseManager *db = t->db();
    QVERIFY(I18n::definirIdiomaGlobal(db, QStringLiteral("en")));
    QCOMPARE(db->configStr(QStringLiteral("idioma")), QStringLiteral("en"));

    // A refused code must change neither the saved row nor the current language, so both are
    // checked after each attempt.
    for (const QString &codigo : {QStringLiteral("fr"), QStringLiteral("EN"), QStringLiteral(" nl")}) {
        QVERIFY(!I18n::definirIdiomaGlobal(db, codigo));
        QCOMPARE(db->configStr(QStringLiteral("idioma")), QStringLiteral("en"));
        QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));
    }
    // The code is valid here; the refusal comes from the missing database, and nl must not become
    // current without being saved.
    QVERIFY(!I18n::definirIdiomaGlobal(nullptr, QStringLiteral("nl")));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));

    // A user with a language of their own is logged in; saving the store's language
    // makes it current at once, and the user's comes back at the next login.
    QVERIFY(t->sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, idioma) VALUES (50, 'U', '1', 'nl')")));
    I18n::aplicarIdiomaUtilizador(db, 50);
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("nl"));
    // The store's language replaces the user's for the moment only. That nl returns below shows
    // the user's own row was not touched.
    QVERIFY(I18n::definirIdiomaGlobal(db, QStringLiteral("pt")));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));
    I18n::aplicarIdiomaUtilizador(db, 50);
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("nl"));
}

void TstI18n::perguntas_data()
{
    QTest::addColumn<bool>("okCancelar"); // false: yes/no box
    QTest::addColumn<bool>("porDefeito");
    QTest::addColumn<QString>("acao");    // "sim", "nao", "escape", "fechar"
    QTest::addColumn<bool>("esperado");

    // Two kinds of box, two defaults and four ways out give 16 rows. The expected answer depends
    // on the way out alone: Escape and closing mean false even when yes is the default button.
    for (const bool okCancelar : {false, true}) {
        const char *tipo = okCancelar ? "ok/cancelar" : "sim/não";
        for (const bool porDefeito : {false, true}) {
            const QByteArray d = porDefeito ? " (sim por defeito)" : " (não por defeito)";
            QTest::addRow("%s sim%s", tipo, d.constData()) << okCancelar << porDefeito << "sim" << true;
            QTest::addRow("%s não%s", tipo, d.constData()) << okCancelar << porDefeito << "nao" << false;
            QTest::addRow("%s Escape%s", tipo, d.constData()) << okCancelar << porDefeito << "escape" << false;
            QTest::addRow("%s fechar janela%s", tipo, d.constData()) << okCancelar << porDefeito << "fechar" << false;
        }
    }
}

void TstI18n::perguntas()
{
    QFETCH(bool, okCancelar);
    QFETCH(bool, porDefeito);
    QFETCH(QString, acao);
    // The button texts are compared in English further down, so the language must be set before
    // the box is built.
    QVERIFY(I18n::definirIdiomaGlobal(t->db(), QStringLiteral("en")));

    QString textoSim, textoNao, titulo, texto;
    bool simEraDefeito = false;
    bool respondida = false;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    // The handler only records what it sees and the checks run after the call, because QVERIFY and
    // QCOMPARE leave with a plain return, which a lambda returning int cannot do.
    definirRespostaModal([&](QDialog *dialogo) {
        auto *caixa = qobject_cast<QMessageBox *>(dialogo);
        if (!caixa)
            return 0;
        // The buttons are found by object name, so the lookup works for both kinds of box and does
        // not depend on the language.
        auto *sim = caixa->findChild<QPushButton *>(QStringLiteral("botaoSim"));
        auto *nao = caixa->findChild<QPushButton *>(QStringLiteral("botaoNao"));
        if (!sim || !nao)
            return 0;
        textoSim = sim->text();
        textoNao = nao->text();
        titulo = caixa->windowTitle();
        texto = caixa->text();
        icone = caixa->icon();
        simEraDefeito = caixa->defaultButton() == sim;
        // The box must be visible first, otherwise the !isVisible() check below would hold without
        // anything having closed it.
        caixa->show();
        if (acao == QLatin1String("sim"))
            sim->click();
        else if (acao == QLatin1String("nao"))
            nao->click();
        else if (acao == QLatin1String("escape"))
            QTest::keyClick(caixa, Qt::Key_Escape);
        else
            caixa->close();
        // Every way out ends on one of the two buttons, Escape and close on the second.
        respondida = caixa->clickedButton() == (acao == QLatin1String("sim") ? sim : nao)
                     && !caixa->isVisible();
        return caixa->result();
    });

    const bool resposta = okCancelar
        ? I18n::perguntarOkCancelar(nullptr, QStringLiteral("T"), QStringLiteral("Pergunta?"), porDefeito)
        : I18n::perguntarSimNao(nullptr, QStringLiteral("T"), QStringLiteral("Pergunta?"), porDefeito);
    QTEST(resposta, "esperado");
    // Guards the rows that expect false: a handler that never ran or gave up early could produce
    // the same answer.
    QVERIFY(respondida);
    QCOMPARE(textoSim, okCancelar ? QStringLiteral("OK") : QStringLiteral("Yes"));
    QCOMPARE(textoNao, okCancelar ? QStringLiteral("Cancel") : QStringLiteral("No"));
    QCOMPARE(titulo, QStringLiteral("T"));
    QCOMPARE(texto, QStringLiteral("Pergunta?"));
    QCOMPARE(icone, QMessageBox::Question);
    QCOMPARE(simEraDefeito, porDefeito);
}

// Message boxes are widgets and need the full application object this macro creates.
QTEST_MAIN(TstI18n)
#include "tst_i18n.moc"
