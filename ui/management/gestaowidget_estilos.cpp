// The style sheets that every page of the management console, and the catalogue screen,
// share. They are built once when the program starts and live until it exits.

#include "ui/management/gestaowidget.h"

const QString GestaoWidget::estiloTabela
    = QStringLiteral("QTableWidget, QListWidget {"
                     "background: #111827; color: #d1d5db; gridline-color: #1f2937;"
                     "border: 1px solid #1f2937; border-radius: 8px; font-size: 13px;"
                     "outline: 0;"
                     "}"
                     "QHeaderView::section {"
                     "background: #1f2937; color: #9ca3af; padding: 8px;"
                     "border: none; border-bottom: 1px solid #374151; font-weight: bold;"
                     "}"
                     "QTableWidget::item, QListWidget::item { padding: 6px; }"
                     "QTableWidget::item:selected, QListWidget::item:selected { background: #1e3a5f; color: #ffffff; }"
                     "/* Without the next rule the Windows 11 style draws a rounded blue frame around the"
                     " current cell even when nothing is being edited, which looks like a loose text box"
                     " over the selected row; the selection colour alone marks the row. */"
                     "QTableWidget::item:focus, QListWidget::item:focus { border: none; outline: none; }");

const QString GestaoWidget::estiloBotao
    = QStringLiteral("QPushButton { background: #1f2937; border: 1px solid #374151; color: #d1d5db;"
                     "border-radius: 6px; font-size: 13px; padding: 7px 14px; min-height: 0; }"
                     "QPushButton:hover { background: #374151; color: white; }");

const QString GestaoWidget::estiloBotaoPrimario
    = QStringLiteral("QPushButton { background: #b45309; border: 1px solid #d97706; color: white;"
                     "border-radius: 6px; font-size: 13px; font-weight: bold; padding: 7px 14px; min-height: 0; }"
                     "QPushButton:hover { background: #d97706; }");

const QString GestaoWidget::estiloDialogo
    = QStringLiteral("QDialog { background: #111827; }"
                     "QLabel { color: #d1d5db; background: transparent; }"
                     "QLineEdit, QSpinBox, QComboBox {"
                     "background: #1f2937; border: 1px solid #374151; border-radius: 6px;"
                     "color: #f3f4f6; padding: 7px; font-size: 14px;"
                     "}"
                     "QCheckBox { color: #d1d5db; background: transparent; }"
                     "QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border-color: #f59e0b; }");

const QString GestaoWidget::estiloTabs
    = QStringLiteral("QTabWidget::pane { border: none; background: #0d1117; }"
                     "QTabBar::tab {"
                     "background: transparent; color: #9ca3af; padding: 10px 18px;"
                     "font-size: 13px; border: none; border-bottom: 2px solid transparent;"
                     "}"
                     "QTabBar::tab:selected { color: #f59e0b; border-bottom: 2px solid #f59e0b; font-weight: bold; }"
                     "QTabBar::tab:hover { color: #d1d5db; }");

const QString GestaoWidget::estiloTabsEcra
    = QStringLiteral("QTabWidget::pane { border: none; background: #0d1117; }"
                     "QTabBar::tab {"
                     "background: transparent; color: #9ca3af; padding: 12px 22px;"
                     "font-size: 14px; border: none; border-bottom: 2px solid transparent;"
                     "}"
                     "QTabBar::tab:selected { color: #f59e0b; border-bottom: 2px solid #f59e0b; font-weight: bold; }"
                     "QTabBar::tab:hover { color: #d1d5db; }");
