#pragma once

#include "app/main/EntryCard.h"

#include "app/main/ListBox.h"
#include <QImage>

class TThemeItem;

// Draws the entry list's rows as cards (see TEntryCardLayout): the name in
// bold with the theme in blue brackets while all themes or search results
// are listed; on three-line cards the incoming date in blue, the outgoing
// date in red and the icons of the set attributes, then the number of
// documents; the colour bar, and the marker at the right of the current
// row.
class TThemeListDelegate : public TListBoxDelegate {
    Q_OBJECT

public:
    explicit TThemeListDelegate(TEntryListBox *List);

    // One line per card instead of three.
    bool SingleLine() const { return FSingleLine; }
    void SetSingleLine(bool Value) { FSingleLine = Value; }

    // The card of the row rectangle Row, measured in the list's font.
    TEntryCardLayout Layout(const QRect &Row) const;

    // The markers of the current row of one- and three-line cards.
    void SetMarkers(const QImage &Small, const QImage &Large);

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

private:
    void DrawCard(QPainter &Painter, const TEntryCardLayout &Card, const TThemeItem &Item) const;

    TEntryListBox *FEntries;

    bool FSingleLine = false;
    QImage FSmallMarker;
    QImage FLargeMarker;
};

// Whether the cards name their theme: while all themes or the results of a
// search are listed.
bool CardsShowTheme();
