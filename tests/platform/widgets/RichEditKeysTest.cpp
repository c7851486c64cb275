#include "platform/widgets/RichEdit.h"

#include "RichEditTableFixture.h"
#include "common/LongTableRtf.h"
#include "common/WatchedChild.h"
#include "platform/rtf/Rtf.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

std::string KeyName(const TKey &Key)
{
    return QKeySequence(Key.Key | Key.Modifiers).toString().toStdString();
}

// What changed from the lines of Before to those of After: the lines
// between the ones both begin and end with, each "-" taken or "+" put in
// (at most three of each, then how many more), "" for none.
std::string Changed(const QString &Before, const QString &After)
{
    const QStringList Old = Before.split(u'\n'), New = After.split(u'\n');
    qsizetype Head = 0, Tail = 0;
    while (Head < Old.size() && Head < New.size() && Old[Head] == New[Head])
        ++Head;
    while (Tail < Old.size() - Head && Tail < New.size() - Head
           && Old[Old.size() - 1 - Tail] == New[New.size() - 1 - Tail])
        ++Tail;
    std::string Result;
    const auto List = [&](const QStringList &Lines, char Sign) {
        const qsizetype Count = Lines.size() - Head - Tail;
        for (qsizetype I = 0; I < std::min<qsizetype>(Count, 3); ++I)
            Result += (Result.empty() ? "" : " ") + std::string(1, Sign) + Lines[Head + I].toStdString();
        if (Count > 3)
            Result += " (" + std::to_string(Count - 3) + " more)";
    };
    List(Old, '-');
    List(New, '+');
    return Result;
}

// Tables of LongTableRtf: a hundred rows make one table, 200 one piece,
// 450 three pieces.
class RichEditKeys : public TRichEditTableFixture {
protected:
    using TRichEditTableFixture::PlaceCaret;

    // The caret at Offset in the paragraph Text ("Anfang", "Ende"); -1 for
    // its end.
    void PlaceCaret(const QString &Text, int Offset)
    {
        QTextBlock Block = Editor.document()->begin();
        while (Block.isValid() && Block.text() != Text)
            Block = Block.next();
        ASSERT_TRUE(Block.isValid());
        QTextCursor Cursor(Block);
        Cursor.setPosition(Block.position() + (Offset < 0 ? Block.length() - 1 : Offset));
        Editor.setTextCursor(Cursor);
    }

    void Press(const TKey &Key) { QTest::keyClick(&Editor, Key.Key, Key.Modifiers); }
};

}  // namespace

// Ctrl+Backspace and Ctrl+Delete with nothing selected take a word of the
// caret's paragraph or cell, and nothing beyond it: Qt widens the word they
// take into a table to the whole table (a piece of a long one), and into
// the next cell to whole cells.
TEST_F(RichEditKeys, WordKeysTakeNothingBeyondTheParagraph)
{
    const TKey CtrlBackspace{Qt::Key_Backspace, Qt::ControlModifier};
    const TKey CtrlDelete{Qt::Key_Delete, Qt::ControlModifier};
    const struct {
        const char *Name;
        int Rows;
        const char *Paragraph;  // where the caret is, else in Row, Column
        int Row, Column, Offset;
        TKey Key;
        const char *Changes;  // in the lines of the text
    } Cases[] = {
        {"Ctrl+Backspace after a table", 100, "Ende", 0, 0, 0, CtrlBackspace, ""},
        {"Ctrl+Delete before a table", 100, "Anfang", 0, 0, -1, CtrlDelete, ""},
        {"Ctrl+Backspace after a long table", 450, "Ende", 0, 0, 0, CtrlBackspace, ""},
        {"Ctrl+Delete before a long table", 450, "Anfang", 0, 0, -1, CtrlDelete, ""},
        {"Ctrl+Backspace at the start of a piece", 450, nullptr, 200, 0, 0, CtrlBackspace, ""},
        {"Ctrl+Delete at the end of a piece", 450, nullptr, 199, 1, -1, CtrlDelete, ""},
        {"Ctrl+Backspace at the start of a second cell", 100, nullptr, 5, 1, 0, CtrlBackspace, ""},
        {"Ctrl+Delete at the end of a row", 100, nullptr, 5, 1, -1, CtrlDelete, ""},
        {"Ctrl+Backspace in a cell", 450, nullptr, 5, 0, -1, CtrlBackspace, "-Zeile 5 +Zeile "},
        {"Ctrl+Delete in a cell", 450, nullptr, 5, 1, 0, CtrlDelete, "-Wert +"},
        {"Ctrl+Backspace in the paragraph after", 450, "Ende", 0, 0, -1, CtrlBackspace, "-Ende +"},
        {"Ctrl+Delete in the paragraph before", 450, "Anfang", 0, 0, 0, CtrlDelete, "-Anfang +"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Load(Case.Rows);
        const QString Text = Editor.toPlainText();
        if (Case.Paragraph)
            PlaceCaret(QString::fromLatin1(Case.Paragraph), Case.Offset);
        else
            PlaceCaret(Case.Row, Case.Column, Case.Offset);
        Press(Case.Key);
        EXPECT_EQ(TableRows(*Editor.document()).size(), Case.Rows);
        EXPECT_EQ(Changed(Text, Editor.toPlainText()), Case.Changes);
        EXPECT_TRUE(Editor.Text().contains(QStringLiteral("Zeile %1").arg(Case.Rows - 1)));
    }
}

// Page keys, with and without Shift, return in every table, also over a
// cell of two paragraphs inside a selection of cells, where Qt's own page
// move never ends.
TEST_F(RichEditKeys, PageKeysReturnInEveryTable)
{
    if (!WatchedChild::InChild())
        return WatchedChild::Run();
    const TKey Keys[] = {{Qt::Key_Return},
                         {Qt::Key_Down, Qt::ShiftModifier},
                         {Qt::Key_Right},
                         {Qt::Key_PageUp, Qt::ShiftModifier},
                         {Qt::Key_PageDown, Qt::ShiftModifier},
                         {Qt::Key_PageDown, Qt::ShiftModifier},
                         {Qt::Key_PageUp},
                         {Qt::Key_PageDown}};
    for (const int Rows : {100, 200, 450}) {
        SCOPED_TRACE(Rows);
        Load(Rows);
        // Between "We" and "rt".
        PlaceCaret(50, 1, 2);
        int Block = Editor.textCursor().blockNumber();
        for (const TKey &Key : Keys) {
            Press(Key);
            WatchedChild::Returned(std::to_string(Rows) + " rows, " + KeyName(Key));
            const int Moved = Editor.textCursor().blockNumber();
            if (Key.Key == Qt::Key_PageUp) {
                EXPECT_LT(Moved, Block) << KeyName(Key);
            } else if (Key.Key == Qt::Key_PageDown) {
                EXPECT_GT(Moved, Block) << KeyName(Key);
            }
            Block = Moved;
        }
        EXPECT_EQ(TableRows(*Editor.document()).size(), Rows);
    }
}

namespace {

// How many rows the tables of Document have, and how many of them lie
// whole between Start and End.
struct TRowCount {
    int All = 0;
    int Within = 0;
};

TRowCount CountRows(const QTextDocument &Document, int Start, int End)
{
    TRowCount Count;
    for (QTextFrame *Frame : Document.rootFrame()->childFrames()) {
        const auto *Table = qobject_cast<QTextTable *>(Frame);
        for (int Row = 0; Table && Row < Table->rows(); ++Row) {
            ++Count.All;
            Count.Within += Table->cellAt(Row, 0).firstPosition() >= Start
                && Table->cellAt(Row, Table->columns() - 1).lastPosition() <= End;
        }
    }
    return Count;
}

}  // namespace

// Runs of a hundred keys chosen at random (from fixed seeds) over long and
// short tables: no key takes a row that no selection showed, none with
// nothing selected takes more than its paragraph or cell and the paragraph
// ends beside it, each returns, and what is saved reads back as shown.
TEST_F(RichEditKeys, RandomKeysTakeOnlyWhatIsSelectedAndReturn)
{
    if (!WatchedChild::InChild())
        return WatchedChild::Run();
    const Qt::Key Moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                             Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::KeyboardModifiers Modifiers[] = {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier,
                                               Qt::ShiftModifier | Qt::ControlModifier};
    const int Sizes[] = {100, 200, 450};
    QTextDocument &Document = *Editor.document();
    // Where the key took text: each removal's first and last place (Qt
    // tells of a paragraph end that a key puts in as one taken and two
    // put in).
    std::vector<std::pair<int, int>> Removals;
    QObject::connect(&Document, &QTextDocument::contentsChange, [&](int Position, int Removed, int Added) {
        if (Removed > Added)
            Removals.emplace_back(Position, Position + Removed);
    });
    for (unsigned Seed = 1; Seed <= 20; ++Seed) {
        std::mt19937 Random(Seed);
        const auto Pick = [&Random](int Count) { return int(Random() % unsigned(Count)); };
        Load(Sizes[Seed % 3]);
        for (int N = 0; N < 100; ++N) {
            if (N % 30 == 0) {
                // Now and then the caret somewhere else: anywhere, or at
                // the start or end of a paragraph or cell.
                const QTextBlock Block = Document.findBlockByNumber(Pick(Document.blockCount()));
                const int Position = Pick(2) ? Pick(Document.characterCount())
                                             : Block.position() + (Pick(2) ? Block.length() - 1 : 0);
                QTextCursor Cursor(&Document);
                Cursor.setPosition(Position);
                Editor.setTextCursor(Cursor);
            }
            TKey Key;
            switch (Pick(6)) {
            case 0:
            case 1:
            case 2:
                Key = {Moves[Pick(8)], Modifiers[Pick(4)]};
                break;
            case 3:
                Key = {Pick(2) ? Qt::Key_Backspace : Qt::Key_Delete, Pick(2) ? Qt::ControlModifier : Qt::NoModifier};
                break;
            case 4:
                Key = {Pick(4) ? Qt::Key_X : Qt::Key_Return};
                break;
            default:
                Key = {Qt::Key_Z, Qt::ControlModifier};
            }
            const std::string Step = "seed " + std::to_string(Seed) + ", key " + std::to_string(N) + ": "
                + KeyName(Key);
            SCOPED_TRACE(Step);
            // The place the key may change: what is selected (whole cells
            // where cells are), else the caret's paragraph or cell with the
            // paragraph ends beside it.
            const QTextCursor Caret = Editor.textCursor();
            const bool Selected = Caret.hasSelection();
            int Start = Caret.block().position() - 1;
            int End = Caret.block().position() + Caret.block().length();
            if (Caret.hasComplexSelection()) {
                int Row, Rows, Column, Columns;
                Caret.selectedTableCells(&Row, &Rows, &Column, &Columns);
                Start = Caret.currentTable()->cellAt(Row, Column).firstPosition();
                End = Caret.currentTable()->cellAt(Row + Rows - 1, Column + Columns - 1).lastPosition();
            } else if (Selected) {
                Start = Caret.selectionStart();
                End = Caret.selectionEnd();
            }
            const TRowCount Rows = CountRows(Document, Start, End);
            Removals.clear();
            Press(Key);
            WatchedChild::Returned(Step);
            EXPECT_GE(CountRows(Document, 0, 0).All, Rows.All - (Selected ? Rows.Within : 0)) << "rows taken";
            if (Key.Key == Qt::Key_Z)
                continue;
            for (const auto &[First, Last] : Removals) {
                EXPECT_GE(First, Start);
                EXPECT_LE(Last, End);
            }
        }
        QTextDocument Saved;
        ASSERT_TRUE(ReadRtf(Editor.Text().toLatin1(), &Saved));
        EXPECT_EQ(Saved.toPlainText(), Document.toPlainText()) << "seed " << Seed;
        EXPECT_EQ(TableRows(Saved), TableRows(Document)) << "seed " << Seed;
    }
}
