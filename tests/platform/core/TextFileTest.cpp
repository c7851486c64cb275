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

struct DecodeCase {
    const char *What;
    QByteArray Bytes;
    QString Expected;
};

TEST(TextFile, DecodingFollowsTheByteOrderMarkElseUtf8ElseWindows1252)
{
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

TEST(TextFile, WritesUtf8WithoutMarkPrivatelyAndReadsItBack)
{
    const QString name = TestEnv::NewDir() + "/body.txt";
    Plant(name, QByteArray(10000, 'x'));
    QFile::setPermissions(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const QString text = QString::fromUtf8("Zeile 1 ä\r\n€\r\n");
    WriteTextFile(name, text);
    EXPECT_EQ(Contents(name), text.toUtf8());
    EXPECT_EQ(Mode(name), 0600);
    EXPECT_EQ(ReadTextFile(name), text);
    EXPECT_EQ(QDir(QFileInfo(name).path()).entryList(QDir::Files), QStringList{"body.txt"})
        << "no temporary file is left behind";
}

TEST(TextFile, FailuresRaiseAndLeaveTheFileAsItWas)
{
    const QString dir = TestEnv::NewDir();
    EXPECT_THROW(ReadTextFile(dir + "/missing.txt"), EInOutError);
    EXPECT_THROW(WriteTextFile(dir + "/missing/a.txt", "x"), EInOutError);
    QDir(dir).mkdir("folder");
    EXPECT_THROW(WriteTextFile(dir + "/folder", "x"), EInOutError);
    EXPECT_TRUE(QFileInfo(dir + "/folder").isDir());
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
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir + "/pipe.txt").constData(), 0600), 0);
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
