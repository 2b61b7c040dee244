/*
 * Lets the user type a name and closes only once that name is taken. The OK button and the Enter
 * keys both lead to tryAccept(), which asks onAccept; Cancel and Escape reject the dialog without
 * asking it. The window has no frame, so the group box shows the caption and the edit can be laid
 * over a point on the screen.
 */
#include "project_save_as_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorimet {

namespace {
const QString Caption = QStringLiteral("Enter the new name for the saved project");
}

TfrmProjectSaveAs::TfrmProjectSaveAs(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmProjectSaveAs"));
    setWindowTitle(Caption);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *box = new QGroupBox(Caption, this);
    box->setObjectName(QStringLiteral("GroupBoxProjectSaveAs"));
    outer->addWidget(box);

    auto *layout = new QHBoxLayout(box);
    m_edit = new QLineEdit(box);
    m_edit->setObjectName(QStringLiteral("EditProjectsHandle"));
    m_edit->setMaxLength(40); // the width of Project_Name
    m_edit->setMinimumWidth(260);
    m_edit->installEventFilter(this);
    auto *ok = new QPushButton(QStringLiteral("OK"), box);
    ok->setObjectName(QStringLiteral("BitBtnProjectsHandleOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), box);
    cancel->setObjectName(QStringLiteral("BitBtnProjectsHandleCancel"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(ok);
    layout->addWidget(cancel);

    connect(ok, &QPushButton::clicked, this, &TfrmProjectSaveAs::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The size is settled first, since the edit's offset inside the dialog depends on it. With the
// edit at (12, 30) in the dialog and a target of (500, 300), the dialog moves to (488, 270).
void TfrmProjectSaveAs::placeEditAt(const QPoint &globalPoint)
{
    adjustSize();
    const QPoint editOffset = m_edit->mapTo(this, QPoint(0, 0));
    move(globalPoint - editOffset);
}

// Without an onAccept function any text is accepted, an empty one included. After a refusal the
// whole text is selected, so typing replaces it.
void TfrmProjectSaveAs::tryAccept()
{
    if (!onAccept || onAccept(m_edit->text())) {
        accept();
        return;
    }
    m_edit->setFocus();
    m_edit->selectAll();
}

bool TfrmProjectSaveAs::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Consuming the key keeps it from reaching the dialog, where it would press the default OK
        // button and ask onAccept a second time.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            tryAccept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorimet
