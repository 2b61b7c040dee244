// Prints how long one estimation run takes for each method, and how long
// saving the project under a new name takes, for a project that holds 10 000
// rows in every measurement and factor table. The project is driven through
// the workspace and the table windows' logic, the objects the desktop program
// and the command-line tool run on; the database comes from the shipped
// creation script.

#include "bench_util.h"
#include "desktop_project.h"

#include "database/data_module.h"
#include "database/database.h"
#include "estimation/calculation_state.h"
#include "base/locations.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "session/startup_view.h"
#include "base/status_bar.h"
#include "session/table_windows.h"
#include "base/user_settings.h"
#include "session/workspace.h"
#include "tables/factor_tables.h"
#include "tables/productivity_rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace quorimet;
using namespace quorimet::benchproject;

namespace {

// The same number fills the tables, checks them after the start-up and checks each saved copy, so
// changing it here keeps all three in step.
constexpr int RowsPerTable = 10000;
constexpr int CalculateRuns = 9;
// An odd count leaves a true middle value: with three saves the sorted times are read at position
// 3 / 2 = 1, the second of them.
constexpr int SaveRuns = 3;

// These codes are passed to the calculation as they stand and are also looked up in the
// workspace's method list. A code that the list lacks is reported and skipped, and the other
// methods still run.
const QStringList Methods{QStringLiteral("COMO"), QStringLiteral("COM2"), QStringLiteral("FCPT"), QStringLiteral("DAPT"),
                          QStringLiteral("OBPT"), QStringLiteral("UCPT"), QStringLiteral("TEST"), QStringLiteral("ERRO")};

// The tables whose rows the benchmark fills and whose copies it checks.
const QStringList ProjectTables{QStringLiteral("Actors"),     QStringLiteral("Use_Cases"), QStringLiteral("Objects"),
                                QStringLiteral("Interfaces"), QStringLiteral("Components"), QStringLiteral("TestCases"),
                                QStringLiteral("Qualitys"),   QStringLiteral("Risks"),      QStringLiteral("Resources"),
                                QStringLiteral("Influences")};

// The table name is pasted into the statement because SQL takes no bound parameter in place of a
// table name. It comes from the fixed list above, while the project index is bound as a value.
int rowsOf(Database &db, const QString &table, int project)
{
    return db.scalar(QStringLiteral("select count(*) from %1 where Project_Index = :p").arg(table),
                     {{QStringLiteral("p"), project}})
        .toInt();
}

// What the run left to be read: the status bar's text, else the last message.
QString stopText(Workspace &ws, ScriptedPrompter &prompter)
{
    const QString shown = ws.statusBar().shownText();
    if (!shown.isEmpty())
        return shown;
    const QStringList texts = prompter.texts();
    return texts.isEmpty() ? QStringLiteral("(no message)") : texts.last();
}

} // namespace

// A failure while the project is being prepared ends the program with 1. Once the measuring has
// begun, a method or a save that stops is printed and passed over, and the exit code stays 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString script = QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr");
    if (!QFile::exists(script)) {
        std::fprintf(stderr, "build the project first: %s is missing\n", qPrintable(script));
        return 1;
    }
    // Declared ahead of both workspaces, so it is destroyed after them and the directory is
    // removed only when nothing of theirs uses it any more.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary directory: %s\n", qPrintable(tmp.errorString()));
        return 1;
    }
    // cleanPath drops a trailing slash, which is why programDir gets one added again: file names
    // are appended to it directly further down.
    const auto path = [&tmp](const QString &rel) { return QDir::cleanPath(tmp.path() + u'/' + rel); };
    const QString programDir = path(QStringLiteral("app/bin")) + u'/';
    const QString userIni = path(QStringLiteral("user.ini"));
    const QString dbDir = path(QStringLiteral("db"));
    QDir().mkpath(programDir);
    QDir().mkpath(path(QStringLiteral("tmp")));
    // The session's scratch files stay inside the benchmark's directory.
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
    // QFile::copy does not overwrite an existing file and would fail on one; the directory is new
    // in each run, so the target cannot be there yet.
    if (!QFile::copy(script, programDir + QStringLiteral("Quorimet.scr"))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(script));
        return 1;
    }
    {
        // The block closes the file when it ends, so the settings are on disk before the first
        // workspace is made on this program directory.
        QFile settings(programDir + QStringLiteral("Quorimet.INI"));
        if (!settings.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the settings file\n");
            return 1;
        }
        settings.write(QStringList{QStringLiteral("PDOXUSRLocation=") + path(QStringLiteral("net")),
                                   QStringLiteral("LogDir=") + path(QStringLiteral("logs")),
                                   QStringLiteral("DefaultDatabase=") + dbDir + u'/'}
                           .join(u'\n')
                           .toUtf8());
    }

    // Both workspaces share these two objects, which must therefore outlive them. The prompter
    // collects the messages that stopText reads when an action stops.
    ScriptedPrompter prompter;
    NullProgress progress;

    // The database, from the shipped script.
    {
        // This workspace exists only to create the database. It is gone at the end of the block,
        // before the rows are filled in over a separate connection.
        Workspace creator(Locations(programDir), std::make_unique<UserSettings>(userIni), prompter, progress);
        const bool created = runAction(prompter, [&] {
            creator.create({});
            creator.dataModule().CreateDatabase(dbDir + QStringLiteral("/ProductProjects.DB"));
        });
        if (!created) {
            std::fprintf(stderr, "creating the database failed: %s\n", qPrintable(stopText(creator, prompter)));
            return 1;
        }
    }

    // The project and its rows.
    QElapsedTimer fillTimer;
    fillTimer.start();
    int project = -1;
    // The database and the transaction live inside the try block. An exception therefore skips the
    // commit and destroys the transaction first, then the connection, before the handler prints
    // its message.
    try {
        Database db;
        db.open(dbDir);
        // One transaction spans the project and all its rows, so the tens of thousands of inserts
        // are not each committed on their own, and the project becomes visible complete or not at
        // all.
        Database::Transaction transaction(db);
        Values values;
        project = insertProject(db);
        fillMeasurementTables(db, project, values, RowsPerTable);
        fillFactorTables(db, project, values, RowsPerTable);
        // Unlike the two calls before it, this one takes no project and no row count, and its
        // table is not among those checked below.
        fillProductivity(db);
        transaction.commit();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "filling the project failed: %s\n", e.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "filling the project failed\n");
        return 1;
    }
    const double fillMs = fillTimer.nsecsElapsed() / 1e6;
    {
        // These entries must be written before the second workspace opens the same settings file,
        // because its start-up finds the database and the last project through them. The check of
        // the current project index below confirms that it did.
        UserSettings user(userIni);
        user.write(QStringLiteral("DBPath"), dbDir);
        user.write(QStringLiteral("InstallationDate"), QStringLiteral("benchmark"));
        user.write(QStringLiteral("LastProjectName"), ProjectName);
        user.sync();
    }
    // Drops what was said while the database was created, so that a later stop is not explained
    // with an old message.
    prompter.clear();

    // The program's start: the workspace, the windows' logic, the start-up display.
    Workspace ws(Locations(programDir), std::make_unique<UserSettings>(userIni), prompter, progress);
    NoStartupView view;
    if (!runAction(prompter, [&] { ws.create({}); })) {
        std::fprintf(stderr, "starting failed: %s\n", qPrintable(stopText(ws, prompter)));
        return 1;
    }
    // The order matters here: the workspace is created first, then the windows are attached to it,
    // and only then does the start-up display run, with the windows already in place.
    TableWindows windows(ws, view);
    if (!runAction(prompter, [&] { ws.startupDisplay(view); })) {
        std::fprintf(stderr, "the start-up display failed: %s\n", qPrintable(stopText(ws, prompter)));
        return 1;
    }
    if (ws.currentProjectIndex() != project) {
        std::fprintf(stderr, "the start-up display chose project %d, not %d\n", ws.currentProjectIndex(), project);
        return 1;
    }
    // This is the workspace's own connection, so the row counts of the copies are read through the
    // same connection that the workspace works on.
    Database &db = ws.dataModule().db();
    for (const QString &table : ProjectTables) {
        // A table with too few rows would make the runs look faster than they are, so nothing is
        // timed until every count is right.
        if (rowsOf(db, table, project) != RowsPerTable) {
            std::fprintf(stderr, "%s holds %d rows of the project, not %d\n", qPrintable(table), rowsOf(db, table, project),
                         RowsPerTable);
            return 1;
        }
    }
    std::printf("project with %d rows in each of %d tables, filled in %.0f ms\n", RowsPerTable,
                int(ProjectTables.size()), fillMs);

    // (a) one estimation run per method. The method is chosen first as the
    // user chooses it, which shows the influence windows it needs; those
    // windows follow every posted project record. The same runs are then
    // timed once more with those windows closed: the run on its own.
    const CalculationState &state = windows.engine().state();
    using V = CalculationState::Value;
    // Returns false, after printing the reason, when the trial run or one of the timed runs stops.
    // The caller may use the median only when the result is true.
    const auto timeCalculate = [&](const QString &method, double &median) {
        prompter.clear();
        // One run first, so that a run that cannot complete is reported once
        // and the timed runs start with their statements prepared.
        if (!runAction(prompter, [&] { windows.calculate(method); })) {
            std::printf("estimation run %s, %d rows per table: stopped: %s\n", qPrintable(method), RowsPerTable,
                        qPrintable(stopText(ws, prompter)));
            return false;
        }
        // A stopped run does not end the loop but is counted. A single one is enough to withhold
        // the median, since a run that broke off early would pull it down.
        int failed = 0;
        median = medianMs(CalculateRuns, [&] {
            if (!runAction(prompter, [&] { windows.calculate(method); }))
                ++failed;
        });
        if (failed > 0) {
            std::printf("estimation run %s, %d rows per table: %d of %d runs stopped: %s\n", qPrintable(method),
                        RowsPerTable, failed, CalculateRuns, qPrintable(stopText(ws, prompter)));
            return false;
        }
        return true;
    };
    for (const QString &method : Methods) {
        // chooseMethod takes a position in the list and not a code, so the position is searched
        // first; -1 means that the code was not found.
        int entry = -1;
        for (int i = 0; i < ws.methodEntries().size(); ++i)
            if (ws.methodEntries().at(i).code == method)
                entry = i;
        if (entry < 0) {
            std::printf("estimation run %s: the method list does not offer it\n", qPrintable(method));
            continue;
        }
        if (!runAction(prompter, [&] { ws.chooseMethod(entry); })) {
            std::printf("estimation run %s: choosing the method stopped: %s\n", qPrintable(method),
                        qPrintable(stopText(ws, prompter)));
            continue;
        }
        double ms = 0.0;
        if (!timeCalculate(method, ms))
            continue;
        std::printf("estimation run %s, %d rows per table: %8.1f ms (median of %d; size %.1f, minimum effort %.1f PMs)\n",
                    qPrintable(method), RowsPerTable, ms, CalculateRuns, state.value(V::UnadjustedSize),
                    state.value(V::MinimumEffort));
        if (!ws.statusBar().shownText().isEmpty())
            std::printf("  status bar: %s\n", qPrintable(ws.statusBar().shownText()));

        InfluenceTableLogic &a = windows.influence(InfluenceWindow::A);
        InfluenceTableLogic &b = windows.influence(InfluenceWindow::B);
        // With neither window shown, a second timing would only repeat the first one.
        if (!windows.isShown(a) && !windows.isShown(b))
            continue;
        windows.close(a);
        windows.close(b);
        double alone = 0.0;
        if (timeCalculate(method, alone))
            std::printf("  the same, influence windows closed:        %8.1f ms (median of %d)\n", alone, CalculateRuns);
    }

    // (b) the project saved under a new name, each time from the original project.
    QList<double> saveTimes;
    for (int n = 1; n <= SaveRuns; ++n) {
        // The position is searched again in every round, because the save before it has added a
        // project to the workspace.
        int original = -1;
        for (int i = 0; i < ws.projectEntries().size(); ++i)
            if (ws.projectEntries().at(i).index == project)
                original = i;
        // The save makes the copy the current project, so each round must go back first. If that
        // fails the loop ends, since a further save would start from a copy and not from the
        // original.
        if (!runAction(prompter, [&] { ws.ChangeProject(view, original); }) || ws.currentProjectIndex() != project) {
            std::printf("save project as: returning to the project stopped: %s\n", qPrintable(stopText(ws, prompter)));
            break;
        }
        const QString name = QStringLiteral("%1, copy %2").arg(ProjectName).arg(n);
        QElapsedTimer timer;
        timer.start();
        const bool saved = runAction(prompter, [&] { ws.SaveProjectAs(view, name); });
        const double ms = timer.nsecsElapsed() / 1e6;
        if (!saved) {
            std::printf("save project as \"%s\": stopped: %s\n", qPrintable(name), qPrintable(stopText(ws, prompter)));
            continue;
        }
        const int copy = ws.currentProjectIndex();
        if (copy == project) {
            std::printf("save project as \"%s\": the copy did not become the current project\n", qPrintable(name));
            continue;
        }
        // All tables are counted before anything is reported, so one message names every short
        // table. The time of an incomplete copy is left out of the median.
        QStringList missing;
        for (const QString &table : ProjectTables) {
            const int rows = rowsOf(db, table, copy);
            if (rows != RowsPerTable)
                missing << QStringLiteral("%1 has %2 rows").arg(table).arg(rows);
        }
        if (!missing.isEmpty()) {
            std::printf("save project as \"%s\": the copy is incomplete: %s\n", qPrintable(name),
                        qPrintable(missing.join(QStringLiteral(", "))));
            continue;
        }
        saveTimes.append(ms);
    }
    if (!saveTimes.isEmpty()) {
        // Failed rounds add no time, so the list may be shorter than SaveRuns. With two times
        // left, position 2 / 2 = 1 picks the slower one.
        std::sort(saveTimes.begin(), saveTimes.end());
        std::printf("save project as, %d rows per table:     %8.0f ms (median of %d)\n", RowsPerTable,
                    saveTimes.at(saveTimes.size() / 2), int(saveTimes.size()));
    }
    return 0;
}
