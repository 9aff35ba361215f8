// The order page's frame and its catalogue side: header, navigation bar, bill panel
// skeleton, the family tiles and a family's article tiles.
#include "ui/front/comandawidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/textoporchave.h"
#include "ui/front/tilecatalogo.h"
#include "ui/tema.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <iterator>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {

// Both catalogue grids share this number: it sets how many columns get an equal stretch and when a
// tile wraps to the next row. The two must agree, or tiles would land in columns without a stretch
// or leave stretched columns empty.
constexpr int COLUNAS_GRELHA = 6;

// The key is read as Latin-1, so keys written in this file should stay plain ASCII.
QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

// A back button `altura` pixels high at the least.
QString estiloBotaoVoltar(int altura)
{
    return tema::estiloBotaoContorno(
        QStringLiteral("border-radius: 6px; font-size: 13px; min-height: %1px;").arg(altura));
}

// A scroll area (`scroll`, a plain one by default) that shows its content on the page's
// own background.
QScrollArea *criarScrollTransparente(QWidget *conteudo, QScrollArea *scroll = new QScrollArea)
{
    // The default argument is evaluated anew at each call, so two pages never share a scroll area.
    // With a resizable content and no horizontal bar, the content follows the width of the
    // viewport and only its height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->viewport()->setAutoFillBackground(false);
    // From here the scroll area owns the content, so callers keep only the layout they put inside
    // it. The scroll area itself has no parent until the caller adds it to a layout.
    scroll->setWidget(conteudo);
    // setWidget turns the content's background filling on; the page's colour must show.
    conteudo->setAutoFillBackground(false);
    return scroll;
}

// The picture of an article or family: the data folder's images folder first, then (on
// Windows) the two fixed fallback folders; null when none has it.
QPixmap carregarImagemCatalogo(const QString &nome)
{
    // The name comes from the catalogue that the central server fills: the one image-name
    // rule keeps it inside the images folder (and the fallback folders below).
    const QString naPasta = DatabaseManager::caminhoImagemNaPasta(nome);
    // An empty path ends the search before the fallback folders are tried. Those paths join `nome`
    // as it came, so they rely on this check having been made first.
    if (naPasta.isEmpty())
        return QPixmap();
    QStringList caminhos = {naPasta};
#ifdef Q_OS_WIN
    // Older installations keep their pictures in the web server's folders. Elsewhere a
    // "C:/" path is relative to the working directory, so it is not looked at.
    caminhos << QStringLiteral("C:/xampp/htdocs/pos/images/") + nome
             << QStringLiteral("C:/xampp/htdocs/pos/") + nome;
#endif
    // The first path that gives a picture wins. A file that is there but cannot be decoded also
    // gives a null pixmap, so the search goes on to the next folder just as for a missing file.
    for (const QString &caminho : caminhos) {
        QPixmap imagem(caminho);
        if (!imagem.isNull())
            return imagem;
    }
    return QPixmap();
}

} // namespace

// Lays out the page from top to bottom as header, body and navigation bar, of which only the body
// stretches. The family page built here takes its tiles from `artigos`; while that list is empty
// it has a title and no tiles, and carregarCatalogo replaces it once the articles are read.
void ComandaWidget::construirUi()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Header bar.
    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("cabecalhoComanda"));
    cabecalho->setFixedHeight(medida::alturaCabecalho);
    // The rule names the widget's object name so that the background and the bottom border stay on
    // the bar itself. A bare QWidget rule would also reach the labels and buttons inside it.
    cabecalho->setStyleSheet(
        QStringLiteral("QWidget#cabecalhoComanda { background: %1; border-bottom: 1px solid %2; }")
            .arg(cor::painel, cor::borda));
    auto *layCab = new QHBoxLayout(cabecalho);
    layCab->setContentsMargins(12, 0, 12, 0);
    btnVoltar = comChave(new QPushButton(cabecalho), "comanda.voltar");
    btnVoltar->setObjectName(QStringLiteral("botaoVoltar"));
    // A width to start from: a longer translation widens the button instead of being cut.
    btnVoltar->setMinimumWidth(100);
    btnVoltar->setStyleSheet(estiloBotaoVoltar(34));
    connect(btnVoltar, &QPushButton::clicked, this, &ComandaWidget::onVoltar);
    layCab->addWidget(btnVoltar);
    layCab->addSpacing(16);
    labelTitulo = comChave(new QLabel(cabecalho), "comanda.mesa_default");
    labelTitulo->setObjectName(QStringLiteral("labelTitulo"));
    labelTitulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: %1;").arg(cor::realce));
    layCab->addWidget(labelTitulo);
    layCab->addStretch();
    // Shown only while the clock is behind the store's last stamped moment.
    avisoRelogio = new QLabel(cabecalho);
    avisoRelogio->setObjectName(QStringLiteral("avisoRelogio"));
    avisoRelogio->setWordWrap(true);
    avisoRelogio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    avisoRelogio->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: bold; color: %1;").arg(cor::aviso));
    avisoRelogio->hide();
    // When shown, the warning takes the header's spare width, which gives its wrapped text room.
    // While hidden it takes no space, and the spacer before it keeps the title on the left.
    layCab->addWidget(avisoRelogio, 1);
    raiz->addWidget(cabecalho);

    // Body: catalogue | separator | bill panel.
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    paginasCatalogo = new QStackedWidget(this);
    paginasCatalogo->setObjectName(QStringLiteral("paginasCatalogo"));
    // The two builders return nothing and only set `paginaFamilias` and `paginaArtigos`, so they
    // have to run before those pointers are added to the stack.
    construirPaginaFamilias();
    construirPaginaArtigos();
    // The order matters: index 0 is the families page and index 1 the articles page, and the
    // methods that switch pages use these numbers directly.
    paginasCatalogo->addWidget(paginaFamilias);
    paginasCatalogo->addWidget(paginaArtigos);
    paginasCatalogo->setCurrentIndex(0);
    corpo->addWidget(paginasCatalogo, 3);
    auto *separador = new QFrame(this);
    separador->setFrameShape(QFrame::VLine);
    separador->setFixedWidth(1);
    separador->setStyleSheet(tema::estiloLinha(cor::borda));
    corpo->addWidget(separador);
    construirPainelConta();
    // The 3 to 1 split is bounded by the panel's own limits of 300 and 380 pixels. In a page 1024
    // pixels wide a quarter is about 256, so the minimum of 300 applies; at 1600 a quarter is
    // about 400, so the panel stops at 380 and the catalogue takes the rest.
    corpo->addWidget(painelConta, 1);
    raiz->addLayout(corpo, 1);

    // Navigation bar.
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraNavComanda"));
    barra->setFixedHeight(medida::alturaBarra);
    barra->setStyleSheet(QStringLiteral("QWidget#barraNavComanda { background: %1; border-top: 1px solid %2; }")
                             .arg(cor::pagina, cor::borda));
    auto *layBarra = new QHBoxLayout(barra);
    layBarra->setContentsMargins(8, 6, 8, 6);
    layBarra->setSpacing(6);
    btnGestao = comChave(criarBotaoNav(QString(), cor::controlo), "nav.gestao");
    btnGestao->setObjectName(QStringLiteral("botaoGestao"));
    connect(btnGestao, &QPushButton::clicked, this, &ComandaWidget::onGestao);
    btnMesas = comChave(criarBotaoNav(QString(), cor::controlo), "nav.mesas");
    btnMesas->setObjectName(QStringLiteral("botaoMesas"));
    // Shares its slot with the header's back button, so a change in onVoltar changes both ways out
    // of the page.
    connect(btnMesas, &QPushButton::clicked, this, &ComandaWidget::onVoltar);
    btnComentario = comChave(criarBotaoNav(QString(), cor::controlo), "comanda.btn_comentario");
    btnComentario->setObjectName(QStringLiteral("botaoComentario"));
    connect(btnComentario, &QPushButton::clicked, this, &ComandaWidget::acaoComentario);
    layBarra->addWidget(btnGestao);
    layBarra->addWidget(btnMesas);
    layBarra->addStretch();
    layBarra->addWidget(btnComentario);
    raiz->addWidget(barra);
}

// The button starts as a child of the page; adding it to the navigation bar's layout makes it a
// child of the bar. The height is fixed here, while the width follows the text, so a longer
// translation still fits.
QPushButton *ComandaWidget::criarBotaoNav(const QString &texto, QLatin1String fundo)
{
    auto *b = new QPushButton(texto, this);
    b->setFixedHeight(medida::alturaBotaoNav);
    b->setStyleSheet(tema::estiloBotaoNav(fundo));
    return b;
}

// Builds the bill panel as one scrolling column: info box, order list, total and buttons. The
// widgets it stores in members are filled by the bill's methods, so it must run before any of
// them. The caller places `painelConta` in the body, since this method only creates it.
void ComandaWidget::construirPainelConta()
{
    painelConta = new QWidget(this);
    painelConta->setObjectName(QStringLiteral("painelConta"));
    painelConta->setStyleSheet(QStringLiteral("QWidget#painelConta { background: %1; }").arg(cor::controlo));
    painelConta->setMinimumWidth(300);
    painelConta->setMaximumWidth(380);
    auto *layPainel = new QVBoxLayout(painelConta);
    layPainel->setContentsMargins(0, 0, 0, 0);

    // The panel is never narrower than its contents need: at 1024 pixels the catalogue
    // gives way rather than the total, the amounts or the pay button.
    auto *conteudo = new QWidget;
    QScrollArea *scroll = criarScrollTransparente(conteudo, new RolagemVertical);
    layPainel->addWidget(scroll);
    auto *lay = new QVBoxLayout(conteudo);
    lay->setContentsMargins(12, 12, 12, 12);
    lay->setSpacing(8);

    // Info box: table and operator.
    auto *info = new QWidget(conteudo);
    info->setObjectName(QStringLiteral("caixaInfoMesa"));
    info->setAttribute(Qt::WA_StyledBackground);
    info->setStyleSheet(QStringLiteral(
        "QWidget#caixaInfoMesa { background: %1; border-radius: 6px; border: 1px solid %2; }"
        "QLabel { background: transparent; border: none; }")
                            .arg(cor::painel, cor::borda));
    auto *layInfo = new QVBoxLayout(info);
    layInfo->setContentsMargins(10, 8, 10, 6);
    layInfo->setSpacing(2);
    auto *linha1 = new QHBoxLayout;
    const QString estiloCaption
        = QStringLiteral("font-size: 11px; font-weight: bold; color: %1;").arg(cor::textoApagado);
    labelMesaCaption = comChave(new QLabel(info), "comanda.mesa_label");
    labelMesaCaption->setStyleSheet(estiloCaption);
    labelOperadorCaption = comChave(new QLabel(info), "comanda.operador_label");
    labelOperadorCaption->setStyleSheet(estiloCaption);
    labelOperadorCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha1->addWidget(labelMesaCaption);
    linha1->addStretch();
    linha1->addWidget(labelOperadorCaption);
    auto *linha2 = new QHBoxLayout;
    labelMesaNome = new QLabel(QStringLiteral("—"), info);
    labelMesaNome->setObjectName(QStringLiteral("labelMesaNome"));
    labelMesaNome->setStyleSheet(
        QStringLiteral("font-size: 15px; font-weight: bold; color: %1;").arg(cor::textoBrilhante));
    labelOperadorNome = new QLabel(QStringLiteral("—"), info);
    labelOperadorNome->setObjectName(QStringLiteral("labelOperadorNome"));
    labelOperadorNome->setStyleSheet(QStringLiteral("font-size: 13px; color: %1;").arg(cor::texto));
    labelOperadorNome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linha2->addWidget(labelMesaNome);
    linha2->addStretch();
    linha2->addWidget(labelOperadorNome);
    layInfo->addLayout(linha1);
    layInfo->addLayout(linha2);
    lay->addWidget(info);

    // Order list. Items carry no padding: a style-sheet padding would shrink the room of
    // the row widget below its size hint and cut its lower part off.
    listaComanda = new QListWidget(conteudo);
    listaComanda->setObjectName(QStringLiteral("listaComanda"));
    // The list is the only stretching part of the column, so it gives up height first on a low
    // screen. Once it is down to 140 pixels the whole panel scrolls instead, and the total and the
    // buttons can still be reached.
    listaComanda->setMinimumHeight(140);
    listaComanda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All eleven colours go into one arg() call, which fills the places in a single pass and reads
    // %10 and %11 as two-digit places. The list of colours must keep the order of the numbers. The
    // row labels are matched by object name, so renaming one where rows are built silently loses
    // its style.
    listaComanda->setStyleSheet(QStringLiteral(
        "QListWidget { background: %1; border: 1px solid %2; border-radius: 8px;"
        " color: %3; font-size: 13px; }"
        "QListWidget::item { padding: 0px; border-bottom: 1px solid %4; }"
        "QListWidget::item:selected { background: %5; color: %6; }"
        "QListWidget::item:hover { background: %7; }"
        // The labels of the order rows (see criarLinha), styled here once for all rows.
        "QLabel { background: transparent; border: none; }"
        "QLabel#designacaoLinha { color: %3; font-size: 12px; }"
        "QLabel#designacaoLinhaNova { color: %8; font-size: 12px; font-weight: 600; }"
        "QLabel#precoLinha { color: %9; font-size: 10px; }"
        "QLabel#quantidadeLinha { color: %3; font-size: 14px; font-weight: bold; }"
        "QLabel#valorLinha { color: %10; font-size: 12px; font-weight: bold; }"
        "QLabel#comentariosLinha { color: %11; font-size: 10px; font-style: italic; }")
                                    .arg(cor::painel, cor::borda, cor::textoBrilhante, cor::divisoria,
                                        cor::controloSobre, cor::textoSobreCor, cor::linhaSobre, cor::linhaNova,
                                        cor::textoApagado, cor::destaque, cor::textoSecundario));
    lay->addWidget(listaComanda, 1);

    auto *linhaSep = new QFrame(conteudo);
    linhaSep->setFrameShape(QFrame::HLine);
    linhaSep->setFixedHeight(1);
    linhaSep->setStyleSheet(tema::estiloLinha(cor::borda));
    lay->addWidget(linhaSep);

    // Total.
    auto *linhaTotal = new QHBoxLayout;
    labelTotalCaption = comChave(new QLabel(conteudo), "comanda.total");
    labelTotalCaption->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cor::textoBrilhante));
    // The starting amount uses the same form as the article prices: currency sign first, then two
    // decimals after a comma.
    labelTotal = new QLabel(AppFiscal::moeda() + QStringLiteral("0,00"), conteudo);
    labelTotal->setObjectName(QStringLiteral("labelTotal"));
    labelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelTotal->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: %1;").arg(cor::destaque));
    linhaTotal->addWidget(labelTotalCaption);
    // The amount takes the rest of the line and is aligned right, so a longer total grows to the
    // left towards its caption while its last digit stays in place.
    linhaTotal->addWidget(labelTotal, 1);
    lay->addLayout(linhaTotal);

    // Consultation, clear, pay.
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    // This text is a printer sign joined to a translation, so it is put together here instead of
    // being set through comChave like its two neighbours. It is in the language current when the
    // panel is built.
    btnImprimirConta = new QPushButton(QStringLiteral("🖨  ") + t("comanda.imp_conta_curto"), conteudo);
    btnImprimirConta->setObjectName(QStringLiteral("botaoImprimirConta"));
    btnImprimirConta->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: 1px solid %2; color: %3;"
        " font-size: 12px; font-weight: bold; border-radius: 6px; }"
        "QPushButton:hover { background: %4; border-color: %5; color: %5; }"
        "QPushButton:pressed { background: %5; color: %6; }")
                                        .arg(cor::controloSecundario, cor::borda, cor::texto, cor::controloSobre,
                                            cor::destaque, cor::textoSobreDestaque));
    connect(btnImprimirConta, &QPushButton::clicked, this, &ComandaWidget::imprimirConsulta);
    btnLimpar = comChave(new QPushButton(conteudo), "comanda.limpar");
    btnLimpar->setObjectName(QStringLiteral("botaoLimpar"));
    btnLimpar->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: none; color: %2; font-size: 12px;"
        " font-weight: bold; border-radius: 6px; }"
        "QPushButton:hover { background: %3; }")
                                 .arg(cor::perigoBotao, cor::textoSobreCor, cor::perigoBotaoSobre));
    connect(btnLimpar, &QPushButton::clicked, this, &ComandaWidget::acaoLimpar);
    btnPagar = comChave(new QPushButton(conteudo), "comanda.pagar");
    btnPagar->setObjectName(QStringLiteral("botaoPagar"));
    btnPagar->setStyleSheet(QStringLiteral(
        "QPushButton { background: %1; border: none; color: %2; font-size: 14px;"
        " font-weight: bold; border-radius: 8px; }"
        "QPushButton:hover { background: %3; }"
        "QPushButton:pressed { background: %4; }")
                                .arg(cor::sucesso, cor::textoSobreCor, cor::sucessoEscuro, cor::sucessoPremido));
    connect(btnPagar, &QPushButton::clicked, this, &ComandaWidget::onPagar);
    // 44 pixels high, borders included, and a narrow side padding: the window's button
    // padding and minimum height would make them 68 pixels high and too wide for the panel
    // side by side. A style-sheet height wins over a fixed height, so it is set there.
    const QList<QPair<QPushButton *, int>> botoesConta = {{btnImprimirConta, 1}, {btnLimpar, 0}, {btnPagar, 0}};
    // A style-sheet height measures the content without the border. The first button has a 1 pixel
    // border above and below, so it gets 44 - 2 = 42 and ends at 44; the other two have none and
    // get 44 directly. The rule is appended to the sheets set above, so their colours stay, and it
    // must come after them because setStyleSheet replaces the whole text.
    for (const auto &[b, borda] : botoesConta) {
        b->setStyleSheet(b->styleSheet()
                         + QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; padding: 0 8px; }")
                               .arg(44 - 2 * borda));
        // Equal stretch gives the three buttons the same share of the row, whatever the length of
        // their texts, as long as each text fits its share.
        botoes->addWidget(b, 1);
    }
    lay->addLayout(botoes);
}

void ComandaWidget::carregarCatalogo()
{
    const QString lingua = I18n::linguaAtual();
    // The kept catalogue is used only when both tests hold. A language change alone therefore
    // causes a full read, routes included, even though the articles are unchanged.
    if (catalogoValido && lingua == linguaDoCatalogo) {
        // The families page as it was built, from its top.
        if (auto *scroll = paginaFamilias->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(0);
        paginasCatalogo->setCurrentIndex(0);
        return;
    }
    // Without a data object the lists end up empty, which gives a families page without tiles and
    // leaves the catalogue marked as not valid.
    artigos = db ? db->artigos(true) : QList<Artigo>();
    rotas = db ? db->rotasArtigosSeccao() : QMap<int, RotaProducao>();
    // Emptied first so that articles no longer in the catalogue do not leave their unit behind.
    // The table lets a unit be found by article id without walking the article list.
    unidadePorArtigo.clear();
    unidadePorArtigo.reserve(artigos.size());
    for (const Artigo &a : std::as_const(artigos))
        unidadePorArtigo.insert(a.id, a.unidade);
    // An empty catalogue (or one that could not be read) is read again at the next table.
    catalogoValido = !artigos.isEmpty();
    // Must come after `artigos` has been filled, because the new page counts the articles of each
    // family from that list.
    reconstruirPaginaFamilias();
    paginasCatalogo->setCurrentIndex(0);
}

// Replaces the whole page rather than editing its tiles. Since this destroys the family tiles at
// once, it must not be called from a tile's own click.
void ComandaWidget::reconstruirPaginaFamilias()
{
    linguaDoCatalogo = I18n::linguaAtual();
    // Has to be read before the delete: destroying the page removes it from the stack, which then
    // shows the articles page, and the answer would be lost.
    const bool familiasVisiveis = paginasCatalogo->currentWidget() == paginaFamilias;
    delete paginaFamilias;
    construirPaginaFamilias();
    // Going in at index 0 restores the order the page numbers depend on. After the delete the
    // articles page has moved down to 0; this insertion pushes it back to 1 and leaves it the
    // current page, so the families page must be selected again if it was showing.
    paginasCatalogo->insertWidget(0, paginaFamilias);
    if (familiasVisiveis)
        paginasCatalogo->setCurrentIndex(0);
}

// Creates the page without a parent and leaves it in `paginaFamilias`; the caller puts it in the
// stack, which then owns it. The families are read from the database on each build, but their
// article counts come from `artigos`, so that list must be up to date first.
void ComandaWidget::construirPaginaFamilias()
{
    paginaFamilias = new QWidget;
    paginaFamilias->setObjectName(QStringLiteral("paginaFamilias"));
    paginaFamilias->setStyleSheet(QStringLiteral("QWidget#paginaFamilias { background: %1; }").arg(cor::painel));
    auto *lay = new QVBoxLayout(paginaFamilias);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(12);
    auto *titulo = comChave(new QLabel(paginaFamilias), "familias.titulo");
    titulo->setObjectName(QStringLiteral("tituloFamilias"));
    titulo->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: %1; letter-spacing: 1px;")
                              .arg(cor::textoApagado));
    lay->addWidget(titulo);

    auto *conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("grelhaFamilias"));
    lay->addWidget(criarScrollTransparente(conteudo), 1);
    auto *grelha = new QGridLayout(conteudo);
    grelha->setSpacing(8);
    grelha->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < COLUNAS_GRELHA; ++c)
        grelha->setColumnStretch(c, 1);

    const QVariantList lista = db ? db->familias() : QVariantList();
    // Articles per family, counted once rather than once per family.
    QHash<int, int> nPorFamilia;
    // A family met for the first time starts from zero in the hash, and one that is never met
    // gives 0 when looked up below, which is what hides it.
    for (const Artigo &a : std::as_const(artigos))
        ++nPorFamilia[a.familia_id];

    // Families without a colour of their own take the theme's family colours by list position.
    const int nCores = int(std::size(tema::cor::coresFamilias));
    int p = 0;
    int linha = 0;
    int coluna = 0;
    for (const QVariant &v : lista) {
        const QVariantMap f = v.toMap();
        const int id = f.value(QStringLiteral("id")).toInt();
        QString cor = f.value(QStringLiteral("cor_hex")).toString();
        if (cor.isEmpty())
            cor = tema::cor::coresFamilias[p % nCores];
        // Counted before the empty families are skipped, and also for those with a colour of their
        // own, so a theme colour depends on the place in the full list. If the first family has no
        // articles, the second still takes the colour at index 1, and it keeps that colour when
        // the first gets articles. Past the last colour the remainder starts again from the first.
        ++p;
        const int n = nPorFamilia.value(id);
        // Leaves before the grid position moves on, so a hidden family makes no hole between the
        // tiles.
        if (n <= 0)
            continue;
        grelha->addWidget(criarBotaoFamilia(id, f.value(QStringLiteral("nome")).toString(), n, cor,
                                            f.value(QStringLiteral("img")).toString()),
                          linha, coluna);
        // The sixth tile sits in column 5 and moves the position to column 0 of the next row, so
        // the seventh is placed at row 1, column 0.
        if (++coluna >= COLUNAS_GRELHA) {
            coluna = 0;
            ++linha;
        }
    }
    // An empty row below the tiles takes the spare height and keeps them at the top. With seven
    // tiles `linha` is 1 and row 2 stretches; with none, row 1 does.
    grelha->setRowStretch(linha + 1, 1);
}

// The article count is written into the tile as translated text when it is built, so a new
// language or a changed count shows only after the page is rebuilt.
QWidget *ComandaWidget::criarBotaoFamilia(int id, const QString &nome, int nArtigos, const QString &cor,
                                          const QString &img)
{
    TileCatalogo *tile = TileCatalogo::familia(
        id, nome, I18n::t(QStringLiteral("familias.artigos_count"), {{QStringLiteral("n"), nArtigos}}), cor,
        carregarImagemCatalogo(img));
    // The id and the name are copied into the handler, so it does not depend on the list read from
    // the database. The click refills the articles page and leaves this tile alone, so the tile
    // outlives its own signal.
    connect(tile, &QAbstractButton::clicked, this, [this, id, nome] { mostrarArtigos(id, nome); });
    return tile;
}

// Builds the empty frame of the articles page. Unlike the families page it is not rebuilt on a
// catalogue reload: mostrarArtigos fills its name label and grid, and until then the grid holds
// the tiles of the family shown last.
void ComandaWidget::construirPaginaArtigos()
{
    paginaArtigos = new QWidget;
    paginaArtigos->setObjectName(QStringLiteral("paginaArtigos"));
    paginaArtigos->setStyleSheet(QStringLiteral("QWidget#paginaArtigos { background: %1; }").arg(cor::painel));
    auto *lay = new QVBoxLayout(paginaArtigos);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(10);

    auto *cab = new QHBoxLayout;
    btnVoltarFamilias = comChave(new QPushButton(paginaArtigos), "familias.voltar");
    btnVoltarFamilias->setObjectName(QStringLiteral("botaoVoltarFamilias"));
    btnVoltarFamilias->setMinimumWidth(110);
    btnVoltarFamilias->setStyleSheet(estiloBotaoVoltar(32));
    connect(btnVoltarFamilias, &QPushButton::clicked, this, &ComandaWidget::mostrarFamilias);
    cab->addWidget(btnVoltarFamilias);
    cab->addSpacing(12);
    labelFamiliaNome = new QLabel(paginaArtigos);
    labelFamiliaNome->setObjectName(QStringLiteral("labelFamiliaNome"));
    labelFamiliaNome->setStyleSheet(
        QStringLiteral("font-size: 16px; font-weight: bold; color: %1;").arg(cor::textoBrilhante));
    cab->addWidget(labelFamiliaNome);
    cab->addStretch();
    lay->addLayout(cab);

    auto *conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("grelhaArtigos"));
    lay->addWidget(criarScrollTransparente(conteudo), 1);
    // Kept in a member because mostrarArtigos empties and refills this same layout for each
    // family.
    gridArtigos = new QGridLayout(conteudo);
    gridArtigos->setSpacing(8);
    gridArtigos->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < COLUNAS_GRELHA; ++c)
        gridArtigos->setColumnStretch(c, 1);
}

// Only switches pages, so the operator finds the families scrolled where they were left, whereas
// opening a table through carregarCatalogo goes back to the top.
void ComandaWidget::mostrarFamilias()
{
    paginasCatalogo->setCurrentIndex(0);
}

// Fills the grid from the articles in memory, in their list order and without a database read. A
// family with no articles there gives an empty grid. The old tiles are destroyed at once, so this
// must not run inside the click of an article tile.
void ComandaWidget::mostrarArtigos(int familia_id, QString familia_nome)
{
    labelFamiliaNome->setText(familia_nome);

    // takeAt only detaches the layout item and leaves its widget alive on the page, so both are
    // deleted here. The widget goes first because it is reached through the item. The loop ends
    // when the grid has no items and takeAt returns null.
    while (QLayoutItem *item = gridArtigos->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The stretch of the previous family's last row must not push this family's tiles.
    for (int r = 0; r < gridArtigos->rowCount(); ++r)
        gridArtigos->setRowStretch(r, 0);

    int linha = 0;
    int coluna = 0;
    for (const Artigo &a : std::as_const(artigos)) {
        if (a.familia_id != familia_id)
            continue;
        gridArtigos->addWidget(criarBotaoArtigo(a), linha, coluna);
        if (++coluna >= COLUNAS_GRELHA) {
            coluna = 0;
            ++linha;
        }
    }
    // The row after the last tiles takes the spare height; 20 tiles end with `linha` at 3, so it
    // is row 4.
    gridArtigos->setRowStretch(linha + 1, 1);
    // Switched last, when the grid is complete, so the page does not appear with the previous
    // family's tiles.
    paginasCatalogo->setCurrentIndex(1);
}

QWidget *ComandaWidget::criarBotaoArtigo(const Artigo &artigo)
{
    const QString cor = artigo.cor_hex.isEmpty() ? QString(tema::cor::artigoSemCor) : artigo.cor_hex;
    // QString::number writes a point whatever the system's locale, which makes the replacement
    // dependable. A price of 12.5 becomes 12,50 after the currency sign, and 1234.5 becomes
    // 1234,50 with no thousands separator.
    const QString preco =
        AppFiscal::moeda() + QString::number(artigo.preco, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    TileCatalogo *tile = TileCatalogo::artigo(artigo.id, artigo.designacao, preco, cor, carregarImagemCatalogo(artigo.img));
    // The tile adds the article as it was when the grid was built.
    connect(tile, &QAbstractButton::clicked, this, [this, artigo] { adicionarArtigo(artigo); });
    return tile;
}
