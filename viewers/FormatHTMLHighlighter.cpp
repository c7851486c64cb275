/*
 * Colours mark-up lines. CutLine splits a line into text, brackets, tag names, attributes and
 * quoted values, and TokenizeLine maps each piece to its style. DrawSelText draws the selected
 * characters in the selection colours with no token colours. EndsInsideTag lets a tag left open at
 * a line's end set LineStateOpen in the next line's start state.
 */
#include "viewers/FormatHTMLHighlighter.h"

#include "viewers/FormatTokenStyle.h"

#include <algorithm>

namespace {

enum TRole { rBracket, rTagName, rAttribute, rValue, rText };

constexpr TFormatTokenStyle Styles[] = {
    {"bracket", clBlue, 0, false},
    {"tagname", clFuchsia, 0, false},
    {"attribute", clRed, 0, false},
    {"value", clGreen, 0, false},
    {"text", clBlack, 0, true},
};

// The 1-based position of the first Ch at or after From and not after
// Last; 0 when there is none.
int Find(QStringView T, QChar Ch, int From, int Last)
{
    // From below 1 starts at 1. When From exceeds Last the loop does not run and 0 comes back, so
    // callers may search past the end without a check.
    for (int i = std::max(From, 1); i <= Last; ++i)
        if (T[i - 1] == Ch)
            return i;
    return 0;
}

// Cuts the line T into tokens: Out(Start, Length, Role) with a 0-based
// start. True when the line ends inside a tag.
template <class TOut>
bool CutLine(QStringView T, bool Inside, TOut &&Out)
{
    const int n = static_cast<int>(T.size());
    // Characters From to To (1-based, inclusive) as one token.
    const auto Emit = [&](int From, int To, TRole Role) {
        if (To >= From)
            Out(From - 1, To - From + 1, Role);
    };
    int p = 0;
    int q = 0;
    // One pass per tag: first, for a line that starts inside a tag, over that tag's rest; then
    // once per '<' after p, the previous pass's '>'. Each pass ends with q at the closing '>', or
    // at n + 1 when the tag stays open.
    while ((Inside && p == 0) || Find(T, u'<', p + 1, n) > 0) {
        if (Inside && p == 0) {
            // A carried tag runs from the line start unless the first character is '<', which
            // opens a new tag instead. p = 0 marks the carried case: no '<' bracket, and its first
            // word counts as an attribute.
            p = Find(T, u'<', 1, n);
            if (p > 1)
                p = 0;
        } else {
            p = Find(T, u'<', p + 1, n);
        }
        if (p > 0)
            Emit(q + 1, p - 1, rText);
        q = Find(T, u'>', p + 1, n);
        // With no '>', the tag runs to the line's end; q = n + 1 also makes the result true.
        if (q == 0)
            q = n + 1;
        if (p > 0)
            Emit(p, p, rBracket);
        // The tag's inside, p + 1 to q - 1: its first word, then the rest
        // with the quoted values.
        const TRole First = p > 0 ? rTagName : rAttribute;
        int k = p + 1;
        // Blanks and control characters are skipped only to find where the first word ends; they
        // still belong to its token, which starts at p + 1.
        while (k <= q - 1 && T[k - 1].unicode() <= 32)
            ++k;
        const int s = Find(T, u' ', k, q - 1);
        if (s == 0) {
            Emit(p + 1, q - 1, First);
        } else {
            Emit(p + 1, s - 1, First);
            const int RLast = q - 1;
            int a = s - 1;
            int b = s - 1;
            int Quote;
            // Example <a href="x"> (n = 12): column 2 is the name, 3 to 9 (with the opening quote)
            // an attribute, 10 the value, 11 the closing quote as attribute, 12 the bracket.
            while ((Quote = Find(T, u'"', a + 1, RLast)) > 0) {
                a = Quote;
                Emit(b + 1, a, rAttribute);
                b = Find(T, u'"', a + 1, RLast);
                if (b == 0)
                    b = RLast + 1;
                Emit(a + 1, b - 1, rValue);
                if (b <= RLast)
                    Emit(b, b, rAttribute);
                a = b;
            }
            if (b < RLast)
                Emit(b + 1, RLast, rAttribute);
        }
        if (q <= n)
            Emit(q, q, rBracket);
        p = q;
    }
    // Text after the last '>'; with no tag seen q is 0 and this is the whole line, while an empty
    // line gives nothing.
    if (q < n)
        Emit(q + 1, n, rText);
    // An empty line that starts inside a tag ends with q = 1 > 0, so it stays inside.
    return q > n;
}

bool StartsInside(int Options)
{
    return Options < 0;
}

}  // namespace

TFormatHTMLHighlighter::TFormatHTMLHighlighter() : TFormatTokenHighlighter(u"<>", 0, 0, false)
{
}

int TFormatHTMLHighlighter::TokenizeLine(QStringView Text, int State, TFormatTokenOut Out) const
{
    const bool Open = CutLine(Text, StartsInside(State), [&](int Start, int Length, TRole Role) {
        Out(Start, Length, Styles[Role]);
    });
    return Open ? 31 : 0;
}

void TFormatHTMLHighlighter::DrawSelText(TFormatCanvas &Canvas, TColor Color, TColor FontColor,
                                         int CharWidth, int ItemHeight, const TRect &Rect,
                                         int Position, const QString &Text, int Options,
                                         TColor SelColor, TColor SelFontColor, int SelFromX,
                                         int SelToX, int SelFlags, bool SelBlock)
{
    const TCanvasStateSaver Saver(Canvas);
    Canvas.SetBrushColor(Color);
    Canvas.SetFontColor(FontColor);
    const qsizetype VisibleFrom = std::max(Position - 1, 0);
    const QStringView S = VisibleFrom >= Text.size() ? QStringView() : QStringView(Text).mid(VisibleFrom);
    // A slice of the visible characters clipped to S; with 4 visible, Part(2, 10) gives the last 2
    // and a start past S gives nothing.
    const auto Part = [&](int Index, int Count) -> QStringView {
        Index = std::max(Index, 0);
        if (Index >= S.size() || Count <= 0)
            return {};
        return S.mid(Index, std::min<qsizetype>(Count, S.size() - Index));
    };
    const auto Normal = [&](int Left, int Right, const QString &Line, int P) {
        DrawText(Canvas, Color, FontColor, CharWidth, ItemHeight, TRect{Left, Rect.Top, Right, Rect.Bottom},
                 P, Line, Options, false);
    };
    const auto Selected = [&](int Left, int Right, QStringView Chars) {
        Canvas.SetBrushColor(SelColor);
        Canvas.SetFontColor(SelFontColor);
        Canvas.TextOutOpaque(TRect{Left, Rect.Top, Right, Rect.Bottom}, Left, Rect.Top, Chars);
        Canvas.SetBrushColor(Color);
        Canvas.SetFontColor(FontColor);
    };
    const int L1 = Rect.Left + SelFromX * CharWidth;
    const int Whole = static_cast<int>(S.size());
    // The line cut at the selection start, drawn up to it.
    const auto BeforeSelection = [&] {
        if (SelFromX > 0)
            Normal(Rect.Left, L1, Text.left(SelFromX + Position - 1), Position);
    };
    const auto AfterSelection = [&](int Left) {
        // Position + SelToX is the 1-based position of the first unselected column: Position 3 and
        // SelToX 5 give 8, index 7, five past the visible start 2.
        Normal(Left, Rect.Right, Text, std::max(Position + SelToX, Position));
    };
    // A block treats each line as a span from SelFromX to SelToX; with SelToX 0 nothing is
    // selected and the row is drawn normally from Rect.Left.
    if (SelFlags == sfWithin || SelBlock) {
        BeforeSelection();
        int Rest = Rect.Left;
        if (SelToX > 0) {
            if (SelFromX > 0) {
                Rest = L1 + (SelToX - SelFromX) * CharWidth;
                Selected(L1, Rest, Part(SelFromX, SelToX - SelFromX));
            } else {
                Rest = Rect.Left + SelToX * CharWidth;
                Selected(Rect.Left, Rest, Part(0, SelToX));
            }
        }
        AfterSelection(Rest);
    } else if (SelFlags == sfFirst) {
        BeforeSelection();
        if (SelFromX > 0)
            Selected(L1, Rect.Right, Part(SelFromX, Whole));
        else
            Selected(Rect.Left, Rect.Right, S);
    } else if (SelFlags == sfInner) {
        Selected(Rect.Left, Rect.Right, S);
    } else if (SelFlags == sfLast) {
        int Rest = Rect.Left;
        if (SelToX > 0) {
            Rest = Rect.Left + SelToX * CharWidth;
            Selected(Rect.Left, Rest, Part(0, SelToX));
        }
        AfterSelection(Rest);
    }
}

bool TFormatHTMLHighlighter::EndsInsideTag(QStringView Text, bool Inside)
{
    const qsizetype a = Text.lastIndexOf(u'<');
    const qsizetype b = Text.lastIndexOf(u'>');
    // a == b only when neither bracket occurs, so the line keeps its start state; "a>b<c" gives 3
    // > 1, inside, "<b>" gives 0 < 2, outside.
    return a > b || (Inside && a == b);
}

int TFormatHTMLHighlighter::NextLineState(QStringView Text, int State) const
{
    return EndsInsideTag(Text, StartsInside(State)) ? LineStateOpen : 0;
}
