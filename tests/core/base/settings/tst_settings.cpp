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

using namespace quorimet;

namespace {

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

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
    explicit EnvironmentGuard(const char *name)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
    }
    ~EnvironmentGuard()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    void set(const QString &value) { qputenv(m_name, value.toLocal8Bit()); }
    void unset() { qunsetenv(m_name); }

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- yes/no values -------------------------------------------------

    void parseYesNo_data()
    {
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
        QTest::newRow("empty") << "" << true << false << true;
        QTest::newRow("maybe") << "maybe" << false << false << false;
        QTest::newRow("yes is not a letter") << "yes" << false << false << false;
        QTest::newRow("no") << "no" << false << false << false;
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
        if (!valid) {
            try {
                ParseYesNo(text);
                QFAIL("no error for an invalid value");
            } catch (const Error &error) {
                QCOMPARE(error.message(), text + QStringLiteral(" is not valid boolean value (Y,J,I,N,True,False)"));
            }
            QVERIFY_THROWS_EXCEPTION(Error, ParseYesNo(text, true));
            return;
        }
        QCOMPARE(ParseYesNo(text), plain);
        QCOMPARE(ParseYesNo(text, true), withDefaultYes);
        QCOMPARE(ParseYesNo(text, false), plain);
    }

    void yesNoText()
    {
        QCOMPARE(YesNoText(true), QStringLiteral("Y"));
        QCOMPARE(YesNoText(false), QStringLiteral("N"));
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
        const QString db = QString::fromLatin1(DataBaseOption);
        const QString pn = QString::fromLatin1(ProjectNameOption);
        const QString log = QString::fromLatin1(LogDirOption);
        const QString job = QString::fromLatin1(JobDefinitionOption);

        QTest::newRow("-db=DIR") << QStringList{"-db=C:\\Data\\Est1"} << db << true << "C:\\Data\\Est1";
        QTest::newRow("-DB DIR") << QStringList{"-DB", "C:\\Data\\Est1"} << db << true << "C:\\Data\\Est1";
        QTest::newRow("-DataBase FILE") << QStringList{"-DataBase", "C:\\Data\\Est1\\ProductProjects.DB"} << db
                                        << true << "C:\\Data\\Est1\\ProductProjects.DB";
        QTest::newRow("name any case") << QStringList{"-dAtAbAsE=/x"} << db << true << "/x";
        QTest::newRow("value keeps its case") << QStringList{"-PN=Alpha Beta"} << pn << true << "Alpha Beta";
        QTest::newRow("value after first =") << QStringList{"-PN=a=b"} << pn << true << "a=b";
        QTest::newRow("empty value") << QStringList{"-Log="} << log << true << "";
        QTest::newRow("single parameter is the default option") << QStringList{"C:\\Data\\Est1"} << db << true
                                                                << "C:\\Data\\Est1";
        QTest::newRow("single parameter also a job") << QStringList{"work.Quorimet"} << job << true << "work.Quorimet";
        QTest::newRow("single parameter with = is no default") << QStringList{"a=b"} << db << false << "";
        QTest::newRow("single parameter, no default tag") << QStringList{"Alpha"} << pn << false << "";
        QTest::newRow("two parameters, no default") << QStringList{"C:\\a", "C:\\b"} << db << false << "";
        QTest::newRow("-DB followed by an option") << QStringList{"-DB", "-Log"} << db << false << "";
        QTest::newRow("-DB at the end") << QStringList{"-x", "-DB"} << db << false << "";
        QTest::newRow("-DB without value, later -DB=") << QStringList{"-DB", "-Log", "-DB=/d"} << db << true << "/d";
        QTest::newRow("first occurrence wins") << QStringList{"-PN=A", "-PN=B"} << pn << true << "A";
        QTest::newRow("-PN Alpha") << QStringList{"-PN", "Alpha"} << pn << true << "Alpha";
        QTest::newRow("-ProjectName=") << QStringList{"-ProjectName=Alpha"} << pn << true << "Alpha";
        QTest::newRow("-Log DIR") << QStringList{"-Log", "/logs"} << log << true << "/logs";
        QTest::newRow("-LogDir=DIR") << QStringList{"-LogDir=/logs"} << log << true << "/logs";
        QTest::newRow("-Log- is no value") << QStringList{"-Log-"} << log << false << "";
        QTest::newRow("-Log+ is no value") << QStringList{"-Log+", "x"} << log << false << "";
        QTest::newRow("prefix is not the option") << QStringList{"-DBX=/x"} << db << false << "";
        QTest::newRow("-PrJob FILE") << QStringList{"-PrJob", "/j/a.Quorimet"} << job << true << "/j/a.Quorimet";
        QTest::newRow("unknown option is not found") << QStringList{"-Foo=1", "-Bar"} << pn << false << "";
        QTest::newRow("option written without dashes") << QStringList{"-pn=A"} << "ProjectName:PN" << true << "A";
        QTest::newRow("empty parameter does not match") << QStringList{"", "x"} << "-Only" << false << "";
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
        QTest::newRow("absent, default no") << QStringList{"-DB=/x"} << log << false << false;
        QTest::newRow("absent, default yes") << QStringList{} << log << true << true;
        QTest::newRow("-Log") << QStringList{"-Log"} << log << false << true;
        QTest::newRow("-Log+") << QStringList{"-Log+"} << log << false << true;
        QTest::newRow("-LOG-") << QStringList{"-LOG-"} << log << true << false;
        QTest::newRow("-LogDir-") << QStringList{"-LogDir-"} << log << true << false;
        QTest::newRow("-Log=DIR is on") << QStringList{"-Log=/l"} << log << false << true;
        QTest::newRow("-Log-=x is off") << QStringList{"-Log-=x"} << log << true << false;
        QTest::newRow("first decides") << QStringList{"-Log-", "-Log"} << log << false << false;
        QTest::newRow("-Register") << QStringList{"-register"} << reg << false << true;
        QTest::newRow("-Shell alias") << QStringList{"-Shell"} << reg << false << true;
        QTest::newRow("-Shell-") << QStringList{"-Shell-"} << reg << true << false;
        QTest::newRow("value parameter is not a switch") << QStringList{"Log"} << log << false << false;
        QTest::newRow("-Logs is another option") << QStringList{"-Logs"} << log << false << false;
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
        QTest::newRow("undefined stays") << "a%QM_TEST_UNDEFINED%b" << "a%QM_TEST_UNDEFINED%b";
        QTest::newRow("undefined then defined") << "%QM_TEST_UNDEFINED%QM_TEST_A%" << "%QM_TEST_UNDEFINEDalpha";
        QTest::newRow("lone percent") << "100% sure" << "100% sure";
        QTest::newRow("double percent") << "%%QM_TEST_A%%" << "%alpha%";
        QTest::newRow("defined but empty") << "[%QM_TEST_EMPTY%]" << "[]";
        QTest::newRow("no references") << "plain\\text" << "plain\\text";
        QTest::newRow("empty") << "" << "";
    }

    void expandEnvironment()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        EnvironmentGuard a("QM_TEST_A"), b("QM_TEST_B"), empty("QM_TEST_EMPTY"), undefined("QM_TEST_UNDEFINED");
        a.set("alpha");
        b.set("beta");
        qputenv("QM_TEST_EMPTY", QByteArray());
        undefined.unset();
        QCOMPARE(ExpandEnvironment(text), expected);
    }

    void windowsFolderFallbacks()
    {
        EnvironmentGuard appData("APPDATA"), localAppData("LOCALAPPDATA"), profile("USERPROFILE"), temp("TEMP");
#ifndef Q_OS_WIN
        appData.unset();
        localAppData.unset();
        profile.unset();
        temp.unset();
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        QVERIFY(!data.isEmpty());
        QCOMPARE(ExpandEnvironment("%APPDATA%\\Mireva"), data + "\\Mireva");
        QCOMPARE(ExpandEnvironment("%LocalAppData%"), data);
        QCOMPARE(ExpandEnvironment("%USERPROFILE%"), QDir::homePath());
        QCOMPARE(ExpandEnvironment("%TEMP%"), QDir::tempPath());
        QCOMPARE(expandedPath("%APPDATA%\\Mireva\\Quorimet\\UserLogs\\"), data + "/Mireva/Quorimet/UserLogs/");
#endif
        // A defined variable always wins over the fallback.
        appData.set("/somewhere/roaming");
        QCOMPARE(ExpandEnvironment("%APPDATA%\\Mireva"), QStringLiteral("/somewhere/roaming\\Mireva"));
    }

    void makeAbsolute_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected"); // "$CWD" stands for the current directory
        QTest::newRow("relative") << "db1" << "$CWD/db1";
        QTest::newRow("relative, trailing kept") << "db1/" << "$CWD/db1/";
        QTest::newRow("dot dot") << "a/../b/./c" << "$CWD/b/c";
        QTest::newRow("absolute") << "/x/y" << "/x/y";
        QTest::newRow("absolute, trailing kept") << "/x/y/" << "/x/y/";
        QTest::newRow("doubled separators") << "/x//y//" << "/x/y/";
        QTest::newRow("empty") << "" << "";
    }

    void makeAbsolute()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        expected.replace("$CWD", QDir::currentPath());
        QCOMPARE(quorimet::makeAbsolute(path), expected);
    }

    void pathHelpers()
    {
#ifndef Q_OS_WIN
        QCOMPARE(toLocalPath("C:\\Data\\Est1\\"), QStringLiteral("C:/Data/Est1/"));
#endif
        QCOMPARE(withTrailingSeparator("/a"), QStringLiteral("/a/"));
        QCOMPARE(withTrailingSeparator("/a/"), QStringLiteral("/a/"));
        QCOMPARE(withTrailingSeparator(""), QString());
        QCOMPARE(TempFile("x\\y.txt"), QDir::cleanPath(QDir::tempPath()) + "/x/y.txt");
        QVERIFY(TempDirectory().endsWith(u'/'));
    }

    void fileVersionText()
    {
        QCOMPARE(FileVersionText("FileVersion"), QStringLiteral(QUORIMET_VERSION));
        QCOMPARE(FileVersionText("ProductVersion"), QStringLiteral(QUORIMET_VERSION));
        QCOMPARE(FileVersionText("ProductName"), QStringLiteral("Quorimet"));
        QCOMPARE(FileVersionText("FileDescription"), QStringLiteral("Quorimet - software project estimation"));
        QVERIFY(!FileVersionText("LegalCopyright").isEmpty());
        QCOMPARE(FileVersionText("Comments"), QString());
    }

    // ---- settings file -------------------------------------------------

    void settingsFileWrittenWhenMissing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(SettingsFile::fileName());
        const SettingsFile file = SettingsFile::open(path);
        QVERIFY(file.createdDefaults());
        QCOMPARE(file.sourcePath(), path);

        const QStringList lines = SettingsFile::defaultLines();
        QCOMPARE(lines.size(), 36);
        QCOMPARE(lines.at(12), QStringLiteral(";   "));
        QCOMPARE(lines.at(33), QStringLiteral("; \"TAB\" - can be specified to represent the $09 - ANSI Tab character"));
        QCOMPARE(lines.at(35), QString());
        QString expected;
        for (const QString &line : lines)
            expected += line + "\n";
        QCOMPARE(readFile(path), expected.toUtf8());

        // The written file reads back to the same values, and is not rewritten.
        const SettingsFile again = SettingsFile::open(path);
        QVERIFY(!again.createdDefaults());
        QCOMPARE(again.value("PDOXUSRLocation"), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\NetFileDir\\"));
        QCOMPARE(again.value("LogDir"), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\UserLogs\\"));
        QCOMPARE(again.value("DefaultDatabase"), QStringLiteral("%APPDATA%\\Mireva\\Quorimet\\QuorimetDB_01\\"));
        QCOMPARE(again.value("TaskPlan.Delimiter"), QStringLiteral("-"));
        QCOMPARE(again.value("ActTaskPlanDocument.Checked"), QStringLiteral("Y"));
    }

    void settingsFileUnwritable()
    {
        QTemporaryDir dir;
        const QString missingDir = dir.filePath("no/such/dir/") + SettingsFile::fileName();
        // No fallback: the defaults.
        const SettingsFile defaults = SettingsFile::open(missingDir);
        QVERIFY(!defaults.createdDefaults());
        QVERIFY(defaults.sourcePath().isEmpty());
        QCOMPARE(defaults.value("UseMessageBox"), QStringLiteral("Y"));
        QVERIFY(!QFile::exists(missingDir));
        // An installed copy is read instead.
        const QString installed = dir.filePath("share/Quorimet.INI");
        writeFile(installed, "UseMessageBox=N\n");
        const SettingsFile fallback = SettingsFile::open(missingDir, installed);
        QCOMPARE(fallback.sourcePath(), installed);
        QCOMPARE(fallback.value("UseMessageBox"), QStringLiteral("N"));
        // The installed copy is not read while the file itself exists.
        writeFile(dir.filePath("Quorimet.INI"), "UseMessageBox=J\n");
        QCOMPARE(SettingsFile::open(dir.filePath("Quorimet.INI"), installed).value("UseMessageBox"),
                 QStringLiteral("J"));
    }

    void settingsFileValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        const QByteArray garbage = QByteArray("\x00\xff\xfe\x01=\x02\n", 7) + QByteArray(100000, 'x') + "\n"
                                   + "no equals here\n;LogDir=commented\n" + "LogDir=/logs\n";
        QTest::newRow("exact name") << QByteArray("LogDir=/a\n") << "LogDir" << true << "/a";
        QTest::newRow("name any case") << QByteArray("logdir=/a\n") << "LOGDIR" << true << "/a";
        QTest::newRow("value after the first =") << QByteArray("TaskPlan.Delimiter==\n") << "TaskPlan.Delimiter"
                                                 << true << "=";
        QTest::newRow("first line wins") << QByteArray("LogDir=/a\nLogDir=/b\n") << "LogDir" << true << "/a";
        QTest::newRow("blanks belong to name and value") << QByteArray("LogDir = /a\n") << "LogDir" << false << "";
        QTest::newRow("empty value") << QByteArray("LogDir=\n") << "LogDir" << true << "";
        QTest::newRow("CR LF line ends") << QByteArray("A=1\r\nLogDir=/a\r\n") << "LogDir" << true << "/a";
        QTest::newRow("no final line end") << QByteArray("LogDir=/a") << "LogDir" << true << "/a";
        QTest::newRow("garbage lines") << garbage << "LogDir" << true << "/logs";
        QTest::newRow("comment is no setting") << QByteArray(";LogDir=/a\n") << "LogDir" << false << "";
        QTest::newRow("Latin-1 file") << QByteArray("LogDir=/d\xe9j\xe0\n") << "LogDir" << true
                                      << QString::fromLatin1("/d\xe9j\xe0");
        QTest::newRow("UTF-8 file") << QByteArray("LogDir=/d\xc3\xa9j\xc3\xa0\n") << "LogDir" << true
                                    << QString::fromUtf8("/d\xc3\xa9j\xc3\xa0");
        QTest::newRow("empty file") << QByteArray() << "LogDir" << false << "";
    }

    void settingsFileValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(bool, found);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.filePath("Quorimet.INI");
        writeFile(path, content);
        const SettingsFile file = SettingsFile::open(path);
        QVERIFY(!file.createdDefaults());
        QCOMPARE(file.contains(name), found);
        QCOMPARE(file.value(name), value);
        QCOMPARE(readFile(path), content); // an existing file is never rewritten
    }

    // ---- user settings -------------------------------------------------

    void userSettingsReadingRules()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("user.ini");
        {
            UserSettings user(path);
            // First read of the last project stores the placeholder.
            QCOMPARE(user.read("LastProjectName", "<Create a new project>"), QStringLiteral("<Create a new project>"));
            QCOMPARE(user.read("LastProjectName"), QStringLiteral("<Create a new project>"));
            // A stored text wins over the default.
            user.write("Exportdir", "/exports");
            QCOMPARE(user.read("Exportdir", "/docs"), QStringLiteral("/exports"));
            // An empty stored text takes the default, which is stored.
            user.write("PrintfileDir", "");
            QCOMPARE(user.read("PrintfileDir", "/docs"), QStringLiteral("/docs"));
            QCOMPARE(user.read("PrintfileDir"), QStringLiteral("/docs"));
            // Plain read of a missing value gives and stores an empty text.
            QVERIFY(!user.contains("InstallDatabase"));
            QCOMPARE(user.read("InstallDatabase"), QString());
            QVERIFY(user.contains("InstallDatabase"));

            // Integers.
            QCOMPARE(user.readInt("MainForm.Top", 42), 42);
            QCOMPARE(user.read("MainForm.Top"), QStringLiteral("42"));
            user.writeInt("MainForm.Left", -7);
            QCOMPARE(user.readInt("MainForm.Left", 0), -7);
            user.write("MainForm.Width", "wide");
            QCOMPARE(user.readInt("MainForm.Width", 1106), 1106);
            QCOMPARE(user.read("MainForm.Width"), QStringLiteral("wide")); // nothing stored
            user.write("MainForm.Height", "");
            QCOMPARE(user.readInt("MainForm.Height", 790), 790);
            QCOMPARE(user.read("MainForm.Height"), QString());
        }
        // Everything reached the file, in the LocationInfo group.
        QSettings raw(path, QSettings::IniFormat);
        QCOMPARE(raw.value("LocationInfo/LastProjectName").toString(), QStringLiteral("<Create a new project>"));
        QCOMPARE(raw.value("LocationInfo/MainForm.Top").toString(), QStringLiteral("42"));
        QCOMPARE(raw.value("LocationInfo/PrintfileDir").toString(), QStringLiteral("/docs"));
        QVERIFY(raw.contains("LocationInfo/InstallDatabase"));
    }

    void userSettingsReadOnly()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("user.ini");
        {
            UserSettings user(path);
            user.write("DBPath", "/desktop/db");
            user.write("LastProjectName", "Alpha");
        }
        {
            UserSettings user(path);
            user.setReadOnly(true);
            QCOMPARE(user.read("DBPath"), QStringLiteral("/desktop/db"));
            user.write("DBPath", "/script/db");
            user.write("LastProjectName", "Beta");
            QCOMPARE(user.read("Exportdir", "/docs"), QStringLiteral("/docs"));
            QCOMPARE(user.readInt("MainForm.Top", 5), 5);
            // The run sees its own writes ...
            QCOMPARE(user.read("DBPath"), QStringLiteral("/script/db"));
            QCOMPARE(user.read("LastProjectName", "x"), QStringLiteral("Beta"));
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
        const QString root = QDir::cleanPath(dir.path()) + "/";
        QDir().mkpath(root + "build/bin");
        // Without the development settings file: a normal installation.
        {
            const Locations locations(root + "build/bin");
            QVERIFY(!locations.developmentMode());
            QCOMPARE(locations.programDir(), root + "build/bin/");
            QCOMPARE(locations.settingsFile(), root + "build/bin/Quorimet.INI");
            QCOMPARE(locations.settingsFallbackFile(), root + "build/share/quorimet/Quorimet.INI");
            QVERIFY(locations.developmentDatabaseDir().isEmpty());
            QVERIFY(locations.developmentScriptSource().isEmpty());
            // Shipped files: beside the executable first, then share/quorimet.
            QCOMPARE(locations.dataFile("QuorimetDict.xml"), root + "build/bin/QuorimetDict.xml");
            writeFile(root + "build/share/quorimet/QuorimetDict.xml", "<x/>");
            QCOMPARE(locations.dataFile("QuorimetDict.xml"), root + "build/share/quorimet/QuorimetDict.xml");
            writeFile(root + "build/bin/QuorimetDict.xml", "<x/>");
            QCOMPARE(locations.dataFile("QuorimetDict.xml"), root + "build/bin/QuorimetDict.xml");
            QCOMPARE(locations.shippedFile("QuorimetDict.xml"), root + "build/bin/QuorimetDict.xml");
        }
        // With it: development mode against the tree two folders up.
        writeFile(root + "dev/Quorimet.INI", "LogDir=dev/logs/\n");
        {
            const Locations locations(root + "build/bin/");
            QVERIFY(locations.developmentMode());
            QCOMPARE(locations.sourceDir(), root);
            QCOMPARE(locations.settingsFile(), root + "dev/Quorimet.INI");
            QVERIFY(locations.settingsFallbackFile().isEmpty());
            QCOMPARE(locations.developmentDatabaseDir(), root + "dev/database/");
            QCOMPARE(locations.developmentScriptSource(), root + "data/script/Quorimet.sql");
            // The development data directory is used once it exists.
            QCOMPARE(locations.shippedFile("QuorimetDict.xml"), root + "build/bin/QuorimetDict.xml");
            QDir().mkpath(root + "data");
            QCOMPARE(locations.shippedFile("SampleProductivity.xml"), root + "data/SampleProductivity.xml");
        }
    }

    void committedDevelopmentSettingsFile()
    {
        // The tree's own development file must hold every key with a valid value.
        const QString path = QStringLiteral(QUORIMET_SOURCE_DIR "/dev/Quorimet.INI");
        QVERIFY(QFile::exists(path));
        const SettingsFile file = SettingsFile::open(path);
        QCOMPARE(file.sourcePath(), path);
        for (const char *key : {"UseMessageBox", "PreferClipBoardToCSV", "ActTaskPlanDesign.Checked",
                                "ActTaskPlanCode.Checked", "ActTaskPlanTest.Checked", "ActTaskPlanDocument.Checked"}) {
            QVERIFY2(file.contains(key), key);
            ParseYesNo(file.value(key));
        }
        QVERIFY(!file.value("LogDir").isEmpty());
        QVERIFY(!file.value("DefaultDatabase").isEmpty());
    }

    // ---- job definitions -----------------------------------------------

    void jobDefinitionFiles()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Est1_Alpha.Quorimet");
        JobDefinition::write(path, "/data/Est1/", "Alpha Beta", false);
        QCOMPARE(readFile(path), QByteArray("CommandLineDbDir=/data/Est1/\nCommandProjectName=Alpha Beta\n"
                                            "XML_Debug_LOG=N\n"));
        QVERIFY(JobDefinition::isJobFile(path));
        const JobDefinition job = JobDefinition::read(path);
        QCOMPARE(job.commandLineDbDir, QStringLiteral("/data/Est1/"));
        QCOMPARE(job.commandProjectName, QStringLiteral("Alpha Beta"));
        QCOMPARE(job.xmlDebugLogging(), false);
        QVERIFY(job.logDir.isEmpty());

        writeFile(dir.filePath("b.Quorimet"), "xml_debug_log=maybe\nlogdir=%TEMP%\\x\n");
        const JobDefinition bad = JobDefinition::read(dir.filePath("b.Quorimet"));
        QCOMPARE(bad.logDir, QStringLiteral("%TEMP%\\x"));
        QVERIFY_THROWS_EXCEPTION(Error, bad.xmlDebugLogging());

        writeFile(dir.filePath("c.QUORIMET"), "CommandLineDbDir=/x\n");
        QVERIFY(!JobDefinition::isJobFile(dir.filePath("c.QUORIMET")));
        QVERIFY(!JobDefinition::isJobFile(dir.filePath("missing.Quorimet")));
        QDir().mkpath(dir.filePath("folder.Quorimet"));
        QVERIFY(!JobDefinition::isJobFile(dir.filePath("folder.Quorimet")));
        QVERIFY_THROWS_EXCEPTION(FileError, JobDefinition::read(dir.filePath("missing.Quorimet")));
        QVERIFY_THROWS_EXCEPTION(FileError, JobDefinition::write(dir.filePath("no/dir/x.Quorimet"), "", "", true));
    }

    // ---- configuration -------------------------------------------------

    void configuration_data()
    {
        // Placeholders: $T the test's temporary folder, $DATA the APPDATA folder
        // ($T/appdata), $TMP the temporary directory ($T/tmp). The folder $T/db1
        // holds a database file; $T/jobs holds job definitions (see below).
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("settings"); // settings file lines joined by '|'; "-" for no file
        QTest::addColumn<bool>("commandLineDb");
        QTest::addColumn<QString>("commandLineDbDir");
        QTest::addColumn<bool>("commandLineProject");
        QTest::addColumn<QString>("projectName");
        QTest::addColumn<bool>("jobUsed");
        QTest::addColumn<QString>("logDir");
        QTest::addColumn<bool>("xmlDebug");

        const QString noFile = "-";
        const QString userLogs = "$DATA/Mireva/Quorimet/UserLogs/";

        QTest::newRow("nothing") << QStringList{} << noFile << false << "" << false << "" << false << userLogs
                                 << false;
        QTest::newRow("-db=DIR") << QStringList{"-db=$T/db1"} << noFile << true << "$T/db1" << false << ""
                                 << false << userLogs << false;
        QTest::newRow("-DB DIR") << QStringList{"-DB", "$T/db1/"} << noFile << true << "$T/db1/" << false << ""
                                 << false << userLogs << false;
        QTest::newRow("-DataBase FILE inside dir")
            << QStringList{"-DataBase", "$T/db1/ProductProjects.DB"} << noFile << true << "$T/db1/" << false << ""
            << false << userLogs << false;
        QTest::newRow("relative database") << QStringList{"-DB=db1"} << noFile << true << "$T/db1" << false << ""
                                           << false << userLogs << false;
        QTest::newRow("backslashes in database") << QStringList{"-DB=$T\\db1\\"} << noFile << true << "$T/db1/"
                                                 << false << "" << false << userLogs << false;
        QTest::newRow("single parameter database") << QStringList{"$T/db1"} << noFile << true << "$T/db1" << false
                                                   << "" << false << userLogs << false;
        QTest::newRow("missing database: flag off, value kept")
            << QStringList{"-DB=$T/nowhere", "-PN=Alpha"} << noFile << false << "$T/nowhere" << false << "" << false
            << userLogs << false;
        QTest::newRow("-PN without database ignored") << QStringList{"-PN", "Alpha"} << noFile << false << "" << false
                                                      << "" << false << userLogs << false;
        QTest::newRow("-DB then -PN") << QStringList{"-DB=$T/db1", "-PN=Alpha"} << noFile << true << "$T/db1" << true
                                      << "Alpha" << false << userLogs << false;
        QTest::newRow("long aliases, any case")
            << QStringList{"-DATABASE", "$T/db1", "-projectname", "Alpha Beta"} << noFile << true << "$T/db1" << true
            << "Alpha Beta" << false << userLogs << false;
        QTest::newRow("-DB followed by -Log") << QStringList{"-DB", "-Log"} << noFile << false << "" << false << ""
                                              << false << userLogs << true;
        QTest::newRow("-Log=DIR") << QStringList{"-Log=$T/logs"} << noFile << false << "" << false << "" << false
                                  << "$T/logs/" << true;
        QTest::newRow("-LogDir DIR") << QStringList{"-LogDir", "$T/logs2"} << noFile << false << "" << false << ""
                                     << false << "$T/logs2/" << true;
        // A lone parameter without "=" is also tried as the database; "-Log-"
        // names no existing folder, so no database is flagged.
        QTest::newRow("-Log- off") << QStringList{"-Log-"} << noFile << false << "$T/-Log-" << false << "" << false
                                   << userLogs << false;
        QTest::newRow("-Log= empty: temporary directory")
            << QStringList{"-Log="} << noFile << false << "" << false << "" << false << "$TMP/QuorimetLogdir/" << true;
        QTest::newRow("settings LogDir") << QStringList{} << "LogDir=%QM_LOGS%\\sub" << false << "" << false << ""
                                         << false << "$T/envlogs/sub/" << false;
        QTest::newRow("settings LogDir empty: APPDATA default")
            << QStringList{} << "LogDir=" << false << "" << false << "" << false << userLogs << false;
        QTest::newRow("command line beats settings LogDir")
            << QStringList{"-Log", "$T/cl"} << "LogDir=$T/fromfile" << false << "" << false << "" << false << "$T/cl/"
            << true;

        // Job definitions: $T/jobs/full.Quorimet names db1, Alpha, logging on and
        // LogDir $T/joblogs; dbonly.Quorimet only the database;
        // upper.QUORIMET the same as full but with a wrong extension.
        QTest::newRow("job as single parameter")
            << QStringList{"$T/jobs/full.Quorimet"} << noFile << true << "$T/db1/" << true << "Alpha" << true
            << "$T/joblogs/" << true;
        QTest::newRow("-PrJob ignores -DB and -PN")
            << QStringList{"-PrJob", "$T/jobs/full.Quorimet", "-DB=$T/other", "-PN=Beta"} << noFile << true
            << "$T/db1/" << true << "Alpha" << true << "$T/joblogs/" << true;
        QTest::newRow("-Log- beats the job's logging")
            << QStringList{"-PrJob=$T/jobs/full.Quorimet", "-Log-"} << noFile << true << "$T/db1/" << true << "Alpha"
            << true << "$T/joblogs/" << false;
        QTest::newRow("-Log=DIR beats the job's LogDir")
            << QStringList{"-PrJob=$T/jobs/full.Quorimet", "-Log=$T/cl"} << noFile << true << "$T/db1/" << true
            << "Alpha" << true << "$T/cl/" << true;
        QTest::newRow("job without project: no flags")
            << QStringList{"-PrJob=$T/jobs/dbonly.Quorimet"} << noFile << false << "$T/db1/" << false << "" << true
            << userLogs << false;
        QTest::newRow("job extension letter case counts: taken as database file")
            << QStringList{"$T/jobs/upper.QUORIMET"} << noFile << true << "$T/jobs/" << false << "" << false
            << userLogs << false;
        QTest::newRow("missing job file") << QStringList{"-PrJob=$T/jobs/none.Quorimet"} << noFile << false << ""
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
            return text.replace("$DATA", t + "/appdata").replace("$TMP", t + "/tmp").replace("$T", t);
        };
        EnvironmentGuard appData("APPDATA"), logs("QM_LOGS"), tmp("TMPDIR");
        appData.set(t + "/appdata");
        logs.set(t + "/envlogs");
        QDir().mkpath(t + "/tmp");
        tmp.set(t + "/tmp");
        const QString oldCurrent = QDir::currentPath();
        QDir::setCurrent(t);
        const auto restore = qScopeGuard([&] { QDir::setCurrent(oldCurrent); });

        writeFile(t + "/db1/ProductProjects.DB", "");
        const QByteArray full = fill("CommandLineDbDir=$T/db1/\nCommandProjectName=Alpha\nXML_Debug_LOG=Y\n"
                                     "LogDir=$T/joblogs\n").toUtf8();
        writeFile(t + "/jobs/full.Quorimet", full);
        writeFile(t + "/jobs/upper.QUORIMET", full);
        writeFile(t + "/jobs/dbonly.Quorimet", fill("CommandLineDbDir=$T/db1/\n").toUtf8());
        QDir().mkpath(t + "/prog");
        if (settings != "-")
            writeFile(t + "/prog/Quorimet.INI", fill(settings).split('|').join('\n').toUtf8());

        for (QString &argument : arguments)
            argument = fill(argument);
        const Locations locations(t + "/prog");
        UserSettings user(t + "/user.ini");
        QStringList reported;
        int sessions = 0;
        const Configuration config = readConfiguration(
            locations, arguments, user, [&](const QString &) { ++sessions; },
            [&](const QString &text) { reported << text; });

        QCOMPARE(sessions, 1);
        QCOMPARE(reported, QStringList());
        QCOMPARE(config.commandLineDb, commandLineDb);
        QCOMPARE(config.commandLineDbDir, fill(commandLineDbDir));
        QCOMPARE(config.commandLineProject, commandLineProject);
        QCOMPARE(config.commandLineProjectName, projectName);
        QCOMPARE(config.jobDefinitionUsed, jobUsed);
        QCOMPARE(config.logDir, fill(logDir));
        QCOMPARE(config.xmlDebugLog, xmlDebug);
        QVERIFY2(QFileInfo(config.logDir).isDir(), qPrintable(config.logDir));
        if (settings == "-")
            QVERIFY(QFile::exists(t + "/prog/Quorimet.INI")); // defaults written on the first start
    }

    void configurationSettingsValues_data()
    {
        QTest::addColumn<QString>("settings"); // lines joined by '|'
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<bool>("useMessageBox");
        QTest::addColumn<bool>("preferClipboard");
        QTest::addColumn<bool>("design");
        QTest::addColumn<QStringList>("reported");
        const QString invalid = QStringLiteral(" is not valid boolean value (Y,J,I,N,True,False)");
        QTest::newRow("TAB") << "TaskPlan.Delimiter=TAB|PreferClipBoardToCSV=Y|ActTaskPlanDesign.Checked=Y" << "\t"
                             << true << true << true << QStringList{};
        QTest::newRow("tab, any case") << "TaskPlan.Delimiter=tab" << "\t" << true << false << false << QStringList{};
        QTest::newRow("empty delimiter") << "TaskPlan.Delimiter=" << "-" << true << false << false << QStringList{};
        QTest::newRow("missing delimiter") << "" << "-" << true << false << false << QStringList{};
        QTest::newRow("other delimiter") << "TaskPlan.Delimiter=;" << ";" << true << false << false << QStringList{};
        QTest::newRow("UseMessageBox off") << "UseMessageBox=N" << "-" << false << false << false << QStringList{};
        QTest::newRow("UseMessageBox empty means on") << "UseMessageBox=" << "-" << true << false << false
                                                      << QStringList{};
        QTest::newRow("invalid value reported, default used, later keys read")
            << "PreferClipBoardToCSV=maybe|ActTaskPlanDesign.Checked=J" << "-" << true << false << true
            << QStringList{"maybe" + invalid};
        QTest::newRow("invalid UseMessageBox keeps message boxes")
            << "UseMessageBox=sometimes|PreferClipBoardToCSV=I" << "-" << true << true << false
            << QStringList{"sometimes" + invalid};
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
        appData.set(dir.filePath("appdata"));
        writeFile(dir.filePath("Quorimet.INI"), settings.split('|').join('\n').toUtf8());
        UserSettings user(dir.filePath("user.ini"));
        QStringList messages;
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
        appData.set(t + "/appdata");
        UserSettings user(t + "/user.ini");

        // Defaults: everything below APPDATA; the connection starts in the
        // default database directory; the session gets the expanded net file dir.
        QDir().mkpath(t + "/prog");
        QString netFile = "unset";
        Configuration config = readConfiguration(
            Locations(t + "/prog"), {}, user, [&](const QString &setting) { netFile = setting; }, nullptr);
        QCOMPARE(netFile, t + "/appdata/Mireva/Quorimet/NetFileDir/");
        QCOMPARE(config.netFileSetting, netFile);
        QCOMPARE(config.defaultDatabaseDir, t + "/appdata/Mireva/Quorimet/QuorimetDB_01/");
        QCOMPARE(config.connectionDir, config.defaultDatabaseDir);
        QCOMPARE(config.programDir, t + "/prog/");
        QVERIFY(!config.developmentMode);
        QVERIFY(!config.registerFileType);
        QVERIFY(config.useMessageBox && config.preferClipBoardToCSV && config.taskPlanDesign && config.taskPlanCode
                && config.taskPlanTest && config.taskPlanDocument);
        QVERIFY(QFileInfo(t + "/appdata/Mireva/Quorimet/UserLogs").isDir());

        // Empty settings: the net file setting stays empty, DefaultDatabase
        // takes its default; a DefaultDatabase without trailing separator still
        // gives the connection one.
        writeFile(t + "/prog/Quorimet.INI", "PDOXUSRLocation=\nDefaultDatabase=\n");
        config = readConfiguration(Locations(t + "/prog"), {}, user, [&](const QString &s) { netFile = s; }, nullptr);
        QCOMPARE(netFile, QString());
        QCOMPARE(config.defaultDatabaseDir, t + "/appdata/Mireva/Quorimet/QuorimetDB_01/");
        writeFile(t + "/prog/Quorimet.INI", QString("DefaultDatabase=" + t + "\\mydb").toUtf8());
        config = readConfiguration(Locations(t + "/prog"), {"-Register"}, user, nullptr, nullptr);
        QCOMPARE(config.defaultDatabaseDir, t + "/mydb");
        QCOMPARE(config.connectionDir, t + "/mydb/");
        QVERIFY(config.registerFileType);
        QVERIFY(!config.jobDefinitionUsed);
    }

    void configurationDevelopmentMode()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + "/appdata");
        QDir().mkpath(t + "/build/bin");
        writeFile(t + "/dev/Quorimet.INI", "LogDir=dev\\logs\\\nDefaultDatabase=dev/database/\n");
        writeFile(t + "/build/bin/Quorimet.INI", "LogDir=/must/not/be/read/\n");
        UserSettings user(t + "/user.ini");

        Configuration config = readConfiguration(Locations(t + "/build/bin"), {}, user, nullptr, nullptr);
        QVERIFY(config.developmentMode);
        QCOMPARE(config.settings.sourcePath(), t + "/dev/Quorimet.INI");
        QCOMPARE(config.logDir, t + "/dev/logs/");
        QVERIFY(QFileInfo(t + "/dev/logs").isDir());
        QCOMPARE(config.connectionDir, t + "/dev/database/");
        QCOMPARE(config.defaultDatabaseDir, t + "/dev/database/");
        // No version registered yet: register; the same version: not again.
        QVERIFY(config.registerFileType);
        user.write("ProgramVersion", FileVersionText("FileVersion"));
        config = readConfiguration(Locations(t + "/build/bin"), {}, user, nullptr, nullptr);
        QVERIFY(!config.registerFileType);
        config = readConfiguration(Locations(t + "/build/bin"), {"-Register"}, user, nullptr, nullptr);
        QVERIFY(config.registerFileType);
    }

    void configurationSessionAbortPropagates()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + "/appdata");
        QDir().mkpath(t + "/prog");
        UserSettings user(t + "/user.ini");
        QVERIFY_THROWS_EXCEPTION(Abort, readConfiguration(Locations(t + "/prog"), {"-Log=" + t + "/logs"}, user,
                                                          [](const QString &) { throw Abort(); }, nullptr));
        // Nothing after the session step ran: no log directory was made.
        QVERIFY(!QFileInfo::exists(t + "/logs"));
        QVERIFY(!QFileInfo::exists(t + "/appdata/Mireva/Quorimet/UserLogs"));
    }

    void configurationInvalidJobLogging()
    {
        QTemporaryDir dir;
        const QString t = QDir::cleanPath(dir.path());
        EnvironmentGuard appData("APPDATA");
        appData.set(t + "/appdata");
        QDir().mkpath(t + "/prog");
        QDir().mkpath(t + "/db");
        writeFile(t + "/a.Quorimet", QString("CommandLineDbDir=" + t + "/db\nCommandProjectName=P\nXML_Debug_LOG=often\n").toUtf8());
        UserSettings user(t + "/user.ini");
        QStringList reported;
        const Configuration config = readConfiguration(Locations(t + "/prog"), {t + "/a.Quorimet"}, user, nullptr,
                                                       [&](const QString &text) { reported << text; });
        QCOMPARE(reported, QStringList{"often is not valid boolean value (Y,J,I,N,True,False)"});
        QVERIFY(config.jobDefinitionUsed);
        QVERIFY(config.commandLineDb && config.commandLineProject);
        QCOMPARE(config.commandLineProjectName, QStringLiteral("P"));
        QVERIFY(!config.xmlDebugLog);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
