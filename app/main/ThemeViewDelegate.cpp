/*
 * Paints the theme list's rows: a background, the theme name in bold with its count, a small
 * square marker at the left and a light line at the bottom. ThemeRowText keeps the count suffix
 * whole and shortens only the name. In search-result mode, the global ThemeItems state turns off
 * both the row highlight and the selected marker colour.
 */
#include "app/main/ThemeViewDelegate.h"

#include "app/main/ListBox.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr TColor MarkerSelected = 0xDE975C;
constexpr TColor MarkerOther = 0xC0C0C0;
constexpr TColor MarkerFrame = 0x808080;

}  // namespace

QString ThemeRowText(const QModelIndex &Index, const QFontMetrics &Metrics, int Width)
{
    const QVariant Count = Index.data(TThemeNamesModel::CountRole);
    // A row without a count value gets no suffix, and the name gets the whole width.
    const QString Suffix = Count.isValid() ? QStringLiteral(" (") + QString::number(Count.toInt()) + u')' : QString();
    // Room is clamped at zero. With Width 100 and a suffix 30 wide, the name gets 70; a suffix
    // wider than Width leaves the name no room, and the suffix is still appended whole.
    const int Room = std::max(0, Width - Metrics.horizontalAdvance(Suffix));
    return Metrics.elidedText(Index.data().toString(), Qt::ElideRight, Room) + Suffix;
}

TThemeViewDelegate::TThemeViewDelegate(TListBox *List) : TListBoxDelegate(List)
{
}

void TThemeViewDelegate::paint(QPainter *Painter, const QStyleOptionViewItem &Option,
                               const QModelIndex &Index) const
{
    const QRect Row = Option.rect;
    const int Left = Row.left();
    const int Top = Row.top();
    const int Height = Row.height();
    const bool SearchMode = ThemeItems && ThemeItems->Theme() == SearchResultTheme;
    const bool Selected = Option.state.testFlag(QStyle::State_Selected);
    const QColor ListColor = ColorToQColor(List()->Color());
    const QColor Back = SearchMode ? ListColor
                                   : RowBackground(Index.row() == List()->ItemIndex(), Selected,
                                                   List()->hasFocus(), ListColor);
    Painter->save();
    Painter->fillRect(Row, Back);

    QFont Font = List()->font();
    Font.setBold(true);
    Painter->setFont(Font);
    Painter->setPen(List()->palette().color(QPalette::Text));
    const QFontMetrics Metrics(Font);
    // Centres the text vertically by the bold font's height, then draws on the baseline, which
    // lies one ascent lower.
    const int TextTop = Top + (Height - Metrics.height()) / 2;
    Painter->setClipRect(Row);
    // Text starts 16 pixels in, past the marker that runs from 2 to 12; the width passed on leaves
    // out those 16 pixels and 2 more at the right.
    Painter->drawText(Left + 16, TextTop + Metrics.ascent(),
                      ThemeRowText(Index, Metrics, Row.width() - 16 - 2));

    // The 10 x 10 marker is centred vertically: a row 24 high puts its top 7 below the row's top.
    const QRect Marker(Left + 2, Top + (Height - 10) / 2, 10, 10);
    Painter->fillRect(Marker, ColorToQColor(Selected && !SearchMode ? MarkerSelected : MarkerOther));
    Painter->setPen(ColorToQColor(MarkerFrame));
    Painter->drawRect(Marker.adjusted(0, 0, -1, -1));

    Painter->setPen(ColorToQColor(cl3DLight));
    Painter->drawLine(Left, Row.bottom(), Row.right(), Row.bottom());
    Painter->restore();
}
