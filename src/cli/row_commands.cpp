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
    const Rows known = cli.ws().dataModule().db().query(
        QStringLiteral("select Influence_Sub_Type from Influences_Type_L where Influence_Sub_Type = :s"),
        {{QStringLiteral("s"), subType.toUpper()}});
    if (known.isEmpty() || subType.compare(QLatin1String("ERRO"), Qt::CaseInsensitive) == 0)
        cli.fail(QStringLiteral("'%1' is not an influence sub-type").arg(subType));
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

} // namespace

// The table of the command's first argument, shown as its window would be.
SimpleGridLogic &showTable(Cli &cli)
{
    TableWindows &windows = cli.windows();
    const QString table = cli.args().positional.first();
    SimpleGridLogic *logic = windows.find(table);
    if (!logic || logic == &windows.productProject())
        cli.fail(QStringLiteral("Unknown table '%1'; tables: %2")
                     .arg(table, TableWindows::tableNames()
                                     .filter(QRegularExpression(QStringLiteral("^(?!ProductProjects$)")))
                                     .join(QStringLiteral(", "))));
    const QString subType = cli.args().option(QStringLiteral("--sub-type"));
    if (!subType.isEmpty()) {
        if (logic != &windows.influence(InfluenceWindow::A) && logic != &windows.influence(InfluenceWindow::B))
            cli.fail(QStringLiteral("--sub-type belongs to the Influences table"));
        checkSubType(cli, subType);
        return windows.showInfluenceSubType(subType);
    }
    windows.show(*logic);
    return *logic;
}

void rows(Cli &cli)
{
    cli.openProject();
    SimpleGridLogic &logic = showTable(cli);
    printRows(logic.dataset());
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
    for (const Assignment &w : where)
        cli.fieldNamed(ds, w.field);

    // The rows are chosen first: posting may recalculate and re-read them.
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
    const int count = logic.projectRowCount();
    cli.prompter().queueAnswer(true); // the command is the confirmation
    if (count > 0 && !logic.DeleteProjectContent())
        cli.fail(QStringLiteral("The rows of %1 were not deleted").arg(logic.dataset().schemaTableName()));
    out() << count << " row(s) deleted from " << logic.dataset().schemaTableName() << Qt::endl;
}

} // namespace quorimet
