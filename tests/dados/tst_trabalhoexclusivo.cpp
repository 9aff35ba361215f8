// The one guard that keeps sync runs, restores, wipes and store switches from overlapping,
// in one program and between two programs on the same store.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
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

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <sys/stat.h>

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

// A link named `nome` to the file `alvo`: a hard one (another name of the same file) or a
// symbolic one.
bool ligar(const QString &alvo, const QString &nome, bool rigida)
{
    std::error_code ec;
    const std::filesystem::path de(alvo.toStdString());
    const std::filesystem::path para(nome.toStdString());
    if (rigida)
        std::filesystem::create_hard_link(de, para, ec);
    else
        std::filesystem::create_symlink(de, para, ec);
    return !ec;
}

// Every push request's count of the document `uid`.
int vezesEnviado(const ServidorSyncFalso &servidor, const QString &uid)
{
    int vezes = 0;
    for (const PedidoSync &p : servidor.pedidos(ServidorSyncFalso::PUSH))
        vezes += int(p.corpo.count(uid.toUtf8()));
    return vezes;
}

QString travaImpossivel(const QString &trava, const char *motivo)
{
    return I18n::t(QStringLiteral("trabalho.trava_impossivel"),
                   {{QStringLiteral("ficheiro"), trava}, {QStringLiteral("motivo"), I18n::t(QLatin1String(motivo))}});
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
    void travaNuncaEscreveNoutroFicheiro_data();
    void travaNuncaEscreveNoutroFicheiro();
    void travaQueNaoSePodeFazerNaoEOcupada_data();
    void travaQueNaoSePodeFazerNaoEOcupada();
    void recusaDizOQueTemATrava_data();
    void recusaDizOQueTemATrava();
    void travaDaLojaPorQualquerNome();
    void travaQueDesapareceParaOTrabalho_data();
    void travaQueDesapareceParaOTrabalho();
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
    SegundoPrograma outro(QStringLiteral("sincronizar"), t.caminho(), ligado.variaveisOutroPrograma());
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
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(vezesEnviado(ligado.servidor, QStringLiteral("uid-doc-%1").arg(n)), 1);
}

void TstTrabalhoExclusivo::travaNuncaEscreveNoutroFicheiro_data()
{
    QTest::addColumn<bool>("rigida");   // a hard link at the lock's name, else a symbolic one
    QTest::addColumn<QString>("alvo");  // what it points to: "loja", "backup" or "notas"
    QTest::addColumn<bool>("deCopia");  // the lock of a copy cut short, else the store's job lock
    QTest::newRow("simbólica para a loja, trava do trabalho") << false << "loja" << false;
    QTest::newRow("rígida para a loja, trava do trabalho") << true << "loja" << false;
    QTest::newRow("simbólica para um backup, trava do trabalho") << false << "backup" << false;
    QTest::newRow("rígida para um ficheiro do dono, trava do trabalho") << true << "notas" << false;
    QTest::newRow("simbólica para a loja, trava de uma cópia") << false << "loja" << true;
    QTest::newRow("rígida para a loja, trava de uma cópia") << true << "loja" << true;
    QTest::newRow("simbólica para um ficheiro do dono, trava de uma cópia") << false << "notas" << true;
}

// A link planted at a lock's name, to the store or another file of the owner: another
// program that starts on the store (and clears what copies cut short left) and asks for
// the job lock never writes a byte into that file. The job lock is refused with a message
// naming it; the link, and a copy whose lock it is, are left as they are.
void TstTrabalhoExclusivo::travaNuncaEscreveNoutroFicheiro()
{
    QFETCH(bool, rigida);
    QFETCH(QString, alvo);
    QFETCH(bool, deCopia);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.db()->configSet(QStringLiteral("teste_marca"), QStringLiteral("intacta")));
    QVERIFY(QDir(t.pasta()).mkpath(QStringLiteral("backups")));
    const QString backup = t.pasta() + QStringLiteral("/backups/fecho_20260301_231000.sqlite");
    QVERIFY(escreverFicheiro(backup, QByteArray("SQLite format 3").append(QByteArray(4081, 'b'))));
    const QString notas = t.pasta() + QStringLiteral("/fornecedores.txt");
    QVERIFY(escreverFicheiro(notas, QByteArray("Padaria Central, 912 000 000\n").repeated(40)));
    const QString destino = alvo == QLatin1String("loja") ? t.caminho() : alvo == QLatin1String("backup") ? backup : notas;
    const QString copia = t.pasta() + QStringLiteral("/fecho.sqlite.0123456789ab.parcial");
    const QString trava = deCopia ? copia + QStringLiteral(".lock") : t.caminho() + QStringLiteral(".lock");
    if (deCopia)
        QVERIFY(escreverFicheiro(copia, "x"));
    QVERIFY(ligar(destino, trava, rigida));
    // The store only grows while it is open; any other file is compared byte for byte.
    const qint64 tamanhoLoja = QFileInfo(t.caminho()).size();
    const QByteArray conteudo = alvo == QLatin1String("loja") ? QByteArray() : lerFicheiro(destino);

    SegundoPrograma outro(QStringLiteral("tomar"), t.caminho());
    if (rigida && alvo == QLatin1String("loja")) {
        // The lock's name is then a second name of the store, which no program opens.
        QVERIFY(!outro.iniciar());
        QCOMPARE(outro.esperarFim(), 100);
        const QString recusa = I18n::t(QStringLiteral("erro.base_com_outros_nomes"),
                                       {{QStringLiteral("caminho"), t.caminho()}, {QStringLiteral("nomes"), QStringLiteral("2")}});
        QVERIFY2(outro.erros().contains(recusa), qPrintable(outro.erros()));
    } else {
        QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
        const QString resposta = outro.pedir("tomar");
        if (deCopia)
            QCOMPARE(resposta, QStringLiteral("obtido"));
        else
            QCOMPARE(resposta, QStringLiteral("recusado ") + travaImpossivel(trava, "trava.motivo_ligacao"));
        QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    }
    QVERIFY(QFileInfo(t.caminho()).size() >= tamanhoLoja);
    if (alvo != QLatin1String("loja"))
        QCOMPARE(lerFicheiro(destino), conteudo);

    QCOMPARE(QFileInfo(trava).isSymLink(), !rigida);
    QVERIFY(QFileInfo::exists(trava));
    QCOMPARE(QFile::exists(copia), deCopia);
    QCOMPARE(t.db()->configStr(QStringLiteral("teste_marca")), QStringLiteral("intacta"));
    QCOMPARE(t.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TstTrabalhoExclusivo::travaQueNaoSePodeFazerNaoEOcupada_data()
{
    QTest::addColumn<QString>("coisa"); // what stands at the lock's name
    QTest::newRow("uma pasta") << QStringLiteral("pasta");
    QTest::newRow("um fifo") << QStringLiteral("fifo");
}

// Something that is no plain file stands at the job lock's name, so no lock can be made
// there: another program's job and this one's sync run and clearing are refused with a
// message naming the file, never with the busy text, and nothing is sent or deleted.
void TstTrabalhoExclusivo::travaQueNaoSePodeFazerNaoEOcupada()
{
    QFETCH(QString, coisa);
    BdTeste t;
    QVERIFY(t.ok());
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QVERIFY(documentosPorEnviar(t));
    const QString trava = t.caminho() + QStringLiteral(".lock");
    if (coisa == QLatin1String("pasta"))
        QVERIFY(QDir().mkdir(trava));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(trava).constData(), 0600), 0);
    const QString esperado = travaImpossivel(trava, "trava.motivo_nao_ficheiro");

    SegundoPrograma outro(QStringLiteral("tomar"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    QCOMPARE(outro.pedir("tomar"), QStringLiteral("recusado ") + esperado);
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));

    QString erro;
    QVERIFY(!ligado.cliente.sincronizarAgora(&erro));
    QCOMPARE(erro, esperado);
    QCOMPARE(ligado.servidor.pedidos().size(), 0);
    erro.clear();
    QVERIFY(!t.db()->limparMovimentosLocais(&erro));
    QCOMPARE(erro, esperado);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 3);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstTrabalhoExclusivo::recusaDizOQueTemATrava_data()
{
    // The job another program holds the lock for; -1: a holder that has not written its
    // label yet.
    QTest::addColumn<int>("trabalho");
    QTest::newRow("sincronização") << int(DatabaseManager::Trabalho::Sincronizacao);
    QTest::newRow("restauro do histórico") << int(DatabaseManager::Trabalho::RestauroHistorico);
    QTest::newRow("reposição de backup") << int(DatabaseManager::Trabalho::ReposicaoBackup);
    QTest::newRow("limpeza da loja") << int(DatabaseManager::Trabalho::LimpezaLoja);
    QTest::newRow("limpeza de movimentos") << int(DatabaseManager::Trabalho::LimpezaMovimentos);
    QTest::newRow("importação da loja") << int(DatabaseManager::Trabalho::ImportacaoLoja);
    QTest::newRow("verificação do histórico") << int(DatabaseManager::Trabalho::VerificacaoHistorico);
    QTest::newRow("rótulo por escrever") << -1;
}

// While another program holds the job lock, a sync run and a wipe here are refused with
// what that program is doing, as its lock's label tells, and nothing is sent or deleted.
void TstTrabalhoExclusivo::recusaDizOQueTemATrava()
{
    QFETCH(int, trabalho);
    BdTeste t;
    QVERIFY(t.ok());
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    QVERIFY(documentosPorEnviar(t));
    SegundoPrograma outro(trabalho < 0 ? QStringLiteral("trava_vazia") : QStringLiteral("trabalho"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_TRABALHO"), QString::number(trabalho)}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QString esperado =
        trabalho < 0 ? I18n::t(QStringLiteral("trabalho.em_curso_outro"),
                               {{QStringLiteral("ficheiro"), t.caminho() + QStringLiteral(".lock")}})
                     : DatabaseManager::mensagemTrabalhoEmCurso(DatabaseManager::Trabalho(trabalho));

    QString erro;
    QVERIFY(!ligado.cliente.sincronizarAgora(&erro));
    QCOMPARE(erro, esperado);
    QCOMPARE(ligado.servidor.pedidos().size(), 0);
    erro.clear();
    QVERIFY(!t.db()->limparDadosLoja(&erro));
    QCOMPARE(erro, esperado);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 3);
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
}

// A program that opened the store through a symbolic link meets the same job lock as one
// that opened it by its own name; once the link names another file, the store it opened is
// no longer what its name says, and its job is refused rather than locked on another file.
void TstTrabalhoExclusivo::travaDaLojaPorQualquerNome()
{
    BdTeste t;
    QVERIFY(t.ok());
    const QString outroNome = t.pasta() + QStringLiteral("/caixa.sqlite");
    QVERIFY(ligar(t.caminho(), outroNome, false));
    SegundoPrograma outro(QStringLiteral("tomar"), outroNome);
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));

    QCOMPARE(outro.pedir("tomar"), QStringLiteral("obtido"));
    {
        TrabalhoExclusivo aqui(t.db());
        QString erro;
        QVERIFY(!aqui.obtido(&erro));
        QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    }
    QCOMPARE(outro.pedir("largar"), QStringLiteral("largado"));

    TrabalhoExclusivo aqui(t.db(), DatabaseManager::Trabalho::LimpezaLoja);
    QVERIFY(aqui.obtido());
    QCOMPARE(outro.pedir("tomar"),
             QStringLiteral("recusado ") + DatabaseManager::mensagemTrabalhoEmCurso(DatabaseManager::Trabalho::LimpezaLoja));

    const QString novo = t.pasta() + QStringLiteral("/nova.sqlite");
    QVERIFY(escreverFicheiro(novo, QByteArray()));
    QVERIFY(QFile::remove(outroNome));
    QVERIFY(ligar(novo, outroNome, false));
    QCOMPARE(outro.pedir("tomar"), QStringLiteral("recusado ")
                                       + I18n::t(QStringLiteral("trabalho.loja_substituida"),
                                                 {{QStringLiteral("ficheiro"), outroNome}}));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QString erro;
    QVERIFY2(aqui.continua(&erro), qPrintable(erro));
}

void TstTrabalhoExclusivo::travaQueDesapareceParaOTrabalho_data()
{
    QTest::addColumn<bool>("substituida"); // replaced by another file (mv), else removed (rm)
    QTest::newRow("apagada") << false;
    QTest::newRow("substituída") << true;
}

// The job lock's file goes while this program's sync run holds it, and another program
// takes the name and runs its own sync: this run notices before its next step and stops,
// and every pending document reaches the server once.
void TstTrabalhoExclusivo::travaQueDesapareceParaOTrabalho()
{
    QFETCH(bool, substituida);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(documentosPorEnviar(t));
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    SegundoPrograma outro(QStringLiteral("sincronizar"), t.caminho(), ligado.variaveisOutroPrograma());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QString trava = t.caminho() + QStringLiteral(".lock");

    bool feito = false;
    QString respostaOutro;
    ligado.servidor.aoReceber(ServidorSyncFalso::PING, [&](const PedidoSync &) {
        if (feito)
            return;
        feito = true;
        if (substituida) {
            const QString outroFicheiro = t.pasta() + QStringLiteral("/outro");
            if (escreverFicheiro(outroFicheiro, QByteArray()))
                std::filesystem::rename(outroFicheiro.toStdString(), trava.toStdString());
        } else {
            QFile::remove(trava);
        }
        respostaOutro = outro.pedir("vai");
    });
    QString erro;
    QVERIFY(!ligado.cliente.sincronizarAgora(&erro));
    QCOMPARE(respostaOutro, QStringLiteral("ok"));
    QCOMPARE(erro, I18n::t(QStringLiteral("trabalho.trava_perdida"), {{QStringLiteral("ficheiro"), trava}}));
    QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(ligado.servidor.contar(ServidorSyncFalso::PUSH), 1);
    for (int n = 1; n <= 3; ++n)
        QCOMPARE(vezesEnviado(ligado.servidor, QStringLiteral("uid-doc-%1").arg(n)), 1);
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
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
