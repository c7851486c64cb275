/*
 * Lets the pieces of a split table act as one table. A seam is an empty block flagged TableSeam
 * that lies exactly between two tables. Seams are found either by position checks or by walking
 * sibling frames. Line numbers skip seams, and a caret or selection end that lands in or across a
 * seam is moved into the fitting cell of a neighbouring piece. The list that Seams returns is
 * sorted ascending, and LineAt and LineBlock rely on that order.
 */
#include "platform/rtf/RtfTableSeams.h"

#include "platform/rtf/RtfFormat.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>

namespace {

struct Pieces {
    QTextTable *Before = nullptr;
    QTextTable *After = nullptr;
};

// The tables right before and after block, which is empty; none where
// either is missing.
Pieces TablesAround(const QTextBlock &block)
{
    // An empty block has length 1, which is just its separator; a block at position 0 has no table
    // before it.
    if (!block.isValid() || block.length() != 1 || block.position() < 1)
        return {};
    QTextCursor cursor(block);
    cursor.setPosition(block.position() - 1);
    QTextTable *before = cursor.currentTable();
    cursor.setPosition(block.position() + 1);
    QTextTable *after = cursor.currentTable();
    // Both tables must touch the block: for a block at 100, the table before must end at 99 and
    // the table after must start at 101.
    if (!before || !after || before->lastPosition() + 1 != block.position()
        || after->firstPosition() != block.position() + 1)
        return {};
    return {before, after};
}

// The pieces on either side of seam; none where block is no seam.
Pieces PiecesAround(const QTextBlock &block)
{
    if (!block.isValid() || !block.blockFormat().boolProperty(RtfFormat::TableSeam))
        return {};
    return TablesAround(block);
}

// The block numbers of the seams in frame, ascending.
void AddSeams(const QTextDocument &doc, const QTextFrame *frame, QList<int> &numbers)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (qsizetype i = 0; i < children.size(); ++i) {
        // Two pieces stand one position of a seam apart.
        const QTextFrame *before = i > 0 ? children.at(i - 1) : nullptr;
        // Two sibling frames two positions apart leave room for exactly one block between them,
        // which is the candidate seam.
        if (before && children.at(i)->firstPosition() == before->lastPosition() + 2
            && qobject_cast<const QTextTable *>(before) && qobject_cast<const QTextTable *>(children.at(i))) {
            const QTextBlock block = doc.findBlock(before->lastPosition() + 1);
            if (block.length() == 1 && block.blockFormat().boolProperty(RtfFormat::TableSeam))
                numbers.append(block.blockNumber());
        }
        AddSeams(doc, children.at(i), numbers);
    }
}

// Whether the tables first and last (after it) are pieces of one table.
bool OneTable(QTextTable *first, const QTextTable *last)
{
    // Steps from piece to piece through the seam after each one, until it reaches last or passes
    // it; a piece with no seam after it turns first into null.
    while (first && first != last && first->lastPosition() < last->firstPosition())
        first = PiecesAround(first->document()->findBlock(first->lastPosition() + 1)).After;
    return first == last;
}

// Where the caret at cursor is drawn, in document coordinates.
QPointF CaretPoint(const QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    const QRectF rect = block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const QTextLine line = layout ? layout->lineForTextPosition(cursor.positionInBlock()) : QTextLine();
    if (!line.isValid())
        return rect.topLeft();
    // x is the caret's offset within its line and y is the line's middle, so a hit test at this
    // point lands inside that line.
    return rect.topLeft() + QPointF(line.cursorToX(cursor.positionInBlock()), line.y() + line.height() / 2);
}

// The nearest place in table to point (document coordinates), brought just
// inside it; -1 where Qt finds none there.
int NearestIn(QTextTable *table, QPointF point)
{
    QAbstractTextDocumentLayout *layout = table->document()->documentLayout();
    const QRectF rect = layout->frameBoundingRect(table);
    // The point is clamped one unit short of the right and bottom edges, so the hit test stays
    // inside the table's frame.
    const QPointF inside(std::max(rect.left(), std::min(point.x(), rect.right() - 1)),
                         std::max(rect.top(), std::min(point.y(), rect.bottom() - 1)));
    const int position = layout->hitTest(inside, Qt::FuzzyHit);
    return position >= table->firstPosition() && position <= table->lastPosition() ? position : -1;
}

}  // namespace

namespace RtfTableSeams {

bool IsSeam(const QTextBlock &block)
{
    return PiecesAround(block).Before != nullptr;
}

QList<int> Seams(const QTextDocument &doc)
{
    QList<int> numbers;
    AddSeams(doc, doc.rootFrame(), numbers);
    return numbers;
}

int LineAt(const QTextDocument &doc, const QList<int> &seams, int position)
{
    const QTextBlock block = doc.findBlock(std::max(position, 0));
    const int number = block.isValid() ? block.blockNumber() : doc.blockCount() - 1;
    return number - int(std::lower_bound(seams.begin(), seams.end(), number) - seams.begin());
}

QTextBlock LineBlock(const QTextDocument &doc, const QList<int> &seams, int line)
{
    if (line < 0)
        return {};
    int number = line;
    for (const int seam : seams) {
        if (seam > number)
            break;
        ++number;
    }
    return doc.findBlockByNumber(number);
}

bool Join(QTextDocument &doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    const Pieces tables = TablesAround(block);
    // Only tables with equal column counts are joined, and an existing seam is left alone, so
    // calling this twice does no harm.
    if (!tables.Before || tables.Before->columns() != tables.After->columns() || IsSeam(block))
        return false;
    QTextBlockFormat seam;
    seam.setProperty(RtfFormat::TableSeam, true);
    QTextCursor(block).mergeBlockFormat(seam);
    return true;
}

int Past(const QTextBlock &seam, bool forward)
{
    const Pieces pieces = PiecesAround(seam);
    if (!pieces.Before)
        return seam.position();
    return forward ? pieces.After->firstPosition() : pieces.Before->lastPosition();
}

int Across(const QTextBlock &seam, const QTextCursor &from, int x)
{
    const Pieces pieces = PiecesAround(seam);
    QTextTable *table = from.currentTable();
    if (!pieces.Before || (table != pieces.Before && table != pieces.After))
        return Past(seam, from.position() < seam.position());
    const bool down = table == pieces.Before;
    QTextTable *target = down ? pieces.After : pieces.Before;
    // Going down lands in the next piece's first row and going up in the previous piece's last
    // row; the column is clamped to the target's width.
    const QTextTableCell cell = target->cellAt(down ? 0 : target->rows() - 1,
                                               std::min(table->cellAt(from).column(), target->columns() - 1));
    const QTextBlock block = down ? cell.firstCursorPosition().block() : cell.lastCursorPosition().block();
    // Laid out, so that its lines are there.
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return down ? cell.firstPosition() : cell.lastPosition();
    const QTextLine line = layout->lineAt(down ? 0 : layout->lineCount() - 1);
    // Uses the top line going down and the bottom line going up; a negative x counts as the left
    // edge.
    return block.position() + line.xToCursor(std::max(x, 0));
}

int Nearest(const QTextBlock &seam, QPointF point)
{
    const Pieces pieces = PiecesAround(seam);
    if (!pieces.Before)
        return seam.position();
    QAbstractTextDocumentLayout *layout = seam.document()->documentLayout();
    QTextTable *table = point.y() < layout->frameBoundingRect(pieces.After).top() ? pieces.Before : pieces.After;
    const int position = NearestIn(table, point);
    // When no hit lands inside the chosen piece, the caret moves past the seam toward that piece
    // instead.
    return position >= 0 ? position : Past(seam, table == pieces.After);
}

int Beside(const QTextCursor &cursor, QPointF point)
{
    const QTextBlock block = cursor.block();
    if (block.position() < 1)
        return cursor.position();
    QTextCursor before(cursor);
    before.setPosition(block.position() - 1);
    QTextTable *table = before.currentTable();
    // Only a table that ends right before this block counts, and only while point is above that
    // table's bottom edge.
    if (!table || table->lastPosition() + 1 != block.position()
        || point.y() >= block.document()->documentLayout()->frameBoundingRect(table).bottom())
        return cursor.position();
    const int position = NearestIn(table, point);
    return position >= 0 ? position : cursor.position();
}

int InPiece(const QTextCursor &from, const QTextCursor &cursor)
{
    QTextCursor anchor(cursor);
    anchor.setPosition(cursor.anchor());
    QTextTable *table = anchor.currentTable();
    if (!table)
        return cursor.position();
    const bool down = cursor.position() > cursor.anchor();
    // edge is the block just past the anchor's table when going down, or just before it when going
    // up.
    const int edge = down ? table->lastPosition() + 1 : table->firstPosition() - 1;
    // The moving end must have reached or crossed that block, and the block must be a seam;
    // otherwise the selection end stays where it is.
    if ((down ? cursor.position() < edge : cursor.position() > edge) || !IsSeam(cursor.document()->findBlock(edge)))
        return cursor.position();
    // Uses from's column when from is in the anchor's table; otherwise the last column going down,
    // or the first going up.
    const int column = from.currentTable() == table ? table->cellAt(from).column() : down ? table->columns() - 1 : 0;
    const QTextTableCell cell = table->cellAt(down ? table->rows() - 1 : 0, column);
    return down ? cell.lastPosition() : cell.firstPosition();
}

int InColumn(const QTextCursor &from, const QTextCursor &to)
{
    QTextTable *before = from.currentTable();
    QTextTable *after = to.currentTable();
    if (!before || !after || before == after)
        return to.position();
    const int column = before->cellAt(from).column();
    // Nothing needs correcting if to is already in from's column, or if the two tables are not
    // pieces of one table; OneTable takes the earlier piece first.
    if (after->cellAt(to).column() == column
        || !(from.position() < to.position() ? OneTable(before, after) : OneTable(after, before)))
        return to.position();
    // Combines from's horizontal caret place with to's vertical place, then hit tests at that
    // point.
    const QPointF point(CaretPoint(from).x(), CaretPoint(to).y());
    const int position = to.document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    QTextCursor cursor(to);
    cursor.setPosition(position);
    // The hit is kept only when it lands in to's table and in from's column.
    if (cursor.currentTable() != after || after->cellAt(cursor).column() != column)
        return to.position();
    return position;
}

}  // namespace RtfTableSeams
