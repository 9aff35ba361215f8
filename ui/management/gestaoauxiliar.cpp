#include "ui/management/gestaoauxiliar.h"

#include "app/i18n.h"
#include "app/modal.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gestao {

const char *const estiloTituloSeccao = "color: #9ca3af; font-size: 12px; font-weight: bold; letter-spacing: .5px; "
                                       "background: transparent; border: none;";
const char *const estiloAviso = "color: #6b7280; font-size: 12px; background: transparent; border: none;";

QString t(const char *chave, const QVariantMap &vars)
{
    return I18n::t(QString::fromLatin1(chave), vars);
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

QLabel *criarLinhaValor(QVBoxLayout *destino, QLabel *nome, int tamanhoFonte)
{
    auto *linha = new QWidget;
    linha->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(nome);
    layout->addStretch(1);
    auto *valor = new QLabel(QStringLiteral("—"));
    valor->setStyleSheet(QStringLiteral("color: #f3f4f6; font-size: %1px; font-weight: bold; background: transparent; "
                                        "border: none;")
                             .arg(tamanhoFonte));
    valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valor->setWordWrap(true);
    layout->addWidget(valor, 0, Qt::AlignRight);
    destino->addWidget(linha);
    return valor;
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

CursorEspera::CursorEspera()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CursorEspera::~CursorEspera()
{
    QApplication::restoreOverrideCursor();
}

QFormLayout *montarDialogoEditor(QDialog &dialogo, const char *nome, const QString &titulo, int larguraMinima,
    const QString &estiloDialogo, const QString &estiloBotoes)
{
    dialogo.setObjectName(QString::fromLatin1(nome));
    dialogo.setWindowTitle(titulo);
    dialogo.setMinimumWidth(larguraMinima);
    dialogo.setStyleSheet(estiloDialogo);

    auto *exterior = new QVBoxLayout(&dialogo);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    auto *rolagem = new QScrollArea(&dialogo);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto *conteudo = new QWidget;
    auto *formulario = new QFormLayout(conteudo);
    formulario->setSpacing(12);
    formulario->setContentsMargins(20, 20, 20, 16);
    rolagem->setWidget(conteudo);
    exterior->addWidget(rolagem, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, &dialogo);
    botoes->setObjectName(QStringLiteral("botoesDialogo"));
    botoes->button(QDialogButtonBox::Save)->setText(t("comum.guardar"));
    botoes->button(QDialogButtonBox::Cancel)->setText(t("comum.cancelar"));
    botoes->setStyleSheet(estiloBotoes);
    botoes->setContentsMargins(20, 8, 20, 16);
    QObject::connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    exterior->addWidget(botoes);
    return formulario;
}

QTableWidgetItem *celulaComId(const QString &texto, int id)
{
    auto *item = new QTableWidgetItem(texto);
    item->setData(Qt::UserRole, id);
    return item;
}

QTableWidgetItem *celulaCentrada(const QString &texto)
{
    auto *item = new QTableWidgetItem(texto);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QString textoEstado(bool ativo)
{
    return ativo ? t("gestao.estado_ativo") : t("gestao.estado_inativo");
}

int idDaLinha(const QTableWidget *tabela, int linha)
{
    const QTableWidgetItem *item = tabela->item(linha, 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString nomeDaLinha(const QTableWidget *tabela, int linha)
{
    const QTableWidgetItem *item = tabela->item(linha, 0);
    return item ? item->text() : QString();
}

void selecionarPorValor(QComboBox *combo, const QVariant &valor)
{
    const int indice = combo->findData(valor);
    combo->setCurrentIndex(indice >= 0 ? indice : 0);
}

QString paginaTeste(const QString &identificacao, const QString &destino)
{
    return QStringList {
        QStringLiteral("================================"),
        QStringLiteral("     TESTE DE IMPRESSAO"),
        QStringLiteral("================================"),
        identificacao,
        QStringLiteral("Destino: ") + destino,
        QStringLiteral("--------------------------------"),
        QStringLiteral("Se consegues ler isto, a ligacao"),
        QStringLiteral("a esta impressora esta OK."),
        QStringLiteral("--------------------------------"),
    }
        .join(QLatin1Char('\n'));
}

} // namespace gestao
