#pragma once

// Free helpers of the synchronisation group, shared by the pending counts, the push, the
// pull and the history restore.

#include <QString>
#include <QVariant>

class DatabaseManager;
class QJsonValue;

// A push cursor (a configuration key holding the highest id an accepted push carried);
// a missing or non-numeric value counts from 0.
qint64 db_lerCursorSync(DatabaseManager *db, const QString &chave);

// A JSON member as it is bound: booleans as 1 or 0, numbers as themselves (whole ones as
// integers), texts as texts, anything else (null, missing, an object or array) as NULL.
QVariant db_valorJsonParaSql(const QJsonValue &v);

// A JSON member as a 64-bit integer (an id); 0 when it is none.
qint64 db_inteiroJson(const QJsonValue &v);
