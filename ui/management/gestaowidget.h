#pragma once

// The management console: one page of the main window that managers use for the
// dashboard, the issued documents, the reports, the central-server sync and the store
// configuration. The class is shared by the console's pages; each page keeps its code
// in its own source file:
//
//   gestaowidget.cpp                frame: header, dashboard tab, page stack, bottom bar,
//                                   permission gates, operator rules, full refresh
//   gestaowidget_estilos.cpp        the style sheets every page shares
//   gestaowidget_dashboard.cpp      dashboard and the console's money text
//   gestaowidget_documentos.cpp     issued documents, detail, second copies
//   gestaowidget_relatorios.cpp     reports page, its HTML and printing
//   gestaowidget_idioma.cpp         re-translation after a login or a change of language
//   gestaowidget_sync.cpp           sync page
//   gestaowidget_config.cpp         configuration page and its general tab
//   gestaowidget_configloja.cpp     store-link tab and the store-configuration import
//   gestaowidget_perifericos.cpp    sections and printers tabs
//   gestaowidget_dispositivos.cpp   devices tab: system printers, serial ports, test page
//   gestaowidget_zonasmesas.cpp     zones and tables tabs
//   gestaowidget_listas.cpp         what those four list tabs share: page, editor, row
//   gestaowidget_utilitarios.cpp    utilities tab: backup, restore, new series, store reset
//   gestaowidget_seriesat.cpp       tax-authority series, certificate, credentials line
//
// gestaoauxiliar.h holds the small helpers the pages share with each other and with the
// catalogue screen (header, cards, list tables, date field, separator line).

#include "app/dispositivossistema.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class DatabaseManager;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;
class WebSyncClient;

struct Impressora;
struct MesaGestao;
struct Seccao;
struct SerieAt;
struct Zona;

class GestaoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GestaoWidget(DatabaseManager *db, QWidget *parent = nullptr);

    // The shared style sheets of the console's pages and of the catalogue screen: tables
    // and lists, ordinary and primary buttons, editing dialogs, the tab widgets inside a
    // page and the tab bar of a whole screen. Built when the program starts.
    static const QString estiloTabela;
    static const QString estiloBotao;
    static const QString estiloBotaoPrimario;
    static const QString estiloDialogo;
    static const QString estiloTabs;
    static const QString estiloTabsEcra;

    // ---- Frame -----------------------------------------------------------------------
    void definirWebSync(WebSyncClient *cliente);
    // Records the operator and applies what depends on it: super-user controls, the
    // sync-blocked notice, the catalogue and configuration buttons, and the views an
    // operator without "configuracoes" or "dashboard" may not stay on.
    void definirOperador(int operadorId);
    int operador() const { return operadorId; }
    // True while the store-configuration import runs, up to the end of its own history
    // check and first sync run.
    bool importacaoEmCurso() const { return importando; }
    // Sets every fixed text again in the current language, then refreshes.
    void aplicarIdioma();
    // Checks exactly the page button of `indice` (1 documents, 2 sync, 3 configuration,
    // 4 reports); any other value unchecks all four.
    void marcarBotaoNav(int indice);

    // The console's money text: the currency symbol followed by the amount in the
    // Portuguese (Portugal) locale, 2 decimals, thousands grouped.
    static QString formatarValor(double valor);

    // ---- Reports ---------------------------------------------------------------------
    // The printable document of the chosen report kind and period.
    QString htmlRelatorio() const;
    // The HTML table of the chosen kind for one report map, followed by its summary.
    QString htmlTabelaRelatorio(const QVariantMap &relatorio) const;
    // Appends one table row; every cell is escaped.
    static void htmlLinhaTabela(QString &html, const QStringList &celulas);

    // ---- Devices tab -------------------------------------------------------------------
    // A port name that begins with "COM" in any case, wholly upper-cased (com3 -> COM3);
    // any other name unchanged.
    static QString normalizarPortaCom(const QString &nome);
    // The human form of a stored "baud:parity:stop bits" value: "9600 baud, 8N1".
    static QString descreverParametrosCom(const QString &parametros);
    // The stored parameters of a port (platform settings "portas_com/<port>"), or
    // "9600:N:1" when none were chosen.
    static QString lerParametrosCom(const QString &porta);

public Q_SLOTS:
    void atualizarTudo();

Q_SIGNALS:
    void voltar();
    void nomeLojaAtualizado(const QString &nome);
    void irTabelas();
    // The general tab's save changed the current language; whoever holds screens built
    // in the old one sets their texts again.
    void idiomaAlterado();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // ---- Frame (gestaowidget.cpp) --------------------------------------------------------
    void construirUi();
    static QPushButton *criarBotaoNav(const QString &texto);
    void mostrarPagina(int indice);
    void mostrarDashboard();
    bool verificarPermissao(const QString &chave);

    // ---- Dashboard (gestaowidget_dashboard.cpp) ------------------------------------------
    QWidget *criarPaginaDashboard();
    static QWidget *criarCartaoKpi(const QString &titulo, QLabel **valor, QLabel **subtitulo, QLabel **rotuloTitulo);
    void atualizarDashboard();

    // ---- Issued documents (gestaowidget_documentos.cpp) ----------------------------------
    QWidget *criarPaginaDocumentos();
    void atualizarDocumentos();
    void verDetalheDocumento();
    void reimprimirSegundaVia();

    // ---- Reports (gestaowidget_relatorios.cpp) -------------------------------------------
    QWidget *criarPaginaRelatorios();
    // A report kind's button: the bottom bar's, a little lower, its text registered.
    QPushButton *criarBotaoFiltro(const char *chave);
    void definirTipoRelatorio(int id);
    void carregarRelatorio();
    void mostrarRelatorio();
    void imprimirRelatorio();

    // ---- Sync page (gestaowidget_sync.cpp) -----------------------------------------------
    QWidget *criarPaginaSincronismo();
    void criarLinhaInfo(QVBoxLayout *destino, const QString &rotulo, QLabel **valor, QLabel **chave = nullptr);
    void atualizarSincronismo();
    // The rows waiting, the row counts of the tables and the last documents: read only
    // while the page is on screen, as they walk whole tables of a long history.
    void lerDadosSincronismo();
    void onSincronizarAgora();
    void onDescarregarImagens();
    void onDesbloquearSincronismo();
    void verificarHistoricoSync();
    void executarSincronizacao();
    void onSyncConcluida(bool ok, const QString &mensagem);

    // ---- Configuration page and general tab (gestaowidget_config.cpp) --------------------
    QWidget *criarPaginaConfiguracoes();
    QWidget *criarTabConfigGeral();
    QWidget *criarTabPerifericos();
    QWidget *criarTabZonasMesas();
    QLabel *criarRotuloI18n(const QString &chave, const QString &estilo);
    // A card of the configuration tabs, added to `destino`: a framed panel that opens
    // with its translatable title and a separator. Returns the card's layout.
    QVBoxLayout *criarCartaoConfig(QVBoxLayout *destino, const QString &chaveTitulo);
    QLineEdit *criarLinhaFormulario(QFormLayout *formulario, const QString &chave);
    void criarLinhaLeitura(QVBoxLayout *destino, const QString &chave, QLabel **valor);
    void atualizarConfigGeral();
    void guardarConfigGeral();
    // True when the general settings on screen differ from what is stored.
    bool configGeralPorGuardar() const;
    // The eleven store fields' members, in screen order.
    QList<QLineEdit **> membrosCamposLoja();

    // ---- Store-link tab (gestaowidget_configloja.cpp) ------------------------------------
    QWidget *criarTabConfigLoja();
    void atualizarConfigLoja();
    void onImportarConfig();

    // ---- Devices tab (gestaowidget_dispositivos.cpp) --------------------------------------
    QWidget *criarTabDispositivos();
    void atualizarDispositivos();
    // Fills the two lists from the devices found at the last listing, in the current
    // language.
    void mostrarDispositivos();
    void onTestarImpressao();
    void editarParametrosCom(int linha);

    // ---- List tabs of sections, printers, zones and tables (gestaowidget_listas.cpp) -----
    using Acao = void (GestaoWidget::*)();
    // What a list tab is made of: the names its widgets take ("Seccao", "Seccoes" give
    // tabSeccoes, rotuloInfoSeccoes, botaoNovaSeccao, botaoEditarSeccao,
    // botaoEliminarSeccao, tabelaSeccoes), its keys, the column that takes the free
    // width, the members that receive its widgets and its three actions.
    struct PaginaLista {
        const char *singular;
        const char *plural;
        const char *chaveInfo;
        const char *chaveNovo;
        QStringList chavesColunas; // an empty key: an empty header
        int colunaEsticada;
        QLabel **info;
        QPushButton **novo;
        QPushButton **editar;
        QPushButton **eliminar;
        QTableWidget **tabela;
        Acao aoNovo;
        Acao aoEditar;
        Acao aoEliminar;
    };
    // A list tab: its notice, the new / edit / delete buttons and a read-only table with
    // one row selected at a time, whose double click edits the current row. The notice,
    // the buttons and the column headers keep their keys for the re-translation.
    QWidget *criarPaginaLista(const PaginaLista &lista);
    // The frame of an editor dialog named `nome`, titled `titulo`: a scrolling form above
    // Save and Cancel. Returns the form for the caller's rows.
    static QFormLayout *montarEditor(QDialog &dialogo, const char *nome, const QString &titulo);
    // A whole-number field without arrows; a value outside the range shows as its bound.
    static QSpinBox *criarCaixaNumero(const char *nome, int minimo, int maximo, int valor);
    // The table's current row for an edit or delete; without one the box "caixaSelecionar"
    // (`titulo`, `texto`) asks for a selection and the result is -1.
    int linhaAtual(QTableWidget *tabela, const QString &titulo, const QString &texto);
    // The id of the current row once its deletion is confirmed: without a current row the
    // box asking for one (`tituloSemLinha`, `textoSemLinha`); else the question `titulo`
    // / t(chaveMensagem) with the row's name as "nome", no by default. False when there
    // is nothing to delete.
    bool confirmarEliminacao(QTableWidget *tabela, const QString &tituloSemLinha, const QString &textoSemLinha,
                             const QString &titulo, const char *chaveMensagem, int *id);

    // ---- Sections and printers tabs (gestaowidget_perifericos.cpp) -----------------------
    QWidget *criarTabSeccoes();
    QWidget *criarTabImpressoras();
    void atualizarSeccoes();
    void atualizarImpressoras();
    // After a printer's edit or delete: the printers and the sections that name them.
    void atualizarImpressorasESeccoes();
    void onNovaSeccao();
    void onEditarSeccao();
    void onEliminarSeccao();
    bool editarSeccao(Seccao &seccao);
    void onNovaImpressora();
    void onEditarImpressora();
    void onEliminarImpressora();
    bool editarImpressora(Impressora &impressora);
    // A save from `editor` found its section or printer deleted meanwhile: the lists are
    // read again and the box t(chave) says so over the editor, which stays open with what
    // was typed. Returns false (nothing saved).
    bool avisarRegistoApagado(QDialog &editor, const char *chave);
    // Prints the test page to the printer with that id as the database holds it now.
    void testarImpressora(int impressoraId);

    // ---- Zones and tables tabs (gestaowidget_zonasmesas.cpp) -----------------------------
    QWidget *criarTabZonas();
    QWidget *criarTabMesas();
    void atualizarZonas();
    void atualizarMesas();
    void onNovaZona();
    void onEditarZona();
    void onEliminarZona();
    bool editarZona(Zona &zona);
    void onNovaMesa();
    void onEditarMesa();
    void onEliminarMesa();
    bool editarMesa(MesaGestao &mesa);
    // The first step of the six actions: false, after the not-configured box, without a
    // configured sync client; false without a word while a command is waiting.
    bool zonasMesasDisponiveis();
    // Sends one zone or table command and, when it succeeded, pulls the catalogue; the
    // six actions are disabled meanwhile, so a second press cannot send it twice. A
    // failed pull is shown here; the command's own failure is left to the caller, with
    // its text in *erro. Both lists are reloaded after a success.
    bool executarComandoZonasMesas(const std::function<bool(QString *)> &comando, QString *erro);
    void definirZonasMesasOcupado(bool ocupado);
    // What an editor's Save sends: the name trimmed (an empty one refused with a box),
    // then the command with it; a failure is shown over `pai` with the command's text.
    bool enviarEditorZonasMesas(
        QWidget *pai, const QString &nome, const std::function<bool(const QString &, QString *)> &comando);

    // ---- Utilities tab and tax-authority series (gestaowidget_utilitarios.cpp) -----------
    QWidget *criarTabUtilitarios();
    // A button whose text follows the language: its key in "i18nKey", listed in botoesI18n.
    QPushButton *criarBotaoI18n(const QString &chave, const QString &estilo);
    // One card of the utilities tab, added to `destino`: title and description on the
    // left, `botao` on the right. Returns the text column.
    QVBoxLayout *criarCartaoUtilitario(
        QVBoxLayout *destino, const QString &chaveTitulo, const QString &chaveDescricao, QPushButton *botao);
    void criarCartaoEmBreve(QVBoxLayout *destino, const QString &chaveTitulo, const QString &chaveDescricao);
    // The super-user right, checked again when an action runs; refused with a message.
    bool verificarSuperUser();
    // The way into the new series and the reset: a super user, a configured sync client
    // and both questions answered "sim".
    bool confirmarAcaoNoServidor(const QString &titulo, const char *pergunta1, const char *pergunta2);
    // The safety copy, the wipe and the cleared sync state in one go, then the store back
    // from the server (history check, sync run); the messages are titled `titulo` and
    // worded by the three keys (placeholders erro, backup). For the store reset and the
    // unblock of a sync blocked by its numbering.
    void limparLojaERecuperar(
        const QString &titulo, const char *chaveErroCopia, const char *chaveErroLimpar, const char *chaveOk);
    void onBackupManual();
    void onReporBackup();
    void onNovaSerie();
    void onResetLoja();
    void abrirSeriesAt();
    void atualizarEstadoCredenciaisAt();
    void configurarWebServiceAt();
    void registarSerieAt(const SerieAt &serie, QTableWidgetItem *celulaCodigo);

    // ---- Members -------------------------------------------------------------------------
    DatabaseManager *db = nullptr;
    WebSyncClient *webSync = nullptr;

    // Frame.
    QTabWidget *abasDashboard = nullptr;
    QStackedWidget *paginas = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnTitulo = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *navDocumentos = nullptr;
    QPushButton *navTabelas = nullptr;
    QPushButton *navSincronismo = nullptr;
    QPushButton *navConfiguracoes = nullptr;
    QPushButton *navRelatorios = nullptr;

    // Dashboard.
    QLabel *kpiVendasHoje = nullptr;
    QLabel *kpiComparacaoOntem = nullptr;
    QLabel *kpiDocsHoje = nullptr;
    QLabel *kpiVendasMes = nullptr;
    QLabel *kpiMesasAbertas = nullptr;
    QLabel *kpiArtigosAtivos = nullptr;
    QWidget *painelRecebimentos = nullptr;
    QVBoxLayout *listaRecebimentos = nullptr;
    QLabel *tituloKpiVendasHoje = nullptr;
    QLabel *tituloKpiDocsHoje = nullptr;
    QLabel *tituloKpiVendasMes = nullptr;
    QLabel *tituloKpiMesasAbertas = nullptr;
    QLabel *tituloKpiArtigosAtivos = nullptr;
    QLabel *tituloRecebimentos = nullptr;

    // Issued documents.
    QTableWidget *tabelaDocumentos = nullptr;
    QDateEdit *dataDocumentos = nullptr;
    QLabel *lblDataDocumentos = nullptr;
    QPushButton *btnVerDetalhe = nullptr;
    QPushButton *btnSegundaVia = nullptr;

    // Reports.
    QDateEdit *relDataDe = nullptr;
    QDateEdit *relDataAte = nullptr;
    QLabel *relRotuloDe = nullptr;
    QLabel *relRotuloAte = nullptr;
    QPushButton *relBotaoIva = nullptr;
    QPushButton *relBotaoPagamento = nullptr;
    QPushButton *relBotaoArtigos = nullptr;
    QPushButton *relBotaoOperador = nullptr;
    QLabel *relResumo = nullptr;
    QCheckBox *relResumido = nullptr;
    QPushButton *relBotaoImprimir = nullptr;
    QTableWidget *relTabela = nullptr;
    QButtonGroup *relGrupoTipo = nullptr;
    int tipoRelatorio = 0;
    QVariantMap relatorioAtual;

    // Sync page; the blocked notice and the unblock button are worded and shown by
    // definirOperador.
    QLabel *syncEstado = nullptr;
    QLabel *syncPorEnviar = nullptr;
    QLabel *syncDetalhe = nullptr;
    QLabel *syncUltima = nullptr;
    QPushButton *syncBotaoAgora = nullptr;
    QPushButton *syncBotaoImagens = nullptr;
    QPushButton *lojaBotaoImportar = nullptr;
    bool importando = false;
    QLabel *syncAvisoBloqueado = nullptr;
    QPushButton *syncBotaoDesbloquear = nullptr;
    QLabel *syncSerie = nullptr;
    // A refresh while the page was off screen left its counts to be read when it shows.
    bool syncDadosPorLer = true;
    // Utilities tab: super-user actions enabled by definirOperador, which keeps the
    // new-series button disabled while its request waits for the server.
    QPushButton *botaoNovaSerie = nullptr;
    QPushButton *botaoResetLoja = nullptr;
    bool novaSerieEmCurso = false;
    QTableWidget *syncTabelaDocs = nullptr;
    QTableWidget *syncTabelaTabelas = nullptr;
    QLabel *syncTabelasUltima = nullptr;
    QLabel *syncTitulo = nullptr;
    QLabel *syncRotuloEstado = nullptr;
    QLabel *syncRotuloUltima = nullptr;
    QLabel *syncRotuloPorEnviar = nullptr;
    QLabel *syncRotuloSerie = nullptr;
    QLabel *syncTabelasTitulo = nullptr;
    QLabel *syncDocsTitulo = nullptr;

    // General tab: the eleven store fields, language, fiscal module, save.
    QLineEdit *campoLojaNome = nullptr;
    QLineEdit *campoLojaNomeFiscal = nullptr;
    QLineEdit *campoLojaSlogan = nullptr;
    QLineEdit *campoLojaNif = nullptr;
    QLineEdit *campoLojaTelefone = nullptr;
    QLineEdit *campoLojaEmail = nullptr;
    QLineEdit *campoLojaSite = nullptr;
    QLineEdit *campoLojaMorada = nullptr;
    QLineEdit *campoLojaLocalidade = nullptr;
    QLineEdit *campoLojaCp = nullptr;
    QLineEdit *campoLojaPais = nullptr;
    QComboBox *comboIdioma = nullptr;
    QComboBox *comboModuloFiscal = nullptr;
    QLabel *rotuloModuloFiscal = nullptr;
    QPushButton *botaoGuardarGeral = nullptr;

    // Store-link tab.
    QLabel *lojaValorServidor = nullptr;
    QLabel *lojaValorApiKey = nullptr;
    QLabel *lojaValorId = nullptr;
    QLabel *lojaValorNome = nullptr;

    // Labels and buttons that keep their translation key in the property "i18nKey".
    QList<QLabel *> rotulosI18n;
    QList<QPushButton *> botoesI18n;

    QLabel *rotuloCredenciaisAt = nullptr;
    int operadorId = 0;
    QPushButton *botaoReporBackup = nullptr;

    // Configuration page: its tabs and the peripherals sub-tabs.
    QTabWidget *tabsPerifericos = nullptr;
    QTabWidget *tabsConfiguracoes = nullptr;
    QTableWidget *tabelaSeccoes = nullptr;
    QPushButton *botaoNovaSeccao = nullptr;
    QPushButton *botaoEditarSeccao = nullptr;
    QPushButton *botaoEliminarSeccao = nullptr;
    QTableWidget *tabelaImpressoras = nullptr;
    QPushButton *botaoNovaImpressora = nullptr;
    QPushButton *botaoEditarImpressora = nullptr;
    QPushButton *botaoEliminarImpressora = nullptr;
    QPushButton *botaoAtualizarDispositivos = nullptr;
    QListWidget *listaImpressorasWindows = nullptr;
    QTableWidget *tabelaPortasCom = nullptr;
    QList<ImpressoraSistema> impressorasSistema;
    QList<PortaSerieSistema> portasSistema;
    QLabel *rotuloPortasCom = nullptr;
    QLineEdit *campoTesteDestino = nullptr;
    QPushButton *botaoTestarDestino = nullptr;
    QLabel *rotuloResultadoTeste = nullptr;
    QLabel *rotuloInfoSeccoes = nullptr;
    QLabel *rotuloInfoDispositivos = nullptr;
    QLabel *rotuloInfoImpressoras = nullptr;

    // Zones and tables sub-tabs.
    QTabWidget *tabsZonasMesas = nullptr;
    QTableWidget *tabelaZonas = nullptr;
    QPushButton *botaoNovaZona = nullptr;
    QPushButton *botaoEditarZona = nullptr;
    QPushButton *botaoEliminarZona = nullptr;
    QLabel *rotuloInfoZonas = nullptr;
    QTableWidget *tabelaMesas = nullptr;
    QPushButton *botaoNovaMesa = nullptr;
    QPushButton *botaoEditarMesa = nullptr;
    QPushButton *botaoEliminarMesa = nullptr;
    QLabel *rotuloInfoMesas = nullptr;
    // A zone or table command or its pull is waiting for the central server.
    bool comandoZonasMesasEmCurso = false;
};
