#pragma once

#include "base/prompter.h"

#include <QPointer>
#include <QWidget>

namespace quorimet {

// The desktop program's prompter: message boxes, file dialogs and the beep of
// the platform, parented to the given window (or the active one).
class WidgetPrompter : public Prompter
{
public:
    explicit WidgetPrompter(QWidget *parent = nullptr);

    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void inform(const QString &text, Icon icon = Icon::Information) override;
    void fatal(const QString &text) override;
    void generalError(const QString &text) override;
    bool askYesNo(const QString &text, Icon icon = Icon::Warning) override;
    bool askOkCancel(const QString &text, Icon icon = Icon::Warning) override;
    QString chooseOpenFile(const FileDialogOptions &options) override;
    QString chooseSaveFile(const FileDialogOptions &options) override;
    QStringList chooseOpenFiles(const FileDialogOptions &options) override;
    QString chooseDirectory(const QString &title, const QString &startDirectory) override;
    int chooseItem(const ChoiceRequest &request) override;
    void beep() override;

    // "Description|*.a;*.b|Other|*.c" becomes "Description (*.a *.b);;Other (*.c)".
    static QString qtFilter(const QString &filter);
    // The path with "." + extension appended when its file name has no
    // extension; the extension may be given with or without its dot.
    static QString withDefaultExtension(const QString &path, const QString &extension);

private:
    QWidget *dialogParent() const;

    QPointer<QWidget> m_parent;
};

} // namespace quorimet
