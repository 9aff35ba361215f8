#include "app/modal.h"

#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QStringList>

namespace {
RespostaModal &respostaAtual()
{
    static RespostaModal resposta;
    return resposta;
}
} // namespace

int executarModal(QDialog *dialogo)
{
    if (RespostaModal &r = respostaAtual())
        return r(dialogo);
    return dialogo->exec();
}

RespostaModal definirRespostaModal(RespostaModal resposta)
{
    RespostaModal anterior = respostaAtual();
    respostaAtual() = std::move(resposta);
    return anterior;
}

QString escolherFicheiroAbrir(QWidget *parent, const QString &titulo, const QString &pasta, const QString &filtro)
{
    QFileDialog dialogo(parent, titulo, pasta, filtro);
    dialogo.setObjectName(QStringLiteral("dialogoFicheiro"));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (executarModal(&dialogo) != QDialog::Accepted)
        return QString();
    return dialogo.selectedFiles().value(0);
}

void textoSimples(QMessageBox *caixa)
{
    caixa->setTextFormat(Qt::PlainText);
    caixa->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The box opens the links of its text in a browser unless told otherwise.
    if (auto *rotulo = caixa->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        rotulo->setOpenExternalLinks(false);
}

void mostrarMensagem(QWidget *parent, QMessageBox::Icon icone, const QString &titulo, const QString &texto,
                     const char *nomeObjeto)
{
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok, parent);
    textoSimples(&caixa);
    if (nomeObjeto)
        caixa.setObjectName(QString::fromLatin1(nomeObjeto));
    executarModal(&caixa);
}
