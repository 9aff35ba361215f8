#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class DatabaseManager;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

// The first-run wizard: interface language and fiscal module, the administrator (name and
// PIN), and the zones of the floor with their number of tables. It ends accepted only once
// everything is written and the set-up is marked complete. Its texts carry the three
// interface languages at once and do not follow the language chosen.
class SetupWizardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SetupWizardDialog(DatabaseManager *db, QWidget *parent = nullptr);
    ~SetupWizardDialog() override;

private:
    // One row of the zones page; the widgets belong to the dialog's widget tree.
    struct LinhaZona {
        QWidget *linha = nullptr;
        QLineEdit *nome = nullptr;
        QSpinBox *mesas = nullptr;
        QPushButton *remover = nullptr;
    };

    QWidget *criarPaginaIdiomaModulo();
    QWidget *criarPaginaAdmin();
    QWidget *criarPaginaZonas();
    QPushButton *criarBotaoOpcao(const QString &texto, const QString &codigo, QWidget *parent);
    void adicionarLinhaZona(const QString &nome, int mesas);
    void removerLinhaZona(QWidget *linha);
    void atualizarBotoesRemover();
    void atualizarPasso();
    void voltar();
    void seguinte();
    void concluir();
    void fixarModuloGuardado();
    void mostrarErro(int pagina, const QString &mensagem);
    void limparErro();

    DatabaseManager *db = nullptr;
    QStackedWidget *paginas = nullptr;
    QLabel *rotuloPasso = nullptr;
    QLabel *rotuloErro = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnConcluir = nullptr;
    QButtonGroup *grupoIdioma = nullptr;
    QButtonGroup *grupoModulo = nullptr;
    QLineEdit *campoNome = nullptr;
    QLineEdit *campoPin = nullptr;
    QLineEdit *campoPinConfirmar = nullptr;
    QVBoxLayout *layoutZonas = nullptr;
    QList<LinhaZona> linhasZonas;
    // The user an earlier finish attempt saved as administrator: a retry updates that
    // user again (a new one, when the seeded user was gone).
    int idAdministrador = 0;
    // Documents exist: the module shown is the stored one and cannot be changed.
    bool moduloFixo = false;
};
