#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextStream;

namespace quorimet {

class Database;
class Progress;

// The shipped creation script is stored scrambled: every byte combined by
// exclusive or with the key character of its offset modulo 4. The key only
// keeps the file from being edited by accident; it guards no secret, and the
// shipped file's format depends on it, so it stays fixed.
inline constexpr char ScriptKey[4] = {'Q', 'r', 'M', 't'};

// Combines every 4-byte word of the buffer with the key word (the first key
// character in the lowest byte). length must be a multiple of 4.
void ScrambleBuffer(char *buffer, qsizetype length, const char key[4]);

// Scrambles (or unscrambles: the operation is its own inverse) a whole file
// into another, keeping its length. Throws FileError.
void scrambleFile(const QString &source, const QString &target, const char key[4] = ScriptKey);

// Writes the lines of a script source to out, replacing every inclusion line
// ("#include name" or "input name;") by the named file's lines framed by two
// comment lines; returns the number of lines written. Throws FileError for a
// file that cannot be read (its message names the file) and Error when the
// inclusions nest more than ten levels deep.
int IncludeFiles(const QString &file, QTextStream &out, int depth = 0);

// What a script run did; statements the engine refused are skipped, not errors.
struct ScriptRunResult
{
    int executed = 0;
    int skippedDrops = 0;
    QStringList failures; // engine messages of the refused statements
};

// Splits a plain script file into statements (comments, literals and ";" as the
// script text rules say) and runs them one by one on db. Drop statements run
// only when their table exists. The script file is deleted afterwards, also
// when an error ends the run.
ScriptRunResult RunScript(const QString &scriptFile, Database &db, Progress &progress);

} // namespace quorimet
