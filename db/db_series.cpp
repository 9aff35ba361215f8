// Document series: the series code of a till, the local numbering per series, type and
// till, the predecessor look-up of the hash chain, and the local register of the series
// with their tax-authority validation codes (table series_at).

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "db/instrucaopreparada.h"
#include "sales/fiscalmanager.h"

#include <QDate>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char *const COD_VALIDACAO_PROVISORIO = "FA12FA1";

// What this till issues in a series: the sale's two document types (chosen by the amount
// limit) and the table consultation.
struct TipoEmitido {
    int tipoDoc;
    const char *docType;
};
const TipoEmitido TIPOS_EMITIDOS[] = {{1, "FS"}, {2, "FR"}, {10, "CM"}};

// A series row with the placeholder code, unless the series already has one. False with
// the database's error in *erro.
bool registarSerieProvisoria(DatabaseManager *db, int tipoDoc, const QString &docType, const QString &serie,
                             int posto, int ano, QString *erro)
{
    InstrucaoPreparada ins(db, QStringLiteral("INSERT OR IGNORE INTO series_at "
                                              "(tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa) "
                                              "VALUES (?, ?, ?, ?, ?, ?, 1)"));
    return ins.executar({tipoDoc, docType, serie, posto, QString::fromLatin1(COD_VALIDACAO_PROVISORIO), ano}, erro);
}

const char *const SQL_CRIAR_SERIES_AT =
    "CREATE TABLE IF NOT EXISTS series_at ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " tipo_doc INTEGER NOT NULL,"
    " doc_type VARCHAR(5) NOT NULL,"
    " doc_serie VARCHAR(20) NOT NULL,"
    " posto INTEGER NOT NULL DEFAULT 1,"
    " cod_validacao VARCHAR(16) NOT NULL DEFAULT 'FA12FA1',"
    " ano INTEGER NOT NULL,"
    " ativa TINYINT(1) NOT NULL DEFAULT 1,"
    " criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " UNIQUE (tipo_doc, doc_serie, posto))";

// Only these two tables are numbered; a table name is written into a statement only
// after it has been matched against them.
bool tabelaNumerada(const QString &tabela)
{
    return tabela == QLatin1String("docs") || tabela == QLatin1String("consultas");
}

// The statements of the numbering and of the chain, by table ("docs" or "consultas").
QString sqlProximoNumero(const QString &tabela)
{
    // Cancelled rows keep their numbers and still count: a number is never reused.
    return QStringLiteral("SELECT COALESCE(MAX(numero), 0) + 1 FROM %1 "
                          "WHERE doc_serie = ? AND tipo_doc = ? AND posto = ?")
        .arg(tabela);
}

QString sqlChaveAnterior(const QString &tabela)
{
    // A cancelled document keeps its place in the chain: its successor was signed over
    // its digest, so skipping it would fork the chain.
    return QStringLiteral("SELECT key_bin, d_doc, h_doc FROM %1 "
                          "WHERE doc_type = ? AND doc_serie = ? AND tipo_doc = ? "
                          "AND numero < ? ORDER BY numero DESC, id DESC LIMIT 1")
        .arg(tabela);
}

// The next number from the numbering statement just run; -1 with the reason otherwise.
int lerProximoNumero(QSqlQuery &q, const QString &serie, QString *erro)
{
    bool ok = false;
    const int numero = q.next() ? q.value(0).toInt(&ok) : 0;
    if (!ok || numero < 1) {
        if (erro)
            *erro = QStringLiteral("numeração ilegível na série %1").arg(serie);
        return -1;
    }
    return numero;
}

// The guard of the numbering and chain look-ups: false, with the reason, for a table
// that is not numbered.
bool verificarTabelaNumerada(const QString &tabela, QString *erro)
{
    if (tabelaNumerada(tabela))
        return true;
    if (erro)
        *erro = QStringLiteral("tabela sem numeração: %1").arg(tabela);
    return false;
}

} // namespace

// ---- Series code -----------------------------------------------------------------

QString DatabaseManager::letrasRevisao(int revisao)
{
    // Bijective base 26 with A for 0: 0 A, 25 Z, 26 AA, 701 ZZ, 702 AAA.
    qint64 n = revisao < 1 ? 0 : revisao;
    QString letras;
    for (;;) {
        letras.prepend(QChar(static_cast<char16_t>(u'A' + n % 26)));
        if (n <= 25)
            break;
        n = n / 26 - 1;
    }
    return letras;
}

QString DatabaseManager::codigoSerie(int ano, int lojaId, int posto, int revisao)
{
    const QLatin1Char zero('0');
    return QString::number(ano % 100).rightJustified(2, zero)
        + QString::number(lojaId).rightJustified(2, zero)
        + QString::number(posto).rightJustified(2, zero) + letrasRevisao(revisao);
}

int DatabaseManager::revisaoDeTexto(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

QString DatabaseManager::textoRevisaoNaoAcima(int recebida, int atual)
{
    return I18n::t(QStringLiteral("sync.erro_serie_revisao_nao_acima"),
                   {{QStringLiteral("recebida"), recebida}, {QStringLiteral("atual"), atual}});
}

bool DatabaseManager::revisaoUtilizavel(qint64 recebida, int atual, bool igualAceite, QString *erro,
                                        const QString &textoRecebido)
{
    const QString recebidaTexto = textoRecebido.isEmpty() ? QString::number(recebida) : textoRecebido;
    if (recebida < atual || (recebida == atual && !igualAceite)) {
        *erro = I18n::t(QStringLiteral("sync.erro_serie_revisao_nao_acima"),
                        {{QStringLiteral("recebida"), recebidaTexto}, {QStringLiteral("atual"), atual}});
        return false;
    }
    // A revision past the last the letters take would never be followed by another one;
    // a jump no server makes is a reply gone wrong, never a series to number in.
    if (recebida > REVISAO_MAXIMA) {
        *erro = I18n::t(QStringLiteral("sync.erro_serie_revisao_acima_maxima"),
                        {{QStringLiteral("recebida"), recebidaTexto},
                         {QStringLiteral("maxima"), REVISAO_MAXIMA},
                         {QStringLiteral("letras"), letrasRevisao(REVISAO_MAXIMA)}});
        return false;
    }
    if (recebida - atual > SALTO_MAXIMO_REVISAO) {
        *erro = I18n::t(QStringLiteral("sync.erro_serie_revisao_salto"),
                        {{QStringLiteral("recebida"), recebidaTexto},
                         {QStringLiteral("atual"), atual},
                         {QStringLiteral("salto"), SALTO_MAXIMO_REVISAO}});
        return false;
    }
    return true;
}

bool DatabaseManager::gravarSerieRevisao(int revisao, QString *erro, bool *recusada,
                                         const std::function<bool(QString *)> &condicao)
{
    *recusada = false;
    const auto gravar = [&](QString *e) {
        if (condicao && !condicao(e)) {
            *recusada = true;
            return false;
        }
        const int atual = revisaoDeTexto(configStr(QStringLiteral("serie_revisao")));
        if (!revisaoUtilizavel(revisao, atual, false, e)) {
            *recusada = true;
            return false;
        }
        return db_gravarConfig(bd, QStringLiteral("serie_revisao"), QString::number(revisao), e);
    };
    QString texto;
    if (emTransacao(gravar, &texto))
        return true;
    *erro = *recusada ? texto : db_textoErro(texto);
    return false;
}

QString DatabaseManager::serieAtual(int posto)
{
    return serieNoDia(agoraLocal().date(), posto);
}

QString DatabaseManager::serieNoDia(const QDate &dia, int posto)
{
    const int loja = configInt(QStringLiteral("sync_loja_id"));
    const int revisao = configInt(QStringLiteral("serie_revisao"));
    return codigoSerie(dia.year(), loja, posto, revisao);
}

QString DatabaseManager::serieLetraAtual()
{
    return letrasRevisao(configInt(QStringLiteral("serie_revisao")));
}

// ---- Local numbering -------------------------------------------------------------

QVariantMap DatabaseManager::numeracaoPorTipo(const QString &tabela, const QString &serie)
{
    QVariantMap mapa;
    if (!tabelaNumerada(tabela))
        return mapa;
    QSqlQuery q(bd);
    const QString sql = QStringLiteral("SELECT tipo_doc, MAX(numero) AS mx FROM %1 "
                                       "WHERE doc_serie = ? GROUP BY tipo_doc")
                            .arg(tabela);
    if (!db_executarComValores(q, sql, {serie}, &erroTexto))
        return mapa;
    while (q.next())
        mapa.insert(QString::number(q.value(0).toInt()), q.value(1).toInt());
    return mapa;
}

QVariantMap DatabaseManager::numeracaoLocalInfo(int posto)
{
    const QString serie = serieAtual(posto);
    QVariantMap info;
    info.insert(QStringLiteral("doc_serie"), serie);
    info.insert(QStringLiteral("docs"), numeracaoPorTipo(QStringLiteral("docs"), serie));
    info.insert(QStringLiteral("consultas"), numeracaoPorTipo(QStringLiteral("consultas"), serie));
    return info;
}

int DatabaseManager::proximoNumeroDocumento(QSqlDatabase &db, const QString &tabela,
                                            const QString &serie, int tipoDoc, int posto,
                                            QString *erro)
{
    if (!verificarTabelaNumerada(tabela, erro))
        return -1;
    QSqlQuery q(db);
    if (!db_executarComValores(q, sqlProximoNumero(tabela), {serie, tipoDoc, posto}, erro))
        return -1;
    return lerProximoNumero(q, serie, erro);
}

bool DatabaseManager::chaveDocumentoAnterior(QSqlDatabase &db, const QString &tabela,
                                             const QString &docType, const QString &serie,
                                             int tipoDoc, int numero, QByteArray *keyBin,
                                             QString *erro)
{
    if (keyBin)
        keyBin->clear();
    if (!verificarTabelaNumerada(tabela, erro))
        return false;
    QSqlQuery q(db);
    if (!db_executarComValores(q, sqlChaveAnterior(tabela), {docType, serie, tipoDoc, numero}, erro))
        return false;
    if (q.next() && keyBin)
        *keyBin = q.value(0).toByteArray();
    return true;
}

QString DatabaseManager::textoAtcud(const QString &codValidacao, int numero)
{
    return codValidacao + QLatin1Char('-') + QString::number(numero);
}

bool DatabaseManager::momentoESerie(int tipoDoc, const QString &docType, QDateTime *momento, QString *serie,
                                    QString *erro)
{
    // Read once the write lock is held: a document another program committed while this
    // one waited for the lock has an earlier number, so it must not get a later time. It
    // is the till's never-backwards moment, so a clock set back never stamps a document
    // before the opening of the cash session it is sold in.
    *momento = momentoNuncaAtras(1);
    *serie = serieNoDia(momento->date(), 1);
    garantirTabelaSeriesAt();
    if (serieAtAtiva(tipoDoc, *serie, 1))
        return true;
    *erro = I18n::t(QStringLiteral("fis.serie_at_desativada_erro"),
                    {{QStringLiteral("doc_type"), docType}, {QStringLiteral("serie"), *serie}});
    return false;
}

bool DatabaseManager::numerarEAssinar(const QString &tabela, const QString &docType, const QString &serie,
                                      int tipoDoc, const QDateTime &momento, double total,
                                      DocumentoNumerado *numerado, QString *erro)
{
    // The same look-ups as proximoNumeroDocumento and chaveDocumentoAnterior, on statements
    // kept prepared: they run for every document issued.
    if (!verificarTabelaNumerada(tabela, erro))
        return false;
    int numero = -1;
    {
        InstrucaoPreparada q(this, sqlProximoNumero(tabela));
        if (!q.executar({serie, tipoDoc, 1}, erro))
            return false;
        numero = lerProximoNumero(q.consulta(), serie, erro);
    }
    if (numero < 1)
        return false;
    QString erroCodigo;
    const QString codValidacao = codValidacaoSerie(tipoDoc, docType, serie, 1, &erroCodigo);
    if (!erroCodigo.isEmpty()) {
        if (erro)
            *erro = erroCodigo;
        return false;
    }
    QByteArray anterior;
    QString dDoc = momento.toString(QStringLiteral("yyyy-MM-dd"));
    QString hDoc = momento.toString(QStringLiteral("HH:mm:ss"));
    {
        InstrucaoPreparada q(this, sqlChaveAnterior(tabela));
        if (!q.executar({docType, serie, tipoDoc, numero}, erro))
            return false;
        if (q.next()) {
            anterior = q.value(0).toByteArray();
            const QString dAnterior = q.value(1).toString();
            const QString hAnterior = q.value(2).toString();
            // "yyyy-MM-dd HH:mm:ss" texts compare as the moments they name.
            if (dAnterior + QLatin1Char(' ') + hAnterior > dDoc + QLatin1Char(' ') + hDoc) {
                qWarning().noquote() << QStringLiteral("DB: o relógio (%1 %2) está antes do documento anterior "
                                                       "da série %3 %4; o documento %5 fica com %6 %7.")
                                            .arg(dDoc, hDoc, docType, serie)
                                            .arg(numero)
                                            .arg(dAnterior, hAnterior);
                dDoc = dAnterior;
                hDoc = hAnterior;
            }
        }
    }
    const AssinaturaDocumento assinatura =
        FiscalManager::assinarDocumento(anterior, dDoc, dDoc, hDoc, docType, serie, numero, total);
    numerado->numero = numero;
    numerado->d_doc = dDoc;
    numerado->h_doc = hDoc;
    numerado->atcud = textoAtcud(codValidacao, numero);
    numerado->key_bin = assinatura.key_bin;
    numerado->key_chrs = assinatura.key_chrs;
    numerado->key_version = assinatura.key_version;
    numerado->nr_cert = assinatura.nr_cert;
    return true;
}

qint64 DatabaseManager::idPorNumero(const QString &tabela, const QString &serie, int tipoDoc, int numero)
{
    if (!tabelaNumerada(tabela))
        return 0;
    InstrucaoPreparada q(this, QStringLiteral("SELECT id FROM %1 WHERE doc_serie = ? AND tipo_doc = ? AND posto = 1 "
                                              "AND numero = ? ORDER BY id DESC LIMIT 1")
                                   .arg(tabela));
    if (q.executar({serie, tipoDoc, numero}) && q.next())
        return q.value(0).toLongLong();
    return 0;
}

// ---- Series register ---------------------------------------------------------------

void DatabaseManager::garantirTabelaSeriesAt()
{
    {
        InstrucaoPreparada q(this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
        if (q.executar({QStringLiteral("series_at")}) && q.next())
            return;
    }
    QSqlQuery criar(bd);
    executar(criar, QString::fromLatin1(SQL_CRIAR_SERIES_AT));
}

QString DatabaseManager::codValidacaoSerie(int tipo_doc, const QString &doc_type,
                                           const QString &doc_serie, int posto, QString *erro)
{
    QString falha;
    {
        InstrucaoPreparada q(this, QStringLiteral("SELECT cod_validacao FROM series_at "
                                                  "WHERE tipo_doc = ? AND doc_serie = ? AND posto = ? LIMIT 1"));
        if (!q.executar({tipo_doc, doc_serie, posto}, &falha)) {
            // The stored code may be a real one: never fall back on the placeholder.
            erroTexto = falha;
            if (erro)
                *erro = falha;
            return QString();
        }
        if (q.next())
            return q.value(0).toString();
    }

    // First document of its type in this series at this till: register the series.
    if (!registarSerieProvisoria(this, tipo_doc, doc_type, doc_serie, posto, QDate::currentDate().year(), &falha)) {
        erroTexto = falha;
        if (erro)
            *erro = falha;
        return QString();
    }
    return QString::fromLatin1(COD_VALIDACAO_PROVISORIO);
}

bool DatabaseManager::garantirSeriesDoPeriodo(int posto, QString *erro)
{
    garantirTabelaSeriesAt();
    const QDate hoje = agoraLocal().date();
    const QString serie = serieNoDia(hoje, posto);
    for (const TipoEmitido &tipo : TIPOS_EMITIDOS) {
        QString falha;
        if (!registarSerieProvisoria(this, tipo.tipoDoc, QString::fromLatin1(tipo.docType), serie, posto, hoje.year(),
                                     &falha)) {
            erroTexto = falha;
            if (erro)
                *erro = falha;
            return false;
        }
    }
    return true;
}

bool DatabaseManager::serieAtAtiva(int tipo_doc, const QString &doc_serie, int posto)
{
    // A broken register must not stop the till from selling.
    InstrucaoPreparada q(this, QStringLiteral("SELECT ativa FROM series_at "
                                              "WHERE tipo_doc = ? AND doc_serie = ? AND posto = ? LIMIT 1"));
    if (!q.executar({tipo_doc, doc_serie, posto}, &erroTexto) || !q.next())
        return true;
    bool ok = false;
    const int ativa = q.value(0).toInt(&ok);
    return ok && ativa == 1;
}

QList<SerieAt> DatabaseManager::listarSeriesAt()
{
    garantirTabelaSeriesAt();
    QList<SerieAt> lista;
    QSqlQuery q(bd);
    if (!executar(q, QStringLiteral("SELECT id, doc_type, doc_serie, posto, ano, cod_validacao, ativa "
                                    "FROM series_at ORDER BY ano DESC, doc_serie ASC, posto ASC, tipo_doc ASC")))
        return lista;
    while (q.next()) {
        SerieAt s;
        s.id = q.value(0).toInt();
        s.doc_type = q.value(1).toString();
        s.doc_serie = q.value(2).toString();
        s.posto = q.value(3).toInt();
        s.ano = q.value(4).toInt();
        s.cod_validacao = q.value(5).toString();
        bool ok = false;
        s.ativa = q.value(6).toInt(&ok) == 1 && ok;
        lista.append(s);
    }
    return lista;
}

bool DatabaseManager::guardarSerieAt(int id, const QString &codValidacao, bool ativa, QString *erro)
{
    QString codigo = codValidacao.trimmed();
    if (codigo.isEmpty())
        codigo = QString::fromLatin1(COD_VALIDACAO_PROVISORIO);
    // The code becomes the ATCUD of every document of the series, printed and in the QR
    // text, where a separator would add fields of its own.
    if (!FiscalManager::codigoValidacaoAceitavel(codigo)) {
        if (erro)
            *erro = I18n::t(QStringLiteral("fis.at_cod_validacao_invalido"), {{QStringLiteral("codigo"), codigo}});
        return false;
    }
    QSqlQuery q(bd);
    return executarComValores(q, QStringLiteral("UPDATE series_at SET cod_validacao = ?, ativa = ? WHERE id = ?"),
                              {codigo, ativa ? 1 : 0, id}, erro);
}

QVariantList DatabaseManager::listarSeriesAtQml()
{
    QVariantList lista;
    const QList<SerieAt> series = listarSeriesAt();
    lista.reserve(series.size());
    for (const SerieAt &s : series) {
        QVariantMap m;
        m.insert(QStringLiteral("id"), s.id);
        m.insert(QStringLiteral("doc_type"), s.doc_type);
        m.insert(QStringLiteral("doc_serie"), s.doc_serie);
        m.insert(QStringLiteral("posto"), s.posto);
        m.insert(QStringLiteral("ano"), s.ano);
        m.insert(QStringLiteral("cod_validacao"), s.cod_validacao);
        m.insert(QStringLiteral("ativa"), s.ativa);
        lista.append(m);
    }
    return lista;
}

QVariantMap DatabaseManager::guardarSerieAtQml(int id, const QString &codValidacao, bool ativa)
{
    QString erro;
    const bool ok = guardarSerieAt(id, codValidacao, ativa, &erro);
    return db_resultado(ok, erro);
}

// ---- Web-service credentials ---------------------------------------------------------

bool DatabaseManager::atCredenciaisConfiguradas()
{
    // Only whether a password is stored; its content is never read here.
    return !configStr(QStringLiteral("at_password_enc")).isEmpty();
}

QString DatabaseManager::atUtilizadorConfigurado()
{
    return configStr(QStringLiteral("at_utilizador"));
}
