// The project record: new-project, set-project, show-project,
// save-project-as, remove-project.

#include "cli.h"
#include "output.h"

#include "base/scripted_prompter.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"
#include "tables/validation.h"

#include <QJsonObject>

namespace quorimet {

namespace {

Dataset &projectRecord(Cli &cli)
{
    ProductProjectLogic &record = cli.windows().productProject();
    cli.windows().show(record);
    Dataset &ds = record.dataset();
    if (ds.isEmpty())
        cli.fail(QStringLiteral("The project record cannot be read"));
    return ds;
}

// Every required field without a value in one message, before the post
// would stop at the first of them.
void requireValues(Cli &cli, const Dataset &ds, const QString &project)
{
    static const QString missing = QStringLiteral("must have a value");
    QStringList columns;
    for (const FieldDef &f : ds.gridFields())
        if (!f.readOnly && ValidateField(ds, f.name) == missing)
            columns << f.storageColumn();
    if (!columns.isEmpty())
        cli.fail(QStringLiteral("Project %1 not created; these required fields %2: %3")
                     .arg(project, missing, columns.join(QStringLiteral(", "))));
}

} // namespace

void newProject(Cli &cli)
{
    cli.openProject(false);
    Workspace &ws = cli.ws();
    const QString name = cli.args().positional.first();
    const QList<Assignment> values = parseAssignments(cli.inv().command, cli.args().positional.mid(1));
    ws.createProject(cli.view());
    ProductProjectLogic &record = cli.windows().productProject();
    Dataset &ds = record.dataset();
    try {
        if (!ds.isEditing())
            ds.edit();
        ds.setValue(QStringLiteral("Project_Name"), name);
        for (const Assignment &a : values)
            cli.assign(ds, a, true);
        requireValues(cli, ds, name);
        ds.post();
    } catch (...) {
        Cli::nameRefusedColumn(ds);
        // The placeholder goes and the previous project is current again.
        try {
            record.NavigatorCancel();
        } catch (...) {
        }
        throw;
    }
    ws.SaveStateList(ws.currentProjectIndex());
    out() << "Project created: " << name << '\t' << ws.currentProjectIndex() << Qt::endl;
}

void setProject(Cli &cli)
{
    cli.openProject();
    const QList<Assignment> values = parseAssignments(cli.inv().command, cli.args().positional);
    Dataset &ds = projectRecord(cli);
    ds.edit();
    cli.assignAndPost(ds, values, true);
}

void showProject(Cli &cli)
{
    cli.openProject();
    const Rows rows = cli.ws().dataModule().db().query(
        QStringLiteral("select * from ProductProjects where Project_Index = :p"),
        {{QStringLiteral("p"), cli.ws().currentProjectIndex()}});
    if (rows.isEmpty())
        cli.fail(QStringLiteral("The project record cannot be read"));
    if (cli.args().has(QStringLiteral("--json"))) {
        QJsonObject record;
        for (int c = 0; c < rows.columns.size(); ++c)
            record.insert(rows.columns.at(c), jsonValue(rows.value(0, c)));
        printJson(record);
        return;
    }
    for (int c = 0; c < rows.columns.size(); ++c)
        out() << rows.columns.at(c) << '=' << scriptText(rows.value(0, c)) << '\n';
    out().flush();
}

void saveProjectAs(Cli &cli)
{
    cli.openProject();
    Workspace &ws = cli.ws();
    const QString name = cli.args().positional.first();
    ws.saveProjectAsChecked(cli.view(), name);
    ws.SaveStateList(ws.currentProjectIndex());
    out() << "Project saved as: " << name << '\t' << ws.currentProjectIndex() << Qt::endl;
}

void removeProject(Cli &cli)
{
    cli.openProject();
    Workspace &ws = cli.ws();
    const QString name = ws.projectEntries().at(ws.selectedProjectEntry()).name;
    const int removed = ws.currentProjectIndex();
    // The command itself is the user's confirmation.
    cli.prompter().queueAnswer(true);
    ws.removeProject(cli.view());
    // Removing the last project starts a new one at once; a script has no
    // window to fill it in, so its placeholder row goes again.
    if (ws.newProjectMode())
        ws.SaveStateList(ws.currentProjectIndex());
    // Judged by the index: the placeholder would keep the count unchanged.
    for (const ProjectEntry &p : ws.projects())
        if (p.index == removed)
            cli.fail(QStringLiteral("The project %1 was not removed").arg(name));
    out() << "Project removed: " << name << Qt::endl;
}

} // namespace quorimet
