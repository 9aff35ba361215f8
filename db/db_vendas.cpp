// Recording a sale: a paid bill becomes a fiscal document ("FS" simplified invoice or
// "FR" invoice-receipt, chosen by the amount limit), numbered in the current series of
// till 1, given its ATCUD and chained by hash to its predecessor, with its lines,
// payments, stock movements, the table consultations it consolidates and the deletion of
// the open bill, all in one transaction. A sale is all or nothing: any failure inside
// rolls everything back, so no document, row or number is left behind.

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/dinheiro.h"
#include "app/i18n.h"
#include "app/textovalido.h"
#include "db/instrucaopreparada.h"
#include "sales/fiscalmanager.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

// The payment methods: code text, method number (`num_form_pag`, `metodo_cod`) and the
// label stored and written into the payment text.
struct MetodoPagamento {
    const char *codigo;
    int numero;
    const char *rotulo;
};

const MetodoPagamento METODOS[] = {
    {"mb", 1, "MB"},
    {"cash", 2, "CASH"},
    {"mbway", 3, "MBWAY"},
    {"outros", 4, "OUTROS"},
};

// `num_form_pag` of a payment in several parts.
const int METODO_VARIAS_PARCELAS = 5;

const MetodoPagamento *metodoPorCodigo(const QString &codigo)
{
    for (const MetodoPagamento &m : METODOS) {
        if (codigo == QLatin1String(m.codigo))
            return &m;
    }
    return nullptr;
}

// Default VAT rates of the four slots of a document, used when a slot has no bucket.
const double TAXAS_SLOT_DEFEITO[4] = {23.0, 13.0, 6.0, 0.0};

const char *const NIF_CONSUMIDOR_FINAL = "999999990";

// Failures of the steps that make the sale all or nothing (its transaction, the till and
// consultation look-ups, the consolidation, the bill's deletion, the commit) are shown
// as a failed save followed by the database's text.
const char *const PREFIXO_ERRO_GRAVAR = "Erro ao gravar: ";

const char *const SQL_CRIAR_DOC_CONSULTAS =
    "CREATE TABLE IF NOT EXISTS doc_consultas ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " doc_id INTEGER NOT NULL,"
    " consulta_id INTEGER NOT NULL,"
    " cm_doc_type VARCHAR(5) NOT NULL,"
    " cm_serie VARCHAR(20) NOT NULL,"
    " cm_numero INTEGER NOT NULL,"
    " criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP,"
    " UNIQUE (doc_id, consulta_id))";
const char *const SQL_INDICES_DOC_CONSULTAS[] = {
    "CREATE INDEX IF NOT EXISTS idx_doccons_doc ON doc_consultas(doc_id)",
    "CREATE INDEX IF NOT EXISTS idx_doccons_cm ON doc_consultas(consulta_id)",
};
const char *const SQL_CRIAR_DOC_PAGAMENTOS =
    "CREATE TABLE IF NOT EXISTS doc_pagamentos ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " doc_id INTEGER NOT NULL,"
    " metodo_cod INTEGER NOT NULL,"
    " metodo_label VARCHAR(20) NOT NULL,"
    " valor DECIMAL(12,2) NOT NULL,"
    " criado_em TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)";
const char *const SQL_INDICE_DOC_PAGAMENTOS = "CREATE INDEX IF NOT EXISTS idx_docpag_doc ON doc_pagamentos(doc_id)";

// The columns of a document row, in the order the sale writes them.
const char *const COLUNAS_DOCS[] = {
    "tipo_doc", "posto", "numero", "emitido", "d_doc", "h_doc", "d_venc", "d_sys", "num_operador", "num_cf",
    "nome_cf", "contribuinte", "cliente_morada", "cliente_cp", "cliente_localidade", "num_form_pag",
    "des_form_pag", "nr_parcelas", "n_dec", "tot_material", "tot_desconto", "tot_liquido", "tot_iva",
    "tot_valor", "suj_taxa1", "suj_valor1", "suj_iva1", "suj_taxa2", "suj_valor2", "suj_iva2", "suj_taxa3",
    "suj_valor3", "suj_iva3", "suj_taxa4", "suj_valor4", "suj_iva4", "recebido", "pago", "pendente",
    "key_bin", "key_chrs", "key_version", "nr_cert", "doc_serie", "doc_type", "atcud", "obs", "uid",
};

// The insertion of a document row, its text built once.
const QString &sqlInserirDocumento()
{
    static const QString sql = [] {
        QStringList colunas;
        QStringList marcas;
        for (const char *c : COLUNAS_DOCS) {
            colunas << QLatin1String(c);
            marcas << QStringLiteral("?");
        }
        return QStringLiteral("INSERT INTO docs (%1) VALUES (%2)")
            .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    }();
    return sql;
}

// Cents as a machine text: 2 decimals, "." as separator.
QString textoCentimos(qint64 centimos)
{
    return QString::number(static_cast<double>(centimos) / 100.0, 'f', 2);
}

double deCentimos(qint64 centimos)
{
    return static_cast<double>(centimos) / 100.0;
}

// The message for a price, quantity, rate or amount that is not a usable number ("Valor
// inválido"): the same text the payment screen shows for a bad amount.
const char *const CHAVE_VALOR_INVALIDO = "pagamento.valor_insuficiente_titulo";

// The buyer's texts are kept within their columns (nome_cf 120, contribuinte 20,
// cliente_morada 150, cliente_cp 20, cliente_localidade 80): the store does not enforce a
// text's declared length, and the document must print what it stores.
QString cortarAColuna(const QString &texto, int largura)
{
    if (texto.size() <= largura)
        return texto;
    // Never half of a character that takes two UTF-16 units.
    const int n = texto.at(largura - 1).isHighSurrogate() ? largura - 1 : largura;
    return texto.left(n);
}

// One consultation to consolidate into the new document.
struct ConsultaConsolidar {
    qint64 id = 0;
    QString doc_type;
    QString doc_serie;
    int numero = 0;
};

} // namespace

QString db_codigoMetodoPagamento(int numero)
{
    for (const MetodoPagamento &m : METODOS) {
        if (m.numero == numero)
            return QString::fromLatin1(m.codigo);
    }
    return QString();
}

DocumentoEmitido DatabaseManager::registarVendaReal(int conta_id, const QList<ItemComanda> &itens,
                                                    const QList<ParcelaPagamento> &pagamentos,
                                                    int operador_id, const QList<int> &consulta_ids,
                                                    const QString &nome_cf, const QString &contribuinte,
                                                    const QString &morada, const QString &cod_postal,
                                                    const QString &localidade)
{
    DocumentoEmitido doc;
    auto recusar = [&doc](const QString &erro) {
        doc.ok = false;
        doc.erro = erro;
        return doc;
    };

    // ---- Checks (nothing is written until the transaction begins) ----
    if (itens.isEmpty())
        return recusar(I18n::t(QStringLiteral("erro.conta_vazia")));
    if (pagamentos.isEmpty())
        return recusar(I18n::t(QStringLiteral("erro.forma_pagamento_falta")));
    if (!FiscalManager::linhasAceitaveis(itens))
        return recusar(I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO)));
    for (const ParcelaPagamento &p : pagamentos) {
        if (!valorAceitavel(p.valor) || !valorAceitavel(p.recebido))
            return recusar(I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO)));
    }

    const int sessao = sessaoCaixaAberta(1);
    if (sessao == 0)
        return recusar(I18n::t(QStringLiteral("erro.caixa_fechada_venda")));
    // Without an answer to "is the till open?" the sale cannot be allowed.
    if (sessao < 0)
        return recusar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erroTexto);

    // ---- Totals and type ----
    const double total = FiscalManager::totalDocumento(itens);
    const qint64 totalCent = emCentimos(total);
    QList<ResumoTaxaIva> baldes = FiscalManager::resumoIva(itens);
    qint64 liquidoCent = 0;
    qint64 ivaCent = 0;
    for (const ResumoTaxaIva &b : baldes) {
        liquidoCent += emCentimos(b.base);
        ivaCent += emCentimos(b.valor);
    }

    double limite = 100.0;
    {
        InstrucaoPreparada q(this, QStringLiteral("SELECT limite_maxim FROM tipos_docs WHERE numero = 1"));
        if (q.executar({}) && q.next()) {
            const double v = q.value(0).toDouble();
            if (v > 0)
                limite = v;
        }
    }
    const bool fr = totalCent > emCentimos(limite);
    const int tipoDoc = fr ? 2 : 1;
    const QString docType = fr ? QStringLiteral("FR") : QStringLiteral("FS");

    // ---- Payment parts ----
    struct Parcela {
        const MetodoPagamento *metodo;
        qint64 valor;
        qint64 recebido;
    };
    QList<Parcela> aceites;
    for (const ParcelaPagamento &p : pagamentos) {
        const MetodoPagamento *m = metodoPorCodigo(p.metodo);
        if (!m || !(p.valor > 0))
            continue;
        const qint64 valor = emCentimos(p.valor);
        // A part under half a cent is nothing once rounded: dropped like a part of 0, so
        // no payment row of 0.00 is ever stored.
        if (valor <= 0)
            continue;
        qint64 recebido = p.recebido > 0 ? emCentimos(p.recebido) : valor;
        // Only cash hands back change; no part is ever tendered below what it settles.
        if (p.metodo != QLatin1String("cash") || valor > recebido)
            recebido = valor;
        aceites.append({m, valor, recebido});
    }
    if (aceites.isEmpty())
        return recusar(I18n::t(QStringLiteral("erro.forma_pagamento_falta")));

    qint64 somaValor = 0;
    qint64 somaRecebido = 0;
    for (const Parcela &p : aceites) {
        somaValor += p.valor;
        somaRecebido += p.recebido;
    }
    if (std::llabs(somaValor - totalCent) > 1) {
        return recusar(I18n::t(QStringLiteral("erro.soma_pagamentos"),
                               {{QStringLiteral("pago"), textoCentimos(somaValor)},
                                {QStringLiteral("total"), textoCentimos(totalCent)}}));
    }
    const qint64 trocoCent = somaRecebido - somaValor;

    int numFormPag = 0;
    QString desFormPag;
    if (aceites.size() == 1) {
        numFormPag = aceites.first().metodo->numero;
        desFormPag = QStringLiteral("M:|%1 %2|R:%3|T:%4")
                         .arg(QLatin1String(aceites.first().metodo->rotulo), textoCentimos(totalCent),
                              textoCentimos(somaRecebido), textoCentimos(trocoCent));
    } else {
        numFormPag = METODO_VARIAS_PARCELAS;
        QStringList partes;
        for (const Parcela &p : aceites)
            partes << QStringLiteral("%1 %2").arg(QLatin1String(p.metodo->rotulo), textoCentimos(p.valor));
        desFormPag = QStringLiteral("M:|%1|R:%2|T:%3")
                         .arg(partes.join(QLatin1Char('+')), textoCentimos(somaRecebido), textoCentimos(trocoCent));
    }

    // Tables of an older database that the later steps write into.
    {
        InstrucaoPreparada q(this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                  "AND name IN ('doc_consultas', 'doc_pagamentos')"));
        QSet<QString> existentes;
        if (q.executar({})) {
            while (q.next())
                existentes.insert(q.value(0).toString());
            QSqlQuery c(bd);
            if (!existentes.contains(QStringLiteral("doc_consultas"))) {
                executar(c, QString::fromLatin1(SQL_CRIAR_DOC_CONSULTAS));
                for (const char *indice : SQL_INDICES_DOC_CONSULTAS)
                    executar(c, QString::fromLatin1(indice));
            }
            if (!existentes.contains(QStringLiteral("doc_pagamentos"))) {
                executar(c, QString::fromLatin1(SQL_CRIAR_DOC_PAGAMENTOS));
                executar(c, QString::fromLatin1(SQL_INDICE_DOC_PAGAMENTOS));
            }
        }
    }

    // ---- The transaction ----
    // It holds the write lock from its start: another program selling on the same store
    // waits for it instead of failing half-way.
    if (!iniciarTransacao())
        return recusar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erroTexto);
    auto abortar = [this, &doc](const QString &erro) {
        erroTexto = erro;
        bd.rollback();
        doc.ok = false;
        doc.erro = erro;
        return doc;
    };
    QString erro;

    // The document's moment and series, read under the lock.
    QDateTime agora;
    QString serie;
    if (!momentoESerie(tipoDoc, docType, &agora, &serie, &erro))
        return abortar(erro);

    // Consultations printed for this bill (through the bill or named by the caller)
    // that are neither cancelled nor consolidated yet.
    QList<ConsultaConsolidar> consultas;
    {
        QStringList condicoes;
        QVariantList valores;
        if (conta_id >= 1) {
            condicoes << QStringLiteral("conta_aberta_id = ?");
            valores << conta_id;
        }
        if (!consulta_ids.isEmpty()) {
            QStringList marcas;
            for (int id : consulta_ids) {
                marcas << QStringLiteral("?");
                valores << id;
            }
            condicoes << QStringLiteral("id IN (%1)").arg(marcas.join(QStringLiteral(", ")));
        }
        if (!condicoes.isEmpty()) {
            InstrucaoPreparada q(this, QStringLiteral("SELECT id, doc_type, doc_serie, numero FROM consultas "
                                                      "WHERE (%1) AND anulado = 0 AND consolidada = 0 ORDER BY numero, id")
                                           .arg(condicoes.join(QStringLiteral(" OR "))));
            if (!q.executar(valores, &erro))
                return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
            while (q.next()) {
                ConsultaConsolidar c;
                c.id = q.value(0).toLongLong();
                c.doc_type = q.value(1).toString();
                c.doc_serie = q.value(2).toString();
                c.numero = q.value(3).toInt();
                consultas.append(c);
            }
        }
    }
    QStringList refs;
    for (const ConsultaConsolidar &c : consultas)
        refs << QStringLiteral("%1 %2/%3").arg(c.doc_type, c.doc_serie).arg(c.numero);

    DocumentoNumerado assinatura;
    if (!numerarEAssinar(QStringLiteral("docs"), docType, serie, tipoDoc, agora, deCentimos(totalCent), &assinatura, &erro))
        return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
    const int numero = assinatura.numero;
    const QString atcud = assinatura.atcud;
    const QString dDoc = assinatura.d_doc;
    const QString hDoc = assinatura.h_doc;

    // VAT slots: the lowest four rates in ascending order; the rest count only in the totals.
    std::sort(baldes.begin(), baldes.end(),
              [](const ResumoTaxaIva &a, const ResumoTaxaIva &b) { return a.taxa < b.taxa; });
    QVariantList faixas;
    for (int i = 0; i < 4; ++i) {
        if (i < baldes.size())
            faixas << baldes.at(i).taxa << deCentimos(emCentimos(baldes.at(i).base))
                  << deCentimos(emCentimos(baldes.at(i).valor));
        else
            faixas << TAXAS_SLOT_DEFEITO[i] << 0.0 << 0.0;
    }

    const QString nome = cortarAColuna(nome_cf, 120);
    const QString nif = cortarAColuna(contribuinte, 20);
    const QString moradaDoc = cortarAColuna(morada, 150);
    const QString codPostalDoc = cortarAColuna(cod_postal, 20);
    const QString localidadeDoc = cortarAColuna(localidade, 80);
    const QString nomeDoc = nome.trimmed().isEmpty() ? QStringLiteral("Consumidor Final") : nome;
    const QString nifDoc = nif.trimmed().isEmpty() ? QString::fromLatin1(NIF_CONSUMIDOR_FINAL) : nif;

    QVariantList valores;
    valores << tipoDoc << 1 << numero << 1 << dDoc << hDoc << dDoc << dDoc << operador_id << 0 << nomeDoc << nifDoc
            << moradaDoc << codPostalDoc << localidadeDoc << numFormPag << desFormPag << 1 << 2 << deCentimos(liquidoCent)
            << 0.0 << deCentimos(liquidoCent) << deCentimos(ivaCent) << deCentimos(totalCent);
    valores += faixas;
    valores << deCentimos(somaRecebido) << deCentimos(somaRecebido) << 0.0 << assinatura.key_bin
            << assinatura.key_chrs << assinatura.key_version << assinatura.nr_cert << serie << docType << atcud
            << (refs.isEmpty() ? QVariant() : QVariant(QStringLiteral("Orig: ") + refs.join(QStringLiteral(", "))))
            << db_novoUid();

    Q_ASSERT(int(std::size(COLUNAS_DOCS)) == valores.size());

    qint64 docId = 0;
    {
        InstrucaoPreparada q(this, sqlInserirDocumento());
        if (!q.executar(valores, &erro))
            return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
        docId = q.consulta().lastInsertId().toLongLong();
    }
    if (docId < 1)
        docId = idPorNumero(QStringLiteral("docs"), serie, tipoDoc, numero);
    if (docId < 1)
        return abortar(QStringLiteral("Falha a obter o ID do documento."));

    {
        InstrucaoPreparada q(this, QStringLiteral("INSERT INTO doc_linhas (doc_id, tipo_doc, posto, numero, linha_f, "
                                                  "codigo, designacao, unidade, quantidade, com_iva, preco_unit, iva, "
                                                  "valor, opr) VALUES (?, ?, 1, ?, ?, ?, ?, 'un', ?, 1, ?, ?, ?, 1)"));
        int linhaF = 5;
        for (const ItemComanda &item : itens) {
            if (!q.executar({docId, tipoDoc, numero, linhaF, item.codigo, item.designacao, item.quantidade,
                             item.preco_unit, item.iva, FiscalManager::valorLinha(item)},
                            &erro))
                return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
            linhaF += 5;
        }
    }

    {
        const QString criadoEm = dDoc + QLatin1Char(' ') + hDoc;
        InstrucaoPreparada q(this, QStringLiteral("INSERT INTO doc_pagamentos (doc_id, metodo_cod, metodo_label, "
                                                  "valor, criado_em) VALUES (?, ?, ?, ?, ?)"));
        for (const Parcela &p : aceites) {
            if (!q.executar({docId, p.metodo->numero, QString::fromLatin1(p.metodo->rotulo), deCentimos(p.valor),
                             criadoEm},
                            &erro))
                return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
        }
    }

    // Stock problems never stop a sale; each movement that failed left nothing behind.
    const QStringList errosStock = baixarStockVenda(itens, docId, docType, serie, numero, operador_id);
    for (const QString &m : errosStock)
        qWarning() << "Stock: erro na baixa (doc" << docId << "):" << m;

    for (const ConsultaConsolidar &c : consultas) {
        InstrucaoPreparada ins(this, QStringLiteral("INSERT OR IGNORE INTO doc_consultas (doc_id, consulta_id, "
                                                    "cm_doc_type, cm_serie, cm_numero) VALUES (?, ?, ?, ?, ?)"));
        if (!ins.executar({docId, c.id, c.doc_type, c.doc_serie, c.numero}, &erro))
            return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
        InstrucaoPreparada upd(this, QStringLiteral("UPDATE consultas SET consolidada = 1, doc_id_final = ? "
                                                    "WHERE id = ? AND consolidada = 0"));
        if (!upd.executar({docId, c.id}, &erro))
            return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
    }

    if (conta_id >= 1) {
        InstrucaoPreparada q(this, QStringLiteral("DELETE FROM contas_abertas WHERE id = ?"));
        if (!q.executar({conta_id}, &erro))
            return abortar(QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + erro);
    }

    if (!bd.commit()) {
        const QString texto = QString::fromLatin1(PREFIXO_ERRO_GRAVAR) + bd.lastError().text();
        return abortar(texto);
    }

    // ---- Result ----
    doc.ok = true;
    doc.erro.clear();
    doc.doc_id = docId;
    doc.doc_type = docType;
    doc.doc_serie = serie;
    doc.numero = numero;
    doc.atcud = atcud;
    doc.key_chrs = assinatura.key_chrs;
    doc.nr_cert = assinatura.nr_cert;
    doc.total = deCentimos(totalCent);
    doc.troco = deCentimos(trocoCent);
    doc.refs_cm = refs;
    // The receipt prints the date and time that were signed, not the clock's.
    doc.d_doc = dDoc;
    doc.h_doc = hDoc;
    for (const Parcela &p : aceites)
        doc.pagamentos.append(
            ParcelaPagamento{QString::fromLatin1(p.metodo->codigo), deCentimos(p.valor), deCentimos(p.recebido)});
    doc.emit_nif = configStr(QStringLiteral("loja_nif")).trimmed();
    doc.adq_nif = nifDoc;
    doc.adq_nome = nome.trimmed();
    doc.adq_morada = moradaDoc.trimmed();
    doc.adq_cp = codPostalDoc.trimmed();
    doc.adq_localidade = localidadeDoc.trimmed();
    return doc;
}

QVariantMap DatabaseManager::registarVendaRealQml(int conta_id, const QVariantList &itens,
                                                  const QVariantList &pagamentos, int operador_id,
                                                  const QVariantList &consulta_ids, const QString &nome_cf,
                                                  const QString &contribuinte, const QString &morada,
                                                  const QString &cod_postal, const QString &localidade)
{
    // An amount that does not read as a number ("1,5", "abc") is refused, never taken as 0.
    bool legivel = true;
    QList<ItemComanda> linhas;
    linhas.reserve(itens.size());
    for (const QVariant &v : itens) {
        ItemComanda item = itemDeMapa(v.toMap(), &legivel);
        item.comentarios.clear();
        linhas.append(item);
    }
    QList<ParcelaPagamento> parcelas;
    parcelas.reserve(pagamentos.size());
    for (const QVariant &v : pagamentos)
        parcelas.append(parcelaDeMapa(v.toMap(), &legivel));
    if (!legivel) {
        DocumentoEmitido recusado;
        recusado.erro = I18n::t(QString::fromLatin1(CHAVE_VALOR_INVALIDO));
        return documentoParaMapa(recusado, MapaDocumento::Venda);
    }
    QList<int> ids;
    ids.reserve(consulta_ids.size());
    for (const QVariant &v : consulta_ids)
        ids.append(v.toInt());

    const DocumentoEmitido doc =
        registarVendaReal(conta_id, linhas, parcelas, operador_id, ids, textoValido(nome_cf), textoValido(contribuinte),
                          textoValido(morada), textoValido(cod_postal), textoValido(localidade));
    return documentoParaMapa(doc, MapaDocumento::Venda);
}

QVariantList DatabaseManager::presetsNumerarioQml()
{
    QVariantList lista;
    for (int valor : AppFiscal::presetsNumerario())
        lista.append(valor);
    return lista;
}
