#include "ui/front/tecladoscampo.h"

#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/textonumericodialog.h"

#include <QEvent>
#include <QLineEdit>

namespace {

class CliqueAbreTeclado : public QObject
{
public:
    CliqueAbreTeclado(QLineEdit *campo, const QString &titulo, QWidget *parent)
        : QObject(campo)
        , campo(campo)
        , titulo(titulo)
        , parent(parent)
    {
    }
    ~CliqueAbreTeclado() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == campo && evento->type() == QEvent::MouseButtonPress) {
            NumericKeypadDialog::editarCampo(campo, titulo, parent, false);
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit *campo;
    QString titulo;
    QWidget *parent;
};

class CliqueAbreTecladoTexto : public QObject
{
public:
    CliqueAbreTecladoTexto(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos)
        : QObject(campo)
        , campo(campo)
        , titulo(titulo)
        , parent(parent)
        , maxDigitos(maxDigitos)
    {
    }
    ~CliqueAbreTecladoTexto() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == campo && evento->type() == QEvent::MouseButtonPress) {
            TextoNumericoDialog::editarCampo(campo, titulo, parent, maxDigitos);
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit *campo;
    QString titulo;
    QWidget *parent;
    int maxDigitos;
};

class CliqueAbreTecladoAlfa : public QObject
{
public:
    CliqueAbreTecladoAlfa(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres)
        : QObject(campo)
        , campo(campo)
        , titulo(titulo)
        , parent(parent)
        , maxCaracteres(maxCaracteres)
    {
    }
    ~CliqueAbreTecladoAlfa() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == campo && evento->type() == QEvent::MouseButtonPress) {
            AlfanumericoKeypadDialog::editarCampo(campo, titulo, parent, maxCaracteres);
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit *campo;
    QString titulo;
    QWidget *parent;
    int maxCaracteres;
};

} // namespace

void instalarTecladoNumerico(QLineEdit *campo, const QString &titulo, QWidget *parent)
{
    if (!campo)
        return;
    campo->installEventFilter(new CliqueAbreTeclado(campo, titulo, parent));
}

void instalarTecladoTexto(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos)
{
    if (!campo)
        return;
    campo->installEventFilter(new CliqueAbreTecladoTexto(campo, titulo, parent, maxDigitos));
}

void instalarTecladoAlfa(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres)
{
    if (!campo)
        return;
    campo->installEventFilter(new CliqueAbreTecladoAlfa(campo, titulo, parent, maxCaracteres));
}
