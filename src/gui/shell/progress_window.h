#pragma once

#include "base/progress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace quorimet {

// The progress of a long operation in a small window that repaints while the
// operation runs on the one thread.
class ProgressWindow final : public Progress
{
public:
    explicit ProgressWindow(QWidget *parent = nullptr);
    ~ProgressWindow() override;

    void start(int total, const QString &caption) override;
    void step() override;
    void finish() override;

private:
    QWidget *m_parent;
    QPointer<QProgressDialog> m_dialog;
    int m_value = 0;
    QElapsedTimer m_sinceRepaint;
    static constexpr int RepaintIntervalMs = 40;
};

} // namespace quorimet
