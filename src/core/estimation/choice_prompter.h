#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// A question that offers a list of texts to choose one from, answered with OK
// or Cancel (a drop-down list with OK and Cancel buttons).
struct ChoiceRequest
{
    QString caption;
    QStringList items;
    int current = -1; // the entry proposed; -1 for none
    QString hint;
};

// What a prompter offers besides the common messages and file dialogs when it
// can put such a list in front of the user. The desktop program's prompter
// implements it with a small dialog, tests and tools with scripted answers. A
// prompter without it answers every choice with Cancel.
class ChoicePrompter
{
public:
    virtual ~ChoicePrompter() = default;
    // The index of the chosen entry, or -1 when the user cancels.
    virtual int chooseItem(const ChoiceRequest &request) = 0;
};

} // namespace quorimet
