// The full start's reference: a bare Qt Widgets program that opens the same
// database file, reads the same rows of the same project as the desktop
// program's start-up shows, and shows them in the same arrangement: a main
// window of the same size whose two rows of splitters hold the four page
// controls, each window a tab of the page control the desktop docks it into,
// the same tab in front. Every window is a QTableView over a QSqlQueryModel
// that has fetched all its rows (the desktop reads every row of the windows it
// shows): the grids over the project's rows (lookup codes shown by their long
// names through the code tables), the product/project record as one row, the
// results window's system quantities as the five counts it shows, and the
// productivity experience of the project's type and technology in the first
// size unit.
//
// Usage: reference_startup DATABASE_FILE PROJECT_INDEX WIDTH HEIGHT
// Prints, once the window with every grid has been painted:
//   shown N APP MADE DISPLAY PAINT FIRSTPAINT   (ms since main began)
//   layout SITE:NAME:FRONT:ROWS:FIRST:LAST ...

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMainWindow>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>

#include <cstdio>
#include <cstdlib>

namespace {

struct Page
{
    const char *site;
    const char *name;
    const char *caption;
    const char *sql; // one parameter: the project's index
    bool front;
};

// In the order the desktop's page controls hold them.
const Page Pages[] = {
    {"PageControlProject", "frmProductProjects", "Product/Project data",
     "select * from ProductProjects where Project_Index = ?", true},
    {"PageControlProject", "frmActorsDG", "Actors Table",
     "select a.Actor_Name, (select t.Actors_Name_Long from Actors_Type_L t where t.Actors_Name_Short = a.Actor_Type), "
     "a.Nr_Roles, a.Nr_Views, a.Change_Rate from Actors a where a.Project_Index = ? "
     "order by a.Project_Index, a.Actor_Name, a.rowid",
     false},
    {"PageControlProject", "frmObjectsDG", "Object Table",
     "select o.Object_Name, (select t.Object_Name_Long from Objects_Type_L t where t.Object_Name_Short = o.Object_Type), "
     "o.Nr_Relations, o.Nr_Methods, o.Nr_Keys, o.Nr_Attributes, o.Change_Rate from Objects o where o.Project_Index = ? "
     "order by o.Project_Index, o.Object_Name, o.rowid",
     false},
    {"PageControlProject", "frmComponentsDG", "Component Table",
     "select c.Component_Name, (select t.Component_Name_Long from Components_Type_L t "
     "where t.Component_Name_Short = c.Component_Type), c.Nr_Locs, c.Nr_Stmts, c.Nr_Functs, c.Nr_Branches, "
     "c.Change_Rate from Components c where c.Project_Index = ? order by c.Project_Index, c.Component_Name, c.rowid",
     false},
    {"PageControlProject", "frmQualityDg", "Quality Table",
     "select q.Quality_Name, (select t.Quality_Name_Long from Qualitys_Type_L t where t.Quality_Name_Short = q.Quality_Type), "
     "q.Weight, q.Median_Score, q.Planned_Score, q.Actual_Score, q.Adjustment_Factor, q.W_Adjustment_Factor "
     "from Qualitys q where q.Project_Index = ? order by q.Internal_Index",
     false},
    {"PageControlRow_2_1", "frmCalculation", "Calculation results",
     "with p(i) as (select ?) "
     "select 'UseCases', count(*) from Use_Cases, p where Project_Index = p.i "
     "union all select 'Objects', count(*) from Objects, p where Project_Index = p.i "
     "union all select 'Interfaces', count(*) from Interfaces, p where Project_Index = p.i "
     "union all select 'Components', count(*) from Components, p where Project_Index = p.i "
     "union all select 'Test Cases', count(*) from TestCases, p where Project_Index = p.i",
     true},
    {"PageControlRow_2_2", "frmResourcesDG", "Resource Table",
     "select r.Resource_Name, (select t.Resource_Name_Long from Resources_Type_L t "
     "where t.Resource_Name_Short = r.Resource_Type), r.Dependability, r.Availability, r.Relative_Value, "
     "r.Cost_Factor, r.Adjustment_Factor from Resources r where r.Project_Index = ? "
     "order by r.Project_Index, r.Resource_Name, r.rowid",
     true},
    {"PageControlRow_2_2", "frmProductivityDG", "Productivity Table",
     "select p.Productivity_Type, (select t.Project_Type_Long from Projects_Type_L t "
     "where t.Project_Type_Short = p.Project_Type), (select t.Project_Technology_Long from Project_Technology_L t "
     "where t.Project_Technology_Short = p.Project_Technology), p.Productivity_Name, p.Nr_Units, p.Nr_Person_Months, "
     "p.Nr_Calender_Months, p.Total_Costs from Productivitys p join ProductProjects j on j.Project_Index = ? "
     "and p.Project_Type = j.Project_Type and p.Project_Technology = j.Project_Technology "
     "where p.Productivity_Type = (select min(Productivity_Name_Short) from Productivitys_Type_L) "
     "order by p.Productivity_Name, p.Productivity_Type, p.Project_Type, p.Project_Technology, p.rowid",
     false},
};

// Notes when the window's first paint began and how many paints it had.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, const QElapsedTimer &clock) : m_clock(clock) { widget->installEventFilter(this); }
    int count = 0;
    qint64 firstNs = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (count == 0)
                firstNs = m_clock.nsecsElapsed();
            ++count;
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

QTabWidget *pageControl(const char *name, QWidget *parent)
{
    auto *tabs = new QTabWidget(parent);
    tabs->setObjectName(QString::fromLatin1(name));
    return tabs;
}

QString cell(const QSqlQueryModel &model, int row)
{
    QString text = model.data(model.index(row, 0)).toString();
    text.replace(u' ', u'_');
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: reference_startup DATABASE_FILE PROJECT_INDEX WIDTH HEIGHT\n");
        return 2;
    }
    QElapsedTimer phases;
    phases.start();
    QApplication app(argc, argv);
    const double appMs = phases.nsecsElapsed() / 1e6;
    const int project = std::atoi(argv[2]);

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        return 1;
    }

    // The window and its arrangement: two rows, the upper one the import
    // panel beside the project's page control, the lower one two page
    // controls side by side.
    QMainWindow window;
    window.resize(std::atoi(argv[3]), std::atoi(argv[4]));
    auto *rows = new QSplitter(Qt::Vertical);
    auto *upper = new QSplitter(Qt::Horizontal, rows);
    QTabWidget *import = pageControl("PageControlImport", upper);
    import->addTab(new QListView, QStringLiteral("Import files"));
    QTabWidget *projectPage = pageControl("PageControlProject", upper);
    auto *lower = new QSplitter(Qt::Horizontal, rows);
    QTabWidget *left = pageControl("PageControlRow_2_1", lower);
    QTabWidget *right = pageControl("PageControlRow_2_2", lower);
    upper->setStretchFactor(1, 1);
    rows->setStretchFactor(1, 1);
    rows->setSizes({300, window.height() - 300});
    upper->setSizes({320, window.width() - 320});
    lower->setSizes({window.width() / 2, window.width() / 2});
    window.setCentralWidget(rows);
    const QList<QTabWidget *> sites{import, projectPage, left, right};
    const auto siteNamed = [&](const char *name) {
        for (QTabWidget *s : sites)
            if (s->objectName() == QLatin1String(name))
                return s;
        return projectPage;
    };
    const double madeMs = phases.nsecsElapsed() / 1e6;

    // The rows, every one fetched, each into its grid.
    QList<QSqlQueryModel *> models;
    for (const Page &page : Pages) {
        QSqlQuery query(db);
        if (!query.prepare(QString::fromLatin1(page.sql))) {
            std::fprintf(stderr, "%s: %s\n", page.name, qPrintable(query.lastError().text()));
            return 1;
        }
        query.addBindValue(project);
        if (!query.exec()) {
            std::fprintf(stderr, "%s: %s\n", page.name, qPrintable(query.lastError().text()));
            return 1;
        }
        auto *model = new QSqlQueryModel(&window);
        model->setQuery(std::move(query));
        while (model->canFetchMore())
            model->fetchMore();
        models << model;
        auto *grid = new QTableView;
        grid->setObjectName(QString::fromLatin1(page.name));
        grid->setModel(model);
        QTabWidget *site = siteNamed(page.site);
        const int tab = site->addTab(grid, QString::fromLatin1(page.caption));
        if (page.front)
            site->setCurrentIndex(tab);
    }
    const double displayMs = phases.nsecsElapsed() / 1e6;

    PaintWatch paints(&window, phases);
    window.show();
    while (paints.count == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double paintMs = phases.nsecsElapsed() / 1e6;

    std::printf("shown %d %.1f %.1f %.1f %.1f %.1f\n", int(models.size()), appMs, madeMs, displayMs, paintMs,
                paints.firstNs / 1e6);
    std::printf("layout");
    for (QTabWidget *site : sites) {
        for (int i = 0; i < site->count(); ++i) {
            auto *grid = qobject_cast<QTableView *>(site->widget(i));
            auto *model = grid ? qobject_cast<QSqlQueryModel *>(grid->model()) : nullptr;
            std::printf(" %s:%s:%d", qPrintable(site->objectName()),
                        qPrintable(grid ? grid->objectName() : QStringLiteral("TabSheetImportFiles")),
                        i == site->currentIndex() ? 1 : 0);
            if (model)
                std::printf(":%d:%s:%s", model->rowCount(), qPrintable(cell(*model, 0)),
                            qPrintable(cell(*model, model->rowCount() - 1)));
            else
                std::printf(":-1");
        }
    }
    std::printf("\n");
    if (!qEnvironmentVariableIsEmpty("QUORIMET_BENCH_SHOT"))
        window.grab().save(qEnvironmentVariable("QUORIMET_BENCH_SHOT"));
    std::fflush(stdout);
    std::_Exit(0);
}
