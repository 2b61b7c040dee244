#include "main_window.h"

#include "base/action_catalog.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/window_geometry.h"
#include "widgets/about_box_dlg.h"
#include "widgets/accelerators.h"
#include "widgets/artwork.h"
#include "widgets/data_aware_edit.h"
#include "widgets/help_window.h"
#include "widgets/panel_wm_drop.h"
#include "widgets/rounded_shape.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorimet {

namespace {

const char *const HelpContextProperty = "helpContext";
const char *const CategoryProperty = "category";
const char *const DesignedHintProperty = "designedHint";

const QString InitialCaption = QStringLiteral("Quorimet - Calculate project costs - Current database  :");
const QString SelectorHint = QStringLiteral("Use *<search text> \rto search within the strings");

constexpr int InitialWidth = 1106;
constexpr int InitialHeight = 790;
constexpr int UpperRowHeight = 300;
constexpr int ImportPanelMinimumWidth = 200;

void setHelpContext(QObject *object, int context)
{
    object->setProperty(HelpContextProperty, context);
}

QTabWidget *makePageControl(const QString &name, QWidget *parent)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(name);
    tabs->setDocumentMode(false);
    tabs->setMovable(true);
    return tabs;
}

} // namespace

TfrmQuorimetMain::TfrmQuorimetMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmQuorimetMain"));
    setWindowTitle(InitialCaption);
    resize(InitialWidth, InitialHeight);
    setMinimumHeight(InitialHeight);
    setHelpContext(this, HelpContextMainWindow);

    m_aboutBox = new TAboutBoxDlg(this);
    m_aboutBox->setObjectName(QStringLiteral("AboutBoxDlg1"));

    // The help pages show in the program's own window; the browser only
    // when the user asks for it there.
    m_help.setUrlOpener([this](const QUrl &page) {
        if (!m_helpWindow)
            m_helpWindow = new HelpWindow(this);
        return m_helpWindow->showPage(page);
    });

    createActions();
    createMenus();
    createToolBar();
    createPanels();
    installBuiltHandlers();

    auto *plainBar = new QStatusBar(this);
    plainBar->setObjectName(QStringLiteral("MyStB"));
    setStatusBar(plainBar);

    // The key handler must see every key of the window before the focused
    // control does, whichever child has the focus.
    qApp->installEventFilter(this);
}

TfrmQuorimetMain::~TfrmQuorimetMain()
{
    qApp->removeEventFilter(this);
}

// --- actions

void TfrmQuorimetMain::createActions()
{
    QHash<QString, QActionGroup *> groups;
    for (const ActionDef &def : ActionCatalog::instance().actions()) {
        auto *action = new QAction(def.caption, this);
        action->setObjectName(def.name);
        action->setProperty(CategoryProperty, def.category);
        action->setProperty(DesignedHintProperty, def.hint);
        action->setToolTip(def.hint.isEmpty() ? def.caption : def.hint);
        action->setStatusTip(def.hint);
        action->setCheckable(def.checkable);
        action->setChecked(def.checked);
        action->setVisible(def.visible);
        if (!def.shortcut.isEmpty())
            action->setShortcut(QKeySequence(def.shortcut));
        // What a later release builds stays visible but cannot be chosen.
        action->setEnabled(def.built);
        if (!def.exclusiveGroup.isEmpty()) {
            QActionGroup *&group = groups[def.exclusiveGroup];
            if (!group) {
                group = new QActionGroup(this);
                group->setExclusive(true);
            }
            group->addAction(action);
        }
        connect(action, &QAction::triggered, this, [this, action] { executeAction(action); });
        m_actions.append(action);
        m_actionByName.insert(def.name, action);
    }
    addActions(m_actions); // shortcuts work anywhere in the window
}

QAction *TfrmQuorimetMain::action(const QString &name) const
{
    return m_actionByName.value(name, nullptr);
}

void TfrmQuorimetMain::setActionHandler(const QString &name, std::function<void()> handler)
{
    QAction *a = action(name);
    if (!a)
        return;
    m_handlers.insert(name, std::move(handler));
    a->setEnabled(true);
}

void TfrmQuorimetMain::executeAction(QAction *action)
{
    if (actionHook && !actionHook(action)) {
        // A refused toggle must not look as if it had happened.
        if (action->isCheckable()) {
            const QSignalBlocker blocker(action);
            action->setChecked(!action->isChecked());
        }
        return;
    }
    const auto handler = m_handlers.constFind(action->objectName());
    if (handler != m_handlers.constEnd() && *handler)
        runGuarded(*handler);
}

void TfrmQuorimetMain::runActionHandler(const QString &name)
{
    const auto handler = m_handlers.constFind(name);
    if (handler != m_handlers.constEnd() && *handler)
        runGuarded(*handler);
}

void TfrmQuorimetMain::runGuarded(const std::function<void()> &work)
{
    if (m_prompter)
        runAction(*m_prompter, work);
    else
        work();
}

void TfrmQuorimetMain::installBuiltHandlers()
{
    setActionHandler(QStringLiteral("HelpContents"), [this] { showHelpPage(QString::fromLatin1(HelpOpener::IndexPage)); });
    setActionHandler(QStringLiteral("HelpOnHelp"), [this] { showHelpPage(QString::fromLatin1(HelpOpener::HelpOnHelpPage)); });
    setActionHandler(QStringLiteral("HelpTopicSearch"), [this] { showHelpPage(QString::fromLatin1(HelpOpener::TopicsPage)); });
    setActionHandler(QStringLiteral("HelpAbout"), [this] {
        m_aboutBox->setMemoContent(m_aboutMemo ? m_aboutMemo() : QString());
        m_aboutBox->Execute();
    });
}

// --- menus

void TfrmQuorimetMain::createMenus()
{
    const ActionCatalog &catalog = ActionCatalog::instance();
    // Every menu title and entry has its Alt accelerator.
    QStringList titles;
    for (const MenuDef &def : catalog.mainMenus())
        titles << def.caption;
    titles = withAccelerators(titles);
    for (const MenuDef &def : catalog.mainMenus()) {
        QMenu *m = buildMenu(def, menuBar());
        m->setTitle(titles.at(int(&def - catalog.mainMenus().data())));
        menuBar()->addMenu(m);
        if (!def.titleAction.isEmpty()) {
            // Opening the menu is the same as asking for its first command.
            const QString titleAction = def.titleAction;
            connect(m, &QMenu::aboutToShow, this, [this, titleAction] {
                QAction *a = action(titleAction);
                if (a && a->isEnabled() && a->isVisible())
                    QTimer::singleShot(0, a, &QAction::trigger);
            });
        }
    }
    m_popupMenu = buildMenu(catalog.windowPopupMenu(), this);
    if (const MenuDef *taskPlan = catalog.findMenu(QStringLiteral("PopupMenuTaskPlan")))
        m_taskPlanMenu = buildMenu(*taskPlan, this);
    if (const MenuDef *imports = catalog.findMenu(QStringLiteral("PMImportFiles")))
        buildMenu(*imports, this);
}

QMenu *TfrmQuorimetMain::buildMenu(const MenuDef &def, QWidget *parent)
{
    auto *m = new QMenu(def.caption, parent);
    m->setObjectName(def.name);
    m->setToolTipsVisible(true);
    if (def.helpContext != 0)
        setHelpContext(m, def.helpContext);
    m->installEventFilter(this);
    QStringList captions;
    for (const MenuItemDef &item : def.items)
        if (!item.isSeparator())
            captions << ActionCatalog::instance().itemCaption(item);
    const QStringList marked = withAccelerators(captions);
    int next = 0;
    for (const MenuItemDef &item : def.items) {
        if (item.isSeparator()) {
            m->addSeparator();
            continue;
        }
        // The action keeps its plain caption (tool bars and hints show it);
        // the entry shows the caption with its accelerator.
        const QString caption = marked.at(next++);
        const QAction *a = action(item.action);
        menuEntry(item.action, a && caption == a->text() ? QString() : caption, m);
    }
    m_menus.insert(def.name, m);
    return m;
}

QAction *TfrmQuorimetMain::menuEntry(const QString &actionName, const QString &caption, QMenu *menu)
{
    QAction *a = action(actionName);
    if (!a)
        return nullptr;
    if (caption.isEmpty()) {
        menu->addAction(a);
        return a;
    }
    // An entry with its own caption is a proxy that mirrors the action's
    // state and runs it, so the action keeps its own caption elsewhere.
    auto *entry = new QAction(caption, menu);
    entry->setObjectName(actionName + QStringLiteral("_Item"));
    const auto mirror = [entry, a] {
        entry->setEnabled(a->isEnabled());
        entry->setVisible(a->isVisible());
        entry->setCheckable(a->isCheckable());
        entry->setChecked(a->isChecked());
        entry->setToolTip(a->toolTip());
        entry->setStatusTip(a->statusTip());
    };
    mirror();
    connect(a, &QAction::changed, entry, mirror);
    connect(a, &QAction::toggled, entry, mirror);
    connect(entry, &QAction::triggered, a, [a] {
        // The proxy toggled itself; the action takes over from its own state.
        a->trigger();
    });
    connect(entry, &QAction::triggered, entry, mirror, Qt::QueuedConnection);
    menu->addAction(entry);
    return entry;
}

QMenu *TfrmQuorimetMain::menu(const QString &name) const
{
    return m_menus.value(name, nullptr);
}

// --- tool bar and panels

void TfrmQuorimetMain::createToolBar()
{
    m_toolBar = addToolBar(QString());
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    setHelpContext(m_toolBar, HelpContextToolBar);

    const auto speedButton = [this](const QString &actionName, const QString &icon, QToolBar *bar) {
        auto *button = new QToolButton(bar);
        QAction *a = action(actionName);
        // The picture belongs to the action, so the button keeps it when the
        // action changes.
        a->setIcon(Artwork::toolIcon(icon));
        button->setDefaultAction(a);
        button->setObjectName(QStringLiteral("SpeedButton_") + actionName);
        button->setFixedSize(41, 48);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        m_speedButtons.append(button);
        return button;
    };

    // Estimation method
    m_evalMethodPanel = new QWidget(m_toolBar);
    m_evalMethodPanel->setObjectName(QStringLiteral("PanelEvalMethod"));
    auto *methodLayout = new QHBoxLayout(m_evalMethodPanel);
    methodLayout->setContentsMargins(4, 0, 4, 0);
    auto *methodLabel = new QLabel(QStringLiteral("Estimation method:"), m_evalMethodPanel);
    m_methodSelector = new TIncCombo(m_evalMethodPanel);
    m_methodSelector->setObjectName(QStringLiteral("InCEvalMethod"));
    m_methodSelector->setToolTip(SelectorHint);
    m_methodSelector->setAccessibleName(QStringLiteral("Estimation method"));
    m_methodSelector->setAccessibleDescription(SelectorHint);
    m_methodSelector->setMinimumWidth(180);
    methodLabel->setBuddy(m_methodSelector);
    auto *methodButton = new QPushButton(m_evalMethodPanel);
    methodButton->setObjectName(QStringLiteral("BitBtnEvalMethod"));
    methodButton->setIcon(Artwork::toolIcon(QStringLiteral("method")));
    methodButton->setToolTip(QStringLiteral("Use the selected estimation method"));
    methodButton->setAccessibleName(methodButton->toolTip());
    methodButton->setDefault(true);
    methodButton->setAutoDefault(true);
    methodButton->setFixedWidth(32);
    m_developerSite = new RoundedShape(QColor(0, 0, 255), m_evalMethodPanel);
    m_developerSite->setObjectName(QStringLiteral("ShapeDeveloperSite"));
    m_developerSite->setVisible(false);
    methodLayout->addWidget(methodLabel);
    methodLayout->addWidget(m_methodSelector);
    methodLayout->addWidget(methodButton);
    methodLayout->addWidget(m_developerSite);
    m_toolBar->addWidget(m_evalMethodPanel);
    m_toolBar->addSeparator();

    // Project
    m_projectDropPanel = new TPanelWM_Drop(m_toolBar);
    m_projectDropPanel->setObjectName(QStringLiteral("PanelProjectsHandleWM_Drop"));
    auto *dropLayout = new QHBoxLayout(m_projectDropPanel);
    dropLayout->setContentsMargins(0, 0, 0, 0);
    m_projectsPanel = new QWidget(m_projectDropPanel);
    m_projectsPanel->setObjectName(QStringLiteral("PanelProjectsHandle"));
    auto *projectLayout = new QHBoxLayout(m_projectsPanel);
    projectLayout->setContentsMargins(4, 0, 4, 0);
    auto *projectLabel = new QLabel(QStringLiteral("Project:"), m_projectsPanel);
    m_projectSelector = new TIncCombo(m_projectsPanel);
    m_projectSelector->setObjectName(QStringLiteral("IncCProjectsHandle"));
    m_projectSelector->setToolTip(SelectorHint);
    m_projectSelector->setAccessibleName(QStringLiteral("Project"));
    m_projectSelector->setAccessibleDescription(SelectorHint);
    m_projectSelector->setMinimumWidth(220);
    m_projectSelector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    projectLabel->setBuddy(m_projectSelector);
    projectLayout->addWidget(projectLabel);
    projectLayout->addWidget(m_projectSelector);
    dropLayout->addWidget(m_projectsPanel);
    // The project is changed only when the user asks for it.
    m_projectsPanel->setEnabled(false);
    m_toolBar->addWidget(m_projectDropPanel);

    QToolButton *calculate = speedButton(QStringLiteral("ActCalculate"), QStringLiteral("calculate"), m_toolBar);
    calculate->setObjectName(QStringLiteral("BitBtnCalculate"));
    m_toolBar->addWidget(calculate);

    // The task plan controls in a bar of their own, which goes below the
    // first one when the window is too narrow for both in one row (a small
    // screen, a large scale factor), rather than into an overflow menu.
    m_taskPlanBar = addToolBar(QString());
    m_taskPlanBar->setObjectName(QStringLiteral("ToolBarTaskPlan"));
    m_taskPlanBar->setMovable(false);
    m_taskPlanBar->setIconSize(QSize(32, 32));
    setHelpContext(m_taskPlanBar, HelpContextToolBar);

    const QList<QPair<QString, QString>> kinds = {
        {QStringLiteral("ActTaskPlanDesign"), QStringLiteral("design")},
        {QStringLiteral("ActTaskPlanCode"), QStringLiteral("code")},
        {QStringLiteral("ActTaskPlanTest"), QStringLiteral("test")},
        {QStringLiteral("ActTaskPlanDocument"), QStringLiteral("document")},
    };
    for (const auto &[name, icon] : kinds)
        m_taskPlanBar->addWidget(speedButton(name, icon, m_taskPlanBar));

    m_taskPlanButton = new QToolButton(m_taskPlanBar);
    m_taskPlanButton->setObjectName(QStringLiteral("BitBtnTaskPlan"));
    m_taskPlanButton->setIcon(Artwork::toolIcon(QStringLiteral("taskplan")));
    m_taskPlanButton->setIconSize(QSize(32, 32));
    m_taskPlanButton->setMinimumHeight(48);
    m_taskPlanButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_taskPlanButton->setMenu(m_taskPlanMenu);
    m_taskPlanButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_taskPlanButton->setEnabled(false);
    // Queued: a press through the accessibility interface returns at once,
    // and the plan (with the file dialog of the CSV mode) follows, as after
    // a click.
    connect(m_taskPlanButton, &QToolButton::clicked, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (!m_taskPlanHandler)
                return;
            if (actionHook && !actionHook(action(QStringLiteral("ActProduceTaskPlanCSV"))))
                return;
            runGuarded(m_taskPlanHandler);
        });
    });
    m_taskPlanBar->addWidget(m_taskPlanButton);
    // The caption follows the mode however it is set: by its actions, or
    // by the settings at start.
    for (const char *mode : {"ActProduceTaskPlanCSV", "ActProduceTaskPlanClipboard"})
        if (QAction *a = action(QString::fromLatin1(mode)))
            connect(a, &QAction::toggled, this, [this] { updateTaskPlanCaption(); });
    updateTaskPlanCaption();
}

void TfrmQuorimetMain::arrangeToolBars()
{
    const int needed = m_toolBar->sizeHint().width() + m_taskPlanBar->sizeHint().width();
    const bool broken = toolBarBreak(m_taskPlanBar);
    if (width() < needed && !broken)
        insertToolBarBreak(m_taskPlanBar);
    else if (width() >= needed && broken)
        removeToolBarBreak(m_taskPlanBar);
}

void TfrmQuorimetMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    arrangeToolBars();
}

void TfrmQuorimetMain::setTaskPlanHandler(std::function<void()> handler)
{
    m_taskPlanHandler = std::move(handler);
    m_taskPlanButton->setEnabled(bool(m_taskPlanHandler));
}

void TfrmQuorimetMain::updateTaskPlanCaption()
{
    QAction *csv = action(QStringLiteral("ActProduceTaskPlanCSV"));
    m_taskPlanButton->setText(csv && csv->isChecked() ? QStringLiteral("Task Plan to CSV file")
                                                      : QStringLiteral("Task Plan to clipboard"));
}

void TfrmQuorimetMain::createPanels()
{
    m_rowSplitter = new QSplitter(Qt::Vertical, this);
    m_rowSplitter->setObjectName(QStringLiteral("SplitterRows"));
    m_rowSplitter->setChildrenCollapsible(false);

    auto *row1 = new QWidget(m_rowSplitter);
    row1->setObjectName(QStringLiteral("PanelRow_1"));
    auto *row1Layout = new QHBoxLayout(row1);
    row1Layout->setContentsMargins(0, 0, 0, 0);
    m_row1Splitter = new QSplitter(Qt::Horizontal, row1);
    m_row1Splitter->setObjectName(QStringLiteral("SplitterRow_1"));
    m_row1Splitter->setChildrenCollapsible(false);
    row1Layout->addWidget(m_row1Splitter);

    m_importPanel = new TPanelWM_Drop(m_row1Splitter);
    m_importPanel->setObjectName(QStringLiteral("PanelCImportFiles"));
    m_importPanel->setMinimumWidth(ImportPanelMinimumWidth);
    setHelpContext(m_importPanel, HelpContextImportPanel);
    auto *importLayout = new QVBoxLayout(m_importPanel);
    importLayout->setContentsMargins(0, 0, 0, 0);
    QTabWidget *importTabs = makePageControl(QStringLiteral("PageControlImport"), m_importPanel);
    importTabs->setMovable(false);
    m_importFilesPage = new QWidget(importTabs);
    m_importFilesPage->setObjectName(QStringLiteral("TabSheetImportFiles"));
    auto *pageLayout = new QVBoxLayout(m_importFilesPage);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    importTabs->addTab(m_importFilesPage, QStringLiteral("Import files"));
    importLayout->addWidget(importTabs);
    m_pageControls.insert(importTabs->objectName(), importTabs);

    QTabWidget *project = makePageControl(QStringLiteral("PageControlProject"), m_row1Splitter);
    m_pageControls.insert(project->objectName(), project);
    m_row1Splitter->addWidget(m_importPanel);
    m_row1Splitter->addWidget(project);
    m_row1Splitter->setStretchFactor(0, 0);
    m_row1Splitter->setStretchFactor(1, 1);

    auto *row2 = new QWidget(m_rowSplitter);
    row2->setObjectName(QStringLiteral("PanelRow_2"));
    auto *row2Layout = new QHBoxLayout(row2);
    row2Layout->setContentsMargins(0, 0, 0, 0);
    m_row2Splitter = new QSplitter(Qt::Horizontal, row2);
    m_row2Splitter->setObjectName(QStringLiteral("SplitterRow_2"));
    m_row2Splitter->setChildrenCollapsible(false);
    row2Layout->addWidget(m_row2Splitter);
    QTabWidget *left = makePageControl(QStringLiteral("PageControlRow_2_1"), m_row2Splitter);
    setHelpContext(left, HelpContextRow_2_1);
    QTabWidget *right = makePageControl(QStringLiteral("PageControlRow_2_2"), m_row2Splitter);
    m_row2Splitter->addWidget(left);
    m_row2Splitter->addWidget(right);
    m_pageControls.insert(left->objectName(), left);
    m_pageControls.insert(right->objectName(), right);

    m_rowSplitter->addWidget(row1);
    m_rowSplitter->addWidget(row2);
    m_rowSplitter->setStretchFactor(0, 0);
    m_rowSplitter->setStretchFactor(1, 1);
    m_rowSplitter->setSizes({UpperRowHeight, InitialHeight - UpperRowHeight});
    m_row1Splitter->setSizes({320, InitialWidth - 320});
    m_row2Splitter->setSizes({InitialWidth / 2, InitialWidth / 2});
    // On a screen smaller than the panels' least sizes (a small screen, a
    // large scale factor) the panels keep those sizes and scroll, instead
    // of the window growing past the screen or the panels being drawn
    // over each other.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(m_rowSplitter);
    setCentralWidget(scroll);
}

QTabWidget *TfrmQuorimetMain::pageControl(const QString &name) const
{
    return m_pageControls.value(name, nullptr);
}

void TfrmQuorimetMain::setStatusBarWidget(QStatusBar *statusBar)
{
    statusBar->setObjectName(QStringLiteral("MyStB"));
    setStatusBar(statusBar); // deletes the plain one
}

void TfrmQuorimetMain::setDevelopmentMode(bool on)
{
    m_developmentMode = on;
    m_developerSite->setVisible(on);
    m_developerSite->setToolTip(on ? QStringLiteral("Development mode") : QString());
    m_developerSite->setAccessibleName(m_developerSite->toolTip());
}

// --- caption

QString TfrmQuorimetMain::captionWithDatabase(const QString &caption, const QString &directory)
{
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    return (colon < 0 ? caption : caption.left(colon)) + QStringLiteral(": ") + directory;
}

void TfrmQuorimetMain::setDatabaseCaption(const QString &directory)
{
    setWindowTitle(captionWithDatabase(windowTitle(), directory));
}

// --- layout values

QSplitter *TfrmQuorimetMain::splitterFor(const QString &name, int *index) const
{
    *index = 0;
    if (name == QLatin1String("PanelRow_1.Height"))
        return m_rowSplitter;
    if (name == QLatin1String("PanelCImportFiles.Width"))
        return m_row1Splitter;
    if (name == QLatin1String("PageControlRow_2_1.Width"))
        return m_row2Splitter;
    return nullptr;
}

int TfrmQuorimetMain::layoutValue(const QString &name) const
{
    int index = 0;
    QSplitter *splitter = splitterFor(name, &index);
    if (!splitter)
        return -1;
    const QList<int> sizes = splitter->sizes();
    return sizes.size() > index ? sizes.at(index) : -1;
}

bool TfrmQuorimetMain::setLayoutValue(const QString &name, int value)
{
    int index = 0;
    QSplitter *splitter = splitterFor(name, &index);
    if (!splitter || value < 0)
        return false;
    QList<int> sizes = splitter->sizes();
    if (sizes.size() < 2)
        return false;
    const int total = sizes.at(0) + sizes.at(1);
    // Before the window is laid out the splitter has no size yet; keep the
    // rest as it is then, so the value survives the first layout.
    const int first = total > 0 ? qMin(value, total) : value;
    sizes[0] = first;
    sizes[1] = total > 0 ? total - first : qMax(1, sizes.at(1));
    splitter->setSizes(sizes);
    return true;
}

void TfrmQuorimetMain::fitIntoWorkArea()
{
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // The frame the window manager puts round the window (its title bar
    // above all) must be on the screen too: the frame is fitted, and the
    // window inside it follows. Before the first showing there is no frame
    // yet, and the window manager places it round the fitted position.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const WindowFit fit = quorimet::fitIntoWorkArea(frame, s->availableGeometry());
    const QSize maximum = fit.maximumSize.shrunkBy(margins).expandedTo(QSize(1, 1));
    // A work area lower than the designed minimum height wins over it, or
    // the window could not be shown whole.
    if (minimumHeight() > maximum.height())
        setMinimumHeight(maximum.height());
    if (minimumWidth() > maximum.width())
        setMinimumWidth(maximum.width());
    setMaximumSize(maximum);
    move(fit.geometry.topLeft());
    resize(fit.geometry.size().shrunkBy(margins).boundedTo(maximum));
}

// --- help

int TfrmQuorimetMain::helpContextFor(const QWidget *widget) const
{
    for (const QObject *o = widget; o; o = o->parent()) {
        const QVariant context = o->property(HelpContextProperty);
        if (context.isValid() && context.toInt() != 0)
            return context.toInt();
    }
    return HelpContextMainWindow;
}

bool TfrmQuorimetMain::showHelp(int context)
{
    const QString page = m_help.pageForContext(context);
    if (!QFileInfo::exists(page)) {
        reportMissingHelp(page);
        return false;
    }
    return m_help.showContext(context);
}

bool TfrmQuorimetMain::showHelpPage(const QString &fileName)
{
    const QString path = m_help.pagePath(fileName);
    if (!QFileInfo::exists(path)) {
        reportMissingHelp(path);
        return false;
    }
    return m_help.showPage(fileName);
}

void TfrmQuorimetMain::reportMissingHelp(const QString &path)
{
    if (m_prompter)
        m_prompter->inform(QStringLiteral("The help page %1 cannot be found.").arg(QDir::toNativeSeparators(path)),
                           Prompter::Icon::Warning);
}

// --- keys

bool TfrmQuorimetMain::keyHandler(int key, Qt::KeyboardModifiers modifiers)
{
    return handleKey(QApplication::focusWidget(), key, modifiers);
}

bool TfrmQuorimetMain::handleKey(QWidget *focused, int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        for (QWidget *w = focused; w; w = w->parentWidget()) {
            // The edit box may be a child of the widget that knows its field
            // (a combo box's line edit, for example).
            if (auto *edit = dynamic_cast<DataAwareEdit *>(w)) {
                if (!edit->isEditing())
                    return false;
                edit->clearField();
                return true;
            }
            if (w->isWindow())
                break;
        }
        return false;
    }
    if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        showHelp(helpContextFor(focused));
        return true;
    }
    return false;
}

bool TfrmQuorimetMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (auto *menuWidget = qobject_cast<QMenu *>(watched)) {
            // F1 on an open menu shows the page of that menu.
            if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
                showHelp(helpContextFor(menuWidget));
                return true;
            }
            return QMainWindow::eventFilter(watched, event);
        }
        auto *widget = qobject_cast<QWidget *>(watched);
        // Only keys bound for this window, and each key once: the event is
        // seen first for the focus widget it is sent to.
        if (widget && widget->window() == this && widget == QApplication::focusWidget()
            && handleKey(widget, key->key(), key->modifiers()))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- lifecycle

void TfrmQuorimetMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // After the first paint (see paintEvent), so that the window is on the
    // screen while the database opens. A window that is never painted (shown
    // minimized) starts all the same, a moment later.
    QTimer::singleShot(250, this, &TfrmQuorimetMain::runFirstShow);
}

void TfrmQuorimetMain::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Queued: the painted frame reaches the screen before the work begins.
    if (m_shown && !m_firstShowRun)
        QTimer::singleShot(0, this, &TfrmQuorimetMain::runFirstShow);
}

void TfrmQuorimetMain::runFirstShow()
{
    if (m_firstShowRun)
        return;
    m_firstShowRun = true;
    if (onFirstShow)
        onFirstShow();
}

void TfrmQuorimetMain::closeEvent(QCloseEvent *event)
{
    if (canClose && !canClose()) {
        event->ignore();
        return;
    }
    if (onClose) {
        try {
            onClose();
        } catch (...) {
            // Whatever goes wrong while storing the layout, the window closes.
        }
    }
    QMainWindow::closeEvent(event);
}

void TfrmQuorimetMain::contextMenuEvent(QContextMenuEvent *event)
{
    m_popupMenu->exec(event->globalPos());
    event->accept();
}

} // namespace quorimet
