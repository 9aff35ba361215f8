#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "app/registos.h"

class QSqlQuery;

// True when the connection's driver is SQLite; the database code picks the SQLite
// form of a statement with it.
bool db_ehSqlite(const QSqlDatabase &db);

// A new random (version 4) UUID without braces: the `uid` of every synchronised row.
QString db_novoUid();

// The one data-access object of the program. Its methods live in one db/db_<feature>.cpp
// per feature; the invokable interface below keeps a fixed order, which is also the
// order of the meta-methods.
class DatabaseManager : public QObject
{
    Q_OBJECT

public:
    explicit DatabaseManager(QObject *parent = nullptr);
    ~DatabaseManager() override;

    // ---- Connection ----------------------------------------------------------------
    bool ligarSqlite(const QString &caminho);
    void fechar();
    QString ultimoErro() const;
    QString caminhoBaseDados() const { return caminhoBd; }
    QSqlDatabase &baseDados() { return bd; }
    bool executar(QSqlQuery &query, const QString &sql);

    // ---- Invokable interface (order fixed) ----------------------------------------
    // INVOCAVEIS-INICIO
    Q_INVOKABLE QVariantList mesasQml();
    Q_INVOKABLE QVariantList familias();
    Q_INVOKABLE QVariantList artigosQml(bool so_ativos = true);
    Q_INVOKABLE static int casasDecimaisUnidadeQml(const QString &unidade);
    Q_INVOKABLE QString caminhoImagemQml(const QString &nome);
    Q_INVOKABLE QVariantMap contaAbrirOuCarregarQml(int mesa_id, int operador_id);
    Q_INVOKABLE bool atualizarContaQml(int conta_id, const QVariantList &itens, double total);
    Q_INVOKABLE QVariantMap autenticarQml(const QString &pin);
    Q_INVOKABLE bool operadorPodeGerirUtilizadores(int operadorId);
    Q_INVOKABLE bool operadorPodePermissao(int operadorId, const QString &chave);
    Q_INVOKABLE QString tQml(const QString &chave, const QVariantMap &vars = QVariantMap());
    Q_INVOKABLE QString linguaAtualQml();
    Q_INVOKABLE QString marcaQml();
    Q_INVOKABLE QVariantList presetsNumerarioQml();
    Q_INVOKABLE QVariantMap registarVendaRealQml(int conta_id, const QVariantList &itens, const QVariantList &pagamentos, int operador_id, const QVariantList &consulta_ids = QVariantList(), const QString &nome_cf = QStringLiteral("Consumidor Final"), const QString &contribuinte = QString(), const QString &morada = QString(), const QString &cod_postal = QString(), const QString &localidade = QString());
    Q_INVOKABLE QVariantMap registarConsultaQml(int mesa_id, const QString &mesa_nome, int operador_id, const QVariantList &itens, int conta_aberta_id = 0);
    Q_INVOKABLE QVariantMap prepararReciboQml(const QString &mesa_nome, const QString &operador_nome, const QVariantList &itens, const QVariantList &pagamentos, const QVariantMap &venda);
    Q_INVOKABLE bool caixaAbertaQml(int posto = 1);
    Q_INVOKABLE QVariantMap caixaEstadoQml(int posto = 1);
    Q_INVOKABLE QVariantMap caixaAbrirQml(int operador_id, double fundo, int posto = 1);
    Q_INVOKABLE QVariantMap caixaFecharQml(int operador_id, double saldoContado, bool comContagem, int posto = 1);
    Q_INVOKABLE QVariantMap caixaMovimentoQml(int operador_id, const QString &tipo, double valor, const QString &motivo, int posto = 1);
    Q_INVOKABLE QVariantMap prepararCaixaReciboAberturaQml(int sessaoId, const QString &operadorNome, double fundo);
    Q_INVOKABLE QVariantMap prepararCaixaReciboFechoQml(int sessaoId, const QString &abertaPor, const QString &fechadaPor, double saldoEsperado, bool comContagem, double saldoContado, double diferenca, int posto = 1);
    Q_INVOKABLE QVariantMap prepararCaixaReciboMovimentoQml(int sessaoId, const QString &tipo, const QString &operadorNome, double valor, const QString &motivo, double saldoApos);
    Q_INVOKABLE QVariantMap relatorioVendasQml(const QString &de, const QString &ate, int posto = 1);
    Q_INVOKABLE QVariantList relatorioVendasDiarioQml(const QString &de, const QString &ate, int posto = 1);
    Q_INVOKABLE QVariantMap imprimirTextoQml(const QString &destino, const QString &texto);
    Q_INVOKABLE bool configBool(const QString &chave, bool def = false);
    Q_INVOKABLE QString configStr(const QString &chave, const QString &def = QString());
    Q_INVOKABLE bool configSet(const QString &chave, const QString &valor);
    Q_INVOKABLE QVariantMap moduloFiscalInfoQml();
    Q_INVOKABLE QVariantMap definirModuloFiscalQml(const QString &modulo);
    Q_INVOKABLE bool definirIdiomaGlobalQml(const QString &codigo);
    Q_INVOKABLE QString moedaQml();
    Q_INVOKABLE QString moedaSufQml();
    Q_INVOKABLE double taxaIvaPorCodigoQml(const QString &codigo);
    Q_INVOKABLE QVariantList categoriasIvaQml();
    Q_INVOKABLE void comandaEnviadaLimpar(int mesa_id);
    Q_INVOKABLE QVariantMap enviarComandaSeccaoQml(int mesa_id, const QString &mesa_nome, int operador_id, const QString &operador_nome, const QVariantList &itens);
    Q_INVOKABLE QVariantMap enviarComandaBalcaoQml(const QString &mesa_nome, const QString &operador_nome, const QVariantList &itens);
    Q_INVOKABLE QString serieLetraAtual();
    Q_INVOKABLE QVariantMap numeracaoLocalInfo(int posto = 1);
    Q_INVOKABLE QVariantList listarSeriesAtQml();
    Q_INVOKABLE QVariantMap guardarSerieAtQml(int id, const QString &codValidacao, bool ativa);
    Q_INVOKABLE bool atCredenciaisConfiguradas();
    Q_INVOKABLE QString atUtilizadorConfigurado();
    // INVOCAVEIS-FIM

    // ---- Configuration, fiscal context, authentication ------------------------------
    // CONFIG-INICIO
    // CONFIG-FIM

    // ---- Tables, catalogue read, open bills -----------------------------------------
    // FRENTE-INICIO
    // FRENTE-FIM

    // ---- Cash sessions and sales reports --------------------------------------------
    // CAIXA-INICIO
    // CAIXA-FIM

    // ---- Sales, consultations, series, stock ----------------------------------------
    // VENDAS-INICIO
    // VENDAS-FIM

    // ---- Production orders and receipts ---------------------------------------------
    // PRODUCAO-INICIO
    // PRODUCAO-FIM

private:
    void removerLigacao();

    QSqlDatabase bd;
    QString erroTexto;
    QString caminhoBd;
};
