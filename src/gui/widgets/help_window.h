#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace quorimet {

// The program's own help window: the shipped HTML help pages in a text
// browser, with back, forward and contents buttons; links between the pages
// stay in the window, links to the web go to the browser. The platform's
// browser opens a page only on request ("Open in browser"), so that the help
// works on a machine without one.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("Quorimet Help");

    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the page (a local file) and brings the window to the front.
    bool showPage(const QUrl &page);
    QTextBrowser *browser() const { return m_browser; }
    QUrl currentPage() const;

private:
    QTextBrowser *m_browser = nullptr;
    QUrl m_contents;
};

} // namespace quorimet
