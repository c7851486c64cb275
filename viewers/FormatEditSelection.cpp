/*
 * Keeps a selection as two points and a block flag. Get orders the points: corners for a block,
 * start and end for a stream. Text copies the selected characters out of the lines.
 */
#include "viewers/FormatEditSelection.h"

#include "platform/core/StringList.h"
#include "viewers/FormatUtils.h"

void TEditSelection::Drop(QPoint P)
{
    FromPoint = P;
    ToPoint = P;
    Block = false;
}

bool TEditSelection::Get(QPoint &A, QPoint &B) const
{
    // With nothing selected, both points are FromPoint and the result is false.
    if (!Selected()) {
        A = B = FromPoint;
        return false;
    }
    A = Block ? TopLeftPoint(FromPoint, ToPoint) : MinPoint(FromPoint, ToPoint);
    B = Block ? BottomRightPoint(FromPoint, ToPoint) : MaxPoint(FromPoint, ToPoint);
    return true;
}

bool TEditSelection::StreamContains(QPoint P) const
{
    return Selected() && !Block
           && PointInRange(MinPoint(FromPoint, ToPoint), MaxPoint(FromPoint, ToPoint), P);
}

QString TEditSelection::Text(const TStringList &Lines) const
{
    QPoint A;
    QPoint B;
    if (!Get(A, B))
        return {};
    if (!Block) {
        // Only the lines concerned are joined, not the whole text.
        QString S;
        for (int Y = A.y(); Y <= B.y() && Y < Lines.Count(); ++Y) {
            const QString Line = Lines.Strings(Y);
            const int From = Y == A.y() ? qBound(0, A.x(), int(Line.size())) : 0;
            const int To = Y == B.y() ? qBound(0, B.x(), int(Line.size())) : int(Line.size());
            S += Line.mid(From, qMax(0, To - From));
            if (Y < B.y())
                S += QStringLiteral("\r\n");
        }
        return S;
    }
    const int Width = B.x() - A.x();
    QString S;
    // Each block row is cut to the block's width and padded with blanks, e.g. width 4 from column
    // 1 of "ab" gives "b" and three blanks; rows past the last line are blank, and every row ends
    // with CR LF.
    for (int Y = A.y(); Y <= B.y(); ++Y) {
        const QString Line = Y < Lines.Count() ? Lines.Strings(Y) : QString();
        S += Line.mid(A.x(), Width).leftJustified(Width, u' ');
        S += QStringLiteral("\r\n");
    }
    return S;
}
