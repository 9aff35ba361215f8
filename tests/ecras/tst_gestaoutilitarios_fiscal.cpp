// The fiscal dialogs of the management console's utilities tab on a fixture database: the
// tax-authority series dialog, the certificate settings, the register action and the
// credentials line.

#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/roteiromodal.h"
#include "support/tabelasteste.h"
#include "support/textoscortados.h"
#include "ui/management/gestaowidget.h"
#include "utilitariosteste.h"

#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Two series rows, listed newest year first: FS 260101A of 2026, FR 250101A of 2025.
bool criarSeries(BdTeste &t)
{
    return t.sql(QStringLiteral(
        "INSERT INTO series_at (id, tipo_doc, doc_type, doc_serie, posto, cod_validacao, ano, ativa) VALUES "
        "(1, 1, 'FS', '260101A', 1, 'AAAA1111', 2026, 1), (2, 2, 'FR', '250101A', 1, 'BBBB2222', 2025, 1)"));
}

// Answers the series dialog: types `codigos` into the code cells, unticks the rows in
// `desmarcar`, and presses Save.
RoteiroModal::Passo preencherSeries(const QStringList &codigos, const QList<int> &desmarcar)
{
    return [codigos, desmarcar](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela || tabela->rowCount() != codigos.size())
            return int(QDialog::Rejected);
        for (int i = 0; i < codigos.size(); ++i)
            tabela->item(i, 4)->setText(codigos.at(i));
        for (int i : desmarcar)
            tabela->cellWidget(i, 5)->findChild<QCheckBox *>()->setChecked(false);
        d->findChild<QPushButton *>(QStringLiteral("botaoGuardarSeries"))->click();
        return d->result();
    };
}

} // namespace

class TstGestaoUtilitariosFiscal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { fecharJanelasEIdioma(); }

    void dialogoSeriesGuarda();
    void dialogoSeriesParaNoPrimeiroErro();
    void dialogoSeriesCancelado();
    void dialogoSeriesVazio();
    void certificadoProtegido();
    void certificadoSemChavePublica();
    void registarSemFicheiros_data();
    void registarSemFicheiros();
    void linhaCredenciais_data();
    void linhaCredenciais();
};

void TstGestaoUtilitariosFiscal::dialogoSeriesGuarda()
{
    BdTeste t;
    QVERIFY(criarSeries(t));
    GestaoWidget w(t.db());
    w.definirOperador(1);
    QStringList cabecalhos;
    bool soOCodigoEdita = false;
    QStringList cortados;
    RoteiroModal roteiro;
    roteiro.juntar([&](QDialog *d) {
        auto *tabela = d->findChild<QTableWidget *>(QStringLiteral("tabelaSeriesAt"));
        if (!tabela)
            return int(QDialog::Rejected);
        for (int c = 0; c < tabela->columnCount(); ++c)
            cabecalhos << tabela->horizontalHeaderItem(c)->text();
        soOCodigoEdita
            = !(tabela->item(0, 1)->flags() & Qt::ItemIsEditable) && (tabela->item(0, 4)->flags() & Qt::ItemIsEditable);
        d->show();
        if (QTest::qWaitForWindowExposed(d))
            d->grab().save(pastaArtefactos() + QStringLiteral("/gestao_series_at.png"));
        cortados = textosCortados(d);
        return preencherSeries({ QStringLiteral("  ABCD1234 "), QString() }, { 1 })(d);
    });
    roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&w, "botaoSeriesAt")->click();

    QVERIFY(soOCodigoEdita);
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    QCOMPARE(cabecalhos,
        QStringList({ tx("fis.at_col_doctype"), tx("fis.at_col_serie"), tx("fis.at_col_posto"), tx("fis.at_col_ano"),
            tx("fis.at_col_cod_validacao"), tx("fis.ativa"), tx("fis.at_ws_col_acao") }));
    QCOMPARE(
        roteiro.mensagens, QStringList { caixa(tx("gestao.config_util_series_at"), tx("msg.at_series_guardadas")) });
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at ORDER BY id")),
        QStringList({ QStringLiteral("1|ABCD1234|1"), QStringLiteral("2|FA12FA1|0") }));
}

void TstGestaoUtilitariosFiscal::dialogoSeriesParaNoPrimeiroErro()
{
    // Each row stands alone: the first refused one stops the rest, and what came before
    // it stays saved.
    BdTeste t;
    QVERIFY(criarSeries(t));
    GestaoWidget w(t.db());
    RoteiroModal roteiro(
        { preencherSeries({ QStringLiteral("NOVO1"), QStringLiteral("MAU:1") }, { 1 }), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QCOMPARE(roteiro.mensagens,
        QStringList { caixa(tx("comum.erro"),
            tx("fis.at_cod_validacao_invalido", { { QStringLiteral("codigo"), QStringLiteral("MAU:1") } })) });
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at ORDER BY id")),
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
        tabela->item(0, 4)->setText(QStringLiteral("ZZZZ"));
        tabela->cellWidget(0, 5)->findChild<QCheckBox *>()->setChecked(false);
        d->findChild<QPushButton *>(QStringLiteral("botaoCancelarSeries"))->click();
        return d->result();
    } });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QVERIFY(roteiro.mensagens.isEmpty());
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, cod_validacao, ativa FROM series_at ORDER BY id")),
        QStringList({ QStringLiteral("1|AAAA1111|1"), QStringLiteral("2|BBBB2222|1") }));
}

void TstGestaoUtilitariosFiscal::dialogoSeriesVazio()
{
    BdTeste t;
    GestaoWidget w(t.db());
    QStringList botoes;
    QString vazio;
    RoteiroModal roteiro({ [&](QDialog *d) {
        for (QPushButton *b : d->findChildren<QPushButton *>())
            botoes << b->text();
        if (auto *r = d->findChild<QLabel *>(QStringLiteral("rotuloSeriesVazio")))
            vazio = r->text();
        return int(QDialog::Accepted);
    } });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QCOMPARE(vazio, tx("fis.at_series_vazio"));
    QCOMPARE(botoes, QStringList({ tx("fis.at_ws_config_botao"), tx("app.ok") }));
    QVERIFY(roteiro.mensagens.isEmpty());
}

void TstGestaoUtilitariosFiscal::certificadoProtegido()
{
    BdTeste t;
    GestaoWidget w(t.db());
    const QString pfx = t.pasta() + QStringLiteral("/cliente.pfx");
    const QString chave = t.pasta() + QStringLiteral("/at.pem");
    for (const QString &f : { pfx, chave }) {
        QFile ficheiro(f);
        QVERIFY(ficheiro.open(QIODevice::WriteOnly));
    }
    const QString segredo = QStringLiteral("p@ss çá 123");
    bool ocultas = false;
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
    const auto bytes = QByteArray::fromBase64Encoding(guardada.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(bytes);
    QByteArray claro;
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
    RoteiroModal roteiro({ [](QDialog *d) {
                              d->findChild<QPushButton *>(QStringLiteral("botaoCertificadoAt"))->click();
                              return int(QDialog::Rejected);
                          },
        RoteiroModal::escolherFicheiro(pfx), escrever(QStringLiteral("segredo")), RoteiroModal::rejeitar() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QVERIFY(roteiro.esgotado());
    QVERIFY(roteiro.mensagens.isEmpty());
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
    QTest::newRow("sem chave publica") << "/c/cliente.pfx"
                                       << ""
                                       << ""
                                       << "fis.at_ws_erro_sem_certificado";
    QTest::newRow("sem certificado") << ""
                                     << "/c/at.pem"
                                     << ""
                                     << "fis.at_ws_erro_sem_certificado";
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
             tabela->cellWidget(0, 6)->findChild<QPushButton *>(QStringLiteral("botaoRegistarSerie"))->click();
             codigoDepois = tabela->item(0, 4)->text();
             return int(QDialog::Rejected);
         },
            RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoSeriesAt")->click();
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("gestao.config_util_series_at"), tx(qPrintable(aviso))) });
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
