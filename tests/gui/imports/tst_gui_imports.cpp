/*
 * Drives a whole shell through importing and exporting as a user would, then checks the list
 * widget, the database tables and the reported messages against each other. One fixture serves the
 * class: it is prepared and run before every test, and its shell is dropped afterwards, so no list
 * or project carries over. Tests put their input files below the fixture's root and hand them over
 * by synthetic drag events or by file names queued on the scripted prompter, then trigger actions
 * by name. Tests that load data into the database call finishProject first, because a fresh shell
 * starts with a new project still waiting for its data.
 */
#include "../../common/shell_fixture.h"

#include "session/table_windows.h"
#include "shell/dock_sites.h"
#include "tables/dataset.h"
#include "widgets/panel_wm_drop.h"
#include "windows/import_list_widget.h"
#include "windows/productivity_window.h"
#include "windows/results_window.h"
#include "windows/xml_viewer_window.h"
#include "xml/import_list.h"

#include <QComboBox>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

using namespace quorimet;
using quorimet::testing::ShellFixture;

class TestImports : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of the class. Its shell exists only between init() and cleanup(), so
    // pointers taken from it must not be kept in members.
    ShellFixture f;

    // Looked up at each call instead of being stored, because every test gets a new shell and with
    // it a new widget.
    ImportListWidget *list() { return f.forms().importList(); }
    // The data behind the widget. Tests change one side and check the other to prove that the two
    // stay in step.
    ImportFileList &core() { return f.shell->tables().importList(); }

    // Creates or overwrites a file below "files" in the fixture's root and returns its absolute
    // path with native separators, the form in which list entries and messages show it. An empty
    // string means that the file could not be opened.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = f.root(QStringLiteral("files/") + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        // The bytes are flushed when the QFile is destroyed on return, so the content is on disk
        // before the caller uses the path.
        file.write(content);
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    }
    // Places a sample at a path relative to the fixture's root, which lets one sample appear under
    // several names or folders. QFile::copy does not overwrite, so a second copy to the same
    // target leaves the first file as it is.
    QString copySample(const QString &name, const QString &to)
    {
        const QString path = f.root(to);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::copy(ShellFixture::sample(name), path);
        return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    }
    // Well-formed XML without a DOCTYPE comment: it has the right extension, so a refusal must
    // come from its content. Repeated calls rewrite the same file and return the same path.
    QString notImportXml() { return write(QStringLiteral("notes.xml"), "<?xml version=\"1.0\"?>\n<!--just notes-->\n<NOTES/>\n"); }
    // A header and two data rows, hence the count of 2 the tests expect in Productivitys after an
    // import. The rows cover a decimal comma (35,5) and leading columns left empty.
    QString csv()
    {
        return write(QStringLiteral("experience.csv"),
                     "SizeUnit;ProjectType;Technology;Name;Units;PM\n"
                     "locs;DEVL;PROC;Alpha;120;35,5\n"
                     ";;;Beta;200;50\n");
    }

    // A drag from the file manager, released over a widget.
    Qt::DropAction drop(QWidget *target, const QStringList &files, Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction,
                        Qt::DropAction proposed = Qt::CopyAction)
    {
        // The mime data lives on the stack. That is enough because sendEvent delivers
        // synchronously, and no event outlives this call.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString &file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        // The constructor picks an action from the offered ones. Setting it here lets a test
        // propose a move explicitly.
        enter.setDropAction(proposed);
        QApplication::sendEvent(target, &enter);
        // A target that refuses the enter event gets neither move nor drop, as in a real drag.
        if (!enter.isAccepted())
            return Qt::IgnoreAction;
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent dropEvent(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
        dropEvent.setDropAction(proposed);
        QApplication::sendEvent(target, &dropEvent);
        // IgnoreAction has two meanings here: the target refused the drop, or it accepted the drop
        // but answered that nothing was done to the source. A caller who needs to tell them apart
        // must look at the list or the database as well.
        return dropEvent.isAccepted() ? dropEvent.dropAction() : Qt::IgnoreAction;
    }

    // A copy of the entry texts in row order. It does not follow later changes, so it has to be
    // fetched again after each action.
    QStringList shownTexts()
    {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts << list()->item(i)->text();
        return texts;
    }
    bool shownMarked(int i) { return list()->item(i)->checkState() == Qt::Checked; }
    // A greyed entry is recognised by its missing user-checkable flag, so this says whether the
    // user could tick it, not whether it is ticked.
    bool shownEnabled(int i) { return list()->item(i)->flags().testFlag(Qt::ItemIsUserCheckable); }
    // Matches the end of the text because an entry reads "KLOC - " or the like before the path.
    // Returns the first matching row or -1. That -1 is no valid row for shownMarked or
    // shownEnabled, so test it first where the file may be absent.
    int indexOfFile(const QString &file)
    {
        const QStringList texts = shownTexts();
        for (int i = 0; i < texts.size(); ++i)
            if (texts.at(i).endsWith(file))
                return i;
        return -1;
    }

    // Fills in the current project's record and posts it, which ends the new project mode. A
    // failing check in here returns from this helper alone: the test is marked as failed but its
    // remaining lines still run.
    void finishProject(const QString &name = QStringLiteral("Tickets"))
    {
        Dataset &ds = f.shell->tables().productProject().dataset();
        // The record may already be in edit mode, so edit() is called only when it is not.
        if (!ds.isEditing())
            ds.edit();
        ds.setValue(QStringLiteral("Project_Name"), name);
        ds.setValue(QStringLiteral("Product_Name_Long"), QStringLiteral("Ticket system"));
        ds.setValue(QStringLiteral("Product_Name_Short"), QStringLiteral("TICKETS"));
        ds.setValue(QStringLiteral("Product_Type"), QStringLiteral("PC"));
        ds.setValue(QStringLiteral("Project_Type"), QStringLiteral("DEVL"));
        ds.setValue(QStringLiteral("Project_Technology"), QStringLiteral("PROC"));
        // The export test relies on this 20: it changes the stored value to 99 and expects 20 back
        // from the file.
        ds.setValue(QStringLiteral("Maximum_Effort"), 20);
        ds.setValue(QStringLiteral("Maximum_Time"), 8);
        ds.setValue(QStringLiteral("Requirement_Change_Rate"), 0.1);
        ds.setValue(QStringLiteral("Overhead_Rate"), 0.2);
        ds.setValue(QStringLiteral("Monthly_Personnel_Cost"), 8);
        ds.post();
        QVERIFY(!f.ws().newProjectMode());
    }

private Q_SLOTS:
    // Runs before each test and each data row. When a check fails here, Qt Test skips the test
    // itself, so the tests may use list() without testing it for null.
    void init()
    {
        QVERIFY(f.prepare());
        f.run();
        QVERIFY(list());
    }

    void cleanup() { f.shell.reset(); }

    void listSitsOnTheImportPageWithItsMenu()
    {
        QCOMPARE(list()->parentWidget(), f.window().importFilesPage());
        QCOMPARE(list()->objectName(), QStringLiteral("CBImportFiles"));
        QVERIFY(!list()->accessibleName().isEmpty());
        // The handlers are looked up by name, and the name is passed as the failure text because
        // the loop alone would not tell which one is missing.
        for (const char *name : {"ActImportSel", "ActImportShowXML", "ActImportLoadXML", "ActImportLoadAllXML",
                                 "ActiRemoveUnchecked", "ActImportReverseSelection", "ActExportDB", "ActLoadExported",
                                 "ActExportProductivity", "ActLoadProductivity"})
            QVERIFY2(f.window().hasHandler(QString::fromLatin1(name)), name);
    }

    // Covers the choice of several files at once: good ones, a repeated one, an XML file of
    // another kind and a plain text file.
    void filesAddedByDialog()
    {
        const QString code = copySample(QStringLiteral("tickets_code.xml"), QStringLiteral("files/tickets_code.xml"));
        const QString design = copySample(QStringLiteral("tickets_design.xml"), QStringLiteral("files/tickets_design.xml"));
        const QString notes = notImportXml();
        const QString text = write(QStringLiteral("readme.txt"), "hello");
        // Five names are queued but two entries result: code is given twice and listed once, while
        // notes and text are refused. The entries keep the order of choice, so code is row 0 and
        // design row 1.
        for (const QString &file : {code, design, notes, code, text})
            f.prompter->queueFile(file);
        f.trigger(QStringLiteral("ActImportSel"));

        QCOMPARE(f.prompter->dialogs().last().title, QStringLiteral("Find importable data"));
        QCOMPARE(shownTexts(), (QStringList{QStringLiteral("CENTITY(TICKETS) - ") + code,
                                            QStringLiteral("DENTITY(TICKETS) - ") + design}));
        QVERIFY(shownMarked(0) && shownEnabled(0) && shownMarked(1));
        const QString reported = f.reported().join(u'\n');
        QVERIFY2(reported.contains(ImportFileList::NotImportFile + notes), qPrintable(reported));
        QVERIFY2(reported.contains(ImportFileList::NotImportFile + text), qPrintable(reported));
        // The list is the project's: it is stored with the project's state.
        QCOMPARE(f.ws().importList().size(), 2);
    }

    void filesDroppedOnTheListAndOnThePanel()
    {
        const QString test = copySample(QStringLiteral("tickets_test.xml"), QStringLiteral("files/tickets_test.xml"));
        const QString productivity = csv();
        const QString text = write(QStringLiteral("readme.txt"), "hello");
        const QString notes = notImportXml();
        // The drop goes to the viewport, because that is the child of an item view which receives
        // its drag events. The drop as a whole counts as a copy even though two of its four files
        // are refused.
        QCOMPARE(drop(list()->viewport(), {test, productivity, text, notes}), Qt::CopyAction);
        QVERIFY(indexOfFile(test) >= 0);
        QCOMPARE(shownTexts().value(indexOfFile(productivity)), QStringLiteral("KLOC - ") + productivity);
        QString reported = f.reported().join(u'\n');
        QVERIFY2(reported.contains(ImportFileList::NotImportFile + text), qPrintable(reported));
        QVERIFY(reported.contains(ImportFileList::NotImportFile + notes));
        QCOMPARE(list()->count(), 2);

        // A move is answered as a copy that did nothing to the source.
        const QString code = copySample(QStringLiteral("tickets_code.xml"), QStringLiteral("files/more/tickets_code.xml"));
        // drop() gives IgnoreAction for a refused drop too, so the checks below are needed: the
        // source still exists and the file was listed all the same.
        QCOMPARE(drop(list()->viewport(), {code}, Qt::MoveAction, Qt::MoveAction), Qt::IgnoreAction);
        QVERIFY(QFile::exists(code));
        QVERIFY(indexOfFile(code) >= 0);

        // A folder dropped on the panel around the list: its measurement files at any depth.
        copySample(QStringLiteral("tickets_design.xml"), QStringLiteral("folder/a/tickets_design.xml"));
        copySample(QStringLiteral("tickets_requirements.xml"), QStringLiteral("folder/a/b/tickets_requirements.xml"));
        // write() puts its files below "files", so the leading ".." brings this one into the
        // dropped folder. It does have a DOCTYPE comment, and is expected under a different
        // message from files without one.
        write(QStringLiteral("../folder/bad.xml"), "<?xml version=\"1.0\"?>\n<!--DOCTYPE ENTITY SYSTEM \"ENTITY.xsd\"-->\n<ENTITY/>\n");
        // Messages from the earlier drops are cleared, so that the one checked below can only come
        // from the folder.
        f.statusBar().ClearMessages();
        drop(f.window().importPanel(), {f.root(QStringLiteral("folder"))});
        // Three entries were there (test, csv and code); the folder adds design and requirements,
        // and bad.xml is left out.
        QCOMPARE(list()->count(), 5);
        QVERIFY(f.reported().join(u'\n').contains(ImportFileList::RefusedFiles + QStringLiteral("bad.xml")));
    }

    // Each project has its own list with its own marks. The test leaves a project, checks that the
    // list empties, and returns to find entries and marks restored.
    void listFollowsTheProject()
    {
        finishProject();
        const QString code = copySample(QStringLiteral("tickets_code.xml"), QStringLiteral("files/tickets_code.xml"));
        const QString productivity = csv();
        drop(list()->viewport(), {code, productivity});
        // One entry is unticked so that a restored list differs from one built anew, where both
        // would be marked.
        list()->item(indexOfFile(code))->setCheckState(Qt::Unchecked);

        // The list shows the project's list as soon as the project changes,
        // without waiting for anything.
        f.trigger(QStringLiteral("ActCreateProject"));
        QCOMPARE(list()->count(), 0);
        finishProject(QStringLiteral("Second"));

        // Back to the first project through the project selector.
        f.trigger(QStringLiteral("ActChangeToProject"));
        QComboBox *selector = f.window().projectSelector();
        const int entry = selector->findText(QStringLiteral("Tickets"));
        QVERIFY(entry >= 0);
        selector->setCurrentIndex(entry);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // signal is sent by hand after the index is set.
        Q_EMIT selector->activated(entry);
        QCOMPARE(f.ws().currentProjectIndex(), selector->itemData(entry).toInt());
        QCOMPARE(list()->count(), 2);
        QVERIFY(!shownMarked(indexOfFile(code)));
        QVERIFY(shownMarked(indexOfFile(productivity)));
    }

    void marksToggledAndUncheckedRemoved()
    {
        const QString code = copySample(QStringLiteral("tickets_code.xml"), QStringLiteral("files/tickets_code.xml"));
        const QString productivity = csv();
        drop(list()->viewport(), {code, productivity});
        QCOMPARE(list()->count(), 2);
        // The user unticks one entry.
        list()->item(0)->setCheckState(Qt::Unchecked);
        // The change of the check state in the widget must reach the project's list at once, with
        // no further action.
        QVERIFY(!core().entry(0).marked);
        // Row 0 was unmarked and row 1 marked; reversing swaps them, so the removal that follows
        // must take row 1 and leave row 0.
        f.trigger(QStringLiteral("ActImportReverseSelection"));
        QVERIFY(shownMarked(0));
        QVERIFY(!shownMarked(1));
        f.trigger(QStringLiteral("ActiRemoveUnchecked"));
        QCOMPARE(list()->count(), 1);
        // Cuts the path out of the entry text: in "KLOC - /x/a.csv" the separator is found at 4,
        // and adding its length of 3 makes the path start at 7.
        QCOMPARE(core().entry(0).file(), shownTexts().first().mid(shownTexts().first().indexOf(QStringLiteral(" - ")) + 3));
    }

    // Imports three marked files of which the last must fail, and checks that this neither stops
    // the other two nor goes unnoticed in the list.
    void markedFilesImportedAndAFailureStaysVisible()
    {
        finishProject();
        const QString requirements =
            copySample(QStringLiteral("tickets_requirements.xml"), QStringLiteral("files/tickets_requirements.xml"));
        const QString productivity = csv();
        // A measurement file that is gone by the time of the import: its import fails.
        const QString broken = copySample(QStringLiteral("tickets_design.xml"), QStringLiteral("files/tickets_moved.xml"));
        drop(list()->viewport(), {requirements, productivity, broken});
        QCOMPARE(list()->count(), 3);
        // Deleted after the drop, so that the file is already listed and marked when the import
        // tries to read it.
        QVERIFY(QFile::remove(broken));
        // Emptied first, so that the 2 rows counted later can come only from the csv file.
        f.db().exec(QStringLiteral("delete from Productivitys"));
        const int project = f.ws().currentProjectIndex();
        // Forgets earlier texts, so that the question found below belongs to this import.
        f.prompter->clear();

        f.trigger(QStringLiteral("ActImportLoadAllXML"));

        QVERIFY(f.prompter->texts().contains(ImportFileList::ClearQuestion));
        QVERIFY(f.count(QStringLiteral("select count(*) from Actors where Project_Index = :p"), {{QStringLiteral("p"), project}}) > 0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 2);
        const int failed = indexOfFile(broken);
        QVERIFY(failed >= 0);
        // A failed entry loses both its mark and its check box, while an imported one loses just
        // the mark and can be ticked again.
        QVERIFY(!shownMarked(failed));
        QVERIFY(!shownEnabled(failed));
        QVERIFY(!shownMarked(indexOfFile(requirements)) && shownEnabled(indexOfFile(requirements)));
        const QString reported = f.reported().join(u'\n');
        // Messages count files from 1 and rows count from 0: a failure in row 2 is reported as
        // file 3.
        QVERIFY2(reported.contains(QStringLiteral("Import error on file %1 - ").arg(failed + 1)), qPrintable(reported));
    }

    // Qt Test runs the test below once for each row, with init() and cleanup() around each. An
    // empty "select" stands for no selection.
    void selectedEntryImportRefusals_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing selected") << "" << ImportFileList::NoSelection;
        QTest::newRow("csv selected") << "csv" << ImportFileList::CsvNotSupported;
    }

    void selectedEntryImportRefusals()
    {
        QFETCH(QString, select);
        QFETCH(QString, message);
        finishProject();
        const QString productivity = csv();
        drop(list()->viewport(), {productivity});
        // Removes any selection the drop may have left, so that the first data row really starts
        // with nothing selected.
        list()->clearSelection();
        if (!select.isEmpty())
            list()->setCurrentRow(indexOfFile(productivity));
        f.db().exec(QStringLiteral("delete from Productivitys"));
        f.trigger(QStringLiteral("ActImportLoadXML"));
        QVERIFY2(f.reported().join(u'\n').contains(message), qPrintable(f.reported().join(u'\n')));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 0);
        // A refused import must leave the mark alone, since the mark is what shows that a file is
        // still to be imported.
        QVERIFY(shownMarked(0));
    }

    void selectedMeasurementFileImported()
    {
        finishProject();
        const QString requirements =
            copySample(QStringLiteral("tickets_requirements.xml"), QStringLiteral("files/tickets_requirements.xml"));
        drop(list()->viewport(), {requirements});
        list()->setCurrentRow(0);
        // Fetched before the import and read again after it, so the same label must be updated in
        // place.
        QLabel *useCases = f.shell->results().label(QStringLiteral("LUseCases"));
        QCOMPARE(useCases->text(), QStringLiteral("0"));
        f.trigger(QStringLiteral("ActImportLoadXML"));
        QVERIFY(f.count(QStringLiteral("select count(*) from Actors where Project_Index = :p"),
                        {{QStringLiteral("p"), f.ws().currentProjectIndex()}}) > 0);
        QVERIFY(!shownMarked(0) && shownEnabled(0));
        // The status bar says what was stored; the system quantities show it
        // without a Calculate.
        QCOMPARE(f.statusBar().shownText(), QStringLiteral("Imported 1 of 1 files: tickets_requirements.xml"));
        // The expected number is read from the database instead of being written here, so the test
        // does not depend on how many use cases the sample holds.
        const int stored = f.count(QStringLiteral("select count(*) from Use_Cases where Project_Index = :p"),
                                   {{QStringLiteral("p"), f.ws().currentProjectIndex()}});
        QVERIFY(stored > 0);
        QCOMPARE(useCases->text(), QString::number(stored));
    }

    void filesDroppedOnTheProductivityWindow()
    {
        finishProject();
        f.db().exec(QStringLiteral("delete from Productivitys"));
        // Triggering toggles the action, so doing it with the window already shown would hide it.
        if (!f.window().action(QStringLiteral("ActShowProductivity"))->isChecked())
            f.trigger(QStringLiteral("ActShowProductivity"));
        TfrmProductivityDG *w = f.forms().productivityWindow();
        QVERIFY(w);
        const QString productivity = csv();
        // Two files at once: nothing happens.
        QCOMPARE(drop(w, {productivity, notImportXml()}), Qt::IgnoreAction);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 0);
        QCOMPARE(drop(w, {productivity}), Qt::CopyAction);
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 2);
        // A file that is no productivity file is refused by name.
        QCOMPARE(drop(w, {notImportXml()}), Qt::CopyAction);
        QVERIFY2(f.reported().join(u'\n').contains(QStringLiteral("notes.xml has invalid or no DOCTYPE")),
                 qPrintable(f.reported().join(u'\n')));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 2);
    }

    void fileShownInTheViewer()
    {
        const QString test = copySample(QStringLiteral("tickets_test.xml"), QStringLiteral("files/tickets_test.xml"));
        drop(list()->viewport(), {test});
        // Greyed beforehand, so that the viewer has to enable the entry again for the check
        // further down to pass.
        core().setEnabled(0, false);
        QString shown;
        TfrmXMLViewer *viewer = f.forms().xmlViewer();
        // Replaces the modal display, which would block the test, and records title and text
        // instead. The lambda refers to a local variable and stays in the viewer until cleanup(),
        // so the viewer must not be shown after this test returns.
        viewer->showModal = [&shown](TfrmXMLViewer &v) { shown = v.windowTitle() + u'\n' + v.textBox()->toPlainText(); };
        list()->setCurrentRow(0);
        f.trigger(QStringLiteral("ActImportShowXML"));
        QVERIFY2(shown.startsWith(test), qPrintable(shown.left(200)));
        QVERIFY(shown.contains(QStringLiteral("\n<!--DOCTYPE TENTITY SYSTEM \"TENTITY.xsd\"-->\n")));
        QVERIFY(shown.contains(QStringLiteral("\n\t<HEADER")));
        // Shown with the measurement DOCTYPE: marked and enabled again.
        QVERIFY(shownMarked(0) && shownEnabled(0));
        QCOMPARE(viewer->statusBar().shownText(), QString());

        // Without one: the viewer says so and the entry is greyed.
        const QString plain = write(QStringLiteral("tickets_plain.xml"),
                                    "<?xml version=\"1.0\"?>\n<!--DOCTYPE XENTITY SYSTEM \"other.xsd\"-->\n<XENTITY/>\n");
        // Added straight to the list, past the check that dropped files go through, so that the
        // viewer is the first to meet the unknown DOCTYPE.
        core().add(QStringLiteral("XENTITY() - ") + plain, true, true);
        list()->setCurrentRow(indexOfFile(plain));
        f.trigger(QStringLiteral("ActImportShowXML"));
        QVERIFY(!shownMarked(indexOfFile(plain)) && !shownEnabled(indexOfFile(plain)));
        QVERIFY(viewer->statusBar().collectedMessages().contains(TfrmXMLViewer::InvalidDocType));
    }

    // Exports a project, changes it in the database and imports the file again, which tells apart
    // values taken from the file, values left in the database and values derived on posting.
    void projectExportedAndImportedThroughTheMenus()
    {
        finishProject();
        const int before = f.ws().currentProjectIndex();
        // A derived size that no posting would give travels in the file.
        f.db().exec(QStringLiteral("update ProductProjects set Nr_Locs = 999 where Project_Index = :p"),
                    {{QStringLiteral("p"), before}});
        const QString file = f.root(QStringLiteral("out/Tickets.XML"));
        QDir().mkpath(f.root(QStringLiteral("out")));
        f.prompter->queueFile(file);
        f.trigger(QStringLiteral("ActExportDB"));
        QCOMPARE(f.prompter->dialogs().last().title, QStringLiteral("Save info for project Tickets"));
        QCOMPARE(f.prompter->dialogs().last().fileName, QStringLiteral("Tickets"));
        QVERIFY(QFile::exists(file));

        // Changed behind the back of the export: the 20 found after the import can come only from
        // the file.
        f.db().exec(QStringLiteral("update ProductProjects set Maximum_Effort = 99 where Project_Index = :p"),
                    {{QStringLiteral("p"), before}});
        f.prompter->queueFile(file);
        // Cleared after the file was queued, so the test relies on clear() dropping the recorded
        // texts and dialogs but not the queued name.
        f.prompter->clear();
        f.trigger(QStringLiteral("ActLoadExported"));
        QCOMPARE(f.prompter->dialogs().last().title, QStringLiteral("Search for an exported Quorimet Project"));
        // Asked before it replaced the project of the same name.
        QVERIFY(f.prompter->texts().join(u'\n').contains(QStringLiteral("already exists")));
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
        const int imported = f.db().scalar(QStringLiteral("select Project_Index from ProductProjects")).toInt();
        // The imported project is a new record with its own index, and the count of 1 shows that
        // the old record is gone.
        QVERIFY(imported != before);
        QCOMPARE(f.ws().currentProjectIndex(), imported);
        QCOMPARE(f.window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        QCOMPARE(f.count(QStringLiteral("select Maximum_Effort from ProductProjects")), 20);
        // Posted once imported: the size is derived again.
        QVERIFY(f.count(QStringLiteral("select Nr_Locs from ProductProjects")) != 999);
        QCOMPARE(f.shell->tables().productProject().dataset().value(QStringLiteral("Maximum_Effort")).toInt(), 20);
        QCOMPARE(f.ws().settings().read(QStringLiteral("Exportdir")), f.root(QStringLiteral("out")));
    }

    void projectImportFinishesANewProject()
    {
        finishProject();
        const QString file = f.root(QStringLiteral("out/Tickets.XML"));
        QDir().mkpath(f.root(QStringLiteral("out")));
        f.prompter->queueFile(file);
        f.trigger(QStringLiteral("ActExportDB"));
        // With its one project removed, the shell goes back to a placeholder waiting for data,
        // which the dropped file has to fill.
        f.trigger(QStringLiteral("ActRemoveProject"));
        // Counted by name, because the placeholder may have a record of its own.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'Tickets'")), 0);
        // Two files or a folder dropped on the project panel do nothing.
        drop(f.window().projectDropPanel(), {file, notImportXml()});
        drop(f.window().projectDropPanel(), {f.root(QStringLiteral("out"))});
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'Tickets'")), 0);
        // One file, dropped while the placeholder waits.
        drop(f.window().projectDropPanel(), {file});
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'Tickets'")), 1);
        // Counted without the name this time: the import must finish the placeholder, not add a
        // project beside it.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
        QVERIFY(!f.ws().newProjectMode());
        QCOMPARE(f.window().projectSelector()->currentText(), QStringLiteral("Tickets"));
    }

    // A round trip of the productivity table through an XML file, with the table emptied between
    // export and import.
    void productivityExportedAndImportedThroughTheMenus()
    {
        finishProject();
        f.db().exec(QStringLiteral("delete from Productivitys"));
        // Units and person months grow with i: 100 and 10.5, 200 and 21, 300 and 31.5. The row
        // with 300 units is read back later to show that the fraction survives.
        for (int i = 1; i <= 3; ++i)
            f.db().exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                                       "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                                       "values (:n, 'KLOC', 'DEVL', 'PROC', :u, :pm, 5, 80)"),
                        {{QStringLiteral("n"), QStringLiteral("Row %1").arg(i)},
                         {QStringLiteral("u"), 100 * i},
                         {QStringLiteral("pm"), 10.5 * i}});
        const QString file = f.root(QStringLiteral("out/Productivity table.XML"));
        QDir().mkpath(f.root(QStringLiteral("out")));
        f.prompter->queueFile(file);
        f.trigger(QStringLiteral("ActExportProductivity"));
        QCOMPARE(f.prompter->dialogs().last().title, QStringLiteral("Save Productivity table"));
        QVERIFY(QFile::exists(file));

        f.db().exec(QStringLiteral("delete from Productivitys"));
        f.prompter->queueFile(file);
        f.trigger(QStringLiteral("ActLoadProductivity"));
        QCOMPARE(f.prompter->dialogs().last().title, QStringLiteral("Search for Productivity data"));
        QCOMPARE(f.count(QStringLiteral("select count(*) from Productivitys")), 3);
        QCOMPARE(f.db().scalar(QStringLiteral("select Nr_Person_Months from Productivitys where Nr_Units = 300")).toDouble(),
                 31.5);
        // The productivity window is shown after the import.
        QVERIFY(f.shell->docks().isShown(TfrmProductivityDG::ComponentName));
        QVERIFY(f.window().action(QStringLiteral("ActShowProductivity"))->isChecked());
    }

    void wrongFileForTheProjectImportIsRefusedByName()
    {
        finishProject();
        const QString notes = notImportXml();
        f.prompter->queueFile(notes);
        f.trigger(QStringLiteral("ActLoadExported"));
        QVERIFY2(f.reported().join(u'\n').contains(QStringLiteral("notes.xml has invalid or no DOCTYPE")),
                 qPrintable(f.reported().join(u'\n')));
        // The refusal must leave the existing project untouched.
        QCOMPARE(f.count(QStringLiteral("select count(*) from ProductProjects")), 1);
    }
};

// Supplies main() with a QApplication. The class is declared in a source file, so its moc output
// has to be included after it.
QTEST_MAIN(TestImports)
#include "tst_gui_imports.moc"
