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
        // Not quit(): that asks every window to close first, and the main window's close
        // asks whether to leave; the program has already said it ends.
        QCoreApplication::exit(0);
}

std::function<void()> definirTerminarAplicacao(std::function<void()> acao)
{
    std::function<void()> anterior = acaoAtual();
    acaoAtual() = std::move(acao);
    return anterior;
}
