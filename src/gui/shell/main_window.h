#pragma once

#include "widgets/help_opener.h"
#include "widgets/help_window.h"
#include "widgets/inc_combo.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace quorimet {

class Prompter;
class RoundedShape;
class TAboutBoxDlg;
class TPanelWM_Drop;
struct ActionDef;
struct MenuDef;

// The main window: the frame of menus, tool bar, the four page controls that
// hold the table windows and the status bar. Its actions come from the action
// catalog; the start-up logic gives them their behaviour through
// setActionHandler() and watches every execution through actionHook.
class TfrmQuorimetMain : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int HelpContextMainWindow = 9999;
    static constexpr int HelpContextToolBar = 10;
    static constexpr int HelpContextImportPanel = 13;
    static constexpr int HelpContextRow_2_1 = 36;

    explicit TfrmQuorimetMain(QWidget *parent = nullptr);
    ~TfrmQuorimetMain() override;

    // --- actions
    // Null for an unknown name.
    QAction *action(const QString &name) const;
    // Every action of the catalog, in catalog order.
    QList<QAction *> actions() const { return m_actions; }
    // Gives an action its behaviour and enables it. The handler runs after
    // actionHook agreed, through runAction() when a prompter is set.
    void setActionHandler(const QString &name, std::function<void()> handler);
    // True when the action has been given its behaviour.
    bool hasHandler(const QString &name) const { return m_handlers.contains(name); }
    // Runs the action's handler as it stands, without the action hook and
    // without flipping a checkable action: for steps that replay stored
    // state (the window layout of a project) rather than a user's gesture.
    void runActionHandler(const QString &name);
    // Message boxes and the general error dialog of the handlers.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    Prompter *prompter() const { return m_prompter; }

    // Set by the composition root above this window: the moments only the
    // window sees (an action triggered, its first paint, closing), whose
    // answers decide what the window does next, which a signal cannot return.

    // Runs before every action's handler; returning false refuses the action
    // (a checkable action then keeps its previous checked state).
    std::function<bool(QAction *)> actionHook;
    // Run once, after the first showing has been painted.
    std::function<void()> onFirstShow;
    // Asked before the window closes; false keeps it open (the user kept
    // changes that could not be saved).
    std::function<bool()> canClose;
    // Run when the window closes; its errors do not keep the window open.
    std::function<void()> onClose;

    // --- caption
    // The caption up to its first ":" followed by ": " and the directory.
    void setDatabaseCaption(const QString &directory);
    static QString captionWithDatabase(const QString &caption, const QString &directory);

    // --- parts that other subsystems fill
    QMenu *menu(const QString &name) const;
    QMenu *popupMenu() const { return m_popupMenu; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolBar *taskPlanBar() const { return m_taskPlanBar; }
    // Incremental-search selectors: typing a name's beginning, or "*" and any
    // part of it, chooses an entry.
    TIncCombo *methodSelector() const { return m_methodSelector; }
    TIncCombo *projectSelector() const { return m_projectSelector; }
    TPanelWM_Drop *importPanel() const { return m_importPanel; }
    TPanelWM_Drop *projectDropPanel() const { return m_projectDropPanel; }
    QTabWidget *pageControl(const QString &name) const;
    // The first page of the import page control, where the import list goes.
    QWidget *importFilesPage() const { return m_importFilesPage; }
    QToolButton *taskPlanButton() const { return m_taskPlanButton; }
    // The click of "Task Plan to ..." produces the plan; enables the button.
    void setTaskPlanHandler(std::function<void()> handler);
    TAboutBoxDlg *aboutBox() const { return m_aboutBox; }
    // The text the about box shows below the version lines (database version
    // and directory); asked for each time the box opens.
    void setAboutMemoProvider(std::function<QString()> provider) { m_aboutMemo = std::move(provider); }

    // Replaces the plain status bar by the real one (the window takes it).
    void setStatusBarWidget(QStatusBar *statusBar);

    // The development-mode marker on the tool bar.
    void setDevelopmentMode(bool on);
    bool developmentMode() const { return m_developmentMode; }

    // The panel sizes kept in the user settings, by their setting names:
    // "PanelRow_1.Height", "PanelCImportFiles.Width", "PageControlRow_2_1.Width".
    // -1 / false for other names.
    int layoutValue(const QString &name) const;
    bool setLayoutValue(const QString &name, int value);

    // Keeps the window inside the work area of its screen.
    void fitIntoWorkArea();

    // --- help
    void setHelpDirectory(const QString &directory) { m_help.setHelpDirectory(directory); }
    HelpOpener &helpOpener() { return m_help; }
    // The help window, once a page was shown in it.
    HelpWindow *helpWindow() const { return m_helpWindow; }
    // The help context of a widget: its own or its nearest parent's, else the
    // main window's.
    int helpContextFor(const QWidget *widget) const;
    bool showHelp(int context);

    // The key handler that sees every key of the window first; table windows
    // pass their keys on to it. True when the key was consumed.
    bool keyHandler(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createActions();
    void createMenus();
    QMenu *buildMenu(const MenuDef &def, QWidget *parent);
    QAction *menuEntry(const QString &actionName, const QString &caption, QMenu *menu);
    void createToolBar();
    void createPanels();
    void installBuiltHandlers();
    void executeAction(QAction *action);
    void runGuarded(const std::function<void()> &work);
    bool handleKey(QWidget *focused, int key, Qt::KeyboardModifiers modifiers);
    bool showHelpPage(const QString &fileName);
    void reportMissingHelp(const QString &path);
    void updateTaskPlanCaption();
    // The task plan bar beside the first tool bar, or below it when the
    // window is too narrow for both.
    void arrangeToolBars();
    void runFirstShow();
    QSplitter *splitterFor(const QString &name, int *index) const;

    QList<QAction *> m_actions;
    QHash<QString, QAction *> m_actionByName;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QMenu *> m_menus;
    QMenu *m_popupMenu = nullptr;
    QMenu *m_taskPlanMenu = nullptr;

    QToolBar *m_toolBar = nullptr;
    QToolBar *m_taskPlanBar = nullptr;
    QWidget *m_evalMethodPanel = nullptr;
    TIncCombo *m_methodSelector = nullptr;
    RoundedShape *m_developerSite = nullptr;
    TPanelWM_Drop *m_projectDropPanel = nullptr;
    QWidget *m_projectsPanel = nullptr;
    TIncCombo *m_projectSelector = nullptr;
    QToolButton *m_taskPlanButton = nullptr;
    QList<QToolButton *> m_speedButtons;
    std::function<void()> m_taskPlanHandler;

    QSplitter *m_rowSplitter = nullptr;
    QSplitter *m_row1Splitter = nullptr;
    QSplitter *m_row2Splitter = nullptr;
    TPanelWM_Drop *m_importPanel = nullptr;
    QWidget *m_importFilesPage = nullptr;
    QHash<QString, QTabWidget *> m_pageControls;

    TAboutBoxDlg *m_aboutBox = nullptr;
    std::function<QString()> m_aboutMemo;
    HelpOpener m_help;
    QPointer<HelpWindow> m_helpWindow;
    Prompter *m_prompter = nullptr;
    bool m_developmentMode = false;
    bool m_shown = false;
    bool m_firstShowRun = false;
};

} // namespace quorimet
