/*
 * Tests the RegRead and RegWrite helpers against the program's registry key. Until that key
 * exists, writes are dropped and reads return the caller's default. Once it exists, values
 * round-trip directly under it. A value stored with the other type reads as the default. SetUp
 * deletes the whole parent key, so each case starts as on a first run.
 */
#include "data/ProgramRegistry.h"

#include "data/ProgramState.h"
#include "platform/core/Registry.h"

#include <gtest/gtest.h>

namespace {

// Every case starts before the program's key exists, as on a first run.
class PVRegistry : public testing::Test {
protected:
    void SetUp() override
    {
        TRegistry Registry;
        // Deleting the parent key removes the program key beneath it as well.
        Registry.DeleteKey(QStringLiteral("Software\\Zentavo"));
    }

    static void CreateProgramKey()
    {
        TRegistry Registry;
        // The second argument allows OpenKey to create the key that the helpers only ever open.
        ASSERT_TRUE(Registry.OpenKey(ProgramRegistryKey(), true));
    }
};

TEST_F(PVRegistry, AWriteBeforeTheKeyExistsWritesNothingAndTheReadGivesTheDefault)
{
    RegWriteInteger(QStringLiteral("OpenFilter"), 3);
    RegWriteString(QStringLiteral("OpenDir"), QStringLiteral("/home/a"));
    EXPECT_EQ(RegReadInteger(QStringLiteral("OpenFilter"), 1), 1);
    EXPECT_EQ(RegReadString(QStringLiteral("OpenDir"), QString()), QString());

    TRegistry Registry;
    EXPECT_FALSE(Registry.KeyExists(QStringLiteral("Software\\Zentavo"))) << "neither writes nor reads create the key";
}

TEST_F(PVRegistry, ValuesRoundTripOnceTheKeyExists)
{
    CreateProgramKey();
    EXPECT_EQ(RegReadInteger(QStringLiteral("SaveFilter"), 1), 1);
    EXPECT_EQ(RegReadString(QStringLiteral("SaveDir"), QStringLiteral("/vorgabe")), QStringLiteral("/vorgabe"));

    RegWriteInteger(QStringLiteral("SaveFilter"), 4);
    RegWriteString(QStringLiteral("SaveDir"), QStringLiteral("/home/ä b"));
    EXPECT_EQ(RegReadInteger(QStringLiteral("SaveFilter"), 1), 4);
    EXPECT_EQ(RegReadString(QStringLiteral("SaveDir"), QString()), QStringLiteral("/home/ä b"));

    TRegistry Registry;
    // Reads with a raw registry object to confirm the helpers wrote under the program key itself
    // and not a subkey.
    ASSERT_TRUE(Registry.OpenKeyReadOnly(QStringLiteral("Software\\Zentavo\\Plenvo\\1.0")));
    EXPECT_EQ(Registry.ReadInteger(QStringLiteral("SaveFilter")), 4) << "directly under the program's key";
}

TEST_F(PVRegistry, AValueOfTheWrongTypeReadsAsTheDefault)
{
    CreateProgramKey();
    // Each name is written with the type the later read does not expect: the string "2" must not
    // read back as the integer 2.
    RegWriteString(QStringLiteral("OpenFilter"), QStringLiteral("2"));
    RegWriteInteger(QStringLiteral("OpenDir"), 5);
    EXPECT_EQ(RegReadInteger(QStringLiteral("OpenFilter"), 1), 1);
    EXPECT_EQ(RegReadString(QStringLiteral("OpenDir"), QStringLiteral("/vorgabe")), QStringLiteral("/vorgabe"));
}

}  // namespace
