/*
 * Builds throwaway SQLite stores for tests, either provisioned fresh or copied from a closed
 * template, and runs SQL on them. Both ways of building a store point the credential secret at its
 * own folder before the database opens, and the destructor closes the database before putting the
 * previous folder back. That folder setting is shared by the whole process, so stores that overlap
 * must end in reverse order of creation. Failures surface as false or an empty result, not as
 * exceptions, so a test checks ok() first.
 */
#include "support/bdteste.h"

#include "app/protecaocredenciais.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QTest>

BdTeste::BdTeste()
{
    pastaSegredoAnterior = ProtecaoCredenciais::pastaSegredo();
    ProtecaoCredenciais::definirPastaSegredo(pastaSegredo());
    aberta = dir.isValid() && gestor.ligarSqlite(caminho());
}

namespace {

// The store's file, the journal a close may leave beside it, and the secret's folder: the
// files a copy of the store needs. Names inside the folders are BdTeste's own.
bool copiarLoja(const QString &origem, const QString &destino)
{
    // A journal that doesn't exist is skipped, since a clean close may leave none. QFile::copy
    // refuses to overwrite, so the destination must not hold these names yet.
    for (const QString &nome : {QStringLiteral("loja.sqlite"), QStringLiteral("loja.sqlite-wal")}) {
        const QString de = origem + QLatin1Char('/') + nome;
        if (QFile::exists(de) && !QFile::copy(de, destino + QLatin1Char('/') + nome)) {
            qWarning().noquote() << "cópia da base de dados modelo falhou:" << de;
            return false;
        }
    }
    // A store without a secret folder still counts as fully copied.
    const QDir segredo(origem + QStringLiteral("/segredo"));
    if (!segredo.exists())
        return true;
    if (!QDir().mkpath(destino + QStringLiteral("/segredo")))
        return false;
    // QDir::Files alone would leave out hidden files, and a copy lacking part of the secret could
    // go unnoticed.
    const QStringList ficheiros = segredo.entryList(QDir::Files | QDir::Hidden);
    for (const QString &nome : ficheiros) {
        if (!QFile::copy(segredo.filePath(nome), destino + QStringLiteral("/segredo/") + nome))
            return false;
    }
    return true;
}

} // namespace

BdTeste::BdTeste(const ModeloBd &modelo)
{
    pastaSegredoAnterior = ProtecaoCredenciais::pastaSegredo();
    ProtecaoCredenciais::definirPastaSegredo(pastaSegredo());
    // The chain stops at the first failure, and the files must be in place before the connection
    // opens on that path.
    aberta = modelo.ok() && dir.isValid() && copiarLoja(modelo.pasta(), dir.path()) && gestor.ligarSqlite(caminho());
}

bool BdTeste::copiarFechadaPara(const QString &destino)
{
    // Closing comes first so that the files are at rest while copied; ok() is false from here on.
    gestor.fechar();
    aberta = false;
    return copiarLoja(dir.path(), destino);
}

ModeloBd::ModeloBd(const std::function<bool(BdTeste &)> &preparar)
{
    BdTeste t;
    // The working store `t` goes with its folder when this constructor ends; only the copy in the
    // template's own folder stays.
    pronto = t.ok() && dir.isValid() && (!preparar || preparar(t)) && t.copiarFechadaPara(dir.path());
    if (!pronto)
        qWarning("a base de dados modelo não ficou pronta");
}

const ModeloBd &lojaNova()
{
    // Built on the first call and kept until the program ends, so a failed template is not tried
    // again.
    static const ModeloBd modelo;
    return modelo;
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
    // A failed query and one without rows give the same invalid QVariant, with no warning.
    if (!q.exec(consulta) || !q.next())
        return QVariant();
    return q.value(0);
}

int contar(BdTeste &t, const QString &tabela)
{
    // A table name can't be a bound value, so it is put into the text; a failed count reads as 0.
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
        // A row holding 1, NULL and "x" becomes "1|NULL|x".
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
