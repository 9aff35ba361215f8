// Named backups of the database file, their list and restore, and the unblocking of the
// synchronisation by a super user.

#include "db/db_manutencao.h"
#include "db/db_seccoes.h"

#include "app/databasemanager.h"
#include "app/ficheirosprivados.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "app/trabalhoexclusivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <future>

namespace {

QString pastaBackups(const QString &caminhoBd)
{
    return QFileInfo(caminhoBd).absolutePath() + QStringLiteral("/backups");
}

// The sync unblocked: "0" with the empty motive (the empty text, never NULL).
bool gravarDesbloqueio(DatabaseManager *db, QString *erro)
{
    return db_gravarConfigVerificado(db, QStringLiteral("sync_bloqueado"), QStringLiteral("0"), erro)
           && db_gravarConfigVerificado(db, QStringLiteral("sync_bloqueado_motivo"), QStringLiteral(""), erro);
}

// The sync blocked with the motive "backup", written into a copy of the store on the
// copy's own connection.
bool gravarBloqueioNoFicheiro(QSqlDatabase &copia, QString *erro)
{
    return db_gravarConfig(copia, QStringLiteral("sync_bloqueado"), QStringLiteral("1"), erro)
           && db_gravarConfig(copia, QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup"), erro);
}

} // namespace

QString DatabaseManager::nomeBackupLimpo(const QString &nome)
{
    static const QRegularExpression proibidos(QStringLiteral("[^A-Za-z0-9 _-]"));
    // Mended first: the expression works on valid text only, and a lone surrogate would
    // otherwise reach the file name.
    QString limpo = textoValido(nome).trimmed();
    limpo.remove(proibidos);
    limpo.replace(QLatin1Char(' '), QLatin1Char('_'));
    return limpo.isEmpty() ? QStringLiteral("backup") : limpo;
}

bool DatabaseManager::fazerBackupManual(const QString &nome, QString *caminho, QString *erro)
{
    if (caminhoBd.isEmpty()) {
        *erro = I18n::t(QStringLiteral("erro.backup_sem_caminho"));
        return false;
    }
    const QString momento = agoraLocal().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString pasta = pastaBackups(caminhoBd);
    if (!QDir().mkpath(pasta)) {
        *erro = I18n::t(QStringLiteral("erro.backup_pasta_falhou"), {{QStringLiteral("pasta"), pasta}});
        return false;
    }
    restringirAoDono(pasta);
    return db_copiaVerificada(this, pasta + QLatin1Char('/') + nomeBackupLimpo(nome) + QLatin1Char('_') + momento,
                              QStringLiteral(".sqlite"), caminho, erro);
}

QVariantMap DatabaseManager::fazerBackupManualQml(const QString &nome)
{
    QString caminho;
    QString erro;
    const bool ok = fazerBackupManual(nome, &caminho, &erro);
    QVariantMap r = db_resultado(ok, erro);
    r.insert(QStringLiteral("caminho"), caminho);
    return r;
}

QVariantList DatabaseManager::listarBackupsQml()
{
    QVariantList lista;
    if (caminhoBd.isEmpty())
        return lista;
    const QDir pasta(pastaBackups(caminhoBd));
    if (!pasta.exists())
        return lista;
    QFileInfoList ficheiros = pasta.entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files);
    // Newest first; two files of the same instant by name, later names first.
    std::sort(ficheiros.begin(), ficheiros.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        return ta != tb ? ta > tb : a.fileName() > b.fileName();
    });
    for (const QFileInfo &f : ficheiros) {
        lista.append(QVariantMap{
            {QStringLiteral("nome"), f.fileName()},
            {QStringLiteral("caminho"), f.absoluteFilePath()},
            {QStringLiteral("dataHora"), f.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
        });
    }
    return lista;
}

bool DatabaseManager::reporBackup(const QString &caminhoRecebido, QString *erro)
{
    const QString caminho = textoValido(caminhoRecebido);
    const QString vivo = caminhoBd;
    if (vivo.isEmpty()) {
        *erro = I18n::t(QStringLiteral("erro.reposicao_sem_caminho"));
        return false;
    }
    TrabalhoExclusivo trabalho(this, Trabalho::ReposicaoBackup);
    if (!trabalho.obtido(erro))
        return false;
    if (!QFileInfo(caminho).isFile()) {
        *erro = I18n::t(QStringLiteral("erro.backup_nao_encontrado"), {{QStringLiteral("caminho"), caminho}});
        return false;
    }
    // The live store is not a backup, and copying it as a plain file would open it beside
    // the connection (dropping the connection's locks): nor is a backup whose WAL or journal
    // is another name of one of the live store's files.
    for (const QString &f : QStringList{caminho} + db_companheirosLidos(caminho)) {
        if (db_ehFicheiroDaBase(vivo, f)) {
            *erro = I18n::t(QStringLiteral("erro.backup_invalido"), {{QStringLiteral("caminho"), caminho}});
            return false;
        }
    }

    // From the safety copy to the replacement no other program may have the store open:
    // it would go on writing into the replaced file, and its sales would be lost.
    ExclusaoOutrosProgramas exclusao(this);
    if (!exclusao.obtida(erro))
        return false;

    // The backup is copied beside the live file, with the WAL or journal SQLite reads
    // beside it (a copy of a running store's folder keeps its last sales in its WAL), given
    // the blocked state and checked there, whole (every index against its table), so the
    // file that takes the live one's place is the very one that passed and holds all that
    // SQLite reads in the backup, and a restored store is never live without the blocked
    // state, even for an instant. The backup itself is only read, never opened by SQLite,
    // which could move its WAL into it.
    const QString falhaCopia = QStringLiteral("Falha ao copiar %1 para %2").arg(caminho, vivo);
    CopiaEmCurso reposta(vivo);
    bool mudou = false;
    if (!reposta.copiar(caminho, &mudou)) {
        *erro = mudou ? I18n::t(QStringLiteral("erro.backup_em_uso"), {{QStringLiteral("caminho"), caminho}})
                      : falhaCopia;
        return false;
    }
    // The check reads only that copy, through connections of its own on threads of its
    // own, so it runs while this thread keeps the live database in the safety copy: what
    // comes back if the backup fails later. Nothing changes unless both succeed.
    // The ids the live store has handed out stay handed out: the backup's marks are
    // raised to the live ones (db/db_seccoes.h).
    QList<QPair<QString, qint64>> marcas;
    if (!db_lerMarcasIdsUsados(this, &marcas, erro))
        return false;
    const auto escrever = [&marcas](QSqlDatabase &copia, QString *e) {
        return gravarBloqueioNoFicheiro(copia, e) && db_subirMarcasIdsUsados(copia, marcas, e);
    };
    QString detalhe;
    std::future<bool> verificacao = std::async(std::launch::async, [&reposta, &detalhe, &escrever] {
        return reposta.preparar(true, CopiaEmCurso::Verificacao::Integral, escrever, &detalhe);
    });
    QString copia;
    const bool guardada = copiaSegurancaTrocaLoja(&copia, erro);
    const bool valida = verificacao.get();
    if (!guardada)
        return false;
    // A restore refused from here on leaves the store as it was, and nothing beside it: the
    // safety copy of a store that did not change goes too (it holds every customer's tax
    // number, and a large store's size).
    auto recusar = [&](const QString &motivo) {
        db_removerFicheiroBd(copia);
        *erro = motivo;
        return false;
    };
    if (!valida)
        return recusar(I18n::t(QStringLiteral("erro.backup_invalido"), {{QStringLiteral("caminho"), caminho}}));
    // Copying a large backup takes a while: the job lock must still be this program's.
    QString perdido;
    if (!trabalho.continua(&perdido))
        return recusar(perdido);
    // The connection is closed either way, and the lock with it.
    const bool substituido = reposta.substituir(this, vivo);
    exclusao.largar();
    if (!substituido) {
        // The live file is as it was; only when it is open again is its safety copy of no use.
        if (ligarSqlite(vivo))
            return recusar(falhaCopia);
        *erro = falhaCopia;
        return false;
    }
    if (ligarSqlite(vivo))
        return true;

    // The restored file does not open: the previous database comes back from the safety
    // copy, and the connection with it.
    CopiaEmCurso anterior(vivo);
    if (anterior.copiar(copia) && anterior.substituir(this, vivo))
        ligarSqlite(vivo);
    *erro = I18n::t(QStringLiteral("erro.backup_religar_falhou"));
    return false;
}

QVariantMap DatabaseManager::reporBackupQml(const QString &caminho)
{
    QString erro;
    const bool ok = reporBackup(caminho, &erro);
    return db_resultado(ok, erro);
}

QVariantMap DatabaseManager::desbloquearSincronismoQml(int operadorId)
{
    // The super user is read in the unblock's transaction: one made inactive or deleted by
    // another program a moment ago unblocks nothing.
    bool recusado = false;
    QString erro;
    const bool ok = emTransacao(
        [&](QString *e) {
            if (!operadorEhSuperUser(operadorId)) {
                recusado = true;
                return false;
            }
            return gravarDesbloqueio(this, e);
        },
        &erro);
    if (recusado)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("erro"), QStringLiteral("super_user")}};
    if (!ok)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("erro"), erro}};
    return {{QStringLiteral("ok"), true}};
}

QVariantMap DatabaseManager::desbloquearComResetQml(int operadorId)
{
    QVariantMap r{{QStringLiteral("ok"), false}};
    if (!operadorEhSuperUser(operadorId)) {
        r.insert(QStringLiteral("erro"), QStringLiteral("super_user"));
        return r;
    }
    TrabalhoExclusivo trabalho(this, Trabalho::LimpezaLoja);
    QString recusa;
    if (!trabalho.obtido(&recusa)) {
        r.insert(QStringLiteral("erro"), recusa);
        return r;
    }
    // The unblock is written in the wipe's transaction: both happen or neither does. The
    // store stays the same, so its users stay until the pull brings them again: a server
    // that does not answer afterwards never leaves the till without a way in.
    QString copia;
    QString erro;
    bool copiaFeita = false;
    const bool ok = db_copiarEApagarDadosLoja(
        this, &copia, &erro, &copiaFeita,
        [this, operadorId](QString *e) {
            // Asked again in the wipe's transaction: the super user may have been made
            // inactive or deleted by another program while the safety copy was made.
            if (!operadorEhSuperUser(operadorId)) {
                *e = QStringLiteral("super_user");
                return false;
            }
            return gravarDesbloqueio(this, e)
                   && db_gravarConfigVerificado(this, QStringLiteral("sync_historico_verificado"),
                                                QStringLiteral("0"), e);
        },
        true);
    if (copiaFeita)
        r.insert(QStringLiteral("caminhoBackup"), copia);
    if (!ok) {
        r.insert(QStringLiteral("erro"), erro);
        return r;
    }
    r.insert(QStringLiteral("ok"), true);
    return r;
}
