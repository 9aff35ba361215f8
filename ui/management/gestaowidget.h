#pragma once

#include <QWidget>

class DatabaseManager;
class QPushButton;
class WebSyncClient;

// The management console. This build holds only its frame: the back button.
class GestaoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GestaoWidget(DatabaseManager *db, QWidget *parent = nullptr);

    void definirOperador(int operadorId);
    void definirWebSync(WebSyncClient *cliente);
    void aplicarIdioma();
    int operador() const { return operadorId; }

Q_SIGNALS:
    void voltar();
    void nomeLojaAtualizado(const QString &nome);
    void irTabelas();

private:
    void aoTerminarSync(bool ok, const QString &mensagem);

    DatabaseManager *db = nullptr;
    WebSyncClient *webSync = nullptr;
    QPushButton *botaoVoltar = nullptr;
    int operadorId = 0;
};
