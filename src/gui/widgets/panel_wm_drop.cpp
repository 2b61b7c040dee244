#include "panel_wm_drop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QUrl>

namespace quorimet {

TPanelWM_Drop::TPanelWM_Drop(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAcceptDrops(false);
}

void TPanelWM_Drop::setFileDropsEnabled(bool enabled)
{
    setAcceptDrops(enabled);
}

bool TPanelWM_Drop::fileDropsEnabled() const
{
    return acceptDrops();
}

QStringList TPanelWM_Drop::droppedFiles(const QMimeData *data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    }
    return files;
}

bool TPanelWM_Drop::hasReceiver() const
{
    static const QMetaMethod signal = QMetaMethod::fromSignal(&TPanelWM_Drop::OnWMDropFileMessage);
    return isSignalConnected(signal);
}

bool TPanelWM_Drop::wants(const QMimeData *data) const
{
    return fileDropsEnabled() && hasReceiver() && !droppedFiles(data).isEmpty();
}

void TPanelWM_Drop::dragEnterEvent(QDragEnterEvent *event)
{
    if (wants(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPanelWM_Drop::dragMoveEvent(QDragMoveEvent *event)
{
    if (wants(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPanelWM_Drop::dropEvent(QDropEvent *event)
{
    if (!wants(event->mimeData())) {
        event->ignore();
        return;
    }
    const QStringList files = droppedFiles(event->mimeData());
    // The files are only read. Answer a copy (or a link) so that a file
    // manager never deletes what it offered as a move; a drag that offers
    // nothing but a move is told that nothing happened.
    if (event->possibleActions() & Qt::CopyAction)
        event->setDropAction(Qt::CopyAction);
    else if (event->possibleActions() & Qt::LinkAction)
        event->setDropAction(Qt::LinkAction);
    else
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
    Q_EMIT OnWMDropFileMessage(files);
}

} // namespace quorimet
