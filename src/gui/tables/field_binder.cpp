/*
 * Keeps edit boxes and combos in step with the current record of one dataset. Dataset signals
 * bring values to the boxes through show(); keys, selections and focus changes take them back
 * through startEditing(), store() and leave(). The dirty and refused flags of a Binding protect a
 * typed text from being overwritten by show(), so they must be cleared before the box can show the
 * record again. m_showing marks the binder's own changes to a box, which the signal handlers then
 * ignore. On leaving a box its text is stored first, and fieldExit() then works on the new value.
 */
#include "field_binder.h"

#include "base/errors.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "database/db_error.h"
#include "widgets/inc_combo.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTimer>

namespace quorimet {

namespace {

// The focus moving to a menu, a drop-down list or another window (a message
// box) leaves nothing: the user comes back to the box.
bool leavesTheBox(Qt::FocusReason reason)
{
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

FieldBinder::FieldBinder(Dataset &dataset, TMyStatusBarBase &statusBar, Prompter &prompter, QObject *parent)
    : QObject(parent), m_dataset(&dataset), m_statusBar(statusBar), m_prompter(prompter)
{
    connectDataset();
    // What is still being typed belongs to the record that is posted; a
    // refused text stops the post, so nothing is stored half.
    Dataset::Hooks &hooks = dataset.hooks();
    // The hook found here is kept twice: in the member for the destructor to put back, and by
    // value in the lambda, which runs it after the typed texts are stored, so it sees the new
    // field values.
    m_previousBeforePost = hooks.beforePost;
    hooks.beforePost = [this, previous = m_previousBeforePost](Dataset &d) {
        storeTyped(d);
        if (previous)
            previous(d);
    };
    // Leaving the record (closing, another project) keeps what was typed:
    // the record then counts as changed and is posted.
    m_previousStoreInput = hooks.storeInput;
    hooks.storeInput = [this, previous = m_previousStoreInput](Dataset &d) {
        storeTyped(d);
        if (previous)
            previous(d);
    };
}

void FieldBinder::storeTyped(Dataset &d)
{
    // The boxes are stored first and reported afterwards, so a refusal in one does not keep the
    // texts of the others from their fields. Combos are left out because their choice was stored
    // on selection.
    for (Binding &b : m_bindings) {
        if ((b.dirty || b.refused) && b.edit)
            store(b, b.edit->text());
    }
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.refused) {
            d.requestFocus(b.field);
            m_statusBar.StopWithError(b.message);
        }
    }
}

FieldBinder::~FieldBinder()
{
    // The two hooks capture this and must not outlive the binder. m_dataset is a QPointer, so it
    // reads as null here when the dataset was destroyed first.
    if (m_dataset) {
        m_dataset->hooks().beforePost = m_previousBeforePost;
        m_dataset->hooks().storeInput = m_previousStoreInput;
    }
}

void FieldBinder::connectDataset()
{
    Dataset *ds = m_dataset.data();
    connect(ds, &Dataset::currentChanged, this, [this] {
        // The flags go first, because show() skips a dirty or refused box and would leave the old
        // record's text standing in it.
        clearStates();
        showRecord();
    });
    connect(ds, &Dataset::rowsReset, this, [this] {
        clearStates();
        // Choices are filled before the record is shown, since show() finds a combo's entry by
        // searching its list.
        for (Binding &b : m_bindings)
            fillChoices(b);
        showRecord();
    });
    connect(ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // Entering Edit or Insert keeps the flags, as the typed text that caused the change is
        // still waiting in its box; a change to another state drops them.
        if (state != Dataset::State::Edit && state != Dataset::State::Insert)
            clearStates();
        showRecord();
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        if (row == m_dataset->currentRow())
            showRecord();
    });
    connect(ds, &Dataset::focusRequested, this, [this](const QString &field) {
        // A request made while a box is being left waits until the focus
        // has arrived where the user sent it; it then goes back.
        if (m_inFocusOut)
            QTimer::singleShot(0, this, [this, field] { returnFocus(field); });
        else
            returnFocus(field);
    });
}

void FieldBinder::bind(QLineEdit *edit, const QString &field)
{
    Binding b;
    b.field = field;
    b.edit = edit;
    if (const FieldDef *f = m_dataset->findField(field)) {
        if (f->kind == FieldKind::String && f->size > 0)
            edit->setMaxLength(f->size);
        edit->setReadOnly(f->readOnly || f->kind == FieldKind::AutoInc);
        if (edit->accessibleName().isEmpty())
            edit->setAccessibleName(f->title());
    }
    edit->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText(). The slot captures the field
    // name and not the Binding, whose address can change when m_bindings grows.
    connect(edit, &QLineEdit::textEdited, this, [this, field] {
        Binding *b = bindingOfField(field);
        if (!b || m_showing)
            return;
        // Dirty first: entering edit state shows the record again, and the
        // typed text must not give way to it.
        b->dirty = true;
        startEditing(*b);
    });
    connect(edit, &QLineEdit::returnPressed, this, [this, field] {
        if (m_enterPosts)
            return; // the key filter posts
        if (Binding *b = bindingOfField(field))
            leave(*b);
    });
    m_bindings.append(b);
    show(m_bindings.last());
}

void FieldBinder::bind(QComboBox *combo, const QString &field)
{
    Binding b;
    b.field = field;
    b.combo = combo;
    if (const FieldDef *f = m_dataset->findField(field)) {
        combo->setEnabled(!f->readOnly);
        if (combo->accessibleName().isEmpty())
            combo->setAccessibleName(f->title());
        if (f->isLookup())
            b.keyField = f->lookup.keyField;
    }
    combo->installEventFilter(this);
    // Selected by a click, by the keys of the list or by the typed search:
    // the field follows at once.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        Binding *b = bindingOfField(field);
        if (!b || m_showing || !b->combo)
            return;
        if (index < 0) {
            // Emptied by the box itself (its Escape outside editing): the
            // field keeps its value, and the box shows it again.
            show(*b);
            return;
        }
        // The text is taken before startEditing(), because entering edit state shows the record
        // again and sets the combo, which has no dirty flag, back to the old value.
        const QString text = b->combo->itemText(index);
        runAction(m_prompter, [&] {
            m_statusBar.ClearMessages();
            if (!startEditing(*b))
                return;
            if (Binding *again = bindingOfField(field))
                store(*again, text);
        });
    });
    m_bindings.append(b);
    fillChoices(m_bindings.last());
    show(m_bindings.last());
}

FieldBinder::Binding *FieldBinder::bindingOf(const QObject *editor)
{
    for (Binding &b : m_bindings)
        if (b.edit == editor || b.combo == editor)
            return &b;
    return nullptr;
}

FieldBinder::Binding *FieldBinder::bindingOfField(const QString &field)
{
    for (Binding &b : m_bindings)
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

QWidget *FieldBinder::editor(const QString &field) const
{
    for (const Binding &b : m_bindings) {
        if (b.field.compare(field, Qt::CaseInsensitive) == 0)
            return b.edit ? static_cast<QWidget *>(b.edit.data()) : static_cast<QWidget *>(b.combo.data());
    }
    // The second pass finds a lookup by its key field, so a box bound to the requested field
    // itself wins. With a combo on Method whose key field is MethodId, both names lead to that
    // combo.
    for (const Binding &b : m_bindings) {
        if (!b.keyField.isEmpty() && b.keyField.compare(field, Qt::CaseInsensitive) == 0)
            return b.combo.data();
    }
    return nullptr;
}

QString FieldBinder::fieldOf(const QWidget *editor) const
{
    for (const Binding &b : m_bindings)
        if (b.edit == editor || b.combo == editor)
            return b.field;
    return QString();
}

void FieldBinder::fillChoices(Binding &b)
{
    if (!b.combo)
        return;
    const FieldDef *f = m_dataset->findField(b.field);
    if (!f || !f->isLookup() || !m_dataset->isOpen())
        return;
    // Clearing and refilling a combo moves its current index; the guard keeps that from being
    // stored as the user's choice.
    QScopedValueRollback guard(m_showing, true);
    const QList<LookupChoice> choices = m_dataset->lookupChoices(b.field);
    if (auto *search = qobject_cast<TIncCombo *>(b.combo.data())) {
        search->clearEntries();
        for (const LookupChoice &c : choices)
            search->AddItem(c.text, c.key.toString());
    } else {
        b.combo->clear();
        for (const LookupChoice &c : choices)
            b.combo->addItem(c.text, c.key);
    }
    // A code table is short: its list shows every choice at once.
    b.combo->setMaxVisibleItems(qMax(b.combo->maxVisibleItems(), int(choices.size())));
}

QString FieldBinder::shownText(const Binding &b, bool focused) const
{
    const Dataset &ds = *m_dataset;
    if (!ds.isOpen() || ds.currentRow() < 0)
        return QString();
    const FieldDef *f = ds.findField(b.field);
    if (!f)
        return QString();
    if (!focused || f->isLookup())
        return ds.displayText(b.field);
    // While the box has the focus the number stands as it reads back.
    const QVariant v = ds.value(b.field);
    if (v.isNull())
        return QString();
    if (f->kind == FieldKind::Float) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide the binary rounding of a double: 0.1 + 0.2 reads 0.3 and
        // not 0.30000000000000004. Omitting the group separator keeps 1234.5 from becoming 1,234.5
        // while it is edited.
        return locale.toString(v.toDouble(), 'g', 15);
    }
    if (f->kind == FieldKind::Integer || f->kind == FieldKind::AutoInc)
        return QString::number(v.toLongLong());
    return ds.displayText(b.field);
}

void FieldBinder::show(Binding &b)
{
    if (b.dirty || b.refused)
        return;
    QScopedValueRollback guard(m_showing, true);
    if (b.edit) {
        const QString text = shownText(b, b.edit->hasFocus());
        if (b.edit->text() != text)
            b.edit->setText(text);
    } else if (b.combo) {
        const QString text = shownText(b, false);
        // findText() gives -1 for a value outside the choices. The combo then has no current
        // entry, and an editable one still shows the value as text.
        const int index = b.combo->findText(text);
        b.combo->setCurrentIndex(index);
        if (index < 0 && b.combo->isEditable())
            b.combo->setEditText(text);
    }
}

void FieldBinder::showRecord()
{
    for (Binding &b : m_bindings)
        show(b);
}

void FieldBinder::clearStates()
{
    for (Binding &b : m_bindings) {
        b.dirty = false;
        b.refused = false;
        b.message.clear();
    }
}

bool FieldBinder::startEditing(Binding &b)
{
    Dataset &ds = *m_dataset;
    if (ds.isEditing())
        return true;
    const QString field = b.field;
    const bool ok = runAction(m_prompter, [&ds] { ds.edit(); }) && ds.isEditing();
    if (!ok) {
        // The edit was refused: the box shows the record again.
        if (Binding *again = bindingOfField(field)) {
            again->dirty = false;
            show(*again);
        }
    }
    return ok;
}

bool FieldBinder::store(Binding &b, const QString &text)
{
    Dataset &ds = *m_dataset;
    // Outside edit state nothing is written, and true means just that no text was refused.
    if (!ds.isEditing())
        return true;
    const FieldDef *f = ds.findField(b.field);
    const QString title = f ? f->title() : b.field;
    const QString typed = text.trimmed();
    try {
        // Blanks around the text are cut and a blank text becomes null: " 12 " is stored as "12",
        // and three spaces as a null value.
        ds.setValue(b.field, typed.isEmpty() ? QVariant() : QVariant(typed));
    } catch (const DbError &) {
        // A database failure is not a refusal of the typed text, so it goes on to the caller and
        // leaves the flags as they were.
        throw;
    } catch (const Error &e) {
        // A refused text moves from dirty to refused: either flag keeps show() from replacing it,
        // and either has it tried again at the next store.
        b.dirty = false;
        b.refused = true;
        b.message = title + u' ' + e.message();
        return false;
    }
    b.dirty = false;
    b.refused = false;
    b.message.clear();
    return true;
}

// Returns true at once outside edit state. Otherwise the result is that of runAction(), which
// covers both the store and the exit rule, so post() can rely on it.
bool FieldBinder::leave(Binding &b)
{
    Dataset &ds = *m_dataset;
    if (!ds.isEditing())
        return true;
    const QString field = b.field;
    return runAction(m_prompter, [&] {
        Binding *current = bindingOfField(field);
        if (!current)
            return;
        // A refused text left unchanged is refused again, with its message.
        if ((current->dirty || current->refused) && current->edit && !store(*current, current->edit->text())) {
            // During a focus change m_inFocusOut is set, so this request is queued until the
            // change is over; from post() it takes effect at once.
            ds.requestFocus(field);
            m_statusBar.StopWithError(current->message);
        }
        ds.fieldExit(field);
    });
}

void FieldBinder::returnFocus(const QString &field)
{
    QWidget *w = editor(field);
    if (!w || !w->isVisible() || !w->isEnabled())
        return;
    // setFocus() sends FocusOut to the box that has the focus before it returns. The flag must be
    // set by then, or that box would be left, and its own refusal could pull the focus away again.
    const QScopedValueRollback back(m_returningFocus, true);
    w->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
}

void FieldBinder::post(const QString &field)
{
    Binding *b = bindingOfField(field);
    if (!b || !m_dataset->isEditing() || !leave(*b))
        return;
    runAction(m_prompter, [this] { m_dataset->post(); });
}

bool FieldBinder::commit()
{
    bool ok = true;
    runAction(m_prompter, [&] {
        for (Binding &b : m_bindings) {
            if ((b.dirty || b.refused) && b.edit && !store(b, b.edit->text())) {
                // Set before StopWithError(), so the result is false even when that call ends the
                // action early.
                ok = false;
                m_statusBar.StopWithError(b.message);
            }
        }
    });
    // The second test catches a refused combo, which the loop does not try again.
    return ok && !hasRefusedValues();
}

bool FieldBinder::hasRefusedValues() const
{
    for (const Binding &b : m_bindings)
        if (b.refused)
            return true;
    return false;
}

bool FieldBinder::eventFilter(QObject *watched, QEvent *event)
{
    Binding *b = bindingOf(watched);
    if (!b)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        // The plain number while typing.
        if (b->edit && !b->dirty && !b->refused) {
            // Unchanged text keeps the cursor where it was (back from a menu).
            const QString plain = shownText(*b, true);
            QScopedValueRollback guard(m_showing, true);
            if (b->edit->text() != plain)
                b->edit->setText(plain);
        }
        break;
    case QEvent::FocusOut: {
        if (!leavesTheBox(static_cast<QFocusEvent *>(event)->reason()))
            break;
        if (m_returningFocus) {
            // Passed on the way back to another box: shown, not left.
            show(*b);
            break;
        }
        const QScopedValueRollback leaving(m_inFocusOut, true);
        leave(*b);
        if (Binding *again = bindingOf(watched))
            show(*again);
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_enterPosts && m_dataset->isEditing()) {
            post(b->field);
            return true;
        }
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_dataset->isEditing()) {
            const QString field = b->field;
            runAction(m_prompter, [&] {
                m_dataset->clearField(field);
                if (Binding *again = bindingOfField(field)) {
                    again->dirty = false;
                    again->refused = false;
                    show(*again);
                }
            });
            // The key ends here, so a dialog around the box does not close on it; outside edit
            // state it passes on to the box.
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorimet
