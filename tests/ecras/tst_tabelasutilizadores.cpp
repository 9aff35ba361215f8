// The catalogue screen's users tab: the table (PIN mask, role labels, yes/no and state),
// the editor (defaults, language and role choices, the masked PIN, the super-user box),
// the rule that only a super user changes a super user, and the delete.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/roteiromodal.h"
#include "support/tabelasteste.h"
#include "ui/management/tabelaswidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tabelasteste;

namespace {

// Stands in the role column for a role that is null or not one of the known codes, and frames the
// "no role" entry in the editor's role list.
const QString travessao(QChar(0x2014));

// Fills only the name and the PIN, and returns the dialog it was given, so ownership does not
// change. Both fields are found by object name, so these names must match the ones the editor
// gives its line edits.
QDialog *comCampos(QDialog *d, const QString &nome, const QString &pin)
{
    d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->setText(nome);
    d->findChild<QLineEdit *>(QStringLiteral("campoPin"))->setText(pin);
    return d;
}

} // namespace

// Qt Test runs init() and cleanup() around every test function, and again for each data row, so a
// row changed or deleted by one case is never seen by the next. The tests count on four users: 1
// Gerente (super user), 2 Empregado, 3 Chefe (a manager, not a super user) and 4 Caixa.
class TstTabelasUtilizadores : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tabelaDeUtilizadores();
    void mascaraDoPin();
    void rotuloDoPapel_data();
    void rotuloDoPapel();
    void editorDeNovoUtilizador();
    void idiomaEPapelDesconhecidos();
    void pinIntocadoMantemSe();
    void pinEmUsoAvisa();
    void superUtilizadorConcedeERetira();
    void gestorNaoMudaSuperUtilizador();
    void gestorNaoAlteraSuperUtilizador_data();
    void gestorNaoAlteraSuperUtilizador();
    void eliminarUtilizador();
    void eliminarOperadorDaCaixaAberta();
    void ultimaEntradaAvisa_data();
    void ultimaEntradaAvisa();
    void capturaDoSeparador_data();
    void capturaDoSeparador();

private:
    // The argument is the id of the logged-in user: 1 acts as the super user, 3 as a manager
    // without that right.
    QTableWidget *abrir(int operador);

    // Declared before ecra on purpose: members are destroyed in reverse order, so the screen goes
    // before the database it was built on.
    std::unique_ptr<BdTeste> bd;
    std::unique_ptr<TabelasWidget> ecra;
};

// The order matters: the database must exist before the settings and the language are loaded from
// it, and the screen comes last because it takes the same handle. If the database check fails, the
// function returns early with ecra still empty, which cleanup() tolerates because reset() on an
// empty unique_ptr does nothing.
void TstTabelasUtilizadores::init()
{
    bd = std::make_unique<BdTeste>();
    QVERIFY(bd->ok());
    AppFiscal::carregar(bd->db());
    I18n::carregarIdiomaGlobal(bd->db());
    criarUtilizadores(*bd);
    ecra = std::make_unique<TabelasWidget>(bd->db());
    ecra->resize(1100, 700);
}

// Releases the screen while its database still exists. The language is then loaded with a null
// pointer, because by that time there is no database left to pass.
void TstTabelasUtilizadores::cleanup()
{
    ecra.reset();
    bd.reset();
    I18n::carregarIdiomaGlobal(nullptr);
}

// Shows the screen, logs the operator in and only then switches to the users tab. Rows that a test
// changes with SQL before this call appear in the returned table. The table belongs to the screen,
// so the pointer must not be used after cleanup().
QTableWidget *TstTabelasUtilizadores::abrir(int operador)
{
    ecra->show();
    ecra->definirOperador(operador);
    // Tab indexes start at 0, so 3 is the fourth tab. If the tabs are reordered this number has to
    // follow, since the table itself is looked up by name and would still be found.
    filho<QTabWidget>(ecra.get(), "tabs")->setCurrentIndex(3);
    return filho<QTableWidget>(ecra.get(), "tabelaUtilizadores");
}

void TstTabelasUtilizadores::tabelaDeUtilizadores()
{
    // The lowercase name puts this row after all the capitalised ones, and the two zeros make it
    // inactive and without till access, so one row covers both the sort order and the lack of
    // filtering.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO utilizadores (nome, email, pin_code, ativo, usa_pos) VALUES "
                                   "('ana', 'ana@casa.pt', '5555', 0, 0)")));
    auto *tabela = abrir(1);
    QCOMPARE(tabela->columnCount(), 7);
    QCOMPARE(tabela->horizontalHeaderItem(2)->text(), t("gestao.col_pin"));
    QCOMPARE(tabela->horizontalHeaderItem(5)->text(), t("gestao.col_super_user"));
    QCOMPARE(tabela->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!tabela->verticalHeader()->isVisible());
    QStringList linhas;
    for (int r = 0; r < tabela->rowCount(); ++r) {
        // The user's id is not a visible column: it travels in the Qt::UserRole data of the first
        // cell. Putting it first in the joined text checks that each row carries the right id.
        QStringList celulas{QString::number(tabela->item(r, 0)->data(Qt::UserRole).toInt())};
        for (int c = 0; c < tabela->columnCount(); ++c) {
            // Column 2 is the PIN mask, which mascaraDoPin() checks. Without it a row reads id,
            // name, e-mail, role, two yes/no cells and state, so an empty e-mail shows as two bars
            // in a row, as in "4|Caixa||".
            if (c != 2)
                celulas << tabela->item(r, c)->text();
        }
        linhas << celulas.join(QLatin1Char('|'));
    }
    // By name in the database's plain order (capitals first); inactive users and users
    // without till access are listed too.
    const QString sim = t("app.sim");
    const QString nao = t("app.nao");
    QCOMPARE(linhas, (QStringList{
                         "4|Caixa||" + t("gestao.papel_caixa") + "|" + nao + "|" + nao + "|" + t("gestao.estado_ativo"),
                         "3|Chefe||" + travessao + "|" + sim + "|" + nao + "|" + t("gestao.estado_ativo"),
                         "2|Empregado||" + travessao + "|" + nao + "|" + nao + "|" + t("gestao.estado_ativo"),
                         "1|Gerente||" + travessao + "|" + sim + "|" + sim + "|" + t("gestao.estado_ativo"),
                         "5|ana|ana@casa.pt|" + travessao + "|" + nao + "|" + nao + "|" + t("gestao.estado_inativo"),
                     }));
    QCOMPARE(tabela->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(tabela->item(0, 6)->textAlignment(), int(Qt::AlignCenter));
}

// The mask must not give away how long a PIN is: a ten-digit PIN has to look the same as the one
// Chefe already has. A user with an empty PIN gets an empty cell, so a missing PIN can still be
// told apart.
void TstTabelasUtilizadores::mascaraDoPin()
{
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET pin_code = '1234567890' WHERE id = 2")));
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET pin_code = '' WHERE id = 4")));
    auto *tabela = abrir(1);
    const QString quatro = tabela->item(linhaCom(tabela, QStringLiteral("Chefe")), 2)->text();
    const QString dez = tabela->item(linhaCom(tabela, QStringLiteral("Empregado")), 2)->text();
    // Without this check, two blank cells would satisfy both the comparison and the search for
    // digits below.
    QVERIFY(!quatro.isEmpty());
    QCOMPARE(dez, quatro);
    QVERIFY(!quatro.contains(QRegularExpression(QStringLiteral("\\d"))));
    QCOMPARE(tabela->item(linhaCom(tabela, QStringLiteral("Caixa")), 2)->text(), QString());
}

// Role codes are matched exactly. The five known codes take the label whose key is built from the
// code, so "mesas" expects gestao.papel_mesas; a different case, a leading space, an unknown word
// or no role at all gives the dash.
void TstTabelasUtilizadores::rotuloDoPapel_data()
{
    QTest::addColumn<QString>("papel");
    QTest::addColumn<QString>("rotulo");
    for (const char *codigo : {"admin", "gerente", "caixa", "mesas", "aprendiz"})
        QTest::newRow(codigo) << QString::fromLatin1(codigo) << I18n::t(QStringLiteral("gestao.papel_") + QLatin1String(codigo));
    QTest::newRow("maiúscula") << "Admin" << travessao;
    QTest::newRow("espaço antes") << " admin" << travessao;
    QTest::newRow("papel de outro sistema") << "chefe" << travessao;
    // A default-constructed QString is null, not merely empty, and rotuloDoPapel() relies on that
    // to write an SQL NULL.
    QTest::newRow("sem papel") << QString() << travessao;
}

void TstTabelasUtilizadores::rotuloDoPapel()
{
    QFETCH(QString, papel);
    QFETCH(QString, rotulo);
    // NULL has to go in without quotes, while any other value is quoted: "admin" becomes papel =
    // 'admin'. The test is isNull(), so an empty but non-null string would be stored as ''
    // instead.
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET papel = %1 WHERE id = 2")
                        .arg(papel.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + papel + QLatin1Char('\''))));
    auto *tabela = abrir(1);
    QCOMPARE(tabela->item(linhaCom(tabela, QStringLiteral("Empregado")), 3)->text(), rotulo);
}

// Checks what the editor offers before anything is typed, then what is saved from it. The values
// are collected inside the script and compared after the click, because a failing QCOMPARE does a
// plain return, which does not compile in a lambda that returns int.
void TstTabelasUtilizadores::editorDeNovoUtilizador()
{
    auto *tabela = abrir(3); // a manager who is not a super user
    QStringList vistos;
    // The script must exist before the click, since the click does not return until the modal
    // dialogs are closed. Each function handles one dialog, in order of appearance, and returns
    // the result code it closes with.
    RoteiroModal roteiro({[&](QDialog *d) {
        auto texto = [d](const char *nome) { return d->findChild<QLineEdit *>(QString::fromLatin1(nome))->text(); };
        auto combo = [d](const char *nome) { return d->findChild<QComboBox *>(QString::fromLatin1(nome)); };
        auto marcada = [d](const char *nome) { return d->findChild<QCheckBox *>(QString::fromLatin1(nome))->isChecked(); };
        auto *superU = d->findChild<QCheckBox *>(QStringLiteral("caixaSuperUser"));
        // The four flags become one string in the order active, till access, manager, super user,
        // so the expected "1100" means a new user is active and may use the till but is neither
        // manager nor super user. The "0" after it says the super-user box is disabled for this
        // operator, and the tooltip gives the reason.
        vistos << d->windowTitle() << texto("campoNome") << texto("campoEmail") << texto("campoPin")
               << combo("comboIdioma")->currentText() << QString::number(combo("comboIdioma")->count())
               << combo("comboPapel")->currentText() << QString::number(combo("comboPapel")->count())
               << QStringLiteral("%1%2%3%4").arg(marcada("caixaAtivo")).arg(marcada("caixaUsaPos")).arg(marcada("caixaGestor")).arg(superU->isChecked())
               << QString::number(superU->isEnabled()) << superU->toolTip();
        auto *pin = d->findChild<QLineEdit *>(QStringLiteral("campoPin"));
        vistos << QString::number(pin->echoMode() == QLineEdit::Password) << QString::number(pin->maxLength());
        // The spaces around the name, PIN and e-mail are there to be trimmed: the row is looked up
        // as exactly 'Rita' and must hold 4321. With its spaces the PIN is six characters, still
        // within the field's limit of ten.
        comCampos(d, QStringLiteral("  Rita "), QStringLiteral(" 4321 "));
        d->findChild<QLineEdit *>(QStringLiteral("campoEmail"))->setText(QStringLiteral(" rita@casa.pt "));
        combo("comboIdioma")->setCurrentIndex(combo("comboIdioma")->findData(QStringLiteral("nl")));
        combo("comboPapel")->setCurrentIndex(combo("comboPapel")->findData(QStringLiteral("mesas")));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnNovoUtilizador")->click();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(vistos, (QStringList{t("gestao.novo_utilizador_titulo"), "", "", "", t("gestao.campo_idioma_global"), "4",
                                  travessao + " " + t("gestao.papel_nenhum") + " " + travessao, "6", "1100", "0",
                                  t("gestao.config_util_super_admin_aviso"), "1", "10"}));
    // A new row must be marked as pending for sync. The uid is checked by its length only.
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT nome, email, pin_code, idioma, papel, ativo, usa_pos, gestor_pos, "
                                            "super_user, sync_pendente, length(uid) FROM utilizadores WHERE nome = 'Rita'")),
             QStringList{"Rita|rita@casa.pt|4321|nl|mesas|1|1|0|0|1|36"});
    // The table pointer taken before the click is still good, and the new row must be in it
    // without opening the tab again. linhaCom() gives -1 when no row matches.
    QVERIFY(linhaCom(tabela, QStringLiteral("Rita")) >= 0);
}

// A stored language or role the editor does not know selects the first entry of its list, and
// saving then writes NULL for both. Accepting the editor without touching anything is therefore
// enough to replace 'fr' and 'Admin'.
void TstTabelasUtilizadores::idiomaEPapelDesconhecidos()
{
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET idioma = 'fr', papel = 'Admin' WHERE id = 4")));
    auto *tabela = abrir(1);
    // A double click on the e-mail cell edits that row's user.
    const int linha = linhaCom(tabela, QStringLiteral("Caixa"));
    // Emitting the signal by hand does not move the current cell as a real double click would, so
    // the row is made current first.
    tabela->setCurrentCell(linha, 1);
    QStringList vistos;
    RoteiroModal roteiro({[&](QDialog *d) {
        vistos << d->windowTitle() << d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->text()
               << QString::number(d->findChild<QComboBox *>(QStringLiteral("comboIdioma"))->currentIndex())
               << QString::number(d->findChild<QComboBox *>(QStringLiteral("comboPapel"))->currentIndex());
        return int(QDialog::Accepted);
    }});
    emit tabela->itemDoubleClicked(tabela->item(linha, 1));
    QCOMPARE(vistos, (QStringList{t("gestao.editar_utilizador_titulo"), "Caixa", "0", "0"}));
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT idioma, papel FROM utilizadores WHERE id = 4")), QStringList{"NULL|NULL"});
}

// Only the name is changed in the editor. The stored PIN, a known language and a known role must
// come through the save as they were, and the row becomes pending for sync.
void TstTabelasUtilizadores::pinIntocadoMantemSe()
{
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET idioma = 'en', papel = 'caixa' WHERE id = 4")));
    auto *tabela = abrir(1);
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Caixa")), 0);
    QStringList vistos;
    RoteiroModal roteiro({[&](QDialog *d) {
        vistos << d->findChild<QComboBox *>(QStringLiteral("comboIdioma"))->currentData().toString()
               << d->findChild<QComboBox *>(QStringLiteral("comboPapel"))->currentData().toString();
        d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->setText(QStringLiteral("Caixa 2"));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarUtilizador")->click();
    QCOMPARE(vistos, (QStringList{"en", "caixa"}));
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT nome, pin_code, idioma, papel, sync_pendente FROM utilizadores WHERE id = 4")),
             QStringList{"Caixa 2|3333|en|caixa|1"});
}

// PIN 2222 already belongs to one of the prepared users. The script needs three steps: accept the
// editor, close the error box, then cancel the editor that comes back.
void TstTabelasUtilizadores::pinEmUsoAvisa()
{
    auto *tabela = abrir(1);
    const int linhas = tabela->rowCount();
    RoteiroModal roteiro({[](QDialog *d) {
                              comCampos(d, QStringLiteral("Nova"), QStringLiteral("2222"));
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::ok(), RoteiroModal::rejeitar()});
    filho<QPushButton>(ecra.get(), "btnNovoUtilizador")->click();
    // Refused, the editor comes back as it was left; the user then cancels it.
    QCOMPARE(roteiro.classes, (QStringList{"QDialog", "QMessageBox", "QDialog"}));
    // Only the message box adds to this list, while the classes list above counts the editors too.
    // caixa() builds the expected title and text as one string.
    QCOMPARE(roteiro.mensagens, QStringList{caixa("comum.erro", t("erro.pin_em_uso"))});
    // The refusal must not repeat the PIN, which would show on screen a number that another user
    // logs in with.
    QVERIFY(!roteiro.mensagens.first().contains(QLatin1String("2222")));
    QCOMPARE(tabela->rowCount(), linhas);
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE nome = 'Nova'")).toInt(), 0);
}

void TstTabelasUtilizadores::superUtilizadorConcedeERetira()
{
    auto *tabela = abrir(1);
    // Opens the editor on the named user, sets the super-user box and saves. The row is looked up
    // by name on every call, since a save may refresh the table. The lambda returns void, so the
    // check macros can be used in it, but a failed check leaves only the lambda and not the test
    // function.
    const auto marcarSuper = [&](const QString &nome, bool marcar) {
        tabela->setCurrentCell(linhaCom(tabela, nome), 0);
        // Starts as false so that the check after the click also fails when the editor never
        // opens.
        bool ativa = false;
        RoteiroModal roteiro({[&](QDialog *d) {
            auto *superU = d->findChild<QCheckBox *>(QStringLiteral("caixaSuperUser"));
            // For a super user the box is enabled and has no tooltip, the opposite of what
            // editorDeNovoUtilizador() sees as user 3.
            ativa = superU->isEnabled() && superU->toolTip().isEmpty();
            superU->setChecked(marcar);
            return int(QDialog::Accepted);
        }});
        filho<QPushButton>(ecra.get(), "btnEditarUtilizador")->click();
        QVERIFY(ativa);
        QCOMPARE(roteiro.inesperados, 0);
    };
    marcarSuper(QStringLiteral("Chefe"), true);
    QCOMPARE(bd->valor(QStringLiteral("SELECT super_user FROM utilizadores WHERE id = 3")).toInt(), 1);
    marcarSuper(QStringLiteral("Chefe"), false);
    QCOMPARE(bd->valor(QStringLiteral("SELECT super_user FROM utilizadores WHERE id = 3")).toInt(), 0);
    // Their own row too, while another super user keeps the store's way in.
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET super_user = 1 WHERE id = 3")));
    // This has to be the last change: the operator gives up their own super-user right here, and
    // the earlier calls depend on it.
    marcarSuper(QStringLiteral("Gerente"), false);
    QCOMPARE(bd->valor(QStringLiteral("SELECT super_user FROM utilizadores WHERE id = 1")).toInt(), 0);
}

void TstTabelasUtilizadores::gestorNaoMudaSuperUtilizador()
{
    auto *tabela = abrir(3); // a manager who is not a super user
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Caixa")), 0);
    RoteiroModal roteiro({[](QDialog *d) {
        // Ticked by code while disabled: still not saved.
        d->findChild<QCheckBox *>(QStringLiteral("caixaSuperUser"))->setChecked(true);
        // The manager flag acts as the control. It must be saved as 1, which proves the save took
        // place; otherwise a super_user of 0 could simply mean that nothing was written.
        d->findChild<QCheckBox *>(QStringLiteral("caixaGestor"))->setChecked(true);
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarUtilizador")->click();
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT gestor_pos, super_user FROM utilizadores WHERE id = 4")), QStringList{"1|0"});
}

// Each row is one way to reach the super user's record. An empty button name stands for the double
// click.
void TstTabelasUtilizadores::gestorNaoAlteraSuperUtilizador_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("editar") << "btnEditarUtilizador";
    QTest::newRow("duplo clique") << "";
    QTest::newRow("eliminar") << "btnEliminarUtilizador";
}

void TstTabelasUtilizadores::gestorNaoAlteraSuperUtilizador()
{
    QFETCH(QString, botao);
    auto *tabela = abrir(3);
    const int linha = linhaCom(tabela, QStringLiteral("Gerente"));
    tabela->setCurrentCell(linha, 0);
    // One step only: the refusal box is the single dialog allowed, and the inesperados check below
    // fails if an editor or a question follows it.
    RoteiroModal roteiro({RoteiroModal::ok()});
    if (botao.isEmpty())
        emit tabela->itemDoubleClicked(tabela->item(linha, 1));
    else
        ecra->findChild<QPushButton *>(botao)->click();
    // The refusal box, and neither an editor nor the delete question.
    QCOMPARE(roteiro.mensagens, QStringList{caixa("perm.negado_titulo", t("gestao.config_util_super_admin_aviso"))});
    QCOMPARE(roteiro.inesperados, 0);
    // sync_pendente must still be 0. Saved edits in the other tests leave it at 1, so this shows
    // the row was not written at all, not even with the same values.
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT nome, pin_code, super_user, sync_pendente FROM utilizadores WHERE id = 1")),
             QStringList{QStringLiteral("Gerente|%1|1|0").arg(QStringLiteral(POS_PIN_GERENTE_INICIAL))});
}

// A manager who is not a super user may delete an ordinary user. The question is answered "no"
// first and "yes" second, and the row is not selected again in between, so a refused delete must
// also leave the selection in place.
void TstTabelasUtilizadores::eliminarUtilizador()
{
    auto *tabela = abrir(3);
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Empregado")), 0);
    RoteiroModal nao({clicar("botaoNao")});
    filho<QPushButton>(ecra.get(), "btnEliminarUtilizador")->click();
    QCOMPARE(nao.titulos, QStringList{t("gestao.eliminar_utilizador_titulo")});
    // The recorded message is the title and the text joined by a bar. section() from field 1 drops
    // the title, which was checked just above, and leaves the text with the user's name filled in.
    QCOMPARE(nao.mensagens.value(0).section(QLatin1Char('|'), 1),
             I18n::t(QStringLiteral("gestao.eliminar_utilizador_msg"), {{QStringLiteral("nome"), QStringLiteral("Empregado")}}));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 2")).toInt(), 1);

    RoteiroModal sim({clicar("botaoSim")});
    filho<QPushButton>(ecra.get(), "btnEliminarUtilizador")->click();
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 2")).toInt(), 0);
    QCOMPARE(linhaCom(tabela, QStringLiteral("Empregado")), -1);
}

// A user who opened a till session that is still open cannot be deleted, not even by a super user.
// The refusal comes after the question has been answered "yes".
void TstTabelasUtilizadores::eliminarOperadorDaCaixaAberta()
{
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, operador_abertura) VALUES (1, 'aberta', 4)")));
    auto *tabela = abrir(1);
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Caixa")), 0);
    RoteiroModal roteiro({clicar("botaoSim"), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnEliminarUtilizador")->click();
    // Message 0 is the delete question and message 1 the error. value() returns an empty string if
    // the second box never came, so the comparison fails instead of reading past the end of the
    // list.
    QCOMPARE(roteiro.mensagens.value(1), caixa("comum.erro", t("erro.operador_caixa_aberta")));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE id = 4")).toInt(), 1);
    QVERIFY(linhaCom(tabela, QStringLiteral("Caixa")) >= 0);
}

// Giving up the super-user right, being deactivated and being deleted would each leave the store
// without an active super user, so all three must end in the same error.
void TstTabelasUtilizadores::ultimaEntradaAvisa_data()
{
    QTest::addColumn<QString>("campo"); // the box the editor clears; empty: the delete
    QTest::newRow("deixa de ser super user") << "caixaSuperUser";
    QTest::newRow("desativa-se") << "caixaAtivo";
    QTest::newRow("elimina-se") << "";
}

// The store's only super user, logged in, cannot take away the last way in: the store
// says why and nothing changes.
void TstTabelasUtilizadores::ultimaEntradaAvisa()
{
    QFETCH(QString, campo);
    auto *tabela = abrir(1);
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Gerente")), 0);
    // Takes every column of every user, so the comparison at the end also catches a side effect on
    // another row or on the sync flag.
    const QStringList antes = bd->linhasTexto(QStringLiteral("SELECT * FROM utilizadores ORDER BY id"));
    if (campo.isEmpty()) {
        // A refused delete ends with the error box, so two steps are enough.
        RoteiroModal roteiro({clicar("botaoSim"), RoteiroModal::ok()});
        filho<QPushButton>(ecra.get(), "btnEliminarUtilizador")->click();
        QCOMPARE(roteiro.mensagens.value(1), caixa("comum.erro", t("erro.ultima_entrada")));
    } else {
        // A refused save brings the editor back after the error, so this path needs a third step
        // to cancel it.
        RoteiroModal roteiro({[&](QDialog *d) {
                                  d->findChild<QCheckBox *>(campo)->setChecked(false);
                                  return int(QDialog::Accepted);
                              },
                              RoteiroModal::ok(), RoteiroModal::rejeitar()});
        filho<QPushButton>(ecra.get(), "btnEditarUtilizador")->click();
        QCOMPARE(roteiro.classes, (QStringList{"QDialog", "QMessageBox", "QDialog"}));
        QCOMPARE(roteiro.mensagens, QStringList{caixa("comum.erro", t("erro.ultima_entrada"))});
    }
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT * FROM utilizadores ORDER BY id")), antes);
    QVERIFY(linhaCom(tabela, QStringLiteral("Gerente")) >= 0);
}

void TstTabelasUtilizadores::capturaDoSeparador_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::newRow("pt") << "pt";
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

// Saves one picture of the tab and one of the editor for each language. No image is compared: the
// test fails if the window is not shown, if the tab's picture cannot be saved or if an unexpected
// dialog opens.
void TstTabelasUtilizadores::capturaDoSeparador()
{
    QFETCH(QString, idioma);
    // Gives the pictures a filled e-mail and role; the row inserted next adds an inactive user
    // with a ten-digit PIN.
    QVERIFY(bd->sql(QStringLiteral("UPDATE utilizadores SET email = 'chefe@restaurante.pt', papel = 'gerente' WHERE id = 3")));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO utilizadores (nome, pin_code, ativo, papel, idioma) VALUES "
                                   "('Marta Sousa', '1234567890', 0, 'aprendiz', 'en')")));
    I18n::definirIdiomaGlobal(bd->db(), idioma);
    auto *tabela = abrir(3);
    // The screen was built in init(), before the language changed, so its texts have to be applied
    // again.
    ecra->aplicarIdioma();
    // The window must be on screen and its pending events handled before the grab, or the picture
    // could show an unfinished layout.
    QVERIFY(QTest::qWaitForWindowExposed(ecra.get()));
    QCoreApplication::processEvents();
    QVERIFY(ecra->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_utilizadores_%1.png").arg(idioma)));

    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Marta Sousa")), 0);
    RoteiroModal roteiro({[&](QDialog *d) {
        // The smallest allowed width is where long translations are most likely to be cut off.
        d->resize(d->minimumWidth(), d->sizeHint().height());
        d->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_editor_utilizador_%1.png").arg(idioma));
        return int(QDialog::Rejected);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarUtilizador")->click();
    QCOMPARE(roteiro.inesperados, 0);
}

// The class is declared in a .cpp file, so the moc output has to be included here for Q_OBJECT to
// link.
QTEST_MAIN(TstTabelasUtilizadores)
#include "tst_tabelasutilizadores.moc"
