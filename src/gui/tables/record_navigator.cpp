/*
 * Builds a row of tool buttons from a list of button kinds, draws their icons in code and keeps
 * their enabled state in step with one dataset. Clicks change nothing here: they leave as the
 * pressed signal, and the owner acts on the dataset, whose own signals then bring the row up to
 * date through updateButtons. The button map is filled once in the constructor from the same list
 * that updateButtons walks, so each lookup there finds a button.
 */
#include "record_navigator.h"

#include "tables/dataset.h"
#include "tables/table_window_defs.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace quorimet {

namespace {

constexpr int IconSide = 16;

// The navigator's pictures: bars and triangles for moving, plus and minus
// for insert and delete, a triangle up for edit, a tick and a cross.
QIcon navigatorIcon(NavigatorButton button)
{
    QPixmap pixmap(IconSide, IconSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // The path is closed and filled with the brush. The pen is off at this point, so the corners
    // given are the exact edge of the shape, with no outline added around them.
    const auto triangle = [&p](QPointF a, QPointF b, QPointF c) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (button) {
    case NavigatorButton::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle({12, 3}, {12, 13}, {6, 8});
        break;
    case NavigatorButton::Prior:
        triangle({11, 3}, {11, 13}, {5, 8});
        break;
    case NavigatorButton::Next:
        triangle({5, 3}, {5, 13}, {11, 8});
        break;
    case NavigatorButton::Last:
        triangle({4, 3}, {4, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case NavigatorButton::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavigatorButton::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case NavigatorButton::Edit:
        triangle({3, 12}, {13, 12}, {8, 4});
        break;
    // The tick and the cross are strokes, not filled shapes, so these two cases set a pen of their
    // own again.
    case NavigatorButton::Post: {
        QPen pen(QColor(0, 120, 0), 2.2);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
        break;
    }
    case NavigatorButton::Cancel: {
        QPen pen(QColor(170, 0, 0), 2.2);
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    }
    return QIcon(pixmap);
}

} // namespace

RecordNavigator::RecordNavigator(const QList<NavigatorButton> &buttons, QWidget *parent)
    : QWidget(parent), m_order(buttons)
{
    setObjectName(QStringLiteral("DBNavigator1"));
    setAccessibleName(QStringLiteral("Record navigator"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (NavigatorButton b : buttons) {
        auto *button = new QToolButton(this);
        const QString hint = navigatorButtonHint(b);
        button->setObjectName(navigatorButtonName(b));
        button->setIcon(navigatorIcon(b));
        button->setIconSize(QSize(IconSide, IconSide));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(false);
        button->setMinimumWidth(26);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button kind is captured by value, because the loop variable is gone by the time of a
        // click.
        connect(button, &QToolButton::clicked, this, [this, b] { Q_EMIT pressed(b); });
        layout->addWidget(button);
        m_buttons.insert(int(b), button);
    }
    // No dataset is set yet, so the whole row starts disabled until setDataset is called.
    updateButtons();
}

RecordNavigator::~RecordNavigator() = default;

void RecordNavigator::setDataset(Dataset *dataset)
{
    // The old links are cut first. Otherwise a dataset that is no longer shown would go on
    // triggering updates, and setting the same one twice would double them.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        const auto update = [this] { updateButtons(); };
        m_connections << connect(dataset, &Dataset::stateChanged, this, update)
                      << connect(dataset, &Dataset::currentChanged, this, update)
                      << connect(dataset, &Dataset::rowsReset, this, update)
                      << connect(dataset, &Dataset::rowInserted, this, update)
                      << connect(dataset, &Dataset::rowRemoved, this, update);
    }
    updateButtons();
}

void RecordNavigator::updateButtons()
{
    for (NavigatorButton b : std::as_const(m_order))
        m_buttons.value(int(b))->setEnabled(m_dataset && navigatorButtonEnabled(*m_dataset, b));
}

} // namespace quorimet
