#pragma once

class QPushButton;
class QString;
class QWidget;

// Lays a page out with its back button ("gestao.voltar") at the top left and returns the
// button; the page connects it and re-translates it from its "i18nKey" property.
QPushButton *criarPaginaComVoltar(QWidget *pagina, const QString &nomeBotao);
