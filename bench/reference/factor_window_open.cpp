// The factor windows' opening reference: a bare Qt Widgets program that opens
// the same database file, shows a main window with one page control, and then,
// timed, opens a grid over the same rows of the same table of the same project
// as the desktop's quality or risk window shows (its grid columns, the type
// code shown by its long name through the code table, in the window's order),
// docked as the front tab of the page control with the desktop grid's size,
// until the grid has been painted. With "all" the model fetches every row
// first, as the desktop reads every row; with "lazy" it keeps
// QSqlQueryModel's own fetching, which reads a block and more on scrolling.
//
// Usage: reference_factor_window_open DATABASE_FILE PROJECT_INDEX quality|risks all|lazy WIDTH HEIGHT
// Prints: opened MS ROWS FIRST LAST WIDTH HEIGHT   (ROWS: the rows the model holds)

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char *const QualityRows =
    "select q.Quality_Name, (select t.Quality_Name_Long from Qualitys_Type_L t where t.Quality_Name_Short = q.Quality_Type), "
    "q.Weight, q.Median_Score, q.Planned_Score, q.Actual_Score, q.Adjustment_Factor, q.W_Adjustment_Factor "
    "from Qualitys q where q.Project_Index = ? order by q.Internal_Index";

const char *const RiskRows =
    "select r.Risk_Name, (select t.Risk_Name_Long from Risks_Type_L t where t.Risk_Name_Short = r.Risk_Type), "
    "r.Risk_Weight, r.Risk_Exposure, r.Risk_Probability, r.Risk_Reduction, r.Adj_Risk_Factor "
    "from Risks r where r.Project_Index = ? order by r.Project_Index, r.Risk_Name, r.rowid";

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

void waitForPaint(const PaintWatch &watch)
{
    const int before = watch.count;
    QElapsedTimer limit;
    limit.start();
    while (watch.count == before && limit.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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
    if (argc < 7) {
        std::fprintf(stderr, "usage: reference_factor_window_open DATABASE_FILE PROJECT_INDEX quality|risks all|lazy "
                             "WIDTH HEIGHT\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int project = std::atoi(argv[2]);
    const bool risks = std::strcmp(argv[3], "risks") == 0;
    const bool all = std::strcmp(argv[4], "all") == 0;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        return 1;
    }

    // The program as it stands before the window is opened: shown, painted.
    QMainWindow window;
    auto *site = new QTabWidget;
    site->addTab(new QWidget, QStringLiteral("Product/Project data"));
    window.setCentralWidget(site);
    PaintWatch windowPaints(&window);
    window.show();
    waitForPaint(windowPaints);

    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(db);
    if (!query.prepare(QString::fromLatin1(risks ? RiskRows : QualityRows))) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return 1;
    }
    query.addBindValue(project);
    if (!query.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return 1;
    }
    auto *model = new QSqlQueryModel(&window);
    model->setQuery(std::move(query));
    if (all) {
        while (model->canFetchMore())
            model->fetchMore();
    }
    auto *grid = new QTableView;
    grid->setModel(model);
    grid->setFixedSize(std::atoi(argv[5]), std::atoi(argv[6]));
    PaintWatch gridPaints(grid->viewport());
    site->setCurrentIndex(site->addTab(grid, QString::fromLatin1(risks ? "Risk Table" : "Quality Table")));
    waitForPaint(gridPaints);
    const double ms = timer.nsecsElapsed() / 1e6;

    std::printf("opened %.2f %d %s %s %d %d\n", ms, model->rowCount(), qPrintable(cell(*model, 0)),
                qPrintable(cell(*model, model->rowCount() - 1)), grid->width(), grid->height());
    std::fflush(stdout);
    std::_Exit(0);
}
