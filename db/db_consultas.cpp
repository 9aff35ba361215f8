// Table consultation documents ("CM", tipo_doc 10): the pre-bill printed at the table
// before payment. Each has its own number in the current series of till 1, an ATCUD, a
// place in a hash chain of its own and a stored copy of its lines and totals. No payment,
// no open cash session, no stock; the open bill stays as it is. The sale that later pays
// the bill consolidates it.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "db/instrucaopreparada.h"
#include "sales/fiscalmanager.h"

#include <QDateTime>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const int TIPO_DOC_CONSULTA = 10;
const char *const NIF_CONSUMIDOR_FINAL = "999999990";

// The message for a price, quantity, rate or amount that is not a usable number ("Valor
// inválido"): the same text the payment screen shows for a bad amount.
const char *const CHAVE_VALOR_INVALIDO = "pagamento.valor_insuficiente_titulo";

double deCentimos(qint64 centimos)
{
    return static_cast<double>(centimos) / 100.0;
}

} // namespace

DocumentoEmitido DatabaseManager::registarConsulta(const QList<ItemComanda> &itens, int mesa_id,
                                                   const QString &mesa_nome, int operador_id,
                                                   int conta_aberta_id)
{
    DocumentoEmitido doc;
    auto recusar = [&doc](const QString &erro) {
        doc.ok = false;
        doc.erro = erro;
        return doc;
    };

    if (itens.isEmpty())
        return recusar(I18n::t(QStringLiteral("erro.conta_vazia")));
    if (!FiscalManager::linhasAceitaveis(itens))
        return recusar(I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO)));

    const QString docType = QStringLiteral("CM");
    const double total = FiscalManager::totalDocumento(itens);
    qint64 liquidoCent = 0;
    qint64 ivaCent = 0;
    for (const ResumoTaxaIva &b : FiscalManager::resumoIva(itens)) {
        liquidoCent += emCentimos(b.base);
        ivaCent += emCentimos(b.valor);
    }

    // Without a transaction a failure half-way would leave a numbered consultation
    // without its lines: refuse instead.
    if (!iniciarTransacao())
        return recusar(QStringLiteral("Erro ao gravar: ") + erroTexto);
    auto abortar = [this, &doc](const QString &erro) {
        erroTexto = erro;
        bd.rollback();
        doc.ok = false;
        doc.erro = erro;
        return doc;
    };
    QString erro;

    QDateTime agora;
    QString serie;
    if (!momentoESerie(TIPO_DOC_CONSULTA, docType, &agora, &serie, &erro))
        return abortar(erro);

    DocumentoNumerado assinatura;
    if (!numerarEAssinar(QStringLiteral("consultas"), docType, serie, TIPO_DOC_CONSULTA, agora, total, &assinatura, &erro))
        return abortar(erro);
    const int numero = assinatura.numero;
    const QString atcud = assinatura.atcud;
    const QString dDoc = assinatura.d_doc;
    const QString hDoc = assinatura.h_doc;

    qint64 consultaId = 0;
    {
        InstrucaoPreparada q(this, QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, posto, "
                                                  "d_doc, h_doc, d_sys, mesa_id, mesa_nome, conta_aberta_id, "
                                                  "num_operador, tot_liquido, tot_iva, tot_valor, key_bin, key_chrs, "
                                                  "key_version, nr_cert, atcud, uid) "
                                                  "VALUES (?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!q.executar(
                    {TIPO_DOC_CONSULTA, docType, serie, numero, dDoc, hDoc, dDoc,
                     db_idOuNulo(mesa_id),
                     db_textoOuNulo(mesa_nome),
                     db_idOuNulo(conta_aberta_id), operador_id,
                     deCentimos(liquidoCent), deCentimos(ivaCent), total, assinatura.key_bin, assinatura.key_chrs,
                     assinatura.key_version, assinatura.nr_cert, atcud, db_novoUid()},
                    &erro))
            return abortar(erro);
        consultaId = q.consulta().lastInsertId().toLongLong();
    }
    if (consultaId < 1)
        consultaId = idPorNumero(QStringLiteral("consultas"), serie, TIPO_DOC_CONSULTA, numero);
    if (consultaId < 1)
        return abortar(QStringLiteral("Falha a obter o ID da consulta."));

    {
        InstrucaoPreparada q(this, QStringLiteral("INSERT INTO consulta_linhas (consulta_id, linha_f, codigo, designacao, "
                                                  "unidade, quantidade, preco_unit, iva, valor) "
                                                  "VALUES (?, ?, ?, ?, 'UN', ?, ?, ?, ?)"));
        int linhaF = 5;
        for (const ItemComanda &item : itens) {
            if (!q.executar({consultaId, linhaF, item.codigo, item.designacao, item.quantidade, item.preco_unit,
                             item.iva, FiscalManager::valorLinha(item)},
                            &erro))
                return abortar(erro);
            linhaF += 5;
        }
    }

    if (!bd.commit())
        return abortar(QStringLiteral("Erro ao gravar: ") + bd.lastError().text());

    doc.ok = true;
    doc.erro.clear();
    doc.doc_id = consultaId;
    doc.doc_type = docType;
    doc.doc_serie = serie;
    doc.numero = numero;
    doc.atcud = atcud;
    doc.key_chrs = assinatura.key_chrs;
    doc.nr_cert = assinatura.nr_cert;
    doc.total = total;
    doc.troco = 0;
    // The receipt prints the date and time that were signed, not the clock's.
    doc.d_doc = dDoc;
    doc.h_doc = hDoc;
    doc.emit_nif = configStr(QStringLiteral("loja_nif")).trimmed();
    doc.adq_nif = QString::fromLatin1(NIF_CONSUMIDOR_FINAL);
    return doc;
}

QVariantMap DatabaseManager::registarConsultaQml(int mesa_id, const QString &mesa_nome, int operador_id,
                                                 const QVariantList &itens, int conta_aberta_id)
{
    // An amount that does not read as a number ("1,5", "abc") is refused, never taken as 0.
    bool legivel = true;
    QList<ItemComanda> linhas;
    linhas.reserve(itens.size());
    for (const QVariant &v : itens) {
        ItemComanda item = itemDeMapa(v.toMap(), &legivel);
        item.comentarios.clear();
        linhas.append(item);
    }
    if (!legivel) {
        DocumentoEmitido recusado;
        recusado.erro = I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO));
        return documentoParaMapa(recusado, MapaDocumento::Consulta);
    }
    const DocumentoEmitido doc = registarConsulta(linhas, mesa_id, textoValido(mesa_nome), operador_id, conta_aberta_id);
    return documentoParaMapa(doc, MapaDocumento::Consulta);
}
