// Several test classes in one program: each runs in turn, the exit code counts
// the failures of all.

#include <QCoreApplication>

int runCalculationStateTests(int argc, char **argv);
int runInterpolationTests(int argc, char **argv);
int runSizeMeasurementTests(int argc, char **argv);
int runCalculationRunTests(int argc, char **argv);
int runSwitchAndSizeUnitTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    failures += runCalculationStateTests(argc, argv);
    failures += runInterpolationTests(argc, argv);
    failures += runSizeMeasurementTests(argc, argv);
    failures += runCalculationRunTests(argc, argv);
    failures += runSwitchAndSizeUnitTests(argc, argv);
    return failures;
}
