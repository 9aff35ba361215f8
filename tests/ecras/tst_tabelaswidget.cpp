// The catalogue screen: its frame (tabs, operator rights, permission gate, refresh,
// re-translation, the selection asked for by every tab's edit and delete), the articles tab
// (search, family filter, editor, thumbnail) and the picture picker of the article and
// family editors.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/tabelasteste.h"
#include "sync/websyncclient.h"
#include "ui/management/tabelaswidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpSocket>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tabelasteste;

namespace {

// Reads column 1 from top to bottom, so one comparison checks both which rows are listed and their
// order. rowCount also counts rows that are merely hidden, so a filter has to rebuild the table to
// satisfy the tests that use this. Each row needs an item in column 1, since item() gives null for
// a cell that was never set.
QStringList designacoesVisiveis(QTableWidget *tabela)
{
    QStringList nomes;
    for (int r = 0; r < tabela->rowCount(); ++r)
        nomes << tabela->item(r, 1)->text();
    return nomes;
}

// An article for sale is saved only with a family: the editor's family combo set to `id`.
void escolherFamilia(QDialog *editor, int id)
{
    // The lookup goes by the id stored with the entry and not by its text, because the test
    // catalogue has two families named "Doces". An id that is not listed makes findData return -1,
    // which leaves the combo with nothing selected.
    auto *combo = editor->findChild<QComboBox *>(QStringLiteral("comboFamilia"));
    combo->setCurrentIndex(combo->findData(id));
}

} // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so every case
// starts from the same five articles and a screen with no operator. The tests reach the screen
// through the object names of its widgets, so renaming one breaks them. Answers to dialogs are
// queued in a RoteiroModal before the click that opens the first one, because that click does not
// return until the dialogs are closed.
class TstTabelasWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void construcao();
    void separadoresEBotoesPorOperador_data();
    void separadoresEBotoesPorOperador();
    void separadorUtilizadoresAtualEscondido();
    void portaoDePermissao();
    void atualizaAoMostrarENoBotao();
    void colunasDaTabela();
    void pesquisa_data();
    void pesquisa();
    void filtroDeFamilia();
    void filtroDepoisDeAtualizar();
    void editorDeArtigoNovo();
    void editorDeArtigoExistente();
    void gravacaoRecusadaAvisa();
    void artigoAVendaPrecisaDeFamilia_data();
    void artigoAVendaPrecisaDeFamilia();
    void editorRecusadoFicaAberto_data();
    void editorRecusadoFicaAberto();
    void cancelarNaoGrava();
    void semLinhaPedeSelecao_data();
    void semLinhaPedeSelecao();
    void eliminarArtigo();
    void escolherImagemSemClienteSync();
    void escolherImagemGuardaCopiaLocal();
    void escolherImagemECancelar();
    void imagemEnviadaOuLocal_data();
    void imagemEnviadaOuLocal();
    void miniatura_data();
    void miniatura();
    void reTraducao();
    void capturaDoSeparadorArtigos();

private:
    // The screen and the sync client are both built on this database's pointer, so it has to
    // outlive them.
    std::unique_ptr<BdTeste> bd;
    std::unique_ptr<TabelasWidget> ecra;
    // Stays null except in the picture tests that need a client. The screen gets a raw pointer to
    // it, so the screen must be destroyed first; cleanup sees to that, as plain member destruction
    // would run in reverse order and free the client before the screen.
    std::unique_ptr<WebSyncClient> sync;
    // Shared by all the tests and deleted with its contents when the test object goes. It holds
    // the pictures that the file dialog picks; the copies the screen makes go to the data folder
    // instead, so the tests delete those themselves.
    QTemporaryDir ficheiros;
};

// The settings, the language, the users and the articles are in place before the screen is built
// on the same database. The operator is left unset, so a test that needs the buttons calls
// definirOperador itself.
void TstTabelasWidget::init()
{
    bd = std::make_unique<BdTeste>();
    QVERIFY(bd->ok());
    AppFiscal::carregar(bd->db());
    I18n::carregarIdiomaGlobal(bd->db()); // a new store speaks Portuguese
    criarUtilizadores(*bd);
    criarCatalogo(*bd);
    // No show() here: tests that look at the list call it, because showing the screen is what
    // loads the articles. Leaving it out lets the tests about visibility start from a screen that
    // was not yet on display.
    ecra = std::make_unique<TabelasWidget>(bd->db());
    ecra->resize(1100, 700);
}

// Releases in order of dependence: the screen points at the client and the database, and the
// client at the database. Resetting the client is harmless in the tests that never made one.
void TstTabelasWidget::cleanup()
{
    ecra.reset();
    sync.reset();
    bd.reset();
    // The language is global to the process and outlives the database, and reTraducao switches it
    // to English. Reloading it without a database keeps one test's choice from reaching the next.
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstTabelasWidget::construcao()
{
    auto *tabs = filho<QTabWidget>(ecra.get(), "tabs");
    QCOMPARE(ecra->operador(), 0);
    // All four tabs exist from the start and the users tab is hidden, not removed. The indexes
    // therefore stay fixed, and other tests can rely on 3 being the users tab for any operator.
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->tabText(0), t("gestao.tab_artigos"));
    QCOMPARE(tabs->tabText(1), t("gestao.tab_familias"));
    QCOMPARE(tabs->tabText(2), t("gestao.tab_comentarios"));
    QCOMPARE(tabs->tabText(3), t("gestao.config_tab_utilizadores"));
    QVERIFY(!tabs->isTabVisible(3));
    // Nobody is logged in: the gates are closed.
    QVERIFY(filho<QPushButton>(ecra.get(), "btnNovoArtigo")->isHidden());
    // methodOffset is the index of the first method the class itself declares, after the inherited
    // ones, and moc lists signals before slots. This pins voltar as the first signal and
    // atualizarTudo as the entry right after it, so a second signal in the class would push
    // atualizarTudo down and fail the next check.
    QCOMPARE(ecra->metaObject()->method(ecra->metaObject()->methodOffset()).name(), QByteArray("voltar"));
    QCOMPARE(ecra->metaObject()->method(ecra->metaObject()->methodOffset() + 1).name(), QByteArray("atualizarTudo"));

    // The spy has to be connected before the click, as it records just the emissions that come
    // after its creation.
    QSignalSpy voltou(ecra.get(), &TabelasWidget::voltar);
    filho<QPushButton>(ecra.get(), "botaoVoltarTabelas")->click();
    QCOMPARE(voltou.count(), 1);
}

// The two gates are separate columns because they do not move together: operator 4 gets the
// article buttons but not the users tab.
void TstTabelasWidget::separadoresEBotoesPorOperador_data()
{
    QTest::addColumn<int>("operador");
    QTest::addColumn<bool>("veUtilizadores");
    QTest::addColumn<bool>("veBotoes");
    QTest::newRow("ninguém") << 0 << false << false;
    QTest::newRow("super utilizador") << 1 << true << true;
    QTest::newRow("papel que proíbe editar") << 2 << false << false;
    QTest::newRow("gestor") << 3 << true << true;
    // With no permission rows in the role, editing articles is allowed while the users tab stays
    // shut. The two gates thus have opposite defaults, and treating a missing row the same way for
    // both would break this case.
    QTest::newRow("papel sem linhas") << 4 << false << true;
}

void TstTabelasWidget::separadoresEBotoesPorOperador()
{
    QFETCH(int, operador);
    QFETCH(bool, veUtilizadores);
    QFETCH(bool, veBotoes);
    // A new screen already has everything closed, so going straight to operator 0 or 2 would pass
    // even if definirOperador did nothing. Starting from operator 1, who sees it all, forces those
    // rows to close what was open.
    ecra->definirOperador(1); // from another operator, so both ways are seen
    ecra->definirOperador(operador);
    QCOMPARE(ecra->operador(), operador);
    auto *tabs = filho<QTabWidget>(ecra.get(), "tabs");
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->isTabVisible(3), veUtilizadores);
    // isHidden is used because this test never shows the screen: isVisible is false for any child
    // of a window that is not shown, whatever its own state.
    for (const char *nome : {"btnNovoArtigo", "btnEditarArtigo", "btnEliminarArtigo"})
        QCOMPARE(!filho<QPushButton>(ecra.get(), nome)->isHidden(), veBotoes);
    // Hidden, never disabled.
    QVERIFY(filho<QPushButton>(ecra.get(), "btnNovoArtigo")->isEnabled());
}

// Hiding the tab that is being looked at must also move the user off it, or a page the new
// operator may not see would stay in front. The last part checks that the tab returns with its
// title once an operator with the right logs in.
void TstTabelasWidget::separadorUtilizadoresAtualEscondido()
{
    auto *tabs = filho<QTabWidget>(ecra.get(), "tabs");
    ecra->show();
    ecra->definirOperador(1);
    // Made current while operator 1 may see it, so that the change to operator 2 has to take away
    // the page in front.
    tabs->setCurrentIndex(3);
    ecra->definirOperador(2);
    QVERIFY(tabs->currentIndex() != 3);
    ecra->definirOperador(3);
    QVERIFY(tabs->isTabVisible(3));
    QCOMPARE(tabs->tabText(3), t("gestao.config_tab_utilizadores"));
}

// The edit button is hidden from operator 2, but the rows can still be double clicked, so the
// permission has to be checked again when the action runs. This test goes in by that second way.
void TstTabelasWidget::portaoDePermissao()
{
    ecra->show();
    ecra->definirOperador(2);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    QVERIFY(tabela->rowCount() > 0);
    // A current row is set so that the refusal can be blamed on the permission and not on a
    // missing selection.
    tabela->setCurrentCell(0, 1);
    RoteiroModal roteiro({RoteiroModal::ok()});
    // A double click by an operator whose role forbids editing articles: the refusal box
    // and no editor.
    emit tabela->itemDoubleClicked(tabela->item(0, 1));
    QCOMPARE(roteiro.mensagens, QStringList{t("perm.negado_titulo") + QLatin1Char('|') + t("perm.negado_msg")});
    // Checked at this point because the script holds a single answer, and the next line makes the
    // screen refuse a second time.
    QCOMPARE(roteiro.inesperados, 0);
    QVERIFY(!ecra->verificarPermissao(QStringLiteral("misc_editar_artigos")));
    ecra->definirOperador(4);
    QVERIFY(ecra->verificarPermissao(QStringLiteral("misc_editar_artigos")));
    // Two dialogs in all: the refused double click and the refused direct check. The check for
    // operator 4 is granted and must open none, which a third entry would reveal.
    QCOMPARE(roteiro.classes.size(), 2);
}

// The rows are changed behind the screen's back, straight in the database, so the new counts can
// come just from a reload. The path is 5 articles at the first show, 6 at the next show after the
// insert, and 5 again after the button, since a row with apagado = 1 is left out.
void TstTabelasWidget::atualizaAoMostrarENoBotao()
{
    ecra->show();
    QCOMPARE(ecra->artigosEmCache().size(), 5);
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (codigo, designacao) VALUES ('90', 'Novo')")));
    ecra->hide();
    ecra->show();
    QCOMPARE(ecra->artigosEmCache().size(), 6);
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET apagado = 1 WHERE codigo = '90'")));
    filho<QPushButton>(ecra.get(), "btnAtualizar")->click();
    // The cached list and the table are compared separately, since a reload could renew one and
    // leave the other with old rows.
    QCOMPARE(ecra->artigosEmCache().size(), 5);
    QCOMPARE(filho<QTableWidget>(ecra.get(), "tabelaArtigos")->rowCount(), 5);
}

// Fixes the layout that the other tests count on: row 1 is "Café" with id 1, the id sits in the
// user data of column 0, and column 1 holds the designation.
void TstTabelasWidget::colunasDaTabela()
{
    ecra->show();
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    QCOMPARE(tabela->columnCount(), 6);
    QCOMPARE(tabela->horizontalHeaderItem(3)->text(), t("gestao.col_preco"));
    QCOMPARE(designacoesVisiveis(tabela), (QStringList{"Sem família", "Café", "café", "Bolo", "Pudim"}));
    QCOMPARE(tabela->item(1, 0)->text(), QStringLiteral("12"));
    // The row's link to its database record is this hidden id and not the code shown, which is
    // "12" for the article with id 1.
    QCOMPARE(tabela->item(1, 0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(tabela->item(1, 2)->text(), QStringLiteral("Bebidas"));
    // An article without a family still gets an item in the column, with empty text, so reading
    // the cell does not meet a null pointer.
    QCOMPARE(tabela->item(0, 2)->text(), QString());
    // The expected text has a comma and two decimals, so 0.8 becomes "€0,80". The larger price
    // below is formatted by QLocale in the test too, because whether a four digit number is
    // grouped depends on the locale's own data.
    QCOMPARE(tabela->item(1, 3)->text(), QStringLiteral("€0,80"));
    QCOMPARE(tabela->item(1, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    // The Portuguese grouping of thousands.
    QCOMPARE(tabela->item(2, 3)->text(), QStringLiteral("€") + QLocale(QLocale::Portuguese, QLocale::Portugal).toString(1234.5, 'f', 2));
    QCOMPARE(tabela->item(3, 4)->text(), QStringLiteral("13%"));
    QCOMPARE(tabela->item(1, 5)->text(), t("gestao.estado_ativo"));
    QCOMPARE(tabela->item(1, 5)->foreground().color(), QColor(QStringLiteral("#27ae60")));
    // Inactive articles stay in the list and are told apart by text and colour; just the deleted
    // ones disappear.
    QCOMPARE(tabela->item(2, 5)->text(), t("gestao.estado_inativo"));
    QCOMPARE(tabela->item(2, 5)->foreground().color(), QColor(QStringLiteral("#c0392b")));
    // Cells cannot be typed into, so a double click is free to open the editor, where the
    // permission check and the validation are.
    QCOMPARE(tabela->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!tabela->verticalHeader()->isVisible());
}

void TstTabelasWidget::pesquisa_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("vazia: tudo, inativos também") << QString() << QStringList{"Sem família", "Café", "café", "Bolo", "Pudim"};
    // The match ignores case and works on part of the text: "CAF" finds "Café" and also the
    // inactive "café".
    QTest::newRow("maiúsculas") << "CAF" << QStringList{"Café", "café"};
    QTest::newRow("acentos contam") << "cafe" << QStringList{};
    // "1" is found in the code "12". The second "café" costs 1234.5 and is not listed, so prices
    // take no part in the search.
    QTest::newRow("pelo código") << "1" << QStringList{"Café"};
    QTest::newRow("código com letra") << "x" << QStringList{"Sem família"};
    // The outer spaces are dropped before matching; kept, "  bolo " would be found in no
    // designation.
    QTest::newRow("espaços à volta") << "  bolo " << QStringList{"Bolo"};
}

void TstTabelasWidget::pesquisa()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperadas);
    ecra->show();
    // setText emits textChanged at once and the rows are read on the next line without running the
    // event loop. The search must therefore work directly in the handler; one delayed by a timer
    // would still show the old list here.
    filho<QLineEdit>(ecra.get(), "pesquisaArtigo")->setText(texto);
    QCOMPARE(designacoesVisiveis(filho<QTableWidget>(ecra.get(), "tabelaArtigos")), esperadas);
}

// The filter and the search are combined: a row has to satisfy both. The family is matched by id,
// so of the two families named "Doces", with ids 2 and 3, the single entry stands for id 3 and
// shows "Pudim" but not "Bolo", which belongs to id 2.
void TstTabelasWidget::filtroDeFamilia()
{
    ecra->show();
    auto *filtro = filho<QComboBox>(ecra.get(), "filtroFamilia");
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    // Only families with listed articles; the two "Doces" once, under the higher id.
    QCOMPARE(filtro->count(), 3);
    QCOMPARE(filtro->itemText(0), t("gestao.filtro_familia_todas"));
    QCOMPARE(filtro->itemData(0).toInt(), 0);
    QCOMPARE(filtro->itemText(1), QStringLiteral("Bebidas"));
    QCOMPARE(filtro->itemText(2), QStringLiteral("Doces"));
    QCOMPARE(filtro->itemData(2).toInt(), 3);
    filtro->setCurrentIndex(2);
    QCOMPARE(designacoesVisiveis(tabela), QStringList{"Pudim"});
    filtro->setCurrentIndex(1);
    filho<QLineEdit>(ecra.get(), "pesquisaArtigo")->setText(QStringLiteral("CAF"));
    QCOMPARE(designacoesVisiveis(tabela), (QStringList{"Café", "café"}));
    // "Bolo" exists but is outside "Bebidas", so the two conditions together leave nothing. An
    // empty table is the right result, not a fall back to all the rows.
    filho<QLineEdit>(ecra.get(), "pesquisaArtigo")->setText(QStringLiteral("Bolo"));
    QCOMPARE(designacoesVisiveis(tabela), QStringList{});
}

// A refresh rebuilds the filter from the articles that were read, which would lose the choice
// unless it is put back by its id. The typed search has to survive as well, along with its effect
// on the rows.
void TstTabelasWidget::filtroDepoisDeAtualizar()
{
    ecra->show();
    auto *filtro = filho<QComboBox>(ecra.get(), "filtroFamilia");
    auto *pesquisa = filho<QLineEdit>(ecra.get(), "pesquisaArtigo");
    filtro->setCurrentIndex(1); // Bebidas
    pesquisa->setText(QStringLiteral("caf"));
    ecra->atualizarTudo();
    // The id is compared and not the index, because the position of a family can change when the
    // list is rebuilt.
    QCOMPARE(filtro->currentData().toInt(), 1);
    QCOMPARE(pesquisa->text(), QStringLiteral("caf"));
    QCOMPARE(designacoesVisiveis(filho<QTableWidget>(ecra.get(), "tabelaArtigos")), (QStringList{"Café", "café"}));
    // The family loses its articles: back to every family, the search kept.
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET apagado = 1 WHERE familia = 1")));
    ecra->atualizarTudo();
    QCOMPARE(filtro->currentIndex(), 0);
    QCOMPARE(pesquisa->text(), QStringLiteral("caf"));
}

// Follows one article from the defaults of an empty editor to its row in the database. The first
// half of the script reads what the editor offers, the second half types, and the checks run after
// the click has returned.
void TstTabelasWidget::editorDeArtigoNovo()
{
    ecra->show();
    ecra->definirOperador(1);
    // With section 3 inactive, the editor must leave it out: the expected count of the section
    // combo is 3, with the entry at index 0 selected.
    QVERIFY(bd->sql(QStringLiteral("UPDATE seccoes SET ativo = 0 WHERE id = 3")));
    // The values are collected here and compared later because QCOMPARE leaves its function with a
    // plain return, which does not fit a step that has to return an int. Joined in one list, the
    // comparison also reports the first default that differs.
    QStringList vistos;
    RoteiroModal roteiro({[&](QDialog *d) {
        auto texto = [d](const char *nome) { return d->findChild<QLineEdit *>(QString::fromLatin1(nome))->text(); };
        auto combo = [d](const char *nome) { return d->findChild<QComboBox *>(QString::fromLatin1(nome)); };
        auto marcada = [d](const char *nome) { return d->findChild<QCheckBox *>(QString::fromLatin1(nome))->isChecked(); };
        vistos << d->windowTitle() << texto("campoCodigo") << texto("campoPreco") << texto("campoStockMinimo")
               << texto("campoStockInicial") << combo("comboIva")->currentData().toString()
               << combo("comboIva")->currentText() << combo("comboIvaCompra")->currentData().toString()
               << QString::number(combo("comboFamilia")->currentIndex()) << combo("comboFamilia")->currentText()
               << QString::number(combo("comboSeccao")->currentIndex()) << QString::number(combo("comboSeccao")->count())
               << combo("comboUnidade")->currentData().toString()
               << QStringLiteral("%1%2%3%4").arg(marcada("caixaVendeSe")).arg(marcada("caixaCompraSe")).arg(marcada("caixaAtivo")).arg(marcada("caixaControlarStock"))
               << d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"))->text();
        // The window is narrowed to its minimum width before the picture is taken, so the saved
        // image shows the tightest layout the editor allows.
        d->resize(d->minimumWidth(), 760);
        d->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_editor_artigo.png"));
        // The surrounding spaces are typed on purpose: the row is expected with "Tosta mista"
        // alone.
        d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("  Tosta mista "));
        // A comma is the decimal mark and the price is rounded to cents, so "3,455" is stored as
        // 3.46. The stock typed below keeps its half unit, "4,5" becoming 4.5.
        d->findChild<QLineEdit *>(QStringLiteral("campoPreco"))->setText(QStringLiteral("3,455"));
        d->findChild<QLineEdit *>(QStringLiteral("campoStockInicial"))->setText(QStringLiteral("4,5"));
        // A new article starts at the entry without a family, and one that is sold and active is
        // refused like that, so the step has to choose a family for the save to go through.
        combo("comboFamilia")->setCurrentIndex(combo("comboFamilia")->findData(1));
        combo("comboSeccao")->setCurrentIndex(combo("comboSeccao")->findData(2));
        // The choice is made by code, and the row must end up with both the code "intermedia" and
        // the matching rate of 13.
        combo("comboIva")->setCurrentIndex(combo("comboIva")->findData(QStringLiteral("intermedia")));
        combo("comboUnidade")->setCurrentIndex(combo("comboUnidade")->findData(QStringLiteral("kg")));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnNovoArtigo")->click();
    QCOMPARE(roteiro.inesperados, 0);
    // "1010" is the four check boxes in order: sold yes, bought no, active yes, stock control no.
    // The code "31" is proposed by the editor, as nothing is typed in that field.
    QCOMPARE(vistos, (QStringList{t("gestao.novo_artigo_titulo"), "31", "0,00", "0,00", "0,00", "normal",
                                  "23% (Taxa normal)", "normal", "0", t("gestao.sem_familia"), "0", "3", "un", "1010",
                                  t("gestao.sem_imagem")}));
    // desactivo is the inverse of the active box, hence 0 for an active article. sync_pendente at
    // 1 marks the new row as still to be synchronised.
    QCOMPARE(bd->linhas(QStringLiteral("SELECT codigo, designacao, preco1, iva, iva_codigo, familia, seccao_id, unidades, "
                                       "stock, flg_venda, desactivo, sync_pendente FROM artigos WHERE codigo = '31'")),
             (QList<QVariantList>{{"31", "Tosta mista", 3.46, 13, "intermedia", 1, 2, "kg", 4.5, 1, 0, 1}}));
    QVERIFY(designacoesVisiveis(filho<QTableWidget>(ecra.get(), "tabelaArtigos")).contains(QStringLiteral("Tosta mista")));
}

// Opens an article holding values that the editor does not offer and checks what each becomes on
// saving: the unit 'cx' falls back to "un", the VAT code 'estranho' to "normal" with 23, and a
// price of "abc" to 0. The stock of 8 must come out unchanged.
void TstTabelasWidget::editorDeArtigoExistente()
{
    // Section 3 is inactive and unused, while section 2 is inactive but belongs to the article.
    // The combo still has 3 entries, as in the new article test where just section 3 was inactive,
    // so the article's own section is kept and saving does not lose it.
    QVERIFY(bd->sql(QStringLiteral("UPDATE seccoes SET ativo = 0 WHERE id IN (2, 3)")));
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET unidades = 'cx', seccao_id = 2, iva_codigo = 'estranho', stock = 8 WHERE id = 3")));
    ecra->show();
    ecra->definirOperador(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    // The row is looked up by name after the screen has loaded, so the test does not depend on
    // where "Bolo" stands in the list.
    tabela->setCurrentCell(designacoesVisiveis(tabela).indexOf(QStringLiteral("Bolo")), 1);
    QStringList vistos;
    RoteiroModal roteiro({[&](QDialog *d) {
        auto combo = [d](const char *nome) { return d->findChild<QComboBox *>(QString::fromLatin1(nome)); };
        // findChildren gives a count, so the expected "0" states that an existing article has no
        // initial stock field. Stock is set there at creation only, and editing cannot overwrite
        // the 8.
        vistos << d->windowTitle() << QString::number(d->findChildren<QLineEdit *>(QStringLiteral("campoStockInicial")).size())
               << combo("comboUnidade")->currentData().toString() << combo("comboSeccao")->currentText()
               << QString::number(combo("comboSeccao")->count()) << combo("comboIva")->currentData().toString()
               << combo("comboFamilia")->currentText();
        d->findChild<QLineEdit *>(QStringLiteral("campoPreco"))->setText(QStringLiteral("abc"));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarArtigo")->click();
    QCOMPARE(vistos, (QStringList{t("gestao.editar_artigo_titulo"), "0", "un", "Bar", "3", "normal", "Doces"}));
    QCOMPARE(bd->linhas(QStringLiteral("SELECT unidades, seccao_id, iva_codigo, iva, preco1, stock, familia FROM artigos WHERE id = 3")),
             (QList<QVariantList>{{"un", 2, "normal", 23, 0, 8, 2}}));
}

// A designation made of spaces counts as empty, and the refusal must reach the user as a box and
// leave the table of articles at its five rows.
void TstTabelasWidget::gravacaoRecusadaAvisa()
{
    ecra->show();
    ecra->definirOperador(1);
    RoteiroModal roteiro({[](QDialog *d) {
                              d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("   "));
                              // A valid family is chosen so that the missing designation is the
                              // sole reason for the refusal.
                              escolherFamilia(d, 1);
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnNovoArtigo")->click();
    QCOMPARE(roteiro.mensagens, QStringList{t("comum.erro") + QLatin1Char('|') + t("erro.designacao_obrigatoria")});
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM artigos")).toInt(), 5);
}

// The rule needs three things at once: sold, active and without a family. Each accepted row
// removes one of them, for a new article or for one that already exists.
void TstTabelasWidget::artigoAVendaPrecisaDeFamilia_data()
{
    QTest::addColumn<bool>("existente"); // the article "Sem família" (active, sold) or a new one
    QTest::addColumn<bool>("vende");
    QTest::addColumn<bool>("ativo");
    QTest::addColumn<int>("familia");
    QTest::addColumn<bool>("gravado");
    QTest::newRow("new, sold, active, no family") << false << true << true << 0 << false;
    QTest::newRow("new, sold, active, family") << false << true << true << 1 << true;
    QTest::newRow("new, not sold, no family") << false << false << true << 0 << true;
    QTest::newRow("new, inactive, no family") << false << true << false << 0 << true;
    QTest::newRow("existing, kept without family") << true << true << true << 0 << false;
    QTest::newRow("existing, given a family") << true << true << true << 3 << true;
    // An old article without a family can still be taken off sale without being given one first;
    // the rule looks at the state being saved and not at the state before.
    QTest::newRow("existing, made inactive") << true << true << false << 0 << true;
}

void TstTabelasWidget::artigoAVendaPrecisaDeFamilia()
{
    QFETCH(bool, existente);
    QFETCH(bool, vende);
    QFETCH(bool, ativo);
    QFETCH(int, familia);
    QFETCH(bool, gravado);
    ecra->show();
    ecra->definirOperador(1);
    RoteiroModal roteiro({[&](QDialog *d) {
                              if (!existente)
                                  d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("Novo"));
                              // The price of 7 is the mark of a save that happened. The existing
                              // article costs 1, so its row tells a refused save from a stored one
                              // even when the other columns agree.
                              d->findChild<QLineEdit *>(QStringLiteral("campoPreco"))->setText(QStringLiteral("7,00"));
                              d->findChild<QCheckBox *>(QStringLiteral("caixaVendeSe"))->setChecked(vende);
                              d->findChild<QCheckBox *>(QStringLiteral("caixaAtivo"))->setChecked(ativo);
                              // The last change in the step, so the editor holds the full
                              // combination of the data row when it is saved.
                              escolherFamilia(d, familia);
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::ok()});
    // Both ways in are used because creating and editing have to apply the same rule.
    if (existente) {
        auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
        tabela->setCurrentCell(designacoesVisiveis(tabela).indexOf(QStringLiteral("Sem família")), 1);
        filho<QPushButton>(ecra.get(), "btnEditarArtigo")->click();
    } else {
        filho<QPushButton>(ecra.get(), "btnNovoArtigo")->click();
    }

    QCOMPARE(roteiro.mensagens,
             gravado ? QStringList() : QStringList{caixa("comum.erro", t("gestao.erro_artigo_sem_familia"))});
    // Refused, the new article is not written and the existing one keeps its row.
    const QString consulta = QStringLiteral("SELECT preco1, COALESCE(familia, 0), desactivo FROM artigos WHERE ")
                             + (existente ? QStringLiteral("id = 5") : QStringLiteral("designacao = 'Novo'"));
    // An empty list stands for a refused new article, of which no row may exist. "existing, made
    // inactive" gives {7, 0, 1}, while "existing, kept without family" gives {1, 0, 0}, the values
    // it had. COALESCE lets a null family compare as 0.
    QList<QVariantList> esperadas;
    if (gravado)
        esperadas << QVariantList{7, familia, ativo ? 0 : 1};
    else if (existente)
        esperadas << QVariantList{1, 0, 0};
    QCOMPARE(bd->linhas(consulta), esperadas);
}

// One refusal for each editor of the screen, with two for articles. Each row gives a value that is
// refused and one that is accepted, so the same open dialog is taken through both.
void TstTabelasWidget::editorRecusadoFicaAberto_data()
{
    QTest::addColumn<QString>("botaoNovo");
    QTest::addColumn<QString>("campo");      // the text field that is typed into
    QTest::addColumn<QString>("recusado");   // what it holds when Save is refused
    QTest::addColumn<int>("familia");        // the article's family then (articles only)
    QTest::addColumn<QString>("motivo");     // the key of the refusal's text
    QTest::addColumn<QString>("aceite");     // what it holds when Save succeeds
    QTest::addColumn<QString>("contagem");   // the query that counts the saved row
    // The text is equal in both tries because here the family is what gets corrected. The query
    // asks for family = 1 to show that the second choice was the one stored.
    QTest::newRow("article for sale without family")
        << "btnNovoArtigo" << "campoDesignacao" << "Prato novo" << 0 << "gestao.erro_artigo_sem_familia"
        << "Prato novo" << "SELECT COUNT(*) FROM artigos WHERE designacao = 'Prato novo' AND familia = 1";
    QTest::newRow("article without designation")
        << "btnNovoArtigo" << "campoDesignacao" << "  " << 1 << "erro.designacao_obrigatoria" << "Prato novo"
        << "SELECT COUNT(*) FROM artigos WHERE designacao = 'Prato novo'";
    QTest::newRow("family without name") << "btnNovaFamilia" << "campoNome" << " " << 0 << "erro.nome_obrigatorio"
                                         << "Sopas" << "SELECT COUNT(*) FROM familias WHERE nome = 'Sopas'";
    QTest::newRow("comment without text")
        << "btnNovoComentario" << "campoDescricao" << "" << 0 << "erro.designacao_obrigatoria" << "Sem gelo"
        << "SELECT COUNT(*) FROM comentarios WHERE descricao = 'Sem gelo'";
    QTest::newRow("user with a PIN of letters") << "btnNovoUtilizador" << "campoPin" << "12a4" << 0
                                                << "erro.pin_numerico" << "8642"
                                                << "SELECT COUNT(*) FROM utilizadores WHERE pin_code = '8642'";
}

// The step presses the Save button itself, so the error box opens inside that click and is
// answered by the second step while the first is still running. The editor is then inspected,
// corrected and saved again without having been closed.
void TstTabelasWidget::editorRecusadoFicaAberto()
{
    QFETCH(QString, botaoNovo);
    QFETCH(QString, campo);
    QFETCH(QString, recusado);
    QFETCH(int, familia);
    QFETCH(QString, motivo);
    QFETCH(QString, aceite);
    QFETCH(QString, contagem);
    ecra->show();
    ecra->definirOperador(1);
    QString preco;
    QString nomeUtilizador;
    // Starts at true so that a step that did not run, or left early because a widget was missing,
    // fails the check below and does not pass unnoticed.
    bool fechadoNaRecusa = true;
    RoteiroModal roteiro({[&](QDialog *d) {
                              auto *texto = d->findChild<QLineEdit *>(campo);
                              auto *guardar = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
                              // Leaves with Rejected when the field or the button is not there,
                              // which ends the dialog and lets the checks after the click report
                              // the failure.
                              if (!texto || !guardar)
                                  return int(QDialog::Rejected);
                              texto->setText(recusado);
                              if (auto *p = d->findChild<QLineEdit *>(QStringLiteral("campoPreco")))
                                  p->setText(QStringLiteral("7,50"));
                              if (d->findChild<QComboBox *>(QStringLiteral("comboFamilia")))
                                  escolherFamilia(d, familia);
                              // A user also needs a name, so one is given; the PIN is then the
                              // only thing wrong, and the name is a second field that must survive
                              // the refusal.
                              if (campo == QLatin1String("campoPin"))
                                  d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->setText(QStringLiteral("Ana"));
                              // Refused: the box says why while the editor stays open with
                              // everything typed.
                              guardar->click();
                              // result() turns to Accepted when a dialog is accepted, so it shows
                              // whether the refused Save closed the editor all the same.
                              fechadoNaRecusa = d->result() == QDialog::Accepted;
                              if (auto *p = d->findChild<QLineEdit *>(QStringLiteral("campoPreco")))
                                  preco = p->text();
                              if (campo == QLatin1String("campoPin"))
                                  nomeUtilizador = d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->text();
                              // If the refused text was cleared or altered, the step stops here.
                              // Nothing is stored then, and the count at the end fails.
                              if (texto->text() != recusado)
                                  return int(QDialog::Rejected);
                              // Corrected, the next Save stores and closes.
                              texto->setText(aceite);
                              if (d->findChild<QComboBox *>(QStringLiteral("comboFamilia")))
                                  escolherFamilia(d, 1);
                              guardar->click();
                              // Hands back the dialog's own result, so a second refusal is passed
                              // on as it is and not turned into an acceptance.
                              return d->result();
                          },
                          RoteiroModal::ok()});
    // Some of these buttons are on tabs that are not in front; click() works on them because it
    // asks for an enabled button, not a visible one.
    filho<QPushButton>(ecra.get(), qPrintable(botaoNovo))->click();

    QCOMPARE(roteiro.mensagens, QStringList{caixa("comum.erro", t(qPrintable(motivo)))});
    QVERIFY2(!fechadoNaRecusa, "the editor closed on a refused save");
    if (botaoNovo == QLatin1String("btnNovoArtigo"))
        QCOMPARE(preco, QStringLiteral("7,50"));
    if (campo == QLatin1String("campoPin"))
        QCOMPARE(nomeUtilizador, QStringLiteral("Ana"));
    QCOMPARE(roteiro.inesperados, 0);
    // Exactly one row: none would mean that the correction was not stored, and two that the
    // refused try had been written as well.
    QCOMPARE(bd->valor(contagem).toInt(), 1);
}

void TstTabelasWidget::cancelarNaoGrava()
{
    ecra->show();
    ecra->definirOperador(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    tabela->setCurrentCell(1, 0);
    RoteiroModal roteiro({[](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("Outro"));
        return int(QDialog::Rejected);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarArtigo")->click();
    // A single plain dialog was opened, so cancelling brings neither a warning nor a question
    // about the changes.
    QCOMPARE(roteiro.classes, QStringList{"QDialog"});
    QCOMPARE(bd->valor(QStringLiteral("SELECT designacao FROM artigos WHERE id = 1")).toString(), QStringLiteral("Café"));
}

void TstTabelasWidget::semLinhaPedeSelecao_data()
{
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mensagem");
    // Qt Test calls the data function before init, so these texts are looked up without what init
    // loads for the row. caixa takes the title as a key and the body as finished text, which is
    // why t() is applied to one of them alone.
    const auto linha = [](const char *nome, const char *tabela, const char *botao, const char *titulo, const char *texto) {
        QTest::newRow(nome) << QString::fromLatin1(tabela) << QString::fromLatin1(botao) << caixa(titulo, t(texto));
    };
    linha("editar artigo", "tabelaArtigos", "btnEditarArtigo", "gestao.editar", "gestao.selecionar_artigo");
    linha("eliminar artigo", "tabelaArtigos", "btnEliminarArtigo", "gestao.eliminar_titulo", "gestao.selecionar_artigo");
    linha("editar família", "tabelaFamilias", "btnEditarFamilia", "gestao.editar", "gestao.selecionar_familia");
    linha("eliminar família", "tabelaFamilias", "btnEliminarFamilia", "gestao.eliminar_titulo", "gestao.selecionar_familia");
    linha("editar comentário", "tabelaComentarios", "btnEditarComentario", "gestao.editar", "gestao.selecionar_comentario");
    linha("eliminar comentário", "tabelaComentarios", "btnEliminarComentario", "gestao.eliminar_titulo",
          "gestao.selecionar_comentario");
    linha("editar utilizador", "tabelaUtilizadores", "btnEditarUtilizador", "gestao.editar", "gestao.selecionar_utilizador");
    // Deleting a user has a title of its own, unlike the other three deletions, which share one.
    linha("eliminar utilizador", "tabelaUtilizadores", "btnEliminarUtilizador", "gestao.eliminar_utilizador_titulo",
          "gestao.selecionar_utilizador");
}

void TstTabelasWidget::semLinhaPedeSelecao()
{
    QFETCH(QString, tabela);
    QFETCH(QString, botao);
    QFETCH(QString, mensagem);
    // Puts a row in the comments table, so that the request to select something comes from the
    // missing selection and not from an empty list.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Bem passado')")));
    ecra->show();
    ecra->definirOperador(1);
    // Clears the current cell after the screen has loaded and the operator is set, in case either
    // of them left a row selected.
    ecra->findChild<QTableWidget *>(tabela)->setCurrentCell(-1, -1);
    RoteiroModal roteiro({RoteiroModal::ok()});
    ecra->findChild<QPushButton *>(botao)->click();
    QCOMPARE(roteiro.mensagens, QStringList{mensagem});
    QCOMPARE(roteiro.inesperados, 0);
}

// Deleting asks first and then just sets apagado, so the record stays in the database and leaves
// the list. Answering no has to change nothing.
void TstTabelasWidget::eliminarArtigo()
{
    ecra->show();
    ecra->definirOperador(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    tabela->setCurrentCell(designacoesVisiveis(tabela).indexOf(QStringLiteral("Pudim")), 0);
    RoteiroModal nao({clicar("botaoNao")});
    filho<QPushButton>(ecra.get(), "btnEliminarArtigo")->click();
    // The recorded message is the title, a bar and the text; the part after the first bar is the
    // question, which must name the article.
    QCOMPARE(nao.mensagens.value(0).section(QLatin1Char('|'), 1),
             I18n::t(QStringLiteral("gestao.eliminar_artigo_msg"), {{QStringLiteral("nome"), QStringLiteral("Pudim")}}));
    QCOMPARE(bd->valor(QStringLiteral("SELECT apagado FROM artigos WHERE id = 4")).toInt(), 0);

    RoteiroModal sim({clicar("botaoSim")});
    // No row is chosen again, so this click also depends on the selection surviving the answer no.
    filho<QPushButton>(ecra.get(), "btnEliminarArtigo")->click();
    QCOMPARE(bd->valor(QStringLiteral("SELECT apagado FROM artigos WHERE id = 4")).toInt(), 1);
    QVERIFY(!designacoesVisiveis(tabela).contains(QStringLiteral("Pudim")));
}

// No client is given to the screen here, unlike the next test, where one exists without being
// configured. Without a client the chosen picture is refused with an error and no local copy is
// announced.
void TstTabelasWidget::escolherImagemSemClienteSync()
{
    ecra->show();
    ecra->definirOperador(1);
    const QString origem = criarImagem(ficheiros, QStringLiteral("sem_sync.png"));
    // The three steps are used in the order in which the dialogs open: the editor, the file dialog
    // and the message. The last two open within the click on the picture button, so the editor's
    // step is still waiting for them.
    RoteiroModal roteiro({[](QDialog *d) {
                              d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                              return int(QDialog::Rejected);
                          },
                          RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnNovoArtigo")->click();
    QCOMPARE(roteiro.mensagens, QStringList{t("comum.erro") + QLatin1Char('|') + t("gestao.erro_sync_nao_configurado")});
    QCOMPARE(roteiro.inesperados, 0);
}

void TstTabelasWidget::escolherImagemGuardaCopiaLocal()
{
    // A sync client that is not configured: the upload cannot happen, so the picture is
    // kept at the till under a local name.
    sync = std::make_unique<WebSyncClient>(bd->db());
    // Has to be set before the editor opens its picture picker, as the earlier test shows that a
    // screen without a client stops with an error.
    ecra->definirWebSync(sync.get());
    ecra->show();
    ecra->definirOperador(1);
    // The capital letters in the extension are deliberate: the local name must keep ".PNG" as it
    // was and not turn it into lower case.
    const QString origem = criarImagem(ficheiros, QStringLiteral("foto_artigo.PNG"));
    QString miniatura;
    bool temImagem = false;
    bool botaoAtivo = false;
    RoteiroModal roteiro({[&](QDialog *d) {
                              auto *botao = d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"));
                              d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("Com foto"));
                              escolherFamilia(d, 1);
                              botao->click();
                              auto *label = d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"));
                              miniatura = label->text();
                              temImagem = !label->pixmap().isNull();
                              // Read after the picker has finished: the button must be enabled
                              // again and carry its usual text, ready for another choice.
                              botaoAtivo = botao->isEnabled() && botao->text() == t("gestao.escolher_imagem");
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnNovoArtigo")->click();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(roteiro.mensagens, QStringList{t("gestao.escolher_imagem") + QLatin1Char('|') + t("gestao.imagem_guardada_local")});
    // The label shows either a text or a picture, so once there is a thumbnail the "no picture"
    // text must be gone.
    QCOMPARE(miniatura, QString());
    QVERIFY(temImagem);
    QVERIFY(botaoAtivo);
    const QString img = bd->valor(QStringLiteral("SELECT img FROM artigos WHERE designacao = 'Com foto'")).toString();
    // The name is made anew from "local_" and 32 hexadecimal digits, so the original name is not
    // kept and two pictures with equal names do not collide in the folder.
    QVERIFY2(QRegularExpression(QStringLiteral("^local_[0-9a-f]{32}\\.PNG$")).match(img).hasMatch(), qPrintable(img));
    const QString copia = caminhoPastaDados() + QStringLiteral("/images/") + img;
    QVERIFY(QFile::exists(copia));
    QFile::remove(copia);
}

// Choosing a picture copies the file at once, while the article is changed just by saving.
// Cancelling therefore leaves img at 'antiga.png' even though the new copy is already on the disk.
void TstTabelasWidget::escolherImagemECancelar()
{
    sync = std::make_unique<WebSyncClient>(bd->db());
    ecra->definirWebSync(sync.get());
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET img = 'antiga.png' WHERE id = 1")));
    ecra->show();
    ecra->definirOperador(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    tabela->setCurrentCell(1, 0);
    const QString origem = criarImagem(ficheiros, QStringLiteral("sem_extensao"));
    QString nomeCopia;
    RoteiroModal roteiro({[&](QDialog *d) {
                              d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                              return int(QDialog::Rejected);
                          },
                          RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    // Listed before the click, because the name of the copy is generated and, with the editor
    // cancelled, is not in any row. The new file is found as the difference between the two
    // listings.
    const QStringList antes = QDir(caminhoPastaDados() + QStringLiteral("/images")).entryList(QDir::Files);
    filho<QPushButton>(ecra.get(), "btnEditarArtigo")->click();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(bd->valor(QStringLiteral("SELECT img FROM artigos WHERE id = 1")).toString(), QStringLiteral("antiga.png"));
    // The copy stays in the images folder; a file without an extension is kept as ".jpg".
    const QStringList depois = QDir(caminhoPastaDados() + QStringLiteral("/images")).entryList(QDir::Files);
    for (const QString &f : depois) {
        if (!antes.contains(f) && f.startsWith(QLatin1String("local_")))
            nomeCopia = f;
    }
    QVERIFY(nomeCopia.endsWith(QLatin1String(".jpg")));
    QFile::remove(caminhoPastaDados() + QStringLiteral("/images/") + nomeCopia);
}

void TstTabelasWidget::imagemEnviadaOuLocal_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("servidorLigado");
    QTest::newRow("artigo, enviada") << "artigo" << true;
    QTest::newRow("artigo, servidor em baixo") << "artigo" << false;
    QTest::newRow("família, enviada") << "familia" << true;
    QTest::newRow("família, servidor em baixo") << "familia" << false;
}

// Runs the picker of both editors against a server that answers and one that refuses the
// connection. In either case the chosen picture must be shown and stored; the outcome decides the
// name it gets and whether the user is told.
void TstTabelasWidget::imagemEnviadaOuLocal()
{
    QFETCH(QString, editor);
    QFETCH(bool, servidorLigado);
    // Differs from the chosen file's name, "escolhida.png", so finding it in the database proves
    // that the name was taken from the server's answer.
    const QString nomeServidor = QStringLiteral("srv_tabelas_%1.png").arg(editor);
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    // The answer is prepared in the offline rows too, where the fake server runs but the client is
    // given another address. That is what lets the test count zero uploads on it.
    servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM, RespostaSync::ok({{QStringLiteral("ficheiro"), nomeServidor}}));
    // A server that is down: a port that this test holds without listening on it, so the
    // connection is refused and no other test's server can take the port meanwhile.
    QTcpSocket portaSemServidor;
    QVERIFY(portaSemServidor.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
    sync = std::make_unique<WebSyncClient>(bd->db());
    sync->configurar(servidorLigado ? servidor.url() : QStringLiteral("http://127.0.0.1:%1").arg(portaSemServidor.localPort()),
                     QStringLiteral("chave"), 1);
    ecra->definirWebSync(sync.get());
    ecra->show();
    ecra->definirOperador(1);

    const bool artigo = editor == QLatin1String("artigo");
    if (!artigo) {
        auto *familias = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
        // The family is edited and not created, so it needs a current row first. "Vazia" is the
        // family with id 4, which the query below reads.
        familias->setCurrentCell(linhaCom(familias, QStringLiteral("Vazia")), 0);
    }
    const QString origem = criarImagem(ficheiros, QStringLiteral("escolhida.png"));
    bool temImagem = false;
    RoteiroModal roteiro({[&](QDialog *d) {
                              if (artigo) {
                                  d->findChild<QLineEdit *>(QStringLiteral("campoDesignacao"))->setText(QStringLiteral("Com foto"));
                                  escolherFamilia(d, 1);
                              }
                              d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                              // Read right after the click, so the upload, or its failure, has to
                              // be over by the time the click returns.
                              temImagem = !d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"))->pixmap().isNull();
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), artigo ? "btnNovoArtigo" : "btnEditarFamilia")->click();

    const QString img = bd->valor(artigo ? QStringLiteral("SELECT img FROM artigos WHERE designacao = 'Com foto'")
                                         : QStringLiteral("SELECT img FROM familias WHERE id = 4"))
                            .toString();
    QVERIFY(temImagem);
    if (servidorLigado) {
        QCOMPARE(img, nomeServidor);
        QCOMPARE(roteiro.mensagens, QStringList{});
        const QList<PedidoSync> pedidos = servidor.pedidos(ServidorSyncFalso::UPLOAD_IMAGEM);
        QCOMPARE(pedidos.size(), 1);
        // The upload carries the file in a part called "imagem" and under its original name; the
        // server is the one that renames it.
        QCOMPARE(pedidos.first().partes.value(0).nome, QStringLiteral("imagem"));
        QCOMPARE(pedidos.first().partes.value(0).nomeFicheiro, QStringLiteral("escolhida.png"));
    } else {
        QVERIFY2(QRegularExpression(QStringLiteral("^local_[0-9a-f]{32}\\.png$")).match(img).hasMatch(), qPrintable(img));
        QCOMPARE(roteiro.mensagens, QStringList{caixa("gestao.escolher_imagem", t("gestao.imagem_guardada_local"))});
        QCOMPARE(servidor.contar(ServidorSyncFalso::UPLOAD_IMAGEM), 0);
    }
    // Either way the picture is in the images folder under the stored name.
    QVERIFY(QFile::remove(caminhoPastaDados() + QStringLiteral("/images/") + img));
}

// The first four rows are the ways to end up without a thumbnail: no name, no file, a file outside
// the images folder, and a file that is not a picture. All must give the text and not an error.
void TstTabelasWidget::miniatura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("mostra");
    QTest::newRow("sem nome") << QString() << false;
    QTest::newRow("ficheiro que falta") << "nao_existe_tst_tabelas.png" << false;
    QTest::newRow("fora da pasta") << "../tst_tabelas_fora.png" << false;
    QTest::newRow("não é imagem") << "tst_tabelas_texto.png" << false;
    QTest::newRow("imagem") << "tst_tabelas_miniatura.png" << true;
}

void TstTabelasWidget::miniatura()
{
    QFETCH(QString, nome);
    QFETCH(bool, mostra);
    const QString imagens = caminhoPastaDados() + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(imagens));
    // A new QImage has undefined pixels until it is filled. The size of 300 by 100 is chosen to be
    // wide, so that a thumbnail with the wrong proportions is noticed.
    QImage grande(300, 100, QImage::Format_RGB32);
    grande.fill(Qt::blue);
    QVERIFY(grande.save(imagens + QStringLiteral("/tst_tabelas_miniatura.png")));
    // A real picture exactly where "../tst_tabelas_fora.png" leads from the images folder. Without
    // it that row would pass merely because the file was missing, and would not show that names
    // leading out of the folder are turned down.
    QVERIFY(grande.save(caminhoPastaDados() + QStringLiteral("/tst_tabelas_fora.png")));
    // The name ends in ".png" but the content is text, so the decision has to come from decoding
    // the file and not from its extension.
    QFile texto(imagens + QStringLiteral("/tst_tabelas_texto.png"));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("isto não é uma imagem");
    // Closed before the editor opens, so the bytes are on the disk and the editor reads the whole
    // file.
    texto.close();

    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET img = '%1' WHERE id = 1").arg(nome)));
    ecra->show();
    ecra->definirOperador(1);
    filho<QTableWidget>(ecra.get(), "tabelaArtigos")->setCurrentCell(1, 0);
    QString textoMiniatura;
    QSize tamanho;
    RoteiroModal roteiro({[&](QDialog *d) {
        auto *label = d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"));
        textoMiniatura = label->text();
        tamanho = label->pixmap().size();
        return int(QDialog::Rejected);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarArtigo")->click();
    QCOMPARE(textoMiniatura, mostra ? QString() : t("gestao.sem_imagem"));
    // The proportions are kept: 300 by 100 reduced to a width of 60 gives a height of 100 * 60 /
    // 300 = 20. A label without a picture has a null pixmap, whose size is 0 by 0.
    QCOMPARE(tamanho, mostra ? QSize(60, 20) : QSize(0, 0));
    QFile::remove(imagens + QStringLiteral("/tst_tabelas_miniatura.png"));
    QFile::remove(imagens + QStringLiteral("/tst_tabelas_texto.png"));
    QFile::remove(caminhoPastaDados() + QStringLiteral("/tst_tabelas_fora.png"));
}

// The language changes while the screen is open, so texts set at construction and texts written
// with the rows both have to be renewed. The operator has few rights, which shows that translating
// again does not bring back what was hidden.
void TstTabelasWidget::reTraducao()
{
    ecra->show();
    ecra->definirOperador(2); // users tab hidden: its title is still translated
    I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("en"));
    ecra->aplicarIdioma();
    auto *tabs = filho<QTabWidget>(ecra.get(), "tabs");
    QCOMPARE(tabs->tabText(0), I18n::t(QStringLiteral("gestao.tab_artigos")));
    // Guards the check above: if the English text were missing and Portuguese came back in its
    // place, both sides of that comparison would agree with nothing translated.
    QVERIFY(tabs->tabText(0) != I18n::dicionarioPt().value(QStringLiteral("gestao.tab_artigos")));
    QCOMPARE(tabs->tabText(3), I18n::t(QStringLiteral("gestao.config_tab_utilizadores")));
    QCOMPARE(filho<QLabel>(ecra.get(), "lblTitulo")->text(), I18n::t(QStringLiteral("tabelas.titulo")));
    QCOMPARE(filho<QComboBox>(ecra.get(), "filtroFamilia")->itemText(0), I18n::t(QStringLiteral("gestao.filtro_familia_todas")));
    QCOMPARE(filho<QLineEdit>(ecra.get(), "pesquisaArtigo")->placeholderText(), I18n::t(QStringLiteral("gestao.pesquisar_artigo")));
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    QCOMPARE(tabela->horizontalHeaderItem(5)->text(), I18n::t(QStringLiteral("gestao.col_estado")));
    // The state is text inside a row and not a heading, so it changes only if the rows are written
    // again.
    QCOMPARE(tabela->item(1, 5)->text(), I18n::t(QStringLiteral("gestao.estado_ativo")));
    QVERIFY(filho<QPushButton>(ecra.get(), "btnNovoArtigo")->isHidden());
}

// Saves pictures of the tab and then checks real repainting, which the other tests miss because
// they read the items and not the pixels.
void TstTabelasWidget::capturaDoSeparadorArtigos()
{
    ecra->definirOperador(1);
    ecra->show();
    // The window has to be exposed by the system before it can be read from the screen; until then
    // the capture could hold anything.
    QVERIFY(QTest::qWaitForWindowExposed(ecra.get()));
    const QString caminho = pastaArtefactos() + QStringLiteral("/tabelas_artigos.png");
    const QImage inteira = ecra->grab().toImage();
    QVERIFY(inteira.save(caminho));

    // The table is drawn again after a keystroke: the rows that went away are not left
    // on the screen.
    // What the window shows, not a fresh rendering of the widget.
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    // Lets the pending paint events run and then copies the table's area from the window as
    // displayed. grab() would paint the widget afresh and so hide old pixels that were left
    // behind.
    const auto noEcra = [&] {
        QCoreApplication::processEvents();
        const QPoint origem = tabela->viewport()->mapTo(ecra.get(), QPoint(0, 0));
        return ecra->screen()->grabWindow(ecra->winId(), origem.x(), origem.y(), tabela->viewport()->width(),
                                         tabela->viewport()->height()).toImage();
    };
    // Taken from row 0 and used for every row, so the strips below are right as long as the rows
    // have equal heights and the table is not scrolled.
    const int alturaLinha = tabela->rowHeight(0);
    const int linhaBolo = designacoesVisiveis(tabela).indexOf(QStringLiteral("Bolo"));
    const auto linhaNoEcra = [&](int linha) {
        const QImage imagem = noEcra();
        return imagem.copy(0, linha * alturaLinha, imagem.width(), alturaLinha);
    };
    // The same number of rows with another text.
    const QImage antes = linhaNoEcra(linhaBolo);
    // A platform that cannot read the window gives a null image. Stopping here tells that apart
    // from a repaint that failed.
    QVERIFY(!antes.isNull());
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET designacao = 'Bolo de arroz', preco1 = 9.9 WHERE id = 3")));
    filho<QPushButton>(ecra.get(), "btnAtualizar")->click();
    // The renamed article is expected at the same index, which lets the strip before and the strip
    // after be compared as the same place on the screen.
    QCOMPARE(tabela->item(linhaBolo, 1)->text(), QStringLiteral("Bolo de arroz"));
    QVERIFY(linhaNoEcra(linhaBolo) != antes);
    // Fewer rows: the places of those that went away are as empty as the table's bottom.
    filho<QLineEdit>(ecra.get(), "pesquisaArtigo")->setText(QStringLiteral("Pudim"));
    // One row is left, so the point at two and a half row heights lies in the middle of the third
    // place, which held a row before. With rows 30 high that is y = 75; its colour must equal that
    // of a point 4 pixels above the bottom, where there is no row.
    const QImage depois = noEcra();
    QCOMPARE(depois.pixelColor(depois.width() / 4, alturaLinha * 2 + alturaLinha / 2),
             depois.pixelColor(depois.width() / 4, depois.height() - 4));
    QVERIFY(ecra->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_artigos_pesquisa.png")));
}

// Supplies main with a QApplication, which widgets need before they can be created. The moc output
// is included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstTabelasWidget)
#include "tst_tabelaswidget.moc"
