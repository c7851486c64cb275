#include "app/main/EntryCard.h"

#include "app/attributes/AttributeIcons.h"
#include "data/AttributeNames.h"
#include "data/DataConst.h"
#include "data/ThemeItems.h"

#include <QDate>

#include <algorithm>

namespace {

// The colour bar's width; the name begins right of it.
constexpr int BarWidth = 10;
// The gap between two icons, and between the content and the marker.
constexpr int IconGap = 2;

// A rectangle from Left to Right (exclusive) and Top to Bottom (exclusive).
QRect Span(int Left, int Top, int Right, int Bottom)
{
    // QRect's two-point constructor takes inclusive corners, so the exclusive ends are stepped
    // back by one. Span(0, 0, 10, 5) is 10 by 5.
    return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

// Right and bottom as exclusive ends.
int EndX(const QRect &R)
{
    // QRect::right() is left + width - 1, which is one short of the exclusive end used here.
    return R.left() + R.width();
}

int EndY(const QRect &R)
{
    return R.top() + R.height();
}

}  // namespace

int TEntryCardLayout::NameRoom() const
{
    // The 4 pixels are the padding that NameBox adds to the text width. With Row.left() 0 and
    // ContentRight 200, the room is 200 - 10 - 4 = 186.
    return std::max(0, ContentRight - (Row.left() + BarWidth) - 4);
}

QRect TEntryCardLayout::NameBox(int NameWidth) const
{
    const int Left = Row.left() + BarWidth;
    // The box is capped at ContentRight and never ends left of its own start. With Left 10,
    // NameWidth 50 and ContentRight 300, it ends at 64.
    return Span(Left, Line1.top(), std::min(Left + NameWidth + 4, std::max(Left, ContentRight)), EndY(Line1));
}

QRect TEntryCardLayout::ThemeArea(int NameWidth) const
{
    const int Left = EndX(NameBox(NameWidth));
    // The area has zero width when the name already reaches ContentRight.
    return Span(Left, Line1.top(), std::max(Left, ContentRight), EndY(Line1));
}

TEntryCardLayout EntryCardLayout(const QRect &Row, bool SingleLine, int DateWidth, const QSize &IconSize,
                                 int MarkerWidth)
{
    TEntryCardLayout L;
    L.Row = Row;
    L.SingleLine = SingleLine;
    const int Left = Row.left();
    const int Top = Row.top();
    const int Right = EndX(Row);
    const int Bottom = EndY(Row);
    // With Right 400 and MarkerWidth 12, ContentRight is 400 - 5 - 12 - 2 = 381. It is never left
    // of the row's left edge.
    L.ContentRight = MarkerWidth > 0 ? std::max(Left, Right - MarkerMargin - MarkerWidth - IconGap) : Right;
    L.LineHeight = SingleLine ? Row.height() : Row.height() / 3;
    const int Lh = L.LineHeight;
    L.Line1 = Span(Left, Top, Right, Top + Lh);
    // Stops one pixel short of the bottom, leaving the separator row.
    L.ColorBar = Span(Left, Top, Left + BarWidth, Bottom - 1);
    // A one-line card leaves Line2, Line3, the date boxes and the icons as null rectangles, so no
    // point lies in them.
    if (SingleLine)
        return L;
    L.Line2 = Span(Left, Top + Lh, Right, Top + 2 * Lh);
    L.Line3 = Span(Left, Top + 2 * Lh, Right, Top + 3 * Lh);
    const int DateLeft = Left + BarWidth;
    L.InDateBox = Span(DateLeft, L.Line2.top(), DateLeft + DateWidth + 4, EndY(L.Line2));
    // Both date boxes are DateWidth + 4 wide, the second starting where the first ends.
    L.OutDateBox = Span(EndX(L.InDateBox), L.Line2.top(), DateLeft + 2 * DateWidth + 8, EndY(L.Line2));
    // A 2-pixel lead, four icons and three gaps: 16-pixel icons need 2 + 64 + 6 = 72 pixels.
    const int IconsWidth = 2 + 4 * IconSize.width() + 3 * IconGap;
    if (EndX(L.OutDateBox) + IconsWidth <= L.ContentRight)
        L.IconArea = Span(EndX(L.OutDateBox), L.Line2.top(), L.ContentRight, EndY(L.Line2));
    else
        L.IconArea = Span(std::max(Left + BarWidth, L.ContentRight - IconsWidth), L.Line3.top(), L.ContentRight,
                          EndY(L.Line3));
    // Centres the icons vertically within one line.
    const int IconTop = L.IconArea.top() + (Lh - IconSize.height()) / 2;
    for (int k = 0; k < static_cast<int>(L.Icons.size()); ++k)
        L.Icons[static_cast<std::size_t>(k)] =
            QRect(QPoint(L.IconArea.left() + 2 + k * (IconSize.width() + IconGap), IconTop), IconSize);
    return L;
}

int AttributeValue(const TThemeItem &Item, int Kind)
{
    int Value = -1;
    int Count = 0;
    switch (Kind) {
    case akInfo:
        Value = Item.Info();
        Count = InfoCount;
        break;
    case akState:
        Value = Item.State();
        Count = StateCount;
        break;
    case akPriority:
        Value = Item.Priority();
        Count = PriorityCount;
        break;
    case akRating:
        Value = Item.Rating();
        Count = RatingCount;
        break;
    default:
        break;
    }
    // An unknown Kind leaves Count at 0, so it also gives -1.
    return Value >= 0 && Value < Count ? Value : -1;
}

QString AttributeHintAt(const TEntryCardLayout &Layout, const TThemeItem &Item, const QPoint &Pos)
{
    if (Layout.SingleLine)
        return QString();
    // Unset attributes give no hint, even where their icon's rectangle lies under Pos.
    for (int Kind = akInfo; Kind <= akRating; ++Kind) {
        const int Value = AttributeValue(Item, Kind);
        if (Value < 0 || !Layout.Icons[static_cast<std::size_t>(Kind)].contains(Pos))
            continue;
        switch (Kind) {
        case akInfo:
            return QStringLiteral("Info: ") + GetInfoName(Value);
        case akState:
            return QStringLiteral("Status: ") + GetStateName(Value);
        case akPriority:
            return QStringLiteral("Priorität: ") + GetPriorityName(Value);
        default:
            return QStringLiteral("Bewertung: ") + GetRatingName(Value);
        }
    }
    return QString();
}

QString DayNumberText(int Day)
{
    // Day numbers count from 1899-12-30, Julian day 2415019.
    const QDate Date = QDate::fromJulianDay(2415019 + static_cast<qint64>(Day));
    // -1 means no date. The year bounds keep the "yyyy" part to four digits.
    if (Day == -1 || !Date.isValid() || Date.year() < 1 || Date.year() > 9999)
        return QString();
    return Date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString DocumentCountText(int Count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 Dokumente".
    return QString::number(Count) + (Count == 1 ? QStringLiteral(" Dokument") : QStringLiteral(" Dokumente"));
}
