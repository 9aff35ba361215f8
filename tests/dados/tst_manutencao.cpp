// Safety copies, the wipe of the store data, the clearing of the local movements and the
// unblocking of the synchronisation.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/trabalhoexclusivo.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/manutencaoteste.h"
#include "support/segundoprograma.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <filesystem>
#include <functional>
#include <system_error>

namespace {

const QDateTime MOMENTO(QDate(2026, 3, 1), QTime(9, 30, 5));

// The SQL type of the stored motive: "text" for the empty text, "null" for a NULL.
QString tipoDoMotivo(BdTeste &t)
{
    return t.valor(QStringLiteral("SELECT typeof(valor) FROM config WHERE chave = 'sync_bloqueado_motivo'")).toString();
}

// A sale of one coffee by this program, as the till records it; its number, or 0 when it
// was refused (the reason in *erro).
int venderAqui(BdTeste &t, QString *erro)
{
    const DocumentoEmitido v = t.db()->registarVendaReal(
        0, {linhaTeste(1, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 1)}, {parcelaTeste(QStringLiteral("mb"), 0.80)},
        1, {}, QString(), QString(), QString(), QString(), QString());
    *erro = v.erro;
    return v.ok ? v.numero : 0;
}

// Rows added to every history table and one of each deleted again, as sales, restores
// and corrections do.
bool movimentarHistorico(BdTeste &t)
{
    return t.sql(QStringLiteral("INSERT INTO docs (tipo_doc, numero, d_doc, h_doc, doc_serie, doc_type) VALUES "
                                "(1, 900, '2026-03-02', '10:00:00', 'X', 'FS'), (1, 901, '2026-03-02', '10:01:00', 'X', 'FS')"))
           && t.sql(QStringLiteral("INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero) VALUES "
                                   "(10, 'CM', 'X', 900), (10, 'CM', 'X', 901)"))
           && t.sql(QStringLiteral("INSERT INTO stock_movimentos (artigo_id, qtd) VALUES (1, -1), (1, -2), (1, -3)"))
           && t.sql(QStringLiteral("INSERT INTO caixa (lid, d, valor) VALUES (900, '2026-03-02', 1), (901, '2026-03-02', 2)"))
           && t.sql(QStringLiteral("INSERT INTO pedido_anulacoes (qtd) VALUES (1), (2)"))
           && t.sql(QStringLiteral("DELETE FROM docs WHERE numero = 900"))
           && t.sql(QStringLiteral("DELETE FROM consultas WHERE numero = 900"))
           && t.sql(QStringLiteral("DELETE FROM stock_movimentos WHERE qtd = -2"))
           && t.sql(QStringLiteral("DELETE FROM caixa WHERE lid = 900"))
           && t.sql(QStringLiteral("DELETE FROM pedido_anulacoes WHERE qtd = 2"));
}

} // namespace

class TstManutencao : public QObject
{
    Q_OBJECT

private slots:
    void copiaNomeadaPeloRelogioComSufixoNoMesmoSegundo();
    void copiaSemCaminhoDaBase();
    void copiaDeLojaDanificadaRecusada();
    void copiaLevaOQueAindaEstaNoWal();
    void copiaComOutroLeitorNumaVersaoAntigaLevaTudo();
    void limpezaEsvaziaALojaEGuardaOResto();
    void limpezaQueFalhaNaTerceiraTabelaNaoMudaNada();
    void limpezaMovimentosGuardaCatalogoEStock();
    void operacoesDestrutivasRecusadasComTrabalhoEmCurso_data();
    void operacoesDestrutivasRecusadasComTrabalhoEmCurso();
    void desbloquearSoSuperUser_data();
    void desbloquearSoSuperUser();
    void desbloquearRecusadoAoSuperUserRetirado_data();
    void desbloquearRecusadoAoSuperUserRetirado();
    void desbloquearComResetApagaEDesbloqueia();
    void desbloquearComResetComNomeOcupadoUsaSufixo();
    void outroProgramaComALojaAbertaNadaMuda_data();
    void outroProgramaComALojaAbertaNadaMuda();
    void invocaveisNoLugarDaTabela();
    void resumoDaPaginaSegueCadaTrabalho_data();
    void resumoDaPaginaSegueCadaTrabalho();
    void lojaContinuaTravadaDepoisDeCadaOperacao_data();
    void lojaContinuaTravadaDepoisDeCadaOperacao();
    void lojaComOutroNomeNaoEAberta();
};

void TstManutencao::copiaNomeadaPeloRelogioComSufixoNoMesmoSegundo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QString caminho;
    QString erro;
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
    QCOMPARE(caminho, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM utilizadores WHERE nome = 'Gerente'")));
    const QByteArray primeira = lerFicheiro(caminho);

    // A second copy in the same second takes the next free name; the first stays as it was.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO zonas (nome) VALUES ('Esplanada')")));
    QString segundo;
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&segundo, &erro), qPrintable(erro));
    QCOMPARE(segundo, caminho + QStringLiteral("_2"));
    QVERIFY(ficheiroTemLinha(segundo, QStringLiteral("SELECT 1 FROM zonas WHERE nome = 'Esplanada'")));
    QCOMPARE(lerFicheiro(caminho), primeira);
    // A copy holds everything in its main file: nothing of it waits in a "-wal".
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*")}, QDir::Files),
             (QStringList{QStringLiteral("loja.sqlite.bak_20260301_093005"),
                          QStringLiteral("loja.sqlite.bak_20260301_093005_2")}));
}

void TstManutencao::copiaSemCaminhoDaBase()
{
    DatabaseManager db;
    QString caminho;
    QString erro;
    QVERIFY(!db.copiaSegurancaTrocaLoja(&caminho, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.backup_sem_caminho")));
    QVERIFY(caminho.isEmpty());
}

// A store gone bad (a NULL where the table allows none, left behind by hand) gives no copy:
// the safety copy is refused with the check's words and leaves no file, so nothing that
// relies on it (a wipe, a restore) starts.
void TstManutencao::copiaDeLojaDanificadaRecusada()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(danificarLoja(t));

    QString caminho;
    QString erro;
    QVERIFY(!t.db()->copiaSegurancaTrocaLoja(&caminho, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("erro.copia_invalida"),
                           {{QStringLiteral("caminho"), caminho},
                            {QStringLiteral("erro"), QStringLiteral("NULL value in notas.texto")}}));
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*"), QStringLiteral("*parcial*")}, QDir::Files),
             QStringList());
}

void TstManutencao::copiaLevaOQueAindaEstaNoWal()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Só no WAL')")));
    // The commit sits in the WAL, not yet in the main file.
    QVERIFY(QFileInfo(t.caminho() + QStringLiteral("-wal")).size() > 0);
    QVERIFY(!lerFicheiro(t.caminho()).contains("Só no WAL"));

    QString caminho;
    QString erro;
    QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
    QVERIFY(!QFile::exists(caminho + QStringLiteral("-wal")));
    QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Só no WAL'")));
}

void TstManutencao::copiaComOutroLeitorNumaVersaoAntigaLevaTudo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(t.sql(QStringLiteral("PRAGMA busy_timeout = 0")));
    {
        // Another program reads an older snapshot, so the newer commit cannot move from
        // the WAL into the main file: the copy takes it all the same.
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro_programa"));
        outro.setDatabaseName(t.caminho());
        QVERIFY(outro.open());
        QSqlQuery leitura(outro);
        QVERIFY(leitura.exec(QStringLiteral("BEGIN")));
        QVERIFY(leitura.exec(QStringLiteral("SELECT COUNT(*) FROM artigos")) && leitura.next());
        QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao) VALUES ('Depois da leitura')")));

        QString caminho;
        QString erro;
        QVERIFY2(t.db()->copiaSegurancaTrocaLoja(&caminho, &erro), qPrintable(erro));
        QVERIFY(ficheiroTemLinha(caminho, QStringLiteral("SELECT 1 FROM artigos WHERE designacao = 'Depois da leitura'")));
        leitura.exec(QStringLiteral("ROLLBACK"));
        leitura.finish();
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro_programa"));
}

void TstManutencao::limpezaEsvaziaALojaEGuardaOResto()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(preencherLoja(t));
    const int migracoes = t.valor(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")).toInt();
    QVERIFY(t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral("chave-da-loja")));

    QString erro;
    QVERIFY2(t.db()->limparDadosLoja(&erro), qPrintable(erro));

    for (const QString &tabela : tabelasDaLoja()) {
        const int esperado = tabela == QLatin1String("tipos_docs") ? 1 : 0;
        QVERIFY2(contarLinhas(t, {tabela}).value(tabela) == esperado, qPrintable(tabela));
    }
    QCOMPARE(t.linhas(QStringLiteral("SELECT numero, limite_maxim FROM tipos_docs")),
             (QList<QVariantList>{{1, 100.0}}));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM papel_permissoes")).toInt(), 1);
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM schema_migrations")).toInt(), migracoes);

    const QMap<QString, QString> c = configuracao(t);
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        QVERIFY2(!it.key().startsWith(QLatin1String("loja"), Qt::CaseInsensitive), qPrintable(it.key()));
        QVERIFY2(!it.key().startsWith(QLatin1String("sync_cursor_")), qPrintable(it.key()));
    }
    QCOMPARE(c.value(QStringLiteral("sync_servidor_url")), QStringLiteral("https://central.exemplo.pt"));
    QCOMPARE(c.value(QStringLiteral("sync_loja_id")), QStringLiteral("7"));
    QCOMPARE(t.db()->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("chave-da-loja"));
    QCOMPARE(c.value(QStringLiteral("fiscal_modulo")), QStringLiteral("PT"));
    QCOMPARE(c.value(QStringLiteral("setup_concluido")), QStringLiteral("1"));
    QCOMPARE(c.value(QStringLiteral("idioma")), QStringLiteral("pt"));
    QCOMPARE(c.value(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(c.value(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstManutencao::limpezaQueFalhaNaTerceiraTabelaNaoMudaNada()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(preencherLoja(t));
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusar BEFORE DELETE ON doc_pagamentos "
                                 "BEGIN SELECT RAISE(ABORT, 'pagamentos presos'); END")));
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    QString erro;
    QVERIFY(!t.db()->limparDadosLoja(&erro));
    QVERIFY2(erro.contains(QLatin1String("pagamentos presos")), qPrintable(erro));
    QVERIFY2(erro.endsWith(QLatin1String(" (doc_pagamentos)")), qPrintable(erro));
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
}

void TstManutencao::limpezaMovimentosGuardaCatalogoEStock()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    const QStringList movimentos{
        QStringLiteral("doc_linhas"),   QStringLiteral("doc_consultas"),   QStringLiteral("doc_pagamentos"),
        QStringLiteral("docs"),         QStringLiteral("consulta_linhas"), QStringLiteral("consultas"),
        QStringLiteral("stock_movimentos"), QStringLiteral("caixa"),       QStringLiteral("caixa_sessao"),
        QStringLiteral("pedido_anulacoes"),
    };
    QStringList ficam = tabelasDaLoja();
    for (const QString &m : movimentos)
        ficam.removeAll(m);
    const QMap<QString, int> antes = contarLinhas(t, ficam);
    QMap<QString, QString> configEsperada = configuracao(t);
    for (auto it = configEsperada.begin(); it != configEsperada.end();)
        it = it.key().startsWith(QLatin1String("sync_cursor_")) ? configEsperada.erase(it) : std::next(it);

    const QVariantMap r = t.db()->limparMovimentosLocaisQml();
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("erro")).toString(), QString());
    const QString copia = r.value(QStringLiteral("caminhoBackup")).toString();
    QCOMPARE(copia, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    // The unsent documents are kept in the copy.
    QVERIFY(ficheiroTemLinha(copia, QStringLiteral("SELECT 1 FROM docs WHERE uid = 'u-doc-1'")));

    for (const QString &m : movimentos)
        QVERIFY2(contarLinhas(t, {m}).value(m) == 0, qPrintable(m));
    QCOMPARE(contarLinhas(t, ficam), antes);
    QCOMPARE(t.valor(QStringLiteral("SELECT stock FROM artigos WHERE id = 1")).toDouble(), 40.0);
    QCOMPARE(configuracao(t), configEsperada);
}

void TstManutencao::operacoesDestrutivasRecusadasComTrabalhoEmCurso_data()
{
    QTest::addColumn<int>("operacao");
    QTest::newRow("limpeza") << int(TrabalhosDaLoja::Limpeza);
    QTest::newRow("cópia e limpeza") << int(TrabalhosDaLoja::CopiaELimpeza);
    QTest::newRow("limpeza de movimentos") << int(TrabalhosDaLoja::LimpezaMovimentos);
    QTest::newRow("reposição") << int(TrabalhosDaLoja::Reposicao);
    QTest::newRow("desbloqueio com reset") << int(TrabalhosDaLoja::DesbloqueioComReset);
    QTest::newRow("importação") << int(TrabalhosDaLoja::TrocaDeLoja);
}

void TstManutencao::operacoesDestrutivasRecusadasComTrabalhoEmCurso()
{
    QFETCH(int, operacao);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    TrabalhosDaLoja trabalhos(t);
    QVERIFY(trabalhos.pronto());
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    TrabalhoExclusivo sincronizacao(t.db());
    QVERIFY(sincronizacao.obtido());
    QString erro;
    QVERIFY(!trabalhos.executar(operacao, &erro));
    QCOMPARE(erro, DatabaseManager::mensagemTrabalhoEmCurso());
    QVERIFY(trabalhos.copia.isEmpty());
    QVERIFY(!QFile::exists(t.caminho() + QStringLiteral(".bak_20260301_093005")));
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
    QVERIFY(t.db()->trabalhoExclusivoEmCurso());
}

void TstManutencao::desbloquearSoSuperUser_data()
{
    QTest::addColumn<QString>("quem");
    QTest::addColumn<bool>("ok");
    QTest::newRow("operador 0") << QStringLiteral("0") << false;
    QTest::newRow("empregado") << QStringLiteral("empregado") << false;
    QTest::newRow("super user") << QStringLiteral("gerente") << true;
}

void TstManutencao::desbloquearSoSuperUser()
{
    QFETCH(QString, quem);
    QFETCH(bool, ok);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (9, 'Rui', '1111', 0)")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("numeracao")));
    const int id = quem == QLatin1String("0") ? 0 : quem == QLatin1String("empregado") ? 9 : 1;

    const QVariantMap r = t.db()->desbloquearSincronismoQml(id);
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), ok);
    if (ok) {
        QCOMPARE(r.size(), 1);
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("0"));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("x")), QString());
        QCOMPARE(tipoDoMotivo(t), QStringLiteral("text"));
    } else {
        QCOMPARE(r.value(QStringLiteral("erro")).toString(), QStringLiteral("super_user"));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
        QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("numeracao"));
        const QVariantMap reset = t.db()->desbloquearComResetQml(id);
        QCOMPARE(reset.value(QStringLiteral("erro")).toString(), QStringLiteral("super_user"));
        QVERIFY(!reset.contains(QStringLiteral("caminhoBackup")));
        QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), 2);
    }
}

void TstManutencao::desbloquearRecusadoAoSuperUserRetirado_data()
{
    QTest::addColumn<QString>("sqlDoOutro");
    QTest::addColumn<bool>("durante"); // the other program holds the write lock meanwhile

    QTest::newRow("desativado antes") << "UPDATE utilizadores SET ativo = 0 WHERE id = 9" << false;
    QTest::newRow("eliminado antes") << "DELETE FROM utilizadores WHERE id = 9" << false;
    QTest::newRow("desativado durante o desbloqueio") << "UPDATE utilizadores SET ativo = 0 WHERE id = 9" << true;
}

// A super user another program made inactive or deleted unblocks nothing here, also when
// that write lands while the unblock waits for the lock.
void TstManutencao::desbloquearRecusadoAoSuperUserRetirado()
{
    QFETCH(QString, sqlDoOutro);
    QFETCH(bool, durante);
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(t.sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, super_user) VALUES (9, 'Rui', '1111', 1)")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), QStringLiteral("1")));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("backup")));

    SegundoPrograma outro(QStringLiteral("escritor"), t.caminho(),
                          {{QStringLiteral("POS_SEGUNDO_ESPERA"), QString::number(durante ? 600 : 0)},
                           {QStringLiteral("POS_SEGUNDO_SQL"), sqlDoOutro}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    if (!durante)
        QCOMPARE(outro.esperarFim(), 0);
    const QVariantMap r = t.db()->desbloquearSincronismoQml(9);
    if (durante)
        QCOMPARE(outro.esperarFim(), 0);
    QCOMPARE(r, (QVariantMap{{"ok", false}, {"erro", "super_user"}}));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("1"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo")), QStringLiteral("backup"));
    if (!durante) {
        const QVariantMap reset = t.db()->desbloquearComResetQml(9);
        QCOMPARE(reset.value(QStringLiteral("erro")).toString(), QStringLiteral("super_user"));
        QVERIFY(!reset.contains(QStringLiteral("caminhoBackup")));
    }
    // The store's other super user still can.
    QVERIFY(t.db()->desbloquearSincronismoQml(1).value(QStringLiteral("ok")).toBool());
}

void TstManutencao::desbloquearComResetApagaEDesbloqueia()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_historico_verificado"), QStringLiteral("1")));

    const QVariantMap r = t.db()->desbloquearComResetQml(1);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QVERIFY(!r.contains(QStringLiteral("erro")));
    const QString copia = r.value(QStringLiteral("caminhoBackup")).toString();
    QCOMPARE(copia, t.caminho() + QStringLiteral(".bak_20260301_093005"));
    QVERIFY(ficheiroTemLinha(copia, QStringLiteral("SELECT 1 FROM docs WHERE uid = 'u-doc-1'")));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
    // The till keeps its users until the pull brings the store's: a way in stays.
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM utilizadores")).toInt(), 1);
    QVERIFY(t.db()->operadorEhSuperUser(1));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado")), QStringLiteral("0"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_bloqueado_motivo"), QStringLiteral("x")), QString());
    QCOMPARE(tipoDoMotivo(t), QStringLiteral("text"));
    QCOMPARE(t.db()->configStr(QStringLiteral("sync_historico_verificado")), QStringLiteral("0"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());
}

void TstManutencao::desbloquearComResetComNomeOcupadoUsaSufixo()
{
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    QVERIFY(preencherLoja(t));
    // A file already holds the name of this second's copy: it is left alone.
    const QString ocupado = t.caminho() + QStringLiteral(".bak_20260301_093005");
    {
        QFile f(ocupado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("outra coisa");
    }

    const QVariantMap r = t.db()->desbloquearComResetQml(1);
    QVERIFY2(r.value(QStringLiteral("ok")).toBool(), qPrintable(r.value(QStringLiteral("erro")).toString()));
    QCOMPARE(r.value(QStringLiteral("caminhoBackup")).toString(), ocupado + QStringLiteral("_2"));
    QVERIFY(ficheiroTemLinha(ocupado + QStringLiteral("_2"), QStringLiteral("SELECT 1 FROM docs WHERE uid = 'u-doc-1'")));
    QCOMPARE(lerFicheiro(ocupado), QByteArray("outra coisa"));
    QCOMPARE(t.valor(QStringLiteral("SELECT COUNT(*) FROM docs")).toInt(), 0);
}

void TstManutencao::outroProgramaComALojaAbertaNadaMuda_data()
{
    QTest::addColumn<int>("operacao");
    QTest::newRow("reposição") << int(TrabalhosDaLoja::Reposicao);
    QTest::newRow("cópia e limpeza") << int(TrabalhosDaLoja::CopiaELimpeza);
    QTest::newRow("desbloqueio com reset") << int(TrabalhosDaLoja::DesbloqueioComReset);
    QTest::newRow("limpeza de movimentos") << int(TrabalhosDaLoja::LimpezaMovimentos);
    QTest::newRow("troca de loja") << int(TrabalhosDaLoja::TrocaDeLoja);
}

// While another program has the store open (a second till on the same file), a restore, a
// wipe, a reset, a clearing or a store switch would lose the sales it records between the
// safety copy and the end: each is refused, with nothing copied or changed, the other
// program goes on selling into the live store, and once it has closed the operation runs.
void TstManutencao::outroProgramaComALojaAbertaNadaMuda()
{
    QFETCH(int, operacao);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    TrabalhosDaLoja trabalhos(t);
    QVERIFY(trabalhos.pronto());

    SegundoPrograma outro(QStringLiteral("aberto"), t.caminho(), {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QStringLiteral("1")}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QMap<QString, int> antes = contarLinhas(t, tabelasDaLoja());
    const QMap<QString, QString> configAntes = configuracao(t);

    QString erro;
    QVERIFY(!trabalhos.executar(operacao, &erro));
    QVERIFY2(erro.contains(I18n::t(QStringLiteral("erro.base_aberta_noutro_programa"))), qPrintable(erro));
    QVERIFY(trabalhos.copia.isEmpty());
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*")}, QDir::Files), QStringList());
    QCOMPARE(contarLinhas(t, tabelasDaLoja()), antes);
    QCOMPARE(configuracao(t), configAntes);
    QCOMPARE(t.valor(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QVERIFY(!t.db()->trabalhoExclusivoEmCurso());

    // The other program's sale lands in the live store.
    QVERIFY(outro.pedir("vender").startsWith(QLatin1String("ok ")));
    QCOMPARE(contar(t, QStringLiteral("docs")), antes.value(QStringLiteral("docs")) + 1);
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));

    QVERIFY2(trabalhos.executar(operacao, &erro), qPrintable(erro));
    QCOMPARE(QDir(t.pasta()).entryList({QStringLiteral("*.bak_*")}, QDir::Files).size(), 1);
    QCOMPARE(t.valor(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TstManutencao::invocaveisNoLugarDaTabela()
{
    const QMetaObject *mo = &DatabaseManager::staticMetaObject;
    const int inicio = mo->indexOfMethod("syncResumoTabelasQml()");
    QVERIFY(inicio >= 0);
    const QList<QByteArray> esperadas{
        "importarConfigJsonQml(QString,bool,bool)",
        "importarConfigJsonQml(QString,bool)",
        "importarConfigJsonQml(QString)",
        "limparMovimentosLocaisQml()",
        "fazerBackupManualQml(QString)",
        "listarBackupsQml()",
        "reporBackupQml(QString)",
        "desbloquearSincronismoQml(int)",
        "desbloquearComResetQml(int)",
    };
    for (int i = 0; i < esperadas.size(); ++i)
        QCOMPARE(mo->method(inicio + 1 + i).methodSignature(), esperadas.at(i));
}

void TstManutencao::resumoDaPaginaSegueCadaTrabalho_data()
{
    // Every job that empties or replaces the store.
    operacoesDestrutivasRecusadasComTrabalhoEmCurso_data();
}

// The sync page's row counts of the history tables and the sales report's summaries are
// kept as the rows come and go: they stay those of the tables through another program's
// sale, each job that empties or replaces the store, and the sales after it.
void TstManutencao::resumoDaPaginaSegueCadaTrabalho()
{
    QFETCH(int, operacao);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    TrabalhosDaLoja trabalhos(t);
    QVERIFY(trabalhos.pronto());
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());

    SegundoPrograma outro(QStringLiteral("aberto"), t.caminho(), {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QStringLiteral("1")}});
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QString venda = outro.pedir("vender");
    QVERIFY2(venda.startsWith(QLatin1String("ok ")), qPrintable(venda));
    QVERIFY2(outro.terminar(), qPrintable(outro.erros()));
    QVERIFY(movimentarHistorico(t));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    // The sales report's summaries too, once they hold the days of those sales.
    const QString de = QStringLiteral("2026-01-01"), ate = QStringLiteral("2026-12-31");
    QCOMPARE(relatorioDiferenteDosDocumentos(t, de, ate), QString());

    QString erro;
    QVERIFY2(trabalhos.executar(operacao, &erro), qPrintable(erro));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    QCOMPARE(relatorioDiferenteDosDocumentos(t, de, ate), QString());
    QVERIFY(movimentarHistorico(t));
    QCOMPARE(resumoDiferenteDasTabelas(t).join(QStringLiteral("; ")), QString());
    QCOMPARE(relatorioDiferenteDosDocumentos(t, de, ate), QString());
}

void TstManutencao::lojaContinuaTravadaDepoisDeCadaOperacao_data()
{
    // "durante": the other program tries while the operation still holds the store, right
    // after its safety copy and wipe.
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<bool>("durante");
    QTest::newRow("backup") << QStringLiteral("backup") << false;
    QTest::newRow("cópia de segurança") << QStringLiteral("copia") << false;
    QTest::newRow("importação") << QStringLiteral("importacao") << false;
    QTest::newRow("importação do próprio ficheiro da loja") << QStringLiteral("importacao_viva") << false;
    QTest::newRow("reposição") << QStringLiteral("reposicao") << false;
    QTest::newRow("reposição do próprio ficheiro da loja") << QStringLiteral("reposicao_viva") << false;
    // A hard link is another name of the store's file (or of a companion) that no path
    // tells: it is refused as the store itself, before it is opened.
    QTest::newRow("importação de uma ligação rígida à loja") << QStringLiteral("importacao_ligada") << false;
    QTest::newRow("importação de uma ligação rígida ao -shm") << QStringLiteral("importacao_ligada-shm") << false;
    QTest::newRow("reposição de uma ligação rígida à loja") << QStringLiteral("reposicao_ligada") << false;
    QTest::newRow("reposição de uma ligação rígida ao -shm") << QStringLiteral("reposicao_ligada-shm") << false;
    QTest::newRow("imagem escolhida que é uma ligação rígida à loja") << QStringLiteral("imagem_ligada") << false;
    QTest::newRow("cópia e limpeza") << QStringLiteral("limpeza") << false;
    QTest::newRow("cópia e limpeza, durante") << QStringLiteral("limpeza") << true;
    QTest::newRow("desbloqueio com reset") << QStringLiteral("reset") << false;
    QTest::newRow("limpeza de movimentos") << QStringLiteral("movimentos") << false;
    QTest::newRow("troca de loja") << QStringLiteral("troca") << false;
}

// Whatever this program did to the store (a copy of it above all), it still holds the
// store's locks while it has it open: another program's attempt to keep everyone else off
// the store (as its restore or wipe would) is refused, and every sale either program
// acknowledges afterwards is in the store.
void TstManutencao::lojaContinuaTravadaDepoisDeCadaOperacao()
{
    QFETCH(QString, operacao);
    QFETCH(bool, durante);
    BdTeste t;
    QVERIFY(t.ok());
    fixarRelogio(t.db(), MOMENTO);
    TrabalhosDaLoja trabalhos(t);
    QVERIFY(trabalhos.pronto());
    const QString configLoja = t.pasta() + QStringLiteral("/mesma_loja.json");
    QVERIFY(escreverFicheiro(configLoja, R"({"sync_servidor_url": "https://central.exemplo.pt", )"
                                         R"("sync_api_key": "k", "sync_loja_id": 7})"));

    QString tentativaDurante;
    if (durante) {
        connect(t.db(), &DatabaseManager::catalogoAlterado, this, [&] {
            if (!tentativaDurante.isEmpty())
                return;
            SegundoPrograma outro(QStringLiteral("exclusao"), t.caminho());
            tentativaDurante = outro.iniciar() ? outro.proximaLinha() : QStringLiteral("não arrancou");
            outro.esperarFim();
        });
    }

    fixarRelogio(t.db(), MOMENTO.addSecs(1));
    QString erro;
    QString caminho;
    bool ok = false;
    if (operacao == QLatin1String("backup"))
        ok = t.db()->fazerBackupManual(QStringLiteral("fecho"), &caminho, &erro);
    else if (operacao == QLatin1String("copia"))
        ok = t.db()->copiaSegurancaTrocaLoja(&caminho, &erro);
    else if (operacao == QLatin1String("importacao"))
        ok = t.db()->importarConfigJsonQml(configLoja).value(QStringLiteral("ok")).toBool();
    else if (operacao == QLatin1String("importacao_viva"))
        ok = !t.db()->importarConfigJsonQml(t.caminho()).value(QStringLiteral("ok")).toBool();
    else if (operacao == QLatin1String("reposicao"))
        ok = trabalhos.executar(TrabalhosDaLoja::Reposicao, &erro);
    else if (operacao == QLatin1String("reposicao_viva"))
        ok = !t.db()->reporBackup(t.caminho(), &erro);
    else if (operacao.contains(QLatin1String("_ligada"))) {
        // Named like any backup, configuration file or picture the manager might pick.
        const QString companheiro = operacao.mid(operacao.indexOf(QLatin1Char('-')));
        const QString tipo = operacao.left(operacao.indexOf(QLatin1String("_ligada")));
        const QString ligacao = t.pasta() + QStringLiteral("/backups/ligada.") + tipo;
        QVERIFY(QDir(t.pasta()).mkpath(QStringLiteral("backups")));
        std::error_code ec;
        std::filesystem::create_hard_link(
            (t.caminho() + (operacao.contains(QLatin1Char('-')) ? companheiro : QString())).toStdString(),
            ligacao.toStdString(), ec);
        QVERIFY2(!ec, ec.message().c_str());
        if (tipo == QLatin1String("importacao")) {
            const QVariantMap r = t.db()->importarConfigJsonQml(ligacao);
            QCOMPARE(r.value(QStringLiteral("erro")).toString(), I18n::t(QStringLiteral("erro.ficheiro_ler")));
            ok = !r.value(QStringLiteral("ok")).toBool();
        } else if (tipo == QLatin1String("reposicao")) {
            ok = !t.db()->reporBackup(ligacao, &erro);
            QCOMPARE(erro, I18n::t(QStringLiteral("erro.backup_invalido"), {{QStringLiteral("caminho"), ligacao}}));
        } else {
            WebSyncClient cliente(t.db());
            QString nome;
            bool enviada = false;
            QString aviso;
            ok = !cliente.enviarImagemArtigo(ligacao, &nome, &enviada, &aviso);
            QCOMPARE(aviso, I18n::t(QStringLiteral("sync.erro_ficheiro_abrir")));
        }
        QVERIFY(QFile::exists(ligacao));
        // While the store has a second name no program opens it: the link goes before
        // another program opens the store below.
        QVERIFY(QFile::remove(ligacao));
    }
    else if (operacao == QLatin1String("limpeza"))
        ok = trabalhos.executar(TrabalhosDaLoja::CopiaELimpeza, &erro);
    else if (operacao == QLatin1String("reset"))
        ok = trabalhos.executar(TrabalhosDaLoja::DesbloqueioComReset, &erro);
    else if (operacao == QLatin1String("movimentos"))
        ok = trabalhos.executar(TrabalhosDaLoja::LimpezaMovimentos, &erro);
    else
        ok = trabalhos.executar(TrabalhosDaLoja::TrocaDeLoja, &erro);
    QVERIFY2(ok, qPrintable(erro));
    if (durante)
        QVERIFY2(tentativaDurante.startsWith(QLatin1String("recusada")), qPrintable(tentativaDurante));

    QVERIFY(prontaParaVender(t));
    const int docsAntes = contar(t, QStringLiteral("docs"));
    QVERIFY2(venderAqui(t, &erro) > 0, qPrintable(erro));

    SegundoPrograma outro(QStringLiteral("exclusao"), t.caminho());
    QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
    const QString tentativa = outro.proximaLinha();
    QVERIFY2(tentativa.startsWith(QLatin1String("recusada")), qPrintable(tentativa));
    QCOMPARE(outro.esperarFim(), 0);

    SegundoPrograma vendedor(QStringLiteral("aberto"), t.caminho(), {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QStringLiteral("1")}});
    QVERIFY2(vendedor.iniciar(), qPrintable(vendedor.erros()));
    const QString vendaDoOutro = vendedor.pedir("vender");
    QVERIFY2(vendaDoOutro.startsWith(QLatin1String("ok ")), qPrintable(vendaDoOutro));
    QVERIFY2(venderAqui(t, &erro) > 0, qPrintable(erro));
    QVERIFY2(vendedor.terminar(), qPrintable(vendedor.erros()));

    // Read from the file by a connection of its own: the three sales are in the store.
    t.db()->fechar();
    int docsDepois = -1;
    QVERIFY(noFicheiro(t.caminho(), [&](QSqlQuery &q) {
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM docs")) || !q.next())
            return false;
        docsDepois = q.value(0).toInt();
        return q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() && q.value(0).toString() == QLatin1String("ok");
    }));
    QCOMPARE(docsDepois, docsAntes + 3);
}

// A store file with a second name (a hard link, as a copy of the data folder made with
// links or a snapshot tool leaves) is opened by no program under either name: SQLite would
// keep a WAL beside each name and the two would lose each other's sales. The open is
// refused with the message that says why and what to do, before SQLite reads anything, so
// nothing of SQLite's appears beside the other name; the program that had the store open
// goes on selling, and once the second name is gone the store opens again with every sale.
void TstManutencao::lojaComOutroNomeNaoEAberta()
{
    BdTeste t;
    QVERIFY(t.ok());
    QVERIFY(prontaParaVender(t));
    QString erro;
    QVERIFY2(venderAqui(t, &erro) > 0, qPrintable(erro));
    const QString instantaneo = t.pasta() + QStringLiteral("/instantaneo");
    QVERIFY(QDir().mkpath(instantaneo));
    const QString ligacao = instantaneo + QStringLiteral("/loja.sqlite");
    std::error_code ec;
    std::filesystem::create_hard_link(t.caminho().toStdString(), ligacao.toStdString(), ec);
    QVERIFY2(!ec, ec.message().c_str());

    for (const QString &nome : {ligacao, t.caminho()}) {
        SegundoPrograma outro(QStringLiteral("exclusao"), nome);
        QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));
        QCOMPARE(outro.proximaLinha(),
                 QStringLiteral("recusada ")
                     + I18n::t(QStringLiteral("erro.base_com_outros_nomes"),
                               {{QStringLiteral("caminho"), nome}, {QStringLiteral("nomes"), QStringLiteral("2")}}));
        QCOMPARE(outro.esperarFim(), 0);
    }
    QCOMPARE(QDir(instantaneo).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("loja.sqlite")});
    QVERIFY2(venderAqui(t, &erro) > 0, qPrintable(erro));

    QVERIFY(QFile::remove(ligacao));
    SegundoPrograma vendedor(QStringLiteral("aberto"), t.caminho(), {{QStringLiteral("POS_SEGUNDO_ARTIGO"), QStringLiteral("1")}});
    QVERIFY2(vendedor.iniciar(), qPrintable(vendedor.erros()));
    const QString venda = vendedor.pedir("vender");
    QVERIFY2(venda.startsWith(QLatin1String("ok ")), qPrintable(venda));
    QVERIFY2(vendedor.terminar(), qPrintable(vendedor.erros()));
    QCOMPARE(contar(t, QStringLiteral("docs")), 3);
    QCOMPARE(t.valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (ehSegundoPrograma())
        return executarSegundoPrograma();
    TstManutencao teste;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&teste, argc, argv);
}
#include "tst_manutencao.moc"
