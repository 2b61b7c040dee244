/*
 * Puts the program's questions and messages on screen as modal Qt dialogs, each call returning
 * once the user has answered. The message methods differ only in icon, title and buttons and share
 * runBox(). The file choosers turn the filter into Qt's form with qtFilter(), preset the dialog
 * through prepareDialog() and complete the chosen names with withDefaultExtension(). A cancelled
 * dialog comes back as false, an empty string, an empty list or -1, so callers need no separate
 * flag.
 */
#include "widget_prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace quorimet {

namespace {

// Information leaves the switch and shares the last return, which also serves a value outside the
// enumeration.
QMessageBox::Icon boxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Warning:
        return QMessageBox::Warning;
    case Prompter::Icon::Error:
        return QMessageBox::Critical;
    case Prompter::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

QString boxTitle(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Warning:
        return QObject::tr("Warning");
    case Prompter::Icon::Error:
        return QObject::tr("Error");
    case Prompter::Icon::Information:
        break;
    }
    return QObject::tr("Information");
}

// Message texts are shown as the characters they hold, never as markup.
int runBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // NoButton leaves the choice of default button to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return box.exec();
}

// Callers may write an extension with or without its dot: " .txt" and "txt" both give "txt", and
// "." gives an empty string, which the users of this function take as no extension.
QString bareExtension(const QString &extension)
{
    QString e = extension.trimmed();
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    return e;
}

// Empty options are skipped, so the dialog keeps its own defaults for them.
void prepareDialog(QFileDialog &dialog, const FileDialogOptions &options)
{
    const QString suffix = bareExtension(options.defaultExtension);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
}

} // namespace

WidgetPrompter::WidgetPrompter(QWidget *parent) : m_parent(parent) {}

// Worked out anew for each dialog. When there is no parent the active window takes its place; that
// may be null too, and the dialog then opens without an owner.
QWidget *WidgetPrompter::dialogParent() const
{
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

void WidgetPrompter::inform(const QString &text, Icon icon)
{
    runBox(dialogParent(), boxIcon(icon), boxTitle(icon), text, QMessageBox::Ok, QMessageBox::Ok);
}

// Abort is only the label of the single button: the method returns normally when the box closes,
// and stopping the work is left to the caller.
void WidgetPrompter::fatal(const QString &text)
{
    runBox(dialogParent(), QMessageBox::Critical, boxTitle(Icon::Error), text, QMessageBox::Abort,
           QMessageBox::Abort);
}

void WidgetPrompter::generalError(const QString &text)
{
    QString title = QApplication::applicationDisplayName();
    if (title.isEmpty())
        title = boxTitle(Icon::Error);
    runBox(dialogParent(), QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Anything but Yes counts as a refusal, closing the box with Escape included. Yes is the default
// button, so Enter agrees.
bool WidgetPrompter::askYesNo(const QString &text, Icon icon)
{
    return runBox(dialogParent(), boxIcon(icon), QObject::tr("Confirm"), text,
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

bool WidgetPrompter::askOkCancel(const QString &text, Icon icon)
{
    return runBox(dialogParent(), boxIcon(icon), QObject::tr("Confirm"), text,
                  QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
           == QMessageBox::Ok;
}

QString WidgetPrompter::chooseOpenFile(const FileDialogOptions &options)
{
    QFileDialog dialog(dialogParent(), options.title, options.startDirectory, qtFilter(options.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // With mustExist unset a name that does not exist yet can be typed, and the default extension
    // then completes it.
    dialog.setFileMode(options.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    prepareDialog(dialog, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Applied to the result as well as to the dialog; a name that already has a suffix passes
    // unchanged, so the extension is not added twice.
    return withDefaultExtension(dialog.selectedFiles().first(), options.defaultExtension);
}

QString WidgetPrompter::chooseSaveFile(const FileDialogOptions &options)
{
    QFileDialog dialog(dialogParent(), options.title, options.startDirectory, qtFilter(options.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the default suffix before it asks about overwriting, so
    // the question concerns the file that will really be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    prepareDialog(dialog, options);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withDefaultExtension(dialog.selectedFiles().first(), options.defaultExtension);
}

QStringList WidgetPrompter::chooseOpenFiles(const FileDialogOptions &options)
{
    QFileDialog dialog(dialogParent(), options.title, options.startDirectory, qtFilter(options.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Several names can only be picked from existing files.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    prepareDialog(dialog, options);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    QStringList files;
    for (const QString &file : dialog.selectedFiles())
        files.append(withDefaultExtension(file, options.defaultExtension));
    return files;
}

QString WidgetPrompter::chooseDirectory(const QString &title, const QString &startDirectory)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title, startDirectory);
}

void WidgetPrompter::beep()
{
    QApplication::beep();
}

// Turns "description|patterns" pairs into Qt's filter list. "Jobs
// (*.Quorimet)|*.Quorimet|Text|*.txt;*.log" becomes "Jobs (*.Quorimet);;Text (*.txt *.log)":
// semicolons between patterns become blanks, and ";;" separates the entries.
QString WidgetPrompter::qtFilter(const QString &filter)
{
    // A description that already names its patterns, "Jobs (*.Quorimet)", keeps
    // only its words: the patterns are appended once from the pattern field.
    static const QRegularExpression namedPatterns(QStringLiteral("\\s*\\(\\s*\\*[^()]*\\)\\s*$"));

    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    // Steps over whole pairs; a last description without a pattern field is dropped, and an empty
    // filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!pattern.trimmed().isEmpty())
                patterns.append(pattern.trimmed());
        }
        if (patterns.isEmpty())
            continue;
        const QString joined = patterns.join(QLatin1Char(' '));
        QString description = parts.at(i).trimmed();
        description.remove(namedPatterns);
        // A description that is empty, or held nothing but its patterns, is replaced by the
        // patterns, so the entry still has a name.
        if (description.isEmpty())
            description = joined;
        entries.append(description + QLatin1String(" (") + joined + QLatin1Char(')'));
    }
    return entries.join(QLatin1String(";;"));
}

// With the extension "txt", "job" becomes "job.txt" and "job." becomes "job.txt", while "job.v2"
// stays as it is because "v2" already counts as a suffix. An empty path, an empty extension or a
// path ending in a separator is returned unchanged.
QString WidgetPrompter::withDefaultExtension(const QString &path, const QString &extension)
{
    const QString suffix = bareExtension(extension);
    if (path.isEmpty() || suffix.isEmpty())
        return path;
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty())
        return path;
    // A name ending in a dot was typed without an extension.
    if (name.endsWith(QLatin1Char('.')))
        return path + suffix;
    if (QFileInfo(path).suffix().isEmpty())
        return path + QLatin1Char('.') + suffix;
    return path;
}

int WidgetPrompter::chooseItem(const ChoiceRequest &request)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(request.caption);
    dialog.setLabelText(request.caption);
    dialog.setComboBoxItems(request.items);
    dialog.setComboBoxEditable(false);
    // An index outside the list, such as -1 for no current entry, leaves the dialog's own first
    // choice in place.
    if (request.current >= 0 && request.current < request.items.size())
        dialog.setTextValue(request.items.at(request.current));
    dialog.setToolTip(request.hint);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // The dialog hands back text, not a position, so the index is found by comparing; among equal
    // entries the first one's index is returned.
    return int(request.items.indexOf(dialog.textValue()));
}

} // namespace quorimet
