#pragma once

#include <QWidget>

#include "app/registos.h"

class DatabaseManager;
class QLabel;
class QPushButton;
class QResizeEvent;
class QTabWidget;

// The tables page: every active table as a tile (free green with its seats, occupied red
// with its open total and last operator), in a tab of all tables and one tab per zone,
// plus the counter sale and the way to the cash dialog and the management page. It only
// reads; every choice leaves the page as a signal.
class MesasWidget : public QWidget
{
    Q_OBJECT

public:
    MesasWidget(DatabaseManager *db, QWidget *parent = nullptr);

    // Rebuilds every tab and tile from the database.
    void atualizarMesas();
    // Sets the fixed texts in the current language, then rebuilds.
    void aplicarIdioma();

    // Tile columns for a page width: (w - 20) / 172, at least 1.
    static int colunasParaLargura(int largura);

Q_SIGNALS:
    void mesaSelecionada(int mesa_id, QString mesa_nome);
    void irGestao();
    void irCaixa();

public Q_SLOTS:
    void onMesaClicada(int mesa_id, QString mesa_nome);

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void construirUi();
    QPushButton *criarBotaoNav(const QString &texto, QLatin1String fundo);
    QPushButton *criarBotaoMesa(const Mesa &mesa);
    QWidget *criarGrelha(const QList<Mesa> &linhas, int nColunas);

    DatabaseManager *db;
    QTabWidget *abas = nullptr;
    int colunas = 0;
    QLabel *labelTitulo = nullptr;
    QPushButton *botaoAtualizar = nullptr;
    QPushButton *botaoGestao = nullptr;
    QPushButton *botaoCaixa = nullptr;
    QPushButton *botaoMesas = nullptr;
    QPushButton *botaoBalcao = nullptr;
};
