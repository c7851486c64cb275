#pragma once

#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// An RTF body of the paragraph "Anfang", a table of Rows rows of two cells
// ("Zeile N" and "Wert") and the paragraph "Ende". A thousand rows are
// enough for the editor to put the table in piece by piece while it is idle.
inline QString LongTableRtf(int Rows = 1000)
{
    QString Rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard Anfang\\par\r\n");
    for (int Row = 0; Row < Rows; ++Row)
        Rtf += QStringLiteral("\\trowd\\cellx2000\\cellx4000\\pard\\intbl Zeile %1\\cell Wert\\cell\\row\r\n").arg(Row);
    Rtf += QStringLiteral("\\pard Ende\\par}");
    return Rtf;
}

// A cursor at Offset in the cell of Row and Column (0 or 1) of a document
// of LongTableRtf; an Offset of -1 stands for the end of the cell's text.
inline QTextCursor LongTableCell(const QTextDocument &Document, int Row, int Column, int Offset)
{
    const QString First = QStringLiteral("Zeile %1").arg(Row);
    QTextBlock Block = Document.begin();
    while (Block.isValid() && Block.text() != First)
        Block = Block.next();
    if (Column > 0)
        Block = Block.next();
    QTextCursor Cursor(Block);
    Cursor.setPosition(Block.position() + (Offset < 0 ? Block.length() - 1 : Offset));
    return Cursor;
}

// The rows of the tables of Document, one after the other, each as the
// texts of its cells joined by "|".
inline QStringList TableRows(const QTextDocument &Document)
{
    QStringList Rows;
    for (QTextFrame *Frame : Document.rootFrame()->childFrames()) {
        const auto *Table = qobject_cast<QTextTable *>(Frame);
        for (int Row = 0; Table && Row < Table->rows(); ++Row) {
            QStringList Cells;
            for (int Column = 0; Column < Table->columns(); ++Column) {
                const QTextTableCell Cell = Table->cellAt(Row, Column);
                QTextCursor Text = Cell.firstCursorPosition();
                Text.setPosition(Cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                Cells.append(Text.selectedText());
            }
            Rows.append(Cells.join(u'|'));
        }
    }
    return Rows;
}
