// The history restore: the store's sales and cash history fetched from the central server
// and inserted at the till.

#include "sync/websyncclient.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "db/db_manutencao.h"
#include "db/leitorhistorico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool WebSyncClient::restaurarHistorico(QString *erro, int *totalDocs, int *totalConsultas)
{
    if (totalDocs)
        *totalDocs = 0;
    if (totalConsultas)
        *totalConsultas = 0;
    if (!pronto(erro, true))
        return false;
    TrabalhoExclusivo trabalho(db, DatabaseManager::Trabalho::RestauroHistorico);
    if (!trabalho.obtido(erro))
        return false;
    // The history of the store the database belongs to now, as a sync run takes it.
    acompanharLigacaoGuardada();
    if (!pronto(erro, true))
        return false;

    // A store's history may be far larger than the memory: the reply goes to a file in the
    // data folder as it arrives, and is read from there element by element. It holds the
    // customers' names and tax numbers, so it is the owner's alone, and it is a file of the
    // program's own temporary form, held by its lock while this restore lives: one that a
    // killed restore left is removed here and at every start, and no other file of the
    // folder ever is.
    const QString pasta = db->caminhoBaseDados().isEmpty() ? QDir::tempPath()
                                                           : QFileInfo(db->caminhoBaseDados()).absolutePath();
    db_removerCopiasInterrompidas(db->caminhoBaseDados());
    FicheiroEmCurso resposta(pasta + QStringLiteral("/resposta_restauro.json"), "restauro_historico");
    QFile ficheiro(resposta.caminho());
    if (!resposta.travado()
        || !ficheiro.open(QIODevice::ReadWrite | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString detalhe = resposta.travado() ? ficheiro.errorString() : resposta.caminho() + QStringLiteral(".lock");
        *erro = I18n::t(QStringLiteral("sync.erro_guardar_resposta"), {{QStringLiteral("erro"), detalhe}});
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
    // The transfer took long: the job lock must still be this program's before it writes.
    if (!trabalho.continua(erro))
        return false;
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
