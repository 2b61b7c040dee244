#include "window_side.h"

namespace quorimet {

WindowSide &noWindows()
{
    struct None final : WindowSide
    {
    };
    static None none;
    return none;
}

} // namespace quorimet
