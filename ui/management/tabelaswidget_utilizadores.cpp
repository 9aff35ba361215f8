// The catalogue screen's users tab: the table (the PIN only as a fixed mask, the role's
// label), the new, edit and delete actions and the user editor with the language and role
// choices and the super-user box. The frame shows the tab only to an operator who may
// manage users; within it, only a super user may grant or withdraw the super-user flag,
// or save or delete a user who has it.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using gestao::t;

namespace {

// What the PIN column shows for every user with a PIN: the same for every length, so the
// list gives away nothing of a PIN.
const QString &mascaraPin()
{
    static const QString mascara(6, QChar(0x2022));
    return mascara;
}

QTableWidgetItem *celula(const QString &texto, bool centrada)
{
    auto *item = new QTableWidgetItem(texto);
    if (centrada)
        item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString simNao(bool valor)
{
    return valor ? t("app.sim") : t("app.nao");
}

QCheckBox *caixa(const char *nome, const char *chave, bool marcada)
{
    auto *c = new QCheckBox(t(chave));
    c->setObjectName(QLatin1String(nome));
    c->setChecked(marcada);
    return c;
}

// Selects the item whose data is exactly `dados` (case-sensitive), else the first.
void selecionarPorDados(QComboBox *combo, const QString &dados)
{
    combo->setCurrentIndex(qMax(0, combo->findData(dados)));
}

} // namespace

const QStringList &TabelasWidget::papeisConhecidos()
{
    static const QStringList papeis = {QStringLiteral("admin"), QStringLiteral("gerente"), QStringLiteral("caixa"),
                                       QStringLiteral("mesas"), QStringLiteral("aprendiz")};
    return papeis;
}

QWidget *TabelasWidget::criarTabUtilizadores()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaUtilizadores"));
    auto *layout = layoutDePagina(pagina);

    lblInfoUtilizadores = new QLabel(t("gestao.config_utilizadores_info"), pagina);
    lblInfoUtilizadores->setObjectName(QStringLiteral("lblInfoUtilizadores"));
    lblInfoUtilizadores->setWordWrap(true);
    lblInfoUtilizadores->setStyleSheet(QStringLiteral("color:#9ca3af;font-size:12px;background:transparent;"));
    layout->addWidget(lblInfoUtilizadores);

    btnNovoUtilizador = criarBotao(pagina, "btnNovoUtilizador", "gestao.novo_utilizador", estiloBotaoPrimario());
    btnEditarUtilizador = criarBotao(pagina, "btnEditarUtilizador", "gestao.editar", estiloBotao());
    btnEliminarUtilizador = criarBotao(pagina, "btnEliminarUtilizador", "gestao.eliminar", estiloBotao());
    juntarBarra(layout, btnNovoUtilizador, btnEditarUtilizador, btnEliminarUtilizador);

    tabelaUtilizadores = criarTabela(pagina, "tabelaUtilizadores", colunasUtilizadores(), 0);
    layout->addWidget(tabelaUtilizadores, 1);

    connect(btnNovoUtilizador, &QPushButton::clicked, this, &TabelasWidget::onNovoUtilizador);
    connect(btnEditarUtilizador, &QPushButton::clicked, this, &TabelasWidget::onEditarUtilizador);
    connect(btnEliminarUtilizador, &QPushButton::clicked, this, &TabelasWidget::onEliminarUtilizador);
    connect(tabelaUtilizadores, &QTableWidget::itemDoubleClicked, this, &TabelasWidget::onEditarUtilizador);
    return pagina;
}

void TabelasWidget::atualizarUtilizadores()
{
    if (!tabelaUtilizadores || !db)
        return;
    const QString semPapel(QChar(0x2014));
    const QList<Utilizador> utilizadores = db->listarUtilizadores();
    tabelaUtilizadores->setRowCount(utilizadores.size());
    for (int linha = 0; linha < utilizadores.size(); ++linha) {
        const Utilizador &u = utilizadores.at(linha);
        auto *nome = celula(u.nome, false);
        nome->setData(Qt::UserRole, u.id);
        tabelaUtilizadores->setItem(linha, 0, nome);
        tabelaUtilizadores->setItem(linha, 1, celula(u.email, false));
        tabelaUtilizadores->setItem(linha, 2, celula(u.pin_code.isEmpty() ? QString() : mascaraPin(), false));
        // Only the five codes, exactly as stored, have a label.
        const QString papel = papeisConhecidos().contains(u.papel) ? I18n::t(QStringLiteral("gestao.papel_") + u.papel)
                                                                    : semPapel;
        tabelaUtilizadores->setItem(linha, 3, celula(papel, true));
        tabelaUtilizadores->setItem(linha, 4, celula(simNao(u.gestor_pos), true));
        tabelaUtilizadores->setItem(linha, 5, celula(simNao(u.super_user), true));
        tabelaUtilizadores->setItem(linha, 6, celula(u.ativo ? t("gestao.estado_ativo") : t("gestao.estado_inativo"), true));
    }
    ajustarColunas(tabelaUtilizadores, 0);
}

bool TabelasWidget::podeAlterarUtilizador(int id)
{
    // Otherwise a manager could set a super user's PIN and log in with that user's rights.
    if (!db || id < 1 || !db->operadorEhSuperUser(id) || db->operadorEhSuperUser(operadorId))
        return true;
    mostrarMensagem(this, QMessageBox::Warning, t("perm.negado_titulo"), t("gestao.config_util_super_admin_aviso"));
    return false;
}

void TabelasWidget::onNovoUtilizador()
{
    Utilizador u;
    if (editarUtilizador(u))
        atualizarUtilizadores();
}

void TabelasWidget::onEditarUtilizador()
{
    const int linha = linhaSelecionada(tabelaUtilizadores, t("gestao.editar"), t("gestao.selecionar_utilizador"));
    if (linha < 0 || !db)
        return;
    Utilizador u;
    if (gestao::registoPorId(db->listarUtilizadores(), gestao::idDaLinha(tabelaUtilizadores, linha), &u) && podeAlterarUtilizador(u.id)
        && editarUtilizador(u))
        atualizarUtilizadores();
}

void TabelasWidget::onEliminarUtilizador()
{
    const int linha = linhaSelecionada(tabelaUtilizadores, t("gestao.eliminar_utilizador_titulo"),
                                       t("gestao.selecionar_utilizador"));
    if (linha < 0 || !db)
        return;
    const QTableWidgetItem *item = tabelaUtilizadores->item(linha, 0);
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    if (!podeAlterarUtilizador(id))
        return;
    if (!I18n::perguntarSimNao(this, t("gestao.eliminar_utilizador_titulo"),
                               I18n::t(QStringLiteral("gestao.eliminar_utilizador_msg"), {{QStringLiteral("nome"), item->text()}})))
        return;
    QString erro;
    if (db->gestaoEliminarUtilizador(id, &erro)) {
        atualizarUtilizadores();
        return;
    }
    mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro);
}

bool TabelasWidget::editarUtilizador(Utilizador &u)
{
    const bool superUser = db && db->operadorEhSuperUser(operadorId);

    QDialog dialogo(this);
    QFormLayout *form = montarEditor(dialogo, "dialogoUtilizador",
                                     u.id != 0 ? t("gestao.editar_utilizador_titulo") : t("gestao.novo_utilizador_titulo"),
                                     420);

    auto *nome = new QLineEdit(u.nome);
    nome->setObjectName(QStringLiteral("campoNome"));
    instalarTecladoAlfa(nome, t("gestao.campo_nome"), &dialogo, 60);
    auto *email = new QLineEdit(u.email);
    email->setObjectName(QStringLiteral("campoEmail"));
    instalarTecladoAlfa(email, t("gestao.campo_email"), &dialogo, 60);
    // The PIN stays masked here and in its keypad.
    auto *pin = new QLineEdit(u.pin_code);
    pin->setObjectName(QStringLiteral("campoPin"));
    pin->setEchoMode(QLineEdit::Password);
    pin->setMaxLength(10);
    instalarTecladoTexto(pin, t("gestao.campo_pin"), &dialogo, 10);

    auto *idioma = new QComboBox;
    idioma->setObjectName(QStringLiteral("comboIdioma"));
    idioma->addItem(t("gestao.campo_idioma_global"), QString());
    const QMap<QString, QString> idiomas = I18n::idiomasDisponiveis();
    for (auto it = idiomas.cbegin(); it != idiomas.cend(); ++it)
        idioma->addItem(it.value(), it.key());
    selecionarPorDados(idioma, u.idioma);

    auto *papel = new QComboBox;
    papel->setObjectName(QStringLiteral("comboPapel"));
    papel->addItem(QChar(0x2014) + QLatin1Char(' ') + t("gestao.papel_nenhum") + QLatin1Char(' ') + QChar(0x2014), QString());
    for (const QString &codigo : papeisConhecidos())
        papel->addItem(I18n::t(QStringLiteral("gestao.papel_") + codigo), codigo);
    selecionarPorDados(papel, u.papel);

    auto *ativo = caixa("caixaAtivo", "gestao.estado_ativo", u.ativo);
    auto *usaPos = caixa("caixaUsaPos", "gestao.campo_usa_pos", u.usa_pos);
    auto *gestor = caixa("caixaGestor", "gestao.campo_gestor_pos", u.gestor_pos);
    auto *superU = caixa("caixaSuperUser", "gestao.campo_super_user", u.super_user);
    superU->setEnabled(superUser);
    if (!superUser)
        superU->setToolTip(t("gestao.config_util_super_admin_aviso"));

    form->addRow(t("gestao.campo_nome"), nome);
    form->addRow(t("gestao.campo_email"), email);
    form->addRow(t("gestao.campo_pin"), pin);
    form->addRow(t("gestao.campo_idioma"), idioma);
    form->addRow(t("gestao.campo_papel"), papel);
    form->addRow(t("gestao.col_estado"), ativo);
    form->addRow(QString(), usaPos);
    form->addRow(QString(), gestor);
    form->addRow(QString(), superU);

    if (executarModal(&dialogo) != QDialog::Accepted)
        return false;
    // The user may have become a super user while the editor was open.
    if (!podeAlterarUtilizador(u.id))
        return false;

    Utilizador copia = u;
    copia.nome = nome->text().trimmed();
    copia.email = email->text().trimmed();
    copia.pin_code = pin->text().trimmed();
    copia.idioma = idioma->currentData().toString();
    copia.papel = papel->currentData().toString();
    copia.ativo = ativo->isChecked();
    copia.usa_pos = usaPos->isChecked();
    copia.gestor_pos = gestor->isChecked();
    // Whatever the disabled box shows, only a super user changes the flag.
    copia.super_user = superUser ? superU->isChecked() : u.super_user;

    QString erro;
    if (!db || !db->gestaoSalvarUtilizador(copia, &erro)) {
        if (db)
            mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro);
        return false;
    }
    u = copia;
    return true;
}
