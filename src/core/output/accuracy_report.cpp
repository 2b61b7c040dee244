/*
 * Builds the accuracy page by appending bands to a report document: a title, the figures of the
 * project's experience cell, the ranges of the run and the second opinion. Small helpers turn
 * texts into rows and rows into bands, and appendAccuracyPage fills them with results computed by
 * the accuracy modules from the database and the finished calculation state. The state is only
 * read, so the run has to be complete before the page is made. A part without a result still gets
 * its band, with a line that says why.
 */
#include "output/accuracy_report.h"

#include "accuracy/estimate_ranges.h"
#include "accuracy/experience_accuracy.h"
#include "accuracy/experience_cells.h"
#include "accuracy/second_opinion.h"
#include "estimation/calculation_state.h"
#include "estimation/estimation_codes.h"
#include "estimation/productivity_interpolation.h"

#include <cmath>

namespace quorimet::Reports {

namespace {

using Align = ReportCell::Align;

// An infinity or NaN prints as a dash, so a figure that could not be computed does not show up as
// "nan" in a table.
QString figure(double value, int decimals)
{
    return std::isfinite(value) ? QString::number(value, 'f', decimals) : QStringLiteral("-");
}

// A row of cells of the given widths from the left margin.
ReportRow tableRow(const QStringList &texts, const QList<double> &widths, bool bold = false)
{
    ReportRow row;
    double left = 0.0;
    // Each cell starts where the previous one ends: widths 46, 24, 24 put the cells at 0, 46 and
    // 70. A text beyond the end of widths gets width 0, so both lists should have the same length.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ReportCell cell{left, widths.value(i), texts.at(i), i == 0 ? Align::Left : Align::Right, true, bold};
        row.cells.append(cell);
        left += widths.value(i);
    }
    return row;
}

ReportRow textRow(const QString &text, bool bold = false, double points = 10.0)
{
    ReportRow row;
    row.fontPoints = points;
    row.cells.append({0.0, ReportPage::ContentWidthMm, text, Align::Left, true, bold});
    return row;
}

ReportBand detail(const QList<ReportRow> &rows, bool lineAbove = false)
{
    ReportBand band;
    band.sections.append({rows, lineAbove, {}});
    return band;
}

// The experience cell of the run: the unit its effort is keyed by.
QString effortUnit(const CalculationState &state)
{
    // A COCOMO run publishes its size in KLOC, but its experience rows are kept under KDSI, so the
    // state's size unit would find the wrong cell.
    if (state.method() == Method::Cocomo)
        return SizeUnit::Kdsi;
    if (state.method() == Method::Cocomo2)
        return state.sizeUnit();
    return state.method();
}

} // namespace

void appendAccuracyPage(ReportDocument &document, Database &db, const CalculationState &state,
                        const StateList &stateList)
{
    ReportBand title = detail({textRow(QStringLiteral("Experience accuracy"), true, 14)});
    title.pageBreakBefore = true;
    title.lineBelow = true;
    document.bands.append(title);

    // The cell's figures, each row of the cell estimated from the others.
    const RunProject project = readRunProject(db, state.projectIndex());
    // The same normalised unit has to go into the key and into cellsOfUnit; otherwise the
    // comparison below would not match and the page would report an empty cell.
    const QString unit = experienceUnit(effortUnit(state));
    const CellKey key{unit, project.profile.projectType, project.profile.projectTechnology};
    const QList<CellAccuracy> cells = experienceAccuracy(cellsOfUnit(readExperienceCells(db), unit));
    // Points into cells, which therefore has to stay alive and unchanged for as long as own is
    // used. It stays null when the unit has no rows of this type and technology.
    const CellAccuracy *own = nullptr;
    for (const CellAccuracy &cell : cells)
        if (cell.key == key)
            own = &cell;
    QList<ReportRow> rows;
    rows << textRow(QStringLiteral("Experience cell %1 %2 %3")
                        .arg(unit, key.projectType.trimmed(), key.technology.trimmed()),
                    true);
    if (!own) {
        rows << textRow(QStringLiteral("The productivity table holds no rows of this cell."));
    } else {
        const QList<double> widths{46, 24, 24, 24, 24, 48};
        rows << textRow(QStringLiteral("%1 rows%2; each row estimated from the others.")
                            .arg(own->rows.size())
                            .arg(own->thin ? QStringLiteral(" (thin: the fitted line uses every row of the unit)")
                                           : QString()));
        // The order of these headings must follow the order of the figures in the loop below,
        // since cells and headings are matched by position only.
        rows << tableRow({QStringLiteral("Predictor"), QStringLiteral("MMRE"), QStringLiteral("MdMRE"),
                          QStringLiteral("PRED(25)"), QStringLiteral("Bias"), QStringLiteral("P10-P90 coverage")},
                         widths, true);
        for (const auto &[name, f] : {std::pair{QStringLiteral("Interpolation"), own->interpolation},
                                      std::pair{QStringLiteral("Fitted line"), own->fitted}})
            rows << tableRow({name, figure(f.mmre, 2), figure(f.mdmre, 2), figure(f.pred25, 2), figure(f.bias, 2),
                              figure(f.coverage, 2)},
                             widths);
        // With a = 0.05 and b = 1.2, 100 units come to 0.05 x 251.2, about 12.6 person-months. The
        // sd is on the logarithmic scale, so it acts as a factor: 0.3 means about 1.35 times up or
        // down.
        rows << textRow(QStringLiteral("Fitted line: person-months = %1 x units^%2, residual sd %3 (in ln)")
                            .arg(figure(own->line.a, 4), figure(own->line.b, 3), figure(own->line.sd, 3)));
        if (!own->outliers.isEmpty())
            rows << textRow(QStringLiteral("Outliers: ") + own->outliers.join(QStringLiteral(", ")));
    }
    document.bands.append(detail(rows));

    // The ranges of the run.
    RangeOptions options;
    // Has to be set before estimateRanges is called, as the options are the only way the project's
    // size uncertainty reaches it here.
    options.size = readSizeUncertainty(stateList);
    const EstimateRanges ranges = estimateRanges(db, state, options);
    QList<ReportRow> rangeRows{textRow(QStringLiteral("Ranges"), true)};
    if (ranges.available) {
        const QList<double> widths{46, 30, 30, 30, 30};
        rangeRows << tableRow({QString(), QStringLiteral("P10"), QStringLiteral("P50"), QStringLiteral("P80"),
                               QStringLiteral("P90")},
                              widths, true);
        for (const auto &[name, p, decimals] :
             {std::tuple{QStringLiteral("Minimum Effort (PMs)"), ranges.effort, 1},
              std::tuple{QStringLiteral("Minimum Time (Months)"), ranges.time, 1},
              std::tuple{QStringLiteral("Minimum Cost"), ranges.cost, 0}})
            rangeRows << tableRow({name, figure(p.p10, decimals), figure(p.p50, decimals), figure(p.p80, decimals),
                                   figure(p.p90, decimals)},
                                  widths);
        // Each arg call fills the lowest place marker left, so the calls must keep this order. The
        // size text is completed before it is inserted; a marker left open in it would be taken by
        // the coverage. Coverage is a share: 0.8 prints as 80%.
        rangeRows << textRow(
            QStringLiteral("From %1; %2 trials, seed %3%4. The P10-P90 range held %5% of the cell's rows, each left "
                           "out in turn.")
                .arg(ranges.source == QLatin1String("pooled") ? QStringLiteral("every cell of the size unit")
                                                              : QStringLiteral("the project's cell"))
                .arg(ranges.trials)
                .arg(ranges.seed)
                .arg(ranges.size.given() ? QStringLiteral("; size %1% to %2% of the measured")
                                               .arg(figure(ranges.size.lowPercent, 0), figure(ranges.size.highPercent, 0))
                                         : QString())
                .arg(figure(100.0 * ranges.coverage, 0)));
    } else {
        rangeRows << textRow(QStringLiteral("None: ") + ranges.problem);
    }
    document.bands.append(detail(rangeRows, true));

    const SecondOpinion opinion = secondOpinion(db, state);
    QList<ReportRow> second{textRow(QStringLiteral("Second opinion"), true)};
    // The warning is printed only along with an available opinion; without one, the problem text
    // takes the place of the figures.
    if (opinion.available) {
        second << textRow(QStringLiteral("%1: %2 PMs, %3 Months; %4 times the experience answer.")
                              .arg(opinion.model, figure(opinion.effort, 1), figure(opinion.time, 1),
                                   figure(opinion.ratio, 2)));
        if (opinion.warning)
            second << textRow(QStringLiteral("Warning: ") + opinion.warningText());
    } else {
        second << textRow(QStringLiteral("None: ") + opinion.problem);
    }
    document.bands.append(detail(second, true));
}

} // namespace quorimet::Reports
