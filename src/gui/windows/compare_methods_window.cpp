/*
 * Runs a comparison supplied by the owner and lays its result out as one table row per method,
 * with a summary line below. The button, the check box and outside callers all go through refresh,
 * which hands the work to the gesture callback; inside it the comparison runs first and
 * showComparison then fills the table. The window computes no estimate itself and keeps no result
 * beyond the texts in its widgets.
 */
#include "windows/compare_methods_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace quorimet {

namespace {

// NaN and infinity become an empty cell, so a missing figure never reads as a number; 12.345 with
// one decimal gives "12.3".
QString figure(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QString();
}

// The order is fixed by showComparison, which builds its texts in the same sequence and aligns
// columns by index. A new column has to be added in both places and the indexes moved.
const QStringList Headers{QStringLiteral("Method"),         QStringLiteral("Size"),
                          QStringLiteral("Unit"),           QStringLiteral("Effort (PMs)"),
                          QStringLiteral("Effort P10"),     QStringLiteral("Effort P90"),
                          QStringLiteral("Time (Months)"),  QStringLiteral("Cost"),
                          QStringLiteral("Why it cannot run")};

} // namespace

CompareMethodsWindow::CompareMethodsWindow(Compare compare, std::function<void(const std::function<void()> &)> gesture,
                                           QWidget *parent)
    : QWidget(parent), m_compare(std::move(compare)), m_gesture(std::move(gesture))
{
    setObjectName(ComponentName);
    setWindowTitle(Caption);
    setAccessibleName(Caption);
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_ranges = new QCheckBox(QStringLiteral("With ranges"), this);
    m_ranges->setObjectName(QStringLiteral("CBCompareRanges"));
    m_ranges->setAccessibleName(QStringLiteral("With ranges"));
    m_ranges->setToolTip(QStringLiteral("Also each method's P10 and P90 of effort"));
    auto *run = new QPushButton(QStringLiteral("Compare"), this);
    run->setObjectName(QStringLiteral("BtnCompareMethods"));
    run->setAccessibleName(QStringLiteral("Compare"));
    run->setToolTip(QStringLiteral("Run every method for the current project; nothing is stored"));
    connect(run, &QPushButton::clicked, this, [this] { refresh(); });
    connect(m_ranges, &QCheckBox::toggled, this, [this] { refresh(); });
    row->addWidget(m_ranges);
    row->addStretch(1);
    row->addWidget(run);
    layout->addLayout(row);
    m_table = new QTableWidget(0, int(Headers.size()), this);
    m_table->setObjectName(QStringLiteral("GridCompareMethods"));
    m_table->setAccessibleName(QStringLiteral("Methods side by side"));
    m_table->setHorizontalHeaderLabels(Headers);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);
    m_spread = new QLabel(this);
    m_spread->setObjectName(QStringLiteral("LCompareSpread"));
    m_spread->setAccessibleName(QStringLiteral("Spread between the methods"));
    layout->addWidget(m_spread);
    resize(860, 340);
}

void CompareMethodsWindow::refresh()
{
    // The box is read once and the value captured, so the columns filled always match the options
    // the comparison ran with. If the comparison throws, showComparison is not reached and the
    // table keeps its former rows.
    const bool ranges = m_ranges->isChecked();
    m_gesture([this, ranges] {
        const MethodComparison comparison = m_compare(ranges ? std::optional<RangeOptions>(RangeOptions{}) : std::nullopt);
        showComparison(comparison, ranges);
    });
}

void CompareMethodsWindow::showComparison(const MethodComparison &comparison, bool ranges)
{
    m_table->setRowCount(int(comparison.methods.size()));
    for (int r = 0; r < comparison.methods.size(); ++r) {
        const MethodResult &m = comparison.methods.at(r);
        // A method that did not run shows its name and, in the last column, its error. One that
        // ran uses that column for the reason its ranges are missing, and only when ranges were
        // asked for. P10 and P90 do not depend on ran(): figure blanks them when they are not
        // finite.
        const QStringList texts{m.method,
                                m.ran() ? figure(m.size, 2) : QString(),
                                m.ran() ? m.sizeUnit : QString(),
                                m.ran() ? figure(m.effort, 1) : QString(),
                                ranges ? figure(m.effortP10, 1) : QString(),
                                ranges ? figure(m.effortP90, 1) : QString(),
                                m.ran() ? figure(m.time, 1) : QString(),
                                m.ran() ? figure(m.cost, 0) : QString(),
                                m.ran() ? (ranges ? m.rangeProblem : QString()) : m.error};
        for (int c = 0; c < texts.size(); ++c) {
            auto *item = new QTableWidgetItem(texts.at(c));
            // Columns 1 and 3 to 7 hold numbers; 0, 2 and 8 are the method, the unit and the
            // reason.
            if (c == 1 || (c >= 3 && c <= 7))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table owns the item and deletes the one it replaces, so repeated runs need no
            // clearing.
            m_table->setItem(r, c, item);
        }
    }
    m_table->resizeColumnsToContents();
    // A non-finite spread marks that there is nothing to compare. A spread of 2.5 with efforts 40
    // and 100 reads "2.50 times the smallest (40.0 to 100.0 PMs)".
    m_spread->setText(std::isfinite(comparison.spread)
                          ? QStringLiteral("Spread: the largest effort is %1 times the smallest (%2 to %3 PMs)")
                                .arg(figure(comparison.spread, 2), figure(comparison.lowestEffort, 1),
                                     figure(comparison.highestEffort, 1))
                          : QStringLiteral("Spread: no method gave a positive effort"));
}

} // namespace quorimet
