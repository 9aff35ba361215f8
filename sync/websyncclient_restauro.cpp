// The history restore: the store's sales and cash history fetched from the central server
// and inserted at the till.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "db/leitorhistorico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

bool WebSyncClient::restaurarHistorico(QString *erro, int *totalDocs, int *totalConsultas)
{
    if (totalDocs)
        *totalDocs = 0;
    if (totalConsultas)
        *totalConsultas = 0;
    if (!pronto(erro, true))
        return false;
    TrabalhoExclusivo trabalho(db);
    if (!trabalho.obtido(erro))
        return false;
    // The history of the store the database belongs to now, as a sync run takes it.
    acompanharLigacaoGuardada();
    if (!pronto(erro, true))
        return false;

    // A store's history may be far larger than the memory: the reply goes to a file in the
    // data folder as it arrives, and is read from there element by element. The file has
    // a name, so that one left by a restore that was cut short is found and removed here.
    const QString pasta = db->caminhoBaseDados().isEmpty() ? QDir::tempPath()
                                                           : QFileInfo(db->caminhoBaseDados()).absolutePath();
    const QString prefixo = QStringLiteral("restauro_");
    const QStringList deixados = QDir(pasta).entryList({prefixo + QStringLiteral("*.json")}, QDir::Files);
    for (const QString &f : deixados)
        QFile::remove(pasta + QLatin1Char('/') + f);
    QTemporaryFile ficheiro(pasta + QLatin1Char('/') + prefixo + QStringLiteral("XXXXXX.json"));
    if (!ficheiro.open() || ficheiro.fileName().isEmpty()) {
        *erro = I18n::t(QStringLiteral("sync.erro_guardar_resposta"), {{QStringLiteral("erro"), ficheiro.errorString()}});
        return false;
    }
    bool ok = false;
    const Ligacao ligacao = ligacaoGuardada();
    // The whole history comes in one reply, which may take long, but it must keep coming.
    pedidoParaFicheiro(urlServidor(QStringLiteral("/api/sync/restaurar.php?loja_id=%1").arg(lojaId)), apiKey,
                       &ficheiro, &ok, erro, ritmoRestauro);
    if (!ok || ligacaoMudou(ligacao, erro))
        return false;

    const LeitorHistorico leitor(&ficheiro, db->agoraLocal());
    if (leitor.textoExcessivo()) {
        *erro = leitor.recusa();
        return false;
    }
    if (!leitor.ok()) {
        *erro = leitor.erro().isNull() ? I18n::t(QStringLiteral("sync.erro_resposta_inesperada"))
                                       : textoDoServidor(leitor.erro());
        return false;
    }
    // An element that fails its check refuses the reply before anything is written.
    if (!leitor.recusa().isEmpty()) {
        *erro = leitor.recusa();
        return false;
    }
    // Every received element counts, also those already known at the till.
    if (totalDocs)
        *totalDocs = leitor.contar(QStringLiteral("docs"));
    if (totalConsultas)
        *totalConsultas = leitor.contar(QStringLiteral("consultas"));
    QString colisao;
    if (db->syncRestaurarHistorico(leitor, erro, &colisao))
        return true;
    // Documents of this till clash with the store's history: they stay, and the sync stops
    // until a super user decides.
    if (!colisao.isEmpty())
        bloquearPorNumeracao();
    return false;
}

QVariantMap WebSyncClient::restaurarHistoricoQml()
{
    QString erro;
    int totalDocs = 0;
    int totalConsultas = 0;
    const bool ok = restaurarHistorico(&erro, &totalDocs, &totalConsultas);
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("erro"), erro},
            {QStringLiteral("totalDocs"), totalDocs},
            {QStringLiteral("totalConsultas"), totalConsultas}};
}
