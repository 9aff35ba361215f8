#include "ui/front/esperaservidor.h"

#include "app/i18n.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

EsperaServidor::EsperaServidor(QWidget *pai)
    : aviso(new QProgressDialog(pai))
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString texto = I18n::t(QStringLiteral("comum.a_aguardar_servidor"));
    aviso->setObjectName(QStringLiteral("esperaServidor"));
    aviso->setWindowTitle(texto);
    aviso->setLabelText(texto);
    // No amount to follow: the bar only moves to show that the program is alive. The wait
    // ends with the answer or the request's own time limit, so there is nothing to cancel.
    aviso->setRange(0, 0);
    aviso->setCancelButton(nullptr);
    aviso->setWindowModality(Qt::WindowModal);
    // The dialog's own timer would show it after its default delay: this one decides.
    aviso->reset();
    QTimer::singleShot(MOMENTO_MS, aviso, [d = aviso] { d->show(); });
}

EsperaServidor::~EsperaServidor()
{
    delete aviso;
    QApplication::restoreOverrideCursor();
}
