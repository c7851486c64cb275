/*
 * Checks the program's registry key path, and that a lone running instance is marked first and
 * leaves its lock file.
 */
#include "data/PVVariables.h"

#include "platform/SingleInstance.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(PVVariables, ProgramRegistryKeyIsMakerProductAndVersion)
{
    EXPECT_EQ(ProgramRegistryKey(), QStringLiteral("Software\\Zentavo\\Plenvo\\1.0"));
}

TEST(PVVariables, TheOnlyRunningInstanceIsFirstAndHoldsTheGate)
{
    // Cleared first, so only CheckSingleInstance can have set it.
    FirstInstance = false;
    CheckSingleInstance();
    EXPECT_TRUE(FirstInstance);
    EXPECT_TRUE(QFileInfo::exists(TSingleInstance::LockFileName(QStringLiteral("Plenvo"))));
}

}  // namespace
