// The translation dictionaries: the same key set in the three languages, the placeholder
// names of every text, quoted texts, and every literal key that the program's code looks up.
// The expected keys are listed in chavesdicionario.h.
#include "app/i18n.h"
#include "chavesdicionario.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// How many keys each prefix holds.
const struct
{
    // The part of a key before its dot, stored without the dot; code that matches by the start of
    // a key appends the dot itself.
    const char *prefixo;
    // Counts the keys of chavesEsperadas only. The totals add up to the 684 that fixtureCoerente
    // and mesmasChaves also hold as a literal, so a key added to that list changes three places,
    // while one added to chavesAcrescentadas changes none of them.
    int total;
} contagensPorPrefixo[] = {
    {"gestao", 405},
    {"caixa", 46},
    {"comanda", 41},
    {"pagamento", 36},
    {"fis", 29},
    {"erro", 26},
    {"sync", 26},
    {"printer", 17},
    {"receipt", 11},
    {"login", 10},
    {"app", 9},
    {"mesas", 5},
    {"nav", 5},
    {"comum", 4},
    {"familias", 3},
    {"header", 3},
    {"bio", 2},
    {"perm", 2},
    {"valordialog", 2},
    {"msg", 1},
    {"tabelas", 1},
};

// Help texts whose "IP:porta" is ordinary text rather than a placeholder; they are looked
// up without variables, so the colon never gets filled.
const QSet<QString> chavesComDoisPontosLiterais{
    QStringLiteral("gestao.config_dispositivos_info"),
    QStringLiteral("gestao.config_dispositivos_info_linux"),
    QStringLiteral("gestao.impressora_destino_ajuda"),
};

// Any code other than "en" and "nl" gets Portuguese, so a new language needs its own branch here
// besides a row in the data functions.
const QHash<QString, QString> &dicionario(const QString &lingua)
{
    if (lingua == QLatin1String("en"))
        return I18n::dicionarioEn();
    if (lingua == QLatin1String("nl"))
        return I18n::dicionarioNl();
    return I18n::dicionarioPt();
}

// Leaves out chavesAcrescentadas; callers that want both lists insert those themselves. Duplicates
// collapse in the set, which fixtureCoerente uses to detect them.
QSet<QString> chavesDoFixture()
{
    QSet<QString> chaves;
    for (const ChaveEsperada &c : chavesEsperadas)
        chaves.insert(QString::fromLatin1(c.chave));
    return chaves;
}

// Keeps the whole entries rather than bare keys, because marcadores also needs the placeholder
// list of each one.
QList<ChaveEsperada> todasAsChaves()
{
    QList<ChaveEsperada> todas(std::begin(chavesEsperadas), std::end(chavesEsperadas));
    for (const ChaveEsperada &c : chavesAcrescentadas)
        todas << c;
    return todas;
}

// Collects each name once and without its colon. "Esperado: :esperado" gives only "esperado",
// since the first colon is followed by a space, while "BT::endereco" gives "endereco" through its
// second colon.
QSet<QString> marcadoresDe(const QString &texto)
{
    // A name can't begin with a digit, so a time such as 12:30 holds no placeholder.
    static const QRegularExpression padrao(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> nomes;
    auto it = padrao.globalMatch(texto);
    while (it.hasNext())
        nomes.insert(it.next().captured(1));
    return nomes;
}

QString listar(QSet<QString> conjunto)
{
    QStringList l(conjunto.begin(), conjunto.end());
    // A QSet has no fixed order, so sorting keeps the failure messages the same from run to run.
    l.sort();
    return l.join(QStringLiteral(", "));
}

} // namespace

class TstDicionario : public QObject
{
    Q_OBJECT

private slots:
    void fixtureCoerente();
    void mesmasChaves_data();
    void mesmasChaves();
    void marcadores_data();
    void marcadores();
    void textosCitados_data();
    void textosCitados();
    void chavesUsadasNoCodigo();
};

// The expected list itself: 684 distinct, well-formed keys spread over 21 prefixes as counted.
void TstDicionario::fixtureCoerente()
{
    // Exactly one dot, with at least one lower-case letter, digit or underscore on each side:
    // "caixa.aberta_por" passes, "a.b.c" and "caixa." don't.
    static const QRegularExpression formaChave(QStringLiteral("^[a-z0-9_]+\\.[a-z0-9_]+$"));
    QHash<QString, int> porPrefixo;
    for (const ChaveEsperada &c : chavesEsperadas) {
        const QString chave = QString::fromLatin1(c.chave);
        QVERIFY2(formaChave.match(chave).hasMatch(), qPrintable(chave));
        // The section before the first dot is the prefix, "caixa" for "caixa.aberta_por"; a prefix
        // seen for the first time starts at 0.
        ++porPrefixo[chave.section(QLatin1Char('.'), 0, 0)];
    }
    // The set drops repeats, so equal sizes prove that no key is listed twice.
    QCOMPARE(chavesDoFixture().size(), int(std::size(chavesEsperadas)));
    QCOMPARE(int(std::size(chavesEsperadas)), 684);
    QCOMPARE(int(std::size(contagensPorPrefixo)), 21);
    // Together with the loop below, this rules out a prefix missing from the table: 21 different
    // rows must each have keys, which leaves no room for another among the 21 found.
    QCOMPARE(porPrefixo.size(), 21);
    // value() gives 0 for a prefix that no key uses, so such a row fails against its total.
    for (const auto &p : contagensPorPrefixo)
        QCOMPARE(porPrefixo.value(QString::fromLatin1(p.prefixo)), p.total);
}

// One row per language; marcadores runs on the same rows.
void TstDicionario::mesmasChaves_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::newRow("pt") << "pt";
    QTest::newRow("en") << "en";
    QTest::newRow("nl") << "nl";
}

void TstDicionario::mesmasChaves()
{
    QFETCH(QString, lingua);
    // The comparison runs both ways, so a key lacking in this language and a key nobody listed are
    // reported separately by name.
    const QHash<QString, QString> &d = dicionario(lingua);
    QSet<QString> esperadas = chavesDoFixture();
    for (const ChaveEsperada &c : chavesAcrescentadas)
        esperadas.insert(QString::fromLatin1(c.chave));
    QSet<QString> presentes;
    for (auto it = d.cbegin(); it != d.cend(); ++it)
        presentes.insert(it.key());

    const QSet<QString> faltam = esperadas - presentes;
    const QSet<QString> sobram = presentes - esperadas;
    QVERIFY2(faltam.isEmpty(), qPrintable(QStringLiteral("missing: ") + listar(faltam)));
    QVERIFY2(sobram.isEmpty(), qPrintable(QStringLiteral("unexpected: ") + listar(sobram)));
    // With both differences empty, this can fail only if chavesAcrescentadas repeats a key or
    // contains one already in chavesEsperadas, since the set hides such overlaps.
    QCOMPARE(d.size(), 684 + int(std::size(chavesAcrescentadas)));

    for (const auto &p : contagensPorPrefixo) {
        // The dot stops a prefix from also counting the keys of a longer one that starts with the
        // same letters.
        const QString prefixo = QString::fromLatin1(p.prefixo) + QLatin1Char('.');
        int n = 0;
        for (const QString &chave : presentes)
            n += chave.startsWith(prefixo) ? 1 : 0;
        int acrescentadas = 0;
        for (const ChaveEsperada &c : chavesAcrescentadas)
            acrescentadas += QString::fromLatin1(c.chave).startsWith(prefixo) ? 1 : 0;
        // For example, two added "caixa." keys make the expected count 46 + 2 = 48.
        QVERIFY2(n == p.total + acrescentadas, qPrintable(prefixo));
    }
}

void TstDicionario::marcadores_data()
{
    mesmasChaves_data();
}

// Each text names exactly the placeholders of its key, and no text is empty.
void TstDicionario::marcadores()
{
    QFETCH(QString, lingua);
    const QHash<QString, QString> &d = dicionario(lingua);
    // Faults are gathered and reported at the end, so one run shows every bad text of the language
    // instead of the first.
    QStringList erros;
    for (const ChaveEsperada &c : todasAsChaves()) {
        const QString chave = QString::fromLatin1(c.chave);
        // A key absent from the dictionary yields an empty string and is therefore reported as
        // empty.
        const QString texto = d.value(chave);
        if (texto.trimmed().isEmpty()) {
            erros << chave + QStringLiteral(": empty");
            continue;
        }
        // Placed after the empty check, so these help texts are excused from the placeholder
        // comparison but must still have content.
        if (chavesComDoisPontosLiterais.contains(chave))
            continue;
        QSet<QString> esperados;
        // "pago,total" becomes two names. Without SkipEmptyParts a key with no placeholders would
        // expect one empty name, which marcadoresDe can't produce.
        for (const QString &nome : QString::fromLatin1(c.marcadores).split(QLatin1Char(','), Qt::SkipEmptyParts))
            esperados.insert(nome);
        const QSet<QString> encontrados = marcadoresDe(texto);
        // Sets are compared, so a translation may reorder or repeat its placeholders, but not
        // rename, drop or add one.
        if (encontrados != esperados)
            erros << chave + QStringLiteral(": has {") + listar(encontrados) + QStringLiteral("}, expected {")
                         + listar(esperados) + QLatin1Char('}');
    }
    QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
}

void TstDicionario::textosCitados_data()
{
    QTest::addColumn<QString>("lingua");
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("texto");
    // Keys and language codes are plain ASCII, but the texts hold accents, dashes and emoji and
    // must be decoded as UTF-8.
    auto linha = [](const char *lingua, const char *chave, const char *texto) {
        // The tag joins language and key because some keys are quoted in more than one language,
        // such as "receipt.titulo" in pt and nl.
        QTest::newRow((QByteArray(lingua) + ' ' + chave).constData())
            << QString::fromLatin1(lingua) << QString::fromLatin1(chave) << QString::fromUtf8(texto);
    };
    linha("pt", "caixa.aberta_por", "Aberta por: :operador\nAbertura: :data\nFundo inicial: :fundo");
    linha("pt", "caixa.fechada_msg", "Esperado: :esperado\nContado: :contado\n(:dif)");
    // The leading space belongs to the text, as the comparison is exact.
    linha("pt", "caixa.retirar_gaveta_motivo", " e respetivo motivo.");
    linha("pt", "caixa.fecho_contagem_titulo", "Fecho — contagem");
    linha("pt", "caixa.saldo_titulo", "SALDO EM CAIXA (NUMERÁRIO)");
    linha("pt", "erro.caixa_fechada_venda", "A caixa está fechada. Abre a caixa antes de registar vendas.");
    linha("pt", "erro.soma_pagamentos", "A soma dos pagamentos (:pago) não corresponde ao total (:total).");
    linha("pt", "erro.artigo_nao_encontrado", "artigo não encontrado");
    linha("pt", "erro.pin_invalido", "PIN inválido ou utilizador inativo");
    linha("pt", "fis.serie_at_desativada_erro",
          "A série :doc_type \":serie\" está desativada e não pode emitir documentos. "
          "Ativa-a em Configurações > Utilitários > Séries AT.");
    linha("pt", "fis.at_series_vazio",
          "Ainda não há séries criadas — são criadas automaticamente na primeira venda de cada tipo de documento.");
    linha("pt", "gestao.config_geral_fiscal_bloqueado",
          "🔒 Já existem vendas registadas nesta loja — o módulo fiscal não pode ser alterado.");
    linha("pt", "gestao.config_util_super_admin_aviso", "Ação restrita a super admin (utilizadores.super_user).");
    linha("pt", "gestao.sync_bloqueado_aviso",
          "Sincronismo bloqueado depois de uma reposição de backup — só um super admin pode desbloquear.");
    linha("pt", "gestao.vs_ontem", ":seta :pct% vs ontem (:valor)");
    linha("pt", "gestao.documento_titulo", "Documento :ref");
    linha("pt", "gestao.tipo_ecra_curto", "Ecrã");
    linha("pt", "comanda.impressao_falhou",
          "Não foi possível imprimir em pelo menos uma impressora física:\n:detalhe\n\n"
          "A mesa foi actualizada na mesma — avise a secção em falta manualmente.");
    linha("pt", "comanda.limpar_msg", "Nenhum item selecionado.\nPretende apagar toda a comanda?");
    linha("pt", "comanda.pagar", "💳  Pagar");
    linha("pt", "pagamento.confirmar", "✔  Confirmar Pagamento");
    linha("pt", "pagamento.artigos_count", ":n artigo(s)");
    linha("pt", "pagamento.valor_excede_msg", "Valor superior ao que falta pagar (:valor).");
    linha("pt", "pagamento.campo_nif_cliente", "NIF/NUIT do cliente:");
    // The quoted 'BT::endereco' reads as a placeholder to marcadoresDe, and this key isn't among
    // chavesComDoisPontosLiterais, so its expected names must include "endereco".
    linha("pt", "printer.erro_bluetooth_nao_incluido",
          "Suporte a impressoras Bluetooth ('BT::endereco') não incluído nesta instalação — "
          "instale o módulo Qt Bluetooth e recompile para activar.");
    linha("pt", "perm.negado_msg", "O teu papel de utilizador não tem permissão para esta acção. Fala com um gestor.");
    linha("pt", "login.entrar", "Entrar  →");
    linha("pt", "receipt.titulo", "Recibo");
    linha("pt", "mesas.zona_fallback", "Zona :n");
    linha("en", "gestao.sync_enviado_ok", "Synced (:n records sent).");
    linha("en", "gestao.rel_resumo", ":n docs · Total: :total");
    linha("en", "erro.caixa_nao_aberta", "The till is not open at this station.");
    linha("en", "comanda.producao_anulacao_badge", "🚫 CANCELLED");
    linha("en", "pagamento.metodo_mb", "Card");
    linha("en", "receipt.cliente_nome_label", "Name:");
    linha("nl", "receipt.titulo", "Bon");
    linha("nl", "caixa.recibo_titulo_movimento", "Mutatiebon");
    linha("nl", "pagamento.metodo_mb", "Bankkaart");
    linha("nl", "gestao.tipo_ecra_curto", "Scherm");
    linha("nl", "fis.at_ws_erro_sem_openssl", "Deze functie vereist OpenSSL — niet beschikbaar in deze build.");
    linha("nl", "app.sair_pergunta", "Wil je de applicatie afsluiten?");
}

void TstDicionario::textosCitados()
{
    QFETCH(QString, lingua);
    QFETCH(QString, chave);
    QFETCH(QString, texto);
    // A missing key gives an empty string, which differs from every quoted text and so fails here
    // too.
    QCOMPARE(dicionario(lingua).value(chave), texto);
}

// Every literal key that the program's code passes to a lookup exists in the dictionaries.
// Only whole keys under a known prefix are checked, so keys built at run time and code
// still being written are left alone.
void TstDicionario::chavesUsadasNoCodigo()
{
    // The source tree is found through the environment, and without it the test is skipped rather
    // than failed.
    const QString raiz = qEnvironmentVariable("POS_SOURCE_DIR");
    if (raiz.isEmpty())
        QSKIP("POS_SOURCE_DIR is not set");

    QSet<QString> prefixos;
    for (const auto &p : contagensPorPrefixo)
        prefixos.insert(QString::fromLatin1(p.prefixo));

    // t("k"), t(QStringLiteral("k")), I18n::t(...), tQml(...), each followed by ")" or ",".
    static const QRegularExpression chamada(QStringLiteral(
        "\\b(?:t|tQml)\\(\\s*(?:QStringLiteral\\(\\s*|QLatin1String\\(\\s*|QString\\(\\s*|u)?"
        "\"([a-z0-9_]+)\\.([a-z0-9_]*[a-z0-9])\"\\s*\\)?\\s*[,)]"));

    QSet<QString> conhecidas = chavesDoFixture();
    for (const ChaveEsperada &c : chavesAcrescentadas)
        conhecidas.insert(QString::fromLatin1(c.chave));
    // Looking in Portuguese is enough, because mesmasChaves holds the three languages to the same
    // keys.
    const QHash<QString, QString> &pt = I18n::dicionarioPt();
    QStringList desconhecidas;
    int encontradas = 0;
    const QStringList pastas{QStringLiteral("app"), QStringLiteral("db"), QStringLiteral("ui"), QStringLiteral("cash"),
                             QStringLiteral("sales"), QStringLiteral("printing"), QStringLiteral("sync")};
    for (const QString &pasta : pastas) {
        QDirIterator it(raiz + QLatin1Char('/') + pasta, {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString caminho = it.next();
            // The dictionaries' own sources are not places where keys are looked up.
            if (it.fileName().startsWith(QLatin1String("i18n_dicionario")))
                continue;
            QFile f(caminho);
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            const QString codigo = QString::fromUtf8(f.readAll());
            // The file is scanned as raw text, so calls inside comments count as well. The word
            // boundary keeps names that merely end in t, such as set(, from matching, and a
            // literal joined to something with + is passed over because a comma or bracket must
            // follow.
            auto m = chamada.globalMatch(codigo);
            while (m.hasNext()) {
                const QRegularExpressionMatch r = m.next();
                if (!prefixos.contains(r.captured(1)))
                    continue;
                const QString chave = r.captured(1) + QLatin1Char('.') + r.captured(2);
                // Counts every call under a known prefix, repeats and unknown keys included.
                ++encontradas;
                // The key must be both in the expected lists and in the dictionary itself.
                if (!conhecidas.contains(chave) || !pt.contains(chave)) {
                    const int linha = codigo.left(r.capturedStart()).count(QLatin1Char('\n')) + 1;
                    desconhecidas << QStringLiteral("%1:%2 %3").arg(QDir(raiz).relativeFilePath(caminho)).arg(linha).arg(chave);
                }
            }
        }
    }
    // The count is only logged. A 0 suggests that POS_SOURCE_DIR points to the wrong folder, since
    // an empty scan leaves nothing to report below.
    qInfo("literal keys looked up in the code: %d", encontradas);
    QVERIFY2(desconhecidas.isEmpty(), qPrintable(desconhecidas.join(QLatin1Char('\n'))));
}

// Supplies main() without a GUI application, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TstDicionario)
#include "tst_dicionario.moc"
