// The till's cash session: opening with a float, the expected cash balance, withdrawals
// and closing with or without a count. Tables `caixa_sessao` and `caixa`.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "db/db_caixa.h"
#include "db/instrucaopreparada.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QTime>
#include <QSqlError>
#include <QSqlQuery>

namespace {

void definirErro(QString *erro, const QString &texto)
{
    if (erro)
        *erro = texto;
}

void avisar(const QString &onde, const QSqlQuery &q)
{
    qWarning().noquote() << "DB:" << onde << "falhou —" << q.lastError().text();
}

// Prepares, binds in order and runs; false at the first step that fails, with the
// query's own error kept (a failed prepare is not masked by a binding mismatch).
bool correr(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    if (!q.prepare(sql))
        return false;
    for (const QVariant &v : valores)
        q.addBindValue(v);
    return q.exec();
}

const QString FORMATO_MOMENTO = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The last moment stamped on a till: its documents, its sessions' openings and closings
// and its cash movements. Each maximum is the last entry of an index over the till and
// that moment (the expressions are the ones the indexes hold), so the answer costs a few
// pages however long the history grows.
const QString &sqlUltimoMomento()
{
    static const QString sql =
        QStringLiteral("SELECT MAX(m) FROM ("
                       "SELECT MAX(%1) AS m FROM docs WHERE posto = ? "
                       "UNION ALL SELECT MAX(data_abertura) FROM caixa_sessao WHERE posto = ? "
                       "UNION ALL SELECT MAX(data_fecho) FROM caixa_sessao WHERE posto = ? "
                       "UNION ALL SELECT MAX(d || ' ' || h) FROM caixa WHERE posto = ?)")
            .arg(DatabaseManager::sqlDataHoraDoc(QStringLiteral("d_doc"), QStringLiteral("h_doc")));
    return sql;
}

// A stamp's wall-clock date and time, held in UTC so that arithmetic on it is plain
// seconds (an hour change of the local zone would otherwise move or refuse it). Invalid
// for a text that is not "yyyy-MM-dd HH:mm:ss".
QDateTime momentoDeTexto(const QString &texto)
{
    const QDate data = QDate::fromString(texto.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime hora = QTime::fromString(texto.mid(11), QStringLiteral("HH:mm:ss"));
    if (texto.size() != 19 || !data.isValid() || !hora.isValid())
        return QDateTime();
    return QDateTime(data, hora, Qt::UTC);
}

QDateTime relogioDeParede(const QDateTime &agora)
{
    return QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()), Qt::UTC);
}

// How far behind the last stamp the clock may run before the screens warn: a few
// minutes are a clock drifting, not one set back.
const qint64 ATRASO_TOLERADO_S = 5 * 60;

// Null for the database when the close did not count the drawer.
QVariant valorOuNulo(bool presente, double valor)
{
    return presente ? QVariant(valor) : QVariant();
}

// Runs the cash write prepared in `q`. A failed statement is logged as `onde`, and its text
// becomes the last error (*ultimoErro) and the reason; a statement that touched no row
// fails with the text of `seNada` (the session it needed is not, or no longer, as it was).
bool gravarCaixa(QSqlQuery &q, const QString &onde, const char *seNada, QString *ultimoErro, QString *erro)
{
    if (!q.exec()) {
        *ultimoErro = q.lastError().text();
        avisar(onde, q);
        definirErro(erro, *ultimoErro);
        return false;
    }
    if (q.numRowsAffected() < 1) {
        definirErro(erro, I18n::t(QString::fromLatin1(seNada)));
        return false;
    }
    return true;
}

// The open session of till `posto` for a write by `operador`, read in that write's
// transaction: false with the reason when he is no longer an active user or no session
// is open.
bool sessaoAbertaPara(DatabaseManager *db, int operador, int posto, EstadoCaixa *estado, QString *erro)
{
    if (!db->operadorAtivoNaEscrita(operador, erro))
        return false;
    *estado = db->caixaEstado(posto);
    if (estado->aberta)
        return true;
    definirErro(erro, I18n::t(QStringLiteral("erro.caixa_nao_aberta")));
    return false;
}

} // namespace

QString dataHoraTexto(const QVariant &valor)
{
    if (valor.isNull())
        return QString();
    const QDateTime dt = valor.toDateTime();
    if (dt.isValid())
        return dt.toString(FORMATO_MOMENTO);
    return valor.toString();
}

QString DatabaseManager::sqlDataHoraDoc(const QString &colData, const QString &colHora)
{
    return QStringLiteral("(%1 || ' ' || %2)").arg(colData, colHora);
}

QString DatabaseManager::ultimoMomentoRegistado(int posto)
{
    // Kept prepared: every sale and every cash operation asks it.
    InstrucaoPreparada q(this, sqlUltimoMomento());
    if (!q.correr({posto, posto, posto, posto})) {
        qWarning().noquote() << "DB: último momento registado falhou —" << q.erro();
        return QString();
    }
    return q.next() ? q.value(0).toString() : QString();
}

bool DatabaseManager::notarRelogio(const QDateTime &agora, const QDateTime &registado)
{
    if (!registado.isValid() || agora >= registado) {
        relogioAtrasadoRegistado = false;
        return false;
    }
    const bool atrasado = agora.secsTo(registado) > ATRASO_TOLERADO_S;
    if (atrasado && !relogioAtrasadoRegistado) {
        qWarning().noquote() << QStringLiteral("DB: o relógio (%1) está atrás do último registo da loja (%2); "
                                               "os registos novos ficam com esse momento até o relógio o passar.")
                                    .arg(agora.toString(FORMATO_MOMENTO), registado.toString(FORMATO_MOMENTO));
        relogioAtrasadoRegistado = true;
    }
    return atrasado;
}

QDateTime DatabaseManager::momentoNuncaAtras(int posto, bool depoisDoUltimo)
{
    const QDateTime agora = relogioDeParede(agoraLocal());
    QDateTime minimo = momentoDeTexto(ultimoMomentoRegistado(posto));
    notarRelogio(agora, minimo);
    if (!minimo.isValid())
        return agora;
    if (depoisDoUltimo)
        minimo = minimo.addSecs(1);
    return agora < minimo ? minimo : agora;
}

QString DatabaseManager::avisoRelogioAtrasado(int posto)
{
    const QDateTime registado = momentoDeTexto(ultimoMomentoRegistado(posto));
    if (!notarRelogio(relogioDeParede(agoraLocal()), registado))
        return QString();
    return I18n::t(QStringLiteral("app.relogio_atrasado"),
                   {{QStringLiteral("momento"), registado.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))}});
}

int DatabaseManager::sessaoCaixaAberta(int posto)
{
    // Kept prepared: every sale asks it.
    InstrucaoPreparada q(this, QStringLiteral("SELECT id FROM caixa_sessao WHERE posto = ? AND estado = 'aberta' LIMIT 1"));
    if (!q.correr({posto})) {
        erroTexto = q.erro();
        qWarning().noquote() << "DB: sessão de caixa aberta falhou —" << erroTexto;
        return -1;
    }
    return q.next() ? q.value(0).toInt() : 0;
}

EstadoCaixa DatabaseManager::caixaEstado(int posto)
{
    EstadoCaixa estado;

    QSqlQuery s(bd);
    s.prepare(QStringLiteral(
        "SELECT s.id, s.data_abertura, s.saldo_inicial, COALESCE(u.nome, '') "
        "FROM caixa_sessao s LEFT JOIN utilizadores u ON u.id = s.operador_abertura "
        "WHERE s.posto = ? AND s.estado = 'aberta' LIMIT 1"));
    s.addBindValue(posto);
    if (!s.exec()) {
        erroTexto = s.lastError().text();
        avisar(QStringLiteral("estado da caixa"), s);
        return estado;
    }
    if (!s.next())
        return estado;

    estado.aberta = true;
    estado.sessao_id = s.value(0).toInt();
    estado.data_abertura = dataHoraTexto(s.value(1));
    estado.saldo_inicial = s.value(2).toDouble();
    estado.operador = s.value(3).toString();
    s.finish();

    const QString dataHoraDoc = sqlDataHoraDoc(QStringLiteral("d.d_doc"), QStringLiteral("d.h_doc"));

    // Cash taken by the documents since the opening: a document with payment rows brings
    // its cash rows; one recorded without them counts whole when it was paid in cash.
    double vendas = 0;
    const QVariantList desdeAbertura = {posto, estado.data_abertura};
    QSqlQuery v(bd);
    const QString sqlVendas = QStringLiteral(
                                  "SELECT COALESCE(SUM(CASE "
                                  "WHEN EXISTS (SELECT 1 FROM doc_pagamentos p WHERE p.doc_id = d.id) "
                                  "THEN (SELECT COALESCE(SUM(p.valor), 0) FROM doc_pagamentos p "
                                  "      WHERE p.doc_id = d.id AND p.metodo_cod = 2) "
                                  "WHEN d.num_form_pag = 2 THEN d.tot_valor ELSE 0 END), 0) "
                                  "FROM docs d WHERE d.posto = ? AND d.anulado = 0 AND %1 >= ?")
                                  .arg(dataHoraDoc);
    if (correr(v, sqlVendas, desdeAbertura) && v.next()) {
        vendas = v.value(0).toDouble();
    } else {
        avisar(QStringLiteral("vendas em numerário da sessão"), v);
        QSqlQuery f(bd);
        const QString sqlTotais = QStringLiteral("SELECT COALESCE(SUM(d.tot_valor), 0) FROM docs d "
                                                 "WHERE d.posto = ? AND d.num_form_pag = 2 AND d.anulado = 0 AND %1 >= ?")
                                      .arg(dataHoraDoc);
        if (correr(f, sqlTotais, desdeAbertura) && f.next())
            vendas = f.value(0).toDouble();
        else
            avisar(QStringLiteral("vendas em numerário da sessão (totais)"), f);
    }

    double movimentos = 0;
    QSqlQuery m(bd);
    if (correr(m,
               QStringLiteral("SELECT COALESCE(SUM(valor), 0) FROM caixa "
                              "WHERE sessao_id = ? AND mp = 1 AND COALESCE(tm, '') NOT IN ('A', 'F')"),
               {estado.sessao_id})
        && m.next())
        movimentos = m.value(0).toDouble();
    else
        avisar(QStringLiteral("movimentos da sessão de caixa"), m);

    estado.saldo = arredondarCentimos(estado.saldo_inicial + vendas + movimentos);
    return estado;
}

bool DatabaseManager::caixaAbrir(int operador_id, double fundo, QString *erro, int posto)
{
    if (!valorAceitavel(fundo)) {
        definirErro(erro, I18n::t(QStringLiteral("caixa.valor_msg")));
        return false;
    }
    // The opener is read in the opening's transaction: a user made inactive or deleted by
    // another program a moment ago opens nothing under his id.
    return emTransacao(
        [&](QString *e) {
            if (!operadorAtivoNaEscrita(operador_id, e))
                return false;
            const int aberta = sessaoCaixaAberta(posto);
            if (aberta > 0) {
                definirErro(e, I18n::t(QStringLiteral("erro.caixa_ja_aberta")));
                return false;
            }
            // Without an answer to "is a session open?" opening could make a second one.
            if (aberta < 0) {
                definirErro(e, erroTexto);
                return false;
            }

            const double saldoInicial = fundo < 0 ? 0.0 : arredondarCentimos(fundo);
            // After everything already stamped: a document or a closing of the same second
            // (or later, with the clock set back) stays with the session before.
            const QString abertura = momentoNuncaAtras(posto, true).toString(FORMATO_MOMENTO);
            QSqlQuery q(bd);
            // The condition repeats the look-up inside the insert, so no second open session
            // can slip in, whatever wrote the file.
            q.prepare(QStringLiteral(
                "INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial, uid) "
                "SELECT ?, 'aberta', ?, ?, ?, ? "
                "WHERE NOT EXISTS (SELECT 1 FROM caixa_sessao WHERE posto = ? AND estado = 'aberta')"));
            q.addBindValue(posto);
            q.addBindValue(abertura);
            q.addBindValue(operador_id);
            q.addBindValue(saldoInicial);
            q.addBindValue(db_novoUid());
            q.addBindValue(posto);
            return gravarCaixa(q, QStringLiteral("abertura da caixa"), "erro.caixa_ja_aberta", &erroTexto, e);
        },
        erro);
}

bool DatabaseManager::caixaFechar(int operador_id, double saldoContado, bool comContagem, double *esperado,
                                  double *diferenca, QString *erro, int posto)
{
    if (comContagem && !valorAceitavel(saldoContado)) {
        definirErro(erro, I18n::t(QStringLiteral("caixa.valor_msg")));
        return false;
    }
    // The closer is read in the closing's transaction, as the opener is at the opening.
    return emTransacao(
        [&](QString *e) {
            EstadoCaixa estado;
            if (!sessaoAbertaPara(this, operador_id, posto, &estado, e))
                return false;

            const double saldoEsperado = estado.saldo;
            const double contado = comContagem ? arredondarCentimos(saldoContado) : 0.0;
            const double dif = comContagem ? arredondarCentimos(contado - saldoEsperado) : 0.0;

            // Never before the session's last document, so its summary holds every one of them.
            const QString fecho = momentoNuncaAtras(posto).toString(FORMATO_MOMENTO);
            QSqlQuery q(bd);
            q.prepare(QStringLiteral(
                "UPDATE caixa_sessao SET estado = 'fechada', data_fecho = ?, "
                "operador_fecho = ?, saldo_esperado = ?, saldo_contado = ?, diferenca = ? "
                "WHERE id = ? AND estado = 'aberta'"));
            q.addBindValue(fecho);
            q.addBindValue(operador_id);
            q.addBindValue(saldoEsperado);
            q.addBindValue(valorOuNulo(comContagem, contado));
            q.addBindValue(valorOuNulo(comContagem, dif));
            q.addBindValue(estado.sessao_id);
            if (!gravarCaixa(q, QStringLiteral("fecho da caixa"), "erro.caixa_nao_aberta", &erroTexto, e))
                return false;
            if (esperado)
                *esperado = saldoEsperado;
            if (diferenca)
                *diferenca = dif;
            return true;
        },
        erro);
}

bool DatabaseManager::caixaMovimento(int operador_id, const QString &tipo, double valor, const QString &motivo,
                                     QString *erro, int posto)
{
    if (!valorAceitavel(valor)) {
        definirErro(erro, I18n::t(QStringLiteral("caixa.valor_msg")));
        return false;
    }
    // The operator, the balance and the open session are read in the movement's
    // transaction: nothing is recorded under a user another program has just made inactive
    // or deleted, nor beyond a balance that another till's write has just changed.
    return emTransacao(
        [&](QString *e) {
            EstadoCaixa estado;
            if (!sessaoAbertaPara(this, operador_id, posto, &estado, e))
                return false;
            const qint64 centimos = emCentimos(valor);
            if (centimos <= 0) {
                definirErro(e, I18n::t(QStringLiteral("caixa.valor_msg")));
                return false;
            }
            if (centimos > emCentimos(estado.saldo)) {
                const QString saldo = AppFiscal::moeda() + QString::number(estado.saldo, 'f', 2);
                definirErro(e, I18n::t(QStringLiteral("erro.valor_superior_saldo"), {{QStringLiteral("valor"), saldo}}));
                return false;
            }

            QString descricao = motivo.trimmed();
            if (descricao.isEmpty())
                descricao = tipo;
            descricao = descricao.left(255);

            // The line numbers are read inside the insert: a failed look-up fails the insert, and
            // the day of `cont` is the day stamped on the row.
            const QDateTime momento = momentoNuncaAtras(posto);
            const QString dia = momento.toString(QStringLiteral("yyyy-MM-dd"));
            QSqlQuery q(bd);
            q.prepare(QStringLiteral(
                "INSERT INTO caixa (xid, lid, posto, d, cont, mp, h, tm, tipo, doc_mov, tipo_doc, numero, "
                "operador, sessao_id, descricao, valor, des_info, uid) "
                "SELECT ?, (SELECT COALESCE(MAX(lid), 0) + 1 FROM caixa), ?, ?, "
                "(SELECT COALESCE(MAX(cont), 0) + 1 FROM caixa WHERE posto = ? AND d = ?), "
                "1, ?, 'S', ?, 'M', 0, 0, ?, ?, ?, ?, '', ? "
                "WHERE EXISTS (SELECT 1 FROM caixa_sessao WHERE id = ? AND estado = 'aberta')"));
            q.addBindValue(estado.sessao_id);
            q.addBindValue(posto);
            q.addBindValue(dia);
            q.addBindValue(posto);
            q.addBindValue(dia);
            q.addBindValue(momento.toString(QStringLiteral("HH:mm:ss")));
            q.addBindValue(tipo);
            q.addBindValue(operador_id);
            q.addBindValue(estado.sessao_id);
            q.addBindValue(descricao);
            q.addBindValue(-deCentimos(centimos));
            q.addBindValue(db_novoUid());
            q.addBindValue(estado.sessao_id);
            return gravarCaixa(q, QStringLiteral("movimento de caixa"), "erro.caixa_nao_aberta", &erroTexto, e);
        },
        erro);
}

bool DatabaseManager::periodoSessaoCaixa(int sessaoId, QString *de, QString *ate)
{
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT data_abertura, data_fecho FROM caixa_sessao WHERE id = ?"));
    q.addBindValue(sessaoId);
    if (!q.exec()) {
        erroTexto = q.lastError().text();
        avisar(QStringLiteral("período da sessão de caixa"), q);
        return false;
    }
    if (!q.next())
        return false;
    if (de)
        *de = dataHoraTexto(q.value(0));
    if (ate)
        *ate = dataHoraTexto(q.value(1));
    return true;
}

// ---- Invokable interface -------------------------------------------------------------

bool DatabaseManager::caixaAbertaQml(int posto)
{
    return caixaEstado(posto).aberta;
}

QVariantMap DatabaseManager::caixaEstadoQml(int posto)
{
    const EstadoCaixa e = caixaEstado(posto);
    return {
        {QStringLiteral("aberta"), e.aberta},
        {QStringLiteral("sessao_id"), e.sessao_id},
        {QStringLiteral("data_abertura"), e.data_abertura},
        {QStringLiteral("operador"), e.operador},
        {QStringLiteral("saldo_inicial"), e.saldo_inicial},
        {QStringLiteral("saldo"), e.saldo},
    };
}

QVariantMap DatabaseManager::caixaAbrirQml(int operador_id, double fundo, int posto)
{
    QString erro;
    const bool ok = caixaAbrir(operador_id, fundo, &erro, posto);
    return db_resultado(ok, erro);
}

QVariantMap DatabaseManager::caixaFecharQml(int operador_id, double saldoContado, bool comContagem, int posto)
{
    QString erro;
    double esperado = 0;
    double diferenca = 0;
    const bool ok = caixaFechar(operador_id, saldoContado, comContagem, &esperado, &diferenca, &erro, posto);
    return {
        {QStringLiteral("ok"), ok},
        {QStringLiteral("erro"), ok ? QString() : erro},
        {QStringLiteral("esperado"), ok ? esperado : 0.0},
        {QStringLiteral("diferenca"), ok ? diferenca : 0.0},
    };
}

QVariantMap DatabaseManager::caixaMovimentoQml(int operador_id, const QString &tipo, double valor,
                                               const QString &motivo, int posto)
{
    QString erro;
    const bool ok = caixaMovimento(operador_id, textoValido(tipo), valor, textoValido(motivo), &erro, posto);
    return db_resultado(ok, erro);
}
