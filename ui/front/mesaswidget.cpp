#include "ui/front/mesaswidget.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "ui/front/rolagemvertical.h"
#include "ui/front/textoporchave.h"
#include "ui/tema.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;
namespace medida = tema::medida;

namespace {

// A table tile. It paints its own rounded face (background, 2 px border, hover
// colour, white 13 px text) instead of carrying a style sheet, and its size hint is
// fixed instead of measured from its text: a page of a few hundred tiles then builds
// in tens of milliseconds, where style-sheet buttons with emoji text took over half a
// second.
class BotaoMesa : public QPushButton
{
public:
    BotaoMesa(const QString &texto, bool ocupada)
        : QPushButton(texto)
        , fundo(ocupada ? cor::mesaOcupada : cor::mesaLivre)
        , destaque(ocupada ? cor::mesaOcupadaRealce : cor::mesaLivreRealce)
    {
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override { return QSize(160, 110); }
    QSize minimumSizeHint() const override { return QSize(80, 110); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(destaque, 2));
        p.setBrush(underMouse() ? destaque : fundo);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        // The size is set here, not on the widget, so an inherited style sheet font
        // cannot change it.
        QFont letra = font();
        letra.setPixelSize(13);
        p.setFont(letra);
        p.setPen(QColor(cor::textoSobreCor));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    QColor fundo;
    QColor destaque;
};

} // namespace

MesasWidget::MesasWidget(DatabaseManager *db, QWidget *parent)
    : QWidget(parent)
    , db(db)
{
    // Every list, grid and page of the program scrolls under a finger.
    rolagemToqueEmTodas();
    construirUi();
    atualizarMesas();
}

int MesasWidget::colunasParaLargura(int largura)
{
    const int n = (largura - 20) / 172;
    return n < 2 ? 1 : n;
}

void MesasWidget::construirUi()
{
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Header: title and refresh.
    auto *cabecalho = new QWidget(this);
    cabecalho->setObjectName(QStringLiteral("cabecalhoMesas"));
    cabecalho->setFixedHeight(44);
    cabecalho->setStyleSheet(
        QStringLiteral("background-color: %1; border-bottom: 1px solid %2;").arg(cor::cabecalhoMesas, cor::borda));
    auto *linhaCabecalho = new QHBoxLayout(cabecalho);
    linhaCabecalho->setContentsMargins(16, 4, 16, 4);

    labelTitulo = new QLabel(cabecalho);
    labelTitulo->setObjectName(QStringLiteral("labelTitulo"));
    comChave(labelTitulo, "mesas.titulo");
    labelTitulo->setStyleSheet(QStringLiteral(
        "font-size: 15px; font-weight: bold; color: %1; background: transparent; border: none;")
                                   .arg(cor::textoSecundario));
    linhaCabecalho->addWidget(labelTitulo);
    linhaCabecalho->addStretch();

    botaoAtualizar = new QPushButton(cabecalho);
    botaoAtualizar->setObjectName(QStringLiteral("botaoAtualizar"));
    comChave(botaoAtualizar, "mesas.atualizar");
    botaoAtualizar->setFixedSize(120, 32);
    botaoAtualizar->setStyleSheet(tema::estiloBotaoCabecalho(cor::textoSecundario, QLatin1String("0")));
    connect(botaoAtualizar, &QPushButton::clicked, this, &MesasWidget::atualizarMesas);
    linhaCabecalho->addWidget(botaoAtualizar);
    raiz->addWidget(cabecalho);

    // Tabs: all tables, then one per zone.
    abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("abasMesas"));
    // The tab style goes on the tab bar alone, and document mode leaves the pane
    // without a frame: a style sheet on the tab widget would restyle every tile below
    // it on each rebuild.
    abas->setDocumentMode(true);
    abas->tabBar()->setDrawBase(false);
    abas->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: %1; color: %2; padding: 10px 24px; "
        "font-size: 15px; border: none; }"
        "QTabBar::tab:selected { background: %3; color: %4; "
        "border-bottom: 3px solid %4; }")
                                          .arg(cor::controloBase, cor::textoAbaMesas, cor::bordaBase, cor::realce));
    raiz->addWidget(abas, 1);

    // Bottom bar.
    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraMesas"));
    barra->setFixedHeight(medida::alturaBarra);
    barra->setStyleSheet(tema::estiloBarraNav());
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(8, 6, 8, 6);
    linhaBarra->setSpacing(6);

    botaoBalcao = criarBotaoNav(QString(), cor::confirmar);
    botaoBalcao->setObjectName(QStringLiteral("botaoBalcao"));
    comChave(botaoBalcao, "nav.balcao");
    botaoCaixa = criarBotaoNav(QString(), cor::caixa);
    botaoCaixa->setObjectName(QStringLiteral("botaoCaixa"));
    comChave(botaoCaixa, "nav.caixa");
    botaoGestao = criarBotaoNav(QString(), cor::controlo);
    botaoGestao->setObjectName(QStringLiteral("botaoGestao"));
    comChave(botaoGestao, "nav.gestao");
    botaoMesas = criarBotaoNav(QString(), cor::controlo);
    botaoMesas->setObjectName(QStringLiteral("botaoMesas"));
    comChave(botaoMesas, "nav.mesas");

    // The counter's name is fixed: it names the sale, not a screen text.
    connect(botaoBalcao, &QPushButton::clicked, this,
            [this] { Q_EMIT mesaSelecionada(0, QStringLiteral("Balcão")); });
    connect(botaoCaixa, &QPushButton::clicked, this, [this] { Q_EMIT irCaixa(); });
    connect(botaoGestao, &QPushButton::clicked, this, [this] { Q_EMIT irGestao(); });
    connect(botaoMesas, &QPushButton::clicked, this, &MesasWidget::atualizarMesas);

    for (QPushButton *b : {botaoBalcao, botaoCaixa, botaoGestao, botaoMesas}) {
        b->setParent(barra);
        linhaBarra->addWidget(b);
    }
    linhaBarra->addStretch();
    raiz->addWidget(barra);
}

QPushButton *MesasWidget::criarBotaoNav(const QString &texto, QLatin1String fundo)
{
    auto *b = new QPushButton(texto, this);
    b->setFixedHeight(medida::alturaBotaoNav);
    b->setStyleSheet(tema::estiloBotaoNav(fundo));
    return b;
}

QPushButton *MesasWidget::criarBotaoMesa(const Mesa &mesa)
{
    const bool ocupada = mesa.total_aberto > 0.0;
    QString texto = mesa.nome + QLatin1Char('\n');
    if (ocupada) {
        // The tiles show the amount with "." whatever the language.
        texto += QStringLiteral("💶 %1 %2\n")
                     .arg(QString::number(mesa.total_aberto, 'f', 2), AppFiscal::moeda());
        if (!mesa.ultimo_operador.isEmpty())
            texto += QStringLiteral("👤 ") + mesa.ultimo_operador;
    } else {
        texto += I18n::t(QStringLiteral("mesas.lugares"), {{QStringLiteral("n"), mesa.lugares}});
    }

    auto *b = new BotaoMesa(texto, ocupada);
    b->setObjectName(QStringLiteral("botaoMesa"));
    b->setProperty("mesa_id", mesa.id);
    b->setProperty("ocupada", ocupada);
    b->setFixedHeight(110);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int id = mesa.id;
    const QString nome = mesa.nome;
    connect(b, &QPushButton::clicked, this, [this, id, nome] { Q_EMIT mesaSelecionada(id, nome); });
    return b;
}

QWidget *MesasWidget::criarGrelha(const QList<Mesa> &linhas, int nColunas)
{
    auto *conteudo = new QWidget;
    auto *grelha = new QGridLayout(conteudo);
    grelha->setSpacing(12);
    grelha->setContentsMargins(16, 16, 16, 16);
    for (int c = 0; c < nColunas; ++c)
        grelha->setColumnStretch(c, 1);

    int i = 0;
    for (const Mesa &m : linhas) {
        grelha->addWidget(criarBotaoMesa(m), i / nColunas, i % nColunas);
        ++i;
    }
    // The row below the tiles takes the spare height, so the tiles stay at the top.
    grelha->setRowStretch((i + nColunas - 1) / nColunas, 1);
    return conteudo;
}

void MesasWidget::atualizarMesas()
{
    // Removed from the last tab down, so no other tab becomes current (and is laid out)
    // on the way; deleted later because a tile's click may be what led here.
    for (int i = abas->count() - 1; i >= 0; --i) {
        QWidget *pagina = abas->widget(i);
        abas->removeTab(i);
        pagina->deleteLater();
    }

    const int nColunas = colunas >= 1 ? colunas : colunasParaLargura(width());
    const QList<Mesa> linhas = db ? db->mesas() : QList<Mesa>();

    QMap<int, QList<Mesa>> porZona;
    QMap<int, QString> nomesZona;
    for (const Mesa &m : linhas) {
        porZona[m.zona_id].append(m);
        nomesZona.insert(m.zona_id, m.zona_nome);
    }

    auto *todas = new QScrollArea;
    todas->setWidgetResizable(true);
    todas->setWidget(criarGrelha(linhas, nColunas));
    abas->addTab(todas, I18n::t(QStringLiteral("mesas.todas")));

    // A zone tab gets its tiles when it is first shown: a rebuild then costs one set of
    // tiles, not two, and most rebuilds end with nobody opening a zone tab.
    for (auto it = porZona.cbegin(); it != porZona.cend(); ++it) {
        QString rotulo = nomesZona.value(it.key());
        if (rotulo.isEmpty())
            rotulo = I18n::t(QStringLiteral("mesas.zona_fallback"), {{QStringLiteral("n"), it.key()}});
        auto *area = new QScrollArea;
        area->setWidgetResizable(true);
        const QList<Mesa> daZona = it.value();
        connect(abas, &QTabWidget::currentChanged, area, [this, area, daZona, nColunas](int indice) {
            if (abas->widget(indice) == area && !area->widget())
                area->setWidget(criarGrelha(daZona, nColunas));
        });
        abas->addTab(area, rotulo);
    }
    abas->setCurrentIndex(0);
}

void MesasWidget::aplicarIdioma()
{
    retraduzir({labelTitulo, botaoAtualizar, botaoBalcao, botaoCaixa, botaoGestao, botaoMesas});
    atualizarMesas();
}

void MesasWidget::resizeEvent(QResizeEvent *evento)
{
    QWidget::resizeEvent(evento);
    const int n = colunasParaLargura(evento->size().width());
    if (n == colunas)
        return;
    colunas = n;
    atualizarMesas();
}

void MesasWidget::onMesaClicada(int mesa_id, QString mesa_nome)
{
    Q_EMIT mesaSelecionada(mesa_id, mesa_nome);
}
