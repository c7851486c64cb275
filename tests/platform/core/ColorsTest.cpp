/*
 * Tests conversion between TColor and QColor, with red in the lowest byte, green in the next, blue
 * in the third and the top byte ignored. For example, 0xDE975C converts to red 0x5C, green 0x97,
 * blue 0xDE, and 0x12345678 converts to 78, 56, 34. clNone maps to transparent, and system colours
 * resolve through the application palette at the moment of the call.
 */
#include "platform/core/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

struct TColorCase {
    TColor Color;
    QColor Expected;
};

class ColorToQColorTest : public testing::TestWithParam<TColorCase> {};

TEST_P(ColorToQColorTest, ReadsBlueGreenRed)
{
    EXPECT_EQ(ColorToQColor(GetParam().Color), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ColorToQColorTest,
                         testing::Values(TColorCase{clBlack, QColor(0, 0, 0)},
                                         TColorCase{clRed, QColor(255, 0, 0)},
                                         TColorCase{clNavy, QColor(0, 0, 128)},
                                         TColorCase{0xDE975C, QColor(0x5C, 0x97, 0xDE)},
                                         TColorCase{0x12345678, QColor(0x78, 0x56, 0x34)},
                                         TColorCase{clNone, QColor(Qt::transparent)}));

TEST(Colors, ConvertBackAndForth)
{
    // The round trip must return each plain colour unchanged.
    for (TColor Color : {clBlack, clWhite, clRed, clLime, clBlue, TColor(0x00DE975C), TColor(0x00123456)})
        EXPECT_EQ(QColorToColor(ColorToQColor(Color)), Color);
    // The alpha of 0x80 is dropped; only the three colour bytes survive.
    EXPECT_EQ(QColorToColor(QColor(0x11, 0x22, 0x33, 0x80)), 0x332211);
    EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201);
    EXPECT_EQ(GetRValue(0x030201), 1);
    EXPECT_EQ(GetGValue(0x030201), 2);
    EXPECT_EQ(GetBValue(0x030201), 3);
}

TEST(Colors, ResolvesSystemColoursThroughThePalette)
{
    // Read at test time, so the expectations follow whatever palette the platform supplies;
    // clGrayText is taken from the Disabled group, the others from Active.
    const QPalette Palette = QGuiApplication::palette();
    EXPECT_EQ(ColorToQColor(clWindow), Palette.color(QPalette::Active, QPalette::Base));
    EXPECT_EQ(ColorToQColor(clBtnFace), Palette.color(QPalette::Active, QPalette::Button));
    EXPECT_EQ(ColorToQColor(clHighlight), Palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(ColorToQColor(clGrayText), Palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(ColorToQColor(clInfoBk), Palette.color(QPalette::Active, QPalette::ToolTipBase));
    EXPECT_EQ(ColorToRGB(clWindowText), QColorToColor(Palette.color(QPalette::Active, QPalette::Text)));
    // An index past the known system colours reads as black.
    EXPECT_EQ(ColorToRGB(clSystemColor | 0x7F), clBlack);
}

}  // namespace
