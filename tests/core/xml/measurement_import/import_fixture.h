/*
 * Gives import tests a ready environment: buildTemplate() runs the database creation script once,
 * and fresh() copies the result into a new temporary directory for a test. fresh() has to follow
 * buildTemplate(), because it copies from the template directory, and has to precede the helpers
 * that use the work directory or the importer. A test then writes a file with write(), hands it to
 * import(), which keeps the message and returns success, and checks tables, log lines and progress
 * counters. The importer works on the same database, status bar, progress and dictionary objects
 * that the test inspects.
 */
#pragma once

#include "database/database.h"
#include "database/script_runner.h"
#include "base/progress.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "xml/import_dictionary.h"
#include "xml/measurement_import.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A progress that records what the import asked of it.
class RecordingProgress : public quorimet::Progress
{
public:
    // A new start puts steps back to 0 but lets starts and finishes run on, so a second start
    // within one test shows up as starts == 2.
    void start(int total, const QString &caption) override
    {
        ++starts;
        maximum = total;
        this->caption = caption;
        steps = 0;
    }
    void step() override { ++steps; }
    void finish() override { ++finishes; }

    int starts = 0;
    int maximum = -1;
    QString caption;
    int steps = 0;
    int finishes = 0;
};

// A real database made by the shipped creation script (built once per test
// program, copied for every test), a work directory for measurement files and
// dictionaries, a log directory, and an importer wired to all of them.
class ImportFixture
{
public:
    static QString shippedDictionary() { return QStringLiteral(QUORIMET_BIN_DIR "/QuorimetDict.xml"); }
    static QString sample(const QString &name) { return QStringLiteral(QUORIMET_BIN_DIR "/samples/") + name; }

    bool buildTemplate()
    {
        m_template = std::make_unique<QTemporaryDir>();
        const QString plain = m_template->filePath(QStringLiteral("script.sql"));
        // RunScript is given the output of scrambleFile, not the shipped script itself.
        quorimet::scrambleFile(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), plain);
        quorimet::Database db;
        db.open(m_template->path(), true);
        quorimet::NullProgress progress;
        const quorimet::ScriptRunResult result = quorimet::RunScript(plain, db, progress);
        db.close();
        return result.executed > 0 && quorimet::Database::holdsDatabase(m_template->path());
    }

    // A fresh database with one new project (a row holding only its name), the
    // shipped dictionary loaded and a clean log directory.
    void fresh()
    {
        // The order matters: the importer goes first because it was built on the database, and the
        // database is closed before the old temporary directory, which is deleted together with
        // its files when m_dir is replaced.
        importer.reset();
        db.close();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_dir->filePath(QStringLiteral("db")));
        QDir().mkpath(logDir());
        QFile::copy(quorimet::Database::databaseFile(m_template->path()),
                    quorimet::Database::databaseFile(m_dir->filePath(QStringLiteral("db"))));
        db.open(m_dir->filePath(QStringLiteral("db")));
        prompter.clear();
        statusBar.ClearMessages();
        progress = RecordingProgress();
        project = addProject(QStringLiteral("New project"));
        QVERIFY(dictionary.load(shippedDictionary()));
        importer = std::make_unique<quorimet::MeasurementImport>(dictionary, db, statusBar, progress);
        importer->setProject(project);
        importer->setLogging(logDir(), false);
        // A fixed clock makes the log file name predictable: 7 March, 09:05:02 appears in it as
        // 0307090502.
        importer->setClock([] { return QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)); });
    }

    QString logDir() const { return m_dir->filePath(QStringLiteral("logs")) + u'/'; }
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Each column is bound under its own name, so fields {FWD_Nr_Locs: 5} gives columns
    // FWD_Nr_Locs,Project_Name and values :FWD_Nr_Locs,:Project_Name. A Project_Name in fields is
    // overwritten by name.
    int addProject(const QString &name, const QVariantMap &fields = {})
    {
        QVariantMap values = fields;
        values.insert(QStringLiteral("Project_Name"), name);
        QStringList columns;
        QStringList places;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            columns << it.key();
            places << u':' + it.key();
        }
        db.exec(QStringLiteral("insert into ProductProjects (%1) values (%2)").arg(columns.join(u','), places.join(u',')), values);
        return int(db.lastInsertId());
    }

    // Returns an empty string when the file cannot be opened. The local QFile closes on return, so
    // the content is flushed before the caller reads the file. An existing file of that name is
    // replaced.
    QString write(const QString &name, const QByteArray &content) const
    {
        QFile f(m_dir->filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(content);
        return f.fileName();
    }
    QString write(const QString &name, const QString &content) const { return write(name, content.toUtf8()); }

    // A measurement file of a kind: declaration, DOCTYPE comment, root, header, entities.
    static QString measurement(const QString &kind, const QString &product, const QString &entities)
    {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!--DOCTYPE %1 SYSTEM \"%1.xsd\"-->\n<%1>\n"
                              "  <HEADER Product=\"%2\"/>\n%3</%1>\n")
            .arg(kind, product, entities);
    }

    // Loads a dictionary made of the given MAIN_ENTITY elements.
    bool useDictionary(const QString &mainEntities)
    {
        const QString file = write(QStringLiteral("dict.xml"), QStringLiteral("<?xml version=\"1.0\"?>\n<DICT>\n") + mainEntities
                                                                    + QStringLiteral("</DICT>\n"));
        return dictionary.load(file);
    }

    bool import(const QString &file)
    {
        const quorimet::Result result = importer->ImportMeasurementFile(file);
        message = result.message;
        return result.ok;
    }

    // A null result becomes 0 here; use field() and isNull() where a missing value must be told
    // from a zero.
    int count(const QString &sql, const QVariantMap &params = {}) { return db.scalar(sql, params).toInt(); }
    int rows(const QString &table) { return rows(table, project); }
    int rows(const QString &table, int projectIndex)
    {
        return count(QStringLiteral("select count(*) from %1 where Project_Index = :p").arg(table),
                     {{QStringLiteral("p"), projectIndex}});
    }
    QVariant field(const QString &column) { return field(column, project); }
    QVariant field(const QString &column, int projectIndex)
    {
        return db.scalar(QStringLiteral("select %1 from ProductProjects where Project_Index = :p").arg(column),
                         {{QStringLiteral("p"), projectIndex}});
    }
    QString log() const { return importer->logLines().join(u'\n'); }

    quorimet::Database db;
    quorimet::ScriptedPrompter prompter;
    quorimet::TMyStatusBarBase statusBar{&prompter};
    RecordingProgress progress;
    quorimet::ImportDictionary dictionary;
    // Declared after the objects it is built on, so it is destroyed before them.
    std::unique_ptr<quorimet::MeasurementImport> importer;
    QString message;
    int project = -1;

private:
    std::unique_ptr<QTemporaryDir> m_template;
    std::unique_ptr<QTemporaryDir> m_dir;
};
