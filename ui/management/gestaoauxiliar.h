#pragma once

// Small pieces the management console and the catalogue screen share: the translation of
// a fixed key, the screens' header and titled cards, the list tabs' page, toolbar, table,
// current row and delete question, the editors' frame and fields, the date field of the
// documents and reports pages, the read-only value row and the one-pixel separator line
// of the cards, and the wait cursor with a copy's progress. The message box is
// mostrarMensagem (app/modal.h).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class DatabaseManager;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QDate;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMargins;
class QProgressDialog;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QVariant;
class QVBoxLayout;
class QWidget;

namespace gestao {

QString t(const char *chave, const QVariantMap &vars = {});
// The text of `chave` into a widget that may not have been built (nothing then).
void traduzir(QLabel *rotulo, const char *chave);
void traduzir(QAbstractButton *botao, const char *chave);

// The key of a devices text on this system: Windows names its installed printers and COM
// ports; elsewhere the printers are the system's print queues (CUPS) and the serial ports
// go by the names the system gives them (ttyUSB0).
constexpr const char *chaveDoSistema(const char *windows, const char *outros)
{
#ifdef Q_OS_WIN
    (void)outros;
    return windows;
#else
    (void)windows;
    return outros;
#endif
}

// The devices texts that differ by system, each used where its widget is built and where
// it is translated again.
inline constexpr const char *CHAVE_DISPOSITIVOS_INFO =
    chaveDoSistema("gestao.config_dispositivos_info", "gestao.config_dispositivos_info_linux");
inline constexpr const char *CHAVE_PORTAS_TITULO =
    chaveDoSistema("gestao.config_portas_com_titulo", "gestao.config_portas_com_titulo_linux");
inline constexpr const char *CHAVE_TESTAR_PLACEHOLDER =
    chaveDoSistema("gestao.config_testar_placeholder", "gestao.config_testar_placeholder_linux");

// The small bold grey title of a card, and the grey notice lines of the cards.
extern const QString estiloTituloSeccao;
extern const QString estiloAviso;
// The grey notice that opens a list tab.
extern const QString estiloInfoLista;
// A card's framed, rounded panel, and the line under a card's title.
extern const QString estiloCartao;
extern const QString estiloSeparador;

// The header bar of the console and of the catalogue screen: 56 pixels high, the round
// back button (named `nomeVoltar`) on the left, 12 pixels, `titulo`, the free space and
// the refresh button (named `nomeAtualizar`) on the right. The buttons go to *voltar and
// *atualizar for the caller to connect.
QWidget *criarCabecalho(QWidget *pai, QWidget *titulo, const char *nomeVoltar, QPushButton **voltar,
    const char *nomeAtualizar, QPushButton **atualizar);

// Lays `cartao` out as a titled card: the card's panel, a top-down layout with `margens`
// and `espacamento`, opening with `titulo` in the section-title style over a separator.
// Returns the card's layout.
QVBoxLayout *montarCartao(QWidget *cartao, const QMargins &margens, int espacamento, QLabel *titulo);

// A day picker with a calendar pop-up, shown as "dd/MM/yyyy".
QDateEdit *criarCampoData(const QDate &data, const char *nomeObjeto, QWidget *pai);

// A read-only row of a card appended to `destino`: `nome` on the left and, on the right,
// a bold light value "—" of `tamanhoFonte` pixels, word-wrapped. Returns the value label.
QLabel *criarLinhaValor(QVBoxLayout *destino, QLabel *nome, int tamanhoFonte);

// A line of fixed height 1 styled `estilo`.
QFrame *criarSeparador(const QString &estilo, QWidget *pai);

// Fills `pagina` with a frameless, transparent scroll area (named `nomeObjeto`) whose
// content is laid out top-down with margins 20 and `espacamento`; returns that layout.
QVBoxLayout *criarConteudoRolante(QWidget *pagina, const char *nomeObjeto, int espacamento);

// The page of a list tab (margins 20 and 16, spacing 12), and its toolbar added to
// `layout`: `novo` on the left, `editar` and `eliminar` on the right.
QVBoxLayout *layoutDePagina(QWidget *pagina);
void juntarBarra(QVBoxLayout *layout, QPushButton *novo, QPushButton *editar, QPushButton *eliminar);

// Column headers that follow the language: definirCabecalhos keeps the keys in the table
// and sets their texts (an empty key gives an empty header); retraduzirCabecalhos sets
// them again from the kept keys, and does nothing for a null table.
void definirCabecalhos(QTableWidget *tabela, const QStringList &chaves);
void retraduzirCabecalhos(QTableWidget *tabela);

// A list named `nome` in the console's table style: read-only, one whole row selected at
// a time, no row numbers, the headers of `chaves` (definirCabecalhos), and the column
// `colunaEsticada` (-1: none) taking the free width.
QTableWidget *criarTabelaLista(QWidget *pai, const char *nome, const QStringList &chaves, int colunaEsticada);

// The table's current row for an edit or delete; without one an information box
// (`titulo`, `texto`, named `nomeObjeto` when given) asks for a selection and the result
// is -1, as it is, without a box, for a null table.
int linhaAtual(
    QWidget *pai, QTableWidget *tabela, const QString &titulo, const QString &texto, const char *nomeObjeto = nullptr);
// The delete question, no by default: `titulo` over t(chaveMensagem) with `nome` in its
// placeholder `marcador`. True when the answer is yes.
bool perguntarEliminar(
    QWidget *pai, const QString &titulo, const char *chaveMensagem, const QString &nome, const char *marcador = "nome");

// Every tab bar under `raiz` measures its labels again: called when a screen is shown, so
// no tab keeps the width of a text it had before a change of language.
void remedirSeparadores(QWidget *raiz);

// From the first call on, for the whole program: the wheel over a combo box, a spin box
// or a date field that does not have the focus scrolls the page or editor around it and
// leaves the field's value alone, and such fields no longer take the focus from the wheel.
// A field the user tapped into still answers the wheel.
void rodaSoComFoco();

// The wait cursor for a scope (a restore, a wipe).
class CursorEspera
{
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

// The wait cursor for a job that copies the store first (a restore, a wipe, a backup),
// and for as long as it lives a dialog over `pai` ("progressoCopia") that follows each
// copy of the store page by page; it shows only once a copy has taken half a second.
// Until then, and between copies, nothing but the cursor shows. Whoever was told of the
// copies before is still told, and is again alone once this ends.
class EsperaComProgresso
{
public:
    EsperaComProgresso(DatabaseManager *db, QWidget *pai);
    ~EsperaComProgresso();
    EsperaComProgresso(const EsperaComProgresso &) = delete;
    EsperaComProgresso &operator=(const EsperaComProgresso &) = delete;

private:
    DatabaseManager *db;
    CursorEspera espera;
    QProgressDialog *progresso;
    std::function<void(qint64, qint64)> anterior;
};

// The frame of the management screens' editor dialogs: a scrolling form above Save and
// Cancel, in the screen's own dialog and button styles. Returns the form for the rows.
QFormLayout *montarDialogoEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima,
    const QString &estiloDialogo, const QString &estiloBotoes);
// Runs an editor dialog until a save succeeds or the user leaves it. `guardar` reads the
// fields, checks and stores them, shows why when it refuses and returns false: the dialog
// then stays open with everything typed. Only a save that succeeded closes it; the result
// is whether one did. The dialog's Save button (its button box's accept role) runs
// `guardar`.
bool executarEditor(QDialog &dialogo, const std::function<bool()> &guardar);
// The editors' name field "campoNome", with the on-screen keyboard (at most 60 characters).
QLineEdit *criarCampoNome(QDialog &dialogo, const QString &nome);
// An editor's check box named `nome`, worded by `chave`.
QCheckBox *criarCaixa(const char *nome, const char *chave, bool marcada);
// A button (named `nome`, worded by `chave`) inside a list's row of 40 pixels: the cell
// keeps 27 of them (item padding and grid line), so the ordinary button's padding is
// trimmed for its text to fit.
QPushButton *criarBotaoCelula(const char *nome, const char *chave);

// Makes column `coluna` of a list as wide as the widest button set in its cells (with the
// cells' padding), and at least as wide as its title.
void alargarColunaDeBotoes(QTableWidget *tabela, int coluna);

// Cells of the management lists: the first cell carries the row's id, some cells are
// centred both ways, and the state column reads active or inactive.
QTableWidgetItem *celulaComId(const QString &texto, int id);
QTableWidgetItem *celulaCentrada(const QString &texto);
QString textoEstado(bool ativo);
// The id kept in a row's first cell (0 without one) and the name shown there.
int idDaLinha(const QTableWidget *tabela, int linha);
QString nomeDaLinha(const QTableWidget *tabela, int linha);

// The record of a list with that id, copied into *registo; false when the list has none
// (it vanished since the list on screen was read).
template <class Registo> bool registoPorId(const QList<Registo> &lista, int id, Registo *registo)
{
    for (const Registo &r : lista) {
        if (r.id == id) {
            *registo = r;
            return true;
        }
    }
    return false;
}

// The place after the last one of a list: a new record goes to the end of its list.
template <class Registo> int proximaOrdem(const QList<Registo> &lista)
{
    int maior = 0;
    for (const Registo &r : lista)
        maior = qMax(maior, r.ordem);
    return maior + 1;
}

// Makes current the first entry whose value is `valor`, else the first entry.
void selecionarPorValor(QComboBox *combo, const QVariant &valor);

// The printer test page, 32 columns at most so it fits the narrowest ticket printer: a
// framed title, `identificacao` (what is being tested), the destination and a closing
// note, without a line feed after the last line.
QString paginaTeste(const QString &identificacao, const QString &destino);

} // namespace gestao
