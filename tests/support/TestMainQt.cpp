#include "support/TempProgramFolder.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests drive real widgets; without a display they run offscreen.
int main(int argc, char** argv)
{
    corvale::test::PrepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
