/*
 * The C++ side and the shell script it installs talk through small files in the temporary folder:
 * codigo, stderr and demora tell the script how to answer, while chamadas, args and bytes carry
 * back what it saw. The answer files stay for as long as the object lives, so a setting holds for
 * every later run.
 */
#include "support/lpfalso.h"

#include <QFile>

namespace {

// Arguments are stored NUL-separated so that any text survives the round trip.
const char *const scriptLp = R"SH(#!/bin/sh
d=$(dirname "$0")
n=$(cat "$d/chamadas" 2>/dev/null || echo 0)
echo $((n + 1)) > "$d/chamadas"
: > "$d/args"
ultimo=
for a in "$@"; do
  printf '%s\0' "$a" >> "$d/args"
  ultimo=$a
done
rm -f "$d/bytes"
[ -n "$ultimo" ] && [ -f "$ultimo" ] && cp "$ultimo" "$d/bytes"
if [ -f "$d/demora" ]; then
  exec sleep "$(cat "$d/demora")"
fi
if [ -f "$d/stderr" ]; then
  cat "$d/stderr" >&2
fi
if [ -f "$d/codigo" ]; then
  exit "$(cat "$d/codigo")"
fi
echo "request id is falsa-1 (1 file(s))"
exit 0
)SH";

} // namespace

LpFalso::LpFalso()
{
    if (!dir.isValid())
        return;
    QFile f(dir.filePath(QStringLiteral("lp")));
    if (!f.open(QIODevice::WriteOnly) || f.write(scriptLp) < 0)
        return;
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH is touched only once the script is in place; pronto tells the destructor whether there
    // is anything to restore.
    pathAnterior = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + pathAnterior);
    pronto = true;
}

LpFalso::~LpFalso()
{
    if (pronto)
        qputenv("PATH", pathAnterior);
}

void LpFalso::escrever(const QString &nome, const QByteArray &conteudo)
{
    QFile f(dir.filePath(nome));
    if (f.open(QIODevice::WriteOnly))
        f.write(conteudo);
}

QByteArray LpFalso::ler(const QString &nome) const
{
    QFile f(dir.filePath(nome));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void LpFalso::definirFalha(int codigo, const QString &mensagemErro)
{
    escrever(QStringLiteral("codigo"), QByteArray::number(codigo));
    escrever(QStringLiteral("stderr"), mensagemErro.toUtf8());
}

// The script looks at demora first and then becomes sleep, so a delay hides a failure set
// alongside it.
void LpFalso::definirDemora(int segundos)
{
    escrever(QStringLiteral("demora"), QByteArray::number(segundos));
}

int LpFalso::chamadas() const
{
    return ler(QStringLiteral("chamadas")).trimmed().toInt();
}

QStringList LpFalso::argumentos() const
{
    QByteArray bruto = ler(QStringLiteral("args"));
    // The script ends each argument with a NUL; left in, the last one would make the split give an
    // extra empty entry.
    if (bruto.endsWith('\0'))
        bruto.chop(1);
    QStringList lista;
    // The file is tested, not bruto: one empty argument leaves a single NUL, so bruto is empty by
    // now and yet the list must hold one empty string. No arguments leave an empty file and an
    // empty list.
    if (!ler(QStringLiteral("args")).isEmpty()) {
        for (const QByteArray &a : bruto.split('\0'))
            lista.append(QString::fromUtf8(a));
    }
    return lista;
}

QByteArray LpFalso::bytes() const
{
    return ler(QStringLiteral("bytes"));
}

SemLpNoPath::SemLpNoPath()
{
    pathAnterior = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()));
}

SemLpNoPath::~SemLpNoPath()
{
    qputenv("PATH", pathAnterior);
}
