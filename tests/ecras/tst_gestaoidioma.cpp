// The management console's re-translation after a login in another language: every
// fixed text of every page follows (compared with a console built in that language),
// the registered labels and buttons, twice is the same as once; and the bottom bar's
// checked button, drawn in bold, keeps its text inside in every language.

#include "app/dispositivossistema.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/documentosteste.h"
#include "support/tabelasteste.h"
#include "support/textoscortados.h"
#include "support/textosecra.h"
#include "support/textoteste.h"
#include "ui/management/gestaowidget.h"
#include "ui/management/tabelaswidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

template <class T> QList<T *> registados(QWidget *raiz)
{
    QList<T *> lista;
    const auto todos = raiz->findChildren<T *>();
    for (T *w : todos)
        if (w->property("i18nKey").isValid())
            lista << w;
    return lista;
}

// A day of sales, a manager who is no super user (2) and a blocked sync, so that the
// pages hold rows and the operator-worded texts show.
bool prepararLoja(BdTeste &t)
{
    return diaDeVendasTeste(t)
        && t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, gestor_pos, super_user) VALUES "
                                "(2, 'Gestor', '2222', 1, 0)"))
        && t.sql(QStringLiteral("INSERT INTO config (chave, valor) VALUES ('sync_bloqueado', '1'), "
                                "('sync_bloqueado_motivo', 'backup'), ('at_utilizador', '123456789/1'), "
                                "('at_password_enc', 'x')"));
}

} // namespace

class TstGestaoIdioma : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void textosSeguemALingua_data();
    void textosSeguemALingua();
    void barraDeBaixoCabeEmNegrito_data();
    void barraDeBaixoCabeEmNegrito();
    void separadoresMedidosDeNovo_data();
    void separadoresMedidosDeNovo();
};

void TstGestaoIdioma::initTestCase()
{
    // No printers or ports of this machine: the device lists are the same every time.
    DispositivosSistema::definirFontes(
        [] { return QList<ImpressoraSistema>(); }, [] { return QList<PortaSerieSistema>(); });
}

void TstGestaoIdioma::cleanup()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstGestaoIdioma::textosSeguemALingua_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

void TstGestaoIdioma::textosSeguemALingua()
{
    QFETCH(QString, lingua);
    BdTeste t;
    QVERIFY(prepararLoja(t));
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")));
    GestaoWidget traduzida(t.db());
    traduzida.definirOperador(2);
    traduzida.atualizarTudo();
    // The reports page with its report loaded (today's, by VAT rate).
    filho<QPushButton>(&traduzida, "navRelatorios")->click();
    const QStringList antes = textosDoEcra(&traduzida);

    // The login in another language.
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
    traduzida.aplicarIdioma();
    const QStringList depois = textosDoEcra(&traduzida);

    // What a console built in that language shows.
    GestaoWidget nova(t.db());
    nova.definirOperador(2);
    nova.atualizarTudo();
    filho<QPushButton>(&nova, "navRelatorios")->click();
    QCOMPARE(depois, textosDoEcra(&nova));
    int mudados = 0;
    for (int i = 0; i < qMin(antes.size(), depois.size()); ++i)
        mudados += antes.at(i) != depois.at(i) ? 1 : 0;
    QVERIFY2(mudados > 100, qPrintable(QString::number(mudados)));

    // Twice is the same as once.
    traduzida.aplicarIdioma();
    QCOMPARE(textosDoEcra(&traduzida), depois);

    // The registries: the utilities tab's 15 labels and 6 buttons, the general tab's 16
    // labels and the store-link tab's 6; every registered text, of whichever tab, follows.
    const auto rotulos = registados<QLabel>(&traduzida);
    const auto botoes = registados<QPushButton>(&traduzida);
    auto *utilitarios = filho<QWidget>(&traduzida, "tabUtilitarios");
    QCOMPARE(registados<QLabel>(utilitarios).size(), 15);
    QCOMPARE(registados<QPushButton>(utilitarios).size(), 6);
    QCOMPARE(registados<QLabel>(filho<QWidget>(&traduzida, "tabConfigGeral")).size(), 16);
    QCOMPARE(registados<QLabel>(filho<QWidget>(&traduzida, "tabConfigLoja")).size(), 6);
    for (QLabel *l : rotulos)
        QCOMPARE(l->text(), I18n::t(l->property("i18nKey").toString()));
    for (QPushButton *b : botoes)
        QCOMPARE(b->text(), I18n::t(b->property("i18nKey").toString()));

    // Texts worded by the operator rules.
    QCOMPARE(filho<QPushButton>(&traduzida, "botaoReporBackup")->text(), tx("gestao.config_util_repor_bloqueado"));
    QCOMPARE(filho<QPushButton>(&traduzida, "botaoResetLoja")->toolTip(), tx("gestao.config_util_super_admin_aviso"));
    QCOMPARE(filho<QLabel>(&traduzida, "syncAvisoBloqueado")->text(), tx("gestao.sync_bloqueado_aviso"));
    QCOMPARE(filho<QTabWidget>(&traduzida, "tabsConfiguracoes")->tabText(4), tx("gestao.config_tab_utilitarios"));
}

void TstGestaoIdioma::barraDeBaixoCabeEmNegrito_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("pt") << "pt";
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

void TstGestaoIdioma::barraDeBaixoCabeEmNegrito()
{
    QFETCH(QString, lingua);
    BdTeste t;
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")));
    GestaoWidget w(t.db());
    w.definirOperador(1);
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
    w.aplicarIdioma();
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char *nome : { "navDocumentos", "navRelatorios", "navSincronismo", "navConfiguracoes" }) {
        auto *botao = filho<QPushButton>(&w, nome);
        botao->click();
        QCoreApplication::processEvents();
        QVERIFY(botao->isChecked());
        const QStringList cortados = textosCortados(botao);
        QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
    }

    // The utilities tab: on the till's screen the console keeps its size (the cards
    // scroll), and with room for all of them every text fits.
    filho<QTabWidget>(&w, "tabsConfiguracoes")->setCurrentIndex(4);
    QCoreApplication::processEvents();
    QCOMPARE(w.height(), 768);
    QVERIFY(
        w.grab().save(pastaArtefactos() + QStringLiteral("/gestao_utilitarios_") + lingua + QStringLiteral(".png")));
    w.resize(1366, 1000);
    QCoreApplication::processEvents();
    const QStringList cortados = textosCortados(filho<QWidget>(&w, "tabUtilitarios"));
    QVERIFY2(cortados.isEmpty(), qPrintable(cortados.join(QLatin1Char('\n'))));
}

void TstGestaoIdioma::separadoresMedidosDeNovo_data()
{
    QTest::addColumn<QString>("ecra");
    QTest::addColumn<QString>("lingua");
    for (const char *ecra : { "gestao", "tabelas" })
        for (const char *lingua : { "en", "nl" })
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(ecra), QLatin1String(lingua))))
                << QString::fromLatin1(ecra) << QString::fromLatin1(lingua);
}

void TstGestaoIdioma::separadoresMedidosDeNovo()
{
    QFETCH(QString, ecra);
    QFETCH(QString, lingua);
    BdTeste t;
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), QStringLiteral("pt")));
    auto criar = [&]() -> std::unique_ptr<QWidget> {
        std::unique_ptr<QWidget> w;
        if (ecra == QLatin1String("gestao"))
            w = std::make_unique<GestaoWidget>(t.db());
        else
            w = std::make_unique<TabelasWidget>(t.db());
        w->resize(1366, 768);
        return w;
    };
    // Shown once in Portuguese, then hidden (another page of the window is shown) while the
    // language changes, and shown again.
    std::unique_ptr<QWidget> traduzido = criar();
    traduzido->show();
    QVERIFY(QTest::qWaitForWindowExposed(traduzido.get()));
    traduzido->hide();
    QVERIFY(I18n::definirIdiomaGlobal(t.db(), lingua));
    if (auto *g = qobject_cast<GestaoWidget *>(traduzido.get()))
        g->aplicarIdioma();
    else
        static_cast<TabelasWidget *>(traduzido.get())->aplicarIdioma();
    traduzido->show();
    QCoreApplication::processEvents();

    // Every tab as wide as in a screen built in that language.
    std::unique_ptr<QWidget> novo = criar();
    novo->show();
    QVERIFY(QTest::qWaitForWindowExposed(novo.get()));
    const auto barras = traduzido->findChildren<QTabBar *>();
    const auto barrasNovas = novo->findChildren<QTabBar *>();
    QCOMPARE(barras.size(), barrasNovas.size());
    QVERIFY(!barras.isEmpty());
    for (int b = 0; b < barras.size(); ++b) {
        QCOMPARE(barras.at(b)->count(), barrasNovas.at(b)->count());
        for (int i = 0; i < barras.at(b)->count(); ++i) {
            QCOMPARE(barras.at(b)->tabText(i), barrasNovas.at(b)->tabText(i));
            QVERIFY2(barras.at(b)->tabRect(i).width() >= barrasNovas.at(b)->tabRect(i).width(),
                qPrintable(QStringLiteral("tab \"%1\" %2 wide, needs %3")
                               .arg(barras.at(b)->tabText(i))
                               .arg(barras.at(b)->tabRect(i).width())
                               .arg(barrasNovas.at(b)->tabRect(i).width())));
        }
    }
}

QTEST_MAIN(TstGestaoIdioma)
#include "tst_gestaoidioma.moc"
