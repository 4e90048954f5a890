// Every store command crashed after each of its file operations, the folder then opened and
// closed by the store as the program does: the state before or after the command, never a mix.
#include "CrashPoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

using namespace crashpoints;

namespace {

int runInForkedChild(size_t command, const std::string &folder, int crashAfter, bool prepareOnly)
{
    pid_t child = ::fork();
    if (child == 0)
        runCommandAndExit(command, folder, crashAfter, prepareOnly);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
}

void reopenAndClose(const std::string &folder)
{
    Session session(folder);
    session.close();
}

class CrashPointTest : public ::testing::TestWithParam<size_t> {};

TEST_P(CrashPointTest, LeavesTheStateBeforeOrAfter)
{
    const char *name = commands()[GetParam()].name;
    Outcome outcome = crashAtEveryPoint(GetParam(), runInForkedChild, reopenAndClose);
    EXPECT_TRUE(outcome.changedSomething) << name << " changed nothing";
    EXPECT_TRUE(outcome.ranToItsEnd) << name << " run to its end";
    EXPECT_GT(outcome.crashPoints, 0) << name;
    for (const std::string &mixed : outcome.mixedStates)
        ADD_FAILURE() << mixed;
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CrashPointTest,
                         ::testing::Range<size_t>(0, commands().size()),
                         [](const ::testing::TestParamInfo<size_t> &info) {
                             return testName(info.param);
                         });

// Without the transactions, writing the files one after another leaves mixed states: the same
// test finds them.
TEST(CrashPointWithoutTransactionsTest, FindsMixedStates)
{
    FileTransaction::setBypassedForTesting(true);
    int mixed = 0;
    for (size_t command = 0; command < commands().size(); ++command)
        mixed += static_cast<int>(
            crashAtEveryPoint(command, runInForkedChild, reopenAndClose).mixedStates.size());
    FileTransaction::setBypassedForTesting(false);
    std::printf("mixed states without transactions: %d\n", mixed);
    EXPECT_GT(mixed, 10);
}

} // namespace
