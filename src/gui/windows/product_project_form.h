#pragma once

#include "estimation/backward_calculation.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;

namespace quorimet {

class Dataset;
class FieldBinder;
class ProductProjectLogic;
class Prompter;
class TIncCombo;
class TMyStatusBarBase;

// The product/project window: the current project's record as a form. Every
// box shows one field of the record the logic holds, bound by a FieldBinder:
// typing puts the record into edit, leaving a box hands the typed text to the
// record and runs the box's exit rule, Enter posts. The three derived columns
// of the backward calculation are read-only and coloured by the last
// calculation's result. The window keeps no behaviour of its own: it shows
// the logic's dataset and forwards every gesture through runAction.
class TfrmProductProjects : public QWidget
{
    Q_OBJECT

public:
    static inline const QString ComponentName = QStringLiteral("frmProductProjects");

    TfrmProductProjects(ProductProjectLogic &logic, TMyStatusBarBase &statusBar, Prompter &prompter,
                        QWidget *parent = nullptr);
    ~TfrmProductProjects() override;

    ProductProjectLogic &logic() { return m_logic; }

    // The box that shows a field (its edit box or lookup combo box); null
    // when the form has none.
    QWidget *editorFor(const QString &field) const;
    // The colours the derived boxes show, as the backward calculation
    // classified them (in the order of backwardFields()).
    QList<BackwardColour> shownColours() const { return m_colours; }

    // The navigator's buttons: edit, post and cancel.
    QToolButton *navigatorButton(const QString &name) const;

    // The pop-up menu's entry that removes the project runs this action of
    // the main window.
    void setRemoveProjectAction(QAction *action);
    QMenu *popupMenu() const { return m_popup; }

    // Reads every box again from the record (after the record changed).
    void showRecord();

    // Hands every box's typed text that the record has not taken yet to the
    // record, as leaving the box would. False when a box refused its text.
    bool commitPendingEdits();

    // The colours of the derived boxes after the record's backward calculation.
    void showBackwardColours(const QList<BackwardColour> &colours);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *buildProjectGroup();
    QWidget *buildProductGroup();
    QLineEdit *addEdit(const QString &field, const QString &caption, bool derived = false);
    TIncCombo *addLookup(const QString &field, const QString &caption);
    void createPopupMenu();
    // The navigator's buttons and which boxes take typing follow the record.
    void updateNavigator();
    void updateEditable();
    void applyColours(const QList<BackwardColour> &colours);

    // One gesture of the user, the way actions run: stopping errors end it
    // after their message. True when it ran to its end.
    bool gesture(const std::function<void()> &work);
    void post();

    ProductProjectLogic &m_logic;
    Dataset &m_dataset;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    FieldBinder *m_binder = nullptr;
    QList<QLineEdit *> m_edits;
    QList<QLineEdit *> m_derived; // shown, never typed
    QList<TIncCombo *> m_lookups;
    QHash<QString, QToolButton *> m_navigator;
    QList<BackwardColour> m_colours;
    QWidget *m_content = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_refresh = nullptr;
    QPointer<QAction> m_removeProject;
    QAction *m_removeEntry = nullptr;
};

} // namespace quorimet
