#pragma once

// The order page's tests share this: the page on a store with two users, an open till,
// four families and seven articles, three comments; a script that answers the page's
// modal dialogs and records each; and readers of the rows drawn and the bill stored.

#include "app/appfiscal.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "ui/front/comandawidget.h"
#include "ui/front/tilecatalogo.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

// One modal dialog the page opened: what it was and what it said.
struct Modal {
    QString classe;
    QString nome;
    QString titulo;
    QString texto;
    QString chavePermissao;
    QString display; // the keypad's display when it opened
};

// Answers the page's modal dialogs in order. Each answer gets the dialog and returns the
// dialog's result; a dialog without a queued answer is rejected and recorded, so a test
// sees every unexpected box.
class Respostas
{
public:
    using Resposta = std::function<int(QDialog *)>;

    Respostas()
    {
        anterior = definirRespostaModal([this](QDialog *d) { return responder(d); });
    }
    ~Respostas() { definirRespostaModal(anterior); }

    void depois(Resposta r) { fila.append(std::move(r)); }
    QList<Modal> vistos;

private:
    int responder(QDialog *d)
    {
        Modal m;
        m.classe = QString::fromLatin1(d->metaObject()->className());
        m.nome = d->objectName();
        m.titulo = d->windowTitle();
        if (auto *caixa = qobject_cast<QMessageBox *>(d))
            m.texto = caixa->text();
        m.chavePermissao = d->property("chavePermissao").toString();
        if (auto *display = procurarWidget<QLabel *>(d, QStringLiteral("displayTeclado")))
            m.display = display->text();
        vistos.append(m);
        if (fila.isEmpty())
            return QDialog::Rejected;
        return fila.takeFirst()(d);
    }

    QList<Resposta> fila;
    RespostaModal anterior;
};

// Types a value on the numeric keypad (clearing it first) and confirms.
inline Respostas::Resposta teclar(const QString &valor)
{
    return [valor](QDialog *d) {
        QTest::keyClick(d, Qt::Key_C);
        for (const QChar c : valor) {
            if (c == QLatin1Char(','))
                QTest::keyClick(d, Qt::Key_Comma);
            else
                QTest::keyClick(d, Qt::Key(Qt::Key_0 + c.digitValue()));
        }
        d->accept();
        return d->result();
    };
}

// Ticks exactly the named comments and saves.
inline Respostas::Resposta marcar(const QStringList &textos)
{
    return [textos](QDialog *d) {
        const auto caixas = d->findChildren<QCheckBox *>();
        for (QCheckBox *c : caixas)
            c->setChecked(textos.contains(c->text()));
        d->accept();
        return d->result();
    };
}

inline int clicarBotao(QDialog *d, const char *nome)
{
    if (auto *b = d->findChild<QPushButton *>(QString::fromLatin1(nome)))
        b->click();
    return d->result();
}

const int GERENTE = 1; // the seeded super user
const int ANA = 2;     // a waiter of the role "empregado"
const int MESA = 1;    // "Salão 1"

// The fixture: a fresh store and a fresh page per test function, made in init() and
// dropped in cleanup().
class TesteComanda : public QObject
{
protected:
    std::unique_ptr<BdTeste> bd;
    std::unique_ptr<ComandaWidget> w;

    QListWidget *lista() { return w->findChild<QListWidget *>(QStringLiteral("listaComanda")); }
    QPushButton *botao(const char *nome) { return w->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    QString textoLabel(const char *nome) { return w->findChild<QLabel *>(QString::fromLatin1(nome))->text(); }

    // Each order row as "qtd designação [N]" (N when highlighted) plus " {comments}".
    QStringList linhasVisiveis()
    {
        QStringList r;
        QListWidget *l = lista();
        for (int i = 0; i < l->count(); ++i) {
            QWidget *linha = l->itemWidget(l->item(i));
            QString s = linha->findChild<QLabel *>(QStringLiteral("quantidadeLinha"))->text() + QLatin1Char(' ');
            auto *nova = linha->findChild<QLabel *>(QStringLiteral("designacaoLinhaNova"));
            s += nova ? nova->text() + QStringLiteral(" N")
                      : linha->findChild<QLabel *>(QStringLiteral("designacaoLinha"))->text();
            if (auto *c = linha->findChild<QLabel *>(QStringLiteral("comentariosLinha")))
                s += QStringLiteral(" {") + c->text() + QLatin1Char('}');
            r << s;
        }
        return r;
    }

    // Everything a row shows, row by row: each label's name, text and width, the row's
    // highlight and height, and the line it edits.
    QStringList desenhoDasLinhas()
    {
        QStringList r;
        QListWidget *l = lista();
        for (int i = 0; i < l->count(); ++i) {
            QWidget *linha = l->itemWidget(l->item(i));
            QStringList partes;
            partes << QString::number(w->linhaPorRow().value(i, -1)) << linha->property("destacar").toString()
                   << QString::number(l->item(i)->sizeHint().height());
            const auto labels = linha->findChildren<QLabel *>();
            for (QLabel *label : labels)
                partes << label->objectName() + QLatin1Char('=') + label->text() + QLatin1Char('/')
                        + QString::number(label->minimumWidth()) + QLatin1Char('-')
                        + QString::number(label->maximumWidth());
            r << partes.join(QLatin1Char(' '));
        }
        return r;
    }

    // The page on screen with table 1 open on a stored bill (its lines as JSON).
    bool abrirNoEcraComConta(const QString &itensJson, double total)
    {
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return false;
        const bool guardada = bd->sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1, '%1', %2)")
                                          .arg(itensJson)
                                          .arg(total));
        w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
        return guardada;
    }

    QLabel *labelDaRow(int row, const char *nome)
    {
        return lista()->itemWidget(lista()->item(row))->findChild<QLabel *>(QString::fromLatin1(nome));
    }

    // The stored bill of a table as "codigo x quantidade [comments]" lines, from the JSON.
    QString jsonGuardado(int mesa)
    {
        const QString texto = bd->valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE mesa_id = %1").arg(mesa)).toString();
        QStringList partes;
        const QJsonArray a = QJsonDocument::fromJson(texto.toUtf8()).array();
        for (const QJsonValue &v : a) {
            const QJsonObject o = v.toObject();
            QString s = o.value(QStringLiteral("codigo")).toString() + QLatin1Char('x')
                + QString::number(o.value(QStringLiteral("quantidade")).toDouble());
            const QJsonArray c = o.value(QStringLiteral("comentarios")).toArray();
            if (!c.isEmpty()) {
                QStringList cs;
                for (const QJsonValue &x : c)
                    cs << x.toString();
                s += QStringLiteral(" [") + cs.join(QLatin1Char(',')) + QLatin1Char(']');
            }
            partes << s;
        }
        return partes.join(QStringLiteral("; "));
    }

    TileCatalogo *tileFamilia(int id)
    {
        const auto tiles = w->findChildren<TileCatalogo *>(QStringLiteral("tileFamilia"));
        for (TileCatalogo *t : tiles)
            if (t->idCatalogo() == id)
                return t;
        return nullptr;
    }

    Artigo artigo(int id)
    {
        const QList<Artigo> todos = bd->db()->artigos(true);
        for (const Artigo &a : todos)
            if (a.id == id)
                return a;
        return Artigo();
    }

    void negar(const QString &chave)
    {
        bd->sql(QStringLiteral("INSERT INTO papel_permissoes (papel, grupo, permitido) VALUES ('empregado', '%1', 0)").arg(chave));
    }

    void abrirPagina()
    {
        bd = std::make_unique<BdTeste>();
        QVERIFY(bd->ok());
        DatabaseManager *db = bd->db();
        AppFiscal::carregar(db);
        I18n::carregarIdiomaGlobal(db);

        QVERIFY(bd->sql(QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, papel) VALUES (2, 'Ana', '2222', 'empregado')")));
        QVERIFY(bd->sql(QStringLiteral(
            "INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, saldo_inicial)"
            " VALUES (1, 'aberta', datetime('now','localtime'), 1, 50)")));
        QVERIFY(bd->sql(QStringLiteral(
            "INSERT INTO familias (id, nome, cor_hex) VALUES (1, 'Bebidas', NULL), (2, 'Pratos', '#123456'),"
            " (3, 'Vazia', NULL), (4, 'Sobremesas', '')")));
        QVERIFY(bd->sql(QStringLiteral(
            "INSERT INTO artigos (id, codigo, designacao, preco1, iva, familia, unidades, iva_codigo) VALUES"
            " (1, 'CAF', 'Café', 0.8, 23, 1, 'un', 'normal'),"
            " (2, 'AGU', 'Água', 1.0, 23, 1, 'un', 'normal'),"
            " (3, 'BIF', 'Bife', 12.5, 23, 2, 'un', 'normal'),"
            " (4, 'QJO', 'Queijo', 10, 23, 2, ' KG ', 'normal'),"
            " (5, 'PAO', 'Pão', 2.5, 23, 4, 'un', 'reduzida'),"
            " (6, 'CX', 'Caixa de bombons', 7, 23, 4, 'cx', 'normal'),"
            " (7, 'OFF', 'Desligado', 1, 23, 3, 'un', 'normal')")));
        // "Vazia" only has a switched-off article: no tile.
        QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET desactivo = 1 WHERE id = 7")));
        QVERIFY(bd->sql(QStringLiteral(
            "INSERT INTO comentarios (descricao) VALUES ('Sem sal'), ('Bem passado'), ('Mal passado')")));

        w = std::make_unique<ComandaWidget>(db);
        w->resize(1280, 800);
    }

    void fecharPagina()
    {
        w.reset();
        bd.reset();
        definirRespostaModal({});
    }
};
