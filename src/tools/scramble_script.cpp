// Build step: expands the inclusion lines of the creation script's source and
// writes the scrambled script file that ships beside the executables.
//
//   quorimet-scramble SOURCE.sql TARGET.scr

#include "database/script_runner.h"
#include "base/errors.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: quorimet-scramble SOURCE TARGET\n");
        return 2;
    }
    try {
        QTemporaryDir tmp;
        const QString expanded = tmp.filePath(QStringLiteral("expanded.sql"));
        {
            QFile out(expanded);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
                throw quorimet::FileError(QStringLiteral("Cannot create %1").arg(expanded));
            QTextStream stream(&out);
            quorimet::IncludeFiles(args.at(1), stream);
        }
        quorimet::scrambleFile(expanded, args.at(2));
    } catch (const quorimet::Error &e) {
        std::fprintf(stderr, "quorimet-scramble: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
