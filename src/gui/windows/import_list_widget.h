#pragma once

#include "xml/import_list.h"

#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QStringList>

class QMenu;

namespace quorimet {

class Prompter;
class TMyStatusBarBase;

// The import file list `CBImportFiles`: one tick box per entry of the
// project's list of files waiting for import, greyed when the entry is
// disabled. It shows the core list and forwards the user's ticks, drops and
// menu to it; the list itself decides what is added, marked and imported.
class ImportListWidget : public QListWidget
{
    Q_OBJECT

public:
    ImportListWidget(ImportFileList &list, TMyStatusBarBase &statusBar, Prompter &prompter,
                     QWidget *parent = nullptr);
    ~ImportListWidget() override;

    // The entry under the cursor (the selected one); -1 when none is selected.
    int selectedIndex() const;
    // The context menu `PMImportFiles`.
    void setContextMenu(QMenu *menu);

    // Shows the list's entries again; the list's changed() calls it, also
    // when a change of project replaced the stored list.
    void reload();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    Qt::DropActions supportedDropActions() const override;

private:
    void itemTicked(QListWidgetItem *item);
    bool gesture(const std::function<void()> &work);

    ImportFileList &m_list;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    QPointer<QMenu> m_menu;
    bool m_filling = false;
};

} // namespace quorimet
