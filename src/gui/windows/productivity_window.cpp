/*
 * Shows the productivity rows in a grid beside a chart that plots one numeric column against the
 * number of units, with filter combos above and record buttons below. A choice in the combos goes
 * into the logic's filter, and the signals of the dataset then bring grid, chart and buttons up to
 * date. The chart depends on m_yField, which a click on a column header changes and a new filter
 * sets back to the costs. CSV files come in by button, menu or drop, and the filter is moved to
 * the file's codes before its rows are stored. User actions on the data run through gesture(), and
 * m_filling separates entries set by code from choices of the user.
 */
#include "productivity_window.h"

#include "base/errors.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "database/database.h"
#include "tables/dataset.h"
#include "tables/cell_delegate.h"
#include "tables/grid_clipboard.h"
#include "tables/dataset_model.h"
#include "tables/productivity_csv.h"
#include "tables/productivity_rows.h"
#include "widgets/inc_combo.h"
#include "widgets/panel_wm_drop.h"
#include "xml/import_list.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMimeData>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace quorimet {

namespace {

// Units is the horizontal axis of the chart and Costs its first vertical field; PersonMonths is
// the one field for which redrawChart adds the limit line.
const QString Units = QStringLiteral("Nr_Units");
const QString Costs = QStringLiteral("Total_Costs");
const QString PersonMonths = QStringLiteral("Nr_Person_Months");

// Accepts null, which it reports as not numeric, so callers can pass the result of a column lookup
// directly.
bool isNumeric(const FieldDef *f)
{
    return f && (f->kind == FieldKind::Integer || f->kind == FieldKind::Float);
}

} // namespace

// The logic, the status bar and the prompter are held by reference and must outlive the window;
// the settings may be null, and then no width is kept. The parts are built first, then the signals
// are connected, and the last two calls fill the combos and show the first state.
TfrmProductivityDG::TfrmProductivityDG(ProductivityRowsLogic &logic, TMyStatusBarBase &statusBar, Prompter &prompter,
                                       UserSettings *settings, QWidget *parent)
    : QWidget(parent), m_logic(logic), m_statusBar(statusBar), m_prompter(prompter), m_settings(settings), m_yField(Costs)
{
    setObjectName(ComponentName);
    setWindowTitle(ProductivityRowsLogic::Caption);
    setAccessibleName(ProductivityRowsLogic::Caption);
    setAcceptDrops(true);
    // F1 opens the window's help page.
    setProperty("helpContext", ProductivityRowsLogic::HelpContext);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // A low lower row may cut the window off; it never holds the splitter
    // between the main window's rows.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(0, 0);
    layout->addWidget(buildFilterBar());

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_grid = new QTableView(m_splitter);
    m_grid->setObjectName(QStringLiteral("DBGridSimpleGrid"));
    m_grid->setAccessibleName(ProductivityRowsLogic::Caption);
    // Row numbers of the model and of the dataset are used as the same number in both directions
    // below, so the model must not sort or hide rows by itself.
    m_model = new DatasetModel(logic.dataset(), statusBar, prompter, this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new CellDelegate(m_grid));
    new GridClipboard(*m_grid, *m_model, statusBar, prompter);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    // Lets eventFilter see the grid's keys before the grid does, so that Enter can post.
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { chooseChartColumn(column); });
    // Carries the user's move in the grid over to the dataset. The comparison of rows ends the
    // loop with the currentChanged handler below, which carries moves the other way. While a row
    // is in edit the dataset is not moved from here.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                Dataset &ds = m_logic.dataset();
                if (current.isValid() && current.row() != ds.currentRow() && !ds.isEditing())
                    gesture([&ds, current] { ds.moveTo(current.row()); });
            });
    m_splitter->addWidget(m_grid);
    // Needs the splitter, which becomes the parent of the chart view. The grid was added first, so
    // it is size 0 of the splitter and the chart size 1.
    buildChart();
    m_splitter->addWidget(m_chartView);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 1);
    layout->addWidget(m_splitter, 1);
    // The grid's width is the user's: kept in the user settings.
    if (m_settings) {
        // The default of -1 means no width has been stored. A stored 600 gives the chart 400, and
        // a stored 300 gives it 260, since two thirds of that would be less than its minimum. The
        // splitter scales the pair to the width it really has.
        const int width = m_settings->readInt(PanelWidthKey, -1);
        if (width > 0)
            m_splitter->setSizes({width, qMax(260, 2 * width / 3)});
        // Connected after the stored sizes are set. With the chart hidden the grid fills the
        // splitter, and that width would overwrite the one the user chose, so it is not written.
        connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
            if (m_chartView->isVisible())
                m_settings->writeInt(PanelWidthKey, m_splitter->sizes().value(0));
        });
    }
    layout->addWidget(buildNavigator());
    createPopupMenu();

    Dataset &ds = logic.dataset();
    connect(&ds, &Dataset::rowsReset, this, [this] { showState(); });
    // While a row is being typed its values are unfinished, so the chart waits for the return to
    // Browse, which follows a post or a cancel. The buttons and the chart's visibility follow each
    // change of state.
    connect(&ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        updateNavigator();
        if (state == Dataset::State::Browse)
            redrawChart();
        updateChartVisibility();
    });
    connect(&ds, &Dataset::rowRemoved, this, [this] {
        redrawChart();
        updateChartVisibility();
    });
    // Carries the dataset's move to the grid and stays in the column the user was in. Without a
    // current cell the column is -1, which qMax turns into 0.
    connect(&ds, &Dataset::currentChanged, this, [this](int row) {
        if (row >= 0 && m_grid->currentIndex().row() != row)
            m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
    });
    // Moves the cursor to the cell of the field the dataset names. A field that is no column of
    // the grid, or a dataset without a current row, leaves the cursor where it is.
    connect(&ds, &Dataset::selectedFieldChanged, this, [this](const QString &field) {
        const int column = m_model->columnOf(field);
        const int row = m_logic.dataset().currentRow();
        if (column >= 0 && row >= 0)
            m_grid->setCurrentIndex(m_model->index(row, column));
    });
    fillFilters();
    showState();
}

TfrmProductivityDG::~TfrmProductivityDG() = default;

QWidget *TfrmProductivityDG::buildFilterBar()
{
    m_filterTimer = new QTimer(this);
    // Starting a running single-shot timer begins its wait anew, so a quick series of changes ends
    // in one call of filterChosen.
    m_filterTimer->setSingleShot(true);
    m_filterTimer->setInterval(FilterDelayMs);
    connect(m_filterTimer, &QTimer::timeout, this, [this] { filterChosen(); });
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PanelFilter"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Makes one labelled combo and connects it to the common timer. The caption carries a colon
    // for the label, which is cut off for the tool tip.
    const auto combo = [&](const QString &name, const QString &caption) {
        auto *label = new QLabel(caption, bar);
        auto *c = new TIncCombo(bar);
        c->setObjectName(name);
        c->setAccessibleName(caption.chopped(1)); // without the colon
        c->setToolTip(caption.chopped(1));
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(c);
        row->addWidget(label);
        row->addWidget(c);
        // Typing moves the selection letter by letter; the filter follows
        // once the user pauses, not after every letter.
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            // Changes made while fillFilters runs are not choices of the user and must not start
            // the filter.
            if (!m_filling)
                m_filterTimer->start();
        });
        return c;
    };
    m_sizeUnit = combo(QStringLiteral("IncCProductivity"), QStringLiteral("Size Unit:"));
    m_type = combo(QStringLiteral("IncCPrType"), QStringLiteral("Type:"));
    m_technology = combo(QStringLiteral("IncCPrTechnology"), QStringLiteral("Technology:"));
    row->addStretch(1);
    return bar;
}

// Makes the record buttons from a table of name, hint and dataset call. The name is also the
// button's text, by which updateNavigator and navigatorButton tell the buttons apart, so a changed
// name must be changed there too.
QWidget *TfrmProductivityDG::buildNavigator()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    struct Button
    {
        QString name;
        QString hint;
        std::function<void(Dataset &)> run;
    };
    const QList<Button> buttons = {
        {QStringLiteral("First"), QStringLiteral("First record"), [](Dataset &d) { d.first(); }},
        {QStringLiteral("Prior"), QStringLiteral("Prior record"), [](Dataset &d) { d.prior(); }},
        {QStringLiteral("Next"), QStringLiteral("Next record"), [](Dataset &d) { d.next(); }},
        {QStringLiteral("Last"), QStringLiteral("Last record"), [](Dataset &d) { d.last(); }},
        {QStringLiteral("Insert"), QStringLiteral("Insert record"), [](Dataset &d) { d.insert(); }},
        {QStringLiteral("Delete"), QStringLiteral("Delete record"), [](Dataset &d) { d.deleteRecord(); }},
        {QStringLiteral("Edit"), QStringLiteral("Edit record"), [](Dataset &d) { d.edit(); }},
        {QStringLiteral("Post"), QStringLiteral("Post edit"), [](Dataset &d) { d.post(); }},
        {QStringLiteral("Cancel"), QStringLiteral("Cancel edit"), [](Dataset &d) { d.cancel(); }},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("DBNavigator1") + b.name);
        button->setText(b.name);
        button->setToolTip(b.hint);
        button->setAccessibleName(b.name);
        button->setAccessibleDescription(b.hint);
        // Copied because the table is local to this method, while the click handler needs the call
        // and the name long after it has returned.
        const auto run = b.run;
        const QString name = b.name;
        connect(button, &QToolButton::clicked, this, [this, run, name] {
            gesture([this, run, name] {
                m_statusBar.ClearMessages();
                Dataset &ds = m_logic.dataset();
                // Delete is the one button that asks first. A refusal leaves the work function
                // before the dataset is touched.
                if (name == QLatin1String("Delete")
                    && !m_prompter.askOkCancel(QStringLiteral("Delete record?"), Prompter::Icon::Warning))
                    return;
                run(ds);
            });
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addSpacing(12);
    // Not added to m_buttons, since it does not act on a record; updateNavigator finds it by its
    // object name.
    auto *csv = new QToolButton(panel);
    csv->setObjectName(QStringLiteral("BtnImportCsv"));
    csv->setText(QStringLiteral("Import CSV..."));
    csv->setToolTip(CsvActionCaption);
    csv->setAccessibleName(CsvActionCaption);
    connect(csv, &QToolButton::clicked, this, [this] { importCsv(); });
    row->addWidget(csv);
    row->addStretch(1);
    return panel;
}

QToolButton *TfrmProductivityDG::navigatorButton(const QString &name) const
{
    // Compares the visible text; a name that no button carries gives null.
    for (QToolButton *b : m_buttons)
        if (b->text() == name)
            return b;
    return nullptr;
}

// Builds the three series and two axes once. Later drawing just replaces the points and ranges, so
// the pointers kept here stay valid as long as the chart view.
void TfrmProductivityDG::buildChart()
{
    auto *chart = new QChart;
    chart->setTitle(InitialTitle);
    chart->legend()->hide();
    m_points = new QScatterSeries;
    m_points->setName(QStringLiteral("Experience rows"));
    m_points->setMarkerSize(8);
    m_points->setColor(Qt::darkGreen);
    m_line = new QLineSeries;
    m_line->setName(QStringLiteral("Interpolation line"));
    m_line->setColor(Qt::green);
    m_limit = new QLineSeries;
    m_limit->setName(QStringLiteral("Maximum effort"));
    m_limit->setColor(Qt::red);
    // Series and axes have to be in the chart before attachAxis can join them, and the chart owns
    // them from then on.
    chart->addSeries(m_line);
    chart->addSeries(m_points);
    chart->addSeries(m_limit);
    m_axisX = new QValueAxis;
    m_axisY = new QValueAxis;
    for (QValueAxis *axis : {m_axisX, m_axisY}) {
        axis->setLabelFormat(QStringLiteral("%.0f"));
        axis->setTickCount(5);
        QFont small = axis->labelsFont();
        // Labels and titles are drawn at 85 percent of the axis font, so 10 points become 8.5.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        axis->setLabelsFont(small);
        axis->setTitleFont(small);
    }
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->addAxis(m_axisX, Qt::AlignBottom);
    chart->addAxis(m_axisY, Qt::AlignLeft);
    // All three series share one pair of axes, which puts the limit line on the same scale as the
    // points.
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(m_line), static_cast<QAbstractSeries *>(m_points),
                               static_cast<QAbstractSeries *>(m_limit)}) {
        s->attachAxis(m_axisX);
        s->attachAxis(m_axisY);
    }
    // The view takes ownership of the chart and is itself a child of the splitter.
    m_chartView = new QChartView(chart, m_splitter);
    m_chartView->setObjectName(QStringLiteral("DBChartProductivity"));
    m_chartView->setAccessibleName(QStringLiteral("Productivity chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumWidth(260);
}

QChart *TfrmProductivityDG::chart() const
{
    return m_chartView->chart();
}

bool TfrmProductivityDG::chartShown() const
{
    // Asks whether the chart itself was hidden, not whether it is on the screen. It therefore
    // stays true while the window lies behind another page, when isVisible() would be false.
    return !m_chartView->isHidden();
}

// Builds the menu's fixed entries. The CSV entry is kept in m_csvImport because setMenuActions
// uses it as the mark for inserting and updateNavigator enables it.
void TfrmProductivityDG::createPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuDatatable"));
    auto *refresh = m_popup->addAction(QStringLiteral("Refresh table contents from database"));
    refresh->setObjectName(QStringLiteral("ActRefreshTable"));
    connect(refresh, &QAction::triggered, this, [this] {
        gesture([this] {
            m_statusBar.ClearMessages();
            m_logic.RefreshForProject();
        });
    });
    m_popup->addSeparator();
    // The printouts come with the output work; they stay visible but disabled.
    for (const auto &[name, caption] : {std::pair{"ActPreView", "Preview/print table printout"},
                                        std::pair{"ActPrint", "Print table  (without prewiev)"},
                                        std::pair{"ActPrintToClipboard", "Print to clipboard"}}) {
        QAction *a = m_popup->addAction(QString::fromLatin1(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setEnabled(false);
    }
    m_popup->addSeparator();
    m_csvImport = new QAction(CsvActionCaption, this);
    m_csvImport->setObjectName(QStringLiteral("ActImportProductivityCsv"));
    connect(m_csvImport, &QAction::triggered, this, [this] { importCsv(); });
    m_popup->addAction(m_csvImport);
}

// Puts the two shared actions in front of the CSV import, so the order is load, export, CSV. A
// null action is left out. The menu shows the actions without owning them.
void TfrmProductivityDG::setMenuActions(QAction *loadProductivity, QAction *exportProductivity)
{
    m_loadAction = loadProductivity;
    m_exportAction = exportProductivity;
    QAction *before = m_csvImport;
    if (loadProductivity)
        m_popup->insertAction(before, loadProductivity);
    if (exportProductivity)
        m_popup->insertAction(before, exportProductivity);
}

// Adds the action at the end, behind a separator of its own. Null adds neither of them.
void TfrmProductivityDG::setAccuracyAction(QAction *accuracy)
{
    if (!accuracy)
        return;
    m_popup->addSeparator();
    m_popup->addAction(accuracy);
}

void TfrmProductivityDG::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->popup(event->globalPos());
    event->accept();
}

bool TfrmProductivityDG::gesture(const std::function<void()> &work)
{
    return runAction(m_prompter, work);
}

// Fills the three combos with the choices of the current database, text visible and key as the
// entry's data. It selects nothing from the filter; showFilters does that afterwards.
void TfrmProductivityDG::fillFilters()
{
    Database &db = m_logic.dataset().database();
    const auto fill = [](QComboBox *box, const QList<LookupChoice> &choices) {
        auto *combo = static_cast<TIncCombo *>(box);
        // Clearing and adding would otherwise report index changes and start the filter's timer.
        const QSignalBlocker blocker(combo);
        combo->clearEntries();
        // The key is stored as a string because showFilters searches for it with the filter's
        // strings.
        for (const LookupChoice &c : choices)
            combo->AddItem(c.text, c.key.toString());
    };
    m_filling = true;
    // An exception stops at the combo it came from, and the ones after it are not filled. It is
    // caught here so that m_filling is reset on both ways out; left true, it would make the window
    // ignore the user's choices.
    try {
        fill(m_sizeUnit, sizeUnitChoices(db));
        fill(m_type, projectTypeChoices(db));
        fill(m_technology, projectTechnologyChoices(db));
    } catch (const std::exception &) {
        // Without a database the filters stay empty until the next showing.
    }
    m_filling = false;
}

void TfrmProductivityDG::showFilters()
{
    // The combos offer the codes of the database the rows come from.
    const QString database = m_logic.dataset().database().directory();
    // An empty first combo means that an earlier filling failed or never ran, so it is tried
    // again. A changed directory means the codes may belong to another database.
    if (m_sizeUnit->count() == 0 || database != m_filledFrom) {
        fillFilters();
        m_filledFrom = database;
    }
    const ProductivityFilter &f = m_logic.filter();
    // Selects by data with signals blocked, because showing the filter must not count as choosing
    // one. A value that is not in the list falls back to entry 0, and an empty combo gets -1.
    const auto select = [](QComboBox *combo, const QString &value) {
        const QSignalBlocker blocker(combo);
        const int at = combo->findData(value);
        combo->setCurrentIndex(at >= 0 ? at : (combo->count() ? 0 : -1));
    };
    select(m_sizeUnit, f.sizeUnit);
    select(m_type, f.projectType);
    select(m_technology, f.projectTechnology);
}

// Turns the three combos into a filter and lets the logic apply it, then takes the chart back to
// its starting field. The part after the gesture also runs when an error has stopped it.
void TfrmProductivityDG::filterChosen()
{
    // Ends a wait that may still be running, so the same choice is not applied a second time.
    m_filterTimer->stop();
    if (m_filling)
        return;
    ProductivityFilter f;
    f.sizeUnit = m_sizeUnit->currentData().toString();
    // Without a selection the type, and likewise the technology, is not narrowed.
    f.projectType = m_type->currentIndex() < 0 ? ProductivityFilter::All : m_type->currentData().toString();
    f.projectTechnology =
        m_technology->currentIndex() < 0 ? ProductivityFilter::All : m_technology->currentData().toString();
    gesture([this, f] {
        m_statusBar.ClearMessages();
        // The filter must be stored before FilterChanged, which takes no argument.
        m_logic.setFilter(f);
        m_logic.FilterChanged();
    });
    // The chart starts again from the costs.
    m_yField = Costs;
    m_limit->clear();
    chart()->setTitle(FilterTitle);
    redrawChart();
    updateChartVisibility();
}

// Brings every part of the window in line with the logic. It runs when the dataset's rows are
// reset, after an import and at the end of the constructor.
void TfrmProductivityDG::showState()
{
    showFilters();
    redrawChart();
    updateChartVisibility();
    updateNavigator();
    m_grid->resizeColumnsToContents();
}

void TfrmProductivityDG::updateChartVisibility()
{
    // Whether there is a chart to see is decided by the logic. chooseChartColumn reads the result
    // through chartShown().
    const bool visible = m_logic.chartVisible();
    m_chartView->setVisible(visible);
}

// Enables the buttons by what their call needs. On an open, writable but empty table Insert is on,
// while Edit, Delete and the four moves are off. During an edit Post and Cancel are on and Edit is
// off.
void TfrmProductivityDG::updateNavigator()
{
    const Dataset &ds = m_logic.dataset();
    const bool open = ds.isOpen();
    const bool editing = ds.isEditing();
    const bool rows = open && !ds.isEmpty();
    // A database this user can only read offers nothing that stores a row.
    const bool modifiable = ds.canModify();
    for (QToolButton *b : std::as_const(m_buttons)) {
        const QString n = b->text();
        if (n == QLatin1String("Cancel"))
            b->setEnabled(editing);
        else if (n == QLatin1String("Post"))
            b->setEnabled(modifiable && editing);
        else if (n == QLatin1String("Insert"))
            b->setEnabled(modifiable && open);
        else if (n == QLatin1String("Edit"))
            b->setEnabled(modifiable && rows && !editing);
        else if (n == QLatin1String("Delete"))
            b->setEnabled(modifiable && rows);
        else
            b->setEnabled(rows);
    }
    // Importing stores rows, so the menu entry and the button both follow the write permission.
    if (m_csvImport)
        m_csvImport->setEnabled(modifiable);
    if (auto *csv = findChild<QToolButton *>(QStringLiteral("BtnImportCsv")))
        csv->setEnabled(modifiable);
}

// Collects the points from the dataset, compares them with what the chart shows and, when
// something differs, replaces the series, ranges and axis titles. Callers can therefore call it
// freely after any change that might touch the chart.
void TfrmProductivityDG::redrawChart()
{
    const Dataset &ds = m_logic.dataset();
    QList<QPointF> points;
    if (ds.isOpen()) {
        for (int row = 0; row < ds.recordCount(); ++row) {
            if (ds.rowId(row) < 0)
                continue; // a row not yet posted is no experience
            // A row lacking either value is left out; reading null as 0 would put a false point on
            // an axis.
            const QVariant x = ds.value(row, Units);
            const QVariant y = ds.value(row, m_yField);
            if (!x.isNull() && !y.isNull())
                points.append(QPointF(x.toDouble(), y.toDouble()));
        }
    }
    // The line joins the points in list order, so they must run from left to right. Rows with
    // equal units keep their order in the dataset.
    std::stable_sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    QList<QPointF> limit;
    // The project's maximum effort is in the unit of this one field, so other fields get no limit.
    // With points from 10 to 80 units and an effort of 24 the line runs from (10, 24) to (80, 24).
    if (m_yField == PersonMonths && !points.isEmpty()) {
        const QVariant effort = m_logic.projectProfile().maximumEffort;
        if (!effort.isNull()) {
            const double y = effort.toDouble();
            limit = {QPointF(points.first().x(), y), QPointF(points.last().x(), y)};
        }
    }
    const QString xTitle = QStringLiteral("Nr Units (") + m_logic.filter().sizeUnit + u')';
    // A field the dataset does not know is titled with its plain name.
    const FieldDef *yDef = ds.findField(m_yField);
    const QString yTitle = yDef ? yDef->title() : m_yField;
    // Rows are posted one by one (a calculation reposts every row shown);
    // a post that leaves the chart's points as they are lays nothing out
    // again, which is the costly part.
    if (m_chartDrawn && points == m_points->points() && points == m_line->points() && limit == m_limit->points()
        && xTitle == m_axisX->titleText() && yTitle == m_axisY->titleText())
        return;
    // From here on an unchanged result can be skipped; the first drawing is carried out in any
    // case.
    m_chartDrawn = true;
    // replace() exchanges the whole series in one update, where adding single points would make
    // the chart react to each of them.
    m_points->replace(points);
    m_line->replace(points);
    m_limit->replace(limit);

    // The range for a chart without points, from 0 to 1 on both axes.
    double minX = 0, maxX = 1, minY = 0, maxY = 1;
    if (!points.isEmpty()) {
        minX = maxX = points.first().x();
        minY = maxY = points.first().y();
        for (const QPointF &p : std::as_const(points)) {
            minX = qMin(minX, p.x());
            maxX = qMax(maxX, p.x());
            minY = qMin(minY, p.y());
            maxY = qMax(maxY, p.y());
        }
        // The limit may lie above or below the points, so it widens the vertical range. Its ends
        // take their x from the first and last point and change nothing there.
        for (const QPointF &p : m_limit->points()) {
            minY = qMin(minY, p.y());
            maxY = qMax(maxY, p.y());
        }
    }
    // Five percent of the span as free space at the upper end. From 10 to 80 that is 3.5. When all
    // values are equal the span is 0 and the value itself counts: 200 gives 10, and 5 gives the
    // minimum of 1, so the axis never has zero length.
    const auto pad = [](double lo, double hi) { return hi > lo ? (hi - lo) * 0.05 : qMax(1.0, qAbs(hi) * 0.05); };
    // The axes start at 0 unless a value is negative. Points from 10 to 80 give 0 to 83.5, which
    // applyNiceNumbers then rounds to even tick values.
    m_axisX->setRange(qMin(0.0, minX), maxX + pad(minX, maxX));
    m_axisY->setRange(qMin(0.0, minY), maxY + pad(minY, maxY));
    m_axisX->applyNiceNumbers();
    m_axisY->applyNiceNumbers();

    m_axisX->setTitleText(xTitle);
    m_axisY->setTitleText(yTitle);
}

// Plots the clicked column against the units. Clicks are ignored while the chart is hidden and on
// columns without numbers, so the last valid choice stays.
void TfrmProductivityDG::chooseChartColumn(int column)
{
    if (!chartShown())
        return;
    const FieldDef *def = m_model->columnField(column);
    if (!isNumeric(def))
        return;
    // Kept for later redraws until another column is clicked or a filter is chosen.
    m_yField = def->name;
    chart()->setTitle(def->title() + QStringLiteral(" / Nr Units"));
    redrawChart();
}

void TfrmProductivityDG::importCsv()
{
    FileDialogOptions options;
    options.title = QStringLiteral("Find productivity CSV data");
    options.filter = QStringLiteral("CSV files (*.csv)|*.csv");
    options.defaultExtension = QStringLiteral("csv");
    // Without settings the dialog gets an empty start directory.
    options.startDirectory = m_settings ? m_settings->read(ImportFileList::LastImportDirKey) : QString();
    options.mustExist = true;
    const QString file = m_prompter.chooseOpenFile(options);
    // An empty name means that no file was chosen, and nothing happens.
    if (!file.isEmpty())
        importCsvFile(file);
}

// Moves the filter to the codes of the file, imports it, reads the rows again and reports the
// count. An error that stops the gesture on the way leaves out the remaining steps and the status
// message, but showState still runs and shows what is there.
void TfrmProductivityDG::importCsvFile(const QString &file)
{
    gesture([this, file] {
        m_statusBar.ClearMessages();
        // The rows of the file are shown under their own size unit, type and
        // technology, so that the grid and the chart show what was stored
        // under the filter that names it.
        QStringList lines;
        // The header and the first data row are enough to find the codes. A file with a header
        // alone, or with a different header, leaves the filter as it is and still goes to the
        // import below.
        if (readTextLines(file, &lines, nullptr, 2) && lines.size() == 2 && isProductivityCsvHeader(lines.first())) {
            // Starts from the present filter, so a code that is blank in the file keeps its
            // current value.
            ProductivityFilter shown = m_logic.filter();
            const QString line = NormalizeProductivityCodes(lines.at(1));
            if (const QString unit = productivityCsvSizeUnit(line); !unit.isEmpty())
                shown.sizeUnit = unit;
            const QStringList values = line.split(u';');
            // Type and technology are the second and third field, so at least three are needed. A
            // row beginning "LOC;A;B" would give type A and technology B.
            if (values.size() > 2) {
                if (const QString type = values.at(1).trimmed(); !type.isEmpty())
                    shown.projectType = type;
                if (const QString technology = values.at(2).trimmed(); !technology.isEmpty())
                    shown.projectTechnology = technology;
            }
            m_logic.setFilter(shown);
            m_logic.FilterChanged();
        }
        ImportProductivityCsv(m_logic, file);
        // Read again after the import, so that the count in the status message includes the new
        // rows.
        m_logic.dataset().refresh();
        m_statusBar.ShowStatus(QStringLiteral("%1 imported; %2 rows shown")
                                   .arg(QFileInfo(file).fileName())
                                   .arg(m_logic.dataset().recordCount()));
    });
    showState();
}

void TfrmProductivityDG::dragEnterEvent(QDragEnterEvent *event)
{
    // The same conditions stand in dropEvent; a change to one belongs in the other, or the cursor
    // would promise a drop that is then ignored.
    const QStringList files = TPanelWM_Drop::droppedFiles(event->mimeData());
    // A dropped file is imported: nothing is taken where nothing can be stored.
    if (files.size() == 1 && !QFileInfo(files.first()).isDir() && onFileDropped && m_logic.dataset().canModify())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TfrmProductivityDG::dropEvent(QDropEvent *event)
{
    const QStringList files = TPanelWM_Drop::droppedFiles(event->mimeData());
    // Exactly one file; several files or a folder do nothing.
    if (files.size() != 1 || QFileInfo(files.first()).isDir() || !onFileDropped || !m_logic.dataset().canModify()) {
        event->ignore();
        return;
    }
    // Fixed to copy, so that a source proposing a move does not remove its file after the drop.
    // For the same reason accept() is used and not acceptProposedAction(), which would set the
    // proposed action again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    onFileDropped(files.first());
}

// Makes Enter, on the main keys or the keypad, post the row while the dataset is in edit. Other
// keys, and Enter outside an edit, go on to the grid.
bool TfrmProductivityDG::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Keys reach the grid itself only while no cell editor is open.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && m_logic.dataset().isEditing()) {
            gesture([this] { m_logic.dataset().post(); });
            // The key counts as used even when the post was stopped by an error, so the grid does
            // not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorimet
