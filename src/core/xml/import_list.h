#pragma once

#include "base/prompter.h"
#include "base/result.h"
#include "tables/table_logic.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorimet {

class UserSettings;

// One entry of the import file list: its text (header + " - " + the file's
// full path), its mark (the tick: it takes part in importing the marked
// files) and whether it is enabled (a disabled entry is shown greyed and is
// passed over by importing the marked files).
//
// The header of a measurement file is its DOCTYPE name with the product in
// parentheses ("XENTITY(PROD1)"), that of a productivity CSV file the size
// unit of its first record ("KLOC").
struct ImportEntry
{
    QString text;
    bool marked = false;
    bool enabled = true;

    // The file: the text after the " - " that follows the header. A header
    // may itself hold " - " (it comes from the file), so the first " - "
    // followed by an absolute path is taken, else simply the first " - ".
    QString file() const;
    // The extension at the end of the text, lower-cased with its dot (".xml").
    QString extension() const;
    bool isXml() const { return extension().startsWith(QLatin1String(".xml")); }
    bool isCsv() const { return extension().startsWith(QLatin1String(".csv")); }

    bool operator==(const ImportEntry &other) const = default;
};

// The kind of an import header: the text before its first "(" (all of it when
// there is none) from its second character, at most 20 characters. A
// measurement file's kind is "ENTITY": its DOCTYPE name is one character
// followed by ENTITY.
QString importHeaderKind(const QString &header);
// The product of an import header: the text between its first "(" and the
// following ")", trimmed; empty without "(".
QString importHeaderProduct(const QString &header);
inline bool isMeasurementHeader(const QString &header)
{
    return importHeaderKind(header) == QLatin1String("ENTITY");
}

// The current project's list of files waiting to be imported, sorted by text,
// without two equal texts.
//
// The list lives in its stored form, the lines the workspace saves and loads
// with the state list (Workspace::importList(): "Y" or "N" for the mark
// followed by the entry's text); this class keeps that form up to date after
// every change. The enabled flag is not stored: entries read from the stored
// form are enabled. Whoever replaces the lines (a project loaded, a new
// project started) calls listLoaded(): the list reads them again, enables
// every entry and emits changed(), so that views follow at once. Reading
// notices a replacement without it as well; a line whose mark is no yes/no
// value ends the reading quietly with the entries read so far.
//
// Three ways of adding, each with its own rules: the file dialog
// (SelectFiles / addChosenFiles), a drop on the list (DropOnList: measurement
// files and productivity CSV files) and a drop on the panel around it
// (DropOnPanel: measurement files, folders searched at any depth). Imports:
// the selected entry (ImportSelected) and every enabled marked entry
// (ImportMarked), both ending with Finish.
//
// The imports themselves come from outside through the function members
// below; the desktop program and the command-line tool wire them to the
// measurement import and the productivity window's CSV import. The end of a
// pass is the signal importsDone().
class ImportFileList : public QObject
{
    Q_OBJECT

public:
    static inline const QString HeaderSeparator = QStringLiteral(" - ");
    static inline const QString LastImportDirKey = QStringLiteral("LastImportDir");

    // Messages.
    static inline const QString NotImportFile = QStringLiteral("File is not a Quorimet import file - ");
    static inline const QString MissingFile = QStringLiteral("File \"%1\" doesn't exist ");
    static inline const QString OtherProduct = QStringLiteral("File %1 belongs to different product - %2");
    static inline const QString NotProductivityCsv = QStringLiteral("File is not a Quorimet productivity csv - ");
    static inline const QString RefusedFiles = QStringLiteral("The following files are not valid for import - ");
    static inline const QString NoSelection = QStringLiteral("No file is selected (For selection left click on the entry)");
    static inline const QString CsvNotSupported = QStringLiteral("This action is not supported on csv files!");
    static inline const QString ImportError = QStringLiteral("Import error on file %1 - %2");
    static inline const QString ClearQuestion = QStringLiteral("Clear Productivity Table before importing?");

    // storedLines: the workspace's import list; it must outlive this object.
    // context: the database (clearing the productivity table, the forward
    // metric, the project's product), the status bar, the prompter and the
    // current project. settings: LastImportDir (only read); may be null.
    ImportFileList(QStringList &storedLines, const TableContext &context, UserSettings *settings = nullptr,
                   QObject *parent = nullptr);
    ~ImportFileList() override;

    // --- what the list needs from outside ------------------------------------
    // Functions rather than signals: each is a step the list waits for in the
    // middle of an import, whose answer decides what it does next, and each
    // is carried out by the session or the windows, layers above this one.
    // Without them the list still works on its own (tests, the tool).
    // The header of an XML file; ReadImportHeader by default.
    std::function<QString(const QString &file)> readHeader;
    // The current project's Product_Name_Short as the product/project window
    // holds it; by default read from the project's stored record.
    std::function<QString()> projectProduct;
    // The imports of one measurement file and of one productivity CSV file.
    // A thrown Error counts as a failure with its message.
    std::function<Result(const QString &file)> importMeasurement;
    std::function<Result(const QString &file)> importCsv;
    // The XML viewer: shows the file and tells whether it carries the
    // measurement DOCTYPE comment.
    std::function<bool(const QString &file)> showXmlFile;

    // --- entries -----------------------------------------------------------------
    QList<ImportEntry> entries() const;
    int count() const;
    // The entry at a position; an empty entry outside the list.
    ImportEntry entry(int index) const;
    int indexOf(const QString &text) const;
    bool contains(const QString &text) const { return indexOf(text) >= 0; }

    // Adds an entry at its sorted place; -1 (and nothing changes) when the
    // text is empty or already present. Returns the new entry's position.
    int add(const QString &text, bool marked, bool enabled);
    void setMarked(int index, bool marked);
    void setEnabled(int index, bool enabled);
    void clear();
    // "Toggle checked status": inverts every mark, disabled entries included.
    void ToggleChecked();
    // "Remove unchecked entries from import list".
    void RemoveUnchecked();
    // The stored lines were replaced (loaded again): every entry is enabled,
    // and changed() is emitted.
    void listLoaded();

    // --- adding --------------------------------------------------------------------
    // The options of the dialog that adds files.
    FileDialogOptions selectDialogOptions() const;
    // "Select XML data files to import from": the dialog, then addChosenFiles.
    void SelectFiles();
    // The files chosen in the dialog: measurement files (".xml") only.
    // Collected errors for a file that does not exist (MissingFile), for one
    // that is no measurement file (NotImportFile, other extensions included)
    // and for one of another product than the project's (compared without
    // regard to letter case; added unmarked and disabled). A project without
    // product takes any product. Folders are passed over.
    void addChosenFiles(const QStringList &files);
    // Files dropped on the list: clears the status bar, then measurement files
    // as in addChosenFiles and productivity CSV files (marked and enabled, a
    // collected error when the header line is missing); folders are passed
    // over; a missing file and a file of another extension are collected
    // errors as in addChosenFiles, so that no dropped file goes without a word.
    void DropOnList(const QStringList &files);
    // Names dropped on the panel: measurement files and the measurement files
    // of folders at any depth. An entry is marked and enabled only when its
    // product equals the project's exactly (a project without product differs
    // from any file's); no message for a mismatch. XML files that are no
    // measurement files are refused: once all names are handled, a stopping
    // error names them (without directory). A name that does not exist is a
    // collected error (MissingFile); other files are passed over.
    void DropOnPanel(const QStringList &names);

    // "Show the content of the XML file" on the entry at index (-1: none):
    // the entry is marked and enabled when the viewer accepts the file,
    // unmarked and disabled otherwise.
    void ShowEntry(int index);

    // --- importing -------------------------------------------------------------------
    // "Import the selected file": index is the selected entry's position (-1:
    // none, a stopping error). A measurement entry is unmarked and imported; a
    // failure disables it with a non-stopping error. Any other entry is a
    // stopping error. Then Finish.
    void ImportSelected(int index);
    // "Import the marked files": every enabled marked entry in list order is
    // unmarked and imported; before the first CSV entry the user is asked
    // whether to clear the productivity table. A failure disables the entry
    // with a collected error and the others still run. Then Finish.
    //
    // A successful post clears the status bar, so a CSV import (and the
    // finishing post of the project record) would wipe the messages of the
    // entries before it; the pass puts them back.
    void ImportMarked();
    // The end of both imports: importsDone(), then the current project's
    // FWD_Nr_Error_Points := 7 x its FWD_Nr_Stmts (which the record shows as
    // the database announces it).
    void Finish();

Q_SIGNALS:
    // The entries, their marks or enabled flags changed, also by a
    // replacement of the stored lines (listLoaded).
    void changed();
    // The imports of a pass are done, before the error points are written:
    // whoever holds the product/project record posts what an import left in
    // editing and shows the record again for the current project. The tables
    // the imports wrote are re-read as the database announces them.
    void importsDone();

private:
    struct Snapshot
    {
        QStringList collected;
        QString shown;
        int level = 0;
    };

    void sync() const;
    void store();
    int insertSorted(const ImportEntry &entry);
    void addMeasurementFile(const QString &file, bool upperProduct);
    bool reportMissing(const QString &name);
    void addPanelFile(const QString &file, QStringList &refused);
    Result runImport(const std::function<Result(const QString &)> &import, const QString &file, const char *what);
    QString currentProduct() const;
    TMyStatusBarBase &statusBar() const;
    Snapshot snapshot() const;
    void keepMessages(const Snapshot &before);

    QStringList &m_lines;
    TableContext m_context;
    UserSettings *m_settings;
    // The entries as last read from or written to the lines, and the lines
    // as they were then (sharing their data, so that any replacement shows).
    mutable QList<ImportEntry> m_entries;
    mutable QStringList m_seen;
    mutable bool m_read = false;
};

} // namespace quorimet
