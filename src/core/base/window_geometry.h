#pragma once

#include <QRect>
#include <QSize>

namespace quorimet {

// Where the main window may stand: its geometry after fitting and the largest
// size it may take.
struct WindowFit
{
    QRect geometry;
    QSize maximumSize;
};

// Keeps a window reachable inside the desktop's work area: its size is limited
// to the work area, its top and left edges stay inside it and at least 50
// pixels before its bottom and right edges, so that the title bar can always
// be grabbed. The window is not moved further than that, and it is not made
// smaller to fit below its top edge. The edges are measured from the work
// area's own origin, so a work area that does not start at 0,0 (a panel at the
// top, a second screen) is handled like one that does.
WindowFit fitIntoWorkArea(const QRect &window, const QRect &workArea);

} // namespace quorimet
