#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "app/registos.h"

class DatabaseManager;
class QComboBox;
class QDialog;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class QTableWidget;
class WebSyncClient;

// The catalogue screen: articles, families, kitchen comments and users in four tabs under
// one header. The frame (tabelaswidget.cpp) builds the header and the tabs, refreshes the
// four lists, follows the operator's rights and re-translates itself; each tab lives in
// its own tabelaswidget_<tab>.cpp with its builder, refresher, handlers and editor.
class TabelasWidget : public QWidget
{
    Q_OBJECT

public:
    TabelasWidget(DatabaseManager *db, QWidget *parent = nullptr);
    ~TabelasWidget() override;

    void definirWebSync(WebSyncClient *cliente);
    // Shows the users tab only to an operator who may manage users and the article and
    // family buttons only to one allowed "misc_editar_artigos"; nobody logged in (0) sees
    // neither.
    void definirOperador(int operadorId);
    // Sets every fixed text again in the current language, then re-applies the operator
    // and refreshes the lists.
    void aplicarIdioma();
    // The gate of the article and family actions: false, after the refusal box, when the
    // operator may not use `chave`.
    bool verificarPermissao(const QString &chave);

    int operador() const { return operadorId; }
    const QList<ArtigoGestao> &artigosEmCache() const { return artigosCache; }

Q_SIGNALS:
    void voltar();

public Q_SLOTS:
    void atualizarTudo();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construirUi();
    // Shows the users tab and the article and family buttons as the operator's rights
    // say; true when the users tab shows.
    bool aplicarDireitos();

    // Pieces every tab and editor is built from (the page, toolbar and list themselves
    // are the console's, in gestaoauxiliar): a toolbar button, and an editor dialog (name,
    // title, minimum width, the editors' style sheet, a scroll area holding the returned
    // form, the Save/Cancel box under it).
    static QPushButton *criarBotao(QWidget *pai, const char *nome, const char *chave, const QString &estilo);
    // Sizes every column but the stretched one to its header and cells, so that no text
    // (a long e-mail, a header in another language) is cut. Done once per refresh, not by
    // the header's own mode, which would measure every row again at each change.
    static void ajustarColunas(QTableWidget *tabela, int colunaEsticada);
    QFormLayout *montarEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima);

    // Articles tab (tabelaswidget_artigos.cpp).
    QWidget *criarTabArtigos();
    void atualizarArtigos();
    void filtrarArtigos();
    void preencherTabelaArtigos(const QList<ArtigoGestao> &lista);
    void onNovoArtigo();
    void onEditarArtigo();
    void onEliminarArtigo();
    bool editarArtigo(ArtigoGestao &artigo);

    // Shared by the article and family editors: the 60 x 60 thumbnail of a stored image
    // (or the "no image" text), the image row, and the picker run by its button. The
    // picker hands the chosen file to the sync client's `enviar` (the article's or the
    // family's upload, with a local copy as its fallback), which gives back the name to
    // keep, whether it was uploaded and a warning text.
    using EnviarImagem = bool (WebSyncClient::*)(const QString &caminho, QString *nome, bool *enviada, QString *aviso);
    // An editor's image row: the thumbnail of the working name `img` and the button that
    // runs the picker with `enviar`; both live as long as the dialog, and so must `img`.
    QWidget *criarLinhaImagem(QDialog *dialogo, QString &img, EnviarImagem enviar);
    void mostrarMiniatura(QLabel *label, const QString &img);
    void escolherImagem(QDialog *dialogo, QString &img, QLabel *miniatura, QPushButton *botao, EnviarImagem enviar);

    // Families tab (tabelaswidget_familias.cpp).
    QWidget *criarTabFamilias();
    void atualizarFamilias();
    void onNovaFamilia();
    void onEditarFamilia();
    void onEliminarFamilia();
    bool editarFamilia(FamiliaGestao &familia);
    // Paints a colour swatch with `cor`, or with the default family colour when `cor` is
    // no colour.
    static void aplicarCorBotao(QPushButton *botao, const QString &cor);
    void escolherCor(QDialog *dialogo, QLineEdit *campoCor);

    // Comments tab (tabelaswidget_comentarios.cpp).
    QWidget *criarTabComentarios();
    void atualizarComentarios();
    void onNovoComentario();
    void onEditarComentario();
    void onEliminarComentario();
    bool editarComentario(Comentario &comentario);
    // The comment id of the table's current row for an edit or delete: -1 after the
    // selection box when no row is current, 0 on the placeholder row.
    int comentarioSelecionado(const QString &titulo);

    // Users tab (tabelaswidget_utilizadores.cpp).
    QWidget *criarTabUtilizadores();
    void atualizarUtilizadores();
    void onNovoUtilizador();
    void onEditarUtilizador();
    void onEliminarUtilizador();
    bool editarUtilizador(Utilizador &u);
    static const QStringList &papeisConhecidos();
    // Only a super user may save or delete a user who is one; anyone else gets the
    // refusal box and false.
    bool podeAlterarUtilizador(int id);

    DatabaseManager *db = nullptr;
    WebSyncClient *webSync = nullptr;
    QTabWidget *tabs = nullptr;
    int operadorId = 0;
    QPushButton *btnVoltar = nullptr;
    QLabel *lblTitulo = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QTableWidget *tabelaArtigos = nullptr;
    QPushButton *btnNovoArtigo = nullptr;
    QPushButton *btnEditarArtigo = nullptr;
    QPushButton *btnEliminarArtigo = nullptr;
    QLineEdit *pesquisaArtigo = nullptr;
    QComboBox *filtroFamilia = nullptr;
    QList<ArtigoGestao> artigosCache;
    QTableWidget *tabelaFamilias = nullptr;
    QPushButton *btnNovaFamilia = nullptr;
    QPushButton *btnEditarFamilia = nullptr;
    QPushButton *btnEliminarFamilia = nullptr;
    QTableWidget *tabelaComentarios = nullptr;
    QPushButton *btnNovoComentario = nullptr;
    QPushButton *btnEditarComentario = nullptr;
    QPushButton *btnEliminarComentario = nullptr;
    int indiceTabUtilizadores = -1;
    QLabel *lblInfoUtilizadores = nullptr;
    QTableWidget *tabelaUtilizadores = nullptr;
    QPushButton *btnNovoUtilizador = nullptr;
    QPushButton *btnEditarUtilizador = nullptr;
    QPushButton *btnEliminarUtilizador = nullptr;
};
