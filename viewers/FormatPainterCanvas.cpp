/*
 * Draws fixed-cell text with a QPainter: character i sits at X plus i cell widths, with its
 * baseline at Y plus the plain font's ascent. Styled fonts are built lazily from the plain face
 * and cached per style. TextOutOpaque fills the rectangle first. It then draws the characters the
 * raw font has glyphs for in one glyph run, and the rest one by one through the painter's font
 * fallback.
 */
#include "viewers/FormatPainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>

TFormatPainterCanvas::TFormatPainterCanvas(QPainter &Painter, const QFont &Font, int CellWidth)
    : FPainter(Painter), FCellWidth(CellWidth)
{
    // Style bits are stripped so that slot 0 is the plain face every styled variant derives from.
    QFont Plain = Font;
    Plain.setBold(false);
    Plain.setItalic(false);
    Plain.setUnderline(false);
    Plain.setStrikeOut(false);
    FFonts[0] = TStyleFont{Plain, QRawFont::fromFont(Plain)};
    FPainter.setFont(Plain);
    // Measured on the painter's device, so the baseline matches its resolution.
    FAscent = QFontMetrics(Plain, FPainter.device()).ascent();
}

void TFormatPainterCanvas::SetFontStyle(TFontStyles Style)
{
    // Only the low four style bits are kept, so the cache index stays within 0 to 15.
    Style &= 15;
    if (Style == FFontStyle)
        return;
    FFontStyle = Style;
    FPainter.setFont(CurrentFont().Font);
}

const TFormatPainterCanvas::TStyleFont &TFormatPainterCanvas::CurrentFont()
{
    std::optional<TStyleFont> &Entry = FFonts[static_cast<std::size_t>(FFontStyle)];
    if (!Entry) {
        QFont Font = FFonts[0]->Font;
        Font.setBold(FFontStyle & fsBold);
        Font.setItalic(FFontStyle & fsItalic);
        Font.setUnderline(FFontStyle & fsUnderline);
        Font.setStrikeOut(FFontStyle & fsStrikeOut);
        Entry = TStyleFont{Font, QRawFont::fromFont(Font)};
    }
    return *Entry;
}

void TFormatPainterCanvas::DrawCell(QPointF Baseline, QStringView Chars)
{
    // The painter finds a fallback font for what the face lacks. The
    // characters are drawn from the line's own storage, without a copy.
    FPainter.drawText(Baseline, QString::fromRawData(reinterpret_cast<const QChar *>(Chars.utf16()), Chars.size()));
}

void TFormatPainterCanvas::TextOutOpaque(const TRect &Opaque, int X, int Y, QStringView Text)
{
    FillRect(Opaque);
    if (Text.isEmpty())
        return;
    FPainter.setPen(ColorToQColor(FFontColor));
    const TStyleFont &Font = CurrentFont();
    const QPointF Origin(X, Y + FAscent);
    const auto Size = static_cast<std::size_t>(Text.size());
    // The glyph and position buffers only grow and are reused across calls.
    if (FGlyphs.size() < Size) {
        FGlyphs.resize(Size);
        FPositions.resize(Size);
    }
    int Count = int(Size);
    if (!Font.Raw.isValid()
        || !Font.Raw.glyphIndexesForChars(reinterpret_cast<const QChar *>(Text.utf16()), int(Size), FGlyphs.data(),
                                          &Count)
        || Count != int(Size)) {
        // Surrogate pairs: each character on its own cell, a pair on the
        // first of its two.
        for (qsizetype i = 0; i < Text.size(); ++i) {
            const bool Pair = Text[i].isHighSurrogate() && i + 1 < Text.size() && Text[i + 1].isLowSurrogate();
            DrawCell(Origin + QPointF(double(i) * FCellWidth, 0), Text.sliced(i, Pair ? 2 : 1));
            i += Pair ? 1 : 0;
        }
        return;
    }
    // The glyphs of the face in one run, each at its cell; characters the
    // face lacks one by one.
    int InFace = 0;
    for (int i = 0; i < Count; ++i) {
        const QPointF Cell(double(i) * FCellWidth, 0);
        // Glyph 0 means the face lacks the character, which then goes to the painter's fallback.
        if (FGlyphs[std::size_t(i)] == 0) {
            DrawCell(Origin + Cell, Text.sliced(i, 1));
            continue;
        }
        // Compacting in place works because InFace never exceeds i.
        FGlyphs[std::size_t(InFace)] = FGlyphs[std::size_t(i)];
        FPositions[std::size_t(InFace)] = Cell;
        ++InFace;
    }
    if (InFace == 0)
        return;
    FRun.setRawFont(Font.Raw);
    FRun.setRawData(FGlyphs.data(), FPositions.data(), InFace);
    // The raw font carries no underline or strike-out, so they are set on the run from the styled
    // QFont.
    FRun.setUnderline(Font.Font.underline());
    FRun.setStrikeOut(Font.Font.strikeOut());
    FPainter.drawGlyphRun(Origin, FRun);
}

void TFormatPainterCanvas::FillRect(const TRect &R)
{
    // Empty or inverted rectangles draw nothing.
    if (R.Right > R.Left && R.Bottom > R.Top)
        FPainter.fillRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, ColorToQColor(FBrushColor));
}
