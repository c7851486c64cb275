#pragma once

#include "app/main/ListBox.h"

// Draws the rows of the document list: the small icon of the document's
// type, then its path shortened to fit the row. A document whose file or
// folder has gone is drawn in grey.
class TDocumentListDelegate : public TListBoxDelegate {
    Q_OBJECT

public:
    explicit TDocumentListDelegate(TListBox *List);

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;
};

// True when Path names an existing regular file or folder; never blocks.
bool DocumentExists(const QString &Path);
