#pragma once

#include "platform/rtf/RtfLists.h"
#include "platform/rtf/RtfSink.h"
#include "platform/rtf/RtfTables.h"

#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

#include <deque>
#include <functional>

class QTextDocument;
class QTextTable;

// Builds a QTextDocument from what the parser reads. Paragraphs are
// inserted as they end; a table is gathered whole and inserted at its end,
// so that Qt creates it with all its rows at once.
//
// Qt lays a table out whole whenever anything in it changes, and lays the
// document out lazily only between tables. A long table is therefore made
// of tables of at most MaxPieceRows rows, one under the other, with the
// empty paragraph Qt hides between them; the writer joins them again, and
// the editor keeps the caret and its lines off that paragraph
// (RtfTableSeams).
//
// With SetDeferring, the first piece of the first long table is the last
// thing inserted while reading: the rest of the table and all that follows
// wait, in order, for InsertNext, so that the first screen is shown soon.
class RtfDocumentBuilder : public RtfSink {
public:
    // Most columns a table gets; further cells join the last one.
    static constexpr int MaxColumns = 64;
    static constexpr int MaxPieceRows = 200;

    explicit RtfDocumentBuilder(QTextDocument *doc);

    void SetDeferring(bool value) { FMayDefer = value; }
    // Whether content waits to be inserted.
    bool Pending() const { return !FPending.empty(); }
    // Where waiting content goes in.
    int Position() const { return FCursor.position(); }
    // Inserts waiting content for some milliseconds, at least one piece;
    // returns whether more waits.
    bool InsertNext();

    bool WantsPictureData() const override { return true; }
    void Start(const RtfTables &tables) override;
    void Text(QStringView text, const RtfCharState &chr) override;
    void Picture(const RtfPicture &picture, const RtfCharState &chr) override;
    void ParagraphEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void TableStart() override;
    void RowStart() override;
    void CellEnd(const RtfParaState &para, const RtfCharState &chr) override;
    void RowEnd(const RtfRowDef &row) override;
    void TableEnd() override;
    void Finish(const RtfParaState &para, const RtfCharState &chr) override;

private:
    struct Run {
        QString Text;
        QTextCharFormat Format;
    };
    struct Paragraph {
        QList<Run> Runs;
        QTextBlockFormat Block;
        QTextCharFormat Mark;  // format of an empty paragraph
        RtfListItem List;
    };
    struct Cell {
        QList<Paragraph> Paragraphs;
    };
    struct Row {
        QList<Cell> Cells;
        RtfRowDef Def;
    };
    // A table's rows and what its pieces share.
    struct Table {
        QList<Row> Rows;
        QTextTableFormat Format;
        int Columns = 1;
        bool ShareLines = false;  // the cells share out the lines between them
    };

    QTextCharFormat CharFormat(const RtfCharState &chr);
    QTextCharFormat MakeCharFormat(const RtfCharState &chr) const;
    QTextBlockFormat BlockFormat(const RtfParaState &para, const RtfListItem &list) const;
    // The borders of a cell as read, and those it draws: a line two cells
    // share is drawn once, by the cell below or right of it.
    struct CellBorders {
        RtfBorder Own[4];  // by RtfSide
        RtfBorder Shown[4];

        bool operator==(const CellBorders &other) const = default;
    };

    QTextTableCellFormat CellFormat(const RtfRowDef &row, int cell, const CellBorders &borders) const;
    QTextImageFormat ImageFormat(const RtfPicture &picture, const RtfCharState &chr);

    void EndParagraph(const RtfParaState &para, const RtfCharState &chr);
    void Deliver(Paragraph &&paragraph);
    // Runs work now, or after what waits once deferring has begun.
    void Do(std::function<void()> work);
    void InsertParagraph(const Paragraph &paragraph);
    // Where a paragraph goes: a block of its own after the cursor's, or
    // the cursor's block, which may be a cell's block as Qt made it.
    enum class Place { NewBlock, CurrentBlock, EmptyCell };
    void Insert(QTextCursor &cursor, const Paragraph &paragraph, Place place);
    void InsertTable();
    void InsertPiece(const Table &table, int firstRow);
    void FillTable(const Table &source, QTextTable *table, int firstRow);
    // How many cells of a row have a format of their own.
    static int FormattedCells(const Table &table, int row);
    // Each cell's own borders, and with ShareLines the ones it draws.
    QList<CellBorders> RowBorders(const Table &table, int row) const;

    QTextDocument *FDoc;
    bool FUndo = false;  // the document kept an undo history before
    QTextCursor FCursor;
    const RtfTables *FTables = nullptr;
    RtfListTracker FLists;
    Paragraph FParagraph;
    bool FBlockUnused = true;  // the cursor's block waits for its paragraph

    bool FInTable = false;
    bool FCellClosed = true;
    QList<Row> FRows;

    bool FMayDefer = false;
    bool FDeferring = false;
    std::deque<std::function<void()>> FPending;
    RtfTables FOwnTables;  // the parser's, kept for what waits

    QList<QPair<RtfCharState, QTextCharFormat>> FFormatCache;
    int FFormatCacheVersion = 0;  // of the tables the cached formats were made from
    int FPictureCount = 0;
};
