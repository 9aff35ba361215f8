// The main window: page flow, login and logout, the exit question, the cash-date check,
// the header's clock and sync timers, and the program's icon (the window's, and the
// Windows icon group that both programs embed).

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/caixadialog.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/ecrasteste.h"
#include "support/paginaslidas.h"
#include "support/paineis.h"
#include "support/registolog.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/textoteste.h"
#include "app/trabalhoexclusivo.h"
#include "sync/websyncclient.h"
#include "ui/front/comandawidget.h"
#include "ui/front/loginwidget.h"
#include "ui/front/mainwindow.h"
#include "ui/management/gestaowidget.h"
#include "ui/management/setupwizarddialog.h"
#include "ui/management/tabelaswidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>

namespace {
// Records every modal the window runs and answers each with a chosen result.
struct Modais {
    // Each modal adds one entry to both lists, and a dialog that is no message box adds an empty
    // text, so the same index in both means the same modal until a test clears one list alone.
    QStringList classes;
    QStringList textos;
    // Result handed to dialogs other than message boxes. With the default, a cash dialog or a
    // setup wizard ends as if it had been closed without finishing.
    int resposta = QDialog::Rejected;
    int respostaPergunta = QMessageBox::No;

    // The installed handler captures `this`, so the object has to stay alive for as long as a
    // modal can still ask for an answer.
    Modais()
    {
        definirRespostaModal([this](QDialog *d) {
            classes << QString::fromLatin1(d->metaObject()->className());
            if (auto *caixa = qobject_cast<QMessageBox *>(d)) {
                textos << caixa->text();
                // The exit question is a yes/no box; anything else is acknowledged.
                if (caixa->buttons().size() > 1) {
                    // The buttons are found by object name, and the chosen one is really clicked,
                    // so that the box itself knows which button ended it and agrees with the value
                    // returned here.
                    QAbstractButton *sim = caixa->findChild<QAbstractButton *>(QStringLiteral("botaoSim"));
                    QAbstractButton *nao = caixa->findChild<QAbstractButton *>(QStringLiteral("botaoNao"));
                    QAbstractButton *b = respostaPergunta == QMessageBox::Yes ? sim : nao;
                    if (b)
                        b->click();
                    return respostaPergunta;
                }
                return int(QMessageBox::Ok);
            }
            textos << QString();
            return resposta;
        });
    }
    // Takes the handler away before the object goes; otherwise the next modal would call into a
    // destroyed recorder.
    ~Modais() { definirRespostaModal({}); }
};

// Logs in as an operator would, one keypad button per character and then the enter button. A
// QVERIFY that fails in here leaves only this helper: the calling test carries on, so callers
// check the page or the operator afterwards.
void entrarComPin(MainWindow &janela, const QString &pin)
{
    for (const QChar c : pin) {
        // The key's object name ends in the character itself: for the digit 4 it is "teclaPin4".
        auto *tecla = procurarWidget<QPushButton *>(&janela, QStringLiteral("teclaPin%1").arg(c));
        QVERIFY(tecla);
        tecla->click();
    }
    auto *entrar = procurarWidget<QPushButton *>(&janela, QStringLiteral("botaoEntrar"));
    QVERIFY(entrar);
    entrar->click();
}

// The stack's indexes are the MainWindow page constants, which is why tests compare currentIndex()
// with them and also use them to jump straight to a page.
QStackedWidget *paginas(MainWindow &janela)
{
    return janela.findChild<QStackedWidget *>(QStringLiteral("paginas"));
}

// A store-configuration file linking the till to store 3 of the server at `url`.
QString gravarConfigLoja(BdTeste &t, const QString &url)
{
    // The file lies in the test store's own folder under a fixed name, so a second call for the
    // same store replaces the first file. An empty path is returned when it cannot be opened.
    const QString caminho = t.pasta() + QStringLiteral("/loja.json");
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    f.write(QStringLiteral(R"({"sync_servidor_url":"%1","sync_api_key":"chave-3","sync_loja_id":3})").arg(url).toUtf8());
    return caminho;
}

// A long history in few columns: 60,000 documents, none pushed (every cursor at 0), on a
// till linked to the server double, so the header asks about them every second; with the
// pages that counting them reads, what a start-up or a tick that counts them costs at least.
struct HistoricoPorEnviar {
    BdTeste t;
    ServidorSyncFalso servidor;
    // Stays at -1 until preparar() has measured the count, so the tests' lower limit of 400 pages
    // also rejects a figure that was never taken.
    qint64 paginasDeContar = -1;

    // Stops at the first step that fails and returns false. The server has to be started first,
    // because its address is then written to the configuration, and the window has to be created
    // after this call to find the link in place.
    bool preparar()
    {
        // One statement generates all the rows by recursion, from n = 1 to n = 60000, each with
        // its own uid ("doc-1", "doc-2" and so on).
        if (!servidor.iniciar()
            || !t.sql(QStringLiteral("WITH RECURSIVE i(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM i WHERE n < 60000) "
                                     "INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                     "SELECT 1, n, '2025-11-02', '12:00:00', '250101A', 'FS', 'doc-' || n FROM i"))
            || !t.db()->configSet(QStringLiteral("sync_servidor_url"), servidor.url())
            || !t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral("chave"))
            || !t.db()->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("3")))
            return false;
        // The page counter is created after the insert and right before the count, so that its
        // figure stands for the count and not for filling the table.
        PaginasLidas paginas(t.db()->baseDados());
        QSqlQuery q(t.db()->baseDados());
        // The condition holds for all the inserted rows, so the query has to go past the whole
        // history. Its single result row is fetched before the pages are read off, which means the
        // count has run to its end.
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM docs WHERE id > 0")) || !q.next())
            return false;
        paginasDeContar = paginas.lidas();
        return true;
    }
};
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own store and window; what they share is global,
// namely the language, the fiscal module and the modal handler, so a test that changes one must
// not let it leak into the next.
class TstMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void arrancaNoLoginSemOperador();
    void janelaMostraOIconeDoPrograma();
    void iconeDoWindowsTemAsMesmasImagens();
    void loginMostraMesasESairVoltaAoLogin();
    void perguntaAoSairNoLogin();
    void reposicaoFechaSemPerguntar();
    void vendaBalcaoNuncaPerdida();
    void relogioAtrasadoAvisaNoLoginENaComanda();
    void caixaDeOutroDiaAvisaEAbreCaixa();
    void caixaDeHojeNaoAvisa();
    void intervaloDaSincronizacao_data();
    void intervaloDaSincronizacao();
    void syncNaoConfiguradoSemTimers();
    void primeiraLigacaoInvocavelIniciaTimers();
    void primeiraLigacaoNaConsolaEsperaPelaSuaExecucao();
    void syncNaoCorreDuranteOutroTrabalho();
    void relogioTemFormato24Horas();
    void fimDaSincronizacaoNoCabecalho();
    void arranqueNaoLeTabelasInteiras();
    void botaoSyncSegueOsPendentesSemOsContar();
    void arranqueSoMostraAssistenteSemSetupConcluido_data();
    void arranqueSoMostraAssistenteSemSetupConcluido();
    void arranqueRecarregaSoComAssistenteAceite_data();
    void arranqueRecarregaSoComAssistenteAceite();
};

void TstMainWindow::init()
{
    // Runs before every test and every data row. It is needed because the language outlives the
    // window: the clock warning test, for example, ends with Dutch selected, while other tests
    // compare Portuguese texts.
    I18n::definirIdiomaGlobal(nullptr, QStringLiteral("pt"));
}

void TstMainWindow::arrancaNoLoginSemOperador()
{
    BdTeste t(lojaNova());
    QVERIFY(t.ok());
    // The brand compared with the window title below is global state, so it is loaded from this
    // store before the window is built.
    AppFiscal::carregar(t.db());
    MainWindow janela(t.db());
    // The number of pages is fixed here on purpose: a page added to or taken from the window has
    // to be reflected in this check.
    QCOMPARE(paginas(janela)->count(), 6);
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaLogin));
    QCOMPARE(janela.operador(), 0);
    QCOMPARE(janela.windowTitle(), AppFiscal::marca() + QStringLiteral(" POS"));
}

// Sides in pixels, in ascending order because both icon tests sort what they find before
// comparing. A new size has to be added to the window's icon, to the .ico file and as an
// icone_<side>.png resource, or one of the two tests fails.
const QList<int> LADOS_ICONE { 16, 32, 48, 64, 128, 256 };

void TstMainWindow::janelaMostraOIconeDoPrograma()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    const QIcon icone = janela.windowIcon();
    QVERIFY(!icone.isNull());
    QList<int> lados;
    const QList<QSize> tamanhos = icone.availableSizes();
    for (const QSize &tamanho : tamanhos) {
        QCOMPARE(tamanho.height(), tamanho.width());
        lados << tamanho.width();
    }
    std::sort(lados.begin(), lados.end());
    QCOMPARE(lados, LADOS_ICONE);
    // Each size is an image of its own, there to be drawn.
    for (const int lado : LADOS_ICONE) {
        // QIcon does not enlarge an image to meet a request, so a missing size shows up here as a
        // smaller image.
        const QImage imagem = icone.pixmap(QSize(lado, lado)).toImage();
        QCOMPARE(imagem.size(), QSize(lado, lado));
        QVERIFY(imagem.hasAlphaChannel());
        // An opaque pixel in the middle rules out an image that is entirely transparent; for the
        // 16-pixel icon that is the pixel at (8, 8).
        QVERIFY(qAlpha(imagem.pixel(lado / 2, lado / 2)) == 255);
    }
}

// The icon group that the Windows build embeds in both programs: six images, each of 32
// bits per pixel, the same as the window's icon.
void TstMainWindow::iconeDoWindowsTemAsMesmasImagens()
{
    const QString raiz = qEnvironmentVariable("POS_SOURCE_DIR");
    // The .ico file is read from the source tree, so without that folder there is nothing to
    // compare and the test is skipped, not failed.
    if (raiz.isEmpty())
        QSKIP("POS_SOURCE_DIR is not set");
    const QString caminho = raiz + QStringLiteral("/resources/icons/icone.ico");
    QFile ficheiro(caminho);
    QVERIFY2(ficheiro.open(QIODevice::ReadOnly), qPrintable(caminho));
    const QByteArray bytes = ficheiro.readAll();
    // Both readers take a byte offset and decode little-endian numbers, of 16 and 32 bits,
    // whatever the machine's own byte order. They check no bounds: the size check below has to
    // come before their first use.
    const auto palavra = [&](int posicao) { return qFromLittleEndian<quint16>(bytes.constData() + posicao); };
    const auto duplaPalavra = [&](int posicao) { return qFromLittleEndian<quint32>(bytes.constData() + posicao); };
    // The header takes 6 bytes and each of the six directory entries 16, so 102 bytes are read
    // below before the first image. The file has to be longer than that.
    QVERIFY(bytes.size() > 6 + 6 * 16);
    QCOMPARE(palavra(0), quint16(0));
    QCOMPARE(palavra(2), quint16(1)); // an icon, not a cursor
    QCOMPARE(palavra(4), quint16(LADOS_ICONE.size()));
    QList<int> lados;
    for (int k = 0; k < LADOS_ICONE.size(); ++k) {
        // Entries follow the header without gaps: the first starts at byte 6, the second at 22 and
        // the sixth at 86.
        const int entrada = 6 + 16 * k;
        // A single byte holds at most 255, so the format writes a side of 256 as 0.
        const int lado = quint8(bytes.at(entrada)) == 0 ? 256 : quint8(bytes.at(entrada));
        QCOMPARE(quint8(bytes.at(entrada + 1)), quint8(bytes.at(entrada))); // square
        QCOMPARE(palavra(entrada + 4), quint16(1)); // planes
        QCOMPARE(palavra(entrada + 6), quint16(32)); // bits per pixel
        // Length plus offset must end inside the file. The sum is made in 64 bits, since two large
        // 32-bit values could wrap around and pass as a small number.
        QVERIFY(qint64(duplaPalavra(entrada + 8)) + duplaPalavra(entrada + 12) <= bytes.size());
        // Every entry adds its side, so a size that appears twice also makes the list differ from
        // the expected one.
        lados << lado;
    }
    std::sort(lados.begin(), lados.end());
    QCOMPARE(lados, LADOS_ICONE);

    QImageReader leitor(caminho, "ico");
    QCOMPARE(leitor.imageCount(), int(LADOS_ICONE.size()));
    for (int k = 0; k < leitor.imageCount(); ++k) {
        QVERIFY(leitor.jumpToImage(k));
        // Both images are brought to the same pixel format, so the comparison is about pixels and
        // not about how each file stores them. Converting a failed read gives a null image again,
        // so the check that follows still catches it.
        const QImage lida = leitor.read().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!lida.isNull(), qPrintable(leitor.errorString()));
        // The decoded width picks the counterpart: an image 48 pixels wide is compared with
        // icone_48.png. If that resource does not exist, the image here is null and the comparison
        // fails.
        const QImage janela = QImage(QStringLiteral(":/icons/icone_%1.png").arg(lida.width()))
                                  .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(lida == janela, qPrintable(QStringLiteral("%1 px").arg(lida.width())));
    }
}

void TstMainWindow::loginMostraMesasESairVoltaAoLogin()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    janela.show();
    Modais modais;
    entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaMesas));
    QCOMPARE(janela.operador(), 1);
    // The management and catalogue pages keep an operator of their own, so the window has to pass
    // on the login as well as the logout. Otherwise they would go on acting for someone who has
    // already left.
    QCOMPARE(janela.findChild<GestaoWidget *>()->operador(), 1);
    QCOMPARE(janela.findChild<TabelasWidget *>()->operador(), 1);
    // No open cash session: nothing is shown after the login.
    QVERIFY(modais.classes.isEmpty());

    // The exit button on any page but the login page logs out without a question.
    janela.findChild<QPushButton *>(QStringLiteral("botaoSair"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaLogin));
    QCOMPARE(janela.operador(), 0);
    QCOMPARE(janela.findChild<GestaoWidget *>()->operador(), 0);
    QCOMPARE(janela.findChild<TabelasWidget *>()->operador(), 0);
    QVERIFY(modais.classes.isEmpty());

    // The catalogue page's back button leads to the tables page.
    entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
    // Jumps to the page directly, because only the way back is under test here.
    paginas(janela)->setCurrentIndex(MainWindow::PaginaTabelas);
    janela.findChild<QPushButton *>(QStringLiteral("botaoVoltarTabelas"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaMesas));
}

void TstMainWindow::perguntaAoSairNoLogin()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    janela.show();
    Modais modais;
    modais.respostaPergunta = QMessageBox::No;
    janela.findChild<QPushButton *>(QStringLiteral("botaoSair"))->click();
    QCOMPARE(modais.textos, QStringList{I18n::t(QStringLiteral("app.sair_pergunta"))});
    QVERIFY(janela.isVisible());

    // Closing the window goes through the same question as the exit button. The count of two texts
    // proves that it was asked again, and the window being hidden proves that "Yes" was obeyed.
    modais.respostaPergunta = QMessageBox::Yes;
    QVERIFY(!janela.close() || !janela.isVisible());
    QCOMPARE(modais.textos.size(), 2);
    QVERIFY(!janela.isVisible());
}

// The counter sale's lines live only on the order page: none of the three ways out drops
// them without the operator's say.
// A restored backup ends the program as its one message says: the window does not ask
// whether to leave, and the event loop the program runs in ends with code 0.
void TstMainWindow::reposicaoFechaSemPerguntar()
{
    BdTeste t;
    QString copia;
    QString erro;
    // The copy is made from this same store, so the restore below has a valid file to choose.
    QVERIFY2(t.db()->fazerBackupManual(QStringLiteral("antes"), &copia, &erro), qPrintable(erro));
    MainWindow janela(t.db());
    janela.show();
    auto *gestao = janela.findChild<GestaoWidget *>();
    QVERIFY(gestao);
    // The operator is set on the page directly, without a login, before the restore button is
    // expected to be enabled.
    gestao->definirOperador(1);
    auto *repor = gestao->findChild<QPushButton *>(QStringLiteral("botaoReporBackup"));
    QVERIFY(repor && repor->isEnabled());

    // The four modals in the order they must appear: a question accepted, the choice of the backup
    // file, a second question accepted, and the final message acknowledged.
    RoteiroModal roteiro({ responder(true), RoteiroModal::escolherFicheiro(copia), responder(true), RoteiroModal::ok() });
    // The click is queued so that it happens inside the event loop started below. Made before
    // exec(), a request to exit would find no running loop and be lost, and the exit code could
    // not be tested.
    QTimer::singleShot(0, repor, &QPushButton::click);
    // A question to leave, answered "Não", would keep the loop running: it is ended after
    // ten seconds with another code.
    QTimer limite;
    limite.setSingleShot(true);
    connect(&limite, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limite.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    // A used-up script means that all four modals came, and no unexpected ones means that nothing
    // else was asked, such as whether to leave.
    QVERIFY(roteiro.esgotado());
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(roteiro.mensagens.last(), caixa(tx("gestao.config_util_repor"), tx("gestao.config_util_repor_ok")));
    QVERIFY(t.db()->configBool(QStringLiteral("sync_bloqueado")));
}

void TstMainWindow::vendaBalcaoNuncaPerdida()
{
    BdTeste t;
    AppFiscal::carregar(t.db());
    // A session opened today keeps the cash-date warning away after the login, so the recorded
    // texts hold only the questions about the sale.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial) "
                                 "VALUES (1, 'aberta', datetime('now','localtime'), 1, 50)")));
    MainWindow janela(t.db());
    janela.show();
    Modais modais;
    auto *comanda = janela.findChild<ComandaWidget *>();
    // Starts from the login page and ends on the order page with one line. It is used twice,
    // because answering "Yes" to the first round logs the operator out.
    const auto balcaoComBife = [&] {
        entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
        janela.findChild<QPushButton *>(QStringLiteral("botaoBalcao"))->click();
        Artigo bife;
        bife.id = 1;
        bife.codigo = QStringLiteral("BIF");
        bife.designacao = QStringLiteral("Bife");
        bife.preco = 12.5;
        comanda->adicionarArtigo(bife);
        QCOMPARE(comanda->linhasComanda().size(), 1);
    };
    // The expected text carries the total already filled in: one article at 12.5 has to read
    // €12,50. Comparing the whole text therefore checks the amount as well as the question.
    const QString pergunta =
        I18n::t(QStringLiteral("comanda.balcao_por_pagar_msg"), {{QStringLiteral("total"), QStringLiteral("€12,50")}});
    auto *sair = janela.findChild<QPushButton *>(QStringLiteral("botaoSair"));
    balcaoComBife();

    // Pay, then cancel on the payment page: back to the counter with its line.
    janela.findChild<QPushButton *>(QStringLiteral("botaoPagar"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaPagamento));
    procurarWidget<QPushButton *>(&janela, QStringLiteral("btnCancelar"))->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaComanda));
    QCOMPARE(comanda->linhasComanda().size(), 1);

    // Logging out asks, from the order page and from the payment page; "No" stays.
    modais.respostaPergunta = QMessageBox::No;
    sair->click();
    QCOMPARE(modais.textos, QStringList{pergunta});
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaComanda));
    QCOMPARE(janela.operador(), 1);
    janela.findChild<QPushButton *>(QStringLiteral("botaoPagar"))->click();
    sair->click();
    QCOMPARE(modais.textos.size(), 2);
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaPagamento));
    QCOMPARE(comanda->linhasComanda().size(), 1);
    // "Yes" discards the sale and logs out.
    modais.respostaPergunta = QMessageBox::Yes;
    sair->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaLogin));
    QCOMPARE(janela.operador(), 0);
    QVERIFY(comanda->linhasComanda().isEmpty());

    // Closing the program asks the same question in place of the exit question.
    modais.textos.clear();
    balcaoComBife();
    modais.respostaPergunta = QMessageBox::No;
    QVERIFY(!janela.close());
    QVERIFY(janela.isVisible());
    QCOMPARE(modais.textos, QStringList{pergunta});
    QCOMPARE(comanda->linhasComanda().size(), 1);
    modais.respostaPergunta = QMessageBox::Yes;
    QVERIFY(janela.close());
    // Two attempts to close gave exactly two questions, both about the sale, so the usual exit
    // question did not follow the accepted one.
    QCOMPARE(modais.textos, (QStringList{pergunta, pergunta}));
}

// A clock behind the store's last stamp is named on the login page and on the order page,
// and said once in the log.
void TstMainWindow::relogioAtrasadoAvisaNoLoginENaComanda()
{
    BdTeste t;
    AppFiscal::carregar(t.db());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, data_fecho, operador_abertura, "
                                 "saldo_inicial) VALUES (1, 'fechada', '2026-03-11 09:00:00', '2026-03-11 12:00:00', 1, 0)")));
    // One day behind the session's closing stamp of 11 March at 12:00. The store reads this
    // variable by reference, so assigning to it later moves the clock without installing another
    // one.
    QDateTime relogio(QDate(2026, 3, 10), QTime(12, 0, 0));
    t.db()->definirRelogio([&relogio] { return relogio; });
    // Set up before the window, so that a line logged while the window is being built is counted
    // too.
    RegistoLog log;
    MainWindow janela(t.db());
    janela.resize(1024, 768);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    Modais modais;
    // Both pages name their warning label "avisoRelogio", so each is searched for inside its own
    // page; a search from the window could return either.
    auto *avisoLogin = janela.findChild<LoginWidget *>()->findChild<QLabel *>(QStringLiteral("avisoRelogio"));
    auto *comanda = janela.findChild<ComandaWidget *>();
    auto *avisoComanda = comanda->findChild<QLabel *>(QStringLiteral("avisoRelogio"));
    QVERIFY(avisoLogin && avisoComanda);
    QVERIFY(avisoLogin->isVisible());
    QVERIFY2(avisoLogin->text().contains(QStringLiteral("11/03/2026 12:00:00")), qPrintable(avisoLogin->text()));

    entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
    QPushButton *mesa = botaoDaMesa(&janela, 1);
    QVERIFY(mesa);
    mesa->click();
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaComanda));
    QVERIFY(avisoComanda->isVisible());
    QCOMPARE(avisoComanda->text(), avisoLogin->text());
    // Two pages have shown the warning by now, yet the log must hold one line.
    QCOMPARE(log.contar(QStringLiteral("atrás do último registo da loja")), 1);

    // How both pages look with the warning, in each language and at both sizes.
    for (const char *lingua : {"pt", "en", "nl"}) {
        I18n::definirIdiomaGlobal(t.db(), QString::fromLatin1(lingua));
        janela.aplicarIdioma();
        // The table is loaded again after the language change, so that the order page is filled
        // under the new language before it is captured.
        comanda->carregarMesa(1, QStringLiteral("Mesa 1"), 1, QStringLiteral("Gerente"));
        for (const QSize tamanho : {QSize(1024, 768), QSize(1366, 768)}) {
            janela.resize(tamanho);
            for (const auto pagina : {MainWindow::PaginaLogin, MainWindow::PaginaComanda}) {
                paginas(janela)->setCurrentIndex(pagina);
                // Lets the resize and the page change reach the layout; a capture taken straight
                // away could show the earlier geometry.
                QCoreApplication::processEvents();
                const QString nome = QStringLiteral("/relogio_atrasado_%1_%2_%3x%4.png")
                                         .arg(pagina == MainWindow::PaginaLogin ? QStringLiteral("login")
                                                                                : QStringLiteral("comanda"),
                                              QString::fromLatin1(lingua))
                                         .arg(tamanho.width())
                                         .arg(tamanho.height());
                // Three languages, two sizes and two pages give twelve images, the first being
                // relogio_atrasado_login_pt_1024x768.png. Only a failure to save fails the test;
                // the look itself is not compared.
                QVERIFY(janela.grab().save(pastaArtefactos() + nome));
            }
        }
    }

    // A clock set right again (or only drifting) shows nothing.
    relogio = QDateTime(QDate(2026, 3, 11), QTime(11, 56, 0));
    // The login page is left and entered again so that its warning is worked out with the new
    // time.
    paginas(janela)->setCurrentIndex(MainWindow::PaginaMesas);
    paginas(janela)->setCurrentIndex(MainWindow::PaginaLogin);
    QVERIFY(!avisoLogin->isVisible());
}

void TstMainWindow::caixaDeOutroDiaAvisaEAbreCaixa()
{
    BdTeste t(lojaNova());
    const QDate ontem = QDate::currentDate().addDays(-1);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial) "
                                 "VALUES (1, 'aberta', '%1 08:00:00', 1, 50)")
                      .arg(ontem.toString(QStringLiteral("yyyy-MM-dd")))));
    MainWindow janela(t.db());
    janela.show();
    Modais modais;
    entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
    // The order matters: the warning comes first and the cash dialog after it, once each.
    QCOMPARE(modais.classes, (QStringList{QStringLiteral("QMessageBox"), QStringLiteral("CaixaDialog")}));
    QCOMPARE(modais.textos.first(),
             I18n::t(QStringLiteral("caixa.data_divergente_msg"),
                     {{QStringLiteral("dAbertura"), ontem.toString(QStringLiteral("dd/MM/yyyy"))},
                      {QStringLiteral("dHoje"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))}}));
    // The cash dialog was answered with Rejected, and the login still leads to the tables page:
    // closing that dialog does not undo it.
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaMesas));
}

void TstMainWindow::caixaDeHojeNaoAvisa()
{
    BdTeste t(lojaNova());
    // The same row as in the test before, except for its date, so the date alone decides whether
    // the modals appear.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial) "
                                 "VALUES (1, 'aberta', '%1 08:00:00', 1, 50)")
                      .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))));
    MainWindow janela(t.db());
    janela.show();
    Modais modais;
    entrarComPin(janela, QStringLiteral(POS_PIN_GERENTE_INICIAL));
    QVERIFY(modais.classes.isEmpty());
}

void TstMainWindow::intervaloDaSincronizacao_data()
{
    QTest::addColumn<QString>("minutos");
    QTest::addColumn<int>("ms");
    // Values that give no usable number of minutes fall back to 5 minutes, which is 300,000 ms.
    QTest::newRow("zero") << "0" << 300000;
    QTest::newRow("negativo") << "-3" << 300000;
    QTest::newRow("texto") << "abc" << 300000;
    QTest::newRow("vazio") << "" << 300000;
    QTest::newRow("um") << "1" << 60000;
    QTest::newRow("dez") << "10" << 600000;
    // A timer's interval is an int of at most 2,147,483,647 ms. 35,791 minutes are 2,147,460,000
    // ms and fit, while 35,792 would be 2,147,520,000, so the value is held at the last whole
    // minute that fits.
    QTest::newRow("maior que cabe num timer") << "35792" << 35791 * 60000;
    // This text does not even fit an int as a number of minutes, so it counts as unreadable and
    // gives the default, not the largest interval.
    QTest::newRow("fora do intervalo de int") << "99999999999" << 300000;
}

void TstMainWindow::intervaloDaSincronizacao()
{
    QFETCH(QString, minutos);
    QFETCH(int, ms);
    QCOMPARE(MainWindow::intervaloSyncMs(minutos), ms);
}

void TstMainWindow::syncNaoConfiguradoSemTimers()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    // Without a link the timer must not exist at all, which is more than being stopped. Later
    // tests rely on this, taking its presence as the sign that syncing has begun.
    QVERIFY(!janela.findChild<QTimer *>(QStringLiteral("timerSync")));
    auto *botao = janela.findChild<QPushButton *>(QStringLiteral("botaoSync"));
    QVERIFY(botao);
    QVERIFY(!botao->isEnabled());
}

void TstMainWindow::primeiraLigacaoInvocavelIniciaTimers()
{
    BdTeste t(lojaNova());
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // The window is built before the store is linked, so it starts without timers and has to
    // notice the link while running.
    MainWindow janela(t.db());
    auto *botao = janela.findChild<QPushButton *>(QStringLiteral("botaoSync"));
    QVERIFY(!botao->isEnabled());
    const QString ficheiro = gravarConfigLoja(t, servidor.url());
    QVERIFY(t.db()->importarConfigJsonQml(ficheiro).value(QStringLiteral("ok")).toBool());

    // The clock's tick finds the new link: the button and the timers, then the first run.
    QTRY_VERIFY(janela.findChild<QTimer *>(QStringLiteral("timerSync")));
    QVERIFY(botao->isEnabled());
    QCOMPARE(janela.findChild<QTimer *>(QStringLiteral("timerSync"))->interval(), 300000);
    // The interval is five minutes, so a pull within ten seconds can only come from a run started
    // at once and not from the timer's first timeout.
    QTRY_VERIFY_WITH_TIMEOUT(servidor.contar(ServidorSyncFalso::PULL) == 1, 10000);
}

void TstMainWindow::primeiraLigacaoNaConsolaEsperaPelaSuaExecucao()
{
    BdTeste t(lojaNova());
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // The store has sales: the import's history check asks whether to restore them.
    servidor.responder(ServidorSyncFalso::PING,
                       RespostaSync::ok({{"loja", "Loja Nova"}, {"docs_no_servidor", 5}}));
    MainWindow janela(t.db());
    auto *gestao = janela.findChild<GestaoWidget *>();
    gestao->definirOperador(1);
    // Both values start as the opposite of what is expected, so the test also fails if the
    // question never comes up.
    bool timersDuranteAPergunta = true;
    int pullsDuranteAPergunta = -1;
    auto pergunta = [&](QDialog *d) {
        // Two ticks of the clock while the manager reads the question.
        QTest::qWait(2200);
        timersDuranteAPergunta = janela.findChild<QTimer *>(QStringLiteral("timerSync")) != nullptr;
        pullsDuranteAPergunta = servidor.contar(ServidorSyncFalso::PULL);
        return responder(false)(d);
    };
    RoteiroModal roteiro({RoteiroModal::escolherFicheiro(gravarConfigLoja(t, servidor.url())), RoteiroModal::ok(),
                          pergunta});
    // The click returns only when the import has finished, with its modals answered on the way, so
    // the results can be checked directly below.
    janela.findChild<QPushButton *>(QStringLiteral("lojaBotaoImportar"))->click();
    QCOMPARE(roteiro.inesperados, 0);
    QVERIFY(roteiro.esgotado());
    QVERIFY(!timersDuranteAPergunta);
    QCOMPARE(pullsDuranteAPergunta, 0);
    // The import's own run came first; the timers start after it.
    QCOMPARE(servidor.contar(ServidorSyncFalso::PULL), 1);
    QTRY_VERIFY(janela.findChild<QTimer *>(QStringLiteral("timerSync")));
    QVERIFY(janela.findChild<QPushButton *>(QStringLiteral("botaoSync"))->isEnabled());
}

void TstMainWindow::relogioTemFormato24Horas()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    auto *relogio = janela.findChild<QLabel *>(QStringLiteral("labelRelogio"));
    QVERIFY(relogio);
    QVERIFY(QTime::fromString(relogio->text(), QStringLiteral("HH:mm:ss")).isValid());
    // Eight characters require leading zeros: 09:05:07 passes, 9:05:07 does not.
    QCOMPARE(relogio->text().size(), 8);
    auto *timer = janela.findChild<QTimer *>(QStringLiteral("timerRelogio"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 1000);
}

void TstMainWindow::syncNaoCorreDuranteOutroTrabalho()
{
    BdTeste t(lojaNova());
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // The link is complete before the window is built, so the cloud button is enabled from the
    // start.
    QVERIFY(t.db()->configSet(QStringLiteral("sync_servidor_url"), servidor.url()));
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral("chave")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("3")));
    MainWindow janela(t.db());
    auto *botao = janela.findChild<QPushButton *>(QStringLiteral("botaoSync"));
    QVERIFY(botao && botao->isEnabled());

    {
        // A restore (say) holds the guard: the cloud button starts no run and no history check.
        TrabalhoExclusivo restauro(t.db());
        QVERIFY(restauro.obtido());
        botao->click();
        // Not one request may reach the server, and the button stays enabled so that the operator
        // can try again once the guard is free.
        QVERIFY(servidor.pedidos().isEmpty());
        QVERIFY(botao->isEnabled());
    }
    botao->click();
    QVERIFY(servidor.contar(ServidorSyncFalso::PING) >= 1);
    // The guard was released at the end of the block above, and the run started by this click must
    // have given it back too, or later exclusive work would be refused.
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstMainWindow::fimDaSincronizacaoNoCabecalho()
{
    BdTeste t(lojaNova());
    MainWindow janela(t.db());
    auto *cliente = janela.findChild<WebSyncClient *>();
    auto *estado = janela.findChild<QLabel *>(QStringLiteral("labelSyncEstado"));
    QVERIFY(cliente && estado);
    QVERIFY(estado->text().isEmpty());

    QStringList linhas;
    QString textoFalha;
    QString estiloFalha;
    {
        RegistoLog log;
        // The signals are emitted by hand, so no server is needed. The label is read right after
        // each one, without running the event loop.
        Q_EMIT cliente->sincronizacaoConcluida(false, QStringLiteral("Servidor inacessível"));
        // The failure's text and style are copied now, because the success signal that follows
        // overwrites the same label.
        textoFalha = estado->text();
        estiloFalha = estado->styleSheet();
        Q_EMIT cliente->sincronizacaoConcluida(true, QStringLiteral("3 documentos enviados"));
        linhas = log.linhas;
    }

    QCOMPARE(textoFalha, QStringLiteral("⚠ Servidor inacessível"));
    QVERIFY(estiloFalha.contains(QStringLiteral("color: #fbbf24;")));
    QCOMPARE(estado->text(), QStringLiteral("⇅ 3 documentos enviados"));
    QVERIFY(estado->styleSheet().contains(QStringLiteral("color: #d1d5db;")));
    QVERIFY(linhas.contains(QStringLiteral("Sync: FALHOU - Servidor inacessível")));
    QVERIFY(linhas.contains(QStringLiteral("Sync: OK - 3 documentos enviados")));
}

// Up to the login page nothing walks a whole table: the sync page's counts wait until
// that page is opened.
void TstMainWindow::arranqueNaoLeTabelasInteiras()
{
    HistoricoPorEnviar h;
    QVERIFY(h.preparar());
    BdTeste &t = h.t;
    const qint64 contar = h.paginasDeContar;
    // Created before the window, so that whatever the constructor reads is included.
    PaginasLidas lidas(t.db()->baseDados());
    if (!lidas.disponivel())
        QSKIP("the SQLite driver does not share its library");
    // A yardstick of only a few pages would make the comparison below meaningless, so the history
    // has to be large enough to stand out.
    QVERIFY2(contar > 400, qPrintable(QString::number(contar)));

    MainWindow janela(t.db());
    QCOMPARE(paginas(janela)->currentIndex(), int(MainWindow::PaginaLogin));
    // Half the cost of one count is the limit, so a single walk through the documents is enough to
    // fail. With a count of 1,000 pages, 499 would still pass.
    QVERIFY2(lidas.lidas() < contar / 2, qPrintable(QStringLiteral("%1 páginas lidas; contar os documentos lê %2")
                                                     .arg(lidas.lidas()).arg(contar)));
}

// The cloud button turns green once nothing waits and neutral again with one row waiting,
// and each tick finds that out with a look-up per table, not by counting the backlog.
void TstMainWindow::botaoSyncSegueOsPendentesSemOsContar()
{
    HistoricoPorEnviar h;
    QVERIFY(h.preparar());
    BdTeste &t = h.t;
    const qint64 contar = h.paginasDeContar;
    MainWindow janela(t.db());
    auto *botao = janela.findChild<QPushButton *>(QStringLiteral("botaoSync"));
    QVERIFY(botao);
    const auto verde = [botao] { return botao->styleSheet().contains(QStringLiteral("background: #15803d")); };
    // Runs the clock's slot by name instead of waiting for the timer, so each step below sees
    // exactly one tick and its effect is there on return.
    const auto tique = [&janela] { QVERIFY(QMetaObject::invokeMethod(&janela, "atualizarRelogio")); };

    PaginasLidas lidas(t.db()->baseDados());
    tique();
    QVERIFY(!verde());
    // Without the page counter only the cost check is left out; the colour checks still run.
    if (lidas.disponivel())
        QVERIFY2(lidas.lidas() < contar / 10, qPrintable(QStringLiteral("%1 páginas lidas; contar lê %2")
                                                          .arg(lidas.lidas()).arg(contar)));

    // Everything pushed: green at the next tick.
    QVERIFY(t.db()->configSet(QStringLiteral("sync_cursor_docs"), QStringLiteral("60000")));
    tique();
    QVERIFY(verde());
    // One catalogue row waiting, then a closed cash session above its cursor.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome, sync_pendente) VALUES ('Bebidas', 1)")));
    tique();
    QVERIFY(!verde());
    // The catalogue row is settled first, so that only the cash session can change the colour from
    // here on.
    QVERIFY(t.sql(QStringLiteral("UPDATE familias SET sync_pendente = 0")));
    // An open session does not count as waiting, so the button turns green; closing the same
    // session is what makes it wait.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, saldo_inicial) "
                                 "VALUES (1, 'aberta', '2025-11-02 09:00:00', 0)")));
    tique();
    QVERIFY(verde());
    QVERIFY(t.sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'")));
    tique();
    QVERIFY(!verde());
}

void TstMainWindow::arranqueSoMostraAssistenteSemSetupConcluido_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("assistente");
    QTest::newRow("concluido") << "1" << true << false;
    // The stored value is compared as it stands: a space before the 1 is not trimmed, and the
    // setup counts as unfinished.
    QTest::newRow("com espaco") << " 1" << true << true;
    QTest::newRow("zero") << "0" << true << true;
    QTest::newRow("sem chave") << "" << false << true;
}

void TstMainWindow::arranqueSoMostraAssistenteSemSetupConcluido()
{
    QFETCH(QString, valor);
    QFETCH(bool, existe);
    QFETCH(bool, assistente);
    BdTeste t(lojaNova());
    // The key is removed first, so that the row without a key really finds none and the others
    // hold just the value under test.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'setup_concluido'")));
    if (existe)
        QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), valor));
    Modais modais;
    concluirArranque(t.db());
    // Only the wizard's presence is checked, so other modals during start-up do not disturb the
    // result.
    QCOMPARE(modais.classes.contains(QStringLiteral("SetupWizardDialog")), assistente);
}

void TstMainWindow::arranqueRecarregaSoComAssistenteAceite_data()
{
    QTest::addColumn<int>("resultado");
    QTest::addColumn<QString>("moeda");
    QTest::addColumn<QString>("lingua");
    QTest::newRow("aceite") << int(QDialog::Accepted) << "MT " << "en";
    // The configuration is written in this case as well, yet currency and language stay as they
    // were: the dialog's result, not the stored values, decides whether they are loaded again.
    QTest::newRow("fechado sem terminar") << int(QDialog::Rejected) << "€" << "pt";
}

void TstMainWindow::arranqueRecarregaSoComAssistenteAceite()
{
    QFETCH(int, resultado);
    QFETCH(QString, moeda);
    QFETCH(QString, lingua);
    BdTeste t(lojaNova());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM config WHERE chave = 'setup_concluido'")));
    // The wizard stands in by writing the module and language it would have chosen.
    definirRespostaModal([&t, resultado](QDialog *d) {
        if (qobject_cast<SetupWizardDialog *>(d)) {
            t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("MZ"));
            t.db()->configSet(QStringLiteral("idioma"), QStringLiteral("en"));
        }
        return resultado;
    });
    concluirArranque(t.db());
    // The handler refers to this test's store, so it is removed as soon as the start-up is over.
    definirRespostaModal({});
    // Both values are taken before the defaults are put back, since that step changes the same
    // global state.
    const QString moedaObtida = AppFiscal::moeda();
    const QString linguaObtida = I18n::linguaAtual();

    // Back to the store defaults for the other tests.
    t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT"));
    t.db()->configSet(QStringLiteral("idioma"), QStringLiteral("pt"));
    AppFiscal::carregar(t.db());
    I18n::carregarIdiomaGlobal(t.db());

    QCOMPARE(moedaObtida, moeda);
    QCOMPARE(linguaObtida, lingua);
}

// Creates the QApplication that widgets need and runs the slots. The moc include is needed because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
