#pragma once

// The state of one run of CalculationEngine, shared by the engine's source
// files (the run, the size routines, the factors). Not for other users.

#include "database/database.h"
#include "estimation/calculation_engine.h"
#include "estimation/forward_metrics.h"

#include <QVariant>

namespace quorimet {

struct CalculationEngine::Run
{
    CalculationContext &context;
    int projectIndex;
    QString method;
    Rows record; // the project's ProductProjects row; no row when the project is missing

    Database &db() { return context.db; }

    QVariant field(const QString &name) const { return record.isEmpty() ? QVariant() : record.value(0, name); }
    // A null or missing field reads as 0 or as the empty text.
    double number(const QString &name) const { return field(name).toDouble(); }
    QString code(const QString &name) const { return field(name).toString().trimmed(); }
    QString text(const QString &name) const { return field(name).toString(); }
};

// Makes a run current: the engine's size routines and factors work on it,
// and the state's size-metric setters write their forward metrics into its
// project. Leaving the scope (also by a stop) ends both.
class CalculationEngine::RunScope
{
public:
    RunScope(CalculationEngine &engine, CalculationContext &context, int projectIndex, const QString &method)
        : m_engine(engine), m_run{context, projectIndex, method, {}}
    {
        m_previous = engine.m_run;
        engine.m_run = &m_run;
        CalculationContext *ctx = &context;
        engine.m_state.setForwardMetricWriter(
            [ctx, projectIndex](const QString &field, int value) { WriteForwardMetric(ctx->db, projectIndex, field, value); });
    }
    ~RunScope()
    {
        m_engine.m_run = m_previous;
        m_engine.m_state.setForwardMetricWriter({});
    }
    RunScope(const RunScope &) = delete;
    RunScope &operator=(const RunScope &) = delete;

    Run &run() { return m_run; }

private:
    CalculationEngine &m_engine;
    Run m_run;
    Run *m_previous = nullptr;
};

} // namespace quorimet
