/*
 * Checks how the program works out its start-up configuration, from single yes/no words up to the
 * complete result of readConfiguration. The early tests pin down the building blocks: boolean
 * parsing, command line lookup, environment expansion, path helpers, the settings file, the
 * per-user store, the program's locations and job definition files. The later ones run
 * readConfiguration over these parts together and check which source wins, what gets reported and
 * which folders appear on disk. Tests that touch files work in a temporary folder of their own,
 * apart from one that reads the development settings file in the source tree. Changed environment
 * variables are put back by a guard object, so the tests don't depend on each other's order.
 */
#include "base/abort.h"
#include "base/command_line.h"
#include "base/configuration.h"
#include "base/environment.h"
#include "base/errors.h"
#include "base/job_definition.h"
#include "base/locations.h"
#include "base/settings_file.h"
#include "base/user_settings.h"
#include "base/yes_no.h"

#include "build_info.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;

namespace {

// Creates the parent folders first, so a test can name a nested path directly. The file is opened
// without text translation, which means line ends reach the disk exactly as given, and old content
// is replaced. The file is closed when the function returns, so the caller can read it back at
// once. QVERIFY2 returns from this helper only, not from the calling test.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Reads raw bytes, so comparisons also cover line ends and encoding. A file that can't be opened
// gives an empty array, the same as an empty file; where that difference matters, check for
// existence separately.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Sets an environment variable for the lifetime of the object.
class EnvironmentGuard
{
public:
    // Whether the variable was set is recorded apart from its value, because qgetenv returns an
    // empty array both for an unset variable and for one set to nothing.
    explicit EnvironmentGuard(const char *name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
    }
    // Runs on each way out of a test, including the early return of a failed QCOMPARE, so changes
    // don't leak into later tests.
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // The value is converted to the local 8-bit encoding. It can be called repeatedly; the
    // destructor still goes back to the state found at construction.
    void set(const QString &value) { qputenv(m_name, value.toLocal8Bit()); }
    void unset() { qunsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard. The tests pass string
    // literals, which do.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

// Qt Test calls the private slots one after another. A slot named like a test plus "_data" fills a
// table first, and the test then runs once per row, fetching the columns by name. The class has no
// data members, so whatever a test needs is built inside it.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- yes/no values -------------------------------------------------

    void parseYesNo_data()
    {
        // The column types must match both the values streamed into the rows and the types used by
        // QFETCH, or the run stops with an error.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("plain");         // ParseYesNo(text)
        QTest::addColumn<bool>("withDefaultYes"); // ParseYesNo(text, true)
        QTest::newRow("Y") << "Y" << true << true << true;
        QTest::newRow("y") << "y" << true << true << true;
        QTest::newRow("J") << "J" << true << true << true;
        QTest::newRow("i") << "i" << true << true << true;
        QTest::newRow("TRUE") << "TRUE" << true << true << true;
        QTest::newRow("True") << "True" << true << true << true;
        QTest::newRow("N") << "N" << true << false << false;
        QTest::newRow("n") << "n" << true << false << false;
        QTest::newRow("false") << "false" << true << false << false;
        QTest::newRow("FaLsE") << "FaLsE" << true << false << false;
        // The one row where the two result columns differ: empty text is valid and takes the
        // default, so it gives false without a default and true with a default of yes.
        QTest::newRow("empty") << "" << true << false << true;
        QTest::newRow("maybe") << "maybe" << false << false << false;
        QTest::newRow("yes is not a letter") << "yes" << false << false << false;
        QTest::newRow("no") << "no" << false << false << false;
        // A blank isn't empty text, so it doesn't take the default. With the next row it shows
        // that the text isn't trimmed before it is compared.
        QTest::newRow("blank") << " " << false << false << false;
        QTest::newRow("Y with blank") << "Y " << false << false << false;
        QTest::newRow("1") << "1" << false << false << false;
    }

    void parseYesNo()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(bool, plain);
        QFETCH(bool, withDefaultYes);
        // For invalid rows the two result columns are only fillers; the test returns before it
        // would compare them.
        if (!valid) {
            try {
                // A plain try block is used here because the message is checked too, not only the
                // type of the exception.
                ParseYesNo(text);
                QFAIL("no error for an invalid value");
            } catch (const Error &error) {
                QCOMPARE(error.message(), text + QStringLiteral(" is not valid boolean value (Y,J,I,N,True,False)"));
            }
            // A default stands in for empty text only. It doesn't rescue text that can't be
            // parsed.
            QVERIFY_THROWS_EXCEPTION(Error, ParseYesNo(text, true));
            return;
        }
        QCOMPARE(ParseYesNo(text), plain);
        QCOMPARE(ParseYesNo(text, true), withDefaultYes);
        // Passing false explicitly must give the same as leaving the default out, which fixes the
        // default of the parameter as false.
        QCOMPARE(ParseYesNo(text, false), plain);
    }

    void yesNoText()
    {
        QCOMPARE(YesNoText(true), QStringLiteral("Y"));
        QCOMPARE(YesNoText(false), QStringLiteral("N"));
        // The written form must read back to the same value. The second check passes true as
        // default, to show that a written "N" isn't overridden by it.
        QCOMPARE(ParseYesNo(YesNoText(true)), true);
        QCOMPARE(ParseYesNo(YesNoText(false), true), false);
    }

    // ---- command line --------------------------------------------------

    void findValueOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        // Each constant describes one option with its aliases. The rows reach db through -DB and
        // -DataBase, pn through -PN and -ProjectName, and log through -Log and -LogDir.
        const QString db = QString::fromLatin1(DataBaseOption);
        const QString pn = QString::fromLatin1(ProjectNameOption);
        const QString log = QString::fromLatin1(LogDirOption);
        const QString job = QString::fromLatin1(JobDefinitionOption);

        QTest::newRow("-db=DIR") << QStringList{u"-db=C:\\Data\\Est1"_s} << db << true << "C:\\Data\\Est1";
        QTest::newRow("-DB DIR") << QStringList{u"-DB"_s, u"C:\\Data\\Est1"_s} << db << true << "C:\\Data\\Est1";
        QTest::newRow("-DataBase FILE") << QStringList{u"-DataBase"_s, u"C:\\Data\\Est1\\ProductProjects.DB"_s} << db
                                        << true << "C:\\Data\\Est1\\ProductProjects.DB";
        QTest::newRow("name any case") << QStringList{u"-dAtAbAsE=/x"_s} << db << true << "/x";
        QTest::newRow("value keeps its case") << QStringList{u"-PN=Alpha Beta"_s} << pn << true << "Alpha Beta";
        // Only the first "=" separates name and value, so "-PN=a=b" gives "a=b".
        QTest::newRow("value after first =") << QStringList{u"-PN=a=b"_s} << pn << true << "a=b";
        // An empty value after "=" still counts as found, which callers can tell apart from an
        // option that is absent.
        QTest::newRow("empty value") << QStringList{u"-Log="_s} << log << true << "";
        // A lone parameter without a dash or "=" serves as the value of options marked as default.
        // The following rows show the limits: db and job accept it, pn doesn't, and neither a "="
        // in the text nor a second parameter is allowed.
        QTest::newRow("single parameter is the default option") << QStringList{u"C:\\Data\\Est1"_s} << db << true
                                                                << "C:\\Data\\Est1";
        QTest::newRow("single parameter also a job") << QStringList{u"work.Quorimet"_s} << job << true << "work.Quorimet";
        QTest::newRow("single parameter with = is no default") << QStringList{u"a=b"_s} << db << false << "";
        QTest::newRow("single parameter, no default tag") << QStringList{u"Alpha"_s} << pn << false << "";
        QTest::newRow("two parameters, no default") << QStringList{u"C:\\a"_s, u"C:\\b"_s} << db << false << "";
        // A following parameter that starts with a dash is the next option and not a value, so -DB
        // ends up without one.
        QTest::newRow("-DB followed by an option") << QStringList{u"-DB"_s, u"-Log"_s} << db << false << "";
        QTest::newRow("-DB at the end") << QStringList{u"-x"_s, u"-DB"_s} << db << false << "";
        // An occurrence without a value doesn't end the search. The first -DB is passed over
        // because -Log follows it, and the later "-DB=/d" supplies the result.
        QTest::newRow("-DB without value, later -DB=") << QStringList{u"-DB"_s, u"-Log"_s, u"-DB=/d"_s} << db << true << "/d";
        QTest::newRow("first occurrence wins") << QStringList{u"-PN=A"_s, u"-PN=B"_s} << pn << true << "A";
        QTest::newRow("-PN Alpha") << QStringList{u"-PN"_s, u"Alpha"_s} << pn << true << "Alpha";
        QTest::newRow("-ProjectName=") << QStringList{u"-ProjectName=Alpha"_s} << pn << true << "Alpha";
        QTest::newRow("-Log DIR") << QStringList{u"-Log"_s, u"/logs"_s} << log << true << "/logs";
        QTest::newRow("-LogDir=DIR") << QStringList{u"-LogDir=/logs"_s} << log << true << "/logs";
        // A plus or minus after the name makes it a switch. It carries no value, and in the next
        // row the "x" behind "-Log+" isn't taken as one either.
        QTest::newRow("-Log- is no value") << QStringList{u"-Log-"_s} << log << false << "";
        QTest::newRow("-Log+ is no value") << QStringList{u"-Log+"_s, u"x"_s} << log << false << "";
        // The whole name has to match; "-DBX" must not be read as -DB with something attached.
        QTest::newRow("prefix is not the option") << QStringList{u"-DBX=/x"_s} << db << false << "";
        QTest::newRow("-PrJob FILE") << QStringList{u"-PrJob"_s, u"/j/a.Quorimet"_s} << job << true << "/j/a.Quorimet";
        QTest::newRow("unknown option is not found") << QStringList{u"-Foo=1"_s, u"-Bar"_s} << pn << false << "";
        // Shows the format of an option description: names separated by a colon. They may be given
        // without the leading dash, and "-pn=A" still matches the second name regardless of case.
        QTest::newRow("option written without dashes") << QStringList{u"-pn=A"_s} << "ProjectName:PN" << true << "A";
        // An empty parameter must not match a name, otherwise the "x" behind it would be returned
        // as the value.
        QTest::newRow("empty parameter does not match") << QStringList{u""_s, u"x"_s} << "-Only" << false << "";
        QTest::newRow("no arguments") << QStringList{} << db << false << "";
    }

    void findValueOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        QFETCH(bool, found);
        QFETCH(QString, value);
        const auto result = FindValueOption(arguments, option);
        QCOMPARE(result.has_value(), found);
        // The value is compared only for rows that expect a hit. Dereferencing an empty optional
        // is undefined, and the empty text in the other rows is just a filler.
        if (found)
            QCOMPARE(*result, value);
    }

    void findSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        const QString log = QString::fromLatin1(LogDirOption);
        const QString reg = QString::fromLatin1(RegisterOption);
        // These two rows show that the default is returned unchanged when the option doesn't
        // occur.
        QTest::newRow("absent, default no") << QStringList{u"-DB=/x"_s} << log << false << false;
        QTest::newRow("absent, default yes") << QStringList{} << log << true << true;
        // From here to the row for "-Log-=x" the default is the opposite of the expected result,
        // so a row can't pass merely because the argument was overlooked.
        QTest::newRow("-Log") << QStringList{u"-Log"_s} << log << false << true;
        QTest::newRow("-Log+") << QStringList{u"-Log+"_s} << log << false << true;
        QTest::newRow("-LOG-") << QStringList{u"-LOG-"_s} << log << true << false;
        QTest::newRow("-LogDir-") << QStringList{u"-LogDir-"_s} << log << true << false;
        // An option given with a value also counts as switched on. This is how "-Log=DIR" can both
        // name the folder and enable logging.
        QTest::newRow("-Log=DIR is on") << QStringList{u"-Log=/l"_s} << log << false << true;
        // The minus directly after the name decides, even if a value follows it.
        QTest::newRow("-Log-=x is off") << QStringList{u"-Log-=x"_s} << log << true << false;
        // The scan stops at the first match, so the later "-Log" can't turn the switch on again.
        QTest::newRow("first decides") << QStringList{u"-Log-"_s, u"-Log"_s} << log << false << false;
        QTest::newRow("-Register") << QStringList{u"-register"_s} << reg << false << true;
        QTest::newRow("-Shell alias") << QStringList{u"-Shell"_s} << reg << false << true;
        QTest::newRow("-Shell-") << QStringList{u"-Shell-"_s} << reg << true << false;
        QTest::newRow("value parameter is not a switch") << QStringList{u"Log"_s} << log << false << false;
        QTest::newRow("-Logs is another option") << QStringList{u"-Logs"_s} << log << false << false;
    }

    void findSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        QCOMPARE(FindSwitch(arguments, option, defaultValue), expected);
    }

    // ---- environment ---------------------------------------------------

    void expandEnvironment_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("defined") << "%QM_TEST_A%\\x" << "alpha\\x";
        QTest::newRow("two references") << "%QM_TEST_A%-%QM_TEST_B%" << "alpha-beta";
        // An unknown reference is left in the text with both percent signs, so it stays visible
        // instead of silently vanishing from a path.
        QTest::newRow("undefined stays") << "a%QM_TEST_UNDEFINED%b" << "a%QM_TEST_UNDEFINED%b";
        // The closing percent sign of an unresolved reference can open the next one.
        // "%QM_TEST_UNDEFINED" is copied through, then the middle percent sign starts
        // "%QM_TEST_A%", which becomes "alpha".
        QTest::newRow("undefined then defined") << "%QM_TEST_UNDEFINED%QM_TEST_A%" << "%QM_TEST_UNDEFINEDalpha";
        QTest::newRow("lone percent") << "100% sure" << "100% sure";
        // The first two percent signs enclose an empty name, so the first is copied and the second
        // opens the real reference. The result is "%", then "alpha", then the last "%" on its own.
        QTest::newRow("double percent") << "%%QM_TEST_A%%" << "%alpha%";
        // A variable that exists but is empty is replaced by nothing, unlike an undefined one,
        // which keeps its reference.
        QTest::newRow("defined but empty") << "[%QM_TEST_EMPTY%]" << "[]";
        QTest::newRow("no references") << "plain\\text" << "plain\\text";
        QTest::newRow("empty") << "" << "";
    }

    void expandEnvironment()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // All four guards are created before a variable is changed, so each remembers the state
        // from before the test.
        EnvironmentGuard a("QM_TEST_A"), b("QM_TEST_B"), empty("QM_TEST_EMPTY"), undefined("QM_TEST_UNDEFINED");
        a.set(u"alpha"_s);
        b.set(u"beta"_s);
        // Set directly with an empty array; the guard named empty still restores the earlier state
        // at the end.
        qputenv("QM_TEST_EMPTY", QByteArray());
        undefined.unset();
        QCOMPARE(ExpandEnvironment(text), expected);
    }

    void windowsFolderFallbacks()
    {
        EnvironmentGuard appData("APPDATA"), localAppData("LOCALAPPDATA"), profile("USERPROFILE"), temp("TEMP");
#ifndef Q_OS_WIN
        // Windows normally defines these variables itself, so the fallbacks are checked only on
        // other systems. Unsetting them first keeps a value from the caller's environment from
        // hiding the fallback.
        appData.unset();
        localAppData.unset();
        profile.unset();
        temp.unset();
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // With an empty folder the comparisons below would prove little, so the test stops here if
        // Qt can't name one.
        QVERIFY(!data.isEmpty());
        QCOMPARE(ExpandEnvironment(u"%APPDATA%\\Mireva"_s), data + u"\\Mireva"_s);
        // The fallback names are matched regardless of case, although environment variables on
        // these systems are case-sensitive.
        QCOMPARE(ExpandEnvironment(u"%LocalAppData%"_s), data);
        QCOMPARE(ExpandEnvironment(u"%USERPROFILE%"_s), QDir::homePath());
        QCOMPARE(ExpandEnvironment(u"%TEMP%"_s), QDir::tempPath());
        // ExpandEnvironment only replaces references and leaves backslashes as they are, as the
        // checks above show. expandedPath also turns them into slashes and keeps the trailing
        // separator.
        QCOMPARE(expandedPath(u"%APPDATA%\\Mireva\\Quorimet\\UserLogs\\"_s), data + u"/Mireva/Quorimet/UserLogs/"_s);
#endif
        // A defined variable always wins over the fallback.
        appData.set(u"/somewhere/roaming"_s);
        // The result mixes slashes and a backslash on purpose: expansion must not touch the rest
        // of the text.
        QCOMPARE(ExpandEnvironment(u"%APPDATA%\\Mireva"_s), QStringLiteral("/somewhere/roaming\\Mireva"));
    }

    void makeAbsolute_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "$CWD" stands for the current directory
        QTest::newRow("relative") << "db1" << "$CWD/db1";
        // A trailing separator survives, although QDir::cleanPath on its own would remove it.
        // Callers use it to mark a path as a folder.
        QTest::newRow("relative, trailing kept") << "db1/" << "$CWD/db1/";
        QTest::newRow("dot dot") << "a/../b/./c" << "$CWD/b/c";
        QTest::newRow("absolute") << "/x/y" << "/x/y";
        QTest::newRow("absolute, trailing kept") << "/x/y/" << "/x/y/";
        QTest::newRow("doubled separators") << "/x//y//" << "/x/y/";
        // Empty stays empty. Otherwise an unset path would turn into the current directory and
        // look like a real choice.
        QTest::newRow("empty") << "" << "";
    }

    void makeAbsolute()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The current directory is known only at run time, so the table carries a placeholder that
        // is filled in here.
        expected.replace(u"$CWD"_s, QDir::currentPath());
        // The namespace is needed because this test slot has the same name and would hide the free
        // function.
        QCOMPARE(quorimet::makeAbsolute(path), expected);
    }

    void pathHelpers()
    {
#ifndef Q_OS_WIN
        // On systems other than Windows a backslash is an ordinary file name character, so
        // Windows-style paths have to be converted before use.
        QCOMPARE(toLocalPath(u"C:\\Data\\Est1\\"_s), QStringLiteral("C:/Data/Est1/"));
#endif
        QCOMPARE(withTrailingSeparator(u"/a"_s), QStringLiteral("/a/"));
        QCOMPARE(withTrailingSeparator(u"/a/"_s), QStringLiteral("/a/"));
        // Adding a separator to an empty path would turn "no folder" into the root folder.
        QCOMPARE(withTrailingSeparator(u""_s), QString());
        // The relative name may contain Windows separators; "x\y.txt" ends up as "/x/y.txt" below
        // the temporary directory.
        QCOMPARE(TempFile(u"x\\y.txt"_s), QDir::cleanPath(QDir::tempPath()) + u"/x/y.txt"_s);
        QVERIFY(TempDirectory().endsWith(u'/'));
    }

    void fileVersionText()
    {
        QCOMPARE(FileVersionText(u"FileVersion"_s), QStringLiteral(QUORIMET_VERSION));
        QCOMPARE(FileVersionText(u"ProductVersion"_s), QStringLiteral(QUORIMET_VERSION));
        QCOMPARE(FileVersionText(u"ProductName"_s), QStringLiteral("Quorimet"));
        QCOMPARE(FileVersionText(u"FileDescription"_s), QStringLiteral("Quorimet - software project estimation"));
        QVERIFY(!FileVersionText(u"LegalCopyright"_s).isEmpty());
        // A name without a text gives an empty string and not an error.
        QCOMPARE(FileVersionText(u"Comments"_s), QString());
    }

    // ---- settings file -------------------------------------------------

    void settingsFileWrittenWhenMissing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(SettingsFile::fileName());
        // Opening a path that doesn't exist writes the default file there, provided the folder
        // exists.
        const SettingsFile file = SettingsFile::open(path);
        QVERIFY(file.createdDefaults());
        QCOMPARE(file.sourcePath(), path);

        const QStringList lines = SettingsFile::defaultLines();
        QCOMPARE(lines.size(), 36);
        QCOMPARE(lines.at(12), QStringLiteral(";   "));
        QCOMPARE(lines.at(33), QStringLiteral("; \"TAB\" - can be specified to represent the $09 - ANSI Tab character"));
        QCOMPARE(lines.at(35), QString());
        QString expected;
        // Each entry gets its own newline, so the empty last entry shows up in the file as one
        // more bare newline.
        for (const QString &line : lines)
            expected += line + u"\n"_s;
        QCOMPARE(readFile(path), expected.toUtf8());

        // The written file reads back to the same values, and is not rewritten.
        const SettingsFile again = SettingsFile::open(path);
        // createdDefaults tells whether this particular call wrote the file, not whether the
        // content equals the defaults.
        QVERIFY(!again.createdDefaults());
        // Values come back as written, with environment references unexpanded. Expansion happens
        // later, in readConfiguration.
        QCOMPARE(again.value(u"PDOXUSRLocation"_s), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\NetFileDir\\"));
        QCOMPARE(again.value(u"LogDir"_s), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\UserLogs\\"));
        QCOMPARE(again.value(u"DefaultDatabase"_s), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\"));
        QCOMPARE(again.value(u"TaskPlan.Delimiter"_s), QStringLiteral("-"));
        QCOMPARE(again.value(u"ActTaskPlanDocument.Checked"_s), QStringLiteral("Y"));
    }

    void settingsFileUnwritable()
    {
        QTemporaryDir dir;
        // The parent folders don't exist, and open doesn't create them, so writing the default
        // file has to fail.
        const QString missingDir = dir.filePath(u"no/such/dir/"_s) + SettingsFile::fileName();
        // No fallback: the defaults.
        const SettingsFile defaults = SettingsFile::open(missingDir);
        // Nothing was written and nothing was read, hence no created flag and an empty source
        // path. The built-in default values are still available, so the program can start from a
        // read-only place.
        QVERIFY(!defaults.createdDefaults());
        QVERIFY(defaults.sourcePath().isEmpty());
        QCOMPARE(defaults.value(u"UseMessageBox"_s), QStringLiteral("Y"));
        QVERIFY(!QFile::exists(missingDir));
        // An installed copy is read instead.
        const QString installed = dir.filePath(u"share/Quorimet.INI"_s);
        // The value differs from the default "Y", so the check below can tell the installed copy
        // from the built-in lines.
        writeFile(installed, "UseMessageBox=N\n");
        const SettingsFile fallback = SettingsFile::open(missingDir, installed);
        QCOMPARE(fallback.sourcePath(), installed);
        QCOMPARE(fallback.value(u"UseMessageBox"_s), QStringLiteral("N"));
        // The installed copy is not read while the file itself exists.
        writeFile(dir.filePath(u"Quorimet.INI"_s), "UseMessageBox=J\n");
        // Three different values, Y built in, N in the installed copy and J in the file itself,
        // make clear which source was read.
        QCOMPARE(SettingsFile::open(dir.filePath(u"Quorimet.INI"_s), installed).value(u"UseMessageBox"_s),
                 QStringLiteral("J"));
    }

    void settingsFileValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        // The length is given explicitly because the data starts with a zero byte, where a plain C
        // string would end. After it come an overlong line, a line without "=" and a commented
        // setting; the reader must get past all of them to the last line.
        const QByteArray garbage = QByteArray("\x00\xff\xfe\x01=\x02\n", 7) + QByteArray(100000, 'x') + "\n"
                                   + "no equals here\n;LogDir=commented\n" + "LogDir=/logs\n";
        QTest::newRow("exact name") << QByteArray("LogDir=/a\n") << "LogDir" << true << "/a";
        QTest::newRow("name any case") << QByteArray("logdir=/a\n") << "LOGDIR" << true << "/a";
        // The name ends at the first "=", so "TaskPlan.Delimiter==" holds the value "=". This
        // allows the equals sign itself as a delimiter.
        QTest::newRow("value after the first =") << QByteArray("TaskPlan.Delimiter==\n") << "TaskPlan.Delimiter"
                                                 << true << "=";
        QTest::newRow("first line wins") << QByteArray("LogDir=/a\nLogDir=/b\n") << "LogDir" << true << "/a";
        // Nothing is trimmed: the stored name is "LogDir" with a blank behind it, so looking up
        // "LogDir" finds nothing.
        QTest::newRow("blanks belong to name and value") << QByteArray("LogDir = /a\n") << "LogDir" << false << "";
        QTest::newRow("empty value") << QByteArray("LogDir=\n") << "LogDir" << true << "";
        QTest::newRow("CR LF line ends") << QByteArray("A=1\r\nLogDir=/a\r\n") << "LogDir" << true << "/a";
        QTest::newRow("no final line end") << QByteArray("LogDir=/a") << "LogDir" << true << "/a";
        QTest::newRow("garbage lines") << garbage << "LogDir" << true << "/logs";
        QTest::newRow("comment is no setting") << QByteArray(";LogDir=/a\n") << "LogDir" << false << "";
        // These bytes aren't valid UTF-8, so the file is read as Latin-1. The next row holds the
        // same text as UTF-8, and both must give the same string.
        QTest::newRow("Latin-1 file") << QByteArray("LogDir=/d\xe9j\xe0\n") << "LogDir" << true
                                      << QString::fromLatin1("/d\xe9j\xe0");
        QTest::newRow("UTF-8 file") << QByteArray("LogDir=/d\xc3\xa9j\xc3\xa0\n") << "LogDir" << true
                                    << QString::fromUtf8("/d\xc3\xa9j\xc3\xa0");
        // An existing file without the key gives "not found" and not the built-in default. The
        // default lines apply only when there is no file to read.
        QTest::newRow("empty file") << QByteArray() << "LogDir" << false << "";
    }

    void settingsFileValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Quorimet.INI"_s);
        writeFile(path, content);
        const SettingsFile file = SettingsFile::open(path);
        QVERIFY(!file.createdDefaults());
        // contains separates a missing key from an empty value; value gives an empty text for
        // both.
        QCOMPARE(file.contains(name), found);
        QCOMPARE(file.value(name), value);
        QCOMPARE(readFile(path), content); // an existing file is never rewritten
    }

    // ---- user settings -------------------------------------------------

    void userSettingsReadingRules()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"user.ini"_s);
        {
            // The inner block destroys the object before the file is opened again below, so those
            // checks see what was stored.
            UserSettings user(path);
            // First read of the last project stores the placeholder.
            QCOMPARE(user.read(u"LastProjectName"_s, u"<Create a new project>"_s), QStringLiteral("<Create a new project>"));
            QCOMPARE(user.read(u"LastProjectName"_s), QStringLiteral("<Create a new project>"));
            // A stored text wins over the default.
            user.write(u"Exportdir"_s, u"/exports"_s);
            QCOMPARE(user.read(u"Exportdir"_s, u"/docs"_s), QStringLiteral("/exports"));
            // An empty stored text takes the default, which is stored.
            user.write(u"PrintfileDir"_s, u""_s);
            // Reading with a default can write: the empty text is replaced by "/docs", and the
            // plain read that follows returns the same.
            QCOMPARE(user.read(u"PrintfileDir"_s, u"/docs"_s), QStringLiteral("/docs"));
            QCOMPARE(user.read(u"PrintfileDir"_s), QStringLiteral("/docs"));
            // Plain read of a missing value gives and stores an empty text.
            QVERIFY(!user.contains(u"InstallDatabase"_s));
            // The two contains checks around this read show its side effect: the key exists
            // afterwards, with an empty text.
            QCOMPARE(user.read(u"InstallDatabase"_s), QString());
            QVERIFY(user.contains(u"InstallDatabase"_s));

            // Integers.
            QCOMPARE(user.readInt(u"MainForm.Top"_s, 42), 42);
            QCOMPARE(user.read(u"MainForm.Top"_s), QStringLiteral("42"));
            user.writeInt(u"MainForm.Left"_s, -7);
            QCOMPARE(user.readInt(u"MainForm.Left"_s, 0), -7);
            user.write(u"MainForm.Width"_s, u"wide"_s);
            // Text that isn't a number gives the default but stays in the store. The next value
            // shows the same for an empty text, where read would have stored its default.
            QCOMPARE(user.readInt(u"MainForm.Width"_s, 1106), 1106);
            QCOMPARE(user.read(u"MainForm.Width"_s), QStringLiteral("wide")); // nothing stored
            user.write(u"MainForm.Height"_s, u""_s);
            QCOMPARE(user.readInt(u"MainForm.Height"_s, 790), 790);
            QCOMPARE(user.read(u"MainForm.Height"_s), QString());
        }
        // Everything reached the file, in the LocationInfo group.
        QSettings raw(path, QSettings::IniFormat);
        // The group name is added by UserSettings; callers pass only the bare key.
        QCOMPARE(raw.value("LocationInfo/LastProjectName").toString(), QStringLiteral("<Create a new project>"));
        QCOMPARE(raw.value("LocationInfo/MainForm.Top").toString(), QStringLiteral("42"));
        QCOMPARE(raw.value("LocationInfo/PrintfileDir").toString(), QStringLiteral("/docs"));
        QVERIFY(raw.contains("LocationInfo/InstallDatabase"));
    }

    void userSettingsReadOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"user.ini"_s);
        {
            UserSettings user(path);
            // Writes the values of a normal desktop session, which the read-only run below must
            // leave alone.
            user.write(u"DBPath"_s, u"/desktop/db"_s);
            user.write(u"LastProjectName"_s, u"Alpha"_s);
        }
        {
            UserSettings user(path);
            // From here on changes are kept in memory only. Values already in the store can still
            // be read.
            user.setReadOnly(true);
            QCOMPARE(user.read(u"DBPath"_s), QStringLiteral("/desktop/db"));
            user.write(u"DBPath"_s, u"/script/db"_s);
            user.write(u"LastProjectName"_s, u"Beta"_s);
            // A read that falls back to its default would normally store it. In read-only mode it
            // returns the default, and the checks on the file below make sure that it isn't saved.
            QCOMPARE(user.read(u"Exportdir"_s, u"/docs"_s), QStringLiteral("/docs"));
            QCOMPARE(user.readInt(u"MainForm.Top"_s, 5), 5);
            // The run sees its own writes ...
            QCOMPARE(user.read(u"DBPath"_s), QStringLiteral("/script/db"));
            QCOMPARE(user.read(u"LastProjectName"_s, u"x"_s), QStringLiteral("Beta"));
            // An explicit sync shows that even a forced write doesn't carry the in-memory changes
            // to the file.
            user.sync();
        }
        // ... but the store keeps the desktop user's values.
        QSettings raw(path, QSettings::IniFormat);
        raw.beginGroup("LocationInfo");
        QCOMPARE(raw.value("DBPath").toString(), QStringLiteral("/desktop/db"));
        QCOMPARE(raw.value("LastProjectName").toString(), QStringLiteral("Alpha"));
        QVERIFY(!raw.contains("Exportdir"));
        QVERIFY(!raw.contains("MainForm.Top"));
    }

    // ---- locations -----------------------------------------------------

    void locations()
    {
        QTemporaryDir dir;
        // Cleaned and ended with a slash, since the expected paths below are built by plain
        // concatenation.
        const QString root = QDir::cleanPath(dir.path()) + u"/"_s;
        QDir().mkpath(root + u"build/bin"_s);
        // Without the development settings file: a normal installation.
        {
            // The folder is passed without a trailing separator here and with one further down.
            // Both forms must lead to the same kind of result.
            const Locations locations(root + u"build/bin"_s);
            QVERIFY(!locations.developmentMode());
            QCOMPARE(locations.programDir(), root + u"build/bin/"_s);
            QCOMPARE(locations.settingsFile(), root + u"build/bin/Quorimet.INI"_s);
            // The share folder lies beside the bin folder, so "build/bin" leads to
            // "build/share/quorimet".
            QCOMPARE(locations.settingsFallbackFile(), root + u"build/share/quorimet/Quorimet.INI"_s);
            QVERIFY(locations.developmentDatabaseDir().isEmpty());
            QVERIFY(locations.developmentScriptSource().isEmpty());
            // Shipped files: beside the executable first, then share/quorimet.
            QCOMPARE(locations.dataFile(u"QuorimetDict.xml"_s), root + u"build/bin/QuorimetDict.xml"_s);
            writeFile(root + u"build/share/quorimet/QuorimetDict.xml"_s, "<x/>");
            // The same object gives a different answer once the file appears, so the lookup is
            // made on each call and not remembered.
            QCOMPARE(locations.dataFile(u"QuorimetDict.xml"_s), root + u"build/share/quorimet/QuorimetDict.xml"_s);
            writeFile(root + u"build/bin/QuorimetDict.xml"_s, "<x/>");
            QCOMPARE(locations.dataFile(u"QuorimetDict.xml"_s), root + u"build/bin/QuorimetDict.xml"_s);
            QCOMPARE(locations.shippedFile(u"QuorimetDict.xml"_s), root + u"build/bin/QuorimetDict.xml"_s);
        }
        // With it: development mode against the tree two folders up.
        writeFile(root + u"dev/Quorimet.INI"_s, "LogDir=dev/logs/\n");
        {
            const Locations locations(root + u"build/bin/"_s);
            QVERIFY(locations.developmentMode());
            QCOMPARE(locations.sourceDir(), root);
            QCOMPARE(locations.settingsFile(), root + u"dev/Quorimet.INI"_s);
            // The installed copy plays no part in development mode, where the settings file is
            // known to exist.
            QVERIFY(locations.settingsFallbackFile().isEmpty());
            QCOMPARE(locations.developmentDatabaseDir(), root + u"dev/database/"_s);
            QCOMPARE(locations.developmentScriptSource(), root + u"data/script/Quorimet.sql"_s);
            // The development data directory is used once it exists.
            QCOMPARE(locations.shippedFile(u"QuorimetDict.xml"_s), root + u"build/bin/QuorimetDict.xml"_s);
            QDir().mkpath(root + u"data"_s);
            // What counts is the folder, not the file: SampleProductivity.xml doesn't exist in
            // this test, yet the path into the data folder is returned.
            QCOMPARE(locations.shippedFile(u"SampleProductivity.xml"_s), root + u"data/SampleProductivity.xml"_s);
        }
    }

    void committedDevelopmentSettingsFile()
    {
        // The tree's own development file must hold every key with a valid value.
        const QString path = QStringLiteral(QUORIMET_SOURCE_DIR "/dev/Quorimet.INI");
        // Must come before open, which would write a default file if this one were missing, and
        // the remaining checks would then test the defaults.
        QVERIFY(QFile::exists(path));
        const SettingsFile file = SettingsFile::open(path);
        QCOMPARE(file.sourcePath(), path);
        for (const char *key : {"UseMessageBox", "PreferClipBoardToCSV", "ActTaskPlanDesign.Checked",
                                "ActTaskPlanCode.Checked", "ActTaskPlanTest.Checked", "ActTaskPlanDocument.Checked"}) {
            // The key doubles as the failure message, so a failing run names the missing setting.
            QVERIFY2(file.contains(QString::fromLatin1(key)), key);
            // The result isn't needed. An unacceptable value throws Error, which isn't caught here
            // and so fails the test.
            ParseYesNo(file.value(QString::fromLatin1(key)));
        }
        QVERIFY(!file.value(u"LogDir"_s).isEmpty());
        QVERIFY(!file.value(u"DefaultDatabase"_s).isEmpty());
    }

    // ---- job definitions -----------------------------------------------

    void jobDefinitionFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"Est1_Alpha.Quorimet"_s);
        // The arguments after the path are the database folder, the project name and the logging
        // flag. No LogDir line is written, so logDir reads back empty.
        JobDefinition::write(path, u"/data/Est1/"_s, u"Alpha Beta"_s, false);
        QCOMPARE(readFile(path), QByteArray("CommandLineDbDir=/data/Est1/\nCommandProjectName=Alpha Beta\n"
                                            "XML_Debug_LOG=N\n"));
        QVERIFY(JobDefinition::isJobFile(path));
        const JobDefinition job = JobDefinition::read(path);
        QCOMPARE(job.commandLineDbDir, QStringLiteral("/data/Est1/"));
        QCOMPARE(job.commandProjectName, QStringLiteral("Alpha Beta"));
        QCOMPARE(job.xmlDebugLogging(), false);
        QVERIFY(job.logDir.isEmpty());

        // Lower-case names must be found too. The file also leaves out the database and project
        // lines, which read accepts.
        writeFile(dir.filePath(u"b.Quorimet"_s), "xml_debug_log=maybe\nlogdir=%TEMP%\\x\n");
        const JobDefinition bad = JobDefinition::read(dir.filePath(u"b.Quorimet"_s));
        QCOMPARE(bad.logDir, QStringLiteral("%TEMP%\\x"));
        // read takes the bad logging value without complaint; the error comes only when
        // xmlDebugLogging parses it. Code that calls it has to be ready for the exception.
        QVERIFY_THROWS_EXCEPTION(Error, bad.xmlDebugLogging());

        writeFile(dir.filePath(u"c.QUORIMET"_s), "CommandLineDbDir=/x\n");
        // The extension is compared with letter case, unlike setting names and command line
        // options. The file exists, so only the extension can be the reason for the refusal.
        QVERIFY(!JobDefinition::isJobFile(dir.filePath(u"c.QUORIMET"_s)));
        QVERIFY(!JobDefinition::isJobFile(dir.filePath(u"missing.Quorimet"_s)));
        QDir().mkpath(dir.filePath(u"folder.Quorimet"_s));
        // The right extension isn't enough; the path must be a file and not a folder.
        QVERIFY(!JobDefinition::isJobFile(dir.filePath(u"folder.Quorimet"_s)));
        QVERIFY_THROWS_EXCEPTION(FileError, JobDefinition::read(dir.filePath(u"missing.Quorimet"_s)));
        // write doesn't create missing parent folders but throws FileError, just as read does for
        // a missing file.
        QVERIFY_THROWS_EXCEPTION(FileError, JobDefinition::write(dir.filePath(u"no/dir/x.Quorimet"_s), u""_s, u""_s, true));
    }

    // ---- configuration -------------------------------------------------

    void configuration_data()
    {
        // Placeholders: $T the test's temporary folder, $DATA the APPDATA folder
        // ($T/appdata), $TMP the temporary directory ($T/tmp). The folder $T/db1
        // holds a database file; $T/jobs holds job definitions (see below).
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("settings"); // settings file lines joined by '|'; "-" for no file
        // The flag columns tell whether a database or project from the command line is usable. The
        // path can be filled in while its flag is off.
        QTest::addColumn<bool>("commandLineDb");
        QTest::addColumn<QString>("commandLineDbDir");
        QTest::addColumn<bool>("commandLineProject");
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<bool>("jobUsed");
        QTest::addColumn<QString>("logDir");
        QTest::addColumn<bool>("xmlDebug");

        const QString noFile = u"-"_s;
        const QString userLogs = u"$DATA/Mireva/Quorimet/UserLogs/"_s;

        QTest::newRow("nothing") << QStringList{} << noFile << false << "" << false << "" << false << userLogs
                                 << false;
        QTest::newRow("-db=DIR") << QStringList{u"-db=$T/db1"_s} << noFile << true << "$T/db1" << false << ""
                                 << false << userLogs << false;
        QTest::newRow("-DB DIR") << QStringList{u"-DB"_s, u"$T/db1/"_s} << noFile << true << "$T/db1/" << false << ""
                                 << false << userLogs << false;
        // A path to a file inside the database folder is reduced to the folder, with a trailing
        // slash: "$T/db1/ProductProjects.DB" becomes "$T/db1/".
        QTest::newRow("-DataBase FILE inside dir")
            << QStringList{u"-DataBase"_s, u"$T/db1/ProductProjects.DB"_s} << noFile << true << "$T/db1/" << false << ""
            << false << userLogs << false;
        // The relative name is resolved against the current directory, which the test sets to $T
        // beforehand.
        QTest::newRow("relative database") << QStringList{u"-DB=db1"_s} << noFile << true << "$T/db1" << false << ""
                                           << false << userLogs << false;
        QTest::newRow("backslashes in database") << QStringList{u"-DB=$T\\db1\\"_s} << noFile << true << "$T/db1/"
                                                 << false << "" << false << userLogs << false;
        // A server address must not be made absolute or cleaned, or its double slash would be
        // lost. It also counts as a present database without a check on disk, so the project name
        // is accepted.
        QTest::newRow("-DB=URL of a server database, taken as it stands")
            << QStringList{u"-DB=postgresql://estimator@dbhost:5433/team?sslmode=require"_s, u"-PN=Alpha"_s} << noFile << true
            << "postgresql://estimator@dbhost:5433/team?sslmode=require" << true << "Alpha" << false << userLogs << false;
        QTest::newRow("single parameter database") << QStringList{u"$T/db1"_s} << noFile << true << "$T/db1" << false
                                                   << "" << false << userLogs << false;
        // Without a usable database the project name is dropped as well. The path is kept, so a
        // caller can still tell what was asked for.
        QTest::newRow("missing database: flag off, value kept")
            << QStringList{u"-DB=$T/nowhere"_s, u"-PN=Alpha"_s} << noFile << false << "$T/nowhere" << false << "" << false
            << userLogs << false;
        QTest::newRow("-PN without database ignored") << QStringList{u"-PN"_s, u"Alpha"_s} << noFile << false << "" << false
                                                      << "" << false << userLogs << false;
        QTest::newRow("-DB then -PN") << QStringList{u"-DB=$T/db1"_s, u"-PN=Alpha"_s} << noFile << true << "$T/db1" << true
                                      << "Alpha" << false << userLogs << false;
        QTest::newRow("long aliases, any case")
            << QStringList{u"-DATABASE"_s, u"$T/db1"_s, u"-projectname"_s, u"Alpha Beta"_s} << noFile << true << "$T/db1" << true
            << "Alpha Beta" << false << userLogs << false;
        // -DB gets no value because an option follows it. -Log without a folder switches logging
        // on but leaves the log folder at its default.
        QTest::newRow("-DB followed by -Log") << QStringList{u"-DB"_s, u"-Log"_s} << noFile << false << "" << false << ""
                                              << false << userLogs << true;
        // One option does two things here: it names the log folder and turns the debug log on. A
        // trailing slash is added to the folder.
        QTest::newRow("-Log=DIR") << QStringList{u"-Log=$T/logs"_s} << noFile << false << "" << false << "" << false
                                  << "$T/logs/" << true;
        QTest::newRow("-LogDir DIR") << QStringList{u"-LogDir"_s, u"$T/logs2"_s} << noFile << false << "" << false << ""
                                     << false << "$T/logs2/" << true;
        // A lone parameter without "=" is also tried as the database; "-Log-"
        // names no existing folder, so no database is flagged.
        QTest::newRow("-Log- off") << QStringList{u"-Log-"_s} << noFile << false << "$T/-Log-" << false << "" << false
                                   << userLogs << false;
        // An empty value isn't treated as a missing one: the log goes to a subfolder of the
        // temporary directory and not to the default folder.
        QTest::newRow("-Log= empty: temporary directory")
            << QStringList{u"-Log="_s} << noFile << false << "" << false << "" << false << "$TMP/QuorimetLogdir/" << true;
        // Shows the steps for a path from the file: "%QM_LOGS%" becomes "$T/envlogs", the
        // backslash becomes a slash and a trailing one is added. Setting LogDir here doesn't turn
        // logging on.
        QTest::newRow("settings LogDir") << QStringList{} << "LogDir=%QM_LOGS%\\sub" << false << "" << false << ""
                                         << false << "$T/envlogs/sub/" << false;
        QTest::newRow("settings LogDir empty: APPDATA default")
            << QStringList{} << "LogDir=" << false << "" << false << "" << false << userLogs << false;
        QTest::newRow("command line beats settings LogDir")
            << QStringList{u"-Log"_s, u"$T/cl"_s} << "LogDir=$T/fromfile" << false << "" << false << "" << false << "$T/cl/"
            << true;

        // Job definitions: $T/jobs/full.Quorimet names db1, Alpha, logging on and
        // LogDir $T/joblogs; dbonly.Quorimet only the database;
        // upper.QUORIMET the same as full but with a wrong extension.
        QTest::newRow("job as single parameter")
            << QStringList{u"$T/jobs/full.Quorimet"_s} << noFile << true << "$T/db1/" << true << "Alpha" << true
            << "$T/joblogs/" << true;
        // Once a job definition is used, database and project come from it alone; "$T/other" and
        // "Beta" leave no trace in the result.
        QTest::newRow("-PrJob ignores -DB and -PN")
            << QStringList{u"-PrJob"_s, u"$T/jobs/full.Quorimet"_s, u"-DB=$T/other"_s, u"-PN=Beta"_s} << noFile << true
            << "$T/db1/" << true << "Alpha" << true << "$T/joblogs/" << true;
        // For logging the command line still has the last word over the job. Only the switch
        // changes, while the job's log folder stays in force.
        QTest::newRow("-Log- beats the job's logging")
            << QStringList{u"-PrJob=$T/jobs/full.Quorimet"_s, u"-Log-"_s} << noFile << true << "$T/db1/" << true << "Alpha"
            << true << "$T/joblogs/" << false;
        QTest::newRow("-Log=DIR beats the job's LogDir")
            << QStringList{u"-PrJob=$T/jobs/full.Quorimet"_s, u"-Log=$T/cl"_s} << noFile << true << "$T/db1/" << true
            << "Alpha" << true << "$T/cl/" << true;
        // A job has to name both database and project before either flag is set. The job still
        // counts as used, and its database folder is kept.
        QTest::newRow("job without project: no flags")
            << QStringList{u"-PrJob=$T/jobs/dbonly.Quorimet"_s} << noFile << false << "$T/db1/" << false << "" << true
            << userLogs << false;
        // Because isJobFile refuses this extension, the lone parameter is treated as a database
        // path. It names an existing file, so its folder "$T/jobs/" becomes the database folder.
        QTest::newRow("job extension letter case counts: taken as database file")
            << QStringList{u"$T/jobs/upper.QUORIMET"_s} << noFile << true << "$T/jobs/" << false << "" << false
            << userLogs << false;
        // The missing job is skipped without an error. The argument contains "=", so it isn't
        // tried as a lone database path either.
        QTest::newRow("missing job file") << QStringList{u"-PrJob=$T/jobs/none.Quorimet"_s} << noFile << false << ""
                                          << false << "" << false << userLogs << false;
    }

    void configuration()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, settings);
        QFETCH(bool, commandLineDb);
        QFETCH(QString, commandLineDbDir);
        QFETCH(bool, commandLineProject);
        QFETCH(QString, projectName);
        QFETCH(bool, jobUsed);
        QFETCH(QString, logDir);
        QFETCH(bool, xmlDebug);

        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        const auto fill = [&](QString text) {
            // The order matters: "$T" is also the start of "$TMP", so replacing it first would
            // leave a stray "MP" behind. The text is taken by value because replace changes it in
            // place.
            return text.replace(u"$DATA"_s, t + u"/appdata"_s).replace(u"$TMP"_s, t + u"/tmp"_s).replace(u"$T"_s, t);
        };
        EnvironmentGuard appData("APPDATA"), logs("QM_LOGS"), tmp("TMPDIR");
        appData.set(t + u"/appdata"_s);
        logs.set(t + u"/envlogs"_s);
        QDir().mkpath(t + u"/tmp"_s);
        // On Unix systems QDir::tempPath reads TMPDIR, so this moves the program's temporary
        // directory into the test folder.
        tmp.set(t + u"/tmp"_s);
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(t);
        // Declared after dir and therefore run before it: the process leaves the temporary folder
        // before it is deleted, also when a check fails early.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });

        // An empty file will do, since these tests look at paths and don't open a database.
        writeFile(t + u"/db1/ProductProjects.DB"_s, "");
        const QByteArray full = fill(QStringLiteral("CommandLineDbDir=$T/db1/\nCommandProjectName=Alpha\nXML_Debug_LOG=Y\n"
                                     "LogDir=$T/joblogs\n")).toUtf8();
        writeFile(t + u"/jobs/full.Quorimet"_s, full);
        writeFile(t + u"/jobs/upper.QUORIMET"_s, full);
        writeFile(t + u"/jobs/dbonly.Quorimet"_s, fill(u"CommandLineDbDir=$T/db1/\n"_s).toUtf8());
        QDir().mkpath(t + u"/prog"_s);
        // The marker "-" leaves the program folder without a settings file, as on a first start.
        // An empty text would create an empty file instead, which behaves differently.
        if (settings != u"-"_s)
            writeFile(t + u"/prog/Quorimet.INI"_s, fill(settings).split(u'|').join(u'\n').toUtf8());

        for (QString &argument : arguments)
            argument = fill(argument);
        const Locations locations(t + u"/prog"_s);
        UserSettings user(t + u"/user.ini"_s);
        QStringList reported;
        int sessions = 0;
        // The first callback receives the net file setting at the session step, the second
        // receives error messages. Here they only count and collect.
        const Configuration config = readConfiguration(
            locations, arguments, user, [&](const QString &) { ++sessions; },
            [&](const QString &text) { reported << text; });

        // The session step must run exactly once per call, whatever the arguments are.
        QCOMPARE(sessions, 1);
        QCOMPARE(reported, QStringList());
        QCOMPARE(config.commandLineDb, commandLineDb);
        QCOMPARE(config.commandLineDbDir, fill(commandLineDbDir));
        QCOMPARE(config.commandLineProject, commandLineProject);
        QCOMPARE(config.commandLineProjectName, projectName);
        QCOMPARE(config.jobDefinitionUsed, jobUsed);
        QCOMPARE(config.logDir, fill(logDir));
        QCOMPARE(config.xmlDebugLog, xmlDebug);
        // readConfiguration creates the log folder itself, even for rows where logging is off.
        QVERIFY2(QFileInfo(config.logDir).isDir(), qPrintable(config.logDir));
        if (settings == u"-"_s)
            QVERIFY(QFile::exists(t + u"/prog/Quorimet.INI"_s)); // defaults written on the first start
    }

    void configurationSettingsValues_data()
    {
        QTest::addColumn<QString>("settings"); // lines joined by '|'
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("useMessageBox");
        QTest::addColumn<bool>("preferClipboard");
        QTest::addColumn<bool>("design");
        QTest::addColumn<QStringList>("reported");
        // The same wording that ParseYesNo puts into its exception; the offending value is placed
        // in front of it.
        const QString invalid = QStringLiteral(" is not valid boolean value (Y,J,I,N,True,False)");
        QTest::newRow("TAB") << "TaskPlan.Delimiter=TAB|PreferClipBoardToCSV=Y|ActTaskPlanDesign.Checked=Y" << "\t"
                             << true << true << true << QStringList{};
        // This file exists but lacks the other keys. The message box setting then falls back to
        // on, while the clipboard and task plan switches fall back to off.
        QTest::newRow("tab, any case") << "TaskPlan.Delimiter=tab" << "\t" << true << false << false << QStringList{};
        QTest::newRow("empty delimiter") << "TaskPlan.Delimiter=" << "-" << true << false << false << QStringList{};
        // The empty text creates an empty settings file, so no default file is written and the
        // missing keys take their fallback values.
        QTest::newRow("missing delimiter") << "" << "-" << true << false << false << QStringList{};
        QTest::newRow("other delimiter") << "TaskPlan.Delimiter=;" << ";" << true << false << false << QStringList{};
        QTest::newRow("UseMessageBox off") << "UseMessageBox=N" << "-" << false << false << false << QStringList{};
        QTest::newRow("UseMessageBox empty means on") << "UseMessageBox=" << "-" << true << false << false
                                                      << QStringList{};
        // An error in one key must not stop the reading: the first key is reported and stays off,
        // and the "J" of the second still counts as yes.
        QTest::newRow("invalid value reported, default used, later keys read")
            << "PreferClipBoardToCSV=maybe|ActTaskPlanDesign.Checked=J" << "-" << true << false << true
            << QStringList{u"maybe"_s + invalid};
        // The fallback for this key is on, so "sometimes" is reported and true remains. The
        // following "I" is read as yes.
        QTest::newRow("invalid UseMessageBox keeps message boxes")
            << "UseMessageBox=sometimes|PreferClipBoardToCSV=I" << "-" << true << true << false
            << QStringList{u"sometimes"_s + invalid};
    }

    void configurationSettingsValues()
    {
        QFETCH(QString, settings);
        QFETCH(QString, delimiter);
        QFETCH(bool, useMessageBox);
        QFETCH(bool, preferClipboard);
        QFETCH(bool, design);
        QFETCH(QStringList, reported);

        QTemporaryDir dir;
        EnvironmentGuard appData("APPDATA");
        appData.set(dir.filePath(u"appdata"_s));
        writeFile(dir.filePath(u"Quorimet.INI"_s), settings.split(u'|').join(u'\n').toUtf8());
        UserSettings user(dir.filePath(u"user.ini"_s));
        QStringList messages;
        // The session callback may be null, in which case that step has nothing to call. The
        // collected messages must match the expected ones in number and order.
        const Configuration config = readConfiguration(
            Locations(dir.path()), {}, user, nullptr, [&](const QString &text) { messages << text; });
        QCOMPARE(messages, reported);
        QCOMPARE(config.taskPlanDelimiter, delimiter);
        QCOMPARE(config.useMessageBox, useMessageBox);
        QCOMPARE(config.preferClipBoardToCSV, preferClipboard);
        QCOMPARE(config.taskPlanDesign, design);
    }

    void configurationDirectories()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + u"/appdata"_s);
        UserSettings user(t + u"/user.ini"_s);

        // Defaults: everything below APPDATA; the connection starts in the
        // default database directory; the session gets the expanded net file dir.
        QDir().mkpath(t + u"/prog"_s);
        // A marker value, so that a callback that isn't called can be told apart from one that
        // receives an empty text.
        QString netFile = u"unset"_s;
        Configuration config = readConfiguration(
            Locations(t + u"/prog"_s), {}, user, [&](const QString &setting) { netFile = setting; }, nullptr);
        QCOMPARE(netFile, t + u"/appdata/Mireva/Quorimet/NetFileDir/"_s);
        QCOMPARE(config.netFileSetting, netFile);
        QCOMPARE(config.defaultDatabaseDir, t + u"/appdata/Mireva/Quorimet/QuorimetDB_01/"_s);
        QCOMPARE(config.connectionDir, config.defaultDatabaseDir);
        QCOMPARE(config.programDir, t + u"/prog/"_s);
        QVERIFY(!config.developmentMode);
        // Outside development mode, registration isn't requested without the switch, although no
        // version has been stored for this user.
        QVERIFY(!config.registerFileType);
        // All of these are on because the default file written on the first start says so. In an
        // existing file without these keys, the clipboard and task plan switches would be off.
        QVERIFY(config.useMessageBox && config.preferClipBoardToCSV && config.taskPlanDesign && config.taskPlanCode
                && config.taskPlanTest && config.taskPlanDocument);
        QVERIFY(QFileInfo(t + u"/appdata/Mireva/Quorimet/UserLogs"_s).isDir());

        // Empty settings: the net file setting stays empty, DefaultDatabase
        // takes its default; a DefaultDatabase without trailing separator still
        // gives the connection one.
        writeFile(t + u"/prog/Quorimet.INI"_s, "PDOXUSRLocation=\nDefaultDatabase=\n");
        config = readConfiguration(Locations(t + u"/prog"_s), {}, user, [&](const QString &s) { netFile = s; }, nullptr);
        QCOMPARE(netFile, QString());
        QCOMPARE(config.defaultDatabaseDir, t + u"/appdata/Mireva/Quorimet/QuorimetDB_01/"_s);
        // Mixes slashes with a backslash and leaves out the trailing separator, so the checks
        // below cover both conversion and completion.
        writeFile(t + u"/prog/Quorimet.INI"_s, QString(u"DefaultDatabase="_s + t + u"\\mydb"_s).toUtf8());
        config = readConfiguration(Locations(t + u"/prog"_s), {u"-Register"_s}, user, nullptr, nullptr);
        // The setting itself keeps its form without a separator; only the connection folder gets
        // one added.
        QCOMPARE(config.defaultDatabaseDir, t + u"/mydb"_s);
        QCOMPARE(config.connectionDir, t + u"/mydb/"_s);
        QVERIFY(config.registerFileType);
        // A lone parameter is also tried as a job file, so this makes sure that "-Register" isn't
        // mistaken for one.
        QVERIFY(!config.jobDefinitionUsed);
    }

    void configurationDevelopmentMode()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + u"/appdata"_s);
        QDir().mkpath(t + u"/build/bin"_s);
        // Both paths are relative and must be resolved against the source tree and not the current
        // directory, which this test leaves unchanged.
        writeFile(t + u"/dev/Quorimet.INI"_s, "LogDir=dev\\logs\\\nDefaultDatabase=dev/database/\n");
        // A decoy beside the executable. If it were read, the log folder checked below would be a
        // different one.
        writeFile(t + u"/build/bin/Quorimet.INI"_s, "LogDir=/must/not/be/read/\n");
        UserSettings user(t + u"/user.ini"_s);

        Configuration config = readConfiguration(Locations(t + u"/build/bin"_s), {}, user, nullptr, nullptr);
        QVERIFY(config.developmentMode);
        QCOMPARE(config.settings.sourcePath(), t + u"/dev/Quorimet.INI"_s);
        QCOMPARE(config.logDir, t + u"/dev/logs/"_s);
        QVERIFY(QFileInfo(t + u"/dev/logs"_s).isDir());
        QCOMPARE(config.connectionDir, t + u"/dev/database/"_s);
        QCOMPARE(config.defaultDatabaseDir, t + u"/dev/database/"_s);
        // No version registered yet: register; the same version: not again.
        QVERIFY(config.registerFileType);
        // Stores the running version as the registered one, which is what the next call compares
        // against.
        user.write(u"ProgramVersion"_s, FileVersionText(u"FileVersion"_s));
        config = readConfiguration(Locations(t + u"/build/bin"_s), {}, user, nullptr, nullptr);
        QVERIFY(!config.registerFileType);
        // The switch on the command line requests registration even though the stored version is
        // current.
        config = readConfiguration(Locations(t + u"/build/bin"_s), {u"-Register"_s}, user, nullptr, nullptr);
        QVERIFY(config.registerFileType);
    }

    void configurationSessionAbortPropagates()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + u"/appdata"_s);
        QDir().mkpath(t + u"/prog"_s);
        UserSettings user(t + u"/user.ini"_s);
        // The session callback can end the start-up by throwing Abort. readConfiguration must pass
        // the exception on and not turn it into a reported message.
        QVERIFY_THROWS_EXCEPTION(Abort, readConfiguration(Locations(t + u"/prog"_s), {u"-Log="_s + t + u"/logs"_s}, user,
                                                          [](const QString &) { throw Abort(); }, nullptr));
        // Nothing after the session step ran: no log directory was made.
        QVERIFY(!QFileInfo::exists(t + u"/logs"_s));
        // The default log folder is checked as well, in case the code fell back to it after the
        // exception.
        QVERIFY(!QFileInfo::exists(t + u"/appdata/Mireva/Quorimet/UserLogs"_s));
    }

    void configurationInvalidJobLogging()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + u"/appdata"_s);
        QDir().mkpath(t + u"/prog"_s);
        // An empty folder is enough for the database to count as present, as the flag checked
        // below shows.
        QDir().mkpath(t + u"/db"_s);
        writeFile(t + u"/a.Quorimet"_s, QString(u"CommandLineDbDir="_s + t + u"/db\nCommandProjectName=P\nXML_Debug_LOG=often\n"_s).toUtf8());
        UserSettings user(t + u"/user.ini"_s);
        QStringList reported;
        const Configuration config = readConfiguration(Locations(t + u"/prog"_s), {t + u"/a.Quorimet"_s}, user, nullptr,
                                                       [&](const QString &text) { reported << text; });
        // The exception from xmlDebugLogging is caught inside readConfiguration and ends up in the
        // callback, so a bad logging value doesn't stop the start.
        QCOMPARE(reported, QStringList{u"often is not valid boolean value (Y,J,I,N,True,False)"_s});
        QVERIFY(config.jobDefinitionUsed);
        // The rest of the job stays valid: only logging falls back to off, while database and
        // project are taken over.
        QVERIFY(config.commandLineDb && config.commandLineProject);
        QCOMPARE(config.commandLineProjectName, QStringLiteral("P"));
        QVERIFY(!config.xmlDebugLog);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The include behind it brings in
// the generated meta-object code, which is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
