#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace quorimet {

// Opens the HTML help pages. Each window part has a help context number; its
// page is "<context>.html" in the help directory, and the index page stands in
// for contexts that have no page of their own.
class HelpOpener
{
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    // The help pages' folder among the shipped data files (Locations::dataFile).
    static constexpr const char *HelpFolder = "help";
    static constexpr const char *IndexPage = "index.html";
    static constexpr const char *HelpOnHelpPage = "help_on_help.html";
    static constexpr const char *TopicsPage = "topics.html";

    HelpOpener();

    void setHelpDirectory(const QString &directory) { m_directory = directory; }
    const QString &helpDirectory() const { return m_directory; }

    // The platform's browser by default; tests put a recorder here.
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

    // The full path of a page in the help directory.
    QString pagePath(const QString &fileName) const;
    // The page of a context: its own when present, else the index page.
    QString pageForContext(int context) const;

    // False when the page does not exist or could not be opened.
    bool showContext(int context) const;
    bool showPage(const QString &fileName) const;

private:
    bool open(const QString &path) const;

    QString m_directory;
    UrlOpener m_opener;
};

} // namespace quorimet
