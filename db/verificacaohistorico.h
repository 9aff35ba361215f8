#pragma once

// The checks of a history reply's elements, made before anything of the reply is written:
// the numbers that the till's numbering continues from, the dates and times that the
// never-backwards rule of the next document copies forward, and a document type's number
// against its code. The reader (leitorhistorico.cpp) collects the members named here as it
// meets them and asks at the end of each element.

#include <QDate>
#include <QString>

#include <cstddef>

namespace VerificacaoHistorico {

// The four arrays of the reply whose elements are checked.
enum class Lista { Documentos, Consultas, Sessoes, Movimentos };

// The members that the checks read.
enum Campo { Numero, TipoDoc, DocType, DDoc, HDoc, DataAbertura, DataFecho, D, H, Uid, NENHUM };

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

// The first member of `e` that fails its check as an element of `lista`, or NENHUM when
// every one passes. Dates may be no later than the day after `hoje`.
Campo verificar(Lista lista, const Elemento &e, const QDate &hoje);

// Whether `t` is a real calendar date "yyyy-MM-dd", a real time "HH:mm:ss", or both joined
// by a blank or a "T"; *dia receives the date.
bool dataValida(const QString &t, QDate *dia);
bool horaValida(const QString &t);
bool dataHoraValida(const QString &t, QDate *dia);

} // namespace VerificacaoHistorico
