#pragma once

#include "accuracy/experience_accuracy.h"

#include <QList>
#include <QWidget>

#include <functional>

class QChart;
class QChartView;
class QLabel;
class QTableWidget;

namespace quorimet {

class Database;

// "Experience accuracy": how well the productivity table estimates its own
// finished projects. The cells in a table (their leave-one-out figures for
// the interpolation and the fitted line), and for the chosen cell its rows on
// a log-log chart with the interpolation line, the fitted line and its 10-90%
// band, the outliers marked.
class ExperienceAccuracyWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("Experience accuracy");
    static inline const QString ComponentName = QStringLiteral("frmExperienceAccuracy");

    // database gives the open database; refresh() reads it.
    explicit ExperienceAccuracyWindow(std::function<Database &()> database, QWidget *parent = nullptr);

    // Reads the experience again and judges every cell.
    void refresh();
    // Chooses the cell of a size unit, project type and technology when there is one.
    bool selectCell(const CellKey &key);

    QTableWidget *table() const { return m_table; }
    QChart *chart() const;
    const QList<CellAccuracy> &cells() const { return m_cells; }
    int chosenCell() const { return m_chosen; }

private:
    void showCell(int row);

    std::function<Database &()> m_database;
    QList<CellAccuracy> m_cells;
    QTableWidget *m_table = nullptr;
    QChartView *m_chartView = nullptr;
    QLabel *m_note = nullptr;
    int m_chosen = -1;
};

} // namespace quorimet
