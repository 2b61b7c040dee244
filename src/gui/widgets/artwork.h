#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quorimet {

// The program's small pictures, drawn in code so that they scale and need no
// files: the tool bar's button images and the maker's logo of the about box.
class Artwork
{
public:
    // Known names: "calculate", "method", "design", "code", "test",
    // "document", "taskplan". Any other name gives a null icon.
    static QIcon toolIcon(const QString &name);
    // The maker's logo, a square of the given side.
    static QPixmap makerLogo(int side);
};

} // namespace quorimet
