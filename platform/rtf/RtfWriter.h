#pragma once

#include "platform/rtf/RtfState.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTextBlock>
#include <QTextListFormat>

class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;

// Writes a QTextDocument as 7-bit ASCII RTF in the style of the Windows
// rich edit control: one \pard per paragraph, old-style list numbering
// (\pn), tables as \trowd rows and pictures as \pict groups. Every run's
// format is written in full (\plain, font, size, ...) where it changes, so
// reading the output back and writing it again gives the same bytes.
//
// Old-style numbering cannot say which list an item belongs to: readers
// join neighbouring items of the same look into one list and start a new
// one after any other paragraph. So each numbered list is also a list of
// the list table (\listtable, \lsN), which readers that know it take
// instead: a list split by other paragraphs stays one list, two lists of
// the same look side by side stay two.
class RtfWriter {
public:
    explicit RtfWriter(const QTextDocument &doc);

    QByteArray Write();

private:
    struct RunFormat {
        int Font = 0;
        int Size = 24;
        bool Bold = false;
        bool Italic = false;
        bool Strike = false;
        RtfUnderline Underline = RtfUnderline::None;
        int Foreground = 0;
        int Background = 0;
        RtfScript Script = RtfScript::Normal;
        RtfCaps Caps = RtfCaps::None;

        bool operator==(const RunFormat &other) const = default;
    };

    // Old-style numbering (\pn) joins neighbouring items of equal numbering
    // into one list when read: a run of items at one level that count on
    // shares its first number (\pnstart).
    struct ListRun {
        const QTextList *List = nullptr;
        QTextListFormat::Style Style = QTextListFormat::ListDisc;
        QString Prefix;
        QString Suffix;
        int Start = 1;
        int Next = 1;
    };

    // A numbered list of the list table, at the level its items are at.
    struct ListDef {
        QTextListFormat::Style Style = QTextListFormat::ListDecimal;
        QString Prefix;
        QString Suffix;
        int Start = 1;
        int Level = 0;
    };

    RunFormat ToRun(const QTextCharFormat &format);
    int FontIndex(const QString &family, bool symbol);
    int ColorIndex(const QBrush &brush);
    int CodePageOf(int font) const;

    void WriteFrame(const QTextFrame *frame, bool inTable);
    void WriteTable(const QTextTable *table);
    void WriteBlock(const QTextBlock &block, bool inTable, const char *end);
    void WriteParagraphFormat(const QTextBlock &block, bool inTable);
    void WriteListMarker(const QTextBlock &block);
    void WriteListTable();
    void WriteRunFormat(const RunFormat &format);
    // Writes the block's runs; false when it has none to write.
    bool WriteFragments(const QTextBlock &block);
    void WriteLink(const QString &target);
    void WritePicture(const QTextImageFormat &format);
    void WriteText(QStringView text, int codePage);

    void Word(const char *name);
    void Word(const char *name, int param);
    void Hex(int byte);
    void Raw(const char *text);
    void Literal(char c);

    const QTextDocument &FDoc;
    QByteArray FOut;
    bool FNeedSpace = false;  // a control word wants a space before literal text
    RunFormat FCurrent;
    bool FHaveCurrent = false;
    QStringList FFonts;
    QList<bool> FSymbolFonts;
    QList<QColor> FColors;
    QList<ListRun> FListRuns;  // open runs of list items, by level
    QHash<int, int> FPieceNumbers;  // the next number of each list written in pieces
    QList<ListDef> FLists;  // the list table: \lsN is FLists[N - 1]
    QHash<const QTextList *, int> FQtLists;  // \lsN by Qt list
    QHash<int, int> FPiecedLists;  // \lsN by list read in pieces (RtfFormat::ListPieceOf)
};
