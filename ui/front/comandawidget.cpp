// The order page's state and its bill: opening a table, adding articles, drawing the
// order list with the part already sent kept apart from the new part, saving the bill
// after every change, and the line edits (quantity, price, comments, removal, clear).
#include "ui/front/comandawidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "printing/producao.h"
#include "printing/receiptdialog.h"
#include "sales/fiscalmanager.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/textoelidido.h"
#include "ui/front/textoporchave.h"
#include "ui/tema.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace cor = tema::cor;

namespace {

// Quantities are doubles summed and split line by line; a difference this small is the
// rounding of that arithmetic, not a quantity.
constexpr double QTD_MINIMA = 1e-9;

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// A quantity worked out from others (a sent part plus a new one) keeps the keypad's
// decimals, not the binary remainder of the sum.
double arredondarCasas(double valor, int casas)
{
    const double escala = std::pow(10.0, casas);
    return std::round(valor * escala) / escala;
}

// Makes a label clickable: the action runs when the mouse button is released on it. A
// release elsewhere (the finger slid off, or a drag that scrolls the bill took it over)
// is no click, as on a button.
class LabelClicavel : public QObject
{
public:
    LabelClicavel(QLabel *label, std::function<void()> acao)
        : QObject(label)
        , acao(std::move(acao))
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
    ~LabelClicavel() override = default;

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::MouseButtonRelease) {
            auto *label = static_cast<QWidget *>(objeto);
            const QPoint ponto = static_cast<QMouseEvent *>(evento)->position().toPoint();
            if (acao && label->rect().contains(ponto))
                acao();
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    std::function<void()> acao;
};

// One row of the order list. Its background is painted here rather than by a style
// sheet: rows that carry no style sheet of their own are built and polished many times
// faster. It knows the line it edits, which moves when a line before it is removed, and
// whether it shows the sent part of that line's article or the new part of the line.
class LinhaComanda : public QWidget
{
public:
    explicit LinhaComanda(QWidget *pai)
        : QWidget(pai)
    {
        setObjectName(QStringLiteral("linhaComanda"));
        setProperty("destacar", destacar);
    }

    int indice() const { return linha; }
    bool parteEnviada() const { return enviada; }
    void definirIndice(int indice, bool parteEnviada)
    {
        linha = indice;
        enviada = parteEnviada;
    }
    void definirDestaque(bool sim)
    {
        if (destacar == sim)
            return;
        destacar = sim;
        setProperty("destacar", sim);
        update();
    }

    // The row's labels, filled again whenever the row is reused for another line.
    QLabel *designacao = nullptr;
    QLabel *preco = nullptr;
    QLabel *quantidade = nullptr;
    QLabel *valor = nullptr;
    QLabel *comentarios = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!destacar)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(cor::molduraLinhaNova), 1));
        p.setBrush(QColor(cor::fundoLinhaNova));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }

private:
    bool destacar = false;
    int linha = 0;
    bool enviada = false;
};

// The name and weight of a row's designation: a new line's stands out.
const char *nomeDesignacao(bool destacar)
{
    return destacar ? "designacaoLinhaNova" : "designacaoLinha";
}

int pesoDesignacao(bool destacar)
{
    return destacar ? 600 : QFont::Normal;
}

// Makes `l` a label of an order row. Its colour comes from the order list's style sheet,
// which styles every row once; the font is set here too so that the row's size hint, taken
// before the row joins the list, is already right.
QLabel *labelLinha(QLabel *l, const char *nome, int pixeis, int peso, bool italico = false)
{
    QWidget *pai = l->parentWidget();
    l->setObjectName(QString::fromLatin1(nome));
    QFont f = pai->font();
    f.setPixelSize(pixeis);
    f.setWeight(QFont::Weight(peso));
    f.setItalic(italico);
    l->setFont(f);
    return l;
}

} // namespace

ComandaWidget::ComandaWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    construirUi();
    // The catalogue and the routes are read again at the next table after a change.
    if (db)
        connect(db, &DatabaseManager::catalogoAlterado, this, [this] { catalogoValido = false; });
}

// ---- Opening a table and re-translation --------------------------------------------

void ComandaWidget::carregarMesa(int mesa_id, const QString &mesa_nome, int operador_id,
                                 const QString &operador_nome)
{
    this->mesa_id = mesa_id;
    this->mesa_nome = mesa_nome;
    this->operador_id = operador_id;
    itens.clear();
    consulta_ids.clear();
    this->operador_nome = operador_nome.isEmpty() ? QString::number(operador_id) : operador_nome;

    // The table's name replaces the title's text for good: a change of language leaves it.
    labelTitulo->setProperty(PROPRIEDADE_CHAVE_I18N, QVariant());
    labelTitulo->setText(QStringLiteral("🍽  ") + mesa_nome);
    labelMesaNome->setText(mesa_nome + QStringLiteral("  ▼"));
    labelOperadorNome->setText(this->operador_nome);

    erroAberturaConta.clear();
    if (mesa_id < 1) {
        conta_id = 0;
    } else if (db) {
        bool lido = false;
        const QList<ContaAberta> contas = db->contasDaMesa(mesa_id, &lido);
        if (!lido) {
            // The table may well have a bill that could not be read; opening a second one
            // would split its order in two.
            conta_id = -1;
            erroAberturaConta = db->ultimoErro();
        } else if (!contas.isEmpty()) {
            conta_id = contas.first().id;
            itens = contas.first().itens;
        } else {
            conta_id = db->abrirConta(mesa_id, operador_id, QString());
            if (conta_id < 0)
                erroAberturaConta = db->ultimoErro();
        }
    } else {
        conta_id = -1;
    }

    const QString aviso = db ? db->avisoRelogioAtrasado() : QString();
    avisoRelogio->setText(aviso);
    avisoRelogio->setVisible(!aviso.isEmpty());

    carregarCatalogo();
    carregarQuantidadesEnviadas();
    atualizarComanda(true);
}

void ComandaWidget::aplicarIdioma()
{
    retraduzir(findChildren<QWidget *>());
    if (btnImprimirConta)
        btnImprimirConta->setText(QStringLiteral("🖨  ") + t("comanda.imp_conta_curto"));
    // The family tiles word their article counts, the bill's lines their unit. The routes
    // name a section without a printer in the language they were read in: the next table
    // reads the catalogue again.
    if (!linguaDoCatalogo.isEmpty() && linguaDoCatalogo != I18n::linguaAtual()) {
        catalogoValido = false;
        reconstruirPaginaFamilias();
    }
    desenharLinhas(true);
}

void ComandaWidget::carregarQuantidadesEnviadas()
{
    // What counts as sent is what the production sections were given: the table's stored
    // sent state for an article that goes to a section. A table left without sending (to
    // management, by a logout) shows its new lines as new when it is opened again. An
    // article that goes to no section waits for nothing and counts as sent whole, as does
    // the whole bill when the stored state cannot be read.
    qtdEnviadaPorArtigo.clear();
    bool lido = false;
    const QMap<int, double> guardado =
        (db && mesa_id > 0) ? db->comandaEnviadaLer(mesa_id, &lido) : QMap<int, double>();
    for (const ItemComanda &item : std::as_const(itens)) {
        if (lido && rotas.contains(item.artigo_id))
            continue;
        qtdEnviadaPorArtigo[item.artigo_id] += item.quantidade;
    }
    for (auto it = guardado.cbegin(); it != guardado.cend(); ++it)
        if (it.value() > QTD_MINIMA && rotas.contains(it.key()))
            qtdEnviadaPorArtigo[it.key()] = it.value();
}

// ---- Adding an article --------------------------------------------------------------

void ComandaWidget::adicionarArtigo(Artigo artigo)
{
    const EstadoCaixa caixa = db ? db->caixaEstado(1) : EstadoCaixa();
    if (!caixa.aberta) {
        mostrarMensagem(this, QMessageBox::Warning, t("caixa.fechada_bloqueio_titulo"),
                         t("caixa.fechada_bloqueio_msg"), "caixaFechadaBloqueio");
        emit irCaixa();
        return;
    }

    // Units of the same article join its first line without comments; a line with
    // comments keeps its own quantity so the kitchen sees which units they are for.
    if (artigo.id > 0) {
        for (ItemComanda &item : itens) {
            if (item.artigo_id == artigo.id && item.comentarios.isEmpty()) {
                item.quantidade += 1;
                atualizarComanda();
                return;
            }
        }
    }

    ItemComanda novo;
    novo.artigo_id = artigo.id;
    novo.codigo = artigo.codigo;
    novo.designacao = artigo.designacao;
    novo.preco_unit = artigo.preco;
    novo.iva = artigo.iva_codigo.isEmpty() ? artigo.iva : AppFiscal::taxaPorCodigo(artigo.iva_codigo);
    novo.quantidade = 1;
    itens.append(novo);
    atualizarComanda();
}

// ---- Drawing and saving the bill ----------------------------------------------------

QList<double> ComandaWidget::quantidadesEnviadasPorLinha() const
{
    QMap<int, double> restante = qtdEnviadaPorArtigo;
    QList<double> enviadas;
    enviadas.reserve(itens.size());
    for (const ItemComanda &item : itens) {
        const double a = restante.value(item.artigo_id, 0.0);
        const double b = qMin(item.quantidade, a);
        if (restante.contains(item.artigo_id))
            restante[item.artigo_id] = a - b;
        enviadas.append(b);
    }
    return enviadas;
}

QList<int> ComandaWidget::linhaPorRow() const
{
    QList<int> linhas;
    linhas.reserve(linhasDesenhadas.size());
    for (const LinhaDesenhada &l : linhasDesenhadas)
        linhas.append(l.indice);
    return linhas;
}

QString ComandaWidget::unidadeDoArtigo(int artigo_id) const
{
    return unidadePorArtigo.value(artigo_id, QStringLiteral("un"));
}

bool ComandaWidget::LinhaDesenhada::mesmoDesenho(const LinhaDesenhada &outra) const
{
    const bool comentarios = mostrarComentarios && !item.comentarios.isEmpty();
    const bool outraComentarios = outra.mostrarComentarios && !outra.item.comentarios.isEmpty();
    return item.artigo_id == outra.item.artigo_id && item.designacao == outra.item.designacao
        && item.preco_unit == outra.item.preco_unit && quantidade == outra.quantidade && mesmoValor(valor, outra.valor)
        && destacar == outra.destacar
        && comentarios == outraComentarios && (!comentarios || item.comentarios == outra.item.comentarios);
}

QList<ComandaWidget::LinhaDesenhada> ComandaWidget::desenhoDaComanda() const
{
    QList<LinhaDesenhada> linhas;
    const bool nadaEnviado = qtdEnviadaPorArtigo.isEmpty();
    const QList<double> enviadas = quantidadesEnviadasPorLinha();

    // Sent block: one row per article, in the order of its first sent line.
    struct Grupo {
        int primeira = 0;
        double total = 0;
        double bruto = 0; // unit price x sent part added up over the lines, not rounded
        int n = 0;
    };
    QList<Grupo> grupos;
    QHash<int, int> grupoDoArtigo;
    for (int i = 0; i < itens.size(); ++i) {
        if (enviadas.at(i) <= QTD_MINIMA)
            continue;
        auto it = grupoDoArtigo.constFind(itens.at(i).artigo_id);
        if (it == grupoDoArtigo.constEnd()) {
            it = grupoDoArtigo.insert(itens.at(i).artigo_id, int(grupos.size()));
            Grupo g;
            g.primeira = i;
            grupos.append(g);
        }
        Grupo &g = grupos[it.value()];
        g.total += enviadas.at(i);
        g.bruto += itens.at(i).preco_unit * enviadas.at(i);
        ++g.n;
    }
    for (const Grupo &g : std::as_const(grupos)) {
        const ItemComanda &primeira = itens.at(g.primeira);
        const bool inteira = primeira.quantidade - enviadas.at(g.primeira) <= QTD_MINIMA;
        linhas.append({g.primeira, primeira, g.total, false, g.n == 1 && inteira,
                       arredondarCentimos(g.bruto), true});
    }

    // New part of each line.
    for (int i = 0; i < itens.size(); ++i) {
        const double pendente = itens.at(i).quantidade - enviadas.at(i);
        if (pendente > QTD_MINIMA)
            linhas.append({i, itens.at(i), pendente, !nadaEnviado, true,
                           arredondarCentimos(itens.at(i).preco_unit * pendente), false});
    }
    return linhas;
}

void ComandaWidget::desenharLinhas(bool tudo)
{
    const QList<LinhaDesenhada> novas = desenhoDaComanda();
    const bool comFoco = listaComanda->hasFocus();

    // Only the rows that differ are drawn: the rows before and after the change keep their
    // widgets, the ones between are filled again, added or removed. A whole redraw counts
    // every row as changed; the rows the list already has are still filled again rather
    // than built anew.
    const int nAntes = int(linhasDesenhadas.size());
    const int nDepois = int(novas.size());
    int inicio = 0;
    int fim = 0;
    if (!tudo) {
        while (inicio < nAntes && inicio < nDepois && linhasDesenhadas.at(inicio).mesmoDesenho(novas.at(inicio)))
            ++inicio;
        while (fim < nAntes - inicio && fim < nDepois - inicio
               && linhasDesenhadas.at(nAntes - 1 - fim).mesmoDesenho(novas.at(nDepois - 1 - fim)))
            ++fim;
    }

    // A visible list re-lays out every row widget for each row added, which makes a whole
    // redraw quadratic in the number of rows; hidden, the list lays out once when it is
    // shown again. No paint happens in between, so nothing flickers.
    const bool esconder = tudo && listaComanda->isVisible();
    if (esconder)
        listaComanda->hide();
    const int trocadas = qMin(nAntes, nDepois) - inicio - fim;
    for (int k = 0; k < trocadas; ++k) {
        QListWidgetItem *elemento = listaComanda->item(inicio + k);
        preencherLinha(elemento, listaComanda->itemWidget(elemento), novas.at(inicio + k));
    }
    for (int k = trocadas; k < nDepois - inicio - fim; ++k)
        criarLinha(inicio + k, novas.at(inicio + k));
    for (int k = trocadas; k < nAntes - inicio - fim; ++k)
        delete listaComanda->takeItem(inicio + trocadas);
    if (esconder)
        listaComanda->show();

    // Every row edits the line it stands for now (a removed line moves the ones after it).
    for (int row = 0; row < nDepois; ++row)
        static_cast<LinhaComanda *>(listaComanda->itemWidget(listaComanda->item(row)))
            ->definirIndice(novas.at(row).indice, novas.at(row).parteEnviada);
    linhasDesenhadas = novas;
    // As after a whole redraw, no row stays chosen once the bill has changed.
    listaComanda->clearSelection();
    listaComanda->setCurrentItem(nullptr);
    if (comFoco)
        listaComanda->setFocus();

    // The waiter sees what he just did: the last row added or changed (or, when rows were
    // only taken away, the row that came into their place) is brought into view.
    if (!tudo && nDepois > 0 && (nAntes != nDepois || inicio + fim < nDepois)) {
        const int alterada = nDepois - fim - 1 >= inicio ? nDepois - fim - 1 : qMin(inicio, nDepois - 1);
        listaComanda->scrollToItem(listaComanda->item(alterada), QAbstractItemView::EnsureVisible);
    }
}

void ComandaWidget::redesenharComanda()
{
    listaComanda->clear();
    linhasDesenhadas.clear();
    desenharLinhas(true);
}

void ComandaWidget::atualizarComanda(bool redesenhar)
{
    desenharLinhas(redesenhar);

    // The amount the document will carry (price x quantity added up, rounded once), so the
    // bill shown is the bill paid; the stored bill (and the tables page's tile) holds the same.
    const double total = FiscalManager::totalDocumento(itens);
    labelTotal->setText(AppFiscal::moeda() + QString::number(total, 'f', 2));

    // The counter sale lives on the page only. A table's bill that cannot be written is
    // shown to the waiter; the lines stay on the page and the next change writes again.
    if (mesa_id < 1 || !db)
        return;
    if (!db->atualizarConta(conta_id, itens, total)) {
        const QString motivo = (conta_id < 0 && !erroAberturaConta.isEmpty()) ? erroAberturaConta : db->ultimoErro();
        mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), motivo, "caixaErroGravarConta");
    }
}

void ComandaWidget::criarLinha(int row, const LinhaDesenhada &desenho)
{
    auto *elemento = new QListWidgetItem;
    listaComanda->insertItem(row, elemento);

    auto *linha = new LinhaComanda(listaComanda->viewport());
    auto *lay = new QVBoxLayout(linha);
    lay->setContentsMargins(6, 1, 6, 4);
    lay->setSpacing(2);

    auto *l1 = new QHBoxLayout;
    l1->setContentsMargins(0, 0, 0, 0);
    l1->setSpacing(6);
    // A new line is told apart by its designation's name (the list's style sheet colours
    // it) and weight; preencherLinha changes both when the row is reused.
    linha->designacao =
        labelLinha(new TextoElidido(linha), nomeDesignacao(desenho.destacar), 12, pesoDesignacao(desenho.destacar));
    linha->designacao->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    l1->addWidget(linha->designacao, 1);
    linha->preco = labelLinha(new QLabel(linha), "precoLinha", 10, QFont::Normal);
    l1->addWidget(linha->preco);
    lay->addLayout(l1);

    auto *l2 = new QHBoxLayout;
    l2->setContentsMargins(0, 0, 0, 0);
    l2->setSpacing(4);
    QLabel *qtd = labelLinha(new QLabel(linha), "quantidadeLinha", 14, QFont::Bold);
    qtd->setAlignment(Qt::AlignCenter);
    linha->quantidade = qtd;
    l2->addWidget(qtd);
    l2->addStretch();
    QLabel *valor = labelLinha(new QLabel(linha), "valorLinha", 12, QFont::Bold);
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha->valor = valor;
    l2->addWidget(valor);
    lay->addLayout(l2);
    new LabelClicavel(qtd, [this, linha] { alterarQuantidade(linha->indice(), linha->parteEnviada()); });
    new LabelClicavel(valor, [this, linha] { alterarPreco(linha->indice()); });

    preencherLinha(elemento, linha, desenho);
    listaComanda->setItemWidget(elemento, linha);
}

void ComandaWidget::preencherLinha(QListWidgetItem *elemento, QWidget *widget, const LinhaDesenhada &desenho)
{
    auto *linha = static_cast<LinhaComanda *>(widget);
    const ItemComanda &item = desenho.item;
    const double quantidade = desenho.quantidade;
    const bool destacar = desenho.destacar;
    linha->definirDestaque(destacar);

    // A unit measured with decimals (weight, volume, length) shows them all in the
    // quantity; a counted unit shows a whole quantity without decimals and a part of one
    // (a half portion) with its fraction.
    const QString unidade = unidadeDoArtigo(item.artigo_id).trimmed().toLower();
    const int casas = DatabaseManager::casasDecimaisUnidadeQml(unidade);
    const bool decimal = casas > 2;
    const QString textoUnidade = decimal ? unidade : t("comanda.unidade_generica");

    QLabel *designacao = linha->designacao;
    const QString nome = QString::fromLatin1(nomeDesignacao(destacar));
    if (designacao->objectName() != nome) {
        designacao->setObjectName(nome);
        QFont f = designacao->font();
        f.setWeight(QFont::Weight(pesoDesignacao(destacar)));
        designacao->setFont(f);
        designacao->style()->unpolish(designacao);
        designacao->style()->polish(designacao);
    }
    designacao->setText(item.designacao);
    linha->preco->setText(QString::number(item.preco_unit, 'f', 2) + QLatin1Char('/') + textoUnidade);

    QString textoQtd;
    if (decimal)
        textoQtd = QString::number(quantidade, 'f', casas).replace(QLatin1Char('.'), QLatin1Char(','));
    else
        textoQtd = textoQuantidadeEcra(quantidade);
    QLabel *qtd = linha->quantidade;
    qtd->setText(textoQtd);
    // The usual quantities share one column width; a longer one widens its own label
    // rather than losing digits.
    qtd->setMinimumWidth(decimal ? 48 : 20);
    linha->valor->setText(QStringLiteral("%1 %2").arg(QString::number(desenho.valor, 'f', 2), AppFiscal::moeda()));

    const bool comComentarios = desenho.mostrarComentarios && !item.comentarios.isEmpty();
    if (comComentarios && !linha->comentarios) {
        linha->comentarios = labelLinha(new QLabel(linha), "comentariosLinha", 10, QFont::Normal, true);
        linha->comentarios->setWordWrap(true);
        linha->layout()->addWidget(linha->comentarios);
        // A label added to a row on screen stays hidden (and out of its height) unless shown.
        linha->comentarios->show();
    } else if (!comComentarios && linha->comentarios) {
        delete linha->comentarios;
        linha->comentarios = nullptr;
    }
    if (comComentarios)
        linha->comentarios->setText(QStringLiteral("💬 ") + item.comentarios.join(QStringLiteral(", ")));

    linha->ensurePolished();
    elemento->setSizeHint(QSize(0, linha->sizeHint().height()));
}

// ---- Line editing -------------------------------------------------------------------

bool ComandaWidget::verificarPermissao(const QString &chave)
{
    if (!db || db->operadorPodePermissao(operador_id, chave))
        return true;
    QMessageBox caixa(QMessageBox::Warning, t("perm.negado_titulo"), t("perm.negado_msg"), QMessageBox::Ok, this);
    textoSimples(&caixa);
    caixa.setObjectName(QStringLiteral("caixaPermissaoNegada"));
    caixa.setProperty("chavePermissao", chave);
    executarModal(&caixa);
    return false;
}

void ComandaWidget::alterarQuantidade(int linha, bool parteEnviada)
{
    if (linha < 0 || linha >= itens.size())
        return;
    if (!verificarPermissao(QStringLiteral("venda_alterar_quantidade")))
        return;

    // The keypad opens on what the row shows, and the answer replaces exactly that: the
    // sent part of the article (all its lines together) or the new part of this line. What
    // counts as sent stays as it is, so a new quantity never shows as sent before it is.
    const QList<double> enviadas = quantidadesEnviadasPorLinha();
    const int artigo = itens.at(linha).artigo_id;
    double mostrada = 0;
    if (parteEnviada) {
        for (int i = 0; i < itens.size(); ++i)
            if (itens.at(i).artigo_id == artigo && enviadas.at(i) > QTD_MINIMA)
                mostrada += enviadas.at(i);
    } else {
        mostrada = itens.at(linha).quantidade - enviadas.at(linha);
    }
    if (mostrada <= QTD_MINIMA)
        return;

    const int casas = DatabaseManager::casasDecimaisUnidadeQml(unidadeDoArtigo(artigo));
    NumericKeypadDialog teclado(t("comanda.nova_quantidade"), mostrada, this, false, casas);
    teclado.setObjectName(QStringLiteral("tecladoQuantidade"));
    if (executarModal(&teclado) != QDialog::Accepted || teclado.valor() <= 0)
        return;

    const double diferenca = teclado.valor() - mostrada;
    if (parteEnviada && diferenca < 0) {
        // Less of what was sent: taken off the article's sent parts from its last line
        // back, and a line left with nothing goes.
        double tirar = -diferenca;
        for (int i = int(itens.size()) - 1; i >= 0 && tirar > QTD_MINIMA; --i) {
            if (itens.at(i).artigo_id != artigo || enviadas.at(i) <= QTD_MINIMA)
                continue;
            const double parte = qMin(tirar, enviadas.at(i));
            tirar -= parte;
            const double resta = arredondarCasas(itens.at(i).quantidade - parte, casas);
            if (resta <= QTD_MINIMA)
                itens.removeAt(i);
            else
                itens[i].quantidade = resta;
        }
    } else if (parteEnviada && diferenca > 0) {
        // More than was sent is a new quantity: it goes on the article's last line, after
        // every sent part, so it is drawn (and sent) as new. A last line with comments
        // keeps them to its own units; the new ones get a line of their own.
        int ultima = linha;
        for (int i = 0; i < itens.size(); ++i)
            if (itens.at(i).artigo_id == artigo)
                ultima = i;
        if (itens.at(ultima).comentarios.isEmpty()) {
            itens[ultima].quantidade = arredondarCasas(itens.at(ultima).quantidade + diferenca, casas);
        } else {
            ItemComanda nova = itens.at(linha);
            nova.comentarios.clear();
            nova.quantidade = arredondarCasas(diferenca, casas);
            itens.append(nova);
        }
    } else if (!parteEnviada) {
        itens[linha].quantidade = arredondarCasas(itens.at(linha).quantidade + diferenca, casas);
    }
    atualizarComanda();
}

void ComandaWidget::alterarPreco(int linha)
{
    if (linha < 0 || linha >= itens.size())
        return;
    if (!verificarPermissao(QStringLiteral("venda_alterar_preco")))
        return;

    NumericKeypadDialog teclado(t("comanda.preco_unitario"), itens.at(linha).preco_unit, this, true, 2);
    teclado.setObjectName(QStringLiteral("tecladoPreco"));
    if (executarModal(&teclado) != QDialog::Accepted || teclado.valor() <= 0)
        return;
    itens[linha].preco_unit = teclado.valor();
    atualizarComanda();
}

void ComandaWidget::editarComentarios(int linha)
{
    if (linha < 0 || linha >= itens.size())
        return;

    const QList<Comentario> catalogo = db ? db->gestaoComentarios() : QList<Comentario>();
    if (catalogo.isEmpty()) {
        mostrarMensagem(this, QMessageBox::Information, t("comanda.comentarios_titulo"),
                         t("comanda.sem_comentarios_catalogo"), "caixaSemComentarios");
        return;
    }

    QDialog dialogo(this);
    dialogo.setObjectName(QStringLiteral("dialogoComentarios"));
    dialogo.setWindowTitle(t("comanda.comentarios_titulo"));
    dialogo.setMinimumWidth(320);
    dialogo.setStyleSheet(QStringLiteral(
        "QDialog { background: %1; }"
        "QLabel, QCheckBox { color: %2; }"
        "QCheckBox { font-size: 13px; spacing: 8px; }"
        // The platform's box is dark on this dark panel: a light frame, and the accent
        // colour with a tick when ticked.
        "QCheckBox::indicator { width: 18px; height: 18px; border: 2px solid %3; border-radius: 4px;"
        " background: %4; }"
        "QCheckBox::indicator:checked { background: %5; border-color: %5;"
        " image: url(:/icons/visto.png); }"
        "QScrollArea, QWidget#listaComentarios { background: transparent; border: none; }"
        "QPushButton { background: %4; border: 1px solid %6; color: %2; border-radius: 6px;"
        " font-size: 13px; padding: 6px 16px; min-width: 70px; }"
        "QPushButton:hover { background: %7; }"
        "QPushButton#botaoGuardarComentarios { background: %8; color: %9; font-weight: bold; }")
                              .arg(cor::painel, cor::texto, cor::textoSecundario, cor::controlo, cor::destaque,
                                  cor::borda, cor::controloSobre, cor::sucesso, cor::textoSobreCor));
    auto *lay = new QVBoxLayout(&dialogo);
    lay->setContentsMargins(20, 20, 20, 16);
    lay->setSpacing(10);

    auto *scroll = new QScrollArea(&dialogo);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(280);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto *lista = new QWidget;
    lista->setObjectName(QStringLiteral("listaComentarios"));
    auto *layLista = new QVBoxLayout(lista);
    layLista->setSpacing(8);
    const QStringList atuais = itens.at(linha).comentarios;
    QList<QCheckBox *> caixas;
    for (const Comentario &c : catalogo) {
        auto *caixa = new QCheckBox(c.descricao, lista);
        caixa->setObjectName(QStringLiteral("caixaComentario"));
        caixa->setChecked(atuais.contains(c.descricao, Qt::CaseSensitive));
        layLista->addWidget(caixa);
        caixas.append(caixa);
    }
    layLista->addStretch();
    scroll->setWidget(lista);
    lista->setAutoFillBackground(false);
    lista->setAutoFillBackground(false);
    lay->addWidget(scroll);

    auto *botoes = new QDialogButtonBox(&dialogo);
    // Named before it joins the box, which polishes it: the style sheet's rule for this
    // name then takes.
    auto *guardar = new QPushButton(t("comum.guardar"));
    guardar->setObjectName(QStringLiteral("botaoGuardarComentarios"));
    botoes->addButton(guardar, QDialogButtonBox::AcceptRole);
    QPushButton *cancelar = botoes->addButton(t("comum.cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("botaoCancelarComentarios"));
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    lay->addWidget(botoes);

    if (executarModal(&dialogo) != QDialog::Accepted)
        return;
    // Only catalogue texts are kept: a comment deleted from the catalogue since it was
    // put on the line goes with this save.
    QStringList escolhidos;
    for (QCheckBox *caixa : std::as_const(caixas)) {
        if (caixa->isChecked())
            escolhidos.append(caixa->text());
    }
    itens[linha].comentarios = escolhidos;
    atualizarComanda();
}

// The selected row, or -1. A row that is only current (the list took the keyboard focus)
// is not a choice of the waiter.
static int rowEscolhida(QListWidget *lista)
{
    const int row = lista->currentRow();
    if (row < 0 || row >= lista->count() || !lista->item(row)->isSelected())
        return -1;
    return row;
}

void ComandaWidget::acaoComentario()
{
    const int row = rowEscolhida(listaComanda);
    if (row >= 0 && row < linhasDesenhadas.size() && linhasDesenhadas.at(row).indice >= 0) {
        editarComentarios(linhasDesenhadas.at(row).indice);
    } else if (!itens.isEmpty()) {
        editarComentarios(int(itens.size()) - 1);
    } else {
        mostrarMensagem(this, QMessageBox::Information, t("comanda.comentario_sel_titulo"),
                         t("comanda.comentario_sel_msg"), "caixaSelecionarLinha");
    }
}

void ComandaWidget::acaoLimpar()
{
    const int row = rowEscolhida(listaComanda);
    if (row >= 0 && row < linhasDesenhadas.size()) {
        const int linha = linhasDesenhadas.at(row).indice;
        const bool existe = linha >= 0 && linha < itens.size();
        const bool enviado = existe && qtdEnviadaPorArtigo.value(itens.at(linha).artigo_id, 0.0) > 0;
        const QString chave = enviado ? QStringLiteral("venda_anular_artigo_pos_conta")
                                      : QStringLiteral("venda_anular_artigo");
        if (verificarPermissao(chave))
            removerLinha(linha);
        return;
    }
    if (itens.isEmpty())
        return;
    if (!verificarPermissao(QStringLiteral("venda_limpar_conta")))
        return;
    if (!I18n::perguntarOkCancelar(this, t("comanda.limpar_titulo"), t("comanda.limpar_msg"), false))
        return;
    itens.clear();
    consulta_ids.clear();
    atualizarComanda();
}

void ComandaWidget::descartarVendaBalcao()
{
    if (mesa_id > 0)
        return;
    itens.clear();
    consulta_ids.clear();
    atualizarComanda();
}

void ComandaWidget::removerLinha(int row)
{
    if (row < 0 || row >= itens.size())
        return;
    itens.removeAt(row);
    atualizarComanda();
}

// ---- Leaving, paying, the table consultation ---------------------------------------

bool ComandaWidget::enviarComandaSeccao()
{
    if (mesa_id < 1)
        return false;
    return enviarProducaoMesa(this, db, mesa_id, mesa_nome, operador_id, operador_nome, itens, rotas);
}

void ComandaWidget::onVoltar()
{
    if (mesa_id > 0) {
        enviarComandaSeccao();
        // On this page everything on the bill now counts as sent.
        qtdEnviadaPorArtigo.clear();
        for (const ItemComanda &item : std::as_const(itens))
            qtdEnviadaPorArtigo[item.artigo_id] += item.quantidade;
        emit voltarPedido();
        return;
    }
    // The counter's lines exist only on this page: leaving would lose them.
    if (!itens.isEmpty()) {
        mostrarMensagem(this, QMessageBox::Warning, t("comanda.balcao_titulo"), t("comanda.balcao_bloqueado_msg"),
                         "caixaBalcaoBloqueado");
        return;
    }
    emit voltarPedido();
}

void ComandaWidget::onGestao()
{
    // Same guard as leaving: a counter sale with lines is not dropped on the way to
    // management. A table's bill is already stored.
    if (mesa_id < 1 && !itens.isEmpty()) {
        mostrarMensagem(this, QMessageBox::Warning, t("comanda.balcao_titulo"), t("comanda.balcao_bloqueado_msg"),
                         "caixaBalcaoBloqueado");
        return;
    }
    emit irGestao();
}

void ComandaWidget::onPagar()
{
    if (itens.isEmpty()) {
        mostrarMensagem(this, QMessageBox::Information, t("comanda.vazia_titulo"), t("comanda.vazia_msg"),
                         "caixaComandaVazia");
        return;
    }
    if (!verificarPermissao(QStringLiteral("venda_fechar_conta")))
        return;
    if (mesa_id > 0)
        enviarComandaSeccao();
    emit irPagar(conta_id, itens, FiscalManager::totalDocumento(itens), consulta_ids);
}

void ComandaWidget::imprimirConsulta()
{
    if (itens.isEmpty() || !db)
        return;
    if (!verificarPermissao(QStringLiteral("venda_imprimir_conta")))
        return;
    const DocumentoEmitido doc = db->registarConsulta(itens, mesa_id, mesa_nome, operador_id, conta_id);
    if (!doc.ok) {
        mostrarMensagem(this, QMessageBox::Warning, t("comanda.consulta_erro_titulo"),
                         I18n::t(QStringLiteral("comanda.consulta_erro_msg"), {{QStringLiteral("erro"), doc.erro}}),
                         "caixaConsultaErro");
        return;
    }
    if (doc.doc_id > 0 && !consulta_ids.contains(int(doc.doc_id)))
        consulta_ids.append(int(doc.doc_id));
    auto *recibo = new ReceiptDialog(mesa_nome, operador_nome, itens, doc, this);
    recibo->setObjectName(QStringLiteral("reciboConsulta"));
    executarModal(recibo);
    recibo->deleteLater();
}
