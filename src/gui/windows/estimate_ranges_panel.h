#pragma once

#include "accuracy/estimate_ranges.h"
#include "accuracy/second_opinion.h"

#include <QWidget>

#include <functional>

class QChartView;
class QDoubleSpinBox;
class QLabel;
class QTimer;

namespace quorimet {

class CalculationState;
class Database;
class StateList;

// A page of the results window, after the estimates: the P10-P90 ranges of the
// last run's minimum effort, time and cost with the cumulative probability of
// effort (an S-curve, P50 and P80 marked), the project's size uncertainty,
// and the second opinion of another model. It follows the run: when a run
// has set its last value the panel computes both again.
class EstimateRangesPanel : public QWidget
{
    Q_OBJECT

public:
    EstimateRangesPanel(CalculationState &state, std::function<Database &()> database, StateList &stateList,
                        QWidget *parent = nullptr);

    // Computes the ranges and the second opinion of the state's run again.
    void refresh();

    QLabel *rangeLabel(const QString &what) const; // "effort", "time", "cost"
    QLabel *sourceLabel() const { return m_source; }
    QLabel *secondOpinionLabel() const { return m_second; }
    QLabel *warningLabel() const { return m_warning; }
    QDoubleSpinBox *sizeLow() const { return m_low; }
    QDoubleSpinBox *sizeHigh() const { return m_high; }
    QChartView *curve() const { return m_curve; }
    const EstimateRanges &ranges() const { return m_ranges; }

private:
    void showCurve();
    void sizeEdited();

    CalculationState &m_state;
    std::function<Database &()> m_database;
    StateList &m_stateList;
    EstimateRanges m_ranges;
    QLabel *m_effort = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_cost = nullptr;
    QLabel *m_source = nullptr;
    QLabel *m_second = nullptr;
    QLabel *m_warning = nullptr;
    QDoubleSpinBox *m_low = nullptr;
    QDoubleSpinBox *m_high = nullptr;
    QChartView *m_curve = nullptr;
    QLabel *m_curveMarks = nullptr;
    QTimer *m_followRun = nullptr;
};

} // namespace quorimet
