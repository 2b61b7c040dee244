// The output actions pressed in the real main window on the offscreen
// platform: the results printouts, the print selector, the task plan, the
// compressed export, job definitions and the desktop shortcut.

#include "cli_runner.h"
#include "pdf_reader.h"

#include "base/locations.h"
#include "base/scripted_prompter.h"
#include "base/user_settings.h"
#include "database/data_module.h"
#include "database/database.h"
#include "output/output_actions.h"
#include "output/print_control.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "tables/table_window.h"
#include "tables/table_window_defs.h"
#include "shell/dock_sites.h"
#include "desktop/desktop_shell.h"
#include "shell/main_window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Field=value arguments appended to the new-project command in init(), so both projects start from
// the same record. "Ticket system" comes back in the table title that the printout tests expect,
// "Tickets / Ticket system - Object Table", so changing it here means changing those checks too.
const QStringList RecordValues{
    u"Product_Name_Long=Ticket system"_s, u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
    u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s, u"Requirement_Change_Rate=0.1"_s,
    u"Overhead_Rate=0.2"_s,
};

// Reads the whole file as UTF-8 and splits it on line feeds. Blank lines are dropped, so an index
// into the result counts non-blank lines, not positions in the file. A file that cannot be opened
// gives one line holding its path, which makes a later comparison fail with a readable message.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<cannot read %1>").arg(path)};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

// Before a test function runs, init() builds a temporary folder tree with its own home, settings
// and sample project, and starts the program on it; cleanup() tears that down again, so no case
// sees another's files. The usual pattern is to queue a file name in the prompter, trigger an
// action, then look at the dialog options the prompter recorded and at the file, clipboard or
// status bar the action changed. The name has to be queued first because the dialog is answered
// while the action runs.
class TestGuiOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;
    // Runs the command-line tool that creates the database, the two projects and the imported
    // measurements, before the main window exists.
    std::unique_ptr<CliRunner> m_cli;
    // Not owned here: start() hands the prompter over to the shell and keeps this plain pointer
    // for the checks. It goes stale when the shell is reset and is set again by the next start().
    ScriptedPrompter *m_prompter = nullptr;
    std::unique_ptr<DesktopShell> m_shell;
    // Database folder without a trailing slash; the job file and the shortcut are expected to add
    // one. Its last part, "Est 1", contains a space, so the shortcut test depends on the argument
    // being quoted.
    QString m_db;

    // cleanPath removes doubled and trailing slashes, so root() without an argument gives the
    // plain temporary folder and can be compared directly with a cleaned path.
    QString root(const QString &rel = {}) const { return QDir::cleanPath(m_root->path() + u'/' + rel); }
    // The slash is put back after root() has stripped it, because callers append file names
    // straight to this value.
    QString programDir() const { return root(QStringLiteral("app/bin")) + u'/'; }
    TfrmQuorimetMain &window() { return m_shell->window(); }
    OutputActions &output() { return *OutputActions::of(window()); }

    // Runs a main window action by its name. A missing or disabled action is reported under that
    // name, where triggering it blindly would either crash on null or silently do nothing.
    void trigger(const char *action)
    {
        QAction *a = window().action(QString::fromLatin1(action));
        QVERIFY2(a && a->isEnabled(), action);
        a->trigger();
    }

    // Reads through the running shell's settings, which start() places in user.ini inside the
    // temporary folder. The file stays there when a test starts the program a second time.
    QString userValue(const QString &key) { return m_shell->workspace().settings().read(key); }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        QDir().mkpath(programDir());
        // The desktop folder and the documents folder of this case.
        qputenv("HOME", root(QStringLiteral("home")).toLocal8Bit());
        // The XDG folders are set along with HOME because a value inherited from the real session
        // would take precedence over it. All of this has to happen before the shell starts; the
        // registration test looks for its files below this data folder.
        qputenv("XDG_CONFIG_HOME", root(QStringLiteral("home/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", root(QStringLiteral("home/.local/share")).toLocal8Bit());
        QDir().mkpath(root(QStringLiteral("home")));
        QVERIFY(QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir() + QStringLiteral("Quorimet.scr")));
        QFile ini(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The task plan tests rest on these values: with Design on and the other three kinds off,
        // the plan begins with the Design block, and the ";;" delimiter gives rows such as
        // "Design;;Object;;". The joined text ends without a line break, which matters to whoever
        // appends to this file later.
        ini.write(QStringList{QStringLiteral("PDOXUSRLocation=") + root(QStringLiteral("net")),
                              QStringLiteral("LogDir=") + root(QStringLiteral("logs")),
                              QStringLiteral("DefaultDatabase=") + root(QStringLiteral("default")) + u'/',
                              QStringLiteral("UseMessageBox=Y"), QStringLiteral("TaskPlan.Delimiter=;;"),
                              QStringLiteral("ActTaskPlanDesign.Checked=Y"), QStringLiteral("ActTaskPlanCode.Checked=N"),
                              QStringLiteral("ActTaskPlanTest.Checked=N"), QStringLiteral("ActTaskPlanDocument.Checked=N")}
                      .join(u'\n')
                      .toUtf8());
        // Closing flushes the buffered text to disk, so the program started further down finds the
        // complete file.
        ini.close();

        // A known project, made by the command-line tool.
        m_cli = std::make_unique<CliRunner>();
        m_db = root(QStringLiteral("data/Est 1"));
        QCOMPARE(m_cli->run({u"create-db"_s, m_db}).exitCode, 0);
        // A second project with the same values, so that the job test has something to switch to
        // before it opens the job for Tickets.
        QCOMPARE(m_cli->run(QStringList{u"--db"_s, m_db, u"new-project"_s, u"Other"_s} + RecordValues).exitCode, 0);
        QCOMPARE(m_cli->run(QStringList{u"--db"_s, m_db, u"new-project"_s, u"Tickets"_s} + RecordValues).exitCode, 0);
        const QDir samples(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
        QStringList files;
        // Sorting by name fixes the order of the import arguments, which a plain directory listing
        // would leave to the file system.
        for (const QString &name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            files << samples.filePath(name);
        // The measurements go into Tickets alone. They supply the rows of the Objects table, of
        // which several tests need at least two.
        QCOMPARE(m_cli->run(QStringList{u"--db"_s, m_db, u"--project"_s, u"Tickets"_s, u"import-measurement"_s} + files).exitCode, 0);

        start({QStringLiteral("-DB=") + m_db, QStringLiteral("-PN=Tickets")});
        QCOMPARE(window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        // Drops whatever the start itself reported, so that a test can require an empty message
        // list or take the first message as its own.
        m_prompter->clear();
    }

    // The program as it starts with these arguments, shown.
    void start(const QStringList &arguments)
    {
        // The old shell goes first. Assigning over it directly would construct the new one while
        // the old still lived, leaving two program instances on the same database and settings
        // file.
        m_shell.reset();
        auto prompter = std::make_unique<ScriptedPrompter>();
        // Taken before the move below; afterwards the local unique_ptr is empty and the address
        // could no longer be read from it.
        m_prompter = prompter.get();
        // The first argument is the program name, as in a normal argument list, and the options
        // under test follow it. The null pointer and the prompter fill the constructor's other
        // places.
        m_shell = std::make_unique<DesktopShell>(Locations(programDir()), QStringList{QStringLiteral("quorimet")} + arguments,
                                                 nullptr, std::move(prompter),
                                                 std::make_unique<UserSettings>(root(QStringLiteral("user.ini"))));
        QVERIFY(!m_shell->failed());
        window().show();
        // The window can be up before the database is connected, so this runs the event loop until
        // the connection stands or the wait times out. The short extra wait after it lets events
        // that are still queued be handled before a test looks at the window.
        QVERIFY(QTest::qWaitFor([&] { return m_shell->workspace().dataModule().connected(); }));
        QTest::qWait(20);
    }

    // The shell is destroyed before the temporary folder, so that its database and settings are
    // released before the files below them are deleted. Resetting an empty pointer does nothing,
    // so this also works after an init() that stopped early.
    void cleanup()
    {
        m_shell.reset();
        m_cli.reset();
        m_root.reset();
    }

    void resultsToTextFile()
    {
        const QString file = root(QStringLiteral("results.txt"));
        m_prompter->queueFile(file);
        trigger("ActPrintToFile");
        const FileDialogOptions dialog = m_prompter->dialogs().last();
        QCOMPARE(dialog.title, QStringLiteral("Specify file name for results printout"));
        // The proposed name must start with the project and end in "_Results.TXT"; the part
        // between may be any non-empty text.
        QVERIFY2(QRegularExpression(QStringLiteral("^Tickets_.+_Results\\.TXT$")).match(dialog.fileName).hasMatch(),
                 qPrintable(dialog.fileName));
        const QStringList lines = fileLines(file);
        // The expected method is read from the selector instead of being written out here, so the
        // check holds for whichever method the project opens with.
        QVERIFY2(lines.value(0).trimmed().startsWith(QLatin1String("Estimation method: ") + window().methodSelector()->currentText()),
                 qPrintable(lines.value(0)));
        QVERIFY(lines.join(u'\n').contains(QLatin1String("Minimum Effort:")));
        QVERIFY2(m_prompter->texts().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
    }

    // The lines only COCOMO-II fills do not stay on a later report of another method.
    void resultsOfAnotherMethodDropTheCocomo2Lines()
    {
        // Picks a method by the code stored as item data, not by its caption. setCurrentIndex
        // changes the selection without sending activated, which Qt keeps for a choice made by the
        // user, so the signal is emitted by hand to make the program react.
        const auto choose = [this](const char *code) {
            QComboBox *methods = window().methodSelector();
            const int entry = methods->findData(QString::fromLatin1(code));
            QVERIFY(entry >= 0);
            methods->setCurrentIndex(entry);
            Q_EMIT methods->activated(entry);
        };
        // Prints the current results to a file of the given name and returns the text as one
        // string. The caller uses a different name per method, so a print that wrote nothing
        // cannot be hidden by the earlier report.
        const auto printed = [this](const QString &name) {
            const QString file = root(name);
            m_prompter->queueFile(file);
            trigger("ActPrintToFile");
            return fileLines(file).join(u'\n');
        };
        // COCOMO-II has to be printed first: the test is about its "Exponent Factor:" line being
        // left over in the next report. The check that the line is present here gives the later
        // check for its absence a meaning.
        choose("COM2");
        const QString cocomo = printed(QStringLiteral("com2.txt"));
        QVERIFY2(cocomo.contains(QLatin1String("Exponent Factor:")), qPrintable(cocomo + m_prompter->texts().join(u'|')));
        QVERIFY(cocomo.contains(QLatin1String("Estimation method: COCOMO-II/KDSI")));
        choose("FCPT");
        const QString points = printed(QStringLiteral("fcpt.txt"));
        QVERIFY(points.contains(QLatin1String("Estimation method: Function Points")));
        QVERIFY2(!points.contains(QLatin1String("Exponent Factor:")), qPrintable(points));
    }

    void printingWithoutPrinterIsReported()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer; printing would really print");
        trigger("ActPrintResultTable");
        QVERIFY2(m_prompter->texts().join(u'|').contains(QLatin1String("No printer is installed")),
                 qPrintable(m_prompter->texts().join(u'|')));
    }

    void previewOffersPdf()
    {
        const QString pdf = root(QStringLiteral("preview.pdf"));
        bool seen = false;
        QStringList helpPages;
        window().setHelpDirectory(QStringLiteral(QUORIMET_SOURCE_DIR "/data/help"));
        // Catches the help page that F1 would open and notes its file name; returning true tells
        // the opener that the address was dealt with, so no browser is started.
        window().helpOpener().setUrlOpener([&](const QUrl &url) {
            helpPages << url.fileName();
            return true;
        });
        // Called while the preview is on show. It does the user's part: asks for help, saves the
        // PDF and closes the window. The close belongs at the end, since the triggered action is
        // still busy with the preview until then.
        output().onPreviewShown = [&](QWidget *preview) {
            seen = qobject_cast<QPrintPreviewDialog *>(preview) != nullptr;
            QTest::keyClick(preview, Qt::Key_F1);
            QAction *save = preview->findChild<QAction *>(QStringLiteral("ActSaveAsPdf"));
            if (save) {
                m_prompter->queueFile(pdf);
                save->trigger();
            }
            preview->close();
        };
        trigger("ActPreViewResultTable");
        // Guards the whole callback: had it never run, or been given another kind of window, the
        // flag would still be false.
        QVERIFY(seen);
        QCOMPARE(helpPages, QStringList{u"51.html"_s});
        QCOMPARE(PdfReader::pages(pdf), 2); // the results, then the accuracy page
        QVERIFY(PdfReader::text(pdf).contains(QLatin1String("Estimation method:")));
    }

    void selectorWritesTextFiles()
    {
        const QString out = root(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QStringList captions;
        QStringList helpPages;
        window().setHelpDirectory(QStringLiteral(QUORIMET_SOURCE_DIR "/data/help"));
        window().helpOpener().setUrlOpener([&](const QUrl &url) {
            helpPages << url.fileName();
            return true;
        });
        // Has to be scheduled before the action is triggered, because the selector is modal and
        // trigger() does not return while it is open. The zero timer fires in the dialog's own
        // event loop, where the selector is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *selector = qobject_cast<TfrmPrintControl *>(QApplication::activeModalWidget());
            QVERIFY(selector);
            QTest::keyClick(selector, Qt::Key_F1);
            QCOMPARE(selector->windowTitle(), QStringLiteral("Select tables for preview/print"));
            for (int i = 0; i < selector->rowCount(); ++i) {
                captions << selector->checkBox(i)->text();
                selector->checkBox(i)->setChecked(true);
            }
            // The queued name serves to choose the folder. The checks below want files named after
            // project and table there, such as "Tickets_ProductProjects.DB.TXT", and no x.txt.
            m_prompter->queueFile(out + QStringLiteral("/x.txt"));
            selector->findChild<QPushButton *>(QStringLiteral("ActPrintToFile"))->click();
        });
        trigger("ActShowPrintSelector");
        QCOMPARE(captions.value(0), QStringLiteral("Select Product/Project data for preview/print (1 rows)"));
        QCOMPARE(helpPages, QStringList{u"50.html"_s});
        QStringList files = QDir(out).entryList(QDir::Files);
        QVERIFY2(files.contains(QLatin1String("Tickets_ProductProjects.DB.TXT")), qPrintable(files.join(u' ')));
        QCOMPARE(files.filter(QRegularExpression(QStringLiteral("_Results\\.TXT$"))).size(), 1);
        QVERIFY(!files.contains(QLatin1String("x.txt")));
        // The chosen folder is remembered in the user settings, possibly with native separators or
        // a trailing slash, so both are normalised before comparing.
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(userValue(QStringLiteral("PrintfileDir")))), out);
        // Once the selector is finished no print target may remain, since a leftover one would
        // steer the next table print, as the following test shows with targets it sets itself.
        QVERIFY(output().printTarget.isEmpty());
        QVERIFY(fileLines(out + QStringLiteral("/Tickets_ProductProjects.DB.TXT")).join(u'\n').contains(QLatin1String("Project Name")));
    }

    // What a table window's print actions run.
    void tablePrintoutsByRequest()
    {
        SimpleGridLogic *objects = m_shell->tables().find(QStringLiteral("Objects"));
        QVERIFY(objects);
        const QString dir = root(QStringLiteral("printouts"));
        QVERIFY(QDir().mkpath(dir));
        // "@" + folder: print writes the text file of the table into the folder.
        output().printTarget = u'@' + dir + u'/';
        output().printTable(*objects, OutputActions::Request::Print);
        // The file name is made from project and table. Its first line is the title and its second
        // the column headings; the row tests further down skip exactly these two.
        const QStringList lines = fileLines(dir + QStringLiteral("/Tickets_Objects.DB.TXT"));
        QVERIFY2(lines.value(0).contains(QLatin1String("Tickets / Ticket system - Object Table")), qPrintable(lines.value(0)));
        QVERIFY(lines.value(1).startsWith(QLatin1String("Object Name")));
        // Another target: nothing at all.
        output().printTarget = QStringLiteral("elsewhere");
        output().printTable(*objects, OutputActions::Request::Print);
        // Still the single file from the first print, which shows that the unknown target added
        // nothing to this folder.
        QCOMPARE(QDir(dir).entryList(QDir::Files).size(), 1);
        output().printTarget.clear();
        // Print to file asks, proposing the table's file name in PrintfileDir.
        m_prompter->queueFile(dir + QStringLiteral("/chosen.txt"));
        output().printTable(*objects, OutputActions::Request::PrintToFile);
        QCOMPARE(m_prompter->dialogs().last().title, QStringLiteral("Specify location for printouts"));
        QCOMPARE(m_prompter->dialogs().last().fileName, QStringLiteral("Tickets_Objects.DB.TXT"));
        QCOMPARE(fileLines(dir + QStringLiteral("/chosen.txt")).size(), lines.size());
    }

    // The table window's own preview action: the grid's columns and rows in
    // the preview, saved from it as a PDF of every row.
    void tablePreviewFromItsWindow()
    {
        QAction *view = window().action(QStringLiteral("ActShowObjects"));
        QVERIFY(view && view->isEnabled());
        if (!view->isChecked())
            view->trigger();
        auto *w = qobject_cast<TableWindow *>(m_shell->docks().window(QStringLiteral("frmObjectsDG")));
        QVERIFY(w && w->isVisible());
        const Dataset &ds = w->logic().dataset();
        // With at least two records, the first and last names below come from different rows, so
        // finding both in the PDF shows that the printout reaches from the start of the table to
        // its end.
        QVERIFY(ds.recordCount() > 1);
        const QString first = ds.displayText(0, QStringLiteral("Object_Name"));
        const QString last = ds.displayText(ds.recordCount() - 1, QStringLiteral("Object_Name"));
        const QString pdf = root(QStringLiteral("objects-preview.pdf"));
        bool seen = false;
        output().onPreviewShown = [&](QWidget *preview) {
            seen = qobject_cast<QPrintPreviewDialog *>(preview) != nullptr;
            if (QAction *save = preview->findChild<QAction *>(QStringLiteral("ActSaveAsPdf"))) {
                m_prompter->queueFile(pdf);
                save->trigger();
            }
            preview->close();
        };
        w->action(DataTableAction::PreView)->trigger();
        // The callback refers to locals of this function, so it is removed before they go out of
        // scope.
        output().onPreviewShown = {};
        QVERIFY(seen);
        QCOMPARE(PdfReader::pages(pdf), 1);
        const QString text = PdfReader::text(pdf);
        for (const QString &expected : {QStringLiteral("Tickets / Ticket system - Object Table"), QStringLiteral("# Attributes"), first, last})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
    }

    // A table not on show is printed from the database and stays closed; a
    // window holding a row in edit prints what it shows, the pending values of
    // that row included, and leaves them pending (the database still holds the
    // row as it was before the edit); a new row not yet posted is left out.
    void tablePrintoutOfAWindowWithPendingRows()
    {
        SimpleGridLogic *objects = m_shell->tables().find(QStringLiteral("Objects"));
        QVERIFY(objects);
        Dataset &ds = objects->dataset();
        const QString dir = root(QStringLiteral("printouts"));
        QVERIFY(QDir().mkpath(dir));
        const QString file = dir + QStringLiteral("/Tickets_Objects.DB.TXT");
        // Prints the table into the folder and returns the object names in printed order. mid(2)
        // skips title and headings, lines starting with a space are not counted as rows, and the
        // name is taken from the first 40 characters. The target is cleared again so that it
        // affects no other print.
        const auto printedNames = [&] {
            output().printTarget = u'@' + dir + u'/';
            output().printTable(*objects, OutputActions::Request::Print);
            output().printTarget.clear();
            QStringList names;
            for (const QString &line : fileLines(file).mid(2))
                if (!line.startsWith(u' '))
                    names << line.left(40).trimmed();
            return names;
        };
        // With the data set closed the print has to fetch the rows itself. The result is the
        // reference list for the rest of the test, and the data set must still be closed
        // afterwards.
        ds.close();
        const QStringList fromDatabase = printedNames();
        QVERIFY(!ds.isOpen());
        m_shell->tables().show(*objects);
        QCOMPARE(printedNames(), fromDatabase);

        QVERIFY(ds.recordCount() > 1);
        // Records count from 0, so this is the second row, and it must match entry 1 of the
        // printed list.
        ds.moveTo(1);
        const QString before = ds.displayText(QStringLiteral("Object_Name"));
        QCOMPARE(fromDatabase.at(1), before);
        const QString edited = QStringLiteral("Pending name");
        ds.edit();
        ds.setValue(QStringLiteral("Object_Name"), edited);
        // A second changed column, so that the check below can tell a printout of the whole
        // pending row from one that picks up the name alone.
        ds.setValue(QStringLiteral("Nr_Keys"), 987);
        QStringList names = printedNames();
        QCOMPARE(names.size(), ds.recordCount());
        QCOMPARE(names.at(1), edited);
        QVERIFY(!names.contains(before));
        QVERIFY(fileLines(file).filter(edited).value(0).contains(QLatin1String("987")));
        // Still pending: nothing was posted for the printout.
        QVERIFY(ds.isEditing());
        Database &db = m_shell->workspace().dataModule().db();
        // Asks the database itself, past the data set, whether the edited name has arrived there;
        // a count of 0 means the edit was not posted.
        QCOMPARE(db.scalar(QStringLiteral("select count(*) from Objects where Object_Name = :n"),
                           {{QStringLiteral("n"), edited}})
                     .toInt(),
                 0);
        ds.cancel();
        names = printedNames();
        QCOMPARE(names.at(1), before);
        QVERIFY(!names.contains(edited));
        // A new row being typed is not yet part of the table.
        ds.append();
        ds.setValue(QStringLiteral("Object_Name"), edited);
        // Equal to the reference list from the start: the row being typed is missing, and the
        // existing rows keep their names and order.
        QCOMPARE(printedNames(), fromDatabase);
        QVERIFY(ds.isEditing());
        ds.cancel();
    }

    void windowPictureOnTheClipboard()
    {
        // Text placed beforehand makes the later hasText check meaningful: the picture must
        // replace the old content, not join it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        OutputActions::copyWindowPicture(&window());
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QVERIFY(!data->hasText());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).size(), window().grab().size());
    }

    void taskPlanToCsvAndClipboard()
    {
        QVERIFY(window().action(QStringLiteral("ActTaskPlanDesign"))->isChecked());
        QVERIFY(!window().action(QStringLiteral("ActTaskPlanCode"))->isChecked());
        const QString csv = root(QStringLiteral("plan.CSV"));
        QVERIFY(window().action(QStringLiteral("ActProduceTaskPlanCSV"))->isChecked());
        QCOMPARE(window().taskPlanButton()->text(), QStringLiteral("Task Plan to CSV file"));
        m_prompter->queueFile(csv);
        window().taskPlanButton()->click();
        // The plan may be produced after the click has returned, so this polls until the dialog
        // has been recorded and shows the program's messages if it never is.
        QTRY_VERIFY2(!m_prompter->dialogs().isEmpty(), qPrintable(m_prompter->texts().join(u'|')));
        QCOMPARE(m_prompter->dialogs().last().title, QStringLiteral("Specify file name for Test Plan CSV!"));
        QCOMPARE(m_prompter->dialogs().last().fileName, QStringLiteral("Tickets"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splits on the full CR LF pair, so a file with bare line feeds would come back as one
        // long line and fail the next checks. The list is used again below to compare the
        // clipboard with the file.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QStringLiteral("Design"));
        QVERIFY2(lines.value(1).startsWith(QLatin1String("Design;;Object;;")), qPrintable(lines.value(1)));
        QCOMPARE(QDir::cleanPath(QDir::fromNativeSeparators(userValue(QStringLiteral("Exportdir")))), root());

        // The clipboard mode writes no file; a drag always carries tabs.
        trigger("ActProduceTaskPlanClipboard");
        QCOMPARE(window().taskPlanButton()->text(), QStringLiteral("Task Plan to clipboard"));
        // Remembered so that the clipboard run can be shown to have opened no further file dialog.
        const int dialogs = int(m_prompter->dialogs().size());
        // Emptied first, so that what is found afterwards must come from this click.
        QGuiApplication::clipboard()->clear();
        window().taskPlanButton()->click();
        QTRY_COMPARE(QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), lines);
        QCOMPARE(int(m_prompter->dialogs().size()), dialogs);
        QVERIFY(output().dragText().startsWith(QLatin1String("Design\r\nDesign\tObject\t")));

        // The picture of the button shows the hand; a click on it produces the plan.
        QToolButton *button = window().taskPlanButton();
        // Sends a mouse move straight to the button. sendEvent returns after the event was
        // handled, so the cursor shape can be read on the next line without waiting.
        const auto hover = [button](QPoint at) {
            QMouseEvent move(QEvent::MouseMove, at, button->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(button, &move);
        };
        hover(QPoint(10, 20));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        hover(QPoint(40, 40));
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        QGuiApplication::clipboard()->clear();
        // Same point as the first hover, on the picture. The clipboard is compared at once,
        // without polling, so the plan has to be complete when the click returns.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 20));
        QCOMPARE(QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), lines);
        QVERIFY(!button->isDown());

        // A click on the first kind's button toggles the kind.
        auto *design = window().findChild<QToolButton *>(QStringLiteral("SpeedButton_ActTaskPlanDesign"));
        QVERIFY(design);
        // Design was on from the ini file, so one click has to leave its action unchecked.
        QTest::mouseClick(design, Qt::LeftButton);
        QVERIFY(!window().action(QStringLiteral("ActTaskPlanDesign"))->isChecked());
    }

    // With the settings preferring the clipboard the button says so from the
    // start, and a click on its text, or its accessible press action, puts
    // the plan on the clipboard without asking for a file.
    void taskPlanButtonReadsAndActsAsTheSettingsSay_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the text") << "text";
        QTest::newRow("accessible press") << "accessible";
    }
    void taskPlanButtonReadsAndActsAsTheSettingsSay()
    {
        QFETCH(QString, how);
        QFile ini(programDir() + QStringLiteral("Quorimet.INI"));
        QVERIFY(ini.open(QIODevice::Append));
        // The leading line break is needed because init() ends the file without one; otherwise the
        // text would run on as "ActTaskPlanDocument.Checked=NPreferClipBoardToCSV=Y" and spoil
        // both entries.
        ini.write("\nPreferClipBoardToCSV=Y\n");
        ini.close();
        // init() has already started the program with the old ini file, so it is started again for
        // the new entry to count. This also replaces the prompter that m_prompter points to.
        start({QStringLiteral("-DB=") + m_db, QStringLiteral("-PN=Tickets")});
        QToolButton *button = window().taskPlanButton();
        QVERIFY(window().action(QStringLiteral("ActProduceTaskPlanClipboard"))->isChecked());
        QCOMPARE(button->text(), QStringLiteral("Task Plan to clipboard"));
        QGuiApplication::clipboard()->clear();
        m_prompter->clear();
        if (how == u"text") {
            // Beside the picture, on the caption.
            const QPoint onText(button->iconSize().width() + 20, button->height() / 2);
            QTest::mouseClick(button, Qt::LeftButton, {}, onText);
        } else {
            // Takes the way a screen reader would: the name must equal the caption, and the press
            // action must have the same effect as a click.
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(button);
            QVERIFY(face && face->actionInterface());
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Task Plan to clipboard"));
            face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // The clipboard text keeps the configured ";;" delimiter, unlike the drag text in the
        // previous test, which uses tabs.
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(QLatin1String("Design\r\nDesign;;Object;;")));
        QVERIFY(m_prompter->dialogs().isEmpty());
    }

    void compressedExportFollowsTheFileType()
    {
        const QString archive = root(QStringLiteral("saves/Save.arj"));
        QVERIFY(QDir().mkpath(root(QStringLiteral("saves"))));
        // The first file type (self-extracting) stays chosen although the name says .arj.
        m_prompter->queueFile(archive);
        trigger("ActExportCompressed");
        const FileDialogOptions dialog = m_prompter->dialogs().last();
        QCOMPARE(dialog.title, QStringLiteral("Export compressed data base Est 1"));
        QCOMPARE(dialog.fileName, QStringLiteral("QuorimetDBSave_Est 1_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        QVERIFY2(m_shell->workspace().statusBar().shownText().startsWith(QLatin1String("Exported file: ")),
                 qPrintable(m_shell->workspace().statusBar().shownText() + m_prompter->texts().join(u'|')));
        QFile file(archive);
        // The expected bytes below are written as two adjacent literals because a hex escape takes
        // in all hex digits that follow, and E is one of them.
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A self-extracting archive begins with a program header.
        QCOMPARE(file.read(2), QByteArray("\x7f" "E"));
        // Closed so that the next export can replace the file and the same object can be opened
        // again, reading from its beginning.
        file.close();

        // File types count from 0, so this selects the second one. The file name is the same as
        // before; the changed first bytes therefore come from the chosen type and not from the
        // extension.
        output().exportFileType = 1;
        m_prompter->queueFile(archive);
        trigger("ActExportCompressed");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(2), QByteArray("\x60\xea")); // the archive's own header
    }

    void jobsSavedAndOpened()
    {
        const QString job = root(QStringLiteral("jobs/Est 1_Tickets.Quorimet"));
        QVERIFY(QDir().mkpath(root(QStringLiteral("jobs"))));
        m_prompter->queueFile(job);
        trigger("ActSaveAsJobDefinition");
        QCOMPARE(m_prompter->dialogs().last().fileName, QStringLiteral("Est 1_Tickets.Quorimet"));
        QCOMPARE(m_prompter->dialogs().last().title, QStringLiteral("Save a JobDefinition pointing to this project"));
        // The saved job holds exactly these three lines, with a slash added to the database
        // folder.
        QCOMPARE(fileLines(job), (QStringList{u"CommandLineDbDir="_s + QDir::toNativeSeparators(m_db) + u"/"_s,
                                              u"CommandProjectName=Tickets"_s, u"XML_Debug_LOG=N"_s}));

        // Another project becomes current; opening the job brings Tickets back.
        const int other = window().projectSelector()->findText(QStringLiteral("Other"));
        window().projectSelector()->setCurrentIndex(other);
        // As with the method selector, setting the index alone does not count as a user's choice,
        // so the signal is sent by hand to switch the project.
        Q_EMIT window().projectSelector()->activated(other);
        QVERIFY2(window().projectSelector()->currentText() == QStringLiteral("Other"),
                 qPrintable(m_shell->workspace().statusBar().shownText() + m_prompter->texts().join(u'|')));
        m_prompter->queueFile(job);
        trigger("ActOpenJobDefinition");
        QCOMPARE(window().projectSelector()->currentText(), QStringLiteral("Tickets"));
        // The open dialog starts in the folder the job was saved to.
        QCOMPARE(QDir::fromNativeSeparators(m_prompter->dialogs().last().startDirectory), root(QStringLiteral("jobs")));

        // A job naming a project that is not there: said so, another project selected.
        QFile missing(root(QStringLiteral("jobs/missing.Quorimet")));
        QVERIFY(missing.open(QIODevice::WriteOnly));
        // Written by hand with fewer entries than a saved job: no slash after the folder and no
        // log setting. The folder is valid, so the project name is the one thing that cannot be
        // found.
        missing.write((u"CommandLineDbDir="_s + m_db + u"\nCommandProjectName=Gone\n"_s).toUtf8());
        missing.close();
        m_prompter->queueFile(missing.fileName());
        trigger("ActOpenJobDefinition");
        QVERIFY2(m_shell->workspace().statusBar().shownText().contains(QLatin1String("\"Gone\" does not exist")),
                 qPrintable(m_shell->workspace().statusBar().shownText()));
        // The unknown project must not cost the connection; the database stays open.
        QVERIFY(m_shell->workspace().dataModule().connected());
    }

    void startedWithAJobNamingAMissingProject()
    {
        const QString job = root(QStringLiteral("gone.Quorimet"));
        QFile file(job);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((u"CommandLineDbDir="_s + m_db + u"\nCommandProjectName=Gone\n"_s).toUtf8());
        file.close();
        start({QStringLiteral("-PrJob"), job});
        QCOMPARE(QDir::cleanPath(m_shell->workspace().dataModule().path()), m_db);
        // The message may stand in the status bar's hint or in its shown text; a hint that is not
        // empty is taken first.
        const QString shown = m_shell->workspace().statusBar().hint().isEmpty() ? m_shell->workspace().statusBar().shownText()
                                                                               : m_shell->workspace().statusBar().hint();
        QVERIFY2(shown.contains(QLatin1String("The job's project \"Gone\" does not exist;")), qPrintable(shown));
    }

    void registrationInstallsTheFileType()
    {
        const QString mime = root(QStringLiteral("home/.local/share/mime/packages/quorimet-job.xml"));
        const QString launcher = root(QStringLiteral("home/.local/share/applications/quorimet.desktop"));
        // The normal start in init() must not have installed anything, so the file found below
        // comes from the start with -Register.
        QVERIFY(!QFile::exists(mime));
        start({QStringLiteral("-Register")});
        QVERIFY(QFile::exists(mime));
        QVERIFY(fileLines(launcher).contains(QLatin1String("MimeType=application/x-quorimet-job;")));
        QVERIFY(!m_shell->workspace().settings().read(QStringLiteral("ProgramVersion")).isEmpty());
    }

    void shortcutOnTheDesktop()
    {
        trigger("ActCreateShortcut");
        const QString expected = root(QStringLiteral("home/Desktop/Quorimet Job Est 1 Tickets.desktop"));
        QVERIFY2(QFile::exists(expected), qPrintable(QDir(root(QStringLiteral("home/Desktop"))).entryList().join(u' ')));
        // The first message since init() cleared the list. The name in it is the same as that of
        // the file on the desktop, without the extension.
        QCOMPARE(m_prompter->texts().value(0),
                 QStringLiteral("The icon is created on your desktop, it's name is:\r\n\r\nQuorimet Job Est 1 Tickets"));
        const QStringList exec = fileLines(expected).filter(QRegularExpression(QStringLiteral("^Exec=")));
        QCOMPARE(exec.size(), 1);
        // The program path before the arguments is left open. Both arguments must be in quotes,
        // since the space in "Est 1" would otherwise split the database folder in two, and the
        // folder carries the added slash.
        QVERIFY2(exec.first().endsWith(QStringLiteral(" \"-DB=%1/\" \"-PN=Tickets\"").arg(m_db)), qPrintable(exec.first()));
    }
};

// Supplies main() with a QApplication, which the widgets need, and runs the test slots. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestGuiOutput)
#include "tst_gui_output.moc"
