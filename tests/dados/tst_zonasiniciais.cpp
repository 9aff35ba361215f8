// The first-run zones and tables: what replaces the seeded floor, what survives it, and
// the refusals that leave it untouched.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "support/bdteste.h"

#include <QMetaObject>
#include <QTest>

namespace {

// Sorted by id, so rows come back in the order they were inserted. Each row is compared as one
// string with its columns joined by "|" and a null written as NULL.
const QString ZONAS = QStringLiteral("SELECT id, nome, ordem, ativo, armazem_id FROM zonas ORDER BY id");
// The left join keeps a table whose zone row is gone. An inner join would drop it and the counts
// of tables below would come out too low.
const QString MESAS = QStringLiteral(
    "SELECT m.nome, m.lugares, m.multi_conta, m.ativo, m.ordem, z.nome FROM mesas m "
    "LEFT JOIN zonas z ON z.id = m.zona_id ORDER BY m.id");
const QString SEMEADAS_ZONAS = QStringLiteral("1|Salão|0|1|NULL");

} // namespace

// Each test function builds its own BdTeste, so none depends on what another wrote and they can
// run in any order.
class TstZonasIniciais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void salaEEsplanada();
    void nomesAparadosEContagensSemMesas();
    void mesaComContaAbertaSobrevive();
    void recusasNaoEscrevemNada_data();
    void recusasNaoEscrevemNada();
    void falhaAMeioDesfazTudo();
    void invocavel();
};

// Two zones replace the seeded one. Zone order counts from 0 by position in the list, while table
// numbers and table order count from 1 and start again in each zone.
void TstZonasIniciais::salaEEsplanada()
{
    BdTeste t;
    QString erro = QStringLiteral("por escrever");
    QVERIFY(t.db()->configurarZonasMesasIniciais({{QStringLiteral("Sala"), 3}, {QStringLiteral("Esplanada"), 2}}, &erro));
    // The seed's zone had id 1: ids are never reused.
    QCOMPARE(t.linhasTexto(ZONAS), (QStringList{"2|Sala|0|1|NULL", "3|Esplanada|1|1|NULL"}));
    QCOMPARE(t.linhasTexto(MESAS), (QStringList{"Sala 1|4|0|1|1|Sala", "Sala 2|4|0|1|2|Sala", "Sala 3|4|0|1|3|Sala",
                                            "Esplanada 1|4|0|1|1|Esplanada", "Esplanada 2|4|0|1|2|Esplanada"}));
    // The store starts with six tables, so a lowest id above 6 shows that none of them was kept or
    // renamed in place.
    QVERIFY(t.valor(QStringLiteral("SELECT MIN(id) FROM mesas")).toInt() > 6);
}

void TstZonasIniciais::nomesAparadosEContagensSemMesas()
{
    BdTeste t;
    QString erro;
    // A count of 0 or -3 is no refusal: the zone is created without tables. The "%1" must be
    // stored as typed, not taken for a QString::arg placeholder.
    QVERIFY(t.db()->configurarZonasMesasIniciais(
        {{QStringLiteral("  Terraço "), 1}, {QStringLiteral("Bar"), 0}, {QStringLiteral("100%1"), -3}}, &erro));
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome, ordem FROM zonas ORDER BY ordem")),
             (QStringList{"Terraço|0", "Bar|1", "100%1|2"}));
    // The table's name is built from the trimmed zone name, hence "Terraço 1" without the extra
    // spaces.
    QCOMPARE(t.linhasTexto(MESAS), QStringList{"Terraço 1|4|0|1|1|Terraço"});
}

// A table with an open bill keeps its row, and so the id of a zone that is gone.
void TstZonasIniciais::mesaComContaAbertaSobrevive()
{
    BdTeste t;
    QVERIFY(t.sql(QStringLiteral("INSERT INTO contas_abertas (mesa_id, total) VALUES (4, 12.5)")));
    QString erro;
    QVERIFY(t.db()->configurarZonasMesasIniciais({{QStringLiteral("Sala"), 1}}, &erro));
    // The lowest id left is 4, so tables 1 to 3 were deleted. The kept row still has zona_id 1,
    // which no zone has any more.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT id, nome, zona_id FROM mesas ORDER BY id")).first(),
             QStringLiteral("4|Salão 4|1"));
    // The kept table 4 plus the new "Sala 1"; tables 5 and 6 went with the others.
    QCOMPARE(t.linhasTexto(MESAS).size(), 2);
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT nome FROM zonas")), QStringList{"Sala"});
}

void TstZonasIniciais::recusasNaoEscrevemNada_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("nomes");
    QTest::addColumn<QString>("erro");
    const QString concluido = QStringLiteral("O assistente de primeiro arranque já foi concluído — operação bloqueada.");
    QTest::newRow("set-up concluído") << "1" << QStringList{"Sala"} << concluido;
    QTest::newRow("lista vazia") << "0" << QStringList() << "Nenhuma zona indicada.";
    // The first name is valid, so this row also shows that a bad later name leaves no "Sala"
    // behind.
    QTest::newRow("segundo nome em branco") << "0" << QStringList{"Sala", "  "}
                                            << I18n::t(QStringLiteral("erro.nome_obrigatorio"));
    // Only exactly "1" is a finished set-up.
    QTest::newRow("marca com espaço") << " 1" << QStringList{"Sala", ""}
                                      << I18n::t(QStringLiteral("erro.nome_obrigatorio"));
}

void TstZonasIniciais::recusasNaoEscrevemNada()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, nomes);
    QFETCH(QString, erro);
    BdTeste t;
    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), setup));
    QList<ZonaInicial> zonas;
    for (const QString &nome : nomes)
        zonas.append({nome, 2});
    // Read before the call and compared after it. The size check further down keeps two empty
    // reads from passing as equal.
    const QStringList mesasAntes = t.linhasTexto(MESAS);
    // The reason for a refusal is given through the out parameter alone; the connection's last
    // error must stay as it was.
    const QString ultimoErroAntes = t.db()->ultimoErro();

    QString texto;
    QVERIFY(!t.db()->configurarZonasMesasIniciais(zonas, &texto));
    QCOMPARE(texto, erro);
    QCOMPARE(t.linhasTexto(ZONAS), QStringList{SEMEADAS_ZONAS});
    QCOMPARE(t.linhasTexto(MESAS), mesasAntes);
    QCOMPARE(mesasAntes.size(), 6);
    QCOMPARE(t.db()->ultimoErro(), ultimoErroAntes);
}

void TstZonasIniciais::falhaAMeioDesfazTudo()
{
    BdTeste t;
    // The second zone's tables are refused after the first zone and its tables were written.
    QVERIFY(t.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON mesas WHEN NEW.nome = 'Esplanada 2' "
                                 "BEGIN SELECT RAISE(ABORT, 'mesa recusada'); END")));
    const QString ultimoErroAntes = t.db()->ultimoErro();
    QString erro;
    // ABORT undoes just the failing insert and leaves the transaction open, so the rows already
    // written for "Sala" and "Esplanada" disappear only if the method rolls back.
    QVERIFY(!t.db()->configurarZonasMesasIniciais({{QStringLiteral("Sala"), 3}, {QStringLiteral("Esplanada"), 2}}, &erro));
    QVERIFY2(erro.contains(QStringLiteral("mesa recusada")), qPrintable(erro));
    QCOMPARE(t.linhasTexto(ZONAS), QStringList{SEMEADAS_ZONAS});
    QCOMPARE(t.linhasTexto(MESAS).size(), 6);
    QCOMPARE(t.db()->ultimoErro(), ultimoErroAntes);
    // The connection is usable again: no transaction was left open.
    QVERIFY(t.db()->configSet(QStringLiteral("teste"), QStringLiteral("1")));
    // SQLite refuses a BEGIN inside a transaction, so success here proves that none is pending;
    // the write above would also have worked inside one.
    QVERIFY(t.db()->baseDados().transaction());
    QVERIFY(t.db()->baseDados().rollback());
}

void TstZonasIniciais::invocavel()
{
    BdTeste t;
    // Counts arrive as variants: "1" is read as 1, and "muitas", which is no number, gives a zone
    // with no tables.
    const QVariantList zonas{QVariantMap{{"nome", "Sala"}, {"mesas", 2}},
                             QVariantMap{{"nome", "Pátio"}, {"mesas", "muitas"}},
                             QVariantMap{{"nome", "Bar"}, {"mesas", "1"}}};
    QVariantMap r;
    // invokeMethod returns true once the call was made, even when the set-up is refused, so the
    // outcome has to be read from the map.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "configurarZonasMesasIniciaisQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QVariantList, zonas)));
    QCOMPARE(r, (QVariantMap{{"ok", true}, {"erro", QString()}}));
    // COUNT(m.id) skips the null that the left join gives an empty zone, so "Pátio" counts 0 where
    // COUNT(*) would say 1.
    QCOMPARE(t.linhasTexto(QStringLiteral("SELECT z.nome, COUNT(m.id) FROM zonas z LEFT JOIN mesas m ON m.zona_id = z.id "
                                      "GROUP BY z.id ORDER BY z.ordem")),
             (QStringList{"Sala|2", "Pátio|0", "Bar|1"}));

    // A map without a name is a zone without a name.
    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), QStringLiteral("0")));
    const QVariantList semNome{QVariantMap{{"mesas", 3}}};
    QVERIFY(QMetaObject::invokeMethod(t.db(), "configurarZonasMesasIniciaisQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QVariantList, semNome)));
    QCOMPARE(r, (QVariantMap{{"ok", false}, {"erro", I18n::t(QStringLiteral("erro.nome_obrigatorio"))}}));

    QVERIFY(t.db()->configSet(QStringLiteral("setup_concluido"), QStringLiteral("1")));
    // The same list was accepted above, so the finished mark alone causes this refusal.
    QVERIFY(QMetaObject::invokeMethod(t.db(), "configurarZonasMesasIniciaisQml", Q_RETURN_ARG(QVariantMap, r),
                                      Q_ARG(QVariantList, zonas)));
    QCOMPARE(r.value(QStringLiteral("ok")).toBool(), false);
    QCOMPARE(r.value(QStringLiteral("erro")).toString(),
             QStringLiteral("O assistente de primeiro arranque já foi concluído — operação bloqueada."));
}

QTEST_GUILESS_MAIN(TstZonasIniciais)
#include "tst_zonasiniciais.moc"
