#pragma once

#include <QByteArray>
#include <QString>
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

// Bytes as they are (an XML file's own encoding), after the text written so far.
void writeBytes(const QByteArray &bytes);

// The rows of a table as its window shows them: a line of column names, then
// one tab-separated line per row.
void printRows(const Dataset &ds);

// The visible results of a run, one "Caption text" line each, then the
// run's collected messages.
void printEstimateText(const CalculationState &state, const QStringList &messages);

// Every result of a run as one JSON object, with the collected messages.
void printEstimateJson(const CalculationState &state, const QStringList &messages);

} // namespace quorimet
