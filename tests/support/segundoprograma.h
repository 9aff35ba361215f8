#pragma once

#include <QMap>
#include <QProcess>
#include <QString>

// Another program on the same store: the test program starts itself again with a role in
// POS_SEGUNDO_PROGRAMA and the store's path in POS_SEGUNDO_BD, and its main() hands the
// run to executarSegundoPrograma before any test:
//
//   int main(int argc, char **argv)
//   {
//       QCoreApplication app(argc, argv);
//       if (ehSegundoPrograma())
//           return executarSegundoPrograma();
//       ...
//   }
//
//   SegundoPrograma outro(QStringLiteral("aberto"), t.caminho());
//   QVERIFY2(outro.iniciar(), qPrintable(outro.erros()));   // it has said "pronto"
//   QCOMPARE(outro.pedir("vender"), QStringLiteral("ok 1"));
//   QVERIFY2(outro.terminar(), qPrintable(outro.erros()));  // "sair", exit code 0
//
// The roles (each opens the store with its own DatabaseManager unless told otherwise):
// - "aberto": keeps the store open and answers lines: "vender" records a sale of one
//   unit of article POS_SEGUNDO_ARTIGO, paid by card ("ok <number>" or "falhou <reason>");
//   "sql <statement>" runs the statement on its own connection, as another program or a
//   peer's SQL writes the same file ("ok" or "falhou <reason>"); "sair" ends it.
// - "vendedor": after "pronto" and a line, records POS_SEGUNDO_N such sales one after the
//   other; the exit code counts those that failed.
// - "trabalho": holds the busy guard for job POS_SEGUNDO_TRABALHO (a number of
//   DatabaseManager::Trabalho, 0 a sync run) until "sair": "pronto", or "recusado <reason>"
//   when it cannot.
// - "tomar": says "pronto" once the store is open, then takes the busy guard for job
//   POS_SEGUNDO_TRABALHO at each line "tomar" ("obtido", or "recusado <reason>") and lets it
//   go at "largar" ("largado"), until "sair".
// - "escritor": holds a write transaction (BEGIN IMMEDIATE) for POS_SEGUNDO_ESPERA ms after
//   "pronto", then records in it a document of table POS_SEGUNDO_TABELA ("docs" or
//   "consultas") numbered next in series POS_SEGUNDO_SERIE at the clock's time, and commits;
//   with POS_SEGUNDO_SQL, runs its statements (one a line) in it instead.
// - "repor": restores the backup POS_SEGUNDO_BACKUP and dies the moment the connection is
//   opened again on the restored file (exit code 0); exit code 3 when the restore returns.
// - "copias": with its clock fixed at POS_SEGUNDO_MOMENTO (ISO), after "pronto" and a line,
//   makes POS_SEGUNDO_N manual backups named "fecho" and as many safety copies; the exit
//   code counts those that failed.
// - "sincronizar": a sync client linked to POS_SEGUNDO_URL with key POS_SEGUNDO_CHAVE and
//   store POS_SEGUNDO_LOJA; after "pronto" and a line it runs one sync and prints "ok" or
//   "falhou <reason>".
// - "posto": a sync client that takes the store's link from the database at start, as the
//   main window does (with the key protected by the secret in POS_SEGUNDO_SEGREDO); every
//   line "sincronizar" runs one sync and prints "ok" or "falhou <reason>"; "zona <name>"
//   sends the zone command with its pull ("ok <id>"); "serie" asks for a new series and
//   keeps it as the utilities tab does ("ok <revision>"); "vazia" asks whether the store is
//   empty ("ok <store name>"); "sair" ends it.
// - "restaurar": the same client; after "pronto" and a line it runs one history restore and
//   prints "ok" or "falhou <reason>".
// - "abrir": says "pronto" before it opens the store, then prints the value of the
//   configuration key "teste_marca" of the store it opened.
// - "exclusao": says "pronto" before it opens the store, then tries to keep every other
//   program off it (as a restore or a wipe does) and prints "obtida", or "recusada
//   <reason>" when the store does not open or the exclusion is refused.
// - "corrida": no database; after "pronto" and a line, POS_SEGUNDO_N rounds of taking and
//   letting go the store's job lock (with POS_SEGUNDO_RESTOS=1, an empty lock file left
//   behind every other round, as a killed program leaves it); prints "obtidas <n>", and
//   the exit code counts the rounds in which another holder had the lock at the same time.
// - "trava_vazia": no database; takes the store's job lock, empties its file (a holder
//   paused before it wrote its label), says "pronto" ("recusado" when it could not) and
//   holds it until "sair".
bool ehSegundoPrograma();
int executarSegundoPrograma();

class SegundoPrograma
{
public:
    SegundoPrograma(const QString &papel, const QString &caminhoBd, const QMap<QString, QString> &variaveis = {});
    ~SegundoPrograma();

    // Starts it and waits for its first line; true when that line is "pronto".
    bool iniciar();
    // Sends a line and returns the line it answers (empty after 60 s without one).
    QString pedir(const QByteArray &linha);
    // Sends a line without waiting.
    void enviar(const QByteArray &linha);
    // The next line it prints (empty after 60 s without one); this program's events are
    // served meanwhile.
    QString proximaLinha();
    // Sends "sair" and waits for it to end; true when it ended normally with code 0.
    bool terminar();
    // Waits for it to end by itself (this program's events are served meanwhile); its exit
    // code, or -1 when it crashed or hangs.
    int esperarFim(int tempoMs = 120000);
    // Ends it at once, as a power cut or kill -9 would.
    void matar();
    // What it wrote on its error output so far.
    QString erros();

private:
    QProcess processo;
    QString errosLidos;
};
