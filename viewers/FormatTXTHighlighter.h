/*
 * Declares the plain text highlighter, which overrides the drawing, selection, printing, line
 * state and token calls of TFormatHighlighter with plain text behaviour.
 */
#pragma once

#include "viewers/FormatHighlighter.h"

// Plain text: every line in the font colour, no line states.
class TFormatTXTHighlighter : public TFormatHighlighter {
public:
    TFormatTXTHighlighter() = default;

    int DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                 int ItemHeight, const TRect &Rect, int Position, const QString &Text, int Options,
                 bool Select) override;
    // SelFromX and SelToX are columns of the visible text; SelFlags tells whether the line holds
    // the whole selection or is its first, a middle or its last line.
    void DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                     int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                     int Options, TColor SelColor, TColor SelFontColor, int SelFromX, int SelToX,
                     int SelFlags, bool SelBlock) override;
    void PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                   TIntegerList *Marks, const QString &FontName, int FontSize,
                   TColor FontColor) override;
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                     bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor,
                  TFormatTokenSink &Sink) const override;
};
