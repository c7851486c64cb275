#pragma once

#include "platform/rtf/RtfState.h"

#include <QTextCharFormat>
#include <QTextFrameFormat>

// What the reader and the writer agree on: RTF units in Qt's text format
// units, and the format properties that keep RTF details Qt has no room for.
namespace RtfFormat {

// Largest length the reader and writer deal in, in twips (about 18 m).
constexpr int MaxTwips = 1 << 20;

// Qt text formats measure in pixels at 96 dpi: 15 twips to the pixel.
// Lengths beyond MaxTwips are cut to it.
double TwipsToPixels(int twips);
int PixelsToTwips(double pixels);
int ClampTwips(int twips);

// Whether a character can stand in a run of text: not a control character
// other than tab, nor a character Qt gives a meaning of its own (object
// replacement, paragraph separator, frame markers).
bool IsTextChar(QChar ch);

// text without the characters that IsTextChar refuses.
QString TextOnly(const QString &text);

// A font name as a font table holds it: text characters only, without tabs,
// line separators and semicolons, trimmed.
QString FontName(const QString &name);

enum Property {
    // bool, character format: the font is a symbol font (\fcharset2).
    SymbolFont = QTextFormat::UserProperty + 0x5270,
    // int, block format of a list item: the first-line indent (\fi) in twips;
    // Qt places the list marker itself.
    ListFirstIndent,
    // int, list format: the number of the first item, where it is not 1.
    // Qt counts the items of a list from 1 whatever this says, so the
    // reader keeps such a list in pieces (ListPieceOf), which show it.
    ListStart,
    // int, image format: RtfPicture::Kind of the picture.
    PictureKind,
    // QByteArray, image format: the picture's bytes as read (PNG, JPEG or
    // device-independent bitmap), or the RTF group of a picture Qt cannot show.
    PictureData,
    // bool, block format: the empty paragraph between two tables that were
    // read as one; it is not written.
    TableSeam,
    // QTextFormat, table cell format: the borders of a cell as read where
    // they differ from those it draws (a line two cells share is drawn by
    // one of them); they are written, a width of 0 for none.
    KeptBorders,
    // int, list format: a piece of a long numbered list. Qt numbers the items
    // of one Qt list only, and renumbers all of them whenever one joins, so a
    // long numbered list is made of small Qt lists (pieces) whose number
    // prefix and suffix complete the number Qt shows; the pieces of one list
    // share this number, unique in the session.
    ListPieceOf,
    // qlonglong, list format of a piece: which items of its list it shows
    // (RtfLists::PlaceOf).
    ListPieceKey,
    // QString, list format of a piece: the list's own number prefix and
    // suffix, without what the piece adds.
    ListOwnPrefix,
    ListOwnSuffix,
    // int, list format of a piece that shows one number as fixed text
    // (RtfLists::Place::Fixed): the list's own numbering style.
    ListOwnStyle,
};

QTextCharFormat::UnderlineStyle ToQt(RtfUnderline underline);
RtfUnderline FromQt(QTextCharFormat::UnderlineStyle underline);

QTextFrameFormat::BorderStyle ToQt(RtfBorderStyle style);
RtfBorderStyle FromQt(QTextFrameFormat::BorderStyle style);

}  // namespace RtfFormat
