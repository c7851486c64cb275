// Long lists and long tables are read in pieces that Qt handles quickly; a
// reader of the document sees one list or one table where it counts, and
// the writer writes them back as one.

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfDocumentBuilder.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfLists.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QByteArray kHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
                           "{\\f1\\fnil\\fcharset2 Symbol;}}\r\n"
                           "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}\\listid1}"
                           "{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}\\listid2}}\r\n"
                           "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}\r\n";

std::unique_ptr<QTextDocument> Read(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    EXPECT_TRUE(ReadRtf(rtf, doc.get()));
    return doc;
}

// Writes doc, reads the result and writes it again: the bytes must stay.
QByteArray WrittenStably(const QTextDocument &doc)
{
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_EQ(WriteRtf(*Read(rtf)).toStdString(), rtf.toStdString());
    return rtf;
}

// The text of doc with its list items in one Qt list of the list's own
// format, as Qt makes it. Where that list starts at n, n - 1 empty items
// come first, so that Qt counts the items from n.
std::unique_ptr<QTextDocument> AsOneList(const QTextDocument &doc)
{
    auto one = std::make_unique<QTextDocument>();
    QTextCursor cursor(one.get());
    QTextList *list = nullptr;
    bool first = true;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.clearProperty(QTextFormat::ObjectIndex);
        format.clearProperty(QTextFormat::ListStyle);
        QTextListFormat listFormat;
        if (block.textList()) {
            listFormat = block.textList()->format();
            if (RtfLists::IsPiece(listFormat))
                listFormat = RtfLists::OwnFormat(listFormat);
        }
        for (int empty = list ? 1 : RtfLists::StartOf(listFormat); empty > 1; --empty) {
            if (!std::exchange(first, false))
                cursor.insertBlock(format, block.charFormat());
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(listFormat);
        }
        if (!std::exchange(first, false))
            cursor.insertBlock(format, block.charFormat());
        else
            cursor.setBlockFormat(format);
        if (!block.text().isEmpty())
            cursor.insertText(block.text(), block.begin().fragment().charFormat());
        if (!block.textList())
            continue;
        if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(listFormat);
    }
    return one;
}

struct ListCase {
    const char *Name;
    const char *ItemStart;  // the words that make a paragraph an item
    QTextListFormat::Style Style;
};

class RtfLongList : public testing::TestWithParam<ListCase> {};

constexpr int kItems = 3 * RtfListTracker::MaxPieceItems + 5;

TEST_P(RtfLongList, IsWrittenAsTheOneListItIsShownAs)
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < kItems; ++i)
        rtf += QByteArray("\\pard") + GetParam().ItemStart + "\\fi-360\\li720 Punkt " + QByteArray::number(i) + "\\par\r\n";
    const auto doc = Read(rtf + "}");
    ASSERT_EQ(doc->blockCount(), kItems);

    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        ASSERT_TRUE(block.textList()) << block.text().toStdString();
        EXPECT_EQ(block.textList()->format().style(), GetParam().Style) << block.text().toStdString();
    }
    const auto one = AsOneList(*doc);
    EXPECT_EQ(one->begin().textList()->count(), kItems);
    EXPECT_EQ(WrittenStably(*doc).toStdString(), WriteRtf(*one).toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RtfLongList,
    testing::Values(ListCase{"ListTableBullets", "\\ls1", QTextListFormat::ListDisc},
                    ListCase{"ListTableNumbers", "\\ls2", QTextListFormat::ListDecimal},
                    ListCase{"OldStyleBullets",
                             "{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}",
                             QTextListFormat::ListDisc},
                    ListCase{"OldStyleNumbers", "{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}",
                             QTextListFormat::ListDecimal}),
    [](const testing::TestParamInfo<ListCase> &info) { return info.param.Name; });

TEST(RtfLongListNumbers, CountOnThroughTheWholeList)
{
    QByteArray rtf = kHeader;
    for (int i = 0; i < kItems; ++i)
        rtf += "\\pard\\ls2 Punkt\\par\r\n";
    const auto doc = Read(rtf + "}");
    const QTextBlock last = doc->findBlockByNumber(kItems - 1);
    ASSERT_TRUE(last.textList());
    EXPECT_EQ(last.textList()->itemText(last), QString::number(kItems) + ".");
}

// A numbered list of a few hundred items, as bodies hold them.
constexpr int kLongItems = 300;

// The number texts the writer gives the items of rtf, in order.
QStringList WrittenNumbers(const QByteArray &rtf)
{
    static const QRegularExpression pntext(QStringLiteral(R"(\{\\pntext\\f0 ([^\\]*)\\tab\})"));
    QStringList numbers;
    for (const QRegularExpressionMatch &match : pntext.globalMatch(QString::fromLatin1(rtf)))
        numbers.append(match.captured(1));
    return numbers;
}

QByteArray NumberedList(const QByteArray &listLevel, const QByteArray &itemStart, int items)
{
    QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n"
                     "{\\*\\listtable{\\list{\\listlevel" + listLevel + "}\\listid5}}\r\n"
                     "{\\*\\listoverridetable{\\listoverride\\listid5\\ls5}}\r\n";
    for (int i = 0; i < items; ++i)
        rtf += "\\pard" + itemStart + "\\fi-360\\li720 Punkt " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

struct NumberedCase {
    const char *Name;
    const char *ListLevel;  // of the list table, for items that name it by \ls5
    const char *ItemStart;
    const char *First;      // the number texts written beside the first and the last item
    const char *Last;
    bool StartsAtOne;       // then the items are one Qt list, which Qt numbers
};

void PrintTo(const NumberedCase &value, std::ostream *out)
{
    *out << value.Name;
}

class RtfLongNumberedList : public testing::TestWithParam<NumberedCase> {};

TEST_P(RtfLongNumberedList, ShowsAndWritesEveryNumber)
{
    const auto doc = Read(NumberedList(GetParam().ListLevel, GetParam().ItemStart, kLongItems));
    ASSERT_EQ(doc->blockCount(), kLongItems);
    const QTextList *list = doc->begin().textList();
    ASSERT_TRUE(list);
    if (GetParam().StartsAtOne) {
        EXPECT_EQ(list->count(), kLongItems) << "one list, numbered on through all items";
    }

    const QStringList written = WrittenNumbers(WrittenStably(*doc));
    ASSERT_EQ(written.size(), kLongItems);
    EXPECT_EQ(written.first(), GetParam().First);
    EXPECT_EQ(written.last(), GetParam().Last);
    int item = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++item) {
        ASSERT_TRUE(block.textList()) << "item " << item;
        ASSERT_EQ(block.textList()->itemText(block), written.at(item)) << "item " << item;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RtfLongNumberedList,
    testing::Values(
        NumberedCase{"ListTableDecimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}", "\\ls5", "1.", "300.", true},
        NumberedCase{"ListTableLettersInParentheses", "\\levelnfc4{\\leveltext\\'03(\\'00);}", "\\ls5", "(a)",
                     "(kn)", true},
        NumberedCase{"ListTableFromTen", "\\levelnfc0\\levelstartat10{\\leveltext\\'02\\'00.;}", "\\ls5", "10.",
                     "309.", false},
        NumberedCase{"OldStyleUpperRoman", "", "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}", "I.", "CCC.",
                     true},
        NumberedCase{"OldStyleUpperLettersFromFive", "", "{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart5{\\pntxta )}}", "E)",
                     "KR)", false}),
    [](const testing::TestParamInfo<NumberedCase> &info) { return info.param.Name; });

// Enter in an item splits it: the new block joins the item's list and the
// items after it count on, when shown and when written.
TEST(RtfLongNumberedListEdit, NewItemNumbersTheRestOn)
{
    const QByteArray rtf = NumberedList("\\levelnfc0{\\leveltext\\'02\\'00.;}", "\\ls5", kLongItems);
    for (const int after : {0, kLongItems / 2, kLongItems - 1}) {
        const auto doc = Read(rtf);
        QTextCursor cursor(doc->findBlockByNumber(after));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("neu"));

        const QTextBlock added = cursor.block();
        ASSERT_TRUE(added.textList()) << "after item " << after;
        EXPECT_EQ(added.textList(), doc->begin().textList());
        EXPECT_EQ(added.textList()->itemText(added), QString::number(after + 2) + ".");
        const QTextBlock last = doc->lastBlock();
        EXPECT_EQ(last.textList()->itemText(last), QString::number(kLongItems + 1) + ".");

        const QByteArray written = WriteRtf(*doc);
        const QStringList numbers = WrittenNumbers(written);
        ASSERT_EQ(numbers.size(), kLongItems + 1);
        for (int i = 0; i <= kLongItems; ++i)
            ASSERT_EQ(numbers.at(i), QString::number(i + 1) + ".") << "after item " << after << ", item " << i;
        EXPECT_TRUE(written.contains("{\\pntext\\f0 " + QByteArray::number(after + 2) + ".\\tab}"));
    }
}

// Numbered lists longer than Qt numbers quickly: every item shows its number
// and is written with it, in every numbering style.
constexpr int kPiecedItems = 1205;  // past 1000 for Roman numerals

struct PiecedCase {
    const char *Name;
    const char *ListLevel;
    const char *ItemStart;
    QTextListFormat::Style Style;
    const char *Prefix;
    const char *Suffix;
    int Start;
};

void PrintTo(const PiecedCase &value, std::ostream *out)
{
    *out << value.Name;
}

QString Shown(const PiecedCase &list, int number)
{
    return QLatin1String(list.Prefix) + RtfLists::NumberText(list.Style, number) + QLatin1String(list.Suffix);
}

// Every item shows its number, counted from the list's start.
void ExpectNumbers(const QTextDocument &doc, const PiecedCase &list)
{
    int number = list.Start;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next(), ++number) {
        ASSERT_TRUE(block.textList()) << "block " << block.blockNumber();
        ASSERT_EQ(block.textList()->itemText(block), Shown(list, number)) << "block " << block.blockNumber();
    }
}

// The band of doc's drawing that shows block number n, its list marker
// included.
QImage DrawnItem(QTextDocument &doc, int n)
{
    doc.setIndentWidth(200);  // room for the widest markers left of the text
    doc.setTextWidth(600);
    const QRectF block = doc.documentLayout()->blockBoundingRect(doc.findBlockByNumber(n));
    QImage image(600, int(block.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -block.top());
    doc.drawContents(&painter, QRectF(0, block.top(), 600, block.height()));
    return image;
}

// The items around the given ones, counted from 1, look as in one Qt
// list: around the multiples of ten and hundred pieces show their numbers
// in other ways.
void ExpectDrawnAsOneList(QTextDocument &doc, std::initializer_list<int> items)
{
    const auto one = AsOneList(doc);
    const int empty = one->blockCount() - doc.blockCount();
    for (const int around : items)
        for (int item = around - 1; item <= around + 1; ++item)
            ASSERT_TRUE(DrawnItem(doc, item - 1) == DrawnItem(*one, empty + item - 1)) << "item " << item;
}

class RtfPiecedNumberedList : public testing::TestWithParam<PiecedCase> {};

TEST_P(RtfPiecedNumberedList, ShowsAndWritesEveryNumberInSmallQtLists)
{
    const PiecedCase &list = GetParam();
    const auto doc = Read(NumberedList(list.ListLevel, list.ItemStart, kPiecedItems));
    ASSERT_EQ(doc->blockCount(), kPiecedItems);
    ExpectNumbers(*doc, list);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        ASSERT_LE(block.textList()->count(), 26) << "block " << block.blockNumber();
    ExpectDrawnAsOneList(*doc, {2, 10, 40, 50, 90, 100, 400, 500, 900, 1000, 1200});

    const QStringList written = WrittenNumbers(WrittenStably(*doc));
    ASSERT_EQ(written.size(), kPiecedItems);
    for (int item = 0; item < kPiecedItems; ++item)
        ASSERT_EQ(written.at(item), Shown(list, list.Start + item)) << "item " << item;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RtfPiecedNumberedList,
    testing::Values(
        PiecedCase{"Decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}", "\\ls5", QTextListFormat::ListDecimal, "", ".",
                   1},
        PiecedCase{"DecimalFromNinetyFive", "\\levelnfc0\\levelstartat95{\\leveltext\\'02\\'00.;}", "\\ls5",
                   QTextListFormat::ListDecimal, "", ".", 95},
        PiecedCase{"LettersInParentheses", "\\levelnfc4{\\leveltext\\'03(\\'00);}", "\\ls5",
                   QTextListFormat::ListLowerAlpha, "(", ")", 1},
        PiecedCase{"OldStyleUpperRoman", "", "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1{\\pntxta .}}",
                   QTextListFormat::ListUpperRoman, "", ".", 1},
        PiecedCase{"LowerRomanInParentheses", "\\levelnfc2{\\leveltext\\'03(\\'00);}", "\\ls5",
                   QTextListFormat::ListLowerRoman, "(", ")", 1},
        PiecedCase{"OldStyleUpperLettersFromFive", "", "{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart5{\\pntxta )}}",
                   QTextListFormat::ListUpperAlpha, "", ")", 5}),
    [](const testing::TestParamInfo<PiecedCase> &info) { return info.param.Name; });

// Edits put items into pieces that show other numbers; renumbering puts
// them right, and the writer writes the right numbers before and after.
TEST(RtfPiecedNumberedListEdit, RenumberingShowsTheNumbersAgain)
{
    const PiecedCase lists[] = {
        {"Decimal", "\\levelnfc0{\\leveltext\\'02\\'00.;}", "\\ls5", QTextListFormat::ListDecimal, "", ".", 1},
        {"UpperRoman", "\\levelnfc1{\\leveltext\\'02\\'00.;}", "\\ls5", QTextListFormat::ListUpperRoman, "", ".", 1},
        {"DecimalFromNinetyFive", "\\levelnfc0\\levelstartat95{\\leveltext\\'02\\'00.;}", "\\ls5",
         QTextListFormat::ListDecimal, "", ".", 95}};
    const auto edits = std::vector<std::pair<const char *, std::function<void(QTextDocument &)>>>{
        {"Enter in the middle",
         [](QTextDocument &doc) {
             QTextCursor cursor(doc.findBlockByNumber(600));
             cursor.movePosition(QTextCursor::EndOfBlock);
             cursor.insertBlock();
             cursor.insertText(QStringLiteral("neu"));
         }},
        {"Enter at the end",
         [](QTextDocument &doc) {
             QTextCursor cursor(doc.lastBlock());
             cursor.movePosition(QTextCursor::EndOfBlock);
             cursor.insertBlock();
         }},
        {"item deleted",
         [](QTextDocument &doc) {
             QTextCursor cursor(doc.findBlockByNumber(99));
             cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
             cursor.removeSelectedText();
         }},
        {"items pasted",
         [](QTextDocument &doc) {
             QTextCursor copy(doc.findBlockByNumber(10));
             copy.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 30);
             const QTextDocumentFragment items = copy.selection();
             QTextCursor cursor(doc.findBlockByNumber(500));
             cursor.insertFragment(items);
         }},
    };
    for (const PiecedCase &list : lists) {
        const QByteArray rtf = NumberedList(list.ListLevel, list.ItemStart, kPiecedItems);
        for (const auto &[name, edit] : edits) {
            SCOPED_TRACE(std::string(list.Name) + ", " + name);
            const auto doc = Read(rtf);
            edit(*doc);
            const QStringList pending = WrittenNumbers(WriteRtf(*doc));
            ASSERT_EQ(pending.size(), doc->blockCount());
            for (int item = 0; item < pending.size(); ++item)
                ASSERT_EQ(pending.at(item), Shown(list, list.Start + item)) << "item " << item;
            RtfLists::Renumber(*doc);
            ExpectNumbers(*doc, list);
            EXPECT_FALSE(RtfLists::Renumber(*doc)) << "nothing left to renumber";
            EXPECT_EQ(WrittenNumbers(WrittenStably(*doc)), pending);
            ExpectDrawnAsOneList(*doc, {40, 50, 90, 100, 500, 600, 1000, doc->blockCount() - 1});
        }
    }
}

// Past the numerals Qt writes (to 4999): an "M" for each thousand, then
// the rest.
TEST(RtfPiecedRomanList, ShowsAnMForEachThousand)
{
    const auto doc = Read(NumberedList("\\levelnfc1{\\leveltext\\'02\\'00.;}", "\\ls5", 6010));
    const std::pair<int, const char *> items[] = {{3999, "MMMCMXCIX."}, {4000, "MMMM."},   {4999, "MMMMCMXCIX."},
                                                  {5000, "MMMMM."},     {5001, "MMMMMI."}, {5040, "MMMMMXL."},
                                                  {5400, "MMMMMCD."},   {6010, "MMMMMMX."}};
    for (const auto &[number, shown] : items) {
        const QTextBlock block = doc->findBlockByNumber(number - 1);
        ASSERT_TRUE(block.textList()) << number;
        EXPECT_EQ(block.textList()->itemText(block), QLatin1String(shown)) << number;
    }
}

constexpr int kRows = 2 * RtfDocumentBuilder::MaxPieceRows + 7;

QByteArray LongTable()
{
    QByteArray rtf = kHeader + "\\pard Vorher\\par\r\n";
    for (int n = 0; n < kRows; ++n) {
        rtf += "\\trowd\\trgaph108\\trleft-108";
        for (const int right : {2000, 4000})
            rtf += "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrs\\brdrw15\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15"
                   "\\cellx" + QByteArray::number(right);
        rtf += "\r\n\\pard\\intbl Zeile " + QByteArray::number(n) + "\\cell Wert\\cell\\row\r\n";
    }
    return rtf + "\\pard Nachher\\par\r\n}";
}

QList<QTextTable *> TablesOf(const QTextDocument &doc)
{
    QList<QTextTable *> tables;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            tables.append(table);
    return tables;
}

TEST(RtfLongTable, IsWrittenAsOneTable)
{
    const QByteArray rtf = LongTable();
    const auto doc = Read(rtf);
    int rows = 0;
    for (const QTextTable *table : TablesOf(*doc))
        rows += table->rows();
    EXPECT_EQ(rows, kRows);

    const QByteArray written = WrittenStably(*doc);
    EXPECT_EQ(written.count("\\row"), kRows);
    EXPECT_EQ(written.count("\\clbrdrt"), 2 * kRows) << "every cell keeps its top border";
    const qsizetype first = written.indexOf("\\trowd");
    const qsizetype last = written.lastIndexOf("\\row");
    EXPECT_EQ(written.mid(first, last - first).count("\\par\r\n"), 0) << "no paragraph between the rows";
    EXPECT_EQ(RtfToPlainText(written), RtfToPlainText(rtf));
}

// Read in pieces, a long table and what follows it wait after the table's
// first piece; inserted step by step, or all at once when written, the
// document is the one read at once.
TEST(RtfLongTable, ReadInPiecesGivesTheSameDocument)
{
    QByteArray rtf = LongTable();
    rtf.insert(rtf.lastIndexOf("}"), "\\pard\\ls2 Danach\\par\r\n" + LongTable().mid(kHeader.size()).chopped(1));
    const QByteArray whole = WriteRtf(*Read(rtf));
    for (const bool stepwise : {true, false}) {
        QTextDocument doc;
        ASSERT_TRUE(ReadRtfInPieces(rtf, &doc));
        ASSERT_TRUE(HasPendingRtf(doc));
        int rows = 0;
        for (const QTextTable *table : TablesOf(doc))
            rows += table->rows();
        EXPECT_EQ(rows, RtfDocumentBuilder::MaxPieceRows) << "only the first piece at once";
        EXPECT_FALSE(doc.isUndoAvailable());
        if (stepwise) {
            while (InsertPendingRtf(&doc)) {
            }
            EXPECT_FALSE(HasPendingRtf(doc));
        }
        EXPECT_EQ(WriteRtf(doc).toStdString(), whole.toStdString());
        EXPECT_FALSE(HasPendingRtf(doc));
        EXPECT_FALSE(doc.isUndoAvailable()) << "the pieces are no edits";
    }
}

// Reading other content forgets what waited of the last.
TEST(RtfLongTable, ReadingAgainDropsWhatWaited)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtfInPieces(LongTable(), &doc));
    ASSERT_TRUE(HasPendingRtf(doc));
    ASSERT_TRUE(ReadRtfInPieces("{\\rtf1 Neu\\par}", &doc));
    EXPECT_FALSE(HasPendingRtf(doc));
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("Neu"));
}

// How much ink the column of pixels at x holds from y to y + height, in
// pixels: a line one pixel thick gives about 1 wherever it lies.
double Ink(QTextDocument &doc, int x, double y, int height)
{
    QImage image(x + 1, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(0, -y);
    doc.drawContents(&painter, QRectF(0, y, x + 1, height));
    painter.end();
    double ink = 0;
    for (int row = 0; row < height; ++row)
        ink += (255 - qGray(image.pixel(x, row))) / 255.0;
    return ink;
}

TEST(RtfLongTable, PiecesMeetLikeRows)
{
    const auto doc = Read(LongTable());
    doc->setTextWidth(600);
    const QList<QTextTable *> tables = TablesOf(*doc);
    ASSERT_GT(tables.size(), 1);
    QAbstractTextDocumentLayout *layout = doc->documentLayout();
    const int x = 120;  // right of the text in the first column
    const QRectF first = layout->frameBoundingRect(tables.first());
    const int rowHeight = int(first.height() / tables.first()->rows());
    // One row's height around the line between the first two rows.
    const double between = Ink(*doc, x, first.top() + rowHeight / 2, rowHeight);
    EXPECT_GT(between, 0.5);
    for (qsizetype i = 1; i < tables.size(); ++i) {
        const QRectF above = layout->frameBoundingRect(tables.at(i - 1));
        const QRectF below = layout->frameBoundingRect(tables.at(i));
        EXPECT_LE(below.top() - above.bottom(), 0) << "piece " << i;
        // One line, no thicker than between two rows of one piece.
        const double seam = Ink(*doc, x, below.top() - rowHeight / 2, rowHeight);
        EXPECT_GT(seam, 0.5) << "piece " << i;
        EXPECT_LT(seam, between + 0.3) << "piece " << i;
    }
}

TEST(RtfLongTable, ParagraphTypedBetweenThePiecesIsKept)
{
    const auto doc = Read(LongTable());
    const QList<QTextTable *> tables = TablesOf(*doc);
    ASSERT_GT(tables.size(), 1);
    QTextCursor seam(doc.get());
    seam.setPosition(tables.at(1)->firstPosition() - 1);
    seam.insertText(QStringLiteral("Dazwischen"));

    const QByteArray written = WriteRtf(*doc);
    EXPECT_TRUE(written.contains("Dazwischen\\par"));
    EXPECT_EQ(written.count("\\row"), kRows);
}

QImage Drawn(QTextDocument &doc)
{
    doc.setTextWidth(500);
    QImage image(500, int(doc.size().height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter);
    return image;
}

// The document as Qt draws it with collapsing borders and every cell's
// borders as read: each line two cells share drawn once, the wider wins.
void CollapseBorders(QTextDocument &doc)
{
    QTextCursor edit(&doc);
    edit.beginEditBlock();  // one layout afterwards, not one per change
    for (QTextTable *table : TablesOf(doc)) {
        QTextTableFormat format = table->format();
        format.setBorderCollapse(true);
        table->setFormat(format);
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat cellFormat = cell.format();
                if (!cellFormat.hasProperty(RtfFormat::KeptBorders))
                    continue;
                cellFormat.merge(cellFormat.property(RtfFormat::KeptBorders).value<QTextFormat>());
                cellFormat.clearProperty(RtfFormat::KeptBorders);
                cell.setFormat(cellFormat);
            }
        }
    }
    edit.endEditBlock();
}

// Long tables are laid out without collapsing borders, which takes Qt half
// the time; the cells share out the lines between them instead. Short
// tables keep them, so that edited rows and columns keep their lines.
TEST(RtfTableLook, OnlyLongTablesGoWithoutCollapsingBorders)
{
    const QByteArray row = "\\trowd\\trgaph108\\clbrdrb\\brdrs\\cellx2000\\pard\\intbl x\\cell\\row\r\n";
    for (const int rows : {1, RtfDocumentBuilder::MaxPieceRows, RtfDocumentBuilder::MaxPieceRows + 1}) {
        const auto doc = Read("{\\rtf1\\ansi " + row.repeated(rows) + "\\pard danach\\par}");
        const QList<QTextTable *> tables = TablesOf(*doc);
        ASSERT_FALSE(tables.isEmpty()) << rows;
        const bool collapsed = tables.first()->format().borderCollapse();
        EXPECT_EQ(collapsed, rows <= RtfDocumentBuilder::MaxPieceRows) << rows;
        // With collapsing borders every cell draws its own bottom line.
        const QTextTableCellFormat first = tables.first()->cellAt(0, 0).format().toTableCellFormat();
        EXPECT_EQ(first.bottomBorder() > 0, collapsed) << rows;
    }
}

TEST(RtfTableLook, WithoutBordersAsWithCollapsedBorders)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red200\\green230\\blue255;}\\pard davor\\par\r\n";
    for (int n = 0; n < RtfDocumentBuilder::MaxPieceRows + 3; ++n)
        rtf += "\\trowd\\trgaph108\\clcbpat1\\cellx2000\\clvertalc\\cellx4000\\cellx6000\r\n"
               "\\pard\\intbl Zeile " + QByteArray::number(n) +
               "\\cell zwei\\line Zeilen\\cell\\b fett\\b0\\cell\\row\r\n";
    const auto doc = Read(rtf + "\\pard danach\\par}");
    ASSERT_GT(TablesOf(*doc).size(), 1);
    const QImage drawn = Drawn(*doc);
    CollapseBorders(*doc);
    EXPECT_TRUE(Drawn(*doc) == drawn);
}

// How much ink a line of pixels holds: a row (horizontal) or a column, the
// latter down to Height.
double LineInk(const QImage &image, int at, bool horizontal, int Height = INT_MAX)
{
    double ink = 0;
    const int length = horizontal ? image.width() : std::min(image.height(), Height);
    for (int i = 0; i < length; ++i)
        ink += (255 - qGray(horizontal ? image.pixel(i, at) : image.pixel(at, i))) / 255.0;
    return ink;
}

TEST(RtfTableLook, LinesBetweenCellsAreDrawnOnce)
{
    const QByteArray thin = "\\brdrs\\brdrw15";
    const QByteArray all = "\\clbrdrt" + thin + "\\clbrdrl" + thin + "\\clbrdrb" + thin + "\\clbrdrr" + thin;
    // The middle cell has a wide red right and bottom border, which wins
    // over its neighbours' thin ones; the third row has two cells only. The
    // rows that follow make the table long enough to share out its lines.
    QByteArray rest;
    for (int n = 0; n < RtfDocumentBuilder::MaxPieceRows; ++n)
        rest += "\\trowd\\trgaph108" + all + "\\cellx2000" + all + "\\cellx4000" + all +
                "\\cellx6000\r\n\\pard\\intbl i\\cell j\\cell k\\cell\\row\r\n";
    const QByteArray rtf = "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}\r\n"
                           "\\trowd\\trgaph108" + all + "\\cellx2000" + all + "\\cellx4000" + all + "\\cellx6000\r\n"
                           "\\pard\\intbl a\\cell b\\cell c\\cell\\row\r\n"
                           "\\trowd\\trgaph108" + all + "\\cellx2000\\clbrdrt" + thin + "\\clbrdrl" + thin +
                           "\\clbrdrb\\brdrs\\brdrw45\\brdrcf1\\clbrdrr\\brdrs\\brdrw45\\brdrcf1\\cellx4000" + all +
                           "\\cellx6000\r\n\\pard\\intbl d\\cell e\\cell f\\cell\\row\r\n"
                           "\\trowd\\trgaph108" + all + "\\cellx2000" + all + "\\cellx4000\r\n"
                           "\\pard\\intbl g\\cell h\\cell\\row\r\n" + rest + "\\pard danach\\par}";
    const auto doc = Read(rtf);
    ASSERT_FALSE(TablesOf(*doc).value(0)->format().borderCollapse());
    const QImage drawn = Drawn(*doc);
    CollapseBorders(*doc);
    const QImage collapsed = Drawn(*doc);
    ASSERT_EQ(drawn.width(), collapsed.width());

    // Down each column over the first rows, and across each of them below
    // its text: as much ink as Qt's collapsed borders, where drawing shared
    // lines twice gives more. (Further down, where the table's pieces meet,
    // Qt would draw the line there twice with collapsing borders.)
    QTextTable *table = TablesOf(*doc).value(0);
    ASSERT_TRUE(table);
    constexpr int kRowsLooked = 4;
    const auto textOf = [&](int r) {
        return doc->documentLayout()->blockBoundingRect(table->cellAt(r, 0).firstCursorPosition().block());
    };
    const int height = int(textOf(kRowsLooked).top());
    const QRectF box = doc->documentLayout()->frameBoundingRect(table);
    for (const double x : {0.15, 0.45, 0.75}) {
        const double ink = LineInk(drawn, int(box.left() + x * 400), false, height);
        EXPECT_NEAR(ink, LineInk(collapsed, int(box.left() + x * 400), false, height), 0.25 * ink)
            << "column at " << x;
    }
    for (int r = 0; r < kRowsLooked; ++r) {
        const QRectF text = textOf(r);
        const int y = int(text.bottom()) + 2;
        const double ink = LineInk(drawn, y, true);
        EXPECT_NEAR(ink, LineInk(collapsed, y, true), 0.25 * ink) << "row " << r;
    }
}

}  // namespace
