/*
 * Runs one TokenizeLine member for drawing, printing and token listing, so every path colours a
 * line the same way. Each call wraps a lambda that turns a token's style into a colour for its
 * target: the line drawer, the print frame or a sink. Line states go through
 * UpdateSourceLineStates with NextLineState, bounded by the StopAfter and KindBits given at
 * construction.
 */
#include "viewers/FormatTokenHighlighter.h"

#include "viewers/FormatPrintFrame.h"
#include "viewers/FormatSourceScan.h"

TFormatTokenHighlighter::TFormatTokenHighlighter(const char16_t *FormatChars, int StopAfter, int KindBits,
                                                 bool SetsStyle)
    : FFormatChars(FormatChars), FStopAfter(StopAfter), FKindBits(KindBits), FSetsStyle(SetsStyle)
{
}

int TFormatTokenHighlighter::DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                                      int ItemHeight, const TRect &Rect, int Position, const QString &Text, int Options,
                                      bool Select)
{
    const TCanvasStateSaver Saver(Canvas);
    Canvas.SetBrushColor(Color);
    // When FSetsStyle is false the canvas keeps its current style, and the drawer is told the
    // same.
    if (FSetsStyle)
        Canvas.SetFontStyle(0);
    Canvas.SetFontColor(FontColor);
    TFormatLineDrawer Drawer(Canvas, Text, Rect, Position, CharWidth, ItemHeight, Select, FontColor, FSetsStyle);
    const auto Out = [&](int Start, int Length, const TFormatTokenStyle &Style) {
        Drawer.Token(Start, Length, Style.ColorFor(FontColor), Style.Style);
    };
    // TokenizeLine's result becomes DrawText's result.
    const int Result = TokenizeLine(Text, Options, Out);
    Drawer.FillRest();
    return Result;
}

void TFormatTokenHighlighter::DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth,
                                          int ItemHeight, const TRect &Rect, int Position, const QString &Text,
                                          int Options, TColor SelColor, TColor SelFontColor, int SelFromX, int SelToX,
                                          int SelFlags, bool SelBlock)
{
    // Selection drawing is left to the shared segment routine.
    DrawSelTextBySegments(Canvas, Color, FontColor, CharWidth, ItemHeight, Rect, Position, Text, Options, SelColor,
                          SelFontColor, SelFromX, SelToX, SelFlags, SelBlock);
}

void TFormatTokenHighlighter::PrintText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines,
                                        TIntegerList *Marks, const QString &FontName, int FontSize, TColor FontColor)
{
    if (!Title.isEmpty())
        Printer.SetTitle(Title);
    TFormatPrintFrame Frame(Printer, FontName, FontSize, FontColor);
    Frame.Print(Lines ? Lines->Count() : 0, [&](int Line) {
        // The line is held for the whole callback, since each token is a view into it.
        const QString Text = Lines->Strings(Line);
        const auto Out = [&](int Start, int Length, const TFormatTokenStyle &Style) {
            Frame.PrintToken(Style.ColorFor(FontColor), Style.Style, QStringView(Text).mid(Start, Length));
        };
        // Without Marks, every line is tokenized from state 0.
        TokenizeLine(Text, Marks ? Marks->Value(Line) : 0, Out);
    });
}

bool TFormatTokenHighlighter::LineFormat(QChar Ch)
{
    // True when Ch is one of the FormatChars characters, which must end with a zero character.
    return QStringView(FFormatChars).contains(Ch);
}

bool TFormatTokenHighlighter::LineOptions(TStringList *Lines, TIntegerList *Marks, int Startline, int Endline, bool All)
{
    // Returns true when any stored line state was rewritten.
    return UpdateSourceLineStates(Lines, Marks, Startline, Endline, All, FStopAfter, FKindBits,
                                  [this](QStringView Text, int State) { return NextLineState(Text, State); });
}

void TFormatTokenHighlighter::Tokenize(const QString &Text, int Options, TColor PlainColor,
                                       TFormatTokenSink &Sink) const
{
    const auto Out = [&](int Start, int Length, const TFormatTokenStyle &Style) {
        // The token's role passes through to the sink along with its resolved colour.
        Sink.Token({Start, Length, Style.ColorFor(PlainColor), Style.Style, Style.Role});
    };
    // Options goes in where PrintText passes the stored line state.
    TokenizeLine(Text, Options, Out);
}
