// Table consultation documents ("CM", tipo_doc 10): the pre-bill printed at the table
// before payment. Each has its own number in the current series of till 1, an ATCUD, a
// place in a hash chain of its own and a stored copy of its lines and totals. No payment,
// no open cash session, no stock; the open bill stays as it is. The sale that later pays
// the bill consolidates it. Its transaction and the insertion of the document with its
// lines are the sale's (db/db_vendas.cpp).

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/textovalido.h"
#include "sales/fiscalmanager.h"
#include "sales/regrasvenda.h"

#include <QDateTime>
#include <QVariant>

namespace {

const int TIPO_DOC_CONSULTA = 10;

const char *const SQL_INSERIR_CONSULTA = "INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, posto, "
                                         "d_doc, h_doc, d_sys, mesa_id, mesa_nome, conta_aberta_id, "
                                         "num_operador, tot_liquido, tot_iva, tot_valor, key_bin, key_chrs, "
                                         "key_version, nr_cert, atcud, uid) "
                                         "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
// One line of a consultation: the values of every document's line, unit "UN".
const char *const SQL_LINHA_CONSULTA = "INSERT INTO consulta_linhas (consulta_id, linha_f, codigo, designacao, "
                                       "quantidade, preco_unit, iva, valor, unidade) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'UN')";

// What the transaction of a consultation wrote.
struct ConsultaGravada {
    qint64 id = 0;
    QString serie;
    DocumentoNumerado numerado;
};

// The table, its name and the open bill of a consultation, as the caller gave them.
struct MesaDaConsulta {
    int mesa_id = 0;
    QString mesa_nome;
    int conta_aberta_id = 0;
};

// The writes of a consultation, inside its transaction: moment and series, number and
// signature, the row with its lines. False with the reason in *erro.
bool gravarConsulta(DatabaseManager *db, const QList<ItemComanda> &itens, const RegrasVenda::TotaisDocumento &t,
                    const MesaDaConsulta &mesa, int operador_id, ConsultaGravada *c, QString *erro)
{
    const QString docType = QStringLiteral("CM");
    QDateTime agora;
    if (!db->momentoESerie(TIPO_DOC_CONSULTA, docType, &agora, &c->serie, erro))
        return false;
    const double total = deCentimos(t.total);
    if (!db->numerarEAssinar(QStringLiteral("consultas"), docType, c->serie, TIPO_DOC_CONSULTA, agora, total,
                             &c->numerado, erro))
        return false;
    const DocumentoNumerado &n = c->numerado;
    EscritaDocumento escrita;
    escrita.tabela = QStringLiteral("consultas");
    escrita.sqlDocumento = QString::fromLatin1(SQL_INSERIR_CONSULTA);
    escrita.valoresDocumento = {TIPO_DOC_CONSULTA, docType, c->serie, n.numero, n.d_doc, n.h_doc, n.d_doc,
                                db_idOuNulo(mesa.mesa_id), db_textoOuNulo(mesa.mesa_nome),
                                db_idOuNulo(mesa.conta_aberta_id), operador_id, deCentimos(t.liquido),
                                deCentimos(t.iva), total, n.key_bin, n.key_chrs, n.key_version, n.nr_cert, n.atcud,
                                db_novoUid()};
    escrita.serie = c->serie;
    escrita.tipoDoc = TIPO_DOC_CONSULTA;
    escrita.numero = n.numero;
    escrita.sqlLinha = QString::fromLatin1(SQL_LINHA_CONSULTA);
    c->id = db->inserirDocumentoELinhas(escrita, itens, erro);
    if (c->id == 0)
        *erro = QStringLiteral("Falha a obter o ID da consulta.");
    return c->id > 0;
}

} // namespace

DocumentoEmitido DatabaseManager::registarConsulta(const QList<ItemComanda> &itens, int mesa_id,
                                                   const QString &mesa_nome, int operador_id,
                                                   int conta_aberta_id)
{
    DocumentoEmitido doc;
    doc.erro = RegrasVenda::recusaDasLinhas(itens);
    if (!doc.erro.isEmpty())
        return doc;
    const RegrasVenda::TotaisDocumento totais = RegrasVenda::totaisDocumento(itens);

    // Without a transaction a failure half-way would leave a numbered consultation
    // without its lines: a refused begin refuses the consultation.
    ConsultaGravada consulta;
    QString erro;
    const bool gravada = emitirEmTransacao(
        [&](QString *e) {
            return gravarConsulta(this, itens, totais, {mesa_id, mesa_nome, conta_aberta_id}, operador_id, &consulta,
                                  e);
        },
        &erro);
    if (!gravada) {
        doc.erro = erro;
        return doc;
    }

    preencherEmitido(&doc, consulta.id, consulta.serie, consulta.numerado);
    doc.doc_type = QStringLiteral("CM");
    doc.total = deCentimos(totais.total);
    doc.troco = 0;
    doc.adq_nif = QString::fromLatin1(FiscalManager::NIF_CONSUMIDOR_FINAL);
    return doc;
}

QVariantMap DatabaseManager::registarConsultaQml(int mesa_id, const QString &mesa_nome, int operador_id,
                                                 const QVariantList &itens, int conta_aberta_id)
{
    // An amount that does not read as a number ("1,5", "abc") is refused, never taken as 0.
    bool legivel = true;
    const QList<ItemComanda> linhas = linhasDocumentoDeMapas(itens, &legivel);
    if (!legivel) {
        DocumentoEmitido recusado;
        recusado.erro = RegrasVenda::textoValorInvalido();
        return documentoParaMapa(recusado, MapaDocumento::Consulta);
    }
    const DocumentoEmitido doc = registarConsulta(linhas, mesa_id, textoValido(mesa_nome), operador_id, conta_aberta_id);
    return documentoParaMapa(doc, MapaDocumento::Consulta);
}
