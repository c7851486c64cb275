#pragma once

#include "viewers/FormatCanvas.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>

#include <array>
#include <optional>
#include <vector>

class QPainter;

// A highlighter canvas on a QPainter, drawing with the given font. Every
// character of a text is drawn on a cell of its own, CellWidth pixels wide,
// whatever the font's own advance, so that the text keeps to the grid of
// the caret, the selection and the mouse.
class TFormatPainterCanvas : public TFormatCanvas {
public:
    TFormatPainterCanvas(QPainter &Painter, const QFont &Font, int CellWidth);

    TColor BrushColor() const override { return FBrushColor; }
    void SetBrushColor(TColor Color) override { FBrushColor = Color; }
    TColor FontColor() const override { return FFontColor; }
    void SetFontColor(TColor Color) override { FFontColor = Color; }
    TFontStyles FontStyle() const override { return FFontStyle; }
    void SetFontStyle(TFontStyles Style) override;

    void TextOutOpaque(const TRect &Opaque, int X, int Y, QStringView Text) override;
    void FillRect(const TRect &R) override;

private:
    struct TStyleFont {
        QFont Font;
        // The glyphs of Font's own face, without fallback fonts.
        QRawFont Raw;
    };

    const TStyleFont &CurrentFont();
    void DrawCell(QPointF Baseline, QStringView Chars);

    QPainter &FPainter;
    int FCellWidth;
    // The font in each style, made once when first used.
    std::array<std::optional<TStyleFont>, 16> FFonts;
    TColor FBrushColor = clWhite;
    TColor FFontColor = clBlack;
    TFontStyles FFontStyle = 0;
    int FAscent = 0;
    // Glyphs and their positions of the text being drawn, kept for the next
    // text so that drawing allocates only when a longer text comes.
    std::vector<quint32> FGlyphs;
    std::vector<QPointF> FPositions;
    QGlyphRun FRun;
};
