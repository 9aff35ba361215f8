// Users of the till: listing, the checked save and the delete, with their invokable
// wrappers. A PIN is a login secret: it is bound, never put in a log line or an error text.
#include "app/databasemanager.h"
#include "app/textovalido.h"

#include "app/i18n.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Every character is a decimal digit of any script (Unicode category Nd); digits outside
// the basic plane are read as whole code points, not as their two halves.
bool soAlgarismos(const QString &texto)
{
    const QList<uint> pontos = texto.toUcs4();
    for (const uint c : pontos) {
        if (!QChar::isDigit(char32_t(c)))
            return false;
    }
    return true;
}

} // namespace

QList<Utilizador> DatabaseManager::listarUtilizadores()
{
    QList<Utilizador> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, nome, email, pin_code, idioma, ativo, usa_pos, gestor_pos, "
                                    "super_user, papel FROM utilizadores ORDER BY nome")))
        return lista;
    while (q.next()) {
        Utilizador u;
        u.id = q.value(0).toInt();
        u.nome = q.value(1).toString();
        u.email = q.value(2).toString();
        u.pin_code = q.value(3).toString();
        u.idioma = q.value(4).toString();
        u.ativo = q.value(5).toBool();
        u.usa_pos = q.value(6).toBool();
        u.gestor_pos = q.value(7).toBool();
        u.super_user = q.value(8).toBool();
        u.papel = q.value(9).toString();
        lista.append(u);
    }
    return lista;
}

bool DatabaseManager::gestaoSalvarUtilizador(const Utilizador &u, QString *erro)
{
    auto recusar = [erro](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };

    const QString nome = u.nome.trimmed();
    if (nome.isEmpty())
        return recusar(I18n::t(QStringLiteral("erro.nome_obrigatorio")));

    // An empty PIN would only be refused by the database's NOT NULL, with its raw text.
    const QString pin = u.pin_code.trimmed();
    if (pin.isEmpty() || !soAlgarismos(pin))
        return recusar(I18n::t(QStringLiteral("erro.pin_numerico")));
    {
        QSqlQuery q(bd);
        // Taking the PIN for free on a failed look-up could give two users the same login.
        if (!executarComValores(q, QStringLiteral("SELECT id FROM utilizadores WHERE pin_code = ? AND id != ?"),
                                {pin, u.id}, erro))
            return false;
        if (q.next())
            return recusar(I18n::t(QStringLiteral("erro.pin_em_uso")));
    }

    const QString email = u.email.trimmed();
    if (!email.isEmpty()) {
        static const QRegularExpression padraoEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
        if (!padraoEmail.match(email).hasMatch())
            return recusar(I18n::t(QStringLiteral("erro.email_invalido")));
    }

    const QVariantList valores{nome,
                               db_textoOuNulo(email),
                               pin,
                               db_textoOuNulo(u.idioma.trimmed()),
                               u.ativo ? 1 : 0,
                               u.usa_pos ? 1 : 0,
                               u.gestor_pos ? 1 : 0,
                               u.super_user ? 1 : 0,
                               db_textoOuNulo(u.papel.trimmed())};
    QSqlQuery q(bd);
    if (u.id <= 0)
        return executarComValores(q,
                                  QStringLiteral("INSERT INTO utilizadores (nome, email, pin_code, idioma, ativo, usa_pos, "
                                                 "gestor_pos, super_user, papel, uid, sync_pendente) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                                  QVariantList(valores) << db_novoUid(), erro);
    // The uid stays as it is: only an insert creates one.
    return executarComValores(q,
                              QStringLiteral("UPDATE utilizadores SET nome=?, email=?, pin_code=?, idioma=?, ativo=?, "
                                             "usa_pos=?, gestor_pos=?, super_user=?, papel=?, sync_pendente=1 "
                                             "WHERE id=?"),
                              QVariantList(valores) << u.id, erro);
}

bool DatabaseManager::garantirUidUtilizador(int id, QString *erro)
{
    QSqlQuery q(bd);
    return executarComValores(
        q, QStringLiteral("UPDATE utilizadores SET uid = ? WHERE id = ? AND (uid IS NULL OR uid = '')"),
        {db_novoUid(), id}, erro);
}

bool DatabaseManager::gestaoEliminarUtilizador(int id, QString *erro)
{
    {
        QSqlQuery q(bd);
        // Without a sure answer the delete could take away the opener of an open session.
        if (!executarComValores(q,
                                QStringLiteral("SELECT 1 FROM caixa_sessao WHERE estado = 'aberta' AND operador_abertura = ?"),
                                {id}, erro))
            return false;
        if (q.next()) {
            if (erro)
                *erro = I18n::t(QStringLiteral("erro.operador_caixa_aberta"));
            return false;
        }
    }
    QSqlQuery q(bd);
    return executarComValores(q, QStringLiteral("DELETE FROM utilizadores WHERE id = ?"), {id}, erro);
}

QVariantList DatabaseManager::listarUtilizadoresQml()
{
    QVariantList lista;
    for (const Utilizador &u : listarUtilizadores()) {
        lista.append(QVariantMap{{QStringLiteral("id"), u.id},
                                 {QStringLiteral("nome"), u.nome},
                                 {QStringLiteral("email"), u.email},
                                 {QStringLiteral("pin_code"), u.pin_code},
                                 {QStringLiteral("idioma"), u.idioma},
                                 {QStringLiteral("ativo"), u.ativo},
                                 {QStringLiteral("usa_pos"), u.usa_pos},
                                 {QStringLiteral("gestor_pos"), u.gestor_pos},
                                 {QStringLiteral("super_user"), u.super_user},
                                 {QStringLiteral("papel"), u.papel}});
    }
    return lista;
}

QVariantMap DatabaseManager::gestaoSalvarUtilizadorQml(int id, const QString &nome, const QString &email,
                                                       const QString &pinCode, const QString &idioma, bool ativo,
                                                       bool usaPos, bool gestorPos, bool superUser,
                                                       const QString &papel)
{
    Utilizador u;
    u.id = id;
    u.nome = textoValido(nome);
    u.email = textoValido(email);
    u.pin_code = textoValido(pinCode);
    u.idioma = textoValido(idioma);
    u.ativo = ativo;
    u.usa_pos = usaPos;
    u.gestor_pos = gestorPos;
    u.super_user = superUser;
    u.papel = textoValido(papel);
    QString erro;
    const bool ok = gestaoSalvarUtilizador(u, &erro);
    return db_resultado(ok, erro);
}

QVariantMap DatabaseManager::gestaoEliminarUtilizadorQml(int id)
{
    QString erro;
    const bool ok = gestaoEliminarUtilizador(id, &erro);
    return db_resultado(ok, erro);
}
