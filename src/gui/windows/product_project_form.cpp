/*
 * Lays one product/project record out as a form of edit boxes and lookup combos, with record
 * buttons and a pop-up menu around them. Boxes are made in addEdit and addLookup, which bind them
 * to dataset fields and note them in the lists that updateEditable walks later. Signals of the
 * dataset bring the form back in line with the record's state, while clicks and menu choices go
 * through gesture() to the dataset or the logic. The binder and the content widget have to exist
 * before the groups are built, and the buttons and the menu before the first update runs.
 */
#include "product_project_form.h"

#include "base/abort.h"
#include "base/errors.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "tables/dataset.h"
#include "tables/field_binder.h"
#include "tables/product_project.h"
#include "widgets/inc_combo.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorimet {

namespace {

// Backgrounds for two of the three colour classes; the third, Window, has none here because
// applyColours leaves the form's own palette in place for it.
const QColor ZeroColour(0xFF, 0xFF, 0x00);         // yellow
const QColor NoExperienceColour(0x00, 0xFF, 0xFF); // aqua

} // namespace

// The logic, its dataset, the status bar and the prompter are held by reference, so they must
// outlive the window. The steps depend on their order: the groups bind through m_binder and use
// m_content as parent, and the closing follow() reads the boxes and buttons the groups have made.
TfrmProductProjects::TfrmProductProjects(ProductProjectLogic &logic, TMyStatusBarBase &statusBar, Prompter &prompter,
                                         QWidget *parent)
    : QWidget(parent)
    , m_logic(logic)
    , m_dataset(logic.dataset())
    , m_statusBar(statusBar)
    , m_prompter(prompter)
{
    setObjectName(ComponentName);
    setWindowTitle(ProductProjectText::Caption);
    setAccessibleName(ProductProjectText::Caption);
    setMinimumSize(635, 308);
    // F1 opens the window's help page.
    setProperty("helpContext", ProductProjectLogic::HelpContext);
    // The boxes are bound as they are made; Enter in any of them posts.
    m_binder = new FieldBinder(m_dataset, statusBar, prompter, this);
    m_binder->setEnterPosts(true);

    // The boxes keep their size; a small page scrolls instead of squeezing them.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("Panel1"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content grows with the viewport but is not pressed below its minimum size; from there on
    // the scroll bars take over.
    scroll->setWidgetResizable(true);
    auto *content = new QWidget(scroll);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);
    // Set before the two build calls, since the group boxes and addEdit and addLookup take it as
    // their parent.
    m_content = content;
    layout->addWidget(buildProjectGroup(), 0);
    layout->addWidget(buildProductGroup(), 1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    // The record's buttons stay in sight below the boxes however small the
    // page is: a scrolled-away Post cannot be pressed.
    if (auto *navigator = content->findChild<QWidget *>(QStringLiteral("DBNavigator2"))) {
        // buildProjectGroup makes the navigator as a child of its group without placing it in the
        // grid, so it can be found by name and moved here without leaving a gap among the boxes.
        navigator->setParent(this);
        navigator->setContentsMargins(6, 2, 6, 2);
        outer->addWidget(navigator, 0);
    }
    createPopupMenu();

    // Takes over the colours the logic already holds at this moment; later results arrive through
    // showBackwardColours. The boxes must exist by now, because applyColours looks them up by
    // field.
    m_colours = logic.backwardColours();
    applyColours(m_colours);

    // The binder shows the record; the form follows with what it enables.
    const auto follow = [this] {
        updateEditable();
        updateNavigator();
    };
    connect(&m_dataset, &Dataset::rowsReset, this, follow);
    connect(&m_dataset, &Dataset::currentChanged, this, follow);
    connect(&m_dataset, &Dataset::stateChanged, this, follow);
    // Run once by hand: the dataset may already be open, and then no signal would come to set the
    // first state of the boxes and buttons.
    follow();
}

TfrmProductProjects::~TfrmProductProjects() = default;

void TfrmProductProjects::showBackwardColours(const QList<BackwardColour> &colours)
{
    applyColours(colours);
}

// Fills a two-column grid, label and editor, from top to bottom and returns the group for the
// constructor to place. It also makes the three record buttons and registers them in m_navigator,
// which updateNavigator reads.
QWidget *TfrmProductProjects::buildProjectGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Project related data"), m_content);
    group->setObjectName(QStringLiteral("GroupBoxProject"));
    group->setAccessibleName(group->title());
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    int row = 0;
    // Captures row by reference, so each call takes the next grid row and leaves the counter at
    // the first free one.
    const auto addRow = [&](QWidget *editor, const QString &caption) {
        auto *label = new QLabel(caption, group);
        label->setBuddy(editor);
        grid->addWidget(label, row, 0);
        grid->addWidget(editor, row, 1);
        ++row;
    };
    addRow(addEdit(QStringLiteral("Project_Name"), QStringLiteral("Project Name")), QStringLiteral("Project Name"));
    addRow(addEdit(QStringLiteral("Product_Name_Long"), QStringLiteral("Product name")), QStringLiteral("Product name"));
    // The three lookups show the text of a code, so they need a combo box; the fields around them
    // are typed directly.
    addRow(addLookup(QStringLiteral("l_Product_Type"), QStringLiteral("Product type")), QStringLiteral("Product type"));
    addRow(addLookup(QStringLiteral("l_Project_Type"), QStringLiteral("Project type")), QStringLiteral("Project type"));
    addRow(addLookup(QStringLiteral("l_Project_Technology"), QStringLiteral("Project technology")),
           QStringLiteral("Project technology"));
    const QList<QPair<QString, QString>> plain = {
        {QStringLiteral("Product_Name_Short"), QStringLiteral("Short product name")},
        {QStringLiteral("Maximum_Effort"), QStringLiteral("Maximum  effort (PMS)")},
        {QStringLiteral("Maximum_Time"), QStringLiteral("Maximum time (Months)")},
        {QStringLiteral("Requirement_Change_Rate"), QStringLiteral("Requirement Change Rate")},
        {QStringLiteral("Overhead_Rate"), QStringLiteral("Overhead Rate")},
        {QStringLiteral("Monthly_Personnel_Cost"), QStringLiteral("Monthly Personnel Cost")},
    };
    // The caption serves twice: addEdit makes it the tool tip and accessible name, addRow the
    // visible label.
    for (const auto &[field, caption] : plain)
        addRow(addEdit(field, caption), caption);
    // The names are read whole; the group is at least as wide as designed.
    for (const char *field : {"Project_Name", "Product_Name_Long"})
        editorFor(QString::fromLatin1(field))->setMinimumWidth(150);
    // Measured after the rows are in the grid, as the size hint comes from them. A hint of 300
    // gives 300, a hint of 200 is raised to 235.
    group->setMinimumWidth(qMax(235, group->sizeHint().width()));
    // An empty row below the editors takes the spare height, so they stay together at the top. Two
    // edits, three lookups and six plain fields fill rows 0 to 10, and the stretch goes to row 11.
    grid->setRowStretch(row++, 1);

    auto *navigator = new QWidget(group);
    navigator->setObjectName(QStringLiteral("DBNavigator2"));
    navigator->setAccessibleName(QStringLiteral("Record navigator"));
    auto *buttons = new QHBoxLayout(navigator);
    buttons->setContentsMargins(0, 0, 0, 0);
    // These names are the keys of m_navigator and part of the object names, as in
    // DBNavigator2Edit. updateNavigator uses the looked-up buttons without a null check, so a
    // renamed entry has to be renamed there and in the connects below as well.
    const QList<QPair<QString, QString>> navigatorButtons = {
        {QStringLiteral("Edit"), QStringLiteral("Edit record")},
        {QStringLiteral("Post"), QStringLiteral("Post edit")},
        {QStringLiteral("Cancel"), QStringLiteral("Cancel edit")},
    };
    for (const auto &[name, hint] : navigatorButtons) {
        auto *b = new QToolButton(navigator);
        b->setObjectName(QStringLiteral("DBNavigator2") + name);
        b->setText(name);
        b->setToolTip(hint);
        b->setAccessibleName(name);
        b->setAccessibleDescription(hint);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(b);
        m_navigator.insert(name, b);
    }
    buttons->addStretch(1);
    // Run before the action itself, so that messages of the previous action go and those of this
    // one stay.
    const auto beforeAction = [this] { m_statusBar.ClearMessages(); };
    // Edit and Cancel wrap their work in gesture(), so a stopping error ends in its message and
    // does not leave the slot. Edit acts on the dataset directly, whereas Cancel goes through the
    // logic.
    connect(m_navigator.value(QStringLiteral("Edit")), &QToolButton::clicked, this, [this, beforeAction] {
        gesture([this, beforeAction] {
            beforeAction();
            m_dataset.edit();
        });
    });
    connect(m_navigator.value(QStringLiteral("Post")), &QToolButton::clicked, this, [this, beforeAction] {
        // No gesture() around this one: post() opens its own.
        beforeAction();
        post();
    });
    connect(m_navigator.value(QStringLiteral("Cancel")), &QToolButton::clicked, this, [this, beforeAction] {
        gesture([this, beforeAction] {
            beforeAction();
            m_logic.NavigatorCancel();
        });
    });
    // Placed below the scrolled boxes by the constructor.
    Q_UNUSED(row);
    return group;
}

// Places three metric columns side by side, each made of a label column and an edit column, and a
// box of planned and actual rates across the full width below them. The tables at the top decide
// field, caption and place, so a new metric is a new table entry.
QWidget *TfrmProductProjects::buildProductGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Product related data"), m_content);
    group->setObjectName(QStringLiteral("GroupBoxProduct"));
    group->setAccessibleName(group->title());
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);

    struct Column
    {
        QString heading;
        // Handed to addEdit for the whole column: true makes its boxes read-only for good.
        bool derived;
        QList<QPair<QString, QString>> rows; // field, caption
    };
    // A box gets its backward colour by field name, so the order of the rows here may differ from
    // that of backwardFields().
    const QList<Column> columns = {
        {QStringLiteral("Maximum metrics from BWD calculation:"), true,
         {{QStringLiteral("Nr_Locs"), QStringLiteral("Nr KLocs")},
          {QStringLiteral("Nr_Stmts"), QStringLiteral("Nr KStmts")},
          {QStringLiteral("Nr_Funct_Points"), QStringLiteral("Nr Funct Points")},
          {QStringLiteral("Nr_Data_Points"), QStringLiteral("Nr Data Points")},
          {QStringLiteral("Nr_Objt_Points"), QStringLiteral("Nr Objt Points")},
          {QStringLiteral("Nr_UseCase_Points"), QStringLiteral("Nr UseCase Points")},
          {QStringLiteral("Nr_Test_Points"), QStringLiteral("Nr Test Points")},
          {QStringLiteral("Nr_Error_Points"), QStringLiteral("Probable Nr Errors")}}},
        {QStringLiteral("Measured or FWD calculated metrics:"), false,
         {{QStringLiteral("FWD_Nr_Locs"), QStringLiteral("Nr KLocs")},
          {QStringLiteral("FWD_Nr_Stmts"), QStringLiteral("Nr KStmts")},
          {QStringLiteral("FWD_Nr_Funct_Points"), QStringLiteral("Nr Funct Points")},
          {QStringLiteral("FWD_Nr_Data_Points"), QStringLiteral("Nr Data Points")},
          {QStringLiteral("FWD_Nr_Objt_Points"), QStringLiteral("Nr Objt Points")},
          {QStringLiteral("FWD_Nr_UseCase_Points"), QStringLiteral("Nr UseCase Points")},
          {QStringLiteral("FWD_Nr_Test_Points"), QStringLiteral("Nr Test Points")},
          {QStringLiteral("FWD_Nr_Error_Points"), QStringLiteral("Probable Nr Errors")}}},
        {QStringLiteral("Metrics from test:"), false,
         {{QStringLiteral("Nr_Components"), QStringLiteral("Nr Components")},
          {QStringLiteral("Nr_Stmts_Tested"), QStringLiteral("Nr Statements")},
          {QStringLiteral("Nr_Procedures"), QStringLiteral("Nr Procedures")},
          {QStringLiteral("Nr_Procs_Tested"), QStringLiteral("Nr Procs Tested")},
          {QStringLiteral("Nr_Files"), QStringLiteral("Nr Files")},
          {QStringLiteral("Nr_Data"), QStringLiteral("Nr Data")},
          {QStringLiteral("Nr_Data_tested"), QStringLiteral("Nr Data Tested")},
          {QStringLiteral("Nr_Errors"), QStringLiteral("Actual Nr Errors")}}},
    };
    // Column c takes grid columns 2c and 2c + 1. For c = 1 the heading spans columns 2 and 3, the
    // labels stand in 2 and the boxes in 3; the rows start at 1 because the heading has row 0.
    for (int c = 0; c < columns.size(); ++c) {
        const Column &column = columns.at(c);
        auto *heading = new QLabel(column.heading, group);
        heading->setStyleSheet(QStringLiteral("font-weight: bold"));
        heading->setWordWrap(true);
        grid->addWidget(heading, 0, 2 * c, 1, 2);
        for (int r = 0; r < column.rows.size(); ++r) {
            const auto &[field, caption] = column.rows.at(r);
            // The accessible name set below joins the caption and the heading without its colon,
            // for example "Nr Files (Metrics from test)".
            QLineEdit *edit = addEdit(field, caption, column.derived);
            // Wide enough for seven digits in the box's own font plus 12 pixels, and fixed so that
            // the boxes of a column line up.
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
            // Three columns share the captions; the heading tells them apart.
            edit->setAccessibleName(caption + QStringLiteral(" (") + column.heading.chopped(1) + u')');
            edit->setAccessibleDescription(column.heading);
            auto *label = new QLabel(caption, group);
            label->setBuddy(edit);
            grid->addWidget(label, r + 1, 2 * c);
            grid->addWidget(edit, r + 1, 2 * c + 1);
        }
    }
    // The first row below the metrics: eight rows and the heading give row 9. It is counted from
    // the first column alone, so a longer second or third column would run into the rates.
    const int rateRow = columns.first().rows.size() + 1;
    const QStringList rateCaptions = {QStringLiteral("Quality Rate"), QStringLiteral("Complexity Rate"),
                                      QStringLiteral("Annual Change Rate"), QStringLiteral("Coverage Rate")};
    // The field names stand in the order of rateCaptions, because one index picks both the caption
    // and the field.
    const QList<QPair<QString, QStringList>> rates = {
        {QStringLiteral("Planned values"),
         {QStringLiteral("Planned_Quality_Rate"), QStringLiteral("Planned_Complexity_Rate"),
          QStringLiteral("Planned_Annual_Change_Rat"), QStringLiteral("Planned_Coverage_Rate")}},
        {QStringLiteral("Actual values"),
         {QStringLiteral("Quality_Rate"), QStringLiteral("Complexity_Rate"), QStringLiteral("Annual_Change_Rate"),
          QStringLiteral("Coverage_Rate")}},
    };
    // A grid of its own, so the five columns of the rates do not have to match the widths of the
    // six metric columns.
    auto *rateBox = new QWidget(group);
    auto *rateGrid = new QGridLayout(rateBox);
    rateGrid->setContentsMargins(0, 4, 0, 0);
    rateGrid->setVerticalSpacing(2);
    // Shifted by one, since column 0 holds the row titles.
    for (int i = 0; i < rateCaptions.size(); ++i)
        rateGrid->addWidget(new QLabel(rateCaptions.at(i), rateBox), 0, i + 1);
    for (int r = 0; r < rates.size(); ++r) {
        const auto &[title, fields] = rates.at(r);
        rateGrid->addWidget(new QLabel(title + u':', rateBox), r + 1, 0);
        for (int i = 0; i < fields.size(); ++i) {
            QLineEdit *edit = addEdit(fields.at(i), rateCaptions.at(i));
            edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
            edit->setAccessibleName(rateCaptions.at(i) + QStringLiteral(" (") + title + u')');
            edit->setAccessibleDescription(title);
            rateGrid->addWidget(edit, r + 1, i + 1);
        }
    }
    // Six columns are the three metric columns times two.
    grid->addWidget(rateBox, rateRow, 0, 1, 6);
    grid->setRowStretch(rateRow + 1, 1);
    return group;
}

// Makes a box, binds it to its field and registers it. Derived boxes are in m_edits as well as in
// m_derived, and the second list is what keeps updateEditable from making them writable again.
QLineEdit *TfrmProductProjects::addEdit(const QString &field, const QString &caption, bool derived)
{
    // The content widget is the parent for the start; the layout that receives the box moves it to
    // the layout's own widget.
    auto *edit = new QLineEdit(m_content);
    edit->setObjectName(QStringLiteral("DBEdit") + field);
    edit->setAccessibleName(caption);
    edit->setToolTip(caption);
    m_binder->bind(edit, field);
    if (derived) {
        edit->setReadOnly(true);
        // Shown, never typed: Tab passes over it.
        edit->setFocusPolicy(Qt::ClickFocus);
        m_derived.append(edit);
    }
    m_edits.append(edit);
    return edit;
}

// Lookups get a list of their own because they are locked by disabling them, whereas edit boxes
// are switched to read-only.
TIncCombo *TfrmProductProjects::addLookup(const QString &field, const QString &caption)
{
    // It lists the code table's texts, finds an entry as the user types its
    // beginning (or "*" and any part), and sets the code of the chosen one.
    auto *combo = new TIncCombo(m_content);
    combo->setObjectName(QStringLiteral("DBLookupComboBox") + field);
    combo->setAccessibleName(caption);
    combo->setToolTip(caption);
    m_binder->bind(combo, field);
    m_lookups.append(combo);
    return combo;
}

// Builds the menu once; contextMenuEvent just shows it. The entry for removing a project stays
// disabled until setRemoveProjectAction connects it to an action.
void TfrmProductProjects::createPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuDatatable"));
    m_refresh = new QAction(QStringLiteral("Refresh table contents from database"), this);
    m_refresh->setObjectName(QStringLiteral("ActRefreshTable"));
    connect(m_refresh, &QAction::triggered, this, [this] {
        gesture([this] {
            m_statusBar.ClearMessages();
            m_logic.RefreshForProject();
        });
    });
    m_popup->addAction(m_refresh);
    // The printouts come with the output work; they stay visible but disabled.
    for (const auto &[name, caption] : {std::pair{"ActPreView", "Preview/print table printout"},
                                        std::pair{"ActPrint", "Print table  (without prewiev)"},
                                        std::pair{"ActPrintToClipboard", "Print to clipboard"}}) {
        auto *a = new QAction(QString::fromLatin1(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
        m_popup->addAction(a);
    }
    m_popup->addSeparator();
    m_removeEntry = m_popup->addAction(QStringLiteral("Remove current project from database"));
    m_removeEntry->setObjectName(QStringLiteral("ActRemoveProject"));
    m_removeEntry->setEnabled(false);
    // Reads m_removeProject at the moment of the click. The guarded pointer is null when no action
    // was set and also when that action has been destroyed.
    connect(m_removeEntry, &QAction::triggered, this, [this] {
        if (m_removeProject)
            m_removeProject->trigger();
    });
}

// Keeps the menu entry in step with the given action: its state is copied now and again whenever
// the action reports a change. The entry forwards its trigger and keeps its own caption.
void TfrmProductProjects::setRemoveProjectAction(QAction *action)
{
    m_removeProject = action;
    const auto follow = [this] {
        // Without an action the entry is visible but disabled; with one it takes both states from
        // it.
        m_removeEntry->setEnabled(m_removeProject && m_removeProject->isEnabled());
        m_removeEntry->setVisible(!m_removeProject || m_removeProject->isVisible());
    };
    follow();
    if (action)
        connect(action, &QAction::changed, this, follow);
}

void TfrmProductProjects::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once, so the chosen entry runs later through its triggered signal.
    m_popup->popup(event->globalPos());
    event->accept();
}

QWidget *TfrmProductProjects::editorFor(const QString &field) const
{
    return m_binder->editor(field);
}

// An unknown name gives null, as QHash::value returns a default-made pointer for a missing key.
QToolButton *TfrmProductProjects::navigatorButton(const QString &name) const
{
    return m_navigator.value(name);
}

void TfrmProductProjects::showRecord()
{
    m_binder->showRecord();
    updateEditable();
    updateNavigator();
}

// Sets read-only or enabled for the boxes from two sources, the dataset as a whole and the
// definition of the single field. It runs on the dataset's signals and from showRecord.
void TfrmProductProjects::updateEditable()
{
    // Without an open table there is nothing to type into.
    // Nor on a database this user can only read.
    const bool editable = m_dataset.isOpen() && m_dataset.canModify();
    for (QLineEdit *edit : std::as_const(m_edits)) {
        if (m_derived.contains(edit))
            continue;
        // A field the dataset does not know gives null, and the box then follows the dataset
        // alone. On a writable, open dataset a field marked readOnly still stays locked.
        const FieldDef *def = m_dataset.findField(m_binder->fieldOf(edit));
        edit->setReadOnly(!editable || (def && def->readOnly));
    }
    for (TIncCombo *combo : std::as_const(m_lookups))
        combo->setEnabled(editable);
}

// Edit needs an open, writable dataset with a record that is not yet in edit. Post needs a running
// edit and write permission. Cancel asks for the running edit alone, so an edit can be left
// whatever the permission says.
void TfrmProductProjects::updateNavigator()
{
    const bool open = m_dataset.isOpen();
    const bool editing = m_dataset.isEditing();
    const bool modifiable = m_dataset.canModify();
    m_navigator.value(QStringLiteral("Edit"))->setEnabled(modifiable && open && !editing && !m_dataset.isEmpty());
    m_navigator.value(QStringLiteral("Post"))->setEnabled(modifiable && editing);
    m_navigator.value(QStringLiteral("Cancel"))->setEnabled(editing);
}

// Pairs colours with backwardFields() by position and stops at the shorter list. With three
// colours and eight fields the last five boxes keep what they showed before. Fields without a box
// on this form are passed over.
void TfrmProductProjects::applyColours(const QList<BackwardColour> &colours)
{
    m_colours = colours;
    const QList<BackwardField> &fields = backwardFields();
    for (int i = 0; i < fields.size() && i < colours.size(); ++i) {
        QWidget *edit = editorFor(fields.at(i).field);
        if (!edit)
            continue;
        // Starts from the form's palette each time, so a box that was yellow returns to the normal
        // background when its class is now Window.
        QPalette p = palette();
        switch (colours.at(i)) {
        case BackwardColour::Zero:
            p.setColor(QPalette::Base, ZeroColour);
            break;
        case BackwardColour::NoExperience:
            p.setColor(QPalette::Base, NoExperienceColour);
            break;
        case BackwardColour::Window:
            break;
        }
        edit->setPalette(p);
        const char *kind = colours.at(i) == BackwardColour::Zero           ? "plan too small"
                           : colours.at(i) == BackwardColour::NoExperience ? "no experience"
                                                                           : "";
        // Keeps the class on the box as text too, empty for Window, so it can be read without
        // comparing colours.
        edit->setProperty("colourClass", QString::fromLatin1(kind));
    }
}

// The one way from a user's action to the dataset or the logic; runAction gets the prompter to
// report errors.
bool TfrmProductProjects::gesture(const std::function<void()> &work)
{
    return runAction(m_prompter, work);
}

bool TfrmProductProjects::commitPendingEdits()
{
    return m_binder->commit();
}

// Serves the Post button; Enter in a box posts through the binder. The boxes and buttons are
// refreshed after the gesture has returned, whether or not it ran to its end.
void TfrmProductProjects::post()
{
    // The binder hands what is still being typed to the record first, and a
    // box holding a refused text stops the post with its message.
    gesture([this] { m_dataset.post(); });
    showRecord();
}

} // namespace quorimet
