/*
 * Moves the reader between idle, waiting and unavailable, storing each new state before announcing
 * it.
 */
#include "ui/front/biometricmanager.h"

#include "app/i18n.h"

#include <QDebug>

BiometricManager::BiometricManager(QObject *parent)
    : QObject(parent)
{
    qDebug().noquote() << QStringLiteral("BiometricManager: leitor biométrico não detectado (modo stub)");
}

BiometricManager::~BiometricManager()
{
    // Connections still exist here, so a pending wait ends with a last Inativo signal.
    pararLeitura();
}

void BiometricManager::iniciarLeitura()
{
    if (disponivel) {
        estado = Aguardar;
        Q_EMIT estadoMudou(Aguardar, I18n::t(QStringLiteral("bio.aguardando")));
    } else {
        estado = NaoDisponivel;
        Q_EMIT estadoMudou(NaoDisponivel, I18n::t(QStringLiteral("bio.indisponivel")));
    }
}

void BiometricManager::pararLeitura()
{
    // Stopping from NaoDisponivel or Inativo emits nothing, so the unavailable state survives a
    // stop.
    if (estado != Aguardar && estado != Lendo)
        return;
    estado = Inativo;
    Q_EMIT estadoMudou(Inativo, QString());
}
