#pragma once

#include "viewers/FormatTokenHighlighter.h"

// Mark-up text: the brackets of a tag, its name, its attributes and the
// values between double quotes in their colours. A tag still open at the
// end of a line carries over (bit 31 of the next line's state).
class TFormatHTMLHighlighter : public TFormatTokenHighlighter {
public:
    // LineFormat is true for "<" and ">"; DrawText gives 31 when the line
    // ends inside a tag, else 0.
    TFormatHTMLHighlighter();

    void DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                     int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                     int Options, TColor SelColor, TColor SelFontColor, int SelFromX, int SelToX,
                     int SelFlags, bool SelBlock) override;

    // Whether a line that starts inside a tag or not ends inside one.
    static bool EndsInsideTag(QStringView Text, bool Inside);

private:
    int TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const override;
    int NextLineState(QStringView Text, int State) const override;
};
