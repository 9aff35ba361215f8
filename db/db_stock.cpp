// Stock deduction of a sale: each line lowers the stock of its article, or of the
// components of the article's recipe in force, in proportion to the recipe's yield. Every
// deduction changes `artigos.stock` and the main warehouse's row and writes a
// `stock_movimentos` row for the central server. Problems never stop a sale: they are
// logged, and those met while writing come back as messages.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A quantity rounded to thousandths (the stored precision), halves away from zero, as a
// decimal amount: 0.1875 gives 0.188.
double arredondarMilesimas(double qtd)
{
    return static_cast<double>(emCentimos(qtd * 10.0)) / 1000.0;
}

QVariant inteiroOuNulo(qint64 valor)
{
    return valor < 1 ? QVariant() : QVariant(valor);
}

} // namespace

int DatabaseManager::armazemPrincipalId()
{
    QSqlQuery q(bd);
    if (db_executarComValores(q, QStringLiteral("SELECT id FROM armazens WHERE principal = 1 AND ativo = 1 "
                                 "ORDER BY id LIMIT 1"),
               {})
        && q.next())
        return q.value(0).toInt();
    QSqlQuery outro(bd);
    if (db_executarComValores(outro, QStringLiteral("SELECT id FROM armazens WHERE ativo = 1 ORDER BY id LIMIT 1"), {})
        && outro.next())
        return outro.value(0).toInt();
    return 0;
}

double DatabaseManager::fichaTecnicaAtiva(int artigo_id, QList<ComponenteFicha> &componentes)
{
    componentes.clear();

    // The version in force: started today or earlier, the latest start first and, on the
    // same day, the latest version.
    QSqlQuery v(bd);
    if (!db_executarComValores(v, QStringLiteral("SELECT id, rendimento FROM ficha_versoes "
                                  "WHERE artigo_id = ? AND data_inicio <= date('now','localtime') "
                                  "ORDER BY data_inicio DESC, id DESC LIMIT 1"),
                {artigo_id})
        || !v.next())
        return 1.0;
    const int versao = v.value(0).toInt();
    const double rendimento = v.value(1).toDouble();

    QSqlQuery c(bd);
    if (db_executarComValores(c, QStringLiteral("SELECT c.ingrediente_id, a.codigo, a.designacao, c.quantidade, "
                                 "COALESCE(a.baixa_stock, 0) "
                                 "FROM artigo_componentes c JOIN artigos a ON a.id = c.ingrediente_id "
                                 "WHERE c.versao_id = ? ORDER BY c.id"),
               {versao})) {
        while (c.next()) {
            ComponenteFicha comp;
            comp.ingrediente_id = c.value(0).toInt();
            comp.codigo = c.value(1).toString();
            comp.designacao = c.value(2).toString();
            comp.quantidade = c.value(3).toDouble();
            comp.baixa_stock = c.value(4).toInt() != 0;
            componentes.append(comp);
        }
    }
    return rendimento > 0 ? rendimento : 1.0;
}

QString DatabaseManager::registarMovimentoStock(int artigo_id, int armazem_id, double qtd,
                                                const QString &tipo, qint64 doc_id,
                                                const QString &doc_type, const QString &doc_serie,
                                                int numero, int operador_id, const QString &obs)
{
    if (artigo_id < 1)
        return QString();

    QSqlQuery a(bd);
    if (!db_executarComValores(a, QStringLiteral("SELECT codigo, designacao, stock FROM artigos WHERE id = ?"), {artigo_id})
        || !a.next())
        return I18n::t(QStringLiteral("erro.artigo_nao_encontrado"));
    const QString codigo = a.value(0).toString();
    const QString designacao = a.value(1).toString();
    const double antes = a.value(2).toDouble();
    a.finish();

    // The stock, the warehouse row and the movement row go together: a stock figure
    // that changed without its movement could never be explained or sent.
    QString erro;
    QSqlQuery sp(bd);
    if (!db_executarComValores(sp, QStringLiteral("SAVEPOINT movimento_stock"), {}, &erro))
        return erro;
    auto desfazer = [this](const QString &motivo) {
        QSqlQuery r(bd);
        db_executarComValores(r, QStringLiteral("ROLLBACK TO SAVEPOINT movimento_stock"), {});
        db_executarComValores(r, QStringLiteral("RELEASE SAVEPOINT movimento_stock"), {});
        erroTexto = motivo;
        return motivo;
    };

    // Stock figures are kept at their stored precision (thousandths), so a run of
    // deductions never drifts into 7.6000000000000005.
    QSqlQuery u(bd);
    if (!db_executarComValores(u, QStringLiteral("UPDATE artigos SET stock = ROUND(stock + ?, 3) WHERE id = ?"), {qtd, artigo_id},
                &erro))
        return desfazer(erro);

    if (armazem_id > 0) {
        QSqlQuery w(bd);
        if (!db_executarComValores(w,
                    QStringLiteral("INSERT INTO stock_armazem (artigo_id, armazem_id, stock) VALUES (?, ?, ROUND(?, 3)) "
                                   "ON CONFLICT (artigo_id, armazem_id) DO UPDATE SET stock = ROUND(stock + ?, 3)"),
                    {artigo_id, armazem_id, qtd, qtd}, &erro))
            return desfazer(erro);
    }

    QSqlQuery m(bd);
    if (!db_executarComValores(m,
                QStringLiteral("INSERT INTO stock_movimentos (artigo_id, armazem_id, codigo, designacao, tipo, qtd, "
                               "stock_antes, stock_depois, doc_id, doc_type, doc_serie, numero, num_operador, obs, uid) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {artigo_id, armazem_id > 0 ? QVariant(armazem_id) : QVariant(), codigo, designacao, tipo, qtd,
                 antes, arredondarMilesimas(antes + qtd), inteiroOuNulo(doc_id), doc_type, doc_serie, numero,
                 inteiroOuNulo(operador_id), obs.isEmpty() ? QVariant() : QVariant(obs), db_novoUid()},
                &erro))
        return desfazer(erro);

    QSqlQuery fim(bd);
    if (!db_executarComValores(fim, QStringLiteral("RELEASE SAVEPOINT movimento_stock"), {}, &erro))
        return desfazer(erro);
    return QString();
}

QStringList DatabaseManager::baixarStockVenda(const QList<ItemComanda> &itens, qint64 doc_id,
                                              const QString &doc_type, const QString &doc_serie,
                                              int numero, int operador_id)
{
    QStringList erros;
    const int armazem = armazemPrincipalId();
    const QString tipo = QStringLiteral("venda");

    for (const ItemComanda &item : itens) {
        if (!(item.quantidade > 0)) {
            qWarning() << "Stock: item ignorado (qtd<=0) — designacao=" << item.designacao;
            continue;
        }

        QSqlQuery a(bd);
        bool encontrado = false;
        QString erro;
        if (item.artigo_id >= 1) {
            encontrado = db_executarComValores(a, QStringLiteral("SELECT id, COALESCE(baixa_stock, 0) FROM artigos WHERE id = ?"),
                                {item.artigo_id}, &erro);
        } else {
            const QString codigo = item.codigo.trimmed();
            if (codigo.isEmpty()) {
                qWarning() << "Stock: item sem artigo_id nem código —" << item.designacao
                           << "— stock não desconta.";
                continue;
            }
            encontrado = db_executarComValores(a,
                                QStringLiteral("SELECT id, COALESCE(baixa_stock, 0) FROM artigos "
                                               "WHERE codigo = ? ORDER BY id LIMIT 1"),
                                {codigo}, &erro);
        }
        if (!encontrado) {
            qWarning() << "Stock: falha ao pesquisar artigo" << item.designacao << "—" << erro;
            continue;
        }
        if (!a.next()) {
            qWarning() << "Stock: artigo NÃO encontrado (artigo_id=" << item.artigo_id << "codigo=" << item.codigo
                       << "designacao=" << item.designacao << ") — stock não desconta.";
            continue;
        }
        const int artigo = a.value(0).toInt();
        const bool baixa = a.value(1).toInt() != 0;
        a.finish();

        QList<ComponenteFicha> componentes;
        const double rendimento = fichaTecnicaAtiva(artigo, componentes);
        qDebug() << "Stock: item" << item.designacao << "artigo_id=" << artigo << "baixa_stock=" << baixa
                 << "n_componentes_ficha=" << componentes.size() << "rendimento=" << rendimento;

        if (!componentes.isEmpty()) {
            // A recipe deducts its components, whatever the article's own flag says.
            for (const ComponenteFicha &c : componentes) {
                if (!c.baixa_stock) {
                    qWarning() << "Stock: ingrediente" << c.codigo << c.designacao << "(id" << c.ingrediente_id
                               << ") tem baixa_stock=0 — não desconta.";
                    continue;
                }
                const double q = arredondarMilesimas(c.quantidade / rendimento * item.quantidade);
                if (c.ingrediente_id <= 0 || !(q > 0))
                    continue;
                const QString r = registarMovimentoStock(c.ingrediente_id, armazem, -q, tipo, doc_id, doc_type,
                                                         doc_serie, numero, operador_id,
                                                         QStringLiteral("Ficha: ") + item.designacao);
                if (!r.isEmpty())
                    erros << QStringLiteral("ingrediente %1: %2").arg(c.ingrediente_id).arg(r);
            }
            continue;
        }

        if (!baixa) {
            qWarning() << "Stock: artigo" << item.designacao << "(id" << artigo << ") tem baixa_stock=0 na BD — não desconta"
                       << "(se devia descontar, activa \"Controla stock\" em Admin > Artigos).";
            continue;
        }
        const QString r = registarMovimentoStock(artigo, armazem, -item.quantidade, tipo, doc_id, doc_type,
                                                 doc_serie, numero, operador_id, QString());
        if (!r.isEmpty()) {
            erros << QStringLiteral("artigo %1: %2").arg(artigo).arg(r);
            qWarning() << "Stock: falha ao descontar artigo (id" << artigo << ")" << item.designacao << "—" << r;
        } else {
            qDebug() << "Stock: OK — artigo (id" << artigo << ")" << item.designacao << "descontado"
                     << item.quantidade;
        }
    }
    return erros;
}
