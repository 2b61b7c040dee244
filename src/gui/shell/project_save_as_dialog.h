#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;

namespace quorimet {

// Asks for the name under which the current project is saved. OK runs the
// accept function; the dialog closes only when that function agrees, so a
// refused name can be corrected in place.
class TfrmProjectSaveAs : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmProjectSaveAs(QWidget *parent = nullptr);

    // Returns true when the name was taken; the dialog stays open otherwise,
    // so it needs the answer (a signal cannot return one).
    std::function<bool(const QString &name)> onAccept;

    QLineEdit *nameEdit() const { return m_edit; }
    // Places the dialog so that its edit box stands at the given global point.
    void placeEditAt(const QPoint &globalPoint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryAccept();

    QLineEdit *m_edit = nullptr;
};

} // namespace quorimet
