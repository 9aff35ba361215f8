#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

#include "app/registos.h"

class DatabaseManager;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

// The order page: the catalogue (family tiles, then a family's article tiles) on the
// left and the open bill of one table, or of the counter sale, on the right. The bill is
// written back to the database after every change, so a table's order survives leaving
// the page, logging out and restarting the program.
class ComandaWidget : public QWidget
{
    Q_OBJECT

public:
    ComandaWidget(DatabaseManager *db, QWidget *parent = nullptr);

    // Opens a table (mesa_id > 0) or the counter sale (mesa_id 0) on the page: loads or
    // creates the table's bill, reloads the catalogue and the production routes and
    // starts on the families page.
    void carregarMesa(int mesa_id, const QString &mesa_nome, int operador_id, const QString &operador_nome);
    // Sets the page's fixed texts again in the current language, with the family tiles and
    // the bill's lines; an open table's name stays the title.
    void aplicarIdioma();
    // Builds every row of the bill anew. Opening a table draws every row too (filling the
    // rows the list already has); a change to the bill redraws only the rows it touches.
    void redesenharComanda();

    // Read-only views of the page's state, for the main window and the tests.
    int mesaAtual() const { return mesa_id; }
    int contaAtual() const { return conta_id; }
    const QList<ItemComanda> &linhasComanda() const { return itens; }
    const QList<int> &consultasImpressas() const { return consulta_ids; }
    const QMap<int, double> &quantidadesMostradasEnviadas() const { return qtdEnviadaPorArtigo; }
    // The line of the bill that each row of the order list edits, row by row.
    QList<int> linhaPorRow() const;
    // The counter sale is open with lines not paid yet: they live only on this page.
    bool vendaBalcaoPorPagar() const { return mesa_id < 1 && !itens.isEmpty(); }
    // Drops the counter sale's lines, once the operator has agreed to lose them.
    void descartarVendaBalcao();

Q_SIGNALS:
    void voltarPedido();
    void irPagar(int conta_id, QList<ItemComanda> itens, double total, QList<int> consulta_ids);
    void irGestao();
    void irCaixa();

public Q_SLOTS:
    void mostrarFamilias();
    void mostrarArtigos(int familia_id, QString familia_nome);
    void adicionarArtigo(Artigo artigo);
    void removerLinha(int row);
    void onPagar();

private:
    // Page builders (comandawidget_catalogo.cpp).
    void construirUi();
    void construirPaginaFamilias();
    void construirPaginaArtigos();
    void construirPainelConta();
    QPushButton *criarBotaoNav(const QString &texto, QLatin1String fundo);
    QWidget *criarBotaoFamilia(int id, const QString &nome, int nArtigos, const QString &cor,
                               const QString &img);
    QWidget *criarBotaoArtigo(const Artigo &artigo);

    // The catalogue and the production routes, kept between tables and read again only
    // after the data object announces a catalogue change (or in another language, which
    // the family tiles and the routes' screen name are written in).
    void carregarCatalogo();
    // The families page built again from the articles already read, in the current
    // language; the page shown stays.
    void reconstruirPaginaFamilias();

    // The bill (comandawidget.cpp).
    // What of the opened table's bill counts as sent to production.
    void carregarQuantidadesEnviadas();
    // One row of the order list as it is drawn: the line it edits and what it shows.
    struct LinhaDesenhada {
        int indice = 0;
        ItemComanda item;
        double quantidade = 0;
        bool destacar = false;
        bool mostrarComentarios = false;
        double valor = 0; // the amount shown: price x quantity of its lines added up, rounded to cents
        bool parteEnviada = false; // the sent part of the article, rather than the new part of one line
        // Whether two rows look the same (the line they edit aside).
        bool mesmoDesenho(const LinhaDesenhada &outra) const;
    };
    void atualizarComanda(bool redesenhar = false);
    QList<double> quantidadesEnviadasPorLinha() const;
    QList<LinhaDesenhada> desenhoDaComanda() const;
    void desenharLinhas(bool tudo);
    // Builds a row widget for `linha` in a new list item at list row `row`.
    void criarLinha(int row, const LinhaDesenhada &linha);
    // Fills an existing row widget (and its item's height) with what `linha` shows.
    void preencherLinha(QListWidgetItem *elemento, QWidget *widget, const LinhaDesenhada &linha);
    QString unidadeDoArtigo(int artigo_id) const;

    // Line editing.
    bool verificarPermissao(const QString &chave);
    // The quantity of what one row shows: the sent part of the line's article, or the new
    // part of the line.
    void alterarQuantidade(int linha, bool parteEnviada);
    void alterarPreco(int linha);
    void editarComentarios(int linha);
    void acaoComentario();
    void acaoLimpar();

    // Leaving, paying and the table consultation.
    void onVoltar();
    void onGestao();
    void imprimirConsulta();
    bool enviarComandaSeccao();

    DatabaseManager *db = nullptr;
    int mesa_id = 0;
    int conta_id = 0;
    int operador_id = 1;
    QString mesa_nome;
    QString operador_nome;
    QList<ItemComanda> itens;
    QList<int> consulta_ids;
    QMap<int, double> qtdEnviadaPorArtigo;
    QList<Artigo> artigos;
    QMap<int, RotaProducao> rotas;
    QHash<int, QString> unidadePorArtigo;
    bool catalogoValido = false;
    QString linguaDoCatalogo;
    // The rows as they are drawn now, in list order.
    QList<LinhaDesenhada> linhasDesenhadas;
    // Why the table's bill could not be read or created (conta_id -1), for the save
    // failure box.
    QString erroAberturaConta;

    QStackedWidget *paginasCatalogo = nullptr;
    QWidget *paginaFamilias = nullptr;
    QWidget *paginaArtigos = nullptr;
    QWidget *painelConta = nullptr;
    QLabel *labelTitulo = nullptr;
    QLabel *avisoRelogio = nullptr;
    QLabel *labelMesaNome = nullptr;
    QLabel *labelOperadorNome = nullptr;
    QListWidget *listaComanda = nullptr;
    QLabel *labelTotal = nullptr;
    QGridLayout *gridArtigos = nullptr;
    QLabel *labelFamiliaNome = nullptr;
    QPushButton *btnVoltar = nullptr;
    QPushButton *btnGestao = nullptr;
    QPushButton *btnMesas = nullptr;
    QPushButton *btnVoltarFamilias = nullptr;
    QLabel *labelMesaCaption = nullptr;
    QLabel *labelOperadorCaption = nullptr;
    QLabel *labelTotalCaption = nullptr;
    QPushButton *btnPagar = nullptr;
    QPushButton *btnImprimirConta = nullptr;
    QPushButton *btnLimpar = nullptr;
    QPushButton *btnComentario = nullptr;
};
