#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;

namespace quorimet {

class CalculationState;
class TfrmQuorimetMain;

// The results window: every value of the calculation state in four panels,
// as the state's setters format and show them. The window keeps no figures of
// its own; it repaints a label whenever the state says that label changed.
// Its three check boxes are the main window's switch actions, and its pop-up
// menu runs the main window's Calculate.
class TfrmCalculation : public QWidget
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("Calculation results");
    static inline const QString ComponentName = QStringLiteral("frmCalculation");
    static constexpr int HelpContext = 36;
    static inline const QString EstimatesPageCaption = QStringLiteral("Estimates");

    TfrmCalculation(CalculationState &state, TfrmQuorimetMain &main, QWidget *parent = nullptr);
    ~TfrmCalculation() override;

    // A value or caption label by its name (LMinimumEffort, LCExponentFactor, ...).
    QLabel *label(const QString &name) const { return m_labels.value(name, nullptr); }
    QCheckBox *switchBox(const QString &actionName) const { return m_switchBoxes.value(actionName, nullptr); }
    QMenu *popupMenu() const { return m_popup; }
    QAction *undockAction() const { return m_undock; }
    QAction *hideAction() const { return m_hide; }

    // "PanelUpLeft.Width", "PanelDownLeft.Width": -1 / false for other names.
    int layoutValue(const QString &name) const;
    bool setLayoutValue(const QString &name, int value);
    // Back to the panel sizes kept at creation or last set (on docking).
    void restorePanelSizes();
    // A page of another subject after the estimates' page (the ranges).
    void addPage(QWidget *page, const QString &caption);
    QTabWidget *pages() const;

    // The table windows' gestures, which the dock sites carry out; set by the
    // composition root, since the window does not know the dock sites.
    std::function<void()> onUndock;
    std::function<void()> onHide;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QWidget *makePanel(const QString &name, const QString &heading, int helpContext);
    void addLine(QWidget *panel, QWidget *caption, const QString &valueLabel);
    QLabel *captionLabel(QWidget *panel, const QString &text, const QString &name = {});
    QCheckBox *switchCheckBox(QWidget *panel, const QString &actionName, const QString &name);
    void showLabel(const QString &name);
    void createActions();

    CalculationState &m_state;
    TfrmQuorimetMain &m_main;
    QHash<QString, QLabel *> m_labels;
    QHash<QString, QCheckBox *> m_switchBoxes;
    QTabWidget *m_pages = nullptr;
    QSplitter *m_rows = nullptr;
    QSplitter *m_top = nullptr;
    QSplitter *m_bottom = nullptr;
    int m_topHeight = 0;
    int m_upLeftWidth = 0;
    int m_downLeftWidth = 0;
    QMenu *m_popup = nullptr;
    QAction *m_undock = nullptr;
    QAction *m_hide = nullptr;
};

} // namespace quorimet
