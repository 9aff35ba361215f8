#include "printing/producao.h"

#include "app/databasemanager.h"
#include "app/i18n.h"
#include "app/impressaoraw.h"
#include "printing/comandaproducao.h"

#include <QDebug>
#include <QPair>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// Quantities in thousandths: the precision at which the sent state is stored, so a
// bill's 0.1 + 0.2 is the 0.3 stored earlier and not a new 0.00000000000000004.
qint64 milesimos(double qtd)
{
    return std::llround(qtd * 1000.0);
}

double deMilesimos(qint64 m)
{
    return double(m) / 1000.0;
}

// Tickets gathered per section, ordered by the section's name; the id keeps two
// sections of the same name apart.
using ChaveSeccao = QPair<QString, int>;
using MapaComandas = QMap<ChaveSeccao, ComandaProducao>;

void juntarLinha(MapaComandas &mapa, const RotaProducao &rota, const LinhaProducao &linha)
{
    ComandaProducao &c = mapa[ChaveSeccao(rota.seccao, rota.seccao_id)];
    c.chave = rota.seccao;
    c.rota = rota;
    c.linhas.append(linha);
}

QString t(const char *chave, const QVariantMap &vars = QVariantMap())
{
    return I18n::t(QString::fromLatin1(chave), vars);
}

// Prints a physical section's ticket, or keeps a screen section's ticket for the dialog.
void despachar(const ComandaProducao &comanda, bool anulacao, const QString &mesa,
               const QString &operador, EnvioProducao &envio)
{
    if (comanda.rota.tipo == QLatin1String("fisica")) {
        QString erro;
        if (!imprimirTexto(comanda.rota.destino, textoComandaProducao(comanda, anulacao, mesa, operador), &erro))
            envio.falhas << QStringLiteral("%1: %2").arg(comanda.chave, erro);
        return;
    }
    (anulacao ? envio.ecraAnuladas : envio.ecraNovas).append(comanda);
}

} // namespace

CalculoProducaoMesa calcularProducaoMesa(const QList<ItemComanda> &itens,
                                         const QMap<int, RotaProducao> &rotas,
                                         const QMap<int, double> &enviado, NomesProducao nomes)
{
    QMap<int, qint64> enviadoMil;
    for (auto it = enviado.cbegin(); it != enviado.cend(); ++it)
        enviadoMil.insert(it.key(), milesimos(it.value()));

    // Every line counts towards its article's total, routed or not.
    QMap<int, qint64> atual;
    for (const ItemComanda &item : itens)
        atual[item.artigo_id] += milesimos(item.quantidade);

    // The stored quantity of an article covers its lines in bill order; what exceeds it
    // is new and goes out from the later lines, each with its own comments.
    MapaComandas novas;
    QMap<int, qint64> restante = enviadoMil;
    for (const ItemComanda &item : itens) {
        const auto rota = rotas.constFind(item.artigo_id);
        if (rota == rotas.cend())
            continue;
        const qint64 qtd = milesimos(item.quantidade);
        const qint64 disponivel = restante.value(item.artigo_id, 0);
        const qint64 coberto = qMin(qtd, disponivel);
        restante[item.artigo_id] = disponivel - coberto;
        const qint64 pendente = qtd - coberto;
        if (pendente <= 0)
            continue;
        LinhaProducao linha;
        linha.designacao = item.designacao;
        if (nomes == NomesProducao::DoItemOuRota && linha.designacao.isEmpty())
            linha.designacao = rota->designacao;
        linha.qtd = deMilesimos(pendente);
        linha.comentarios = item.comentarios.join(QStringLiteral(", "));
        juntarLinha(novas, *rota, linha);
    }

    // Cancellations and the new state per article, by article id.
    QList<int> artigos = atual.keys();
    for (int id : enviadoMil.keys())
        if (!atual.contains(id))
            artigos.append(id);
    std::sort(artigos.begin(), artigos.end());

    CalculoProducaoMesa calculo;
    MapaComandas anuladas;
    for (int id : artigos) {
        const auto rota = rotas.constFind(id);
        if (rota == rotas.cend())
            continue;
        const qint64 x = atual.value(id, 0);
        const qint64 y = enviadoMil.value(id, 0);
        if (y > x) {
            QString nome;
            if (nomes == NomesProducao::DoItemOuRota) {
                for (const ItemComanda &item : itens) {
                    if (item.artigo_id == id && !item.designacao.isEmpty()) {
                        nome = item.designacao;
                        break;
                    }
                }
            }
            if (nome.isEmpty())
                nome = rota->designacao;
            LinhaProducao linha;
            linha.designacao = nome;
            linha.qtd = deMilesimos(y - x);
            juntarLinha(anuladas, *rota, linha);

            AnulacaoPedido a;
            a.artigo_id = id;
            a.codigo = rota->codigo;
            a.designacao = nome;
            a.seccao = rota->seccao;
            a.qtd = deMilesimos(y - x);
            calculo.anulacoes.append(a);
        }
        if (x > 0)
            calculo.novoEstado.insert(id, deMilesimos(x));
    }

    calculo.novas = novas.values();
    calculo.anuladas = anuladas.values();
    return calculo;
}

QList<ComandaProducao> calcularProducaoBalcao(const QList<ItemComanda> &itens,
                                              const QMap<int, RotaProducao> &rotas)
{
    MapaComandas comandas;
    for (const ItemComanda &item : itens) {
        const auto rota = rotas.constFind(item.artigo_id);
        if (rota == rotas.cend())
            continue;
        LinhaProducao linha;
        linha.designacao = item.designacao;
        linha.qtd = item.quantidade;
        juntarLinha(comandas, *rota, linha);
    }
    return comandas.values();
}

EnvioProducao envioProducaoMesa(DatabaseManager *db, int mesa_id, const QString &mesa_nome,
                                int operador_id, const QString &operador,
                                const QList<ItemComanda> &itens, const QMap<int, RotaProducao> &rotas,
                                NomesProducao nomes)
{
    EnvioProducao envio;
    if (mesa_id < 1 || !db)
        return envio;

    // A state that cannot be read is not an empty state: treating it as one would send
    // the whole bill to the kitchen again.
    bool lido = false;
    const QMap<int, double> enviado = db->comandaEnviadaLer(mesa_id, &lido);
    if (!lido) {
        envio.estadoIlegivel = true;
        envio.erro = db->ultimoErro();
        qWarning().noquote() << "DB: não foi possível ler o que a mesa" << mesa_id
                             << "já enviou à produção —" << envio.erro;
        return envio;
    }

    const CalculoProducaoMesa calculo = calcularProducaoMesa(itens, rotas, enviado, nomes);
    if (calculo.vazio())
        return envio;
    envio.enviado = true;

    // The state is stored before printing: a ticket that fails to print counts as sent
    // and the section is warned by hand, rather than the dish being made twice.
    if (!db->comandaEnviadaGravar(mesa_id, calculo.novoEstado))
        qWarning().noquote() << "DB: não foi possível gravar o que a mesa" << mesa_id
                             << "enviou à produção —" << db->ultimoErro();
    if (!calculo.anulacoes.isEmpty()) {
        QString erro;
        if (!db->registarAnulacaoPedido(mesa_id, mesa_nome, calculo.anulacoes, operador_id, &erro)) {
            qWarning().noquote() << "Falha ao registar anulação de pedido:" << erro;
            envio.falhas << QStringLiteral("%1: %2").arg(t("comanda.anulacao_registo_falhou"), erro);
        }
    }

    for (const ComandaProducao &c : calculo.novas)
        despachar(c, false, mesa_nome, operador, envio);
    for (const ComandaProducao &c : calculo.anuladas)
        despachar(c, true, mesa_nome, operador, envio);
    return envio;
}

EnvioProducao envioProducaoBalcao(DatabaseManager *db, const QString &mesa_nome, const QString &operador,
                                  const QList<ItemComanda> &itens)
{
    EnvioProducao envio;
    if (!db)
        return envio;
    const QList<ComandaProducao> comandas = calcularProducaoBalcao(itens, db->rotasArtigosSeccao());
    envio.enviado = !comandas.isEmpty();
    for (const ComandaProducao &c : comandas)
        despachar(c, false, mesa_nome, operador, envio);
    return envio;
}

QVariantMap mapaComandaEcra(const ComandaProducao &comanda, bool anulada)
{
    QVariantList linhas;
    for (const LinhaProducao &l : comanda.linhas) {
        linhas.append(QVariantMap{{QStringLiteral("nome"), l.designacao},
                                  {QStringLiteral("qtd"), l.qtd},
                                  {QStringLiteral("comentarios"), l.comentarios}});
    }
    return QVariantMap{{QStringLiteral("seccao"), comanda.chave},
                       {QStringLiteral("anulado"), anulada},
                       {QStringLiteral("itens"), linhas}};
}
