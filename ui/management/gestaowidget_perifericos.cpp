// The sections and printers tabs of the configuration page: the production sections
// with their printer, and the printers with their kind and destination, each with its
// editor; a printer that prints through a destination has a button for a test page.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/dispositivossistema.h"
#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using gestao::celulaCentrada;
using gestao::celulaComId;
using gestao::criarCaixa;
using gestao::idDaLinha;
using gestao::t;
using gestao::textoEstado;

// These texts are what Impressora::tipo holds and what the editor saves, so they must keep
// matching the rows already stored. What the user reads comes from the translation keys instead.
const QString tipoFisica = QStringLiteral("fisica");
const QString tipoEcra = QStringLiteral("ecra");

// A detected device's entry carries its destination and the name it proposes.
constexpr int papelProposta = Qt::UserRole + 1;

// The printers and serial ports of this machine, for a printer's destination.
void preencherDetectados(QComboBox *combo)
{
    // The same value goes in under two roles: the item's own data is the destination,
    // papelProposta the name proposed for the printer. Keeping them apart lets one change without
    // the other.
    const auto juntar = [combo](const QString &texto, const QString &valor) {
        combo->addItem(texto, valor);
        combo->setItemData(combo->count() - 1, valor, papelProposta);
    };
    // The heading entry has an empty value, which the editor's handler takes as "nothing chosen".
    juntar(t("gestao.imp_escolher_detectado"), QString());
    for (const ImpressoraSistema &i : DispositivosSistema::impressoras())
        juntar(QStringLiteral("🖨️ %1").arg(i.nome), i.nome);
    for (const PortaSerieSistema &p : DispositivosSistema::portasSerie()) {
        // The port name is normalised before it is used, so label, destination and proposed name
        // agree. With a normalised name of COM3 and the description "USB Serial" the label ends in
        // "COM3 — USB Serial"; with no description it is just COM3.
        const QString nome = GestaoWidget::normalizarPortaCom(p.nome);
        const QString rotulo = p.descricao.isEmpty() ? nome : QStringLiteral("%1 — %2").arg(nome, p.descricao);
        juntar(QStringLiteral("🔌 %1").arg(rotulo), nome);
    }
}

} // namespace

// ---- Sections -------------------------------------------------------------------------

QWidget *GestaoWidget::criarTabSeccoes()
{
    return criarPaginaLista({ "Seccao", "Seccoes", "gestao.config_seccoes_info", "gestao.nova_seccao",
        { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.config_col_impressora"),
            QStringLiteral("gestao.config_col_ordem"), QStringLiteral("gestao.col_estado") },
        0, &rotuloInfoSeccoes, &botaoNovaSeccao, &botaoEditarSeccao, &botaoEliminarSeccao, &tabelaSeccoes,
        &GestaoWidget::onNovaSeccao, &GestaoWidget::onEditarSeccao, &GestaoWidget::onEliminarSeccao });
}

// Fills the table again from the database. It also runs after changes to printers, so it returns
// quietly while the table or the database is not there.
void GestaoWidget::atualizarSeccoes()
{
    if (!tabelaSeccoes || !db)
        return;
    const QList<Seccao> seccoes = db->listarSeccoesInfo();
    tabelaSeccoes->setRowCount(int(seccoes.size()));
    for (int i = 0; i < seccoes.size(); ++i) {
        const Seccao &s = seccoes.at(i);
        // The id travels with the name cell: idDaLinha reads it back, and edits find their record
        // by it and not by the row's position.
        tabelaSeccoes->setItem(i, 0, celulaComId(s.nome, s.id));
        tabelaSeccoes->setItem(i, 1, new QTableWidgetItem(s.impressora));
        tabelaSeccoes->setItem(i, 2, celulaCentrada(QString::number(s.ordem)));
        tabelaSeccoes->setItem(i, 3, celulaCentrada(textoEstado(s.ativo)));
    }
}

void GestaoWidget::onNovaSeccao()
{
    if (!db)
        return;
    Seccao nova;
    // The order is only a proposal worked out from the sections that exist now; the editor lets
    // the user change it before saving.
    nova.ordem = gestao::proximaOrdem(db->listarSeccoesInfo());
    if (editarSeccao(nova))
        atualizarSeccoes();
}

void GestaoWidget::onEditarSeccao()
{
    const int linha = linhaAtual(tabelaSeccoes, t("gestao.editar"), t("gestao.selecionar_seccao"));
    Seccao seccao;
    // The record is read again from the database, because the cells hold only display texts and
    // the row may have changed since the list was filled. Each condition guards the next: no
    // selected row, no database, an id that is gone or an editor closed without saving all leave
    // the table as it is.
    if (linha >= 0 && db && gestao::registoPorId(db->listarSeccoesInfo(), idDaLinha(tabelaSeccoes, linha), &seccao)
        && editarSeccao(seccao))
        atualizarSeccoes();
}

void GestaoWidget::onEliminarSeccao()
{
    // Articles of the section are not looked at: the question says they stop going to
    // production.
    int id = 0;
    // The id is filled in by confirmarEliminacao and is used only once that has returned true; a
    // refusal ends here with nothing deleted.
    if (!db
        || !confirmarEliminacao(tabelaSeccoes, t("gestao.eliminar_seccao_titulo"), t("gestao.selecionar_seccao"),
            t("gestao.eliminar_seccao_titulo"), "gestao.eliminar_seccao_msg", &id))
        return;
    if (db->gestaoEliminarSeccao(id))
        atualizarSeccoes();
    else
        mostrarMensagem(
            this, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_eliminar_seccao"), "caixaErro");
}

// Opens the editor on a copy of the record and returns true only when a row was really saved,
// which is the callers' signal to refresh. The widgets start from seccao and the save reads the
// widgets: seccao itself is never written back, so callers must read the list again. An id of 0
// marks a new section and selects the other title.
bool GestaoWidget::editarSeccao(Seccao &seccao)
{
    QDialog dialogo(this);
    QFormLayout *formulario = montarEditor(
        dialogo, "dialogoSeccao", seccao.id != 0 ? t("gestao.editar_seccao_titulo") : t("gestao.nova_seccao_titulo"));

    QLineEdit *nome = gestao::criarCampoNome(dialogo, seccao.nome);
    formulario->addRow(t("gestao.campo_nome"), nome);

    // Inactive printers too: a section may keep one while it is switched off.
    auto *impressora = new QComboBox;
    impressora->setObjectName(QStringLiteral("comboImpressora"));
    // Id 0 stands for "no printer", and it is what the save receives while this entry is selected.
    impressora->addItem(t("gestao.campo_impressora_nenhuma"), 0);
    if (db) {
        for (const Impressora &i : db->listarImpressorasInfo())
            impressora->addItem(i.nome, i.id);
    }
    // Selected by id, as the position of a printer in the combo depends on the list just read.
    gestao::selecionarPorValor(impressora, seccao.impressora_id);
    formulario->addRow(t("gestao.campo_impressora"), impressora);

    QSpinBox *ordem = criarCaixaNumero("caixaOrdem", 0, 999, seccao.ordem);
    formulario->addRow(t("gestao.config_col_ordem"), ordem);

    QCheckBox *ativo = criarCaixa("caixaAtivo", "gestao.estado_ativo", seccao.ativo);
    formulario->addRow(t("gestao.col_estado"), ativo);

    // Without a database the dialog is never shown and the result is false. Otherwise the function
    // below runs when the user accepts, and its result decides whether the editor closes: false
    // keeps it open with the fields as typed.
    return db && gestao::executarEditor(dialogo, [&] {
        QString erro;
        bool existe = true;
        // There are three outcomes to tell apart: a failed save, with its reason in erro; a save
        // that ran but found no such row, reported through existe; and a real save.
        const bool ok = db->gestaoSalvarSeccao(seccao.id, nome->text().trimmed(), impressora->currentData().toInt(),
            ordem->value(), ativo->isChecked(), erro, &existe);
        if (!ok)
            mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro, "caixaErro");
        else if (!existe)
            return avisarRegistoApagado(dialogo, "gestao.seccao_ja_nao_existe");
        // False after the error message, so that the user can correct the fields and try again;
        // true closes the editor.
        return ok;
    });
}

// ---- Printers -------------------------------------------------------------------------

QWidget *GestaoWidget::criarTabImpressoras()
{
    // The builder sets the members whose addresses it is given, which is why tabelaImpressoras can
    // be used right after this call. The sixth column has no title: it holds only the test
    // buttons.
    QWidget *pagina
        = criarPaginaLista({ "Impressora", "Impressoras", "gestao.config_impressoras_info", "gestao.nova_impressora",
            { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.config_col_tipo"),
                QStringLiteral("gestao.config_col_destino"), QStringLiteral("gestao.config_col_ordem"),
                QStringLiteral("gestao.col_estado"), QString() },
            2, &rotuloInfoImpressoras, &botaoNovaImpressora, &botaoEditarImpressora, &botaoEliminarImpressora,
            &tabelaImpressoras, &GestaoWidget::onNovaImpressora, &GestaoWidget::onEditarImpressora,
            &GestaoWidget::onEliminarImpressora });
    // Room for the test button.
    tabelaImpressoras->verticalHeader()->setDefaultSectionSize(40);
    return pagina;
}

// Refills the rows in place, without clearing the table first. Each pass must therefore set every
// column of its row, including taking away a button left from the previous contents.
void GestaoWidget::atualizarImpressoras()
{
    if (!tabelaImpressoras || !db)
        return;
    const QList<Impressora> impressoras = db->listarImpressorasInfo();
    tabelaImpressoras->setRowCount(int(impressoras.size()));
    for (int i = 0; i < impressoras.size(); ++i) {
        const Impressora &imp = impressoras.at(i);
        // Only the exact physical value counts as physical here; anything else is listed as a
        // screen.
        const bool fisica = imp.tipo == tipoFisica;
        tabelaImpressoras->setItem(i, 0, celulaComId(imp.nome, imp.id));
        tabelaImpressoras->setItem(
            i, 1, new QTableWidgetItem(fisica ? t("gestao.config_tipo_fisica") : t("gestao.config_tipo_ecra")));
        tabelaImpressoras->setItem(
            i, 2, new QTableWidgetItem(imp.destino.isEmpty() ? QStringLiteral("—") : imp.destino));
        tabelaImpressoras->setItem(i, 3, celulaCentrada(QString::number(imp.ordem)));
        tabelaImpressoras->setItem(i, 4, celulaCentrada(textoEstado(imp.ativo)));
        // A test page needs a place to go, so a physical printer without a destination gets no
        // button, and neither does a screen.
        if (fisica && !imp.destino.isEmpty()) {
            QPushButton *botao = gestao::criarBotaoCelula("botaoTestarImpressora", "gestao.config_testar_botao");
            // Bound to the printer, not to the row: a pull may reorder the list while the
            // tab is open.
            const int id = imp.id;
            // The id is captured by value, since imp refers into a local list that is gone by the
            // time of a click.
            connect(botao, &QPushButton::clicked, this, [this, id] { testarImpressora(id); });
            tabelaImpressoras->setItem(i, 5, new QTableWidgetItem);
            tabelaImpressoras->setCellWidget(i, 5, botao);
        } else {
            tabelaImpressoras->setItem(i, 5, new QTableWidgetItem);
            // If row 0 held a physical printer and now holds a screen, its old button would stay
            // on view, still bound to the former printer's id, unless it were removed here.
            tabelaImpressoras->removeCellWidget(i, 5);
        }
    }
    gestao::alargarColunaDeBotoes(tabelaImpressoras, 5);
}

// Only the printers list is refreshed afterwards: no section can name a printer that has just been
// created, and the section editor reads the printers anew each time it opens.
void GestaoWidget::onNovaImpressora()
{
    Impressora nova;
    nova.tipo = tipoFisica;
    if (editarImpressora(nova))
        atualizarImpressoras();
}

void GestaoWidget::atualizarImpressorasESeccoes()
{
    // The sections list shows its printers' names: it follows their renames and deletes.
    atualizarImpressoras();
    // Runs even if the sections tab has not been built, as atualizarSeccoes checks for its table.
    atualizarSeccoes();
}

void GestaoWidget::onEditarImpressora()
{
    const int linha = linhaAtual(tabelaImpressoras, t("gestao.editar"), t("gestao.selecionar_impressora"));
    Impressora impressora;
    // Same chain as for sections, but a successful edit refreshes both lists, because the
    // printer's name may appear in either.
    if (linha >= 0 && db
        && gestao::registoPorId(db->listarImpressorasInfo(), idDaLinha(tabelaImpressoras, linha), &impressora)
        && editarImpressora(impressora))
        atualizarImpressorasESeccoes();
}

void GestaoWidget::onEliminarImpressora()
{
    // Sections that print there keep its id and show no printer.
    int id = 0;
    if (!db
        || !confirmarEliminacao(tabelaImpressoras, t("gestao.eliminar_titulo"), t("gestao.selecionar_impressora"),
            t("gestao.eliminar_impressora_titulo"), "gestao.eliminar_impressora_msg", &id))
        return;
    if (db->gestaoEliminarImpressora(id))
        atualizarImpressorasESeccoes();
    else
        mostrarMensagem(
            this, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_eliminar_impressora"), "caixaErro");
}

// Works like editarSeccao: the fields start from the record, the save reads the fields, and
// impressora is left unchanged. True means a row was saved; cancelling, or finding the row
// deleted, gives false.
bool GestaoWidget::editarImpressora(Impressora &impressora)
{
    QDialog dialogo(this);
    QFormLayout *formulario = montarEditor(dialogo, "dialogoImpressora",
        impressora.id != 0 ? t("gestao.editar_impressora_titulo") : t("gestao.nova_impressora_titulo"));

    QLineEdit *nome = gestao::criarCampoNome(dialogo, impressora.nome);
    formulario->addRow(t("gestao.campo_nome"), nome);

    auto *tipo = new QComboBox;
    tipo->setObjectName(QStringLiteral("comboTipo"));
    // Each entry shows a translated text but carries the stored value, so the language of the
    // console never reaches the database.
    tipo->addItem(t("gestao.config_tipo_fisica"), tipoFisica);
    tipo->addItem(t("gestao.config_tipo_ecra"), tipoEcra);
    // The indexes follow the order of the two addItem calls above: 0 is physical, 1 is screen.
    // Anything but tipoEcra, a blank kind included, opens as physical.
    tipo->setCurrentIndex(impressora.tipo == tipoEcra ? 1 : 0);
    formulario->addRow(t("gestao.campo_tipo"), tipo);

    // Editable for either kind: a screen printer may keep a destination for later.
    auto *destino = new QLineEdit(impressora.destino);
    destino->setObjectName(QStringLiteral("campoDestino"));
    destino->setPlaceholderText(t(gestao::CHAVE_TESTAR_PLACEHOLDER));
    instalarTecladoAlfa(destino, t("gestao.config_col_destino"), &dialogo, 60);
    formulario->addRow(t("gestao.config_col_destino"), destino);

    auto *detectados = new QComboBox;
    detectados->setObjectName(QStringLiteral("comboDetectados"));
    // Filled before the handler is connected: adding the first item to an empty combo already
    // changes its index, and that must not count as a choice.
    preencherDetectados(detectados);
    // A chosen device fills the destination, and the name while it is blank; neither is
    // ever cleared by a choice.
    connect(detectados, &QComboBox::currentIndexChanged, &dialogo, [detectados, destino, nome](int indice) {
        const QString valor = detectados->itemData(indice).toString();
        // Going back to the heading entry leaves the destination and the name alone.
        if (valor.isEmpty())
            return;
        destino->setText(valor);
        // With a blank name, choosing COM3 sets both fields to COM3. Choosing COM4 next changes
        // only the destination, because the name is no longer blank. A name typed by hand, such as
        // "Bar", is kept from the start.
        if (nome->text().trimmed().isEmpty())
            nome->setText(detectados->itemData(indice, papelProposta).toString());
    });
    formulario->addRow(t("gestao.imp_detectado_titulo"), detectados);

    QSpinBox *ordem = criarCaixaNumero("caixaOrdem", 0, 999, impressora.ordem);
    formulario->addRow(t("gestao.config_col_ordem"), ordem);

    QCheckBox *ativo = criarCaixa("caixaAtivo", "gestao.estado_ativo", impressora.ativo);
    formulario->addRow(t("gestao.col_estado"), ativo);

    QCheckBox *porDefeito = criarCaixa("caixaPorDefeito", "gestao.imp_por_defeito", impressora.por_defeito);
    formulario->addRow(t("gestao.imp_por_defeito_label"), porDefeito);

    return db && gestao::executarEditor(dialogo, [&] {
        QString erro;
        bool existe = true;
        // Name and destination are trimmed, so a destination made only of spaces is saved as empty
        // and the printer then gets no test button.
        const bool ok = db->gestaoSalvarImpressora(impressora.id, nome->text().trimmed(),
            tipo->currentData().toString(), destino->text().trimmed(), ordem->value(), ativo->isChecked(),
            porDefeito->isChecked(), erro, &existe);
        if (!ok)
            mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro, "caixaErro");
        else if (!existe)
            return avisarRegistoApagado(dialogo, "gestao.impressora_ja_nao_existe");
        return ok;
    });
}

bool GestaoWidget::avisarRegistoApagado(QDialog &editor, const char *chave)
{
    // Another program or a pull deleted the row while its editor was open: the lists
    // behind the editor drop it, and the editor stays open with what was typed, so that
    // nothing the manager wrote goes without a word.
    atualizarImpressorasESeccoes();
    // Shown over the editor, after the lists behind it have been refreshed.
    mostrarMensagem(&editor, QMessageBox::Warning, t("comum.erro"), t(chave), "caixaErro");
    // The save functions return this value as their own: false keeps the editor open and tells the
    // caller that nothing was saved.
    return false;
}

void GestaoWidget::testarImpressora(int impressoraId)
{
    Impressora i;
    // The printer is looked up at the click, so a rename or a new destination since the list was
    // drawn is used; if it has been deleted, the click does nothing.
    if (!db || !gestao::registoPorId(db->listarImpressorasInfo(), impressoraId, &i))
        return;
    QString erro;
    // The page carries the printer's name and destination, so the sheet itself tells which entry
    // was tested. On failure the user sees the reason left in erro.
    if (imprimirTexto(i.destino, gestao::paginaTeste(QStringLiteral("Impressora: ") + i.nome, i.destino), &erro))
        mostrarMensagem(this, QMessageBox::Information, t("gestao.config_tab_impressoras"),
            t("gestao.config_teste_ok"), "caixaTesteImpressora");
    else
        mostrarMensagem(
            this, QMessageBox::Warning, t("gestao.config_tab_impressoras"), erro, "caixaTesteImpressora");
}
