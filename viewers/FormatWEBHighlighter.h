#pragma once

#include "viewers/FormatHashEx.h"
#include "viewers/FormatHighlighter.h"

// Web pages that mix mark-up with script: "<?" script blocks, "<!--"
// comments, tags and "/*" comments, each with its own colours and word
// list, plus strings, "//" line comments and punctuation. A block open at
// the end of a line carries over as bit 31 with bit 4 + its kind (script
// 0, mark-up comment 1, tag 2, block comment 3).
class TFormatWEBHighlighter : public TFormatHighlighter {
public:
    TFormatWEBHighlighter();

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
    // True for ! " ' * - / < > ? { }
    bool LineFormat(QChar Ch) override;
    bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                     bool All) override;
    void Tokenize(const QString &Text, int Options, TColor PlainColor,
                  TFormatTokenSink &Sink) const override;

    // The state a line ends in: bit 31 with the kind bit of the block left
    // open, else 0. Strings inside blocks and escapes are not looked at
    // here, so a quote inside a tag can count differently than on screen.
    static int LineEndState(QStringView Text, int State);

private:
    template <class TOut>
    void TokenizeLine(QStringView Text, int State, TOut &&Out) const;

    FormatHashEx::TFormatHashList FPHPFormatHashList{300};
    FormatHashEx::TFormatHashList FCOMFormatHashList{300};
    FormatHashEx::TFormatHashList FHTMFormatHashList{300};
    FormatHashEx::TFormatHashList FOUTFormatHashList{300};
};
