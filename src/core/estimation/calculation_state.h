#pragma once

#include "estimation/calculation_switches.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace quorimet {

// Every value of the last estimation run, with the labels that show them.
//
// A value is set only through its setter, which stores it, formats it into its
// value label of the results window, shows or hides that label (-1 means "not
// computed" and hides it; so do the switch rows while their switch is off),
// mirrors the label into the results report and, for the size metrics, writes
// the forward metrics of the project record through the installed writer.
// Observers (the results window, the report, tools) follow the signals.
//
// Values a run does not set keep what the previous run left; all start at 0.
// A value that is not finite (an overflow or a division no guard caught) is
// stored as -1, so no infinity or NaN ever reaches a label or the database.
class CalculationState : public QObject
{
    Q_OBJECT

public:
    // In the order in which entries() lists them.
    enum class Value {
        UseCases,
        Objects,
        Interfaces,
        Components,
        TestCases,
        UnadjustedSize,
        Kdsi,
        Kloc,
        FunctionPoints,
        DataPoints,
        ObjectPoints,
        UseCasePoints,
        TestPoints,
        ErrorAdjustedSize,
        ComplexityFactor,
        QualityFactor,
        QualityAdjustedSize,
        FinalAdjustedSize,
        UnadjustedEffort,
        InfluenceFactor,
        InfluenceAdjustedEffort,
        ResourceFactor,
        ResourceAdjustedEffort,
        RiskFactor,
        RiskAdjustedEffort,
        Cocomo2UnadjustedEffort,
        ExponentFactor,
        ExponentAdjustedEffort,
        MinimumEffort,
        MinimumTime,
        MinimumCost,
        OptimalStaff,
        AnnualMaintenanceEffort,
    };
    Q_ENUM(Value)
    static constexpr int ValueCount = int(Value::AnnualMaintenanceEffort) + 1;

    // A label of the results window.
    struct Label
    {
        QString text;
        bool visible = true;
    };
    // A label of the results report.
    struct ReportLabel
    {
        QString caption;
        bool enabled = true;
    };
    // One line of the results as a tool prints it: the key of the machine
    // output, the caption the results window shows before the value, the value
    // label's name (empty for values the window does not show), the value
    // (a number, or text for the run identity), its formatted text and whether
    // it is shown.
    struct Entry
    {
        QString key;
        QString caption;
        QString labelName;
        QVariant value;
        QString text;
        bool visible = false;
    };

    // Receives the forward metrics: a field of the project record and its value.
    using ForwardMetricWriter = std::function<void(const QString &field, int value)>;

    // The switch rows consult switches at the time they are set; without
    // switches every switch counts as on.
    explicit CalculationState(const CalculationSwitches *switches = nullptr, QObject *parent = nullptr);

    // The locale whose separators the formats use; the system locale by default.
    void setLocale(const QLocale &locale) { m_locale = locale; }
    const QLocale &locale() const { return m_locale; }

    void setForwardMetricWriter(ForwardMetricWriter writer) { m_forwardWriter = std::move(writer); }

    // --- run identity ------------------------------------------------------
    int projectIndex() const { return m_projectIndex; }
    // "where Project_index = <index> and ", built by setProjectIndex.
    const QString &projectFilter() const { return m_projectFilter; }
    void setProjectIndex(int projectIndex);
    const QString &method() const { return m_method; }
    void setMethod(const QString &method);
    // The unit the run sized the project in (the COCOMO-II unit for COM2).
    const QString &sizeUnit() const { return m_sizeUnit; }
    void setSizeUnit(const QString &unit);

    // --- values ------------------------------------------------------------
    double value(Value which) const { return m_values[int(which)]; }
    // Minimum effort plus overhead; shown, never used by the run.
    double finalEffort() const { return m_finalEffort; }

    void setUseCases(double value) { set(Value::UseCases, value); }
    void setObjects(double value) { set(Value::Objects, value); }
    void setInterfaces(double value) { set(Value::Interfaces, value); }
    void setComponents(double value) { set(Value::Components, value); }
    void setTestCases(double value) { set(Value::TestCases, value); }
    void setUnadjustedSize(double value) { set(Value::UnadjustedSize, value); }
    // Writes FWD_Nr_Stmts = Round(KDSI), then FWD_Nr_Error_Points = Round(7 x KDSI).
    void setKdsi(double value) { set(Value::Kdsi, value); }
    // Writes FWD_Nr_Locs = Round(KLOC).
    void setKloc(double value) { set(Value::Kloc, value); }
    void setFunctionPoints(double value) { set(Value::FunctionPoints, value); }
    void setDataPoints(double value) { set(Value::DataPoints, value); }
    void setObjectPoints(double value) { set(Value::ObjectPoints, value); }
    void setUseCasePoints(double value) { set(Value::UseCasePoints, value); }
    void setTestPoints(double value) { set(Value::TestPoints, value); }
    void setErrorAdjustedSize(double value) { set(Value::ErrorAdjustedSize, value); }
    void setComplexityFactor(double value) { set(Value::ComplexityFactor, value); }
    void setQualityFactor(double value) { set(Value::QualityFactor, value); }
    void setQualityAdjustedSize(double value) { set(Value::QualityAdjustedSize, value); }
    void setFinalAdjustedSize(double value) { set(Value::FinalAdjustedSize, value); }
    void setUnadjustedEffort(double value) { set(Value::UnadjustedEffort, value); }
    void setInfluenceFactor(double value) { set(Value::InfluenceFactor, value); }
    void setInfluenceAdjustedEffort(double value) { set(Value::InfluenceAdjustedEffort, value); }
    void setResourceFactor(double value) { set(Value::ResourceFactor, value); }
    void setResourceAdjustedEffort(double value) { set(Value::ResourceAdjustedEffort, value); }
    void setRiskFactor(double value) { set(Value::RiskFactor, value); }
    void setRiskAdjustedEffort(double value) { set(Value::RiskAdjustedEffort, value); }
    void setCocomo2UnadjustedEffort(double value) { set(Value::Cocomo2UnadjustedEffort, value); }
    void setExponentFactor(double value) { set(Value::ExponentFactor, value); }
    void setExponentAdjustedEffort(double value) { set(Value::ExponentAdjustedEffort, value); }
    // Also shows the final effort, value x (1 + overheadRate).
    void setMinimumEffort(double value, double overheadRate);
    void setMinimumTime(double value) { set(Value::MinimumTime, value); }
    void setMinimumCost(double value) { set(Value::MinimumCost, value); }
    void setOptimalStaff(double value) { set(Value::OptimalStaff, value); }
    void setAnnualMaintenanceEffort(double value) { set(Value::AnnualMaintenanceEffort, value); }

    // --- labels ------------------------------------------------------------
    // A label of the results window by its name (LUnadjustedSize, ...; also the
    // caption labels LcCocomo_II_UnadjustedEffort, LCExponentFactor,
    // LCExponentAdjustedEffort). An unknown name gives an empty, hidden label.
    Label label(const QString &name) const { return m_labels.value(name, Label{QString(), false}); }
    ReportLabel reportLabel(const QString &name) const { return m_report.value(name, ReportLabel{QString(), false}); }
    QStringList labelNames() const;
    QStringList reportLabelNames() const;
    // Disables labels of the results report until a setter enables them
    // again: a report run clears the lines that only some methods fill.
    void disableReportLabels(const QStringList &names);

    // --- enumeration -------------------------------------------------------
    // Every value with the keys of the machine output, in their order:
    // project_index, method, size_unit, use_cases, ..., annual_maintenance_effort.
    QList<Entry> entries() const;
    static QString key(Value which);
    static QString caption(Value which);
    static QString labelName(Value which);

Q_SIGNALS:
    void valueChanged(quorimet::CalculationState::Value which);
    void labelChanged(const QString &name);
    void reportLabelChanged(const QString &name);
    void identityChanged();

private:
    void set(Value which, double value);
    QString formatted(Value which, double value) const;
    bool shown(Value which, double value) const;
    void setLabel(const QString &name, const QString &text, bool visible);
    void setReportLabel(const QString &name, const QString &caption, bool enabled);
    void setReportEnabled(const QString &name, bool enabled);
    void writeForwardMetrics(Value which, double value);

    const CalculationSwitches *m_switches;
    QLocale m_locale;
    ForwardMetricWriter m_forwardWriter;

    int m_projectIndex = -1;
    QString m_projectFilter;
    QString m_method;
    QString m_sizeUnit;

    double m_values[ValueCount] = {};
    double m_finalEffort = 0.0;
    QHash<QString, Label> m_labels;
    QHash<QString, ReportLabel> m_report;
};

} // namespace quorimet
