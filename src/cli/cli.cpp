#include "cli.h"

#include "output.h"

#include "base/errors.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "tables/dataset.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace quorimet {

namespace {

Assignment parseAssignment(const QString &command, const QString &text)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq <= 0)
        throw UsageError{QStringLiteral("%1: '%2' is not of the form FIELD=VALUE").arg(command, text)};
    return {text.left(eq).trimmed(), text.mid(eq + 1)};
}

} // namespace

QList<Assignment> parseAssignments(const QString &command, const QStringList &texts)
{
    QList<Assignment> result;
    for (const QString &t : texts)
        result.append(parseAssignment(command, t));
    return result;
}

Cli::Cli(Workspace &workspace, const Invocation &inv, const Command &command, CommandArguments args)
    : m_ws(workspace)
    , m_inv(inv)
    , m_command(command)
    , m_args(std::move(args))
{
}

Cli::~Cli()
{
    prompter().setChoiceAnswer({});
}

ScriptedPrompter &Cli::prompter()
{
    return static_cast<ScriptedPrompter &>(m_ws.prompter());
}

void Cli::fail(const QString &message)
{
    m_ws.statusBar().StopWithError(message);
    throw Error(message); // not reached: the status bar stops
}

void Cli::openDatabase()
{
    TDM_BDE &dm = m_ws.dataModule();
    if (m_inv.db) {
        const QString dir = QFileInfo(*m_inv.db).absoluteFilePath();
        if (!Database::holdsDatabase(dir))
            fail(QStringLiteral("No Quorimet database in %1").arg(QDir::toNativeSeparators(dir)));
        dm.commandLine() = {true, dir};
    }
    if (!dm.OpenDatabase())
        fail(QStringLiteral("Unable to open Database - ") + QDir::toNativeSeparators(dm.path()));
    if (m_inv.project) {
        bool found = false;
        for (const ProjectEntry &p : m_ws.projects())
            found = found || p.name.compare(*m_inv.project, Qt::CaseInsensitive) == 0;
        if (!found)
            fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
    }
}

void Cli::openProject(bool projectRequired)
{
    openDatabase();
    m_windows = std::make_unique<TableWindows>(m_ws, m_view);
    if (!m_ws.selectStartProject(m_view, m_inv.project.value_or(QString())))
        fail(QStringLiteral("There is no project named \"%1\" in the database").arg(*m_inv.project));
    if (projectRequired && m_ws.currentProjectIndex() < 0)
        fail(QStringLiteral("The database holds no project; create one with new-project"));
}

void Cli::nameRefusedColumn(const Dataset &ds)
{
    if (ds.selectedField().isEmpty())
        return;
    // A code's text is shown by a lookup field; the script sets the code column.
    const FieldDef *field = ds.findField(ds.selectedField());
    const QString column = field ? field->storageColumn() : ds.selectedField();
    err() << "quorimet-cli: (column " << column << ")" << Qt::endl;
}

void Cli::assign(Dataset &ds, const Assignment &a, bool runExitRule)
{
    const FieldDef *field = ds.findField(a.field);
    if (!field)
        fail(QStringLiteral("%1 has no column %2").arg(ds.schemaTableName(), a.field));
    const QString name = field->name;
    if (name.compare(QLatin1String("Project_Index"), Qt::CaseInsensitive) == 0)
        fail(QStringLiteral("Project_Index is given by the project and cannot be set"));
    if (!field->isLookup() && !ds.isColumnModifiable(name))
        fail(QStringLiteral("%1 is assigned by the database and cannot be set").arg(name));

    QVariant value;
    if (!a.value.isEmpty()) {
        switch (field->kind) {
        case FieldKind::Integer:
        case FieldKind::AutoInc: {
            bool ok = false;
            const qlonglong n = QLocale::c().toLongLong(a.value.trimmed(), &ok);
            if (!ok)
                fail(QStringLiteral("'%1' is not a whole number (field %2)").arg(a.value, name));
            value = n;
            break;
        }
        case FieldKind::Float: {
            bool ok = false;
            const double d = QLocale::c().toDouble(a.value.trimmed(), &ok);
            if (!ok || !std::isfinite(d))
                fail(QStringLiteral("'%1' is not a number (field %2); use \".\" as decimal separator")
                         .arg(a.value, name));
            value = d;
            break;
        }
        default:
            value = a.value;
            checkCode(ds, *field, a.value);
            break;
        }
    }
    ds.setValue(name, value);
    if (runExitRule)
        ds.fieldExit(name);
}

// A code column takes one of its code table's codes.
void Cli::checkCode(Dataset &ds, const FieldDef &column, const QString &code)
{
    for (const FieldDef &f : ds.fields()) {
        if (!f.isLookup() || f.lookup.keyField.compare(column.name, Qt::CaseInsensitive) != 0)
            continue;
        QStringList codes;
        for (const LookupChoice &choice : ds.lookupChoices(f.name)) {
            if (choice.key.toString().compare(code, Qt::CaseInsensitive) == 0)
                return;
            codes << choice.key.toString();
        }
        fail(QStringLiteral("'%1' is not a code of %2 (codes: %3)").arg(code, column.name, codes.join(QStringLiteral(", "))));
    }
}

void Cli::assignAndPost(Dataset &ds, const QList<Assignment> &values, bool runExitRules)
{
    try {
        for (const Assignment &a : values)
            assign(ds, a, runExitRules);
    } catch (...) {
        ds.cancel();
        throw;
    }
    postOrCancel(ds);
}

// Posts the current record; a refused post leaves nothing half-written.
void Cli::postOrCancel(Dataset &ds)
{
    try {
        ds.post();
    } catch (...) {
        nameRefusedColumn(ds);
        ds.cancel();
        throw;
    }
}

} // namespace quorimet
