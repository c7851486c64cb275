/*
 * Tests the temp-file helpers. CreateUniqueTempFile makes an empty owner-only file named with a
 * prefix, four upper-case hex digits and .tmp, and steps past names that already exist. A missing
 * folder raises EOSError naming the folder. MarkTempFileInUse ties an open handle to a file's
 * name, and UnusedTempFiles lists the files of that naming that no handle holds.
 */
#include "platform/core/TempFile.h"

#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(TempFile, CreatesAnEmptyPrivateFileWithAHexName)
{
    const QString dir = TestEnv::NewDir();
    QSet<QString> names;
    // Fifty calls without a start number must give fifty distinct names, each checked for folder,
    // pattern, emptiness and mode 0600.
    for (int i = 0; i < 50; ++i) {
        const QString name = CreateUniqueTempFile(dir, "$");
        const QFileInfo info(name);
        EXPECT_EQ(info.absolutePath(), QDir(dir).absolutePath());
        EXPECT_TRUE(QRegularExpression("^\\$[0-9A-F]{4}\\.tmp$").match(info.fileName()).hasMatch())
            << info.fileName().toStdString();
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(Mode(name), 0600);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 50);
}

TEST(TempFile, StepsPastTakenNamesWithoutTouchingThem)
{
    const QString dir = TestEnv::NewDir();
    Plant(dir + "/$0010.tmp", "taken");
    Plant(dir + "/$0011.tmp", "taken too");
    // From start 0x10, the names 0010 and 0011 are taken, so the first free name is 0012, and the
    // existing files keep their contents.
    EXPECT_EQ(CreateUniqueTempFile(dir, "$", 0x10), dir + "/$0012.tmp");
    EXPECT_EQ(Contents(dir + "/$0010.tmp"), "taken");
    EXPECT_EQ(Contents(dir + "/$0011.tmp"), "taken too");

    Plant(dir + "/~FFFF.tmp", "last");
    // With FFFF taken, the next number is 0001, so 0000 is never produced.
    EXPECT_EQ(CreateUniqueTempFile(dir, "~", 0xFFFF), dir + "/~0001.tmp") << "the numbers wrap to 0001";
    EXPECT_EQ(Contents(dir + "/~FFFF.tmp"), "last");
}

TEST(TempFile, AMissingFolderRaisesTheSystemsMessage)
{
    const QString dir = TestEnv::NewDir() + "/missing";
    try {
        CreateUniqueTempFile(dir, "$");
        FAIL() << "no error raised";
    } catch (const EOSError &e) {
        // The message names the folder and ends with the system's text for a missing path.
        EXPECT_TRUE(e.Message().contains(dir)) << e.what();
        EXPECT_TRUE(e.Message().endsWith(": Die Datei oder der Ordner existiert nicht")) << e.what();
    }
}

}  // namespace

namespace {

TEST(TempFile, UnusedTempFilesAreThoseOfOurNamingThatNobodyHolds)
{
    const QString dir = TestEnv::NewDir();
    // Of these, only ~0001 and ~ABCD fit the naming: lower-case hex, a non-hex digit, five digits,
    // another prefix and a longer stem do not, and neither does the folder made below.
    for (const char *name : {"~0001.tmp", "~ABCD.tmp", "~abcd.tmp", "~0G01.tmp", "~12345.tmp", "$0002.tmp", "x~0003.tmp"})
        Plant(dir + "/" + name, "x");
    QDir().mkpath(dir + "/~0004.tmp");
    // Created from 0x10 so that it cannot clash with the planted names; once marked, it must be
    // left out of the list.
    const QString held = CreateUniqueTempFile(dir, "~", 0x10);
    QFile holder(held);
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite));
    // The mark lasts only while the handle is open: after holder closes, the file counts as unused
    // again.
    ASSERT_TRUE(MarkTempFileInUse(holder.handle(), held));

    QStringList unused = UnusedTempFiles(dir, "~");
    unused.sort();
    EXPECT_EQ(unused, QStringList({dir + "/~0001.tmp", dir + "/~ABCD.tmp"}));
    holder.close();
    EXPECT_TRUE(UnusedTempFiles(dir, "~").contains(held)) << "free once its holder closed it";
}

TEST(TempFile, AMarkOnAFileThatLostItsNameFails)
{
    const QString dir = TestEnv::NewDir();
    const QString name = CreateUniqueTempFile(dir, "~");
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Removing the name while the handle stays open leaves nothing to mark, so the call returns
    // false.
    QFile::remove(name);
    EXPECT_FALSE(MarkTempFileInUse(file.handle(), name));
}

}  // namespace
