#pragma once

#include <QByteArray>
#include <QString>

// Protection at rest of the credentials kept in the configuration store (the central
// server's bearer key, the tax-authority password and the like).
//
// A random secret of this user's installation is kept outside the data folder, in the
// user's own configuration folder, readable and writable by the user alone (mode 0600),
// so a copy of the data folder or of the database carries no usable credential. Values
// are encrypted with keys derived from that secret (HMAC-SHA256 keystream, then an
// HMAC-SHA256 tag over the whole, so a changed or foreign value is refused, never
// decrypted into garbage). The secret is created on the first protection.
//
//   QString guardado;
//   ProtecaoCredenciais::protegerTexto(chave, &guardado, &erro);   // "protegido:..."
//   QString chave = ProtecaoCredenciais::desprotegerTexto(guardado);
//
// Text carries the marker prefix "protegido:" before the Base64 of the protected bytes;
// text without it is a value stored in clear by an older installation and reads as it is.
namespace ProtecaoCredenciais {

// The marker at the start of every protected text.
QString marcador();
// True when the stored text carries the marker.
bool ehProtegido(const QString &guardado);

// Protects bytes. False with the reason in *erro (when given) when the secret can be
// neither read nor created.
bool protegerBytes(const QByteArray &claro, QByteArray *protegido, QString *erro = nullptr);
// Recovers bytes protected by protegerBytes with this installation's secret. False with
// the reason in *erro when the secret is missing or the bytes are not intact.
bool desprotegerBytes(const QByteArray &protegido, QByteArray *claro, QString *erro = nullptr);

// The Base64 of a text's protected UTF-8 bytes, an empty text included. False as
// protegerBytes.
bool protegerBase64(const QString &claro, QString *base64, QString *erro = nullptr);
// Recovers a text from the Base64 of its protected bytes. False with the reason in *erro
// when the text is not Base64 or the bytes do not unprotect.
bool desprotegerBase64(const QString &base64, QString *claro, QString *erro = nullptr);

// Protects a text: the marker followed by the Base64 of the protected UTF-8 bytes. An
// empty text stays empty (nothing to hide, and no secret is created for it).
bool protegerTexto(const QString &claro, QString *protegido, QString *erro = nullptr);
// Reads a stored text: a protected one is recovered, any other is returned unchanged
// (a clear value of an older installation). A protected text that cannot be recovered
// gives the empty text and *ok false.
QString desprotegerTexto(const QString &guardado, bool *ok = nullptr, QString *erro = nullptr);

// A credential as a screen or a result may show it, never whole: its first eight
// characters followed by "…" when it is longer than eight, "…" alone otherwise, and the
// empty text for an empty credential.
QString textoMascarado(const QString &claro);

// True when a server address carries user information ("https://user:password@host",
// "https://user@host", "https://user%3Apassword@host"): a credential in clear, which the
// network layer would also send as a login, so the store and the client refuse it.
bool urlTemUtilizador(const QString &url);

// The file of the secret: in the user's configuration folder, or in the folder set by
// definirPastaSegredo.
QString caminhoSegredo();
// Tests keep the secret in a folder of their own; an empty text restores the user's
// configuration folder.
void definirPastaSegredo(const QString &pasta);
QString pastaSegredo();

} // namespace ProtecaoCredenciais
