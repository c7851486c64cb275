/*
 * Tests the text-file layer. DecodeText picks an encoding from a leading byte-order mark, else
 * uses UTF-8 if the bytes are valid UTF-8, else Windows-1252. WriteTextFile writes UTF-8 without a
 * mark, leaves no temporary file behind and sets the mode from TFileAccess. ReadTextFile reads
 * only regular files, and failures on either side raise EInOutError with a message that names the
 * file.
 */
#include "platform/core/TextFile.h"

#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "platform/core/Exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

// One decoding case: a label for the failure output, the input bytes and the text expected.
struct DecodeCase {
    const char *What;
    QByteArray Bytes;
    QString Expected;
};

TEST(TextFile, DecodingFollowsTheByteOrderMarkElseUtf8ElseWindows1252)
{
    // Lengths are given where the bytes hold a NUL, which would otherwise end the literal.
    const std::vector<DecodeCase> cases = {
        {"empty", QByteArray(), QString()},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF\xC3\xA4x"), QString::fromUtf8("äx")},
        {"UTF-16LE with mark", QByteArray("\xFF\xFE\xAC\x20" "a\0", 6), QString::fromUtf8("€a")},
        {"UTF-16BE with mark", QByteArray("\xFE\xFF\x20\xAC\0a", 6), QString::fromUtf8("€a")},
        {"valid UTF-8", QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"), QString::fromUtf8("Grüße €")},
        {"plain ASCII", QByteArray("a\r\nb"), QString("a\r\nb")},
        {"Windows-1252", QByteArray("\x80 \xE4\x96\x9F"), QString::fromUtf8("€ ä–Ÿ")},
        {"unassigned Windows-1252 bytes keep their value", QByteArray("\x81\x8D\x8F\x90\x9D"),
         QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")},
        {"UTF-8 cut inside a character", QByteArray("ab\xC3"), QString::fromUtf8("abÃ")},
        {"a second mark is text", QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + u'x'},
    };
    for (const DecodeCase &c : cases)
        EXPECT_EQ(DecodeText(c.Bytes), c.Expected) << c.What;
}

TEST(TextFile, WritesUtf8WithoutMarkAndReadsItBack)
{
    const QString name = TestEnv::NewDir() + "/body.txt";
    // The planted file is far longer than the new text, so the Contents check shows that the old
    // file is replaced whole and no tail of it is left.
    Plant(name, QByteArray(10000, 'x'));
    const QString text = QString::fromUtf8("Zeile 1 ä\r\n€\r\n");
    WriteTextFile(name, text, TFileAccess::OwnerOnly);
    // The bytes equal the plain UTF-8 of the text, so no byte-order mark is written.
    EXPECT_EQ(Contents(name), text.toUtf8());
    EXPECT_EQ(ReadTextFile(name), text);
    EXPECT_EQ(QDir(QFileInfo(name).path()).entryList(QDir::Files), QStringList{"body.txt"})
        << "no temporary file is left behind";
}

// The program's own files are its owner's alone; a file the user writes
// gets the mode any program would give it, or keeps the one it had.
TEST(TextFile, TheModeFollowsTheAccess)
{
    // With umask 027, a new Usual file gets 0666 & ~027 = 0640; the old mask is restored at the
    // end.
    const mode_t Umask = ::umask(027);
    const struct {
        const char *What;
        TFileAccess Access;
        int Before;  // -1: no file yet
        int After;
    } Cases[] = {
        {"own new file", TFileAccess::OwnerOnly, -1, 0600},
        {"own file readable by others", TFileAccess::OwnerOnly, 0644, 0600},
        {"user's new file", TFileAccess::Usual, -1, 0640},
        {"user's file readable by all", TFileAccess::Usual, 0644, 0644},
        {"user's file readable by the owner only", TFileAccess::Usual, 0600, 0600},
        {"user's file writable by the group", TFileAccess::Usual, 0664, 0664},
    };
    const QString dir = TestEnv::NewDir();
    for (const auto &c : Cases) {
        const QString name = dir + "/" + c.What + ".txt";
        // Cases with Before set start from an existing file with that mode: OwnerOnly forces 0600
        // either way, while Usual keeps the existing mode.
        if (c.Before >= 0) {
            Plant(name, "alt");
            ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), mode_t(c.Before)), 0);
        }
        WriteTextFile(name, "neu", c.Access);
        EXPECT_EQ(Contents(name), "neu") << c.What;
        EXPECT_EQ(Mode(name), c.After) << c.What;
    }
    ::umask(Umask);
}

TEST(TextFile, FailuresRaiseAndLeaveTheFileAsItWas)
{
    const QString dir = TestEnv::NewDir();
    // Reading a missing file and writing into a missing folder both raise EInOutError.
    EXPECT_THROW(ReadTextFile(dir + "/missing.txt"), EInOutError);
    EXPECT_THROW(WriteTextFile(dir + "/missing/a.txt", "x", TFileAccess::Usual), EInOutError);
    QDir(dir).mkdir("folder");
    // Writing over a folder fails and leaves the folder as it was.
    EXPECT_THROW(WriteTextFile(dir + "/folder", "x", TFileAccess::OwnerOnly), EInOutError);
    EXPECT_TRUE(QFileInfo(dir + "/folder").isDir());
    // If nothing is thrown, this block checks nothing; the throw itself was already checked above.
    try {
        ReadTextFile(dir + "/missing.txt");
    } catch (const EInOutError &e) {
        EXPECT_TRUE(e.Message().contains("missing.txt")) << e.what();
    }
}

// A pipe nobody writes to is not waited on, a device that gives bytes
// without end is not read into memory: both are refused like a folder.
TEST(TextFile, OnlyRegularFilesAreRead)
{
    const QString dir = TestEnv::NewDir();
    QDir(dir).mkdir("folder");
    // Opening a FIFO that has no writer for reading would block, so the test reaching its end
    // shows that ReadTextFile refuses the pipe.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.txt").constData(), 0600), 0);
    // /dev/zero is a character device that never ends; all three paths must fail with the same
    // message.
    for (const QString &name : {dir + "/folder", dir + "/pipe.txt", QStringLiteral("/dev/zero")}) {
        try {
            ReadTextFile(name);
            ADD_FAILURE() << "read " << name.toStdString();
        } catch (const EInOutError &e) {
            EXPECT_TRUE(e.Message().contains("keine gewöhnliche Datei")) << e.what();
        }
    }
}

}  // namespace
