#pragma once

#include <QObject>
#include <QPointer>

namespace quorimet {

class CompareMethodsWindow;
class EstimateRangesPanel;
class ExperienceAccuracyWindow;
class Prompter;
class TableWindows;
class TfrmCalculation;
class TfrmQuorimetMain;
class Workspace;

// How far to trust an estimate, in the desktop program: the actions
// "Experience accuracy" and "Compare methods" with their windows (made on
// first use, top-level windows of the main window), and the ranges and second
// opinion beside the results window's project estimates.
class AccuracyWindows : public QObject
{
    Q_OBJECT

public:
    AccuracyWindows(TfrmQuorimetMain &main, Workspace &workspace, TableWindows &tables, Prompter &prompter,
                    QObject *parent = nullptr);

    // Puts the ranges panel into a results window just made.
    void attachResults(TfrmCalculation &results);

    ExperienceAccuracyWindow &showAccuracy();
    CompareMethodsWindow &showCompare();
    EstimateRangesPanel *rangesPanel() const;

private:
    TfrmQuorimetMain &m_main;
    Workspace &m_workspace;
    TableWindows &m_tables;
    Prompter &m_prompter;
    QPointer<ExperienceAccuracyWindow> m_accuracy;
    QPointer<CompareMethodsWindow> m_compare;
    QPointer<EstimateRangesPanel> m_ranges;
};

} // namespace quorimet
