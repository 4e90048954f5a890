// Every store command crashed after each of its file operations, then the main window opened
// on the folder and closed, as the next start of the program does: the folder holds the state
// before the command or after it, never a mix, even after the close has written the settings.
#include "CrashPoints.h"
#include "EngineSetup.h"
#include "MainWindowFixture.h"
#include "TFrmMain.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <cstring>

using namespace crashpoints;

namespace {

constexpr const char *runCommandOption = "--run-command";

int runInChildProcess(size_t command, const std::string &folder, int crashAfter, bool prepareOnly)
{
    return QProcess::execute(QCoreApplication::applicationFilePath(),
                             {runCommandOption, QString::number(command),
                              QString::number(crashAfter), prepareOnly ? "prepare" : "run",
                              QString::fromStdString(folder)});
}

void openAndCloseWindow(const std::string &folder)
{
    test::OpenWindow window(QString::fromStdString(folder));
    QVERIFY(window->isVisible());
    window.close();
}

} // namespace

class CrashRecoveryWindowTest : public QObject {
    Q_OBJECT

private slots:
    void everyCrashPointLeavesBeforeOrAfter_data()
    {
        QTest::addColumn<int>("command");
        for (size_t command = 0; command < commands().size(); ++command)
            QTest::newRow(testName(command).c_str()) << static_cast<int>(command);
    }

    void everyCrashPointLeavesBeforeOrAfter()
    {
        QFETCH(int, command);
        Outcome outcome = crashAtEveryPoint(command, runInChildProcess, openAndCloseWindow);
        QVERIFY(outcome.changedSomething);
        QVERIFY(outcome.ranToItsEnd);
        QVERIFY(outcome.crashPoints > 0);
        for (const std::string &mixed : outcome.mixedStates)
            qWarning("%s", mixed.c_str());
        QCOMPARE(outcome.mixedStates.size(), size_t(0));
    }
};

int main(int argc, char *argv[])
{
    if (argc == 6 && std::strcmp(argv[1], runCommandOption) == 0)
        runCommandAndExit(std::stoul(argv[2]), argv[5], std::stoi(argv[3]),
                          std::strcmp(argv[4], "prepare") == 0);
    quorvel::setUpWebEngine();
    QApplication application(argc, argv);
    CrashRecoveryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CrashRecoveryWindowTest.moc"
