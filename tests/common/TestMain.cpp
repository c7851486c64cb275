#include "common/TestEnv.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    TestEnv::Isolate();
    QApplication app(argc, argv);
    app.setApplicationName("Plenvo");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
