/*
 * Shows how uncertain the last run's estimate is, next to what another model says about it. Two
 * paths lead to refresh: a finished run, through a zero-interval timer, and an edit of the size
 * boxes, which is first stored in the state list. refresh reads the size uncertainty back from
 * that list, computes ranges and second opinion from the calculation state and the database, fills
 * the labels and ends in showCurve, which draws from the m_ranges just set. A failure becomes text
 * in the panel, so the results window stays usable.
 */
#include "windows/estimate_ranges_panel.h"

#include "base/errors.h"
#include "base/state_list.h"
#include "estimation/calculation_state.h"

#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quorimet {

namespace {

QString figure(double value, int decimals)
{
    // A dash stands for NaN or infinity, so that a line of several figures keeps its shape.
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// The unit brings its own leading space, and an empty one leaves no gap. P10 8.04, P50 12.5 and
// P90 20.26 with one decimal and " PMs" give "8.0 - 20.3 PMs (P50 12.5)".
QString rangeText(const Percentiles &p, int decimals, const QString &unit)
{
    return QStringLiteral("%1 - %2%3 (P50 %4)")
        .arg(figure(p.p10, decimals), figure(p.p90, decimals), unit, figure(p.p50, decimals));
}

QLabel *valueLabel(QWidget *parent, const QString &name, const QString &accessible)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAccessibleName(accessible);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

EstimateRangesPanel::EstimateRangesPanel(CalculationState &state, std::function<Database &()> database,
                                         StateList &stateList, QWidget *parent)
    : QWidget(parent), m_state(state), m_database(std::move(database)), m_stateList(stateList)
{
    setObjectName(QStringLiteral("PanelRanges"));
    setAccessibleName(QStringLiteral("Ranges and second opinion"));
    // The figures on the left, the S-curve on the right, on a page of the
    // results window; the whole scrolls only when that window is smaller
    // than any screen it is designed for.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollRanges"));
    // Lets the content grow with the page; scroll bars appear only once the page is smaller than
    // the content's minimum size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page must not widen a results window sized for the estimates' page.
    scroll->setMinimumSize(24, 24);
    setMinimumSize(24, 24);
    outer->addWidget(scroll);
    auto *content = new QWidget(scroll);
    scroll->setWidget(content);
    auto *columns = new QHBoxLayout(content);
    columns->setContentsMargins(6, 4, 6, 4);
    auto *figures = new QWidget(content);
    auto *grid = new QGridLayout(figures);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    // The figures keep the width of their longest line; the curve takes the rest.
    columns->addWidget(figures, 0);
    auto *heading = new QLabel(QStringLiteral("Ranges (P10 - P90)"), figures);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setUnderline(true);
    heading->setFont(bold);
    grid->addWidget(heading, 0, 0, 1, 4);
    // The next free grid row, advanced by the lambda below and by the later addWidget calls. The
    // figures take rows 1 to 3, the source 4, the size boxes 5 and the second opinion 6 to 8.
    int row = 1;
    const auto line = [&](const QString &caption, QLabel *value) {
        auto *c = new QLabel(caption, figures);
        c->setBuddy(value);
        grid->addWidget(c, row, 0);
        // The value spans columns 1 to 3, because the row with the two size boxes needs all four
        // columns.
        grid->addWidget(value, row, 1, 1, 3);
        ++row;
    };
    m_effort = valueLabel(figures, QStringLiteral("LRangeEffort"), QStringLiteral("Minimum Effort range"));
    m_time = valueLabel(figures, QStringLiteral("LRangeTime"), QStringLiteral("Minimum Time range"));
    m_cost = valueLabel(figures, QStringLiteral("LRangeCost"), QStringLiteral("Minimum Cost range"));
    m_source = valueLabel(figures, QStringLiteral("LRangeSource"), QStringLiteral("Ranges drawn from"));
    m_source->setWordWrap(true);
    line(QStringLiteral("Minimum Effort:"), m_effort);
    line(QStringLiteral("Minimum Time:"), m_time);
    line(QStringLiteral("Minimum Cost:"), m_cost);
    grid->addWidget(m_source, row++, 0, 1, 4);

    m_low = new QDoubleSpinBox(figures);
    m_low->setObjectName(QStringLiteral("EditSizeLow"));
    m_low->setAccessibleName(QStringLiteral("Size low %"));
    m_low->setToolTip(QStringLiteral("The smallest size the project may have, in percent of the measured size"));
    // Low ends at 100 and high starts there, so low can never exceed high. Both at 100 mean the
    // size is taken as measured.
    m_low->setRange(1, 100);
    m_low->setValue(100);
    m_high = new QDoubleSpinBox(figures);
    m_high->setObjectName(QStringLiteral("EditSizeHigh"));
    m_high->setAccessibleName(QStringLiteral("Size high %"));
    m_high->setToolTip(QStringLiteral("The largest size the project may have, in percent of the measured size"));
    m_high->setRange(100, 1000);
    m_high->setValue(100);
    for (QDoubleSpinBox *box : {m_low, m_high}) {
        box->setDecimals(0);
        box->setSuffix(QStringLiteral(" %"));
        box->setLocale(QLocale::c());
        // editingFinished comes from the user's Enter or from leaving the box, not from setValue.
        // refresh can therefore set both boxes without calling sizeEdited and starting a loop.
        connect(box, &QDoubleSpinBox::editingFinished, this, &EstimateRangesPanel::sizeEdited);
    }
    auto *lowCaption = new QLabel(QStringLiteral("Size low:"), figures);
    lowCaption->setBuddy(m_low);
    auto *highCaption = new QLabel(QStringLiteral("high:"), figures);
    highCaption->setBuddy(m_high);
    grid->addWidget(lowCaption, row, 0);
    grid->addWidget(m_low, row, 1);
    grid->addWidget(highCaption, row, 2);
    grid->addWidget(m_high, row, 3);
    ++row;

    auto *second = new QLabel(QStringLiteral("Second opinion"), figures);
    second->setFont(bold);
    grid->addWidget(second, row++, 0, 1, 4);
    m_second = valueLabel(figures, QStringLiteral("LSecondOpinion"), QStringLiteral("Second opinion"));
    m_second->setWordWrap(true);
    grid->addWidget(m_second, row++, 0, 1, 4);
    m_warning = valueLabel(figures, QStringLiteral("LSecondOpinionWarning"), QStringLiteral("Second opinion warning"));
    m_warning->setWordWrap(true);
    m_warning->setStyleSheet(QStringLiteral("color: #b00000"));
    m_warning->hide();
    grid->addWidget(m_warning, row++, 0, 1, 4);
    // row is now one past the last used row. The empty row takes all spare height and keeps the
    // figures together at the top.
    grid->setRowStretch(row, 1);

    // The curve's title is a label above it: a chart elides a title longer
    // than its width, a label wraps it.
    auto *curveColumn = new QVBoxLayout;
    curveColumn->setSpacing(0);
    auto *curveTitle = new QLabel(QStringLiteral("Cumulative probability of effort"), content);
    curveTitle->setObjectName(QStringLiteral("LEffortSCurveTitle"));
    curveTitle->setFont(bold);
    curveTitle->setWordWrap(true);
    curveTitle->setAlignment(Qt::AlignHCenter);
    curveColumn->addWidget(curveTitle);
    auto *chart = new QChart;
    chart->setMargins(QMargins(0, 0, 0, 0));
    m_curve = new QChartView(chart, content);
    m_curve->setObjectName(QStringLiteral("ChartEffortSCurve"));
    m_curve->setAccessibleName(QStringLiteral("Cumulative probability of effort"));
    m_curve->setRenderHint(QPainter::Antialiasing);
    m_curve->setMinimumSize(140, 170);
    curveColumn->addWidget(m_curve, 1);
    m_curveMarks = valueLabel(content, QStringLiteral("LEffortSCurveMarks"), QStringLiteral("Marked on the curve"));
    m_curveMarks->setWordWrap(true);
    m_curveMarks->setStyleSheet(QStringLiteral("color: #d00000"));
    m_curveMarks->hide();
    curveColumn->addWidget(m_curveMarks);
    columns->addLayout(curveColumn, 1);

    // A run sets its last value, then the panel follows once the run is over.
    m_followRun = new QTimer(this);
    // Starting a timer that is already pending only restarts it, so several signals before control
    // returns to the event loop lead to one refresh.
    m_followRun->setSingleShot(true);
    m_followRun->setInterval(0);
    connect(m_followRun, &QTimer::timeout, this, &EstimateRangesPanel::refresh);
    connect(&m_state, &CalculationState::valueChanged, this, [this](CalculationState::Value which) {
        // The other values change while the run is still under way. Reacting to them would compute
        // ranges from a state that is half old and half new.
        if (which == CalculationState::Value::AnnualMaintenanceEffort)
            m_followRun->start();
    });
    // All labels, boxes and the chart must exist by now, since refresh writes to every one of
    // them. A panel opened after a run shows that run at once.
    refresh();
}

QLabel *EstimateRangesPanel::rangeLabel(const QString &what) const
{
    if (what == QLatin1String("effort"))
        return m_effort;
    if (what == QLatin1String("time"))
        return m_time;
    // Any other name gives a null pointer, which the caller has to expect.
    return what == QLatin1String("cost") ? m_cost : nullptr;
}

void EstimateRangesPanel::sizeEdited()
{
    SizeUncertainty size{m_low->value(), m_high->value()};
    if (!size.problem().isEmpty())
        return; // the boxes' ranges keep every value usable
    // Leaving a box without changing it also ends up here. Comparing with the stored values saves
    // a new round of trials for nothing.
    if (size.lowPercent == readSizeUncertainty(m_stateList).lowPercent
        && size.highPercent == readSizeUncertainty(m_stateList).highPercent)
        return;
    // The store must come before refresh, which loads the boxes from the state list and would
    // otherwise put the old values back.
    writeSizeUncertainty(m_stateList, size);
    refresh();
}

void EstimateRangesPanel::refresh()
{
    using V = CalculationState::Value;
    const SizeUncertainty size = readSizeUncertainty(m_stateList);
    m_low->setValue(size.lowPercent);
    m_high->setValue(size.highPercent);
    // Cleared first, so that no figure or sample of an earlier run survives when this one has no
    // estimate or fails.
    m_ranges = {};
    SecondOpinion opinion;
    // Written as a negated >= so that NaN counts as no estimate too: every comparison with NaN is
    // false. An effort of 0 passes as an estimate.
    if (m_state.method().isEmpty() || !(m_state.value(V::MinimumEffort) >= 0.0)) {
        m_ranges.problem = QStringLiteral("no estimate yet");
        opinion.problem = m_ranges.problem;
    } else {
        RangeOptions options;
        options.size = size;
        try {
            // The ranges are assigned before the second opinion is asked for. If only the latter
            // throws, available ranges are still shown, because the display below looks at
            // available and not at problem.
            m_ranges = estimateRanges(m_database(), m_state, options);
            opinion = secondOpinion(m_database(), m_state);
        } catch (const Error &e) { // a database the panel cannot read: the run's own figures still stand
            m_ranges.problem = e.message();
            opinion.problem = e.message();
        }
    }
    if (m_ranges.available) {
        m_effort->setText(rangeText(m_ranges.effort, 1, QStringLiteral(" PMs")));
        m_time->setText(rangeText(m_ranges.time, 1, QStringLiteral(" Months")));
        m_cost->setText(rangeText(m_ranges.cost, 0, QString()));
        // Coverage is a share, so 0.8 is shown as "80%". The source name decides whether the text
        // speaks of the project's cell or of the whole size unit.
        m_source->setText(
            QStringLiteral("From %1, %2 trials; P10-P90 held %3% of its rows, each left out in turn.")
                .arg(m_ranges.source == QLatin1String("pooled")
                         ? QStringLiteral("every cell of the size unit (the project's cell is thin)")
                         : QStringLiteral("the project's cell"))
                .arg(m_ranges.trials)
                .arg(figure(100.0 * m_ranges.coverage, 0)));
    } else {
        for (QLabel *l : {m_effort, m_time, m_cost})
            l->setText(QStringLiteral("-"));
        m_source->setText(QStringLiteral("No ranges: ") + m_ranges.problem);
    }
    if (opinion.available)
        m_second->setText(QStringLiteral("%1: %2 PMs, %3 Months; %4 times the experience answer")
                              .arg(opinion.model, figure(opinion.effort, 1), figure(opinion.time, 1),
                                   figure(opinion.ratio, 2)));
    else
        m_second->setText(QStringLiteral("None: ") + opinion.problem);
    m_warning->setText(opinion.warningText());
    m_warning->setVisible(opinion.warning);
    // Called in the failure case as well, where it takes the former curve off the chart.
    showCurve();
}

void EstimateRangesPanel::showCurve()
{
    QChart *chart = m_curve->chart();
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis);
    const QList<double> &samples = m_ranges.effortSamples;
    // With nothing to draw, the marks label is hidden too, or it would go on naming the P50 and
    // P80 of an earlier run.
    if (!m_ranges.available || samples.isEmpty()) {
        chart->legend()->hide();
        m_curveMarks->hide();
        return;
    }
    auto *curve = new QLineSeries;
    curve->setName(QStringLiteral("Effort"));
    // The extreme trials would stretch the axis: the curve runs from P0.5 to P99.5.
    constexpr int Steps = 100;
    // Each point takes a probability q and looks up the effort at it, so effort runs along x and q
    // along y. The 101 points go from q = 0.005 at i = 0 through 0.5 at i = 50 to 0.995 at i =
    // 100.
    for (int i = 0; i <= Steps; ++i) {
        const double q = 0.005 + 0.99 * double(i) / Steps;
        curve->append(percentile(samples, q), q);
    }
    auto *marks = new QScatterSeries;
    marks->setName(QStringLiteral("P50 %1, P80 %2 PMs")
                       .arg(figure(m_ranges.effort.p50, 1), figure(m_ranges.effort.p80, 1)));
    marks->setMarkerSize(9);
    marks->setColor(Qt::red);
    marks->append(m_ranges.effort.p50, 0.5);
    marks->append(m_ranges.effort.p80, 0.8);
    marks->setPointLabelsFormat(QStringLiteral("@yPoint"));
    chart->addSeries(curve);
    chart->addSeries(marks);
    auto *x = new QValueAxis;
    x->setTitleText(QStringLiteral("PMs"));
    x->setLabelFormat(QStringLiteral("%.0f"));
    // Three labels stay legible on the narrowest page.
    x->setTickCount(3);
    // The tiny addend keeps the axis from having zero width when the trials agree: if both ends
    // are 12, the range is 12 to 12.000000001.
    x->setRange(percentile(samples, 0.005), std::max(percentile(samples, 0.995), percentile(samples, 0.005) + 1e-9));
    auto *y = new QValueAxis;
    y->setRange(0, 1);
    y->setLabelFormat(QStringLiteral("%.1f"));
    // Six ticks over 0 to 1 fall on 0.0, 0.2, 0.4, 0.6, 0.8 and 1.0, which one decimal shows
    // exactly.
    y->setTickCount(6);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // A series can be attached only to an axis of the same chart, so both have to be added first.
    // The casts give the braced list a single element type.
    for (QAbstractSeries *s : {static_cast<QAbstractSeries *>(curve), static_cast<QAbstractSeries *>(marks)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // The marks are named in a label below the curve, which wraps where a
    // legend on a narrow page would elide them.
    chart->legend()->hide();
    // Reusing the series name keeps the label and the two marked points on the same figures.
    m_curveMarks->setText(marks->name());
    m_curveMarks->show();
}

} // namespace quorimet
