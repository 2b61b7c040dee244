#pragma once

#include <QObject>
#include <QString>

namespace quorimet {

// The three main-window switches that turn the influence, resource and risk
// adjustments of the effort on and off (the actions ActUseInfluenceFactor,
// ActUseResourceFactor, ActUseRiskFactor and the results window's check boxes
// bound to them). All start on. This object holds their checked states only;
// the toggle handler that stores them in the project's state list is
// CalculationEngine::ToggleSwitch.
class CalculationSwitches : public QObject
{
    Q_OBJECT

public:
    enum Switch { Influence, Resource, Risk };
    Q_ENUM(Switch)

    explicit CalculationSwitches(QObject *parent = nullptr) : QObject(parent) {}

    bool isOn(Switch which) const { return m_on[which]; }
    // Sets a checked state without anything else (no storing, no reset).
    void setOn(Switch which, bool on);

    // The key under which the state list keeps the switch.
    static QString stateKey(Switch which);
    // Name and caption of the main-window action.
    static QString actionName(Switch which);
    static QString caption(Switch which);
    // Name of the results window's check box.
    static QString checkBoxName(Switch which);

Q_SIGNALS:
    // The check boxes and menu items follow this.
    void switchChanged(quorimet::CalculationSwitches::Switch which, bool on);

private:
    bool m_on[3] = {true, true, true};
};

} // namespace quorimet
