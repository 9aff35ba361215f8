#include "app/dinheiro.h"

#include <cmath>
#include <cstdio>
#include <cstring>

qint64 emCentimos(double valor)
{
    if (!std::isfinite(valor))
        return 0;
    // Round the decimal amount the value stands for ("1.005"), not its binary
    // neighbour (1.00499999...): 15 significant digits recover that decimal text.
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.15g", std::fabs(valor));
    if (std::strchr(texto, 'e'))
        return std::llround(valor * 100.0);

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
    if (!std::isfinite(valor))
        return valor;
    return static_cast<double>(emCentimos(valor)) / 100.0;
}
