#pragma once

#include "base/prompter.h"
#include "widgets/inc_combo.h"

#include <QDialog>

class QPushButton;

namespace quorimet {

// The one-line question for the COCOMO-II size unit: an incremental-search
// list of the units with OK and Cancel. Made once and reused; core asks it through the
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
    // comboAt (global), when given. Enter takes the entry (OK); Escape
    // cancels, or, after the user typed a search, first drops the search.
    int ask(const ChoiceRequest &request, const QPoint &comboAt = QPoint(-1, -1));

    TIncCombo *combo() const { return m_combo; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeCombo();

    QPoint m_comboAt{-1, -1};
    TIncCombo *m_combo = nullptr;
    bool m_searched = false; // the user typed a search since the question
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace quorimet
