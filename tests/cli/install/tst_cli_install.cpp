/*
 * Installs the build into a prefix under a runner's home and checks the result by running real
 * programs on it. initTestCase must come first: it makes the tree, a database and the bash
 * harness, which the later tests share through the members. Where it can, a test takes its
 * expected values from what the installed tool prints, so the help output is the measure for the
 * manual page and the completions. Icons, metadata, manual pages and the package go to system
 * programs, whose exit code and output decide. The guide and the desktop program's first start
 * each use a second runner.
 */
#include "cli_runner.h"
#include "doc_commands.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// Another program of the system, in the runner's home.
CliRunner::Result runProgram(const CliRunner &cli, const QString &program, const QStringList &args,
                             const QString &workingDirectory = {},
                             const QList<std::pair<QString, QString>> &extraEnv = {})
{
    QProcess p;
    QProcessEnvironment env = cli.environment();
    // These go in after the runner's own variables, so a name that occurs in both takes the value
    // given here.
    for (const auto &[name, value] : extraEnv)
        env.insert(name, value);
    p.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        p.setWorkingDirectory(workingDirectory);
    p.start(program, args);
    CliRunner::Result r;
    // waitForFinished also returns false when the program could not be started, so a missing
    // program, a crash and a run of more than 180000 ms (three minutes) all end here. The exit
    // code then keeps the value a new Result has, and err holds the reason.
    if (!p.waitForFinished(180000) || p.exitStatus() != QProcess::NormalExit) {
        r.err = program + QStringLiteral(" did not finish: ") + p.errorString();
        return r;
    }
    r.exitCode = p.exitCode();
    // QProcess collects both channels while it waits, so a program with much output does not block
    // on a full pipe before this read.
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString describe(const CliRunner::Result &r)
{
    // The two texts are put in by a single arg call. With one call each, a "%3" inside the
    // program's output would be taken for a placeholder.
    return QStringLiteral("exit %1\n%2%3").arg(r.exitCode).arg(r.out, r.err);
}

// A program the project's setup script installs; its absence is a fault of
// the machine, said plainly.
QString needProgram(const QString &name, const QString &package)
{
    // The search uses the PATH of the test process itself, not that of a runner. An empty result
    // is only warned about here; the caller has to verify it and so fail its test.
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        qWarning("%s is missing: Debian package %s (scripts/setup.sh installs it)", qPrintable(name),
                 qPrintable(package));
    return path;
}

// Text as compared between the help and the manual page: lower case, no
// colons, every run of blanks one space.
QString normalized(const QString &text)
{
    // "Usage:  Foo" followed by an indented "Bar" on the next line becomes "usage foo bar". Colons
    // go before the blanks are joined, so a colon standing alone leaves no double blank behind.
    QString t = text.toLower();
    t.remove(u':');
    return t.simplified();
}

// The bash completion's replies for a command line, the last word being the
// one completed. Bash splits the words at "=" as readline does.
const char *const BashHarness = R"BASH(source "$1"; shift
words=()
for w in "$@"; do
  rest=$w
  while [[ $rest == *=* ]]; do
    [[ -n ${rest%%=*} ]] && words+=("${rest%%=*}")
    words+=("=")
    rest=${rest#*=}
  done
  [[ -n $rest || $w != *=* ]] && words+=("$rest")
done
COMP_WORDS=("${words[@]}")
COMP_CWORD=$(( ${#words[@]} - 1 ))
COMP_LINE="$*"
COMP_POINT=${#COMP_LINE}
_quorimet_cli
printf '%s\n' "${COMPREPLY[@]}"
)BASH";

} // namespace

// The tree that "cmake --install" makes, used as an installed program is: the
// desktop integration files a Linux desktop reads, the manual pages and the
// completions made from the tool's table of commands, the scripting guide run
// against the installed tool, and the Debian package made from the same build.
class TestCliInstall : public QObject
{
    Q_OBJECT

private:
    // Made in initTestCase, so it is null until then and stays null when the whole test is
    // skipped.
    std::unique_ptr<CliRunner> m_cli;
    // Named "usr" under the runner's home, so that the home itself looks like the root of a file
    // system. metadataValidates relies on this when it passes the home as the tree to check.
    QString m_prefix;
    QString m_tool;
    // One database for all tests that use m_cli. bashCompletesProjectNames adds a project to it,
    // so a test placed after that one sees the project too.
    QString m_db;

    QString installed(const QString &rel) const { return m_prefix + u'/' + rel; }

    CliRunner::Result tool(const QStringList &args) const { return m_cli->run(m_tool, args); }

    // The first column of each line the installed tool prints.
    QStringList firstColumn(const QStringList &args, bool skipHeader = false) const
    {
        // A failed command gives an empty list, just as a command without rows does; a caller that
        // needs values has to check the size.
        const CliRunner::Result r = tool(args);
        QStringList values;
        if (r.exitCode != 0)
            return values;
        QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        if (skipHeader && !lines.isEmpty())
            lines.removeFirst();
        for (const QString &line : lines)
            values << line.section(u'\t', 0, 0);
        return values;
    }

    // The commands --help lists.
    QStringList helpCommands() const
    {
        QStringList names;
        // Exactly two blanks must precede the name, so a continuation line with deeper indentation
        // is not taken for a command. A line "  add-row" followed by its summary gives "add-row".
        static const QRegularExpression entry(QStringLiteral("^  ([a-z][a-z-]*)(\\s|$)"));
        const QString help = tool({u"--help"_s}).out;
        // Only the text before the Options heading is searched; section returns the whole text if
        // that heading is absent.
        const QString list = help.section(u"\n\nOptions"_s, 0, 0);
        for (const QString &line : list.split(u'\n')) {
            const QRegularExpressionMatch m = entry.match(line);
            if (m.hasMatch())
                names << m.captured(1);
        }
        return names;
    }

    // Runs the harness with the completion script as its first argument and the tool's path as
    // word 0 of the command line. The harness cuts words at "=": "--method=C" becomes "--method",
    // "=" and "C" with "C" being completed, while "Project_Type=" ends in the word "=". An empty
    // last word is kept, which asks for everything possible at that place.
    QStringList complete(const QStringList &words) const
    {
        const CliRunner::Result r =
            runProgram(*m_cli, u"bash"_s,
                       QStringList{m_cli->home(u"harness.sh"_s),
                                   installed(u"share/bash-completion/completions/quorimet-cli"_s), m_tool}
                           + words,
                       m_cli->home());
        // The failure is returned as if it were a reply, so the caller's comparison fails and
        // prints the reason.
        if (r.exitCode != 0)
            return {u"harness failed: "_s + describe(r)};
        // With no replies, printf still writes one empty line; skipping empty parts turns that
        // into an empty list. The replies are sorted, so each expected list must be in the same
        // order.
        QStringList replies = r.out.split(u'\n', Qt::SkipEmptyParts);
        replies.sort();
        return replies;
    }

private Q_SLOTS:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        // A skip in initTestCase skips every test of the class, so none of them runs without the
        // installed tree.
        QSKIP("the install tree of a Linux desktop");
#endif
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        m_prefix = m_cli->home(u"usr"_s);
        // Installing with a prefix under the home leaves the machine's own /usr alone and needs no
        // special rights.
        const CliRunner::Result install =
            runProgram(*m_cli, QStringLiteral(QUORIMET_CMAKE_COMMAND),
                       {u"--install"_s, QStringLiteral(QUORIMET_BUILD_DIR), u"--prefix"_s, m_prefix});
        QVERIFY2(install.exitCode == 0, qPrintable(describe(install)));
        m_tool = installed(u"bin/quorimet-cli"_s);
        m_db = m_cli->home(u"db"_s);
        // The database is made by the installed tool, so an installation that lacks something this
        // command needs fails here and not in a later test.
        const CliRunner::Result created = tool({u"create-db"_s, m_db});
        QVERIFY2(created.exitCode == 0, qPrintable(describe(created)));
        QFile harness(m_cli->home(u"harness.sh"_s));
        QVERIFY(harness.open(QIODevice::WriteOnly));
        // The file is closed when harness goes out of scope at the end of this method, so its text
        // is on disk before a test runs it.
        harness.write(BashHarness);
    }

    void treeHoldsWhatADesktopReads_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *path : {"bin/quorimet", "bin/quorimet-cli", "share/quorimet/Quorimet.scr",
                                 "share/quorimet/SampleProductivity.xml", "share/quorimet/QuorimetDict.xml",
                                 "share/applications/quorimet.desktop", "share/mime/packages/quorimet-job.xml",
                                 "share/metainfo/com.mireva.Quorimet.metainfo.xml",
                                 "share/man/man1/quorimet.1.gz", "share/man/man1/quorimet-cli.1.gz",
                                 "share/bash-completion/completions/quorimet-cli",
                                 "share/zsh/vendor-completions/_quorimet-cli", "share/doc/quorimet/cli.md",
                                 "share/doc/quorimet/copyright", "share/doc/quorimet/changelog.gz",
                                 "share/icons/hicolor/scalable/apps/quorimet.svg",
                                 "share/icons/hicolor/scalable/mimetypes/application-x-quorimet-job.svg"})
            QTest::newRow(path) << QString::fromLatin1(path);
    }

    void treeHoldsWhatADesktopReads()
    {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        // The size is checked too, because an empty file would otherwise pass as installed.
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
    }

    void iconsMatchTheirDrawings_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("size");
        // Two icons in nine sizes make 18 rows, each with its own rendering and its own result.
        for (const char *icon : {"apps/quorimet", "mimetypes/application-x-quorimet-job"})
            for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512})
                QTest::addRow("%s %d", icon, size) << QString::fromLatin1(icon) << size;
    }

    // Each size is the drawing rendered at that size, not an older drawing.
    void iconsMatchTheirDrawings()
    {
        QFETCH(QString, icon);
        QFETCH(int, size);
        // Both "%1" are replaced by the first arg: size 48 and "apps/quorimet" give
        // "48x48/apps/quorimet.png" in the hicolor folder.
        const QString png = installed(u"share/icons/hicolor/%1x%1/%2.png"_s.arg(size).arg(icon));
        const QImage image(png);
        QVERIFY2(!image.isNull(), qPrintable(png));
        QCOMPARE(image.size(), QSize(size, size));
        const QString rsvg = needProgram(u"rsvg-convert"_s, u"librsvg2-bin"_s);
        QVERIFY(!rsvg.isEmpty());
        // Every row writes to this same path, which works because each row reads its rendering
        // back before the next one starts.
        const QString fresh = m_cli->home(u"tmp/icon.png"_s);
        const CliRunner::Result r = runProgram(
            *m_cli, rsvg,
            {u"-w"_s, QString::number(size), u"-h"_s, QString::number(size),
             installed(u"share/icons/hicolor/scalable/%1.svg"_s.arg(icon)), u"-o"_s, fresh});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // Both images are brought to one pixel format, so a PNG stored with a palette or without
        // alpha compares by colour and not by its way of storage.
        const QImage a = image.convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(fresh).convertToFormat(QImage::Format_ARGB32);
        // This must come before the pixel loop: an unreadable rendering gives a null image, whose
        // size differs, and the loop would read outside it.
        QCOMPARE(b.size(), a.size());
        // Another version of the renderer may round an edge differently.
        qint64 difference = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                difference += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                              + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
            }
        // The mean over the four channels of all pixels. At size 16 there are 1024 channels, so a
        // sum of 2047 still passes and 2048, a mean of exactly 2.0, fails.
        const double perChannel = double(difference) / (4.0 * size * size);
        QVERIFY2(perChannel < 2.0,
                 qPrintable(u"%1 differs from its drawing by %2 per channel: run scripts/render-icons.sh"_s.arg(png)
                                .arg(perChannel)));
    }

    // The launcher and the file type name icons the tree holds, and the
    // desktop's own checker finds nothing to say.
    void desktopEntryAndFileTypeHaveTheirIcons()
    {
        const QString desktop = installed(u"share/applications/quorimet.desktop"_s);
        const QString validate = needProgram(u"desktop-file-validate"_s, u"desktop-file-utils"_s);
        QVERIFY(!validate.isEmpty());
        const CliRunner::Result r = runProgram(*m_cli, validate, {desktop});
        // Silence is required as well as exit code 0, so a remark that leaves the exit code at
        // zero fails the test too.
        QVERIFY2(r.exitCode == 0 && r.out.isEmpty() && r.err.isEmpty(), qPrintable(describe(r)));

        QFile entry(desktop);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // MultilineOption lets "^" and "$" match at each line; without it the key would be found
        // only if it were the whole file.
        static const QRegularExpression iconKey(QStringLiteral("^Icon=(.+)$"), QRegularExpression::MultilineOption);
        // If there is no Icon line the name is empty, and the check below then looks for
        // "apps/.png" and fails.
        const QString icon = iconKey.match(QString::fromUtf8(entry.readAll())).captured(1).trimmed();
        QVERIFY(QFileInfo::exists(installed(u"share/icons/hicolor/48x48/apps/%1.png"_s.arg(icon))));

        // A file type's icon is named after the type, "/" made "-".
        QFile mime(installed(u"share/mime/packages/quorimet-job.xml"_s));
        QVERIFY(mime.open(QIODevice::ReadOnly));
        static const QRegularExpression type(QStringLiteral("mime-type type=\"([^\"]+)\""));
        const QString mimeType = type.match(QString::fromUtf8(mime.readAll())).captured(1);
        QVERIFY(!mimeType.isEmpty());
        // "application/x-quorimet-job" is looked up as "application-x-quorimet-job.png". The
        // replacement works on a copy, since replace changes the string it is called on.
        QVERIFY(QFileInfo::exists(
            installed(u"share/icons/hicolor/48x48/mimetypes/%1.png"_s.arg(QString(mimeType).replace(u'/', u'-')))));
    }

    void metadataValidates()
    {
        const QString appstream = needProgram(u"appstreamcli"_s, u"appstream"_s);
        QVERIFY(!appstream.isEmpty());
        // The whole tree: the metadata, the launcher it names and its icon.
        const CliRunner::Result r = runProgram(*m_cli, appstream, {u"validate-tree"_s, u"--no-net"_s, m_cli->home()});
        QVERIFY2(r.exitCode == 0, qPrintable(describe(r)));
        // Errors and warnings are also looked for in the text, so that a warning which leaves the
        // exit code at zero is not missed.
        QVERIFY2(!r.out.contains(u"E:"_s) && !r.out.contains(u"W:"_s), qPrintable(r.out));
    }

    void manualPagesFormatCleanly_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("quorimet") << u"quorimet.1.gz"_s;
        QTest::newRow("quorimet-cli") << u"quorimet-cli.1.gz"_s;
    }

    void manualPagesFormatCleanly()
    {
        QFETCH(QString, page);
        const QString man = needProgram(u"man"_s, u"man-db"_s);
        QVERIFY(!man.isEmpty());
        // With -l man formats the given file instead of searching its own path, and --warnings
        // lets the formatter's complaints through to the error channel, which must stay empty. The
        // C locale and a fixed width keep the result independent of the machine's settings.
        const CliRunner::Result r = runProgram(*m_cli, man, {u"--warnings"_s, u"-l"_s, installed(u"share/man/man1/"_s + page)},
                                               {}, {{u"LC_ALL"_s, u"C"_s}, {u"MANWIDTH"_s, u"100"_s}});
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(describe(r)));
        QVERIFY(r.out.contains(u"NAME"_s));
        QVERIFY(r.out.contains(u"SEE ALSO"_s));
    }

    // Every text of --help and of each command's help stands in the manual
    // page, so that the two cannot drift apart.
    void cliManualPageSaysWhatHelpSays()
    {
        const CliRunner::Result page =
            runProgram(*m_cli, u"man"_s, {u"-l"_s, installed(u"share/man/man1/quorimet-cli.1.gz"_s)}, {},
                       {{u"LC_ALL"_s, u"C"_s}, {u"MANWIDTH"_s, u"120"_s}});
        QVERIFY2(page.exitCode == 0, qPrintable(describe(page)));
        // Normalizing removes the page's indentation and line breaks, so a paragraph matches
        // wherever man wrapped it.
        const QString text = normalized(page.out);

        const QStringList commands = helpCommands();
        // Too few commands would mean that the help was not read properly, and the loops below
        // would then pass with little or nothing compared.
        QVERIFY(commands.size() > 20);
        QStringList paragraphs = tool({u"--help"_s}).out.split(u"\n\n"_s);
        // The command list is the table's summary; each command's help is
        // compared whole below.
        paragraphs.erase(std::remove_if(paragraphs.begin(), paragraphs.end(),
                                        [&](const QString &p) {
                                            // A paragraph is dropped when one of its lines, other
                                            // than its first, starts with two blanks, a command
                                            // and a blank. That is the form of the command list.
                                            for (const QString &c : commands)
                                                if (p.contains(u"\n  "_s + c + u' '))
                                                    return true;
                                            return false;
                                        }),
                         paragraphs.end());
        paragraphs.first().remove(u"Usage: "_s);
        for (const QString &command : commands) {
            const CliRunner::Result help = tool({u"help"_s, command});
            QCOMPARE(help.exitCode, 0);
            QString body = help.out;
            // Only what follows the program's name is compared, so the page need not repeat
            // "Usage:" before each command.
            body.remove(u"Usage: quorimet-cli "_s);
            paragraphs += body.split(u"\n\n"_s);
        }
        for (const QString &p : paragraphs) {
            // Normalized, a blank piece is the empty string, which every text contains, so
            // comparing it would prove nothing.
            if (p.trimmed().isEmpty())
                continue;
            QVERIFY2(text.contains(normalized(p)), qPrintable(u"not in the manual page:\n"_s + p));
        }
    }

    void bashCompletesFromTheTable_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("expected");
        // Without a runner the calls below would go through a null pointer. Returning here leaves
        // the test without rows.
        if (!m_cli)
            return;
        const QString db = m_db;

        QStringList ex = helpCommands().filter(QRegularExpression(u"^ex"_s));
        ex.sort();
        QTest::newRow("commands") << QStringList{u"ex"_s} << ex;

        // This list is written out here and not asked of the tool, so a table that is added or
        // renamed has to be changed here as well.
        QStringList tables = {u"Actors"_s, u"Components"_s, u"Influences"_s, u"Interfaces"_s, u"Objects"_s,
                              u"Productivitys"_s, u"ProductProjects"_s, u"Qualitys"_s, u"Resources"_s, u"Risks"_s,
                              u"TestCases"_s, u"Use_Cases"_s};
        tables.sort();
        QTest::newRow("table names") << QStringList{u"rows"_s, QString()} << tables;

        QStringList methods = firstColumn({u"codes"_s, u"method"_s, u"--db"_s, db});
        methods.sort();
        // The --db option stands before the command here, so the completion has to find the
        // command behind an option and its value, and use that database.
        QTest::newRow("methods of the database") << QStringList{u"--db"_s, db, u"estimate"_s, u"--method"_s, QString()}
                                                 << methods;
        // The expected replies are the bare method names, without "--method=", because bash treats
        // "=" as a word of its own and replaces only what follows it. Filtering keeps the sorted
        // order.
        QTest::newRow("method after =") << QStringList{u"estimate"_s, u"--db"_s, db, u"--method=C"_s}
                                        << methods.filter(QRegularExpression(u"^C"_s));

        QStringList projectTypes = firstColumn({u"codes"_s, u"Project_Type"_s, u"--db"_s, db});
        projectTypes.sort();
        // A failed codes command would give an empty list, and the row would then expect no
        // replies at all.
        QVERIFY(projectTypes.size() > 2);
        QTest::newRow("codes of a code field") << QStringList{u"--db"_s, db, u"new-project"_s, u"Tickets"_s,
                                                              u"Project_Type="_s}
                                               << projectTypes;

        QStringList objectFields;
        const CliRunner::Result fields = tool({u"fields"_s, u"Objects"_s, u"--db"_s, db});
        // mid(1) drops the header line. Fields whose third column says "computed" are left out; of
        // the others, those starting with "Nr_" are expected with "=" added, ready for a value.
        for (const QString &line : fields.out.split(u'\n', Qt::SkipEmptyParts).mid(1))
            if (line.section(u'\t', 2, 2) != u"computed"_s && line.startsWith(u"Nr_"_s))
                objectFields << line.section(u'\t', 0, 0) + u'=';
        objectFields.sort();
        QVERIFY(objectFields.size() > 2);
        QTest::newRow("fields of the row's table, database known")
            << QStringList{u"--db"_s, db, u"add-row"_s, u"Objects"_s, u"Nr_"_s} << objectFields;

        QStringList codeFields = {u"Project_Technology"_s, u"Project_Type"_s};
        QTest::newRow("code fields") << QStringList{u"--db"_s, db, u"codes"_s, u"Project_T"_s} << codeFields;

        QStringList estimateOptions;
        const QString usage = tool({u"help"_s, u"estimate"_s}).out.section(u'\n', 0, 0);
        // Splitting at blanks and brackets frees the options from the usage line: "[--name VALUE]"
        // would give "--name" and "VALUE", of which only the first is kept.
        for (const QString &word : usage.split(QRegularExpression(u"[\\s\\[\\]]+"_s), Qt::SkipEmptyParts))
            if (word.startsWith(u"--n"_s))
                estimateOptions << word;
        estimateOptions.sort();
        QVERIFY(estimateOptions.size() >= 3);
        QTest::newRow("a command's options") << QStringList{u"estimate"_s, u"--n"_s} << estimateOptions;

        // Only the part after the last comma is completed, but the reply repeats "design," because
        // bash replaces the whole word.
        QTest::newRow("a list option") << QStringList{u"task-plan"_s, u"--kinds"_s, u"design,t"_s}
                                       << QStringList{u"design,test"_s};
        QTest::newRow("alternatives") << QStringList{u"report"_s, u"p"_s} << QStringList{u"product"_s};
    }

    void bashCompletesFromTheTable()
    {
        QFETCH(QStringList, words);
        QFETCH(QStringList, expected);
        QCOMPARE(complete(words), expected);
    }

    // Project names come from the database, quoted for the shell.
    void bashCompletesProjectNames()
    {
        // The name has a blank in it on purpose, to show the quoting. Qt Test runs the slots in
        // the order they are declared, so the rows of bashCompletesFromTheTable have been compared
        // before this project exists.
        const CliRunner::Result created =
            tool({u"new-project"_s, u"Tickets v2"_s, u"Product_Name_Long=Ticket system"_s,
                  u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
                  u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s,
                  u"Requirement_Change_Rate=0.1"_s, u"Overhead_Rate=0.2"_s, u"--db"_s, m_db});
        QVERIFY2(created.exitCode == 0, qPrintable(describe(created)));
        // The reply must hold a backslash before the blank; inserted without it, the name would
        // reach the tool as two arguments.
        QCOMPARE(complete({u"--db"_s, m_db, u"show-project"_s, u"--project"_s, u"Tic"_s}),
                 QStringList{u"Tickets\\ v2"_s});
    }

    // The zsh function is made from the same table: every command with its
    // line of the command list, and zsh reads it.
    void zshFunctionHoldsEveryCommand()
    {
        QFile file(installed(u"share/zsh/vendor-completions/_quorimet-cli"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The completion system of zsh reads the first line of a file to learn which command it
        // serves, so the tag must stand at the very start.
        QVERIFY(text.startsWith(u"#compdef quorimet-cli"_s));
        for (const QString &command : helpCommands())
            QVERIFY2(text.contains(u"    '"_s + command + u':'), qPrintable(command));
        const QString zsh = needProgram(u"zsh"_s, u"zsh"_s);
        QVERIFY(!zsh.isEmpty());
        // With -n zsh parses the file without running it, so a syntax error shows although no
        // completion system is set up.
        const CliRunner::Result r = runProgram(*m_cli, zsh, {u"-n"_s, file.fileName()});
        QVERIFY2(r.exitCode == 0 && r.err.isEmpty(), qPrintable(describe(r)));
    }

    // The scripting guide, as installed, run line by line with the installed
    // tool outside development mode.
    void guideRunsAgainstTheInstalledTree()
    {
        QFile file(installed(u"share/doc/quorimet/cli.md"_s));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString problem;
        const QList<DocCommand> commands = docCommands(QString::fromUtf8(file.readAll()), &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(commands.size() > 20);

        const QString work = m_cli->home(u"guide"_s);
        // The samples are copied to data/samples below the working directory, so commands that
        // name them by that relative path find them, and whatever a command writes there leaves
        // the installed samples alone.
        QVERIFY(QDir().mkpath(work + u"/data/samples"_s));
        const QDir samples(installed(u"share/quorimet/samples"_s));
        const QStringList sampleFiles = samples.entryList({u"*.xml"_s}, QDir::Files);
        QVERIFY(!sampleFiles.isEmpty());
        for (const QString &name : sampleFiles)
            QVERIFY(QFile::copy(samples.filePath(name), work + u"/data/samples/"_s + name));

        CliRunner guide;
        guide.setWorkingDirectory(work);
        // All commands run in the guide's order in one runner and one folder, so a later command
        // can use what an earlier one left. Each has its own expected exit code, which lets the
        // guide show commands that end with a code other than zero.
        for (const DocCommand &c : commands) {
            const CliRunner::Result r = guide.run(m_tool, c.args);
            QVERIFY2(r.exitCode == c.exitCode,
                     qPrintable(u"cli.md:%1: %2\n%3"_s.arg(c.line).arg(c.text, describe(r))));
        }
        // Outside development mode the tool wrote its settings beside itself,
        // as an installed copy in a writable folder does.
        QVERIFY(QFileInfo::exists(installed(u"bin/Quorimet.INI"_s)));
        // The prefix is "usr" in the home, so this path leads to "dev/Quorimet.INI" directly below
        // the home.
        QVERIFY(!QFileInfo::exists(installed(u"bin/../../dev/Quorimet.INI"_s)));
    }

    // The package made from the same build: its dependencies are the Debian
    // packages of the libraries it links and of the Qt plugins it loads, and
    // lintian finds no error in it.
    void debianPackage()
    {
        const QString dpkgDeb = needProgram(u"dpkg-deb"_s, u"dpkg"_s);
        // Not run directly here: CPack's DEB generator calls it when it works out dependencies
        // from the linked libraries, so its absence is reported before packing starts.
        const QString shlibdeps = needProgram(u"dpkg-shlibdeps"_s, u"dpkg-dev"_s);
        const QString lintian = needProgram(u"lintian"_s, u"lintian"_s);
        QVERIFY(!dpkgDeb.isEmpty() && !shlibdeps.isEmpty() && !lintian.isEmpty());
        const QString out = m_cli->home(u"package"_s);
        // The -B option sends the package to a folder in the runner's home, so a package left in
        // the build folder by an earlier run is not picked up below.
        const CliRunner::Result pack =
            runProgram(*m_cli, QStringLiteral(QUORIMET_CPACK_COMMAND),
                       {u"--config"_s, QStringLiteral(QUORIMET_BUILD_DIR "/CPackConfig.cmake"), u"-G"_s, u"DEB"_s,
                        u"-B"_s, out});
        QVERIFY2(pack.exitCode == 0, qPrintable(describe(pack)));
        const QStringList debs = QDir(out).entryList({u"quorimet_*.deb"_s}, QDir::Files);
        // Exactly one match is needed before first() is called; a mismatch ends the test here, so
        // an empty list is never accessed.
        QCOMPARE(debs.size(), 1);
        const QString deb = out + u'/' + debs.first();

        const CliRunner::Result depends = runProgram(*m_cli, dpkgDeb, {u"-f"_s, deb, u"Depends"_s});
        QCOMPARE(depends.exitCode, 0);
        // The name must be preceded by the start or ", " and followed by a blank, a comma or the
        // end. So "libqt6sql6-sqlite" does not count as "libqt6sql6", and each of the two has to
        // be listed itself.
        for (const char *package : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6sql6", "libqt6charts6",
                                    "libqt6printsupport6", "libqt6sql6-sqlite", "qt6-qpa-plugins", "libc6"})
            QVERIFY2(QRegularExpression(u"(^|, )%1( |,|$)"_s.arg(QRegularExpression::escape(QLatin1String(package))))
                         .match(depends.out.trimmed())
                         .hasMatch(),
                     qPrintable(depends.out));

        const CliRunner::Result contents = runProgram(*m_cli, dpkgDeb, {u"-c"_s, deb});
        // dpkg-deb lists paths relative to the root with a leading "./", hence this form. If the
        // listing fails, its output lacks these paths and the first check fails.
        for (const char *path : {"./usr/bin/quorimet", "./usr/bin/quorimet-cli", "./usr/share/quorimet/Quorimet.scr",
                                 "./usr/share/man/man1/quorimet-cli.1.gz", "./usr/share/doc/quorimet/copyright",
                                 "./usr/share/icons/hicolor/512x512/apps/quorimet.png"})
            QVERIFY2(contents.out.contains(QLatin1String(path)), path);

        const CliRunner::Result check = runProgram(*m_cli, lintian, {u"--fail-on"_s, u"error"_s, deb});
        QVERIFY2(check.exitCode == 0, qPrintable(describe(check)));
        QVERIFY2(!QRegularExpression(u"^E: "_s, QRegularExpression::MultilineOption).match(check.out).hasMatch(),
                 qPrintable(check.out));
    }

    // The installed desktop program's first start: it installs the database
    // in the user's data folder and loads the productivity sample, and the
    // tool then finds that database without being told.
    void desktopProgramFirstStart()
    {
        // The desktop program and the tool both get this runner's environment, which is how the
        // tool can find the database that the program makes, with no --db given.
        CliRunner user;
        QProcess program;
        QProcessEnvironment env = user.environment();
        // The offscreen platform lets the program open its windows on a machine without a display.
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        program.setProcessEnvironment(env);
        // Started directly and not through runProgram, which waits for the end: this program keeps
        // running while the tool is used beside it.
        program.start(installed(u"bin/quorimet"_s), {});
        QVERIFY(program.waitForStarted());
        const QString database = user.home(u".local/share/Mireva/Quorimet/QuorimetDB_01/ProductProjects.DB"_s);
        static const QRegularExpression exported(QStringLiteral("^(\\d+) productivity rows exported"));
        int rows = 0;
        QString said;
        // Up to 600 rounds with a pause of 100 ms, so at least a minute unless rows appear or the
        // program ends sooner. The time the tool itself takes comes on top.
        for (int i = 0; i < 600 && rows == 0 && program.state() == QProcess::Running; ++i) {
            QTest::qWait(100);
            if (!QFileInfo::exists(database))
                continue;
            const CliRunner::Result r = user.run(m_tool, {u"export-productivity"_s, user.home(u"experience.xml"_s)});
            said = describe(r);
            // While the sample is not yet loaded the pattern may not match; the captured text is
            // then empty, toInt gives 0 and the loop tries again.
            rows = exported.match(r.out).captured(1).toInt();
        }
        // Read before kill, since afterwards the state could not tell a program that ended by
        // itself from one stopped here.
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        QVERIFY2(running, qPrintable(QString::fromUtf8(program.readAllStandardError())));
        QVERIFY2(rows > 0, qPrintable(said));
    }
};

// A core application is enough for this process: QImage reads files without a GUI application, and
// the desktop program runs as a process of its own.
QTEST_GUILESS_MAIN(TestCliInstall)
#include "tst_cli_install.moc"
