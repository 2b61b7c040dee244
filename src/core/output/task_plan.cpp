/*
 * Builds a task plan by crossing the chosen kinds of work with a project's object, interface and
 * use case names, and writes such text to a file. The list from kinds() sets both the spelling
 * that kindNamed() accepts and the order in which text() writes its blocks. Reading, formatting
 * and saving are separate steps, so a database error in text() comes before writeFile() has
 * anything to save.
 */
#include "task_plan.h"

#include "base/errors.h"
#include "base/output_file.h"
#include "database/database.h"

#include <QDir>

namespace quorimet {

namespace TaskPlan {

const QList<KindDef> &kinds()
{
    static const QList<KindDef> list{
        {Kind::Design, QStringLiteral("Design"), QStringLiteral("ActTaskPlanDesign")},
        {Kind::Code, QStringLiteral("Code"), QStringLiteral("ActTaskPlanCode")},
        {Kind::Test, QStringLiteral("Test"), QStringLiteral("ActTaskPlanTest")},
        {Kind::Document, QStringLiteral("Document"), QStringLiteral("ActTaskPlanDocument")},
    };
    return list;
}

bool kindNamed(const QString &name, Kind *kind)
{
    for (const KindDef &def : kinds()) {
        // Outer blanks are ignored, so " code " finds Code. A null kind only asks whether the name
        // exists, and on false the target keeps its value.
        if (def.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            if (kind)
                *kind = def.kind;
            return true;
        }
    }
    return false;
}

QString delimiterFromSetting(const QString &value)
{
    if (value.compare(QLatin1String("TAB"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("\t");
    if (value.isEmpty())
        return QStringLiteral("-");
    return value;
}

QString text(Database &db, int projectIndex, const QList<Kind> &chosen, const QString &delimiter)
{
    struct Source
    {
        const char *sql;
        const char *item;
    };
    // The position here ties each query to its item word: names gets one list per entry, in this
    // order, even when a query finds no rows.
    static const Source sources[] = {
        {"select Object_Name from Objects where project_index = :project_index order by 1 ", "Object"},
        {"select Interface_Name from Interfaces where project_index = :project_index order by 1 ", "Interface"},
        {"select Use_Case_Name from Use_Cases where project_index = :project_index order by 1 ", "UseCase"},
    };
    const QString eol = QStringLiteral("\r\n");
    // Every name is read before anything is written: a failing statement
    // leaves no half plan.
    QList<QStringList> names;
    bool any = false;
    for (const KindDef &def : kinds())
        any = any || chosen.contains(def.kind);
    // With no kind chosen the result is empty and no query runs.
    if (!any)
        return QString();
    for (const Source &source : sources) {
        const Rows rows = db.query(QString::fromLatin1(source.sql), {{QStringLiteral("project_index"), projectIndex}});
        QStringList list;
        for (const QVariantList &row : rows.rows)
            list.append(row.value(0).toString());
        names.append(list);
    }
    QString result;
    for (const KindDef &def : kinds()) {
        // Looping over kinds() rather than chosen means a kind listed twice still gives one block.
        if (!chosen.contains(def.kind))
            continue;
        // The kind's own line is written even when the project has no names.
        result += def.name + eol;
        for (qsizetype s = 0; s < names.size(); ++s) {
            // For Code, delimiter "-" and an object named Order, the line is "Code-Object-Order".
            const QString head = def.name + delimiter + QLatin1String(sources[s].item) + delimiter;
            for (const QString &name : names.at(s))
                result += head + name + eol;
        }
    }
    return result;
}

void writeFile(const QString &path, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    OutputFile file(path);
    // The first step to fail skips the rest, so commit() runs only after a successful write.
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw FileError(QStringLiteral("Cannot write the file %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace TaskPlan

} // namespace quorimet
