// The desktop program: the splash, the shell around the main window, the loop.
#include "desktop/desktop_shell.h"
#include "base/locations.h"
#include "shell/main_window.h"
#include "widgets/splash_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorimet"));
    // The application's title: message boxes without a caption of their own
    // carry it.
    QApplication::setApplicationDisplayName(QStringLiteral("Quorimet - Analize & estimate project costs"));
    QApplication::setOrganizationName(QStringLiteral("Mireva"));

    const quorimet::Locations locations(QCoreApplication::applicationDirPath());

    // The splash paints before the database and the main window are made.
    auto *splash = new quorimet::TfrmQuorimetSplash(locations.shippedFile(QString::fromLatin1(quorimet::TfrmQuorimetSplash::PictureFile)));
    splash->show();
    QApplication::processEvents();

    quorimet::DesktopShell shell(locations, QCoreApplication::arguments(), splash);
    if (shell.failed()) {
        delete splash;
        return 1;
    }
    shell.window().show();
    return QApplication::exec();
}
