/*
 * Exercises the XML export and import of projects and productivity rows, plus the reading of file
 * headers and the bundled sample, against a database renewed for each test. A typical test fills
 * tables with awkward but rule-conforming values, takes a snapshot, exports, perhaps edits the
 * file's text, imports it and compares rows, messages and progress steps. The fixture's database,
 * prompter and status bar, the recording progress, the temporary folder and the settings are
 * shared by the tests of the class and set up again by init(). An answer to a question of the
 * import has to be queued before the import runs. Refusal tests also check that the stored rows
 * stay as they were.
 */
#include "table_fixture.h"

#include "database/data_module.h"
#include "database/database.h"
#include "estimation/calculation_engine.h"
#include "database/projects.h"
#include "estimation/productivity_interpolation.h"
#include "base/abort.h"
#include "base/errors.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "base/scripted_prompter.h"
#include "base/state_list.h"
#include "base/status_bar.h"
#include "base/user_settings.h"
#include "session/workspace.h"
#include "tables/factor_tables.h"
#include "tables/field_rules.h"
#include "tables/validation.h"
#include "xml/import_header.h"
#include "xml/my_xml_node_list.h"
#include "xml/productivity_interchange.h"
#include "xml/project_interchange.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Stands in for a progress display and counts instead of drawing. A test compares steps with total
// to see that an import announced exactly as many field elements as it then worked through.
class RecordingProgress : public Progress
{
public:
    // Resets the step count and the finished flag, so one object can serve several imports in a
    // row: after each of them the figures describe that import alone.
    void start(int t, const QString &c) override
    {
        total = t;
        caption = c;
        steps = 0;
        finished = false;
    }
    void step() override { ++steps; }
    void finish() override { finished = true; }

    // The value -1 means that start() has not run, which differs from an import that announced
    // zero steps.
    int total = -1;
    QString caption;
    int steps = 0;
    bool finished = false;
};

// A file that cannot be opened yields an empty array, the same as an empty file. Callers compare
// the result with expected text, so a missing export shows up as a mismatch there.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so a failed open leaves this helper and records
// the failure, but the calling test goes on to its next line. Truncate matters where a test writes
// an edited export back over its own file, since a shorter text would otherwise keep the old tail.
void writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Encodes each line as UTF-8 and ends it with CR LF, the last one included, which is how the
// exports end their lines. The expected text of the format tests can therefore be compared with a
// file as a whole.
QByteArray crlf(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines)
        out += line.toUtf8() + "\r\n";
    return out;
}

// Every row of a table belonging to a project, in insertion order, without
// the columns that the database assigns (the project index, Internal_Index).
QList<QVariantList> projectRows(Database &db, const QString &table, int project)
{
    // Ordering by rowid makes the comparison sensitive to row order: an import that stored the
    // right rows in another sequence would fail the tests that compare these lists.
    const Rows rows = db.query(QStringLiteral("select * from %1 where Project_Index = :p order by rowid").arg(table),
                               {{u"p"_s, project}});
    QList<QVariantList> out;
    for (const QVariantList &row : rows.rows) {
        QVariantList kept;
        for (int i = 0; i < row.size(); ++i) {
            const QString &column = rows.columns.at(i);
            // Both columns may differ after an import, because a project that is read back can get
            // a new index. Leaving them out is what allows rows from before and after to be
            // compared value by value.
            if (column == QLatin1String("Project_Index") || column == QLatin1String("Internal_Index"))
                continue;
            kept << row.at(i);
        }
        out << kept;
    }
    return out;
}

// Sorts by the four columns that tell productivity rows apart, so two lists are equal whenever the
// tables hold the same rows, whatever order they were inserted in.
QList<QVariantList> productivityRows(Database &db)
{
    return db
        .query(QStringLiteral("select * from Productivitys order by Productivity_Name, Productivity_Type, "
                              "Project_Type, Project_Technology"))
        .rows;
}

// Texts that broke files before: markup characters, quotes, an entity written
// by the user, characters outside ASCII. Cut to the column's width.
QString awkwardText(int width, int row)
{
    static const QStringList texts{
        QStringLiteral("Tom's \"<Best>\" & Co – Größe 東京 &amp; x"),
        QStringLiteral("a<b>&c\"d'e ÄÖÜ"),
        QStringLiteral("plain"),
    };
    // The leading number keeps the values of one column distinct from row to row, even where the
    // text after it repeats: rows 0 and 3 both take the first text but start with 0 and 3. Row 3
    // cut to 20 characters gives 3Tom's "<Best>" & Co, which still holds quotes, brackets and an
    // ampersand.
    QString text = QString::number(row) + texts.at(row % texts.size());
    if (width > 0)
        text = text.left(width).trimmed(); // blanks at the ends are lost on import
    return text;
}

// Picks a value by the column's kind: text where the column has a character width, a fraction for
// a FLOAT column, otherwise a whole number. Row 1 and column 2 give the integer -7 + 3 + 2 = -2,
// so negative numbers are covered as well.
QVariant awkwardValue(const ColumnInfo &column, int row, int col)
{
    if (column.charWidth > 0)
        return awkwardText(column.charWidth, row + col);
    if (column.declaredType.compare(QLatin1String("FLOAT"), Qt::CaseInsensitive) == 0) {
        // The list mixes a fraction without an exact binary form, one so small that it is written
        // with an exponent, a negative and a very large number, so that different branches of the
        // number format are used. Row 0 and column 1 take 1.5e-7.
        static const double values[] = {0.1, 1.5e-7, 12345.6789, -2.25, 1e20};
        return values[(row + col) % 5];
    }
    return qlonglong(-7 + 3 * row + col);
}

// A value that the field rules of the table's window accept, varied by row
// and column: a code of the column's code table, a number within the field's
// range. Invalid for a column that has no rule.
QVariant ruleAbidingValue(Database &db, const QString &table, const QString &column, int row, int col)
{
    // Works in three stages: the fixed sub type, then lookup fields whose key column is the one
    // asked for, then plain numeric fields with a range. Lookups go first because a code column
    // has to receive an existing code rather than a free number. An invalid QVariant tells
    // projectValue() to fall back on awkwardValue().
    const QList<FieldDef> *fields = windowFieldsOf(table);
    if (!fields)
        return {};
    // The sub type is pinned to one code, and the lookup below filters its code table by the same
    // code. The influence codes chosen for a row thus belong to the sub type stored beside them.
    if (column == QLatin1String("Influence_Sub_Type"))
        return QStringLiteral("FCPT");
    for (const FieldDef &f : *fields) {
        if (f.isLookup() && f.lookup.keyField == column) {
            QString statement = QStringLiteral("select %1 from %2").arg(f.lookup.keyColumn, f.lookup.table);
            if (!f.lookup.filterColumn.isEmpty())
                statement += QStringLiteral(" where %1 = 'FCPT'").arg(f.lookup.filterColumn);
            const Rows codes = db.query(statement);
            // The sum of row and column walks through the codes and wraps round at the end: with 4
            // codes, row 1 and column 5 take the code at position 2. The code table must hold at
            // least one row, as its size is the divisor.
            return codes.rows.at((row + col) % codes.rows.size()).at(0);
        }
    }
    for (const FieldDef &f : *fields) {
        if (f.name != column || f.isLookup())
            continue;
        if (f.kind == FieldKind::Integer) {
            // Counts up from the lower bound and wraps within the range, both ends included, hence
            // the + 1. For 0 to 99999999, row 1 and column 3 give 4; for a range of 0 to 1 the
            // same pair gives 0.
            if (const IntegerRange *range = integerRange(f.rule))
                return qlonglong(range->min + (row + col) % (range->max - range->min + 1));
            return {};
        }
        if (f.kind == FieldKind::Float) {
            if (const NumericRange *range = floatRange(f.rule)) {
                static const double fractions[] = {0.1, 1.5e-7, 0.33, 0.75, 1.0};
                // Scales a fraction into the range, so the result lies between its bounds and the
                // last fraction reaches the upper bound itself. For 0 to 100, row 0 and column 2
                // give 33. The fraction 1.5e-7 yields tiny values whose text needs an exponent.
                return range->min + (range->max - range->min) * fractions[(row + col) % 5];
            }
        }
    }
    return {};
}

// A value by the field rules takes precedence, since an import holds files to those rules and
// would refuse a row with a free awkward value in such a column.
QVariant projectValue(Database &db, const QString &table, const ColumnInfo &column, int row, int col)
{
    const QVariant valid = ruleAbidingValue(db, table, column.name, row, col);
    return valid.isValid() ? valid : awkwardValue(column, row, col);
}

// Fills one project's rows in every project table, every column set except
// one left null in the first row; the values are awkward where the field
// rules allow it.
int makeProject(Database &db, const QString &name, int rowsPerTable = 2)
{
    // The column names, the placeholders and the bound values grow in step, so each listed column
    // has its own parameter. The names come from the database, which lets a column added to the
    // table take part in the round trips without a change here.
    QVariantMap record{{u"n"_s, name}};
    QStringList columns{QStringLiteral("Project_Name")};
    QStringList values{QStringLiteral(":n")};
    int c = 0;
    for (const ColumnInfo &column : db.columns(QStringLiteral("ProductProjects"))) {
        if (column.name == QLatin1String("Project_Index") || column.name == QLatin1String("Project_Name"))
            continue;
        if (column.name == QLatin1String("Planned_Coverage_Rate"))
            continue; // stays null
        const QString p = QStringLiteral("c%1").arg(c++);
        columns << column.name;
        values << u':' + p;
        // The counter was already raised when the parameter name was built, so the value bound as
        // c0 is the one for column 1, the value bound as c1 the one for column 2, and so on.
        record.insert(p, projectValue(db, QStringLiteral("ProductProjects"), column, 0, c));
    }
    db.exec(QStringLiteral("insert into ProductProjects (%1) values (%2)").arg(columns.join(u','), values.join(u',')),
            record);
    // The index is looked up by name, so a test that makes several projects in one database has to
    // give them different names.
    const int project
        = db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = :n"), {{u"n"_s, name}})
              .toInt();

    // The project table is the first of the exported tables and its record is stored already; the
    // remaining tables get their rows here, tied to it by the project index.
    const QStringList tables = ProjectInterchange::exportedTables().mid(1);
    for (const QString &table : tables) {
        for (int r = 0; r < rowsPerTable; ++r) {
            QStringList cols{QStringLiteral("Project_Index")};
            QStringList vals{QStringLiteral(":project")};
            QVariantMap params{{u"project"_s, project}};
            int k = 0;
            const QList<ColumnInfo> info = db.columns(table);
            for (int i = 0; i < info.size(); ++i) {
                const ColumnInfo &column = info.at(i);
                if (column.name == QLatin1String("Project_Index") || column.autoIncrement)
                    continue;
                // The last column of the first row is not listed in the insert and so stays null.
                // The export writes no element for a null field, and the round trips show that it
                // comes back as null. With one row per table, that single row carries the gap.
                if (r == 0 && i == info.size() - 1)
                    continue; // one null field per table
                const QString p = QStringLiteral("v%1").arg(k++);
                cols << column.name;
                vals << u':' + p;
                params.insert(p, projectValue(db, table, column, r, i));
            }
            db.exec(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(u','), vals.join(u',')),
                    params);
        }
    }
    return project;
}

// Collects the project's rows of each exported table, keyed by table name. Since projectRows()
// leaves out the indexes, the snapshot of a project and that of its imported copy are equal when
// the import lost nothing, even if the copy has another index.
QMap<QString, QList<QVariantList>> snapshot(Database &db, int project)
{
    QMap<QString, QList<QVariantList>> all;
    for (const QString &table : ProjectInterchange::exportedTables())
        all.insert(table, projectRows(db, table, project));
    return all;
}

// Inserts one experience row. The person-months are a QVariant so that a test can pass a null and
// see how a missing field is exported and read back.
void addProductivity(Database &db, const QString &name, const QString &unit, const QString &type, const QString &tech,
                     int units, const QVariant &pm, int months, int costs)
{
    db.exec(QStringLiteral("insert into Productivitys (Productivity_Name, Productivity_Type, Project_Type, "
                           "Project_Technology, Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs) "
                           "values (:a, :b, :c, :d, :e, :f, :g, :h)"),
            {{u"a"_s, name}, {u"b"_s, unit}, {u"c"_s, type}, {u"d"_s, tech}, {u"e"_s, units}, {u"f"_s, pm}, {u"g"_s, months}, {u"h"_s, costs}});
}

// The path is built at compile time from the source directory, so the tests read the sample in the
// source tree and not an installed copy.
QString sampleFile()
{
    return QStringLiteral(QUORIMET_SOURCE_DIR "/data/SampleProductivity.xml");
}

} // namespace

// Each group of tests leans on the small helpers at the top: exportProject() writes into the
// test's own folder, importProject() reads back, and context() bundles the fixture for the
// file-level calls. Tests that need the new project's index or the hook for the current project
// create a ProjectInterchange of their own instead of calling importProject().
class TestInterchange : public QObject
{
    Q_OBJECT

private:
    TableFixture m_f;
    RecordingProgress m_progress;
    // Declared before the settings, whose file lies in this folder, so on destruction the settings
    // object goes first and the folder after it.
    std::unique_ptr<QTemporaryDir> m_files;
    std::unique_ptr<UserSettings> m_settings;

    QString path(const QString &name) const { return m_files->filePath(name); }

    ImportFileContext context() { return {m_f.db, m_f.prompter, m_progress, m_f.statusBar, *m_settings}; }

    // The name has to be that of the project's own record, because an import looks in the file for
    // the record of the project named in the root element and refuses a file without it.
    QString exportProject(int project, const QString &name, const QString &file)
    {
        ProjectInterchange(m_f.db, m_f.prompter, m_progress).ExportProject(path(file), project, name);
        return path(file);
    }

    // Returns whether the import succeeded and hands out its message when the caller passes a
    // string. The interchange object ends with the call, so the index of the imported project has
    // to be looked up in the database afterwards.
    bool importProject(const QString &file, QString *message)
    {
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        const Result result = interchange.ImportProject(file);
        if (message)
            *message = result.message;
        return result.ok;
    }

    // Use-case experience of the projects below (DEVL, PROC).
    void addUseCaseExperience()
    {
        // Two experience rows for the same type and technology, 10 units with 2 person-months and
        // 100 units with 10, give the estimate two points to work from. They are not part of a
        // project file, so a test that renews the database has to add them again.
        addProductivity(m_f.db, QStringLiteral("Small"), u"UCPT"_s, u"DEVL"_s, u"PROC"_s, 10, 2.0, 3, 20);
        addProductivity(m_f.db, QStringLiteral("Large"), u"UCPT"_s, u"DEVL"_s, u"PROC"_s, 100, 10.0, 6, 100);
    }

    // A project sized in use-case points: three use cases and two actors.
    int makeUseCaseProject(const QString &name)
    {
        addUseCaseExperience();
        // Type and technology match the rows of addUseCaseExperience(), and the change and
        // overhead rates are zero, so the estimate of this project rests on its use cases, its
        // actors and that experience.
        m_f.db.exec(QStringLiteral("insert into ProductProjects (Project_Name, Product_Type, Project_Type, "
                                   "Project_Technology, Requirement_Change_Rate, Overhead_Rate) "
                                   "values (:n, 'PC', 'DEVL', 'PROC', 0, 0)"),
                    {{u"n"_s, name}});
        const int project = int(m_f.db.lastInsertId());
        const struct {
            const char *name;
            int inputs;
            int outputs;
        } useCases[] = {{"Sell", 2, 1}, {"Refund", 3, 3}, {"Report", 6, 4}};
        for (const auto &u : useCases)
            m_f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Use_Case_Type, Nr_Inputs, "
                                       "Nr_Outputs, Nr_Steps, Change_Rate) values (:p, :n, 'ONLI', :i, :o, 4, 1)"),
                        {{u"p"_s, project}, {u"n"_s, QString::fromLatin1(u.name)}, {u"i"_s, u.inputs}, {u"o"_s, u.outputs}});
        m_f.db.exec(QStringLiteral("insert into Actors (Project_Index, Actor_Name, Actor_Type) values "
                                   "(:p, 'Clerk', 'REAL'), (:p, 'Bank', 'PROG')"),
                    {{u"p"_s, project}});
        return project;
    }

    // Use case points, effort and cost of a use-case estimate of the project;
    // empty when the run stopped.
    QList<double> useCaseEstimate(int project)
    {
        StateList stateList;
        CalculationEngine engine;
        CalculationContext ctx{m_f.db, m_f.statusBar, m_f.prompter, stateList, *m_settings, {}, {}, {}, {}, {}, {}};
        // Lets the engine ask for default influence rows of the size method it is working with;
        // they are added to the project being estimated and not to a fixed one.
        ctx.giveDefaultInfluenceRows = [&](const QString &subType) { giveDefaultInfluenceRows(m_f.db, project, subType); };
        // runAction() reports a stopped calculation by returning false. The empty list it turns
        // into here is what callers test, since a real result has three numbers.
        if (!runAction(m_f.prompter, [&] { engine.Calculate(ctx, project, QStringLiteral("UCPT")); }))
            return {};
        using V = CalculationState::Value;
        const CalculationState &state = engine.state();
        return {state.value(V::UseCasePoints), state.value(V::MinimumEffort), state.value(V::MinimumCost)};
    }

private Q_SLOTS:
    // The template database is built once for the whole run; init() then takes a fresh database
    // for each test, which spares building the schema again every time.
    void initTestCase() { QVERIFY(m_f.buildTemplate()); }

    void init()
    {
        // The order matters: path() reads the folder, so the new folder has to exist before the
        // settings file is named inside it. Replacing the folder object also removes the files of
        // the test before, and the progress goes back to its state before any start.
        m_f.fresh();
        m_files = std::make_unique<QTemporaryDir>();
        m_settings = std::make_unique<UserSettings>(path(QStringLiteral("user.ini")));
        m_progress = RecordingProgress();
    }

    // --- number format ----------------------------------------------------

    void floatFormat_data()
    {
        // Each row pairs a number with the exact text of the export. The cases sit on both sides
        // of the limits: 0.00001 is written plainly while 0.000001 takes an exponent, and 15
        // integer digits are written out while 16 are not.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 1.0 << "1";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("negative") << -2.25 << "-2.25";
        // Fifteen digits where they read back as the same number, up to
        // seventeen where they do not: a value survives the round trip.
        QTest::newRow("binary noise kept") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("a third") << 1.0 / 3.0 << "0.3333333333333333";
        QTest::newRow("two thirds") << 2.0 / 3.0 << "0.6666666666666666";
        QTest::newRow("a weighted factor: 39/7") << 39.0 / 7.0 << "5.571428571428571";
        // Fifteen threes are a different double from 1.0 / 3.0, which needs sixteen. The two cases
        // together show that the writer uses fifteen digits when they read back as the same
        // number, and does not round a third down to them.
        QTest::newRow("read from 15 digits, written as read") << 0.333333333333333 << "0.333333333333333";
        QTest::newRow("smallest without exponent") << 0.00001 << "0.00001";
        QTest::newRow("below 0.00001") << 0.000001 << "1E-6";
        QTest::newRow("small with fraction") << 1.5e-7 << "1.5E-7";
        QTest::newRow("15 integer digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("16 integer digits") << 1e15 << "1E15";
        QTest::newRow("large") << 1.25e20 << "1.25E20";
        // Doubles of this size lie 2 apart, so the odd literal is stored as 12345678901234568. The
        // expected text ends in 8 for that reason, not because the writer rounds it.
        QTest::newRow("17 digits") << 12345678901234567.0 << "1.2345678901234568E16";
        QTest::newRow("trailing zeros") << 1200.0 << "1200";
        QTest::newRow("fraction") << 12345.6789 << "12345.6789";
    }

    void floatFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        // Checks both directions: the writer has to give the expected text, and that text has to
        // read back as the number in the C locale, where the decimal sign is a point.
        QCOMPARE(interchange::formatFloat(value), text);
        QCOMPARE(QLocale::c().toDouble(text), value);
    }

    // --- exact line formats -------------------------------------------------

    void projectFileLines()
    {
        // The values are chosen for the escaping and the number format: quotes in the name, markup
        // characters and an umlaut in the long name, and a rate that needs an exponent. The
        // columns left out are null, and none of them may show up in the expected lines.
        m_f.db.exec(
            QStringLiteral("insert into ProductProjects (Project_Name, Product_Name_Long, Maximum_Effort, "
                           "Requirement_Change_Rate, Overhead_Rate) values ('Demo \"1\"', :long, 12, 0.25, 1.5e-7)"),
            {{u"long"_s, QStringLiteral("A<B & C's >ü")}});
        const int p = int(m_f.db.lastInsertId());
        m_f.db.exec(QStringLiteral("insert into Components (Project_Index, Component_Name, Nr_Locs, Change_Rate) "
                                   "values (:p, 'Main', 1200, 1)"),
                    {{u"p"_s, p}});
        m_f.db.exec(
            QStringLiteral("insert into Qualitys (Project_Index, Quality_Name, Weight, Median_Score, System_Field) "
                           "values (:p, 'Usability', 5, 0.5, 0)"),
            {{u"p"_s, p}});
        // Rows of another project are not exported.
        m_f.db.exec(QStringLiteral("insert into Risks (Project_Index, Risk_Name) values (:p, 'Other')"),
                    {{u"p"_s, p + 1}});

        const QString file = exportProject(p, QStringLiteral("Demo \"1\""), QStringLiteral("demo.xml"));
        // Spells out the bytes of a project file. Quotes, the less-than sign and ampersands are
        // escaped in element text, while the apostrophe, the greater-than sign and ü stay as they
        // are. The project index is not written, as it is assigned anew on import.
        QStringList expected{
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"),
            QStringLiteral("<!--DOCTYPE QUORIMET_PROJECT SYSTEM \"Quorimet_Project.xsd\"-->"),
            QStringLiteral("<EXPORTED_PROJECT Project_Name=\"Demo &quot;1&quot;\">"),
            QStringLiteral("<QUORIMET_DATATABLE Name=\"ProductProjects.db\">"),
            QStringLiteral("<ROW>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Name\" Type=\"string\">Demo &quot;1&quot;</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Product_Name_Long\" Type=\"string\">A&lt;B &amp; C's >ü</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Maximum_Effort\" Type=\"integer\">12</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Requirement_Change_Rate\" Type=\"float\">0.25</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Overhead_Rate\" Type=\"float\">1.5E-7</DATAFIELD>"),
            QStringLiteral("</ROW>"),
            QStringLiteral("</QUORIMET_DATATABLE>"),
            QStringLiteral("<QUORIMET_DATATABLE Name=\"Actors.db\">"),
            QStringLiteral("</QUORIMET_DATATABLE>"),
            QStringLiteral("<QUORIMET_DATATABLE Name=\"Components.db\">"),
            QStringLiteral("<ROW>"),
            QStringLiteral("<DATAFIELD Name=\"Component_Name\" Type=\"string\">Main</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Locs\" Type=\"integer\">1200</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Change_Rate\" Type=\"float\">1</DATAFIELD>"),
            QStringLiteral("</ROW>"),
            QStringLiteral("</QUORIMET_DATATABLE>"),
        };
        // Tables without rows of this project still appear, as an empty pair of tags, so a file
        // lists all exported tables in a fixed order whatever the project holds.
        for (const QString &table :
             {QStringLiteral("Influences.db"), QStringLiteral("Interfaces.db"), QStringLiteral("Objects.db")})
            expected << QStringLiteral("<QUORIMET_DATATABLE Name=\"%1\">").arg(table)
                     << QStringLiteral("</QUORIMET_DATATABLE>");
        expected << QStringLiteral("<QUORIMET_DATATABLE Name=\"Qualitys.db\">") << QStringLiteral("<ROW>")
                 << QStringLiteral("<DATAFIELD Name=\"Quality_Name\" Type=\"string\">Usability</DATAFIELD>")
                 << QStringLiteral("<DATAFIELD Name=\"Weight\" Type=\"integer\">5</DATAFIELD>")
                 << QStringLiteral("<DATAFIELD Name=\"Median_Score\" Type=\"float\">0.5</DATAFIELD>")
                 << QStringLiteral("<DATAFIELD Name=\"System_Field\" Type=\"integer\">0</DATAFIELD>")
                 << QStringLiteral("</ROW>") << QStringLiteral("</QUORIMET_DATATABLE>");
        for (const QString &table : {QStringLiteral("Resources.db"), QStringLiteral("Risks.db"),
                                     QStringLiteral("TestCases.db"), QStringLiteral("Use_Cases.db")})
            expected << QStringLiteral("<QUORIMET_DATATABLE Name=\"%1\">").arg(table)
                     << QStringLiteral("</QUORIMET_DATATABLE>");
        expected << QStringLiteral("</EXPORTED_PROJECT>");
        QCOMPARE(QString::fromUtf8(readAll(file)), QString::fromUtf8(crlf(expected)));
    }

    void productivityFileLines()
    {
        addProductivity(m_f.db, QStringLiteral("P1 <&\">"), u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        // The second row has no person-months, so its Nr_Person_Months element is missing from the
        // expected lines, while the first row shows it as a float.
        addProductivity(m_f.db, QStringLiteral("P2"), u"FCPT"_s, u"PROT"_s, u"RELA"_s, 100, QVariant(), 3, 30);
        const QString file = path(QStringLiteral("prod.xml"));
        // Name and size unit are written as KEYFIELD and the remaining columns as DATAFIELD. The
        // difference matters on import: the key fields decide which stored rows a file row
        // replaces when the table is not cleared.
        ProductivityInterchange().ExportProductivity(m_f.db, file);
        const QStringList expected{
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"),
            QStringLiteral("<!--DOCTYPE QUORIMET_PRODUCTIVITY SYSTEM \"Quorimet_Productivity.xsd\"-->"),
            QStringLiteral("<QUORIMET_PRODUCTIVITY_TABLE Name=\"Productivitys.db\">"),
            QStringLiteral("<ROW>"),
            QStringLiteral("<KEYFIELD Name=\"Productivity_Name\" Type=\"string\">P1 &lt;&amp;&quot;></KEYFIELD>"),
            QStringLiteral("<KEYFIELD Name=\"Productivity_Type\" Type=\"string\">KLOC</KEYFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Type\" Type=\"string\">DEVL</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Technology\" Type=\"string\">OOPD</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Units\" Type=\"integer\">10</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Person_Months\" Type=\"float\">25.5</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Calender_Months\" Type=\"integer\">7</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Total_Costs\" Type=\"integer\">255</DATAFIELD>"),
            QStringLiteral("</ROW>"),
            QStringLiteral("<ROW>"),
            QStringLiteral("<KEYFIELD Name=\"Productivity_Name\" Type=\"string\">P2</KEYFIELD>"),
            QStringLiteral("<KEYFIELD Name=\"Productivity_Type\" Type=\"string\">FCPT</KEYFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Type\" Type=\"string\">PROT</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Technology\" Type=\"string\">RELA</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Units\" Type=\"integer\">100</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Nr_Calender_Months\" Type=\"integer\">3</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Total_Costs\" Type=\"integer\">30</DATAFIELD>"),
            QStringLiteral("</ROW>"),
            QStringLiteral("</QUORIMET_PRODUCTIVITY_TABLE>"),
        };
        QCOMPARE(QString::fromUtf8(readAll(file)), QString::fromUtf8(crlf(expected)));
    }

    // --- project round trip -------------------------------------------------

    void projectRoundTripIntoEmptyDatabase()
    {
        const QString name = awkwardText(40, 0);
        const int project = makeProject(m_f.db, name);
        const auto before = snapshot(m_f.db, project);
        const QString file = exportProject(project, name, QStringLiteral("p.xml"));

        m_f.fresh(); // an empty database
        // Another project takes the first index of the new database, so an import that reused the
        // index from the old one, or assumed the first, would mix the two projects or fail.
        m_f.addProject(QStringLiteral("Someone else")); // takes the first index
        int current = -1;
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        // The hook has to report the same index that the import returns, since callers use it to
        // switch to the new project.
        interchange.onCurrentProject = [&](int index) { current = index; };
        const Result result = interchange.ImportProject(file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(m_f.prompter.messages().isEmpty()); // nothing to overwrite, nothing asked

        const int imported = interchange.importedProjectIndex();
        QVERIFY(imported >= 0);
        QCOMPARE(current, imported);
        QCOMPARE(m_f.db
                     .scalar(QStringLiteral("select Project_Name from ProductProjects where Project_Index = :p"),
                             {{u"p"_s, imported}})
                     .toString(),
                 name);
        const auto after = snapshot(m_f.db, imported);
        for (const QString &table : ProjectInterchange::exportedTables()) {
            // Guards the comparison below: two empty tables would be equal and prove nothing, so
            // makeProject() must have filled every exported table.
            QVERIFY2(!before.value(table).isEmpty(), qPrintable(table));
            QCOMPARE(after.value(table), before.value(table));
        }

        // Every field element was one step of the progress.
        QCOMPARE(m_progress.caption, QStringLiteral("Importing ") + file);
        QCOMPARE(m_progress.steps, m_progress.total);
        QVERIFY(m_progress.total > 0);
        QVERIFY(m_progress.finished);
    }

    // A file as the export writes it is read node by node; one that is laid
    // out otherwise (here with comments and a stray text the reading drops) is
    // read as a whole document. Both store the same rows with the same steps.
    void fileReadNodeByNodeStoresWhatTheWholeDocumentGives_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("comment after the project element") << "comment";
        QTest::newRow("text in a row") << "text";
        QTest::newRow("line feeds only, indented") << "layout";
    }

    void fileReadNodeByNodeStoresWhatTheWholeDocumentGives()
    {
        // Each change leaves the data as it is but breaks the exact layout of an export. The
        // comment is put before every table, the stray text before every end of a row, and the
        // layout case swaps CR LF for a line feed with three blanks of indentation.
        QFETCH(QString, change);
        const QString name = awkwardText(20, 3);
        const int project = makeProject(m_f.db, name, 3);
        const QString file = exportProject(project, name, QStringLiteral("p.xml"));
        QString text = QString::fromUtf8(readAll(file));
        if (change == u"comment")
            text.replace(QLatin1String("<QUORIMET_DATATABLE"), QLatin1String("<!-- a table --><QUORIMET_DATATABLE"));
        else if (change == u"text")
            text.replace(QLatin1String("</ROW>"), QLatin1String("stray</ROW>"));
        else
            text.replace(QLatin1String("\r\n<"), QLatin1String("\n   <"));
        const QString other = path(QStringLiteral("other.xml"));
        writeAll(other, text.toUtf8());

        QList<QMap<QString, QList<QVariantList>>> stored;
        QList<int> steps;
        // Both files go into a fresh database, so no overwrite question comes up and neither
        // import can lean on rows of the other. The progress starts again with each import, which
        // makes the two step counts comparable.
        for (const QString &source : {file, other}) {
            m_f.fresh();
            ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
            const Result result = interchange.ImportProject(source);
            QVERIFY2(result.ok, qPrintable(result.message));
            stored << snapshot(m_f.db, interchange.importedProjectIndex());
            steps << m_progress.steps;
            QCOMPARE(m_progress.steps, m_progress.total);
        }
        // Without this check the comparison would also pass if both ways of reading had stored
        // nothing.
        QVERIFY(!stored.first().value(QStringLiteral("Risks.db")).isEmpty());
        QCOMPARE(stored.at(1), stored.at(0));
        QCOMPARE(steps.at(1), steps.at(0));
    }

    // A file beyond the whole document's limit imports when it is laid out as
    // the export writes it: here an export with a hole of 2.2 GB of NUL bytes
    // between two elements (control characters that make no text), kept
    // sparse so that it takes no room on the disk. Laid out otherwise, such
    // a file is refused with the reason.
    void fileLargerThanTheDocumentLimitImports()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Large"), 2);
        const auto before = snapshot(m_f.db, project);
        const QString file = exportProject(project, QStringLiteral("Large"), QStringLiteral("p.xml"));
        const QByteArray text = readAll(file);
        // The cut lies just before the first table, after the opening tag of the project. What is
        // put there stands between two elements and not inside a value.
        const qsizetype cut = text.indexOf("<QUORIMET_DATATABLE");
        QVERIFY(cut > 0);
        // 2200000000 bytes is more than a signed 32-bit number can count (2147483647), so
        // positions in this file only fit into 64-bit offsets.
        constexpr qint64 Hole = qint64(2200) * 1000 * 1000;
        // Writes the head, seeks past the end and writes the rest; a file system with sparse files
        // keeps no blocks for the gap, which reads as NUL bytes. The result is returned as a bool
        // because QVERIFY cannot be used in a lambda that returns a value.
        const auto writeWithHole = [&](const QString &target, const QByteArray &head) {
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly) || out.write(head) != head.size() || !out.seek(head.size() + Hole))
                return false;
            return out.write(text.mid(cut)) == text.size() - cut;
        };
        const QString large = path(QStringLiteral("large.xml"));
        QVERIFY(writeWithHole(large, text.left(cut)));
        QVERIFY(QFileInfo(large).size() > TMyXMLNodeList::MaxDocumentSize);
        struct stat status{};
        QVERIFY(stat(QFile::encodeName(large).constData(), &status) == 0);
        // The block count is in units of 512 bytes whatever the file system's own block size. More
        // than 64 MiB, or 131072 such units, means that the gap was really written to disk; the
        // file is then removed at once and the test skipped.
        if (qint64(status.st_blocks) * 512 > (qint64(64) << 20)) {
            QFile::remove(large);
            QSKIP("the file system of the temporary folder keeps no sparse files");
        }

        // The stored project is made poorer than the file, so the comparison after the import
        // shows that the rows came from the large file and were not simply left alone.
        m_f.db.exec(QStringLiteral("delete from Risks where Project_Index = :p"), {{u"p"_s, project}});
        m_f.prompter.queueAnswer(true);
        QString message;
        QVERIFY2(importProject(large, &message), qPrintable(message));
        const int imported = m_f.db.scalar(QStringLiteral("select Project_Index from ProductProjects where Project_Name = 'Large'")).toInt();
        QCOMPARE(snapshot(m_f.db, imported), before);

        const QString other = path(QStringLiteral("other.xml"));
        // The same hole after a comment: the layout now differs from an export, so the file would
        // have to be read as a whole, which its size rules out. The refusal has to name the limit
        // and quote the piece that did not fit the layout.
        QVERIFY(writeWithHole(other, text.left(cut) + "<!-- a comment -->"));
        QVERIFY(!importProject(other, &message));
        QVERIFY2(message.startsWith(QStringLiteral("This file is too large to be read as a whole")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("a comment")), qPrintable(message));
        QFile::remove(large);
        QFile::remove(other);
    }

    // The keys of thousands of rows, the table of seen keys grown many
    // times: no clash where there is none, and the first real one is found.
    void keyClashAmongManyRows()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Many"), 1);
        {
            // One transaction spans the inserts, so the 3000 rows are not committed one by one,
            // and the inner block ends it before the export reads them.
            Database::Transaction transaction(m_f.db);
            for (int i = 0; i < 3000; ++i)
                m_f.db.exec(QStringLiteral("insert into Use_Cases (Project_Index, Use_Case_Name, Use_Case_Type) values (:p, :n, 'ONLI')"),
                            {{u"p"_s, project}, {u"n"_s, QStringLiteral("Case %1").arg(i)}});
            transaction.commit();
        }
        const QString file = exportProject(project, QStringLiteral("Many"), QStringLiteral("many.xml"));
        m_f.prompter.queueAnswer(true);
        QString message;
        // The clean file has to pass first. A false clash among the many distinct keys would show
        // here, before the doubled row is added.
        QVERIFY2(importProject(file, &message), qPrintable(message));

        QString text = QString::fromUtf8(readAll(file));
        // Searches forward for the row's name and then back for the start of its element. The 8
        // added to the end covers the six characters of the closing tag and the CR LF behind it,
        // so the copied row is complete with its line end.
        const qsizetype start = text.lastIndexOf(QLatin1String("<ROW>"), text.indexOf(QLatin1String(">Case 2000<")));
        const qsizetype end = text.indexOf(QLatin1String("</ROW>"), start) + 8;
        QVERIFY(text.mid(start, end - start).contains(QLatin1String(">Case 2000<")));
        // The last closing table tag belongs to Use_Cases, the final table of an export, so the
        // copy lands in the same table as its original but about a thousand rows away from it.
        text.insert(text.lastIndexOf(QLatin1String("</QUORIMET_DATATABLE>")), text.mid(start, end - start));
        const QString twice = path(QStringLiteral("twice.xml"));
        writeAll(twice, text.toUtf8());
        QVERIFY(!importProject(twice, &message));
        QCOMPARE(message, QStringLiteral("Key violation.\r\nThe file holds two rows of Use_Cases with the key Case 2000"));
    }

    void textValuesSurviveTheRoundTrip_data()
    {
        // Covers the texts that plain XML text would not bring back unchanged: blanks and tabs at
        // the ends, the three kinds of line break, and texts that already look like references.
        // The latter must not be decoded once too often.
        QTest::addColumn<QString>("value");
        QTest::newRow("leading blanks") << "  two before";
        QTest::newRow("trailing blanks") << "two after  ";
        QTest::newRow("a tab at the start") << "\tindented";
        QTest::newRow("a line feed") << "first\nsecond";
        QTest::newRow("CR LF") << "first\r\nsecond";
        QTest::newRow("a lone CR") << "first\rsecond";
        QTest::newRow("a reference as text") << "&#10; stays text";
        QTest::newRow("an entity as text") << "&amp; and & and <tag>";
        QTest::newRow("blanks only") << "   ";
    }

    // The reader trims element text and makes line breaks CR LF; the export
    // writes what it would not keep as character references, and the import
    // reads them back: the value after the round trip is the value before.
    void textValuesSurviveTheRoundTrip()
    {
        QFETCH(QString, value);
        const int project = makeProject(m_f.db, QStringLiteral("Texts"), 1);
        // The value is written straight into the database, past the field checks of the
        // application, so that exactly these characters reach the export.
        m_f.db.exec(QStringLiteral("update ProductProjects set Product_Name_Long = :v where Project_Index = :p"),
                    {{u"v"_s, value}, {u"p"_s, project}});
        const QString file = exportProject(project, QStringLiteral("Texts"), QStringLiteral("texts.xml"));
        m_f.fresh();
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        const Result result = interchange.ImportProject(file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(m_f.db
                     .scalar(QStringLiteral("select Product_Name_Long from ProductProjects where Project_Index = :p"),
                             {{u"p"_s, interchange.importedProjectIndex()}})
                     .toString(),
                 value);
    }

    void reimportOverwritesAfterConfirmation()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Twice"));
        // A second project, not in the file, shows that the overwrite clears rows by project and
        // does not empty whole tables.
        const int other = makeProject(m_f.db, QStringLiteral("Bystander"), 1);
        const auto before = snapshot(m_f.db, project);
        const auto bystander = snapshot(m_f.db, other);
        const QString file = exportProject(project, QStringLiteral("Twice"), QStringLiteral("twice.xml"));

        m_f.prompter.queueAnswer(true);
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        const Result result = interchange.ImportProject(file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(m_f.prompter.texts(), QStringList{QStringLiteral("Project Twice already exists , overwrite ?")});
        const int imported = interchange.importedProjectIndex();
        // The overwrite does not reuse the old record: the project comes back under a new index.
        // Code that keeps the index of the current project therefore has to take the new one after
        // an import.
        QVERIFY(imported != project);
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from ProductProjects where Project_Name = 'Twice'")), 1);
        for (const QString &table : ProjectInterchange::exportedTables()) {
            QCOMPARE(projectRows(m_f.db, table, imported), before.value(table));
            // The rows under the old index have to be gone in every exported table; a left-over
            // row would belong to a project that no longer exists.
            QVERIFY2(projectRows(m_f.db, table, project).isEmpty(), qPrintable(table));
        }
        // Rows of tables the file does not carry go with the old project too.
        QVERIFY(projectRows(m_f.db, QStringLiteral("Actors"), project).isEmpty());
        QCOMPARE(snapshot(m_f.db, other), bystander);
    }

    // A use-case estimate counts the project's actors, so a project must come
    // back with them: into another database, and over itself, where the file's
    // actors replace those the project has since gained.
    void roundTripKeepsTheUseCaseEstimate_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("into an empty database") << false;
        QTest::newRow("over the same project") << true;
    }

    void roundTripKeepsTheUseCaseEstimate()
    {
        QFETCH(bool, overwrite);
        const int project = makeUseCaseProject(QStringLiteral("Tickets"));
        const QList<double> before = useCaseEstimate(project);
        QVERIFY(!before.isEmpty());
        const QString file = exportProject(project, QStringLiteral("Tickets"), QStringLiteral("tickets.xml"));

        if (overwrite) {
            // The extra actor is added after the export, so it is not in the file. The estimate
            // must change with it; otherwise the comparison at the end could not tell whether the
            // import had removed it.
            m_f.db.exec(QStringLiteral("insert into Actors (Project_Index, Actor_Name, Actor_Type) "
                                       "values (:p, 'Late', 'REAL')"),
                        {{u"p"_s, project}});
            QVERIFY(useCaseEstimate(project) != before); // the new actor counts
            m_f.prompter.queueAnswer(true);
        } else {
            m_f.fresh();
            // The renewed database has no experience rows, and the project file does not carry
            // them. Without adding them again the estimate after the import would lack its basis.
            addUseCaseExperience();
        }
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        const Result result = interchange.ImportProject(file);
        QVERIFY2(result.ok, qPrintable(result.message));
        const int imported = interchange.importedProjectIndex();
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Actors where Project_Index = :p"), {{u"p"_s, imported}}), 2);
        // Exactly: the weighted factors (13/14 of a rating) travel to the last bit.
        const QList<double> after = useCaseEstimate(imported);
        QCOMPARE(after.size(), before.size());
        // The values are compared with == on purpose. QCOMPARE on doubles allows a small tolerance
        // and would hide a factor that lost its last digits in the file. The message prints 17
        // digits for the same reason.
        for (int i = 0; i < before.size(); ++i)
            QVERIFY2(after.at(i) == before.at(i),
                     qPrintable(QStringLiteral("%1: %2, not %3").arg(i).arg(after.at(i), 0, 'g', 17).arg(before.at(i), 0, 'g', 17)));
        // Nothing of the replaced project stays behind under its old index.
        if (overwrite)
            QCOMPARE(m_f.count(QStringLiteral("select count(*) from Actors where Project_Index = :p"), {{u"p"_s, project}}),
                     0);
    }

    // A file written before actors travelled has no Actors table: it still
    // imports, and over an existing project it leaves none of its old actors.
    void fileWithoutActorsReplacesTheOldActors()
    {
        const int project = makeUseCaseProject(QStringLiteral("Older"));
        const QString file = exportProject(project, QStringLiteral("Older"), QStringLiteral("older.xml"));
        QString text = QString::fromUtf8(readAll(file));
        const QString actors = QStringLiteral("<QUORIMET_DATATABLE Name=\"Actors.db\">");
        const qsizetype from = text.indexOf(actors);
        const QString end = QStringLiteral("</QUORIMET_DATATABLE>\r\n");
        const qsizetype to = text.indexOf(end, from);
        QVERIFY(from > 0 && to > from);
        // Cuts the whole Actors table, from its opening tag to the line end after its closing tag.
        // Searching for the closing tag from the position of the opening one makes sure that it is
        // the same table's, since the tag text is shared by all tables.
        text.remove(from, to + end.size() - from);
        QVERIFY(!text.contains(QLatin1String("Actor")));
        writeAll(file, text.toUtf8());

        m_f.prompter.queueAnswer(true);
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        const Result result = interchange.ImportProject(file);
        QVERIFY2(result.ok, qPrintable(result.message));
        const int imported = interchange.importedProjectIndex();
        QVERIFY(imported != project);
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Use_Cases where Project_Index = :p"), {{u"p"_s, imported}}),
                 3);
        // Counted over the whole table and not by project, so actors left under the old index
        // would be found as well as any under the new one.
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Actors")), 0);
    }

    // An overwrite that fails in the middle of its inserts (a table written
    // twice, so that the second copy collides with the first) is one unit:
    // the old project stays whole, nothing of the new one is kept, and the
    // current project is not moved to a project that does not exist.
    void overwriteFailingMidwayKeepsTheOldProject()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Twice"));
        const auto before = snapshot(m_f.db, project);
        const QString file = exportProject(project, QStringLiteral("Twice"), QStringLiteral("twice.xml"));
        QString text = QString::fromUtf8(readAll(file));
        const qsizetype start = text.indexOf(QLatin1String("<QUORIMET_DATATABLE Name=\"Components.db\">"));
        const QString closing = QStringLiteral("</QUORIMET_DATATABLE>\r\n");
        const qsizetype end = text.indexOf(closing, start) + closing.size();
        QVERIFY(start > 0);
        // Puts a second copy of the whole Components table right behind the first. The rows of a
        // single table hold no repeated key, so the clash arises between the two copies while rows
        // are being stored, after the overwrite was confirmed.
        text.insert(end, text.mid(start, end - start));
        writeAll(file, text.toUtf8());
        const int projects = m_f.count(QStringLiteral("select count(*) from ProductProjects"));
        const int components = m_f.count(QStringLiteral("select count(*) from Components"));

        m_f.prompter.queueAnswer(true);
        int current = -1;
        ProjectInterchange interchange(m_f.db, m_f.prompter, m_progress);
        interchange.onCurrentProject = [&](int index) { current = index; };
        const Result result = interchange.ImportProject(file);
        QVERIFY(!result.ok);
        QVERIFY2(result.message.startsWith(QStringLiteral("Key violation.")), qPrintable(result.message));
        // The hook must not have run. If it did, the application would switch to an index whose
        // record was rolled back with the rest.
        QCOMPARE(current, -1);
        QCOMPARE(interchange.importedProjectIndex(), -1);
        QCOMPARE(snapshot(m_f.db, project), before);
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from ProductProjects")), projects);
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Components")), components);
    }

    void refusedOverwriteChangesNothing()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Keep"));
        const QString file = exportProject(project, QStringLiteral("Keep"), QStringLiteral("keep.xml"));
        const auto before = snapshot(m_f.db, project);
        m_f.prompter.queueAnswer(false);

        bool hooked = false;
        ImportFileContext ctx = context();
        // A declined overwrite ends as an Abort and not as a returned error, and the reason goes
        // to the status bar. Both hooks set the same flag, so it stays false only if neither ran.
        QVERIFY_THROWS_EXCEPTION(
            Abort, ImportProjectFile(ctx, file, {[&](int) { hooked = true; }, [&](int) { hooked = true; }}));
        QCOMPARE(m_f.statusBar.shownText(), QStringLiteral("File not loaded"));
        QVERIFY(!hooked);
        QCOMPARE(snapshot(m_f.db, project), before);
        // The folder of a file is remembered only when its import went through; a refusal leaves
        // the setting empty.
        QVERIFY(m_settings->read(ExportDirKey).isEmpty());
    }

    void importProjectFileSucceeds()
    {
        const int project = makeProject(m_f.db, QStringLiteral("Moved"), 1);
        QDir().mkpath(path(QStringLiteral("sub")));
        // The file lies in a subfolder and its extension is in capitals. This shows that the check
        // of the extension ignores case and that the folder remembered below is the file's own,
        // not the test's root.
        const QString file = exportProject(project, QStringLiteral("Moved"), QStringLiteral("sub/moved.XML"));
        m_f.fresh();
        int current = -1;
        int after = -1;
        ImportFileContext ctx = context();
        // The first hook receives the new current project and the second runs after the import;
        // both have to be given the same index.
        ImportProjectFile(ctx, file, {[&](int i) { current = i; }, [&](int i) { after = i; }});
        QVERIFY(current >= 0);
        QCOMPARE(after, current);
        QCOMPARE(m_settings->read(ExportDirKey), QFileInfo(file).absolutePath());
        QCOMPARE(
            m_f.count(QStringLiteral("select count(*) from Components where Project_Index = :p"), {{u"p"_s, current}}), 1);
    }

    void importFileRefusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("message");
        QTest::newRow("project: not .xml") << "data.txt" << true << "data.txt is not  an XML file!";
        QTest::newRow("project: productivity file")
            << "prod.xml" << true << "%1 has invalid or no DOCTYPE (QUORIMET_PRODUCTIVITY)!";
        QTest::newRow("project: missing file") << "none.xml" << true << "File \"%1\" doesn't exist ";
        // A missing file with a wrong extension gets the message about the missing file, which
        // fixes the order of the checks: existence first, extension second, DOCTYPE last.
        QTest::newRow("project: missing file, not .xml") << "none.txt" << true << "File \"%1\" doesn't exist ";
        QTest::newRow("productivity: missing file") << "none.xml" << false << "File \"%1\" doesn't exist ";
        QTest::newRow("productivity: not .xml") << "prod.xmlx" << false << "prod.xmlx is not  an XML file!";
        QTest::newRow("productivity: project file")
            << "proj.xml" << false << "%1 has invalid or no DOCTYPE (QUORIMET_PROJECT)!";
    }

    void importFileRefusals()
    {
        QFETCH(QString, file);
        QFETCH(bool, project);
        QFETCH(QString, message);
        const int p = makeProject(m_f.db, QStringLiteral("Refused"), 1);
        exportProject(p, QStringLiteral("Refused"), QStringLiteral("proj.xml"));
        ProductivityInterchange().ExportProductivity(m_f.db, path(QStringLiteral("prod.xml")));
        // The copies have valid content and only the wrong extension, so it is the file name that
        // gets them refused. The extension .xmlx also shows that a name merely containing .xml is
        // not enough.
        QFile::copy(path(QStringLiteral("proj.xml")), path(QStringLiteral("data.txt")));
        QFile::copy(path(QStringLiteral("prod.xml")), path(QStringLiteral("prod.xmlx")));
        const int projects = m_f.count(QStringLiteral("select count(*) from ProductProjects"));

        ImportFileContext ctx = context();
        bool hooked = false;
        if (project)
            QVERIFY_THROWS_EXCEPTION(Abort, ImportProjectFile(ctx, path(file), {{}, [&](int) { hooked = true; }}));
        else
            QVERIFY_THROWS_EXCEPTION(Abort, ImportProductivityFile(ctx, path(file), [&] { hooked = true; }));
        // Some messages quote the full path and have a placeholder for it, others show just the
        // file name and are compared as they stand.
        QCOMPARE(m_f.statusBar.shownText(), message.contains(QLatin1String("%1")) ? message.arg(path(file)) : message);
        QVERIFY(!hooked);
        QVERIFY(m_f.prompter.messages().isEmpty());
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from ProductProjects")), projects);
    }

    // --- broken project files -----------------------------------------------

    void brokenProjectFile_data()
    {
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<QString>("message");
        // Each mutation is a single edit of a good export, paired with the start of the expected
        // message. The cases follow the stages of reading: existence and DOCTYPE, then
        // completeness and matching tags, then numbers, tables, columns, keys and the project
        // record.
        QTest::newRow("missing") << "missing"
                                 << "File \"%1\" doesn't exist ";
        QTest::newRow("empty") << "empty"
                               << "This file is not valid for import due to missing or invalid DOCTYPE";
        QTest::newRow("not XML") << "text"
                                 << "This file is not valid for import due to missing or invalid DOCTYPE";
        QTest::newRow("other DOCTYPE") << "doctype"
                                       << "This file is not valid for import due to missing or invalid DOCTYPE";
        QTest::newRow("truncated") << "truncated"
                                   << "This file is incomplete: it ends inside an attribute value";
        QTest::newRow("truncated between elements") << "truncated between elements"
                                                    << "This file is incomplete: <EXPORTED_PROJECT> is not closed";
        QTest::newRow("unbalanced tags") << "unbalanced"
                                         << "No matching tag found for </RAW>!";
        // A file is read to its end before its rows are judged.
        QTest::newRow("a wrong number, then unbalanced tags") << "number, unbalanced"
                                                              << "No matching tag found for </RAW>!";
        QTest::newRow("not a number") << "number"
                                      << "\"twelve\" is not a valid floating point value,tag:<DATAFIELD>";
        QTest::newRow("unknown column") << "column"
                                        << "Invalid field name.\r\nMaximum_Efort";
        QTest::newRow("unknown table") << "table"
                                       << "Table does not exist.\r\nRiskz.db";
        QTest::newRow("two rows, one key") << "duplicate"
                                           << "Key violation.";
        QTest::newRow("other project's record") << "name"
                                                << "This file holds no project record for Other";
        QTest::newRow("second record, other spelling") << "second record"
                                                       << "This file holds more than one project record";
    }

    void brokenProjectFile()
    {
        QFETCH(QString, mutation);
        QFETCH(QString, message);
        const int project = makeProject(m_f.db, QStringLiteral("Victim"));
        // Sets a known value so that the mutations can find the text >12</DATAFIELD> in the export
        // and swap the number for a word. The check further down makes sure that the text is
        // really there.
        m_f.db.exec(QStringLiteral("update ProductProjects set Maximum_Effort = 12 where Project_Index = :p"),
                    {{u"p"_s, project}});
        const QString good = exportProject(project, QStringLiteral("Victim"), QStringLiteral("good.xml"));
        QString text = QString::fromUtf8(readAll(good));
        const QString file = path(QStringLiteral("bad.xml"));
        // A replace that finds nothing would leave the file intact, and the test would then fail
        // with a misleading message; this check catches it at its source.
        QVERIFY(text.contains(QLatin1String(">12</DATAFIELD>")));

        if (mutation == QLatin1String("empty"))
            text.clear();
        else if (mutation == QLatin1String("text"))
            text = QStringLiteral("This is not XML at all.\r\n");
        else if (mutation == QLatin1String("doctype"))
            text.replace(QLatin1String("QUORIMET_PROJECT SYSTEM"), QLatin1String("QUORIMET_PRODUCTIVITY SYSTEM"));
        else if (mutation == QLatin1String("truncated"))
            text = text.left(text.indexOf(QLatin1String("Risks.db")));
        else if (mutation == QLatin1String("truncated between elements"))
            text = text.left(text.indexOf(u'>', text.indexOf(QLatin1String("Risks.db"))) + 1);
        else if (mutation == QLatin1String("unbalanced"))
            text.replace(text.lastIndexOf(QLatin1String("</ROW>")), 6, QLatin1String("</RAW>"));
        else if (mutation == QLatin1String("number, unbalanced")) {
            // Two faults in one file: the wrong number stands early, the wrong closing tag in the
            // last row of the file. The expected message is about the tag, because the structure
            // is checked to the end before any value is judged.
            text.replace(QLatin1String(">12</DATAFIELD>"), QLatin1String(">twelve</DATAFIELD>"));
            text.replace(text.lastIndexOf(QLatin1String("</ROW>")), 6, QLatin1String("</RAW>"));
        }
        else if (mutation == QLatin1String("number"))
            text.replace(QLatin1String(">12</DATAFIELD>"), QLatin1String(">twelve</DATAFIELD>"));
        else if (mutation == QLatin1String("column"))
            text.replace(QLatin1String("Name=\"Maximum_Effort\""), QLatin1String("Name=\"Maximum_Efort\""));
        else if (mutation == QLatin1String("table"))
            text.replace(QLatin1String("Name=\"Risks.db\""), QLatin1String("Name=\"Riskz.db\""));
        else if (mutation == QLatin1String("duplicate")) {
            const qsizetype table = text.indexOf(QLatin1String("Name=\"Components.db\""));
            const qsizetype start = text.indexOf(QLatin1String("<ROW>"), table);
            const qsizetype end = text.indexOf(QLatin1String("</ROW>"), start) + 8;
            // Repeats the first row of Components directly behind itself. Unlike a whole table
            // written twice, a repeated key within one table is found before the overwrite
            // question, as the check on the prompter's messages shows.
            text.insert(end, text.mid(start, end - start));
        } else if (mutation == QLatin1String("second record")) {
            const qsizetype start = text.indexOf(QLatin1String("<QUORIMET_DATATABLE Name=\"ProductProjects.db\">"));
            const QString closing = QStringLiteral("</QUORIMET_DATATABLE>\r\n");
            const qsizetype end = text.indexOf(closing, start) + closing.size();
            QString copy = text.mid(start, end - start);
            // The copied record carries the table name in capitals. Table names are compared
            // without regard to case, so the file counts as holding two project records and not
            // one record and an unknown table.
            copy.replace(QLatin1String("Name=\"ProductProjects.db\""), QLatin1String("Name=\"PRODUCTPROJECTS.DB\""));
            text.insert(end, copy);
        } else if (mutation == QLatin1String("name"))
            text.replace(QLatin1String("Project_Name=\"Victim\""), QLatin1String("Project_Name=\"Other\""));
        if (mutation != QLatin1String("missing"))
            writeAll(file, text.toUtf8());

        const auto before = snapshot(m_f.db, project);
        const int projects = m_f.count(QStringLiteral("select count(*) from ProductProjects"));
        QString out;
        QVERIFY(!importProject(file, &out));
        if (message.contains(QLatin1String("%1")))
            message = message.arg(file);
        // Compares the start of the message only, since some errors go on with details, such as
        // the table and key after Key violation.
        QVERIFY2(out.startsWith(message), qPrintable(out));
        // A broken file is refused before anything is asked or changed.
        QVERIFY(m_f.prompter.messages().isEmpty());
        QCOMPARE(snapshot(m_f.db, project), before);
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from ProductProjects")), projects);
    }

    // What the windows, the CSV import and add-row refuse, no file stores:
    // a project file and a productivity file are held to the same field rules,
    // and a code in another letter case is stored as the code.
    void fileValuesPassTheFieldRules_data()
    {
        QTest::addColumn<QString>("kind"); // project or productivity
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message"); // empty: imported
        QTest::newRow("negative count") << "project" << "Nr_Keys" << "-5"
                                        << "of Objects.db in the file: Nr_Keys must be between 0 and 99999999";
        QTest::newRow("rate beyond its range") << "project" << "Overhead_Rate" << "1E23"
                                               << "of ProductProjects.db in the file: Overhead_Rate must be between";
        // 2147483648 is 2 to the power 31, one more than the largest signed 32-bit integer. It has
        // to be refused as no valid integer instead of wrapping round to a negative count.
        QTest::newRow("count beyond 32 bits") << "project" << "Nr_Inputs" << "2147483648"
                                              << "Nr_Inputs '2147483648' is not a valid integer value";
        QTest::newRow("unknown code") << "project" << "Object_Type" << "ZZZZ"
                                      << "Object_Type 'ZZZZ' is not a code; codes: ";
        QTest::newRow("code in lower case") << "project" << "Object_Type" << "data" << "";
        QTest::newRow("negative units") << "productivity" << "Nr_Units" << "-10"
                                        << "Row 1 of the file (Productivitys): Nr_Units must be between 0 and 99999999";
        QTest::newRow("effort beyond its range") << "productivity" << "Nr_Person_Months" << "1E23"
                                                 << "Row 1 of the file (Productivitys): Nr_Person_Months must be between";
        QTest::newRow("unknown technology") << "productivity" << "Project_Technology" << "ZZZ"
                                            << "Project_Technology 'ZZZ' is not a code; codes: PROC = ";
        QTest::newRow("technology in lower case") << "productivity" << "Project_Technology" << "rela" << "";
    }

    void fileValuesPassTheFieldRules()
    {
        QFETCH(QString, kind);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        const bool project = kind == QLatin1String("project");
        const QString file = path(QStringLiteral("rules.xml"));
        int victim = -1;
        if (project) {
            victim = makeProject(m_f.db, QStringLiteral("Victim"));
            exportProject(victim, QStringLiteral("Victim"), QStringLiteral("rules.xml"));
        } else {
            addProductivity(m_f.db, u"First"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
            ProductivityInterchange().ExportProductivity(m_f.db, file);
        }
        QString text = QString::fromUtf8(readAll(file));
        // Matches the opening tag of the named field, as data or key field, and its text up to the
        // next tag. The first group keeps the tag, so only the text is exchanged.
        const QRegularExpression element(QStringLiteral("(<(?:DATA|KEY)FIELD Name=\"%1\" Type=\"[a-z]+\">)[^<]*<").arg(field));
        QVERIFY2(text.contains(element), qPrintable(field));
        // Only the first match is changed. The less-than sign is put back at the end because the
        // pattern consumed it as the start of the closing tag.
        text.replace(text.indexOf(element), element.match(text).capturedLength(),
                     element.match(text).captured(1) + value + u'<');
        writeAll(file, text.toUtf8());

        const auto projectBefore = project ? snapshot(m_f.db, victim) : QMap<QString, QList<QVariantList>>();
        const auto productivityBefore = productivityRows(m_f.db);
        QString out;
        bool ok = false;
        if (project) {
            // The project still exists, so a file that passes the rules leads to the overwrite
            // question. The default answer covers that without leaving a queued answer behind in
            // the cases that are refused before the question, and it is reset right after.
            m_f.prompter.setDefaultAnswer(true); // the project of that name is replaced
            ok = importProject(file, &out);
            m_f.prompter.setDefaultAnswer(false);
        } else {
            // The last argument true clears the table without asking, so no answer is queued for
            // it. The rows must nevertheless survive when the file is refused, which the
            // comparison at the end checks.
            const Result result = ProductivityInterchange(&m_f.prompter).ImportProductivity(m_f.db, file, true);
            ok = result.ok;
            out = result.message;
        }
        if (message.isEmpty()) {
            QVERIFY2(ok, qPrintable(out));
            const QString table = project ? QStringLiteral("Objects") : QStringLiteral("Productivitys");
            // A code typed in lower case has to be stored in the spelling of the code table: data
            // becomes DATA and rela becomes RELA. Searching for the upper-case form finds a row
            // only if it was converted.
            QCOMPARE(m_f.count(QStringLiteral("select count(*) from %1 where %2 = :v").arg(table, field),
                               {{u"v"_s, value.toUpper()}}),
                     1);
            return;
        }
        QVERIFY(!ok);
        QVERIFY2(out.contains(message), qPrintable(out));
        if (project)
            QCOMPARE(snapshot(m_f.db, victim), projectBefore);
        QCOMPARE(productivityRows(m_f.db), productivityBefore);
    }

    void entitiesInOlderFilesAreDecoded()
    {
        // A file written without escaping by hand or by another tool: the
        // predefined entities are decoded, other ampersands stay.
        const QByteArray file = crlf({
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"),
            QStringLiteral("<!--DOCTYPE QUORIMET_PROJECT SYSTEM \"Quorimet_Project.xsd\"-->"),
            QStringLiteral("<EXPORTED_PROJECT Project_Name=\"R&amp;D\">"),
            QStringLiteral("<QUORIMET_DATATABLE Name=\"ProductProjects.db\">"),
            QStringLiteral("<ROW>"),
            QStringLiteral("<DATAFIELD Name=\"Project_Name\" Type=\"string\">R&amp;D</DATAFIELD>"),
            QStringLiteral(
                "<DATAFIELD Name=\"Product_Name_Long\" Type=\"string\">&lt;&gt;&quot;&apos;&amp;amp; & &x;</DATAFIELD>"),
            QStringLiteral("<DATAFIELD Name=\"Product_Type\" Type=\"date\">skipped</DATAFIELD>"),
            QStringLiteral("</ROW>"),
            QStringLiteral("</QUORIMET_DATATABLE>"),
            QStringLiteral("</EXPORTED_PROJECT>"),
        });
        writeAll(path(QStringLiteral("old.xml")), file);
        QString message;
        QVERIFY2(importProject(path(QStringLiteral("old.xml")), &message), qPrintable(message));
        const Rows rows = m_f.db.query(
            QStringLiteral("select Product_Name_Long, Product_Type from ProductProjects where Project_Name = 'R&D'"));
        QCOMPARE(rows.size(), 1);
        // Entities are decoded once: &amp;amp; turns into the text &amp; and not into a bare
        // ampersand. The lone ampersand and the unknown &x; pass through as written.
        QCOMPARE(rows.value(0, 0).toString(), QStringLiteral("<>\"'&amp; & &x;"));
        // The field has the type date, which is not among the types the exports write, string,
        // integer and float. Its element is skipped and the column stays null instead of stopping
        // the import.
        QVERIFY(rows.value(0, 1).isNull());
    }

    // --- file headers -------------------------------------------------------

    void importHeader_data()
    {
        // The header is the name in the DOCTYPE comment, followed for the measurement kinds by the
        // product in brackets, with blanks at its ends removed: " PROD1 " gives XENTITY(PROD1).
        // Whatever cannot be recognised gives an empty string and not an error.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("header");
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
        QTest::newRow("measurement file")
            << crlf({xml, u"<!--DOCTYPE XENTITY SYSTEM \"Measure.xsd\"-->"_s, u"<XENTITY Product=\" PROD1 \">"_s})
            << "XENTITY(PROD1)";
        QTest::newRow("measurement product on a later line")
            << crlf({xml, u"<!--DOCTYPE MENTITY SYSTEM \"m.xsd\"-->"_s, u"<MENTITY>"_s, QString::fromUtf8("<HEAD Product = \"Größe\"/>")})
            << "MENTITY(Größe)";
        QTest::newRow("project file") << crlf(
            {xml, ProjectInterchange::DocType, u"<EXPORTED_PROJECT Project_Name=\"A\">"_s})
                                      << "QUORIMET_PROJECT";
        // The words Product="x" stand in the text of a field, and the project's name ends in
        // Product. Neither may be taken for the product attribute of a measurement file, so the
        // header has no bracketed part.
        QTest::newRow("project named New Product")
            << crlf({xml, ProjectInterchange::DocType, u"<EXPORTED_PROJECT Project_Name=\"New Product\">"_s,
                     u"<QUORIMET_DATATABLE Name=\"ProductProjects.db\">"_s, u"<ROW>"_s,
                     u"<DATAFIELD Name=\"Project_Name\" Type=\"string\">New Product</DATAFIELD>"_s,
                     u"<DATAFIELD Name=\"Product_Name_Long\" Type=\"string\">My Product=\"x\"</DATAFIELD>"_s})
            << "QUORIMET_PROJECT";
        QTest::newRow("productivity file")
            << crlf({xml, ProductivityInterchange::DocType, u"<QUORIMET_PRODUCTIVITY_TABLE>"_s})
            << "QUORIMET_PRODUCTIVITY";
        QTest::newRow("LF line ends") << QByteArray("<?xml ?>\n<!--DOCTYPE QUORIMET_PROJECT SYSTEM \"x\"-->\n")
                                      << "QUORIMET_PROJECT";
        QTest::newRow("empty file") << QByteArray() << "";
        // The length is passed because the bytes start with a NUL; built as a plain C string, the
        // array would end before its first character.
        QTest::newRow("not XML") << (QByteArray("\x00\x01\xff\xfe", 4) + " binary Product=\"x\"") << "";
        QTest::newRow("declaration, not a comment")
            << crlf({xml, u"<!DOCTYPE XENTITY SYSTEM \"m.dtd\">"_s, u"<XENTITY Product=\"P\">"_s}) << "";
        QStringList late{xml};
        for (int i = 0; i < 9; ++i)
            late << QStringLiteral("<!-- filler -->");
        late << ProjectInterchange::DocType;
        QTest::newRow("DOCTYPE after ten lines") << crlf(late) << "";
    }

    void importHeader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, header);
        writeAll(path(QStringLiteral("h.xml")), content);
        QCOMPARE(ReadImportHeader(path(QStringLiteral("h.xml"))), header);
    }

    void importHeaderOfMissingFileAndExportedProject()
    {
        QCOMPARE(ReadImportHeader(path(QStringLiteral("nothing.xml"))), QString());
        QCOMPARE(ReadImportHeader(m_files->path()), QString()); // a directory
        const int p = makeProject(m_f.db, QStringLiteral("New Product"), 1);
        m_f.db.exec(
            QStringLiteral("update ProductProjects set Product_Name_Long = 'Best Product' where Project_Index = :p"),
            {{u"p"_s, p}});
        const QString file = exportProject(p, QStringLiteral("New Product"), QStringLiteral("np.xml"));
        // The same pitfall with a real export: both the name and the long name end in Product, and
        // the header must still be that of a project file.
        QCOMPARE(ReadImportHeader(file), ProjectInterchange::HeaderName);

        // ... so the project file loads.
        m_f.fresh();
        ImportFileContext ctx = context();
        int imported = -1;
        ImportProjectFile(ctx, file, {{}, [&](int i) { imported = i; }});
        QVERIFY(imported >= 0);
    }

    // --- a full disk ---------------------------------------------------------

    void fullDiskChangesNothing_data()
    {
        // Covers both files and both ways of storing them: productivity rows with and without
        // clearing, a project that is new and one that replaces an old one. In each case the
        // import runs out of room while it writes.
        QTest::addColumn<QString>("kind");
        QTest::newRow("productivity, table emptied first") << "productivity clear";
        QTest::newRow("productivity, rows replaced by key") << "productivity keep";
        QTest::newRow("new project") << "project";
        QTest::newRow("project overwritten") << "project overwrite";
    }

    // The engine's own size limit stands in for a full disk: the import fails
    // with the engine's text, and every row it would replace is still there.
    void fullDiskChangesNothing()
    {
        QFETCH(QString, kind);
        if (TestEngine::server())
            QSKIP("The size limit that stands in for a full disk is the embedded engine's own");
        addProductivity(m_f.db, QStringLiteral("kept"), u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        const int project = makeProject(m_f.db, QStringLiteral("Big"), 60);
        const QString projectFile = exportProject(project, QStringLiteral("Big"), QStringLiteral("big.xml"));
        if (kind == QLatin1String("project")) {
            // The project is removed after it was exported, so the import has nothing to overwrite
            // and has to add everything from the file.
            Projects(m_f.db).removeProject(project);
        } else if (kind == QLatin1String("project overwrite")) {
            // The file holds more than the database, so the import must grow it.
            for (const QString &table : ProjectInterchange::exportedTables().mid(1))
                m_f.db.exec(QStringLiteral("delete from %1 where Project_Index = :p and (rowid & 1) = 0").arg(table),
                            {{u"p"_s, project}});
        }
        // Vacuuming gives back the free pages left by the deletes. Otherwise the import could fill
        // those pages first and might succeed in spite of the limit set below.
        m_f.db.exec(QStringLiteral("vacuum"));
        const auto projects = m_f.db.query(QStringLiteral("select * from ProductProjects order by Project_Index")).rows;
        const auto rowsBefore = snapshot(m_f.db, project);
        const auto productivity = productivityRows(m_f.db);
        const int pages = m_f.db.scalar(QStringLiteral("pragma page_count")).toInt();
        m_f.db.scalar(QStringLiteral("pragma max_page_count = %1").arg(pages));

        QString message;
        bool ok = true;
        if (kind.startsWith(QLatin1String("productivity"))) {
            ProductivityInterchange interchange(&m_f.prompter, &m_progress);
            const bool clear = kind.endsWith(QLatin1String("clear"));
            const Result result = interchange.ImportProductivity(m_f.db, sampleFile(), clear);
            ok = result.ok;
            message = result.message;
        } else {
            // Only the overwrite asks a question. In the productivity cases no answer is queued;
            // with clear set to false the prompter's default decides.
            if (kind == QLatin1String("project overwrite"))
                m_f.prompter.queueAnswer(true);
            ok = importProject(projectFile, &message);
        }
        // The limit is lifted before the checks, because a failing check leaves the test at once
        // and would keep the database frozen.
        m_f.db.scalar(QStringLiteral("pragma max_page_count = 1073741823"));
        QVERIFY(!ok);
        QCOMPARE(message, QStringLiteral("database or disk is full"));
        QCOMPARE(productivityRows(m_f.db), productivity);
        QCOMPARE(m_f.db.query(QStringLiteral("select * from ProductProjects order by Project_Index")).rows, projects);
        QCOMPARE(snapshot(m_f.db, project), rowsBefore);
        // Equal rows alone would not show damage to indexes or pages, so the engine's own check of
        // the file is run after the rollback.
        QCOMPARE(m_f.db.scalar(QStringLiteral("pragma integrity_check")).toString(), QStringLiteral("ok"));
    }

    // --- productivity -------------------------------------------------------

    void productivityRoundTripWithClearing()
    {
        addProductivity(m_f.db, QStringLiteral("Größe <1> & \"2\""), u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        addProductivity(m_f.db, QStringLiteral("'quoted'"), u"FCPT"_s, u"PROT"_s, u"RELA"_s, 100, 1.0 / 8, 3, 30);
        addProductivity(m_f.db, QStringLiteral("nulls"), u"UCPT"_s, u"EVOL"_s, u"WEBB"_s, 5, QVariant(), 1, 0);
        const auto before = productivityRows(m_f.db);
        const QString file = path(QStringLiteral("p.xml"));
        ProductivityInterchange().ExportProductivity(m_f.db, file);

        // The table is made to differ in both directions before the import: one exported row is
        // missing and a foreign one is added. Only a full replacement gives back the earlier
        // state.
        m_f.db.exec(QStringLiteral("delete from Productivitys where Productivity_Name = 'nulls'"));
        addProductivity(m_f.db, QStringLiteral("stray"), u"KDSI"_s, u"MIGR"_s, u"PROC"_s, 1, 1, 1, 1);
        ProductivityInterchange interchange(&m_f.prompter, &m_progress);
        m_f.prompter.queueAnswer(true);
        // With the last argument false the import asks whether to clear the table, and the queued
        // yes answers it. Passing true would clear without the question.
        const Result result = interchange.ImportProductivity(m_f.db, file, false);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(m_f.prompter.texts(), QStringList{ProductivityInterchange::ClearQuestion});
        QCOMPARE(productivityRows(m_f.db), before);
        // Two full rows have eight fields each and the row with the null has seven, so 23 steps
        // are announced.
        QCOMPARE(m_progress.total, 8 + 8 + 7); // field elements: the null is not written
        QCOMPARE(m_progress.steps, m_progress.total);
        QCOMPARE(m_progress.caption, QStringLiteral("Importing ") + file);
    }

    void productivityImportWithoutClearingReplacesByKeyFields()
    {
        // The file below holds rows for A in KLOC. The two stored rows with that name and unit
        // differ from it in type and technology and must both go, while A in KDSI and B in KLOC
        // differ in a key field and must stay.
        addProductivity(m_f.db, u"A"_s, u"KLOC"_s, u"PROT"_s, u"PROC"_s, 1, 1, 1, 1);
        addProductivity(m_f.db, u"A"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 2, 2, 2, 2);
        addProductivity(m_f.db, u"A"_s, u"KDSI"_s, u"DEVL"_s, u"OOPD"_s, 3, 3, 3, 3);
        addProductivity(m_f.db, u"B"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 4, 4, 4, 4);
        const QString header = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n")
            + ProductivityInterchange::DocType
            + QStringLiteral("\r\n<QUORIMET_PRODUCTIVITY_TABLE Name=\"Productivitys.db\">\r\n");
        auto row = [](const QString &name, const QString &tech, int units) {
            return QStringLiteral("<ROW>\r\n<KEYFIELD Name=\"Productivity_Name\" Type=\"string\">%1</KEYFIELD>\r\n"
                                  "<KEYFIELD Name=\"Productivity_Type\" Type=\"string\">KLOC</KEYFIELD>\r\n"
                                  "<DATAFIELD Name=\"Project_Type\" Type=\"string\">EVOL</DATAFIELD>\r\n"
                                  "<DATAFIELD Name=\"Project_Technology\" Type=\"string\">%2</DATAFIELD>\r\n"
                                  "<DATAFIELD Name=\"Nr_Units\" Type=\"integer\">%3</DATAFIELD>\r\n</ROW>\r\n")
                .arg(name, tech)
                .arg(units);
        };
        // Two rows with one name and size unit: the later one stays.
        writeAll(path(QStringLiteral("r.xml")),
                 (header + row(u"A"_s, u"WEBB"_s, 10) + row(u"A"_s, u"RELA"_s, 20)
                  + QStringLiteral("</QUORIMET_PRODUCTIVITY_TABLE>\r\n"))
                     .toUtf8());
        m_f.prompter.queueAnswer(false);
        const Result result
            = ProductivityInterchange(&m_f.prompter).ImportProductivity(m_f.db, path(QStringLiteral("r.xml")), false);
        QVERIFY2(result.ok, qPrintable(result.message));
        const Rows rows
            = m_f.db.query(QStringLiteral("select Productivity_Name, Productivity_Type, Project_Technology, Nr_Units "
                                          "from Productivitys order by 1, 2, 3"));
        // Four rows were stored, two of them are replaced, and of the two file rows with the same
        // key only the later one is left: 4 - 2 + 1 = 3. The result for A in KLOC is therefore
        // RELA with 20 units.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.rows.at(0), (QVariantList{u"A"_s, u"KDSI"_s, u"OOPD"_s, 3}));
        QCOMPARE(rows.rows.at(1), (QVariantList{u"A"_s, u"KLOC"_s, u"RELA"_s, 20}));
        QCOMPARE(rows.rows.at(2), (QVariantList{u"B"_s, u"KLOC"_s, u"OOPD"_s, 4}));
    }

    void brokenProductivityFile_data()
    {
        // The second column says whether the table is cleared. The doubled key is an error only in
        // a cleared table, as otherwise the later row would replace the earlier one; the missing
        // KEYFIELD matters without clearing, where the key fields select the rows to replace.
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing" << true << "File \"%1\" doesn't exist ";
        QTest::newRow("not XML") << "text" << true
                                 << "This file is not valid for import due to missing or invalid DOCTYPE";
        QTest::newRow("project DOCTYPE") << "doctype" << true
                                         << "This file is not valid for import due to missing or invalid DOCTYPE";
        QTest::newRow("truncated") << "truncated" << true
                                   << "This file is incomplete: <QUORIMET_PRODUCTIVITY_TABLE> is not closed";
        QTest::newRow("unbalanced tags") << "unbalanced" << true << "No matching tag found for </DATAFIELDS>!";
        QTest::newRow("not a number") << "number" << true
                                      << "\"1O\" is not a valid floating point value,tag:<DATAFIELD>";
        QTest::newRow("unknown column") << "column" << true << "Invalid field name.\r\nNr_Unitz";
        QTest::newRow("same key twice into a cleared table") << "duplicate" << true << "Key violation.";
        QTest::newRow("no key field, not cleared") << "nokey" << false << "Row 2 of the file has no KEYFIELD";
        QTest::newRow("no root element") << "root" << true << "Tag \"QUORIMET_PRODUCTIVITY_TABLE\" doesn't exist";
    }

    void brokenProductivityFile()
    {
        QFETCH(QString, mutation);
        QFETCH(bool, clear);
        QFETCH(QString, message);
        addProductivity(m_f.db, u"First"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        addProductivity(m_f.db, u"Second"_s, u"FCPT"_s, u"PROT"_s, u"RELA"_s, 100, 12, 3, 30);
        const QString file = path(QStringLiteral("bad.xml"));
        ProductivityInterchange().ExportProductivity(m_f.db, file);
        QString text = QString::fromUtf8(readAll(file));
        if (mutation == QLatin1String("text"))
            text = QStringLiteral("Productivity_Name;Nr_Units\r\nA;1\r\n");
        else if (mutation == QLatin1String("doctype"))
            text.replace(QLatin1String("QUORIMET_PRODUCTIVITY SYSTEM \"Quorimet_Productivity.xsd\""),
                         QLatin1String("QUORIMET_PROJECT SYSTEM \"Quorimet_Project.xsd\""));
        else if (mutation == QLatin1String("truncated"))
            text.chop(40);
        else if (mutation == QLatin1String("unbalanced"))
            text.replace(text.lastIndexOf(QLatin1String("</DATAFIELD>")), 12, QLatin1String("</DATAFIELDS>"));
        else if (mutation == QLatin1String("number"))
            text.replace(QLatin1String(">100</DATAFIELD>"), QLatin1String(">1O</DATAFIELD>"));
        else if (mutation == QLatin1String("column"))
            text.replace(text.lastIndexOf(QLatin1String("Nr_Units")), 8, QLatin1String("Nr_Unitz"));
        else if (mutation == QLatin1String("duplicate"))
            text.replace(QLatin1String(">Second<"), QLatin1String(">First<"))
                .replace(QLatin1String(">FCPT<"), QLatin1String(">KLOC<"))
                .replace(QLatin1String(">PROT<"), QLatin1String(">DEVL<"))
                .replace(QLatin1String(">RELA<"), QLatin1String(">OOPD<"));
        else if (mutation == QLatin1String("nokey")) {
            // The second row's key fields become plain data fields.
            const qsizetype second = text.lastIndexOf(QLatin1String("<ROW>"));
            // Only the part from the second row on is changed, so the first row keeps its key
            // fields and the message can point to row 2.
            QString tail = text.mid(second);
            tail.replace(QLatin1String("KEYFIELD"), QLatin1String("DATAFIELD"));
            text = text.left(second) + tail;
        } else if (mutation == QLatin1String("root"))
            text.replace(QLatin1String("QUORIMET_PRODUCTIVITY_TABLE"), QLatin1String("PRODUCTIVITY_TABLE"));
        if (mutation == QLatin1String("missing"))
            QFile::remove(file);
        else
            writeAll(file, text.toUtf8());

        const auto before = productivityRows(m_f.db);
        // A cleared import asks nothing. The other one asks whether to clear, and an answer of no
        // is queued for it.
        if (!clear)
            m_f.prompter.queueAnswer(false);
        const Result result = ProductivityInterchange(&m_f.prompter).ImportProductivity(m_f.db, file, clear);
        QVERIFY(!result.ok);
        const QString &out = result.message;
        if (message.contains(QLatin1String("%1")))
            message = message.arg(file);
        QVERIFY2(out.startsWith(message), qPrintable(out));
        // Even with clearing requested the old rows have to be there after the failure: emptying
        // the table and reading the file form one unit.
        QCOMPARE(productivityRows(m_f.db), before);
    }

    void productivityFileRefusalLeavesTableAndSettings()
    {
        addProductivity(m_f.db, u"Kept"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        // The file passes the checks of name and DOCTYPE and then breaks off inside a row, so the
        // refusal comes from reading the content. The refresh callback is empty, as it is not
        // reached.
        writeAll(path(QStringLiteral("x.xml")),
                 crlf({QStringLiteral("<?xml version=\"1.0\" ?>"), ProductivityInterchange::DocType,
                       QStringLiteral("<QUORIMET_PRODUCTIVITY_TABLE>"), QStringLiteral("<ROW>")}));
        ImportFileContext ctx = context();
        QVERIFY_THROWS_EXCEPTION(Abort, ImportProductivityFile(ctx, path(QStringLiteral("x.xml")), {}));
        QVERIFY(m_f.statusBar.shownText().startsWith(QStringLiteral("This file is incomplete")));
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Productivitys")), 1);
        QVERIFY(m_settings->read(ExportDirKey).isEmpty());
    }

    void importProductivityFileSucceeds()
    {
        addProductivity(m_f.db, u"Mine"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        ProductivityInterchange().ExportProductivity(m_f.db, path(QStringLiteral("mine.xml")));
        // The stored value is changed after the export. Finding 10 again proves that the row was
        // replaced by the one in the file, and the refresh hook has to run so that an open window
        // can show it.
        m_f.db.exec(QStringLiteral("update Productivitys set Nr_Units = 99"));
        m_f.prompter.queueAnswer(false); // keep the table, replace by key
        bool refreshed = false;
        ImportFileContext ctx = context();
        ImportProductivityFile(ctx, path(QStringLiteral("mine.xml")), [&] { refreshed = true; });
        QVERIFY(refreshed);
        QCOMPARE(m_f.count(QStringLiteral("select Nr_Units from Productivitys")), 10);
        QCOMPARE(m_settings->read(ExportDirKey), m_files->path());
    }

    void transferRoundTripsTheTable()
    {
        addProductivity(m_f.db, QStringLiteral("Größe & <x>"), u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 10, 25.5, 7, 255);
        addProductivity(m_f.db, u"B"_s, u"TEST"_s, u"INTG"_s, u"WEBB"_s, 1000, 8.25, 4, 83);
        const auto before = productivityRows(m_f.db);
        ProductivityInterchange interchange;
        // Goes through the base class, which is how the data module uses the object during an
        // upgrade. The interchange is created without a prompter, and the stray row still
        // disappears: a transfer empties the table without asking.
        ProductivityTransfer &transfer = interchange;
        const QString file = path(QStringLiteral("scratch.xml"));
        transfer.exportProductivity(m_f.db, file);
        m_f.db.exec(QStringLiteral("delete from Productivitys"));
        addProductivity(m_f.db, u"stray"_s, u"KLOC"_s, u"DEVL"_s, u"OOPD"_s, 1, 1, 1, 1);
        Result result = transfer.importProductivity(m_f.db, file);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(productivityRows(m_f.db), before);

        // A file that cannot be written is an error, not a silent loss.
        QVERIFY_THROWS_EXCEPTION(FileError,
                                 transfer.exportProductivity(m_f.db, path(QStringLiteral("no/such/dir/x.xml"))));
        // A missing file comes back as a failed result, whereas a target that cannot be written
        // throws. Callers have to handle both ways.
        result = transfer.importProductivity(m_f.db, path(QStringLiteral("absent.xml")));
        QVERIFY(!result.ok);
        QVERIFY(result.message.startsWith(QStringLiteral("File \"")));
    }

    void upgradeCarriesProductivityRowsThroughTheFile()
    {
        // An old database: no version table, no cost columns, productivity rows.
        QTemporaryDir root;
        const QString programDir = root.filePath(QStringLiteral("app/bin")) + u'/';
        const QString dbDir = root.filePath(QStringLiteral("db"));
        QDir().mkpath(programDir);
        QDir().mkpath(root.filePath(QStringLiteral("tmp")));
        // The temporary folder is redirected so that scratch files of the upgrade land inside the
        // test's own folder. The former value is kept to be put back at the end.
        const QByteArray oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", root.filePath(QStringLiteral("tmp")).toLocal8Bit());
        QVERIFY(
            QFile::copy(QStringLiteral(QUORIMET_BIN_DIR "/Quorimet.scr"), programDir + QStringLiteral("Quorimet.scr")));
        writeAll(programDir + QStringLiteral("Quorimet.INI"),
                 (u"PDOXUSRLocation="_s + root.filePath(QStringLiteral("net"))
                  + u"\nLogDir="_s + root.filePath(QStringLiteral("logs")) + u"\n"_s)
                     .toUtf8());
        ScriptedPrompter prompter;
        NullProgress progress;
        // Declared before the workspaces that hold a pointer to it, so it outlives them.
        ProductivityInterchange transfer;
        // Builds a workspace as a program start would: locations, settings, then create(). The
        // transfer is attached before a database is opened, because the upgrade runs on opening
        // and needs it to carry the productivity rows. The settings file is the same for both
        // workspaces.
        auto makeWorkspace = [&] {
            auto ws = std::make_unique<Workspace>(
                Locations(programDir), std::make_unique<UserSettings>(root.filePath(QStringLiteral("user.ini"))),
                prompter, progress);
            runAction(prompter, [&] { ws->create({}); });
            ws->dataModule().setProductivityTransfer(&transfer);
            ws->settings().write(QStringLiteral("DBPath"), dbDir);
            return ws;
        };
        {
            // The block ends the first workspace and releases the database before the next block
            // opens the same folder directly.
            auto ws = makeWorkspace();
            QVERIFY(runAction(prompter,
                              [&] { ws->dataModule().CreateDatabase(dbDir + QStringLiteral("/ProductProjects.DB")); }));
        }
        QList<QVariantList> before;
        {
            Database db;
            db.open(dbDir);
            addProductivity(db, QStringLiteral("Old <&> \"one\""), u"KLOC"_s, u"PROT"_s, u"PROC"_s, 12, 30.5, 6, 300);
            addProductivity(db, QStringLiteral("Old two"), u"FCPT"_s, u"DEVL"_s, u"RELA"_s, 250, 1.0 / 3, 2, 3);
            before = productivityRows(db);
            // Undoes what newer versions of the schema added: the cost columns, some stored
            // entries, a code, the tables for actors and the version table. Without a version
            // table the next opening takes the database for an old one and upgrades it.
            db.exec(QStringLiteral("alter table ProductProjects drop column Overhead_Rate"));
            db.exec(QStringLiteral("alter table ProductProjects drop column Monthly_Personnel_Cost"));
            db.exec(QStringLiteral("delete from Tech_Storage where Bunch_Id in ('Risks', 'Resources')"));
            db.exec(QStringLiteral("delete from Objects_Type_L where Object_Name_Short = 'OBJT'"));
            db.exec(QStringLiteral("drop table Actors"));
            db.exec(QStringLiteral("drop table Actors_Type_L"));
            db.exec(QStringLiteral("drop table DBVersion"));
        }
        auto ws = makeWorkspace();
        QVERIFY2(ws->dataModule().OpenDatabase(), qPrintable(prompter.texts().join(u'|')));
        Database &db = ws->dataModule().db();
        QCOMPARE(db.scalar(QStringLiteral("select DataBaseVersion from DBVersion")).toString(), QStringLiteral("2.3"));
        const QList<QVariantList> after = productivityRows(db);
        // Every number travels exactly, a third included.
        QCOMPARE(after.size(), before.size());
        // Row 1 is Old two, since the rows are sorted by name, and column 5 holds the
        // person-months. A third needs sixteen digits, so it shows whether the file shortened the
        // number.
        QCOMPARE(after.at(1).at(5).toDouble(), 1.0 / 3);
        QCOMPARE(after, before);
        // A null value means that the variable was not set before; it is then removed again rather
        // than set to an empty text, which other code could read as a folder name.
        if (oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", oldTmp);
    }

    // --- the sample ---------------------------------------------------------

    void sampleImportsCleanlyAndCoversEveryCombination()
    {
        QVERIFY(QFile::exists(sampleFile()));
        QString message;
        QVERIFY2(importProductivitySampleIfEmpty(m_f.db, sampleFile(), &m_progress, &message), qPrintable(message));
        const int rows = m_f.count(QStringLiteral("select count(*) from Productivitys"));
        // Counting the row tags in the raw file gives a figure that does not depend on the reader,
        // so rows dropped or merged by the import would be noticed.
        QCOMPARE(rows, int(readAll(sampleFile()).count("<ROW>")));
        QVERIFY(rows < 3000);

        QStringList units;
        for (const QVariantList &r :
             m_f.db.query(QStringLiteral("select Productivity_Name_Short from Productivitys_Type_L")).rows)
            units << r.at(0).toString();
        // Every size unit the COCOMO-II method offers is an experience unit.
        for (const QVariantList &r : m_f.db.query(QStringLiteral("select SizeUnits_Short from SizeUnits")).rows)
            QVERIFY2(units.contains(r.at(0).toString()), qPrintable(r.at(0).toString()));
        const Rows types = m_f.db.query(QStringLiteral("select Project_Type_Short from Projects_Type_L"));
        const Rows techs = m_f.db.query(QStringLiteral("select Project_Technology_Short from Project_Technology_L"));
        // The sizes of the code tables are fixed here because the loops below run over them: 8
        // units, 5 types and 4 technologies make 160 combinations, and with at least 5 rows each
        // the sample holds 800 rows or more. An empty code table would otherwise let the loops
        // pass without checking anything.
        QCOMPARE(units.size(), 8);
        QCOMPARE(types.size(), 5);
        QCOMPARE(techs.size(), 4);

        for (const QString &unit : units) {
            for (const QVariantList &type : types.rows) {
                for (const QVariantList &tech : techs.rows) {
                    const QString where
                        = QStringLiteral("%1/%2/%3").arg(unit, type.at(0).toString(), tech.at(0).toString());
                    const Rows exp = m_f.db.query(
                        QStringLiteral(
                            "select Nr_Units, Nr_Person_Months, Nr_Calender_Months, Total_Costs from Productivitys "
                            "where Productivity_Type = :u and Project_Type = :t and Project_Technology = :g "
                            "order by Nr_Units"),
                        {{u"u"_s, unit}, {u"t"_s, type.at(0)}, {u"g"_s, tech.at(0)}});
                    QVERIFY2(exp.size() >= 5, qPrintable(where));
                    double lastEffort = 0;
                    for (const QVariantList &e : exp.rows) {
                        const double pm = e.at(1).toDouble();
                        // The interpolation reads whole person-months.
                        QVERIFY2(std::round(pm) >= 1 && pm > lastEffort, qPrintable(where));
                        QVERIFY2(e.at(2).toInt() >= 1, qPrintable(where));
                        const double costPerMonth = e.at(3).toDouble() / pm;
                        // The costs are stored as whole numbers, so the rate per person-month only
                        // comes close to 10; the bounds of 9 and 11 leave room for that rounding.
                        QVERIFY2(costPerMonth > 9 && costPerMonth < 11, qPrintable(where));
                        lastEffort = pm;
                    }
                    // Every method finds an effort and a cost rate in the middle of the range.
                    const ProductivityProfile profile{type.at(0).toString(), tech.at(0).toString()};
                    // Takes the units of the middle row plus one, for example those of the third
                    // of five rows. The key lies just past a stored size with larger ones above
                    // it, so the result has to come from interpolating and not from running past
                    // the end.
                    const qint64 key = exp.rows.at(exp.size() / 2).at(0).toLongLong() + 1;
                    QVERIFY2(InterpolateProductivity(m_f.db, profile, unit, key, ProductivityColumn::Units,
                                                     ProductivityColumn::PersonMonths)
                                 > 0,
                             qPrintable(where));
                    QCOMPARE(InterpolateProductivity(m_f.db, profile, unit, key, ProductivityColumn::Units,
                                                     ProductivityColumn::CostPerPersonMonth),
                             10.0);
                }
            }
        }
    }

    void sampleIsWrittenInTheExportFormat()
    {
        // The generator writes what the export writes: importing the sample and
        // exporting the table gives back the same bytes.
        QVERIFY(importProductivitySampleIfEmpty(m_f.db, sampleFile()));
        // Equality of bytes covers more than equal rows: the order of the rows, the number format,
        // the escaping and the line ends of the sample all have to match what the export produces.
        ProductivityInterchange().ExportProductivity(m_f.db, path(QStringLiteral("again.xml")));
        QVERIFY(readAll(path(QStringLiteral("again.xml"))) == readAll(sampleFile()));
    }

    void sampleNeverReplacesExistingRows()
    {
        addProductivity(m_f.db, u"Own experience"_s, u"FCPT"_s, u"DEVL"_s, u"OOPD"_s, 300, 20, 8, 200);
        // The return value false means that nothing was imported, both for a table that holds rows
        // already and for a sample file that is missing. The row count after each call shows that
        // the table was left as it was.
        QVERIFY(!importProductivitySampleIfEmpty(m_f.db, sampleFile()));
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Productivitys")), 1);
        m_f.db.exec(QStringLiteral("delete from Productivitys"));
        QVERIFY(!importProductivitySampleIfEmpty(m_f.db, path(QStringLiteral("no_sample.xml"))));
        QCOMPARE(m_f.count(QStringLiteral("select count(*) from Productivitys")), 0);
        // The same call succeeds once the table is empty and the file exists, so the two refusals
        // above were due to those conditions.
        QVERIFY(importProductivitySampleIfEmpty(m_f.db, sampleFile()));
        QVERIFY(m_f.count(QStringLiteral("select count(*) from Productivitys")) > 0);
    }
};

// Runs the tests with a core application and no window system, so they also work on a machine
// without a display. The moc include below is needed because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestInterchange)
#include "tst_interchange.moc"
