#include "window_geometry.h"

namespace quorimet {

WindowFit fitIntoWorkArea(const QRect &window, const QRect &workArea)
{
    // Edges as positions just past the last pixel, as window sizes count them.
    const int areaTop = workArea.y();
    const int areaLeft = workArea.x();
    const int areaBottom = workArea.y() + workArea.height();
    const int areaRight = workArea.x() + workArea.width();

    int top = window.y();
    int left = window.x();
    int width = window.width();
    int height = window.height();

    // The order matters when the work area is tiny: for the top edge the limit
    // near the bottom wins, for the left edge the work area's left side wins.
    if (top < areaTop)
        top = areaTop;
    if (top > areaBottom - 50)
        top = areaBottom - 50;
    if (height > workArea.height())
        height = workArea.height();
    if (left > areaRight - 50)
        left = areaRight - 50;
    if (left < areaLeft)
        left = areaLeft;
    if (width > workArea.width())
        width = workArea.width();

    return WindowFit{QRect(left, top, width, height), workArea.size()};
}

} // namespace quorimet
