#include "app/arranque.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvalinte POS"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Corvalinte"));
    QApplication::setWindowIcon(iconePrograma());
    return executarPrograma(app, QCoreApplication::applicationDirPath());
}
