#pragma once

#include <QString>

namespace quorimet {

// Every "%name%" reference to an environment variable replaced by its value;
// references to undefined variables stay as written. The Windows folder
// variables that path settings rely on fall back to the matching standard
// location where this platform does not define them (see environment.cpp).
QString ExpandEnvironment(const QString &text);

// Path settings are written with backslashes as directory separators; on other
// platforms than Windows they become '/'.
QString toLocalPath(const QString &text);

// The path resolved against the current directory and cleaned ("." and ".."
// removed), with '/' separators. A trailing separator that was given is kept; an
// empty path stays empty.
QString makeAbsolute(const QString &path);
// True when a database location is a server URL (postgresql://...) rather
// than a directory: such a text is taken as it stands, never as a path.
bool isServerLocation(const QString &text);

// A path setting as the system uses it: environment references expanded,
// backslashes made separators, made absolute.
QString expandedPath(const QString &text);

// The path with exactly one trailing '/' (an empty path stays empty).
QString withTrailingSeparator(const QString &path);

// The user's documents folder, without trailing separator; empty when the
// platform cannot tell.
QString DocumentsFolder();

// The user's temporary directory with a trailing '/'.
QString TempDirectory();

// The temporary directory + name, made absolute.
QString TempFile(const QString &name);

// The user's own folder for the session's private directory and scratch
// files, without trailing separator: "quorimet" in the runtime folder
// (XDG_RUNTIME_DIR, used only when it is this user's folder of mode 0700)
// or else in the user's cache folder. It is made in one step with mode 0700
// and examined through a handle that follows no link; a folder of that name
// that belongs to another user or is a link is refused. Throws FileError
// "PATH (reason)" when it cannot be made or is refused.
QString PrivateFilesDirectory();

// The pattern with the process number of this run put before its "XXXXXX",
// so that what a killed run leaves can be told from what a running one uses.
QString ScratchPattern(const QString &pattern);

// A new, empty file of the private files folder (mode 0600) whose name is
// pattern with its "XXXXXX" replaced by this run's number and a unique part;
// the caller removes it. Throws FileError.
QString UniqueScratchFile(const QString &pattern);

// True when no process of that number runs any longer.
bool RunHasEnded(qint64 pid);

// The start of the name of a folder that holds a run's private copy of a
// database (the folder is named by ScratchPattern).
inline constexpr QLatin1StringView RunCopyPrefix{"Run_"};

// Removes the files and empty folders of a folder that runs which have ended
// left behind (named by ScratchPattern), and the folders of their database
// copies with the files in them; returns how many went.
int RemoveLeftoversOfEndedRuns(const QString &folder);

// The program's version strings, compiled in: "FileVersion" and
// "ProductVersion" give the build's version, "ProductName", "FileDescription"
// and "LegalCopyright" their texts; any other name gives an empty text.
QString FileVersionText(const QString &name);

} // namespace quorimet
