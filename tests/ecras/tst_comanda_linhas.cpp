// The bill's lines on the order page: how sent and new quantities and units are drawn,
// the quantity and price edits behind their permissions, clearing a line or the whole
// bill, comments, and a change that redraws only the rows it touches.

#include "app/i18n.h"
#include "comandateste.h"
#include "support/bdteste.h"
#include "ui/front/comandawidget.h"

#include <QCheckBox>
#include <QTest>

class TstComandaLinhas : public TesteComanda
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { registarTiposMeta(); }
    void init() { abrirPagina(); }
    void cleanup() { fecharPagina(); }

    void desenhoDoEnviadoEDoNovo();
    void desenhoDeUnidades();
    void alterarQuantidade();
    void alterarQuantidadeComOutraLinha();
    void meiaDoseEnviadaEAcrescentada();
    void alterarPreco();
    void permissaoRecusada_data();
    void permissaoRecusada();
    void limparComLinhaSelecionada();
    void limparSemSelecao();
    void comentarios();
    void comentariosSemCatalogo();
    void listaDeComentarios();
    void alteracoesRedesenhamSoAsLinhasTocadas();
};

void TstComandaLinhas::desenhoDoEnviadoEDoNovo()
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

void TstComandaLinhas::desenhoDeUnidades()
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

void TstComandaLinhas::alterarQuantidade()
{
    Respostas r;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(bd->sql(QStringLiteral(
        "INSERT INTO contas_abertas (mesa_id, itens, total) VALUES (1,"
        " '[{\"artigo_id\":4,\"codigo\":\"QJO\",\"designacao\":\"Queijo\",\"preco_unit\":10,\"quantidade\":0.5}]', 5)")));
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());

    // A kg line: the keypad works with three decimals and no currency. The row shows the
    // 0,5 kg that count as sent, and the keypad opens on them; what is typed beyond them is
    // new, and drawn so.
    r.depois(teclar(QStringLiteral("1,25")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.size(), 1);
    QCOMPARE(r.vistos.at(0).nome, QStringLiteral("tecladoQuantidade"));
    QCOMPARE(r.vistos.at(0).titulo, QStringLiteral("Nova quantidade"));
    QCOMPARE(r.vistos.at(0).display, QStringLiteral("0,500"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("QJOx1.25"));
    QCOMPARE(w->quantidadesMostradasEnviadas().value(4), 0.5);
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("0,500 Queijo"), QStringLiteral("0,750 Queijo N")}));

    // A cancelled keypad changes nothing.
    QTest::mouseClick(labelDaRow(1, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.size(), 2);
    QCOMPARE(r.vistos.at(1).display, QStringLiteral("0,750"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("QJOx1.25"));

    // A line in units: two decimals. On a fresh table nothing was sent: the edited line
    // and the next one are both plain.
    w->carregarMesa(3, QStringLiteral("Salão 3"), GERENTE, QString());
    w->adicionarArtigo(artigo(1));
    r.depois(teclar(QStringLiteral("3")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("1,00"));
    QCOMPARE(jsonGuardado(3), QStringLiteral("CAFx3"));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("3 Café"), QStringLiteral("1 Bife")}));
    QVERIFY(w->quantidadesMostradasEnviadas().isEmpty());
}

void TstComandaLinhas::alterarQuantidadeComOutraLinha()
{
    Respostas r;
    // Bife: 2 on the first line and 1 with a comment on the second, all sent: one row of 3.
    const QString conta = QStringLiteral(
        "[{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":2},"
        "{\"artigo_id\":3,\"codigo\":\"BIF\",\"designacao\":\"Bife\",\"preco_unit\":12.5,\"quantidade\":1,"
        "\"comentarios\":[\"Sem sal\"]}]");
    QVERIFY(abrirNoEcraComConta(conta, 37.5));
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("3 Bife")});

    // The row stands for all 3 sent: the keypad opens on 3. One more is new, on a line of
    // its own after the commented one, so the kitchen gets it without the comment.
    r.depois(teclar(QStringLiteral("4")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("3,00"));
    QCOMPARE(w->quantidadesMostradasEnviadas().value(3), 3.0);
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2; BIFx1 [Sem sal]; BIFx1"));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("3 Bife"), QStringLiteral("1 Bife N")}));

    // Fewer of the sent ones come off the article's last sent line first: the commented
    // unit goes, the first line stays.
    QVERIFY(bd->sql(QStringLiteral("DELETE FROM contas_abertas")));
    QVERIFY(abrirNoEcraComConta(conta, 37.5));
    r.depois(teclar(QStringLiteral("2")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("3,00"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2"));
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("2 Bife")});
}

// A half portion on a new table, then the same article touched again: the bill shows one
// plain row of what the line holds (nothing was sent), and its keypad edits all of it.
// Then a table whose bill goes to the kitchen (a section shown on screen): fractional
// quantities sent, added again and sent again, each row showing and editing its own part.
void TstComandaLinhas::meiaDoseEnviadaEAcrescentada()
{
    Respostas r;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->carregarMesa(3, QStringLiteral("Salão 3"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    r.depois(teclar(QStringLiteral("0,5")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("0,5 Bife")});
    QCOMPARE(labelDaRow(0, "valorLinha")->text(), QStringLiteral("6.25 €"));
    w->adicionarArtigo(artigo(3));
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("1,5 Bife")});
    QCOMPARE(labelDaRow(0, "valorLinha")->text(), QStringLiteral("18.75 €"));
    QCOMPARE(textoLabel("labelTotal"), QStringLiteral("€18.75"));
    QCOMPARE(jsonGuardado(3), QStringLiteral("BIFx1.5"));
    r.depois(teclar(QStringLiteral("0,5")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("1,50"));
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("0,5 Bife")});
    QCOMPARE(jsonGuardado(3), QStringLiteral("BIFx0.5"));

    // Bife goes to a kitchen shown on screen; the production dialog is accepted each time.
    QVERIFY(bd->sql(QStringLiteral("INSERT INTO seccoes (id, nome, impressora_id, ativo) VALUES (9, 'Cozinha', NULL, 1)")));
    QVERIFY(bd->sql(QStringLiteral("UPDATE artigos SET seccao_id = 9 WHERE id = 3")));
    emit bd->db()->catalogoAlterado();
    const auto enviarAoSair = [&] {
        r.depois([](QDialog *d) { return d->metaObject()->className() == QByteArray("ComandaProducaoDialog")
                                              ? int(QDialog::Accepted) : int(QDialog::Rejected); });
        botao("botaoVoltar")->click();
        w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    };
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    w->adicionarArtigo(artigo(3));
    r.depois(teclar(QStringLiteral("0,5")));
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    enviarAoSair();
    QCOMPARE(bd->db()->comandaEnviadaLer(MESA).value(3), 0.5);
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("0,5 Bife")});

    // Touched again: the sent half and the new unit, each on its own row; the new row's
    // keypad opens on the new unit alone.
    w->adicionarArtigo(artigo(3));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("0,5 Bife"), QStringLiteral("1 Bife N")}));
    QCOMPARE(w->linhaPorRow(), (QList<int>{0, 0}));
    r.depois(teclar(QStringLiteral("1,5")));
    QTest::mouseClick(labelDaRow(1, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("1,00"));
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("0,5 Bife"), QStringLiteral("1,5 Bife N")}));
    QCOMPARE(labelDaRow(1, "valorLinha")->text(), QStringLiteral("18.75 €"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2"));
    // The sent row opens on the sent half.
    QTest::mouseClick(labelDaRow(0, "quantidadeLinha"), Qt::LeftButton);
    QCOMPARE(r.vistos.last().display, QStringLiteral("0,50"));
    QCOMPARE(jsonGuardado(MESA), QStringLiteral("BIFx2"));

    // Opened again without going through the kitchen (left for management): the new part
    // is still new.
    w->carregarMesa(MESA, QStringLiteral("Salão 1"), GERENTE, QString());
    QCOMPARE(linhasVisiveis(), (QStringList{QStringLiteral("0,5 Bife"), QStringLiteral("1,5 Bife N")}));

    // Sent: the kitchen holds 2, and the table opens on one plain row of 2.
    enviarAoSair();
    QCOMPARE(bd->db()->comandaEnviadaLer(MESA).value(3), 2.0);
    QCOMPARE(linhasVisiveis(), QStringList{QStringLiteral("2 Bife")});
}

void TstComandaLinhas::alterarPreco()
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

void TstComandaLinhas::permissaoRecusada_data()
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

void TstComandaLinhas::permissaoRecusada()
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

void TstComandaLinhas::limparComLinhaSelecionada()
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

void TstComandaLinhas::limparSemSelecao()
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

void TstComandaLinhas::comentarios()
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

void TstComandaLinhas::comentariosSemCatalogo()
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

void TstComandaLinhas::listaDeComentarios()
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
void TstComandaLinhas::alteracoesRedesenhamSoAsLinhasTocadas()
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

QTEST_MAIN(TstComandaLinhas)
#include "tst_comanda_linhas.moc"
