#pragma once

#include "base/project_entries.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace quorimet {

class Database;

// The project data of one database as the project operations see it: the
// project and method lists, the placeholder row of a project being created,
// copying a project's rows under another project, removing a project, and the
// per-project lists kept in Tech_Storage. Every value is a bound parameter;
// the names of the tables and columns come from the database's own schema.
class Projects
{
public:
    // A ProductProjects row with this name and nothing else is a project being created.
    static inline const QString PlaceholderName = QStringLiteral("<Create a new project>");
    // The longest Bunch_Id Tech_Storage keeps.
    static constexpr int BunchIdWidth = 20;

    explicit Projects(Database &db) : m_db(db) {}

    // Every project, by name.
    QList<ProjectEntry> list();
    // The estimation methods: one entry per distinct long name and code, by long name.
    QList<MethodEntry> methods();
    int count();
    // The project's record by column name; empty when there is no such project.
    QVariantMap record(int project);

    // Inserts the placeholder project; false when the database refuses it,
    // which means that one exists already.
    bool insertPlaceholder();
    // Deletes the placeholder project; its index is given again to the next
    // project when it was the last one given and nothing refers to it.
    void deletePlaceholder();
    // Inserts a project that has nothing but its name and returns its index.
    // Throws DbError when the database refuses the name.
    int insertProject(const QString &name);
    // Copies every column of the source record into the target record, except
    // the key and the name. Nothing is copied when the source does not exist.
    void copyRecord(int source, int target);

    // The tables whose rows belong to a project (those with a Project_Index
    // column) other than ProductProjects, by name.
    QStringList projectTables();
    // Replaces the target's rows of one project table by copies of the source's
    // rows, as the table windows copy them: auto-increment columns get new values.
    void copyProjectRows(const QString &table, int source, int target);
    // The same for every project table.
    void copyProjectRows(int source, int target);
    // Deletes the project's record, then its rows of every project table, as
    // one unit: a failing delete throws and deletes nothing.
    void removeProject(int project);

    // The rule for a new, renamed or imported project name: it is not blank,
    // holds no control character (tab, line break), and no other project
    // than exceptProject has a name equal to it ignoring letter case and
    // trailing blanks (the project selector could not tell them apart, nor
    // could --project reach both). The refusal's text, empty when accepted.
    QString nameRefusal(const QString &name, int exceptProject = -1);
    static inline const QString EmptyNameText = QStringLiteral("Project name must not be empty!");
    static inline const QString ControlCharacterText
        = QStringLiteral("Project name must not hold a tab, a line break or another control character!");
    static inline const QString SameNameText = QStringLiteral("There is already a project with the same name (2)");

    // The Tech_Storage keys of a project's state list and import list.
    static QString stateListKey(int project);
    static QString importListKey(int project);
    // The text stored under a key; nullopt when there is no row.
    std::optional<QString> storedList(const QString &bunchId);
    // Replaces the text stored under a key, or inserts the row when there is none.
    void storeList(const QString &bunchId, const QString &text);

private:
    void releaseLastIndex(int project);

    Database &m_db;
};

} // namespace quorimet
