// The project's table rows: rows, add-row, set-row, delete-rows.

#include "cli.h"
#include "output.h"

#include "base/scripted_prompter.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"

#include <QLocale>
#include <QRegularExpression>

namespace quorimet {

namespace {

void checkSubType(Cli &cli, const QString &subType)
{
    QStringList known;
    for (const QVariantList &row : cli.ws().dataModule().db().query(
             QStringLiteral("select Influence_Sub_Type from Influences_Type_L order by Influence_Name_i")).rows)
        if (const QString code = row.at(0).toString().trimmed(); code != QLatin1String("ERRO"))
            known << code;
    if (!known.contains(subType, Qt::CaseInsensitive))
        throw UsageError{QStringLiteral("'%1' is not an influence sub-type; sub-types: %2%3")
                             .arg(subType, known.join(QStringLiteral(", ")), didYouMean(subType, known))};
}

// A row matches when its value reads as the given text: numbers compared
// as numbers, texts without regard to letter case and trailing blanks.
bool matches(const Dataset &ds, int row, const Assignment &w)
{
    const QVariant v = ds.value(row, w.field);
    if (w.value.isEmpty())
        return v.isNull() || v.toString().isEmpty();
    bool okWanted = false;
    const double wanted = QLocale::c().toDouble(w.value.trimmed(), &okWanted);
    if (okWanted && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
                     || v.typeId() == QMetaType::LongLong))
        return v.toDouble() == wanted;
    return v.toString().trimmed().compare(w.value.trimmed(), Qt::CaseInsensitive) == 0;
}

// The identities of the rows that match every condition, chosen before
// anything changes them; none is a failure that names the table.
QList<qint64> chosenRows(Cli &cli, const Dataset &ds, const QList<Assignment> &where)
{
    for (const Assignment &w : where)
        cli.fieldNamed(ds, w.field);
    QList<qint64> chosen;
    for (int r = 0; r < ds.recordCount(); ++r) {
        bool all = true;
        for (const Assignment &w : where)
            all = all && matches(ds, r, w);
        if (all)
            chosen.append(ds.rowId(r));
    }
    if (chosen.isEmpty())
        cli.fail(QStringLiteral("No row of %1 matches the --where conditions").arg(ds.schemaTableName()));
    return chosen;
}

} // namespace

// The table of the command's first argument, shown as its window would be.
SimpleGridLogic &showTable(Cli &cli)
{
    TableWindows &windows = cli.windows();
    SimpleGridLogic *logic = &findTable(cli);
    const QString subType = cli.args().option(QStringLiteral("--sub-type"));
    if (!subType.isEmpty())
        return windows.showInfluenceSubType(subType);
    windows.show(*logic);
    return *logic;
}

SimpleGridLogic &findTable(Cli &cli)
{
    TableWindows &windows = cli.windows();
    const QString table = cli.args().positional.first();
    SimpleGridLogic *logic = windows.find(table);
    if (!logic || logic == &windows.productProject()) {
        const QStringList tables
            = TableWindows::tableNames().filter(QRegularExpression(QStringLiteral("^(?!ProductProjects$)")));
        throw UsageError{QStringLiteral("unknown table '%1'; tables: %2%3")
                             .arg(table, tables.join(QStringLiteral(", ")), didYouMean(table, tables))};
    }
    const QString subType = cli.args().option(QStringLiteral("--sub-type"));
    if (!subType.isEmpty()) {
        if (logic != &windows.influence(InfluenceWindow::A) && logic != &windows.influence(InfluenceWindow::B))
            throw UsageError{QStringLiteral("--sub-type belongs to the Influences table")};
        checkSubType(cli, subType);
    }
    return *logic;
}

void rows(Cli &cli)
{
    cli.openProject();
    SimpleGridLogic &logic = showTable(cli);
    printRows(logic.dataset(), cli.args().has(QStringLiteral("--json")));
}

void addRow(Cli &cli)
{
    cli.openProject();
    const QList<Assignment> values = parseAssignments(cli.inv().command, cli.args().positional.mid(1));
    SimpleGridLogic &logic = showTable(cli);
    Dataset &ds = logic.dataset();
    ds.append();
    cli.assignAndPost(ds, values, false);
    out() << "Row added to " << ds.schemaTableName() << Qt::endl;
}

void setRow(Cli &cli)
{
    cli.openProject();
    const QString &command = cli.inv().command;
    const QList<Assignment> values = parseAssignments(command, cli.args().positional.mid(1));
    const QList<Assignment> where = parseAssignments(command, cli.args().options.values(QStringLiteral("--where")));
    if (where.isEmpty())
        throw UsageError{QStringLiteral("set-row needs --where FIELD=VALUE")};
    SimpleGridLogic &logic = showTable(cli);
    Dataset &ds = logic.dataset();
    // The rows are chosen first: posting may recalculate and re-read them.
    const QList<qint64> chosen = chosenRows(cli, ds, where);
    for (qint64 id : chosen) {
        if (!ds.locateRowId(id))
            continue;
        ds.edit();
        cli.assignAndPost(ds, values, false);
    }
    out() << chosen.size() << " row(s) of " << ds.schemaTableName() << " changed" << Qt::endl;
}

void deleteRows(Cli &cli)
{
    cli.openProject();
    SimpleGridLogic &logic = showTable(cli);
    if (&logic == &cli.windows().productivity())
        cli.fail(QStringLiteral("The productivity rows belong to no project; import-productivity or import-csv --clear "
                                "replace them"));
    const QList<Assignment> where
        = parseAssignments(cli.inv().command, cli.args().options.values(QStringLiteral("--where")));
    Dataset &ds = logic.dataset();
    if (!where.isEmpty()) {
        // The rows are chosen first, then deleted one by one as the window's
        // Delete button deletes them (its rules, such as standard entries, hold).
        const QList<qint64> chosen = chosenRows(cli, ds, where);
        // One unit: a row the table refuses to delete keeps all of them.
        Database::Transaction transaction(cli.db());
        for (qint64 id : chosen)
            if (ds.locateRowId(id))
                ds.deleteRecord();
        transaction.commit();
        out() << chosen.size() << " row(s) deleted from " << ds.schemaTableName() << Qt::endl;
        return;
    }
    const int count = logic.projectRowCount();
    cli.prompter().queueAnswer(true); // the command is the confirmation
    if (count > 0 && !logic.DeleteProjectContent())
        cli.fail(QStringLiteral("The rows of %1 were not deleted").arg(ds.schemaTableName()));
    out() << count << " row(s) deleted from " << ds.schemaTableName() << Qt::endl;
}

} // namespace quorimet
