#include "progress_window.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace quorimet {

ProgressWindow::ProgressWindow(QWidget *parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog;
}

void ProgressWindow::start(int total, const QString &caption)
{
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(QStringLiteral("frmProgressQuorimet"));
        m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(300);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
    }
    m_value = 0;
    m_sinceRepaint.invalidate();
    m_dialog->setWindowTitle(caption);
    m_dialog->setLabelText(caption);
    m_dialog->setRange(0, qMax(1, total));
    m_dialog->setValue(0);
}

void ProgressWindow::step()
{
    if (!m_dialog)
        return;
    ++m_value;
    // Repainting after every one of a hundred thousand steps would cost more
    // than the work; a few times a second is what the eye needs.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < RepaintIntervalMs && m_value < m_dialog->maximum())
        return;
    m_sinceRepaint.start();
    m_dialog->setValue(qMin(m_value, m_dialog->maximum()));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::finish()
{
    if (m_dialog) {
        m_dialog->reset();
        m_dialog->hide();
    }
}

} // namespace quorimet
