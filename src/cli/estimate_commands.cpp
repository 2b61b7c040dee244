// The estimation run.

#include "accuracy_commands.h"
#include "cli.h"
#include "output.h"

#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "database/projects.h"
#include "estimation/estimation_codes.h"
#include "session/table_windows.h"
#include "session/workspace.h"

namespace quorimet {

namespace {

// The one list that checkMethodName uses to accept a code, to name the known methods and to
// suggest a similar one, so the three cannot disagree.
QStringList methodCodes()
{
    return QStringList{Method::Cocomo, Method::Cocomo2} + Method::interpolated();
}

} // namespace

// An unknown method is a wrong command line; the message lists the methods
// with the names the database gives them.
void checkMethodName(Cli &cli, const QString &method)
{
    // The match is exact in case, so a caller has to pass the code in upper case, as estimate
    // does.
    if (methodCodes().contains(method))
        return;
    const QList<MethodEntry> entries = Projects(cli.db()).methods();
    QStringList known;
    for (const QString &code : methodCodes()) {
        QString name;
        // Code and name are trimmed so that padding in the database does not hide a match. A
        // method without a name there is listed by its bare code.
        for (const MethodEntry &m : entries)
            if (m.code.trimmed() == code)
                name = m.name.trimmed();
        known << (name.isEmpty() ? code : code + QStringLiteral(" = ") + name);
    }
    // Quotes the option as it was typed, not the upper-case form that was looked up.
    const QString given = cli.args().option(QStringLiteral("--method"));
    throw UsageError{QStringLiteral("%1: unknown method '%2'; methods: %3%4")
                         .arg(cli.inv().command, given, known.join(QStringLiteral(", ")), didYouMean(given, methodCodes()))};
}

// Compares options only and needs no database. Whether the size unit exists is left to estimate,
// which looks it up in the SizeUnits table.
void checkEstimateUsage(const Invocation &inv, const CommandArguments &args)
{
    const QString method = args.option(QStringLiteral("--method")).toUpper();
    if (!args.option(QStringLiteral("--size-unit")).isEmpty() && method != Method::Cocomo2)
        throw UsageError{QStringLiteral("estimate: --size-unit gives the size unit of COCOMO-II (--method %1), not of %2")
                             .arg(Method::Cocomo2, method)};
    checkRangeUsage(inv, args);
}

// The order matters: the method check reads the database, so it follows openDatabase, and it
// precedes openProject so that a wrong method is reported first. The size unit answer and the
// switches must be set before calculate, and the results are read from the engine's state after
// it.
void estimate(Cli &cli)
{
    const CommandArguments &args = cli.args();
    const QString method = args.option(QStringLiteral("--method")).toUpper();
    if (method.isEmpty())
        throw UsageError{QStringLiteral("estimate needs --method CODE")};
    cli.openDatabase();
    checkMethodName(cli, method);
    cli.openProject();
    CalculationEngine &engine = cli.windows().engine();
    const QString sizeUnit = args.option(QStringLiteral("--size-unit")).toUpper();
    if (!sizeUnit.isEmpty()) {
        const Rows units = cli.db().query(
            QStringLiteral("select SizeUnits_Short, SizeUnits_Long from SizeUnits order by SizeUnits_i"));
        QStringList codes;
        QList<CodeChoice> choices;
        for (const QVariantList &row : units.rows) {
            codes << row.at(0).toString().trimmed();
            choices.append({row.at(0).toString().trimmed(), row.at(1).toString().trimmed()});
        }
        if (!codes.contains(sizeUnit, Qt::CaseInsensitive))
            throw UsageError{QStringLiteral("estimate: '%1' is not a size unit; size units: %2%3")
                                 .arg(sizeUnit, codeList(choices), didYouMean(sizeUnit, codes))};
        // Answers a later choice request with the unit's position in the engine's own entries,
        // which need not be its position in the rows queried above; -1 means that no entry
        // matches. The unit is captured by copy because the prompter can keep this function after
        // estimate has returned.
        cli.prompter().setChoiceAnswer([&engine, sizeUnit](const ChoiceRequest &) {
            const auto &entries = engine.sizeUnit().entries();
            for (int i = 0; i < entries.size(); ++i)
                if (entries.at(i).code.compare(sizeUnit, Qt::CaseInsensitive) == 0)
                    return i;
            return -1;
        });
    }
    const struct {
        const char *flag;
        CalculationSwitches::Switch which;
    } offs[] = {{"--no-influence", CalculationSwitches::Influence},
                {"--no-resource", CalculationSwitches::Resource},
                {"--no-risk", CalculationSwitches::Risk}};
    // Flags only turn switches off; a switch whose flag is absent stays as the engine has it.
    for (const auto &off : offs)
        if (args.has(QString::fromLatin1(off.flag)))
            engine.switches().setOn(off.which, false);

    const std::optional<RangeOptions> ranges = rangeOptions(cli);
    cli.windows().calculate(method);

    const EstimateExtras extras = estimateExtras(cli, engine.state(), ranges);
    // Built only after the calculation, so that collectedErrors includes the errors of this run.
    const EstimateReport report{engine.state(), cli.projectName(), cli.collectedErrors(), extras.textLines,
                                extras.jsonMembers};
    if (args.has(QStringLiteral("--json")))
        printEstimateJson(report);
    else
        printEstimateText(report);
}

} // namespace quorimet
