#pragma once

// How many database pages a connection touched while this object lived: SQLite's own
// page-cache hits and misses of the connection, read through the SQLite library that the
// Qt driver itself loaded. Every page a statement reads counts, whether it came from the
// cache or the file, so a whole-table count shows as the size of the table it walked while
// a look-up by key shows as a handful of pages, however slow or busy the machine is.
//
//   PaginasLidas paginas(db->baseDados());
//   ... the step under test ...
//   QVERIFY(paginas.lidas() < limite);
//
// disponivel() is false where the driver carries its own copy of SQLite (the statically
// linked builds): the test then skips the check.

#include <QLibrary>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>

class PaginasLidas
{
public:
    explicit PaginasLidas(const QSqlDatabase &bd)
    {
        const QVariant h = bd.driver() ? bd.driver()->handle() : QVariant();
        if (h.isValid() && std::strcmp(h.typeName(), "sqlite3*") == 0)
            ligacao = *static_cast<void *const *>(h.constData());
        estado = reinterpret_cast<Estado>(QLibrary::resolve(QStringLiteral("sqlite3"), 0, "sqlite3_db_status"));
        inicio = contagem();
    }

    bool disponivel() const { return ligacao && estado; }
    qint64 lidas() const { return contagem() - inicio; }

private:
    using Estado = int (*)(void *, int, int *, int *, int);
    // sqlite3_db_status's counters of the page cache: SQLITE_DBSTATUS_CACHE_HIT and
    // SQLITE_DBSTATUS_CACHE_MISS.
    static constexpr int ACERTOS = 7;
    static constexpr int FALHAS = 8;

    qint64 contagem() const
    {
        if (!disponivel())
            return 0;
        qint64 total = 0;
        for (int contador : {ACERTOS, FALHAS}) {
            int atual = 0, maximo = 0;
            if (estado(ligacao, contador, &atual, &maximo, 0) == 0)
                total += atual;
        }
        return total;
    }

    void *ligacao = nullptr;
    Estado estado = nullptr;
    qint64 inicio = 0;
};
