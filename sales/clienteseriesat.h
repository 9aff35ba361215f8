#pragma once

// Client of the tax authority's series registration web service. This build makes no
// exchange with the service: every registration answers at once that the function is
// unavailable, so validation codes are typed in by hand in the series utility.

#include <QObject>
#include <QString>
#include <QVariantMap>

// The outcome of one series registration.
struct ResultadoRegistoSerie {
    bool ok = false;
    QString codValidacao;
    QString erro;
    int codResultOper = -1; // -1: no exchange took place
    QString msgResultOper;
};

class ATSeriesWebService : public QObject
{
    Q_OBJECT

public:
    enum class Ambiente { Teste, Producao };

    explicit ATSeriesWebService(QObject *parent = nullptr);

    ResultadoRegistoSerie registarSerie(Ambiente ambiente, const QString &nifSubutilizador,
                                        const QString &password, const QString &caminhoCertPfx,
                                        const QString &passwordPfx,
                                        const QString &caminhoChavePublicaAT, const QString &serie,
                                        const QString &tipoSerie, const QString &classeDoc,
                                        const QString &tipoDoc, int numInicialSeq,
                                        const QString &dataInicioPrevUtilizIso, int numCertSWFatur,
                                        const QString &meioProcessamento);

    // "producao" selects the production environment, any other text the test one.
    Q_INVOKABLE QVariantMap registarSerieQml(
        const QString &ambiente, const QString &nifSubutilizador, const QString &password,
        const QString &caminhoCertPfx, const QString &passwordPfx,
        const QString &caminhoChavePublicaAT, const QString &serie, const QString &tipoSerie,
        const QString &classeDoc, const QString &tipoDoc, int numInicialSeq,
        const QString &dataInicioPrevUtilizIso, int numCertSWFatur,
        const QString &meioProcessamento);

    // The stored web-service password in clear; this build cannot decipher it and
    // always answers an empty text.
    Q_INVOKABLE QString decifrarPassword(const QString &cifradoB64, const QString &chaveB64);
};
