/*
 * Checks the command examples in docs/cli.md and README.md by running them against the real tool.
 * The guide is turned into argument lists by docCommands, whose reading of shell lines is tested
 * on small snippets first; each list then becomes one data row, run with its expected exit status.
 * The README goes to a real shell as one script instead. Both runs work in the same directory
 * below the runner's home, and files made by one step stay there for the next, so the order of the
 * tests and rows matters.
 */
#include "cli_runner.h"
#include "doc_commands.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An empty list alone does not tell failure from a guide without commands; callers check the
// problem text first.
QList<DocCommand> guide(QString *problem)
{
    QFile file(QStringLiteral(QUORIMET_SOURCE_DIR "/docs/cli.md"));
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("docs/cli.md cannot be read");
        return {};
    }
    return docCommands(QString::fromUtf8(file.readAll()), problem);
}

} // namespace

// The guide to scripting an estimate, run line by line in the order it gives,
// so that it cannot go stale.
class TestCliDocs : public QObject
{
    Q_OBJECT

private:
    // One runner serves the whole class, unlike a fresh one per test, because a guide line needs
    // the databases and files of the lines before it.
    std::unique_ptr<CliRunner> m_cli;

private Q_SLOTS:
    void initTestCase()
    {
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        // The guide runs where a copy of the sample measurement files lies.
        const QString work = m_cli->home(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work + QStringLiteral("/data/samples")));
        const QDir samples(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"));
        for (const QString &name : samples.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QVERIFY(QFile::copy(samples.filePath(name), work + QStringLiteral("/data/samples/") + name));
        m_cli->setWorkingDirectory(work);
    }

    void parserReadsShellLines_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("problem");
        // The backslash joins two lines into one command, the quotes go but keep their spaces
        // (A='x y' becomes A=x y), the program's name is dropped, and the trailing comment sets
        // the expected status to 1.
        QTest::newRow("quotes and continuation")
            << "```sh\nquorimet-cli new-project \"Tickets lean\" \\\n    A='x y' --db d   # exit status 1\n```\n"
            << QStringList{u"new-project"_s, u"Tickets lean"_s, u"A=x y"_s, u"--db"_s, u"d"_s} << 1 << "";
        QTest::newRow("other blocks are prose") << "```text\nnot run\n```\n```sh\nquorimet-cli info\n```\n"
                                                << QStringList{u"info"_s} << 0 << "";
        QTest::newRow("a glob needs a shell") << "```sh\nquorimet-cli import-csv *.csv\n```\n" << QStringList{} << 0
                                              << "docs/cli.md:2: '*' needs a shell";
        QTest::newRow("another program") << "```sh\nls -l\n```\n" << QStringList{} << 0
                                         << "docs/cli.md:2: not a quorimet-cli command";
    }

    void parserReadsShellLines()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, problem);
        QString found;
        const QList<DocCommand> commands = docCommands(markdown, &found);
        QCOMPARE(found, problem);
        if (!problem.isEmpty())
            return;
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.first().args, args);
        QCOMPARE(commands.first().exitCode, exitCode);
    }

    // The guide goes the whole way: create, fill, import, every method,
    // compare, export.
    void guideCoversTheWholePath()
    {
        QString problem;
        const QList<DocCommand> commands = guide(&problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QStringList used;
        QStringList methods;
        for (const DocCommand &c : commands) {
            used << c.args.first();
            const qsizetype at = c.args.indexOf(QStringLiteral("--method"));
            // Lines expected to fail do not count, so a method shown only in a refused example is
            // still missed below.
            if (at >= 0 && c.exitCode == 0)
                methods << c.args.value(at + 1);
        }
        for (const char *command : {"create-db", "fields", "codes", "new-project", "import-measurement", "add-row",
                                    "set-row", "estimate", "save-project-as", "export-project", "import-project"})
            QVERIFY2(used.contains(QLatin1String(command)), command);
        methods.removeDuplicates();
        methods.sort();
        QCOMPARE(methods, (QStringList{u"COM2"_s, u"COMO"_s, u"DAPT"_s, u"ERRO"_s, u"FCPT"_s, u"OBPT"_s, u"TEST"_s, u"UCPT"_s}));
    }

    // The README's examples run top to bottom as a shell runs them (they use
    // a variable and a glob), each block on what the blocks before it made.
    void readmeExamplesRun()
    {
        QFile readme(QStringLiteral(QUORIMET_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        // With -e the script stops at the first failing command instead of hiding it behind later
        // ones; -x writes each command to standard error, so the end of that output shows where it
        // stopped.
        QString script = QStringLiteral("set -ex\n");
        bool inBlock = false;
        QString block;
        int blocks = 0;
        for (const QString &line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
            if (line.trimmed().startsWith(QLatin1String("```"))) {
                if (inBlock && block.contains(QLatin1String("build/bin/quorimet-cli"))) {
                    script += block;
                    ++blocks;
                }
                // A fence opens a block only outside one and only when it is exactly ```sh. The
                // closing fence of a block in another language therefore cannot start a shell
                // block.
                inBlock = !inBlock && line.trimmed() == QLatin1String("```sh");
                block.clear();
                continue;
            }
            if (inBlock)
                block += line + u'\n';
        }
        QVERIFY(blocks >= 2);
        script.replace(QLatin1String("build/bin/quorimet-cli"), CliRunner::program());
        QProcess sh;
        sh.setProcessEnvironment(m_cli->environment());
        sh.setWorkingDirectory(m_cli->home(QStringLiteral("work")));
        sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        QVERIFY(sh.waitForFinished(300000));
        const QString err = QString::fromUtf8(sh.readAllStandardError());
        QVERIFY2(sh.exitStatus() == QProcess::NormalExit && sh.exitCode() == 0, qPrintable(err.right(3000)));
        QVERIFY(QFile::exists(m_cli->home(QStringLiteral("work/tickets-results.pdf"))));
    }

    void everyCommandLineRuns_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QString problem;
        const QList<DocCommand> commands = guide(&problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Guards against a parser that finds next to nothing, which would leave few rows and still
        // pass.
        QVERIFY(commands.size() > 20);
        for (const DocCommand &c : commands)
            QTest::addRow("line %d: %s", c.line, qPrintable(c.text)) << c.args << c.exitCode;
    }

    // In order: each line works on what the lines before it made.
    void everyCommandLineRuns()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        // The arguments run as the guide gives them, with no --db added. A row picked out on its
        // own lacks what earlier rows made.
        const CliRunner::Result r = m_cli->run(args);
        // Output and errors are filled in by one arg call, so a %3 within the output is not taken
        // for a placeholder.
        QVERIFY2(r.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n%2%3").arg(r.exitCode).arg(r.out, r.err)));
        if (exitCode != 0)
            QVERIFY2(!r.err.isEmpty(), "a refused line says why");
    }
};

QTEST_GUILESS_MAIN(TestCliDocs)
#include "tst_cli_docs.moc"
