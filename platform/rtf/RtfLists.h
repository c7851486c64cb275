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
    QTextListFormat Format;

    // The item a paragraph's properties describe.
    static RtfListItem FromParagraph(const RtfParaState &para, const RtfTables &tables);
};

// Puts blocks into Qt lists as the builder inserts them in reading order.
class RtfListTracker {
public:
    // Makes the cursor's block an item of its list (none for Kind None).
    void Apply(QTextCursor &cursor, const RtfListItem &item);

private:
    QHash<QPair<int, int>, QTextList *> FOverrides;   // by \ls and level
    QList<QPair<QTextListFormat, QTextList *>> FOpen; // numbering lists open, by level
};

namespace RtfLists {

// The marker text of item number n (counted from the list's start) in a
// numbered style; empty for bullet styles.
QString NumberText(QTextListFormat::Style style, int number);

// The character that old-style numbering shows for a bullet style, and
// the style that a bullet character stands for.
QChar BulletChar(QTextListFormat::Style style);
QTextListFormat::Style BulletStyle(QChar bullet);

}  // namespace RtfLists
