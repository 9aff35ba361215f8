// The history restore's reply read with RapidJSON's event (SAX) reader: in its iterative
// mode its stack lives on the heap, so no reply can overflow the program's own stack, and
// it says at every event how far into the body it has read, which is where each array is
// found again for the second reading.

#include "db/leitorhistorico.h"

#include "app/i18n.h"
#include "db/verificacaohistorico.h"

#include <QIODevice>

#include <rapidjson/reader.h>

#include <cstring>
#include <limits>
#include <vector>

using namespace VerificacaoHistorico;

namespace {

// How deep a reply may nest, as the JSON reader of the rest of the program allows.
const int PROFUNDIDADE_MAXIMA = 1024;

// The flags of the readings: a constant stack for both. The first checks the UTF-8 of the
// whole body, so the second need not; the second reads the numbers that it stores
// exactly, while the first only tells whole numbers from the rest.
constexpr unsigned LEITURA_VERIFICACAO = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
constexpr unsigned LEITURA_ELEMENTOS =
    rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseStopWhenDoneFlag;

// A read-only stream over a device, from a given position, in blocks. With
// `limitarTexto`, a text value longer than LIMITE_TEXTO_BYTES ends it.
class Fluxo
{
public:
    typedef char Ch;

    Fluxo(QIODevice *dispositivo, qint64 inicio, bool limitarTexto)
        : limitarTexto(limitarTexto)
        , dispositivo(dispositivo)
        , base(inicio)
    {
        valido = dispositivo->seek(inicio);
        encher();
    }

    bool valido = false;
    // A text value ran past LIMITE_TEXTO_BYTES: the stream ended there, so the reader
    // never holds more of it.
    bool excedido = false;

    Ch Peek() const { return pos < fim ? bloco[pos] : '\0'; }
    Ch Take()
    {
        const Ch c = Peek();
        if (pos < fim && ++pos == fim)
            encher();
        if (escapando) {
            escapando = false;
            if (c == 'u')
                mendarSurrogate();
        } else if (c == '\\') {
            escapando = true;
        } else if (c == '"' && limitarTexto) {
            dentroTexto = !dentroTexto;
            noTexto = 0;
            return c;
        }
        if (dentroTexto && ++noTexto > LeitorHistorico::LIMITE_TEXTO_BYTES)
            parar();
        return c;
    }
    size_t Tell() const { return size_t(base + pos); }

    // Skips the white space and the colon between a member's name and its value.
    void saltarDoisPontos()
    {
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r' || Peek() == ':')
            Take();
    }

    // Writing is never asked of a stream that is only read.
    Ch *PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch *) { return 0; }

private:
    void encher()
    {
        base += fim;
        pos = 0;
        fim = valido ? qMax<qint64>(0, dispositivo->read(bloco, sizeof bloco)) : 0;
    }

    // Keeps at least n bytes ahead in the block (fewer only at the end of the body).
    void garantir(qint64 n)
    {
        if (fim - pos >= n || !valido)
            return;
        std::memmove(bloco, bloco + pos, size_t(fim - pos));
        base += pos;
        fim -= pos;
        pos = 0;
        fim += qMax<qint64>(0, dispositivo->read(bloco + fim, qint64(sizeof bloco) - fim));
    }

    // The four hex digits at `em` as a code unit, or -1.
    int unidade(qint64 em) const
    {
        if (em + 4 > fim)
            return -1;
        bool ok = false;
        const int u = QByteArray::fromRawData(bloco + em, 4).toInt(&ok, 16);
        return ok ? u : -1;
    }

    // Right after the "\u" of an escape: a surrogate without its partner would stop the
    // reader or store bytes that are not UTF-8, so its four digits become "FFFD" (U+FFFD),
    // as the rest of the program mends such texts. The body keeps its length, so every
    // position noted in the first reading stays true.
    void mendarSurrogate()
    {
        if (segundaMetade) {
            segundaMetade = false;
            return;
        }
        garantir(10);
        const int u = unidade(pos);
        if (u < 0xD800 || u > 0xDFFF)
            return;
        if (u <= 0xDBFF && pos + 10 <= fim && bloco[pos + 4] == '\\' && bloco[pos + 5] == 'u') {
            const int par = unidade(pos + 6);
            if (par >= 0xDC00 && par <= 0xDFFF) {
                segundaMetade = true;
                return;
            }
        }
        std::memcpy(bloco + pos, "FFFD", 4);
    }

    // Ends the stream here: the reader then sees a body that breaks off.
    void parar()
    {
        excedido = true;
        valido = false;
        fim = pos;
    }

    const bool limitarTexto;
    bool escapando = false;
    bool segundaMetade = false;
    bool dentroTexto = false;
    qint64 noTexto = 0;

    QIODevice *dispositivo;
    qint64 base;
    qint64 pos = 0;
    qint64 fim = 0;
    char bloco[1 << 16];
};

QString texto(const char *s, rapidjson::SizeType n)
{
    return QString::fromUtf8(s, int(n));
}

// The first reading: the envelope, where each top-level array begins, and the check of
// every element of the four restored arrays (the members it reads collected as they come,
// the check made at the element's end). Only the first element that fails is told; the
// reading goes on, so that "ok" and "erro" are known wherever they stand.
class Envelope : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Envelope>
{
public:
    Envelope(const Fluxo &fluxo, const QDateTime &agora)
        : fluxo(fluxo)
        , agora(agora)
    {
    }

    bool raizObjeto = false;
    bool aceite = false;
    QString erro;
    QString recusa;
    std::map<QString, qint64> posicoes;
    std::map<QString, int> elementos;

    bool Null() { return membro(Membro::Tipo::Nulo) && valor(Valor::Outro); }
    bool Bool(bool b) { return membro(Membro::Tipo::Outro) && valor(b ? Valor::Verdadeiro : Valor::Outro); }
    bool Int(int i) { return membro(Membro::Tipo::Inteiro, i) && valor(Valor::Outro); }
    bool Uint(unsigned u) { return membro(Membro::Tipo::Inteiro, qint64(u)) && valor(Valor::Outro); }
    bool Int64(int64_t i) { return membro(Membro::Tipo::Inteiro, i) && valor(Valor::Outro); }
    bool Uint64(uint64_t u)
    {
        const bool cabe = u <= uint64_t(std::numeric_limits<qint64>::max());
        return membro(Membro::Tipo::Inteiro, cabe ? qint64(u) : 0, !cabe) && valor(Valor::Outro);
    }
    bool Double(double) { return membro(Membro::Tipo::Outro) && valor(Valor::Outro); }
    bool String(const char *s, rapidjson::SizeType n, bool)
    {
        if (profundidade == 1 && chave == QLatin1String("erro")) {
            erro = texto(s, n);
            erroLido = true;
        }
        if (campoAtual != NENHUM && profundidade == 3) {
            elemento.membros[campoAtual].texto = texto(s, n);
            membro(Membro::Tipo::Texto);
        }
        return valor(Valor::Texto);
    }
    bool StartObject()
    {
        if (profundidade == 2 && lista)
            elemento.limpar();
        return membro(Membro::Tipo::Outro) && valor(Valor::Objeto) && ++profundidade <= PROFUNDIDADE_MAXIMA;
    }
    bool Key(const char *s, rapidjson::SizeType n, bool)
    {
        if (profundidade == 1) {
            chave = texto(s, n);
            posicaoChave = qint64(fluxo.Tell());
        } else if (profundidade == 3 && lista) {
            campoAtual = campoDe(s, n);
        }
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        --profundidade;
        if (profundidade == 2 && lista)
            verificarElemento();
        return true;
    }
    bool StartArray()
    {
        const bool elementoArray = profundidade == 2 && lista;
        if (!membro(Membro::Tipo::Outro) || !valor(Valor::Array) || ++profundidade > PROFUNDIDADE_MAXIMA)
            return false;
        // An element that is no object counts as an empty one.
        if (elementoArray) {
            elemento.limpar();
            verificarElemento();
        }
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        --profundidade;
        return true;
    }

private:
    enum class Valor { Verdadeiro, Texto, Objeto, Array, Outro };

    // A value begins at the current depth. A member named twice counts as it is last given.
    bool valor(Valor v)
    {
        if (profundidade == 0) {
            raizObjeto = v == Valor::Objeto;
            return raizObjeto;
        }
        if (profundidade == 1) {
            if (chave == QLatin1String("ok"))
                aceite = v == Valor::Verdadeiro;
            if (chave == QLatin1String("erro") && !erroLido)
                erro = QString();
            erroLido = false;
            arrayAtual = nullptr;
            lista = nullptr;
            if (v == Valor::Array) {
                posicoes[chave] = posicaoChave;
                elementos[chave] = 0;
                arrayAtual = &elementos[chave];
                for (const Lista &l : LISTAS) {
                    if (chave == QLatin1String(nomeDe(l)))
                        lista = &l;
                }
            } else {
                posicoes.erase(chave);
                elementos.erase(chave);
            }
        } else if (profundidade == 2 && arrayAtual) {
            ++*arrayAtual;
            // A scalar element counts as an empty object.
            if (lista && v != Valor::Objeto && v != Valor::Array) {
                elemento.limpar();
                verificarElemento();
            }
        }
        return true;
    }

    // A member of an element of a checked array: its value as met, when a check reads it.
    // A value that is an object or an array counts as "other".
    bool membro(Membro::Tipo tipo, qint64 inteiro = 0, bool foraDeAlcance = false)
    {
        if (profundidade == 3 && campoAtual != NENHUM) {
            Membro &m = elemento.membros[campoAtual];
            m.tipo = tipo;
            m.inteiro = inteiro;
            m.foraDeAlcance = foraDeAlcance;
            campoAtual = NENHUM;
        }
        return true;
    }

    // The end of an element of a checked array: the first that fails is told.
    void verificarElemento()
    {
        campoAtual = NENHUM;
        if (!recusa.isEmpty())
            return;
        const Campo falha = verificar(*lista, elemento, agora);
        if (falha == NENHUM)
            return;
        QString nome = QStringLiteral("%1[%2]").arg(QLatin1String(nomeDe(*lista))).arg(*arrayAtual);
        const Membro &uid = elemento.membros[Uid];
        if (uid.tipo == Membro::Tipo::Texto && !uid.texto.isEmpty())
            nome += QStringLiteral(" (uid %1)").arg(uid.texto.left(64));
        recusa = I18n::t(QStringLiteral("sync.erro_restauro_campo"),
                         {{QStringLiteral("elemento"), nome}, {QStringLiteral("campo"), QLatin1String(nomeDe(falha))}});
    }

    static constexpr Lista LISTAS[] = {Lista::Documentos, Lista::Consultas, Lista::Sessoes, Lista::Movimentos};

    const Fluxo &fluxo;
    const QDateTime agora;
    const Lista *lista = nullptr;
    Campo campoAtual = NENHUM;
    Elemento elemento;
    int profundidade = 0;
    QString chave;
    qint64 posicaoChave = -1;
    bool erroLido = false;
    int *arrayAtual = nullptr;
};

// The members of one level (an element, or one of its lines) in slot order. Servers
// send every element's members in the same order, so the slot after the last one found is
// tried first; any other order still finds them, member by member.
class Membros
{
public:
    explicit Membros(const QByteArrayList &nomes)
        : nomes(nomes)
    {
    }
    int tamanho() const { return int(nomes.size()); }
    // The slot of the member named by the n bytes at s, or -1.
    int slot(const char *s, rapidjson::SizeType n)
    {
        const int total = int(nomes.size());
        for (int k = 0; k < total; ++k) {
            const int i = (proximo + k) % total;
            const QByteArray &nome = nomes.at(i);
            if (nome.size() == qsizetype(n) && std::memcmp(nome.constData(), s, n) == 0) {
                proximo = i + 1 == total ? 0 : i + 1;
                return i;
            }
        }
        return -1;
    }

private:
    const QByteArrayList &nomes;
    int proximo = 0;
};

} // namespace

// The second reading of one array: each element read into its slots and handed over.
// Depth counts from the array: 1 inside it, 2 inside an element, 3 inside its "linhas",
// 4 inside a line; any other object or array is a value that reads as null.
class LeitorElementos : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LeitorElementos>
{
public:
    LeitorElementos(const FormatoElemento &formato, const std::function<bool(ElementoHistorico &)> &porElemento)
        : doElemento(formato.membros)
        , daLinha(formato.membrosLinha)
        , porElemento(porElemento)
    {
        elemento.valores.resize(std::size_t(doElemento.tamanho()));
    }

    bool Null() { return valor(QVariant()); }
    bool Bool(bool b) { return valor(int(b)); }
    bool Int(int i) { return valor(qlonglong(i)); }
    bool Uint(unsigned u) { return valor(qlonglong(u)); }
    bool Int64(int64_t i) { return valor(qlonglong(i)); }
    bool Uint64(uint64_t u)
    {
        // Beyond a 64-bit integer a number is a double, as the program's JSON reader has it.
        if (u <= uint64_t(std::numeric_limits<qint64>::max()))
            return valor(qlonglong(u));
        return valor(double(u));
    }
    bool Double(double d) { return valor(d); }
    bool String(const char *s, rapidjson::SizeType n, bool)
    {
        // Only a text that goes into a slot is made.
        if (slot >= 0 && alvo())
            return valor(texto(s, n));
        return valor(QVariant());
    }
    bool Key(const char *s, rapidjson::SizeType n, bool)
    {
        if (profundidade == 2) {
            slot = doElemento.slot(s, n);
            chaveLinhas = daLinha.tamanho() > 0 && n == 6 && std::memcmp(s, "linhas", 6) == 0;
        } else if (profundidade == 4 && emLinhas) {
            slot = daLinha.slot(s, n);
        }
        return true;
    }
    bool StartObject()
    {
        if (profundidade == 0)
            return false; // the member is no array
        if (profundidade == 1)
            comecarElemento();
        else if (profundidade == 3 && emLinhas)
            comecarLinha();
        else
            valor(QVariant());
        ++profundidade;
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        --profundidade;
        return profundidade != 1 || entregar();
    }
    bool StartArray()
    {
        if (profundidade == 1)
            comecarElemento(); // an element that is no object: one without members
        else if (profundidade == 2 && chaveLinhas)
            emLinhas = true;
        else if (profundidade == 3 && emLinhas)
            comecarLinha(); // a line that is no object: one without members
        else if (profundidade > 0)
            valor(QVariant());
        ++profundidade;
        return true;
    }
    bool EndArray(rapidjson::SizeType)
    {
        --profundidade;
        if (profundidade == 2)
            emLinhas = false;
        return profundidade != 1 || entregar();
    }

private:
    // Whether a value at this depth belongs in a slot: a member of the element, or of one
    // of its lines.
    bool alvo() const { return profundidade == 2 || (profundidade == 4 && emLinhas); }

    bool valor(const QVariant &v)
    {
        if (profundidade == 1) {
            comecarElemento(); // a scalar element: one without members
            return entregar();
        }
        if (profundidade == 3 && emLinhas) {
            comecarLinha();
            return true;
        }
        if (slot >= 0 && alvo()) {
            if (profundidade == 2)
                elemento.valores[std::size_t(slot)] = v;
            else
                elemento.valoresLinhas[std::size_t(elemento.nLinhas - 1)][std::size_t(slot)] = v;
        }
        slot = -1;
        return true;
    }

    void comecarElemento()
    {
        for (QVariant &v : elemento.valores)
            v = QVariant();
        elemento.nLinhas = 0;
        slot = -1;
        chaveLinhas = false;
        emLinhas = false;
    }

    void comecarLinha()
    {
        const std::size_t l = std::size_t(elemento.nLinhas++);
        if (elemento.valoresLinhas.size() <= l) {
            elemento.valoresLinhas.emplace_back(std::size_t(daLinha.tamanho()));
        } else {
            for (QVariant &v : elemento.valoresLinhas[l])
                v = QVariant();
        }
        slot = -1;
    }

    bool entregar() { return porElemento(elemento); }

    Membros doElemento;
    Membros daLinha;
    const std::function<bool(ElementoHistorico &)> &porElemento;
    ElementoHistorico elemento;
    int profundidade = 0;
    int slot = -1;
    bool chaveLinhas = false;
    bool emLinhas = false;
};


LeitorHistorico::LeitorHistorico(QIODevice *fonte, const QDateTime &agora)
    : fonte(fonte)
{
    Fluxo fluxo(fonte, 0, true);
    Envelope envelope(fluxo, agora);
    rapidjson::Reader leitor;
    const bool lido = fluxo.valido && leitor.Parse<LEITURA_VERIFICACAO>(fluxo, envelope);
    if (fluxo.excedido) {
        excessivo = true;
        textoRecusa = I18n::t(QStringLiteral("sync.erro_restauro_texto_longo"),
                              {{QStringLiteral("limite"), QStringLiteral("%1 MB").arg(LIMITE_TEXTO_BYTES >> 20)}});
        return;
    }
    if (!lido || !envelope.raizObjeto)
        return;
    aceite = envelope.aceite;
    textoErro = envelope.erro;
    textoRecusa = envelope.recusa;
    for (const auto &p : envelope.posicoes)
        arrays[p.first] = Membro{p.second, envelope.elementos[p.first]};
}

int LeitorHistorico::contar(const QString &membro) const
{
    const auto it = arrays.find(membro);
    return it == arrays.end() ? 0 : it->second.elementos;
}

bool LeitorHistorico::percorrer(const QString &membro, const FormatoElemento &formato,
                                const std::function<bool(ElementoHistorico &)> &porElemento) const
{
    const auto it = arrays.find(membro);
    if (it == arrays.end())
        return true;
    Fluxo fluxo(fonte, it->second.posicao, false);
    if (!fluxo.valido)
        return false;
    fluxo.saltarDoisPontos();
    LeitorElementos elementos(formato, porElemento);
    rapidjson::Reader leitor;
    return bool(leitor.Parse<LEITURA_ELEMENTOS>(fluxo, elementos));
}
