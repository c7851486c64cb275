#pragma once

#include "library/core/Lists.h"
#include "platform/core/StringList.h"
#include "viewers/FormatCanvas.h"
#include "viewers/FormatPrintTarget.h"

#include <QString>

// The per-line marks word as highlighters read and write it: bits 0 to 3
// belong to the text control; bit 31 says the line starts inside a
// construct an earlier line opened, and bit 4 + k names the construct's
// kind k.
constexpr int LineStateOpen = static_cast<int>(0x80000000u);
constexpr int LineStateKindBit(int Kind)
{
    return 1 << (4 + Kind);
}

// How a selection covers a line (DrawSelText's SelFlags).
enum TSelFlag : int {
    sfWithin = 8,  // starts and ends on the line: SelFromX to SelToX
    sfFirst = 2,   // first line of several: SelFromX to the end
    sfInner = 1,   // inner line: all of it
    sfLast = 4     // last line of several: the start up to SelToX
};

// One token of a line: Length characters from the 0-based Start, drawn in
// Color and Style; Role names what it is.
struct TFormatToken {
    int Start = 0;
    int Length = 0;
    TColor Color = clBlack;
    TFontStyles Style = 0;
    const char *Role = "";
};

class TFormatTokenSink {
public:
    virtual ~TFormatTokenSink() = default;
    virtual void Token(const TFormatToken &Token) = 0;
};

// The exchangeable highlighter that draws, prints and tracks the start
// state of the text control's lines.
//
// Positions in a line count from 1. Options is a line's start state: its
// marks word when bit 31 is set, else 0. Colours are TColor values.
class TFormatHighlighter {
public:
    TFormatHighlighter() = default;
    virtual ~TFormatHighlighter();
    TFormatHighlighter(const TFormatHighlighter &) = delete;
    TFormatHighlighter &operator=(const TFormatHighlighter &) = delete;

    // Draws Text from index Position on into Rect, in cells of CharWidth by
    // ItemHeight pixels: background Color, plain text in FontColor, tokens
    // in their colours (all in FontColor when Select holds). The canvas's
    // brush colour, font colour and style are as before on return.
    virtual int DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                         int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                         int Options, bool Select) = 0;
    // Draws a line the selection touches: the selected columns (SelFromX
    // and SelToX count from the first visible column) in SelFontColor on
    // SelColor, the rest as DrawText. SelFlags is a TSelFlag; SelBlock
    // makes every line behave as sfWithin.
    virtual void DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                             int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                             int Options, TColor SelColor, TColor SelFontColor, int SelFromX,
                             int SelToX, int SelFlags, bool SelBlock) = 0;
    // Prints all Lines in the printing frame with the given font; Marks
    // gives each line's start state. A non-empty Title becomes the job's
    // title, which the page header shows.
    virtual void PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                           TIntegerList *Marks, const QString &FontName, int FontSize,
                           TColor FontColor) = 0;
    // True when typing Ch may change the start state of the lines after it.
    virtual bool LineFormat(QChar Ch) = 0;
    // Recomputes bit 31 and the kind bits of the lines Startline to Endline
    // from the state at the end of line Startline - 1; with All false it may
    // stop once the stored states agree again. True when any line changed.
    virtual bool LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline,
                             bool All) = 0;
    // The tokens of Text in start state Options, in order, covering the
    // line; PlainColor stands for the font colour of plain text.
    virtual void Tokenize(const QString &Text, int Options, TColor PlainColor,
                          TFormatTokenSink &Sink) const = 0;

protected:
    // The selection drawing of the source highlighters: up to three
    // DrawText calls on segments of the row, each tokenizing the whole line.
    void DrawSelTextBySegments(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                               int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                               int Options, TColor SelColor, TColor SelFontColor, int SelFromX,
                               int SelToX, int SelFlags, bool SelBlock);
};

// Saves the canvas's brush colour, font colour and style and puts them
// back when it goes.
class TCanvasStateSaver {
public:
    explicit TCanvasStateSaver(TFormatCanvas &Canvas);
    ~TCanvasStateSaver();
    TCanvasStateSaver(const TCanvasStateSaver &) = delete;
    TCanvasStateSaver &operator=(const TCanvasStateSaver &) = delete;

private:
    TFormatCanvas &FCanvas;
    TColor FBrushColor;
    TColor FFontColor;
    TFontStyles FFontStyle;
};

// Draws the tokens of one line left to right into fixed cells, from the
// character at Position on; a token that starts left of the rectangle's
// right edge is drawn whole.
class TFormatLineDrawer {
public:
    TFormatLineDrawer(TFormatCanvas &Canvas, const QString &Text, const TRect &Rect, int Position,
                      int CharWidth, int ItemHeight, bool Select, TColor FontColor, bool SetsStyle);

    void Token(int Start, int Length, TColor Color, TFontStyles Style);
    // Fills the rest of the row after the last token with the brush.
    void FillRest();
    int X() const { return FX; }

private:
    TFormatCanvas &FCanvas;
    QStringView FText;
    TRect FRect;
    int FPosition;
    int FCharWidth;
    int FItemHeight;
    bool FSelect;
    TColor FFontColor;
    bool FSetsStyle;
    int FX;
    int FColumn = 0;
};
