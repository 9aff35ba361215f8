// The order page: opening a table or the counter sale, the family and article grids,
// adding articles (merge rule, closed till), the drawing of sent and new quantities, the
// line edits behind their permissions, clearing, and the bill saved after every step.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "support/bdteste.h"
#include "support/paineis.h"
#include "ui/front/comandawidget.h"
#include "ui/front/numerickeypaddialog.h"
#include "ui/front/tilecatalogo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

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
Respostas::Resposta teclar(const QString &valor)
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
Respostas::Resposta marcar(const QStringList &textos)
{
    return [textos](QDialog *d) {
        const auto caixas = d->findChildren<QCheckBox *>();
        for (QCheckBox *c : caixas)
            c->setChecked(textos.contains(c->text()));
        d->accept();
        return d->result();
    };
}

int clicarBotao(QDialog *d, const char *nome)
{
    if (auto *b = d->findChild<QPushButton *>(QString::fromLatin1(nome)))
        b->click();
    return d->result();
}

const int GERENTE = 1; // the seeded super user
const int ANA = 2;     // a waiter of the role "empregado"
const int MESA = 1;    // "Salão 1"

} // namespace

class TstComanda : public QObject
{
    Q_OBJECT

private:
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

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sinaisESlotsPelaOrdem();
    void abrirMesaSemConta();
    void abrirMesaComContaGuardada();
    void abrirBalcao();
    void grelhaDeFamiliasEPaleta();
    void grelhaDeArtigos();
    void imagensDoCatalogo();
    void adicionarJuntaNaMesmaLinha();
    void linhaComComentariosNaoJunta();
    void adicionarComCaixaFechada();
    void ivaDaCategoria();
    void desenhoDoEnviadoEDoNovo();
    void desenhoDeUnidades();
    void alterarQuantidade();
    void alterarQuantidadeComOutraLinha();
    void alterarPreco();
    void permissaoRecusada_data();
    void permissaoRecusada();
    void limparComLinhaSelecionada();
    void limparSemSelecao();
    void comentarios();
    void comentariosSemCatalogo();
    void contaQueNaoGrava();
    void sairEGestaoNoBalcao();
    void pagar();
    void aplicarIdioma();
    void listaDeComentarios();
    void alteracoesRedesenhamSoAsLinhasTocadas();
    void catalogoLidoDeNovoQuandoAlterado();
    void capturaDoEcra();
};

void TstComanda::initTestCase()
{
    registarTiposMeta();
}

void TstComanda::init()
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

void TstComanda::cleanup()
{
    w.reset();
    bd.reset();
    definirRespostaModal({});
}

void TstComanda::sinaisESlotsPelaOrdem()
{
    const QMetaObject *mo = &ComandaWidget::staticMetaObject;
    const QStringList esperado = {
        QStringLiteral("voltarPedido()"),
        QStringLiteral("irPagar(int,QList<ItemComanda>,double,QList<int>)"),
        QStringLiteral("irGestao()"),
        QStringLiteral("irCaixa()"),
        QStringLiteral("mostrarFamilias()"),
        QStringLiteral("mostrarArtigos(int,QString)"),
        QStringLiteral("adicionarArtigo(Artigo)"),
        QStringLiteral("removerLinha(int)"),
        QStringLiteral("onPagar()"),
    };
    QStringList visto;
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
        visto << QString::fromLatin1(mo->method(i).methodSignature());
    QCOMPARE(visto, esperado);
}

void TstComanda::abrirMesaSemConta()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), 7, QString());
    QCOMPARE(textoLabel("labelTitulo"), QStringLiteral("🍽  Salão 1"));
    QCOMPARE(textoLabel("labelMesaNome"), QStringLiteral("Salão 1  ▼"));
    QCOMPARE(textoLabel("labelOperadorNome"), QStringLiteral("7"));
    QCOMPARE(lista()->count(), 0);
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€0.00"));

    const int conta = w->contaAtual();
    QVERIFY(conta > 0);
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas WHERE mesa_id = 1")).toInt(), 1);
    QCOMPARE(bd->valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE id = %1").arg(conta)).toString(), QStringLiteral("[]"));

    // Opening it again reuses the bill.
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QStringLiteral("Gerente"));
    QCOMPARE(w->contaAtual(), conta);
    QCOMPARE(textoLabel("labelOperadorNome"), QStringLiteral("Gerente"));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 1);
    QVERIFY(r.vistos.isEmpty());
}

void TstComanda::abrirMesaComContaGuardada()
{
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (id, mesa_id, itens, total) VALUES (40, 1,"
        " '[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"iva\":23,\"quantidade\":2},"
        "{\"artigo_id\":1,\"codigo\":\"CAF\",\"designacao\":\"Café\",\"preco_unit\":0.8,\"iva\":23,\"quantidade\":1}]', 25.8)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QStringLiteral("Gerente"));
    QCOMPARE(w->contaAtual(), 40);
    QCOMPARE(w->linhasComanda().size(), 2);
    const QMap<int, double> enviado{{3, 2.0}, {1, 1.0}};
    QCOMPARE(w->quantidadesMostradasEnviadas(), enviado);
    // Both lines count as sent: plain rows.
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("2 Bife"), QStringLiteral("1 Café")}));
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€25.80"));
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 1);
    // Opening starts on the families page.
    QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("paginasCatalogo"))->currentIndex(), 0);
}

void TstComanda::abrirBalcao()
{
    Respostas r;
    w->carregarMesa(0, QStringLiteral("Balcão"), GERENTE, QStringLiteral("Gerente"));
    QCOMPARE(w->contaAtual(), 0);
    QCOMPARE(textoLabel("labelTitulo"), QStringLiteral("🍽  Balcão"));
    QCOMPARE(textoLabel("labelMesaNome"), QStringLiteral("Balcão  ▼"));
    w->adicionarArtigo(artigo(1));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(w->linhasComanda().size(), 2);
    // The counter's lines live on the page only; no bill row and no error box.
    QCOMPARE(bd->valor(QStringLiteral("SELECT COUNT(*) FROM contas_abertas")).toInt(), 0);
    QVERIFY(r.vistos.isEmpty());
}

void TstComanda::grelhaDeFamiliasEPaleta()
{
    // Twelve more families without a colour, each with one article; the thirteenth
    // family in the list (id 13) takes the first palette entry again.
    for (int id = 5; id <= 16; ++id) {
        QVERIFY(bd->sql(QStringLiteral("INSERT INTO familias (id, nome) VALUES (%1, 'F%1')").arg(id)));
        QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (designacao, preco1, familia) VALUES ('A%1', 1, %1)").arg(id)));
    }
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QMap<int, QString> cores;
    const auto tiles = w->findChildren<TileCatalogo *>(QStringLiteral("tileFamilia"));
    for (TileCatalogo *t : tiles)
        cores[t->idCatalogo()] = t->cor();
    // "Vazia" (3rd) has no tile, yet the 4th family still takes the palette's 4th colour.
    QVERIFY(!cores.contains(3));
    QCOMPARE(cores.value(1), QStringLiteral("#e67e22"));
    QCOMPARE(cores.value(2), QStringLiteral("#123456"));
    QCOMPARE(cores.value(4), QStringLiteral("#8e44ad"));
    QCOMPARE(cores.value(5), QStringLiteral("#c0392b"));
    QCOMPARE(cores.value(13), QStringLiteral("#e67e22"));
    QCOMPARE(cores.size(), 15);
    QCOMPARE(tileFamilia(1)->text(), QStringLiteral("Bebidas"));
    QCOMPARE(tileFamilia(1)->legenda(), QStringLiteral("2 artigos"));

    // Six tiles a row: the seventh tile (family 8) opens the second row.
    auto *grelha = qobject_cast<QGridLayout *>(w->findChild<QWidget *>(QStringLiteral("grelhaFamilias"))->layout());
    QVERIFY(grelha);
    int linha = -1, coluna = -1, rs = 0, cs = 0;
    grelha->getItemPosition(grelha->indexOf(tileFamilia(8)), &linha, &coluna, &rs, &cs);
    QCOMPARE(linha, 1);
    QCOMPARE(coluna, 0);
}

void TstComanda::grelhaDeArtigos()
{
    for (int i = 0; i < 5; ++i)
        QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (designacao, preco1, familia) VALUES ('Z%1', 1, 2)").arg(i)));
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO artigos (designacao, preco1, familia) VALUES ('Sem família', 1, NULL)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());

    tileFamilia(2)->click();
    QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("paginasCatalogo"))->currentIndex(), 1);
    QCOMPARE(textoLabel("labelFamiliaNome"), QStringLiteral("Pratos"));

    auto *grelha = qobject_cast<QGridLayout *>(w->findChild<QWidget *>(QStringLiteral("grelhaArtigos"))->layout());
    QCOMPARE(grelha->count(), 7); // Bife, Queijo and the five Z
    // Catalogue order (designation, byte order): Bife, Queijo, Z0..Z4; the seventh opens row 2.
    int linha = -1, coluna = -1, rs = 0, cs = 0;
    grelha->getItemPosition(6, &linha, &coluna, &rs, &cs);
    QCOMPARE(linha, 1);
    QCOMPARE(coluna, 0);
    auto *bife = qobject_cast<TileCatalogo *>(grelha->itemAt(0)->widget());
    QVERIFY(bife);
    QCOMPARE(bife->text(), QStringLiteral("Bife"));
    QCOMPARE(bife->legenda(), QStringLiteral("€12,50"));
    QCOMPARE(bife->cor(), QStringLiteral("#123456"));

    // A touch on the tile adds the article; back to the families.
    bife->click();
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1"));
    botao("botaoVoltarFamilias")->click();
    QCOMPARE(w->findChild<QStackedWidget *>(QStringLiteral("paginasCatalogo"))->currentIndex(), 0);

    // Another family replaces the tiles; the article without family is in no grid.
    tileFamilia(1)->click();
    QCOMPARE(grelha->count(), 2);
    QCOMPARE(w->findChildren<TileCatalogo *>(QStringLiteral("tileArtigo")).size(), 2);
}

void TstComanda::imagensDoCatalogo()
{
    const QString dados = caminhoPastaDados();
    const QString imagens = dados + QStringLiteral("/images");
    QTemporaryDir trabalho;
    QVERIFY(trabalho.isValid());
    const QString dirAnterior = QDir::currentPath();
    // Files and working directory are put back whatever the outcome.
    struct Limpeza {
        QString dados, imagens, dirAnterior;
        ~Limpeza()
        {
            QFile::remove(imagens + QStringLiteral("/teste_comanda.png"));
            QFile::remove(dados + QStringLiteral("/teste_comanda_fora.png"));
            QDir::setCurrent(dirAnterior);
        }
    } limpeza{dados, imagens, dirAnterior};

    QImage imagem(4, 4, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    QVERIFY(QDir().mkpath(imagens));
    QVERIFY(imagem.save(imagens + QStringLiteral("/teste_comanda.png"), "PNG"));
    QVERIFY(imagem.save(dados + QStringLiteral("/teste_comanda_fora.png"), "PNG"));
    // A picture only in the old web server's folder as a relative path would see it from
    // the working directory.
    QVERIFY(QDir::setCurrent(trabalho.path()));
    QVERIFY(QDir().mkpath(QStringLiteral("C:/xampp/htdocs/pos/images")));
    QVERIFY(imagem.save(QStringLiteral("C:/xampp/htdocs/pos/images/teste_comanda_xampp.png"), "PNG"));

    QVERIFY(bd->sql(QStringLiteral("UPDATE familias SET img = 'teste_comanda.png' WHERE id = 2")));
    QVERIFY(bd->sql(QStringLiteral(
        "UPDATE artigos SET img = CASE id WHEN 3 THEN 'teste_comanda.png'"
        " WHEN 4 THEN '../teste_comanda_fora.png' WHEN 1 THEN 'teste_comanda_xampp.png'"
        " ELSE 'nao_existe_teste_comanda.png' END")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QVERIFY(tileFamilia(2)->temImagem());
    QVERIFY(!tileFamilia(1)->temImagem());

    auto temImagem = [this](int id) {
        const auto tiles = w->findChildren<TileCatalogo *>(QStringLiteral("tileArtigo"));
        for (TileCatalogo *t : tiles)
            if (t->idCatalogo() == id)
                return t->temImagem();
        return false;
    };
    tileFamilia(2)->click();
    QVERIFY(temImagem(3));
    // A name that leaves the images folder loads nothing, although the file exists.
    QVERIFY(!temImagem(4));
    tileFamilia(1)->click();
    QVERIFY(!temImagem(2));
#ifndef Q_OS_WIN
    // The "C:/" fallback folders exist on Windows only.
    QVERIFY(!temImagem(1));
#endif
}

void TstComanda::adicionarJuntaNaMesmaLinha()
{
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1"));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(w->linhasComanda().size(), 1);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2"));
    // Nothing counts as sent on a new table: one plain row.
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("2 Bife")});
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€25.00"));
    QCOMPARE(bd->valor(QStringLiteral("SELECT total FROM contas_abertas WHERE mesa_id = 1")).toDouble(), 25.0);

    w->adicionarArtigo(artigo(1));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2; CAFx1"));
}

void TstComanda::linhaComComentariosNaoJunta()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    r.depois(marcar({QStringLiteral("Mal passado")}));
    botao("botaoComentario")->click(); // no row selected: the last line
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Mal passado]"));

    w->adicionarArtigo(artigo(3));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Mal passado]; BIFx2"));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("1 Bife {💬 Mal passado}"), QStringLiteral("2 Bife")}));
}

void TstComanda::adicionarComCaixaFechada()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    QVERIFY(bd->sql(QStringLiteral("UPDATE caixa_sessao SET estado = 'fechada'")));

    QSignalSpy caixa(w.get(), &ComandaWidget::irCaixa);
    w->adicionarArtigo(artigo(1));
    QCOMPARE(caixa.count(), 1);
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Caixa fechada"));
    QCOMPARE(r.vistos.at(0).texto, QStringLiteral("É necessário abrir a caixa antes de registar vendas."));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("CAFx1"));
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€0.80"));

    // The counter sale is refused alike.
    w->carregarMesa(0, QStringLiteral("Balcão"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    QCOMPARE(caixa.count(), 2);
    QVERIFY(w->linhasComanda().isEmpty());
}

void TstComanda::ivaDaCategoria()
{
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(5));
    QCOMPARE(w->linhasComanda().at(0).iva, AppFiscal::taxaPorCodigo(QStringLiteral("reduzida")));
    QVERIFY(w->linhasComanda().at(0).iva < 23);
    // Without a category code the stored rate stays.
    Artigo a = artigo(1);
    a.iva_codigo.clear();
    a.iva = 13;
    w->adicionarArtigo(a);
    QCOMPARE(w->linhasComanda().at(1).iva, 13.0);
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€3.30"));
}

void TstComanda::desenhoDoEnviadoEDoNovo()
{
    Respostas r;
    // Stored bill: Bife 1 with a comment, then Bife 2: both count as sent and show as one
    // plain row of 3 without comments.
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1,\"comentarios\":[\"Sem sal\"]},"
        "{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":11,\"quantidade\":2}]', 34.5)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("3 Bife")});
    QCOMPARE(labelDaRow(0, "precoLinha")->text(), QStringLiteral("12.50/un"));
    QCOMPARE(w->linhaPorRow(), QList<int>{0});

    // Another touch merges into the line without comments: sent 3, then 1 new.
    w->adicionarArtigo(artigo(3));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Sem sal]; BIFx3"));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("3 Bife"), QStringLiteral("1 Bife N")}));
    QCOMPARE(w->linhaPorRow(), (QList<int>{0, 1}));

    // A table reopened with 2 of one article on a single line, touched once more: one line
    // of 3 drawn as a plain 2 and a highlighted 1 with its comments; both rows edit line 0.
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (2,"
        " '[{\"artigo_id\":1,\"codigo\":\"CAF\",\"designacao\":\"Café\",\"preco_unit\":0.8,\"quantidade\":2}]', 1.6)")));
    w->carregarMesa(2, QStringLiteral("Salão 2"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("2 Café"), QStringLiteral("1 Café N")}));
    QCOMPARE(w->linhaPorRow(), (QList<int>{0, 0}));
    QCOMPARE(labelDaRow(1, "valorLinha")->text(), QStringLiteral("0.80 €"));
    QCOMPARE(jsonGuardado(2), QStringLiteral("CAFx3"));
    QVERIFY(r.vistos.isEmpty());
}

void TstComanda::desenhoDeUnidades()
{
    Respostas r;
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":4,\"codigo\":\"QJO\",\"designacao\":\"Queijo\",\"preco_unit\":10,\"quantidade\":0.75},"
        "{\"artigo_id\":6,\"codigo\":\"CX\",\"designacao\":\"Caixa de bombons\",\"preco_unit\":7,\"quantidade\":2},"
        "{\"artigo_id\":99,\"codigo\":\"X\",\"designacao\":\"Retirado\",\"preco_unit\":1,\"quantidade\":1}]', 24.5)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(labelDaRow(0, "quantidadeLinha")->text(), QStringLiteral("0,750"));
    QCOMPARE(labelDaRow(0, "quantidadeLinha")->minimumWidth(), 48);
    QCOMPARE(labelDaRow(0, "precoLinha")->text(), QStringLiteral("10.00/kg"));
    QCOMPARE(labelDaRow(0, "valorLinha")->text(), QStringLiteral("7.50 €"));
    QCOMPARE(labelDaRow(1, "quantidadeLinha")->text(), QStringLiteral("2"));
    QCOMPARE(labelDaRow(1, "quantidadeLinha")->minimumWidth(), 20);
    QCOMPARE(labelDaRow(1, "precoLinha")->text(), QStringLiteral("7.00/un"));
    // An article gone from the catalogue is drawn with the generic unit.
    QCOMPARE(labelDaRow(2, "precoLinha")->text(), QStringLiteral("1.00/un"));
}

void TstComanda::alterarQuantidade()
{
    Respostas r;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":4,\"codigo\":\"QJO\",\"designacao\":\"Queijo\",\"preco_unit\":10,\"quantidade\":0.5}]', 5)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());

    // A kg line: the keypad works with three decimals and no currency.
    r.depois(teclar(QStringLiteral("1,25")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("tecladoQuantidade"));
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Nova quantidade"));
    QCOMPARE(r.vistos.at(0).display, QStringLiteral("0,500"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("QJOx1.25"));
    // The only line of its article: all of it now counts as sent, one plain row.
    QCOMPARE(w->quantidadesMostradasEnviadas().value(4), 1.25);
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("1,250 Queijo")});

    // A cancelled keypad changes nothing.
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.size(), 2);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("QJOx1.25"));

    // A line in units: two decimals. On a fresh table the edited line counts as sent, so
    // the next new line is highlighted.
    w->carregarMesa(3, QStringLiteral("Salão 3"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    r.depois(teclar(QStringLiteral("3")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("1,00"));
    QCOMPARE(jsonGuardado(3), QStringLiteral("CAFx3"));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("3 Café"), QStringLiteral("1 Bife N")}));
}

void TstComanda::alterarQuantidadeComOutraLinha()
{
    Respostas r;
    // Bife: 2 sent on the first line; a second line of Bife with a comment arrives new.
    QVERIFY(abrirNoEcraComConta(
        QStringLiteral("[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":2},"
                       "{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1,"
                       "\"comentarios\":[\"Sem sal\"]}]"),
        37.5));
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("3 Bife")});

    // Raising the first line to 3 leaves the sent 3 as they were: the extra unit of the
    // second line now shows as new.
    r.depois(teclar(QStringLiteral("3")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(w->quantidadesMostradasEnviadas().value(3), 3.0);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx3; BIFx1 [Sem sal]"));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("3 Bife"), QStringLiteral("1 Bife N {💬 Sem sal}")}));
}

void TstComanda::alterarPreco()
{
    Respostas r;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    w->adicionarArtigo(artigo(3));
    r.depois(teclar(QStringLiteral("9,9")));
    QTest::mouseClick(labelDaRow(0, "valorLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("tecladoPreco"));
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Preço unitário"));
    QCOMPARE(r.vistos.at(0).display, QStringLiteral("€12,50"));
    QCOMPARE(w->linhasComanda().at(0).preco_unit, 9.9);
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€19.80"));
    QCOMPARE(bd->valor(QStringLiteral("SELECT total FROM contas_abertas WHERE mesa_id = 1")).toDouble(), 19.8);
    // The catalogue keeps its price.
    QCOMPARE(artigo(3).preco, 12.5);
}

void TstComanda::permissaoRecusada_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<int>("row");

    QTest::newRow("quantidade") << QStringLiteral("venda_alterar_quantidade") << QStringLiteral("qtd") << 1;
    QTest::newRow("preço") << QStringLiteral("venda_alterar_preco") << QStringLiteral("preco") << 1;
    QTest::newRow("anular novo") << QStringLiteral("venda_anular_artigo") << QStringLiteral("limpar") << 1;
    QTest::newRow("anular enviado") << QStringLiteral("venda_anular_artigo_pos_conta") << QStringLiteral("limpar") << 0;
    QTest::newRow("limpar tudo") << QStringLiteral("venda_limpar_conta") << QStringLiteral("limpar") << -1;
}

void TstComanda::permissaoRecusada()
{
    QFETCH(QString, chave);
    QFETCH(QString, acao);
    QFETCH(int, row);

    Respostas r;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Row 0: Bife, sent; row 1: Café, new.
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1}]', 12.5)")));
    negar(chave);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), ANA, QStringLiteral("Ana"));
    w->adicionarArtigo(artigo(1));
    const QString antes = jsonGuardado(MESA);
    QCOMPARE(antes, QStringLiteral("BIFx1; CAFx1"));

    if (acao == QLatin1String("qtd")) {
        QTest::mouseClick(labelDaRow(row, "quantidadeLinha"), Qt::LeftButton);
    } else if (acao == QLatin1String("preco")) {
        QTest::mouseClick(labelDaRow(row, "valorLinha"), Qt::LeftButton);
    } else {
        if (row >= 0)
            lista()->setCurrentRow(row);
        botao("botaoLimpar")->click();
    }

    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("caixaPermissaoNegada"));
    QCOMPARE(r.vistos.at(0).chavePermissao, chave);
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Sem permissão"));
    QCOMPARE(jsonGuardado(MESA), antes);
    QCOMPARE(w->linhasComanda().size(), 2);

    // The super user passes whatever the role table says.
    r.vistos.clear();
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QStringLiteral("Gerente"));
    w->adicionarArtigo(artigo(2));
    lista()->setCurrentRow(0);
    botao("botaoLimpar")->click();
    QVERIFY(r.vistos.isEmpty());
}

void TstComanda::limparComLinhaSelecionada()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    w->adicionarArtigo(artigo(3));
    w->adicionarArtigo(artigo(2));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("CAFx1; BIFx1; AGUx1"));

    // The selected row goes at once, without a question.
    lista()->setCurrentRow(1);
    botao("botaoLimpar")->click();
    QVERIFY(r.vistos.isEmpty());
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("CAFx1; AGUx1"));
    // After the rebuild nothing is selected.
    QCOMPARE(lista()->selectedItems().size(), 0);

    // removerLinha takes a line index; one outside the lines does nothing.
    w->removerLinha(5);
    w->removerLinha(-1);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("CAFx1; AGUx1"));
    w->removerLinha(0);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("AGUx1"));
}

void TstComanda::limparSemSelecao()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    // Nothing on the bill, nothing selected: nothing happens.
    botao("botaoLimpar")->click();
    QVERIFY(r.vistos.isEmpty());

    w->adicionarArtigo(artigo(1));
    w->adicionarArtigo(artigo(3));

    // Cancel keeps the bill.
    r.depois([](QDialog *d) { return clicarBotao(d, "botaoNao"); });
    botao("botaoLimpar")->click();
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Limpar Comanda"));
    QCOMPARE(r.vistos.at(0).texto, QStringLiteral("Nenhum item selecionado.\nPretende apagar toda a comanda?"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("CAFx1; BIFx1"));

    // OK empties the bill and stores the empty bill.
    r.depois([](QDialog *d) { return clicarBotao(d, "botaoSim"); });
    botao("botaoLimpar")->click();
    QVERIFY(w->linhasComanda().isEmpty());
    QCOMPARE(lista()->count(), 0);
    QCOMPARE(bd->valor(QStringLiteral("SELECT itens FROM contas_abertas WHERE mesa_id = 1")).toString(), QStringLiteral("[]"));
    QCOMPARE(bd->valor(QStringLiteral("SELECT total FROM contas_abertas WHERE mesa_id = 1")).toDouble(), 0.0);
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€0.00"));
}

void TstComanda::comentarios()
{
    Respostas r;
    // A line holding a comment deleted from the catalogue since.
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1,\"comentarios\":[\"Sem sal\",\"Antigo\"]},"
        "{\"artigo_id\":1,\"codigo\":\"CAF\",\"designacao\":\"Café\",\"preco_unit\":0.8,\"quantidade\":1}]', 13.3)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());

    // Row 0 (Bife) selected: the dialog offers the catalogue in text order, ticked as on
    // the line.
    QStringList oferecidos, marcados;
    r.depois([&](QDialog *d) {
        for (QCheckBox *c : d->findChildren<QCheckBox *>()) {
            oferecidos << c->text();
            if (c->isChecked())
                marcados << c->text();
        }
        return marcar({QStringLiteral("Sem sal"), QStringLiteral("Bem passado")})(d);
    });
    lista()->setCurrentRow(0);
    botao("botaoComentario")->click();
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("dialogoComentarios"));
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Comentários"));
    QCOMPARE(oferecidos, (QStringList{QStringLiteral("Bem passado"), QStringLiteral("Mal passado"), QStringLiteral("Sem sal")}));
    QCOMPARE(marcados, QStringList{QStringLiteral("Sem sal")});
    // Catalogue order; the deleted comment is gone.
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Bem passado,Sem sal]; CAFx1"));

    // No selection: the last line. Cancel changes nothing.
    botao("botaoComentario")->click();
    QCOMPARE(r.vistos.size(), 2);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Bem passado,Sem sal]; CAFx1"));
    r.depois(marcar({QStringLiteral("Mal passado")}));
    botao("botaoComentario")->click();
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Bem passado,Sem sal]; CAFx1 [Mal passado]"));

    // An empty bill asks for a line first.
    w->carregarMesa(2, QStringLiteral("Salão 2"), GERENTE, QString());
    botao("botaoComentario")->click();
    QCOMPARE(r.vistos.last().titulo, QStringLiteral("Selecionar linha"));
    QCOMPARE(r.vistos.last().texto, QStringLiteral("Seleciona primeiro uma linha da comanda."));
}

void TstComanda::comentariosSemCatalogo()
{
    Respostas r;
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM comentarios")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    botao("botaoComentario")->click();
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).classe, QStringLiteral("QMessageBox"));
    QCOMPARE(r.vistos.at(0).texto, QStringLiteral("Ainda não há comentários (Gestão > Tabelas > Comentários)."));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1"));
}

void TstComanda::contaQueNaoGrava()
{
    Respostas r;
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    // The bill was paid or removed elsewhere meanwhile: the next change cannot be stored.
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM contas_abertas")));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("caixaErroGravarConta"));
    QCOMPARE(r.vistos.at(0).texto, bd->db()->ultimoErro());
    QVERIFY(!r.vistos.at(0).texto.isEmpty());
    // The lines stay on the page.
    QCOMPARE(w->linhasComanda().size(), 2);
    QCOMPARE(lista()->count(), 2);

    // A table whose bills cannot be read gets no second bill; the reason is shown.
    r.vistos.clear();
    QVERIFY(bd->sql(QStringLiteral("ALTER TABLE contas_abertas RENAME TO contas_velhas")));
    w->carregarMesa(2, QStringLiteral("Salão 2"), GERENTE, QString());
    QCOMPARE(w->contaAtual(), -1);
    QCOMPARE(r.vistos.size(), 1);
    QVERIFY(r.vistos.at(0).texto.contains(QStringLiteral("contas_abertas")));
}

void TstComanda::sairEGestaoNoBalcao()
{
    Respostas r;
    QSignalSpy voltar(w.get(), &ComandaWidget::voltarPedido);
    QSignalSpy gestao(w.get(), &ComandaWidget::irGestao);
    w->carregarMesa(0, QStringLiteral("Balcão"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));

    botao("botaoVoltar")->click();
    botao("botaoMesas")->click();
    botao("botaoGestao")->click();
    QCOMPARE(voltar.count(), 0);
    QCOMPARE(gestao.count(), 0);
    QCOMPARE(r.vistos.size(), 3);
    for (const Modal &m : std::as_const(r.vistos)) {
        QCOMPARE(m.titulo, QStringLiteral("Balcão"));
        QCOMPARE(m.texto, QStringLiteral("Tens artigos no balcão. Finaliza o pagamento ou limpa a conta antes de sair."));
    }
    QCOMPARE(w->linhasComanda().size(), 1);

    // Empty counter, or any table: both ways out are open.
    w->removerLinha(0);
    botao("botaoGestao")->click();
    botao("botaoVoltar")->click();
    QCOMPARE(gestao.count(), 1);
    QCOMPARE(voltar.count(), 1);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    botao("botaoGestao")->click();
    QCOMPARE(gestao.count(), 2);
    botao("botaoMesas")->click();
    QCOMPARE(voltar.count(), 2);
    // After leaving, everything on the bill counts as sent on the page.
    QCOMPARE(w->quantidadesMostradasEnviadas().value(1), 1.0);
    QCOMPARE(r.vistos.size(), 3);
}

void TstComanda::pagar()
{
    Respostas r;
    QSignalSpy pagar(w.get(), &ComandaWidget::irPagar);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    botao("botaoPagar")->click();
    QCOMPARE(pagar.count(), 0);
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Comanda vazia"));

    Artigo a = artigo(1);
    a.preco = 0.1;
    w->adicionarArtigo(a);
    w->adicionarArtigo(a);
    w->adicionarArtigo(a);
    botao("botaoPagar")->click();
    QCOMPARE(pagar.count(), 1);
    const QList<QVariant> args = pagar.at(0);
    QCOMPARE(args.at(0).toInt(), w->contaAtual());
    QCOMPARE(args.at(1).value<QList<ItemComanda>>().size(), 1);
    // The unrounded product.
    QCOMPARE(args.at(2).toDouble(), 0.1 * 3.0);
    QVERIFY(args.at(3).value<QList<int>>().isEmpty());

    // A role without "venda_fechar_conta" is refused.
    negar(QStringLiteral("venda_fechar_conta"));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), ANA, QString());
    botao("botaoPagar")->click();
    QCOMPARE(pagar.count(), 1);
    QCOMPARE(r.vistos.last().chavePermissao, QStringLiteral("venda_fechar_conta"));
}

void TstComanda::aplicarIdioma()
{
    // Before any table the title is the page's own word, in the current language.
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("en")));
    w->aplicarIdioma();
    QCOMPARE(textoLabel("labelTitulo"), I18n::t(QStringLiteral("comanda.mesa_default")));
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("pt")));
    w->aplicarIdioma();
    QCOMPARE(textoLabel("labelTitulo"), QStringLiteral("Mesa"));

    // With a table open its name stays the title; the rest follows the language.
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("en")));
    w->aplicarIdioma();
    QCOMPARE(textoLabel("labelTitulo"), QStringLiteral("🍽  Salão 1"));
    QCOMPARE(botao("botaoPagar")->text(), I18n::t(QStringLiteral("comanda.pagar")));
    QCOMPARE(botao("botaoImprimirConta")->text(), QStringLiteral("🖨  ") + I18n::t(QStringLiteral("comanda.imp_conta_curto")));
    QVERIFY(botao("botaoPagar")->text() != QStringLiteral("💳  Pagar"));
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("pt")));
    w->aplicarIdioma();
    QCOMPARE(textoLabel("labelTitulo"), QStringLiteral("🍽  Salão 1"));
    QCOMPARE(botao("botaoPagar")->text(), QStringLiteral("💳  Pagar"));
}

void TstComanda::listaDeComentarios()
{
    QList<Comentario> lista = bd->db()->gestaoComentarios();
    QStringList textos;
    for (const Comentario &c : lista) {
        QVERIFY(c.id > 0);
        textos << c.descricao;
    }
    QCOMPARE(textos, (QStringList{QStringLiteral("Bem passado"), QStringLiteral("Mal passado"), QStringLiteral("Sem sal")}));
    // Byte order: capitals first.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO comentarios (descricao) VALUES ('adicionar limão')")));
    QCOMPARE(bd->db()->gestaoComentarios().last().descricao, QStringLiteral("adicionar limão"));
    QVERIFY(bd->sql(QStringLiteral("DROP TABLE comentarios")));
    QVERIFY(bd->db()->gestaoComentarios().isEmpty());
}

// A change redraws only the rows it touches; after every edit of a sequence the rows are
// exactly those a whole redraw of the same bill builds.
void TstComanda::alteracoesRedesenhamSoAsLinhasTocadas()
{
    Respostas r;
    QVERIFY(abrirNoEcraComConta(
        QStringLiteral("[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1,"
                       "\"comentarios\":[\"Sem sal\"]},"
                       "{\"artigo_id\":1,\"codigo\":\"CAF\",\"designacao\":\"Café\",\"preco_unit\":0.8,\"quantidade\":2},"
                       "{\"artigo_id\":2,\"codigo\":\"AGU\",\"designacao\":\"Água\",\"preco_unit\":1,\"quantidade\":1}]"),
        15.1));

    auto comparar = [this](const char *passo) {
        const QStringList porPartes = desenhoDasLinhas();
        w->redesenharComanda();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QStringList inteiro = desenhoDasLinhas();
        if (porPartes != inteiro)
            qWarning().noquote() << passo << "\npor partes:" << porPartes << "\ninteiro:   " << inteiro;
        return porPartes == inteiro;
    };
    auto widgets = [this] {
        QList<QWidget *> ws;
        for (int i = 0; i < lista()->count(); ++i)
            ws << lista()->itemWidget(lista()->item(i));
        return ws;
    };

    // A new line: one row is added, the three sent rows keep their widgets.
    QList<QWidget *> antes = widgets();
    w->adicionarArtigo(artigo(4));
    QList<QWidget *> depois = widgets();
    QCOMPARE(depois.size(), 4);
    QCOMPARE(depois.mid(0, 3), antes);
    QVERIFY(comparar("nova linha"));

    // Merged into a line: only that row changes.
    w->adicionarArtigo(artigo(5));
    antes = widgets();
    w->adicionarArtigo(artigo(5));
    depois = widgets();
    QCOMPARE(depois, antes);
    QCOMPARE(linhasVisiveis().last(), QStringLiteral("2 Pão N"));
    QVERIFY(comparar("junta na linha"));

    // Sent coffee, one more: a highlighted row of 1 below the sent rows.
    w->adicionarArtigo(artigo(1));
    QVERIFY(comparar("mais um do enviado"));

    // Quantity and price through the keypad, on the cheese row (line 3).
    auto rowDaLinha = [this](int linha) { return int(w->linhaPorRow().lastIndexOf(linha)); };
    r.depois(teclar(QStringLiteral("0,5")));
    QTest::mouseClick(labelDaRow(rowDaLinha(3), "quantidadeLinha"), Qt::LeftButton);
    QVERIFY(comparar("quantidade"));
    r.depois(teclar(QStringLiteral("9")));
    QTest::mouseClick(labelDaRow(rowDaLinha(3), "valorLinha"), Qt::LeftButton);
    QVERIFY(comparar("preço"));

    // A comment on the bread row (line 4), then the sent water (line 2) removed: the rows
    // after it edit the lines that moved up.
    r.depois(marcar({QStringLiteral("Sem sal")}));
    lista()->setCurrentRow(rowDaLinha(4));
    botao("botaoComentario")->click();
    QVERIFY(comparar("comentário"));
    lista()->setCurrentRow(rowDaLinha(2));
    botao("botaoLimpar")->click();
    QVERIFY(comparar("linha removida"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Sem sal]; CAFx3; QJOx0.5; PAOx2 [Sem sal]"));

    // The rows after the removed one still edit their own lines.
    const int rowPao = w->linhaPorRow().indexOf(3);
    QVERIFY(rowPao >= 0);
    r.depois(teclar(QStringLiteral("5")));
    QTest::mouseClick(labelDaRow(rowPao, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx1 [Sem sal]; CAFx3; QJOx0.5; PAOx5 [Sem sal]"));
    QVERIFY(comparar("depois da remoção"));

    // Clearing the whole bill.
    r.depois([](QDialog *d) { return clicarBotao(d, "botaoSim"); });
    lista()->clearSelection();
    botao("botaoLimpar")->click();
    QVERIFY(comparar("conta limpa"));
}

// The catalogue and the routes are kept between tables; the data object announces every
// change (the catalogue editors, a store opened again, a pull) and the next table sees it.
void TstComanda::catalogoLidoDeNovoQuandoAlterado()
{
    Respostas r;
    DatabaseManager *db = bd->db();
    QSignalSpy avisos(db, &DatabaseManager::catalogoAlterado);
    auto legendaDoArtigo = [this](int familia, int id) {
        tileFamilia(familia)->click();
        for (TileCatalogo *t : w->findChildren<TileCatalogo *>(QStringLiteral("tileArtigo")))
            if (t->idCatalogo() == id)
                return t->legenda();
        return QString();
    };
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());

    // The article editor's save.
    ArtigoGestao cafe;
    for (const ArtigoGestao &a : db->gestaoArtigos())
        if (a.id == 1)
            cafe = a;
    cafe.preco1 = 0.95;
    cafe.designacao = QStringLiteral("Café duplo");
    QString erro;
    QVERIFY2(db->gestaoSalvarArtigo(cafe, erro), qPrintable(erro));
    QCOMPARE(avisos.count(), 1);
    w->carregarMesa(2, QStringLiteral("Salão 2"), GERENTE, QString());
    QCOMPARE(legendaDoArtigo(1, 1), QStringLiteral("€0,95"));
    w->adicionarArtigo(artigo(1));
    QCOMPARE(w->linhasComanda().value(0).preco_unit, 0.95);
    QCOMPARE(w->linhasComanda().value(0).designacao, QStringLiteral("Café duplo"));

    // A family renamed, an article deleted.
    QVERIFY(db->gestaoSalvarFamilia(1, QStringLiteral("Cafetaria"), QString(), QString(), erro));
    QVERIFY(db->gestaoEliminarArtigo(2));
    QCOMPARE(avisos.count(), 3);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QVERIFY(tileFamilia(1));
    QCOMPARE(legendaDoArtigo(1, 2), QString());

    // A store opened again (a restore) is read again as well.
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET preco1 = 1.10 WHERE id = 1")));
    QVERIFY(db->ligarSqlite(bd->caminho()));
    QCOMPARE(avisos.count(), 4);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(legendaDoArtigo(1, 1), QStringLiteral("€1,10"));

    // A pull from the central server.
    const QJsonObject bife{{"id", 3},           {"uid", "uid-bife"},   {"codigo", "BIF"},
                           {"designacao", "Bife da casa"},             {"preco1", 13.5},
                           {"iva", 23},          {"familia", 2},        {"desactivo", 0},
                           {"baixa_stock", 0},   {"flg_venda", 1},      {"flg_compra", 0},
                           {"iva_compra", 23},   {"stock_minimo", 0},   {"ficha_rendimento", 1},
                           {"unidades", "un"},   {"iva_codigo", "normal"}, {"iva_compra_codigo", "normal"}};
    QVERIFY2(db->syncAplicarCatalogo(QJsonObject{{"artigos", QJsonArray{bife}}}, &erro), qPrintable(erro));
    QCOMPARE(avisos.count(), 5);
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(legendaDoArtigo(2, 3), QStringLiteral("€13,50"));
}

void TstComanda::capturaDoEcra()
{
    Respostas r;
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":2,\"comentarios\":[\"Mal passado\"]},"
        "{\"artigo_id\":1,\"codigo\":\"CAF\",\"designacao\":\"Café\",\"preco_unit\":0.8,\"quantidade\":2}]', 26.6)")));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QStringLiteral("Gerente"));
    w->adicionarArtigo(artigo(1));
    w->adicionarArtigo(artigo(4));
    QTest::qWait(50);
    const QString ficheiro = pastaArtefactos() + QStringLiteral("/comanda.png");
    QVERIFY(w->grab().save(ficheiro));

    // And the articles page of a family.
    tileFamilia(2)->click();
    QTest::qWait(50);
    QVERIFY(w->grab().save(pastaArtefactos() + QStringLiteral("/comanda_artigos.png")));
    QVERIFY(r.vistos.isEmpty());
}

QTEST_MAIN(TstComanda)
#include "tst_comanda.moc"
