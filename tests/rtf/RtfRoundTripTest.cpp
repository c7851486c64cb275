// Documents written by our writer and read back by our reader keep their
// text, formatting, lists, tables and pictures, and writing them again
// gives the same bytes.

#include "rtf/RtfDump.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfFormat.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <memory>

namespace {

// The cast to unsigned char is needed because char may be signed, where every byte from 0x80 up
// would be negative and pass the comparison.
bool IsSevenBitAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Writes doc and reads the result back; the written text must be ASCII and
// must come out the same when the read document is written again.
std::unique_ptr<QTextDocument> RoundTrip(const QTextDocument &doc)
{
    // The writer's output is checked three ways: it must be pure ASCII, it must load again, and
    // the loaded document must write back to exactly the same bytes.
    const QByteArray rtf = WriteRtf(doc);
    // EXPECT rather than ASSERT, so a failure is reported while the read document is still
    // returned for the caller's own checks.
    EXPECT_TRUE(IsSevenBitAscii(rtf));
    auto again = std::make_unique<QTextDocument>();
    QString error;
    // On failure the reader's error message is streamed into the test output.
    EXPECT_TRUE(ReadRtf(rtf, again.get(), &error)) << error.toStdString();
    // Comparing as std::string makes gtest print the differing text instead of raw bytes.
    EXPECT_EQ(WriteRtf(*again).toStdString(), rtf.toStdString());
    return again;
}

// Sets only family and point size, so the dump comparisons see no properties besides those each
// test adds.
QTextCharFormat Font(const QString &family, double size)
{
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(size);
    return format;
}

// A single-colour image encodes the same way on every call; format selects the encoder, so the
// JPEG picture is built here as well.
QByteArray PngBytes(const QSize &size, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each run differs from the base font in one property, and the final run combines several with a
// link, so any property the writer drops or the reader misreads changes the dump.
TEST(RtfRoundTrip, CharacterFormats)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    const QTextCharFormat base = Font("Liberation Serif", 11);
    // format is copied from base on every call, so changes never carry over into the next run;
    // cursor is captured by reference, so runs follow each other.
    auto add = [&](const QString &text, const std::function<void(QTextCharFormat &)> &change) {
        QTextCharFormat format = base;
        change(format);
        cursor.insertText(text, format);
    };
    add("normal ", [](QTextCharFormat &) {});
    add("mono ", [](QTextCharFormat &f) { f.setFontFamilies({"Liberation Mono"}); f.setFontPointSize(14.5); });
    add("fett ", [](QTextCharFormat &f) { f.setFontWeight(QFont::Bold); });
    add("kursiv ", [](QTextCharFormat &f) { f.setFontItalic(true); });
    add("strich ", [](QTextCharFormat &f) { f.setFontStrikeOut(true); });
    // Six underline styles, each as its own run with the same text.
    for (const auto style : {QTextCharFormat::SingleUnderline, QTextCharFormat::DotLine, QTextCharFormat::DashUnderline,
                             QTextCharFormat::DashDotLine, QTextCharFormat::DashDotDotLine,
                             QTextCharFormat::WaveUnderline})
        add("linie ", [style](QTextCharFormat &f) { f.setUnderlineStyle(style); });
    add("rot ", [](QTextCharFormat &f) { f.setForeground(QColor(200, 0, 0)); });
    add("gelb ", [](QTextCharFormat &f) { f.setBackground(QColor(255, 255, 0)); });
    add("hoch ", [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    add("tief ", [](QTextCharFormat &f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    add("gross ", [](QTextCharFormat &f) { f.setFontCapitalization(QFont::AllUppercase); });
    add("kapit ", [](QTextCharFormat &f) { f.setFontCapitalization(QFont::SmallCaps); });
    // The link target contains a quote and a backslash, so it has to be escaped when written and
    // unescaped when read.
    add("verweis", [](QTextCharFormat &f) { f.setAnchor(true); f.setAnchorHref("https://example.org/a?b=\"c\"\\d"); });
    add(" alles", [](QTextCharFormat &f) {
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        f.setForeground(QColor(0, 0, 255));
        f.setBackground(QColor(200, 200, 200));
        f.setAnchor(true);
        f.setAnchorHref("datei.txt");
    });

    const auto again = RoundTrip(doc);
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
}

// Each paragraph changes one block property from the default, all in Liberation Sans 10.
TEST(RtfRoundTrip, ParagraphFormats)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    auto add = [&](const QString &text, const std::function<void(QTextBlockFormat &)> &change) {
        QTextBlockFormat format;
        change(format);
        // The document already holds one empty block; the first call formats that block instead of
        // inserting, so no empty paragraph stands at the start.
        if (cursor.position() == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        cursor.insertText(text, Font("Liberation Sans", 10));
    };
    add("links", [](QTextBlockFormat &) {});
    add("mitte", [](QTextBlockFormat &f) { f.setAlignment(Qt::AlignHCenter); });
    add("rechts", [](QTextBlockFormat &f) { f.setAlignment(Qt::AlignRight); });
    add("block", [](QTextBlockFormat &f) { f.setAlignment(Qt::AlignJustify); });
    add("einzug", [](QTextBlockFormat &f) {
        f.setLeftMargin(48);
        f.setRightMargin(12.5);
        f.setTextIndent(-24);
        f.setTopMargin(8);
        f.setBottomMargin(13.3333);
    });
    // The three line height kinds: proportional in percent, a minimum and a fixed height.
    add("zeilen", [](QTextBlockFormat &f) { f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); });
    add("mindestens", [](QTextBlockFormat &f) { f.setLineHeight(20, QTextBlockFormat::MinimumHeight); });
    add("genau", [](QTextBlockFormat &f) { f.setLineHeight(16, QTextBlockFormat::FixedHeight); });
    add("a\tb\tc\td", [](QTextBlockFormat &f) {
        // One tab of each kind 96 pixels apart, the last aligned on a '.' delimiter.
        f.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(192, QTextOption::CenterTab),
                           QTextOption::Tab(288, QTextOption::RightTab),
                           QTextOption::Tab(384, QTextOption::DelimiterTab, u'.')});
    });

    const auto again = RoundTrip(doc);
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
}

TEST(RtfRoundTrip, SpecialCharacters)
{
    // Mixes characters RTF must escape, line separator, no-break space, soft hyphen, non-breaking
    // hyphen, several scripts, a character outside the BMP and DEL, all of which must survive
    // while the written file stays ASCII.
    const QString text = QString::fromUtf8("Klammern {x} \\ Tab\tUmbruch") + QChar(QChar::LineSeparator) +
                         QString::fromUtf8("Fest") + QChar(QChar::Nbsp) + "weich" + QChar(QChar::SoftHyphen) +
                         "Binde" + QChar(0x2011) +
                         QString::fromUtf8("strich Grüße € ‚x‘ Ωμέγα Привет 漢字 😀 \x7f");
    QTextDocument doc;
    QTextCursor(&doc).insertText(text, Font("Liberation Sans", 12));
    QTextCharFormat symbol = Font("Symbol", 12);
    // The SymbolFont property marks the run as set in a symbol font; its text includes the
    // private-use character U+F0FF.
    symbol.setProperty(RtfFormat::SymbolFont, true);
    // A cursor built from the document starts at position 0, so this run and the Wingdings run
    // below are inserted before the earlier text, the Wingdings run ending up first.
    QTextCursor(&doc).insertText(QString::fromUtf8("αβ∞•≠{\\}") + QChar(0xF0FF), symbol);
    QTextCharFormat wingdings = Font("Wingdings", 12);
    wingdings.setProperty(RtfFormat::SymbolFont, true);
    QTextCursor(&doc).insertText(QString::fromUtf8("{\\}x") + QChar(0xF04A) + QChar(0xF07B), wingdings);

    const auto again = RoundTrip(doc);
    EXPECT_EQ(again->toPlainText(), doc.toPlainText());
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
}

// Covers an empty document, text without and with a trailing newline, surrounding empty lines and
// a single newline; the written file must yield the same number of blocks.
TEST(RtfRoundTrip, NoParagraphIsAddedOrLost)
{
    for (const QString &text : {QString(), QString("a"), QString("a\n"), QString("\n\na\n\n"), QString("\n")}) {
        QTextDocument doc;
        doc.setPlainText(text);
        const auto again = RoundTrip(doc);
        EXPECT_EQ(again->blockCount(), doc.blockCount()) << text.toStdString();
        EXPECT_EQ(again->toPlainText(), doc.toPlainText());
    }
}

TEST(RtfRoundTrip, EmptyParagraphsKeepTheirFont)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("a", Font("Liberation Mono", 20));
    // insertBlock with a character format gives the new empty block that format; without text,
    // only the block's own char format can carry the 30 points through the file.
    cursor.insertBlock(QTextBlockFormat(), Font("Liberation Serif", 30));
    cursor.insertBlock(QTextBlockFormat(), Font("Liberation Sans", 8));
    cursor.insertText("b", Font("Liberation Sans", 8));
    const auto again = RoundTrip(doc);
    EXPECT_EQ(again->findBlockByNumber(1).charFormat().fontPointSize(), 30);
}

// Every item goes into a fresh block after the cursor; the first item turns its block into a new
// list with createList and later items are added to it, so each call makes a separate list, and an
// empty items list returns null.
QTextList *AddList(QTextCursor &cursor, QTextListFormat::Style style, int indent, const QStringList &items,
                   const std::function<void(QTextListFormat &)> &change = {})
{
    QTextListFormat format;
    format.setStyle(style);
    format.setIndent(indent);
    if (change)
        change(format);
    QTextList *list = nullptr;
    for (const QString &item : items) {
        // Inserting before the text keeps an item from ever landing in the cursor's current block,
        // which may belong to earlier content.
        cursor.insertBlock(QTextBlockFormat(), Font("Liberation Sans", 10));
        cursor.insertText(item);
        if (list)
            list->add(cursor.block());
        else
            list = cursor.createList(format);
    }
    return list;
}

// Bulleted lists at indents 1 to 3, then numbered styles with custom or empty prefix and suffix,
// one plain paragraph between; each AddList call makes its own QTextList.
TEST(RtfRoundTrip, Lists)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Listen", Font("Liberation Sans", 10));
    AddList(cursor, QTextListFormat::ListDisc, 1, {"Punkt", "Punkt"});
    AddList(cursor, QTextListFormat::ListCircle, 2, {"Kreis"});
    AddList(cursor, QTextListFormat::ListSquare, 3, {"Quadrat"});
    AddList(cursor, QTextListFormat::ListDecimal, 1, {"eins", "zwei", "drei"}, [](QTextListFormat &f) {
        f.setNumberPrefix("(");
        f.setNumberSuffix(")");
    });
    cursor.insertBlock();
    cursor.insertText("Zwischentext");
    AddList(cursor, QTextListFormat::ListLowerAlpha, 1, {"a", "b"}, [](QTextListFormat &f) { f.setNumberSuffix("."); });
    AddList(cursor, QTextListFormat::ListUpperRoman, 2, {"I", "II"}, [](QTextListFormat &f) { f.setNumberSuffix(""); });
    AddList(cursor, QTextListFormat::ListUpperAlpha, 1, {"A"}, [](QTextListFormat &f) { f.setNumberSuffix("."); });
    AddList(cursor, QTextListFormat::ListLowerRoman, 1, {"i"}, [](QTextListFormat &f) { f.setNumberSuffix("."); });

    const auto again = RoundTrip(doc);
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
}

// Blocks run: 0 the empty first block, 1 eins, 2 and 3 the sublist, 4 zwei; itemNumber is
// zero-based, so 1 at block 4 means zwei is numbered as the outer list's second item after the
// sublist.
TEST(RtfRoundTrip, NestedListContinuesAroundItsSublist)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextList *outer = AddList(cursor, QTextListFormat::ListDecimal, 1, {"eins"}, [](QTextListFormat &f) {
        f.setNumberSuffix(".");
    });
    AddList(cursor, QTextListFormat::ListDisc, 2, {"unter", "unter"});
    cursor.insertBlock();
    cursor.insertText("zwei");
    // The block is added to the outer list again, so that list is split around the sublist rather
    // than starting over.
    outer->add(cursor.block());

    const auto again = RoundTrip(doc);
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
    EXPECT_EQ(again->findBlockByNumber(4).textList()->itemNumber(again->findBlockByNumber(4)), 1);
}

// Lists nested deeper than the nine levels readers take: their items stay
// where they were.
TEST(RtfRoundTrip, ListsDeeperThanNineLevelsKeepTheirPlace)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Listen", Font("Liberation Sans", 10));
    AddList(cursor, QTextListFormat::ListDecimal, 12, {"eins", "zwei"},
            [](QTextListFormat &f) { f.setNumberSuffix("."); });
    AddList(cursor, QTextListFormat::ListDisc, 11, {"Punkt"});

    const auto again = RoundTrip(doc);
    // Blocks 1 to 3 are the three list items; block 0 holds Listen.
    for (int n = 1; n <= 3; ++n) {
        const QTextBlock block = again->findBlockByNumber(n);
        ASSERT_TRUE(block.textList());
        // The read list may place part of the depth in the left margin and part in the list
        // indent, so only their combined offset is compared with the original indent times the
        // indent width.
        EXPECT_EQ(block.blockFormat().leftMargin() + block.textList()->format().indent() * again->indentWidth(),
                  doc.findBlockByNumber(n).textList()->format().indent() * doc.indentWidth())
            << block.text().toStdString();
    }
}

// Writes prefix, row and column into each cell, e.g. t12 for row 1, column 2 of the first table.
void Fill(QTextTable *table, const QString &prefix)
{
    for (int r = 0; r < table->rows(); ++r)
        for (int c = 0; c < table->columns(); ++c)
            table->cellAt(r, c).firstCursorPosition().insertText(prefix + QString::number(r) + QString::number(c),
                                                                 Font("Liberation Sans", 10));
}

TEST(RtfRoundTrip, Tables)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellSpacing(0);
    format.setCellPadding(7.2);
    // Fixed widths in pixels, one of them fractional.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::FixedLength, 150.4),
                                      QTextLength(QTextLength::FixedLength, 60)});
    QTextTable *first = cursor.insertTable(3, 3, format);
    Fill(first, "t");

    QTextTableCellFormat cell;
    cell.setTopBorder(1);
    cell.setTopBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    cell.setTopBorderBrush(QColor(255, 0, 0));
    cell.setBottomBorder(2);
    cell.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Double);
    cell.setBottomBorderBrush(QColor(0, 0, 255));
    cell.setLeftBorder(0.6667);
    cell.setLeftBorderStyle(QTextFrameFormat::BorderStyle_Dashed);
    cell.setLeftBorderBrush(QColor(0, 0, 0));
    cell.setRightBorder(1);
    cell.setRightBorderStyle(QTextFrameFormat::BorderStyle_Dotted);
    cell.setRightBorderBrush(QColor(0, 128, 0));
    cell.setBackground(QColor(230, 230, 230));
    cell.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    // cellAt().format() is a QTextCharFormat; the cell properties are merged into it and set back,
    // so the cell's existing properties are kept.
    QTextCharFormat merged = first->cellAt(1, 1).format();
    merged.merge(cell);
    first->cellAt(1, 1).setFormat(merged);
    QTextTableCellFormat bottom;
    bottom.setVerticalAlignment(QTextCharFormat::AlignBottom);
    merged = first->cellAt(2, 2).format();
    merged.merge(bottom);
    first->cellAt(2, 2).setFormat(merged);

    // Gives cell (0,1) a second paragraph with a bold tail, so a cell must hold several paragraphs
    // and formats.
    QTextCursor inCell = first->cellAt(0, 1).lastCursorPosition();
    inCell.insertBlock();
    inCell.insertText("zweiter Absatz", Font("Liberation Serif", 12));
    inCell.insertText(" fett", [] { QTextCharFormat f = Font("Liberation Serif", 12); f.setFontWeight(QFont::Bold); return f; }());
    // The three deletions remove the three characters of t20 written by Fill.
    first->cellAt(2, 0).firstCursorPosition().deleteChar();  // an empty cell
    first->cellAt(2, 0).firstCursorPosition().deleteChar();
    first->cellAt(2, 0).firstCursorPosition().deleteChar();

    // Moves to the block after the first table, where the second table is inserted.
    cursor = first->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 80), QTextLength(QTextLength::FixedLength, 90)});
    QTextTable *second = cursor.insertTable(1, 2, format);  // right after the first: one paragraph between
    Fill(second, "u");
    cursor = second->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.insertText("Ende", Font("Liberation Sans", 10));

    const auto again = RoundTrip(doc);
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(), RtfDump::Dump(doc).toStdString());
    // Equal block counts also show that no paragraph is added or lost around either table.
    EXPECT_EQ(again->blockCount(), doc.blockCount());
}

// A border set on the whole table comes back as the same border on each cell; cell (1,2) is
// checked for width, colour and style.
TEST(RtfRoundTrip, TableBordersBecomeCellBorders)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextTableFormat format;
    format.setBorder(1);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(QColor(0, 0, 255));
    QTextTable *table = cursor.insertTable(2, 3, format);
    Fill(table, "z");

    const auto again = RoundTrip(doc);
    const auto *read = qobject_cast<QTextTable *>(again->rootFrame()->childFrames().value(0));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rows(), 2);
    EXPECT_EQ(read->columns(), 3);
    // The cell format is read as a char format and converted to reach its border properties.
    const QTextTableCellFormat cell = read->cellAt(1, 2).format().toTableCellFormat();
    EXPECT_EQ(cell.topBorder(), 1);
    EXPECT_EQ(cell.leftBorderBrush().color(), QColor(0, 0, 255));
    EXPECT_EQ(cell.rightBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
    EXPECT_EQ(RtfDump::PlainText(*again), RtfDump::PlainText(doc));
}

// Registers resource as an image under name and returns an image format that refers to it by that
// name, with the font merged in so the dump shows it.
QTextImageFormat Picture(QTextDocument &doc, const QString &name, const QVariant &resource)
{
    doc.addResource(QTextDocument::ImageResource, QUrl(name), resource);
    QTextImageFormat format;
    format.merge(Font("Liberation Sans", 10));
    format.setName(name);
    return format;
}

// Finds the picture with the given zero-based number in document order and returns the bytes the
// reader keeps in PictureData; an empty array when there are fewer pictures.
QByteArray PictureData(const QTextDocument &doc, int number)
{
    int found = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat() && found++ == number)
                return it.fragment().charFormat().property(RtfFormat::PictureData).toByteArray();
    return {};
}

// The PNG is shown at 60 by 40, the JPEG without a size keeps its own 16 by 16, and the image
// registered as a QImage rather than bytes has to be encoded as PNG when written.
TEST(RtfRoundTrip, PicturesKeepTheirBytesAndSize)
{
    const QByteArray png = PngBytes({30, 20});
    const QByteArray jpeg = PngBytes({16, 16}, "JPEG");
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertText("Bilder: ", Font("Liberation Sans", 10));
    QTextImageFormat sized = Picture(doc, "png", png);
    sized.setWidth(60);
    sized.setHeight(40);
    cursor.insertImage(sized);
    cursor.insertImage(Picture(doc, "jpeg", jpeg));
    QImage inserted(5, 7, QImage::Format_ARGB32);
    inserted.fill(Qt::blue);
    cursor.insertImage(Picture(doc, "image", inserted));

    const auto again = RoundTrip(doc);
    EXPECT_EQ(PictureData(*again, 0), png);
    EXPECT_EQ(PictureData(*again, 1), jpeg);
    EXPECT_TRUE(PictureData(*again, 2).startsWith("\x89PNG"));
    EXPECT_EQ(RtfDump::Dump(*again).toStdString(),
              "block\n  \"Bilder: \" font=Liberation Sans size=10.0\n"
              "  picture kind=0 size=60.0x40.0 bytes=" + std::to_string(png.size()) + "\n"
              "  picture kind=1 size=16.0x16.0 bytes=" + std::to_string(jpeg.size()) + "\n"
              "  picture kind=0 size=5.0x7.0 bytes=" + std::to_string(PictureData(*again, 2).size()) + "\n");
    const QImage shown = again->resource(QTextDocument::ImageResource, QUrl(again->begin().begin().fragment().charFormat().toImageFormat().name())).value<QImage>();
    EXPECT_TRUE(shown.isNull());  // kept as bytes, drawn by Qt from them
}

// RTF_FIXTURES is the fixture directory given at build time; when the file cannot be opened,
// readAll returns an empty array.
QByteArray ReadFixture(const char *name)
{
    QFile file(QString(RTF_FIXTURES) + "/" + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(RtfRoundTrip, MetafilesAndBitmapsAreWrittenBackUnchanged)
{
    const QByteArray original = ReadFixture("richedit-pictures.rtf");
    const qsizetype start = original.indexOf("{\\pict{\\*\\picprop}\\wmetafile8");
    // Cuts the metafile group from the start of its \pict group to the first closing brace after
    // \pichgoal750, braces included; the ASSERT makes sure the slice ends with hex data and the
    // group's brace.
    const QByteArray metafile = original.mid(start, original.indexOf('}', original.indexOf("\\pichgoal750", start)) + 1 - start);
    ASSERT_TRUE(metafile.endsWith("0000\r\n}"));

    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(original, &doc));
    const QByteArray written = WriteRtf(doc);
    // The metafile is found in the written file unchanged, exactly as it was read.
    EXPECT_TRUE(written.contains(metafile));
    const auto again = RoundTrip(doc);
    EXPECT_EQ(PictureData(*again, 1), PictureData(doc, 1));  // the DIB, byte for byte
    EXPECT_EQ(PictureData(*again, 1).size(), 56);
    // The reader keeps this picture as the whole group text, which is why it equals the slice from
    // the fixture.
    EXPECT_EQ(PictureData(*again, 2), metafile);
}

TEST(RtfRoundTrip, BinaryMetafileBecomesHexadecimal)
{
    // \bin4 takes the next four bytes as raw data, so the braces among them must not open or close
    // a group.
    const QByteArray rtf = QByteArray("{\\rtf1 {\\pict\\wmetafile8\\picwgoal300\\pichgoal300\\bin4 ") +
                           QByteArray("\x01\xff{}", 4) + "}}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, &doc));
    const QByteArray written = WriteRtf(doc);
    // The four raw bytes are written back as hexadecimal digits, one pair per byte, followed by
    // the group's closing brace.
    EXPECT_TRUE(written.contains("{\\pict\\wmetafile8\\picwgoal300\\pichgoal300 01ff7b7d }"));
    // Reading the hex form again and writing it once more must give the same bytes.
    RoundTrip(doc);
}

// Checks the header, a paragraph that starts with \pard\plain and the font and size (\fs20 for 10
// points), ends with \par and CR LF, and a file that ends with a closing brace and CR LF.
TEST(RtfRoundTrip, OutputLooksLikeTheRichEditControls)
{
    QTextDocument doc;
    QTextCursor(&doc).insertText("Hallo", Font("Courier New", 10));
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    EXPECT_TRUE(rtf.contains("\\pard\\plain\\f1\\fs20 Hallo\\par\r\n}"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
}

TEST(RtfRoundTrip, EveryFormatChangeNamesTheFont)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(ReadFixture("libreoffice-document.rtf"), &doc));
    const QByteArray rtf = WriteRtf(doc);
    // The body starts at \viewkind, which skips the font and colour tables in the header.
    const QByteArray body = rtf.mid(rtf.indexOf("\\viewkind"));
    // Searching again from at + 1 finds the next \plain; the eight characters compared are exactly
    // \plain followed by \f.
    for (qsizetype at = body.indexOf("\\plain"); at >= 0; at = body.indexOf("\\plain", at + 1))
        EXPECT_EQ(body.mid(at, 8), "\\plain\\f");
}

}  // namespace
