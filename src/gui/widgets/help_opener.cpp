/*
 * Turns a context number or page name into a file path in the help directory and hands existing
 * files to a replaceable URL opener.
 */
#include "help_opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace quorimet {

HelpOpener::HelpOpener()
    : m_opener([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
}

QString HelpOpener::pagePath(const QString &fileName) const
{
    return QDir(m_directory).absoluteFilePath(fileName);
}

QString HelpOpener::pageForContext(int context) const
{
    const QString own = pagePath(QString::number(context) + QStringLiteral(".html"));
    if (QFileInfo(own).isFile())
        return own;
    return pagePath(QString::fromLatin1(IndexPage));
}

bool HelpOpener::showContext(int context) const
{
    return open(pageForContext(context));
}

bool HelpOpener::showPage(const QString &fileName) const
{
    return open(pagePath(fileName));
}

bool HelpOpener::open(const QString &path) const
{
    // An empty directory would make QDir resolve names against the working directory, so it is
    // refused. The file test also covers an index page that is absent.
    if (m_directory.isEmpty() || !QFileInfo(path).isFile() || !m_opener)
        return false;
    return m_opener(QUrl::fromLocalFile(path));
}

} // namespace quorimet
