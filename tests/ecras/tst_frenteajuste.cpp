// Front of house as a waiter sees it on screens of 1024x768, 1366x768 and 1920x1080, in
// Portuguese, English and Dutch: the window covers its screen, every label and button of
// every screen, keypad and dialog shows its whole text (the bill panel's total, amounts and
// buttons at 1024x768 too), the bill shows
// big quantities whole, emoji come from the colour font, the comment check boxes can be
// seen, Qt's own texts follow the language, the payment field takes keyboard digits, the
// receipt's tables span the page and the login page speaks one language after a logout.
// Every surface looked at leaves a screenshot in the artefacts folder.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/caixadialog.h"
#include "cash/caixarecibodialog.h"
#include "cash/caixavalordialog.h"
#include "printing/comandaproducaodialog.h"
#include "printing/receiptdialog.h"
#include "printing/recibohtml.h"
#include "sales/dadosclientedialog.h"
#include "support/bdteste.h"
#include "support/cores.h"
#include "support/ecrasteste.h"
#include "support/fixturemantida.h"
#include "support/paineis.h"
#include "support/textoscortados.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/front/mainwindow.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/textonumericodialog.h"
#include "ui/management/gestaowidget.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>
#include <memory>

namespace {

// ---- Colours ------------------------------------------------------------------------

// `texto` drawn in pure green on black with `letra`: a glyph from a monochrome font takes
// the pen's colour, one from the colour emoji font keeps colours of its own (the printer
// its greys, the padlock its gold).
bool desenhaACores(const QFont &letra, const QString &texto)
{
    const QFontMetrics fm(letra);
    QImage imagem(fm.horizontalAdvance(texto) + 8, fm.height() + 8, QImage::Format_ARGB32);
    imagem.fill(Qt::black);
    QPainter p(&imagem);
    p.setFont(letra);
    p.setPen(QColor(0, 255, 0));
    p.drawText(imagem.rect(), Qt::AlignCenter, texto);
    p.end();
    int proprios = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.value() > 80 && (c.hsvSaturation() < 60 || qAbs(c.hsvHue() - 120) > 40))
                ++proprios;
        }
    }
    return proprios >= 10;
}

// ---- The program as a waiter finds it -----------------------------------------------

// The store every case starts from, provisioned once: a family of two articles and two
// comments.
const ModeloBd &modeloFrente()
{
    static const ModeloBd modelo([](BdTeste &t) {
        return t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (1, 'Bebidas')"))
            && t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades) VALUES"
                                    " (1, 'CAF', 'Café', 0.8, 23, 1, 'un'), (2, 'QJO', 'Queijo da Serra', 10, 23, 1, 'kg')"))
            && t.sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Sem sal'), ('Bem passado')"));
    });
    return modelo;
}

// A store in one language with a family of two articles, a comment, the till open (when
// asked) and the main window full screen on a screen of the given size, shown and active.
struct Frente {
    BdTeste t{modeloFrente()};
    std::unique_ptr<MainWindow> janela;
    // The index in estados() of the state the window was taken to.
    int passo = 0;

    explicit Frente(const QString &lingua, bool caixaAberta = true, const QSize &ecra = QSize(1366, 768))
    {
        QVERIFY(t.ok());
        QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
        AppFiscal::carregar(t.db());
        if (caixaAberta)
            QVERIFY(abrirCaixaTeste(t));
        janela = std::make_unique<MainWindow>(t.db());
        mostrar(ecra);
    }

    // Full screen on the screen of that size, shown and active.
    void mostrar(const QSize &ecra)
    {
        QVERIFY(mostrarNoEcra(janela.get(), ecra));
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        ativar();
    }

    void ativar()
    {
        janela->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
    }

    QStackedWidget *paginas() { return janela->findChild<QStackedWidget *>(QStringLiteral("paginas")); }

    template <class T>
    T procurar(const QString &nome)
    {
        return procurarWidget<T>(janela.get(), nome);
    }

    void clicar(const QString &nome) { clicarBotao(janela.get(), nome); }

    void entrar()
    {
        const QString pin = QStringLiteral(POS_PIN_GERENTE_INICIAL);
        for (const QChar c : pin)
            clicar(QStringLiteral("teclaPin%1").arg(c));
        clicar(QStringLiteral("botaoEntrar"));
        QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaMesas));
    }

    // From the tables page: table "Salão 1" open, on its bill.
    void abrirMesa()
    {
        auto *mesa = janela->findChild<QAbstractButton *>(QStringLiteral("botaoMesa"));
        QVERIFY(mesa);
        mesa->click();
        QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaComanda));
    }

    // From the open table: the family's articles shown, both on the bill, and a kitchen
    // comment on the last line, ticked in the comments dialog.
    void porLinhas()
    {
        clicar(QStringLiteral("tileFamilia"));
        const auto tiles = janela->findChildren<QAbstractButton *>(QStringLiteral("tileArtigo"));
        QCOMPARE(tiles.size(), 2);
        for (QAbstractButton *a : tiles)
            a->click();
        definirRespostaModal([](QDialog *d) {
            const auto caixas = d->findChildren<QCheckBox *>();
            for (QCheckBox *c : caixas)
                c->setChecked(c->text() == QLatin1String("Sem sal"));
            d->accept();
            return d->result();
        });
        clicar(QStringLiteral("botaoComentario"));
        definirRespostaModal({});
        QVERIFY(procurar<QLabel *>(QStringLiteral("comentariosLinha")));
    }

    // From the bill with lines: the payment page.
    void pagar()
    {
        clicar(QStringLiteral("botaoPagar"));
        QCOMPARE(paginas()->currentIndex(), int(MainWindow::PaginaPagamento));
    }

    // From the payment page: 5,00 of the bill paid in cash as a first part.
    void pagarParcela()
    {
        auto *campo = procurar<QLineEdit *>(QStringLiteral("campoRecebido"));
        QVERIFY(campo);
        campo->setText(QStringLiteral("5,00"));
        clicar(QStringLiteral("btnConfirmar"));
    }

    // Logged in, table "Salão 1" open on the family's articles, with both articles on the
    // bill and a comment on the last line.
    void abrirMesaComLinhas()
    {
        entrar();
        abrirMesa();
        porLinhas();
    }

    void irPagar()
    {
        abrirMesaComLinhas();
        pagar();
    }

    // The states of the window in the order a waiter goes through them, each one step
    // from the one before: the login page, the tables, the table's empty bill, the bill
    // with lines, the payment page and a first part paid.
    static const QStringList &estados()
    {
        static const QStringList lista = {QStringLiteral("login"),           QStringLiteral("mesas"),
                                          QStringLiteral("comanda"),         QStringLiteral("comanda_artigos"),
                                          QStringLiteral("pagamento"),       QStringLiteral("pagamento_parcelas")};
        return lista;
    }

    // One step from the state before `estado` to `estado`.
    void avancarPara(const QString &estado)
    {
        switch (estados().indexOf(estado)) {
        case 1: entrar(); break;
        case 2: abrirMesa(); break;
        case 3: porLinhas(); break;
        case 4: pagar(); break;
        case 5: pagarParcela(); break;
        default: QFAIL(qPrintable(QStringLiteral("no step to ") + estado));
        }
    }
};

} // namespace

class TstFrenteAjuste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void janelaCobreOEcra();
    void textoLongoNoCabecalho_data();
    void textoLongoNoCabecalho();
    void quantidadesInteirasNaConta_data();
    void quantidadesInteirasNaConta();
    void textoInteiroEmCadaLingua_data();
    void textoInteiroEmCadaLingua();
    void emojiDaLetraACores_data();
    void emojiDaLetraACores();
    void cadeadoDoCabecalhoACores();
    void caixasDeComentarioVisiveis();
    void motivoDaSaidaLegivel();
    void textosDoQtSeguemALingua_data();
    void textosDoQtSeguemALingua();
    void recebidoAceitaOTeclado();
    void tabelasDoReciboOcupamAPagina();
    void loginNumaSoLinguaDepoisDeSair_data();
    void loginNumaSoLinguaDepoisDeSair();
    void cleanupTestCase();

private:
    // The main window of a store in `lingua`, full screen on the screen of size `ecra`, in
    // `estado` (one of Frente::estados). Rows that follow one another in one test share one
    // window: a new one is built only for another language or till, or to go back to an
    // earlier state.
    Frente &frenteEm(const QString &lingua, bool caixaAberta, const QSize &ecra, const QString &estado);

    // The window of the rows before, kept for the next rows of its language and till.
    FixtureMantida<Frente> frente;
};

void TstFrenteAjuste::initTestCase()
{
    // What start-up does before the first window: the screens' font families.
    aplicarLetraEcra();
    QVERIFY(modeloFrente().ok());
}

void TstFrenteAjuste::init()
{
    frente.largarDeOutroTeste();
    I18n::definirIdiomaGlobal(nullptr, QStringLiteral("pt"));
}

void TstFrenteAjuste::cleanup()
{
    definirRespostaModal({});
    frente.largarSeFalhou();
    esconderJanelas(frente.atual() ? frente.atual()->janela.get() : nullptr);
}

void TstFrenteAjuste::cleanupTestCase()
{
    frente.largar();
    QVERIFY(esperarAjustes());
}

void TstFrenteAjuste::janelaCobreOEcra()
{
    BdTeste t(modeloFrente());
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    MainWindow janela(t.db());
    mostrarEcraInteiro(&janela);
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QScreen *ecra = janela.screen();
    QVERIFY(ecra);
    QCOMPARE(janela.geometry(), ecra->availableGeometry());
    // Without a window manager the full-screen request is not carried out and the window
    // keeps its normal geometry: that too covers the screen.
    QCOMPARE(janela.normalGeometry(), ecra->geometry());
    guardarAjuste(&janela, QStringLiteral("ecra_inteiro"));
}

void TstFrenteAjuste::textoLongoNoCabecalho_data()
{
    QTest::addColumn<QString>("lingua");
    for (const QString &l : linguasEcra())
        QTest::newRow(qPrintable(l)) << l;
}

// A store's long name and a server's long error in the header, at 1024x768: the window
// keeps its screen on every page a waiter goes through; each text ends in "…" and reads
// whole in its tooltip.
void TstFrenteAjuste::textoLongoNoCabecalho()
{
    QFETCH(QString, lingua);
    Frente f(lingua, true, QSize(1024, 768));
    const QString nome = QStringLiteral("Restaurante Marisqueira e Churrasqueira do Largo da Feira de São Mamede");
    const QString erro = QStringLiteral("Sem resposta do servidor em https://central.exemplo.pt/api/sync/ping.php "
                                        "ao fim de 15 s (Connection timed out); a próxima tentativa segue o intervalo.");
    auto *gestao = f.janela->findChild<GestaoWidget *>();
    auto *cliente = f.janela->findChild<WebSyncClient *>();
    QVERIFY(gestao && cliente);
    Q_EMIT gestao->nomeLojaAtualizado(nome);
    Q_EMIT cliente->sincronizacaoConcluida(false, erro);
    auto *labelNome = f.procurar<QLabel *>(QStringLiteral("labelNomeLoja"));
    auto *labelSync = f.procurar<QLabel *>(QStringLiteral("labelSyncEstado"));
    QCOMPARE(labelNome->toolTip(), nome);
    QCOMPARE(labelSync->toolTip(), erro);
    for (const QString &estado : Frente::estados()) {
        if (estado != Frente::estados().first())
            f.avancarPara(estado);
        QApplication::processEvents();
        QCOMPARE(f.janela->geometry().size(), QSize(1024, 768));
        const QStringList fora = foraDoEcra(f.janela.get());
        QVERIFY2(fora.isEmpty(), qPrintable(estado + QStringLiteral(": ") + fora.join(QStringLiteral("; "))));
        QVERIFY(labelSync->width() < labelSync->sizeHint().width());
        guardarAjuste(f.janela.get(), QStringLiteral("cabecalho_longo_%1_%2").arg(lingua, estado));
    }
    // The manager's settings, with their scroll bar, behind the same header.
    f.clicar(QStringLiteral("btnCancelar"));
    f.clicar(QStringLiteral("botaoGestao"));
    QCOMPARE(f.paginas()->currentIndex(), int(MainWindow::PaginaGestao));
    f.clicar(QStringLiteral("navConfiguracoes"));
    QApplication::processEvents();
    QCOMPARE(f.janela->geometry().size(), QSize(1024, 768));
    const QStringList fora = foraDoEcra(f.janela.get());
    QVERIFY2(fora.isEmpty(), qPrintable(fora.join(QStringLiteral("; "))));
    guardarAjuste(f.janela.get(), QStringLiteral("cabecalho_longo_%1_configuracoes").arg(lingua));
}

void TstFrenteAjuste::quantidadesInteirasNaConta_data()
{
    QTest::addColumn<int>("artigo");
    QTest::addColumn<double>("quantidade");
    QTest::addColumn<QString>("texto");
    QTest::newRow("150 un") << 1 << 150.0 << QStringLiteral("150");
    QTest::newRow("9 999 999 un") << 1 << 9999999.0 << QStringLiteral("9999999");
    QTest::newRow("0,75 kg") << 2 << 0.75 << QStringLiteral("0,750");
    QTest::newRow("9 999 999,999 kg") << 2 << 9999999.999 << QStringLiteral("9999999,999");
}

void TstFrenteAjuste::quantidadesInteirasNaConta()
{
    QFETCH(int, artigo);
    QFETCH(double, quantidade);
    QFETCH(QString, texto);
    Frente f(QStringLiteral("pt"));
    // The table's stored bill holds the quantity, as the keypad leaves it.
    const int conta = f.t.db()->abrirConta(1, 1, QString());
    QVERIFY(conta > 0);
    ItemComanda linha = artigo == 1 ? linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, quantidade)
                                    : linhaTeste(2, QStringLiteral("QJO"), QStringLiteral("Queijo da Serra"), 10, 23,
                                                 quantidade);
    QVERIFY(f.t.db()->atualizarConta(conta, {linha}, linha.preco_unit * quantidade));
    f.entrar();
    f.janela->findChild<QAbstractButton *>(QStringLiteral("botaoMesa"))->click();
    QApplication::processEvents();

    auto *qtd = f.procurar<QLabel *>(QStringLiteral("quantidadeLinha"));
    QVERIFY(qtd);
    QCOMPARE(qtd->text(), texto);
    const QStringList cortados = textosCortados(f.janela.get());
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    guardarAjuste(f.janela.get(), QStringLiteral("quantidade_%1").arg(QString::fromLatin1(QTest::currentDataTag())
                                                                          .replace(QLatin1Char(' '), QLatin1Char('_'))
                                                                          .replace(QLatin1Char(','), QLatin1Char('_'))));
}

void TstFrenteAjuste::textoInteiroEmCadaLingua_data()
{
    QTest::addColumn<QString>("superficie");
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QSize>("ecra");
    QTest::addColumn<bool>("caixaAberta");
    QTest::addColumn<QString>("estado");
    // Each surface with the state of the main window it is looked at in (Frente::estados);
    // the dialogs are looked at over the login page, as a new window shows it. The rows of
    // one language follow the states in order and, in each state, the screen sizes: they
    // are looked at on one window, built once, taken from state to state and moved from
    // screen to screen. Only the closed till's dialog needs a store of its own.
    const QList<QPair<QString, QString>> superficies = {
        {QStringLiteral("login"), QStringLiteral("login")},
        {QStringLiteral("pergunta_sair"), QStringLiteral("login")},
        {QStringLiteral("dados_cliente"), QStringLiteral("login")},
        {QStringLiteral("caixa_aberta"), QStringLiteral("login")},
        {QStringLiteral("teclado_quantidade"), QStringLiteral("login")},
        {QStringLiteral("teclado_valor"), QStringLiteral("login")},
        {QStringLiteral("teclado_digitos"), QStringLiteral("login")},
        {QStringLiteral("teclado_alfa"), QStringLiteral("login")},
        {QStringLiteral("recibo"), QStringLiteral("login")},
        {QStringLiteral("recibo_abertura"), QStringLiteral("login")},
        {QStringLiteral("recibo_saida"), QStringLiteral("login")},
        {QStringLiteral("recibo_fecho"), QStringLiteral("login")},
        {QStringLiteral("producao"), QStringLiteral("login")},
        {QStringLiteral("mesas"), QStringLiteral("mesas")},
        {QStringLiteral("comanda"), QStringLiteral("comanda")},
        {QStringLiteral("comanda_artigos"), QStringLiteral("comanda_artigos")},
        {QStringLiteral("comentarios"), QStringLiteral("comanda_artigos")},
        {QStringLiteral("pagamento"), QStringLiteral("pagamento")},
        {QStringLiteral("pagamento_parcelas"), QStringLiteral("pagamento_parcelas")},
    };
    for (const QString &l : linguasEcra()) {
        for (const QSize &e : tamanhosEcra())
            QTest::newRow(qPrintable(QStringLiteral("caixa_fechada/") + l + QLatin1Char('/') + nomeTamanho(e)))
                << QStringLiteral("caixa_fechada") << l << e << false << QStringLiteral("login");
        for (const QString &estado : Frente::estados())
            for (const QSize &e : tamanhosEcra())
                for (const auto &s : superficies) {
                    if (s.second == estado)
                        QTest::newRow(qPrintable(s.first + QLatin1Char('/') + l + QLatin1Char('/') + nomeTamanho(e)))
                            << s.first << l << e << true << estado;
                }
    }
}

Frente &TstFrenteAjuste::frenteEm(const QString &lingua, bool caixaAberta, const QSize &ecra, const QString &estado)
{
    const int passo = Frente::estados().indexOf(estado);
    if (passo < 0)
        qFatal("unknown window state %s", qPrintable(estado));
    const QString chave = lingua + (caixaAberta ? QStringLiteral("/aberta") : QStringLiteral("/fechada"));
    Frente *f = frente.com(chave);
    if (!f || f->passo > passo) {
        f = &frente.nova(chave, [&] { return std::make_unique<Frente>(lingua, caixaAberta, ecra); });
    } else {
        I18n::definirIdiomaGlobal(f->t.db(), lingua);
        if (f->janela->geometry().size() != ecra || !f->janela->isVisible())
            f->mostrar(ecra);
    }
    while (f->passo < passo && !QTest::currentTestFailed())
        f->avancarPara(Frente::estados().at(++f->passo));
    return *f;
}

void TstFrenteAjuste::textoInteiroEmCadaLingua()
{
    QFETCH(QString, superficie);
    QFETCH(QString, lingua);
    QFETCH(QSize, ecra);
    QFETCH(bool, caixaAberta);
    QFETCH(QString, estado);
    Frente &f = frenteEm(lingua, caixaAberta, ecra, estado);
    if (QTest::currentTestFailed())
        return;
    MainWindow *janela = f.janela.get();
    QCOMPARE(janela->geometry().size(), ecra);
    const QString nome = superficie + QLatin1Char('_') + lingua + QLatin1Char('_') + nomeTamanho(ecra);

    QStringList cortados;
    bool visto = false;
    auto examinar = [&](QWidget *w) {
        w->show();
        QApplication::processEvents();
        // The whole surface on its screen: every text whole, nothing scrolled sideways, a
        // dialog inside the screen's free area.
        cortados = textosCortados(w) + rolagensLaterais(w) + foraDoEcra(w);
        guardarAjuste(w, nome);
        visto = true;
    };
    // A dialog that the program runs modally is examined while it is open.
    auto examinarModal = [&](QDialog *d) {
        examinar(d);
        return int(QDialog::Rejected);
    };
    auto examinarDialogo = [&](QDialog *d) {
        std::unique_ptr<QDialog> dono(d);
        examinar(d);
    };

    if (superficie == QLatin1String("pergunta_sair")) {
        definirRespostaModal(examinarModal);
        f.clicar(QStringLiteral("botaoSair"));
    } else if (superficie == QLatin1String("comanda_artigos")) {
        examinar(janela);
        // The bill's buttons keep their touch height.
        for (const char *nome : {"botaoImprimirConta", "botaoLimpar", "botaoPagar"})
            QCOMPARE(f.procurar<QWidget *>(QString::fromLatin1(nome))->height(), 44);
    } else if (superficie == QLatin1String("comentarios")) {
        definirRespostaModal(examinarModal);
        f.clicar(QStringLiteral("botaoComentario"));
    } else if (superficie == QLatin1String("dados_cliente")) {
        auto *d = new DadosClienteDialog(janela);
        d->show();
        d->findChild<QPushButton *>(QStringLiteral("btnMais"))->click();
        examinarDialogo(d);
    } else if (superficie == QLatin1String("caixa_fechada") || superficie == QLatin1String("caixa_aberta")) {
        examinarDialogo(new CaixaDialog(f.t.db(), 1, QStringLiteral("Gerente"), janela));
    } else if (superficie == QLatin1String("teclado_quantidade")) {
        examinarDialogo(new NumericKeypadDialog(I18n::t(QStringLiteral("comanda.nova_quantidade")), 2, janela, false, 3));
    } else if (superficie == QLatin1String("teclado_valor")) {
        examinarDialogo(new CaixaValorDialog(QStringLiteral("Saída"), I18n::t(QStringLiteral("caixa.retirar_gaveta"))
                                                 + I18n::t(QStringLiteral("caixa.retirar_gaveta_motivo")),
                                             true, janela));
    } else if (superficie == QLatin1String("teclado_digitos")) {
        examinarDialogo(new TextoNumericoDialog(I18n::t(QStringLiteral("pagamento.campo_nif_cliente")), QString(),
                                                janela, 20));
    } else if (superficie == QLatin1String("teclado_alfa")) {
        examinarDialogo(new AlfanumericoKeypadDialog(I18n::t(QStringLiteral("pagamento.campo_nome_cliente")),
                                                     QString(), janela, 60));
    } else if (superficie == QLatin1String("recibo")) {
        DocumentoEmitido doc;
        doc.ok = true;
        doc.doc_type = QStringLiteral("FS");
        doc.doc_serie = QStringLiteral("A");
        doc.numero = 1;
        doc.total = 10.8;
        examinarDialogo(new ReceiptDialog(
            QStringLiteral("Salão 1"), QStringLiteral("Gerente"),
            {linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 1)}, doc, janela));
    } else if (superficie == QLatin1String("recibo_abertura")) {
        examinarDialogo(new CaixaReciboDialog(1, QStringLiteral("Gerente"), QStringLiteral("01/01/2024 10:00:00"), 50,
                                              janela));
    } else if (superficie == QLatin1String("recibo_saida")) {
        examinarDialogo(new CaixaReciboDialog(1, QStringLiteral("Saída"), QStringLiteral("Gerente"),
                                              QStringLiteral("01/01/2024 12:00:00"), 20, QStringLiteral("Gás"),
                                              janela));
    } else if (superficie == QLatin1String("recibo_fecho")) {
        examinarDialogo(new CaixaReciboDialog(1, QStringLiteral("Gerente"), QStringLiteral("01/01/2024 10:00:00"),
                                              QStringLiteral("Gerente"), QStringLiteral("01/01/2024 20:00:00"),
                                              ResumoVendasPeriodo(), 50, true, 45, -5, janela));
    } else if (superficie == QLatin1String("producao")) {
        ComandaProducao c;
        c.chave = QStringLiteral("Cozinha");
        c.linhas << LinhaProducao{QStringLiteral("Bife"), 2, QStringLiteral("Bem passado")};
        examinarDialogo(new ComandaProducaoDialog({c}, {}, QStringLiteral("Salão 1"), QStringLiteral("Gerente"), janela));
    } else {
        // The login, tables, bill and payment pages: the window as its state left it.
        examinar(janela);
    }

    QVERIFY2(visto, qPrintable(superficie + QStringLiteral(" was never shown")));
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
}

void TstFrenteAjuste::emojiDaLetraACores_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("emoji");
    // Header (main window style sheet), order page, payment panel and cash panel (panels
    // shown through scaling views take the application font).
    QTest::newRow("header exit") << QStringLiteral("botaoSair") << QStringLiteral("🔒");
    QTest::newRow("consultation") << QStringLiteral("botaoImprimirConta") << QStringLiteral("🖨");
    QTest::newRow("card method") << QStringLiteral("btnMetodo_mb") << QStringLiteral("💳");
    QTest::newRow("other method") << QStringLiteral("btnMetodo_outros") << QStringLiteral("📋");
    QTest::newRow("close till") << QStringLiteral("botaoFecharCaixa") << QStringLiteral("🔒");
}

void TstFrenteAjuste::emojiDaLetraACores()
{
    QFETCH(QString, nome);
    QFETCH(QString, emoji);
    Frente &f = frenteEm(QStringLiteral("pt"), true, QSize(1366, 768), QStringLiteral("pagamento"));
    if (QTest::currentTestFailed())
        return;
    QWidget *w = f.procurar<QWidget *>(nome);
    std::unique_ptr<CaixaDialog> caixa;
    if (!w) {
        caixa = std::make_unique<CaixaDialog>(f.t.db(), 1, QStringLiteral("Gerente"), f.janela.get());
        caixa->show();
        w = procurarWidget<QWidget *>(caixa.get(), nome);
    }
    QVERIFY2(w, qPrintable(nome));
    w->ensurePolished();
    auto *b = qobject_cast<QAbstractButton *>(w);
    QVERIFY(b && b->text().contains(emoji));
    QVERIFY2(desenhaACores(w->font(), emoji), qPrintable(w->font().families().join(QLatin1Char(','))));
}

void TstFrenteAjuste::cadeadoDoCabecalhoACores()
{
    // The padlock of the tables page's exit button, as painted: gold, not the red of the
    // button's text nor a dark glyph.
    Frente f(QStringLiteral("nl"));
    f.entrar();
    auto *sair = f.procurar<QPushButton *>(QStringLiteral("botaoSair"));
    QVERIFY(sair);
    const QImage imagem = sair->grab().toImage();
    int dourados = 0;
    for (int y = 0; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            if (c.hsvSaturation() > 100 && c.value() > 120 && c.hsvHue() >= 30 && c.hsvHue() <= 70)
                ++dourados;
        }
    }
    QVERIFY2(dourados >= 10, qPrintable(QString::number(dourados)));
    guardarAjuste(f.janela.get(), QStringLiteral("cadeado_mesas_nl"));
}

void TstFrenteAjuste::caixasDeComentarioVisiveis()
{
    Frente f(QStringLiteral("pt"));
    f.abrirMesaComLinhas();
    bool visto = false;
    definirRespostaModal([&](QDialog *d) {
        d->show();
        const auto caixas = d->findChildren<QCheckBox *>();
        if (caixas.size() != 2)
            return int(QDialog::Rejected);
        caixas.at(0)->setChecked(true);
        caixas.at(1)->setChecked(false);
        QApplication::processEvents();
        const QColor painel = d->grab().toImage().pixelColor(2, 2);
        for (QCheckBox *c : caixas) {
            QStyleOptionButton opcao;
            opcao.initFrom(c);
            const QRect r = c->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opcao, c);
            const QImage imagem = c->grab(r).toImage();
            double maior = 1;
            for (int y = 0; y < imagem.height(); ++y)
                for (int x = 0; x < imagem.width(); ++x)
                    maior = qMax(maior, contraste(imagem.pixelColor(x, y), painel));
            // A box that stands out from the panel as much as large text must.
            if (maior < 3.0)
                qWarning().noquote() << c->text() << "indicator contrast" << maior;
            else
                c->setProperty("visivel", true);
        }
        guardarAjuste(d, QStringLiteral("comentarios_caixas"));
        visto = caixas.at(0)->property("visivel").toBool() && caixas.at(1)->property("visivel").toBool();
        return int(QDialog::Rejected);
    });
    f.clicar(QStringLiteral("botaoComentario"));
    QVERIFY(visto);
}

void TstFrenteAjuste::motivoDaSaidaLegivel()
{
    // The reason field of a withdrawal: its placeholder reads against the field.
    Frente f(QStringLiteral("nl"));
    CaixaValorDialog teclado(QStringLiteral("Saída"), QString(), true, f.janela.get());
    teclado.show();
    QApplication::processEvents();
    auto *campo = procurarWidget<QLineEdit *>(&teclado, QStringLiteral("campoMotivo"));
    QVERIFY(campo);
    QVERIFY(campo->text().isEmpty());
    const QImage imagem = campo->grab().toImage();
    const QColor fundo = imagem.pixelColor(imagem.width() - 8, imagem.height() / 2);
    double maior = 1;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width() / 2; ++x)
            maior = qMax(maior, contraste(imagem.pixelColor(x, y), fundo));
    QVERIFY2(maior >= 4.5, qPrintable(QString::number(maior)));
    guardarAjuste(&teclado, QStringLiteral("motivo_saida_nl"));
}

void TstFrenteAjuste::textosDoQtSeguemALingua_data()
{
    QTest::addColumn<QStringList>("sequencia");
    QTest::addColumn<QStringList>("cancelar");
    QTest::newRow("pt") << QStringList{QStringLiteral("pt")} << QStringList{QStringLiteral("Cancelar")};
    QTest::newRow("en") << QStringList{QStringLiteral("en")} << QStringList{QStringLiteral("Cancel")};
    QTest::newRow("nl") << QStringList{QStringLiteral("nl")} << QStringList{QStringLiteral("Annuleren")};
    QTest::newRow("nl, pt, en, nl")
        << QStringList{QStringLiteral("nl"), QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("nl")}
        << QStringList{QStringLiteral("Annuleren"), QStringLiteral("Cancelar"), QStringLiteral("Cancel"),
                       QStringLiteral("Annuleren")};
}

void TstFrenteAjuste::textosDoQtSeguemALingua()
{
    QFETCH(QStringList, sequencia);
    QFETCH(QStringList, cancelar);
    BdTeste t(modeloFrente());
    QVERIFY(t.ok());
    QDialogButtonBox botoes(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    for (int i = 0; i < sequencia.size(); ++i) {
        // The store's language, and a user's own at login, both switch Qt's texts.
        if (i % 2 == 0) {
            QVERIFY(I18n::definirIdiomaGlobal(t.db(), sequencia.at(i)));
        } else {
            QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET idioma = '%1' WHERE id = 1").arg(sequencia.at(i))));
            I18n::aplicarIdiomaUtilizador(t.db(), 1);
        }
        QApplication::processEvents();
        QCOMPARE(botoes.button(QDialogButtonBox::Cancel)->text(), cancelar.at(i));
        QMessageBox caixa(QMessageBox::Question, QString(), QString(), QMessageBox::Cancel);
        QCOMPARE(caixa.button(QMessageBox::Cancel)->text(), cancelar.at(i));
    }
}

void TstFrenteAjuste::recebidoAceitaOTeclado()
{
    Frente f(QStringLiteral("pt"));
    f.irPagar();
    f.ativar();
    auto *campo = f.procurar<QLineEdit *>(QStringLiteral("campoRecebido"));
    QVERIFY(campo);
    // Keys as a physical keyboard sends them: to the window, which hands them to the
    // widget with the keyboard focus.
    QWindow *janela = f.janela->windowHandle();
    QTest::keyClick(janela, Qt::Key_5);
    QTest::keyClick(janela, Qt::Key_Comma);
    QTest::keyClick(janela, Qt::Key_5);
    QCOMPARE(campo->text(), QStringLiteral("5,5"));
    auto *troco = f.procurar<QLabel *>(QStringLiteral("lblTroco"));
    QCOMPARE(troco->text(), I18n::t(QStringLiteral("pagamento.falta_label"), {{QStringLiteral("valor"),
                                                                              QStringLiteral("€5,30")}}));
    QTest::keyClick(janela, Qt::Key_Backspace);
    QTest::keyClick(janela, Qt::Key_0);
    QTest::keyClick(janela, Qt::Key_Return);
    // Enter confirms the part: 5,00 in cash, and the rest is due by card.
    auto *parcelas = f.procurar<QListWidget *>(QStringLiteral("listaParcelas"));
    QVERIFY(parcelas);
    QCOMPARE(parcelas->count(), 1);
    QCOMPARE(campo->text(), QStringLiteral("5,80"));
    guardarAjuste(f.janela.get(), QStringLiteral("pagamento_teclado"));
}

void TstFrenteAjuste::tabelasDoReciboOcupamAPagina()
{
    BdTeste t(modeloFrente());
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    DadosRecibo dados;
    dados.mesa = QStringLiteral("Salão 1");
    dados.operador = QStringLiteral("Ana");
    dados.itens = {linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.8, 23, 1)};
    dados.doc.ok = true;
    dados.doc.doc_type = QStringLiteral("FS");
    dados.doc.doc_serie = QStringLiteral("A");
    dados.doc.numero = 1;
    dados.doc.total = 0.8;
    ResumoTaxaIva iva;
    iva.taxa = 23;
    iva.base = 0.65;
    iva.valor = 0.15;
    dados.ivas = {iva};
    dados.dataDoc = QStringLiteral("07/03/2024");
    dados.horaDoc = QStringLiteral("14:05:09");

    // Laid out as the receipt's preview does, 580 px wide.
    QTextDocument documento;
    documento.setHtml(gerarHtmlRecibo(dados));
    documento.setTextWidth(580);
    int tabelas = 0;
    const auto quadros = documento.rootFrame()->childFrames();
    for (QTextFrame *quadro : quadros) {
        auto *tabela = qobject_cast<QTextTable *>(quadro);
        if (!tabela)
            continue;
        ++tabelas;
        QCOMPARE(tabela->format().width(), QTextLength(QTextLength::PercentageLength, 100));
        const QRectF r = documento.documentLayout()->frameBoundingRect(tabela);
        QVERIFY2(r.width() > 0.9 * 580, qPrintable(QString::number(r.width())));
    }
    QCOMPARE(tabelas, 2);
    // The unit price heading stays on one line.
    auto *primeira = qobject_cast<QTextTable *>(quadros.constFirst());
    QVERIFY(primeira);
    const QTextBlock titulo = primeira->cellAt(0, 2).firstCursorPosition().block();
    QCOMPARE(titulo.text(), QStringLiteral("Preço Unit."));
    QCOMPARE(titulo.layout()->lineCount(), 1);
}

void TstFrenteAjuste::loginNumaSoLinguaDepoisDeSair_data()
{
    QTest::addColumn<QString>("loja");
    QTest::addColumn<QString>("utilizador");
    QTest::newRow("store pt, user nl") << QStringLiteral("pt") << QStringLiteral("nl");
    QTest::newRow("store nl, user en") << QStringLiteral("nl") << QStringLiteral("en");
    QTest::newRow("store en, user pt") << QStringLiteral("en") << QStringLiteral("pt");
}

void TstFrenteAjuste::loginNumaSoLinguaDepoisDeSair()
{
    QFETCH(QString, loja);
    QFETCH(QString, utilizador);
    Frente f(loja);
    QVERIFY(f.t.sql(QStringLiteral("UPDATE utilizadores SET idioma = '%1'").arg(utilizador)));
    f.entrar();
    QCOMPARE(I18n::linguaAtual(), utilizador);
    f.clicar(QStringLiteral("botaoSair"));
    QCOMPARE(f.paginas()->currentIndex(), int(MainWindow::PaginaLogin));
    QApplication::processEvents();

    // Every text of the page is the current language's.
    const QStringList chaves = {QStringLiteral("login.bio_titulo"), QStringLiteral("login.leitor_indisponivel"),
                                QStringLiteral("login.subtitulo"), QStringLiteral("login.entrar"),
                                QStringLiteral("login.fechar_app")};
    QStringList esperados;
    for (const QString &c : chaves)
        esperados << I18n::t(c);
    QStringList mostrados;
    const QList<QWidget *> widgets = widgetsVistos(f.procurar<QWidget *>(QStringLiteral("paginaLogin")));
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() && l->pixmap().isNull())
            mostrados << l->text();
        else if (auto *b = qobject_cast<QPushButton *>(w); b && b->text().size() > 1)
            mostrados << b->text();
    }
    for (const QString &e : std::as_const(esperados))
        QVERIFY2(mostrados.contains(e), qPrintable(e + QStringLiteral(" not in: ") + mostrados.join(QLatin1Char('|'))));
    const QStringList cortados = textosCortados(f.janela.get());
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    guardarAjuste(f.janela.get(), QStringLiteral("login_depois_de_sair_%1_%2").arg(loja, utilizador));
}

POS_TEST_MAIN_ECRAS(TstFrenteAjuste)
#include "tst_frenteajuste.moc"
