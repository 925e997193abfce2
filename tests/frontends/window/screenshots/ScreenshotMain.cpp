// The screenshot program runs on whatever platform it is given (Xvfb's
// display under xvfb-run). Its one argument is the folder for the PNG files.
#include "screenshots/ScreenshotFolder.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (argc > 1) brugwerk::test::ScreenshotFolder() = argv[1];
    return RUN_ALL_TESTS();
}
