#pragma once

#include <QString>

class QWidget;
class TStringList;

// Small string, path, message-box and system helpers. Character positions
// are 1-based, as in the texts and tables that use them; lengths count
// UTF-16 code units.

// The answers of QuestionBox.
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Asks Text, shown as plain text, with Yes and No buttons, no icon, the
// application's title as caption and Wnd as owner; gives IDYES or IDNO.
int QuestionBox(QWidget *Wnd, const QString &Text);

// Processes the application's events until more than Ms milliseconds have
// passed.
void Delay(unsigned Ms);

// A control text "caption|hint": the text before the first "|" (all of S
// without one) and the text after it (empty without one).
QString GetCaptionPart(const QString &S);
QString GetHintPart(const QString &S);

// S reduced to an integer literal: digits, and a sign only in front; "0"
// when nothing but a sign or nothing at all is left.
QString CleanIntStr(const QString &S);
// S reduced to the hexadecimal digits in their own letter case; "0" when
// none is left.
QString CleanHexStr(const QString &S);

// Replaces the lines of List by the pieces of Text between the Delimiters.
// Leading and inner empty pieces count, a trailing empty piece does not;
// the search for the next delimiter starts one character after the start
// of the previous one.
void SplitText(const QString &Text, const QString &Delimiter, TStringList &List);

// The position of the first Sub in S at or after Start (below 1 counts as
// 1); 0 when there is none or Sub is empty.
int PosFrom(int Start, const QString &S, const QString &Sub);

// Path with and without one trailing "/"; the root "/" stays as it is.
QString IncludeTrailingSlash(const QString &Path);
QString ExcludeTrailingSlash(const QString &Path);

// S without the Sub.size() characters from Pos; Sub gives only the length.
QString DeleteSubAt(const QString &S, const QString &Sub, int Pos);

// S without the first Ch, or without every Ch when All holds.
QString RemoveChar(const QString &S, QChar Ch, bool All);

int IfThen(bool Condition, int ATrue, int AFalse);
double IfThen(bool Condition, double ATrue, double AFalse);
QString IfThen(bool Condition, const QString &ATrue, const QString &AFalse);

// True when the key (a Qt::Key value) is held down at the moment.
bool IsKeyDown(int Key);

// True when neither Control nor any of its parents has been hidden; true
// for null.
bool ControlAndParentsVisible(const QWidget *Control);

// The system's folder of shared data.
QString GetWindowsDir();
// The owner and organisation the system is registered to; empty when
// unknown.
QString GetRegisteredOwner();
QString GetRegisteredOrganization();
// The version of FileName as four numbers joined by "."; only this
// program's executable carries one, every other file gives "".
QString GetFileVersionStr(const QString &FileName);

// The primary screen's pixels per millimetre, measured on first use; 0 when
// the screen does not tell its physical size.
double ScreenPixelsPerMMX();
double ScreenPixelsPerMMY();
