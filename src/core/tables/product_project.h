#pragma once

#include "estimation/backward_calculation.h"
#include "base/project_entries.h"
#include "tables/field_def.h"
#include "tables/productivity_rows.h"
#include "tables/table_logic.h"
#include "tables/project_session.h"

#include <QList>
#include <QString>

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

// The product/project record: the current project's single ProductProjects
// row. Its post runs the backward calculation; leaving a box checks the box's
// field; a duplicate name is reported as such; after a post the project
// selector is refilled and new-project mode ends.
class ProductProjectLogic : public SimpleGridLogic
{
public:
    static constexpr int HelpContext = 15;

    // session: the session the record belongs to; none when null.
    explicit ProductProjectLogic(const TableContext &context, ProjectSession *session = nullptr);

    // The session from now on; null takes it away.
    void setSession(ProjectSession *session) { m_session = session; }

    // The framework's refresh; then, while the selector shows the placeholder
    // project and the record is merely browsed, the record goes into edit.
    void RefreshForProject() override;
    bool FilterForProject() override { return false; }
    // What others write to the current project's record (the run's forward
    // metrics, an import's error points) shows in it while it is merely
    // browsed: the record is read again, its position kept. Its own post is
    // written while it is still editing.
    void TableChanged(const TableChanges &changes) override;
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
    // The recalculation of the stored record, after an import wrote it: the
    // record is read for the current project, its posting checks and the
    // backward calculation run for the values now stored and their results
    // are written (one post, which is how the derived values reach the
    // database), and it is read again. Nothing for a project without record.
    // A refused post is a stopping error, as the post is.
    void RecalculateStoredRecord();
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
    ProjectSession &session() const { return m_session ? *m_session : noSession(); }
    void refillSelector();

    ProjectSession *m_session = nullptr;
    QList<BackwardColour> m_colours;
    // Maximum_Effort when its box was last left (or the record entered edit):
    // the maximum time follows only a changed effort.
    QVariant m_effortSeen;
};

} // namespace quorimet
