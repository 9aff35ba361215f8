// Credentials at rest: the protection layer, its secret outside the data folder, the
// configuration store's credential keys and the sync client reading its key through them.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/protecaocredenciais.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace PC = ProtecaoCredenciais;

namespace {
// Sets the secret's folder for a scope and restores the previous one after it.
struct PastaSegredo {
    // This initialiser runs before the constructor body, so it captures the folder in force before
    // the new one is set. Nested objects are destroyed in reverse order, and each puts back what
    // it found.
    QString anterior = PC::pastaSegredo();
    explicit PastaSegredo(const QString &pasta) { PC::definirPastaSegredo(pasta); }
    ~PastaSegredo() { PC::definirPastaSegredo(anterior); }
};
} // namespace

// The tests of the protection layer point it at a temporary folder through PastaSegredo. Those
// that need a database use BdTeste, which has a secret folder of its own, so neither kind needs
// the user's real secret.
class TstCredenciais : public QObject
{
    Q_OBJECT

private slots:
    void bytesVoltamIguais_data();
    void bytesVoltamIguais();
    void textoLevaMarcadorENaoMostraOClaro();
    void textoClaroAntigoLeSeComoEsta();
    void segredoSoDoDonoEForaDosDados();
    void segredoComPermissoesLargasEhEstreitado();
    void valorAlteradoOuDeOutraInstalacaoRecusado_data();
    void valorAlteradoOuDeOutraInstalacaoRecusado();
    void lerSemSegredoNaoOCria();

    void configCredencialGuardaProtegido();
    void todaAEscritaDeCredencialEhProtegida_data();
    void todaAEscritaDeCredencialEhProtegida();
    void chavesDeCredenciais_data();
    void chavesDeCredenciais();
    void clienteEnviaAChaveRecuperada_data();
    void clienteEnviaAChaveRecuperada();
    void urlComSenhaRecusado_data();
    void urlComSenhaRecusado();
};

// The sizes cover no data, a single byte and 1000 bytes. The binary row holds zero bytes, which
// would cut the value short if it were handled as a C string.
void TstCredenciais::bytesVoltamIguais_data()
{
    QTest::addColumn<QByteArray>("claro");
    QTest::newRow("vazio") << QByteArray();
    QTest::newRow("um byte") << QByteArray("x");
    QTest::newRow("binário com zeros") << QByteArray::fromHex("00ff0010aa00");
    QTest::newRow("mais de um bloco") << QByteArray(1000, 'k');
    QTest::newRow("utf-8") << QStringLiteral("palavra-passe çãé €").toUtf8();
}

void TstCredenciais::bytesVoltamIguais()
{
    QFETCH(QByteArray, claro);
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first: the previous folder is restored before the
    // temporary one is deleted.
    PastaSegredo pasta(dir.path());
    QByteArray protegido, recuperado;
    QString erro;
    QVERIFY2(PC::protegerBytes(claro, &protegido, &erro), qPrintable(erro));
    // Every array contains the empty one, and a single byte such as "x" can turn up in the output
    // by chance. From four bytes on, a match would mean that the clear text is showing.
    if (claro.size() >= 4)
        QVERIFY(!protegido.contains(claro));
    QVERIFY2(PC::desprotegerBytes(protegido, &recuperado, &erro), qPrintable(erro));
    QCOMPARE(recuperado, claro);
}

void TstCredenciais::textoLevaMarcadorENaoMostraOClaro()
{
    QTemporaryDir dir;
    PastaSegredo pasta(dir.path());
    const QString chave = QStringLiteral("sk_live_0123456789");
    QString a, b;
    QVERIFY(PC::protegerTexto(chave, &a));
    // Protects the same text a second time. Both results must differ and yet open to the same key,
    // so protected values cannot be compared to find out whether two credentials are equal.
    QVERIFY(PC::protegerTexto(chave, &b));
    QVERIFY(a.startsWith(QStringLiteral("protegido:")));
    QVERIFY(PC::ehProtegido(a));
    QVERIFY(!a.contains(QStringLiteral("0123456789")));
    QVERIFY(a != b); // a fresh nonce every time
    bool ok = false;
    QCOMPARE(PC::desprotegerTexto(a, &ok), chave);
    QVERIFY(ok);
    QCOMPARE(PC::desprotegerTexto(b), chave);

    QString vazio = QStringLiteral("x");
    // Empty text stays empty and gets no marker, so a credential that is not set still looks unset
    // in the store. The variable starts as "x", so the emptiness has to come from the call.
    QVERIFY(PC::protegerTexto(QString(), &vazio));
    QVERIFY(vazio.isEmpty());
}

void TstCredenciais::textoClaroAntigoLeSeComoEsta()
{
    QTemporaryDir dir;
    PastaSegredo pasta(dir.path());
    // Text without the marker is returned unchanged with ok true, outer spaces included, so values
    // from before the protection stay usable.
    for (const QString &claro : {QString(), QStringLiteral("chave-antiga"), QStringLiteral(" com espaços ")}) {
        bool ok = false;
        QCOMPARE(PC::desprotegerTexto(claro, &ok), claro);
        QVERIFY(ok);
    }
    // Reading clear text needs no secret, so none may have been created on the way.
    QVERIFY(!QFile::exists(PC::caminhoSegredo()));
}

void TstCredenciais::segredoSoDoDonoEForaDosDados()
{
    QTemporaryDir dir;
    // Neither level of this path exists yet, so the first write has to create the whole chain of
    // folders before the secret file.
    PastaSegredo pasta(dir.path() + QStringLiteral("/nova/pasta"));
    QString protegido;
    QVERIFY(PC::protegerTexto(QStringLiteral("k"), &protegido));
    const QFileInfo segredo(PC::caminhoSegredo());
    QVERIFY(segredo.exists());
    QCOMPARE(segredo.absolutePath(), dir.path() + QStringLiteral("/nova/pasta"));
    QCOMPARE(segredo.size(), 32);
#ifdef Q_OS_UNIX
    // Besides the owner bits, Qt reports User bits for whoever runs the program. They are masked
    // out, and the comparison then demands read and write for the owner and nothing for the group
    // or others.
    QCOMPARE(segredo.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
#endif
    // Nothing else is left in the folder (no temporary copy).
    QCOMPARE(QDir(segredo.absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Left alone, the secret lives in the user's configuration folder, not beside the program.
    PastaSegredo padrao{QString()};
    // An empty folder name selects the default location. Just the path is asked for here and
    // nothing is protected, so the test writes no secret into the user's real configuration.
    const QString caminho = PC::caminhoSegredo();
    QVERIFY(caminho.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    QVERIFY(!caminho.startsWith(QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath()
                                + QStringLiteral("/data")));
}

void TstCredenciais::segredoComPermissoesLargasEhEstreitado()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#endif
    QTemporaryDir dir;
    PastaSegredo pasta(dir.path());
    QString protegido;
    QVERIFY(PC::protegerTexto(QStringLiteral("k"), &protegido));
    // Opens the secret to the group and to others, as a copy or a restored backup might do.
    QVERIFY(QFile::setPermissions(PC::caminhoSegredo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                            | QFile::ReadOther));
    // Reading still succeeds with the wide permissions, and the same read narrows them. An
    // installation in this state is repaired without losing its credentials.
    QCOMPARE(PC::desprotegerTexto(protegido), QStringLiteral("k"));
    QVERIFY(!(QFileInfo(PC::caminhoSegredo()).permissions() & (QFile::ReadGroup | QFile::ReadOther)));
}

void TstCredenciais::valorAlteradoOuDeOutraInstalacaoRecusado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("byte trocado") << "alterado";
    QTest::newRow("cortado") << "cortado";
    QTest::newRow("base64 inválido") << "base64";
    QTest::newRow("outro segredo") << "outro";
}

// Each case starts from a valid protected text and spoils one thing. All four must end alike:
// empty text, ok false and an error that does not reveal the credential.
void TstCredenciais::valorAlteradoOuDeOutraInstalacaoRecusado()
{
    QFETCH(QString, caso);
    QTemporaryDir dir, outra;
    PastaSegredo pasta(dir.path());
    QString protegido;
    QVERIFY(PC::protegerTexto(QStringLiteral("chave-da-loja"), &protegido));
    // Removes the marker and decodes the rest, so the cases can change the protected bytes
    // themselves and not their base64 spelling.
    QByteArray bytes = QByteArray::fromBase64(protegido.mid(PC::marcador().size()).toLatin1());
    if (caso == QLatin1String("alterado")) {
        // Flips one bit, so that 0x41 would become 0x40, and leaves the length as it was. The
        // change has to be caught by an integrity check and not by the size.
        bytes[20] = char(bytes[20] ^ 0x01);
        protegido = PC::marcador() + QString::fromLatin1(bytes.toBase64());
    } else if (caso == QLatin1String("cortado")) {
        protegido = PC::marcador() + QString::fromLatin1(bytes.left(20).toBase64());
    } else if (caso == QLatin1String("base64")) {
        // The character @ is not in the base64 alphabet, so this value fails at decoding, before
        // any secret is involved.
        protegido = PC::marcador() + QStringLiteral("@@@@");
    } else {
        // Sets the folder directly, without a second PastaSegredo. The destructor of pasta still
        // restores the folder from before the test.
        PC::definirPastaSegredo(outra.path());
        QString deOutra;
        // Creates a secret in the second folder, so the refusal comes from a wrong secret. Without
        // this line the case would repeat that of a missing one.
        QVERIFY(PC::protegerTexto(QStringLiteral("x"), &deOutra)); // that folder gets its own secret
    }
    // Starts as true, so the false checked below has to be set by desprotegerTexto.
    bool ok = true;
    QString erro;
    QCOMPARE(PC::desprotegerTexto(protegido, &ok, &erro), QString());
    QVERIFY(!ok);
    QVERIFY(!erro.isEmpty());
    QVERIFY(!erro.contains(QStringLiteral("chave-da-loja")));
}

void TstCredenciais::lerSemSegredoNaoOCria()
{
    QTemporaryDir dir, vazia;
    PastaSegredo pasta(dir.path());
    QString protegido;
    QVERIFY(PC::protegerTexto(QStringLiteral("k"), &protegido));
    PC::definirPastaSegredo(vazia.path());
    bool ok = true;
    QCOMPARE(PC::desprotegerTexto(protegido, &ok), QString());
    QVERIFY(!ok);
    // A secret created at this point could not open the existing value, and it would make a
    // missing secret look like a valid one. Creating it is left to the functions that protect.
    QVERIFY(!QFile::exists(PC::caminhoSegredo()));
}

void TstCredenciais::configCredencialGuardaProtegido()
{
    BdTeste t;
    DatabaseManager *db = t.db();
    QVERIFY(db->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral("chave-nova")));
    // configStr returns the stored form, marker included, while configCredencial below returns the
    // clear key. Code that needs the key itself has to use the second.
    const QString guardado = db->configStr(QStringLiteral("sync_api_key"));
    QVERIFY(PC::ehProtegido(guardado));
    QVERIFY(!guardado.contains(QStringLiteral("chave-nova")));
    QCOMPARE(db->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("chave-nova"));
    QVERIFY(QFile::exists(t.pastaSegredo() + QStringLiteral("/segredo_local.bin")));

    // A clear value of an older installation, a missing key, a value that cannot be recovered
    // (written past the store, which protects every credential it writes).
    QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor = 'antiga' WHERE chave = 'sync_api_key'")));
    QCOMPARE(db->configCredencial(QStringLiteral("sync_api_key")), QStringLiteral("antiga"));
    QCOMPARE(db->configCredencial(QStringLiteral("nao_existe"), QStringLiteral("def")), QStringLiteral("def"));
    // The marker is followed by valid base64 that decodes to three bytes, too few for a protected
    // value, so decoding works and opening it fails.
    QVERIFY(t.sql(QStringLiteral("UPDATE config SET valor = ? WHERE chave = 'sync_api_key'"),
                  {PC::marcador() + QStringLiteral("AAAA")}));
    // Has to come before the call that logs the warning. Qt Test also fails the test if the
    // expected message does not appear, so this checks that the problem is logged under the name
    // of the key.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Credencial sync_api_key ilegível: ")));
    // An unreadable credential gives empty text and not "def". The default is for a missing key,
    // and using it here would hide that a stored one was lost.
    QCOMPARE(db->configCredencial(QStringLiteral("sync_api_key"), QStringLiteral("def")), QString());
}

void TstCredenciais::todaAEscritaDeCredencialEhProtegida_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("chave");
    // Three ways of writing times three keys make nine rows, each named after its pair, such as
    // "configSet sync_api_key".
    for (const char *caminho : {"configSet", "configSet invocável", "configGravarVarios"}) {
        // fromLatin1 turns each byte of the path name into one character, and the QLatin1String
        // comparisons in the test read their literals the same way. The accented name matches for
        // that reason; both sides have to keep the same conversion.
        for (const char *chave : {"sync_api_key", "at_password_enc", "crypto_key_v1"})
            QTest::addRow("%s %s", caminho, chave) << QString::fromLatin1(caminho) << QString::fromLatin1(chave);
    }
}

// Whatever path writes a credential, the database holds it protected (nowhere in the
// file or its WAL in clear) and it reads back whole; the sync client takes the key.
void TstCredenciais::todaAEscritaDeCredencialEhProtegida()
{
    QFETCH(QString, caminho);
    QFETCH(QString, chave);
    BdTeste t;
    DatabaseManager *db = t.db();
    // The key's name is part of the text, so each row searches the files for a long string that is
    // not there for another reason.
    const QString segredo = QStringLiteral("segredo-%1-0123456789").arg(chave);
    bool ok = false;
    if (caminho == QLatin1String("configSet")) {
        ok = db->configSet(chave, segredo);
    } else if (caminho == QLatin1String("configSet invocável")) {
        QVERIFY(QMetaObject::invokeMethod(db, "configSet", Q_RETURN_ARG(bool, ok), Q_ARG(QString, chave),
                                          Q_ARG(QString, segredo)));
    } else {
        QString erro;
        // The credential is written in one batch with an ordinary key, so the protection has to be
        // decided for each key and not for the batch.
        ok = db->configGravarVarios({{chave, segredo}, {QStringLiteral("loja_nome"), QStringLiteral("Loja")}}, &erro);
    }
    QVERIFY(ok);

    // Reads the column by SQL, so no method of the store can alter what is being checked.
    const QString guardado = t.valor(QStringLiteral("SELECT valor FROM config WHERE chave = '%1'").arg(chave)).toString();
    QVERIFY2(PC::ehProtegido(guardado), qPrintable(guardado));
    QCOMPARE(db->configCredencial(chave), segredo);
    // In WAL mode a recent write can still be in the -wal file and not yet in the main one, so
    // both are searched.
    for (const QString &ficheiro : {t.caminho(), t.caminho() + QStringLiteral("-wal")})
        QVERIFY2(!lerFicheiro(ficheiro).contains(segredo.toUtf8()), qPrintable(ficheiro));

    if (chave == QLatin1String("sync_api_key")) {
        ServidorSyncFalso servidor;
        QVERIFY(servidor.iniciar());
        QVERIFY(db->configSet(QStringLiteral("sync_servidor_url"), servidor.url()));
        QVERIFY(db->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("4")));
        WebSyncClient cliente(db);
        // The client takes the address, store and key from the database in this call, so all three
        // have to be written before it. configurado is checked next, since a client without them
        // could not make the request.
        cliente.carregarConfigDaBd();
        QVERIFY(cliente.configurado());
        bool enviado = false;
        QString erro;
        cliente.httpGet(ServidorSyncFalso::PING, &enviado, &erro, 5000);
        QVERIFY2(enviado, qPrintable(erro));
        // The server receives the clear key after "Bearer ", which shows that the client reads it
        // through the protection and does not send the stored text.
        QCOMPARE(servidor.pedidos().at(0).cabecalho("Authorization"), "Bearer " + segredo.toUtf8());
    }
}

// The names are matched exactly, so "SYNC_API_KEY" is not a credential. The AT user name is not
// one either, although it belongs with a password that is.
void TstCredenciais::chavesDeCredenciais_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<bool>("credencial");
    QTest::newRow("chave da API") << "sync_api_key" << true;
    QTest::newRow("palavra-passe AT") << "at_password_enc" << true;
    QTest::newRow("chave de cifra") << "crypto_key_v1" << true;
    QTest::newRow("utilizador AT") << "at_utilizador" << false;
    QTest::newRow("url") << "sync_servidor_url" << false;
    QTest::newRow("outra caixa") << "SYNC_API_KEY" << false;
}

void TstCredenciais::chavesDeCredenciais()
{
    QFETCH(QString, chave);
    QFETCH(bool, credencial);
    QCOMPARE(DatabaseManager::ehChaveCredencial(chave), credencial);
}

void TstCredenciais::clienteEnviaAChaveRecuperada_data()
{
    QTest::addColumn<bool>("protegida");
    QTest::newRow("protegida") << true;
    QTest::newRow("em claro, de uma instalação antiga") << false;
}

void TstCredenciais::clienteEnviaAChaveRecuperada()
{
    QFETCH(bool, protegida);
    BdTeste t;
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    const QString chave = QStringLiteral("chave-de-teste");
    QVERIFY(t.db()->configSet(QStringLiteral("sync_servidor_url"), servidor.url()));
    QVERIFY(t.db()->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("4")));
    // The protected row is written with a leading space that the header must not carry, so it is
    // trimmed on the way. The clear row goes in by SQL, because configSet would protect it and the
    // case of an old installation would be lost.
    QVERIFY(protegida ? t.db()->configDefinirCredencial(QStringLiteral("sync_api_key"), QStringLiteral(" ") + chave)
                      : t.sql(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_api_key', ?)"),
                              {chave}));
    WebSyncClient cliente(t.db());
    cliente.carregarConfigDaBd();
    QVERIFY(cliente.configurado());
    bool ok = false;
    QString erro;
    cliente.httpGet(ServidorSyncFalso::PING, &ok, &erro, 5000);
    QVERIFY2(ok, qPrintable(erro));
    QCOMPARE(servidor.pedidos().at(0).cabecalho("Authorization"), "Bearer " + chave.toUtf8());
}

void TstCredenciais::urlComSenhaRecusado_data()
{
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("senha"); // what must never be stored or returned
    // The same text is put into the addresses and later searched for in the results and in the
    // database files.
    const QString senha = QStringLiteral("palavra-secreta-42");
    const QString comSenha = QStringLiteral("https://gerente:%1@central.exemplo.pt").arg(senha);
    // The colon percent-encoded: to the address's parser a user name "gerente:palavra...",
    // sent whole as a login when a server asks for one.
    const QString codificada = QStringLiteral("https://gerente%3A%1@central.exemplo.pt").arg(senha);
    const QString soUtilizador = QStringLiteral("https://utilizador-secreto@central.exemplo.pt");
    QTest::newRow("configSet") << "configSet" << comSenha << senha;
    QTest::newRow("configSet invocável") << "configSet invocável" << comSenha << senha;
    QTest::newRow("configGravarVarios") << "configGravarVarios" << comSenha << senha;
    QTest::newRow("importação") << "importação" << comSenha << senha;
    QTest::newRow("importação de outra loja") << "importação de outra loja" << comSenha << senha;
    // arg() fills the marker with the lowest number, so in this address %1 takes the password and
    // %3A stays as the encoded colon.
    QTest::newRow("configSet, dois pontos codificados") << "configSet" << codificada << senha;
    QTest::newRow("importação, dois pontos codificados") << "importação" << codificada << senha;
    // The address has a user name and no password. That is refused as well, so here the senha
    // column holds the user name as the text that must not leak.
    QTest::newRow("configSet, só utilizador") << "configSet" << soUtilizador << "utilizador-secreto";
    QTest::newRow("importação, só utilizador") << "importação" << soUtilizador << "utilizador-secreto";
}

// A server address that carries user information is a credential in clear, however it is
// encoded: whatever path would store it refuses it (the import with its message), nothing
// is written, and nothing returned carries it.
void TstCredenciais::urlComSenhaRecusado()
{
    QFETCH(QString, caminho);
    QFETCH(QString, url);
    QFETCH(QString, senha);
    BdTeste t;
    DatabaseManager *db = t.db();
    // A plain address is stored first, so the end of the test can show that the refused one did
    // not replace it.
    QVERIFY(db->configSet(QStringLiteral("sync_servidor_url"), QStringLiteral("https://central.exemplo.pt")));
    QVERIFY(db->configSet(QStringLiteral("sync_loja_id"), QStringLiteral("4")));
    const QString nomeAntes = db->configStr(QStringLiteral("loja_nome"));
    QVariantMap r;
    bool ok = true;
    if (caminho == QLatin1String("configSet")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("palavra-passe recusado")));
        ok = db->configSet(QStringLiteral("sync_servidor_url"), url);
    } else if (caminho == QLatin1String("configSet invocável")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("palavra-passe recusado")));
        QVERIFY(QMetaObject::invokeMethod(db, "configSet", Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QString, QStringLiteral("sync_servidor_url")), Q_ARG(QString, url)));
    } else if (caminho == QLatin1String("configGravarVarios")) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("palavra-passe recusado")));
        QString erro;
        // The harmless loja_nome comes first in the batch and the refused address second. The name
        // must not be stored either, so the batch is all or nothing.
        ok = db->configGravarVarios({{QStringLiteral("loja_nome"), QStringLiteral("Loja")},
                                     {QStringLiteral("sync_servidor_url"), url}},
                                    &erro);
        QCOMPARE(erro, I18n::t(QStringLiteral("erro.servidor_url_com_senha")));
    } else {
        const int loja = caminho == QLatin1String("importação") ? 4 : 9;
        const QString ficheiro = t.pasta() + QStringLiteral("/loja.json");
        // The address is filled in first and may bring %3A into the text. The second arg() still
        // finds its place, because %2 is the lower number.
        QVERIFY(escreverFicheiro(ficheiro, QStringLiteral(R"({"sync_servidor_url": "%1", "sync_api_key": "k", )"
                                                          R"("sync_loja_id": %2})")
                                               .arg(url)
                                               .arg(loja)
                                               .toUtf8()));
        r = db->importarConfigJsonQml(ficheiro);
        ok = r.value(QStringLiteral("ok")).toBool();
        QCOMPARE(r.value(QStringLiteral("erro")).toString(), I18n::t(QStringLiteral("erro.servidor_url_com_senha")));
        // With store 9 in the file and 4 in the database, the address is refused before a change
        // of store is offered, so the user is not asked to confirm an import that cannot go ahead.
        QVERIFY(!r.value(QStringLiteral("precisaTrocarLoja")).toBool());
    }
    QVERIFY(!ok);
    // The map is filled by the import alone, so for the other ways of writing it is empty and the
    // loop checks nothing.
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        QVERIFY2(!it.value().toString().contains(senha), qPrintable(it.key()));
    QCOMPARE(db->configStr(QStringLiteral("sync_servidor_url")), QStringLiteral("https://central.exemplo.pt"));
    // Compares with the name read at the start, whatever it was, so a batch written in part would
    // show here.
    QCOMPARE(db->configStr(QStringLiteral("loja_nome")), nomeAntes);
    // Searches the raw files as well, since a value written and then undone could be gone from the
    // table and still be in the database or its WAL.
    for (const QString &f : {t.caminho(), t.caminho() + QStringLiteral("-wal")})
        QVERIFY2(!lerFicheiro(f).contains(senha.toUtf8()), qPrintable(f));
}

QTEST_GUILESS_MAIN(TstCredenciais)
#include "tst_credenciais.moc"
