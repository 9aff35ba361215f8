#include "support/vendasteste.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

bool correrTeste(QSqlQuery &q, const QString &sql, const QVariantList &valores)
{
    q.prepare(sql);
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (q.exec())
        return true;
    qWarning().noquote() << "SQL de teste falhou:" << q.lastError().text() << sql;
    return false;
}

} // namespace

int criarArtigoTeste(BdTeste &t, const QString &codigo, const QString &designacao, double preco, double iva,
                     bool baixaStock, double stock)
{
    QSqlQuery q(t.db()->baseDados());
    if (!correrTeste(q,
                     QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, iva, baixa_stock, stock) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     {codigo, designacao, preco, iva, baixaStock ? 1 : 0, stock}))
        return -1;
    return q.lastInsertId().toInt();
}

int criarFichaTeste(BdTeste &t, int artigoId, const QString &dataInicio, double rendimento,
                    const QList<QPair<int, double>> &componentes)
{
    QSqlQuery q(t.db()->baseDados());
    if (!correrTeste(q, QStringLiteral("INSERT INTO ficha_versoes (artigo_id, data_inicio, rendimento) VALUES (?, ?, ?)"),
                     {artigoId, dataInicio, rendimento}))
        return -1;
    const int versao = q.lastInsertId().toInt();
    for (const auto &c : componentes) {
        QSqlQuery ins(t.db()->baseDados());
        if (!correrTeste(ins,
                         QStringLiteral("INSERT INTO artigo_componentes (artigo_id, versao_id, ingrediente_id, "
                                        "quantidade) VALUES (?, ?, ?, ?)"),
                         {artigoId, versao, c.first, c.second}))
            return -1;
    }
    return versao;
}

ItemComanda linhaTeste(int artigoId, const QString &codigo, const QString &designacao, double preco, double iva,
                       double quantidade)
{
    ItemComanda item;
    item.artigo_id = artigoId;
    item.codigo = codigo;
    item.designacao = designacao;
    item.preco_unit = preco;
    item.iva = iva;
    item.quantidade = quantidade;
    return item;
}

ParcelaPagamento parcelaTeste(const QString &metodo, double valor, double recebido)
{
    ParcelaPagamento p;
    p.metodo = metodo;
    p.valor = valor;
    p.recebido = recebido;
    return p;
}

bool abrirCaixaTeste(BdTeste &t)
{
    QString erro;
    return t.db()->caixaAbrir(1, 50.0, &erro, 1);
}

QByteArray textoHashTeste(const QString &dDoc, const QString &hDoc, const QString &docType, const QString &serie,
                          int numero, double total, const QByteArray &keyBinAnterior)
{
    const QString texto = QStringLiteral("%1;%1T%2;%3 %4/%5;%6;%7")
                              .arg(dDoc, hDoc, docType, serie)
                              .arg(numero)
                              .arg(QString::number(total, 'f', 2), QString::fromLatin1(keyBinAnterior.toBase64()));
    return texto.toUtf8();
}
