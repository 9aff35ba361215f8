// The catalogue screen's kitchen comments tab: the table (with a greyed placeholder row
// when there are none), the new, edit and delete actions and the one-field editor. Any
// operator who reaches the screen may use it: its actions pass no permission gate.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/modal.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using gestao::t;

// Builds the page and sets the member pointers used by the refresh and the actions. The table
// holds no rows until atualizarComentarios runs, and the caller takes over the parentless page.
QWidget *TabelasWidget::criarTabComentarios()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaComentarios"));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    btnNovoComentario
        = criarBotao(pagina, "btnNovoComentario", "gestao.novo_comentario", GestaoWidget::estiloBotaoPrimario);
    btnEditarComentario = criarBotao(pagina, "btnEditarComentario", "gestao.editar", GestaoWidget::estiloBotao);
    btnEliminarComentario = criarBotao(pagina, "btnEliminarComentario", "gestao.eliminar", GestaoWidget::estiloBotao);
    gestao::juntarBarra(layout, btnNovoComentario, btnEditarComentario, btnEliminarComentario);

    tabelaComentarios
        = gestao::criarTabelaLista(pagina, "tabelaComentarios", { QStringLiteral("gestao.col_descricao") }, 0);
    layout->addWidget(tabelaComentarios, 1);

    connect(btnNovoComentario, &QPushButton::clicked, this, &TabelasWidget::onNovoComentario);
    connect(btnEditarComentario, &QPushButton::clicked, this, &TabelasWidget::onEditarComentario);
    connect(btnEliminarComentario, &QPushButton::clicked, this, &TabelasWidget::onEliminarComentario);
    // Both this and the edit button end in the same slot, which reads the table's current row and
    // ignores the clicked item.
    connect(tabelaComentarios, &QTableWidget::itemDoubleClicked, this, &TabelasWidget::onEditarComentario);
    return pagina;
}

// Reads the comments from the database at each call; unlike the articles, no copy is kept between
// refreshes.
void TabelasWidget::atualizarComentarios()
{
    // With no database the table is left as it stands, without the placeholder, since nothing is
    // known about the catalogue.
    if (!tabelaComentarios || !db)
        return;
    const QList<Comentario> comentarios = db->gestaoComentarios();
    if (comentarios.isEmpty()) {
        // One greyed row says the catalogue is empty; it can be neither picked nor edited.
        tabelaComentarios->setRowCount(1);
        auto *vazio = new QTableWidgetItem(t("gestao.sem_comentarios"));
        vazio->setFlags(vazio->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
        tabelaComentarios->setItem(0, 0, vazio);
        return;
    }
    // When the first comment replaces the placeholder, setItem deletes the greyed cell and the new
    // one brings its own flags, so the row can be picked again.
    tabelaComentarios->setRowCount(comentarios.size());
    for (int linha = 0; linha < comentarios.size(); ++linha)
        tabelaComentarios->setItem(
            linha, 0, gestao::celulaComId(comentarios.at(linha).descricao, comentarios.at(linha).id));
}

// Gives the current row's comment id, -1 when there is no row to work on, or 0 when the row
// carries no usable id. Callers go on only with 1 or more.
int TabelasWidget::comentarioSelecionado(const QString &titulo)
{
    const int linha = gestao::linhaAtual(this, tabelaComentarios, titulo, t("gestao.selecionar_comentario"));
    if (linha < 0)
        return -1;
    const QTableWidgetItem *item = tabelaComentarios->item(linha, 0);
    // The placeholder is recognised by its missing selectable flag, the one atualizarComentarios
    // removes.
    if (!item || !(item->flags() & Qt::ItemIsSelectable))
        return 0;
    // A cell without an id reads as 0, and a negative value is raised to 0, so -1 keeps its single
    // meaning of no row.
    return qMax(0, item->data(Qt::UserRole).toInt());
}

void TabelasWidget::onNovoComentario()
{
    // The blank comment makes the editor show its "new" title and is what the save receives as the
    // id of a comment not yet stored.
    Comentario comentario;
    if (editarComentario(comentario))
        atualizarComentarios();
}

void TabelasWidget::onEditarComentario()
{
    const int id = comentarioSelecionado(t("gestao.editar"));
    if (id < 1 || !db)
        return;
    // The stored text, not the row's: a sync may have changed it since the refresh.
    Comentario comentario;
    // If the lookup by id fails, the editor does not open and the table is not refreshed.
    if (gestao::registoPorId(db->gestaoComentarios(), id, &comentario) && editarComentario(comentario))
        atualizarComentarios();
}

void TabelasWidget::onEliminarComentario()
{
    const int id = comentarioSelecionado(t("gestao.eliminar_titulo"));
    if (id < 1 || !db)
        return;
    // The id was read above, before the question, so the answer applies to that comment whatever
    // the table shows by then.
    if (!gestao::perguntarEliminar(this, t("gestao.eliminar_comentario_titulo"), "gestao.eliminar_comentario_msg",
            gestao::nomeDaLinha(tabelaComentarios, tabelaComentarios->currentRow()), "desc"))
        return;
    // Open bills keep the texts already chosen: they are not touched.
    if (db->gestaoEliminarComentario(id)) {
        atualizarComentarios();
        return;
    }
    mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_eliminar_comentario"));
}

// Returns true once the text is saved. Unlike editarArtigo it does not write the new text back
// into its argument: the callers reread the table from the database.
bool TabelasWidget::editarComentario(Comentario &comentario)
{
    QDialog dialogo(this);
    QFormLayout *form = montarEditor(dialogo, "dialogoComentario",
                                     comentario.id != 0 ? t("gestao.editar_comentario_titulo")
                                                        : t("gestao.novo_comentario_titulo"),
                                     360);
    // The 60 characters bind the on-screen keyboard only; the column holds 120.
    auto *descricao = new QLineEdit(comentario.descricao);
    descricao->setObjectName(QStringLiteral("campoDescricao"));
    instalarTecladoAlfa(descricao, t("gestao.campo_descricao"), &dialogo, 60);
    form->addRow(t("gestao.campo_descricao"), descricao);

    return gestao::executarEditor(dialogo, [&] {
        QString erro;
        // The text is trimmed but not otherwise checked here; a refusal comes from the save, with
        // its reason in erro. The && keeps a missing database from being called.
        const bool ok = db && db->gestaoSalvarComentario(comentario.id, descricao->text().trimmed(), erro);
        // Returning false keeps the editor open with the typed text. Without a database there is
        // no reason to show, so no message appears.
        if (!ok && db)
            mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro);
        return ok;
    });
}
