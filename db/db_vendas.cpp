// Recording a sale: a paid bill becomes a fiscal document ("FS" simplified invoice or
// "FR" invoice-receipt, chosen by the amount limit), numbered in the current series of
// till 1, given its ATCUD and chained by hash to its predecessor, with its lines,
// payments, stock movements, the table consultations it consolidates and the deletion of
// the open bill, all in one transaction. A sale is all or nothing: any failure inside
// rolls everything back, so no document, row or number is left behind. What the sale is
// (refusals, type, totals, payment plan) is decided by RegrasVenda (sales/regrasvenda.h);
// this file reads what the rules need and stores what they decided.
//
// The issuing transaction and the insertion of a document with its lines are shared with
// the table consultation (db/db_consultas.cpp).

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/textovalido.h"
#include "db/instrucaopreparada.h"
#include "sales/fiscalmanager.h"
#include "sales/regrasvenda.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <iterator>

namespace {

// Failures of the steps that make the sale all or nothing (its transaction, the till and
// consultation look-ups, the consolidation, the bill's deletion, the commit) are shown
// as a failed save followed by the database's text.
const char *const PREFIXO_ERRO_GRAVAR = "Erro ao gravar: ";

const char *const SQL_LIMITE_FS = "SELECT limite_maxim FROM tipos_docs WHERE numero = 1";

const char *const SQL_TABELAS_DA_VENDA = "SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name IN ('doc_consultas', 'doc_pagamentos')";
const char *const SQL_CRIAR_DOC_CONSULTAS =
    "CREATE TABLE IF NOT EXISTS doc_consultas ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " doc_id INTEGER NOT NULL,"
    " consulta_id INTEGER NOT NULL,"
    " cm_doc_type VARCHAR(5) NOT NULL,"
    " cm_serie VARCHAR(20) NOT NULL,"
    " cm_numero INTEGER NOT NULL,"
    " criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " UNIQUE (doc_id, consulta_id))";
const char *const SQL_INDICES_DOC_CONSULTAS[] = {
    "CREATE INDEX IF NOT EXISTS idx_doccons_doc ON doc_consultas(doc_id)",
    "CREATE INDEX IF NOT EXISTS idx_doccons_cm ON doc_consultas(consulta_id)",
};
const char *const SQL_CRIAR_DOC_PAGAMENTOS =
    "CREATE TABLE IF NOT EXISTS doc_pagamentos ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " doc_id INTEGER NOT NULL,"
    " metodo_cod INTEGER NOT NULL,"
    " metodo_label VARCHAR(20) NOT NULL,"
    " valor DECIMAL(12,2) NOT NULL,"
    " criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
const char *const SQL_INDICE_DOC_PAGAMENTOS = "CREATE INDEX IF NOT EXISTS idx_docpag_doc ON doc_pagamentos(doc_id)";

// The consultations of the bill (%1: its conditions) not cancelled nor consolidated yet.
const char *const SQL_CONSULTAS_A_CONSOLIDAR = "SELECT id, doc_type, doc_serie, numero FROM consultas "
                                               "WHERE (%1) AND anulado = 0 AND consolidada = 0 ORDER BY numero, id";

// The columns of a document row, in the order the sale writes them.
const char *const COLUNAS_DOCS[] = {
    "tipo_doc", "posto", "numero", "emitido", "d_doc", "h_doc", "d_venc", "d_sys", "num_operador", "num_cf",
    "nome_cf", "contribuinte", "cliente_morada", "cliente_cp", "cliente_localidade", "num_form_pag",
    "des_form_pag", "nr_parcelas", "n_dec", "tot_material", "tot_desconto", "tot_liquido", "tot_iva",
    "tot_valor", "suj_taxa1", "suj_valor1", "suj_iva1", "suj_taxa2", "suj_valor2", "suj_iva2", "suj_taxa3",
    "suj_valor3", "suj_iva3", "suj_taxa4", "suj_valor4", "suj_iva4", "recebido", "pago", "pendente",
    "key_bin", "key_chrs", "key_version", "nr_cert", "doc_serie", "doc_type", "atcud", "obs", "uid",
};

// One line of a sale; its first eight values are those of every document's line, then
// the document's type and number.
const char *const SQL_LINHA_VENDA = "INSERT INTO doc_linhas (doc_id, linha_f, codigo, designacao, quantidade, "
                                    "preco_unit, iva, valor, tipo_doc, numero, posto, unidade, com_iva, opr) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'un', 1, 1)";
const char *const SQL_PAGAMENTO = "INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor, criado_em) "
                                  "VALUES (?, ?, ?, ?, ?)";
const char *const SQL_LIGAR_CONSULTA = "INSERT OR IGNORE INTO doc_consultas (doc_id, consulta_id, cm_doc_type, "
                                       "cm_serie, cm_numero) VALUES (?, ?, ?, ?, ?)";
const char *const SQL_CONSOLIDAR_CONSULTA = "UPDATE consultas SET consolidada = 1, doc_id_final = ? "
                                            "WHERE id = ? AND consolidada = 0";
const char *const SQL_APAGAR_CONTA = "DELETE FROM contas_abertas WHERE id = ?";

// The insertion of a document row, its text built once.
const QString &sqlInserirDocumento()
{
    static const QString sql = [] {
        QStringList colunas;
        QStringList marcas;
        for (const char *c : COLUNAS_DOCS) {
            colunas << QLatin1String(c);
            marcas << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO docs (%1) VALUES (%2)")
            .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }();
    return sql;
}

QString erroAoGravar(const QString &erro)
{
    return QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro;
}

// One consultation to consolidate into the new document.
struct ConsultaConsolidar {
    qint64 id = 0;
    QString doc_type;
    QString doc_serie;
    int numero = 0;
};

// What the transaction of a sale wrote: the document's id, series, number and signature,
// and the references of the consultations it consolidated.
struct VendaGravada {
    qint64 docId = 0;
    QString serie;
    DocumentoNumerado numerado;
    QStringList refs;
};

// The stored amount limit of a simplified invoice; 0 when there is none or it cannot be
// read (the rules then take 100).
double limiteMaximoGuardado(DatabaseManager *db)
{
    InstrucaoPreparada q(db, QString::fromLatin1(SQL_LIMITE_FS));
    if (q.executar({}) && q.next())
        return q.value(0).toDouble();
    return 0;
}

// Tables of an older database that the later steps write into; created before the
// transaction, their results ignored.
void garantirTabelasDaVenda(DatabaseManager *db)
{
    InstrucaoPreparada q(db, QString::fromLatin1(SQL_TABELAS_DA_VENDA));
    if (!q.executar({}))
        return;
    QSet<QString> existentes;
    while (q.next())
        existentes.insert(q.value(0).toString());
    QSqlQuery c(db->baseDados());
    if (!existentes.contains(QStringLiteral("doc_consultas"))) {
        db->executar(c, QString::fromLatin1(SQL_CRIAR_DOC_CONSULTAS));
        for (const char *indice : SQL_INDICES_DOC_CONSULTAS)
            db->executar(c, QString::fromLatin1(indice));
    }
    if (!existentes.contains(QStringLiteral("doc_pagamentos"))) {
        db->executar(c, QString::fromLatin1(SQL_CRIAR_DOC_PAGAMENTOS));
        db->executar(c, QString::fromLatin1(SQL_INDICE_DOC_PAGAMENTOS));
    }
}

// Consultations printed for this bill (through the bill or named by the caller) that are
// neither cancelled nor consolidated yet, by number. Without a bill and without ids no
// query runs.
bool lerConsultasAConsolidar(DatabaseManager *db, int conta_id, const QList<int> &consulta_ids,
                             QList<ConsultaConsolidar> *consultas, QString *erro)
{
    QStringList condicoes;
    QVariantList valores;
    if (conta_id >= 1) {
        condicoes << QStringLiteral("conta_aberta_id = ?");
        valores << conta_id;
    }
    if (!consulta_ids.isEmpty()) {
        QStringList marcas;
        for (int id : consulta_ids) {
            marcas << QStringLiteral("?");
            valores << id;
        }
        condicoes << QStringLiteral("id IN (%1)").arg(marcas.join(QStringLiteral(", ")));
    }
    if (condicoes.isEmpty())
        return true;
    const QString sql = QString::fromLatin1(SQL_CONSULTAS_A_CONSOLIDAR).arg(condicoes.join(QStringLiteral(" OR ")));
    InstrucaoPreparada q(db, sql);
    if (!q.executar(valores, erro))
        return false;
    while (q.next()) {
        ConsultaConsolidar c;
        c.id = q.value(0).toLongLong();
        c.doc_type = q.value(1).toString();
        c.doc_serie = q.value(2).toString();
        c.numero = q.value(3).toInt();
        consultas->append(c);
    }
    return true;
}

// The values of the document row, in the order of COLUNAS_DOCS.
QVariantList valoresDocumento(const RegrasVenda::DecisaoVenda &d, const VendaGravada &v, int operador_id)
{
    const DocumentoNumerado &n = v.numerado;
    const qint64 liquido = d.totais.liquido;
    QVariantList valores;
    valores << d.tipoDoc << 1 << n.numero << 1 << n.d_doc << n.h_doc << n.d_doc << n.d_doc << operador_id << 0
            << d.nomeDocumento << d.nifDocumento << d.comprador.morada << d.comprador.codPostal
            << d.comprador.localidade << d.numFormPag << d.desFormPag << 1 << 2 << deCentimos(liquido) << 0.0
            << deCentimos(liquido) << deCentimos(d.totais.iva) << deCentimos(d.totais.total);
    for (const RegrasVenda::FaixaIva &f : d.faixas)
        valores << f.taxa << deCentimos(f.base) << deCentimos(f.iva);
    valores << deCentimos(d.recebido) << deCentimos(d.recebido) << 0.0 << n.key_bin << n.key_chrs << n.key_version
            << n.nr_cert << v.serie << d.docType << n.atcud
            << (v.refs.isEmpty() ? QVariant() : QVariant(QStringLiteral("Orig: ") + v.refs.join(QStringLiteral(", "))))
            << db_novoUid();
    Q_ASSERT(int(std::size(COLUNAS_DOCS)) == valores.size());
    return valores;
}

bool gravarPagamentos(DatabaseManager *db, const RegrasVenda::DecisaoVenda &d, const VendaGravada &v,
                      QString *erro)
{
    const QString criadoEm = v.numerado.d_doc + QLatin1Char(' ') + v.numerado.h_doc;
    InstrucaoPreparada q(db, QString::fromLatin1(SQL_PAGAMENTO));
    for (const RegrasVenda::ParcelaAceite &p : d.parcelas) {
        if (!q.executar({v.docId, p.numero, p.rotulo, deCentimos(p.valor), criadoEm}, erro))
            return false;
    }
    return true;
}

// Links each consultation to the document (an existing pair is skipped) and marks it
// consolidated where it is not yet.
bool consolidarConsultas(DatabaseManager *db, qint64 docId, const QList<ConsultaConsolidar> &consultas,
                         QString *erro)
{
    for (const ConsultaConsolidar &c : consultas) {
        InstrucaoPreparada ins(db, QString::fromLatin1(SQL_LIGAR_CONSULTA));
        if (!ins.executar({docId, c.id, c.doc_type, c.doc_serie, c.numero}, erro))
            return false;
        InstrucaoPreparada upd(db, QString::fromLatin1(SQL_CONSOLIDAR_CONSULTA));
        if (!upd.executar({docId, c.id}, erro))
            return false;
    }
    return true;
}

// The writes of a sale, inside its transaction: moment and series, the consultations to
// consolidate, number and signature, the document with its lines and payments, the stock,
// the consolidation and the bill's deletion. False with the reason in *erro.
bool gravarVenda(DatabaseManager *db, const RegrasVenda::DecisaoVenda &d, const QList<ItemComanda> &itens,
                 int conta_id, const QList<int> &consulta_ids, int operador_id, VendaGravada *v, QString *erro)
{
    // The document's moment and series, read under the lock.
    QDateTime agora;
    if (!db->momentoESerie(d.tipoDoc, d.docType, &agora, &v->serie, erro))
        return false;
    QList<ConsultaConsolidar> consultas;
    QString falha;
    if (!lerConsultasAConsolidar(db, conta_id, consulta_ids, &consultas, &falha)) {
        *erro = erroAoGravar(falha);
        return false;
    }
    for (const ConsultaConsolidar &c : consultas)
        v->refs << QStringLiteral("%1 %2/%3").arg(c.doc_type, c.doc_serie).arg(c.numero);

    if (!db->numerarEAssinar(QStringLiteral("docs"), d.docType, v->serie, d.tipoDoc, agora, deCentimos(d.totais.total),
                             &v->numerado, &falha)) {
        *erro = erroAoGravar(falha);
        return false;
    }
    EscritaDocumento escrita;
    escrita.tabela = QStringLiteral("docs");
    escrita.sqlDocumento = sqlInserirDocumento();
    escrita.valoresDocumento = valoresDocumento(d, *v, operador_id);
    escrita.serie = v->serie;
    escrita.tipoDoc = d.tipoDoc;
    escrita.numero = v->numerado.numero;
    escrita.sqlLinha = QString::fromLatin1(SQL_LINHA_VENDA);
    escrita.valoresLinha = {d.tipoDoc, v->numerado.numero};
    v->docId = db->inserirDocumentoELinhas(escrita, itens, &falha);
    if (v->docId < 1) {
        *erro = v->docId == 0 ? QStringLiteral("Falha a obter o ID do documento.") : erroAoGravar(falha);
        return false;
    }
    if (!gravarPagamentos(db, d, *v, &falha)) {
        *erro = erroAoGravar(falha);
        return false;
    }

    // Stock problems never stop a sale; each movement that failed left nothing behind.
    const QStringList errosStock =
        db->baixarStockVenda(itens, v->docId, d.docType, v->serie, v->numerado.numero, operador_id);
    for (const QString &m : errosStock)
        qWarning() << "Stock: erro na baixa (doc" << v->docId << "):" << m;

    if (!consolidarConsultas(db, v->docId, consultas, &falha)) {
        *erro = erroAoGravar(falha);
        return false;
    }
    if (conta_id >= 1) {
        InstrucaoPreparada q(db, QString::fromLatin1(SQL_APAGAR_CONTA));
        if (!q.executar({conta_id}, &falha)) {
            *erro = erroAoGravar(falha);
            return false;
        }
    }
    return true;
}

} // namespace

QString db_codigoMetodoPagamento(int numero)
{
    return RegrasVenda::codigoMetodoPagamento(numero);
}

// ---- Issuing a document (shared with the table consultation) ------------------------

bool DatabaseManager::emitirEmTransacao(const std::function<bool(QString *)> &passos, QString *erro)
{
    bool comecou = false;
    bool passosFeitos = false;
    const bool ok = emTransacao(
        [&](QString *e) {
            comecou = true;
            passosFeitos = passos(e);
            return passosFeitos;
        },
        erro);
    if (ok)
        return true;
    // A refused begin or commit is a failed save; the steps give their own reason.
    if (!comecou || passosFeitos)
        *erro = erroAoGravar(*erro);
    // A refused begin leaves the database's own text as the last error.
    if (comecou)
        erroTexto = *erro;
    return false;
}

void DatabaseManager::preencherEmitido(DocumentoEmitido *doc, qint64 id, const QString &serie,
                                       const DocumentoNumerado &n)
{
    doc->ok = true;
    doc->doc_id = id;
    doc->doc_serie = serie;
    doc->numero = n.numero;
    doc->atcud = n.atcud;
    doc->key_chrs = n.key_chrs;
    doc->nr_cert = n.nr_cert;
    doc->d_doc = n.d_doc;
    doc->h_doc = n.h_doc;
    doc->emit_nif = configStr(QStringLiteral("loja_nif")).trimmed();
}

qint64 DatabaseManager::inserirDocumentoELinhas(const EscritaDocumento &escrita, const QList<ItemComanda> &itens,
                                                QString *erro)
{
    qint64 id = 0;
    {
        InstrucaoPreparada q(this, escrita.sqlDocumento);
        if (!q.executar(escrita.valoresDocumento, erro))
            return -1;
        id = q.consulta().lastInsertId().toLongLong();
    }
    if (id < 1)
        id = idPorNumero(escrita.tabela, escrita.serie, escrita.tipoDoc, escrita.numero);
    if (id < 1)
        return 0;

    InstrucaoPreparada q(this, escrita.sqlLinha);
    int linhaF = 5;
    for (const ItemComanda &item : itens) {
        QVariantList valores{id, linhaF, item.codigo, item.designacao, item.quantidade, item.preco_unit, item.iva,
                             FiscalManager::valorLinha(item)};
        valores += escrita.valoresLinha;
        if (!q.executar(valores, erro))
            return -1;
        linhaF += 5;
    }
    return id;
}

// ---- The sale ---------------------------------------------------------------------

DocumentoEmitido DatabaseManager::registarVendaReal(int conta_id, const QList<ItemComanda> &itens,
                                                    const QList<ParcelaPagamento> &pagamentos,
                                                    int operador_id, const QList<int> &consulta_ids,
                                                    const QString &nome_cf, const QString &contribuinte,
                                                    const QString &morada, const QString &cod_postal,
                                                    const QString &localidade)
{
    DocumentoEmitido doc;
    // The checks that need nothing but the bill and its parts come before the till's.
    doc.erro = RegrasVenda::recusaDaEntrada(itens, pagamentos);
    if (!doc.erro.isEmpty())
        return doc;
    const int sessao = sessaoCaixaAberta(1);
    // Without an answer to "is the till open?" the sale cannot be allowed.
    if (sessao < 0) {
        doc.erro = erroAoGravar(erroTexto);
        return doc;
    }

    RegrasVenda::EntradaVenda entrada;
    entrada.itens = itens;
    entrada.pagamentos = pagamentos;
    entrada.caixaAberta = sessao > 0;
    // A closed till refuses the sale before the limit matters.
    if (entrada.caixaAberta)
        entrada.limiteMaximo = limiteMaximoGuardado(this);
    entrada.comprador = {nome_cf, contribuinte, morada, cod_postal, localidade};
    const RegrasVenda::DecisaoVenda decisao = RegrasVenda::decidirVenda(entrada);
    if (!decisao.aceite()) {
        doc.erro = decisao.erro;
        return doc;
    }

    garantirTabelasDaVenda(this);
    VendaGravada venda;
    QString erro;
    const bool gravada = emitirEmTransacao(
        [&](QString *e) { return gravarVenda(this, decisao, itens, conta_id, consulta_ids, operador_id, &venda, e); },
        &erro);
    if (!gravada) {
        doc.erro = erro;
        return doc;
    }

    preencherEmitido(&doc, venda.docId, venda.serie, venda.numerado);
    doc.refs_cm = venda.refs;
    RegrasVenda::preencherDocumento(decisao, &doc);
    return doc;
}

QVariantMap DatabaseManager::registarVendaRealQml(int conta_id, const QVariantList &itens,
                                                  const QVariantList &pagamentos, int operador_id,
                                                  const QVariantList &consulta_ids, const QString &nome_cf,
                                                  const QString &contribuinte, const QString &morada,
                                                  const QString &cod_postal, const QString &localidade)
{
    // An amount that does not read as a number ("1,5", "abc") is refused, never taken as 0.
    bool legivel = true;
    const QList<ItemComanda> linhas = linhasDocumentoDeMapas(itens, &legivel);
    QList<ParcelaPagamento> parcelas;
    parcelas.reserve(pagamentos.size());
    for (const QVariant &v : pagamentos)
        parcelas.append(parcelaDeMapa(v.toMap(), &legivel));
    if (!legivel) {
        DocumentoEmitido recusado;
        recusado.erro = RegrasVenda::textoValorInvalido();
        return documentoParaMapa(recusado, MapaDocumento::Venda);
    }
    QList<int> ids;
    ids.reserve(consulta_ids.size());
    for (const QVariant &v : consulta_ids)
        ids.append(v.toInt());

    const DocumentoEmitido doc =
        registarVendaReal(conta_id, linhas, parcelas, operador_id, ids, textoValido(nome_cf), textoValido(contribuinte),
                          textoValido(morada), textoValido(cod_postal), textoValido(localidade));
    return documentoParaMapa(doc, MapaDocumento::Venda);
}

QVariantList DatabaseManager::presetsNumerarioQml()
{
    QVariantList lista;
    for (int valor : AppFiscal::presetsNumerario())
        lista.append(valor);
    return lista;
}
