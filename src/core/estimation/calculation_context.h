#pragma once

#include <QString>

#include <functional>

namespace quorimet {

class Database;
class Prompter;
class StateList;
class TMyStatusBarBase;
class UserSettings;

// What an estimation run needs from its surroundings. The desktop program
// wires it to its data module, status bar, prompter, the current project's
// state list and the product/project and influence windows; tools and tests
// supply their own simple implementations. Empty functions do nothing (and
// projectRecordEditing counts as "not editing").
//
// Why functions: each is a step the run waits for (or a question it needs
// answered) in the middle of its sequence, carried out by the table logic
// and the session, which sit in layers above this one. What the run writes
// reaches the windows through the database's change notifier instead: the
// forward metrics, for one, are shown by the record following its table.
struct CalculationContext
{
    Database &db;
    TMyStatusBarBase &statusBar;
    Prompter &prompter;
    StateList &stateList;
    UserSettings &settings;

    // True while the product/project record is being edited or inserted.
    std::function<bool()> projectRecordEditing;
    // Puts the product/project record into edit and posts it; posting runs
    // its before-post checks and backward calculation and its after-post
    // refresh. May stop the run (Abort) like any stopping error.
    std::function<void()> postProjectRecord;
    // The influence sum of a sub-type is empty: give the project the default
    // influence rows of that sub-type, the way showing the influence table does
    // (the main window executes ActShowInfluenceTable when it is not checked;
    // the influence window's first showing inserts the rows of the Tech_Storage
    // bunch "Influence." + subType and recalculates their factors).
    std::function<void(const QString &subType)> giveDefaultInfluenceRows;
    // Before the sums: every factor table the run of a method reads that holds
    // no row of the project gets its default rows, as showing its window gives
    // them, so that an estimate never depends on which windows were shown.
    std::function<void(int projectIndex, const QString &method)> giveDefaultFactorRows;
    // Before the cost look-up: the experience rows the project's estimate reads
    // are priced with the project's own monthly personnel cost, as a post of the
    // productivity window prices them, so that the same inputs give the same
    // cost whichever project posted those rows last.
    std::function<void(int projectIndex)> priceExperienceRows;
    // Before the sums: the refusal of a project's measurement row that breaks
    // its field's rules (a count stored before the rule held), naming the
    // table, the row and the field; empty when every row keeps them.
    std::function<QString(int projectIndex)> rowOutsideRules;
};

} // namespace quorimet
