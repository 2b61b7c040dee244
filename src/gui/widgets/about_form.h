#pragma once

#include "version_strings.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

namespace quorimet {

// The about box itself: program title, maker panel, version lines, OK button
// and a free text area. TAboutBoxDlg fills and shows it; it lives for one
// showing.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MemoLineHeight = 19;

    explicit TfrmAbout(QWidget *parent = nullptr);

    // The version lines from the strings; the build line from the program
    // file's modification time. Empty strings keep the design texts.
    void setVersionLines(const VersionStrings &strings, const QString &programFile);
    // The text area: a leading "@" means left-aligned (the "@" is not shown),
    // otherwise centred; 19 pixels per line; an empty text hides the area.
    void setMemoContent(const QString &content);
    // Non-empty values replace the program title and the window caption.
    void applyTitles(const QString &pgmTitle, const QString &heading);

    // Sizes the box to its contents, widens the title panel to the title plus
    // 10 pixels and centres the box on the screen.
    void arrange();

    // "yyyy MMMM dd,dddd hh:mm:ss" with English month and day names.
    static QString buildTimeText(const QString &programFile);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFrame *m_titlePanel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_fileDesc = nullptr;
    QLabel *m_copyright = nullptr;
    QLabel *m_prodVer = nullptr;
    QLabel *m_fileVer = nullptr;
    QLabel *m_buildTime = nullptr;
    QPushButton *m_ok = nullptr;
    QTextEdit *m_memo = nullptr;
};

} // namespace quorimet
