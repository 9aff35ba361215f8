// The one guard that keeps sync runs, restores, wipes and store switches from overlapping,
// in one program and between two programs on the same store.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// Documents waiting to be pushed, numbered in the till's current series.
bool documentosPorEnviar(BdTeste &t)
{
    for (int n = 1; n <= 3; ++n) {
        if (!t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type, uid) "
                                  "VALUES (1, ?, '2025-01-01', '10:00:00', ?, 'FS', ?)"),
                   {n, t.db()->serieAtual(1), QStringLiteral("uid-doc-%1").arg(n)}))
            return false;
    }
    return true;
}

} // namespace

class TstTrabalhoExclusivo : public QObject
{
    Q_OBJECT

private slots:
    void soUmDeCadaVez();
    void detentorLibertaSoOQueTomou();
    void semBaseDeDadosNadaAPartilhar();
    void sincronizacaoRecusadaEnquantoOcupado();
    void outroProgramaComAGuardaRecusaTudo_data();
    void outroProgramaComAGuardaRecusaTudo();
    void guardaDeProgramaMortoFicaLivre();
    void nuncaDoisDetentores_data();
    void nuncaDoisDetentores();
    void detentorParadoAntesDoRotuloGuardaATrava();
    void doisProgramasASincronizarNadaVaiDuasVezes();
};

void TstTrabalhoExclusivo::soUmDeCadaVez()
{
    DatabaseManager db;
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    QVERIFY(db.tentarIniciarTrabalhoExclusivo());
    QVERIFY(db.trabalhoExclusivoEmCurso());
    QVERIFY(!db.tentarIniciarTrabalhoExclusivo());
    db.terminarTrabalhoExclusivo();
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    QVERIFY(db.tentarIniciarTrabalhoExclusivo());
    QCOMPARE(DatabaseManager::mensagemTrabalhoEmCurso(), I18n::t(QStringLiteral("gestao.sync_a_sincronizar")));
}

void TstTrabalhoExclusivo::detentorLibertaSoOQueTomou()
{
    DatabaseManager db;
    {
        TrabalhoExclusivo primeiro(&db);
        QVERIFY(primeiro.obtido());
        {
            TrabalhoExclusivo segundo(&db);
            QVERIFY(!segundo.obtido());
            segundo.libertar();
        }
        // The refused holder's end leaves the first one's guard in place.
        QVERIFY(db.trabalhoExclusivoEmCurso());
    }
    QVERIFY(!db.trabalhoExclusivoEmCurso());

    TrabalhoExclusivo cedo(&db);
    QVERIFY(cedo.obtido());
    cedo.libertar();
    QVERIFY(!db.trabalhoExclusivoEmCurso());
    TrabalhoExclusivo seguinte(&db);
    QVERIFY(seguinte.obtido());
    cedo.libertar(); // a second release by the early holder takes nothing from the next
    QVERIFY(db.trabalhoExclusivoEmCurso());
}

void TstTrabalhoExclusivo::semBaseDeDadosNadaAPartilhar()
{
    TrabalhoExclusivo a(nullptr);
    TrabalhoExclusivo b(nullptr);
    QVERIFY(a.obtido());
    QVERIFY(b.obtido());
}

void TstTrabalhoExclusivo::sincronizacaoRecusadaEnquantoOcupado()
{
    DatabaseManager db;
    WebSyncClient cliente(&db);
    QSignalSpy sinais(&cliente, &WebSyncClient::sincronizacaoConcluida);
    TrabalhoExclusivo restauro(&db);
    QString erro;
    QVERIFY(!cliente.sincronizarAgora(&erro));
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    QCOMPARE(sinais.count(), 0);
    QVERIFY(db.trabalhoExclusivoEmCurso());

    restauro.libertar();
    cliente.sincronizarAgora(&erro);
    QCOMPARE(sinais.count(), 1);
    QVERIFY(!db.trabalhoExclusivoEmCurso());
}

void TstTrabalhoExclusivo::outroProgramaComAGuardaRecusaTudo_data()
{
    QTest::addColumn<int>("operacao");
    QTest::newRow("sincronização") << int(TrabalhosDaLoja::Sincronizacao);
    QTest::newRow("restauro do histórico") << int(TrabalhosDaLoja::RestauroHistorico);
    QTest::newRow("limpeza de movimentos") << int(TrabalhosDaLoja::LimpezaMovimentos);
    QTest::newRow("cópia e limpeza") << int(TrabalhosDaLoja::CopiaELimpeza);
    QTest::newRow("desbloqueio com reset") << int(TrabalhosDaLoja::DesbloqueioComReset);
    QTest::newRow("troca de loja") << int(TrabalhosDaLoja::TrocaDeLoja);
    QTest::newRow("reposição de backup") << int(TrabalhosDaLoja::Reposicao);
    QTest::newRow("limpeza") << int(TrabalhosDaLoja::Limpeza);
}

// Another program on the same store holds the guard (its sync run, say): every job that
// takes the guard refuses here with the busy text, sends nothing and changes nothing; once
// the other program has let go, the job runs.
void TstTrabalhoExclusivo::outroProgramaComAGuardaRecusaTudo()
{
    QFETCH(int, operacao);
    BdTeste t;
    QVERIFY(t.ok());
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    TrabalhosDaLoja trabalhos(t, &ligado.cliente);
    QVERIFY(trabalhos.pronto());
    QVERIFY(documentosPorEnviar(t));

    SegundoPrograma outro(QStringLiteral("trabalho"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);
    QSignalSpy sinais(&ligado.cliente, &WebSyncClient::sincronizacaoConcluida);

    QString erro;
    QVERIFY(!trabalhos.executar(operacao, &erro));
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    QCOMPARE(ligado.servidor.pedidos().size(), 0);
    QCOMPARE(sinais.count(), 0);
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*")}, QDir::Files), QStringList());
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());

    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    erro.clear();
    trabalhos.executar(operacao, &erro);
    QVERIFY(erro != DatabaseManager::mensagemTrabalhoEmCurso());
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

// A program that dies holding the guard (a power cut, kill -9) does not keep the store's
// jobs refused for ever: its lock goes with it. A lock held by a running program stays.
void TstTrabalhoExclusivo::guardaDeProgramaMortoFicaLivre()
{
    BdTeste t;
    QVERIFY(t.ok());
    SegundoPrograma outro(QStringLiteral("trabalho"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    {
        TrabalhoExclusivo aqui(t.db());
        QVERIFY(!aqui.obtido());
    }
    outro.matar();
    TrabalhoExclusivo aqui(t.db());
    QVERIFY(aqui.obtido());

    SegundoPrograma terceiro(QStringLiteral("trabalho"), t.caminho());
    QVERIFY(!terceiro.iniciar());
    QVERIFY(terceiro.terminar());
    aqui.libertar();
    QVERIFY(!QFile::exists(t.caminho() + QStringLiteral(".lock")));

    // A program killed between making its lock file and writing its name into it leaves the
    // file empty: nobody holds it, so the next job runs.
    QFile vazio(t.caminho() + QStringLiteral(".lock"));
    QVERIFY(vazio.open(QIODevice::WriteOnly));
    vazio.close();
    TrabalhoExclusivo depois(t.db());
    QVERIFY(depois.obtido());
}

void TstTrabalhoExclusivo::nuncaDoisDetentores_data()
{
    QTest::addColumn<bool>("restos");
    QTest::newRow("sem ficheiro deixado") << false;
    QTest::newRow("com ficheiros vazios deixados") << true;
}

// Programs racing for the store's job lock, round after round, with or without the empty
// lock files a killed program leaves: never two holders at once.
void TstTrabalhoExclusivo::nuncaDoisDetentores()
{
    QFETCH(bool, restos);
    QTemporaryDir pasta;
    QVERIFY(pasta.isValid());
    const QString bd = pasta.filePath(QStringLiteral("loja.sqlite"));
    const QMap<QString, QString> variaveis{{QStringLiteral("POS_SEGUNDO_N"), QStringLiteral("300")},
                                           {QStringLiteral("POS_SEGUNDO_RESTOS"), restos ? QStringLiteral("1") : QStringLiteral("0")}};
    std::vector<std::unique_ptr<SegundoPrograma>> programas;
    for (int i = 0; i < 4; ++i) {
        programas.push_back(std::make_unique<SegundoPrograma>(QStringLiteral("corrida"), bd, variaveis));
        QVERIFY2(programas.back()->iniciar(), qPrintable(programas.back()->erros()));
    }
    for (auto &p : programas)
        p->enviar("vai");
    int obtidas = 0;
    for (auto &p : programas) {
        const QString linha = p->proximaLinha();
        QVERIFY2(linha.startsWith(QLatin1String("obtidas ")), qPrintable(linha + p->erros()));
        obtidas += linha.mid(8).toInt();
        QCOMPARE(p->esperarFim(), 0);
    }
    QVERIFY(obtidas > 0);
}

// A program that has the lock but has not yet written its label into the file (paused
// between its steps) still holds it, however long the file stays empty.
void TstTrabalhoExclusivo::detentorParadoAntesDoRotuloGuardaATrava()
{
    BdTeste t;
    QVERIFY(t.ok());
    SegundoPrograma outro(QStringLiteral("trava_vazia"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QCOMPARE(QFileInfo(t.caminho() + QStringLiteral(".lock")).size(), 0);
    QTest::qWait(300);
    {
        TrabalhoExclusivo aqui(t.db());
        QVERIFY(!aqui.obtido());
    }
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    TrabalhoExclusivo aqui(t.db());
    QVERIFY(aqui.obtido());
}

// Two programs on the same store start a sync run at the same time (the second while the
// first waits for the server's answer to its push): the second refuses, and every pending
// document reaches the server once.
void TstTrabalhoExclusivo::doisProgramasASincronizarNadaVaiDuasVezes()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(documentosPorEnviar(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    SegundoPrograma outro(QStringLiteral("sincronizar"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_URL"), ligado.servidor.url()},
                           {QStringLiteral("POS_SEGUNDO_CHAVE"), QString::fromLatin1(LigacaoSyncTeste::CHAVE)},
                           {QStringLiteral("POS_SEGUNDO_LOJA"), QString::number(LigacaoSyncTeste::LOJA)}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));

    bool tentada = false;
    bool dentroOk = true;
    QString dentroErro;
    ligado.servidor.aoReceber(ServidorSyncFalso::PUSH, [&](const PedidoSync &) {
        if (tentada)
            return;
        tentada = true;
        dentroOk = ligado.cliente.sincronizarAgora(&dentroErro);
    });
    QCOMPARE(outro.pedir("vai"), QStringLiteral("ok"));
    QVERIFY(tentada);
    QVERIFY(!dentroOk);
    QCOMPARE(dentroErro, DatabaseManager::mensagemTrabalhoEmCurso());
    QCOMPARE(outro.esperarFim(), 0);

    // A run here afterwards finds nothing left to send.
    ligado.servidor.aoReceber(ServidorSyncFalso::PUSH, nullptr);
    QString erro;
    QVERIFY2(ligado.cliente.sincronizarAgora(&erro), qPrintable(erro));
    for (int n = 1; n <= 3; ++n) {
        int vezes = 0;
        for (const PedidoSync &p : ligado.servidor.pedidos(ServidorSyncFalso::PUSH))
            vezes += int(p.corpo.count(QStringLiteral("uid-doc-%1").arg(n).toUtf8()));
        QCOMPARE(vezes, 1);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstTrabalhoExclusivo teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_trabalhoexclusivo.moc"
