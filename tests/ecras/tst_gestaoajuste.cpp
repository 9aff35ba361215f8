// The back office as a manager sees it on screens of 1024x768, 1366x768 and 1920x1080, in
// Portuguese, English and Dutch: every page and tab of the management console and of the
// catalogue screen, every editor they open and the first-run wizard show every text whole
// (column headers included), nothing scrolls sideways, the dialogs lie inside their
// screen, and an editor opens as large as its contents, its buttons on its own
// background. Every surface looked at leaves a screenshot in the artefacts folder.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/cores.h"
#include "support/ecrasteste.h"
#include "support/fixturemantida.h"
#include "support/paineis.h"
#include "support/servidorsyncfalso.h"
#include "support/textoscortados.h"
#include "support/vendasteste.h"
#include "ui/front/mainwindow.h"
#include "ui/management/gestaowidget.h"
#include "ui/management/setupwizarddialog.h"
#include "ui/management/tabelaswidget.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Every combination of the tabs under `raiz`, outer tab widgets first: `visitar` runs once
// for each innermost tab shown, with a name made of the tab positions.
void percorrerAbas(QWidget *raiz, const QString &nome, const std::function<void(const QString &)> &visitar)
{
    QTabWidget *abas = nullptr;
    const auto todas = raiz->findChildren<QTabWidget *>();
    for (QTabWidget *a : todas) {
        bool exterior = a->isVisible();
        for (QWidget *p = a->parentWidget(); exterior && p && p != raiz; p = p->parentWidget())
            exterior = !qobject_cast<QTabWidget *>(p);
        if (exterior) {
            abas = a;
            break;
        }
    }
    if (!abas) {
        visitar(nome);
        return;
    }
    for (int i = 0; i < abas->count(); ++i) {
        if (!abas->isTabVisible(i))
            continue;
        abas->setCurrentIndex(i);
        QApplication::processEvents();
        percorrerAbas(abas->widget(i), nome + QLatin1Char('-') + QString::number(i), visitar);
    }
}

// The store every console starts from, provisioned once: a catalogue, a comment, a
// section, a printer, the till open and a sale of the day.
const ModeloBd &modeloConsola()
{
    static const ModeloBd modelo([](BdTeste &t) {
        // The sale is signed in the store's fiscal context.
        AppFiscal::carregar(t.db());
        if (!abrirCaixaTeste(t)
            || !t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (1, 'Bebidas')"))
            || !t.sql(QStringLiteral(
                "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades) VALUES"
                " (1, 'CAF', 'Café', 0.8, 23, 1, 'un'), (2, 'QJO', 'Queijo da Serra', 10, 23, 1, 'kg')"))
            || !t.sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Sem sal')"))
            || !t.sql(QStringLiteral("INSERT INTO seccoes (nome, ativo) VALUES ('Cozinha', 1)"))
            || !t.sql(QStringLiteral("INSERT INTO impressoras (nome, tipo, destino, ativo) VALUES"
                                     " ('Cozinha', 'fisica', '192.168.1.50:9100', 1)")))
            return false;
        const DocumentoEmitido venda = t.db()->registarVendaReal(
            0, {linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 2)},
            {parcelaTeste(QStringLiteral("cash"), 1.6, 2)}, 1, {}, QString(), QString(), QString(), QString(),
            QString());
        if (!venda.ok)
            qWarning().noquote() << "sale of the template store:" << venda.erro;
        return venda.ok;
    });
    return modelo;
}

// A store in one language with a catalogue, a section, a printer, a sale of the day, the
// console linked to a central-server double (the zones and tables editors need one), and
// the main window full screen on a screen of the given size, logged in as the manager.
struct Consola {
    BdTeste t{modeloConsola()};
    std::unique_ptr<LigacaoSyncTeste> ligacao;
    std::unique_ptr<MainWindow> janela;

    Consola(const QString &lingua, const QSize &ecra)
    {
        QVERIFY(t.ok());
        QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
        AppFiscal::carregar(t.db());
        ligacao = std::make_unique<LigacaoSyncTeste>(t.db());
        QVERIFY(ligacao->ok());
        janela = std::make_unique<MainWindow>(t.db());
        mostrar(ecra);
        gestao()->definirWebSync(&ligacao->cliente);
        const QString pin = QStringLiteral(POS_PIN_GERENTE_INICIAL);
        for (const QChar c : pin)
            clicar(QStringLiteral("teclaPin%1").arg(c));
        clicar(QStringLiteral("botaoEntrar"));
        QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaMesas));
    }

    // Full screen on the screen of that size.
    void mostrar(const QSize &ecra)
    {
        QVERIFY(mostrarNoEcra(janela.get(), ecra));
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }

    QStackedWidget *paginas() { return janela->findChild<QStackedWidget *>(QStringLiteral("paginas")); }
    GestaoWidget *gestao() { return janela->findChild<GestaoWidget *>(); }
    TabelasWidget *tabelas() { return janela->findChild<TabelasWidget *>(); }

    void clicar(const QString &nome)
    {
        clicarBotao(janela.get(), nome);
        QApplication::processEvents();
    }
};

} // namespace

class TstGestaoAjuste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void paginasInteiras_data();
    void paginasInteiras();
    void editoresInteiros_data();
    void editoresInteiros();
    void assistenteInteiro_data();
    void assistenteInteiro();
    void setasVisiveis();
    void cleanupTestCase();

private:
    // The console of a store in `lingua`, full screen on the screen of size `ecra`. The
    // rows of one language follow one another and share one console, moved from screen to
    // screen.
    Consola &consolaEm(const QString &lingua, const QSize &ecra);

    FixtureMantida<Consola> consola;
};

void TstGestaoAjuste::initTestCase()
{
    aplicarLetraEcra();
    QVERIFY(modeloConsola().ok());
    QVERIFY(lojaNova().ok());
}

void TstGestaoAjuste::init()
{
    consola.largarDeOutroTeste();
    // A box nobody expects is answered at once rather than waiting for a click.
    definirRespostaModal([](QDialog *d) {
        qWarning().noquote() << "unexpected dialog" << d->objectName() << d->windowTitle();
        return int(QDialog::Rejected);
    });
}

void TstGestaoAjuste::cleanup()
{
    definirRespostaModal({});
    I18n::definirIdiomaGlobal(nullptr, QStringLiteral("pt"));
    consola.largarSeFalhou();
    esconderJanelas(consola.atual() ? consola.atual()->janela.get() : nullptr);
}

void TstGestaoAjuste::cleanupTestCase()
{
    consola.largar();
    QVERIFY(esperarAjustes());
}

Consola &TstGestaoAjuste::consolaEm(const QString &lingua, const QSize &ecra)
{
    Consola *c = consola.com(lingua);
    if (!c)
        return consola.nova(lingua, [&] { return std::make_unique<Consola>(lingua, ecra); });
    I18n::definirIdiomaGlobal(c->t.db(), lingua);
    if (c->janela->geometry().size() != ecra || !c->janela->isVisible())
        c->mostrar(ecra);
    return *c;
}

void TstGestaoAjuste::paginasInteiras_data()
{
    QTest::addColumn<QString>("ecraGestao");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QSize>("ecra");
    // One console per language, moved through the screen sizes (see consolaEm).
    for (const QString &l : linguasEcra())
        for (const QSize &e : tamanhosEcra())
            for (const char *s : {"gestao", "tabelas"})
                QTest::newRow(qPrintable(QString::fromLatin1(s) + QLatin1Char('/') + l + QLatin1Char('/')
                                         + nomeTamanho(e)))
                    << QString::fromLatin1(s) << l << e;
}

void TstGestaoAjuste::paginasInteiras()
{
    QFETCH(QString, ecraGestao);
    QFETCH(QString, lingua);
    QFETCH(QSize, ecra);
    Consola &c = consolaEm(lingua, ecra);
    if (QTest::currentTestFailed())
        return;
    QStringList problemas;
    int vistas = 0;
    auto examinar = [&](const QString &lugar) {
        QApplication::processEvents();
        const QString nome = ecraGestao + lugar + QLatin1Char('_') + lingua + QLatin1Char('_') + nomeTamanho(ecra);
        for (const QString &p : textosCortados(c.janela.get()) + rolagensLaterais(c.janela.get()))
            problemas << lugar + QStringLiteral(": ") + p;
        guardarAjuste(c.janela.get(), nome);
        ++vistas;
    };

    if (ecraGestao == QLatin1String("gestao")) {
        c.clicar(QStringLiteral("botaoGestao"));
        QCOMPARE(c.paginas()->currentIndex(), int(MainWindow::PaginaGestao));
        c.clicar(QStringLiteral("botaoTituloGestao"));
        percorrerAbas(c.gestao(), QStringLiteral("_painel"), examinar);
        for (const char *nav : {"navDocumentos", "navSincronismo", "navConfiguracoes"}) {
            c.clicar(QString::fromLatin1(nav));
            percorrerAbas(c.gestao(), QLatin1Char('_') + QString::fromLatin1(nav), examinar);
        }
        // The reports page, one report kind after another.
        c.clicar(QStringLiteral("navRelatorios"));
        for (const char *tipo : {"relBotaoIva", "relBotaoPagamento", "relBotaoArtigos", "relBotaoOperador"}) {
            c.clicar(QString::fromLatin1(tipo));
            examinar(QLatin1Char('_') + QString::fromLatin1(tipo));
        }
    } else {
        c.clicar(QStringLiteral("botaoGestao"));
        c.clicar(QStringLiteral("navTabelas"));
        QCOMPARE(c.paginas()->currentIndex(), int(MainWindow::PaginaTabelas));
        percorrerAbas(c.tabelas(), QString(), examinar);
    }
    QVERIFY(vistas >= 4);
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

void TstGestaoAjuste::editoresInteiros_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QSize>("ecra");
    // The button that opens each editor, on the console or on the catalogue screen.
    const QStringList botoes = {
        QStringLiteral("btnNovoArtigo"),   QStringLiteral("btnNovaFamilia"),  QStringLiteral("btnNovoComentario"),
        QStringLiteral("btnNovoUtilizador"), QStringLiteral("botaoNovaSeccao"), QStringLiteral("botaoNovaImpressora"),
        QStringLiteral("botaoNovaZona"),   QStringLiteral("botaoNovaMesa"),   QStringLiteral("botaoSeriesAt"),
    };
    // One console per language, moved through the screen sizes (see consolaEm).
    for (const QString &l : linguasEcra())
        for (const QSize &e : tamanhosEcra())
            for (const QString &b : botoes)
                QTest::newRow(qPrintable(b + QLatin1Char('/') + l + QLatin1Char('/') + nomeTamanho(e))) << b << l << e;
}

void TstGestaoAjuste::editoresInteiros()
{
    QFETCH(QString, botao);
    QFETCH(QString, lingua);
    QFETCH(QSize, ecra);
    Consola &c = consolaEm(lingua, ecra);
    if (QTest::currentTestFailed())
        return;
    c.clicar(QStringLiteral("botaoGestao"));
    if (botao.startsWith(QLatin1String("btn")))
        c.clicar(QStringLiteral("navTabelas"));

    QStringList problemas;
    bool visto = false;
    definirRespostaModal([&](QDialog *d) {
        d->show();
        QApplication::processEvents();
        problemas << textosCortados(d) << rolagensLaterais(d) << foraDoEcra(d);
        // Contents that fit the screen open whole: no scrolling at all.
        QScreen *s = d->screen();
        if (d->frameGeometry().height() < s->availableGeometry().height() - 80) {
            const auto areas = d->findChildren<QAbstractScrollArea *>();
            for (QAbstractScrollArea *a : areas) {
                if (a->isVisible() && a->verticalScrollBar()->isVisible() && a->verticalScrollBar()->maximum() > 0
                    && !a->inherits("QTableView") && !a->inherits("QListView"))
                    problemas << QStringLiteral("%1 scrolls although the dialog could open taller").arg(a->objectName());
            }
        }
        // The button row, the rows of several widgets (the cells of a table too) and the
        // check boxes stand on the background of the dialog or of their table: looked at
        // where none of their own children covers them.
        const QImage imagem = d->grab().toImage();
        const QColor fundo = imagem.pixelColor(2, 2);
        auto mesmoFundo = [&](QWidget *w) {
            const int y = w->height() / 2;
            int x = w->width() - 2;
            while (x > 1 && w->childAt(x, y))
                --x;
            QColor esperado = fundo;
            for (QWidget *p = w->parentWidget(); p && p != d; p = p->parentWidget()) {
                auto *area = qobject_cast<QAbstractScrollArea *>(p);
                if (area && area->objectName() != QLatin1String("rolagemEditor")) {
                    QWidget *v = area->viewport();
                    esperado = imagem.pixelColor(v->mapTo(d, QPoint(v->width() / 2, v->height() - 4)));
                    break;
                }
            }
            const QColor cor = imagem.pixelColor(w->mapTo(d, QPoint(x, y)));
            if (cor != esperado)
                problemas << QStringLiteral("%1 %2 stands on %3, around it %4")
                                 .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), cor.name(),
                                      esperado.name());
        };
        const auto widgets = d->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            const bool contentor = w->metaObject() == &QWidget::staticMetaObject && w->layout();
            if (w->isVisible() && (contentor || w->inherits("QCheckBox") || w->inherits("QDialogButtonBox"))
                && w->width() > 4)
                mesmoFundo(w);
        }
        guardarAjuste(d, QStringLiteral("editor_%1_%2_%3").arg(botao, lingua, nomeTamanho(ecra)));
        visto = true;
        return int(QDialog::Rejected);
    });
    c.clicar(botao);
    QVERIFY2(visto, qPrintable(botao + QStringLiteral(" opened no dialog")));
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

void TstGestaoAjuste::assistenteInteiro_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QSize>("ecra");
    for (const QSize &e : tamanhosEcra())
        for (const QString &l : linguasEcra())
            QTest::newRow(qPrintable(l + QLatin1Char('/') + nomeTamanho(e))) << l << e;
}

void TstGestaoAjuste::assistenteInteiro()
{
    // The wizard as start-up shows it, before any window, on each of its three pages.
    QFETCH(QString, lingua);
    QFETCH(QSize, ecra);
    BdTeste t(lojaNova());
    QVERIFY(t.ok());
    SetupWizardDialog assistente(t.db());
    QScreen *s = ecraDeTamanho(ecra);
    QVERIFY(s);
    assistente.setScreen(s);
    assistente.move(s->geometry().topLeft());
    const auto botoes = assistente.findChildren<QAbstractButton *>();
    for (QAbstractButton *b : botoes) {
        if (b->property("codigo").toString() == lingua)
            b->click();
    }
    assistente.show();
    QVERIFY(QTest::qWaitForWindowExposed(&assistente));
    auto *paginas = assistente.findChild<QStackedWidget *>(QStringLiteral("paginasAssistente"));
    QVERIFY(paginas);
    QStringList problemas;
    for (int i = 0; i < paginas->count(); ++i) {
        paginas->setCurrentIndex(i);
        QApplication::processEvents();
        for (const QString &p : textosCortados(&assistente) + rolagensLaterais(&assistente) + foraDoEcra(&assistente))
            problemas << QStringLiteral("page %1: %2").arg(i).arg(p);
        guardarAjuste(&assistente, QStringLiteral("assistente_%1_%2_%3").arg(i).arg(lingua, nomeTamanho(ecra)));
    }
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(QLatin1Char('\n'))));
}

void TstGestaoAjuste::setasVisiveis()
{
    // The arrows of the wizard's tables counter and of the console's date fields stand out
    // from their buttons as much as large text must.
    auto contrasteDasSetas = [](QWidget *campo) {
        const QImage imagem = campo->grab().toImage();
        const QColor botao = imagem.pixelColor(imagem.width() - 4, 4);
        double maior = 1;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = imagem.width() - 24; x < imagem.width(); ++x)
                maior = qMax(maior, contraste(imagem.pixelColor(x, y), botao));
        return maior;
    };
    BdTeste t(lojaNova());
    QVERIFY(t.ok());
    SetupWizardDialog assistente(t.db());
    assistente.show();
    auto *paginas = assistente.findChild<QStackedWidget *>(QStringLiteral("paginasAssistente"));
    paginas->setCurrentIndex(2);
    QApplication::processEvents();
    auto *mesas = assistente.findChild<QWidget *>(QStringLiteral("mesasZona"));
    QVERIFY(mesas);
    const double setaMesas = contrasteDasSetas(mesas);
    QVERIFY2(setaMesas >= 3, qPrintable(QString::number(setaMesas)));

    Consola c(QStringLiteral("pt"), QSize(1366, 768));
    c.clicar(QStringLiteral("botaoGestao"));
    c.clicar(QStringLiteral("navDocumentos"));
    auto *data = c.janela->findChild<QWidget *>(QStringLiteral("dataDocumentos"));
    QVERIFY(data && data->isVisible());
    const double setaData = contrasteDasSetas(data);
    QVERIFY2(setaData >= 3, qPrintable(QString::number(setaData)));
    guardarAjuste(mesas, QStringLiteral("seta_mesas"));
    guardarAjuste(data, QStringLiteral("seta_data"));
}

POS_TEST_MAIN_ECRAS(TstGestaoAjuste)
#include "tst_gestaoajuste.moc"
