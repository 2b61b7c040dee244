/*
 * Turns a parsed XML file into indented plain text and shows it in a dialog with a status bar of
 * its own. ShowXMLFile leaves the work to loadFile, which reads the nodes into a local list, has
 * xmlViewerLines lay them out, fills the text box and then tests the second node for the
 * measurement DOCTYPE comment. The node list dies with the call; the text, the title and the bar's
 * messages stay in the dialog until the next load.
 */
#include "xml_viewer_window.h"

#include "base/progress.h"
#include "base/status_bar.h"
#include "shell/status_bar_widget.h"
#include "xml/my_xml_node.h"
#include "xml/my_xml_node_list.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorimet {

namespace {

constexpr int MaxIndent = 36;
constexpr int ProgressThreshold = 50;

QString nodeText(const TMyXMLNode &node)
{
    QString text = node.RawText();
    // The reader keeps an empty element without its "/"; the viewer shows the short form.
    if (node.IsEmpty() && node.isElement() && text.endsWith(u'>'))
        text = text.chopped(1) + QStringLiteral("/>");
    return text;
}

QString indent(int level)
{
    // Clamped at both ends: level 40 gives 36 tabs, and a negative level gives none.
    return QString(qBound(0, level, MaxIndent), u'\t');
}

} // namespace

QStringList xmlViewerLines(const TMyXMLNodeList &list)
{
    QStringList lines;
    const int n = list.Count();
    for (int i = 0; i < n;) {
        const TMyXMLNode &node = *list.Items(i);
        // Joining needs a node beyond the closing tag: with n = 9, a start tag at i = 5 can join
        // nodes 6 and 7, but at i = 6 it stands alone.
        if (i + 3 < n) {
            const TMyXMLNode &inner = *list.Items(i + 1);
            const TMyXMLNode &close = *list.Items(i + 2);
            // Levels alone identify the inner and closing nodes; their kinds are not tested.
            if (node.isElement() && !node.IsEmpty() && inner.Level() == node.Level() + 1
                && close.Level() == node.Level()) {
                lines.append(indent(node.Level()) + nodeText(node) + nodeText(inner) + nodeText(close));
                i += 3;
                continue;
            }
        }
        lines.append(indent(node.Level()) + nodeText(node));
        ++i;
    }
    return lines;
}

bool hasMeasurementDocType(const TMyXMLNodeList &list)
{
    if (list.Count() < 2)
        return false;
    // Lower-cased once, so the literals compared below must stay in lower case.
    const QString second = list.Items(1)->RawText().toLower();
    return second.startsWith(QLatin1String("<!--doctype")) && second.contains(QLatin1String("entity system \""))
           && second.contains(QLatin1String("entity.xsd\"-->"));
}

TfrmXMLViewer::TfrmXMLViewer(Prompter &prompter, Progress *progress, QWidget *parent)
    : QDialog(parent), m_statusModel(std::make_unique<TMyStatusBarBase>(&prompter)), m_progress(progress)
{
    setObjectName(QStringLiteral("frmXMLViewer"));
    setWindowTitle(Caption);
    setAccessibleName(Caption);
    resize(700, 500);
    // The viewer reports on its own bar only.
    m_statusModel->setUseMessageBox(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("REXMLViewer"));
    m_text->setAccessibleName(QStringLiteral("XML file content"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QTextEdit::NoWrap);
    m_text->setAcceptRichText(false);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_text, 1);
    m_statusBar = new TMyStatusBar(m_statusModel.get(), this);
    m_statusBar->setObjectName(QStringLiteral("MyStB"));
    m_statusBar->setAccessibleName(QStringLiteral("XML viewer status"));
    layout->addWidget(m_statusBar);

    showModal = [](TfrmXMLViewer &viewer) { viewer.exec(); };
}

// Members are destroyed before the QObject base deletes its children, so a bar left to its parent
// would outlive m_statusModel.
TfrmXMLViewer::~TfrmXMLViewer()
{
    // The bar widget watches the model; it goes first.
    delete m_statusBar;
}

bool TfrmXMLViewer::loadFile(const QString &fileName)
{
    TMyStatusBarBase &bar = *m_statusModel;
    bar.ClearMessages();
    if (!QFileInfo(fileName).isFile()) {
        bar.ShowError(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "), true);
        return false;
    }
    TMyXMLNodeList list;
    // A parser error leaves from here, before the progress starts and before the text box or title
    // changes, so the previous document stays on view.
    list.LoadFromFile(fileName, false);
    // Exactly 50 nodes show no progress; 51 do.
    const bool showProgress = m_progress && list.Count() > ProgressThreshold;
    if (showProgress)
        m_progress->start(list.Count(), QStringLiteral("Processing ") + fileName);
    const QStringList lines = xmlViewerLines(list);
    if (showProgress)
        for (int i = 0; i < lines.size(); ++i)
            m_progress->step();
    m_text->clear();
    m_text->setPlainText(lines.join(u'\n'));
    // Tab stops one "ww" (and the borders) apart, so that levels line up.
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    m_text->setTabStopDistance(m_text->fontMetrics().horizontalAdvance(QStringLiteral("ww")) + 4 * border);
    // The extension is kept in the dump's name: data.xml becomes data.xml_XML_Loaded.txt.
    if (!m_dumpDirectory.isEmpty())
        list.DumpToFile(QDir(m_dumpDirectory).filePath(QFileInfo(fileName).fileName() + QStringLiteral("_XML_Loaded.txt")));
    if (showProgress)
        m_progress->finish();
    const bool valid = hasMeasurementDocType(list);
    // A failed DOCTYPE test adds a message and makes the result false, but the text stays readable
    // in the window.
    if (!valid)
        bar.AddError(InvalidDocType, true);
    setWindowTitle(fileName);
    return valid;
}

bool TfrmXMLViewer::ShowXMLFile(const QString &fileName)
{
    // Tested here as well because loadFile returns false both for a missing file and for one
    // without the DOCTYPE comment, and the window opens for the second. The call below is made for
    // its error message.
    if (!QFileInfo(fileName).isFile()) {
        loadFile(fileName);
        return false;
    }
    const bool valid = loadFile(fileName);
    if (showModal)
        showModal(*this);
    return valid;
}

} // namespace quorimet
