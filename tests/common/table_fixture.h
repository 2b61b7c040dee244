#pragma once

#include "database/database.h"
#include "database/script_runner.h"
#include "base/abort.h"
#include "base/progress.h"
#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "tables/table_logic.h"
#include "test_engine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// A real database built from the shipped creation script, once per test
// program; every test works on a fresh copy of it. On the server the template
// is a database of its own and a copy is made from it by the server.
class TableFixture
{
public:
    // Builds the template database; false (with a test failure) when the
    // script cannot be run.
    bool buildTemplate()
    {
        m_template = std::make_unique<QTemporaryDir>();
        const QString plain = m_template->filePath(QStringLiteral("script.sql"));
        quorimet::scrambleFile(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), plain);
        m_templateLocation = m_template->path();
        if (TestEngine::server()) {
            if (TestEngine::serverUrl().isEmpty())
                return false;
            m_templateName = TestEngine::newDatabaseName();
            m_templateLocation = TestEngine::serverUrl() + u'/' + m_templateName;
        }
        quorimet::Database db;
        db.open(m_templateLocation, true);
        quorimet::NullProgress progress;
        const quorimet::ScriptRunResult result = quorimet::RunScript(plain, db, progress);
        db.close();
        return result.executed > 0 && quorimet::Database::holdsDatabase(m_templateLocation);
    }

    // The location of the fresh copy.
    QString location() const { return m_location; }

    // A fresh copy of the template, opened.
    void fresh()
    {
        db.close();
        if (TestEngine::server()) {
            if (!m_freshName.isEmpty())
                TestEngine::drop(m_freshName);
            m_freshName = TestEngine::newDatabaseName();
            QString error;
            if (!TestEngine::maintenance(QStringLiteral("create database %1 template %2").arg(m_freshName, m_templateName), &error))
                qCritical("The server could not copy the template database: %s", qPrintable(error));
            m_location = TestEngine::serverUrl() + u'/' + m_freshName;
        } else {
            m_dir = std::make_unique<QTemporaryDir>();
            QFile::copy(quorimet::Database::databaseFile(m_template->path()), quorimet::Database::databaseFile(m_dir->path()));
            m_location = m_dir->path();
        }
        db.open(m_location);
        prompter.clear();
        statusBar.ClearMessages();
        project = -1;
    }

    int addProject(const QString &name)
    {
        db.exec(QStringLiteral("insert into ProductProjects (Project_Name) values (:n)"), {{QStringLiteral("n"), name}});
        return int(db.lastInsertId());
    }

    int count(const QString &sql, const QVariantMap &params = {})
    {
        return db.scalar(sql, params).toInt();
    }

    quorimet::TableContext context()
    {
        return {&db, &statusBar, &prompter, [this] { return project; }};
    }

    // The message of a stopping error as the status bar holds it: the whole
    // text where the bar shows it shortened, else the text it shows.
    QString stopMessage() const
    {
        const QString shown = statusBar.shownText();
        if (shown.endsWith(QLatin1String("...")) && !statusBar.hint().isEmpty())
            return QString(statusBar.hint()).remove(QStringLiteral("\r\n"));
        return shown;
    }

    // Runs an operation on a cleared status bar: the message of the stopping
    // error it ends with, or ranThrough when it ends without one.
    QString stopped(const std::function<void()> &operation,
                    const QString &ranThrough = QStringLiteral("<no stopping error>"))
    {
        statusBar.ClearMessages();
        try {
            operation();
        } catch (const quorimet::Abort &) {
            return stopMessage();
        }
        return ranThrough;
    }

    quorimet::Database db;
    quorimet::ScriptedPrompter prompter;
    quorimet::TMyStatusBarBase statusBar{&prompter};
    int project = -1;

private:
    std::unique_ptr<QTemporaryDir> m_template;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_templateLocation;
    QString m_templateName;
    QString m_freshName;
    QString m_location;
};
