// The bound for a grid window's memory: a bare QTableView over the smallest
// model that holds the same rows, written against Qt and the sqlite3 C API
// only. It reads the rows a statement selects (the one the benchmark gives,
// the statement the grid window's rows come from), one QString per cell as a
// read-only grid needs them, shows them, waits for the first painted frame
// and prints the heap the rows, model and view took, in bytes per row.
//
// usage: reference_table_window_memory <database file> <select statement>
// prints: rows=<n> heap_bytes=<b> bytes_per_row=<b/n>

#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QTableView>

#include <malloc.h>

#include <cstdio>
#include <vector>

namespace {

class RowsModel : public QAbstractTableModel
{
public:
    std::vector<QStringList> rows;
    int columns = 0;

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return rows[std::size_t(index.row())].value(index.column());
    }
};

class PaintWatcher : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <database file> <select statement>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    // The window and its grid exist before the rows are read, as in the
    // system's benchmark, where the main window is already up.
    QTableView view;
    view.resize(900, 600);
    view.show();
    QCoreApplication::processEvents();

    const std::size_t before = heapInUse();
    auto *model = new RowsModel;
    model->columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        row.reserve(model->columns);
        for (int c = 0; c < model->columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            row.append(text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)) : QString());
        }
        model->rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    PaintWatcher watcher;
    view.viewport()->installEventFilter(&watcher);
    view.setModel(model);
    QElapsedTimer timer;
    timer.start();
    while (watcher.paints == 0 && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const std::size_t after = heapInUse();
    const std::size_t rows = model->rows.size();
    const double perRow = rows ? double(after - before) / double(rows) : 0;
    std::printf("rows=%zu heap_bytes=%zu bytes_per_row=%.1f\n", rows, after - before, perRow);
    view.setModel(nullptr);
    delete model;
    sqlite3_close(db);
    return 0;
}
