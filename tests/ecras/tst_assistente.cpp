// The first-run wizard on a freshly provisioned database: its pages and checks, the zone
// rows, and what a finish writes (or, refused, does not write).

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/assistenteteste.h"
#include "support/paineis.h"
#include "support/bdteste.h"
#include "ui/management/setupwizarddialog.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

namespace {

// Pages count from 0: index 0 holds the language and module choice, 1 the administrator and 2 the
// zones. The message texts say "Passo 1 de 3", so an index is always one less than the step shown.
// The stack is found by its object name, which has to stay the same as in the dialog.
int paginaAtual(SetupWizardDialog &d)
{
    return d.findChild<QStackedWidget *>(QStringLiteral("paginasAssistente"))->currentIndex();
}

QString textoErro(SetupWizardDialog &d)
{
    // An empty result means that no message is showing. The test is isVisibleTo rather than
    // isVisible because several tests never show the dialog, and isVisible would then be false
    // even for a label the wizard has switched on. Text left over in a hidden label counts as no
    // message.
    auto *rotulo = d.findChild<QLabel *>(QStringLiteral("rotuloErro"));
    return rotulo->isVisibleTo(&d) ? rotulo->text() : QString();
}

// The zone rows still in the dialog, in display order (rows are only ever appended).
QList<QWidget *> linhasZona(SetupWizardDialog &d)
{
    // Deferred deletes normally wait for the event loop, which these tests do not run between two
    // steps. Delivering them here, for any receiver, keeps a row that was removed with deleteLater
    // from still being found and counted below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return d.findChildren<QWidget *>(QStringLiteral("linhaZona"));
}

// A picture of the wizard as it stands, for a person to look at (build folder).
void fotografar(SetupWizardDialog &d, const QString &nome)
{
    // The dialog stays shown after the picture is taken. A failing QVERIFY in a helper leaves only
    // the helper, so the failure is recorded but the calling test runs on. The name "3_zonas"
    // gives the file assistente_3_zonas.png.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(d.grab().save(pastaArtefactos() + QStringLiteral("/assistente_") + nome + QStringLiteral(".png")));
}

// Read through linhasTexto, each row becomes its columns joined by "|", for example
// "Esplanada|1|1" for the second zone, active. The position counts from 0, while the tables inside
// a zone count from 1.
const QString ZONAS = QStringLiteral("SELECT nome, ordem, ativo FROM zonas ORDER BY ordem");
// The inner join lists tables under their zone, so a zone without tables adds no row here and has
// to be checked through the zone query.
const QString MESAS = QStringLiteral(
    "SELECT m.nome, m.ordem, m.lugares, m.multi_conta, z.nome FROM mesas m JOIN zonas z ON z.id = m.zona_id "
    "ORDER BY z.ordem, m.ordem");
// Folds the zone names into one value, so a single comparison proves both that "Salão" is still
// there and that nothing was added: a second zone would give two names separated by a comma. The
// ordered subquery feeds the names in id order.
const QString SEMEADAS = QStringLiteral("SELECT group_concat(nome) FROM (SELECT nome FROM zonas ORDER BY id)");

} // namespace

// Each test builds its own temporary database and wizard, so rows never carry over. What the tests
// do share is state of the process: the answer given to modal dialogs, the loaded fiscal module
// and the interface language. The slots ending in _data supply the rows for the slot of the same
// name.
class TstAssistente : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void estadoInicial();
    void tecladosFalamALinguaEscolhida_data();
    void tecladosFalamALinguaEscolhida();
    void verificacoesDoAdministrador_data();
    void verificacoesDoAdministrador();
    void camposPinSoAceitamAteDezAlgarismos();
    void linhasDeZonaMostramRemoverComDuas();
    void zonaSemNomeNaoEscreveNada();
    void concluirNaBaseSemeada();
    void arranqueConcluidoEmInglesComMocambique();
    void administradorComPinDeOutroFicaNaPagina2();
    void mensagemSaiQuandoSeCorrige_data();
    void mensagemSaiQuandoSeCorrige();
    void novaTentativaAtualizaOMesmoAdministrador_data();
    void novaTentativaAtualizaOMesmoAdministrador();
    void concluirSoMudaOUtilizadorSemeado_data();
    void concluirSoMudaOUtilizadorSemeado();
    void moduloFixoComDocumentos();
};

void TstAssistente::cleanup()
{
    // Qt Test runs this after each data row, even when the row failed half way. Some tests install
    // an answer that captures their local variables by reference; leaving it in place would let a
    // later dialog call into variables that are gone.
    definirRespostaModal({});
    // Back to the defaults of a new store for the next test.
    BdTeste t;
    // A finished wizard changes the module and language held in memory, not just the database it
    // wrote to. Loading both from a new database stops a run that ended in MZ and English from
    // changing the texts expected by the next test.
    AppFiscal::carregar(t.db());
    I18n::carregarIdiomaGlobal(t.db());
}

void TstAssistente::estadoInicial()
{
    BdTeste t;
    SetupWizardDialog d(t.db());
    QCOMPARE(d.windowTitle(), QStringLiteral("Corvalinte POS — Bem-vindo / Welcome / Welkom"));
    QCOMPARE(paginaAtual(d), 0);
    // The options are found by code and the case matters: lower-case "pt" is the language and
    // upper-case "PT" is the fiscal module. They belong to separate groups, so both can be checked
    // at once.
    QVERIFY(opcaoAssistente(&d, QStringLiteral("pt"))->isChecked());
    QVERIFY(opcaoAssistente(&d, QStringLiteral("PT"))->isChecked());
    QCOMPARE(opcaoAssistente(&d, QStringLiteral("PT"))->text(), QStringLiteral("🇵🇹 Portugal"));
    QVERIFY(d.findChild<QPushButton *>(QStringLiteral("btnVoltar"))->isHidden());
    // One button serves the whole wizard. It reads "Seguinte" here and "Concluir" on the last
    // page, which is why the tests press the same button both to move on and to finish. The three
    // languages appear together because the user has not yet confirmed one.
    QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("btnConcluir"))->text(),
             QStringLiteral("Seguinte  /  Next  /  Volgende"));
    QCOMPARE(d.findChild<QLabel *>(QStringLiteral("rotuloPasso"))->text(),
             QStringLiteral("Passo 1 de 3   /   Step 1 of 3   /   Stap 1 van 3"));
    QVERIFY(textoErro(d).isEmpty());

    const QList<QWidget *> zonas = linhasZona(d);
    QCOMPARE(zonas.size(), 1);
    QCOMPARE(zonas.first()->findChild<QLineEdit *>(QStringLiteral("campoZona"))->text(), QStringLiteral("Salão"));
    QCOMPARE(zonas.first()->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->value(), 6);
    // With a single row there is nothing to remove it with, so the wizard keeps at least one zone.
    // The button comes back as soon as a second row exists.
    QVERIFY(zonas.first()->findChild<QPushButton *>(QStringLiteral("botaoRemoverZona"))->isHidden());

    fotografar(d, QStringLiteral("1_idioma_modulo"));

    // One choice per group: another language unchecks Portuguese.
    opcaoAssistente(&d, QStringLiteral("nl"))->click();
    QVERIFY(!opcaoAssistente(&d, QStringLiteral("pt"))->isChecked());
}

void TstAssistente::tecladosFalamALinguaEscolhida_data()
{
    // Portuguese has no row because the wizard starts with it: the keyboard would show Portuguese
    // keys even if the click on the language had no effect.
    QTest::addColumn<QString>("lingua");
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

void TstAssistente::tecladosFalamALinguaEscolhida()
{
    QFETCH(QString, lingua);
    BdTeste t;
    SetupWizardDialog d(t.db());
    // This test uses a real mouse click on a field, so the window has to be on screen first. The
    // language is clicked on page 1 and the name field is on page 2, hence the press of Next in
    // between.
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    opcaoAssistente(&d, lingua)->click();
    seguinteAssistente(&d);
    // The administrator's name opens the keyboard with keys in the chosen language.
    QStringList teclas;
    // The answer runs when the keyboard opens. It notes the key texts in the order of the name
    // list, so the space key comes first and the delete key second, as the comparisons below
    // expect. Returning Rejected cancels the keyboard.
    definirRespostaModal([&teclas](QDialog *teclado) {
        for (const char *nome : { "teclaEspaco", "teclaApagar" })
            if (auto *b = procurarWidget<QAbstractButton *>(teclado, QString::fromLatin1(nome)))
                teclas << b->text();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(d.findChild<QLineEdit *>(QStringLiteral("campoNomeAdmin")), Qt::LeftButton);
    // The answer holds a reference to the local list of keys, so it is taken away as soon as the
    // click has been handled.
    definirRespostaModal({});
    // The expected texts come from the application's own dictionaries, so rewording a translation
    // does not break this test; showing the wrong language does.
    const auto &dicionario = lingua == QLatin1String("en") ? I18n::dicionarioEn() : I18n::dicionarioNl();
    QVERIFY(!teclas.isEmpty());
    QCOMPARE(teclas.first(), dicionario.value(QStringLiteral("valordialog.espaco")));
    QCOMPARE(teclas.at(1), dicionario.value(QStringLiteral("caixa.apagar")));
    // Nothing is stored before the wizard is finished.
    QCOMPARE(t.db()->configStr(QStringLiteral("idioma"), QStringLiteral("pt")), QStringLiteral("pt"));
}

void TstAssistente::verificacoesDoAdministrador_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<QString>("erro"); // empty: goes on to page 3

    // The messages of these checks carry the three languages one under the other, in the order
    // Portuguese, English, Dutch, and are compared as a whole, line breaks included.
    const QString semNome = QStringLiteral("Introduz um nome.\nEnter a name.\nVoer een naam in.");
    const QString pinInvalido = QStringLiteral("O PIN deve ter só números, entre 4 e 10.\n"
                                               "The PIN must be numbers only, between 4 and 10.\n"
                                               "De PIN mag alleen cijfers bevatten, tussen 4 en 10.");
    const QString diferentes = QStringLiteral("Os PINs não coincidem.\nThe PINs don't match.\nDe PIN's komen niet overeen.");
    // Three spaces are not a name: the text is judged without its outer blanks. The PIN and its
    // confirmation are valid here, so the name alone can cause the refusal.
    QTest::newRow("nome só de espaços") << "   " << "1234" << "1234" << semNome;
    // Both the name and the PIN are wrong in this row, which fixes the order of the checks: name
    // first, then the PIN, then the confirmation. One press reports one problem.
    QTest::newRow("nome em falta vem antes do PIN") << "" << "12" << "" << semNome;
    QTest::newRow("PIN de 3 algarismos") << "Ana" << "123" << "123" << pinInvalido;
    QTest::newRow("sem PIN") << "Ana" << "" << "" << pinInvalido;
    // "1234" is a valid PIN by itself, so the check moves on to the comparison. The confirmation
    // "12345" merely starts with it, which must not count as equal.
    QTest::newRow("confirmação mais longa") << "Ana" << "1234" << "12345" << diferentes;
    QTest::newRow("confirmação diferente") << "Ana" << "1234" << "4321" << diferentes;
    QTest::newRow("4 algarismos") << "Ana" << "1234" << "1234" << QString();
    // Ten digits is the upper limit and four, in the row above, the lower one. An eleven-digit row
    // would be of no use, since the fields cut typed text at ten. The blanks around the name do
    // not prevent it from being accepted.
    QTest::newRow("10 algarismos") << " Ana " << "0123456789" << "0123456789" << QString();
}

void TstAssistente::verificacoesDoAdministrador()
{
    QFETCH(QString, nome);
    QFETCH(QString, pin);
    QFETCH(QString, confirmacao);
    QFETCH(QString, erro);
    BdTeste t;
    SetupWizardDialog d(t.db());
    // The first press leaves the language page with its defaults. The second, after the fields are
    // filled in, runs the administrator checks and nothing beyond them, since the zones are
    // checked at the finish.
    seguinteAssistente(&d);
    QCOMPARE(paginaAtual(d), 1);
    QVERIFY(!d.findChild<QPushButton *>(QStringLiteral("btnVoltar"))->isHidden());
    escreverAssistente(&d, QStringLiteral("campoNomeAdmin"), nome);
    escreverAssistente(&d, QStringLiteral("campoPin"), pin);
    escreverAssistente(&d, QStringLiteral("campoPinConfirmar"), confirmacao);
    seguinteAssistente(&d);

    QCOMPARE(textoErro(d), erro);
    // A refusal keeps the wizard on the administrator page, index 1; an accepted row moves to the
    // zones, index 2. The message and the page are checked together because either one alone could
    // be right by accident.
    QCOMPARE(paginaAtual(d), erro.isEmpty() ? 2 : 1);
    if (erro.isEmpty()) {
        QCOMPARE(d.findChild<QPushButton *>(QStringLiteral("btnConcluir"))->text(),
                 QStringLiteral("Concluir  /  Finish  /  Voltooien"));
        // Back clears the message and returns one page.
        d.findChild<QPushButton *>(QStringLiteral("btnVoltar"))->click();
        QCOMPARE(paginaAtual(d), 1);
    }
    // Nothing is written before the finish.
    QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM utilizadores")).toString(), QStringLiteral("Gerente"));
}

void TstAssistente::camposPinSoAceitamAteDezAlgarismos()
{
    BdTeste t;
    SetupWizardDialog d(t.db());
    for (const QString &campo : {QStringLiteral("campoPin"), QStringLiteral("campoPinConfirmar")}) {
        // The letter and the space are dropped first, leaving the eleven digits 12345678901; the
        // last one exceeds the limit, so 1234567890 remains. Were the limit applied before the
        // filter, fewer than ten digits would be left.
        escreverAssistente(&d, campo, QStringLiteral("12a3 45678901"));
        auto *edit = d.findChild<QLineEdit *>(campo);
        QCOMPARE(edit->text(), QStringLiteral("1234567890"));
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
    }
}

void TstAssistente::linhasDeZonaMostramRemoverComDuas()
{
    BdTeste t;
    SetupWizardDialog d(t.db());
    // The rows sit on a page the stack hides, so the buttons' own hidden flag is what counts.
    auto removerVisivel = [](QWidget *linha) {
        return !linha->findChild<QPushButton *>(QStringLiteral("botaoRemoverZona"))->isHidden();
    };
    // An added row starts without a name and with 4 tables, whereas the row the wizard opens with
    // says "Salão" and 6. The different counts show further down which of the two survived a
    // removal.
    d.findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
    QList<QWidget *> zonas = linhasZona(d);
    QCOMPARE(zonas.size(), 2);
    QCOMPARE(zonas.at(1)->findChild<QLineEdit *>(QStringLiteral("campoZona"))->text(), QString());
    QCOMPARE(zonas.at(1)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->value(), 4);
    QVERIFY(removerVisivel(zonas.at(0)) && removerVisivel(zonas.at(1)));

    // The first row is removed, not the added one, to show that the original zone has no special
    // protection. The survivor has 4 tables, so it is the second row.
    zonas.at(0)->findChild<QPushButton *>(QStringLiteral("botaoRemoverZona"))->click();
    // The list has to be fetched again: its first pointer belongs to the row just removed, which
    // this call lets Qt delete.
    zonas = linhasZona(d);
    QCOMPARE(zonas.size(), 1);
    QCOMPARE(zonas.first()->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->value(), 4);
    QVERIFY(!removerVisivel(zonas.first()));

    auto *mesas = zonas.first()->findChild<QSpinBox *>(QStringLiteral("mesasZona"));
    // Zero is a valid number of tables, so a zone can be created without any. The upper limit
    // applies to each zone separately.
    QCOMPARE(mesas->minimum(), 0);
    QCOMPARE(mesas->maximum(), 60);
}

void TstAssistente::zonaSemNomeNaoEscreveNada()
{
    BdTeste t;
    SetupWizardDialog d(t.db());
    // The added row keeps its empty name. It causes no complaint while the earlier pages are
    // filled in and is noticed when the finish is pressed on the last page.
    d.findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
    preencherAssistente(&d, QStringLiteral("Ana"), QStringLiteral("1234"), QStringLiteral("en"), QStringLiteral("MZ"));
    QCOMPARE(paginaAtual(d), 2);
    seguinteAssistente(&d);

    // A QDialog's result is 0, the same value as Rejected, until the dialog ends. Here it
    // therefore means "not finished yet", not that somebody cancelled the wizard.
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(paginaAtual(d), 2);
    // English was chosen on page 1, yet the message still appears in three languages. The choice
    // takes effect with the finish and does not change these texts.
    QCOMPARE(textoErro(d), QStringLiteral("Todas as zonas precisam de um nome.\nEvery zone needs a name.\n"
                                          "Elke zone heeft een naam nodig."));
    // MZ and English were picked, so the seeded "PT" and the missing language key prove that
    // neither choice was stored. The fallback "(nenhum)" tells a missing key apart from a stored
    // "pt", which the usual default would hide.
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
    QCOMPARE(t.db()->configStr(QStringLiteral("idioma"), QStringLiteral("(nenhum)")), QStringLiteral("(nenhum)"));
    QCOMPARE(t.valor(QStringLiteral("SELECT nome FROM utilizadores")).toString(), QStringLiteral("Gerente"));
    QCOMPARE(t.valor(SEMEADAS).toString(), QStringLiteral("Salão"));
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("0"));
}

void TstAssistente::concluirNaBaseSemeada()
{
    BdTeste t;
    // The id is read before the wizard runs, so that the later comparison can tell an updated row
    // from one deleted and inserted again under the same name.
    const QVariant idGerente = t.valor(QStringLiteral("SELECT id FROM utilizadores"));
    SetupWizardDialog d(t.db());
    d.findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
    d.findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
    QList<QWidget *> zonas = linhasZona(d);
    // Three kinds of row are prepared: the first keeps its name and gets 3 tables, the second has
    // blanks around its name that must not be stored, and the third has no tables at all.
    zonas.at(0)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->setValue(3);
    zonas.at(1)->findChild<QLineEdit *>(QStringLiteral("campoZona"))->setText(QStringLiteral("  Esplanada "));
    zonas.at(1)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->setValue(2);
    zonas.at(2)->findChild<QLineEdit *>(QStringLiteral("campoZona"))->setText(QStringLiteral("Balcão"));
    zonas.at(2)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->setValue(0);
    // Without a language and a module the helper leaves the wizard's defaults, Portuguese and PT,
    // as the stored settings confirm at the end. It stops on the last page, so the next press is
    // the finish.
    preencherAssistente(&d, QStringLiteral(" Ana Lima "), QStringLiteral("4321"));
    fotografar(d, QStringLiteral("3_zonas"));
    seguinteAssistente(&d);

    QCOMPARE(textoErro(d), QString());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // The seeded manager becomes the administrator in place: same row, now with a uid.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, nome, pin_code, idioma, ativo, usa_pos, gestor_pos, super_user, "
                                      "papel, sync_pendente FROM utilizadores")),
             QStringList{idGerente.toString() + QStringLiteral("|Ana Lima|4321|pt|1|1|1|1|admin|1")});
    QCOMPARE(t.valor(QStringLiteral("SELECT LENGTH(uid) FROM utilizadores")).toInt(), 36);
    // Once sent, a central user under the same id is another user: the pull leaves the
    // administrator alone.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET sync_pendente = 0")));
    QString erro;
    // The incoming user has the administrator's id but another uid, another PIN and no rights.
    // Matching by id alone would overwrite the administrator and leave the store without its super
    // user.
    QVERIFY2(t.db()->syncAplicarCatalogo(
                 QJsonObject{{"utilizadores",
                              QJsonArray{QJsonObject{{"id", idGerente.toInt()}, {"uid", "central-1"}, {"nome", "Outro"},
                                                     {"pin_code", "9999"}, {"usa_pos", 1}, {"ativo", 1},
                                                     {"gestor_pos", 0}, {"super_user", 0}}}}},
                 &erro),
             qPrintable(erro));
    // The result is a single row, so the incoming user was not added beside the administrator
    // either.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome, pin_code, super_user FROM utilizadores")),
             QStringList{QStringLiteral("Ana Lima|4321|1")});
    // Zones are numbered from 0 in the order of the rows on screen. "Balcão" is stored although it
    // has no tables.
    QCOMPARE(t.linhasTexto(ZONAS), (QStringList{"Salão|0|1", "Esplanada|1|1", "Balcão|2|1"}));
    // Each table is named after its zone plus a number that starts again at 1 in each zone. The
    // requested 3, 2 and 0 tables make five rows; the blanks typed around "Esplanada" do not reach
    // the table names.
    QCOMPARE(t.linhasTexto(MESAS), (QStringList{"Salão 1|1|4|0|Salão", "Salão 2|2|4|0|Salão", "Salão 3|3|4|0|Salão",
                                            "Esplanada 1|1|4|0|Esplanada", "Esplanada 2|2|4|0|Esplanada"}));
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("1"));
    QCOMPARE(t.db()->configStr(QStringLiteral("idioma")), QStringLiteral("pt"));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
}

// The whole start-up: the wizard runs from the start-up gate, and the finish is in force
// at once, without a restart.
void TstAssistente::arranqueConcluidoEmInglesComMocambique()
{
    BdTeste t;
    int assistentes = 0;
    // The answer receives whatever dialog the start-up opens. It works the wizard as a user would
    // and hands back the wizard's own result, so the start-up sees an acceptance only when the
    // finish really succeeded. Another kind of dialog is turned down and not counted.
    definirRespostaModal([&assistentes](QDialog *dialogo) {
        auto *d = qobject_cast<SetupWizardDialog *>(dialogo);
        if (!d)
            return int(QDialog::Rejected);
        ++assistentes;
        preencherAssistente(d, QStringLiteral("Admin"), QStringLiteral("24680"), QStringLiteral("en"), QStringLiteral("MZ"));
        seguinteAssistente(d);
        return d->result();
    });
    concluirArranque(t.db());
    definirRespostaModal({});

    QCOMPARE(assistentes, 1);
    QCOMPARE(t.db()->configStr(QStringLiteral("idioma")), QStringLiteral("en"));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("MZ"));
    QCOMPARE(t.valor(QStringLiteral("SELECT idioma FROM utilizadores")).toString(), QStringLiteral("en"));
    // These two read the values held in memory, not the database. They would still say euro and
    // Portuguese if the finish stored the choices without loading them again.
    QCOMPARE(AppFiscal::moeda(), QStringLiteral("MT "));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));

    // The next start goes straight on.
    definirRespostaModal([&assistentes](QDialog *) {
        // This answer counts any dialog, not just the wizard. A count that stays at 1 therefore
        // shows that the second start opened nothing that goes through this answer.
        ++assistentes;
        return int(QDialog::Rejected);
    });
    concluirArranque(t.db());
    QCOMPARE(assistentes, 1);
}

void TstAssistente::administradorComPinDeOutroFicaNaPagina2()
{
    BdTeste t;
    // Zara is inactive, yet her PIN still counts as taken. A check limited to active users would
    // let two users share "7777", and the clash would surface when she is activated again.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo) VALUES ('Zara', '7777', 0)")));
    SetupWizardDialog d(t.db());
    preencherAssistente(&d, QStringLiteral("Ana"), QStringLiteral("7777"));
    seguinteAssistente(&d);

    QCOMPARE(d.result(), int(QDialog::Rejected));
    // The press happened on the zones page, but the problem lies in the PIN, so the wizard goes
    // back to index 1, where the field can be corrected.
    QCOMPARE(paginaAtual(d), 1);
    // Unlike the checks the wizard makes on its pages, this message comes from the translations in
    // a single language.
    QCOMPARE(textoErro(d), I18n::t(QStringLiteral("erro.pin_em_uso")));
    fotografar(d, QStringLiteral("2_admin_pin_em_uso"));
    QCOMPARE(t.valor(SEMEADAS).toString(), QStringLiteral("Salão"));
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("0"));
}

void TstAssistente::mensagemSaiQuandoSeCorrige_data()
{
    QTest::addColumn<bool>("pinDeOutro");   // another user already holds the PIN 7777
    QTest::addColumn<bool>("zonaSemNome");  // a second zone row left empty
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<int>("pagina");        // where the message shows
    QTest::addColumn<QString>("campo");     // what is corrected: a field, or the empty row removed
    QTest::addColumn<QString>("correcao");
    QTest::addColumn<bool>("conclui");      // the corrected wizard then finishes

    QTest::newRow("name") << false << false << "" << "1234" << "1234" << 1 << "campoNomeAdmin" << "Ana" << true;
    QTest::newRow("PIN too short") << false << false << "Ana" << "12" << "1234" << 1 << "campoPin" << "1234" << true;
    QTest::newRow("PINs differ") << false << false << "Ana" << "1234" << "4321" << 1 << "campoPinConfirmar"
                                 << "1234" << true;
    // This clash shows up at the finish, not on leaving page 2, yet its message appears on page 2.
    // The row checks that the message goes away and stops there, because the confirmation still
    // holds the old PIN.
    QTest::newRow("PIN of another user") << true << false << "Ana" << "7777" << "7777" << 1 << "campoPin" << "1234"
                                         << false;
    QTest::newRow("zone named") << false << true << "Ana" << "1234" << "1234" << 2 << "campoZona" << "Esplanada"
                                << true;
    QTest::newRow("zone removed") << false << true << "Ana" << "1234" << "1234" << 2 << "botaoRemoverZona" << ""
                                  << true;
}

// A message stays until what it is about changes: typing in the field it names (as the
// keypads do, through setText) or removing the zone row takes it away at once.
void TstAssistente::mensagemSaiQuandoSeCorrige()
{
    QFETCH(bool, pinDeOutro);
    QFETCH(bool, zonaSemNome);
    QFETCH(QString, nome);
    QFETCH(QString, pin);
    QFETCH(QString, confirmacao);
    QFETCH(int, pagina);
    QFETCH(QString, campo);
    QFETCH(QString, correcao);
    QFETCH(bool, conclui);
    BdTeste t;
    if (pinDeOutro)
        QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo) VALUES ('Zara', '7777', 0)")));
    SetupWizardDialog d(t.db());
    if (zonaSemNome)
        d.findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
    seguinteAssistente(&d);
    escreverAssistente(&d, QStringLiteral("campoNomeAdmin"), nome);
    escreverAssistente(&d, QStringLiteral("campoPin"), pin);
    escreverAssistente(&d, QStringLiteral("campoPinConfirmar"), confirmacao);
    // Messages about the name or the PIN's form appear on the first press. A nameless zone or a
    // PIN in use needs two: one to reach the last page and one to try the finish. Stopping at the
    // first message avoids a further press that could replace it.
    for (int i = 0; i < 2 && textoErro(d).isEmpty(); ++i)
        seguinteAssistente(&d);
    QVERIFY(!textoErro(d).isEmpty());
    QCOMPARE(paginaAtual(d), pagina);

    // Both zone rows contain widgets with the same names, so a search from the dialog could return
    // the one in "Salão". The row at index 1 is the one that was added without a name.
    if (campo == QLatin1String("botaoRemoverZona")) {
        linhasZona(d).at(1)->findChild<QPushButton *>(campo)->click();
    } else if (campo == QLatin1String("campoZona")) {
        linhasZona(d).at(1)->findChild<QLineEdit *>(campo)->setText(correcao);
    } else {
        d.findChild<QLineEdit *>(campo)->setText(correcao);
    }
    QCOMPARE(textoErro(d), QString());
    // Correcting the field clears the message but does not move the wizard; going on still takes a
    // press of the button.
    QCOMPARE(paginaAtual(d), pagina);

    if (conclui) {
        if (campo == QLatin1String("campoPin"))
            escreverAssistente(&d, QStringLiteral("campoPinConfirmar"), correcao);
        // From the administrator page two presses are needed, one to the zones and one to finish;
        // from the zones page one is enough. The result is tested before each press so that a
        // finished wizard is not pressed again.
        for (int i = 0; i < 2 && d.result() != QDialog::Accepted; ++i)
            seguinteAssistente(&d);
        QCOMPARE(textoErro(d), QString());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
}

void TstAssistente::novaTentativaAtualizaOMesmoAdministrador_data()
{
    QTest::addColumn<QString>("gatilho");
    // The trigger makes the database refuse a statement with a known text. This one strikes when
    // the zones are inserted; the next lets them through and refuses only the change of the
    // finished mark, so the failure comes at two different points of the finish.
    QTest::newRow("zonas recusadas")
        << "CREATE TRIGGER recusa BEFORE INSERT ON zonas BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END";
    QTest::newRow("marca de concluído recusada")
        << "CREATE TRIGGER recusa BEFORE UPDATE ON config WHEN NEW.chave = 'setup_concluido' "
           "BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END";
}

// A finish that fails after the administrator was saved stays on page 3 with the
// database's text; the next press updates that same user, even when it no longer sorts
// first, and completes.
void TstAssistente::novaTentativaAtualizaOMesmoAdministrador()
{
    QFETCH(QString, gatilho);
    BdTeste t;
    // "Bruno" sorts before "Carla", so a search by name finds the seeded user first. The first
    // attempt renames him to "Zé", which sorts last; a second search of that kind would then find
    // Carla and overwrite her.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET nome = 'Bruno'")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code) VALUES ('Carla', '5555')")));
    const QString idBruno = t.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Bruno'")).toString();
    QVERIFY(t.sql(gatilho));

    SetupWizardDialog d(t.db());
    preencherAssistente(&d, QStringLiteral("Zé"), QStringLiteral("1357"));
    seguinteAssistente(&d);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    QCOMPARE(paginaAtual(d), 2);
    QVERIFY2(textoErro(d).contains(QStringLiteral("escrita recusada")), qPrintable(textoErro(d)));
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("0"));

    // Removing the trigger stands for the trouble going away. The wizard still holds what was
    // typed, so a single press is enough to try again.
    QVERIFY(t.sql(QStringLiteral("DROP TRIGGER recusa")));
    seguinteAssistente(&d);
    QCOMPARE(textoErro(d), QString());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Two rows, with Bruno's old id now under "Zé": the retry updated the user saved by the first
    // attempt, added no third one and left Carla's PIN alone.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, nome, pin_code FROM utilizadores ORDER BY nome")),
             (QStringList{QStringLiteral("%1|Carla|5555").arg(t.valor(QStringLiteral(
                              "SELECT id FROM utilizadores WHERE nome = 'Carla'")).toString()),
                          idBruno + QStringLiteral("|Zé|1357")}));
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("1"));
}

void TstAssistente::concluirSoMudaOUtilizadorSemeado_data()
{
    QTest::addColumn<int>("acrescentados");     // users added in the console before the finish
    QTest::addColumn<bool>("semeadoApagado");   // the seeded user deleted before the finish
    QTest::addColumn<QString>("pin");           // the administrator's PIN typed in the wizard
    QTest::newRow("none") << 0 << false << "4321";
    QTest::newRow("one") << 1 << false << "4321";
    QTest::newRow("two") << 2 << false << "4321";
    QTest::newRow("the seeded PIN typed") << 2 << false << QStringLiteral(POS_PIN_GERENTE_INICIAL);
    QTest::newRow("the seeded user deleted") << 1 << true << "4321";
}

// A wizard shown again after a start left unfinished: users added meanwhile (Ana sorts
// before the seeded "Gerente") stay exactly as they were, the seeded user becomes the
// administrator (a new user when it was deleted), and the seeded PIN logs nobody in
// afterwards unless it was typed.
void TstAssistente::concluirSoMudaOUtilizadorSemeado()
{
    QFETCH(int, acrescentados);
    QFETCH(bool, semeadoApagado);
    QFETCH(QString, pin);
    BdTeste t;
    // Fixes the starting point the rest relies on: one seeded user with id 1. The PIN macro is a
    // string literal, which the compiler joins to the text before it.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, nome, pin_code FROM utilizadores")),
             QStringList{QStringLiteral("1|Gerente|" POS_PIN_GERENTE_INICIAL)});
    // Both are passed with id 0 and are saved as new users. Ana has no manager right and Bruno has
    // it, so the wizard meets both kinds when it looks for the row to change.
    const QList<Utilizador> novos{{0, QStringLiteral("Ana"), QStringLiteral("ana@loja.pt"), QStringLiteral("1111"),
                                   QStringLiteral("en"), true, true, false, false, QStringLiteral("empregado")},
                                  {0, QStringLiteral("Bruno"), QString(), QStringLiteral("2222"), QString(), true,
                                   true, true, false, QStringLiteral("gerente")}};
    for (int i = 0; i < acrescentados; ++i) {
        QString erro;
        QVERIFY2(t.db()->gestaoSalvarUtilizador(novos.at(i), &erro), qPrintable(erro));
    }
    // The store refuses to delete its only super user, so the seeded user goes as a pull
    // or another program's statement would take it.
    if (semeadoApagado)
        QVERIFY(t.sql(QStringLiteral("DELETE FROM utilizadores WHERE id = 1")));
    // The columns include the uid and the pending flag, so rewriting a user with the same values
    // but marking it to be sent again would also show up as a difference.
    const QString outros = QStringLiteral("SELECT id, nome, email, pin_code, idioma, ativo, usa_pos, gestor_pos, "
                                          "super_user, papel, uid, sync_pendente FROM utilizadores "
                                          "WHERE nome IN ('Ana', 'Bruno') ORDER BY id");
    const QStringList antes = t.linhasTexto(outros);
    // Without this check, a query that matched nobody would compare two empty lists later on and
    // pass.
    QCOMPARE(antes.size(), acrescentados);

    SetupWizardDialog d(t.db());
    preencherAssistente(&d, QStringLiteral("Dono"), pin);
    seguinteAssistente(&d);
    QCOMPARE(textoErro(d), QString());
    QCOMPARE(d.result(), int(QDialog::Accepted));

    QCOMPARE(t.linhasTexto(outros), antes);
    // When the seeded user is still there, the administrator takes over id 1. In the deleted row
    // Ana received id 2 and id 1 is gone, so the new administrator gets 3, which is 1 added user
    // plus 2.
    const int idAdmin = semeadoApagado ? acrescentados + 2 : 1;
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, nome, pin_code, ativo, usa_pos, gestor_pos, super_user, papel "
                                          "FROM utilizadores WHERE nome NOT IN ('Ana', 'Bruno')")),
             QStringList{QStringLiteral("%1|Dono|%2|1|1|1|1|admin").arg(idAdmin).arg(pin)});
    int id = 0;
    QString nome;
    const bool semeadoEscrito = pin == QLatin1String(POS_PIN_GERENTE_INICIAL);
    // The seeded PIN must stop working once the administrator has another one; it logs in just
    // when that same PIN was typed. The expected value follows from the data row, so both cases
    // share this line.
    QCOMPARE(t.db()->autenticar(QStringLiteral(POS_PIN_GERENTE_INICIAL), id, nome), semeadoEscrito);
    // This call fills in the id that the next two lines check, so it has to come after the attempt
    // with the seeded PIN, which writes to the same variables.
    QVERIFY(t.db()->autenticar(pin, id, nome));
    QCOMPARE(id, idAdmin);
    QVERIFY(t.db()->operadorEhSuperUser(id));
}

// With a document recorded under MZ the wizard shows MZ, no module button can be used,
// and a finish leaves the stored module as it was, even with another button checked.
void TstAssistente::moduloFixoComDocumentos()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor = 'MZ' WHERE chave = 'fiscal_modulo'")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, doc_type, doc_serie, posto, numero, d_doc, h_doc) "
                                 "VALUES (1, 'FS', '260001A', 1, 1, '2026-01-05', '12:00:00')")));
    // Confirms that the inserted document really locks the module in the database. If it did not,
    // the checks on the wizard below would be testing an ordinary store.
    QCOMPARE(t.db()->definirModuloFiscalQml(QStringLiteral("PT")).value(QStringLiteral("erro")).toString(),
             QStringLiteral("bloqueado"));
    SetupWizardDialog d(t.db());
    QVERIFY(opcaoAssistente(&d, QStringLiteral("MZ"))->isChecked());
    for (const char *codigo : {"PT", "MZ", "IE", "NL"})
        QVERIFY(!opcaoAssistente(&d, QLatin1String(codigo))->isEnabled());
    QVERIFY(d.findChild<QLabel *>(QStringLiteral("notaModuloBloqueado"))->isVisibleTo(&d));
    fotografar(d, QStringLiteral("1_modulo_bloqueado"));

    // A disabled button ignores the click; one checked anyway is not written.
    opcaoAssistente(&d, QStringLiteral("PT"))->click();
    QVERIFY(opcaoAssistente(&d, QStringLiteral("MZ"))->isChecked());
    // Disabling a button stops clicks but not setChecked, so PT is now marked as the choice. A
    // finish that simply stored the checked button would change the module of a store that already
    // has documents.
    opcaoAssistente(&d, QStringLiteral("PT"))->setChecked(true);
    preencherAssistente(&d, QStringLiteral("Dono"), QStringLiteral("4321"));
    seguinteAssistente(&d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(t.db()->configStr(QStringLiteral("fiscal_modulo")), QStringLiteral("MZ"));
    // The module in memory is checked as well, because the finish loads it again and could
    // otherwise differ from the stored one.
    QCOMPARE(AppFiscal::modulo(), QStringLiteral("MZ"));

    // Without documents the choice stays open and the note hidden.
    BdTeste nova;
    // A second store without documents shows that the lock follows from the document and not from
    // the wizard as such. Both wizards exist at the same time, each with its own database.
    SetupWizardDialog livre(nova.db());
    QVERIFY(opcaoAssistente(&livre, QStringLiteral("MZ"))->isEnabled());
    QVERIFY(!livre.findChild<QLabel *>(QStringLiteral("notaModuloBloqueado"))->isVisibleTo(&livre));
}

// Supplies the main function with a QApplication, which widgets need. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstAssistente)
#include "tst_assistente.moc"
