/*
 * Turns the way an action ends into a bool: a normal return gives true, while each of the three
 * handlers falls through to the shared false.
 */
#include "run_action.h"

#include "abort.h"
#include "errors.h"
#include "prompter.h"

#include <QString>

namespace quorimet {

bool runAction(Prompter &prompter, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (const Abort &) {
        // The stopping message has been shown already.
    } catch (const Error &e) {
        prompter.generalError(e.message());
    } catch (const std::exception &e) {
        prompter.generalError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace quorimet
