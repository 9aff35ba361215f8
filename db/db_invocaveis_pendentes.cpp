// Placeholders for invokables whose feature is still being written. Each feature removes
// its own entries from here when it defines them.
#include "app/databasemanager.h"

// STUB mesasQml
QVariantList DatabaseManager::mesasQml() { return {}; }

// STUB familias
QVariantList DatabaseManager::familias() { return {}; }

// STUB artigosQml
QVariantList DatabaseManager::artigosQml(bool) { return {}; }

// STUB casasDecimaisUnidadeQml
int DatabaseManager::casasDecimaisUnidadeQml(const QString &) { return 0; }

// STUB caminhoImagemQml
QString DatabaseManager::caminhoImagemQml(const QString &) { return {}; }

// STUB contaAbrirOuCarregarQml
QVariantMap DatabaseManager::contaAbrirOuCarregarQml(int, int) { return {}; }

// STUB atualizarContaQml
bool DatabaseManager::atualizarContaQml(int, const QVariantList &, double) { return false; }

// STUB autenticarQml
QVariantMap DatabaseManager::autenticarQml(const QString &) { return {}; }

// STUB operadorPodeGerirUtilizadores
bool DatabaseManager::operadorPodeGerirUtilizadores(int) { return false; }

// STUB operadorPodePermissao
bool DatabaseManager::operadorPodePermissao(int, const QString &) { return false; }

// STUB tQml
QString DatabaseManager::tQml(const QString &, const QVariantMap &) { return {}; }

// STUB linguaAtualQml
QString DatabaseManager::linguaAtualQml() { return {}; }

// STUB marcaQml
QString DatabaseManager::marcaQml() { return {}; }

// STUB presetsNumerarioQml
QVariantList DatabaseManager::presetsNumerarioQml() { return {}; }

// STUB registarVendaRealQml
QVariantMap DatabaseManager::registarVendaRealQml(int, const QVariantList &, const QVariantList &, int, const QVariantList &, const QString &, const QString &, const QString &, const QString &, const QString &) { return {}; }

// STUB registarConsultaQml
QVariantMap DatabaseManager::registarConsultaQml(int, const QString &, int, const QVariantList &, int) { return {}; }

// STUB prepararReciboQml
QVariantMap DatabaseManager::prepararReciboQml(const QString &, const QString &, const QVariantList &, const QVariantList &, const QVariantMap &) { return {}; }

// STUB caixaAbertaQml
bool DatabaseManager::caixaAbertaQml(int) { return false; }

// STUB caixaEstadoQml
QVariantMap DatabaseManager::caixaEstadoQml(int) { return {}; }

// STUB caixaAbrirQml
QVariantMap DatabaseManager::caixaAbrirQml(int, double, int) { return {}; }

// STUB caixaFecharQml
QVariantMap DatabaseManager::caixaFecharQml(int, double, bool, int) { return {}; }

// STUB caixaMovimentoQml
QVariantMap DatabaseManager::caixaMovimentoQml(int, const QString &, double, const QString &, int) { return {}; }

// STUB prepararCaixaReciboAberturaQml
QVariantMap DatabaseManager::prepararCaixaReciboAberturaQml(int, const QString &, double) { return {}; }

// STUB prepararCaixaReciboFechoQml
QVariantMap DatabaseManager::prepararCaixaReciboFechoQml(int, const QString &, const QString &, double, bool, double, double, int) { return {}; }

// STUB prepararCaixaReciboMovimentoQml
QVariantMap DatabaseManager::prepararCaixaReciboMovimentoQml(int, const QString &, const QString &, double, const QString &, double) { return {}; }

// STUB relatorioVendasQml
QVariantMap DatabaseManager::relatorioVendasQml(const QString &, const QString &, int) { return {}; }

// STUB relatorioVendasDiarioQml
QVariantList DatabaseManager::relatorioVendasDiarioQml(const QString &, const QString &, int) { return {}; }

// STUB imprimirTextoQml
QVariantMap DatabaseManager::imprimirTextoQml(const QString &, const QString &) { return {}; }

// STUB configBool
bool DatabaseManager::configBool(const QString &, bool) { return false; }

// STUB configStr
QString DatabaseManager::configStr(const QString &, const QString &) { return {}; }

// STUB configSet
bool DatabaseManager::configSet(const QString &, const QString &) { return false; }

// STUB moduloFiscalInfoQml
QVariantMap DatabaseManager::moduloFiscalInfoQml() { return {}; }

// STUB definirModuloFiscalQml
QVariantMap DatabaseManager::definirModuloFiscalQml(const QString &) { return {}; }

// STUB definirIdiomaGlobalQml
bool DatabaseManager::definirIdiomaGlobalQml(const QString &) { return false; }

// STUB moedaQml
QString DatabaseManager::moedaQml() { return {}; }

// STUB moedaSufQml
QString DatabaseManager::moedaSufQml() { return {}; }

// STUB taxaIvaPorCodigoQml
double DatabaseManager::taxaIvaPorCodigoQml(const QString &) { return 0; }

// STUB categoriasIvaQml
QVariantList DatabaseManager::categoriasIvaQml() { return {}; }

// STUB comandaEnviadaLimpar
void DatabaseManager::comandaEnviadaLimpar(int) {  }

// STUB enviarComandaSeccaoQml
QVariantMap DatabaseManager::enviarComandaSeccaoQml(int, const QString &, int, const QString &, const QVariantList &) { return {}; }

// STUB enviarComandaBalcaoQml
QVariantMap DatabaseManager::enviarComandaBalcaoQml(const QString &, const QString &, const QVariantList &) { return {}; }

// STUB serieLetraAtual
QString DatabaseManager::serieLetraAtual() { return {}; }

// STUB numeracaoLocalInfo
QVariantMap DatabaseManager::numeracaoLocalInfo(int) { return {}; }

// STUB listarSeriesAtQml
QVariantList DatabaseManager::listarSeriesAtQml() { return {}; }

// STUB guardarSerieAtQml
QVariantMap DatabaseManager::guardarSerieAtQml(int, const QString &, bool) { return {}; }

// STUB atCredenciaisConfiguradas
bool DatabaseManager::atCredenciaisConfiguradas() { return false; }

// STUB atUtilizadorConfigurado
QString DatabaseManager::atUtilizadorConfigurado() { return {}; }
