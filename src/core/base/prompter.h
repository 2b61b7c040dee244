#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// Options of a file dialog: the texts the system passes to the platform's
// standard dialogs. The filter is written in the "Description|pattern|..." form.
struct FileDialogOptions
{
    QString title;
    QString startDirectory;
    QString fileName;
    QString filter;
    QString defaultExtension;
    bool mustExist = false;       // open dialogs: path and file must exist
    bool confirmOverwrite = true; // save dialogs
};

// A question that offers a list of texts to choose one from, answered with OK
// or Cancel (a drop-down list with OK and Cancel buttons).
struct ChoiceRequest
{
    QString caption;
    QStringList items;
    int current = -1; // the entry proposed; -1 for none
    QString hint;
};

// Every message box, question and file dialog of the system goes through this
// interface, so that core code never includes a dialog. The desktop program
// implements it with message boxes and file dialogs; tests and the command-line
// tool with scripted answers.
class Prompter
{
public:
    enum class Icon { Information, Warning, Error };

    virtual ~Prompter() = default;

    // A message box with one OK button.
    virtual void inform(const QString &text, Icon icon = Icon::Information) = 0;
    // The fatal message box: error icon and a single Abort button.
    virtual void fatal(const QString &text) = 0;
    // The application's general error dialog for errors no operation handles.
    virtual void generalError(const QString &text) = 0;

    virtual bool askYesNo(const QString &text, Icon icon = Icon::Warning) = 0;
    virtual bool askOkCancel(const QString &text, Icon icon = Icon::Warning) = 0;

    // Empty result (or list) when the user cancels.
    virtual QString chooseOpenFile(const FileDialogOptions &options) = 0;
    virtual QString chooseSaveFile(const FileDialogOptions &options) = 0;
    virtual QStringList chooseOpenFiles(const FileDialogOptions &options) = 0;
    virtual QString chooseDirectory(const QString &title, const QString &startDirectory) = 0;
    // The index of the chosen entry, or -1 when the user cancels.
    virtual int chooseItem(const ChoiceRequest &request) = 0;

    // The platform's default sound for warnings and errors.
    virtual void beep() {}
};

} // namespace quorimet
