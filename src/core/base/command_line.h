#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorimet {

// Options of the desktop program's command line, each written "name:alias",
// optionally followed by ":default" for the option that a lone parameter
// without "=" stands for.
inline constexpr const char JobDefinitionOption[] = "-ProjectJobDefinition:-PrJob:default";
inline constexpr const char DataBaseOption[] = "-DataBase:-DB:default";
inline constexpr const char ProjectNameOption[] = "-ProjectName:-PN";
inline constexpr const char LogDirOption[] = "-LogDir:-Log";
inline constexpr const char RegisterOption[] = "-Register:-Shell";

// The value of an option. The arguments exclude the program name. An option is
// written as its name or alias with a leading "-", in any letter case; its value
// follows after "=" in the same parameter or as the next parameter when that one
// does not begin with "-". For a ":default" option, a command line of
// exactly one parameter without "=" is that option's value. The value is
// returned as written. Options nobody asks for are simply never found.
std::optional<QString> FindValueOption(const QStringList &arguments, const QString &option);

// A switch: "-name", "-name+" (also "-name=anything") mean yes, "-name-" means
// no; the first parameter that names the switch or its alias decides. Without
// such a parameter, defaultValue.
bool FindSwitch(const QStringList &arguments, const QString &option, bool defaultValue);

} // namespace quorimet
