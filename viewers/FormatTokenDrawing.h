#pragma once

#include "viewers/FormatHighlighter.h"
#include "viewers/FormatPrintFrame.h"
#include "viewers/FormatTokenStyle.h"

#include "library/core/Lists.h"
#include "platform/core/StringList.h"

#include <QString>
#include <QStringView>

// Drawing and printing for a highlighter whose lines are cut into tokens by
// TokenizeLine(Text, State, Out), Out taking (Start, Length, Style). The
// tokenizer is a template argument, so no token costs a call through a
// pointer or an allocation.

template <class TTokenizeLine>
int DrawTokenizedText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int CharWidth, int ItemHeight,
                      const TRect &Rect, int Position, const QString &Text, int Options, bool Select,
                      TTokenizeLine &&TokenizeLine)
{
    const TCanvasStateSaver Saver(Canvas);
    Canvas.SetBrushColor(Color);
    Canvas.SetFontStyle(0);
    Canvas.SetFontColor(FontColor);
    TFormatLineDrawer Drawer(Canvas, Text, Rect, Position, CharWidth, ItemHeight, Select, FontColor, true);
    TokenizeLine(QStringView(Text), Options, [&](int Start, int Length, const TFormatTokenStyle &Style) {
        Drawer.Token(Start, Length, Style.ColorFor(FontColor), Style.Style);
    });
    Drawer.FillRest();
    return 0;
}

template <class TTokenizeLine>
void PrintTokenizedText(TFormatPrintTarget &Printer, const QString &Title, TStringList *Lines, TIntegerList *Marks,
                        const QString &FontName, int FontSize, TColor FontColor, TTokenizeLine &&TokenizeLine)
{
    if (!Title.isEmpty())
        Printer.SetTitle(Title);
    TFormatPrintFrame Frame(Printer, FontName, FontSize, FontColor);
    Frame.Print(Lines ? Lines->Count() : 0, [&](int Line) {
        const QString Text = Lines->Strings(Line);
        TokenizeLine(QStringView(Text), Marks ? Marks->Value(Line) : 0,
                     [&](int Start, int Length, const TFormatTokenStyle &Style) {
                         Frame.PrintToken(Style.ColorFor(FontColor), Style.Style, QStringView(Text).mid(Start, Length));
                     });
    });
}
