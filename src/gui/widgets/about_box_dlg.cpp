/*
 * Gathers the texts of an about box, then builds, shows and frees one box per Execute call.
 * Version texts are resolved anew for each box: fixed strings win, then a lookup function, then
 * the compiled-in set.
 */
#include "about_box_dlg.h"

#include "about_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <memory>

namespace quorimet {

TAboutBoxDlg::TAboutBoxDlg(QObject *parent)
    : QObject(parent)
{
}

void TAboutBoxDlg::setVersionLookup(VersionLookup lookup)
{
    // Clearing the flag lets the lookup win over strings given earlier.
    m_lookup = std::move(lookup);
    m_haveStrings = false;
}

void TAboutBoxDlg::setVersionStrings(const VersionStrings &strings)
{
    m_strings = strings;
    m_haveStrings = true;
    m_lookup = nullptr;
}

VersionStrings TAboutBoxDlg::versionStrings() const
{
    if (m_haveStrings)
        return m_strings;
    if (m_lookup)
        return VersionStrings::fromLookup(m_lookup);
    return VersionStrings::compiledIn();
}

QString TAboutBoxDlg::programFile() const
{
    return m_programFile.isEmpty() ? QCoreApplication::applicationFilePath() : m_programFile;
}

TfrmAbout *TAboutBoxDlg::createBox(QWidget *parent) const
{
    auto *box = new TfrmAbout(parent);
    // The version lines go in before the titles, so that a set program title replaces the product
    // name; arrange comes last because it measures the final title.
    box->setVersionLines(versionStrings(), programFile());
    box->setMemoContent(m_memoContent);
    box->applyTitles(m_pgmTitle, m_heading);
    box->arrange();
    return box;
}

bool TAboutBoxDlg::Execute()
{
    QWidget *owner = qobject_cast<QWidget *>(parent());
    if (!owner)
        owner = QApplication::activeWindow();
    std::unique_ptr<TfrmAbout> box(createBox(owner));
    return box->exec() == QDialog::Accepted;
}

} // namespace quorimet
