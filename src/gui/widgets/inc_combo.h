#pragma once

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace quorimet {

struct Rows;

// The program's combo box for choosing one entry of a list: each entry shows a
// text and carries a second value (a code or a key) that callers read and set
// instead of the position (SecondInd). Typing searches the entries: an entry
// whose text begins with what was typed is selected, the typed part followed
// by the highlighted rest; a search text that begins with "*" selects the
// first entry containing the rest anywhere, highlights the match, and narrows
// the drop-down list to the matching entries. Entries keep the order in which
// they were added; a text already present (letter case ignored) is not added
// twice.
//
// The box is editable only so that the search text and the highlighted rest
// can be shown; every key that would change the text is handled here, and
// unless AllowTextEntry is set a failed search goes back to the last
// successful one (or to the selected entry), so the box shows entries only.
// The narrowed list hides the other entries rather than removing them, so an
// entry keeps its position whatever the list shows.
//
// An entry found by typing is the user's choice once the search ends: on
// Enter, or when the focus leaves the box for another control (not for a
// pop-up list or menu, nor a message box or another window). The box then
// reports it as a click on the entry does (activated), so that callers handle
// a click and a typed choice alike, and a search that ends on the entry it
// started from reports nothing. Taking each entry a search passes on its way
// ("A" finds Alpha before "Alphab" finds Alphabet) would act on entries the
// user never meant.
class TIncCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool AllowSearch READ allowSearch WRITE setAllowSearch)
    Q_PROPERTY(bool AllowExtendedSearch READ allowExtendedSearch WRITE setAllowExtendedSearch)
    Q_PROPERTY(bool AllowTextEntry READ allowTextEntry WRITE setAllowTextEntry)
    Q_PROPERTY(bool ClearBeforeFill READ clearBeforeFill WRITE setClearBeforeFill)
    Q_PROPERTY(bool Trim READ trim WRITE setTrim)
    Q_PROPERTY(QString SearchText READ searchText)
    Q_PROPERTY(QString SecondInd READ secondInd WRITE setSecondInd)
    Q_PROPERTY(bool Sorted READ sorted)

public:
    // The hint every instance carries.
    static inline const QString Hint = QStringLiteral("Use *<search text> \rto search within the strings");

    enum class Mode { Prefix, Substring };

    explicit TIncCombo(QWidget *parent = nullptr);
    ~TIncCombo() override;

    bool allowSearch() const { return m_allowSearch; }
    void setAllowSearch(bool on) { m_allowSearch = on; }
    bool allowExtendedSearch() const { return m_allowExtendedSearch; }
    void setAllowExtendedSearch(bool on) { m_allowExtendedSearch = on; }
    bool allowTextEntry() const { return m_allowTextEntry; }
    void setAllowTextEntry(bool on) { m_allowTextEntry = on; }
    bool clearBeforeFill() const { return m_clearBeforeFill; }
    // Setting it to true empties the entries at once.
    void setClearBeforeFill(bool on);
    bool trim() const { return m_trim; }
    void setTrim(bool on) { m_trim = on; }
    bool sorted() const { return false; }

    QString searchText() const;
    Mode mode() const { return m_mode; }

    // The second value of the selected entry; empty when nothing is selected.
    QString secondInd() const;
    // Selects the first entry whose value equals value exactly; no match (or
    // an empty value) leaves the selection as it is.
    void setSecondInd(const QString &value);

    // Appends an entry unless one with the same text exists (letter case
    // ignored); trailing blanks are cut first when Trim is on.
    void AddItem(const QString &text, const QString &value);
    // Empties the entries (when ClearBeforeFill), adds one entry per row
    // (display column as text, value column as value) and selects the first.
    void Fill(const QList<QPair<QString, QString>> &rows);
    void Fill(const Rows &rows, const QString &displayColumn, const QString &valueColumn);
    // All entries, in the order added.
    QStringList entryTexts() const;
    // Removes every entry.
    void clearEntries();

    void showPopup() override;
    void hidePopup() override;

    // Ends a search the user typed: when it found another entry than the one
    // it started from, that entry is reported as chosen (activated). Enter
    // and leaving the box do this; callers do it before they act on the
    // selection, so that what the box shows is what they work on.
    void takeTypedChoice();

Q_SIGNALS:
    void changeSearchText(const QString &text);
    void enterKey();
    void escKey();
    void fullValue(const QString &text);
    // Files were dropped on the box (local paths).
    void filesDropped(const QStringList &files);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    struct Entry
    {
        QString text;
        QString value;
    };

    bool handleKey(QKeyEvent *event);
    bool handleSearchKey(QKeyEvent *event);
    // A key of a search: remembers the entry the search started from.
    void searchKey();
    // The box's text changed to text: the mode and search text follow it, then runSearch.
    void textChanged(const QString &text);
    // Selects the first entry matching the search text, or falls back to the last success.
    void runSearch();
    void setSearchText(const QString &text);
    void setMode(Mode mode);
    // The first shown entry matching s in the present mode; -1 when none.
    int findItem(const QString &s);
    int matchPosition(const QString &entry, const QString &s) const;
    void selectEntry(int index);
    void highlightAfter(int start);
    void highlightMatch();
    void narrowList(const QString &s);
    void restoreList();
    void beep();

    bool m_allowSearch = true;
    bool m_allowExtendedSearch = true;
    bool m_allowTextEntry = false;
    bool m_clearBeforeFill = true;
    bool m_trim = true;

    Mode m_mode = Mode::Prefix;
    QString m_search;     // S
    QString m_lastGood;   // L
    int m_found = -1;     // F
    int m_lastFound = -1;
    int m_matchPos = 0;   // P, 1-based
    int m_lastKey = 0;
    QList<Entry> m_entries; // every entry, in the order added
    bool m_narrowed = false;
    QString m_shownName;      // the name given to the text part
    bool m_searching = false; // keys typed since the last choice
    int m_searchStart = -1;   // the entry selected when the search began
    int m_searchFound = -1;   // the entry the search selected last
};

} // namespace quorimet
