#pragma once

#include "app/registos.h"

#include <QList>
#include <QMainWindow>

class CaixaDialog;
class ComandaWidget;
class DatabaseManager;
class GestaoWidget;
class LoginWidget;
class MesasWidget;
class PagamentoWidget;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class TabelasWidget;
class WebSyncClient;

// The program's only top-level window: the header bar above a stack of six pages. Pages
// never call each other; they emit signals and the window switches pages and hands data on.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Pagina { PaginaLogin, PaginaMesas, PaginaComanda, PaginaPagamento, PaginaGestao, PaginaTabelas };

    explicit MainWindow(DatabaseManager *db, QWidget *parent = nullptr);

    int operador() const { return operadorId; }
    // Sets every fixed text of the header and of the six pages again in the current
    // language: after each login and whenever the store's language is changed.
    void aplicarIdioma();
    // Interval of the periodic sync run for a "sync_intervalo_min" text, in milliseconds.
    static int intervaloSyncMs(const QString &minutos);

private Q_SLOTS:
    void onLoginSucesso(int operador_id, const QString &operador_nome);
    void abrirComanda(int mesa_id, const QString &mesa_nome);
    void voltarMesas();
    void irParaPagamento(int conta_id, const QList<ItemComanda> &itens, double total, const QList<int> &consulta_ids);
    void pagamentoConcluido();
    void cancelarPagamento();
    void atualizarRelogio();
    void atualizarBotaoSync();
    void executarSyncPeriodico();
    void sincronizarManualmente();
    void verificarHistoricoPendenteSilencioso();
    void atualizarNomeLojaHeader(const QString &nome);

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void aplicarEstiloGlobal();
    QWidget *criarHeader();
    bool confirmarSair();
    // True when there is no unpaid counter sale, or the operator agreed to discard it
    // (its lines are then dropped); false keeps it and whatever was about to happen.
    bool largarVendaBalcao();
    void verificarDataCaixa();
    void abrirCaixa();
    void sair();
    void aoTerminarSync(bool ok, const QString &mensagem);
    // One sync run at a time: a run asked for while the exclusive-job guard is held is
    // skipped. True when it ran.
    bool correrSync();
    // Once the sync client is configured (at start, or when a first link is stored while
    // the program runs): enables the cloud button and starts the periodic timer and the
    // first run 5 s later. Does nothing once they run.
    void iniciarSyncSeConfigurado();

    DatabaseManager *db = nullptr;
    QStackedWidget *paginas = nullptr;
    LoginWidget *loginWidget = nullptr;
    MesasWidget *mesasWidget = nullptr;
    ComandaWidget *comandaWidget = nullptr;
    PagamentoWidget *pagamentoWidget = nullptr;
    GestaoWidget *gestaoWidget = nullptr;
    TabelasWidget *tabelasWidget = nullptr;
    QLabel *labelRelogio = nullptr;
    QLabel *labelNomeLoja = nullptr;
    QTimer *timerRelogio = nullptr;
    QPushButton *botaoSair = nullptr;
    WebSyncClient *webSync = nullptr;
    QTimer *timerSync = nullptr;
    QLabel *labelSyncEstado = nullptr;
    QPushButton *botaoSync = nullptr;
    int operadorId = 0;
    QString operadorNome;
    int mesaId = 0;
    QString mesaNome;
};
