#pragma once

#include "library/Utils.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>

class QFont;
class QPainter;
class TStringList;

// Free routines that the text control, its undo list and the highlighters
// share.
//
// A text position is a QPoint with x the column and y the line, both
// 0-based. A linear offset counts the characters before a position when the
// lines are joined with CR LF after every line, so a line break counts 2.
// Columns beyond a line's end count as its end; negative columns as 0.
//
// String positions of the string routines are 1-based. PosFrom, SplitText,
// IfThen, Delay and IsKeyDown come from library/Utils.h.

// Positions and ranges.
bool PointsEqual(QPoint A, QPoint B);
// The earlier of A and B in text order (A when they are equal).
QPoint MinPoint(QPoint A, QPoint B);
// The one that MinPoint does not give (B when they are equal).
QPoint MaxPoint(QPoint A, QPoint B);
QPoint TopLeftPoint(QPoint A, QPoint B);
QPoint BottomRightPoint(QPoint A, QPoint B);
// True when P lies from A to B in text order, both ends included; A must
// not lie after B.
bool PointInRange(QPoint A, QPoint B, QPoint P);
// The linear start and length of the text from A to B; 0 and 0 when a line
// lies outside the text, a length of 0 when B's line lies above A's and a
// negative one when B lies left of A on A's line.
void PointsToRange(const TStringList &Lines, QPoint A, QPoint B, int &Start, int &Len);
// The positions of the offsets Start and Start + Len; (0, 0) for both when
// either offset lies beyond the text. An offset between the CR and the LF
// of a line break keeps the point's value from the line before.
void RangeToPoints(const TStringList &Lines, QPoint &A, QPoint &B, int Start, int Len);
// The linear offset of P; 0 when P's line lies outside the text.
int PointToOffset(const TStringList &Lines, QPoint P);
// The length of the lines joined with CR LF after every line.
int LinesTextLength(const TStringList &Lines);

// Text in lines.
//
// Inserts Text at Pos as a stream or as a column block. A block's rows are
// the CR LF separated pieces of Text; rows below the last line are dropped.
// FromPt and ToPt receive the inserted range and Pos moves to ToPt. An empty
// Text changes nothing.
void InsertLinesText(TStringList &Lines, const QString &Text, QPoint &FromPt, bool Block,
                     QPoint &Pos, QPoint &ToPt);
// Deletes from FromPt to ToPt as a stream, or the columns FromPt.x to
// ToPt.x of the lines FromPt.y to ToPt.y as a block (pass the normalised
// corners). Pos := FromPt.
void DeleteLinesText(TStringList &Lines, QPoint FromPt, QPoint ToPt, bool Block, QPoint &Pos);
// Replaces Count characters of the joined text at the 0-based Offset by
// Insert, as if the whole text were joined, edited and split again, while
// touching only the lines concerned. Offset and Count are clamped to the
// text.
void ReplaceLinesText(TStringList &Lines, int Offset, int Count, const QString &Insert);
// Breaks every line longer than Width into lines of Width characters, the
// pieces included; true when it broke any. A width below 1 breaks nothing.
bool BreakLongLines(TStringList &Lines, int Width);
// The indentation of the nearest line at or above Index that is not blank
// and indented by at most MaxIndent; 0 when there is none.
int GetIndent(const TStringList &Lines, int Index, int MaxIndent);

// Line splitting as the string list does it: CR, LF or CR LF end a line; a
// final break adds no empty line.
QStringList SplitLines(QStringView Text);
// The rows of a block text: the pieces between CR LF pairs; a final CR LF
// adds no empty row.
QStringList SplitBlockRows(const QString &Text);
// Text with every line break (CR, LF or CR LF) written as CR LF.
QString AdjustLineBreaks(QStringView Text);

// Words. Pos is a caret column; characters outside the line count as word
// delimiters, negative columns as 0.
bool IsWordDelimiter(QChar C);
// True when the character at 1-based Index of S is a delimiter, or Index
// lies outside S.
bool IsDelimiterAt(QStringView S, int Index);
// The column where the word left of Pos begins.
int PrevWordPos(const QString &S, int Pos);
// The column for a move one word to the right.
int NextWordPos(const QString &S, int Pos);
// The word around Pos as columns.
void GetWordBounds(const QString &S, int Pos, int &WordStart, int &WordEnd);

// Strings, bits and numbers.
// The largest position p <= Limit where Sub occurs in S; 0 when none.
int LastPos(int Limit, const QString &S, const QString &Sub);
// S without Count characters from Index.
QString DeleteStr(const QString &S, int Index, int Count);
// Sub inserted before character Index of S.
QString InsertStr(const QString &S, const QString &Sub, int Index);
// S with every character below code 32 replaced by a blank.
QString ReplaceControlChars(const QString &S);
// S without its trailing characters of code 32 or below.
QString TrimRightBlanks(const QString &S);
// Bits 0 to 31; other bit numbers read false and change nothing.
bool IsBitSet(int Value, int Bit);
int SetBit(int Value, int Bit, bool On);
// Base raised to Exponent by repeated squaring; 1 / Base^-Exponent for a
// negative exponent.
double IntPower(int Exponent, double Base);
// The smallest and the largest of the values; 0 for none.
int MinIntOf(std::initializer_list<int> Values);
int MaxIntOf(std::initializer_list<int> Values);

// Fonts and drawing.
bool IsProportionalFont(const QFont &Font);
void LineBetween(QPainter &Canvas, int X1, int Y1, int X2, int Y2);
