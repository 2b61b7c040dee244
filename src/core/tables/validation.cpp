/*
 * Checks field values against numbered rules and turns the first failure into a stopping message.
 * One function judges a single value and returns a problem text, empty meaning valid; the others
 * feed it values from the current record. The post and field-exit checks then ask for focus and
 * report through the status bar, which throws, so an invalid value interrupts the caller.
 */
#include "validation.h"

#include "tables/dataset.h"
#include "base/status_bar.h"

#include <QLocale>

#include <cstdlib>

namespace quorimet {

namespace {

constexpr int OptionalLookup = 999;

const QString &mustHaveValue()
{
    static const QString text = QStringLiteral("must have a value");
    return text;
}

// Fixed-point with two decimals in the locale's notation, without grouping.
QString fixed2(double value)
{
    QLocale locale;
    // Without this option the upper limit 999999.5 would read "999,999.50" in an English locale.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

} // namespace

const NumericRange *floatRange(int rule)
{
    // The sign only marks a required value, so -3 and 3 select the same entry. With 18 entries, 17
    // is the last valid number and 18 gives null.
    const int n = std::abs(rule);
    if (n < 1 || n >= int(FloatRanges.size()))
        return nullptr;
    return &FloatRanges[n];
}

const IntegerRange *integerRange(int rule)
{
    const int n = std::abs(rule);
    if (n < 1 || n >= int(IntegerRanges.size()))
        return nullptr;
    return &IntegerRanges[n];
}

QString ValidateField(const FieldDef &field, const QVariant &value)
{
    const int n = field.rule;
    const bool isNull = !value.isValid() || value.isNull();

    if (field.isLookup()) {
        // A required field with rule 999 does not leave here and must still have a text.
        if (n == OptionalLookup && !field.required)
            return {};
        // The key is empty, matches no row of the code table, or its text is empty.
        if (isNull || value.toString().isEmpty())
            return mustHaveValue();
        return {};
    }

    if ((n < 0 || field.required) && isNull)
        return mustHaveValue();
    // An optional null must leave before the conversions below: it would become 0 and fail a range
    // such as 0.5 to 0.99.
    if (isNull)
        return {};

    switch (field.kind) {
    case FieldKind::Float:
        if (n != 0) {
            if (const NumericRange *range = floatRange(n)) {
                const double v = value.toDouble();
                // Both limits are allowed values. Under rule 3, 0.4 fails and 0.5 passes; rule 9
                // has equal limits of 1, hence the "exactly" wording.
                if (v < range->min || v > range->max) {
                    if (range->min != range->max)
                        return QStringLiteral("must be between %1 and %2").arg(fixed2(range->min), fixed2(range->max));
                    return QStringLiteral("must be exactly %1 ").arg(fixed2(range->min));
                }
            }
        }
        return {};
    case FieldKind::Integer:
    case FieldKind::AutoInc:
        if (n != 0) {
            if (const IntegerRange *range = integerRange(n)) {
                const qint64 v = value.toLongLong();
                if (v < range->min || v > range->max) {
                    if (range->min != range->max)
                        return QStringLiteral("must be between %1 and %2").arg(range->min).arg(range->max);
                    return QStringLiteral("must be exactly %1").arg(range->min);
                }
            }
        }
        return {};
    case FieldKind::String: {
        const QString text = value.toString();
        // A non-null value can still hold an empty text, which the null test above lets through.
        if ((n < 0 || field.required) && text.isEmpty())
            return mustHaveValue();
        // Rule -20 means required and at most 20 characters, counted in UTF-16 units.
        if (n != 0 && text.size() > std::abs(n))
            return QStringLiteral("must not be longer then %1 characters").arg(std::abs(n));
        return {};
    }
    default:
        return {};
    }
}

QString ValidateField(const Dataset &dataset, const QString &fieldName)
{
    const FieldDef &field = dataset.field(fieldName);
    return ValidateField(field, dataset.value(field.name));
}

QString FirstInvalidField(const Dataset &dataset, QString *problem)
{
    for (const FieldDef &field : dataset.fields()) {
        // Visibility is not consulted, so an invisible grid column is checked too.
        if (!field.gridColumn || field.readOnly)
            continue;
        const QString text = ValidateField(field, dataset.value(field.name));
        if (!text.isEmpty()) {
            if (problem)
                *problem = text;
            return field.name;
        }
    }
    return {};
}

void ValidateBeforePost(Dataset &dataset, TMyStatusBarBase &statusBar)
{
    QString problem;
    const QString name = FirstInvalidField(dataset, &problem);
    if (name.isEmpty()) {
        statusBar.ClearMessages();
        return;
    }
    // Focus and selection must be set before StopWithError, since nothing after its throw is run.
    dataset.requestFocus(name);
    dataset.setSelectedField(name);
    statusBar.StopWithError(dataset.field(name).title() + u' ' + problem);
}

void ValidateFieldExit(Dataset &dataset, const QString &fieldName, TMyStatusBarBase &statusBar)
{
    // Outside an edit, even the existing messages are left alone.
    if (!dataset.isEditing())
        return;
    const QString problem = ValidateField(dataset, fieldName);
    if (problem.isEmpty()) {
        statusBar.ClearMessages();
        return;
    }
    dataset.requestFocus(fieldName);
    statusBar.StopWithError(dataset.field(fieldName).title() + u' ' + problem);
}

} // namespace quorimet
