/*
 * Tests the storage layer beneath entry bodies: string scrambling for data files, body text files
 * in the data folder, reading length-prefixed strings, reading a body from the working backup, and
 * the data folder itself. A scrambled string is its UTF-16 bytes XORed with a five-byte key that
 * restarts for each string. The direct unscramble forms must agree with the general one. Body
 * files end every line with CRLF, are created with owner-only access, and keep their old content
 * when a write fails.
 */
#include "data/BodyStorage.h"
#include "data/DataFolder.h"
#include "data/ScrambledString.h"

#include "DataTestSupport.h"
#include "data/DataConst.h"
#include "platform/core/Exceptions.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

using namespace DataTest;

TEST(Scramble, EveryStringStartsAtKeyByteZero)
{
    // Three characters give six bytes, two per UTF-16 unit, low byte first.
    const QByteArray data = ScrambleString("xyz");
    ASSERT_EQ(data.size(), 6);
    const QByteArray plain("x\0y\0z\0", 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(quint8(data[i]), quint8(plain[i]) ^ ScrambleKey[i % 5]) << "byte " << i;
    // Two calls give identical bytes, so no key position carries over between strings.
    EXPECT_EQ(ScrambleString("xyz") + ScrambleString("xyz"), data + data);
    // Pinned bytes, so any change of key or byte order shows up.
    EXPECT_EQ(data, FromHex("22 a5 45 c3 ec 5a"));

    // Past the whole 40-byte steps of a longer string the key goes on.
    const QString longer(57, u'q');
    // 57 characters give 114 bytes, so the tail past the last whole 40-byte step is checked too.
    const QByteArray scrambled = ScrambleString(longer);
    for (int i = 0; i < scrambled.size(); ++i)
        EXPECT_EQ(quint8(scrambled[i]), quint8(i % 2 ? 0 : 'q') ^ ScrambleKey[i % 5]) << "byte " << i;
}

TEST(Scramble, UnscramblingGivesTheTextBack)
{
    // The empty string, non-Latin-1 text, a surrogate pair, a lone surrogate and a long run must
    // all round-trip unchanged.
    for (const QString &text : {QString(), QString("a"), QString::fromUtf8("Grüße € 😀"),
                                QString::fromUtf16(u"\xD800 lone surrogate"), QString(1000, QChar(0x5AA5))})
        EXPECT_EQ(UnscrambleString(ScrambleString(text)), text);
    QByteArray twice = ScrambleString("abc");
    // XOR undoes itself, so scrambling again restores the plain UTF-16 bytes.
    ScrambleData(twice.data(), twice.size());
    EXPECT_EQ(twice, QByteArray("a\0b\0c\0", 6)) << "scrambling twice gives the bytes back";
}

// Unscrambling straight into a string's storage or into Latin-1 characters
// must give what the general routine gives, whatever the length (within and
// beyond whole words and whole 40-byte steps of the key) and wherever a
// character outside Latin-1 stands.
TEST(Scramble, TheDirectFormsAgreeWithTheGeneralOne)
{
    // Lengths of 0 to 90 characters cross several word and 40-byte key boundaries.
    for (int length = 0; length <= 90; ++length) {
        QString latin1(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            latin1[i] = QChar(char16_t((i * 37 + length) % 256));
        std::vector<QString> texts = {latin1};
        for (int at = 0; at < length; ++at) {
            // Each variant puts one character above Latin-1 at position at.
            for (const char16_t wide : {char16_t(0x100), char16_t(0x20AC), char16_t(0xFF00)}) {
                QString text = latin1;
                text[at] = QChar(wide);
                texts.push_back(text);
            }
        }
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            const QByteArray scrambled = ScrambleString(text);
            ASSERT_EQ(UnscrambleString(scrambled), text);
            // Prefilled with '#', so any character the direct form fails to write shows up.
            QString direct(length, QChar(u'#'));
            UnscrambleTo(scrambled.constData(), length, direct.data());
            EXPECT_EQ(direct, text);
            QByteArray narrow(length, '#');
            // Must return false when any character lies above Latin-1; the narrow bytes are
            // compared only when it returns true.
            const bool isLatin1 = UnscrambleToLatin1(scrambled.constData(), length, narrow.data());
            EXPECT_EQ(isLatin1, text == latin1);
            if (isLatin1) {
                EXPECT_EQ(QString::fromLatin1(narrow), text);
            }
        }
    }
}

class BodyStorage : public DataDirTest {};

TEST_F(BodyStorage, ABodyFileEndsEveryLineWithCrLf)
{
    // A body file name is "$", four uppercase hex digits and ".tmp", placed in the data folder.
    const QString name = CreateTempFileName();
    EXPECT_EQ(QFileInfo(name).path() + "/", DataDir);
    EXPECT_TRUE(QRegularExpression("^\\$[0-9A-F]{4}\\.tmp$").match(QFileInfo(name).fileName()).hasMatch());
    // A lone LF and a lone CR both become CRLF, and a final CRLF is added.
    SaveTextToFile(name, QString::fromUtf8("{\\rtf1 ä}\nzwei\rdrei"));
    EXPECT_EQ(Contents(name), QString::fromUtf8("{\\rtf1 ä}\r\nzwei\r\ndrei\r\n").toUtf8());
    EXPECT_EQ(LoadTextFromFile(name), QString::fromUtf8("{\\rtf1 ä}\r\nzwei\r\ndrei\r\n"));
    // Owner read and write only.
    EXPECT_EQ(Mode(name), 0600);
    // Empty text stays empty, with no CRLF added.
    SaveTextToFile(name, "");
    EXPECT_EQ(LoadTextFromFile(name), "");
}

TEST(BodyLines, EveryLineEndsWithCrLf)
{
    const struct {
        const char *Text;
        const char *Lines;
    } cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\r\n", "a\r\n"},
        {"a\n", "a\r\n"},
        {"a\r", "a\r\n"},
        {"\n", "\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
        {"a\r\r\nb\n\r", "a\r\n\r\nb\r\n\r\n"},
        {"{\\rtf1 ä}\r\n{\\par}", "{\\rtf1 ä}\r\n{\\par}\r\n"},
    };
    for (const auto &c : cases) {
        // The byte and string forms must both match the table; in "\r\r\n" the lone CR and the
        // CRLF count as two line ends.
        EXPECT_EQ(WithCrLfLines(QByteArray(c.Text)), QByteArray(c.Lines)) << c.Text;
        EXPECT_EQ(WithCrLfLines(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Lines)) << c.Text;
    }
}

TEST_F(BodyStorage, AFailedWriteLeavesTheOldBodyWhole)
{
    const QString name = CreateTempFileName();
    SaveTextToFile(name, "alt");
    // The system refuses to let any file grow past 1000 bytes: the new body
    // breaks off in the middle of its write, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Only the soft limit is lowered, so the old limits can be set back.
    limited.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(SaveTextToFile(name, QString(5000, u'x')), EInOutError);
    // Restored before the checks, so later writes in this process are not cut off.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Contents(name), "alt\r\n");
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files), QStringList({QFileInfo(name).fileName()}))
        << "nothing of the broken write is left";
}

TEST_F(BodyStorage, AFolderThatCannotHoldBodyFilesRaises)
{
    // A data folder that does not exist makes name creation throw EOSError.
    DataDir = Dir + "missing/";
    EXPECT_THROW(CreateTempFileName(), EOSError);
}

TEST(ReadString, TheFileMustHoldTheWholeString)
{
    // A string "xyz" at offset 2, after two bytes of something else.
    QByteArray bytes = FromHex("00 00 03 00 00 00") + ScrambleString("xyz");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QByteArray data;
    EXPECT_TRUE(ReadStringAt(buffer, 2, data));
    EXPECT_EQ(UnscrambleString(data), "xyz");

    const struct {
        QByteArray Bytes;
        qint64 Position;
        bool Read;
    } cases[] = {
        {FromHex("00 00 00 00"), 0, true},            // empty string
        {FromHex("fe ff ff ff"), 0, true},            // a negative length reads as empty
        {FromHex("03 00 00 00 61 00 62"), 0, false},  // data cut short
        {FromHex("00 00"), 0, false},                 // length cut short
        {FromHex("00 00 00 00"), 4, false},           // position at the end
        {FromHex("ff ff ff 7f"), 0, false},           // impossible length
        {FromHex("00 00 00 00"), -1, false},
    };
    for (const auto &c : cases) {
        QByteArray copy = c.Bytes;
        QBuffer device(&copy);
        device.open(QIODevice::ReadOnly);
        EXPECT_EQ(ReadStringAt(device, c.Position, data), c.Read) << c.Bytes.toHex().constData();
        // data still holds "xyz" from the first read, so this checks that every call clears it
        // first.
        EXPECT_TRUE(data.isEmpty());
    }
}

TEST_F(BodyStorage, ReadingFromTheWorkingCopyTellsWhenTheSourceIsGone)
{
    const QString name = DataDir + "temp.bak";
    // A length-prefixed scrambled string, planted at offset 4 behind the file's first bytes.
    Plant(name, FromHex("24 5d 07 00 05 00 00 00") + ScrambleString("hello"));
    QString s = "old";
    EXPECT_TRUE(ReadBodyFromBackup(name, s, 4));
    EXPECT_EQ(s, "hello");
    // At the file's end nothing can be read: false is returned and the string is emptied.
    EXPECT_FALSE(ReadBodyFromBackup(name, s, QFileInfo(name).size()));
    EXPECT_EQ(s, "");
    // A missing file also gives false.
    EXPECT_FALSE(ReadBodyFromBackup(DataDir + "gone.bak", s, 4));
}

TEST(DataFolder, LiesBelowTheSharedDataFolderAndIsPrivate)
{
    const QString dir = GetDataDir();
    // Expected under XDG_DATA_HOME, so the test environment must set that variable.
    EXPECT_EQ(dir, QDir(qEnvironmentVariable("XDG_DATA_HOME")).absolutePath() + "/Zentavo/Plenvo/");
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(Mode(dir), 0700);
    EXPECT_EQ(GetDataDir(), dir) << "an existing folder is taken as it is";
}

}  // namespace
