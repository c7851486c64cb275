/*
 * Runs every test after Isolate has moved the home and XDG folders, and before the application
 * object exists to read them.
 */
#include "common/TestEnv.h"

#ifdef PLENVO_TEST_GUI_ONLY
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#else
#include <QApplication>
using TTestApplication = QApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    TestEnv::Isolate();
    TTestApplication app(argc, argv);
    app.setApplicationName("Plenvo");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
