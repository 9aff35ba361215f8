#pragma once

// The payment page's tests share this: the page on a fresh store with an open till and
// three articles, the 23,40 bill of table 5, and a script that answers the page's boxes,
// the customer-data dialog and the amount keypad, recording what each showed.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "sales/dadosclientedialog.h"
#include "sales/pagamentowidget.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "support/vendasteste.h"
#include "ui/front/numerickeypaddialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

// What the modal dialogs of one scenario showed, and how the customer dialog and the
// keypad are answered.
struct Modais {
    QStringList tipos;
    QStringList titulos;
    QStringList textos;
    QList<double> inicioTeclado;

    // Customer dialog: field object name -> text to put in; accept or cancel.
    QMap<QString, QString> dadosCliente;
    QList<bool> aceitarDados; // one answer per dialog, in order; accept when none left
    bool abrirMais = false;
    bool maisEscondeBotao = false;
    QString tecladoDigitar; // keys typed into the amount keypad before accepting
    // When set, the customer dialog is finished with its own button, and when it stays
    // open the tax number is replaced by this text and the button pressed again.
    QString nifCorrigido;
};

inline QString euro(const char *valor)
{
    return QStringLiteral("€") + QString::fromUtf8(valor);
}

inline ItemComanda item(int id, const char *designacao, double preco, double qtd)
{
    return linhaTeste(id, QStringLiteral("A%1").arg(id), QString::fromUtf8(designacao), preco, 23, qtd);
}

// The fixture: init() answers the dialogs through `modais`, cleanup() drops the page.
class TestePagamento : public QObject
{
protected:
    void responderModais()
    {
        modais = Modais();
        definirRespostaModal([this](QDialog *d) {
            modais.tipos << QString::fromLatin1(d->metaObject()->className());
            if (auto *caixa = qobject_cast<QMessageBox *>(d)) {
                modais.titulos << caixa->windowTitle();
                modais.textos << caixa->text();
                return int(QMessageBox::Ok);
            }
            if (auto *dados = qobject_cast<DadosClienteDialog *>(d)) {
                if (modais.abrirMais) {
                    auto *mais = dados->findChild<QPushButton *>(QStringLiteral("btnMais"));
                    mais->click();
                    modais.maisEscondeBotao = !mais->isVisibleTo(dados)
                                              && dados->findChild<QWidget *>(QStringLiteral("seccaoMorada"))->isVisibleTo(dados);
                }
                for (auto it = modais.dadosCliente.cbegin(); it != modais.dadosCliente.cend(); ++it)
                    dados->findChild<QLineEdit *>(it.key())->setText(it.value());
                if (!modais.nifCorrigido.isEmpty()) {
                    auto *finalizar = dados->findChild<QPushButton *>(QStringLiteral("btnFinalizarVenda"));
                    dados->setResult(QDialog::Rejected);
                    finalizar->click();
                    if (dados->result() != QDialog::Accepted) {
                        modais.tipos << QStringLiteral("ficou aberto");
                        dados->findChild<QLineEdit *>(QStringLiteral("campoNifCliente"))->setText(modais.nifCorrigido);
                        finalizar->click();
                    }
                    return dados->result();
                }
                const bool aceitar = modais.aceitarDados.isEmpty() || modais.aceitarDados.takeFirst();
                return int(aceitar ? QDialog::Accepted : QDialog::Rejected);
            }
            if (auto *teclado = qobject_cast<NumericKeypadDialog *>(d)) {
                modais.inicioTeclado << teclado->valor();
                modais.titulos << teclado->windowTitle();
                for (QChar c : std::as_const(modais.tecladoDigitar))
                    QTest::keyClick(teclado, c.toLatin1());
                return int(QDialog::Accepted);
            }
            return int(QDialog::Accepted);
        });
    }

    void fecharPagina()
    {
        definirRespostaModal({});
        delete pagina;
        pagina = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh database with an open till and the articles the bills use.
    void preparar(BdTeste &t);
    PagamentoWidget *novaPagina(BdTeste &t);
    template <class T>
    T w(const QString &nome)
    {
        T r = procurarWidget<T>(pagina, nome);
        if (!r)
            qWarning("widget %s not found", qPrintable(nome));
        return r;
    }
    QLineEdit *campo() { return w<QLineEdit *>(QStringLiteral("campoRecebido")); }
    QString troco() { return w<QLabel *>(QStringLiteral("lblTroco"))->text(); }
    void clicar(const QString &nome) { w<QPushButton *>(nome)->click(); }
    void escrever(const QString &texto)
    {
        campo()->selectAll();
        QTest::keyClick(campo(), Qt::Key_Backspace);
        QTest::keyClicks(campo(), texto);
    }
    void carregar23_40(int mesa_id = 5, int conta_id = 0);
    // preparar, a new page and the 23,40 bill of table 5 loaded on it.
    void venda23_40(BdTeste &t);

    Modais modais;
    PagamentoWidget *pagina = nullptr;
};

inline void TestePagamento::preparar(BdTeste &t)
{
    QVERIFY(t.ok());
    AppFiscal::carregar(t.db());
    I18n::carregarIdiomaGlobal(t.db());
    QString erro;
    QVERIFY2(t.db()->caixaAbrir(1, 50, &erro, 1), qPrintable(erro));
    QVERIFY(t.sql(QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1) VALUES "
                                 "(1, 'A1', 'Bitoque', 11.70), (2, 'A2', 'Cerveja', 1.50), "
                                 "(3, 'A3', 'Pao', 1.00)")));
}

inline PagamentoWidget *TestePagamento::novaPagina(BdTeste &t)
{
    delete pagina;
    pagina = new PagamentoWidget(t.db(), nullptr);
    pagina->resize(1280, 800);
    pagina->show();
    return pagina;
}

inline void TestePagamento::carregar23_40(int mesa_id, int conta_id)
{
    pagina->carregarVenda(conta_id, {item(1, "Bitoque", 11.70, 2)}, 23.40, QStringLiteral("Mesa 5"),
                          QStringLiteral("Ana"), 1, {}, mesa_id);
}

inline void TestePagamento::venda23_40(BdTeste &t)
{
    preparar(t);
    novaPagina(t);
    carregar23_40();
}
