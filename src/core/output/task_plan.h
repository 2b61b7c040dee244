#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quorimet {

class Database;

// The task plan: for each chosen kind of work one task per object, interface
// and use case of a project, as delimited text lines ended by CR LF.
namespace TaskPlan {

enum class Kind { Design, Code, Test, Document };

struct KindDef
{
    Kind kind;
    QString name;   // written as the kind's line and at the head of its tasks
    QString action; // the toggle action of the main window
};
// In output order.
const QList<KindDef> &kinds();
// A kind by its name in any letter case ("design", "Code", ...); false for others.
bool kindNamed(const QString &name, Kind *kind);

// The delimiter a settings value stands for: "TAB" in any letter case is the
// tab character, an empty value is "-", anything else is used as written.
QString delimiterFromSetting(const QString &value);

// The plan for the project; kinds not listed are left out, the listed ones
// come in output order. Database errors reach the caller.
QString text(Database &db, int projectIndex, const QList<Kind> &chosen, const QString &delimiter);
// Writes the text through a temporary file that replaces the target only when
// complete. Throws FileError naming the file.
void writeFile(const QString &path, const QString &text);

} // namespace TaskPlan

} // namespace quorimet
