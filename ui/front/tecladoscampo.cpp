/*
 * Puts event filters on line edits and on a table's viewport, so that a mouse press opens a modal
 * keypad in place of the widget's own handling. The install functions end in one of two filter
 * classes: a template that hands the whole field to a keypad's editarCampo, and a cell filter that
 * copies an item's text out, has it edited and writes it back on confirmation. Each filter keeps
 * what the keypad needs from the moment of installation until the press. textoQuantia and
 * lerQuantia are the two directions of one amount format and have to change together.
 */
#include "ui/front/tecladoscampo.h"

#include "app/i18n.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/textonumericodialog.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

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
    // The Qt parent is the field, while `parent` is the widget given to the keypad; inside the
    // class that member hides QObject::parent().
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
            // The result is dropped: the press is consumed whether the user confirmed or
            // cancelled.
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

// The press filter of instalarTecladoAlfaColuna, on the table's viewport.
class CliqueCelulaAbreTecladoAlfa : public QObject
{
public:
    CliqueCelulaAbreTecladoAlfa(QTableWidget *tabela, int coluna, const QString &titulo, QWidget *parent,
                                int maxCaracteres)
        : QObject(tabela)
        , tabela(tabela)
        , coluna(coluna)
        , titulo(titulo)
        , parent(parent)
        , maxCaracteres(maxCaracteres)
    {
    }
    ~CliqueCelulaAbreTecladoAlfa() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        const bool press = evento->type() == QEvent::MouseButtonPress;
        // A double click arrives as press, release, double click, release, so both event types are
        // handled here; the rest goes on to the table.
        if (objeto != tabela->viewport() || (!press && evento->type() != QEvent::MouseButtonDblClick))
            return QObject::eventFilter(objeto, evento);
        // The event's position is relative to the viewport, which is also what itemAt expects.
        // Both event types that get this far are QMouseEvents, so the cast holds.
        QTableWidgetItem *item = tabela->itemAt(static_cast<QMouseEvent *>(evento)->position().toPoint());
        // A cell that was never given an item yields null here and keeps its normal behaviour, as
        // do other columns and items without the editable flag.
        if (!item || item->column() != coluna || !(item->flags() & Qt::ItemIsEditable))
            return QObject::eventFilter(objeto, evento);
        // The keyboard works on a copy, so a cancelled edit leaves the item as it was. On a double
        // click `press` is false and the keyboard is not opened a second time.
        QString texto = item->text();
        if (press && AlfanumericoKeypadDialog::editarTexto(&texto, titulo, parent, maxCaracteres))
            item->setText(texto);
        return true;
    }

private:
    QTableWidget *tabela;
    int coluna;
    QString titulo;
    QWidget *parent;
    int maxCaracteres;
};

// Filtro has to be named by the caller, while Argumento is deduced from the last argument: `false`
// gives bool and a length limit gives int, matching the filter's own parameter.
template <typename Filtro, typename Argumento>
void instalar(QLineEdit *campo, std::function<QString()> titulo, QWidget *parent, Argumento argumento)
{
    if (!campo)
        return;
    campo->installEventFilter(new Filtro(campo, std::move(titulo), parent, argumento));
}

// The title is copied into the closure, so it stays in the language it had at installation.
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
    // QString::number writes a point and no thousands separator whatever the locale, so one
    // replacement is enough: 1234.5 becomes "1234.50" and then "1234,50".
    return QString::number(valor, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

double lerQuantia(const QLineEdit *campo)
{
    // "12,50" becomes "12.50" and reads as 12.5. Text with a thousands point fails: "1.234,50"
    // turns into "1.234.50", which is no number and gives 0, as an empty field does. The field
    // itself must not be null.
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
    // The closure holds the key, not its text, and looks the text up at each press.
    instalar<CliqueAbreTecladoAlfa>(campo, [chave] { return I18n::t(chave); }, parent, maxCaracteres);
}

void instalarTecladoAlfaColuna(QTableWidget *tabela, int coluna, const QString &titulo, QWidget *parent,
                               int maxCaracteres)
{
    if (!tabela)
        return;
    // Mouse events of a table go to its viewport, so a filter on the table itself would not see
    // them.
    tabela->viewport()->installEventFilter(
        new CliqueCelulaAbreTecladoAlfa(tabela, coluna, titulo, parent, maxCaracteres));
}
