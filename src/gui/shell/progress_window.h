#pragma once

#include "base/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace quorimet {

// `TfrmProgressQuorimet`: the progress of a long operation in a small window
// (a bar, and under it at the right how many entries there are) that
// repaints while the operation runs on the one thread. It does not hold the
// user's input: pending events are run without user input while it is shown.
class ProgressWindow final : public Progress
{
public:
    static inline const QString InitialCaption = QStringLiteral("Importing....");
    static inline const QString EntriesText = QStringLiteral("Number of entries to process: ");

    // Work done sooner than this shows no window at all, so that quick work
    // does not flash one.
    static constexpr int ShowAfterMs = 300;

    // parent: the window the progress belongs to; it keeps the activation.
    // showAfterMs: how long the work runs before the window comes up.
    explicit ProgressWindow(QWidget *parent = nullptr, int showAfterMs = ShowAfterMs);
    ~ProgressWindow() override;

    // Sets the window up with the caption, the bar at 0 of total and the
    // number of entries under it; it is shown, and painted at once, when the
    // work has run for showAfterMs (at once for 0).
    void start(int total, const QString &caption) override;
    void step() override;
    void finish() override;

    // The window; null until the first start.
    QDialog *window() const { return m_dialog; }

private:
    void create();
    void showWhenDue();

    QWidget *m_parent;
    QPointer<QDialog> m_dialog;
    QPointer<QProgressBar> m_bar;
    QPointer<QLabel> m_labelMax;
    int m_showAfterMs;
    QElapsedTimer m_sinceStart;
    int m_value = 0;
    QElapsedTimer m_sinceRepaint;
    static constexpr int RepaintIntervalMs = 40;
};

} // namespace quorimet
