#include "app/dinheiro.h"

#include <QString>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

qint64 emCentimos(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    const double modulo = std::fabs(valor);
    if (modulo < 1e9) {
        // Below 1e9 the decimal text of 15 significant digits (below) lies within 5e-5 of a
        // cent of the value, and the product here within 2e-5 of a cent of the exact one:
        // unless the value lies within a thousandth of a cent of a half cent, it rounds to
        // the cents that text would, without printing it. A report rounds tens of
        // thousands of sums.
        const double centimos = modulo * 100.0;
        const double inteiros = std::floor(centimos);
        const double fracao = centimos - inteiros;
        if (std::fabs(fracao - 0.5) > 1e-3) {
            const qint64 c = static_cast<qint64>(inteiros) + (fracao > 0.5 ? 1 : 0);
            return valor < 0 ? -c : c;
        }
    }
    // Round the decimal amount the value stands for ("1.005"), not its binary
    // neighbour (1.00499999...): 15 significant digits recover that decimal text.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.15g", modulo);
    if (std::strchr(texto, 'e')) {
        // Beyond what 64 bits of cents hold the count saturates (llround would overflow).
        const double centimos = valor * 100.0;
        constexpr double limite = 9.2e18;
        if (centimos >= limite)
            return std::numeric_limits<qint64>::max();
        if (centimos <= -limite)
            return -std::numeric_limits<qint64>::max();
        return std::llround(centimos);
    }

    qint64 inteiro = 0;
    const char *p = texto;
    for (; *p && *p != '.'; ++p)
        inteiro = inteiro * 10 + (*p - '0');
    int casas[3] = {0, 0, 0};
    if (*p == '.') {
        ++p;
        for (int i = 0; i < 3 && p[i]; ++i)
            casas[i] = p[i] - '0';
    }
    qint64 centimos = inteiro * 100 + casas[0] * 10 + casas[1];
    if (casas[2] >= 5)
        ++centimos;
    return valor < 0 ? -centimos : centimos;
}

double arredondarCentimos(double valor)
{
    // A value this large has no cents left to round in a double (and its cents would not
    // fit the count above): it stays as it is.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
        return valor;
    return deCentimos(emCentimos(valor));
}

bool valorAceitavel(double valor)
{
    return std::isfinite(valor) && std::fabs(valor) < 1e12;
}

QString textoQuantidadeEcra(double quantidade)
{
    QString texto = QString::number(quantidade, 'f', 3);
    while (texto.endsWith(QLatin1Char('0')))
        texto.chop(1);
    if (texto.endsWith(QLatin1Char('.')))
        texto.chop(1);
    if (texto == QLatin1String("-0"))
        texto = QStringLiteral("0");
    return texto.replace(QLatin1Char('.'), QLatin1Char(','));
}
