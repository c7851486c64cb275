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
    // into one list when read; the writer numbers its items the same way.
    struct ListRun {
        const QTextList *List = nullptr;
        QTextListFormat::Style Style = QTextListFormat::ListDisc;
        QString Prefix;
        QString Suffix;
        int Start = 1;
        int Next = 1;
        int Piece = 0;  // the list the run's pieces belong to (RtfFormat::ListPieceOf)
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
    void WriteRunFormat(const RunFormat &format);
    // Writes the block's runs; false when it has none to write.
    bool WriteFragments(const QTextBlock &block);
    void WriteLink(const QString &target);
    void WritePicture(const QTextImageFormat &format);
    void WriteText(QStringView text, int codePage);

    void Word(const char *name);
    void Word(const char *name, int param);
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
};
