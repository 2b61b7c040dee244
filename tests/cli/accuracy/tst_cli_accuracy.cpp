// accuracy, estimate --ranges and compare as a script uses them.

#include "cli_runner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Creating a database and importing the sample measurements happens once, into a template folder.
// Each test row then gets its own file copy of that folder, so a test may store things in the
// project, as the size range test does, without changing what the next one reads.
class TestCliAccuracy : public QObject
{
    Q_OBJECT

private:
    // Made once in initTestCase and kept for the whole run, because the template and the copies
    // are all placed under its home.
    std::unique_ptr<CliRunner> m_cli;
    // Filled by initTestCase and afterwards just copied from; the tests themselves work on m_db.
    QString m_template;
    // Set anew by init before each test function and each data row.
    QString m_db;

    // The database option goes last, so args must begin with the command and must not name a
    // database.
    CliRunner::Result run(const QStringList &args) { return m_cli->run(args + QStringList{u"--db"_s, m_db}); }

    // A failed command or unreadable output is logged but does not stop the test here. The caller
    // then holds an empty object, whose missing numbers read as 0 and missing arrays as empty, so
    // checks such as "p10 > 0" also catch a run that failed.
    QJsonObject json(const QStringList &args)
    {
        const CliRunner::Result r = run(args);
        if (r.exitCode != 0)
            qWarning() << r.err;
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        if (error.error != QJsonParseError::NoError)
            qWarning() << error.errorString() << r.out;
        return o;
    }

private Q_SLOTS:
    // Qt Test calls this once before the first test; a check that fails here keeps the tests from
    // running at all.
    void initTestCase()
    {
        m_cli = std::make_unique<CliRunner>();
        QVERIFY(m_cli->isValid());
        m_template = m_cli->home(QStringLiteral("template"));
        QCOMPARE(m_cli->run({u"create-db"_s, m_template}).exitCode, 0);
        // Here the option comes before the command, while run() puts it after: the tool has to
        // accept both places.
        const QStringList db{u"--db"_s, m_template};
        // No call in this class passes --project, so the commands work on whichever project the
        // tool picks by itself in this database.
        CliRunner::Result r = m_cli->run(
            db + QStringList{u"new-project"_s, u"Tickets"_s, u"Product_Name_Long=Ticket system"_s,
                             u"Product_Name_Short=TICKETS"_s, u"Product_Type=PC"_s, u"Project_Type=DEVL"_s,
                             u"Project_Technology=PROC"_s, u"Maximum_Effort=100"_s, u"Monthly_Personnel_Cost=8000"_s,
                             u"Requirement_Change_Rate=0.1"_s, u"Overhead_Rate=0.2"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QStringList samples;
        // entryList gives bare file names, so the folder is put in front again.
        // QUORIMET_SOURCE_DIR is a string literal from the build, joined to the rest of the path
        // when compiling.
        for (const QString &name : QDir(QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples"))
                                       .entryList({QStringLiteral("*.xml")}, QDir::Files))
            samples << QStringLiteral(QUORIMET_SOURCE_DIR "/data/samples/") + name;
        // A wrong source path also gives an empty list; without this check the import would be
        // started with no files.
        QVERIFY(!samples.isEmpty());
        r = m_cli->run(db + QStringList{u"import-measurement"_s} + samples);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }

    // Runs before each test row. The static counter gives db1, db2 and so on, a new folder each
    // time, because QFile::copy refuses to overwrite a file that is already there.
    void init()
    {
        static int n = 0;
        m_db = m_cli->home(QStringLiteral("db%1").arg(++n));
        QDir().mkpath(m_db);
        for (const QString &name : QDir(m_template).entryList(QDir::Files))
            QVERIFY(QFile::copy(m_template + u'/' + name, m_db + u'/' + name));
    }

    // Asks three times: without a filter, with a unit and a technology, and with a unit that
    // matches nothing.
    void accuracyJsonHasEveryCellsFigures()
    {
        const QJsonObject o = json({u"accuracy"_s, u"--json"_s});
        const QJsonArray cells = o.value(u"cells"_s).toArray();
        // Makes sure that the loop below has cells to look at; over an empty array it would pass
        // without checking anything.
        QVERIFY(cells.size() > 10);
        for (const QJsonValue &v : cells) {
            const QJsonObject cell = v.toObject();
            for (const char *key : {"unit", "project_type", "technology", "rows", "thin", "outliers", "predictors"})
                QVERIFY2(cell.contains(QLatin1String(key)), key);
            // Both predictors carry the same four error figures, and the fitted one also has its
            // parameters a, b and sd.
            const QJsonObject predictors = cell.value(u"predictors"_s).toObject();
            for (const char *key : {"mmre", "mdmre", "pred25", "bias"}) {
                QVERIFY(predictors.value(u"interpolation"_s).toObject().contains(QLatin1String(key)));
                QVERIFY(predictors.value(u"fitted"_s).toObject().contains(QLatin1String(key)));
            }
            for (const char *key : {"a", "b", "sd"})
                QVERIFY(predictors.value(u"fitted"_s).toObject().contains(QLatin1String(key)));
            // The limit is exclusive: a cell of 4 rows is thin, a cell of 5 is not.
            QCOMPARE(cell.value(u"thin"_s).toBool(), cell.value(u"rows"_s).toInt() < 5);
        }
        // The unit is typed in small letters while the cells answer "FCPT", so the filter must not
        // depend on case.
        const QJsonArray fcpt = json({u"accuracy"_s, u"--unit"_s, u"fcpt"_s, u"--technology"_s, u"PROC"_s, u"--json"_s})
                                    .value(u"cells"_s)
                                    .toArray();
        QVERIFY(!fcpt.isEmpty());
        for (const QJsonValue &v : fcpt) {
            QCOMPARE(v.toObject().value(u"unit"_s).toString(), u"FCPT"_s);
            QCOMPARE(v.toObject().value(u"technology"_s).toString(), u"PROC"_s);
        }
        QCOMPARE(json({u"accuracy"_s, u"--unit"_s, u"NONE"_s, u"--json"_s}).value(u"cells"_s).toArray().size(), 0);
    }

    // The tests run under a German locale: numbers still use ".".
    void accuracyTextUsesThePoint()
    {
        // The pattern wants a point and two decimals, so "MMRE 0.35, MdMRE" matches and "MMRE
        // 0,35, MdMRE" does not. The second check refuses a comma between two digits anywhere in
        // the text; the comma after 0.35 passes because a space follows it.
        const CliRunner::Result r = run({u"accuracy"_s, u"--unit"_s, u"FCPT"_s});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(QRegularExpression(QStringLiteral("interpolation: MMRE [0-9]+\\.[0-9]{2}, MdMRE"))));
        QVERIFY(!r.out.contains(QRegularExpression(QStringLiteral("[0-9],[0-9]"))));
    }

    // The percentiles may be equal but must not fall from p10 to p90, and the same arguments must
    // give the same figures again.
    void rangesAreSeededAndOrdered()
    {
        const QStringList args{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--json"_s};
        const QJsonObject o = json(args);
        const QJsonObject ranges = o.value(u"ranges"_s).toObject();
        for (const char *what : {"effort", "time", "cost"}) {
            const QJsonObject p = ranges.value(QLatin1String(what)).toObject();
            QVERIFY(p.value(u"p10"_s).toDouble() > 0);
            QVERIFY(p.value(u"p10"_s).toDouble() <= p.value(u"p50"_s).toDouble());
            QVERIFY(p.value(u"p50"_s).toDouble() <= p.value(u"p80"_s).toDouble());
            QVERIFY(p.value(u"p80"_s).toDouble() <= p.value(u"p90"_s).toDouble());
        }
        QCOMPARE(ranges.value(u"source"_s).toString(), u"cell"_s);
        QVERIFY(ranges.value(u"coverage"_s).toDouble() > 0);
        // No seed is given in either run, so the default seed has to be a fixed one. Comparing the
        // whole object covers time, cost and the other entries too.
        QCOMPARE(json(args).value(u"ranges"_s).toObject(), ranges);
        // Seed and number of trials change together; the effort range must react, and the trials
        // used must be reported back.
        const QJsonObject other = json(args + QStringList{u"--seed"_s, u"7"_s, u"--trials"_s, u"2000"_s});
        QVERIFY(other.value(u"ranges"_s).toObject().value(u"effort"_s) != ranges.value(u"effort"_s));
        QCOMPARE(other.value(u"ranges"_s).toObject().value(u"trials"_s).toInt(), 2000);
        // Without --ranges the object has none.
        QVERIFY(!json({u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--json"_s}).contains(u"ranges"_s));
    }

    // Three runs on one database, in this order: the first stores 80 to 130 percent, the second
    // names no range and must find the stored one, and the third switches it off with "none".
    void sizeRangeIsKeptWithTheProject()
    {
        CliRunner::Result r = run({u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--size-range"_s, u"80,130"_s});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QJsonObject kept =
            json({u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--json"_s}).value(u"ranges"_s).toObject();
        QCOMPARE(kept.value(u"size_low_percent"_s).toDouble(), 80.0);
        QCOMPARE(kept.value(u"size_high_percent"_s).toDouble(), 130.0);
        // Without a size range the low end is 100 percent, the measured size itself.
        const QJsonObject none = json({u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--size-range"_s,
                                       u"none"_s, u"--json"_s})
                                     .value(u"ranges"_s)
                                     .toObject();
        QCOMPARE(none.value(u"size_low_percent"_s).toDouble(), 100.0);
        // The width of the range is p90 minus p10. Both runs use the default seed and trials, so
        // the size range is what makes the first one wider.
        const double wide = kept.value(u"effort"_s).toObject().value(u"p90"_s).toDouble()
                            - kept.value(u"effort"_s).toObject().value(u"p10"_s).toDouble();
        const double narrow = none.value(u"effort"_s).toObject().value(u"p90"_s).toDouble()
                              - none.value(u"effort"_s).toObject().value(u"p10"_s).toDouble();
        QVERIFY(wide > narrow);
    }

    // The model expected depends on the method: the two COCOMO methods are checked against COCOMO
    // II.2000, function points against the fitted model.
    void secondOpinionByMethod_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("model");
        QTest::newRow("COCOMO") << "COMO" << "COCOMO II.2000";
        QTest::newRow("COCOMO-II in KDSI") << "COM2" << "COCOMO II.2000";
        QTest::newRow("function points") << "FCPT" << "fitted";
    }
    void secondOpinionByMethod()
    {
        QFETCH(QString, method);
        QFETCH(QString, model);
        const QJsonObject o = json({u"estimate"_s, u"--method"_s, method, u"--json"_s});
        const QJsonObject second = o.value(u"second_opinion"_s).toObject();
        QCOMPARE(second.value(u"model"_s).toString(), model);
        QVERIFY(second.value(u"effort"_s).toDouble() > 0);
        QVERIFY(second.value(u"time"_s).toDouble() > 0);
        const double ratio = second.value(u"ratio"_s).toDouble();
        // The ratio is the second effort divided by the minimum effort of the estimate: 30 against
        // 12 gives 2.5. It is compared within 1e-9 because the division is done again here from
        // figures read out of JSON.
        QVERIFY(std::abs(ratio - second.value(u"effort"_s).toDouble() / o.value(u"minimum_effort"_s).toDouble()) < 1e-9);
        // A warning text is due exactly when the ratio lies outside 0.5 to 2. A ratio of 2.5 or
        // 0.4 needs one; 2 and 0.5 themselves must have none.
        QCOMPARE(second.value(u"warning"_s).isString(), ratio > 2 || ratio < 0.5);
    }

    // A method that cannot run on this project stays in the list with its error text, so a script
    // can count on a fixed number of entries.
    void compareListsEveryMethod()
    {
        const QJsonObject o = json({u"compare"_s, u"--ranges"_s, u"--json"_s});
        const QJsonArray methods = o.value(u"methods"_s).toArray();
        QCOMPARE(methods.size(), 8);
        int ran = 0;
        for (const QJsonValue &v : methods) {
            const QJsonObject m = v.toObject();
            // The keys must be there for failed methods as well. This also matters for the next
            // check, since a missing "error" would be undefined and not null.
            for (const char *key : {"method", "size", "effort", "time", "cost", "effort_p10", "effort_p90", "error"})
                QVERIFY2(m.contains(QLatin1String(key)), key);
            if (m.value(u"error"_s).isNull()) {
                ++ran;
                QVERIFY(m.value(u"effort"_s).toDouble() >= 0);
            } else {
                QVERIFY(!m.value(u"error"_s).toString().isEmpty());
            }
        }
        // With fewer than two results there would be nothing to compare.
        QVERIFY(ran >= 2);
        // The order of the list is fixed, with FCPT third. The size check above keeps this index
        // in range.
        const QJsonObject fcpt = methods.at(2).toObject();
        QCOMPARE(fcpt.value(u"method"_s).toString(), u"FCPT"_s);
        // The same figures as the estimate of the method.
        const QJsonObject estimate = json({u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--json"_s});
        QCOMPARE(fcpt.value(u"effort"_s).toDouble(), estimate.value(u"minimum_effort"_s).toDouble());
        QCOMPARE(fcpt.value(u"effort_p10"_s).toDouble(),
                 estimate.value(u"ranges"_s).toObject().value(u"effort"_s).toObject().value(u"p10"_s).toDouble());
        // A missing ratio would read as 0 and fail here too.
        QVERIFY(o.value(u"spread"_s).toObject().value(u"ratio"_s).toDouble() >= 1.0);
    }

    // compare works through all the methods on the stored project, so the full text of
    // show-project is taken before and after and must be the same.
    void compareLeavesTheProjectAsItWas()
    {
        const QString before = run({u"show-project"_s}).out;
        QCOMPARE(run({u"compare"_s}).exitCode, 0);
        QCOMPARE(run({u"show-project"_s}).out, before);
    }

    // Each row breaks one rule of the options; the message is a fragment to be found in the error
    // output.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // 0 is a whole number but still refused: there must be at least one trial.
        QTest::newRow("no trials") << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--trials"_s, u"0"_s}
                                   << "--trials takes a whole number";
        QTest::newRow("trials not a number")
            << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--trials"_s, u"many"_s}
            << "--trials takes a whole number";
        QTest::newRow("negative seed")
            << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--seed"_s, u"-1"_s}
            << "--seed takes a whole number";
        QTest::newRow("trials without ranges")
            << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--trials"_s, u"100"_s} << "--trials needs --ranges";
        // The low end may not exceed 100 percent, the measured size, so 120 is refused although it
        // is below the high end of 130.
        QTest::newRow("low size above the measured")
            << QStringList{u"estimate"_s, u"--method"_s, u"FCPT"_s, u"--ranges"_s, u"--size-range"_s, u"120,130"_s}
            << "the low size must be";
        QTest::newRow("size range of one number")
            << QStringList{u"compare"_s, u"--ranges"_s, u"--size-range"_s, u"80"_s} << "--size-range takes LOW,HIGH";
        // compare must apply the same rule as estimate: simulation options make no sense without
        // --ranges.
        QTest::newRow("compare seed without ranges") << QStringList{u"compare"_s, u"--seed"_s, u"3"_s}
                                                     << "--seed needs --ranges";
        QTest::newRow("accuracy takes no project") << QStringList{u"accuracy"_s, u"FCPT"_s} << "accuracy takes no arguments";
    }
    // Exit code 2 stands for a wrong command line. Standard output must stay empty, so that a
    // script reading it gets no half result.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRunner::Result r = run(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliAccuracy)

#include "tst_cli_accuracy.moc"
