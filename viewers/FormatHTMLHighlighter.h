#pragma once

#include "viewers/FormatHighlighter.h"

// Mark-up text: the brackets of a tag, its name, its attributes and the
// values between double quotes in their colours. A tag still open at the
// end of a line carries over (bit 31 of the next line's state).
class TFormatHTMLHighlighter : public TFormatHighlighter {
public:
    TFormatHTMLHighlighter() = default;

    // Gives 31 when the line ends inside a tag, else 0.
    int DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                 int ItemHeight, const TRect &Rect, int Position, const QString &Text, int Options,
                 bool Select) override;
    void DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                     int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                     int Options, TColor SelColor, TColor SelFontColor, int SelFromX, int SelToX,
                     int SelFlags, bool SelBlock) override;
    void PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                   TIntegerList *Marks, const QString &FontName, int FontSize,
                   TColor FontColor) override;
    // True for "<" and ">".
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                     bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor,
                  TFormatTokenSink &Sink) const override;

    // Whether a line that starts inside a tag or not ends inside one.
    static bool EndsInsideTag(QStringView Text, bool Inside);
};
