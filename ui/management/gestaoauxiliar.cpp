#include "ui/management/gestaoauxiliar.h"

#include "app/i18n.h"
#include "app/modal.h"

#include <QDateEdit>
#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace gestao {

const char *const estiloTituloSeccao = "color: #9ca3af; font-size: 12px; font-weight: bold; letter-spacing: .5px; "
                                       "background: transparent; border: none;";
const char *const estiloAviso = "color: #6b7280; font-size: 12px; background: transparent; border: none;";

QString t(const char *chave, const QVariantMap &vars)
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

void mostrarMensagem(
    QWidget *pai, QMessageBox::Icon icone, const QString &titulo, const QString &texto, const char *nomeObjeto)
{
    QMessageBox caixa(icone, titulo, texto, QMessageBox::Ok, pai);
    caixa.setObjectName(QString::fromLatin1(nomeObjeto));
    executarModal(&caixa);
}

QDateEdit *criarCampoData(const QDate &data, const char *nomeObjeto, QWidget *pai)
{
    auto *campo = new QDateEdit(data, pai);
    campo->setObjectName(QString::fromLatin1(nomeObjeto));
    campo->setCalendarPopup(true);
    campo->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    campo->setStyleSheet(QStringLiteral(
        "QDateEdit { background: #1f2937; border: 1px solid #374151; border-radius: 6px; color: #f3f4f6; "
        "padding: 6px 10px; font-size: 13px; }"));
    return campo;
}

QFrame *criarSeparador(const char *estilo, QWidget *pai)
{
    auto *linha = new QFrame(pai);
    linha->setFixedHeight(1);
    linha->setStyleSheet(QString::fromLatin1(estilo));
    return linha;
}

QVBoxLayout *criarConteudoRolante(QWidget *pagina, const char *nomeObjeto, int espacamento)
{
    auto *layoutPagina = new QVBoxLayout(pagina);
    layoutPagina->setContentsMargins(0, 0, 0, 0);
    layoutPagina->setSpacing(0);

    auto *rolagem = new QScrollArea(pagina);
    rolagem->setObjectName(QString::fromLatin1(nomeObjeto));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    layoutPagina->addWidget(rolagem, 1);

    auto *conteudo = new QWidget;
    conteudo->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *layout = new QVBoxLayout(conteudo);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(espacamento);
    layout->setAlignment(Qt::AlignTop);
    rolagem->setWidget(conteudo);
    return layout;
}

} // namespace gestao
