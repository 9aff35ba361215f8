#include "app/arranque.h"

#include "app/appfiscal.h"
#include "app/databasemanager.h"
#include "app/ficheirosprivados.h"
#include "app/i18n.h"
#include "app/modal.h"
#include "app/registos.h"
#include "ui/front/mainwindow.h"
#include "ui/management/setupwizarddialog.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QScreen>

namespace {
QString raizInstalacao(const QString &pastaPrograma)
{
    return QDir::cleanPath(pastaPrograma + QStringLiteral("/.."));
}
} // namespace

QString caminhoPastaDadosDe(const QString &pastaPrograma)
{
    const QString pasta = raizInstalacao(pastaPrograma) + QStringLiteral("/data");
    QDir().mkpath(pasta);
    return pasta;
}

QString caminhoPastaDados()
{
    return caminhoPastaDadosDe(QCoreApplication::applicationDirPath());
}

void moverBaseDadosAntiga(const QString &pastaPrograma)
{
    const QString pasta = caminhoPastaDadosDe(pastaPrograma);
    const QString caminhoBd = pasta + QStringLiteral("/loja.sqlite");
    const QString antigo = raizInstalacao(pastaPrograma) + QStringLiteral("/loja.sqlite");
    if (QFile::exists(caminhoBd) || !QFile::exists(antigo))
        return;
    const bool movido = QFile::rename(antigo, caminhoBd);
    QFile::rename(antigo + QStringLiteral("-wal"), caminhoBd + QStringLiteral("-wal"));
    QFile::rename(antigo + QStringLiteral("-shm"), caminhoBd + QStringLiteral("-shm"));
    if (movido)
        qInfo().noquote() << QStringLiteral("DB: loja.sqlite movido para %1 (deploy reorganizado).").arg(pasta);
    else
        qInfo().noquote() << QStringLiteral("DB: falha ao mover loja.sqlite para %1 — a verificar manualmente.").arg(pasta);
}

QStringList familiasLetraEcra()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("Arial"), QStringLiteral("Noto Sans"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Color Emoji")};
}

QString familiasLetraCss()
{
    QStringList nomes;
    const QStringList familias = familiasLetraEcra();
    for (const QString &f : familias)
        nomes << QLatin1Char('\'') + f + QLatin1Char('\'');
    return nomes.join(QStringLiteral(", ")) + QStringLiteral(", sans-serif");
}

void aplicarLetraEcra()
{
    QFont letra = QApplication::font();
    letra.setFamilies(familiasLetraEcra());
    QApplication::setFont(letra);
}

void mostrarEcraInteiro(QWidget *janela)
{
    if (QScreen *ecra = janela->screen())
        janela->setGeometry(ecra->geometry());
    janela->showFullScreen();
}

void concluirArranque(DatabaseManager *db)
{
    AppFiscal::carregar(db);
    I18n::carregarIdiomaGlobal(db);
    if (db->configStr(QStringLiteral("setup_concluido"), QStringLiteral("0")) != QLatin1String("1")) {
        qInfo().noquote() << "Arranque: configuração inicial por concluir — assistente de primeiro arranque aberto.";
        SetupWizardDialog assistente(db);
        if (executarModal(&assistente) == QDialog::Accepted) {
            qInfo().noquote() << "Arranque: assistente de primeiro arranque concluído.";
            // The wizard may have changed the fiscal module and the language.
            AppFiscal::carregar(db);
            I18n::carregarIdiomaGlobal(db);
        } else {
            qInfo().noquote() << "Arranque: assistente de primeiro arranque fechado sem concluir.";
        }
    }
}

int executarPrograma(QApplication &app, const QString &pastaPrograma)
{
    registarTiposMeta();
    const QString pasta = caminhoPastaDadosDe(pastaPrograma);
    const QString caminhoBd = pasta + QStringLiteral("/loja.sqlite");
    moverBaseDadosAntiga(pastaPrograma);
    protegerPastaDados(pasta);

    auto *db = new DatabaseManager();
    if (!db->ligarSqlite(caminhoBd)) {
        QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Erro de ligação"),
                          QStringLiteral("Não foi possível abrir a base de dados local.\n\nFicheiro tentado: ")
                              + caminhoBd + QStringLiteral("\n\nErro: ") + db->ultimoErro(),
                          QMessageBox::Ok);
        executarModal(&caixa);
        delete db;
        return 1;
    }

    aplicarLetraEcra();
    concluirArranque(db);
    MainWindow janela(db);
    mostrarEcraInteiro(&janela);
    qInfo().noquote() << "Arranque: janela principal aberta.";

    const int codigo = app.exec();
    db->fechar();
    delete db;
    return codigo;
}
