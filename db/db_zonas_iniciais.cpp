// The zones and tables of a new store, written once by the first-run set-up. After it,
// zones and tables change only through the central server.
#include "app/databasemanager.h"

#include "app/i18n.h"
#include "app/textovalido.h"

#include <QSqlQuery>
#include <QVariant>

bool DatabaseManager::configurarZonasMesasIniciais(const QList<ZonaInicial> &zonas, QString *erro)
{
    auto falhar = [erro](const QString &texto) {
        if (erro)
            *erro = texto;
        return false;
    };
    if (configStr(QStringLiteral("setup_concluido"), QStringLiteral("0")) == QLatin1String("1"))
        return falhar(QStringLiteral("O assistente de primeiro arranque já foi concluído — operação bloqueada."));
    if (zonas.isEmpty())
        return falhar(QStringLiteral("Nenhuma zona indicada."));
    for (const ZonaInicial &z : zonas) {
        if (z.nome.trimmed().isEmpty())
            return falhar(I18n::t(QStringLiteral("erro.nome_obrigatorio")));
    }

    const auto escrever = [&](QString *texto) {
        QSqlQuery q(bd);
        // A table with an open bill stays, so that no bill loses its table.
        if (!db_executarComValores(q, QStringLiteral("DELETE FROM mesas WHERE id NOT IN (SELECT mesa_id FROM contas_abertas)"),
                                   {}, texto)
            || !db_executarComValores(q, QStringLiteral("DELETE FROM zonas"), {}, texto))
            return false;

        int posicao = 0;
        for (const ZonaInicial &z : zonas) {
            const QString nome = z.nome.trimmed();
            if (!db_executarComValores(q, QStringLiteral("INSERT INTO zonas (nome, ordem, ativo) VALUES (?, ?, 1)"),
                                       {nome, posicao}, texto))
                return false;
            const QVariant zonaId = q.lastInsertId();
            for (int n = 1; n <= z.mesas; ++n) {
                if (!db_executarComValores(q,
                                           QStringLiteral("INSERT INTO mesas (nome, lugares, zona_id, multi_conta, ativo, ordem) "
                                                          "VALUES (?, 4, ?, 0, 1, ?)"),
                                           {QStringLiteral("%1 %2").arg(nome, QString::number(n)), zonaId, n}, texto))
                    return false;
            }
            ++posicao;
        }
        return true;
    };
    // One transaction that holds the write lock from the start: another program writing
    // the file makes this wait, not fail halfway.
    return emTransacao(escrever, erro);
}

QVariantMap DatabaseManager::configurarZonasMesasIniciaisQml(const QVariantList &zonas)
{
    QList<ZonaInicial> lista;
    for (const QVariant &v : zonas) {
        const QVariantMap m = v.toMap();
        ZonaInicial z;
        z.nome = textoValido(m.value(QStringLiteral("nome")).toString());
        z.mesas = m.value(QStringLiteral("mesas")).toInt();
        lista.append(z);
    }
    QString erro;
    const bool ok = configurarZonasMesasIniciais(lista, &erro);
    return db_resultado(ok, erro);
}
