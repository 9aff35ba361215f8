#pragma once

#include <QWidget>

class DatabaseManager;
class QPushButton;
class WebSyncClient;

// The catalogue and users page. This build holds only its frame: the back button.
class TabelasWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TabelasWidget(DatabaseManager *db, QWidget *parent = nullptr);

    void definirWebSync(WebSyncClient *cliente);
    void definirOperador(int operadorId);
    void aplicarIdioma();
    int operador() const { return operadorId; }

Q_SIGNALS:
    void voltar();

private:
    DatabaseManager *db = nullptr;
    WebSyncClient *webSync = nullptr;
    QPushButton *botaoVoltar = nullptr;
    int operadorId = 0;
};
