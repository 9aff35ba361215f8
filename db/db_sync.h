#pragma once

// Free helpers of the synchronisation group, shared by the pending counts and the push.

#include <QString>

class DatabaseManager;

// A push cursor (a configuration key holding the highest id an accepted push carried);
// a missing or non-numeric value counts from 0.
qint64 db_lerCursorSync(DatabaseManager *db, const QString &chave);
