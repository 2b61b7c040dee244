#include "progress_window.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace quorimet {

ProgressWindow::ProgressWindow(QWidget *parent, int showAfterMs) : m_parent(parent), m_showAfterMs(showAfterMs) {}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog;
}

void ProgressWindow::create()
{
    // A title and nothing to close, shrink or resize it with: it goes when
    // the work is done.
    m_dialog = new QDialog(m_parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_dialog->setObjectName(QStringLiteral("TfrmProgressQuorimet"));
    m_dialog->setWindowTitle(InitialCaption);
    m_dialog->setModal(false);
    // It shows how the work goes and takes nothing from the window the user
    // works in: neither the activation nor the focus (whose loss would end
    // the editing of a field).
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    m_dialog->setWindowFlag(Qt::WindowDoesNotAcceptFocus);

    m_bar = new QProgressBar(m_dialog);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setTextVisible(false);
    m_bar->setMinimumWidth(320);

    m_labelMax = new QLabel(m_dialog);
    m_labelMax->setObjectName(QStringLiteral("LabelMax"));
    m_labelMax->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(m_dialog);
    layout->addWidget(m_bar);
    layout->addWidget(m_labelMax, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ProgressWindow::start(int total, const QString &caption)
{
    if (!m_dialog)
        create();
    m_value = 0;
    m_sinceRepaint.invalidate();
    m_dialog->setWindowTitle(caption);
    // A bar of 0 to 0 would be a busy indicator; the label says how many.
    m_bar->setRange(0, qMax(1, total));
    m_bar->setValue(0);
    m_labelMax->setText(EntriesText + QString::number(total));
    m_sinceStart.start();
    showWhenDue();
}

void ProgressWindow::showWhenDue()
{
    if (m_dialog->isVisible() || m_sinceStart.elapsed() < m_showAfterMs)
        return;
    m_dialog->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::step()
{
    if (!m_dialog)
        return;
    ++m_value;
    showWhenDue();
    // Repainting after every one of a hundred thousand steps would cost more
    // than the work; a few times a second is what the eye needs.
    if (m_sinceRepaint.isValid() && m_sinceRepaint.elapsed() < RepaintIntervalMs && m_value < m_bar->maximum())
        return;
    m_sinceRepaint.start();
    m_bar->setValue(qMin(m_value, m_bar->maximum()));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::finish()
{
    if (!m_dialog || !m_dialog->isVisible())
        return;
    const bool tookActivation = QApplication::activeWindow() == m_dialog;
    m_dialog->hide();
    // Where the platform gave it the activation all the same, the window it
    // belongs to gets it back, and with it the focus of its field.
    QWidget *owner = m_parent ? m_parent->window() : nullptr;
    if (tookActivation && owner && owner->isVisible())
        owner->activateWindow();
}

} // namespace quorimet
