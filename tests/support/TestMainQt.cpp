#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Widget tests drive real widgets; without a display they run offscreen.
int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
