/*
 * Connects the accuracy calculations to the live workspace: the windows and the panel get
 * callbacks that fetch the database when they run, and for a comparison also the engine's switches
 * and the project. The two show methods make their window when there is none, bring it to the
 * front and have it computed again on every call. attachResults works the other way round and
 * hands a new panel to a results window that owns it. The QPointer members only watch these
 * widgets, whose lifetime belongs to their Qt parents.
 */
#include "windows/accuracy_windows.h"

#include "windows/compare_methods_window.h"
#include "windows/estimate_ranges_panel.h"
#include "windows/experience_accuracy_window.h"
#include "windows/results_window.h"

#include "base/run_action.h"
#include "database/change_notifier.h"
#include "database/data_module.h"
#include "estimation/productivity_interpolation.h"
#include "session/table_windows.h"
#include "session/workspace.h"
#include "shell/main_window.h"

namespace quorimet {

AccuracyWindows::AccuracyWindows(TfrmQuorimetMain &main, Workspace &workspace, TableWindows &tables,
                                 Prompter &prompter, QObject *parent)
    : QObject(parent), m_main(main), m_workspace(workspace), m_tables(tables), m_prompter(prompter)
{
    m_main.setActionHandler(QStringLiteral("ActExperienceAccuracy"), [this] { showAccuracy(); });
    m_main.setActionHandler(QStringLiteral("ActCompareMethods"), [this] { showCompare(); });
}

EstimateRangesPanel *AccuracyWindows::rangesPanel() const
{
    return m_ranges;
}

void AccuracyWindows::attachResults(TfrmCalculation &results)
{
    // The panel is a child of results and dies with it, which empties m_ranges. A later results
    // window gets its own panel, and m_ranges then points to that one.
    m_ranges = new EstimateRangesPanel(
        m_tables.engine().state(), [this]() -> Database & { return m_workspace.dataModule().db(); },
        m_workspace.stateList(), &results);
    results.addPage(m_ranges, m_ranges->accessibleName());
}

ExperienceAccuracyWindow &AccuracyWindows::showAccuracy()
{
    // Null before the first call and again once the window has been deleted. Closing only hides
    // the window, so the same one comes back.
    if (!m_accuracy) {
        m_accuracy = new ExperienceAccuracyWindow([this]() -> Database & { return m_workspace.dataModule().db(); },
                                                  &m_main);
        m_accuracy->setWindowFlag(Qt::Window);
        // The window follows the experience while it is open: a CSV import, a
        // row edited in the productivity window or a colleague's commit on a
        // server is judged again at once. A closed window reads it when shown.
        connect(&m_workspace.dataModule().db().notifier(), &ChangeNotifier::committed, m_accuracy,
                [this](const TableChanges &changes) {
                    if (m_accuracy->isVisible() && changes.touches(QStringLiteral("Productivitys")))
                        m_accuracy->refresh();
                });
    }
    m_accuracy->refresh();
    // The cell of the current project's method, when it has one.
    const Rows record = m_workspace.dataModule().db().query(
        QStringLiteral("select Project_Type, Project_Technology from ProductProjects.db where Project_Index = :p"),
        {{QStringLiteral("p"), m_workspace.currentProjectIndex()}});
    // selectCell searches the cells that refresh has just read, so it must come after it. With no
    // project record or no matching cell, the selection refresh made stays.
    if (!record.isEmpty())
        m_accuracy->selectCell({experienceUnit(m_workspace.selectedMethod()), record.value(0, 0).toString(),
                                record.value(0, 1).toString()});
    m_accuracy->show();
    m_accuracy->raise();
    m_accuracy->activateWindow();
    return *m_accuracy;
}

CompareMethodsWindow &AccuracyWindows::showCompare()
{
    if (!m_compare) {
        m_compare = new CompareMethodsWindow(
            [this](const std::optional<RangeOptions> &options) {
                std::optional<RangeOptions> ranges = options;
                // The window passes default options, so the project's size uncertainty is filled
                // in here at each run. Without options the comparison runs without ranges.
                if (ranges)
                    ranges->size = readSizeUncertainty(m_workspace.stateList());
                return compareMethods(m_tables.calculationContext(), m_tables.engine().switches(),
                                      m_workspace.currentProjectIndex(), ranges);
            },
            [this](const std::function<void()> &work) { runAction(m_prompter, work); }, &m_main);
        m_compare->setWindowFlag(Qt::Window);
    }
    m_compare->show();
    m_compare->raise();
    m_compare->refresh();
    return *m_compare;
}

} // namespace quorimet
