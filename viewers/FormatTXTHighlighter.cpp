/*
 * Draws, selects and prints plain text, where every line is one run in the font colour. Drawing
 * starts at the 1-based Position. A selection is drawn as up to three opaque segments, whose pixel
 * edges are character columns times CharWidth. Printing goes through TFormatPrintFrame, and there
 * are no line states.
 */
#include "viewers/FormatTXTHighlighter.h"

#include "viewers/FormatPrintFrame.h"

#include <algorithm>

namespace {

// The visible part of Text: from the 1-based Position on.
QStringView VisiblePart(const QString &Text, int Position)
{
    // Position 1 shows the whole text and 5 starts at index 4; a position past the end leaves
    // nothing.
    const qsizetype From = std::max(Position - 1, 0);
    return From >= Text.size() ? QStringView() : QStringView(Text).mid(From);
}

// Count characters of S from Index, as far as there are any.
QStringView Part(QStringView S, int Index, int Count)
{
    // A negative Index counts from 0; for example, with size 10, Part(S, 8, 5) gives 2 characters.
    if (Index >= S.size() || Count <= 0)
        return {};
    Index = std::max(Index, 0);
    return S.mid(Index, std::min<qsizetype>(Count, S.size() - Index));
}

}  // namespace

int TFormatTXTHighlighter::DrawText(TFormatCanvas &Canvas, TColor Color, TColor FontColor, int,
                                    int, const TRect &Rect, int Position, const QString &Text, int,
                                    bool)
{
    const TCanvasStateSaver Saver(Canvas);
    Canvas.SetBrushColor(Color);
    Canvas.SetFontColor(FontColor);
    Canvas.TextOutOpaque(Rect, Rect.Left, Rect.Top, VisiblePart(Text, Position));
    return 0;
}

void TFormatTXTHighlighter::DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor,
                                        int CharWidth, int, const TRect &Rect, int Position,
                                        const QString &Text, int, TColor SelColor,
                                        TColor SelFontColor, int SelFromX, int SelToX,
                                        int SelFlags, bool SelBlock)
{
    const TCanvasStateSaver Saver(Canvas);
    const QStringView S = VisiblePart(Text, Position);
    const auto Segment = [&](bool Selected, int Left, int Right, QStringView Chars) {
        Canvas.SetBrushColor(Selected ? SelColor : Color);
        Canvas.SetFontColor(Selected ? SelFontColor : FontColor);
        Canvas.TextOutOpaque(TRect{Left, Rect.Top, Right, Rect.Bottom}, Left, Rect.Top, Chars);
    };
    const int L1 = Rect.Left + SelFromX * CharWidth;
    // This is one selected span inside the line. For example, SelFromX 2, SelToX 5, CharWidth 8
    // and Rect.Left 0 draw columns 0 to 1 plain over pixels 0 to 16, columns 2 to 4 selected over
    // 16 to 40, and the rest plain.
    if (SelFlags == sfWithin || SelBlock) {
        int X = Rect.Left;
        if (SelFromX > 0) {
            Segment(false, Rect.Left, L1, Part(S, 0, SelFromX));
            X = L1;
        }
        if (SelToX > 0) {
            const int From = SelFromX > 0 ? SelFromX : 0;
            const int Right = X + (SelToX - From) * CharWidth;
            Segment(true, X, Right, Part(S, From, SelToX - From));
            Segment(false, Right, Rect.Right, Part(S, SelToX, static_cast<int>(S.size())));
        } else {
            // SelToX 0 leaves nothing selected on this line.
            Segment(false, Rect.Left, Rect.Right, S);
        }
    } else if (SelFlags == sfFirst) {
        if (SelFromX > 0) {
            Segment(false, Rect.Left, L1, Part(S, 0, SelFromX));
            // On the line where a selection starts, everything from SelFromX to the right edge is
            // selected.
            Segment(true, L1, Rect.Right, Part(S, SelFromX, static_cast<int>(S.size())));
        } else {
            Segment(true, Rect.Left, Rect.Right, S);
        }
    } else if (SelFlags == sfInner) {
        // A middle line of the selection is wholly selected.
        Segment(true, Rect.Left, Rect.Right, S);
    } else if (SelFlags == sfLast) {
        if (SelToX > 0) {
            // On the line where a selection ends, everything up to column SelToX is selected.
            const int Right = Rect.Left + SelToX * CharWidth;
            Segment(true, Rect.Left, Right, Part(S, 0, SelToX));
            Segment(false, Right, Rect.Right, Part(S, SelToX, static_cast<int>(S.size())));
        } else {
            Segment(false, Rect.Left, Rect.Right, S);
        }
    }
}

void TFormatTXTHighlighter::PrintText(TFormatPrintTarget &Printer, const QString &Title,
                                      TStringList *Lines, TIntegerList *, const QString &FontName,
                                      int FontSize, TColor FontColor)
{
    if (!Title.isEmpty())
        Printer.SetTitle(Title);
    TFormatPrintFrame Frame(Printer, FontName, FontSize, FontColor);
    // A null Lines gives zero lines, so the callback never reads it.
    Frame.Print(Lines ? Lines->Count() : 0, [&](int Line) {
        // The whole line is one plain run, and PrintToken wraps it at blanks.
        Frame.PrintToken(FontColor, 0, Lines->Strings(Line));
    });
}

bool TFormatTXTHighlighter::LineFormat(QChar)
{
    // No character changes line states.
    return false;
}

bool TFormatTXTHighlighter::LineOptions(TStringList *, TIntegerList *, int, int, bool)
{
    // Nothing is stored per line, so no line ever changes.
    return false;
}

void TFormatTXTHighlighter::Tokenize(const QString &Text, int, TColor PlainColor,
                                     TFormatTokenSink &Sink) const
{
    // An empty line yields no token.
    if (!Text.isEmpty())
        Sink.Token({0, static_cast<int>(Text.size()), PlainColor, 0, "text"});
}
