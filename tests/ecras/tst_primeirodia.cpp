// A store's first day as its people live it, on the real windows: the first-run wizard on
// a fresh data folder, the administrator's login, the link to the central server by the
// store's configuration file, a kitchen printer and its section in the console, a family
// and an article in the catalogue, the till opened, a sale at a table of a new zone sent to
// the kitchen and paid in cash, the console's dashboard and documents with a second copy,
// the sync run that pushes the day to the central server and brings a new price back, and
// the till closed with a count. The kitchen printer and the central server are real peers
// on 127.0.0.1. A picture of every page goes to the artefacts folder.

#include "app/arranque.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "cash/caixadialog.h"
#include "cash/caixarecibodialog.h"
#include "cash/caixavalordialog.h"
#include "printing/receiptdialog.h"
#include "sales/dadosclientedialog.h"
#include "support/assistenteteste.h"
#include "support/bdteste.h"
#include "support/impressaopdf.h"
#include "support/impressorafalsa.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "ui/front/mainwindow.h"
#include "ui/front/tilecatalogo.h"
#include "ui/management/gestaowidget.h"
#include "ui/management/setupwizarddialog.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// This one value fills both PIN fields of the wizard, is keyed at the login and is compared with
// pin_code in the first push. Every character needs a teclaPin button of its own, so it has to
// stay numeric.
const QString PIN_ADMIN = QStringLiteral("24680");

// The named widget inside `dono` or one of its scaled panels; a warning names a missing one.
template <class T> T *achar(QWidget *dono, const QString &nome)
{
    // A missing widget comes back as null after the warning. Callers mostly chain a call on the
    // result at once, so the name in the log is the quickest way to see which widget was renamed
    // or not yet built.
    T *w = procurarWidget<T *>(dono, nome);
    if (!w)
        qWarning().noquote() << "widget em falta:" << nome;
    return w;
}

// Lets callers pass a plain literal. The name is read as Latin-1, so it must match an object name
// written in ASCII.
template <class T> T *achar(QWidget *dono, const char *nome)
{
    return achar<T>(dono, QString::fromLatin1(nome));
}

// Saves a picture of one widget under pastaArtefactos(). Names must differ, as a second picture
// with the same name overwrites the first. The check returns from this helper only: a failed save
// marks the test as failed, but the calling step carries on until the main loop asks
// currentTestFailed().
void fotografar(QWidget *w, const QString &nome)
{
    // Layout requests and the showing of widgets just added wait in the event queue.
    QCoreApplication::sendPostedEvents();
    QVERIFY2(w->grab().save(pastaArtefactos() + QStringLiteral("/primeirodia_") + nome + QStringLiteral(".png")),
        qPrintable(nome));
}

// The stack index is compared with the page constants of MainWindow, so the pages must be stacked
// in the order of that enumeration.
int paginaAtual(MainWindow &janela)
{
    return janela.findChild<QStackedWidget *>(QStringLiteral("paginas"))->currentIndex();
}

// A script step for a dialog of class T: `agir` fills it in and gives its result. Any
// other dialog is refused, and the log of the script shows which one came instead.
template <class T> RoteiroModal::Passo passo(std::function<int(T *)> agir)
{
    // The step keeps its own copy of `agir`, as it runs later, when the dialog opens. qobject_cast
    // gives null for a dialog of another class, and that one is answered with Rejected instead of
    // being filled in.
    return [agir](QDialog *d) {
        T *dialogo = qobject_cast<T *>(d);
        return dialogo ? agir(dialogo) : int(QDialog::Rejected);
    };
}

// An editor of the console or the catalogue: fill it in, then Save.
RoteiroModal::Passo preencherEGuardar(const char *nome, std::function<void(QDialog *)> preencher)
{
    // Only the pointer `nome` is captured, not the text, so callers must pass a string literal or
    // something else that outlives the step. The same name recognises the dialog and names its
    // picture.
    return [nome, preencher](QDialog *d) {
        if (d->objectName() != QLatin1String(nome))
            return int(QDialog::Rejected);
        // The order matters: the picture must show the filled fields, and accept() may save and
        // close. The step answers Accepted whatever accept() did, so callers prove the save by
        // reading the new row from the database afterwards.
        preencher(d);
        fotografar(d, QString::fromLatin1(nome));
        d->accept();
        return int(QDialog::Accepted);
    };
}

// Selects an entry by its exact text. findText() gives -1 when there is none, and the check leaves
// before setCurrentIndex(-1) could clear the selection and let the editor save without it.
void escolherTexto(QDialog *d, const char *combo, const QString &texto)
{
    auto *c = achar<QComboBox>(d, combo);
    const int i = c->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    c->setCurrentIndex(i);
}

// Keys an amount on the cash keypad and confirms it.
RoteiroModal::Passo tecladoCaixa(const QString &teclas)
{
    return passo<CaixaValorDialog>([teclas](CaixaValorDialog *k) {
        // The amount arrives as key presses on the dialog itself, not on a field. result() is
        // returned rather than a fixed Accepted, so the script passes on what the keypad decided
        // when Return was pressed.
        QTest::keyClicks(k, teclas);
        QTest::keyClick(k, Qt::Key_Return);
        return k->result();
    });
}

// `html` is written when the receipt opens, not when the step is made. The string it points to
// must therefore live until the click that opens the receipt has returned, which is why callers
// keep it as a local of the whole step.
RoteiroModal::Passo reciboCaixa(const QString &foto, QString *html)
{
    return passo<CaixaReciboDialog>([foto, html](CaixaReciboDialog *r) {
        *html = r->gerarHtml();
        fotografar(r, foto);
        return int(QDialog::Accepted);
    });
}

// The tile of a table by its name, on the tab of its zone (which becomes current).
QPushButton *mesaNaZona(MainWindow &janela, const QString &zona, const QString &mesa)
{
    // A widget handed to deleteLater() stays in the tree until its deferred deletion is handled,
    // and findChildren() would still return it. Handling those events first keeps an outdated tab
    // or tile from being picked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *abas = janela.findChild<QTabWidget *>(QStringLiteral("abasMesas"));
    for (int i = 0; i < abas->count(); ++i) {
        // The tab text only has to contain the zone's name, so the tab may show more than that.
        // The tab is made current even if the table is then not found on it.
        if (abas->tabText(i).contains(zona)) {
            abas->setCurrentIndex(i);
            const auto tiles = abas->widget(i)->findChildren<QPushButton *>(QStringLiteral("botaoMesa"));
            for (QPushButton *b : tiles) {
                // A tile may carry further lines below the name, so only the first line is
                // compared, and in full: "Terrace 1" does not match a tile named "Terrace 10".
                if (b->text().section(QLatin1Char('\n'), 0, 0) == mesa)
                    return b;
            }
        }
    }
    qWarning().noquote() << "mesa em falta:" << zona << mesa;
    return nullptr;
}

// Finds a catalogue tile by object name and exact text among those on view. Hidden tiles are
// passed over, so the family has to be clicked before one of its articles can be found. With no
// match it warns and returns null.
TileCatalogo *tile(MainWindow &janela, const char *tipo, const QString &texto)
{
    const auto tiles = janela.findChildren<TileCatalogo *>(QString::fromLatin1(tipo));
    for (TileCatalogo *t : tiles) {
        if (t->text() == texto && t->isVisibleTo(&janela))
            return t;
    }
    qWarning().noquote() << "tile em falta:" << texto;
    return nullptr;
}

// Logs in through the on-screen buttons: "24680" clicks teclaPin2, teclaPin4, teclaPin6, teclaPin8
// and teclaPin0, then botaoEntrar. Focus plays no part, as no key events are sent.
void digitarPin(MainWindow &janela, const QString &pin)
{
    for (const QChar c : pin)
        achar<QPushButton>(&janela, QStringLiteral("teclaPin%1").arg(c))->click();
    achar<QPushButton>(&janela, "botaoEntrar")->click();
}

// The first element of a pushed array whose member `chave` reads `valor`.
QJsonObject linhaEnviada(const QJsonObject &corpo, const char *array, const char *chave, const QString &valor)
{
    // A missing array reads as an empty one, so the search ends without a match instead of failing
    // here. Going through QVariant lets a numeric member be compared as text too.
    const QJsonArray linhas = corpo.value(QLatin1String(array)).toArray();
    for (const QJsonValue &l : linhas) {
        if (l.toObject().value(QLatin1String(chave)).toVariant().toString() == valor)
            return l.toObject();
    }
    // Members read from this empty object are "" or 0, so the callers' comparisons with real
    // names, ids and prices fail as they should.
    return QJsonObject();
}

// The first start: the wizard in English, Portugal, the administrator, two zones.
void primeiroArranque(BdTeste &t, RoteiroModal &roteiro)
{
    // The step is queued before concluirArranque() because that call opens the wizard and returns
    // only once it is over. Each page is filled, photographed and then left with Next, since the
    // picture has to be taken while the page is still showing.
    roteiro.juntar(passo<SetupWizardDialog>([](SetupWizardDialog *d) {
        d->show();
        opcaoAssistente(d, QStringLiteral("en"))->click();
        opcaoAssistente(d, QStringLiteral("PT"))->click();
        fotografar(d, QStringLiteral("01_assistente_idioma"));
        seguinteAssistente(d);
        escreverAssistente(d, QStringLiteral("campoNomeAdmin"), QStringLiteral("Alex Admin"));
        escreverAssistente(d, QStringLiteral("campoPin"), PIN_ADMIN);
        escreverAssistente(d, QStringLiteral("campoPinConfirmar"), PIN_ADMIN);
        fotografar(d, QStringLiteral("02_assistente_administrador"));
        seguinteAssistente(d);
        // One click on the add button is expected to leave two zone rows. With any other count the
        // wizard is rejected, and the checks after concluirArranque() report it, instead of at(1)
        // reading past the list.
        d->findChild<QPushButton *>(QStringLiteral("botaoAdicionarZona"))->click();
        const auto zonas = d->findChildren<QWidget *>(QStringLiteral("linhaZona"));
        if (zonas.size() != 2)
            return int(QDialog::Rejected);
        zonas.at(0)->findChild<QLineEdit *>(QStringLiteral("campoZona"))->setText(QStringLiteral("Dining room"));
        zonas.at(0)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->setValue(4);
        zonas.at(1)->findChild<QLineEdit *>(QStringLiteral("campoZona"))->setText(QStringLiteral("Terrace"));
        zonas.at(1)->findChild<QSpinBox *>(QStringLiteral("mesasZona"))->setValue(2);
        fotografar(d, QStringLiteral("03_assistente_zonas"));
        seguinteAssistente(d);
        // The last Next is what finishes the wizard, so its own result is passed on. A page that
        // refused its data would show up here as a wizard not accepted.
        return d->result();
    }));
    concluirArranque(t.db());
    QCOMPARE(roteiro.classes, QStringList { QStringLiteral("SetupWizardDialog") });
    QCOMPARE(t.db()->configStr(QStringLiteral("setup_concluido")), QStringLiteral("1"));
    QCOMPARE(I18n::linguaAtual(), QStringLiteral("en"));
    // The LEFT JOIN keeps a zone whose tables were not created: it would read "Terrace|0" rather
    // than vanish from the list. Ordering by z.ordem also checks that the zones keep the order of
    // the wizard's rows.
    QCOMPARE(
        t.linhasTexto(QStringLiteral("SELECT z.nome, count(m.id) FROM zonas z LEFT JOIN mesas m ON m.zona_id = z.id "
                                     "GROUP BY z.id ORDER BY z.ordem")),
        (QStringList { QStringLiteral("Dining room|4"), QStringLiteral("Terrace|2") }));
}

// The day on the one window, a step of the store's people at a time. Each step leaves the
// window where the next one starts, and the ids of what it created for the later steps.
struct DiaDaLoja {
    // These five are borrowed, so the objects must outlive the struct. The test fills them by
    // position with braces, so their order here must match the order there, and a new member
    // without a default belongs after them.
    BdTeste &t;
    ImpressoraFalsa &cozinha;
    LigacaoSyncTeste &central;
    RoteiroModal &roteiro;
    MainWindow &janela;

    // Found by ligarAoServidorCentral() when it first opens the console, and used by the later
    // steps without another search. The window owns the widgets; these are plain pointers that
    // stay null until that step has run.
    GestaoWidget *gestao = nullptr;
    QTabWidget *configuracoes = nullptr;
    // Set by sincronizarODia() and clicked again by fecharCaixa(), which therefore cannot run
    // without it.
    QPushButton *sincronizar = nullptr;
    // Database ids, read back by name once each record is saved. Zero means not created: a query
    // without a row also turns into 0, which is what the "> 0" checks in the steps catch.
    int impressora = 0;
    int seccao = 0;
    int familia = 0;
    int artigo = 0;
    int mesa = 0;
    // The sale's reference as type, series and number, such as "FS", a space, the series and "/1".
    // It is built from the docs table after payment and compared with the console's documents
    // list.
    QString referencia {};

    void entrarComoAdministrador();
    void ligarAoServidorCentral();
    void impressoraESeccaoDaCozinha();
    void familiaEArtigo();
    void abrirCaixa();
    void pedidoEnviadoACozinha();
    void pagarEmNumerario();
    void consolaESegundaVia();
    void sincronizarODia();
    void precoNovoNaComanda();
    void fecharCaixa();
};

} // namespace

// The whole day is a single test slot because each step needs the database, window and ids left by
// the one before. Separate slots would suggest that they can be run alone.
class TstPrimeiroDia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void primeiroDiaDeUmaLoja();
};

void TstPrimeiroDia::primeiroDiaDeUmaLoja()
{
    // Locals are destroyed in reverse order, so the window goes before the script, the server
    // link, the printer and the database it works with. Keep the database first and the window
    // after the rest.
    BdTeste t;
    QVERIFY(t.ok());
    ImpressoraFalsa cozinha;
    QVERIFY(cozinha.iniciar());
    LigacaoSyncTeste central(t.db());
    QVERIFY(central.ok());
    RoteiroModal roteiro;

    primeiroArranque(t, roteiro);
    // A failed check inside a helper returns from that helper only. Without this test the day
    // would start on a store that was never set up.
    if (QTest::currentTestFailed())
        return;

    // The till's count at closing is a setting of the store.
    QVERIFY(t.db()->configSet(QStringLiteral("caixa_contagem_fecho"), QStringLiteral("1")));

    // The window is built once the wizard has stored the language, the administrator and the
    // zones, so it opens on the login page with a user who can log in.
    MainWindow janela(t.db());
    // A fixed size gives every picture of the window the same dimensions. Waiting until it is
    // exposed means that the visibility checks and pictures work on a window that is really shown.
    janela.resize(1280, 800);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaLogin));
    fotografar(&janela, QStringLiteral("04_login"));

    DiaDaLoja dia{t, cozinha, central, roteiro, janela};
    using Etapa = void (DiaDaLoja::*)();
    // The order is part of the test. For instance, the second copy is printed before the sync,
    // which expects n_reimp to be 1 in the pushed document, and the sync brings the price that
    // precoNovoNaComanda() then looks for.
    const Etapa etapas[] = {
        &DiaDaLoja::entrarComoAdministrador,
        &DiaDaLoja::ligarAoServidorCentral,
        &DiaDaLoja::impressoraESeccaoDaCozinha,
        &DiaDaLoja::familiaEArtigo,
        &DiaDaLoja::abrirCaixa,
        &DiaDaLoja::pedidoEnviadoACozinha,
        &DiaDaLoja::pagarEmNumerario,
        &DiaDaLoja::consolaESegundaVia,
        &DiaDaLoja::sincronizarODia,
        &DiaDaLoja::precoNovoNaComanda,
        &DiaDaLoja::fecharCaixa,
    };
    for (const Etapa etapa : etapas) {
        (dia.*etapa)();
        // Stops at the first failed step. The next ones would go on with null widgets or zero ids
        // and hide the real cause under a crash.
        if (QTest::currentTestFailed())
            return;
    }
}

// Log in with the administrator's PIN.
void DiaDaLoja::entrarComoAdministrador()
{
    digitarPin(janela, PIN_ADMIN);
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
    QCOMPARE(
        janela.operador(), t.valor(QStringLiteral("SELECT id FROM utilizadores WHERE nome = 'Alex Admin'")).toInt());
    fotografar(&janela, QStringLiteral("05_mesas"));
}

// The link to the central server: the store-configuration file, imported on the
// console's store tab, and the first run that follows it.
void DiaDaLoja::ligarAoServidorCentral()
{
    achar<QPushButton>(&janela, "botaoGestao")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaGestao));
    gestao = janela.findChild<GestaoWidget *>();
    achar<QPushButton>(gestao, "navConfiguracoes")->click();
    configuracoes = achar<QTabWidget>(gestao, "tabsConfiguracoes");
    // Tabs are chosen by position: 1 is the store tab here, and the next step uses 2 for the
    // peripherals. Moving a tab in the console means changing these numbers.
    configuracoes->setCurrentIndex(1);
    const QString ficheiroLoja = t.pasta() + QStringLiteral("/loja.json");
    {
        // The inner block matters: the file is flushed and closed when `f` goes out of scope, so
        // the import below reads the complete JSON and not a partly buffered one.
        QFile f(ficheiroLoja);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(
            QJsonObject { { "sync_servidor_url", central.servidor.url() },
                { "sync_api_key", QLatin1String(LigacaoSyncTeste::CHAVE) }, { "sync_loja_id", LigacaoSyncTeste::LOJA },
                { "loja_nome", "The Corner Bistro" }, { "loja_nome_fiscal", "Corner Bistro Lda" } })
                    .toJson());
    }
    // Drops what the wizard left in the log, so that the comparison below sees only the dialogs of
    // the import. The two answers are taken in order: the file picker first, then the message box.
    roteiro.classes.clear();
    roteiro.juntar(RoteiroModal::escolherFicheiro(ficheiroLoja));
    roteiro.juntar(RoteiroModal::ok());
    achar<QPushButton>(gestao, "lojaBotaoImportar")->click();
    // A fresh store's administrator waits to be sent: no question about test records.
    QCOMPARE(roteiro.classes, (QStringList { QStringLiteral("QFileDialog"), QStringLiteral("QMessageBox") }));
    QCOMPARE(roteiro.inesperados, 0);
    // The file carries a trade name and a fiscal name. The window must show the first,
    // `loja_nome`.
    QCOMPARE(achar<QLabel>(&janela, "labelNomeLoja")->text(), QStringLiteral("The Corner Bistro"));
    QCOMPARE(achar<QLabel>(gestao, "lojaValorId")->text(), QString::number(LigacaoSyncTeste::LOJA));
    fotografar(&janela, QStringLiteral("06_gestao_loja"));
    // The empty central store took this till's profile, and the run that followed took the
    // new administrator.
    QCOMPARE(central.servidor.contar(ServidorSyncFalso::PERFIL_LOJA), 1);
    {
        const QList<PedidoSync> envios = central.servidor.pedidos(ServidorSyncFalso::PUSH);
        QCOMPARE(envios.size(), 1);
        const QJsonObject admin
            = linhaEnviada(envios.at(0).json(), "utilizadores", "nome", QStringLiteral("Alex Admin"));
        QCOMPARE(admin.value(QStringLiteral("pin_code")).toString(), PIN_ADMIN);
        QCOMPARE(admin.value(QStringLiteral("idioma")).toString(), QStringLiteral("en"));
    }
    QCOMPARE(central.servidor.contar(ServidorSyncFalso::PULL), 1);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_historico_verificado")), QStringLiteral("1"));
}

// The kitchen printer and its section, in the console's configuration.
void DiaDaLoja::impressoraESeccaoDaCozinha()
{
    // Inside the peripherals tab the printers are on page 2 and the sections on page 0. The
    // printer is created first because the section's editor offers only printers that already
    // exist.
    configuracoes->setCurrentIndex(2);
    auto *perifericos = achar<QTabWidget>(gestao, "tabsPerifericos");
    perifericos->setCurrentIndex(2);
    roteiro.juntar(preencherEGuardar("dialogoImpressora", [this](QDialog *d) {
        achar<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Kitchen printer"));
        achar<QLineEdit>(d, "campoDestino")->setText(cozinha.destino());
    }));
    achar<QPushButton>(gestao, "botaoNovaImpressora")->click();
    impressora = t.valor(QStringLiteral("SELECT id FROM impressoras WHERE nome = 'Kitchen printer'")).toInt();
    QVERIFY(impressora > 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT destino FROM impressoras WHERE id = %1").arg(impressora)).toString(),
        cozinha.destino());

    // The test page reaches the printer.
    roteiro.juntar(RoteiroModal::ok());
    auto *impressoras = achar<QTableWidget>(gestao, "tabelaImpressoras");
    QPushButton *testar = nullptr;
    // The row is searched by the name in column 0, so the test does not depend on where the new
    // printer is listed. The button sits in column 5 as a cell widget, and `testar` stays null if
    // the row is absent.
    for (int r = 0; r < impressoras->rowCount(); ++r) {
        if (impressoras->item(r, 0)->text() == QLatin1String("Kitchen printer"))
            testar = qobject_cast<QPushButton *>(impressoras->cellWidget(r, 5));
    }
    QVERIFY(testar);
    fotografar(&janela, QStringLiteral("06_gestao_impressoras"));
    testar->click();
    // Connections are counted from the start of the test: the test page is number 1 and the
    // kitchen ticket number 2. Later steps check that the count is still 2, so another print
    // anywhere in the day changes those numbers as well.
    QVERIFY(cozinha.esperarLigacoes(1));
    QVERIFY(cozinha.ligacoes().at(0).contains("Kitchen printer"));

    perifericos->setCurrentIndex(0);
    roteiro.juntar(preencherEGuardar("dialogoSeccao", [](QDialog *d) {
        achar<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Grill"));
        escolherTexto(d, "comboImpressora", QStringLiteral("Kitchen printer"));
    }));
    achar<QPushButton>(gestao, "botaoNovaSeccao")->click();
    seccao = t.valor(QStringLiteral("SELECT id FROM seccoes WHERE nome = 'Grill'")).toInt();
    QVERIFY(seccao > 0);
    QCOMPARE(
        t.valor(QStringLiteral("SELECT impressora_id FROM seccoes WHERE id = %1").arg(seccao)).toInt(), impressora);
    fotografar(&janela, QStringLiteral("07_gestao_seccoes"));
}

// A family and an article routed to that section, in the catalogue.
void DiaDaLoja::familiaEArtigo()
{
    achar<QPushButton>(gestao, "navTabelas")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaTabelas));
    auto *separadores = achar<QTabWidget>(&janela, "tabs");
    // Families are on tab 1 and articles on tab 0. The family has to be saved first, or
    // escolherTexto() would not find "Mains" in the article's editor.
    separadores->setCurrentIndex(1);
    roteiro.juntar(preencherEGuardar(
        "dialogoFamilia", [](QDialog *d) { achar<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Mains")); }));
    achar<QPushButton>(&janela, "btnNovaFamilia")->click();
    familia = t.valor(QStringLiteral("SELECT id FROM familias WHERE nome = 'Mains'")).toInt();
    QVERIFY(familia > 0);
    fotografar(&janela, QStringLiteral("08_tabelas_familias"));

    separadores->setCurrentIndex(0);
    roteiro.juntar(preencherEGuardar("dialogoArtigo", [](QDialog *d) {
        achar<QLineEdit>(d, "campoDesignacao")->setText(QStringLiteral("Steak"));
        achar<QLineEdit>(d, "campoPreco")->setText(QStringLiteral("12,50"));
        escolherTexto(d, "comboFamilia", QStringLiteral("Mains"));
        escolherTexto(d, "comboSeccao", QStringLiteral("Grill"));
    }));
    achar<QPushButton>(&janela, "btnNovoArtigo")->click();
    // Checks the row as stored: "12,50" typed with a comma becomes 12.5, family and section are
    // held as ids, and the last two ones mean that the article is waiting to be synced and already
    // has a uid.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT preco1, familia, seccao_id, sync_pendente, uid IS NOT NULL "
                                          "FROM artigos WHERE designacao = 'Steak'")),
        QStringList { QStringLiteral("12.5|%1|%2|1|1").arg(familia).arg(seccao) });
    artigo = t.valor(QStringLiteral("SELECT id FROM artigos WHERE designacao = 'Steak'")).toInt();
    fotografar(&janela, QStringLiteral("09_tabelas_artigos"));
    // Clearing `classes` does not touch this counter, so it covers all dialogs since the script
    // was created, not just those of this step.
    QCOMPARE(roteiro.inesperados, 0);

    achar<QPushButton>(&janela, "botaoVoltarTabelas")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
}

// The till opens with a float of 50.
void DiaDaLoja::abrirCaixa()
{
    QString html;
    roteiro.classes.clear();
    // All three answers are queued before the click, in the order in which the dialogs appear: the
    // till, the keypad, the receipt. A changed order would give the keypad's step the wrong
    // dialog, which it would reject.
    roteiro.juntar(passo<CaixaDialog>([](CaixaDialog *c) {
        fotografar(c, QStringLiteral("10_caixa_fechada"));
        achar<QPushButton>(c, "botaoAbrirCaixa")->click();
        return c->result();
    }));
    roteiro.juntar(tecladoCaixa(QStringLiteral("50")));
    roteiro.juntar(reciboCaixa(QStringLiteral("11_caixa_recibo_abertura"), &html));
    achar<QPushButton>(&janela, "botaoCaixa")->click();
    QCOMPARE(roteiro.classes,
        (QStringList {
            QStringLiteral("CaixaDialog"), QStringLiteral("CaixaValorDialog"), QStringLiteral("CaixaReciboDialog") }));
    // Only an open session is read, so a till that failed to open gives 0 here and not the float
    // of 50.
    QCOMPARE(
        t.valor(QStringLiteral("SELECT saldo_inicial FROM caixa_sessao WHERE estado = 'aberta'")).toDouble(), 50.0);
}

// Two steaks at the first table of the terrace, sent to the kitchen on leaving.
void DiaDaLoja::pedidoEnviadoACozinha()
{
    QPushButton *terraco = mesaNaZona(janela, QStringLiteral("Terrace"), QStringLiteral("Terrace 1"));
    QVERIFY(terraco);
    // The tile carries the id of its table. It is kept because the later queries on contas_abertas
    // go by id, not by name.
    mesa = terraco->property("mesa_id").toInt();
    fotografar(&janela, QStringLiteral("12_mesas_terraco"));
    terraco->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaComanda));
    tile(janela, "tileFamilia", QStringLiteral("Mains"))->click();
    TileCatalogo *bife = tile(janela, "tileArtigo", QStringLiteral("Steak"));
    QVERIFY(bife);
    QCOMPARE(bife->legenda(), QStringLiteral("€12,50"));
    bife->click();
    bife->click();
    // Two clicks at 12.50 give 25.00 on the table's open bill. The kitchen ticket then reads "2x
    // Steak", so the clicks add up on one line instead of making two.
    QCOMPARE(t.valor(QStringLiteral("SELECT total FROM contas_abertas WHERE mesa_id = %1").arg(mesa)).toDouble(), 25.0);
    fotografar(&janela, QStringLiteral("13_comanda"));

    achar<QPushButton>(&janela, "botaoVoltar")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
    // Leaving the table is what sends the order, and the ticket travels over a network connection,
    // so the test has to wait for it before reading the bytes. The section's name is expected in
    // capitals, "GRILL".
    QVERIFY(cozinha.esperarLigacoes(2));
    const QByteArray talao = cozinha.ligacoes().at(1);
    QVERIFY2(talao.contains("GRILL"), talao.constData());
    QVERIFY2(talao.contains("Terrace 1"), talao.constData());
    QVERIFY2(talao.contains("2x Steak"), talao.constData());
}

// Back at the table, the bill is paid in cash: 30 for 25.
void DiaDaLoja::pagarEmNumerario()
{
    mesaNaZona(janela, QStringLiteral("Terrace"), QStringLiteral("Terrace 1"))->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaComanda));
    achar<QPushButton>(&janela, "botaoPagar")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaPagamento));
    // Nothing new for the kitchen.
    QCOMPARE(cozinha.ligacoes().size(), 2);
    achar<QPushButton>(&janela, "btnMetodo_cash")->click();
    auto *recebido = achar<QLineEdit>(&janela, "campoRecebido");
    // The field may already hold a suggested amount. Selecting and deleting it first makes "30"
    // the whole entry, and the change shown is 30 - 25 = 5,00.
    recebido->selectAll();
    QTest::keyClick(recebido, Qt::Key_Backspace);
    QTest::keyClicks(recebido, QStringLiteral("30"));
    QCOMPARE(achar<QLabel>(&janela, "lblTroco")->text().contains(QStringLiteral("5,00")), true);
    fotografar(&janela, QStringLiteral("14_pagamento"));

    roteiro.classes.clear();
    QString reciboVenda;
    // The customer dialog is accepted with nothing filled in, so the sale goes through without
    // customer data, and the receipt follows it.
    roteiro.juntar(passo<DadosClienteDialog>([](DadosClienteDialog *d) {
        fotografar(d, QStringLiteral("15_dados_cliente"));
        d->accept();
        return int(QDialog::Accepted);
    }));
    roteiro.juntar(passo<ReceiptDialog>([&reciboVenda](ReceiptDialog *r) {
        reciboVenda = r->gerarHtml();
        fotografar(r, QStringLiteral("16_recibo"));
        return int(QDialog::Accepted);
    }));
    achar<QPushButton>(&janela, "btnConfirmar")->click();
    QCOMPARE(roteiro.classes, (QStringList { QStringLiteral("DadosClienteDialog"), QStringLiteral("ReceiptDialog") }));
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
    QVERIFY(reciboVenda.contains(QStringLiteral("Steak")));
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT doc_type, numero, tot_valor FROM docs")),
        QStringList { QStringLiteral("FS|1|25") });
    // The payment is stored as the 25 that was due, not the 30 handed over. The till's expected
    // cash at closing relies on this.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT valor FROM doc_pagamentos")), QStringList { QStringLiteral("25") });
    QCOMPARE(t.valor(QStringLiteral("SELECT count(*) FROM contas_abertas WHERE mesa_id = %1").arg(mesa)).toInt(), 0);
    referencia = t.valor(QStringLiteral("SELECT doc_type || ' ' || doc_serie || '/' || numero FROM docs")).toString();
    fotografar(&janela, QStringLiteral("17_mesas_depois"));
}

// The console: the dashboard and the documents page show the sale; a second copy
// is printed.
void DiaDaLoja::consolaESegundaVia()
{
    achar<QPushButton>(&janela, "botaoGestao")->click();
    // Clicking the console's title leads to the dashboard, whatever page was open when the console
    // was last left.
    achar<QPushButton>(gestao, "botaoTituloGestao")->click();
    QCOMPARE(achar<QLabel>(gestao, "kpiVendasHoje")->text(), GestaoWidget::formatarValor(25));
    QCOMPARE(achar<QLabel>(gestao, "kpiDocsHoje")->text(), QStringLiteral("1"));
    fotografar(&janela, QStringLiteral("18_dashboard"));

    achar<QPushButton>(gestao, "navDocumentos")->click();
    auto *documentos = achar<QTableWidget>(gestao, "tabelaDocumentos");
    QCOMPARE(documentos->rowCount(), 1);
    QCOMPARE(documentos->item(0, 0)->text(), referencia);
    QCOMPARE(documentos->item(0, 5)->text(), GestaoWidget::formatarValor(25));
    documentos->selectRow(0);
    fotografar(&janela, QStringLiteral("19_documentos"));

    const QString pdf = t.pasta() + QStringLiteral("/segunda_via.pdf");
    // Has to exist before the print button is clicked, so that the job ends up in the PDF file,
    // and has to stay alive until its jobs have been counted.
    ImpressaoPdf impressao(pdf);
    QString segundaVia;
    roteiro.classes.clear();
    roteiro.juntar(passo<ReceiptDialog>([&segundaVia](ReceiptDialog *r) {
        segundaVia = r->gerarHtml();
        fotografar(r, QStringLiteral("20_segunda_via"));
        achar<QPushButton>(r, "botaoImprimir")->click();
        return int(QDialog::Accepted);
    }));
    achar<QPushButton>(gestao, "botaoSegundaVia")->click();
    QCOMPARE(roteiro.classes, QStringList { QStringLiteral("ReceiptDialog") });
    // The first second copy carries number 1, and n_reimp is 1 afterwards. The receipt's HTML is
    // taken before the print button is clicked, so the number is already part of the text at that
    // point.
    QVERIFY2(segundaVia.contains(QStringLiteral("2ª VIA (Nº 1)")), qPrintable(segundaVia));
    QCOMPARE(impressao.trabalhosImpressos(), 1);
    QVERIFY(QFileInfo(pdf).size() > 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT n_reimp FROM docs")).toInt(), 1);
}

// "Sync now" on the console's sync page: the sale goes to the server, and the
// server's new price of the steak comes back.
void DiaDaLoja::sincronizarODia()
{
    // Forgets the requests of the first run after the import, so that the counts of one push and
    // one pull below belong to this click alone.
    central.servidor.limparPedidos();
    central.servidor.tratar(ServidorSyncFalso::PULL, [this](const PedidoSync &) {
        // The uid is read from the till's own database, so the row sent back is recognised as the
        // same steak and updates it. Against the values typed in the catalogue, the change that
        // matters is preco1: 14.0 in place of 12.50.
        const QString uid = t.valor(QStringLiteral("SELECT uid FROM artigos WHERE id = %1").arg(artigo)).toString();
        QJsonObject bifeCentral { { "id", artigo }, { "uid", uid }, { "codigo", "1" }, { "designacao", "Steak" },
            { "preco1", 14.0 }, { "iva", 23 }, { "familia", familia }, { "img", QJsonValue() }, { "desactivo", 0 },
            { "baixa_stock", 0 }, { "ficha_rendimento", 1 }, { "unidades", "un" }, { "flg_venda", 1 },
            { "seccao_id", seccao }, { "flg_compra", 0 }, { "iva_compra", 23 }, { "stock_minimo", 0 },
            { "iva_codigo", "normal" }, { "iva_compra_codigo", "normal" } };
        return RespostaSync::ok({ { "artigos", QJsonArray { bifeCentral } } });
    });
    achar<QPushButton>(gestao, "navSincronismo")->click();
    sincronizar = achar<QPushButton>(gestao, "syncBotaoAgora");
    QVERIFY(sincronizar->isEnabled());
    roteiro.classes.clear();
    sincronizar->click();
    // An empty log proves that the run needed no answer from the user: neither a question nor an
    // error message was opened.
    QCOMPARE(roteiro.classes, QStringList());
    fotografar(&janela, QStringLiteral("21_gestao_sync"));

    const QList<PedidoSync> envios = central.servidor.pedidos(ServidorSyncFalso::PUSH);
    QCOMPARE(envios.size(), 1);
    const PedidoSync &envio = envios.at(0);
    QCOMPARE(envio.cabecalho("Authorization"), QByteArray("Bearer ") + LigacaoSyncTeste::CHAVE);
    const QJsonObject corpo = envio.json();
    QCOMPARE(corpo.value(QStringLiteral("loja_id")).toInt(), LigacaoSyncTeste::LOJA);
    const QJsonArray docs = corpo.value(QStringLiteral("docs")).toArray();
    QCOMPARE(docs.size(), 1);
    const QJsonObject doc = docs.at(0).toObject();
    QCOMPARE(doc.value(QStringLiteral("doc_type")).toString(), QStringLiteral("FS"));
    QCOMPARE(doc.value(QStringLiteral("numero")).toInt(), 1);
    QCOMPARE(doc.value(QStringLiteral("tot_valor")).toDouble(), 25.0);
    // The second copy printed in the step before travels with the document, so this value depends
    // on the sync coming after it.
    QCOMPARE(doc.value(QStringLiteral("n_reimp")).toInt(), 1);
    QVERIFY(!doc.value(QStringLiteral("uid")).toString().isEmpty());
    QVERIFY(!doc.value(QStringLiteral("key_bin")).toString().isEmpty());
    const QJsonArray linhas = doc.value(QStringLiteral("linhas")).toArray();
    QCOMPARE(linhas.size(), 1);
    QCOMPARE(linhas.at(0).toObject().value(QStringLiteral("designacao")).toString(), QStringLiteral("Steak"));
    QCOMPARE(linhas.at(0).toObject().value(QStringLiteral("quantidade")).toDouble(), 2.0);
    // The day's catalogue went with it.
    QCOMPARE(linhaEnviada(corpo, "artigos", "designacao", QStringLiteral("Steak"))
                 .value(QStringLiteral("preco1"))
                 .toDouble(),
        12.5);
    QCOMPARE(
        linhaEnviada(corpo, "familias", "nome", QStringLiteral("Mains")).value(QStringLiteral("id")).toInt(), familia);
    QCOMPARE(
        linhaEnviada(corpo, "seccoes", "nome", QStringLiteral("Grill")).value(QStringLiteral("impressora_id")).toInt(),
        impressora);
    QCOMPARE(linhaEnviada(corpo, "impressoras", "nome", QStringLiteral("Kitchen printer"))
                 .value(QStringLiteral("destino"))
                 .toString(),
        cozinha.destino());
    QCOMPARE(central.servidor.contar(ServidorSyncFalso::PULL), 1);
    QVERIFY2(achar<QLabel>(&janela, "labelSyncEstado")->text().startsWith(QStringLiteral("⇅ ")),
        qPrintable(achar<QLabel>(&janela, "labelSyncEstado")->text()));
    // Nothing is left waiting after the run. The price just received must not mark the article as
    // pending, or the till would send the server's own change back to it.
    QCOMPARE(t.db()->syncContarPendentes().total(), 0);
    // The push checked above still carried 12.5 while the table now reads 14, so the till sends
    // its own data before it takes over the server's.
    QCOMPARE(t.valor(QStringLiteral("SELECT preco1 FROM artigos WHERE id = %1").arg(artigo)).toDouble(), 14.0);
}

// The order screen offers the new price.
void DiaDaLoja::precoNovoNaComanda()
{
    achar<QPushButton>(gestao, "botaoVoltarGestao")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
    mesaNaZona(janela, QStringLiteral("Terrace"), QStringLiteral("Terrace 1"))->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaComanda));
    tile(janela, "tileFamilia", QStringLiteral("Mains"))->click();
    TileCatalogo *bife = tile(janela, "tileArtigo", QStringLiteral("Steak"));
    QVERIFY(bife);
    QCOMPARE(bife->legenda(), QStringLiteral("€14,00"));
    fotografar(&janela, QStringLiteral("22_comanda_preco_novo"));
    achar<QPushButton>(&janela, "botaoVoltar")->click();
    QCOMPARE(paginaAtual(janela), int(MainWindow::PaginaMesas));
    // The table was opened and left without an order, so the kitchen must still have just the test
    // page and the one ticket.
    QCOMPARE(cozinha.ligacoes().size(), 2);
}

// The till closes with a count of 75: the float and the sale.
void DiaDaLoja::fecharCaixa()
{
    roteiro.classes.clear();
    roteiro.mensagens.clear();
    QString fecho;
    roteiro.juntar(passo<CaixaDialog>([](CaixaDialog *c) {
        fotografar(c, QStringLiteral("23_caixa_aberta"));
        achar<QPushButton>(c, "botaoFecharCaixa")->click();
        return c->result();
    }));
    // The count matches what the till should hold: the float of 50 plus the sale of 25, as the 30
    // received went in and 5 came out as change. A message box comes between the keypad and the
    // closing receipt, hence the extra answer.
    roteiro.juntar(tecladoCaixa(QStringLiteral("75")));
    roteiro.juntar(RoteiroModal::ok());
    roteiro.juntar(reciboCaixa(QStringLiteral("24_caixa_recibo_fecho"), &fecho));
    achar<QPushButton>(&janela, "botaoCaixa")->click();
    QCOMPARE(roteiro.classes,
        (QStringList { QStringLiteral("CaixaDialog"), QStringLiteral("CaixaValorDialog"), QStringLiteral("QMessageBox"),
            QStringLiteral("CaixaReciboDialog") }));
    // Expected 75, counted 75, difference 0. The query has no filter, so it also proves that the
    // day left a single session.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT estado, saldo_esperado, saldo_contado, diferenca FROM caixa_sessao")),
        QStringList { QStringLiteral("fechada|75|75|0") });
    QVERIFY2(fecho.contains(QStringLiteral("Steak")), qPrintable(fecho));
    fotografar(&janela, QStringLiteral("25_fim_do_dia"));

    // The closed session reaches the server with the next run.
    central.servidor.limparPedidos();
    // An empty handler replaces the one that answered with the steak's new price, so this last run
    // brings no article back.
    central.servidor.tratar(ServidorSyncFalso::PULL, {});
    achar<QPushButton>(&janela, "botaoGestao")->click();
    achar<QPushButton>(gestao, "navSincronismo")->click();
    // The button found in sincronizarODia() is used again, as the console is the same widget
    // throughout the day.
    sincronizar->click();
    fotografar(&janela, QStringLiteral("26_gestao_sync_fim"));
    const QList<PedidoSync> fim = central.servidor.pedidos(ServidorSyncFalso::PUSH);
    QCOMPARE(fim.size(), 1);
    const QJsonArray sessoes = fim.at(0).json().value(QStringLiteral("caixa_sessao")).toArray();
    QCOMPARE(sessoes.size(), 1);
    QCOMPARE(sessoes.at(0).toObject().value(QStringLiteral("saldo_contado")).toDouble(), 75.0);
    // Checked once more at the very end, so a dialog that no step had planned, even during this
    // last sync, fails the test.
    QCOMPARE(roteiro.inesperados, 0);
}

QTEST_MAIN(TstPrimeiroDia)
#include "tst_primeirodia.moc"
