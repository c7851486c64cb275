/*
 * Paints each entry-list row as a card laid out by EntryCardLayout. paint clips to the row, fills
 * the background, draws the card when the model has an item there, sets the marker on the current
 * row and draws a light line under the row, all between save and restore. Layout measures with the
 * list's bold font, the width of a "00.00.0000" date and the current marker's width, so a new
 * font, SetSingleLine or SetMarkers takes effect on the next paint. CardsShowTheme reads the
 * global ThemeItems state.
 */
#include "app/main/ThemeListDelegate.h"

#include "app/attributes/AttributeIcons.h"
#include "app/main/ListBox.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"

#include <QPainter>

namespace {

constexpr TColor ThemeColor = 0xFF0000;
constexpr TColor InDateColor = 0xFF0000;
constexpr TColor OutDateColor = 0x0000FF;

QFont StyledFont(const QFont &Base, bool Bold)
{
    QFont Font = Base;
    Font.setBold(Bold);
    return Font;
}

// The top of a text of height TextHeight centred in Box.
int CenteredTop(const QRect &Box, int TextHeight)
{
    // Integer division rounds down: a box 20 high with text 13 high gives the top plus 3.
    return Box.top() + (Box.height() - TextHeight) / 2;
}

}  // namespace

bool CardsShowTheme()
{
    // With no ThemeItems state at all, the cards show their theme as if all themes were listed.
    return !ThemeItems || ThemeItems->Theme().isEmpty() || ThemeItems->Theme() == SearchResultTheme;
}

TThemeListDelegate::TThemeListDelegate(TEntryListBox *List) : TListBoxDelegate(List), FEntries(List)
{
}

void TThemeListDelegate::SetMarkers(const QImage &Small, const QImage &Large)
{
    FSmallMarker = Small;
    FLargeMarker = Large;
}

TEntryCardLayout TThemeListDelegate::Layout(const QRect &Row) const
{
    const QFontMetrics Bold(StyledFont(List()->font(), true));
    // The date room comes from the sample date in bold, so a date in that pattern fits. The marker
    // width passed on matches the current card height.
    return EntryCardLayout(Row, FSingleLine, Bold.horizontalAdvance(QStringLiteral("00.00.0000")),
                           QSize(AttributeIconSize, AttributeIconSize),
                           (FSingleLine ? FSmallMarker : FLargeMarker).width());
}

void TThemeListDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                               const QModelIndex &Index) const
{
    // EntryAt may give null; the row is then still filled, lined and marked, and only the card is
    // skipped.
    const TThemeItem *Item = FEntries->Model()->EntryAt(Index);
    // Current follows the list's ItemIndex, not Qt's selection state, so RowBackground gets both.
    const bool Current = Index.row() == List()->ItemIndex();
    const QColor Back = RowBackground(Current, Option.state.testFlag(QStyle::State_Selected), List()->hasFocus(),
                                      ColorToQColor(List()->Color()));
    const QRect Row = Option.rect;
    Painter->save();
    Painter->setClipRect(Row);
    Painter->fillRect(Row, Back);
    const TEntryCardLayout Card = Layout(Row);
    if (Item)
        DrawCard(*Painter, Card, *Item);
    if (Current) {
        const QImage &Marker = FSingleLine ? FSmallMarker : FLargeMarker;
        // Right-aligns the marker MarkerMargin before the row's outer edge. For a row from 0 to
        // 299 with a 16-wide marker, x = 300 - 16 - MarkerMargin; the marker is centred
        // vertically.
        Painter->drawImage(Row.right() + 1 - Marker.width() - MarkerMargin,
                           Row.top() + (Row.height() - Marker.height()) / 2,
                           Marker);
    }
    Painter->setPen(ColorToQColor(cl3DLight));
    Painter->drawLine(Row.left(), Row.bottom(), Row.right(), Row.bottom());
    Painter->restore();
}

void TThemeListDelegate::DrawCard(QPainter &Painter, const TEntryCardLayout &Card, const TThemeItem &Item) const
{
    const QFont Bold = StyledFont(List()->font(), true);
    const QFont Regular = StyledFont(List()->font(), false);
    const QFontMetrics BoldMetrics(Bold);
    const QFontMetrics RegularMetrics(Regular);
    const QColor TextColor = List()->palette().color(QPalette::Text);
    const auto DrawAt = [&Painter](const QFont &Font, const QColor &Color, int X, int Top, const QString &Text) {
        Painter.setFont(Font);
        Painter.setPen(Color);
        Painter.drawText(X, Top + QFontMetrics(Font).ascent(), Text);
    };

    // Names and themes too long for the line end in "…".
    const QString Name = BoldMetrics.elidedText(Item.Name(), Qt::ElideRight, Card.NameRoom());
    // The width is measured on the elided text, so the theme starts right after what is actually
    // drawn.
    const int NameWidth = BoldMetrics.horizontalAdvance(Name);
    const QRect NameBox = Card.NameBox(NameWidth);
    DrawAt(Bold, TextColor, NameBox.left() + 2, CenteredTop(NameBox, BoldMetrics.height()), Name);
    const QRect Rest = Card.ThemeArea(NameWidth);
    // Leaves 5 pixels of gap and room for both brackets, so the bracketed theme fits in the rest
    // of the line.
    const int ThemeRoom = Rest.width() - 5 - RegularMetrics.horizontalAdvance(QStringLiteral("()"));
    const QString Theme = RegularMetrics.elidedText(Item.Theme(), Qt::ElideRight, ThemeRoom);
    // The theme is drawn only when it fits whole or its shortened form has more than one
    // character, so a theme reduced to a lone "…" is left out.
    if (CardsShowTheme() && (Theme == Item.Theme() || Theme.size() > 1))
        DrawAt(Regular, ColorToQColor(ThemeColor), Rest.left() + 5, CenteredTop(Rest, RegularMetrics.height()),
               u'(' + Theme + u')');

    if (!Card.SingleLine) {
        const auto DrawDate = [&](const QRect &Box, TColor Color, int Day) {
            Painter.save();
            // Intersects with the row clip, so a date wider than its box is cut at the box's edge.
            Painter.setClipRect(Box, Qt::IntersectClip);
            DrawAt(Bold, ColorToQColor(Color), Box.left() + 2, CenteredTop(Box, BoldMetrics.height()),
                   DayNumberText(Day));
            Painter.restore();
        };
        DrawDate(Card.InDateBox, InDateColor, Item.InDate());
        DrawDate(Card.OutDateBox, OutDateColor, Item.OutDate());
        // Walks the attribute kinds from akInfo to akRating in enum order, each with its own icon
        // slot. A null icon leaves its slot empty.
        for (int Kind = akInfo; Kind <= akRating; ++Kind) {
            const QImage Icon = AttributeIcon(Kind, AttributeValue(Item, Kind));
            if (!Icon.isNull())
                Painter.drawImage(Card.Icons[static_cast<std::size_t>(Kind)].topLeft(), Icon);
        }
        DrawAt(Bold, TextColor, Card.Row.left() + 12, CenteredTop(Card.Line3, BoldMetrics.height()),
               DocumentCountText(Item.List.Count()));
    }

    // The colour bar is painted last, so it covers anything drawn into its area.
    Painter.fillRect(Card.ColorBar, ColorToQColor(Item.Color()));
}
