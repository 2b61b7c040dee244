#pragma once

#include "base/prompter.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace quorimet {

// The one-line question for the COCOMO-II size unit: a drop-down list of the
// units with OK and Cancel. Made once and reused; core asks it through the
// prompter's choice question with the caption "Define size unit for
// COCOMO-II" and keeps the answer in the user settings.
class TfrmCocomo_II_SizeUnit : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmCocomo_II_SizeUnit(QWidget *parent = nullptr);

    // Shows the request's entries (filled on the first question only, as the
    // list is read once a run), proposes request.current and returns the
    // chosen entry's position, -1 on Cancel. The combo box's left edge goes to
    // comboAt (global), when given.
    int ask(const ChoiceRequest &request, const QPoint &comboAt = QPoint(-1, -1));

    QComboBox *combo() const { return m_combo; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeCombo();

    QPoint m_comboAt{-1, -1};
    QComboBox *m_combo = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorimet
