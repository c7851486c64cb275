#pragma once

#include <QByteArrayView>

#include <functional>

// The control words the reader knows; every other word is Unknown and
// ignored (or, after \*, skipped with its group).
enum class RtfKeyword : unsigned char {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode,
    // destinations
    FontTable, ColorTable, Picture, Field, FieldInstruction, FieldResult,
    ListTable, List, ListLevel, LevelText, ListOverrideTable, Numbering,
    NumberingBefore, NumberingAfter, Transparent, SkippedDestination,
    // tables of the header
    Font, Charset, CodePage, Red, Green, Blue, ListId, LevelFormat, LevelStartAt,
    // character format
    Plain, Bold, Italic, Underline, UnderlineNone, UnderlineDotted, UnderlineDashed,
    UnderlineDashDot, UnderlineDashDotDot, UnderlineWave, UnderlineOther, Strike, Hidden,
    AllCaps, SmallCaps, Super, Sub, NoSuperSub, Up, Down, FontSize, Foreground, Background,
    // paragraph format
    Pard, AlignLeft, AlignCenter, AlignRight, AlignJustify, LeftIndent, RightIndent,
    FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, TabRight, TabCenter,
    TabDecimal, TabPosition, TabBar, InTable, Nesting, ListOverride, ListLevelNumber,
    // numbering (\pn)
    NumberBullet, NumberBody, NumberDecimal, NumberUpperLetter, NumberLowerLetter,
    NumberUpperRoman, NumberLowerRoman, NumberStart, NumberFont,
    // content
    Par, Line, Tab, EmDash, EnDash, EmSpace, EnSpace, QuarterEmSpace, BulletChar, LeftQuote,
    RightQuote, LeftDoubleQuote, RightDoubleQuote, ZeroWidthJoiner, ZeroWidthNonJoiner,
    ZeroWidthBreak, LeftToRightMark, RightToLeftMark,
    // tables
    RowDefaults, RowGap, RowLeft, CellRight, Cell, Row, NestedCell, NestedRow,
    CellBorderTop, CellBorderLeft, CellBorderBottom, CellBorderRight,
    RowBorderTop, RowBorderLeft, RowBorderBottom, RowBorderRight, RowBorderInnerH, RowBorderInnerV,
    ParagraphBorder, BorderNone, BorderSolid, BorderDouble, BorderDotted, BorderDashed,
    BorderDotDash, BorderDotDotDash, BorderGroove, BorderRidge, BorderInset, BorderOutset,
    BorderWidth, BorderColor, CellShading, CellTop, CellCenter, CellBottom,
    // pictures
    PngBlip, JpegBlip, DibBlip, OtherBlip, PictureWidth, PictureHeight, PictureGoalWidth,
    PictureGoalHeight, PictureScaleX, PictureScaleY,
};

namespace RtfKeywords {

RtfKeyword Find(QByteArrayView name);
// Every control word with a meaning, for lookups of their own.
void ForEach(const std::function<void(QByteArrayView name, RtfKeyword keyword)> &visit);

// Whether the word begins a destination (a group of its own kind).
bool IsDestination(RtfKeyword keyword);

}  // namespace RtfKeywords
