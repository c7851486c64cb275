#include "app/program/Startup.h"

#include "platform/widgets/SingleInstance.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Startup, TheOnlyRunningInstanceIsFirstAndHoldsTheGate)
{
    FirstInstance = false;
    CheckSingleInstance();
    EXPECT_TRUE(FirstInstance);
    EXPECT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(QStringLiteral("Plenvo"))));
}

}  // namespace
