#pragma once

// Answers the program's modal dialogs (everything run through executarModal) from a
// script: each dialog that opens takes the next step of the script, which may inspect
// and fill it in and returns the dialog's result. Every dialog is logged by class name,
// with its text for message boxes. A dialog beyond the end of the script is rejected and
// logged as unexpected. The previous responder comes back on destruction.

#include "app/modal.h"

#include <QDialog>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class RoteiroModal
{
public:
    using Passo = std::function<int(QDialog *)>;

    RoteiroModal()
        : anterior(definirRespostaModal([this](QDialog *d) { return responder(d); }))
    {
    }
    explicit RoteiroModal(const QList<Passo> &passos) : RoteiroModal() { this->passos = passos; }
    ~RoteiroModal() { definirRespostaModal(anterior); }

    RoteiroModal(const RoteiroModal &) = delete;
    RoteiroModal &operator=(const RoteiroModal &) = delete;

    void juntar(const Passo &passo) { passos << passo; }

    // Class names of the dialogs in the order they opened.
    QStringList classes;
    // Window titles of the dialogs in the order they opened.
    QStringList titulos;
    // "title|text" of every message box, in order.
    QStringList mensagens;
    int inesperados = 0;
    bool esgotado() const { return passos.isEmpty(); }

    // A step that answers a message box with its Ok (or first) button.
    static Passo ok()
    {
        return [](QDialog *) { return int(QMessageBox::Ok); };
    }
    static Passo aceitar()
    {
        return [](QDialog *d) {
            d->accept();
            return int(QDialog::Accepted);
        };
    }
    static Passo rejeitar()
    {
        return [](QDialog *) { return int(QDialog::Rejected); };
    }
    // A step that answers a file dialog with `caminho`.
    static Passo escolherFicheiro(const QString &caminho)
    {
        return [caminho](QDialog *d) {
            auto *dialogo = qobject_cast<QFileDialog *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            dialogo->selectFile(caminho);
            return int(QDialog::Accepted);
        };
    }

private:
    int responder(QDialog *d)
    {
        classes << QString::fromLatin1(d->metaObject()->className());
        titulos << d->windowTitle();
        if (auto *caixa = qobject_cast<QMessageBox *>(d))
            mensagens << caixa->windowTitle() + QLatin1Char('|') + caixa->text();
        if (passos.isEmpty()) {
            ++inesperados;
            return int(QDialog::Rejected);
        }
        const Passo passo = passos.takeFirst();
        return passo(d);
    }

    QList<Passo> passos;
    RespostaModal anterior;
};
