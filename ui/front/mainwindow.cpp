#include "ui/front/mainwindow.h"

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "cash/caixadialog.h"
#include "sales/fiscalmanager.h"
#include "sales/pagamentowidget.h"
#include "sync/websyncclient.h"
#include "ui/front/comandawidget.h"
#include "ui/front/esperaservidor.h"
#include "ui/front/loginwidget.h"
#include "ui/front/mesaswidget.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/textoelidido.h"
#include "ui/management/gestaowidget.h"
#include "ui/management/tabelaswidget.h"
#include "ui/tema.h"

#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {
// The round cloud button: its shape and size, then the colours of its two states.
const QString FORMA_BOTAO_SYNC
    = QStringLiteral("QPushButton { border-radius: 18px; min-width: 36px; max-width: 36px; min-height: 36px; "
                     "max-height: 36px; font-size: 18px; margin-right: 10px; padding: 0px; text-align: center; ");
const QString ESTILO_SYNC_NEUTRO = FORMA_BOTAO_SYNC
    + QStringLiteral("background: transparent; color: %1; border: 1px solid %2; }"
                     "QPushButton:hover:enabled { color: %3; border-color: %3; }"
                     "QPushButton:pressed:enabled { background: %4; }"
                     "QPushButton:disabled { color: %5; border-color: %6; }")
          .arg(cor::textoSecundario, cor::borda, cor::destaque, cor::destaqueTranslucido, cor::textoDesativado,
              cor::divisoria);
const QString ESTILO_SYNC_VERDE = FORMA_BOTAO_SYNC
    + QStringLiteral("background: %1; color: %2; border: 1px solid %1; }"
                     "QPushButton:hover:enabled { background: %3; border-color: %3; }"
                     "QPushButton:pressed:enabled { background: %4; }")
          .arg(cor::sucessoEscuro, cor::textoSobreCor, cor::sucesso, cor::sucessoProfundo);
} // namespace

MainWindow::MainWindow(DatabaseManager *db, QWidget *parent)
    : QMainWindow(parent)
    , db(db)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    setObjectName(QStringLiteral("janelaPrincipal"));
    setWindowTitle(AppFiscal::marca() + QStringLiteral(" POS"));
    setWindowIcon(iconePrograma());
    aplicarEstiloGlobal();

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(criarHeader(), 0);
    paginas = new QStackedWidget(central);
    paginas->setObjectName(QStringLiteral("paginas"));
    layout->addWidget(paginas, 1);
    setCentralWidget(central);

    loginWidget = new LoginWidget(db, this);
    mesasWidget = new MesasWidget(db, this);
    comandaWidget = new ComandaWidget(db, this);
    pagamentoWidget = new PagamentoWidget(db, this);
    gestaoWidget = new GestaoWidget(db, this);
    tabelasWidget = new TabelasWidget(db, this);
    paginas->addWidget(loginWidget);
    paginas->addWidget(mesasWidget);
    paginas->addWidget(comandaWidget);
    paginas->addWidget(pagamentoWidget);
    paginas->addWidget(gestaoWidget);
    paginas->addWidget(tabelasWidget);
    // The window is as large as its screen and no page may ask for more: a page's content
    // that does not fit scrolls or is scaled inside the page, and never pushes the window
    // (and the other pages' bars) past the screen's edge.
    for (int i = 0; i < paginas->count(); ++i)
        paginas->widget(i)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    connect(loginWidget, &LoginWidget::loginSucesso, this, &MainWindow::onLoginSucesso);
    connect(mesasWidget, &MesasWidget::mesaSelecionada, this, &MainWindow::abrirComanda);
    connect(comandaWidget, &ComandaWidget::voltarPedido, this, &MainWindow::voltarMesas);
    connect(comandaWidget, &ComandaWidget::irPagar, this, &MainWindow::irParaPagamento);
    connect(pagamentoWidget, &PagamentoWidget::pagamentoConcluido, this, &MainWindow::pagamentoConcluido);
    connect(pagamentoWidget, &PagamentoWidget::cancelar, this, &MainWindow::cancelarPagamento);
    connect(comandaWidget, &ComandaWidget::irGestao, this, [this] { paginas->setCurrentIndex(PaginaGestao); });
    connect(mesasWidget, &MesasWidget::irGestao, this, [this] { paginas->setCurrentIndex(PaginaGestao); });
    connect(gestaoWidget, &GestaoWidget::irTabelas, this, [this] { paginas->setCurrentIndex(PaginaTabelas); });
    connect(mesasWidget, &MesasWidget::irCaixa, this, [this] {
        abrirCaixa();
        mesasWidget->atualizarMesas();
    });
    connect(comandaWidget, &ComandaWidget::irCaixa, this, &MainWindow::abrirCaixa);
    connect(gestaoWidget, &GestaoWidget::voltar, this, &MainWindow::voltarMesas);
    connect(tabelasWidget, &TabelasWidget::voltar, this, &MainWindow::voltarMesas);
    connect(gestaoWidget, &GestaoWidget::nomeLojaAtualizado, this, &MainWindow::atualizarNomeLojaHeader);
    connect(gestaoWidget, &GestaoWidget::idiomaAlterado, this, &MainWindow::aplicarIdioma);

    webSync = new WebSyncClient(db, this);
    webSync->carregarConfigDaBd();
    gestaoWidget->definirWebSync(webSync);
    tabelasWidget->definirWebSync(webSync);

    connect(webSync, &WebSyncClient::sincronizacaoConcluida, this, &MainWindow::aoTerminarSync);
    atualizarBotaoSync();
    iniciarSyncSeConfigurado();

    paginas->setCurrentIndex(PaginaLogin);
}

int MainWindow::intervaloSyncMs(const QString &minutos)
{
    bool ok = false;
    const qint64 n = minutos.toLongLong(&ok, 10);
    if (!ok || n < 1 || n > std::numeric_limits<int>::max())
        return 300000;
    // A timer holds an int of milliseconds: longer intervals are held at the largest
    // whole number of minutes that fits.
    const qint64 maximoMinutos = std::numeric_limits<int>::max() / 60000;
    return int(qMin(n, maximoMinutos) * 60000);
}

void MainWindow::aplicarEstiloGlobal()
{
    setStyleSheet(QStringLiteral(
        "QWidget { background: %2; color: %3; font-family: %1; font-size: 14px; }"
        "QPushButton { background: %4; color: %3; border: 2px solid %5; border-radius: 8px; "
        "padding: 10px 16px; font-size: 15px; min-height: 48px; }"
        "QPushButton:hover { background: %5; border-color: %6; }"
        "QPushButton:pressed { background: %6; color: %7; }"
        "QLabel.titulo { font-size: 22px; font-weight: bold; color: %6; }"
        "QListWidget { background: %4; border: 1px solid %5; border-radius: 6px; }"
        "QListWidget::item { padding: 10px; border-bottom: 1px solid %5; }"
        "QListWidget::item:selected { background: %5; color: %7; }"
        "QLineEdit { background: %4; border: 2px solid %5; border-radius: 6px; padding: 8px; "
        "color: %3; font-size: 16px; }"
        "QLineEdit:focus { border-color: %6; }")
                      .arg(familiasLetraCss(), cor::fundoBase, cor::textoBase, cor::controloBase, cor::bordaBase,
                          cor::realce, cor::textoSobreCor));
}

QWidget *MainWindow::criarHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("cabecalho"));
    header->setFixedHeight(medida::alturaBarra);
    header->setAttribute(Qt::WA_StyledBackground, true);
    header->setStyleSheet(
        QStringLiteral("QWidget { background: %1; border-bottom: 2px solid %2; }").arg(cor::pagina, cor::destaque));
    auto *h = new QHBoxLayout(header);
    h->setContentsMargins(16, 0, 16, 0);
    h->setSpacing(6);
    const QString semFundo = QStringLiteral("background: transparent; border: none;");

    auto *logo = new QLabel(header);
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/logo.png"))
                        .scaled(28, 28, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setStyleSheet(semFundo);
    h->addWidget(logo);

    auto *marca = new QLabel(AppFiscal::marca(), header);
    marca->setObjectName(QStringLiteral("labelMarca"));
    marca->setStyleSheet(
        QStringLiteral("font-size: 18px; font-weight: bold; color: %1; letter-spacing: 2px; ").arg(cor::destaque)
        + semFundo);
    h->addWidget(marca);

    auto *versao = new QLabel(QStringLiteral("V:0.01Beta"), header);
    versao->setStyleSheet(
        QStringLiteral("font-size: 10px; color: %1; margin-left: 4px; ").arg(cor::textoApagado) + semFundo);
    h->addWidget(versao);
    h->addStretch(1);

    // Neither a long store name nor a server's long error may widen the window past its
    // screen: both end in "…" when the header is short of room, whole in their tooltip.
    labelNomeLoja = new TextoElidido(header);
    atualizarNomeLojaHeader(db->configStr(QStringLiteral("loja_nome"), QString()));
    labelNomeLoja->setObjectName(QStringLiteral("labelNomeLoja"));
    // The name comes from the server or a store file: shown as it is, never as markup.
    labelNomeLoja->setTextFormat(Qt::PlainText);
    labelNomeLoja->setAlignment(Qt::AlignCenter);
    labelNomeLoja->setStyleSheet(QStringLiteral("font-size: 14px; color: %1; ").arg(cor::texto) + semFundo);
    h->addWidget(labelNomeLoja);
    h->addStretch(1);

    labelSyncEstado = new TextoElidido(header);
    labelSyncEstado->setObjectName(QStringLiteral("labelSyncEstado"));
    // A run's message may carry the server's own error text.
    labelSyncEstado->setTextFormat(Qt::PlainText);
    labelSyncEstado->setStyleSheet(
        QStringLiteral("font-size: 11px; color: %1; margin-right: 12px; ").arg(cor::textoApagado) + semFundo);
    h->addWidget(labelSyncEstado);

    botaoSync = new QPushButton(QStringLiteral("☁"), header);
    botaoSync->setObjectName(QStringLiteral("botaoSync"));
    botaoSync->setFixedSize(36, 36);
    botaoSync->setCursor(Qt::PointingHandCursor);
    botaoSync->setToolTip(I18n::t(QStringLiteral("header.sincronizar_agora")));
    botaoSync->setEnabled(false);
    botaoSync->setStyleSheet(ESTILO_SYNC_NEUTRO);
    h->addWidget(botaoSync, 0, Qt::AlignVCenter);
    connect(botaoSync, &QPushButton::clicked, this, &MainWindow::sincronizarManualmente);

    labelRelogio = new QLabel(header);
    labelRelogio->setObjectName(QStringLiteral("labelRelogio"));
    labelRelogio->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1; ").arg(cor::texto) + semFundo);
    h->addWidget(labelRelogio);
    h->addSpacing(16);

    botaoSair = new QPushButton(I18n::t(QStringLiteral("header.sair")), header);
    botaoSair->setObjectName(QStringLiteral("botaoSair"));
    // 80 px wide unless the language's word needs more; the padding keeps the text off
    // the edges.
    botaoSair->setFixedHeight(medida::alturaBotaoBarra);
    botaoSair->setMinimumWidth(80);
    botaoSair->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: 1px solid %2; color: %3; border-radius: 6px; "
        "font-size: 12px; padding: 0px 6px; min-height: 0px; }"
        "QPushButton:hover { background: %2; color: %4; }")
                                 .arg(cor::fundoErro, cor::erroEscuro, cor::erro, cor::textoSobreCor));
    h->addWidget(botaoSair);
    connect(botaoSair, &QPushButton::clicked, this, [this] {
        if (paginas->currentIndex() == PaginaLogin)
            close();
        else
            sair();
    });

    atualizarRelogio();
    timerRelogio = new QTimer(this);
    timerRelogio->setObjectName(QStringLiteral("timerRelogio"));
    connect(timerRelogio, &QTimer::timeout, this, &MainWindow::atualizarRelogio);
    timerRelogio->start(1000);
    return header;
}

void MainWindow::onLoginSucesso(int operador_id, const QString &operador_nome)
{
    operadorId = operador_id;
    operadorNome = operador_nome;
    I18n::aplicarIdiomaUtilizador(db, operador_id);
    gestaoWidget->definirOperador(operador_id);
    tabelasWidget->definirOperador(operador_id);
    aplicarIdioma();
    paginas->setCurrentIndex(PaginaMesas);
    verificarDataCaixa();
}

void MainWindow::aplicarIdioma()
{
    botaoSair->setText(I18n::t(QStringLiteral("header.sair")));
    botaoSync->setToolTip(I18n::t(QStringLiteral("header.sincronizar_agora")));
    gestaoWidget->aplicarIdioma();
    tabelasWidget->aplicarIdioma();
    comandaWidget->aplicarIdioma();
    pagamentoWidget->aplicarIdioma();
    mesasWidget->aplicarIdioma();
    // Hidden here, but it holds its texts in this language until it is next shown.
    loginWidget->aplicarIdioma();
}

void MainWindow::verificarDataCaixa()
{
    const EstadoCaixa estado = db->caixaEstado(1);
    if (!estado.aberta)
        return;
    const QString abertura = estado.data_abertura.left(10);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (abertura == hoje)
        return;
    const QString formato = QStringLiteral("dd/MM/yyyy");
    mostrarMensagem(this, QMessageBox::Warning, I18n::t(QStringLiteral("caixa.data_divergente_titulo")),
                    I18n::t(QStringLiteral("caixa.data_divergente_msg"),
                            {{QStringLiteral("dAbertura"),
                              QDate::fromString(abertura, QStringLiteral("yyyy-MM-dd")).toString(formato)},
                             {QStringLiteral("dHoje"),
                              QDate::fromString(hoje, QStringLiteral("yyyy-MM-dd")).toString(formato)}}),
                    "avisoDataCaixa");
    abrirCaixa();
    mesasWidget->atualizarMesas();
}

void MainWindow::abrirCaixa()
{
    CaixaDialog dialogo(db, operadorId, operadorNome, this);
    executarModal(&dialogo);
}

void MainWindow::abrirComanda(int mesa_id, const QString &mesa_nome)
{
    mesaId = mesa_id;
    mesaNome = mesa_nome;
    comandaWidget->carregarMesa(mesa_id, mesa_nome, operadorId, operadorNome);
    paginas->setCurrentIndex(PaginaComanda);
}

void MainWindow::voltarMesas()
{
    mesasWidget->atualizarMesas();
    paginas->setCurrentIndex(PaginaMesas);
}

void MainWindow::irParaPagamento(int conta_id, const QList<ItemComanda> &itens, double total,
                                 const QList<int> &consulta_ids)
{
    pagamentoWidget->carregarVenda(conta_id, itens, total, mesaNome, operadorNome, operadorId, consulta_ids, mesaId);
    paginas->setCurrentIndex(PaginaPagamento);
}

void MainWindow::cancelarPagamento()
{
    // A table's bill is stored: back to the tables. The counter sale's lines exist only on
    // the order page, which still holds them: back to it, to pay or change them.
    if (comandaWidget->vendaBalcaoPorPagar())
        paginas->setCurrentIndex(PaginaComanda);
    else
        voltarMesas();
}

void MainWindow::pagamentoConcluido()
{
    voltarMesas();
}

bool MainWindow::largarVendaBalcao()
{
    if (!comandaWidget->vendaBalcaoPorPagar())
        return true;
    const double total = FiscalManager::totalDocumento(comandaWidget->linhasComanda());
    const QString valor = AppFiscal::moeda() + QString::number(total, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    if (!I18n::perguntarSimNao(this, I18n::t(QStringLiteral("comanda.balcao_titulo")),
                               I18n::t(QStringLiteral("comanda.balcao_por_pagar_msg"), {{QStringLiteral("total"), valor}}),
                               false))
        return false;
    comandaWidget->descartarVendaBalcao();
    return true;
}

void MainWindow::atualizarNomeLojaHeader(const QString &nome)
{
    labelNomeLoja->setText(nome);
    labelNomeLoja->setToolTip(nome);
}

void MainWindow::sair()
{
    // An unpaid counter sale is not lost on the way out without the operator's say.
    if (!largarVendaBalcao())
        return;
    operadorId = 0;
    operadorNome.clear();
    gestaoWidget->definirOperador(0);
    tabelasWidget->definirOperador(0);
    paginas->setCurrentIndex(PaginaLogin);
}

bool MainWindow::confirmarSair()
{
    return I18n::perguntarSimNao(this, I18n::t(QStringLiteral("app.sair_titulo")),
                                 I18n::t(QStringLiteral("app.sair_pergunta")), false);
}

void MainWindow::closeEvent(QCloseEvent *evento)
{
    // With an unpaid counter sale its own question is the exit question.
    const bool confirmado = comandaWidget->vendaBalcaoPorPagar() ? largarVendaBalcao() : confirmarSair();
    if (confirmado)
        evento->accept();
    else
        evento->ignore();
}

void MainWindow::atualizarRelogio()
{
    labelRelogio->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    atualizarBotaoSync();
    // A till linked while the program runs syncs from then on, without a restart.
    iniciarSyncSeConfigurado();
}

void MainWindow::iniciarSyncSeConfigurado()
{
    if (timerSync || !webSync || !db)
        return;
    // The scriptable import writes the link to the database alone: the client takes it
    // from there once the three settings are stored.
    if (!webSync->configurado() && !db->configStr(QStringLiteral("sync_servidor_url")).isEmpty()
        && db->configInt(QStringLiteral("sync_loja_id")) > 0 && !db->configStr(QStringLiteral("sync_api_key")).isEmpty())
        webSync->carregarConfigDaBd();
    // The console's import runs the new link's history check and first run itself: a
    // timer run must not come before them.
    if (!webSync->configurado() || gestaoWidget->importacaoEmCurso())
        return;
    botaoSync->setEnabled(true);
    timerSync = new QTimer(this);
    timerSync->setObjectName(QStringLiteral("timerSync"));
    connect(timerSync, &QTimer::timeout, this, &MainWindow::executarSyncPeriodico);
    timerSync->start(intervaloSyncMs(db->configStr(QStringLiteral("sync_intervalo_min"), QStringLiteral("5"))));
    QTimer::singleShot(5000, this, &MainWindow::executarSyncPeriodico);
}

void MainWindow::atualizarBotaoSync()
{
    if (!botaoSync)
        return;
    // Asked every second: only whether anything waits, which costs the same with a backlog
    // of millions of rows as with none.
    const bool verde = webSync && webSync->configurado() && db && !db->syncHaPendentes();
    const QString estilo = verde ? ESTILO_SYNC_VERDE : ESTILO_SYNC_NEUTRO;
    if (botaoSync->styleSheet() != estilo)
        botaoSync->setStyleSheet(estilo);
}

bool MainWindow::correrSync()
{
    // The database manager's exclusive-job guard keeps a run apart from another run, a
    // history or backup restore and a wipe, whoever started them; the run itself refuses
    // while it is held. Asked for meanwhile, neither the run nor its history check starts.
    if (db && db->trabalhoExclusivoEmCurso())
        return false;
    QString erro;
    webSync->sincronizarAgora(&erro);
    return true;
}

void MainWindow::executarSyncPeriodico()
{
    if (!webSync || !webSync->configurado())
        return;
    if (correrSync())
        verificarHistoricoPendenteSilencioso();
}

void MainWindow::sincronizarManualmente()
{
    if (!webSync || !webSync->configurado())
        return;
    botaoSync->setEnabled(false);
    {
        // Asked for by a tap: the wait shows. The timer's runs go on unseen but in the
        // header's line.
        EsperaServidor espera(this);
        if (correrSync())
            verificarHistoricoPendenteSilencioso();
    }
    botaoSync->setEnabled(true);
}

void MainWindow::verificarHistoricoPendenteSilencioso()
{
    if (!webSync || !webSync->configurado()
        || db->configBool(QStringLiteral("sync_historico_verificado"), false))
        return;
    bool vazia = false;
    QString nomeLoja, erro;
    if (!webSync->lojaVaziaNoServidor(&vazia, &nomeLoja, &erro))
        return;
    if (vazia) {
        db->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1"));
        return;
    }
    labelSyncEstado->setText(I18n::t(QStringLiteral("header.sync_historico_pendente")));
    labelSyncEstado->setToolTip(labelSyncEstado->text());
    labelSyncEstado->setStyleSheet(QStringLiteral("font-size: 11px; color: %1; font-weight: bold; "
                                                  "background: transparent; border: none; margin-right: 12px;")
                                       .arg(cor::aviso));
}

void MainWindow::aoTerminarSync(bool ok, const QString &mensagem)
{
    labelSyncEstado->setText((ok ? QStringLiteral("⇅ ") : QStringLiteral("⚠ ")) + mensagem);
    labelSyncEstado->setToolTip(mensagem);
    labelSyncEstado->setStyleSheet(
        QStringLiteral("font-size: 11px; color: %1; background: transparent; border: none; margin-right: 12px;")
            .arg(ok ? cor::texto : cor::aviso));
    atualizarBotaoSync();
    qInfo().noquote() << "Sync:" << (ok ? "OK -" : "FALHOU -") << mensagem;
}
