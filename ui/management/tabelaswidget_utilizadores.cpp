// The catalogue screen's users tab: the table (the PIN only as a fixed mask, the role's
// label), the new, edit and delete actions and the user editor with the language and role
// choices and the super-user box. The frame shows the tab only to an operator who may
// manage users; within it, only a super user may grant or withdraw the super-user flag,
// or save or delete a user who has it. The store checks the operator's rights again in
// the save's or the delete's own transaction, and keeps the store's last way in.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"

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

using gestao::celulaCentrada;
using gestao::criarCaixa;
using gestao::t;

namespace {

// What the PIN column shows for every user with a PIN: the same for every length, so the
// list gives away nothing of a PIN.
const QString &mascaraPin()
{
    static const QString mascara(6, QChar(0x2022));
    return mascara;
}

QString simNao(bool valor)
{
    return valor ? t("app.sim") : t("app.nao");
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
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    lblInfoUtilizadores = new QLabel(t("gestao.config_utilizadores_info"), pagina);
    lblInfoUtilizadores->setObjectName(QStringLiteral("lblInfoUtilizadores"));
    lblInfoUtilizadores->setWordWrap(true);
    lblInfoUtilizadores->setStyleSheet(gestao::estiloInfoLista);
    layout->addWidget(lblInfoUtilizadores);

    btnNovoUtilizador
        = criarBotao(pagina, "btnNovoUtilizador", "gestao.novo_utilizador", GestaoWidget::estiloBotaoPrimario);
    btnEditarUtilizador = criarBotao(pagina, "btnEditarUtilizador", "gestao.editar", GestaoWidget::estiloBotao);
    btnEliminarUtilizador = criarBotao(pagina, "btnEliminarUtilizador", "gestao.eliminar", GestaoWidget::estiloBotao);
    gestao::juntarBarra(layout, btnNovoUtilizador, btnEditarUtilizador, btnEliminarUtilizador);

    tabelaUtilizadores = gestao::criarTabelaLista(pagina, "tabelaUtilizadores",
        { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.col_email"), QStringLiteral("gestao.col_pin"),
            QStringLiteral("gestao.col_papel"), QStringLiteral("gestao.col_gestor"),
            QStringLiteral("gestao.col_super_user"), QStringLiteral("gestao.col_estado") },
        0);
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
        tabelaUtilizadores->setItem(linha, 0, gestao::celulaComId(u.nome, u.id));
        tabelaUtilizadores->setItem(linha, 1, new QTableWidgetItem(u.email));
        tabelaUtilizadores->setItem(linha, 2, new QTableWidgetItem(u.pin_code.isEmpty() ? QString() : mascaraPin()));
        // Only the five codes, exactly as stored, have a label.
        const QString papel = papeisConhecidos().contains(u.papel) ? I18n::t(QStringLiteral("gestao.papel_") + u.papel)
                                                                    : semPapel;
        tabelaUtilizadores->setItem(linha, 3, celulaCentrada(papel));
        tabelaUtilizadores->setItem(linha, 4, celulaCentrada(simNao(u.gestor_pos)));
        tabelaUtilizadores->setItem(linha, 5, celulaCentrada(simNao(u.super_user)));
        tabelaUtilizadores->setItem(linha, 6, celulaCentrada(gestao::textoEstado(u.ativo)));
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
    const int linha
        = gestao::linhaAtual(this, tabelaUtilizadores, t("gestao.editar"), t("gestao.selecionar_utilizador"));
    if (linha < 0 || !db)
        return;
    Utilizador u;
    if (gestao::registoPorId(db->listarUtilizadores(), gestao::idDaLinha(tabelaUtilizadores, linha), &u) && podeAlterarUtilizador(u.id)
        && editarUtilizador(u))
        atualizarUtilizadores();
}

void TabelasWidget::onEliminarUtilizador()
{
    const int linha = gestao::linhaAtual(
        this, tabelaUtilizadores, t("gestao.eliminar_utilizador_titulo"), t("gestao.selecionar_utilizador"));
    if (linha < 0 || !db)
        return;
    const int id = gestao::idDaLinha(tabelaUtilizadores, linha);
    if (!podeAlterarUtilizador(id))
        return;
    if (!gestao::perguntarEliminar(this, t("gestao.eliminar_utilizador_titulo"), "gestao.eliminar_utilizador_msg",
            gestao::nomeDaLinha(tabelaUtilizadores, linha)))
        return;
    QString erro;
    if (db->gestaoEliminarUtilizador(id, &erro, operadorId)) {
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

    QLineEdit *nome = gestao::criarCampoNome(dialogo, u.nome);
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
    gestao::selecionarPorValor(idioma, u.idioma);

    auto *papel = new QComboBox;
    papel->setObjectName(QStringLiteral("comboPapel"));
    papel->addItem(QChar(0x2014) + QLatin1Char(' ') + t("gestao.papel_nenhum") + QLatin1Char(' ') + QChar(0x2014), QString());
    for (const QString &codigo : papeisConhecidos())
        papel->addItem(I18n::t(QStringLiteral("gestao.papel_") + codigo), codigo);
    gestao::selecionarPorValor(papel, u.papel);

    QCheckBox *ativo = criarCaixa("caixaAtivo", "gestao.estado_ativo", u.ativo);
    QCheckBox *usaPos = criarCaixa("caixaUsaPos", "gestao.campo_usa_pos", u.usa_pos);
    QCheckBox *gestor = criarCaixa("caixaGestor", "gestao.campo_gestor_pos", u.gestor_pos);
    QCheckBox *superU = criarCaixa("caixaSuperUser", "gestao.campo_super_user", u.super_user);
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

    return gestao::executarEditor(dialogo, [&] {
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
        if (!db || !db->gestaoSalvarUtilizador(copia, &erro, operadorId)) {
            if (db)
                mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro);
            return false;
        }
        u = copia;
        return true;
    });
}
