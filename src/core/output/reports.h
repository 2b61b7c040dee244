#pragma once

#include "output/report_document.h"

#include <QString>

namespace quorimet {

class CalculationState;
class Dataset;

// The two fixed reports over the current project's record: the
// product/project report (a one-page form of the record) and the results
// report (the record with every value of an estimation run).
namespace Reports {

// Field values as the product/project window formats them; the results
// report leaves a value blank whose text begins with "-" (negative values and
// the -1 of a value a run did not compute).
ReportDocument productProject(const Dataset &record, const QString &title);
// methodName is the method as the selector shows it (with "/" and the size
// unit's long name for COCOMO-II); the state's report labels give the values.
ReportDocument results(const Dataset &record, const CalculationState &state, const QString &methodName);

// "Estimation method: " + method name.
QString resultsTitle(const QString &methodName);
// The method name of a results report: the displayed name, with "/" and the
// size unit's long name for COM2.
QString methodName(const QString &displayedName, const QString &methodCode, const QString &sizeUnitLongName);
// Project name + "_" + displayed method name + ("_" + unit long name for
// COM2) + "_Results.TXT".
QString resultsFileName(const QString &projectName, const QString &displayedName, const QString &methodCode,
                        const QString &sizeUnitLongName);
// The labels a results printout disables before its run.
const QStringList &labelsClearedBeforeRun();

} // namespace Reports

} // namespace quorimet
