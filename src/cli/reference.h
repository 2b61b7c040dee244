#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorimet {

// The manual page and the shell completions, made from the table of commands
// and the help text so that they say what --help says. The build writes them
// with the hidden command line "quorimet-cli --generate-reference KIND".

// The hidden option's name.
inline constexpr const char *GenerateReferenceOption = "--generate-reference";

// quorimet-cli.1 in the man macros.
QString manPage();
// A bash completion script for quorimet-cli.
QString bashCompletion();
// A zsh completion function (_quorimet-cli).
QString zshCompletion();

// For "--generate-reference KIND" the text of that kind (man, bash, zsh);
// nothing for any other command line. Throws UsageError for an unknown kind.
std::optional<QString> generatedReference(const QStringList &args);

} // namespace quorimet
