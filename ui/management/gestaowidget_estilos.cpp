// The style sheets that every page of the management console, and the catalogue screen,
// share. They are built once when the program starts and live until it exits.

#include "ui/management/gestaowidget.h"
#include "ui/tema.h"

namespace cor = tema::cor;
namespace medida = tema::medida;

// All ten arguments go in a single arg call, which replaces the markers in one pass by number: %3
// serves both the grid and the outer border, and %10 is read as marker ten, not as %1 followed by
// a zero. That form accepts only strings, hence QString::number for the sizes. Adding a colour in
// the middle shifts every later number, so markers and arguments must be changed together.
const QString GestaoWidget::estiloTabela
    = QStringLiteral("QTableWidget, QListWidget {"
                     "background: %1; color: %2; gridline-color: %3;"
                     "border: 1px solid %3; border-radius: %4px; font-size: %5px;"
                     "outline: 0;"
                     "}"
                     "QHeaderView::section {"
                     "background: %6; color: %7; padding: 8px;"
                     "border: none; border-bottom: 1px solid %8; font-weight: bold;"
                     "}"
                     "QTableWidget::item, QListWidget::item { padding: 6px; }"
                     "QTableWidget::item:selected, QListWidget::item:selected { background: %9; color: %10; }"
                     "/* Without the next rule the Windows 11 style draws a rounded blue frame around the"
                     " current cell even when nothing is being edited, which looks like a loose text box"
                     " over the selected row; the selection colour alone marks the row. */"
                     "QTableWidget::item:focus, QListWidget::item:focus { border: none; outline: none; }")
          .arg(cor::painel, cor::texto, cor::divisoria, QString::number(medida::raioPainel),
              QString::number(medida::letraNormal), cor::controlo, cor::textoSecundario, cor::borda,
              cor::selecaoTabela, cor::textoSobreCor);

// The markers are not in reading order: the base rule takes %6 and %7 for radius and font size,
// while %4 and %5 belong to the hover rule. Hovering changes fill and text only; the border keeps
// its %2 colour.
const QString GestaoWidget::estiloBotao
    = QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3;"
                     "border-radius: %6px; font-size: %7px; padding: 7px 14px; min-height: 0; }"
                     "QPushButton:hover { background: %4; color: %5; }")
          .arg(cor::controlo, cor::borda, cor::texto, cor::controloSobre, cor::textoSobreCor,
              QString::number(medida::raioControlo), QString::number(medida::letraNormal));

// %2 is both the border and the hover fill, so under the pointer the button becomes one even
// colour while the text stays as it was.
const QString GestaoWidget::estiloBotaoPrimario
    = QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3;"
                     "border-radius: %4px; font-size: %5px; font-weight: bold; padding: 7px 14px; min-height: 0; }"
                     "QPushButton:hover { background: %2; }")
          .arg(cor::destaqueProfundo, cor::destaqueEscuro, cor::textoSobreCor, QString::number(medida::raioControlo),
              QString::number(medida::letraNormal));

// Applies to a whole editor dialog through montarEditor. Focus changes just the border colour, and
// the width stays at 1px, so fields do not shift as the focus moves between them.
const QString GestaoWidget::estiloDialogo
    = QStringLiteral("QDialog { background: %1; }"
                     "QLabel { color: %2; background: transparent; }"
                     "QLineEdit, QSpinBox, QComboBox {"
                     "background: %3; border: 1px solid %4; border-radius: %7px;"
                     "color: %5; padding: 7px; font-size: %8px;"
                     "}"
                     "QCheckBox { color: %2; background: transparent; }"
                     "QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: %6; }")
          .arg(cor::painel, cor::texto, cor::controlo, cor::borda, cor::textoForte, cor::destaque,
              QString::number(medida::raioControlo), QString::number(medida::letraCampo));

// The rules come from tema::estiloAbas, so a change to the tab look there reaches this sheet and
// the next one alike.
const QString GestaoWidget::estiloTabs = tema::estiloAbas(10, 18, medida::letraNormal);

// Differs from estiloTabs only in the three arguments passed.
const QString GestaoWidget::estiloTabsEcra = tema::estiloAbas(12, 22, medida::letraCampo);
