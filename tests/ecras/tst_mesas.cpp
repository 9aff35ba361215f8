// Front-of-house reads: the tables query and the tables page built on it, and the
// catalogue read of the order screen (articles, families, unit decimals, images).

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "ui/front/mesaswidget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// A store without the provisioned sample zones and tables.
void limparSala(BdTeste &t)
{
    // Deletion runs from bills to tables to zones, so no row is left for a moment pointing at a
    // parent that has already gone. Users are kept, and tests that need named operators insert ids
    // 50 and 51 themselves.
    t.sql(QStringLiteral("DELETE FROM contas_abertas"));
    t.sql(QStringLiteral("DELETE FROM mesas"));
    t.sql(QStringLiteral("DELETE FROM zonas"));
}

// Inserts one table row straight into the store. The zone goes in unquoted, so "1" becomes a
// number and "NULL" a real SQL NULL, while the name sits between quotes and must therefore hold no
// apostrophe. Because the arguments are filled in one after another, the name must not contain a
// marker such as %3 either.
void mesa(BdTeste &t, int id, const QString &nome, const QString &zona, int ordem = 0, int ativo = 1, int lugares = 4)
{
    t.sql(QStringLiteral("INSERT INTO mesas (id, nome, lugares, zona_id, ordem, ativo) VALUES (%1, '%2', %3, %4, %5, %6)")
              .arg(id).arg(nome).arg(lugares).arg(zona).arg(ordem).arg(ativo));
}

// Inserts one open bill for a table. Total and operator are pasted as bare SQL, which lets a
// caller pass "NULL" for a bill without an operator; the time is quoted text in the form
// "2024-05-01 12:00:00". Several bills may share one table.
void conta(BdTeste &t, int mesaId, const QString &total, const QString &operador, const QString &quando)
{
    t.sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, operador_id, total, atualizado_em) VALUES (%1, %2, %3, '%4')")
              .arg(mesaId).arg(operador, total, quando));
}

// Finds the tab widget by its object name and gives null if there is none. After a refresh the
// tests call this again instead of keeping an older pointer, so they hold whether or not the page
// replaces the widget.
QTabWidget *abasDe(MesasWidget &p)
{
    return p.findChild<QTabWidget *>(QStringLiteral("abasMesas"));
}

// Goes from the tab's page to its scroll area, then to the scrolled widget and that widget's
// layout. A page that is not a scroll area, or a layout that is not a grid, gives null; a scroll
// area must have a widget inside or the call dereferences null.
QGridLayout *grelhaDa(QTabWidget *abas, int indice)
{
    auto *area = qobject_cast<QScrollArea *>(abas->widget(indice));
    return area ? qobject_cast<QGridLayout *>(area->widget()->layout()) : nullptr;
}

// Collects the buttons of one tab in the grid's item order, which is what lets tests speak of the
// first or last tile. Layout items that hold no button are skipped, and a missing grid gives an
// empty list because the loop condition tests the pointer first.
QList<QPushButton *> tilesDa(QTabWidget *abas, int indice)
{
    QList<QPushButton *> tiles;
    QGridLayout *g = grelhaDa(abas, indice);
    for (int i = 0; g && i < g->count(); ++i)
        if (auto *b = qobject_cast<QPushButton *>(g->itemAt(i)->widget()))
            tiles << b;
    return tiles;
}

// The colour a tile shows away from its text and its rounded corners.
QColor corDoTile(QPushButton *b)
{
    // Grabbing renders the button off screen, stylesheet included. The sample is 8 pixels in from
    // the left at half height, so on a tile 110 high it is the pixel (8, 55).
    return b->grab().toImage().pixelColor(8, b->height() / 2);
}

// Searches the first tab, "Todas", by the mesa_id property the page puts on each tile. It returns
// null when the table has no tile, and callers use the result unchecked, so a missing tile shows
// up as a crash and not as a failed comparison.
QPushButton *tileDaMesa(QTabWidget *abas, int mesaId)
{
    for (QPushButton *b : tilesDa(abas, 0))
        if (b->property("mesa_id").toInt() == mesaId)
            return b;
    return nullptr;
}

} // namespace

// Tests that need rows build their own BdTeste, so they share no tables. What does carry over from
// one test to the next is process-wide: the language, the loaded fiscal module, the image files on
// disk and any window still open. All but the fiscal module are dealt with in cleanup();
// textosEmMetical restores that one itself.
class TstMesas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this by name after every test function and after every data row, also when a
    // check has failed.
    void cleanup();

    // Tables query
    void consultaMesas();
    void consultaSemMesasEFalha();

    // Tables page
    void regraColunas_data();
    void regraColunas();
    void grelhaSeteMesasTresColunas();
    void textosDosTiles();
    void textosEmMetical();
    void abasPorZona();
    void sinaisDaPagina();
    void capturaEcra();

    // Catalogue read
    void artigosFiltroOrdemEValores();
    void familiasAtivasPorId();
    void casasDecimais_data();
    void casasDecimais();
    void caminhoImagem();

private:
    // Paths written by caminhoImagem. They are kept in a member because a failed check returns
    // from the test at once, and cleanup() must still be able to delete the files.
    QStringList ficheirosCriados;
};

void TstMesas::cleanup()
{
    // as_const keeps the range loop from detaching the shared list.
    for (const QString &f : std::as_const(ficheirosCriados))
        QFile::remove(f);
    // Emptied so that the next call does not try to delete the same paths again.
    ficheirosCriados.clear();
    // The subfolder is created by mkpath and is not in the list, so it is removed by name together
    // with its contents. For tests that never made it there is nothing to remove.
    QDir(caminhoPastaDados() + QStringLiteral("/images/sub_teste_mesas")).removeRecursively();
    // The language is global: textosDosTiles switches to "en" and sinaisDaPagina to "nl".
    // Reloading it here, without a database, keeps that choice from reaching tests that compare
    // Portuguese texts.
    I18n::carregarIdiomaGlobal(nullptr);
    // Pages shown by a test that stopped early are closed here.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
}

// Fills a small room in which each table stands for one case of the query, then checks the order
// of the rows, the joined names, the sums over bills and finally the map form handed to QML.
void TstMesas::consultaMesas()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    // Zone 1 is inactive on purpose, while table 5 below points at zone 9, which does not exist.
    // Neither may make a table vanish from the list.
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome, ativo) VALUES (1, 'Sala', 0), (3, 'Esplanada', 1)"));
    t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (50, 'Ana', '5050'), (51, 'Rui', '5151')"));
    mesa(t, 1, QStringLiteral("Sem zona"), QStringLiteral("NULL"));
    mesa(t, 2, QStringLiteral("Mesa 2"), QStringLiteral("1"));
    mesa(t, 3, QStringLiteral("Mesa 10"), QStringLiteral("1"));
    mesa(t, 4, QStringLiteral("Inativa"), QStringLiteral("1"), 0, 0);
    mesa(t, 5, QStringLiteral("Zona apagada"), QStringLiteral("9"));
    mesa(t, 6, QStringLiteral("Primeira"), QStringLiteral("3"), 1);
    mesa(t, 7, QStringLiteral("Negativa"), QStringLiteral("3"), 2);
    // Changes table 2 away from the helper's defaults, so the later checks on seats and
    // multi_conta cannot pass on default values.
    t.sql(QStringLiteral("UPDATE mesas SET multi_conta = 1, lugares = 6 WHERE id = 2"));
    conta(t, 2, QStringLiteral("12.5"), QStringLiteral("50"), QStringLiteral("2024-05-01 12:00:00"));
    conta(t, 2, QStringLiteral("7.3"), QStringLiteral("51"), QStringLiteral("2024-05-01 13:30:00"));
    conta(t, 3, QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("2024-05-01 09:00:00"));
    // The latest bill's opener is gone: no name, although an older bill has one.
    conta(t, 6, QStringLiteral("5"), QStringLiteral("50"), QStringLiteral("2024-05-01 10:00:00"));
    // Operator 99 has no row in utilizadores, and this bill is one hour newer than the one opened
    // by Ana.
    conta(t, 6, QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("2024-05-01 11:00:00"));
    // A negative total is the case that separates "has a bill" from "is occupied" further down.
    conta(t, 7, QStringLiteral("-2"), QStringLiteral("50"), QStringLiteral("2024-05-01 10:00:00"));

    const QList<Mesa> m = t.db()->mesas();
    QStringList nomes;
    for (const Mesa &x : m)
        nomes << x.nome;
    // Rows come by zone number, then by ordem, then by name. The table without a zone leads and
    // the one in missing zone 9 ends the list. "Mesa 10" precedes "Mesa 2" since both have ordem 0
    // and names compare as text, where "1" sorts before "2". Table 4 is absent because it is
    // inactive.
    QCOMPARE(nomes, (QStringList{QStringLiteral("Sem zona"), QStringLiteral("Mesa 10"), QStringLiteral("Mesa 2"),
                                 QStringLiteral("Primeira"), QStringLiteral("Negativa"), QStringLiteral("Zona apagada")}));

    const Mesa &semZona = m[0];
    // A NULL zone is read as 0, and a table without bills gives zero counts and empty texts, so
    // callers need no null handling.
    QCOMPARE(semZona.zona_id, 0);
    QVERIFY(semZona.zona_nome.isEmpty());
    QCOMPARE(semZona.n_contas, 0);
    QCOMPARE(semZona.total_aberto, 0.0);
    QVERIFY(semZona.ultimo_operador.isEmpty());
    QVERIFY(semZona.ultima_atividade.isEmpty());

    const Mesa &vazia = m[1];
    QCOMPARE(vazia.zona_nome, QStringLiteral("Sala")); // the zone is inactive, the table still listed
    // A bill whose total is 0 still counts as a bill and still supplies operator and time.
    QCOMPARE(vazia.n_contas, 1);
    QCOMPARE(vazia.total_aberto, 0.0);
    QCOMPARE(vazia.ultimo_operador, QStringLiteral("Ana"));
    QCOMPARE(vazia.ultima_atividade, QStringLiteral("2024-05-01 09:00:00"));

    const Mesa &duas = m[2];
    QCOMPARE(duas.id, 2);
    QCOMPARE(duas.lugares, 6);
    QVERIFY(duas.multi_conta);
    QCOMPARE(duas.n_contas, 2);
    // The amounts of both bills are added, 12.5 + 7.3 = 19.8, while operator and time come from
    // the newer bill alone: Rui at 13:30, not Ana at 12:00.
    QVERIFY(mesmoValor(duas.total_aberto, 19.8));
    QCOMPARE(duas.ultimo_operador, QStringLiteral("Rui"));
    QCOMPARE(duas.ultima_atividade, QStringLiteral("2024-05-01 13:30:00"));

    QVERIFY(m[3].ultimo_operador.isEmpty());
    QCOMPARE(m[3].n_contas, 2);
    // The zone number is kept as stored even though no zone row matches it; the name alone stays
    // empty.
    QCOMPARE(m[5].zona_id, 9);
    QVERIFY(m[5].zona_nome.isEmpty());

    const QVariantList qml = t.db()->mesasQml();
    QCOMPARE(qml.size(), m.size());
    QStringList chaves = qml[2].toMap().keys();
    chaves.sort();
    // The exact key set is compared, so a key that is added, dropped or renamed fails here. QML
    // reads these maps by key name, where a wrong name would yield undefined and no build error.
    QCOMPARE(chaves, (QStringList{"id", "lugares", "multi_conta", "n_contas", "nome", "ocupada", "total_aberto",
                                  "ultima_atividade", "ultimo_operador", "zona_id", "zona_nome"}));
    QList<bool> ocupadas;
    for (const QVariant &v : qml)
        ocupadas << v.toMap().value(QStringLiteral("ocupada")).toBool();
    // Occupied means a total above zero, not the presence of a bill. In row order: no bill, a bill
    // of 0, 19.8, 5 + 1 = 6, -2, no bill. That leaves just the third and fourth rows true.
    QCOMPARE(ocupadas, (QList<bool>{false, false, true, true, false, false}));
    QCOMPARE(qml[2].toMap().value(QStringLiteral("zona_nome")).toString(), QStringLiteral("Sala"));
    QCOMPARE(qml[2].toMap().value(QStringLiteral("n_contas")).toInt(), 2);
}

// Separates two situations that both give an empty list: a room with no tables, and a query that
// fails. In the second, a table row does exist and the error text tells the cases apart.
void TstMesas::consultaSemMesasEFalha()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    QVERIFY(t.db()->mesas().isEmpty());
    QVERIFY(t.db()->mesasQml().isEmpty());

    // A failing query shows no tables and keeps the error; the page shows just "Todas".
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    mesa(t, 1, QStringLiteral("Mesa 1"), QStringLiteral("1"));
    // The tables query also reads the bills, so dropping this table makes it fail although mesas
    // itself is intact.
    t.sql(QStringLiteral("DROP TABLE contas_abertas"));
    // The expected warning has to be announced before the call that logs it. Each announcement
    // covers one message, and one that never arrives fails the test.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DB Query erro:")));
    QVERIFY(t.db()->mesas().isEmpty());
    QVERIFY(t.db()->ultimoErro().contains(QStringLiteral("contas_abertas")));
    // Announced a second time because the page's constructor runs the same failing query.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DB Query erro:")));
    MesasWidget pagina(t.db());
    QCOMPARE(abasDe(pagina)->count(), 1);
    QVERIFY(tilesDa(abasDe(pagina), 0).isEmpty());
}

// Pairs of widths on both sides of a step. The numbers fit one column per 172 pixels after the
// first 20: 364 - 20 = 344 = 2 x 172, whereas 363 falls one pixel short and stays at 1. For 1920
// it is 1900 / 172 = 11.05, so 11. Width 0 shows the lower limit of one column.
void TstMesas::regraColunas_data()
{
    QTest::addColumn<int>("largura");
    QTest::addColumn<int>("colunas");
    QTest::newRow("363") << 363 << 1;
    QTest::newRow("364") << 364 << 2;
    QTest::newRow("535") << 535 << 2;
    QTest::newRow("536") << 536 << 3;
    QTest::newRow("1920") << 1920 << 11;
    QTest::newRow("0") << 0 << 1;
}

// Checks the rule twice, first as a bare calculation and then on a page of that width, so a page
// that laid itself out by some other number would be caught.
void TstMesas::regraColunas()
{
    QFETCH(int, largura);
    QFETCH(int, colunas);
    QCOMPARE(MesasWidget::colunasParaLargura(largura), colunas);

    // The page lays its tiles out in that many columns after a resize.
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    // Twelve tables, with names padded to two digits (M01 to M12) and ordem rising, so the name
    // order and the ordem order agree and the last tile is index 11.
    for (int i = 1; i <= 12; ++i)
        mesa(t, i, QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1"), i);
    // A child page takes any width; a window would keep its layout's minimum.
    QWidget janela;
    MesasWidget pagina(t.db(), &janela);
    pagina.resize(largura, 600);
    janela.show();
    // Resize and show events are handled here; the layout measured before this point could still
    // be the one from construction.
    QCoreApplication::processEvents();
    // Confirms that the page really took the width, otherwise the column check below would be
    // testing another case.
    QCOMPARE(pagina.width(), largura);
    const int esperadas = colunas;
    QCOMPARE(grelhaDa(abasDe(pagina), 0)->columnCount(), esperadas);
    int linha = -1, coluna = -1, rs = 0, cs = 0;
    QGridLayout *g = grelhaDa(abasDe(pagina), 0);
    g->getItemPosition(g->indexOf(tilesDa(abasDe(pagina), 0).last()), &linha, &coluna, &rs, &cs);
    // Tiles fill row by row, so index 11 lands at row 11 / n, column 11 % n. With 3 columns that
    // is row 3, column 2; with 11 columns it is row 1, column 0.
    QCOMPARE(linha, 11 / esperadas);
    QCOMPARE(coluna, 11 % esperadas);
}

// Pins the exact shape of a grid whose last row is not full, including the stretch factors, and
// then checks when a resize rebuilds it.
void TstMesas::grelhaSeteMesasTresColunas()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    for (int i = 1; i <= 7; ++i)
        mesa(t, i, QStringLiteral("Mesa %1").arg(i), QStringLiteral("1"), i);
    QWidget janela;
    MesasWidget pagina(t.db(), &janela);
    pagina.resize(600, 500); // 3 columns
    janela.show();
    QCoreApplication::processEvents();

    QGridLayout *g = grelhaDa(abasDe(pagina), 0);
    QVERIFY(g);
    QCOMPARE(g->spacing(), 12);
    const QList<QPushButton *> tiles = tilesDa(abasDe(pagina), 0);
    QCOMPARE(tiles.size(), 7);
    QList<QPair<int, int>> posicoes;
    for (QPushButton *b : tiles) {
        int l, c, rs, cs;
        g->getItemPosition(g->indexOf(b), &l, &c, &rs, &cs);
        posicoes << qMakePair(l, c);
        QCOMPARE(b->height(), 110);
    }
    // Seven tiles in three columns: two full rows and a single tile at the start of the third.
    QCOMPARE(posicoes, (QList<QPair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}}));
    QCOMPARE(tiles.first()->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Mesa 1"));
    // Row 3 is the empty row below the last tiles. It takes the spare height, so the tiles stay at
    // the top at their height of 110; the last row with tiles must not stretch itself.
    QCOMPARE(g->rowStretch(3), 1);
    QCOMPARE(g->rowStretch(2), 0);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(g->columnStretch(c), 1);

    // A resize that keeps the column count rebuilds nothing; one that changes it does.
    QWidget *antes = abasDe(pagina)->widget(0);
    // 620 pixels still give 3 columns (600 / 172 = 3.49), so the same page widget must remain in
    // the tab.
    pagina.resize(620, 500);
    QCoreApplication::processEvents();
    QCOMPARE(abasDe(pagina)->widget(0), antes);
    pagina.resize(1000, 500);
    QCoreApplication::processEvents();
    QVERIFY(abasDe(pagina)->widget(0) != antes);
    // At 1000 pixels there are 5 columns (980 / 172 = 5.7), so seven tiles need rows 0 and 1 and
    // the stretching row moves up to 2.
    QCOMPARE(grelhaDa(abasDe(pagina), 0)->rowStretch(2), 1);
}

// Compares whole tile texts and colours for four cases: a bill with an operator, no bill, a bill
// of zero and a bill of one cent without operator.
void TstMesas::textosDosTiles()
{
    BdTeste t;
    QVERIFY(t.ok());
    // The currency shown on the tiles comes from the loaded fiscal settings, so they are loaded
    // from this store before the page is built.
    AppFiscal::carregar(t.db());
    limparSala(t);
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (50, 'Ana', '5050')"));
    mesa(t, 1, QStringLiteral("Mesa 3"), QStringLiteral("1"), 1);
    mesa(t, 2, QStringLiteral("Livre"), QStringLiteral("1"), 2, 1, 6);
    mesa(t, 3, QStringLiteral("Zero"), QStringLiteral("1"), 3);
    mesa(t, 4, QStringLiteral("Um cêntimo"), QStringLiteral("1"), 4);
    conta(t, 1, QStringLiteral("12.5"), QStringLiteral("50"), QStringLiteral("2024-05-01 12:00:00"));
    conta(t, 3, QStringLiteral("0"), QStringLiteral("50"), QStringLiteral("2024-05-01 12:00:00"));
    conta(t, 4, QStringLiteral("0.01"), QStringLiteral("NULL"), QStringLiteral("2024-05-01 12:00:00"));

    MesasWidget pagina(t.db());
    pagina.resize(900, 600);
    pagina.show();
    QCoreApplication::processEvents();
    QTabWidget *abas = abasDe(pagina);
    QCOMPARE(tileDaMesa(abas, 1)->text(), QStringLiteral("Mesa 3\n💶 12.50 €\n👤 Ana"));
    QCOMPARE(tileDaMesa(abas, 2)->text(), QStringLiteral("Livre\n(6 lugares)"));
    // A bill of 0 leaves the tile free: it shows the seats, 4 by the helper's default, and the
    // green background.
    QCOMPARE(tileDaMesa(abas, 3)->text(), QStringLiteral("Zero\n(4 lugares)"));
    // One cent is enough to count as occupied. With no operator the third line is still there but
    // empty, hence the text ending in a line break.
    QCOMPARE(tileDaMesa(abas, 4)->text(), QStringLiteral("Um cêntimo\n💶 0.01 €\n"));
    QCOMPARE(corDoTile(tileDaMesa(abas, 1)), QColor(0x922b21));
    QCOMPARE(corDoTile(tileDaMesa(abas, 4)), QColor(0x922b21));
    QCOMPARE(corDoTile(tileDaMesa(abas, 3)), QColor(0x1e6b3a));
    QCOMPARE(corDoTile(tileDaMesa(abas, 2)), QColor(0x1e6b3a));
    QCOMPARE(tileDaMesa(abas, 1)->height(), 110);

    // Amounts keep "." in every language; the seats text follows the language.
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("en")));
    pagina.aplicarIdioma();
    abas = abasDe(pagina);
    QCOMPARE(tileDaMesa(abas, 1)->text(), QStringLiteral("Mesa 3\n💶 12.50 €\n👤 Ana"));
    // The expected text is the translated seats phrase for n = 6 with the name put in front, so
    // the check follows the language file and does not repeat its wording.
    QCOMPARE(tileDaMesa(abas, 2)->text(), I18n::t(QStringLiteral("mesas.lugares"), {{QStringLiteral("n"), 6}}).prepend(QStringLiteral("Livre\n")));
    QCOMPARE(abas->tabText(0), I18n::t(QStringLiteral("mesas.todas")));
    QCOMPARE(pagina.findChild<QPushButton *>(QStringLiteral("botaoMesas"))->text(), I18n::t(QStringLiteral("nav.mesas")));
}

// Runs the amount text under the MZ module and puts the module back before comparing anything.
void TstMesas::textosEmMetical()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    // The setting must be stored before carregar reads it, and both must come before the page,
    // whose constructor already builds the tiles.
    QVERIFY(t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("MZ")));
    AppFiscal::carregar(t.db());
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    mesa(t, 1, QStringLiteral("Mesa 1"), QStringLiteral("1"));
    conta(t, 1, QStringLiteral("1234.5"), QStringLiteral("NULL"), QStringLiteral("2024-05-01 12:00:00"));
    MesasWidget pagina(t.db());
    // The text is copied out first and PT is loaded again before the comparison. A failed
    // comparison returns at once, and MZ would then stay loaded for the tests that follow.
    const QString texto = tileDaMesa(abasDe(pagina), 1)->text();
    t.db()->configSet(QStringLiteral("fiscal_modulo"), QStringLiteral("PT"));
    AppFiscal::carregar(t.db());
    // 1234.5 is shown with two decimals and no thousands separator. The space after MT and the
    // empty operator line belong to the expected text.
    QCOMPARE(texto, QStringLiteral("Mesa 1\n💶 1234.50 MT \n"));
}

// Covers how tabs are named and ordered, which tables each one holds, and what the two refreshing
// buttons do.
void TstMesas::abasPorZona()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    // Zones are inserted as 3, 1, 2 so that insertion order cannot pass for the expected order by
    // id. Zone 2 has an empty name, for which the tab falls back to "Zona 2".
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (3, 'Esplanada'), (1, 'Sala'), (2, '')"));
    mesa(t, 1, QStringLiteral("E1"), QStringLiteral("3"));
    mesa(t, 2, QStringLiteral("S1"), QStringLiteral("1"));
    mesa(t, 3, QStringLiteral("S2"), QStringLiteral("1"));
    mesa(t, 4, QStringLiteral("X1"), QStringLiteral("2"));

    MesasWidget pagina(t.db());
    QTabWidget *abas = abasDe(pagina);
    QStringList rotulos;
    for (int i = 0; i < abas->count(); ++i)
        rotulos << abas->tabText(i);
    QCOMPARE(rotulos, (QStringList{QStringLiteral("Todas"), QStringLiteral("Sala"), QStringLiteral("Zona 2"),
                                   QStringLiteral("Esplanada")}));
    QCOMPARE(tilesDa(abas, 0).size(), 4);
    // Each zone tab is made current before its tiles are read, so these checks do not depend on
    // hidden tabs being filled.
    abas->setCurrentIndex(1);
    QCOMPARE(tilesDa(abas, 1).size(), 2);
    QCOMPARE(tilesDa(abas, 1).at(1)->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("S2"));
    abas->setCurrentIndex(3);
    QCOMPARE(tilesDa(abas, 3).size(), 1);
    QCOMPARE(tilesDa(abas, 3).first()->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("E1"));
    abas->setCurrentIndex(2);
    QCOMPARE(tilesDa(abas, 2).first()->property("mesa_id").toInt(), 4);

    // Every rebuild comes back on "Todas" and reads the rows again.
    abas->setCurrentIndex(3);
    // Added directly in the store while the page is open; the page can learn of it just by reading
    // again on the click below.
    mesa(t, 5, QStringLiteral("E2"), QStringLiteral("3"));
    QTest::mouseClick(pagina.findChild<QPushButton *>(QStringLiteral("botaoAtualizar")), Qt::LeftButton);
    abas = abasDe(pagina);
    QCOMPARE(abas->currentIndex(), 0);
    abas->setCurrentIndex(3);
    QCOMPARE(tilesDa(abas, 3).size(), 2);
    abas->setCurrentIndex(2);
    QTest::mouseClick(pagina.findChild<QPushButton *>(QStringLiteral("botaoMesas")), Qt::LeftButton);
    QCOMPARE(abasDe(pagina)->currentIndex(), 0);
    // Five tiles after this second button, the four original tables plus E2, confirm that it lists
    // the current rows too.
    QCOMPARE(tilesDa(abasDe(pagina), 0).size(), 5);
}

// Follows one spy through four ways of choosing a table, so the expected count rises from 1 to 4
// and each entry is read by its position.
void TstMesas::sinaisDaPagina()
{
    BdTeste t;
    QVERIFY(t.ok());
    limparSala(t);
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala')"));
    mesa(t, 7, QStringLiteral("Mesa 7"), QStringLiteral("1"));
    MesasWidget pagina(t.db());
    pagina.resize(800, 600);
    pagina.show();
    QSignalSpy selecionada(&pagina, &MesasWidget::mesaSelecionada);
    QSignalSpy caixa(&pagina, &MesasWidget::irCaixa);
    QSignalSpy gestao(&pagina, &MesasWidget::irGestao);

    QTest::mouseClick(tileDaMesa(abasDe(pagina), 7), Qt::LeftButton);
    QCOMPARE(selecionada.size(), 1);
    QCOMPARE(selecionada.at(0), (QVariantList{7, QStringLiteral("Mesa 7")}));

    // The counter's name stays Portuguese whatever the language.
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("nl")));
    pagina.aplicarIdioma();
    QPushButton *balcao = pagina.findChild<QPushButton *>(QStringLiteral("botaoBalcao"));
    QCOMPARE(balcao->text(), I18n::t(QStringLiteral("nav.balcao")));
    QTest::mouseClick(balcao, Qt::LeftButton);
    // The counter is announced as table 0 with the fixed name "Balcão", although the button above
    // it shows the Dutch text. Receivers can therefore rely on id 0 and on the name.
    QCOMPARE(selecionada.at(1), (QVariantList{0, QStringLiteral("Balcão")}));

    QTest::mouseClick(pagina.findChild<QPushButton *>(QStringLiteral("botaoCaixa")), Qt::LeftButton);
    QTest::mouseClick(pagina.findChild<QPushButton *>(QStringLiteral("botaoGestao")), Qt::LeftButton);
    QCOMPARE(caixa.size(), 1);
    QCOMPARE(gestao.size(), 1);

    // The slot passes on the id and name it is given without looking them up: no table 3 exists in
    // this store.
    pagina.onMesaClicada(3, QStringLiteral("Três"));
    QCOMPARE(selecionada.size(), 3);
    QCOMPARE(selecionada.at(2), (QVariantList{3, QStringLiteral("Três")}));

    // A tile whose click leads straight to a rebuild must not bring the page down.
    connect(&pagina, &MesasWidget::mesaSelecionada, &pagina, &MesasWidget::atualizarMesas);
    // The connection is direct, so the rebuild runs inside the button's own click signal, while
    // that button is still handling the mouse release. Destroying the tile at that moment would
    // leave Qt working on a deleted object.
    QTest::mouseClick(tileDaMesa(abasDe(pagina), 7), Qt::LeftButton);
    QCOMPARE(selecionada.size(), 4);
}

// Saves a picture of a filled page for people to look at. It checks that the image was written and
// compares no pixels.
void TstMesas::capturaEcra()
{
    BdTeste t;
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    limparSala(t);
    t.sql(QStringLiteral("INSERT INTO zonas (id, nome) VALUES (1, 'Sala'), (2, 'Esplanada')"));
    t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code) VALUES (50, 'Ana', '5050')"));
    // Tables 1 to 9 go to Sala and 10 to 14 to Esplanada, numbered from 1 again: i = 10 gives
    // "Esplanada 1" and i = 14 gives "Esplanada 5".
    for (int i = 1; i <= 14; ++i)
        mesa(t, i, i <= 9 ? QStringLiteral("Sala %1").arg(i) : QStringLiteral("Esplanada %1").arg(i - 9),
             i <= 9 ? QStringLiteral("1") : QStringLiteral("2"), i);
    conta(t, 2, QStringLiteral("23.4"), QStringLiteral("50"), QStringLiteral("2024-05-01 12:00:00"));
    conta(t, 5, QStringLiteral("8.9"), QStringLiteral("NULL"), QStringLiteral("2024-05-01 12:00:00"));
    conta(t, 11, QStringLiteral("41"), QStringLiteral("50"), QStringLiteral("2024-05-01 12:00:00"));

    MesasWidget pagina(t.db());
    // A QWidget subclass does not paint a stylesheet background unless this attribute is set.
    pagina.setAttribute(Qt::WA_StyledBackground);
    pagina.setStyleSheet(QStringLiteral("MesasWidget, QScrollArea, QScrollArea > QWidget > QWidget { background: #0d1117; }"));
    pagina.resize(1280, 800);
    pagina.show();
    QCoreApplication::processEvents();
    const QString caminho = pastaArtefactos() + QStringLiteral("/mesas.png");
    QVERIFY(pagina.grab().save(caminho));
    QVERIFY(QFile::exists(caminho));
}

// ---- Catalogue read for the order screen ----------------------------------------------

void TstMesas::artigosFiltroOrdemEValores()
{
    BdTeste t;
    QVERIFY(t.ok());
    t.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex, img, ativo) VALUES "
                         "(1, 'Bebidas', '#112233', 'beb.png', 1), (2, 'Velha', NULL, NULL, 0)"));
    // Each article differs in one respect that the filter or the defaults must handle: 4 is
    // deactivated, 5 is not for sale, 6 is deleted, 7 belongs to an inactive family and 8 to a
    // family that does not exist.
    t.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, img, desactivo, apagado, flg_venda, unidades, iva_codigo) VALUES "
        "(1, 'A', 'agua', 1.2, 6, 1, 'agua.png', 0, 0, 1, 'un', 'reduzida'),"
        "(2, 'B', 'Bolo', 2.5, 23, 1, NULL, 0, 0, 1, '', NULL),"
        "(3, NULL, 'Sem família', 3, 13, NULL, NULL, 0, 0, 1, 'kg', ''),"
        "(4, 'D', 'Desativado', 4, 23, 1, NULL, 1, 0, 1, 'un', 'normal'),"
        "(5, 'E', 'Matéria-prima', 5, 23, 1, NULL, 0, 0, 0, 'un', 'normal'),"
        "(6, 'F', 'Apagado', 6, 23, 1, NULL, 0, 1, 1, 'un', 'normal'),"
        "(7, 'G', 'De família inativa', 7, 23, 2, NULL, 0, 0, 1, 'un', 'normal'),"
        "(8, 'H', 'Família inexistente', 8, 23, 77, NULL, 0, 0, 1, NULL, 'intermedia')"));

    const QList<Artigo> ativos = t.db()->artigos(true);
    QList<int> ids;
    for (const Artigo &a : ativos)
        ids << a.id;
    // The order is by family number and then by name: no family first, then family 1, 2 and 77.
    // "Bolo" comes before "agua" because capitals sort before small letters. Articles 7 and 8 stay
    // in the list, since the state of the family does not hide its articles.
    QCOMPARE(ids, (QList<int>{3, 2, 1, 7, 8}));

    const Artigo &semFamilia = ativos[0];
    QCOMPARE(semFamilia.familia_id, 0);
    QVERIFY(semFamilia.familia_nome.isEmpty());
    QVERIFY(semFamilia.cor_hex.isEmpty());
    QVERIFY(semFamilia.codigo.isEmpty());
    QCOMPARE(semFamilia.unidade, QStringLiteral("kg"));
    // An empty VAT code becomes "normal", as does the NULL one of article 2. The rate is not
    // derived from it: 13 stays 13.
    QCOMPARE(semFamilia.iva_codigo, QStringLiteral("normal"));
    QCOMPARE(semFamilia.iva, 13.0);

    const Artigo &bolo = ativos[1];
    // An empty unit reads as "un"; article 8 below shows the same for NULL.
    QCOMPARE(bolo.unidade, QStringLiteral("un"));
    QCOMPARE(bolo.iva_codigo, QStringLiteral("normal"));
    QVERIFY(bolo.ativo);
    QVERIFY(bolo.flg_venda);

    const Artigo &agua = ativos[2];
    QCOMPARE(agua.codigo, QStringLiteral("A"));
    QCOMPARE(agua.preco, 1.2);
    QCOMPARE(agua.iva, 6.0);
    QCOMPARE(agua.familia_id, 1);
    QCOMPARE(agua.familia_nome, QStringLiteral("Bebidas"));
    QCOMPARE(agua.cor_hex, QStringLiteral("#112233"));
    QCOMPARE(agua.img, QStringLiteral("agua.png"));
    QCOMPARE(agua.iva_codigo, QStringLiteral("reduzida"));

    QCOMPARE(ativos[3].familia_nome, QStringLiteral("Velha"));
    QCOMPARE(ativos[4].familia_id, 77);
    QVERIFY(ativos[4].familia_nome.isEmpty());
    QCOMPARE(ativos[4].unidade, QStringLiteral("un"));

    const QList<Artigo> todos = t.db()->artigos(false);
    ids.clear();
    for (const Artigo &a : todos)
        ids << a.id;
    // Passing false adds just the deactivated article 4, placed between "Bolo" and "agua". Deleted
    // articles and those not for sale stay out in both modes.
    QCOMPARE(ids, (QList<int>{3, 2, 4, 1, 7, 8}));
    QVERIFY(!todos[2].ativo);

    const QVariantList qml = t.db()->artigosQml();
    // Without an argument the QML form lists the active articles, the same five as artigos(true).
    QCOMPARE(qml.size(), 5);
    const QVariantMap m = qml[2].toMap();
    QStringList chaves = m.keys();
    chaves.sort();
    QCOMPARE(chaves, (QStringList{"ativo", "codigo", "cor_hex", "designacao", "familia_id", "familia_nome", "flg_venda",
                                  "id", "img", "iva", "iva_codigo", "preco", "unidade"}));
    QCOMPARE(m.value(QStringLiteral("preco")).toDouble(), 1.2);
    QCOMPARE(m.value(QStringLiteral("familia_nome")).toString(), QStringLiteral("Bebidas"));
    QCOMPARE(t.db()->artigosQml(false).size(), 6);
    QCOMPARE(t.db()->artigosQml(false).at(2).toMap().value(QStringLiteral("ativo")).toBool(), false);
}

void TstMesas::familiasAtivasPorId()
{
    BdTeste t;
    QVERIFY(t.ok());
    t.sql(QStringLiteral("INSERT INTO familias (id, nome, cor_hex, img, ativo) VALUES "
                         "(5, 'Aperitivos', '#aa0000', NULL, 1), (2, 'Zumos', NULL, 'z.png', 1), (3, 'Velha', '#000000', NULL, 0)"));
    const QVariantList f = t.db()->familias();
    // Family 3 is inactive and left out. The ids run against the alphabet, 2 for "Zumos" and 5 for
    // "Aperitivos", so the checks below can hold just for an order by id.
    QCOMPARE(f.size(), 2);
    const QVariantMap a = f[0].toMap();
    QCOMPARE(a.value(QStringLiteral("id")).toInt(), 2);
    QCOMPARE(a.value(QStringLiteral("nome")).toString(), QStringLiteral("Zumos"));
    QVERIFY(a.value(QStringLiteral("cor_hex")).toString().isEmpty());
    QCOMPARE(a.value(QStringLiteral("img")).toString(), QStringLiteral("z.png"));
    QCOMPARE(f[1].toMap().value(QStringLiteral("nome")).toString(), QStringLiteral("Aperitivos"));

    t.sql(QStringLiteral("DROP TABLE familias"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DB Query erro:")));
    QVERIFY(t.db()->familias().isEmpty());
    QVERIFY(t.db()->ultimoErro().contains(QStringLiteral("familias")));
}

// Three decimals go to kg, L and m, whatever the case and surrounding spaces; other units, the
// empty one included, get two. The unit must match as a whole: "ml", "lt" and "g" do not count as
// m, L or kg.
void TstMesas::casasDecimais_data()
{
    QTest::addColumn<QString>("unidade");
    QTest::addColumn<int>("casas");
    QTest::newRow("kg") << QStringLiteral("kg") << 3;
    QTest::newRow(" Kg ") << QStringLiteral(" Kg ") << 3;
    QTest::newRow("L") << QStringLiteral("L") << 3;
    QTest::newRow("m") << QStringLiteral("m") << 3;
    QTest::newRow("un") << QStringLiteral("un") << 2;
    QTest::newRow("vazio") << QString() << 2;
    QTest::newRow("lt") << QStringLiteral("lt") << 2;
    QTest::newRow("g") << QStringLiteral("g") << 2;
    QTest::newRow("ml") << QStringLiteral("ml") << 2;
}

void TstMesas::casasDecimais()
{
    QFETCH(QString, unidade);
    QFETCH(int, casas);
    QCOMPARE(DatabaseManager::casasDecimaisUnidadeQml(unidade), casas);
}

// Works on real files below the data folder, since the lookup answers with a path only if the file
// exists.
void TstMesas::caminhoImagem()
{
    DatabaseManager db;
    const QString dados = caminhoPastaDados();
    const QString imagens = dados + QStringLiteral("/images");
    QVERIFY(QDir().mkpath(imagens + QStringLiteral("/sub_teste_mesas")));
    // The path is recorded after the file has opened, for cleanup() to delete. A failed QVERIFY in
    // here leaves the lambda but not the test, which goes on to its next line.
    auto criar = [this](const QString &caminho) {
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("png");
        ficheirosCriados << caminho;
    };
    criar(imagens + QStringLiteral("/teste_mesas.png"));
    criar(imagens + QStringLiteral("/sub_teste_mesas/cafe.png"));
    // Placed one level above the images folder. Because it exists, an empty answer for it further
    // down means the name was refused and not that the file was missing.
    criar(dados + QStringLiteral("/fora_teste_mesas.png"));

    QVERIFY(db.caminhoImagemQml(QString()).isEmpty());
    const QString url = db.caminhoImagemQml(QStringLiteral("teste_mesas.png"));
    QVERIFY2(url.startsWith(QStringLiteral("file:///")) || url.startsWith(QStringLiteral("file:/")), qPrintable(url));
    QVERIFY2(url.endsWith(dados + QStringLiteral("/images/teste_mesas.png")), qPrintable(url));
    // Converting the URL back must give the same local path, which covers the encoding of special
    // characters in the data folder's name.
    QCOMPARE(QUrl(url).toLocalFile(), imagens + QStringLiteral("/teste_mesas.png"));
    QVERIFY(db.caminhoImagemQml(QStringLiteral("sub_teste_mesas/cafe.png")).endsWith(QStringLiteral("/images/sub_teste_mesas/cafe.png")));
    QVERIFY(db.caminhoImagemQml(QStringLiteral("nao_existe_teste_mesas.png")).isEmpty());

    // Names that would leave the images folder resolve to nothing, even though the file
    // they point at exists.
    QVERIFY(db.caminhoImagemQml(QStringLiteral("../fora_teste_mesas.png")).isEmpty());
    // Starts in a subfolder that exists and climbs two levels, so looking at the beginning of the
    // name would not be enough to catch it.
    QVERIFY(db.caminhoImagemQml(QStringLiteral("sub_teste_mesas/../../fora_teste_mesas.png")).isEmpty());
    QVERIFY(db.caminhoImagemQml(QStringLiteral("..\\fora_teste_mesas.png")).isEmpty());
    QVERIFY(db.caminhoImagemQml(dados + QStringLiteral("/fora_teste_mesas.png")).isEmpty());
    // An absolute path is refused even when it points at a file inside the images folder; names
    // have to be relative to it. The next line shows the accepted form, which returns a plain path
    // and not a URL.
    QVERIFY(DatabaseManager::caminhoImagemCatalogo(imagens + QStringLiteral("/teste_mesas.png")).isEmpty());
    QCOMPARE(DatabaseManager::caminhoImagemCatalogo(QStringLiteral("teste_mesas.png")), imagens + QStringLiteral("/teste_mesas.png"));
}

// Creates the QApplication that widgets require and runs the private slots. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstMesas)
#include "tst_mesas.moc"
