// The fiscal chain worked by hand: VAT buckets, the hash text and its SHA-1 digest (the
// digests below were computed outside the program with
// printf '%s' '<text>' | openssl dgst -sha1 -binary | base64), and the QR text.
#include "sales/fiscalmanager.h"

#include <QTest>

namespace {

// ignoreMessage compares the whole text, so this must match the logged warning character for
// character. A message that was announced but never logged also makes the test fail.
const char *const AVISO_RSA = "FiscalManager: assinatura RSA indisponível — fallback SHA-1";

// Texts and digests of a first document and of its successor.
const char *const TEXTO_1 = "2026-01-05;2026-01-05T12:30:00;FS 260301A/12;12.30;";
// The same 20 digest bytes as HEX_1, written in Base64. Twenty bytes give 28 characters with one
// "=" at the end, which is why position 30 does not exist when the four short characters are
// picked.
const char *const B64_1 = "i1EvB6qIYtbAS92O6dsh5mQbmmo=";
const char *const HEX_1 = "8b512f07aa8862d6c04bdd8ee9db21e6641b9a6a";
// The last field holds the first document's digest in Base64. In TEXTO_1 that field is empty, so
// the text ends with a bare semicolon. The amount 2.68 is the total 2.675 after rounding.
const char *const TEXTO_2 =
    "2026-01-05;2026-01-05T12:45:10;FS 260301A/13;2.68;i1EvB6qIYtbAS92O6dsh5mQbmmo=";
const char *const B64_2 = "2MticnMgnvpxd6Sl65qPnge4MGU=";

// Sets just the three values that the VAT sums are tested with; the other fields keep what
// ItemComanda gives them.
ItemComanda linha(double quantidade, double preco, double iva)
{
    ItemComanda i;
    i.quantidade = quantidade;
    i.preco_unit = preco;
    i.iva = iva;
    return i;
}

// Writes the buckets as "rate:base:VAT" joined by "|", in list order, so one comparison covers the
// number of buckets, their order and their amounts. The rate is printed without padding, the two
// amounts with two decimals.
QString textoResumo(const QList<ResumoTaxaIva> &resumo)
{
    QStringList partes;
    for (const ResumoTaxaIva &r : resumo)
        partes << QStringLiteral("%1:%2:%3")
                      .arg(QString::number(r.taxa), QString::number(r.base, 'f', 2),
                           QString::number(r.valor, 'f', 2));
    return partes.join(QLatin1Char('|'));
}

// Builds a bucket directly, so the QR tests can use rates and amounts that no set of lines has to
// produce, such as a zero base with VAT.
ResumoTaxaIva balde(double taxa, double base, double valor)
{
    ResumoTaxaIva r;
    r.taxa = taxa;
    r.base = base;
    r.valor = valor;
    return r;
}

// The first document of the chain as the QR tests need it: number 12, total 12.30 and the four
// characters ib50 taken from its digest. Tests copy it and change just the fields they are about.
DocumentoEmitido exemploFs12()
{
    DocumentoEmitido d;
    d.emit_nif = QStringLiteral("509999999");
    d.adq_nif = QStringLiteral("999999990");
    d.doc_type = QStringLiteral("FS");
    d.doc_serie = QStringLiteral("260301A");
    d.numero = 12;
    d.atcud = QStringLiteral("FA12FA1-12");
    d.total = 12.30;
    d.key_chrs = QStringLiteral("ib50");
    d.nr_cert = 0;
    return d;
}

} // namespace

// Checks the static functions of FiscalManager against results worked out by hand, without a
// database. One group follows the amounts: lines go through resumoIva into VAT buckets, and
// conteudoQrCode turns buckets and document into the QR text. Another follows the chain:
// textoAssinatura builds the text, assinarDocumento digests it, and the resulting key_bin is
// handed to the next document. The last group checks the tax number rule. The functions share no
// state in these tests, so the order of the slots does not matter.
class TstFiscalAssinatura : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resumoIva_data();
    void resumoIva();
    void totalIgualASomaDosBaldes();

    void textoDoPrimeiroEDoSegundo();
    void assinaturaEmCadeia();
    void totalNegativoEArredondadoNoTexto();

    void qrDoExemplo();
    void qrGrupos_data();
    void qrGrupos();
    void qrTodosOsGrupos();
    void qrNifs_data();
    void qrNifs();
    void qrAtcudSoAcrescentaOCodigo_data();
    void qrAtcudSoAcrescentaOCodigo();
    void nifPortugues_data();
    void nifPortugues();
};

void TstFiscalAssinatura::resumoIva_data()
{
    QTest::addColumn<QList<ItemComanda>>("itens");
    QTest::addColumn<QString>("esperado");

    // 2 x 5.00 = 10.00 at 23 %: 10.00 / 1.23 = 8.130, base 8.13, VAT 1.87. 1.20 at 6 %: 1.20 /
    // 1.06 = 1.132, base 1.13, VAT 0.07. The base is rounded and the VAT is what remains, so base
    // and VAT add up to the price paid.
    QTest::newRow("worked example")
        << QList<ItemComanda>{linha(2, 5.00, 23), linha(1, 1.20, 6)} << "6:1.13:0.07|23:8.13:1.87";
    QTest::newRow("empty") << QList<ItemComanda>{} << "";
    // The lines come as 23, 6, 13 and the buckets must come out by rising rate, whatever the order
    // of the lines.
    QTest::newRow("ascending rates")
        << QList<ItemComanda>{linha(1, 1.23, 23), linha(1, 1.06, 6), linha(1, 1.13, 13)}
        << "6:1.00:0.06|13:1.00:0.13|23:1.00:0.23";
    // 2.46 / 1.23004 = 1.99993...; with 1.00 from the first line the base is 3.00.
    QTest::newRow("23 and 23.004 share")
        << QList<ItemComanda>{linha(1, 1.23, 23), linha(1, 2.46, 23.004)} << "23:3.00:0.69";
    // 5.999 is 6.00 at two decimals, so it joins the bucket of 6. 1.06 / 1.05999 and 2.12 / 1.06
    // give 3.00 together, and 3.18 - 3.00 leaves 0.18.
    QTest::newRow("5.999 and 6 share")
        << QList<ItemComanda>{linha(1, 1.06, 5.999), linha(1, 2.12, 6)} << "6:3.00:0.18";
    // Negative lines keep their sign in both amounts: -1.23 / 1.23 = -1.00, VAT -0.23. In a shared
    // bucket they are subtracted, as the next row shows with 2.46 - 1.23 = 1.23.
    QTest::newRow("negative line") << QList<ItemComanda>{linha(-1, 1.23, 23)} << "23:-1.00:-0.23";
    QTest::newRow("negative line in a bucket")
        << QList<ItemComanda>{linha(2, 1.23, 23), linha(-1, 1.23, 23)} << "23:1.00:0.23";
    // 0.15 / 1.20 = 0.125 exactly: the half rounds away from zero.
    QTest::newRow("half base") << QList<ItemComanda>{linha(1, 0.15, 20)} << "20:0.13:0.02";
    // -0.15 / 1.20 = -0.125, which goes to -0.13; the VAT is -0.15 + 0.13 = -0.02. A negative
    // amount mirrors the positive one above.
    QTest::newRow("half base negative") << QList<ItemComanda>{linha(-1, 0.15, 20)} << "20:-0.13:-0.02";
    // The lines are added up before rounding (1.005 + 1.005 = 2.01), not rounded each
    // (1.01 + 1.01 = 2.02).
    QTest::newRow("summed, then rounded, exempt")
        << QList<ItemComanda>{linha(1, 1.005, 0), linha(1, 1.005, 0)} << "0:2.01:0.00";
    // 2.01 / 1.23 = 1.634 -> 1.63; VAT is the rest, 0.38.
    QTest::newRow("summed, then rounded, 23")
        << QList<ItemComanda>{linha(1, 1.005, 23), linha(1, 1.005, 23)} << "23:1.63:0.38";
    // Two half portions of 7.25: 7.25 (each line alone would be 3.63); 7.25 / 1.23 = 5.894.
    QTest::newRow("two half portions")
        << QList<ItemComanda>{linha(0.5, 7.25, 23), linha(0.5, 7.25, 23)} << "23:5.89:1.36";
    // 0.625 at 6 % and 0.425 at 23 %, 1.05 in all: the first bucket takes 0.63, the second
    // the rest of 1.05, 0.42 (not 0.43), so the buckets add up to the total.
    // 0.63 / 1.06 = 0.594 -> 0.59; 0.42 / 1.23 = 0.341 -> 0.34.
    QTest::newRow("half cents over two rates")
        << QList<ItemComanda>{linha(0.5, 1.25, 6), linha(0.5, 0.85, 23)} << "6:0.59:0.04|23:0.34:0.08";
    // 0.5 x 3.15 = 1.575 -> 1.58; 1.58 / 1.13 = 1.398 -> 1.40.
    QTest::newRow("fractional quantity")
        << QList<ItemComanda>{linha(0.5, 3.15, 13)} << "13:1.40:0.18";
}

void TstFiscalAssinatura::resumoIva()
{
    QFETCH(QList<ItemComanda>, itens);
    QFETCH(QString, esperado);
    QCOMPARE(textoResumo(FiscalManager::resumoIva(itens)), esperado);
}

void TstFiscalAssinatura::totalIgualASomaDosBaldes()
{
    // The lines are chosen to end in half cents, with repeated rates, a fractional unit price and
    // a negative line, so that rounding at the wrong step changes the total.
    const QList<ItemComanda> itens{linha(1, 1.005, 23), linha(1, 1.005, 23), linha(3, 0.335, 6),
                                   linha(2, 2.675, 13), linha(-1, 0.15, 20)};
    // The double nearest to 1.005 lies slightly below it, so simply multiplying by 100 and
    // rounding would give 1.00. The expected 1.01 asks for the half cent as it is written in
    // decimal.
    QCOMPARE(FiscalManager::valorLinha(itens.at(0)), 1.01);
    // 2 x 2.675 = 5.35: the unit price is multiplied first, unrounded. Rounding it to 2.68 first
    // would give 5.36.
    QCOMPARE(FiscalManager::valorLinha(itens.at(3)), 5.35);
    // 1.005 + 1.005 + 1.005 (3 x 0.335) + 5.35 - 0.15 = 8.215, rounded once: 8.22 (the
    // rounded lines would add up to 8.23).
    QCOMPARE(FiscalManager::totalDocumento(itens), 8.22);

    // Adds up whole cents, so that repeated additions of doubles cannot blur the comparison. The
    // buckets must come to the same 8.22 as the document total.
    qint64 soma = 0;
    for (const ResumoTaxaIva &r : FiscalManager::resumoIva(itens))
        soma += qRound64(r.base * 100) + qRound64(r.valor * 100);
    QCOMPARE(soma, qint64(822));
}

void TstFiscalAssinatura::textoDoPrimeiroEDoSegundo()
{
    // An empty key stands for the first document: nothing follows the last semicolon.
    const QString t1 = FiscalManager::textoAssinatura(QByteArray(), QStringLiteral("2026-01-05"),
                                                      QStringLiteral("2026-01-05"),
                                                      QStringLiteral("12:30:00"), QStringLiteral("FS"),
                                                      QStringLiteral("260301A"), 12, 12.30);
    QCOMPARE(t1, QString::fromLatin1(TEXTO_1));

    // The previous key is passed as raw bytes and the function encodes it, so the Base64 constant
    // is decoded before the call.
    const QByteArray chave1 = QByteArray::fromBase64(B64_1);
    // The total 2.675 must appear as 2.68 in the text. The digest covers the printed amount, so
    // another way of rounding would change the digest and each one after it.
    const QString t2 = FiscalManager::textoAssinatura(chave1, QStringLiteral("2026-01-05"),
                                                      QStringLiteral("2026-01-05"),
                                                      QStringLiteral("12:45:10"), QStringLiteral("FS"),
                                                      QStringLiteral("260301A"), 13, 2.675);
    QCOMPARE(t2, QString::fromLatin1(TEXTO_2));
}

void TstFiscalAssinatura::assinaturaEmCadeia()
{
    // One call to ignoreMessage covers one warning, and each signature logs one, so it is repeated
    // before the second call.
    QTest::ignoreMessage(QtWarningMsg, AVISO_RSA);
    const AssinaturaDocumento a1 = FiscalManager::assinarDocumento(
        QByteArray(), QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05"),
        QStringLiteral("12:30:00"), QStringLiteral("FS"), QStringLiteral("260301A"), 12, 12.30);
    // A SHA-1 digest has 20 bytes. The size, the hexadecimal and the Base64 checks look at the
    // same value, so a failure shows whether the digest or its encoding is off.
    QCOMPARE(a1.key_bin.size(), 20);
    QCOMPARE(a1.key_bin.toHex(), QByteArray(HEX_1));
    QCOMPARE(a1.key_bin.toBase64(), QByteArray(B64_1));
    // Positions 0, 10 and 20 of the Base64 text, then "0" for the missing position 30.
    QCOMPARE(a1.key_chrs, QStringLiteral("ib50"));
    // The fallback signature reports key version 1 and certificate number 0; the QR text later
    // prints that 0 as 9999.
    QCOMPARE(a1.key_version, 1);
    QCOMPARE(a1.nr_cert, 0);

    QTest::ignoreMessage(QtWarningMsg, AVISO_RSA);
    // The key comes from a1 and not from a constant, so this runs the real chain: the second
    // digest is right only if the first one was.
    const AssinaturaDocumento a2 = FiscalManager::assinarDocumento(
        a1.key_bin, QStringLiteral("2026-01-05"), QStringLiteral("2026-01-05"),
        QStringLiteral("12:45:10"), QStringLiteral("FS"), QStringLiteral("260301A"), 13, 2.675);
    QCOMPARE(a2.key_bin.toBase64(), QByteArray(B64_2));
    // Positions 0, 10 and 20 of B64_2 are 2, p and n; the missing position 30 gives 0.
    QCOMPARE(a2.key_chrs, QStringLiteral("2pn0"));
}

void TstFiscalAssinatura::totalNegativoEArredondadoNoTexto()
{
    QTest::ignoreMessage(QtWarningMsg, AVISO_RSA);
    // "2026-02-01;2026-02-01T09:05:00;CM 260301A/1;-3.50;"
    const AssinaturaDocumento a = FiscalManager::assinarDocumento(
        QByteArray(), QStringLiteral("2026-02-01"), QStringLiteral("2026-02-01"),
        QStringLiteral("09:05:00"), QStringLiteral("CM"), QStringLiteral("260301A"), 1, -3.5);
    QCOMPARE(a.key_bin.toBase64(), QByteArray("me6ybq0ceYb8lwJFGltUI4diwls="));
    // Positions 0, 10 and 20 of the digest above are m, b and I, again followed by 0.
    QCOMPARE(a.key_chrs, QStringLiteral("mbI0"));
}

void TstFiscalAssinatura::qrDoExemplo()
{
    // 12.30 / 1.23 = 10.00, which leaves 2.30 of VAT: the I7 and I8 fields, and N as the VAT
    // total.
    const QList<ResumoTaxaIva> resumo =
        FiscalManager::resumoIva({linha(1, 12.30, 23)});
    // The whole text is compared, so the order of the fields counts too. The certificate number 0
    // is printed as 9999, and the date goes in as passed, without dashes.
    QCOMPARE(FiscalManager::conteudoQrCode(exemploFs12(), resumo, QStringLiteral("20260105")),
             QStringLiteral("A:509999999*B:999999990*C:PT*D:FS*E:N*F:20260105*G:FS 260301A/12*"
                            "H:FA12FA1-12*I1:PT*I7:10.00*I8:2.30*N:2.30*O:12.30*Q:ib50*R:9999"));
}

// The rows stand on both sides of each limit between rate groups. Up to 0.01 a rate is exempt
// (I2), from 0.02 to 8.99 reduced (I3, I4), from 9 to 16.99 intermediate (I5, I6) and from 17 on
// normal (I7, I8).
void TstFiscalAssinatura::qrGrupos_data()
{
    QTest::addColumn<QList<ResumoTaxaIva>>("resumo");
    QTest::addColumn<QString>("meio"); // the fields between "I1:PT*" and "*O:"

    QTest::newRow("no buckets") << QList<ResumoTaxaIva>{} << "N:0.00";
    // An exempt bucket prints a base but no VAT field, and its VAT is also kept out of N: 0.01
    // goes in and N stays 0.00.
    QTest::newRow("0.01 exempt, its VAT left out")
        << QList<ResumoTaxaIva>{balde(0.01, 1.00, 0.01)} << "I2:1.00*N:0.00";
    QTest::newRow("0.02 reduced") << QList<ResumoTaxaIva>{balde(0.02, 1.00, 0.01)}
                                  << "I3:1.00*I4:0.01*N:0.01";
    QTest::newRow("8.99 reduced") << QList<ResumoTaxaIva>{balde(8.99, 1.00, 0.09)}
                                  << "I3:1.00*I4:0.09*N:0.09";
    QTest::newRow("9 intermediate") << QList<ResumoTaxaIva>{balde(9, 1.00, 0.09)}
                                    << "I5:1.00*I6:0.09*N:0.09";
    QTest::newRow("16.99 intermediate") << QList<ResumoTaxaIva>{balde(16.99, 1.00, 0.17)}
                                        << "I5:1.00*I6:0.17*N:0.17";
    QTest::newRow("17 normal") << QList<ResumoTaxaIva>{balde(17, 1.00, 0.17)}
                               << "I7:1.00*I8:0.17*N:0.17";
    QTest::newRow("zero base prints no I fields")
        << QList<ResumoTaxaIva>{balde(23, 0.00, 0.05)} << "N:0.05";
    QTest::newRow("negative base prints no I fields")
        << QList<ResumoTaxaIva>{balde(23, -1.00, -0.23)} << "N:-0.23";
    // 6 and 8 fall into the same group, so the bases give 1.13 + 2.00 = 3.13 and the VAT 0.07 +
    // 0.16 = 0.23, in a single pair of fields.
    QTest::newRow("two buckets of one group are summed")
        << QList<ResumoTaxaIva>{balde(6, 1.13, 0.07), balde(8, 2.00, 0.16)} << "I3:3.13*I4:0.23*N:0.23";
}

void TstFiscalAssinatura::qrGrupos()
{
    QFETCH(QList<ResumoTaxaIva>, resumo);
    QFETCH(QString, meio);
    const QString qr = FiscalManager::conteudoQrCode(exemploFs12(), resumo, QStringLiteral("20260105"));
    const QString inicio = QStringLiteral("*I1:PT*");
    // Cuts out the part between the end of "*I1:PT*" and the start of "*O:", so each row states
    // just the fields that depend on the buckets.
    const int a = qr.indexOf(inicio) + inicio.size();
    const int b = qr.indexOf(QStringLiteral("*O:"));
    QCOMPARE(qr.mid(a, b - a), meio);
}

// One bucket in each group prints I2 to I8 in order. N = 0.07 + 1.15 + 1.87 = 3.09, and bases plus
// VAT come to the 26.20 of the document. A certificate number other than 0 is printed as it is.
void TstFiscalAssinatura::qrTodosOsGrupos()
{
    DocumentoEmitido d = exemploFs12();
    d.total = 26.20;
    d.nr_cert = 5;
    const QList<ResumoTaxaIva> resumo{balde(0, 5.00, 0), balde(6, 1.13, 0.07), balde(13, 8.85, 1.15),
                                      balde(23, 8.13, 1.87)};
    QCOMPARE(FiscalManager::conteudoQrCode(d, resumo, QStringLiteral("20260105")),
             QStringLiteral("A:509999999*B:999999990*C:PT*D:FS*E:N*F:20260105*G:FS 260301A/12*"
                            "H:FA12FA1-12*I1:PT*I2:5.00*I3:1.13*I4:0.07*I5:8.85*I6:1.15*I7:8.13*"
                            "I8:1.87*N:3.09*O:26.20*Q:ib50*R:5"));
}

void TstFiscalAssinatura::qrNifs_data()
{
    QTest::addColumn<QString>("emitente");
    QTest::addColumn<QString>("adq");
    QTest::addColumn<QString>("inicio");

    // A missing tax number, of the store or of the buyer, is replaced by 999999990, so neither
    // field is left empty.
    QTest::newRow("no store tax number") << "" << "123456789" << "A:999999990*B:123456789*C:PT";
    QTest::newRow("empty buyer") << "509999999" << "" << "A:509999999*B:999999990*C:PT";
    QTest::newRow("foreign buyer") << "509999999" << "ESX1234567Z" << "A:509999999*B:ESX1234567Z*C:PT";
    // Letters and digits stay; "*", ":" and "." are removed, so the buyer's text cannot start a
    // new field: "123*O:0.01*Q:AAAA" becomes "123O001QAAAA".
    QTest::newRow("buyer cannot add fields")
        << "509999999" << "123*O:0.01*Q:AAAA" << "A:509999999*B:123O001QAAAA*C:PT";
    // Nothing is left after the separators are removed, and the result is then treated like a
    // missing number. The cleaning therefore has to come before the check for empty text.
    QTest::newRow("buyer of separators only") << "509999999" << " *:- " << "A:509999999*B:999999990*C:PT";
    QTest::newRow("store cannot add fields")
        << "509*O:0.01 " << "123456789" << "A:509O001*B:123456789*C:PT";
    QTest::newRow("store of separators only") << " *: " << "" << "A:999999990*B:999999990*C:PT";
}

void TstFiscalAssinatura::qrNifs()
{
    QFETCH(QString, emitente);
    QFETCH(QString, adq);
    QFETCH(QString, inicio);
    DocumentoEmitido d = exemploFs12();
    d.emit_nif = emitente;
    d.adq_nif = adq;
    const QString qr = FiscalManager::conteudoQrCode(d, {}, QStringLiteral("20260105"));
    // The added "*" makes sure that field C ends right after PT.
    QVERIFY2(qr.startsWith(inicio + QLatin1Char('*')), qPrintable(qr));
    QCOMPARE(qr.count(QLatin1Char('*')), 12); // 13 fields without I2..I8
}

void TstFiscalAssinatura::qrAtcudSoAcrescentaOCodigo_data()
{
    QTest::addColumn<QString>("atcud");
    QTest::addColumn<QString>("campo");
    QTest::newRow("placeholder code") << "FA12FA1-12" << "H:FA12FA1-12";
    // The hyphen before the document number has to stay in this field, while "*", ":" and "." are
    // dropped: "AB*O:0.01*CD-12" becomes "ABO001CD-12".
    QTest::newRow("code with separators") << "AB*O:0.01*CD-12" << "H:ABO001CD-12";
}

void TstFiscalAssinatura::qrAtcudSoAcrescentaOCodigo()
{
    QFETCH(QString, atcud);
    QFETCH(QString, campo);
    DocumentoEmitido d = exemploFs12();
    d.atcud = atcud;
    const QStringList campos = FiscalManager::conteudoQrCode(d, {}, QStringLiteral("20260105")).split(QLatin1Char('*'));
    // Splitting at "*" gives one entry for each field. A separator let through from the ATCUD
    // would raise the count above 13 and move the later fields. Index 7 is H, after A to G.
    QCOMPARE(campos.size(), 13);
    QCOMPARE(campos.at(7), campo);
}

// Check digits worked by hand: the first eight digits weighted 9, 8, ..., 2, the sum
// modulo 11, and 0 for a remainder of 0 or 1, else 11 minus the remainder.
void TstFiscalAssinatura::nifPortugues_data()
{
    QTest::addColumn<QString>("nif");
    QTest::addColumn<bool>("valido");
    // 1·9+2·8+3·7+4·6+5·5+6·4+7·3+8·2 = 156; 156 mod 11 = 2; 11 − 2 = 9.
    QTest::newRow("123456789") << "123456789" << true;
    // The first eight digits are those of the row above, so the sum still asks for 9 and the 0 is
    // refused.
    QTest::newRow("123456780 wrong check digit") << "123456780" << false;
    // 9·(9+8+…+2) = 396; 396 mod 11 = 0 → 0.
    QTest::newRow("999999990 final consumer") << "999999990" << true;
    // Only the last digit differs from the valid number above, which must end in 0.
    QTest::newRow("999999991") << "999999991" << false;
    // 5·9 = 45; 45 mod 11 = 1 → 0.
    QTest::newRow("500000000 remainder 1") << "500000000" << true;
    // 2·9+4·7 = 46; 46 mod 11 = 2 → 9.
    QTest::newRow("204000009") << "204000009" << true;
    // 5·9+1·7+3·2 = 58; 58 mod 11 = 3 → 8.
    QTest::newRow("501000038") << "501000038" << true;
    // The same sum as the row above, 58, asks for 8, so a 7 is refused.
    QTest::newRow("501000037") << "501000037" << false;
    // No Portuguese tax number begins with 0, whatever its check digit.
    QTest::newRow("000000000 sum 0") << "000000000" << false;
    // 1·8+2·7+3·6+4·5+5·4+6·3+7·2 = 112; 112 mod 11 = 2 → 9.
    QTest::newRow("012345679 leading 0") << "012345679" << false;
    // Exactly nine characters are accepted: one fewer and one more are both refused, and so is
    // empty text.
    QTest::newRow("eight digits") << "12345678" << false;
    QTest::newRow("ten digits") << "1234567890" << false;
    // The letter stands in the place of the check digit, so the first eight digits alone are not
    // enough.
    QTest::newRow("letter") << "12345678A" << false;
    QTest::newRow("empty") << "" << false;
}

void TstFiscalAssinatura::nifPortugues()
{
    QFETCH(QString, nif);
    QFETCH(bool, valido);
    QCOMPARE(FiscalManager::nifPortuguesValido(nif), valido);
}

QTEST_GUILESS_MAIN(TstFiscalAssinatura)
#include "tst_fiscal_assinatura.moc"
