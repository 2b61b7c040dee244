#pragma once

#include <QString>

namespace quorimet {

// Yes/no values of settings, job definitions and state lists. Compared without
// regard to letter case: "true", "y", "j" and "i" mean yes; "false", "n" and the
// empty text mean no. Any other text throws quorimet::Error with the message
// "<text> is not valid boolean value (Y,J,I,N,True,False)".
bool ParseYesNo(const QString &text);

// As above, but an empty text gives defaultValue instead of no. Any other
// unknown text still throws.
bool ParseYesNo(const QString &text, bool defaultValue);

// The written form of a yes/no value: "Y" or "N".
QString YesNoText(bool value);

} // namespace quorimet
