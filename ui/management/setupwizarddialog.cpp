#include "ui/management/setupwizarddialog.h"

SetupWizardDialog::SetupWizardDialog(DatabaseManager *db, QWidget *parent)
    : QDialog(parent)
    , db(db)
{
    setObjectName(QStringLiteral("assistenteInicial"));
}

int SetupWizardDialog::exec()
{
    return QDialog::Rejected;
}
