// A change of the store's language on the console's general tab re-translates at once
// every screen of the main window: the header, the login page, the tables, the order
// screen with its bill, the payment page with a part paid, the console and the catalogue.
// pt -> en -> nl, each compared with a window that went the same way built in that
// language.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "support/roteiromodal.h"
#include "support/textoscortados.h"
#include "support/textosecra.h"
#include "support/vendasteste.h"
#include "ui/front/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHash>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

#include <memory>

namespace {

// A store in one language with a family of one article and the till open; its main
// window at 1366x768, taken through a day's first steps: a login, a table with one line,
// a part of its payment, back to the tables and on to the console's settings.
struct Loja {
    BdTeste t;
    std::unique_ptr<MainWindow> janela;

    explicit Loja(const QString &lingua)
    {
        QVERIFY(t.ok());
        QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
        AppFiscal::carregar(t.db());
        QVERIFY(abrirCaixaTeste(t));
        QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (1, 'Bebidas')")));
        QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia) "
                                     "VALUES (1, 'CAF', 'Café', 10, 23, 1)")));
        janela = std::make_unique<MainWindow>(t.db());
        janela->resize(1366, 768);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));

        QStackedWidget *paginas = janela->findChild<QStackedWidget *>(QStringLiteral("paginas"));
        for (const QChar c : QStringLiteral(POS_PIN_GERENTE_INICIAL))
            clicarBotao(paginas->widget(MainWindow::PaginaLogin), QStringLiteral("teclaPin%1").arg(c));
        clicarBotao(paginas->widget(MainWindow::PaginaLogin), QStringLiteral("botaoEntrar"));
        QCOMPARE(paginas->currentIndex(), int(MainWindow::PaginaMesas));
        clicarBotao(paginas->widget(MainWindow::PaginaMesas), QStringLiteral("botaoMesa"));
        QWidget *comanda = paginas->widget(MainWindow::PaginaComanda);
        clicarBotao(comanda, QStringLiteral("tileFamilia"));
        clicarBotao(comanda, QStringLiteral("tileArtigo"));
        clicarBotao(comanda, QStringLiteral("botaoPagar"));
        QCOMPARE(paginas->currentIndex(), int(MainWindow::PaginaPagamento));
        QWidget *pagamento = paginas->widget(MainWindow::PaginaPagamento);
        auto *recebido = procurarWidget<QLineEdit *>(pagamento, QStringLiteral("campoRecebido"));
        QVERIFY(recebido);
        recebido->setText(QStringLiteral("5,00"));
        clicarBotao(pagamento, QStringLiteral("btnConfirmar"));
        clicarBotao(pagamento, QStringLiteral("btnCancelar"));
        QCOMPARE(paginas->currentIndex(), int(MainWindow::PaginaMesas));
        clicarBotao(paginas->widget(MainWindow::PaginaMesas), QStringLiteral("botaoGestao"));
        QCOMPARE(paginas->currentIndex(), int(MainWindow::PaginaGestao));
        clicarBotao(paginas->widget(MainWindow::PaginaGestao), QStringLiteral("navConfiguracoes"));
    }

    // The store's language chosen and saved on the console's general tab, as a manager does.
    void mudarLingua(const QString &lingua)
    {
        auto *combo = janela->findChild<QComboBox *>(QStringLiteral("comboIdioma"));
        QVERIFY(combo);
        combo->setCurrentIndex(combo->findData(lingua));
        RoteiroModal roteiro({RoteiroModal::ok()});
        janela->findChild<QAbstractButton *>(QStringLiteral("botaoGuardarGeral"))->click();
        QCOMPARE(roteiro.classes, QStringList{QStringLiteral("QMessageBox")});
        QCOMPARE(I18n::linguaAtual(), lingua);
    }

    // The store-name field of the general tab, the devices' test destination and the
    // catalogue's search field.
    QList<QLineEdit *> camposComTeclado()
    {
        QLineEdit *nome = nullptr;
        const auto formularios = janela->findChildren<QFormLayout *>();
        for (QFormLayout *f : formularios) {
            for (int linha = 0; linha < f->rowCount(); ++linha) {
                QLayoutItem *rotulo = f->itemAt(linha, QFormLayout::LabelRole);
                QLayoutItem *campo = f->itemAt(linha, QFormLayout::FieldRole);
                if (rotulo && campo && rotulo->widget()
                    && rotulo->widget()->property("i18nKey").toString() == QLatin1String("gestao.config_geral_nome"))
                    nome = qobject_cast<QLineEdit *>(campo->widget());
            }
        }
        return {nome, janela->findChild<QLineEdit *>(QStringLiteral("campoTesteDestino")),
                janela->findChild<QLineEdit *>(QStringLiteral("pesquisaArtigo"))};
    }

    // Every text of the window but the clock's, sorted: two windows that went the same way
    // may hold their rebuilt widgets in another order.
    QStringList textos()
    {
        QStringList lista = textosDoEcra(janela.get());
        lista.removeIf([](const QString &s) { return s.startsWith(QLatin1String("QLabel labelRelogio:")); });
        lista.sort();
        return lista;
    }
};

// The lines of `a` that `b` lacks, for the failure message.
QString diferencas(const QStringList &a, const QStringList &b)
{
    QStringList so;
    for (const QString &s : a)
        if (!b.contains(s))
            so << s;
    return so.join(QLatin1Char('\n'));
}

} // namespace

class TstFrenteIdioma : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void mudancaDeLinguaTraduzTudo();
};

void TstFrenteIdioma::cleanup()
{
    definirRespostaModal({});
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->hide();
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstFrenteIdioma::mudancaDeLinguaTraduzTudo()
{
    // What a window shows that went the same way in each language (one database open at a
    // time: they share the connection's name).
    QHash<QString, QStringList> construidas;
    for (const QString &lingua : {QStringLiteral("en"), QStringLiteral("nl")}) {
        Loja nova(lingua);
        construidas.insert(lingua, nova.textos());
        QVERIFY(nova.janela->grab().save(pastaArtefactos() + QStringLiteral("/idioma_construido_") + lingua
                                         + QStringLiteral(".png")));
    }

    Loja mudada(QStringLiteral("pt"));
    QStringList antes = mudada.textos();
    for (const QString &lingua : {QStringLiteral("en"), QStringLiteral("nl")}) {
        mudada.mudarLingua(lingua);
        const QStringList depois = mudada.textos();
        const QStringList &esperados = construidas.value(lingua);
        if (depois != esperados)
            qWarning().noquote() << lingua << "shows:\n" << diferencas(depois, esperados) << "\n---- built in it:\n"
                                 << diferencas(esperados, depois);
        QVERIFY(depois == esperados);
        // Twice is the same as once.
        mudada.janela->aplicarIdioma();
        QCOMPARE(mudada.textos(), depois);

        // The keypads of fields that live as long as their screen open titled in the new
        // language too: a store field of the general tab, the devices' test destination
        // and the catalogue's search.
        RoteiroModal teclados({RoteiroModal::rejeitar(), RoteiroModal::rejeitar(), RoteiroModal::rejeitar()});
        for (QLineEdit *campo : mudada.camposComTeclado()) {
            QVERIFY(campo);
            QTest::mousePress(campo, Qt::LeftButton);
        }
        QCOMPARE(teclados.titulos, (QStringList{I18n::t(QStringLiteral("gestao.config_geral_nome")),
                                                I18n::t(QStringLiteral("gestao.config_testar_titulo")),
                                                I18n::t(QStringLiteral("gestao.pesquisar_artigo"))}));

        int mudados = 0;
        for (const QString &s : depois)
            mudados += antes.contains(s) ? 0 : 1;
        QVERIFY2(mudados > 150, qPrintable(QString::number(mudados)));
        QApplication::processEvents();
        QVERIFY(mudada.janela->grab().save(pastaArtefactos() + QStringLiteral("/idioma_mudado_") + lingua
                                           + QStringLiteral(".png")));
        antes = depois;
    }

    // Then the day goes on in the last language: the tables, the table's order, its
    // payment and, after a logout, the login page, each laid out for its new texts.
    QStackedWidget *paginas = mudada.janela->findChild<QStackedWidget *>(QStringLiteral("paginas"));
    const QList<QPair<int, QString>> passos = {{MainWindow::PaginaMesas, QStringLiteral("botaoVoltarGestao")},
                                               {MainWindow::PaginaComanda, QStringLiteral("botaoMesa")},
                                               {MainWindow::PaginaPagamento, QStringLiteral("botaoPagar")},
                                               {MainWindow::PaginaMesas, QStringLiteral("btnCancelar")},
                                               {MainWindow::PaginaLogin, QStringLiteral("botaoSair")}};
    for (const auto &[pagina, botao] : passos) {
        clicarBotao(mudada.janela.get(), botao);
        QCOMPARE(paginas->currentIndex(), pagina);
        QApplication::processEvents();
        QVERIFY(mudada.janela->grab().save(pastaArtefactos()
                                           + QStringLiteral("/idioma_mudado_nl_%1_%2.png").arg(pagina).arg(botao)));
        const QStringList cortados = textosCortados(mudada.janela.get());
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    }
}

QTEST_MAIN(TstFrenteIdioma)
#include "tst_frenteidioma.moc"
