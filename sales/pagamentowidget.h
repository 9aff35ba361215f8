#pragma once

#include "app/registos.h"

#include <QList>
#include <QString>
#include <QWidget>

class DatabaseManager;
class PainelEscalavelView;
class QEvent;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

// Page 3 of the main window: takes payment of one bill in one or several parts (card,
// cash, MB Way, other), shows the change or what is still missing, asks for optional
// customer tax data, records the sale, sends a counter sale to production and shows the
// receipt. Filled anew for every bill by carregarVenda.
class PagamentoWidget : public QWidget
{
    Q_OBJECT

public:
    PagamentoWidget(DatabaseManager *db, QWidget *parent = nullptr);
    ~PagamentoWidget() override;

    // Takes over the bill to pay: forgets earlier parts, selects cash and pre-fills the
    // received amount with the total. mesa_id 0 is the counter sale.
    void carregarVenda(int conta_id, const QList<ItemComanda> &itens, double total,
                       const QString &mesa_nome, const QString &operador_nome, int operador_id,
                       const QList<int> &consulta_ids, int mesa_id);

    // Re-sets the fixed texts in the current language, and the summary, the change label
    // and the part rows of the bill last loaded.
    void aplicarIdioma();

Q_SIGNALS:
    void pagamentoConcluido();
    void cancelar();

public Q_SLOTS:
    void onMetodoSelecionado(const QString &metodo);
    void onRecebidoAlterado(const QString &texto);
    void onConfirmarPagamento();
    void onMontanteRapido(double valor);
    void removerParcela(int index);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    void construirUi();
    QWidget *construirResumo();
    QGridLayout *construirMetodos();
    QWidget *construirRecebido();
    QWidget *construirRapidos(QWidget *pai);
    QHBoxLayout *construirAcoes();
    void ajustarPainel();
    void atualizarListaParcelas();
    // The bill's summary (lines, article count, total) in the current language.
    void mostrarResumo();
    void finalizarVenda();
    bool pedirDadosFiscais(QString &nome, QString &nif, QString &morada, QString &codPostal,
                           QString &localidade);
    QString legendaRecebido() const;

    DatabaseManager *db = nullptr;
    int contaId = 0;
    int mesaId = 0;
    int operadorId = 0;
    double total = 0;
    QString metodo;
    bool valorSugerido = false;
    QString mesaNome;
    QString operadorNome;
    QList<ItemComanda> itens;
    QList<int> consultaIds;
    QList<ParcelaPagamento> parcelas;
    double restante = 0;

    QLabel *lblTotal = nullptr;
    QLabel *lblTroco = nullptr;
    QLineEdit *campoRecebido = nullptr;
    QLabel *lblResumo = nullptr;
    // The count of articles and the total under the summary's lines, always in view
    // however long the bill.
    QLabel *lblResumoTotal = nullptr;
    QWidget *blocoRecebido = nullptr;
    QWidget *painelRapidos = nullptr;
    QListWidget *listaParcelas = nullptr;
    QList<QPushButton *> botoesMetodo;
    QWidget *painel = nullptr;
    QVBoxLayout *layoutDireito = nullptr;
    PainelEscalavelView *vista = nullptr;
    QLabel *lblResumoTitulo = nullptr;
    QLabel *lblMetodoTitulo = nullptr;
    QPushButton *btnLimpar = nullptr;
    QLabel *lblRecebido = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPushButton *btnConfirmar = nullptr;
};
