#pragma once

// Money is a double in currency units, rounded to cents before it is stored or compared.

#include <QtGlobal>

class QString;

// Cents of an amount, rounded as a decimal amount with halves away from zero:
// 1.005 gives 101 and 2.675 gives 268, although neither is exact in binary. Not a number
// gives 0; beyond the 64-bit range the count saturates at its largest magnitude.
qint64 emCentimos(double valor);

// The amount of a count of cents.
inline double deCentimos(qint64 centimos) { return static_cast<double>(centimos) / 100.0; }

// The amount rounded to cents (halves away from zero, as above); a value of 1e15 or more
// in magnitude, infinity and not-a-number come back unchanged.
double arredondarCentimos(double valor);

// Two amounts are equal when their cents are.
inline bool mesmoValor(double a, double b) { return emCentimos(a) == emCentimos(b); }

// A price, quantity, rate or amount the till can work with: a finite number below 1e12
// either way, far from where a double stops counting cents exactly.
bool valorAceitavel(double valor);

// A quantity as the screens show it: a whole one without decimals, any other with its
// fraction (up to three decimals, trailing zeros left out) after ",": 2, 1,5, 0,375.
QString textoQuantidadeEcra(double quantidade);
