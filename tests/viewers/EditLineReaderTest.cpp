/*
 * Tests reading a device into a TEditLineStore. It checks the encoding chosen from the bytes, how
 * CR, LF and CR LF split lines, and that the lines do not depend on how the device hands out its
 * bytes. ReadAll and ReadBytes wrap ReadEditLines and return the stored lines. Most cases are read
 * once from a QBuffer and again from a TTrickleDevice. The results are compared with the listed
 * lines or with SplitLines over DecodeText, the platform's decoding of a whole file. A read error
 * must make ReadEditLines return false while the lines read so far stay in the store.
 */
#include "viewers/EditLineReader.h"
#include "platform/core/TextFile.h"
#include "viewers/EditLineStore.h"
#include "viewers/EditLineTesting.h"
#include "viewers/FormatUtils.h"

#include <QBuffer>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

// Reading a device into the compact lines: the encoding found, line breaks,
// and the same lines however the device splits its bytes.

namespace {

QStringList ReadAll(QIODevice &Device)
{
    TEditLineStore Store;
    // A false result fails the test here, so the read-error test calls ReadEditLines itself.
    EXPECT_TRUE(ReadEditLines(Device, Store));
    return Lines(Store);
}

QStringList ReadBytes(const QByteArray &Bytes)
{
    // QBuffer points at a non-const array, so the const input is copied first.
    QByteArray Copy = Bytes;
    QBuffer Buffer(&Copy);
    Buffer.open(QIODevice::ReadOnly);
    return ReadAll(Buffer);
}

// Builds a string from raw UTF-16 code units, for the characters that the expected lines give by
// number.
QString Chars(std::initializer_list<char16_t> Units)
{
    QString S;
    for (const char16_t U : Units)
        S.append(QChar(U));
    return S;
}

struct TReadCase {
    const char *Name;
    QByteArray Bytes;
    QStringList Expected;
};

TEST(EditLineReader, FindsTheEncodingAndSplitsTheLines)
{
    const QString Fffd(QChar::ReplacementCharacter);
    // The cases show that one byte that breaks UTF-8 makes the whole input Windows-1252, even
    // lines before it that were valid: the first line of the third case becomes two characters.
    // After a UTF-8 mark, bad bytes become replacement characters instead. For UTF-16, an odd last
    // byte gives a replacement character, a single byte after the mark gives no line, and a second
    // mark stays in the text.
    const TReadCase Cases[] = {
        {"empty", QByteArray(), {}},
        {"every line break", QByteArray("a\r\nb\nc\rd"), {"a", "b", "c", "d"}},
        {"a final break adds no line", QByteArray("x\r\n\r\n"), {"x", ""}},
        {"CR CR LF is two breaks", QByteArray("a\r\r\nb"), {"a", "", "b"}},
        {"UTF-8", QByteArray("gr\xc3\xbc\xc3\x9f\r\nzwei"), {QStringLiteral("grüß"), "zwei"}},
        {"not UTF-8: Windows-1252",
         QByteArray("gr\xfc\xdf\x80\x00\x01", 7),
         {QStringLiteral("grüß€") + QChar(0) + QChar(1)}},
        {"valid UTF-8 first, Windows-1252 after",
         QByteArray("\xc3\xa4\r\n\x81\x9f"),
         {QStringLiteral("Ã¤"), Chars({0x81, 0x178})}},
        {"a sequence cut off at the very end is Windows-1252", QByteArray("ab\xc3"), {QStringLiteral("abÃ")}},
        {"UTF-8 mark, bad bytes after it stay UTF-8",
         QByteArray("\xef\xbb\xbf"
                    "a\xff"),
         {QStringLiteral("a") + Fffd}},
        {"UTF-8 mark alone", QByteArray("\xef\xbb\xbf"), {}},
        {"UTF-16LE",
         QByteArray("\xff\xfe"
                    "a\0\r\0\n\0\xac\x20",
                    10),
         {"a", QStringLiteral("€")}},
        {"UTF-16BE", QByteArray("\xfe\xff\0a\0\n\x20\xac", 8), {"a", QStringLiteral("€")}},
        {"UTF-16 with an odd byte at the end",
         QByteArray("\xff\xfe"
                    "a\0b",
                    5),
         {QStringLiteral("a") + Fffd}},
        {"UTF-16 mark and a single byte",
         QByteArray("\xff\xfe"
                    "a",
                    3),
         {}},
        {"UTF-16 mark twice keeps the second",
         QByteArray("\xff\xfe\xff\xfe"
                    "a\0",
                    6),
         {QString(QChar::ByteOrderMark) + QStringLiteral("a")}},
    };
    // Each case is read whole and then one byte per read, so every multi-byte sequence and every
    // CR LF is split across reads.
    for (const TReadCase &Case : Cases) {
        EXPECT_EQ(ReadBytes(Case.Bytes), Case.Expected) << Case.Name;
        TTrickleDevice Device(Case.Bytes, 1);
        EXPECT_EQ(ReadAll(Device), Case.Expected) << Case.Name << ", one byte at a time";
    }
}

// How a text ends decides its encoding as much as how it starts: the
// control's reader and the platform's decoding give the same lines.
TEST(EditLineReader, EndingsDecodeAsThePlatformDecodesThem)
{
    const QString Bom(QChar::ByteOrderMark);
    const TReadCase Cases[] = {
        {"Windows-1252 letter last", QByteArray("Gru\xdf"), {QStringLiteral("Gruß")}},
        {"Windows-1252 letter before a break", QByteArray("Gru\xdf\r\n"), {QStringLiteral("Gruß")}},
        {"two bytes of a three-byte sequence last", QByteArray("Gru\xe2\x82"), {QStringLiteral("Gruâ‚")}},
        {"three bytes of a four-byte sequence last",
         QByteArray("Gru\xf0\x9f\x98"),
         {QStringLiteral("Gruð") + Chars({0x178, 0x2dc})}},
        {"complete sequence last", QByteArray("Gru\xc3\x9f"), {QStringLiteral("Gruß")}},
        {"four-byte sequence last", QByteArray("a\xf0\x9f\x98\x80"), {QStringLiteral("a😀")}},
        {"UTF-8 mark, cut sequence last",
         QByteArray("\xef\xbb\xbfGru\xc3"),
         {QStringLiteral("Gru") + QChar(QChar::ReplacementCharacter)}},
        {"a mark starting a later line is kept",
         QByteArray("a\r\n\xef\xbb\xbf"
                    "b"),
         {"a", Bom + "b"}},
        {"a second mark after the first is kept",
         QByteArray("\xef\xbb\xbf\xef\xbb\xbf"
                    "c"),
         {Bom + "c"}},
    };
    // SplitLines over DecodeText is the reference here. The reader must give the same lines both
    // when reading whole and when reading one byte at a time.
    for (const TReadCase &Case : Cases) {
        EXPECT_EQ(SplitLines(DecodeText(Case.Bytes)), Case.Expected) << Case.Name << ", decoded whole";
        EXPECT_EQ(ReadBytes(Case.Bytes), Case.Expected) << Case.Name;
        TTrickleDevice Device(Case.Bytes, 1);
        EXPECT_EQ(ReadAll(Device), Case.Expected) << Case.Name << ", one byte at a time";
    }
}

// Texts of several read pieces whose line breaks, multi-byte sequences and
// surrogate pairs fall on every kind of piece boundary; each is read as the
// platform decodes a whole text file.
TEST(EditLineReader, LargeTextsGiveTheLinesOfTheWholeDecodedText)
{
    QString Text;
    // Lines end in CR LF, LF and CR in turn, and each line holds two-, three- and four-byte UTF-8
    // characters. Reads of odd sizes therefore end inside all of them.
    for (int i = 0; Text.size() < 300000; ++i) {
        Text += QStringLiteral("Zeile %1: grüße € 😀 日本").arg(i);
        Text += i % 3 == 0 ? QStringLiteral("\r\n") : i % 3 == 1 ? QStringLiteral("\n") : QStringLiteral("\r");
    }
    // toLatin1 turns the ü and ß into single bytes that are not valid UTF-8, so this file takes
    // the Windows-1252 path from early on.
    QByteArray Latin = Text.toLatin1();
    // Valid UTF-8 up to far into the text, then a byte that is not.
    QByteArray LateCp1252 = Text.toUtf8();
    // The reader meets the bad byte only near the end. The lines it has already read must still
    // match DecodeText of the whole file.
    LateCp1252[LateCp1252.size() - 10] = '\xe4';
    QByteArray Le("\xff\xfe");
    QByteArray Be("\xfe\xff");
    // The UTF-16 files are built by hand from the code units, each with its byte-order mark. A
    // character outside the 16-bit range, such as 😀, goes out as its two surrogate units.
    for (const QChar C : Text) {
        Le.append(char(C.unicode() & 0xff)).append(char(C.unicode() >> 8));
        Be.append(char(C.unicode() >> 8)).append(char(C.unicode() & 0xff));
    }
    const QList<QByteArray> Files = {
        Text.toUtf8(), QByteArray("\xef\xbb\xbf") + Text.toUtf8(), Latin, LateCp1252, Le, Be, Le + "x"};
    for (const QByteArray &File : Files) {
        const QStringList Expected = SplitLines(DecodeText(File));
        // Checks that the reference itself has the many lines the text was built with before
        // comparing against it.
        ASSERT_GT(Expected.size(), 1000);
        EXPECT_EQ(ReadBytes(File), Expected) << File.left(20).toHex().constData();
        // 4093 is an odd size just under 4 KB, so piece boundaries drift through the text. 65537
        // is one byte more than 64 KB.
        for (const qint64 Step : {4093, 65537}) {
            TTrickleDevice Device(File, Step);
            EXPECT_EQ(ReadAll(Device), Expected) << File.left(20).toHex().constData() << " in pieces of " << Step;
        }
    }
}

// A device that knows its size is read whole and cut into lines where its
// bytes lie; a pipe is read in pieces as they come. Both give the lines of
// the whole decoded text.
TEST(EditLineReader, ReadingWholeGivesWhatReadingInPiecesGives)
{
    // The reader's pieces are 64 KB long; Before bytes before a sequence
    // put it across the end of the first.
    const auto AcrossPieces = [](int Before, const QByteArray &Sequence) {
        // For example, Before = 1 puts 65535 'a' bytes first, so the first byte of a two-byte
        // sequence is the last byte of the first 64 KB piece.
        return QByteArray(64 * 1024 - Before, 'a') + Sequence + "\r\nnext";
    };
    QByteArray AtEveryOffset;
    // k x characters are followed by CR for even k and CR LF for odd k, so line breaks of both
    // kinds start at a different offset each time.
    for (int k = 0; k < 18; ++k)
        AtEveryOffset += QByteArray(k, 'x') + (k % 2 ? "\r\n" : "\r");
    const QByteArray Long(8 * 1024 * 1024, 'L');
    const struct {
        const char *Name;
        QByteArray Bytes;
    } Cases[] = {
        {"CR LF, LF and lone CR", "a\r\nb\nc\rd\r\r\ne\r"},
        {"CR LF and lone CR at every offset in eight bytes", AtEveryOffset},
        {"a lone CR last", "abc\r"},
        {"no line break", "abc"},
        {"line breaks only", "\n\r\n\r\r\n\n"},
        {"two bytes across pieces", AcrossPieces(1, "\xc3\xa4")},
        {"three bytes across pieces", AcrossPieces(2, "\xe2\x82\xac")},
        {"four bytes across pieces", AcrossPieces(3, "\xf0\x9f\x98\x80")},
        {"CR LF across pieces", AcrossPieces(1, "\r\n")},
        {"lines of 1024 and 1025 characters",
         QByteArray(1024, 'x') + "\r\n" + QByteArray(1025, 'y') + "\r\n" + QByteArray(1024, 'z')},
        {"lines of 1024 and 1025 umlauts",
         QByteArray("\xc3\xa4").repeated(1024) + "\n" + QByteArray("\xc3\xa4").repeated(1025)},
        {"UTF-8 byte-order mark", "\xef\xbb\xbfgr\xc3\xbc\xc3\x9f\r\n\xff\r\nende"},
        {"Windows-1252", "gr\xfc\xdf\r\n\x80"},
        {"Windows-1252 after a piece of UTF-8", AcrossPieces(10, "\xc3\xa4 \xe4")},
        {"lines of 8 MB between short ones and last", "first\r\n" + Long + "\nnext\r\n" + Long},
    };
    for (const auto &Case : Cases) {
        const QStringList Expected = SplitLines(DecodeText(Case.Bytes));
        EXPECT_EQ(ReadBytes(Case.Bytes), Expected) << Case.Name << ", whole";
        for (const qint64 Step : {qint64(1), qint64(4093), qint64(64 * 1024)}) {
            // Inputs over 1 MB are read only whole and in 64 KB pieces; the 1-byte and 4093-byte
            // steps run for the smaller inputs.
            if (Step < 64 * 1024 && Case.Bytes.size() > 1024 * 1024)
                continue;
            TTrickleDevice Device(Case.Bytes, Step);
            EXPECT_EQ(ReadAll(Device), Expected) << Case.Name << ", in pieces of " << Step;
        }
    }
}

TEST(EditLineReader, AReadErrorIsReported)
{
    // A sequential device whose every read fails must make ReadEditLines return false.
    class TBrokenDevice : public QIODevice {
    public:
        TBrokenDevice() { open(QIODevice::ReadOnly); }
        bool isSequential() const override { return true; }

    protected:
        qint64 readData(char *, qint64) override { return -1; }
        qint64 writeData(const char *, qint64) override { return -1; }
    } Device;
    TEditLineStore Store;
    EXPECT_FALSE(ReadEditLines(Device, Store));

    // A file that fails after its first bytes, read whole: the lines read
    // until then stay.
    class TFailingFile : public QIODevice {
    public:
        TFailingFile() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
        // size() claims 1000 bytes though only 8 exist. The file is therefore read as a device of
        // known size, and the read after the eighth byte returns -1 as an error.
        qint64 size() const override { return 1000; }

    protected:
        qint64 readData(char *Data, qint64 MaxSize) override
        {
            const QByteArray Bytes("ab\r\ncd\nx");
            if (pos() >= Bytes.size())
                return -1;
            const qint64 Count = std::min(MaxSize, Bytes.size() - pos());
            std::memcpy(Data, Bytes.constData() + pos(), size_t(Count));
            return Count;
        }
        qint64 writeData(const char *, qint64) override { return -1; }
    } File;
    TEditLineStore Partial;
    EXPECT_FALSE(ReadEditLines(File, Partial));
    // The three lines read before the failure stay, including x, which has no line break after it.
    EXPECT_EQ(Lines(Partial), QStringList({"ab", "cd", "x"}));
}

}  // namespace

// The reader's own UTF-8 check takes the same bytes for UTF-8 as Qt's
// decoder, whole or handed out a byte at a time.
TEST(EditLineReader, TakesTheBytesForUtf8AsTheDecoderDoes)
{
    const QByteArray Sequences[] = {
        "\xc3\xa4",         "\xc2\x80",         "\xdf\xbf",         "\xe0\xa0\x80",     "\xef\xbf\xbf",
        "\xed\x9f\xbf",     "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf0\x9f\x98\x80", "\xc0\x80",
        "\xc1\xbf",         "\xe0\x80\x80",     "\xe0\x9f\xbf",     "\xed\xa0\x80",     "\xed\xbf\xbf",
        "\xf0\x80\x80\x80", "\xf0\x8f\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xff",
        "\x80",             "\xc3",             "\xe2\x82",         "\xc3\x41",         "\xe2\x28\xa1"};
    for (const QByteArray &Sequence : Sequences) {
        // Eight ASCII bytes before the sequence, so the fast path runs into it.
        const QByteArray Bytes = "abcdefgh" + Sequence + "z\r\nnext";
        QStringDecoder Decoder(QStringConverter::Utf8);
        const QString Decoded = Decoder.decode(Bytes);
        // The reference follows the reader's rule: if Qt's decoder reports any error, the whole
        // text is taken as Windows-1252.
        const QString Text = Decoder.hasError() ? DecodeCp1252(Bytes) : Decoded;
        const QStringList Expected = Text.split(QStringLiteral("\r\n"));
        EXPECT_EQ(ReadBytes(Bytes), Expected) << Sequence.toHex().constData();
        TTrickleDevice Device(Bytes, 1);
        EXPECT_EQ(ReadAll(Device), Expected) << Sequence.toHex().constData() << ", a byte at a time";
    }
}
