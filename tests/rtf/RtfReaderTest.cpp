/*
 * Checks the RTF reader through its two entry points, RtfToPlainText and ReadRtf into a
 * QTextDocument. The parameterized suite feeds each Case's input to both and compares the text
 * with CR LF shown as |, so plain-text extraction and the loaded document, rendered by
 * RtfDump::PlainText, must agree. The remaining tests load into a document and inspect character
 * formats, block formats, lists and tables directly, with FormatAt finding the format of a given
 * word. Input that is not RTF, with or without a byte order mark, is expected to come back as
 * plain text.
 */
#include "rtf/RtfDump.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfLists.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

namespace {

// One parameter row; Name becomes the test name suffix through the generator at the end of the
// instantiation, so every Name must be a unique, valid identifier.
struct Case {
    const char *Name;
    const char *Rtf;
    const char *Text;  // RtfToPlainText, CR LF written as |
};

// Holds no state of its own; it exists so TEST_P can reach the Case through GetParam.
class RtfReaderText : public testing::TestWithParam<Case> {};

// What both the plain text and the loaded document show.
TEST_P(RtfReaderText, Reads)
{
    // Built from a const char*, so the input ends at the first zero byte; input with embedded zero
    // bytes, such as UTF-16, cannot be written as a Case.
    const QByteArray rtf(GetParam().Rtf);
    // text is not const because replace below changes it in place.
    QString text = RtfToPlainText(rtf);
    EXPECT_EQ(text.replace("\r\n", "|").toStdString(), GetParam().Text);

    QTextDocument doc;
    // ASSERT stops the test here, so the dump is never compared for a document that failed to
    // load.
    ASSERT_TRUE(ReadRtf(rtf, &doc));
    EXPECT_EQ(RtfDump::PlainText(doc).replace("\r\n", "|").toStdString(), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderText,
    testing::Values(
        Case{"Empty", "{\\rtf1}", ""},
        Case{"LastParMarksNoEmptyLine", "{\\rtf1 a\\par b\\par}", "a|b"},
        Case{"TextAfterLastPar", "{\\rtf1 a\\par b}", "a|b"},
        Case{"EmptyParagraphs", "{\\rtf1 a\\par\\par\\par b\\par}", "a|||b"},
        Case{"OnlyPar", "{\\rtf1\\pard\\par}", ""},
        Case{"LineBreakAndTab", "{\\rtf1 a\\line b\\tab c}", "a|b\tc"},
        Case{"Escapes", "{\\rtf1 \\{x\\} \\\\ 100\\%}", "{x} \\ 100"},
        Case{"UnicodeSkipsFallback", "{\\rtf1 \\u8364?\\u8364\\'80 x}", "€€ x"},
        Case{"UnicodeSkipCount", "{\\rtf1\\uc2 \\u1046??a\\uc0\\u1046 b}", "ЖaЖb"},
        Case{"UnicodeSkipEndsWithGroup", "{\\rtf1\\uc3 {\\u1046?}ab}", "Жab"},
        Case{"NegativeUnicode", "{\\rtf1 \\u-3913?\\u-10179?\\u-8704?}", "\uF0B7😀"},
        Case{"HiddenTextDropped", "{\\rtf1 a{\\v geheim}b\\v c\\v0 d}", "abd"},
        Case{"HeaderTablesShowNothing",
             "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
             "{\\info{\\title T}{\\author A}}{\\*\\generator G;}x}",
             "x"},
        Case{"UnknownIgnorableDestination", "{\\rtf1 a{\\*\\unbekannt {b} c}d}", "ad"},
        Case{"UnknownWordIsIgnored", "{\\rtf1 a\\unbekannt b}", "ab"},
        Case{"BinaryDataOutsidePicture", "{\\rtf1 a\\bin3 {}\\b}", "ab"},
        Case{"FieldShowsItsResult",
             "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \"http://x.de\"}}{\\fldrslt Link}} und "
             "{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}}",
             "Link und 3"},
        Case{"ListMarkersAreNoText",
             "{\\rtf1\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}a\\par{\\listtext 1.\\tab}b\\par}",
             "a|b"},
        Case{"ContentAfterTheDocumentIsIgnored", "{\\rtf1 a}b}c", "a"},
        Case{"UnbalancedGroupsEndWithTheInput", "{\\rtf1 a{\\b b{\\i c", "abc"},
        Case{"Table", "{\\rtf1 vor\\par\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row "
                      "\\intbl c\\cell d\\cell\\row\\pard nach\\par}",
             "vor|a\tb|c\td|nach"},
        Case{"TableAtTheStart", "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row}", "|a|"},
        Case{"CellWithParagraphs", "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\par b\\cell c\\par\\cell\\row\\pard x}",
             "|a|b\tc||x"},
        Case{"RowDefinitionAfterTheCells",
             "{\\rtf1\\pard\\intbl a\\cell b\\cell\\pard\\intbl{\\trowd\\cellx900\\cellx1800\\row}\\pard x\\par}",
             "|a\tb|x"},
        Case{"NestedTableFlattened",
             "{\\rtf1\\trowd\\cellx3000\\intbl a\\par\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd"
             "\\cellx1000\\nestrow}\\itap1 z\\cell\\row}",
             "|a|n1|n2|z|"},
        Case{"PicturesAreNoText", "{\\rtf1 a{\\pict\\pngblip 89504e47}b}", "ab"},
        Case{"PictureAloneIsAParagraph", "{\\rtf1 a\\par{\\pict\\pngblip 00}}", "a|"},
        Case{"CodePageOfTheDocument", "{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'e1}", "аб"},
        Case{"CodePageOfTheFont",
             "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1\\'9c{\\f0\\'9c}\\'9c}", "śœś"},
        Case{"SymbolFont", "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 abc}", "αβχ"},
        Case{"PlainText", "Zeile 1\r\nZeile 2\nZeile 3\rEnde", "Zeile 1|Zeile 2|Zeile 3|Ende"},
        Case{"PlainTextUtf8", "Gr\xc3\xbc\xc3\x9f" "e", "Grüße"},
        Case{"PlainTextAnsi", "Gr\xfc\xdf" "e \x80", "Grüße €"},
        Case{"PlainTextLooksAlmostLikeRtf", " {\\rtf1 x}", " {\\rtf1 x}"}),
    [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.Name); });

// Input with a byte order mark is still read as plain text, and the lone \n comes back as CR LF.
TEST(RtfReader, PlainTextWithByteOrderMark)
{
    // The explicit lengths are needed because both literals contain zero bytes; the first part is
    // the UTF-16 little-endian byte order mark, followed by 16-bit little-endian code units.
    const QByteArray utf16 = QByteArray("\xff\xfe", 2) + QByteArray("G\0r\0\xfc\0\n\0x\0", 10);
    EXPECT_EQ(RtfToPlainText(utf16), "Grü\r\nx");
    EXPECT_EQ(RtfToPlainText("\xef\xbb\xbf" "abc"), "abc");
}

// On a bad header ReadRtf returns false with a non-empty error message and leaves the earlier
// content in place, RtfToPlainText returns an empty string, and a null document makes ReadRtf fail
// even for valid RTF.
TEST(RtfReader, RefusesAnInvalidHeaderAndKeepsTheDocument)
{
    QTextDocument doc;
    doc.setPlainText("vorher");
    QString error;
    EXPECT_FALSE(ReadRtf("{\\rtfx Text}", &doc, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(doc.toPlainText(), "vorher");
    EXPECT_EQ(RtfToPlainText("{\\rtfx Text}"), "");
    EXPECT_FALSE(ReadRtf("{\\rtf1}", nullptr, &error));
}

// Loading replaces the old text entirely and leaves no undo step, yet undo and redo remain enabled
// afterwards.
TEST(RtfReader, ReplacesTheContentWithoutUndo)
{
    QTextDocument doc;
    doc.setPlainText("alt");
    ASSERT_TRUE(ReadRtf("{\\rtf1 neu}", &doc));
    EXPECT_EQ(doc.toPlainText(), "neu");
    EXPECT_FALSE(doc.isUndoAvailable());
    EXPECT_TRUE(doc.isUndoRedoEnabled());
}

// QTextCursor::charFormat gives the format of the character before the position, so setting the
// position one past the match start yields the format of the word's first character; the word must
// occur in doc.
QTextCharFormat FormatAt(const QTextDocument &doc, const QString &word)
{
    const QTextCursor found = doc.find(word);
    QTextCursor cursor(found.block());
    cursor.setPosition(found.selectionStart() + 1);
    return cursor.charFormat();
}

// \fs counts half points, so \fs20 gives 10 points and \fs30 gives 15; \plain resets to the \deff0
// font at 12 points with no colour, and closing a group restores the state from before it, which
// is why vier is bold again.
TEST(RtfReader, GroupsKeepTheirCharacterFormat)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                        "\\f0\\fs20 eins {\\b\\f1\\fs30\\cf1 zwei {\\plain drei} vier} "
                        "f\\'fcnf\\ul\\i sechs\\ulnone\\i0  sieben}",
                        &doc));
    const QTextCharFormat one = FormatAt(doc, "eins");
    EXPECT_EQ(one.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(one.fontPointSize(), 10);
    EXPECT_FALSE(one.fontWeight() > QFont::Normal);

    const QTextCharFormat two = FormatAt(doc, "zwei");
    EXPECT_EQ(two.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(two.fontPointSize(), 15);
    EXPECT_EQ(two.fontWeight(), QFont::Bold);
    EXPECT_EQ(two.foreground().color(), QColor(Qt::red));

    const QTextCharFormat three = FormatAt(doc, "drei");  // \plain: the default font at 12 points
    EXPECT_EQ(three.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(three.fontPointSize(), 12);
    EXPECT_EQ(three.foreground().style(), Qt::NoBrush);

    EXPECT_EQ(FormatAt(doc, "vier").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatAt(doc, "fünf").fontWeight(), QFont::Normal);
    EXPECT_TRUE(FormatAt(doc, "sechs").fontUnderline());
    EXPECT_TRUE(FormatAt(doc, "sechs").fontItalic());
    EXPECT_FALSE(FormatAt(doc, "sieben").fontUnderline());
}

// Properties set anywhere before a \par apply to the paragraph that \par ends and stay until
// \pard; \li1500 is in twips, at 15 twips per pixel 1500 / 15 = 100.
TEST(RtfReader, ParagraphPropertiesBelongToTheParagraphTheyEnd)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\pard\\qc eins\\par\\pard zwei\\qr\\par drei\\par\\pard\\li1500 vier}", &doc));
    ASSERT_EQ(doc.blockCount(), 4);
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignRight);  // set before its \par
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignRight);  // kept until \pard
    EXPECT_EQ(doc.findBlockByNumber(3).blockFormat().leftMargin(), 100);
}

// \ls1 leads through the override table to list 7, whose level 0 is decimal, starts at 4 and has (
// and ) around the number; the same QTextList continues past the unlisted paragraph, so the third
// list item reads (5), while the \ilvl1 item gets its own circle list at indent 2.
TEST(RtfReader, ListTableListsCountOnAcrossOtherParagraphs)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat4{\\leveltext\\'03(\\'00);}}"
                        "{\\listlevel\\levelnfc23{\\leveltext\\'01o;}}\\listid7}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
                        "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 a1\\par\\pard zwischen\\par\\pard\\ls1 b\\par}",
                        &doc));
    const QTextBlock first = doc.findBlockByNumber(0);
    const QTextList *outer = first.textList();
    ASSERT_TRUE(outer);
    const QTextListFormat own = RtfLists::OwnFormat(outer->format());
    EXPECT_EQ(own.style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(own.numberPrefix(), "(");
    EXPECT_EQ(own.numberSuffix(), ")");
    EXPECT_EQ(own.intProperty(RtfFormat::ListStart), 4);
    EXPECT_EQ(outer->itemText(first), "(4)");
    const QTextBlock next = doc.findBlockByNumber(3);
    ASSERT_TRUE(next.textList());
    EXPECT_EQ(next.textList()->itemText(next), "(5)");

    const QTextList *inner = doc.findBlockByNumber(1).textList();
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->format().style(), QTextListFormat::ListCircle);
    EXPECT_EQ(inner->format().indent(), 2);
    EXPECT_FALSE(doc.findBlockByNumber(2).textList());
}

// Consecutive \pn paragraphs share one QTextList, but once a plain paragraph interrupts them, the
// next \pn paragraph starts a different list.
TEST(RtfReader, OldStyleNumberingStartsANewListAfterAnInterruption)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec}a\\par b\\par\\pard x\\par"
                        "\\pard{\\*\\pn\\pnlvlbody\\pndec}c\\par}",
                        &doc));
    const QTextList *first = doc.findBlockByNumber(0).textList();
    ASSERT_TRUE(first);
    EXPECT_EQ(doc.findBlockByNumber(1).textList(), first);
    ASSERT_TRUE(doc.findBlockByNumber(3).textList());
    EXPECT_NE(doc.findBlockByNumber(3).textList(), first);
}

// The first row has one cell and the second three, so the table takes three columns; the third
// column is 1000 twips wide, 1000 / 15 pixels, and the short row's missing cells come out empty,
// hence a followed by two tabs.
TEST(RtfReader, RaggedTableGetsTheWidestRowsColumns)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\trowd\\cellx1000\\cellx2000\\cellx3000"
                        "\\intbl b\\cell c\\cell d\\cell\\row}",
                        &doc));
    // The table is the first child frame of the root frame; qobject_cast yields null when that
    // frame is not a table, and the ASSERT catches that.
    const QTextTable *table = qobject_cast<QTextTable *>(doc.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->format().columnWidthConstraints().value(2).rawValue(), 1000 / 15.0);
    EXPECT_EQ(RtfDump::PlainText(doc), "\r\na\t\t\r\nb\tc\td\r\n");
}

}  // namespace
