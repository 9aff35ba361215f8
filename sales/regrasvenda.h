#pragma once

// The rules of a sale apart from its storage: which bills and payments are refused, the
// document's type by the amount limit, its totals and VAT slots, the payment plan
// (accepted parts, tendered sum, change, method number and payment text) and the buyer's
// texts. Values in, a decision out: no database, no screen. The sale's transaction
// (DatabaseManager::registarVendaReal) reads what the rules need, asks them, and stores
// what they decided; the table consultation shares the line rules and the totals.

#include <QList>
#include <QString>

#include "app/registos.h"

namespace RegrasVenda {

// The buyer's texts as typed at the till, any of them empty.
struct Comprador {
    QString nome;
    QString contribuinte;
    QString morada;
    QString codPostal;
    QString localidade;
};

// What a sale is decided on.
struct EntradaVenda {
    QList<ItemComanda> itens;
    QList<ParcelaPagamento> pagamentos; // in the order taken
    bool caixaAberta = false;           // till 1 has an open cash session
    double limiteMaximo = 0;            // the stored limit of "FS"; 0 or less, or none read: 100
    Comprador comprador;
};

// A document's totals, in cents: the bill's total (FiscalManager::totalDocumento), and
// the sums of the VAT buckets' bases and VAT amounts, which add up to it.
struct TotaisDocumento {
    QList<ResumoTaxaIva> baldes; // one per rate, ascending
    qint64 total = 0;
    qint64 liquido = 0;
    qint64 iva = 0;
};

// One of the four VAT slots of a document row: rate, base and VAT (cents).
struct FaixaIva {
    double taxa = 0;
    qint64 base = 0;
    qint64 iva = 0;
};

// A payment part as the sale stores it: its method's code, number and label, the
// amount it settles and the amount tendered (cents).
struct ParcelaAceite {
    QString metodo;
    int numero = 0;
    QString rotulo;
    qint64 valor = 0;
    qint64 recebido = 0;
};

// The decision: a refusal in `erro`, or everything the sale writes and returns apart from
// its number, series, moment and signature.
struct DecisaoVenda {
    QString erro; // empty: the sale may be recorded
    bool aceite() const { return erro.isEmpty(); }

    int tipoDoc = 0; // 1 "FS", 2 "FR"
    QString docType;
    TotaisDocumento totais;
    QList<FaixaIva> faixas; // always four: the lowest rates ascending, then the slots' defaults

    QList<ParcelaAceite> parcelas;
    qint64 somaValor = 0; // the accepted parts' amounts
    qint64 recebido = 0;  // the tendered sum (stored as `recebido` and `pago`)
    qint64 troco = 0;
    int numFormPag = 0;
    QString desFormPag;

    Comprador comprador;  // the buyer's texts cut to their columns, as entered
    QString nomeDocumento; // `nome_cf`: "Consumidor Final" when no name was entered
    QString nifDocumento;  // `contribuinte`: "999999990" when no tax number was entered
};

// The translated refusal of a price, quantity, rate or amount that is not a usable number.
QString textoValorInvalido();

// The refusal of a document's lines (empty bill, unusable values), or an empty text.
QString recusaDasLinhas(const QList<ItemComanda> &itens);

// The refusals that need nothing but the lines and the parts, in the order the sale
// tests them: no lines, no parts, unusable lines, unusable parts. Empty when none applies;
// the till's state is asked only after these.
QString recusaDaEntrada(const QList<ItemComanda> &itens, const QList<ParcelaPagamento> &pagamentos);

TotaisDocumento totaisDocumento(const QList<ItemComanda> &itens);

// The whole decision: the refusals of recusaDaEntrada, then a closed till, then the parts
// (none accepted, a sum off the total by more than a cent); else the type, totals, slots,
// payment plan and buyer texts. Parts a cent off the total are accepted with that cent
// taken up by the last part that can take it, so the stored parts settle the total.
DecisaoVenda decidirVenda(const EntradaVenda &entrada);

// The result fields a sale takes from its decision: type, total, change, the accepted
// parts and the buyer's texts.
void preencherDocumento(const DecisaoVenda &decisao, DocumentoEmitido *doc);

// The method code ("mb", "cash", "mbway", "outros") of a method number; empty for a
// number that names no single method.
QString codigoMetodoPagamento(int numero);

} // namespace RegrasVenda
