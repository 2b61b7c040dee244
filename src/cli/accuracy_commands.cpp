// How far to trust an estimate: the experience's accuracy, the ranges and the
// second opinion of an estimate, and all methods side by side.

#include "accuracy_commands.h"
#include "cli.h"
#include "output.h"

#include "accuracy/estimate_ranges.h"
#include "accuracy/experience_accuracy.h"
#include "accuracy/experience_cells.h"
#include "accuracy/method_comparison.h"
#include "accuracy/second_opinion.h"
#include "database/data_module.h"
#include "estimation/calculation_state.h"
#include "session/table_windows.h"
#include "session/workspace.h"

#include <cmath>
#include <limits>

namespace quorimet {

namespace {

// Numbers as scripts read them whatever the locale: "." and no grouping;
// null where there is no value.
QString jsonNumber(double value)
{
    // JSON has no notation for NaN or infinity, so either would make the whole output unreadable
    // to a parser. Figures that could not be computed may therefore be passed in as they are, and
    // come out as null.
    if (!std::isfinite(value))
        return QStringLiteral("null");
    // The shortest form writes just as many digits as are needed to read the same double back: 0.1
    // gives 0.1, not 0.1000000000000000055. Scripts thus lose no precision, unlike readers of the
    // text output, which goes through fixed().
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The text counterpart of jsonNumber: a set number of decimals, and a dash in place of a value
// that is not finite. With 2 decimals 0.256 becomes 0.26.
QString fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    return QString::number(value, 'f', decimals);
}

// Builds one JSON object in the order of the list. Only the names are quoted here; each value is
// inserted as it stands, so it must already be JSON: a jsonNumber, a jsonString, or the result of
// another jsonMembers call for a nested object. A raw text passed as a value would break the
// output.
QString jsonMembers(const QList<std::pair<const char *, QString>> &members)
{
    QStringList parts;
    for (const auto &[name, value] : members)
        parts << jsonString(QString::fromLatin1(name)) + QStringLiteral(": ") + value;
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

// A percentile that is not finite stays in the object as null, so a script finds the same four
// names every time.
QString jsonPercentiles(const Percentiles &p)
{
    return jsonMembers({{"p10", jsonNumber(p.p10)},
                        {"p50", jsonNumber(p.p50)},
                        {"p80", jsonNumber(p.p80)},
                        {"p90", jsonNumber(p.p90)}});
}

// The line is optional because only the fitted predictor has one. With nullptr, as accuracy()
// passes for the interpolation, the members a, b and sd are left out altogether rather than
// written as null.
QString jsonFigures(const PredictorFigures &f, const LogLine *line)
{
    QList<std::pair<const char *, QString>> members{{"mmre", jsonNumber(f.mmre)},
                                                     {"mdmre", jsonNumber(f.mdmre)},
                                                     {"pred25", jsonNumber(f.pred25)},
                                                     {"bias", jsonNumber(f.bias)},
                                                     {"estimated", QString::number(f.count)},
                                                     {"coverage", jsonNumber(f.coverage)}};
    if (line)
        members << std::pair{"a", jsonNumber(line->a)} << std::pair{"b", jsonNumber(line->b)}
                << std::pair{"sd", jsonNumber(line->sd)};
    return jsonMembers(members);
}

// With a count of 0 there is no estimated row behind the figures, so a sentence takes their place.
// The five figures fill %1 to %5 in one call; the count then fills %6, the only marker left.
QString textFigures(const PredictorFigures &f)
{
    if (f.count == 0)
        return QStringLiteral("no row can be estimated from the others");
    return QStringLiteral("MMRE %1, MdMRE %2, PRED(25) %3, bias %4, P10-P90 coverage %5 (%6 rows estimated)")
        .arg(fixed(f.mmre, 2), fixed(f.mdmre, 2), fixed(f.pred25, 2), fixed(f.bias, 2), fixed(f.coverage, 2))
        .arg(f.count);
}

// The caller picks the decimals by the size of the quantity: estimateExtras uses 1 for effort and
// time and 0 for cost.
QString textPercentiles(const Percentiles &p, int decimals)
{
    return QStringLiteral("P10 %1, P50 %2, P80 %3, P90 %4")
        .arg(fixed(p.p10, decimals), fixed(p.p50, decimals), fixed(p.p80, decimals), fixed(p.p90, decimals));
}

// An option's whole number within limits, or a usage error naming it.
quint64 wholeNumber(const CommandArguments &args, const QString &command, const QString &option, quint64 low,
                    quint64 high, quint64 fallback)
{
    // An absent option gives the fallback as it is, without a check against low and high, so the
    // caller has to pass a default that lies within them.
    if (!args.options.contains(option))
        return fallback;
    // A leading minus is not parsed at all: ok stays false, so "-5" is refused even where low is
    // 0, as it is for the seed. A number beyond 64 bits also leaves ok false. The message quotes
    // the option as typed, before trimming.
    bool ok = false;
    const QString text = args.option(option).trimmed();
    const quint64 value = text.startsWith(u'-') ? 0 : text.toULongLong(&ok);
    if (!ok || value < low || value > high)
        throw UsageError{QStringLiteral("%1: %2 takes a whole number from %3 to %4, not '%5'")
                             .arg(command, option)
                             .arg(low)
                             .arg(high)
                             .arg(args.option(option))};
    return value;
}

// The upper limit of --trials for both the early check and rangeOptions. The latter narrows the
// number to int, so a higher limit would still have to fit one.
constexpr quint64 MaximumTrials = 1000000;

} // namespace

// Runs the same parsing as rangeOptions but keeps none of the values: the wholeNumber calls are
// here for the UsageError they throw. rangeOptions depends on this check, since it takes the
// parsed --size-range without testing it again.
void checkRangeUsage(const Invocation &inv, const CommandArguments &args)
{
    // The three options only shape the ranges. Given without --ranges they would have no effect,
    // so they are refused instead of being ignored silently.
    const bool ranges = args.has(QStringLiteral("--ranges"));
    for (const char *option : {"--trials", "--seed", "--size-range"})
        if (args.options.contains(QString::fromLatin1(option)) && !ranges)
            throw UsageError{QStringLiteral("%1: %2 needs --ranges").arg(inv.command, QString::fromLatin1(option))};
    wholeNumber(args, inv.command, QStringLiteral("--trials"), 1, MaximumTrials, DefaultTrials);
    wholeNumber(args, inv.command, QStringLiteral("--seed"), 0, std::numeric_limits<quint64>::max(), DefaultSeed);
    // Two separate refusals: a text that does not parse gets the expected form explained, while
    // one that parses into unusable limits gets the reason from problem().
    if (args.options.contains(QStringLiteral("--size-range"))) {
        const auto size = parseSizeUncertainty(args.option(QStringLiteral("--size-range")));
        if (!size)
            throw UsageError{QStringLiteral("%1: --size-range takes LOW,HIGH (percent of the measured size, as in "
                                            "80,130) or none, not '%2'")
                                 .arg(inv.command, args.option(QStringLiteral("--size-range")))};
        if (const QString problem = size->problem(); !problem.isEmpty())
            throw UsageError{QStringLiteral("%1: --size-range: %2").arg(inv.command, problem)};
    }
}

// Needs a current project, because the size uncertainty is read from the workspace's state list
// and saved under the current project's index. compare() therefore calls it after openProject.
// With --size-range it also writes to the project, so it is more than a getter.
std::optional<RangeOptions> rangeOptions(Cli &cli)
{
    const CommandArguments &args = cli.args();
    if (!args.has(QStringLiteral("--ranges")))
        return std::nullopt;
    RangeOptions options;
    // The cast cannot overflow: wholeNumber has already held the number to 1000000 at most.
    options.trials = int(wholeNumber(args, cli.inv().command, QStringLiteral("--trials"), 1, MaximumTrials,
                                     DefaultTrials));
    options.seed = wholeNumber(args, cli.inv().command, QStringLiteral("--seed"), 0,
                               std::numeric_limits<quint64>::max(), DefaultSeed);
    StateList &list = cli.ws().stateList();
    if (args.options.contains(QStringLiteral("--size-range"))) {
        // Given once, the project keeps it for the next estimates.
        writeSizeUncertainty(list, *parseSizeUncertainty(args.option(QStringLiteral("--size-range"))));
        cli.ws().SaveStateList(cli.ws().currentProjectIndex());
    }
    // Read back after the write above, so a --size-range given now already counts for this run.
    // Without the option, this yields what the project had stored.
    options.size = readSizeUncertainty(list);
    return options;
}

// Fills both forms on every call, leaving the choice to the caller. Each JSON entry is a complete
// name and value without surrounding braces, ready to be joined into the caller's own object.
EstimateExtras estimateExtras(Cli &cli, const CalculationState &state, const std::optional<RangeOptions> &ranges)
{
    EstimateExtras extras;
    Database &db = cli.db();
    // Worked out whether or not ranges were asked for; --ranges only decides on the block that
    // follows.
    const SecondOpinion opinion = secondOpinion(db, state);
    // Three outcomes a script can tell apart: no "ranges" member when they were not requested,
    // null when they were requested but could not be computed, and an object otherwise. The text
    // line gives the reason for the null.
    if (ranges) {
        const EstimateRanges r = estimateRanges(db, state, *ranges);
        if (r.available) {
            extras.jsonMembers << QStringLiteral("\"ranges\": ")
                                      + jsonMembers({{"effort", jsonPercentiles(r.effort)},
                                                     {"time", jsonPercentiles(r.time)},
                                                     {"cost", jsonPercentiles(r.cost)},
                                                     {"source", jsonString(r.source)},
                                                     {"coverage", jsonNumber(r.coverage)},
                                                     {"trials", QString::number(r.trials)},
                                                     {"seed", QString::number(r.seed)},
                                                     {"size_low_percent", jsonNumber(r.size.lowPercent)},
                                                     {"size_high_percent", jsonNumber(r.size.highPercent)}});
            // The source tells how much the ranges rest on comparable projects: "pooled" means all
            // cells of the size unit were used, any other source is shown as the project's own
            // cell. The trials and the seed are printed along with them, and the last marker stays
            // empty unless a size uncertainty was given.
            extras.textLines << QStringLiteral("Effort range: ") + textPercentiles(r.effort, 1) + QStringLiteral(" PM")
                             << QStringLiteral("Time range: ") + textPercentiles(r.time, 1) + QStringLiteral(" months")
                             << QStringLiteral("Cost range: ") + textPercentiles(r.cost, 0)
                                    + QStringLiteral(" (unit of Monthly_Personnel_Cost)")
                             << QStringLiteral("Ranges: %1 trials, seed %2, %3, P10-P90 coverage %4%5")
                                    .arg(r.trials)
                                    .arg(r.seed)
                                    .arg(r.source == QLatin1String("pooled")
                                             ? QStringLiteral("from all cells of the size unit (the project's cell "
                                                              "is thin)")
                                             : QStringLiteral("from the project's cell"),
                                         fixed(r.coverage, 2),
                                         r.size.given() ? QStringLiteral(", size %1% to %2% of the measured")
                                                              .arg(jsonNumber(r.size.lowPercent),
                                                                   jsonNumber(r.size.highPercent))
                                                        : QString());
        } else {
            extras.jsonMembers << QStringLiteral("\"ranges\": null");
            extras.textLines << QStringLiteral("Ranges: none, ") + r.problem;
        }
    }
    // Unlike the ranges, this member is present in every case, as an object or as null. Within the
    // object, "warning" is null unless the opinion raises one.
    if (opinion.available) {
        extras.jsonMembers << QStringLiteral("\"second_opinion\": ")
                                  + jsonMembers({{"model", jsonString(opinion.model)},
                                                 {"effort", jsonNumber(opinion.effort)},
                                                 {"time", jsonNumber(opinion.time)},
                                                 {"ratio", jsonNumber(opinion.ratio)},
                                                 {"warning", opinion.warning ? jsonString(opinion.warningText())
                                                                             : QStringLiteral("null")}});
        extras.textLines << QStringLiteral("Second opinion (%1): effort %2 PM, time %3 months, ratio %4")
                                .arg(opinion.model, fixed(opinion.effort, 1), fixed(opinion.time, 1),
                                     fixed(opinion.ratio, 2));
        if (opinion.warning)
            extras.textLines << QStringLiteral("Warning: ") + opinion.warningText();
    } else {
        extras.jsonMembers << QStringLiteral("\"second_opinion\": null");
        extras.textLines << QStringLiteral("Second opinion: none, ") + opinion.problem;
    }
    return extras;
}

void accuracy(Cli &cli)
{
    const CommandArguments &args = cli.args();
    cli.openDatabase();
    const CellFilter filter{args.option(QStringLiteral("--unit")), args.option(QStringLiteral("--type")),
                            args.option(QStringLiteral("--technology"))};
    // Thin cells draw on their whole unit, so every cell is judged and then filtered.
    const QList<CellAccuracy> all = experienceAccuracy(readExperienceCells(cli.db()));
    // Filtering comes after the judging and uses the key as stored; trimming is applied to the
    // output only.
    QList<CellAccuracy> cells;
    for (const CellAccuracy &cell : all)
        if (filter.matches(cell.key))
            cells.append(cell);

    if (args.has(QStringLiteral("--json"))) {
        QStringList items;
        for (const CellAccuracy &c : cells) {
            QStringList outliers;
            for (const QString &name : c.outliers)
                outliers << jsonString(name);
            items << jsonMembers({{"unit", jsonString(c.key.unit.trimmed())},
                                  {"project_type", jsonString(c.key.projectType.trimmed())},
                                  {"technology", jsonString(c.key.technology.trimmed())},
                                  {"rows", QString::number(c.rows.size())},
                                  {"thin", c.thin ? QStringLiteral("true") : QStringLiteral("false")},
                                  {"outliers", u'[' + outliers.join(QStringLiteral(", ")) + u']'},
                                  {"predictors", jsonMembers({{"interpolation", jsonFigures(c.interpolation, nullptr)},
                                                              {"fitted", jsonFigures(c.fitted, &c.line)}})}});
        }
        // With no matching cell this prints {"cells": []} on one line; otherwise each cell gets
        // its own line. A script therefore gets valid JSON either way, while the text output says
        // in words that nothing matched.
        out() << "{\"cells\": [" << (items.isEmpty() ? QString() : QStringLiteral("\n  "))
              << items.join(QStringLiteral(",\n  ")) << (items.isEmpty() ? "" : "\n") << "]}" << Qt::endl;
        return;
    }
    if (cells.isEmpty()) {
        out() << "No experience rows match." << Qt::endl;
        return;
    }
    for (const CellAccuracy &c : cells) {
        out() << "Cell " << c.key.unit.trimmed() << ' ' << c.key.projectType.trimmed() << ' '
              << c.key.technology.trimmed() << ": " << c.rows.size() << " rows" << '\n';
        out() << "  interpolation: " << textFigures(c.interpolation) << '\n';
        out() << "  fitted: " << textFigures(c.fitted) << '\n';
        // For a = 3 and b = 1.1, a size of 10 units gives 3 x 10^1.1, about 37.8 person-months.
        // The deviation is in natural logarithms and so acts as a factor: 0.5 means about 1.65
        // times more or less.
        out() << "  fitted line: person-months = " << fixed(c.line.a, 4) << " x units^" << fixed(c.line.b, 3)
              << ", residual sd " << fixed(c.line.sd, 3) << " (in ln)" << '\n';
        if (c.thin)
            out() << "  thin: fewer than " << ThinCellRows << " rows; the fitted line and the ranges use every "
                  << c.key.unit.trimmed() << " row" << '\n';
        if (!c.outliers.isEmpty())
            out() << "  outliers: " << c.outliers.join(QStringLiteral(", ")) << '\n';
    }
    out().flush();
}

// The order of the opening calls matters: the project has to be selected before rangeOptions reads
// its state list, and openProject is what creates the table windows used for the comparison.
void compare(Cli &cli)
{
    cli.openDatabase();
    cli.openProject();
    const std::optional<RangeOptions> ranges = rangeOptions(cli);
    TableWindows &windows = cli.windows();
    const MethodComparison comparison = compareMethods(windows.calculationContext(), windows.engine().switches(),
                                                       cli.ws().currentProjectIndex(), ranges);
    if (cli.args().has(QStringLiteral("--json"))) {
        QStringList items;
        // A method that could not run keeps its place in the array. Its "error" then holds the
        // reason, whereas for one that ran it is null.
        for (const MethodResult &m : comparison.methods)
            items << jsonMembers({{"method", jsonString(m.method)},
                                  {"size_unit", m.sizeUnit.isEmpty() ? QStringLiteral("null") : jsonString(m.sizeUnit)},
                                  {"size", jsonNumber(m.size)},
                                  {"effort", jsonNumber(m.effort)},
                                  {"time", jsonNumber(m.time)},
                                  {"cost", jsonNumber(m.cost)},
                                  {"effort_p10", jsonNumber(m.effortP10)},
                                  {"effort_p90", jsonNumber(m.effortP90)},
                                  {"error", m.ran() ? QStringLiteral("null") : jsonString(m.error)}});
        out() << "{\"project_name\": " << jsonString(cli.projectName()) << ",\n \"methods\": [\n  "
              << items.join(QStringLiteral(",\n  ")) << "\n ],\n \"spread\": "
              << jsonMembers({{"lowest_effort", jsonNumber(comparison.lowestEffort)},
                              {"highest_effort", jsonNumber(comparison.highestEffort)},
                              {"ratio", jsonNumber(comparison.spread)}})
              << "}" << Qt::endl;
        return;
    }
    out() << "Project: " << cli.projectName() << '\n';
    for (const MethodResult &m : comparison.methods) {
        out() << m.method << ": ";
        // One method's failure does not end the listing; its reason takes the place of the figures
        // and the next method follows.
        if (!m.ran()) {
            out() << "cannot run: " << forTerminal(m.error) << '\n';
            continue;
        }
        out() << "size " << fixed(m.size, 2) << ' ' << m.sizeUnit << ", effort " << fixed(m.effort, 1) << " PM";
        // A method can have an estimate and still no range. The reason then stands in the brackets
        // and the point figures remain.
        if (ranges)
            out() << (m.rangeProblem.isEmpty()
                          ? QStringLiteral(" (P10 %1, P90 %2)").arg(fixed(m.effortP10, 1), fixed(m.effortP90, 1))
                          : QStringLiteral(" (no range: %1)").arg(m.rangeProblem));
        out() << ", time " << fixed(m.time, 1) << " months, cost " << fixed(m.cost, 0) << '\n';
    }
    // NaN is the one value that is unequal to itself, so this asks whether there is a spread at
    // all. The JSON branch needs no such test, since jsonNumber turns NaN into null.
    if (comparison.spread == comparison.spread)
        out() << "Spread: the largest effort is " << fixed(comparison.spread, 2) << " times the smallest ("
              << fixed(comparison.lowestEffort, 1) << " to " << fixed(comparison.highestEffort, 1) << " PM)\n";
    else
        out() << "Spread: fewer than one method gave a positive effort\n";
    out().flush();
}

} // namespace quorimet
