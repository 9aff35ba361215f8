#pragma once

#include <QObject>
#include <QString>

// The fingerprint reader behind the login page. No device is driven here: the manager
// is constructed unavailable and nothing makes it available, so every start of reading
// reports NaoDisponivel. A real reader would report through the same two signals.
class BiometricManager : public QObject
{
    Q_OBJECT

public:
    enum Estado {
        Inativo = 0,
        Aguardar = 1,
        Lendo = 2,
        Sucesso = 3,
        ErroLeitura = 4,
        NaoDisponivel = 5,
    };
    Q_ENUM(Estado)

    explicit BiometricManager(QObject *parent = nullptr);
    ~BiometricManager() override;

    void iniciarLeitura();
    void pararLeitura();

    Estado estadoAtual() const { return estado; }

Q_SIGNALS:
    // Every change of state, with the status line's text (already translated).
    void estadoMudou(BiometricManager::Estado estado, const QString &mensagem);
    // A finger was read: the matched user's id and name; an id of 0 or less matched nobody.
    void impressaoDetectada(int utilizador_id, const QString &nome);

private:
    bool disponivel = false;
    Estado estado = Inativo;
};
