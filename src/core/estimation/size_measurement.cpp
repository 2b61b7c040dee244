// The size routines of the engine: for each method, how the unadjusted size is
// computed from the project's measurement tables and published.

#include "estimation/calculation_engine.h"
#include "estimation/engine_run.h"
#include "estimation/estimation_codes.h"
#include "estimation/rounding.h"
#include "base/status_bar.h"

namespace quorimet {

namespace {

// One sum of a size routine, split where the project filter goes in. The parts are joined without
// a separator, so the filter has to bring the where and the word that links it to the condition.
// The selected value must be called sumf, the column the readers look up.
struct Partial
{
    const char *select;
    const char *condition;
};

// The partial results of each routine. A statement is its select part, the
// ProjectFilter and its condition, concatenated as they stand. The buckets
// overlap where their conditions do, and each counts on its own.
const Partial FunctionPointPartials[] = {
    {"select sum(Nr_Inputs * 3 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps <= 3 "},
    {"select sum(Nr_Inputs * 4 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps >= 3 and Nr_Steps <= 7 "},
    {"select sum(Nr_Inputs * 6 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps > 7 "},
    {"select sum(Nr_Outputs * 4 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps <= 3 "},
    {"select sum(Nr_Outputs * 5 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps >= 3 "},
    {"select sum(Nr_Outputs * 7 * Change_Rate) as sumf from Use_Cases.db ", " Nr_Steps > 7 "},
    {"select sum(5 * Change_Rate) as sumf from Interfaces.db ", " Interface_Type ='FILE' and  Nr_Arguments <= 15"},
    {"select sum(7 * Change_Rate) as sumf from Interfaces.db ",
     " Interface_Type ='FILE' and Nr_Arguments > 15 and Nr_Arguments <= 30"},
    {"select sum(10 * Change_Rate) as sumf from Interfaces.db ", " Interface_Type ='FILE' and Nr_Arguments > 30"},
    {"select sum(5 * Change_Rate) as sumf from Objects.db ", " Object_Type ='FILE' and  Nr_Attributes <= 15"},
    {"select sum(7 * Change_Rate) as sumf from Objects.db ",
     " Object_Type ='FILE' and Nr_Attributes > 15 and Nr_Attributes <= 30"},
    {"select sum(10 * Change_Rate) as sumf from Objects.db ", " Object_Type ='FILE' and Nr_Attributes > 30"},
    {"select sum(7 * Change_Rate) as sumf from Objects.db ",
     " (Object_Type in ('DATA','VIEW')) and  Nr_Attributes <= 15 and Nr_Relations <= 3"},
    {"select sum(10 * Change_Rate) as sumf from Objects.db ",
     " (Object_Type in ('DATA','VIEW')) and ((Nr_Attributes > 15 and Nr_Attributes <= 30) or (Nr_Relations > 3 and  "
     "Nr_Relations <= 7))"},
    {"select sum(15 * Change_Rate) as sumf from Objects.db ",
     " (Object_Type in ('DATA','VIEW')) and (Nr_Attributes > 30 or Nr_Relations > 7)"},
};

const Partial DataPointPartials[] = {
    {"select sum(Nr_Attributes * Change_Rate) as sumf from Objects.db ",
     " not (Nr_Attributes is null or Change_Rate is null)"},
    {"select sum(Nr_Keys * 2 * Change_Rate) as sumf from Objects.db ", " not (Nr_Keys is null or Change_Rate is null)"},
    {"select sum(Nr_Relations * 4 * Change_Rate) as sumf from Objects.db ",
     " not (Nr_Relations is null or Change_Rate is null)"},
    {"select sum(nr_Arguments * Change_Rate) as sumf from Interfaces.db ",
     " not (nr_Arguments is null or Change_Rate is null)"},
    {"select sum(Nr_Results * 2 * Change_Rate) as sumf from Interfaces.db ",
     " not (Nr_Results is null or Change_Rate is null)"},
    {"select sum(Nr_Sources * 4 * Change_Rate) as sumf from Interfaces.db ",
     " not (Nr_Sources is null or Change_Rate is null)"},
};

// An object with 10 attributes, 3 relations, 5 methods and change rate 1 gives 10 + 6 + 20 = 36. A
// use case adds a fixed weight chosen by its type alone, so a WEB one at change rate 0.5 adds 4; a
// type that matches none of the codes adds nothing.
const Partial ObjectPointPartials[] = {
    {"select sum(nr_attributes * Change_Rate) as sumf from Objects.db ",
     " not (nr_attributes is null or Change_Rate is null)"},
    {"select sum(Nr_Relations * 2 * Change_Rate) as sumf from Objects.db ",
     " not (Nr_Relations is null or Change_Rate is null)"},
    {"select sum(Nr_Methods * 4 * Change_Rate) as sumf from Objects.db ",
     " not (Nr_Methods is null or Change_Rate is null)"},
    {"select sum(nr_Arguments * Change_Rate) as sumf from Interfaces.db ",
     " not (nr_Arguments is null or Change_Rate is null)"},
    {"select sum(Nr_Results * 2 * Change_Rate) as sumf from Interfaces.db ",
     " not (Nr_Results is null or Change_Rate is null)"},
    {"select sum(Nr_Sources * 4 * Change_Rate) as sumf from Interfaces.db ",
     " not (Nr_Sources is null or Change_Rate is null)"},
    {"select sum(2  * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'BATC' and not ( Change_Rate is null)"},
    {"select sum(4  * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'ONLI' and not ( Change_Rate is null)"},
    {"select sum(6  * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'DIST' and not ( Change_Rate is null)"},
    {"select sum(8  * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'WEB' and not  ( Change_Rate is null)"},
    {"select sum(10 * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'SYST' and not ( Change_Rate is null)"},
    {"select sum(12 * Change_Rate) as sumf from Use_Cases.db ", " Use_Case_Type = 'REAL' and not ( Change_Rate is null)"},
};

// For whole counts the classes neither overlap nor leave a gap: 2 inputs and 1 output weigh 5, 4
// and 3 weigh 10, 5 and 3 weigh 15, each times the change rate. If either count is null no
// condition holds and the use case adds nothing.
const Partial UseCaseWeightPartials[] = {
    {"select sum(5 * Change_Rate) as sumf from Use_Cases.db ", " (Nr_Inputs + Nr_Outputs) <= 3 "},
    {"select sum(10 * Change_Rate) as sumf from Use_Cases.db ", " (Nr_Inputs + Nr_Outputs) between 4 and 7 "},
    {"select sum(15 * Change_Rate) as sumf from Use_Cases.db ", " (Nr_Inputs + Nr_Outputs) > 7 "},
};

// Each actor of the project weighs what its type in Actors_Type_L says; actors
// of an unknown type weigh nothing. No change rate.
const Partial ActorWeightPartial = {
    "select sum(Actors_Type_L.Actors_Weight) as sumf from Actors.db, Actors_Type_L.db ",
    " Actors_Type_L.Actors_Name_Short = Actors.Actor_Type"};

// No change rate enters here. A test case with a null in either column fails all conditions and is
// not counted. 10 cases of the first class, 5 of the second and 2 of the third give 10 + 6 + 2.8 =
// 18.8 points.
const Partial TestPointPartials[] = {
    {"select count(Nr_Results) as sumf from TestCases.db ", " (Nr_Arguments + Nr_Results) <= 3"},
    {"select count(Nr_Results) * 1.2 as sumf from TestCases.db ", " (Nr_Arguments + Nr_Results) between 4 and 7"},
    {"select count(Nr_Results) * 1.4 as sumf from TestCases.db ", " (Nr_Arguments + Nr_Results) > 7"},
};

// The estimate of the code size when no typed components exist. The change
// rate multiplies only the second term of each sum.
const Partial CodeEstimatePartials[] = {
    {"select sum(Nr_Inputs * 60 + Nr_Outputs * 80 * Change_Rate) as sumf from Use_Cases.db ",
     "  not (Nr_Inputs is null or Nr_Outputs is null or Change_Rate is null)"},
    {"select sum(Nr_Arguments * 2 + Nr_Results * 3 * Change_Rate) as sumf from Interfaces.db ",
     "  not (Nr_Arguments is null or Nr_Results is null or Change_Rate is null)"},
    {"select sum(Nr_Attributes * 2 + Nr_Keys * 4 * Change_Rate) as sumf from Objects.db ",
     "  not (Nr_Attributes is null or Nr_Keys is null or Change_Rate is null)"},
};

const Partial ComponentCountPartial = {"select count(*) as sumf from Components.db ", " not Component_type is null"};
// Unlike the count and the lines, the statements are not limited to typed components.
const Partial ComponentStatementsPartial = {"select sum(Nr_Stmts * Change_Rate) as sumf from Components.db ",
                                            "  not (Nr_Stmts is null or Change_Rate is null)"};
const Partial ComponentLinesPartial = {"select sum(Nr_Locs * Change_Rate) as sumf from Components.db ",
                                       " not Component_type is null"};

} // namespace

// One statement's first row's sumf; a statement without rows adds nothing and
// the null of an aggregate over no rows reads as 0.
double CalculationEngine::partialResult(const QString &select, const QString &condition)
{
    const Rows rows = m_run->db().query(select + m_state.projectFilter() + condition);
    if (rows.isEmpty())
        return 0.0;
    return rows.value(0, QStringLiteral("sumf")).toDouble();
}

// Works on the database and the index it is given, not on m_run, and changes only the counts in
// m_state. The table name goes into the statement as text, which is why it comes from a fixed
// list.
void CalculationEngine::RefreshSystemQuantities(Database &db, int projectIndex)
{
    static const char *const tables[] = {"Use_Cases", "Objects", "Interfaces", "Components", "TestCases"};
    // All counts are read before the first setter runs, so a statement that throws leaves the
    // previous counts together instead of a mix of old and new. The positions follow tables;
    // reordering the names there means reordering the setters too.
    double counts[5];
    for (int i = 0; i < 5; ++i) {
        const Rows rows = db.query(QStringLiteral("select count(*) as cnt from %1.db where Project_Index = %2 ")
                                       .arg(QLatin1String(tables[i]))
                                       .arg(projectIndex));
        // -1 tells a count that returned no row from the 0 of a project without entries.
        counts[i] = rows.isEmpty() ? -1.0 : rows.value(0, QStringLiteral("cnt")).toDouble();
    }
    m_state.setUseCases(counts[0]);
    m_state.setObjects(counts[1]);
    m_state.setInterfaces(counts[2]);
    m_state.setComponents(counts[3]);
    m_state.setTestCases(counts[4]);
}

// Needs the unadjusted size in m_state, so a routine has to set it first. Since it multiplies that
// size and not the adjusted one, a second call, as in a COCOMO-II run, does not apply the factor
// twice: size 200 and factor 0.9 give 180 both times.
void CalculationEngine::qualityStep()
{
    const double factor = QualityFactorFromTable();
    m_state.setQualityFactor(factor);
    m_state.setQualityAdjustedSize(factor * m_state.value(CalculationState::Value::UnadjustedSize));
}

// Sets the size unit first, then runs the routine that publishes the size. COCOMO-II leaves early
// because its routine chooses the unit itself. Error size is called directly, as runSizeRoutine
// has no branch for it.
void CalculationEngine::measureSize()
{
    const QString &method = m_run->method;
    if (method == Method::Cocomo2) {
        MeasureCocomo2Size();
        return;
    }
    if (method == Method::Cocomo)
        m_state.setSizeUnit(SizeUnit::Kloc);
    else if (method == Method::ErrorSize || Method::interpolated().contains(method))
        m_state.setSizeUnit(method);
    else
        return; // a code the engine does not know measures nothing
    if (method == Method::ErrorSize)
        MeasureErrorSize();
    else
        runSizeRoutine(method);
}

// The routine of a method or size-unit code; false for a code that has none.
bool CalculationEngine::runSizeRoutine(const QString &code)
{
    // Both codes share one routine, which looks at m_run->method, not at this code, to decide
    // whether KLOC or KDSI becomes the unadjusted size.
    if (code == Method::Cocomo || code == SizeUnit::Kdsi)
        MeasureCodeSize();
    else if (code == Method::FunctionPoints)
        MeasureFunctionPoints();
    else if (code == Method::DataPoints)
        MeasureDataPoints();
    else if (code == Method::ObjectPoints)
        MeasureObjectPoints();
    else if (code == Method::UseCasePoints)
        MeasureUseCasePoints();
    else if (code == Method::TestPoints)
        MeasureTestPoints();
    else
        return false;
    return true;
}

namespace {

// The sum of a routine's partial results, each read by read(select, condition).
template<typename Read, std::size_t N>
double sumOf(const Partial (&partials)[N], Read read)
{
    double sum = 0.0;
    for (const Partial &p : partials)
        sum += read(QLatin1String(p.select), QLatin1String(p.condition));
    return sum;
}

} // namespace

// Common end of the point routines: the figure goes into the method's own field, chosen by the
// member pointer, and into the unadjusted size, which must be set before qualityStep reads it
// back.
void CalculationEngine::measuredPoints(double points, void (CalculationState::*setPoints)(double))
{
    (m_state.*setPoints)(points);
    m_state.setUnadjustedSize(points);
    qualityStep();
}

void CalculationEngine::MeasureFunctionPoints()
{
    measuredPoints(sumOf(FunctionPointPartials, partialReader()), &CalculationState::setFunctionPoints);
}

void CalculationEngine::MeasureDataPoints()
{
    measuredPoints(sumOf(DataPointPartials, partialReader()), &CalculationState::setDataPoints);
}

void CalculationEngine::MeasureObjectPoints()
{
    measuredPoints(sumOf(ObjectPointPartials, partialReader()), &CalculationState::setObjectPoints);
}

// The technical factor is 0.6 for an influence sum of 0 and reaches 1 at a sum of 40. Use cases
// weighing 40 and actors weighing 6 with a sum of 35 give 46 * 0.95 = 43.7, and this product, not
// the 46, is published as the unadjusted size.
void CalculationEngine::MeasureUseCasePoints()
{
    const double useCaseWeight = sumOf(UseCaseWeightPartials, partialReader());
    const double actorWeight =
        partialResult(QLatin1String(ActorWeightPartial.select), QLatin1String(ActorWeightPartial.condition));
    const double unadjustedPoints = useCaseWeight + actorWeight;
    const double technicalFactor = 0.6 + 0.01 * WeightedInfluenceSum(InfluenceSubType::UseCaseTechnical);
    measuredPoints(unadjustedPoints * technicalFactor, &CalculationState::setUseCasePoints);
}

void CalculationEngine::MeasureTestPoints()
{
    measuredPoints(sumOf(TestPointPartials, partialReader()), &CalculationState::setTestPoints);
}

// Publishes both code sizes, although only one becomes the unadjusted size. A single typed
// component is enough to take the component figures; without one, both sizes rest on the estimate
// from use cases, interfaces and objects.
void CalculationEngine::MeasureCodeSize()
{
    Database &db = m_run->db();
    const QString &filter = m_state.projectFilter();
    double kdsi = 0.0;
    double kloc = 0.0;

    const Rows typed = db.query(QLatin1String(ComponentCountPartial.select) + filter
                                + QLatin1String(ComponentCountPartial.condition));
    const bool components = !typed.isEmpty() && typed.value(0, QStringLiteral("sumf")).toDouble() > 0;
    if (components) {
        const Rows statements = db.query(QLatin1String(ComponentStatementsPartial.select) + filter
                                         + QLatin1String(ComponentStatementsPartial.condition));
        kdsi = statements.isEmpty() ? 0.0 : statements.value(0, QStringLiteral("sumf")).toDouble() / 1000.0;
        const Rows lines = db.query(QLatin1String(ComponentLinesPartial.select) + filter
                                    + QLatin1String(ComponentLinesPartial.condition));
        // KLOC is rounded to a whole number while KDSI keeps its fraction: 24500 lines give 24 and
        // 25500 give 26. Doubling KDSI stands in only when no row comes back; a null sum reads as
        // 0.
        kloc = lines.isEmpty() ? 2.0 * kdsi
                               : double(roundHalfEven(lines.value(0, QStringLiteral("sumf")).toDouble() / 1000.0));
    } else {
        // A use case with 3 inputs, 2 outputs and change rate 0.5 adds 180 + 80 = 260 statements,
        // that is 0.26 KDSI and 0.52 KLOC.
        double statements = 0.0;
        for (const Partial &p : CodeEstimatePartials)
            statements += partialResult(QLatin1String(p.select), QLatin1String(p.condition));
        kdsi = statements / 1000.0;
        kloc = 2.0 * kdsi;
    }
    m_state.setKdsi(kdsi);
    m_state.setKloc(kloc);
    m_state.setUnadjustedSize(m_run->method == Method::Cocomo ? kloc : kdsi);
    qualityStep();
}

// Sizes the run from fields of the project instead of the measurement tables. It sets the quality
// factor and the adjusted size itself and does without qualityStep, which would replace both with
// figures from the quality table.
void CalculationEngine::MeasureErrorSize()
{
    const double errors = m_run->number(QStringLiteral("Nr_Errors"));
    const double coverage = m_run->number(QStringLiteral("Coverage_Rate"));
    // This equals 1.2 * errors * (1 - coverage): 100 errors at coverage 0.8 give 1.2 * 20 = 24,
    // and full coverage gives 0.
    const double residualErrors = 1.2 * (errors * (2.0 - coverage) - errors);

    const double complexity = m_run->number(QStringLiteral("Complexity_Rate"));
    m_state.setComplexityFactor(complexity);

    double quality = m_run->number(QStringLiteral("Quality_Rate"));
    // The rate is a divisor below, so a zero is reported and replaced by 1.
    if (quality == 0.0) {
        m_run->context.statusBar.AddError(QStringLiteral("Quality_Factor cannot be zero!"), true);
        quality = 1.0;
    }
    m_state.setQualityFactor(quality);

    // Complexity and quality are neutral at 0.5. With 24 residual errors, complexity 1 and quality
    // 0.8 the size is 2 * 24 * 0.625 = 30 and the adjusted size 30 * 0.8 = 24: the quality cancels
    // out there.
    const double size = (complexity / 0.5) * residualErrors * (0.5 / quality);
    m_state.setErrorAdjustedSize(size);
    m_state.setUnadjustedSize(size);
    m_state.setQualityAdjustedSize(size * quality);
}

// Measures with the routine of the selected unit as if that unit were the method. A unit outside
// cocomo2Units is refused before a routine runs, so no size is published for it.
void CalculationEngine::MeasureCocomo2Size()
{
    CalculationContext &ctx = m_run->context;
    const QString unit = m_sizeUnit.SelectCocomo2SizeUnit(ctx.db, ctx.settings, ctx.statusBar, ctx.prompter);
    m_state.setSizeUnit(unit);
    // Only the units with a size routine can size a COCOMO-II project; any
    // other entry of SizeUnits is refused rather than leaving the previous
    // run's size in place.
    if (!SizeUnit::cocomo2Units().contains(unit) || !runSizeRoutine(unit))
        stop(QStringLiteral("Invalid size unit for COCOMO-II ! - ") + unit);
    qualityStep();
}

} // namespace quorimet
