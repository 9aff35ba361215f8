// Catalogue pictures against the central server's test double: the one image-name rule,
// the upload's multipart part and its replies, the local copy, the later upload of local
// copies, and the download of the missing pictures.
#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/ficheiroteste.h"
#include "support/servidorsyncfalso.h"
#include "sync/websyncclient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace {

// Payload for tests that compare bytes before and after a transfer. No test decodes it as a
// picture, so only its exact bytes matter.
const QByteArray PNG = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489");

// Makes the parent folder first, because QFile does not create missing folders and init() only
// invents the name in sub without creating anything on disk. Tests that put a file under sub
// before the client runs depend on this.
bool escrever(const QString &caminho, const QByteArray &conteudo)
{
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    return escreverFicheiro(caminho, conteudo);
}

// Filters the request log by path prefix and keeps its order. A prefix is needed because each
// picture has a path of its own below IMAGENS, unlike the upload, which has one fixed path.
QList<PedidoSync> pedidosDeImagens(const ServidorSyncFalso &servidor)
{
    QList<PedidoSync> lista;
    const QList<PedidoSync> todos = servidor.pedidos();
    for (const PedidoSync &p : todos) {
        if (p.caminho.startsWith(ServidorSyncFalso::IMAGENS))
            lista.append(p);
    }
    return lista;
}

} // namespace

// Drives WebSyncClient against a ServidorSyncFalso in the same process and checks both ends: what
// the double received, and what reached the images folder or the database. Qt Test calls init()
// and cleanup() around each test function and each data row, so every row gets its own sub and an
// empty criadosNaRaiz. No test relies on what another one left behind. The data rows come from the
// function with the same name plus "_data".
class TstSyncImagens : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void regraDosNomes_data();
    void regraDosNomes();
    void invocavelDepoisDosDaConfiguracao();

    void parteDoEnvio_data();
    void parteDoEnvio();
    void respostasDoEnvio_data();
    void respostasDoEnvio();
    void envioRecusadoAntesDoPedido();
    void ficheiroDoServidorJaPresenteFicaIntacto();
    void copiaLocal_data();
    void copiaLocal();
    void envioOuCopiaLocal();

    void pendentesRenomeados();

    void descargaSoDosQueFaltam();
    void descargaFalhasListadasOutrasEscritas();
    void descargaNomesForaDaPasta();
    void descargaRecusada_data();
    void descargaRecusada();

private:
    // A folder of the images folder for this test alone (the data folder is shared).
    QString sub;
    // Source folder for the pictures to upload, outside the images folder. It lives as long as the
    // test object, so rows share it and overwrite files of the same name. The name
    // "nao-existe.png" must stay unused here, since three tests need it to be missing.
    QTemporaryDir origem;
    // Names of files placed directly in the images folder, where local copies go. They lie outside
    // sub, so removing that folder would not take them away, and cleanup() deletes them one by
    // one.
    QStringList criadosNaRaiz;
};

void TstSyncImagens::init()
{
    // Id128 gives 32 hexadecimal digits without braces or hyphens, and the first 12 are kept. The
    // result holds only letters, digits and underscores, so the tests can paste it into SQL text
    // and URLs without escaping.
    sub = QStringLiteral("tst_syncimagens_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    criadosNaRaiz.clear();
}

void TstSyncImagens::cleanup()
{
    // Runs after a failed test too, because a failing QVERIFY returns from the test function and
    // Qt Test still calls cleanup(). A test that never created the folder is no problem: removing
    // a missing one does nothing.
    QDir(DatabaseManager::pastaImagens() + QLatin1Char('/') + sub).removeRecursively();
    // std::as_const keeps the loop from detaching the list. The result of remove is ignored
    // because a listed name may have no file, as with picture B in pendentesRenomeados().
    for (const QString &nome : std::as_const(criadosNaRaiz))
        QFile::remove(DatabaseManager::pastaImagens() + QLatin1Char('/') + nome);
}

// The rule these rows describe: a relative name with forward slashes, where no segment is empty,
// "." or "..", and without backslash, drive prefix, line break or null character. Dots inside a
// longer segment are fine, so "..cafe..png" passes while ".." alone does not.
void TstSyncImagens::regraDosNomes_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("valido");
    QTest::newRow("simples") << "cafe.png" << true;
    QTest::newRow("sub-pasta") << "loja3/artigos/cafe.png" << true;
    QTest::newRow("espaço") << "bolo de arroz.jpg" << true;
    QTest::newRow("pontos no nome") << "..cafe..png" << true;
    QTest::newRow("vazio") << "" << false;
    QTest::newRow("pai") << "../loja.sqlite" << false;
    QTest::newRow("pai a meio") << "a/../../b" << false;
    QTest::newRow("só pai") << ".." << false;
    QTest::newRow("ponto") << "./cafe.png" << false;
    QTest::newRow("ponto a meio") << "a/./cafe.png" << false;
    QTest::newRow("absoluto") << "/etc/passwd" << false;
    QTest::newRow("unidade") << "C:/x.png" << false;
    // Without a slash after the colon this is still a drive path on Windows, relative to that
    // drive's current folder, so looking for a leading slash or "C:/" would not catch it.
    QTest::newRow("unidade relativa") << "C:x.png" << false;
    QTest::newRow("barra invertida") << "a\\cafe.png" << false;
    QTest::newRow("pai invertido") << "..\\loja.sqlite" << false;
    QTest::newRow("segmento vazio") << "a//cafe.png" << false;
    QTest::newRow("termina em barra") << "a/" << false;
    QTest::newRow("nova linha") << "a\ncafe.png" << false;
    // Built from pieces because the other rows stream plain C strings, which end at the first
    // null: "a\0b" written that way would arrive as the valid name "a".
    QTest::newRow("nulo") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << false;
}

void TstSyncImagens::regraDosNomes()
{
    QFETCH(QString, nome);
    QFETCH(bool, valido);
    QCOMPARE(DatabaseManager::nomeImagemValido(nome), valido);
    const QString caminho = DatabaseManager::caminhoImagemNaPasta(nome);
    // An invalid name must give an empty path, so callers can test the path alone without asking
    // nomeImagemValido() first.
    QCOMPARE(caminho.isEmpty(), !valido);
    if (valido) {
        QCOMPARE(caminho, DatabaseManager::pastaImagens() + QLatin1Char('/') + nome);
        // Checks the result separately from the rule: cleanPath resolves any "." and ".."
        // segments, and the path must still lie below the images folder afterwards. The slash in
        // the prefix keeps a sibling folder whose name merely starts the same from matching.
        QVERIFY(QDir::cleanPath(caminho).startsWith(DatabaseManager::pastaImagens() + QLatin1Char('/')));
    }
    // The order screen's tiles and the thumbnails resolve through the same rule.
    if (!valido)
        QVERIFY(DatabaseManager::caminhoImagemCatalogo(nome).isEmpty());
}

void TstSyncImagens::invocavelDepoisDosDaConfiguracao()
{
    const QMetaObject *mo = &WebSyncClient::staticMetaObject;
    const int descarregar = mo->indexOfMethod("descarregarImagensQml()");
    // indexOfMethod returns -1 for an unknown name, so this comparison alone would also hold if
    // carregarConfigDaBd() were missing. The next check rules that out. QObject's own methods come
    // first in the index, so a method of the client is above 0.
    QVERIFY(descarregar > mo->indexOfMethod("carregarConfigDaBd()"));
    QVERIFY(mo->indexOfMethod("carregarConfigDaBd()") > 0);

    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The double has no picture under this name, so the download has exactly one failure to
    // report.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, img) VALUES ('A', '%1/falta.png')").arg(sub)));
    QVariantMap resultado;
    // Calls by name through the meta-object, which returns false when no invokable method matches.
    // The map shows that a picture that could not be fetched does not make the call fail: ok is
    // true, total is 0 and the text in erro lists the name.
    QVERIFY(QMetaObject::invokeMethod(&ligado.cliente, "descarregarImagensQml", Q_RETURN_ARG(QVariantMap, resultado)));
    QCOMPARE(resultado.value(QStringLiteral("ok")), QVariant(true));
    QCOMPARE(resultado.value(QStringLiteral("total")), QVariant(0));
    QCOMPARE(resultado.value(QStringLiteral("erro")).toString(),
             I18n::t(QStringLiteral("sync.erro_imagens_nao_descarregadas"),
                     {{QStringLiteral("n"), 1}, {QStringLiteral("lista"), sub + QStringLiteral("/falta.png")}}));
}

// The picture's file name travels as the one quoted parameter of its part's header,
// whatever it holds: a double quote, a backslash, a control character (a line break
// would start a header line of its own) or "%" is sent as "%" and its two hex digits.
void TstSyncImagens::parteDoEnvio_data()
{
    QTest::addColumn<QString>("nomeDado");
    QTest::addColumn<QString>("extensao");
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QByteArray>("tipo");
    QTest::addColumn<QString>("noCabecalho"); // the name as the part's header gives it
    QTest::newRow("png") << "foto" << ".png" << PNG << QByteArray("image/png") << "foto";
    // The length is given because the bytes include a zero, where a plain C string would end. The
    // extension is unknown, so the part's type falls back to application/octet-stream.
    QTest::newRow("desconhecido") << "foto" << ".qqzz" << QByteArray("\x01\x02\x00\xff\xfe", 5)
                                  << QByteArray("application/octet-stream") << "foto";
    QTest::newRow("aspas") << "a \"b\"; name=\"x" << ".png" << PNG << QByteArray("image/png")
                           << "a %22b%22; name=%22x";
    // The carriage return becomes %0D and the line feed %0A, so the text after them stays inside
    // the file name. Sent raw, "X-Injetado: sim" would be a header line of its own, which the
    // header count in parteDoEnvio() would show.
    QTest::newRow("mudança de linha") << "a\r\nX-Injetado: sim" << ".png" << PNG << QByteArray("image/png")
                                      << "a%0D%0AX-Injetado: sim";
    QTest::newRow("barra invertida no fim") << "a\\" << ".png" << PNG << QByteArray("image/png") << "a%5C";
    // The tab is a control character and becomes %09, while the accented letters are left as they
    // are and travel as UTF-8.
    QTest::newRow("tabulação e acentos") << "café\tà" << ".png" << PNG << QByteArray("image/png") << "café%09à";
    // "%" itself is escaped, or this name and the one with a double quote would read alike.
    QTest::newRow("percentagem") << "a%22b" << ".png" << PNG << QByteArray("image/png") << "a%2522b";
    QTest::newRow("percentagem e aspas") << "a\"b" << ".png" << PNG << QByteArray("image/png") << "a%22b";
}

void TstSyncImagens::parteDoEnvio()
{
    QFETCH(QString, nomeDado);
    QFETCH(QString, extensao);
    QFETCH(QByteArray, conteudo);
    QFETCH(QByteArray, tipo);
    QFETCH(QString, noCabecalho);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    // The double answers with the part's own file name; sending it into this test's folder
    // keeps the copy out of the shared images folder's root.
    const QString nomeFicheiro = sub + QLatin1Char(' ') + nomeDado + extensao;
    const QString caminho = origem.filePath(nomeFicheiro);
    QVERIFY(escrever(caminho, conteudo));
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM,
                              RespostaSync::ok({{QStringLiteral("ficheiro"), sub + QStringLiteral("/f") + extensao}}));

    // Both outputs start as "x", so the checks below prove that a successful upload sets the name
    // and clears the error, not that they happened to be empty already.
    QString nome = QStringLiteral("x");
    QString erro = QStringLiteral("x");
    QVERIFY(ligado.cliente.enviarImagem(caminho, &nome, &erro));
    QCOMPARE(nome, sub + QStringLiteral("/f") + extensao);
    QVERIFY(erro.isEmpty());
    // A successful upload also stores the picture in the images folder, under the name the server
    // chose and not under the source file's name.
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(nome)), conteudo);

    const QList<PedidoSync> pedidos = ligado.servidor.pedidos();
    QCOMPARE(pedidos.size(), 1);
    const PedidoSync &p = pedidos.at(0);
    QCOMPARE(p.metodo, QByteArray("POST"));
    QCOMPARE(p.caminho, ServidorSyncFalso::UPLOAD_IMAGEM);
    QCOMPARE(p.cabecalho("Authorization"), QByteArray("Bearer ") + LigacaoSyncTeste::CHAVE);
    const QString macs = WebSyncClient::macsDispositivo();
    // A machine may report no MAC address. The header must then be left out altogether, not sent
    // empty, so the expectation follows what macsDispositivo() returns here.
    QCOMPARE(p.temCabecalho("X-Device-Mac"), !macs.isEmpty());
    QCOMPARE(p.cabecalho("X-Device-Mac"), macs.toUtf8());
    QVERIFY2(p.cabecalho("Content-Type").startsWith("multipart/form-data; boundary="), p.cabecalho("Content-Type"));
    QCOMPARE(p.partes.size(), 1);
    const ParteMultipart &parte = p.partes.at(0);
    QCOMPARE(parte.nome, QStringLiteral("imagem"));
    QCOMPARE(parte.nomeFicheiro, sub + QLatin1Char(' ') + noCabecalho + extensao);
    QCOMPARE(parte.tipo, tipo);
    QCOMPARE(parte.corpo, conteudo);
    // The part's header holds its two lines and nothing a name could add.
    QStringList cabecalhos;
    for (const auto &c : parte.cabecalhos)
        cabecalhos << QString::fromLatin1(c.first);
    // Comparing the complete list, order included, is what catches an extra header line smuggled
    // in by a name.
    QCOMPARE(cabecalhos, (QStringList{QStringLiteral("Content-Disposition"), QStringLiteral("Content-Type")}));
    QCOMPARE(QString::fromUtf8(parte.cabecalhos.at(0).second),
             QStringLiteral("form-data; name=\"imagem\"; filename=\"%1\"").arg(parte.nomeFicheiro));
}

// Rows differ by status and body. A 200 reply needs a JSON object with ok as a real boolean and a
// file name that passes the image-name rule. A 500 reply shows the server's own text if its JSON
// has one, and otherwise the network error.
void TstSyncImagens::respostasDoEnvio_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("corpo");
    QTest::addColumn<QString>("erroEsperado"); // a key of the dictionary, or the text itself
    QTest::newRow("sem ficheiro") << 200 << QByteArray("{\"ok\":true}") << "sync.erro_servidor_sem_nome_ficheiro";
    QTest::newRow("ficheiro vazio") << 200 << QByteArray("{\"ok\":true,\"ficheiro\":\"\"}")
                                    << "sync.erro_servidor_sem_nome_ficheiro";
    QTest::newRow("ficheiro fora da pasta") << 200 << QByteArray("{\"ok\":true,\"ficheiro\":\"../loja.sqlite\"}")
                                            << "sync.erro_servidor_sem_nome_ficheiro";
    QTest::newRow("ficheiro absoluto") << 200 << QByteArray("{\"ok\":true,\"ficheiro\":\"/tmp/x.png\"}")
                                       << "sync.erro_servidor_sem_nome_ficheiro";
    // The number 1 is not the JSON value true, so the reply counts as malformed even though its
    // file name would be acceptable.
    QTest::newRow("ok numérico") << 200 << QByteArray("{\"ok\":1,\"ficheiro\":\"a.png\"}")
                                 << "sync.erro_resposta_inesperada";
    QTest::newRow("não JSON") << 200 << QByteArray("<html>") << "sync.erro_resposta_inesperada";
    // The expected text is no dictionary key, so this row also relies on I18n::t() handing back an
    // unknown key unchanged.
    QTest::newRow("500 com erro") << 500 << QByteArray("{\"ok\":false,\"erro\":\"Disco cheio\"}") << "Disco cheio";
    QTest::newRow("500 sem JSON") << 500 << QByteArray("<html>") << "sync.erro_rede_imagem";
}

void TstSyncImagens::respostasDoEnvio()
{
    QFETCH(int, estado);
    QFETCH(QByteArray, corpo);
    QFETCH(QString, erroEsperado);
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    const QString caminho = origem.filePath(QStringLiteral("a.png"));
    QVERIFY(escrever(caminho, PNG));
    // The place where the name "../loja.sqlite" would land, next to the images folder. The data
    // folder is shared and may already hold such a file, so the test compares its existence before
    // and after and does not demand that it be absent.
    const QString fora = QFileInfo(DatabaseManager::pastaImagens() + QStringLiteral("/../loja.sqlite")).absoluteFilePath();
    const bool existiaFora = QFile::exists(fora);
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM, RespostaSync::bruta(corpo, estado, "application/json"));

    QString nome = QStringLiteral("x");
    QString erro;
    QVERIFY(!ligado.cliente.enviarImagem(caminho, &nome, &erro));
    QVERIFY(nome.isEmpty());
    QCOMPARE(erro, I18n::t(erroEsperado));
    QCOMPARE(QFile::exists(fora), existiaFora);
}

void TstSyncImagens::envioRecusadoAntesDoPedido()
{
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    const QString caminho = origem.filePath(QStringLiteral("a.png"));
    QVERIFY(escrever(caminho, PNG));
    QString nome;
    QString erro;
    WebSyncClient semConfig(nullptr);
    // An empty key is enough to count as not configured. descargaRecusada() reaches the same error
    // with a key present and 0 as the third argument. The null database shows that sending a
    // picture needs none.
    semConfig.configurar(servidor.url(), QString(), 1);
    QVERIFY(!semConfig.enviarImagem(caminho, &nome, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_nao_configurado")));

    WebSyncClient cliente(nullptr);
    cliente.configurar(servidor.url(), QStringLiteral("k"), 1);
    QVERIFY(!cliente.enviarImagem(origem.filePath(QStringLiteral("nao-existe.png")), &nome, &erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_ficheiro_abrir")));
    // Covers both attempts: the settings and the source file are checked before anything goes out,
    // so the double has seen no request.
    QCOMPARE(servidor.pedidos().size(), 0);
}

void TstSyncImagens::ficheiroDoServidorJaPresenteFicaIntacto()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    const QString nomeServidor = sub + QStringLiteral("/ja.png");
    // The old content differs from PNG, so an overwrite would show. The upload still succeeds and
    // returns the server's name, but a file already present under that name is kept.
    QVERIFY(escrever(DatabaseManager::caminhoImagemNaPasta(nomeServidor), "antigo"));
    const QString caminho = origem.filePath(QStringLiteral("novo.png"));
    QVERIFY(escrever(caminho, PNG));
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM, RespostaSync::ok({{QStringLiteral("ficheiro"), nomeServidor}}));
    QString nome;
    QString erro;
    QVERIFY(ligado.cliente.enviarImagem(caminho, &nome, &erro));
    QCOMPARE(nome, nomeServidor);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(nomeServidor)), QByteArray("antigo"));
}

// The extension is what follows the last dot, with its case kept: "foto.final.webp" gives "webp".
// With no dot, or nothing after it, "jpg" is used.
void TstSyncImagens::copiaLocal_data()
{
    QTest::addColumn<QString>("ficheiro");
    QTest::addColumn<QString>("extensao");
    QTest::newRow("maiúsculas mantidas") << "Foto.PNG" << "PNG";
    QTest::newRow("sem extensão") << "foto" << "jpg";
    QTest::newRow("ponto final") << "foto." << "jpg";
    QTest::newRow("vários pontos") << "foto.final.webp" << "webp";
}

void TstSyncImagens::copiaLocal()
{
    QFETCH(QString, ficheiro);
    QFETCH(QString, extensao);
    const QString caminho = origem.filePath(ficheiro);
    QVERIFY(escrever(caminho, PNG));
    QString primeiro;
    QString segundo;
    QString erro = QStringLiteral("x");
    QVERIFY(WebSyncClient::guardarImagemLocal(caminho, &primeiro, &erro));
    // Noted right after the copy succeeds, before the checks that may fail and return, so that
    // cleanup() can still delete the file.
    criadosNaRaiz << primeiro;
    QVERIFY(erro.isEmpty());
    QVERIFY(WebSyncClient::guardarImagemLocal(caminho, &segundo, &erro));
    criadosNaRaiz << segundo;
    // The name is "local_", 32 lower-case hexadecimal digits and the extension. The source name is
    // not used, so copying the same file twice gives two different names.
    const QRegularExpression forma(QStringLiteral("^local_[0-9a-f]{32}\\.") + QRegularExpression::escape(extensao) + QLatin1Char('$'));
    QVERIFY2(forma.match(primeiro).hasMatch(), qPrintable(primeiro));
    QVERIFY2(forma.match(segundo).hasMatch(), qPrintable(segundo));
    QVERIFY(primeiro != segundo);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(primeiro)), PNG);

    QString nome = QStringLiteral("x");
    QVERIFY(!WebSyncClient::guardarImagemLocal(origem.filePath(QStringLiteral("nao-existe.png")), &nome, &erro));
    QVERIFY(nome.isEmpty());
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_ficheiro_abrir")));
}

void TstSyncImagens::envioOuCopiaLocal()
{
    LigacaoSyncTeste ligado;
    QVERIFY(ligado.ok());
    const QString caminho = origem.filePath(QStringLiteral("cafe.png"));
    QVERIFY(escrever(caminho, PNG));
    QString nome;
    // Starts as true so that the refusal below has to set it to false. The outputs are then reused
    // from step to step, which means each call must overwrite what the one before left in them.
    bool enviada = true;
    QString aviso;

    // The server refuses: the picture is kept at the till under a local name.
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM, RespostaSync::falha(QStringLiteral("Sem espaço")));
    // Returns true although the server refused, since the picture was kept locally. The caller
    // tells the two outcomes apart by enviada, and aviso carries the server's reason.
    QVERIFY(ligado.cliente.enviarImagemArtigo(caminho, &nome, &enviada, &aviso));
    criadosNaRaiz << nome;
    QVERIFY(!enviada);
    QVERIFY(nome.startsWith(QStringLiteral("local_")));
    QCOMPARE(aviso, QStringLiteral("Sem espaço"));
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(nome)), PNG);

    // It takes it: the server's name, no warning.
    ligado.servidor.responder(ServidorSyncFalso::UPLOAD_IMAGEM,
                              RespostaSync::ok({{QStringLiteral("ficheiro"), sub + QStringLiteral("/cafe.png")}}));
    QVERIFY(ligado.cliente.enviarImagemFamilia(caminho, &nome, &enviada, &aviso));
    QVERIFY(enviada);
    QCOMPARE(nome, sub + QStringLiteral("/cafe.png"));
    QVERIFY(aviso.isEmpty());

    // Neither is possible.
    QVERIFY(!ligado.cliente.enviarImagemArtigo(origem.filePath(QStringLiteral("nao-existe.png")), &nome, &enviada, &aviso));
    QVERIFY(!enviada);
    QVERIFY(nome.isEmpty());
    QCOMPARE(aviso, I18n::t(QStringLiteral("sync.erro_ficheiro_abrir")));
}

void TstSyncImagens::pendentesRenomeados()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QString pasta = DatabaseManager::pastaImagens();
    // A: uploaded; B: its file is gone; C: the server refuses it; E: a new picture is
    // chosen while E uploads; D: a family's.
    QStringList locais;
    for (int i = 0; i < 5; ++i)
        locais << QStringLiteral("local_%1.png").arg(QUuid::createUuid().toString(QUuid::Id128));
    criadosNaRaiz << locais;
    const QString &a = locais.at(0), &b = locais.at(1), &c = locais.at(2), &d = locais.at(3), &e = locais.at(4);
    // B is left out on purpose, so its row names a file that does not exist. Each file holds its
    // own name as content, which lets the last check tell whose bytes were copied.
    for (const QString &n : {a, c, d, e})
        QVERIFY(escrever(pasta + QLatin1Char('/') + n, n.toUtf8()));
    // The row ids matter below: E has id 4, and id 5 holds a server name without the "local_"
    // prefix, so it must be left alone.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, designacao, img, uid, sync_pendente) VALUES "
                                 "(1, 'A', '%1', 'a1', 0), (2, 'B', '%2', 'a2', 0), (3, 'C', '%3', 'a3', 0), "
                                 "(4, 'E', '%4', 'a4', 0), (5, 'S', 'srv.png', 'a5', 0)")
                      .arg(a, b, c, e)));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (id, nome, img, uid) VALUES (1, 'D', '%1', 'f1')").arg(d)));

    // Answers by the file name in the part: C is refused, and the others get the same name
    // prefixed with "srv_" inside sub, so the expected database values can be derived from the
    // local names.
    ligado.servidor.tratar(ServidorSyncFalso::UPLOAD_IMAGEM, [&](const PedidoSync &p) {
        const QString ficheiro = p.partes.value(0).nomeFicheiro;
        if (ficheiro == c)
            return RespostaSync::falha(QStringLiteral("recusada"));
        return RespostaSync::ok({{QStringLiteral("ficheiro"), sub + QStringLiteral("/srv_") + ficheiro}});
    });
    // Changes E's row as its upload reaches the double, like a user picking another picture
    // meanwhile. The client must therefore write the new name only if the row still holds the
    // local name it sent.
    ligado.servidor.aoReceber(ServidorSyncFalso::UPLOAD_IMAGEM, [&](const PedidoSync &p) {
        if (p.partes.value(0).nomeFicheiro == e)
            QVERIFY(t.sql(QStringLiteral("UPDATE artigos SET img = 'escolhida.png', sync_pendente = 1 WHERE id = 4")));
    });

    QString erro;
    // Returns true even though C was refused. The message counts C alone: B, whose file is gone,
    // and E, whose row changed, are not reported.
    QVERIFY(ligado.cliente.enviarImagensLocaisPendentes(&erro));
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_imagens_locais_pendentes"),
                           {{QStringLiteral("n"), 1}, {QStringLiteral("lista"), c}}));

    // The renamed rows go out with the next push, so the server learns their names.
    const QString srv = sub + QStringLiteral("/srv_");
    // A has the server's name and is marked pending. B and C keep their local names unmarked, so C
    // can be tried again later. E keeps the user's choice along with the mark that came with it.
    QCOMPARE(t.linhas(QStringLiteral("SELECT id, img, sync_pendente FROM artigos ORDER BY id")),
             (QList<QVariantList>{{1, srv + a, 1}, {2, b, 0}, {3, c, 0}, {4, QStringLiteral("escolhida.png"), 1},
                                  {5, QStringLiteral("srv.png"), 0}}));
    QCOMPARE(t.linhas(QStringLiteral("SELECT img, sync_pendente FROM familias")),
             (QList<QVariantList>{{srv + d, 1}}));

    // Each local copy went with its own name, B never; the local files stay.
    QStringList enviados;
    const QList<PedidoSync> pedidos = ligado.servidor.pedidos(ServidorSyncFalso::UPLOAD_IMAGEM);
    for (const PedidoSync &p : pedidos)
        enviados << p.partes.value(0).nomeFicheiro;
    // The list also fixes the order: articles by id first (A, C, E), then the family's D.
    QCOMPARE(enviados, (QStringList{a, c, e, d}));
    QVERIFY(QFile::exists(pasta + QLatin1Char('/') + a));
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(srv + a)), a.toUtf8());
}

void TstSyncImagens::descargaSoDosQueFaltam()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QString presente = sub + QStringLiteral("/presente.png");
    const QString comum = sub + QStringLiteral("/comum.png");
    const QString espacos = sub + QStringLiteral("/bolo de arroz.png");
    QVERIFY(escrever(DatabaseManager::caminhoImagemNaPasta(presente), "local"));
    // The rows cover a file already present, a name shared with a family, a name with spaces
    // around it that must be trimmed, and an empty and a NULL value that must be skipped.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, img) VALUES ('A', '%1'), ('B', '%2'), ('C', '  %3 '), "
                                 "('D', ''), ('E', NULL)")
                      .arg(presente, comum, espacos)));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome, img) VALUES ('F', '%1')").arg(comum)));
    // The double offers different content for the file already present, so fetching it again by
    // mistake would change "local" and be seen below.
    ligado.servidor.definirImagem(presente, "do servidor");
    ligado.servidor.definirImagem(comum, PNG);
    ligado.servidor.definirImagem(espacos, "<html>not a picture</html>");

    QString erro = QStringLiteral("x");
    int total = -1;
    QVERIFY(ligado.cliente.descarregarImagens(&erro, &total));
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    // Counts files written, not rows: the name used by both an article and a family is fetched
    // once, and the spaced name is the second. The content is stored as received, even when it is
    // not a picture.
    QCOMPARE(total, 2);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(presente)), QByteArray("local"));
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(comum)), PNG);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(espacos)), QByteArray("<html>not a picture</html>"));
    const QList<PedidoSync> pedidos = pedidosDeImagens(ligado.servidor);
    QCOMPARE(pedidos.size(), 2);
    // Names are percent-encoded in the URL, their folders kept.
    QStringList alvos;
    for (const PedidoSync &p : pedidos)
        alvos << QString::fromUtf8(p.alvo);
    QVERIFY(alvos.contains(QStringLiteral("/images/%1/bolo%20de%20arroz.png").arg(sub)));
    for (const PedidoSync &p : pedidos)
        QCOMPARE(p.cabecalho("Authorization"), QByteArray("Bearer ") + LigacaoSyncTeste::CHAVE);

    // Everything present: nothing is asked.
    ligado.servidor.limparPedidos();
    // The count is optional: a null pointer is accepted for it.
    QVERIFY(ligado.cliente.descarregarImagens(&erro, nullptr));
    QVERIFY(erro.isEmpty());
    QVERIFY(ligado.servidor.pedidos().isEmpty());
}

void TstSyncImagens::descargaFalhasListadasOutrasEscritas()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    const QString boa = sub + QStringLiteral("/boa.png");
    const QString inexistente = sub + QStringLiteral("/inexistente.png");
    const QString vazia = sub + QStringLiteral("/vazia.png");
    const QString outra = sub + QStringLiteral("/outra.png");
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, designacao, img) VALUES (1, 'A', '%1'), (2, 'B', '%2'), "
                                 "(3, 'C', '%3'), (4, 'D', '%4')")
                      .arg(boa, inexistente, vazia, outra)));
    ligado.servidor.definirImagem(boa, PNG);
    // An empty body counts as a failure just like a missing picture, and no empty file may be
    // created. Such a file would count as present on the next run and never be fetched again.
    ligado.servidor.definirImagem(vazia, QByteArray());
    ligado.servidor.definirImagem(outra, "outra");

    QString erro;
    int total = 0;
    // Failures do not stop the run: "outra" comes after both failing names and is still written.
    // The call returns true, total counts the two written files, and the error lists the two
    // others in row order.
    QVERIFY(ligado.cliente.descarregarImagens(&erro, &total));
    QCOMPARE(total, 2);
    QCOMPARE(erro, I18n::t(QStringLiteral("sync.erro_imagens_nao_descarregadas"),
                           {{QStringLiteral("n"), 2},
                            {QStringLiteral("lista"), inexistente + QStringLiteral(", ") + vazia}}));
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(boa)), PNG);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(outra)), QByteArray("outra"));
    QVERIFY(!QFile::exists(DatabaseManager::caminhoImagemNaPasta(inexistente)));
    QVERIFY(!QFile::exists(DatabaseManager::caminhoImagemNaPasta(vazia)));
    // No half-written or temporary file is left behind.
    QCOMPARE(QDir(DatabaseManager::pastaImagens() + QLatin1Char('/') + sub).entryList(QDir::Files).size(), 2);
}

void TstSyncImagens::descargaNomesForaDaPasta()
{
    BdTeste t;
    LigacaoSyncTeste ligado(t.db());
    QVERIFY(ligado.ok());
    // The parent of the images folder, where these names would lead: "../loja.sqlite" directly,
    // and "a/../../b" by entering a and then going up twice. The state of both targets is recorded
    // first because the shared folder may already contain them.
    const QString dados = QFileInfo(DatabaseManager::pastaImagens()).absolutePath();
    const QString loja = dados + QStringLiteral("/loja.sqlite");
    const QString b = dados + QStringLiteral("/b");
    const bool lojaExistia = QFile::exists(loja);
    const QByteArray lojaAntes = lerFicheiro(loja);
    const bool bExistia = QFile::exists(b);
    const QString boa = sub + QStringLiteral("/boa.png");
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, img) VALUES ('A', '../loja.sqlite'), "
                                 "('B', 'a/../../b'), ('C', '%1')")
                      .arg(boa)));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO familias (nome, img) VALUES ('F', '..\\loja.sqlite')")));
    // The double is given content for these names, so the absence of a file has to come from the
    // client refusing the name and not from a failed download.
    ligado.servidor.definirImagem(QStringLiteral("../loja.sqlite"), "maligno");
    ligado.servidor.definirImagem(QStringLiteral("a/../../b"), "maligno");
    ligado.servidor.definirImagem(boa, PNG);

    QString erro;
    int total = 0;
    QVERIFY(ligado.cliente.descarregarImagens(&erro, &total));
    QCOMPARE(total, 1);
    // Refused names appear in the same error list as failed downloads, while the valid name is
    // still fetched and counted.
    QVERIFY(erro.contains(QStringLiteral("../loja.sqlite")));
    QVERIFY(erro.contains(QStringLiteral("a/../../b")));
    QVERIFY(erro.contains(QStringLiteral("..\\loja.sqlite")));
    // Only the good name was asked for, and nothing was written outside the images folder.
    QCOMPARE(pedidosDeImagens(ligado.servidor).size(), 1);
    QCOMPARE(QFile::exists(loja), lojaExistia);
    QCOMPARE(lerFicheiro(loja), lojaAntes);
    QCOMPARE(QFile::exists(b), bExistia);
    QCOMPARE(lerFicheiro(DatabaseManager::caminhoImagemNaPasta(boa)), PNG);
}

void TstSyncImagens::descargaRecusada_data()
{
    QTest::addColumn<bool>("configurado");
    QTest::addColumn<bool>("comBd");
    QTest::addColumn<QString>("bloqueado");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("erroEsperado");
    QTest::newRow("não configurado") << false << true << "" << "" << "sync.erro_nao_configurado";
    QTest::newRow("sem bd") << true << false << "" << "" << "sync.erro_sem_bd_local";
    // The reason "numeracao" has a message of its own. Another reason, or none, gives the general
    // one, as the next two rows show.
    QTest::newRow("bloqueado numeração") << true << true << "1" << "numeracao" << "gestao.sync_bloqueado_erro_numeracao";
    QTest::newRow("bloqueado cópia") << true << true << "1" << "backup" << "gestao.sync_bloqueado_erro";
    // The spaces around the 1 must be ignored, otherwise this stored value would let the download
    // through.
    QTest::newRow("bloqueado sem motivo") << true << true << " 1 " << "" << "gestao.sync_bloqueado_erro";
}

void TstSyncImagens::descargaRecusada()
{
    QFETCH(bool, configurado);
    QFETCH(bool, comBd);
    QFETCH(QString, bloqueado);
    QFETCH(QString, motivo);
    QFETCH(QString, erroEsperado);
    BdTeste t;
    // Gives the client a picture that is missing locally, so that an empty request log means the
    // download was refused and not that there was nothing to fetch.
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (designacao, img) VALUES ('A', '%1/a.png')").arg(sub)));
    if (!bloqueado.isEmpty())
        QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado"), bloqueado));
    if (!motivo.isEmpty())
        QVERIFY(t.db()->configSet(QStringLiteral("sync_bloqueado_motivo"), motivo));
    ServidorSyncFalso servidor;
    QVERIFY(servidor.iniciar());
    WebSyncClient cliente(comBd ? t.db() : nullptr);
    cliente.configurar(servidor.url(), QStringLiteral("k"), configurado ? 1 : 0);
    QString erro;
    int total = -1;
    QVERIFY(!cliente.descarregarImagens(&erro, &total));
    // A refused download sets the count to 0, where it had started at -1. This differs from the
    // single-picture failures in the tests above, which still return true.
    QCOMPARE(total, 0);
    QCOMPARE(erro, I18n::t(erroEsperado));
    QVERIFY(servidor.pedidos().isEmpty());
}

// Supplies main() with a Qt application object, then runs the private slots in declaration order.
// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file and not in
// a header.
QTEST_MAIN(TstSyncImagens)
#include "tst_syncimagens.moc"
