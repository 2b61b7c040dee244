#pragma once

#include "accuracy/estimate_ranges.h"

#include <QStringList>

#include <optional>

namespace quorimet {

class CalculationState;
class Cli;
struct CommandArguments;
struct Invocation;

void accuracy(Cli &cli);
void compare(Cli &cli);

// --ranges with --trials, --seed and --size-range: their forms, before any
// database is opened. Throws UsageError.
void checkRangeUsage(const Invocation &inv, const CommandArguments &args);
// The options of --ranges, none without it. --size-range is stored with the
// project first; the project's own size uncertainty holds otherwise.
std::optional<RangeOptions> rangeOptions(Cli &cli);

// What an estimate adds to its output: the ranges (with --ranges) and the
// second opinion, as JSON members and as text lines.
struct EstimateExtras
{
    QStringList jsonMembers;
    QStringList textLines;
};
EstimateExtras estimateExtras(Cli &cli, const CalculationState &state, const std::optional<RangeOptions> &ranges);

} // namespace quorimet
