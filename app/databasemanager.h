#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <limits>
#include <memory>

#include "app/identidadeficheiro.h"
#include "app/registos.h"

#include <functional>

class DatabaseManager;
class LeitorHistorico;
class QJsonArray;
class QJsonObject;
class QJsonValue;
class TravaFicheiro;
class QSqlQuery;
class ResumosEmDia;
class TrabalhoExclusivo;

// A new document's number, date and time, ATCUD and signature, fixed inside its issuing
// transaction.
struct DocumentoNumerado {
    int numero = 0;
    QString d_doc; // "yyyy-MM-dd"
    QString h_doc; // "HH:mm:ss"
    QString atcud;
    QByteArray key_bin;
    QString key_chrs;
    int key_version = 1;
    int nr_cert = 0;
};

// How a new document and its lines are written (DatabaseManager::inserirDocumentoELinhas):
// the document's insertion with its values; its table, series, type and number, to find
// its id when the driver gives none; and the insertion of one line, whose values are the
// document's id, the line's place (5, 10, 15, ...), code, description, quantity, unit
// price, VAT rate and rounded value, followed by `valoresLinha`.
struct EscritaDocumento {
    QString tabela; // "docs" or "consultas"
    QString sqlDocumento;
    QVariantList valoresDocumento;
    QString serie;
    int tipoDoc = 0;
    int numero = 0;
    QString sqlLinha;
    QVariantList valoresLinha;
};

// True when the connection's driver is SQLite; the database code picks the SQLite
// form of a statement with it.
bool db_ehSqlite(const QSqlDatabase &db);

// A new random (version 4) UUID without braces: the `uid` of every synchronised row.
QString db_novoUid();

// The method key ("mb", "cash", "mbway", "outros") of a payment-method number as stored
// in `num_form_pag` and `metodo_cod`; empty for a number that names no single method.
QString db_codigoMetodoPagamento(int numero);

// Prepares a statement, binds the values in order and runs it. On failure it logs the
// statement as `DatabaseManager::executar` does and gives the driver's error text (of the
// preparation, when that failed) in *erro.
bool db_executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores, QString *erro = nullptr);

// Whether the connection's file holds the table `tabela`, in *existe. False with the
// driver's text in *erro when that cannot be told.
bool db_tabelaExiste(const QSqlDatabase &bd, const QString &tabela, bool *existe, QString *erro);

// Empties the tables of `tabelas` that exist on the connection (the others are skipped),
// inside the caller's transaction. False with the driver's text in *erro.
bool db_esvaziarSeExistirem(const QSqlDatabase &bd, const QStringList &tabelas, QString *erro);

// Makes the structures of data derived from the store's own rows (each a "CREATE ... IF
// NOT EXISTS <name> ..." statement of `estruturas`: tables, indexes and the triggers that
// keep the data true) current: one that is missing, or that the file keeps in another form
// (made by another version of the program: other columns, another condition), is made
// anew, and those of `antigas` (names an earlier version made) are dropped; all or none,
// in one transaction, which also empties `derivadas`: what was kept while a structure was
// missing or different may have missed changes. The statements `aoCriar` run after the
// structures in the same transaction (a kept value's first rows). A store whose
// structures are all current is left as it is, without taking the write lock. False with
// the reason in *erro.
bool db_prepararDerivados(DatabaseManager *db, const QStringList &estruturas, const QStringList &derivadas,
                          QString *erro, const QStringList &antigas = {}, const QStringList &aoCriar = {});

// The upsert of one configuration key on a connection (the open store, or a copy of it
// on a connection of its own); on failure *erro (when given) receives the driver's text.
bool db_gravarConfig(QSqlDatabase &bd, const QString &chave, const QString &valor, QString *erro);

// What an invokable twin of a save or an action returns: "ok", and in "erro" the reason
// when it failed (empty when it went through).
QVariantMap db_resultado(bool ok, const QString &erro);

// The values bound for an optional column: NULL for an id below 1 (no reference) or an
// empty text, else the value.
QVariant db_idOuNulo(qint64 id);
QVariant db_textoOuNulo(const QString &texto);
// A text read or given, or `porOmissao` when it is empty.
QString db_textoOu(const QString &texto, const QString &porOmissao);

// The driver's error text, or "erro desconhecido da base de dados" when it gave none, so
// that a failure is never reported blank.
QString db_textoErro(const QString &texto);

// The one data-access object of the program. Its methods live in one db/db_<feature>.cpp
// per feature; the invokable interface below keeps a fixed order, which is also the
// order of the meta-methods.
// The data object's notices. They live in a base class of their own so that the data
// object's own meta-methods are exactly its invokable interface, in its fixed order.
class AvisosBaseDados : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // The catalogue changed. Whoever changes articles, families, sections or printers
    // (catalogue editors, the pull from the central server, a restore, a wipe) emits it,
    // so the order screen reads its catalogue and production routes again.
    void catalogoAlterado();
};

class DatabaseManager : public AvisosBaseDados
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
    // Runs `passos` in one such transaction: rolled back when they fail (their reason
    // stays in *erro), committed otherwise. A failed begin or commit is reported in *erro
    // with the database's text, and a failed commit is rolled back. `erro` may be null.
    bool emTransacao(const std::function<bool(QString *)> &passos, QString *erro);
    // The same, but when another program holds the write lock it is not waited for: false
    // at once, with the database's text in *erro. For work that a read may leave for later
    // (the report summaries, the kept row counts), so that no screen waits on another
    // program's write. The last error is left alone: a busy store is not the caller's fault.
    bool emTransacaoSemEsperar(const std::function<bool(QString *)> &passos, QString *erro);
    // db_executarComValores on the open connection; a failure is also the last error.
    bool executarComValores(QSqlQuery &q, const QString &sql, const QVariantList &valores,
                            QString *erro = nullptr);
    // The same for a write of the catalogue (articles, families, sections, printers):
    // one that went through announces catalogoAlterado().
    bool alterarCatalogo(const QString &sql, const QVariantList &valores, QString *erro = nullptr);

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
    Q_INVOKABLE QVariantMap gestaoEstatisticasQml();
    Q_INVOKABLE QVariantList listarUtilizadoresQml();
    Q_INVOKABLE QVariantMap gestaoSalvarUtilizadorQml(int id, const QString &nome, const QString &email, const QString &pinCode, const QString &idioma, bool ativo, bool usaPos, bool gestorPos, bool superUser, const QString &papel);
    Q_INVOKABLE QVariantMap gestaoEliminarUtilizadorQml(int id);
    Q_INVOKABLE QVariantList gestaoDocumentosQml(const QString &data);
    Q_INVOKABLE QVariantList gestaoLinhasDocQml(int doc_id);
    Q_INVOKABLE QVariantMap prepararReimpressaoQml(int doc_id);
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
    Q_INVOKABLE QVariantMap syncContarPendentesQml();
    Q_INVOKABLE QVariantList syncResumoTabelasQml();
    Q_INVOKABLE QVariantMap importarConfigJsonQml(const QString &caminhoOuUrl, bool forcarTroca = false, bool manterDadosLocais = false);
    Q_INVOKABLE QVariantMap limparMovimentosLocaisQml();
    Q_INVOKABLE QVariantMap fazerBackupManualQml(const QString &nome);
    Q_INVOKABLE QVariantList listarBackupsQml();
    Q_INVOKABLE QVariantMap reporBackupQml(const QString &caminho);
    Q_INVOKABLE QVariantMap desbloquearSincronismoQml(int operadorId);
    Q_INVOKABLE QVariantMap desbloquearComResetQml(int operadorId);
    Q_INVOKABLE QVariantList listarSeccoesInfoQml();
    Q_INVOKABLE QVariantList listarImpressorasInfoQml();
    Q_INVOKABLE QVariantMap gestaoSalvarSeccaoQml(int id, const QString &nome, int impressora_id, int ordem, bool ativo);
    Q_INVOKABLE bool gestaoEliminarSeccaoQml(int id);
    Q_INVOKABLE QVariantMap gestaoSalvarImpressoraQml(int id, const QString &nome, const QString &tipo, const QString &destino, int ordem, bool ativo, bool porDefeito);
    Q_INVOKABLE bool gestaoEliminarImpressoraQml(int id);
    Q_INVOKABLE QVariantMap testarImpressoraQml(const QString &destino);
    Q_INVOKABLE QVariantList listarZonasInfoQml();
    Q_INVOKABLE QVariantList listarMesasInfoQml();
    Q_INVOKABLE QVariantMap configurarZonasMesasIniciaisQml(const QVariantList &zonas);
    Q_INVOKABLE QVariantList gestaoArtigosQml();
    Q_INVOKABLE QVariantList gestaoFamiliasQml();
    Q_INVOKABLE QVariantList familiasSimplesQml();
    Q_INVOKABLE QString proximoCodigoArtigoQml();
    Q_INVOKABLE QVariantMap gestaoSalvarArtigoQml(const QVariantMap &dados);
    Q_INVOKABLE bool gestaoEliminarArtigoQml(int id);
    Q_INVOKABLE QVariantMap gestaoSalvarFamiliaQml(int id, const QString &nome, const QString &cor);
    Q_INVOKABLE bool gestaoEliminarFamiliaQml(int id);
    Q_INVOKABLE QVariantList gestaoComentariosQml();
    Q_INVOKABLE QVariantMap gestaoSalvarComentarioQml(int id, const QString &descricao);
    Q_INVOKABLE bool gestaoEliminarComentarioQml(int id);
    Q_INVOKABLE QVariantList taxasIvaQml();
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
    // Stores several configuration keys in one transaction: all of them or none. False
    // with the database's text in *erro.
    bool configGravarVarios(const QList<QPair<QString, QString>> &valores, QString *erro);
    bool autenticar(const QString &pin, int &id, QString &nome);
    bool operadorEhSuperUser(int operadorId);
    // What an operator may do now, from his current row: an inactive or deleted user (or
    // operator 0) holds nothing. False only when the row could not be read (the reason in
    // *erro); the rights are then all false.
    struct DireitosOperador
    {
        bool ativo = false; // an active row exists
        bool gestor = false;
        bool superUser = false;
        QString papel; // trimmed
    };
    bool direitosOperador(int operadorId, DireitosOperador *direitos, QString *erro = nullptr);
    // For a write that records the operator (a cash session, a cash movement) or acts on
    // his rights: run inside that write's transaction, true only when he is an active
    // user; otherwise false with "erro.operador_inativo" or the database's text in *erro.
    bool operadorAtivoNaEscrita(int operadorId, QString *erro);
    QString idiomaDoUtilizador(int id);
    // A configuration value as a decimal integer; 0 when the key is missing or its value
    // is empty, not a number or out of range.
    int configInt(const QString &chave);
    // CONFIG-FIM

    // ---- Tables, catalogue read, open bills -----------------------------------------
    // FRENTE-INICIO
    // The active tables with their zone and open bills, ordered by zone, order, name.
    QList<Mesa> mesas();
    // The sellable, not deleted articles (only the active ones when so_ativos), by family
    // and designation.
    QList<Artigo> artigos(bool so_ativos);
    // The one rule for catalogue image names, wherever they come from (the pull, an
    // upload's reply, a row): relative "/"-separated segments, none empty, "." or "..",
    // and no drive, backslash or control character. Sub-folders are allowed.
    static bool nomeImagemValido(const QString &nome);
    // The images folder: the data folder's "images" (not created here).
    static QString pastaImagens();
    // Where the image of that name lives in the images folder, whether or not the file
    // exists; empty for a name that breaks the rule.
    static QString caminhoImagemNaPasta(const QString &nome);
    // The path of a catalogue image inside the images folder when that file exists;
    // empty for a missing file or a name that breaks the rule.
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
    // The till's stamps never go backwards (db/db_caixa.cpp). The last moment stamped on
    // till `posto` (its documents, cash sessions opened or closed, cash movements) as
    // "yyyy-MM-dd HH:mm:ss"; empty when nothing is stamped or it cannot be read.
    QString ultimoMomentoRegistado(int posto = 1);
    // The moment a new stamp of the till takes: the clock (agoraLocal), but never before
    // the last stamped moment, and with `depoisDoUltimo` at least one second after it (a
    // session's opening, so nothing stamped before belongs to it). Its date and time are
    // the local wall-clock ones; they are kept in UTC so that no hour change moves them.
    QDateTime momentoNuncaAtras(int posto = 1, bool depoisDoUltimo = false);
    // When the clock is more than five minutes behind the last stamped moment, the
    // screens' warning naming that moment (t("app.relogio_atrasado")); else empty. The log
    // says so once each time the clock falls that far behind (here or on a new stamp).
    QString avisoRelogioAtrasado(int posto = 1);
    // CAIXA-FIM

    // ---- Sales, consultations, series, stock ----------------------------------------
    // VENDAS-INICIO
    // Series code and numbering (db/db_series.cpp). A series code is year, store id and
    // till (each at least two digits) and the revision letters: 260301A.
    static QString letrasRevisao(int revisao);
    static QString codigoSerie(int ano, int lojaId, int posto, int revisao);
    // A series revision as the configuration holds it ("serie_revisao"): a text that is not
    // a whole number above 0 counts as 0.
    static int revisaoDeTexto(const QString &texto);
    // Stores the revision of a new series the server started. A till's series never goes
    // back to one it has left, nor to one it cannot use (revisaoUtilizavel): such a
    // revision is refused (*recusada true, the reason in *erro) and changes nothing; so is
    // any revision when `condicao` (when given, run first in the write's transaction)
    // fails. False with the database's reason when the write fails. The stored revision is
    // read in the write's transaction.
    bool gravarSerieRevisao(int revisao, QString *erro, bool *recusada,
                            const std::function<bool(QString *)> &condicao = {});
    // The highest series revision a till takes: its letters are at most three ("ZZZ").
    static constexpr int REVISAO_MAXIMA = 18277;
    // The most a revision may rise in one reply: a server starts one series per request
    // of a super user, so a larger jump is no series a server started.
    static constexpr int SALTO_MAXIMO_REVISAO = 1000;
    // Whether the till can take the revision `recebida` while it stands at `atual`: at
    // most REVISAO_MAXIMA, at most SALTO_MAXIMO_REVISAO above `atual`, and above it (or
    // equal to it with `igualAceite`, as a pull repeats it). Otherwise false with the
    // reason in *erro, naming `textoRecebido` (what the server sent, as it sent it) when
    // given, else the number.
    static bool revisaoUtilizavel(qint64 recebida, int atual, bool igualAceite, QString *erro,
                                  const QString &textoRecebido = QString());
    // The refusal of a series revision `recebida` that is not above `atual`.
    static QString textoRevisaoNaoAcima(int recebida, int atual);
    // Whether the pull's configuration pairs `config` carry a "serie_revisao" the till
    // cannot take (the last pair of the key counts): a value that is not a text holding a
    // whole number, or one revisaoUtilizavel refuses (a repeat of the stored one is
    // taken); then *erro says so, naming what was sent.
    bool revisaoRecuada(const QJsonValue &config, QString *erro);
    // The series code of the till at the manager's clock (agoraLocal), or on a given day.
    QString serieAtual(int posto);
    QString serieNoDia(const QDate &dia, int posto);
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
    // Inside the issuing transaction, once it holds the write lock: the one moment
    // (momentoNuncaAtras) of a new document, the series code of till 1 on its day, and whether that series is
    // active for the type. False with t("fis.serie_at_desativada_erro") in *erro.
    bool momentoESerie(int tipoDoc, const QString &docType, QDateTime *momento, QString *serie, QString *erro);
    // Inside the issuing transaction: the next number of the series in "docs" or
    // "consultas", its date and time, its ATCUD and the signature chained to its
    // predecessor. The date and time are `momento`, read after the transaction began,
    // unless the predecessor carries a later one (a clock set back, the autumn hour
    // change): times never go backwards within a series, so the document then takes the
    // predecessor's, and a warning is logged. False with the reason in *erro when a
    // look-up fails (nothing is guessed).
    bool numerarEAssinar(const QString &tabela, const QString &docType, const QString &serie, int tipoDoc,
                         const QDateTime &momento, double total, DocumentoNumerado *numerado, QString *erro);
    // The id of the row just inserted with that series, type and number, for a driver
    // that gives no insert id; 0 when there is none.
    qint64 idPorNumero(const QString &tabela, const QString &serie, int tipoDoc, int numero);
    // The issuing transaction of a sale or a consultation, holding the write lock from its
    // start: when `passos` fail everything is rolled back and their reason, in *erro (not
    // null), is also the last error; a refused begin or commit gives "Erro ao gravar: "
    // followed by the database's text.
    bool emitirEmTransacao(const std::function<bool(QString *)> &passos, QString *erro);
    // Inside the issuing transaction: a new document's row, then its lines in order. The
    // id of the new row; -1 with the statement's error in *erro when an insertion fails;
    // 0 when the row went in but its id cannot be found.
    qint64 inserirDocumentoELinhas(const EscritaDocumento &escrita, const QList<ItemComanda> &itens,
                                   QString *erro);
    // The issued document's identity as the receipt shows it: its row, series, number, ATCUD,
    // signature characters, certificate, the date and time that were signed (not the
    // clock's) and the issuer's tax number.
    void preencherEmitido(DocumentoEmitido *doc, qint64 id, const QString &serie, const DocumentoNumerado &n);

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
    // The rows of every series the till issues in the current period (FS, FR and the table
    // consultation CM in today's series code), created with the placeholder code when
    // missing, so each code can be typed before the first document. False with the
    // database's error in *erro.
    bool garantirSeriesDoPeriodo(int posto, QString *erro = nullptr);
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

    // ---- Catalogue maintenance: articles, families and kitchen comments -------------
    // CATALOGO-INICIO
    // None of these knows who is acting: the catalogue screen checks the permissions.
    // Saves mark the row `sync_pendente` = 1 (an insert also gets a new `uid`); deletes
    // are local only.

    // Articles (db/db_artigos.cpp). Every article not deleted, active or not, by family
    // name and designation; empty when the query fails.
    QList<ArtigoGestao> gestaoArtigos();
    // One more than the largest code of any article (deleted ones too) that reads as a
    // 32-bit integer; 1 when there is none or the query fails. Worked out in 64 bits,
    // so the largest 32-bit code gives 2147483648.
    qint64 proximoCodigoArtigo();
    // Inserts (id < 1: with the given stock and a new uid) or updates the article; the
    // price is stored rounded to cents. False with the reason in erro: a blank
    // designation ("erro.designacao_obrigatoria") or the database's error text.
    bool gestaoSalvarArtigo(const ArtigoGestao &artigo, QString &erro);
    // Marks the article deleted (apagado = 1); it stays in the table.
    bool gestaoEliminarArtigo(int id);

    // Families (db/db_familias.cpp). Every family, active or not, by name, with the
    // counts of its articles that are not deleted.
    QList<FamiliaGestao> gestaoFamilias();
    // Every family's id and name, by name.
    QList<ItemSimples> familiasSimples();
    // Inserts (id < 1) or updates a family; name and colour are stored as given, an empty
    // image as NULL. A new family's id is one above the highest id that a family or an
    // article's family still holds, so it never gathers the articles of a deleted family.
    bool gestaoSalvarFamilia(int id, const QString &nome, const QString &cor, const QString &img,
                             QString &erro);
    // Deletes the family; its articles keep the old id.
    bool gestaoEliminarFamilia(int id);

    // Kitchen comments (db/db_comentarios.cpp). Every comment, ordered by its text;
    // empty when there is none or the query fails.
    QList<Comentario> gestaoComentarios();
    bool gestaoSalvarComentario(int id, const QString &descricao, QString &erro);
    bool gestaoEliminarComentario(int id);
    // CATALOGO-FIM

    // ---- Production sections and printers ---------------------------------------------
    // SECCOES-INICIO
    // Every section, active or not, with its printer's name, by order and name
    // (db/db_seccoes.cpp); empty when the query fails.
    QList<Seccao> listarSeccoesInfo();
    // Inserts (id < 1, with a new uid) or updates a section; the name is stored as given,
    // a printer id below 1 as no printer. The row waits to be pushed. A new section's id
    // is above every section id ever used here and every id an article still holds
    // (db/db_seccoes.h). False with the reason in erro: a blank name
    // ("erro.nome_obrigatorio"), a printer that no longer exists, looked up in the write's
    // transaction ("erro.impressora_ja_nao_existe"; nothing is written), or the database's
    // text. An update of a section that no longer exists writes nothing and is no failure;
    // *existe, when given, tells it.
    bool gestaoSalvarSeccao(int id, const QString &nome, int impressora_id, int ordem, bool ativo, QString &erro,
                            bool *existe = nullptr);
    // Deletes the section here only; articles keep pointing to its id.
    bool gestaoEliminarSeccao(int id);
    // Every printer, active or not, by order and name; empty when the query fails.
    QList<Impressora> listarImpressorasInfo();
    // Inserts or updates a printer as a section is saved (a new printer's id above every
    // printer id ever used and every id a section still holds); a tipo other than exactly
    // "fisica" is stored as "ecra". A default printer takes the mark from the others in
    // the same transaction, so a failed write, or a printer that no longer exists, leaves
    // the earlier default in place; the rows that lose the mark are not sent again for it.
    bool gestaoSalvarImpressora(int id, const QString &nome, const QString &tipo, const QString &destino, int ordem,
                                bool ativo, bool por_defeito, QString &erro, bool *existe = nullptr);
    // Deletes the printer here only; sections keep pointing to its id.
    bool gestaoEliminarImpressora(int id);
    // SECCOES-FIM

    // ---- Zones and tables as the management console lists them ------------------------
    // ZONAS-INICIO
    // Read only: they change through the central server's commands and the pull
    // (db/db_zonas_mesas.cpp). Every zone with its number of tables, by order and name.
    QList<Zona> listarZonasInfo();
    // Every table with its zone's name, by zone id (no zone first), order and name.
    QList<MesaGestao> listarMesasInfo();
    // ZONAS-FIM

    // ---- Users and first-run set-up -------------------------------------------------
    // UTILIZADORES-INICIO
    // Users (db/db_utilizadores.cpp): every user, active or not, ordered by name.
    QList<Utilizador> listarUtilizadores();
    // Checks the record (name, PIN digits, PIN free, e-mail) and inserts it (id 0 or
    // less, with a new uid) or updates the row with its id; either way the row waits to
    // be sent. False with the reason in *erro. Refused when it would leave the store
    // without an active super user who can log in ("erro.ultima_entrada"). With an
    // operator (the users tab's), his rights are checked in the same transaction: an
    // active manager or super user, and a super user for a row that is or becomes one.
    bool gestaoSalvarUtilizador(const Utilizador &u, QString *erro, int operadorId = 0);
    // Gives the user `id` a uid when the row has none (the seeded manager, say), so that
    // a central user of the same id never takes its place in a pull.
    bool garantirUidUtilizador(int id, QString *erro);
    // Deletes the user for good unless a cash session that user opened is still open, or
    // he is the store's last way in; the operator as for the save.
    bool gestaoEliminarUtilizador(int id, QString *erro, int operadorId = 0);
    // First-run zones and tables (db/db_zonas_iniciais.cpp): replaces every zone and the
    // tables without an open bill by the given zones, each with its numbered tables, in
    // one transaction; refused once the set-up is complete.
    bool configurarZonasMesasIniciais(const QList<ZonaInicial> &zonas, QString *erro);
    // Stores `setup_concluido` = "1"; false with the database's text in *erro.
    bool marcarSetupConcluido(QString *erro);
    // UTILIZADORES-FIM

    // ---- Management console: dashboard, issued documents, second copies -------------
    // GESTAO-INICIO
    // The dashboard's figures (db/db_estatisticas.cpp): today's, yesterday's and this
    // month's sales, today's documents and takings per payment method, open tables and
    // active articles.
    EstatisticasGestao gestaoEstatisticas();
    // The display label of a payment-method code (1 card, 2 cash, 3 MB Way, 4 other).
    static QString rotuloMetodoPagamento(int codigo);
    // Issued documents (db/db_documentos_emitidos.cpp): the documents of a day
    // ("yyyy-MM-dd"), highest id first, at most 200; empty when the query fails.
    QList<DocumentoResumo> gestaoDocumentos(const QString &data);
    // The lines of a document that print (opr = 1), in line order.
    QList<LinhaDocumento> gestaoLinhasDoc(int doc_id);
    // A numbered second copy of a document: its receipt data, every line in *itens and
    // the text printed as table name in mesaNome; the document's reprint counter and
    // reason are raised with it. On failure `ok` is false, erro holds the translated
    // reason and nothing was written.
    DocumentoEmitido prepararReimpressao(int doc_id, QList<ItemComanda> &itens, QString &mesaNome, QString &erro);
    // GESTAO-FIM

    // ---- Central synchronisation ----------------------------------------------------
    // SYNC-INICIO
    // Rows waiting for the push (db/db_sync_pendentes.cpp): a movement row while its id
    // is above its table's cursor key or on its table's retry list (a row the server
    // failed, db_sync.h), a catalogue row while its sync_pendente is 1.
    ContagemPendentes syncContarPendentes();
    int syncContarPorCursor(const QString &tabela, const QString &chaveCursor, const QString &filtroExtra);
    // Whether any of the twelve counts above is not 0: one look-up by key per table, so it
    // costs the same however many rows wait (the header asks it every second).
    bool syncHaPendentes();
    // The newest `limite` documents, newest first, each with whether it was pushed.
    QList<DocumentoSincronismo> ultimosDocumentos(int limite);
    // Row counts of the fourteen tables shown on the sync page, under translated labels.
    QList<ContagemTabela> syncResumoTabelas();

    // The push's payload and its confirmation (db/db_sync_envio.cpp). The payload holds
    // the six movement arrays (rows above each cursor, documents and consultations with
    // their "linhas") and the six catalogue arrays (rows with sync_pendente = 1), at most
    // `limite` rows each; a query that fails leaves its array empty. With `comRepeticoes`
    // each movement array starts with the rows of its table's retry list (rows the server
    // failed in an earlier push), in id order, at most LIMITE_REPETICOES of them.
    QJsonObject syncRecolherPendentes(int limite, bool comRepeticoes = true);
    // Records what the server took: each movement cursor moves forward to the highest id
    // of its array and of `falhados` (the movement rows the server failed, by array),
    // which go on the retry list, however many, while the rows of `enviados` leave it; a
    // catalogue row's flag is cleared only while the row still holds every value that was
    // sent, so an edit made meanwhile stays pending. False when a write failed (those rows
    // go again with a later push).
    bool syncConfirmarEnviados(const QJsonObject &enviados);
    bool syncConfirmarEnviados(const QJsonObject &enviados, const QJsonObject &falhados);
    // How many rows of one movement table's retry list go again in one push; the rest
    // wait for the next push.
    static constexpr int LIMITE_REPETICOES = 500;
    // The payload's movement arrays and catalogue arrays, each in the payload's order.
    static QStringList syncArraysMovimento();
    static QStringList syncArraysCatalogo();
    // The rows of a movement table above `cursor` in id order, each as an object with one
    // member per column; `filtroExtra` is empty or a constant "AND ..." of the caller.
    static QJsonArray syncLinhasPorCursor(QSqlDatabase &db, const QString &tabela, qint64 cursor, int limite,
                                          const QString &filtroExtra);
    // Sets "linhas" on every parent row: its child rows by ascending id.
    static void syncAnexarLinhas(QSqlDatabase &db, QJsonArray &pais, const QString &tabelaFilha,
                                 const QString &colunaPai);
    // A column value as it travels: NULL as null, integers whole, a BLOB as padded Base64.
    static QJsonValue syncValorJson(const QVariant &valor);
    // SYNC-FIM

    // ---- Pull of the catalogue and settings; catalogue pictures ---------------------
    // PULL-INICIO
    // Applies one pull reply (db/db_sync_catalogo.cpp) in one transaction: every received
    // row upserted (catalogue rows matched by uid, then id), the local rows that did not
    // come removed or deactivated, the role permissions replaced, the accepted
    // configuration keys written; after the commit the fiscal context is reloaded. False
    // with the database's text in *erro, and then nothing of the reply remains.
    // `condicao` (when given) runs first inside the transaction: false with its reason
    // refuses the reply before anything is written (the stored link, read again where no
    // store switch can pass).
    bool syncAplicarCatalogo(const QJsonObject &dados, QString *erro,
                             const std::function<bool(QString *)> &condicao = {});
    // Writes one row by its id: inserted, or updated in the listed columns when the id
    // exists; a member missing from `linha` is written as NULL. `tabela` and `colunas`
    // are constants of the caller. False with the query's text in *erro.
    static bool syncUpsertPorId(QSqlDatabase db, const QString &tabela, const QStringList &colunas,
                                const QJsonObject &linha, QString *erro);

    // Picture names of the catalogue (db/db_sync_imagens.cpp). The distinct names in use
    // by articles and families, trimmed, blanks dropped.
    QStringList imagensEmUso();
    // The rows whose picture is stored only at this till (a name starting "local_").
    QList<ItemSimples> artigosComImagemLocal();
    QList<ItemSimples> familiasComImagemLocal();
    bool atualizarImagemArtigo(int id, const QString &img);
    bool atualizarImagemFamilia(int id, const QString &img);
    // Puts the server's name of an uploaded picture in place of its local name in a row
    // of "artigos" or "familias", only while the row still holds that local name (a
    // picture chosen meanwhile is kept), and marks the row to be pushed so the server
    // learns the name. False when nothing was changed.
    bool substituirImagemLocal(const QString &tabela, int id, const QString &nomeLocal,
                               const QString &nomeServidor);
    // PULL-FIM

    // ---- History restore (db/db_sync_restauro.cpp) ----------------------------------
    // RESTAURO-INICIO
    // Inserts a restore reply ("docs" and "consultas" with their "linhas", "caixa_sessoes",
    // "caixa_movimentos"), read element by element, in one transaction: rows whose uid is
    // known are kept as they are, the others are inserted and linked to their local
    // document or session; then each of the four push cursors rises to its table's
    // highest id, but stays below the first row that was waiting to be sent, so that row
    // still goes out. A document or consultation whose type, series and number the till
    // already holds is that row when both have the same uid or neither has one; under
    // another uid it is a clash, and *colisao (when given) names it ("FS 250301A/3").
    // All or nothing: false with the reason in *erro (an insert's text ends with
    // " — tabela: " and the table).
    bool syncRestaurarHistorico(const LeitorHistorico &leitor, QString *erro, QString *colisao = nullptr);
    // The same for a reply held in memory.
    bool syncRestaurarHistorico(const QJsonObject &dados, QString *erro, QString *colisao = nullptr);
    // The local id of the row of `tabela` with that uid; -1 for an empty uid, none, or a
    // failed look-up.
    static qint64 idPorUid(QSqlDatabase db, const QString &tabela, const QString &uid);
    // Inserts one row of a restore reply with the given columns (then `colunaPai` =
    // idPai, when named); the new id, or -1 with the reason in *erro.
    static qint64 syncInserirLinhaJson(QSqlDatabase db, const QString &tabela, const QStringList &colunas,
                                       const QJsonObject &linha, const QString &colunaPai, qint64 idPai,
                                       QString *erro);
    // Raises the cursor under `chaveCursor` to the highest id of `tabela`, at most to
    // `teto`; never lowers it. False with the reason as the last error.
    bool avancarCursorMaxId(const QString &tabela, const QString &chaveCursor,
                            qint64 teto = std::numeric_limits<qint64>::max());
    // The lowest id of `tabela` above its cursor (whatever the row's state), 0 when there
    // is none, -1 when the look-up fails (the reason as the last error).
    qint64 syncPrimeiroIdPendente(const QString &tabela, const QString &chaveCursor);
    // RESTAURO-FIM

    // ---- Credentials at rest --------------------------------------------------------
    // CREDENCIAIS-INICIO
    // A credential of the configuration store (db/db_credenciais.cpp), read through the
    // protection of app/protecaocredenciais.h: a protected value is recovered, a value
    // stored in clear by an older installation reads as it is; def when the key has no
    // row, the empty text when the value cannot be recovered.
    QString configCredencial(const QString &chave, const QString &def = QString());
    // Stores a credential protected (as configSet does with every credential key); false
    // when it cannot be protected or written.
    bool configDefinirCredencial(const QString &chave, const QString &valor);
    // The configuration keys that hold credentials: "sync_api_key", "at_password_enc",
    // "crypto_key_v1".
    static bool ehChaveCredencial(const QString &chave);
    // CREDENCIAIS-FIM

    // ---- One exclusive job at a time ------------------------------------------------
    // EXCLUSIVO-INICIO
    // A sync run, a history restore, a backup restore, a wipe, a clearing or a store
    // switch holds this while it works (db/db_trabalho_exclusivo.cpp); one that finds it
    // held refuses and starts nothing. Prefer the holder TrabalhoExclusivo
    // (app/trabalhoexclusivo.h), which releases it on every return.
    // With a database file it is also a lock file beside it (caminhoTravaTrabalho), so that
    // another program on the same store, by whatever name it opened it, refuses too; the
    // lock is free again once the program that took it has died. The lock file's label
    // names the job, so that a refused program says what is at work.
    enum class Trabalho {
        Sincronizacao,
        RestauroHistorico,
        ReposicaoBackup,
        LimpezaLoja,
        LimpezaMovimentos,
        ImportacaoLoja,
        VerificacaoHistorico,
    };
    // True when it was free and is now held by the caller for `trabalho`. When refused,
    // *recusa (when given) receives what a person is told: what holds it when that is
    // known (mensagemTrabalhoEmCurso), or why no lock can be had at all, naming the file.
    bool tentarIniciarTrabalhoExclusivo(Trabalho trabalho = Trabalho::Sincronizacao, QString *recusa = nullptr);
    void terminarTrabalhoExclusivo();
    bool trabalhoExclusivoEmCurso() const { return trabalhoExclusivo; }
    // Whether the job held here may go on to its next step: false, with the reason in
    // *erro, once its lock file was removed or replaced (another program may then have
    // taken the lock) or the store file is no longer the one this connection opened. True
    // while nothing is held.
    bool trabalhoContinua(QString *erro) const;
    // What a refused caller reports while `trabalho` holds the guard:
    // t("gestao.sync_a_sincronizar") for a sync run, else t("trabalho.em_curso") naming
    // the job.
    static QString mensagemTrabalhoEmCurso(Trabalho trabalho = Trabalho::Sincronizacao);
    // The same for the job this program holds now.
    QString mensagemTrabalhoAtual() const { return mensagemTrabalhoEmCurso(trabalhoAtual); }
    // The job lock's file: the store file's canonical path (links resolved, so every name
    // of the store meets the same lock) followed by ".lock"; empty without a database file.
    QString caminhoTravaTrabalho() const;
    // EXCLUSIVO-FIM

    // ---- Store data maintenance: safety copies, wipes, backups, store import ---------
    // MANUTENCAO-INICIO
    // Every copy of the database file is consistent (SQLite's online backup from the
    // program's own connection, page by page in steps), is written under a temporary name
    // that no list shows, and must open and pass a check ("PRAGMA quick_check") before it
    // gets its name and before the caller deletes anything; a copy that fails is removed
    // (db/db_manutencao.h). A name already taken gets a suffix ("_2", "_3"…) before the
    // extension; no file is ever overwritten.
    //
    // The restore, the wipe after a copy and the clearing are refused, with
    // t("erro.base_aberta_noutro_programa"), while another program has the store open,
    // and keep every other program off the file from the safety copy to the end: a sale
    // it recorded in between would be in neither.
    //
    // The safety copy beside the database file (db/db_manutencao.cpp):
    // <database path>.bak_yyyyMMdd_HHmmss. *caminhoBackup receives the path once composed,
    // also when the copy then fails, and the name the copy was given.
    bool copiaSegurancaTrocaLoja(QString *caminhoBackup, QString *erro);
    // The wipe of the store data (catalogue, users, tables, documents, cash, stock, series,
    // the loja_* keys and the push cursors) in one transaction; the amount limit of
    // document type 1 is written back. It makes no copy: its callers make the safety copy
    // first, best through copiarELimparDadosLoja. Refused while the busy guard is held.
    bool limparDadosLoja(QString *erro);
    // The safety copy and then the wipe under one hold of the busy guard. *copiaFeita
    // (when given) tells a failed copy (nothing deleted) from a failed wipe (the copy
    // stays, the data is unchanged).
    bool copiarELimparDadosLoja(QString *caminhoBackup, QString *erro, bool *copiaFeita = nullptr);
    // Clears the local movements (documents, consultations, stock movements, cash,
    // order cancellations and their push cursors) after a safety copy, whose path goes to
    // *caminhoBackup (when given). Catalogue, stock levels, series and open bills stay.
    // Refused while the busy guard is held.
    bool limparMovimentosLocais(QString *erro, QString *caminhoBackup = nullptr);
    // What a clearing of the local movements would delete, as it stands now: the six
    // push cursors and the movements above them.
    struct MovimentosPorEnviar {
        QString cursores; // every stored push cursor, "key=value" joined in key order
        int total = 0;
        bool operator==(const MovimentosPorEnviar &o) const { return cursores == o.cursores && total == o.total; }
        bool operator!=(const MovimentosPorEnviar &o) const { return !(*this == o); }
    };
    MovimentosPorEnviar movimentosPorEnviar();
    // The same clearing for a caller that holds the busy guard `trabalho` (it is not taken
    // again) and decided on the movements `vistos` (a question to the manager, say): inside
    // its transaction it counts them again and, when anything was sent or added since,
    // clears nothing and fails with t("gestao.sync_limpar_alterado").
    bool limparMovimentosLocais(const TrabalhoExclusivo &trabalho, const MovimentosPorEnviar &vistos, QString *erro,
                                QString *caminhoBackup = nullptr);

    // Named backups in the "backups" folder beside the database file (db/db_backups.cpp):
    // <cleaned name>_yyyyMMdd_HHmmss.sqlite; *caminho receives the path once composed, and
    // the name the copy was given.
    bool fazerBackupManual(const QString &nome, QString *caminho, QString *erro);
    // The name part of a backup's file: ASCII letters, digits, "_" and "-" kept, spaces
    // as "_", "backup" when nothing is left.
    static QString nomeBackupLimpo(const QString &nome);
    // Puts a backup in place of the live database and reopens the connection on it. The
    // backup must be a database of this program; its copy beside the live file receives
    // the blocked sync (motive "backup") and passes the whole check ("PRAGMA
    // integrity_check": every index against its table) before it replaces the live file,
    // so a restored store is never live unblocked, nor with a numbering index that lies.
    // The live database is first kept in a safety copy and comes back from it, with the
    // connection reopened, when the restored file cannot be opened. Refused while the busy
    // guard is held.
    bool reporBackup(const QString &caminho, QString *erro);

    // The ten store-profile keys, "loja_nome_fiscal" to "loja_pais" (not "loja_nome").
    static const QStringList &chavesPerfilLoja();

    // The clock that names copies and backups and dates documents (local time); tests
    // set a fixed one. An empty function restores the system clock.
    void definirRelogio(std::function<QDateTime()> relogio);
    QDateTime agoraLocal() const;
    // Told after every step of a copy of the live store (the pages copied and the pages in
    // all), so that a screen can show how far a long copy has come; empty: nobody is told.
    void definirProgressoCopias(std::function<void(qint64, qint64)> progresso)
    {
        progressoCopia = std::move(progresso);
    }
    const std::function<void(qint64, qint64)> &progressoCopias() const { return progressoCopia; }
    // How long after a report that read its documents as they are (a month not summed
    // yet), or after the screen was last touched, the summing of the report summaries
    // goes on, in ms: time for the screen to show the report first, and for the next
    // touch; slices that follow one another are this far apart at most 50 ms. Tests set 0
    // and let the event loop run.
    void definirEsperaDosResumos(int ms) { esperaResumos = ms; }
    int esperaDosResumos() const { return esperaResumos; }
    // Keeps the report summaries ahead of the reports: while the screen is not touched,
    // every day and month of the till's history up to yesterday is summed in small slices
    // from the event loop, oldest first, after what reports asked for (db/db_resumos.cpp).
    // The program turns it on at start; without it only what reports asked for is summed.
    void manterResumosEmDia(bool sim);
    // Whether summing is still to be done: asked for by a report, or of the history.
    bool resumosPorSomar() const;
    // The later summing of this connection, made when first asked for.
    ResumosEmDia *resumosEmDia();
    // Waits for the summing's copy of the store's log into the store, which runs on a
    // thread of its own with a connection of its own: before the store is closed or handed
    // to a job that needs it alone.
    void esperarRegistoDosResumos();
    // MANUTENCAO-FIM

    // ---- Statements prepared once per connection ------------------------------------
    // PREPARADAS-INICIO
    // The statement `sql` prepared on the open connection the first time it is asked for
    // and kept while the connection lives: closing or opening the connection again (a
    // restore) drops them all, and they are prepared afresh on the new one. Null with the
    // driver's error in *erro when it cannot be prepared (the last error is left to the
    // caller); nothing is kept then. Use it through InstrucaoPreparada
    // (db/instrucaopreparada.h), which resets it after use so that it never holds the
    // database open for reading.
    QSqlQuery *instrucaoPreparada(const QString &sql, QString *erro = nullptr);
    // PREPARADAS-FIM

private:
    void removerLigacao();
    // Whether the wall clock `agora` is more than five minutes behind the last stamp
    // `registado`; logs it once until the clock has caught up with the stamps again.
    bool notarRelogio(const QDateTime &agora, const QDateTime &registado);
    void largarInstrucoesPreparadas();
    // The rest of emTransacao once the transaction is open.
    bool terminarTransacao(const std::function<bool(QString *)> &passos, QString *erro);

    QSqlDatabase bd;
    QString erroTexto;
    QString caminhoBd;
    bool trabalhoExclusivo = false;
    Trabalho trabalhoAtual = Trabalho::Sincronizacao;
    std::unique_ptr<TravaFicheiro> travaTrabalho; // the other programs' side of the guard
    IdentidadeFicheiro identidadeAberta; // the store file the connection opened
    std::function<QDateTime()> relogio; // empty: the system clock
    std::function<void(qint64, qint64)> progressoCopia;
    int esperaResumos = 300;
    ResumosEmDia *somaDosResumos = nullptr; // a child of this object
    bool relogioAtrasadoRegistado = false; // the log has said the clock is behind
    QHash<QString, std::shared_ptr<QSqlQuery>> preparadas;
};
