#include "cocomo2_size_unit_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quorimet {

TfrmCocomo_II_SizeUnit::TfrmCocomo_II_SizeUnit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmCocomo_II_SizeUnit"));
    setWindowTitle(QStringLiteral("Define size unit for COCOMO-II"));
    setAccessibleName(windowTitle());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_combo = new TIncCombo(this);
    m_combo->setObjectName(QStringLiteral("IncCCocomo_II_Size"));
    m_combo->setMinimumWidth(220);
    connect(m_combo, &TIncCombo::changeSearchText, this, [this](const QString &text) {
        if (!text.isEmpty() && text != QLatin1String("*"))
            m_searched = true;
    });
    // The box's own Escape empties its search; with no search typed, Escape
    // answers the question with Cancel, as in any dialog.
    connect(m_combo, &TIncCombo::escKey, this, [this] {
        if (!m_searched)
            reject();
        m_searched = false;
    });
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setAccessibleName(m_ok->text());
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    m_cancel->setAccessibleName(m_cancel->text());
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TfrmCocomo_II_SizeUnit::ask(const ChoiceRequest &request, const QPoint &comboAt)
{
    // The value of an entry is its position in the request, which the box
    // keeps whatever entries it leaves out.
    if (m_combo->count() == 0)
        for (int i = 0; i < request.items.size(); ++i)
            m_combo->AddItem(request.items.at(i), QString::number(i));
    m_combo->setToolTip(request.hint);
    m_combo->setAccessibleName(request.hint.isEmpty() ? request.caption : request.hint);
    if (!request.caption.isEmpty())
        setWindowTitle(request.caption);
    m_combo->setCurrentIndex(m_combo->count() > 0 ? 0 : -1);
    m_combo->setSecondInd(QString::number(request.current));
    m_comboAt = comboAt;
    m_searched = false;
    m_combo->setFocus();
    if (exec() != QDialog::Accepted)
        return -1;
    // OK with an emptied box keeps the remembered unit, as Cancel does.
    bool ok = false;
    const int chosen = m_combo->secondInd().toInt(&ok);
    return ok && chosen >= 0 && chosen < request.items.size() ? chosen : -1;
}

void TfrmCocomo_II_SizeUnit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placeCombo();
}

void TfrmCocomo_II_SizeUnit::placeCombo()
{
    if (m_comboAt.x() < 0)
        return;
    // The combo box sits on the line of the method selector, to its right;
    // only once laid out does the dialog know where its combo box is.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    move(m_comboAt - m_combo->pos() - frameOffset);
}

} // namespace quorimet
