#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace quorimet {

class DockSites;
class Prompter;
class SimpleGridLogic;
class TableWindow;
class TableWindows;
class TfrmQuorimetMain;
class Workspace;
struct TableWindowDef;

// The grid windows of the main window: one TableWindow per grid window
// definition (the six measurement tables, quality, risks, resources and the
// two influence windows), each made on its first showing and handed to the
// dock sites with its View action and default site. The influence action
// gets its own handler, which picks the influence windows the selected
// method needs.
class GridWindows : public QObject
{
    Q_OBJECT

public:
    static inline const QString InfluenceAction = QStringLiteral("ActShowInfluenceTable");

    GridWindows(TfrmQuorimetMain &window, DockSites &docks, Workspace &workspace, TableWindows &tables,
                Prompter &prompter, QObject *parent = nullptr);
    ~GridWindows() override;

    // The window of a component name ("frmObjectsDG"); null while not made yet.
    TableWindow *window(const QString &componentName) const;
    // The logic a definition's window shows.
    SimpleGridLogic *logicFor(const TableWindowDef &def) const;

    // The influence windows for a method, as the influence action shows them
    // when on: none for ERRO, both for UCPT, the first for any other.
    void showInfluenceWindows(const QString &method, bool on);
    // The selected method changed: while the influence action is on, its
    // influence windows are shown again for the new method.
    void methodChanged(const QString &method);

private:
    void registerWindow(const TableWindowDef &def);
    TableWindow *createWindow(const TableWindowDef &def);
    // The window's printouts and its clipboard picture.
    void connectPrintouts(TableWindow &window);

    TfrmQuorimetMain &m_window;
    DockSites &m_docks;
    Workspace &m_workspace;
    TableWindows &m_tables;
    Prompter &m_prompter;
    QHash<QString, QPointer<TableWindow>> m_windows;
};

} // namespace quorimet
