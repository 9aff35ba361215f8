// The management console's configuration page on a fixture database: its tabs, the
// general tab's refresh and save (store fields, language, fiscal module and its lock),
// and the devices tab (system printers, serial ports and their parameters in the
// platform settings store, the test page). The printer and port lists come from the
// test, and the settings store lives in the test's own folder.

#include "app/appfiscal.h"
#include "app/dispositivossistema.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/documentosteste.h"
#include "support/impressorafalsa.h"
#include "support/roteiromodal.h"
#include "support/textoscortados.h"
#include "support/textoteste.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTest>

namespace {

// The order matters as well as the names. guardarLinhasAparadas types " valor 0 " to " valor 10 "
// by position and later expects "valor 7" for the address and "valor 10" for the country, and it
// treats position 0 as the store name. A key inserted in the middle shifts those numbers.
const QStringList chavesLoja = { QStringLiteral("loja_nome"), QStringLiteral("loja_nome_fiscal"),
    QStringLiteral("loja_slogan"), QStringLiteral("loja_nif"), QStringLiteral("loja_telefone"),
    QStringLiteral("loja_email"), QStringLiteral("loja_site"), QStringLiteral("loja_morada"),
    QStringLiteral("loja_localidade"), QStringLiteral("loja_cp"), QStringLiteral("loja_pais") };

// The settings page names each input "campo_" plus its config key, so "loja_cp" is found as
// "campo_loja_cp". A key renamed in the database must be renamed in the field's object name too,
// or the lookup finds nothing.
QLineEdit *campoLoja(QWidget *w, const QString &chave)
{
    return filho<QLineEdit>(w, QStringLiteral("campo_") + chave);
}

// The printers and ports the tests give the devices tab.
QList<ImpressoraSistema> impressorasTeste;
// Both lists are copied out afresh each time the functions installed by initTestCase are called. A
// test fills them before it builds the GestaoWidget, or changes them afterwards and presses the
// devices refresh button.
QList<PortaSerieSistema> portasTeste;

QStringList textosLista(QListWidget *lista)
{
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->item(i)->text();
    return textos;
}

// The texts of name, description and parameters, columns 0 to 2. Column 3 is left out because it
// holds a button set as a cell widget, not an item. A cell without an item reads as an empty
// string instead of being dereferenced.
QStringList celulas(QTableWidget *tabela, int linha)
{
    QStringList textos;
    for (int c = 0; c < 3; ++c)
        textos << (tabela->item(linha, c) ? tabela->item(linha, c)->text() : QString());
    return textos;
}

} // namespace

// Each test builds its own database and its own GestaoWidget, changes fields or settings, presses
// a real button and then compares the database, the screen and the boxes that appeared. A
// RoteiroModal holds the answers and must exist before the click, since the click returns only
// once its boxes have been closed. Language, fiscal context, settings store and device lists are
// shared by the whole process, so init and cleanup reset them between tests.
class TstGestaoConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not once per function, so two rows of
    // dialogoDaPorta do not see each other's stored port.
    void init();
    void cleanup();

    void abasDaPagina();
    void refrescoMostraOGuardado();
    void refrescoPerguntaAntesDeDescartar_data();
    void refrescoPerguntaAntesDeDescartar();
    void guardarLinhasAparadas_data();
    void guardarLinhasAparadas();
    void moduloFiscal_data();
    void moduloFiscal();
    void idiomaGuardado_data();
    void idiomaGuardado();
    void escritaFalhada();
    void rodaSoMudaCampoComFoco();
    void tecladoNosCampos_data();
    void tecladoNosCampos();
    void separadorGeralNasTresLinguas();

    void normalizarPortaCom_data();
    void normalizarPortaCom();
    void descreverParametrosCom_data();
    void descreverParametrosCom();
    void listasDeDispositivos();
    void semDispositivos();
    void dialogoDaPorta_data();
    void dialogoDaPorta();
    void paginaDeTeste();
    void paginaDeTesteFalhada();
    void destinoEmBrancoNaoEnvia();

private:
    // Kept as a member so that the folder lasts as long as the test object; a QTemporaryDir
    // removes its folder when it is destroyed, and the settings are written there until the last
    // test.
    QTemporaryDir pastaDefinicoes;
};

void TstGestaoConfig::initTestCase()
{
    QVERIFY(pastaDefinicoes.isValid());
    // A QSettings built without arguments finds its store through these two names. They and the
    // paths below are set before the first QSettings object is made, because a path changed later
    // does not move objects already open.
    QCoreApplication::setOrganizationName(QStringLiteral("Corvalinte"));
    QCoreApplication::setApplicationName(QStringLiteral("Corvalinte POS"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, pastaDefinicoes.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pastaDefinicoes.path());
    // The functions return the lists as they stand at the moment of the call, so installing them
    // once is enough for the whole run.
    DispositivosSistema::definirFontes([] { return impressorasTeste; }, [] { return portasTeste; });
}

void TstGestaoConfig::init()
{
    impressorasTeste.clear();
    portasTeste.clear();
    // Emptied as a whole, not key by key: dialogoDaPorta counts the keys in the entire store, so
    // one entry left by an earlier row would fail it.
    QSettings().clear();
}

void TstGestaoConfig::cleanup()
{
    // By now the test function has returned, also after a failed check, and its local widgets are
    // gone. What is closed here are windows that outlived it. The list is a copy, so closing a
    // window does not disturb the loop.
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
    // A test may end in another language or fiscal module, as idiomaGuardado does with "nl", and
    // the next one would start from it. No database is passed because the one the test used was
    // destroyed with its local variables.
    I18n::carregarIdiomaGlobal(nullptr);
    AppFiscal::carregar(nullptr);
}

void TstGestaoConfig::abasDaPagina()
{
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    auto *paginas = filho<QStackedWidget>(&w, "paginasGestao");
    QCOMPARE(paginas->widget(2)->objectName(), QStringLiteral("paginaConfiguracoes"));

    // Reads the titles in tab order, so the comparisons below fix the order of the tabs as well as
    // their wording. Other tests depend on it: listasDeDispositivos reaches the devices through
    // index 2 and then index 1.
    auto titulos = [](QTabWidget *tabs) {
        QStringList l;
        for (int i = 0; i < tabs->count(); ++i)
            l << tabs->tabText(i);
        return l;
    };
    auto *config = filho<QTabWidget>(&w, "tabsConfiguracoes");
    // Taken while the language is still the first one. After the switch it serves as the old text:
    // a title that merely equals tx() would also pass if the language had not changed at all, so
    // the zones title must differ from this list too.
    const QStringList esperado = { tx("gestao.config_tab_geral"), tx("gestao.config_tab_loja"),
        tx("gestao.config_tab_perifericos"), tx("gestao.config_tab_zonas_mesas"), tx("gestao.config_tab_utilitarios") };
    QCOMPARE(titulos(config), esperado);
    QCOMPARE(config->widget(0)->objectName(), QStringLiteral("tabConfigGeral"));
    QCOMPARE(config->widget(1)->objectName(), QStringLiteral("tabConfigLoja"));
    QCOMPARE(config->widget(4)->objectName(), QStringLiteral("tabUtilitarios"));
    auto *perifericos = filho<QTabWidget>(&w, "tabsPerifericos");
    QCOMPARE(titulos(perifericos),
        (QStringList { tx("gestao.config_tab_seccoes"), tx("gestao.config_tab_dispositivos"),
            tx("gestao.config_tab_impressoras") }));
    QCOMPARE(perifericos->widget(1)->objectName(), QStringLiteral("tabDispositivos"));
    auto *zonasMesas = filho<QTabWidget>(&w, "tabsZonasMesas");
    QCOMPARE(titulos(zonasMesas), (QStringList { tx("gestao.config_tab_zonas"), tx("gestao.config_tab_mesas") }));

    // After a login in another language every title, label and button follows.
    I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en"));
    // Changing the global language does not touch widgets already built; their texts are replaced
    // when aplicarIdioma runs. idiomaGuardado relies on the same rule from the other side, with a
    // button still in Portuguese after a save in Dutch.
    w.aplicarIdioma();
    QVERIFY(config->tabText(3) != esperado.at(3));
    QCOMPARE(config->tabText(3), tx("gestao.config_tab_zonas_mesas"));
    QCOMPARE(titulos(config).at(0), tx("gestao.config_tab_geral"));
    QCOMPARE(perifericos->tabText(2), tx("gestao.config_tab_impressoras"));
    QCOMPARE(zonasMesas->tabText(1), tx("gestao.config_tab_mesas"));
    QCOMPARE(filho<QPushButton>(&w, "botaoGuardarGeral")->text(), tx("gestao.config_geral_guardar"));
    // Some texts have one key for Windows and another for Linux. The expected text goes through
    // the same choice of key, so the test holds on either system.
    QCOMPARE(filho<QLabel>(&w, "rotuloPortasCom")->text(), tx(gestao::chaveDoSistema("gestao.config_portas_com_titulo", "gestao.config_portas_com_titulo_linux")));
    QCOMPARE(filho<QLineEdit>(&w, "campoTesteDestino")->placeholderText(), tx(gestao::chaveDoSistema("gestao.config_testar_placeholder", "gestao.config_testar_placeholder_linux")));
    QCOMPARE(filho<QTableWidget>(&w, "tabelaPortasCom")->horizontalHeaderItem(2)->text(),
        tx("gestao.config_col_velocidade"));
    // The labels of the general, store-link, peripherals and zones-and-tables tabs (the
    // utilities tab registers its own too).
    const auto rotulos = filho<QWidget>(&w, "tabConfigGeral")->findChildren<QLabel *>()
        + filho<QWidget>(&w, "tabConfigLoja")->findChildren<QLabel *>() + perifericos->findChildren<QLabel *>()
        + zonasMesas->findChildren<QLabel *>();
    // Counts the labels that carry a translation key, so the loop cannot pass by finding none. The
    // sum is 3 + 2 + 11 + 1 + 4 + 6 = 27; a label added with a key to one of these four tabs
    // changes it, while labels without a key are skipped.
    int comChave = 0;
    for (QLabel *l : rotulos) {
        const QString chave = l->property("i18nKey").toString();
        if (chave.isEmpty())
            continue;
        ++comChave;
        QCOMPARE(l->text(), I18n::t(chave));
    }
    // Three card titles, two notices, eleven field labels, the test box's title, the
    // notices of the sections, printers, zones and tables tabs, and the store-link tab's
    // title, note and four row names.
    QCOMPARE(comChave, 27);
}

void TstGestaoConfig::refrescoMostraOGuardado()
{
    BdTeste t(lojaNova());
    // OR REPLACE because the template store may already hold a row for one of these keys. The
    // values differ from the defaults on purpose of the check: spaces around the name, Dutch, and
    // the module "IE", which is neither the first item nor the usual "PT".
    QVERIFY(t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES "
                                 "('loja_nome', ' Café Sol '), ('loja_cp', '1000-001'), "
                                 "('idioma', 'nl'), ('fiscal_modulo', 'IE')")));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // Exactly as stored, spaces included; a key without a row reads as empty.
    QCOMPARE(campoLoja(&w, QStringLiteral("loja_nome"))->text(), QStringLiteral(" Café Sol "));
    QCOMPARE(campoLoja(&w, QStringLiteral("loja_cp"))->text(), QStringLiteral("1000-001"));
    QCOMPARE(campoLoja(&w, QStringLiteral("loja_slogan"))->text(), QString());
    auto *idioma = filho<QComboBox>(&w, "comboIdioma");
    QCOMPARE(idioma->count(), 3);
    // English being first matters beyond looks: a stored language that matches no item is shown as
    // item 0, as idiomaGuardado checks with "xx".
    QCOMPARE(idioma->itemText(0), QStringLiteral("English"));
    QCOMPARE(idioma->currentText(), QStringLiteral("Nederlands"));
    auto *modulo = filho<QComboBox>(&w, "comboModuloFiscal");
    QCOMPARE(modulo->count(), 4);
    // The flag is written as two regional indicator characters, here the letters P and T, followed
    // by the name. The item's data holds the plain code, and it is the code that is compared and
    // stored.
    QCOMPARE(modulo->itemText(0), QStringLiteral("\U0001F1F5\U0001F1F9 Portugal"));
    QCOMPARE(modulo->itemText(3), QStringLiteral("\U0001F1F3\U0001F1F1 Países Baixos"));
    QCOMPARE(modulo->currentData().toString(), QStringLiteral("IE"));
    QVERIFY(modulo->isEnabled());
    auto *linha = filho<QLabel>(&w, "rotuloModuloFiscal");
    QCOMPARE(linha->text(), tx("gestao.config_geral_fiscal_aviso"));
    QVERIFY(linha->styleSheet().contains(QStringLiteral("#d97706")));

    // Once a document exists the module is locked, greyed and said to be so in red.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    // The same widget is refreshed, not a new one built, so the lock has to take hold in a console
    // that was already open when the first document was issued.
    w.atualizarTudo();
    QVERIFY(!modulo->isEnabled());
    QCOMPARE(linha->text(), tx("gestao.config_geral_fiscal_bloqueado"));
    QVERIFY(linha->styleSheet().contains(QStringLiteral("#f87171")));
}

void TstGestaoConfig::refrescoPerguntaAntesDeDescartar_data()
{
    // clang-format off
    QTest::addColumn<QString>("nomeEscrito");    // empty: the name field is left alone
    QTest::addColumn<QString>("idiomaEscolhido"); // empty: the language is left alone
    QTest::addColumn<bool>("responderSim");
    QTest::addColumn<bool>("pergunta");
    QTest::addColumn<bool>("mantem");
    // With no edits there must be no question, so the answer column of this row goes unused. In
    // the other rows a question comes, and the edit survives exactly when the answer is no.
    QTest::newRow("sem edicoes") << QString() << QString() << false << false << false;
    QTest::newRow("nome, nao") << "Café Novo" << QString() << false << true << true;
    QTest::newRow("nome, sim") << "Café Novo" << QString() << true << true << false;
    QTest::newRow("idioma, nao") << QString() << "nl" << false << true << true;
    QTest::newRow("idioma, sim") << QString() << "nl" << true << true << false;
    // clang-format on
}

void TstGestaoConfig::refrescoPerguntaAntesDeDescartar()
{
    QFETCH(QString, nomeEscrito);
    QFETCH(QString, idiomaEscolhido);
    QFETCH(bool, responderSim);
    QFETCH(bool, pergunta);
    QFETCH(bool, mantem);
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES "
                                 "('loja_nome', 'Café Sol'), ('idioma', 'pt')")));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *nome = campoLoja(&w, QStringLiteral("loja_nome"));
    auto *idioma = filho<QComboBox>(&w, "comboIdioma");
    if (!nomeEscrito.isEmpty())
        nome->setText(nomeEscrito);
    if (!idiomaEscolhido.isEmpty())
        idioma->setCurrentIndex(idioma->findData(idiomaEscolhido));
    // Remembers what both controls show, not just the edited one. In the row "idioma, nao" the
    // name was left alone, so this holds "Café Sol" and the comparison also proves that the
    // untouched field did not move.
    const QString nomeNoEcra = nome->text();
    const QString idiomaNoEcra = idioma->currentData().toString();

    RoteiroModal roteiro({ responder(responderSim) });
    filho<QPushButton>(&w, "botaoAtualizarGestao")->click();
    // The whole list of boxes is compared, so a question asked twice, or one asked with nothing
    // edited, fails as surely as a missing one.
    QCOMPARE(roteiro.mensagens,
        pergunta ? QStringList { caixa(tx("gestao.config_tab_geral"), tx("gestao.config_descartar_pergunta")) }
                 : QStringList());
    QCOMPARE(roteiro.inesperados, 0);
    // "No" keeps what was typed; "Yes", or nothing to lose, shows the stored settings.
    QCOMPARE(nome->text(), mantem ? nomeNoEcra : QStringLiteral("Café Sol"));
    QCOMPARE(idioma->currentData().toString(), mantem ? idiomaNoEcra : QStringLiteral("pt"));
    // Either way nothing is written.
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'loja_nome'")).toString(),
        QStringLiteral("Café Sol"));
    QCOMPARE(
        t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'idioma'")).toString(), QStringLiteral("pt"));
}

void TstGestaoConfig::guardarLinhasAparadas_data()
{
    // clang-format off
    QTest::addColumn<QString>("nome");
    // The trimmed name, expected both in the database and in the signal. A name of spaces alone
    // becomes an empty string; it is still saved and announced, not refused.
    QTest::addColumn<QString>("nomeEmitido");
    QTest::newRow("nome com espacos") << QStringLiteral("  Café Central  ") << QStringLiteral("Café Central");
    QTest::newRow("nome em branco") << QStringLiteral("   ") << QString();
    // clang-format on
}

void TstGestaoConfig::guardarLinhasAparadas()
{
    QFETCH(QString, nome);
    QFETCH(QString, nomeEmitido);
    BdTeste t(lojaNova());
    // Gives the site a stored value first, so that clearing its field has to overwrite a row. A
    // save that skipped empty fields would leave "antigo.pt" behind.
    QVERIFY(t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('loja_site', 'antigo.pt')")));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // Each field gets a different text, so a value written under the wrong key shows up. The
    // spaces around it must be gone after the save: " valor 3 " is stored as "valor 3". The name
    // and the site are set after the loop because the loop fills them too.
    for (int i = 0; i < chavesLoja.size(); ++i)
        campoLoja(&w, chavesLoja.at(i))->setText(QStringLiteral(" valor %1 ").arg(i));
    campoLoja(&w, QStringLiteral("loja_nome"))->setText(nome);
    campoLoja(&w, QStringLiteral("loja_site"))->clear();
    QSignalSpy nomeSpy(&w, &GestaoWidget::nomeLojaAtualizado);

    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoGuardarGeral")->click();
    // Saving without changing the module asks nothing, and with neither the language nor
    // the module changed nothing needs a restart.
    QCOMPARE(
        roteiro.mensagens, QStringList { caixa(tx("gestao.config_tab_geral"), tx("gestao.config_geral_guardado")) });
    QCOMPARE(roteiro.inesperados, 0);

    // Builds the rows as "key|value", for instance "loja_nif|valor 3", with the name and the site
    // as the two exceptions. Both lists are sorted because the query asks for no order. The query
    // takes in other store keys as well, so a save that wrote an extra one would fail here.
    QStringList esperado;
    for (int i = 0; i < chavesLoja.size(); ++i) {
        QString valor = QStringLiteral("valor %1").arg(i);
        if (i == 0)
            valor = nomeEmitido;
        else if (chavesLoja.at(i) == QLatin1String("loja_site"))
            valor.clear();
        esperado << chavesLoja.at(i) + QLatin1Char('|') + valor;
    }
    esperado << QStringLiteral("idioma|pt");
    esperado.sort();
    QStringList guardado = t.linhasTexto(
        QStringLiteral("SELECT chave, valor FROM config WHERE chave LIKE 'loja_%' OR chave = 'idioma'"));
    guardado.sort();
    QCOMPARE(guardado, esperado);
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'fiscal_modulo'")).toString(),
        QStringLiteral("PT"));
    // One save announces the name once, already trimmed, so a listener can show it without
    // cleaning it up.
    QCOMPARE(nomeSpy.size(), 1);
    QCOMPARE(nomeSpy.at(0).at(0).toString(), nomeEmitido);
    // The fiscal context holds what was written, and the screen shows it back.
    QCOMPARE(AppFiscal::campoLoja(QStringLiteral("morada")), QStringLiteral("valor 7"));
    QCOMPARE(campoLoja(&w, QStringLiteral("loja_pais"))->text(), QStringLiteral("valor 10"));
}

void TstGestaoConfig::moduloFiscal_data()
{
    // clang-format off
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<bool>("comDocumentos");
    QTest::addColumn<QString>("escolha");
    // 1 sim, 0 nao, -1 no question expected.
    QTest::addColumn<int>("resposta");
    QTest::addColumn<bool>("documentoAntesDaResposta");
    QTest::addColumn<QString>("deTexto");
    QTest::addColumn<QString>("moduloFinal");
    QTest::addColumn<bool>("aviso");

    // The question names the old module by its item text, flag included, so these must match the
    // texts of the combo box exactly.
    const QString portugal = QStringLiteral("\U0001F1F5\U0001F1F9 Portugal");
    const QString mocambique = QStringLiteral("\U0001F1F2\U0001F1FF Moçambique");
    QTest::newRow("sem mudanca") << "PT" << false << "PT" << -1 << false << QString() << "PT" << false;
    QTest::newRow("mudanca recusada") << "PT" << false << "MZ" << 0 << false << portugal << "PT" << false;
    QTest::newRow("mudanca aceite") << "PT" << false << "MZ" << 1 << false << portugal << "MZ" << false;
    // A document appears while the question is open. The answer is yes, yet the module stays "PT"
    // and a notice follows, which means the lock is looked at again after the answer and not just
    // when the page was drawn.
    QTest::newRow("documento antes da resposta") << "PT" << false << "MZ" << 1 << true << portugal << "PT" << true;
    // The combo box is locked here, so the test leaves it alone and the "MZ" of this row is not
    // chosen. No question is expected.
    QTest::newRow("com documentos") << "PT" << true << "MZ" << -1 << false << QString() << "PT" << false;
    // The stored "pt" matches no item, so the box shows item 0, Portugal, whose code is "PT".
    // Saving compares "PT" with "pt", finds a change and asks. No item carries the old code, so
    // the question shows the bare "pt" in place of a country name.
    QTest::newRow("pt em minusculas") << "pt" << false << "PT" << 1 << false << "pt" << "PT" << false;
    QTest::newRow("de mocambique") << "MZ" << false << "NL" << 1 << false << mocambique << "NL" << false;
    // clang-format on
}

void TstGestaoConfig::moduloFiscal()
{
    QFETCH(QString, guardado);
    QFETCH(bool, comDocumentos);
    QFETCH(QString, escolha);
    QFETCH(int, resposta);
    QFETCH(bool, documentoAntesDaResposta);
    QFETCH(QString, deTexto);
    QFETCH(QString, moduloFinal);
    QFETCH(bool, aviso);

    BdTeste t(lojaNova());
    QVERIFY(t.sql(
        QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('fiscal_modulo', '%1')").arg(guardado)));
    if (comDocumentos)
        QVERIFY(inserirDocTeste(t, DocTeste()));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *modulo = filho<QComboBox>(&w, "comboModuloFiscal");
    // A stored code that matches no item shows the first one.
    if (guardado == QLatin1String("pt"))
        QCOMPARE(modulo->currentIndex(), 0);
    // setCurrentIndex from code works even on a disabled box, so the choice is skipped when
    // documents exist; otherwise the test would do what a user cannot.
    if (!comDocumentos)
        modulo->setCurrentIndex(modulo->findData(escolha));
    campoLoja(&w, QStringLiteral("loja_nome"))->setText(QStringLiteral("Loja"));

    const QString titulo = tx("gestao.config_tab_geral");
    RoteiroModal roteiro;
    QStringList esperado;
    // Answers are queued in the order the boxes appear: the question, then the notice that the
    // module is locked, then the closing box. For "documento antes da resposta" all three come;
    // for "sem mudanca" just the last.
    if (resposta >= 0) {
        // The document is inserted inside the answer, while the question is on screen, to place it
        // between the first look at the lock and the write. responder() gives back a function,
        // which is then called with the dialog.
        roteiro.juntar([&](QDialog *d) {
            if (documentoAntesDaResposta)
                inserirDocTeste(t, DocTeste());
            return responder(resposta == 1)(d);
        });
        // The new module's text is read before the click. After the save the refresh may have put
        // the box back on the stored module, and currentText() would then name the old one.
        esperado << caixa(titulo,
            tx("gestao.config_geral_fiscal_confirmar",
                { { QStringLiteral("de"), deTexto }, { QStringLiteral("para"), modulo->currentText() } }));
    }
    if (aviso) {
        roteiro.juntar(RoteiroModal::ok());
        esperado << caixa(titulo, tx("gestao.config_geral_fiscal_bloqueado"));
    }
    roteiro.juntar(RoteiroModal::ok());
    // Only a module really written asks for a restart.
    esperado << caixa(titulo,
        tx(resposta == 1 && !aviso ? "gestao.config_geral_guardar_ok" : "gestao.config_geral_guardado"));

    filho<QPushButton>(&w, "botaoGuardarGeral")->click();
    QCOMPARE(roteiro.mensagens, esperado);
    QCOMPARE(roteiro.inesperados, 0);
    // Database, fiscal context and box are checked one by one because they are three copies of the
    // same value; after a refused change each must be back at "PT".
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'fiscal_modulo'")).toString(), moduloFinal);
    QCOMPARE(AppFiscal::modulo(), moduloFinal);
    // The rest of the save is carried out whatever happened to the module.
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'loja_nome'")).toString(),
        QStringLiteral("Loja"));
    // The refresh shows the stored module again.
    QCOMPARE(modulo->currentData().toString(), moduloFinal);
}

void TstGestaoConfig::idiomaGuardado_data()
{
    // clang-format off
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<QString>("escolha");
    QTest::addColumn<QString>("final");
    // The unknown code shows English, and saving without touching the box stores "en" in place of
    // "xx". That counts as a language change, so the closing box is the one that asks for a
    // restart.
    QTest::newRow("codigo desconhecido") << "xx" << "English" << QString() << "en";
    // Codes are matched with their case: "PT" is not "pt", so it is treated like an unknown code
    // and falls to English.
    QTest::newRow("maiusculas nao servem") << "PT" << "English" << QString() << "en";
    QTest::newRow("escolhido nl") << "pt" << "Português" << "nl" << "nl";
    // clang-format on
}

void TstGestaoConfig::idiomaGuardado()
{
    QFETCH(QString, guardado);
    QFETCH(QString, mostrado);
    QFETCH(QString, escolha);
    QFETCH(QString, final);
    BdTeste t(lojaNova());
    QVERIFY(
        t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('idioma', '%1')").arg(guardado)));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *idioma = filho<QComboBox>(&w, "comboIdioma");
    QCOMPARE(idioma->currentText(), mostrado);
    if (!escolha.isEmpty())
        idioma->setCurrentIndex(idioma->findData(escolha));

    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoGuardarGeral")->click();
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'idioma'")).toString(), final);
    QCOMPARE(I18n::linguaAtual(), final);
    // The closing box already speaks the new language; the tab titles wait for a login.
    QCOMPARE(
        roteiro.mensagens, QStringList { caixa(tx("gestao.config_tab_geral"), tx("gestao.config_geral_guardar_ok")) });
    // Compared with the Portuguese dictionary and not with tx(), because tx() already answers in
    // the language just saved while the button keeps the text it was built with.
    QCOMPARE(filho<QPushButton>(&w, "botaoGuardarGeral")->text(),
        I18n::dicionarioPt().value(QStringLiteral("gestao.config_geral_guardar")));
}

void TstGestaoConfig::rodaSoMudaCampoComFoco()
{
    BdTeste t;
    GestaoWidget w(t.db());
    w.definirOperador(1);
    w.atualizarTudo();
    // A short window: the settings page scrolls.
    w.resize(1024, 480);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    filho<QPushButton>(&w, "navConfiguracoes")->click();
    // Lets the page lay itself out after the switch; the scroll bar's maximum, checked below, is
    // worked out from that layout.
    QCoreApplication::processEvents();
    auto *idioma = filho<QComboBox>(&w, "comboIdioma");
    // Climbs from the language box to the nearest scroll area around it, so the test does not
    // depend on how many containers lie between them.
    QScrollArea *pagina = nullptr;
    for (QWidget *p = idioma->parentWidget(); p && !pagina; p = p->parentWidget())
        pagina = qobject_cast<QScrollArea *>(p);
    QVERIFY(pagina);
    QVERIFY(pagina->verticalScrollBar()->maximum() > 0);
    const int indice = idioma->currentIndex();
    // Sends one wheel step to the middle of the target; 120 is one notch, and a negative value
    // rolls down. The event goes straight to the widget, and one the widget ignores is passed on
    // by Qt to its parents, which is how a notch over a box reaches the page.
    auto rodar = [](QWidget *alvo, int passo) {
        const QPointF meio(alvo->width() / 2.0, alvo->height() / 2.0);
        QWheelEvent roda(meio, alvo->mapToGlobal(meio), QPoint(), QPoint(0, passo), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(alvo, &roda);
    };

    // Passing over the language box: the page scrolls and the language stays.
    QVERIFY(!idioma->hasFocus());
    // With Qt::WheelFocus, the usual policy of a combo box, the first notch would give the box the
    // focus and the following ones would change its value. StrongFocus takes focus by click and by
    // Tab, not by the wheel.
    QCOMPARE(idioma->focusPolicy(), Qt::StrongFocus);
    pagina->verticalScrollBar()->setValue(0);
    rodar(idioma, -120);
    QCOMPARE(idioma->currentIndex(), indice);
    QVERIFY(pagina->verticalScrollBar()->value() > 0);
    // The other direction is tried too, because a box standing at one end of its list cannot move
    // further that way and would pass the first check by chance.
    rodar(idioma, 120);
    QCOMPARE(idioma->currentIndex(), indice);

    // Tapped into, the box answers the wheel.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    idioma->setFocus();
    // Focus and activation come through the window system and may arrive late, so the test waits
    // for them instead of reading them once.
    QTRY_VERIFY(idioma->hasFocus());
    // Picks a direction in which the box can move: down goes to the next item, up to the previous
    // one. With three languages and index 2, 3 < 3 is false, so it rolls up to index 1.
    rodar(idioma, indice + 1 < idioma->count() ? -120 : 120);
    QVERIFY(idioma->currentIndex() != indice);

    // An editor's boxes alike: the printer editor's kind keeps its value.
    int tipoAntes = -1;
    // The two start values differ, so the final comparison fails if the editor never opens and the
    // script never runs.
    int tipoDepois = -2;
    RoteiroModal roteiro({ [&](QDialog *d) {
        auto *tipo = d->findChild<QComboBox *>(QStringLiteral("comboTipo"));
        tipoAntes = tipo->currentIndex();
        rodar(tipo, -120);
        tipoDepois = tipo->currentIndex();
        return int(QDialog::Rejected);
    } });
    filho<QPushButton>(&w, "botaoNovaImpressora")->click();
    QCOMPARE(tipoDepois, tipoAntes);
}

void TstGestaoConfig::escritaFalhada()
{
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('loja_nome', 'Antiga'), "
                                 "('loja_cp', '1000')")));
    // The trigger fires on an update, hence the "loja_cp" row stored above. ABORT undoes just the
    // statement that failed, so the name still being "Antiga" at the end shows that the save as a
    // whole left nothing behind.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar_cp BEFORE UPDATE ON config WHEN NEW.chave = 'loja_cp' "
                                 "BEGIN SELECT RAISE(ABORT, 'codigo postal recusado'); END")));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    campoLoja(&w, QStringLiteral("loja_nome"))->setText(QStringLiteral("Nova"));
    campoLoja(&w, QStringLiteral("loja_cp"))->setText(QStringLiteral("2000"));
    // Chooses English, a change from the language in use, so the checks below can tell whether a
    // failed save switched the language all the same.
    filho<QComboBox>(&w, "comboIdioma")->setCurrentIndex(0);
    const QVariant idiomaAntes = t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'idioma'"));
    QSignalSpy nomeSpy(&w, &GestaoWidget::nomeLojaAtualizado);

    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoGuardarGeral")->click();
    QCOMPARE(roteiro.mensagens.size(), 1);
    // The recorded box is its title and its text joined by "|". The title must be the error one,
    // and the text must carry the database's own message, so the cause reaches the user.
    QVERIFY2(
        roteiro.mensagens.at(0).startsWith(tx("comum.erro") + QLatin1Char('|')), qPrintable(roteiro.mensagens.at(0)));
    QVERIFY(roteiro.mensagens.at(0).contains(QStringLiteral("codigo postal recusado")));
    QCOMPARE(roteiro.inesperados, 0);
    // Nothing was written, nothing announced, the language unchanged, and the typed
    // values stay on screen for another try.
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'loja_nome'")).toString(),
        QStringLiteral("Antiga"));
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'idioma'")), idiomaAntes);
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("pt"));
    QCOMPARE(nomeSpy.size(), 0);
    QCOMPARE(campoLoja(&w, QStringLiteral("loja_nome"))->text(), QStringLiteral("Nova"));
}

void TstGestaoConfig::tecladoNosCampos_data()
{
    // clang-format off
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("nome") << "loja_nome" << "gestao.config_geral_nome";
    QTest::newRow("nif") << "loja_nif" << "gestao.config_geral_nif";
    QTest::newRow("telefone") << "loja_telefone" << "gestao.config_geral_telefone";
    QTest::newRow("codigo postal") << "loja_cp" << "gestao.config_geral_cp";
    // clang-format on
}

void TstGestaoConfig::tecladoNosCampos()
{
    QFETCH(QString, chave);
    QFETCH(QString, rotulo);
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    QLineEdit *campo = campoLoja(&w, chave);
    // The field itself takes any length typed on a real keyboard.
    const QString longo(70, QLatin1Char('9'));
    campo->setText(longo);
    QCOMPARE(campo->text(), longo);

    QString classe;
    // Accepts the keyboard without typing, so what returns to the field is the text the dialog was
    // opened with. Of the 70 nines it holds 60, and accepting cuts the field to those.
    RoteiroModal roteiro({ [&](QDialog *d) {
        classe = QString::fromLatin1(d->metaObject()->className());
        return int(QDialog::Accepted);
    } });
    // The press alone opens the keyboard, and this call comes back once the dialog is closed, so
    // the script has to be ready before it.
    QTest::mousePress(campo, Qt::LeftButton);
    QCOMPARE(classe, QStringLiteral("AlfanumericoKeypadDialog"));
    QCOMPARE(roteiro.titulos, QStringList { I18n::t(rotulo) });
    // The keyboard holds 60 characters at most.
    QCOMPARE(campo->text(), longo.left(60));
}

void TstGestaoConfig::separadorGeralNasTresLinguas()
{
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES "
                                 "('loja_nome', 'Restaurante O Cantinho do Avillez'), "
                                 "('loja_morada', 'Rua Duques de Bragança, 7'), ('loja_email', 'geral@cantinho.pt')")));
    for (const QString &lingua : { QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl") }) {
        // Set before the console is built, and a new console is made for each language, so no text
        // is carried over from the previous round.
        I18n::definirIdiomaGlobal(t.db(), lingua);
        GestaoWidget w(t.db());
        w.definirOperador(1);
        w.aplicarIdioma();
        filho<QPushButton>(&w, "navConfiguracoes")->click();
        // Tall enough that the general tab needs no scrolling: every text is on screen.
        w.resize(1366, 1300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QStringList cortados = textosCortados(filho<QWidget>(&w, "tabConfigGeral"));
        QVERIFY2(cortados.isEmpty(), qPrintable(lingua + QLatin1Char('\n') + cortados.join(QLatin1Char('\n'))));
        QVERIFY(w.grab().save(
            pastaArtefactos() + QStringLiteral("/gestao_config_geral_") + lingua + QStringLiteral(".png")));
        // As it shows on the till's screen.
        w.resize(1366, 768);
        // The resize is laid out when events are processed; without this the picture could show
        // the layout of the tall window.
        QCoreApplication::processEvents();
        QVERIFY(w.grab().save(
            pastaArtefactos() + QStringLiteral("/gestao_config_geral_1366x768_") + lingua + QStringLiteral(".png")));
        w.close();
    }
}

void TstGestaoConfig::normalizarPortaCom_data()
{
    // clang-format off
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("com3") << "com3" << "COM3";
    // Once the name begins with "com" in any case, the whole name goes to upper case, not just the
    // prefix: "Com12a" becomes "COM12A".
    QTest::newRow("Com12a") << "Com12a" << "COM12A";
    QTest::newRow("COM4") << "COM4" << "COM4";
    QTest::newRow("ttyUSB0") << "ttyUSB0" << "ttyUSB0";
    // The name is taken as it comes. With a space in front it does not begin with "com", so it is
    // returned unchanged, space included.
    QTest::newRow("sem aparar") << " com3" << " com3";
    QTest::newRow("vazio") << "" << "";
    // clang-format on
}

void TstGestaoConfig::normalizarPortaCom()
{
    QFETCH(QString, nome);
    QFETCH(QString, esperado);
    QCOMPARE(GestaoWidget::normalizarPortaCom(nome), esperado);
}

void TstGestaoConfig::descreverParametrosCom_data()
{
    // clang-format off
    QTest::addColumn<QString>("parametros");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("por defeito") << "9600:N:1" << "9600 baud, 8N1";
    // The text is split at the colons into speed, parity and stop bits. Here the stop bits are
    // missing and become 1, while the parity keeps its lower case: "8" + "e" + "1".
    QTest::newRow("paridade como guardada") << "19200:e" << "19200 baud, 8e1";
    QTest::newRow("so a velocidade") << "230400" << "230400 baud, 8N1";
    QTest::newRow("partes a mais") << "9600:O:2:x" << "9600 baud, 8O2";
    // A part that is present but empty is not replaced by its default as a missing one is. The
    // parity adds nothing, and "8" followed by "1.5" reads "81.5".
    QTest::newRow("parte vazia") << "9600::1.5" << "9600 baud, 81.5";
    // clang-format on
}

void TstGestaoConfig::descreverParametrosCom()
{
    QFETCH(QString, parametros);
    QFETCH(QString, esperado);
    QCOMPARE(GestaoWidget::descreverParametrosCom(parametros), esperado);
}

void TstGestaoConfig::listasDeDispositivos()
{
    impressorasTeste = { { QStringLiteral("Cozinha"), false }, { QStringLiteral("Balcao"), true } };
    portasTeste
        = { { QStringLiteral("com3"), QStringLiteral("USB-Serial") }, { QStringLiteral("ttyUSB0"), QString() } };
    // Stored under "COM3" while the system reports "com3": the row finds these parameters because
    // the name is normalised before the lookup.
    QSettings().setValue(QStringLiteral("portas_com/COM3"), QStringLiteral("19200:E:1"));
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());

    auto *lista = filho<QListWidget>(&w, "listaImpressorasWindows");
    // The star follows the printer whose flag is true, and the list keeps the order in which the
    // system gave the printers instead of sorting them.
    QCOMPARE(textosLista(lista), (QStringList { QStringLiteral("Cozinha"), QStringLiteral("Balcao  ★") }));
    auto *tabela = filho<QTableWidget>(&w, "tabelaPortasCom");
    QCOMPARE(tabela->rowCount(), 2);
    QCOMPARE(celulas(tabela, 0),
        (QStringList { QStringLiteral("COM3"), QStringLiteral("USB-Serial"), QStringLiteral("19200 baud, 8E1") }));
    // A port without a description shows a dash, and one without stored parameters shows the
    // default of 9600 baud, 8N1. Its name does not begin with "com", so its case is kept.
    QCOMPARE(celulas(tabela, 1),
        (QStringList { QStringLiteral("ttyUSB0"), QStringLiteral("—"), QStringLiteral("9600 baud, 8N1") }));
    auto *botao = qobject_cast<QPushButton *>(tabela->cellWidget(1, 3));
    QVERIFY(botao);
    QCOMPARE(botao->text(), tx("gestao.config_com_botao"));

    // A double tap on a port copies it into the test field.
    auto *campo = filho<QLineEdit>(&w, "campoTesteDestino");
    // The signal is emitted directly because the window is not shown yet. Column 2 is the one
    // tapped, yet the name from column 0 is copied, so a tap anywhere on the row works alike.
    emit tabela->cellDoubleClicked(1, 2);
    QCOMPARE(campo->text(), QStringLiteral("ttyUSB0"));

    // The lists are read again only on the refresh button.
    portasTeste.append({ QStringLiteral("ttyS0"), QStringLiteral("Porta fisica") });
    impressorasTeste.removeFirst();
    w.atualizarTudo();
    QCOMPARE(tabela->rowCount(), 2);
    filho<QPushButton>(&w, "botaoAtualizarDispositivos")->click();
    QCOMPARE(tabela->rowCount(), 3);
    QCOMPARE(tabela->item(2, 0)->text(), QStringLiteral("ttyS0"));
    QCOMPARE(textosLista(lista), QStringList { QStringLiteral("Balcao  ★") });

    w.definirOperador(1);
    filho<QPushButton>(&w, "navConfiguracoes")->click();
    // Brings the devices tab to the front through both levels of tabs, since the picture and the
    // search for cut texts below are about what is on screen.
    filho<QTabWidget>(&w, "tabsConfiguracoes")->setCurrentIndex(2);
    filho<QTabWidget>(&w, "tabsPerifericos")->setCurrentIndex(1);
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_config_dispositivos.png")));
    // With room for the whole tab, every text shows whole.
    w.resize(1366, 1000);
    QCoreApplication::processEvents();
    const QStringList cortados = textosCortados(filho<QWidget>(&w, "tabDispositivos"));
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
}

void TstGestaoConfig::semDispositivos()
{
    // COM9 is not reported at first, so its parameters must neither add a row nor be deleted. When
    // the port appears later, its row reads "4800 baud, 8O2" from this entry.
    QSettings().setValue(QStringLiteral("portas_com/COM9"), QStringLiteral("4800:O:2"));
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    QCOMPARE(textosLista(filho<QListWidget>(&w, "listaImpressorasWindows")),
        QStringList { tx(gestao::chaveDoSistema("gestao.config_sem_impressoras_windows", "gestao.config_sem_impressoras_linux")) });
    auto *tabela = filho<QTableWidget>(&w, "tabelaPortasCom");
    QCOMPARE(tabela->rowCount(), 1);
    QCOMPARE(tabela->item(0, 0)->text(), tx(gestao::chaveDoSistema("gestao.config_sem_portas_com", "gestao.config_sem_portas_com_linux")));
    // The message takes a whole row across the four columns and has no button, so a row count of 1
    // does not by itself mean that there is one port.
    QCOMPARE(tabela->columnSpan(0, 0), 4);
    QVERIFY(!tabela->cellWidget(0, 3));
    // The message is not a port: a double tap copies nothing.
    auto *campo = filho<QLineEdit>(&w, "campoTesteDestino");
    emit tabela->cellDoubleClicked(0, 0);
    QVERIFY(campo->text().isEmpty());
    // An absent port keeps its stored entry.
    QCOMPARE(GestaoWidget::lerParametrosCom(QStringLiteral("COM9")), QStringLiteral("4800:O:2"));

    // A port that appears later gets a normal row, with no span left over.
    portasTeste = { { QStringLiteral("COM9"), QString() } };
    filho<QPushButton>(&w, "botaoAtualizarDispositivos")->click();
    QCOMPARE(tabela->columnSpan(0, 0), 1);
    QCOMPARE(celulas(tabela, 0),
        (QStringList { QStringLiteral("COM9"), QStringLiteral("—"), QStringLiteral("4800 baud, 8O2") }));
}

void TstGestaoConfig::dialogoDaPorta_data()
{
    // clang-format off
    QTest::addColumn<QString>("guardado"); // empty: never configured
    QTest::addColumn<QString>("baudInicial");
    QTest::addColumn<int>("paridadeInicial");
    QTest::addColumn<int>("stopInicial");
    QTest::addColumn<QString>("baudEscrito"); // "-": left as it opened
    QTest::addColumn<int>("stopEscolhido"); // -1: left as it opened
    QTest::addColumn<bool>("aceitar");
    QTest::addColumn<QString>("valorFinal"); // empty: nothing stored
    QTest::addColumn<QString>("campoFinal");

    QTest::newRow("nunca configurada") << "" << "9600" << 0 << 0 << "-" << -1 << true << "9600:N:1" << "COM3:9600:N:1";
    // The combo positions are N, E, O for parity and 1, 1.5, 2 for stop bits. The lower-case "e"
    // opens as position 1, the missing stop bits as position 0, and accepting writes the full form
    // "19200:E:1".
    QTest::newRow("19200:e") << "19200:e" << "19200" << 1 << 0 << "-" << -1 << true << "19200:E:1" << "COM3:19200:E:1";
    // A parity or stop value that is in neither list opens on the first item, so accepting without
    // a change replaces "X:3" by "N:1".
    QTest::newRow("fora das listas") << "9600:X:3" << "9600" << 0 << 0 << "-" << -1 << true
                                     << "9600:N:1" << "COM3:9600:N:1";
    QTest::newRow("230400 mantido") << "" << "9600" << 0 << 0 << "230400" << -1 << true
                                    << "230400:N:1" << "COM3:230400:N:1";
    // A speed of spaces alone falls back to 9600, not to the 4800 that was stored, while parity
    // and stop bits keep what the dialog shows.
    QTest::newRow("baud vazio") << "4800:O:2" << "4800" << 2 << 2 << "  " << -1 << true << "9600:O:2" << "COM3:9600:O:2";
    QTest::newRow("1.5 stop bits") << "" << "9600" << 0 << 0 << "-" << 1 << true << "9600:N:1.5" << "COM3:9600:N:1.5";
    // Cancelling after changes stores nothing and leaves the test field at "antes", the text put
    // there before the dialog opened.
    QTest::newRow("cancelado") << "" << "9600" << 0 << 0 << "19200" << 2 << false << "" << "antes";
    // clang-format on
}

void TstGestaoConfig::dialogoDaPorta()
{
    QFETCH(QString, guardado);
    QFETCH(QString, baudInicial);
    QFETCH(int, paridadeInicial);
    QFETCH(int, stopInicial);
    QFETCH(QString, baudEscrito);
    QFETCH(int, stopEscolhido);
    QFETCH(bool, aceitar);
    QFETCH(QString, valorFinal);
    QFETCH(QString, campoFinal);

    // The system reports the port in lower case; it is kept as COM3.
    portasTeste = { { QStringLiteral("com3"), QString() } };
    if (!guardado.isEmpty())
        QSettings().setValue(QStringLiteral("portas_com/COM3"), guardado);
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    auto *campo = filho<QLineEdit>(&w, "campoTesteDestino");
    campo->setText(QStringLiteral("antes"));
    auto *tabela = filho<QTableWidget>(&w, "tabelaPortasCom");

    // Filled in while the dialog is open and compared after it has closed. The check macros leave
    // the function with a plain return, which does not compile inside a function that must return
    // an int.
    QString porta, baud;
    int paridade = -1, stop = -1;
    RoteiroModal roteiro({ [&](QDialog *d) {
        porta = filho<QLabel>(d, "rotuloPortaCom")->text();
        auto *comboBaud = filho<QComboBox>(d, "comboBaudCom");
        auto *comboStop = filho<QComboBox>(d, "comboStopBitsCom");
        baud = comboBaud->currentText();
        paridade = filho<QComboBox>(d, "comboParidadeCom")->currentIndex();
        stop = comboStop->currentIndex();
        if (baudEscrito != QLatin1String("-"))
            comboBaud->setCurrentText(baudEscrito);
        if (stopEscolhido >= 0)
            comboStop->setCurrentIndex(stopEscolhido);
        return int(aceitar ? QDialog::Accepted : QDialog::Rejected);
    } });
    // The click runs the whole dialog and returns when the script has answered it, so the store,
    // the field and the table can be read right after.
    qobject_cast<QPushButton *>(tabela->cellWidget(0, 3))->click();

    QCOMPARE(roteiro.classes, QStringList { QStringLiteral("QDialog") });
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.config_com_titulo") });
    QCOMPARE(porta, QStringLiteral("COM3"));
    QCOMPARE(baud, baudInicial);
    QCOMPARE(paridade, paridadeInicial);
    QCOMPARE(stop, stopInicial);

    const QVariant lido = QSettings().value(QStringLiteral("portas_com/COM3"));
    QCOMPARE(lido.toString(), aceitar ? valorFinal : guardado);
    // Checks that there is one entry at most: a second one under the reported "com3" would be
    // counted here. Cancelling on a port never configured must leave no key at all.
    QCOMPARE(QSettings().allKeys().size(), lido.isValid() ? 1 : 0);
    QCOMPARE(campo->text(), campoFinal);
    // The row must follow the accepted value without a refresh. After a cancel the expected text
    // comes from lerParametrosCom, which also covers a port with nothing stored.
    QCOMPARE(tabela->item(0, 2)->text(),
        GestaoWidget::descreverParametrosCom(
            aceitar ? valorFinal : GestaoWidget::lerParametrosCom(QStringLiteral("COM3"))));
}

void TstGestaoConfig::paginaDeTeste()
{
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar());
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    auto *campo = filho<QLineEdit>(&w, "campoTesteDestino");
    // The spaces must be trimmed before connecting, and also from the page, since the bytes
    // expected below contain the destination without them.
    campo->setText(QStringLiteral("  ") + impressora.destino() + QStringLiteral(" "));
    filho<QPushButton>(&w, "botaoTestarDestino")->click();
    QVERIFY(impressora.esperarLigacoes(1));
    // Waiting for one connection would also pass with two, so the count is checked apart: one
    // press sends one page.
    QCOMPARE(impressora.ligacoes().size(), 1);
    QCOMPARE(impressora.ligacoes().at(0), bytesPaginaTeste("CorvalintePOS - quorvex", impressora.destino()));
    auto *resultado = filho<QLabel>(&w, "rotuloResultadoTeste");
    QCOMPARE(resultado->text(), tx("gestao.config_teste_ok"));
    QVERIFY(resultado->styleSheet().contains(QStringLiteral("#2ecc71")));
}

void TstGestaoConfig::paginaDeTesteFalhada()
{
    ImpressoraFalsa impressora;
    // The double refuses here, so the failure comes from a real attempt to send and not from a
    // destination the console rejected by its form.
    QVERIFY(impressora.iniciar(ImpressoraFalsa::Modo::Recusar));
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    auto *campo = filho<QLineEdit>(&w, "campoTesteDestino");
    campo->setText(impressora.destino());
    filho<QPushButton>(&w, "botaoTestarDestino")->click();
    auto *resultado = filho<QLabel>(&w, "rotuloResultadoTeste");
    QVERIFY(resultado->styleSheet().contains(QStringLiteral("#e74c3c")));
    QVERIFY(resultado->text().contains(impressora.destino()));
    QVERIFY(resultado->text() != tx("gestao.config_teste_ok"));
    // The destination stays for a correction.
    QCOMPARE(campo->text(), impressora.destino());
}

void TstGestaoConfig::destinoEmBrancoNaoEnvia()
{
    ImpressoraFalsa impressora;
    QVERIFY(impressora.iniciar());
    BdTeste t(lojaNova());
    GestaoWidget w(t.db());
    auto *resultado = filho<QLabel>(&w, "rotuloResultadoTeste");
    // A mark that a send, good or bad, would replace. Finding it untouched at the end shows that a
    // blank destination does not even report an error.
    resultado->setText(QStringLiteral("anterior"));
    for (const QString &texto : { QString(), QStringLiteral("   ") }) {
        filho<QLineEdit>(&w, "campoTesteDestino")->setText(texto);
        filho<QPushButton>(&w, "botaoTestarDestino")->click();
    }
    // Gives a connection time to arrive before concluding that none was made; looking at the list
    // straight after the click could miss one still on its way.
    QVERIFY(!impressora.esperarLigacoes(1, 300));
    QVERIFY(impressora.ligacoes().isEmpty());
    QCOMPARE(resultado->text(), QStringLiteral("anterior"));
}

// Makes the program's main function with the application object the widgets need. The moc include
// after it is required because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TstGestaoConfig)
#include "tst_gestaoconfig.moc"
