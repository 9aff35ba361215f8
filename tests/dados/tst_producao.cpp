#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "app/modal.h"
#include "printing/comandaproducao.h"
#include "printing/comandaproducaodialog.h"
#include "printing/producao.h"
#include "support/bdteste.h"
#include "support/impressorafalsa.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

using EstadoEnviado = QMap<int, double>;

namespace {

ItemComanda item(int artigo, double qtd, const QString &nome, const QStringList &comentarios = {})
{
    ItemComanda i;
    i.artigo_id = artigo;
    i.designacao = nome;
    i.quantidade = qtd;
    i.comentarios = comentarios;
    return i;
}

RotaProducao rota(const QString &seccao, int seccaoId, const QString &destino, const QString &nome)
{
    RotaProducao r;
    r.seccao = seccao;
    r.seccao_id = seccaoId;
    r.impressora = QStringLiteral("P") + QString::number(seccaoId);
    r.tipo = QStringLiteral("fisica");
    r.destino = destino;
    r.codigo = QStringLiteral("C") + nome.left(3).toUpper();
    r.designacao = nome;
    return r;
}

// "Cozinha@d1: 2x Bitoque (mal passado), 1x Prego | Bar@d2: ..."
QString descrever(const QList<ComandaProducao> &comandas)
{
    QStringList partes;
    for (const ComandaProducao &c : comandas) {
        QStringList linhas;
        for (const LinhaProducao &l : c.linhas) {
            QString s = textoQuantidadeProducao(l.qtd) + QStringLiteral("x ") + l.designacao;
            if (!l.comentarios.isEmpty())
                s += QStringLiteral(" (") + l.comentarios + QLatin1Char(')');
            linhas << s;
        }
        partes << c.chave + QLatin1Char('@') + c.rota.destino + QStringLiteral(": ") + linhas.join(QStringLiteral(", "));
    }
    return partes.join(QStringLiteral(" | "));
}

QString descrever(const QMap<int, double> &estado)
{
    QStringList partes;
    for (auto it = estado.cbegin(); it != estado.cend(); ++it)
        partes << QStringLiteral("%1=%2").arg(it.key()).arg(it.value());
    return partes.join(QLatin1Char(' '));
}

// The section name line of a ticket as the printer received it.
QString seccaoDoTalao(const QByteArray &bytes)
{
    const QList<QByteArray> linhas = bytes.split('\n');
    for (const QByteArray &l : linhas) {
        const QByteArray s = l.trimmed();
        if (!s.isEmpty() && !s.startsWith('=') && !s.startsWith("\x1b") && !s.startsWith('*'))
            return QString::fromLatin1(s);
    }
    return QString();
}

QByteArray talao(const QByteArray &corpo)
{
    return QByteArray("\x1b\x40", 2) + corpo + QByteArray("\n\n\n\x1d\x56\x00", 6);
}

// A ticket's expected bytes for either of two date-time stamps (the send may cross a
// minute boundary).
bool talaoConfere(const QByteArray &recebido, const QByteArray &modelo, const QDateTime &antes,
                  const QDateTime &depois)
{
    for (const QDateTime &dt : {antes, depois}) {
        QByteArray esperado = modelo;
        esperado.replace("@DATA@", dt.toString(QStringLiteral("dd/MM/yyyy HH:mm")).toLatin1());
        if (recebido == talao(esperado))
            return true;
    }
    qWarning().noquote() << "Recebido:" << recebido;
    return false;
}

const QByteArray igual(32, '=');
const QByteArray traco(32, '-');

// What the modal seam saw: one entry per dialog or box, answered at once.
struct Modais {
    QStringList tipos;
    QStringList textos;
    QStringList paginas;
    QList<int> estadoNoMomento;
    std::function<int()> sondaEstado;
};

} // namespace

class TstProducao : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rotas();
    void estadoEnviadoSubstituiPorMesa();
    void estadoEnviadoFalhaNaoDeixaMetade();
    void registarAnulacoes();
    void registarAnulacoesFalhaNaoGravaNada();

    void calculoMesa_data();
    void calculoMesa();
    void calculoBalcao();

    void mesaComImpressoraFisica();
    void ordemDosTaloesPorSeccao();
    void impressoraInacessivel();
    void seccaoDeEcraAbreODialogo();
    void estadoIlegivelNaoEnviaNada();
    void anulacaoNaoRegistadaNaCaixaDeFalhas();
    void balcaoEnviaTudoSempre();
    void invocaveis();

    void quantidade_data();
    void quantidade();
    void talaoAnulacao();
    void talaoCentraSeccao_data();
    void talaoCentraSeccao();
    void talaoComentarios();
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

void TstProducao::init()
{
    modais = Modais();
    definirRespostaModal([this](QDialog *d) {
        modais.tipos << QString::fromLatin1(d->metaObject()->className());
        if (auto *caixa = qobject_cast<QMessageBox *>(d))
            modais.textos << caixa->text();
        if (auto *dialogo = qobject_cast<ComandaProducaoDialog *>(d))
            modais.paginas << dialogo->html();
        modais.estadoNoMomento << (modais.sondaEstado ? modais.sondaEstado() : -1);
        return int(QDialog::Accepted);
    });
}

void TstProducao::cleanup()
{
    definirRespostaModal({});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstProducao::catalogo(BdTeste &t, const QString &destinoCozinha)
{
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

bool TstProducao::cozinhaNaImpressora(ImpressoraFalsa &impressora, BdTeste &t, ImpressoraFalsa::Modo modo)
{
    if (!impressora.iniciar(modo) || !t.ok())
        return false;
    catalogo(t, impressora.destino());
    return !QTest::currentTestFailed();
}

// ---- Routes, sent state, cancellation records ---------------------------------------

void TstProducao::rotas()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("DELETE FROM seccoes")));
    QVERIFY(t.sql(QStringLiteral("DELETE FROM impressoras")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO impressoras (id, nome, tipo, destino, ativo) VALUES "
                                 "(10, 'Cozinha IP', 'fisica', '192.168.1.50:9100', 1), "
                                 "(11, 'Velha', 'fisica', NULL, 0)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES "
                                 "(1, 'Cozinha', 10, 1), (2, 'Bar', NULL, 1), (3, 'Fechada', 10, 0), "
                                 "(4, 'Esplanada', 11, 1), (5, 'Perdida', 99, 1)")));
    QVERIFY(t.sql(QStringLiteral(
        "INSERT INTO artigos (id, codigo, designacao, seccao_id, desactivo, apagado, flg_venda) VALUES "
        "(1, 'BIT', 'Bitoque', 1, 0, 0, 1), (2, 'CRV', 'Cerveja', 2, 0, 0, 1), "
        "(3, 'X3', 'Desactivado', 1, 1, 0, 1), (4, 'X4', 'Apagado', 1, 0, 1, 1), "
        "(5, 'X5', 'Nao vende', 1, 0, 0, 0), (6, 'X6', 'Sem seccao', NULL, 0, 0, 1), "
        "(7, 'X7', 'Seccao fechada', 3, 0, 0, 1), (8, 'X8', 'Seccao inexistente', 77, 0, 0, 1), "
        "(9, 'GEL', 'Gelado', 4, 0, 0, 1), (10, 'X10', 'Impressora inexistente', 5, 0, 0, 1)")));

    const QMap<int, RotaProducao> r = t.db()->rotasArtigosSeccao();
    QCOMPARE(QSet<int>(r.keyBegin(), r.keyEnd()), (QSet<int>{1, 2, 9, 10}));

    const RotaProducao &bit = r.value(1);
    QCOMPARE(bit.seccao, QStringLiteral("Cozinha"));
    QCOMPARE(bit.seccao_id, 1);
    QCOMPARE(bit.impressora, QStringLiteral("Cozinha IP"));
    QCOMPARE(bit.tipo, QStringLiteral("fisica"));
    QCOMPARE(bit.destino, QStringLiteral("192.168.1.50:9100"));
    QCOMPARE(bit.codigo, QStringLiteral("BIT"));
    QCOMPARE(bit.designacao, QStringLiteral("Bitoque"));

    // A section without a printer is a screen section.
    for (int id : {2, 10}) {
        QCOMPARE(r.value(id).tipo, QStringLiteral("ecra"));
        QCOMPARE(r.value(id).impressora, QStringLiteral("Ecrã"));
        QCOMPARE(r.value(id).destino, QString());
    }
    // An inactive printer still receives its section's orders.
    QCOMPARE(r.value(9).impressora, QStringLiteral("Velha"));
    QCOMPARE(r.value(9).tipo, QStringLiteral("fisica"));
    QCOMPARE(r.value(9).destino, QString());

    QVERIFY(t.sql(QStringLiteral("DROP TABLE seccoes")));
    QVERIFY(t.db()->rotasArtigosSeccao().isEmpty());
    QVERIFY(!t.db()->ultimoErro().isEmpty());
}

void TstProducao::estadoEnviadoSubstituiPorMesa()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();

    bool ok = false;
    QVERIFY(db->comandaEnviadaLer(1, &ok).isEmpty());
    QVERIFY(ok);

    QVERIFY(db->comandaEnviadaGravar(1, {{5, 2.0}, {3, 0.1 + 0.2}, {7, 0.0}, {8, -1.0}}));
    QVERIFY(db->comandaEnviadaGravar(2, {{5, 4.0}}));
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("3=0.3 5=2"));

    // Replacing table 1 leaves table 2 alone; zeros and less write nothing.
    QVERIFY(db->comandaEnviadaGravar(1, {{5, 0.0}, {3, -2.0}}));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());
    QCOMPARE(descrever(db->comandaEnviadaLer(2)), QStringLiteral("5=4"));

    QVERIFY(db->comandaEnviadaGravar(1, {{9, 1.0}}));
    db->comandaEnviadaLimpar(2);
    QVERIFY(db->comandaEnviadaLer(2).isEmpty());
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("9=1"));

    // A failed read is told apart from an empty state.
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE mesa_comandas_enviadas RENAME TO guardada")));
    ok = true;
    QVERIFY(db->comandaEnviadaLer(1, &ok).isEmpty());
    QVERIFY(!ok);
}

void TstProducao::estadoEnviadoFalhaNaoDeixaMetade()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(db->comandaEnviadaGravar(1, {{1, 2.0}, {2, 1.0}}));
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON mesa_comandas_enviadas "
                                 "WHEN NEW.artigo_id = 99 BEGIN SELECT RAISE(ABORT, 'artigo recusado'); END")));

    // The new state's first row goes in before the refused one; the whole replace is
    // undone, so the table keeps what it had.
    QVERIFY(!db->comandaEnviadaGravar(1, {{3, 1.0}, {99, 1.0}}));
    QVERIFY(db->ultimoErro().contains(QStringLiteral("artigo recusado")));
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("1=2 2=1"));
}

void TstProducao::registarAnulacoes()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QString erro = QStringLiteral("intacto");

    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), {}, 7, &erro));
    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), {AnulacaoPedido{1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 0}}, 7, &erro));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);

    const QList<AnulacaoPedido> lista{
        {1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2},
        {2, QStringLiteral("PRG"), QStringLiteral("Prego"), QStringLiteral("Cozinha"), -1},
        {3, QStringLiteral("CRV"), QStringLiteral("Cerveja"), QStringLiteral("Bar"), 0.5},
    };
    QVERIFY(db->registarAnulacaoPedido(3, QStringLiteral("Mesa 3"), lista, 7, &erro));
    QVERIFY(db->registarAnulacaoPedido(0, QStringLiteral("Balcao"), {lista.first()}, 8, &erro));
    QCOMPARE(erro, QStringLiteral("intacto"));

    const auto linhas = t.linhas(QStringLiteral(
        "SELECT mesa_id, mesa_nome, artigo_id, codigo, designacao, seccao, qtd, num_operador, criado_em, uid "
        "FROM pedido_anulacoes ORDER BY id"));
    QCOMPARE(linhas.size(), 3);
    QCOMPARE(linhas[0].mid(0, 8), (QVariantList{3, QStringLiteral("Mesa 3"), 1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2, 7}));
    QCOMPARE(linhas[1].at(2).toInt(), 3);
    QCOMPARE(linhas[1].at(6).toDouble(), 0.5);
    QVERIFY(linhas[2].at(0).isNull());
    QCOMPARE(linhas[2].at(7).toInt(), 8);

    const QDateTime criado = QDateTime::fromString(linhas[0].at(8).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QVERIFY(criado.isValid());
    QVERIFY(qAbs(criado.secsTo(QDateTime::currentDateTime())) < 60);
    QSet<QString> uids;
    for (const QVariantList &l : linhas) {
        QCOMPARE(l.at(9).toString().size(), 36);
        uids.insert(l.at(9).toString());
    }
    QCOMPARE(uids.size(), 3);
}

void TstProducao::registarAnulacoesFalhaNaoGravaNada()
{
    BdTeste t;
    QVERIFY(t.ok());
    DatabaseManager *db = t.db();
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON pedido_anulacoes "
                                 "WHEN NEW.artigo_id = 99 BEGIN SELECT RAISE(ABORT, 'anulacao recusada'); END")));
    const QString erroAntes = db->ultimoErro();
    QString erro;
    const QList<AnulacaoPedido> lista{{1, QStringLiteral("BIT"), QStringLiteral("Bitoque"), QStringLiteral("Cozinha"), 2},
                                      {99, QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("Cozinha"), 1}};
    QVERIFY(!db->registarAnulacaoPedido(1, QStringLiteral("Mesa 1"), lista, 7, &erro));
    QVERIFY(erro.contains(QStringLiteral("anulacao recusada")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);
    QCOMPARE(db->ultimoErro(), erroAntes);
}

// ---- The comparison of a bill with what was sent --------------------------------------

void TstProducao::calculoMesa_data()
{
    QTest::addColumn<QList<ItemComanda>>("itens");
    QTest::addColumn<EstadoEnviado>("enviado");
    QTest::addColumn<bool>("nomesDoItem");
    QTest::addColumn<QString>("novas");
    QTest::addColumn<QString>("anuladas");
    QTest::addColumn<QString>("estado");

    const QString bit = QStringLiteral("Bitoque");
    const QStringList mal{QStringLiteral("mal passado")};
    using Itens = QList<ItemComanda>;
    using Estado = EstadoEnviado;

    QTest::newRow("primeiro envio") << Itens{item(1, 2, bit, mal)} << Estado{} << false
                                    << "Cozinha@d1: 2x Bitoque (mal passado)" << "" << "1=2";
    QTest::newRow("sem alteracoes") << Itens{item(1, 2, bit)} << Estado{{1, 2}} << false << "" << "" << "1=2";
    QTest::newRow("mais uma linha com outro comentario")
        << Itens{item(1, 2, bit, mal), item(1, 1, bit, {QStringLiteral("sem sal"), QStringLiteral("bem")})}
        << Estado{{1, 2}} << false << "Cozinha@d1: 1x Bitoque (sem sal, bem)" << "" << "1=3";
    QTest::newRow("comentario mudado") << Itens{item(1, 2, bit, {QStringLiteral("novo")})} << Estado{{1, 2}}
                                       << false << "" << "" << "1=2";
    QTest::newRow("linha trocada por outra igual") << Itens{item(1, 1, bit, mal)} << Estado{{1, 1}} << false
                                                   << "" << "" << "1=1";
    QTest::newRow("menos numa linha, mais noutra") << Itens{item(1, 1, bit), item(1, 1, bit, mal)}
                                                   << Estado{{1, 2}} << false << "" << "" << "1=2";
    QTest::newRow("linha de 3 com 2 enviados") << Itens{item(1, 3, bit, mal)} << Estado{{1, 2}} << false
                                               << "Cozinha@d1: 1x Bitoque (mal passado)" << "" << "1=3";
    QTest::newRow("linha apagada") << Itens{} << Estado{{1, 2}} << false << "" << "Cozinha@d1: 2x Bitoque (rota)"
                                   << "";
    QTest::newRow("de 3 para 1") << Itens{item(1, 1, bit)} << Estado{{1, 3}} << false << ""
                                 << "Cozinha@d1: 2x Bitoque (rota)" << "1=1";
    QTest::newRow("sem rota") << Itens{item(4, 5, QStringLiteral("Pao"))} << Estado{{4, 2}} << false << "" << ""
                              << "";
    QTest::newRow("mesma precisao que a guardada")
        << Itens{item(1, 0.1, bit), item(1, 0.2, bit)} << Estado{{1, 0.3}} << false << "" << "" << "1=0.3";
    QTest::newRow("novas e anulacoes na mesma seccao") << Itens{item(2, 1, QStringLiteral("Prego"))}
                                                       << Estado{{1, 2}} << false << "Cozinha@d1: 1x Prego"
                                                       << "Cozinha@d1: 2x Bitoque (rota)" << "2=1";
    QTest::newRow("anulacoes por artigo") << Itens{} << Estado{{2, 1}, {1, 1}} << false << ""
                                          << "Cozinha@d1: 1x Bitoque (rota), 1x Prego (rota)" << "";
    QTest::newRow("ordem pelo nome da seccao")
        << Itens{item(6, 1, QStringLiteral("Agua")), item(1, 1, bit), item(3, 1, QStringLiteral("Cerveja"))}
        << Estado{} << false << "Bar@d2: 1x Cerveja | Cozinha@d1: 1x Bitoque | bar@d6: 1x Agua" << ""
        << "1=1 3=1 6=1";
    QTest::newRow("seccoes com o mesmo nome")
        << Itens{item(5, 1, QStringLiteral("Sopa")), item(1, 1, bit)} << Estado{} << false
        << "Cozinha@d1: 1x Bitoque | Cozinha@d9: 1x Sopa" << "" << "1=1 5=1";
    QTest::newRow("nomes do item ou da rota")
        << Itens{item(3, 1, QString()), item(1, 1, QString()), item(1, 1, QStringLiteral("Bitoque grande"))}
        << Estado{{1, 5}} << true << "Bar@d2: 1x Cerveja (rota)" << "Cozinha@d1: 3x Bitoque grande" << "1=2 3=1";
}

void TstProducao::calculoMesa()
{
    QFETCH(QList<ItemComanda>, itens);
    QFETCH(EstadoEnviado, enviado);
    QFETCH(bool, nomesDoItem);

    // The routes' catalogue names end in "(rota)" so the tests see where a name came from.
    QMap<int, RotaProducao> rotas;
    rotas.insert(1, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Bitoque (rota)")));
    rotas.insert(2, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Prego (rota)")));
    rotas.insert(3, rota(QStringLiteral("Bar"), 2, QStringLiteral("d2"), QStringLiteral("Cerveja (rota)")));
    rotas.insert(5, rota(QStringLiteral("Cozinha"), 9, QStringLiteral("d9"), QStringLiteral("Sopa (rota)")));
    rotas.insert(6, rota(QStringLiteral("bar"), 6, QStringLiteral("d6"), QStringLiteral("Agua (rota)")));

    const CalculoProducaoMesa c = calcularProducaoMesa(
        itens, rotas, enviado, nomesDoItem ? NomesProducao::DoItemOuRota : NomesProducao::DaLinha);
    QTEST(descrever(c.novas), "novas");
    QTEST(descrever(c.anuladas), "anuladas");
    QTEST(descrever(c.novoEstado), "estado");

    // One record per cancelled article, with the route's code and section.
    int total = 0;
    for (const ComandaProducao &a : c.anuladas)
        total += int(a.linhas.size());
    QCOMPARE(int(c.anulacoes.size()), total);
    for (const AnulacaoPedido &a : c.anulacoes) {
        QCOMPARE(a.codigo, rotas.value(a.artigo_id).codigo);
        QCOMPARE(a.seccao, rotas.value(a.artigo_id).seccao);
        QVERIFY(a.qtd > 0);
    }
}

void TstProducao::calculoBalcao()
{
    QMap<int, RotaProducao> rotas;
    rotas.insert(1, rota(QStringLiteral("Cozinha"), 1, QStringLiteral("d1"), QStringLiteral("Bitoque (rota)")));
    rotas.insert(3, rota(QStringLiteral("Bar"), 2, QStringLiteral("d2"), QStringLiteral("Cerveja (rota)")));
    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"), {QStringLiteral("mal passado")}),
                                   item(4, 1, QStringLiteral("Pao")), item(3, 0.5, QStringLiteral("Cerveja")),
                                   item(1, 1, QStringLiteral("Bitoque"))};
    QCOMPARE(descrever(calcularProducaoBalcao(itens, rotas)),
             QStringLiteral("Bar@d2: 0.50x Cerveja | Cozinha@d1: 2x Bitoque, 1x Bitoque"));
}

// ---- Sends through the database and a printer on loopback ------------------------------

void TstProducao::mesaComImpressoraFisica()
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
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(talaoConfere(impressora.ligacoes().at(0),
                         igual + "\n            COZINHA\n" + igual + "\nMesa: Mesa 1  Op: Ana\n@DATA@\n" + traco
                             + "\n2x Bitoque\n  > mal passado\n" + traco,
                         antes, depois));
    QCOMPARE(descrever(db->comandaEnviadaLer(1)), QStringLiteral("1=2"));

    // Nothing changed: nothing goes out and nothing is written.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER sem_escrita BEFORE DELETE ON mesa_comandas_enviadas "
                                 "BEGIN SELECT RAISE(ABORT, 'escrita inesperada'); END")));
    QVERIFY(!enviarProducaoMesa(nullptr, db, 1, mesa, 7, ana, itens, rotas));
    QVERIFY(t.sql(QStringLiteral("DROP TRIGGER sem_escrita")));

    // Raised to 3 on the same line: a ticket of 1.
    itens[0].quantidade = 3;
    antes = QDateTime::currentDateTime();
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
    QVERIFY(enviarProducaoMesa(nullptr, db, 1, mesa, 0, QString(), itens, rotas));
    depois = QDateTime::currentDateTime();
    QVERIFY(impressora.esperarLigacoes(3));
    QVERIFY(talaoConfere(impressora.ligacoes().at(2),
                         igual + "\n        *** ANULACAO ***\n            COZINHA\n" + igual
                             + "\nMesa: Mesa 1  Op: 0\n@DATA@\n" + traco + "\n-3x Bitoque\n" + traco,
                         antes, depois));
    QCOMPARE(t.linhas(QStringLiteral("SELECT mesa_id, mesa_nome, artigo_id, codigo, seccao, qtd, num_operador "
                                     "FROM pedido_anulacoes")),
             (QList<QVariantList>{{1, mesa, 1, QStringLiteral("BIT"), QStringLiteral("Cozinha"), 3, 0}}));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());

    // The counter sale never sends from the table send.
    QVERIFY(!enviarProducaoMesa(nullptr, db, 0, QStringLiteral("Balcao"), 7, ana,
                                {item(1, 1, QStringLiteral("Bitoque"))}, rotas));
    QTest::qWait(100);
    QCOMPARE(impressora.ligacoes().size(), 3);
    QVERIFY(modais.tipos.isEmpty());
}

void TstProducao::ordemDosTaloesPorSeccao()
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
    QVERIFY(t.sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES "
                                 "(1, 'bar', 10, 1), (2, 'Cozinha', 10, 1), (3, 'Bar', 10, 1), (4, 'Cozinha', 11, 1)")));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, seccao_id) VALUES "
                                 "(1, 'A1', 'Agua', 1), (2, 'A2', 'Bitoque', 2), (3, 'A3', 'Cerveja', 3), "
                                 "(4, 'A4', 'Sopa', 4)")));
    DatabaseManager *db = t.db();

    const QList<ItemComanda> itens{item(1, 1, QStringLiteral("Agua")), item(4, 1, QStringLiteral("Sopa")),
                                   item(2, 1, QStringLiteral("Bitoque")), item(3, 1, QStringLiteral("Cerveja"))};
    QVERIFY(enviarProducaoMesa(nullptr, db, 2, QStringLiteral("Mesa 2"), 7, QStringLiteral("Ana"), itens,
                               db->rotasArtigosSeccao()));
    QVERIFY(a.esperarLigacoes(3));
    QVERIFY(b.esperarLigacoes(1));
    QStringList seccoesA;
    for (const QByteArray &bytes : a.ligacoes())
        seccoesA << seccaoDoTalao(bytes);
    QCOMPARE(seccoesA, (QStringList{QStringLiteral("BAR"), QStringLiteral("COZINHA"), QStringLiteral("BAR")}));
    QVERIFY(a.ligacoes().at(0).contains("Cerveja"));
    QVERIFY(a.ligacoes().at(1).contains("1x Bitoque") && !a.ligacoes().at(1).contains("Sopa"));
    QVERIFY(a.ligacoes().at(2).contains("Agua"));
    // The other section called Cozinha prints on its own printer only.
    QVERIFY(b.ligacoes().at(0).contains("1x Sopa") && !b.ligacoes().at(0).contains("Bitoque"));
}

void TstProducao::impressoraInacessivel()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t, ImpressoraFalsa::Modo::Recusar));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    modais.sondaEstado = [&t] {
        return t.valor(QStringLiteral("SELECT COALESCE(SUM(qtd), 0) FROM mesa_comandas_enviadas WHERE mesa_id = 4")).toInt();
    };

    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"))};
    QVERIFY(enviarProducaoMesa(nullptr, db, 4, QStringLiteral("Mesa 4"), 7, QStringLiteral("Ana"), itens, rotas));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    QString erroRede;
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

void TstProducao::seccaoDeEcraAbreODialogo()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    QVERIFY(db->comandaEnviadaGravar(5, {{3, 2}}));

    // Cerveja (Bar, a screen section) goes down from 2 to 1 and Bitoque (Cozinha, a
    // printer) is new: the printer gets Bitoque, the dialog only the cancellation.
    const QList<ItemComanda> itens{item(3, 1, QStringLiteral("Cerveja"), {QStringLiteral("fresca")}),
                                   item(1, 1, QStringLiteral("Bitoque"))};
    QVERIFY(enviarProducaoMesa(nullptr, db, 5, QStringLiteral("Mesa 5"), 7, QStringLiteral("Ana"), itens, rotas));
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(impressora.ligacoes().at(0).contains("1x Bitoque"));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("ComandaProducaoDialog")});
    const QString pagina = modais.paginas.at(0);
    QVERIFY(!pagina.contains(QStringLiteral("Bitoque")));
    QVERIFY(pagina.contains(QStringLiteral("&minus;1&times;</td>")));
    QVERIFY(pagina.contains(QStringLiteral(">Cerveja<")));
    QVERIFY(!pagina.contains(QStringLiteral(">%1</div><table").arg(I18n::t(QStringLiteral("comanda.producao_titulo")))));
    QVERIFY(pagina.contains(I18n::t(QStringLiteral("comanda.producao_anulacoes_titulo"))));
    QCOMPARE(descrever(db->comandaEnviadaLer(5)), QStringLiteral("1=1 3=1"));
}

void TstProducao::estadoIlegivelNaoEnviaNada()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    const auto rotas = db->rotasArtigosSeccao();
    QVERIFY(db->comandaEnviadaGravar(6, {{1, 2}}));
    QVERIFY(t.sql(QStringLiteral("ALTER TABLE mesa_comandas_enviadas RENAME TO guardada")));

    const QList<ItemComanda> itens{item(1, 3, QStringLiteral("Bitoque"))};
    QVERIFY(!enviarProducaoMesa(nullptr, db, 6, QStringLiteral("Mesa 6"), 7, QStringLiteral("Ana"), itens, rotas));
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    QVERIFY(modais.textos.at(0).contains(QStringLiteral("no such table")));
    QTest::qWait(100);
    QVERIFY(impressora.ligacoes().isEmpty());
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM pedido_anulacoes")).toInt(), 0);

    const QVariantMap r = db->enviarComandaSeccaoQml(6, QStringLiteral("Mesa 6"), 7, QStringLiteral("Ana"),
                                                     {itemParaMapa(itens.at(0))});
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), false);
    QVERIFY(!r.value(QStringLiteral("erro")).toString().isEmpty());

    QVERIFY(t.sql(QStringLiteral("ALTER TABLE guardada RENAME TO mesa_comandas_enviadas")));
    QCOMPARE(descrever(db->comandaEnviadaLer(6)), QStringLiteral("1=2"));
}

void TstProducao::anulacaoNaoRegistadaNaCaixaDeFalhas()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();
    QVERIFY(db->comandaEnviadaGravar(1, {{1, 2}}));
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON pedido_anulacoes "
                                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));

    QVERIFY(enviarProducaoMesa(nullptr, db, 1, QStringLiteral("Mesa 1"), 7, QStringLiteral("Ana"), {},
                               db->rotasArtigosSeccao()));
    // The cancellation ticket still prints and the state is replaced.
    QVERIFY(impressora.esperarLigacoes(1));
    QVERIFY(impressora.ligacoes().at(0).contains("-2x Bitoque"));
    QVERIFY(db->comandaEnviadaLer(1).isEmpty());
    QCOMPARE(modais.tipos, QStringList{QStringLiteral("QMessageBox")});
    QVERIFY(modais.textos.at(0).contains(I18n::t(QStringLiteral("comanda.anulacao_registo_falhou"))
                                         + QStringLiteral(": disco cheio")));
}

void TstProducao::balcaoEnviaTudoSempre()
{
    ImpressoraFalsa impressora;
    BdTeste t;
    QVERIFY(cozinhaNaImpressora(impressora, t));
    DatabaseManager *db = t.db();

    const QList<ItemComanda> itens{item(1, 2, QStringLiteral("Bitoque"), {QStringLiteral("mal passado")}),
                                   item(4, 1, QStringLiteral("Pao")), item(3, 1, QStringLiteral("Cerveja"))};
    for (int vez = 1; vez <= 2; ++vez) {
        enviarProducaoBalcao(nullptr, db, QStringLiteral("Balcao"), QStringLiteral("Ana"), itens);
        QVERIFY(impressora.esperarLigacoes(vez));
        const QByteArray bytes = impressora.ligacoes().at(vez - 1);
        QVERIFY(bytes.contains("Mesa: Balcao  Op: Ana\n"));
        QVERIFY(bytes.contains("\n2x Bitoque\n---"));
        QCOMPARE(modais.tipos.size(), vez);
        QCOMPARE(modais.tipos.last(), QStringLiteral("ComandaProducaoDialog"));
        QVERIFY(modais.paginas.last().contains(QStringLiteral(">Cerveja<")));
    }
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
}

void TstProducao::invocaveis()
{
    BdTeste t;
    QVERIFY(t.ok());
    catalogo(t, QString());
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
    QVERIFY(QMetaObject::invokeMethod(db, "enviarComandaSeccaoQml", Q_RETURN_ARG(QVariantMap, r), Q_ARG(int, 8),
                                      Q_ARG(QString, QStringLiteral("Mesa 8")), Q_ARG(int, 7),
                                      Q_ARG(QString, QStringLiteral("Ana")), Q_ARG(QVariantList, itens)));
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), true);
    QCOMPARE(r.value(QStringLiteral("falhasImpressao")).toStringList(), QStringList());
    const QVariantList ecra = r.value(QStringLiteral("ecra")).toList();
    QCOMPARE(ecra.size(), 2);
    const QVariantMap bar = ecra.at(0).toMap();
    QCOMPARE(bar.value(QStringLiteral("seccao")).toString(), QStringLiteral("Bar"));
    QCOMPARE(bar.value(QStringLiteral("anulado")).toBool(), false);
    QCOMPARE(bar.value(QStringLiteral("itens")).toList(),
             (QVariantList{QVariantMap{{QStringLiteral("nome"), QStringLiteral("Imperial")},
                                       {QStringLiteral("qtd"), 2.0},
                                       {QStringLiteral("comentarios"), QString()}}}));
    const QVariantMap coz = ecra.at(1).toMap().value(QStringLiteral("itens")).toList().at(0).toMap();
    QCOMPARE(coz.value(QStringLiteral("nome")).toString(), QStringLiteral("Bitoque"));
    QCOMPARE(coz.value(QStringLiteral("qtd")).toDouble(), 1.0);
    QCOMPARE(coz.value(QStringLiteral("comentarios")).toString(), QStringLiteral("a, b"));
    QVERIFY(modais.tipos.isEmpty());

    // Removing the beer: one cancellation ticket with the item's own name.
    r = db->enviarComandaSeccaoQml(8, QStringLiteral("Mesa 8"), 7, QStringLiteral("Ana"), {itens.at(0)});
    const QVariantList anul = r.value(QStringLiteral("ecra")).toList();
    QCOMPARE(anul.size(), 1);
    QCOMPARE(anul.at(0).toMap().value(QStringLiteral("anulado")).toBool(), true);
    QCOMPARE(anul.at(0).toMap().value(QStringLiteral("itens")).toList().at(0).toMap().value(QStringLiteral("nome")).toString(),
             QStringLiteral("Cerveja"));
    QCOMPARE(t.valor(QStringLiteral("SELECT qtd FROM pedido_anulacoes WHERE artigo_id = 3")).toDouble(), 2.0);

    r = db->enviarComandaSeccaoQml(0, QStringLiteral("Balcao"), 7, QStringLiteral("Ana"), itens);
    QCOMPARE(r.value(QStringLiteral("enviado")).toBool(), false);
    QVERIFY(r.value(QStringLiteral("ecra")).toList().isEmpty());

    QVERIFY(QMetaObject::invokeMethod(db, "enviarComandaBalcaoQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QString, QStringLiteral("Balcao")), Q_ARG(QString, QStringLiteral("Ana")),
                                      Q_ARG(QVariantList, itens)));
    QCOMPARE(r.value(QStringLiteral("ecra")).toList().size(), 2);
    QCOMPARE(r.value(QStringLiteral("ecra")).toList().at(1).toMap().value(QStringLiteral("itens")).toList().at(0).toMap(),
             (QVariantMap{{QStringLiteral("nome"), QString()}, {QStringLiteral("qtd"), 1.0},
                          {QStringLiteral("comentarios"), QString()}}));

    db->comandaEnviadaLimpar(8);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM mesa_comandas_enviadas")).toInt(), 0);
}

// ---- Ticket text and dialog ------------------------------------------------------------

void TstProducao::quantidade_data()
{
    QTest::addColumn<double>("qtd");
    QTest::addColumn<QString>("texto");
    QTest::newRow("inteiro") << 1.0 << "1";
    QTest::newRow("dois") << 2.0 << "2";
    QTest::newRow("meio") << 0.5 << "0.50";
    QTest::newRow("quarto") << 1.25 << "1.25";
    QTest::newRow("terco") << 0.333 << "0.33";
    QTest::newRow("grande") << 1000.0 << "1000";
}

void TstProducao::quantidade()
{
    QFETCH(double, qtd);
    QTEST(textoQuantidadeProducao(qtd), "texto");
}

void TstProducao::talaoAnulacao()
{
    ComandaProducao c;
    c.chave = QStringLiteral("Cozinha");
    c.linhas << LinhaProducao{QStringLiteral("Bitoque"), 2, QString()};
    const QString antes = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    const QString texto = textoComandaProducao(c, true, QStringLiteral("5"), QStringLiteral("X1"));
    const QString depois = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));

    const QStringList linhas = texto.split(QLatin1Char('\n'));
    QCOMPARE(linhas.size(), 9);
    QVERIFY(linhas.at(5) == antes || linhas.at(5) == depois);
    QStringList esperado{QString(32, QLatin1Char('=')), QStringLiteral("        *** ANULACAO ***"),
                         QStringLiteral("            COZINHA"), QString(32, QLatin1Char('=')),
                         QStringLiteral("Mesa: 5  Op: X1"), linhas.at(5), QString(32, QLatin1Char('-')),
                         QStringLiteral("-2x Bitoque"), QString(32, QLatin1Char('-'))};
    QCOMPARE(linhas, esperado);
    QVERIFY(!texto.endsWith(QLatin1Char('\n')));
}

void TstProducao::talaoCentraSeccao_data()
{
    QTest::addColumn<int>("comprimento");
    QTest::addColumn<int>("espacos");
    QTest::newRow("20") << 20 << 6;
    QTest::newRow("31") << 31 << 0;
    QTest::newRow("32") << 32 << 0;
    QTest::newRow("40") << 40 << 0;
    QTest::newRow("1") << 1 << 15;
}

void TstProducao::talaoCentraSeccao()
{
    QFETCH(int, comprimento);
    QFETCH(int, espacos);
    ComandaProducao c;
    c.chave = QString(comprimento, QLatin1Char('b'));
    const QStringList linhas = textoComandaProducao(c, false, QString(), QString()).split(QLatin1Char('\n'));
    QCOMPARE(linhas.at(1), QString(espacos, QLatin1Char(' ')) + QString(comprimento, QLatin1Char('B')));
}

void TstProducao::talaoComentarios()
{
    ComandaProducao c;
    c.chave = QStringLiteral("Bar");
    c.linhas << LinhaProducao{QStringLiteral("Café"), 1, QStringLiteral("   ")}
             << LinhaProducao{QStringLiteral("Meia de leite"), 0.5, QStringLiteral(" escura, quente")};
    const QString texto = textoComandaProducao(c, false, QStringLiteral("2"), QStringLiteral("Ana"));
    QVERIFY(texto.contains(QStringLiteral("\n1x Café\n0.50x Meia de leite\n  >  escura, quente\n---")));
    QVERIFY(!texto.contains(QStringLiteral("ANULACAO")));
}

void TstProducao::dialogo()
{
    ComandaProducao c;
    c.chave = QStringLiteral("Bar & <Grill>");
    c.rota.impressora = QStringLiteral("Ecr<a>");
    c.rota.tipo = QStringLiteral("ecra");
    c.linhas << LinhaProducao{QStringLiteral("Prego & <pao>"), 2, QStringLiteral("sem <sal>")}
             << LinhaProducao{QStringLiteral("Agua"), 1, QStringLiteral("  ")};

    ComandaProducaoDialog soAnuladas(QList<ComandaProducao>{}, {c}, QStringLiteral("M&1"), QStringLiteral("<Ana>"), nullptr);
    const QString html = soAnuladas.html();
    QVERIFY(html.contains(QStringLiteral("Bar &amp; &lt;Grill&gt;")));
    QVERIFY(html.contains(QStringLiteral("Prego &amp; &lt;pao&gt;")));
    QVERIFY(html.contains(QStringLiteral("💬 SEM &lt;SAL&gt;")));
    QVERIFY(html.contains(QStringLiteral("<b>M&amp;1</b> · &lt;Ana&gt;")));
    QVERIFY(html.contains(QStringLiteral("🖨️ Ecr&lt;a&gt; · ") + I18n::t(QStringLiteral("gestao.tipo_ecra_curto")).toHtmlEscaped()));
    QVERIFY(html.contains(QStringLiteral("&minus;2&times;")));
    QCOMPARE(html.count(QStringLiteral("💬")), 1);
    QCOMPARE(html.count(QStringLiteral("<tr><td style='padding:5px")), 2);
    QVERIFY(html.contains(I18n::t(QStringLiteral("comanda.producao_anulacao_badge"))));
    QVERIFY(html.contains(I18n::t(QStringLiteral("comanda.producao_anulacoes_titulo"))));
    QVERIFY(!html.contains(QStringLiteral("#f9fafb;font-size:14px")));
    // What shows on screen is the literal text.
    auto *browser = soAnuladas.findChild<QTextBrowser *>(QStringLiteral("paginaProducao"));
    QVERIFY(browser);
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Prego & <pao>")));
    QVERIFY(soAnuladas.minimumWidth() >= 680 && soAnuladas.minimumHeight() >= 560);
    QVERIFY(soAnuladas.windowFlags() & Qt::FramelessWindowHint);

    ComandaProducao nova = c;
    nova.rota.tipo = QStringLiteral("fisica");
    ComandaProducaoDialog novas({nova}, {}, QStringLiteral("1"), QStringLiteral("Ana"), nullptr);
    QVERIFY(novas.html().contains(QStringLiteral("#f9fafb;font-size:14px")));
    QVERIFY(!novas.html().contains(QStringLiteral("&minus;")));
    QVERIFY(!novas.html().contains(QStringLiteral("#ffb4a8")));
    QVERIFY(novas.html().contains(QStringLiteral("🖨️ Ecr&lt;a&gt;<br>")));

    // The header: the title with its icon, shown once, then the close button that accepts.
    auto *titulo = novas.findChild<QLabel *>(QStringLiteral("tituloProducao"));
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), I18n::t(QStringLiteral("comanda.producao_titulo")));
    QVERIFY(titulo->text().startsWith(QStringLiteral("📋")));
    novas.show();
    int icones = 0;
    const auto rotulos = titulo->parentWidget()->findChildren<QLabel *>();
    for (const QLabel *l : rotulos)
        icones += int(l->text().count(QStringLiteral("📋")));
    QCOMPARE(icones, 1);
    auto *fechar = novas.findChild<QPushButton *>(QStringLiteral("botaoFecharProducao"));
    QVERIFY(fechar);
    fechar->click();
    QCOMPARE(novas.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TstProducao)
#include "tst_producao.moc"
