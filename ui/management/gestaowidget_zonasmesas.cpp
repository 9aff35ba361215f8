// The zones and tables tabs of the configuration page. Zones and tables belong to the
// central server: every new, edit and delete is a command to it, followed by the pull that
// brings the server's zones and tables back into this till, and then by a reload of the
// lists. Nothing here writes them locally.

#include "ui/management/gestaowidget.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "sync/websyncclient.h"
#include "ui/front/esperaservidor.h"
#include "ui/management/gestaoauxiliar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace {

using gestao::celulaCentrada;
using gestao::celulaComId;
using gestao::idDaLinha;
using gestao::t;
using gestao::textoEstado;

void avisoErro(QWidget *pai, const QString &texto)
{
    mostrarMensagem(pai, QMessageBox::Warning, t("comum.erro"), texto, "caixaErro");
}

// The active-state row of an editor, shown only for a record that is already on the
// server: a new one takes the state the server gives it.
QCheckBox *linhaAtivo(QFormLayout *formulario, bool existente, bool ativo)
{
    if (!existente)
        return nullptr;
    QCheckBox *caixa = gestao::criarCaixa("caixaAtivo", "gestao.estado_ativo", ativo);
    formulario->addRow(t("gestao.col_estado"), caixa);
    return caixa;
}

} // namespace

// ---- Pages and lists -------------------------------------------------------------------

QWidget *GestaoWidget::criarTabZonas()
{
    return criarPaginaLista({ "Zona", "Zonas", "gestao.config_zonas_mesas_info", "gestao.nova_zona",
        { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.config_col_n_mesas"),
            QStringLiteral("gestao.config_col_ordem"), QStringLiteral("gestao.col_estado") },
        0, &rotuloInfoZonas, &botaoNovaZona, &botaoEditarZona, &botaoEliminarZona, &tabelaZonas,
        &GestaoWidget::onNovaZona, &GestaoWidget::onEditarZona, &GestaoWidget::onEliminarZona });
}

QWidget *GestaoWidget::criarTabMesas()
{
    return criarPaginaLista({ "Mesa", "Mesas", "gestao.config_zonas_mesas_info", "gestao.nova_mesa_config",
        { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.config_col_zona"),
            QStringLiteral("gestao.config_col_lugares"), QStringLiteral("gestao.config_col_ordem"),
            QStringLiteral("gestao.col_estado") },
        0, &rotuloInfoMesas, &botaoNovaMesa, &botaoEditarMesa, &botaoEliminarMesa, &tabelaMesas,
        &GestaoWidget::onNovaMesa, &GestaoWidget::onEditarMesa, &GestaoWidget::onEliminarMesa });
}

void GestaoWidget::atualizarZonas()
{
    if (!tabelaZonas || !db)
        return;
    const QList<Zona> zonas = db->listarZonasInfo();
    tabelaZonas->setRowCount(int(zonas.size()));
    for (int i = 0; i < zonas.size(); ++i) {
        const Zona &z = zonas.at(i);
        tabelaZonas->setItem(i, 0, celulaComId(z.nome, z.id));
        tabelaZonas->setItem(i, 1, celulaCentrada(QString::number(z.n_mesas)));
        tabelaZonas->setItem(i, 2, celulaCentrada(QString::number(z.ordem)));
        tabelaZonas->setItem(i, 3, celulaCentrada(textoEstado(z.ativo)));
    }
}

void GestaoWidget::atualizarMesas()
{
    if (!tabelaMesas || !db)
        return;
    const QList<MesaGestao> mesas = db->listarMesasInfo();
    tabelaMesas->setRowCount(int(mesas.size()));
    for (int i = 0; i < mesas.size(); ++i) {
        const MesaGestao &m = mesas.at(i);
        tabelaMesas->setItem(i, 0, celulaComId(m.nome, m.id));
        tabelaMesas->setItem(i, 1, new QTableWidgetItem(m.zona_id == 0 ? t("gestao.campo_zona_nenhuma") : m.zona_nome));
        tabelaMesas->setItem(i, 2, celulaCentrada(QString::number(m.lugares)));
        tabelaMesas->setItem(i, 3, celulaCentrada(QString::number(m.ordem)));
        tabelaMesas->setItem(i, 4, celulaCentrada(textoEstado(m.ativo)));
    }
}

// ---- The central server ----------------------------------------------------------------

bool GestaoWidget::zonasMesasDisponiveis()
{
    if (comandoZonasMesasEmCurso || !db)
        return false;
    if (webSync && webSync->configurado())
        return true;
    mostrarMensagem(this, QMessageBox::Information, t("gestao.sync_titulo_msg"),
        t("gestao.sync_nao_configurado_msg"), "caixaSyncNaoConfigurado");
    return false;
}

void GestaoWidget::definirZonasMesasOcupado(bool ocupado)
{
    comandoZonasMesasEmCurso = ocupado;
    for (QPushButton *b :
        { botaoNovaZona, botaoEditarZona, botaoEliminarZona, botaoNovaMesa, botaoEditarMesa, botaoEliminarMesa }) {
        if (b)
            b->setEnabled(!ocupado);
    }
}

bool GestaoWidget::executarComandoZonasMesas(const std::function<bool(QString *)> &comando, QString *erro)
{
    // The command and the pull wait for the server in nested event loops, during which
    // the console keeps taking presses and double clicks.
    definirZonasMesasOcupado(true);
    bool ok = false;
    QString erroPull;
    bool puxado = false;
    {
        EsperaServidor espera(this);
        ok = comando(erro);
        puxado = !ok || webSync->puxarCatalogo(&erroPull);
    }
    definirZonasMesasOcupado(false);
    if (!ok)
        return false;
    if (!puxado)
        mostrarMensagem(this, QMessageBox::Warning, t("gestao.sync_titulo_msg"), erroPull, "caixaErroPull");
    // The pull brings every zone and table: a zone's rename or delete shows in the
    // tables list too.
    atualizarZonas();
    atualizarMesas();
    return true;
}

bool GestaoWidget::enviarEditorZonasMesas(
    QWidget *pai, const QString &nome, const std::function<bool(const QString &, QString *)> &comando)
{
    // A refused name or a failed command leaves the editor open with what was typed.
    const QString nomeLimpo = nome.trimmed();
    if (nomeLimpo.isEmpty()) {
        avisoErro(pai, t("gestao.campo_nome"));
        return false;
    }
    if (!webSync)
        return false;
    QString erro;
    const bool ok = executarComandoZonasMesas([&](QString *e) { return comando(nomeLimpo, e); }, &erro);
    if (!ok)
        avisoErro(pai, erro);
    return ok;
}

// ---- Zones -----------------------------------------------------------------------------

void GestaoWidget::onNovaZona()
{
    if (!zonasMesasDisponiveis())
        return;
    Zona nova;
    nova.ordem = gestao::proximaOrdem(db->listarZonasInfo());
    editarZona(nova);
}

void GestaoWidget::onEditarZona()
{
    if (!zonasMesasDisponiveis())
        return;
    const int linha = linhaAtual(tabelaZonas, t("gestao.editar"), t("gestao.selecionar_zona"));
    Zona zona;
    if (linha >= 0 && gestao::registoPorId(db->listarZonasInfo(), idDaLinha(tabelaZonas, linha), &zona))
        editarZona(zona);
}

void GestaoWidget::onEliminarZona()
{
    // No local check: the server decides what becomes of the zone's tables, and the
    // question says so.
    int id = 0;
    if (!zonasMesasDisponiveis()
        || !confirmarEliminacao(tabelaZonas, t("gestao.eliminar_zona_titulo"), t("gestao.selecionar_zona"),
            t("gestao.eliminar_zona_titulo"), "gestao.eliminar_zona_msg", &id))
        return;
    QString erro;
    if (!executarComandoZonasMesas([this, id](QString *e) { return webSync->zonaApagar(id, e); }, &erro))
        avisoErro(this, erro.isEmpty() ? t("gestao.erro_eliminar_zona") : erro);
}

bool GestaoWidget::editarZona(Zona &zona)
{
    QDialog dialogo(this);
    QFormLayout *formulario = montarEditor(
        dialogo, "dialogoZona", zona.id != 0 ? t("gestao.editar_zona_titulo") : t("gestao.nova_zona_titulo"));
    QLineEdit *nome = gestao::criarCampoNome(dialogo, zona.nome);
    formulario->addRow(t("gestao.campo_nome"), nome);
    QSpinBox *ordem = criarCaixaNumero("caixaOrdem", 0, 999, zona.ordem);
    formulario->addRow(t("gestao.config_col_ordem"), ordem);
    QCheckBox *ativo = linhaAtivo(formulario, zona.id != 0, zona.ativo);

    return gestao::executarEditor(dialogo, [&] {
        const int valorOrdem = ordem->value();
        const bool valorAtivo = ativo ? ativo->isChecked() : zona.ativo;
        const int id = zona.id;
        // The new zone's id is not needed: the pull brings the whole list.
        return enviarEditorZonasMesas(&dialogo, nome->text(), [&](const QString &nomeLimpo, QString *e) {
            int novoId = 0;
            return id <= 0 ? webSync->zonaCriar(nomeLimpo, valorOrdem, &novoId, e)
                           : webSync->zonaEditar(id, nomeLimpo, valorOrdem, valorAtivo, e);
        });
    });
}

// ---- Tables ----------------------------------------------------------------------------

void GestaoWidget::onNovaMesa()
{
    if (!zonasMesasDisponiveis())
        return;
    // Counted over every table of every zone, whatever zone the new one takes.
    MesaGestao nova;
    nova.ordem = gestao::proximaOrdem(db->listarMesasInfo());
    editarMesa(nova);
}

void GestaoWidget::onEditarMesa()
{
    if (!zonasMesasDisponiveis())
        return;
    const int linha = linhaAtual(tabelaMesas, t("gestao.editar"), t("gestao.selecionar_mesa"));
    MesaGestao mesa;
    if (linha >= 0 && gestao::registoPorId(db->listarMesasInfo(), idDaLinha(tabelaMesas, linha), &mesa))
        editarMesa(mesa);
}

void GestaoWidget::onEliminarMesa()
{
    // An open bill is not checked here either: the question tells what the server does.
    int id = 0;
    if (!zonasMesasDisponiveis()
        || !confirmarEliminacao(tabelaMesas, t("gestao.eliminar_mesa_titulo"), t("gestao.selecionar_mesa"),
            t("gestao.eliminar_mesa_titulo"), "gestao.eliminar_mesa_msg", &id))
        return;
    QString erro;
    if (!executarComandoZonasMesas([this, id](QString *e) { return webSync->mesaApagar(id, e); }, &erro))
        avisoErro(this, erro.isEmpty() ? t("gestao.erro_eliminar_mesa") : erro);
}

bool GestaoWidget::editarMesa(MesaGestao &mesa)
{
    // Outlives the dialog, whose zone choice writes it.
    QString ultimaSugestao;
    QDialog dialogo(this);
    QFormLayout *formulario = montarEditor(
        dialogo, "dialogoMesa", mesa.id != 0 ? t("gestao.editar_mesa_titulo") : t("gestao.nova_mesa_titulo"));
    QLineEdit *nome = gestao::criarCampoNome(dialogo, mesa.nome);
    formulario->addRow(t("gestao.campo_nome"), nome);

    // Inactive zones too; a zone that no longer exists leaves the table without one.
    const QList<Zona> zonas = db ? db->listarZonasInfo() : QList<Zona>();
    auto *zona = new QComboBox;
    zona->setObjectName(QStringLiteral("comboZona"));
    zona->addItem(t("gestao.campo_zona_nenhuma"), 0);
    for (const Zona &z : zonas)
        zona->addItem(z.nome, z.id);
    gestao::selecionarPorValor(zona, mesa.zona_id);
    formulario->addRow(t("gestao.campo_zona"), zona);

    // Connected only now, so opening the dialog never suggests a name. The suggestion
    // follows the zone until the user types a name of his own.
    const int idMesa = mesa.id;
    connect(zona, &QComboBox::currentIndexChanged, &dialogo, [&, zona, nome, idMesa](int indice) {
        const int zonaId = zona->itemData(indice).toInt();
        if (zonaId <= 0 || !db)
            return;
        QString nomeZona;
        for (const Zona &z : zonas) {
            if (z.id == zonaId)
                nomeZona = z.nome;
        }
        if (nomeZona.isEmpty())
            return;
        int outras = 0;
        for (const MesaGestao &m : db->listarMesasInfo()) {
            if (m.zona_id == zonaId && m.id != idMesa)
                ++outras;
        }
        const QString sugestao = QStringLiteral("%1 %2").arg(nomeZona, QString::number(outras + 1));
        if (nome->text().trimmed().isEmpty() || (!ultimaSugestao.isEmpty() && nome->text() == ultimaSugestao)) {
            nome->setText(sugestao);
            ultimaSugestao = sugestao;
        }
    });

    QSpinBox *lugares = criarCaixaNumero("caixaLugares", 1, 99, mesa.lugares);
    formulario->addRow(t("gestao.campo_lugares"), lugares);
    QSpinBox *ordem = criarCaixaNumero("caixaOrdem", 0, 999, mesa.ordem);
    formulario->addRow(t("gestao.config_col_ordem"), ordem);
    QCheckBox *multiConta = gestao::criarCaixa("caixaMultiConta", "gestao.campo_multi_conta", mesa.multi_conta);
    formulario->addRow(multiConta);
    QCheckBox *ativo = linhaAtivo(formulario, mesa.id != 0, mesa.ativo);

    return gestao::executarEditor(dialogo, [&] {
        const int valorLugares = lugares->value();
        const int valorZona = zona->currentData().toInt();
        const int valorOrdem = ordem->value();
        const bool valorMulti = multiConta->isChecked();
        const bool valorAtivo = ativo ? ativo->isChecked() : mesa.ativo;
        return enviarEditorZonasMesas(&dialogo, nome->text(), [&](const QString &nomeLimpo, QString *e) {
            int novoId = 0;
            return idMesa <= 0
                ? webSync->mesaCriar(nomeLimpo, valorLugares, valorZona, valorOrdem, valorMulti, &novoId, e)
                : webSync->mesaEditar(
                    idMesa, nomeLimpo, valorLugares, valorZona, valorOrdem, valorAtivo, valorMulti, e);
        });
    });
}
