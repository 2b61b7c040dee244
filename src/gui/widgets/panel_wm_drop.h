#pragma once

#include <QFrame>
#include <QStringList>

class QMimeData;

namespace quorimet {

// A panel without outer bevel that reports files dropped on it from the
// desktop. It accepts drops only after its owner switched them on, and only
// while someone listens to OnWMDropFileMessage; otherwise a drop is left to
// the default handling of the widgets below it.
class TPanelWM_Drop : public QFrame
{
    Q_OBJECT

public:
    explicit TPanelWM_Drop(QWidget *parent = nullptr);

    // The owner decides when the panel takes drops (the main window does so
    // once a database is open).
    void setFileDropsEnabled(bool enabled);
    bool fileDropsEnabled() const;

    // The local files (and folders) a drag carries, in the order given.
    static QStringList droppedFiles(const QMimeData *data);

Q_SIGNALS:
    void OnWMDropFileMessage(const QStringList &files);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool hasReceiver() const;
    bool wants(const QMimeData *data) const;
};

} // namespace quorimet
