#pragma once

#include "estimation/backward_calculation.h"
#include "base/project_entries.h"
#include "tables/field_def.h"
#include "tables/productivity_rows.h"
#include "tables/table_logic.h"

#include <QList>
#include <QString>

#include <functional>

namespace quorimet {

class Database;
class Dataset;

// The fields of the product/project record: every column with its label,
// rule, default and formats; the lookups of type, product type and
// technology. The fields the before-post validation walks are the grid
// columns, in the order it walks them; the others are no grid column.
const QList<FieldDef> &productProjectFields();

namespace ProductProjectText {
inline const QString Caption = QStringLiteral("Product/Project data");
inline const QString DuplicateName = QStringLiteral("Project with this name already exist - ");
} // namespace ProductProjectText

// Where the product/project record reaches the main window. Each is optional;
// a missing one does nothing (a missing newProjectMode means "not in it").
struct ProductProjectCallbacks
{
    // The main window's new-project mode, and leaving it.
    std::function<bool()> newProjectMode;
    std::function<void()> leaveNewProjectMode;
    // Refill the project selector with entries and select the entry of the
    // project index (after selecting its first entry).
    std::function<void(const QList<ProjectEntry> &entries, int selectProject)> refillProjectSelector;
    // The text the project selector shows (the placeholder name while a new
    // project is being created); without it the record's name is taken.
    std::function<QString()> selectorText;
    // The number of entries the project selector holds.
    std::function<int()> selectorCount;
    // Switch to a project as if the user had chosen it in the selector.
    std::function<void(int project)> switchToProject;
    // The navigator's cancel in new-project mode: make the previous project
    // current again (before the placeholder is deleted) ...
    std::function<void()> restorePreviousProject;
    // ... then, with the placeholder gone: refill the selector and select the
    // restored project, reload its state list, its method and window states,
    // and refresh every other visible table window.
    std::function<void()> previousProjectRestored;
    // Re-post the rows the productivity window shows (RepostProductivityRows
    // with the window's open state).
    std::function<void()> repostProductivityRows;
    // Refresh every other visible table window for the current project.
    std::function<void()> refreshOtherWindows;
    // The colours of the seven derived boxes after a backward calculation,
    // in the order of backwardFields().
    std::function<void(const QList<BackwardColour> &colours)> showBackwardColours;
};

// The product/project record: the current project's single ProductProjects
// row. Its post runs the backward calculation; leaving a box checks the box's
// field; a duplicate name is reported as such; after a post the project
// selector is refilled and new-project mode ends.
class ProductProjectLogic : public SimpleGridLogic
{
public:
    static constexpr int HelpContext = 15;

    explicit ProductProjectLogic(const TableContext &context, ProductProjectCallbacks callbacks = {});

    ProductProjectCallbacks &callbacks() { return m_callbacks; }

    // The framework's refresh; then, while the selector shows the placeholder
    // project and the record is merely browsed, the record goes into edit.
    void RefreshForProject() override;
    // Nothing: the record is copied by the project actions themselves.
    void CopyProjectRows(int, int) override {}

    // The current record's type, technology, cost and effort, the edited
    // values while it is being edited.
    ProjectProfile projectProfile() const;
    // InterpolateProductivity in the experience of the record's type and technology.
    double InterpolateProductivity(const QString &sizeUnit, qint64 key, const QString &lookupColumn,
                                   const QString &searchedColumn) const;

    // The before-post step: validation, the placeholder name refused, the short
    // name upper-cased, the productivity rows re-posted, the seven maximum
    // sizes and the error points derived, the other windows refreshed, the
    // boxes classified and the one message of the run reported.
    void BackwardCalculation(Dataset &dataset);
    // The colours of the last backward calculation (all Window before the first).
    const QList<BackwardColour> &backwardColours() const { return m_colours; }

    // The navigator's cancel button. In new-project mode the placeholder
    // project is given up and the previous project becomes current again;
    // otherwise the edit is cancelled.
    void NavigatorCancel();

    // The hooks and exit rules, public so that a window can wrap them.
    void ProductProjectPostError(Dataset &dataset, const DbError &error);
    void ProductProjectAfterPost(Dataset &dataset);
    void ProductProjectAfterCancel(Dataset &dataset);
    void FieldExitCheck(Dataset &dataset, const FieldDef &field);
    void ShortNameExit(Dataset &dataset, const FieldDef &field);
    void MaximumEffortExit(Dataset &dataset, const FieldDef &field);

private:
    bool inNewProjectMode() const;
    void refillSelector();

    ProductProjectCallbacks m_callbacks;
    QList<BackwardColour> m_colours;
    // Maximum_Effort when its box was last left (or the record entered edit):
    // the maximum time follows only a changed effort.
    QVariant m_effortSeen;
};

} // namespace quorimet
