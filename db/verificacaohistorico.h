#pragma once

// The checks of a history reply's elements, made before anything of the reply is written:
// the numbers that the till's numbering continues from, the till of each numbered element
// against its series, the dates and times that the never-backwards rule of the next
// document copies forward (none later than the till's clock), and a document type's number
// against its code. The reader (leitorhistorico.cpp) collects the members named here as it
// meets them and asks at the end of each element.

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstddef>

namespace VerificacaoHistorico {

// The four arrays of the reply whose elements are checked.
enum class Lista { Documentos, Consultas, Sessoes, Movimentos };

// The members that the checks read.
enum Campo { Numero, TipoDoc, DocType, DocSerie, Posto, DDoc, HDoc, DataAbertura, DataFecho, D, H, Uid, NENHUM };

// One member's value as the reader met it.
struct Membro {
    enum class Tipo { Ausente, Nulo, Inteiro, Texto, Outro };
    Tipo tipo = Tipo::Ausente;
    qint64 inteiro = 0;         // for Inteiro
    bool foraDeAlcance = false; // an integer that does not fit 64 bits
    QString texto;              // for Texto
};

struct Elemento {
    Membro membros[NENHUM];
    void limpar()
    {
        for (Membro &m : membros)
            m.tipo = Membro::Tipo::Ausente;
    }
};

// The highest number a restored document or consultation may carry: one below the
// largest that the numbering holds, so that the next document of its series can still be
// numbered after it.
constexpr qint64 NUMERO_MAXIMO = 2147483646;

// The member of that name (`n` bytes of UTF-8), or NENHUM when no check reads it.
Campo campoDe(const char *nome, std::size_t n);
// The member's name as the reply spells it.
const char *nomeDe(Campo campo);
// The name of the array in the reply.
const char *nomeDe(Lista lista);

// How far ahead of the till's clock a restored moment may lie: a few minutes between two
// clocks. Anything later would date the till's next documents ahead of time, as the
// till never stamps before its last stamped moment.
constexpr int ADIANTAMENTO_TOLERADO_S = 5 * 60;

// The first member of `e` that fails its check as an element of `lista`, or NENHUM when
// every one passes. No date and time may be later than `agora` (the till's clock) plus
// ADIANTAMENTO_TOLERADO_S; an invalid `agora` sets no limit.
Campo verificar(Lista lista, const Elemento &e, const QDateTime &agora);

// Whether till `posto` is the till of series `serie`. A series code of this system is the
// year and the store id (two digits or more each), the till (two digits or more) and the
// revision letters ("260401A": till 01); a series of another form names no till and
// fits any.
bool postoDaSerie(const QString &serie, qint64 posto);

// Whether `t` is a real calendar date "yyyy-MM-dd", a real time "HH:mm:ss", or both joined
// by a blank or a "T"; *dia receives the date.
bool dataValida(const QString &t, QDate *dia);
bool horaValida(const QString &t);
bool dataHoraValida(const QString &t, QDate *dia);

} // namespace VerificacaoHistorico
