#pragma once

#include "app/main/ListBox.h"

class TThemeItems;

// The text of row Row of the theme list: the theme with its number of
// entries in brackets, or the bare text for row 0 ("Alle") and for a theme
// that Items does not count.
QString ThemeRowText(const TThemeItems *Items, int Row, const QString &Text);

// Draws the rows of the theme list: a square marker, the theme in bold with
// its count, and the separator line. In search-result mode no row is
// marked and every row keeps the list's colour.
class TThemeViewDelegate : public TListBoxDelegate {
    Q_OBJECT

public:
    explicit TThemeViewDelegate(TListBox *List);

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
};
