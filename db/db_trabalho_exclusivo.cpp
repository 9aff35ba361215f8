// The one guard that keeps a sync run, a history restore, a backup restore, a wipe, a
// clearing and a store switch from overlapping. They all run on the GUI thread but wait
// for the server in nested event loops, where a timer or a button can start another.
// Another program on the same database file (a second start of the till) has its own
// guard, so the guard is also a lock beside the database (a lock the system holds on
// "<database>.lock" and frees when its holder dies): without it two programs would push
// the same rows, or one would wipe the store under the other's run.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/travaficheiro.h"
#include "db/db_manutencao.h"

#include <QFileInfo>

namespace {

// Each job's word in the lock file's label, and how a refusal names it.
struct NomeTrabalho {
    DatabaseManager::Trabalho trabalho;
    const char *palavra;
    const char *chave;
};

const NomeTrabalho NOMES_TRABALHOS[] = {
    {DatabaseManager::Trabalho::Sincronizacao, "sincronizacao", nullptr},
    {DatabaseManager::Trabalho::RestauroHistorico, "restauro_historico", "trabalho.restauro_historico"},
    {DatabaseManager::Trabalho::ReposicaoBackup, "reposicao_backup", "trabalho.reposicao_backup"},
    {DatabaseManager::Trabalho::LimpezaLoja, "limpeza_loja", "trabalho.limpeza_loja"},
    {DatabaseManager::Trabalho::LimpezaMovimentos, "limpeza_movimentos", "trabalho.limpeza_movimentos"},
    {DatabaseManager::Trabalho::ImportacaoLoja, "importacao_loja", "trabalho.importacao_loja"},
    {DatabaseManager::Trabalho::VerificacaoHistorico, "verificacao_historico", "trabalho.verificacao_historico"},
};

const NomeTrabalho &nomeDe(DatabaseManager::Trabalho trabalho)
{
    for (const NomeTrabalho &n : NOMES_TRABALHOS) {
        if (n.trabalho == trabalho)
            return n;
    }
    return NOMES_TRABALHOS[0];
}

// What a person is told when the lock file `caminho` could not be had.
QString textoRecusa(const QString &caminho, const TravaFicheiro::Recusa &recusa)
{
    if (recusa.motivo != TravaFicheiro::Recusa::Ocupada)
        return I18n::t(QStringLiteral("trabalho.trava_impossivel"),
                       {{QStringLiteral("ficheiro"), caminho}, {QStringLiteral("motivo"), recusa.detalhe}});
    // The label tells the job, unless its holder has not written it yet (or an older
    // program wrote another form).
    const QByteArray palavra = TravaFicheiro::trabalhoDoRotulo(recusa.rotulo);
    for (const NomeTrabalho &n : NOMES_TRABALHOS) {
        if (palavra == n.palavra)
            return DatabaseManager::mensagemTrabalhoEmCurso(n.trabalho);
    }
    return I18n::t(QStringLiteral("trabalho.em_curso_outro"), {{QStringLiteral("ficheiro"), caminho}});
}

} // namespace

QString DatabaseManager::caminhoTravaTrabalho() const
{
    if (caminhoBd.isEmpty())
        return QString();
    const QFileInfo bdInfo(caminhoBd);
    const QString canonico = bdInfo.canonicalFilePath();
    return (canonico.isEmpty() ? bdInfo.absoluteFilePath() : canonico) + QStringLiteral(".lock");
}

bool DatabaseManager::tentarIniciarTrabalhoExclusivo(Trabalho trabalho, QString *recusa)
{
    QString motivo;
    if (trabalhoExclusivo) {
        motivo = mensagemTrabalhoAtual();
    } else if (!caminhoBd.isEmpty()) {
        const QString caminho = caminhoTravaTrabalho();
        TravaFicheiro::Recusa r;
        auto trava = TravaFicheiro::tomar(caminho, nomeDe(trabalho).palavra, &r);
        if (!trava)
            motivo = textoRecusa(caminho, r);
        else
            travaTrabalho = std::move(trava);
    }
    if (motivo.isEmpty()) {
        esperarRegistoDosResumos();
        trabalhoExclusivo = true;
        trabalhoAtual = trabalho;
        // The lock is the store's only while the store is the file this connection opened.
        if (trabalhoContinua(&motivo))
            return true;
        terminarTrabalhoExclusivo();
    }
    if (recusa)
        *recusa = motivo;
    return false;
}

void DatabaseManager::terminarTrabalhoExclusivo()
{
    travaTrabalho.reset();
    trabalhoExclusivo = false;
}

bool DatabaseManager::trabalhoContinua(QString *erro) const
{
    if (!trabalhoExclusivo)
        return true;
    if (travaTrabalho && !travaTrabalho->aindaNomeada()) {
        *erro = I18n::t(QStringLiteral("trabalho.trava_perdida"), {{QStringLiteral("ficheiro"), travaTrabalho->caminho()}});
        return false;
    }
    // A store file moved away or replaced under the open connection: a lock taken under
    // its name would belong to another file.
    if (bd.isOpen() && identidadeAberta.existe && identidadeFicheiro(caminhoBd) != identidadeAberta) {
        *erro = I18n::t(QStringLiteral("trabalho.loja_substituida"), {{QStringLiteral("ficheiro"), caminhoBd}});
        return false;
    }
    return true;
}

QString DatabaseManager::mensagemTrabalhoEmCurso(Trabalho trabalho)
{
    const NomeTrabalho &n = nomeDe(trabalho);
    if (!n.chave)
        return I18n::t(QStringLiteral("gestao.sync_a_sincronizar"));
    return I18n::t(QStringLiteral("trabalho.em_curso"), {{QStringLiteral("trabalho"), I18n::t(QLatin1String(n.chave))}});
}
