#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

// The tables of an RTF document's header: fonts, colours and the list
// definitions that paragraphs refer to by number.

struct RtfFont {
    QString Name;
    int Charset = 0;                // \fcharsetN
    int CodePage = 0;               // \cpgN, else from the character set; 0: the document's
};

// One level of a list definition (\listlevel).
struct RtfListLevel {
    int Format = 0;   // \levelnfcN: 0 decimal, 1 upper roman, 2 lower roman,
                      // 3 upper letter, 4 lower letter, 23 bullet, 255 none
    int StartAt = 1;  // \levelstartatN
    QString Text;     // \leveltext: length, literal text and level placeholders 0 to 8
    int Font = -1;    // \fN of the level: the bullet's font
};

struct RtfTables {
    int Version = 0;       // counts the changes below
    int CodePage = 1252;   // \ansicpgN
    int DefaultFont = -1;  // \deffN
    QHash<int, RtfFont> Fonts;
    QList<QColor> Colors;  // an invalid colour is "automatic"
    QHash<int, QList<RtfListLevel>> Lists;  // by \listidN
    QHash<int, int> Overrides;              // \lsN to \listidN

    const RtfFont *Font(int number) const;
    // The code page of text in a font; the document's when the font has none.
    int FontCodePage(int number) const;
    // The colour of a table index; invalid for automatic or a missing index.
    QColor Color(int index) const;
    // The level of the list that \lsN refers to, or nullptr.
    const RtfListLevel *ListLevel(int override, int level) const;
};
