#include "productivity_csv.h"

#include "database/database.h"
#include "database/db_error.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/prompter.h"
#include "base/status_bar.h"
#include "tables/dataset.h"
#include "tables/productivity_rows.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace quorimet {

namespace {

const QString NameField = QStringLiteral("Productivity_Name");
const QString SizeUnitField = QStringLiteral("Productivity_Type");
const QString TypeField = QStringLiteral("Project_Type");
const QString TechnologyField = QStringLiteral("Project_Technology");
const QString UnitsField = QStringLiteral("Nr_Units");
const QString PersonMonthsField = QStringLiteral("Nr_Person_Months");

// A header is short; looking at one never needs more than this.
constexpr qint64 HeadBytes = 1024 * 1024;

struct Replacement
{
    QLatin1StringView text;
    QLatin1StringView code;
};

// The length known at compile time: the names are compared at every ";" of
// every line.
template <std::size_t N>
constexpr Replacement replacement(const char (&text)[N], const char *code)
{
    return {QLatin1StringView(text, qsizetype(N - 1)), QLatin1StringView(code)};
}

// In this order: ";Object-oriented" must go before ";Object".
const Replacement Replacements[] = {
    replacement("locs;", "KLOC;"),
    replacement("stmts;", "KDSI;"),
    replacement("fcpts;", "FCPT;"),
    replacement("dapts;", "DAPT;"),
    replacement("obpts;", "OBPT;"),
    replacement("ucpts;", "UCPT;"),
    replacement("testpts;", "TEST;"),
    replacement("errors;", "ERRO;"),
    replacement(";Prototype", ";PROT"),
    replacement(";Development", ";DEVL"),
    replacement(";Evolution", ";EVOL"),
    replacement(";Migration", ";MIGR"),
    replacement(";Migartion", ";MIGR"),
    replacement(";Integration", ";INTG"),
    replacement(";Procedural", ";PROC"),
    replacement(";Relational", ";RELA"),
    replacement(";Object-oriented", ";OOPD"),
    replacement(";Object", ";OOPD"),
    replacement(";Web-based", ";WEBB"),
    replacement(";Standalone-PC", ";PC"),
    replacement(";Integrated", ";INTG"),
    replacement(";Distributed", ";DIST"),
    replacement(";Internet", ";WEB"),
    replacement(";Embedded", ";REAL"),
};

// Whether part reads as name, letter case aside. ASCII is compared here;
// a character outside it may fold to a letter of the name, so a part that
// holds one is left to the full case-insensitive comparison.
bool sameNameAt(QStringView part, QLatin1StringView name)
{
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = part.at(i).unicode();
        if (c >= 0x80)
            return part.compare(name, Qt::CaseInsensitive) == 0;
        const auto lower = [](char16_t x) { return x >= u'A' && x <= u'Z' ? char16_t(x + (u'a' - u'A')) : x; };
        if (lower(c) != lower(char16_t(uchar(name.at(i).toLatin1()))))
            return false;
    }
    return true;
}

bool isBlank(QChar c)
{
    return c.unicode() <= 32;
}

// Removes the characters up to U+0020 at both ends (control characters too,
// which QString::trimmed keeps).
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString decode(const QByteArray &bytes, char16_t expectedFirst)
{
    const std::optional<QStringConverter::Encoding> bom = QStringConverter::encodingForData(bytes, expectedFirst);
    if (bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    // Stateful, so that a sequence cut at the end of a partial read is no error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return int(n);
}

double decimalNumber(const QString &text)
{
    // Nearly every value is digits with at most one decimal point between
    // digits: read directly (correctly rounded, as the locale's reading is).
    // Anything else (a sign other than a leading minus, an exponent, a
    // leading zero before a digit, blanks) goes to the locale's reading.
    char ascii[32];
    const qsizetype size = text.size();
    const qsizetype lead = size > 0 && text.at(0) == u'-' ? 1 : 0;
    bool plain = size > lead && size < qsizetype(sizeof ascii);
    bool point = false;
    for (qsizetype i = 0; i < size && plain; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'.' && !point && i > lead && i + 1 < size)
            point = true;
        else if ((c < u'0' || c > u'9') && i >= lead)
            plain = false;
        ascii[i] = char(c);
    }
    if (plain && lead + 1 < size && ascii[lead] == '0' && ascii[lead + 1] != '.')
        plain = false;
    if (plain) {
        double d = 0;
        const auto [end, error] = std::from_chars(ascii, ascii + size, d);
        if (error == std::errc() && end == ascii + size && std::isfinite(d))
            return d;
    }
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        throw Error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return d;
}

// The text of the failure being handled as the user is told it: what the
// stopping message said for an Abort. Called inside a handler; a failure of
// another kind goes on.
QString failureText(const TMyStatusBarBase *statusBar)
{
    try {
        throw;
    } catch (const Abort &) {
        return statusBar ? lastStatusMessage(*statusBar) : QString();
    } catch (const Error &error) {
        return error.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}

// The import proper. rowPending tells whether a row of this file is left in
// insert when it throws.
bool runImport(ProductivityRowsLogic &logic, const QString &fileName, bool &rowPending)
{
    rowPending = false;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        throw Error(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "));
    QStringList lines;
    QString error;
    if (!readTextLines(fileName, &lines, &error))
        throw FileError(error);
    // The file may have changed since it was added to the import list.
    if (lines.isEmpty() || !isProductivityCsvHeader(lines.first()))
        throw Error(NotProductivityCsvMessage + fileName);
    if (lines.size() < 2)
        return true;

    // Codes are upper case; a file may write them in any.
    const QString sizeUnit = productivityCsvSizeUnit(NormalizeProductivityCodes(lines.at(1))).toUpper();
    Dataset &ds = logic.dataset();
    if (!ds.isOpen())
        logic.RefreshForProject();
    ds.checkBrowseMode();

    const TableContext &context = logic.context();
    QString projectType;
    QString technology;
    // The project record cannot change while the file is read: its profile
    // (type, technology, personnel cost) is read once, not twice per row.
    struct CachedProfile
    {
        ProductivityRowsLogic &logic;
        ProjectProfileSource previous = logic.profileSource();
        CachedProfile(ProductivityRowsLogic &l) : logic(l)
        {
            const ProjectProfile profile = logic.projectProfile();
            logic.setProfileSource([profile] { return profile; });
        }
        ~CachedProfile() { logic.setProfileSource(previous); }
    } cachedProfile{logic};
    // One transaction per file. A row that ends the import early keeps the
    // rows before it; a database that cannot be written keeps none.
    Database::Transaction transaction(ds.database());
    struct KeepRowsBefore
    {
        Database::Transaction &transaction;
        ~KeepRowsBefore()
        {
            if (std::uncaught_exceptions() > 0) {
                try {
                    transaction.commit();
                } catch (const DbError &) {
                    // rolled back; the error that ended the import is reported
                }
            }
        }
    } keep{transaction};
    // The rows are posted through the table's rules one by one, but not read
    // back one by one.
    struct BulkInsert
    {
        Dataset &ds;
        bool previous = ds.isBulkInsert();
        explicit BulkInsert(Dataset &d) : ds(d) { ds.setBulkInsert(true); }
        ~BulkInsert() { ds.setBulkInsert(previous); }
    } bulk{ds};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = NormalizeProductivityCodes(lines.at(i));
        line.replace(u',', u'.');
        line.replace(u';', u',');
        const QStringList values = splitCommaValues(line);
        if (values.size() != 6) {
            // Skipped, but not without a word: a name with a blank that is
            // not quoted gives seven values.
            if (context.statusBar && !lines.at(i).trimmed().isEmpty())
                context.statusBar->ShowWarning(QStringLiteral("Line %1 of %2 is skipped: it gives %3 values instead of 6")
                                                   .arg(lineNumber)
                                                   .arg(fileName)
                                                   .arg(values.size()));
            continue;
        }
        if (const QString t = trimBlanks(values.at(1)); !t.isEmpty())
            projectType = t.toUpper();
        if (const QString t = trimBlanks(values.at(2)); !t.isEmpty())
            technology = t.toUpper();
        // A value that is no number is named with its line and field.
        const auto number = [&](auto convert, const QString &text, const char *field, const char *expected) {
            try {
                return convert(text);
            } catch (const Error &e) {
                throw Error(QStringLiteral("%1 - line %2 of %3, %4: %5 is expected")
                                .arg(e.message())
                                .arg(lineNumber)
                                .arg(fileName, QLatin1String(field), QLatin1String(expected)));
            }
        };

        ds.insert();
        rowPending = true;
        ds.setValue(NameField, trimBlanks(values.at(3)));
        ds.setValue(SizeUnitField, sizeUnit);
        ds.setValue(TechnologyField, technology);
        ds.setValue(TypeField, projectType);
        ds.setValue(UnitsField, number(wholeNumber, trimBlanks(values.at(4)), "units", "a whole number"));
        ds.setValue(PersonMonthsField, number(decimalNumber, trimBlanks(values.at(5)), "person months",
                                              "a number with a decimal comma or point"));
        try {
            ds.post();
        } catch (...) {
            if (context.prompter)
                context.prompter->inform(QStringLiteral("Error: ") + failureText(context.statusBar)
                                             + QStringLiteral("\r\n")
                                             + productivityCsvLineText(lineNumber, sizeUnit, projectType, technology,
                                                                       values.at(3), values.at(4), values.at(5)),
                                         Prompter::Icon::Error);
            throw;
        }
        rowPending = false;
    }
    transaction.commit();
    return true;
}

} // namespace

QString NormalizeProductivityCodes(const QString &line)
{
    // Most lines hold codes already: every name either begins with ";" or
    // ends with it, so a line where none stands at one of its ";" is left as
    // it is without a pass over it per name.
    bool named = false;
    const QStringView text(line);
    for (qsizetype at = text.indexOf(u';'); at >= 0 && !named; at = text.indexOf(u';', at + 1)) {
        for (const Replacement &r : Replacements) {
            const QLatin1StringView name = r.text;
            const bool leading = name.front() == u';';
            // The letter next to the ";" first: a character outside ASCII
            // may fold to a letter, so only ASCII rules a name out here.
            const qsizetype next = leading ? at + 1 : at - 1;
            if (next < 0 || next >= text.size())
                continue;
            const char16_t c = text.at(next).unicode();
            const char letter = leading ? name.at(1).toLatin1() : name.at(name.size() - 2).toLatin1();
            if (c < 0x80 && (c | 0x20) != (letter | 0x20))
                continue;
            const qsizetype begin = leading ? at : at + 1 - name.size();
            if (begin < 0 || begin + name.size() > text.size())
                continue;
            if (sameNameAt(text.sliced(begin, name.size()), name)) {
                named = true;
                break;
            }
        }
    }
    if (!named)
        return line;
    QString result = line;
    for (const Replacement &r : Replacements)
        result.replace(r.text, r.code, Qt::CaseInsensitive);
    return result;
}

QStringList splitCommaValues(const QString &line)
{
    QStringList values;
    const qsizetype size = line.size();
    qsizetype p = 0;
    auto skipBlanks = [&] {
        while (p < size && isBlank(line.at(p)))
            ++p;
    };
    skipBlanks();
    while (p < size) {
        QString value;
        if (line.at(p) == u'"') {
            ++p;
            while (p < size) {
                if (line.at(p) == u'"') {
                    if (p + 1 < size && line.at(p + 1) == u'"') {
                        value += u'"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                value += line.at(p++);
            }
        } else {
            const qsizetype start = p;
            while (p < size && !isBlank(line.at(p)) && line.at(p) != u',')
                ++p;
            value = line.mid(start, p - start);
        }
        values.append(value);
        skipBlanks();
        if (p < size && line.at(p) == u',') {
            ++p;
            skipBlanks();
        }
    }
    return values;
}

bool isProductivityCsvHeader(const QString &line)
{
    return line.startsWith(ProductivityCsvHeader, Qt::CaseSensitive);
}

QString productivityCsvSizeUnit(const QString &normalizedLine)
{
    const qsizetype at = normalizedLine.indexOf(u';');
    return at < 0 ? QString() : normalizedLine.left(at);
}

QString productivityCsvLineText(int lineNumber, const QString &sizeUnit, const QString &projectType,
                                const QString &technology, const QString &name, const QString &units,
                                const QString &personMonths)
{
    // %3.3d: at least three digits, zero-padded.
    const QString number = lineNumber < 0 ? u'-' + QString::number(-qint64(lineNumber)).rightJustified(3, u'0')
                                          : QString::number(lineNumber).rightJustified(3, u'0');
    return QStringList{number, sizeUnit, projectType, technology, name, units, personMonths}.join(u' ') + u' ';
}

bool readTextLines(const QString &fileName, QStringList *lines, QString *error, int maxLines)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir() || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = maxLines >= 0 ? file.read(HeadBytes) : file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString());
        return false;
    }
    // Productivity CSV files begin with "SizeUnit": that lets a UTF-16 file
    // without byte order mark be recognised as well.
    QStringList all = splitLines(decode(bytes, u'S'));
    if (maxLines >= 0 && all.size() > maxLines)
        all.resize(maxLines);
    if (lines)
        *lines = all;
    return true;
}

std::optional<QString> productivityCsvEntryHeader(const QString &fileName)
{
    QStringList lines;
    if (!readTextLines(fileName, &lines, nullptr, 2) || lines.isEmpty() || !isProductivityCsvHeader(lines.first()))
        return std::nullopt;
    if (lines.size() < 2)
        return QString();
    return productivityCsvSizeUnit(NormalizeProductivityCodes(lines.at(1)));
}

bool ImportProductivityCsv(ProductivityRowsLogic &logic, const QString &fileName)
{
    bool rowPending = false;
    return runImport(logic, fileName, rowPending);
}

Result importProductivityCsvFile(ProductivityRowsLogic &logic, const QString &fileName)
{
    bool rowPending = false;
    try {
        return runImport(logic, fileName, rowPending) ? Result::success() : Result::failure({});
    } catch (...) {
        Result failed = Result::failure(failureText(logic.context().statusBar));
        if (rowPending)
            logic.dataset().cancel();
        return failed;
    }
}

QStringList currentCollectedMessages(const TMyStatusBarBase &statusBar)
{
    const QString &list = statusBar.collectedList();
    if (list.isEmpty())
        return {};
    // The list is "- " + the items joined by CR LF "- "; the items are the
    // last ones recorded.
    const QStringList &items = statusBar.collectedMessages();
    static const QString Item = QStringLiteral("- ");
    static const QString Separator = QStringLiteral("\r\n- ");
    for (qsizetype k = 1; k <= items.size(); ++k) {
        const QStringList candidate = items.mid(items.size() - k);
        if (Item + candidate.join(Separator) == list)
            return candidate;
    }
    return {list.mid(Item.size())};
}

QString lastStatusMessage(const TMyStatusBarBase &statusBar)
{
    const QStringList collected = currentCollectedMessages(statusBar);
    if (!collected.isEmpty())
        return collected.constLast();
    QString shown = statusBar.shownText();
    static const QString Dots = QStringLiteral("...");
    if (shown.endsWith(Dots)) {
        // A shortened text: the hint holds its beginning, a line break and the rest.
        const QString prefix = shown.chopped(Dots.size());
        const QString &hint = statusBar.hint();
        const QString separator = prefix + QStringLiteral("\r\n");
        if (hint.startsWith(separator))
            return prefix + hint.mid(separator.size());
    }
    return shown;
}

} // namespace quorimet
