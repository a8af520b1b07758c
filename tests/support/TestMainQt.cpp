#include "support/TempProgramFolder.h"
#include "support/TestRun.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Widget tests drive real widgets offscreen; those that need real windows
// run again in them (support/TestRun.h).
int main(int argc, char** argv)
{
    corvale::test::PrepareTestEnvironment();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    corvale::test::BeginWidgetTestRun();
    const int status = RUN_ALL_TESTS();
    return corvale::test::EndWidgetTestRun(status, QApplication::applicationFilePath().toStdString(),
                                           std::vector<std::string>(argv + 1, argv + argc));
}
