#pragma once

#include "accuracy/method_comparison.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QTableWidget;

namespace quorimet {

// "Compare methods": every method for the current project side by side, with
// each method's size, effort (and its P10-P90 with ranges), time and cost, or
// why it cannot run, and the spread between the methods that ran.
class CompareMethodsWindow : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("Compare methods");
    static inline const QString ComponentName = QStringLiteral("frmCompareMethods");

    // compare runs the comparison (with ranges when given options); the
    // window runs it through the user's action handling.
    using Compare = std::function<MethodComparison(const std::optional<RangeOptions> &)>;
    CompareMethodsWindow(Compare compare, std::function<void(const std::function<void()> &)> gesture,
                         QWidget *parent = nullptr);

    void refresh();
    QTableWidget *table() const { return m_table; }
    QCheckBox *rangesBox() const { return m_ranges; }
    QLabel *spreadLabel() const { return m_spread; }

private:
    void showComparison(const MethodComparison &comparison, bool ranges);

    Compare m_compare;
    std::function<void(const std::function<void()> &)> m_gesture;
    QTableWidget *m_table = nullptr;
    QCheckBox *m_ranges = nullptr;
    QLabel *m_spread = nullptr;
};

} // namespace quorimet
