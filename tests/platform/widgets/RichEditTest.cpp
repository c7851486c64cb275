#include "platform/widgets/RichEdit.h"

#include "RichEditTableFixture.h"
#include "common/LongTableRtf.h"
#include "platform/rtf/Rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A body with a bold word, a centred paragraph and a bullet list.
QString FormattedBody()
{
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    QTextBlockFormat Centre;
    Centre.setAlignment(Qt::AlignHCenter);
    Cursor.setBlockFormat(Centre);
    Cursor.insertText(QStringLiteral("Mitte "));
    QTextCharFormat Bold;
    Bold.setFontWeight(QFont::Bold);
    Cursor.insertText(QStringLiteral("fett"), Bold);
    Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    Cursor.createList(QTextListFormat::ListDisc);
    Cursor.insertText(QStringLiteral("Punkt"));
    return QString::fromLatin1(WriteRtf(Document));
}

struct TChangeCounter {
    int Changes = 0;
    int SelectionChanges = 0;

    void Watch(TRichEdit &Editor)
    {
        Editor.OnChange = [this](TObject *) { ++Changes; };
        Editor.OnSelectionChange = [this](TObject *) { ++SelectionChanges; };
    }
};

QImage Picture(QColor Colour)
{
    QImage Image(8, 6, QImage::Format_RGB32);
    Image.fill(Colour);
    return Image;
}

int PictureCount(const QTextDocument &Document)
{
    int Count = 0;
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
        for (auto It = Block.begin(); !It.atEnd(); ++It)
            Count += It.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return Count;
}

QImage PictureAt(const QTextDocument &Document, int Index)
{
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextCharFormat Format = It.fragment().charFormat();
            if (Format.isImageFormat() && Index-- == 0) {
                const QVariant Data = Document.resource(QTextDocument::ImageResource,
                                                        QUrl(Format.toImageFormat().name()));
                QImage Image;
                if (Data.userType() == QMetaType::QByteArray)
                    Image.loadFromData(Data.toByteArray());
                else
                    Image = qvariant_cast<QImage>(Data);
                return Image;
            }
        }
    }
    return {};
}

}  // namespace

TEST(RichEditText, LoadingRaisesNoChangeAndForgetsUndo)
{
    TRichEdit Editor;
    TChangeCounter Counter;
    Counter.Watch(Editor);
    Editor.insertPlainText(QStringLiteral("erster Text"));
    ASSERT_EQ(Counter.Changes, 1);
    ASSERT_TRUE(Editor.CanUndo());

    Editor.SetText(FormattedBody());

    EXPECT_EQ(Counter.Changes, 1);
    EXPECT_FALSE(Editor.CanUndo());
    EXPECT_FALSE(Editor.Modified());
    EXPECT_EQ(Editor.SelStart(), 0);
    Editor.undo();
    EXPECT_EQ(Editor.LineText(0), QStringLiteral("Mitte fett"));
}

TEST(RichEditText, FormattingSurvivesWritingAndLoading)
{
    TRichEdit Editor;
    Editor.SetText(FormattedBody());
    TRichEdit Copy;
    Copy.SetText(Editor.Text());

    const QTextBlock First = Copy.document()->firstBlock();
    EXPECT_EQ(First.text(), QStringLiteral("Mitte fett"));
    EXPECT_EQ(First.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QTextCursor Word(First);
    Word.setPosition(First.position() + 7);
    EXPECT_EQ(Word.charFormat().fontWeight(), QFont::Bold);
    ASSERT_NE(First.next().textList(), nullptr);
    EXPECT_EQ(First.next().textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(Copy.Text(), Editor.Text());
}

TEST(RichEditText, PlainAndUnreadableTextIsShownAsItIs)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("Zeile 1\nGrüße"));
    EXPECT_EQ(Editor.LineCount(), 2);
    EXPECT_EQ(Editor.LineText(1), QStringLiteral("Grüße"));

    const QString Damaged = QStringLiteral("{\\rtfx kaputt}");
    Editor.SetText(Damaged);
    EXPECT_TRUE(Editor.toPlainText().contains(QStringLiteral("kaputt")));
}

TEST(RichEditText, ChangesOfFormattingAreChanges)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("Text"));
    TChangeCounter Counter;
    Counter.Watch(Editor);
    Editor.SetSel(0, 4);
    QTextCharFormat Bold;
    Bold.setFontWeight(QFont::Bold);
    Editor.mergeCurrentCharFormat(Bold);
    EXPECT_EQ(Counter.Changes, 1);
    Editor.setAlignment(Qt::AlignRight);
    EXPECT_EQ(Counter.Changes, 2);
    EXPECT_GT(Counter.SelectionChanges, 0);
}

TEST(RichEditLines, PositionsLinesAndSelection)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("eins\nzwei\n\ndrei"));
    EXPECT_EQ(Editor.LineCount(), 4);
    EXPECT_EQ(Editor.LineIndex(1), 5);
    EXPECT_EQ(Editor.LineIndex(3), 11);
    EXPECT_EQ(Editor.LineIndex(4), -1);
    EXPECT_EQ(Editor.LineFromChar(4), 0);
    EXPECT_EQ(Editor.LineFromChar(5), 1);
    EXPECT_EQ(Editor.LineFromChar(10), 2);
    EXPECT_EQ(Editor.LineFromChar(999), 3);
    EXPECT_EQ(Editor.LineLength(2), 0);

    Editor.SetSel(2, 5);
    EXPECT_EQ(Editor.SelStart(), 2);
    EXPECT_EQ(Editor.SelLength(), 5);
    EXPECT_EQ(Editor.SelText(), QStringLiteral("ns\nzw"));
    Editor.SetSel(12, 100);
    EXPECT_EQ(Editor.SelStart(), 12);
    EXPECT_EQ(Editor.SelLength(), 3);

    Editor.SetSel(0, 4);
    Editor.SetSelText(QStringLiteral("EINS"));
    EXPECT_EQ(Editor.LineText(0), QStringLiteral("EINS"));
}

TEST(RichEditLines, WordWrapChoosesTheScrollBars)
{
    TRichEdit Editor;
    Editor.SetWordWrap(true);
    EXPECT_TRUE(Editor.WordWrap());
    EXPECT_EQ(Editor.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    Editor.SetWordWrap(false);
    EXPECT_FALSE(Editor.WordWrap());
    EXPECT_EQ(Editor.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST(RichEditContent, ReplacingIsOneUndoStep)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("alt"));
    TChangeCounter Counter;
    Counter.Watch(Editor);

    QTextDocument Source;
    ReadRtf(FormattedBody().toLatin1(), &Source);
    Editor.ReplaceContent(Source);

    EXPECT_EQ(Counter.Changes, 1);
    EXPECT_EQ(Editor.Text(), FormattedBody());
    Editor.undo();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("alt"));
}

TEST(RichEditContent, ReplacingDropsTheOldParagraphFormats)
{
    TRichEdit Editor;
    Editor.SetText(FormattedBody());
    QTextDocument Plain;
    Plain.setPlainText(QStringLiteral("schlicht"));
    Editor.ReplaceContent(Plain);

    const QTextBlock First = Editor.document()->firstBlock();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("schlicht"));
    EXPECT_EQ(First.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(First.textList(), nullptr);
}

TEST(RichEditPaste, RtfComesFirstAndBringsItsPictures)
{
    TRichEdit Source;
    Source.SetText(QStringLiteral("Bild "));
    Source.moveCursor(QTextCursor::End);
    auto *Data = new QMimeData;
    Data->setImageData(Picture(Qt::red));
    QApplication::clipboard()->setMimeData(Data);
    Source.paste();
    ASSERT_EQ(PictureCount(*Source.document()), 1);
    Source.selectAll();
    Source.copy();

    // The target already holds a picture under the name the source used.
    TRichEdit Target;
    Target.moveCursor(QTextCursor::End);
    auto *Blue = new QMimeData;
    Blue->setImageData(Picture(Qt::blue));
    QApplication::clipboard()->setMimeData(Blue);
    Target.paste();
    Source.selectAll();
    Source.copy();
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    Target.paste();

    ASSERT_EQ(PictureCount(*Target.document()), 2);
    EXPECT_EQ(PictureAt(*Target.document(), 0).pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(PictureAt(*Target.document(), 1).pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(Target.toPlainText().contains(QStringLiteral("Bild")));
}

TEST(RichEditPaste, PlainTextPasteNeedsText)
{
    TRichEdit Editor;
    Editor.SetText(QStringLiteral("bleibt"));
    Editor.selectAll();
    auto *Data = new QMimeData;
    Data->setImageData(Picture(Qt::green));
    QApplication::clipboard()->setMimeData(Data);

    Editor.PastePlainText();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("bleibt"));

    auto *Text = new QMimeData;
    Text->setHtml(QStringLiteral("<b>fett</b>"));
    Text->setText(QStringLiteral("schlicht"));
    QApplication::clipboard()->setMimeData(Text);
    Editor.PastePlainText();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("schlicht"));
    EXPECT_NE(Editor.document()->firstBlock().charFormat().fontWeight(), QFont::Bold);
}

TEST(RichEditPaste, FileNamesFromAFileManagerAreRefused)
{
    TRichEdit Editor;
    auto *Data = new QMimeData;
    Data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    Data->setText(QStringLiteral("/tmp/a.txt"));
    QApplication::clipboard()->setMimeData(Data);
    Editor.paste();
    EXPECT_TRUE(Editor.toPlainText().isEmpty());
}

namespace {

// A numbered list too long to be one Qt list: it is read in pieces. Its
// numbers are decimal, or those \levelnfcN gives.
QString LongNumberedList(int Items, const QString &Numbering = QStringLiteral("\\levelnfc0"))
{
    QString Rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                                 "{\\*\\listtable{\\list{\\listlevel")
        + Numbering
        + QStringLiteral("{\\leveltext\\'02\\'00.;}}\\listid5}}\r\n"
                         "{\\*\\listoverridetable{\\listoverride\\listid5\\ls5}}\r\n");
    for (int I = 0; I < Items; ++I)
        Rtf += QStringLiteral("\\pard\\ls5\\fi-360\\li720 Punkt %1\\par\r\n").arg(I);
    return Rtf + u'}';
}

// The first item that does not show its number, or -1. Paragraphs that
// are no items leave the items around them counting on.
int FirstWrongNumber(const QTextDocument &Document)
{
    int Number = 1;
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
        if (Block.textList() && Block.textList()->itemText(Block) != QString::number(Number++) + u'.')
            return Block.blockNumber();
    }
    return -1;
}

// Waits until every item shows its number.
bool Renumbered(const TRichEdit &Editor)
{
    return QTest::qWaitFor([&] { return FirstWrongNumber(*Editor.document()) == -1; }, 5000);
}

}  // namespace

// Enter, Delete and paste in a long numbered list: once the typing pauses,
// every item shows its number again; the caret stays, and one undo takes
// back the edit with its renumbering.
TEST(RichEditLists, EditsInALongNumberedListAreRenumbered)
{
    constexpr int Items = 1205;
    TRichEdit Editor;
    Editor.resize(500, 300);
    Editor.SetText(LongNumberedList(Items));
    Editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
    const QString Loaded = Editor.Text();

    QTextCursor Cursor(Editor.document()->findBlockByNumber(600));
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Editor.setTextCursor(Cursor);
    QTest::keyClick(&Editor, Qt::Key_Return);
    QTest::keyClicks(&Editor, QStringLiteral("neu"));
    const int Caret = Editor.textCursor().position();
    ASSERT_EQ(Editor.document()->blockCount(), Items + 1);
    EXPECT_TRUE(Renumbered(Editor));
    EXPECT_EQ(Editor.textCursor().position(), Caret);
    EXPECT_EQ(Editor.textCursor().block().text(), QStringLiteral("neu"));

    // Undo goes back through the edits and the renumbering without losing
    // a step: redo brings them all back.
    int Undos = 0;
    for (; Editor.document()->blockCount() > Items && Undos < 5; ++Undos) {
        QTest::keyClick(&Editor, Qt::Key_Z, Qt::ControlModifier);
        QTest::qWait(TRichEdit::RenumberDelay + 50);
    }
    ASSERT_EQ(Editor.document()->blockCount(), Items);
    EXPECT_EQ(FirstWrongNumber(*Editor.document()), -1);
    EXPECT_EQ(Editor.Text(), Loaded);
    for (int Redo = 0; Redo < Undos; ++Redo) {
        QTest::keyClick(&Editor, Qt::Key_Y, Qt::ControlModifier);
        QTest::qWait(TRichEdit::RenumberDelay + 50);
    }
    EXPECT_EQ(FirstWrongNumber(*Editor.document()), -1);
    EXPECT_EQ(Editor.document()->findBlockByNumber(601).text(), QStringLiteral("neu"));
    Editor.undo();
    while (Editor.document()->isUndoAvailable() && Editor.document()->blockCount() > Items)
        Editor.undo();

    // A whole item deleted, then lines pasted into an item: the pasted
    // lines are paragraphs of their own, the items count on around them.
    Cursor = QTextCursor(Editor.document()->findBlockByNumber(99));
    Cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    Editor.setTextCursor(Cursor);
    QTest::keyClick(&Editor, Qt::Key_Delete);
    EXPECT_TRUE(Renumbered(Editor));
    QApplication::clipboard()->setText(QStringLiteral("eins\nzwei\ndrei"));
    Cursor = QTextCursor(Editor.document()->findBlockByNumber(500));
    Cursor.movePosition(QTextCursor::EndOfBlock);
    Editor.setTextCursor(Cursor);
    QTest::keyClick(&Editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Editor.document()->blockCount(), Items - 1 + 2);
    EXPECT_TRUE(Renumbered(Editor));
}

namespace {

// The list marker left of block number N, as the editor shows it.
QImage MarkerOf(TRichEdit &Editor, int N)
{
    const QRect Start = Editor.cursorRect(QTextCursor(Editor.document()->findBlockByNumber(N)));
    return Editor.viewport()->grab().toImage().copy(0, Start.top(), Start.left(), Start.height());
}

bool HasInk(const QImage &Image)
{
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if (qGray(Image.pixel(X, Y)) < 128)
                return true;
    return false;
}

}  // namespace

// The last item of a long Roman-numbered list made a bullet item: once the
// typing pauses it shows a bullet as the item before it does when made one,
// though the list showed its number (MCC) in another way than the others.
TEST(RichEditLists, ItemOfALongRomanListMadeABulletItemShowsABullet)
{
    constexpr int Items = 1200;
    TRichEdit Editor;
    Editor.resize(500, 300);
    Editor.SetText(LongNumberedList(Items, QStringLiteral("\\levelnfc1")));
    Editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
    Editor.moveCursor(QTextCursor::End);

    const auto MadeBullet = [&Editor](int N) {
        QTextCursor(Editor.document()->findBlockByNumber(N)).createList(QTextListFormat::ListDisc);
        QTest::qWait(TRichEdit::RenumberDelay + 100);
        return MarkerOf(Editor, N);
    };
    const QImage Last = MadeBullet(Items - 1);
    const QImage Before = MadeBullet(Items - 2);
    EXPECT_TRUE(HasInk(Before));
    EXPECT_EQ(Last, Before);
}

namespace {

// The marker each paragraph shows; empty for a paragraph that is no item.
QStringList ShownMarkers(const QTextDocument &Document)
{
    QStringList Markers;
    for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next())
        Markers.append(Block.textList() ? Block.textList()->itemText(Block) : QString());
    return Markers;
}

// The marker of block number N, laid out and scrolled into view.
QImage ShownMarkerOf(TRichEdit &Editor, int N)
{
    const QTextBlock Block = Editor.document()->findBlockByNumber(N);
    Editor.document()->documentLayout()->blockBoundingRect(Block);
    Editor.setTextCursor(QTextCursor(Block));
    Editor.ensureCursorVisible();
    QApplication::processEvents();
    return MarkerOf(Editor, N);
}

}  // namespace

// A numbered list split in the middle (Enter, then Backspace on the new
// empty item) goes on showing its numbers after the gap; saved and opened
// again, every item shows the same number, drawn the same way.
TEST(RichEditLists, SplitListShowsTheSameNumbersWhenOpenedAgain)
{
    for (const int Items : {300, 450}) {  // one Qt list, and a list read in pieces
        SCOPED_TRACE(Items);
        TRichEdit Editor;
        Editor.resize(500, 300);
        Editor.SetText(LongNumberedList(Items));
        Editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
        const int Middle = Items / 2;
        QTextCursor Cursor(Editor.document()->findBlockByNumber(Middle - 1));
        Cursor.movePosition(QTextCursor::EndOfBlock);
        Editor.setTextCursor(Cursor);
        QTest::keyClick(&Editor, Qt::Key_Return);
        QTest::keyClick(&Editor, Qt::Key_Backspace);
        QTest::qWait(TRichEdit::RenumberDelay + 100);
        const QStringList Shown = ShownMarkers(*Editor.document());
        ASSERT_EQ(Shown.size(), Items + 1);
        EXPECT_EQ(Shown.at(Middle - 1), QString::number(Middle) + u'.');
        EXPECT_EQ(Shown.at(Middle), QString()) << "the gap is no item";
        EXPECT_EQ(Shown.at(Middle + 1), QString::number(Middle + 1) + u'.');
        EXPECT_EQ(Shown.last(), QString::number(Items) + u'.');

        TRichEdit Reopened;
        Reopened.resize(500, 300);
        Reopened.SetText(Editor.Text());
        Reopened.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Reopened));
        EXPECT_EQ(ShownMarkers(*Reopened.document()), Shown);
        for (const int N : {Middle + 1, Middle + 2, Middle + 9, Items})
            EXPECT_TRUE(ShownMarkerOf(Reopened, N) == ShownMarkerOf(Editor, N)) << "block " << N;
    }
}

namespace {

// Items "Punkt 1" to "Punkt <Items>" in the \pn form of the Windows
// control, as "Öffnen..." imports them: those numbered in Deeper one level
// deeper (a list of their own under the item before them), and from
// Restart on a list of its own, after an empty paragraph, that starts anew.
QString ImportedList(int Items, const QList<int> &Deeper = {}, int Restart = 0)
{
    QString Rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n");
    int Number[2] = {0, 0};  // by level
    for (int I = 1; I <= Items; ++I) {
        if (I == Restart) {
            Rtf += QStringLiteral("\\pard\\par\r\n");
            Number[0] = 0;
        }
        const int Level = Deeper.contains(I) ? 1 : 0;
        if (Level == 0)
            Number[1] = 0;
        Rtf += QStringLiteral("\\pard%1{\\pntext\\f0 %2.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec"
                              "{\\pntxta .}}\\fi-360\\li%3 Punkt %4\\par\r\n")
                   .arg(Level > 0 ? QStringLiteral("\\ilvl1") : QString())
                   .arg(++Number[Level])
                   .arg(720 * (Level + 1))
                   .arg(I);
    }
    return Rtf + u'}';
}

QTextBlock BlockWithText(const TRichEdit &Editor, const QString &Text)
{
    for (QTextBlock Block = Editor.document()->begin(); Block.isValid(); Block = Block.next()) {
        if (Block.text() == Text)
            return Block;
    }
    ADD_FAILURE() << "no paragraph " << Text.toStdString();
    return {};
}

void CaretAt(TRichEdit &Editor, const QString &Text, QTextCursor::MoveOperation Where)
{
    QTextCursor Cursor(BlockWithText(Editor, Text));
    Cursor.movePosition(Where);
    Editor.setTextCursor(Cursor);
}

// Ends a list after an item as a user does: Enter, then Enter on the new
// empty item, which leaves an empty paragraph that is no item.
void SplitAfter(TRichEdit &Editor, const QString &Item)
{
    CaretAt(Editor, Item, QTextCursor::EndOfBlock);
    QTest::keyClick(&Editor, Qt::Key_Return);
    QTest::keyClick(&Editor, Qt::Key_Return);
}

// Backspace at the start of an item: it stays inside the list, without a
// number.
void Unnumber(TRichEdit &Editor, const QString &Item)
{
    CaretAt(Editor, Item, QTextCursor::StartOfBlock);
    QTest::keyClick(&Editor, Qt::Key_Backspace);
}

void InsertAfter(TRichEdit &Editor, const QString &Item)
{
    CaretAt(Editor, Item, QTextCursor::EndOfBlock);
    QTest::keyClick(&Editor, Qt::Key_Return);
    QTest::keyClicks(&Editor, QStringLiteral("Neu"));
    QTest::qWait(TRichEdit::RenumberDelay + 100);
}

// Each paragraph as shown, a line each: its number, its text and where the
// text starts.
std::string Shown(TRichEdit &Editor)
{
    QStringList Lines;
    for (QTextBlock Block = Editor.document()->begin(); Block.isValid(); Block = Block.next()) {
        Lines.append(QStringLiteral("%1 %2 at %3")
                         .arg(Block.textList() ? Block.textList()->itemText(Block) : QStringLiteral("-"), Block.text())
                         .arg(Editor.cursorRect(QTextCursor(Block)).left()));
    }
    return Lines.join(u'\n').toStdString();
}

}  // namespace

// Numbered lists split, un-numbered and started anew with real keys are
// saved and opened again (the body as the entry stores and loads it): every
// paragraph shows the same number at the same place, and an item inserted
// into the first half renumbers the lists as it did before saving.
TEST(RichEditLists, SplitListsCountOnAfterReopeningAsBefore)
{
    const struct {
        const char *Text;
        QString Rtf;
        std::function<void(TRichEdit &)> Edit;
    } Cases[] = {
        {"split once", ImportedList(12),
         [](TRichEdit &Editor) {
             SplitAfter(Editor, QStringLiteral("Punkt 6"));
             Unnumber(Editor, QStringLiteral("Punkt 10"));
         }},
        {"split twice", ImportedList(12),
         [](TRichEdit &Editor) {
             SplitAfter(Editor, QStringLiteral("Punkt 4"));
             SplitAfter(Editor, QStringLiteral("Punkt 8"));
             Unnumber(Editor, QStringLiteral("Punkt 10"));
         }},
        {"split, the second half a list that starts anew", ImportedList(12, {}, 7),
         [](TRichEdit &Editor) { Unnumber(Editor, QStringLiteral("Punkt 10")); }},
        {"nested levels, split", ImportedList(12, {4, 5, 8, 9}),
         [](TRichEdit &Editor) {
             SplitAfter(Editor, QStringLiteral("Punkt 6"));
             Unnumber(Editor, QStringLiteral("Punkt 10"));
         }},
        {"split once, read in pieces", ImportedList(450),
         [](TRichEdit &Editor) {
             SplitAfter(Editor, QStringLiteral("Punkt 6"));
             Unnumber(Editor, QStringLiteral("Punkt 10"));
         }},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Text);
        TRichEdit Editor, Reopened;
        for (TRichEdit *Shows : {&Editor, &Reopened}) {
            Shows->resize(500, 400);
            Shows->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(Shows));
        }
        Editor.SetText(Case.Rtf);
        Case.Edit(Editor);
        QTest::qWait(TRichEdit::RenumberDelay + 100);
        Reopened.SetText(Editor.Text());
        EXPECT_EQ(Shown(Reopened), Shown(Editor)) << "opened again";

        InsertAfter(Editor, QStringLiteral("Punkt 3"));
        InsertAfter(Reopened, QStringLiteral("Punkt 3"));
        EXPECT_EQ(Shown(Reopened), Shown(Editor)) << "after an insert into the first half";
        for (QTextBlock Block = Editor.document()->begin(); Block.isValid(); Block = Block.next()) {
            if (!Block.textList())
                continue;
            EXPECT_TRUE(ShownMarkerOf(Reopened, Block.blockNumber()) == ShownMarkerOf(Editor, Block.blockNumber()))
                << "the number of " << Block.text().toStdString();
        }
    }
}

namespace {

// Whether the text of block number N is drawn once the caret is put there:
// the block has its place in the layout, the editor scrolls to it, and
// right of the caret there is ink.
bool ShowsBlock(TRichEdit &Editor, int N)
{
    const QTextBlock Block = Editor.document()->findBlockByNumber(N);
    if (Editor.document()->documentLayout()->blockBoundingRect(Block).isEmpty())
        return false;
    Editor.setTextCursor(QTextCursor(Block));
    Editor.ensureCursorVisible();
    QApplication::processEvents();
    const QRect Caret = Editor.cursorRect();
    const QImage Shown = Editor.viewport()->grab().toImage();
    return Shown.rect().contains(Caret)
        && HasInk(Shown.copy(Caret.right() + 2, Caret.top(), Shown.width() - Caret.right() - 2, Caret.height()));
}

}  // namespace

// Qt lays out the rest of a long text while idle. Edits made before it has
// finished, straight after opening, leave no paragraph after them without
// its place, nor does the rest of a long table that goes in meanwhile:
// once the editor is idle, the end can be scrolled to and is drawn.
TEST(RichEditLayout, EditsWhileTheRestIsLaidOutLeaveTheEndShown)
{
    const auto SplitList = [](TRichEdit &Editor) {
        QTextCursor Cursor(Editor.document()->findBlockByNumber(Editor.document()->blockCount() / 2));
        Cursor.movePosition(QTextCursor::EndOfBlock);
        Editor.setTextCursor(Cursor);
        QTest::keyClick(&Editor, Qt::Key_Return);
        QTest::keyClick(&Editor, Qt::Key_Backspace);
    };
    const auto TypeAtStart = [](TRichEdit &Editor) { QTest::keyClicks(&Editor, QStringLiteral("xy")); };
    const struct {
        const char *Text;
        QString Rtf;
        std::function<void(TRichEdit &)> Edit;
    } Cases[] = {
        {"numbered list read in pieces, split", LongNumberedList(450), SplitList},
        {"bulleted list, split", LongNumberedList(450, QStringLiteral("\\levelnfc23")), SplitList},
        {"long table, typed at the start while it goes in", LongTableRtf(), TypeAtStart},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Text);
        TRichEdit Editor;
        Editor.resize(500, 300);
        Editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
        Editor.SetText(Case.Rtf);
        ASSERT_EQ(Editor.document()->lastBlock().layout()->lineCount(), 0) << "not laid out to the end yet";
        Case.Edit(Editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Editor.Loading(); }, 5000));
        QTest::qWait(TRichEdit::RenumberDelay + 100);
        const int Last = Editor.document()->blockCount() - 1;
        EXPECT_TRUE(ShowsBlock(Editor, Last - 1)) << "the block before the last";
        EXPECT_TRUE(ShowsBlock(Editor, Last)) << "the last block";
    }
}

// A long table goes in while the editor is idle; keys pressed meanwhile land
// where the caret is at once, and the rest of the table follows in order. A
// caret where the rest goes in (at the end) waits for it, so that the keys
// land after it.
TEST(RichEditLoading, LongTablesGoInWhileIdleAndKeysLandAtTheCaret)
{
    const QString Rtf = LongTableRtf();
    QTextDocument Whole;
    ReadRtf(Rtf.toUtf8(), &Whole);
    const QString Expected = Whole.toPlainText();

    TRichEdit Editor;
    TChangeCounter Counter;
    Counter.Watch(Editor);
    Editor.SetText(Rtf);
    ASSERT_TRUE(Editor.Loading());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Editor.Loading(); }, 5000));
    EXPECT_EQ(Editor.document()->toPlainText(), Expected);
    EXPECT_EQ(Counter.Changes, 0) << "loading is no change";
    EXPECT_FALSE(Editor.Modified());

    const int FirstRow = int(Expected.indexOf(QStringLiteral("Zeile 0")));
    const struct {
        const char *Caret;
        std::function<void()> Place;
        qsizetype At;  // where the keys land in Expected
        bool RestFirst;
    } Cases[] = {
        {"at the start", [] {}, 0, false},
        {"in the first row", [&] { Editor.SetSel(FirstRow + 5, 0); }, FirstRow + 5, false},
        {"at the end", [&] { Editor.moveCursor(QTextCursor::End); }, Expected.size(), true},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Caret);
        Editor.SetText(Rtf);
        Counter.Changes = 0;
        ASSERT_TRUE(Editor.Loading());
        Case.Place();
        QTest::keyClicks(&Editor, QStringLiteral("xy"));
        EXPECT_EQ(Editor.Loading(), !Case.RestFirst);
        EXPECT_TRUE(Editor.Modified());
        EXPECT_EQ(Counter.Changes, 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Editor.Loading(); }, 5000));
        EXPECT_EQ(Editor.document()->toPlainText(), QString(Expected).insert(Case.At, QStringLiteral("xy")));
        EXPECT_EQ(Editor.textCursor().position(), Case.At + 2);
        EXPECT_TRUE(Editor.Modified());
        EXPECT_EQ(Counter.Changes, 2) << "the rest going in is no change";
    }

    Editor.SetText(Rtf);
    ASSERT_TRUE(Editor.Loading());
    EXPECT_EQ(Editor.Text(), QString::fromLatin1(WriteRtf(Whole))) << "written whole while it loads";
    EXPECT_FALSE(Editor.Modified());
}

// A command that wants the whole text has the rest go in in steps, the
// window served between them, so that it does not freeze.
TEST(RichEditLoading, FinishingServesTheWindowBetweenSteps)
{
    TRichEdit Editor;
    Editor.resize(400, 300);
    Editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Editor));
    // Long enough for several steps.
    Editor.SetText(LongTableRtf(10000));
    ASSERT_TRUE(Editor.Loading());
    int ServedWhileLoading = 0;
    QTimer Timer;
    QObject::connect(&Timer, &QTimer::timeout, [&] { ServedWhileLoading += Editor.Loading(); });
    Timer.start(0);
    Editor.FinishLoading();
    EXPECT_FALSE(Editor.Loading());
    EXPECT_GT(ServedWhileLoading, 0);
}

namespace {

// Where the caret is: in a cell of LongTableRtf, the first cell's text of
// its row, its column and its offset in the cell; else the text of its
// paragraph and its offset there. A selection is shown after a "+".
std::string CaretPlace(const TRichEdit &Editor)
{
    const QTextCursor Cursor = Editor.textCursor();
    const int Offset = Cursor.position() - Cursor.block().position();
    QString Place = QStringLiteral("'%1' : %2").arg(Cursor.block().text()).arg(Offset);
    if (const QTextTable *Table = Cursor.currentTable()) {
        const QTextTableCell Cell = Table->cellAt(Cursor);
        Place = QStringLiteral("%1 / %2 : %3")
                    .arg(Table->cellAt(Cell.row(), 0).firstCursorPosition().block().text())
                    .arg(Cell.column())
                    .arg(Offset);
    }
    return (Cursor.hasSelection() ? Place + QStringLiteral(" + ") + Editor.SelText() : Place).toStdString();
}

// An editor showing LongTableRtf() whole: five pieces of 200 rows.
class RichEditTableSeams : public TRichEditTableFixture {
protected:
    void SetUp() override
    {
        TRichEditTableFixture::SetUp();
        Load(1000);
    }
};

}  // namespace

// A long table goes in as tables of 200 rows with a paragraph between them
// that Qt hides. The caret goes from one piece to the next as from row to
// row of one table, and keys there change nothing.
TEST_F(RichEditTableSeams, KeysMoveTheCaretAcrossAsWithinOneTable)
{
    const QString Text = Editor.toPlainText();
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
    };
    const TKey Right{Qt::Key_Right}, Left{Qt::Key_Left}, Up{Qt::Key_Up}, Down{Qt::Key_Down};
    const TKey ShiftUp{Qt::Key_Up, Qt::ShiftModifier}, ShiftDown{Qt::Key_Down, Qt::ShiftModifier};
    const struct {
        const char *Name;
        int Row, Column, Offset;
        std::vector<TKey> Keys;
        const char *Caret;
    } Cases[] = {
        {"Right at the end of a piece", 199, 1, -1, {Right}, "Zeile 200 / 0 : 0"},
        {"Right, Right", 199, 1, -1, {Right, Right}, "Zeile 200 / 0 : 1"},
        {"Left at the start of a piece", 200, 0, 0, {Left}, "Zeile 199 / 1 : 4"},
        {"Right and Left back", 199, 1, -1, {Right, Left}, "Zeile 199 / 1 : 4"},
        {"Down from the last row", 199, 1, 2, {Down}, "Zeile 200 / 1 : 2"},
        {"Down from its first column", 199, 0, 7, {Down}, "Zeile 200 / 0 : 7"},
        {"Down, Down", 199, 1, 2, {Down, Down}, "Zeile 201 / 1 : 2"},
        {"Up from the first row", 400, 1, 3, {Up}, "Zeile 399 / 1 : 3"},
        {"Down and Up back", 599, 1, 1, {Down, Up}, "Zeile 599 / 1 : 1"},
        {"End after the seam", 199, 1, -1, {Right, TKey{Qt::Key_End}}, "Zeile 200 / 0 : 9"},
        {"Home before the seam", 200, 0, 0, {Left, TKey{Qt::Key_Home}}, "Zeile 199 / 1 : 0"},
        {"Ctrl+End", 199, 1, -1, {TKey{Qt::Key_End, Qt::ControlModifier}}, "'Ende' : 4"},
        {"Ctrl+Home", 200, 0, 0, {TKey{Qt::Key_Home, Qt::ControlModifier}}, "'Anfang' : 0"},
        {"Backspace at the start of a piece", 200, 0, 0, {TKey{Qt::Key_Backspace}}, "Zeile 200 / 0 : 0"},
        {"Delete at the end of a piece", 199, 1, -1, {TKey{Qt::Key_Delete}}, "Zeile 199 / 1 : 4"},
        {"Shift+Down stops at the seam, Shift+Up goes on from there",
         199,
         1,
         2,
         {ShiftDown, ShiftDown, ShiftUp, ShiftUp},
         "Zeile 197 / 1 : 0 + WertWertWert"},
        {"undo of a key typed over what Shift+Down selected at the seam",
         399,
         1,
         2,
         {ShiftDown, TKey{Qt::Key_X}, TKey{Qt::Key_Z, Qt::ControlModifier}},
         "Zeile 399 / 1 : 4"},
        {"undo of a key typed over the piece Shift+Down from above selected",
         0,
         0,
         0,
         {TKey{Qt::Key_Home, Qt::ControlModifier}, ShiftDown, TKey{Qt::Key_X}, TKey{Qt::Key_Z, Qt::ControlModifier}},
         "Zeile 200 / 0 : 0"},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        PlaceCaret(Case.Row, Case.Column, Case.Offset);
        for (const TKey &Key : Case.Keys)
            QTest::keyClick(&Editor, Key.Key, Key.Modifiers);
        EXPECT_EQ(CaretPlace(Editor), Case.Caret);
        EXPECT_EQ(Editor.toPlainText(), Text);
    }

    // The tool bar's undo, with no key: the caret at the end of the rows it
    // brought back.
    QTest::keyClick(&Editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(&Editor, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&Editor, Qt::Key_X);
    Editor.undo();
    EXPECT_EQ(CaretPlace(Editor), "Zeile 199 / 1 : 4");
    EXPECT_EQ(Editor.toPlainText(), Text);
}

// Page Up and Page Down keep the caret's column across the seam, and take
// it back to where it was.
TEST_F(RichEditTableSeams, PageKeysKeepTheColumn)
{
    PlaceCaret(190, 1, 2);
    QTest::keyClick(&Editor, Qt::Key_PageDown);
    const QTextCursor Cursor = Editor.textCursor();
    ASSERT_NE(Cursor.currentTable(), nullptr);
    EXPECT_EQ(Cursor.currentTable()->cellAt(Cursor).column(), 1);
    EXPECT_GT(Cursor.blockNumber(), LongTableCell(*Editor.document(), 200, 0, 0).blockNumber());
    QTest::keyClick(&Editor, Qt::Key_PageUp);
    EXPECT_EQ(CaretPlace(Editor), "Zeile 190 / 1 : 2");
}

// A click beside a piece, where Qt would put the caret after the piece,
// puts it at the end of the row beside which it was; text dropped there
// goes there too.
TEST_F(RichEditTableSeams, ClickOrDropBesideAPieceGoesToItsRow)
{
    // The caret in the row's first cell, a point beside the row.
    const auto Beside = [&](int Row) {
        PlaceCaret(Row, 0, 0);
        return QPoint(Editor.viewport()->width() - 10, Editor.cursorRect().center().y());
    };
    for (const int Row : {5, 199, 200, 399, 600}) {
        SCOPED_TRACE(Row);
        QTest::mouseClick(Editor.viewport(), Qt::LeftButton, Qt::NoModifier, Beside(Row));
        EXPECT_EQ(CaretPlace(Editor), QStringLiteral("Zeile %1 / 1 : 4").arg(Row).toStdString());
    }

    QMimeData Dropped;
    Dropped.setText(QStringLiteral("x"));
    const QPoint Point = Beside(300);
    QDragEnterEvent Enter(Point, Qt::CopyAction, &Dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &Enter);
    QDragMoveEvent Move(Point, Qt::CopyAction, &Dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &Move);
    QDropEvent Drop(Point, Qt::CopyAction, &Dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Editor.viewport(), &Drop);
    EXPECT_EQ(CaretPlace(Editor), "Zeile 300 / 1 : 5");
    EXPECT_EQ(LongTableCell(*Editor.document(), 300, 1, 0).block().text().toStdString(), "Wertx");
}

// A selection made with Shift and a key across a seam reaches no further
// than the rows the caret went over, and Delete, Backspace or a key typed
// over it takes no rows, as inside a piece: the saved text keeps them all.
TEST_F(RichEditTableSeams, SelectionsAcrossASeamTakeNoRows)
{
    // Pieces of rows 0-199, 200-399 and 400-449.
    Load(450);
    const QStringList Whole = TableRows(*Editor.document());
    ASSERT_EQ(Whole.size(), 450);
    struct TKey {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers = Qt::ShiftModifier;
    };
    const TKey ShiftUp{Qt::Key_Up}, ShiftDown{Qt::Key_Down}, Delete{Qt::Key_Delete, Qt::NoModifier},
        Backspace{Qt::Key_Backspace, Qt::NoModifier}, Letter{Qt::Key_X, Qt::NoModifier};
    const struct {
        const char *Name;
        int Row;
        std::vector<TKey> Keys;
        int First, Last;  // the rows the keys reach: only these may change
        std::vector<int> Emptied;  // rows whose second cell the keys empty
    } Cases[] = {
        {"Shift+Down inside a piece, Delete", 100, {ShiftDown, Delete}, 100, 101, {100, 101}},
        {"Shift+Down across, Delete", 199, {ShiftDown, Delete}, 199, 200, {}},
        {"Shift+Down across, Backspace", 199, {ShiftDown, Backspace}, 199, 200, {}},
        {"Shift+Up across, a letter", 200, {ShiftUp, Letter}, 199, 200, {}},
        {"Shift+Down twice across, a letter", 399, {ShiftDown, ShiftDown, Letter}, 399, 401, {}},
        {"Shift+Page Down across, Delete", 189, {TKey{Qt::Key_PageDown}, Delete}, 189, 205, {}},
        {"Shift+Page Up across, Backspace", 205, {TKey{Qt::Key_PageUp}, Backspace}, 189, 205, {}},
        {"Ctrl+Shift+End across, Delete",
         150,
         {TKey{Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier}, Delete},
         150,
         449,
         {}},
        {"Ctrl+Shift+Home across, a letter",
         300,
         {TKey{Qt::Key_Home, Qt::ShiftModifier | Qt::ControlModifier}, Letter},
         0,
         300,
         {}},
        {"Shift+Right at the end of a piece, Delete",
         199,
         {TKey{Qt::Key_End, Qt::NoModifier}, TKey{Qt::Key_Right}, Delete},
         199,
         200,
         {}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Load(450);
        PlaceCaret(Case.Row, 1, 2);
        for (const TKey &Key : Case.Keys)
            QTest::keyClick(&Editor, Key.Key, Key.Modifiers);
        const QStringList Rows = TableRows(*Editor.document());
        EXPECT_EQ(Rows.size(), 450);
        if (Rows.size() != 450)
            continue;
        for (int Row = 0; Row < 450; ++Row) {
            if (Row < Case.First || Row > Case.Last) {
                EXPECT_EQ(Rows[Row].toStdString(), Whole[Row].toStdString()) << "row " << Row;
            }
        }
        for (const int Row : Case.Emptied)
            EXPECT_EQ(Rows[Row].toStdString(), QStringLiteral("Zeile %1|").arg(Row).toStdString());
        QTextDocument Saved;
        ASSERT_TRUE(ReadRtf(Editor.Text().toLatin1(), &Saved));
        EXPECT_EQ(TableRows(Saved), Rows) << "read back";
    }
}

// A selection that the mouse drags or a Shift+click ends across a seam
// stops there as one made by keys does: Delete takes no rows.
TEST_F(RichEditTableSeams, MouseSelectionsAcrossASeamTakeNoRows)
{
    const struct {
        const char *Name;
        int From, To;
        bool Drag;
    } Cases[] = {{"drag down", 198, 201, true},
                 {"drag up", 201, 198, true},
                 {"Shift+click down", 198, 201, false},
                 {"Shift+click up", 201, 198, false},
                 {"drag inside a piece", 195, 198, true}};
    QScrollBar *Bar = Editor.verticalScrollBar();
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Load(450);
        const QStringList Whole = TableRows(*Editor.document());
        // The seam between rows 199 and 200 in the middle of the view.
        PlaceCaret(200, 1, 0);
        Bar->setValue(Bar->value() + Editor.cursorRect().center().y() - Editor.viewport()->height() / 2);
        const auto At = [&](int Row) {
            Editor.setTextCursor(LongTableCell(*Editor.document(), Row, 1, 2));
            return Editor.cursorRect().center();
        };
        const QPoint From = At(Case.From), To = At(Case.To);
        if (Case.Drag) {
            QTest::mousePress(Editor.viewport(), Qt::LeftButton, Qt::NoModifier, From);
            QTest::mouseMove(Editor.viewport(), (From + To) / 2);
            QTest::mouseMove(Editor.viewport(), To);
            QTest::mouseRelease(Editor.viewport(), Qt::LeftButton, Qt::NoModifier, To);
        } else {
            QTest::mouseClick(Editor.viewport(), Qt::LeftButton, Qt::NoModifier, From);
            QTest::mouseClick(Editor.viewport(), Qt::LeftButton, Qt::ShiftModifier, To);
        }
        EXPECT_TRUE(Editor.textCursor().hasSelection());
        QTest::keyClick(&Editor, Qt::Key_Delete);
        const QStringList Rows = TableRows(*Editor.document());
        EXPECT_EQ(Rows.size(), 450);
        if (Rows.size() != 450)
            continue;
        for (int Row = 0; Row < 450; ++Row) {
            if (Row < std::min(Case.From, Case.To) || Row > std::max(Case.From, Case.To)) {
                EXPECT_EQ(Rows[Row].toStdString(), Whole[Row].toStdString()) << "row " << Row;
            }
        }
    }
}

// A click to the right of a row puts the caret at the end of the row's last
// cell, in any piece and in a table of one piece, where Qt would put it
// after the table; the view stays where it is.
TEST_F(RichEditTableSeams, ClickBesideARowGoesThereWithoutScrolling)
{
    const struct {
        int Rows, Row;
    } Cases[] = {{450, 100}, {450, 199}, {450, 300}, {450, 420}, {450, 449}, {100, 50}, {100, 99}};
    QScrollBar *Bar = Editor.verticalScrollBar();
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Row);
        SCOPED_TRACE(Case.Rows);
        Load(Case.Rows);
        // The row in the middle of the view.
        PlaceCaret(Case.Row, 0, 0);
        Bar->setValue(Bar->value() + Editor.cursorRect().center().y() - Editor.viewport()->height() / 2);
        const int Scrolled = Bar->value();
        const QPoint Beside(Editor.viewport()->width() - 10, Editor.cursorRect().center().y());
        QTest::mouseClick(Editor.viewport(), Qt::LeftButton, Qt::NoModifier, Beside);
        EXPECT_EQ(CaretPlace(Editor), QStringLiteral("Zeile %1 / 1 : 4").arg(Case.Row).toStdString());
        EXPECT_EQ(Bar->value(), Scrolled);
        QTest::keyClick(&Editor, Qt::Key_T);
        EXPECT_EQ(LongTableCell(*Editor.document(), Case.Row, 1, 0).block().text().toStdString(), "Wertt");
        EXPECT_EQ(Editor.document()->lastBlock().text().toStdString(), "Ende");
    }
}

// The lines are the paragraphs and cells the user sees: the paragraphs
// between the pieces are none of them.
TEST_F(RichEditTableSeams, LinesAreTheParagraphsAndCellsShown)
{
    EXPECT_EQ(Editor.LineCount(), 2002);
    const struct {
        int Line;
        const char *Text;
    } Lines[] = {{0, "Anfang"},      {1, "Zeile 0"},      {400, "Wert"},  {401, "Zeile 200"}, {402, "Wert"},
                 {801, "Zeile 400"}, {1999, "Zeile 999"}, {2000, "Wert"}, {2001, "Ende"}};
    for (const auto &Line : Lines) {
        SCOPED_TRACE(Line.Line);
        EXPECT_EQ(Editor.LineText(Line.Line).toStdString(), Line.Text);
        EXPECT_EQ(Editor.LineLength(Line.Line), int(strlen(Line.Text)));
        const int Index = Editor.LineIndex(Line.Line);
        EXPECT_EQ(Editor.LineFromChar(Index), Line.Line);
        EXPECT_EQ(Editor.LineFromChar(Index + Editor.LineLength(Line.Line)), Line.Line);
    }
    EXPECT_EQ(Editor.LineIndex(2002), -1);
    EXPECT_EQ(Editor.LineFromChar(LongTableCell(*Editor.document(), 200, 0, 3).position()), 401);
}

// Rows cut from a long table together with the paragraph above or below
// and pasted back make one table with the rest again, as they are shown:
// no line and no paragraph in the saved text between them, one undo step.
// So do rows pasted or dropped right after a table, which Qt shows as part
// of it.
TEST_F(RichEditTableSeams, PastedRowsJoinTheTableTheyTouch)
{
    const auto CutAndPaste = [&](int Row, Qt::Key Page) {
        PlaceCaret(Row, 0, 0);
        QTest::keyClick(&Editor, Page == Qt::Key_PageDown ? Qt::Key_Up : Qt::Key_Down);
        QTest::keyClick(&Editor, Qt::Key_Right);
        QTest::keyClick(&Editor, Qt::Key_Right);
        QTest::keyClick(&Editor, Page, Qt::ShiftModifier);
        QTest::keyClick(&Editor, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(&Editor, Qt::Key_V, Qt::ControlModifier);
    };
    // Rows 5 and 6 copied, the caret at the start of the paragraph below.
    const auto CopyRowsToTheParagraphBelow = [&] {
        PlaceCaret(5, 0, 0);
        QTest::keyClick(&Editor, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&Editor, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(&Editor, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&Editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&Editor, Qt::Key_Home);
    };
    const struct {
        const char *Name;
        int Rows;
        std::function<void()> Keys;
        int Added;  // rows
    } Cases[] = {
        {"from the paragraph above to the first seam", 450, [&] { CutAndPaste(0, Qt::Key_PageDown); }, 0},
        {"from the paragraph below to the last seam", 450, [&] { CutAndPaste(449, Qt::Key_PageUp); }, 0},
        {"from the paragraph below to a seam of five pieces", 1000, [&] { CutAndPaste(999, Qt::Key_PageUp); }, 0},
        {"a table of one piece", 100, [&] { CutAndPaste(0, Qt::Key_PageDown); }, 0},
        {"two rows copied to the start of the paragraph below",
         100,
         [&] {
             CopyRowsToTheParagraphBelow();
             QTest::keyClick(&Editor, Qt::Key_V, Qt::ControlModifier);
         },
         2},
        {"two rows dropped at the start of the paragraph below",
         100,
         [&] {
             CopyRowsToTheParagraphBelow();
             const QPoint Point = Editor.cursorRect().center();
             const QMimeData *Rows = QApplication::clipboard()->mimeData();
             QDragEnterEvent Enter(Point, Qt::CopyAction, Rows, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(Editor.viewport(), &Enter);
             QDragMoveEvent Move(Point, Qt::CopyAction, Rows, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(Editor.viewport(), &Move);
             QDropEvent Drop(Point, Qt::CopyAction, Rows, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(Editor.viewport(), &Drop);
         },
         2},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Load(Case.Rows);
        const QString Text = Editor.Text();
        const int Lines = Editor.LineCount();
        Case.Keys();
        EXPECT_EQ(Editor.LineCount(), Lines + 2 * Case.Added);
        EXPECT_EQ(TableRows(*Editor.document()).size(), Case.Rows + Case.Added);
        if (Case.Added == 0) {
            EXPECT_TRUE(Editor.Text() == Text) << "written as before the cut";
        }
        TRichEdit Saved;
        Saved.SetText(Editor.Text());
        Saved.FinishLoading();
        EXPECT_EQ(Saved.LineCount(), Editor.LineCount()) << "read back";
        EXPECT_EQ(TableRows(*Saved.document()), TableRows(*Editor.document())) << "read back";
        if (Case.Added == 0) {
            QTest::keyClick(&Editor, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(&Editor, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_TRUE(Editor.Text() == Text) << "the paste and the cut undone";
        }
    }
}
