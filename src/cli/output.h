#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

namespace quorimet {

class CalculationState;
class Dataset;

// Everything the tool writes goes through these: standard output for results,
// standard error for the system's messages.
QTextStream &out();
QTextStream &err();

// Messages of the system use CR LF inside; a terminal wants plain line breaks.
QString forTerminal(QString text);

// A value as a script prints it: numbers with "." and without grouping,
// nothing for null, one line.
QString scriptText(const QVariant &value);

// A JSON string literal of the text.
QString jsonString(const QString &text);

// A value as JSON: numbers as numbers, nothing as null, everything else as text.
QJsonValue jsonValue(const QVariant &value);
// One JSON document on standard output, indented, ended by a line break.
void printJson(const QJsonValue &value);

// Bytes as they are (an XML file's own encoding), after the text written
// so far. Throws FileError when standard output does not take them all.
void writeBytes(const QByteArray &bytes);

// The file an output argument names: "-" stays standard output, any other
// name is made absolute.
QString outputTarget(const QString &argument);
// The line that says a file was written, on standard output, unless that
// file was standard output itself.
void confirmWritten(const QString &target, const QString &line);

// The rows of a table as its window shows them: a line of column names, then
// one tab-separated line per row; a code column shows "CODE = meaning". As
// JSON: the table's name, the columns and one object per row, a code column's
// value an object of its code and its meaning.
void printRows(const Dataset &ds, bool json = false);

// What an estimate prints: the run's values, the project they belong to and
// the errors the run collected, in order.
struct EstimateReport
{
    const CalculationState &state;
    QString projectName;
    QStringList messages;
    // Lines after the values, members after the messages: what options add.
    QStringList extraTextLines = {};
    QStringList extraJsonMembers = {};
};

// The unit of a result by its key ("PM", "months", "persons", the size unit,
// the unit of the monthly personnel cost); empty for counts and factors.
QString unitOf(const QString &key, const QString &sizeUnit);

// The project, then one "Caption: value unit" line per value the results
// window shows, then the collected messages.
void printEstimateText(const EstimateReport &report);

// Every result of a run as one JSON object with the project's name, the
// units of the values and the collected messages.
void printEstimateJson(const EstimateReport &report);

} // namespace quorimet
