#pragma once

// The console's sync tests share this: the console on a store linked to the central-server
// double, and the texts of its messages.

#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/ficheiroteste.h"
#include "support/servidorsyncfalso.h"
#include "support/textoteste.h"
#include "ui/management/gestaowidget.h"

#include <QDateTime>
#include <QPushButton>

// A message or question of the sync page and of the import.
inline QString msg(const char *chave, const QVariantMap &vars = {})
{
    return caixa(tx("gestao.sync_titulo_msg"), tx(chave, vars));
}

// A database with the seeded super user 1 and the ordinary user 2, a console on it and the
// shared client against the double (store 3), the link stored as the import leaves it.
struct Consola {
    BdTeste t{lojaNova()};
    LigacaoSyncTeste ligado { t.db() };
    GestaoWidget w { t.db() };

    explicit Consola(bool ligar = true)
    {
        t.sql(QStringLiteral(
            "INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (2, 'Empregado', '2222', 0)"));
        t.db()->definirRelogio([] { return QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5)); });
        if (ligar) {
            t.db()->configSet(QStringLiteral("sync_servidor_url"), ligado.servidor.url());
            t.db()->configDefinirCredencial(
                QStringLiteral("sync_api_key"), QString::fromLatin1(LigacaoSyncTeste::CHAVE));
            t.db()->configSet(QStringLiteral("sync_loja_id"), QString::number(LigacaoSyncTeste::LOJA));
            t.db()->configSet(QStringLiteral("loja_nome"), QStringLiteral("Loja Velha"));
        } else {
            ligado.cliente.configurar(QString(), QString(), 0);
        }
        w.definirWebSync(&ligado.cliente);
        w.definirOperador(1);
    }

    QString config(const char *chave) { return t.db()->configStr(QString::fromLatin1(chave)); }
    // A document written at the till, not yet pushed.
    bool docPendente(const QString &uid, int numero = 1)
    {
        return t.sql(
            QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, tot_valor, uid) "
                           "VALUES (1, %1, '2026-02-27', '12:30:00', '260101A', 'FS', 12.5, '%2')")
                .arg(numero)
                .arg(uid));
    }
    int contar(const char *tabela) { return ::contar(t, QString::fromLatin1(tabela)); }
    QString gravarJson(const QByteArray &json)
    {
        const QString caminho = t.pasta() + QStringLiteral("/loja.json");
        return escreverFicheiro(caminho, json) ? caminho : QString();
    }
    void importar() { filho<QPushButton>(&w, "lojaBotaoImportar")->click(); }
    QString caminhoCopia() const { return t.caminho() + QStringLiteral(".bak_20260301_093005"); }
};

// The ping of a store that already has sales on the server.
inline RespostaSync lojaComVendas()
{
    return RespostaSync::ok({ { "loja", "Loja Nova" }, { "docs_no_servidor", 5 } });
}
