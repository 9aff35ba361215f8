// The customer receipt's QR image (decoded by a real reader), its preview dialog and
// printing it to PDF.

#include "app/i18n.h"
#include "app/modal.h"
#include "printing/qrcodigo.h"
#include "printing/receiptdialog.h"
#include "printing/recibohtml.h"
#include "reciboteste.h"
#include "sales/fiscalmanager.h"
#include "support/bdteste.h"
#include "support/impressaopdf.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

// Checks receipts against fixed sample documents from the helper base class. The tests first pin
// down the geometry and capacity of the QR bitmap, then compare the dialog's generated HTML and
// embedded image with values recomputed from the same sample data, and finally send pages to PDF
// and read them back. Dialogs that would block are answered by a callback which tests install
// before triggering them, and cleanup removes it. Steps that depend on external programs skip when
// those are absent, so a skipped test has still passed the checks that come before the skip.
class TesteReciboDialogo : public TesteReciboLoja
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { abrirLoja(); }
    // Runs before every test function and every data row, so a test that alters the shop settings
    // cannot affect the next one.
    void init() { configurarLoja(lojaCompleta()); }
    void cleanup()
    {
        // The callbacks installed by the tests capture local variables by reference, and those are
        // gone once the test function returns. Clear the callback before closing windows, so
        // nothing can call into it.
        definirRespostaModal({});
        reporIdioma();
        const auto janelas = QApplication::topLevelWidgets();
        for (QWidget *w : janelas)
            w->close();
    }

    // ---- QR image -------------------------------------------------------------------

    void imagemQrTamanhos()
    {
        // Short text: the smallest symbol, 21 modules.
        const QImage pequena = imagemQrCode(QStringLiteral("A"));
        // Each module is 4 pixels wide, with a quiet zone of 4 modules on each side: (21 + 8) * 4
        // = 116. The largest symbol follows the same sum: (177 + 8) * 4 = 740.
        QCOMPARE(pequena.size(), QSize(116, 116));
        QCOMPARE(pequena.format(), QImage::Format_RGB32);
        // 2331 bytes are exactly what the largest symbol (177 modules) holds at level M.
        const QImage grande = imagemQrCode(QString(2331, QLatin1Char('a')));
        QCOMPARE(grande.size(), QSize(740, 740));
        // One byte over the capacity gives a null image, not a truncated code. The next line
        // checks that a null image in turn becomes an empty data URL.
        QVERIFY(imagemQrCode(QString(2332, QLatin1Char('a'))).isNull());
        QVERIFY(dataUrlPng(QImage()).isEmpty());

        // Module (0, 0) belongs to the finder pattern, always dark: pixels 16..19.
        for (int p = 0; p < 16; ++p) {
            QCOMPARE(pequena.pixel(p, 16), qRgb(255, 255, 255));
            QCOMPARE(pequena.pixel(16, p), qRgb(255, 255, 255));
            // Walks the diagonal from pixel 115 back to 100. The symbol ends at 16 + 21 * 4 = 100,
            // so this is the quiet zone at the bottom right corner.
            QCOMPARE(pequena.pixel(115 - p, 115 - p), qRgb(255, 255, 255));
        }
        for (int p = 16; p < 20; ++p) {
            QCOMPARE(pequena.pixel(p, 16), qRgb(0, 0, 0));
            QCOMPARE(pequena.pixel(16, p), qRgb(0, 0, 0));
        }
    }

    void imagemQrLidaPorLeitorReal()
    {
        if (!temPrograma("zbarimg"))
            QSKIP("zbarimg (Debian package zbar-tools) is not installed: the QR image is not decoded");
        const DadosRecibo d = dadosBase();
        // The date is passed separately, as yyyyMMdd without separators. It stands for the same
        // day that the receipt prints as 07/03/2024.
        const QString texto = FiscalManager::conteudoQrCode(d.doc, d.ivas, QStringLiteral("20240307"));
        const QString ficheiro = pasta.filePath(QStringLiteral("qr.png"));
        QVERIFY(imagemQrCode(texto).save(ficheiro, "PNG"));
        QString falha;
        // The decoded text must equal the input exactly. The check after it also demands that the
        // reader reported no problem, even when the text matched.
        QCOMPARE(lerQr(ficheiro, &falha), texto);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
    }

    // ---- Dialog ---------------------------------------------------------------------

    void dialogoMontado()
    {
        ReceiptDialog dialogo(QStringLiteral("Mesa 4"), QStringLiteral("Ana"), linhasCafe(), faturaSimplificada());
        QVERIFY(dialogo.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(dialogo.isModal());
        QCOMPARE(dialogo.minimumSize(), QSize(580, 680));
        QVERIFY(dialogo.findChild<QPushButton *>(QStringLiteral("botaoImprimir")));
        QCOMPARE(dialogo.findChild<QLabel *>(QStringLiteral("tituloRecibo"))->text(), I18n::t(QStringLiteral("receipt.titulo")));

        auto *browser = dialogo.findChild<QTextBrowser *>(QStringLiteral("previewRecibo"));
        QVERIFY(browser);
        // With openLinks off, clicking a link cannot make the browser navigate away from the
        // receipt.
        QVERIFY(!browser->openLinks());
        QVERIFY(browser->toPlainText().contains(QStringLiteral("TOTAL: €4,80")));

        // The preview's QR is the document's QR text, dated with its own date.
        const QImage qr = browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qr"))).value<QImage>();
        const DocumentoEmitido doc = faturaSimplificada();
        const QString texto = FiscalManager::conteudoQrCode(doc, FiscalManager::resumoIva(linhasCafe()), QStringLiteral("20240307"));
        QCOMPARE(qr, imagemQrCode(texto));

        // The page does not change between the preview and later prints.
        QCOMPARE(dialogo.gerarHtml(), dialogo.gerarHtml());
        QVERIFY(dialogo.gerarHtml().contains(QStringLiteral("07/03/2024, 14:05:09")));

        QPushButton *fechar = dialogo.findChild<QPushButton *>(QStringLiteral("botaoFechar"));
        // show() returns at once, unlike exec(), so the test can go on to click the button itself.
        // Closing counts as Accepted, not as a cancel.
        dialogo.show();
        fechar->click();
        QCOMPARE(dialogo.result(), int(QDialog::Accepted));
    }

    void dialogoCertificado_data()
    {
        // Only zero selects the test-key wording. The -1 row guards that boundary: a check for
        // "zero or less" would print the test line for it, while the expected text carries the
        // number as it is.
        QTest::addColumn<int>("nrCert");
        QTest::addColumn<QString>("linha");
        QTest::newRow("zero: chaves de teste") << 0 << "Nº TESTE/AT (chaves de teste)";
        QTest::newRow("certificado") << 56 << "Cert. AT nº 56";
        QTest::newRow("negativo não é teste") << -1 << "Cert. AT nº -1";
    }

    void dialogoCertificado()
    {
        QFETCH(int, nrCert);
        QFETCH(QString, linha);
        DocumentoEmitido doc = faturaSimplificada();
        doc.nr_cert = nrCert;
        ReceiptDialog dialogo(QStringLiteral("Balcão"), QString(), linhasCafe(), doc);
        // Matching the whole div, closing tag included, keeps a longer number such as 560 from
        // passing for 56.
        QVERIFY(dialogo.gerarHtml().contains(QStringLiteral("<div class=\"center small\">") + linha + QStringLiteral("</div>")));
    }

    void dialogoSemDataUsaORelogio()
    {
        DocumentoEmitido doc = faturaSimplificada();
        doc.d_doc.clear();
        // The date is read before and after the dialog is built, and either one is accepted, so
        // the test does not fail when midnight falls between the two.
        const QString antes = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        ReceiptDialog dialogo(QStringLiteral("Mesa 1"), QStringLiteral("Ana"), linhasCafe(), doc);
        const QString depois = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        const QString html = dialogo.gerarHtml();
        QVERIFY(html.contains(antes + QStringLiteral(", ")) || html.contains(depois + QStringLiteral(", ")));
        // The sample document's own time must be gone, which shows that it came from the cleared
        // field.
        QVERIFY(!html.contains(QStringLiteral("14:05:09")));
    }

    void dialogoSemQrQuandoOTextoNaoCabe()
    {
        DocumentoEmitido doc = faturaSimplificada();
        // 3000 characters in this one field already exceed the 2331 bytes a symbol can hold,
        // whatever else goes into the QR text.
        doc.atcud = QString(3000, QLatin1Char('x'));
        ReceiptDialog dialogo(QStringLiteral("Mesa 1"), QStringLiteral("Ana"), linhasCafe(), doc);
        auto *browser = dialogo.findChild<QTextBrowser *>(QStringLiteral("previewRecibo"));
        QVERIFY(browser->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("qr"))).value<QImage>().isNull());
        // The image tag has to disappear along with the image, or the page would show a broken
        // picture. The closing line checked next shows that the rest of the receipt is still
        // produced.
        QVERIFY(!dialogo.gerarHtml().contains(QStringLiteral("<img")));
        QVERIFY(dialogo.gerarHtml().contains(QStringLiteral("Obrigado!")));
    }

    // The preview as the operator sees it, kept for a look at the layout.
    void imagemDaPrevisualizacao()
    {
        DocumentoEmitido doc = faturaSimplificada();
        doc.adq_nif = QStringLiteral("123456789");
        doc.adq_nome = QStringLiteral("Rui Lopes");
        doc.refs_cm = {QStringLiteral("CM A/3")};
        QList<ItemComanda> itens = linhasCafe();
        itens << linha(9, QStringLiteral("Tosta mista"), 3.50, 1) << linha(4, QStringLiteral("Água 0,5L"), 1.20, 2, 6);
        // The total is recomputed because two lines were added to the sample. The payments below
        // are 5.0 plus the remainder, so they add up to it whatever the lines cost.
        doc.total = FiscalManager::totalDocumento(itens);
        doc.troco = 0;
        doc.pagamentos = {{QStringLiteral("mb"), 5.0, 5.0}, {QStringLiteral("cash"), doc.total - 5.0, 10.0}};
        ReceiptDialog dialogo(QStringLiteral("Esplanada 2"), QStringLiteral("Ana"), itens, doc);
        dialogo.resize(580, 1150);
        dialogo.show();
        // Wait until the window is really on screen before grabbing it.
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        const QString ficheiro = pastaArtefactos() + QStringLiteral("/recibo_fs_pt.png");
        QVERIFY(dialogo.grab().save(ficheiro));
        qInfo().noquote() << "receipt preview saved to" << ficheiro;
    }

    // ---- Printing -------------------------------------------------------------------

    void imprimeEmPdf()
    {
        const QString pdf1 = pasta.filePath(QStringLiteral("recibo1.pdf"));
        const QString pdf2 = pasta.filePath(QStringLiteral("recibo2.pdf"));
        ImpressaoPdf impressao(pdf1);
        int avisos = 0;
        // Counts every dialog that reaches the callback, not just warnings, so zero at the end
        // means that both prints ran without asking or reporting anything.
        definirRespostaModal([&](QDialog *) { ++avisos; return int(QDialog::Rejected); });

        ReceiptDialog dialogo(QStringLiteral("Mesa 4"), QStringLiteral("Ana"), linhasCafe(), faturaSimplificada());
        // Prints once through the button and once by calling the method directly. The target file
        // changes in between so that the second job does not overwrite the first.
        dialogo.findChild<QPushButton *>(QStringLiteral("botaoImprimir"))->click();
        impressao.definirFicheiro(pdf2);
        dialogo.imprimir();

        // QFile::copy refuses to overwrite, so the copy from an earlier run must go first. Copying
        // before the checks keeps the PDF for inspection even when one of them fails, since a
        // failed check leaves the function.
        QFile::remove(pastaArtefactos() + QStringLiteral("/recibo_fs_pt.pdf"));
        QFile::copy(pdf1, pastaArtefactos() + QStringLiteral("/recibo_fs_pt.pdf"));
        QCOMPARE(impressao.trabalhosImpressos(), 2);
        QCOMPARE(avisos, 0);
        for (const QString &pdf : {pdf1, pdf2}) {
            QFile f(pdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(5) == "%PDF-");
            QVERIFY(f.size() > 2000);
        }

        // The printed page itself, where Ghostscript is at hand: its text and its QR.
        if (!temPrograma("gs"))
            QSKIP("Ghostscript (gs) is not installed: the printed PDF is not read back");
        QProcess texto;
        texto.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=txtwrite", "-sOutputFile=-", pdf1});
        QVERIFY(texto.waitForFinished(60000));
        // The text extractor places every glyph on its own and does not map the euro
        // sign of the embedded font back: compare without blanks and currency.
        const QString lido = QString::fromUtf8(texto.readAllStandardOutput()).remove(QRegularExpression(QStringLiteral("\\s")));
        // Each dot stands for whatever the extractor gives in place of the euro sign. Since blanks
        // are removed, the neighbouring lines run together, and the pattern therefore checks their
        // order too.
        QVERIFY2(lido.contains(QRegularExpression(QStringLiteral("TOTAL:.4,80Troco:.0,20Numerário:.4,80IVA23%"))),
                 qPrintable(lido));
        QVERIFY(lido.contains(QStringLiteral("07/03/2024,14:05:09FSA/7")));
        QVERIFY(lido.contains(QStringLiteral("ATCUD:ABCD1234-7")));

        if (!temPrograma("zbarimg"))
            QSKIP("zbarimg (Debian package zbar-tools) is not installed: the printed QR is not decoded");
        const QString png = pasta.filePath(QStringLiteral("recibo1.png"));
        QProcess imagem;
        // Renders only the first page, at 200 dpi in greyscale, to give the QR reader a bitmap of
        // what was printed.
        imagem.start(QStringLiteral("gs"), {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=pnggray", "-r200",
                                            "-dFirstPage=1", "-dLastPage=1", "-sOutputFile=" + png, pdf1});
        QVERIFY(imagem.waitForFinished(60000));
        QString falha;
        const QString esperado = FiscalManager::conteudoQrCode(faturaSimplificada(), FiscalManager::resumoIva(linhasCafe()),
                                                               QStringLiteral("20240307"));
        QCOMPARE(lerQr(png, &falha), esperado);
    }

    void impressoraComErroMostraAviso()
    {
        // The parent folders are never created, so the PDF cannot be opened for writing and
        // printing fails at the start.
        const QString impossivel = pasta.filePath(QStringLiteral("nao/existe/recibo.pdf"));
        ImpressaoPdf impressao(impossivel);
        QString aviso;
        // Accepting the box lets imprimir() return. Its text is saved here because the box cannot
        // be examined after the call.
        definirRespostaModal([&](QDialog *d) {
            if (auto *box = qobject_cast<QMessageBox *>(d))
                aviso = box->text();
            return int(QDialog::Accepted);
        });
        ReceiptDialog dialogo(QStringLiteral("Mesa 4"), QStringLiteral("Ana"), linhasCafe(), faturaSimplificada());
        // Must be set before the call that triggers it. It also makes the test fail if the warning
        // never arrives.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        dialogo.imprimir();
        QVERIFY2(aviso.contains(impossivel), qPrintable(aviso));
        QVERIFY(!QFile::exists(impossivel));
    }

    void dialogoDeImpressaoCancelado()
    {
        // The default chooser: the platform's print dialog, here cancelled.
        bool perguntou = false;
        bool avisou = false;
        // No PDF redirection is set up in this test, so the print dialog itself reaches the
        // callback. The casts tell it apart from a message box, and Rejected plays the operator
        // pressing cancel.
        definirRespostaModal([&](QDialog *d) {
            if (qobject_cast<QPrintDialog *>(d))
                perguntou = true;
            if (qobject_cast<QMessageBox *>(d))
                avisou = true;
            return int(QDialog::Rejected);
        });
        ReceiptDialog dialogo(QStringLiteral("Mesa 4"), QStringLiteral("Ana"), linhasCafe(), faturaSimplificada());
        dialogo.imprimir();
        QVERIFY(perguntou);
        // Cancelling is the operator's choice and not a failure, so it must end without a message.
        QVERIFY(!avisou);
    }
};

// Generates a main() that creates the application object and runs the private slots as tests. The
// .moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TesteReciboDialogo)
#include "tst_recibo_dialogo.moc"
