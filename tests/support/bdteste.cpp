#include "support/bdteste.h"

#include "app/protecaocredenciais.h"

#include <QDir>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

BdTeste::BdTeste()
{
    pastaSegredoAnterior = ProtecaoCredenciais::pastaSegredo();
    ProtecaoCredenciais::definirPastaSegredo(pastaSegredo());
    aberta = dir.isValid() && gestor.ligarSqlite(caminho());
}

BdTeste::~BdTeste()
{
    gestor.fechar();
    ProtecaoCredenciais::definirPastaSegredo(pastaSegredoAnterior);
}

bool BdTeste::sql(const QString &instrucao)
{
    QSqlQuery q(gestor.baseDados());
    if (!q.exec(instrucao)) {
        qWarning().noquote() << "SQL de teste falhou:" << q.lastError().text() << instrucao;
        return false;
    }
    return true;
}

bool BdTeste::sql(const QString &instrucao, const QVariantList &valores, QVariant *id)
{
    QSqlQuery q(gestor.baseDados());
    QString erro;
    if (!db_executarComValores(q, instrucao, valores, &erro)) {
        qWarning().noquote() << "SQL de teste falhou:" << erro << instrucao;
        return false;
    }
    if (id)
        *id = q.lastInsertId();
    return true;
}

QVariant BdTeste::valor(const QString &consulta)
{
    QSqlQuery q(gestor.baseDados());
    if (!q.exec(consulta) || !q.next())
        return QVariant();
    return q.value(0);
}

int contar(BdTeste &t, const QString &tabela)
{
    return t.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)).toInt();
}

QList<QVariantList> BdTeste::linhas(const QString &consulta)
{
    QList<QVariantList> resultado;
    QSqlQuery q(gestor.baseDados());
    if (!q.exec(consulta))
        return resultado;
    while (q.next()) {
        QVariantList linha;
        for (int i = 0; i < q.record().count(); ++i)
            linha << q.value(i);
        resultado << linha;
    }
    return resultado;
}

QStringList BdTeste::linhasTexto(const QString &consulta)
{
    QStringList resultado;
    for (const QVariantList &linha : linhas(consulta)) {
        QStringList campos;
        for (const QVariant &v : linha)
            campos << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        resultado << campos.join(QLatin1Char('|'));
    }
    return resultado;
}

QString pastaArtefactos()
{
    QString pasta = qEnvironmentVariable("POS_TEST_ARTEFACTOS");
    if (pasta.isEmpty())
        pasta = QDir::tempPath() + QStringLiteral("/corvalinte-artefactos");
    QDir().mkpath(pasta);
    return pasta;
}
