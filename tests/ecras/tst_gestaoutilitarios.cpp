// The utilities tab of the management console on a fixture database: its cards and the
// super-user lock, the manual backup, the restore of a backup (ending the program
// through its seam), the new document series against the central-server double, the
// store reset. The fiscal dialogs the tab opens: tst_gestaoutilitarios_fiscal.

#include "app/saidaaplicacao.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/documentosteste.h"
#include "support/paginaslidas.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/tabelasteste.h"
#include "ui/management/gestaowidget.h"
#include "utilitariosteste.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Users beside the seeded super user 1: a manager who is no super user (2).
bool criarGestor(BdTeste &t)
{
    // The id and the PIN are fixed because the tests name them: definirOperador(2) puts this user
    // at the console, and the last test logs in with 2222 and expects id 2.
    return t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, gestor_pos, super_user) VALUES "
                                "(2, 'Gestor', '2222', 1, 0)"));
}

// Given to the database as its clock, so that the time stamp in a backup's name is known
// beforehand: 2024-05-06 07:08:09 appears as 20240506_070809.
QDateTime momentoFixo()
{
    return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
}

// Counts the quits asked for, and what the screen showed last when each came.
struct SaidaGravada {
    int vezes = 0;
    QString ultimaMensagem;
    // The handler that was in place before; the destructor puts it back, since the one installed
    // here captures this object and must not outlive it.
    std::function<void()> anterior;
    // The handler keeps a reference to the script, so declare the RoteiroModal first: it is then
    // destroyed after this object. The handler replaces the real ending of the program, which lets
    // a test go on and check the state a quit would leave.
    explicit SaidaGravada(const RoteiroModal &roteiro)
    {
        anterior = definirTerminarAplicacao([this, &roteiro] {
            ++vezes;
            // With no message yet the index is -1, for which value() gives an empty string instead
            // of failing as at() would.
            ultimaMensagem = roteiro.mensagens.value(roteiro.mensagens.size() - 1);
        });
    }
    ~SaidaGravada() { definirTerminarAplicacao(anterior); }
};

// A store with a document and a sync blocked for its numbering, and a console linked to
// the test double with the super user logged in: what the store reset starts from.
struct LojaParaReset {
    // The order of the members matters: the link and the console are both built from this
    // database, and destruction runs backwards, so the console goes before the client it points to
    // and the database goes last.
    BdTeste t;
    LigacaoSyncTeste ligado { t.db() };
    GestaoWidget w { t.db() };
    // Where the safety copy made by the reset is expected: beside the database, with the fixed
    // clock's stamp. The name only holds once pronta() has set the clock.
    const QString copia = t.caminho() + QStringLiteral(".bak_20240506_070809");

    // Call this first and check its result. It fixes the clock, hands the client to the console
    // and logs in user 1 before it inserts the rows, and it stops at the first step that fails.
    bool pronta()
    {
        t.db()->definirRelogio(momentoFixo);
        w.definirWebSync(&ligado.cliente);
        w.definirOperador(1);
        return ligado.ok() && inserirDocTeste(t, DocTeste())
            && t.sql(QStringLiteral("INSERT INTO config (chave, valor) VALUES ('sync_bloqueado', '1'), "
                                    "('sync_bloqueado_motivo', 'numeracao')"));
    }
    // Both questions answered "sim"; the messages shown.
    QStringList repor()
    {
        // The third answer closes whatever the reset reports, success or failure, so the outcome
        // is at index 2 of the returned list, after the two questions.
        RoteiroModal roteiro({ responder(true), responder(true), RoteiroModal::ok() });
        w.findChild<QPushButton *>(QStringLiteral("botaoResetLoja"))->click();
        return roteiro.mensagens;
    }
    // The document and the blocked state are still there.
    bool intacta()
    {
        // A successful reset changes all three values: it deletes the document, sets the flag to 0
        // and empties the reason. Checking them together shows that a refused or failed reset left
        // nothing half done.
        return t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt() == 1
            && t.db()->configStr(QStringLiteral("sync_bloqueado")) == QLatin1String("1")
            && t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")) == QLatin1String("numeracao");
    }
};

} // namespace

// Each test builds its own database and console, so no row depends on what an earlier one left.
// The dialogs open inside click(), which returns only when they are closed; the answers are
// therefore queued in a RoteiroModal before the press, and the checks come after it.
class TstGestaoUtilitarios : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // window or language left over cannot reach the next.
    void cleanup() { fecharJanelasEIdioma(); }

    void cartoesPorOrdem();
    void bloqueioSuperUser_data();
    void bloqueioSuperUser();
    void acoesRecusadasSemSuperUser_data();
    void acoesRecusadasSemSuperUser();

    void backupManual_data();
    void backupManual();
    void backupRepetidoNoMesmoSegundo();
    void backupSegueACopiaNoProgresso();

    void reposicaoCancelada_data();
    void reposicaoCancelada();
    void reposicaoEscolhida_data();
    void reposicaoEscolhida();

    void novaSerie_data();
    void novaSerie();
    void semServidorConfigurado_data();
    void semServidorConfigurado();
    void novaSerieRevisaoNaoGravada();
    void novaSerieBotaoPresoDuranteOPedido();

    void resetLoja();
    void resetComTrabalhoEmCurso();
    void resetComLimpezaFalhada();
    void resetSemServidorGuardaUmaEntrada_data();
    void resetSemServidorGuardaUmaEntrada();
};

void TstGestaoUtilitarios::cartoesPorOrdem()
{
    BdTeste t;
    GestaoWidget w(t.db());
    w.definirOperador(1);
    auto *tab = filho<QWidget>(&w, "tabUtilitarios");
    auto *layout = qobject_cast<QVBoxLayout *>(filho<QScrollArea>(&w, "rolagemUtilitarios")->widget()->layout());
    QVERIFY(layout);
    QCOMPARE(qobject_cast<QLabel *>(layout->itemAt(0)->widget())->property("i18nKey").toString(),
        QStringLiteral("gestao.config_util_titulo"));

    // Each card: its title key and its button's name (or key for the coming-soon ones).
    QStringList cartoes;
    // Items that are spacers or nested layouts have no widget, and the title has another object
    // name; both are passed over, which leaves the cards in the order of the layout.
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *cartao = layout->itemAt(i)->widget();
        if (!cartao || cartao->objectName() != QLatin1String("cartaoUtilitario"))
            continue;
        const auto rotulos = cartao->findChildren<QLabel *>();
        const auto botoes = cartao->findChildren<QPushButton *>();
        // An entry pairs the card's first label with its only button, as in
        // "gestao.config_util_backup botaoBackupManual"; with a second button the pair would be
        // ambiguous.
        QCOMPARE(botoes.size(), 1);
        cartoes << rotulos.at(0)->property("i18nKey").toString() + QLatin1Char(' ') + botoes.at(0)->objectName();
    }
    const QStringList esperado = {
        QStringLiteral("gestao.config_util_backup botaoBackupManual"),
        QStringLiteral("gestao.config_util_repor botaoReporBackup"),
        QStringLiteral("gestao.sync_nova_serie_titulo botaoNovaSerie"),
        QStringLiteral("gestao.config_util_series_at botaoSeriesAt"),
        QStringLiteral("gestao.reset_loja_titulo botaoResetLoja"),
        QStringLiteral("gestao.config_util_diagnostico botaoEmBreve"),
        QStringLiteral("gestao.config_util_recalc_stock botaoEmBreve"),
    };
    // Comparing whole lists checks the order as well, and fails on a card too many or too few.
    QCOMPARE(cartoes, esperado);

    // The coming-soon buttons stay disabled whoever is logged in, also after a
    // re-translation.
    w.aplicarIdioma();
    const auto emBreve = tab->findChildren<QPushButton *>(QStringLiteral("botaoEmBreve"));
    QCOMPARE(emBreve.size(), 2);
    for (QPushButton *b : emBreve) {
        QVERIFY(!b->isEnabled());
        QCOMPARE(b->text(), tx("gestao.config_util_em_breve"));
    }
    QCOMPARE(filho<QPushButton>(&w, "botaoBackupManual")->text(), tx("gestao.config_util_backup_botao"));
    QVERIFY(filho<QLabel>(&w, "rotuloCredenciaisAt"));
}

void TstGestaoUtilitarios::bloqueioSuperUser_data()
{
    QTest::addColumn<int>("operador");
    QTest::addColumn<bool>("super");
    // Operator 0 stands for nobody logged in; it must be locked out just like the manager.
    QTest::newRow("ninguem") << 0 << false;
    QTest::newRow("gestor sem super user") << 2 << false;
    QTest::newRow("super user") << 1 << true;
}

void TstGestaoUtilitarios::bloqueioSuperUser()
{
    QFETCH(int, operador);
    QFETCH(bool, super);
    BdTeste t;
    QVERIFY(criarGestor(t));
    GestaoWidget w(t.db());
    w.definirOperador(operador);
    // A locked button explains itself in its tooltip; an unlocked one must have none, so a warning
    // left from an earlier lock fails too.
    const QString aviso = super ? QString() : tx("gestao.config_util_super_admin_aviso");
    for (const char *nome : { "botaoReporBackup", "botaoNovaSerie", "botaoResetLoja" }) {
        auto *b = filho<QPushButton>(&w, nome);
        QCOMPARE(b->isEnabled(), super);
        QCOMPARE(b->toolTip(), aviso);
    }
    QCOMPARE(filho<QPushButton>(&w, "botaoReporBackup")->text(),
        super ? tx("gestao.config_util_repor_botao") : tx("gestao.config_util_repor_bloqueado"));
    // These two carry no lock: they stay enabled in all three rows, even with nobody logged in.
    QVERIFY(filho<QPushButton>(&w, "botaoBackupManual")->isEnabled());
    QVERIFY(filho<QPushButton>(&w, "botaoSeriesAt")->isEnabled());

    // The lock follows the operator both ways.
    w.definirOperador(super ? 2 : 1);
    QCOMPARE(filho<QPushButton>(&w, "botaoResetLoja")->isEnabled(), !super);
}

void TstGestaoUtilitarios::acoesRecusadasSemSuperUser_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("repor") << "botaoReporBackup";
    QTest::newRow("nova serie") << "botaoNovaSerie";
    QTest::newRow("reset") << "botaoResetLoja";
}

void TstGestaoUtilitarios::acoesRecusadasSemSuperUser()
{
    // A button enabled while the right was there: the action checks again when it runs.
    QFETCH(QString, botao);
    BdTeste t;
    QVERIFY(criarGestor(t));
    // The client is linked to a working server so that the refusal can only come from the missing
    // right. Without a server the same buttons give another message, as semServidorConfigurado
    // shows.
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    GestaoWidget w(t.db());
    w.definirWebSync(&ligado.cliente);
    w.definirOperador(1);
    // The right is withdrawn behind the console's back, after the login has enabled the buttons.
    // Done before the login, the button would be disabled, click() would do nothing and the check
    // inside the action would not be reached.
    QVERIFY(t.sql(QStringLiteral("UPDATE utilizadores SET super_user = 0 WHERE id = 1")));
    RoteiroModal roteiro({ RoteiroModal::ok() });
    w.findChild<QPushButton *>(botao)->click();
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("comum.erro"), tx("gestao.config_util_super_admin_aviso")) });
    // The only message is the refusal, with no question before it, and no request of any kind has
    // left the till.
    QCOMPARE(ligado.servidor.pedidos().size(), 0);
}

void TstGestaoUtilitarios::backupManual_data()
{
    QTest::addColumn<bool>("aceite");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("ficheiro");
    QTest::newRow("cancelado") << false << "qualquer"
                               << "";
    // An empty name falls back to "backup". In the next row " caixa 1/3 " loses its outer spaces,
    // the inner space becomes an underscore and the slash is dropped, giving caixa_13 before the
    // stamp.
    QTest::newRow("vazio") << true << ""
                           << "backup_20240506_070809.sqlite";
    QTest::newRow("limpo") << true << " caixa 1/3 "
                           << "caixa_13_20240506_070809.sqlite";
}

void TstGestaoUtilitarios::backupManual()
{
    QFETCH(bool, aceite);
    QFETCH(QString, nome);
    QFETCH(QString, ficheiro);
    BdTeste t;
    QVERIFY(criarGestor(t));
    t.db()->definirRelogio(momentoFixo);
    GestaoWidget w(t.db());
    // Open to a manager without super-user rights.
    w.definirOperador(2);
    RoteiroModal roteiro;
    // The script's step plays the person at the dialog and returns its result code. A wrong dialog
    // or a wrong text returns Rejected, so in the rows that accept no backup is written and the
    // check for the file fails.
    roteiro.juntar([&](QDialog *d) {
        auto *dialogo = qobject_cast<QInputDialog *>(d);
        if (!dialogo)
            return int(QDialog::Rejected);
        // Opens empty, with the translated buttons.
        if (!dialogo->textValue().isEmpty() || dialogo->windowTitle() != tx("gestao.config_util_backup_nome_titulo")
            || dialogo->labelText() != tx("gestao.config_util_backup_nome_label")
            || dialogo->okButtonText() != tx("app.ok") || dialogo->cancelButtonText() != tx("app.cancelar"))
            return int(QDialog::Rejected);
        dialogo->setTextValue(nome);
        return int(aceite ? QDialog::Accepted : QDialog::Rejected);
    });
    // Used only when a backup was made. A cancelled one shows no message, which the list of dialog
    // classes confirms: the name dialog is its single entry.
    roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&w, "botaoBackupManual")->click();

    const QString pasta = t.pasta() + QStringLiteral("/backups");
    if (!aceite) {
        QCOMPARE(roteiro.classes, QStringList { QStringLiteral("QInputDialog") });
        // The folder may be missing or empty after a cancel; only a file in it would be wrong.
        QVERIFY(!QDir(pasta).exists() || QDir(pasta).isEmpty());
        return;
    }
    const QString caminho = pasta + QLatin1Char('/') + ficheiro;
    QVERIFY(QFile::exists(caminho));
    QCOMPARE(roteiro.mensagens,
        QStringList { caixa(tx("gestao.config_util_backup"),
            tx("gestao.config_util_backup_ok", { { QStringLiteral("caminho"), caminho } })) });
}

void TstGestaoUtilitarios::backupRepetidoNoMesmoSegundo()
{
    BdTeste t;
    // The clock stands still, so both presses get the stamp 20240506_070809 and, with the same
    // typed name, would ask for the same file.
    t.db()->definirRelogio(momentoFixo);
    GestaoWidget w(t.db());
    w.definirOperador(1);
    RoteiroModal roteiro({ escrever(QStringLiteral("fecho")), RoteiroModal::ok(), escrever(QStringLiteral("fecho")),
        RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoBackupManual")->click();
    filho<QPushButton>(&w, "botaoBackupManual")->click();
    // The second backup of the same second gets a suffix: both are kept and listed.
    const QString pasta = t.pasta() + QStringLiteral("/backups/");
    QCOMPARE(roteiro.mensagens,
        (QStringList { caixa(tx("gestao.config_util_backup"),
                           tx("gestao.config_util_backup_ok",
                               { { QStringLiteral("caminho"), pasta + QStringLiteral("fecho_20240506_070809.sqlite") } })),
            caixa(tx("gestao.config_util_backup"),
                tx("gestao.config_util_backup_ok",
                    { { QStringLiteral("caminho"), pasta + QStringLiteral("fecho_20240506_070809_2.sqlite") } })) }));
    QCOMPARE(t.db()->listarBackupsQml().size(), 2);
}

// A backup of a store of some forty megabytes: the tab's progress dialog follows the copy
// batch by batch to its last page, and whoever was told of copies before still is, during
// the backup and after it, when no dialog is left to follow them.
void TstGestaoUtilitarios::backupSegueACopiaNoProgresso()
{
    BdTeste t;
    t.db()->definirRelogio(momentoFixo);
    if (!PaginasLidas(t.db()->baseDados()).disponivel())
        QSKIP("the SQLite driver does not share its library");
    // Filler of 40 rows of 1048576 random bytes, 40 MiB in all, so that the copy cannot finish in
    // one or two batches.
    QVERIFY(t.sql(QStringLiteral("CREATE TABLE lastro (dados BLOB)")));
    QVERIFY(t.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                 "INSERT INTO lastro SELECT randomblob(1048576) FROM n")));
    GestaoWidget w(t.db());
    w.definirOperador(1);
    int passos = 0;
    int semDialogo = 0;
    QStringList desacertos;
    // Registered before the backup starts, this stands for the listener that the tab must keep
    // informed. It compares the dialog with the step just reported, so it also requires the tab to
    // move its bar before passing the step on.
    t.db()->definirProgressoCopias([&](qint64 feitas, qint64 total) {
        ++passos;
        auto *dialogo = w.findChild<QProgressDialog *>(QStringLiteral("progressoCopia"));
        // Counted, not failed at once: the count must be zero during the console's backup, and is
        // expected to grow during the later copy, which has no dialog.
        if (!dialogo) {
            ++semDialogo;
            return;
        }
        // The last batch fills the bar, which then empties itself for the next copy.
        const int valor = feitas < total ? int(feitas) : -1;
        if (dialogo->maximum() != total || dialogo->value() != valor)
            desacertos << QStringLiteral("%1/%2 mostrado %3/%4")
                              .arg(feitas)
                              .arg(total)
                              .arg(dialogo->value())
                              .arg(dialogo->maximum());
    });
    RoteiroModal roteiro({ escrever(QStringLiteral("fecho")), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoBackupManual")->click();
    // The script records the text of message boxes only; the dialog that asks for the name does
    // not count, so the success message is the single entry.
    QCOMPARE(roteiro.mensagens.size(), 1);
    QVERIFY2(passos >= 3, qPrintable(QString::number(passos)));
    QCOMPARE(semDialogo, 0);
    QCOMPARE(desacertos, QStringList());

    QString copia;
    QString erro;
    // This copy is started on the database directly, not from the tab. Each of its steps must
    // still reach the listener and find no dialog, which raises semDialogo from 0 to at least 3.
    QVERIFY(t.db()->copiaSegurancaTrocaLoja(&copia, &erro));
    QVERIFY(semDialogo >= 3);
    // The listener captures local variables and the console by reference, while the database was
    // declared first and outlives them, so it is removed before they go.
    t.db()->definirProgressoCopias({});
}

void TstGestaoUtilitarios::reposicaoCancelada_data()
{
    // The index of the step that says no: 0 is the first question, 1 the file dialog, 2 the second
    // question. The steps before it are accepted.
    QTest::addColumn<int>("ondeParar");
    QTest::newRow("primeira pergunta") << 0;
    QTest::newRow("escolha do ficheiro") << 1;
    QTest::newRow("segunda pergunta") << 2;
}

void TstGestaoUtilitarios::reposicaoCancelada()
{
    QFETCH(int, ondeParar);
    BdTeste t;
    t.db()->definirRelogio(momentoFixo);
    QString copia;
    QString erro;
    QVERIFY(t.db()->fazerBackupManual(QStringLiteral("antes"), &copia, &erro));
    // The marker is written after the backup, so the copy does not have it. Reading "depois" at
    // the end therefore proves that the current data was not replaced.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO config (chave, valor) VALUES ('marca_teste', 'depois')")));

    GestaoWidget w(t.db());
    w.definirOperador(1);
    RoteiroModal roteiro;
    SaidaGravada saida(roteiro);
    QString pastaProposta;
    // Only the steps up to the refusal are queued. A restore that went on after the refusal would
    // open a dialog nobody expects, and one that stopped too early would leave a step unused; both
    // are checked after the press.
    roteiro.juntar(responder(ondeParar > 0));
    if (ondeParar >= 1)
        roteiro.juntar([&](QDialog *d) {
            auto *dialogo = qobject_cast<QFileDialog *>(d);
            if (!dialogo)
                return int(QDialog::Rejected);
            // Noted before the dialog is answered, so the proposed folder can be checked in the
            // row that cancels here as well.
            pastaProposta = dialogo->directory().absolutePath();
            if (ondeParar == 1)
                return int(QDialog::Rejected);
            dialogo->selectFile(copia);
            return int(QDialog::Accepted);
        });
    if (ondeParar >= 2)
        roteiro.juntar([&](QDialog *d) {
            auto *caixaPergunta = qobject_cast<QMessageBox *>(d);
            // The second question names the file without its folder.
            if (!caixaPergunta
                || caixaPergunta->text()
                    != tx("gestao.config_util_repor_confirmar2",
                        { { QStringLiteral("ficheiro"), QStringLiteral("antes_20240506_070809.sqlite") } }))
                return int(QDialog::Rejected);
            return responder(false)(d);
        });
    filho<QPushButton>(&w, "botaoReporBackup")->click();

    QVERIFY(roteiro.esgotado());
    QCOMPARE(roteiro.inesperados, 0);
    if (ondeParar >= 1)
        QCOMPARE(pastaProposta, QFileInfo(t.pasta() + QStringLiteral("/backups")).absoluteFilePath());
    // A cancelled restore must leave no trace: no quit, the marker still in place, and the sync
    // not blocked.
    QCOMPARE(saida.vezes, 0);
    QCOMPARE(t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'marca_teste'")).toString(),
        QStringLiteral("depois"));
    QVERIFY(!t.db()->configBool(QStringLiteral("sync_bloqueado")));
}

void TstGestaoUtilitarios::reposicaoEscolhida_data()
{
    QTest::addColumn<bool>("valida");
    QTest::newRow("copia valida") << true;
    QTest::newRow("ficheiro estragado") << false;
}

void TstGestaoUtilitarios::reposicaoEscolhida()
{
    QFETCH(bool, valida);
    BdTeste t;
    // In the valid row the backup overwrites this path with the name it chose; in the other row it
    // stays the path of the damaged file written below.
    QString escolhido = t.pasta() + QStringLiteral("/estragado.sqlite");
    QString erro;
    if (valida) {
        QVERIFY(t.db()->fazerBackupManual(QStringLiteral("antes"), &escolhido, &erro));
    } else {
        QFile f(escolhido);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file closes when f goes out of scope at the end of this block, so its text is on
        // disk before the restore opens it.
        f.write("isto nao e uma base de dados");
    }
    QVERIFY(t.sql(QStringLiteral("INSERT INTO config (chave, valor) VALUES ('marca_teste', 'depois')")));

    GestaoWidget w(t.db());
    w.definirOperador(1);
    RoteiroModal roteiro(
        { responder(true), RoteiroModal::escolherFicheiro(escolhido), responder(true), RoteiroModal::ok() });
    SaidaGravada saida(roteiro);
    filho<QPushButton>(&w, "botaoReporBackup")->click();
    QCOMPARE(roteiro.inesperados, 0);
    // Four dialogs but three messages: the two questions and the result. The file dialog leaves no
    // text, so the result is at index 2.
    QCOMPARE(roteiro.mensagens.size(), 3);
    const QVariant marca = t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'marca_teste'"));

    if (!valida) {
        // The program goes on, on its own data.
        QCOMPARE(saida.vezes, 0);
        // Only the title is compared, up to the bar that separates it from the text, because the
        // rest is the reason for the failure.
        QVERIFY(roteiro.mensagens.at(2).startsWith(tx("comum.erro") + QLatin1Char('|')));
        QCOMPARE(marca.toString(), QStringLiteral("depois"));
        return;
    }
    // The program ends once, right after the success message, on the restored data with
    // its sync blocked.
    QCOMPARE(saida.vezes, 1);
    QCOMPARE(saida.ultimaMensagem, caixa(tx("gestao.config_util_repor"), tx("gestao.config_util_repor_ok")));
    // The backup was taken before the marker existed, so after the restore the query finds no row
    // and gives an invalid value. The same connection is read here: the restored data is already
    // in use when the program ends.
    QVERIFY(!marca.isValid());
    QVERIFY(t.db()->configBool(QStringLiteral("sync_bloqueado")));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("backup"));
}

void TstGestaoUtilitarios::novaSerie_data()
{
    QTest::addColumn<QString>("revisaoAntes");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("revisaoDepois");
    QTest::addColumn<QString>("mensagem");
    const QString titulo = tx("gestao.sync_nova_serie_titulo");
    // The letter counts on from A at revision 0: 1 gives B, and 26, past Z, gives AA. The second
    // row goes from 3 to 26, which shows that the server's number is taken as it comes and not the
    // till's own plus one.
    QTest::newRow("revisao 1") << "0" << QByteArray(R"({"ok": true, "serie_revisao": 1})") << "1"
                               << caixa(titulo,
                                      tx("gestao.sync_nova_serie_sucesso",
                                          { { QStringLiteral("letra"), QStringLiteral("B") } }));
    QTest::newRow("revisao 26") << "3" << QByteArray(R"({"ok": true, "serie_revisao": 26})") << "26"
                                << caixa(titulo,
                                       tx("gestao.sync_nova_serie_sucesso",
                                           { { QStringLiteral("letra"), QStringLiteral("AA") } }));
    // In this row and those below the revision stays as it was; the server's own error text is
    // shown unchanged when it sends one.
    QTest::newRow("recusada") << "3" << QByteArray(R"({"ok": false, "erro": "serie em uso"})") << "3"
                              << caixa(titulo, QStringLiteral("serie em uso"));
    // A series the till has left never comes back: the reply is a failure, said as such.
    QTest::newRow("sem revisao") << "2" << QByteArray(R"({"ok": true})") << "2"
                                 << caixa(titulo, tx("sync.erro_serie_revisao_ausente"));
    QTest::newRow("revisao abaixo da atual")
        << "2" << QByteArray(R"({"ok": true, "serie_revisao": 1})") << "2"
        << caixa(titulo,
               tx("sync.erro_serie_revisao_nao_acima",
                   { { QStringLiteral("recebida"), QStringLiteral("1") },
                       { QStringLiteral("atual"), QStringLiteral("2") } }));
    // The new revision must be strictly higher: an equal one would continue the same series, so 2
    // after 2 fails just as 1 after 2 does.
    QTest::newRow("a mesma revisao")
        << "2" << QByteArray(R"({"ok": true, "serie_revisao": 2})") << "2"
        << caixa(titulo,
               tx("sync.erro_serie_revisao_nao_acima",
                   { { QStringLiteral("recebida"), QStringLiteral("2") },
                       { QStringLiteral("atual"), QStringLiteral("2") } }));
}

void TstGestaoUtilitarios::novaSerie()
{
    QFETCH(QString, revisaoAntes);
    QFETCH(QByteArray, resposta);
    QFETCH(QString, revisaoDepois);
    QFETCH(QString, mensagem);
    BdTeste t;
    QVERIFY(t.db()->configSet(QStringLiteral("serie_revisao"), revisaoAntes));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The body goes out exactly as the row gives it, always with status 200, so a refusal has to
    // be recognised from the JSON and not from the HTTP status.
    ligado.servidor.responder(ServidorSyncFalso::NOVA_SERIE, RespostaSync::bruta(resposta, 200, "application/json"));
    GestaoWidget w(t.db());
    w.definirWebSync(&ligado.cliente);
    w.definirOperador(1);
    RoteiroModal roteiro({ responder(true), responder(true), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoNovaSerie")->click();

    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::NOVA_SERIE), 1);
    QCOMPARE(roteiro.mensagens.value(2), mensagem);
    QCOMPARE(t.db()->configStr(QStringLiteral("serie_revisao")), revisaoDepois);
    // Holds after the failed replies too: the button is held only while the request runs.
    QVERIFY(filho<QPushButton>(&w, "botaoNovaSerie")->isEnabled());
}

void TstGestaoUtilitarios::semServidorConfigurado_data()
{
    QTest::addColumn<QString>("botao");
    QTest::newRow("nova serie") << "botaoNovaSerie";
    QTest::newRow("reset") << "botaoResetLoja";
}

void TstGestaoUtilitarios::semServidorConfigurado()
{
    // Without a client, or with one that has no server: the notice alone.
    QFETCH(QString, botao);
    BdTeste t;
    // There for the reset row, which must not delete it when there is no server to bring the store
    // back from.
    QVERIFY(inserirDocTeste(t, DocTeste()));
    WebSyncClient cliente(t.db());
    GestaoWidget w(t.db());
    // The cast gives both entries the same type; a bare nullptr beside a pointer would leave the
    // list's type undeducible. Each turn has its own script, so its messages start empty.
    for (WebSyncClient *c : { static_cast<WebSyncClient *>(nullptr), &cliente }) {
        w.definirWebSync(c);
        w.definirOperador(1);
        RoteiroModal roteiro({ RoteiroModal::ok() });
        w.findChild<QPushButton *>(botao)->click();
        QCOMPARE(roteiro.mensagens,
            QStringList { caixa(tx("gestao.sync_titulo_msg"), tx("gestao.sync_nao_configurado_msg")) });
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 1);
}

void TstGestaoUtilitarios::novaSerieRevisaoNaoGravada()
{
    BdTeste t;
    // The trigger rejects this one key and lets the other settings be written. The request thus
    // succeeds at the server and fails only when the till stores the result.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER revisao_presa BEFORE INSERT ON config WHEN NEW.chave = "
                                 "'serie_revisao' BEGIN SELECT RAISE(ABORT, 'config so de leitura'); END")));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    ligado.servidor.responder(
        ServidorSyncFalso::NOVA_SERIE, RespostaSync::ok({ { QStringLiteral("serie_revisao"), 4 } }));
    GestaoWidget w(t.db());
    w.definirWebSync(&ligado.cliente);
    w.definirOperador(1);
    RoteiroModal roteiro({ responder(true), responder(true), RoteiroModal::ok() });
    filho<QPushButton>(&w, "botaoNovaSerie")->click();

    // Said as what it is: the server started revision 4, this till did not keep it.
    const QString mensagem = roteiro.mensagens.value(2);
    QVERIFY2(mensagem.startsWith(tx("gestao.sync_nova_serie_titulo") + QLatin1Char('|')), qPrintable(mensagem));
    QVERIFY2(mensagem.contains(QStringLiteral("config so de leitura")), qPrintable(mensagem));
    // The expected text is built with an empty error, so it matches the sentence with revision 4
    // up to the place of the error, which the check above looks for separately. This works as long
    // as the translation keeps the error at its end.
    QVERIFY(mensagem.contains(tx("gestao.sync_nova_serie_erro_gravar",
        { { QStringLiteral("revisao"), QStringLiteral("4") }, { QStringLiteral("erro"), QString() } })));
    QVERIFY(!t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = 'serie_revisao'")).isValid());
}

void TstGestaoUtilitarios::novaSerieBotaoPresoDuranteOPedido()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    GestaoWidget w(t.db());
    w.definirWebSync(&ligado.cliente);
    w.definirOperador(1);
    auto *botao = filho<QPushButton>(&w, "botaoNovaSerie");
    // Starts as true so that the test also fails when the handler below is not run at all.
    bool ativoDuranteEspera = true;
    // While the client waits for the server, a refresh of the console (the end of a sync
    // run, say) and a second press change nothing.
    ligado.servidor.aoReceber(ServidorSyncFalso::NOVA_SERIE, [&](const PedidoSync &) {
        // Setting the operator recomputes the locks, and for a super user that would enable the
        // button again; the request still running has to win. The state is read after this call
        // for that reason.
        w.definirOperador(1);
        ativoDuranteEspera = botao->isEnabled();
        // On a disabled button click() does nothing. Were it enabled, this press would open a
        // question that the script does not expect and could send a second request.
        botao->click();
    });
    RoteiroModal roteiro({ responder(true), responder(true), RoteiroModal::ok() });
    botao->click();
    QVERIFY(!ativoDuranteEspera);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::NOVA_SERIE), 1);
    QCOMPARE(roteiro.inesperados, 0);
    QVERIFY(botao->isEnabled());
}

void TstGestaoUtilitarios::resetLoja()
{
    LojaParaReset loja;
    QVERIFY(loja.pronta());
    BdTeste &t = loja.t;
    // Starts at 1 so that the reset's return to 0 can be seen.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO config (chave, valor) VALUES ('sync_historico_verificado', '1')")));
    // The sync state as the success message finds it.
    QStringList estado;
    // The state is read while the success message is open because it does not last: the history
    // check that follows sets sync_historico_verificado from 0 back to 1, as the checks further
    // down expect.
    RoteiroModal roteiro(
        { responder(true), responder(true), [&](QDialog *) {
             // The default "?" tells a key that is missing from one stored empty; the reason for
             // the block must be the latter.
             for (const char *chave : { "sync_bloqueado", "sync_bloqueado_motivo", "sync_historico_verificado" })
                 estado << t.db()->configStr(QString::fromLatin1(chave), QStringLiteral("?"));
             return int(QMessageBox::Ok);
         } });
    filho<QPushButton>(&loja.w, "botaoResetLoja")->click();

    QCOMPARE(roteiro.mensagens.value(2),
        caixa(
            tx("gestao.reset_loja_titulo"), tx("gestao.reset_loja_ok", { { QStringLiteral("backup"), loja.copia } })));
    QCOMPARE(estado, QStringList({ QStringLiteral("0"), QString(), QStringLiteral("0") }));
    QVERIFY(QFile::exists(loja.copia));
    for (const char *tabela : { "docs", "artigos", "familias", "zonas", "mesas", "series_at" })
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(), 0);
    // Then the history check (the double holds no document of the store, so the history
    // counts as checked, without a question) and a sync run that pulls the store back.
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_historico_verificado")), QStringLiteral("1"));
    QCOMPARE(loja.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
    // The users stay until a pull brings the store's: the operator keeps the console.
    QVERIFY(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt() > 0);
    QVERIFY(filho<QPushButton>(&loja.w, "botaoResetLoja")->isEnabled());
}

void TstGestaoUtilitarios::resetComTrabalhoEmCurso()
{
    LojaParaReset loja;
    QVERIFY(loja.pronta());
    // Holds the exclusive work from here to the end of the test, so the reset cannot obtain it.
    // The refusal comes after both questions and before the safety copy, which is why no copy may
    // exist.
    TrabalhoExclusivo outro(loja.t.db());
    QVERIFY(outro.obtido());
    QCOMPARE(loja.repor().value(2), caixa(tx("gestao.reset_loja_titulo"), DatabaseManager::mensagemTrabalhoEmCurso()));
    QVERIFY(loja.intacta());
    QVERIFY(!QFile::exists(loja.copia));
}

void TstGestaoUtilitarios::resetComLimpezaFalhada()
{
    LojaParaReset loja;
    QVERIFY(loja.pronta());
    QVERIFY(loja.t.sql(QStringLiteral(
        "CREATE TRIGGER nao_apagar_zonas BEFORE DELETE ON zonas BEGIN SELECT RAISE(ABORT, 'zonas presas'); END")));
    // The trigger fires once for each row deleted, so without a zone in the table the wipe would
    // succeed.
    QVERIFY(loja.t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Sala')")));
    const QStringList mensagens = loja.repor();

    QCOMPARE(mensagens.size(), 3);
    const QString mensagem = mensagens.value(2);
    // The message has to give both the cause and the path of the copy, which was made before the
    // wipe and stays on disk although the wipe failed.
    QVERIFY2(mensagem.contains(QStringLiteral("zonas presas")) && mensagem.contains(loja.copia), qPrintable(mensagem));
    QVERIFY(QFile::exists(loja.copia));
    // The wipe is all or nothing: one table that cannot be emptied leaves the document and the
    // blocked state as they were.
    QVERIFY(loja.intacta());
}

void TstGestaoUtilitarios::resetSemServidorGuardaUmaEntrada_data()
{
    QTest::addColumn<QString>("botao");  // the store reset, or the sync page's numbering unblock
    QTest::addColumn<QString>("falha"); // the server does not answer at all, or fails the catalogue
    QTest::newRow("reset, servidor calado") << "botaoResetLoja" << "ping";
    QTest::newRow("reset, catálogo falha") << "botaoResetLoja" << "pull";
    QTest::newRow("desbloqueio, servidor calado") << "syncBotaoDesbloquear" << "ping";
    QTest::newRow("desbloqueio, catálogo falha") << "syncBotaoDesbloquear" << "pull";
}

// A store reset or a numbering unblock while the server does not answer never leaves the
// till without a way in: a server that does not answer first gets nothing deleted, and one
// that fails after the wipe finds the users still there, who log in as before.
void TstGestaoUtilitarios::resetSemServidorGuardaUmaEntrada()
{
    QFETCH(QString, botao);
    QFETCH(QString, falha);
    LojaParaReset loja;
    QVERIFY(loja.pronta());
    QVERIFY(criarGestor(loja.t));
    BdTeste &t = loja.t;
    const QString caminho = falha == QLatin1String("ping") ? ServidorSyncFalso::PING : ServidorSyncFalso::PULL;
    // Only the chosen request fails, with status 503. In the "pull" rows the ping still succeeds,
    // so the wipe goes ahead and the failure comes after it.
    loja.ligado.servidor.responder(caminho, RespostaSync::falha(QStringLiteral("em manutenção"), 503));
    loja.w.definirOperador(1);
    const bool reset = botao == QLatin1String("botaoResetLoja");
    RoteiroModal roteiro;
    roteiro.juntar(responder(true));
    // The reset asks twice and the unblock once, so the first notice is at index 2 or 1 of the
    // messages.
    if (reset)
        roteiro.juntar(responder(true));
    // Enough answers for the notices that may follow, whose number depends on the row; the test
    // does not require all three to be used.
    for (int i = 0; i < 3; ++i)
        roteiro.juntar(RoteiroModal::ok());
    filho<QPushButton>(&loja.w, botao.toLatin1().constData())->click();

    const QString titulo = reset ? tx("gestao.reset_loja_titulo") : tx("gestao.sync_titulo_msg");
    if (falha == QLatin1String("ping")) {
        const QString aviso = roteiro.mensagens.value(reset ? 2 : 1);
        // Built with an empty error and compared as a beginning, so the reason may follow it in
        // any wording.
        const QString semServidor = tx("gestao.reset_sem_servidor", { { QStringLiteral("erro"), QString() } });
        QVERIFY2(aviso.startsWith(caixa(titulo, semServidor)), qPrintable(aviso));
        QVERIFY(loja.intacta());
        QVERIFY(!QFile::exists(loja.copia));
    } else {
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
        // The catalogue is asked for once, and its failure does not set off another try within the
        // same press.
        QCOMPARE(loja.ligado.servidor.contar(ServidorSyncFalso::PULL), 1);
    }
    // The users are all there: the manager logs in with the PIN, the super user keeps the
    // console.
    int id = 0;
    QString nome;
    // Logs in by PIN against the database itself, which fills in id and nome, so it proves that
    // the row of user 2 survived and not merely that the console still shows somebody.
    QVERIFY(t.db()->autenticar(QStringLiteral("2222"), id, nome));
    QCOMPARE(id, 2);
    QVERIFY(t.db()->operadorEhSuperUser(1));
}

// Provides main() with the application object that widgets need. The include after it is required
// because a class with Q_OBJECT is declared in this .cpp and its generated code must be compiled
// here.
QTEST_MAIN(TstGestaoUtilitarios)
#include "tst_gestaoutilitarios.moc"
