/*
 * Tests the cleanup of leftover temporary files in the data folder; both routines return how many
 * files they removed. RemoveStaleSaveFiles removes "~" files with four hex digits whose content is
 * empty or starts like a data file, unless the file is marked in use. RemoveStaleBodyFiles removes
 * "$" files of the same form that no entry holds. A last test checks that a write failing for lack
 * of space is reported with a matching message.
 */
#include "data/StaleFiles.h"

#include "DataTestSupport.h"
#include "data/DataStream.h"
#include "data/SaveTransaction.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TempFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace DataTest;

// The opening bytes of a data file, so that planted files look like interrupted saves.
const QByteArray DataFileStart = FromHex("24 5d 07 00 ff ff ff ff 00 00 00 00");

class StaleFiles : public DataDirTest {};

// What a kill during a save or a load leaves goes; everything else stays.
TEST_F(StaleFiles, OnlySaveFilesThatNobodyWritesAreRemoved)
{
    const struct {
        const char *Name;
        QByteArray Bytes;
        bool Removed;
    } Cases[] = {
        {"~0001.tmp", DataFileStart + QByteArray(5000, 'x'), true},
        {"~BEEF.tmp", "", true},
        {"~0002.tmp", "somebody else's", false},
        {"$0003.tmp", "{\\rtf1 a body}", false},
        {"temp.bak", DataFileStart, false},
        {"plenvo.thm", DataFileStart, false},
        {"~plenvo.tmp", DataFileStart, false},
    };
    for (const auto &Case : Cases)
        Plant(DataDir + Case.Name, Case.Bytes);
    // A real temporary file of the save naming, marked in use through its open handle, stands for
    // a save running elsewhere.
    const QString Held = CreateUniqueTempFile(DataDir, "~", 0x20);
    QFile Holder(Held);
    ASSERT_TRUE(Holder.open(QIODevice::ReadWrite));
    ASSERT_TRUE(MarkTempFileInUse(Holder.handle(), Held));

    // Only the long data-like file and the empty one are counted.
    EXPECT_EQ(RemoveStaleSaveFiles(DataDir), 2);
    for (const auto &Case : Cases)
        EXPECT_EQ(QFile::exists(DataDir + Case.Name), !Case.Removed) << Case.Name;
    EXPECT_TRUE(QFile::exists(Held)) << "a save in progress keeps its file";
}

// The backup's temporary file is held while it is written.
TEST_F(StaleFiles, ASaveInProgressIsNotDisturbed)
{
    // The open transaction writes to a temporary file it holds, which the cleanup must leave
    // alone.
    TSaveTransaction Save(Dir + "a.thm");
    Save.Stream().Write(DataFileStart.constData(), DataFileStart.size());
    Save.Stream().Flush();
    EXPECT_EQ(RemoveStaleSaveFiles(Dir), 0);
    EXPECT_NO_THROW(Save.Commit());
    // Commit still succeeds afterwards, and the ".pvb" file holds the written bytes.
    EXPECT_EQ(Contents(Dir + "a.pvb"), DataFileStart);
}

// Body files that an entry holds stay, also across the stores that replace
// them; those of our naming that nobody holds go.
TEST_F(StaleFiles, OnlyBodyFilesThatNobodyHoldsAreRemoved)
{
    const struct {
        const char *Name;
        bool Removed;
    } Cases[] = {
        {"$0001.tmp", true},
        {"$BEEF.tmp", true},
        {"$plenvo.tmp", false},
        {"~0002.tmp", false},
        {"temp.bak", false},
    };
    for (const auto &Case : Cases)
        Plant(DataDir + Case.Name, "{\\rtf1 a body}");
    TThemeItem Entry;
    Entry.SetRichText("gehalten");
    // Asking for RichFile stores the body in a "$" file that the entry then holds.
    const QString Held = Entry.RichFile();

    // "$plenvo.tmp" lacks the four hex digits, and "~" or other files are not body files, so only
    // two go.
    EXPECT_EQ(RemoveStaleBodyFiles(DataDir), 2);
    for (const auto &Case : Cases)
        EXPECT_EQ(QFile::exists(DataDir + Case.Name), !Case.Removed) << Case.Name;
    EXPECT_TRUE(QFile::exists(Held)) << "an entry's body file stays";

    // Storing a new body replaces the held file; the cleanup must still find nothing, and the new
    // text must read back.
    Entry.SetRichText("neu");
    EXPECT_EQ(RemoveStaleBodyFiles(DataDir), 0);
    EXPECT_EQ(Entry.RichText(), "neu\r\n");
}

TEST(DataWriter, AFullDeviceIsReportedAsSuch)
{
    // Opening "/dev/full" succeeds, but every write to it fails for lack of space.
    QFile Full(QStringLiteral("/dev/full"));
    if (!Full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        GTEST_SKIP() << "no /dev/full";
    TDataWriter Writer;
    Writer.AddTarget(Full, Full.fileName());
    // The failure is expected at Flush, not at Write.
    Writer.Write("abcd", 4);
    try {
        Writer.Flush();
        ADD_FAILURE() << "written";
    } catch (const EInOutError &E) {
        EXPECT_TRUE(E.Message().contains("kein Speicherplatz mehr frei")) << E.what();
    }
}

}  // namespace
