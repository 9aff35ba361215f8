// Placeholders for invokables whose feature is still being written. Each feature removes
// its own entries from here when it defines them.
#include "app/databasemanager.h"

// STUB presetsNumerarioQml
QVariantList DatabaseManager::presetsNumerarioQml() { return {}; }

// STUB registarVendaRealQml
QVariantMap DatabaseManager::registarVendaRealQml(int, const QVariantList &, const QVariantList &, int, const QVariantList &, const QString &, const QString &, const QString &, const QString &, const QString &) { return {}; }

// STUB registarConsultaQml
QVariantMap DatabaseManager::registarConsultaQml(int, const QString &, int, const QVariantList &, int) { return {}; }

// STUB prepararReciboQml
QVariantMap DatabaseManager::prepararReciboQml(const QString &, const QString &, const QVariantList &, const QVariantList &, const QVariantMap &) { return {}; }
