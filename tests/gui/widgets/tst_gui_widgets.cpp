// The small widgets of the main window: the about box, the file drop panel,
// the splash window and the help pages.

#include "widgets/about_box_dlg.h"
#include "widgets/about_form.h"
#include "widgets/help_opener.h"
#include "widgets/panel_wm_drop.h"
#include "widgets/splash_window.h"
#include "widgets/version_strings.h"

#include "build_info.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <memory>

using namespace quorimet;

namespace {

// Sets up each widget in code, drives it through its public calls or hand-made events, and
// compares what its child widgets show or what its signals and callbacks deliver. A slot ending in
// _data supplies the rows its namesake then reads with QFETCH. About box tests configure a
// TAboutBoxDlg first and call createBox after that, since the form is filled from what was set.
// Drop tests send drag events to the native window, splash tests write small JPEG files, and help
// tests put a recording function in the browser's place. Several tests share one temporary
// directory, m_tmp.
const QString helpDir = QStringLiteral(QUORIMET_SOURCE_DIR "/data/help");

// findChild searches all descendants, so a label nested in a panel is found by its object name
// alone. When no descendant of type T has that name the result is null, and the warning puts the
// name in the test log.
template<typename T>
T *child(QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

// A missing label yields a placeholder naming it, so a comparison with real text fails with a
// readable message instead of a null dereference.
QString labelText(QWidget *box, const char *name)
{
    QLabel *label = child<QLabel>(box, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

// The labels that aboutWithoutVersionInformation compares with those of an untouched form.
const char *versionLabels[] = {"lblPgmTitle", "lblFileDesc", "lblCopyright", "lblProdver",
                               "lblFileVer", "lblBuildDateTime"};

VersionStrings sampleStrings()
{
    VersionStrings v;
    v.fileDescription = QStringLiteral("Estimation of software projects");
    v.fileVersion = QStringLiteral("2.4.1.17");
    v.productName = QStringLiteral("Quorimet Test Edition");
    v.legalCopyright = QStringLiteral("(c) 2004 Mireva");
    v.productVersion = QStringLiteral("2.4");
    return v;
}

// Drops carrying these URLs, sent straight to the widget as the window system
// would deliver them.
std::unique_ptr<QMimeData> urlData(const QStringList &urls)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    // The strings are parsed as URLs, so a local path has to be passed in its file: form, as
    // QUrl::fromLocalFile(...).toString() gives it.
    for (const QString &u : urls)
        list.append(QUrl(u));
    data->setUrls(list);
    return data;
}

} // namespace

// Qt Test calls the private slots in declaration order, with initTestCase ahead of the tests; if
// that one fails, the tests are not run.
class TestGuiWidgets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void aboutMemo_data();
    void aboutMemo();
    void aboutHeadingAndTitle_data();
    void aboutHeadingAndTitle();
    void aboutTitlePanelFitsTitle();
    void aboutVersionLines();
    void aboutCompiledInVersion();
    void aboutWithoutVersionInformation_data();
    void aboutWithoutVersionInformation();
    void aboutOkFocusedAndExecuteResult();

    void dropPanel_data();
    void dropPanel();
    void dropPanelNeverAnswersMove_data();
    void dropPanelNeverAnswersMove();

    void splashSizedToPicture_data();
    void splashSizedToPicture();
    void splashPaintsPicture();

    void helpContextPages_data();
    void helpContextPages();
    void helpFallbacks();
    void helpLinksResolve();

private:
    // Lives as long as the test object and is deleted with it. The tests use different file names
    // in it, and helpFallbacks relies on it holding no help pages.
    QTemporaryDir m_tmp;
};

void TestGuiWidgets::initTestCase()
{
    // An invalid directory would make every path built from m_tmp useless, so the run stops here.
    QVERIFY(m_tmp.isValid());
}

// ---------------------------------------------------------------- about box

void TestGuiWidgets::aboutMemo_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("height");

    // The leading @ is taken as a marker: it switches the text to left alignment and does not
    // appear in it.
    QTest::newRow("@ means left aligned") << QStringLiteral("@first line") << true
                                          << QStringLiteral("first line") << int(Qt::AlignLeft) << 19;
    // Without the marker the text is centred. The \r\n pair comes back as a single \n, because
    // toPlainText joins the document's blocks with \n.
    QTest::newRow("two lines centred")
        << QStringLiteral("Database version: 7\r\nDatabase directory: /data/estimates") << true
        << QStringLiteral("Database version: 7\nDatabase directory: /data/estimates")
        << int(Qt::AlignHCenter) << 38;
    // The marker counts only at the very start of the content. The second @ stays as ordinary
    // text, and its line is left aligned like the first.
    QTest::newRow("two lines left, @ only on the first")
        << QStringLiteral("@one\n@two") << true << QStringLiteral("one\n@two") << int(Qt::AlignLeft) << 38;
    // Were the closing \r\n kept, the memo would hold a third, empty line and be 57 high rather
    // than 38.
    QTest::newRow("final line break adds no line") << QStringLiteral("a\r\nb\r\n") << true
                                                   << QStringLiteral("a\nb") << int(Qt::AlignHCenter) << 38;
    QTest::newRow("three lines") << QStringLiteral("x\ny\nz") << true << QStringLiteral("x\ny\nz")
                                 << int(Qt::AlignHCenter) << 57;
    // Text, alignment and height are fillers here: the test returns after checking visibility when
    // nothing is shown.
    QTest::newRow("empty hides the area") << QString() << false << QString() << 0 << 0;
}

void TestGuiWidgets::aboutMemo()
{
    QFETCH(QString, content);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, height);

    TAboutBoxDlg dlg;
    dlg.setMemoContent(content);
    // createBox hands over a form the caller has to delete, so every test wraps it in a
    // unique_ptr.
    std::unique_ptr<TfrmAbout> box(dlg.createBox());
    box->show();
    // Heights and visibility are checked only after exposure: before the window is shown its
    // layout need not be final, and isVisible is false for a child of a hidden window.
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    QTextEdit *memo = child<QTextEdit>(box.get(), "Memo1");
    QVERIFY(memo);
    QCOMPARE(memo->isVisible(), shown);
    if (!shown)
        return;
    QVERIFY(memo->isReadOnly());
    QCOMPARE(memo->toPlainText(), text);
    // The client area holds exactly the lines, and all of them fit.
    QCOMPARE(memo->viewport()->height(), height);
    // The viewport height alone would not reveal text that is taller than the area and has to be
    // scrolled.
    QVERIFY(memo->document()->size().height() <= height);
    // Alignment belongs to each text block, and each line is a block, so all of them are checked.
    // The mask removes the vertical bits before the comparison.
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        QCOMPARE(int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void TestGuiWidgets::aboutHeadingAndTitle_data()
{
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("pgmTitle");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");

    const QString product = sampleStrings().productName;
    // With no program title the label falls back to the product name, while an empty heading
    // simply leaves the window caption empty.
    QTest::newRow("nothing set") << QString() << QString() << QString() << product;
    QTest::newRow("heading") << QStringLiteral("About this program") << QString()
                             << QStringLiteral("About this program") << product;
    QTest::newRow("program title") << QString() << QStringLiteral("Quorimet Special") << QString()
                                   << QStringLiteral("Quorimet Special");
    // Both values are set and neither influences the other: the heading goes to the caption only,
    // the program title to the label only.
    QTest::newRow("both") << QStringLiteral("Info") << QStringLiteral("Estimator") << QStringLiteral("Info")
                          << QStringLiteral("Estimator");
}

void TestGuiWidgets::aboutHeadingAndTitle()
{
    QFETCH(QString, heading);
    QFETCH(QString, pgmTitle);
    QFETCH(QString, caption);
    QFETCH(QString, title);

    TAboutBoxDlg dlg;
    // The sample strings supply the product name that the fallback rows expect; otherwise the
    // compiled-in name would appear.
    dlg.setVersionStrings(sampleStrings());
    // The setters are called even with empty strings, so the rows also show that an empty value
    // counts as not set.
    dlg.setHeading(heading);
    dlg.setPgmTitle(pgmTitle);
    std::unique_ptr<TfrmAbout> box(dlg.createBox());
    QCOMPARE(box->windowTitle(), caption);
    QCOMPARE(labelText(box.get(), "lblPgmTitle"), title);
}

void TestGuiWidgets::aboutTitlePanelFitsTitle()
{
    TAboutBoxDlg dlg;
    dlg.setPgmTitle(QStringLiteral("A rather long program title for the box"));
    std::unique_ptr<TfrmAbout> box(dlg.createBox());
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    QFrame *panel = child<QFrame>(box.get(), "pnlPgmTitle");
    QLabel *title = child<QLabel>(box.get(), "lblPgmTitle");
    QVERIFY(panel && title);
    // The panel width follows the text: its advance in the label's own font plus 10 pixels.
    // Measuring with another font would give a different width.
    QCOMPARE(panel->width(), QFontMetrics(title->font()).horizontalAdvance(title->text()) + 10);
    // Centred in the box, the title centred in its panel.
    QVERIFY(qAbs(panel->geometry().center().x() - box->rect().center().x()) <= 1);
    // The alignment flag centres the text within the label; the next check makes sure the label
    // itself lies inside the panel.
    QVERIFY(title->alignment() & Qt::AlignHCenter);
    // The title's geometry is relative to the panel, the panel's to the box, so the title is moved
    // by the panel's position first. A title at (5, 2) in a panel at (40, 10) is compared as (45,
    // 12).
    QVERIFY(panel->geometry().contains(title->geometry().translated(panel->pos())));
    // The copyright line is centred in the box.
    QLabel *copyright = child<QLabel>(box.get(), "lblCopyright");
    QVERIFY(copyright->alignment() & Qt::AlignHCenter);
    // One pixel of tolerance, because QRect::center works in whole pixels and an even and an odd
    // width cannot share an exact centre.
    QVERIFY(qAbs(copyright->geometry().center().x() - box->rect().center().x()) <= 1);
}

void TestGuiWidgets::aboutVersionLines()
{
    // An ordinary file plays the program; for the build line only its modification time matters,
    // not its content.
    const QString program = m_tmp.filePath(QStringLiteral("quorimet-program"));
    {
        QFile f(program);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("binary");
        // The buffered bytes must reach the file before its time is set, or writing them later
        // would move the modification time to the present.
        QVERIFY(f.flush());
        QVERIFY(f.setFileTime(QDateTime(QDate(2004, 3, 5), QTime(14, 3, 22)),
                              QFileDevice::FileModificationTime));
    }

    TAboutBoxDlg dlg;
    dlg.setVersionStrings(sampleStrings());
    dlg.setProgramFile(program);
    std::unique_ptr<TfrmAbout> box(dlg.createBox());

    // No program title was set, so the product name fills this label.
    QCOMPARE(labelText(box.get(), "lblPgmTitle"), QStringLiteral("Quorimet Test Edition"));
    QCOMPARE(labelText(box.get(), "lblFileDesc"), QStringLiteral("Estimation of software projects"));
    QCOMPARE(labelText(box.get(), "lblCopyright"), QStringLiteral("(c) 2004 Mireva"));
    QCOMPARE(labelText(box.get(), "lblProdver"), QStringLiteral("Product Version: 2.4"));
    QCOMPARE(labelText(box.get(), "lblFileVer"), QStringLiteral("File Version: 2.4.1.17"));
    QCOMPARE(labelText(box.get(), "lblBuildDateTime"),
             QStringLiteral("Built on: 2004 March 05,Friday 14:03:22"));

    // A lookup by resource name gives the same lines.
    TAboutBoxDlg byName;
    const VersionStrings v = sampleStrings();
    // The strings are captured by value, so the callback keeps its own copy and does not depend on
    // the local variable.
    byName.setVersionLookup([v](const QString &name) {
        if (name == QLatin1String("FileVersion"))
            return v.fileVersion;
        if (name == QLatin1String("ProductVersion"))
            return v.productVersion;
        if (name == QLatin1String("ProductName"))
            return v.productName;
        return QString();
    });
    byName.setProgramFile(program);
    std::unique_ptr<TfrmAbout> box2(byName.createBox());
    QCOMPARE(labelText(box2.get(), "lblFileVer"), QStringLiteral("File Version: 2.4.1.17"));
    QCOMPARE(labelText(box2.get(), "lblProdver"), QStringLiteral("Product Version: 2.4"));
    QCOMPARE(labelText(box2.get(), "lblPgmTitle"), QStringLiteral("Quorimet Test Edition"));
}

void TestGuiWidgets::aboutCompiledInVersion()
{
    // Without being told otherwise the box shows the program's own version,
    // which comes from the build, and the running program's build time.
    TAboutBoxDlg dlg;
    std::unique_ptr<TfrmAbout> box(dlg.createBox());
    QCOMPARE(labelText(box.get(), "lblPgmTitle"), QStringLiteral("Quorimet"));
    // The preprocessor joins the macro to the literal, which works only while QUORIMET_VERSION is
    // itself a string literal.
    QCOMPARE(labelText(box.get(), "lblFileVer"), QStringLiteral("File Version: " QUORIMET_VERSION));
    QCOMPARE(labelText(box.get(), "lblProdver"), QStringLiteral("Product Version: " QUORIMET_VERSION));
    // The exact wording of these two is left open; they only have to be filled.
    QVERIFY(!labelText(box.get(), "lblFileDesc").isEmpty());
    QVERIFY(!labelText(box.get(), "lblCopyright").isEmpty());
    const QString built = labelText(box.get(), "lblBuildDateTime");
    // The build time of the test program is not known in advance, so only the form is checked:
    // four-digit year, month name, two-digit day, a comma without a space, weekday and time, as in
    // "2004 March 05,Friday 14:03:22".
    QVERIFY2(QRegularExpression(QStringLiteral("^Built on: \\d{4} [A-Z][a-z]+ \\d\\d,[A-Z][a-z]+day "
                                               "\\d\\d:\\d\\d:\\d\\d$"))
                 .match(built)
                 .hasMatch(),
             qPrintable(built));
}

void TestGuiWidgets::aboutWithoutVersionInformation_data()
{
    QTest::addColumn<bool>("byLookup");
    // Two ways to have no version information: a set of empty strings, and a lookup that answers
    // every name with a null string.
    QTest::newRow("no strings") << false;
    QTest::newRow("lookup knows nothing") << true;
}

void TestGuiWidgets::aboutWithoutVersionInformation()
{
    QFETCH(bool, byLookup);

    // A form created directly and never filled, so its labels keep their design texts as the
    // reference.
    TfrmAbout design;
    TAboutBoxDlg dlg;
    if (byLookup)
        dlg.setVersionLookup([](const QString &) { return QString(); });
    else
        dlg.setVersionStrings(VersionStrings());
    // The program file exists, but without version information not even the
    // build line changes.
    dlg.setProgramFile(QCoreApplication::applicationFilePath());
    // The program file and its time are available, so an unchanged build line can only come from
    // the absent version strings.
    std::unique_ptr<TfrmAbout> box(dlg.createBox());
    for (const char *name : versionLabels)
        QCOMPARE(labelText(box.get(), name), labelText(&design, name));
    // The design text ends in a space with no date after it.
    QCOMPARE(labelText(box.get(), "lblBuildDateTime"), QStringLiteral("Built on: "));
}

void TestGuiWidgets::aboutOkFocusedAndExecuteResult()
{
    TAboutBoxDlg dlg;
    {
        std::unique_ptr<TfrmAbout> box(dlg.createBox());
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // focusWidget names the child that has or would get the focus in this window, so the check
        // does not depend on the desktop making the window active.
        QCOMPARE(box->focusWidget(), child<QPushButton>(box.get(), "OKButton"));
    }

    // Execute shows the box modally; OK gives true, any other close false.
    bool clicked = false;
    // Execute does not return until the box closes, so the click is queued beforehand and runs
    // inside the modal event loop.
    QTimer::singleShot(0, [&clicked] {
        QWidget *modal = QApplication::activeModalWidget();
        QPushButton *ok = modal ? modal->findChild<QPushButton *>(QStringLiteral("OKButton")) : nullptr;
        if (ok) {
            clicked = true;
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    QVERIFY(dlg.Execute());
    // Shows that the true result came from the OK button and not from some other way out.
    QVERIFY(clicked);

    // Closing the window directly takes the path that does not go through OK.
    QTimer::singleShot(0, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QVERIFY(!dlg.Execute());
    // No modal box may stay behind, as it would block input to the other windows.
    QVERIFY(!QApplication::activeModalWidget());
}

// ---------------------------------------------------------------- drop panel

void TestGuiWidgets::dropPanel_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QStringList>("delivered"); // empty: the drop is refused

    // Only the paths are used, the files are never created. The space in the first name has to
    // survive the way into a URL and back.
    const QString a = m_tmp.filePath(QStringLiteral("measure one.xml"));
    const QString b = m_tmp.filePath(QStringLiteral("export.xml"));
    const QString urlA = QUrl::fromLocalFile(a).toString();
    const QString urlB = QUrl::fromLocalFile(b).toString();
    const QString web = QStringLiteral("https://example.org/data.xml");

    // The order is not alphabetical, "measure one.xml" before "export.xml", so a panel that sorted
    // the files would fail.
    QTest::newRow("local files, in order") << true << true << QStringList{urlA, urlB} << QStringList{a, b};
    // One local file is enough for the drag to be accepted; the web address is left out of the
    // delivered list.
    QTest::newRow("only the local files of a mixed drag")
        << true << true << QStringList{web, urlB} << QStringList{b};
    QTest::newRow("no local file") << true << true << QStringList{web} << QStringList{};
    QTest::newRow("drops not switched on") << false << true << QStringList{urlA} << QStringList{};
    // Drops are switched on, yet without a connection to the signal the panel still refuses.
    QTest::newRow("nobody listening") << true << false << QStringList{urlA} << QStringList{};
}

void TestGuiWidgets::dropPanel()
{
    QFETCH(bool, enabled);
    QFETCH(bool, listening);
    QFETCH(QStringList, urls);
    QFETCH(QStringList, delivered);

    // A window holding the panel, which holds a label: files dropped on the
    // label reach the panel, as on the tool bar's project selector.
    QWidget window;
    window.resize(300, 200);
    // The window owns the panel and the panel owns the label, so neither is deleted by hand.
    auto *panel = new TPanelWM_Drop(&window);
    panel->setGeometry(50, 50, 200, 100);
    auto *label = new QLabel(QStringLiteral("Project:"), panel);
    label->setGeometry(10, 10, 100, 30);
    QCOMPARE(panel->frameWidth(), 0);
    // Drops are off until asked for; without this default the row with drops off would prove less.
    QVERIFY(!panel->fileDropsEnabled());
    panel->setFileDropsEnabled(enabled);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<QStringList> received;
    QObject *sender = nullptr;
    if (listening) {
        // The connection is made only for listening rows, because its existence decides whether
        // the panel accepts.
        connect(panel, &TPanelWM_Drop::OnWMDropFileMessage, this, [&](const QStringList &files) {
            received.append(files);
            // The qualified call is needed since the local variable hides the member function. It
            // gives a result only while the slot runs, with this test object as receiver.
            sender = QObject::sender();
        });
    }

    // The events the window system sends to the window while a file manager
    // drags over it and drops.
    const bool accept = !delivered.isEmpty();
    // The events keep a plain pointer to the data, so it has to outlive all of them.
    const auto data = urlData(urls);
    // In window coordinates: the panel starts at (50, 50) and the label at (10, 10) inside it, so
    // the label covers x 60 to 159 and y 60 to 89. Both (70, 70) and the move to (75, 75) lie on
    // it.
    const QPoint onLabel(70, 70);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    // The native window exists only once the widget has been shown.
    QWindow *handle = window.windowHandle();
    QVERIFY(handle);

    // Sent to the native window rather than the panel, so Qt itself looks for the widget under the
    // pointer and passes from the label to its parent. Enter has to come before move and drop, as
    // it establishes the drag's target.
    QDragEnterEvent enter(onLabel, offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QCOMPARE(enter.isAccepted(), accept);

    QDragMoveEvent over(onLabel + QPoint(5, 5), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &over);
    QCOMPARE(over.isAccepted(), accept);

    if (accept) {
        QDropEvent drop(QPointF(onLabel), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &drop);
        QVERIFY(drop.isAccepted());
        // Two dropped files still make one signal, with the whole list in it.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first(), delivered);
        QCOMPARE(sender, panel);
    } else {
        // Even a drop delivered to the panel itself changes nothing.
        QDropEvent drop(QPointF(20, 20), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        // This bypasses the search for a target and the enter event, so the panel's own drop
        // handler has to refuse. The position is in panel coordinates here.
        QCoreApplication::sendEvent(panel, &drop);
        QVERIFY(!drop.isAccepted());
        QVERIFY(received.isEmpty());
    }
}

void TestGuiWidgets::dropPanelNeverAnswersMove_data()
{
    QTest::addColumn<int>("offered");
    QTest::addColumn<int>("answer");
    // As long as another action is offered, that one is reported and the move is passed over.
    QTest::newRow("copy or move: copy") << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::CopyAction);
    QTest::newRow("link or move: link") << int(Qt::LinkAction | Qt::MoveAction) << int(Qt::LinkAction);
    // With nothing but a move on offer the drop is still accepted and delivered, but the reported
    // action is IgnoreAction.
    QTest::newRow("move only: nothing happened") << int(Qt::MoveAction) << int(Qt::IgnoreAction);
}

void TestGuiWidgets::dropPanelNeverAnswersMove()
{
    // The panel only reads the files: a file manager offering a move must not
    // be told that the files moved, or it would delete them.
    QFETCH(int, offered);
    QFETCH(int, answer);

    // Here the panel is a window of its own, so the events go to its own handle.
    TPanelWM_Drop panel;
    panel.resize(100, 100);
    panel.setFileDropsEnabled(true);
    QStringList got;
    connect(&panel, &TPanelWM_Drop::OnWMDropFileMessage, this, [&](const QStringList &f) { got = f; });
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));

    const QString file = m_tmp.filePath(QStringLiteral("keep.xml"));
    const auto data = urlData({QUrl::fromLocalFile(file).toString()});
    const auto actions = Qt::DropActions(offered);
    QWindow *handle = panel.windowHandle();

    QDragEnterEvent enter(QPoint(5, 5), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
    QCOMPARE(int(drop.dropAction()), answer);
    // The file arrives whichever action was reported, also in the row answering IgnoreAction.
    QCOMPARE(got, QStringList{file});
}

// ---------------------------------------------------------------- splash

void TestGuiWidgets::splashSizedToPicture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QSize>("size");

    const QString jpeg = m_tmp.filePath(QStringLiteral("odd.jpg"));
    // Width and height are unequal and differ from the 480 by 300 used without a picture, so
    // swapped or default sizes are noticed.
    QImage image(321, 123, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    QVERIFY(image.save(jpeg, "JPEG"));

    const QString garbage = m_tmp.filePath(QStringLiteral("broken.jpg"));
    {
        QFile f(garbage);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The name promises a JPEG but the content cannot be decoded. Leaving the block closes the
        // file, so the text is on disk before the splash reads it.
        f.write("this is not a picture");
    }

    const QString shipped = QStringLiteral(QUORIMET_SOURCE_DIR "/data/")
        + QLatin1String(TfrmQuorimetSplash::PictureFile);
    QImage shippedImage(shipped);
    QVERIFY2(!shippedImage.isNull(), qPrintable(shipped));
    // imageFormat looks at the content, so a picture of another kind renamed to .jpg would fail.
    QCOMPARE(QString::fromLatin1(QImageReader::imageFormat(shipped)), QStringLiteral("jpeg"));

    QTest::newRow("a JPEG picture") << jpeg << true << QSize(321, 123);
    QTest::newRow("the shipped start picture") << shipped << true << shippedImage.size();
    // A missing file and an unreadable one end alike: no picture, and a window of 480 by 300.
    QTest::newRow("missing file") << m_tmp.filePath(QStringLiteral("none.jpg")) << false << QSize(480, 300);
    QTest::newRow("not a picture") << garbage << false << QSize(480, 300);
}

void TestGuiWidgets::splashSizedToPicture()
{
    QFETCH(QString, path);
    QFETCH(bool, picture);
    QFETCH(QSize, size);

    TfrmQuorimetSplash splash(path);
    QCOMPARE(splash.windowTitle(), QStringLiteral("Quorimet - Calculate project costs"));
    // The answer is already there after construction, before the window is shown.
    QCOMPARE(splash.hasPicture(), picture);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QCOMPARE(splash.size(), size);
}

void TestGuiWidgets::splashPaintsPicture()
{
    const QString path = m_tmp.filePath(QStringLiteral("halves.jpg"));
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(QColor(20, 40, 200));
    // The left half, x 0 to 99, stays blue and the right half, x 100 to 199, becomes yellow, so a
    // mirrored or missing picture gives wrong colours.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            image.setPixelColor(x, y, QColor(250, 220, 20));
    QVERIFY(image.save(path, "JPEG", 95));

    TfrmQuorimetSplash splash(path);
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    const QImage shot = splash.grab().toImage();
    // JPEG does not keep colours exactly, so each channel may be off by up to 23. The two halves
    // differ by at least 180 in every channel and cannot be confused.
    auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
    };
    // Both points lie 70 pixels from the edge between the halves, away from where compression
    // blends the colours.
    QVERIFY(near(shot.pixelColor(30, 50), QColor(20, 40, 200)));
    QVERIFY(near(shot.pixelColor(170, 50), QColor(250, 220, 20)));
}

// ---------------------------------------------------------------- help

void TestGuiWidgets::helpContextPages_data()
{
    QTest::addColumn<int>("context");
    for (int c : {3, 4, 5, 6, 7, 8, 9, 10, 13, 36, 9999})
        QTest::newRow(qPrintable(QString::number(c))) << c;
}

void TestGuiWidgets::helpContextPages()
{
    QFETCH(int, context);

    HelpOpener help;
    help.setHelpDirectory(helpDir);
    QList<QUrl> opened;
    // Records the URL in place of starting a browser; returning true reports that opening worked.
    help.setUrlOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });

    // Each context has a page of its own, not the index standing in.
    const QString own = QDir(helpDir).absoluteFilePath(QString::number(context) + QStringLiteral(".html"));
    // Context 36, for example, must give 36.html in the help directory as an absolute path.
    QCOMPARE(help.pageForContext(context), own);
    QVERIFY(QFileInfo(own).isFile());
    QVERIFY(help.showContext(context));
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(own)});

    // The build tree carries the same page beside the program.
    QVERIFY(QFileInfo(QStringLiteral(QUORIMET_BIN_DIR "/") + QLatin1String(HelpOpener::HelpFolder) + u'/'
                      + QString::number(context) + QStringLiteral(".html"))
                .isFile());
}

void TestGuiWidgets::helpFallbacks()
{
    QList<QUrl> opened;
    bool answer = true;
    // Captures by reference, so setting answer to false later changes what every opener holding
    // this function gets, and all of them add to the same list.
    auto recorder = [&](const QUrl &url) {
        opened.append(url);
        return answer;
    };

    HelpOpener help;
    help.setHelpDirectory(helpDir);
    help.setUrlOpener(recorder);

    // A context without a page of its own opens the contents.
    const QString index = QDir(helpDir).absoluteFilePath(QString::fromLatin1(HelpOpener::IndexPage));
    QCOMPARE(help.pageForContext(12345), index);
    QVERIFY(help.showContext(12345));
    // The list keeps growing through these steps, so only the newest entry is compared.
    QCOMPARE(opened.last(), QUrl::fromLocalFile(index));

    // The pages of the Help menu exist.
    for (const char *page : {HelpOpener::IndexPage, HelpOpener::HelpOnHelpPage, HelpOpener::TopicsPage}) {
        // The page name serves as the failure message, telling which of the three is missing.
        QVERIFY2(help.showPage(QString::fromLatin1(page)), page);
        QCOMPARE(opened.last(), QUrl::fromLocalFile(help.pagePath(QString::fromLatin1(page))));
    }

    // A missing page is not handed to the browser.
    opened.clear();
    QVERIFY(!help.showPage(QStringLiteral("no_such_page.html")));
    QVERIFY(opened.isEmpty());

    // The browser failing is reported.
    answer = false;
    // Page 3 exists, so the opener is reached and its false comes back as the result.
    QVERIFY(!help.showContext(3));
    // One attempt only: a failing browser is not tried again with the index.
    QCOMPARE(opened.size(), 1);

    // Without a help directory nothing opens.
    HelpOpener none;
    opened.clear();
    none.setUrlOpener(recorder);
    // The recorder is in place, so an attempt to open anything would show up in the list.
    QVERIFY(!none.showContext(3));
    QVERIFY(!none.showPage(QString::fromLatin1(HelpOpener::IndexPage)));
    QVERIFY(opened.isEmpty());

    // A directory without pages: nothing to open, not even the index.
    HelpOpener empty;
    empty.setHelpDirectory(m_tmp.path());
    empty.setUrlOpener(recorder);
    QVERIFY(!empty.showContext(3));
    QVERIFY(opened.isEmpty());
}

// The pattern captures the file part of each href or src: "3.html#cost" gives 3.html. Values
// containing a colon, such as web addresses, and bare anchors like "#top" do not match and are not
// checked.
void TestGuiWidgets::helpLinksResolve()
{
    // Every link and style sheet a page names is shipped with it.
    const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"#:]+)(?:#[^\"]*)?\""));
    int pages = 0;
    // Subdirectories are not entered, so each page lies directly in helpDir and its relative links
    // can be resolved against that directory.
    QDirIterator it(helpDir, {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext()) {
        const QString page = it.next();
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(QStringLiteral("<title>")), qPrintable(page));
        auto m = ref.globalMatch(text);
        while (m.hasNext()) {
            const QString target = m.next().captured(1);
            QVERIFY2(QFileInfo(QDir(helpDir).absoluteFilePath(target)).isFile(),
                     qPrintable(page + QStringLiteral(" -> ") + target));
        }
        ++pages;
    }
    // With an empty or wrong directory the loop would check nothing and the test would pass.
    QVERIFY(pages > 0);
}

QTEST_MAIN(TestGuiWidgets)
#include "tst_gui_widgets.moc"
