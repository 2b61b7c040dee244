/*
 * Keeps a sorted list of importable files in step with the text lines that store it, fills it from
 * chosen or dropped files, and runs their imports. Work on the entries starts with sync(), which
 * rereads the lines if they were replaced, and a change of marks or membership ends in store(),
 * which writes them back and announces it. Adding builds an entry's text from the file's header
 * and path; file() and extension() later recover path and type from that text. An import pass
 * unmarks an entry, hands its file to an outside function, restores status messages wiped
 * meanwhile and closes with Finish().
 */
#include "import_list.h"

#include "database/database.h"
#include "estimation/forward_metrics.h"
#include "base/errors.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "base/yes_no.h"
#include "tables/productivity_csv.h"
#include "xml/import_header.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace quorimet {

namespace {

// Letter case decides only between texts that are otherwise equal: "B" comes before "b", yet both
// come before "c". Without this tie-break two such texts would count as equivalent, and the
// lower_bound searches could miss an exact duplicate standing next to its case variant.
bool sortsBefore(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// A dropped or chosen name as the list shows it: the full path.
QString fullPath(const QString &name)
{
    // Duplicates are found by comparing texts, so a file given once by a relative and once by an
    // absolute name must yield the same path. ImportEntry::file() also looks for an absolute path.
    return QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
}

bool hasExtension(const QString &name, QLatin1String extension)
{
    return QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

// The inverse of the parsing in sync(), which takes one character as the mark and the rest as
// text. The form survives a round trip only while the mark is written as a single character. The
// enabled flag is lost here.
QStringList render(const QList<ImportEntry> &entries)
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const ImportEntry &e : entries)
        lines.append(YesNoText(e.marked) + e.text);
    return lines;
}

} // namespace

// --- entries -------------------------------------------------------------------------

QString ImportEntry::file() const
{
    const QString &sep = ImportFileList::HeaderSeparator;
    const qsizetype first = text.indexOf(sep);
    if (first < 0)
        return QString();
    // With "XENTITY(A - B) - C:/in/x.xml" on Windows, the first rest is "B) - C:/in/x.xml", which
    // is not absolute; the second is "C:/in/x.xml" and is returned. Since the rest runs to the end
    // of the text, a path that itself holds " - " stays whole.
    for (qsizetype at = first; at >= 0; at = text.indexOf(sep, at + 1)) {
        const QString rest = text.mid(at + sep.size());
        if (QDir::isAbsolutePath(rest))
            return rest;
    }
    return text.mid(first + sep.size());
}

QString ImportEntry::extension() const
{
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot < 0)
        return QString();
    const QString ext = text.mid(dot);
    // A separator after the last dot means the dot belongs to a folder or the header, not to the
    // file name: "KLOC - C:/a.b/data" gives ".b/data" and therefore no extension.
    if (ext.contains(u'/') || ext.contains(u'\\') || ext.contains(u':'))
        return QString();
    return ext.toLower();
}

QString importHeaderKind(const QString &header)
{
    const qsizetype paren = header.indexOf(u'(');
    const QString name = paren < 0 ? header : header.left(paren);
    // "XENTITY(PROD1)" is cut to "XENTITY" and then to "ENTITY". An empty header, as for a file
    // that could not be found, gives an empty kind and so never passes as a measurement file.
    return name.mid(1, 20);
}

QString importHeaderProduct(const QString &header)
{
    const qsizetype open = header.indexOf(u'(');
    if (open < 0)
        return QString();
    const qsizetype close = header.indexOf(u')', open + 1);
    // A missing ")" lets the product run to the end of the header. For "XENTITY(PROD1)" open is 7
    // and end is 13, so 13 - 7 - 1 = 5 characters are taken.
    const qsizetype end = close < 0 ? header.size() : close;
    return header.mid(open + 1, end - open - 1).trimmed();
}

ImportFileList::ImportFileList(QStringList &storedLines, const TableContext &context, UserSettings *settings,
                               QObject *parent)
    : QObject(parent), m_lines(storedLines), m_context(context), m_settings(settings)
{
    readHeader = [](const QString &file) { return ReadImportHeader(file); };
}

ImportFileList::~ImportFileList() = default;

// Const for its callers, yet it may rewrite the stored lines: they are brought into sorted form
// without empty or repeated texts. Comparing data pointers is enough to detect a replacement,
// because m_seen shares the lines' data and any write to them must detach first. Entries read here
// start enabled, so a needless reread would lose the disabled flags.
void ImportFileList::sync() const
{
    // Any change of the lines from outside (a load, a new project) replaces
    // or detaches their data, which m_seen still holds.
    if (m_read && m_lines.size() == m_seen.size() && m_lines.constData() == m_seen.constData())
        return;
    m_entries.clear();
    for (const QString &line : std::as_const(m_lines)) {
        if (line.isEmpty())
            continue;
        ImportEntry e;
        try {
            e.marked = ParseYesNo(line.left(1));
        } catch (const Error &) {
            break; // what was read so far stays
        }
        e.text = line.mid(1);
        if (e.text.isEmpty())
            continue;
        const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), e.text,
                                         [](const ImportEntry &x, const QString &t) { return sortsBefore(x.text, t); });
        // The first of two equal texts wins, mark included: "Ytext" followed by "Ntext" leaves one
        // marked entry.
        if (at != m_entries.end() && at->text == e.text)
            continue;
        m_entries.insert(at, e);
    }
    m_read = true;
    // After an unreadable mark this also removes the remaining lines from the stored list, since
    // only the entries read so far are rendered.
    const QStringList normal = render(m_entries);
    if (normal != m_lines)
        m_lines = normal;
    m_seen = m_lines;
}

void ImportFileList::store()
{
    m_lines = render(m_entries);
    // Shares the data just written, so the next sync() sees no foreign change and keeps the
    // entries with their enabled flags. It must come before changed(), whose receivers may read
    // the list at once.
    m_seen = m_lines;
    Q_EMIT changed();
}

QList<ImportEntry> ImportFileList::entries() const
{
    sync();
    return m_entries;
}

int ImportFileList::count() const
{
    sync();
    return int(m_entries.size());
}

ImportEntry ImportFileList::entry(int index) const
{
    sync();
    return index >= 0 && index < m_entries.size() ? m_entries.at(index) : ImportEntry{};
}

int ImportFileList::indexOf(const QString &text) const
{
    sync();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).text == text)
            return i;
    return -1;
}

int ImportFileList::insertSorted(const ImportEntry &entry)
{
    sync();
    if (entry.text.isEmpty())
        return -1;
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), entry.text,
                                     [](const ImportEntry &x, const QString &t) { return sortsBefore(x.text, t); });
    if (at != m_entries.end() && at->text == entry.text)
        return -1;
    // The position is worked out before inserting, because the insertion invalidates the iterator.
    const int index = int(at - m_entries.begin());
    m_entries.insert(at, entry);
    store();
    return index;
}

int ImportFileList::add(const QString &text, bool marked, bool enabled)
{
    return insertSorted(ImportEntry{text, marked, enabled});
}

void ImportFileList::setMarked(int index, bool marked)
{
    sync();
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).marked == marked)
        return;
    m_entries[index].marked = marked;
    store();
}

void ImportFileList::setEnabled(int index, bool enabled)
{
    sync();
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).enabled == enabled)
        return;
    // store() is not needed, as the lines stay the same; m_seen still matches them and the flag
    // lasts until the lines are replaced.
    m_entries[index].enabled = enabled;
    // Not part of the stored form, but the views follow.
    Q_EMIT changed();
}

void ImportFileList::clear()
{
    sync();
    m_entries.clear();
    store();
}

void ImportFileList::ToggleChecked()
{
    sync();
    for (ImportEntry &e : m_entries)
        e.marked = !e.marked;
    store();
}

void ImportFileList::RemoveUnchecked()
{
    sync();
    m_entries.removeIf([](const ImportEntry &e) { return !e.marked; });
    store();
}

void ImportFileList::listLoaded()
{
    // Forces a reread even if the lines still share their data with m_seen, so that disabled
    // entries become enabled again.
    m_read = false;
    sync();
    Q_EMIT changed();
}

// --- adding -------------------------------------------------------------------------

TMyStatusBarBase &ImportFileList::statusBar() const
{
    if (!m_context.statusBar)
        throw Error(QStringLiteral("The import file list has no status bar"));
    return *m_context.statusBar;
}

// The projectProduct function takes precedence over the database. An empty result, also given
// without a database or current project, has opposite effects: addMeasurementFile() then accepts
// every product, while addPanelFile() matches none.
QString ImportFileList::currentProduct() const
{
    if (projectProduct)
        return projectProduct();
    const int project = m_context.projectIndex();
    if (!m_context.db || project < 0)
        return QString();
    return m_context.db
        ->scalar(QStringLiteral("select Product_Name_Short from ProductProjects where Project_Index = :project_index"),
                 {{QStringLiteral("project_index"), project}})
        .toString();
}

FileDialogOptions ImportFileList::selectDialogOptions() const
{
    FileDialogOptions options;
    options.title = QStringLiteral("Find importable data");
    options.startDirectory = m_settings ? m_settings->read(LastImportDirKey) : QString();
    options.filter = QStringLiteral("XML files  (*.xml)|*.xml");
    options.mustExist = true;
    return options;
}

void ImportFileList::SelectFiles()
{
    if (!m_context.prompter)
        return;
    const QStringList files = m_context.prompter->chooseOpenFiles(selectDialogOptions());
    addChosenFiles(files);
}

// upperProduct affects only the product named in the mismatch message: the entry keeps the header
// as read, and the comparison ignores letter case anyway.
void ImportFileList::addMeasurementFile(const QString &name, bool upperProduct)
{
    const QString file = fullPath(name);
    const QString header = readHeader ? readHeader(file) : ReadImportHeader(file);
    QString product = importHeaderProduct(header);
    if (upperProduct)
        product = product.toUpper();
    if (!isMeasurementHeader(header)) {
        statusBar().AddError(NotImportFile + file, true);
        return;
    }
    const QString text = header + HeaderSeparator + file;
    // A file already listed keeps its mark and enabled flag, and its product is not checked again,
    // so no second message appears.
    if (contains(text))
        return;
    const QString own = currentProduct();
    if (own.isEmpty() || own.compare(product, Qt::CaseInsensitive) == 0) {
        add(text, true, true);
        return;
    }
    add(text, false, false);
    statusBar().AddError(OtherProduct.arg(file, product), true);
}

// A name that is neither a file nor a folder has no header to be wrong
// about: it is said to be missing.
bool ImportFileList::reportMissing(const QString &name)
{
    if (QFileInfo::exists(name))
        return false;
    statusBar().AddError(MissingFile.arg(fullPath(name)), true);
    return true;
}

void ImportFileList::addChosenFiles(const QStringList &files)
{
    for (const QString &file : files) {
        if (reportMissing(file) || QFileInfo(file).isDir())
            continue;
        if (hasExtension(file, QLatin1String("xml")))
            addMeasurementFile(file, true);
        else
            statusBar().AddError(NotImportFile + fullPath(file), true);
    }
}

void ImportFileList::DropOnList(const QStringList &files)
{
    statusBar().ClearMessages();
    for (const QString &name : files) {
        const QFileInfo info(name);
        if (reportMissing(name) || info.isDir())
            continue;
        if (hasExtension(name, QLatin1String("xml"))) {
            addMeasurementFile(name, false);
        } else if (hasExtension(name, QLatin1String("csv"))) {
            const QString file = fullPath(name);
            // No value means the file has no usable header. The product is not checked for CSV
            // files, unlike measurement files.
            const std::optional<QString> header = productivityCsvEntryHeader(file);
            if (!header) {
                statusBar().AddError(NotProductivityCsv + file, true);
                continue;
            }
            const QString text = *header + HeaderSeparator + file;
            if (!contains(text))
                add(text, true, true);
        } else {
            statusBar().AddError(NotImportFile + fullPath(name), true);
        }
    }
}

void ImportFileList::addPanelFile(const QString &name, QStringList &refused)
{
    const QString file = fullPath(name);
    const QString header = readHeader ? readHeader(file) : ReadImportHeader(file);
    if (!isMeasurementHeader(header)) {
        refused.append(QFileInfo(file).fileName());
        return;
    }
    const QString text = header + HeaderSeparator + file;
    if (contains(text))
        return;
    // Letter case counts here: for a project with "PROD1", a file of "prod1" is added unmarked and
    // disabled, whereas addMeasurementFile() would mark it.
    const bool own = importHeaderProduct(header) == currentProduct();
    add(text, own, own);
}

void ImportFileList::DropOnPanel(const QStringList &names)
{
    QStringList refused;
    for (const QString &name : names) {
        const QFileInfo info(name);
        if (reportMissing(name))
            continue;
        if (info.isDir()) {
            QStringList files;
            QDirIterator it(info.absoluteFilePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                if (hasExtension(file, QLatin1String("xml")))
                    files.append(file);
            }
            // The directory iterator promises no order; sorting makes the order of the refused
            // names in the message repeatable.
            files.sort();
            for (const QString &file : std::as_const(files))
                addPanelFile(file, refused);
        } else if (info.isFile() && hasExtension(name, QLatin1String("xml"))) {
            addPanelFile(name, refused);
        }
    }
    if (!refused.isEmpty())
        statusBar().StopWithError(RefusedFiles + refused.join(u','));
}

void ImportFileList::ShowEntry(int index)
{
    if (index < 0 || index >= count())
        return;
    if (!showXmlFile)
        throw Error(QStringLiteral("The import file list has no XML viewer"));
    const bool valid = showXmlFile(entry(index).file());
    setMarked(index, valid);
    setEnabled(index, valid);
}

// --- importing ------------------------------------------------------------------------

Result ImportFileList::runImport(const std::function<Result(const QString &)> &import, const QString &file,
                                 const char *what)
{
    // Checked outside the try block, so an import that was never wired ends the whole pass instead
    // of counting as one failed file.
    if (!import)
        throw Error(QStringLiteral("The import file list has no %1 import").arg(QLatin1String(what)));
    try {
        return import(file);
    } catch (const Error &e) {
        return {false, e.message()};
    }
}

ImportFileList::Snapshot ImportFileList::snapshot() const
{
    const TMyStatusBarBase &bar = statusBar();
    Snapshot s;
    s.collected = currentCollectedMessages(bar);
    s.level = bar.level();
    // The single shown message matters only when nothing was collected; keepMessages() relies on
    // this to tell the two cases apart.
    if (s.collected.isEmpty())
        s.shown = lastStatusMessage(bar);
    return s;
}

// Puts back what was reported before a step if the step wiped it. With A and B collected before
// and only C now, the bar is cleared and refilled with A, B, C; if the present list still begins
// with A, B, nothing is done. A single earlier message is restored only if the level has dropped
// since: an error followed by an empty bar is shown again alone, but followed by a warning both
// become collected errors.
void ImportFileList::keepMessages(const Snapshot &before)
{
    TMyStatusBarBase &bar = statusBar();
    const Snapshot now = snapshot();
    QStringList kept;
    if (!before.collected.isEmpty()) {
        if (now.collected.mid(0, before.collected.size()) == before.collected)
            return;
        kept = before.collected;
    } else {
        if (before.level == 0 || before.shown.isEmpty() || now.level >= before.level)
            return;
        kept = QStringList{before.shown};
    }
    // What was reported after the clearing follows the kept messages.
    QStringList later = now.collected;
    if (later.isEmpty() && now.level > 0 && !now.shown.isEmpty())
        later.append(now.shown);
    bar.ClearMessages();
    if (before.collected.isEmpty() && later.isEmpty()) {
        if (before.level >= 2)
            bar.ShowError(before.shown, true);
        else
            bar.ShowWarning(before.shown);
        return;
    }
    for (const QString &text : kept + later)
        bar.AddError(text, true);
}

void ImportFileList::ImportSelected(int index)
{
    TMyStatusBarBase &bar = statusBar();
    bar.ClearMessages();
    if (index < 0 || index >= count())
        bar.StopWithError(NoSelection);
    // The code below relies on the stopping error above leaving the method, since index is used
    // unchecked from here on. The entry is copied, so the unmarking does not affect it.
    const ImportEntry e = entry(index);
    if (!e.isXml())
        bar.StopWithError(CsvNotSupported);
    setMarked(index, false);
    const Snapshot before = snapshot();
    const Result result = runImport(importMeasurement, e.file(), "measurement");
    keepMessages(before);
    if (!result.ok) {
        setEnabled(index, false);
        // The number is filled in before the message, so a percent sign in the message is never
        // taken for a placeholder. Entries are counted from 1 for the user.
        bar.ShowError(ImportError.arg(index + 1).arg(result.message), true);
    }
    // Taken again so that the import's own error is covered as well: receivers of importsDone()
    // may clear the bar.
    const Snapshot reported = snapshot();
    Finish();
    keepMessages(reported);
}

void ImportFileList::ImportMarked()
{
    TMyStatusBarBase &bar = statusBar();
    bar.ClearMessages();
    bool firstCsv = true;
    // Positions must stay put during a pass, because i is used again after the import to disable a
    // failed entry. setMarked() and setEnabled() keep the order.
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const ImportEntry e = entry(i);
        if (!e.enabled || !e.marked)
            continue;
        setMarked(i, false);
        // Taken before the clearing question and the delete, so messages wiped by those steps are
        // restored too.
        const Snapshot before = snapshot();
        Result result;
        if (e.isXml()) {
            result = runImport(importMeasurement, e.file(), "measurement");
        } else if (e.isCsv()) {
            if (firstCsv) {
                if (m_context.prompter && m_context.prompter->askYesNo(ClearQuestion, Prompter::Icon::Warning)
                    && m_context.db)
                    m_context.db->exec(QStringLiteral("delete from Productivitys.db"));
                // Set whatever the answer, so the question comes at most once per pass and rows
                // from an earlier CSV file are not deleted before the next one.
                firstCsv = false;
            }
            result = runImport(importCsv, e.file(), "productivity CSV");
        } else {
            continue;
        }
        keepMessages(before);
        if (!result.ok) {
            setEnabled(i, false);
            bar.AddError(ImportError.arg(i + 1).arg(result.message), true);
        }
    }
    const Snapshot reported = snapshot();
    Finish();
    keepMessages(reported);
}

void ImportFileList::Finish()
{
    // Must precede the query: receivers post a record still being edited, and the statement count
    // read below should include it.
    Q_EMIT importsDone();
    const int project = m_context.projectIndex();
    if (!m_context.db || project < 0)
        return;
    const Rows rows =
        m_context.db->query(QStringLiteral("select FWD_Nr_Stmts from ProductProjects where Project_Index = :project_index"),
                            {{QStringLiteral("project_index"), project}});
    if (rows.isEmpty())
        return;
    // Multiplied in 64 bits and clamped afterwards: 400,000,000 statements give 2,800,000,000,
    // which is stored as 2,147,483,647. A null count gives 0.
    const qint64 errors = 7 * rows.value(0, 0).toLongLong();
    WriteForwardMetric(*m_context.db, project, QStringLiteral("FWD_Nr_Error_Points"),
                       int(std::clamp<qint64>(errors, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

} // namespace quorimet
