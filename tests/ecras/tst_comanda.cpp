// The order page: opening a table or the counter sale, the family and article grids and
// their pictures, adding articles (merge rule, closed till, the VAT category), a bill
// that cannot be saved, the ways out of the page and to payment, the language, the
// catalogue read again after a change, and the screenshots. The bill's lines, drawn and
// edited: tst_comanda_linhas.

#include "app/appfiscal.h"
#include "app/arranque.h"
#include "app/i18n.h"
#include "comandateste.h"
#include "printing/comandaproducaodialog.h"
#include "support/bdteste.h"
#include "ui/front/comandawidget.h"
#include "ui/front/tilecatalogo.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

class TstComanda : public TesteComanda
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registarTiposMeta(); }
    void init() { abrirPagina(); }
    void cleanup() { fecharPagina(); }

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
    void contaQueNaoGrava();
    void sairEGestaoNoBalcao();
    void pagar();
    void aplicarIdioma();
    void rotasNaLinguaNova();
    void catalogoLidoDeNovoQuandoAlterado();
    void capturaDoEcra();
};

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
    // The lines' price x quantity added up and rounded once to the cent (not
    // 0.30000000000000004).
    QCOMPARE(args.at(2).toDouble(), 0.3);
    QVERIFY(args.at(2).toDouble() != 0.1 * 3.0);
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

// A section without a printer is a screen named in the language: after a change of
// language the next table's production tickets name it in the new one only.
void TstComanda::rotasNaLinguaNova()
{
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES (9, 'Bar', NULL, 1)")));
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET seccao_id = 9 WHERE id = 1")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    const QString ecraPt = I18n::t(QStringLiteral("gestao.tipo_ecra_curto"));
    QVERIFY(I18n::definirIdiomaGlobal(bd->db(), QStringLiteral("en")));
    w->aplicarIdioma();
    const QString ecraEn = I18n::t(QStringLiteral("gestao.tipo_ecra_curto"));
    QVERIFY(ecraEn != ecraPt);

    Respostas r;
    QString pagina;
    r.depois([&pagina](QDialog *d) {
        if (auto *dialogo = qobject_cast<ComandaProducaoDialog *>(d))
            pagina = dialogo->html();
        return int(QDialog::Accepted);
    });
    w->carregarMesa(2, QStringLiteral("Salão 2"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    botao("botaoVoltar")->click();
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).classe, QStringLiteral("ComandaProducaoDialog"));
    QVERIFY2(pagina.contains(ecraEn + QStringLiteral(" · ") + ecraEn), qPrintable(pagina));
    QVERIFY2(!pagina.contains(ecraPt), qPrintable(pagina));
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
