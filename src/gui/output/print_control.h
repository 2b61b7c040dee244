#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QVBoxLayout;

namespace quorimet {

// The print selector: a row per printout with a check box, then buttons that
// preview, print or write to text files every ticked printout in row order.
// Ticks stay as the user left them, also across showings.
class TfrmPrintControl : public QDialog
{
    Q_OBJECT

public:
    struct Row
    {
        // A row is data chosen by whoever builds the selector (one row per
        // printout), so its caption, availability and actions are functions.
        // The check box caption and whether the row's print action is available.
        std::function<QString()> caption;
        std::function<bool()> enabled;
        std::function<void()> print;  // BitBtnPrint's action
        std::function<void()> second; // BitBtnPreWiev's action
    };

    explicit TfrmPrintControl(QWidget *parent = nullptr);

    void addRow(const Row &row);
    QCheckBox *checkBox(int row) const;
    int rowCount() const { return int(m_rows.size()); }

    // Every time the selector is shown: the captions and enabled states follow
    // the windows.
    void refreshRows();

    // Asked of the owner, which holds the prompter and the text channel; the
    // selector needs each answer before it goes on.
    // Runs a selector action the way every user action runs; set by the owner.
    std::function<void(const std::function<void()> &)> runGuarded;
    // Asks for the folder of the text files (the file name is not used);
    // empty when cancelled.
    std::function<QString()> askTextFolder;
    // Sets PrintTarget for the text files ("" afterwards).
    std::function<void(const QString &)> setPrintTarget;

    void previewSelected();
    void printSelected();
    void printSelectedToTextFiles();

private:
    QList<int> checkedRows() const;

    QVBoxLayout *m_rowsLayout = nullptr;
    QList<Row> m_rows;
    QList<QCheckBox *> m_checks;
};

} // namespace quorimet
