// The desktop program: the splash, the shell around the main window, the loop.
#include "desktop/desktop_shell.h"
#include "base/locations.h"
#include "shell/main_window.h"
#include "widgets/splash_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorimet"));
    // The application's title: message boxes without a caption of their own
    // carry it.
    QApplication::setApplicationDisplayName(QStringLiteral("Quorimet - Analize & estimate project costs"));
    QApplication::setOrganizationName(QStringLiteral("Mireva"));

    const quorimet::Locations locations(QCoreApplication::applicationDirPath());

    // The launcher and the icon an installed copy ships: the desktop matches
    // the windows to the launcher by its name, and the icon comes from the
    // icon theme, else from the install tree beside the executable.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorimet"));
    const QString treeIcon = locations.programDir() + QStringLiteral("../share/icons/hicolor/256x256/apps/quorimet.png");
    const QIcon icon = QIcon::fromTheme(QStringLiteral("quorimet"),
                                        QFileInfo::exists(treeIcon) ? QIcon(treeIcon) : QIcon());
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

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
