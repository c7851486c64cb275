#pragma once

#include "app/main/ListBox.h"

#include <QFontMetrics>
#include <QModelIndex>

// The text of a row of the theme list's model: the theme with its number
// of entries in brackets, or the bare text for row 0 ("Alle") and for a
// theme that is not counted. A theme too long for Width pixels in Metrics
// ends in "…" before its count.
QString ThemeRowText(const QModelIndex &Index, const QFontMetrics &Metrics, int Width);

// Draws the rows of the theme list: a square marker, the theme in bold with
// its count, and the separator line. In search-result mode no row is
// marked and every row keeps the list's colour.
class TThemeViewDelegate : public TListBoxDelegate {
    Q_OBJECT

public:
    explicit TThemeViewDelegate(TListBox *List);

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
};
