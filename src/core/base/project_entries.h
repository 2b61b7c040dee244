#pragma once

#include <QString>

namespace quorimet {

// A project as the project selector lists it.
struct ProjectEntry
{
    QString name;
    int index = -1;
};

// An estimation method as the method selector lists it: its long name and its code.
struct MethodEntry
{
    QString name;
    QString code;
};

} // namespace quorimet
