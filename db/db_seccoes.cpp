// Production sections and their printers: the lists that the article editor and the
// sections and printers tabs show, their saves and deletes, and the invokable test page.
// Saves mark the row for the next push; deletes stay at this till. Every save and delete
// that went through announces the change, so the order screen reads its production
// routes again.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/textovalido.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

QList<Seccao> DatabaseManager::listarSeccoesInfo()
{
    QList<Seccao> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT s.id, s.nome, s.impressora_id, s.ordem, s.ativo, i.nome AS imp FROM seccoes s "
                                    "LEFT JOIN impressoras i ON i.id = s.impressora_id ORDER BY s.ordem, s.nome")))
        return lista;
    while (q.next()) {
        Seccao s;
        s.id = q.value(0).toInt();
        s.nome = q.value(1).toString();
        s.impressora_id = q.value(2).isNull() ? 0 : q.value(2).toInt();
        s.ordem = q.value(3).toInt();
        s.ativo = q.value(4).toBool();
        s.impressora = q.value(5).isNull() ? QStringLiteral("—") : q.value(5).toString();
        lista.append(s);
    }
    return lista;
}

bool DatabaseManager::gestaoSalvarSeccao(int id, const QString &nome, int impressora_id, int ordem, bool ativo,
                                         QString &erro)
{
    if (nome.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.nome_obrigatorio"));
        return false;
    }
    if (id < 1)
        return alterarCatalogo(QStringLiteral("INSERT INTO seccoes (nome, impressora_id, ordem, ativo, uid, "
                                              "sync_pendente) VALUES (?, ?, ?, ?, ?, 1)"),
                               {nome, db_idOuNulo(impressora_id), ordem, ativo ? 1 : 0, db_novoUid()}, &erro);
    return alterarCatalogo(QStringLiteral("UPDATE seccoes SET nome=?, impressora_id=?, ordem=?, ativo=?, "
                                          "sync_pendente=1 WHERE id=?"),
                           {nome, db_idOuNulo(impressora_id), ordem, ativo ? 1 : 0, id}, &erro);
}

bool DatabaseManager::gestaoEliminarSeccao(int id)
{
    return alterarCatalogo(QStringLiteral("DELETE FROM seccoes WHERE id = ?"), {id});
}

QList<Impressora> DatabaseManager::listarImpressorasInfo()
{
    QList<Impressora> lista;
    QSqlQuery q(bd);
    q.setForwardOnly(true);
    if (!executar(q, QStringLiteral("SELECT id, nome, tipo, destino, ordem, ativo, por_defeito FROM impressoras "
                                    "ORDER BY ordem, nome")))
        return lista;
    while (q.next()) {
        Impressora i;
        i.id = q.value(0).toInt();
        i.nome = q.value(1).toString();
        i.tipo = q.value(2).toString();
        i.destino = q.value(3).toString();
        i.ordem = q.value(4).toInt();
        i.ativo = q.value(5).toBool();
        i.por_defeito = q.value(6).toBool();
        lista.append(i);
    }
    return lista;
}

bool DatabaseManager::gestaoSalvarImpressora(int id, const QString &nome, const QString &tipo, const QString &destino,
                                             int ordem, bool ativo, bool por_defeito, QString &erro)
{
    if (nome.trimmed().isEmpty()) {
        erro = I18n::t(QStringLiteral("erro.nome_obrigatorio"));
        return false;
    }
    const QString tipoGuardado = tipo == QLatin1String("fisica") ? QStringLiteral("fisica") : QStringLiteral("ecra");

    // The default mark moves in the same transaction as the write: a write that fails
    // leaves the earlier default printer marked.
    const auto gravar = [&](QString *e) {
        QSqlQuery q(bd);
        if (por_defeito) {
            // Only this till's choice: the rows that lose the mark are not sent again for it.
            QString ignorado;
            db_executarComValores(q, QStringLiteral("UPDATE impressoras SET por_defeito=0 WHERE por_defeito=1"), {},
                                  &ignorado);
        }
        const QVariantList valores{nome, tipoGuardado, destino, ordem, ativo ? 1 : 0, por_defeito ? 1 : 0};
        if (id < 1)
            return db_executarComValores(q,
                                         QStringLiteral("INSERT INTO impressoras (nome, tipo, destino, ordem, ativo, "
                                                        "por_defeito, uid, sync_pendente) VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
                                         valores + QVariantList{db_novoUid()}, e);
        return db_executarComValores(q,
                                     QStringLiteral("UPDATE impressoras SET nome=?, tipo=?, destino=?, ordem=?, "
                                                    "ativo=?, por_defeito=?, sync_pendente=1 WHERE id=?"),
                                     valores + QVariantList{id}, e);
    };
    if (!emTransacao(gravar, &erro)) {
        erroTexto = erro;
        return false;
    }
    emit catalogoAlterado();
    return true;
}

bool DatabaseManager::gestaoEliminarImpressora(int id)
{
    return alterarCatalogo(QStringLiteral("DELETE FROM impressoras WHERE id = ?"), {id});
}

// ---- Invokable twins ------------------------------------------------------------

QVariantList DatabaseManager::listarSeccoesInfoQml()
{
    QVariantList lista;
    for (const Seccao &s : listarSeccoesInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), s.id},
                                 {QStringLiteral("nome"), s.nome},
                                 {QStringLiteral("impressora"), s.impressora},
                                 {QStringLiteral("impressora_id"), s.impressora_id},
                                 {QStringLiteral("ordem"), s.ordem},
                                 {QStringLiteral("ativo"), s.ativo}});
    return lista;
}

QVariantList DatabaseManager::listarImpressorasInfoQml()
{
    QVariantList lista;
    for (const Impressora &i : listarImpressorasInfo())
        lista.append(QVariantMap{{QStringLiteral("id"), i.id},
                                 {QStringLiteral("nome"), i.nome},
                                 {QStringLiteral("tipo"), i.tipo},
                                 {QStringLiteral("destino"), i.destino},
                                 {QStringLiteral("ordem"), i.ordem},
                                 {QStringLiteral("ativo"), i.ativo},
                                 {QStringLiteral("por_defeito"), i.por_defeito}});
    return lista;
}

QVariantMap DatabaseManager::gestaoSalvarSeccaoQml(int id, const QString &nome, int impressora_id, int ordem, bool ativo)
{
    QString erro;
    const bool ok = gestaoSalvarSeccao(id, textoValido(nome), impressora_id, ordem, ativo, erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarSeccaoQml(int id)
{
    return gestaoEliminarSeccao(id);
}

QVariantMap DatabaseManager::gestaoSalvarImpressoraQml(int id, const QString &nome, const QString &tipo,
                                                       const QString &destino, int ordem, bool ativo, bool porDefeito)
{
    QString erro;
    const bool ok = gestaoSalvarImpressora(id, textoValido(nome), tipo, textoValido(destino), ordem, ativo, porDefeito,
                                           erro);
    return db_resultado(ok, erro);
}

bool DatabaseManager::gestaoEliminarImpressoraQml(int id)
{
    return gestaoEliminarImpressora(id);
}

QVariantMap DatabaseManager::testarImpressoraQml(const QString &destino)
{
    const QString texto = QStringLiteral("TESTE DE IMPRESSORA\nCorvalinte POS (Android)\n")
                          + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                          + QStringLiteral("\n");
    QString erro;
    const bool ok = imprimirTexto(destino, texto, &erro);
    return db_resultado(ok, erro);
}
