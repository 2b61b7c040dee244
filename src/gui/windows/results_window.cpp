/*
 * Builds the widget that shows the results of a calculation run: four panels of caption and figure
 * pairs on a first tab page, to which further pages can be added. The constructor assembles the
 * panels line by line and registers each figure in a name-to-label map. From then on data flows
 * one way: the calculation state signals a label name, and the matching label is refreshed from
 * the state. Control flows the other way through the main window's actions, which the check boxes
 * and several menu entries trigger and mirror. The splitter sizes are kept as members, so the
 * layout can be saved by name and put back later.
 */
#include "results_window.h"

#include "output/output_actions.h"

#include "estimation/calculation_state.h"
#include "estimation/size_unit_names.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quorimet {

namespace {

const char *const HelpContextProperty = "helpContext";
// The row of the next line in a panel's grid.
const char *const NextRowProperty = "nextRow";

// The minimum heights are floors; the constructor raises them when the lines of a row need more.
// The design sizes are starting proportions for the splitters, which scale them to the space they
// really have.
constexpr int TopMinimumHeight = 174;
constexpr int BottomMinimumHeight = 105;
constexpr int DesignTopHeight = 190;
constexpr int DesignLeftWidth = 240;

// The figures counted in the run's size unit, which they name after the
// figure ("23.94 KDSI", "291.50 function points").
const QStringList SizeLabels{QStringLiteral("LUnadjustedSize"), QStringLiteral("LComplexityAdjustedSize"),
                             QStringLiteral("LQualityAdjustedSize"), QStringLiteral("LFinalAdjustedSize")};

} // namespace

// The panels must be complete before the labels are first shown, because addLine and captionLabel
// fill the map that the loop at the end walks. The check boxes look up their actions while being
// built, so the main window must already have created its actions to get working switches.
TfrmCalculation::TfrmCalculation(CalculationState &state, TfrmQuorimetMain &main, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_main(main)
{
    setObjectName(ComponentName);
    setWindowTitle(Caption);
    setAccessibleName(Caption);
    setProperty(HelpContextProperty, HelpContext);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The four panels of the run on the first page; figures of another
    // subject (the ranges) get pages of their own, where they have the whole
    // window's width instead of a sliver of the lower row.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControlCalc"));
    m_pages->setAccessibleName(QStringLiteral("Results pages"));
    m_pages->setDocumentMode(true);
    // The tabs stand at the left edge: the four panels need every line of the
    // lower row's height, while the row has width to spare.
    m_pages->setTabPosition(QTabWidget::West);
    // With one page the tab bar would only take room from the figures.
    m_pages->setTabBarAutoHide(true);
    layout->addWidget(m_pages);
    // Created without a parent; adding it as a tab page below hands it to the tab widget, which
    // then owns it.
    m_rows = new QSplitter(Qt::Vertical);
    m_rows->setObjectName(QStringLiteral("SplitterCalc"));
    m_rows->setChildrenCollapsible(false);
    m_pages->addTab(m_rows, EstimatesPageCaption);

    m_top = new QSplitter(Qt::Horizontal, m_rows);
    m_top->setObjectName(QStringLiteral("Panel2Calc"));
    m_top->setMinimumHeight(TopMinimumHeight);
    m_top->setChildrenCollapsible(false);
    m_bottom = new QSplitter(Qt::Horizontal, m_rows);
    m_bottom->setObjectName(QStringLiteral("Panel4"));
    m_bottom->setMinimumHeight(BottomMinimumHeight);
    m_bottom->setChildrenCollapsible(false);
    // The explicit order gives the upper row index 0 and the lower row index 1, which the stretch
    // factors, setSizes and restorePanelSizes rely on.
    m_rows->addWidget(m_top);
    m_rows->addWidget(m_bottom);

    QWidget *upLeft = makePanel(QStringLiteral("PanelUpLeft"), QStringLiteral("System quantities:"), 37);
    m_top->addWidget(upLeft);
    addLine(upLeft, captionLabel(upLeft, QStringLiteral("UseCases")), QStringLiteral("LUseCases"));
    addLine(upLeft, captionLabel(upLeft, QStringLiteral("Objects:")), QStringLiteral("LObjects"));
    addLine(upLeft, captionLabel(upLeft, QStringLiteral("Interfaces:")), QStringLiteral("LInterfaces"));
    addLine(upLeft, captionLabel(upLeft, QStringLiteral("Components:")), QStringLiteral("LComponents"));
    addLine(upLeft, captionLabel(upLeft, QStringLiteral("Test Cases:")), QStringLiteral("LTestCases"));

    QWidget *upRight = makePanel(QStringLiteral("PanelUpRight"), QStringLiteral("Effort estimates"), 40);
    m_top->addWidget(upRight);
    addLine(upRight, captionLabel(upRight, QStringLiteral("Undjusted Effort:")), QStringLiteral("LUnadjustedEffort"));
    addLine(upRight, switchCheckBox(upRight, QStringLiteral("ActUseInfluenceFactor"), QStringLiteral("CBUseInfluenceFactor")),
            QStringLiteral("LInfluenceFactor"));
    addLine(upRight, captionLabel(upRight, QStringLiteral("Influence adjusted Effort:")),
            QStringLiteral("LInfluenceAdjustedEffort"));
    addLine(upRight, switchCheckBox(upRight, QStringLiteral("ActUseResourceFactor"), QStringLiteral("CBUseResourceFactor")),
            QStringLiteral("LResourceFactor"));
    addLine(upRight, captionLabel(upRight, QStringLiteral("Resource adjusted Effort:")),
            QStringLiteral("LResourceAdjustedEffort"));
    addLine(upRight, switchCheckBox(upRight, QStringLiteral("ActUseRiskFactor"), QStringLiteral("CBUseRiskFactor")),
            QStringLiteral("LRiskFactor"));
    addLine(upRight, captionLabel(upRight, QStringLiteral("Risk adjusted Effort:")), QStringLiteral("LRiskAdjustedEffort"));
    addLine(upRight, captionLabel(upRight, QStringLiteral("Final Effort:")), QStringLiteral("LFinalAdjustedEffort"));
    // A caption with a name of its own is registered like a figure, so the state can change or
    // hide it together with its line. The text given here lasts until showLabel first replaces it
    // with the state's, but addLine has by then copied it for the accessible name.
    addLine(upRight,
            captionLabel(upRight, QStringLiteral("COCOMO-II Unadjusted Effort:"), QStringLiteral("LcCocomo_II_UnadjustedEffort")),
            QStringLiteral("LCocomo_II_UnadjustedEffort"));
    addLine(upRight, captionLabel(upRight, QStringLiteral("Exponent Factor:"), QStringLiteral("LCExponentFactor")),
            QStringLiteral("LExponentFactor"));
    addLine(upRight,
            captionLabel(upRight, QStringLiteral("Exponent adjusted Effort: "), QStringLiteral("LCExponentAdjustedEffort")),
            QStringLiteral("LExponentAdjustedEffort"));

    QWidget *downLeft = makePanel(QStringLiteral("PanelDownLeft"), QStringLiteral("Size measurement"), 38);
    m_bottom->addWidget(downLeft);
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Unadjusted Size:")), QStringLiteral("LUnadjustedSize"));
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Complexity Factor:")), QStringLiteral("LComplexityFactor"));
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Complexity adjusted Size:")),
            QStringLiteral("LComplexityAdjustedSize"));
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Quality Factor:")), QStringLiteral("LQualityFactor"));
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Quality adjusted Size:")), QStringLiteral("LQualityAdjustedSize"));
    addLine(downLeft, captionLabel(downLeft, QStringLiteral("Final adjusted Size:")), QStringLiteral("LFinalAdjustedSize"));

    QWidget *downRight = makePanel(QStringLiteral("PanelDownRight"), QStringLiteral("Project estimates"), 39);
    m_bottom->addWidget(downRight);
    addLine(downRight, captionLabel(downRight, QStringLiteral("Minimum Effort:")), QStringLiteral("LMinimumEffort"));
    addLine(downRight, captionLabel(downRight, QStringLiteral("Minimum Time:")), QStringLiteral("LMinimumTime"));
    addLine(downRight, captionLabel(downRight, QStringLiteral("Minimum Cost:")), QStringLiteral("LMinimumCost"));
    addLine(downRight, captionLabel(downRight, QStringLiteral("Optimal Staff:")), QStringLiteral("LOptimalStaff"));
    addLine(downRight, captionLabel(downRight, QStringLiteral("Annual Maint. Effort:")), QStringLiteral("LAnnualMaintEffort"));

    // After the last line, the next-row property points at an empty row. Giving that row all the
    // stretch keeps the lines packed at the top: a heading in row 0 and five lines in rows 1 to 5
    // leave row 6 to absorb the spare height.
    for (QWidget *panel : {upLeft, upRight, downLeft, downRight}) {
        auto *grid = static_cast<QGridLayout *>(panel->layout());
        grid->setRowStretch(panel->property(NextRowProperty).toInt(), 1);
    }

    // The designed least heights, or the lines' own where they need more:
    // a row squeezed below its lines draws them over each other.
    m_top->setMinimumHeight(qMax(TopMinimumHeight, m_top->minimumSizeHint().height()));
    m_bottom->setMinimumHeight(qMax(BottomMinimumHeight, m_bottom->minimumSizeHint().height()));
    // Extra height goes to the lower row when the window grows, while the upper row keeps its
    // height.
    m_rows->setStretchFactor(0, 0);
    m_rows->setStretchFactor(1, 1);
    m_rows->setSizes({DesignTopHeight, DesignTopHeight});
    // The right panels start 80 wider than the left ones, 240 to 320; with another total width the
    // splitter keeps roughly this 3 to 4 proportion.
    m_top->setSizes({DesignLeftWidth, DesignLeftWidth + 80});
    m_bottom->setSizes({DesignLeftWidth, DesignLeftWidth + 80});
    // The sizes the window keeps, restored whenever it is docked.
    m_topHeight = DesignTopHeight;
    m_upLeftWidth = DesignLeftWidth;
    m_downLeftWidth = DesignLeftWidth;

    createActions();

    // Every label shows the state as it stands, then follows it.
    for (auto it = m_labels.constBegin(); it != m_labels.constEnd(); ++it)
        showLabel(it.key());
    connect(&m_state, &CalculationState::labelChanged, this, &TfrmCalculation::showLabel);
    // The unit word is appended in showLabel and is not part of the state's label text, so the
    // four size figures have to be rebuilt when the identity changes.
    connect(&m_state, &CalculationState::identityChanged, this, [this] {
        for (const QString &name : SizeLabels)
            showLabel(name);
    });
}

TfrmCalculation::~TfrmCalculation() = default;

// The tab widget takes over the page as its child. The tab bar, hidden while there is a single
// page, appears with the second one.
void TfrmCalculation::addPage(QWidget *page, const QString &caption)
{
    m_pages->addTab(page, caption);
}

QTabWidget *TfrmCalculation::pages() const
{
    return m_pages;
}

// Makes an empty panel with its heading across both columns of row 0 and sets the next free row to
// 1. addLine depends on both the grid layout and that property, so a panel made any other way
// cannot be passed to it.
QWidget *TfrmCalculation::makePanel(const QString &name, const QString &heading, int helpContext)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(name);
    panel->setProperty(HelpContextProperty, helpContext);
    panel->setAccessibleName(heading);
    panel->setAutoFillBackground(true);
    auto *grid = new QGridLayout(panel);
    // Tight lines: the eleven effort lines fit the lower row of a main
    // window of its designed height without scrolling.
    grid->setContentsMargins(6, 3, 6, 3);
    // Narrow gaps too: with the page tabs at its edge the window must still
    // leave the productivity table its width in the designed main window.
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    auto *title = new QLabel(heading, panel);
    title->setObjectName(name + QStringLiteral("_Heading"));
    QFont font = title->font();
    font.setBold(true);
    font.setUnderline(true);
    title->setFont(font);
    grid->addWidget(title, 0, 0, 1, 2);
    panel->setProperty(NextRowProperty, 1);
    return panel;
}

// With an empty name the caption is plain fixed text. With a name it enters the label map, and
// showLabel then controls its text and visibility.
QLabel *TfrmCalculation::captionLabel(QWidget *panel, const QString &text, const QString &name)
{
    auto *caption = new QLabel(text, panel);
    if (!name.isEmpty()) {
        caption->setObjectName(name);
        m_labels.insert(name, caption);
    }
    return caption;
}

// Makes a check box that mirrors a checkable action of the main window and never decides by
// itself. If the action does not exist, the box shows the action's name and stays unconnected.
QCheckBox *TfrmCalculation::switchCheckBox(QWidget *panel, const QString &actionName, const QString &name)
{
    QAction *action = m_main.action(actionName);
    auto *box = new QCheckBox(action ? action->text() : actionName, panel);
    box->setObjectName(name);
    box->setAccessibleName(box->text());
    m_switchBoxes.insert(actionName, box);
    if (!action)
        return box;
    box->setToolTip(action->toolTip());
    // The blocker keeps the box from emitting its own signals while it copies the action's state,
    // so mirroring is not mistaken for a change made on the box.
    const auto follow = [box, action] {
        const QSignalBlocker blocker(box);
        box->setChecked(action->isChecked());
        box->setEnabled(action->isEnabled());
    };
    follow();
    connect(action, &QAction::toggled, box, follow);
    connect(action, &QAction::changed, box, follow);
    // The action decides (its hook may refuse); the box shows what it decided.
    connect(box, &QCheckBox::clicked, action, [action, follow] {
        action->trigger();
        follow();
    });
    return box;
}

// Appends one caption and figure pair at the panel's next free row and advances that row. The name
// must be unique and match the state's label name, since a repeated name would replace the earlier
// label in the map and leave that one without updates.
void TfrmCalculation::addLine(QWidget *panel, QWidget *caption, const QString &valueLabel)
{
    auto *grid = static_cast<QGridLayout *>(panel->layout());
    const int row = panel->property(NextRowProperty).toInt();
    // The zero is a placeholder until the constructor's first showLabel pass.
    auto *value = new QLabel(QStringLiteral("0"), panel);
    value->setObjectName(valueLabel);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QString captionText;
    if (auto *l = qobject_cast<QLabel *>(caption))
        captionText = l->text();
    else if (auto *b = qobject_cast<QCheckBox *>(caption))
        captionText = b->text();
    // A screen reader (and a test tool) finds the figure by its caption and
    // reads the figure with it: "Minimum Effort: 12.0 PMs".
    value->setProperty("captionText", captionText.trimmed());
    // Only a label can have a buddy; a check box caption is connected to its figure just through
    // the accessible name.
    if (auto *l = qobject_cast<QLabel *>(caption))
        l->setBuddy(value);
    m_labels.insert(valueLabel, value);
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    panel->setProperty(NextRowProperty, row + 1);
}

// Copies one label's text and visibility from the state. Names without a label here are ignored,
// so the state may signal labels this window does not show. An empty size figure gets no unit,
// which would otherwise stand alone.
void TfrmCalculation::showLabel(const QString &name)
{
    QLabel *l = m_labels.value(name, nullptr);
    if (!l)
        return;
    const CalculationState::Label state = m_state.label(name);
    QString text = state.text;
    if (SizeLabels.contains(name) && !text.isEmpty() && !m_state.sizeUnit().isEmpty())
        text += u' ' + sizeUnitWord(m_state.sizeUnit());
    l->setText(text);
    // Named captions carry no such property, so their accessible name is left as it is. The
    // property was trimmed when stored, so the single space added here is the only one.
    const QString caption = l->property("captionText").toString();
    if (!caption.isEmpty())
        l->setAccessibleName(caption + u' ' + text);
    // A hidden label keeps its grid cell, so lines do not jump.
    QSizePolicy policy = l->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    l->setSizePolicy(policy);
    l->setVisible(state.visible);
}

// Creates the window's own actions first and then the pop-up menu, which mixes them with entries
// standing for the main window's actions.
void TfrmCalculation::createActions()
{
    // Adding the action to the widget as well as giving it a parent makes its shortcut work
    // without the menu being open.
    const auto own = [this](const QString &name, const QString &caption, const QString &category) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setProperty("category", category);
        a->setToolTip(caption);
        addAction(a);
        return a;
    };
    m_undock = own(QStringLiteral("ActUndock"), QStringLiteral("Undock table"), QStringLiteral("DataTable"));
    m_hide = own(QStringLiteral("ActHideTable"), QStringLiteral("Hide this table"), QStringLiteral("DataTable"));
    // The callback is tested at the moment of the click, so the owner may set it after
    // construction; until then the action does nothing.
    connect(m_undock, &QAction::triggered, this, [this] {
        if (onUndock)
            onUndock();
    });
    connect(m_hide, &QAction::triggered, this, [this] {
        if (onHide)
            onHide();
    });

    // The results printouts run the main window's; the clipboard takes a
    // picture of this window.
    QAction *printCalc = own(QStringLiteral("ActPrintCalc"), QStringLiteral("Print table printout (without prewiev)"),
                             QStringLiteral("PrintTable"));
    QAction *previewCalc = own(QStringLiteral("ActPreWievCalc"), QStringLiteral("Prewiev results printout"),
                               QStringLiteral("PrintTable"));
    QAction *fileCalc = own(QStringLiteral("ActPrintToFileCalc"), QStringLiteral("Print to file"), QStringLiteral("PrintTable"));
    // Being invisible, the action takes no visible place in the menu although it is added there
    // below.
    fileCalc->setVisible(false);
    QAction *clipboardCalc =
        own(QStringLiteral("ActPrintToClipBoardCalc"), QStringLiteral("Print to clipboard"), QStringLiteral("PrintTable"));
    clipboardCalc->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+P")));
    // The main action is looked up at each trigger, not now. The name is captured as a bare
    // pointer, so callers have to pass string literals or other text that outlives the connection.
    const auto runsMain = [this](QAction *own, const char *name) {
        connect(own, &QAction::triggered, this, [this, name] {
            if (QAction *a = m_main.action(QString::fromLatin1(name)))
                a->trigger();
        });
    };
    runsMain(printCalc, "ActPrintResultTable");
    runsMain(previewCalc, "ActPreViewResultTable");
    runsMain(fileCalc, "ActPrintToFile");
    connect(clipboardCalc, &QAction::triggered, this, [this] { OutputActions::copyWindowPicture(this); });

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuCalculation"));
    // Unlike the lookup in runsMain, this one happens once, here: an action missing at
    // construction gets no menu entry.
    const auto mainEntry = [this](const char *name, const QString &caption) {
        QAction *a = m_main.action(QString::fromLatin1(name));
        if (!a)
            return;
        // A menu entry of its own caption that mirrors and runs the main action.
        auto *entry = new QAction(caption, m_popup);
        entry->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Calc"));
        // Enabled state and visibility follow the main action; the caption is deliberately left
        // out, as the entry has its own.
        const auto mirror = [entry, a] {
            entry->setEnabled(a->isEnabled());
            entry->setVisible(a->isVisible());
        };
        mirror();
        connect(a, &QAction::changed, entry, mirror);
        connect(entry, &QAction::triggered, a, &QAction::trigger);
        m_popup->addAction(entry);
    };
    mainEntry("ActCalculate", QStringLiteral("Calculate results"));
    m_popup->addSeparator();
    mainEntry("ActPreViewResultTable", QStringLiteral("Preview results printout"));
    mainEntry("ActPrintResultTable", QStringLiteral("Print results"));
    m_popup->addAction(fileCalc);
    m_popup->addAction(clipboardCalc);
    m_popup->addSeparator();
    m_popup->addAction(m_undock);
    m_popup->addAction(m_hide);
}

void TfrmCalculation::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->exec(event->globalPos());
    event->accept();
}

// Returns the present width of a left panel as the splitter has it, or -1 for an unknown name.
// setLayoutValue rejects negative values, so a -1 handed back changes nothing.
int TfrmCalculation::layoutValue(const QString &name) const
{
    if (name == QLatin1String("PanelUpLeft.Width"))
        return m_top->sizes().value(0, -1);
    if (name == QLatin1String("PanelDownLeft.Width"))
        return m_bottom->sizes().value(0, -1);
    return -1;
}

// Sets a left panel's width by name and returns false for a negative value or an unknown name. The
// requested width is remembered before it is limited to the room available, so a window that is
// narrow now can get the full width at a later restorePanelSizes.
bool TfrmCalculation::setLayoutValue(const QString &name, int value)
{
    if (value < 0)
        return false;
    QSplitter *splitter = nullptr;
    if (name == QLatin1String("PanelUpLeft.Width")) {
        splitter = m_top;
        m_upLeftWidth = value;
    } else if (name == QLatin1String("PanelDownLeft.Width")) {
        splitter = m_bottom;
        m_downLeftWidth = value;
    } else {
        return false;
    }
    // The total is kept and the right panel gets the rest: with 240 and 320, a value of 300 gives
    // 300 and 260, and 700 is cut to 560 and 0, which the splitter then corrects to the panels'
    // minimum widths. Before any layout the total can be 0; the value is then passed on unlimited,
    // with at least 1 for the right side.
    QList<int> sizes = splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    const int first = total > 0 ? qMin(value, total) : value;
    splitter->setSizes({first, total > 0 ? total - first : qMax(1, sizes.value(1))});
    return true;
}

// Puts the kept sizes back, not the current ones. With a kept top height of 190, a total of 400
// splits into 190 and 210. A total of 0 leaves the rows alone, as there is nothing to divide yet.
void TfrmCalculation::restorePanelSizes()
{
    const QList<int> rows = m_rows->sizes();
    const int rowTotal = rows.value(0) + rows.value(1);
    if (rowTotal > 0)
        m_rows->setSizes({qMin(m_topHeight, rowTotal), qMax(0, rowTotal - m_topHeight)});
    setLayoutValue(QStringLiteral("PanelUpLeft.Width"), m_upLeftWidth);
    setLayoutValue(QStringLiteral("PanelDownLeft.Width"), m_downLeftWidth);
}

} // namespace quorimet
