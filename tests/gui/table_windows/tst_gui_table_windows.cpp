// The grid windows in the running program: rows entered, edited, posted,
// cancelled and deleted through the grid and the record navigator as a user
// does it, the messages of refused values, the factor windows' recalculation
// and the influence windows a method needs; and the incremental-search combo
// box as a table of typed keys.

#include "../../common/shell_fixture.h"

#include "base/status_bar.h"
#include "output/output_actions.h"
#include "shell/dock_sites.h"
#include "tables/dataset.h"
#include "tables/dataset_model.h"
#include "tables/field_binder.h"
#include "tables/productivity_csv.h"
#include "session/table_windows.h"
#include "tables/record_navigator.h"
#include "tables/table_window.h"
#include "widgets/inc_combo.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QClipboard>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QMenu>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quorimet;
using namespace quorimet::testing;

namespace {

QWidget *focused()
{
    return QApplication::focusWidget();
}

// The entries a combo box's list shows.
QStringList shownEntries(QComboBox *combo)
{
    QStringList shown;
    auto *list = qobject_cast<QListView *>(combo->view());
    for (int i = 0; i < combo->count(); ++i)
        if (!list || !list->isRowHidden(i))
            shown << combo->itemText(i);
    return shown;
}

// Counts the focus-out events a widget receives.
class FocusOuts : public QObject
{
public:
    explicit FocusOuts(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::FocusOut ? 1 : 0;
        return false;
    }
};

QStringList all3()
{
    return {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Alphabet")};
}

} // namespace

class TestTableWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellFixture> m_fixture;
    ShellFixture::Started m_started;

    TMyStatusBarBase &statusBar() { return m_started.workspace().statusBar(); }
    Database &db() { return m_started.workspace().dataModule().db(); }
    int count(const QString &sql) { return db().scalar(sql).toInt(); }

    // The program on a project whose tables hold rows rows each.
    bool start(int rows)
    {
        if (m_fixture->createDatabase({QStringLiteral("Alpha")}, rows).size() != 1)
            return false;
        m_started = m_fixture->start();
        return m_started.shell && !m_started.shell->failed()
               && ShellFixture::chooseProject(m_started, QStringLiteral("Alpha"));
    }

    // A grid window shown through its View action, as the menu does it.
    TableWindow *show(const QString &action, const QString &window)
    {
        QAction *view = m_started.window().action(action);
        if (!view || !view->isEnabled())
            return nullptr;
        if (!view->isChecked())
            view->trigger();
        auto *w = qobject_cast<TableWindow *>(m_started.shell->docks().window(window));
        if (!w || !w->isVisible())
            return nullptr;
        QTest::qWait(10);
        return w;
    }

    // Clicks a cell, as the user chooses it.
    static void clickCell(TableWindow *w, int row, int column)
    {
        QTableView *grid = w->grid();
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, grid->visualRect(index).center());
    }

    // Types a text into the current cell of the grid, as the user does: the
    // first key opens the editor, the rest goes into it.
    static void typeIntoCell(TableWindow *w, const QString &text, Qt::Key end = Qt::Key_Tab)
    {
        QTableView *grid = w->grid();
        grid->setFocus();
        QTest::keyClick(grid, text.at(0).toLatin1());
        QTest::keyClicks(focused(), text.mid(1));
        QTest::keyClick(focused(), end);
        QTest::qWait(5);
    }

    // Chooses an entry in the current cell's drop-down list (F2 opens it).
    static bool chooseInCell(TableWindow *w, const QString &text)
    {
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_F2);
        auto *combo = qobject_cast<QComboBox *>(focused());
        if (!combo)
            return false;
        const int index = combo->findText(text);
        if (index < 0)
            return false;
        combo->setCurrentIndex(index);
        QTest::keyClick(combo, Qt::Key_Tab);
        QTest::qWait(5);
        return true;
    }

    static int column(TableWindow *w, const QString &field) { return w->model()->columnOf(field); }
    static QString cell(TableWindow *w, int row, const QString &field)
    {
        return w->model()->data(w->model()->index(row, column(w, field))).toString();
    }
    static void press(TableWindow *w, NavigatorButton b)
    {
        QToolButton *button = w->navigator()->button(b);
        QVERIFY(button && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(5);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>();
        QVERIFY(m_fixture->isValid());
    }

    void cleanup()
    {
        if (m_started.shell)
            ShellFixture::quit(m_started);
        m_started = {};
        m_fixture.reset();
    }

    // A measurement window shows its definition: caption, titles, navigator,
    // pop-up menu, and names a screen reader can speak.
    void aWindowIsBuiltFromItsDefinition()
    {
        QVERIFY(start(3));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Object Table"));
        QTabWidget *site = m_started.window().pageControl(QStringLiteral("PageControlProject"));
        QCOMPARE(site->tabText(site->indexOf(w)), QStringLiteral("Object Table"));
        QStringList titles;
        for (int c = 0; c < w->model()->columnCount(); ++c)
            titles << w->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titles, QStringList({u"Object Name"_s, u"Object Type"_s, u"# Relations"_s, u"# Methods"_s, u"# Keys"_s,
                                      u"# Attributes"_s, u"Change Rate"_s}));
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(cell(w, 0, QStringLiteral("Object_Name")), QStringLiteral("Object 00001"));
        QCOMPARE(w->grid()->accessibleName(), QStringLiteral("Object Table"));
        for (NavigatorButton b : w->navigator()->buttons())
            QVERIFY(!w->navigator()->button(b)->accessibleName().isEmpty());
        QCOMPARE(w->navigator()->button(NavigatorButton::Insert)->accessibleName(), QStringLiteral("Insert record"));
        QStringList menu;
        for (const QAction *a : w->popupMenu()->actions())
            if (a->isVisible())
                menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu, QStringList({u"Reset (Clear) the content of this table"_s, u"Refresh table contents from database"_s, u"-"_s,
                                    u"Undock table"_s, u"Hide this table"_s, u"-"_s, u"Preview/print table printout"_s,
                                    u"Print table  (without prewiev)"_s, u"Print to clipboard"_s}));
        QVERIFY(!w->navigator()->button(NavigatorButton::Post)->isEnabled());
        QVERIFY(w->navigator()->button(NavigatorButton::Insert)->isEnabled());
    }

    // Every grid window with a View action of its own opens from it, docked
    // into its default page control, built from its definition.
    void everyGridWindowOpensFromItsViewAction_data()
    {
        QTest::addColumn<QString>("window");
        for (const TableWindowDef &def : tableWindowDefs())
            if (def.viewAction != QLatin1String("ActShowInfluenceTable"))
                QTest::newRow(qPrintable(def.componentName)) << def.componentName;
    }
    void everyGridWindowOpensFromItsViewAction()
    {
        QFETCH(QString, window);
        const TableWindowDef &def = *findTableWindowDef(window);
        QVERIFY(start(2));
        TableWindow *w = show(def.viewAction, def.componentName);
        QVERIFY(w);
        QCOMPARE(m_started.shell->docks().siteOf(def.componentName), def.defaultDock);
        QCOMPARE(w->windowTitle(), def.caption);
        QStringList titles;
        for (int c = 0; c < w->model()->columnCount(); ++c)
            titles << w->model()->headerData(c, Qt::Horizontal).toString();
        QStringList expected;
        for (const FieldDef &f : def.gridColumns())
            expected << f.title();
        QCOMPARE(titles, expected);
        QCOMPARE(w->navigator()->buttons(), def.navigatorButtons);
        QCOMPARE(w->model()->rowCount(),
                 count(QStringLiteral("select count(*) from %1 where Project_Index = %2")
                           .arg(def.tableName.chopped(3))
                           .arg(m_started.workspace().currentProjectIndex())));
        QVERIFY(w->model()->rowCount() > 0);
        // What a screen reader finds: the grid by the caption, its cells by their text.
        QCOMPARE(w->grid()->accessibleName(), def.caption);
        QCOMPARE(w->model()->data(w->model()->index(0, 0), Qt::AccessibleTextRole).toString(), cell(w, 0, def.gridColumns().first().name));
        QCOMPARE(w->property("helpContext").toInt(), def.helpContext);
    }

    // The columns fill the grid's width: the last one takes what is left,
    // and after the user narrowed a column the last one takes that too.
    void columnsFillTheGrid()
    {
        QVERIFY(start(1));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        QHeaderView *header = w->grid()->horizontalHeader();
        const auto used = [header] {
            int sum = 0;
            for (int c = 0; c < header->count(); ++c)
                sum += header->sectionSize(c);
            return sum;
        };
        QTRY_COMPARE(used(), w->grid()->viewport()->width() - 1);
        header->resizeSection(0, header->sectionSize(0) - 40);
        clickCell(w, 0, 1); // the mouse released over the grid
        QTRY_COMPARE(used(), w->grid()->viewport()->width() - 1);
    }

    // Insert a row with the navigator, type its name, choose its type, give
    // a count and post with Enter; in three of the measurement windows.
    void enterARowInTheGrid_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("countField");
        QTest::newRow("use cases") << "ActShowUse_Cases" << "frmUse_CasesDG" << "Use_Cases" << "Use_Case_Name" << "Nr_Steps";
        QTest::newRow("objects") << "ActShowObjects" << "frmObjectsDG" << "Objects" << "Object_Name" << "Nr_Methods";
        QTest::newRow("test cases") << "ActShowTestCase" << "frmTestCasesDG" << "TestCases" << "TestCase_Name" << "Nr_Steps";
    }
    void enterARowInTheGrid()
    {
        QFETCH(QString, action);
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, nameField);
        QFETCH(QString, countField);
        QVERIFY(start(0));
        TableWindow *w = show(action, window);
        QVERIFY(w);
        QCOMPARE(w->model()->rowCount(), 0);
        press(w, NavigatorButton::Insert);
        QCOMPARE(w->dataset().state(), Dataset::State::Insert);
        QCOMPARE(w->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(w->navigator()->button(NavigatorButton::Post)->isEnabled());

        clickCell(w, 0, 0);
        // The editor takes no more than the column holds.
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), 'C');
        auto *nameEditor = qobject_cast<QLineEdit *>(focused());
        QVERIFY(nameEditor);
        QCOMPARE(nameEditor->maxLength(), w->dataset().field(nameField).size);
        QVERIFY(nameEditor->maxLength() < 32767);
        QTest::keyClicks(nameEditor, QStringLiteral("heck out"));
        QTest::keyClick(nameEditor, Qt::Key_Tab);
        QTest::qWait(5);
        QCOMPARE(w->grid()->currentIndex().column(), 1);
        const QString typeField = w->model()->fieldName(1);
        const QString typeText = w->dataset().lookupChoices(typeField).first().text;
        QVERIFY(chooseInCell(w, typeText));
        clickCell(w, 0, column(w, countField));
        typeIntoCell(w, QStringLiteral("7"), Qt::Key_Return);
        QTRY_COMPARE(w->dataset().state(), Dataset::State::Browse);

        QCOMPARE(count(QStringLiteral("select count(*) from %1").arg(table)), 1);
        QCOMPARE(db().scalar(QStringLiteral("select %1 from %2").arg(nameField, table)).toString(), QStringLiteral("Check out"));
        QCOMPARE(db().scalar(QStringLiteral("select %1 from %2").arg(countField, table)).toInt(), 7);
        QCOMPARE(db().scalar(QStringLiteral("select Project_Index from %1").arg(table)).toInt(),
                 m_started.workspace().currentProjectIndex());
        QCOMPARE(cell(w, 0, typeField), typeText);
    }

    // A text the count column refuses stays in its cell, the status bar says
    // why, the row stays new, and Enter does not post the rest of the row.
    // Escape then drops the row.
    void aRefusedValueKeepsTheRowInEditingAndPostsNothing()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        press(w, NavigatorButton::Insert);
        clickCell(w, 0, 0);
        typeIntoCell(w, QStringLiteral("Customer"));
        QVERIFY(chooseInCell(w, w->dataset().lookupChoices(QStringLiteral("l_Object_Type")).first().text));
        clickCell(w, 0, column(w, QStringLiteral("Nr_Relations")));
        typeIntoCell(w, QStringLiteral("many"), Qt::Key_Return);
        QTest::qWait(20);

        const QString message = QStringLiteral("# Relations 'many' is not a valid integer value");
        QCOMPARE(statusBar().shownText(), message);
        QCOMPARE(w->dataset().state(), Dataset::State::Insert);
        QCOMPARE(cell(w, 0, QStringLiteral("Nr_Relations")), QStringLiteral("many"));
        QCOMPARE(count(QStringLiteral("select count(*) from Objects")), 0);

        // Enter again: still refused, still nothing stored.
        statusBar().ClearMessages();
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Return);
        QCOMPARE(statusBar().shownText(), message);
        QCOMPARE(count(QStringLiteral("select count(*) from Objects")), 0);

        QTest::keyClick(w->grid(), Qt::Key_Escape);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QCOMPARE(w->model()->rowCount(), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from Objects")), 0);
    }

    // The framework's checks before a post reach the status bar with the
    // column's title; the row stays for correction.
    void aRowWithoutNameIsRefusedWithTheColumnTitle()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowUse_Cases"), QStringLiteral("frmUse_CasesDG"));
        QVERIFY(w);
        press(w, NavigatorButton::Insert);
        clickCell(w, 0, column(w, QStringLiteral("Nr_Paths")));
        typeIntoCell(w, QStringLiteral("2"), Qt::Key_Return);
        QTRY_COMPARE(statusBar().shownText(), QStringLiteral("Usecase Name must have a value"));
        QCOMPARE(w->dataset().state(), Dataset::State::Insert);
        QTRY_COMPARE(w->grid()->currentIndex().column(), column(w, QStringLiteral("Use_Case_Name")));
        QCOMPARE(count(QStringLiteral("select count(*) from Use_Cases")), 0);
    }

    // An edited cell goes back to what is stored when the user presses
    // Escape; a change posted with the navigator is stored.
    void escapeCancelsAnEditAndPostStoresIt()
    {
        QVERIFY(start(2));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        const QString keys = QStringLiteral("Nr_Keys");
        const QString before = cell(w, 1, keys);
        clickCell(w, 1, column(w, keys));
        typeIntoCell(w, QStringLiteral("9"));
        QCOMPARE(w->dataset().state(), Dataset::State::Edit);
        QCOMPARE(w->model()->headerData(1, Qt::Vertical).toString(), QStringLiteral("I"));
        QCOMPARE(cell(w, 1, keys), QStringLiteral("9"));
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Escape);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QCOMPARE(cell(w, 1, keys), before);

        clickCell(w, 1, column(w, keys));
        typeIntoCell(w, QStringLiteral("9"));
        press(w, NavigatorButton::Post);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QCOMPARE(db().scalar(QStringLiteral("select Nr_Keys from Objects where Object_Name = 'Object 00002'")).toInt(), 9);
    }

    // Leaving the grid keeps what was typed into a new row: a whole row is
    // posted, a row the window refuses stays with the reason in the status
    // bar, and only an untouched row goes. The grid is left for another
    // control, for another tab of its page, or for another window.
    void leavingTheGridPostsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("leaveBy");
        QTest::addColumn<QString>("typed");
        for (const char *leave : {"control", "tab", "window"}) {
            QTest::addRow("%s, whole row", leave) << leave << "whole";
            QTest::addRow("%s, row without type", leave) << leave << "name only";
            QTest::addRow("%s, untouched row", leave) << leave << "nothing";
        }
    }
    void leavingTheGridPostsWhatWasTyped()
    {
        QFETCH(QString, leaveBy);
        QFETCH(QString, typed);
        QVERIFY(start(1));
        TableWindow *other = show(QStringLiteral("ActShowUse_Cases"), QStringLiteral("frmUse_CasesDG"));
        QVERIFY(other);
        if (leaveBy == u"window") {
            m_started.shell->docks().undock(QStringLiteral("frmUse_CasesDG"));
            QTRY_VERIFY(other->isWindow() && other->isVisible());
        }
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        QTabWidget *site = m_started.window().pageControl(QStringLiteral("PageControlProject"));
        site->setCurrentWidget(w);
        m_started.window().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m_started.window()));
        press(w, NavigatorButton::Insert);
        if (typed != u"nothing") {
            clickCell(w, 0, 0);
            typeIntoCell(w, QStringLiteral("Half typed"));
            if (typed == u"whole")
                QVERIFY(chooseInCell(w, w->dataset().lookupChoices(QStringLiteral("l_Object_Type")).first().text));
        }
        QCOMPARE(w->model()->rowCount(), 2);
        if (leaveBy == u"control") {
            m_started.window().methodSelector()->setFocus();
        } else if (leaveBy == u"tab") {
            QTabBar *tabs = site->tabBar();
            const int index = site->indexOf(m_started.shell->docks().window(QStringLiteral("frmProductProjects")));
            QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(index).center());
            QTRY_VERIFY(!w->isVisible());
        } else {
            other->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(other));
            other->grid()->setFocus(Qt::MouseFocusReason);
        }
        QTest::qWait(20);
        const int stored = count(QStringLiteral("select count(*) from Objects where Object_Name = 'Half typed'"));
        if (typed == u"whole") {
            QCOMPARE(stored, 1);
            QCOMPARE(w->dataset().state(), Dataset::State::Browse);
            QCOMPARE(w->model()->rowCount(), 2);
        } else if (typed == u"name only") {
            QCOMPARE(stored, 0);
            QCOMPARE(w->dataset().state(), Dataset::State::Insert);
            QCOMPARE(w->model()->rowCount(), 2);
            QCOMPARE(cell(w, 0, QStringLiteral("Object_Name")), QStringLiteral("Half typed"));
            QCOMPARE(statusBar().shownText(), QStringLiteral("Object Type must have a value"));
        } else {
            QCOMPARE(w->dataset().state(), Dataset::State::Browse);
            QCOMPARE(w->model()->rowCount(), 1);
        }
    }

    // A text the field refuses keeps the cursor in its cell when Tab is
    // pressed, so that the next value does not land one column to the right
    // and a wrap-around does not reach the name of the row below.
    void aRefusedValueKeepsTheCursorInItsCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Backtab") << int(Qt::Key_Backtab);
    }
    void aRefusedValueKeepsTheCursorInItsCell()
    {
        QFETCH(int, key);
        QVERIFY(start(2));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        const int relations = column(w, QStringLiteral("Nr_Relations"));
        clickCell(w, 0, relations);
        typeIntoCell(w, QStringLiteral("many"), Qt::Key(key));
        QCOMPARE(statusBar().shownText(), QStringLiteral("# Relations 'many' is not a valid integer value"));
        QCOMPARE(w->grid()->currentIndex(), w->model()->index(0, relations));
        // What is typed next corrects the cell, and only then does Tab move on.
        auto *editor = qobject_cast<QLineEdit *>(focused());
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), QStringLiteral("many"));
        QTest::keyClicks(editor, QStringLiteral("4"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(w->grid()->currentIndex(), w->model()->index(0, relations + 1));
        QCOMPARE(cell(w, 0, QStringLiteral("Nr_Relations")), QStringLiteral("4"));
        QCOMPARE(cell(w, 0, QStringLiteral("Object_Name")), QStringLiteral("Object 00001"));
        press(w, NavigatorButton::Post);
        QCOMPARE(db().scalar(QStringLiteral("select Nr_Relations from Objects where Object_Name = 'Object 00001'")).toInt(), 4);
    }

    // Rows pasted from a spreadsheet are checked one by one: the good ones
    // are stored, the refused ones named with their reason; selected rows
    // are copied out the same way.
    void rowsArePastedFromAndCopiedToASpreadsheet()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        const QString type = w->dataset().lookupChoices(QStringLiteral("l_Object_Type")).first().text;
        QGuiApplication::clipboard()->setText(QStringLiteral("Alpha\t%1\t1\t2\t0\t3\t0.5\r\n"
                                                             "Beta\tNo such type\t1\r\n"
                                                             "Gamma\t%1\tmany\r\n"
                                                             "Delta\t%1\t4\t5\t1\t6\t1\r\n")
                                                  .arg(type));
        w->grid()->setFocus();
        QTest::keySequence(w->grid(), QKeySequence::Paste);
        QCOMPARE(count(QStringLiteral("select count(*) from Objects")), 2);
        QCOMPARE(db().scalar(QStringLiteral("select Nr_Attributes from Objects where Object_Name = 'Alpha'")).toInt(), 3);
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        const QStringList reported = currentCollectedMessages(statusBar());
        QVERIFY2(reported.join(u'|').contains(QStringLiteral("2 of 4 pasted rows stored")), qPrintable(reported.join(u'|')));
        QVERIFY2(reported.join(u'|').contains(QStringLiteral("Row 2: Object Type")), qPrintable(reported.join(u'|')));
        QVERIFY2(reported.join(u'|').contains(QStringLiteral("Row 3: # Relations 'many' is not a valid integer value")),
                 qPrintable(reported.join(u'|')));

        w->grid()->selectRow(1);
        QTest::keySequence(w->grid(), QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Delta\t%1\t4\t5\t1\t6\t1\n").arg(type));
    }

    // Delete asks first; Cancel keeps the row, OK deletes it.
    void deleteAsksAndRemovesTheRow()
    {
        QVERIFY(start(3));
        TableWindow *w = show(QStringLiteral("ActShowTestCase"), QStringLiteral("frmTestCasesDG"));
        QVERIFY(w);
        clickCell(w, 1, 0);
        m_started.prompter->queueAnswer(false);
        press(w, NavigatorButton::Delete);
        QCOMPARE(count(QStringLiteral("select count(*) from TestCases")), 3);
        m_started.prompter->queueAnswer(true);
        press(w, NavigatorButton::Delete);
        QCOMPARE(m_started.prompter->texts().count(DeleteRecordQuestion), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from TestCases")), 2);
        QCOMPARE(count(QStringLiteral("select count(*) from TestCases where TestCase_Name = 'Test case 00002'")), 0);
        QCOMPARE(w->model()->rowCount(), 2);
    }

    // The grid's own keys: Insert starts a new row before the current one,
    // Escape drops it, Ctrl+Delete deletes the current row after the question.
    void insertAndDeleteKeysInTheGrid()
    {
        QVERIFY(start(2));
        TableWindow *w = show(QStringLiteral("ActShowUse_Cases"), QStringLiteral("frmUse_CasesDG"));
        QVERIFY(w);
        clickCell(w, 1, 0);
        QTest::keyClick(w->grid(), Qt::Key_Insert);
        QCOMPARE(w->dataset().state(), Dataset::State::Insert);
        QCOMPARE(w->dataset().currentRow(), 1);
        QCOMPARE(w->grid()->currentIndex().row(), 1);
        QCOMPARE(w->model()->rowCount(), 3);
        QTest::keyClick(w->grid(), Qt::Key_Escape);
        QCOMPARE(w->model()->rowCount(), 2);
        m_started.prompter->queueAnswer(true);
        QTest::keyClick(w->grid(), Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(count(QStringLiteral("select count(*) from Use_Cases")), 1);
        QCOMPARE(cell(w, 0, QStringLiteral("Use_Case_Name")), QStringLiteral("Use case 00001"));
    }

    // Down on the last row starts a new row; untouched, moving back up drops it.
    void downOnTheLastRowAppends()
    {
        QVERIFY(start(2));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        clickCell(w, 1, 0);
        QTest::keyClick(w->grid(), Qt::Key_Down);
        QCOMPARE(w->dataset().state(), Dataset::State::Insert);
        QCOMPARE(w->model()->rowCount(), 3);
        QCOMPARE(w->grid()->currentIndex().row(), 2);
        QTest::keyClick(w->grid(), Qt::Key_Up);
        QCOMPARE(w->model()->rowCount(), 2);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
    }

    // A quality weight changed in the grid: the row's weighted factor and
    // every other row's follow the new average weight.
    void qualityWeightsRecalculateTheWeightedFactors()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowQuality"), QStringLiteral("frmQualityDg"));
        QVERIFY(w);
        const int rows = w->model()->rowCount();
        QVERIFY(rows >= 2); // the standard entries
        clickCell(w, 0, column(w, QStringLiteral("Weight")));
        typeIntoCell(w, QStringLiteral("10"), Qt::Key_Return);
        QTRY_COMPARE(w->dataset().state(), Dataset::State::Browse);
        const int project = m_started.workspace().currentProjectIndex();
        const double sum = db().scalar(QStringLiteral("select sum(Weight) from Qualitys where Project_Index = %1").arg(project)).toDouble();
        const double average = sum / rows;
        const double first = db().scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Weight = 10")).toDouble();
        const double factor = db().scalar(QStringLiteral("select Adjustment_Factor from Qualitys where Weight = 10")).toDouble();
        QCOMPARE(first, factor * 10 / average);
        QCOMPARE(cell(w, 0, QStringLiteral("W_Adjustment_Factor")), QLocale().toString(factor * 10 / average, 'f', 2));
        const Rows others = db().query(QStringLiteral("select Adjustment_Factor, Weight, W_Adjustment_Factor from Qualitys "
                                                      "where Weight <> 10 and Project_Index = %1").arg(project));
        QCOMPARE(others.size(), rows - 1);
        for (int r = 0; r < others.size(); ++r)
            QVERIFY(qAbs(others.value(r, 2).toDouble() - others.value(r, 0).toDouble() * others.value(r, 1).toDouble() / average) < 1e-9);
        QCOMPARE(cell(w, 1, QStringLiteral("W_Adjustment_Factor")),
                 QLocale().toString(others.value(0, 0).toDouble() * others.value(0, 1).toDouble() / average, 'f', 2));

        // Moving to another row posts the edited one, and the factors follow again.
        clickCell(w, 1, column(w, QStringLiteral("Weight")));
        typeIntoCell(w, QStringLiteral("1"));
        clickCell(w, 2, column(w, QStringLiteral("Median_Score")));
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QCOMPARE(w->dataset().currentRow(), 2);
        QCOMPARE(w->grid()->currentIndex(), w->model()->index(2, column(w, QStringLiteral("Median_Score"))));
        const double newAverage = (sum - 5 + 1) / rows;
        QVERIFY(qAbs(db().scalar(QStringLiteral("select W_Adjustment_Factor from Qualitys where Weight = 10")).toDouble()
                     - factor * 10 / newAverage) < 1e-9);
    }

    // The quality window's own rules, reached through the grid and the
    // navigator: a standard entry keeps its name (the grid moves on to the
    // weight), cannot be deleted, and no more than twelve rows are inserted.
    void qualityWindowRules()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowQuality"), QStringLiteral("frmQualityDg"));
        QVERIFY(w);
        QCOMPARE(w->dataset().value(QStringLiteral("System_Field")).toInt(), 1);
        const int name = column(w, QStringLiteral("Quality_Name"));
        const int weight = column(w, QStringLiteral("Weight"));
        QCOMPARE(w->grid()->currentIndex(), w->model()->index(0, name));
        // Typing into the name of a standard entry.
        QTest::keyClick(w->grid(), Qt::Key_F2);
        QCOMPARE(statusBar().shownText(), QStringLiteral("This field cannot be modified!"));
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QTRY_COMPARE(w->grid()->currentIndex().column(), weight);
        // Entering the name column hands on to the weight.
        clickCell(w, 1, column(w, QStringLiteral("Median_Score")));
        clickCell(w, 1, name);
        QTRY_COMPARE(w->grid()->currentIndex(), w->model()->index(1, weight));

        m_started.prompter->setDefaultAnswer(true);
        press(w, NavigatorButton::Delete);
        QCOMPARE(statusBar().shownText(), QStringLiteral("Standard entries are not deletable!"));
        const int project = m_started.workspace().currentProjectIndex();
        const int standard = count(QStringLiteral("select count(*) from Qualitys where Project_Index = %1").arg(project));
        QCOMPARE(w->model()->rowCount(), standard);

        // New rows up to twelve; the thirteenth insert is refused.
        for (int n = standard; n < 12; ++n) {
            press(w, NavigatorButton::Insert);
            QCOMPARE(w->dataset().state(), Dataset::State::Insert);
            clickCell(w, w->dataset().currentRow(), column(w, QStringLiteral("Quality_Name")));
            typeIntoCell(w, QStringLiteral("Own %1").arg(n));
            QVERIFY(chooseInCell(w, w->dataset().lookupChoices(QStringLiteral("l_Quality_Type")).first().text));
            clickCell(w, w->dataset().currentRow(), column(w, QStringLiteral("Planned_Score")));
            typeIntoCell(w, QStringLiteral("0.5"), Qt::Key_Return);
            QTRY_COMPARE(w->dataset().state(), Dataset::State::Browse);
        }
        QCOMPARE(count(QStringLiteral("select count(*) from Qualitys where Project_Index = %1").arg(project)), 12);
        press(w, NavigatorButton::Insert);
        QCOMPARE(statusBar().shownText(), QStringLiteral("No more than 12 Quality table entries are permitted!"));
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        QCOMPARE(w->model()->rowCount(), 12);
    }

    // A risk row's factor is computed on post and weighted over the project.
    void riskRowsRecalculate()
    {
        QVERIFY(start(0));
        TableWindow *w = show(QStringLiteral("ActShowRisks"), QStringLiteral("frmRisksDG"));
        QVERIFY(w);
        QVERIFY(w->model()->rowCount() >= 1);
        const auto enter = [&](const QString &field, const QString &text) {
            clickCell(w, 0, column(w, field));
            typeIntoCell(w, text);
        };
        enter(QStringLiteral("Risk_Exposure"), QStringLiteral("0.5"));
        enter(QStringLiteral("Risk_Probability"), QStringLiteral("0.4"));
        enter(QStringLiteral("Risk_Reduction"), QStringLiteral("0.5"));
        press(w, NavigatorButton::Post);
        QCOMPARE(w->dataset().state(), Dataset::State::Browse);
        const qint64 id = w->dataset().rowId(0);
        const double factor = db().scalar(QStringLiteral("select Risk_Factor from Risks where rowid = %1").arg(id)).toDouble();
        QVERIFY(qAbs(factor - 1.1) < 1e-9);
        const double adjusted = db().scalar(QStringLiteral("select Adj_Risk_Factor from Risks where rowid = %1").arg(id)).toDouble();
        const double average = db().scalar(QStringLiteral("select avg(Risk_Weight) from Risks where Project_Index = %1")
                                               .arg(m_started.workspace().currentProjectIndex()))
                                   .toDouble();
        const double weight = db().scalar(QStringLiteral("select Risk_Weight from Risks where rowid = %1").arg(id)).toDouble();
        QVERIFY(qAbs(adjusted - factor * weight / average) < 1e-9);
    }

    // The influence action shows the windows the method needs, captioned
    // by their sub-type; a planned influence chosen in the grid recalculates.
    void influenceWindowsFollowTheMethod()
    {
        QVERIFY(start(0));
        QVERIFY(ShellFixture::chooseMethod(m_started, QStringLiteral("UCPT")));
        QAction *influence = m_started.window().action(QStringLiteral("ActShowInfluenceTable"));
        influence->trigger();
        QVERIFY(influence->isChecked());
        DockSites &docks = m_started.shell->docks();
        QVERIFY(docks.isShown(QStringLiteral("frmInfluence_A")));
        QVERIFY(docks.isShown(QStringLiteral("frmInfluence_B")));
        auto *a = qobject_cast<TableWindow *>(docks.window(QStringLiteral("frmInfluence_A")));
        auto *b = qobject_cast<TableWindow *>(docks.window(QStringLiteral("frmInfluence_B")));
        QVERIFY(a && b);
        const auto caption = [this](const QString &subType) {
            const Rows r = db().query(QStringLiteral("select Method_Name_Long, Influence_Name_Long from Influences_Type_L "
                                                     "where Influence_Sub_Type = '%1'").arg(subType));
            return QStringLiteral("%1 %2 Table").arg(r.value(0, 0).toString(), r.value(0, 1).toString());
        };
        QCOMPARE(a->windowTitle(), caption(QStringLiteral("UPRJ")));
        QCOMPARE(b->windowTitle(), caption(QStringLiteral("UPRD")));
        QCOMPARE(m_started.workspace().stateList().value(QStringLiteral("ActShowInfluenceTable.Checked")), QStringLiteral("Y"));
        QVERIFY(!b->navigator()->button(NavigatorButton::Insert));

        // A planned influence chosen in the first row.
        QVERIFY(a->model()->rowCount() > 0);
        clickCell(a, 0, column(a, QStringLiteral("l_Planned_Influence")));
        const QStringList choices = a->model()->data(a->grid()->currentIndex(), DatasetModel::LookupChoicesRole).toStringList();
        QVERIFY(choices.size() > 1);
        QVERIFY(chooseInCell(a, choices.last()));
        press(a, NavigatorButton::Post);
        QCOMPARE(a->dataset().state(), Dataset::State::Browse);
        const qint64 id = a->dataset().rowId(0);
        const Rows row = db().query(QStringLiteral("select Planned_Influence, Influence_Weight, Influence_Factor from Influences "
                                                   "where rowid = %1").arg(id));
        const Rows sum = db().query(QStringLiteral("select sum(Influence_Weight), count(*) from Influences where "
                                                   "Project_Index = %1 and Influence_Sub_Type = 'UPRJ'")
                                        .arg(m_started.workspace().currentProjectIndex()));
        const double average = std::nearbyint(sum.value(0, 0).toDouble()) / sum.value(0, 1).toDouble();
        QVERIFY(qAbs(row.value(0, 2).toDouble() - row.value(0, 0).toDouble() * row.value(0, 1).toDouble() / average / 100) < 1e-9);

        // An actual influence chosen can be taken back: the list offers an empty entry.
        clickCell(a, 0, column(a, QStringLiteral("l_Actual_Influence")));
        QVERIFY(chooseInCell(a, choices.last()));
        press(a, NavigatorButton::Post);
        QVERIFY(!db().scalar(QStringLiteral("select Actual_Influence from Influences where rowid = %1").arg(id)).isNull());
        clickCell(a, 0, column(a, QStringLiteral("l_Actual_Influence")));
        QVERIFY(chooseInCell(a, QString()));
        press(a, NavigatorButton::Post);
        QCOMPARE(a->dataset().state(), Dataset::State::Browse);
        QVERIFY(db().scalar(QStringLiteral("select Actual_Influence from Influences where rowid = %1").arg(id)).isNull());
        QCOMPARE(cell(a, 0, QStringLiteral("l_Actual_Influence")), QString());

        // Another method needs one window; the error method none, though the action stays on.
        QVERIFY(ShellFixture::chooseMethod(m_started, QStringLiteral("FCPT")));
        QVERIFY(docks.isShown(QStringLiteral("frmInfluence_A")));
        QVERIFY(!docks.isShown(QStringLiteral("frmInfluence_B")));
        QCOMPARE(a->windowTitle(), caption(QStringLiteral("FCPT")));
        QVERIFY(ShellFixture::chooseMethod(m_started, QStringLiteral("ERRO")));
        QVERIFY(!docks.isShown(QStringLiteral("frmInfluence_A")));
        QVERIFY(influence->isChecked());
        influence->trigger();
        QCOMPARE(m_started.workspace().stateList().value(QStringLiteral("ActShowInfluenceTable.Checked")), QStringLiteral("N"));
    }

    // Reset from the pop-up menu asks, empties the project's rows and, in a
    // factor window, brings the default rows back.
    // The pop-up menu's text printout writes the rows in the grid's columns,
    // in the order the user moved them to; the clipboard gets a picture of
    // the window, not its data.
    void printoutAndPictureFromTheWindow()
    {
        QVERIFY(start(3));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        QHeaderView *header = w->grid()->horizontalHeader();
        const int name = column(w, QStringLiteral("Object_Name"));
        const int methods = column(w, QStringLiteral("Nr_Methods"));
        header->moveSection(header->visualIndex(methods), 0);
        const QString methodsTitle = w->model()->headerData(methods, Qt::Horizontal).toString();
        const QString nameTitle = w->model()->headerData(name, Qt::Horizontal).toString();

        // The print selector's "to text files" mode: the window's own Print
        // writes its text file into the folder.
        QTemporaryDir out;
        OutputActions *output = OutputActions::of(m_started.window());
        QVERIFY(output);
        output->printTarget = u'@' + out.path() + u'/';
        QAction *print = w->action(DataTableAction::Print);
        QVERIFY(print && print->isEnabled());
        print->trigger();
        output->printTarget.clear();
        const QStringList written = QDir(out.path()).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        QFile text(out.filePath(written.first()));
        QVERIFY2(text.open(QIODevice::ReadOnly), qPrintable(statusBar().shownText()));
        const QString printed = QString::fromUtf8(text.readAll());
        const QString firstName = cell(w, 0, QStringLiteral("Object_Name"));
        QVERIFY2(printed.contains(firstName), qPrintable(printed));
        const QString headerLine = printed.split(u'\n').filter(nameTitle).value(0);
        QVERIFY2(headerLine.indexOf(methodsTitle) >= 0 && headerLine.indexOf(methodsTitle) < headerLine.indexOf(nameTitle),
                 qPrintable(headerLine));

        QGuiApplication::clipboard()->clear();
        QAction *picture = w->action(DataTableAction::PrintToClipboard);
        QVERIFY(picture && picture->isEnabled());
        picture->trigger();
        const QImage image = QGuiApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
    }

    void resetFromThePopupMenu()
    {
        QVERIFY(start(4));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        m_started.prompter->queueAnswer(true);
        w->action(DataTableAction::ResetTable)->trigger();
        QCOMPARE(m_started.prompter->texts().last(), QStringLiteral("Do you really want to delete 4 rows from Object Table ?"));
        QCOMPARE(w->model()->rowCount(), 0);
        QCOMPARE(count(QStringLiteral("select count(*) from Objects where Project_Index = %1")
                           .arg(m_started.workspace().currentProjectIndex())),
                 0);
    }

    // Boxes of a form bound to the fields of the current record: typing edits
    // the record, leaving a box stores its text, a refused text stays for
    // correction and stops the post, Escape empties the field, a post takes
    // what is still being typed, and the validation's focus request reaches
    // the box.
    void fieldBinderConnectsBoxesToTheRecord()
    {
        QVERIFY(start(2));
        SimpleGridLogic *logic = m_started.shell->tables().find(QStringLiteral("Objects"));
        QVERIFY(logic);
        m_started.shell->tables().show(*logic);
        Dataset &ds = logic->dataset();
        QWidget form;
        auto *name = new QLineEdit(&form);
        auto *keys = new QLineEdit(&form);
        auto *type = new QComboBox(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(name);
        layout->addWidget(keys);
        layout->addWidget(type);
        FieldBinder binder(ds, statusBar(), *m_started.prompter);
        binder.bind(name, QStringLiteral("Object_Name"));
        binder.bind(keys, QStringLiteral("Nr_Keys"));
        binder.bind(type, QStringLiteral("l_Object_Type"));
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(name->text(), QStringLiteral("Object 00001"));
        QCOMPARE(name->accessibleName(), QStringLiteral("Object Name"));
        QCOMPARE(name->maxLength(), 40);
        QCOMPARE(type->currentText(), ds.displayText(QStringLiteral("l_Object_Type")));
        ds.next();
        QCOMPARE(name->text(), QStringLiteral("Object 00002"));

        // A refused text.
        keys->setFocus();
        keys->selectAll();
        QTest::keyClicks(keys, QStringLiteral("abc"));
        QCOMPARE(ds.state(), Dataset::State::Edit);
        name->setFocus();
        const QString message = QStringLiteral("# Keys 'abc' is not a valid integer value");
        QCOMPARE(statusBar().shownText(), message);
        QCOMPARE(keys->text(), QStringLiteral("abc"));
        QVERIFY(binder.hasRefusedValues());
        statusBar().ClearMessages();
        QVERIFY(!runAction(*m_started.prompter, [&] { ds.post(); }));
        QCOMPARE(statusBar().shownText(), message);
        QCOMPARE(QApplication::focusWidget(), keys); // the refused box asks for the focus
        QCOMPARE(ds.state(), Dataset::State::Edit);

        // Escape empties the field; then the row posts.
        QTest::keyClick(keys, Qt::Key_Escape);
        QVERIFY(ds.isNull(QStringLiteral("Nr_Keys")));
        QCOMPARE(keys->text(), QString());
        QVERIFY(!binder.hasRefusedValues());
        QVERIFY(runAction(*m_started.prompter, [&] { ds.post(); }));
        QVERIFY(db().scalar(QStringLiteral("select Nr_Keys from Objects where Object_Name = 'Object 00002'")).isNull());

        // What is being typed goes with the post, and a choice of the list too.
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Renamed"));
        const QString otherType = type->itemText(type->count() - 1);
        type->setCurrentIndex(type->count() - 1);
        Q_EMIT type->activated(type->count() - 1);
        QCOMPARE(ds.value(QStringLiteral("l_Object_Type")).toString(), otherType);
        QVERIFY(runAction(*m_started.prompter, [&] { ds.post(); }));
        QCOMPARE(count(QStringLiteral("select count(*) from Objects where Object_Name = 'Renamed'")), 1);
        QCOMPARE(name->text(), QStringLiteral("Renamed"));

        ds.requestFocus(QStringLiteral("Nr_Keys"));
        QCOMPARE(QApplication::focusWidget(), keys);
    }

    // When a box counts as left: a Tab does; a menu or another window (a
    // message box) opened over the box does not, so neither its text nor its
    // exit check runs. A refusal, of the text or of the exit check, gives the
    // box the focus back, and the box the focus passes on its way back runs
    // no exit check of its own, so the refusal's message stays.
    void fieldBinderLeavesABoxOnlyForAnotherBox_data()
    {
        QTest::addColumn<QString>("typed");       // into the methods box
        QTest::addColumn<QStringList>("steps");   // "tab", "menu", "window"
        QTest::addColumn<int>("methodsChecks");   // exit checks of the methods box
        QTest::addColumn<int>("keysChecks");      // exit checks of the keys box
        QTest::addColumn<QString>("status");      // the status bar afterwards
        QTest::addColumn<QString>("focus");       // "methods" or "keys"
        QTest::addColumn<bool>("stored");         // the typed number reached the record
        const QString tooMany = QStringLiteral("# Methods too many");
        const QString notANumber = QStringLiteral("# Methods 'abc' is not a valid integer value");
        QTest::newRow("Tab leaves") << u"5"_s << QStringList{u"tab"_s} << 1 << 0 << u""_s << u"keys"_s << true;
        QTest::newRow("a menu does not") << u"5"_s << QStringList{u"menu"_s} << 0 << 0 << u""_s << u"methods"_s << false;
        QTest::newRow("another window does not") << u"5"_s << QStringList{u"window"_s} << 0 << 0 << u""_s << u"methods"_s << false;
        QTest::newRow("menu, then Tab") << u"5"_s << QStringList{u"menu"_s, u"tab"_s} << 1 << 0 << u""_s << u"keys"_s << true;
        QTest::newRow("exit check refuses") << u"500"_s << QStringList{u"tab"_s} << 1 << 0 << tooMany << u"methods"_s << true;
        QTest::newRow("exit check refuses, window over the message")
            << u"500"_s << QStringList{u"tab"_s, u"window"_s} << 1 << 0 << tooMany << u"methods"_s << true;
        QTest::newRow("text refused") << u"abc"_s << QStringList{u"tab"_s} << 0 << 0 << notANumber << u"methods"_s << false;
        QTest::newRow("refused text left again unchanged")
            << u"abc"_s << QStringList{u"tab"_s, u"tab"_s} << 0 << 0 << notANumber << u"methods"_s << false;
    }
    void fieldBinderLeavesABoxOnlyForAnotherBox()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, steps);
        QFETCH(int, methodsChecks);
        QFETCH(int, keysChecks);
        QFETCH(QString, status);
        QFETCH(QString, focus);
        QFETCH(bool, stored);
        QVERIFY(start(2));
        SimpleGridLogic *logic = m_started.shell->tables().find(QStringLiteral("Objects"));
        QVERIFY(logic);
        m_started.shell->tables().show(*logic);
        Dataset &ds = logic->dataset();
        // Checks as a form's boxes have them: a refusal asks for the focus
        // and stops with its message, a pass clears the status bar.
        int methodsRuns = 0;
        int keysRuns = 0;
        ds.setFieldExitRule(QStringLiteral("Nr_Methods"), [&](Dataset &d, const FieldDef &f) {
            ++methodsRuns;
            if (d.value(f.name).toInt() > 100) {
                d.requestFocus(f.name);
                statusBar().StopWithError(QStringLiteral("# Methods too many"));
            }
            statusBar().ClearMessages();
        });
        ds.setFieldExitRule(QStringLiteral("Nr_Keys"), [&](Dataset &, const FieldDef &) {
            ++keysRuns;
            statusBar().ClearMessages();
        });
        QWidget form;
        auto *methods = new QLineEdit(&form);
        auto *keys = new QLineEdit(&form);
        auto *layout = new QVBoxLayout(&form);
        layout->addWidget(methods);
        layout->addWidget(keys);
        FieldBinder binder(ds, statusBar(), *m_started.prompter);
        binder.bind(methods, QStringLiteral("Nr_Methods"));
        binder.bind(keys, QStringLiteral("Nr_Keys"));
        const QVariant before = ds.value(QStringLiteral("Nr_Methods"));
        QVERIFY(before.toString() != typed);
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        methods->setFocus(Qt::MouseFocusReason);
        methods->selectAll();
        QTest::keyClicks(methods, typed);
        QCOMPARE(ds.state(), Dataset::State::Edit);
        statusBar().ClearMessages();

        FocusOuts focusOuts(methods);
        for (const QString &step : steps) {
            const int outs = focusOuts.count;
            if (step == QLatin1String("tab")) {
                QTest::keyClick(focused(), Qt::Key_Tab);
            } else if (step == QLatin1String("menu")) {
                QMenu menu(&form);
                menu.addAction(QStringLiteral("Anything"));
                menu.popup(form.mapToGlobal(QPoint(5, 5)));
                QVERIFY(QTest::qWaitForWindowExposed(&menu));
                menu.close();
            } else if (step == QLatin1String("window")) {
                QWidget other;
                other.show();
                QApplication::setActiveWindow(&other);
                QVERIFY(QTest::qWaitForWindowActive(&other));
                other.close();
                QApplication::setActiveWindow(&form);
                QVERIFY(QTest::qWaitForWindowActive(&form));
            }
            QTest::qWait(20);
            // The box was left, or believed so, at every step.
            QVERIFY(focusOuts.count > outs || !methods->hasFocus());
        }

        QTRY_COMPARE(focused(), focus == QLatin1String("methods") ? static_cast<QWidget *>(methods) : keys);
        QCOMPARE(methodsRuns, methodsChecks);
        QCOMPARE(keysRuns, keysChecks);
        QCOMPARE(statusBar().shownText(), status);
        QCOMPARE(methods->text(), typed);
        QCOMPARE(ds.value(QStringLiteral("Nr_Methods")).toString(), stored ? typed : before.toString());
        QCOMPARE(binder.hasRefusedValues(), status == QLatin1String("# Methods 'abc' is not a valid integer value"));
        ds.cancel();
    }

    // A floating window passes its keys on to the main window (F1 asks for
    // help once), and its undock action offers to dock it back.
    void aFloatingWindowPassesItsKeysToTheMainWindow()
    {
        QVERIFY(start(1));
        TableWindow *w = show(QStringLiteral("ActShowObjects"), QStringLiteral("frmObjectsDG"));
        QVERIFY(w);
        QCOMPARE(w->action(DataTableAction::Undock)->text(), QStringLiteral("Undock table"));
        const auto helpMessages = [this] {
            int n = 0;
            for (const QString &t : m_started.prompter->texts())
                n += t.startsWith(QLatin1String("The help page")) ? 1 : 0;
            return n;
        };
        // Docked, the main window sees the key itself.
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_F1);
        QCOMPARE(helpMessages(), 1);

        w->action(DataTableAction::Undock)->trigger();
        QVERIFY(m_started.shell->docks().isFloating(QStringLiteral("frmObjectsDG")));
        QVERIFY(w->isWindow());
        QCOMPARE(w->action(DataTableAction::Undock)->text(), QStringLiteral("Dock table into default position"));
        // The user clicks into the floating window.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->grid()->setFocus();
        QCOMPARE(QApplication::focusWidget(), w->grid());
        QTest::keyClick(w->grid(), Qt::Key_F1);
        QCOMPARE(helpMessages(), 2);

        w->action(DataTableAction::Undock)->trigger();
        QCOMPARE(m_started.shell->docks().siteOf(QStringLiteral("frmObjectsDG")), QStringLiteral("PageControlProject"));
        QCOMPARE(w->action(DataTableAction::Undock)->text(), QStringLiteral("Undock table"));
    }

    // --- the incremental-search combo box ---------------------------------------

    // Entries Alpha, Beta, Alphabet; keys typed into the box; what it shows.
    void incComboSearch_data()
    {
        QTest::addColumn<QStringList>("keys"); // texts typed; "<BS>" and "<ESC>" for those keys
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QStringList>("listed"); // the entries the opened list shows
        const QStringList all{u"Alpha"_s, u"Beta"_s, u"Alphabet"_s};
        QTest::newRow("prefix completes") << QStringList{u"Al"_s} << "Alpha" << "pha" << "Al" << all;
        QTest::newRow("prefix, other entry") << QStringList{u"b"_s} << "Beta" << "eta" << "b" << all;
        QTest::newRow("prefix letter case ignored") << QStringList{u"ALPHAB"_s} << "Alphabet" << "et" << "ALPHAB" << all;
        QTest::newRow("failed key falls back") << QStringList{u"Alx"_s} << "Alpha" << "pha" << "Al" << all;
        QTest::newRow("backspace takes back a key") << QStringList{u"Alphab"_s, u"<BS>"_s} << "Alpha" << "" << "Alpha" << all;
        // Letter case is ignored: "Beta" contains "bet" and comes first.
        QTest::newRow("substring") << QStringList{u"*bet"_s} << "Beta" << "Bet" << "*bet" << QStringList{u"Beta"_s, u"Alphabet"_s};
        QTest::newRow("substring, only one") << QStringList{u"*habe"_s} << "Alphabet" << "habe" << "*habe"
                                              << QStringList{u"Alphabet"_s};
        QTest::newRow("substring, first containing") << QStringList{u"*ph"_s} << "Alpha" << "ph" << "*ph"
                                                      << QStringList{u"Alpha"_s, u"Alphabet"_s};
        QTest::newRow("substring failed key falls back") << QStringList{u"*etx"_s} << "Beta" << "et" << "*et"
                                                          << QStringList{u"Beta"_s, u"Alphabet"_s};
        QTest::newRow("substring backspace") << QStringList{u"*habe"_s, u"<BS>"_s} << "Alphabet" << "hab" << "*hab"
                                              << QStringList{u"Alphabet"_s};
        QTest::newRow("escape empties") << QStringList{u"*bet"_s, u"<ESC>"_s} << "" << "" << "" << all;
    }
    void incComboSearch()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(QString, searchText);
        QFETCH(QStringList, listed);
        QWidget host;
        auto *combo = new TIncCombo(&host);
        combo->Fill({{QStringLiteral("Alpha"), QStringLiteral("1")},
                     {QStringLiteral("Beta"), QStringLiteral("2")},
                     {QStringLiteral("Alphabet"), QStringLiteral("3")}});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        combo->setFocus();
        QCOMPARE(combo->currentText(), QStringLiteral("Alpha")); // Fill selects the first entry
        for (const QString &k : keys) {
            if (k == QLatin1String("<BS>"))
                QTest::keyClick(focused(), Qt::Key_Backspace);
            else if (k == QLatin1String("<ESC>"))
                QTest::keyClick(focused(), Qt::Key_Escape);
            else
                QTest::keyClicks(focused(), k);
        }
        QCOMPARE(combo->currentText(), text);
        QCOMPARE(combo->lineEdit()->selectedText(), selected);
        QCOMPARE(combo->searchText(), searchText);
        combo->showPopup();
        QCOMPARE(shownEntries(combo), listed);
        combo->hidePopup();
        QCOMPARE(shownEntries(combo), all3()); // the whole list comes back
    }

    // Entries and their second values.
    void incComboEntries()
    {
        TIncCombo combo;
        combo.Fill({{QStringLiteral("A"), QStringLiteral("10")}, {QStringLiteral("B"), QStringLiteral("20")}});
        QCOMPARE(combo.secondInd(), QStringLiteral("10"));
        combo.setSecondInd(QStringLiteral("20"));
        QCOMPARE(combo.currentText(), QStringLiteral("B"));
        combo.setSecondInd(QStringLiteral("30"));
        QCOMPARE(combo.currentText(), QStringLiteral("B"));
        combo.AddItem(QStringLiteral("B  "), QStringLiteral("21"));
        combo.AddItem(QStringLiteral("b"), QStringLiteral("22"));
        QCOMPARE(combo.entryTexts(), QStringList({u"A"_s, u"B"_s}));
        combo.AddItem(QStringLiteral("Cc  "), QStringLiteral("30"));
        QCOMPARE(combo.entryTexts(), QStringList({u"A"_s, u"B"_s, u"Cc"_s}));
        QCOMPARE(combo.toolTip(), TIncCombo::Hint);
        QVERIFY(!combo.accessibleName().isEmpty());
        combo.setClearBeforeFill(true);
        QCOMPARE(combo.count(), 0);
    }

    // A click on an entry of the narrowed list chooses that entry, at its
    // position in the full list.
    void incComboChoiceFromNarrowedList()
    {
        QWidget host;
        auto *combo = new TIncCombo(&host);
        combo->Fill({{QStringLiteral("Alpha"), QStringLiteral("1")},
                     {QStringLiteral("Beta"), QStringLiteral("2")},
                     {QStringLiteral("Alphabet"), QStringLiteral("3")}});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        combo->setFocus();
        QTest::keyClicks(focused(), QStringLiteral("*et"));
        QCOMPARE(combo->currentText(), QStringLiteral("Beta"));
        QSignalSpy chosen(combo, &QComboBox::activated);
        combo->showPopup();
        QCOMPARE(shownEntries(combo), QStringList({u"Beta"_s, u"Alphabet"_s}));
        QAbstractItemView *list = combo->view();
        QVERIFY(QTest::qWaitForWindowExposed(list->window()));
        const QRect alphabet = list->visualRect(combo->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, alphabet.center());
        QTRY_COMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 2);
        QCOMPARE(combo->currentText(), QStringLiteral("Alphabet"));
        QCOMPARE(combo->secondInd(), QStringLiteral("3"));
        QCOMPARE(shownEntries(combo), all3());
        QTRY_COMPARE(combo->searchText(), QString()); // back to prefix search
    }
};

QUORIMET_GUI_TEST_MAIN(TestTableWindows)
#include "tst_gui_table_windows.moc"
