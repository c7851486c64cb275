/*
 * Treats a TStringList as one text in which every line is followed by a two-character CR LF, so
 * offsets count 2 per line. Points of (column, line) convert to and from such offsets, and
 * ReplaceLinesText splices text at an offset by rebuilding only the lines it touches; the insert
 * and delete helpers build on it or edit block columns line by line. The rest are word moves over
 * a fixed delimiter set, string helpers whose Index counts from 1, and small bit and numeric
 * helpers.
 */
#include "viewers/FormatUtils.h"

#include "platform/core/StringList.h"

#include <QFontInfo>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Above this many inserted or deleted lines a list is rebuilt in one go
// instead of line by line.
constexpr int RebuildThreshold = 32;

const QString CRLF = QStringLiteral("\r\n");

int LineLength(const TStringList &Lines, int Index)
{
    return static_cast<int>(Lines.Strings(Index).size());
}

int ClampColumn(int X, int Length)
{
    return std::clamp(X, 0, Length);
}

bool ValidLine(const TStringList &Lines, int Y)
{
    return Y >= 0 && Y < Lines.Count();
}

// The offset where line Index begins.
int LineStart(const TStringList &Lines, int Index)
{
    int Result = 0;
    for (int i = 0; i < Index; ++i)
        Result += LineLength(Lines, i) + 2;
    return Result;
}

QString PadRight(const QString &S, int Width)
{
    return S.size() < Width ? S + QString(Width - S.size(), u' ') : S;
}

// Replaces Count lines from index From by NewLines, with one change event.
void ReplaceLineRange(TStringList &Lines, int From, int Count, const QStringList &NewLines)
{
    const int NewCount = static_cast<int>(NewLines.size());
    // A large change in line count builds a new list and assigns it, keeping the Objects of
    // untouched lines; new lines carry none.
    if (std::abs(NewCount - Count) > RebuildThreshold) {
        TStringList Result;
        for (int i = 0; i < From; ++i)
            Result.Add(Lines.Strings(i), Lines.Objects(i));
        for (const QString &S : NewLines)
            Result.Add(S);
        for (int i = From + Count; i < Lines.Count(); ++i)
            Result.Add(Lines.Strings(i), Lines.Objects(i));
        Lines.Assign(Result);
        return;
    }
    Lines.BeginUpdate();
    const int Common = std::min(Count, NewCount);
    for (int k = 0; k < Common; ++k)
        if (Lines.Strings(From + k) != NewLines[k])
            Lines.SetStrings(From + k, NewLines[k]);
    for (int k = Common; k < NewCount; ++k)
        Lines.Insert(From + k, NewLines[k]);
    // Deleting always at From + Common works because each delete moves the next surplus line into
    // that index.
    for (int k = Common; k < Count; ++k)
        Lines.Delete(From + Common);
    Lines.EndUpdate();
}

constexpr std::array<char16_t, 34> Delimiters = {
    u' ', u'<', u'>', u'|', u',', u';', u'.', u':', u'-', u'#', u'\'', u'+',
    u'*', u'~', u'^', u'\u00B0', u'!', u'"', u'\u00A7', u'$', u'%', u'&', u'/', u'(',
    u')', u'[', u']', u'{', u'}', u'=', u'?', u'\\', u'\u00B4', u'`'};

}  // namespace

bool PointsEqual(QPoint A, QPoint B)
{
    return A == B;
}

QPoint MinPoint(QPoint A, QPoint B)
{
    // Orders by line, then column; on equal points MinPoint gives A and MaxPoint gives B.
    if (A.y() != B.y())
        return A.y() < B.y() ? A : B;
    return A.x() <= B.x() ? A : B;
}

QPoint MaxPoint(QPoint A, QPoint B)
{
    if (A.y() != B.y())
        return A.y() < B.y() ? B : A;
    return A.x() <= B.x() ? B : A;
}

QPoint TopLeftPoint(QPoint A, QPoint B)
{
    return {std::min(A.x(), B.x()), std::min(A.y(), B.y())};
}

QPoint BottomRightPoint(QPoint A, QPoint B)
{
    return {std::max(A.x(), B.x()), std::max(A.y(), B.y())};
}

bool PointInRange(QPoint A, QPoint B, QPoint P)
{
    // Both ends count as inside; A is taken to be the earlier point.
    if (A.y() == B.y())
        return P.y() == A.y() && A.x() <= P.x() && P.x() <= B.x();
    return (P.y() == A.y() && P.x() >= A.x()) || (P.y() > A.y() && P.y() < B.y())
           || (P.y() == B.y() && P.x() <= B.x());
}

void PointsToRange(const TStringList &Lines, QPoint A, QPoint B, int &Start, int &Len)
{
    Start = 0;
    Len = 0;
    if (!ValidLine(Lines, A.y()) || !ValidLine(Lines, B.y()))
        return;
    const int LengthA = LineLength(Lines, A.y());
    // Columns are clamped into their lines. Example: lines "abc" and "de", A (1,0), B (1,1): Start
    // 1, Len 3 - 1 + 2 + 1 = 5, covering "bc", CR LF and "d". B on a line above A leaves Len 0.
    const int AX = ClampColumn(A.x(), LengthA);
    Start = LineStart(Lines, A.y()) + AX;
    if (A.y() == B.y()) {
        Len = ClampColumn(B.x(), LengthA) - AX;
    } else if (B.y() > A.y()) {
        Len = LengthA - AX + 2;
        for (int i = A.y() + 1; i < B.y(); ++i)
            Len += LineLength(Lines, i) + 2;
        Len += ClampColumn(B.x(), LineLength(Lines, B.y()));
    }
}

void RangeToPoints(const TStringList &Lines, QPoint &A, QPoint &B, int Start, int Len)
{
    A = QPoint(0, 0);
    B = QPoint(0, 0);
    const int Total = LinesTextLength(Lines);
    if (Start > Total || Start + Len > Total)
        return;
    int P = 0;
    const int Count = Lines.Count();
    for (int i = 0; i < Count; ++i) {
        const int L = LineLength(Lines, i);
        // Adds 2 after every line but the last; an offset at a line's end maps to that line's end
        // column, and the scan stops at B's line.
        if (P <= Start && Start <= P + L)
            A = QPoint(Start - P, i);
        if (P <= Start + Len && Start + Len <= P + L) {
            B = QPoint(Start + Len - P, i);
            break;
        }
        P += L + (i < Count - 1 ? 2 : 0);
    }
}

int PointToOffset(const TStringList &Lines, QPoint P)
{
    if (!ValidLine(Lines, P.y()))
        return 0;
    return LineStart(Lines, P.y()) + ClampColumn(P.x(), LineLength(Lines, P.y()));
}

int LinesTextLength(const TStringList &Lines)
{
    return LineStart(Lines, Lines.Count());
}

void ReplaceLinesText(TStringList &Lines, int Offset, int Count, const QString &Insert)
{
    const int Total = LinesTextLength(Lines);
    // Offset and Count are clamped into the text, so an overshooting Count just reaches the end.
    Offset = std::clamp(Offset, 0, Total);
    Count = std::clamp(Count, 0, Total - Offset);
    if (Count == 0 && Insert.isEmpty())
        return;
    const int End = Offset + Count;
    const int LineCount = Lines.Count();
    // First: the line that holds Offset (LineCount at the very end); Last:
    // the line that holds End.
    int First = LineCount;
    int FirstStart = Total;
    int Last = LineCount - 1;
    int P = 0;
    for (int i = 0; i < LineCount; ++i) {
        const int Next = P + LineLength(Lines, i) + 2;
        if (First == LineCount && Offset < Next) {
            First = i;
            FirstStart = P;
        }
        if (End < Next) {
            Last = i;
            break;
        }
        P = Next;
    }
    // Example: lines "abc" and "de", Offset 2, Count 3, Insert "X": First 0, Last 1, Region holds
    // both lines with their CR LF, Edited is "abXde" plus CR LF, so the two lines become one. At
    // an Offset equal to the total, First is past Last, Region is empty and Insert's lines are
    // appended.
    QString Region;
    for (int i = First; i <= Last; ++i)
        Region += Lines.Strings(i) + CRLF;
    const QString Edited =
        Region.left(Offset - FirstStart) + Insert + Region.mid(End - FirstStart);
    ReplaceLineRange(Lines, First, std::max(Last - First + 1, 0), SplitLines(Edited));
}

void InsertLinesText(TStringList &Lines, const QString &Text, QPoint &FromPt, bool Block,
                     QPoint &Pos, QPoint &ToPt)
{
    if (Text.isEmpty())
        return;
    Pos.setX(std::max(Pos.x(), 0));
    FromPt = Pos;
    ToPt = Pos;
    if (Block) {
        if (!ValidLine(Lines, Pos.y()))
            return;
        const QStringList Rows = SplitBlockRows(Text);
        // Rows beyond the last line are dropped; each row lands at column Pos.x on its line,
        // padded as needed.
        const int Last = std::min(static_cast<int>(Rows.size()) + Pos.y() - 1, Lines.Count() - 1);
        Lines.BeginUpdate();
        for (int y = Pos.y(); y <= Last; ++y) {
            const QString &Row = Rows[y - Pos.y()];
            const QString Line = PadRight(Lines.Strings(y), Pos.x());
            Lines.SetStrings(y, TrimRightBlanks(InsertStr(Line, Row, Pos.x() + 1)));
            if (y == Last)
                ToPt = QPoint(Pos.x() + static_cast<int>(Row.size()), y);
        }
        Lines.EndUpdate();
        Pos = ToPt;
        return;
    }
    // A stream insert past a line's end pads the line so the text starts at Pos.x; a Pos on no
    // line inserts at the start of the text.
    if (ValidLine(Lines, Pos.y())) {
        const QString Line = Lines.Strings(Pos.y());
        if (Line.size() < Pos.x())
            Lines.SetStrings(Pos.y(), PadRight(Line, Pos.x()));
    } else {
        FromPt = QPoint(0, 0);
    }
    const int Offset = PointToOffset(Lines, FromPt);
    ReplaceLinesText(Lines, Offset, 0, Text);
    // The end of the inserted text: its line breaks move it down, the text
    // after its last break gives the column.
    int Breaks = 0;
    int Tail = 0;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        if (C == u'\r' || C == u'\n') {
            if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
            ++Breaks;
            Tail = 0;
        } else {
            ++Tail;
        }
    }
    // Example: "ab", CR LF, "cd" inserted at (3,5) has one break and a tail of 2, so ToPt is
    // (2,6).
    ToPt = Breaks == 0 ? QPoint(FromPt.x() + Tail, FromPt.y()) : QPoint(Tail, FromPt.y() + Breaks);
    Pos = ToPt;
}

void DeleteLinesText(TStringList &Lines, QPoint FromPt, QPoint ToPt, bool Block, QPoint &Pos)
{
    Pos = FromPt;
    if (Block) {
        // Removes columns FromPt.x up to ToPt.x on each line from FromPt.y to ToPt.y that exists;
        // with no width the lines are only trimmed of trailing blanks.
        const int First = std::max(FromPt.y(), 0);
        const int Last = std::min(ToPt.y(), Lines.Count() - 1);
        const int Column = std::max(FromPt.x(), 0);
        const int Width = ToPt.x() - Column;
        Lines.BeginUpdate();
        for (int y = First; y <= Last; ++y) {
            const QString Line = Lines.Strings(y);
            Lines.SetStrings(y, TrimRightBlanks(Width > 0 ? DeleteStr(Line, Column + 1, Width) : Line));
        }
        Lines.EndUpdate();
        return;
    }
    int Start = 0;
    int Len = 0;
    // A range crossing lines also removes their breaks, joining the lines.
    PointsToRange(Lines, FromPt, ToPt, Start, Len);
    if (Len > 0)
        ReplaceLinesText(Lines, Start, Len, QString());
}

bool BreakLongLines(TStringList &Lines, int Width)
{
    if (Width < 1)
        return false;
    // When no line exceeds Width, false comes back without touching the list.
    int First = 0;
    while (First < Lines.Count() && LineLength(Lines, First) <= Width)
        ++First;
    if (First == Lines.Count())
        return false;
    TStringList Result;
    for (int i = 0; i < Lines.Count(); ++i) {
        const QString Line = Lines.Strings(i);
        if (Line.size() <= Width) {
            Result.Add(Line, Lines.Objects(i));
            continue;
        }
        // With Width 3, "abcdefg" becomes "abc", "def" and "g"; only the first piece keeps the
        // line's object.
        Result.Add(Line.left(Width), Lines.Objects(i));
        for (qsizetype p = Width; p < Line.size(); p += Width)
            Result.Add(Line.mid(p, Width));
    }
    Lines.Assign(Result);
    return true;
}

int GetIndent(const TStringList &Lines, int Index, int MaxIndent)
{
    // Walks up from Index to the nearest non-blank line whose leading run of characters up to code
    // 32 is at most MaxIndent and gives that run's length; deeper lines are skipped, and 0 when
    // none qualifies.
    for (int i = std::min(Index, Lines.Count() - 1); i >= 0; --i) {
        const QString Line = Lines.Strings(i);
        qsizetype Lead = 0;
        while (Lead < Line.size() && Line[Lead].unicode() <= 32)
            ++Lead;
        if (Lead == Line.size())
            continue;
        if (Lead <= MaxIndent)
            return static_cast<int>(Lead);
    }
    return 0;
}

QStringList SplitLines(QStringView Text)
{
    QStringList Result;
    const qsizetype n = Text.size();
    qsizetype Start = 0;
    // A CR, an LF or a CR LF pair each end a line: "a" CR LF LF "b" gives "a", "" and "b". A final
    // break adds no empty line.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar C = Text[i];
        if (C != u'\r' && C != u'\n')
            continue;
        Result.append(Text.mid(Start, i - Start).toString());
        if (C == u'\r' && i + 1 < n && Text[i + 1] == u'\n')
            ++i;
        Start = i + 1;
    }
    if (Start < n)
        Result.append(Text.mid(Start).toString());
    return Result;
}

QStringList SplitBlockRows(const QString &Text)
{
    // Only CR LF separates rows; the empty piece after a final CR LF, or the one piece of empty
    // text, is removed.
    QStringList Rows = Text.split(CRLF);
    if (Text.isEmpty() || Text.endsWith(CRLF))
        Rows.removeLast();
    return Rows;
}

QString AdjustLineBreaks(QStringView Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar C = Text[i];
        if (C == u'\r' || C == u'\n') {
            if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
                ++i;
            Result += CRLF;
        } else {
            Result += C;
        }
    }
    return Result;
}

bool IsWordDelimiter(QChar C)
{
    return std::find(Delimiters.begin(), Delimiters.end(), C.unicode()) != Delimiters.end();
}

bool IsDelimiterAt(QStringView S, int Index)
{
    // Positions before the first or after the last character count as delimiters, so the text's
    // edges bound words.
    return Index < 1 || Index > S.size() || IsWordDelimiter(S[Index - 1]);
}

int PrevWordPos(const QString &S, int Pos)
{
    // Example "ab cd", Pos 5: no delimiter to skip, the word loop stops at 3, where "cd" starts.
    int i = std::clamp(Pos, 0, static_cast<int>(S.size()));
    while (i > 0 && IsDelimiterAt(S, i))
        --i;
    while (i > 0 && !IsDelimiterAt(S, i))
        --i;
    return i;
}

int NextWordPos(const QString &S, int Pos)
{
    const int Length = static_cast<int>(S.size());
    if (Pos >= Length)
        return Length;
    // Example "ab cd", Pos 1: the word loop runs past "b" and stops after the space, at 3; a Pos
    // at or past the end gives the length.
    int i = std::max(Pos, 0);
    while (i != Length && IsDelimiterAt(S, std::max(i, 1)))
        ++i;
    if (i > 0)
        while (i != Length && !IsDelimiterAt(S, i))
            ++i;
    return i;
}

void GetWordBounds(const QString &S, int Pos, int &WordStart, int &WordEnd)
{
    const int Length = static_cast<int>(S.size());
    Pos = std::clamp(Pos, 0, Length);
    // Example "ab cd", Pos 4: WordStart 3 and WordEnd 5, the 0-based half-open bounds of "cd"; Pos
    // 3, just after the space, steps to 4 and gives the same word.
    if (IsDelimiterAt(S, Pos) && !IsDelimiterAt(S, Pos + 1)) {
        ++Pos;
    } else {
        while (IsDelimiterAt(S, Pos) && IsDelimiterAt(S, Pos + 1)) {
            if (Pos < 1) {
                Pos = Length;
                break;
            }
            --Pos;
        }
    }
    WordStart = 0;
    for (int p = std::min(Pos, Length); p >= 1; --p)
        if (IsWordDelimiter(S[p - 1])) {
            WordStart = p;
            break;
        }
    WordEnd = Length;
    for (int p = std::max(Pos, 1); p <= Length; ++p)
        if (IsWordDelimiter(S[p - 1])) {
            WordEnd = p;
            break;
        }
    // When the end scan stopped on a delimiter, WordEnd moves back onto it, leaving it outside the
    // word.
    if (WordEnd >= 1 && IsWordDelimiter(S[WordEnd - 1]))
        --WordEnd;
}

int LastPos(int Limit, const QString &S, const QString &Sub)
{
    int Result = 0;
    // Keeps the last match PosFrom reports that is not past Limit; 0 when the first is 0 or beyond
    // Limit.
    int P = PosFrom(1, S, Sub);
    while (P > 0 && P <= Limit) {
        Result = P;
        P = PosFrom(P + 1, S, Sub);
    }
    return Result;
}

QString DeleteStr(const QString &S, int Index, int Count)
{
    // An Index outside the string or a Count of 0 or less returns S unchanged; a Count past the
    // end cuts to the end. DeleteStr("abcdef", 2, 3) gives "aef".
    if (Index < 1 || Index > S.size() || Count <= 0)
        return S;
    return S.left(Index - 1) + S.mid(Index - 1 + std::min<qsizetype>(Count, S.size()));
}

QString InsertStr(const QString &S, const QString &Sub, int Index)
{
    // Index is clamped, so 0 or less inserts in front and past the end appends.
    const qsizetype At = std::clamp<qsizetype>(Index - 1, 0, S.size());
    return S.left(At) + Sub + S.mid(At);
}

QString ReplaceControlChars(const QString &S)
{
    QString Result = S;
    for (QChar &C : Result)
        if (C.unicode() < 32)
            C = u' ';
    return Result;
}

QString TrimRightBlanks(const QString &S)
{
    qsizetype n = S.size();
    // Any character up to code 32, control characters included, counts as blank.
    while (n > 0 && S[n - 1].unicode() <= 32)
        --n;
    return S.left(n);
}

bool IsBitSet(int Value, int Bit)
{
    if (Bit < 0 || Bit > 31)
        return false;
    // The unsigned shift lets bit 31 be read on negative values; a bit outside 0 to 31 reads as
    // clear.
    return (static_cast<quint32>(Value) >> Bit) & 1u;
}

int SetBit(int Value, int Bit, bool On)
{
    if (Bit < 0 || Bit > 31)
        return Value;
    const quint32 Mask = 1u << Bit;
    const quint32 V = static_cast<quint32>(Value);
    return static_cast<int>(On ? V | Mask : V & ~Mask);
}

double IntPower(int Exponent, double Base)
{
    // Square and multiply over the exponent's bits: 3 to the 5th (binary 101) gives 3 times 81 =
    // 243. A negative exponent gives the reciprocal; long long keeps negating the smallest int
    // from overflowing.
    long long e = Exponent;
    const bool Negative = e < 0;
    if (Negative)
        e = -e;
    double Result = 1.0;
    double Square = Base;
    while (e > 0) {
        if (e & 1)
            Result *= Square;
        Square *= Square;
        e >>= 1;
    }
    return Negative ? 1.0 / Result : Result;
}

int MinIntOf(std::initializer_list<int> Values)
{
    return Values.size() == 0 ? 0 : std::min(Values);
}

int MaxIntOf(std::initializer_list<int> Values)
{
    return Values.size() == 0 ? 0 : std::max(Values);
}

bool IsProportionalFont(const QFont &Font)
{
    // QFontInfo reports on the font actually matched for Font.
    return !QFontInfo(Font).fixedPitch();
}

void LineBetween(QPainter &Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.drawLine(X1, Y1, X2, Y2);
}
