// The sections and printers tabs of the management console's configuration page on a
// fixture database: their tables, the editors (proposed order, printer choice, detected
// devices, default printer), the edit and delete actions, the ids of new rows, an edit of
// a row another program deleted, and the per-printer test page. The detected printers
// and ports come from the test.

#include "app/dispositivossistema.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/impressorafalsa.h"
#include "support/roteiromodal.h"
#include "support/segundoprograma.h"
#include "support/textoteste.h"
#include "ui/management/gestaowidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

// Both lists are read by the lambdas registered in initTestCase, at the moment the program asks
// for devices. A test can therefore fill them at any point before it opens the printer editor, and
// init empties them again.
QList<ImpressoraSistema> impressorasTeste;
QList<PortaSerieSistema> portasTeste;

// Sections and printers of the tests, in place of the seeded ones. Printer 3 was
// deleted; printer 6 has a kind this program never writes.
void fixture(BdTeste &t)
{
    // QVERIFY returns from this helper only, not from the test that called it. After a failed
    // statement the failure is recorded, but the test goes on with whatever rows are in the
    // database.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    // The ids and the display order differ on purpose: sorted by `ordem` the rows are ids 2, 1, 4,
    // 5, 6. The tests address rows by position, so row 0 is Ecrã bar, row 1 Cozinha, row 2 Sem
    // destino, row 3 Parada and row 4 Estranha.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ordem, ativo, por_defeito) VALUES "
                                 "(1, 'Cozinha', 'fisica', '192.168.1.50', 2, 1, 0), "
                                 "(2, 'Ecrã bar', 'ecra', NULL, 1, 0, 1), "
                                 "(4, 'Sem destino', 'fisica', '', 3, 1, 0), "
                                 "(5, 'Parada', 'fisica', 'COM3', 4, 0, 0), "
                                 "(6, 'Estranha', 'rede', 'x', 5, 1, 0)")));
    // Pastelaria and Cozinha share order 2, so the name decides between them. The rows come out as
    // Grelha (0), Bar (1), Cozinha (2) and Pastelaria (2), and the tests use those positions.
    // Grelha's printer id 3 has no row in `impressoras`, so this insert also needs a table that
    // accepts such an id.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ordem, ativo) VALUES "
                                 "(1, 'Pastelaria', NULL, 2, 1), (2, 'Bar', 2, 1, 0), "
                                 "(3, 'Cozinha', 1, 2, 1), (4, 'Grelha', 3, 0, 1)")));
}

// Makes the row shown with `nome` current; its id, 0 when no row shows it.
int selecionarPorNome(QTableWidget *tabela, const QString &nome)
{
    // Compares the text of column 0 and stops at the first match, so the names in a table should
    // be unique. The id comes from that same cell's UserRole data. Without a match the current
    // cell is left alone, which is why callers check for a result above 0 before they press a
    // button.
    for (int linha = 0; linha < tabela->rowCount(); ++linha) {
        if (tabela->item(linha, 0)->text() == nome) {
            tabela->setCurrentCell(linha, 0);
            return tabela->item(linha, 0)->data(Qt::UserRole).toInt();
        }
    }
    return 0;
}

// Reads the texts in column order, so a comparison with the result checks the number of columns
// too. Each column must have a header item, even one with an empty text.
QStringList cabecalhos(QTableWidget *tabela)
{
    QStringList textos;
    for (int c = 0; c < tabela->columnCount(); ++c)
        textos << tabela->horizontalHeaderItem(c)->text();
    return textos;
}

} // namespace

class TstGestaoPerifericos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name. initTestCase runs once before the tests, and a slot
    // ending in _data supplies the rows for the slot of the same name without the suffix.
    void initTestCase();
    // init and cleanup run around each data row, not just around each test function, so no row
    // sees the devices or windows of the row before it.
    void init();
    void cleanup();

    void tabelaDeSeccoes();
    void novaSeccaoPropoeOrdem_data();
    void novaSeccaoPropoeOrdem();
    void seccaoComImpressoraApagada();
    void nomeEmBrancoFicaAbertoEAvisa();
    void semLinhaAtual_data();
    void semLinhaAtual();
    void eliminarPergunta_data();
    void eliminarPergunta();
    void duploCliqueEditaALinhaAtual();
    void tabelaDeImpressoras();
    void tipoDesconhecidoAbreComoFisica();
    void dispositivoDetetado_data();
    void dispositivoDetetado();
    void editorDeImpressoraGrava();
    void idApagadoNaoPassaAoNovo_data();
    void idApagadoNaoPassaAoNovo();
    void edicaoDeRegistoApagadoAvisa_data();
    void edicaoDeRegistoApagadoAvisa();
    void paginaDeTestePorImpressora();
    void paginaDeTesteFalhada();
};

void TstGestaoPerifericos::initTestCase()
{
    // Registered once for the whole run. The lambdas capture nothing and return the current
    // content of the global lists, so filling a list later needs no new registration.
    DispositivosSistema::definirFontes([] { return impressorasTeste; }, [] { return portasTeste; });
}

void TstGestaoPerifericos::init()
{
    // Without this the devices set by dispositivoDetetado would still be there for the tests that
    // run after it.
    impressorasTeste.clear();
    portasTeste.clear();
}

void TstGestaoPerifericos::cleanup()
{
    // A test's GestaoWidget is a local and is gone by now, so this loop is for windows that
    // outlive the test function. It walks a copy of the list, which closing windows does not
    // change.
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
    // The language is global and outlives the widget that used it. tabelaDeSeccoes switches it to
    // English, so this call is made here, where it runs even when a failed check ended that test
    // early.
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstGestaoPerifericos::tabelaDeSeccoes()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaSeccoes");
    QCOMPARE(tabela->rowCount(), 4);
    // By order, then name; a missing or deleted printer shows "—"; inactive rows too.
    QCOMPARE(linhaTabela(tabela, 0), (QStringList { "Grelha", "—", "0", tx("gestao.estado_ativo") }));
    QCOMPARE(linhaTabela(tabela, 1), (QStringList { "Bar", "Ecrã bar", "1", tx("gestao.estado_inativo") }));
    QCOMPARE(linhaTabela(tabela, 3), (QStringList { "Pastelaria", "—", "2", tx("gestao.estado_ativo") }));
    // The database id travels in the UserRole data of column 0. Row 0 holds id 4 and row 3 holds
    // id 1, so code that took the row position for the id would fail here. selecionarPorNome reads
    // the same data.
    QCOMPARE(tabela->item(0, 0)->data(Qt::UserRole).toInt(), 4);
    QCOMPARE(tabela->item(3, 0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(tabela->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(tabela->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
    QCOMPARE(cabecalhos(tabela),
        (QStringList { tx("gestao.col_nome"), tx("gestao.config_col_impressora"), tx("gestao.config_col_ordem"),
            tx("gestao.col_estado") }));
    QCOMPARE(tabela->editTriggers(), QAbstractItemView::NoEditTriggers);

    // After a login in another language the notices, buttons, headers and the texts in
    // the rows follow.
    I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en"));
    // Changing the global language does not alter texts already set in the widget; this call does.
    // The expected values below go through tx() after the change, so they are in the new language
    // as well.
    w.aplicarIdioma();
    QCOMPARE(cabecalhos(tabela).at(1), tx("gestao.config_col_impressora"));
    // This cell belongs to Bar, the inactive section. Its state is a translated text inside a row,
    // so translating only headers and buttons would leave it in the old language.
    QCOMPARE(tabela->item(1, 3)->text(), tx("gestao.estado_inativo"));
    QCOMPARE(filho<QLabel>(&w, "rotuloInfoSeccoes")->text(), tx("gestao.config_seccoes_info"));
    QCOMPARE(filho<QLabel>(&w, "rotuloInfoImpressoras")->text(), tx("gestao.config_impressoras_info"));
    QCOMPARE(filho<QPushButton>(&w, "botaoNovaImpressora")->text(), tx("gestao.nova_impressora"));
    QCOMPARE(filho<QPushButton>(&w, "botaoEliminarSeccao")->text(), tx("gestao.eliminar"));
    auto *impressoras = filho<QTableWidget>(&w, "tabelaImpressoras");
    // The last header is empty: column 5 holds the test buttons rather than data.
    QCOMPARE(cabecalhos(impressoras),
        (QStringList { tx("gestao.col_nome"), tx("gestao.config_col_tipo"), tx("gestao.config_col_destino"),
            tx("gestao.config_col_ordem"), tx("gestao.col_estado"), QString() }));
}

void TstGestaoPerifericos::novaSeccaoPropoeOrdem_data()
{
    // The proposal is the highest existing order plus one, held between 1 and 999. For "3,7,0"
    // that is 7 + 1 = 8; for "0,-3" it is 0 + 1 = 1; for "999" and "1500,2" the sums 1000 and 1501
    // are both cut to 999.
    QTest::addColumn<QString>("ordens");
    QTest::addColumn<int>("proposta");
    QTest::newRow("sem secções") << "" << 1;
    QTest::newRow("todas a zero ou abaixo") << "0,-3" << 1;
    QTest::newRow("a maior mais um") << "3,7,0" << 8;
    QTest::newRow("999 fica 999") << "999" << 999;
    QTest::newRow("acima do limite") << "1500,2" << 999;
}

void TstGestaoPerifericos::novaSeccaoPropoeOrdem()
{
    QFETCH(QString, ordens);
    QFETCH(int, proposta);
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    // Skipping empty parts makes "" an empty list. Otherwise it would split into one empty string
    // and the loop would try to insert a section without an order.
    const QStringList lista = ordens.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &o : lista)
        QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (nome, ordem) VALUES ('S%1', %1)").arg(o)));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // No data row expects -1, so a run in which the editor never opened fails at the comparison
    // after the click.
    int mostrada = -1;
    // The script must exist before the click, because the click returns only after the editor has
    // closed. A failed check inside the lambda leaves only the lambda, so the value needed later
    // is handed out through `mostrada`.
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        mostrada = filho<QSpinBox>(d, "caixaOrdem")->value();
        // Index 0 is the "no printer" entry, and it is stored as NULL, as the query below shows.
        QCOMPARE(filho<QComboBox>(d, "comboImpressora")->currentIndex(), 0);
        QVERIFY(filho<QCheckBox>(d, "caixaAtivo")->isChecked());
        QCOMPARE(filho<QLineEdit>(d, "campoNome")->text(), QString());
        filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("  Forno "));
    }) });
    filho<QPushButton>(&w, "botaoNovaSeccao")->click();
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.nova_seccao_titulo") });
    QCOMPARE(mostrada, proposta);
    // IFNULL turns a missing printer into the text NULL, so it can be told apart from an empty
    // value. The lookup by 'Forno' also proves that the spaces typed around the name were trimmed
    // before storing. With the orders "3,7,0" the line read is Forno|NULL|8|1.
    QCOMPARE(t.linhasTexto(QStringLiteral(
                 "SELECT nome, IFNULL(impressora_id, 'NULL'), ordem, ativo FROM seccoes WHERE nome = 'Forno'")),
        QStringList { QStringLiteral("Forno|NULL|%1|1").arg(proposta) });
    QCOMPARE(filho<QTableWidget>(&w, "tabelaSeccoes")->rowCount(), int(lista.size()) + 1);
}

void TstGestaoPerifericos::seccaoComImpressoraApagada()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaSeccoes");
    tabela->setCurrentCell(0, 0); // Grelha, whose printer 3 is gone
    QStringList escolhas;
    // The lambda changes no field, so Save stores just what the editor opened with. That shows
    // what a plain open and save does to a reference to a printer that is gone.
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        auto *combo = filho<QComboBox>(d, "comboImpressora");
        for (int i = 0; i < combo->count(); ++i)
            escolhas << combo->itemText(i);
        // No entry matches printer 3, so the choice falls back to index 0 instead of leaving the
        // combo without a selection.
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(filho<QSpinBox>(d, "caixaOrdem")->value(), 0);
    }) });
    filho<QPushButton>(&w, "botaoEditarSeccao")->click();
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.editar_seccao_titulo") });
    // Every printer, inactive ones too, in the list's order.
    QCOMPARE(escolhas,
        (QStringList {
            tx("gestao.campo_impressora_nenhuma"), "Ecrã bar", "Cozinha", "Sem destino", "Parada", "Estranha" }));
    // Saving replaced the dangling 3 with NULL and marked the row as pending for synchronisation.
    QCOMPARE(
        t.linhasTexto(QStringLiteral("SELECT IFNULL(impressora_id, 'NULL'), sync_pendente FROM seccoes WHERE id = 4")),
        QStringList { "NULL|1" });

    // The editor opens on the section's printer and saves another.
    tabela->setCurrentCell(2, 1); // Cozinha, printer 1
    RoteiroModal outro({ guardar([&](QDialog *d) {
        auto *combo = filho<QComboBox>(d, "comboImpressora");
        QCOMPARE(combo->currentText(), QStringLiteral("Cozinha"));
        // The entries carry the printer id as their data. Id 2 is Ecrã bar, which stands at index
        // 1, so looking it up by data avoids mixing up id and position.
        combo->setCurrentIndex(combo->findData(2));
        filho<QCheckBox>(d, "caixaAtivo")->setChecked(false);
    }) });
    filho<QPushButton>(&w, "botaoEditarSeccao")->click();
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome, impressora_id, ativo FROM seccoes WHERE id = 3")),
        QStringList { "Cozinha|2|0" });
    QCOMPARE(linhaTabela(tabela, 2), (QStringList { "Cozinha", "Ecrã bar", "2", tx("gestao.estado_inativo") }));
}

void TstGestaoPerifericos::nomeEmBrancoFicaAbertoEAvisa()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // Save with a blank name shows why while the editor stays open with what was typed;
    // with a name the next Save stores and closes it.
    QStringList abertosNaRecusa;
    // Builds one editor step of the script. The returned lambda runs after this one has returned,
    // so it holds its own copy of `nome`; `abertosNaRecusa` is shared by reference and collects
    // the results of both editors.
    auto editar = [&](const QString &nome) {
        return [&abertosNaRecusa, nome](QDialog *d) {
            auto *guardar = d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
            // The section editor has no such field, so the pointer is null there and the later
            // checks on it are skipped.
            auto *destino = d->findChild<QLineEdit *>(QStringLiteral("campoDestino")); // the printer's only
            if (destino)
                destino->setText(QStringLiteral("COM7"));
            filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("   "));
            // This click opens the error box while the present step is still running, and the next
            // script entry answers it. That is why the script alternates an editor step with an
            // ok().
            guardar->click();
            // The dialog's name is recorded only when it has not been accepted and still holds the
            // blank name, and for a printer also COM7. A missing name in the list then tells which
            // editor closed or lost its content.
            if (d->result() != QDialog::Accepted && filho<QLineEdit>(d, "campoNome")->text() == QLatin1String("   ")
                && (!destino || destino->text() == QLatin1String("COM7")))
                abertosNaRecusa << d->objectName();
            filho<QLineEdit>(d, "campoNome")->setText(nome);
            guardar->click();
            // The step pressed Save itself, so it hands back the result the dialog already has
            // instead of imposing one.
            return d->result();
        };
    };
    RoteiroModal roteiro({ editar(QStringLiteral("Sobremesas")), RoteiroModal::ok(), editar(QStringLiteral("Talões")),
        RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoNovaSeccao")->click();
    filho<QPushButton>(&w, "botaoNovaImpressora")->click();
    QCOMPARE(roteiro.mensagens,
        (QStringList { caixa(tx("comum.erro"), tx("erro.nome_obrigatorio")),
            caixa(tx("comum.erro"), tx("erro.nome_obrigatorio")) }));
    QCOMPARE(roteiro.classes, (QStringList { "QDialog", "QMessageBox", "QDialog", "QMessageBox" }));
    // One entry for each editor, in the order in which the buttons were clicked, so both stayed
    // open after the refusal.
    QCOMPARE(abertosNaRecusa, (QStringList { "dialogoSeccao", "dialogoImpressora" }));
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE nome = 'Sobremesas'")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM impressoras WHERE nome = 'Talões' AND destino = 'COM7'"))
                 .toInt(),
        1);
}

void TstGestaoPerifericos::semLinhaAtual_data()
{
    // tx() is evaluated here, before the data rows run, so the messages match only while the
    // language stays the same until the test shows them.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("editar secção") << "botaoEditarSeccao" << caixa(tx("gestao.editar"), tx("gestao.selecionar_seccao"));
    QTest::newRow("eliminar secção") << "botaoEliminarSeccao"
                                     << caixa(tx("gestao.eliminar_seccao_titulo"), tx("gestao.selecionar_seccao"));
    QTest::newRow("editar impressora") << "botaoEditarImpressora"
                                       << caixa(tx("gestao.editar"), tx("gestao.selecionar_impressora"));
    QTest::newRow("eliminar impressora") << "botaoEliminarImpressora"
                                         << caixa(tx("gestao.eliminar_titulo"), tx("gestao.selecionar_impressora"));
}

void TstGestaoPerifericos::semLinhaAtual()
{
    QFETCH(QString, botao);
    QFETCH(QString, mensagem);
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // Nothing is selected after atualizarTudo, and the test depends on that: refreshing must not
    // make a row current. One ok() is enough, because the notice is the only dialog; an editor or
    // a delete question opening after it would be unexpected.
    RoteiroModal roteiro({ RoteiroModal::ok() });
    filho<QPushButton>(&w, qPrintable(botao))->click();
    QCOMPARE(roteiro.mensagens, QStringList { mensagem });
    QCOMPARE(roteiro.inesperados, 0);
}

void TstGestaoPerifericos::eliminarPergunta_data()
{
    QTest::addColumn<bool>("impressora");
    QTest::addColumn<bool>("sim");
    QTest::newRow("secção, não") << false << false;
    QTest::newRow("secção, sim") << false << true;
    QTest::newRow("impressora, não") << true << false;
    QTest::newRow("impressora, sim") << true << true;
}

void TstGestaoPerifericos::eliminarPergunta()
{
    QFETCH(bool, impressora);
    QFETCH(bool, sim);
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, impressora ? "tabelaImpressoras" : "tabelaSeccoes");
    const int linhas = tabela->rowCount();
    // Column 2 is used so that the deletion has to find the record from the row, whichever cell is
    // current.
    tabela->setCurrentCell(1, 2); // Bar, or the printer Cozinha
    // Read before the click, because a confirmed deletion removes this row from the table.
    const QString nome = tabela->item(1, 0)->text();
    bool naoPorDefeito = false;
    // The outcome is kept in a variable and checked after the click, since a step has to return
    // the dialog's answer. A missing button counts as not default.
    RoteiroModal roteiro({ [&](QDialog *d) {
        auto *nao = d->findChild<QPushButton *>(QStringLiteral("botaoNao"));
        naoPorDefeito = nao && nao->isDefault();
        // responder(sim) yields a step; calling it with the same dialog gives the answer once the
        // default button has been looked at.
        return responder(sim)(d);
    } });
    filho<QPushButton>(&w, impressora ? "botaoEliminarImpressora" : "botaoEliminarSeccao")->click();
    // "No" must be the default, so that pressing Enter by habit does not delete the record.
    QVERIFY(naoPorDefeito);
    const QVariantMap vars { { QStringLiteral("nome"), nome } };
    QCOMPARE(roteiro.mensagens,
        QStringList { impressora
                ? caixa(tx("gestao.eliminar_impressora_titulo"), tx("gestao.eliminar_impressora_msg", vars))
                : caixa(tx("gestao.eliminar_seccao_titulo"), tx("gestao.eliminar_seccao_msg", vars)) });
    const QString restantes = impressora ? QStringLiteral("SELECT COUNT(*) FROM impressoras WHERE nome = 'Cozinha'")
                                         : QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE nome = 'Bar'");
    QCOMPARE(t.valor(restantes).toInt(), sim ? 0 : 1);
    QCOMPARE(tabela->rowCount(), sim ? linhas - 1 : linhas);
    if (sim && impressora) {
        // The section that printed there now shows no printer.
        auto *seccoes = filho<QTableWidget>(&w, "tabelaSeccoes");
        // Row 2 of the sections is Cozinha, which used printer 1. Deleting a printer therefore has
        // to refresh the sections table as well as its own.
        QCOMPARE(linhaTabela(seccoes, 2).at(1), QStringLiteral("—"));
    }
}

void TstGestaoPerifericos::duploCliqueEditaALinhaAtual()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    for (const char *nomeTabela : { "tabelaSeccoes", "tabelaImpressoras" }) {
        auto *tabela = filho<QTableWidget>(&w, nomeTabela);
        // Cell (2, 3) exists in both tables: the state of section Cozinha and the order of printer
        // Sem destino. The current cell is set by hand because emitting the signal, unlike a real
        // double click, does not move it.
        tabela->setCurrentCell(2, 3);
        QString nome;
        RoteiroModal roteiro({ [&](QDialog *d) {
            nome = filho<QLineEdit>(d, "campoNome")->text();
            // Rejecting closes the editor without saving, so both tables keep their rows for the
            // comparison that follows.
            return int(QDialog::Rejected);
        } });
        emit tabela->itemDoubleClicked(tabela->item(2, 3));
        QCOMPARE(nome, tabela->item(2, 0)->text());
    }
    // A cancelled edit must not mark a section for synchronisation.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM seccoes WHERE sync_pendente = 1")).toInt(), 0);
}

void TstGestaoPerifericos::tabelaDeImpressoras()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaImpressoras");
    QCOMPARE(tabela->rowCount(), 5);
    const QString fisica = tx("gestao.config_tipo_fisica");
    const QString ecra = tx("gestao.config_tipo_ecra");
    QCOMPARE(linhaTabela(tabela, 0), (QStringList { "Ecrã bar", ecra, "—", "1", tx("gestao.estado_inativo"), "" }));
    QCOMPARE(linhaTabela(tabela, 1),
        (QStringList { "Cozinha", fisica, "192.168.1.50", "2", tx("gestao.estado_ativo"), "" }));
    // An empty destination is shown like a NULL one, with a dash.
    QCOMPARE(linhaTabela(tabela, 2).mid(0, 3), (QStringList { "Sem destino", fisica, "—" }));
    // The unknown kind 'rede' is listed as a screen, although its editor opens on the physical
    // kind, as tipoDesconhecidoAbreComoFisica checks. Both behaviours are expected, so changing
    // one side means deciding on the other.
    QCOMPARE(linhaTabela(tabela, 4).mid(0, 3), (QStringList { "Estranha", ecra, "x" }));
    QCOMPARE(tabela->item(1, 0)->data(Qt::UserRole).toInt(), 1);
    QCOMPARE(tabela->verticalHeader()->defaultSectionSize(), 40);
    // A test button on every "fisica" printer with a destination, active or not.
    QList<bool> comBotao;
    for (int i = 0; i < tabela->rowCount(); ++i) {
        // The cast gives null both for a cell without a widget and for one holding some other
        // widget, so only a real button counts.
        auto *botao = qobject_cast<QPushButton *>(tabela->cellWidget(i, 5));
        comBotao << (botao != nullptr);
        if (botao)
            QCOMPARE(botao->text(), tx("gestao.config_testar_botao"));
    }
    // By row: Ecrã bar is a screen, Cozinha has an address, Sem destino has an empty one, Parada
    // has COM3 although inactive, and Estranha has a destination but not the kind 'fisica'.
    QCOMPARE(comBotao, (QList<bool> { false, true, false, true, false }));

    // A refresh after the destination is gone takes the button away.
    QVERIFY(t.sql(QStringLiteral("UPDATE impressoras SET destino = NULL WHERE id = 1")));
    // The row is still there, so the refresh has to remove the old cell widget explicitly or
    // rebuild the row; otherwise the button would stay.
    w.atualizarTudo();
    QVERIFY(!tabela->cellWidget(1, 5));
    QCOMPARE(tabela->item(1, 2)->text(), QStringLiteral("—"));
}

void TstGestaoPerifericos::tipoDesconhecidoAbreComoFisica()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaImpressoras");
    QList<int> tipos;
    // One lambda serves all three editors. It rejects them, so reading the kind of Estranha does
    // not rewrite it in the database.
    const auto lerTipo = [&](QDialog *d) {
        tipos << filho<QComboBox>(d, "comboTipo")->currentIndex();
        return int(QDialog::Rejected);
    };
    RoteiroModal roteiro({ lerTipo, lerTipo, lerTipo });
    for (int l : { 4, 0, 1 }) { // Estranha, Ecrã bar, Cozinha
        tabela->setCurrentCell(l, 0);
        filho<QPushButton>(&w, "botaoEditarImpressora")->click();
    }
    // Index 0 is the physical kind and index 1 the screen. The results follow the visiting order
    // 4, 0, 1: the unknown kind gives 0, Ecrã bar gives 1 and Cozinha gives 0.
    QCOMPARE(tipos, (QList<int> { 0, 1, 0 }));
    QCOMPARE(roteiro.titulos.at(0), tx("gestao.editar_impressora_titulo"));
}

void TstGestaoPerifericos::dispositivoDetetado_data()
{
    // `escolha` is an index in the list of detected devices: 0 is the prompt, 1 and 2 are the
    // printers, 3 and 4 the ports. A chosen device always replaces the destination, while it fills
    // the name only when that is blank, and two spaces count as blank.
    QTest::addColumn<QString>("nomeInicial");
    QTest::addColumn<int>("escolha");
    QTest::addColumn<QString>("destino");
    QTest::addColumn<QString>("nome");
    QTest::newRow("porta com nome em branco") << "  " << 3 << "COM3"
                                              << "COM3";
    QTest::newRow("porta não troca um nome") << "Cozinha" << 3 << "COM3"
                                             << "Cozinha";
    QTest::newRow("impressora do sistema") << "" << 1 << "EPSON TM-T20"
                                           << "EPSON TM-T20";
    QTest::newRow("porta sem descrição") << "" << 4 << "ttyUSB0"
                                         << "ttyUSB0";
    QTest::newRow("a primeira não muda nada") << "" << 0 << "10.0.0.1"
                                              << "";
}

void TstGestaoPerifericos::dispositivoDetetado()
{
    QFETCH(QString, nomeInicial);
    QFETCH(int, escolha);
    QFETCH(QString, destino);
    QFETCH(QString, nome);
    // The printers come before the ports in the combo, which gives the indexes used in the data
    // rows. "com3" is lower case here and is expected back as COM3, while ttyUSB0 keeps its case.
    impressorasTeste = { { QStringLiteral("EPSON TM-T20"), true }, { QStringLiteral("PDF"), false } };
    portasTeste
        = { { QStringLiteral("com3"), QStringLiteral("USB Serial") }, { QStringLiteral("ttyUSB0"), QString() } };
    BdTeste t;
    // No refresh is made: the editor must list the detected devices even if the tables were not
    // loaded first.
    GestaoWidget w(t.db());
    QStringList textos;
    QString destinoLido;
    QString nomeLido;
    RoteiroModal roteiro({ [&](QDialog *d) {
        auto *combo = filho<QComboBox>(d, "comboDetectados");
        for (int i = 0; i < combo->count(); ++i)
            textos << combo->itemText(i);
        filho<QLineEdit>(d, "campoNome")->setText(nomeInicial);
        // A destination typed beforehand shows whether a choice overwrites it. Choosing a device
        // replaces it; choosing the prompt must leave it.
        filho<QLineEdit>(d, "campoDestino")->setText(QStringLiteral("10.0.0.1"));
        combo->setCurrentIndex(escolha == 0 ? 1 : 0); // away first, so choosing 0 is a change
        if (escolha == 0) {
            // Moving to entry 1 has already put EPSON TM-T20 in the destination, and in the blank
            // name too. The starting values are restored here, so what is read later shows the
            // effect of choosing 0 alone.
            filho<QLineEdit>(d, "campoDestino")->setText(QStringLiteral("10.0.0.1"));
            filho<QLineEdit>(d, "campoNome")->setText(nomeInicial);
        }
        combo->setCurrentIndex(escolha);
        destinoLido = filho<QLineEdit>(d, "campoDestino")->text();
        // Trimmed because the data rows give names without surrounding spaces.
        nomeLido = filho<QLineEdit>(d, "campoNome")->text().trimmed();
        return int(QDialog::Rejected);
    } });
    filho<QPushButton>(&w, "botaoNovaImpressora")->click();
    QCOMPARE(destinoLido, destino);
    QCOMPARE(nomeLido, nome);
    // The description follows the port after a dash, and without a description the dash is left
    // out too.
    QCOMPARE(textos,
        (QStringList { tx("gestao.imp_escolher_detectado"), QStringLiteral("🖨️ EPSON TM-T20"),
            QStringLiteral("🖨️ PDF"), QStringLiteral("🔌 COM3 — USB Serial"), QStringLiteral("🔌 ttyUSB0") }));
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.nova_impressora_titulo") });
}

void TstGestaoPerifericos::editorDeImpressoraGrava()
{
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    RoteiroModal roteiro({ guardar([](QDialog *d) {
        QCOMPARE(filho<QComboBox>(d, "comboTipo")->currentIndex(), 0);
        // A new printer starts at order 0, unlike a new section, which gets a proposal from the
        // existing orders.
        QCOMPARE(filho<QSpinBox>(d, "caixaOrdem")->value(), 0);
        QVERIFY(!filho<QCheckBox>(d, "caixaPorDefeito")->isChecked());
        filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral(" Bar "));
        filho<QComboBox>(d, "comboTipo")->setCurrentIndex(1);
        filho<QLineEdit>(d, "campoDestino")->setText(QStringLiteral(" 10.0.0.9 "));
        filho<QSpinBox>(d, "caixaOrdem")->setValue(3);
        filho<QCheckBox>(d, "caixaPorDefeito")->setChecked(true);
    }) });
    filho<QPushButton>(&w, "botaoNovaImpressora")->click();
    // The fixture's highest id is 6, so `id > 6` picks only the new row. Name and destination
    // arrive trimmed, and a screen keeps the destination typed for it.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome, tipo, destino, ordem, ativo, por_defeito, sync_pendente "
                                          "FROM impressoras WHERE id > 6")),
        QStringList { "Bar|ecra|10.0.0.9|3|1|1|1" });
    // Printer 2 was the default in the fixture. Saving another printer as default has to clear it,
    // so that two defaults do not exist at once.
    QCOMPARE(t.valor(QStringLiteral("SELECT por_defeito FROM impressoras WHERE id = 2")).toInt(), 0);
    QCOMPARE(filho<QTableWidget>(&w, "tabelaImpressoras")->rowCount(), 6);

    // A renamed printer shows its new name in the sections list at once.
    auto *tabela = filho<QTableWidget>(&w, "tabelaImpressoras");
    // The new printer has order 3 and sorts after Cozinha with order 2, so Cozinha is still in row
    // 1.
    tabela->setCurrentCell(1, 0); // Cozinha
    RoteiroModal renomear({ guardar([](QDialog *d) {
        QCOMPARE(filho<QLineEdit>(d, "campoDestino")->text(), QStringLiteral("192.168.1.50"));
        filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Cozinha quente"));
    }) });
    filho<QPushButton>(&w, "botaoEditarImpressora")->click();
    QCOMPARE(linhaTabela(filho<QTableWidget>(&w, "tabelaSeccoes"), 2).at(1), QStringLiteral("Cozinha quente"));
}

void TstGestaoPerifericos::idApagadoNaoPassaAoNovo_data()
{
    // Printer Bar and section Bebidas hold the highest ids; beer goes to Bebidas, which
    // prints to Bar. Through the tabs the row `apagar` is deleted and a new one made; then
    // beer's route to production is `rota` (section|kind|destination, empty for none).
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("apagar");
    QTest::addColumn<QString>("rota");
    // When the printer goes, the section stays in the route, with the kind ecra and an empty
    // destination. When the section itself goes, beer has no route at all, which is the empty
    // string.
    QTest::newRow("impressora") << "Impressora" << "Bar" << "Bebidas|ecra|";
    QTest::newRow("secção") << "Seccao" << "Bebidas" << "";
}

// The bar's tickets must not come out of a new receipt printer, nor the beers go to a new
// desserts section.
void TstGestaoPerifericos::idApagadoNaoPassaAoNovo()
{
    QFETCH(QString, objeto);
    QFETCH(QString, apagar);
    QFETCH(QString, rota);
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES "
                                 "(1, 'Cozinha', 'fisica', '10.0.0.1'), (2, 'Bar', 'fisica', '10.0.0.2')")));
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO seccoes (id, nome, impressora_id, ordem) VALUES (1, 'Cozinha', 1, 1), (2, 'Bebidas', 2, 2)")));
    QVariant cerveja;
    // `cerveja` receives the id of the new article, which is the key looked up in the routes at
    // the end.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, seccao_id) VALUES ('CER', 'Cerveja', 2)"),
        {}, &cerveja));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    const bool impressora = objeto == QLatin1String("Impressora");
    auto *tabela = filho<QTableWidget>(&w, impressora ? "tabelaImpressoras" : "tabelaSeccoes");
    // The row is found by name, as the two tables are sorted and this test should not depend on
    // where the row stands.
    QVERIFY(selecionarPorNome(tabela, apagar) > 0);
    RoteiroModal eliminar({ responder(true) });
    filho<QPushButton>(&w, qPrintable(QStringLiteral("botaoEliminar") + objeto))->click();
    RoteiroModal nova({ guardar([&](QDialog *d) {
        filho<QLineEdit>(d, "campoNome")->setText(impressora ? QStringLiteral("Recibos") : QStringLiteral("Sobremesas"));
        if (impressora)
            filho<QLineEdit>(d, "campoDestino")->setText(QStringLiteral("10.0.0.3"));
    }) });
    filho<QPushButton>(&w, qPrintable(QStringLiteral("botaoNova") + objeto))->click();
    QCOMPARE(eliminar.inesperados + nova.inesperados, 0);
    // Two rows at the start, one deleted and one added. A wrong count would mean that one of the
    // two actions did not take place.
    QCOMPARE(tabela->rowCount(), 2);

    const QMap<int, RotaProducao> rotas = t.db()->rotasArtigosSeccao();
    const auto r = rotas.constFind(cerveja.toInt());
    // An article missing from the map gives an empty string, whereas a route with three empty
    // fields would give "||", so the two cases cannot be confused.
    const QString lida
        = r == rotas.constEnd() ? QString() : QStringList { r->seccao, r->tipo, r->destino }.join(QLatin1Char('|'));
    QCOMPARE(lida, rota);
    // The section whose printer was deleted shows none until one is chosen.
    if (impressora) {
        auto *seccoes = filho<QTableWidget>(&w, "tabelaSeccoes");
        // The row is looked up again, because the tables were refreshed after the deletion, and
        // the call also makes it the current row used on the next line.
        QVERIFY(selecionarPorNome(seccoes, QStringLiteral("Bebidas")) > 0);
        QCOMPARE(seccoes->item(seccoes->currentRow(), 1)->text(), QStringLiteral("—"));
    }
}

void TstGestaoPerifericos::edicaoDeRegistoApagadoAvisa_data()
{
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("tabelaBd");
    // The message is stored as a translation key and resolved in the test itself.
    QTest::addColumn<QString>("chave");
    QTest::newRow("secção") << "Seccao" << "seccoes" << "gestao.seccao_ja_nao_existe";
    QTest::newRow("impressora") << "Impressora" << "impressoras" << "gestao.impressora_ja_nao_existe";
}

// Another program deletes the row while its editor is open: Save says the row is gone,
// writes nothing and leaves the editor open with what was typed; the list drops the row.
void TstGestaoPerifericos::edicaoDeRegistoApagadoAvisa()
{
    QFETCH(QString, objeto);
    QFETCH(QString, tabelaBd);
    QFETCH(QString, chave);
    BdTeste t;
    fixture(t);
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, objeto == QLatin1String("Seccao") ? "tabelaSeccoes" : "tabelaImpressoras");
    const int linhas = tabela->rowCount();
    // Both tables have a Cozinha, with id 3 as a section and id 1 as a printer. The id is needed
    // for the deletion made from outside.
    const int id = selecionarPorNome(tabela, QStringLiteral("Cozinha"));
    QVERIFY(id > 0);
    // The other process opens the same database file. It is started before the click, so that it
    // is ready to take the command while the editor blocks this test.
    SegundoPrograma outro(QStringLiteral("aberto"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QString mantido;
    // The deletion has to fall between the opening of the editor and Save: earlier the editor
    // would have no row to load, later the save would succeed. The first step types and deletes,
    // guardar then saves, ok() closes the notice, and the third step meets the editor that is
    // still open, reads it and cancels.
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
                              filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Cozinha quente"));
                              QCOMPARE(outro.pedir(QStringLiteral("sql DELETE FROM %1 WHERE id = %2")
                                                       .arg(tabelaBd)
                                                       .arg(id)
                                                       .toUtf8()),
                                  QStringLiteral("ok"));
                          }),
        RoteiroModal::ok(),
        [&](QDialog *d) {
            mantido = filho<QLineEdit>(d, "campoNome")->text();
            return int(QDialog::Rejected);
        } });
    filho<QPushButton>(&w, qPrintable(QStringLiteral("botaoEditar") + objeto))->click();
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("comum.erro"), tx(qPrintable(chave))) });
    // The second QDialog is the same editor coming back to the script after the notice, which
    // shows that the refused Save did not close it.
    QCOMPARE(roteiro.classes, (QStringList { "QDialog", "QMessageBox", "QDialog" }));
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(mantido, QStringLiteral("Cozinha quente"));
    // The pattern matches both the old name and "Cozinha quente". A count of 0 therefore shows
    // that Save did not insert the row again under the new name.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE nome LIKE 'Cozinha%'").arg(tabelaBd)).toInt(), 0);
    // The editor ended in a cancel, so the list has to be refreshed even though nothing was saved.
    QCOMPARE(tabela->rowCount(), linhas - 1);
}

void TstGestaoPerifericos::paginaDeTestePorImpressora()
{
    BdTeste t;
    ImpressoraFalsa primeira;
    ImpressoraFalsa segunda;
    QVERIFY(primeira.iniciar());
    QVERIFY(segunda.iniciar());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    // Both destinations are passed in a single arg() call, so text from the first one cannot be
    // taken for the place of the second.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ordem) VALUES "
                                 "(7, 'Primeira', 'fisica', '%1', 1), (8, 'Segunda', 'fisica', '%2', 2)")
                      .arg(primeira.destino(), segunda.destino())));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    auto *tabela = filho<QTableWidget>(&w, "tabelaImpressoras");
    // A pull reorders the printers while the tab still shows the old order: the button of
    // the first row still prints to the printer that row showed.
    QVERIFY(t.sql(QStringLiteral("UPDATE impressoras SET ordem = 3 WHERE id = 7")));
    RoteiroModal roteiro({ RoteiroModal::ok() });
    qobject_cast<QPushButton *>(tabela->cellWidget(0, 5))->click();
    // The connection has to be waited for before its bytes are compared.
    QVERIFY(primeira.esperarLigacoes(1));
    QCOMPARE(segunda.ligacoes().size(), 0);
    QCOMPARE(primeira.ligacoes().at(0), bytesPaginaTeste("Impressora: Primeira", primeira.destino()));
    QCOMPARE(
        roteiro.mensagens, QStringList { caixa(tx("gestao.config_tab_impressoras"), tx("gestao.config_teste_ok")) });

    // A printer deleted meanwhile: its button does nothing.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras WHERE id = 8")));
    // An empty script: a dialog opening here would leave its class in `nada`. Row 1 still belongs
    // to Segunda only because the first test page did not refresh the table; sorted again, that
    // row would be Primeira.
    RoteiroModal nada;
    qobject_cast<QPushButton *>(tabela->cellWidget(1, 5))->click();
    QCOMPARE(nada.classes, QStringList());
}

void TstGestaoPerifericos::paginaDeTesteFalhada()
{
    BdTeste t;
    ImpressoraFalsa recusa;
    QVERIFY(recusa.iniciar(ImpressoraFalsa::Modo::Recusar));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(
        t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES (1, 'Morta', 'fisica', '%1')")
                  .arg(recusa.destino())));
    GestaoWidget w(t.db());
    w.atualizarTudo();
    // Starts on a value different from the expected one, so the comparison also fails when no
    // message box appeared.
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    RoteiroModal roteiro({ [&](QDialog *d) {
        icone = qobject_cast<QMessageBox *>(d)->icon();
        return int(QMessageBox::Ok);
    } });
    qobject_cast<QPushButton *>(filho<QTableWidget>(&w, "tabelaImpressoras")->cellWidget(0, 5))->click();
    QCOMPARE(icone, QMessageBox::Warning);
    QCOMPARE(roteiro.mensagens.size(), 1);
    // A recorded message is the title, a '|' and the text. The wording of the failure is left
    // open: it must sit under the printers title, must not be the success text and, by its length,
    // must not be empty.
    QVERIFY(roteiro.mensagens.at(0).startsWith(tx("gestao.config_tab_impressoras") + QLatin1Char('|')));
    QVERIFY(!roteiro.mensagens.at(0).endsWith(tx("gestao.config_teste_ok")));
    QVERIFY(roteiro.mensagens.at(0).size() > tx("gestao.config_tab_impressoras").size() + 1);
}

int main(int argc, char **argv)
{
    // The test executable also serves as the second program that edicaoDeRegistoApagadoAvisa
    // starts. That role is checked first, because a process can have only one application object
    // and this one needs no windows; it returns without running the tests.
    if (ehSegundoPrograma()) {
        QCoreApplication app(argc, argv);
        return executarSegundoPrograma();
    }
    // As QTEST_MAIN sets it up.
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Created after the application object, since the tests build widgets and these need a
    // QApplication.
    TstGestaoPerifericos teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_gestaoperifericos.moc"
