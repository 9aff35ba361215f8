#pragma once

// Small helpers of the screens' tests: a child widget by object name (with a warning
// naming what is missing), a message box as the script logs it, the texts of a table row,
// script steps that answer a yes/no question or fill in and save an editor, and the bytes
// of the printer test page.

#include "support/roteiromodal.h"

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>

template <class T> T *filho(QObject *w, const QString &nome)
{
    T *f = w->findChild<T *>(nome);
    if (!f)
        qWarning("sem o elemento %s", qPrintable(nome));
    return f;
}

template <class T> T *filho(QObject *w, const char *nome)
{
    return filho<T>(w, QString::fromLatin1(nome));
}

// "title|text", as RoteiroModal::mensagens holds a message box.
inline QString caixa(const QString &titulo, const QString &texto)
{
    return titulo + QLatin1Char('|') + texto;
}

// The texts of every cell of a table row (empty for a cell without an item).
inline QStringList linhaTabela(QTableWidget *tabela, int linha)
{
    QStringList textos;
    for (int c = 0; c < tabela->columnCount(); ++c)
        textos << (tabela->item(linha, c) ? tabela->item(linha, c)->text() : QString());
    return textos;
}

// A question box answered "sim" or "nao" by its buttons; a dialog without that button is
// rejected. *porDefeito, when given, receives the name of the box's default button.
inline RoteiroModal::Passo responder(bool sim, QString *porDefeito = nullptr)
{
    return [sim, porDefeito](QDialog *d) {
        auto *caixa = qobject_cast<QMessageBox *>(d);
        if (porDefeito && caixa && caixa->defaultButton())
            *porDefeito = caixa->defaultButton()->objectName();
        auto *botao = d->findChild<QPushButton *>(sim ? QStringLiteral("botaoSim") : QStringLiteral("botaoNao"));
        if (!botao)
            return int(QDialog::Rejected);
        botao->click();
        return int(QDialog::Accepted);
    };
}

// An editor step: `preencher` looks at the dialog and fills it in, then Save is pressed.
inline RoteiroModal::Passo guardar(std::function<void(QDialog *)> preencher)
{
    return [preencher](QDialog *d) {
        preencher(d);
        d->accept();
        return int(QDialog::Accepted);
    };
}

// The exact bytes of the printer test page, written out by hand: ESC @, the nine lines
// (the fourth says what is tested), three line feeds and the full cut.
inline QByteArray bytesPaginaTeste(const QByteArray &identificacao, const QString &destino)
{
    return QByteArray("\x1b\x40", 2)
        + QByteArray("================================\n"
                     "     TESTE DE IMPRESSAO\n"
                     "================================\n")
        + identificacao + QByteArray("\nDestino: ") + destino.toLatin1()
        + QByteArray("\n"
                     "--------------------------------\n"
                     "Se consegues ler isto, a ligacao\n"
                     "a esta impressora esta OK.\n"
                     "--------------------------------"
                     "\n\n\n")
        + QByteArray("\x1d\x56\x00", 3);
}
