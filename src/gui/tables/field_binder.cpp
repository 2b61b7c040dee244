#include "field_binder.h"

#include "base/errors.h"
#include "base/prompter.h"
#include "base/run_action.h"
#include "base/status_bar.h"
#include "database/db_error.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>

namespace quorimet {

FieldBinder::FieldBinder(Dataset &dataset, TMyStatusBarBase &statusBar, Prompter &prompter, QObject *parent)
    : QObject(parent), m_dataset(&dataset), m_statusBar(statusBar), m_prompter(prompter)
{
    connectDataset();
    // What is still being typed belongs to the record that is posted; a
    // refused text stops the post, so nothing is stored half.
    Dataset::Hooks &hooks = dataset.hooks();
    m_previousBeforePost = hooks.beforePost;
    hooks.beforePost = [this, previous = m_previousBeforePost](Dataset &d) {
        for (Binding &b : m_bindings) {
            if (b.dirty && b.edit)
                store(b, b.edit->text());
        }
        for (const Binding &b : std::as_const(m_bindings)) {
            if (b.refused) {
                d.requestFocus(b.field);
                m_statusBar.StopWithError(b.message);
            }
        }
        if (previous)
            previous(d);
    };
}

FieldBinder::~FieldBinder()
{
    if (m_dataset)
        m_dataset->hooks().beforePost = m_previousBeforePost;
}

void FieldBinder::connectDataset()
{
    Dataset *ds = m_dataset.data();
    connect(ds, &Dataset::currentChanged, this, [this] {
        clearStates();
        showRecord();
    });
    connect(ds, &Dataset::rowsReset, this, [this] {
        clearStates();
        for (Binding &b : m_bindings)
            fillChoices(b);
        showRecord();
    });
    connect(ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        if (state != Dataset::State::Edit && state != Dataset::State::Insert)
            clearStates();
        showRecord();
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        if (row == m_dataset->currentRow())
            showRecord();
    });
    connect(ds, &Dataset::focusRequested, this, [this](const QString &field) {
        if (QWidget *w = editor(field); w && w->isVisible())
            w->setFocus(Qt::OtherFocusReason);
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
    }
    combo->installEventFilter(this);
    connect(combo, &QComboBox::activated, this, [this, field](int index) {
        Binding *b = bindingOfField(field);
        if (!b || m_showing || !b->combo)
            return;
        const QString text = b->combo->itemText(index);
        runAction(m_prompter, [&] {
            m_statusBar.ClearMessages();
            if (!startEditing(*b))
                return;
            store(*b, text);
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
    QScopedValueRollback guard(m_showing, true);
    b.combo->clear();
    for (const LookupChoice &c : m_dataset->lookupChoices(b.field))
        b.combo->addItem(c.text, c.key);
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
    if (!ds.isEditing())
        return true;
    const FieldDef *f = ds.findField(b.field);
    const QString title = f ? f->title() : b.field;
    try {
        ds.setValue(b.field, text);
    } catch (const DbError &) {
        throw;
    } catch (const Error &e) {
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

void FieldBinder::leave(Binding &b)
{
    Dataset &ds = *m_dataset;
    if (!ds.isEditing())
        return;
    const QString field = b.field;
    runAction(m_prompter, [&] {
        Binding *current = bindingOfField(field);
        if (!current)
            return;
        if (current->dirty && current->edit && !store(*current, current->edit->text()))
            m_statusBar.StopWithError(current->message);
        ds.fieldExit(field);
    });
}

bool FieldBinder::commit()
{
    bool ok = true;
    runAction(m_prompter, [&] {
        for (Binding &b : m_bindings) {
            if (b.dirty && b.edit && !store(b, b.edit->text())) {
                ok = false;
                m_statusBar.StopWithError(b.message);
            }
        }
    });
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
            QScopedValueRollback guard(m_showing, true);
            b->edit->setText(shownText(*b, true));
        }
        break;
    case QEvent::FocusOut:
        leave(*b);
        if (Binding *again = bindingOf(watched))
            show(*again);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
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
