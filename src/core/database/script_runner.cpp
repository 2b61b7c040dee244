/*
 * Prepares and runs SQL scripts: it scrambles files with a repeating 4-byte key, flattens nested
 * inclusions into one text, and executes a plain script statement by statement. RunScript reads
 * all lines first, then scans them character by character, with the comment and literal state
 * carried from line to line, and hands each finished statement to ScriptExecutor, which records
 * the outcome in the ScriptRunResult. The run is one transaction, committed only after the last
 * statement. RunScript removes its script file on the way out, so the caller must pass a copy that
 * may be lost.
 */
#include "script_runner.h"

#include "database.h"
#include "db_error.h"
#include "base/write_all.h"
#include "base/errors.h"
#include "base/progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstring>

namespace quorimet {

// Works in place. The loop handles whole words only, so one to three bytes left over at the end
// would stay unchanged; scrambleFile pads its buffer for that reason.
void ScrambleBuffer(char *buffer, qsizetype length, const char key[4])
{
    quint32 keyWord = 0;
    for (int i = 3; i >= 0; --i)
        keyWord = (keyWord << 8) | quint8(key[i]);
    // Each word is read and written least significant byte first whatever the
    // machine's byte order, so that a scrambled file reads the same everywhere.
    for (qsizetype offset = 0; offset + 4 <= length; offset += 4) {
        quint32 word = 0;
        for (int b = 3; b >= 0; --b)
            word = (word << 8) | quint8(buffer[offset + b]);
        word ^= keyWord;
        for (int b = 0; b < 4; ++b)
            buffer[offset + b] = char((word >> (8 * b)) & 0xFF);
    }
}

void scrambleFile(const QString &source, const QString &target, const char key[4])
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(source), in.errorString()));
    const QByteArray data = in.readAll();
    in.close();
    const qsizetype length = data.size();
    // Rounds up past the next multiple of 4 so that the last partial word is scrambled as well: 5
    // bytes get a buffer of 8, and 8 bytes one of 12. The padding never reaches the file, since
    // only the first length bytes are written.
    QByteArray buffer((length / 4 + 1) * 4, '\0');
    std::memcpy(buffer.data(), data.constData(), size_t(length));
    ScrambleBuffer(buffer.data(), buffer.size(), key);
    // Written aside and renamed, so that a reader never sees half a file.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw FileError(QStringLiteral("Cannot create file %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
    // commit renames the temporary file onto the target. If writing fails, the exception comes
    // before it and an existing target keeps its content.
    if (!writeAll(out, QByteArrayView(buffer.constData(), length)) || !out.commit())
        throw FileError(QStringLiteral("Cannot write file %1: %2").arg(QDir::toNativeSeparators(target), out.errorString()));
}

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Control;
}

QString trimmedName(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

int IncludeFiles(const QString &file, QTextStream &out, int depth)
{
    // The first file has depth 0, so ten levels below it are accepted and the eleventh throws.
    // This also ends the recursion of a file that includes itself. Text already written to out
    // stays there.
    if (depth > 10)
        throw Error(QStringLiteral("File inclusion level too high (%1)").arg(depth));
    // Names inside the file are resolved against its own directory; the process's
    // current directory is left untouched.
    const QFileInfo info(file);
    const QString path = info.absoluteFilePath();
    const QDir base = info.absoluteDir();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(path), in.errorString()));
    QTextStream lines(&in);
    int written = 0;
    while (!lines.atEnd()) {
        const QString line = lines.readLine();
        QString name;
        // The directive must start in the first column, in any letter case, and is followed by
        // exactly one required blank; further blanks fall to trimmedName.
        if (line.left(9).toLower() == QLatin1String("#include ")) {
            name = trimmedName(line.mid(9));
        } else if (line.left(6).toLower() == QLatin1String("input ")) {
            const QString rest = trimmedName(line.mid(6));
            // Without the closing semicolon the name stays empty, and the line is copied as
            // ordinary text.
            if (rest.endsWith(u';'))
                name = trimmedName(rest.left(rest.size() - 1));
        }
        if (name.isEmpty()) {
            out << line << '\n';
            ++written;
            continue;
        }
        // A relative name is taken from the including file's directory; an absolute one is used as
        // it is.
        const QString included = QFileInfo(base, name).absoluteFilePath();
        out << "/* inclusion from " << included << " follows */\n";
        // The extra 1 is the opening marker line; the closing one is counted below. An included
        // file of 3 plain lines therefore adds 5.
        written += 1 + IncludeFiles(included, out, depth + 1);
        out << "/* End of inclusion from " << included << "  */\n";
        ++written;
    }
    return written;
}

namespace {

// Runs single statements for RunScript and counts what became of them. It keeps references only,
// so the database and the result must outlive it.
class ScriptExecutor
{
public:
    ScriptExecutor(Database &db, ScriptRunResult &result) : m_db(db), m_result(result) {}

    void execute(QStringList &statement)
    {
        const QString text = statement.join(u'\n');
        // Emptied before anything can return or throw, so the caller's list is ready for the next
        // statement whatever happens to this one.
        statement.clear();
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return;
        if (trimmed.toLower().startsWith(QLatin1String("drop "))) {
            // A drop for a missing table is counted apart and does not show up among the failures.
            if (!m_db.tableExists(droppedTable(trimmed))) {
                ++m_result.skippedDrops;
                return;
            }
        }
        try {
            m_db.exec(text);
            ++m_result.executed;
        } catch (const DbError &e) {
            // A database that cannot be written cannot be created.
            if (e.isStorageFailure())
                throw;
            // A refused statement is skipped; the next opening reports what is missing.
            m_result.failures.append(e.message());
        }
    }

private:
    // Takes what stands between " table " and a semicolon or the end. In "drop table Items" the
    // match is at 4, and skipping its 7 characters leaves "Items". Without that word the result is
    // empty.
    static QString droppedTable(const QString &statement)
    {
        const qsizetype at = statement.indexOf(QLatin1String(" table "), 0, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        QString rest = statement.mid(at + 7);
        const qsizetype end = rest.indexOf(u';');
        if (end >= 0)
            rest.truncate(end);
        return rest.trimmed();
    }

    Database &m_db;
    ScriptRunResult &m_result;
};

bool worthKeeping(const QString &pending)
{
    return !pending.isEmpty() && pending != QLatin1String(" ");
}

} // namespace

ScriptRunResult RunScript(const QString &scriptFile, Database &db, Progress &progress)
{
    ScriptRunResult result;
    // Its destructor runs on a normal return and on an exception alike. It is declared before the
    // QFile, so the file object is destroyed, and thereby closed, before the removal.
    struct Cleanup
    {
        const QString &file;
        Progress &progress;
        ~Cleanup()
        {
            QFile::remove(file);
            progress.finish();
        }
    } cleanup{scriptFile, progress};

    QFile in(scriptFile);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        throw FileError(QStringLiteral("Cannot open file %1: %2").arg(QDir::toNativeSeparators(scriptFile), in.errorString()));
    QStringList lines;
    {
        QTextStream stream(&in);
        while (!stream.atEnd())
            lines.append(stream.readLine());
    }
    in.close();

    Database::Transaction transaction(db);
    ScriptExecutor executor(db, result);
    progress.start(int(lines.size()), QStringLiteral("Creating database"));
    // These two flags live outside the line loop because comments and literals may span several
    // lines.
    bool inComment = false;
    bool inLiteral = false;
    QString pending;
    QStringList statement;
    for (const QString &line : lines) {
        progress.step();
        for (qsizetype p = 0; p < line.size(); ++p) {
            const QChar c = line.at(p);
            // Only the slash is skipped here; the star is dropped in the next round, as inComment
            // is set by then. At the end of a comment the star is dropped first, and the slash
            // clears the flag.
            if (c == u'/' && p + 1 < line.size() && line.at(p + 1) == u'*') {
                inComment = true;
                continue;
            }
            if (p > 0 && line.at(p - 1) == u'*' && c == u'/') {
                inComment = false;
                continue;
            }
            if (inComment)
                continue;
            if (c != u';') {
                pending += c;
                // A doubled quote flips the flag twice and so leaves it as it was: in 'it''s;
                // done' the semicolon is still inside the literal and does not end the statement.
                if (c == u'\'')
                    inLiteral = !inLiteral;
            } else if (inLiteral) {
                pending += c;
            } else {
                if (worthKeeping(pending))
                    statement.append(pending);
                pending.clear();
                executor.execute(statement);
                // Lets a running application handle its events between statements; without an
                // application object there is no event loop to serve.
                if (QCoreApplication::instance())
                    QCoreApplication::processEvents();
            }
        }
        // Each line becomes an entry of its own, and execute joins the entries with line breaks,
        // so a literal across two lines keeps its break.
        if (worthKeeping(pending))
            statement.append(pending);
        pending.clear();
    }
    // The last statement may lack its semicolon.
    if (!statement.isEmpty())
        executor.execute(statement);
    transaction.commit();
    return result;
}

} // namespace quorimet
