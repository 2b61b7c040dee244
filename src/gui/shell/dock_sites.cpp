/*
 * Keeps table windows either docked as tabs in the main window's page controls or floating as tool
 * windows, and records their places in the project's state list. Windows are registered first;
 * installActionHandlers then ties the View actions to them, and applyWindowStates rebuilds a
 * stored layout by running those handlers. Handlers lead to showTableWindow, which reads the
 * stored dock name, or to closeWindow. Tab drags and drops, moves, caption changes and closes
 * arrive through eventFilter, which ends in dockInto, floatWindow, savePosition or closeWindow.
 * Where a window stands is asked of the widgets themselves, while the state list says where it
 * should stand at its next showing.
 */
#include "dock_sites.h"

#include "base/action_catalog.h"
#include "base/state_list.h"
#include "base/yes_no.h"
#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace quorimet {

namespace {

// State list names are a window's or action's name plus one of these suffixes, such as
// "frmObjectsDG.DockName" or "ActShowObjects.Checked". Changing a suffix cuts off the layouts
// stored under the old one.
const QString DockNameKey = QStringLiteral(".DockName");
const QString TopKey = QStringLiteral(".Top");
const QString LeftKey = QStringLiteral(".Left");
const QString WidthKey = QStringLiteral(".Width");
const QString HeightKey = QStringLiteral(".Height");
const QString CheckedKey = QStringLiteral(".Checked");
const QString CalculationAction = QStringLiteral("ActShowCalculation");

// An integer with an optional sign; blanks and control characters around it
// do not count.
bool parseInteger(const QString &text, int *value)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Trimming leaves core between begin and end: "  -12 " gives begin 2 and end 5, so core is
    // "-12". Text of nothing but blanks is refused.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    if (begin == end)
        return false;
    const QString core = text.mid(begin, end - begin);
    for (qsizetype i = 0; i < core.size(); ++i) {
        const QChar c = core.at(i);
        // isDigit also accepts digits of other scripts, hence the ASCII limit. A sign passes at
        // index 0 alone, so "1-2" is refused here.
        if (!(c.isDigit() && c.unicode() < 0x80) && !(i == 0 && (c == u'+' || c == u'-')))
            return false;
    }
    // A lone sign gets through the loop and is refused by toInt, as is a number too large for an
    // int. The value is then set to 0, so callers must go by the result and not by the value.
    bool ok = false;
    *value = core.toInt(&ok);
    return ok;
}

// What a screen reader calls a page control: where it stands.
QString siteCaption(const QString &name)
{
    if (name == QLatin1String("PageControlImport"))
        return QStringLiteral("Import pages");
    if (name == QLatin1String("PageControlProject"))
        return QStringLiteral("Upper table pages");
    if (name == QLatin1String("PageControlRow_2_1"))
        return QStringLiteral("Lower left table pages");
    // Every name not matched above ends here, so a further page control would need its own branch
    // to be announced correctly.
    return QStringLiteral("Lower right table pages");
}

bool readYesNo(const QString &text)
{
    try {
        return ParseYesNo(text);
    } catch (...) {
        // A damaged line counts as "not shown", as a missing one does.
        return false;
    }
}

} // namespace

// The definition of one registered window together with its live state. The guarded pointers turn
// null when the widget or action is destroyed elsewhere, which is why users of the window test it
// first. m_entries owns these records until the destructor.
struct DockSites::Entry
{
    DockableWindow def;
    QPointer<QWidget> window;
    QPointer<QAction> viewAction;
    bool handlerInstalled = false;
};

// Built once, on first use. The constructor walks this list, but m_sites is a hash, so loops over
// the sites must not count on this order.
const QStringList &DockSites::siteNames()
{
    static const QStringList names{QStringLiteral("PageControlImport"), QStringLiteral("PageControlProject"),
                                   QStringLiteral("PageControlRow_2_1"), QStringLiteral("PageControlRow_2_2")};
    return names;
}

DockSites::DockSites(TfrmQuorimetMain &window, StateList &states, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_states(states)
{
    for (const QString &name : siteNames()) {
        QTabWidget *tabs = m_window.pageControl(name);
        // A page control the main window lacks is left out of m_sites; site() then returns null
        // for it and showing falls back or gives up.
        if (!tabs)
            continue;
        m_sites.insert(name, tabs);
        tabs->setAcceptDrops(true);
        tabs->installEventFilter(this);
        // The tab bar needs its own filter, because presses and moves on the tabs go to it, while
        // drops are handled on the page control itself.
        tabs->tabBar()->installEventFilter(this);
        tabs->setAccessibleName(siteCaption(name));
    }
    // Moves of the main window matter too, as floating positions are stored relative to it.
    m_window.installEventFilter(this);
}

// The windows stop reporting to this object before the entries are freed, since eventFilter looks
// through them.
DockSites::~DockSites()
{
    m_window.removeEventFilter(this);
    for (Entry *e : std::as_const(m_entries)) {
        if (e->window)
            e->window->removeEventFilter(this);
    }
    qDeleteAll(m_entries);
}

// --- registration

void DockSites::registerWindow(const DockableWindow &def, QWidget *window)
{
    // A repeated registration reuses the entry, so a window already made and the View action
    // remembered for it survive the new definition.
    Entry *e = entry(def.name);
    if (!e) {
        e = new Entry;
        m_entries.append(e);
    }
    e->def = def;
    if (window) {
        e->window = window;
        window->setObjectName(def.name);
        window->installEventFilter(this);
    }
    setUndockCaption(*e, false);
    // Before installActionHandlers has run, nothing is tied here, as that call goes through the
    // whole list; afterwards a late registration must tie its own action.
    if (m_handlersInstalled)
        installViewHandler(*e);
}

bool DockSites::isRegistered(const QString &name) const
{
    return entry(name) != nullptr;
}

QWidget *DockSites::window(const QString &name) const
{
    const Entry *e = entry(name);
    return e ? e->window.data() : nullptr;
}

QWidget *DockSites::ensureWindow(const QString &name)
{
    Entry *e = entry(name);
    if (!e)
        return nullptr;
    // A window registered without a create function stays null until one is handed over through
    // registerWindow.
    if (!e->window && e->def.create) {
        QWidget *w = e->def.create();
        if (!w)
            return nullptr;
        w->setObjectName(e->def.name);
        // Until it is docked or floats it is a hidden part of the main window.
        w->hide();
        w->setParent(&m_window);
        e->window = w;
        w->installEventFilter(this);
        // A window made on first need names its own undock action.
        if (!e->def.undockAction)
            e->def.undockAction = w->findChild<QAction *>(QStringLiteral("ActUndock"), Qt::FindDirectChildrenOnly);
        setUndockCaption(*e, false);
    }
    return e->window;
}

QStringList DockSites::names() const
{
    QStringList result;
    for (const Entry *e : m_entries)
        result << e->def.name;
    return result;
}

// An empty action name would match the first window registered without a View action, so callers
// should pass a real name.
QString DockSites::nameForAction(const QString &action) const
{
    for (const Entry *e : m_entries) {
        if (e->def.viewAction.compare(action, Qt::CaseInsensitive) == 0)
            return e->def.name;
    }
    return {};
}

// Matching ignores case, so a caller's spelling may differ from the registered one. State list
// keys are therefore built from def.name and not from the argument.
DockSites::Entry *DockSites::entry(const QString &name) const
{
    for (Entry *e : m_entries) {
        if (e->def.name.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return nullptr;
}

DockSites::Entry *DockSites::entryOf(const QObject *window) const
{
    for (Entry *e : m_entries) {
        // The null test keeps a null argument from matching an entry whose window is not made yet.
        if (e->window && e->window == window)
            return e;
    }
    return nullptr;
}

// --- where a window stands

QTabWidget *DockSites::site(const QString &siteName) const
{
    // The hash is searched by hand because a stored site name may differ in case, which a direct
    // lookup would miss.
    for (auto it = m_sites.constBegin(); it != m_sites.constEnd(); ++it) {
        if (it.key().compare(siteName, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return nullptr;
}

int DockSites::tabOf(QTabWidget *site, const QWidget *window) const
{
    // A null site or window counts as not found, so callers need not check either of them.
    return site && window ? site->indexOf(const_cast<QWidget *>(window)) : -1;
}

// The answer comes from the widgets and not from the state list, so it holds in the middle of a
// change as well. A docked window counts as shown even when its tab is behind another.
QString DockSites::siteOf(const QString &name) const
{
    const Entry *e = entry(name);
    if (!e || !e->window)
        return {};
    for (auto it = m_sites.constBegin(); it != m_sites.constEnd(); ++it) {
        if (tabOf(it.value(), e->window) >= 0)
            return it.key();
    }
    // A tool window that has been hidden, or detached and not yet shown, has no place and gives an
    // empty name.
    if (e->window->isWindow() && !e->window->isHidden())
        return Floating;
    return {};
}

bool DockSites::isShown(const QString &name) const
{
    return !siteOf(name).isEmpty();
}

bool DockSites::isShown(const SimpleGridLogic &logic) const
{
    // The first entry with this logic decides. Windows without a table have a null logic and so
    // never match.
    for (const Entry *e : m_entries)
        if (e->def.logic == &logic)
            return isShown(e->def.name);
    return false;
}

bool DockSites::isFloating(const QString &name) const
{
    return siteOf(name) == Floating;
}

// --- showing and closing

void DockSites::showTableWindow(const QString &name, const QString &defaultSite, QAction *viewAction)
{
    Entry *e = entry(name);
    if (!e || !ensureWindow(name))
        return;
    QWidget *w = e->window;
    // A null argument leaves the action remembered from an earlier showing in place.
    if (viewAction)
        e->viewAction = viewAction;
    // The stored value chooses the path: empty or "*" means the default site, "<Floating>" a tool
    // window, and anything else names a page control.
    const QString d = m_states.value(e->def.name + DockNameKey);
    QString siteName = defaultSite.isEmpty() ? e->def.defaultSite : defaultSite;
    // A stored site that no longer exists or is hidden falls back to the default.
    if (!d.isEmpty() && d != DefaultSiteMark && d != Floating) {
        // isHidden is used instead of isVisible so that a site still counts while the main window
        // itself has not been shown.
        if (QTabWidget *stored = site(d); stored && !stored->isHidden())
            siteName = stored->objectName();
    }
    // The product/project window never floats.
    if (d != Floating || e->def.fixed) {
        QTabWidget *target = site(siteName);
        if (!target)
            return;
        // A window that is already a tab is left in its place, unless the "*" mark asks for
        // docking anew. One that still floats although the state list says otherwise is docked.
        if (!isShown(name) || d == DefaultSiteMark || isFloating(name)) {
            removeFromSite(*e);
            // Turns a tool window back into a plain widget before it becomes a page; the flag
            // change also hides it until it is shown again.
            w->setWindowFlags(Qt::Widget);
            // Read before it is docked: the first page of a shown site is
            // shown by its docking, and a table window shown unread reads
            // its table itself, which would make this a second reading.
            if (e->def.refreshForProject)
                e->def.refreshForProject();
            target->addTab(w, w->windowTitle());
            if (e->def.docked)
                e->def.docked();
        }
        // Replaces a "*" mark by the real site name, so the mark works for one showing only.
        m_states.setValue(e->def.name + DockNameKey, target->objectName());
        setUndockCaption(*e, false);
        if (m_applyingStates) {
            // Each page brought to the front on the way would be laid out and
            // shown only to go behind the next one; applyWindowStates brings
            // the last one to the front when it ends.
            m_lastDocked = {target, w};
        } else {
            bringToFront(target, w);
        }
    } else {
        if (!isFloating(name)) {
            // Must be read before detaching, which hides the window and would make it look as if
            // it had never been shown. A window that was already shown is not refreshed again.
            const bool wasShown = isShown(name);
            detachAsToolWindow(*e);
            if (!wasShown && e->def.refreshForProject)
                e->def.refreshForProject();
        }
        w->setVisible(true);
        setUndockCaption(*e, true);
        w->raise();
        // Comes after showing, because the automatic placement measures the frame, which a window
        // gets only once it is on screen.
        placeFloatingWindow(name);
    }
    Q_EMIT layoutChanged(e->def.name);
}

void DockSites::bringToFront(QTabWidget *site, QWidget *window)
{
    window->setVisible(true);
    activatePageOf(site, window);
    // Focus goes to the page really in front, which can be another window when captions are equal.
    // In a page control that is not visible nothing is focused.
    if (QWidget *page = site->currentWidget(); page && site->isVisible())
        page->setFocus();
}

void DockSites::activatePageOf(QTabWidget *site, const QWidget *window)
{
    // The last page with this caption, as two windows may share a caption.
    for (int i = site->count() - 1; i >= 0; --i) {
        if (site->isTabVisible(i) && site->tabText(i) == window->windowTitle()) {
            site->setCurrentIndex(i);
            return;
        }
    }
}

void DockSites::removeFromSite(Entry &e)
{
    if (!e.window)
        return;
    // removeTab neither deletes the page nor gives it a new parent, so callers go on to dock it
    // elsewhere or reparent it.
    for (QTabWidget *tabs : std::as_const(m_sites)) {
        const int index = tabOf(tabs, e.window);
        if (index >= 0)
            tabs->removeTab(index);
    }
}

void DockSites::closeWindow(const QString &name)
{
    Entry *e = entry(name);
    if (!e || !e->window)
        return;
    // Saved while the window is still top-level; as a child of the main window its coordinates
    // would mean something else. The stored dock name is not touched, so the next showing returns
    // it to the same place.
    if (isFloating(name))
        savePosition(name);
    removeFromSite(*e);
    QWidget *w = e->window;
    w->hide();
    // A hidden window waits as a plain child of the main window.
    w->setParent(&m_window, Qt::Widget);
    w->hide();
    Q_EMIT layoutChanged(e->def.name);
}

// --- docking and floating

bool DockSites::dockInto(const QString &name, const QString &siteName)
{
    Entry *e = entry(name);
    QTabWidget *target = site(siteName);
    if (!e || !target || !ensureWindow(name))
        return false;
    // A fixed window may be docked into its default site and nowhere else.
    if (e->def.fixed && target->objectName() != e->def.defaultSite)
        return false;
    QWidget *w = e->window;
    const bool wasShown = isShown(name);
    // A window dropped on the page control it is already in keeps its tab and is just brought to
    // the front.
    if (tabOf(target, w) < 0) {
        removeFromSite(*e);
        w->setWindowFlags(Qt::Widget);
        target->addTab(w, w->windowTitle());
    }
    w->setVisible(true);
    target->setCurrentWidget(w);
    // Moving a shown window from one site to another does not refresh it; only a window that was
    // not shown is.
    if (!wasShown && e->def.refreshForProject)
        e->def.refreshForProject();
    // Runs last because it asks siteOf for the place to record.
    endOfDocking(*e);
    Q_EMIT layoutChanged(e->def.name);
    return true;
}

bool DockSites::floatWindow(const QString &name, const QPoint &globalPos)
{
    Entry *e = entry(name);
    if (!e || e->def.fixed || !ensureWindow(name))
        return false;
    QWidget *w = e->window;
    const bool wasShown = isShown(name);
    detachAsToolWindow(*e);
    w->move(globalPos);
    w->show();
    w->raise();
    if (!wasShown && e->def.refreshForProject)
        e->def.refreshForProject();
    // Must follow show(): siteOf gives no place for a hidden tool window, and nothing would be
    // recorded.
    endOfDocking(*e);
    Q_EMIT layoutChanged(e->def.name);
    return true;
}

// The window is left hidden, as setParent hides it, so callers must show it. With the main window
// as parent it is also destroyed together with it.
void DockSites::detachAsToolWindow(Entry &e)
{
    // Out of its page control into a tool window of its own, keeping its size.
    QWidget *w = e.window;
    const QSize size = w->size();
    removeFromSite(e);
    w->setParent(&m_window, Qt::Tool);
    if (size.isValid() && !size.isEmpty())
        w->resize(size);
}

void DockSites::endOfDocking(Entry &e)
{
    const QString where = siteOf(e.def.name);
    if (where.isEmpty())
        return;
    // The callback runs before the dock name is stored, and not at all for a floating window.
    if (where != Floating && e.def.docked)
        e.def.docked();
    if (where == Floating) {
        setUndockCaption(e, true);
        m_states.setValue(e.def.name + DockNameKey, Floating);
        savePosition(e.def.name);
    } else {
        setUndockCaption(e, false);
        m_states.setValue(e.def.name + DockNameKey, where);
    }
}

void DockSites::setUndockCaption(Entry &e, bool floating)
{
    if (e.def.undockAction)
        e.def.undockAction->setText(floating ? DockBackCaption : UndockCaption);
}

void DockSites::savePosition(const QString &name)
{
    Entry *e = entry(name);
    if (!e || !e->window)
        return;
    const QWidget *w = e->window;
    const QString n = e->def.name;
    // Top counts from the main window's top and Left from its right edge. With the main window at
    // x 100, y 50, width 1200 and this one at x 1320, y 80, Top is 30 and Left is 1320 - 100 -
    // 1200 = 20. placeFloatingWindow adds the same terms back, so both must change together.
    m_states.setValue(n + TopKey, QString::number(w->y() - m_window.y()));
    m_states.setValue(n + LeftKey, QString::number(w->x() - m_window.x() - m_window.width()));
    m_states.setValue(n + WidthKey, QString::number(w->width()));
    m_states.setValue(n + HeightKey, QString::number(w->height()));
}

void DockSites::placeFloatingWindow(const QString &name)
{
    Entry *e = entry(name);
    if (!e || !e->window)
        return;
    QWidget *w = e->window;
    const QString n = e->def.name;
    int top = 0;
    // Top alone decides whether the stored place is used. Any other entry that is missing or
    // unreadable, or a size that is not positive, keeps the window's present value.
    if (parseInteger(m_states.value(n + TopKey), &top)) {
        QRect g(w->pos(), w->size());
        g.moveTop(m_window.y() + top);
        int value = 0;
        if (parseInteger(m_states.value(n + LeftKey), &value))
            g.moveLeft(m_window.x() + m_window.width() + value);
        if (parseInteger(m_states.value(n + WidthKey), &value) && value > 0)
            g.setWidth(value);
        if (parseInteger(m_states.value(n + HeightKey), &value) && value > 0)
            g.setHeight(value);
        w->move(g.topLeft());
        w->resize(g.size());
        return;
    }
    const QScreen *screen = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 0;
    // Needs more than 30 pixels between the main window's right edge and the screen width. On a
    // screen 1920 wide, a right edge at 1890 gives 1920 >= 1920, and the window stays as it is.
    if (m_window.x() + m_window.width() + 30 >= screenWidth)
        return;
    const int scrollBar = w->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int preferred = e->def.preferredWidth ? e->def.preferredWidth() : 0;
    // The scroll bar's width is added so that it does not cover part of the preferred width: 300
    // with a bar of 17 gives 317.
    const int clientWidth = (preferred > 0 ? preferred : w->sizeHint().width()) + scrollBar;
    w->resize(clientWidth, w->height());
    const int frame = qMax(0, w->frameGeometry().height() - w->height());
    const int x = m_window.x() + m_window.width();
    int y = m_window.y();
    // Windows already standing in this column push the new one down by two frame heights each, so
    // their title bars stay in reach. With a frame of 30 and two such windows, y is 120 below the
    // main window's top.
    for (const Entry *other : std::as_const(m_entries)) {
        if (other != e && other->window && other->window->isWindow() && other->window->isVisible()
            && other->window->x() == x)
            y += 2 * frame;
    }
    const bool belowMaximum = m_window.maximumHeight() >= QWIDGETSIZE_MAX || y < m_window.maximumHeight();
    // With the main window at y 50, height 800 and a frame of 30 the limit is 910: fourteen
    // windows in the column give 890 and a move, fifteen give 950 and none. The width set above
    // stays in either case.
    if (y < m_window.y() + m_window.height() + 2 * frame && belowMaximum)
        w->move(x, y);
}

// --- the table windows' own actions

void DockSites::undock(const QString &name)
{
    Entry *e = entry(name);
    if (!e || e->def.fixed || !e->window)
        return;
    if (isFloating(name)) {
        savePosition(name);
        setUndockCaption(*e, false);
        // Must be set before showTableWindow, which would otherwise read "<Floating>" and leave
        // the window floating.
        m_states.setValue(e->def.name + DockNameKey, DefaultSiteMark);
        if (e->viewAction && e->viewAction->isChecked()) {
            showTableWindow(name, e->def.defaultSite, e->viewAction);
        } else {
            // Not shown through its action: docked back all the same.
            showTableWindow(name, e->def.defaultSite, nullptr);
        }
        return;
    }
    if (!isShown(name))
        return;
    // Place and size are read while the window is still a tab, so that it comes loose where it
    // stood. placeFloatingWindow below may still move it, by the stored entries or to the main
    // window's right edge.
    const QPoint at = e->window->mapToGlobal(QPoint(0, 0));
    const QSize size = e->window->size();
    removeFromSite(*e);
    QWidget *w = e->window;
    w->setParent(&m_window, Qt::Tool);
    w->resize(size);
    w->move(at);
    m_states.setValue(e->def.name + DockNameKey, Floating);
    setUndockCaption(*e, true);
    w->show();
    w->raise();
    placeFloatingWindow(name);
    Q_EMIT layoutChanged(e->def.name);
}

void DockSites::hideTable(const QString &name)
{
    Entry *e = entry(name);
    if (!e || e->def.fixed)
        return;
    if (e->viewAction && e->viewAction->isChecked()) {
        {
            // The handler is called directly below, so the change of the check mark must not
            // announce itself as well.
            const QSignalBlocker blocker(e->viewAction);
            e->viewAction->setChecked(false);
        }
        m_window.runActionHandler(e->viewAction->objectName());
    }
    // Still needed after the handler, since a window may have no checked View action or a handler
    // that does not close it.
    closeWindow(name);
    // Cleared last, because closing a floating window saves its position and would fill these
    // entries again. With them empty, the next showing uses the default site.
    for (const QString &key : {DockNameKey, TopKey, LeftKey, WidthKey, HeightKey})
        m_states.setValue(e->def.name + key, QString());
}

// Tells whether a floating window may really close; false makes eventFilter ignore the close
// event. The position is saved first, before the window can be docked back.
bool DockSites::handleCloseQuery(Entry &e)
{
    savePosition(e.def.name);
    if (e.viewAction && e.viewAction->isChecked()) {
        // Closing a shown window docks it back; it stays shown.
        m_states.setValue(e.def.name + DockNameKey, DefaultSiteMark);
        showTableWindow(e.def.name, e.def.defaultSite, e.viewAction);
        return false;
    }
    return true;
}

// --- View actions

void DockSites::installActionHandlers()
{
    m_handlersInstalled = true;
    for (const Entry *e : std::as_const(m_entries))
        installViewHandler(*e);
    m_window.setActionHandler(QStringLiteral("ActShowAllWindows"), [this] { showAll(); });
    m_window.setActionHandler(QStringLiteral("ActHideAllWindows"), [this] { hideAll(); });
}

void DockSites::installViewHandler(const Entry &e)
{
    if (e.def.viewAction.isEmpty() || !e.def.standardViewHandler)
        return;
    const QString actionName = e.def.viewAction;
    // The name is captured rather than the entry, so each trigger looks the window up again and
    // follows a later registration.
    m_window.setActionHandler(actionName, [this, actionName] { viewActionTriggered(actionName); });
}

void DockSites::viewActionTriggered(const QString &actionName)
{
    QAction *action = m_window.action(actionName);
    Entry *e = entry(nameForAction(actionName));
    if (!action || !e)
        return;
    if (actionName == CalculationAction) {
        // The results window is always shown; it keeps no ".Checked" line.
        const QSignalBlocker blocker(action);
        // Triggering has just flipped the check mark, so it is set back without signals.
        action->setChecked(true);
        showTableWindow(e->def.name, e->def.defaultSite, action);
        return;
    }
    // The action flipped itself when it was triggered.
    const bool on = action->isChecked();
    // Stored for a window that was never made as well; applyWindowStates reads the line back
    // through readYesNo.
    m_states.setValue(actionName + CheckedKey, YesNoText(on));
    if (on)
        showTableWindow(e->def.name, e->def.defaultSite, action);
    else if (e->window)
        closeWindow(e->def.name);
}

void DockSites::applyWindowStates()
{
    const ActionCatalog &catalog = ActionCatalog::instance();
    m_applyingStates = true;
    m_lastDocked = {};
    {
        // Ends the state even when a handler throws; otherwise later showings would no longer
        // bring their window to the front.
        const auto endApplying = qScopeGuard([this] { m_applyingStates = false; });
        // The order of the main window's actions is the order of docking, and so decides the order
        // of newly added tabs and which window is docked last.
        for (QAction *action : m_window.actions()) {
            const ActionDef *def = catalog.find(action->objectName());
            if (!def || def->category != QLatin1String(ActionCategory::Window))
                continue;
            const bool on = action->objectName() == CalculationAction
                                ? true
                                : readYesNo(m_states.value(action->objectName() + CheckedKey));
            {
                const QSignalBlocker blocker(action);
                action->setChecked(on);
            }
            // The handler, not the action's trigger: the state list decides
            // even in new-project mode, where a user's View action is refused.
            m_window.runActionHandler(action->objectName());
        }
    }
    // The window docked last comes to the front and takes the focus, as it
    // did when it was shown; the pages docked before it wait behind.
    const LastDocked last = std::exchange(m_lastDocked, {});
    // The window may have been destroyed or taken out of its site since it was noted, so its tab
    // is checked again.
    if (last.site && last.window && tabOf(last.site, last.window) >= 0)
        bringToFront(last.site, last.window);
    // Runs after the step above, so each page control ends on its first visible tab, including the
    // one just brought forward.
    for (QTabWidget *tabs : std::as_const(m_sites)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->isTabVisible(i)) {
                tabs->setCurrentIndex(i);
                break;
            }
        }
    }
}

void DockSites::showAll()
{
    const ActionCatalog &catalog = ActionCatalog::instance();
    for (QAction *action : m_window.actions()) {
        const ActionDef *def = catalog.find(action->objectName());
        // Going through trigger flips the check mark and stores it as a user's click would.
        // Disabled actions are passed over.
        if (def && def->category == QLatin1String(ActionCategory::Window) && !action->isChecked()
            && action->isEnabled())
            action->trigger();
    }
    // Picks up windows whose action is checked although they are hidden, which the loop above
    // skips because of the check mark.
    for (Entry *e : std::as_const(m_entries)) {
        if (e->window && !isShown(e->def.name) && e->viewAction && e->viewAction->isChecked())
            showTableWindow(e->def.name, e->def.defaultSite, e->viewAction);
    }
}

void DockSites::hideAll()
{
    // A copy, so that a handler or a receiver of layoutChanged may register a window while the
    // loop runs.
    const QList<Entry *> entries = m_entries;
    for (Entry *e : entries) {
        if (!e->def.fixed && isShown(e->def.name))
            hideTable(e->def.name);
    }
}

// --- dragging tabs

void DockSites::startTabDrag(QTabWidget *from, int index)
{
    QWidget *w = from->widget(index);
    Entry *e = entryOf(w);
    if (!e || e->def.fixed)
        return;
    auto *mime = new QMimeData;
    mime->setData(TabMimeType, e->def.name.toUtf8());
    auto *drag = new QDrag(from->tabBar());
    drag->setMimeData(mime);
    // The picture is at most 240 pixels wide: a window of 800 is scaled to 240, one of 120 keeps
    // its width, and a width of 0 is raised to 1.
    const QPixmap picture = w->grab().scaledToWidth(qMin(240, qMax(1, w->width())), Qt::SmoothTransformation);
    drag->setPixmap(picture);
    // Copied because the timer below fires after this method has returned.
    const QString name = e->def.name;
    // Returns only when the drag has ended. A drop on a page control has by then already gone
    // through acceptTabDrop and dockInto, which leaves nothing to do here.
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    if (result == Qt::IgnoreAction) {
        // Dropped outside every page control: the window starts to float
        // where the drop happened, once the drag is over.
        const QPoint at = QCursor::pos();
        QTimer::singleShot(0, this, [this, name, at] { floatWindow(name, at); });
    }
}

// False means the drag does not carry one of these tabs and goes on to the page control; true
// means it was dealt with, even if refused. The cast covers entering and moving too, as both event
// classes derive from QDropEvent.
bool DockSites::acceptTabDrop(QTabWidget *target, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QMimeData *mime = drop->mimeData();
    if (!mime || !mime->hasFormat(TabMimeType))
        return false;
    const QString name = QString::fromUtf8(mime->data(TabMimeType));
    const Entry *e = entry(name);
    if (!e || e->def.fixed) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::MoveAction);
    drop->accept();
    // Entering and moving merely tell the drag it is welcome; the window changes place on the drop
    // itself.
    if (event->type() == QEvent::Drop)
        dockInto(name, target->objectName());
    return true;
}

bool DockSites::eventFilter(QObject *watched, QEvent *event)
{
    if (m_programClosing)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *bar = qobject_cast<QTabBar *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (bar && mouse->button() == Qt::LeftButton) {
            m_pressSite = qobject_cast<QTabWidget *>(bar->parentWidget());
            // tabAt gives -1 beside the tabs, and the move handler then starts no drag.
            m_pressIndex = bar->tabAt(mouse->position().toPoint());
            m_pressPos = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *bar = qobject_cast<QTabBar *>(watched);
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The pointer must travel the usual drag distance and also leave the bar, widened by 4
        // pixels above and below. For a bar 28 high, y from -4 to 31 still counts as inside, so
        // pulling down starts the drag at 32.
        if (bar && m_pressSite && m_pressIndex >= 0 && (mouse->buttons() & Qt::LeftButton)
            && (mouse->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()
            && !bar->rect().adjusted(0, -4, 0, 4).contains(mouse->position().toPoint())) {
            // Leaving the tab row starts moving the window; moving along it
            // only reorders the tabs.
            QTabWidget *from = m_pressSite;
            const int index = m_pressIndex;
            // Forgotten before the drag begins, since exec handles further events and a later move
            // must not start a second drag.
            m_pressSite = nullptr;
            m_pressIndex = -1;
            // The tab bar's own reordering ends here: the drag grabs the
            // mouse, so the bar would never see the button go up.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(m_pressPos), bar->mapToGlobal(QPointF(m_pressPos)),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &release);
            startTabDrag(from, index);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressSite = nullptr;
        m_pressIndex = -1;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (auto *target = qobject_cast<QTabWidget *>(watched); target && m_sites.values().contains(target))
            return acceptTabDrop(target, event);
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // A floating window the user moves or sizes is recorded at once, so
        // that the project's state list always holds where it stands, however
        // the program or the project is left. Its place is kept relative to
        // the main window, so a move of the main window records them all.
        if (watched == &m_window) {
            for (Entry *e : std::as_const(m_entries)) {
                // The dock name is tested as well, so a window on its way back to a page control,
                // already marked "*", does not overwrite its saved position.
                if (e->window && e->window->isWindow() && e->window->isVisible()
                    && m_states.value(e->def.name + DockNameKey) == Floating)
                    savePosition(e->def.name);
            }
        } else if (Entry *e = entryOf(watched); e && e->window->isWindow() && e->window->isVisible()
                                                && m_states.value(e->def.name + DockNameKey) == Floating) {
            savePosition(e->def.name);
        }
        break;
    case QEvent::WindowTitleChange:
        if (auto *w = qobject_cast<QWidget *>(watched)) {
            for (QTabWidget *tabs : std::as_const(m_sites)) {
                const int index = tabOf(tabs, w);
                // Keeps the tab text equal to the caption; activatePageOf finds the page by that
                // match.
                if (index >= 0)
                    tabs->setTabText(index, w->windowTitle());
            }
        }
        break;
    case QEvent::Close:
        if (Entry *e = entryOf(watched); e && e->window->isWindow()) {
            if (!handleCloseQuery(*e)) {
                event->ignore();
                return true;
            }
            // The close proceeds: the window is hidden the usual way.
            QTimer::singleShot(0, this, [this, name = e->def.name] { closeWindow(name); });
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorimet
