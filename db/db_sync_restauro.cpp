// The history restore: a store's documents, consultations, cash sessions and cash
// movements from the central server inserted in one transaction, linked to their local
// parents, with the push cursors raised past what was restored.

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "db/db_manutencao.h"
#include "db/db_sync.h"
#include "db/leitorhistorico.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// The columns written for each restored table, in order; a parent column follows them
// where the table has one. Table and column names come only from these constants.
const QStringList &colunasDocs()
{
    static const QStringList c = {
        QStringLiteral("tipo_doc"),     QStringLiteral("posto"),        QStringLiteral("numero"),
        QStringLiteral("emitido"),      QStringLiteral("d_doc"),        QStringLiteral("h_doc"),
        QStringLiteral("d_venc"),       QStringLiteral("d_sys"),        QStringLiteral("num_operador"),
        QStringLiteral("num_cf"),       QStringLiteral("nome_cf"),      QStringLiteral("contribuinte"),
        QStringLiteral("num_form_pag"), QStringLiteral("des_form_pag"), QStringLiteral("nr_parcelas"),
        QStringLiteral("n_dec"),        QStringLiteral("tot_material"), QStringLiteral("tot_desconto"),
        QStringLiteral("tot_liquido"),  QStringLiteral("tot_iva"),      QStringLiteral("tot_valor"),
        QStringLiteral("suj_taxa1"),    QStringLiteral("suj_valor1"),   QStringLiteral("suj_iva1"),
        QStringLiteral("suj_taxa2"),    QStringLiteral("suj_valor2"),   QStringLiteral("suj_iva2"),
        QStringLiteral("suj_taxa3"),    QStringLiteral("suj_valor3"),   QStringLiteral("suj_iva3"),
        QStringLiteral("suj_taxa4"),    QStringLiteral("suj_valor4"),   QStringLiteral("suj_iva4"),
        QStringLiteral("recebido"),     QStringLiteral("pago"),         QStringLiteral("pendente"),
        QStringLiteral("key_bin"),      QStringLiteral("key_chrs"),     QStringLiteral("key_version"),
        QStringLiteral("nr_cert"),      QStringLiteral("doc_serie"),    QStringLiteral("doc_type"),
        QStringLiteral("atcud"),        QStringLiteral("obs"),          QStringLiteral("anulado"),
        QStringLiteral("n_reimp"),      QStringLiteral("motivo_reimp"), QStringLiteral("uid")};
    return c;
}

const QStringList &colunasDocLinhas()
{
    static const QStringList c = {QStringLiteral("tipo_doc"),   QStringLiteral("posto"),
                                  QStringLiteral("numero"),     QStringLiteral("linha_f"),
                                  QStringLiteral("codigo"),     QStringLiteral("designacao"),
                                  QStringLiteral("unidade"),    QStringLiteral("quantidade"),
                                  QStringLiteral("com_iva"),    QStringLiteral("preco_unit"),
                                  QStringLiteral("iva"),        QStringLiteral("valor"),
                                  QStringLiteral("opr"),        QStringLiteral("custo_unit")};
    return c;
}

const QStringList &colunasConsultas()
{
    static const QStringList c = {
        QStringLiteral("tipo_doc"),    QStringLiteral("doc_type"),    QStringLiteral("doc_serie"),
        QStringLiteral("numero"),      QStringLiteral("posto"),       QStringLiteral("d_doc"),
        QStringLiteral("h_doc"),       QStringLiteral("d_sys"),       QStringLiteral("mesa_id"),
        QStringLiteral("mesa_nome"),   QStringLiteral("num_operador"), QStringLiteral("tot_liquido"),
        QStringLiteral("tot_iva"),     QStringLiteral("tot_valor"),   QStringLiteral("key_bin"),
        QStringLiteral("key_chrs"),    QStringLiteral("key_version"), QStringLiteral("nr_cert"),
        QStringLiteral("atcud"),       QStringLiteral("anulado"),     QStringLiteral("consolidada"),
        QStringLiteral("doc_id_final"), QStringLiteral("uid")};
    return c;
}

const QStringList &colunasConsultaLinhas()
{
    static const QStringList c = {QStringLiteral("linha_f"),    QStringLiteral("codigo"),
                                  QStringLiteral("designacao"), QStringLiteral("unidade"),
                                  QStringLiteral("quantidade"), QStringLiteral("preco_unit"),
                                  QStringLiteral("iva"),        QStringLiteral("valor")};
    return c;
}

const QStringList &colunasCaixaSessao()
{
    static const QStringList c = {QStringLiteral("posto"),          QStringLiteral("estado"),
                                  QStringLiteral("data_abertura"),  QStringLiteral("operador_abertura"),
                                  QStringLiteral("saldo_inicial"),  QStringLiteral("data_fecho"),
                                  QStringLiteral("operador_fecho"), QStringLiteral("saldo_esperado"),
                                  QStringLiteral("saldo_contado"),  QStringLiteral("diferenca"),
                                  QStringLiteral("uid")};
    return c;
}

const QStringList &colunasCaixa()
{
    static const QStringList c = {
        QStringLiteral("xid"),      QStringLiteral("lid"),      QStringLiteral("posto"),     QStringLiteral("d"),
        QStringLiteral("cont"),     QStringLiteral("mp"),       QStringLiteral("h"),         QStringLiteral("tm"),
        QStringLiteral("tipo"),     QStringLiteral("doc_mov"),  QStringLiteral("tipo_doc"),  QStringLiteral("numero"),
        QStringLiteral("operador"), QStringLiteral("descricao"), QStringLiteral("valor"),    QStringLiteral("des_info"),
        QStringLiteral("uid")};
    return c;
}

// The restored tables with their push cursors, in the order the cursors are raised.
struct TabelaRestaurada {
    const char *tabela;
    const char *chaveCursor;
};

const TabelaRestaurada TABELAS_RESTAURADAS[] = {
    {"docs", "sync_cursor_docs"},
    {"consultas", "sync_cursor_consultas"},
    {"caixa_sessao", "sync_cursor_caixasessao"},
    {"caixa", "sync_cursor_caixa"},
};

const QString SEPARADOR_TABELA = QStringLiteral(" — tabela: ");

// The signature as it is stored: it arrives as Base64 text and is stored as its bytes;
// without one (or not as text) it is an empty byte string, never NULL.
QVariant assinaturaDe(const QVariant &v)
{
    const QByteArray bytes =
        v.typeId() == QMetaType::QString ? QByteArray::fromBase64(v.toString().toLatin1()) : QByteArray();
    return bytes.isEmpty() ? QByteArray("", 0) : bytes;
}

// A member read as text: a string's text, anything else the empty text.
QString textoDe(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// One INSERT of a restored table, prepared once and run for every row. Its values are
// bound by name (":c0", ":c1", ...): positional binding costs this Qt twice as much per
// value, which a restore of hundreds of thousands of rows feels.
class InsercaoJson
{
public:
    InsercaoJson(QSqlDatabase db, const QString &tabela, const QStringList &colunas, const QString &colunaPai)
        : q(db)
        , tabela(tabela)
        , colunas(colunas)
        , assinatura(int(colunas.indexOf(QStringLiteral("key_bin"))))
    {
        QStringList todas = colunas;
        if (!colunaPai.isEmpty())
            todas.append(colunaPai);
        for (int i = 0; i < todas.size(); ++i)
            marcas.append(QStringLiteral(":c%1").arg(i));
        preparada = q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(tabela, todas.join(QLatin1Char(',')), marcas.join(QLatin1Char(','))));
    }

    // The new row's id, or -1 with the reason in *erro. `valores` holds a value per
    // column, in the columns' order, as the reply's member gave it (ElementoHistorico).
    qint64 inserir(const QVariant *valores, qint64 idPai, QString *erro)
    {
        if (!preparada) {
            *erro = q.lastError().text();
            return -1;
        }
        for (int i = 0; i < colunas.size(); ++i)
            q.bindValue(marcas.at(i), i == assinatura ? assinaturaDe(valores[i]) : valores[i]);
        if (marcas.size() > colunas.size())
            q.bindValue(marcas.last(), idPai);
        if (!q.exec()) {
            *erro = q.lastError().text() + SEPARADOR_TABELA + tabela;
            return -1;
        }
        return q.lastInsertId().toLongLong();
    }

    // The same for a row given as a JSON object (db_valorJsonParaSql).
    qint64 inserir(const QJsonObject &linha, qint64 idPai, QString *erro)
    {
        std::vector<QVariant> valores;
        valores.reserve(std::size_t(colunas.size()));
        for (const QString &c : colunas)
            valores.push_back(db_valorJsonParaSql(linha.value(c)));
        return inserir(valores.data(), idPai, erro);
    }

private:
    QSqlQuery q;
    QString tabela;
    QStringList colunas;
    QStringList marcas;
    int assinatura;
    bool preparada = false;
};

// The look-up of a table's row by uid, prepared once.
class ProcuraUid
{
public:
    ProcuraUid(QSqlDatabase db, const QString &tabela)
        : q(db)
    {
        q.setForwardOnly(true);
        preparada = q.prepare(QStringLiteral("SELECT id FROM %1 WHERE uid = :uid").arg(tabela));
    }

    // The local id, or -1 when the uid is empty, unknown or the look-up fails.
    qint64 id(const QString &uid)
    {
        if (uid.isEmpty() || !preparada)
            return -1;
        q.bindValue(QStringLiteral(":uid"), uid);
        const qint64 encontrado = q.exec() && q.next() ? q.value(0).toLongLong() : -1;
        q.finish();
        return encontrado;
    }

private:
    QSqlQuery q;
    bool preparada = false;
};

// A row of a numbered table (docs or consultas) looked up by its fiscal identity as the
// numbering counts it: type code, series, type number, till and number.
class ProcuraNumero
{
public:
    ProcuraNumero(QSqlDatabase db, const QString &tabela)
        : q(db)
    {
        q.setForwardOnly(true);
        // The numbering's own key (series, type and till) with the number: a row of
        // that identity is the number the till would issue next.
        preparada = q.prepare(QStringLiteral("SELECT id, uid FROM %1 WHERE doc_type = :t AND doc_serie = :s "
                                             "AND tipo_doc = :n AND posto = :p AND numero = :num")
                                  .arg(tabela));
    }

    enum class Resultado {
        Livre,      // the till holds no row of that identity
        MesmaLinha, // it holds one, and neither it nor the restored row has a uid
        Colisao,    // it holds another row of that identity
        Falha,      // the look-up failed (its reason in erro())
    };

    // For a restored row that no uid matched, given its type code, series, type number and
    // number. With MesmaLinha or Colisao, *idLocal is the id of the row found.
    Resultado procurar(const QVariant &docType, const QVariant &serie, const QVariant &tipoDoc, const QVariant &posto,
                       const QVariant &numero, const QString &uid, qint64 *idLocal)
    {
        if (!preparada)
            return Resultado::Falha;
        q.bindValue(QStringLiteral(":t"), docType);
        q.bindValue(QStringLiteral(":s"), serie);
        q.bindValue(QStringLiteral(":n"), tipoDoc);
        q.bindValue(QStringLiteral(":p"), posto);
        q.bindValue(QStringLiteral(":num"), numero);
        if (!q.exec())
            return Resultado::Falha;
        Resultado r = Resultado::Livre;
        while (r != Resultado::Colisao && q.next()) {
            *idLocal = q.value(0).toLongLong();
            r = uid.isEmpty() && q.value(1).toString().isEmpty() ? Resultado::MesmaLinha : Resultado::Colisao;
        }
        q.finish();
        return r;
    }

    QString erro() const { return q.lastError().text(); }

private:
    QSqlQuery q;
    bool preparada = false;
};

// The server's ids to the local ones, for the length of one restore. A store's history
// holds millions of ids, so they are kept in a table of the connection's temporary
// database, which the restore keeps in a file beyond its own small cache; a later pair for
// the same server id replaces an earlier one. The table goes with the transaction.
class MapaIds
{
public:
    MapaIds(QSqlDatabase db, const char *nome)
        : bd(db)
        , inserirQ(db)
        , procurarQ(db)
        , tabela(QStringLiteral("temp.") + QLatin1String(nome))
    {
        QSqlQuery q(db);
        pronta = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (servidor INTEGER PRIMARY KEY, "
                                       "local INTEGER NOT NULL)")
                            .arg(tabela))
                 && q.exec(QStringLiteral("DELETE FROM %1").arg(tabela))
                 && inserirQ.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (servidor, local) VALUES (?, ?)")
                                         .arg(tabela))
                 && procurarQ.prepare(QStringLiteral("SELECT local FROM %1 WHERE servidor = ?").arg(tabela));
        if (!pronta)
            textoErro = q.lastError().isValid() ? q.lastError().text() : procurarQ.lastError().text();
    }

    // False with the reason in erro().
    bool inserir(qint64 servidor, qint64 local)
    {
        if (!pronta)
            return false;
        inserirQ.bindValue(0, servidor);
        inserirQ.bindValue(1, local);
        if (inserirQ.exec())
            return true;
        textoErro = inserirQ.lastError().text();
        return false;
    }

    // The local id of `servidor`, or `padrao` when it has none (or the look-up fails).
    qint64 valor(qint64 servidor, qint64 padrao)
    {
        if (!pronta)
            return padrao;
        procurarQ.bindValue(0, servidor);
        const qint64 local = procurarQ.exec() && procurarQ.next() ? procurarQ.value(0).toLongLong() : padrao;
        procurarQ.finish();
        return local;
    }

    QString erro() const { return textoErro; }

    ~MapaIds()
    {
        inserirQ.finish();
        procurarQ.finish();
        QSqlQuery(bd).exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabela));
    }

private:
    QSqlDatabase bd;
    QSqlQuery inserirQ;
    QSqlQuery procurarQ;
    const QString tabela;
    bool pronta = false;
    QString textoErro;
};

// Settings of the connection for the length of a restore, put back afterwards. The inserts
// land all over the indexes (the uids are random), so the cache must hold their working
// part or every insert reads and writes pages again: 32 MB keeps a restore as fast as one
// with the reports' cache, with the memory bounded whatever the history's length (8 MB
// made it half as slow again at 100,000 documents). The temporary database (the id maps)
// goes to a file, so it does not grow in memory with the history.
class PragmasRestauro
{
public:
    explicit PragmasRestauro(QSqlDatabase db)
        : q(db)
    {
        for (Pragma &p : pragmas) {
            if (q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(p.nome))) && q.next())
                p.anterior = q.value(0);
            q.exec(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(p.nome), QLatin1String(p.valor)));
        }
    }
    ~PragmasRestauro()
    {
        for (const Pragma &p : pragmas) {
            if (p.anterior.isValid())
                q.exec(QStringLiteral("PRAGMA %1 = %2").arg(QLatin1String(p.nome), p.anterior.toString()));
        }
    }

private:
    struct Pragma {
        const char *nome;
        const char *valor;
        QVariant anterior;
    };
    QSqlQuery q;
    // 32 MB of cache; the temporary database in a file.
    Pragma pragmas[2] = {{"cache_size", "-32768", {}}, {"temp_store", "1", {}}};
};

// What the restore reads of each array: the columns of its table, then the members that
// only link (the server's ids); the lines with the columns of theirs.
QByteArrayList membrosDe(const QStringList &colunas, const char *ligacao = nullptr)
{
    QByteArrayList m;
    for (const QString &c : colunas)
        m.append(c.toLatin1());
    if (ligacao)
        m.append(QByteArray(ligacao));
    return m;
}

const FormatoElemento &formatoDocs()
{
    static const FormatoElemento f{membrosDe(colunasDocs(), "id"), membrosDe(colunasDocLinhas())};
    return f;
}

const FormatoElemento &formatoConsultas()
{
    static const FormatoElemento f{membrosDe(colunasConsultas()), membrosDe(colunasConsultaLinhas())};
    return f;
}

const FormatoElemento &formatoSessoes()
{
    static const FormatoElemento f{membrosDe(colunasCaixaSessao(), "sessao_local_id"), {}};
    return f;
}

const FormatoElemento &formatoMovimentos()
{
    static const FormatoElemento f{membrosDe(colunasCaixa(), "sessao_id"), {}};
    return f;
}

// Where a numbered element's identity sits among its members.
struct Identidade {
    explicit Identidade(const QStringList &colunas)
        : docType(int(colunas.indexOf(QStringLiteral("doc_type"))))
        , serie(int(colunas.indexOf(QStringLiteral("doc_serie"))))
        , tipoDoc(int(colunas.indexOf(QStringLiteral("tipo_doc"))))
        , posto(int(colunas.indexOf(QStringLiteral("posto"))))
        , numero(int(colunas.indexOf(QStringLiteral("numero"))))
        , uid(int(colunas.indexOf(QStringLiteral("uid"))))
    {
    }
    int docType, serie, tipoDoc, posto, numero, uid;
};

// One restore of a store's history, a step per array of the reply, inside the transaction
// its caller runs. Each step stops at the first row it cannot restore, with the reason in
// *erro (and, for a second document with the same fiscal identity, that document in
// *colisao), and the caller then rolls everything back.
class RestauroHistorico
{
public:
    RestauroHistorico(QSqlDatabase db, const LeitorHistorico &leitor, QString *erro, QString *colisao)
        : bd(db)
        , leitor(leitor)
        , e(erro)
        , colisao(colisao)
    {
    }

    // Documents with their lines, and the link from the server's ids to the local ones.
    // Only ids above 0 link: a consultation never consolidated must not find a document
    // without an id.
    bool documentos(MapaIds &mapaDocs)
    {
        const QString docs = QStringLiteral("docs");
        ProcuraUid procura(bd, docs);
        ProcuraNumero mesmoNumero(bd, docs);
        InsercaoJson inserirDoc(bd, docs, colunasDocs(), QString());
        InsercaoJson inserirLinha(bd, QStringLiteral("doc_linhas"), colunasDocLinhas(), QStringLiteral("doc_id"));
        const Identidade ident(colunasDocs());
        const int id = int(colunasDocs().size());
        qint64 idAntes = 0;
        if (!maiorId(docs, &idAntes))
            return false;
        return percorrer("docs", formatoDocs(), [&](ElementoHistorico &doc) {
            const qint64 idServidor = doc.valor(id).toLongLong();
            qint64 idLocal = -1;
            if (!procurarNumerada(procura, mesmoNumero, ident, idAntes, doc, &idLocal))
                return false;
            if (idLocal < 0 && !inserirComLinhas(inserirDoc, inserirLinha, doc, &idLocal))
                return false;
            if (idServidor > 0 && !mapaDocs.inserir(idServidor, idLocal))
                return falhar(mapaDocs.erro());
            return true;
        });
    }

    // Consultations with their lines, each linked to the local id of the document that
    // consolidated it (NULL when that document is not known here).
    bool consultas(MapaIds &mapaDocs)
    {
        const QString consultas = QStringLiteral("consultas");
        ProcuraUid procura(bd, consultas);
        ProcuraNumero mesmoNumero(bd, consultas);
        InsercaoJson inserirConsulta(bd, consultas, colunasConsultas(), QString());
        InsercaoJson inserirLinha(bd, QStringLiteral("consulta_linhas"), colunasConsultaLinhas(),
                                  QStringLiteral("consulta_id"));
        const Identidade ident(colunasConsultas());
        const int docIdFinal = int(colunasConsultas().indexOf(QStringLiteral("doc_id_final")));
        qint64 idAntes = 0;
        if (!maiorId(consultas, &idAntes))
            return false;
        return percorrer("consultas", formatoConsultas(), [&](ElementoHistorico &consulta) {
            qint64 idLocal = -1;
            if (!procurarNumerada(procura, mesmoNumero, ident, idAntes, consulta, &idLocal))
                return false;
            if (idLocal >= 0)
                return true;
            const qint64 final = mapaDocs.valor(consulta.valor(docIdFinal).toLongLong(), -1);
            consulta.definir(docIdFinal, final > 0 ? QVariant(final) : QVariant());
            return inserirComLinhas(inserirConsulta, inserirLinha, consulta, &idLocal);
        });
    }

    // Cash sessions, and the link from the server's session ids to the local ones.
    bool sessoes(MapaIds &mapaSessoes)
    {
        const QString sessoes = QStringLiteral("caixa_sessao");
        ProcuraUid procura(bd, sessoes);
        InsercaoJson inserirSessao(bd, sessoes, colunasCaixaSessao(), QString());
        const int uidSessao = int(colunasCaixaSessao().indexOf(uid));
        const int sessaoLocalId = int(colunasCaixaSessao().size());
        return percorrer("caixa_sessoes", formatoSessoes(), [&](ElementoHistorico &sessao) {
            const qint64 idServidor = sessao.valor(sessaoLocalId).toLongLong();
            qint64 idLocal = procura.id(textoDe(sessao.valor(uidSessao)));
            if (idLocal < 0) {
                idLocal = inserirSessao.inserir(&sessao.valor(0), 0, e);
                if (idLocal < 0)
                    return false;
            }
            if (idServidor > 0 && !mapaSessoes.inserir(idServidor, idLocal))
                return falhar(mapaSessoes.erro());
            return true;
        });
    }

    // Cash movements, each under the local id of its session (0 when it is not known).
    bool movimentos(MapaIds &mapaSessoes)
    {
        const QString movimentos = QStringLiteral("caixa");
        ProcuraUid procura(bd, movimentos);
        InsercaoJson inserirMovimento(bd, movimentos, colunasCaixa(), QStringLiteral("sessao_id"));
        const int uidMovimento = int(colunasCaixa().indexOf(uid));
        const int sessaoId = int(colunasCaixa().size());
        return percorrer("caixa_movimentos", formatoMovimentos(), [&](ElementoHistorico &movimento) {
            if (procura.id(textoDe(movimento.valor(uidMovimento))) >= 0)
                return true;
            const qint64 sessao = mapaSessoes.valor(movimento.valor(sessaoId).toLongLong(), 0);
            return inserirMovimento.inserir(&movimento.valor(0), sessao, e) >= 0;
        });
    }

private:
    bool falhar(const QString &texto)
    {
        *e = texto;
        return false;
    }

    // Hands each element of an array to `porElemento`, which says why when it stops the
    // reading; a reply that no longer reads as it did when it was checked stops it too.
    bool percorrer(const char *membro, const FormatoElemento &formato,
                   const std::function<bool(ElementoHistorico &)> &porElemento)
    {
        bool falhou = false;
        const bool lido = leitor.percorrer(QLatin1String(membro), formato, [&](ElementoHistorico &o) {
            falhou = !porElemento(o);
            return !falhou;
        });
        if (!lido && !falhou)
            *e = I18n::t(QStringLiteral("sync.erro_resposta_inesperada"));
        return lido;
    }

    // The highest id of `tabela` before this restore wrote to it: the rows above it are the
    // restore's own.
    bool maiorId(const QString &tabela, qint64 *id)
    {
        QSqlQuery q(bd);
        if (!q.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM %1").arg(tabela)) || !q.next())
            return falhar(q.lastError().text());
        *id = q.value(0).toLongLong();
        return true;
    }

    // The local id of a restored document or consultation (-1 in *idLocal when the till
    // does not hold it): by uid, else by its fiscal identity (mesmaIdentidade).
    bool procurarNumerada(ProcuraUid &porUid, ProcuraNumero &porNumero, const Identidade &ident, qint64 idAntes,
                          const ElementoHistorico &linha, qint64 *idLocal)
    {
        const QString uidLinha = textoDe(linha.valor(ident.uid));
        *idLocal = porUid.id(uidLinha);
        return *idLocal >= 0 || mesmaIdentidade(porNumero, ident, idAntes, linha, uidLinha, idLocal);
    }

    // A new row, then each of its lines; the new row's id in *idLocal.
    bool inserirComLinhas(InsercaoJson &inserirRegisto, InsercaoJson &inserirLinha, const ElementoHistorico &registo,
                          qint64 *idLocal)
    {
        *idLocal = inserirRegisto.inserir(&registo.valor(0), 0, e);
        if (*idLocal < 0)
            return false;
        for (int l = 0; l < registo.linhas(); ++l) {
            if (inserirLinha.inserir(registo.linha(l), *idLocal, e) < 0)
                return false;
        }
        return true;
    }

    // A row that no uid matched may go on unless the till holds another row with its type,
    // series, till and number, which would be a second document with the same fiscal identity:
    // then nothing is restored. True with *idLocal set when it is the row the till holds.
    // A row of that identity that this restore wrote (above `idAntes`) means the reply
    // itself holds the identity twice: refused too, without blaming the till's documents.
    bool mesmaIdentidade(ProcuraNumero &procura, const Identidade &ident, qint64 idAntes,
                         const ElementoHistorico &linha, const QString &uidLinha, qint64 *idLocal)
    {
        qint64 encontrado = -1;
        const ProcuraNumero::Resultado r =
            procura.procurar(linha.valor(ident.docType), linha.valor(ident.serie), linha.valor(ident.tipoDoc),
                             linha.valor(ident.posto), linha.valor(ident.numero), uidLinha, &encontrado);
        if (r == ProcuraNumero::Resultado::Livre)
            return true;
        if (r == ProcuraNumero::Resultado::Falha)
            return falhar(procura.erro());
        const QString documento = QStringLiteral("%1 %2/%3")
                                      .arg(textoDe(linha.valor(ident.docType)), textoDe(linha.valor(ident.serie)))
                                      .arg(linha.valor(ident.numero).toLongLong());
        if (encontrado > idAntes)
            return falhar(
                I18n::t(QStringLiteral("sync.erro_restauro_repetido"), {{QStringLiteral("documento"), documento}}));
        if (r == ProcuraNumero::Resultado::MesmaLinha) {
            *idLocal = encontrado;
            return true;
        }
        if (colisao)
            *colisao = documento;
        return falhar(
            I18n::t(QStringLiteral("sync.erro_restauro_colisao"), {{QStringLiteral("documento"), documento}}));
    }

    const QString uid = QStringLiteral("uid");
    QSqlDatabase bd;
    const LeitorHistorico &leitor;
    QString *e;
    QString *colisao;
};

} // namespace

qint64 DatabaseManager::idPorUid(QSqlDatabase db, const QString &tabela, const QString &uid)
{
    if (uid.isEmpty())
        return -1;
    return ProcuraUid(db, tabela).id(uid);
}

qint64 DatabaseManager::syncInserirLinhaJson(QSqlDatabase db, const QString &tabela, const QStringList &colunas,
                                             const QJsonObject &linha, const QString &colunaPai, qint64 idPai,
                                             QString *erro)
{
    return InsercaoJson(db, tabela, colunas, colunaPai).inserir(linha, idPai, erro);
}

qint64 DatabaseManager::syncPrimeiroIdPendente(const QString &tabela, const QString &chaveCursor)
{
    QSqlQuery q(bd);
    if (!db_executarComValores(q, QStringLiteral("SELECT MIN(id) FROM %1 WHERE id > ?").arg(tabela),
                               {db_lerCursorSync(this, chaveCursor)}, &erroTexto)
        || !q.next())
        return -1;
    return q.value(0).isNull() ? 0 : q.value(0).toLongLong();
}

bool DatabaseManager::avancarCursorMaxId(const QString &tabela, const QString &chaveCursor, qint64 teto)
{
    QSqlQuery q(bd);
    if (!db_executarComValores(q, QStringLiteral("SELECT COALESCE(MAX(id),0) FROM %1").arg(tabela), {},
                               &erroTexto)
        || !q.next())
        return false;
    const qint64 alvo = qMin(q.value(0).toLongLong(), teto);
    // A cursor is never lowered.
    if (db_lerCursorSync(this, chaveCursor) >= alvo)
        return true;
    if (configSet(chaveCursor, QString::number(alvo)))
        return true;
    erroTexto = QStringLiteral("config: %1").arg(chaveCursor);
    return false;
}

bool DatabaseManager::syncRestaurarHistorico(const QJsonObject &dados, QString *erro, QString *colisao)
{
    QBuffer corpo;
    corpo.setData(QJsonDocument(dados).toJson(QJsonDocument::Compact));
    corpo.open(QIODevice::ReadOnly);
    return syncRestaurarHistorico(LeitorHistorico(&corpo, agoraLocal()), erro, colisao);
}

bool DatabaseManager::syncRestaurarHistorico(const LeitorHistorico &leitor, QString *erro, QString *colisao)
{
    // An element that failed its check refuses the whole reply before anything is written.
    if (!leitor.recusa().isEmpty()) {
        *erro = leitor.recusa();
        return false;
    }
    const auto restaurar = [&](QString *e) {
        // A row written at the till and not pushed yet must still go out after the restore:
        // the first such row of each table bounds how far its cursor may rise. Rows restored
        // above it go out once more, and the server tells them apart by uid.
        qint64 pendentes[std::size(TABELAS_RESTAURADAS)];
        for (std::size_t i = 0; i < std::size(TABELAS_RESTAURADAS); ++i) {
            pendentes[i] = syncPrimeiroIdPendente(QLatin1String(TABELAS_RESTAURADAS[i].tabela),
                                                  QLatin1String(TABELAS_RESTAURADAS[i].chaveCursor));
            if (pendentes[i] < 0) {
                *e = erroTexto;
                return false;
            }
        }

        // A whole history is written with the tables' triggers off: the running counts
        // and the report summaries are taken again from the restored rows when next read.
        const QStringList tabelas = {QStringLiteral("docs"),          QStringLiteral("doc_linhas"),
                                     QStringLiteral("doc_pagamentos"), QStringLiteral("consultas"),
                                     QStringLiteral("consulta_linhas"), QStringLiteral("caixa_sessao"),
                                     QStringLiteral("caixa")};
        const bool escrito = db_semGatilhos(
            bd, tabelas,
            [&](QString *e2) {
                RestauroHistorico restauro(bd, leitor, e2, colisao);
                MapaIds mapaDocs(bd, "restauro_docs");
                if (!restauro.documentos(mapaDocs) || !restauro.consultas(mapaDocs))
                    return false;
                MapaIds mapaSessoes(bd, "restauro_sessoes");
                return restauro.sessoes(mapaSessoes) && restauro.movimentos(mapaSessoes);
            },
            e);
        if (!escrito)
            return false;

        // The cursors move in the same transaction: restored rows are never pushed back, and
        // a failed restore leaves every cursor where it was.
        for (std::size_t i = 0; i < std::size(TABELAS_RESTAURADAS); ++i) {
            const qint64 teto = pendentes[i] > 0 ? pendentes[i] - 1 : std::numeric_limits<qint64>::max();
            if (!avancarCursorMaxId(QLatin1String(TABELAS_RESTAURADAS[i].tabela),
                                    QLatin1String(TABELAS_RESTAURADAS[i].chaveCursor), teto)) {
                *e = erroTexto;
                return false;
            }
        }
        return true;
    };
    const PragmasRestauro pragmas(bd);
    return emTransacao(restaurar, erro);
}
