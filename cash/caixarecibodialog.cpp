/*
 * Shows one of three cash receipts and prints it on request. Each constructor records the kind in
 * tipo, fills the fields that kind needs and leaves the others at their defaults, then builds the
 * window. gerarHtml chooses the page from tipo and serves both the preview and the printer, so the
 * two share one source.
 */
#include "cash/caixarecibodialog.h"

#include "app/i18n.h"
#include "cash/recibocaixa.h"
#include "db/db_caixa.h"
#include "printing/molduraprevisaorecibo.h"

#include <QPushButton>
#include <QTextBrowser>

CaixaReciboDialog::CaixaReciboDialog(int sessaoId, const QString &operador, const QString &dataHora,
                                     double fundo, QWidget *parent)
    : QDialog(parent), tipo(0), sessaoId(sessaoId), operador(operador), dataHora(dataHora), fundo(fundo)
{
    prepararJanelaRecibo(this, 480);
    // Has to follow the field initialisers, because building the window renders the receipt
    // immediately.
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
    prepararJanelaRecibo(this, 480);
    construirUi();
}

// The parameter tipo hides the member of the same name: tipo(2) sets the numeric kind, whereas
// tipoMov(tipo) copies the movement's label from the parameter.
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
    prepararJanelaRecibo(this, 480);
    construirUi();
}

CaixaReciboDialog::~CaixaReciboDialog() = default;

QString CaixaReciboDialog::gerarHtml() const
{
    // The shop name is the one item not kept in a field; it is asked for again on each call.
    const QString loja = nomeLojaOuMarca();
    switch (tipo) {
    case 0:
        return htmlReciboCaixaAbertura(loja, sessaoId, operador, dataHora, fundo);
    case 1: {
        // The closing has too many values for a plain argument list, so they travel in one
        // structure. comContagem goes with them to mark whether the counted balance means
        // anything.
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
    // Takes kind 2, the withdrawal; as the default branch it also ensures that every path returns
    // a page.
    default:
        return htmlReciboCaixaMovimento(loja, sessaoId, tipoMov, operador, dataHora, valor, motivo);
    }
}

void CaixaReciboDialog::construirUi()
{
    const char *chaveTitulo = tipo == 0   ? "caixa.recibo_titulo_abertura"
                              : tipo == 1 ? "caixa.recibo_titulo_fecho"
                                          : "caixa.recibo_titulo_movimento";
    // The frame returns the two parts needed here: the print button to connect and the browser to
    // fill.
    const MolduraPrevisaoRecibo moldura = montarPrevisaoRecibo(this, I18n::t(QString::fromLatin1(chaveTitulo)));
    connect(moldura.botaoImprimir, &QPushButton::clicked, this, &CaixaReciboDialog::imprimir);
    browser = moldura.browser;
    browser->setHtml(gerarHtml());
}

void CaixaReciboDialog::imprimir()
{
    // Generates the page again from the fields instead of reading it back from the browser, whose
    // HTML would be Qt's rewritten form.
    imprimirReciboComAviso(gerarHtml(), {}, this, I18n::t(QStringLiteral("caixa.titulo")));
}
