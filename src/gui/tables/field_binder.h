#pragma once

#include "tables/dataset.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace quorimet {

class Prompter;
class TMyStatusBarBase;

// Connects the edit boxes of a form to the fields of a dataset's current
// record, as data-bound boxes do:
//   - each box shows its field of the current record, with the field's display
//     format while it does not have the focus and as plain text while it has;
//   - typing into a box puts the record into edit state first (a refusal of the
//     edit, such as a read-only record, puts the box's text back);
//   - leaving the box (or Enter) stores its text in the field (a blank text
//     empties it) and runs the field's exit rule; a text the field refuses
//     stays in the box for correction, is reported, and the focus goes back
//     to the box; the record cannot be posted until the text is corrected or
//     the record cancelled, and leaving the box unchanged reports it again;
//   - the focus moving to a pop-up (a menu, a drop-down list) or to another
//     window (a message box) is no leaving: nothing is stored or checked;
//   - while the focus goes back to a box (a refusal, a focus request), the
//     box it passes is not left either, so the message of the refusal stays;
//   - Escape in a box whose record is being edited empties the field (null);
//   - a focus request of the dataset (validation) gives the box the focus;
//   - a post, and leaving the record, first store whatever is still being
//     typed into a box;
//   - with setEnterPosts, Enter in a box leaves it and posts the record.
// Combo boxes bound to a lookup field list its choices (an incremental-search
// box through its own entries) and set the field as soon as the user selects
// one; a focus request for the lookup's key field reaches them too. Every
// gesture runs through runAction.
class FieldBinder : public QObject
{
    Q_OBJECT

public:
    FieldBinder(Dataset &dataset, TMyStatusBarBase &statusBar, Prompter &prompter, QObject *parent = nullptr);
    ~FieldBinder() override;

    Dataset &dataset() const { return *m_dataset; }

    void bind(QLineEdit *edit, const QString &field);
    void bind(QComboBox *combo, const QString &field);
    // The box bound to a field (letter case ignored); null when none.
    QWidget *editor(const QString &field) const;
    // The field a box shows; empty when the box is not bound.
    QString fieldOf(const QWidget *editor) const;

    // Stores the text of every box typed into since its last store; false
    // when a field refused its text (the message is shown).
    bool commit();
    // Whether a box holds a text its field refused.
    bool hasRefusedValues() const;
    // Shows the current record in every box that is not being typed into.
    void showRecord();

    // Enter in a box leaves it and, when that succeeds, posts the record.
    void setEnterPosts(bool on) { m_enterPosts = on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Binding
    {
        QString field;
        QString keyField; // a lookup's key field, which names the box too
        QPointer<QLineEdit> edit;
        QPointer<QComboBox> combo;
        bool dirty = false;   // typed into since the last store
        bool refused = false; // holds a text the field refused
        QString message;
    };

    Binding *bindingOf(const QObject *editor);
    Binding *bindingOfField(const QString &field);
    void connectDataset();
    void show(Binding &b);
    void fillChoices(Binding &b);
    QString shownText(const Binding &b, bool focused) const;
    bool startEditing(Binding &b);
    bool store(Binding &b, const QString &text);
    // The user left the box: its text is stored and the exit rule run. False
    // when either refused.
    bool leave(Binding &b);
    void clearStates();
    // Gives the box the focus; a box the focus passes on its way is not left.
    void returnFocus(const QString &field);
    void post(const QString &field);
    // Stores every box typed into; a refused text stops with its message.
    void storeTyped(Dataset &dataset);

    QPointer<Dataset> m_dataset;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    QList<Binding> m_bindings;
    Dataset::Hook m_previousBeforePost;
    Dataset::Hook m_previousStoreInput;
    bool m_showing = false;
    bool m_enterPosts = false;
    bool m_inFocusOut = false;     // a box is being left
    bool m_returningFocus = false; // the focus goes back to a box
};

} // namespace quorimet
