// The catalogue screen's families tab: the table with the painted colour cell and the
// article counts, the new, edit and delete actions, and the family editor with its colour
// swatch, colour dialog and picture.
#include "ui/management/tabelaswidget.h"

#include "app/databasemanager.h"
#include "app/modal.h"
#include "sync/websyncclient.h"
#include "ui/front/tecladoscampo.h"
#include "ui/management/gestaoauxiliar.h"
#include "ui/management/gestaowidget.h"
#include "ui/tema.h"

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cor = tema::cor;

using gestao::t;

namespace {

QColor corOuPadrao(const QString &cor)
{
    return QColor(QColor::isValidColorName(cor) ? cor : QString(cor::familiaPadrao));
}

} // namespace

QWidget *TabelasWidget::criarTabFamilias()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("paginaFamilias"));
    QVBoxLayout *layout = gestao::layoutDePagina(pagina);

    btnNovaFamilia = criarBotao(pagina, "btnNovaFamilia", "gestao.nova_familia", GestaoWidget::estiloBotaoPrimario);
    btnEditarFamilia = criarBotao(pagina, "btnEditarFamilia", "gestao.editar", GestaoWidget::estiloBotao);
    btnEliminarFamilia = criarBotao(pagina, "btnEliminarFamilia", "gestao.eliminar", GestaoWidget::estiloBotao);
    gestao::juntarBarra(layout, btnNovaFamilia, btnEditarFamilia, btnEliminarFamilia);

    tabelaFamilias = gestao::criarTabelaLista(pagina, "tabelaFamilias",
        { QStringLiteral("gestao.col_nome"), QStringLiteral("gestao.col_cor"), QStringLiteral("gestao.col_ativos"),
            QStringLiteral("gestao.col_total") },
        0);
    layout->addWidget(tabelaFamilias, 1);

    connect(btnNovaFamilia, &QPushButton::clicked, this, &TabelasWidget::onNovaFamilia);
    connect(btnEditarFamilia, &QPushButton::clicked, this, &TabelasWidget::onEditarFamilia);
    connect(btnEliminarFamilia, &QPushButton::clicked, this, &TabelasWidget::onEliminarFamilia);
    // The edit works on the current row, which the double click has just made.
    connect(tabelaFamilias, &QTableWidget::itemDoubleClicked, this, &TabelasWidget::onEditarFamilia);
    return pagina;
}

void TabelasWidget::atualizarFamilias()
{
    if (!tabelaFamilias || !db)
        return;
    static const QColor textoSobreCor(cor::textoSobreCor);
    const QList<FamiliaGestao> familias = db->gestaoFamilias();
    tabelaFamilias->setRowCount(familias.size());
    for (int linha = 0; linha < familias.size(); ++linha) {
        const FamiliaGestao &f = familias.at(linha);
        tabelaFamilias->setItem(linha, 0, gestao::celulaComId(f.nome, f.id));
        // The stored text is shown as it is; only a text that names a colour paints the cell.
        auto *cor = new QTableWidgetItem(f.cor_hex);
        if (!f.cor_hex.isEmpty() && QColor::isValidColorName(f.cor_hex)) {
            cor->setBackground(QColor(f.cor_hex));
            cor->setForeground(textoSobreCor);
        }
        tabelaFamilias->setItem(linha, 1, cor);
        tabelaFamilias->setItem(linha, 2, gestao::celulaCentrada(QString::number(f.artigos_ativos)));
        tabelaFamilias->setItem(linha, 3, gestao::celulaCentrada(QString::number(f.total_artigos)));
    }
    ajustarColunas(tabelaFamilias, 0);
}

void TabelasWidget::onNovaFamilia()
{
    if (!verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    FamiliaGestao familia;
    familia.cor_hex = cor::familiaPadrao;
    if (editarFamilia(familia))
        atualizarTudo();
}

void TabelasWidget::onEditarFamilia()
{
    const int linha = gestao::linhaAtual(this, tabelaFamilias, t("gestao.editar"), t("gestao.selecionar_familia"));
    if (linha < 0 || !verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    // The stored record, not the row: a sync may have changed it since the refresh.
    FamiliaGestao familia;
    if (gestao::registoPorId(db->gestaoFamilias(), gestao::idDaLinha(tabelaFamilias, linha), &familia) && editarFamilia(familia))
        atualizarTudo();
}

void TabelasWidget::onEliminarFamilia()
{
    const int linha
        = gestao::linhaAtual(this, tabelaFamilias, t("gestao.eliminar_titulo"), t("gestao.selecionar_familia"));
    if (linha < 0 || !verificarPermissao(QStringLiteral("misc_editar_artigos")))
        return;
    const int id = gestao::idDaLinha(tabelaFamilias, linha);
    if (!gestao::perguntarEliminar(this, t("gestao.eliminar_familia_titulo"), "gestao.eliminar_familia_msg",
            gestao::nomeDaLinha(tabelaFamilias, linha)))
        return;
    // The family's articles keep its id and show without a family after the refresh.
    if (db->gestaoEliminarFamilia(id)) {
        atualizarTudo();
        return;
    }
    mostrarMensagem(this, QMessageBox::Warning, t("comum.erro"), t("gestao.erro_eliminar_familia"));
}

bool TabelasWidget::editarFamilia(FamiliaGestao &familia)
{
    QDialog dialogo(this);
    QFormLayout *form = montarEditor(dialogo, "dialogoFamilia",
                                     familia.id != 0 ? t("gestao.editar_familia_titulo") : t("gestao.nova_familia_titulo"), 360);

    QLineEdit *nome = gestao::criarCampoNome(dialogo, familia.nome);

    // The on-screen keyboard has neither digits nor "#": on the touch screen a colour is
    // set through the swatch, while a physical keyboard can type any text.
    auto *cor = new QLineEdit(familia.cor_hex.isEmpty() ? QString(cor::familiaPadrao) : familia.cor_hex);
    cor->setObjectName(QStringLiteral("campoCor"));
    cor->setPlaceholderText(t("gestao.cor_placeholder"));
    instalarTecladoAlfa(cor, t("gestao.escolher_cor"), &dialogo, 60);
    auto *amostra = new QPushButton;
    amostra->setObjectName(QStringLiteral("botaoAmostraCor"));
    amostra->setFixedWidth(34);
    amostra->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    amostra->setCursor(Qt::PointingHandCursor);
    amostra->setToolTip(t("gestao.escolher_cor"));
    aplicarCorBotao(amostra, cor->text());
    connect(cor, &QLineEdit::textChanged, amostra, [amostra](const QString &texto) { aplicarCorBotao(amostra, texto); });
    connect(amostra, &QPushButton::clicked, &dialogo, [this, &dialogo, cor] { escolherCor(&dialogo, cor); });
    auto *linhaCor = new QWidget;
    auto *layoutCor = new QHBoxLayout(linhaCor);
    layoutCor->setContentsMargins(0, 0, 0, 0);
    layoutCor->setSpacing(8);
    layoutCor->addWidget(cor, 1);
    layoutCor->addWidget(amostra);

    // The picker changes this working copy; it reaches the family only when Save is pressed.
    QString imgTrabalho = familia.img;

    form->addRow(t("gestao.campo_nome"), nome);
    form->addRow(t("gestao.campo_cor_hex"), linhaCor);
    form->addRow(
        t("gestao.campo_imagem"), criarLinhaImagem(&dialogo, imgTrabalho, &WebSyncClient::enviarImagemFamilia));

    return gestao::executarEditor(dialogo, [&] {
        QString erro;
        const bool ok
            = db && db->gestaoSalvarFamilia(familia.id, nome->text().trimmed(), cor->text().trimmed(), imgTrabalho, erro);
        if (!ok && db)
            mostrarMensagem(&dialogo, QMessageBox::Warning, t("comum.erro"), erro);
        return ok;
    });
}

void TabelasWidget::aplicarCorBotao(QPushButton *botao, const QString &cor)
{
    // name() gives "#rrggbb" in lower case: an alpha part of the text is dropped.
    botao->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; }"
                                        "QPushButton:hover { border-color: %3; }")
                             .arg(corOuPadrao(cor).name(), cor::borda, cor::destaque));
}

void TabelasWidget::escolherCor(QDialog *dialogo, QLineEdit *campoCor)
{
    QColorDialog seletor(corOuPadrao(campoCor->text()), dialogo);
    seletor.setObjectName(QStringLiteral("dialogoCor"));
    seletor.setWindowTitle(t("gestao.escolher_cor"));
    if (executarModal(&seletor) != QDialog::Accepted)
        return;
    const QColor escolhida = seletor.currentColor();
    // The field's change repaints the swatch.
    if (escolhida.isValid())
        campoCor->setText(escolhida.name());
}
