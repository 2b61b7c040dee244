#pragma once

#include <QObject>

class QTableView;

namespace quorimet {

class DatasetModel;
class Prompter;
class TMyStatusBarBase;

// Copy and paste of whole rows between a grid and a spreadsheet: Ctrl+C
// puts the selected rows (the current one when none is selected) on the
// clipboard as tab-separated lines; Ctrl+V stores the clipboard's lines as
// new rows, each checked as a typed row is (pasteRows), and the status bar
// says how many were stored and names every refused row with its reason.
class GridClipboard : public QObject
{
    Q_OBJECT

public:
    GridClipboard(QTableView &grid, DatasetModel &model, TMyStatusBarBase &statusBar, Prompter &prompter);

    void copySelectedRows();
    void paste();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView &m_grid;
    DatasetModel &m_model;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
};

} // namespace quorimet
