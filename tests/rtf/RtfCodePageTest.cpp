/*
 * Tests RtfTextDecoder, which turns runs of RTF bytes into text for a chosen code page, and the
 * RtfCodePage helpers that encode characters back, choose a code page from an RTF charset number
 * and handle the two symbol-font pages. Most tests decode single bytes through a fresh decoder, so
 * only the two multi-byte tests see state kept from one Decode call to the next.
 */
#include "platform/rtf/RtfCodePage.h"

#include <gtest/gtest.h>

namespace {

// Decode appends to text, so starting from an empty string leaves only this call's output.
QString Decode(int codePage, QByteArrayView bytes)
{
    RtfTextDecoder decoder;
    decoder.SetCodePage(codePage);
    QString text;
    decoder.Decode(bytes, text);
    return text;
}

// One case: a byte in a code page and the single UTF-16 unit it must decode to.
struct Byte {
    int CodePage;
    unsigned char Value;
    char16_t Expected;
};

class RtfCodePageBytes : public testing::TestWithParam<Byte> {};

TEST_P(RtfCodePageBytes, DecodeToTheirCharacter)
{
    const Byte &c = GetParam();
    // The byte goes in as a one-byte view, and exactly one character must come back.
    const char byte = char(c.Value);
    EXPECT_EQ(Decode(c.CodePage, QByteArrayView(&byte, 1)), QString(QChar(c.Expected)));
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, RtfCodePageBytes,
    testing::Values(Byte{1252, 0x80, 0x20AC}, Byte{1252, 0xE4, 0x00E4}, Byte{1252, 0x9F, 0x0178},
                    Byte{1252, 0x81, 0x0081},  // unassigned: the C1 control, as on Windows
                    Byte{1250, 0x9A, 0x0161}, Byte{1250, 0xE8, 0x010D}, Byte{1251, 0xC0, 0x0410},
                    Byte{1251, 0xFF, 0x044F}, Byte{1253, 0xE1, 0x03B1}, Byte{1254, 0xFE, 0x015F},
                    Byte{1254, 0xFD, 0x0131}, Byte{437, 0x81, 0x00FC}, Byte{437, 0xDB, 0x2588},
                    Byte{850, 0xD5, 0x0131}, Byte{850, 0x9B, 0x00F8}, Byte{10000, 0x8A, 0x00E4},
                    Byte{RtfCodePage::Symbol, 0x61, 0x03B1}, Byte{RtfCodePage::Symbol, 0xB7, 0x2022},
                    Byte{RtfCodePage::Symbol, 0x20, 0x0020}, Byte{RtfCodePage::SymbolPrivate, 0x4A, 0xF04A},
                    Byte{4711, 0xE4, 0x00E4}));  // an unknown code page reads as 1252

TEST(RtfCodePage, AnsiTableIsCompleteBothWays)
{
    // Every byte of 1252 must decode to exactly one character that EncodeAnsi maps back to the
    // same byte, unassigned bytes included; a character the table lacks gives -1.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const QString text = Decode(1252, QByteArrayView(&c, 1));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(RtfCodePage::EncodeAnsi(text.at(0).unicode()), byte) << byte;
    }
    EXPECT_EQ(RtfCodePage::EncodeAnsi(0x0410), -1);
}

TEST(RtfCodePage, SymbolFontsEncodeWhatTheyDecode)
{
    for (const int codePage : {RtfCodePage::Symbol, RtfCodePage::SymbolPrivate}) {
        // Bytes from 0x20 up are checked; where two bytes share a character, the encoder may
        // return the lower of the two.
        for (int byte = 0x20; byte < 256; ++byte) {
            const char c = char(byte);
            const QChar ch = Decode(codePage, QByteArrayView(&c, 1)).at(0);
            const int encoded = RtfCodePage::EncodeSymbol(ch.unicode(), codePage);
            // The Symbol font has three characters twice (D2-D4 and E2-E4).
            EXPECT_TRUE(encoded == byte || (byte >= 0xE2 && byte <= 0xE4 && encoded == byte - 0x10))
                << codePage << " " << byte;
        }
    }
    // A plain letter has no byte in SymbolPrivate, so the result is -1.
    EXPECT_EQ(RtfCodePage::EncodeSymbol(u'x', RtfCodePage::SymbolPrivate), -1);
}

TEST(RtfCodePage, CharsetsChooseTheirCodePage)
{
    // Charsets 0 and 1 keep the default code page passed as the second argument; the other
    // charsets choose their own page whatever the default is.
    EXPECT_EQ(RtfCodePage::ForCharset(0, 1251), 1251);
    EXPECT_EQ(RtfCodePage::ForCharset(1, 1252), 1252);
    EXPECT_EQ(RtfCodePage::ForCharset(204, 1252), 1251);
    EXPECT_EQ(RtfCodePage::ForCharset(238, 1252), 1250);
    EXPECT_EQ(RtfCodePage::ForCharset(161, 1252), 1253);
    EXPECT_EQ(RtfCodePage::ForCharset(162, 1252), 1254);
    EXPECT_EQ(RtfCodePage::ForCharset(128, 1252), 932);
    EXPECT_EQ(RtfCodePage::ForCharset(2, 1252), RtfCodePage::Symbol);
}

TEST(RtfCodePage, MultiByteCharacterMaySpanTwoCalls)
{
    // The first byte of a two-byte character in 932 stays in the decoder until the second byte
    // arrives in a later call, so the text gains one character only after that call.
    RtfTextDecoder decoder;
    decoder.SetCodePage(932);
    QString text;
    decoder.Decode("\x82", text);
    decoder.Decode("\xA0", text);
    EXPECT_EQ(text, QString::fromUtf8("あ"));
}

TEST(RtfCodePage, ResetDropsAnUnfinishedCharacter)
{
    // Reset discards the held lead byte, so the next byte starts a new character and decodes on
    // its own.
    RtfTextDecoder decoder;
    decoder.SetCodePage(932);
    QString text;
    decoder.Decode("\x82", text);
    decoder.Reset();
    decoder.Decode("A", text);
    EXPECT_EQ(text, "A");
}

}  // namespace
