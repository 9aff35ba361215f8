#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "app/registos.h"

class DatabaseManager;
class QComboBox;
class QDialog;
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

    // The three style sheets that every tab shares, built once per process.
    static const QString &estiloTabela();
    static const QString &estiloBotao();
    static const QString &estiloBotaoPrimario();

Q_SIGNALS:
    void voltar();

public Q_SLOTS:
    void atualizarTudo();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void construirUi();
    // The column header keys of the four tables, for their builders and aplicarIdioma.
    static const QStringList &colunasArtigos();
    static const QStringList &colunasFamilias();
    static const QStringList &colunasComentarios();
    static const QStringList &colunasUtilizadores();
    // Sets the table's column headers to the translations of `chaves` (nothing for null).
    static void traduzirCabecalhos(QTableWidget *tabela, const QStringList &chaves);
    // The current row of a tab's table for an edit or delete; without one (or without the
    // table) an information box titled `titulo` asks for a selection and the result is -1.
    int linhaSelecionada(QTableWidget *tabela, const QString &titulo, const QString &texto);

    // Articles tab (tabelaswidget_artigos.cpp).
    QWidget *criarTabArtigos();
    void atualizarArtigos();
    void filtrarArtigos();
    void preencherTabelaArtigos(const QList<ArtigoGestao> &lista);
    void onNovoArtigo();
    void onEditarArtigo();
    void onEliminarArtigo();
    bool editarArtigo(ArtigoGestao &artigo);
    void escolherImagemArtigo(QDialog *dialogo, QString &img, QLabel *miniatura, QPushButton *botao);

    // Shared by the article and family editors: the 60 x 60 thumbnail of a stored image
    // (or the "no image" text), and the picker run by an editor's image button. The
    // picker hands the chosen file to `guardar`, which stores it (upload, or a local
    // copy) and gives back the name to keep, whether it was uploaded and a warning text.
    using GuardarImagem = std::function<bool(const QString &caminho, QString *nome, bool *enviada, QString *aviso)>;
    void mostrarMiniatura(QLabel *label, const QString &img);
    void escolherImagem(QDialog *dialogo, QString &img, QLabel *miniatura, QPushButton *botao,
                        const GuardarImagem &guardar);

    // Families, comments and users tabs.
    QWidget *criarTabFamilias();
    void atualizarFamilias();
    QWidget *criarTabComentarios();
    void atualizarComentarios();
    QWidget *criarTabUtilizadores();
    void atualizarUtilizadores();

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
