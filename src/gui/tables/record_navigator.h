#pragma once

#include "tables/factor_tables.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace quorimet {

class Dataset;

// The row of buttons under a grid: first, prior, next, last, insert, delete,
// edit, post, cancel (the window's definition says which). The buttons show
// drawn pictures; each carries its hint as tool tip and accessible name. Which
// buttons can act follows the dataset's state (navigatorButtonEnabled); a
// press is only reported (pressed), so that the window runs it through its
// own rules. The buttons take no focus, so pressing one does not make the
// grid lose it (and cancel a row being edited).
class RecordNavigator : public QWidget
{
    Q_OBJECT

public:
    explicit RecordNavigator(const QList<NavigatorButton> &buttons, QWidget *parent = nullptr);
    ~RecordNavigator() override;

    // Follows the dataset's state from now on; null follows nothing.
    void setDataset(Dataset *dataset);
    QToolButton *button(NavigatorButton button) const { return m_buttons.value(int(button), nullptr); }
    QList<NavigatorButton> buttons() const { return m_order; }
    // Enables the buttons as the dataset's state allows.
    void updateButtons();

Q_SIGNALS:
    void pressed(quorimet::NavigatorButton button);

private:
    QList<NavigatorButton> m_order;
    QHash<int, QToolButton *> m_buttons;
    QPointer<Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace quorimet
