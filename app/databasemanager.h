#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

#include "app/registos.h"

class QSqlQuery;

// A new document's number, ATCUD and signature, fixed inside its issuing transaction.
struct DocumentoNumerado {
    int numero = 0;
    QString atcud;
    QByteArray key_bin;
    QString key_chrs;
    int key_version = 1;
    int nr_cert = 0;
};

// True when the connection's driver is SQLite; the database code picks the SQLite
// form of a statement with it.
bool db_ehSqlite(const QSqlDatabase &db);

// A new random (version 4) UUID without braces: the `uid` of every synchronised row.
QString db_novoUid();

// Prepares a statement, binds the values in order and runs it. On failure it logs the
// statement as `DatabaseManager::executar` does and gives the driver's error text (of the
// preparation, when that failed) in *erro.
bool db_executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro = nullptr);

// The one data-access object of the program. Its methods live in one db/db_<feature>.cpp
// per feature; the invokable interface below keeps a fixed order, which is also the
// order of the meta-methods.
class DatabaseManager : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseManager(QObject *parent = nullptr);
    ~DatabaseManager() override;

    // ---- Connection ----------------------------------------------------------------
    bool ligarSqlite(const QString &caminho);
    void fechar();
    QString ultimoErro() const;
    QString caminhoBaseDados() const { return caminhoBd; }
    QSqlDatabase &baseDados() { return bd; }
    bool executar(QSqlQuery &query, const QString &sql);
    // Begins a write transaction that holds the write lock from the start (end it with
    // baseDados().commit() or rollback()). False with the database's error as the last error.
    bool iniciarTransacao();

    // ---- Invokable interface (order fixed) ----------------------------------------
    // INVOCAVEIS-INICIO
    Q_INVOKABLE QVariantList mesasQml();
    Q_INVOKABLE QVariantList familias();
    Q_INVOKABLE QVariantList artigosQml(bool so_ativos = true);
    Q_INVOKABLE static int casasDecimaisUnidadeQml(const QString &unidade);
    Q_INVOKABLE QString caminhoImagemQml(const QString &nome);
    Q_INVOKABLE QVariantMap contaAbrirOuCarregarQml(int mesa_id, int operador_id);
    Q_INVOKABLE bool atualizarContaQml(int conta_id, const QVariantList &itens, double total);
    Q_INVOKABLE QVariantMap autenticarQml(const QString &pin);
    Q_INVOKABLE bool operadorPodeGerirUtilizadores(int operadorId);
    Q_INVOKABLE bool operadorPodePermissao(int operadorId, const QString &chave);
    Q_INVOKABLE QString tQml(const QString &chave, const QVariantMap &vars = QVariantMap());
    Q_INVOKABLE QString linguaAtualQml();
    Q_INVOKABLE QString marcaQml();
    Q_INVOKABLE QVariantList presetsNumerarioQml();
    Q_INVOKABLE QVariantMap registarVendaRealQml(int conta_id, const QVariantList &itens, const QVariantList &pagamentos, int operador_id, const QVariantList &consulta_ids = QVariantList(), const QString &nome_cf = QStringLiteral("Consumidor Final"), const QString &contribuinte = QString(), const QString &morada = QString(), const QString &cod_postal = QString(), const QString &localidade = QString());
    Q_INVOKABLE QVariantMap registarConsultaQml(int mesa_id, const QString &mesa_nome, int operador_id, const QVariantList &itens, int conta_aberta_id = 0);
    Q_INVOKABLE QVariantMap prepararReciboQml(const QString &mesa_nome, const QString &operador_nome, const QVariantList &itens, const QVariantList &pagamentos, const QVariantMap &venda);
    Q_INVOKABLE bool caixaAbertaQml(int posto = 1);
    Q_INVOKABLE QVariantMap caixaEstadoQml(int posto = 1);
    Q_INVOKABLE QVariantMap caixaAbrirQml(int operador_id, double fundo, int posto = 1);
    Q_INVOKABLE QVariantMap caixaFecharQml(int operador_id, double saldoContado, bool comContagem, int posto = 1);
    Q_INVOKABLE QVariantMap caixaMovimentoQml(int operador_id, const QString &tipo, double valor, const QString &motivo, int posto = 1);
    Q_INVOKABLE QVariantMap prepararCaixaReciboAberturaQml(int sessaoId, const QString &operadorNome, double fundo);
    Q_INVOKABLE QVariantMap prepararCaixaReciboFechoQml(int sessaoId, const QString &abertaPor, const QString &fechadaPor, double saldoEsperado, bool comContagem, double saldoContado, double diferenca, int posto = 1);
    Q_INVOKABLE QVariantMap prepararCaixaReciboMovimentoQml(int sessaoId, const QString &tipo, const QString &operadorNome, double valor, const QString &motivo, double saldoApos);
    Q_INVOKABLE QVariantMap relatorioVendasQml(const QString &de, const QString &ate, int posto = 1);
    Q_INVOKABLE QVariantList relatorioVendasDiarioQml(const QString &de, const QString &ate, int posto = 1);
    Q_INVOKABLE QVariantMap imprimirTextoQml(const QString &destino, const QString &texto);
    Q_INVOKABLE bool configBool(const QString &chave, bool def = false);
    Q_INVOKABLE QString configStr(const QString &chave, const QString &def = QString());
    Q_INVOKABLE bool configSet(const QString &chave, const QString &valor);
    Q_INVOKABLE QVariantMap moduloFiscalInfoQml();
    Q_INVOKABLE QVariantMap definirModuloFiscalQml(const QString &modulo);
    Q_INVOKABLE bool definirIdiomaGlobalQml(const QString &codigo);
    Q_INVOKABLE QString moedaQml();
    Q_INVOKABLE QString moedaSufQml();
    Q_INVOKABLE double taxaIvaPorCodigoQml(const QString &codigo);
    Q_INVOKABLE QVariantList categoriasIvaQml();
    Q_INVOKABLE void comandaEnviadaLimpar(int mesa_id);
    Q_INVOKABLE QVariantMap enviarComandaSeccaoQml(int mesa_id, const QString &mesa_nome, int operador_id, const QString &operador_nome, const QVariantList &itens);
    Q_INVOKABLE QVariantMap enviarComandaBalcaoQml(const QString &mesa_nome, const QString &operador_nome, const QVariantList &itens);
    Q_INVOKABLE QString serieLetraAtual();
    Q_INVOKABLE QVariantMap numeracaoLocalInfo(int posto = 1);
    Q_INVOKABLE QVariantList listarSeriesAtQml();
    Q_INVOKABLE QVariantMap guardarSerieAtQml(int id, const QString &codValidacao, bool ativa);
    Q_INVOKABLE bool atCredenciaisConfiguradas();
    Q_INVOKABLE QString atUtilizadorConfigurado();
    // INVOCAVEIS-FIM

    // ---- Configuration, fiscal context, authentication ------------------------------
    // CONFIG-INICIO
    bool existemDocumentos();
    bool autenticar(const QString &pin, int &id, QString &nome);
    bool operadorEhSuperUser(int operadorId);
    QString idiomaDoUtilizador(int id);
    // CONFIG-FIM

    // ---- Tables, catalogue read, open bills -----------------------------------------
    // FRENTE-INICIO
    // The active tables with their zone and open bills, ordered by zone, order, name.
    QList<Mesa> mesas();
    // The sellable, not deleted articles (only the active ones when so_ativos), by family
    // and designation.
    QList<Artigo> artigos(bool so_ativos);
    // The path of a catalogue image inside the data folder's "images" folder when that
    // file exists; empty for a missing file or a name that would leave the folder.
    static QString caminhoImagemCatalogo(const QString &nome);
    // Every open bill of a table by ascending id. *ok (when given) tells a failed read
    // apart from a table without bills, so a caller never opens a second bill on a
    // read error.
    QList<ContaAberta> contasDaMesa(int mesa_id, bool *ok = nullptr);
    // The new bill's id, or -1 when the insert fails.
    int abrirConta(int mesa_id, int operador_id, const QString &label);
    // Rewrites a bill's lines and total; false when the statement fails or no bill has
    // that id (the lines were then not saved).
    bool atualizarConta(int conta_id, const QList<ItemComanda> &itens, double total);
    // FRENTE-FIM

    // ---- Cash sessions and sales reports --------------------------------------------
    // CAIXA-INICIO
    // Id of an open session of the till, 0 when there is none, -1 when the look-up fails.
    int sessaoCaixaAberta(int posto = 1);
    // The till's open session with its expected cash balance; closed state when none.
    EstadoCaixa caixaEstado(int posto = 1);
    bool caixaAbrir(int operador_id, double fundo, QString *erro, int posto = 1);
    bool caixaFechar(int operador_id, double saldoContado, bool comContagem, double *esperado,
                     double *diferenca, QString *erro, int posto = 1);
    // A cash withdrawal; `tipo` is only the movement's label.
    bool caixaMovimento(int operador_id, const QString &tipo, double valor, const QString &motivo,
                        QString *erro, int posto = 1);
    // Opening and closing date-times of a session ("" for the closing while it is open).
    bool periodoSessaoCaixa(int sessaoId, QString *de, QString *ate);
    // "(colData || ' ' || colHora)": a document's date and time as one comparable text.
    static QString sqlDataHoraDoc(const QString &colData, const QString &colHora);
    // What till `posto` sold between the opening and the closing (or now) of a session.
    ResumoVendasPeriodo resumoFechoCaixa(int sessaoId, int posto = 1);
    // CAIXA-FIM

    // ---- Sales, consultations, series, stock ----------------------------------------
    // VENDAS-INICIO
    // Series code and numbering (db/db_series.cpp). A series code is year, store id and
    // till (each at least two digits) and the revision letters: 260301A.
    static QString letrasRevisao(int revisao);
    static QString codigoSerie(int ano, int lojaId, int posto, int revisao);
    QString serieAtual(int posto);
    // Highest `numero` per `tipo_doc` (key in decimal) of one series in "docs" or
    // "consultas"; empty on failure or for another table name.
    QVariantMap numeracaoPorTipo(const QString &tabela, const QString &serie);
    // For the issuing transaction, on its open connection: the next number of a
    // series, type and till in "docs" or "consultas" (1 for the first); -1 with the
    // database's error in *erro when the look-up fails.
    static int proximoNumeroDocumento(QSqlDatabase &db, const QString &tabela, const QString &serie,
                                      int tipoDoc, int posto, QString *erro);
    // The predecessor's `key_bin` for a new document: the row of the same table,
    // doc_type, series and tipo_doc with the highest number below `numero`, cancelled
    // or not. No predecessor: true with an empty *keyBin. A failed look-up: false with
    // the database's error in *erro, so the chain is never restarted by mistake.
    static bool chaveDocumentoAnterior(QSqlDatabase &db, const QString &tabela,
                                       const QString &docType, const QString &serie, int tipoDoc,
                                       int numero, QByteArray *keyBin, QString *erro);
    // The ATCUD printed on a document: validation code, "-", number.
    static QString textoAtcud(const QString &codValidacao, int numero);
    // Inside the issuing transaction: the next number of the series in "docs" or
    // "consultas", its ATCUD and the signature chained to its predecessor. False with the
    // reason in *erro when a look-up fails (nothing is guessed).
    bool numerarEAssinar(const QString &tabela, const QString &docType, const QString &serie, int tipoDoc,
                         const QString &dDoc, const QString &hDoc, double total, DocumentoNumerado *numerado,
                         QString *erro);
    // The id of the row just inserted with that series, type and number, for a driver
    // that gives no insert id; 0 when there is none.
    qint64 idPorNumero(const QString &tabela, const QString &serie, int tipoDoc, int numero);

    // Tax-authority series register (table series_at).
    void garantirTabelaSeriesAt();
    // The series' validation code, registering the series with the placeholder code
    // "FA12FA1" when it has no row yet. A failed look-up or registration returns an
    // empty text with the database's error in *erro (and as the last error): a document
    // must not print the placeholder while a real code may be stored. A code stored
    // empty also comes back empty, with *erro untouched: callers test *erro.
    QString codValidacaoSerie(int tipo_doc, const QString &doc_type, const QString &doc_serie,
                              int posto, QString *erro = nullptr);
    // Documents may be issued in the series: no row, or a failed look-up, counts as
    // active; a row is active only when `ativa` is 1.
    bool serieAtAtiva(int tipo_doc, const QString &doc_serie, int posto);
    QList<SerieAt> listarSeriesAt();
    bool guardarSerieAt(int id, const QString &codValidacao, bool ativa, QString *erro);

    // Sale recording (db/db_vendas.cpp): a paid bill becomes an "FS" or "FR" document
    // with its lines, payments, stock movements and consolidated consultations, and the
    // open bill is deleted, all in one transaction; nothing is written when it fails.
    DocumentoEmitido registarVendaReal(int conta_id, const QList<ItemComanda> &itens,
                                       const QList<ParcelaPagamento> &pagamentos, int operador_id,
                                       const QList<int> &consulta_ids, const QString &nome_cf,
                                       const QString &contribuinte, const QString &morada,
                                       const QString &cod_postal, const QString &localidade);

    // Table consultation documents "CM" (db/db_consultas.cpp), numbered and chained on
    // their own; no payment, no stock, the open bill untouched.
    DocumentoEmitido registarConsulta(const QList<ItemComanda> &itens, int mesa_id,
                                      const QString &mesa_nome, int operador_id,
                                      int conta_aberta_id);

    // Stock deduction of a sale (db/db_stock.cpp), run inside the sale's transaction.
    // One message per movement that could not be applied; such a movement leaves no
    // trace (stock, warehouse row and movement row go together or not at all).
    QStringList baixarStockVenda(const QList<ItemComanda> &itens, qint64 doc_id,
                                 const QString &doc_type, const QString &doc_serie, int numero,
                                 int operador_id);
    // The warehouse that receives the movements; 0 when there is no active one.
    int armazemPrincipalId();
    // The components of the article's recipe version in force today, and its yield
    // (1 without a recipe or for a yield of 0 or less).
    double fichaTecnicaAtiva(int artigo_id, QList<ComponenteFicha> &componentes);
    // One movement: the article's stock, its main-warehouse row and the movement row.
    // Empty on success, else the reason.
    QString registarMovimentoStock(int artigo_id, int armazem_id, double qtd, const QString &tipo,
                                   qint64 doc_id, const QString &doc_type, const QString &doc_serie,
                                   int numero, int operador_id, const QString &obs);
    // VENDAS-FIM

    // ---- Production orders and receipts ---------------------------------------------
    // PRODUCAO-INICIO
    // Production routing and sent quantities (db/db_producao.cpp).
    // The route of every active, sold article of an active section, by article id; empty
    // when the query fails.
    QMap<int, RotaProducao> rotasArtigosSeccao();
    // Article id -> quantity already sent to production for a table. *ok (when given)
    // tells a failed read apart from a table with nothing sent: a sender must not take a
    // read error for an empty state and send the whole bill again.
    QMap<int, double> comandaEnviadaLer(int mesa_id, bool *ok = nullptr);
    // Replaces the table's sent state as a whole (one transaction); entries of zero or
    // less are left out. False with the database's error as the last error.
    bool comandaEnviadaGravar(int mesa_id, const QMap<int, double> &enviados);
    // Stores the cancellations (one transaction, each row with a new uid); elements of
    // zero or less are skipped. False with the database's error in *erro.
    bool registarAnulacaoPedido(int mesa_id, const QString &mesa_nome,
                                const QList<AnulacaoPedido> &anulacoes, int operador_id,
                                QString *erro);
    // PRODUCAO-FIM

    // ---- Catalogue maintenance: families and kitchen comments -----------------------
    // CATALOGO-INICIO
    // Every kitchen comment, ordered by its text (db/db_comentarios.cpp); empty when
    // there is none or the query fails.
    QList<Comentario> gestaoComentarios();
    // CATALOGO-FIM

    // ---- Central synchronisation ----------------------------------------------------
    // SYNC-INICIO
    ContagemPendentes syncContarPendentes();
    int syncContarPorCursor(const QString &tabela, const QString &chaveCursor, const QString &filtroExtra);
    // SYNC-FIM

    // ---- Statements prepared once per connection ------------------------------------
    // PREPARADAS-INICIO
    // The statement `sql` prepared on the open connection the first time it is asked for
    // and kept while the connection lives: closing or opening the connection again (a
    // restore) drops them all, and they are prepared afresh on the new one. Null with the
    // driver's error in *erro when it cannot be prepared (the last error is left to the
    // caller); nothing is kept then. Use it through InstrucaoPreparada (db/instrucaopreparada.h), which
    // resets it after use so that it never holds the database open for reading.
    QSqlQuery *instrucaoPreparada(const QString &sql, QString *erro = nullptr);
    // PREPARADAS-FIM

Q_SIGNALS:
    // The catalogue changed. Whoever changes articles, families, sections or printers
    // (catalogue editors, the pull from the central server, a restore, a wipe) emits it,
    // so the order screen reads its catalogue and production routes again.
    void catalogoAlterado();

private:
    void removerLigacao();
    void largarInstrucoesPreparadas();

    QSqlDatabase bd;
    QString erroTexto;
    QString caminhoBd;
    QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
};
