// A store with years of history, as a busy restaurant's till leaves it: signed documents
// spread over three years (5 lines each over 5,000 articles, one or two payments, a stock
// movement per line), a consolidated table consultation per 5 documents, the till's cash
// sessions, and order cancellations. The cash history is a till's: two sessions a day,
// every day of the three years, each with two withdrawals (CaixaPorDia); or, for the
// figures measured before it, a session per 100 documents with one withdrawal
// (CaixaPorDocumentos), which grows with the documents. Every document and
// consultation is numbered in its year's series and signed through the fiscal code, each
// over its predecessor's digest, so the chain verifies (verificarCadeia). Everything is
// written in one transaction with prepared statements, and every row counts as pushed.
// Header-only, like medicao.h: every bench_*.cpp is a program of its own.

#pragma once

#include "app/databasemanager.h"
#include "app/registos.h"
#include "bench/medicao.h"
#include "sales/fiscalmanager.h"

#include <QDate>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTime>

#include <algorithm>
#include <vector>

namespace lojagrande {

constexpr int ARTIGOS = 5000;
constexpr int LINHAS_POR_DOC = 5;
constexpr int DOCS_POR_CONSULTA = 5;
constexpr int LINHAS_POR_CONSULTA = 3;
constexpr int DOCS_POR_SESSAO = 100;
constexpr int DOCS_POR_ANULACAO_PEDIDO = 40;
constexpr int OPERADORES = 8;
constexpr int LOJA = 3;
constexpr int TIPO_CONSULTA = 10;
// The first day of the history; it spans three years.
const QDate INICIO(2023, 1, 1);
const QDate FIM(2025, 12, 31);

enum class HistoricoCaixa { CaixaPorDia, CaixaPorDocumentos };

// The signer logs a line for every document it signs; a store of a million documents
// would spend most of its time there.
inline void calarAssinaturas()
{
    static const QtMessageHandler anterior = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
        if (anterior && !texto.startsWith(QLatin1String("FiscalManager:")))
            anterior(tipo, contexto, texto);
    });
}

// One prepared statement whose values are bound by position, with its failure said.
class Insercao
{
public:
    Insercao(QSqlDatabase &bd, const QString &sql)
        : q(bd)
    {
        if (!q.prepare(sql))
            QTextStream(stderr) << "não preparada: " << q.lastError().text() << " — " << sql << '\n';
    }
    // Binds `valores` in order and runs; the new row's id, or -1.
    qint64 operator()(std::initializer_list<QVariant> valores)
    {
        int i = 0;
        for (const QVariant &v : valores)
            q.bindValue(i++, v);
        if (!medicao::correr(q))
            return -1;
        return q.lastInsertId().toLongLong();
    }

private:
    QSqlQuery q;
};

struct Artigo {
    QString codigo;
    QString designacao;
    double preco;
    double iva;
    double stock;
};

// The series a document of `dia` is numbered in, as the till names it.
inline QString serieDoDia(const QDate &dia)
{
    return DatabaseManager::codigoSerie(dia.year(), LOJA, 1, 0);
}

// The operators and the articles, these also as the documents will pick them.
inline bool operadoresEArtigos(QSqlDatabase &bd, std::vector<Artigo> *artigos)
{
    QSqlQuery q(bd);
    if (!q.exec(QStringLiteral("DELETE FROM utilizadores")) || !q.exec(QStringLiteral("DELETE FROM artigos")))
        return false;
    {
        Insercao u(bd, QStringLiteral("INSERT INTO utilizadores (id, nome, pin_code, uid) VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= OPERADORES; ++i) {
            if (u({i, QStringLiteral("Operador %1").arg(i), QString::number(700000 + i), db_novoUid()}) < 0)
                return false;
        }
    }
    artigos->reserve(ARTIGOS);
    Insercao a(bd, QStringLiteral("INSERT INTO artigos (id, codigo, designacao, preco1, iva, stock, baixa_stock, "
                                  "uid) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"));
    for (int i = 1; i <= ARTIGOS; ++i) {
        const int r = i % 20;
        Artigo art{QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Artigo número %1").arg(i),
                   (50 + (i * 37) % 1950) / 100.0, r < 16 ? 23.0 : (r < 19 ? 13.0 : 6.0), 1000000};
        if (a({i, art.codigo, art.designacao, art.preco, art.iva, art.stock, db_novoUid()}) < 0)
            return false;
        artigos->push_back(art);
    }
    return true;
}

// The series of every year of the history: FS, FR and CM.
inline bool seriesDosAnos(QSqlDatabase &bd)
{
    Insercao serieAt(bd, QStringLiteral("INSERT INTO series_at (tipo_doc, doc_type, doc_serie, posto, cod_validacao, "
                                        "ano) VALUES (?, ?, ?, 1, ?, ?)"));
    for (int ano = INICIO.year(); ano <= FIM.year(); ++ano) {
        const QString serie = serieDoDia(QDate(ano, 1, 1));
        for (const auto &t : {std::make_pair(1, "FS"), std::make_pair(2, "FR"), std::make_pair(TIPO_CONSULTA, "CM")})
            if (serieAt({t.first, QLatin1String(t.second), serie, QStringLiteral("AB%1CD").arg(ano), ano}) < 0)
                return false;
    }
    return true;
}

// When the document `i` of `documentos` was issued, and in which series.
struct Momento {
    QDate data;
    QString d;
    QString h;
    QString dh;
    QString serie;
};

// The documents of a day in order through 10:00 to 23:00, so numbers and times agree.
inline Momento momentoDoDocumento(int i, int documentos)
{
    const int dias = int(INICIO.daysTo(FIM)) + 1;
    const int dia = int(qint64(i) * dias / documentos);
    const int primeiroDoDia = int((qint64(dia) * documentos + dias - 1) / dias);
    const int ultimoDoDia = int((qint64(dia + 1) * documentos + dias - 1) / dias) - 1;
    const int noDia = qMax(1, ultimoDoDia - primeiroDoDia + 1);
    Momento m;
    m.data = INICIO.addDays(dia);
    m.d = m.data.toString(QStringLiteral("yyyy-MM-dd"));
    m.h = QTime(10, 0).addSecs((i - primeiroDoDia) * (13 * 3600) / noDia).toString(QStringLiteral("HH:mm:ss"));
    m.dh = m.d + QLatin1Char(' ') + m.h;
    m.serie = serieDoDia(m.data);
    return m;
}

// Everything counts as pushed.
inline bool marcarTudoEnviado(QSqlQuery &q)
{
    for (const auto &c : {std::make_pair("docs", "sync_cursor_docs"), std::make_pair("consultas", "sync_cursor_consultas"),
                          std::make_pair("stock_movimentos", "sync_cursor_stockmov"),
                          std::make_pair("caixa", "sync_cursor_caixa"),
                          std::make_pair("caixa_sessao", "sync_cursor_caixasessao"),
                          std::make_pair("pedido_anulacoes", "sync_cursor_anulacoes")}) {
        if (!q.exec(QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) SELECT '%1', COALESCE(MAX(id), 0) "
                                   "FROM %2")
                        .arg(QLatin1String(c.second), QLatin1String(c.first))))
            return false;
    }
    return q.exec(
        QStringLiteral("INSERT OR REPLACE INTO config (chave, valor) VALUES ('sync_loja_id', '%1')").arg(LOJA));
}

// The documents of the history, one at a time, with what they bring along: their
// consultation, lines, stock movements, payments, order cancellations and cash sessions.
// Holds the prepared statements, the chains and the numbering.
class Historico
{
public:
    Historico(QSqlDatabase &bd, std::vector<Artigo> &artigos, medicao::Sequencia &aleatorio, HistoricoCaixa caixa)
        : caixa(caixa)
        , artigos(artigos)
        , aleatorio(aleatorio)
        , doc(bd, QStringLiteral(
              "INSERT INTO docs (tipo_doc, posto, numero, emitido, d_doc, h_doc, d_venc, d_sys, num_operador, "
              "num_cf, nome_cf, contribuinte, num_form_pag, des_form_pag, nr_parcelas, n_dec, tot_material, "
              "tot_desconto, tot_liquido, tot_iva, tot_valor, suj_taxa1, suj_valor1, suj_iva1, suj_taxa2, "
              "suj_valor2, suj_iva2, suj_taxa3, suj_valor3, suj_iva3, suj_taxa4, suj_valor4, suj_iva4, recebido, "
              "pago, pendente, key_bin, key_chrs, key_version, nr_cert, doc_serie, doc_type, atcud, obs, anulado, "
              "uid) VALUES (?, 1, ?, 1, ?, ?, ?, ?, ?, 0, 'Consumidor Final', '999999990', ?, ?, 1, 2, ?, 0, ?, ?, "
              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?)"))
        , linha(bd, QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, codigo, "
                                   "designacao, unidade, quantidade, com_iva, preco_unit, iva, valor, opr) "
                                   "VALUES (?, ?, 1, ?, ?, ?, ?, 'un', ?, 1, ?, ?, ?, 1)"))
        , pagamento(bd, QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, valor, "
                                       "criado_em) VALUES (?, ?, ?, ?, ?)"))
        , stock(bd, QStringLiteral("INSERT INTO stock_movimentos (artigo_id, codigo, designacao, tipo, qtd, "
                                   "stock_antes, stock_depois, doc_id, doc_type, doc_serie, numero, num_operador, "
                                   "criado_em, uid) VALUES (?, ?, ?, 'venda', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
        , consulta(bd, QStringLiteral(
              "INSERT INTO consultas (tipo_doc, doc_type, doc_serie, numero, posto, d_doc, h_doc, d_sys, mesa_id, "
              "mesa_nome, num_operador, tot_liquido, tot_iva, tot_valor, key_bin, key_chrs, key_version, nr_cert, "
              "atcud, anulado, consolidada, uid) "
              "VALUES (?, 'CM', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, 0, 0, ?)"))
        , linhaConsulta(bd, QStringLiteral("INSERT INTO consulta_linhas (consulta_id, linha_f, codigo, designacao, "
                                           "unidade, quantidade, preco_unit, iva, valor) "
                                           "VALUES (?, ?, ?, ?, 'un', ?, ?, ?, ?)"))
        , consolidar(bd, QStringLiteral("INSERT INTO doc_consultas (doc_id, consulta_id, cm_doc_type, cm_serie, "
                                        "cm_numero, criado_em) VALUES (?, ?, 'CM', ?, ?, ?)"))
        , consolidada(bd)
        , sessao(bd, QStringLiteral("INSERT INTO caixa_sessao (posto, estado, data_abertura, operador_abertura, "
                                    "saldo_inicial, data_fecho, operador_fecho, saldo_esperado, saldo_contado, "
                                    "diferenca, uid) VALUES (1, 'fechada', ?, ?, 100, ?, ?, ?, ?, 0, ?)"))
        , movimento(bd, QStringLiteral("INSERT INTO caixa (xid, lid, posto, d, cont, mp, h, tm, tipo, doc_mov, "
                                       "tipo_doc, numero, operador, sessao_id, descricao, valor, des_info, uid) "
                                       "VALUES (?, ?, 1, ?, ?, 1, ?, 'S', 'Sangria', 'M', 0, 0, ?, ?, 'Depósito', "
                                       "?, '', ?)"))
        , anulacao(bd, QStringLiteral("INSERT INTO pedido_anulacoes (mesa_id, mesa_nome, artigo_id, codigo, "
                                      "designacao, seccao, qtd, num_operador, criado_em, uid) "
                                      "VALUES (?, ?, ?, ?, ?, 'Cozinha', 1, ?, ?, ?)"))
    {
        consolidada.prepare(QStringLiteral("UPDATE consultas SET consolidada = 1, doc_id_final = ? WHERE id = ?"));
    }

    // The document `i` of `documentos`, with everything it brings along.
    bool documento(int i, int documentos)
    {
        const Momento m = momentoDoDocumento(i, documentos);
        const int operador = 1 + aleatorio(OPERADORES);

        if (caixa == HistoricoCaixa::CaixaPorDia) {
            if (!sessoesAte(m.data))
                return false;
            caixaSessao = m.h <= QLatin1String(FECHO_MANHA) ? &caixaManha : &caixaTarde;
        } else if (i % DOCS_POR_SESSAO == 0) {
            aberturaSessao = m.dh;
            caixaPorDocumentos = 0;
        }

        std::vector<int> escolhidos;
        const QList<ItemComanda> itens = itensAleatorios(&escolhidos);

        // The table consultation that this document consolidates, signed before it.
        qint64 consultaId = 0;
        int numeroCm = 0;
        if (i % DOCS_POR_CONSULTA == 0 && !consultaDoDocumento(m, operador, itens, &consultaId, &numeroCm))
            return false;

        const qint64 docId = inserirDocumento(m, operador, itens, escolhidos, numeroCm);
        if (docId < 0)
            return false;
        if (consultaId > 0) {
            if (consolidar({docId, consultaId, m.serie, numeroCm, m.dh}) < 0)
                return false;
            consolidada.bindValue(0, docId);
            consolidada.bindValue(1, consultaId);
            if (!medicao::correr(consolidada))
                return false;
        }
        if (i % DOCS_POR_ANULACAO_PEDIDO == 0) {
            const int art = aleatorio(ARTIGOS);
            if (anulacao({1 + aleatorio(30), QStringLiteral("Mesa %1").arg(1 + aleatorio(30)), art + 1,
                          artigos[art].codigo, artigos[art].designacao, operador, m.dh, db_novoUid()})
                < 0)
                return false;
        }

        // The session closes after its last document, with a withdrawal of half the cash.
        if (caixa == HistoricoCaixa::CaixaPorDocumentos
            && (i % DOCS_POR_SESSAO == DOCS_POR_SESSAO - 1 || i == documentos - 1)) {
            const double sangria = qRound64(caixaPorDocumentos * 50) / 100.0;
            const double esperado = qRound64((100 + caixaPorDocumentos - sangria) * 100) / 100.0;
            const qint64 id = sessao({aberturaSessao, operador, m.dh, operador, esperado, esperado, db_novoUid()});
            if (id < 0)
                return false;
            if (sangria > 0 && movimento({id, ++lid, m.d, 1, m.h, operador, id, -sangria, db_novoUid()}) < 0)
                return false;
        }
        return true;
    }

    // The cash sessions of every day before `dia` not written yet: a morning and an evening
    // session, each closed with the cash its documents took, less two withdrawals.
    bool sessoesAte(const QDate &dia)
    {
        for (; proximoDia < dia; proximoDia = proximoDia.addDays(1)) {
            const QString d = proximoDia.toString(QStringLiteral("yyyy-MM-dd"));
            const int operador = 1 + int(INICIO.daysTo(proximoDia) % OPERADORES);
            struct Turno {
                const char *abre, *fecha, *sangria1, *sangria2;
                double *caixa;
            };
            const Turno turnos[] = {{"09:30:00", FECHO_MANHA, "12:00:00", "15:00:00", &caixaManha},
                                    {"16:00:01", "23:30:00", "19:00:00", "23:00:00", &caixaTarde}};
            int cont = 0;
            for (const Turno &t : turnos) {
                const double esperado = qRound64((100 + *t.caixa - 50) * 100) / 100.0;
                const qint64 id = sessao({d + QLatin1Char(' ') + QLatin1String(t.abre), operador,
                                          d + QLatin1Char(' ') + QLatin1String(t.fecha), operador, esperado, esperado,
                                          db_novoUid()});
                if (id < 0
                    || movimento({id, ++lid, d, ++cont, QLatin1String(t.sangria1), operador, id, -20.0, db_novoUid()})
                           < 0
                    || movimento({id, ++lid, d, ++cont, QLatin1String(t.sangria2), operador, id, -30.0, db_novoUid()})
                           < 0)
                    return false;
                *t.caixa = 0;
            }
        }
        return true;
    }

    // The sessions of the days after the last document, to the end of the history.
    bool fim() { return caixa != HistoricoCaixa::CaixaPorDia || sessoesAte(FIM.addDays(1)); }

private:
    // The next number of the document type's chain in `serie`, and its signature over the
    // chain's last digest. (The type code and the type number go together: FS 1, FR 2,
    // CM 10.)
    void assinar(const QString &docType, const QString &serie, const QString &d, const QString &h, double total,
                 int *numero, AssinaturaDocumento *a)
    {
        const QString chave = docType + QLatin1Char('|') + serie;
        *numero = ++ultimoNumero[chave];
        *a = FiscalManager::assinarDocumento(ultimaChave.value(chave), d, d, h, docType, serie, *numero, total);
        ultimaChave.insert(chave, a->key_bin);
    }

    // A document's lines: articles drawn at random; *escolhidos receives their indexes.
    QList<ItemComanda> itensAleatorios(std::vector<int> *escolhidos)
    {
        QList<ItemComanda> itens;
        for (int l = 0; l < LINHAS_POR_DOC; ++l) {
            const int a = aleatorio(ARTIGOS);
            const Artigo &art = artigos[a];
            ItemComanda item;
            item.artigo_id = a + 1;
            item.codigo = art.codigo;
            item.designacao = art.designacao;
            item.preco_unit = art.preco;
            item.iva = art.iva;
            // One document in fifty is a large group's bill, above the FS limit.
            item.quantidade = aleatorio(50) == 0 ? 20 : 1 + aleatorio(3);
            itens.append(item);
            escolhidos->push_back(a);
        }
        return itens;
    }

    // The consultation of the document's first lines, with its own lines.
    bool consultaDoDocumento(const Momento &m, int operador, const QList<ItemComanda> &itens, qint64 *consultaId,
                             int *numeroCm)
    {
        QList<ItemComanda> parte = itens.mid(0, LINHAS_POR_CONSULTA);
        const double totalCm = FiscalManager::totalDocumento(parte);
        AssinaturaDocumento a;
        assinar(QStringLiteral("CM"), m.serie, m.d, m.h, totalCm, numeroCm, &a);
        const double baseCm = qRound64(totalCm / 1.23 * 100) / 100.0;
        *consultaId = consulta({TIPO_CONSULTA, m.serie, *numeroCm, m.d, m.h, m.d, 1 + aleatorio(30),
                                QStringLiteral("Mesa %1").arg(1 + aleatorio(30)), operador, baseCm,
                                qRound64((totalCm - baseCm) * 100) / 100.0, totalCm, a.key_bin, a.key_chrs,
                                QStringLiteral("AB%1CD-%2").arg(m.data.year()).arg(*numeroCm), db_novoUid()});
        if (*consultaId < 0)
            return false;
        for (int l = 0; l < parte.size(); ++l) {
            const ItemComanda &it = parte.at(l);
            if (linhaConsulta({*consultaId, (l + 1) * 5, it.codigo, it.designacao, it.quantidade, it.preco_unit,
                               it.iva, FiscalManager::valorLinha(it)})
                < 0)
                return false;
        }
        return true;
    }

    // The signed document with its lines, stock movements and payments; its id, or -1.
    qint64 inserirDocumento(const Momento &m, int operador, const QList<ItemComanda> &itens,
                            const std::vector<int> &escolhidos, int numeroCm)
    {
        const double total = FiscalManager::totalDocumento(itens);
        QList<ResumoTaxaIva> baldes = FiscalManager::resumoIva(itens);
        double liquido = 0, iva = 0;
        for (const ResumoTaxaIva &b : baldes) {
            liquido += b.base;
            iva += b.valor;
        }
        liquido = qRound64(liquido * 100) / 100.0;
        iva = qRound64(iva * 100) / 100.0;
        const bool fr = total > 100.0;
        const int tipo = fr ? 2 : 1;
        const QString docType = fr ? QStringLiteral("FR") : QStringLiteral("FS");

        int numero = 0;
        AssinaturaDocumento a;
        assinar(docType, m.serie, m.d, m.h, total, &numero, &a);
        std::sort(baldes.begin(), baldes.end(),
                  [](const ResumoTaxaIva &x, const ResumoTaxaIva &y) { return x.taxa < y.taxa; });
        const double padrao[4] = {23.0, 13.0, 6.0, 0.0};
        QVariant slot[12];
        for (int s = 0; s < 4; ++s) {
            slot[s * 3] = s < baldes.size() ? baldes.at(s).taxa : padrao[s];
            slot[s * 3 + 1] = s < baldes.size() ? baldes.at(s).base : 0.0;
            slot[s * 3 + 2] = s < baldes.size() ? baldes.at(s).valor : 0.0;
        }
        const int metodo = 1 + aleatorio(4);
        const bool dividido = aleatorio(10) == 0;
        const QString totalTexto = QString::number(total, 'f', 2);
        const QString desForm = dividido ? QStringLiteral("M:|%1 %2+MB %3|R:%4|T:0.00")
                                               .arg(QLatin1String(ROTULOS[metodo - 1]), totalTexto, QStringLiteral("0"),
                                                    totalTexto)
                                         : QStringLiteral("M:|%1 %2|R:%2|T:0.00")
                                               .arg(QLatin1String(ROTULOS[metodo - 1]), totalTexto);
        const QVariant obs = numeroCm > 0 ? QVariant(QStringLiteral("Orig: CM %1/%2").arg(m.serie).arg(numeroCm))
                                          : QVariant();
        const qint64 docId = doc({tipo, numero, m.d, m.h, m.d, m.d, operador, dividido ? 5 : metodo, desForm, liquido,
                                  liquido, iva, total, slot[0], slot[1], slot[2], slot[3], slot[4], slot[5], slot[6],
                                  slot[7], slot[8], slot[9], slot[10], slot[11], total, total, a.key_bin, a.key_chrs,
                                  m.serie, docType, QStringLiteral("AB%1CD-%2").arg(m.data.year()).arg(numero), obs,
                                  aleatorio(200) == 0 ? 1 : 0, db_novoUid()});
        if (docId < 0)
            return -1;
        for (int l = 0; l < itens.size(); ++l) {
            const ItemComanda &it = itens.at(l);
            Artigo &art = artigos[escolhidos[l]];
            if (linha({docId, tipo, numero, (l + 1) * 5, it.codigo, it.designacao, it.quantidade, it.preco_unit,
                       it.iva, FiscalManager::valorLinha(it)})
                < 0)
                return -1;
            const double antes = art.stock;
            art.stock -= it.quantidade;
            if (stock({it.artigo_id, it.codigo, it.designacao, -it.quantidade, antes, art.stock, docId, docType,
                       m.serie, numero, operador, m.dh, db_novoUid()})
                < 0)
                return -1;
        }
        return pagamentos(docId, total, metodo, dividido, m.dh) ? docId : -1;
    }

    // The payment in `metodo`, or half of it and the rest by card; cash adds to the session.
    bool pagamentos(qint64 docId, double total, int metodo, bool dividido, const QString &dh)
    {
        const double primeiro = dividido ? qRound64(total * 50) / 100.0 : total;
        for (int parte = 0; parte < (dividido ? 2 : 1); ++parte) {
            const int m = parte == 0 ? metodo : 1;
            const double valor = parte == 0 ? primeiro : qRound64((total - primeiro) * 100) / 100.0;
            if (m == 2)
                *caixaSessao += valor;
            if (pagamento({docId, m, QLatin1String(ROTULOS[m - 1]), valor, dh}) < 0)
                return false;
        }
        return true;
    }

    static constexpr const char *ROTULOS[] = {"MB", "CASH", "MBWAY", "OUTROS"};
    static constexpr const char *FECHO_MANHA = "16:00:00";

    HistoricoCaixa caixa;
    std::vector<Artigo> &artigos;
    medicao::Sequencia &aleatorio;
    Insercao doc;
    Insercao linha;
    Insercao pagamento;
    Insercao stock;
    Insercao consulta;
    Insercao linhaConsulta;
    Insercao consolidar;
    QSqlQuery consolidada;
    Insercao sessao;
    Insercao movimento;
    Insercao anulacao;
    // The chains and the numbering: per series, type and till.
    QHash<QString, QByteArray> ultimaChave;
    QHash<QString, int> ultimoNumero;
    QString aberturaSessao;
    // The cash the documents took in the session they fall in.
    double caixaPorDocumentos = 0;
    double caixaManha = 0;
    double caixaTarde = 0;
    double *caixaSessao = &caixaPorDocumentos;
    QDate proximoDia = INICIO;
    qint64 lid = 0;
};

// Fills an opened (freshly provisioned) store with `documentos` documents and the cash
// history `caixa`. False, said on stderr, when a statement fails.
inline bool gerar(DatabaseManager &db, int documentos, HistoricoCaixa caixa = HistoricoCaixa::CaixaPorDia)
{
    calarAssinaturas();
    medicao::Sequencia aleatorio(20240601);
    QSqlDatabase &bd = db.baseDados();
    if (!bd.transaction())
        return false;

    std::vector<Artigo> artigos;
    if (!operadoresEArtigos(bd, &artigos) || !seriesDosAnos(bd))
        return false;
    Historico historico(bd, artigos, aleatorio, caixa);
    for (int i = 0; i < documentos; ++i) {
        if (!historico.documento(i, documentos))
            return false;
    }
    if (!historico.fim())
        return false;
    QSqlQuery q(bd);
    if (!marcarTudoEnviado(q))
        return false;
    return bd.commit();
}

// Recomputes every chain of documents and consultations from its first link: true when
// each stored digest is the signature over its predecessor's. *verificados receives the
// number of rows checked.
inline bool verificarCadeia(DatabaseManager &db, qint64 *verificados)
{
    calarAssinaturas();
    *verificados = 0;
    for (const char *tabela : {"docs", "consultas"}) {
        QSqlQuery q(db.baseDados());
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT doc_type, doc_serie, tipo_doc, numero, d_doc, h_doc, d_sys, tot_valor, "
                                   "key_bin FROM %1 ORDER BY doc_type, doc_serie, tipo_doc, numero")
                        .arg(QLatin1String(tabela))))
            return false;
        QString cadeia;
        QByteArray anterior;
        while (q.next()) {
            const QString esta = q.value(0).toString() + QLatin1Char('|') + q.value(1).toString()
                                 + QLatin1Char('|') + q.value(2).toString();
            if (esta != cadeia) {
                cadeia = esta;
                anterior.clear();
            }
            const AssinaturaDocumento a = FiscalManager::assinarDocumento(
                anterior, q.value(4).toString(), q.value(6).toString(), q.value(5).toString(), q.value(0).toString(),
                q.value(1).toString(), q.value(3).toInt(), q.value(7).toDouble());
            if (a.key_bin != q.value(8).toByteArray()) {
                QTextStream(stderr) << "cadeia quebrada em " << tabela << ' ' << esta << '/' << q.value(3).toInt()
                                    << '\n';
                return false;
            }
            anterior = a.key_bin;
            ++*verificados;
        }
    }
    return true;
}

} // namespace lojagrande
