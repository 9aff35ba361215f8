#include "app/saidaaplicacao.h"

#include <QCoreApplication>

namespace {
std::function<void()> &acaoAtual()
{
    static std::function<void()> acao;
    return acao;
}
} // namespace

void terminarAplicacao()
{
    if (const std::function<void()> &acao = acaoAtual())
        acao();
    else
        QCoreApplication::quit();
}

std::function<void()> definirTerminarAplicacao(std::function<void()> acao)
{
    std::function<void()> anterior = acaoAtual();
    acaoAtual() = std::move(acao);
    return anterior;
}
