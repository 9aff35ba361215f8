#include "db/verificacaohistorico.h"

#include <cstring>
#include <iterator>

namespace VerificacaoHistorico {

namespace {

struct Nome {
    const char *texto;
    std::size_t tamanho;
};
constexpr Nome NOMES[NENHUM] = {{"numero", 6}, {"tipo_doc", 8},       {"doc_type", 8},    {"doc_serie", 9},
                                {"posto", 5},  {"d_doc", 5},          {"h_doc", 5},       {"data_abertura", 13},
                                {"data_fecho", 10}, {"d", 1},         {"h", 1},           {"uid", 3}};

// The document types that each numbered table holds: type number and code.
struct TipoDocumento {
    int numero;
    const char *codigo;
};
const TipoDocumento TIPOS_DOCS[] = {{1, "FS"}, {2, "FR"}};
const TipoDocumento TIPOS_CONSULTAS[] = {{10, "CM"}};

// The `n` decimal digits at `i` as a number, or -1.
int digitos(const QString &t, int i, int n)
{
    int v = 0;
    for (int k = i; k < i + n; ++k) {
        const char16_t c = t.at(k).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool presente(const Membro &m)
{
    return m.tipo != Membro::Tipo::Ausente && m.tipo != Membro::Tipo::Nulo;
}

bool numeroEntre(const Membro &m, qint64 minimo, qint64 maximo)
{
    return m.tipo == Membro::Tipo::Inteiro && !m.foraDeAlcance && m.inteiro >= minimo && m.inteiro <= maximo;
}

// The latest moment a restored element may carry, "yyyy-MM-dd HH:mm:ss", which compares
// as text; empty for no limit.
QString limiteDe(const QDateTime &agora)
{
    return agora.isValid() ? agora.addSecs(ADIANTAMENTO_TOLERADO_S).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           : QString();
}

bool ate(const QString &momento, const QString &limite)
{
    return limite.isEmpty() || momento <= limite.left(momento.size());
}

bool dataAte(const Membro &m, const QString &limite)
{
    QDate dia;
    return m.tipo == Membro::Tipo::Texto && dataValida(m.texto, &dia) && ate(m.texto, limite);
}

bool hora(const Membro &m)
{
    return m.tipo == Membro::Tipo::Texto && horaValida(m.texto);
}

// A date and a time that have passed their own checks, together no later than the limit.
bool momentoAte(const Membro &data, const Membro &horaDoDia, const QString &limite)
{
    return ate(data.texto + QLatin1Char(' ') + horaDoDia.texto, limite);
}

// An optional moment ("yyyy-MM-dd HH:mm:ss", or with a "T"): missing or null passes.
bool momentoOpcional(const Membro &m, const QString &limite)
{
    QDate dia;
    if (!presente(m))
        return true;
    if (m.tipo != Membro::Tipo::Texto || !dataHoraValida(m.texto, &dia))
        return false;
    QString momento = m.texto;
    momento[10] = QLatin1Char(' ');
    return ate(momento, limite);
}

// A numbered element: its number, its type number and code in agreement, its till and
// series in agreement, its date and time.
Campo verificarNumerado(const Elemento &e, const TipoDocumento *tipos, std::size_t nTipos, const QString &limite)
{
    if (!numeroEntre(e.membros[Numero], 1, NUMERO_MAXIMO))
        return Numero;
    const Membro &tipo = e.membros[TipoDoc];
    const TipoDocumento *conhecido = nullptr;
    for (std::size_t i = 0; i < nTipos && tipo.tipo == Membro::Tipo::Inteiro && !tipo.foraDeAlcance; ++i) {
        if (tipos[i].numero == tipo.inteiro)
            conhecido = &tipos[i];
    }
    if (!conhecido)
        return TipoDoc;
    const Membro &codigo = e.membros[DocType];
    if (codigo.tipo != Membro::Tipo::Texto || codigo.texto != QLatin1String(conhecido->codigo))
        return DocType;
    // The numbering counts per series, type and till: a row of another till in this
    // till's series would not count, and the till would issue its identity again.
    const Membro &posto = e.membros[Posto];
    if (!numeroEntre(posto, 1, 2147483647))
        return Posto;
    const Membro &serie = e.membros[DocSerie];
    if (serie.tipo == Membro::Tipo::Texto && !postoDaSerie(serie.texto, posto.inteiro))
        return Posto;
    if (!dataAte(e.membros[DDoc], limite))
        return DDoc;
    if (!hora(e.membros[HDoc]) || !momentoAte(e.membros[DDoc], e.membros[HDoc], limite))
        return HDoc;
    return NENHUM;
}

} // namespace

Campo campoDe(const char *nome, std::size_t n)
{
    for (int c = 0; c < NENHUM; ++c) {
        if (NOMES[c].tamanho == n && std::memcmp(NOMES[c].texto, nome, n) == 0)
            return Campo(c);
    }
    return NENHUM;
}

const char *nomeDe(Campo campo)
{
    return campo < NENHUM ? NOMES[campo].texto : "";
}

const char *nomeDe(Lista lista)
{
    switch (lista) {
    case Lista::Documentos:
        return "docs";
    case Lista::Consultas:
        return "consultas";
    case Lista::Sessoes:
        return "caixa_sessoes";
    case Lista::Movimentos:
        break;
    }
    return "caixa_movimentos";
}

bool dataValida(const QString &t, QDate *dia)
{
    if (t.size() != 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return false;
    const int a = digitos(t, 0, 4), m = digitos(t, 5, 2), d = digitos(t, 8, 2);
    if (a < 1 || m < 0 || d < 0)
        return false;
    *dia = QDate(a, m, d);
    return dia->isValid();
}

bool horaValida(const QString &t)
{
    if (t.size() != 8 || t.at(2) != QLatin1Char(':') || t.at(5) != QLatin1Char(':'))
        return false;
    const int h = digitos(t, 0, 2), m = digitos(t, 3, 2), s = digitos(t, 6, 2);
    return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

bool dataHoraValida(const QString &t, QDate *dia)
{
    return t.size() == 19 && (t.at(10) == QLatin1Char(' ') || t.at(10) == QLatin1Char('T'))
           && dataValida(t.left(10), dia) && horaValida(t.mid(11));
}

bool postoDaSerie(const QString &serie, qint64 posto)
{
    int digitos = 0;
    while (digitos < serie.size() && serie.at(digitos) >= QLatin1Char('0') && serie.at(digitos) <= QLatin1Char('9'))
        ++digitos;
    int letras = digitos;
    while (letras < serie.size() && serie.at(letras) >= QLatin1Char('A') && serie.at(letras) <= QLatin1Char('Z'))
        ++letras;
    if (digitos < 6 || letras == digitos || letras != serie.size())
        return true;
    const QString doPosto = QString::number(posto).rightJustified(2, QLatin1Char('0'));
    // What is left before the till's digits must still hold the year and the store id.
    return serie.left(digitos).endsWith(doPosto) && digitos - doPosto.size() >= 4;
}

Campo verificar(Lista lista, const Elemento &e, const QDateTime &agora)
{
    const QString limite = limiteDe(agora);
    switch (lista) {
    case Lista::Documentos:
        return verificarNumerado(e, TIPOS_DOCS, std::size(TIPOS_DOCS), limite);
    case Lista::Consultas:
        return verificarNumerado(e, TIPOS_CONSULTAS, std::size(TIPOS_CONSULTAS), limite);
    case Lista::Sessoes:
        if (!momentoOpcional(e.membros[DataAbertura], limite))
            return DataAbertura;
        if (!momentoOpcional(e.membros[DataFecho], limite))
            return DataFecho;
        return NENHUM;
    case Lista::Movimentos:
        break;
    }
    // A cash movement: its day, and its time and document number when it has them.
    if (!dataAte(e.membros[D], limite))
        return D;
    if (presente(e.membros[H]) && (!hora(e.membros[H]) || !momentoAte(e.membros[D], e.membros[H], limite)))
        return H;
    if (presente(e.membros[Numero]) && !numeroEntre(e.membros[Numero], 0, 2147483647))
        return Numero;
    return NENHUM;
}

} // namespace VerificacaoHistorico
