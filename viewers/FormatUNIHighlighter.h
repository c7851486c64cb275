#pragma once

#include "viewers/FormatHashEx.h"
#include "viewers/FormatHighlighter.h"

// Generic source text: "(*" and "/*" comments (carried over as bit 31 with
// bit 4 or bit 5), "//" line comments, strings in single or double quotes,
// the characters < > { } and a small table of keywords, each with its own
// style and colour.
class TFormatUNIHighlighter : public TFormatHighlighter {
public:
    TFormatUNIHighlighter();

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
    // True for the characters that open or close a comment or a string:
    // " ' ( ) * / { }
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                     bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor,
                  TFormatTokenSink &Sink) const override;

    int LineEndState(QStringView Text, int State) const;

private:
    FormatHashEx::TFormatHashList FFormatHashList{100};
};
