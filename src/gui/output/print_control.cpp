#include "print_control.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorimet {

TfrmPrintControl::TfrmPrintControl(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPrintControl"));
    setWindowTitle(QStringLiteral("Select tables for preview/print"));
    auto *layout = new QVBoxLayout(this);
    m_rowsLayout = new QVBoxLayout;
    layout->addLayout(m_rowsLayout);

    auto *buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString &name, const QString &caption, void (TfrmPrintControl::*slot)()) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("ActPreView"), QStringLiteral("Preview/print selected tables"), &TfrmPrintControl::previewSelected);
    button(QStringLiteral("ActPrint"), QStringLiteral("Print selceted tables (without prewiev)"),
           &TfrmPrintControl::printSelected);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    button(QStringLiteral("ActPrintToFile"), QStringLiteral("Print selected tables to text files"),
           &TfrmPrintControl::printSelectedToTextFiles);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmPrintControl::addRow(const Row &row)
{
    auto *check = new QCheckBox(this);
    check->setObjectName(QStringLiteral("CheckBox%1").arg(m_rows.size() + 1));
    m_rowsLayout->addWidget(check);
    m_rows.append(row);
    m_checks.append(check);
}

QCheckBox *TfrmPrintControl::checkBox(int row) const
{
    return m_checks.value(row, nullptr);
}

void TfrmPrintControl::refreshRows()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows.at(i);
        QCheckBox *check = m_checks.at(i);
        const bool shown = bool(row.print);
        check->setVisible(shown);
        if (!shown)
            continue;
        check->setText(row.caption ? row.caption() : QString());
        check->setAccessibleName(check->text());
        check->setEnabled(row.enabled ? row.enabled() : true);
    }
}

QList<int> TfrmPrintControl::checkedRows() const
{
    QList<int> rows;
    for (int i = 0; i < m_checks.size(); ++i)
        if (m_checks.at(i)->isChecked() && m_checks.at(i)->isEnabled() && m_rows.at(i).print)
            rows << i;
    return rows;
}

void TfrmPrintControl::previewSelected()
{
    const QList<int> rows = checkedRows();
    const auto work = [this, rows] {
        for (int i : rows)
            if (m_rows.at(i).second)
                m_rows.at(i).second();
    };
    runGuarded ? runGuarded(work) : work();
    accept();
}

void TfrmPrintControl::printSelected()
{
    const QList<int> rows = checkedRows();
    const auto work = [this, rows] {
        for (int i : rows) {
            if (setPrintTarget)
                setPrintTarget(QString());
            m_rows.at(i).print();
        }
    };
    runGuarded ? runGuarded(work) : work();
    accept();
}

void TfrmPrintControl::printSelectedToTextFiles()
{
    const QString folder = askTextFolder ? askTextFolder() : QString();
    if (folder.isEmpty())
        return; // the selector stays open
    const QList<int> rows = checkedRows();
    const auto work = [this, rows, folder] {
        // The target goes back to empty whatever a row's printout did.
        struct Reset
        {
            TfrmPrintControl *self;
            ~Reset()
            {
                if (self->setPrintTarget)
                    self->setPrintTarget(QString());
            }
        } reset{this};
        for (int i : rows) {
            if (setPrintTarget)
                setPrintTarget(u'@' + folder);
            m_rows.at(i).print();
            if (setPrintTarget)
                setPrintTarget(QString());
        }
    };
    runGuarded ? runGuarded(work) : work();
    accept();
}

} // namespace quorimet
