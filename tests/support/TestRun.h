#pragma once

// How a test program's run ends, for the test mains.
//
// A test that skips says why; the mains repeat it, after the run, on a line
// of its own that ctest reads as "did not run" (corvale_test adds it to the
// patterns ctest counts as skipped):
//
//   [ NOT RUN  ] Suite.Name: why
//
// Widget tests run on the offscreen platform. One that needs real windows
// (keys pressed through an X server, a window manager's frames) skips there;
// the widget tests' main then runs it again, in a program of its own, on a
// virtual X server under a window manager (tests/support/in_real_windows.sh),
// and that run is its result: offscreen its skip is printed as
// "[ OFFSCREEN ]", which ctest does not count. Nothing per test: any test
// that skips offscreen is given real windows, and one that still cannot run
// says why.

#include <string>
#include <vector>

namespace corvale::test {

// What a run marks "did not run", as ctest's pattern for it finds it.
inline constexpr const char* kNotRunMark = "[ NOT RUN  ]";

struct SkippedTest {
    std::string name;  // Suite.Name
    std::string why;   // what the test said when it skipped
};

// The tests of this run that skipped.
std::vector<SkippedTest> SkippedTests();

// Prints the "did not run" line of each.
void TellNotRun(const std::vector<SkippedTest>& skipped);

// Whether this program runs in real windows (in_real_windows.sh marks it).
// A test that needs them begins:
//   if (!InRealWindows())
//       GTEST_SKIP() << kNeedsRealWindows;
bool InRealWindows();
inline constexpr const char* kNeedsRealWindows =
    "needs real windows: an X server and a window manager (tests/support/in_real_windows.sh)";

// Before the widget tests' run: offscreen, a skip is printed as a test to
// run again in real windows.
void BeginWidgetTestRun();

// The end of the widget tests' main: `status` is the run's own. Tests that
// skipped offscreen run again in real windows, and the result is both runs';
// tests that skipped there, or could not be given real windows, did not run.
// `program` is the program's own path and `arguments` its arguments after
// GoogleTest took its own.
int EndWidgetTestRun(int status, const std::string& program, const std::vector<std::string>& arguments);

}  // namespace corvale::test
