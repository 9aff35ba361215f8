/*
 * Answers each series registration locally with the same failure, whatever the arguments, so a
 * caller can show its text and go on. The QML entry point picks the environment, calls the C++ one
 * and copies the result into a map. Nothing is kept between calls, so they may come in any order.
 */
#include "sales/clienteseriesat.h"

#include "app/i18n.h"

ATSeriesWebService::ATSeriesWebService(QObject *parent)
    : QObject(parent)
{
}

ResultadoRegistoSerie ATSeriesWebService::registarSerie(
    Ambiente, const QString &, const QString &, const QString &, const QString &, const QString &,
    const QString &, const QString &, const QString &, const QString &, int, const QString &, int,
    const QString &)
{
    // The validation code and the service message stay empty; the translated text in erro is what
    // tells the caller why there is no code.
    ResultadoRegistoSerie r;
    r.ok = false;
    r.erro = I18n::t(QStringLiteral("fis.at_ws_erro_sem_openssl"));
    r.codResultOper = -1;
    return r;
}

QVariantMap ATSeriesWebService::registarSerieQml(
    const QString &ambiente, const QString &nifSubutilizador, const QString &password,
    const QString &caminhoCertPfx, const QString &passwordPfx, const QString &caminhoChavePublicaAT,
    const QString &serie, const QString &tipoSerie, const QString &classeDoc, const QString &tipoDoc,
    int numInicialSeq, const QString &dataInicioPrevUtilizIso, int numCertSWFatur,
    const QString &meioProcessamento)
{
    // The match is exact and case-sensitive: "Producao" selects Teste.
    const Ambiente amb =
        ambiente == QLatin1String("producao") ? Ambiente::Producao : Ambiente::Teste;
    const ResultadoRegistoSerie r =
        registarSerie(amb, nifSubutilizador, password, caminhoCertPfx, passwordPfx,
                      caminhoChavePublicaAT, serie, tipoSerie, classeDoc, tipoDoc, numInicialSeq,
                      dataInicioPrevUtilizIso, numCertSWFatur, meioProcessamento);
    // Script code finds these values by key text, so a renamed key breaks it without a compile
    // error.
    QVariantMap m;
    m.insert(QStringLiteral("ok"), r.ok);
    m.insert(QStringLiteral("codValidacao"), r.codValidacao);
    m.insert(QStringLiteral("erro"), r.erro);
    m.insert(QStringLiteral("codResultOper"), r.codResultOper);
    m.insert(QStringLiteral("msgResultOper"), r.msgResultOper);
    return m;
}

QString ATSeriesWebService::decifrarPassword(const QString &, const QString &)
{
    return QString();
}
