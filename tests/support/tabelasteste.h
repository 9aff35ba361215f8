#pragma once

// Helpers of the catalogue screen's tests: the users and catalogue they start from, a
// message box by its title's key, a table row by its first cell, a picture file to pick
// and a step that clicks a named button. The widget lookups come from consolateste.h.

#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/roteiromodal.h"

#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QString>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tabelasteste {

// A text of the program in the current language.
inline QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// Users beside the seeded super user "Gerente" (1): a waiter whose role forbids editing
// articles (2), a manager who may manage users (3) and a cashier whose role has no rows (4).
inline void criarUtilizadores(BdTeste &b)
{
    QVERIFY(b.sql(QStringLiteral(
        "INSERT INTO utilizadores (id, nome, pin_code, gestor_pos, super_user, papel) VALUES "
        "(2, 'Empregado', '1111', 0, 0, 'empregado'), (3, 'Chefe', '2222', 1, 0, 'chefe'),"
        "(4, 'Caixa', '3333', 0, 0, 'caixa')")));
    QVERIFY(b.sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES "
                                 "('empregado', 'misc_editar_artigos', 0), ('chefe', 'misc_editar_artigos', 1)")));
}

// Families 1 "Bebidas", 2 and 3 both "Doces", 4 "Vazia" without articles; articles in
// the order the list gives them (by family name, then designation).
inline void criarCatalogo(BdTeste &b)
{
    QVERIFY(b.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex) VALUES "
                                 "(1, 'Bebidas', '#2980b9'), (2, 'Doces', '#c0392b'), (3, 'Doces', '#8e44ad'), (4, 'Vazia', NULL)")));
    QVERIFY(b.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, desactivo, iva_codigo) VALUES "
        "(1, '12', 'Café', 0.8, 23, 1, 0, 'normal'),"
        "(2, '30', 'café', 1234.5, 23, 1, 1, 'normal'),"
        "(3, '5', 'Bolo', 2.2, 13, 2, 0, 'intermedia'),"
        "(4, '6', 'Pudim', 3, 6, 3, 0, 'reduzida'),"
        "(5, 'X', 'Sem família', 1, 23, NULL, 0, 'normal')")));
}

// The "title|text" record RoteiroModal keeps of a message box, the title given by its key.
inline QString caixa(const char *titulo, const QString &texto)
{
    return I18n::t(QString::fromLatin1(titulo)) + QLatin1Char('|') + texto;
}

// The row of a table whose first cell reads `texto`, or -1.
inline int linhaCom(const QTableWidget *tabela, const QString &texto)
{
    for (int r = 0; r < tabela->rowCount(); ++r) {
        if (tabela->item(r, 0) && tabela->item(r, 0)->text() == texto)
            return r;
    }
    return -1;
}

// A small red picture file in `pasta`; its path, or an empty text when it was not written.
inline QString criarImagem(const QTemporaryDir &pasta, const QString &nome)
{
    QImage imagem(40, 20, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    const QString caminho = pasta.path() + QLatin1Char('/') + nome;
    return imagem.save(caminho, "PNG") ? caminho : QString();
}

// Answers a dialog by clicking its button named `nome` ("botaoSim", "botaoNao").
inline RoteiroModal::Passo clicar(const char *nome)
{
    return [nome](QDialog *d) {
        if (auto *b = d->findChild<QAbstractButton *>(QString::fromLatin1(nome)))
            b->click();
        return d->result();
    };
}

} // namespace tabelasteste
