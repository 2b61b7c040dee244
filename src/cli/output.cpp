/*
 * Turns the results of commands into text for people and scripts: plain lines, tab-separated
 * tables and JSON. Everything goes through one shared, buffered stream for each of standard output
 * and standard error, so a finished report is flushed, and raw bytes may be written only after a
 * flush. Tables go through printRows and estimates through one of two printers, which share the
 * unit lookup in unitOf. A command that writes a file resolves its target with outputTarget first
 * and reports it with confirmWritten at the end.
 */
#include "output.h"

#include "base/errors.h"
#include "base/output_file.h"
#include "estimation/calculation_state.h"
#include "estimation/size_unit_names.h"
#include "tables/dataset.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace quorimet {

// Created on the first call and kept for the whole process. A second stream on stdout would have
// its own buffer, and the two texts could come out in the wrong order.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString forTerminal(QString text)
{
    // The pair has to be replaced before the single character: "a\r\nb" becomes "a\nb", while the
    // other order would leave an empty line between them.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text.trimmed();
}

// Makes one cell of a tab-separated line. Tabs and line breaks inside a value become spaces, since
// either would shift the columns or split the row; a null value gives an empty cell.
QString scriptText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest digits that read back as the same double, so 0.5 is written as 0.5 without
        // trailing zeros.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        break;
    }
    QString text = value.toString();
    text.replace(u'\t', u' ');
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// The result includes the surrounding quotes. It is meant for JSON put together by hand, as in
// printEstimateJson.
QString jsonString(const QString &text)
{
    QString result = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': result += QStringLiteral("\\\""); break;
        case '\\': result += QStringLiteral("\\\\"); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                result += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                result += c;
        }
    }
    return result + u'"';
}

QJsonValue jsonValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // JSON has no notation for infinity or NaN, so both are written as null.
        return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
    }
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    default:
        return QJsonValue(value.toString());
    }
}

void printJson(const QJsonValue &value)
{
    // Callers should pass an array or an object: for any other value toObject gives an empty
    // object, and {} would be printed.
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out() << QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    out().flush();
}

void writeBytes(const QByteArray &bytes)
{
    // The bytes below bypass the stream, so text still waiting in its buffer would otherwise
    // appear after them.
    out().flush();
    OutputFile file(QStringLiteral("-"));
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw FileError(QStringLiteral("Cannot write to standard output: %1").arg(file.errorString()));
}

QString outputTarget(const QString &argument)
{
    // The standard output argument must stay as it is, because confirmWritten recognises it later;
    // made absolute, it would become the path of an ordinary file.
    return OutputFile::isStandardOutput(argument) ? argument : QFileInfo(argument).absoluteFilePath();
}

// When the content itself went to standard output, an extra line would end up mixed into it, so
// nothing is said.
void confirmWritten(const QString &target, const QString &line)
{
    if (!OutputFile::isStandardOutput(target))
        out() << line << Qt::endl;
}

void printRows(const Dataset &ds, bool json)
{
    const QList<FieldDef> fields = ds.gridFields();
    // A code is shown with its meaning, under the column a script sets.
    QStringList header;
    // A lookup field appears under the name of its key field. Entry c of the header belongs to
    // entry c of fields, and both output forms depend on that.
    for (const FieldDef &f : fields)
        header << (f.isLookup() ? f.lookup.keyField : f.name);
    if (json) {
        QJsonArray rows;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QJsonObject row;
            for (int c = 0; c < fields.size(); ++c) {
                const FieldDef &f = fields.at(c);
                if (!f.isLookup()) {
                    row.insert(header.at(c), jsonValue(ds.value(r, f.name)));
                    continue;
                }
                // A lookup cell needs two reads: the code from the key field and the meaning from
                // the field itself. Only a text code is trimmed; a numeric one stays a number in
                // the JSON.
                const QVariant code = ds.value(r, f.lookup.keyField);
                row.insert(header.at(c),
                           QJsonObject{{QStringLiteral("code"), code.typeId() == QMetaType::QString
                                                                    ? QJsonValue(code.toString().trimmed())
                                                                    : jsonValue(code)},
                                       {QStringLiteral("meaning"), jsonValue(ds.value(r, f.name))}});
            }
            rows.append(row);
        }
        // QJsonObject sorts its members by name, so the rows lose the column order; the columns
        // array is what preserves it.
        printJson(QJsonObject{{QStringLiteral("table"), ds.schemaTableName()},
                              {QStringLiteral("columns"), QJsonArray::fromStringList(header)},
                              {QStringLiteral("rows"), rows}});
        return;
    }
    out() << header.join(u'\t') << '\n';
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList line;
        for (const FieldDef &f : fields) {
            if (!f.isLookup()) {
                line << scriptText(ds.value(r, f.name));
                continue;
            }
            const QString code = scriptText(ds.value(r, f.lookup.keyField)).trimmed();
            const QString meaning = scriptText(ds.value(r, f.name)).trimmed();
            // A code "A" with the meaning "Alpha" gives "A = Alpha". A missing meaning, or one
            // equal to the code, leaves the code alone, and an empty code leaves the cell empty
            // even if there is a meaning.
            line << (code.isEmpty() || meaning.isEmpty() || meaning == code ? code : code + QStringLiteral(" = ") + meaning);
        }
        out() << line.join(u'\t') << '\n';
    }
    out().flush();
}

namespace {

// What a size unit's sizes are counted in (the desktop's results window
// names them the same way).
QString sizeUnitName(const QString &code)
{
    return sizeUnitWord(code);
}

// The results window writes its own unit words after some values.
QString withoutWindowUnit(QString text)
{
    // Removes at most one ending, and only with its leading space and exact case: "12.5 PMs"
    // becomes "12.5". The printer then adds the unit from unitOf.
    for (const QString &unit : {QStringLiteral(" PMs"), QStringLiteral(" Months"), QStringLiteral(" Prs.")})
        if (text.endsWith(unit))
            return text.chopped(unit.size());
    return text;
}

// Guarantees a closing colon, which printEstimateText relies on when it chops the last character
// to compare the title with the unit.
QString caption(const QString &windowCaption)
{
    const QString c = windowCaption.trimmed();
    return c.endsWith(u':') ? c : c + u':';
}

} // namespace

// A named constant because printEstimateText compares against it to put this unit in parentheses.
const QString CostUnit = QStringLiteral("unit of Monthly_Personnel_Cost");

// Most keys have a fixed unit, but the three run sizes are counted in the size unit of the run. An
// empty result means that no unit is known, and both printers then leave it out.
QString unitOf(const QString &key, const QString &sizeUnit)
{
    static const QHash<QString, QString> fixed{
        {QStringLiteral("unadjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("influence_adjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("resource_adjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("risk_adjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("cocomo2_unadjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("exponent_adjusted_effort"), QStringLiteral("PM")},
        {QStringLiteral("minimum_effort"), QStringLiteral("PM")},
        {QStringLiteral("final_effort"), QStringLiteral("PM")},
        {QStringLiteral("annual_maintenance_effort"), QStringLiteral("PM")},
        {QStringLiteral("minimum_time"), QStringLiteral("months")},
        {QStringLiteral("optimal_staff"), QStringLiteral("persons")},
        {QStringLiteral("minimum_cost"), CostUnit},
        {QStringLiteral("kdsi"), QStringLiteral("KDSI")},
        {QStringLiteral("kloc"), QStringLiteral("KLOC")},
        {QStringLiteral("function_points"), sizeUnitName(QStringLiteral("FCPT"))},
        {QStringLiteral("data_points"), sizeUnitName(QStringLiteral("DAPT"))},
        {QStringLiteral("object_points"), sizeUnitName(QStringLiteral("OBPT"))},
        {QStringLiteral("use_case_points"), sizeUnitName(QStringLiteral("UCPT"))},
        {QStringLiteral("test_points"), sizeUnitName(QStringLiteral("TEST"))},
        {QStringLiteral("error_adjusted_size"), sizeUnitName(QStringLiteral("ERRO"))},
    };
    static const QStringList runSizes{QStringLiteral("unadjusted_size"), QStringLiteral("quality_adjusted_size"),
                                      QStringLiteral("final_adjusted_size")};
    if (runSizes.contains(key))
        return sizeUnit.isEmpty() ? QString() : sizeUnitName(sizeUnit);
    return fixed.value(key);
}

void printEstimateText(const EstimateReport &report)
{
    out() << "Project: " << report.projectName << '\n';
    for (const CalculationState::Entry &e : report.state.entries()) {
        if (!e.visible)
            continue;
        const QString title = caption(e.caption);
        QString unit = unitOf(e.key, report.state.sizeUnit());
        // "Function Points: 26.00" names its unit already.
        if (title.chopped(1).compare(unit, Qt::CaseInsensitive) == 0)
            unit.clear();
        // For a number, "1,234.50 PMs" loses first the unit word and then the comma, which leaves
        // "1234.50". Text values keep their commas, as these may be punctuation.
        QString text = withoutWindowUnit(e.text);
        // The results window groups thousands; a script reads plain numbers.
        if (e.value.typeId() != QMetaType::QString)
            text.remove(QLocale::c().groupSeparator());
        out() << title << ' ' << text;
        if (unit == CostUnit)
            out() << " (" << unit << ')';
        else if (!unit.isEmpty())
            out() << ' ' << unit;
        out() << '\n';
    }
    for (const QString &line : report.extraTextLines)
        out() << line << '\n';
    for (const QString &m : report.messages)
        out() << "Message: " << m << '\n';
    out().flush();
}

// Joins the members as text to keep them in the order of the entries, which QJsonObject would sort
// by name. Unlike the text form, it also writes entries that are not visible.
void printEstimateJson(const EstimateReport &report)
{
    QStringList members;
    QStringList units;
    for (const CalculationState::Entry &e : report.state.entries()) {
        QString value;
        if (e.value.typeId() == QMetaType::QString) {
            value = e.value.toString().isEmpty() ? QStringLiteral("null") : jsonString(e.value.toString());
        } else {
            const double d = e.value.toDouble();
            // A value of -1 is written as null, just like one that is not finite, so a reader
            // never sees -1 as a result.
            value = (!std::isfinite(d) || d == -1) ? QStringLiteral("null")
                                                   : QString::number(d, 'g', QLocale::FloatingPointShortest);
        }
        members << jsonString(e.key) + QStringLiteral(": ") + value;
        // The name is not an entry of the state, so it is slipped in right behind the index it
        // belongs to.
        if (e.key == QLatin1String("project_index"))
            members << QStringLiteral("\"project_name\": ") + jsonString(report.projectName);
        const QString unit = unitOf(e.key, report.state.sizeUnit());
        if (!unit.isEmpty())
            units << jsonString(e.key) + QStringLiteral(": ") + jsonString(unit);
    }
    members << QStringLiteral("\"units\": {") + units.join(QStringLiteral(", ")) + u'}';
    QStringList quoted;
    for (const QString &m : report.messages)
        quoted << jsonString(m);
    members << QStringLiteral("\"messages\": [") + quoted.join(QStringLiteral(", ")) + u']';
    // These are joined in without escaping, so each one must already be a complete member with a
    // quoted name and a valid JSON value.
    members << report.extraJsonMembers;
    out() << "{\n  " << members.join(QStringLiteral(",\n  ")) << "\n}" << Qt::endl;
}

} // namespace quorimet
