// Stock deduction of a sale: each line lowers the stock of its article, or of the
// components of the article's recipe in force, in proportion to the recipe's yield. Every
// deduction changes `artigos.stock` and the main warehouse's row and writes a
// `stock_movimentos` row for the central server. Problems never stop a sale: they are
// logged, and those met while writing come back as messages.

#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "db/instrucaopreparada.h"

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

// One movement of a sale's deduction, planned before any is written.
struct MovimentoPlaneado {
    int artigo = 0;           // the article deducted: the one sold, or a recipe's component
    double qtd = 0;           // negative
    QString obs;              // "Ficha: " and the sale line's description, for a component
    bool componente = false;
    QString designacaoLinha;  // the sale line's description and quantity, for the log
    double quantidadeLinha = 0;
    QString erro;             // why it was not applied; empty once applied
};

struct MovimentoAplicado {
    QString erro;
    bool escrita = false; // the failure came from a write (the database's own text)
};

// One movement without a savepoint of its own: the article's stock, its main-warehouse
// row and the movement row. The caller undoes what a failure left half-written.
MovimentoAplicado aplicarMovimento(DatabaseManager *db, int artigo_id, int armazem_id, double qtd,
                                   const QString &tipo, qint64 doc_id, const QString &doc_type,
                                   const QString &doc_serie, int numero, int operador_id, const QString &obs)
{
    MovimentoAplicado r;
    QString codigo;
    QString designacao;
    double antes = 0;
    {
        InstrucaoPreparada a(db, QStringLiteral("SELECT codigo, designacao, stock FROM artigos WHERE id = ?"));
        if (!a.executar({artigo_id}) || !a.next()) {
            r.erro = I18n::t(QStringLiteral("erro.artigo_nao_encontrado"));
            return r;
        }
        codigo = a.value(0).toString();
        designacao = a.value(1).toString();
        antes = a.value(2).toDouble();
    }
    r.escrita = true;

    // Stock figures are kept at their stored precision (thousandths), so a run of
    // deductions never drifts into 7.6000000000000005.
    if (!InstrucaoPreparada(db, QStringLiteral("UPDATE artigos SET stock = ROUND(stock + ?, 3) WHERE id = ?"))
             .executar({qtd, artigo_id}, &r.erro))
        return r;

    if (armazem_id > 0
        && !InstrucaoPreparada(db, QStringLiteral("INSERT INTO stock_armazem (artigo_id, armazem_id, stock) "
                                                  "VALUES (?, ?, ROUND(?, 3)) ON CONFLICT (artigo_id, armazem_id) "
                                                  "DO UPDATE SET stock = ROUND(stock + ?, 3)"))
                .executar({artigo_id, armazem_id, qtd, qtd}, &r.erro))
        return r;

    InstrucaoPreparada(db, QStringLiteral("INSERT INTO stock_movimentos (artigo_id, armazem_id, codigo, designacao, "
                                          "tipo, qtd, stock_antes, stock_depois, doc_id, doc_type, doc_serie, numero, "
                                          "num_operador, obs, uid) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        .executar({artigo_id, db_idOuNulo(armazem_id), codigo, designacao, tipo, qtd,
                   antes, arredondarMilesimas(antes + qtd), db_idOuNulo(doc_id), doc_type, doc_serie, numero,
                   db_idOuNulo(operador_id), db_textoOuNulo(obs), db_novoUid()},
                  &r.erro);
    return r;
}

} // namespace

int DatabaseManager::armazemPrincipalId()
{
    {
        InstrucaoPreparada q(this, QStringLiteral("SELECT id FROM armazens WHERE principal = 1 AND ativo = 1 "
                                                  "ORDER BY id LIMIT 1"));
        if (q.executar({}) && q.next())
            return q.value(0).toInt();
    }
    InstrucaoPreparada outro(this, QStringLiteral("SELECT id FROM armazens WHERE ativo = 1 ORDER BY id LIMIT 1"));
    if (outro.executar({}) && outro.next())
        return outro.value(0).toInt();
    return 0;
}

double DatabaseManager::fichaTecnicaAtiva(int artigo_id, QList<ComponenteFicha> &componentes)
{
    componentes.clear();

    // The version in force: started today or earlier, the latest start first and, on the
    // same day, the latest version.
    int versao = 0;
    double rendimento = 1.0;
    {
        InstrucaoPreparada v(this, QStringLiteral("SELECT id, rendimento FROM ficha_versoes "
                                                  "WHERE artigo_id = ? AND data_inicio <= date('now','localtime') "
                                                  "ORDER BY data_inicio DESC, id DESC LIMIT 1"));
        if (!v.executar({artigo_id}) || !v.next())
            return 1.0;
        versao = v.value(0).toInt();
        rendimento = v.value(1).toDouble();
    }

    InstrucaoPreparada c(this, QStringLiteral("SELECT c.ingrediente_id, a.codigo, a.designacao, c.quantidade, "
                                              "COALESCE(a.baixa_stock, 0) "
                                              "FROM artigo_componentes c JOIN artigos a ON a.id = c.ingrediente_id "
                                              "WHERE c.versao_id = ? ORDER BY c.id"));
    if (c.executar({versao})) {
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
    // The stock, the warehouse row and the movement row go together: a stock figure
    // that changed without its movement could never be explained or sent.
    QString erro;
    if (!InstrucaoPreparada(this, QStringLiteral("SAVEPOINT movimento_stock")).executar({}, &erro))
        return erro;
    const MovimentoAplicado r = aplicarMovimento(this, artigo_id, armazem_id, qtd, tipo, doc_id, doc_type, doc_serie,
                                                 numero, operador_id, obs);
    erro = r.erro;
    if (erro.isEmpty())
        InstrucaoPreparada(this, QStringLiteral("RELEASE SAVEPOINT movimento_stock")).executar({}, &erro);
    if (erro.isEmpty())
        return QString();
    InstrucaoPreparada(this, QStringLiteral("ROLLBACK TO SAVEPOINT movimento_stock")).executar({});
    InstrucaoPreparada(this, QStringLiteral("RELEASE SAVEPOINT movimento_stock")).executar({});
    if (r.escrita)
        erroTexto = erro;
    return erro;
}

QStringList DatabaseManager::baixarStockVenda(const QList<ItemComanda> &itens, qint64 doc_id,
                                              const QString &doc_type, const QString &doc_serie,
                                              int numero, int operador_id)
{
    const int armazem = armazemPrincipalId();
    const QString tipo = QStringLiteral("venda");

    // First every line is matched to its article or its recipe's components, which only
    // reads and logs; then the movements are written.
    QList<MovimentoPlaneado> plano;
    for (const ItemComanda &item : itens) {
        if (!(item.quantidade > 0)) {
            qWarning() << "Stock: item ignorado (qtd<=0) — designacao=" << item.designacao;
            continue;
        }

        const QString codigo = item.codigo.trimmed();
        if (item.artigo_id < 1 && codigo.isEmpty()) {
            qWarning() << "Stock: item sem artigo_id nem código —" << item.designacao << "— stock não desconta.";
            continue;
        }
        int artigo = 0;
        bool baixa = false;
        {
            QString erro;
            InstrucaoPreparada a(this, item.artigo_id >= 1
                                           ? QStringLiteral("SELECT id, COALESCE(baixa_stock, 0) FROM artigos WHERE id = ?")
                                           : QStringLiteral("SELECT id, COALESCE(baixa_stock, 0) FROM artigos "
                                                            "WHERE codigo = ? ORDER BY id LIMIT 1"));
            if (!a.executar({item.artigo_id >= 1 ? QVariant(item.artigo_id) : QVariant(codigo)}, &erro)) {
                qWarning() << "Stock: falha ao pesquisar artigo" << item.designacao << "—" << erro;
                continue;
            }
            if (!a.next()) {
                qWarning() << "Stock: artigo NÃO encontrado (artigo_id=" << item.artigo_id << "codigo=" << item.codigo
                           << "designacao=" << item.designacao << ") — stock não desconta.";
                continue;
            }
            artigo = a.value(0).toInt();
            baixa = a.value(1).toInt() != 0;
        }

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
                plano.append({c.ingrediente_id, -q, QStringLiteral("Ficha: ") + item.designacao, true,
                              item.designacao, item.quantidade, QString()});
            }
            continue;
        }

        if (!baixa) {
            qWarning() << "Stock: artigo" << item.designacao << "(id" << artigo << ") tem baixa_stock=0 na BD — não desconta"
                       << "(se devia descontar, activa \"Controla stock\" em Admin > Artigos).";
            continue;
        }
        plano.append({artigo, -item.quantidade, QString(), false, item.designacao, item.quantidade, QString()});
    }

    // One savepoint around the whole deduction: each movement stays all or nothing, but a
    // savepoint per movement made the database copy every page it touched into its
    // sub-journal and free that memory again, movement after movement (the allocator then
    // kept returning heap to the system and taking it back). When a movement fails, the
    // deduction goes back to the savepoint and the movements before it are written again,
    // so the failed one leaves nothing and the others are applied once.
    const bool exterior = InstrucaoPreparada(this, QStringLiteral("SAVEPOINT baixa_stock")).executar({});
    for (bool refazer = true; refazer;) {
        refazer = false;
        for (MovimentoPlaneado &m : plano) {
            if (!m.erro.isEmpty())
                continue;
            if (!exterior) {
                // No savepoint of its own for the deduction: each movement keeps its own.
                m.erro = registarMovimentoStock(m.artigo, armazem, m.qtd, tipo, doc_id, doc_type, doc_serie, numero,
                                                operador_id, m.obs);
                continue;
            }
            const MovimentoAplicado r = aplicarMovimento(this, m.artigo, armazem, m.qtd, tipo, doc_id, doc_type,
                                                         doc_serie, numero, operador_id, m.obs);
            if (r.erro.isEmpty())
                continue;
            m.erro = r.erro;
            if (r.escrita)
                erroTexto = r.erro;
            InstrucaoPreparada(this, QStringLiteral("ROLLBACK TO SAVEPOINT baixa_stock")).executar({});
            refazer = true;
            break;
        }
    }
    if (exterior)
        InstrucaoPreparada(this, QStringLiteral("RELEASE SAVEPOINT baixa_stock")).executar({});

    QStringList erros;
    for (const MovimentoPlaneado &m : std::as_const(plano)) {
        if (m.componente) {
            if (!m.erro.isEmpty())
                erros << QStringLiteral("ingrediente %1: %2").arg(m.artigo).arg(m.erro);
        } else if (!m.erro.isEmpty()) {
            erros << QStringLiteral("artigo %1: %2").arg(m.artigo).arg(m.erro);
            qWarning() << "Stock: falha ao descontar artigo (id" << m.artigo << ")" << m.designacaoLinha << "—" << m.erro;
        } else {
            qDebug() << "Stock: OK — artigo (id" << m.artigo << ")" << m.designacaoLinha << "descontado"
                     << m.quantidadeLinha;
        }
    }
    return erros;
}
