#pragma once

#include <QString>
#include <QWidget>

#include "ui/front/biometricmanager.h"

class DatabaseManager;
class FingerprintWidget;
class PainelEscalavelView;
class QLabel;
class QPushButton;

// Page 0 of the main window: login by numeric PIN (on-screen pad or keyboard) beside
// the fingerprint panel. Announces who logged in with loginSucesso.
class LoginWidget : public QWidget
{
    Q_OBJECT

public:
    // The longest PIN the pad takes: as long as the user editors accept, so every PIN
    // that can be saved can also be typed here.
    static constexpr int maxDigitosPin = 10;

    explicit LoginWidget(DatabaseManager *db, QWidget *parent = nullptr);
    ~LoginWidget() override;

    // Sets the page's fixed texts in the current language. Every showing of the page does
    // it, so after a logout the whole page speaks the language its messages use.
    void aplicarIdioma();

Q_SIGNALS:
    void loginSucesso(int operador_id, const QString &operador_nome);

public Q_SLOTS:
    void onTeclaPin(const QString &tecla);
    void onApagar();
    void onConfirmar();
    void onBioEstado(BiometricManager::Estado estado, const QString &msg);

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void hideEvent(QHideEvent *evento) override;

private:
    void construirUi();
    QWidget *construirPainelBio();
    QWidget *construirPainelPin();
    QWidget *construirTecladoPin(QWidget *pai);
    QPushButton *criarTecla(const QString &texto);
    void atualizarDisplayPin();
    void onImpressaoDetectada(int utilizador_id, const QString &nome);
    void mostrarEstadoBio(const QString &texto, const QString &cor);

    DatabaseManager *db = nullptr;
    BiometricManager *biometria = nullptr;
    QString pin;
    FingerprintWidget *indicadorBio = nullptr;
    QLabel *labelBioEstado = nullptr;
    QLabel *labelPin = nullptr;
    QLabel *labelMensagem = nullptr;
    QLabel *avisoRelogio = nullptr;
    QWidget *painelPin = nullptr;
    PainelEscalavelView *vistaPin = nullptr;
};
