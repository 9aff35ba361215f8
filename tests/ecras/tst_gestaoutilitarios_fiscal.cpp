// The fiscal dialogs of the management console's utilities tab on a fixture database: the
// tax-authority series dialog, the certificate settings, the register action and the
// credentials line.

#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"
#include "support/tabelasteste.h"
#include "support/textoscortados.h"
#include "support/vendasteste.h"
#include "ui/front/alfanumericokeypaddialog.h"
#include "ui/management/gestaowidget.h"
#include "utilitariosteste.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Two series rows of earlier series: FS 260101A of 2026 and FR 250101A of 2025. The
// dialog lists the series of the current period first (today's year, store 00), then these.
bool criarSeries(BdTeste &t)
{
    // The ids are set by hand so that the tests can read these two rows back with "id <= 2", apart
    // from the current-period rows that the dialog adds when it opens. The result is false when
    // the insert fails, and callers stop on it with QVERIFY.
    return t.sql(QStringLiteral(
        "INSERT INTO series_at (id, tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa) VALUES "
        "(1, 1, 'FS', '260101A', 1, 'AAAA1111', 2026, 1), (2, 2, 'FR', '250101A', 1, 'BBBB2222', 2025, 1)"));
}

// The row of the series dialog's table showing that type and series code; -1 when none.
int linhaSerie(QTableWidget *tabela, const QString &tipoESerie)
{
    // Columns 0 and 1 joined with one space form the key, so "FS" and "260101A" match "FS
    // 260101A". The first match wins. Both cells need an item in every row, because the pointers
    // are used unchecked.
    for (int i = 0; i < tabela->rowCount(); ++i) {
        if (tabela->item(i, 0)->text() + QLatin1Char(' ') + tabela->item(i, 1)->text() == tipoESerie)
            return i;
    }
    return -1;
}

// Answers the series dialog: types the codes into the code cells of the rows named by
// type and series code ("FS 260101A"), unticks the rows in `desmarcar`, and presses Save.
RoteiroModal::Passo preencherSeries(const QMap<QString, QString> &codigos, const QStringList &desmarcar = {})
{
    // The maps are captured by value because the step runs later, when the dialog opens, and by
    // then the caller's temporaries are gone.
    return [codigos, desmarcar](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela)
            return int(QDialog::Rejected);
        // QMap walks its keys in sorted order, so "FR ..." is filled in before "FS ...". This
        // affects only the order of typing; the rows are found by key, not by position.
        for (auto it = codigos.cbegin(); it != codigos.cend(); ++it) {
            const int linha = linhaSerie(tabela, it.key());
            // A missing row ends the step without pressing Save, so the test fails on its later
            // comparisons instead of dereferencing a null item.
            if (linha < 0)
                return int(QDialog::Rejected);
            tabela->item(linha, 4)->setText(it.value());
        }
        for (const QString &serie : desmarcar) {
            const int linha = linhaSerie(tabela, serie);
            if (linha < 0)
                return int(QDialog::Rejected);
            // Column 5 holds a container widget rather than a checkable item, so the tick box is
            // looked up as a child of the cell's widget.
            tabela->cellWidget(linha, 5)->findChild<QCheckBox *>()->setChecked(false);
        }
        // The click runs the save to its end, including any message box it raises, which the next
        // step of the script answers. After that, result() gives the dialog's own outcome, which
        // stays Rejected unless the dialog accepted itself.
        d->findChild<QPushButton *>(QStringLiteral("botaoGuardarSeries"))->click();
        return d->result();
    };
}

// Every row of the series dialog's table: type, series, till, year and code.
QStringList linhasDoDialogo(QDialog *d)
{
    QStringList linhas;
    if (auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"))) {
        for (int i = 0; i < tabela->rowCount(); ++i) {
            QStringList celulas;
            // Columns 0 to 4 hold text; the tick box and the action button in columns 5 and 6 are
            // left out. A row reads like "FS|260101A|1|2026|AAAA1111".
            for (int c = 0; c < 5; ++c)
                celulas << tabela->item(i, c)->text();
            linhas << celulas.join(QLatin1Char('|'));
        }
    }
    return linhas;
}

} // namespace

// Each test builds its own database and widget, queues the answers to the coming dialogs in a
// RoteiroModal and then clicks a button. The answers have to be queued before the click, since the
// click does not return until the dialogs are closed. Database contents and recorded messages are
// compared afterwards.
class TstGestaoUtilitariosFiscal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and after every data row, so a window or
    // language left over from one case does not reach the next.
    void cleanup() { fecharJanelasEIdioma(); }

    void dialogoSeriesGuarda();
    void dialogoSeriesParaNoPrimeiroErro();
    void dialogoSeriesCancelado();
    void dialogoSeriesVazio();
    void seriesDoPeriodoAntesDoPrimeiroDocumento();
    void codigoEscritoNoTecladoDoEcra();
    void certificadoProtegido();
    void certificadoSemChavePublica();
    // Qt Test pairs this slot with the test of the same name by its "_data" suffix and runs the
    // test once for each row it adds.
    void registarSemFicheiros_data();
    void registarSemFicheiros();
    void linhaCredenciais_data();
    void linhaCredenciais();
};

void TstGestaoUtilitariosFiscal::dialogoSeriesGuarda()
{
    BdTeste t;
    QVERIFY(criarSeries(t));
    // Declared after the database, so it is destroyed before it and does not outlive the
    // connection it was given.
    GestaoWidget w(t.db());
    w.definirOperador(1);
    QStringList cabecalhos;
    bool soOCodigoEdita = false;
    QStringList cortados;
    RoteiroModal roteiro;
    // The step only records what it sees in the locals above. QVERIFY and QCOMPARE return without
    // a value, which a lambda returning int cannot do, so the checks wait until the click is over.
    roteiro.juntar([&](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela)
            return int(QDialog::Rejected);
        for (int c = 0; c < tabela->columnCount(); ++c)
            cabecalhos << tabela->horizontalHeaderItem(c)->text();
        // Row 0 stands for the table here: the series cell must be read-only and the code cell
        // editable.
        soOCodigoEdita
            = !(tabela->item(0, 1)->flags() & Qt::ItemIsEditable) && (tabela->item(0, 4)->flags() & Qt::ItemIsEditable);
        // The dialog has to be on screen before the picture and the clipped-text check, because
        // sizes are final only after layout. If it is not exposed in time, just the picture is
        // skipped.
        d->show();
        if (QTest::qWaitForWindowExposed(d))
            d->grab().save(pastaArtefactos() + QStringLiteral("/gestao_series_at.png"));
        cortados = textosCortados(d);
        // The helper builds a step, which is called at once on this dialog. One code has spaces
        // around it and the other is empty, to cover both trimming and clearing; the FR row is
        // also unticked.
        return preencherSeries({ { QStringLiteral("FS 260101A"), QStringLiteral("  ABCD1234 ") },
                                   { QStringLiteral("FR 250101A"), QString() } },
            { QStringLiteral("FR 250101A") })(d);
    });
    // Answers the message box that follows a successful save.
    roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&w, "botaoSeriesAt")->click();

    QVERIFY(soOCodigoEdita);
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    // The header order fixes the column numbers used throughout these tests: 0 type, 1 series, 2
    // till, 3 year, 4 code, 5 active, 6 action.
    QCOMPARE(cabecalhos,
        QStringList({ tx("fis.at_col_doctype"), tx("fis.at_col_serie"), tx("fis.at_col_posto"), tx("fis.at_col_ano"),
            tx("fis.at_col_cod_validacao"), tx("fis.ativa"), tx("fis.at_ws_col_acao") }));
    QCOMPARE(
        roteiro.mensagens, QStringList { caixa(tx("gestao.config_util_series_at"), tx("msg.at_series_guardadas")) });
    // "  ABCD1234 " is stored without its spaces, and the emptied code is stored as FA12FA1, the
    // same value a series without a code shows. The unticked row goes to 0.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at WHERE id <= 2 ORDER BY id")),
        QStringList({ QStringLiteral("1|ABCD1234|1"), QStringLiteral("2|FA12FA1|0") }));
}

void TstGestaoUtilitariosFiscal::dialogoSeriesParaNoPrimeiroErro()
{
    // Each row stands alone: the first refused one stops the rest, and what came before
    // it stays saved.
    BdTeste t;
    QVERIFY(criarSeries(t));
    GestaoWidget w(t.db());
    // FS 260101A gets a valid code, while FR 250101A gets one with a colon and is also unticked.
    // The second step answers the error box.
    RoteiroModal roteiro({ preencherSeries({ { QStringLiteral("FS 260101A"), QStringLiteral("NOVO1") },
                                               { QStringLiteral("FR 250101A"), QStringLiteral("MAU:1") } },
                               { QStringLiteral("FR 250101A") }),
        RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    // One message is expected: the error naming the refused code. The success message must not
    // appear, even though the first row was saved.
    QCOMPARE(roteiro.mensagens,
        QStringList { caixa(tx("comum.erro"),
            tx("fis.at_cod_validacao_invalido", { { QStringLiteral("codigo"), QStringLiteral("MAU:1") } })) });
    // Row 1 keeps its new code. Row 2 is unchanged in both columns, so its untick was dropped
    // together with the refused code.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at WHERE id <= 2 ORDER BY id")),
        QStringList({ QStringLiteral("1|NOVO1|1"), QStringLiteral("2|BBBB2222|1") }));
}

void TstGestaoUtilitariosFiscal::dialogoSeriesCancelado()
{
    BdTeste t;
    QVERIFY(criarSeries(t));
    GestaoWidget w(t.db());
    RoteiroModal roteiro({ [](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela)
            return int(QDialog::Accepted);
        const int linha = linhaSerie(tabela, QStringLiteral("FS 260101A"));
        if (linha < 0)
            return int(QDialog::Accepted);
        // Both kinds of edit are made before cancelling, so the comparison below shows that
        // neither the code nor the tick is written until Save.
        tabela->item(linha, 4)->setText(QStringLiteral("ZZZZ"));
        tabela->cellWidget(linha, 5)->findChild<QCheckBox *>()->setChecked(false);
        d->findChild<QPushButton *>(QStringLiteral("botaoCancelarSeries"))->click();
        return d->result();
    } });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QVERIFY(roteiro.mensagens.isEmpty());
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at WHERE id <= 2 ORDER BY id")),
        QStringList({ QStringLiteral("1|AAAA1111|1"), QStringLiteral("2|BBBB2222|1") }));
}

void TstGestaoUtilitariosFiscal::dialogoSeriesVazio()
{
    // A register that takes no row (here a trigger refuses them) has nothing to list.
    BdTeste t;
    // Opening the dialog inserts the series of the current period, so an empty table alone would
    // not give an empty list. The trigger aborts those inserts, and for the same reason
    // criarSeries is not called here.
    QVERIFY(t.sql(QStringLiteral(
        "CREATE TRIGGER recusa BEFORE INSERT ON series_at BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END")));
    GestaoWidget w(t.db());
    QStringList botoes;
    QString vazio;
    RoteiroModal roteiro({ [&](QDialog *d) {
        for (QPushButton *b : d->findChildren<QPushButton *>())
            botoes << b->text();
        // The label is looked up rather than assumed; if it is absent, the text stays empty and
        // the comparison below fails.
        if (auto *r = d->findChild<QLabel *>(QStringLiteral("rotuloSeriesVazio")))
            vazio = r->text();
        return int(QDialog::Accepted);
    } });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QCOMPARE(vazio, tx("fis.at_series_vazio"));
    // The exact list shows that Save and Cancel are not offered when there is nothing to edit,
    // while the certificate settings remain reachable.
    QCOMPARE(botoes, QStringList({ tx("fis.at_ws_config_botao"), tx("app.ok") }));
    // The refused inserts must not raise a message of their own.
    QVERIFY(roteiro.mensagens.isEmpty());
}

// On a fresh store, before any document, the dialog lists the series of the current period
// that the till issues (FS, FR and the table consultation CM); the codes typed there are
// carried by the first simplified invoice, the first invoice-receipt and the first
// consultation, each from number 1.
void TstGestaoUtilitariosFiscal::seriesDoPeriodoAntesDoPrimeiroDocumento()
{
    BdTeste t;
    GestaoWidget w(t.db());
    // The current series code depends on the date, so it is read from the database instead of
    // being written out in the expectations.
    const QString serie = t.db()->serieAtual(1);
    const QString ano = QString::number(QDate::currentDate().year());
    QStringList linhas;
    RoteiroModal roteiro;
    roteiro.juntar([&](QDialog *d) {
        // The rows are read before the codes are typed, so they show what the dialog itself put
        // there.
        linhas = linhasDoDialogo(d);
        return preencherSeries({ { QStringLiteral("FS ") + serie, QStringLiteral("JJ37MHWZ") },
            { QStringLiteral("FR ") + serie, QStringLiteral("KK48NJXA") },
            { QStringLiteral("CM ") + serie, QStringLiteral("LL59PKYB") } })(d);
    });
    roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    // With no earlier series in the database these are the only rows, in this order, each with
    // FA12FA1 in the code column.
    QCOMPARE(linhas,
        QStringList({ QStringLiteral("FS|%1|1|%2|FA12FA1").arg(serie, ano),
            QStringLiteral("FR|%1|1|%2|FA12FA1").arg(serie, ano), QStringLiteral("CM|%1|1|%2|FA12FA1").arg(serie, ano) }));
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("gestao.config_util_series_at"), tx("msg.at_series_guardadas")) });

    QVERIFY(abrirCaixaTeste(t));
    // At 0.80 the sale stays under the limit and gives an FS. The same line is used again for the
    // consultation.
    const QList<ItemComanda> cafe { linhaTeste(0, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 1) };
    const DocumentoEmitido fs = t.db()->registarVendaReal(0, cafe, { parcelaTeste(QStringLiteral("cash"), 0.80) }, 1,
        {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(fs.ok, qPrintable(fs.erro));
    // Above the amount limit of 100.00: an invoice-receipt.
    const DocumentoEmitido fr = t.db()->registarVendaReal(0,
        { linhaTeste(0, QStringLiteral("MENU"), QStringLiteral("Menu de grupo"), 120.00, 23, 1) },
        { parcelaTeste(QStringLiteral("mb"), 120.00) }, 1, {}, QString(), QString(), QString(), QString(), QString());
    QVERIFY2(fr.ok, qPrintable(fr.erro));
    const DocumentoEmitido cm = t.db()->registarConsulta(cafe, 1, QStringLiteral("Salão 1"), 1, 0);
    QVERIFY2(cm.ok, qPrintable(cm.erro));

    // Each atcud is the series code, a hyphen and the document number: JJ37MHWZ and number 1 give
    // "JJ37MHWZ-1". Each type counts from 1 in its own series.
    QCOMPARE(QStringList({ fs.doc_type + QLatin1Char(' ') + fs.atcud, fr.doc_type + QLatin1Char(' ') + fr.atcud,
                 cm.doc_type + QLatin1Char(' ') + cm.atcud }),
        QStringList({ QStringLiteral("FS JJ37MHWZ-1"), QStringLiteral("FR KK48NJXA-1"), QStringLiteral("CM LL59PKYB-1") }));
    // SQLite gives 1 for a true comparison, so the second column checks the series without putting
    // the date-dependent code in the expected text. Only the two sales are in docs; the
    // consultation is in its own table.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT doc_type, doc_serie = '%1', numero, atcud FROM docs ORDER BY id").arg(serie)),
        QStringList({ QStringLiteral("FS|1|1|JJ37MHWZ-1"), QStringLiteral("FR|1|1|KK48NJXA-1") }));
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT doc_type, numero, atcud FROM consultas")),
        QStringList { QStringLiteral("CM|1|LL59PKYB-1") });
    // The dialog opened again adds no row: the series are the ones just used.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM series_at")).toInt(), 3);
}

// A press on a code cell opens the on-screen keyboard, titled with the code column's
// header, on the cell's text; the text confirmed there is the code saved.
void TstGestaoUtilitariosFiscal::codigoEscritoNoTecladoDoEcra()
{
    BdTeste t;
    QVERIFY(criarSeries(t));
    GestaoWidget w(t.db());
    QString inicial;
    int maximo = 0;
    RoteiroModal roteiro;
    roteiro.juntar([&](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela)
            return int(QDialog::Rejected);
        // Mouse presses are aimed at cell positions, which are meaningful only once the table is
        // laid out and visible.
        d->show();
        if (!QTest::qWaitForWindowExposed(d))
            return int(QDialog::Rejected);
        const int linha = linhaSerie(tabela, QStringLiteral("FS 260101A"));
        // A press on a cell of another column opens nothing.
        QTest::mousePress(tabela->viewport(), Qt::LeftButton, {}, tabela->visualItemRect(tabela->item(linha, 1)).center());
        // The keyboard opens inside this press and the next step answers it, so the confirmed text
        // is already in the cell when Save is clicked on the following line.
        QTest::mousePress(tabela->viewport(), Qt::LeftButton, {}, tabela->visualItemRect(tabela->item(linha, 4)).center());
        d->findChild<QPushButton *>(QStringLiteral("botaoGuardarSeries"))->click();
        return d->result();
    });
    roteiro.juntar([&](QDialog *d) {
        auto *teclado = qobject_cast<AlfanumericoKeypadDialog *>(d);
        if (!teclado)
            return int(QDialog::Rejected);
        inicial = teclado->textoAtual();
        // Eight backspaces clear the eight characters of "AAAA1111", so what follows is typed into
        // an empty field.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(teclado, Qt::Key_Backspace);
        // These are 19 characters, three more than fit. The keyboard keeps the first 16,
        // "ZX12345678901234", and ignores "567".
        QTest::keyClicks(teclado, QStringLiteral("ZX12345678901234567"));
        maximo = teclado->textoAtual().size();
        auto *confirmar = procurarWidget<QPushButton *>(teclado, QStringLiteral("botaoConfirmar"));
        if (!confirmar)
            return int(QDialog::Rejected);
        confirmar->click();
        return d->result();
    });
    roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&w, "botaoSeriesAt")->click();

    // The full list of dialogs also covers the press on the series column: had it opened a
    // keyboard, a further entry would be here.
    QCOMPARE(roteiro.classes,
        QStringList({ QStringLiteral("QDialog"), QStringLiteral("AlfanumericoKeypadDialog"), QStringLiteral("QMessageBox") }));
    // Index 1 is the second dialog, the keyboard. value() gives an empty string if it never
    // opened, so the comparison fails without going out of range.
    QCOMPARE(roteiro.titulos.value(1), tx("fis.at_col_cod_validacao"));
    QCOMPARE(inicial, QStringLiteral("AAAA1111"));
    // The register's code column holds 16 characters.
    QCOMPARE(maximo, 16);
    QCOMPARE(t.valor(QStringLiteral("SELECT cod_validacao FROM series_at WHERE id = 1")).toString(),
        QStringLiteral("ZX12345678901234"));
}

void TstGestaoUtilitariosFiscal::certificadoProtegido()
{
    BdTeste t;
    GestaoWidget w(t.db());
    const QString pfx = t.pasta() + QStringLiteral("/cliente.pfx");
    const QString chave = t.pasta() + QStringLiteral("/at.pem");
    // The files are created empty: the settings store their paths, and nothing in this test needs
    // their contents. Each one is closed when its QFile goes out of scope.
    for (const QString &f : { pfx, chave }) {
        QFile ficheiro(f);
        QVERIFY(ficheiro.open(QIODevice::WriteOnly));
    }
    // Spaces, a symbol and accented letters make the round trip below depend on the text being
    // encoded and decoded as UTF-8.
    const QString segredo = QStringLiteral("p@ss çá 123");
    bool ocultas = false;
    // The steps are in the order the dialogs open: series, certificate file, password, public key
    // file, final message. The last four are all answered inside the click on the certificate
    // button, before the first step returns.
    RoteiroModal roteiro({ [](QDialog *d) {
                              // The series dialog: its certificate button.
                              d->findChild<QPushButton *>(QStringLiteral("botaoCertificadoAt"))->click();
                              return int(QDialog::Rejected);
                          },
        RoteiroModal::escolherFicheiro(pfx),
        [&](QDialog *d) {
            auto *dialogo = qobject_cast<QInputDialog *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            // The echo mode is recorded while the prompt is open, because the dialog can no longer
            // be asked once the click has returned.
            ocultas = dialogo->textEchoMode() == QLineEdit::Password;
            dialogo->setTextValue(segredo);
            return int(QDialog::Accepted);
        },
        RoteiroModal::escolherFicheiro(chave), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();

    QVERIFY(ocultas);
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("fis.at_ws_config_titulo"), tx("fis.at_ws_config_ok")) });
    QCOMPARE(t.db()->configStr(QStringLiteral("at_ws_cert_pfx_path")), pfx);
    QCOMPARE(t.db()->configStr(QStringLiteral("at_ws_pubkey_path")), chave);
    const QString guardada = t.db()->configStr(QStringLiteral("at_ws_cert_pfx_pass"));
    QVERIFY(!guardada.isEmpty());
    QVERIFY(!guardada.contains(segredo));
    // Strict decoding gives a false result on any character outside Base64, so the next check
    // fails if the password was stored in another form.
    const auto bytes = QByteArray::fromBase64Encoding(guardada.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(bytes);
    QByteArray claro;
    // Reversing the protection must give back exactly what was typed, which shows that the stored
    // value is usable and not merely different from the password.
    QVERIFY(ProtecaoCredenciais::desprotegerBytes(*bytes, &claro));
    QCOMPARE(QString::fromUtf8(claro), segredo);
}

void TstGestaoUtilitariosFiscal::certificadoSemChavePublica()
{
    BdTeste t;
    GestaoWidget w(t.db());
    const QString pfx = t.pasta() + QStringLiteral("/cliente.pfx");
    {
        QFile ficheiro(pfx);
        QVERIFY(ficheiro.open(QIODevice::WriteOnly));
    }
    // The certificate and its password are given, and then the public key picker is dismissed.
    RoteiroModal roteiro({ [](QDialog *d) {
                              d->findChild<QPushButton *>(QStringLiteral("botaoCertificadoAt"))->click();
                              return int(QDialog::Rejected);
                          },
        RoteiroModal::escolherFicheiro(pfx), escrever(QStringLiteral("segredo")), RoteiroModal::rejeitar() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    // All steps must have been used. Otherwise a flow that stopped before the key picker would
    // also leave the settings unwritten and pass.
    QVERIFY(roteiro.esgotado());
    QVERIFY(roteiro.mensagens.isEmpty());
    // Rows are counted instead of reading the values, so a setting stored as an empty string would
    // fail too. Nothing is written until all three answers are in.
    for (const char *chave : { "at_ws_cert_pfx_path", "at_ws_cert_pfx_pass", "at_ws_pubkey_path" })
        QVERIFY(!t.valor(QStringLiteral("SELECT COUNT(*) FROM config WHERE chave = '%1'").arg(QLatin1String(chave)))
                     .toInt());
}

void TstGestaoUtilitariosFiscal::registarSemFicheiros_data()
{
    QTest::addColumn<QString>("certificado");
    QTest::addColumn<QString>("chavePublica");
    QTest::addColumn<QString>("passwordAt");
    QTest::addColumn<QString>("aviso");
    // The first two rows each lack one of the two files, and either gap gives the same warning.
    QTest::newRow("sem chave publica") << "/c/cliente.pfx"
                                       << ""
                                       << ""
                                       << "fis.at_ws_erro_sem_certificado";
    QTest::newRow("sem certificado") << ""
                                     << "/c/at.pem"
                                     << ""
                                     << "fis.at_ws_erro_sem_certificado";
    // With both paths filled in, the check moves on to the credentials. The user name is set in
    // every row by the test, so the missing password is what decides here.
    QTest::newRow("sem credenciais") << "/c/cliente.pfx"
                                     << "/c/at.pem"
                                     << ""
                                     << "fis.at_ws_erro_sem_credenciais";
    // This build cannot decipher the web-service password, so there is never one to send.
    QTest::newRow("password indecifravel") << "/c/cliente.pfx"
                                           << "/c/at.pem"
                                           << "cifrada=="
                                           << "fis.at_ws_erro_sem_credenciais";
}

void TstGestaoUtilitariosFiscal::registarSemFicheiros()
{
    QFETCH(QString, certificado);
    QFETCH(QString, chavePublica);
    QFETCH(QString, passwordAt);
    QFETCH(QString, aviso);
    BdTeste t;
    QVERIFY(criarSeries(t));
    QVERIFY(t.db()->configSet(QStringLiteral("at_ws_cert_pfx_path"), certificado));
    QVERIFY(t.db()->configSet(QStringLiteral("at_ws_pubkey_path"), chavePublica));
    QVERIFY(t.db()->configSet(QStringLiteral("at_utilizador"), QStringLiteral("123456789/1")));
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("at_password_enc"), passwordAt));
    GestaoWidget w(t.db());
    QString codigoDepois;
    RoteiroModal roteiro(
        { [&](QDialog *d) {
             auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
             if (!tabela)
                 return int(QDialog::Rejected);
             const int linha = linhaSerie(tabela, QStringLiteral("FS 260101A"));
             if (linha < 0)
                 return int(QDialog::Rejected);
             // The warning opens and is answered within this click, so the code read on the next
             // line is the one left after the refused registration.
             tabela->cellWidget(linha, 6)->findChild<QPushButton *>(QStringLiteral("botaoRegistarSerie"))->click();
             codigoDepois = tabela->item(linha, 4)->text();
             return int(QDialog::Rejected);
         },
            RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    // The data row carries the message key, which is translated here; the rows for the credentials
    // line carry text already translated.
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("gestao.config_util_series_at"), tx(qPrintable(aviso))) });
    // A refused registration must leave the code in the table as it was.
    QCOMPARE(codigoDepois, QStringLiteral("AAAA1111"));
}

void TstGestaoUtilitariosFiscal::linhaCredenciais_data()
{
    QTest::addColumn<QString>("utilizador");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("por configurar") << "123456789/1"
                                    << "" << tx("gestao.config_util_at_credenciais_falta");
    QTest::newRow("configuradas") << "123456789/1"
                                  << "cifrada=="
                                  << tx("gestao.config_util_at_credenciais_ok",
                                         { { QStringLiteral("utilizador"), QStringLiteral("123456789/1") } });
    // The password alone decides which text is shown: with a password and no user the line still
    // reads as configured, with an empty name in it, whereas a user without a password reads as
    // missing.
    QTest::newRow("sem utilizador") << ""
                                    << "cifrada=="
                                    << tx("gestao.config_util_at_credenciais_ok",
                                           { { QStringLiteral("utilizador"), QString() } });
}

void TstGestaoUtilitariosFiscal::linhaCredenciais()
{
    QFETCH(QString, utilizador);
    QFETCH(QString, password);
    QFETCH(QString, esperado);
    BdTeste t;
    // Both settings are written before the widget is built, because the label is read straight
    // after construction with no refresh in between.
    QVERIFY(t.db()->configSet(QStringLiteral("at_utilizador"), utilizador));
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("at_password_enc"), password));
    GestaoWidget w(t.db());
    auto *linha = filho<QLabel>(&w, "rotuloCredenciaisAt");
    QCOMPARE(linha->text(), esperado);
    // No part of the password ever shows.
    if (!password.isEmpty())
        QVERIFY(!linha->text().contains(password));
}

QTEST_MAIN(TstGestaoUtilitariosFiscal)
#include "tst_gestaoutilitarios_fiscal.moc"
