#pragma once

#include <functional>

namespace quorimet {

class Prompter;

// Runs one user action. The single place that catches the silent abort (the
// action's message is already shown); any other exception reaches the general
// error dialog with its text. Returns true when the action ran to its end.
bool runAction(Prompter &prompter, const std::function<void()> &action);

} // namespace quorimet
