#pragma once

#include <QHash>
#include <QMap>
#include <QString>
#include <QVariantMap>

class DatabaseManager;
class QWidget;

// The program's translations: one current language for the whole process ("pt", "en"
// or "nl"), key lookup in that language's dictionary with ":name" placeholders, and the
// two question boxes whose buttons are translated. Qt's own texts (standard buttons, the
// print dialog) follow the current language through the platform's Qt translations.
// Process-wide state only; not meant to be instantiated.
class I18n
{
public:
    I18n() = delete;

    // Code -> display name, ordered by code ("en", "nl", "pt").
    static QMap<QString, QString> idiomasDisponiveis();

    // Makes the store's language (configuration "idioma") current; "pt" without a
    // database or for any code not in the language table.
    static void carregarIdiomaGlobal(DatabaseManager *db);

    // Makes a user's own language current at login, or the store's when the user has
    // none; a code not in the language table gives "pt".
    static void aplicarIdiomaUtilizador(DatabaseManager *db, int utilizadorId);

    // Stores a new store language and makes it current. Unknown codes are ignored.
    // Returns false when nothing was stored (no database, unknown code, failed write).
    static bool definirIdiomaGlobal(DatabaseManager *db, const QString &codigo);

    static QString linguaAtual();
    // Makes a known language current for this run only, storing nothing (the first-run
    // wizard's choice before it is finished); an unknown code changes nothing.
    static void usarLingua(const QString &codigo);

    // The text of `chave` in the current language (the key itself when no dictionary
    // holds it), with every ":name" that `vars` names replaced by its value.
    static QString t(const QString &chave, const QVariantMap &vars = QVariantMap());

    // Fills ":name" placeholders of a text; exposed for the lookup and its tests.
    static QString preencher(const QString &texto, const QVariantMap &vars);

    // Modal yes/no and OK/cancel boxes (through executarModal). True only when the
    // yes / OK button was clicked; Escape and the close button answer no. Built with the
    // screens (app/i18n_perguntas.cpp): the rest of I18n needs no widgets.
    static bool perguntarSimNao(QWidget *parent, const QString &titulo, const QString &texto,
                                bool simPorDefeito = false);
    static bool perguntarOkCancelar(QWidget *parent, const QString &titulo, const QString &texto,
                                    bool okPorDefeito = false);

    // The three dictionaries, key -> text; each built on first use and kept until the
    // program ends.
    static const QHash<QString, QString> &dicionarioPt();
    static const QHash<QString, QString> &dicionarioEn();
    static const QHash<QString, QString> &dicionarioNl();
};
