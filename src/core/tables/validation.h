#pragma once

#include "tables/field_def.h"

#include <QString>
#include <QVariant>

#include <array>

namespace quorimet {

class Dataset;
class TMyStatusBarBase;

// The validation rules selected by a field's rule number n:
//   n < 0             a value is required (any kind)
//   lookup, n != 999  a value is required and its looked-up text must not be empty
//   lookup, n == 999  optional
//   decimal, n != 0   within FloatRanges[abs(n)]
//   integer, n != 0   within IntegerRanges[abs(n)]
//   text, n != 0      at most abs(n) characters (empty refused when n < 0)
// A numeric rule number outside the range tables checks nothing beyond
// "required": such numbers come from data (Influences_Type_L.Weight_Tag) and
// must not index past the tables.

struct NumericRange
{
    double min;
    double max;
};
struct IntegerRange
{
    qint64 min;
    qint64 max;
};

// Index 0 is unused so that entry n is FloatRanges[n]; both ends inclusive.
inline constexpr std::array<NumericRange, 18> FloatRanges = {{
    {0, 0},                                                                  // unused
    {0, 1},     {0, 10},   {0.5, 0.99}, {0.1, 1},   {0.5, 1.5}, {0, 1},      // 1-6
    {0.5, 2},   {1, 9.99}, {1, 1},      {0, 15},    {0, 20},    {0.5, 1},    // 7-12
    {0.5, 1},   {0.25, 1.5}, {1, 20},   {0, 0.5},   {0, 999999.5},           // 13-17
}};
inline constexpr std::array<IntegerRange, 4> IntegerRanges = {{
    {0, 0}, {0, 10}, {0, 99999}, {0, 99999999},
}};

// The entry a rule number selects, or nullptr when abs(n) is 0 or outside the table.
const NumericRange *floatRange(int rule);
const IntegerRange *integerRange(int rule);

// The problem text of a field's value under its rule number, or an empty text
// when the value is valid. For a lookup field, value is the looked-up text
// (null when the key is null or matches no row of the code table); for every
// other field the stored value. Texts: "must have a value", "must be between
// %f and %f", "must be exactly %f " (with its trailing blank), "must be
// between %d and %d", "must be exactly %d", "must not be longer then %d
// characters"; %f is fixed-point with two decimals in the locale's notation.
// FieldDef::required acts like a negative rule number.
QString ValidateField(const FieldDef &field, const QVariant &value);
// The same for a field of the dataset's current record.
QString ValidateField(const Dataset &dataset, const QString &fieldName);

// The first grid column (in grid order, read-only ones skipped) of the
// current record that fails ValidateField, or an empty text when all pass.
// problem receives the rule's text.
QString FirstInvalidField(const Dataset &dataset, QString *problem = nullptr);

// The common check before a post: at the first failing grid column the
// dataset asks its views to focus and select that field, and the status bar
// reports "<title> <problem>" as a stopping error (throws Abort). When all
// columns pass, the status bar's messages are cleared.
void ValidateBeforePost(Dataset &dataset, TMyStatusBarBase &statusBar);

// The check of a form box's field when the user leaves it: on a problem the
// dataset asks for the focus back and the status bar reports
// "<label> <problem>" as a stopping error; otherwise the messages are
// cleared. Does nothing outside edit/insert.
void ValidateFieldExit(Dataset &dataset, const QString &fieldName, TMyStatusBarBase &statusBar);

} // namespace quorimet
