// The catalogue screen's articles tab: the table filtered in memory by a search text and a
// family, the new, edit and delete actions, the article editor, and the thumbnail and
// picture picker that the family editor shares.
#include "ui/management/tabelaswidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/modal.h"
#include "sync/websyncclient.h"
#include "ui/front/esperaservidor.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"
#include "ui/tema.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace cor = tema::cor;

using gestao::t;

namespace {

// The search field and the family filter of the list's bar share one look.
QString estiloControloBarra(QLatin1String tipo)
{
    // The first marker is the Qt class name, so the rule reaches widgets of that class and its
    // subclasses. One arg call fills all four markers in a single pass, so a value that itself
    // held a percent sign would not be filled again.
    return QStringLiteral("%1 { background: %2; border: 1px solid %3; border-radius: 6px; color: %4;"
                          " padding: 6px 10px; font-size: 13px; }")
        .arg(tipo, cor::controlo, cor::borda, cor::textoForte);
}

const QString ESTILO_CAMPO_BARRA = estiloControloBarra(QLatin1String("QLineEdit"));
const QString ESTILO_FILTRO_BARRA = estiloControloBarra(QLatin1String("QComboBox"));
// Bare declarations with no selector, unlike the two styles above: they apply to the label they
// are set on, whatever its class.
const QString ESTILO_MINIATURA
    = QStringLiteral("background:%1; border:1px solid %2; border-radius:6px; color:%3; font-size:10px;")
          .arg(cor::controlo, cor::borda, cor::textoApagado);

// A price as the table shows it: the currency, then the amount with the Portuguese
// decimal comma and digit grouping.
QString textoPreco(double valor)
{
    // The locale is fixed to Portugal and built once, so the amount does not follow the till's
    // system language: 12.5 reads "12,50". The currency text goes straight in front, with no space
    // added here.
    static const QLocale pt(QLocale::Portuguese, QLocale::Portugal);
    return AppFiscal::moeda() + pt.toString(valor, 'f', 2);
}

// A VAT rate as the category combos show it: whole when it is, else with one decimal.
QString textoTaxa(double taxa)
{
    // The tolerance absorbs binary rounding noise. 22.9999999999 is within 1e-9 of 23 and reads
    // "23"; 6.5 is 0.5 away from 7 and reads "6.5". QString::number writes a decimal point in any
    // locale, unlike the price text.
    const bool inteira = std::fabs(taxa - std::round(taxa)) < 1e-9;
    return QString::number(taxa, 'f', inteira ? 0 : 1);
}

// The order screen offers articles family by family: an active article for sale without a
// family could never be sold, and nothing would say why.
bool vendidoSemFamilia(const ArtigoGestao &artigo)
{
    // An inactive article, or one not for sale, may lack a family. Ids below 1 count as no family,
    // which matches the value 0 that the editor's "no family" entry carries. The editor asks this
    // just before saving.
    return artigo.flg_venda && !artigo.desactivo && artigo.familia < 1;
}

// Fills a combo with the VAT categories and picks the article's own. Each entry's data is the
// category code, which is what the editor reads back when saving; the text serves the operator
// alone.
void preencherCategoriasIva(QComboBox *combo, const QString &codigoAtual)
{
    for (const CategoriaIva &c : AppFiscal::categoriasIva())
        combo->addItem(textoTaxa(c.taxa) + QStringLiteral("% (") + c.descricao + QLatin1Char(')'), c.codigo);
    // The selection comes after the fill because it searches the entries already in the combo.
    gestao::selecionarPorValor(combo, codigoAtual);
}

// The field has no parent yet. The caller has to add it to the form, which gives it to the dialog;
// a field left out of the layout would never be freed.
QLineEdit *campoTexto(const QString &nome, const QString &texto)
{
    auto *campo = new QLineEdit(texto);
    campo->setObjectName(nome);
    return campo;
}

} // namespace

// Builds the page and sets the member pointers that the refresh, the filter and the actions work
// on. It loads no data: the table and the family filter stay empty until atualizarArtigos runs.
// The page is returned without a parent, so the caller takes it over.
QWidget *TabelasWidget::criarTabArtigos()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaArtigos"));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    auto *barra = new QHBoxLayout;
    pesquisaArtigo = new QLineEdit(pagina);
    pesquisaArtigo->setObjectName(QStringLiteral("pesquisaArtigo"));
    pesquisaArtigo->setPlaceholderText(t("gestao.pesquisar_artigo"));
    pesquisaArtigo->setClearButtonEnabled(true);
    pesquisaArtigo->setFixedWidth(220);
    pesquisaArtigo->setStyleSheet(ESTILO_CAMPO_BARRA);
    instalarTecladoAlfaPorChave(pesquisaArtigo, QStringLiteral("gestao.pesquisar_artigo"), this, 60);

    filtroFamilia = new QComboBox(pagina);
    filtroFamilia->setObjectName(QStringLiteral("filtroFamilia"));
    filtroFamilia->setFixedWidth(180);
    filtroFamilia->setStyleSheet(ESTILO_FILTRO_BARRA);

    btnNovoArtigo = criarBotao(pagina, "btnNovoArtigo", "gestao.novo_artigo", GestaoWidget::estiloBotaoPrimario);
    btnEditarArtigo = criarBotao(pagina, "btnEditarArtigo", "gestao.editar", GestaoWidget::estiloBotao);
    btnEliminarArtigo = criarBotao(pagina, "btnEliminarArtigo", "gestao.eliminar", GestaoWidget::estiloBotao);

    barra->addWidget(pesquisaArtigo);
    barra->addWidget(filtroFamilia);
    barra->addWidget(btnNovoArtigo);
    barra->addStretch(1);
    barra->addWidget(btnEditarArtigo);
    barra->addWidget(btnEliminarArtigo);
    layout->addLayout(barra);

    // Column 1 stretches; the others are sized to their contents at every refresh.
    tabelaArtigos = gestao::criarTabelaLista(pagina, "tabelaArtigos",
        { QStringLiteral("gestao.col_codigo"), QStringLiteral("gestao.col_designacao"),
            QStringLiteral("gestao.col_familia"), QStringLiteral("gestao.col_preco"), QStringLiteral("gestao.col_iva"),
            QStringLiteral("gestao.col_estado") },
        1);
    layout->addWidget(tabelaArtigos, 1);

    // Connected last, when the table and both controls exist. The search text and the family lead
    // to the same slot, which ignores the signal's argument and reads both controls afresh, so the
    // two conditions always apply together.
    connect(pesquisaArtigo, &QLineEdit::textChanged, this, &TabelasWidget::filtrarArtigos);
    connect(filtroFamilia, &QComboBox::currentIndexChanged, this, &TabelasWidget::filtrarArtigos);
    connect(btnNovoArtigo, &QPushButton::clicked, this, &TabelasWidget::onNovoArtigo);
    connect(btnEditarArtigo, &QPushButton::clicked, this, &TabelasWidget::onEditarArtigo);
    connect(btnEliminarArtigo, &QPushButton::clicked, this, &TabelasWidget::onEliminarArtigo);
    // The double click has already made its row the current one, so the clicked item is dropped
    // and the slot works as it does for the button.
    connect(tabelaArtigos, &QTableWidget::itemDoubleClicked, this, &TabelasWidget::onEditarArtigo);
    return pagina;
}

// Reloads the articles, rebuilds the family filter from them and refills the table, in that order,
// since the filter works on the cache and on the combo's current entry.
void TabelasWidget::atualizarArtigos()
{
    // The pointer is null until the tab has been built; a refresh before that has nothing to fill.
    if (!tabelaArtigos)
        return;
    // Without a database the cache becomes empty, so the table is cleared instead of keeping old
    // rows.
    artigosCache = db ? db->gestaoArtigos() : QList<ArtigoGestao>();
    // The chosen family is read before the combo is cleared, so a refresh does not lose the
    // operator's filter. On the first run the combo is empty and 0, meaning all families, is used.
    const int familiaAntes = filtroFamilia->count() > 0 ? filtroFamilia->currentData().toInt() : 0;

    // The families in use, by name; of two families with one name the higher id wins.
    QMap<int, QString> nomePorId;
    // The list is built from the articles, so a family without articles gets no entry here.
    // Articles whose family is below 1 add none either and can be seen only under "all families".
    for (const ArtigoGestao &a : std::as_const(artigosCache)) {
        if (a.familia > 0)
            nomePorId.insert(a.familia, a.familia_nome);
    }
    // Turning the map round sorts the entries by name. Ids are walked in ascending order and
    // insert replaces an equal key: if families 3 and 7 were both called "Bebidas", one entry
    // would remain, carrying 7.
    QMap<QString, int> idPorNome;
    for (auto it = nomePorId.cbegin(); it != nomePorId.cend(); ++it)
        idPorNome.insert(it.value(), it.key());

    {
        // Clearing and filling the combo changes its current index, and each change would run the
        // filter over a half-built list. The block covers the reselection too.
        const QSignalBlocker bloqueio(filtroFamilia);
        filtroFamilia->clear();
        filtroFamilia->addItem(t("gestao.filtro_familia_todas"), 0);
        for (auto it = idPorNome.cbegin(); it != idPorNome.cend(); ++it)
            filtroFamilia->addItem(it.key(), it.value());
        gestao::selecionarPorValor(filtroFamilia, familiaAntes);
    }
    // Called by hand because the combo's signals were blocked: the table is filled once, with the
    // new cache and the restored family.
    filtrarArtigos();
    // The fill has sized the code column; the others but the stretched designation follow
    // the whole refresh.
    for (int c = 2; c < tabelaArtigos->columnCount(); ++c)
        tabelaArtigos->resizeColumnToContents(c);
}

// Picks the cached articles that pass both filters and hands them to the table. It never goes to
// the database, so it can run on each keystroke; changes stored since the last refresh do not show
// until atualizarArtigos runs again.
void TabelasWidget::filtrarArtigos()
{
    if (!tabelaArtigos)
        return;
    // Trimmed, so a search of spaces alone counts as no search.
    const QString pesquisa = pesquisaArtigo->text().trimmed();
    // 0 is the data of the "all families" entry and switches this condition off.
    const int familia = filtroFamilia->currentData().toInt();
    QList<ArtigoGestao> visiveis;
    visiveis.reserve(artigosCache.size());
    for (const ArtigoGestao &a : std::as_const(artigosCache)) {
        if (familia != 0 && a.familia != familia)
            continue;
        // A match in either the designation or the code is enough, anywhere in the text: "12"
        // finds code 112. Case is ignored but accents are not, so "CAFÉ" finds "Café" and "cafe"
        // does not.
        if (!pesquisa.isEmpty() && !a.designacao.contains(pesquisa, Qt::CaseInsensitive)
            && !a.codigo.contains(pesquisa, Qt::CaseInsensitive))
            continue;
        visiveis.append(a);
    }
    preencherTabelaArtigos(visiveis);
}

// Rebuilds all rows from the given list. Row numbers change with each filter, so the article's id
// travels in the first cell, and the actions identify the record by that id and not by its
// position.
void TabelasWidget::preencherTabelaArtigos(const QList<ArtigoGestao> &lista)
{
    static const QColor corAtivo(cor::estadoOk);
    static const QColor corInativo(cor::estadoMau);
    const QString ativo = t("gestao.estado_ativo");
    const QString inativo = t("gestao.estado_inativo");

    // Painting stays off until the matching call after the loop. An early return between the two
    // would leave the table frozen on screen.
    tabelaArtigos->setUpdatesEnabled(false);
    // This has to stay outside the signal block below: the view learns of added and removed rows
    // from the model's signals, and would otherwise keep the old row count.
    tabelaArtigos->setRowCount(lista.size());
    {
        // One change signal per cell would make the view work out every cell's place on a
        // keystroke over thousands of rows. The view is repainted whole when its updates
        // come back on, and nothing else here listens to the cells changing.
        const QSignalBlocker semSinaisDeCelula(tabelaArtigos->model());
        for (int linha = 0; linha < lista.size(); ++linha) {
            const ArtigoGestao &a = lista.at(linha);
            // setItem hands the cell to the table, which deletes the one it replaces, so refilling
            // existing rows needs no clearing first.
            tabelaArtigos->setItem(linha, 0, gestao::celulaComId(a.codigo, a.id));
            tabelaArtigos->setItem(linha, 1, new QTableWidgetItem(a.designacao));
            tabelaArtigos->setItem(linha, 2, new QTableWidgetItem(a.familia_nome));
            auto *preco = new QTableWidgetItem(textoPreco(a.preco1));
            preco->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tabelaArtigos->setItem(linha, 3, preco);
            // No decimals here, unlike the combos, which show one for a fractional rate.
            tabelaArtigos->setItem(linha, 4, gestao::celulaCentrada(QString::number(a.iva, 'f', 0) + QLatin1Char('%')));
            // The two state texts are looked up once for the whole list, not per row.
            auto *estado = new QTableWidgetItem(a.desactivo ? inativo : ativo);
            estado->setForeground(a.desactivo ? corInativo : corAtivo);
            tabelaArtigos->setItem(linha, 5, estado);
        }
    }
    tabelaArtigos->setUpdatesEnabled(true);
    // The code column follows each filter change. The remaining columns are measured only in
    // atualizarArtigos, which spares that work on each keystroke.
    tabelaArtigos->resizeColumnToContents(0);
}

// Opens the editor on a blank record whose code is already suggested. The permission is checked
// first, so a refused operator never sees the editor.
void TabelasWidget::onNovoArtigo()
{
    if (!verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    ArtigoGestao artigo;
    // A suggestion only: the operator can overwrite the code. Without a database the field starts
    // from the blank record, and the editor's save will refuse anyway.
    if (db)
        artigo.codigo = QString::number(db->proximoCodigoArtigo());
    // An article changes the counts shown in the families tab too, so more than this table has to
    // be refreshed.
    if (editarArtigo(artigo))
        atualizarTudo();
}

// Serves both the edit button and the double click. The row is settled before the permission, so
// the permission check does not run when there is no article to edit.
void TabelasWidget::onEditarArtigo()
{
    const int linha = gestao::linhaAtual(this, tabelaArtigos, t("gestao.editar"), t("gestao.selecionar_artigo"));
    if (linha < 0 || !verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    // The stored record, not the cached one: another till or a sync may have changed it.
    ArtigoGestao artigo;
    // The row supplies just the id. If the lookup fails, as when the article has since been
    // deleted, the && stops there and no editor opens.
    if (gestao::registoPorId(db->gestaoArtigos(), gestao::idDaLinha(tabelaArtigos, linha), &artigo) && editarArtigo(artigo))
        atualizarTudo();
}

void TabelasWidget::onEliminarArtigo()
{
    const int linha
        = gestao::linhaAtual(this, tabelaArtigos, t("gestao.eliminar_titulo"), t("gestao.selecionar_artigo"));
    if (linha < 0 || !verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    // The question names the article by its designation, the row's second cell.
    const QTableWidgetItem *itemNome = tabelaArtigos->item(linha, 1);
    // The id is taken before the question opens, so the deletion still concerns the article that
    // was asked about, even if the table is refilled while the operator decides.
    const int id = gestao::idDaLinha(tabelaArtigos, linha);
    if (!gestao::perguntarEliminar(this, t("gestao.eliminar_artigo_titulo"), "gestao.eliminar_artigo_msg",
            itemNome ? itemNome->text() : QString()))
        return;
    // On failure the table is left as it was and the operator is told; a refresh follows only a
    // real deletion.
    if (db->gestaoEliminarArtigo(id)) {
        atualizarTudo();
        return;
    }
    mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_eliminar_artigo"));
}

// Shows the editor for a new article (id 0) or a stored one and returns true once it has been
// saved. The argument is both input and result: it receives the edited values on success and is
// untouched after a cancel.
bool TabelasWidget::editarArtigo(ArtigoGestao &artigo)
{
    // The dialog lives on the stack and owns the widgets added to its form. The save lambda
    // captures them by reference, which holds because it runs while this method is still waiting
    // on the dialog.
    QDialog dialogo(this);
    QFormLayout *form = montarEditor(dialogo, "dialogoArtigo",
                                     artigo.id != 0 ? t("gestao.editar_artigo_titulo") : t("gestao.novo_artigo_titulo"), 620);
    const auto linha = [form](const char *chave, QWidget *campo) { form->addRow(t(chave), campo); };

    auto *codigo = campoTexto(QStringLiteral("campoCodigo"), artigo.codigo);
    instalarTecladoAlfa(codigo, t("gestao.campo_codigo"), &dialogo, 60);
    linha("gestao.campo_codigo", codigo);

    auto *designacao = campoTexto(QStringLiteral("campoDesignacao"), artigo.designacao);
    instalarTecladoAlfa(designacao, t("gestao.campo_designacao"), &dialogo, 60);
    linha("gestao.campo_designacao", designacao);

    // textoQuantia writes the amount into the field and lerQuantia reads it back when saving; the
    // two have to agree on the format.
    auto *preco = campoTexto(QStringLiteral("campoPreco"), textoQuantia(artigo.preco1));
    instalarTecladoNumerico(preco, t("gestao.campo_preco"), &dialogo);
    linha("gestao.campo_preco", preco);

    auto *iva = new QComboBox;
    iva->setObjectName(QStringLiteral("comboIva"));
    preencherCategoriasIva(iva, artigo.iva_codigo);
    linha("gestao.campo_iva", iva);

    auto *familia = new QComboBox;
    familia->setObjectName(QStringLiteral("comboFamilia"));
    familia->addItem(t("gestao.sem_familia"), 0);
    // Without a database the combo still offers "no family", so currentData has a value to read.
    if (db) {
        for (const ItemSimples &f : db->familiasSimples())
            familia->addItem(f.texto, f.id);
    }
    gestao::selecionarPorValor(familia, artigo.familia);
    linha("gestao.campo_familia", familia);

    // An inactive section stays offered to the article that already has it.
    auto *seccao = new QComboBox;
    seccao->setObjectName(QStringLiteral("comboSeccao"));
    seccao->addItem(t("gestao.sem_seccao"), 0);
    if (db) {
        for (const Seccao &s : db->listarSeccoesInfo()) {
            if (s.ativo || s.id == artigo.seccao_id)
                seccao->addItem(s.nome, s.id);
        }
    }
    gestao::selecionarPorValor(seccao, artigo.seccao_id);
    linha("gestao.campo_seccao", seccao);

    auto *tipo = new QWidget;
    auto *linhaTipo = new QHBoxLayout(tipo);
    linhaTipo->setContentsMargins(0, 0, 0, 0);
    QCheckBox *vende = gestao::criarCaixa("caixaVendeSe", "gestao.campo_vende_se", artigo.flg_venda);
    QCheckBox *compra = gestao::criarCaixa("caixaCompraSe", "gestao.campo_compra_se", artigo.flg_compra);
    // The box is the reverse of the stored flag: it says active, while the record holds desactivo.
    // The save turns it back.
    QCheckBox *ativo = gestao::criarCaixa("caixaAtivo", "gestao.campo_ativo", !artigo.desactivo);
    linhaTipo->addWidget(vende);
    linhaTipo->addWidget(compra);
    linhaTipo->addWidget(ativo);
    linhaTipo->addStretch(1);
    linha("gestao.campo_tipo", tipo);

    auto *ivaCompra = new QComboBox;
    ivaCompra->setObjectName(QStringLiteral("comboIvaCompra"));
    preencherCategoriasIva(ivaCompra, artigo.iva_compra_codigo);
    linha("gestao.campo_iva_compra", ivaCompra);

    auto *unidade = new QComboBox;
    unidade->setObjectName(QStringLiteral("comboUnidade"));
    // The translated name is what the operator sees; the short code in the entry's data is what
    // gets stored, whatever the language.
    unidade->addItem(t("gestao.unidade_un"), QStringLiteral("un"));
    unidade->addItem(t("gestao.unidade_kg"), QStringLiteral("kg"));
    unidade->addItem(t("gestao.unidade_l"), QStringLiteral("l"));
    unidade->addItem(t("gestao.unidade_m"), QStringLiteral("m"));
    // A record with no unit is shown as "un", so saving it writes "un" even if the operator never
    // touched the combo.
    gestao::selecionarPorValor(unidade, artigo.unidade.isEmpty() ? QStringLiteral("un") : artigo.unidade);
    linha("gestao.campo_unidade", unidade);

    QCheckBox *controlarStock
        = gestao::criarCaixa("caixaControlarStock", "gestao.campo_controlar_stock", artigo.baixa_stock);
    linha("gestao.campo_controlar_stock", controlarStock);

    auto *stockMinimo = campoTexto(QStringLiteral("campoStockMinimo"), textoQuantia(artigo.stock_minimo));
    instalarTecladoNumerico(stockMinimo, t("gestao.campo_stock_minimo"), &dialogo);
    linha("gestao.campo_stock_minimo", stockMinimo);

    // Stock is set once, when the article is created; afterwards only movements change it.
    QLineEdit *stockInicial = nullptr;
    // For a stored article the pointer stays null, which is how the save knows to leave the stock
    // figure alone.
    if (artigo.id < 1) {
        stockInicial = campoTexto(QStringLiteral("campoStockInicial"), textoQuantia(artigo.stock));
        instalarTecladoNumerico(stockInicial, t("gestao.campo_stock_inicial"), &dialogo);
        linha("gestao.campo_stock_inicial", stockInicial);
    }

    // Uploaded to the central server, or kept at the till under a local name that the
    // sync run uploads later.
    QString imgTrabalho = artigo.img;
    // The picker writes the chosen name into imgTrabalho and not into the article, so a cancelled
    // editor leaves the article's picture name as it was. The row keeps a reference to this
    // variable, which therefore has to outlive the dialog's run.
    linha("gestao.campo_imagem", criarLinhaImagem(&dialogo, imgTrabalho, &WebSyncClient::enviarImagemArtigo));

    // The record changes only when the save succeeds; a refusal leaves the editor open.
    return gestao::executarEditor(dialogo, [&] {
        // Starting from a copy keeps the values the form does not show, such as the id, and for a
        // stored article the stock.
        ArtigoGestao novo = artigo;
        novo.preco1 = lerQuantia(preco);
        novo.stock_minimo = lerQuantia(stockMinimo);
        if (stockInicial)
            novo.stock = lerQuantia(stockInicial);
        novo.codigo = codigo->text().trimmed();
        novo.designacao = designacao->text().trimmed();
        novo.iva_codigo = iva->currentData().toString();
        // The rate is looked up from the chosen code, never read from the combo's text, so code
        // and rate are saved as a pair. The purchase VAT below works the same way.
        novo.iva = AppFiscal::taxaPorCodigo(novo.iva_codigo);
        novo.iva_compra_codigo = ivaCompra->currentData().toString();
        novo.iva_compra = AppFiscal::taxaPorCodigo(novo.iva_compra_codigo);
        novo.familia = familia->currentData().toInt();
        novo.seccao_id = seccao->currentData().toInt();
        novo.flg_venda = vende->isChecked();
        novo.flg_compra = compra->isChecked();
        novo.desactivo = !ativo->isChecked();
        novo.unidade = unidade->currentData().toString();
        novo.baixa_stock = controlarStock->isChecked();
        novo.img = imgTrabalho;

        // Checked on the edited values before anything is stored: for sale, active and family 0 is
        // refused, while clearing either box or choosing a family lets it through.
        if (vendidoSemFamilia(novo)) {
            mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_artigo_sem_familia"),
                            "artigoSemFamilia");
            return false;
        }
        QString erro;
        // The save explains its refusal through erro, and that text is shown as it is. With no
        // database there is no text to show, so the editor just stays open.
        if (!db || !db->gestaoSalvarArtigo(novo, erro)) {
            if (db)
                mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro);
            return false;
        }
        artigo = novo;
        return true;
    });
}

// Builds the thumbnail and button row for either editor; enviar is the WebSyncClient method that
// stores the picture, which is all that differs between articles and families. img is held by
// reference, so the caller's variable has to live as long as the button can be clicked.
QWidget *TabelasWidget::criarLinhaImagem(QDialog *dialogo, QString &img, EnviarImagem enviar)
{
    auto *imagem = new QWidget;
    auto *linha = new QHBoxLayout(imagem);
    linha->setContentsMargins(0, 0, 0, 0);
    auto *miniatura = new QLabel;
    miniatura->setObjectName(QStringLiteral("miniaturaImagem"));
    // The fixed size keeps the row steady whether a picture or the "no image" text is shown.
    // Pictures are scaled to 60 at most, which leaves 2 pixels on each side for the border and a
    // gap.
    miniatura->setFixedSize(64, 64);
    miniatura->setAlignment(Qt::AlignCenter);
    miniatura->setWordWrap(true);
    miniatura->setStyleSheet(ESTILO_MINIATURA);
    mostrarMiniatura(miniatura, img);
    auto *botao = new QPushButton(t("gestao.escolher_imagem"));
    botao->setObjectName(QStringLiteral("botaoEscolherImagem"));
    botao->setStyleSheet(GestaoWidget::estiloBotao);
    // The dialog is the connection's context, so the connection ends with it and the captured
    // pointers are not used afterwards.
    connect(botao, &QPushButton::clicked, dialogo,
        [this, dialogo, &img, miniatura, botao, enviar] { escolherImagem(dialogo, img, miniatura, botao, enviar); });
    linha->addWidget(miniatura);
    linha->addWidget(botao);
    linha->addStretch(1);
    return imagem;
}

// Asks for a file, stores it through enviar, and puts the resulting name in img with a new
// thumbnail. Until the store succeeds img is untouched, so a cancel or a failure keeps the former
// picture.
void TabelasWidget::escolherImagem(QDialog *dialogo, QString &img, QLabel *miniatura, QPushButton *botao,
                                   EnviarImagem enviar)
{
    const QString caminho =
        escolherFicheiroAbrir(dialogo, t("gestao.escolher_imagem"), QString(), t("gestao.filtro_imagens"));
    if (caminho.isEmpty())
        return;
    if (!webSync) {
        mostrarMensagem(dialogo, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_sync_nao_configurado"));
        return;
    }

    // The button stays disabled while the picture is stored, so a second pick cannot
    // start during the upload's wait.
    const QString textoBotao = botao->text();
    botao->setEnabled(false);
    botao->setText(t("gestao.a_enviar_imagem"));
    // Lets the disabled button and its new text be painted now; the store call that follows may
    // hold up the event loop.
    QCoreApplication::processEvents();

    QString nome;
    QString aviso;
    bool enviada = false;
    bool guardada = false;
    {
        // The inner scope ends the wait as soon as the call returns, before the button is restored
        // or a message opens.
        EsperaServidor espera(dialogo);
        // Two separate results: the return value says the picture was stored at all, enviada that
        // it reached the server. True with enviada false means it was kept locally, which is a
        // success with a notice.
        guardada = (webSync->*enviar)(caminho, &nome, &enviada, &aviso);
    }

    // Restored ahead of the result check, so the button comes back after a failure as well.
    botao->setEnabled(true);
    botao->setText(textoBotao);

    if (!guardada) {
        mostrarMensagem(dialogo, QMessageBox::Warning, t("comum.erro"), aviso);
        return;
    }
    img = nome;
    mostrarMiniatura(miniatura, img);
    if (!enviada)
        mostrarMensagem(dialogo, QMessageBox::Information, t("gestao.escolher_imagem"), t("gestao.imagem_guardada_local"));
}

// Shows the named picture or, failing that, the "no image" text. Used when the row is built and
// again after each successful pick.
void TabelasWidget::mostrarMiniatura(QLabel *label, const QString &img)
{
    // The name comes from the catalogue, which the central server also fills: only a file
    // inside the images folder is shown.
    const QString caminho = DatabaseManager::caminhoImagemCatalogo(img);
    // An empty path and a file that cannot be read as a picture both end as a null pixmap, so a
    // single test below covers the two.
    const QPixmap imagem = caminho.isEmpty() ? QPixmap() : QPixmap(caminho);
    if (imagem.isNull()) {
        label->setPixmap(QPixmap());
        label->setText(t("gestao.sem_imagem"));
        return;
    }
    label->setText(QString());
    // The aspect ratio is kept inside the 60 by 60 box: an 800 by 400 picture becomes 60 by 30,
    // centred by the label.
    label->setPixmap(imagem.scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
