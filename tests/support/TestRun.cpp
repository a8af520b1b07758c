/*
 * Lets a widget test program run offscreen first and then run the tests that skipped there again
 * in real windows. BeginWidgetTestRun, called before RUN_ALL_TESTS, swaps GoogleTest's default
 * printer for one that reports those skips as pending. EndWidgetTestRun, called afterwards,
 * collects the skipped tests, builds a gtest filter from their names and runs the same program
 * under in_real_windows.sh through RunScript. Inside real windows, both steps stand back, and any
 * test still skipped is printed as not run by TellNotRun.
 */
#include "support/TestRun.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corvale::test {

namespace {

// in_real_windows.sh's status when it could not start the X server or the
// window manager; it has said why.
constexpr int kNoRealWindows = 77;

// Gives the message of the first skipped part of the result, or an empty string when no part
// skipped.
std::string SkipMessage(const testing::TestResult& result)
{
    for (int i = 0; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult(i).skipped())
            return result.GetTestPartResult(i).message();
    return {};
}

// Runs the script with `arguments`, its output the program's own; its
// exit status, or -1 when it could not be started. The script is told to
// stop when this program ends, so a run stopped from outside leaves no X
// server behind.
int RunScript(const std::string& script, const std::vector<std::string>& arguments)
{
    // Flushing before fork makes this program's earlier output appear ahead of the script's, since
    // the child's copies of the buffers are discarded by execv or _exit.
    std::fflush(stdout);
    std::cout.flush();
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // argv[0] is the script itself and the array ends in a null pointer; the pointers point
        // into strings that outlive the execv call.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(script.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(script.c_str(), argv.data());
        // Reached only when execv failed; the child then ends with 127, which EndWidgetTestRun
        // treats as a failed rerun and returns.
        std::perror(script.c_str());
        ::_exit(127);
    }
    int status = 0;
    // A wait cut short by a signal is retried; any other error counts as the script not having
    // run.
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    // A child killed by a signal gives 128 plus the signal number, so SIGTERM (15) gives 143.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// GoogleTest's own printer, but for the skips: a test that skipped here is
// to run again in real windows, so neither its end nor the run's summary
// calls it skipped.
class OffscreenPrinter : public testing::TestEventListener {
public:
    // Takes ownership of the default printer and forwards every event to it, except the ones it
    // rewrites.
    explicit OffscreenPrinter(testing::TestEventListener* printer) : m_printer(printer) {}

    void OnTestProgramStart(const testing::UnitTest& unit) override { m_printer->OnTestProgramStart(unit); }
    void OnTestIterationStart(const testing::UnitTest& unit, int iteration) override
    {
        m_printer->OnTestIterationStart(unit, iteration);
    }
    void OnEnvironmentsSetUpStart(const testing::UnitTest& unit) override { m_printer->OnEnvironmentsSetUpStart(unit); }
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& unit) override { m_printer->OnEnvironmentsSetUpEnd(unit); }
    void OnTestSuiteStart(const testing::TestSuite& suite) override { m_printer->OnTestSuiteStart(suite); }
    void OnTestCaseStart(const testing::TestCase& suite) override { m_printer->OnTestCaseStart(suite); }
    void OnTestStart(const testing::TestInfo& test) override { m_printer->OnTestStart(test); }
    void OnTestDisabled(const testing::TestInfo& test) override { m_printer->OnTestDisabled(test); }
    void OnTestPartResult(const testing::TestPartResult& result) override { m_printer->OnTestPartResult(result); }
    // A skipped test gets one OFFSCREEN line in place of the default end line; every other test
    // ends as usual.
    void OnTestEnd(const testing::TestInfo& test) override
    {
        if (!test.result()->Skipped()) {
            m_printer->OnTestEnd(test);
            return;
        }
        std::printf("[ OFFSCREEN ] %s.%s: to run again in real windows\n", test.test_suite_name(), test.name());
        std::fflush(stdout);
    }
    void OnTestSuiteEnd(const testing::TestSuite& suite) override { m_printer->OnTestSuiteEnd(suite); }
    void OnTestCaseEnd(const testing::TestCase& suite) override { m_printer->OnTestCaseEnd(suite); }
    void OnEnvironmentsTearDownStart(const testing::UnitTest& unit) override
    {
        m_printer->OnEnvironmentsTearDownStart(unit);
    }
    void OnEnvironmentsTearDownEnd(const testing::UnitTest& unit) override
    {
        m_printer->OnEnvironmentsTearDownEnd(unit);
    }
    void OnTestIterationEnd(const testing::UnitTest& unit, int iteration) override
    {
        // With no skips, the default summary is printed. Otherwise this summary replaces it and
        // lists only the failed tests by name.
        if (unit.skipped_test_count() == 0) {
            m_printer->OnTestIterationEnd(unit, iteration);
            return;
        }
        std::printf("[==========] %d of %d tests ran here. (%lld ms total)\n", unit.test_to_run_count(),
                    unit.total_test_count(), static_cast<long long>(unit.elapsed_time()));
        std::printf("[  PASSED  ] %d tests.\n", unit.successful_test_count());
        std::printf("[ OFFSCREEN ] %d, to run again in real windows\n", unit.skipped_test_count());
        for (int s = 0; s < unit.total_test_suite_count(); ++s) {
            const testing::TestSuite& suite = *unit.GetTestSuite(s);
            for (int t = 0; t < suite.total_test_count(); ++t)
                if (suite.GetTestInfo(t)->result()->Failed())
                    std::printf("[  FAILED  ] %s.%s\n", suite.name(), suite.GetTestInfo(t)->name());
        }
        std::fflush(stdout);
    }
    void OnTestProgramEnd(const testing::UnitTest& unit) override { m_printer->OnTestProgramEnd(unit); }

private:
    std::unique_ptr<testing::TestEventListener> m_printer;
};

}  // namespace

// Only tests that were selected to run and then skipped are included, so filtered-out and disabled
// tests never count; each name is written Suite.Test, which is the form a gtest filter takes.
std::vector<SkippedTest> SkippedTests()
{
    std::vector<SkippedTest> skipped;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (test.should_run() && test.result()->Skipped())
                skipped.push_back({std::string(suite.name()) + "." + test.name(), SkipMessage(*test.result())});
        }
    }
    return skipped;
}

void TellNotRun(const std::vector<SkippedTest>& skipped)
{
    for (const SkippedTest& test : skipped)
        std::cout << kNotRunMark << ' ' << test.name << ": " << test.why << '\n';
    std::cout.flush();
}

// An empty value counts the same as an unset one.
bool InRealWindows()
{
    const char* marked = std::getenv("CORVALE_IN_REAL_WINDOWS");
    return marked && *marked;
}

// In real windows the default printer stays, so skips there show up as real skips.
void BeginWidgetTestRun()
{
    if (InRealWindows())
        return;
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    // Release hands over the printer that the listeners owned, and Append makes them own the
    // wrapper; when there is no default printer, nothing changes.
    if (testing::TestEventListener* printer = listeners.default_result_printer())
        listeners.Append(new OffscreenPrinter(listeners.Release(printer)));
}

int EndWidgetTestRun(int status, const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<SkippedTest> skipped = SkippedTests();
    if (skipped.empty())
        return status;
    if (InRealWindows()) {
        TellNotRun(skipped);
        return status;
    }
    // For skipped tests A.x and B.y the filter is --gtest_filter=A.x:B.y; only the first name gets
    // no colon in front of it.
    std::string filter = "--gtest_filter=";
    for (const SkippedTest& test : skipped)
        filter += (&test == &skipped.front() ? "" : ":") + test.name;
    std::vector<std::string> again{program};
    again.insert(again.end(), arguments.begin(), arguments.end());
    again.push_back(filter);
    // InitGoogleTest has already taken its flags out of argv, so this flag is added again; without
    // it, a skipped disabled test would not run in the second pass.
    if (GTEST_FLAG_GET(also_run_disabled_tests))
        again.push_back("--gtest_also_run_disabled_tests");
    std::cout << "\nIn real windows:\n" << std::flush;
    const int windows = RunScript(SourceDir() + "/tests/support/in_real_windows.sh", again);
    // When the script returns 77, or could not be started, the tests stay unrun and each reason
    // gets this note; the offscreen status stands.
    if (windows == kNoRealWindows || windows < 0) {
        for (SkippedTest& test : skipped)
            test.why += " (and real windows could not be had: see above)";
        TellNotRun(skipped);
        return status;
    }
    // A failing second pass sets the exit status; a passing one leaves the offscreen status as it
    // was.
    return windows != 0 ? windows : status;
}

}  // namespace corvale::test
