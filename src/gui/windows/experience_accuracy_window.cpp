/*
 * Judges the experience table cell by cell and draws the selected cell on a log-log chart. refresh
 * reads and judges the cells, stores them in m_cells and fills the table so that table row r is
 * m_cells[r]; selecting a row leads to showCell, which draws from the same list. m_chosen holds
 * the row last drawn and serves both to skip needless redraws and to find the user's cell again
 * after a refresh. The constructor reads no data, so a caller has to call refresh before there is
 * a cell to select.
 */
#include "windows/experience_accuracy_window.h"

#include "accuracy/experience_cells.h"
#include "estimation/productivity_interpolation.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quorimet {

namespace {

// A dash marks a measure that is NaN or infinite, which keeps it apart from a true 0.00.
QString figure(double value, int decimals = 2)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// refresh lists its texts in this order and addresses columns by number: 4 is the thin mark, and 3
// to 17 are aligned right. A column inserted here shifts those numbers.
const QStringList Headers{
    QStringLiteral("Unit"),          QStringLiteral("Type"),          QStringLiteral("Technology"),
    QStringLiteral("Rows"),          QStringLiteral("Thin"),          QStringLiteral("Interpolation MMRE"),
    QStringLiteral("MdMRE"),         QStringLiteral("PRED(25)"),      QStringLiteral("Bias"),
    QStringLiteral("P10-P90 coverage"), QStringLiteral("Fitted MMRE"), QStringLiteral("Fitted MdMRE"),
    QStringLiteral("Fitted PRED(25)"), QStringLiteral("Fitted bias"), QStringLiteral("Fitted coverage"),
    QStringLiteral("a"),             QStringLiteral("b"),             QStringLiteral("sd"),
    QStringLiteral("Outliers"),
};

} // namespace

ExperienceAccuracyWindow::ExperienceAccuracyWindow(std::function<Database &()> database, QWidget *parent)
    : QWidget(parent), m_database(std::move(database))
{
    setObjectName(ComponentName);
    setWindowTitle(Caption);
    setAccessibleName(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto *refreshButton = new QPushButton(QStringLiteral("Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("BtnRefreshAccuracy"));
    refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    refreshButton->setToolTip(QStringLiteral("Read the productivity table again"));
    connect(refreshButton, &QPushButton::clicked, this, [this] { refresh(); });
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("LAccuracyNote"));
    m_note->setWordWrap(true);
    buttons->addWidget(m_note, 1);
    buttons->addWidget(refreshButton);
    layout->addLayout(buttons);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    m_table = new QTableWidget(0, int(Headers.size()), splitter);
    m_table->setObjectName(QStringLiteral("GridAccuracyCells"));
    m_table->setAccessibleName(QStringLiteral("Experience cells"));
    m_table->setHorizontalHeaderLabels(Headers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // The signal also fires when only the column changes; showCell then finds the same row and
    // returns at once.
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row) { showCell(row); });

    auto *chart = new QChart;
    chart->setTitle(QStringLiteral("Choose a cell"));
    m_chartView = new QChartView(chart, splitter);
    m_chartView->setObjectName(QStringLiteral("ChartAccuracy"));
    m_chartView->setAccessibleName(QStringLiteral("Accuracy chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumHeight(260);
    splitter->addWidget(m_table);
    splitter->addWidget(m_chartView);
    layout->addWidget(splitter, 1);
    resize(900, 640);
}

QChart *ExperienceAccuracyWindow::chart() const
{
    return m_chartView->chart();
}

void ExperienceAccuracyWindow::refresh()
{
    // The cell is remembered by key and not by row, because the rows read next may add, drop or
    // reorder cells. With no valid row the key stays empty.
    const CellKey chosen = m_chosen >= 0 && m_chosen < m_cells.size() ? m_cells.at(m_chosen).key : CellKey{};
    // m_cells is replaced before the table is touched. Changing the row count can move the current
    // cell and so call showCell, which must already find the new list.
    m_cells = experienceAccuracy(readExperienceCells(m_database()));
    m_table->setRowCount(int(m_cells.size()));
    for (int r = 0; r < m_cells.size(); ++r) {
        const CellAccuracy &c = m_cells.at(r);
        const QStringList texts{c.key.unit.trimmed(),
                                c.key.projectType.trimmed(),
                                c.key.technology.trimmed(),
                                QString::number(c.rows.size()),
                                c.thin ? QStringLiteral("thin") : QString(),
                                figure(c.interpolation.mmre),
                                figure(c.interpolation.mdmre),
                                figure(c.interpolation.pred25),
                                figure(c.interpolation.bias),
                                figure(c.interpolation.coverage),
                                figure(c.fitted.mmre),
                                figure(c.fitted.mdmre),
                                figure(c.fitted.pred25),
                                figure(c.fitted.bias),
                                figure(c.fitted.coverage),
                                figure(c.line.a, 4),
                                figure(c.line.b, 3),
                                figure(c.line.sd, 3),
                                c.outliers.join(QStringLiteral(", "))};
        for (int col = 0; col < texts.size(); ++col) {
            auto *item = new QTableWidgetItem(texts.at(col));
            if (col >= 3 && col < 18)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c.thin && col == 4)
                item->setToolTip(QStringLiteral("Fewer than %1 rows: the fitted line and the ranges use every row "
                                                "of the size unit")
                                     .arg(ThinCellRows));
            m_table->setItem(r, col, item);
        }
    }
    m_table->resizeColumnsToContents();
    m_note->setText(m_cells.isEmpty()
                        ? QStringLiteral("The productivity table holds no experience rows.")
                        : QStringLiteral("Each row of a cell estimated from the others. MMRE and MdMRE: mean and "
                                         "median relative error; PRED(25): share within 25%; bias: median "
                                         "estimate / actual; coverage: share inside its P10-P90 range."));
    // Forgetting the drawn row makes showCell draw again even if the same row is selected, since
    // its data may have changed.
    m_chosen = -1;
    // The user's cell is tried first and the first row is the fallback. An empty table calls
    // showCell(-1), which clears the chart.
    if (!selectCell(chosen) && !m_cells.isEmpty())
        m_table->setCurrentCell(0, 0);
    else if (m_cells.isEmpty())
        showCell(-1);
}

bool ExperienceAccuracyWindow::selectCell(const CellKey &key)
{
    for (int r = 0; r < m_cells.size(); ++r)
        if (m_cells.at(r).key.unit.trimmed() == key.unit.trimmed() && m_cells.at(r).key.projectType == key.projectType
            && m_cells.at(r).key.technology == key.technology) {
            m_table->setCurrentCell(r, 0);
            // setCurrentCell emits no signal if that cell is already current, so the chart is
            // asked for directly. If the signal did come, this second call returns early.
            showCell(r);
            return true;
        }
    return false;
}

void ExperienceAccuracyWindow::showCell(int row)
{
    // A negative row is let through even when m_chosen is negative as well, so that showCell(-1)
    // always clears the chart.
    if (row == m_chosen && row >= 0)
        return;
    m_chosen = row;
    QChart *chart = m_chartView->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    if (row < 0 || row >= m_cells.size()) {
        chart->setTitle(QStringLiteral("Choose a cell"));
        return;
    }
    const CellAccuracy &c = m_cells.at(row);
    chart->setTitle(QStringLiteral("%1 %2 %3: person-months against units (log-log)")
                        .arg(c.key.unit.trimmed(), c.key.projectType.trimmed(), c.key.technology.trimmed()));

    auto *rows = new QScatterSeries;
    rows->setName(QStringLiteral("Experience rows"));
    rows->setMarkerSize(8);
    rows->setColor(Qt::darkGreen);
    auto *outliers = new QScatterSeries;
    outliers->setName(QStringLiteral("Outliers"));
    outliers->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    outliers->setMarkerSize(11);
    outliers->setColor(Qt::red);
    // Only positive values reach these limits, so 0 can mean "none yet". Units of 120, 80 and 300
    // take low from 120 to 80 and high from 120 to 300.
    double low = 0.0, high = 0.0, lowY = 0.0, highY = 0.0;
    QList<std::pair<double, double>> values;
    for (const RowAccuracy &r : c.rows) {
        // Appended before the check for positive values: experiencePoints gets all rows of the
        // cell, and points the axes cannot show are dropped only when drawing.
        values.append({r.row.units, r.row.personMonths});
        if (!(r.row.units > 0.0) || !(r.row.personMonths > 0.0))
            continue; // a logarithmic axis has no place for 0
        (r.outlier ? outliers : rows)->append(r.row.units, r.row.personMonths);
        low = low > 0.0 ? std::min(low, r.row.units) : r.row.units;
        high = std::max(high, r.row.units);
        lowY = lowY > 0.0 ? std::min(lowY, r.row.personMonths) : r.row.personMonths;
        highY = std::max(highY, r.row.personMonths);
    }
    QList<QAbstractSeries *> series;
    // The interpolation line through the points the run reads.
    auto *interpolation = new QLineSeries;
    interpolation->setName(QStringLiteral("Interpolation"));
    interpolation->setColor(Qt::darkGreen);
    for (const ExperiencePoint &p : experiencePoints(values))
        if (p.x > 0 && p.y > 0)
            interpolation->append(double(p.x), p.y);
    // high above 0 means at least one row was plotted, so low is above 0 too and the division and
    // logarithmic steps below are defined.
    if (high > 0.0 && c.line.valid()) {
        auto *fitted = new QLineSeries;
        fitted->setName(c.thin ? QStringLiteral("Fitted line (all rows of the unit)") : QStringLiteral("Fitted line"));
        fitted->setColor(Qt::blue);
        auto *bandLow = new QLineSeries;
        auto *bandHigh = new QLineSeries;
        // The spread is a factor, not a distance, so the band is equally wide above and below the
        // line on a logarithmic axis. If Z90 times sd is 0.5, the factor is about 1.65 and an
        // estimate of 10 gets a band from about 6.1 to 16.5. Without a finite sd the factor is 1
        // and the band falls onto the line.
        const double spread = std::isfinite(c.line.sd) ? std::exp(Z90 * c.line.sd) : 1.0;
        constexpr int Steps = 40;
        for (int i = 0; i <= Steps; ++i) {
            // Steps by equal ratios, which are equal distances on the logarithmic axis. From 10 to
            // 1000, the middle step i = 20 gives 10 * 100^0.5 = 100. A single size gives the same
            // x at each step.
            const double x = low * std::pow(high / low, double(i) / Steps);
            const double y = c.line.at(x);
            fitted->append(x, y);
            bandLow->append(x, y / spread);
            bandHigh->append(x, y * spread);
            // The band may reach beyond the rows, so it widens the limits the y axis is built
            // from.
            lowY = std::min(lowY, y / spread);
            highY = std::max(highY, y * spread);
        }
        auto *band = new QAreaSeries(bandHigh, bandLow);
        band->setName(QStringLiteral("10-90% band"));
        band->setColor(QColor(0, 0, 255, 40));
        band->setBorderColor(QColor(0, 0, 255, 80));
        // The list order is the order in which the series join the chart: the translucent band
        // first, the points last.
        series << band << fitted;
    }
    series << interpolation << rows << outliers;
    for (QAbstractSeries *s : series)
        chart->addSeries(s);
    // Without a positive row the limits are still 0, which a logarithmic axis cannot take, so the
    // chart gets no axes.
    if (high > 0.0) {
        auto *x = new QLogValueAxis;
        x->setTitleText(QStringLiteral("Units (%1)").arg(c.key.unit.trimmed()));
        x->setLabelFormat(QStringLiteral("%g"));
        // A factor gives the same margin at both ends of a logarithmic axis and keeps the range
        // open for a single row: one size of 100 gives about 83.3 to 120.
        x->setRange(low / 1.2, high * 1.2);
        auto *y = new QLogValueAxis;
        y->setTitleText(QStringLiteral("Person-months"));
        y->setLabelFormat(QStringLiteral("%g"));
        y->setRange(lowY / 1.2, highY * 1.2);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (QAbstractSeries *s : series) {
            // Works only now that the series and both axes belong to the chart; otherwise the
            // points would not be scaled to these ranges.
            s->attachAxis(x);
            s->attachAxis(y);
        }
    }
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
}

} // namespace quorimet
