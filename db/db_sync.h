#pragma once

// Free helpers of the synchronisation group, shared by the pending counts, the push, the
// pull and the history restore.

#include <QList>
#include <QString>
#include <QVariant>

class DatabaseManager;
class QJsonValue;

// A push cursor (a configuration key holding the highest id an accepted push carried);
// a missing or non-numeric value counts from 0.
qint64 db_lerCursorSync(DatabaseManager *db, const QString &chave);

// A movement row the server failed does not hold back the rows after it, however many
// fail: the cursor moves past it and its id goes on its table's retry list, the rows of
// table sync_repeticoes under the table's cursor key ("sync_cursor_docs"). Each push
// sends the list's rows again (at most LIMITE_REPETICOES of them) until the server takes
// them. An older build keeps its list in a configuration key beside the cursor
// ("sync_repetir_docs": the ids ascending, joined by ","); those ids count too, and move
// into the table with the next push's record.
QString db_chaveRepeticoes(const QString &chaveCursor);
// Makes the retry lists' table where it is missing (at every open). False with the
// reason in *erro.
bool db_prepararRepeticoes(DatabaseManager *db, QString *erro);
// The ids of a retry list (the table's and an older build's key's), ascending, at most
// `limite` of them (all with -1); ids that do not read as numbers above 0 are dropped.
QList<qint64> db_lerRepeticoes(DatabaseManager *db, const QString &chaveCursor, int limite = -1);
// Only the ids an older build keeps in the configuration key.
QList<qint64> db_lerRepeticoesAntigas(DatabaseManager *db, const QString &chaveCursor);
// The ids as a retry list's text (and as an SQL list of numbers: "3,17").
QString db_textoRepeticoes(const QList<qint64> &ids);

// A JSON member as it is bound: booleans as 1 or 0, numbers as themselves (whole ones as
// integers), texts as texts, anything else (null, missing, an object or array) as NULL.
QVariant db_valorJsonParaSql(const QJsonValue &v);

// A JSON member as a 64-bit integer (an id); 0 when it is none.
qint64 db_inteiroJson(const QJsonValue &v);
