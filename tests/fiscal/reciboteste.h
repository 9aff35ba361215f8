#pragma once

// The receipt's tests share this: a store with every field of its header, a simplified
// invoice of two coffee lines and the receipt data built on it, a real QR reader, and a
// store database per test program whose header fields a test can change.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "printing/recibohtml.h"
#include "sales/fiscalmanager.h"
#include "support/bdteste.h"
#include "support/vendasteste.h"

#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

struct Loja {
    QString modulo = QStringLiteral("PT");
    QMap<QString, QString> campos;
};

inline Loja lojaCompleta()
{
    Loja l;
    l.campos = {
        {QStringLiteral("nome"), QStringLiteral("Café Central")},
        {QStringLiteral("nome_fiscal"), QStringLiteral("Central Lda")},
        {QStringLiteral("nif"), QStringLiteral("501234567")},
        {QStringLiteral("morada"), QStringLiteral("Rua A 1")},
        {QStringLiteral("cp"), QStringLiteral("1000-001")},
        {QStringLiteral("localidade"), QStringLiteral("Lisboa")},
        {QStringLiteral("pais"), QStringLiteral("Portugal")},
        {QStringLiteral("telefone"), QStringLiteral("213000000")},
        {QStringLiteral("email"), QStringLiteral("a@b.pt")},
        {QStringLiteral("site"), QStringLiteral("www.b.pt")},
        {QStringLiteral("slogan"), QStringLiteral("Volte sempre")},
    };
    return l;
}

inline ItemComanda linha(int artigo, const QString &designacao, double preco, double qtd, double iva = 23)
{
    return linhaTeste(artigo, QString(), designacao, preco, iva, qtd);
}

// A simplified invoice of two lines of one article, paid in cash with change.
inline DocumentoEmitido faturaSimplificada()
{
    DocumentoEmitido d;
    d.ok = true;
    d.doc_type = QStringLiteral("FS");
    d.doc_serie = QStringLiteral("A");
    d.numero = 7;
    d.atcud = QStringLiteral("ABCD1234-7");
    d.key_chrs = QStringLiteral("xY3z");
    d.nr_cert = 56;
    d.total = 4.80;
    d.troco = 0.20;
    d.emit_nif = QStringLiteral("501234567");
    d.d_doc = QStringLiteral("2024-03-07");
    d.h_doc = QStringLiteral("14:05:09");
    d.pagamentos = {{QStringLiteral("cash"), 4.80, 5.00}};
    return d;
}

inline QList<ItemComanda> linhasCafe()
{
    ItemComanda duplo = linha(1, QStringLiteral("Café duplo"), 1.80, 1);
    duplo.comentarios = {QStringLiteral("sem açúcar")};
    return {linha(1, QStringLiteral("Café"), 1.50, 2), duplo};
}

inline DadosRecibo dadosBase()
{
    DadosRecibo d;
    d.mesa = QStringLiteral("Mesa 4");
    d.operador = QStringLiteral("Ana");
    d.itens = linhasCafe();
    d.doc = faturaSimplificada();
    d.dataDoc = QStringLiteral("07/03/2024");
    d.horaDoc = QStringLiteral("14:05:09");
    d.ivas = FiscalManager::resumoIva(d.itens);
    d.temQr = true;
    return d;
}

// The text a real QR reader finds in an image file, or a null string (with the reason)
// when the reader could not decode it.
inline QString lerQr(const QString &ficheiroPng, QString *falha)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), ficheiroPng});
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0) {
        *falha = QString::fromUtf8(zbar.readAllStandardError());
        return QString();
    }
    QString texto = QString::fromUtf8(zbar.readAllStandardOutput());
    if (texto.endsWith(QLatin1Char('\n')))
        texto.chop(1);
    return texto;
}

inline bool temPrograma(const char *nome)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(nome)).isEmpty();
}

// The fixture: one store database for the program, its header set again before each test
// and the language put back after it.
class TesteReciboLoja : public QObject
{
protected:
    BdTeste bd;
    QTemporaryDir pasta;

    void configurarLoja(const Loja &loja)
    {
        bd.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('fiscal_modulo', '%1')")
                   .arg(loja.modulo));
        const QStringList todos{"nome", "nome_fiscal", "slogan", "nif", "telefone", "email",
                                "site", "morada", "localidade", "cp", "pais"};
        for (const QString &campo : todos) {
            QSqlQuery q(bd.db()->baseDados());
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES (?, ?)"));
            q.addBindValue(QStringLiteral("loja_") + campo);
            q.addBindValue(loja.campos.value(campo, QStringLiteral("")));
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        AppFiscal::carregar(bd.db());
    }

    void abrirLoja()
    {
        QVERIFY(bd.ok());
        QVERIFY(pasta.isValid());
    }

    void reporIdioma() { I18n::definirIdiomaGlobal(bd.db(), QStringLiteral("pt")); }
};
