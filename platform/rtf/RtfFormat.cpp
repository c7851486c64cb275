/*
 * Converts lengths between RTF twips and Qt pixels and clamps them to ±MaxTwips. It filters out
 * the characters a text run or a font name cannot hold, and maps underline and border styles
 * between the RTF enums and Qt's in both directions. Every function is stateless.
 */
#include "platform/rtf/RtfFormat.h"

#include <algorithm>
#include <cmath>

namespace {

// At 1440 twips to the inch and 96 pixels to the inch, there are 15 twips to a pixel.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

double RtfFormat::TwipsToPixels(int twips)
{
    // This does not clamp. For example, 300 twips gives 20.0 pixels.
    return twips / kTwipsPerPixel;
}

int RtfFormat::PixelsToTwips(double pixels)
{
    const double twips = pixels * kTwipsPerPixel;
    // The comparison is written negated, so NaN and -infinity also fail it and land on -MaxTwips.
    if (!(twips > -MaxTwips))  // also for NaN
        return -MaxTwips;
    // Values of MaxTwips or more, +infinity included, become MaxTwips. lround rounds halves away
    // from zero, so 1.5 pixels is 22.5 twips and becomes 23.
    return twips < MaxTwips ? static_cast<int>(std::lround(twips)) : MaxTwips;
}

bool RtfFormat::IsTextChar(QChar ch)
{
    const char16_t unit = ch.unicode();
    // Tab is the only character below space that is kept, so CR and LF are dropped.
    if (unit < 0x20)
        return unit == u'\t';
    // U+2029 separates Qt's blocks, and U+FDD0/U+FDD1 mark the start and end of Qt frames. Inside
    // a run they would split the document's structure, so they are refused. U+2028 (line
    // separator) stays allowed here.
    return unit != QChar::ObjectReplacementCharacter && unit != QChar::ParagraphSeparator && unit != 0xFDD0 &&
           unit != 0xFDD1;
}

int RtfFormat::ClampTwips(int twips)
{
    return std::clamp(twips, -MaxTwips, MaxTwips);
}

QString RtfFormat::TextOnly(const QString &text)
{
    QString clean = text;
    // Works on a copy; the argument is left unchanged.
    clean.removeIf([](QChar ch) { return !IsTextChar(ch); });
    return clean;
}

QString RtfFormat::FontName(const QString &name)
{
    QString clean = name;
    clean.removeIf([](QChar ch) {
        // In an RTF font table a semicolon ends an entry, so it cannot stay in a name. Trimming
        // comes after the removal, so spaces left next to a removed tab are trimmed too.
        return !IsTextChar(ch) || ch == u'\t' || ch == QChar::LineSeparator || ch == u';';
    });
    return clean.trimmed();
}

QTextCharFormat::UnderlineStyle RtfFormat::ToQt(RtfUnderline underline)
{
    switch (underline) {
    case RtfUnderline::None:
        return QTextCharFormat::NoUnderline;
    case RtfUnderline::Single:
        return QTextCharFormat::SingleUnderline;
    case RtfUnderline::Dotted:
        return QTextCharFormat::DotLine;
    case RtfUnderline::Dashed:
        return QTextCharFormat::DashUnderline;
    case RtfUnderline::DashDot:
        return QTextCharFormat::DashDotLine;
    case RtfUnderline::DashDotDot:
        return QTextCharFormat::DashDotDotLine;
    case RtfUnderline::Wave:
        return QTextCharFormat::WaveUnderline;
    }
    // This is reached only for a value outside the enum, which then reads as no underline.
    return QTextCharFormat::NoUnderline;
}

RtfUnderline RtfFormat::FromQt(QTextCharFormat::UnderlineStyle underline)
{
    switch (underline) {
    case QTextCharFormat::NoUnderline:
        return RtfUnderline::None;
    case QTextCharFormat::DotLine:
        return RtfUnderline::Dotted;
    case QTextCharFormat::DashUnderline:
        return RtfUnderline::Dashed;
    case QTextCharFormat::DashDotLine:
        return RtfUnderline::DashDot;
    case QTextCharFormat::DashDotDotLine:
        return RtfUnderline::DashDotDot;
    case QTextCharFormat::WaveUnderline:
    // Qt's spell-check underline has no RTF kind of its own, so it is written as a wave.
    case QTextCharFormat::SpellCheckUnderline:
        return RtfUnderline::Wave;
    case QTextCharFormat::SingleUnderline:
        return RtfUnderline::Single;
    }
    // A Qt value outside the known styles still keeps an underline and becomes single.
    return RtfUnderline::Single;
}

QTextFrameFormat::BorderStyle RtfFormat::ToQt(RtfBorderStyle style)
{
    switch (style) {
    case RtfBorderStyle::None:
        return QTextFrameFormat::BorderStyle_None;
    case RtfBorderStyle::Solid:
        return QTextFrameFormat::BorderStyle_Solid;
    case RtfBorderStyle::Double:
        return QTextFrameFormat::BorderStyle_Double;
    case RtfBorderStyle::Dotted:
        return QTextFrameFormat::BorderStyle_Dotted;
    case RtfBorderStyle::Dashed:
        return QTextFrameFormat::BorderStyle_Dashed;
    case RtfBorderStyle::DotDash:
        return QTextFrameFormat::BorderStyle_DotDash;
    case RtfBorderStyle::DotDotDash:
        return QTextFrameFormat::BorderStyle_DotDotDash;
    case RtfBorderStyle::Groove:
        return QTextFrameFormat::BorderStyle_Groove;
    case RtfBorderStyle::Ridge:
        return QTextFrameFormat::BorderStyle_Ridge;
    case RtfBorderStyle::Inset:
        return QTextFrameFormat::BorderStyle_Inset;
    case RtfBorderStyle::Outset:
        return QTextFrameFormat::BorderStyle_Outset;
    }
    // A value outside the enum is drawn with no border.
    return QTextFrameFormat::BorderStyle_None;
}

RtfBorderStyle RtfFormat::FromQt(QTextFrameFormat::BorderStyle style)
{
    switch (style) {
    case QTextFrameFormat::BorderStyle_None:
        return RtfBorderStyle::None;
    case QTextFrameFormat::BorderStyle_Double:
        return RtfBorderStyle::Double;
    case QTextFrameFormat::BorderStyle_Dotted:
        return RtfBorderStyle::Dotted;
    case QTextFrameFormat::BorderStyle_Dashed:
        return RtfBorderStyle::Dashed;
    case QTextFrameFormat::BorderStyle_DotDash:
        return RtfBorderStyle::DotDash;
    case QTextFrameFormat::BorderStyle_DotDotDash:
        return RtfBorderStyle::DotDotDash;
    case QTextFrameFormat::BorderStyle_Groove:
        return RtfBorderStyle::Groove;
    case QTextFrameFormat::BorderStyle_Ridge:
        return RtfBorderStyle::Ridge;
    case QTextFrameFormat::BorderStyle_Inset:
        return RtfBorderStyle::Inset;
    case QTextFrameFormat::BorderStyle_Outset:
        return RtfBorderStyle::Outset;
    case QTextFrameFormat::BorderStyle_Solid:
        return RtfBorderStyle::Solid;
    }
    // A Qt style outside the known ones is written as solid, unlike ToQt, which falls back to
    // none.
    return RtfBorderStyle::Solid;
}
