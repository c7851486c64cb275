#pragma once

#include "platform/rtf/RtfState.h"
#include "platform/rtf/RtfTables.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QTextListFormat>

class QTextCursor;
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
// MaxPieceItems items, which the writer joins again. Numbered lists stay
// whole: Qt shows an item's place in its own list as its number, and only
// a list's blocks joining it one by one give it places. Qt's own importers
// (QTextDocument::setHtml of an <ol>) take as long for the same list.
class RtfListTracker {
public:
    static constexpr int MaxPieceItems = 16;

    // Makes the cursor's block an item of its list (none for Kind None).
    void Apply(QTextCursor &cursor, const RtfListItem &item);

private:
    struct Piece {
        QTextList *List = nullptr;
        int Items = 0;
    };

    // Adds the cursor's block to the list piece is part of, or starts a
    // new piece (a new list when piece has none yet).
    static void Join(QTextCursor &cursor, Piece &piece, const QTextListFormat &format);

    QHash<QPair<int, int>, Piece> FOverrides;    // by \ls and level
    QList<QPair<QTextListFormat, Piece>> FOpen;  // numbering lists open, by level
};

namespace RtfLists {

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
