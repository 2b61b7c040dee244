/*
 * Shows one logic's dataset in an editable grid with a navigator row, a popup menu and its own
 * shortcuts, and keeps grid and dataset on the same row and column. Dataset changes reach the grid
 * through followDataset and followSelectedField; the user's cell changes go back through
 * gridCurrentChanged, and m_following stops the two directions from answering each other. Posts,
 * cancels, button presses and menu commands run inside runGesture, which hands them to runAction
 * with the prompter. A row in edit is posted or cancelled by key or button, and is also left when
 * the focus moves elsewhere in the program or the window is hidden.
 */
#include "table_window.h"

#include "tables/cell_delegate.h"
#include "tables/grid_clipboard.h"
#include "tables/record_navigator.h"

#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "tables/dataset.h"
#include "tables/dataset_model.h"
#include "tables/table_logic.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace quorimet {

namespace {

constexpr int BorderWidth = 1;

// The cells' editors: a list of the choices for a lookup column, a line
// limited to the field's size for the others. Starting an editor puts the
// row into edit state first, so that a window's refusal of the edit comes
// before anything is typed; Enter in an editor stores the cell and posts the
// row; a cell holding a refused text shows it in red and keeps the cursor.
class GridDelegate : public CellDelegate
{
public:
    GridDelegate(TableWindow &window, DatasetModel &model)
        : CellDelegate(&window), m_window(window), m_model(model)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Returning null makes the view open no editor, so a refused edit leaves the cell as it
        // was.
        if (!m_model.beginEdit(index.row()))
            return nullptr;
        const QVariant choices = index.data(DatasetModel::LookupChoicesRole);
        const QString title = m_model.headerData(index.column(), Qt::Horizontal).toString();
        if (choices.isValid()) {
            auto *combo = new QComboBox(parent);
            combo->setAccessibleName(title);
            const FieldDef *field = m_model.columnField(index.column());
            // An optional lookup can be emptied again.
            if (field && field->rule == 999)
                combo->addItem(QString());
            combo->addItems(choices.toStringList());
            // The whole list at once, however long the code table is.
            combo->setMaxVisibleItems(qMax(1, int(combo->count())));
            markCell(combo, index);
            return combo;
        }
        auto *edit = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!edit)
            edit = new QLineEdit(parent);
        edit->setAccessibleName(title);
        // A size of 0 or less sets no limit, and the line edit keeps its own default maximum
        // length.
        const int size = index.data(DatasetModel::FieldSizeRole).toInt();
        if (size > 0)
            edit->setMaxLength(size);
        markCell(edit, index);
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A text that is not among the choices gives index -1, which leaves the list with no
            // entry selected. For an optional lookup an empty text finds the blank entry that
            // createEditor put first.
            combo->setCurrentIndex(combo->findText(text));
            return;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(text);
            edit->selectAll();
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString text;
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            text = edit->text();
        model->setData(index, text, Qt::EditRole);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Both colours are needed: a selected cell is painted with HighlightedText, so changing
        // Text alone would hide the refusal on the very cell the cursor stands on.
        if (index.data(DatasetModel::RefusedRole).toBool()) {
            option->palette.setColor(QPalette::Text, QColor(200, 0, 0));
            option->palette.setColor(QPalette::HighlightedText, QColor(255, 210, 210));
        }
    }

    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // commitData makes the view call setModelData, which still needs the editor's
                // text, so it must come before closeEditor. NoHint closes the editor without
                // moving on to a neighbouring cell.
                Q_EMIT const_cast<GridDelegate *>(this)->commitData(editor);
                Q_EMIT const_cast<GridDelegate *>(this)->closeEditor(editor, QAbstractItemDelegate::NoHint);
                QPointer<TableWindow> window(&m_window);
                // After the editor is gone, so that the post sees the cell's value.
                QTimer::singleShot(0, &m_window, [window] {
                    if (window)
                        window->postRow();
                });
                // The key stops here; passed on, it would also get the base delegate's own
                // handling of Enter.
                return true;
            }
        }
        return CellDelegate::eventFilter(object, event);
    }

private:
    TableWindow &m_window;
    DatasetModel &m_model;
};

// The row indicator column. Its rows show at most one mark between them
// (DatasetModel::indicator), so its width is that of the widest mark,
// measured once: the plain header measures the texts of its first and last
// hundred rows again whenever the mark moves to another row.
class RowHeader : public QHeaderView
{
public:
    explicit RowHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        // As the table view's own vertical header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        // An empty header falls back to the base hint, and that value is not kept, so the marks
        // are measured once rows exist.
        if (count() == 0)
            return QHeaderView::sizeHint();
        if (!m_hint.isValid()) {
            ensurePolished();
            QStyleOptionHeader option;
            initStyleOption(&option);
            // Measured in bold so that the column is also wide enough for a section drawn bold.
            QFont bold = font();
            bold.setBold(true);
            option.fontMetrics = QFontMetrics(bold);
            QSize hint(0, 0);
            // Width and height are maximised separately: marks of 9 x 20 and 12 x 18 pixels give a
            // hint of 12 x 20.
            for (const QString &mark : DatasetModel::indicators()) {
                option.text = mark;
                hint = hint.expandedTo(style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this));
            }
            m_hint = hint;
        }
        return m_hint;
    }

protected:
    void changeEvent(QEvent *event) override
    {
        // A default QSize is invalid, which makes the next sizeHint measure again with the new
        // font or style.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            m_hint = QSize();
        QHeaderView::changeEvent(event);
    }

private:
    mutable QSize m_hint;
};

} // namespace

TableWindow::TableWindow(const TableWindowDef &definition, SimpleGridLogic &logic, TMyStatusBarBase &statusBar,
                         Prompter &prompter, QWidget *parent)
    : QWidget(parent), m_def(definition), m_logic(logic), m_statusBar(statusBar), m_prompter(prompter)
{
    setObjectName(definition.componentName);
    setProperty("helpContext", definition.helpContext);
    m_model = new DatasetModel(logic.dataset(), statusBar, prompter, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel1Layout = new QVBoxLayout(panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->setSpacing(0);
    auto *gridPanel = new QWidget(panel1);
    gridPanel->setObjectName(QStringLiteral("PanelGridAlatt"));
    auto *gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new QTableView(gridPanel);
    m_grid->setObjectName(QStringLiteral("DBGridSimpleGrid"));
    gridLayout->addWidget(m_grid);
    auto *panel2 = new QWidget(panel1);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *panel2Layout = new QVBoxLayout(panel2);
    panel2Layout->setContentsMargins(0, 2, 0, 0);
    m_navigator = new RecordNavigator(definition.navigatorButtons, panel2);
    m_navigator->setDataset(&logic.dataset());
    panel2Layout->addWidget(m_navigator);
    panel1Layout->addWidget(gridPanel, 1);
    panel1Layout->addWidget(panel2, 0);
    layout->addWidget(panel1);

    // The order matters: buildGrid hands the model made above to the view and the delegate, and
    // updateCaption writes to the grid. The dataset is connected only afterwards, so followDataset
    // cannot run before the grid has a selection model.
    buildGrid();
    buildActions();
    updateCaption();

    Dataset &ds = logic.dataset();
    connect(m_navigator, &RecordNavigator::pressed, this, [this](NavigatorButton b) { pressButton(b); });
    connect(&ds, &Dataset::currentChanged, this, [this] { followDataset(); });
    connect(&ds, &Dataset::rowsReset, this, [this] {
        updateCaption();
        followDataset();
        updateWritingActions();
    });
    // Queued: a rule may move the column while the grid is in the middle of
    // opening an editor.
    connect(&ds, &Dataset::selectedFieldChanged, this, [this] { followSelectedField(); }, Qt::QueuedConnection);
    // The requested field only decides whether this grid has a column for it; the cell taken is
    // that of the dataset's selected field. It is followed directly here, not queued, so that the
    // right cell is current before the grid gets the focus.
    connect(&ds, &Dataset::focusRequested, this, [this](const QString &field) {
        if (m_model->columnOf(field) < 0)
            return;
        followSelectedField();
        m_grid->setFocus(Qt::OtherFocusReason);
    });
    connect(qApp, &QApplication::focusChanged, this, &TableWindow::focusChanged);
    // Every key of the window is seen before the focused control sees it.
    qApp->installEventFilter(this);
}

TableWindow::~TableWindow()
{
    // The child widgets are destroyed after this body, in the QWidget destructor. Events and focus
    // changes arising then must not reach handlers that use the members of this class.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
}

Dataset &TableWindow::dataset() const
{
    return m_logic.dataset();
}

void TableWindow::updateCaption()
{
    // A caption in the definition wins over the one from the logic. If both are empty the previous
    // title stays.
    const QString caption = m_def.caption.isEmpty() ? m_logic.caption() : m_def.caption;
    if (caption.isEmpty() || caption == windowTitle())
        return;
    setWindowTitle(caption);
    setAccessibleName(caption);
    m_grid->setAccessibleName(caption);
}

void TableWindow::buildGrid()
{
    // The header is replaced before anything is set on it, since the row settings below apply to
    // whichever header is installed at that moment.
    m_grid->setVerticalHeader(new RowHeader(m_grid));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new GridDelegate(*this, *m_model));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_grid->setWordWrap(false);
    m_grid->setTabKeyNavigation(true);
    m_grid->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Rows all have the font's height: a long table is laid out without
    // measuring its rows.
    QHeaderView *rows = m_grid->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    rows->setMinimumWidth(m_grid->fontMetrics().horizontalAdvance(QStringLiteral("*")) + 12);
    rows->setDefaultAlignment(Qt::AlignCenter);
    QHeaderView *columns = m_grid->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(true);
    applyColumnWidths();

    // setModel creates the selection model, so this connection has to come after it. Giving the
    // grid another model later would make a new selection model without this connection.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TableWindow::gridCurrentChanged);
    // Widths are set on the first reset that brings columns and not again, so widths the user
    // dragged survive later resets.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_columnsSized)
            applyColumnWidths();
    });
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    new GridClipboard(*m_grid, *m_model, m_statusBar, m_prompter);
}

void TableWindow::applyColumnWidths()
{
    // Without columns m_columnsSized stays false, and the modelReset handler tries again.
    if (m_model->columnCount() == 0)
        return;
    m_columnsSized = true;
    const QFontMetrics text(m_grid->font());
    const QFontMetrics title(m_grid->horizontalHeader()->font());
    const int character = text.averageCharWidth();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const FieldDef *f = m_model->columnField(c);
        if (!f)
            continue;
        int chars = f->displayWidth;
        // An explicit display width is used as it is. Otherwise the field's size or lookup size
        // counts, with 20, 15 or 10 characters where no size is given or the kind has none.
        if (chars <= 0) {
            switch (f->kind) {
            case FieldKind::String:
                chars = f->size > 0 ? f->size : 20;
                break;
            case FieldKind::Lookup:
                chars = f->lookupSize > 0 ? f->lookupSize : 15;
                break;
            default:
                chars = 10;
                break;
            }
        }
        // The wider of content and title wins. With 8 characters of 7 pixels the content needs 60;
        // a title of 40 pixels needs 40 + 4 + 12 = 56, so the column gets 60.
        const int width = qMax(chars * character + 4, title.horizontalAdvance(f->title()) + 4 * BorderWidth + 12);
        m_grid->setColumnWidth(c, width);
    }
}

void TableWindow::fitColumns()
{
    // Before the grid is visible its viewport width need not be the final one. showEvent schedules
    // another call for that case.
    if (!m_grid->isVisible())
        return;
    QHeaderView *header = m_grid->horizontalHeader();
    const int clientWidth = m_grid->viewport()->width();
    int used = 0;
    int lastVisible = -1;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        used += header->sectionSize(c);
        lastVisible = c;
    }
    if (lastVisible < 0)
        return;
    // Spare room goes to the last visible column alone. With a viewport of 400 and columns adding
    // up to 350 it grows by 49, so the total is 399, one pixel short of the viewport.
    if (used < clientWidth - 1) {
        header->resizeSection(lastVisible, header->sectionSize(lastVisible) + clientWidth - 1 - used);
        return;
    }
    if (used <= clientWidth - 1)
        return;
    // Columns give way from right to left, each down to its title's width. For an excess of 60, a
    // last column of 100 with a floor of 70 gives 30, and the next one, 120 wide with a floor of
    // 50, gives the other 30 and ends at 90. If all columns reach their floor first, the rest of
    // the excess remains.
    int excess = used - clientWidth;
    const QFontMetrics title(header->font());
    for (int c = lastVisible; c >= 0 && excess > 0; --c) {
        if (header->isSectionHidden(c))
            continue;
        const int width = header->sectionSize(c);
        // The minimum with the present width keeps a column that is already narrower than its
        // title from being widened here.
        const int floor = qMin(width, title.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 4 * BorderWidth);
        if (width - floor <= excess) {
            header->resizeSection(c, floor);
            excess -= width - floor;
        } else {
            header->resizeSection(c, width - excess);
            excess = 0;
        }
    }
}

int TableWindow::preferredWidth() const
{
    const QFontMetrics text(m_grid->font());
    const QFontMetrics title(m_grid->horizontalHeader()->font());
    const int scrollBar = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The sum takes titles, not cell contents. With a row header of 20, titles of 50 and 30 and a
    // scroll bar of 16, the columns need 56 and 36, and the result is 20 + 92 + 16 + 2 + 16 = 146.
    // A hidden column still adds its 2 pixels.
    int width = m_grid->verticalHeader()->sizeHint().width();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        width += 2;
        if (!m_grid->isColumnHidden(c))
            width += qMax(text.horizontalAdvance(u'0') + 4 * BorderWidth,
                          title.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 4 * BorderWidth);
    }
    return width + scrollBar + 2 + scrollBar;
}

void TableWindow::buildActions()
{
    for (const ActionDef &def : dataTableActions()) {
        auto *a = new QAction(def.caption, this);
        a->setObjectName(def.name);
        a->setProperty("category", def.category);
        a->setToolTip(def.effectiveHint());
        a->setVisible(def.visible && !m_def.hiddenActions.contains(def.name));
        a->setEnabled(def.built);
        if (!def.shortcut.isEmpty()) {
            a->setShortcut(QKeySequence(def.shortcut));
            // Each table window makes its own actions from the same definitions. Limiting the
            // shortcut to this window and its children keeps equal shortcuts of several open
            // tables from becoming ambiguous.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        addAction(a);
        m_actions.insert(def.name, a);
    }
    using namespace DataTableAction;
    connect(m_actions.value(ResetTable), &QAction::triggered, this, [this] { runGesture([this] { m_logic.ResetTable(); }); });
    connect(m_actions.value(RefreshTable), &QAction::triggered, this,
            [this] { runGesture([this] { m_logic.RefreshForProject(); }); });
    connect(m_actions.value(DeleteProjectContent), &QAction::triggered, this,
            [this] { runGesture([this] { m_logic.DeleteProjectContent(); }); });
    // A handler set by the owner replaces the plain hide, so that the owner can do the hiding its
    // own way. Undock has no such fallback: without a handler it does nothing.
    connect(m_actions.value(HideTable), &QAction::triggered, this, [this] {
        runGesture([this] {
            if (onHideTable)
                onHideTable();
            else
                hide();
        });
    });
    connect(m_actions.value(Undock), &QAction::triggered, this, [this] {
        runGesture([this] {
            if (onUndock)
                onUndock();
        });
    });

    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(dataTablePopupMenu().name);
    m_popupMenu->setToolTipsVisible(true);
    for (const MenuItemDef &item : dataTablePopupMenu().items) {
        // A menu item whose action name is not in m_actions is left out of the menu.
        if (item.isSeparator())
            m_popupMenu->addSeparator();
        else if (QAction *a = m_actions.value(item.action))
            m_popupMenu->addAction(a);
    }
    // The database may change between two showings of the menu.
    connect(m_popupMenu, &QMenu::aboutToShow, this, [this] { updateWritingActions(); });
    updateWritingActions();
}

void TableWindow::updateWritingActions()
{
    // Only the two actions named here follow the dataset's right to be modified, which replaces
    // the state buildActions gave them. The others keep the state from their definition.
    const bool modifiable = dataset().canModify();
    for (const QString &name : {DataTableAction::ResetTable, DataTableAction::DeleteProjectContent})
        if (QAction *a = m_actions.value(name))
            a->setEnabled(modifiable);
}

// --- gestures --------------------------------------------------------------------------

bool TableWindow::runGesture(const std::function<void()> &work, bool clearStatus)
{
    // The messages are cleared before the work runs, so whatever the work reports stays visible.
    // Callers that pass false also keep the messages already shown.
    return runAction(m_prompter, [&] {
        if (clearStatus)
            m_statusBar.ClearMessages();
        work();
    });
}

bool TableWindow::postRow()
{
    // With no row in edit there is nothing to store, and that counts as success, so callers can
    // post without checking first.
    Dataset &ds = dataset();
    if (!ds.isEditing())
        return true;
    return runGesture([&ds] { ds.post(); }, false);
}

bool TableWindow::cancelRow()
{
    Dataset &ds = dataset();
    if (!ds.isEditing())
        return true;
    return runGesture([&ds] { ds.cancel(); }, false);
}

bool TableWindow::pressButton(NavigatorButton button)
{
    const bool done = runGesture([this, button] { pressNavigatorButton(m_logic, button); }, false);
    // The focus goes to the grid whether or not the press succeeded, so that typing continues in
    // the row. The navigator buttons take no focus themselves.
    if (button == NavigatorButton::Insert || button == NavigatorButton::Edit)
        m_grid->setFocus(Qt::OtherFocusReason);
    return done;
}

void TableWindow::followDataset()
{
    if (m_following)
        return;
    // While this is set, gridCurrentChanged ignores the cell change made below; otherwise the grid
    // would send the dataset's own move back to it.
    QScopedValueRollback guard(m_following, true);
    const Dataset &ds = dataset();
    const int row = ds.currentRow();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    // The grid's column is kept when the row changes. A grid with no current cell takes the
    // selected field's column, or column 0 if that field is not shown.
    int column = m_grid->currentIndex().column();
    if (column < 0)
        column = qMax(0, m_model->columnOf(ds.selectedField()));
    const QModelIndex target = m_model->index(row, column);
    if (m_grid->currentIndex() != target)
        m_grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    // The window's rules read the selected column, also before the user chose one.
    const QString field = m_model->fieldName(column);
    // The field is set directly, without gridColumnEntered, which runs when the user changes the
    // column. The queued followSelectedField that results finds the cell already current and does
    // nothing.
    if (!field.isEmpty() && field != ds.selectedField())
        dataset().setSelectedField(field);
}

void TableWindow::followSelectedField()
{
    const int column = m_model->columnOf(dataset().selectedField());
    const int row = dataset().currentRow();
    if (column < 0 || row < 0 || row >= m_model->rowCount())
        return;
    // m_following is not set here, so this move passes through gridCurrentChanged like one made by
    // the user. That function sees the column change and calls gridColumnEntered, although the
    // dataset already has this field selected.
    const QModelIndex target = m_model->index(row, column);
    if (m_grid->currentIndex() != target)
        m_grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
}

void TableWindow::gridCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_following || !current.isValid())
        return;
    // Leaving the old row can make the dataset signal a new current row, and putting the grid back
    // changes its current cell again. The guard makes both return at once instead of nesting.
    QScopedValueRollback guard(m_following, true);
    Dataset &ds = dataset();
    if (current.row() != ds.currentRow()) {
        m_model->moveToRow(current.row());
        // Refused, rows moved while leaving the old row, or the rows read
        // again after its post: the grid shows the dataset's row.
        const int row = ds.currentRow();
        const QModelIndex target = m_model->index(row, current.column());
        if (row >= 0 && row < m_model->rowCount() && m_grid->currentIndex() != target)
            m_grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
    // The column is read from the grid again because the cell may have been put back above. If a
    // move from row 4, column 2 to row 5, column 3 is refused, the grid ends at row 4, column 3,
    // and column 3 is still entered.
    const QString field = m_model->fieldName(m_grid->currentIndex().column());
    if (!field.isEmpty() && (field != ds.selectedField() || current.column() != previous.column()))
        runGesture([this, &field] { gridColumnEntered(m_logic, field); }, false);
}

bool TableWindow::insideGrid(const QWidget *widget) const
{
    // The viewport and the open cell editors are descendants of the grid and count as inside. An
    // editor's drop-down list is a window of its own and does not, which is why focusChanged
    // checks for popups separately.
    return widget && (widget == m_grid || m_grid->isAncestorOf(widget));
}

void TableWindow::focusChanged(QWidget *old, QWidget *now)
{
    // A move to another control or another of the program's windows leaves
    // the grid; a message box, a menu, a drop-down list or another
    // application taking the focus does not: the user comes back.
    if (!insideGrid(old) || insideGrid(now) || !now)
        return;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    if (dataset().isEditing())
        leaveRow();
}

bool TableWindow::leaveRow()
{
    Dataset &ds = dataset();
    if (!ds.isEditing())
        return true;
    // What was typed is posted; only an untouched new row goes. A refused
    // post keeps the row, and the status bar says why.
    return runGesture([&ds] { ds.checkBrowseMode(); }, false);
}

void TableWindow::hideEvent(QHideEvent *event)
{
    // A spontaneous hide comes from the window system, for example on minimising, and leaves the
    // row in edit.
    QWidget::hideEvent(event);
    // Another tab chosen in the window's page, or the window hidden: the
    // row is left as when the focus leaves the grid.
    if (!event->spontaneous() && dataset().isEditing())
        leaveRow();
}

bool TableWindow::gridKey(QKeyEvent *event)
{
    Dataset &ds = dataset();
    const int key = event->key();
    // Keys on the numeric pad carry an extra modifier. Without masking it, Insert or Delete
    // pressed there would fail the exact comparisons below.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Each of these keys counts as handled even if the operation is refused, so it does not go on
    // to the table view.
    if (key == Qt::Key_Escape && mods == Qt::NoModifier && ds.isEditing())
        return cancelRow(), true;
    if (key == Qt::Key_Insert && mods == Qt::NoModifier && m_def.navigatorButtons.contains(NavigatorButton::Insert))
        return pressButton(NavigatorButton::Insert), true;
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier && m_def.navigatorButtons.contains(NavigatorButton::Delete))
        return pressButton(NavigatorButton::Delete), true;
    // With 10 records this applies at row 9 only. In insert state the key is left to the view, so
    // pressing Down again does not start a further row.
    if (key == Qt::Key_Down && mods == Qt::NoModifier && m_def.navigatorButtons.contains(NavigatorButton::Insert)
        && ds.isOpen() && ds.canModify() && ds.state() != Dataset::State::Insert && ds.currentRow() == ds.recordCount() - 1) {
        // Moving down from the last row starts a new one at the end.
        runGesture([&ds] { ds.append(); });
        return true;
    }
    return false;
}

bool TableWindow::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The filter sits on the application, and a key its target ignores is sent on to the
        // parent widgets. Accepting it only at the focus widget keeps one press from being handled
        // once per ancestor.
        if (!widget || widget != QApplication::focusWidget() || !(widget == this || isAncestorOf(widget)))
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // Only the grid itself gets these keys. In an open cell editor, Delete, Insert and Escape
        // keep their meaning for the text.
        if (widget == m_grid && gridKey(key))
            return true;
        // Enter in a cell editor is left to GridDelegate, which must store the cell's text before
        // the row is posted. Posting from here would miss that text.
        const bool inCellEditor = insideGrid(widget) && widget != m_grid;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !inCellEditor && dataset().isEditing()) {
            postRow();
            return true;
        }
        // Keys are forwarded only while the table is a top-level window of its own, and the event
        // ends here only if the forwarder says it took the key.
        if (window() == this && keyForwarder && keyForwarder(key->key(), key->modifiers()))
            return true;
        break;
    }
    case QEvent::MouseButtonRelease:
        if (watched == m_grid->viewport())
            QTimer::singleShot(0, this, [this] { fitColumns(); });
        break;
    case QEvent::ContextMenu:
        if (watched == m_grid->viewport() || watched == m_grid) {
            m_popupMenu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TableWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (onShown)
        onShown();
    // Deferred to the event loop so that the layout has given the viewport its size before the
    // columns are fitted to it.
    QTimer::singleShot(0, this, [this] { fitColumns(); });
}

void TableWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

} // namespace quorimet
