// The estimation run.

#include "cli.h"
#include "output.h"

#include "base/scripted_prompter.h"
#include "base/status_bar.h"
#include "database/data_module.h"
#include "database/database.h"
#include "session/table_windows.h"
#include "session/workspace.h"

namespace quorimet {

void estimate(Cli &cli)
{
    const CommandArguments &args = cli.args();
    const QString method = args.option(QStringLiteral("--method")).toUpper();
    if (method.isEmpty())
        throw UsageError{QStringLiteral("estimate needs --method CODE")};
    cli.openProject();
    CalculationEngine &engine = cli.windows().engine();
    const QString sizeUnit = args.option(QStringLiteral("--size-unit")).toUpper();
    if (!sizeUnit.isEmpty()) {
        const Rows units = cli.ws().dataModule().db().query(
            QStringLiteral("select SizeUnits_Short from SizeUnits order by SizeUnits_i"));
        QStringList codes;
        for (const QVariantList &row : units.rows)
            codes << row.at(0).toString().trimmed();
        if (!codes.contains(sizeUnit, Qt::CaseInsensitive))
            cli.fail(QStringLiteral("'%1' is not a size unit (size units: %2)")
                         .arg(sizeUnit, codes.join(QStringLiteral(", "))));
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
    for (const auto &off : offs)
        if (args.has(QString::fromLatin1(off.flag)))
            engine.switches().setOn(off.which, false);

    cli.windows().calculate(method);

    const QStringList messages = cli.ws().statusBar().collectedMessages();
    if (args.has(QStringLiteral("--json")))
        printEstimateJson(engine.state(), messages);
    else
        printEstimateText(engine.state(), messages);
}

} // namespace quorimet
