#pragma once

#include "platform/core/Colors.h"

#include <QStringView>

// A rectangle as the text control passes it: Right and Bottom lie just
// outside (a rectangle from Left to Right is Right - Left pixels wide).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    friend bool operator==(const TRect &, const TRect &) = default;
};

// Font style bits.
enum TFontStyle : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = int;

// What the highlighters draw on: opaque text in fixed cells and filled
// rectangles, with a brush colour, a font colour and a font style that the
// caller sets.
class TFormatCanvas {
public:
    virtual ~TFormatCanvas() = default;

    virtual TColor BrushColor() const = 0;
    virtual void SetBrushColor(TColor Color) = 0;
    virtual TColor FontColor() const = 0;
    virtual void SetFontColor(TColor Color) = 0;
    virtual TFontStyles FontStyle() const = 0;
    virtual void SetFontStyle(TFontStyles Style) = 0;

    // Fills Opaque with the brush colour and draws Text with its top left
    // corner at (X, Y) in the font colour.
    virtual void TextOutOpaque(const TRect &Opaque, int X, int Y, QStringView Text) = 0;
    // Fills R with the brush colour.
    virtual void FillRect(const TRect &R) = 0;
};
