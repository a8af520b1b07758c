/*
 * Runs every selected test, then prints each skipped test with its reason, and returns
 * GoogleTest's status.
 */
#include "support/TempProgramFolder.h"
#include "support/TestRun.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    corvale::test::PrepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    corvale::test::TellNotRun(corvale::test::SkippedTests());
    return status;
}
