/*
 * Prepares sales test data in two ways: the row helpers insert into the test database and hand
 * back the new id, while the line and payment helpers just fill structs in memory and touch no
 * table. An article's id feeds its recipe version, and the version's id then links the component
 * rows.
 */
#include "support/vendasteste.h"

#include <QVariant>

int criarArtigoTeste(BdTeste &t, const QString &codigo, const QString &designacao, double preco, double iva,
                     bool baixaStock, double stock)
{
    QVariant id;
    if (!t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, preco1, iva, baixa_stock, stock) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
               {codigo, designacao, preco, iva, baixaStock ? 1 : 0, stock}, &id))
        return -1;
    return id.toInt();
}

int criarFichaTeste(BdTeste &t, int artigoId, const QString &dataInicio, double rendimento,
                    const QList<QPair<int, double>> &componentes)
{
    QVariant id;
    if (!t.sql(QStringLiteral("INSERT INTO ficha_versoes (artigo_id, data_inicio, rendimento) VALUES (?, ?, ?)"),
               {artigoId, dataInicio, rendimento}, &id))
        return -1;
    const int versao = id.toInt();
    // An empty list gives a version without components and still returns its id. The loop stops at
    // the first component that is refused, and the caller then gets -1 in place of the version.
    for (const auto &c : componentes) {
        if (!t.sql(QStringLiteral("INSERT INTO artigo_componentes (artigo_id, versao_id, ingrediente_id, "
                                  "quantidade) VALUES (?, ?, ?, ?)"),
                   {artigoId, versao, c.first, c.second}))
            return -1;
    }
    return versao;
}

ItemComanda linhaTeste(int artigoId, const QString &codigo, const QString &designacao, double preco, double iva,
                       double quantidade, const QStringList &comentarios)
{
    ItemComanda item;
    item.artigo_id = artigoId;
    item.codigo = codigo;
    item.designacao = designacao;
    item.preco_unit = preco;
    item.iva = iva;
    item.quantidade = quantidade;
    item.comentarios = comentarios;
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
    // Receives the reason for a refusal but is not passed on: the caller learns just success or
    // failure.
    QString erro;
    return t.db()->caixaAbrir(1, 50.0, &erro, 1);
}

QByteArray textoHashTeste(const QString &dDoc, const QString &hDoc, const QString &docType, const QString &serie,
                          int numero, double total, const QByteArray &keyBinAnterior)
{
    // The first call fills %1 to %4, and each later one takes the lowest markers still open: %5,
    // then %6 and %7. For example, 2025-01-01, 12:00:00, FS, 250101A, 1 and a total of 10 give
    // "2025-01-01;2025-01-01T12:00:00;FS 250101A/1;10.00;". With an empty predecessor digest the
    // text ends in that last semicolon.
    const QString texto = QStringLiteral("%1;%1T%2;%3 %4/%5;%6;%7")
                              .arg(dDoc, hDoc, docType, serie)
                              .arg(numero)
                              .arg(QString::number(total, 'f', 2), QString::fromLatin1(keyBinAnterior.toBase64()));
    return texto.toUtf8();
}
