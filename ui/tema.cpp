/*
 * Builds style sheet text by filling numbered placeholders in fixed templates with colours from
 * `cor` and sizes from `medida` or the caller. The functions keep no state and touch no widget, so
 * they may be called in any order, and a caller must apply the returned string itself. Each
 * template is filled by one `arg` call, where %1 is the first argument wherever it stands in the
 * text.
 */
#include "ui/tema.h"

namespace tema {

QString estiloBarraNav()
{
    return QStringLiteral("background-color: %1; border-top: 1px solid %2;").arg(cor::pagina, cor::borda);
}

QString estiloBarraPrevisao()
{
    return QStringLiteral("background: %1; border-bottom: 1px solid %2;").arg(cor::painel, cor::borda);
}

// Sets its own background and full border, which override what the bar's selector-less sheet would
// pass down to it.
QString estiloBotaoNav(QLatin1String fundo)
{
    // The multi-argument `arg` accepts only strings, hence `QString::number` for the sizes.
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3;"
                          " border-radius: %5px; font-size: %6px; padding: 0 12px; min-height: 0; }"
                          "QPushButton:hover { background: %4; }")
        .arg(fundo, cor::borda, cor::texto, cor::controloSobre, QString::number(medida::raioControlo),
            QString::number(medida::letraNormal));
}

QString estiloAbas(int margemVertical, int margemHorizontal, int tamanhoLetra)
{
    // The transparent 2px underline reserves the space the selected tab's accent line takes, so
    // selecting a tab doesn't shift its label. The hover rule comes last with equal weight, so a
    // selected tab under the pointer takes the hover text colour but keeps its underline. Margins
    // 8 and 16 give "padding: 8px 16px".
    return QStringLiteral("QTabWidget::pane { border: none; background: %1; }"
                          "QTabBar::tab {"
                          "background: transparent; color: %2; padding: %5px %6px;"
                          "font-size: %7px; border: none; border-bottom: 2px solid transparent;"
                          "}"
                          "QTabBar::tab:selected { color: %3; border-bottom: 2px solid %3; font-weight: bold; }"
                          "QTabBar::tab:hover { color: %4; }")
        .arg(cor::pagina, cor::textoSecundario, cor::destaque, cor::texto, QString::number(margemVertical),
            QString::number(margemHorizontal), QString::number(tamanhoLetra));
}

QString estiloCaixaMarcar()
{
    // A ticked, disabled box matches all four rules; the last wins because it names both states.
    return QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; border: 2px solid %1; border-radius: 3px;"
                          " background: %2; }"
                          "QCheckBox::indicator:checked { background: %3; border-color: %3; }"
                          "QCheckBox::indicator:disabled { border-color: %4; background: %5; }"
                          "QCheckBox::indicator:checked:disabled { background: %6; border-color: %6; }")
        .arg(cor::textoSecundario, cor::controlo, cor::destaque, cor::borda, cor::painel, cor::destaqueDesativado);
}

QString estiloCampoTexto(QLatin1String fundo)
{
    // Focus changes only the border's colour, not its width, so the text stays put.
    return QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; border-radius: %5px; "
                          "color: %3; padding: 7px; font-size: %6px; }"
                          "QLineEdit:focus { border-color: %4; }")
        .arg(fundo, cor::borda, cor::textoForte, cor::destaque, QString::number(medida::raioControlo),
            QString::number(medida::letraNormal));
}

QString estiloLinha(QLatin1String corLinha)
{
    return QStringLiteral("background: %1; border: none;").arg(corLinha);
}

// `medidas` goes in verbatim, so it must be whole declarations with units, such as "padding:
// 6px;".
QString estiloBotaoContorno(const QString &medidas)
{
    return QStringLiteral("QPushButton { background: transparent; border: 1px solid %1; color: %2; %3 }"
                          "QPushButton:hover { border-color: %4; color: %4; }")
        .arg(cor::borda, cor::textoSecundario, medidas, cor::realce);
}

QString estiloBotaoCabecalho(QLatin1String corTexto, QLatin1String enchimento)
{
    // `enchimento` is the complete padding value, units included: "0 12px" gives "padding: 0
    // 12px;".
    return QStringLiteral("QPushButton { background: %1; border: 1px solid %2; color: %3; "
                          "border-radius: 6px; font-size: 13px; padding: %4; min-height: 0; }"
                          "QPushButton:hover { background: %5; color: %6; }")
        .arg(cor::controloSecundario, cor::borda, corTexto, enchimento, cor::controloSobre, cor::textoSobreCor);
}

} // namespace tema
