#pragma once

#include "viewers/FormatCanvas.h"

#include <QFont>

#include <array>
#include <optional>

class QPainter;

// A highlighter canvas on a QPainter, drawing with the given font.
class TFormatPainterCanvas : public TFormatCanvas {
public:
    TFormatPainterCanvas(QPainter &Painter, const QFont &Font);

    TColor BrushColor() const override { return FBrushColor; }
    void SetBrushColor(TColor Color) override { FBrushColor = Color; }
    TColor FontColor() const override { return FFontColor; }
    void SetFontColor(TColor Color) override { FFontColor = Color; }
    TFontStyles FontStyle() const override { return FFontStyle; }
    void SetFontStyle(TFontStyles Style) override;

    void TextOutOpaque(const TRect &Opaque, int X, int Y, QStringView Text) override;
    void FillRect(const TRect &R) override;

private:
    QPainter &FPainter;
    // The font in each style, made once when first used.
    std::array<std::optional<QFont>, 16> FFonts;
    TColor FBrushColor = clWhite;
    TColor FFontColor = clBlack;
    TFontStyles FFontStyle = 0;
    int FAscent = 0;
};
