#include "measurement_import.h"

#include "import_dictionary.h"
#include "xml/my_xml_node_list.h"
#include "xml/project_interchange.h"

#include "database/database.h"
#include "database/db_error.h"
#include "database/sql_dialect.h"
#include "estimation/rounding.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/status_bar.h"
#include "base/write_all.h"
#include "tables/dataset.h"
#include "tables/field_rules.h"
#include "tables/measurement_tables.h"
#include "tables/validation.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringBuilder>

#include <cmath>
#include <limits>
#include <new>

namespace quorimet {

namespace {

const QString ProjectIndexColumn = QStringLiteral("Project_Index");
const QString EmptyFirstAttribute = QStringLiteral("????? Empty");
const QString LineBreak = QStringLiteral("\r\n");

// True when the second node of a file is the comment that marks a measurement
// file: <!--DOCTYPE xENTITY SYSTEM "xENTITY.xsd"--> in any letter case.
bool isMeasurementDocType(const QString &rawText)
{
    const QString lower = rawText.toLower();
    return lower.startsWith(QLatin1String("<!--doctype")) && lower.contains(QLatin1String("entity system \""))
           && lower.contains(QLatin1String("entity.xsd\"-->"));
}

// The text without the characters of codes 0 to 32, wherever they stand.
QString compacted(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() > 32)
            out.append(c);
    return out;
}

bool isWholeNumber(const QString &text)
{
    qsizetype i = (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return false;
    return true;
}

// Digits with at most one ".", at least one digit, and an optional exponent.
bool isDecimalNumber(const QString &text)
{
    qsizetype i = (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) ? 1 : 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c == u'.' && !point)
            point = true;
        else
            break;
    }
    if (digits == 0)
        return false;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E'))
        return isWholeNumber(text.mid(i + 1));
    return i == text.size();
}

// A number as the files write it: "." as decimal separator whatever the
// locale, characters up to code 32 (blanks, line breaks) ignored. Whole numbers
// stay exact integers; infinities and NaN are no numbers.
QVariant parseNumber(const QString &text, const QString &tag)
{
    const QString compact = compacted(text);
    bool ok = false;
    if (isWholeNumber(compact)) {
        const qint64 value = compact.toLongLong(&ok);
        if (ok)
            return value;
    }
    if (isDecimalNumber(compact)) {
        const double value = compact.toDouble(&ok);
        if (ok && std::isfinite(value))
            return value;
    }
    throw Error(QStringLiteral("\"%1\" is not a valid floating point value,tag:<%2>").arg(text, tag));
}

qint64 parseInteger(const QString &text)
{
    const QString compact = compacted(text);
    bool ok = false;
    const qint64 value = isWholeNumber(compact) ? compact.toLongLong(&ok) : 0;
    if (!ok)
        throw Error(QStringLiteral("\"%1\" is not a valid integer value").arg(text));
    return value;
}

// A value as the key-violation block of the log shows it.
QString logValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return u'\'' + value.toString() + u'\'';
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

QString valueName(int i)
{
    return u'v' + QString::number(i);
}

// A failure before the entities: ends the import with its message.
struct ImportFailure
{
    QString text;
};

} // namespace

// An entry's value: the text it was read from and the number it stands for.
struct MeasurementImport::FieldValue
{
    QString text;
    QVariant number;
};

// One ATTRIBUTE, INTFIELD or FLOATFIELD entry of a definition, its names
// checked against the schema.
struct MeasurementImport::Entry
{
    bool attribute = false; // an ATTRIBUTE; otherwise an INTFIELD or FLOATFIELD
    int index = -1;         // in the dictionary
    QString name;           // the entity's attribute or child element
    QString column;         // as the schema spells it
    QString alternate;
    QString defaultValue;
    QString defaultForZero;
    QString divideBy;
    bool key = true;   // insert mode: part of the replace key
    bool add = false;  // update mode: added to the column
    // The rules its values pass, found once per import: a whole-number
    // column, the window's field rules of the column.
    bool wholeNumber = false;
    QList<const FieldDef *> rules;
    QString intended; // update mode: the statement named in its errors
    // update mode: the statements of the entry
    QString setSql;
    QString zeroSql;
    QString addSql;
};

// A SUB_ENTITY definition as the import uses it, read once per import.
struct MeasurementImport::Definition
{
    QString refused; // not empty: every entity of the definition fails with it
    QString table;   // as the schema spells it
    bool update = false;
    QList<Entry> attributes; // insert mode: the row's first columns, in order
    QList<Entry> fields;     // insert mode: the following columns, in order
    QList<Entry> steps;      // update mode: every stored entry, in order
    QString deleteSql;
    QString insertSql;
    // Insert mode's statements, prepared once; for each of their parameters
    // the index of its value, -1 for the project index.
    Database::Statement deleteStatement;
    Database::Statement insertStatement;
    QList<int> deleteSources;
    QList<int> insertSources;
    QString intended; // the statement a value is read for, named in its conversion error
};

// A failing entity: its text goes into the log and may become the import's message.
class MeasurementImport::EntityFailure
{
public:
    explicit EntityFailure(QString text) : m_text(std::move(text)) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Hides the progress and writes the log on every way out of an import,
// the silent abort included.
class MeasurementImport::RunGuard
{
public:
    explicit RunGuard(MeasurementImport &import) : m_import(import) {}
    ~RunGuard()
    {
        m_import.m_progress.finish();
        m_import.writeLog();
        m_import.m_file = nullptr;
        m_import.m_definitions.clear();
        m_import.m_lookups.clear();
    }

private:
    MeasurementImport &m_import;
};

MeasurementImport::MeasurementImport(ImportDictionary &dictionary, Database &db, TMyStatusBarBase &statusBar,
                                     Progress &progress)
    : m_dictionary(dictionary), m_db(db), m_statusBar(statusBar), m_progress(progress),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

MeasurementImport::~MeasurementImport() = default;

void MeasurementImport::setProject(int projectIndex, Dataset *record)
{
    m_projectIndex = projectIndex;
    m_record = record;
}

void MeasurementImport::setLogging(const QString &logDirectory, bool xmlDebugLog)
{
    m_logDirectory = logDirectory;
    if (!m_logDirectory.isEmpty() && !m_logDirectory.endsWith(u'/') && !m_logDirectory.endsWith(u'\\'))
        m_logDirectory.append(u'/');
    m_xmlDebugLog = xmlDebugLog;
}

void MeasurementImport::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

Result MeasurementImport::ImportMeasurementFile(const QString &fileName)
{
    m_fileName = fileName;
    m_log.clear();
    m_logLines = 0;
    m_logBuffer.clear();
    m_logOut.reset();
    m_logWritten = false;
    m_result = true;
    m_hasEntityError = false;
    m_firstEntityError.clear();
    m_failure.clear();
    m_keyViolationReported = false;
    m_lastStatement.clear();
    m_columns.clear();
    m_logFile.clear();
    // A file that is not there is no import: nothing is logged or touched.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        m_result = false;
        return Result::failure(QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist "));
    }
    m_logFile = QStringLiteral("%1%2_ImportLog_%3.txt")
                    .arg(m_logDirectory, QFileInfo(fileName).fileName(), m_clock().toString(QStringLiteral("MMddhhmmss")));

    TMyXMLNodeList file;
    m_file = &file;
    {
        RunGuard guard(*this);
        try {
            run(fileName);
        } catch (const ImportFailure &f) {
            failure(f.text);
        } catch (const Error &e) {
            // The parser refusing the file, a file that cannot be read, the
            // database refusing the product: the import cannot start.
            failure(e.message());
        } catch (const std::bad_alloc &) {
            failure(QStringLiteral("The file \"%1\" is too large to be imported").arg(fileName));
        }
    }
    if (!m_result)
        return Result::failure(m_hasEntityError ? m_firstEntityError : m_failure);
    return Result::success();
}

void MeasurementImport::run(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.isFile())
        throw ImportFailure{QStringLiteral("File \"") + fileName + QStringLiteral("\" doesn't exist ")};
    if (!m_dictionary.isLoaded())
        throw ImportFailure{m_dictionary.errorMessage().isEmpty() ? QStringLiteral("The import dictionary is not loaded")
                                                                   : m_dictionary.errorMessage()};
    TMyXMLNodeList &file = *m_file;
    TMyXMLNodeList &dict = m_dictionary.nodes();

    file.LoadFromFile(fileName, false);
    if (file.Count() < 2 || !isMeasurementDocType(file.Items(1)->RawText()))
        throw ImportFailure{QStringLiteral("This file is not valid for import due to missing or invalid DOCTYPE")};
    // A file cut between two elements parses, with its last elements open:
    // it is refused like a file cut inside one, not imported in part.
    bool hasElement = false;
    for (int i = 0; i < file.Count() && !hasElement; ++i)
        hasElement = file.Items(i)->isElement();
    if (hasElement)
        interchange::requireComplete(file);

    file.Structure();
    file.SetUpperCaseTags(true);
    if (file.Count() == 0)
        throw ImportFailure{QStringLiteral("This file holds no element to import")};

    file.SetCurrent(0);
    int entities = 0;
    if (file.FirstChild())
        while (file.NextSibling())
            ++entities;
    m_progress.start(entities, QStringLiteral("Importing ") + fileName);

    if (m_xmlDebugLog && !m_logDirectory.isEmpty()) {
        try {
            file.DumpToFile(m_logDirectory + info.fileName() + QStringLiteral("_XML_Loaded.txt"));
        } catch (const FileError &e) {
            addLog(e.message()); // a listing that cannot be written stops nothing
        }
    }

    dict.SetCurrent(0);
    file.SetCurrent(0);
    const QString rootTag = file.Current()->TagName();
    if (!dict.Locate(QStringLiteral("MAIN_ENTITY"), {QStringLiteral("Name"), rootTag}))
        throw ImportFailure{rootTag + QStringLiteral(" tag is not in dictionary!")};
    const int mainIndex = dict.CurrentIndex();
    const QString mainName = dict.Current()->GetAttribute(QStringLiteral("Name"));
    const QString headerId = dict.Current()->GetAttribute(QStringLiteral("Header_id"));

    file.Find(headerId);
    const QString product = file.Current()->GetAttribute(QStringLiteral("Product"));
    if (product.isEmpty())
        throw ImportFailure{QStringLiteral("This file contains invalid or no header id , valid id is - ") + headerId};
    const int headerIndex = file.CurrentIndex();

    // Everything written from here on is one transaction. An entity that
    // fails leaves the entities before it; a database that cannot be written
    // ends the import with nothing of the file stored.
    Database::Transaction transaction(m_db);
    checkProduct(product);

    // The keys: the SUB_ENTITY_KEY children at the start of the MAIN_ENTITY.
    // Extra keys serve only to refuse entities. The lists have no fixed length.
    m_fullKeys.clear();
    m_matchKeys.clear();
    dict.SetCurrent(mainIndex);
    if (dict.FirstChild()) {
        while (dict.Current()->TagName() == QLatin1String("SUB_ENTITY_KEY")) {
            const TMyXMLNode &key = *dict.Current();
            m_fullKeys.append(key.Value());
            if (key.GetAttribute(QStringLiteral("EXTRA")) != QLatin1String("Y"))
                m_matchKeys.append(key.Value());
            if (!dict.NextSibling())
                break;
        }
    }
    if (m_matchKeys.isEmpty())
        throw ImportFailure{QStringLiteral("MAIN_ENTITY %1 has no SUB_ENTITY keys").arg(mainName)};
    m_home = dict.CurrentIndex();

    file.SetCurrent(headerIndex);
    while (file.NextSibling()) {
        const int entityIndex = file.CurrentIndex();
        try {
            importEntity(*file.Current());
        } catch (const EntityFailure &f) {
            entityError(f.text());
        } catch (const DbError &e) {
            if (e.isStorageFailure())
                throw;
            entityError(m_lastStatement.isEmpty() ? e.message() : m_lastStatement + LineBreak + e.message());
        } catch (const Error &e) {
            entityError(m_lastStatement.isEmpty() ? e.message() : m_lastStatement + LineBreak + e.message());
        }
        dict.SetCurrent(m_home);
        file.SetCurrent(entityIndex);
        m_progress.step();
    }
    transaction.commit();
}

// The product of the file against the current project's: a project without a
// product takes the file's and is named after it.
void MeasurementImport::checkProduct(const QString &product)
{
    const QString noProject = QStringLiteral("There is no current project to import into");
    QString current;
    if (m_record) {
        if (!m_record->isOpen() || m_record->currentRow() < 0)
            throw ImportFailure{noProject};
        current = m_record->value(QStringLiteral("Product_Name_Short")).toString();
    } else {
        const Rows rows = m_db.query(QStringLiteral("select Product_Name_Short from ProductProjects where Project_Index = :p"),
                                     {{QStringLiteral("p"), m_projectIndex}});
        if (m_projectIndex < 0 || rows.isEmpty())
            throw ImportFailure{noProject};
        current = rows.value(0, 0).toString();
    }

    // The short name keeps only as many characters as its column holds; a
    // longer product compares by what a first import stored of it, so that the
    // second file of the same product is not refused.
    int width = 8;
    for (const ColumnInfo &c : m_db.columns(QStringLiteral("ProductProjects")))
        if (c.name.compare(QLatin1String("Product_Name_Short"), Qt::CaseInsensitive) == 0 && c.charWidth > 0)
            width = c.charWidth;
    const QString stored = product.toUpper().left(width);

    if (!current.isEmpty()) {
        if (current.compare(stored, Qt::CaseInsensitive) != 0)
            throw ImportFailure{QStringLiteral("This file contains data for a different product! - ") + product};
        return;
    }
    const QString capitalised = stored.left(1).toUpper() + stored.mid(1).toLower();
    const QString longName = capitalised + QStringLiteral(" product");
    const QString projectName = capitalised + QStringLiteral(" project");
    if (m_record) {
        if (!m_record->isEditing())
            m_record->edit();
        m_record->setValue(QStringLiteral("Product_Name_Short"), stored);
        m_record->setValue(QStringLiteral("Product_Name_Long"), longName);
        m_record->setValue(QStringLiteral("Project_Name"), projectName);
        return;
    }
    exec(QStringLiteral("update ProductProjects set Product_Name_Short = :s, Product_Name_Long = :l, Project_Name = :n "
                        "where Project_Index = :p"),
         {{QStringLiteral("s"), stored},
          {QStringLiteral("l"), longName},
          {QStringLiteral("n"), projectName},
          {QStringLiteral("p"), m_projectIndex}});
}

void MeasurementImport::importEntity(TMyXMLNode &entity)
{
    const QString tag = entity.TagName();
    const QString entityKind = entity.GetAttribute(QStringLiteral("Entity"));
    const QString entityType = entity.GetAttribute(QStringLiteral("EType"));
    addLog(QStringLiteral("Trying ") % tag % QStringLiteral(" Entity=\"") % entityKind % QStringLiteral("\" EType=\"")
           % entityType % QStringLiteral("\" EName=\"") % entity.GetAttribute(QStringLiteral("EName"))
           % QStringLiteral("\", Index=") % QString::number(entity.Index()) % u' ');

    const auto pairs = [&](const QStringList &keys) {
        QStringList result;
        result.reserve(keys.size() * 2);
        for (int i = 0; i < keys.size(); ++i)
            result << keys.at(i) << (i == 0 ? tag : entity.GetAttribute(keys.at(i)));
        return result;
    };
    if (m_fullKeys.size() > m_matchKeys.size() && lookUp(QStringLiteral("FORBIDDEN_ENTITY"), pairs(m_fullKeys)) >= 0)
        throw EntityFailure(QStringLiteral("SUB_ENTITY Name=\"%1\" Entity=\"%2\" EType=\"%3\" is skipped!")
                                .arg(tag, entityKind, entityType));
    const int index = lookUp(QStringLiteral("SUB_ENTITY"), pairs(m_matchKeys));
    if (index < 0)
        throw EntityFailure(
            QStringLiteral("Definition for SUB_ENTITY Name=\"%1\" Entity=\"%2\" EType=\"%3\" is missing from dicionary (Last dict position:%4)!")
                .arg(tag, entityKind, entityType)
                .arg(m_home));
    addLog(QStringLiteral("Processing SUB_ENTITY Name=\"") % tag % QStringLiteral("\" Entity=\"") % entityKind
           % QStringLiteral("\" EType=\"") % entityType % QStringLiteral("\", Index=") % QString::number(index) % u' ');

    Definition &def = definition(index);
    if (!def.refused.isEmpty())
        throw EntityFailure(def.refused);
    if (def.update)
        updateMode(entity, def);
    else
        insertMode(entity, def);
}

// The dictionary's Locate from the home position (the MAIN_ENTITY's children
// and their entries), remembered for the import: the dictionary does not
// change while a file is imported. Locate compares upper-cased letters a to z
// only; so does the key of the remembered lookups. Returns the index found or -1.
int MeasurementImport::lookUp(const QString &name, const QStringList &keys)
{
    // The key is made in a buffer that keeps its capacity: one is looked up
    // per entity, and nearly all are found.
    QString &key = m_lookupKey;
    key.truncate(0);
    key += name;
    for (const QString &k : keys) {
        key += QChar(0x1f);
        const qsizetype start = key.size();
        key += k;
        for (qsizetype i = start; i < key.size(); ++i) {
            const char16_t c = key.at(i).unicode();
            if (c >= u'a' && c <= u'z')
                key[i] = QChar(char16_t(c - (u'a' - u'A')));
        }
    }
    if (const auto it = m_lookups.constFind(key); it != m_lookups.cend())
        return *it;
    TMyXMLNodeList &dict = m_dictionary.nodes();
    dict.SetCurrent(m_home);
    const int found = dict.Locate(name, keys) ? dict.CurrentIndex() : -1;
    dict.SetCurrent(m_home);
    m_lookups.insert(key, found);
    return found;
}

// A definition read and checked once per import. Names the schema does not
// have, and the project index column as a target, refuse the definition, so
// that no statement is made of them.
MeasurementImport::Definition &MeasurementImport::definition(int index)
{
    if (const auto it = m_definitions.find(index); it != m_definitions.end())
        return *it;
    const TMyXMLNodeList &dict = m_dictionary.nodes();
    const TMyXMLNode &node = *dict.Items(index);
    Definition def;
    try {
        def.table = checkedTable(node.GetAttribute(QStringLiteral("Table")), index);
        def.update = node.GetAttribute(QStringLiteral("Type")) == QLatin1String("ADD");
        // Insert mode deletes the project's rows before it inserts one: on the
        // project record that would drop every field the entity does not
        // carry, or clash with the record's own key. The record is only updated.
        if (!def.update && def.table.compare(QLatin1String("ProductProjects"), Qt::CaseInsensitive) == 0)
            throw EntityFailure(
                QStringLiteral("Dictionary table \"%1\" holds the project records and can only be updated (Dictionary index:%2)!")
                    .arg(node.GetAttribute(QStringLiteral("Table")))
                    .arg(index));
        const QString table = sql::quoteIdentifier(def.table);
        const QString project = sql::quoteIdentifier(m_columns.value(def.table).value(ProjectIndexColumn.toUpper()));
        const QList<ColumnInfo> columns = m_db.columns(def.table);
        // The project record's counts too (errors, procedures): one set of rules.
        const QList<FieldDef> *windowFields = windowFieldsOf(def.table);

        const int level = node.Level();
        for (int i = index + 1; i < dict.Count() && dict.Items(i)->Level() > level; ++i) {
            const TMyXMLNode &child = *dict.Items(i);
            if (child.Level() != level + 1)
                continue;
            const QString kind = child.TagName();
            Entry entry;
            entry.attribute = kind == QLatin1String("ATTRIBUTE");
            if (!entry.attribute && kind != QLatin1String("INTFIELD") && kind != QLatin1String("FLOATFIELD"))
                continue; // other children are passed over
            if (def.update && entry.attribute && child.GetAttribute(QStringLiteral("Store")) == QLatin1String("N"))
                continue;
            entry.index = i;
            entry.name = child.GetAttribute(QStringLiteral("Name"));
            entry.column = checkedColumn(def.table, child.GetAttribute(QStringLiteral("DBField")), i);
            entry.alternate = child.GetAttribute(QStringLiteral("Alternate_Name"));
            entry.defaultValue = child.GetAttribute(QStringLiteral("Default_Value"));
            entry.defaultForZero = child.GetAttribute(QStringLiteral("Default_For_Zero"));
            entry.key = child.GetAttribute(QStringLiteral("IsKey")) != QLatin1String("N");
            for (const ColumnInfo &c : columns)
                if (c.name == entry.column && c.declaredType.toUpper().contains(QLatin1String("INT")))
                    entry.wholeNumber = true;
            if (windowFields)
                for (const FieldDef &field : *windowFields)
                    if (!field.isLookup() && !field.readOnly && field.gridColumn
                        && field.name.compare(entry.column, Qt::CaseInsensitive) == 0)
                        entry.rules.append(&field);
            if (def.update) {
                entry.intended = QStringLiteral("update ") + table + QStringLiteral(" set ") + sql::quoteIdentifier(entry.column);
                // DivideBy and Type act in update mode only.
                entry.divideBy = entry.attribute ? QString() : child.GetAttribute(QStringLiteral("DivideBy"));
                if (!entry.divideBy.isEmpty()) {
                    qint64 divisor = 0;
                    try {
                        divisor = parseInteger(entry.divideBy);
                    } catch (const Error &) {
                    }
                    if (divisor <= 0)
                        throw EntityFailure(QStringLiteral("Dictionary field \"%1\" has DivideBy=\"%2\": it must be a "
                                                           "positive whole number (Dictionary index:%3)!")
                                                .arg(entry.name, entry.divideBy)
                                                .arg(i));
                }
                entry.add = !entry.attribute && child.GetAttribute(QStringLiteral("Type")) == QLatin1String("ADD");
                const QString column = sql::quoteIdentifier(entry.column);
                entry.setSql = QStringLiteral("update %1 set %2 = :v where %3 = :p").arg(table, column, project);
                entry.zeroSql = QStringLiteral("update %1 set %2 = 0 where %3 = :p and %2 is null").arg(table, column, project);
                entry.addSql = QStringLiteral("update %1 set %2 = %2 + :v where %3 = :p").arg(table, column, project);
                def.steps.append(entry);
            } else {
                (entry.attribute ? def.attributes : def.fields).append(entry);
            }
        }

        if (def.update) {
            def.intended = QStringLiteral("update ") + table;
        } else {
            def.intended = QStringLiteral("insert into ") + table;
            QStringList names{project};
            QStringList places{QStringLiteral(":p")};
            QString remove = QStringLiteral("delete from %1 where %2 = :p").arg(table, project);
            int v = 0;
            for (const Entry &e : def.attributes) {
                names.append(sql::quoteIdentifier(e.column));
                places.append(u':' + valueName(v));
                if (e.key)
                    remove += QStringLiteral(" and %1 = :%2").arg(sql::quoteIdentifier(e.column), valueName(v));
                ++v;
            }
            for (const Entry &e : def.fields) {
                names.append(sql::quoteIdentifier(e.column));
                places.append(u':' + valueName(v++));
            }
            def.deleteSql = remove;
            def.insertSql = QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(table, names.join(QStringLiteral(", ")), places.join(QStringLiteral(", ")));
            const auto prepare = [this](const QString &text, Database::Statement &statement, QList<int> &sources) {
                statement = m_db.statement(text);
                for (const QString &name : statement.parameterNames())
                    sources.append(name == QLatin1String("p") ? -1 : name.mid(1).toInt());
                const int project = statement.parameterIndex(QStringLiteral("p"));
                if (project >= 0)
                    statement.bind(project, m_projectIndex);
            };
            prepare(def.deleteSql, def.deleteStatement, def.deleteSources);
            prepare(def.insertSql, def.insertStatement, def.insertSources);
        }
    } catch (const EntityFailure &f) {
        def = Definition();
        def.refused = f.text();
    }
    return *m_definitions.insert(index, def);
}

void MeasurementImport::insertMode(TMyXMLNode &entity, Definition &def)
{
    // Every value is read and checked before the first statement runs, so an
    // entity that fails on its values leaves the rows it would replace.
    QVariantList values;
    values.reserve(def.attributes.size() + def.fields.size());
    bool first = true;
    for (const Entry &e : def.attributes) {
        QString value = entity.GetAttribute(e.name);
        if (first && value.isEmpty())
            value = EmptyFirstAttribute;
        first = false;
        values.append(value);
    }
    for (const Entry &e : def.fields) {
        values.append(fieldValue(entity, e, def.intended).number);
        checkValue(e, values.constLast(), def.intended);
    }
    const auto run = [&](Database::Statement &statement, const QList<int> &sources, const QString &text) {
        for (int i = 0; i < sources.size(); ++i)
            if (sources.at(i) >= 0)
                statement.bind(i, values.at(sources.at(i)));
        m_lastStatement = text;
        statement.exec();
    };
    run(def.deleteStatement, def.deleteSources, def.deleteSql);
    try {
        run(def.insertStatement, def.insertSources, def.insertSql);
    } catch (const DbError &e) {
        if (!e.isKeyViolation())
            throw;
        keyViolation(def, values, e.message());
    }
}

void MeasurementImport::updateMode(TMyXMLNode &entity, const Definition &def)
{
    // All values first, then the statements: an entity that fails on a value
    // writes nothing.
    QVariantList values;
    values.reserve(def.steps.size());
    for (const Entry &e : def.steps) {
        if (e.attribute) {
            values.append(entity.GetAttribute(e.name));
            continue;
        }
        const FieldValue field = fieldValue(entity, e, e.intended);
        if (e.divideBy.isEmpty()) {
            values.append(field.number);
            checkValue(e, field.number, e.intended);
            continue;
        }
        qint64 dividend = 0;
        qint64 divisor = 0;
        try {
            dividend = parseInteger(field.text);
            divisor = parseInteger(e.divideBy);
        } catch (const Error &error) {
            throw EntityFailure(e.intended + LineBreak + error.message());
        }
        if (divisor == 0)
            throw EntityFailure(
                QStringLiteral("Dictionary field \"%1\" divides by zero (Dictionary index:%2)!").arg(e.name).arg(e.index));
        values.append(roundHalfEven(double(dividend) / double(divisor)));
        checkValue(e, values.constLast(), e.intended);
    }

    for (int i = 0; i < def.steps.size(); ++i) {
        const Entry &e = def.steps.at(i);
        const QVariantMap params{{QStringLiteral("p"), m_projectIndex}, {QStringLiteral("v"), values.at(i)}};
        if (e.add) {
            exec(e.zeroSql, params);
            exec(e.addSql, params);
        } else {
            exec(e.setSql, params);
        }
    }
}

// An imported value passes the rules a value typed into the table's window
// or given to add-row passes: a whole column takes a whole number that fits
// it, and the window's field rule holds (a count's range, a rate's range).
void MeasurementImport::checkValue(const Entry &e, const QVariant &value, const QString &statement)
{
    if (value.isNull())
        return;
    if (e.wholeNumber) {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < double(std::numeric_limits<int>::min())
            || d > double(std::numeric_limits<int>::max()))
            throw EntityFailure(statement + LineBreak
                                + QStringLiteral("'%1' is not a whole number (field %2)").arg(value.toString(), e.column));
    }
    for (const FieldDef *field : e.rules) {
        const QString problem = ValidateField(*field, value);
        if (!problem.isEmpty())
            throw EntityFailure(statement + LineBreak + field->title() + u' ' + problem);
    }
}

// The value of an INTFIELD or FLOATFIELD entry for the entity: its child
// element (anywhere below the entity), else the alternate element, else the
// default value. A zero may be replaced. The value must be a number.
MeasurementImport::FieldValue MeasurementImport::fieldValue(TMyXMLNode &entity, const Entry &entry, const QString &statement)
{
    TMyXMLNodeList &file = *m_file;
    QString text;
    QString tag = entry.name;
    if (!entry.name.isEmpty() && entity.FindChild(entry.name)) {
        const TMyXMLNode &found = *file.Current();
        bool zero = false;
        if (!entry.defaultForZero.isEmpty()) {
            try {
                zero = found.AsFloat(u'.') == 0;
            } catch (const Error &error) {
                throw EntityFailure(statement + LineBreak + error.message());
            }
        }
        if (!zero) {
            text = found.Value();
        } else {
            if (entry.defaultForZero.compare(QLatin1String("Requirement_Change_Rate"), Qt::CaseInsensitive) == 0) {
                text = requirementChangeRate();
                if (text.isEmpty())
                    throw EntityFailure(
                        QStringLiteral("Requirement_Change_Rate filed has no value, add something and repeat the import"));
            } else {
                text = entry.defaultForZero;
            }
            addLog(QStringLiteral("Dictionary field \"%1\" has zero value in import file %2, replaced by "
                                        "<<Default_For_Zero>> field (Fileindex:%3,Dictionay index:%4)!")
                             .arg(entry.name, m_fileName)
                             .arg(file.CurrentIndex())
                             .arg(entry.index));
        }
    } else if (!entry.alternate.isEmpty() && entity.FindChild(entry.alternate)) {
        text = file.Current()->Value();
        tag = entry.alternate;
        addLog(QStringLiteral("Dictionary field \"%1\" is missing from import file %2, alternate name %3 is used "
                                    "instead (Fileindex:%4,Dictionay index:%5)!")
                         .arg(entry.name, m_fileName, entry.alternate)
                         .arg(file.CurrentIndex())
                         .arg(entry.index));
    } else if (!entry.defaultValue.isEmpty()) {
        text = entry.defaultValue;
        addLog(QStringLiteral("Dictionary field \"%1\" is missing from import file %2, Default_Value=\"%3\" is used "
                                    "instead (Fileindex:%4,Dictionay index:%5)!")
                         .arg(entry.name, m_fileName, entry.defaultValue)
                         .arg(file.CurrentIndex())
                         .arg(entry.index));
    } else {
        throw EntityFailure(
            QStringLiteral("Dictionary field \"%1\" is missing from import file %2 (Fileindex:%3,Dictionay index:%4)!")
                .arg(entry.name, m_fileName)
                .arg(file.CurrentIndex())
                .arg(entry.index));
    }
    try {
        return {text, parseNumber(text, tag)};
    } catch (const Error &error) {
        throw EntityFailure(statement + LineBreak + error.message());
    }
}

// The current project's requirement change rate as text; empty when it has none.
QString MeasurementImport::requirementChangeRate()
{
    const QVariant rate = m_record
                              ? m_record->value(QStringLiteral("Requirement_Change_Rate"))
                              : m_db.scalar(QStringLiteral("select Requirement_Change_Rate from ProductProjects where Project_Index = :p"),
                                            {{QStringLiteral("p"), m_projectIndex}});
    if (!rate.isValid() || rate.isNull())
        return {};
    bool ok = false;
    const double value = rate.toDouble(&ok);
    return ok ? QString::number(value, 'g', 15) : rate.toString();
}

QString MeasurementImport::checkedTable(const QString &name, int dictionaryIndex)
{
    if (name.isEmpty() || !m_db.tableExists(name))
        throw EntityFailure(QStringLiteral("Dictionary table \"%1\" does not exist in the database (Dictionary index:%2)!")
                                .arg(name)
                                .arg(dictionaryIndex));
    const QString table = m_db.tableName(name);
    if (!m_columns.contains(table)) {
        QHash<QString, QString> columns;
        for (const ColumnInfo &c : m_db.columns(table))
            columns.insert(c.name.toUpper(), c.name);
        m_columns.insert(table, columns);
    }
    // Only tables of project rows: an import may change nothing but the
    // current project's rows.
    if (!m_columns.value(table).contains(ProjectIndexColumn.toUpper()))
        throw EntityFailure(QStringLiteral("Dictionary table \"%1\" holds no project rows (Dictionary index:%2)!")
                                .arg(name)
                                .arg(dictionaryIndex));
    return table;
}

QString MeasurementImport::checkedColumn(const QString &table, const QString &name, int dictionaryIndex)
{
    const QString column = m_columns.value(table).value(name.toUpper());
    if (column.isEmpty())
        throw EntityFailure(QStringLiteral("Dictionary field \"%1\" is not a column of table %2 (Dictionary index:%3)!")
                                .arg(name, table)
                                .arg(dictionaryIndex));
    if (column.compare(ProjectIndexColumn, Qt::CaseInsensitive) == 0)
        throw EntityFailure(QStringLiteral("Dictionary field \"%1\" of table %2 cannot be imported (Dictionary index:%3)!")
                                .arg(name, table)
                                .arg(dictionaryIndex));
    return column;
}

int MeasurementImport::exec(const QString &statement, const QVariantMap &params)
{
    m_lastStatement = statement;
    return m_db.exec(statement, params);
}

void MeasurementImport::keyViolation(const Definition &def, const QVariantList &values, const QString &engineMessage)
{
    QStringList names{QStringLiteral("project_index")};
    QStringList shown{QString::number(m_projectIndex)};
    for (const Entry &e : def.attributes)
        names.append(e.column);
    for (const Entry &e : def.fields)
        names.append(e.column);
    for (const QVariant &v : values)
        shown.append(logValue(v));
    addLog(QStringLiteral("<-------------- Insert error --------------"));
    addLog(QStringLiteral("insert into ") + def.table);
    addLog(QStringLiteral("\t\t(") + names.join(QStringLiteral(", ")) + u')');
    addLog(QStringLiteral("\t\tvalues"));
    addLog(QStringLiteral("\t\t(") + shown.join(QStringLiteral(", ")) + u')');
    addLog(QStringLiteral("------------------------------------------>"));
    if (!m_keyViolationReported) {
        m_keyViolationReported = true;
        m_statusBar.AddError(QStringLiteral("Insert error see: ") + m_logFile + u' ' + engineMessage, true);
    }
}

void MeasurementImport::entityError(const QString &text)
{
    m_result = false;
    addLog(text);
    if (!m_hasEntityError) {
        m_hasEntityError = true;
        m_firstEntityError = text;
    }
}

void MeasurementImport::failure(const QString &text)
{
    m_result = false;
    m_failure = text;
    addLog(text);
}

// A line of the import log. The log goes to its file as it grows, so that a
// file of millions of entities does not hold its log in memory; the first
// lines stay at hand as well.
void MeasurementImport::addLog(const QString &line)
{
    if (m_logLines++ == 0) {
        const QString first = QStringLiteral("Processed file: ") + m_fileName;
        m_log.append(first);
        if (!m_logDirectory.isEmpty()) {
            m_logOut = std::make_unique<QSaveFile>(m_logFile);
            if (!m_logOut->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
                m_logOut.reset(); // a log that cannot be written changes nothing of the import
        }
        m_logBuffer += (first + LineBreak).toUtf8();
    }
    if (m_log.size() < KeptLogLines)
        m_log.append(line);
    m_logBuffer += line.toUtf8();
    m_logBuffer += "\r\n";
    if (m_logBuffer.size() >= LogChunk)
        flushLog();
}

void MeasurementImport::flushLog()
{
    if (m_logOut && !writeAll(*m_logOut, m_logBuffer))
        m_logOut.reset(); // QSaveFile removes what it wrote
    m_logBuffer.clear();
}

void MeasurementImport::writeLog()
{
    if (m_logLines == 0)
        return;
    flushLog();
    if (m_logOut && m_logOut->commit())
        m_logWritten = true;
    m_logOut.reset();
}

} // namespace quorimet
