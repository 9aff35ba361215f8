#include "cash/caixarecibodialog.h"

#include "app/i18n.h"
#include "app/modal.h"
#include "cash/recibocaixa.h"
#include "db/db_caixa.h"
#include "printing/impressaodocumento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The frame every kind shares: frameless, modal, room for a receipt page.
void prepararJanela(QDialog *dialogo)
{
    dialogo->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    dialogo->setModal(true);
    dialogo->setMinimumWidth(480);
    dialogo->setMinimumHeight(680);
}

} // namespace

CaixaReciboDialog::CaixaReciboDialog(int sessaoId, const QString &operador, const QString &dataHora,
                                     double fundo, QWidget *parent)
    : QDialog(parent), tipo(0), sessaoId(sessaoId), operador(operador), dataHora(dataHora), fundo(fundo)
{
    prepararJanela(this);
    construirUi();
}

CaixaReciboDialog::CaixaReciboDialog(int sessaoId, const QString &abertaPor, const QString &dataAbertura,
                                     const QString &fechadaPor, const QString &dataFecho,
                                     const ResumoVendasPeriodo &resumo, double saldoEsperado,
                                     bool comContagem, double saldoContado, double diferenca,
                                     QWidget *parent)
    : QDialog(parent),
      tipo(1),
      sessaoId(sessaoId),
      abertaPor(abertaPor),
      fechadaPor(fechadaPor),
      dataAbertura(dataAbertura),
      dataFecho(dataFecho),
      resumo(resumo),
      saldoEsperado(saldoEsperado),
      saldoContado(saldoContado),
      diferenca(diferenca),
      comContagem(comContagem)
{
    prepararJanela(this);
    construirUi();
}

CaixaReciboDialog::CaixaReciboDialog(int sessaoId, const QString &tipo, const QString &operador,
                                     const QString &dataHora, double valor, const QString &motivo,
                                     QWidget *parent)
    : QDialog(parent),
      tipo(2),
      sessaoId(sessaoId),
      operador(operador),
      dataHora(dataHora),
      tipoMov(tipo),
      motivo(motivo),
      valor(valor)
{
    prepararJanela(this);
    construirUi();
}

CaixaReciboDialog::~CaixaReciboDialog() = default;

QString CaixaReciboDialog::gerarHtml() const
{
    const QString loja = nomeLojaOuMarca();
    switch (tipo) {
    case 0:
        return htmlReciboCaixaAbertura(loja, sessaoId, operador, dataHora, fundo);
    case 1: {
        FechoCaixaRecibo f;
        f.sessaoId = sessaoId;
        f.abertaPor = abertaPor;
        f.dataAbertura = dataAbertura;
        f.fechadaPor = fechadaPor;
        f.dataFecho = dataFecho;
        f.resumo = resumo;
        f.saldoEsperado = saldoEsperado;
        f.comContagem = comContagem;
        f.saldoContado = saldoContado;
        f.diferenca = diferenca;
        return htmlReciboCaixaFecho(loja, f);
    }
    default:
        return htmlReciboCaixaMovimento(loja, sessaoId, tipoMov, operador, dataHora, valor, motivo);
    }
}

void CaixaReciboDialog::construirUi()
{
    setStyleSheet(QStringLiteral("background: #1f2937;"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setSpacing(0);
    raiz->setContentsMargins(0, 0, 0, 0);

    auto *barra = new QWidget(this);
    barra->setFixedHeight(52);
    barra->setStyleSheet(QStringLiteral("background: #111827; border-bottom: 1px solid #374151;"));
    auto *linhaBarra = new QHBoxLayout(barra);
    linhaBarra->setContentsMargins(16, 0, 16, 0);

    auto *icone = new QLabel(QStringLiteral("🧾"), barra);
    icone->setStyleSheet(QStringLiteral("font-size: 20px; background: transparent;"));

    const char *chaveTitulo = tipo == 0   ? "caixa.recibo_titulo_abertura"
                              : tipo == 1 ? "caixa.recibo_titulo_fecho"
                                          : "caixa.recibo_titulo_movimento";
    auto *titulo = new QLabel(I18n::t(QString::fromLatin1(chaveTitulo)), barra);
    titulo->setObjectName(QStringLiteral("tituloRecibo"));
    titulo->setStyleSheet(QStringLiteral(
        "font-size: 17px; font-weight: bold; color: #f9fafb; background: transparent;"));

    auto *botaoImprimir = new QPushButton(I18n::t(QStringLiteral("receipt.imprimir")), barra);
    botaoImprimir->setObjectName(QStringLiteral("botaoImprimir"));
    botaoImprimir->setFixedHeight(34);
    botaoImprimir->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1e293b; border: 1px solid #374151; color: #d1d5db; "
        "border-radius: 6px; font-size: 13px; padding: 0 14px; min-height: 0; }"
        "QPushButton:hover { background: #374151; color: white; }"));
    connect(botaoImprimir, &QPushButton::clicked, this, &CaixaReciboDialog::imprimir);

    auto *botaoFechar = new QPushButton(QStringLiteral("✕"), barra);
    botaoFechar->setObjectName(QStringLiteral("botaoFechar"));
    botaoFechar->setFixedSize(34, 34);
    botaoFechar->setStyleSheet(QStringLiteral(
        "QPushButton { background: #1e293b; border: 1px solid #374151; color: #f9fafb; "
        "border-radius: 6px; font-size: 18px; font-weight: bold; padding: 0; margin: 0; "
        "min-width: 0; min-height: 0; }"
        "QPushButton:hover { background: #e94560; border-color: #e94560; color: white; }"));
    connect(botaoFechar, &QPushButton::clicked, this, &QDialog::accept);

    linhaBarra->addWidget(icone);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(titulo);
    linhaBarra->addStretch();
    linhaBarra->addWidget(botaoImprimir);
    linhaBarra->addSpacing(8);
    linhaBarra->addWidget(botaoFechar);
    raiz->addWidget(barra);

    browser = new QTextBrowser(this);
    browser->setObjectName(QStringLiteral("previewRecibo"));
    browser->setOpenLinks(false);
    browser->setStyleSheet(QStringLiteral("QTextBrowser { background: white; border: none; }"));
    browser->setHtml(gerarHtml());
    raiz->addWidget(browser);
}

void CaixaReciboDialog::imprimir()
{
    const QString erro = imprimirDocumentoHtml(gerarHtml(), {}, this);
    if (erro.isEmpty())
        return;
    QMessageBox aviso(QMessageBox::Warning, I18n::t(QStringLiteral("caixa.titulo")), erro,
                      QMessageBox::Ok, this);
    executarModal(&aviso);
}
