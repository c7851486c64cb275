/*
 * Tests the window helpers: path shortening to a width, contrast colours, scale percent, bit
 * fields and date parts. It also covers marking words, inserting tables and pictures in a
 * QTextEdit, enabled checks along the parent chain, font combo filling, system icons and the file
 * context menus. Menus are modal, so TMenuChooser queues its choice with a zero timer before the
 * menu call and picks the entry once the menu's own event loop runs. TUrlCatcher takes the file
 * URLs the desktop would open; it uses Q_OBJECT in this source file, so the moc output is included
 * at the end.
 */
#include "app/common/WindowUtils.h"

#include "common/TestEnv.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextTable>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <climits>

// Receives the file links that the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT

public:
    // Every URL handed to Open, in order.
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl &Url) { Opened.append(Url); }
};

namespace {

// ---------------------------------------------------------------- paths

struct TShortenCase {
    const char *Path;
    int MaxWidth;
    const char *Expected;
};

class ShortenPathToWidthTest : public testing::TestWithParam<TShortenCase> {};

TEST_P(ShortenPathToWidthTest, DropsFoldersUntilThePathFits)
{
    // One pixel per character, so the widths can be read off the texts.
    const TTextWidthFunc Width = [](const QString &Text) { return int(Text.size()); };
    const TShortenCase &Case = GetParam();
    EXPECT_EQ(ShortenPathToWidth(Width, QString::fromUtf8(Case.Path), Case.MaxWidth),
              QString::fromUtf8(Case.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShortenPathToWidthTest,
    testing::Values(TShortenCase{"/home/user/docs/file.txt", 100, "/home/user/docs/file.txt"},
                    TShortenCase{"/home/user/docs/", 100, "/home/user/docs"},
                    TShortenCase{"file.txt", 1, "file.txt"},
                    TShortenCase{"/", 0, "/"},
                    TShortenCase{"/home/user/docs/file.txt", 23, "/../user/docs/file.txt"},
                    TShortenCase{"/home/user/docs/file.txt", 20, "/../../docs/file.txt"},
                    TShortenCase{"/home/user/docs/file.txt", 0, "/../../../file.txt"},
                    TShortenCase{"a/b/c/f", 0, "a/../../f"},
                    TShortenCase{"/home/user/Überblick/Ärger.txt", 20, "/../../../Ärger.txt"}));

TEST(ShortenPathToWidth, MeasuresWithTheGivenFont)
{
    const QFontMetrics Metrics(QFont(QStringLiteral("DejaVu Sans"), 10));
    const QString Path = QStringLiteral("/home/user/projects/plenvo/notes/file.txt");
    // The limit is exactly the width of the expected text, so a path that fits to the pixel is
    // accepted.
    const int MaxWidth = Metrics.horizontalAdvance(QStringLiteral("/../../../plenvo/notes/file.txt"));
    EXPECT_EQ(ShortenPathToWidth(Metrics, Path, MaxWidth), QStringLiteral("/../../../plenvo/notes/file.txt"));
}

// ---------------------------------------------------------------- colours and numbers

struct TContrastCase {
    TColor Color;
    TColor Expected;
};

class GetContrastColorTest : public testing::TestWithParam<TContrastCase> {};

TEST_P(GetContrastColorTest, GivesWhiteOnDarkAndBlackOnLight)
{
    EXPECT_EQ(GetContrastColor(GetParam().Color), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GetContrastColorTest,
    testing::Values(TContrastCase{clWhite, clBlack}, TContrastCase{clYellow, clBlack},
                    TContrastCase{clNavy, clWhite}, TContrastCase{clRed, clWhite},
                    TContrastCase{clBlack, clWhite}, TContrastCase{clLime, clBlack},
                    TContrastCase{clBlue, clWhite}, TContrastCase{clAqua, clBlack},
                    // Luminance exactly 128 still counts as dark.
                    TContrastCase{RGBToColor(128, 128, 128), clWhite},
                    TContrastCase{RGBToColor(129, 129, 129), clBlack},
                    // The high byte is not part of the colour.
                    TContrastCase{0x02FFFFFF, clBlack}));

TEST(GetScalePercent, RoundsHalvesToEven)
{
    // The percent is dpi * 100 / 96; for 120 that is 125.
    EXPECT_EQ(ScalePercentOfDpi(96), 100);
    EXPECT_EQ(ScalePercentOfDpi(120), 125);
    EXPECT_EQ(ScalePercentOfDpi(144), 150);
    EXPECT_EQ(ScalePercentOfDpi(168), 175);
    EXPECT_EQ(ScalePercentOfDpi(12), 12);  // 12.5
    EXPECT_EQ(ScalePercentOfDpi(36), 38);  // 37.5
    EXPECT_EQ(GetScalePercent(), ScalePercentOfDpi(GetScreenDpi()));
}

struct TBitFieldCase {
    // Start is the 1-based position of the field's lowest bit; Bits is written into Count bits
    // from there.
    int Value, Bits, Start, Count, Expected;
};

class SetBitFieldTest : public testing::TestWithParam<TBitFieldCase> {};

TEST_P(SetBitFieldTest, WritesTheLowBitsAtStart)
{
    const TBitFieldCase &Case = GetParam();
    EXPECT_EQ(SetBitField(Case.Value, Case.Bits, Case.Start, Case.Count), Case.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetBitFieldTest,
    testing::Values(TBitFieldCase{0, 1, 1, 3, 1}, TBitFieldCase{255, 0, 4, 4, 135},
                    TBitFieldCase{0, 5, 1, 3, 5}, TBitFieldCase{0, 1, 8, 1, 128},
                    TBitFieldCase{77, 1, 1, 0, 77}, TBitFieldCase{77, 1, 1, -5, 77},
                    TBitFieldCase{0, 1, 32, 1, INT_MIN}, TBitFieldCase{0, 1, 33, 1, 0},
                    // A field starting before bit 0 loses its low bits.
                    TBitFieldCase{0, 3, 0, 2, 1},
                    TBitFieldCase{0, -1, 1, INT_MAX, -1}, TBitFieldCase{-1, 0, 2, 3, -15}));

TEST(DateParts, GiveMonthYearAndMondayBasedWeekday)
{
    EXPECT_EQ(MonthOfDate(QDate(2024, 2, 29)), 2);
    EXPECT_EQ(YearOfDate(QDate(2024, 2, 29)), 2024);
    EXPECT_EQ(DayOfTheWeekMon(QDate(2024, 1, 1)), 1);  // Monday
    EXPECT_EQ(DayOfTheWeekMon(QDate(2024, 1, 6)), 6);  // Saturday
    EXPECT_EQ(DayOfTheWeekMon(QDate(2024, 1, 7)), 7);  // Sunday
}

// ---------------------------------------------------------------- rich text

QTextCharFormat FormatAt(QTextEdit &Edit, int Position)
{
    QTextCursor Cursor(Edit.document());
    // A cursor's charFormat is that of the character before it, so stepping one past Position
    // reads the character at Position.
    Cursor.setPosition(Position + 1);  // the format of the character before
    return Cursor.charFormat();
}

TEST(MarkRichEditText, MarksOnlyWholeWordsInTheSameCase)
{
    QTextEdit Edit;
    Edit.setPlainText(QStringLiteral("Wort Wortschatz wort Wort."));
    // A style with only its first flag set makes the text bold.
    MarkRichEditText(&Edit, QStringLiteral("Wort"), clRed, TMarkStyle{true, false, false, false});

    // The first and last characters of "Wort" at 0 and 21; "Wortschatz", the lower-case "wort" and
    // the full stop stay plain.
    for (int Position : {0, 3, 21, 24}) {
        SCOPED_TRACE(Position);
        EXPECT_EQ(FormatAt(Edit, Position).foreground().color(), QColor(255, 0, 0));
        EXPECT_EQ(FormatAt(Edit, Position).fontWeight(), QFont::Bold);
    }
    for (int Position : {4, 5, 9, 16, 19, 25}) {
        SCOPED_TRACE(Position);
        EXPECT_FALSE(FormatAt(Edit, Position).hasProperty(QTextFormat::ForegroundBrush));
        EXPECT_NE(FormatAt(Edit, Position).fontWeight(), QFont::Bold);
    }
    // The cursor ends after the last occurrence (it ends at 25), with no selection.
    EXPECT_EQ(Edit.textCursor().position(), 25);
    EXPECT_FALSE(Edit.textCursor().hasSelection());
}

// The positions of the characters marked red, in order.
std::vector<int> RedPositions(QTextEdit &Edit)
{
    std::vector<int> Marked;
    for (QTextBlock Block = Edit.document()->begin(); Block.isValid(); Block = Block.next())
        for (auto Fragment = Block.begin(); !Fragment.atEnd(); ++Fragment)
            if (Fragment.fragment().charFormat().foreground().color() == QColor(255, 0, 0))
                for (int I = 0; I < Fragment.fragment().length(); ++I)
                    Marked.push_back(Fragment.fragment().position() + I);
    // Fragments are already visited in document order; sorting keeps the comparison independent of
    // that.
    std::sort(Marked.begin(), Marked.end());
    return Marked;
}

// A character beyond the 16-bit range is one character beside a word: a
// letter there joins the word, and half of one is never marked.
TEST(MarkRichEditText, LooksAtWholeCharactersBesideAWord)
{
    const QString Deseret = QString::fromUtf16(u"\U00010428");  // a small letter
    const QString Smiley = QString::fromUtf16(u"\U0001F600");   // no letter
    QTextEdit Edit;
    // Units: the Deseret letter takes 0–1, "ab" 2–3, space 4, "ab" 5–6, smiley 7–8, space 9, "ab"
    // 10–11. The first "ab" follows a letter and is not a whole word; the one before the smiley
    // is.
    Edit.setPlainText(Deseret + QStringLiteral("ab ab") + Smiley + QStringLiteral(" ab"));
    MarkRichEditText(&Edit, QStringLiteral("ab"), clRed, TMarkStyle{});
    EXPECT_EQ(RedPositions(Edit), (std::vector<int>{5, 6, 10, 11}));

    // Searching for half a surrogate pair must mark nothing, as either half is only part of a
    // character.
    for (const QString &Half : {Smiley.left(1), Smiley.right(1)}) {
        QTextEdit Halves;
        Halves.setPlainText(QStringLiteral(" ") + Smiley + QStringLiteral(" "));
        MarkRichEditText(&Halves, Half, clRed, TMarkStyle{});
        EXPECT_EQ(RedPositions(Halves), std::vector<int>{});
    }
}

// The characters marked are those of every occurrence that
// QTextDocument::find finds as a whole word in the same letter case, in
// paragraphs, beside pictures and in table cells.
TEST(MarkRichEditText, MarksWhatFindFinds)
{
    const auto FoundByQt = [](QTextDocument &Document, const QString &Text) {
        std::vector<int> Marked;
        // The reference uses whole words and letter case, the same rules MarkRichEditText is
        // expected to keep.
        const QTextDocument::FindFlags Options = QTextDocument::FindWholeWords | QTextDocument::FindCaseSensitively;
        for (QTextCursor Found = Document.find(Text, 0, Options); !Found.isNull();
             Found = Document.find(Text, Found.selectionEnd(), Options))
            for (int Position = Found.selectionStart(); Position < Found.selectionEnd(); ++Position)
                Marked.push_back(Position);
        return Marked;
    };
    const struct {
        const char *Html;
        const char *Text;
    } Cases[] = {
        {"ab abab ab_ab 1ab ab1 äab abä ab.", "ab"},
        {"<p>ab</p><p>ab</p><p>xab</p>ab", "ab"},
        {"aaa aa a", "aa"},
        {"<img src=\"x.png\">ab<img src=\"x.png\"> ab", "ab"},
        {"<table><tr><td>ab</td><td>cab</td></tr></table>ab", "ab"},
        {"Grüße grüße GRÜSSE", "Grüße"},
    };
    for (const auto &Case : Cases) {
        // A separate document gives the reference positions, so the marking cannot change what
        // find sees.
        QTextEdit Expected;
        Expected.setHtml(QString::fromUtf8(Case.Html));
        QTextEdit Edit;
        Edit.setHtml(QString::fromUtf8(Case.Html));
        MarkRichEditText(&Edit, QString::fromUtf8(Case.Text), clRed, TMarkStyle{});
        EXPECT_EQ(RedPositions(Edit), FoundByQt(*Expected.document(), QString::fromUtf8(Case.Text))) << Case.Html;
    }
}

TEST(MarkRichEditText, AddsStylesAndIsUndoneInOneStep)
{
    QTextEdit Edit;
    Edit.setPlainText(QStringLiteral("eins zwei eins"));
    QTextCursor Italic(Edit.document());
    Italic.setPosition(0);
    Italic.setPosition(4, QTextCursor::KeepAnchor);
    QTextCharFormat ItalicFormat;
    ItalicFormat.setFontItalic(true);
    Italic.mergeCharFormat(ItalicFormat);
    // Clears the italic step, so the undo below can only take back the marking.
    Edit.document()->clearUndoRedoStacks();

    // A style with only its third flag set underlines, and it is merged with the italic already
    // there.
    MarkRichEditText(&Edit, QStringLiteral("eins"), clBlue, TMarkStyle{false, false, true, false});
    EXPECT_TRUE(FormatAt(Edit, 1).fontItalic());
    EXPECT_TRUE(FormatAt(Edit, 1).fontUnderline());
    EXPECT_TRUE(FormatAt(Edit, 11).fontUnderline());
    EXPECT_FALSE(FormatAt(Edit, 11).fontItalic());
    EXPECT_EQ(FormatAt(Edit, 11).foreground().color(), QColor(0, 0, 255));

    // One undo takes back the underline of both occurrences and leaves the earlier italic.
    Edit.undo();
    EXPECT_FALSE(FormatAt(Edit, 1).fontUnderline());
    EXPECT_FALSE(FormatAt(Edit, 11).fontUnderline());
    EXPECT_TRUE(FormatAt(Edit, 1).fontItalic());
}

TEST(MarkRichEditText, WithoutOccurrenceLeavesTheCursorAtTheStart)
{
    QTextEdit Edit;
    Edit.setPlainText(QStringLiteral("nichts zu finden"));
    Edit.moveCursor(QTextCursor::End);
    MarkRichEditText(&Edit, QStringLiteral("Wort"), clRed, TMarkStyle{});
    EXPECT_EQ(Edit.textCursor().position(), 0);
    // An empty search text marks nothing, moves the cursor to the start and leaves no undo step.
    MarkRichEditText(&Edit, QString(), clRed, TMarkStyle{true, true, true, true});
    EXPECT_EQ(Edit.textCursor().position(), 0);
    EXPECT_FALSE(Edit.document()->isUndoAvailable());
}

QTextTable *OnlyTable(QTextDocument *Document)
{
    QTextTable *Found = nullptr;
    for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next()) {
        QTextCursor Cursor(Block);
        if (QTextTable *Table = Cursor.currentTable()) {
            // Every table cell must belong to the same table; a second table fails the test.
            EXPECT_TRUE(Found == nullptr || Found == Table);
            Found = Table;
        }
    }
    return Found;
}

TEST(RichEditInsertTable, InsertsTheCellsWithTheirBordersAndWidths)
{
    QTextEdit Edit;
    Edit.setPlainText(QStringLiteral("vorher"));
    Edit.moveCursor(QTextCursor::End);
    // The arguments are columns, then rows, then border colour: 4 columns and 3 rows.
    ASSERT_TRUE(RichEditInsertTable(&Edit, 4, 3, clRed));

    QTextTable *Table = OnlyTable(Edit.document());
    ASSERT_NE(Table, nullptr);
    EXPECT_EQ(Table->rows(), 3);
    EXPECT_EQ(Table->columns(), 4);
    // The cursor is left inside the new table.
    EXPECT_EQ(Edit.textCursor().currentTable(), Table);

    const QTextTableFormat Format = Table->format();
    ASSERT_EQ(Format.columnWidthConstraints().size(), 4);
    for (const QTextLength &Width : Format.columnWidthConstraints()) {
        EXPECT_EQ(Width.type(), QTextLength::FixedLength);
        // Each column has a fixed width of 1000 twips, converted to pixels.
        EXPECT_DOUBLE_EQ(Width.rawValue(), TwipsToPixels(1000));
    }
    EXPECT_EQ(Format.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(Format.cellSpacing(), 0);

    for (int Row = 0; Row < 3; ++Row) {
        for (int Column = 0; Column < 4; ++Column) {
            SCOPED_TRACE(testing::Message() << Row << "," << Column);
            const QTextTableCellFormat Cell = Table->cellAt(Row, Column).format().toTableCellFormat();
            for (const QBrush &Border : {Cell.leftBorderBrush(), Cell.topBorderBrush(),
                                         Cell.rightBorderBrush(), Cell.bottomBorderBrush()})
                EXPECT_EQ(Border.color(), QColor(255, 0, 0));
            for (double Width : {Cell.leftBorder(), Cell.topBorder(), Cell.rightBorder(), Cell.bottomBorder()})
                EXPECT_DOUBLE_EQ(Width, TwipsToPixels(10));
            EXPECT_DOUBLE_EQ(Cell.leftPadding(), TwipsToPixels(50));
            EXPECT_DOUBLE_EQ(Cell.rightPadding(), TwipsToPixels(50));
            EXPECT_DOUBLE_EQ(Cell.topPadding(), 0);
            EXPECT_EQ(Cell.leftBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
        }
    }
    EXPECT_TRUE(Edit.toPlainText().startsWith(QStringLiteral("vorher")));
}

TEST(RichEditInsertTable, RefusesWhatTheEditorCannotTake)
{
    QTextEdit Edit;
    Edit.setPlainText(QStringLiteral("Text"));
    EXPECT_FALSE(RichEditInsertTable(&Edit, 0, 3, clBlack));
    EXPECT_FALSE(RichEditInsertTable(&Edit, 3, 0, clBlack));
    EXPECT_FALSE(RichEditInsertTable(&Edit, -1, -1, clBlack));
    // 64 columns are refused, while 63, tried below, are accepted.
    EXPECT_FALSE(RichEditInsertTable(&Edit, 64, 1, clBlack));
    Edit.setReadOnly(true);
    // A read-only editor takes no table, and none of the refused calls may change the text.
    EXPECT_FALSE(RichEditInsertTable(&Edit, 3, 3, clBlack));
    EXPECT_EQ(OnlyTable(Edit.document()), nullptr);
    EXPECT_EQ(Edit.toPlainText(), QStringLiteral("Text"));

    Edit.setReadOnly(false);
    ASSERT_TRUE(RichEditInsertTable(&Edit, 63, 1, clBlack));
    EXPECT_EQ(OnlyTable(Edit.document())->columns(), 63);
}

// The picture formats of Document, in order.
QList<QTextImageFormat> Pictures(QTextDocument *Document)
{
    QList<QTextImageFormat> Result;
    for (QTextBlock Block = Document->begin(); Block.isValid(); Block = Block.next()) {
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            if (It.fragment().charFormat().isImageFormat())
                Result.append(It.fragment().charFormat().toImageFormat());
        }
    }
    return Result;
}

TEST(RichEditInsertImage, InsertsThePictureNamedByItsFile)
{
    const QDir Dir(TestEnv::NewDir());
    QImage Red(5, 3, QImage::Format_RGB32);
    Red.fill(Qt::red);
    ASSERT_TRUE(Red.save(Dir.filePath(QStringLiteral("rot.png"))));
    QImage Blue(2, 2, QImage::Format_RGB32);
    Blue.fill(Qt::blue);
    ASSERT_TRUE(Blue.save(Dir.filePath(QStringLiteral("blau.png"))));

    QTextEdit Edit;
    ASSERT_TRUE(RichEditInsertImage(&Edit, Dir.filePath(QStringLiteral("rot.png"))));
    ASSERT_TRUE(RichEditInsertImage(&Edit, Dir.filePath(QStringLiteral("blau.png"))));

    const QList<QTextImageFormat> Found = Pictures(Edit.document());
    ASSERT_EQ(Found.size(), 2);
    // Each picture keeps its file name as alt text and gets its own resource name in the document.
    EXPECT_EQ(Found[0].property(QTextFormat::ImageAltText).toString(), QStringLiteral("rot.png"));
    EXPECT_EQ(Found[1].property(QTextFormat::ImageAltText).toString(), QStringLiteral("blau.png"));
    EXPECT_NE(Found[0].name(), Found[1].name());
    const QImage First = Edit.document()->resource(QTextDocument::ImageResource, QUrl(Found[0].name())).value<QImage>();
    const QImage Second = Edit.document()->resource(QTextDocument::ImageResource, QUrl(Found[1].name())).value<QImage>();
    EXPECT_EQ(First.size(), QSize(5, 3));
    EXPECT_EQ(QColor(First.pixel(0, 0)), QColor(Qt::red));
    EXPECT_EQ(Second.size(), QSize(2, 2));
    // The cursor stands after the two pictures.
    EXPECT_EQ(Edit.textCursor().position(), 2);
}

TEST(RichEditInsertImage, ReportsAMissingOrUnreadablePicture)
{
    const QDir Dir(TestEnv::NewDir());
    QFile Fake(Dir.filePath(QStringLiteral("kaputt.png")));
    ASSERT_TRUE(Fake.open(QIODevice::WriteOnly));
    Fake.write("kein Bild");
    Fake.close();
    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::green);
    ASSERT_TRUE(Picture.save(Dir.filePath(QStringLiteral("gut.png"))));

    QTextEdit Edit;
    EXPECT_FALSE(RichEditInsertImage(&Edit, Dir.filePath(QStringLiteral("fehlt.png"))));
    EXPECT_FALSE(RichEditInsertImage(&Edit, Dir.filePath(QStringLiteral("kaputt.png"))));
    // A file that is no image and a folder are refused like a missing file; so is a read-only
    // editor, and the document stays empty.
    EXPECT_FALSE(RichEditInsertImage(&Edit, Dir.path()));
    Edit.setReadOnly(true);
    EXPECT_FALSE(RichEditInsertImage(&Edit, Dir.filePath(QStringLiteral("gut.png"))));
    EXPECT_TRUE(Pictures(Edit.document()).isEmpty());
    EXPECT_TRUE(Edit.document()->isEmpty());
}

// ---------------------------------------------------------------- controls

TEST(ControlAndParentsEnabled, WalksUpToTheWindow)
{
    // A null control counts as enabled.
    EXPECT_TRUE(ControlAndParentsEnabled(nullptr));

    QWidget Window;
    auto *Panel = new QWidget(&Window);
    auto *Control = new QWidget(Panel);
    EXPECT_TRUE(ControlAndParentsEnabled(Control));
    Panel->setEnabled(false);
    EXPECT_FALSE(ControlAndParentsEnabled(Control));
    Panel->setEnabled(true);
    Control->setEnabled(false);
    EXPECT_FALSE(ControlAndParentsEnabled(Control));
    Control->setEnabled(true);
    Window.setEnabled(false);
    // Disabling the top window disables the control through its parents.
    EXPECT_FALSE(ControlAndParentsEnabled(Control));

    // A dialog stands on its own, whatever its owner window does.
    QDialog Dialog(&Window);
    auto *InDialog = new QWidget(&Dialog);
    // The check stops at the dialog, since it is a window, so the disabled owner does not matter.
    EXPECT_TRUE(ControlAndParentsEnabled(InDialog));
}

TEST(InitFontCombos, ListsTheFamiliesSortedAndSelectsFontAndSize)
{
    QComboBox Names;
    QComboBox Sizes;
    Sizes.addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12")});

    // The family is found without regard to case and shown with its own spelling; size 10 is at
    // index 1.
    InitFontCombosByName(&Names, &Sizes, QStringLiteral("dejavu sans"), 10);
    ASSERT_GT(Names.count(), 1);
    for (int I = 1; I < Names.count(); ++I)
        EXPECT_LE(QString::compare(Names.itemText(I - 1), Names.itemText(I), Qt::CaseInsensitive), 0);
    EXPECT_EQ(Names.currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Sizes.currentIndex(), 1);

    // An unknown family and a size not in the list leave both combos without a selection.
    InitFontCombosByName(&Names, &Sizes, QStringLiteral("Keine Schrift"), 11);
    EXPECT_EQ(Names.currentIndex(), -1);
    EXPECT_EQ(Sizes.currentIndex(), -1);

    QWidget Control;
    Control.setFont(QFont(QStringLiteral("Liberation Serif"), 12));
    // This overload takes family and size from the control's font.
    InitFontCombos(&Names, &Sizes, &Control);
    EXPECT_EQ(Names.currentText(), QStringLiteral("Liberation Serif"));
    EXPECT_EQ(Sizes.currentText(), QStringLiteral("12"));
}

TEST(GetSystemIconIndex, KeepsOneIconPerFileType)
{
    const QDir Dir(TestEnv::NewDir());
    for (const char *Name : {"a.txt", "b.txt"}) {
        QFile File(Dir.filePath(QString::fromLatin1(Name)));
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        File.write("Text\n");
    }
    const int Text = GetSystemIconIndex(Dir.filePath(QStringLiteral("a.txt")));
    EXPECT_GE(Text, 0);
    // Files of the same type share one index, and a folder gets a different one.
    EXPECT_EQ(GetSystemIconIndex(Dir.filePath(QStringLiteral("b.txt"))), Text);
    const int Folder = GetSystemIconIndex(Dir.path());
    EXPECT_GE(Folder, 0);
    EXPECT_NE(Folder, Text);
    // A missing file still gets an index from its extension, while an empty path gives -1.
    EXPECT_GE(GetSystemIconIndex(Dir.filePath(QStringLiteral("fehlt.pdf"))), 0);
    EXPECT_EQ(GetSystemIconIndex(QString()), -1);
    EXPECT_TRUE(GetSystemIcon(-1).isNull());
    // An index without an icon gives a null icon.
    EXPECT_TRUE(GetSystemIcon(100000).isNull());
}

// ---------------------------------------------------------------- context menu

// Chooses the entry Text of the next context menu that opens (an empty
// Text closes it without a choice) and remembers whether one opened.
class TMenuChooser : public QObject {
public:
    explicit TMenuChooser(const QString &Text)
        : FText(Text)
    {
        // The zero timer fires only once an event loop runs, which is the menu's own loop while
        // the menu call blocks.
        QTimer::singleShot(0, this, [this] { Choose(); });
    }
    bool Opened = false;

private:
    void Choose()
    {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // No popup open yet means nothing to choose, and Opened stays false.
        if (!Menu)
            return;
        Opened = true;
        for (QAction *Action : Menu->actions()) {
            if (Action->text() == FText)
                Menu->setActiveAction(Action);
        }
        // Return triggers the active entry; Escape closes the menu without a choice.
        QTest::keyClick(Menu, FText.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    }
    QString FText;
};

class DocumentMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        Dir.setPath(TestEnv::NewDir());
        ASSERT_TRUE(Dir.mkpath(QStringLiteral("eins")));
        ASSERT_TRUE(Dir.mkpath(QStringLiteral("zwei")));
        First = MakeFile(QStringLiteral("eins/a.txt"));
        Second = MakeFile(QStringLiteral("eins/b.txt"));
        Other = MakeFile(QStringLiteral("zwei/c.txt"));
        // Cleared so each test sees only what the menu copied.
        QGuiApplication::clipboard()->clear();
    }

    QString MakeFile(const QString &Name)
    {
        QFile File(Dir.filePath(Name));
        EXPECT_TRUE(File.open(QIODevice::WriteOnly));
        // The file is created empty and closed when File goes out of scope; its full path is
        // returned.
        return File.fileName();
    }

    QDir Dir;
    QString First, Second, Other;
    QWidget Window;
    // Sentinels that show whether a menu call wrote to Command and Verb.
    int Command = -7;
    QString Verb = QStringLiteral("unverändert");
};

TEST_F(DocumentMenuTest, CopiesThePathsOfOneFolder)
{
    TMenuChooser Chooser(QStringLiteral("Pfad kopieren"));
    EXPECT_TRUE(ShowFilesContextMenu(&Window, 5, 5, {First, Second}, Command, Verb));
    EXPECT_TRUE(Chooser.Opened);
    EXPECT_EQ(Command, dcCopyPath);
    EXPECT_EQ(Verb, QStringLiteral("copypath"));
    // The paths are joined with '\n', in the order given.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), First + QLatin1Char('\n') + Second);
}

TEST_F(DocumentMenuTest, TakesFilesOfSeveralFoldersByTheirFullPaths)
{
    TMenuChooser Chooser(QStringLiteral("Pfad kopieren"));
    EXPECT_TRUE(ShowFilesContextMenu(&Window, 5, 5, {First, Other}, Command, Verb));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), First + QLatin1Char('\n') + Other);
}

TEST_F(DocumentMenuTest, SkipsMissingFiles)
{
    TMenuChooser Chooser(QStringLiteral("Pfad kopieren"));
    EXPECT_TRUE(ShowFilesContextMenu(&Window, 5, 5, {Dir.filePath(QStringLiteral("eins/fehlt.txt")), Second},
                                     Command, Verb));
    // A file that does not exist is left out of the menu's files.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Second);
}

TEST_F(DocumentMenuTest, OpensNoMenuWithoutExistingFiles)
{
    TMenuChooser Chooser{QString()};
    EXPECT_FALSE(ShowFilesContextMenu(&Window, 5, 5, {Dir.filePath(QStringLiteral("eins/fehlt.txt"))},
                                      Command, Verb));
    EXPECT_FALSE(ShowFilesContextMenu(&Window, 5, 5, {}, Command, Verb));
    // Lets the queued chooser run, to prove that no menu had opened.
    QApplication::processEvents();
    EXPECT_FALSE(Chooser.Opened);
    EXPECT_EQ(Command, -7);
    EXPECT_EQ(Verb, QStringLiteral("unverändert"));
}

TEST_F(DocumentMenuTest, LeavingTheMenuChangesNothing)
{
    TMenuChooser Chooser{QString()};
    // Closing the menu without a choice returns false and writes nothing.
    EXPECT_FALSE(ShowFilesContextMenu(&Window, 5, 5, {First}, Command, Verb));
    EXPECT_TRUE(Chooser.Opened);
    EXPECT_EQ(Command, -7);
    EXPECT_EQ(Verb, QStringLiteral("unverändert"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(DocumentMenuTest, RaisesForAFolderThatDoesNotExist)
{
    // A folder that does not exist raises EInOutError.
    EXPECT_THROW(ShowShellContextMenu(&Window, 5, 5, Dir.filePath(QStringLiteral("fehlt")), {QStringLiteral("a.txt")},
                                      Command, Verb),
                 EInOutError);
}

TEST_F(DocumentMenuTest, OpensTheFilesOrTheirFolder)
{
    TUrlCatcher Catcher;
    // Sends every file URL the desktop would open to Catcher.Open instead.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &Catcher, "Open");
    {
        TMenuChooser Chooser(QStringLiteral("Öffnen"));
        EXPECT_TRUE(ShowShellContextMenu(&Window, 5, 5, Dir.filePath(QStringLiteral("eins")),
                                         {QStringLiteral("a.txt"), QStringLiteral("b.txt")}, Command, Verb));
        EXPECT_EQ(Command, dcOpen);
        EXPECT_EQ(Verb, QStringLiteral("open"));
    }
    {
        // The folder holding both files is opened once.
        TMenuChooser Chooser(QStringLiteral("Übergeordneten Ordner öffnen"));
        EXPECT_TRUE(ShowFilesContextMenu(&Window, 5, 5, {First, Second}, Command, Verb));
        EXPECT_EQ(Command, dcOpenFolder);
        EXPECT_EQ(Verb, QStringLiteral("openfolder"));
    }
    // Removed before the check, so no later test hands its URLs to this catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(Catcher.Opened, (QList<QUrl>{QUrl::fromLocalFile(First), QUrl::fromLocalFile(Second),
                                           QUrl::fromLocalFile(Dir.filePath(QStringLiteral("eins")))}));
}

}  // namespace

#include "WindowUtilsTest.moc"
