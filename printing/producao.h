#pragma once

// Production orders: what a table sends to its kitchen and bar sections (only what is
// new since the last send, and cancellations for what was taken off after sending), the
// counter sale's one-off send, and the delivery of the tickets to physical printers or
// to the on-screen production dialog. The order screen, the payment screen and the
// invokable members all run this one engine.

#include "app/registos.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class DatabaseManager;
class QWidget;

// Where the names of a send's lines come from.
enum class NomesProducao {
    // Order screen: new lines carry the bill line's designation, cancellations the
    // catalogue designation of the route.
    DaLinha,
    // Invokables: the item's "designacao" when it has one, else the route's.
    DoItemOuRota,
};

// The tickets and records of one table send, before anything is written or printed.
// Tickets come in dispatch order: by section name (code unit by code unit), one ticket
// per section even when two sections share a name. Cancellation lines and records follow
// the article id.
struct CalculoProducaoMesa {
    QList<ComandaProducao> novas;
    QList<ComandaProducao> anuladas;
    QList<AnulacaoPedido> anulacoes;
    // The sent state to store: the bill's current quantity of every routed article.
    QMap<int, double> novoEstado;

    bool vazio() const { return novas.isEmpty() && anuladas.isEmpty(); }
};

// Compares a bill with what the table already sent. Quantities are compared at the
// stored precision of three decimals.
CalculoProducaoMesa calcularProducaoMesa(const QList<ItemComanda> &itens,
                                         const QMap<int, RotaProducao> &rotas,
                                         const QMap<int, double> &enviado, NomesProducao nomes);

// The counter sale's tickets: every routed line with its full quantity, no comments.
QList<ComandaProducao> calcularProducaoBalcao(const QList<ItemComanda> &itens,
                                              const QMap<int, RotaProducao> &rotas);

// What one send did.
struct EnvioProducao {
    // At least one ticket was produced (and the table's sent state replaced).
    bool enviado = false;
    // The send could not run because the table's sent state could not be read; nothing
    // was written or printed. `erro` holds the database's reason.
    bool estadoIlegivel = false;
    QString erro;
    // Tickets of screen sections, for the production dialog or the invokable's "ecra".
    QList<ComandaProducao> ecraNovas;
    QList<ComandaProducao> ecraAnuladas;
    // One line per ticket a physical printer did not print ("section: reason"), and one
    // when the cancellation records could not be stored.
    QStringList falhas;
};

// The table send without a screen: reads the table's sent state, stores the new state
// and the cancellations, prints physical tickets and hands back the screen tickets.
// `operador` is the text printed on the tickets.
EnvioProducao envioProducaoMesa(DatabaseManager *db, int mesa_id, const QString &mesa_nome,
                                int operador_id, const QString &operador,
                                const QList<ItemComanda> &itens, const QMap<int, RotaProducao> &rotas,
                                NomesProducao nomes);

// The counter send without a screen: reads the routes afresh and prints or hands back
// every routed line. Nothing is remembered.
EnvioProducao envioProducaoBalcao(DatabaseManager *db, const QString &mesa_nome, const QString &operador,
                                  const QList<ItemComanda> &itens);

// The two sends with a screen below show dialogs and are built with the screens
// (printing/producao_ecra.cpp); the rest of this file needs no widgets.

// The order screen's send of a table, when the waiter leaves the table or pays it: runs
// the table send with the routes read when the table was opened, shows the screen tickets
// in the production dialog and then the failure box. The tickets carry the operator's
// name, or the id when the name is empty. True when something was sent; false for the
// counter sale (mesa_id < 1), for nothing to send, and when the sent state could not be
// read (the waiter is told so).
bool enviarProducaoMesa(QWidget *pai, DatabaseManager *db, int mesa_id, const QString &mesa_nome,
                        int operador_id, const QString &operador_nome, const QList<ItemComanda> &itens,
                        const QMap<int, RotaProducao> &rotas);

// The payment screen's send of a recorded counter sale, with the dialog and failure box.
void enviarProducaoBalcao(QWidget *pai, DatabaseManager *db, const QString &mesa_nome,
                          const QString &operador_nome, const QList<ItemComanda> &itens);

// The invokables' map of one screen ticket: {"seccao", "anulado", "itens": [{"nome",
// "qtd", "comentarios"}]}.
QVariantMap mapaComandaEcra(const ComandaProducao &comanda, bool anulada);
