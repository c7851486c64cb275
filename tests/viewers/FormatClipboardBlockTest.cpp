/*
 * Tests the clipboard block format: a flag byte for block mode, then the text as UTF-16
 * little-endian ending in a NUL unit, as the expected bytes show. Decoding accepts foreign data
 * that lacks the NUL or has an odd last byte. MIME data counts as a block paste only while its
 * plain text still matches the block text, line breaks aside.
 */
#include "viewers/FormatClipboardBlock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

TEST(ClipboardBlockTest, StreamTextIsFlagTextAndNul)
{
    EXPECT_EQ(EncodeClipboardBlock(false, QStringLiteral("ab")), QByteArray("\x00\x61\x00\x62\x00\x00\x00", 7));
    bool Block = false;
    QString Text;
    ASSERT_TRUE(DecodeClipboardBlock(EncodeClipboardBlock(true, QStringLiteral("x\r\ny\r\n")), Block, Text));
    EXPECT_TRUE(Block);
    EXPECT_EQ(Text, QStringLiteral("x\r\ny\r\n"));
}

TEST(ClipboardBlockTest, ForeignBlocksAreReadSafely)
{
    bool Block = true;
    QString Text = QStringLiteral("old");
    // Shorter than its flag byte: refused.
    EXPECT_FALSE(DecodeClipboardBlock(QByteArray(), Block, Text));
    // No NUL, and an odd byte at the end: the text stops at the block's end.
    ASSERT_TRUE(DecodeClipboardBlock(QByteArray("\x01\x61\x00\x62", 4), Block, Text));
    EXPECT_TRUE(Block);
    EXPECT_EQ(Text, QStringLiteral("a"));
    ASSERT_TRUE(DecodeClipboardBlock(QByteArray("\x00", 1), Block, Text));
    EXPECT_FALSE(Block);
    EXPECT_TRUE(Text.isEmpty());
}

TEST(ClipboardBlockTest, BlockPasteOnlyWhenThePlainTextIsUnchanged)
{
    QMimeData Data;
    Data.setText(QStringLiteral("ab\r\ncd\r\n"));
    // Plain text on its own carries no block.
    EXPECT_FALSE(IsBlockPaste(&Data));
    SetClipboardBlock(Data, true, QStringLiteral("ab\r\ncd\r\n"));
    EXPECT_TRUE(IsBlockPaste(&Data));
    Data.setText(QStringLiteral("ab\ncd\n"));
    // Plain text with LF in place of CR LF still counts as unchanged.
    EXPECT_TRUE(IsBlockPaste(&Data));
    Data.setText(QStringLiteral("replaced"));
    EXPECT_FALSE(IsBlockPaste(&Data));
    SetClipboardBlock(Data, false, QStringLiteral("replaced"));
    // A block stored with its flag cleared is not a block paste.
    EXPECT_FALSE(IsBlockPaste(&Data));
    EXPECT_FALSE(IsBlockPaste(nullptr));
}

TEST(ClipboardBlockTest, SystemClipboardCarriesTextAndBlock)
{
    ASSERT_TRUE(SetClipboardBlock(true, QStringLiteral("a \r\nb \r\n")));
    // The system clipboard's plain text has LF where the block text has CR LF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a \nb \n"));
    bool Block = false;
    QString Text;
    ASSERT_TRUE(GetClipboardBlock(Block, Text));
    EXPECT_TRUE(Block);
    EXPECT_EQ(Text, QStringLiteral("a \r\nb \r\n"));
}

}  // namespace
