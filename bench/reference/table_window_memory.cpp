// The bound for a grid window's memory: a bare QTableView over the smallest
// model that holds the same rows, written against Qt and the sqlite3 C API
// only. It reads the rows a statement selects (the one the benchmark gives,
// the statement the grid window's rows come from), keeps every cell's text as
// the engine gives it in UTF-8, all rows in one block of bytes with a length
// before each cell and one offset per row (no object per row or cell), turns
// a cell into a QString only when the view asks for it, shows them, waits for
// the first painted frame and prints the heap the rows, model and view took,
// in bytes per row, and the time from preparing the statement to the first
// painted frame. The window is up before either is measured (in the system's
// benchmark the window is made in the measured part), so both are bounds.
//
// usage: reference_table_window_memory <database file> <select statement>
// prints: rows=<n> heap_bytes=<b> bytes_per_row=<b/n> open_ms=<t>

#include <sqlite3.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTableView>

#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

class RowsModel : public QAbstractTableModel
{
public:
    // Per cell: its length plus one in one byte (0: null), or 0xFF and four
    // bytes for a length from 254 on; then the text's bytes.
    std::vector<char> bytes;
    std::vector<std::uint32_t> rowStart;
    int columns = 0;

    void appendCell(const char *text, int length)
    {
        if (!text) {
            bytes.push_back(0);
            return;
        }
        if (length < 0xFE) {
            bytes.push_back(char(length + 1));
        } else {
            bytes.push_back(char(0xFF));
            const std::uint32_t n = std::uint32_t(length);
            const char *at = reinterpret_cast<const char *>(&n);
            bytes.insert(bytes.end(), at, at + sizeof n);
        }
        bytes.insert(bytes.end(), text, text + length);
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(rowStart.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        const char *p = bytes.data() + rowStart[std::size_t(index.row())];
        for (int c = 0;; ++c) {
            const auto first = std::uint8_t(*p++);
            std::uint32_t length = first == 0 ? 0 : first - 1u;
            if (first == 0xFF) {
                std::memcpy(&length, p, sizeof length);
                p += sizeof length;
            }
            if (c == index.column())
                return first == 0 ? QString() : QString::fromUtf8(p, qsizetype(length));
            p += length;
        }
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
    // The window and its grid exist before the rows are read, as in the
    // system's benchmark, where the main window is already up.
    QTableView view;
    view.resize(900, 600);
    view.show();
    QCoreApplication::processEvents();

    const std::size_t before = heapInUse();
    QElapsedTimer opening;
    opening.start();
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, argv[2], -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return 1;
    }
    auto *model = new RowsModel;
    model->columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (model->bytes.size() > UINT32_MAX) {
            std::fprintf(stderr, "more than 4 GB of rows\n");
            return 1;
        }
        model->rowStart.push_back(std::uint32_t(model->bytes.size()));
        for (int c = 0; c < model->columns; ++c) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
            model->appendCell(text, sqlite3_column_bytes(stmt, c));
        }
    }
    // Held as tightly as it can be: the blocks' spare room given back.
    model->bytes.shrink_to_fit();
    model->rowStart.shrink_to_fit();
    sqlite3_finalize(stmt);
    PaintWatcher watcher;
    view.viewport()->installEventFilter(&watcher);
    view.setModel(model);
    QElapsedTimer timer;
    timer.start();
    while (watcher.paints == 0 && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double openMs = opening.nsecsElapsed() / 1e6;
    const std::size_t after = heapInUse();
    const std::size_t rows = model->rowStart.size();
    const double perRow = rows ? double(after - before) / double(rows) : 0;
    std::printf("rows=%zu heap_bytes=%zu bytes_per_row=%.1f open_ms=%.2f\n", rows, after - before, perRow, openMs);
    view.setModel(nullptr);
    delete model;
    sqlite3_close(db);
    return 0;
}
