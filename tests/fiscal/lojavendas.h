#pragma once

// The store the sales tests sell in, shared by the programs that test recording a sale:
// store 3 with its tax number written with spaces, four articles (coffee and water in
// stock, a steak without stock control whose recipe takes 0.2 of meat, and the meat) and
// an open till.

#include "app/databasemanager.h"
#include "support/bdteste.h"
#include "support/vendasteste.h"

#include <QDate>
#include <QObject>
#include <QTest>

// The series a document of store `loja` takes this year.
inline QString serieEsperada(int loja)
{
    return QStringLiteral("%1%2%3A")
        .arg(QDate::currentDate().year() % 100, 2, 10, QLatin1Char('0'))
        .arg(loja, 2, 10, QLatin1Char('0'))
        .arg(1, 2, 10, QLatin1Char('0'));
}

// The fixture of a sales test: a fresh store per test function, opened in init() and
// closed in cleanup().
class TesteLojaVendas : public QObject
{
protected:
    BdTeste *t = nullptr;
    DatabaseManager *db() { return t->db(); }
    int cafe = 0, agua = 0, bitoque = 0, carne = 0;

    void abrirLoja()
    {
        t = new BdTeste;
        QVERIFY(t->ok());
        QVERIFY(t->sql(QStringLiteral("UPDATE config SET valor = '3' WHERE chave = 'sync_loja_id'")));
        QVERIFY(t->sql(QStringLiteral("UPDATE config SET valor = ' 501234567 ' WHERE chave = 'loja_nif'")));
        cafe = criarArtigoTeste(*t, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, true, 100);
        agua = criarArtigoTeste(*t, QStringLiteral("AGU"), QStringLiteral("Água"), 1.20, 6, true, 50);
        bitoque = criarArtigoTeste(*t, QStringLiteral("BIT"), QStringLiteral("Bitoque"), 9.50, 13, false, 0);
        carne = criarArtigoTeste(*t, QStringLiteral("CAR"), QStringLiteral("Carne"), 0, 13, true, 10);
        QVERIFY(criarFichaTeste(*t, bitoque, QStringLiteral("2000-01-01"), 1, {{carne, 0.2}}) > 0);
        QVERIFY(abrirCaixaTeste(*t));
    }

    void fecharLoja()
    {
        delete t;
        t = nullptr;
    }

    // A sale of one 12.30 line at 23 % at the counter.
    DocumentoEmitido vender(const QList<ParcelaPagamento> &pagamentos)
    {
        return db()->registarVendaReal(0, {linhaTeste(0, QStringLiteral("X"), QStringLiteral("Menu"), 12.30, 23, 1)},
                                       pagamentos, 1, {}, QString(), QString(), QString(), QString(), QString());
    }
};
