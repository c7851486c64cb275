/*
 * Checks the registry path that ProgramRegistryKey yields.
 */
#include "data/ProgramState.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramState, ProgramRegistryKeyIsMakerProductAndVersion)
{
    EXPECT_EQ(ProgramRegistryKey(), QStringLiteral("Software\\Zentavo\\Plenvo\\1.0"));
}

}  // namespace
