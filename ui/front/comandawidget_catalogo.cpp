// The order page's frame and its catalogue side: header, navigation bar, bill panel
// skeleton, the family tiles and a family's article tiles.
#include "ui/front/comandawidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/textoporchave.h"
#include "ui/front/tilecatalogo.h"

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

namespace {

// The colours of families that have none of their own, taken by list position.
const QStringList &paletaFamilias()
{
    static const QStringList paleta = {
        QStringLiteral("#e67e22"), QStringLiteral("#27ae60"), QStringLiteral("#2980b9"),
        QStringLiteral("#8e44ad"), QStringLiteral("#c0392b"), QStringLiteral("#16a085"),
        QStringLiteral("#d35400"), QStringLiteral("#2c3e50"), QStringLiteral("#f39c12"),
        QStringLiteral("#1abc9c"), QStringLiteral("#e74c3c"), QStringLiteral("#3498db"),
    };
    return paleta;
}

constexpr int COLUNAS_GRELHA = 6;

QString t(const char *chave)
{
    return I18n::t(QString::fromLatin1(chave));
}

const char *const ESTILO_BOTAO_VOLTAR =
    "QPushButton { background: transparent; border: 1px solid #374151; color: #9ca3af;"
    " border-radius: 6px; font-size: 13px; min-height: %1px; }"
    "QPushButton:hover { border-color: #e94560; color: #e94560; }";

// A scroll area (`scroll`, a plain one by default) that shows its content on the page's
// own background.
QScrollArea *criarScrollTransparente(QWidget *conteudo, QScrollArea *scroll = new QScrollArea)
{
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    scroll->viewport()->setAutoFillBackground(false);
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
    if (naPasta.isEmpty())
        return QPixmap();
    QStringList caminhos = {naPasta};
#ifdef Q_OS_WIN
    // Older installations keep their pictures in the web server's folders. Elsewhere a
    // "C:/" path is relative to the working directory, so it is not looked at.
    caminhos << QStringLiteral("C:/xampp/htdocs/pos/images/") + nome
             << QStringLiteral("C:/xampp/htdocs/pos/") + nome;
#endif
    for (const QString &caminho : caminhos) {
        QPixmap imagem(caminho);
        if (!imagem.isNull())
            return imagem;
    }
    return QPixmap();
}

} // namespace

void ComandaWidget::construirUi()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Header bar.
    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("cabecalhoComanda"));
    cabecalho->setFixedHeight(56);
    cabecalho->setStyleSheet(QStringLiteral(
        "QWidget#cabecalhoComanda { background: #111827; border-bottom: 1px solid #374151; }"));
    auto *layCab = new QHBoxLayout(cabecalho);
    layCab->setContentsMargins(12, 0, 12, 0);
    btnVoltar = comChave(new QPushButton(cabecalho), "comanda.voltar");
    btnVoltar->setObjectName(QStringLiteral("botaoVoltar"));
    // A width to start from: a longer translation widens the button instead of being cut.
    btnVoltar->setMinimumWidth(100);
    btnVoltar->setStyleSheet(QString::fromLatin1(ESTILO_BOTAO_VOLTAR).arg(34));
    connect(btnVoltar, &QPushButton::clicked, this, &ComandaWidget::onVoltar);
    layCab->addWidget(btnVoltar);
    layCab->addSpacing(16);
    labelTitulo = comChave(new QLabel(cabecalho), "comanda.mesa_default");
    labelTitulo->setObjectName(QStringLiteral("labelTitulo"));
    labelTitulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #e94560;"));
    layCab->addWidget(labelTitulo);
    layCab->addStretch();
    raiz->addWidget(cabecalho);

    // Body: catalogue | separator | bill panel.
    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    paginasCatalogo = new QStackedWidget(this);
    paginasCatalogo->setObjectName(QStringLiteral("paginasCatalogo"));
    construirPaginaFamilias();
    construirPaginaArtigos();
    paginasCatalogo->addWidget(paginaFamilias);
    paginasCatalogo->addWidget(paginaArtigos);
    paginasCatalogo->setCurrentIndex(0);
    corpo->addWidget(paginasCatalogo, 3);
    auto *separador = new QFrame(this);
    separador->setFrameShape(QFrame::VLine);
    separador->setFixedWidth(1);
    separador->setStyleSheet(QStringLiteral("background: #374151; border: none;"));
    corpo->addWidget(separador);
    construirPainelConta();
    corpo->addWidget(painelConta, 1);
    raiz->addLayout(corpo, 1);

    // Navigation bar.
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraNavComanda"));
    barra->setFixedHeight(52);
    barra->setStyleSheet(QStringLiteral(
        "QWidget#barraNavComanda { background: #0d1117; border-top: 1px solid #374151; }"));
    auto *layBarra = new QHBoxLayout(barra);
    layBarra->setContentsMargins(8, 6, 8, 6);
    layBarra->setSpacing(6);
    btnGestao = comChave(criarBotaoNav(QString(), QStringLiteral("#1f2937")), "nav.gestao");
    btnGestao->setObjectName(QStringLiteral("botaoGestao"));
    connect(btnGestao, &QPushButton::clicked, this, &ComandaWidget::onGestao);
    btnMesas = comChave(criarBotaoNav(QString(), QStringLiteral("#1f2937")), "nav.mesas");
    btnMesas->setObjectName(QStringLiteral("botaoMesas"));
    connect(btnMesas, &QPushButton::clicked, this, &ComandaWidget::onVoltar);
    btnComentario = comChave(criarBotaoNav(QString(), QStringLiteral("#1f2937")), "comanda.btn_comentario");
    btnComentario->setObjectName(QStringLiteral("botaoComentario"));
    connect(btnComentario, &QPushButton::clicked, this, &ComandaWidget::acaoComentario);
    layBarra->addWidget(btnGestao);
    layBarra->addWidget(btnMesas);
    layBarra->addStretch();
    layBarra->addWidget(btnComentario);
    raiz->addWidget(barra);
}

QPushButton *ComandaWidget::criarBotaoNav(const QString &texto, const QString &cor)
{
    auto *b = new QPushButton(texto, this);
    b->setFixedHeight(38);
    b->setStyleSheet(QStringLiteral(
                         "QPushButton { background: %1; border: 1px solid #374151; color: #d1d5db;"
                         " border-radius: 6px; font-size: 13px; padding: 0 12px; }"
                         "QPushButton:hover { background: #374151; }")
                         .arg(cor));
    return b;
}

void ComandaWidget::construirPainelConta()
{
    painelConta = new QWidget(this);
    painelConta->setObjectName(QStringLiteral("painelConta"));
    painelConta->setStyleSheet(QStringLiteral("QWidget#painelConta { background: #1f2937; }"));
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
        "QWidget#caixaInfoMesa { background: #111827; border-radius: 6px; border: 1px solid #374151; }"
        "QLabel { background: transparent; border: none; }"));
    auto *layInfo = new QVBoxLayout(info);
    layInfo->setContentsMargins(10, 8, 10, 6);
    layInfo->setSpacing(2);
    auto *linha1 = new QHBoxLayout;
    const QString estiloCaption = QStringLiteral("font-size: 11px; font-weight: bold; color: #6b7280;");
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
    labelMesaNome->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold; color: #f9fafb;"));
    labelOperadorNome = new QLabel(QStringLiteral("—"), info);
    labelOperadorNome->setObjectName(QStringLiteral("labelOperadorNome"));
    labelOperadorNome->setStyleSheet(QStringLiteral("font-size: 13px; color: #d1d5db;"));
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
    listaComanda->setMinimumHeight(140);
    listaComanda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listaComanda->setStyleSheet(QStringLiteral(
        "QListWidget { background: #111827; border: 1px solid #374151; border-radius: 8px;"
        " color: #f9fafb; font-size: 13px; }"
        "QListWidget::item { padding: 0px; border-bottom: 1px solid #1f2937; }"
        "QListWidget::item:selected { background: #374151; color: white; }"
        "QListWidget::item:hover { background: #2d3748; }"
        // The labels of the order rows (see criarLinha), styled here once for all rows.
        "QLabel { background: transparent; border: none; }"
        "QLabel#designacaoLinha { color: #f9fafb; font-size: 12px; }"
        "QLabel#designacaoLinhaNova { color: #93c5fd; font-size: 12px; font-weight: 600; }"
        "QLabel#precoLinha { color: #6b7280; font-size: 10px; }"
        "QLabel#quantidadeLinha { color: #f9fafb; font-size: 14px; font-weight: bold; }"
        "QLabel#valorLinha { color: #f59e0b; font-size: 12px; font-weight: bold; }"
        "QLabel#comentariosLinha { color: #9ca3af; font-size: 10px; font-style: italic; }"));
    lay->addWidget(listaComanda, 1);

    auto *linhaSep = new QFrame(conteudo);
    linhaSep->setFrameShape(QFrame::HLine);
    linhaSep->setFixedHeight(1);
    linhaSep->setStyleSheet(QStringLiteral("background: #374151; border: none;"));
    lay->addWidget(linhaSep);

    // Total.
    auto *linhaTotal = new QHBoxLayout;
    labelTotalCaption = comChave(new QLabel(conteudo), "comanda.total");
    labelTotalCaption->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #f9fafb;"));
    labelTotal = new QLabel(AppFiscal::moeda() + QStringLiteral("0,00"), conteudo);
    labelTotal->setObjectName(QStringLiteral("labelTotal"));
    labelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelTotal->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: bold; color: #f59e0b;"));
    linhaTotal->addWidget(labelTotalCaption);
    linhaTotal->addWidget(labelTotal, 1);
    lay->addLayout(linhaTotal);

    // Consultation, clear, pay.
    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(8);
    btnImprimirConta = new QPushButton(QStringLiteral("🖨  ") + t("comanda.imp_conta_curto"), conteudo);
    btnImprimirConta->setObjectName(QStringLiteral("botaoImprimirConta"));
    btnImprimirConta->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1e293b; border: 1px solid #374151; color: #d1d5db;"
        " font-size: 12px; font-weight: bold; border-radius: 6px; }"
        "QPushButton:hover { background: #374151; border-color: #f59e0b; color: #f59e0b; }"
        "QPushButton:pressed { background: #f59e0b; color: #111827; }"));
    connect(btnImprimirConta, &QPushButton::clicked, this, &ComandaWidget::imprimirConsulta);
    btnLimpar = comChave(new QPushButton(conteudo), "comanda.limpar");
    btnLimpar->setObjectName(QStringLiteral("botaoLimpar"));
    btnLimpar->setStyleSheet(QStringLiteral(
        "QPushButton { background: #991b1b; border: none; color: white; font-size: 12px;"
        " font-weight: bold; border-radius: 6px; }"
        "QPushButton:hover { background: #b91c1c; }"));
    connect(btnLimpar, &QPushButton::clicked, this, &ComandaWidget::acaoLimpar);
    btnPagar = comChave(new QPushButton(conteudo), "comanda.pagar");
    btnPagar->setObjectName(QStringLiteral("botaoPagar"));
    btnPagar->setStyleSheet(QStringLiteral(
        "QPushButton { background: #16a34a; border: none; color: white; font-size: 14px;"
        " font-weight: bold; border-radius: 8px; }"
        "QPushButton:hover { background: #15803d; }"
        "QPushButton:pressed { background: #14532d; }"));
    connect(btnPagar, &QPushButton::clicked, this, &ComandaWidget::onPagar);
    // 44 pixels high, borders included, and a narrow side padding: the window's button
    // padding and minimum height would make them 68 pixels high and too wide for the panel
    // side by side. A style-sheet height wins over a fixed height, so it is set there.
    const QList<QPair<QPushButton *, int>> botoesConta = {{btnImprimirConta, 1}, {btnLimpar, 0}, {btnPagar, 0}};
    for (const auto &[b, borda] : botoesConta) {
        b->setStyleSheet(b->styleSheet()
                         + QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; padding: 0 8px; }")
                               .arg(44 - 2 * borda));
        botoes->addWidget(b, 1);
    }
    lay->addLayout(botoes);
}

void ComandaWidget::carregarCatalogo()
{
    const QString lingua = I18n::linguaAtual();
    if (catalogoValido && lingua == linguaDoCatalogo) {
        // The families page as it was built, from its top.
        if (auto *scroll = paginaFamilias->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(0);
        paginasCatalogo->setCurrentIndex(0);
        return;
    }
    artigos = db ? db->artigos(true) : QList<Artigo>();
    rotas = db ? db->rotasArtigosSeccao() : QMap<int, RotaProducao>();
    unidadePorArtigo.clear();
    unidadePorArtigo.reserve(artigos.size());
    for (const Artigo &a : std::as_const(artigos))
        unidadePorArtigo.insert(a.id, a.unidade);
    // An empty catalogue (or one that could not be read) is read again at the next table.
    catalogoValido = !artigos.isEmpty();
    reconstruirPaginaFamilias();
    paginasCatalogo->setCurrentIndex(0);
}

void ComandaWidget::reconstruirPaginaFamilias()
{
    linguaDoCatalogo = I18n::linguaAtual();
    const bool familiasVisiveis = paginasCatalogo->currentWidget() == paginaFamilias;
    delete paginaFamilias;
    construirPaginaFamilias();
    paginasCatalogo->insertWidget(0, paginaFamilias);
    if (familiasVisiveis)
        paginasCatalogo->setCurrentIndex(0);
}

void ComandaWidget::construirPaginaFamilias()
{
    paginaFamilias = new QWidget;
    paginaFamilias->setObjectName(QStringLiteral("paginaFamilias"));
    paginaFamilias->setStyleSheet(QStringLiteral("QWidget#paginaFamilias { background: #111827; }"));
    auto *lay = new QVBoxLayout(paginaFamilias);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(12);
    auto *titulo = comChave(new QLabel(paginaFamilias), "familias.titulo");
    titulo->setObjectName(QStringLiteral("tituloFamilias"));
    titulo->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: bold; color: #6b7280; letter-spacing: 1px;"));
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
    for (const Artigo &a : std::as_const(artigos))
        ++nPorFamilia[a.familia_id];

    const QStringList &paleta = paletaFamilias();
    int p = 0;
    int linha = 0;
    int coluna = 0;
    for (const QVariant &v : lista) {
        const QVariantMap f = v.toMap();
        const int id = f.value(QStringLiteral("id")).toInt();
        QString cor = f.value(QStringLiteral("cor_hex")).toString();
        if (cor.isEmpty())
            cor = paleta.at(p % paleta.size());
        ++p;
        const int n = nPorFamilia.value(id);
        if (n <= 0)
            continue;
        grelha->addWidget(criarBotaoFamilia(id, f.value(QStringLiteral("nome")).toString(), n, cor,
                                            f.value(QStringLiteral("img")).toString()),
                          linha, coluna);
        if (++coluna >= COLUNAS_GRELHA) {
            coluna = 0;
            ++linha;
        }
    }
    grelha->setRowStretch(linha + 1, 1);
}

QWidget *ComandaWidget::criarBotaoFamilia(int id, const QString &nome, int nArtigos, const QString &cor,
                                          const QString &img)
{
    TileCatalogo *tile = TileCatalogo::familia(
        id, nome, I18n::t(QStringLiteral("familias.artigos_count"), {{QStringLiteral("n"), nArtigos}}), cor,
        carregarImagemCatalogo(img));
    connect(tile, &QAbstractButton::clicked, this, [this, id, nome] { mostrarArtigos(id, nome); });
    return tile;
}

void ComandaWidget::construirPaginaArtigos()
{
    paginaArtigos = new QWidget;
    paginaArtigos->setObjectName(QStringLiteral("paginaArtigos"));
    paginaArtigos->setStyleSheet(QStringLiteral("QWidget#paginaArtigos { background: #111827; }"));
    auto *lay = new QVBoxLayout(paginaArtigos);
    lay->setContentsMargins(16, 12, 16, 12);
    lay->setSpacing(10);

    auto *cab = new QHBoxLayout;
    btnVoltarFamilias = comChave(new QPushButton(paginaArtigos), "familias.voltar");
    btnVoltarFamilias->setObjectName(QStringLiteral("botaoVoltarFamilias"));
    btnVoltarFamilias->setMinimumWidth(110);
    btnVoltarFamilias->setStyleSheet(QString::fromLatin1(ESTILO_BOTAO_VOLTAR).arg(32));
    connect(btnVoltarFamilias, &QPushButton::clicked, this, &ComandaWidget::mostrarFamilias);
    cab->addWidget(btnVoltarFamilias);
    cab->addSpacing(12);
    labelFamiliaNome = new QLabel(paginaArtigos);
    labelFamiliaNome->setObjectName(QStringLiteral("labelFamiliaNome"));
    labelFamiliaNome->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #f9fafb;"));
    cab->addWidget(labelFamiliaNome);
    cab->addStretch();
    lay->addLayout(cab);

    auto *conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("grelhaArtigos"));
    lay->addWidget(criarScrollTransparente(conteudo), 1);
    gridArtigos = new QGridLayout(conteudo);
    gridArtigos->setSpacing(8);
    gridArtigos->setContentsMargins(0, 0, 0, 0);
    for (int c = 0; c < COLUNAS_GRELHA; ++c)
        gridArtigos->setColumnStretch(c, 1);
}

void ComandaWidget::mostrarFamilias()
{
    paginasCatalogo->setCurrentIndex(0);
}

void ComandaWidget::mostrarArtigos(int familia_id, QString familia_nome)
{
    labelFamiliaNome->setText(familia_nome);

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
    gridArtigos->setRowStretch(linha + 1, 1);
    paginasCatalogo->setCurrentIndex(1);
}

QWidget *ComandaWidget::criarBotaoArtigo(const Artigo &artigo)
{
    const QString cor = artigo.cor_hex.isEmpty() ? QStringLiteral("#2d4a6e") : artigo.cor_hex;
    const QString preco =
        AppFiscal::moeda() + QString::number(artigo.preco, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    TileCatalogo *tile = TileCatalogo::artigo(artigo.id, artigo.designacao, preco, cor, carregarImagemCatalogo(artigo.img));
    // The tile adds the article as it was when the grid was built.
    connect(tile, &QAbstractButton::clicked, this, [this, artigo] { adicionarArtigo(artigo); });
    return tile;
}
