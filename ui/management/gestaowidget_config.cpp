// The console's configuration page (page 2 of the stack): its five tabs and the two tabs
// that hold sub-tabs, the general tab with the store's data, language and fiscal module,
// and the small builders the configuration tabs share (translatable label, form row
// with the on-screen keyboard, read-only row, card).

#include "ui/management/gestaowidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/tema.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cor = tema::cor;

namespace {

using gestao::t;

// The store's data fields in screen order (the members of membrosCamposLoja): label key
// and configuration key.
struct CampoLoja {
    // Passed to criarRotuloI18n when the tab is built, so it stays a key there and can be looked
    // up again in another language.
    const char *rotulo;
    // The key under which the value is read and written in the database; the field's object name
    // is built from it too.
    const char *chave;
};
// Paired by position with membrosCamposLoja: index 3 is loja_nif here and campoLojaNif there. The
// loops run over the members' list and index this array, so an entry added, removed or moved in
// one must be changed alike in the other, or a value lands under the wrong key.
const CampoLoja camposLoja[] = {
    { "gestao.config_geral_nome", "loja_nome" },
    { "gestao.config_geral_nome_fiscal", "loja_nome_fiscal" },
    { "gestao.config_geral_slogan", "loja_slogan" },
    { "gestao.config_geral_nif", "loja_nif" },
    { "gestao.config_geral_telefone", "loja_telefone" },
    { "gestao.config_geral_email", "loja_email" },
    { "gestao.config_geral_site", "loja_site" },
    { "gestao.config_geral_morada", "loja_morada" },
    { "gestao.config_geral_localidade", "loja_localidade" },
    { "gestao.config_geral_cp", "loja_cp" },
    { "gestao.config_geral_pais", "loja_pais" },
};

const QString estiloCombo
    = QStringLiteral("QComboBox { background: %1; border: 1px solid %2; border-radius: 6px; color: %3; "
                     "padding: 7px; font-size: 13px; }")
          .arg(cor::painel, cor::borda, cor::textoForte);

// The fiscal modules: fixed texts, never translated, each opening with its flag.
struct ModuloFiscal {
    // Converted with fromUtf8, since the flag and the accented letters lie outside Latin-1.
    const char *texto;
    // The combo item's data and the value stored in "fiscal_modulo"; plain ASCII, hence read with
    // fromLatin1.
    const char *codigo;
};
// The first entry also stands for a stored code that is not in this list, and its "PT" is the
// default used when nothing is stored.
const ModuloFiscal modulosFiscais[] = {
    { "🇵🇹 Portugal", "PT" },
    { "🇲🇿 Moçambique", "MZ" },
    { "🇮🇪 Irlanda (Internacional)", "IE" },
    { "🇳🇱 Países Baixos", "NL" },
};

// A tab widget that holds sub-tabs, filling its page.
QTabWidget *criarContentorTabs(QWidget *pagina, const char *nomeObjeto)
{
    // Constructing the layout with the page installs it there, so the page must not already have
    // one. Zero margins and the stretch of 1 let the tabs take the whole area.
    auto *layout = new QVBoxLayout(pagina);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tabs = new QTabWidget(pagina);
    tabs->setObjectName(QString::fromLatin1(nomeObjeto));
    tabs->setStyleSheet(GestaoWidget::estiloTabs);
    layout->addWidget(tabs, 1);
    return tabs;
}

} // namespace

// Returns the addresses of the pointers and not the pointers themselves, so one list serves both
// to fill the members while the tab is built and to reach the fields later. Before
// criarTabConfigGeral has run, each address leads to a null pointer.
QList<QLineEdit **> GestaoWidget::membrosCamposLoja()
{
    return { &campoLojaNome, &campoLojaNomeFiscal, &campoLojaSlogan, &campoLojaNif, &campoLojaTelefone, &campoLojaEmail,
        &campoLojaSite, &campoLojaMorada, &campoLojaLocalidade, &campoLojaCp, &campoLojaPais };
}

// Builds the tabs and their widgets at once, without reading the general tab's values; those
// arrive with atualizarConfigGeral.
QWidget *GestaoWidget::criarPaginaConfiguracoes()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaConfiguracoes"));
    tabsConfiguracoes = criarContentorTabs(pagina, "tabsConfiguracoes");
    // The indexes are fixed: the re-translation sets the titles by them.
    tabsConfiguracoes->addTab(criarTabConfigGeral(), t("gestao.config_tab_geral"));
    tabsConfiguracoes->addTab(criarTabConfigLoja(), t("gestao.config_tab_loja"));
    tabsConfiguracoes->addTab(criarTabPerifericos(), t("gestao.config_tab_perifericos"));
    tabsConfiguracoes->addTab(criarTabZonasMesas(), t("gestao.config_tab_zonas_mesas"));
    tabsConfiguracoes->addTab(criarTabUtilitarios(), t("gestao.config_tab_utilitarios"));
    return pagina;
}

QWidget *GestaoWidget::criarTabPerifericos()
{
    auto *pagina = new QWidget;
    tabsPerifericos = criarContentorTabs(pagina, "tabsPerifericos");
    tabsPerifericos->addTab(criarTabSeccoes(), t("gestao.config_tab_seccoes"));
    tabsPerifericos->addTab(criarTabDispositivos(), t("gestao.config_tab_dispositivos"));
    tabsPerifericos->addTab(criarTabImpressoras(), t("gestao.config_tab_impressoras"));
    return pagina;
}

QWidget *GestaoWidget::criarTabZonasMesas()
{
    auto *pagina = new QWidget;
    tabsZonasMesas = criarContentorTabs(pagina, "tabsZonasMesas");
    tabsZonasMesas->addTab(criarTabZonas(), t("gestao.config_tab_zonas"));
    tabsZonasMesas->addTab(criarTabMesas(), t("gestao.config_tab_mesas"));
    return pagina;
}

// Creates the widgets and leaves the store fields blank. The members set here are what the
// refresh, the comparison and the save work on; a null campoLojaNome tells those three that this
// tab has not been built yet.
QWidget *GestaoWidget::criarTabConfigGeral()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabConfigGeral"));
    QVBoxLayout *layout = gestao::criarConteudoRolante(tab, "rolagemConfigGeral", 18);

    // Company: the eleven store fields.
    QVBoxLayout *empresa = criarCartaoConfig(layout, QStringLiteral("gestao.config_geral_empresa_titulo"));
    QLabel *avisoSync
        = criarRotuloI18n(QStringLiteral("gestao.config_geral_sync_aviso"), gestao::estiloAviso);
    avisoSync->setWordWrap(true);
    empresa->addWidget(avisoSync);
    auto *formulario = new QFormLayout;
    formulario->setSpacing(10);
    formulario->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    empresa->addLayout(formulario);
    const QList<QLineEdit **> membros = membrosCamposLoja();
    for (int i = 0; i < membros.size(); ++i) {
        QLineEdit *campo = criarLinhaFormulario(formulario, QString::fromLatin1(camposLoja[i].rotulo));
        // For example campo_loja_nif, a name that stays the same in every language.
        campo->setObjectName(QStringLiteral("campo_") + QString::fromLatin1(camposLoja[i].chave));
        *membros[i] = campo;
    }

    // Language: one item per available language, by code.
    QVBoxLayout *idioma = criarCartaoConfig(layout, QStringLiteral("gestao.config_geral_idioma_titulo"));
    comboIdioma = new QComboBox;
    comboIdioma->setObjectName(QStringLiteral("comboIdioma"));
    comboIdioma->setStyleSheet(estiloCombo);
    // A QMap is walked in ascending key order, so the entries follow the language codes and not
    // the displayed names. The name is the item's text and the code its data, which is what gets
    // saved.
    const QMap<QString, QString> idiomas = I18n::idiomasDisponiveis();
    for (auto it = idiomas.cbegin(); it != idiomas.cend(); ++it)
        comboIdioma->addItem(it.value(), it.key());
    idioma->addWidget(comboIdioma);
    QLabel *avisoIdioma
        = criarRotuloI18n(QStringLiteral("gestao.config_geral_idioma_aviso"), gestao::estiloAviso);
    avisoIdioma->setWordWrap(true);
    idioma->addWidget(avisoIdioma);

    // Fiscal module, with the line that says whether it may still change.
    QVBoxLayout *fiscal = criarCartaoConfig(layout, QStringLiteral("gestao.config_geral_fiscal_titulo"));
    comboModuloFiscal = new QComboBox;
    comboModuloFiscal->setObjectName(QStringLiteral("comboModuloFiscal"));
    // The base sheet sets one text colour for all states, so a locked combo would look editable
    // without this extra rule.
    comboModuloFiscal->setStyleSheet(
        estiloCombo + QStringLiteral("QComboBox:disabled { color: %1; }").arg(cor::textoApagado));
    for (const ModuloFiscal &m : modulosFiscais)
        comboModuloFiscal->addItem(QString::fromUtf8(m.texto), QString::fromLatin1(m.codigo));
    fiscal->addWidget(comboModuloFiscal);
    // Not made with criarRotuloI18n: its text depends on whether documents exist, so no single key
    // fits it. It stays empty until atualizarConfigGeral chooses the text and colour.
    rotuloModuloFiscal = new QLabel;
    rotuloModuloFiscal->setObjectName(QStringLiteral("rotuloModuloFiscal"));
    rotuloModuloFiscal->setWordWrap(true);
    fiscal->addWidget(rotuloModuloFiscal);

    botaoGuardarGeral = new QPushButton(t("gestao.config_geral_guardar"));
    botaoGuardarGeral->setObjectName(QStringLiteral("botaoGuardarGeral"));
    botaoGuardarGeral->setStyleSheet(estiloBotaoPrimario);
    connect(botaoGuardarGeral, &QPushButton::clicked, this, &GestaoWidget::guardarConfigGeral);
    layout->addWidget(botaoGuardarGeral, 0, Qt::AlignLeft);
    return tab;
}

// The title goes through criarRotuloI18n, so a card's heading follows the language with no work by
// the caller.
QVBoxLayout *GestaoWidget::criarCartaoConfig(QVBoxLayout *destino, const QString &chaveTitulo)
{
    auto *cartao = new QWidget;
    QVBoxLayout *layout = gestao::montarCartao(cartao, QMargins(20, 18, 20, 18), 10,
        criarRotuloI18n(chaveTitulo, gestao::estiloTituloSeccao));
    destino->addWidget(cartao);
    return layout;
}

// Shows the text in the current language and registers the label with its key for later changes.
// rotulosI18n keeps plain pointers and nothing here removes one, so this suits labels that live as
// long as the console, not ones rebuilt on each refresh.
QLabel *GestaoWidget::criarRotuloI18n(const QString &chave, const QString &estilo)
{
    auto *rotulo = new QLabel(I18n::t(chave));
    rotulo->setStyleSheet(estilo);
    rotulo->setProperty("i18nKey", chave);
    rotulosI18n.append(rotulo);
    return rotulo;
}

QLineEdit *GestaoWidget::criarLinhaFormulario(QFormLayout *formulario, const QString &chave)
{
    auto *campo = new QLineEdit;
    campo->setStyleSheet(tema::estiloCampoTexto(cor::painel));
    // Every field, digits-only ones too, takes the text keyboard; typed text has no limit.
    instalarTecladoAlfaPorChave(campo, chave, this, 60);
    formulario->addRow(
        criarRotuloI18n(chave, QStringLiteral("color: %1; background: transparent; border: none;").arg(cor::texto)),
        campo);
    return campo;
}

// The value label starts without stored data; the caller fills it through *valor. A null `valor`
// is accepted and simply means the label is not handed back.
void GestaoWidget::criarLinhaLeitura(QVBoxLayout *destino, const QString &chave, QLabel **valor)
{
    QLabel *rotuloValor = gestao::criarLinhaValor(destino,
        criarRotuloI18n(chave,
            QStringLiteral("color: %1; font-size: 13px; background: transparent; border: none;")
                .arg(cor::textoSecundario)),
        13);
    if (valor)
        *valor = rotuloValor;
}

// Overwrites whatever is on screen with the stored values, including text typed but not saved.
// configGeralPorGuardar tells beforehand whether that would lose anything.
void GestaoWidget::atualizarConfigGeral()
{
    if (!campoLojaNome || !db)
        return;
    const QList<QLineEdit **> membros = membrosCamposLoja();
    for (int i = 0; i < membros.size(); ++i)
        (*membros[i])->setText(db->configStr(QString::fromLatin1(camposLoja[i].chave), QString()));

    // The defaults "pt" and "PT" are repeated in configGeralPorGuardar and guardarConfigGeral.
    // They must agree, or an untouched combo would count as changed when nothing is stored.
    gestao::selecionarPorValor(comboIdioma, db->configStr(QStringLiteral("idioma"), QStringLiteral("pt")));
    gestao::selecionarPorValor(comboModuloFiscal, db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT")));

    // Once a document exists the module is fixed: the documents carry its currency and VAT rates.
    const bool bloqueado = db->existemDocumentos();
    // The enabled state doubles as the flag for "may still change": the comparison and the save
    // both read it from the combo.
    comboModuloFiscal->setEnabled(!bloqueado);
    rotuloModuloFiscal->setText(
        bloqueado ? t("gestao.config_geral_fiscal_bloqueado") : t("gestao.config_geral_fiscal_aviso"));
    rotuloModuloFiscal->setStyleSheet(
        QStringLiteral("font-size: 12px; background: transparent; border: none; color: %1;")
            .arg(bloqueado ? cor::perigoClaro : cor::destaqueEscuro));
}

// Compares field by field and stops at the first difference. The const_cast is needed because
// membrosCamposLoja hands out writable addresses; the fields are only read here.
bool GestaoWidget::configGeralPorGuardar() const
{
    if (!campoLojaNome || !db)
        return false;
    const QList<QLineEdit **> membros = const_cast<GestaoWidget *>(this)->membrosCamposLoja();
    for (int i = 0; i < membros.size(); ++i) {
        // The raw text is compared, while the save trims it: "Loja " against a stored "Loja"
        // counts as a change.
        if ((*membros[i])->text() != db->configStr(QString::fromLatin1(camposLoja[i].chave), QString()))
            return true;
    }
    // The entry a refresh would show: the stored value's, else the first.
    const auto escolhaMudou = [this](QComboBox *combo, const char *chave, const char *padrao) {
        // findData gives -1 for a code with no entry, which qMax turns into index 0. With "NL"
        // stored the expected index is 3, so a combo at 0 reports a change; with an unknown code
        // stored, a combo at 0 does not.
        const int guardado = combo->findData(db->configStr(QString::fromLatin1(chave), QString::fromLatin1(padrao)));
        return combo->currentIndex() != qMax(guardado, 0);
    };
    // A locked module is left out, since the save would not write it either.
    return escolhaMudou(comboIdioma, "idioma", "pt")
        || (comboModuloFiscal->isEnabled() && escolhaMudou(comboModuloFiscal, "fiscal_modulo", "PT"));
}

// Collects every value first, writes them in one call, and only then applies language and fiscal
// context and reloads the tab. Nothing is stored while the module question is open.
void GestaoWidget::guardarConfigGeral()
{
    if (!campoLojaNome || !db)
        return;
    const QString titulo = t("gestao.config_tab_geral");
    QList<QPair<QString, QString>> valores;

    // The fiscal module: only a real change, only while no document exists, and only
    // after the manager confirms it.
    const QString atual = db->configStr(QStringLiteral("fiscal_modulo"), QStringLiteral("PT"));
    const QString novo = comboModuloFiscal->currentData().toString();
    if (comboModuloFiscal->isEnabled() && novo != atual) {
        const int indiceAtual = comboModuloFiscal->findData(atual);
        // A stored code that has no entry is shown as the bare code, so the question can still
        // name what is being replaced.
        const QString de = indiceAtual >= 0 ? comboModuloFiscal->itemText(indiceAtual) : atual;
        const QString texto = t("gestao.config_geral_fiscal_confirmar",
            { { QStringLiteral("de"), de }, { QStringLiteral("para"), comboModuloFiscal->currentText() } });
        // Answering no drops only the module; the other settings are still saved, and the refresh
        // at the end puts the combo back to the stored module.
        if (I18n::perguntarSimNao(this, titulo, texto, false)) {
            // Documents may have been issued since the last refresh.
            if (db->existemDocumentos())
                mostrarMensagem(this, QMessageBox::Warning, titulo, t("gestao.config_geral_fiscal_bloqueado"),
                    "avisoModuloBloqueado");
            else
                valores.append({ QStringLiteral("fiscal_modulo"), novo });
        }
    }

    const QList<QLineEdit **> membros = membrosCamposLoja();
    // Every field is written, changed or not, so clearing one stores an empty text.
    for (int i = 0; i < membros.size(); ++i)
        valores.append({ QString::fromLatin1(camposLoja[i].chave), (*membros[i])->text().trimmed() });
    // The language joins the list even when unchanged, so the restart test has to compare it with
    // the stored one, and before the write, after which the two would be equal. The module is
    // listed only when it changes, so its mere presence is enough.
    const QString idioma = comboIdioma->currentData().toString();
    valores.append({ QStringLiteral("idioma"), idioma });
    // Only a new language or fiscal module needs the program started again.
    const bool pedeReinicio = idioma != db->configStr(QStringLiteral("idioma"), QStringLiteral("pt"))
        || std::any_of(valores.cbegin(), valores.cend(),
            [](const QPair<QString, QString> &v) { return v.first == QLatin1String("fiscal_modulo"); });

    // All of it or nothing: a failed write keeps what is on screen for another try.
    QString erro;
    // On failure the return also skips the reloads and signals below, so the running language and
    // fiscal context stay as they were.
    if (!db->configGravarVarios(valores, &erro)) {
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), erro, "erroGuardarConfigGeral");
        return;
    }

    // The stored language becomes the current one, and the fiscal context follows what
    // was just written.
    const QString linguaAntes = I18n::linguaAtual();
    // Must follow the write, as it loads what is stored, and the earlier language must be read
    // before it, as this call replaces the current one.
    I18n::carregarIdiomaGlobal(db);
    AppFiscal::carregar(db);
    // Emitted on every successful save, even when the name is the same.
    emit nomeLojaAtualizado(campoLojaNome->text().trimmed());
    if (I18n::linguaAtual() != linguaAntes)
        emit idiomaAlterado();
    // Shows the values as stored, trimmed, and words the module's line in the language now
    // current.
    atualizarConfigGeral();
    // The title is looked up again because `titulo` was fetched before the language could change.
    mostrarMensagem(this, QMessageBox::Information, t("gestao.config_tab_geral"),
        t(pedeReinicio ? "gestao.config_geral_guardar_ok" : "gestao.config_geral_guardado"), "configGeralGuardada");
}
