// The size routines of every method on small projects: the partial sums with
// their overlapping buckets, change rates, nulls, the actor weights, the code
// size branches, the error size and the quality step, and the forward metrics
// they publish.

#include "estimation_fixture.h"

#include "database/db_error.h"
#include "estimation/forward_metrics.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace quorimet;
using V = CalculationState::Value;

namespace {

// Rows of the project under test (:p) or of another project (:q).
QString useCase(const char *owner, const QString &name, const QString &type, const QString &steps, const QString &in,
                const QString &out, const QString &rate)
{
    // The owner goes in as plain text, so ":p" or ":q" stays a placeholder that insertAll binds
    // later. The numbers are strings so that a row can pass "null", which stands unquoted in the
    // statement and becomes an SQL null. Passing the arguments in one arg() call fills the markers
    // in a single pass, so a percent sign inside a value is not replaced again.
    return QStringLiteral("insert into Use_Cases (Project_Index,Use_Case_Name,Use_Case_Type,Nr_Steps,Nr_Inputs,Nr_Outputs,"
                          "Change_Rate) values (%1,'%2','%3',%4,%5,%6,%7)")
        .arg(QLatin1String(owner), name, type, steps, in, out, rate);
}
// Short form for a row of the project under test. The counts are integers here, so only the change
// rate can be null; a null count or another owner needs the longer overload.
QString useCase(const QString &name, int steps, int in, int out, const QString &rate = QStringLiteral("1"),
                const QString &type = QStringLiteral("ONLI"))
{
    return useCase(":p", name, type, QString::number(steps), QString::number(in), QString::number(out), rate);
}
QString object(const QString &name, const QString &type, int attributes, int relations, int keys, int methods,
               const QString &rate = QStringLiteral("1"))
{
    // Each chained arg() fills the lowest marker still left, so the order of the calls must follow
    // the order of the columns. Swapping two of them would still give a valid statement, but with
    // the counts in the wrong columns.
    return QStringLiteral("insert into Objects (Project_Index,Object_Name,Object_Type,Nr_Attributes,Nr_Relations,Nr_Keys,"
                          "Nr_Methods,Change_Rate) values (:p,'%1','%2',%3,%4,%5,%6,%7)")
        .arg(name, type)
        .arg(attributes)
        .arg(relations)
        .arg(keys)
        .arg(methods)
        .arg(rate);
}
QString interface(const QString &name, const QString &type, int arguments, int results, int sources,
                  const QString &rate = QStringLiteral("1"))
{
    return QStringLiteral("insert into Interfaces (Project_Index,Interface_Name,Interface_Type,Nr_Arguments,Nr_Results,"
                          "Nr_Sources,Change_Rate) values (:p,'%1','%2',%3,%4,%5,%6)")
        .arg(name, type)
        .arg(arguments)
        .arg(results)
        .arg(sources)
        .arg(rate);
}
// The type is inserted without quotes so that it can be null. A caller with a real type must
// therefore bring the quotes along, as in "'PROG'".
QString component(const QString &name, const QString &type, const QString &statements, const QString &lines,
                  const QString &rate = QStringLiteral("1"))
{
    return QStringLiteral("insert into Components (Project_Index,Component_Name,Component_Type,Nr_Stmts,Nr_Locs,Change_Rate)"
                          " values (:p,'%1',%2,%3,%4,%5)")
        .arg(name, type, statements, lines, rate);
}
// The change rate is fixed at 1, so only the arguments and results vary. Both are strings to allow
// "null".
QString testCase(const QString &name, const QString &arguments, const QString &results)
{
    return QStringLiteral("insert into TestCases (Project_Index,TestCase_Name,Nr_Arguments,Nr_Results,Change_Rate) values "
                          "(:p,'%1',%2,%3,1)")
        .arg(name, arguments, results);
}
QString actor(const char *owner, const QString &name, const QString &type)
{
    return QStringLiteral("insert into Actors (Project_Index,Actor_Name,Actor_Type) values (%1,'%2','%3')")
        .arg(QLatin1String(owner), name, type);
}
// The numbers are written by QString::arg without a locale flag, so the decimal sign is a point
// whatever the system locale, as SQL needs.
QString influence(const QString &type, const QString &subType, double weight, double factor)
{
    return QStringLiteral("insert into Influences (Project_Index,Influence_Name,Influence_Type,Influence_Sub_Type,"
                          "Influence_Weight,Influence_Factor) values (:p,'I','%1','%2',%3,%4)")
        .arg(type, subType)
        .arg(weight)
        .arg(factor);
}

} // namespace

class TestSizeMeasurement : public QObject
{
    Q_OBJECT

private:
    // Runs one measurement with a context built for this call. The results are not returned: the
    // tests read them from the engine's state through f.value() and from the project record
    // through f.projectField(), and the state carries over to a second run on the same fixture.
    void run(EstimationFixture &f, int project, const QString &method)
    {
        CalculationContext ctx = f.context();
        f.engine.MeasureSize(ctx, project, method);
    }
    // Both names are bound for each statement, even when it mentions only :p. Tests without a
    // second project pass -1 for other, which is fine as long as none of their rows uses :q.
    void insertAll(EstimationFixture &f, int project, int other, const QStringList &statements)
    {
        for (const QString &s : statements)
            f.db.exec(s, {{QStringLiteral("p"), project}, {QStringLiteral("q"), other}});
    }

private Q_SLOTS:
    // A failure here makes Qt Test skip the remaining tests, so a missing template file shows up
    // as one clear failure instead of one in each fixture.
    void initTestCase() { QVERIFY(QFile::exists(EstimationFixture::templateFile())); }

    // Each row gives the method, the insert statements, the expected unrounded size, and the
    // forward field with the whole number expected in it. Size and written value are separate
    // because the state keeps the fraction while the record gets an integer.
    void measuresTheSize_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("written");

        const QString fp = QStringLiteral("FWD_Nr_Funct_Points");
        QTest::newRow("FCPT use case of 3 steps in both buckets")
            << "FCPT" << QStringList{useCase(u"u"_s, 3, 2, 1)} << 23.0 << fp << 23;
        QTest::newRow("FCPT over 7 steps: open output bucket counts too")
            << "FCPT" << QStringList{useCase(u"u"_s, 8, 1, 1)} << 18.0 << fp << 18;
        // At a change rate of 1 this use case would count 18; the rate of 0.5 halves it to 9.
        QTest::newRow("FCPT change rate scales the use case")
            << "FCPT" << QStringList{useCase(u"u"_s, 5, 2, 2, u"0.5"_s)} << 9.0 << fp << 9;
        // A null rate makes the row's product null and the sum passes over it. The metric is still
        // written, as 0 and not as null.
        QTest::newRow("FCPT null change rate counts nothing")
            << "FCPT" << QStringList{useCase(u"u"_s, 5, 2, 2, u"null"_s)} << 0.0 << fp << 0;
        QTest::newRow("FCPT file interfaces by arguments")
            << "FCPT"
            << QStringList{interface(u"a"_s, u"FILE"_s, 10, 0, 0), interface(u"b"_s, u"FILE"_s, 20, 0, 0),
                           interface(u"c"_s, u"FILE"_s, 31, 0, 0), interface(u"d"_s, u"PROG"_s, 10, 0, 0)}
            << 22.0 << fp << 22;
        QTest::newRow("FCPT file objects by attributes")
            << "FCPT"
            << QStringList{object(u"a"_s, u"FILE"_s, 10, 0, 0, 0), object(u"b"_s, u"FILE"_s, 20, 0, 0, 0),
                           object(u"c"_s, u"FILE"_s, 40, 0, 0, 0, u"0.5"_s)}
            << 17.0 << fp << 17;
        QTest::newRow("FCPT data objects in overlapping buckets")
            << "FCPT" << QStringList{object(u"a"_s, u"DATA"_s, 10, 2, 0, 0), object(u"b"_s, u"VIEW"_s, 20, 10, 0, 0)} << 32.0 << fp
            << 32;
        // The same counts give 23 in the first row, so any leak from project :q would show at
        // once.
        QTest::newRow("FCPT rows of other projects never count")
            << "FCPT" << QStringList{useCase(":q", u"u"_s, u"ONLI"_s, u"3"_s, u"2"_s, u"1"_s, u"1"_s)} << 0.0 << fp << 0;
        // The first use case adds 9, as in the change rate row above. The rates 0.5 and 0.125 are
        // exact in binary, so the total is a true tie at 102.5, and rounding half to even writes
        // 102 where rounding half up would write 103.
        QTest::newRow("FCPT 102.5 writes 102")
            << "FCPT" << QStringList{useCase(u"u"_s, 5, 2, 2, u"0.5"_s), useCase(u"v"_s, 8, 13, 3, u"0.5"_s), useCase(u"w"_s, 1, 0, 1, u"0.125"_s),
                           useCase(u"x"_s, 8, 6, 0)}
            << 102.5 << fp << 102;

        // The object with the null rate has high counts so that it would stand out if it were
        // counted. The size 12.5 is again a tie and goes to the even 12.
        QTest::newRow("DAPT objects and interfaces")
            << "DAPT"
            << QStringList{object(u"a"_s, u"DATA"_s, 2, 1, 1, 0), interface(u"b"_s, u"PROG"_s, 3, 1, 1, u"0.5"_s),
                           object(u"c"_s, u"DATA"_s, 9, 9, 9, 9, u"null"_s)}
            << 12.5 << "FWD_Nr_Data_Points" << 12;

        // The use cases have equal counts and differ in type, so the total depends on the weight
        // of each type. The last one repeats REAL with a null rate and must add nothing.
        QTest::newRow("OBPT objects, interfaces and use case types")
            << "OBPT"
            << QStringList{object(u"a"_s, u"OBJT"_s, 2, 1, 0, 1), interface(u"b"_s, u"PROG"_s, 1, 1, 1),
                           useCase(u"u1"_s, 1, 0, 0, u"1"_s, u"BATC"_s), useCase(u"u2"_s, 1, 0, 0, u"1"_s, u"ONLI"_s),
                           useCase(u"u3"_s, 1, 0, 0, u"1"_s, u"DIST"_s), useCase(u"u4"_s, 1, 0, 0, u"1"_s, u"WEB"_s),
                           useCase(u"u5"_s, 1, 0, 0, u"1"_s, u"SYST"_s), useCase(u"u6"_s, 1, 0, 0, u"1"_s, u"REAL"_s),
                           useCase(u"u7"_s, 1, 0, 0, u"null"_s, u"REAL"_s)}
            << 57.0 << "FWD_Nr_Objt_Points" << 57;

        // These rows are shared by both UCPT cases, so that only the influences differ between
        // them. The actor of :q has a type that also occurs in :p, so it tests the project filter
        // and not the type.
        const QStringList useCases{useCase(u"s"_s, 1, 1, 1), useCase(u"m"_s, 1, 3, 2), useCase(u"c"_s, 1, 4, 4)};
        const QStringList actors{actor(":p", u"a"_s, u"REAL"_s), actor(":p", u"b"_s, u"DATA"_s), actor(":p", u"c"_s, u"PROG"_s),
                                 actor(":p", u"d"_s, u"XXXX"_s), actor(":q", u"e"_s, u"REAL"_s)};
        // The influences sum to 10 * 2 + 5 * 4 = 40, which gives a technical factor of 1 and
        // leaves the 36 points unchanged.
        QTest::newRow("UCPT weights, actors and a technical factor of 1")
            << "UCPT"
            << (useCases + actors
                + QStringList{influence(u"UCPT"_s, u"UPRD"_s, 10, 2), influence(u"UCPT"_s, u"UPRD"_s, 5, 4)})
            << 36.0 << "FWD_Nr_UseCase_Points" << 36;
        // With only 10 * 2 = 20 the factor falls to 0.8, so the size is 36 * 0.8 = 28.8, written
        // as 29.
        QTest::newRow("UCPT technical factor 0.8")
            << "UCPT" << (useCases + actors + QStringList{influence(u"UCPT"_s, u"UPRD"_s, 10, 2)}) << 28.8
            << "FWD_Nr_UseCase_Points" << 29;

        // The last two test cases have a null on one side each, covering both columns. The size
        // 3.6 is written as 4.
        QTest::newRow("TEST buckets by arguments and results")
            << "TEST"
            << QStringList{testCase(u"a"_s, u"1"_s, u"2"_s), testCase(u"b"_s, u"3"_s, u"3"_s), testCase(u"c"_s, u"5"_s, u"5"_s),
                           testCase(u"d"_s, u"null"_s, u"5"_s), testCase(u"e"_s, u"2"_s, u"null"_s)}
            << 3.6 << "FWD_Nr_Test_Points" << 4;

        // 2500 lines are 2.5 KLOC, a tie that goes down to the even 2. The next row has 3.5, which
        // goes up to 4; together they rule out both plain rounding up and cutting off.
        QTest::newRow("COMO typed components: KLOC rounded half to even")
            << "COMO" << QStringList{component(u"a"_s, u"'PROG'"_s, u"2500"_s, u"2500"_s)} << 2.0 << "FWD_Nr_Locs" << 2;
        QTest::newRow("COMO 3500 lines give 4 KLOC")
            << "COMO" << QStringList{component(u"a"_s, u"'PROG'"_s, u"3500"_s, u"3500"_s)} << 4.0 << "FWD_Nr_Locs" << 4;
        // A component without a type adds nothing to the code size, whatever its 5000 lines. With
        // no other rows to estimate from, the result is 0.
        QTest::newRow("COMO untyped components count as none")
            << "COMO" << QStringList{component(u"a"_s, u"null"_s, u"5000"_s, u"5000"_s)} << 0.0 << "FWD_Nr_Stmts" << 0;
        // Without components the size is estimated from use cases, interfaces and objects. It
        // keeps its fraction here, whereas lines of typed components are rounded to whole KLOC,
        // which would turn 0.32 into 0.
        QTest::newRow("COMO estimate: the change rate scales the second term only")
            << "COMO"
            << QStringList{useCase(u"u"_s, 1, 1, 1, u"0.5"_s), interface(u"i"_s, u"PROG"_s, 10, 10, 0),
                           object(u"o"_s, u"DATA"_s, 5, 0, 5, 0, u"0"_s)}
            << 0.32 << "FWD_Nr_Error_Points" << 1;
        // Statements and lines differ on purpose: the size is 2500 / 1000 = 2.5 and stays
        // unrounded, while the lines metric is still published from 3500 lines as 4.
        QTest::newRow("COM2 in KDSI sizes in statements")
            << "COM2" << QStringList{component(u"a"_s, u"'PROG'"_s, u"2500"_s, u"3500"_s)} << 2.5 << "FWD_Nr_Locs" << 4;
    }
    void measuresTheSize()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, rows);
        QFETCH(double, size);
        QFETCH(QString, field);
        QFETCH(int, written);

        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        const int q = f.addProject(QStringLiteral("Q"));
        insertAll(f, p, q, rows);
        // The forward metric is announced as a change of the project's record.
        int recordChanges = 0;
        // Context object that ends the connection. It is declared after the counter, so it is
        // destroyed first and the lambda cannot run with a dangling reference. Connecting after
        // insertAll keeps the inserts out of the count.
        QObject listening;
        QObject::connect(&f.db.notifier(), &ChangeNotifier::committed, &listening, [&](const TableChanges &changes) {
            if (changes.touches(QStringLiteral("ProductProjects"), p))
                ++recordChanges;
        });
        run(f, p, method);

        // The absolute tolerance covers sizes such as 28.8 that have no exact binary form, and
        // also works for an expected 0, where a relative comparison would not.
        QVERIFY(qAbs(f.value(V::UnadjustedSize) - size) < 1e-9);
        // No row list here fills Qualitys, so the factor falls back to 1 and the adjusted size
        // must equal the unadjusted one.
        QCOMPARE(f.value(V::QualityFactor), 1.0);
        QVERIFY(qAbs(f.value(V::QualityAdjustedSize) - size) < 1e-9);
        QCOMPARE(f.projectField(p, field).toInt(), written);
        // A null field also converts to 0, so the comparison above cannot tell a written 0 from a
        // field that was never written.
        QVERIFY(!f.projectField(p, field).isNull());
        // Nothing is written into the other project.
        QVERIFY(f.projectField(q, field).isNull());
        QVERIFY(recordChanges > 0);
    }

    // An empty project must give zeros in the three code metrics, not nulls. The function points
    // stay null because COMO does not publish them.
    void emptyProjectWritesZeroCodeMetrics()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        run(f, p, QStringLiteral("COMO"));
        QCOMPARE(f.value(V::Kdsi), 0.0);
        QCOMPARE(f.value(V::Kloc), 0.0);
        for (const char *field : {"FWD_Nr_Stmts", "FWD_Nr_Error_Points", "FWD_Nr_Locs"}) {
            const QVariant v = f.projectField(p, QLatin1String(field));
            QVERIFY2(!v.isNull() && v.toInt() == 0, field);
        }
        QVERIFY(f.projectField(p, QStringLiteral("FWD_Nr_Funct_Points")).isNull());
    }

    void codeSizePublishesStatementsErrorsAndLines()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        // The statements give 0.5 * 1000 + 750 = 1250, so 1.25 KDSI. The lines give 0.5 * 4000 =
        // 2000, so 2 KLOC, as the null line count adds nothing.
        insertAll(f, p, -1, {component(u"a"_s, u"'PROG'"_s, u"1000"_s, u"4000"_s, u"0.5"_s), component(u"b"_s, u"'PROG'"_s, u"750"_s, u"null"_s)});
        QStringList writes;
        QObject::connect(&f.engine.state(), &CalculationState::valueChanged, [&](V which) {
            if (which == V::Kdsi || which == V::Kloc)
                writes << CalculationState::key(which);
        });
        run(f, p, QStringLiteral("COMO"));
        // Listeners see the two values in this order. The list is checked before the second run,
        // which may add to it.
        QCOMPARE(writes, (QStringList{u"kdsi"_s, u"kloc"_s}));
        QCOMPARE(f.value(V::Kdsi), 1.25);
        QCOMPARE(f.value(V::Kloc), 2.0);
        // KDSI stays 1.25 in the state, but the record takes whole numbers, hence 1.
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Stmts")).toInt(), 1);
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Error_Points")).toInt(), 9);
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Locs")).toInt(), 2);
        QCOMPARE(f.value(V::UnadjustedSize), 2.0);
        // Both methods work on the same code figures and differ in which one becomes the size:
        // lines for COMO, statements for COM2.
        run(f, p, QStringLiteral("COM2"));
        QCOMPARE(f.value(V::UnadjustedSize), 1.25);
        QCOMPARE(f.value(V::Kloc), 2.0);
    }

    void qualityFactorIsTheAverageWeightedFactor_data()
    {
        QTest::addColumn<QString>("factors");
        QTest::addColumn<double>("quality");
        QTest::newRow("no rows") << "" << 1.0;
        // The null is left out of the divisor too: (0.5 + 0.7) / 2 = 0.6, not 1.2 / 3 = 0.4.
        QTest::newRow("average, nulls left out") << "0.5,0.7,null" << 0.6;
        // An average of 0 is treated like a missing one and replaced by 1, so that it cannot wipe
        // out the size.
        QTest::newRow("average of exactly 0") << "0,0" << 1.0;
        QTest::newRow("only nulls") << "null" << 1.0;
    }
    void qualityFactorIsTheAverageWeightedFactor()
    {
        QFETCH(QString, factors);
        QFETCH(double, quality);
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        const int q = f.addProject(QStringLiteral("Q"));
        // A row of the other project with a factor far from the expected ones, so that it would
        // visibly shift the average if the project filter were lost.
        f.db.exec(QStringLiteral("insert into Qualitys (Project_Index,Quality_Name,W_Adjustment_Factor) values (:q,'x',5)"),
                  {{QStringLiteral("q"), q}});
        for (const QString &factor : factors.split(u',', Qt::SkipEmptyParts))
            f.db.exec(QStringLiteral("insert into Qualitys (Project_Index,Quality_Name,W_Adjustment_Factor) values (:p,'x',%1)")
                          .arg(factor),
                      {{QStringLiteral("p"), p}});
        insertAll(f, p, q, {useCase(u"u"_s, 3, 2, 1)});
        run(f, p, QStringLiteral("FCPT"));
        QVERIFY(qAbs(f.value(V::QualityFactor) - quality) < 1e-12);
        // The use case counts 23 as in the size tests; a factor of 0.6 makes it 13.8.
        QVERIFY(qAbs(f.value(V::QualityAdjustedSize) - 23.0 * quality) < 1e-9);
    }

    void errorSizeFromTheProjectRecord_data()
    {
        QTest::addColumn<double>("errors");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<double>("complexity");
        QTest::addColumn<double>("quality");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("adjusted");
        QTest::addColumn<QString>("collected");
        // The size is multiplied by the quality rate at the end: 7.5 * 0.8 = 6.
        QTest::newRow("worked example") << 10.0 << 0.5 << 1.0 << 0.8 << 7.5 << 6.0 << "";
        QTest::newRow("full coverage leaves no errors") << 10.0 << 1.0 << 1.0 << 0.8 << 0.0 << 0.0 << "";
        // Differs from the first row only in quality. Taken as 1, it gives a size of 6 instead of
        // 6 / 0.8 = 7.5, and the adjusted size is 6 in both. The refusal is reported on the status
        // bar.
        QTest::newRow("zero quality is refused and taken as 1")
            << 10.0 << 0.5 << 1.0 << 0.0 << 6.0 << 6.0 << "- Quality_Factor cannot be zero!";
    }
    void errorSizeFromTheProjectRecord()
    {
        QFETCH(double, errors);
        QFETCH(double, coverage);
        QFETCH(double, complexity);
        QFETCH(double, quality);
        QFETCH(double, size);
        QFETCH(double, adjusted);
        QFETCH(QString, collected);
        EstimationFixture f;
        // This method takes its inputs from the project record itself, so no use cases, objects or
        // components are inserted.
        const int p = f.addProject(QStringLiteral("P"), {{u"Nr_Errors"_s, errors},
                                                          {u"Coverage_Rate"_s, coverage},
                                                          {u"Complexity_Rate"_s, complexity},
                                                          {u"Quality_Rate"_s, quality}});
        // The quality table plays no part in this method.
        f.db.exec(QStringLiteral("insert into Qualitys (Project_Index,Quality_Name,W_Adjustment_Factor) values (:p,'x',3)"),
                  {{QStringLiteral("p"), p}});
        run(f, p, QStringLiteral("ERRO"));
        QVERIFY(qAbs(f.value(V::UnadjustedSize) - size) < 1e-9);
        QVERIFY(qAbs(f.value(V::ErrorAdjustedSize) - size) < 1e-9);
        QVERIFY(qAbs(f.value(V::QualityAdjustedSize) - adjusted) < 1e-9);
        QCOMPARE(f.value(V::ComplexityFactor), complexity);
        QVERIFY(f.engine.state().label(QStringLiteral("LComplexityFactor")).visible);
        QCOMPARE(f.statusBar.collectedList(), collected);
        // The error size has no forward metric of its own, so the whole list of forward fields
        // must remain null.
        for (const QString &field : forwardMetricFields())
            QVERIFY(f.projectField(p, field).isNull());
    }

    void unknownMethodMeasuresNothing()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        insertAll(f, p, -1, {useCase(u"u"_s, 3, 2, 1)});
        // The first run leaves a known size in the state. Without it, the check could not tell an
        // untouched value from one that was reset.
        run(f, p, QStringLiteral("FCPT"));
        run(f, p, QStringLiteral("XXXX"));
        QCOMPARE(f.value(V::UnadjustedSize), 23.0);
    }

    void countsTheProjectsItems()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        const int q = f.addProject(QStringLiteral("Q"));
        insertAll(f, p, q,
                  {useCase(u"a"_s, 1, 1, 1), useCase(u"b"_s, 1, 1, 1), object(u"o"_s, u"DATA"_s, 1, 1, 1, 1),
                   component(u"c"_s, u"null"_s, u"1"_s, u"1"_s), testCase(u"t"_s, u"1"_s, u"1"_s), testCase(u"t2"_s, u"1"_s, u"1"_s),
                   testCase(u"t3"_s, u"1"_s, u"1"_s), useCase(":q", u"z"_s, u"ONLI"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s)});
        // Counts rows without a measurement. The component has a null type and is counted all the
        // same, although the code size passes over such components; the use case of :q is not
        // counted.
        f.engine.RefreshSystemQuantities(f.db, p);
        QCOMPARE(f.value(V::UseCases), 2.0);
        QCOMPARE(f.value(V::Objects), 1.0);
        QCOMPARE(f.value(V::Interfaces), 0.0);
        QCOMPARE(f.value(V::Components), 1.0);
        QCOMPARE(f.value(V::TestCases), 3.0);
        QCOMPARE(f.engine.state().label(QStringLiteral("LTestCases")).text, QStringLiteral("3"));
    }

    void databaseErrorEndsTheMeasurementAndKeepsWrittenMetrics()
    {
        EstimationFixture f;
        const int p = f.addProject(QStringLiteral("P"));
        insertAll(f, p, -1, {component(u"a"_s, u"'PROG'"_s, u"3000"_s, u"3000"_s)});
        // The size step of COMO does not need this table, but the quality step after it does, so
        // the error comes when the code metrics are already written.
        f.db.exec(QStringLiteral("drop table Qualitys"));
        CalculationContext ctx = f.context();
        QVERIFY_THROWS_EXCEPTION(DbError, f.engine.MeasureSize(ctx, p, QStringLiteral("COMO")));
        // The metrics written before the error stay in the record: the measurement does not roll
        // them back when it throws.
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Locs")).toInt(), 3);
        QCOMPARE(f.projectField(p, QStringLiteral("FWD_Nr_Stmts")).toInt(), 3);
    }
};

// Entry point in place of a main of its own. The result is the number of failed tests, so 0 means
// success.
int runSizeMeasurementTests(int argc, char **argv)
{
    TestSizeMeasurement t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_sizes.moc"
