// Sending a bill's production: tickets to a printer on loopback in their sections'
// order, an unreachable printer, a screen section's dialog, a sent state that cannot be
// read, a cancellation that cannot be recorded, the counter sale, the invokables, and the
// production dialog itself.

#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/modal.h"
#include "printing/comandaproducao.h"
#include "printing/comandaproducaodialog.h"
#include "printing/producao.h"
#include "producaoteste.h"
#include "support/bdteste.h"
#include "support/impressorafalsa.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>
#include <QTextBrowser>

namespace {

// The section name line of a ticket as the printer received it.
QString seccaoDoTalao(const QByteArray &bytes)
{
    const QList<QByteArray> linhas = bytes.split('\n');
    for (const QByteArray &l : linhas) {
        const QByteArray s = l.trimmed();
        // The bytes in front of the first rule put an ESC at the start of the first line, so that
        // line is skipped as well as blank ones. Skipping '*' passes over the cancellation banner,
        // so a cancellation ticket also yields its section name.
        if (!s.isEmpty() && !s.startsWith('=') && !s.startsWith("\x1b") && !s.startsWith('*'))
            return QString::fromLatin1(s);
    }
    // An empty name means no line qualified; callers compare it with a real name, so a malformed
    // ticket fails there.
    return QString();
}

// Wraps a ticket body in the bytes that go before and after it. Both lengths are given explicitly
// because the trailer ends in a NUL: three line feeds plus three bytes make 6, and a constructor
// that measured the string itself would drop the last one.
QByteArray talao(const QByteArray &corpo)
{
    return QByteArray("\x1b\x40", 2) + corpo + QByteArray("\n\n\n\x1d\x56\x00", 6);
}

// A ticket's expected bytes for either of two date-time stamps (the send may cross a
// minute boundary).
bool talaoConfere(const QByteArray &recebido, const QByteArray &modelo, const QDateTime &antes,
                  const QDateTime &depois)
{
    // The ticket is stamped somewhere between the two instants, to the minute. With antes at
    // 12:00:59 and depois at 12:01:00 either text may have been printed, so both are tried, each
    // on a fresh copy of the model that still holds @DATA@.
    for (const QDateTime &dt : {antes, depois}) {
        QByteArray esperado = modelo;
        esperado.replace("@DATA@", dt.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toLatin1());
        if (recebido == talao(esperado))
            return true;
    }
    // QVERIFY reports only that the expression was false, so the received bytes are logged here to
    // make a mismatch readable.
    qWarning().noquote() << "Recebido:" << recebido;
    return false;
}

// The rules are 32 characters wide, and the expected headings are centred on that width: COZINHA
// has 7 characters, so (32 - 7) / 2 gives 12 leading spaces; the 16-character cancellation banner
// gets 8.
const QByteArray igual(32, '=');
const QByteArray traco(32, '-');

// What the modal seam saw: one entry per dialog or box, answered at once.
struct Modais {
    // Class name of every modal, in the order shown. The next two lists grow only for their own
    // kind of dialog, so their indexes match this one only while a test sees a single kind.
    QStringList tipos;
    QStringList textos;
    QStringList paginas;
    // Result of the probe for each modal, or -1 when the test set none.
    QList<int> estadoNoMomento;
    // Runs while the modal is being answered, which lets a test see what the database held at that
    // moment rather than after the send returned.
    std::function<int()> sondaEstado;
};

} // namespace

// Each slot builds its own database and printers, so the tests share nothing but modais, which
// init() resets. Qt Test calls init() and cleanup() around every test slot.
class TstProducaoEnvio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void mesaComImpressoraFisica();
    void ordemDosTaloesPorSeccao();
    void impressoraInacessivel();
    void seccaoDeEcraAbreODialogo();
    void estadoIlegivelNaoEnviaNada();
    void anulacaoNaoRegistadaNaCaixaDeFalhas();
    void balcaoEnviaTudoSempre();
    void invocaveis();

    void dialogo();

private:
    // Catalogue: Cozinha (physical, destination `destinoCozinha`), Bar (screen section
    // without printer). Articles 1 Bitoque and 2 Prego in Cozinha, 3 Cerveja in Bar,
    // 4 Pao without section.
    void catalogo(BdTeste &t, const QString &destinoCozinha);
    // The catalogue in a fresh database, Cozinha printing to `impressora` started in `modo`.
    bool cozinhaNaImpressora(ImpressoraFalsa &impressora, BdTeste &t,
                             ImpressoraFalsa::Modo modo = ImpressoraFalsa::Modo::Gravar);

    Modais modais;
};

void TstProducaoEnvio::init()
{
    // Also discards a probe left by the previous test; that lambda refers to a database local to
    // that test and must not run once it is gone.
    modais = Modais();
    // Stands in for the user: records the dialog and accepts it, so a send that opens a modal
    // returns without waiting for input.
    definirRespostaModal([this](QDialog *d) {
        // The meta object gives the dynamic class, which is how the tests tell a failure box from
        // the production dialog.
        modais.tipos << QString::fromLatin1(d->metaObject()->className());
        if (auto *caixa = qobject_cast<QMessageBox *>(d))
            modais.textos << caixa->text();
        if (auto *dialogo = qobject_cast<ComandaProducaoDialog *>(d))
            modais.paginas << dialogo->html();
        modais.estadoNoMomento << (modais.sondaEstado ? modais.sondaEstado() : -1);
        return int(QDialog::Accepted);
    });
}

void TstProducaoEnvio::cleanup()
{
    // The installed reply captures this test object, so it is replaced by an empty one before the
    // next init() installs its own.
    definirRespostaModal({});
    // Objects released with deleteLater() are destroyed here, so they do not linger into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstProducaoEnvio::catalogo(BdTeste &t, const QString &destinoCozinha)
{
    // A failed QVERIFY returns from this function only, and the calling test would carry on;
    // callers that need the catalogue have to ask QTest::currentTestFailed(). The tables are
    // emptied first so that the fixed ids below cannot collide with existing rows.
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM artigos")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES (10, 'Imp Cozinha', 'fisica', '%1')")
                      .arg(destinoCozinha)));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES "
                                 "(1, 'Cozinha', 10, 1), (2, 'Bar', NULL, 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, seccao_id) VALUES "
                                 "(1, 'BIT', 'Bitoque', 1), (2, 'PRG', 'Prego', 1), "
                                 "(3, 'CRV', 'Cerveja', 2), (4, 'PAO', 'Pao', NULL)")));
}

bool TstProducaoEnvio::cozinhaNaImpressora(ImpressoraFalsa &impressora, BdTeste &t, ImpressoraFalsa::Modo modo)
{
    // The printer has to be started first, because its destination is written into the catalogue.
    if (!impressora.iniciar(modo) || !t.ok())
        return false;
    catalogo(t, impressora.destino());
    // Turns a failure inside catalogo() into a false that the caller's own QVERIFY can stop on.
    return !QTest::currentTestFailed();
}

// ---- Sends through the database and a printer on loopback ------------------------------

void TstProducaoEnvio::mesaComImpressoraFisica()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    const QMap<int, RotaProducao> rotas = db->rotasArtigosSeccao();
    const QString mesa = QStringLiteral("Mesa 1");
    const QString ana = QStringLiteral("Ana");

    QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"), {QStringLiteral("mal passado")})};
    QDateTime antes = QDateTime::currentDateTime();
    QVERIFY(enviarProducaoMesa(nullptr, db, 1, mesa, 7, ana, itens, rotas));
    QDateTime depois = QDateTime::currentDateTime();
    // The connection count runs over the whole test, so the later sends wait for 2 and then 3 and
    // read the newest ticket at index 1 and 2.
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(talaoConfere(impressora.ligacoes().at(0),
                         igual + "\n            COZINHA\n" + igual + "\nMesa: Mesa 1  Op: Ana\n@DATA@\n" + traco
                             + "\n2x Bitoque\n  > mal passado\n" + traco,
                         antes, depois));
    // The stored state reads as article=quantity: 2 of article 1 are now known to the kitchen, and
    // the next sends are measured against that.
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("1=2"));

    // Nothing changed: nothing goes out and nothing is written.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_escrita BEFORE DELETE ON mesa_comandas_enviadas "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita inesperada'); END")));
    // The trigger fires per deleted row, and the row stored by the first send gives it something
    // to fire on. A false return is how the send reports that there was nothing to send.
    QVERIFY(!enviarProducaoMesa(nullptr, db, 1, mesa, 7, ana, itens, rotas));
    // It has to go before the next send, which must be able to replace the stored row.
    QVERIFY(t.sql(QStringLiteral("DROP TRIGGER sem_escrita")));

    // Raised to 3 on the same line: a ticket of 1.
    itens[0].quantidade = 3;
    antes = QDateTime::currentDateTime();
    // Wanted 3 minus stored 2 leaves 1 to print; the line's comment is printed again with it.
    QVERIFY(enviarProducaoMesa(nullptr, db, 1, mesa, 7, ana, itens, rotas));
    depois = QDateTime::currentDateTime();
    QVERIFY(impressora.esperarLigacoes(2));
    QVERIFY(talaoConfere(impressora.ligacoes().at(1),
                         igual + "\n            COZINHA\n" + igual + "\nMesa: Mesa 1  Op: Ana\n@DATA@\n" + traco
                             + "\n1x Bitoque\n  > mal passado\n" + traco,
                         antes, depois));

    // Removed: a cancellation ticket with the catalogue name, one record, state emptied.
    itens.clear();
    antes = QDateTime::currentDateTime();
    // With an empty operator name the ticket shows the number instead, hence "Op: 0" below. The
    // stored 3 against an empty bill gives -3, and the cancelled line carries no comment.
    QVERIFY(enviarProducaoMesa(nullptr, db, 1, mesa, 0, QString(), itens, rotas));
    depois = QDateTime::currentDateTime();
    QVERIFY(impressora.esperarLigacoes(3));
    QVERIFY(talaoConfere(impressora.ligacoes().at(2),
                         igual + "\n        *** ANULACAO ***\n            COZINHA\n" + igual
                             + "\nMesa: Mesa 1  Op: 0\n@DATA@\n" + traco + "\n-3x Bitoque\n" + traco,
                         antes, depois));
    // The record keeps the section name as the catalogue spells it, while the ticket prints it in
    // capitals.
    QCOMPARE(t.linhas(QStringLiteral("SELECT mesa_id, mesa_nome, artigo_id, codigo, seccao, qtd, num_operador "
                                     "FROM pedido_anulacoes")),
             (QList<QVariantList>{{1, mesa, 1, QStringLiteral("BIT"), QStringLiteral("Cozinha"), 3, 0}}));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());

    // The counter sale never sends from the table send.
    QVERIFY(!enviarProducaoMesa(nullptr, db, 0, QStringLiteral("Balcao"), 7, ana,
                                {item(1, 1, QStringLiteral("Bitoque"))}, rotas));
    // Absence cannot be waited for by count, so the test leaves a stray connection 100 ms to
    // arrive before checking that there are still three.
    QTest::qWait(100);
    QCOMPARE(impressora.ligacoes().size(), 3);
    // Covers the whole test: none of the sends above opened a box or dialog.
    QVERIFY(modais.tipos.isEmpty());
}

void TstProducaoEnvio::ordemDosTaloesPorSeccao()
{
    ImpressoraFalsa a;
    ImpressoraFalsa b;
    QVERIFY(a.iniciar());
    QVERIFY(b.iniciar());
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM artigos")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino) VALUES "
                                 "(10, 'A', 'fisica', '%1'), (11, 'B', 'fisica', '%2')")
                      .arg(a.destino(), b.destino())));
    // Sections 1 and 3 differ only in case, and 2 and 4 share a name but use different printers.
    // Grouping by name, with or without regard to case, would merge tickets that must stay apart.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES "
                                 "(1, 'bar', 10, 1), (2, 'Cozinha', 10, 1), (3, 'Bar', 10, 1), (4, 'Cozinha', 11, 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, seccao_id) VALUES "
                                 "(1, 'A1', 'Agua', 1), (2, 'A2', 'Bitoque', 2), (3, 'A3', 'Cerveja', 3), "
                                 "(4, 'A4', 'Sopa', 4)")));
    DatabaseManager *db = t.db();

    // The items are listed in neither section order nor name order, so the ticket order cannot
    // simply come from the bill.
    const QList<ItemComanda> itens{item(1, 1, QStringLiteral("Agua")), item(4, 1, QStringLiteral("Sopa")),
                                   item(2, 1, QStringLiteral("Bitoque")), item(3, 1, QStringLiteral("Cerveja"))};
    QVERIFY(enviarProducaoMesa(nullptr, db, 2, QStringLiteral("Mesa 2"), 7, QStringLiteral("Ana"), itens,
                               db->rotasArtigosSeccao()));
    QVERIFY(a.esperarLigacoes(3));
    QVERIFY(b.esperarLigacoes(1));
    QStringList seccoesA;
    for (const QByteArray &bytes : a.ligacoes())
        seccoesA << seccaoDoTalao(bytes);
    // Tickets follow the section names compared by character code: "Bar", "Cozinha", "bar", as
    // capitals sort before small letters. Printed in capitals, the two bars look alike, and
    // ordering by section id would give this same list; the contents checked next tell them apart,
    // with Cerveja first and Agua last.
    QCOMPARE(seccoesA, (QStringList{QStringLiteral("BAR"), QStringLiteral("COZINHA"), QStringLiteral("BAR")}));
    QVERIFY(a.ligacoes().at(0).contains("Cerveja"));
    QVERIFY(a.ligacoes().at(1).contains("1x Bitoque") && !a.ligacoes().at(1).contains("Sopa"));
    QVERIFY(a.ligacoes().at(2).contains("Agua"));
    // The other section called Cozinha prints on its own printer only.
    QVERIFY(b.ligacoes().at(0).contains("1x Sopa") && !b.ligacoes().at(0).contains("Bitoque"));
}

void TstProducaoEnvio::impressoraInacessivel()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t, ImpressoraFalsa::Modo::Recusar));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    // Sums the quantities stored for this table; COALESCE turns the NULL of an empty set into 0,
    // so "not stored yet" reads as 0 and not as an error.
    modais.sondaEstado = [&t] {
        return t.valor(QStringLiteral("SELECT COALESCE(SUM(qtd), 0) FROM mesa_comandas_enviadas WHERE mesa_id = 4")).toInt();
    };

    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"))};
    // The send returns true although the ticket did not print: the result tells that there was
    // something to send, and the failure is told in the box.
    QVERIFY(enviarProducaoMesa(nullptr, db, 4, QStringLiteral("Mesa 4"), 7, QStringLiteral("Ana"), itens, rotas));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    QString erroRede;
    // Printing straight to the same refusing destination yields the network error text of the
    // system running the test, so the expected message need not be hard-coded.
    QVERIFY(!imprimirTexto(impressora.destino(), QStringLiteral("x"), &erroRede));
    QCOMPARE(modais.textos.at(0),
             I18n::t(QStringLiteral("comanda.impressao_falhou"),
                     {{QStringLiteral("detalhe"), QStringLiteral("Cozinha: ") + erroRede}}));
    // The state was already stored when the box showed.
    QCOMPARE(modais.estadoNoMomento.at(0), 2);

    // Leaving the table again does not print the same dishes again.
    QVERIFY(!enviarProducaoMesa(nullptr, db, 4, QStringLiteral("Mesa 4"), 7, QStringLiteral("Ana"), itens, rotas));
    QCOMPARE(modais.tipos.size(), 1);
}

void TstProducaoEnvio::seccaoDeEcraAbreODialogo()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    // Seeds the table as if 2 of article 3 had been sent earlier, so that the bill below produces
    // a reduction.
    QVERIFY(db->comandaEnviadaGravar(5, {{3, 2}}));

    // Cerveja (Bar, a screen section) goes down from 2 to 1 and Bitoque (Cozinha, a
    // printer) is new: the printer gets Bitoque, the dialog only the cancellation.
    const QList<ItemComanda> itens{item(3, 1, QStringLiteral("Cerveja"), {QStringLiteral("fresca")}),
                                   item(1, 1, QStringLiteral("Bitoque"))};
    // Cerveja gives 1 - 2 = -1 and Bitoque 1 - 0 = 1, so one send feeds both outputs.
    QVERIFY(enviarProducaoMesa(nullptr, db, 5, QStringLiteral("Mesa 5"), 7, QStringLiteral("Ana"), itens, rotas));
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(impressora.ligacoes().at(0).contains("1x Bitoque"));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("ComandaProducaoDialog")});
    const QString pagina = modais.paginas.at(0);
    QVERIFY(!pagina.contains(QStringLiteral("Bitoque")));
    QVERIFY(pagina.contains(QStringLiteral("&minus;1&times;</td>")));
    QVERIFY(pagina.contains(QStringLiteral(">Cerveja<")));
    // The title is matched together with the markup after it, so this rejects a title set right
    // above a table and not the same words elsewhere on the page.
    QVERIFY(!pagina.contains(QStringLiteral(">%1</div><table").arg(I18n::t(QStringLiteral("comanda.producao_titulo")))));
    QVERIFY(pagina.contains(I18n::t(QStringLiteral("comanda.producao_anulacoes_titulo"))));
    // Both outputs update one state: the reduced Cerveja and the new Bitoque are stored at their
    // current quantities.
    QCOMPARE(descrever(db->comandaEnviadaLer(5)), QStringLiteral("1=1 3=1"));
}

void TstProducaoEnvio::estadoIlegivelNaoEnviaNada()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    QVERIFY(db->comandaEnviadaGravar(6, {{1, 2}}));
    // Renaming the table makes reading the state fail while its rows are kept, so they can be
    // checked once it is renamed back.
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE mesa_comandas_enviadas RENAME TO guardada")));

    const QList<ItemComanda> itens{item(1, 3, QStringLiteral("Bitoque"))};
    // Without the earlier state the difference is unknown: treating it as empty would print 3
    // Bitoque where only 1 is new. The send stops and shows the database error instead.
    QVERIFY(!enviarProducaoMesa(nullptr, db, 6, QStringLiteral("Mesa 6"), 7, QStringLiteral("Ana"), itens, rotas));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    QVERIFY(modais.textos.at(0).contains(QStringLiteral("no such table")));
    QTest::qWait(100);
    QVERIFY(impressora.ligacoes().isEmpty());
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);

    // The invokable meets the same failure but hands the error text back in its result map.
    const QVariantMap r = db->enviarComandaSeccaoQml(6, QStringLiteral("Mesa 6"), 7, QStringLiteral("Ana"),
                                                     {itemParaMapa(itens.at(0))});
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), false);
    QVERIFY(!r.value(QStringLiteral("erro")).toString().isEmpty());

    QVERIFY(t.sql(QStringLiteral("ALTER TABLE guardada RENAME TO mesa_comandas_enviadas")));
    // Still 2 and not the 3 of the bill, so neither failed attempt touched the stored state.
    QCOMPARE(descrever(db->comandaEnviadaLer(6)), QStringLiteral("1=2"));
}

void TstProducaoEnvio::anulacaoNaoRegistadaNaCaixaDeFalhas()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    QVERIFY(db->comandaEnviadaGravar(1, {{1, 2}}));
    // Makes only the cancellation record fail, with a known message; the sent state stays
    // writable.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON pedido_anulacoes "
                                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));

    // An empty bill against a stored 2 is a full cancellation. The send still counts as done,
    // since losing the record must not keep the kitchen from being told.
    QVERIFY(enviarProducaoMesa(nullptr, db, 1, QStringLiteral("Mesa 1"), 7, QStringLiteral("Ana"), {},
                               db->rotasArtigosSeccao()));
    // The cancellation ticket still prints and the state is replaced.
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(impressora.ligacoes().at(0).contains("-2x Bitoque"));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    // The database's own message follows the translated heading, so the reason reaches the user.
    QVERIFY(modais.textos.at(0).contains(I18n::t(QStringLiteral("comanda.anulacao_registo_falhou"))
                                         + QStringLiteral(": disco cheio")));
}

void TstProducaoEnvio::balcaoEnviaTudoSempre()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();

    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"), {QStringLiteral("mal passado")}),
                                   item(4, 1, QStringLiteral("Pao")), item(3, 1, QStringLiteral("Cerveja"))};
    // The same sale goes out twice in full. A table send would return false the second time, but
    // the counter keeps no state to compare with.
    for (int vez = 1; vez <= 2; ++vez) {
        enviarProducaoBalcao(nullptr, db, QStringLiteral("Balcao"), QStringLiteral("Ana"), itens);
        QVERIFY(impressora.esperarLigacoes(vez));
        const QByteArray bytes = impressora.ligacoes().at(vez - 1);
        QVERIFY(bytes.contains("Mesa: Balcao  Op: Ana\n"));
        // The closing rule directly after the dish shows two things at once: the counter ticket
        // leaves out the comment "mal passado", and Pao, which has no section, is not on it.
        QVERIFY(bytes.contains("\n2x Bitoque\n---"));
        QCOMPARE(modais.tipos.size(), vez);
        QCOMPARE(modais.tipos.last(), QStringLiteral("ComandaProducaoDialog"));
        QVERIFY(modais.paginas.last().contains(QStringLiteral(">Cerveja<")));
    }
    // Nothing was stored by either round, which is why the second one could repeat the first.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
}

void TstProducaoEnvio::invocaveis()
{
    BdTeste t;
    QVERIFY(t.ok());
    catalogo(t, QString());
    // With no "fisica" printer left, Cozinha becomes a screen section too, and no test printer is
    // needed.
    QVERIFY(t.sql(QStringLiteral("UPDATE impressoras SET tipo = 'outro'")));
    DatabaseManager *db = t.db();

    // A kind other than "fisica" is a screen section.
    const QVariantList itens{
        QVariantMap{{QStringLiteral("artigo_id"), 1}, {QStringLiteral("designacao"), QString()},
                    {QStringLiteral("comentarios"), QStringList{QStringLiteral("a"), QStringLiteral("b")}}},
        QVariantMap{{QStringLiteral("artigo_id"), 3}, {QStringLiteral("designacao"), QStringLiteral("Imperial")},
                    {QStringLiteral("quantidade"), 2}},
        QVariantMap{{QStringLiteral("artigo_id"), 4}, {QStringLiteral("designacao"), QStringLiteral("Pao")}}};
    QVariantMap r;
    // Calling by name through the meta object, as QML does, also checks that the method is
    // invokable with exactly these argument types.
    QVERIFY(QMetaObject::invokeMethod(db, "enviarComandaSeccaoQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 8),
                                      Q_ARG(QString, QStringLiteral("Mesa 8")), Q_ARG(int, 7),
                                      Q_ARG(QString, QStringLiteral("Ana")), Q_ARG(QVariantList, itens)));
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), true);
    QCOMPARE(r.value(QStringLiteral("falhasImpressao")).toStringList(), QStringList());
    const QVariantList ecra = r.value(QStringLiteral("ecra")).toList();
    // Pao has no section and yields no ticket. The other two come ordered by section name, Bar
    // before Cozinha, although the Cozinha item was listed first.
    QCOMPARE(ecra.size(), 2);
    const QVariantMap bar = ecra.at(0).toMap();
    QCOMPARE(bar.value(QStringLiteral("seccao")).toString(), QStringLiteral("Bar"));
    QCOMPARE(bar.value(QStringLiteral("anulado")).toBool(), false);
    QCOMPARE(bar.value(QStringLiteral("itens")).toList(),
             (QVariantList{QVariantMap{{QStringLiteral("nome"), QStringLiteral("Imperial")},
                                       {QStringLiteral("qtd"), 2.0},
                                       {QStringLiteral("comentarios"), QString()}}}));
    const QVariantMap coz = ecra.at(1).toMap().value(QStringLiteral("itens")).toList().at(0).toMap();
    // The item came with an empty name and no quantity: the catalogue supplies the name, the
    // quantity falls back to 1, and the comment list is joined with commas.
    QCOMPARE(coz.value(QStringLiteral("nome")).toString(), QStringLiteral("Bitoque"));
    QCOMPARE(coz.value(QStringLiteral("qtd")).toDouble(), 1.0);
    QCOMPARE(coz.value(QStringLiteral("comentarios")).toString(), QStringLiteral("a, b"));
    // The invokable returns the screen tickets as data and opens no dialog itself.
    QVERIFY(modais.tipos.isEmpty());

    // Removing the beer: one cancellation ticket with the item's own name.
    r = db->enviarComandaSeccaoQml(8, QStringLiteral("Mesa 8"), 7, QStringLiteral("Ana"), {itens.at(0)});
    const QVariantList anul = r.value(QStringLiteral("ecra")).toList();
    // Article 1 is unchanged at 1 and adds nothing, so the single ticket is the cancellation.
    QCOMPARE(anul.size(), 1);
    QCOMPARE(anul.at(0).toMap().value(QStringLiteral("anulado")).toBool(), true);
    // The name is the catalogue's "Cerveja", not the "Imperial" under which the item was sent.
    QCOMPARE(anul.at(0).toMap().value(QStringLiteral("itens")).toList().at(0).toMap().value(QStringLiteral("nome")).toString(),
             QStringLiteral("Cerveja"));
    QCOMPARE(t.valor(QStringLiteral("SELECT qtd FROM pedido_anulacoes WHERE artigo_id = 3")).toDouble(), 2.0);

    // Table 0 is the counter sale, which the table send declines here as well.
    r = db->enviarComandaSeccaoQml(0, QStringLiteral("Balcao"), 7, QStringLiteral("Ana"), itens);
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), false);
    QVERIFY(r.value(QStringLiteral("ecra")).toList().isEmpty());

    QVERIFY(QMetaObject::invokeMethod(db, "enviarComandaBalcaoQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QString, QStringLiteral("Balcao")), Q_ARG(QString, QStringLiteral("Ana")),
                                      Q_ARG(QVariantList, itens)));
    QCOMPARE(r.value(QStringLiteral("ecra")).toList().size(), 2);
    // Unlike the table send, the counter send passes the empty name through without the
    // catalogue's and drops the comments "a, b"; the missing quantity still becomes 1.
    QCOMPARE(r.value(QStringLiteral("ecra")).toList().at(1).toMap().value(QStringLiteral("itens")).toList().at(0).toMap(),
             (QVariantMap{{QStringLiteral("nome"), QString()}, {QStringLiteral("qtd"), 1.0},
                          {QStringLiteral("comentarios"), QString()}}));

    db->comandaEnviadaLimpar(8);
    // Clearing table 8 empties the whole state table, so the table 0 and counter calls stored
    // nothing either.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
}

void TstProducaoEnvio::dialogo()
{
    ComandaProducao c;
    // Every text field carries characters that HTML treats as markup, so a field inserted without
    // escaping shows up in the checks below.
    c.chave = QStringLiteral("Bar & <Grill>");
    c.rota.impressora = QStringLiteral("Ecr<a>");
    c.rota.tipo = QStringLiteral("ecra");
    c.linhas << LinhaProducao{QStringLiteral("Prego & <pao>"), 2, QStringLiteral("sem <sal>")}
             << LinhaProducao{QStringLiteral("Agua"), 1, QStringLiteral("  ")};

    // The first list holds new tickets and the second cancellations; this dialog gets
    // cancellations only.
    ComandaProducaoDialog soAnuladas(QList<ComandaProducao>{}, {c}, QStringLiteral("M&1"), QStringLiteral("<Ana>"), nullptr);
    const QString html = soAnuladas.html();
    QVERIFY(html.contains(QStringLiteral("Bar &amp; &lt;Grill&gt;")));
    QVERIFY(html.contains(QStringLiteral("Prego &amp; &lt;pao&gt;")));
    // Capitals must be applied before escaping; the other way round, "&lt;" would turn into
    // "&LT;".
    QVERIFY(html.contains(QStringLiteral("💬 SEM &lt;SAL&gt;")));
    QVERIFY(html.contains(QStringLiteral("<b>M&amp;1</b> · &lt;Ana&gt;")));
    QVERIFY(html.contains(QStringLiteral("🖨️ Ecr&lt;a&gt; · ") + I18n::t(QStringLiteral("gestao.tipo_ecra_curto")).toHtmlEscaped()));
    QVERIFY(html.contains(QStringLiteral("&minus;2&times;")));
    // Two lines but one balloon: the comment made of blanks counts as no comment.
    QCOMPARE(html.count(QStringLiteral("💬")), 1);
    QCOMPARE(html.count(QStringLiteral("<tr><td style='padding:5px")), 2);
    QVERIFY(html.contains(I18n::t(QStringLiteral("comanda.producao_anulacao_badge"))));
    QVERIFY(html.contains(I18n::t(QStringLiteral("comanda.producao_anulacoes_titulo"))));
    // This style fragment appears when there are new tickets, as the second dialog shows, so its
    // absence means that block was left out.
    QVERIFY(!html.contains(QStringLiteral("#f9fafb;font-size:14px")));
    // What shows on screen is the literal text.
    auto *browser = soAnuladas.findChild<QTextBrowser *>(QStringLiteral("paginaProducao"));
    QVERIFY(browser);
    // Reads the rendered text, which would still show entities if a field had been escaped twice.
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Prego & <pao>")));
    QVERIFY(soAnuladas.minimumWidth() >= 680 && soAnuladas.minimumHeight() >= 560);
    QVERIFY(soAnuladas.windowFlags() & Qt::FramelessWindowHint);

    ComandaProducao nova = c;
    nova.rota.tipo = QStringLiteral("fisica");
    ComandaProducaoDialog novas({nova}, {}, QStringLiteral("1"), QStringLiteral("Ana"), nullptr);
    QVERIFY(novas.html().contains(QStringLiteral("#f9fafb;font-size:14px")));
    QVERIFY(!novas.html().contains(QStringLiteral("&minus;")));
    QVERIFY(!novas.html().contains(QStringLiteral("#ffb4a8")));
    // For a "fisica" route the line break comes right after the printer name, without the screen
    // label seen in the first dialog.
    QVERIFY(novas.html().contains(QStringLiteral("🖨️ Ecr&lt;a&gt;<br>")));

    // The header: the title with its icon, shown once, then the close button that accepts.
    auto *titulo = novas.findChild<QLabel *>(QStringLiteral("tituloProducao"));
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), I18n::t(QStringLiteral("comanda.producao_titulo")));
    QVERIFY(titulo->text().startsWith(QStringLiteral("📋")));
    novas.show();
    int icones = 0;
    // Counts the icon over all labels of the header, since a separate icon label beside a title
    // that already contains it would show it twice.
    const auto rotulos = titulo->parentWidget()->findChildren<QLabel *>();
    for (const QLabel *l : rotulos)
        icones += int(l->text().count(QStringLiteral("📋")));
    QCOMPARE(icones, 1);
    auto *fechar = novas.findChild<QPushButton *>(QStringLiteral("botaoFecharProducao"));
    QVERIFY(fechar);
    fechar->click();
    QCOMPARE(novas.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TstProducaoEnvio)
#include "tst_producao_envio.moc"
