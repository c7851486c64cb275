#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include <array>

class TThemeItem;

// Where the parts of an entry's card lie in its row. A card has one line
// (name and theme) or three (name and theme; the dates and the attribute
// icons; the document count). At the left edge runs the entry's colour bar,
// and the last pixel row of the row is the separator line.
//
// The painting and the attribute hints both take their places from here,
// so a hint always belongs to the icon under the mouse.
//
// The marker of the current row stands at the right of the row; texts and
// icons keep clear of its place on every row. The icons follow the dates on
// line 2 where they fit before the marker, else they stand at the right of
// line 3, before the marker.
struct TEntryCardLayout {
    QRect Row;
    bool SingleLine = false;
    // Where the texts and icons end (exclusive): left of the marker's place.
    int ContentRight = 0;
    // The height of one line: the row's height, or a third of it.
    int LineHeight = 0;
    QRect Line1;
    // Empty for one-line cards.
    QRect Line2;
    QRect Line3;
    // The dates' boxes and the area that holds the icons.
    QRect InDateBox;
    QRect OutDateBox;
    QRect IconArea;
    // The icon of info, status, priority and rating, in this order.
    std::array<QRect, 4> Icons;
    QRect ColorBar;
    // The widest name text that fits on line 1.
    int NameRoom() const;
    // The box of the name, NameWidth pixels of text wide, on line 1.
    QRect NameBox(int NameWidth) const;
    // Line 1 right of the name box: where the theme stands.
    QRect ThemeArea(int NameWidth) const;
};

// The card of an entry in Row. DateWidth is the width of "00.00.0000" in
// the bold font, IconSize that of an attribute icon, MarkerWidth that of the
// current row's marker (0 for none).
TEntryCardLayout EntryCardLayout(const QRect &Row, bool SingleLine, int DateWidth, const QSize &IconSize,
                                 int MarkerWidth = 0);

// The gap between the marker and the row's right edge.
inline constexpr int MarkerMargin = 5;

// The hint for the point Pos of the card: "Info: ", "Status: ",
// "Priorität: " or "Bewertung: " and the name of the attribute whose icon
// lies under it, when that attribute is set; empty elsewhere and for
// one-line cards.
QString AttributeHintAt(const TEntryCardLayout &Layout, const TThemeItem &Item, const QPoint &Pos);

// The value of attribute Kind (TAttributeKind) of Item, -1 when it is not
// set or outside its table.
int AttributeValue(const TThemeItem &Item, int Kind);

// A day number (days since 1899-12-30) as a German short date
// "dd.MM.yyyy"; empty for -1 and for days outside the years 1 to 9999.
QString DayNumberText(int Day);

// "1 Dokument", "n Dokumente".
QString DocumentCountText(int Count);
