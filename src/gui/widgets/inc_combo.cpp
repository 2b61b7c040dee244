/*
 * Lets the user pick a list entry by typing part of its text. Keys arrive through eventFilter() or
 * keyPressEvent() and go to handleKey(), which marks the start of a search, lets handleSearchKey()
 * change the text, and notes the entry then selected. The text passes through textChanged(), which
 * settles mode and search text, to runSearch(), which selects a match or goes back to the last
 * success. Selecting reports no choice; takeTypedChoice() does that on Enter or when the focus
 * leaves. m_entries and the box's own items run in parallel, so entries must be added and removed
 * through AddItem() and clearEntries().
 */
#include "inc_combo.h"

#include "database/database.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

namespace quorimet {

TIncCombo::TIncCombo(QWidget *parent)
    : QComboBox(parent)
{
    // Editing comes first: lineEdit() is null until the box is editable. The default completer is
    // removed because its inline completion would change the text beside the search.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setDuplicatesEnabled(true); // the box itself refuses duplicates, letter case ignored
    setToolTip(Hint);
    setAccessibleDescription(QString(Hint).replace(u'\r', u' '));
    setAccessibleName(QString(Hint).replace(u'\r', u' '));
    setAcceptDrops(true);
    // Every key that changes the text is handled by the search.
    lineEdit()->installEventFilter(this);
    lineEdit()->setAcceptDrops(false);
    // An entry chosen ends a search; after the choice has been taken, so
    // that every handler of the choice sees the same list.
    connect(this, &QComboBox::activated, this, [this] {
        // Cleared at once, so that the focus leaving later does not report the same choice again.
        m_searching = false;
        QTimer::singleShot(0, this, [this] { setMode(Mode::Prefix); });
    });
}

TIncCombo::~TIncCombo() = default;

void TIncCombo::setClearBeforeFill(bool on)
{
    m_clearBeforeFill = on;
    if (on)
        clearEntries();
}

QString TIncCombo::searchText() const
{
    return m_mode == Mode::Substring ? u'*' + m_search : m_search;
}

QString TIncCombo::secondInd() const
{
    if (currentIndex() < 0)
        return QString();
    return itemData(currentIndex()).toString();
}

void TIncCombo::setSecondInd(const QString &value)
{
    if (value.isEmpty())
        return;
    if (m_narrowed)
        restoreList();
    for (int i = 0; i < count(); ++i) {
        if (itemData(i).toString() == value) {
            setCurrentIndex(i);
            return;
        }
    }
}

void TIncCombo::AddItem(const QString &text, const QString &value)
{
    QString t = text;
    if (m_trim)
        while (t.endsWith(u' '))
            t.chop(1);
    // The check follows the trimming: with Trim on, once "Alpha" is in, "ALPHA " is dropped
    // together with its value. It scans the entries one by one, so filling takes time that grows
    // with the square of their number.
    for (const Entry &e : std::as_const(m_entries))
        if (e.text.compare(t, Qt::CaseInsensitive) == 0)
            return;
    m_entries.append({t, value});
    addItem(t, value);
}

void TIncCombo::Fill(const QList<QPair<QString, QString>> &rows)
{
    if (m_clearBeforeFill)
        clearEntries();
    for (const auto &[text, value] : rows)
        AddItem(text, value);
    if (count() > 0)
        setCurrentIndex(0);
}

void TIncCombo::Fill(const Rows &rows, const QString &displayColumn, const QString &valueColumn)
{
    QList<QPair<QString, QString>> pairs;
    for (int r = 0; r < rows.size(); ++r)
        pairs.append({rows.value(r, displayColumn).toString(), rows.value(r, valueColumn).toString()});
    Fill(pairs);
}

QStringList TIncCombo::entryTexts() const
{
    QStringList texts;
    for (const Entry &e : m_entries)
        texts.append(e.text);
    return texts;
}

void TIncCombo::clearEntries()
{
    // A search under way ends here, so that its remembered positions are not compared with entries
    // of the next list.
    m_searching = false;
    m_entries.clear();
    m_narrowed = false;
    clear();
}

// --- searching -----------------------------------------------------------------------

int TIncCombo::matchPosition(const QString &entry, const QString &s) const
{
    // 1-based, 0 when absent: "bet" in "Alphabet" gives 6. An empty s gives 1, so an empty search
    // text matches the first entry in both modes.
    return int(entry.indexOf(s, 0, Qt::CaseInsensitive)) + 1;
}

int TIncCombo::findItem(const QString &s)
{
    m_found = -1;
    for (int i = 0; i < count(); ++i) {
        const int p = matchPosition(itemText(i), s);
        if (m_mode == Mode::Prefix ? p == 1 : p > 0) {
            m_found = i;
            m_lastFound = i;
            m_matchPos = p;
            break;
        }
    }
    return m_found;
}

void TIncCombo::setSearchText(const QString &text)
{
    // An empty text is reported even when nothing changed, any other only when it differs.
    if (text.isEmpty() || text != m_search) {
        m_search = text;
        Q_EMIT changeSearchText(searchText());
    }
}

void TIncCombo::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    // Cleared while the old mode still holds, so leaving Substring mode reports a bare "*". The
    // last success goes too, since it was found under the other mode's rule.
    setSearchText(QString());
    m_lastGood.clear();
    m_mode = mode;
    if (m_narrowed)
        restoreList();
}

void TIncCombo::selectEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    setCurrentIndex(index);
    // The text may hold what was typed; the box shows the entry.
    setEditText(itemText(index));
}

void TIncCombo::highlightAfter(int start)
{
    const QString text = lineEdit()->text();
    // For "Al" in "Alphabet" start is 2 and the six characters "phabet" are highlighted; the bound
    // keeps start inside a shorter text.
    start = qBound(0, start, int(text.size()));
    lineEdit()->setSelection(start, int(text.size()) - start);
}

void TIncCombo::highlightMatch()
{
    lineEdit()->setSelection(qMax(0, m_matchPos - 1), int(m_search.size()));
}

void TIncCombo::textChanged(const QString &text)
{
    if (!m_allowSearch)
        return;
    if (text.isEmpty()) {
        setMode(Mode::Prefix);
        setSearchText(QString());
    } else if (m_allowExtendedSearch && text.startsWith(u'*')) {
        // "*bet" becomes a Substring search for "bet". The mode is set first because a change of
        // mode clears the search text. Once in Substring mode, a text without the star leaves the
        // search text as it is.
        setMode(Mode::Substring);
        setSearchText(text.mid(1));
        setEditText(m_search);
    } else if (m_mode == Mode::Prefix) {
        setSearchText(text);
    }

    runSearch();
}

void TIncCombo::runSearch()
{
    if (findItem(m_search) >= 0) {
        m_lastGood = m_search;
        if (view()->isVisible())
            QComboBox::hidePopup();
        selectEntry(m_found);
        if (m_mode == Mode::Prefix)
            highlightAfter(int(m_search.size()));
        else
            highlightMatch();
        // The search text must equal the whole entry, letter case included: "alpha" selects
        // "Alpha" but does not emit fullValue.
        if (itemText(m_found) == m_search)
            Q_EMIT fullValue(m_search);
    } else {
        if (!(m_lastKey == Qt::Key_Backspace || m_search.isEmpty() || m_allowTextEntry))
            beep();
        if (m_mode == Mode::Substring && !m_lastGood.isEmpty()) {
            setSearchText(m_lastGood);
            if (findItem(m_lastGood) >= 0) {
                selectEntry(m_found);
                highlightMatch();
            }
        } else if (m_mode == Mode::Prefix && !m_allowTextEntry) {
            // With "Alpha" found for "A", typing "x" fails on "Ax" and returns to "A" with "lpha"
            // highlighted. The bounds are checked because the list may have been refilled since
            // that success.
            if (!m_lastGood.isEmpty() && m_lastFound >= 0 && m_lastFound < count()) {
                // The failed character is dropped: back to the last success.
                setSearchText(m_lastGood);
                selectEntry(m_lastFound);
                highlightAfter(int(m_lastGood.size()));
            } else if (currentIndex() >= 0) {
                // Only entries can be chosen: the box keeps showing the selected one.
                setSearchText(QString());
                selectEntry(currentIndex());
                lineEdit()->selectAll();
            }
        }
    }
}

namespace {

// Keys with Ctrl or Alt are left out, so shortcuts such as Ctrl+C go on to the base handling.
bool isTypedCharacter(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).unicode() > 20
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

void TIncCombo::searchKey()
{
    // Later keys of the same search keep the first start entry, so the result is compared with
    // what was selected before any typing.
    if (m_searching)
        return;
    m_searching = true;
    m_searchStart = currentIndex();
}

void TIncCombo::takeTypedChoice()
{
    if (!m_searching)
        return;
    // Cleared before the signals, so a handler that calls this again does not report the choice
    // twice.
    m_searching = false;
    const int index = currentIndex();
    // Another selection since the last key (the program's) is no choice of the user's.
    if (index < 0 || index != m_searchFound || index == m_searchStart)
        return;
    Q_EMIT activated(index);
    Q_EMIT textActivated(itemText(index));
}

bool TIncCombo::handleKey(QKeyEvent *event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool searching = enter || key == Qt::Key_Escape || key == Qt::Key_Backspace || key == Qt::Key_Home
                           || key == Qt::Key_End || isTypedCharacter(event);
    // The start is noted before the key acts and the result after it. Enter may still move the
    // selection, so the choice is taken last.
    if (searching)
        searchKey();
    const bool consumed = handleSearchKey(event);
    if (searching)
        m_searchFound = currentIndex();
    if (enter)
        takeTypedChoice();
    return consumed;
}

bool TIncCombo::handleSearchKey(QKeyEvent *event)
{
    const int key = event->key();
    m_lastKey = key;
    QLineEdit *edit = lineEdit();
    // What was typed so far: the search text before the highlighted rest, or
    // nothing when the whole shown entry is highlighted (a new search).
    const auto typedPart = [this, edit] {
        if (edit->text().isEmpty() || edit->selectedText() == edit->text())
            return QString();
        return m_search;
    };
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Q_EMIT enterKey();
        // Set directly because textChanged() leaves the search text alone in Substring mode when
        // there is no star. Returning false lets the base class handle Enter as well.
        setSearchText(edit->text());
        textChanged(edit->text());
        return false;
    case Qt::Key_Escape:
        Q_EMIT escKey();
        setMode(Mode::Prefix);
        setCurrentIndex(-1);
        setEditText(QString());
        setSearchText(QString());
        QComboBox::hidePopup();
        return true;
    case Qt::Key_Backspace:
        if (m_mode == Mode::Substring) {
            if (m_narrowed)
                restoreList();
            if (m_search.isEmpty()) {
                setSearchText(QString());
                beep();
            } else if (m_search.size() == 1) {
                // Removing the last character ends the Substring search: back in Prefix mode, the
                // empty text selects the first entry.
                setMode(Mode::Prefix);
                textChanged(QString());
            } else {
                setSearchText(m_search.chopped(1));
                runSearch();
            }
            return true;
        }
        {
            // Backspace takes back the last typed character, not the highlighted rest.
            QString typed = typedPart();
            // From "Al" shown as "Alphabet" this leaves "A". With everything highlighted it leaves
            // nothing, and textChanged() then selects the first entry.
            typed.chop(1);
            setEditText(typed);
            textChanged(typed);
            return true;
        }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (count() > 0) {
            selectEntry(key == Qt::Key_Home ? 0 : count() - 1);
            // With all highlighted, typedPart() returns nothing, so in Prefix mode the next
            // character starts a new search.
            edit->selectAll();
        }
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        return m_mode == Mode::Substring;
    default:
        break;
    }
    if (!isTypedCharacter(event))
        return false;
    const QString text = event->text();
    if (m_mode == Mode::Substring) {
        setSearchText(m_search + text);
        runSearch();
        return true;
    }
    const QString typed = typedPart() + text;
    setEditText(typed);
    textChanged(typed);
    return true;
}

bool TIncCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && m_allowSearch) {
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TIncCombo::keyPressEvent(QKeyEvent *event)
{
    // The box passes its keys on to its line straight, past the line's
    // filters: the search sees them here first.
    if (m_allowSearch && handleKey(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// --- the drop-down list -------------------------------------------------------------

void TIncCombo::narrowList(const QString &s)
{
    // Entries are hidden, not removed: positions stay those of the full list,
    // so a choice from the narrowed list is the entry it shows.
    auto *list = qobject_cast<QListView *>(view());
    // With a view that is not a QListView no row is hidden: the list stays whole and m_narrowed
    // stays false.
    if (!list)
        return;
    for (int i = 0; i < count(); ++i)
        list->setRowHidden(i, matchPosition(itemText(i), s) <= 0);
    m_narrowed = true;
}

void TIncCombo::restoreList()
{
    if (!m_narrowed)
        return;
    m_narrowed = false;
    if (auto *list = qobject_cast<QListView *>(view()))
        for (int i = 0; i < count(); ++i)
            list->setRowHidden(i, false);
}

void TIncCombo::showPopup()
{
    // After "*bet" only entries containing "bet" are listed. The last success is what counts, so a
    // bare "*" narrows nothing.
    if (m_mode == Mode::Substring && !m_lastGood.isEmpty() && !m_narrowed)
        narrowList(m_lastGood);
    if (!m_lastGood.isEmpty() && findItem(m_lastGood) >= 0)
        selectEntry(m_found);
    if (currentIndex() < 0 && count() > 0)
        setCurrentIndex(0);
    QComboBox::showPopup();
}

void TIncCombo::hidePopup()
{
    QComboBox::hidePopup();
    restoreList();
}

// --- focus, clicks and drops --------------------------------------------------------------

void TIncCombo::showEvent(QShowEvent *event)
{
    // The text part speaks the box's name too (the box itself speaks its
    // entry), so that a screen reader finds the typing place by its caption.
    if (lineEdit()->accessibleName().isEmpty() || lineEdit()->accessibleName() == m_shownName) {
        // Kept so that the next show can tell a name set here, which follows the box's name, from
        // one given to the line by others, which stays.
        m_shownName = accessibleName();
        lineEdit()->setAccessibleName(m_shownName);
    }
    QComboBox::showEvent(event);
}

void TIncCombo::focusInEvent(QFocusEvent *event)
{
    // Ends a Substring search, but m_searching stays as it is, so a choice not yet taken can still
    // be reported.
    setMode(Mode::Prefix);
    QComboBox::focusInEvent(event);
    // The first key typed starts a new search.
    lineEdit()->selectAll();
}

void TIncCombo::focusOutEvent(QFocusEvent *event)
{
    setSearchText(m_lastGood);
    const Qt::FocusReason reason = event->reason();
    QComboBox::focusOutEvent(event);
    // The own drop-down list, a menu or a message box is no leaving: the
    // search goes on when the focus comes back (or the list takes a click).
    QWidget *now = QApplication::focusWidget();
    const bool toOwnList = view()->isVisible() || (now && now->window() == view()->window());
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !toOwnList)
        takeTypedChoice();
}

void TIncCombo::dragEnterEvent(QDragEnterEvent *event)
{
    // Any URL is let in here; dropEvent() picks out the local files and leaves a drop without one
    // to the base class.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QComboBox::dragEnterEvent(event);
}

void TIncCombo::dropEvent(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    if (files.isEmpty()) {
        QComboBox::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    Q_EMIT filesDropped(files);
}

void TIncCombo::beep()
{
    QApplication::beep();
}

} // namespace quorimet
