#pragma once

#include "viewers/FormatHash.h"
#include "viewers/FormatHighlighter.h"

// Pascal source: comments in braces, in "(*" "*)" and after "//", strings
// in single quotes and the reserved words. A brace comment open at the end
// of a line carries over as bit 31 with bit 4, a paren-star comment as
// bit 31 with bit 5.
class TFormatPASHighlighter : public TFormatHighlighter {
public:
    TFormatPASHighlighter();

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
    // ' ( ) * / { }
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                     bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor,
                  TFormatTokenSink &Sink) const override;

    // The state a line ends in, given the state it starts in: 0, or bit 31
    // with the kind bit of the comment left open.
    int LineEndState(QStringView Text, int State) const;

    const FormatHash::TFormatHashList &Keywords() const { return FFormatHashList; }

private:
    FormatHash::TFormatHashList FFormatHashList{100};
};
