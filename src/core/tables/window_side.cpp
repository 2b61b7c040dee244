/*
 * Hands out shared default objects, so code without windows or a session gets a valid reference
 * instead of null.
 */
#include "window_side.h"

#include "project_session.h"

namespace quorimet {

WindowSide &noWindows()
{
    struct None final : WindowSide
    {
    };
    static None none;
    return none;
}

WindowSide &ProjectSession::screen()
{
    return noWindows();
}

ProjectSession &noSession()
{
    struct None final : ProjectSession
    {
    };
    static None none;
    return none;
}

} // namespace quorimet
