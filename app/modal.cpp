#include "app/modal.h"

#include <QDialog>

namespace {
RespostaModal &respostaAtual()
{
    static RespostaModal resposta;
    return resposta;
}
} // namespace

int executarModal(QDialog *dialogo)
{
    if (RespostaModal &r = respostaAtual())
        return r(dialogo);
    return dialogo->exec();
}

RespostaModal definirRespostaModal(RespostaModal resposta)
{
    RespostaModal anterior = respostaAtual();
    respostaAtual() = std::move(resposta);
    return anterior;
}
