// The zones and tables tabs of the management console against a test double of the central server
// that keeps its own zones and tables, applies the zone and table commands to them and
// returns them in the pull: the lists, the editors with their proposals and the table-name
// suggestion, the command bodies, the failures and the actions held while a command waits.

#include "app/i18n.h"
#include "support/bdteste.h"
#include "support/consolateste.h"
#include "support/roteiromodal.h"
#include "support/servidorsyncfalso.h"
#include "support/textoteste.h"
#include "ui/management/gestaowidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

QStringList primeiraColuna(QTableWidget *tabela)
{
    QStringList textos;
    for (int l = 0; l < tabela->rowCount(); ++l)
        textos << tabela->item(l, 0)->text();
    return textos;
}

// The central server's zones and tables: the commands change them, the pull returns them.
// A deleted zone leaves its tables without a zone.
class Central
{
public:
    QMap<int, QJsonObject> zonas;
    QMap<int, QJsonObject> mesas;
    int proximoId = 100;

    void zona(int id, const QString &nome, int ordem, bool ativo = true)
    {
        zonas.insert(id, { { "id", id }, { "nome", nome }, { "ordem", ordem }, { "ativo", ativo } });
    }
    void mesa(int id, const QString &nome, int zonaId, int ordem, bool ativo = true, int lugares = 4)
    {
        mesas.insert(id,
            { { "id", id }, { "nome", nome }, { "lugares", lugares },
                { "zona_id", zonaId > 0 ? QJsonValue(zonaId) : QJsonValue() }, { "ordem", ordem }, { "ativo", ativo },
                { "multi_conta", false } });
    }

    void ligar(ServidorSyncFalso &servidor)
    {
        servidor.tratar(ServidorSyncFalso::ZONAS_MESAS, [this](const PedidoSync &p) { return aplicar(p.json()); });
        servidor.tratar(ServidorSyncFalso::PULL, [this](const PedidoSync &) {
            QJsonArray z, m;
            for (const QJsonObject &o : std::as_const(zonas))
                z.append(o);
            for (const QJsonObject &o : std::as_const(mesas))
                m.append(o);
            return RespostaSync::ok({ { "zonas", z }, { "mesas", m } });
        });
    }

private:
    RespostaSync aplicar(const QJsonObject &c)
    {
        const QString acao = c.value("acao").toString();
        const int id = c.value("id").toInt();
        if (acao == QLatin1String("nova_zona")) {
            zona(++proximoId, c.value("nome").toString(), c.value("ordem").toInt());
            return RespostaSync::ok({ { "id", proximoId } });
        }
        if (acao == QLatin1String("editar_zona")) {
            zona(id, c.value("nome").toString(), c.value("ordem").toInt(), c.value("ativo").toBool());
            return RespostaSync::ok();
        }
        if (acao == QLatin1String("apagar_zona")) {
            zonas.remove(id);
            for (QJsonObject &m : mesas) {
                if (m.value("zona_id").toInt() == id)
                    m.insert("zona_id", QJsonValue());
            }
            return RespostaSync::ok();
        }
        if (acao == QLatin1String("nova_mesa") || acao == QLatin1String("editar_mesa")) {
            const int novo = acao == QLatin1String("nova_mesa") ? ++proximoId : id;
            mesa(novo, c.value("nome").toString(), c.value("zona_id").toInt(), c.value("ordem").toInt(),
                c.value("ativo").toBool(true), c.value("lugares").toInt());
            mesas[novo].insert("multi_conta", c.value("multi_conta").toBool());
            return RespostaSync::ok({ { "id", novo } });
        }
        if (acao == QLatin1String("apagar_mesa")) {
            mesas.remove(id);
            return RespostaSync::ok();
        }
        return RespostaSync::falha(QStringLiteral("acao desconhecida"));
    }
};

// A database, the central server with a floor, the client linked to it, the console with
// the client, and the floor pulled so the till and the server agree.
class Cenario
{
public:
    Cenario()
        : ligacao(bd.db())
        , consola(bd.db())
    {
        central.zona(1, QStringLiteral("Sala"), 1);
        central.zona(2, QStringLiteral("Esplanada"), 2);
        central.zona(3, QStringLiteral("Terraço"), 3, false);
        central.mesa(11, QStringLiteral("Sala 1"), 1, 1);
        central.mesa(12, QStringLiteral("Sala 2"), 1, 2, false);
        central.mesa(13, QStringLiteral("Sala 3"), 1, 3);
        central.mesa(21, QStringLiteral("Balcão"), 0, 0);
        for (int i = 1; i <= 12; ++i)
            central.mesa(30 + i, QStringLiteral("T%1").arg(i), 3, i);
        central.ligar(ligacao.servidor);
        QString erro;
        pronto = ligacao.ok() && ligacao.cliente.puxarCatalogo(&erro);
        consola.definirWebSync(&ligacao.cliente);
        consola.atualizarTudo();
        ligacao.servidor.limparPedidos();
    }

    QTableWidget *zonas() { return filho<QTableWidget>(&consola, "tabelaZonas"); }
    QTableWidget *mesas() { return filho<QTableWidget>(&consola, "tabelaMesas"); }
    QPushButton *botao(const char *nome) { return filho<QPushButton>(&consola, nome); }
    QList<QJsonObject> comandos() const
    {
        QList<QJsonObject> l;
        for (const PedidoSync &p : ligacao.servidor.pedidos(ServidorSyncFalso::ZONAS_MESAS))
            l << p.json();
        return l;
    }
    int pulls() const { return ligacao.servidor.contar(ServidorSyncFalso::PULL); }

    BdTeste bd{lojaNova()};
    Central central;
    LigacaoSyncTeste ligacao;
    GestaoWidget consola;
    bool pronto = false;
};

} // namespace

class TstGestaoZonasMesas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void listas();
    void semServidorConfigurado_data();
    void semServidorConfigurado();
    void semLinhaAtual_data();
    void semLinhaAtual();
    void novaZona_data();
    void novaZona();
    void editarZona();
    void eliminarZona();
    void comandoRecusado_data();
    void comandoRecusado();
    void pullFalhado();
    void nomeSoDeEspacos();
    void novaMesaSugereNome();
    void editarMesaMantemNome();
    void mesaDeZonaApagada();
    void eliminarMesa();
    void acoesSuspensasDuranteOComando();
};

void TstGestaoZonasMesas::cleanup()
{
    const auto janelas = QApplication::topLevelWidgets();
    for (QWidget *w : janelas)
        w->close();
    I18n::carregarIdiomaGlobal(nullptr);
}

void TstGestaoZonasMesas::listas()
{
    Cenario c;
    QVERIFY(c.pronto);
    QCOMPARE(c.zonas()->rowCount(), 3);
    QCOMPARE(linhaTabela(c.zonas(), 0), (QStringList { "Sala", "3", "1", tx("gestao.estado_ativo") }));
    QCOMPARE(linhaTabela(c.zonas(), 2), (QStringList { "Terraço", "12", "3", tx("gestao.estado_inativo") }));
    QCOMPARE(c.zonas()->item(1, 0)->data(Qt::UserRole).toInt(), 2);
    QCOMPARE(c.zonas()->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
    // Tables without a zone first, then by zone id, order and name.
    QCOMPARE(c.mesas()->rowCount(), 16);
    QCOMPARE(linhaTabela(c.mesas(), 0),
        (QStringList { "Balcão", tx("gestao.campo_zona_nenhuma"), "4", "0", tx("gestao.estado_ativo") }));
    QCOMPARE(linhaTabela(c.mesas(), 2), (QStringList { "Sala 2", "Sala", "4", "2", tx("gestao.estado_inativo") }));
    QCOMPARE(c.mesas()->item(2, 0)->data(Qt::UserRole).toInt(), 12);
    QCOMPARE(c.mesas()->item(2, 3)->textAlignment(), int(Qt::AlignCenter));
    // A zone that is gone: an empty zone cell.
    QVERIFY(c.bd.sql(QStringLiteral("UPDATE mesas SET zona_id = 99 WHERE id = 21")));
    c.consola.atualizarTudo();
    QCOMPARE(linhaTabela(c.mesas(), 15).mid(0, 2), (QStringList { "Balcão", QString() }));

    // The headers, the notices and the buttons follow a change of language.
    I18n::definirIdiomaGlobal(c.bd.db(), QStringLiteral("en"));
    c.consola.aplicarIdioma();
    QCOMPARE(c.zonas()->horizontalHeaderItem(1)->text(), tx("gestao.config_col_n_mesas"));
    QCOMPARE(c.mesas()->horizontalHeaderItem(2)->text(), tx("gestao.config_col_lugares"));
    QCOMPARE(filho<QLabel>(&c.consola, "rotuloInfoMesas")->text(), tx("gestao.config_zonas_mesas_info"));
    QCOMPARE(c.botao("botaoNovaMesa")->text(), tx("gestao.nova_mesa_config"));
    QCOMPARE(linhaTabela(c.mesas(), 0).at(4), tx("gestao.estado_ativo"));
}

void TstGestaoZonasMesas::semServidorConfigurado_data()
{
    QTest::addColumn<bool>("semCliente");
    QTest::newRow("sem cliente") << true;
    QTest::newRow("cliente sem configuração") << false;
}

void TstGestaoZonasMesas::semServidorConfigurado()
{
    QFETCH(bool, semCliente);
    Cenario c;
    QVERIFY(c.pronto);
    WebSyncClient desligado(c.bd.db());
    c.consola.definirWebSync(semCliente ? nullptr : &desligado);
    c.zonas()->setCurrentCell(0, 0);
    c.mesas()->setCurrentCell(0, 0);
    RoteiroModal roteiro;
    for (int i = 0; i < 8; ++i)
        roteiro.juntar(RoteiroModal::ok());
    for (const char *nome : { "botaoNovaZona", "botaoEditarZona", "botaoEliminarZona", "botaoNovaMesa",
             "botaoEditarMesa", "botaoEliminarMesa" })
        c.botao(nome)->click();
    emit c.zonas()->itemDoubleClicked(c.zonas()->item(0, 2));
    emit c.mesas()->itemDoubleClicked(c.mesas()->item(0, 1));
    const QString naoConfigurado = caixa(tx("gestao.sync_titulo_msg"), tx("gestao.sync_nao_configurado_msg"));
    QCOMPARE(roteiro.mensagens, QStringList(8, naoConfigurado));
    QCOMPARE(roteiro.classes, QStringList(8, QStringLiteral("QMessageBox")));
    QCOMPARE(c.ligacao.servidor.pedidos().size(), 0);
}

void TstGestaoZonasMesas::semLinhaAtual_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("editar zona") << "botaoEditarZona" << caixa(tx("gestao.editar"), tx("gestao.selecionar_zona"));
    QTest::newRow("eliminar zona") << "botaoEliminarZona"
                                   << caixa(tx("gestao.eliminar_zona_titulo"), tx("gestao.selecionar_zona"));
    QTest::newRow("editar mesa") << "botaoEditarMesa" << caixa(tx("gestao.editar"), tx("gestao.selecionar_mesa"));
    QTest::newRow("eliminar mesa") << "botaoEliminarMesa"
                                   << caixa(tx("gestao.eliminar_mesa_titulo"), tx("gestao.selecionar_mesa"));
}

void TstGestaoZonasMesas::semLinhaAtual()
{
    QFETCH(QString, botao);
    QFETCH(QString, mensagem);
    Cenario c;
    QVERIFY(c.pronto);
    RoteiroModal roteiro({ RoteiroModal::ok() });
    c.botao(qPrintable(botao))->click();
    QCOMPARE(roteiro.mensagens, QStringList { mensagem });
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(c.ligacao.servidor.pedidos().size(), 0);
}

void TstGestaoZonasMesas::novaZona_data()
{
    QTest::addColumn<QString>("ordens");
    QTest::addColumn<int>("proposta");
    QTest::newRow("sem zonas") << "" << 1;
    QTest::newRow("a maior mais um") << "0,3,7" << 8;
    QTest::newRow("todas a zero ou abaixo") << "0,-2" << 1;
    QTest::newRow("999: a caixa fica no limite") << "999" << 999;
}

void TstGestaoZonasMesas::novaZona()
{
    QFETCH(QString, ordens);
    QFETCH(int, proposta);
    Cenario c;
    QVERIFY(c.pronto);
    c.central.zonas.clear();
    int id = 50;
    for (const QString &o : ordens.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        ++id;
        c.central.zona(id, QStringLiteral("Z%1").arg(id), o.toInt());
    }
    QString erro;
    QVERIFY(c.ligacao.cliente.puxarCatalogo(&erro));
    c.ligacao.servidor.limparPedidos();

    int mostrada = -1;
    bool temAtivo = true;
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        mostrada = filho<QSpinBox>(d, "caixaOrdem")->value();
        temAtivo = d->findChild<QCheckBox *>(QStringLiteral("caixaAtivo")) != nullptr;
        filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("  Pátio "));
    }) });
    c.botao("botaoNovaZona")->click();
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.nova_zona_titulo") });
    QCOMPARE(mostrada, proposta);
    QVERIFY(!temAtivo);
    // The name goes trimmed; a new zone carries no active state.
    QCOMPARE(
        c.comandos(), (QList<QJsonObject> { { { "acao", "nova_zona" }, { "nome", "Pátio" }, { "ordem", proposta } } }));
    QCOMPARE(c.pulls(), 1);
    QVERIFY(primeiraColuna(c.zonas()).contains(QStringLiteral("Pátio")));
    QCOMPARE(c.bd.valor(QStringLiteral("SELECT id FROM zonas WHERE nome = 'Pátio'")).toInt(), c.central.proximoId);
    QCOMPARE(roteiro.inesperados, 0);
}

void TstGestaoZonasMesas::editarZona()
{
    Cenario c;
    QVERIFY(c.pronto);
    c.zonas()->setCurrentCell(0, 3); // Sala
    bool ativoMarcado = false;
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        ativoMarcado = filho<QCheckBox>(d, "caixaAtivo")->isChecked();
        QCOMPARE(filho<QLineEdit>(d, "campoNome")->text(), QStringLiteral("Sala"));
        filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Sala grande "));
        filho<QSpinBox>(d, "caixaOrdem")->setValue(4);
        filho<QCheckBox>(d, "caixaAtivo")->setChecked(false);
    }) });
    c.botao("botaoEditarZona")->click();
    QVERIFY(ativoMarcado);
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.editar_zona_titulo") });
    QCOMPARE(c.comandos(),
        (QList<QJsonObject> { { { "acao", "editar_zona" }, { "id", 1 }, { "nome", "Sala grande" }, { "ordem", 4 },
            { "ativo", false } } }));
    // What the pull brought: the zone moved down the list, and its tables show the new name.
    QCOMPARE(linhaTabela(c.zonas(), 2), (QStringList { "Sala grande", "3", "4", tx("gestao.estado_inativo") }));
    QCOMPARE(linhaTabela(c.mesas(), 1).at(1), QStringLiteral("Sala grande"));

    // A double click on any cell edits the current row; nothing is sent on Cancel.
    c.zonas()->setCurrentCell(1, 2);
    QString aberta;
    RoteiroModal cancelar({ [&](QDialog *d) {
        aberta = filho<QLineEdit>(d, "campoNome")->text();
        return int(QDialog::Rejected);
    } });
    emit c.zonas()->itemDoubleClicked(c.zonas()->item(1, 2));
    QCOMPARE(aberta, QStringLiteral("Terraço"));
    QCOMPARE(c.comandos().size(), 1);
}

void TstGestaoZonasMesas::eliminarZona()
{
    Cenario c;
    QVERIFY(c.pronto);
    c.zonas()->setCurrentCell(0, 0); // Sala, with three tables
    bool naoPorDefeito = false;
    const auto pergunta = [&](bool sim) {
        return [&, sim](QDialog *d) {
            auto *nao = d->findChild<QPushButton *>(QStringLiteral("botaoNao"));
            naoPorDefeito = nao && nao->isDefault();
            return responder(sim)(d);
        };
    };
    RoteiroModal roteiro({ pergunta(false), pergunta(true) });
    c.botao("botaoEliminarZona")->click();
    QVERIFY(naoPorDefeito);
    QCOMPARE(c.comandos().size(), 0);
    c.botao("botaoEliminarZona")->click();
    QCOMPARE(roteiro.mensagens.at(0),
        caixa(tx("gestao.eliminar_zona_titulo"),
            tx("gestao.eliminar_zona_msg", { { QStringLiteral("nome"), QStringLiteral("Sala") } })));
    // Sent without a local check of its tables; both lists follow the pull.
    QCOMPARE(c.comandos(), (QList<QJsonObject> { { { "acao", "apagar_zona" }, { "id", 1 } } }));
    QCOMPARE(c.pulls(), 1);
    QCOMPARE(primeiraColuna(c.zonas()), (QStringList { "Esplanada", "Terraço" }));
    QCOMPARE(linhaTabela(c.mesas(), 3).mid(0, 2), (QStringList { "Sala 3", tx("gestao.campo_zona_nenhuma") }));
    QCOMPARE(roteiro.inesperados, 0);
}

void TstGestaoZonasMesas::comandoRecusado_data()
{
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("erro");
    QTest::addColumn<QString>("mostrado");
    QTest::newRow("eliminar zona") << "botaoEliminarZona"
                                   << "Zona em uso"
                                   << "Zona em uso";
    QTest::newRow("eliminar zona sem texto") << "botaoEliminarZona"
                                             << "" << tx("sync.erro_resposta_inesperada");
    QTest::newRow("eliminar mesa") << "botaoEliminarMesa"
                                   << "Mesa com conta"
                                   << "Mesa com conta";
    QTest::newRow("editar mesa") << "botaoEditarMesa"
                                 << "Nome repetido"
                                 << "Nome repetido";
    QTest::newRow("nova zona") << "botaoNovaZona"
                               << "Sem licença"
                               << "Sem licença";
}

void TstGestaoZonasMesas::comandoRecusado()
{
    QFETCH(QString, botao);
    QFETCH(QString, erro);
    QFETCH(QString, mostrado);
    Cenario c;
    QVERIFY(c.pronto);
    c.ligacao.servidor.tratar(ServidorSyncFalso::ZONAS_MESAS, {});
    c.ligacao.servidor.responder(ServidorSyncFalso::ZONAS_MESAS,
        erro.isEmpty() ? RespostaSync::json({ { "ok", false } }) : RespostaSync::falha(erro));
    c.zonas()->setCurrentCell(0, 0);
    c.mesas()->setCurrentCell(1, 0);
    // Rows the list must keep: nothing is reloaded after a refusal.
    QVERIFY(c.bd.sql(QStringLiteral("UPDATE zonas SET nome = 'Local' WHERE id = 1")));
    const bool editor = botao.startsWith(QLatin1String("botaoNova")) || botao.startsWith(QLatin1String("botaoEditar"));
    const RoteiroModal::Passo editar = guardar([](QDialog *d) {
        auto *nome = filho<QLineEdit>(d, "campoNome");
        if (nome->text().isEmpty())
            nome->setText(QStringLiteral("Pátio"));
    });
    RoteiroModal roteiro({ editor ? editar : responder(true), RoteiroModal::ok() });
    // A refused editor stays open with the name it was given; here the user then cancels.
    QString nomeAindaAberto;
    if (editor)
        roteiro.juntar([&nomeAindaAberto](QDialog *d) {
            nomeAindaAberto = filho<QLineEdit>(d, "campoNome")->text();
            return int(QDialog::Rejected);
        });
    c.botao(qPrintable(botao))->click();
    if (editor)
        QVERIFY(!nomeAindaAberto.isEmpty());
    QCOMPARE(c.comandos().size(), 1);
    QCOMPARE(roteiro.mensagens.last(), caixa(tx("comum.erro"), mostrado));
    QCOMPARE(c.pulls(), 0);
    QCOMPARE(linhaTabela(c.zonas(), 0).at(0), QStringLiteral("Sala"));
    QCOMPARE(roteiro.inesperados, 0);
}

void TstGestaoZonasMesas::pullFalhado()
{
    Cenario c;
    QVERIFY(c.pronto);
    c.ligacao.servidor.tratar(ServidorSyncFalso::PULL, {});
    c.ligacao.servidor.responder(ServidorSyncFalso::PULL, RespostaSync::falha(QStringLiteral("pull em baixo")));
    // A create whose reply has no id still succeeds.
    c.ligacao.servidor.tratar(ServidorSyncFalso::ZONAS_MESAS, {});
    c.ligacao.servidor.responder(ServidorSyncFalso::ZONAS_MESAS, RespostaSync::ok());
    QVERIFY(c.bd.sql(QStringLiteral("UPDATE zonas SET nome = 'Só local' WHERE id = 2")));
    RoteiroModal roteiro(
        { guardar([](QDialog *d) { filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Nova")); }),
            RoteiroModal::ok() });
    c.botao("botaoNovaZona")->click();
    QCOMPARE(c.comandos().size(), 1);
    QCOMPARE(c.pulls(), 1);
    QCOMPARE(roteiro.mensagens, QStringList { caixa(tx("gestao.sync_titulo_msg"), QStringLiteral("pull em baixo")) });
    // Reloaded all the same: the local tables, unchanged by the pull.
    QCOMPARE(primeiraColuna(c.zonas()), (QStringList { "Sala", "Só local", "Terraço" }));
    QVERIFY(c.botao("botaoNovaZona")->isEnabled());
}

void TstGestaoZonasMesas::nomeSoDeEspacos()
{
    Cenario c;
    QVERIFY(c.pronto);
    // Refused, each editor comes back with what was typed; the user then cancels it.
    QStringList nomesDeVolta;
    const RoteiroModal::Passo cancelar = [&nomesDeVolta](QDialog *d) {
        nomesDeVolta << filho<QLineEdit>(d, "campoNome")->text();
        return int(QDialog::Rejected);
    };
    RoteiroModal roteiro(
        { guardar([](QDialog *d) { filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("   ")); }),
            RoteiroModal::ok(), cancelar, guardar([](QDialog *d) { filho<QLineEdit>(d, "campoNome")->clear(); }),
            RoteiroModal::ok(), cancelar });
    c.botao("botaoNovaZona")->click();
    c.botao("botaoNovaMesa")->click();
    QCOMPARE(roteiro.mensagens, QStringList(2, caixa(tx("comum.erro"), tx("gestao.campo_nome"))));
    QCOMPARE(roteiro.classes,
        (QStringList { "QDialog", "QMessageBox", "QDialog", "QDialog", "QMessageBox", "QDialog" }));
    QCOMPARE(nomesDeVolta, (QStringList { "   ", QString() }));
    QCOMPARE(roteiro.inesperados, 0);
    QCOMPARE(c.ligacao.servidor.pedidos().size(), 0);
}

void TstGestaoZonasMesas::novaMesaSugereNome()
{
    Cenario c;
    QVERIFY(c.pronto);
    QStringList vistos;
    QStringList zonasOferecidas;
    int ordemProposta = -1;
    bool temAtivo = true;
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        auto *nome = filho<QLineEdit>(d, "campoNome");
        auto *zona = filho<QComboBox>(d, "comboZona");
        for (int i = 0; i < zona->count(); ++i)
            zonasOferecidas << zona->itemText(i);
        ordemProposta = filho<QSpinBox>(d, "caixaOrdem")->value();
        temAtivo = d->findChild<QCheckBox *>(QStringLiteral("caixaAtivo")) != nullptr;
        const auto escolher = [&](int id) {
            zona->setCurrentIndex(zona->findData(id));
            vistos << nome->text();
        };
        vistos << nome->text();
        escolher(1); // Sala: three tables, one inactive
        escolher(2); // Esplanada: none
        nome->setText(QStringLiteral("Balcão 2"));
        escolher(3);
        nome->clear();
        escolher(1);
        escolher(0); // no zone: never changes the name
        filho<QSpinBox>(d, "caixaLugares")->setValue(6);
        filho<QCheckBox>(d, "caixaMultiConta")->setChecked(true);
    }) });
    c.botao("botaoNovaMesa")->click();
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.nova_mesa_titulo") });
    QCOMPARE(vistos, (QStringList { "", "Sala 4", "Esplanada 1", "Balcão 2", "Sala 4", "Sala 4" }));
    QCOMPARE(zonasOferecidas, (QStringList { tx("gestao.campo_zona_nenhuma"), "Sala", "Esplanada", "Terraço" }));
    // Counted over every table of every zone.
    QCOMPARE(ordemProposta, 13);
    QVERIFY(!temAtivo);
    // Without a zone the table goes without "zona_id"; no active state either.
    QCOMPARE(c.comandos(),
        (QList<QJsonObject> { { { "acao", "nova_mesa" }, { "nome", "Sala 4" }, { "lugares", 6 }, { "ordem", 13 },
            { "multi_conta", true } } }));
    QCOMPARE(c.bd.valor(QStringLiteral("SELECT COUNT(*) FROM mesas WHERE nome = 'Sala 4' AND zona_id IS NULL AND "
                                       "multi_conta = 1 AND lugares = 6"))
                 .toInt(),
        1);
    QCOMPARE(c.mesas()->rowCount(), 17);
}

void TstGestaoZonasMesas::editarMesaMantemNome()
{
    Cenario c;
    QVERIFY(c.pronto);
    c.mesas()->setCurrentCell(2, 0); // Sala 2, inactive
    int zonaAberta = -1;
    bool ativo = true;
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        auto *zona = filho<QComboBox>(d, "comboZona");
        zonaAberta = zona->currentData().toInt();
        ativo = filho<QCheckBox>(d, "caixaAtivo")->isChecked();
        zona->setCurrentIndex(zona->findData(3)); // Terraço
        filho<QCheckBox>(d, "caixaAtivo")->setChecked(true);
    }) });
    c.botao("botaoEditarMesa")->click();
    QCOMPARE(roteiro.titulos, QStringList { tx("gestao.editar_mesa_titulo") });
    QCOMPARE(zonaAberta, 1);
    QVERIFY(!ativo);
    QCOMPARE(c.comandos(),
        (QList<QJsonObject> { { { "acao", "editar_mesa" }, { "id", 12 }, { "nome", "Sala 2" }, { "lugares", 4 },
            { "zona_id", 3 }, { "ordem", 2 }, { "ativo", true }, { "multi_conta", false } } }));
    QCOMPARE(c.bd.linhasTexto(QStringLiteral("SELECT nome, zona_id, ativo FROM mesas WHERE id = 12")),
        QStringList { "Sala 2|3|1" });
}

void TstGestaoZonasMesas::mesaDeZonaApagada()
{
    Cenario c;
    QVERIFY(c.pronto);
    // The table's zone is gone locally: the editor opens without a zone and saves none.
    QVERIFY(c.bd.sql(QStringLiteral("UPDATE mesas SET zona_id = 99 WHERE id = 11")));
    c.consola.atualizarTudo();
    const int l = primeiraColuna(c.mesas()).indexOf(QStringLiteral("Sala 1"));
    c.mesas()->setCurrentCell(l, 0);
    int indice = -1;
    QString nome;
    RoteiroModal roteiro({ guardar([&](QDialog *d) {
        indice = filho<QComboBox>(d, "comboZona")->currentIndex();
        nome = filho<QLineEdit>(d, "campoNome")->text();
    }) });
    c.botao("botaoEditarMesa")->click();
    QCOMPARE(indice, 0);
    QCOMPARE(nome, QStringLiteral("Sala 1"));
    QCOMPARE(c.comandos().size(), 1);
    QVERIFY(!c.comandos().at(0).contains(QStringLiteral("zona_id")));
}

void TstGestaoZonasMesas::eliminarMesa()
{
    Cenario c;
    QVERIFY(c.pronto);
    c.mesas()->setCurrentCell(0, 0); // Balcão
    RoteiroModal roteiro({ responder(true) });
    c.botao("botaoEliminarMesa")->click();
    QCOMPARE(roteiro.mensagens,
        QStringList { caixa(tx("gestao.eliminar_mesa_titulo"),
            tx("gestao.eliminar_mesa_msg", { { QStringLiteral("nome"), QStringLiteral("Balcão") } })) });
    QCOMPARE(c.comandos(), (QList<QJsonObject> { { { "acao", "apagar_mesa" }, { "id", 21 } } }));
    QCOMPARE(c.mesas()->rowCount(), 15);
    QVERIFY(!primeiraColuna(c.mesas()).contains(QStringLiteral("Balcão")));
}

void TstGestaoZonasMesas::acoesSuspensasDuranteOComando()
{
    Cenario c;
    QVERIFY(c.pronto);
    QList<bool> ativos;
    QList<bool> ativosNoPull;
    c.ligacao.servidor.aoReceber(ServidorSyncFalso::ZONAS_MESAS, [&](const PedidoSync &) {
        for (const char *nome : { "botaoNovaZona", "botaoEditarZona", "botaoEliminarZona", "botaoNovaMesa",
                 "botaoEditarMesa", "botaoEliminarMesa" })
            ativos << c.botao(nome)->isEnabled();
        // A second press and a double click while the first command waits do nothing.
        c.botao("botaoNovaZona")->click();
        c.zonas()->setCurrentCell(0, 0);
        emit c.zonas()->itemDoubleClicked(c.zonas()->item(0, 0));
    });
    c.ligacao.servidor.aoReceber(
        ServidorSyncFalso::PULL, [&](const PedidoSync &) { ativosNoPull << c.botao("botaoNovaMesa")->isEnabled(); });
    RoteiroModal roteiro(
        { guardar([](QDialog *d) { filho<QLineEdit>(d, "campoNome")->setText(QStringLiteral("Bar")); }) });
    c.botao("botaoNovaZona")->click();
    QCOMPARE(ativos, QList<bool>(6, false));
    QCOMPARE(ativosNoPull, QList<bool> { false });
    QCOMPARE(c.comandos().size(), 1);
    QCOMPARE(roteiro.classes, QStringList { "QDialog" });
    QCOMPARE(roteiro.inesperados, 0);
    for (const char *nome : { "botaoNovaZona", "botaoEditarZona", "botaoEliminarZona", "botaoNovaMesa",
             "botaoEditarMesa", "botaoEliminarMesa" })
        QVERIFY(c.botao(nome)->isEnabled());
}

QTEST_MAIN(TstGestaoZonasMesas)
#include "tst_gestaozonasmesas.moc"
