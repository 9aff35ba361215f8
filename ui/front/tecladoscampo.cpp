#include "ui/front/tecladoscampo.h"

#include "app/i18n.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/textonumericodialog.h"

#include <QEvent>
#include <QLineEdit>

#include <functional>
#include <utility>

namespace {

// The click filter of one keypad: a press on the field runs that keypad's editarCampo
// with the field, the title (worked out at the press), the parent and the keypad's last
// argument (comecarVazio for the numeric keypad, the length limit for the others), and
// never reaches the field.
template <typename Argumento, bool (*editarCampo)(QLineEdit *, const QString &, QWidget *, Argumento)>
class CliqueAbreTecladoCom : public QObject
{
public:
    CliqueAbreTecladoCom(QLineEdit *campo, std::function<QString()> titulo, QWidget *parent, Argumento argumento)
        : QObject(campo)
        , campo(campo)
        , titulo(std::move(titulo))
        , parent(parent)
        , argumento(argumento)
    {
    }
    ~CliqueAbreTecladoCom() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (objeto == campo && evento->type() == QEvent::MouseButtonPress) {
            editarCampo(campo, titulo(), parent, argumento);
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLineEdit *campo;
    std::function<QString()> titulo;
    QWidget *parent;
    Argumento argumento;
};

using CliqueAbreTeclado = CliqueAbreTecladoCom<bool, &NumericKeypadDialog::editarCampo>;
using CliqueAbreTecladoTexto = CliqueAbreTecladoCom<int, &TextoNumericoDialog::editarCampo>;
using CliqueAbreTecladoAlfa = CliqueAbreTecladoCom<int, &AlfanumericoKeypadDialog::editarCampo>;

template <typename Filtro, typename Argumento>
void instalar(QLineEdit *campo, std::function<QString()> titulo, QWidget *parent, Argumento argumento)
{
    if (!campo)
        return;
    campo->installEventFilter(new Filtro(campo, std::move(titulo), parent, argumento));
}

std::function<QString()> fixo(const QString &titulo)
{
    return [titulo] { return titulo; };
}

} // namespace

void instalarTecladoNumerico(QLineEdit *campo, const QString &titulo, QWidget *parent)
{
    instalar<CliqueAbreTeclado>(campo, fixo(titulo), parent, false);
}

QString textoQuantia(double valor)
{
    return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

double lerQuantia(const QLineEdit *campo)
{
    QString texto = campo->text().trimmed();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    return ok ? valor : 0;
}

void instalarTecladoTexto(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxDigitos)
{
    instalar<CliqueAbreTecladoTexto>(campo, fixo(titulo), parent, maxDigitos);
}

void instalarTecladoAlfa(QLineEdit *campo, const QString &titulo, QWidget *parent, int maxCaracteres)
{
    instalar<CliqueAbreTecladoAlfa>(campo, fixo(titulo), parent, maxCaracteres);
}

void instalarTecladoAlfaPorChave(QLineEdit *campo, const QString &chave, QWidget *parent, int maxCaracteres)
{
    instalar<CliqueAbreTecladoAlfa>(campo, [chave] { return I18n::t(chave); }, parent, maxCaracteres);
}
