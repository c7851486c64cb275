#pragma once

#include <QList>
#include <QPointF>

class QTextBlock;
class QTextCursor;
class QTextDocument;

// A long table goes into a document as tables of a few hundred rows, one
// under the other, with the empty paragraph between them that Qt hides
// (RtfDocumentBuilder): a seam. The user sees one table; these say where
// its lines are and where a caret that came to rest in a seam belongs.
namespace RtfTableSeams {

// Whether block is the hidden paragraph between two pieces of one table.
bool IsSeam(const QTextBlock &block);

// The block numbers of the seams of doc, ascending.
QList<int> Seams(const QTextDocument &doc);
// The lines of doc are its paragraphs and table cells without its seams,
// counted from 0. The line at position (the last line past the end); a
// position in a seam counts to the line after it.
int LineAt(const QTextDocument &doc, const QList<int> &seams, int position);
// The paragraph or cell of line; invalid for no such line.
QTextBlock LineBlock(const QTextDocument &doc, const QList<int> &seams, int line);

// Where the paragraph at position is an empty one between two tables of
// as many columns, which Qt hides, so that they show as one table: makes it
// a seam, so that they are one table also in the lines and in what is
// written. For the edges of what a paste put in, which may end with a table
// right before another (the rows of a piece cut and pasted back). Returns
// whether it did.
bool Join(QTextDocument &doc, int position);

// Where a caret in seam goes instead, by the way it came. Moving on:
// forward to the start of the next piece's first cell, back to the end of
// the last cell of the piece before.
int Past(const QTextBlock &seam, bool forward);
// Moving up or down from the caret from, at the horizontal place x that
// vertical moves keep (QTextCursor::verticalMovementX): into the row across
// the seam, in from's column; as Past where from is in neither piece.
int Across(const QTextBlock &seam, const QTextCursor &from, int x);
// Placed at point (document coordinates) beside a piece, where Qt puts the
// caret after it: the nearest place in the row of that piece at point.
int Nearest(const QTextBlock &seam, QPointF point);
// Placed at point beside a table, where Qt puts the caret in the paragraph
// after it: the nearest place in the row at point; cursor's place where its
// paragraph follows no table or point lies below it.
int Beside(const QTextCursor &cursor, QPointF point);

// Where the moving end of cursor's selection goes when a key took it from
// the piece of its anchor across a seam: it stops at the seam, in the row
// of that piece beside it, in the column of from (the caret before the key)
// where from is in that piece, else in the column on the side it left by;
// at the end of that cell going down, at its start going up. Elsewhere
// cursor's place.
int InPiece(const QTextCursor &from, const QTextCursor &cursor);

// After a move by a page up or down from the caret from to the caret to,
// whose steps Qt takes through a seam into the first cell beyond it: the
// place in to's row in from's column, where from is in another piece of
// to's table and in another column; else to's place.
int InColumn(const QTextCursor &from, const QTextCursor &to);

}  // namespace RtfTableSeams
