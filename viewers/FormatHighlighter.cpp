/*
 * Holds the helpers the highlighters share. DrawSelTextBySegments draws selection as up to three
 * DrawText calls on pixel segments of a row. TCanvasStateSaver puts back the canvas's brush
 * colour, font colour and style when it leaves scope. TFormatLineDrawer lays a line's tokens into
 * fixed-width cells, skipping characters left of Position and stopping at the right edge.
 */
#include "viewers/FormatHighlighter.h"

#include <algorithm>

TFormatHighlighter::~TFormatHighlighter() = default;

void TFormatHighlighter::DrawSelTextBySegments(TFormatCanvas &Canvas, TColor Color,
                                               TColor FontColor, int CharWidth, int ItemHeight,
                                               const TRect &Rect, int Position, const QString &Text,
                                               int Options, TColor SelColor, TColor SelFontColor,
                                               int SelFromX, int SelToX, int SelFlags, bool SelBlock)
{
    const TCanvasStateSaver Saver(Canvas);
    Canvas.SetBrushColor(Color);
    // Style 0 first, so drawing starts from plain text whatever style an earlier call left.
    Canvas.SetFontStyle(0);
    Canvas.SetFontColor(FontColor);
    const auto Segment = [&](int Left, int Right) { return TRect{Left, Rect.Top, Right, Rect.Bottom}; };
    const auto Normal = [&](const TRect &R, int P) {
        DrawText(Canvas, Color, FontColor, CharWidth, ItemHeight, R, P, Text, Options, false);
    };
    const auto Selected = [&](const TRect &R, int P) {
        DrawText(Canvas, SelColor, SelFontColor, CharWidth, ItemHeight, R, P, Text, Options, true);
    };
    const int L1 = Rect.Left + SelFromX * CharWidth;
    // The 1-based positions of the first selected and first unselected columns, never below
    // Position: Position 3, SelFromX 2 and SelToX 5 give 5 and 8.
    const int FromPosition = std::max(Position + SelFromX, Position);
    const int ToPosition = std::max(Position + SelToX, Position);
    if (SelFlags == sfWithin || SelBlock) {
        if (SelFromX > 0)
            Normal(Segment(Rect.Left, L1), Position);
        int Rest = Rect.Left;
        if (SelToX > 0) {
            const int Left = SelFromX > 0 ? L1 : Rect.Left;
            // Rect.Left 10, CharWidth 8, SelFromX 2, SelToX 5: L1 = 26 and the selected segment
            // ends at 26 + 3 * 8 = 50.
            Rest = Left + (SelFromX > 0 ? SelToX - SelFromX : SelToX) * CharWidth;
            Selected(Segment(Left, Rest), FromPosition);
        }
        Normal(Segment(Rest, Rect.Right), ToPosition);
    } else if (SelFlags == sfFirst) {
        if (SelFromX > 0)
            Normal(Segment(Rect.Left, L1), Position);
        Selected(Segment(SelFromX > 0 ? L1 : Rect.Left, Rect.Right), FromPosition);
    } else if (SelFlags == sfInner) {
        Selected(Rect, Position);
    } else if (SelFlags == sfLast) {
        int Rest = Rect.Left;
        if (SelToX > 0) {
            Rest = Rect.Left + SelToX * CharWidth;
            Selected(Segment(Rect.Left, Rest), Position);
        }
        Normal(Segment(Rest, Rect.Right), ToPosition);
    }
}

TCanvasStateSaver::TCanvasStateSaver(TFormatCanvas &Canvas)
    : FCanvas(Canvas), FBrushColor(Canvas.BrushColor()), FFontColor(Canvas.FontColor()),
      FFontStyle(Canvas.FontStyle())
{
}

TCanvasStateSaver::~TCanvasStateSaver()
{
    FCanvas.SetBrushColor(FBrushColor);
    FCanvas.SetFontColor(FFontColor);
    FCanvas.SetFontStyle(FFontStyle);
}

TFormatLineDrawer::TFormatLineDrawer(TFormatCanvas &Canvas, const QString &Text, const TRect &Rect,
                                     int Position, int CharWidth, int ItemHeight, bool Select,
                                     TColor FontColor, bool SetsStyle)
    : FCanvas(Canvas), FText(Text), FRect(Rect), FPosition(Position), FCharWidth(CharWidth),
      FItemHeight(ItemHeight), FSelect(Select), FFontColor(FontColor), FSetsStyle(SetsStyle),
      FX(Rect.Left)
{
}

void TFormatLineDrawer::Token(int Start, int Length, TColor Color, TFontStyles Style)
{
    if (Length <= 0)
        return;
    if (FX < FRect.Right) {
        // The first character of the token that lies in the visible part.
        const int First = std::max(FColumn, FPosition - 1);
        // Count is how many of the token's characters lie at or after First, 0 or less when the
        // token ends before Position. Position 5 (first index 4), token at column 2 of length 5:
        // First 4, Count 3, drawn from Start + 2.
        const int Count = FColumn + Length - First;
        if (Count > 0) {
            // While selected, every token is drawn in the drawer's one font colour.
            FCanvas.SetFontColor(FSelect ? FFontColor : Color);
            if (FSetsStyle)
                FCanvas.SetFontStyle(Style);
            const int Width = Count * FCharWidth;
            FCanvas.TextOutOpaque(TRect{FX, FRect.Top, FX + Width, FRect.Top + FItemHeight}, FX,
                                  FRect.Top, FText.mid(Start + (First - FColumn), Count));
            FX += Width;
        }
    }
    // The column advances for every token, drawn or not, so tokens must come in order and cover
    // the line for the columns to match.
    FColumn += Length;
}

void TFormatLineDrawer::FillRest()
{
    if (FX < FRect.Right)
        FCanvas.FillRect(TRect{FX, FRect.Top, FRect.Right, FRect.Top + FItemHeight});
}
