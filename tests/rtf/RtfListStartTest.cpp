// Numbered lists that start at another number than 1, in the \pn form the
// organiser writes and in the list-table form of other programs: every
// item shows its number, and keeps it when the list is written and read
// again.

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfLists.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <memory>
#include <string>

namespace {

struct Style {
    const char *Name;
    QTextListFormat::Style Qt;
    const char *OldStyleWord;  // \pn
    int LevelFormat;           // \levelnfc
};

constexpr Style kStyles[] = {{"decimal", QTextListFormat::ListDecimal, "pndec", 0},
                             {"lower letters", QTextListFormat::ListLowerAlpha, "pnlcltr", 4},
                             {"upper letters", QTextListFormat::ListUpperAlpha, "pnucltr", 3},
                             {"lower Roman", QTextListFormat::ListLowerRoman, "pnlcrm", 2},
                             {"upper Roman", QTextListFormat::ListUpperRoman, "pnucrm", 1}};

const QByteArray kFonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n";

QString Marker(const Style &style, int number)
{
    return RtfLists::NumberText(style.Qt, number) + u'.';
}

// An item of a list that starts at start, as the organiser writes it.
QByteArray OldStyleItem(const Style &style, int start, int number, const QByteArray &text)
{
    return "\\pard{\\pntext\\f0 " + Marker(style, number).toLatin1() +
           "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart" + QByteArray::number(start) + "\\" +
           style.OldStyleWord + "{\\pntxta .}}\\fi-360\\li720 " + text + "\\par\r\n";
}

QByteArray OldStyleList(const Style &style, int start, int items)
{
    QByteArray rtf = kFonts;
    for (int i = 0; i < items; ++i)
        rtf += OldStyleItem(style, start, start + i, "Punkt " + QByteArray::number(i));
    return rtf + "}";
}

// The list table of a list that starts at start, which items name by \ls5.
QByteArray ListTable(const Style &style, int start)
{
    return kFonts + "{\\*\\listtable{\\list{\\listlevel\\levelnfc" + QByteArray::number(style.LevelFormat) +
           "\\levelstartat" + QByteArray::number(start) + "{\\leveltext\\'02\\'00.;}}\\listid5}}\r\n" +
           "{\\*\\listoverridetable{\\listoverride\\listid5\\ls5}}\r\n";
}

QByteArray ListTableList(const Style &style, int start, int items)
{
    QByteArray rtf = ListTable(style, start);
    for (int i = 0; i < items; ++i)
        rtf += "\\pard\\ls5\\fi-360\\li720 Punkt " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

std::unique_ptr<QTextDocument> Read(const QByteArray &rtf)
{
    auto doc = std::make_unique<QTextDocument>();
    EXPECT_TRUE(ReadRtf(rtf, doc.get()));
    return doc;
}

// The marker each paragraph shows: its list's item text, empty for a
// paragraph that is no item.
QStringList ShownMarkers(const QTextDocument &doc)
{
    QStringList markers;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        markers.append(block.textList() ? block.textList()->itemText(block) : QString());
    return markers;
}

// Reads rtf, expects the markers, writes the document, reads that and
// expects them again; the second writing gives the same bytes.
void ExpectKeptMarkers(const QByteArray &rtf, const QStringList &markers)
{
    const auto doc = Read(rtf);
    ASSERT_EQ(ShownMarkers(*doc), markers) << "read";
    const QByteArray written = WriteRtf(*doc);
    const auto again = Read(written);
    ASSERT_EQ(ShownMarkers(*again), markers) << "written and read again";
    EXPECT_EQ(WriteRtf(*again).toStdString(), written.toStdString());
}

}  // namespace

TEST(RtfListStart, EveryItemShowsItsNumberFromTheStartThroughWritingAndReading)
{
    constexpr int kStarts[] = {1, 2, 5, 9, 10, 152, 999, 4000};
    constexpr int kItems = 30;
    for (const Style &style : kStyles) {
        for (const int start : kStarts) {
            QStringList markers;
            for (int i = 0; i < kItems; ++i)
                markers.append(Marker(style, start + i));
            for (const bool oldStyle : {true, false}) {
                SCOPED_TRACE(std::string(oldStyle ? "\\pn " : "\\ls ") + style.Name + " from " + std::to_string(start));
                ExpectKeptMarkers(oldStyle ? OldStyleList(style, start, kItems) : ListTableList(style, start, kItems),
                                  markers);
            }
        }
    }
}

// A list interrupted by a paragraph that is no item and continued, as
// other programs write it (list table) and as the organiser writes it.
TEST(RtfListStart, ListContinuedAfterAParagraphKeepsCounting)
{
    const Style &decimal = kStyles[0];
    const QStringList markers = {"1.", "2.", QString(), "3.", "4."};
    const QByteArray listTable = ListTable(decimal, 1) +
                                 "\\pard\\ls5 A\\par\\pard\\ls5 B\\par\\pard dazwischen\\par"
                                 "\\pard\\ls5 C\\par\\pard\\ls5 D\\par}";
    const QByteArray oldStyle = kFonts + OldStyleItem(decimal, 1, 1, "A") + OldStyleItem(decimal, 1, 2, "B") +
                                "\\pard dazwischen\\par\r\n" + OldStyleItem(decimal, 3, 3, "C") +
                                OldStyleItem(decimal, 3, 4, "D") + "}";
    for (const QByteArray &rtf : {listTable, oldStyle}) {
        SCOPED_TRACE(rtf.toStdString());
        ExpectKeptMarkers(rtf, markers);
    }
}

// Numbers from 0 and past Qt's Roman numerals (to 4999).
TEST(RtfListStart, NumbersFromZeroAndLargeNumbers)
{
    const QStringList zero = {"0.", "1.", "2."};
    ExpectKeptMarkers(OldStyleList(kStyles[0], 0, 3), zero);
    const QStringList roman = {"MMMMCMXCIX.", "MMMMM.", "MMMMMI."};
    ExpectKeptMarkers(ListTableList(kStyles[4], 4999, 3), roman);
}

// Lists that start or go on past 32767, up to 65535 as LibreOffice and
// the Windows control take it: a list counting past it across a paragraph
// between, in the list table and as the organiser wrote it with old-style
// numbering alone; lists that start there.
TEST(RtfListStart, NumbersPast32767)
{
    const Style &decimal = kStyles[0];
    const QStringList across = {"32767.", QString(), "32768."};
    const QByteArray listTable = ListTable(decimal, 32767)
        + "\\pard\\ls5 A\\par\\pard dazwischen\\par\\pard\\ls5 B\\par}";
    const QByteArray oldStyle = kFonts + OldStyleItem(decimal, 32767, 32767, "A") + "\\pard dazwischen\\par\r\n"
        + OldStyleItem(decimal, 32768, 32768, "B") + "}";
    for (const QByteArray &rtf : {listTable, oldStyle}) {
        SCOPED_TRACE(rtf.toStdString());
        ExpectKeptMarkers(rtf, across);
    }
    ExpectKeptMarkers(OldStyleList(decimal, 65535, 3), {"65535.", "65536.", "65537."});
    ExpectKeptMarkers(ListTableList(kStyles[2], 40000, 2), {"BGDL.", "BGDM."});
}
