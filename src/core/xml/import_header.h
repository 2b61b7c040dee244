#pragma once

#include <QString>

namespace quorimet {

class Database;
class Progress;
class Prompter;
class TMyStatusBarBase;
class UserSettings;

// A quick look at the first lines of an XML file that tells which kind of file
// it is: the DOCTYPE name ("QUORIMET_PROJECT", "QUORIMET_PRODUCTIVITY"), and for
// a measurement file, whose DOCTYPE name ends in ENTITY, the product in
// parentheses, e.g. "XENTITY(PROD1)". Empty when the file does not exist.
//
// Only measurement files carry a product: a project or productivity file whose
// first lines hold a text like "New Product" keeps its plain DOCTYPE name.
QString ReadImportHeader(const QString &fileName);

// What the main window's imports of exported files work with.
struct ImportFileContext
{
    Database &db;
    Prompter &prompter;
    Progress &progress;
    TMyStatusBarBase &statusBar;
    UserSettings &settings; // Exportdir
};

// The stopping errors shared by the imports of exported files: a file that
// does not exist ("File "name" doesn't exist "), a file whose extension is not
// ".xml" (letter case ignored; the message names the file without its
// directory) and a file whose header is not the expected DOCTYPE name (the
// message names the file as given). Throws Abort after the message.
void checkImportFile(TMyStatusBarBase &statusBar, const QString &fileName, const QString &expectedHeader);

// The setting that holds the directory of the last export or import.
inline const QString ExportDirKey = QStringLiteral("Exportdir");

} // namespace quorimet
