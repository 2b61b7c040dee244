#pragma once

#include "version_strings.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace quorimet {

class TfrmAbout;

// The about box as a component: holds the texts to show and, on Execute(),
// creates the box, fills it, shows it modally and frees it.
class TAboutBoxDlg : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString PgmTitle READ PgmTitle WRITE setPgmTitle)
    Q_PROPERTY(QString MemoContent READ MemoContent WRITE setMemoContent)
    Q_PROPERTY(QString Heading READ Heading WRITE setHeading)

public:
    using VersionLookup = std::function<QString(const QString &name)>;

    explicit TAboutBoxDlg(QObject *parent = nullptr);

    QString PgmTitle() const { return m_pgmTitle; }
    void setPgmTitle(const QString &text) { m_pgmTitle = text; }
    QString MemoContent() const { return m_memoContent; }
    void setMemoContent(const QString &text) { m_memoContent = text; }
    QString Heading() const { return m_heading; }
    void setHeading(const QString &text) { m_heading = text; }

    // Where the version texts come from: a function answering a version
    // resource name ("FileVersion", "ProductName", ...) with its text, empty
    // when unknown. Until one is set, the program's compiled-in version
    // information (VersionStrings::compiledIn()).
    void setVersionLookup(VersionLookup lookup);
    // The texts themselves; empty strings keep the box's design texts.
    void setVersionStrings(const VersionStrings &strings);
    VersionStrings versionStrings() const;

    // The file whose modification time is the build time; the running
    // executable by default.
    void setProgramFile(const QString &path) { m_programFile = path; }
    QString programFile() const;

    // The box filled and sized, not yet shown; the caller owns it.
    TfrmAbout *createBox(QWidget *parent = nullptr) const;
    // Shows the box modally; true when it was closed with OK.
    bool Execute();

private:
    QString m_pgmTitle;
    QString m_memoContent;
    QString m_heading;
    QString m_programFile;
    bool m_haveStrings = false;
    VersionStrings m_strings;
    VersionLookup m_lookup;
};

} // namespace quorimet
