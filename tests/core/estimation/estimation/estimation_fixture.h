#pragma once

#include "database/database.h"
#include "estimation/calculation_context.h"
#include "estimation/calculation_engine.h"
#include "base/scripted_prompter.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "base/user_settings.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>

// A prompter whose list questions take queued answers (an index, -1 for Cancel)
// and record what they offered.
class ChoosingPrompter : public quorimet::ScriptedPrompter
{
public:
    int chooseItem(const quorimet::ChoiceRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? -1 : answers.takeFirst();
    }
    QList<int> answers;
    QList<quorimet::ChoiceRequest> requests;
};

// A fresh database built by the shipped creation script, with the
// surroundings of an estimation run: status bar, prompter, state list, user
// settings, and product/project and influence windows stood in for by
// statements.
class EstimationFixture
{
public:
    EstimationFixture();

    // Builds the database the fixtures copy; once per test program.
    static QString templateFile();

    quorimet::Database db;
    ChoosingPrompter prompter;
    quorimet::TMyStatusBarBase statusBar{&prompter};
    quorimet::StateList stateList;
    std::unique_ptr<quorimet::UserSettings> settings;
    quorimet::CalculationEngine engine;

    bool editing = false;
    int posts = 0;
    QStringList defaultsGiven;

    quorimet::CalculationContext context();
    bool calculate(int project, const QString &method);
    bool calculateForReport(int project, const QString &method);

    // A project row with the usual values of a run (product INTG, project DEVL,
    // technology PROC, no change, no overhead) changed by fields.
    int addProject(const QString &name, const QVariantMap &fields = {});
    void insert(const QString &table, const QVariantMap &values);
    void addProductivity(const QString &unit, int units, double personMonths, int totalCosts,
                         const QString &type = QStringLiteral("DEVL"), const QString &technology = QStringLiteral("PROC"));
    // Runs the stored statements of the bunch "Influence." + subType for a project.
    void giveDefaultInfluenceRows(int project, const QString &subType);
    QVariant projectField(int project, const QString &field);
    double value(quorimet::CalculationState::Value which) const { return engine.state().value(which); }
    QString message() const { return statusBar.shownText(); }

private:
    QTemporaryDir m_dir;
    int m_currentProject = -1;
};
