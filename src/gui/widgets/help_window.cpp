/*
 * Shows local help pages in a window of its own, with a text browser and a row of buttons. The
 * browser keeps the history and reports it by signals, which drive the Back and Forward buttons
 * and the window title. showPage is the way in: it checks the file, notes the contents page beside
 * it, loads it and brings the window forward.
 */
#include "help_window.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorimet {

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(Caption);
    setAccessibleName(Caption);
    resize(720, 560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *buttons = new QHBoxLayout;
    // Buttons join the row in the order of the calls, so the stretch added between them pushes the
    // last one to the right edge.
    const auto button = [this, buttons](const QString &caption) {
        auto *b = new QToolButton(this);
        b->setText(caption);
        b->setAccessibleName(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(b);
        return b;
    };
    QToolButton *back = button(QStringLiteral("Back"));
    QToolButton *forward = button(QStringLiteral("Forward"));
    QToolButton *contents = button(QStringLiteral("Contents"));
    buttons->addStretch(1);
    QToolButton *external = button(QStringLiteral("Open in browser"));
    layout->addLayout(buttons);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setAccessibleName(QStringLiteral("Help page"));
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    layout->addWidget(m_browser, 1);

    // Both start disabled because there is no history yet; the browser's signals switch them from
    // then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QToolButton::clicked, this, [this] {
        // The address is empty until showPage has accepted a page, and the button does nothing
        // until then.
        if (m_contents.isValid())
            m_browser->setSource(m_contents);
    });
    connect(external, &QToolButton::clicked, this, [this] { QDesktopServices::openUrl(currentPage()); });
    // Runs for followed links and history steps as well as for showPage, so the title keeps up
    // with the page. A page without a title leaves the bare caption.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? Caption : Caption + QStringLiteral(" - ") + title);
    });
}

bool HelpWindow::showPage(const QUrl &page)
{
    // A refused page returns before anything changes, so the window keeps its current page and
    // visibility.
    if (!page.isLocalFile() || !QFileInfo(page.toLocalFile()).isFile())
        return false;
    // The contents page of the folder the pages come from.
    m_contents = QUrl::fromLocalFile(QFileInfo(page.toLocalFile()).absolutePath() + QStringLiteral("/index.html"));
    m_browser->setSource(page);
    show();
    // show() alone doesn't bring forward a window that is already open behind others.
    raise();
    activateWindow();
    return true;
}

QUrl HelpWindow::currentPage() const
{
    return m_browser->source();
}

} // namespace quorimet
