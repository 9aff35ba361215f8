// PIN authentication, role permissions, the user's own language and the invokable
// bridges to the translations.
#include "app/databasemanager.h"

#include "app/i18n.h"
#include "db/instrucaopreparada.h"

#include <QSqlQuery>
#include <QVariant>

bool DatabaseManager::autenticar(const QString &pin, int &id, QString &nome)
{
    // The PIN is only ever a bound value: never in the statement, a log or an error text.
    // Several users on one PIN can arrive from the central server; the lowest id wins.
    // An empty or blank PIN opens nothing, even for a user stored with one (a pull can
    // bring such a user): it would be a till anyone can walk up to.
    QSqlQuery q(bd);
    if (!pin.trimmed().isEmpty()
        && q.prepare(QStringLiteral("SELECT id, nome FROM utilizadores "
                                    "WHERE pin_code = :pin AND usa_pos = 1 AND ativo = 1 "
                                    "ORDER BY id LIMIT 1"))) {
        q.bindValue(QStringLiteral(":pin"), pin);
        if (q.exec() && q.next()) {
            id = q.value(0).toInt();
            nome = q.value(1).toString();
            return true;
        }
    }
    erroTexto = I18n::t(QStringLiteral("erro.pin_invalido"));
    return false;
}

QVariantMap DatabaseManager::autenticarQml(const QString &pin)
{
    int id = 0;
    QString nome;
    const bool ok = autenticar(pin, id, nome);
    if (ok)
        I18n::aplicarIdiomaUtilizador(this, id);
    return {
        {QStringLiteral("ok"), ok},
        {QStringLiteral("id"), ok ? id : 0},
        {QStringLiteral("nome"), ok ? nome : QString()},
        {QStringLiteral("erro"), ok ? QString() : erroTexto},
    };
}

bool DatabaseManager::direitosOperador(int operadorId, DireitosOperador *direitos, QString *erro)
{
    // Read again at every check: another program may have made the user inactive or
    // deleted him a moment ago, and his rights end there. Kept prepared: the order screen
    // asks before every payment.
    *direitos = DireitosOperador();
    if (operadorId < 1)
        return true;
    InstrucaoPreparada q(this, QStringLiteral("SELECT papel, gestor_pos, super_user FROM utilizadores "
                                              "WHERE id = ? AND ativo = 1 LIMIT 1"));
    if (!q.correr({operadorId})) {
        if (erro)
            *erro = q.erro();
        return false;
    }
    if (q.next()) {
        direitos->ativo = true;
        direitos->papel = q.value(0).toString().trimmed();
        direitos->gestor = q.value(1).toInt() == 1;
        direitos->superUser = q.value(2).toInt() == 1;
    }
    return true;
}

bool DatabaseManager::operadorAtivoNaEscrita(int operadorId, QString *erro)
{
    DireitosOperador d;
    if (!direitosOperador(operadorId, &d, erro))
        return false;
    if (d.ativo)
        return true;
    if (erro)
        *erro = I18n::t(QStringLiteral("erro.operador_inativo"));
    return false;
}

bool DatabaseManager::operadorEhSuperUser(int operadorId)
{
    DireitosOperador d;
    return direitosOperador(operadorId, &d) && d.superUser;
}

bool DatabaseManager::operadorPodeGerirUtilizadores(int operadorId)
{
    DireitosOperador d;
    return direitosOperador(operadorId, &d) && (d.gestor || d.superUser);
}

bool DatabaseManager::operadorPodePermissao(int operadorId, const QString &chave)
{
    // The role table only takes rights away, but a check that cannot be made refuses:
    // no operator, an unknown or inactive user or a failed statement never opens a
    // guarded action.
    DireitosOperador d;
    if (!direitosOperador(operadorId, &d) || !d.ativo)
        return false;
    if (d.superUser || d.papel.isEmpty())
        return true;

    InstrucaoPreparada p(this, QStringLiteral("SELECT permitido FROM papel_permissoes "
                                              "WHERE papel = ? AND grupo = ? LIMIT 1"));
    if (!p.correr({d.papel, chave}))
        return false;
    if (!p.next())
        return true;
    return p.value(0).toInt() != 0;
}

QString DatabaseManager::idiomaDoUtilizador(int id)
{
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT idioma FROM utilizadores WHERE id = :id LIMIT 1")))
        return QString();
    q.bindValue(QStringLiteral(":id"), id);
    if (!q.exec() || !q.next())
        return QString();
    return q.value(0).toString();
}

QString DatabaseManager::tQml(const QString &chave, const QVariantMap &vars)
{
    return I18n::t(chave, vars);
}

QString DatabaseManager::linguaAtualQml()
{
    return I18n::linguaAtual();
}
