#pragma once

// Small helpers of the sales, consultation and stock tests: catalogue rows, bill lines,
// payment parts and an open till.

#include "support/bdteste.h"

#include "app/registos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Inserts an article and returns its id (-1 when the insert fails).
int criarArtigoTeste(BdTeste &t, const QString &codigo, const QString &designacao, double preco, double iva,
                     bool baixaStock, double stock);

// A recipe version of an article with one component per (ingredient id, quantity) pair;
// returns the version's id.
int criarFichaTeste(BdTeste &t, int artigoId, const QString &dataInicio, double rendimento,
                    const QList<QPair<int, double>> &componentes);

ItemComanda linhaTeste(int artigoId, const QString &codigo, const QString &designacao, double preco, double iva,
                       double quantidade, const QStringList &comentarios = {});

ParcelaPagamento parcelaTeste(const QString &metodo, double valor, double recebido = 0);

// Opens till 1 for operator 1; false when the cash store refuses.
bool abrirCaixaTeste(BdTeste &t);

// The hash text of a document written out by hand: date;dateTtime;type series/number;
// total;Base64 of the predecessor's digest.
QByteArray textoHashTeste(const QString &dDoc, const QString &hDoc, const QString &docType, const QString &serie,
                          int numero, double total, const QByteArray &keyBinAnterior);
