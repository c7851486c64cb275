#pragma once

#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTables.h"

#include <QHash>
#include <QTextBlock>
#include <QList>
#include <QPair>
#include <QTextListFormat>

#include <deque>

class QTextCursor;
class QTextDocument;
class QTextList;

// A paragraph's place in a list: old-style numbering (\pn: lists of
// neighbouring paragraphs) or a list of the list table (\ls: items may
// stand apart and still count on).
struct RtfListItem {
    enum Source { None, OldStyle, ListTable };

    Source Kind = None;
    int Override = 0;  // \lsN
    int Level = 0;     // 0 for the outermost list
    QTextListFormat Format = QTextFormat().toListFormat();  // empty for Kind None

    // The item a paragraph's properties describe.
    static RtfListItem FromParagraph(const RtfParaState &para, const RtfTables &tables);
};

// Puts blocks into Qt lists as the builder inserts them in reading order.
//
// Qt marks every item of a list changed whenever an item joins it, so a
// list of n items costs n * n to build. Bullets look the same whatever
// list they belong to: a long bulleted list is made of pieces of at most
// MaxPieceItems items, which the writer joins again. A numbered list is
// made of pieces too, each showing the items whose number it completes
// (RtfLists::PlaceOf); one of at most MaxWholeItems items that starts at 1
// is joined into one Qt list at the end, which Qt then numbers itself while
// it is edited. Qt counts every list from 1: a list that starts at another
// number stays in pieces, which show any number.
class RtfListTracker {
public:
    static constexpr int MaxPieceItems = 16;
    static constexpr int MaxWholeItems = 400;

    // Makes the cursor's block an item of its list (none for Kind None).
    void Apply(QTextCursor &cursor, const RtfListItem &item);
    // Joins the pieces of the short numbered lists.
    void Finish();

private:
    struct Sequence {
        QTextListFormat Format;
        // Bullets: the piece being filled.
        QTextList *List = nullptr;
        int Items = 0;
        // Numbers: the pieces by key, the items, the first item's number
        // and the next one's.
        int Id = 0;
        int Start = 1;
        int Next = 1;
        QHash<qint64, QTextList *> Pieces;
        QList<QTextBlock> Blocks;
    };

    int Open(const QTextListFormat &format);
    void Join(QTextCursor &cursor, Sequence &sequence);

    std::deque<Sequence> FSequences;
    QHash<QPair<int, int>, int> FOverrides;  // sequences by \ls and level
    QList<int> FOpen;                        // old-style sequences open, by level
};

namespace RtfLists {

// Where item number n of a numbered list that starts at number start goes:
// the piece that shows it, and the text that piece puts before and after
// the number Qt shows. Decimal: n = 10^k * (10q + r) with r = 1..9 is item
// r of piece (k, q), shown as q, r and k zeros. Letters: n = 26q + r is
// item r of piece q. Roman: n = 10q + r with r = 1..9 is item r of piece
// q, after the numeral of 10q (an "m" for each thousand, then the rest
// below 1000); so is n = 10q + 10 where the numeral of 10q and an "x" make
// it (XX, LX, CX). Qt would show the other multiples of ten (XL, L, XC, C,
// CD, D, CM, M) only by counting that far in one list: each is a piece of
// its own that shows its whole number as fixed text. So is 0, and so is
// every number of a piece whose first number is below start, where Qt
// would count from that first number: at most nine for each digit of the
// start in decimal, 25 in letters, nine in Roman numerals.
struct Place {
    qint64 Piece = 0;
    QString Lead;
    QString Trail;
    bool Fixed = false;  // Lead is the whole number; Qt adds none
};
Place PlaceOf(QTextListFormat::Style style, int number, int start);
// The piece of PlaceOf alone.
qint64 PieceOf(QTextListFormat::Style style, int number, int start);

// The number of a list's first item (RtfFormat::ListStart, else 1).
int StartOf(const QTextListFormat &format);

// The format of the piece of a list that shows number n; format is the
// list's own, its start number included.
QTextListFormat PieceFormat(const QTextListFormat &format, int id, int number);

// Whether list is a piece of a long numbered list, and the list's own
// format without what the piece adds.
bool IsPiece(const QTextListFormat &format);
QTextListFormat OwnFormat(const QTextListFormat &format);

// Makes block an item of piece, or of a new piece for number n where
// piece is null. An item of a piece that shows a fixed number
// (Place::Fixed) asks Qt for a numbered marker of its own, which Qt then
// draws as the piece's prefix and suffix alone.
void AddToPiece(QTextList *&piece, const QTextBlock &block, const QTextListFormat &format, int id, int number);

// Whether block is an item of a piece, or was one of a piece that shows a
// fixed number and keeps its marker in another list: edits of such items
// need Renumber.
bool IsPieceItem(const QTextBlock &block);

// A number for a new list read in pieces, unique in the session.
int NewPieceId();

// Puts every item of the pieced lists into the piece its number belongs
// to, after edits added, moved or removed items. Returns whether anything
// changed.
bool Renumber(QTextDocument &doc);

// The marker text of item number n (counted from the list's start) in a
// numbered style; empty for bullet styles.
QString NumberText(QTextListFormat::Style style, int number);

// Whether a style shows the same bullet for every item.
bool IsBullet(QTextListFormat::Style style);

// The character that old-style numbering shows for a bullet style, and
// the style that a bullet character stands for.
QChar BulletChar(QTextListFormat::Style style);
QTextListFormat::Style BulletStyle(QChar bullet);

}  // namespace RtfLists
