#pragma once

#include <QDialog>

class DatabaseManager;

// The first-run wizard. This build has no wizard pages: it cannot be finished, so running
// it returns rejected at once and the store keeps its first-run data.
class SetupWizardDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SetupWizardDialog(DatabaseManager *db, QWidget *parent = nullptr);

    int exec() override;

private:
    DatabaseManager *db = nullptr;
};
