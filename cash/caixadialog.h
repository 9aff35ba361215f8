#pragma once

// The till's cash screen: shows whether the cash session of till 1 is open and runs the
// opening with a float, the two kinds of withdrawal and the closing, each ending with its
// cash receipt. It keeps no session data of its own: the state is read from the cash
// store every time the body is built.

#include "app/registos.h"

#include <QDialog>
#include <QString>

class DatabaseManager;
class QGraphicsScene;
class QLayout;
class QVBoxLayout;
class QWidget;

// Empties a layout: every widget is scheduled for deletion, nested layouts are emptied
// the same way, every item is deleted. A null layout is left alone.
void limparLayout(QLayout *layout);

class CaixaDialog : public QDialog
{
    Q_OBJECT

public:
    CaixaDialog(DatabaseManager *db, int operador_id, const QString &operador_nome,
                QWidget *parent = nullptr);
    ~CaixaDialog() override;

private:
    void atualizarCorpo();
    void construirPainelAberta(const EstadoCaixa &estado);
    void construirPainelFechada();
    void ajustarPainel();
    void abrirCaixa();
    void movimentoCaixa(const QString &tipo, bool exigirMotivo);
    void fecharCaixa(int sessaoId, const QString &abertaPor, double saldo);

    DatabaseManager *db = nullptr;
    int operadorId = 0;
    QString operadorNome;
    QVBoxLayout *layoutCorpo = nullptr;
    QVBoxLayout *layoutPrincipal = nullptr;
    QWidget *corpo = nullptr;
    QGraphicsScene *cena = nullptr;
};
