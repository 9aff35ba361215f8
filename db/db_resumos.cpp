// The kept summaries behind the sales reports: their tables and triggers, the summing of
// a day or a month, the plan of what they serve of a report, and the summing that keeps
// them ahead of the reports in small slices from the event loop (ResumosEmDia).

#include "db/db_resumos.h"

#include "app/databasemanager.h"
#include "db/db_manutencao.h"
#include "db/instrucaopreparada.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QEvent>
#include <QHash>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

const char *const COLUNAS_SOMADAS[11] = { "tot_liquido", "tot_iva", "tot_valor", "suj_valor1", "suj_iva1", "suj_valor2",
    "suj_iva2", "suj_valor3", "suj_iva3", "suj_valor4", "suj_iva4" };
const char *const COLUNAS_TAXAS[4] = { "suj_taxa1", "suj_taxa2", "suj_taxa3", "suj_taxa4" };

const char DIA_FORMATO[] = "yyyy-MM-dd";

QString db_dataHoraResumos(const QString &prefixo)
{
    return DatabaseManager::sqlDataHoraDoc(prefixo + QStringLiteral("d_doc"), prefixo + QStringLiteral("h_doc"));
}

QString db_condicaoDocumentos(const char *anulado)
{
    return QStringLiteral("d.posto = ? AND d.anulado = %2 AND %1 >= ? AND %1 <= ?")
        .arg(db_dataHoraResumos(), QLatin1String(anulado));
}

QString db_textoDia(const QDate &dia)
{
    return dia.toString(QLatin1String(DIA_FORMATO));
}
QString db_textoMes(const QDate &dia)
{
    return dia.toString(QStringLiteral("yyyy-MM"));
}
QString db_primeiroSegundo(const QDate &dia)
{
    return db_textoDia(dia) + QStringLiteral(" 00:00:00");
}
QString db_ultimoSegundo(const QDate &dia)
{
    return db_textoDia(dia) + QStringLiteral(" 23:59:59");
}

namespace {

QString dataHora(const QString &prefixo = QStringLiteral("d."))
{
    return db_dataHoraResumos(prefixo);
}
QString condicaoVendas()
{
    return db_condicaoDocumentos("0");
}
QString textoDia(const QDate &dia)
{
    return db_textoDia(dia);
}
QString textoMes(const QDate &dia)
{
    return db_textoMes(dia);
}
QString primeiroSegundo(const QDate &dia)
{
    return db_primeiroSegundo(dia);
}
QString ultimoSegundo(const QDate &dia)
{
    return db_ultimoSegundo(dia);
}

using Plano = PlanoResumos;
using Faltas = FaltasResumos;

void avisar(const QString &parte, const QString &erro)
{
    qWarning().noquote() << "DB:" << parte << "falhou —" << erro;
}

// ---- Day summaries ---------------------------------------------------------------------
// A store holds years of documents, and a month's report would add up tens of thousands
// of them with their lines each time it is shown. Their sums are kept instead, per month
// and per day of each till: "resumo_dia_documentos", "resumo_dia_pagamentos" and
// "resumo_dia_artigos" hold the groups of a day's documents, marked in "resumo_dias";
// "resumo_mes_documentos", "resumo_mes_pagamentos" and "resumo_mes_artigos" hold those of
// a month up to a day (all whose date and time lie between the month's first second and
// that day's last), marked in "resumo_meses" with that day. A day is summed from its
// documents; a month from its days' summaries and the rare documents that fall between two
// of its days ("2024-03-05 24:00:00"), a few days a step (somarMes), each step going on
// from the month's summary up to the day its mark names: so no write transaction sums
// more than a day's documents or a few days' sums.
// The store's triggers drop the mark of a day, and of its month when the month's summary
// reaches that day, whenever one of the day's documents, lines or payments is added,
// changed, replaced or removed (by a sale, a restore, a clearing or any other program on
// the file), so the next report sums them again.
//
// A mark counts only when this version wrote it ("origem"): another version of the
// program, or a peer's SQL, may write marks and summaries of its own making, which are
// read as missing; and only while every trigger that drops the marks is on the store (a
// bulk job of another program takes them off for a while).
//
// A report reads only the days from the first to the last that hold a document of the
// till in its range, and never after the till's day, from the summaries; the rare
// documents whose date and time fall between two days ("2024-03-05 24:00:00", "2024-02-30
// 12:00:00") outside a month's summary, and those of days still to come, are read as they
// are. So every report counts exactly the documents that its date-time bounds hold, and
// costs what they do, whatever its range.
//
// The marks are read, and what is missing summed, in one write transaction; a report
// reads the summaries in one snapshot of the store in which it finds them all up to date.
// When another program is writing, nothing waits for it.
//
// A report that lacks a month, or more than a day or two, reads its documents as they
// are, which is what it would cost without any summary, and asks for what it lacked to be
// summed later. The summing runs from the event loop in slices (ResumosEmDia): one write
// transaction of a day or a few small days, or one step of a month from its days, per turn
// of the loop, only while nobody touches the screen; what reports asked for first, then, with
// the store's summaries kept ahead (DatabaseManager::manterResumosEmDia), every day and
// month of the till's history up to yesterday, oldest first, so that a report finds them
// summed. A report that lacks only a day or two (today's, during service) sums them at
// once and reads the rest from the summaries.

const QStringList TABELAS_DOS_RESUMOS = { QStringLiteral("resumo_dias"), QStringLiteral("resumo_meses"),
    QStringLiteral("resumo_dia_documentos"), QStringLiteral("resumo_dia_pagamentos"),
    QStringLiteral("resumo_dia_artigos"), QStringLiteral("resumo_mes_documentos"),
    QStringLiteral("resumo_mes_pagamentos"), QStringLiteral("resumo_mes_artigos") };

// The triggers' statements that drop the marks of the day of a document of till `posto`
// with date-time text `dataHora` (SQL expressions), and of its month when the month's
// summary reaches that day. A document between two days is in no day's summary: the mark
// it drops, if any, is only summed again.
QString apagarMarcas(const QString &posto, const QString &dataHora)
{
    return QStringLiteral("DELETE FROM resumo_dias WHERE posto = %1 AND dia = substr(%2, 1, 10); "
                          "DELETE FROM resumo_meses WHERE posto = %1 AND mes = substr(%2, 1, 7) "
                          "AND ate_dia >= substr(%2, 1, 10);")
        .arg(posto, dataHora);
}

// The same for the documents that `condicao` picks from `docs` (the document of a line,
// rows that a write is about to replace). With more than one, a month's mark may go
// that need not: it is only summed again.
QString apagarMarcasDe(const QString &condicao)
{
    return QStringLiteral("DELETE FROM resumo_dias WHERE (posto, dia) IN (SELECT posto, substr(%1, 1, 10) FROM docs "
                          "WHERE %2); "
                          "DELETE FROM resumo_meses WHERE (posto, mes) IN (SELECT posto, substr(%1, 1, 7) FROM docs "
                          "WHERE %2) AND ate_dia >= (SELECT MIN(substr(%1, 1, 10)) FROM docs WHERE %2);")
        .arg(dataHora(QString()), condicao);
}

QStringList estruturasDosResumos()
{
    const QString taxas = listaColunas(COLUNAS_TAXAS, QString());
    const QString somas = listaColunas(COLUNAS_SOMADAS, QString());
    QStringList l = {
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_dias (posto INTEGER NOT NULL, dia TEXT NOT NULL, "
                       "origem INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (posto, dia)) WITHOUT ROWID"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_meses (posto INTEGER NOT NULL, mes TEXT NOT NULL, "
                       "ate_dia TEXT NOT NULL, origem INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (posto, mes)) "
                       "WITHOUT ROWID"),
    };
    for (const char *periodo : { "dia", "mes" }) {
        const QString chave = QLatin1String(periodo);
        l << QStringLiteral(
            "CREATE TABLE IF NOT EXISTS resumo_%1_documentos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
            "num_operador INTEGER, %2, n INTEGER NOT NULL, %3)")
                 .arg(chave, listaColunas(COLUNAS_TAXAS, QString(), "%1 REAL"),
                     listaColunas(COLUNAS_SOMADAS, QString(), "%1 REAL"))
          << QStringLiteral(
                 "CREATE TABLE IF NOT EXISTS resumo_%1_pagamentos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
                 "metodo_label TEXT, n INTEGER NOT NULL, valor REAL)")
                 .arg(chave);
        for (const char *parte : { "documentos", "pagamentos" })
            l << QStringLiteral("CREATE INDEX IF NOT EXISTS idx_resumo_%1_%2 ON resumo_%1_%2(posto, %1)")
                     .arg(chave, QLatin1String(parte));
    }
    // A day's or a month's articles are kept in the order in which a report of it lists
    // them, read from the last: by total, and among equal totals by code ("chave": the
    // code as stored, 0 for none, which SQLite orders before every text).
    for (const char *periodo : { "dia", "mes" })
        l << QStringLiteral("CREATE TABLE IF NOT EXISTS resumo_%1_artigos (posto INTEGER NOT NULL, %1 TEXT NOT NULL, "
                            "valor REAL NOT NULL, chave NOT NULL, codigo TEXT, designacao TEXT, quantidade REAL, "
                            "PRIMARY KEY (posto, %1, valor, chave)) WITHOUT ROWID")
                 .arg(QLatin1String(periodo));

    // A document's own columns that a report reads, and its id, which its lines and
    // payments name.
    const QString colunasDoc
        = QStringLiteral("id, posto, d_doc, h_doc, anulado, num_operador, %1, %2").arg(taxas, somas);
    const auto marcasDe = [](const char *linha) {
        const QString prefixo = QLatin1String(linha) + QLatin1Char('.');
        return apagarMarcas(prefixo + QStringLiteral("posto"), dataHora(prefixo));
    };
    // A row that an INSERT OR REPLACE or UPDATE OR REPLACE is about to replace: another
    // program's connection may delete it without its delete trigger.
    const QString substituidos = QStringLiteral("id = NEW.id OR uid = NEW.uid");
    const QString sobrepostos = QStringLiteral("(id = NEW.id OR uid = NEW.uid) AND id <> OLD.id");
    l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_novo AFTER INSERT ON docs BEGIN %1 END")
             .arg(marcasDe("NEW"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_alterado AFTER UPDATE OF %1 ON docs BEGIN %2 %3 END")
             .arg(colunasDoc, marcasDe("OLD"), marcasDe("NEW"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_apagado AFTER DELETE ON docs BEGIN %1 END")
             .arg(marcasDe("OLD"))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_substituir BEFORE INSERT ON docs "
                        "WHEN EXISTS (SELECT 1 FROM docs WHERE %1) BEGIN %2 END")
             .arg(substituidos, apagarMarcasDe(substituidos))
      << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_docs_sobrepor BEFORE UPDATE OF id, uid ON docs "
                        "WHEN EXISTS (SELECT 1 FROM docs WHERE %1) BEGIN %2 END")
             .arg(sobrepostos, apagarMarcasDe(sobrepostos));
    const struct {
        const char *tabela;
        const char *nome;
        const char *colunas;
    } filhas[] = { { "doc_linhas", "linhas", "id, doc_id, codigo, designacao, quantidade, valor" },
        { "doc_pagamentos", "pagamentos", "id, doc_id, metodo_label, valor" } };
    for (const auto &f : filhas) {
        const QString tabela = QLatin1String(f.tabela);
        const QString nome = QLatin1String(f.nome);
        const QString doDocumento = QStringLiteral("id = %1.doc_id");
        const QString daSubstituida = QStringLiteral("id = (SELECT doc_id FROM %1 WHERE id = NEW.id)").arg(tabela);
        l << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_novo AFTER INSERT ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("NEW"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_alterado AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                 .arg(nome, QLatin1String(f.colunas), tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("OLD"))),
                     apagarMarcasDe(doDocumento.arg(QLatin1String("NEW"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_apagado AFTER DELETE ON %2 BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(doDocumento.arg(QLatin1String("OLD"))))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_substituir BEFORE INSERT ON %2 "
                            "WHEN EXISTS (SELECT 1 FROM %2 WHERE id = NEW.id) BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(daSubstituida))
          << QStringLiteral("CREATE TRIGGER IF NOT EXISTS resumo_%1_sobrepor BEFORE UPDATE OF id ON %2 "
                            "WHEN NEW.id <> OLD.id AND EXISTS (SELECT 1 FROM %2 WHERE id = NEW.id) BEGIN %3 END")
                 .arg(nome, tabela, apagarMarcasDe(daSubstituida));
    }
    return l;
}

// Structures that earlier versions kept for the summaries and that are no longer used.
const QStringList ESTRUTURAS_ANTIGAS = { QStringLiteral("idx_docs_fora_de_forma") };

// The mark's "origem" of this version's summaries: summed as this file sums them, and
// kept true by its triggers. A mark written by another version (or by hand) has another
// value, or the column's default 0, and is not taken as current.
constexpr int ORIGEM_DESTA_VERSAO = 2;

// The statements that sum a day of a till anew, binding the till, the day, the till again
// and the first and last second of its documents: the groups of the documents between
// them, as a report of those bounds makes them.
QStringList instrucoesDeSomarDia()
{
    const QString d = QStringLiteral("d.");
    const QString taxas = listaColunas(COLUNAS_TAXAS, d);
    const QString doPeriodo = QStringLiteral("WHERE %1 GROUP BY").arg(condicaoVendas());
    return { QStringLiteral("INSERT INTO resumo_dia_documentos (posto, dia, num_operador, %1, n, %2) "
                            "SELECT ?, ?, d.num_operador, %3, COUNT(*), %4 FROM docs d %5 d.num_operador, %3")
                 .arg(listaColunas(COLUNAS_TAXAS, QString()), listaColunas(COLUNAS_SOMADAS, QString()), taxas,
                     listaColunas(COLUNAS_SOMADAS, d, "SUM(%1)"), doPeriodo),
        QStringLiteral("INSERT INTO resumo_dia_pagamentos (posto, dia, metodo_label, n, valor) "
                       "SELECT ?, ?, p.metodo_label, COUNT(*), SUM(p.valor) FROM docs d "
                       "JOIN doc_pagamentos p ON p.doc_id = d.id %1 p.metodo_label")
            .arg(doPeriodo),
        QStringLiteral("INSERT INTO resumo_dia_artigos (posto, dia, chave, codigo, designacao, quantidade, valor) "
                       "SELECT ?, ?, COALESCE(l.codigo, 0), l.codigo, MAX(l.designacao), SUM(l.quantidade), "
                       "SUM(l.valor) FROM docs d JOIN doc_linhas l ON l.doc_id = d.id %1 l.codigo")
            .arg(doPeriodo) };
}

// How many days one step of a month's summing adds to it: each step reads the month's
// rows as they stand and those of its days, and writes the month's rows again, so that a
// month of a large store never holds the write lock for long. A step takes days while
// their articles' rows stay within LINHAS_POR_PASSO (a busy day of a large store has some
// 3,000: two such days a step, about 30 ms), at least one day and at most DIAS_POR_PASSO
// (a small store's month in four steps).
constexpr int DIAS_POR_PASSO = 8;
constexpr qint64 LINHAS_POR_PASSO = 6000;

// The parts of a month's summary: its table's last word, its columns after the till and
// the month, the same from a day's documents `d` with `juncao` joined to them, and how
// the columns are grouped and summed.
struct ParteDoMes {
    QString tabela;
    QString colunas;
    QString colunasDoc;
    QString juncao;
    QString grupo;
    QString somas;
};

const QList<ParteDoMes> &partesDoMes()
{
    static const QList<ParteDoMes> partes = [] {
        const QString d = QStringLiteral("d.");
        const QString r_ = QStringLiteral("r.");
        const QString taxas = listaColunas(COLUNAS_TAXAS, QString());
        const QString somas = listaColunas(COLUNAS_SOMADAS, QString());
        return QList<ParteDoMes> {
            { QStringLiteral("documentos"), QStringLiteral("num_operador, %1, n, %2").arg(taxas, somas),
                QStringLiteral("d.num_operador, %1, 1, %2")
                    .arg(listaColunas(COLUNAS_TAXAS, d), listaColunas(COLUNAS_SOMADAS, d)),
                QString(), QStringLiteral("r.num_operador, %1").arg(listaColunas(COLUNAS_TAXAS, r_)),
                QStringLiteral("r.num_operador, %1, SUM(r.n), %2")
                    .arg(listaColunas(COLUNAS_TAXAS, r_), listaColunas(COLUNAS_SOMADAS, r_, "SUM(%1)")) },
            { QStringLiteral("pagamentos"), QStringLiteral("metodo_label, n, valor"),
                QStringLiteral("p.metodo_label, 1, p.valor"),
                QStringLiteral("JOIN doc_pagamentos p ON p.doc_id = d.id"), QStringLiteral("r.metodo_label"),
                QStringLiteral("r.metodo_label, SUM(r.n), SUM(r.valor)") },
            { QStringLiteral("artigos"), QStringLiteral("chave, codigo, designacao, quantidade, valor"),
                QStringLiteral("COALESCE(l.codigo, 0), l.codigo, l.designacao, l.quantidade, l.valor"),
                QStringLiteral("JOIN doc_linhas l ON l.doc_id = d.id"), QStringLiteral("r.codigo"),
                QStringLiteral("COALESCE(r.codigo, 0), r.codigo, MAX(r.designacao), SUM(r.quantidade), "
                               "SUM(r.valor)") },
        };
    }();
    return partes;
}

// The statements of one step of a month's summing, for each part: the scratch table of
// the step (a temporary one of the connection), emptied, then filled with the groups of
// the month's rows as they stand (when the step goes on from them), of the summaries of
// the step's days marked by this version, and of the documents that fall after the last
// second of a day and before the first of the next, which no day holds; then the month's
// rows replaced by them. The filling binds the first and the last day after which such
// documents are taken, the till, the month, 1 to go on from the month's rows (0 not), the
// origin, the till, the step's first and last day, the last day again and the till.
struct PassoDoMes {
    QString criar;
    QString esvaziar;
    QString encher;
    QString apagar;
    QString colocar;
};

const QList<PassoDoMes> &passosDoMes()
{
    static const QList<PassoDoMes> passos = [] {
        QList<PassoDoMes> l;
        for (const ParteDoMes &p : partesDoMes()) {
            QStringList deS;
            for (const QString &c : p.colunas.split(QStringLiteral(", ")))
                deS << QStringLiteral("s.") + c;
            const QString rascunho = QStringLiteral("temp.passo_mes_") + p.tabela;
            PassoDoMes passo;
            passo.criar = QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS passo_mes_%1 (%2)").arg(p.tabela, p.colunas);
            passo.esvaziar = QStringLiteral("DELETE FROM %1").arg(rascunho);
            passo.encher = QStringLiteral(
                "WITH RECURSIVE lacunas(dia) AS (SELECT ? UNION ALL SELECT date(dia, '+1 day') FROM lacunas "
                "WHERE dia < ?) INSERT INTO %1 (%2) SELECT %3 FROM ("
                "SELECT %2 FROM resumo_mes_%4 WHERE posto = ? AND mes = ? AND ? = 1 "
                "UNION ALL SELECT %5 FROM resumo_dia_%4 s JOIN resumo_dias m ON m.posto = s.posto "
                "AND m.dia = s.dia AND m.origem = ? WHERE s.posto = ? AND s.dia >= ? AND s.dia <= ? "
                "UNION ALL SELECT %6 FROM lacunas JOIN docs d ON lacunas.dia < ? AND d.posto = ? "
                "AND %7 > lacunas.dia || ' 23:59:59' AND %7 < date(lacunas.dia, '+1 day') || ' 00:00:00' "
                "AND d.anulado = 0 %8) r GROUP BY %9")
                               .arg(rascunho, p.colunas, p.somas, p.tabela, deS.join(QStringLiteral(", ")),
                                   p.colunasDoc, dataHora(), p.juncao, p.grupo);
            passo.apagar = QStringLiteral("DELETE FROM resumo_mes_%1 WHERE posto = ? AND mes = ?").arg(p.tabela);
            passo.colocar = QStringLiteral("INSERT INTO resumo_mes_%1 (posto, mes, %2) SELECT ?, ?, %2 FROM %3")
                                .arg(p.tabela, p.colunas, rascunho);
            l << passo;
        }
        return l;
    }();
    return passos;
}

// Sums a day or a month (`periodo` "dia" or "mes", key `chave`) of till `posto` anew
// with `instrucoes`, each bound to `valores`, and marks it with `marca`, inside the
// caller's transaction. False with the reason in *erro.
bool somar(DatabaseManager *db, const char *periodo, int posto, const QString &chave, const QStringList &instrucoes,
    const QVariantList &valores, const QString &marca, const QVariantList &valoresDaMarca, QString *erro)
{
    const QString nome = QLatin1String(periodo);
    QList<QPair<QString, QVariantList>> passos;
    for (const char *parte : { "documentos", "pagamentos", "artigos" })
        passos << qMakePair(
            QStringLiteral("DELETE FROM resumo_%1_%2 WHERE posto = ? AND %1 = ?").arg(nome, QLatin1String(parte)),
            QVariantList { posto, chave });
    for (const QString &sql : instrucoes)
        passos << qMakePair(sql, valores);
    passos << qMakePair(marca, valoresDaMarca);
    for (const auto &passo : std::as_const(passos)) {
        InstrucaoPreparada q(db, passo.first);
        if (!q.correr(passo.second)) {
            *erro = q.erro();
            return false;
        }
    }
    return true;
}

bool somarDia(DatabaseManager *db, int posto, const QDate &dia, QString *erro)
{
    static const QStringList instrucoes = instrucoesDeSomarDia();
    const QString texto = textoDia(dia);
    return somar(db, "dia", posto, texto, instrucoes, { posto, texto, posto, primeiroSegundo(dia), ultimoSegundo(dia) },
        QStringLiteral("INSERT OR REPLACE INTO resumo_dias (posto, dia, origem) VALUES (?, ?, ?)"),
        { posto, texto, ORIGEM_DESTA_VERSAO }, erro);
}

// One step of the summary of the month beginning `mes` towards day `ateDia`, from its
// days, every one of which that holds a document is summed and marked in the caller's
// transaction: from the day after the one its summary reaches (when that summary is this
// version's and still marked, so nothing in it has changed since) or from the month's
// first day, as many days further as the step takes (DIAS_POR_PASSO). The month counts
// as summed once its mark reaches `ateDia`.
bool somarMes(DatabaseManager *db, int posto, const QDate &mes, const QDate &ateDia, QString *erro)
{
    const QString texto = textoMes(mes);
    QDate feito;
    {
        InstrucaoPreparada q(
            db, QStringLiteral("SELECT ate_dia FROM resumo_meses WHERE posto = ? AND mes = ? AND origem = ?"));
        if (!q.correr({ posto, texto, ORIGEM_DESTA_VERSAO })) {
            *erro = q.erro();
            return false;
        }
        if (q.next())
            feito = QDate::fromString(q.value(0).toString(), QLatin1String(DIA_FORMATO));
    }
    const bool continuar = feito.isValid() && feito >= mes && feito < ateDia;
    const QDate de = continuar ? feito.addDays(1) : mes;
    const QDate lacunaDe = continuar ? feito : mes;
    const auto correr = [&](const QString &sql, const QVariantList &valores) {
        InstrucaoPreparada q(db, sql);
        if (q.correr(valores))
            return true;
        *erro = q.erro();
        return false;
    };
    QDate ate = de;
    {
        qint64 linhas = 0;
        InstrucaoPreparada q(db, QStringLiteral("SELECT COUNT(*) FROM resumo_dia_artigos WHERE posto = ? AND dia = ?"));
        for (QDate dia = de; dia <= std::min(ateDia, de.addDays(DIAS_POR_PASSO - 1)); dia = dia.addDays(1)) {
            if (!q.correr({ posto, textoDia(dia) }) || !q.next()) {
                *erro = q.erro();
                return false;
            }
            linhas += q.value(0).toLongLong();
            if (dia > de && linhas > LINHAS_POR_PASSO)
                break;
            ate = dia;
        }
    }
    for (const PassoDoMes &p : passosDoMes()) {
        if (!correr(p.criar, {}) || !correr(p.esvaziar, {})
            || !correr(p.encher,
                { textoDia(lacunaDe), textoDia(ate.addDays(-1)), posto, texto, continuar ? 1 : 0, ORIGEM_DESTA_VERSAO,
                    posto, textoDia(de), textoDia(ate), textoDia(ate), posto })
            || !correr(p.apagar, { posto, texto }) || !correr(p.colocar, { posto, texto }) || !correr(p.esvaziar, {}))
            return false;
    }
    return correr(
        QStringLiteral("INSERT OR REPLACE INTO resumo_meses (posto, mes, ate_dia, origem) VALUES (?, ?, ?, ?)"),
        { posto, texto, textoDia(ate), ORIGEM_DESTA_VERSAO });
}

// The last day that the summary of the month beginning `mes` covers: the month's end, or
// the day before the till's day `hoje`, so that the sales of the day leave the summary of
// their month standing.
QDate fimResumido(const QDate &mes, const QDate &hoje)
{
    return std::min(QDate(mes.year(), mes.month(), mes.daysInMonth()), hoje.addDays(-1));
}

// The last day among `de` to `ate` whose first second is not after the date-time text
// `e` (the first is not): the day that holds `e`, or after whose last second it falls.
QDate diaQueContem(const QString &e, const QDate &de, const QDate &ate)
{
    qint64 antes = de.toJulianDay();
    qint64 depois = ate.toJulianDay();
    while (antes < depois) {
        const qint64 meio = antes + (depois - antes + 1) / 2;
        if (primeiroSegundo(QDate::fromJulianDay(meio)) <= e)
            antes = meio;
        else
            depois = meio - 1;
    }
    return QDate::fromJulianDay(antes);
}

// The date-time text of the first (or the last) document of till `posto` between two
// date-time texts, found through the till's index; empty when there is none.
bool documentoExtremo(
    DatabaseManager *db, int posto, const QString &de, const QString &ate, bool ultimo, QString *e, QString *erro)
{
    InstrucaoPreparada q(db,
        QStringLiteral("SELECT %1 FROM docs d WHERE d.posto = ? AND %1 >= ? AND %1 <= ? "
                       "ORDER BY %1 %2 LIMIT 1")
            .arg(dataHora(), ultimo ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    if (!q.correr({ posto, de, ate })) {
        *erro = q.erro();
        return false;
    }
    *e = q.next() ? q.value(0).toString() : QString();
    return true;
}

// The plan of a report; with `porDia`, every day is read on its own (day by day).
bool planear(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje, bool porDia,
    Plano *p, QString *erro)
{
    *p = Plano();
    p->posto = posto;
    p->inicio = inicio;
    p->fim = fim;
    p->hoje = hoje;
    QString primeiro, ultimo;
    if (!documentoExtremo(db, posto, primeiroSegundo(inicio), ultimoSegundo(fim), false, &primeiro, erro)
        || !documentoExtremo(db, posto, primeiroSegundo(inicio), ultimoSegundo(fim), true, &ultimo, erro))
        return false;
    if (primeiro.isEmpty())
        return true;
    const QDate de = diaQueContem(primeiro, inicio, fim);
    const QDate ate = std::min(diaQueContem(ultimo, inicio, fim), hoje);
    if (ate < de)
        return true;
    p->de = de;
    p->ate = ate;
    if (porDia)
        return true;
    // The months that begin within the period, meet those days and are summed up to a day
    // within the period; only the current one ends before its last day.
    QDate mes(inicio.year(), inicio.month(), 1);
    if (mes < inicio)
        mes = mes.addMonths(1);
    mes = std::max(mes, QDate(de.year(), de.month(), 1));
    for (; mes <= ate; mes = mes.addMonths(1)) {
        const QDate cobre = fimResumido(mes, hoje);
        if (cobre < mes || cobre < de || cobre > fim)
            break;
        if (!p->comMeses())
            p->mesDe = mes;
        p->mesAte = mes;
        p->mesesAte = cobre;
    }
    return true;
}

// The names of the triggers that keep the marks true, as this version makes them.
const QStringList &nomesDosGatilhos()
{
    static const QStringList nomes = [] {
        QStringList l;
        static const QRegularExpression nome(QStringLiteral("^CREATE TRIGGER IF NOT EXISTS (\\w+)"));
        for (const QString &sql : estruturasDosResumos()) {
            const QRegularExpressionMatch m = nome.match(sql);
            if (m.hasMatch())
                l << m.captured(1);
        }
        return l;
    }();
    return nomes;
}

// Whether every trigger that drops the marks is on the store, as the connection's snapshot
// sees it.
bool gatilhosPresentes(DatabaseManager *db, bool *presentes, QString *erro)
{
    static const QString sql
        = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name IN ('%1')")
              .arg(nomesDosGatilhos().join(QStringLiteral("','")));
    InstrucaoPreparada q(db, sql);
    if (!q.correr({}) || !q.next()) {
        *erro = q.erro();
        return false;
    }
    *presentes = q.value(0).toInt() == nomesDosGatilhos().size();
    return true;
}

bool faltasDoPlano(DatabaseManager *db, const Plano &p, Faltas *f, QString *erro)
{
    *f = Faltas();
    if (p.vazio())
        return true;
    bool presentes = false;
    if (!gatilhosPresentes(db, &presentes, erro))
        return false;
    f->semGatilhos = !presentes;
    QSet<QString> marcados;
    {
        InstrucaoPreparada q(db,
            QStringLiteral("SELECT dia FROM resumo_dias WHERE posto = ? AND dia >= ? AND dia <= ? "
                           "AND origem = ?"));
        if (!q.correr({ p.posto, textoDia(p.de), textoDia(p.ate), ORIGEM_DESTA_VERSAO })) {
            *erro = q.erro();
            return false;
        }
        while (q.next())
            marcados.insert(q.value(0).toString());
    }
    for (QDate dia = p.de; dia <= p.ate; dia = dia.addDays(1)) {
        if (!p.doMes(dia) && !marcados.contains(textoDia(dia)))
            f->dias << dia;
    }
    if (!p.comMeses())
        return true;
    QHash<QString, QString> meses; // month -> the last day its summary covers
    InstrucaoPreparada q(db,
        QStringLiteral("SELECT mes, ate_dia FROM resumo_meses WHERE posto = ? AND mes >= ? "
                       "AND mes <= ? AND origem = ?"));
    if (!q.correr({ p.posto, textoMes(p.mesDe), textoMes(p.mesAte), ORIGEM_DESTA_VERSAO })) {
        *erro = q.erro();
        return false;
    }
    while (q.next())
        meses.insert(q.value(0).toString(), q.value(1).toString());
    for (QDate mes = p.mesDe; mes <= p.mesAte; mes = mes.addMonths(1)) {
        if (meses.value(textoMes(mes)) != textoDia(fimResumido(mes, p.hoje)))
            f->meses << mes;
    }
    return true;
}

// At most this many missing days a report sums before it reads (today's, during
// service, and perhaps yesterday's): one short write transaction.
constexpr qsizetype DIAS_ANTES_DE_LER = 2;

// How long one write transaction of the later summing goes on taking further days: it
// ends after the day that passes this, so that it holds the store's write lock for about
// this plus one day's documents (a few ms at a million documents).
constexpr qint64 ORCAMENTO_MS = 8;

// How long the later summing waits after finding the store busy with another program's
// write, and how often it looks again for what the triggers have dropped (a late document,
// a restore) once all is summed.
constexpr int ESPERA_OCUPADA_MS = 250;

// The pause between two slices that summed: another program's write that found the lock
// taken retries within it (SQLite's wait between retries is at most 100 ms, and 25 ms or
// less in its first 100 ms), so a sale waits on one slice, not on a run of them. Never
// longer than the store's wait after a touch (tests set none).
constexpr int INTERVALO_MS = 50;
constexpr int REVER_MS = 60 * 1000;

// The first day that the keeping of a till's history looks at.
const QDate PRIMEIRO_DIA(1900, 1, 1);

// What the commit of a summing transaction leaves in the store's log.
enum class Registo {
    // Copied into the store by the commit when the log has grown past SQLite's limit, as
    // every commit does.
    AssentarNoCommit,
    // Left in the log: the caller has it copied on a thread of its own (AssentamentoAParte).
    AssentarDepois,
};

// Runs `passos` in a write transaction that does not wait for another program's lock
// (*iniciada false then). Sums need not reach the disk at their commit: lost in a power
// cut, they are taken again from the documents, and the next sale's commit brings them to
// the disk with its own (the store's log is written in order).
bool transacaoDeSoma(DatabaseManager *db, const std::function<bool(QString *)> &passos, Registo registo,
    bool *iniciada, QString *erro)
{
    *iniciada = false;
    QSqlQuery pragma(db->baseDados());
    const auto ler = [&](const char *nome) {
        return pragma.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(nome))) && pragma.next()
            ? pragma.value(0).toString()
            : QString();
    };
    const QString sincronia = ler("synchronous");
    const QString limiteDoRegisto = registo == Registo::AssentarDepois ? ler("wal_autocheckpoint") : QString();
    pragma.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    if (!limiteDoRegisto.isEmpty())
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
    const bool ok = db->emTransacaoSemEsperar(
        [&](QString *e) {
            *iniciada = true;
            return passos(e);
        },
        erro);
    if (!sincronia.isEmpty())
        pragma.exec(QStringLiteral("PRAGMA synchronous = %1").arg(sincronia.toInt()));
    if (!limiteDoRegisto.isEmpty())
        pragma.exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(limiteDoRegisto.toInt()));
    return ok;
}

// Copies into the store at `caminho` what its log holds and no reader still needs, without
// waiting for anyone (a passive checkpoint), through a connection of its own made, used and
// closed in the calling thread. It opens the file only if it exists, read and write.
void assentarRegisto(const QString &caminho)
{
    db_comLigacaoPropria(
        QUrl::fromLocalFile(caminho).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw"),
        [](QSqlDatabase &c) {
            if (!c.isOpen())
                return;
            QSqlQuery q(c);
            // The first read opens the store's log, which the checkpoint then copies.
            if (q.exec(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"))) {
                q.finish();
                q.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
            }
        },
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=0"));
}

// The store's log copied into the store on a thread of its own after each slice of the
// summing. A commit that finds the log past SQLite's limit copies it all at once, and the
// copying and its syncs take a few hundred ms at a million documents, more on a busy disk:
// on the console's thread that would hold the screen. Copied after each slice, the log holds
// only that slice's pages and what the other tills wrote since, so their own commits find
// little left to copy; a copy never holds the store's write lock, so sales go on beside it.
// The store is never closed, replaced or handed to a job while a copy runs (esperar).
class AssentamentoAParte
{
public:
    ~AssentamentoAParte() { esperar(); }

    bool livre() const { return !fio || fio->isFinished(); }

    void pedir(const QString &caminho)
    {
        esperar();
        fio.reset(QThread::create([caminho] { assentarRegisto(caminho); }));
        fio->start();
    }

    void esperar()
    {
        if (!fio)
            return;
        fio->wait();
        fio.reset();
    }

private:
    std::unique_ptr<QThread> fio;
};

// What the later summing sums for: the days of a report (as it planned them), or a
// till's whole history up to yesterday (`historia`): every day from its first document on,
// and every month.
struct Alvo {
    int posto = 1;
    QDate inicio;
    QDate fim;
    bool porDia = false;
    bool historia = false;
    int vezes = 1; // how many reports asked for it

    bool mesmo(const Alvo &o) const
    {
        return posto == o.posto && inicio == o.inicio && fim == o.fim && porDia == o.porDia && historia == o.historia;
    }
};

// What one slice of the later summing finds to do for a target: the days to sum from their
// documents, oldest first, or else the oldest month whose days are all summed, which it
// sums from them.
struct Trabalho {
    QList<QDate> dias;
    QDate mes;
    QDate mesAte;
    bool semGatilhos = false;

    bool nenhum() const { return dias.isEmpty() && !mes.isValid(); }
};

bool trabalhoDe(DatabaseManager *db, const Alvo &a, const QDate &hoje, Trabalho *t, QString *erro)
{
    *t = Trabalho();
    const QDate fim = a.historia ? hoje.addDays(-1) : a.fim;
    if (fim < a.inicio)
        return true;
    Plano p;
    Faltas f;
    if (!planear(db, a.posto, a.inicio, fim, hoje, a.porDia, &p, erro) || !faltasDoPlano(db, p, &f, erro))
        return false;
    if (f.semGatilhos) {
        t->semGatilhos = true;
        return true;
    }
    QList<QDate> dias = f.dias;
    if (a.historia && !p.vazio()) {
        // Every day with its own mark, for the reports day by day.
        Plano pd;
        Faltas fd;
        if (!planear(db, a.posto, a.inicio, fim, hoje, true, &pd, erro) || !faltasDoPlano(db, pd, &fd, erro))
            return false;
        dias = fd.dias;
    }
    if (!f.meses.isEmpty()) {
        // A month is summed from its days: those that hold its documents first.
        const QDate mes = f.meses.constFirst();
        const QDate ate = fimResumido(mes, hoje);
        Plano pm;
        Faltas fm;
        if (!planear(db, a.posto, mes, ate, hoje, true, &pm, erro) || !faltasDoPlano(db, pm, &fm, erro))
            return false;
        if (fm.dias.isEmpty() && (dias.isEmpty() || dias.constFirst() > mes)) {
            t->mes = mes;
            t->mesAte = ate;
            return true;
        }
        dias += fm.dias;
    }
    std::sort(dias.begin(), dias.end());
    dias.erase(std::unique(dias.begin(), dias.end()), dias.end());
    t->dias = dias;
    return true;
}

enum class Resultado { Nada, Somado, Ocupada, SemGatilhos, Falhou };

// One slice of the later summing for `a`: in one write transaction, what is missing is
// found again and the first of it summed: days from their documents, oldest first, until
// ORCAMENTO_MS has passed, or one step of a month from its days. With `primeiroOlhar`, what is
// missing is first looked for without taking the write lock, and nothing is begun when
// all is summed.
Resultado fatia(DatabaseManager *db, const Alvo &a, const QDate &hoje, bool primeiroOlhar, QString *erro)
{
    if (primeiroOlhar) {
        Trabalho t;
        if (!trabalhoDe(db, a, hoje, &t, erro))
            return Resultado::Falhou;
        if (t.semGatilhos)
            return Resultado::SemGatilhos;
        if (t.nenhum())
            return Resultado::Nada;
    }
    Resultado r = Resultado::Nada;
    bool iniciada = false;
    const bool ok = transacaoDeSoma(
        db,
        [&](QString *e) {
            Trabalho t;
            if (!trabalhoDe(db, a, hoje, &t, e))
                return false;
            if (t.semGatilhos) {
                r = Resultado::SemGatilhos;
                return true;
            }
            if (t.nenhum())
                return true;
            r = Resultado::Somado;
            if (t.mes.isValid())
                return somarMes(db, a.posto, t.mes, t.mesAte, e);
            QElapsedTimer tempo;
            tempo.start();
            for (const QDate &dia : std::as_const(t.dias)) {
                if (!somarDia(db, a.posto, dia, e))
                    return false;
                if (tempo.elapsed() >= ORCAMENTO_MS)
                    break;
            }
            return true;
        },
        Registo::AssentarDepois, &iniciada, erro);
    if (!iniciada)
        return Resultado::Ocupada;
    return ok ? r : Resultado::Falhou;
}

} // namespace

// The later summing of one store's connection: one slice (fatia) per turn of the event
// loop at most, after the store's wait (DatabaseManager::esperaDosResumos) has passed
// since a report asked for it or since the screen was last touched, so that a touch or a
// sale never waits on more than one slice. What reports asked for comes first, the most
// asked first; then, while the summaries are kept ahead, each till's history. A store
// busy with another program's write postpones a slice; nothing is given up.
class ResumosEmDia : public QObject
{
public:
    explicit ResumosEmDia(DatabaseManager *db)
        : QObject(db)
        , db(db)
    {
        relogio.setSingleShot(true);
        relogio.setTimerType(Qt::PreciseTimer);
        connect(&relogio, &QTimer::timeout, this, &ResumosEmDia::correr);
        if (QCoreApplication *app = QCoreApplication::instance())
            app->installEventFilter(this);
    }

    void pedir(const Alvo &a)
    {
        auto it = std::find_if(pedidos.begin(), pedidos.end(), [&](const Alvo &p) { return p.mesmo(a); });
        if (it != pedidos.end())
            ++it->vezes;
        else
            pedidos << a;
        if (!postos.contains(a.posto))
            postos << a.posto;
        ultimoToque.start();
        agendar(db->esperaDosResumos());
    }

    void manter(bool sim)
    {
        emDia = sim;
        historiaFeita.clear();
        if (sim)
            agendar(db->esperaDosResumos());
    }

    bool porSomar() const { return !pedidos.isEmpty() || (emDia && historiaFeita.size() < postos.size()); }

    // Waits for the copy of the store's log that runs on a thread of its own, if one does.
    void esperarRegisto() { registo.esperar(); }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            ultimoToque.start();
            break;
        default:
            break;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    void agendar(int ms)
    {
        // Each turn of the event loop is counted as it wakes: one slice per turn.
        if (!contaVoltas) {
            if (QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance(thread())) {
                connect(d, &QAbstractEventDispatcher::awake, this, [this] { ++voltas; });
                contaVoltas = true;
            }
        }
        ms = std::max(ms, 0);
        if (!relogio.isActive() || relogio.remainingTime() > ms)
            relogio.start(ms);
    }

    // Starts copying the last slice's pages into the store when none is being copied and no
    // job has the store; true while they are still to be copied. A store closed since is
    // left to its next commit or close, as any store is.
    bool assentarPorFazer()
    {
        if (!porAssentar)
            return false;
        if (!db->baseDados().isOpen()) {
            porAssentar = false;
            return false;
        }
        if (db->trabalhoExclusivoEmCurso() || !registo.livre())
            return true;
        porAssentar = false;
        registo.pedir(db->caminhoBaseDados());
        return false;
    }

    void correr()
    {
        const bool assentar = assentarPorFazer();
        if (!porSomar()) {
            if (assentar) {
                agendar(INTERVALO_MS);
                return;
            }
            // All summed: a look again now and then for what the triggers dropped since.
            if (!emDia)
                return;
            if (revisto.elapsed() < REVER_MS) {
                agendar(int(REVER_MS - revisto.elapsed()));
                return;
            }
            historiaFeita.clear();
        }
        if (!db->baseDados().isOpen() || db->trabalhoExclusivoEmCurso()) {
            agendar(1000);
            return;
        }
        if (contaVoltas && voltas == voltaDaFatia) {
            agendar(1);
            return;
        }
        const qint64 espera = db->esperaDosResumos();
        if (ultimoToque.isValid() && ultimoToque.elapsed() < espera) {
            agendar(int(espera - ultimoToque.elapsed()));
            return;
        }

        // The most asked first, the last asked among equals; then the tills' histories.
        Alvo alvo;
        qsizetype pedido = -1;
        for (qsizetype i = 0; i < pedidos.size(); ++i) {
            if (pedido < 0 || pedidos.at(i).vezes >= pedidos.at(pedido).vezes)
                pedido = i;
        }
        if (pedido >= 0) {
            alvo = pedidos.at(pedido);
        } else {
            for (int posto : std::as_const(postos)) {
                if (!historiaFeita.contains(posto)) {
                    alvo.posto = posto;
                    break;
                }
            }
            alvo.inicio = PRIMEIRO_DIA;
            alvo.historia = true;
        }
        QString erro;
        const Resultado r = fatia(db, alvo, db->agoraLocal().date(), pedido < 0 && !trabalhando, &erro);
        voltaDaFatia = voltas;
        trabalhando = r == Resultado::Somado;
        switch (r) {
        case Resultado::Somado:
            // The slice's pages are copied into the store during the pause before the next
            // slice, not beside it.
            avisado = false;
            porAssentar = true;
            assentarPorFazer();
            agendar(std::min(INTERVALO_MS, db->esperaDosResumos()));
            return;
        case Resultado::Ocupada:
            agendar(ESPERA_OCUPADA_MS);
            return;
        case Resultado::Falhou:
            // A statement that fails (a structure another program changed, a file that
            // cannot be written) would fail again at once: what was asked is left to the
            // next report, the history to the next look.
            if (!avisado)
                avisar(QStringLiteral("resumos dos dias"), erro);
            avisado = true;
            break;
        case Resultado::SemGatilhos:
            // Another program's bulk job has them off for now: it makes them again and
            // forgets every summary, which the next report asks for, or the next look.
        case Resultado::Nada:
            break;
        }
        if (pedido >= 0)
            pedidos.removeAt(pedido);
        else
            historiaFeita.insert(alvo.posto);
        if (historiaFeita.size() >= postos.size())
            revisto.start();
        agendar(0);
    }

    DatabaseManager *db;
    QTimer relogio;
    QList<Alvo> pedidos;
    QList<int> postos { 1 };
    QSet<int> historiaFeita; // the tills whose history was found all summed
    bool emDia = false;
    bool trabalhando = false; // the last slice summed something
    bool porAssentar = false; // its pages are still only in the store's log
    AssentamentoAParte registo;
    bool avisado = false;
    bool contaVoltas = false;
    quint64 voltas = 0;
    quint64 voltaDaFatia = std::numeric_limits<quint64>::max();
    QElapsedTimer ultimoToque;
    QElapsedTimer revisto; // since the histories were last found all summed
};

bool db_prepararResumosDosDias(DatabaseManager *db, QString *erro)
{
    return db_prepararDerivados(db, estruturasDosResumos(), TABELAS_DOS_RESUMOS, erro, ESTRUTURAS_ANTIGAS);
}

bool db_esquecerResumos(QSqlDatabase &bd, QString *erro)
{
    return db_esvaziarSeExistirem(bd, TABELAS_DOS_RESUMOS, erro);
}

bool db_planearResumos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje,
    bool porDia, PlanoResumos *p, QString *erro)
{
    return planear(db, posto, inicio, fim, hoje, porDia, p, erro);
}

bool db_faltasDosResumos(DatabaseManager *db, const PlanoResumos &p, FaltasResumos *f, QString *erro)
{
    return faltasDoPlano(db, p, f, erro);
}

bool db_somarAntesDeLer(const FaltasResumos &f)
{
    return !f.semGatilhos && f.meses.isEmpty() && f.dias.size() <= DIAS_ANTES_DE_LER;
}

bool db_somarAntesDaLeitura(
    DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, const QDate &hoje, bool porDia)
{
    bool iniciada = false;
    QString erro;
    const bool ok = transacaoDeSoma(
        db,
        [&](QString *e) {
            Plano p;
            Faltas f;
            if (!planear(db, posto, inicio, fim, hoje, porDia, &p, e) || !faltasDoPlano(db, p, &f, e))
                return false;
            if (!db_somarAntesDeLer(f))
                return true;
            for (const QDate &dia : std::as_const(f.dias)) {
                if (!somarDia(db, posto, dia, e))
                    return false;
            }
            return true;
        },
        Registo::AssentarNoCommit, &iniciada, &erro);
    if (!ok && iniciada)
        avisar(QStringLiteral("resumos dos dias"), erro);
    return ok;
}

void db_pedirResumos(DatabaseManager *db, int posto, const QDate &inicio, const QDate &fim, bool porDia)
{
    Alvo a;
    a.posto = posto;
    a.inicio = inicio;
    a.fim = fim;
    a.porDia = porDia;
    db->resumosEmDia()->pedir(a);
}

ResumosEmDia *DatabaseManager::resumosEmDia()
{
    if (!somaDosResumos)
        somaDosResumos = new ResumosEmDia(this);
    return somaDosResumos;
}

void DatabaseManager::esperarRegistoDosResumos()
{
    if (somaDosResumos)
        somaDosResumos->esperarRegisto();
}

void DatabaseManager::manterResumosEmDia(bool sim)
{
    resumosEmDia()->manter(sim);
}

bool DatabaseManager::resumosPorSomar() const
{
    return somaDosResumos && somaDosResumos->porSomar();
}
