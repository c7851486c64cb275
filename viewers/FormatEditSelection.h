#pragma once

#include <QPoint>
#include <QString>

class TStringList;

// The selection of a text control: a stream from FromPoint to ToPoint in
// text order, or a column block between the two points as corners.
struct TEditSelection {
    // Where the selection began and where its moving end is now.
    QPoint FromPoint;
    QPoint ToPoint;
    bool Block = false;

    bool Selected() const { return FromPoint != ToPoint; }
    // Both points at P, no block.
    void Drop(QPoint P);
    // The normalised selection: the earlier and the later point of a
    // stream, the top-left and bottom-right corners of a block; false
    // without a selection (A and B are then both FromPoint).
    bool Get(QPoint &A, QPoint &B) const;
    // True when P lies within a stream selection, both ends included.
    bool StreamContains(QPoint P) const;
    // The selected text: a stream's characters with CR LF between lines; a
    // block's rows padded with blanks to the block's width, each followed
    // by CR LF. Empty without a selection.
    QString Text(const TStringList &Lines) const;
};
