// PIN authentication, role permissions, the user's own language and the invokable
// bridges to the translations.
#include "app/databasemanager.h"

#include "app/i18n.h"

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

bool DatabaseManager::operadorEhSuperUser(int operadorId)
{
    if (operadorId <= 0)
        return false;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT super_user FROM utilizadores WHERE id = :id LIMIT 1")))
        return false;
    q.bindValue(QStringLiteral(":id"), operadorId);
    return q.exec() && q.next() && q.value(0).toInt() == 1;
}

bool DatabaseManager::operadorPodeGerirUtilizadores(int operadorId)
{
    if (operadorId <= 0)
        return false;
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT gestor_pos, super_user FROM utilizadores WHERE id = :id LIMIT 1")))
        return false;
    q.bindValue(QStringLiteral(":id"), operadorId);
    if (!q.exec() || !q.next())
        return false;
    return q.value(0).toInt() == 1 || q.value(1).toInt() == 1;
}

bool DatabaseManager::operadorPodePermissao(int operadorId, const QString &chave)
{
    // The role table only takes rights away, but a check that cannot be made refuses:
    // no operator, an unknown user or a failed statement never opens a guarded action.
    if (operadorId < 1)
        return false;

    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("SELECT papel, super_user FROM utilizadores WHERE id = :id LIMIT 1")))
        return false;
    q.bindValue(QStringLiteral(":id"), operadorId);
    if (!q.exec() || !q.next())
        return false;
    if (q.value(1).toInt() == 1)
        return true;
    const QString papel = q.value(0).toString().trimmed();
    if (papel.isEmpty())
        return true;

    QSqlQuery p(bd);
    if (!p.prepare(QStringLiteral("SELECT permitido FROM papel_permissoes "
                                  "WHERE papel = :papel AND grupo = :grupo LIMIT 1")))
        return false;
    p.bindValue(QStringLiteral(":papel"), papel);
    p.bindValue(QStringLiteral(":grupo"), chave);
    if (!p.exec())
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
