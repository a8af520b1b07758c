#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    corvale::test::PrepareTestEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
