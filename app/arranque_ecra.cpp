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
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>

// The start-up steps that open windows: the screens' font, the wizard, the error box and
// the main window. The data folder and the move of an old database are in arranque.cpp.

void aplicarLetraEcra()
{
    QFont letra = QApplication::font();
    letra.setFamilies(familiasLetraEcra());
    QApplication::setFont(letra);
}

QIcon iconePrograma()
{
    QIcon icone;
    for (const int lado : {16, 32, 48, 64, 128, 256})
        icone.addFile(QStringLiteral(":/icons/icone_%1.png").arg(lado), QSize(lado, lado));
    return icone;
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
        textoSimples(&caixa);
        executarModal(&caixa);
        delete db;
        return 1;
    }

    aplicarLetraEcra();
    concluirArranque(db);
    // The report summaries are summed ahead of the reports while the till stands idle.
    db->manterResumosEmDia(true);
    MainWindow janela(db);
    mostrarEcraInteiro(&janela);
    qInfo().noquote() << "Arranque: janela principal aberta.";

    const int codigo = app.exec();
    db->fechar();
    delete db;
    return codigo;
}
