#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextEdit;

namespace quorimet {

class Progress;
class Prompter;
class TMyStatusBar;
class TMyStatusBarBase;
class TMyXMLNodeList;

// The lines the XML viewer shows for a document read without structuring:
// one node per line, indented by one tab per level (at most 36); a start tag
// whose text and closing tag follow it directly shares its line with them,
// unless they are the last nodes of the document. An empty element is written
// in its short form ("<A/>").
QStringList xmlViewerLines(const TMyXMLNodeList &list);

// True when the second node of a document is the comment that measurement
// programs write in place of a DOCTYPE: "<!--DOCTYPE xENTITY SYSTEM
// \"xENTITY.xsd\"-->" (letter case ignored).
bool hasMeasurementDocType(const TMyXMLNodeList &list);

// The XML viewer: a read-only text box with both scroll bars filling the
// window and a status bar of its own, which never opens message boxes.
class TfrmXMLViewer : public QDialog
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("XMLViewer");
    static inline const QString InvalidDocType =
        QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE");

    // progress shows the reading of a large file; may be null.
    explicit TfrmXMLViewer(Prompter &prompter, Progress *progress = nullptr, QWidget *parent = nullptr);
    ~TfrmXMLViewer() override;

    // Where the documents are dumped when XML debug logging is on; empty: never.
    void setDumpDirectory(const QString &directory) { m_dumpDirectory = directory; }

    // ShowXMLFile: fills the window with the file and shows it modally;
    // returns whether the file carries the measurement DOCTYPE comment. A
    // missing file is reported on the viewer's status bar and the window is
    // not shown. A file the parser rejects throws the parser's error.
    bool ShowXMLFile(const QString &fileName);
    // The same without showing the window (what ShowXMLFile shows before it
    // opens the window).
    bool loadFile(const QString &fileName);

    // How the window is shown; exec() unless replaced (tests close it, and a
    // modal loop cannot be driven otherwise).
    std::function<void(TfrmXMLViewer &)> showModal;

    QTextEdit *textBox() const { return m_text; }
    TMyStatusBarBase &statusBar() { return *m_statusModel; }

private:
    QTextEdit *m_text = nullptr;
    std::unique_ptr<TMyStatusBarBase> m_statusModel;
    TMyStatusBar *m_statusBar = nullptr;
    Progress *m_progress = nullptr;
    QString m_dumpDirectory;
};

} // namespace quorimet
