// Users of the till: listing, the checked save and the delete, with their invokable
// wrappers. A PIN is a login secret: it is bound, never put in a log line or an error text.
#include "app/databasemanager.h"
#include "app/textovalido.h"

#include "app/i18n.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <functional>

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

// The users who keep the store open to every right: active super users who may log in
// at the till with a PIN. Without one, nobody could restore a backup, unblock the sync or
// manage users again, and only editing the file would let anyone in.
bool contarEntradas(DatabaseManager *db, int *n, QString *erro)
{
    QSqlQuery q(db->baseDados());
    if (!db->executarComValores(q,
                                QStringLiteral("SELECT COUNT(*) FROM utilizadores WHERE super_user = 1 AND ativo = 1 "
                                               "AND usa_pos = 1 AND TRIM(COALESCE(pin_code, '')) <> ''"),
                                {}, erro)
        || !q.next())
        return false;
    *n = q.value(0).toInt();
    return true;
}

// Runs the write `escrever` (inside the caller's transaction) and refuses it when it takes
// the last of those users away. A store that had none before (users received so) is not
// made worse by a write, so that write goes through.
bool mantemEntrada(DatabaseManager *db, QString *erro, const std::function<bool(QString *)> &escrever)
{
    int antes = 0;
    int depois = 0;
    if (!contarEntradas(db, &antes, erro) || !escrever(erro) || !contarEntradas(db, &depois, erro))
        return false;
    if (antes > 0 && depois < 1) {
        *erro = I18n::t(QStringLiteral("erro.ultima_entrada"));
        return false;
    }
    return true;
}

// The acting manager's rights, read in the write's transaction: a manager made inactive or
// deleted by another program changes no user from then on, and only a super user writes a
// row that is, or becomes, a super user's (else a manager could set a super user's PIN and
// log in with his rights). Operator 0 is a caller that acts for nobody logged in (the
// first-run wizard, the invokables): the store's own rules still bind it.
bool podeAlterarUtilizadorNaEscrita(DatabaseManager *db, int operadorId, int alvoId, bool alvoFicaSuper, QString *erro)
{
    if (operadorId <= 0)
        return true;
    DatabaseManager::DireitosOperador d;
    if (!db->direitosOperador(operadorId, &d, erro))
        return false;
    if (!d.ativo) {
        *erro = I18n::t(QStringLiteral("erro.operador_inativo"));
        return false;
    }
    if (!d.gestor && !d.superUser) {
        *erro = I18n::t(QStringLiteral("perm.negado_msg"));
        return false;
    }
    if (d.superUser)
        return true;
    bool alvoEhSuper = alvoFicaSuper;
    if (!alvoEhSuper && alvoId > 0) {
        QSqlQuery q(db->baseDados());
        if (!db->executarComValores(q, QStringLiteral("SELECT super_user FROM utilizadores WHERE id = ?"), {alvoId}, erro))
            return false;
        alvoEhSuper = q.next() && q.value(0).toInt() == 1;
    }
    if (alvoEhSuper) {
        *erro = I18n::t(QStringLiteral("gestao.config_util_super_admin_aviso"));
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

bool DatabaseManager::gestaoSalvarUtilizador(const Utilizador &u, QString *erro, int operadorId)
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

    const QString email = u.email.trimmed();
    const QVariantList valores{nome,
                               db_textoOuNulo(email),
                               pin,
                               db_textoOuNulo(u.idioma.trimmed()),
                               u.ativo ? 1 : 0,
                               u.usa_pos ? 1 : 0,
                               u.gestor_pos ? 1 : 0,
                               u.super_user ? 1 : 0,
                               db_textoOuNulo(u.papel.trimmed())};

    // The PIN, the acting manager's rights and the way in are read in the transaction that
    // writes: another program changing users at the same moment cannot slip between.
    return emTransacao(
        [&](QString *e) {
            if (!podeAlterarUtilizadorNaEscrita(this, operadorId, u.id, u.super_user, e))
                return false;
            {
                QSqlQuery q(bd);
                // Taking the PIN for free on a failed look-up could give two users the same login.
                if (!executarComValores(q, QStringLiteral("SELECT id FROM utilizadores WHERE pin_code = ? AND id != ?"),
                                        {pin, u.id}, e))
                    return false;
                if (q.next()) {
                    *e = I18n::t(QStringLiteral("erro.pin_em_uso"));
                    return false;
                }
            }
            if (!email.isEmpty()) {
                static const QRegularExpression padraoEmail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
                if (!padraoEmail.match(email).hasMatch()) {
                    *e = I18n::t(QStringLiteral("erro.email_invalido"));
                    return false;
                }
            }
            return mantemEntrada(this, e, [&](QString *ee) {
                QSqlQuery q(bd);
                if (u.id <= 0)
                    return executarComValores(
                        q,
                        QStringLiteral("INSERT INTO utilizadores (nome, email, pin_code, idioma, ativo, usa_pos, "
                                       "gestor_pos, super_user, papel, uid, sync_pendente) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                        QVariantList(valores) << db_novoUid(), ee);
                // The uid stays as it is: only an insert creates one.
                return executarComValores(
                    q,
                    QStringLiteral("UPDATE utilizadores SET nome=?, email=?, pin_code=?, idioma=?, ativo=?, "
                                   "usa_pos=?, gestor_pos=?, super_user=?, papel=?, sync_pendente=1 "
                                   "WHERE id=?"),
                    QVariantList(valores) << u.id, ee);
            });
        },
        erro);
}

bool DatabaseManager::garantirUidUtilizador(int id, QString *erro)
{
    QSqlQuery q(bd);
    return executarComValores(
        q, QStringLiteral("UPDATE utilizadores SET uid = ? WHERE id = ? AND (uid IS NULL OR uid = '')"),
        {db_novoUid(), id}, erro);
}

bool DatabaseManager::gestaoEliminarUtilizador(int id, QString *erro, int operadorId)
{
    return emTransacao(
        [&](QString *e) {
            if (!podeAlterarUtilizadorNaEscrita(this, operadorId, id, false, e))
                return false;
            {
                QSqlQuery q(bd);
                // Without a sure answer the delete could take away the opener of an open session.
                if (!executarComValores(
                        q, QStringLiteral("SELECT 1 FROM caixa_sessao WHERE estado = 'aberta' AND operador_abertura = ?"),
                        {id}, e))
                    return false;
                if (q.next()) {
                    *e = I18n::t(QStringLiteral("erro.operador_caixa_aberta"));
                    return false;
                }
            }
            return mantemEntrada(this, e, [&](QString *ee) {
                QSqlQuery q(bd);
                return executarComValores(q, QStringLiteral("DELETE FROM utilizadores WHERE id = ?"), {id}, ee);
            });
        },
        erro);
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
