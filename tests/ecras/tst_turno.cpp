// A waiter's shift on screens of 1024x768, 1366x768 and 1920x1080, in Portuguese and Dutch
// (and English for a bill of 15 lines):
// bills of 1 to 60 lines go from the order page to the payment page, take a first part of
// a split payment, are left, and the table is opened again. Along the whole way the window
// keeps its screen's size and every named button of the page shown stays whole inside it;
// the payment page's summary scrolls in its own room under its count and total, which stay
// in view; the bill shows the line just added
// and cuts a long article name before its price.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/ecrasteste.h"
#include "support/paineis.h"
#include "support/vendasteste.h"
#include "ui/front/mainwindow.h"
#include "ui/front/tilecatalogo.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGraphicsProxyWidget>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// A long article name: at 1024 pixels it cannot share its row with the unit price.
const QString NOME_LONGO = QStringLiteral("Bacalhau à Gomes de Sá com batata a murro e grelos salteados");

// The rectangle `w` covers in the window's coordinates, through the scaling view that
// shows it when it lives in a panel of a graphics scene; *limite receives the room it must
// keep to (that view's viewport, or the window). An empty rectangle when its panel is shown
// by no view of the window.
QRect retanguloNaJanela(QWidget *w, QWidget *janela, QRect *limite)
{
    QWidget *topo = w->window();
    const QRect local(w->mapTo(topo, QPoint(0, 0)), w->size());
    *limite = janela->rect();
    if (topo == janela)
        return local;
    QGraphicsProxyWidget *proxy = topo->graphicsProxyWidget();
    if (!proxy || !proxy->scene())
        return {};
    const auto vistas = proxy->scene()->views();
    for (QGraphicsView *vista : vistas) {
        if (vista->window() != janela || !vista->isVisible())
            continue;
        const QRect naVista = vista->mapFromScene(proxy->mapRectToScene(QRectF(local))).boundingRect();
        *limite = QRect(vista->viewport()->mapTo(janela, QPoint(0, 0)), vista->viewport()->size())
                      .intersected(janela->rect());
        return QRect(vista->viewport()->mapTo(janela, naVista.topLeft()), naVista.size());
    }
    return {};
}

// Inside a scroll area a button may lie beyond the visible part: it is reached by scrolling.
bool dentroDeRolagem(QWidget *w, QWidget *janela)
{
    for (QWidget *p = w->parentWidget(); p && p != janela; p = p->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p); area && w != area->viewport()
            && area->viewport()->isAncestorOf(w))
            return true;
    }
    return false;
}

// Every visible, named button of the window and of its scaling panels that is cut by the
// window's edge or by one of its own parents, one line each; empty when all are whole.
QStringList botoesCortados(QWidget *janela)
{
    QStringList cortados;
    // The window's own buttons (not those of its pop-ups) and those of its shown panels.
    QList<QAbstractButton *> botoes;
    const auto daJanela = janela->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : daJanela) {
        if (b->window() == janela)
            botoes << b;
    }
    const auto paineis = paineisDe(janela, true);
    for (QWidget *painel : paineis)
        botoes += painel->findChildren<QAbstractButton *>();
    const QRect areaJanela = janela->rect();
    QRect limite;
    for (QAbstractButton *b : std::as_const(botoes)) {
        if (b->objectName().isEmpty() || !b->isVisibleTo(b->window()) || dentroDeRolagem(b, janela))
            continue;
        if (b->window() == janela && !b->isVisible())
            continue;
        const QRect r = retanguloNaJanela(b, janela, &limite);
        bool inteiro = !r.isEmpty() && limite.contains(r);
        // Whole inside each parent up to the window or panel.
        for (QWidget *p = b->parentWidget(); inteiro && p && p != b->window(); p = p->parentWidget()) {
            if (!QRect(QPoint(0, 0), p->size()).contains(QRect(b->mapTo(p, QPoint(0, 0)), b->size())))
                inteiro = false;
        }
        if (!inteiro)
            cortados << QStringLiteral("%1 at (%2,%3) %4x%5 in a window of %6x%7")
                            .arg(b->objectName())
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height())
                            .arg(areaJanela.width())
                            .arg(areaJanela.height());
    }
    return cortados;
}

// A finger dragged over `w` from `de` to `para`, as a touch screen reports it: the left
// button pressed, moved in steps over a quarter of a second (the program's loop turning
// in between, as it does under a real finger) and released.
void arrastar(QWidget *w, const QPoint &de, const QPoint &para)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, de);
    const int passos = 12;
    for (int i = 1; i <= passos; ++i) {
        QTest::qWait(20);
        QTest::mouseMove(w, de + (para - de) * i / passos);
    }
    QTest::qWait(20);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, para);
}

// The scroll areas shown in `janela` that a finger does not scroll: every one that can
// scroll at all must.
QStringList semRolagemToque(QWidget *janela)
{
    QStringList faltam;
    const auto areas = janela->findChildren<QAbstractScrollArea *>();
    for (QAbstractScrollArea *a : areas) {
        if (!a->isVisible()
            || (a->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                && a->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff))
            continue;
        // A scroller whose gesture was grabbed answers with the gesture's own registered
        // type, above Qt::CustomGesture.
        const Qt::GestureType gesto =
            QScroller::hasScroller(a->viewport()) ? QScroller::grabbedGesture(a->viewport()) : Qt::GestureType(0);
        if (gesto <= Qt::CustomGesture)
            faltam << QString::fromLatin1(a->metaObject()->className()) + QLatin1Char(' ') + a->objectName();
    }
    return faltam;
}

} // namespace

class TstTurno : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void contasLongasNaoAlargamAJanela_data();
    void contasLongasNaoAlargamAJanela();
    void contaMostraALinhaAlterada();
    void nomeLongoCortadoAntesDoPreco_data();
    void nomeLongoCortadoAntesDoPreco();
    void dedoArrastaEToqueCarrega();
    void meiaDoseNaoSeEsconde_data();
    void meiaDoseNaoSeEsconde();

private:
    QStackedWidget *paginas() { return janela->findChild<QStackedWidget *>(QStringLiteral("paginas")); }
    void clicar(const QString &nome) { clicarBotao(janela.get(), nome); }
    void colocarNoEcra(const QSize &ecra);
    void entrar();
    // Stores a bill of `n` lines (n different articles) on table 1.
    void guardarConta(int n);
    void abrirMesa();
    // The window's size against the screen's, and its named buttons whole inside it.
    void verificarAjuste(const QString &onde);

    std::unique_ptr<BdTeste> bd;
    std::unique_ptr<MainWindow> janela;
    QSize ecraAtual;
};

void TstTurno::initTestCase()
{
    aplicarLetraEcra();
    // One store for the whole shift: a family of 60 articles and the till open.
    bd = std::make_unique<BdTeste>();
    QVERIFY(bd->ok());
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("pt")));
    AppFiscal::carregar(bd->db());
    QVERIFY(abrirCaixaTeste(*bd));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (1, 'Pratos')")));
    for (int i = 1; i <= 60; ++i) {
        const QString nome = i == 1 ? NOME_LONGO : QStringLiteral("Prato do dia %1").arg(i);
        QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades) "
                                       "VALUES (?, ?, ?, ?, 23, 1, 'un')"),
                        {i, QStringLiteral("P%1").arg(i), nome, 10.0 + i}));
    }
    janela = std::make_unique<MainWindow>(bd->db());
    colocarNoEcra(QSize(1366, 768));
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    entrar();
}

void TstTurno::cleanupTestCase()
{
    definirRespostaModal({});
    janela.reset();
    bd.reset();
}

void TstTurno::init()
{
    // No dialog belongs to the shift: one that opens fails the case instead of waiting.
    definirRespostaModal([](QDialog *d) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected dialog %1 \"%2\"").arg(d->objectName(), d->windowTitle())),
                     __FILE__, __LINE__);
        return int(QDialog::Rejected);
    });
    if (I18n::linguaAtual() != QLatin1String("pt")) {
        QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("pt")));
        janela->aplicarIdioma();
    }
}

void TstTurno::cleanup()
{
    definirRespostaModal({});
    // Every case starts on the tables page.
    if (paginas()->currentIndex() != MainWindow::PaginaMesas) {
        if (paginas()->currentIndex() == MainWindow::PaginaPagamento)
            clicar(QStringLiteral("btnCancelar"));
        else if (paginas()->currentIndex() == MainWindow::PaginaComanda)
            clicar(QStringLiteral("botaoVoltar"));
    }
}

void TstTurno::colocarNoEcra(const QSize &ecra)
{
    if (ecra == ecraAtual)
        return;
    QVERIFY(mostrarNoEcra(janela.get(), ecra));
    QApplication::processEvents();
    ecraAtual = ecra;
}

void TstTurno::entrar()
{
    const QString pin = QStringLiteral(POS_PIN_GERENTE_INICIAL);
    for (const QChar c : pin)
        clicar(QStringLiteral("teclaPin%1").arg(c));
    clicar(QStringLiteral("botaoEntrar"));
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaMesas));
}

void TstTurno::guardarConta(int n)
{
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM contas_abertas")));
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM mesa_comandas_enviadas")));
    const int conta = bd->db()->abrirConta(1, 1, QString());
    QVERIFY(conta > 0);
    QList<ItemComanda> linhas;
    double total = 0;
    for (int i = 1; i <= n; ++i) {
        linhas << linhaTeste(i, QStringLiteral("P%1").arg(i), QStringLiteral("Prato do dia %1").arg(i), 10.0 + i, 23, 1);
        total += 10.0 + i;
    }
    QVERIFY(bd->db()->atualizarConta(conta, linhas, total));
}

void TstTurno::abrirMesa()
{
    QAbstractButton *mesa = nullptr;
    const auto mesas = janela->findChildren<QAbstractButton *>(QStringLiteral("botaoMesa"));
    for (QAbstractButton *b : mesas) {
        if (b->property("mesa_id").toInt() == 1)
            mesa = b;
    }
    QVERIFY(mesa);
    mesa->click();
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaComanda));
}

void TstTurno::verificarAjuste(const QString &onde)
{
    QApplication::processEvents();
    const QString nome = onde + QLatin1Char('_') + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char('/'), QLatin1Char('_'));
    guardarAjuste(janela.get(), QStringLiteral("turno_") + nome);
    QVERIFY2(janela->size() == ecraAtual, qPrintable(QStringLiteral("%1: window %2x%3 on a screen of %4")
                                                         .arg(onde)
                                                         .arg(janela->width())
                                                         .arg(janela->height())
                                                         .arg(nomeTamanho(ecraAtual))));
    const QStringList cortados = botoesCortados(janela.get());
    QVERIFY2(cortados.isEmpty(), qPrintable(onde + QStringLiteral(": ") + cortados.join(QStringLiteral("; "))));
}

void TstTurno::contasLongasNaoAlargamAJanela_data()
{
    QTest::addColumn<QSize>("ecra");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<int>("linhas");
    // The screen changes least often: one move of the window per size.
    for (const QSize &e : tamanhosEcra())
        for (const QString &l : {QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl")})
            for (int n : {1, 15, 20, 60})
                // English once, on the bill that first outgrows the summary's room.
                if (l != QLatin1String("en") || n == 15)
                    QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(nomeTamanho(e), l).arg(n))) << e << l << n;
}

void TstTurno::contasLongasNaoAlargamAJanela()
{
    QFETCH(QSize, ecra);
    QFETCH(QString, lingua);
    QFETCH(int, linhas);
    colocarNoEcra(ecra);
    if (lingua != I18n::linguaAtual()) {
        QVERIFY(I18n::definirIdiomaGlobal(bd->db(), lingua));
        janela->aplicarIdioma();
    }
    guardarConta(linhas);

    abrirMesa();
    verificarAjuste(QStringLiteral("comanda"));

    clicar(QStringLiteral("botaoPagar"));
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaPagamento));
    verificarAjuste(QStringLiteral("pagamento"));
    // The summary keeps to its room and scrolls when the bill is longer than that room.
    auto *resumo = janela->findChild<QScrollArea *>(QStringLiteral("rolagemResumo"));
    QVERIFY(resumo);
    const QRect areaResumo(resumo->mapTo(janela.get(), QPoint(0, 0)), resumo->size());
    QVERIFY(janela->rect().contains(areaResumo));
    if (linhas == 60)
        QTRY_VERIFY(resumo->verticalScrollBar()->maximum() > 0);
    // The count of articles and the total stay whole in view below the lines, however
    // many lines scroll above them.
    auto *fecho = janela->findChild<QLabel *>(QStringLiteral("lblResumoTotal"));
    QVERIFY(fecho && fecho->isVisible());
    QCOMPARE(fecho->visibleRegion().boundingRect(), fecho->rect());
    QVERIFY(fecho->height() >= fecho->sizeHint().height());
    const QRect areaFecho(fecho->mapTo(janela.get(), QPoint(0, 0)), fecho->size());
    QVERIFY(janela->rect().contains(areaFecho));
    QVERIFY(areaFecho.top() >= areaResumo.bottom());

    // A first part of a split payment: the part list joins the panel.
    auto *campo = procurarWidget<QLineEdit *>(janela.get(), QStringLiteral("campoRecebido"));
    QVERIFY(campo);
    campo->setText(QStringLiteral("5,00"));
    clicar(QStringLiteral("btnConfirmar"));
    QVERIFY(procurarWidget<QListWidget *>(janela.get(), QStringLiteral("listaParcelas"))->isVisibleTo(campo->window()));
    verificarAjuste(QStringLiteral("parcelas"));

    clicar(QStringLiteral("btnCancelar"));
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaMesas));
    verificarAjuste(QStringLiteral("mesas"));

    abrirMesa();
    verificarAjuste(QStringLiteral("comanda_de_novo"));
    clicar(QStringLiteral("botaoVoltar"));
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaMesas));
}

void TstTurno::contaMostraALinhaAlterada()
{
    colocarNoEcra(QSize(1024, 768));
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM contas_abertas")));
    abrirMesa();
    clicar(QStringLiteral("tileFamilia"));
    auto *lista = janela->findChild<QListWidget *>(QStringLiteral("listaComanda"));
    QVERIFY(lista);
    const auto tiles = janela->findChildren<QAbstractButton *>(QStringLiteral("tileArtigo"));
    QCOMPARE(tiles.size(), 60);
    auto vistaInteira = [lista](int row) {
        const QRect r = lista->visualItemRect(lista->item(row));
        return lista->viewport()->rect().contains(r);
    };
    // Each new line is in view once added, the first line too after the list has run
    // past it.
    for (int i = 0; i < 25; ++i) {
        tiles.at(i)->click();
        QApplication::processEvents();
        QVERIFY2(vistaInteira(lista->count() - 1), qPrintable(QStringLiteral("line %1 out of view").arg(i + 1)));
    }
    QVERIFY(!vistaInteira(0));
    tiles.at(0)->click();
    QApplication::processEvents();
    QVERIFY2(vistaInteira(0), "the line that grew stays out of view");
    clicar(QStringLiteral("botaoVoltar"));
}

void TstTurno::nomeLongoCortadoAntesDoPreco_data()
{
    QTest::addColumn<QSize>("ecra");
    for (const QSize &e : tamanhosEcra())
        QTest::newRow(qPrintable(nomeTamanho(e))) << e;
}

void TstTurno::nomeLongoCortadoAntesDoPreco()
{
    QFETCH(QSize, ecra);
    colocarNoEcra(ecra);
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM contas_abertas")));
    const int conta = bd->db()->abrirConta(1, 1, QString());
    QVERIFY(bd->db()->atualizarConta(conta, {linhaTeste(1, QStringLiteral("P1"), NOME_LONGO, 11, 23, 1)}, 11));
    abrirMesa();
    QApplication::processEvents();
    auto *nome = janela->findChild<QLabel *>(QStringLiteral("designacaoLinha"));
    auto *preco = janela->findChild<QLabel *>(QStringLiteral("precoLinha"));
    QVERIFY(nome && preco);
    auto *lista = janela->findChild<QListWidget *>(QStringLiteral("listaComanda"));
    // The name ends before the price, and the price lies whole inside the list.
    const QRect rNome(nome->mapTo(lista->viewport(), QPoint(0, 0)), nome->size());
    const QRect rPreco(preco->mapTo(lista->viewport(), QPoint(0, 0)), preco->size());
    QVERIFY2(rNome.right() < rPreco.left(), qPrintable(QStringLiteral("name ends at %1, price starts at %2")
                                                           .arg(rNome.right())
                                                           .arg(rPreco.left())));
    QVERIFY(lista->viewport()->rect().contains(rPreco));
    // The row's layout gives the name at least what it asks for: a name that cannot fit
    // is shortened by its own label (with "…"), not squeezed and clipped by the layout.
    QVERIFY2(nome->width() >= nome->minimumSizeHint().width(),
             qPrintable(QStringLiteral("name %1 wide, asks for %2").arg(nome->width()).arg(nome->minimumSizeHint().width())));
    QVERIFY(preco->width() >= preco->sizeHint().width());
    guardarAjuste(janela.get(), QStringLiteral("turno_nome_longo_") + nomeTamanho(ecra));
    clicar(QStringLiteral("botaoVoltar"));
}

// A finger reaches the program as the left button. Dragging the bill, the catalogue's
// grid and the payment summary scrolls them without pressing what the finger started on;
// a tap that does not travel still opens a row's keypad or adds an article. Every scroll
// area on the pages walked takes the finger alike.
void TstTurno::dedoArrastaEToqueCarrega()
{
    colocarNoEcra(QSize(1024, 768));
    guardarConta(40);
    abrirMesa();
    QVERIFY2(semRolagemToque(janela.get()).isEmpty(), qPrintable(semRolagemToque(janela.get()).join(QStringLiteral(", "))));
    auto *lista = janela->findChild<QListWidget *>(QStringLiteral("listaComanda"));
    QScrollBar *barra = lista->verticalScrollBar();
    QTRY_VERIFY(barra->maximum() > 0);
    barra->setValue(0);
    const QRect vp = lista->viewport()->rect();
    arrastar(lista->viewport(), QPoint(vp.center().x(), vp.bottom() - 20), QPoint(vp.center().x(), vp.top() + 20));
    QTRY_VERIFY(barra->value() > 100);
    QTRY_VERIFY(!QScroller::scroller(lista->viewport())->state());

    // A tap on a row's quantity, in view after the drag, opens that row's keypad.
    QStringList abertos;
    definirRespostaModal([&abertos](QDialog *d) {
        abertos << d->objectName();
        return int(QDialog::Rejected);
    });
    QLabel *quantidade = nullptr;
    for (QLabel *l : janela->findChildren<QLabel *>(QStringLiteral("quantidadeLinha"))) {
        const QRect r(l->mapTo(lista->viewport(), QPoint(0, 0)), l->size());
        if (!quantidade && l->isVisible() && vp.contains(r))
            quantidade = l;
    }
    QVERIFY(quantidade);
    QTest::mouseClick(quantidade, Qt::LeftButton);
    QTRY_COMPARE(abertos, QStringList{QStringLiteral("tecladoQuantidade")});

    // The catalogue's 60 articles scroll under the finger without one being added; a tap
    // adds one.
    clicar(QStringLiteral("tileFamilia"));
    const auto tiles = janela->findChildren<QAbstractButton *>(QStringLiteral("tileArtigo"));
    QVERIFY(!tiles.isEmpty());
    QAbstractScrollArea *grelha = nullptr;
    for (QWidget *p = tiles.first()->parentWidget(); p && !grelha; p = p->parentWidget())
        grelha = qobject_cast<QAbstractScrollArea *>(p);
    QVERIFY(grelha);
    QTRY_VERIFY(grelha->verticalScrollBar()->maximum() > 0);
    const int linhas = lista->count();
    const QRect vg = grelha->viewport()->rect();
    // The finger comes down on a tile low in the grid and drags up.
    QAbstractButton *sob = nullptr;
    for (QAbstractButton *b : tiles) {
        const QRect r(b->mapTo(grelha->viewport(), QPoint(0, 0)), b->size());
        if (b->isVisible() && vg.contains(r) && (!sob || r.top() > sob->mapTo(grelha->viewport(), QPoint(0, 0)).y()))
            sob = b;
    }
    QVERIFY(sob);
    arrastar(sob, sob->rect().center(), sob->rect().center() - QPoint(0, vg.height() / 2));
    QTRY_VERIFY(grelha->verticalScrollBar()->value() > 100);
    QTRY_VERIFY(!QScroller::scroller(grelha->viewport())->state());
    QCOMPARE(lista->count(), linhas);
    for (QAbstractButton *b : tiles)
        QVERIFY2(!b->isDown(), qPrintable(b->text()));
    QAbstractButton *tile = nullptr;
    for (QAbstractButton *b : tiles) {
        const QRect r(b->mapTo(grelha->viewport(), QPoint(0, 0)), b->size());
        if (!tile && b->isVisible() && vg.contains(r))
            tile = b;
    }
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    // Its line counts as sent whole, so the unit added shows as a new row.
    QTRY_COMPARE(lista->count(), linhas + 1);
    QVERIFY2(semRolagemToque(janela.get()).isEmpty(), qPrintable(semRolagemToque(janela.get()).join(QStringLiteral(", "))));

    // The payment summary of the long bill.
    definirRespostaModal({});
    clicar(QStringLiteral("botaoPagar"));
    QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaPagamento));
    auto *resumo = janela->findChild<QScrollArea *>(QStringLiteral("rolagemResumo"));
    QTRY_VERIFY(resumo->verticalScrollBar()->maximum() > 0);
    const QRect vr = resumo->viewport()->rect();
    arrastar(resumo->viewport(), QPoint(vr.center().x(), vr.bottom() - 20), QPoint(vr.center().x(), vr.top() + 20));
    QTRY_VERIFY(resumo->verticalScrollBar()->value() > 100);
    QVERIFY2(semRolagemToque(janela.get()).isEmpty(), qPrintable(semRolagemToque(janela.get()).join(QStringLiteral(", "))));
    guardarAjuste(janela.get(), QStringLiteral("turno_dedo_resumo"));
}

void TstTurno::meiaDoseNaoSeEsconde_data()
{
    QTest::addColumn<QString>("lingua");
    for (const QString &l : linguasEcra())
        QTest::newRow(qPrintable(l)) << l;
}

// A half portion on a fresh table, by touch at 1024x768: an article's tile, its row's
// quantity set to 0,5 on the keypad, the tile again. Nothing was sent, so the bill shows
// one plain row of what the line holds, and the total is the line's.
void TstTurno::meiaDoseNaoSeEsconde()
{
    QFETCH(QString, lingua);
    colocarNoEcra(QSize(1024, 768));
    if (lingua != I18n::linguaAtual()) {
        QVERIFY(I18n::definirIdiomaGlobal(bd->db(), lingua));
        janela->aplicarIdioma();
    }
    guardarConta(0);
    abrirMesa();
    clicar(QStringLiteral("tileFamilia"));
    TileCatalogo *tile = nullptr;
    for (TileCatalogo *t : janela->findChildren<TileCatalogo *>(QStringLiteral("tileArtigo")))
        if (t->idCatalogo() == 2)
            tile = t;
    QVERIFY(tile);
    QTest::mouseClick(tile, Qt::LeftButton);
    auto *lista = janela->findChild<QListWidget *>(QStringLiteral("listaComanda"));
    QTRY_COMPARE(lista->count(), 1);

    QStringList abertos;
    definirRespostaModal([&abertos](QDialog *d) {
        auto *visor = procurarWidget<QLabel *>(d, QStringLiteral("displayTeclado"));
        abertos << d->objectName() + QLatin1Char(' ') + (visor ? visor->text() : QString());
        QTest::keyClick(d, Qt::Key_C);
        QTest::keyClick(d, Qt::Key_0);
        QTest::keyClick(d, Qt::Key_Comma);
        QTest::keyClick(d, Qt::Key_5);
        d->accept();
        return d->result();
    });
    auto rowLabel = [lista](int row, const char *nome) {
        return lista->itemWidget(lista->item(row))->findChild<QLabel *>(QString::fromLatin1(nome));
    };
    QTest::mouseClick(rowLabel(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(abertos, QStringList{QStringLiteral("tecladoQuantidade 1,00")});
    QCOMPARE(rowLabel(0, "quantidadeLinha")->text(), QStringLiteral("0,5"));
    QTest::mouseClick(tile, Qt::LeftButton);
    QTRY_COMPARE(rowLabel(0, "quantidadeLinha")->text(), QStringLiteral("1,5"));
    QCOMPARE(lista->count(), 1);
    QVERIFY(!lista->itemWidget(lista->item(0))->property("destacar").toBool());
    const QString valor = rowLabel(0, "valorLinha")->text();
    QVERIFY2(valor.startsWith(QStringLiteral("18.00 ")), qPrintable(valor));
    QVERIFY(janela->findChild<QLabel *>(QStringLiteral("labelTotal"))->text().endsWith(QStringLiteral("18.00")));
    definirRespostaModal({});
    verificarAjuste(QStringLiteral("meia_dose"));
}

POS_TEST_MAIN_ECRAS(TstTurno)

#include "tst_turno.moc"
