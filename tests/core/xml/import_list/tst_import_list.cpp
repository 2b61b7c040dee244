// The import file list: its entries and their parts, the three ways of adding
// files with their different rules, marks and the enabled state, the stored
// form (also through the workspace's saving and loading on a change of
// project), and the imports of the selected and the marked entries with their
// messages and the finishing step. The imports themselves are fakes here,
// except the productivity CSV import, whose posts clear the status bar.

#include "table_fixture.h"

#include "database/change_notifier.h"
#include "database/data_module.h"
#include "base/abort.h"
#include "base/errors.h"
#include "database/projects.h"
#include "base/run_action.h"
#include "base/user_settings.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/productivity_csv.h"
#include "tables/productivity_rows.h"
#include "database/change_notifier.h"
#include "xml/import_list.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// A view without widgets. It ignores the display calls and keeps the last project list it was
// given, so that a test can turn a project name into the selector position that the workspace's
// ChangeProject is called with.
class QuietView : public StartupView
{
public:
    void hideActionsExceptDatabaseAndHelp() override {}
    void showAllActions() override {}
    void setDatabaseCaption(const QString &) override {}
    void acceptFileDrops() override {}
    // Stands for the project selector: shows the workspace's project list.
    void follow(Workspace &ws)
    {
        // The lambda holds a plain pointer to this view while the workspace is the connection's
        // context. The connection ends with the workspace, not with the view, so the view has to
        // exist for as long as project lists are announced.
        QObject::connect(&ws, &Workspace::projectListChanged, &ws,
                         [this](const QList<ProjectEntry> &list, int sel) { fillProjectSelector(list, sel); });
    }
    // The whole list is replaced each time, so positions found by entryOf are valid only until the
    // next announcement. Look a name up again after a project was created or removed. The selected
    // position is dropped.
    void fillProjectSelector(const QList<ProjectEntry> &list, int) { projects = list; }
    void restoreWindowGeometry() override {}
    void closeSplash() override {}
    void restorePanelSizes() override {}
    void showNewProjectMode(bool) override {}

    // Gives the position in the selector, not the project's number in the database; that number is
    // the index member of the entry at this position. The first exact match wins, and -1 means
    // that no project has the name.
    int entryOf(const QString &name) const
    {
        for (int i = 0; i < projects.size(); ++i)
            if (projects.at(i).name == name)
                return i;
        return -1;
    }

    QList<ProjectEntry> projects;
};

// An entry as text for comparisons: "[x] text" marked, "[ ] text" unmarked,
// "(disabled)" appended for a disabled entry.
QString shown(const ImportEntry &e)
{
    // An unmarked, disabled entry with the text "A - /f1.xml" becomes "[ ] A - /f1.xml
    // (disabled)". Both flags are in the text, so one string comparison checks the entry
    // completely.
    return (e.marked ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + e.text
           + (e.enabled ? QString() : QStringLiteral(" (disabled)"));
}

// Keeps the order of the entries, so that comparing the result with a literal list checks the
// sorting as well as the contents.
QStringList shown(const QList<ImportEntry> &entries)
{
    QStringList list;
    for (const ImportEntry &e : entries)
        list << shown(e);
    return list;
}

} // namespace

// Each test function works on a new ImportFileList over m_lines. The callbacks set by wireFakes
// write to m_log, so a test can compare which files were handed on and in which order, and
// m_failures decides beforehand which of them fail.
class TestImportList : public QObject
{
    Q_OBJECT

    TableFixture f;
    // Replaced before each test, which also deletes the folder of the test before with its files.
    std::unique_ptr<QTemporaryDir> m_files;
    // The stored lines that the list under test reads and writes. Tests change them directly to
    // play a loaded project. They are declared before m_list because the list goes on using them
    // and has to be destroyed first.
    QStringList m_lines;
    std::unique_ptr<ImportFileList> m_list;
    // Calls of the fakes as "kind:file name" and the end of the imports as "importsDone", in the
    // order they happened.
    QStringList m_log;
    // What the fake imports answer, by file name (without directory); files
    // not named succeed.
    QHash<QString, QString> m_failures;

    // Builds the full path in native form without creating anything, so it also serves for files
    // that are meant to be missing. The form is the same as the one writeFile returns, so both can
    // be compared with the paths shown in entries and messages.
    QString path(const QString &rel) const { return QDir::toNativeSeparators(m_files->filePath(rel)); }

    // Creates missing parent folders, so "in/sub/b.XML" can be written straight away, and replaces
    // an existing file. It returns the native path, as entries and messages show it.
    QString writeFile(const QString &rel, const QByteArray &content)
    {
        const QString file = m_files->filePath(rel);
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The file is closed when this object goes out of scope, so the content is complete on
        // disk by the time the caller uses the returned path. A failed open ends the whole run,
        // since the check macros of the test library cannot be used in a function that returns a
        // value.
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(file));
        out.write(content);
        return QDir::toNativeSeparators(file);
    }

    // A measurement file whose DOCTYPE name and product are given.
    QString writeMeasurement(const QString &rel, const QString &doctype, const QString &product)
    {
        // %1 stands twice and both places get the DOCTYPE name. With "XENTITY" and "PROD1" the
        // second line reads <!--DOCTYPE XENTITY SYSTEM "XENTITY.xsd"--> and the header holds
        // Product="PROD1", from which the list makes the entry head "XENTITY(PROD1)".
        return writeFile(rel, QStringLiteral("<?xml version=\"1.0\"?>\r\n<!--DOCTYPE %1 SYSTEM \"%1.xsd\"-->\r\n"
                                             "<ROOT>\r\n<HEADER Product=\"%2\"/>\r\n</ROOT>\r\n")
                                  .arg(doctype, product)
                                  .toUtf8());
    }

    // An empty product is written as NULL, which is how the tests make a project without a
    // product. The update goes to the record of f.project, so that number has to be set before the
    // call.
    void setProduct(const QString &product)
    {
        f.db.exec(QStringLiteral("update ProductProjects set Product_Name_Short = :s where Project_Index = :p"),
                  {{QStringLiteral("s"), product.isEmpty() ? QVariant() : QVariant(product)}, {QStringLiteral("p"), f.project}});
    }

    // The call is logged before the outcome is chosen, so failing imports appear in m_log too. The
    // lookup goes by the bare file name: two files of the same name in different folders share one
    // outcome. An entry in m_failures gives a failed result with its text, otherwise the default
    // result counts as success.
    Result fake(const QString &kind, const QString &file)
    {
        const QString name = QFileInfo(file).fileName();
        m_log << kind + u':' + name;
        if (m_failures.contains(name))
            return {false, m_failures.value(name)};
        return {};
    }

    void wireFakes(ImportFileList &list)
    {
        // The callbacks use the test object's log and failure table directly, so a test may fill
        // m_failures after this call and still affect the next import. A test that needs other
        // behaviour assigns its own function over one of these.
        list.importMeasurement = [this](const QString &file) { return fake(QStringLiteral("measurement"), file); };
        list.importCsv = [this](const QString &file) { return fake(QStringLiteral("csv"), file); };
        // Answers yes or no instead of a result with a text. A name in m_failures means that the
        // viewer did not accept the file, whatever text is stored with it.
        list.showXmlFile = [this](const QString &file) {
            m_log << QStringLiteral("show:") + QFileInfo(file).fileName();
            return !m_failures.contains(QFileInfo(file).fileName());
        };
        QObject::connect(&list, &ImportFileList::importsDone, &list, [this] { m_log << QStringLiteral("importsDone"); });
    }

    // Runs the operation and gives back the text of the error that stopped it, or "<ran>" if it
    // came to its end. Expected stops can therefore stand in a data column next to the normal
    // case.
    QString stopped(const std::function<void()> &operation) { return f.stopped(operation, QStringLiteral("<ran>")); }

    QStringList collected() const { return currentCollectedMessages(f.statusBar); }

    // What one finishing step leaves in m_log. Expected logs append it, which checks that the
    // imports end with exactly one announcement after the last file.
    static inline const QStringList FinishSteps{u"importsDone"_s};

private Q_SLOTS:
    void initTestCase()
    {
        // Fixes the number and date formats, so that texts with numbers do not depend on the
        // settings of the machine the tests run on.
        QLocale::setDefault(QLocale::c());
        // If the template cannot be built, the test library skips the test functions altogether
        // instead of letting each fail on a missing database.
        QVERIFY(f.buildTemplate());
    }

    void init()
    {
        // The order matters: the project must exist before setProduct, which updates the record of
        // f.project, and m_lines is emptied before the new list is made over it. Tests start with
        // the product PROD1 and an empty list.
        f.fresh();
        m_files = std::make_unique<QTemporaryDir>();
        f.project = f.addProject(QStringLiteral("Alpha"));
        setProduct(QStringLiteral("PROD1"));
        m_lines.clear();
        m_log.clear();
        m_failures.clear();
        // Made without user settings; the test of the dialog's options passes its own to a second
        // list.
        m_list = std::make_unique<ImportFileList>(m_lines, f.context());
        wireFakes(*m_list);
    }

    // --- entries and headers ------------------------------------------------------------

    void headerParts_data()
    {
        // The kind is what follows the first letter, up to the parenthesis: "XENTITY(PROD1)" gives
        // "ENTITY". A header belongs to a measurement file only if that remainder is exactly
        // "ENTITY", so exactly one letter must stand before it and the case counts.
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("measurement");
        QTest::newRow("one letter and ENTITY") << "XENTITY(PROD1)" << "ENTITY" << "PROD1" << true;
        QTest::newRow("ENTITY alone") << "ENTITY(PROD1)" << "NTITY" << "PROD1" << false;
        QTest::newRow("two letters and ENTITY") << "XXENTITY(PROD1)" << "XENTITY" << "PROD1" << false;
        QTest::newRow("no product") << "XENTITY" << "ENTITY" << "" << true;
        QTest::newRow("product trimmed") << "XENTITY(  My prod )" << "ENTITY" << "My prod" << true;
        // Without a closing parenthesis the rest of the header is the product, and the header
        // still counts as a measurement.
        QTest::newRow("product without closing parenthesis") << "XENTITY(PRO" << "ENTITY" << "PRO" << true;
        QTest::newRow("lower case entity") << "Xentity(P)" << "entity" << "P" << false;
        QTest::newRow("project file") << "QUORIMET_PROJECT" << "UORIMET_PROJECT" << "" << false;
        // Of the 26 letters the first is dropped and the next 20 are kept, B to U. The product is
        // found all the same, so the cut must not be made before the parenthesis is looked for.
        QTest::newRow("kind cut to 20") << "ABCDEFGHIJKLMNOPQRSTUVWXYZ(P)" << "BCDEFGHIJKLMNOPQRSTU" << "P" << false;
        QTest::newRow("empty") << "" << "" << "" << false;
    }
    void headerParts()
    {
        QFETCH(QString, header);
        QFETCH(QString, kind);
        QFETCH(QString, product);
        QFETCH(bool, measurement);
        QCOMPARE(importHeaderKind(header), kind);
        QCOMPARE(importHeaderProduct(header), product);
        QCOMPARE(isMeasurementHeader(header), measurement);
    }

    void entryParts_data()
    {
        // The file is the part behind the " - " separator. The next rows put a second separator
        // into the header and into the path: cutting at the first one would break "XENTITY(A - B)
        // - /data/a.xml", cutting at the last one "KLOC - /my - files/p.csv".
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<bool>("csv");
        QTest::newRow("measurement") << "XENTITY(P) - /data/a.xml" << "/data/a.xml" << ".xml" << true << false;
        QTest::newRow("csv in capitals") << "KLOC - /data/p.CSV" << "/data/p.CSV" << ".csv" << false << true;
        QTest::newRow("separator in the header") << "XENTITY(A - B) - /data/a.xml" << "/data/a.xml" << ".xml" << true << false;
        QTest::newRow("separator in the path") << "KLOC - /my - files/p.csv" << "/my - files/p.csv" << ".csv" << false << true;
        QTest::newRow("relative path") << "X - here.xml" << "here.xml" << ".xml" << true << false;
        // An extension that merely begins with ".xml" counts as XML, so ".xmlx" does too.
        QTest::newRow("extension beginning with xml") << "X - /a.xmlx" << "/a.xmlx" << ".xmlx" << true << false;
        // The dot belongs to the folder name; taking the text after the last dot without regard to
        // slashes would give ".v2/file" as the extension.
        QTest::newRow("dot in a folder only") << "X - /dir.v2/file" << "/dir.v2/file" << "" << false << false;
        // Without a separator there is no file, yet the extension is still found in the text. An
        // entry can therefore say it is XML while its file is empty.
        QTest::newRow("no separator") << "just text.xml" << "" << ".xml" << true << false;
    }
    void entryParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(QString, extension);
        QFETCH(bool, xml);
        QFETCH(bool, csv);
        const ImportEntry e{text, true, true};
        QCOMPARE(e.file(), file);
        QCOMPARE(e.extension(), extension);
        QCOMPARE(e.isXml(), xml);
        QCOMPARE(e.isCsv(), csv);
    }

    void sortedWithoutDuplicatesInStoredForm()
    {
        // Counts the announcements. Three of the five calls of add below change the list, and just
        // those three may announce.
        QSignalSpy spy(m_list.get(), &ImportFileList::changed);
        // The result of add is the position at which the entry was sorted in: "b" goes to 0 in the
        // empty list, "A" goes to 0 in front of it, "c" goes to 2 at the end. -1 means that
        // nothing was added.
        QCOMPARE(m_list->add(QStringLiteral("b - /f2.xml"), true, true), 0);
        QCOMPARE(m_list->add(QStringLiteral("A - /f1.xml"), false, true), 0);
        QCOMPARE(m_list->add(QStringLiteral("c - /f3.csv"), true, false), 2);
        // The text alone decides what a duplicate is. The entry already there keeps its flags: "b"
        // stays marked and enabled although this call asks for neither.
        QCOMPARE(m_list->add(QStringLiteral("b - /f2.xml"), false, false), -1);
        QCOMPARE(m_list->add(QString(), true, true), -1);
        QCOMPARE(shown(m_list->entries()),
                 (QStringList{u"[ ] A - /f1.xml"_s, u"[x] b - /f2.xml"_s, u"[x] c - /f3.csv (disabled)"_s}));
        // The enabled flag is not part of the stored form.
        QCOMPARE(m_lines, (QStringList{u"NA - /f1.xml"_s, u"Yb - /f2.xml"_s, u"Yc - /f3.csv"_s}));
        QCOMPARE(spy.count(), 3);
    }

    void toggleAndRemoveUnchecked()
    {
        m_list->add(QStringLiteral("a - /1.xml"), true, true);
        m_list->add(QStringLiteral("b - /2.xml"), false, false);
        m_list->add(QStringLiteral("c - /3.xml"), false, true);
        // Flips the mark of disabled entries as well and leaves the enabled flag alone: "b"
        // becomes marked and stays disabled.
        m_list->ToggleChecked();
        QCOMPARE(shown(m_list->entries()), (QStringList{u"[ ] a - /1.xml"_s, u"[x] b - /2.xml (disabled)"_s, u"[x] c - /3.xml"_s}));
        // Only the mark counts here. "a" lost its mark in the toggle and goes, while the disabled
        // but marked "b" stays. The stored lines shrink with the entries.
        m_list->RemoveUnchecked();
        QCOMPARE(shown(m_list->entries()), (QStringList{u"[x] b - /2.xml (disabled)"_s, u"[x] c - /3.xml"_s}));
        QCOMPARE(m_lines, (QStringList{u"Yb - /2.xml"_s, u"Yc - /3.xml"_s}));
    }

    void storedFormRead_data()
    {
        // In a stored line the first character is the mark and the rest is the text of the entry:
        // "Ya - /1.xml" is the marked entry "a - /1.xml".
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("marks") << QStringList{u"Ya - /1.xml"_s, u"Nb - /2.xml"_s}
                               << QStringList{u"[x] a - /1.xml"_s, u"[ ] b - /2.xml"_s};
        QTest::newRow("J, I and lower case mean yes") << QStringList{u"Ja - /1.xml"_s, u"ib - /2.xml"_s, u"nc - /3.xml"_s}
                                                      << QStringList{u"[x] a - /1.xml"_s, u"[x] b - /2.xml"_s, u"[ ] c - /3.xml"_s};
        QTest::newRow("sorted on reading") << QStringList{u"Yz - /1.xml"_s, u"Na - /2.xml"_s}
                                           << QStringList{u"[ ] a - /2.xml"_s, u"[x] z - /1.xml"_s};
        // The lines before the unknown mark X are kept. The line after it is lost although it is
        // well formed, and it also disappears from the stored lines.
        QTest::newRow("a bad mark ends the reading") << QStringList{u"Ya - /1.xml"_s, u"Xb - /2.xml"_s, u"Yc - /3.xml"_s}
                                                     << QStringList{u"[x] a - /1.xml"_s};
        // Neither an empty line nor a mark without text becomes an entry, and the second line for
        // "a - /1.xml" does not take the mark away.
        QTest::newRow("duplicates and empty lines") << QStringList{u"Ya - /1.xml"_s, u""_s, u"Na - /1.xml"_s, u"Y"_s}
                                                    << QStringList{u"[x] a - /1.xml"_s};
    }
    void storedFormRead()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, entries);
        // The lines are replaced without telling the list, as a loaded project would do. The next
        // call of entries has to notice it by itself.
        m_lines = lines;
        QCOMPARE(shown(m_list->entries()), entries);
        // The lines keep the form of what was read.
        QStringList expected;
        // Marks are written back in their plain form: after reading "Ja - /1.xml" the stored line
        // is "Ya - /1.xml". Sorting and dropped lines show in the stored form too.
        for (const ImportEntry &e : m_list->entries())
            expected << (e.marked ? u'Y' : u'N') + e.text;
        QCOMPARE(m_lines, expected);
    }

    // Entries read again from the stored lines are enabled, whether the lines
    // were replaced (a project loaded) or the load is announced.
    void loadingEnablesEntries()
    {
        m_list->add(QStringLiteral("a - /1.xml"), true, false);
        QVERIFY(!m_list->entry(0).enabled);
        // The new line has the very text that the list had stored itself. Equal content must
        // therefore not be taken as unchanged, or the entry would stay disabled after loading a
        // project with the same list.
        m_lines = QStringList{QStringLiteral("Ya - /1.xml")};
        QVERIFY(m_list->entry(0).enabled);

        m_list->setEnabled(0, false);
        // Here the lines were not touched at all, so the call alone has to throw away the enabled
        // state.
        m_list->listLoaded();
        QVERIFY(m_list->entry(0).enabled);

        m_list->setEnabled(0, false);
        // Emptying the lines is enough for the list to be empty; no call of listLoaded is needed.
        m_lines.clear();
        QCOMPARE(m_list->count(), 0);
    }

    // --- adding -------------------------------------------------------------------------

    // Every way of adding one XML file, with the project's product and the
    // file's DOCTYPE name and product.
    void addXml_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("projectProduct");
        QTest::addColumn<QString>("doctype");
        QTest::addColumn<QString>("fileProduct");
        QTest::addColumn<QString>("entry");     // %F: the file's path; empty: none
        QTest::addColumn<QStringList>("errors"); // collected errors
        QTest::addColumn<QString>("stop");       // stopping error; "<ran>": none

        const QStringList none;
        // The dialog and the drop on the list judge these files alike, so the rows are made once
        // for both. They differ in how they spell a foreign product, which has rows of its own
        // below.
        for (const QString &way : {QStringLiteral("dialog"), QStringLiteral("list")}) {
            const QByteArray w = way.toLatin1();
            QTest::newRow(w + ", own product") << way << "PROD1" << "XENTITY" << "PROD1" << "[x] XENTITY(PROD1) - %F" << none << "<ran>";
            // These two ways compare products without regard to case, and the entry keeps the
            // spelling of the file, "Prod1", not that of the project.
            QTest::newRow(w + ", product in other case") << way << "prod1" << "XENTITY" << "Prod1" << "[x] XENTITY(Prod1) - %F" << none << "<ran>";
            // A project without a product takes files of any product here. The panel rows below
            // treat the same case the other way round: the entry is added unmarked and disabled.
            QTest::newRow(w + ", project without product") << way << "" << "XENTITY" << "PROD9" << "[x] XENTITY(PROD9) - %F" << none << "<ran>";
            QTest::newRow(w + ", DOCTYPE ENTITY alone") << way << "PROD1" << "ENTITY" << "PROD1" << ""
                                                      << QStringList{u"File is not a Quorimet import file - %F"_s} << "<ran>";
            QTest::newRow(w + ", DOCTYPE with two letters") << way << "PROD1" << "XXENTITY" << "PROD1" << ""
                                                          << QStringList{u"File is not a Quorimet import file - %F"_s} << "<ran>";
            QTest::newRow(w + ", project file") << way << "PROD1" << "QUORIMET_PROJECT" << "" << ""
                                              << QStringList{u"File is not a Quorimet import file - %F"_s} << "<ran>";
        }
        // The dialog reports the product in capitals, the list drop as written.
        QTest::newRow("dialog, other product") << "dialog" << "PROD1" << "XENTITY" << "Prod2" << "[ ] XENTITY(Prod2) - %F (disabled)"
                                               << QStringList{u"File %F belongs to different product - PROD2"_s} << "<ran>";
        QTest::newRow("list, other product") << "list" << "PROD1" << "XENTITY" << "Prod2" << "[ ] XENTITY(Prod2) - %F (disabled)"
                                             << QStringList{u"File %F belongs to different product - Prod2"_s} << "<ran>";
        // The panel compares the products exactly and says nothing about them.
        QTest::newRow("panel, own product") << "panel" << "PROD1" << "XENTITY" << "PROD1" << "[x] XENTITY(PROD1) - %F" << none << "<ran>";
        QTest::newRow("panel, product in other case") << "panel" << "prod1" << "XENTITY" << "PROD1"
                                                      << "[ ] XENTITY(PROD1) - %F (disabled)" << none << "<ran>";
        QTest::newRow("panel, project without product") << "panel" << "" << "XENTITY" << "PROD9"
                                                        << "[ ] XENTITY(PROD9) - %F (disabled)" << none << "<ran>";
        QTest::newRow("panel, other product") << "panel" << "PROD1" << "XENTITY" << "PROD2"
                                              << "[ ] XENTITY(PROD2) - %F (disabled)" << none << "<ran>";
        // The panel does not collect an error for a file of the wrong kind. It stops with one
        // message, which names the file without its folder.
        QTest::newRow("panel, DOCTYPE ENTITY alone") << "panel" << "PROD1" << "ENTITY" << "PROD1" << "" << none
                                                     << "The following files are not valid for import - m1.xml";
        QTest::newRow("panel, DOCTYPE with two letters") << "panel" << "PROD1" << "XXENTITY" << "PROD1" << "" << none
                                                         << "The following files are not valid for import - m1.xml";
    }
    void addXml()
    {
        QFETCH(QString, way);
        QFETCH(QString, projectProduct);
        QFETCH(QString, doctype);
        QFETCH(QString, fileProduct);
        QFETCH(QString, entry);
        QFETCH(QStringList, errors);
        QFETCH(QString, stop);
        setProduct(projectProduct);
        const QString file = writeMeasurement(QStringLiteral("m1.xml"), doctype, fileProduct);
        // Run twice below, so everything one attempt needs is inside. That includes queueing the
        // file, since a dialog uses up the queued files and the next one would count as cancelled.
        auto add = [&] {
            if (way == QLatin1String("dialog")) {
                f.prompter.queueFile(file);
                m_list->SelectFiles();
            } else if (way == QLatin1String("list")) {
                m_list->DropOnList({file});
            } else {
                m_list->DropOnPanel({file});
            }
        };
        // The folder of the test files is known only now, so the data rows hold %F and the real
        // path is put in here.
        for (QString &e : errors)
            e.replace(u"%F"_s, file);
        const QStringList entries = entry.isEmpty() ? QStringList{} : QStringList{QString(entry).replace(u"%F"_s, file)};
        QCOMPARE(stopped(add), stop);
        QCOMPARE(shown(m_list->entries()), entries);
        QCOMPARE(collected(), errors);

        // Adding the same file again leaves one entry; a file that was taken
        // gives no message the second time.
        f.statusBar.ClearMessages();
        QCOMPARE(stopped(add), stop);
        QCOMPARE(shown(m_list->entries()), entries);
        // A rejected file leaves no entry behind, so the second attempt reports it again. A file
        // of another product was taken, though disabled, and is a duplicate the second time, so
        // even its product message is not repeated.
        QCOMPARE(collected(), entry.isEmpty() ? errors : QStringList{});
    }

    void dialogOptionsAndOtherFiles()
    {
        const QString ini = m_files->filePath(QStringLiteral("user.ini"));
        {
            // The writer lives in a block of its own, so it is finished with the file before the
            // list's settings are opened on the same file.
            UserSettings s(ini);
            s.write(ImportFileList::LastImportDirKey, QStringLiteral("/imports/here"));
            s.sync();
        }
        UserSettings settings(ini);
        ImportFileList list(m_lines, f.context(), &settings);
        const QString xml = writeMeasurement(QStringLiteral("a.XML"), QStringLiteral("XENTITY"), QStringLiteral("PROD1"));
        const QString csv = writeFile(QStringLiteral("p.csv"), "SizeUnit;ProjectType;Technology;\nKLOC;DEVL;PROC;A;1;1\n");
        const QString txt = writeFile(QStringLiteral("t.txt"), "text");
        f.prompter.queueFile(xml);
        f.prompter.queueFile(csv);
        f.prompter.queueFile(txt);
        // Remembered so that only the dialogs of the next call are counted. The three queued files
        // come back as one selection from a single dialog.
        const qsizetype dialogs = f.prompter.dialogs().size();
        list.SelectFiles();
        QCOMPARE(f.prompter.dialogs().size(), dialogs + 1);
        const FileDialogOptions o = f.prompter.dialogs().last();
        QCOMPARE(o.title, QStringLiteral("Find importable data"));
        QCOMPARE(o.filter, QStringLiteral("XML files  (*.xml)|*.xml"));
        QCOMPARE(o.startDirectory, QStringLiteral("/imports/here"));
        QVERIFY(o.fileName.isEmpty());
        QVERIFY(o.defaultExtension.isEmpty());
        QVERIFY(o.mustExist);
        // Only the XML file (extension compared in lower case) is taken; the
        // others are named.
        QCOMPARE(shown(list.entries()), QStringList{u"[x] XENTITY(PROD1) - "_s + xml});
        QCOMPARE(collected(), (QStringList{u"File is not a Quorimet import file - "_s + csv,
                                           u"File is not a Quorimet import file - "_s + txt}));

        // Cancel: nothing.
        list.SelectFiles();
        // The first dialog used up the queue, so the second one returned no file. The entry from
        // before stays.
        QCOMPARE(list.count(), 1);
    }

    // Names that no way of adding takes are named, whoever hands them over;
    // one that is not there is said to be missing, not to be of the wrong kind.
    void namesNotTaken_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("name"); // relative to the files' folder
        QTest::addColumn<QString>("error"); // collected; %F the full path; empty: none

        // The text ends with a blank after "exist", which is part of the comparison.
        const QString missing = QStringLiteral("File \"%F\" doesn't exist ");
        const QString notImport = QStringLiteral("File is not a Quorimet import file - %F");
        for (const char *way : {"dialog", "list", "panel"}) {
            const QByteArray w(way);
            const QString wayName = QString::fromLatin1(way);
            // The three missing names have different extensions but the same message: whether the
            // file exists is decided before its kind. An empty folder exists and holds nothing, so
            // it gives no message at all.
            QTest::newRow(w + ", missing xml") << wayName << "gone.xml" << missing;
            QTest::newRow(w + ", missing csv") << wayName << "gone.csv" << missing;
            QTest::newRow(w + ", missing without extension") << wayName << "gone" << missing;
            QTest::newRow(w + ", empty folder") << wayName << "empty" << "";
        }
        QTest::newRow("dialog, text file") << "dialog" << "t.txt" << notImport;
        QTest::newRow("list, text file") << "list" << "t.txt" << notImport;
        // The dialog refuses a productivity CSV file although a drop on the list takes it, so
        // there is no such row for the list; dropCsvOnList covers it.
        QTest::newRow("dialog, productivity csv") << "dialog" << "p.csv" << notImport;
        // The panel takes measurement files only and passes the rest over.
        QTest::newRow("panel, text file") << "panel" << "t.txt" << "";
        QTest::newRow("panel, productivity csv") << "panel" << "p.csv" << "";
    }

    void namesNotTaken()
    {
        QFETCH(QString, way);
        QFETCH(QString, name);
        QFETCH(QString, error);
        writeFile(QStringLiteral("t.txt"), "text");
        writeFile(QStringLiteral("p.csv"), "SizeUnit;ProjectType;Technology;\nKLOC;DEVL;PROC;A;1;1\n");
        QVERIFY(QDir(m_files->path()).mkdir(QStringLiteral("empty")));
        const QString file = path(name);
        // The names are handed over without a dialog. The dialog asks for existing files, so
        // missing names could not be tested through it.
        if (way == QLatin1String("dialog"))
            m_list->addChosenFiles({file});
        else if (way == QLatin1String("list"))
            m_list->DropOnList({file});
        else
            QCOMPARE(stopped([&] { m_list->DropOnPanel({file}); }), QStringLiteral("<ran>"));
        QCOMPARE(m_list->count(), 0);
        QCOMPARE(collected(), error.isEmpty() ? QStringList{} : QStringList{error.replace(u"%F"_s, file)});
    }

    void dropCsvOnList()
    {
        // The header line has to begin with the three column names, and what follows, here an "x",
        // does not matter. The entry's head comes from the size unit of the data, not from the
        // file name: "locs" gives KLOC, and "fcpts" in the next file gives FCPT.
        const QString good = writeFile(QStringLiteral("p.csv"), "SizeUnit;ProjectType;Technology;x\r\nlocs;DEVL;PROC;A;1;1\r\n");
        const QString upper = writeFile(QStringLiteral("q.CSV"), "SizeUnit;ProjectType;Technology;\nfcpts;DEVL;PROC;A;1;1\n");
        // The data row is fine here, so the header line alone makes the file unfit.
        const QString bad = writeFile(QStringLiteral("r.csv"), "Unit;Type\nKLOC;DEVL;PROC;A;1;1\n");
        const QString other = writeFile(QStringLiteral("s.txt"), "SizeUnit;ProjectType;Technology;\n");
        // The folder holds a file that would be taken if it were dropped itself, so its absence
        // from the result shows that the list does not look into folders.
        const QString folder = QFileInfo(writeMeasurement(QStringLiteral("dir/m.xml"), u"XENTITY"_s, u"PROD1"_s)).absolutePath();
        f.statusBar.ShowError(QStringLiteral("old message"), true);
        // The first file is dropped twice and appears once. The folder is passed over without a
        // message, while the two unfit files are named in the order of the drop.
        m_list->DropOnList({good, upper, bad, other, folder, good});
        QCOMPARE(shown(m_list->entries()), (QStringList{u"[x] FCPT - "_s + upper, u"[x] KLOC - "_s + good}));
        // The status bar was cleared before the drop was handled.
        QCOMPARE(collected(), (QStringList{u"File is not a Quorimet productivity csv - "_s + bad,
                                           u"File is not a Quorimet import file - "_s + other}));
    }

    void dropFoldersOnPanel()
    {
        writeMeasurement(QStringLiteral("in/a.xml"), u"XENTITY"_s, u"PROD1"_s);
        writeMeasurement(QStringLiteral("in/sub/b.XML"), u"YENTITY"_s, u"PROD1"_s);
        writeMeasurement(QStringLiteral("in/sub/deeper/c.xml"), u"YENTITY"_s, u"OTHER"_s);
        writeMeasurement(QStringLiteral("in/sub/deeper/bad.xml"), u"ENTITY"_s, u"PROD1"_s);
        // The content is that of a measurement file, so only the extension keeps it out. Like the
        // CSV file next to it, it is passed over silently.
        writeMeasurement(QStringLiteral("in/sub/ignored.txt"), u"XENTITY"_s, u"PROD1"_s);
        writeFile(QStringLiteral("in/p.csv"), "SizeUnit;ProjectType;Technology;\nKLOC;DEVL;PROC;A;1;1\n");
        const QString project = writeFile(QStringLiteral("project.xml"),
                                          "<?xml version=\"1.0\"?>\r\n<!--DOCTYPE QUORIMET_PROJECT SYSTEM \"x.xsd\"-->\r\n");
        const QString single = writeMeasurement(QStringLiteral("single.xml"), u"ZENTITY"_s, u"PROD1"_s);

        // A folder dropped on the list adds nothing.
        m_list->DropOnList({path(QStringLiteral("in"))});
        QCOMPARE(m_list->count(), 0);

        // The unfit files are gathered and reported at the end, not at the first one: single.xml
        // comes after project.xml in the drop and is still added. The message lists files found in
        // folders and files dropped directly alike.
        const QString stop = stopped([&] { m_list->DropOnPanel({path(QStringLiteral("in")), project, single}); });
        QCOMPARE(stop, QStringLiteral("The following files are not valid for import - bad.xml,project.xml"));
        QCOMPARE(shown(m_list->entries()),
                 (QStringList{u"[x] XENTITY(PROD1) - "_s + path(u"in/a.xml"_s),
                              u"[ ] YENTITY(OTHER) - "_s + path(u"in/sub/deeper/c.xml"_s) + u" (disabled)"_s,
                              u"[x] YENTITY(PROD1) - "_s + path(u"in/sub/b.XML"_s), u"[x] ZENTITY(PROD1) - "_s + single}));
    }

    void showEntry()
    {
        // Starts unmarked and disabled; being accepted by the viewer turns both around. The second
        // entry goes the opposite way.
        m_list->add(QStringLiteral("XENTITY(P) - /data/good.xml"), false, false);
        m_list->add(QStringLiteral("XENTITY(P) - /data/invalid.xml"), true, true);
        // The text may be empty, since the fake viewer asks only whether the name is present.
        m_failures.insert(QStringLiteral("invalid.xml"), QString());
        m_list->ShowEntry(0);
        m_list->ShowEntry(1);
        // With two entries the valid positions are 0 and 1. Both -1 and 2 are passed over without
        // calling the viewer or changing an entry.
        m_list->ShowEntry(-1);
        m_list->ShowEntry(2);
        QCOMPARE(m_log, (QStringList{u"show:good.xml"_s, u"show:invalid.xml"_s}));
        QCOMPARE(shown(m_list->entries()),
                 (QStringList{u"[x] XENTITY(P) - /data/good.xml"_s, u"[ ] XENTITY(P) - /data/invalid.xml (disabled)"_s}));
    }

    // --- importing ------------------------------------------------------------------------

    void importSelected_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("message"); // the status bar afterwards

        // The entries in sorted order. The index column refers to these positions: 0 is the CSV
        // file, 1 the good and 2 the failing measurement file.
        const QStringList start{u"[x] KLOC - /d/p.csv"_s, u"[x] XENTITY(P) - /d/a.xml"_s, u"[ ] XENTITY(P) - /d/bad.xml (disabled)"_s};
        QTest::newRow("no entry selected") << -1 << "No file is selected (For selection left click on the entry)"
                                           << QStringList{} << start << "No file is selected (For selection left click on the entry)";
        QTest::newRow("csv entry") << 0 << "This action is not supported on csv files!" << QStringList{} << start
                                   << "This action is not supported on csv files!";
        // A successful import takes the mark away and leaves the entry enabled. The empty message
        // shows that the text left in the status bar before the call was cleared.
        QTest::newRow("measurement file") << 1 << "<ran>" << QStringList{u"measurement:a.xml"_s} + FinishSteps
                                          << QStringList{start.at(0), u"[ ] XENTITY(P) - /d/a.xml"_s, start.at(2)} << "";
        // A disabled entry can still be imported on its own.
        QTest::newRow("failing measurement file") << 2 << "<ran>" << QStringList{u"measurement:bad.xml"_s} + FinishSteps << start
                                                  << "Import error on file 3 - bad content";
    }
    void importSelected()
    {
        QFETCH(int, index);
        QFETCH(QString, stop);
        QFETCH(QStringList, log);
        QFETCH(QStringList, entries);
        QFETCH(QString, message);
        m_list->add(QStringLiteral("KLOC - /d/p.csv"), true, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/a.xml"), true, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/bad.xml"), false, false);
        m_failures.insert(QStringLiteral("bad.xml"), QStringLiteral("bad content"));
        f.statusBar.ShowError(QStringLiteral("left from before"), true);
        QCOMPARE(stopped([&] { m_list->ImportSelected(index); }), stop);
        QCOMPARE(m_log, log);
        QCOMPARE(shown(m_list->entries()), entries);
        QCOMPARE(lastStatusMessage(f.statusBar), message);
        // The error of a single import is shown in the status bar but does not go into the
        // collected messages, unlike the errors of ImportMarked.
        QCOMPARE(f.statusBar.collectedList(), QString());
    }

    void importMarked_data()
    {
        QTest::addColumn<bool>("clear");
        QTest::newRow("table cleared") << true;
        QTest::newRow("table kept") << false;
    }
    void importMarked()
    {
        QFETCH(bool, clear);
        // Leaves exactly one row, 'Old', so that a later count of 0 or 1 tells whether the table
        // was cleared.
        f.db.exec(QStringLiteral("delete from Productivitys"));
        f.db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                 "Project_Technology, Nr_Units, Nr_Person_Months) values ('Old', 'KLOC', 'DEVL', 'PROC', 1, 1)"));
        // The digits in the names fix the order within a head, and "ZKLOC" sorts behind "XENTITY",
        // so the digit equals the file number in the messages.
        m_list->add(QStringLiteral("XENTITY(P) - /d/1ok.xml"), true, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/2bad.xml"), true, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/3unmarked.xml"), false, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/4disabled.xml"), true, false);
        // Neither XML nor CSV: no import is called for it and no error is given, but its mark is
        // removed like that of an imported entry.
        m_list->add(QStringLiteral("XENTITY(P) - /d/5other.txt"), true, true);
        m_list->add(QStringLiteral("ZKLOC - /d/6p.csv"), true, true);
        m_list->add(QStringLiteral("ZKLOC - /d/7q.csv"), true, true);
        m_failures.insert(QStringLiteral("2bad.xml"), QStringLiteral("bad xml"));
        m_failures.insert(QStringLiteral("7q.csv"), QStringLiteral("bad csv"));
        // The question comes before the first CSV import, once.
        int rowsWhenAsked = -1;
        // Replaces the fake to look at the table when the first CSV file is imported. The starting
        // value -1 lets only that first call record the count.
        m_list->importCsv = [&](const QString &file) {
            if (rowsWhenAsked < 0)
                rowsWhenAsked = f.count(QStringLiteral("select count(*) from Productivitys"));
            return fake(QStringLiteral("csv"), file);
        };
        // Two opposite answers are queued. The row count shows which one the import used, and the
        // list of questions below shows that it was asked once for both CSV files.
        f.prompter.queueAnswer(clear);
        f.prompter.queueAnswer(!clear);

        QCOMPARE(stopped([&] { m_list->ImportMarked(); }), QStringLiteral("<ran>"));
        QCOMPARE(m_log, QStringList({u"measurement:1ok.xml"_s, u"measurement:2bad.xml"_s, u"csv:6p.csv"_s, u"csv:7q.csv"_s}) + FinishSteps);
        QCOMPARE(f.prompter.texts(), QStringList{u"Clear Productivity Table before importing?"_s});
        QCOMPARE(f.prompter.messages().first().icon, Prompter::Icon::Warning);
        QCOMPARE(rowsWhenAsked, clear ? 0 : 1);
        // The number is the entry's place in the whole list, counted from 1 and including entries
        // that were not tried: 7q.csv is file 7 though it is the fourth import.
        QCOMPARE(collected(), (QStringList{u"Import error on file 2 - bad xml"_s, u"Import error on file 7 - bad csv"_s}));
        // The entries that were tried lose their marks, and the failed ones are disabled too.
        // 4disabled.xml was not tried and keeps its mark.
        QCOMPARE(shown(m_list->entries()),
                 (QStringList{u"[ ] XENTITY(P) - /d/1ok.xml"_s, u"[ ] XENTITY(P) - /d/2bad.xml (disabled)"_s,
                              u"[ ] XENTITY(P) - /d/3unmarked.xml"_s, u"[x] XENTITY(P) - /d/4disabled.xml (disabled)"_s,
                              u"[ ] XENTITY(P) - /d/5other.txt"_s, u"[ ] ZKLOC - /d/6p.csv"_s, u"[ ] ZKLOC - /d/7q.csv (disabled)"_s}));

        // Marked again, the failed entries are still passed over ...
        m_log.clear();
        // Marks every entry but 4disabled.xml, which loses its mark. Of the marked ones, 2bad.xml
        // and 7q.csv were disabled by their failures and are left out; 5other.txt again starts no
        // import.
        m_list->ToggleChecked();
        m_list->ImportMarked();
        QCOMPARE(m_log, QStringList({u"measurement:1ok.xml"_s, u"measurement:3unmarked.xml"_s, u"csv:6p.csv"_s}) + FinishSteps);
        // ... until the viewer accepts one.
        m_log.clear();
        // Has to come before ShowEntry, because the fake viewer refuses files by the same table.
        m_failures.clear();
        // Position 1 is 2bad.xml, which the viewer now marks and enables. 7q.csv is still marked
        // as well but stays disabled, so the import that follows runs a single file.
        m_list->ShowEntry(1);
        m_list->ImportMarked();
        QCOMPARE(m_log, QStringList({u"show:2bad.xml"_s, u"measurement:2bad.xml"_s}) + FinishSteps);
    }

    // An import that throws counts as a failed entry; the others still run.
    void importThatThrows()
    {
        m_list->add(QStringLiteral("XENTITY(P) - /d/a.xml"), true, true);
        m_list->add(QStringLiteral("XENTITY(P) - /d/b.xml"), true, true);
        // The throw comes before the call of the fake, so a.xml does not appear in the log. Its
        // error text ends up in the same message as the text of a failed result.
        m_list->importMeasurement = [this](const QString &file) -> Result {
            if (file.endsWith(QLatin1String("a.xml")))
                throw Error(QStringLiteral("broken file"));
            return fake(QStringLiteral("measurement"), file);
        };
        // Called without the stopped helper, so an exception that escaped ImportMarked would fail
        // the test.
        m_list->ImportMarked();
        QCOMPARE(m_log, QStringList{u"measurement:b.xml"_s} + FinishSteps);
        QCOMPARE(collected(), QStringList{u"Import error on file 1 - broken file"_s});
        QVERIFY(!m_list->entry(0).enabled);
    }

    void finishWritesTheErrorForecast_data()
    {
        QTest::addColumn<QVariant>("statements");
        QTest::addColumn<QVariant>("errors");
        // The forecast is seven error points per statement: 12 * 7 = 84. Without a statement count
        // it is 0, not NULL. 400000000 * 7 = 2800000000 does not fit into a signed 32-bit number,
        // so the largest one, 2147483647, is stored.
        QTest::newRow("12 statements") << QVariant(12) << QVariant(84);
        QTest::newRow("none") << QVariant() << QVariant(0);
        QTest::newRow("beyond 32 bits") << QVariant(400000000) << QVariant(2147483647);
    }
    void finishWritesTheErrorForecast()
    {
        QFETCH(QVariant, statements);
        QFETCH(QVariant, errors);
        const int other = f.addProject(QStringLiteral("Other"));
        // Without a where clause this reaches both projects. The other project's 5 points can then
        // show that the finishing step writes the current project's record only.
        f.db.exec(QStringLiteral("update ProductProjects set FWD_Nr_Stmts = :s, FWD_Nr_Error_Points = 5"),
                  {{QStringLiteral("s"), statements}});
        // The error points are announced after the end of the imports, so
        // that the record shows them.
        QObject::connect(&f.db.notifier(), &ChangeNotifier::committed, m_list.get(), [this](const TableChanges &changes) {
            if (changes.touches(QStringLiteral("ProductProjects"), f.project))
                m_log << QStringLiteral("announced");
        });
        m_list->Finish();
        QCOMPARE(m_log, FinishSteps + QStringList{u"announced"_s});
        auto points = [&](int project) {
            return f.db.scalar(QStringLiteral("select FWD_Nr_Error_Points from ProductProjects where Project_Index = :p"),
                               {{QStringLiteral("p"), project}});
        };
        QCOMPARE(points(f.project), errors);
        QCOMPARE(points(other).toInt(), 5);

        // No current project: the window steps only.
        m_log.clear();
        f.project = -1;
        m_list->Finish();
        QCOMPARE(m_log, FinishSteps);
    }

    // Posting CSV rows (and the project record in the finishing step) clears
    // the status bar; the errors of the entries before them stay reported.
    void messagesSurviveClearingPosts()
    {
        const QByteArray header = "SizeUnit;ProjectType;Technology;\n";
        // In list order: a failing measurement file, a good, a bad and a good CSV file.
        const QString good = writeFile(QStringLiteral("g1.csv"), header + "KLOC;DEVL;PROC;A;1;1\nKLOC;DEVL;PROC;B;2;2\n");
        // The second row has -3 person months and is refused. The row before it is posted already
        // and stays, which is why C is among the four rows counted below and D is not.
        const QString bad = writeFile(QStringLiteral("g2.csv"), header + "KLOC;DEVL;PROC;C;1;1\nKLOC;DEVL;PROC;D;1;-3\n");
        const QString good2 = writeFile(QStringLiteral("g3.csv"), header + "KLOC;DEVL;PROC;E;1;1\n");
        f.db.exec(QStringLiteral("delete from Productivitys"));
        // "AENTITY" sorts before "KLOC", so this failure comes first and the CSV files follow as
        // numbers 2 to 4. Their successful posts are what could wipe out its message.
        m_list->add(QStringLiteral("AENTITY(P) - /d/a.xml"), true, true);
        m_list->add(QStringLiteral("KLOC - ") + good, true, true);
        m_list->add(QStringLiteral("KLOC - ") + bad, true, true);
        m_list->add(QStringLiteral("KLOC - ") + good2, true, true);
        m_failures.insert(QStringLiteral("a.xml"), QStringLiteral("no dictionary entry"));
        ProductivityRowsLogic productivity(f.context());
        // The real CSV import instead of the fake, since its posts are what clear the status bar.
        // The row logic is local to this test, so the callback must not be used after the test
        // ends.
        m_list->importCsv = [&](const QString &file) { return importProductivityCsvFile(productivity, file); };
        // The finishing post of the record clears the status bar.
        QObject::connect(m_list.get(), &ImportFileList::importsDone, m_list.get(), [this] { f.statusBar.ClearMessages(); });
        f.prompter.setDefaultAnswer(false);

        m_list->ImportMarked();
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 4); // A, B, C, E
        const QString validation = QStringLiteral("Person Months must be between 0.00 and 999999.50");
        // The validation text stands twice: once alone, from the refused row, and once as the
        // reason in the import error of file 3. The successful file after it does not remove them.
        QCOMPARE(collected(), (QStringList{u"Import error on file 1 - no dictionary entry"_s, validation,
                                           u"Import error on file 3 - "_s + validation}));
        // The refused row must not be left open for editing, or the next file would start in the
        // middle of it.
        QVERIFY(!productivity.dataset().isEditing());
        QStringList boxes;
        // Leaves out the question about clearing the table, so that only the message boxes are
        // compared.
        for (const ScriptedPrompter::Message &m : f.prompter.messages())
            if (m.kind == ScriptedPrompter::Message::Kind::Inform)
                boxes << m.text;
        QCOMPARE(boxes, QStringList{u"Error: "_s + validation + u"\r\n003 KLOC DEVL PROC D 1 -3 "_s});

        // The selected import's message also outlives the finishing post.
        f.statusBar.ClearMessages();
        // Position 0 was disabled by its failure in the run before, and importing it on its own
        // still works.
        m_list->ImportSelected(0);
        QCOMPARE(f.statusBar.shownText(), QStringLiteral("Import error on file 1 - no dictionary entry"));
        QCOMPARE(f.statusBar.level(), 2);
    }

    // The list lives in the workspace's import list: stored with the state
    // list when the project changes, and back with its marks, all enabled.
    // Each replacement is announced with the new entries already in place.
    void storedWithTheProject()
    {
        QTemporaryDir root;
        const QString programDir = root.filePath(QStringLiteral("bin")) + u'/';
        const QString dbDir = root.filePath(QStringLiteral("db"));
        QDir().mkpath(programDir);
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir + QStringLiteral("Quorimet.scr")));
        {
            // The block closes the file, so the settings are on disk before the workspace is made
            // from this folder.
            QFile ini(programDir + QStringLiteral("Quorimet.INI"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QStringList{QStringLiteral("PDOXUSRLocation=") + root.filePath(QStringLiteral("net")),
                                  QStringLiteral("LogDir=") + root.filePath(QStringLiteral("logs")),
                                  QStringLiteral("DefaultDatabase=") + dbDir + u'/'}
                          .join(u'\n')
                          .toUtf8());
        }
        const QString userIni = root.filePath(QStringLiteral("user.ini"));
        {
            UserSettings s(userIni);
            s.write(QStringLiteral("DBPath"), dbDir);
            s.write(QStringLiteral("InstallationDate"), QStringLiteral("before"));
            // Makes A the project that is opened at startup, which is checked further down.
            s.write(QStringLiteral("LastProjectName"), QStringLiteral("A"));
            s.sync();
        }
        ScriptedPrompter prompter;
        NullProgress progress;
        Workspace ws(Locations(programDir), std::make_unique<UserSettings>(userIni), prompter, progress);
        QVERIFY(runAction(prompter, [&] { ws.create({}); }));
        QVERIFY(runAction(prompter, [&] { ws.dataModule().CreateDatabase(dbDir + QStringLiteral("/ProductProjects.DB")); }));
        {
            // A connection of its own, closed with the block, puts in the two projects before the
            // startup reads the project list.
            Database db;
            db.open(dbDir);
            for (const QString &name : {QStringLiteral("A"), QStringLiteral("B")})
                db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{u"n"_s, name}});
        }
        QuietView view;
        // Has to come before the startup, otherwise the view would miss the list announced there
        // and entryOf would find nothing.
        view.follow(ws);
        QVERIFY2(runAction(prompter, [&] { ws.startupDisplay(view); }), qPrintable(prompter.texts().join(u'\n')));
        const int a = ws.currentProjectIndex();
        QCOMPARE(view.projects.at(view.entryOf(QStringLiteral("A"))).index, a);

        TableWindows windows(ws, view);
        ImportFileList &list = windows.importList();
        list.add(QStringLiteral("XENTITY(P) - /d/b.xml"), false, true);
        // Marked but disabled. The mark has to come back after the change of project, while the
        // disabled state is not stored and is gone then.
        list.add(QStringLiteral("XENTITY(P) - /d/a.xml"), true, false);
        list.add(QStringLiteral("KLOC - /d/p.csv"), true, true);
        // What a view reading the list at each announcement shows.
        QList<QStringList> heard;
        // Connected after the three adds, so that their announcements are not recorded.
        connect(&list, &ImportFileList::changed, this, [&] { heard << shown(list.entries()); });

        QVERIFY(runAction(prompter, [&] { ws.ChangeProject(view, view.entryOf(QStringLiteral("B"))); }));
        // One announcement for the whole replacement, and at that moment the list already shows
        // B's empty list instead of A's entries.
        QCOMPARE(heard, QList<QStringList>{QStringList{}});
        QCOMPARE(list.count(), 0);
        // The lines are joined with CR LF in sorted order. a.xml is stored with Y although it was
        // disabled.
        QCOMPARE(Projects(ws.dataModule().db()).storedList(Projects::importListKey(a)).value_or(QString()),
                 QStringLiteral("YKLOC - /d/p.csv\r\nYXENTITY(P) - /d/a.xml\r\nNXENTITY(P) - /d/b.xml"));
        // Gives B a list of its own, so that the later changes show that the two projects do not
        // mix.
        list.add(QStringLiteral("XENTITY(Q) - /d/q.xml"), true, true);

        heard.clear();
        QVERIFY(runAction(prompter, [&] { ws.ChangeProject(view, view.entryOf(QStringLiteral("A"))); }));
        const QStringList ofA{u"[x] KLOC - /d/p.csv"_s, u"[x] XENTITY(P) - /d/a.xml"_s, u"[ ] XENTITY(P) - /d/b.xml"_s};
        // Again a single announcement with the three entries together, not one for each entry.
        // a.xml was added disabled and is enabled now.
        QCOMPARE(heard, QList<QStringList>{ofA});
        QCOMPARE(shown(list.entries()), ofA);
        QVERIFY(runAction(prompter, [&] { ws.ChangeProject(view, view.entryOf(QStringLiteral("B"))); }));
        QCOMPARE(shown(list.entries()), QStringList{u"[x] XENTITY(Q) - /d/q.xml"_s});

        // A new project starts with an empty list; removing a project empties it too.
        heard.clear();
        QVERIFY(runAction(prompter, [&] { ws.createProject(view); }));
        QVERIFY(!heard.isEmpty());
        // Only the first announcement is compared, so further ones while the new project is being
        // opened are allowed.
        QCOMPARE(heard.first(), QStringList{});
        QVERIFY(runAction(prompter, [&] { ws.ChangeProject(view, view.entryOf(QStringLiteral("A"))); }));
        QCOMPARE(heard.last(), ofA);
        heard.clear();
        // The answer to the question asked before a project is removed; without it the removal
        // would depend on the prompter's default.
        prompter.queueAnswer(true);
        QVERIFY(runAction(prompter, [&] { ws.removeProject(view); }));
        QVERIFY(!heard.isEmpty());
        QCOMPARE(heard.first(), QStringList{});
    }
};

// Runs the tests without a GUI application object, so nothing here may create a widget. The
// include after it brings in the meta-object code, which a Q_OBJECT class defined in a source file
// needs.
QTEST_GUILESS_MAIN(TestImportList)
#include "tst_import_list.moc"
