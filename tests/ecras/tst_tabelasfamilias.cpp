// The catalogue screen's families tab (colour cell, counts, editor with colour text,
// swatch, colour dialog and picture, delete) and kitchen comments tab (placeholder row,
// editor, delete, no permission gate).

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/roteiromodal.h"
#include "support/tabelasteste.h"
#include "sync/websyncclient.h"
#include "ui/management/tabelaswidget.h"

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace tabelasteste;

namespace {

// The background colour of a swatch, as its style sheet paints it.
QString corDaAmostra(QDialog *d)
{
    // The button is looked up by object name and used at once, so `d` must be a dialog that holds
    // a botaoAmostraCor.
    const QString estilo = d->findChild<QPushButton *>(QStringLiteral("botaoAmostraCor"))->styleSheet();
    // Captures the six digits with their hash. The pattern takes lower case only; a style sheet
    // without such a background gives an empty string, which then fails the caller's comparison.
    return QRegularExpression(QStringLiteral("background: (#[0-9a-f]{6});")).match(estilo).captured(1);
}

// Answers the colour dialog with `cor`, or cancels it when `cor` is invalid.
RoteiroModal::Passo responderCor(const QColor &cor, QString *inicial = nullptr)
{
    // The step runs later, when the dialog opens, so `cor` is copied. For `inicial` only the
    // pointer is copied: the string it points to must outlive the modal run.
    return [cor, inicial](QDialog *d) {
        // A dialog of another class is turned down and `inicial` stays untouched, so the caller's
        // comparison of the recorded text fails.
        auto *seletor = qobject_cast<QColorDialog *>(d);
        if (!seletor)
            return int(QDialog::Rejected);
        // Read before the colour is changed, so it records what the dialog opened on, as
        // "#rrggbb|title". QColor::name() leaves out the alpha.
        if (inicial)
            *inicial = seletor->currentColor().name() + QLatin1Char('|') + seletor->windowTitle();
        // A default-built QColor() is invalid, which is how a caller asks for a cancel.
        if (!cor.isValid())
            return int(QDialog::Rejected);
        seletor->setCurrentColor(cor);
        return int(QDialog::Accepted);
    };
}

} // namespace

// Tests of the two tabs through the real widgets, with results read back from the database. Qt
// Test runs init() and cleanup() around each test function and each data row, so a row such as
// "vazia" gets its own database and screen. A test normally prepares rows with SQL, calls abrir(),
// scripts the modal answers in a RoteiroModal and then clicks; the script must exist before the
// click, since the click does not return until its modal dialogs are closed.
class TstTabelasFamilias : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void tabelaDeFamilias();
    void celulaDaCor_data();
    void celulaDaCor();
    void amostraDaCor_data();
    void amostraDaCor();
    void novaFamiliaComCorPadrao();
    void dialogoDeCor();
    void corInvalidaGuardadaComoEscrita();
    void nomeVazioRecusado();
    void eliminarFamilia();
    void permissaoRecusada();
    void imagemDaFamilia();
    void imagemEscolhidaECancelada();

    void comentarioSemLinhas();
    void comentarioNovoEEditado();
    void comentarioDeEspacosRecusado();
    void eliminarComentario();
    void comentariosSemPermissao();
    void capturas_data();
    void capturas();

private:
    void abrir(int operador);

    // The screen and the sync client are both built on this database, so it has to outlive them;
    // cleanup() keeps that order.
    std::unique_ptr<BdTeste> bd;
    std::unique_ptr<TabelasWidget> ecra;
    // Null unless a test creates it. The screen receives it as a raw pointer through
    // definirWebSync(), so ownership stays here.
    std::unique_ptr<WebSyncClient> sync;
    // Source pictures for the file picker. It belongs to the test object and is not emptied by
    // cleanup(), so tests give their files different names.
    QTemporaryDir ficheiros;
};

void TstTabelasFamilias::init()
{
    bd = std::make_unique<BdTeste>();
    // A failed check returns from init(), and Qt Test then skips the test function, so no test
    // runs with a null `ecra`.
    QVERIFY(bd->ok());
    AppFiscal::carregar(bd->db());
    // The language is process-wide, so it is loaded from the new database before the screen is
    // built and before a test compares texts through t().
    I18n::carregarIdiomaGlobal(bd->db());
    criarUtilizadores(*bd);
    criarCatalogo(*bd);
    ecra = std::make_unique<TabelasWidget>(bd->db());
    ecra->resize(1100, 700);
}

void TstTabelasFamilias::cleanup()
{
    // The screen goes first because it holds raw access to the sync client and the database; the
    // database goes last because the client was built on it too.
    ecra.reset();
    sync.reset();
    bd.reset();
    // The language outlives the fixture: capturas() can leave it at "nl", for example. It is
    // loaded again here without the database that has just been released.
    I18n::carregarIdiomaGlobal(nullptr);
}

// Shows the screen and signs in an operator: 1 may edit articles, 2 has a role that forbids it.
// Rows inserted with SQL after this call need a press of btnAtualizar, as comentarioNovoEEditado()
// does.
void TstTabelasFamilias::abrir(int operador)
{
    ecra->show();
    ecra->definirOperador(operador);
}

void TstTabelasFamilias::tabelaDeFamilias()
{
    // A deleted article in family 1. If it were counted, the Bebidas row would read 1|3 or 2|3
    // instead of the expected 1|2.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (codigo, designacao, familia, apagado) VALUES ('99', 'Apagado', 1, 1)")));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO familias (id, nome, ativo) VALUES (9, 'Antiga', 0)")));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    QCOMPARE(tabela->columnCount(), 4);
    QCOMPARE(tabela->horizontalHeaderItem(1)->text(), t("gestao.col_cor"));
    QCOMPARE(tabela->horizontalHeaderItem(2)->text(), t("gestao.col_ativos"));
    QCOMPARE(tabela->editTriggers(), QAbstractItemView::NoEditTriggers);
    QStringList linhas;
    // Flattens each row to id|name|active|total, so one comparison covers content and order. The
    // id travels in the name cell's Qt::UserRole. Column 1, the colour, is left to celulaDaCor().
    for (int r = 0; r < tabela->rowCount(); ++r) {
        linhas << QStringLiteral("%1|%2|%3|%4").arg(tabela->item(r, 0)->data(Qt::UserRole).toInt())
                      .arg(tabela->item(r, 0)->text(), tabela->item(r, 2)->text(), tabela->item(r, 3)->text());
    }
    // By name; switched-off families too; deleted articles count nowhere, switched-off
    // ones in the total only.
    QCOMPARE(linhas, (QStringList{"9|Antiga|0|0", "1|Bebidas|1|2", "2|Doces|1|1", "3|Doces|1|1", "4|Vazia|0|0"}));
    QCOMPARE(tabela->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
}

// `pintada` tells whether QColor can read the text. "red" is a known colour name and "verde" is
// not; "#12" has two digits, and the shortest hexadecimal form has three.
void TstTabelasFamilias::celulaDaCor_data()
{
    QTest::addColumn<QString>("cor");
    QTest::addColumn<bool>("pintada");
    QTest::newRow("hexadecimal") << "#00ff00" << true;
    QTest::newRow("nome de cor") << "red" << true;
    QTest::newRow("nome que não é cor") << "verde" << false;
    QTest::newRow("hexadecimal curto demais") << "#12" << false;
    QTest::newRow("vazia") << "" << false;
}

void TstTabelasFamilias::celulaDaCor()
{
    QFETCH(QString, cor);
    QFETCH(bool, pintada);
    // The empty case is stored here as '', an empty string, whereas amostraDaCor() turns it into
    // NULL.
    QVERIFY(bd->sql(QStringLiteral("UPDATE familias SET cor_hex = '%1' WHERE id = 1").arg(cor)));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    const QTableWidgetItem *celula = tabela->item(linhaCom(tabela, QStringLiteral("Bebidas")), 1);
    QCOMPARE(celula->text(), cor);
    // An item whose brush was never set reports Qt::NoBrush, so the style tells painted from
    // unpainted. Background and foreground must agree: white text without a fill would be hard to
    // read.
    QCOMPARE(celula->background().style() != Qt::NoBrush, pintada);
    QCOMPARE(celula->foreground().style() != Qt::NoBrush, pintada);
    if (pintada) {
        // Compares colours, not texts: for "red" the cell still shows "red" while its fill equals
        // #ff0000.
        QCOMPARE(celula->background().color(), QColor(cor));
        QCOMPARE(celula->foreground().color(), QColor(Qt::white));
    }
}

// Three values per row: what the database holds, what the editor's text field shows and what the
// swatch paints. The field can differ from the swatch, since it keeps text that is no colour.
void TstTabelasFamilias::amostraDaCor_data()
{
    QTest::addColumn<QString>("guardada");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("amostra");
    QTest::newRow("hexadecimal") << "#2980b9" << "#2980b9" << "#2980b9";
    // Eight digits are read as alpha, red, green, blue: 80 is the alpha and ff0000 the colour. The
    // field keeps all eight digits, the swatch paints only the last six.
    QTest::newRow("com transparência") << "#80ff0000" << "#80ff0000" << "#ff0000";
    QTest::newRow("nome de cor") << "red" << "red" << "#ff0000";
    // With no stored colour the default goes into the field itself; in the next row the field
    // keeps "verde" and only the swatch falls back to the default.
    QTest::newRow("sem cor") << "" << "#e07b00" << "#e07b00";
    QTest::newRow("não é cor") << "verde" << "verde" << "#e07b00";
}

void TstTabelasFamilias::amostraDaCor()
{
    QFETCH(QString, guardada);
    QFETCH(QString, campo);
    QFETCH(QString, amostra);
    // An empty value becomes a bare NULL and others are quoted: red gives cor_hex = 'red'.
    QVERIFY(bd->sql(QStringLiteral("UPDATE familias SET cor_hex = %1 WHERE id = 1")
                        .arg(guardada.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + guardada + QLatin1Char('\''))));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    // The edit button works on the current row, so the family has to be picked before the click.
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Bebidas")), 0);
    QStringList vistos;
    // The step runs inside click(), while the editor is open, so capturing locals by reference is
    // fine and `vistos` is filled when the click returns.
    RoteiroModal roteiro({[&](QDialog *d) {
        auto *cor = d->findChild<QLineEdit *>(QStringLiteral("campoCor"));
        vistos << d->windowTitle() << cor->text() << corDaAmostra(d);
        // Typing repaints the swatch at once.
        cor->setText(QStringLiteral("#0000ff"));
        vistos << corDaAmostra(d);
        return int(QDialog::Rejected);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(vistos, (QStringList{t("gestao.editar_familia_titulo"), campo, amostra, "#0000ff"}));
    QCOMPARE(roteiro.inesperados, 0);
}

void TstTabelasFamilias::novaFamiliaComCorPadrao()
{
    abrir(1);
    QStringList vistos;
    RoteiroModal roteiro({[&](QDialog *d) {
        vistos << d->windowTitle() << d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->text()
               << d->findChild<QLineEdit *>(QStringLiteral("campoCor"))->text()
               << d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"))->text();
        // The surrounding spaces test trimming: the query below looks for exactly 'Petiscos' and
        // finds no row if they were saved.
        d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->setText(QStringLiteral("  Petiscos "));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnNovaFamilia")->click();
    QCOMPARE(vistos, (QStringList{t("gestao.nova_familia_titulo"), "", "#e07b00", t("gestao.sem_imagem")}));
    const QStringList guardada = bd->linhasTexto(
        QStringLiteral("SELECT nome, cor_hex, img, ativo, sync_pendente, length(uid) FROM familias WHERE nome = 'Petiscos'"));
    // A new family is saved active and marked for sync, with no picture. The uid is checked by its
    // length of 36 characters, not by its value.
    QCOMPARE(guardada, QStringList{"Petiscos|#e07b00|NULL|1|1|36"});
    // The new row is in the table without a press of btnAtualizar, so saving has to reload the
    // list.
    QVERIFY(linhaCom(filho<QTableWidget>(ecra.get(), "tabelaFamilias"), QStringLiteral("Petiscos")) >= 0);
}

void TstTabelasFamilias::dialogoDeCor()
{
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Vazia")), 0);
    QString inicialCancelado;
    QString inicialAceite;
    QStringList vistos;
    const auto clicarAmostra = [](QDialog *d) {
        d->findChild<QPushButton *>(QStringLiteral("botaoAmostraCor"))->click();
    };
    // The answers are listed in the order the dialogs open. The editor's step is still running
    // when each swatch click opens a colour dialog, so the second and third answers run nested
    // inside the first.
    RoteiroModal roteiro({[&](QDialog *d) {
                              auto *cor = d->findChild<QLineEdit *>(QStringLiteral("campoCor"));
                              // Text that is no colour, so the first dialog has nothing to start
                              // from. As the cancel leaves it in place, the second dialog starts
                              // from the default too.
                              cor->setText(QStringLiteral("verde"));
                              clicarAmostra(d); // cancelled: nothing changes
                              vistos << cor->text() << corDaAmostra(d);
                              clicarAmostra(d); // accepted: the six-digit form
                              vistos << cor->text() << corDaAmostra(d);
                              return int(QDialog::Accepted);
                          },
                          responderCor(QColor(), &inicialCancelado),
                          responderCor(QColor(0x12, 0x34, 0x56, 0x80), &inicialAceite)});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(roteiro.inesperados, 0);
    // A field that holds no colour opens the dialog on the default colour.
    QCOMPARE(inicialCancelado, QStringLiteral("#e07b00|") + t("gestao.escolher_cor"));
    QCOMPARE(inicialAceite, QStringLiteral("#e07b00|") + t("gestao.escolher_cor"));
    // The accepted colour has alpha 0x80, yet the field gets "#123456" and not "#80123456": a pick
    // from the dialog drops the transparency that typed text may keep.
    QCOMPARE(vistos, (QStringList{"verde", "#e07b00", "#123456", "#123456"}));
    QCOMPARE(bd->valor(QStringLiteral("SELECT cor_hex FROM familias WHERE id = 4")).toString(), QStringLiteral("#123456"));
}

void TstTabelasFamilias::corInvalidaGuardadaComoEscrita()
{
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Bebidas")), 0);
    RoteiroModal roteiro({[](QDialog *d) {
        // Spaces are trimmed before saving, but the word is not checked: "  verde " is stored as
        // "verde" and the name stays as it was.
        d->findChild<QLineEdit *>(QStringLiteral("campoCor"))->setText(QStringLiteral("  verde "));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT nome, cor_hex, sync_pendente FROM familias WHERE id = 1")),
             QStringList{"Bebidas|verde|1"});
    // The row is looked up again after the save, not reused from before it. The cell shows the
    // text without a fill.
    const int linha = linhaCom(tabela, QStringLiteral("Bebidas"));
    QCOMPARE(tabela->item(linha, 1)->text(), QStringLiteral("verde"));
    QCOMPARE(tabela->item(linha, 1)->background().style(), Qt::NoBrush);
}

void TstTabelasFamilias::nomeVazioRecusado()
{
    abrir(1);
    // Three spaces count as an empty name. The second answer closes the error box that follows the
    // accepted editor.
    RoteiroModal roteiro({[](QDialog *d) {
                              d->findChild<QLineEdit *>(QStringLiteral("campoNome"))->setText(QStringLiteral("   "));
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnNovaFamilia")->click();
    QCOMPARE(roteiro.mensagens, QStringList{caixa("comum.erro", t("erro.nome_obrigatorio"))});
    // The catalogue starts with four families, ids 1 to 4, so a count of 4 means that nothing was
    // inserted.
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM familias")).toInt(), 4);
}

void TstTabelasFamilias::eliminarFamilia()
{
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Bebidas")), 0);
    RoteiroModal nao({clicar("botaoNao")});
    filho<QPushButton>(ecra.get(), "btnEliminarFamilia")->click();
    QCOMPARE(nao.titulos, QStringList{t("gestao.eliminar_familia_titulo")});
    // A recorded message is title|text; section() from 1 keeps what follows the first bar.
    // value(0) gives an empty string if no dialog appeared, so the comparison fails instead of
    // reading past the list.
    QCOMPARE(nao.mensagens.value(0).section(QLatin1Char('|'), 1),
             I18n::t(QStringLiteral("gestao.eliminar_familia_msg"), {{QStringLiteral("nome"), QStringLiteral("Bebidas")}}));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM familias WHERE id = 1")).toInt(), 1);

    RoteiroModal sim({clicar("botaoSim")});
    // Nothing is selected again: answering No has to leave Bebidas as the current row for this
    // second click to reach it.
    filho<QPushButton>(ecra.get(), "btnEliminarFamilia")->click();
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM familias WHERE id = 1")).toInt(), 0);
    // linhaCom() gives -1 when no row has that name, so the list has been reloaded after the
    // delete.
    QCOMPARE(linhaCom(tabela, QStringLiteral("Bebidas")), -1);
    // Its articles keep the old id and show without a family.
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM artigos WHERE familia = 1")).toInt(), 2);
    // The articles table is on the same screen and must follow the deletion without a manual
    // refresh. Column 1 holds the name and column 2 the family, which is now empty.
    auto *artigos = filho<QTableWidget>(ecra.get(), "tabelaArtigos");
    for (int r = 0; r < artigos->rowCount(); ++r) {
        if (artigos->item(r, 1)->text() == QStringLiteral("Café"))
            QCOMPARE(artigos->item(r, 2)->text(), QString());
    }
}

void TstTabelasFamilias::permissaoRecusada()
{
    abrir(2); // a role that forbids editing articles
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    // isHidden() is true only for a widget that was itself hidden. isVisible() would also be false
    // for a button on a tab that is not in front, and so would prove nothing about the permission.
    for (const char *nome : {"btnNovaFamilia", "btnEditarFamilia", "btnEliminarFamilia"})
        QVERIFY(filho<QPushButton>(ecra.get(), nome)->isHidden());
    tabela->setCurrentCell(0, 1);
    RoteiroModal roteiro({RoteiroModal::ok()});
    // A double click is a second way into the editor that hiding the buttons does not close, so
    // its handler has to check the permission itself. The signal is emitted directly, which works
    // whichever tab is in front.
    emit tabela->itemDoubleClicked(tabela->item(0, 1));
    QCOMPARE(roteiro.mensagens, QStringList{caixa("perm.negado_titulo", t("perm.negado_msg"))});
    QCOMPARE(roteiro.inesperados, 0);
}

void TstTabelasFamilias::imagemDaFamilia()
{
    // A sync client that is not configured: the picture is kept at the till.
    sync = std::make_unique<WebSyncClient>(bd->db());
    // Given to the screen before the editor opens, since choosing a picture without a client is
    // refused, as imagemEscolhidaECancelada() shows.
    ecra->definirWebSync(sync.get());
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Vazia")), 0);
    const QString origem = criarImagem(ficheiros, QStringLiteral("familia.png"));
    bool temImagem = false;
    RoteiroModal roteiro({[&](QDialog *d) {
                              // This click opens the file picker and then the notice that the
                              // picture was kept locally; the second and third answers close them
                              // before it returns, so the thumbnail can be read on the next line.
                              d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                              temImagem = !d->findChild<QLabel *>(QStringLiteral("miniaturaImagem"))->pixmap().isNull();
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(roteiro.mensagens, QStringList{caixa("gestao.escolher_imagem", t("gestao.imagem_guardada_local"))});
    QVERIFY(temImagem);
    const QString img = bd->valor(QStringLiteral("SELECT img FROM familias WHERE id = 4")).toString();
    // The column holds a bare file name, not a path: "local_", 32 lower-case hexadecimal digits
    // and the extension. The anchors rule out any folder before it.
    QVERIFY2(QRegularExpression(QStringLiteral("^local_[0-9a-f]{32}\\.png$")).match(img).hasMatch(), qPrintable(img));
    // The copy lies in the data folder, not in `ficheiros`. Removing it tidies up and also proves
    // that it was there, as remove() returns false for a file that does not exist.
    QVERIFY(QFile::remove(caminhoPastaDados() + QStringLiteral("/images/") + img));
}

void TstTabelasFamilias::imagemEscolhidaECancelada()
{
    // Only the name matters: it gives the family an image value that both runs below must leave as
    // it is.
    QVERIFY(bd->sql(QStringLiteral("UPDATE familias SET img = 'antiga.png' WHERE id = 1")));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Bebidas")), 0);
    const QString origem = criarImagem(ficheiros, QStringLiteral("outra.png"));
    // Without a sync client the picker refuses; with one, the picture is kept but the
    // cancelled dialog leaves the family's image as it was.
    RoteiroModal semCliente({[](QDialog *d) {
                                 d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                                 // The editor is accepted after the refusal, so this also shows
                                 // that a save keeps the old image when no new one was taken.
                                 return int(QDialog::Accepted);
                             },
                             RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(semCliente.mensagens, QStringList{caixa("comum.erro", t("gestao.erro_sync_nao_configurado"))});
    QCOMPARE(bd->valor(QStringLiteral("SELECT img FROM familias WHERE id = 1")).toString(), QStringLiteral("antiga.png"));

    // The same screen gets its client between the two runs, so the next editor must pick it up
    // without the screen being rebuilt.
    sync = std::make_unique<WebSyncClient>(bd->db());
    ecra->definirWebSync(sync.get());
    QString copia;
    RoteiroModal cancelado({[&](QDialog *d) {
                                d->findChild<QPushButton *>(QStringLiteral("botaoEscolherImagem"))->click();
                                return int(QDialog::Rejected);
                            },
                            RoteiroModal::escolherFicheiro(origem), RoteiroModal::ok()});
    // Taken just before the click, so the loop at the end can tell the files this run added from
    // those already in the folder and delete only the new ones.
    const QStringList antes = QDir(caminhoPastaDados() + QStringLiteral("/images")).entryList(QDir::Files);
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(cancelado.inesperados, 0);
    QCOMPARE(bd->valor(QStringLiteral("SELECT img FROM familias WHERE id = 1")).toString(), QStringLiteral("antiga.png"));
    for (const QString &f : QDir(caminhoPastaDados() + QStringLiteral("/images")).entryList(QDir::Files)) {
        if (!antes.contains(f))
            QVERIFY(QFile::remove(caminhoPastaDados() + QStringLiteral("/images/") + f));
    }
}

void TstTabelasFamilias::comentarioSemLinhas()
{
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaComentarios");
    // The table of comments is empty, yet the widget has one row: the placeholder.
    QCOMPARE(tabela->rowCount(), 1);
    const QTableWidgetItem *vazio = tabela->item(0, 0);
    QCOMPARE(vazio->text(), t("gestao.sem_comentarios"));
    QVERIFY(!(vazio->flags() & Qt::ItemIsSelectable));
    QVERIFY(!(vazio->flags() & Qt::ItemIsEnabled));
    // The placeholder carries no id, which sets it apart from a real comment.
    QVERIFY(!vazio->data(Qt::UserRole).isValid());
    // It cannot be picked.
    tabela->setCurrentCell(0, 0);
    // The cell is disabled, so the request to make it current is ignored and the row stays -1.
    QCOMPARE(tabela->currentRow(), -1);
}

void TstTabelasFamilias::comentarioNovoEEditado()
{
    abrir(1);
    QStringList vistos;
    RoteiroModal novo({[&](QDialog *d) {
        vistos << d->windowTitle() << d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->text();
        // Stored without the surrounding spaces, as the list check further down expects "sem sal".
        d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->setText(QStringLiteral("  sem sal "));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnNovoComentario")->click();
    QCOMPARE(vistos, (QStringList{t("gestao.novo_comentario_titulo"), ""}));
    // Written behind the screen's back, so the list needs the refresh below. sync_pendente starts
    // at 0 to make the edit's change to 1 visible, and the fixed uid shows whether the edit keeps
    // it.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao, uid, sync_pendente) VALUES ('Bem passado', 'u-1', 0)")));
    filho<QPushButton>(ecra.get(), "btnAtualizar")->click();
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaComentarios");
    // The database's plain order: capitals first.
    QCOMPARE(tabela->rowCount(), 2);
    // "sem sal" was inserted first and has id 1, but it is shown second: the list goes by text,
    // not by id.
    QCOMPARE(tabela->item(0, 0)->text(), QStringLiteral("Bem passado"));
    QCOMPARE(tabela->item(1, 0)->text(), QStringLiteral("sem sal"));

    vistos.clear();
    tabela->setCurrentCell(0, 0);
    RoteiroModal editar({[&](QDialog *d) {
        vistos << d->windowTitle() << d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->text();
        d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->setText(QStringLiteral("Mal passado"));
        return int(QDialog::Accepted);
    }});
    // Opens the editor by double click instead of the button, so this route is covered too.
    emit tabela->itemDoubleClicked(tabela->item(0, 0));
    QCOMPARE(vistos, (QStringList{t("gestao.editar_comentario_titulo"), "Bem passado"}));
    // Ordered by id, so "sem sal" leads. Its uid was generated and is read back for the
    // comparison; the edited row keeps 'u-1' and goes from 0 to 1 in sync_pendente.
    QCOMPARE(bd->linhasTexto(QStringLiteral("SELECT descricao, uid, sync_pendente FROM comentarios ORDER BY id")),
             (QStringList{"sem sal|" + bd->valor(QStringLiteral("SELECT uid FROM comentarios WHERE id = 1")).toString() + "|1",
                          "Mal passado|u-1|1"}));
    QCOMPARE(tabela->item(0, 0)->text(), QStringLiteral("Mal passado"));
}

void TstTabelasFamilias::comentarioDeEspacosRecusado()
{
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Bem passado')")));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaComentarios");
    tabela->setCurrentCell(0, 0);
    // Three answers for one click: the editor accepted with spaces only, the error box, and the
    // editor shown again, which is cancelled to end the loop.
    RoteiroModal roteiro({[](QDialog *d) {
                              d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->setText(QStringLiteral("   "));
                              return int(QDialog::Accepted);
                          },
                          RoteiroModal::ok(), RoteiroModal::rejeitar()});
    filho<QPushButton>(ecra.get(), "btnEditarComentario")->click();
    // Refused, the editor comes back as it was left; the user then cancels it.
    QCOMPARE(roteiro.classes, (QStringList{"QDialog", "QMessageBox", "QDialog"}));
    QCOMPARE(roteiro.mensagens, QStringList{caixa("comum.erro", t("erro.designacao_obrigatoria"))});
    // The query has no WHERE because the test inserted a single comment.
    QCOMPARE(bd->valor(QStringLiteral("SELECT descricao FROM comentarios")).toString(), QStringLiteral("Bem passado"));
}

void TstTabelasFamilias::eliminarComentario()
{
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Bem passado')")));
    abrir(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaComentarios");
    tabela->setCurrentCell(0, 0);
    RoteiroModal nao({clicar("botaoNao")});
    filho<QPushButton>(ecra.get(), "btnEliminarComentario")->click();
    QCOMPARE(nao.titulos, QStringList{t("gestao.eliminar_comentario_titulo")});
    // As in eliminarFamilia(), the title before the first bar is cut off; the question must name
    // the comment.
    QCOMPARE(nao.mensagens.value(0).section(QLatin1Char('|'), 1),
             I18n::t(QStringLiteral("gestao.eliminar_comentario_msg"), {{QStringLiteral("desc"), QStringLiteral("Bem passado")}}));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM comentarios")).toInt(), 1);

    RoteiroModal sim({clicar("botaoSim")});
    // The comment is still the current row after the No, so the second click needs no new
    // selection.
    filho<QPushButton>(ecra.get(), "btnEliminarComentario")->click();
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM comentarios")).toInt(), 0);
    // The last one gone: the placeholder row is back, in the place of the current row,
    // and edit and delete do nothing on it.
    QCOMPARE(tabela->rowCount(), 1);
    QCOMPARE(tabela->item(0, 0)->text(), t("gestao.sem_comentarios"));
    // Here the placeholder is the current row, unlike in comentarioSemLinhas(). The edit and
    // delete handlers therefore cannot take a current row of 0 as proof that a comment is
    // selected.
    QCOMPARE(tabela->currentRow(), 0);
    // A script with no answers. It records the dialogs that open, so an empty list of classes
    // shows that neither button opened one.
    RoteiroModal nada;
    filho<QPushButton>(ecra.get(), "btnEditarComentario")->click();
    filho<QPushButton>(ecra.get(), "btnEliminarComentario")->click();
    QCOMPARE(nada.classes, QStringList{});
}

void TstTabelasFamilias::comentariosSemPermissao()
{
    abrir(2); // a role that forbids editing articles
    // The same operator has the family buttons hidden in permissaoRecusada(); the comment buttons
    // must stay.
    for (const char *nome : {"btnNovoComentario", "btnEditarComentario", "btnEliminarComentario"})
        QVERIFY(!filho<QPushButton>(ecra.get(), nome)->isHidden());
    RoteiroModal roteiro({[](QDialog *d) {
        d->findChild<QLineEdit *>(QStringLiteral("campoDescricao"))->setText(QStringLiteral("Sem gelo"));
        return int(QDialog::Accepted);
    }});
    filho<QPushButton>(ecra.get(), "btnNovoComentario")->click();
    // One plain dialog, the editor, and no message box: the permission notice did not appear and
    // the comment was saved.
    QCOMPARE(roteiro.classes, QStringList{"QDialog"});
    QCOMPARE(bd->valor(QStringLiteral("SELECT descricao FROM comentarios")).toString(), QStringLiteral("Sem gelo"));
}

void TstTabelasFamilias::capturas_data()
{
    QTest::addColumn<QString>("idioma");
    QTest::newRow("pt") << "pt";
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

// Saves three pictures per language: the families tab, the comments tab and the family editor. The
// language is part of each file name, so the three data rows do not overwrite one another.
void TstTabelasFamilias::capturas()
{
    QFETCH(QString, idioma);
    // Gives one family a text that is no colour, so the picture includes an unpainted cell.
    QVERIFY(bd->sql(QStringLiteral("UPDATE familias SET cor_hex = 'verde' WHERE id = 3")));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('Bem passado'), ('Sem gelo'), ('sem sal')")));
    I18n::definirIdiomaGlobal(bd->db(), idioma);
    abrir(1);
    // init() built the screen before the language was changed, so its texts have to be applied
    // again.
    ecra->aplicarIdioma();
    // Waits until the window is really on screen; a grab before that could catch an unfinished
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(ecra.get()));
    auto *tabs = filho<QTabWidget>(ecra.get(), "tabs");
    tabs->setCurrentIndex(1);
    // Lets the pending layout and paint events of the tab change run before the grab.
    QCoreApplication::processEvents();
    // save() returns false when the file cannot be written, so a missing output folder fails the
    // test.
    QVERIFY(ecra->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_familias_%1.png").arg(idioma)));
    tabs->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QVERIFY(ecra->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_comentarios_%1.png").arg(idioma)));

    tabs->setCurrentIndex(1);
    auto *tabela = filho<QTableWidget>(ecra.get(), "tabelaFamilias");
    tabela->setCurrentCell(linhaCom(tabela, QStringLiteral("Bebidas")), 0);
    RoteiroModal roteiro({[&](QDialog *d) {
        // Brings the dialog to the size its contents ask for before it is grabbed.
        d->adjustSize();
        d->grab().save(pastaArtefactos() + QStringLiteral("/tabelas_editor_familia_%1.png").arg(idioma));
        return int(QDialog::Rejected);
    }});
    filho<QPushButton>(ecra.get(), "btnEditarFamilia")->click();
    QCOMPARE(roteiro.inesperados, 0);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TstTabelasFamilias)
#include "tst_tabelasfamilias.moc"
