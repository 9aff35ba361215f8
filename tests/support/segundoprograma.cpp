/*
 * Plays both ends of a two-process test: the parent side starts this same executable again with a
 * role in its environment, and the child side runs that role on the store. The two talk in lines
 * over the child's pipes. The child usually says "pronto" first and many roles then wait for a
 * line, so the parent decides when the contended work begins. Answers go to standard output, other
 * failure reasons to standard error, and some roles count failures in the exit code. The parent's
 * waits for lines and for the end keep its own event loop turning.
 */
#include "support/segundoprograma.h"

#include "app/databasemanager.h"
#include "app/protecaocredenciais.h"
#include "app/trabalhoexclusivo.h"
#include "db/db_manutencao.h"
#include "support/vendasteste.h"
#include "sync/websyncclient.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

const char VARIAVEL_PAPEL[] = "POS_SEGUNDO_PROGRAMA";
const char VARIAVEL_BD[] = "POS_SEGUNDO_BD";

QTextStream &saida()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &erros()
{
    static QTextStream s(stderr);
    return s;
}

// The stream is static because QTextStream reads ahead: a new one per call would lose lines
// already buffered. At the end of the input the string is null, which the command loops treat like
// "sair", so those roles end when the parent closes the pipe or dies.
QString lerLinha()
{
    static QTextStream entrada(stdin);
    return entrada.readLine();
}

// Qt::endl also flushes. With a plain newline the text could stay in the buffer, and the parent
// would wait for a line already "said".
void dizer(const QString &linha)
{
    saida() << linha << Qt::endl;
}

// A sale of one unit of article POS_SEGUNDO_ARTIGO, paid by card, by operator 2.
DocumentoEmitido venderUm(DatabaseManager &db)
{
    const int artigo = qEnvironmentVariableIntValue("POS_SEGUNDO_ARTIGO");
    return db.registarVendaReal(0, {linhaTeste(artigo, QStringLiteral("CAF"), QStringLiteral("Café"), 0.80, 23, 1)},
                                {parcelaTeste(QStringLiteral("mb"), 0.80)}, 2, {}, QString(), QString(), QString(),
                                QString(), QString());
}

// Answers one line at a time until "sair" or the end of the input. A line it does not know gets no
// answer, so a parent that uses pedir() for one waits out its full time.
int manterAberto(DatabaseManager &db)
{
    dizer(QStringLiteral("pronto"));
    for (;;) {
        const QString pedido = lerLinha();
        if (pedido.isNull() || pedido == QLatin1String("sair"))
            return 0;
        if (pedido == QLatin1String("vender")) {
            const DocumentoEmitido v = venderUm(db);
            dizer(v.ok ? QStringLiteral("ok %1").arg(v.numero) : QStringLiteral("falhou ") + v.erro);
        } else if (pedido.startsWith(QLatin1String("sql "))) {
            QSqlQuery q(db.baseDados());
            // mid(4) drops "sql ", so "sql DELETE FROM t" runs "DELETE FROM t".
            dizer(q.exec(pedido.mid(4)) ? QStringLiteral("ok") : QStringLiteral("falhou ") + q.lastError().text());
        }
    }
}

// The line read after "pronto" is only a starting signal and its text is ignored. A parent can
// start several sellers, wait until all are ready, and then release them close together.
int venderSeguido(DatabaseManager &db)
{
    const int vendas = qEnvironmentVariableIntValue("POS_SEGUNDO_N");
    dizer(QStringLiteral("pronto"));
    lerLinha();
    int falhas = 0;
    for (int i = 0; i < vendas; ++i) {
        const DocumentoEmitido v = venderUm(db);
        if (!v.ok) {
            ++falhas;
            erros() << v.erro << Qt::endl;
        }
    }
    return falhas;
}

// The job POS_SEGUNDO_TRABALHO (a DatabaseManager::Trabalho by number; 0 is a sync run).
DatabaseManager::Trabalho trabalhoPedido()
{
    return DatabaseManager::Trabalho(qEnvironmentVariableIntValue("POS_SEGUNDO_TRABALHO"));
}

// The guard is a local object, so it lives until the line arrives and the function returns. A
// refusal waits for the line too, which lets the parent end the role the same way in both cases;
// iniciar() is then false, because the first line is not "pronto".
int segurarTrabalho(DatabaseManager &db)
{
    TrabalhoExclusivo trabalho(&db, trabalhoPedido());
    QString recusa;
    dizer(trabalho.obtido(&recusa) ? QStringLiteral("pronto") : QStringLiteral("recusado ") + recusa);
    lerLinha(); // "sair", or the end of the input
    return 0;
}

int tomarAPedido(DatabaseManager &db)
{
    dizer(QStringLiteral("pronto"));
    std::unique_ptr<TrabalhoExclusivo> trabalho;
    for (;;) {
        const QString pedido = lerLinha();
        if (pedido.isNull() || pedido == QLatin1String("sair"))
            return 0;
        if (pedido == QLatin1String("largar")) {
            trabalho.reset();
            dizer(QStringLiteral("largado"));
        } else if (pedido == QLatin1String("tomar")) {
            // The old guard goes before the new one is built. Assignment alone would build the new
            // guard while the old one still existed, and a second "tomar" in a row would compete
            // with this program's own guard.
            trabalho.reset();
            trabalho = std::make_unique<TrabalhoExclusivo>(&db, trabalhoPedido());
            QString recusa;
            dizer(trabalho->obtido(&recusa) ? QStringLiteral("obtido") : QStringLiteral("recusado ") + recusa);
        }
    }
}

// Opens the transaction before saying "pronto", so when the parent's iniciar() returns true the
// transaction is already held. Exit code 0 means the commit succeeded; 1 means a step failed.
int escrever(DatabaseManager &db)
{
    const QString tabela = qEnvironmentVariable("POS_SEGUNDO_TABELA");
    const QString serie = qEnvironmentVariable("POS_SEGUNDO_SERIE");
    const bool consulta = tabela == QLatin1String("consultas");
    if (!db.iniciarTransacao()) {
        erros() << db.ultimoErro() << Qt::endl;
        return 1;
    }
    dizer(QStringLiteral("pronto"));
    // Keeps the transaction open for the time asked; this is the window in which other programs
    // meet it.
    QThread::msleep(qEnvironmentVariableIntValue("POS_SEGUNDO_ESPERA"));
    QSqlQuery q(db.baseDados());
    if (qEnvironmentVariableIsSet("POS_SEGUNDO_SQL")) {
        // Statements are separated by line breaks, so a single statement must not contain one.
        // Blank lines are skipped: "A\n\nB" runs A and then B. The first failure returns before
        // the commit, so none of them is kept.
        for (const QString &instrucao : qEnvironmentVariable("POS_SEGUNDO_SQL").split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!q.exec(instrucao)) {
                erros() << q.lastError().text() << Qt::endl;
                return 1;
            }
        }
        return db.baseDados().commit() ? 0 : 1;
    }
    const QDateTime agora = QDateTime::currentDateTime();
    // MAX gives one row even when no document matches, so COALESCE turns an empty series into
    // number 1, and a series whose highest number is 7 gets 8. Number and row come from one
    // statement inside the transaction already held, so another writer cannot take the same number
    // in between. The table name is put in with arg() because a bound value cannot name a table.
    const QString sql = QStringLiteral("INSERT INTO %1 (tipo_doc, doc_type, doc_serie, posto, numero, d_doc, h_doc, uid) "
                                       "SELECT ?, ?, ?, 1, COALESCE(MAX(numero), 0) + 1, ?, ?, ? FROM %1 "
                                       "WHERE doc_serie = ? AND tipo_doc = ? AND posto = 1")
                            .arg(consulta ? QStringLiteral("consultas") : QStringLiteral("docs"));
    const int tipo = consulta ? 10 : 1;
    // The values follow the order of the question marks: six for the new row, then series and type
    // again for the WHERE. The commit is tried only when the insert worked.
    if (!db_executarComValores(q, sql,
                               {tipo, consulta ? QStringLiteral("CM") : QStringLiteral("FS"), serie,
                                agora.toString(QStringLiteral("yyyy-MM-dd")), agora.toString(QStringLiteral("HH:mm:ss")),
                                db_novoUid(), serie, tipo})
        || !db.baseDados().commit()) {
        erros() << q.lastError().text() << Qt::endl;
        return 1;
    }
    return 0;
}

// The lambda runs inside the emission of the signal, while reporBackup is still on the stack.
// std::_Exit skips destructors and exit handlers, so nothing gets the chance to close the database
// in an orderly way.
int repor(DatabaseManager &db)
{
    // The first moment after the restored file is live and open: the program dies there,
    // as in a power cut.
    QObject::connect(&db, &DatabaseManager::catalogoAlterado, [] { std::_Exit(0); });
    QString erro;
    db.reporBackup(qEnvironmentVariable("POS_SEGUNDO_BACKUP"), &erro);
    erros() << erro << Qt::endl;
    // Reached only when reporBackup returned without the signal having ended the process, whether
    // or not it gave an error.
    return 3;
}

int copiar(DatabaseManager &db)
{
    const QDateTime momento = QDateTime::fromString(qEnvironmentVariable("POS_SEGUNDO_MOMENTO"), Qt::ISODate);
    // The clock gives the same moment at each call, so copies made in a row, or by several
    // programs given the same moment, cannot be told apart by the time it returns.
    db.definirRelogio([momento] { return momento; });
    const int n = qEnvironmentVariableIntValue("POS_SEGUNDO_N");
    dizer(QStringLiteral("pronto"));
    lerLinha();
    int falhas = 0;
    for (int i = 0; i < n; ++i) {
        QString caminho;
        QString erro;
        if (!db.fazerBackupManual(QStringLiteral("fecho"), &caminho, &erro)) {
            ++falhas;
            erros() << erro << Qt::endl;
        }
        // Counted apart from the manual backup above: with POS_SEGUNDO_N at 3 there are six
        // attempts, and the exit code can reach 6.
        if (!db.copiaSegurancaTrocaLoja(&caminho, &erro)) {
            ++falhas;
            erros() << erro << Qt::endl;
        }
    }
    return falhas;
}

// Tries once, prints the outcome and returns, so the exclusion is not kept while the parent goes
// on. The role has said "pronto" before the store was opened, which makes this answer the second
// line.
int tomarExclusao(DatabaseManager &db)
{
    ExclusaoOutrosProgramas exclusao(&db);
    QString erro;
    dizer(exclusao.obtida(&erro) ? QStringLiteral("obtida") : QStringLiteral("recusada ") + erro);
    return 0;
}

// Rounds of the store's job lock against other programs doing the same; a holder marks its
// turn with a file that only one may create, so a second holder shows.
int correr(const QString &caminhoBd)
{
    // Both names derive from the store's path: "loja.db" gives "loja.db.lock" and
    // "loja.db.dentro". Programs given the same path therefore compete for the same two files.
    const QString trava = caminhoBd + QStringLiteral(".lock");
    const QString marca = caminhoBd + QStringLiteral(".dentro");
    const int voltas = qEnvironmentVariableIntValue("POS_SEGUNDO_N");
    const bool restos = qEnvironmentVariableIntValue("POS_SEGUNDO_RESTOS") == 1;
    dizer(QStringLiteral("pronto"));
    lerLinha();
    int obtidas = 0;
    int duplas = 0;
    for (int i = 0; i < voltas; ++i) {
        // With POS_SEGUNDO_N at 5, the leftover is tried in rounds 0, 2 and 4.
        if (restos && i % 2 == 0) {
            // What a program killed before it wrote anything leaves: an empty lock file.
            QFile resto(trava);
            // NewOnly fails when the file exists, so a lock file another program has in place is
            // neither emptied nor replaced.
            if (resto.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                resto.close();
        }
        // `t` lives to the end of this block, so the lock covers all the work on the marker, and
        // `continue` lets it go as well.
        if (auto t = db_tomarTrava(trava)) {
            ++obtidas;
            QFile dentro(marca);
            // Creating with NewOnly either makes the file or fails, with no gap between check and
            // creation. A failure here counts as another holder being inside. The `continue`
            // leaves the marker alone, since it belongs to that other holder.
            if (!dentro.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                ++duplas;
                continue;
            }
            // Stays inside for 200 to 499 microseconds, long enough for a second holder to overlap
            // and be noticed.
            QThread::usleep(200 + QRandomGenerator::global()->bounded(300));
            dentro.close();
            // The marker must go while the lock is still held. Removed later, it would be found by
            // the next rightful holder and counted as a double.
            QFile::remove(marca);
        }
        // A pause of 0 to 299 microseconds varies the order in which the racing programs reach the
        // lock.
        QThread::usleep(QRandomGenerator::global()->bounded(300));
    }
    dizer(QStringLiteral("obtidas %1").arg(obtidas));
    return duplas;
}

// Holds the store's job lock as a program that has taken it but not yet written its label
// (paused between its steps): the file is emptied, the lock stays, until "sair".
int segurarTravaVazia(const QString &caminhoBd)
{
    const QString caminho = caminhoBd + QStringLiteral(".lock");
    auto t = db_tomarTrava(caminho);
    // The file is emptied only when the lock was obtained; otherwise this would wipe the label of
    // whoever holds it. `t` stays in scope through lerLinha, which keeps the lock held.
    if (t)
        QFile::resize(caminho, 0);
    dizer(t ? QStringLiteral("pronto") : QStringLiteral("recusado"));
    lerLinha();
    return 0;
}

// A sync client linked as POS_SEGUNDO_URL, POS_SEGUNDO_CHAVE and POS_SEGUNDO_LOJA say; after
// "pronto" and a line, `acao` runs once and its result is printed ("ok" or "falhou <reason>").
int comCliente(DatabaseManager &db, const std::function<bool(WebSyncClient &, QString *)> &acao)
{
    WebSyncClient cliente(&db);
    cliente.configurar(qEnvironmentVariable("POS_SEGUNDO_URL"), qEnvironmentVariable("POS_SEGUNDO_CHAVE"),
                       qEnvironmentVariableIntValue("POS_SEGUNDO_LOJA"));
    // The client is set up before "pronto", and the action waits for the line, so the parent can
    // prepare its server's replies in between.
    dizer(QStringLiteral("pronto"));
    lerLinha();
    QString erro;
    // The action is the condition, so it has run and filled `erro` before the failure text is
    // built. The exit code is 0 either way: the parent learns of a failure from this line.
    dizer(acao(cliente, &erro) ? QStringLiteral("ok") : QStringLiteral("falhou ") + erro);
    return 0;
}

// A till as the main window keeps it: a sync client that took the store's link from the
// database when the program started, and a sync run for every line "sincronizar".
int postoComSincronismo(DatabaseManager &db)
{
    WebSyncClient cliente(&db);
    // Called once, before the loop; this role does not call it again between commands.
    cliente.carregarConfigDaBd();
    dizer(QStringLiteral("pronto"));
    for (;;) {
        const QString pedido = lerLinha();
        if (pedido.isNull() || pedido == QLatin1String("sair"))
            return 0;
        QString erro;
        if (pedido == QLatin1String("sincronizar")) {
            dizer(cliente.sincronizarAgora(&erro) ? QStringLiteral("ok") : QStringLiteral("falhou ") + erro);
        } else if (pedido.startsWith(QLatin1String("zona "))) {
            // A zone command with the pull after it, as the zones tab sends it.
            const QVariantMap r = cliente.zonaCriarQml(pedido.mid(5), 1);
            // Success needs both "ok" true and an empty "erro": an answer with "ok" true and a
            // reason is reported as "falhou". mid(5) above drops "zona ", so "zona Sala 2" sends
            // the name "Sala 2".
            dizer(r.value(QStringLiteral("ok")).toBool() && r.value(QStringLiteral("erro")).toString().isEmpty()
                      ? QStringLiteral("ok %1").arg(r.value(QStringLiteral("id")).toInt())
                      : QStringLiteral("falhou ") + r.value(QStringLiteral("erro")).toString());
        } else if (pedido == QLatin1String("serie")) {
            // A new series, kept as the utilities tab keeps it.
            int revisao = 0;
            bool recusada = false;
            WebSyncClient::Ligacao ligacao;
            // The && keeps the order: the revision is stored only after the request succeeded, and
            // mesmaLigacao is asked only then, with the `ligacao` that the request was given to
            // fill.
            const bool ok = cliente.iniciarNovaSerie(&erro, &revisao, &ligacao)
                            && db.gravarSerieRevisao(revisao, &erro, &recusada, cliente.mesmaLigacao(ligacao));
            dizer(ok ? QStringLiteral("ok %1").arg(revisao) : QStringLiteral("falhou ") + erro);
        } else if (pedido == QLatin1String("vazia")) {
            bool vazia = false;
            QString nome;
            // "ok" means the question was answered. The line carries the store's name; the value
            // of `vazia` is not printed.
            dizer(cliente.lojaVaziaNoServidor(&vazia, &nome, &erro) ? QStringLiteral("ok ") + nome
                                                                      : QStringLiteral("falhou ") + erro);
        }
    }
}

} // namespace

// Only the presence of the variable counts. A role that is not known is turned down later, with
// exit code 101.
bool ehSegundoPrograma()
{
    return qEnvironmentVariableIsSet(VARIAVEL_PAPEL);
}

int executarSegundoPrograma()
{
    // Drops Qt's log lines, so standard error holds the reasons the roles write and erros() in the
    // parent is not filled with logging.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const QString papel = qEnvironmentVariable(VARIAVEL_PAPEL);
    const QString caminho = qEnvironmentVariable(VARIAVEL_BD);
    // The credentials of a test's store are protected with the test's own secret.
    if (qEnvironmentVariableIsSet("POS_SEGUNDO_SEGREDO"))
        ProtecaoCredenciais::definirPastaSegredo(qEnvironmentVariable("POS_SEGUNDO_SEGREDO"));
    // These two roles work on lock files alone and leave before a DatabaseManager exists.
    if (papel == QLatin1String("corrida"))
        return correr(caminho);
    if (papel == QLatin1String("trava_vazia"))
        return segurarTravaVazia(caminho);
    DatabaseManager db;
    // Said before ligarSqlite, so the parent's iniciar() returns while the store is still being
    // opened and the parent can act during the opening itself.
    if (papel == QLatin1String("abrir") || papel == QLatin1String("exclusao"))
        dizer(QStringLiteral("pronto"));
    if (!db.ligarSqlite(caminho)) {
        // For this role a store that does not open is a valid outcome: it is answered on standard
        // output with exit code 0. The other roles that open the store end with 100.
        if (papel == QLatin1String("exclusao")) {
            dizer(QStringLiteral("recusada ") + db.ultimoErro());
            return 0;
        }
        erros() << "sem base de dados: " << db.ultimoErro() << Qt::endl;
        return 100;
    }
    if (papel == QLatin1String("abrir")) {
        dizer(db.configStr(QStringLiteral("teste_marca")));
        return 0;
    }
    if (papel == QLatin1String("aberto"))
        return manterAberto(db);
    if (papel == QLatin1String("vendedor"))
        return venderSeguido(db);
    if (papel == QLatin1String("trabalho"))
        return segurarTrabalho(db);
    if (papel == QLatin1String("escritor"))
        return escrever(db);
    if (papel == QLatin1String("repor"))
        return repor(db);
    if (papel == QLatin1String("copias"))
        return copiar(db);
    if (papel == QLatin1String("sincronizar"))
        return comCliente(db, [](WebSyncClient &c, QString *erro) { return c.sincronizarAgora(erro); });
    if (papel == QLatin1String("posto"))
        return postoComSincronismo(db);
    if (papel == QLatin1String("restaurar"))
        return comCliente(db, [](WebSyncClient &c, QString *erro) { return c.restaurarHistorico(erro, nullptr, nullptr); });
    if (papel == QLatin1String("tomar"))
        return tomarAPedido(db);
    if (papel == QLatin1String("exclusao"))
        return tomarExclusao(db);
    erros() << "papel desconhecido: " << papel << Qt::endl;
    return 101;
}

// Prepares the process without starting it. The child gets this program's environment, then role
// and path, then `variaveis`, which go in last and so replace an inherited value of the same name.
// A QCoreApplication must already exist, since the executable's path comes from it.
SegundoPrograma::SegundoPrograma(const QString &papel, const QString &caminhoBd,
                                 const QMap<QString, QString> &variaveis)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(VARIAVEL_PAPEL), papel);
    ambiente.insert(QString::fromLatin1(VARIAVEL_BD), caminhoBd);
    for (auto it = variaveis.cbegin(); it != variaveis.cend(); ++it)
        ambiente.insert(it.key(), it.value());
    processo.setProcessEnvironment(ambiente);
    processo.setProgram(QCoreApplication::applicationFilePath());
}

// A test that stops halfway would otherwise leave a child running with the store open or locked
// for the tests after it.
SegundoPrograma::~SegundoPrograma()
{
    if (processo.state() != QProcess::NotRunning)
        matar();
}

// False also when the first line is something else, such as a refusal. That line has then been
// read and the child may still be running.
bool SegundoPrograma::iniciar()
{
    processo.start();
    return processo.waitForStarted() && proximaLinha() == QLatin1String("pronto");
}

// Waits for `feito` while this program's event loop keeps running: the other program may
// be waiting for a server double that lives here.
template<typename Condicao>
static bool esperarServindo(QProcess &processo, int tempoMs, Condicao feito)
{
    // Takes turns of about 10 ms: first this program's events, then the child's output. The
    // condition is checked once more at the end, so one that came true in the last turn still
    // counts. Slots of the test can run during this wait.
    QDeadlineTimer prazo(tempoMs);
    while (!feito() && !prazo.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        processo.waitForReadyRead(10);
    }
    return feito();
}

// A child that has ended also stops the wait, so its death does not cost the full 60 s. readLine
// is tried in any case, because lines written before the end may still be buffered. An empty line
// and no line look the same to the caller.
QString SegundoPrograma::proximaLinha()
{
    esperarServindo(processo, 60000,
                    [this] { return processo.canReadLine() || processo.state() != QProcess::Running; });
    return QString::fromUtf8(processo.readLine()).trimmed();
}

// The line break completes the line the child's readLine waits for. waitForBytesWritten pushes it
// into the pipe at once, without needing the event loop.
void SegundoPrograma::enviar(const QByteArray &linha)
{
    processo.write(linha + '\n');
    processo.waitForBytesWritten();
}

// Returns the next unread line, whatever it answers. An earlier answer left unread would come back
// here and shift the later ones by one.
QString SegundoPrograma::pedir(const QByteArray &linha)
{
    enviar(linha);
    return proximaLinha();
}

// For roles that wait for a starting line, "sair" is that line: a "vendedor" not yet released
// makes its sales now, and true then means that none failed.
bool SegundoPrograma::terminar()
{
    enviar("sair");
    return esperarFim() == 0;
}

// Running out of time gives -1 but does not stop the child; the destructor or matar() does that.
int SegundoPrograma::esperarFim(int tempoMs)
{
    if (!esperarServindo(processo, tempoMs, [this] { return processo.state() == QProcess::NotRunning; })
        || processo.exitStatus() != QProcess::NormalExit)
        return -1;
    return processo.exitCode();
}

// Waiting for the end matters: the system drops the child's file locks only when the process is
// gone, and a test may open the store right after this.
void SegundoPrograma::matar()
{
    processo.kill();
    processo.waitForFinished();
}

// Reading empties the process's buffer, so the text is gathered in errosLidos and a second call
// still returns what the first one did.
QString SegundoPrograma::erros()
{
    errosLidos += QString::fromUtf8(processo.readAllStandardError());
    return errosLidos;
}
