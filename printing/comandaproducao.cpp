/*
 * Collects a ticket's lines in a list and joins them into one text, 32 columns wide for its rules
 * and centring; names and comments are neither wrapped nor cut. The date and quantity helpers also
 * serve the card dialog, so both forms show them alike.
 */
#include "printing/comandaproducao.h"

#include <QDateTime>
#include <QStringList>

#include <cmath>

namespace {

constexpr int larguraTalao = 32;

} // namespace

QString dataHoraProducao()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString textoQuantidadeProducao(double qtd)
{
    if (qtd == std::trunc(qtd))
        return QString::number(qint64(qtd));
    return QString::number(qtd, 'f', 2);
}

QString textoComandaProducao(const ComandaProducao &comanda, bool anulacao, const QString &mesa,
                             const QString &operador)
{
    const QString dataHora = dataHoraProducao();
    const QString regraIgual(larguraTalao, QLatin1Char('='));
    const QString regraTraco(larguraTalao, QLatin1Char('-'));

    QStringList linhas;
    linhas << regraIgual;
    // Eight blanks centre the 16-character mark in the 32 columns.
    if (anulacao)
        linhas << QString(8, QLatin1Char(' ')) + QStringLiteral("*** ANULACAO ***");
    const QString seccao = comanda.chave.toUpper();
    // Centres the heading: "BAR" gets (32 - 3) / 2 = 14 blanks. A key longer than the line gives a
    // negative margin, which counts as 0.
    const int margem = (larguraTalao - int(seccao.size())) / 2;
    linhas << QString(margem < 1 ? 0 : margem, QLatin1Char(' ')) + seccao;
    linhas << regraIgual;
    linhas << QStringLiteral("Mesa: %1  Op: %2").arg(mesa, operador);
    linhas << dataHora;
    linhas << regraTraco;
    const QString sinal = anulacao ? QStringLiteral("-") : QString();
    for (const LinhaProducao &l : comanda.linhas) {
        linhas << QStringLiteral("%1%2x %3").arg(sinal, textoQuantidadeProducao(l.qtd), l.designacao);
        if (!l.comentarios.trimmed().isEmpty())
            linhas << QStringLiteral("  > ") + l.comentarios;
    }
    linhas << regraTraco;
    return linhas.join(QLatin1Char('\n'));
}
