/*
 * Builds the two form reports as data from the record a dataset currently stands on, adding the
 * run's label captions for the results report, and makes the names that go with them. Columns of
 * caption and value pairs are described by a geometry in millimetres, filled through a formatter
 * that turns a field name into text, and merged by section() into rows of positioned cells. The
 * sections stack in one framed band. Everything is read while a report is built, so the finished
 * document refers to neither the dataset nor the calculation state.
 */
#include "reports.h"

#include "estimation/calculation_state.h"
#include "output/file_name.h"
#include "tables/dataset.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <functional>

namespace quorimet {

namespace Reports {

namespace {

using Align = ReportCell::Align;

// One caption and value of a form; an empty value prints nothing.
struct Item
{
    // Prints even when the value is empty, so a blank record still shows the form's captions.
    QString caption;
    QString value;
    // False hides the caption alone; a value with text still prints.
    bool captionShown = true;
};

// A column of items: where it starts, how wide its caption and value are,
// how its values align.
struct ColumnGeometry
{
    // Where the caption starts, padding already included; the value follows at left +
    // captionWidth.
    double left;
    double captionWidth;
    double valueWidth;
    Align valueAlign;
};

// 190 mm, which each set of columns below adds up to exactly.
constexpr double Width = ReportPage::ContentWidthMm;
// Blank space at each side of a column, so 4 mm lie between one column's value and the next one's
// caption.
constexpr double Pad = 2.0;

// Merges the columns by index: row r takes item r of every column that is long enough. geometry
// needs an entry for each column, in the same order.
ReportSection section(const QList<ColumnGeometry> &geometry, const QList<QList<Item>> &columns, bool lineAbove,
                      bool dividers)
{
    ReportSection s;
    s.lineAbove = lineAbove;
    // The longest column sets the number of rows: lists of 5, 7 and 7 items give 7 rows, the last
    // two without cells from the first column.
    qsizetype height = 0;
    for (const QList<Item> &c : columns)
        height = qMax(height, c.size());
    for (qsizetype r = 0; r < height; ++r) {
        ReportRow row;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // Skipping is enough for a short column, since each cell carries its own position and
            // later columns don't shift.
            if (r >= columns.at(c).size())
                continue;
            const Item &item = columns.at(c).at(r);
            const ColumnGeometry &g = geometry.at(c);
            if (item.captionShown && !item.caption.isEmpty())
                row.cells.append({g.left, g.captionWidth, item.caption, Align::Left, true});
            if (!item.value.isEmpty())
                row.cells.append({g.left + g.captionWidth, g.valueWidth, item.value, g.valueAlign, true});
        }
        // Added even when it got no cells, so a hidden item keeps its line and the items below it
        // stay level with the other columns.
        s.rows.append(row);
    }
    // The first column has no divider. The others get one 1 mm before their caption: columns at 2,
    // 64 and 128 give lines at 63 and 127.
    if (dividers)
        for (qsizetype c = 1; c < geometry.size(); ++c)
            s.dividersMm.append(geometry.at(c).left - Pad / 2);
    return s;
}

// Headings over columns: bold, underlined, centred, a line under them.
ReportSection headings(const QList<QPair<double, double>> &spans, const QStringList &texts)
{
    ReportSection s;
    // The line above is the only one set here. results() builds the values below with lineAbove
    // false, so headings and values form one part.
    s.lineAbove = true;
    ReportRow row;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        ReportCell cell{spans.at(i).first, spans.at(i).second, texts.at(i), Align::Center, true};
        cell.bold = true;
        cell.underline = true;
        row.cells.append(cell);
    }
    s.rows.append(row);
    return s;
}

// Gives an empty text for a closed dataset, one without records or one without a current row, so
// both reports can still be built with captions alone.
QString text(const Dataset &record, const QString &field)
{
    if (!record.isOpen() || record.recordCount() == 0 || record.currentRow() < 0)
        return QString();
    return record.displayText(field);
}

// Columns side by side, each a caption and a right-aligned value; widths in
// millimetres, the band's width shared out in order.
QList<ColumnGeometry> columns(std::initializer_list<std::pair<double, double>> captionAndValue)
{
    // Each column takes caption + value + 2 * Pad. {44, 14}, {36, 24}, {36, 24} take 62, 64 and 64
    // mm, which puts the captions at 2, 64 and 128. The sum isn't checked, so a width changed in
    // one column must be made up in another.
    QList<ColumnGeometry> list;
    double left = 0;
    for (const auto &[caption, value] : captionAndValue) {
        list.append({left + Pad, caption, value, Align::Right});
        left += caption + value + 2 * Pad;
    }
    return list;
}

// The spans of a row of headings over groups of columns: each heading from
// the first column of its group to the start of the next group.
QList<QPair<double, double>> spans(const QList<ColumnGeometry> &geometry, const QList<int> &firstColumns)
{
    QList<QPair<double, double>> result;
    // The padding is taken off so that the headings meet. With columns at 2, 49, 96 and 144 and
    // first columns 0 and 2, they span 0 to 94 and 94 to 190. firstColumns must ascend, or a width
    // turns negative.
    for (qsizetype i = 0; i < firstColumns.size(); ++i) {
        const double from = geometry.at(firstColumns.at(i)).left - Pad;
        const double to = i + 1 < firstColumns.size() ? geometry.at(firstColumns.at(i + 1)).left - Pad : Width;
        result.append({from, to - from});
    }
    return result;
}

// Limits and sizes: the limits' captions are the longest.
QList<ColumnGeometry> threeColumns()
{
    return columns({{44, 14}, {36, 24}, {36, 24}});
}

// Places its cells directly instead of through section(), as one row holds two captions and two
// values. Values come straight from text(), so a name that begins with "-" prints in the results
// report too.
ReportSection identity(const Dataset &record)
{
    const double captionWidth = 38;
    ReportSection s;
    const auto row = [&](std::initializer_list<ReportCell> cells) {
        ReportRow r;
        r.cells = cells;
        s.rows.append(r);
    };
    const double valueLeft = Pad + captionWidth;
    row({{Pad, captionWidth, QStringLiteral("Project Name"), Align::Left, true},
         {valueLeft, Width - valueLeft - Pad, text(record, QStringLiteral("Project_Name")), Align::Left, true}});
    // Both names share this row: the long one from 40 to 116 mm, the second caption from 118 to
    // 158 and the short name from 160 to 188.
    row({{Pad, captionWidth, QStringLiteral("Product name"), Align::Left, true},
         {valueLeft, 76, text(record, QStringLiteral("Product_Name_Long")), Align::Left, true},
         {valueLeft + 78, 40, QStringLiteral("Short product name"), Align::Left, true},
         {valueLeft + 120, Width - valueLeft - 120 - Pad, text(record, QStringLiteral("Product_Name_Short")),
          Align::Left, true}});
    for (const auto &[caption, field] :
         {std::pair{QStringLiteral("Product type"), QStringLiteral("l_Product_Type")},
          std::pair{QStringLiteral("Project type"), QStringLiteral("l_Project_Type")},
          std::pair{QStringLiteral("Project Technology"), QStringLiteral("l_Project_Technology")}})
        row({{Pad, captionWidth, caption, Align::Left, true},
             {valueLeft, Width - valueLeft - Pad, text(record, field), Align::Left, true}});
    // Values of the identity part are left-aligned text; empty ones print nothing.
    for (ReportRow &r : s.rows)
        r.cells.erase(std::remove_if(r.cells.begin(), r.cells.end(), [](const ReportCell &c) { return c.text.isEmpty(); }),
                      r.cells.end());
    return s;
}

// Paired with SizeFields by position, so a caption added, removed or moved here needs the same
// change there.
const QStringList SizeCaptions{
    QStringLiteral("Nr KLocs"),       QStringLiteral("Nr KStmts"),         QStringLiteral("Nr Funct Points"),
    QStringLiteral("Nr Data Points"), QStringLiteral("Nr Objt Points"),    QStringLiteral("Nr UseCase Points"),
    QStringLiteral("Nr Test Points"),
};
// Also the source of the FWD_ names in limitsAndSizes(), so each field here needs a counterpart
// with that prefix.
const QStringList SizeFields{
    QStringLiteral("Nr_Locs"),        QStringLiteral("Nr_Stmts"),          QStringLiteral("Nr_Funct_Points"),
    QStringLiteral("Nr_Data_Points"), QStringLiteral("Nr_Objt_Points"),    QStringLiteral("Nr_UseCase_Points"),
    QStringLiteral("Nr_Test_Points"),
};

using Formatter = std::function<QString(const QString &field)>;

// Runs each field through the formatter at once, so the items hold finished text. fields must be
// at least as long as captions.
QList<Item> items(const QStringList &captions, const QStringList &fields, const Formatter &value)
{
    QList<Item> list;
    for (qsizetype i = 0; i < captions.size(); ++i)
        list.append({captions.at(i), value(fields.at(i))});
    return list;
}

// The three lists follow the columns of threeColumns(): limits, plain size fields, FWD_ size
// fields. results() puts its headings over them by position, so a change of order must be made
// there as well.
QList<QList<Item>> limitsAndSizes(const Formatter &value)
{
    QStringList fwd;
    for (const QString &f : SizeFields)
        fwd << QStringLiteral("FWD_") + f;
    return {items({QStringLiteral("Maximum time (Months)"), QStringLiteral("Minimum time (Months)"),
                   QStringLiteral("Maximum  effort (PMS)"), QStringLiteral("Minimum effort(PMS)"),
                   QStringLiteral("Requirement Change Rate")},
                  {QStringLiteral("Maximum_Time"), QStringLiteral("Minimum_Time"), QStringLiteral("Maximum_Effort"),
                   QStringLiteral("Minimum_Effort"), QStringLiteral("Requirement_Change_Rate")},
                  value),
            items(SizeCaptions, SizeFields, value), items(SizeCaptions, fwd, value)};
}

// Caption and field lists are paired by index here too, as with the sizes.
const QStringList RateCaptions{QStringLiteral("Complexity Rate"), QStringLiteral("Quality Rate"),
                               QStringLiteral("Annual Change Rate")};
const QStringList RateFields{QStringLiteral("Complexity_Rate"), QStringLiteral("Quality_Rate"),
                             QStringLiteral("Annual_Change_Rate")};
const QStringList CountCaptions{QStringLiteral("Nr Components"), QStringLiteral("Nr Procedures"),
                                QStringLiteral("Nr Procs Tested")};
const QStringList CountFields{QStringLiteral("Nr_Components"), QStringLiteral("Nr_Procedures"),
                              QStringLiteral("Nr_Procs_Tested")};
// One entry longer than the rate and count lists, so this column sets the height of its section in
// the product/project report.
const QStringList DataCaptions{QStringLiteral("Nr Files"), QStringLiteral("Nr Data"), QStringLiteral("Nr Errors"),
                               QStringLiteral("Coverage Rate")};
const QStringList DataFields{QStringLiteral("Nr_Files"), QStringLiteral("Nr_Data"), QStringLiteral("Nr_Errors"),
                             QStringLiteral("Coverage_Rate")};

ReportDocument page(const QString &left, const QString &centre, const QString &right)
{
    ReportDocument doc;
    doc.printWhenEmpty = true;
    doc.headerLeft = left;
    doc.headerCentre = centre;
    doc.headerRight = right;
    return doc;
}

// The date is the day the document is built, not the day it is painted.
QString printedOn()
{
    return QStringLiteral("Printed on ") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

// A value of the results report: nothing when it begins with "-".
QString shown(const QString &text)
{
    // Goes by the first character alone: "-1" and "-0.5" become empty, and section() then makes no
    // value cell, while "0" stays.
    return text.startsWith(u'-') ? QString() : text;
}

} // namespace

// Values print as the dataset formats them, negative ones included, since shown() isn't applied
// here.
ReportDocument productProject(const Dataset &record, const QString &title)
{
    ReportDocument doc = page(QStringLiteral("Page : ") + ReportDocument::PageNumber, title, printedOn());
    // Holding record by reference is enough, because the formatter is used up within this call and
    // not stored in the document.
    const Formatter value = [&record](const QString &field) { return text(record, field); };

    ReportBand band;
    band.framed = true;
    band.sections.append(identity(record));
    band.sections.append(section(threeColumns(), limitsAndSizes(value), true, true));
    band.sections.append(section(threeColumns(),
                                 {items(RateCaptions, RateFields, value), items(CountCaptions, CountFields, value),
                                  items(DataCaptions, DataFields, value)},
                                 true, true));
    doc.bands.append(band);
    return doc;
}

// method goes into the title unchanged, so it must already be the name methodName() gives. The run
// must have set its labels before the call, as their captions are read here and not at printing.
ReportDocument results(const Dataset &record, const CalculationState &state, const QString &method)
{
    ReportDocument doc = page(QString(), QString(), QString());

    // A band of its own keeps the title outside the frame; its cell spans the full width, which
    // centres it between the margins.
    ReportBand title;
    title.kind = ReportBand::Kind::Title;
    ReportRow titleRow;
    titleRow.fontPoints = 14;
    titleRow.cells.append({0, Width, resultsTitle(method), Align::Center, true});
    title.sections.append({{titleRow}, false, {}});
    doc.bands.append(title);

    const Formatter value = [&record](const QString &field) { return shown(text(record, field)); };
    // A disabled label and one whose caption begins with "-" both come out empty and leave the
    // value blank.
    const auto label = [&state](const QString &name) {
        const CalculationState::ReportLabel l = state.reportLabel(name);
        return l.enabled ? shown(l.caption) : QString();
    };
    const auto enabled = [&state](const QString &name) { return state.reportLabel(name).enabled; };

    ReportBand band;
    band.framed = true;
    band.sections.append(identity(record));

    band.sections.append(headings(spans(threeColumns(), {0, 1, 2}), {QStringLiteral("Project Limits"), QStringLiteral("Maximum Possible Sizes"),
                                           QStringLiteral("Measured Sizes")}));
    ReportSection sizes = section(threeColumns(), limitsAndSizes(value), false, true);
    band.sections.append(sizes);

    // The columns start at 2, 49, 96 and 144 mm, and each of the two headings covers a pair of
    // them.
    const QList<ColumnGeometry> quarters = columns({{34, 9}, {26, 17}, {30, 14}, {28, 16}});
    band.sections.append(headings(spans(quarters, {0, 2}),
                                  {QStringLiteral("Assigned Metrics"), QStringLiteral("Measured Counts")}));
    // These values come from the run's labels, while the other three columns of the section come
    // from the record. With five items this is the longest column.
    QList<Item> quantities;
    for (const auto &[caption, name] :
         {std::pair{QStringLiteral("UseCases"), QStringLiteral("LUseCases")},
          std::pair{QStringLiteral("Objects:"), QStringLiteral("LObjects")},
          std::pair{QStringLiteral("Interfaces:"), QStringLiteral("LInterfaces")},
          std::pair{QStringLiteral("Components:"), QStringLiteral("LComponents")},
          std::pair{QStringLiteral("Test Cases:"), QStringLiteral("LTestCases")}})
        quantities.append({caption, label(name)});
    ReportSection counts = section(quarters,
                                   {items(RateCaptions, RateFields, value), quantities,
                                    items(CountCaptions, CountFields, value), items(DataCaptions, DataFields, value)},
                                   false, false);
    // section() was told to draw no dividers, as the one line needed stands between the two
    // heading groups, at 96 - 1 = 95 mm.
    counts.dividersMm = {quarters.at(2).left - Pad / 2};
    band.sections.append(counts);

    // 58 + 72 + 60 mm, the widest share going to the effort column. Inside this body the name
    // hides the function's own.
    const QList<ColumnGeometry> results = columns({{35, 19}, {46, 22}, {44, 12}});
    band.sections.append(headings(spans(results, {0, 1, 2}), {QStringLiteral("Project Costs"), QStringLiteral("Calculated Effort"),
                                           QStringLiteral("Adjusted Sizes")}));
    // Captions made here print whatever the state of their label; items whose caption can be
    // hidden are appended singly below.
    const auto labelled = [&](const QList<std::pair<QString, QString>> &lines) {
        QList<Item> list;
        for (const auto &[caption, name] : lines)
            list.append({caption, label(name)});
        return list;
    };
    QList<Item> costs = labelled({{QStringLiteral("Minimum Effort:"), QStringLiteral("LMinimumEffort")},
                                  {QStringLiteral("Minimum Time:"), QStringLiteral("LMinimumTime")},
                                  {QStringLiteral("Minimum Cost:"), QStringLiteral("LMinimumCost")},
                                  {QStringLiteral("Optimal Staff:"), QStringLiteral("LOptimalStaff")},
                                  {QStringLiteral("Annual Maint. Effort:"), QStringLiteral("LAnnualMaintEffort")}});
    // Filled in printed order. It ends with 11 items, hidden ones included, and so sets the height
    // of its section.
    QList<Item> effort;
    // A caption that is a label of its own prints only while that label is enabled.
    effort.append({QStringLiteral("Unadjusted Effort:"), label(QStringLiteral("LUnadjustedEffort")),
                   enabled(QStringLiteral("LCUnadjustedEffort"))});
    effort.append(labelled({{QStringLiteral("Influence Factor"), QStringLiteral("LInfluenceFactor")},
                            {QStringLiteral("Influence adjusted Effort:"), QStringLiteral("LInfluenceAdjustedEffort")},
                            {QStringLiteral("Resource Factor"), QStringLiteral("LResourceFactor")},
                            {QStringLiteral("Resource adjusted Effort:"), QStringLiteral("LResourceAdjustedEffort")},
                            {QStringLiteral("Risk Factor"), QStringLiteral("LRiskFactor")},
                            {QStringLiteral("Risk adjusted Effort:"), QStringLiteral("LRiskAdjustedEffort")},
                            {QStringLiteral("Final Effort:"), QStringLiteral("LFinalAdjustedEffort")}}));
    // Disabled in the layout itself: the report's own COCOMO-II effort label
    // is never filled (the run puts that effort on the unadjusted line).
    effort.append({QStringLiteral("COCOMO-II Unadj. Effort:"), label(QStringLiteral("LCocomo_II_UnadjustedEffort")),
                   enabled(QStringLiteral("LCocomo_II_UnadjustedEffort"))});
    // Caption and value hang on two labels, so a full line needs both enabled; with
    // LCExponentFactor alone the caption stands without a value.
    effort.append({QStringLiteral("Exponent Factor:"), label(QStringLiteral("LExponentFactor")),
                   enabled(QStringLiteral("LCExponentFactor"))});
    effort.append({QStringLiteral("Exponent adjusted Effort: "), label(QStringLiteral("LExponentAdjustedEffort")),
                   enabled(QStringLiteral("LCExponentAdjustedEffort"))});
    QList<Item> adjusted = labelled({{QStringLiteral("Unadjusted Size:"), QStringLiteral("LUnadjustedSize")},
                                     {QStringLiteral("Complexity Factor:"), QStringLiteral("LComplexityFactor")},
                                     {QStringLiteral("Complexity adjusted Size:"), QStringLiteral("LComplexityAdjustedSize")},
                                     {QStringLiteral("Quality Factor:"), QStringLiteral("LQualityFactor")},
                                     {QStringLiteral("Quality adjusted Size:"), QStringLiteral("LQualityAdjustedSize")},
                                     {QStringLiteral("Final adjusted Size:"), QStringLiteral("LFinalAdjustedSize")}});
    // Lists of 5, 11 and 6 items give 11 rows, with dividers at 59 and 131 mm.
    band.sections.append(section(results,
                                 {costs, effort, adjusted}, false, true));
    doc.bands.append(band);
    return doc;
}

QString resultsTitle(const QString &method)
{
    return QStringLiteral("Estimation method: ") + method;
}

// The method code, compared without regard to case, decides on the suffix; the displayed name
// plays no part in it.
QString methodName(const QString &displayedName, const QString &methodCode, const QString &sizeUnitLongName)
{
    if (methodCode.compare(QLatin1String("COM2"), Qt::CaseInsensitive) == 0)
        return displayedName + u'/' + sizeUnitLongName;
    return displayedName;
}

QString resultsFileName(const QString &projectName, const QString &displayedName, const QString &methodCode,
                        const QString &sizeUnitLongName)
{
    QString suffix;
    // The same test as in methodName(). The two must change together, or title and file name would
    // disagree on whether the unit is named.
    if (methodCode.compare(QLatin1String("COM2"), Qt::CaseInsensitive) == 0)
        suffix = u'_' + fileNamePart(sizeUnitLongName);
    // Each part goes through fileNamePart() by itself, and the separators are added afterwards.
    return fileNamePart(projectName) + u'_' + fileNamePart(displayedName) + suffix + QStringLiteral("_Results.TXT");
}

// Three value labels, each followed by the caption label that results() checks separately. One
// left enabled from an earlier run would print its old text, so a new pair of this kind belongs
// here too.
const QStringList &labelsClearedBeforeRun()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList names{QStringLiteral("LUnadjustedEffort"), QStringLiteral("LCUnadjustedEffort"),
                                   QStringLiteral("LExponentFactor"),   QStringLiteral("LCExponentFactor"),
                                   QStringLiteral("LExponentAdjustedEffort"),
                                   QStringLiteral("LCExponentAdjustedEffort")};
    return names;
}

} // namespace Reports

} // namespace quorimet
