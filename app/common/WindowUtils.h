#pragma once

#include "platform/core/Colors.h"

#include <QDate>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QFontMetrics;
class QTextEdit;
class QWidget;

// Plain routines that the organiser's windows share. None keeps state,
// except the cache of file-type icons.

// The pixel width of a text as some font draws it.
using TTextWidthFunc = std::function<int(const QString &Text)>;

// Path without its trailing "/", with folders after the first "/" replaced
// one by one by "../" until the text is no wider than MaxWidth or only the
// file name is left after the last "/".
QString ShortenPathToWidth(const TTextWidthFunc &TextWidth, const QString &Path, int MaxWidth);
QString ShortenPathToWidth(const QFontMetrics &Metrics, const QString &Path, int MaxWidth);

// The commands of the documents' context menu, by their Command number.
enum TDocumentCommand { dcOpen, dcOpenFolder, dcCopyPath };

// Shows the documents' context menu at (X, Y) in Wnd's coordinates (the
// screen's when Wnd is null) for those Files that exist: each is a name
// relative to Folder, or a full path when Folder is empty. When a command
// is chosen, Command and Verb ("open", "openfolder", "copypath") tell which,
// and the result tells whether it was carried out. Without existing files
// no menu opens and the result is false; so it is when the menu is left
// without a choice, and then Command and Verb keep their values. A Folder
// that does not exist raises EInOutError.
bool ShowShellContextMenu(QWidget *Wnd, int X, int Y, const QString &Folder, const QStringList &Files,
                          int &Command, QString &Verb);
// The same for full paths: files of one folder are passed by name with that
// folder, files of several folders by their full paths.
bool ShowFilesContextMenu(QWidget *Wnd, int X, int Y, const QStringList &Files, int &Command,
                          QString &Verb);

// The index of the small icon of FileName's type in the program's icon
// list (-1 for an empty name); GetSystemIcon gives the icon of an index (a
// null icon for an unknown index). A missing file gets the icon of its
// name's type.
int GetSystemIconIndex(const QString &FileName);
QIcon GetSystemIcon(int Index);

// Fills NameCombo with the installed font families, sorted, and selects in
// NameCombo the family and in SizeCombo the point size (from the items the
// caller gave it) of Control's font, or of FontName and Size; -1 when
// absent.
void InitFontCombos(QComboBox *NameCombo, QComboBox *SizeCombo, const QWidget *Control);
void InitFontCombosByName(QComboBox *NameCombo, QComboBox *SizeCombo, const QString &FontName,
                          int Size);

// The font styles that marking adds; styles already present stay.
struct TMarkStyle {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
};

// Gives every occurrence of Text as a whole word in the same letter case
// the colour Color and adds Style. The cursor is left at the end of the
// last occurrence, or at the start when there was none.
void MarkRichEditText(QTextEdit *RichEdit, const QString &Text, TColor Color, const TMarkStyle &Style);

// The screen's logical pixels per inch (96 without a screen) and the scale
// in percent of 96 dpi, halves rounded to even.
int GetScreenDpi();
int ScalePercentOfDpi(int Dpi);
int GetScalePercent();

// White for dark colours (luminance 0.30 R + 0.59 G + 0.11 B up to and
// including 128), black for light ones; system colours are resolved.
TColor GetContrastColor(TColor Color);

int MonthOfDate(const QDate &Date);
int YearOfDate(const QDate &Date);
// Monday 1 .. Sunday 7.
int DayOfTheWeekMon(const QDate &Date);

// Value with its bits Start .. Start + Count - 1 (Start counts from 1) set
// to the low Count bits of Bits; bits beyond the 32 of Value are left out.
int SetBitField(int Value, int Bits, int Start, int Count);

// Inserts the picture of FileName at the cursor in its own size, with the
// file name as its alternative text. False, and nothing inserted, when the
// editor is read-only or the file is missing or no readable picture.
bool RichEditInsertImage(QTextEdit *RichEdit, const QString &FileName);
// Inserts a table of Columns x Rows empty cells at the cursor: cells 1000
// twips wide, left and right cell margins of 50 twips, borders of 10 twips
// in BorderColor all round every cell. False, and nothing inserted, when
// the editor is read-only or Columns is outside 1 .. 63 or Rows below 1.
bool RichEditInsertTable(QTextEdit *RichEdit, int Columns, int Rows, TColor BorderColor);
// Twips converted to the screen's pixels, as the editor lays text out.
double TwipsToPixels(int Twips);

// True when Control and every parent up to its window are enabled; true
// for null.
bool ControlAndParentsEnabled(const QWidget *Control);
