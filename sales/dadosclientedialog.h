#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;

// The optional customer tax data asked for before a sale is recorded: name and tax
// number, and on request address, postal code and town. Every field may stay empty; the
// sale then goes to the final consumer.
class DadosClienteDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DadosClienteDialog(QWidget *parent);
    ~DadosClienteDialog() override;

    // The fields' texts with surrounding spaces removed. The tax number keeps only
    // letters and digits and the postal code only letters, digits, spaces and "-":
    // both end up in the document's fiscal texts, whose separators they must not carry.
    QString nome() const;
    QString nif() const;
    QString morada() const;
    QString codPostal() const;
    QString localidade() const;

    static QString limparNif(const QString &texto);
    static QString limparCodPostal(const QString &texto);

    // Finishing with a Portuguese tax number (nine digits, fiscal module "PT") whose check
    // digit is wrong says so and keeps the dialog open; other shapes and modules pass.
    void done(int resultado) override;

private:
    void construirUi();

    QLineEdit *campoNome = nullptr;
    QLineEdit *campoNif = nullptr;
    QLineEdit *campoMorada = nullptr;
    QLineEdit *campoCodPostal = nullptr;
    QLineEdit *campoLocalidade = nullptr;
    QWidget *seccaoMorada = nullptr;
    QPushButton *btnMais = nullptr;
};
