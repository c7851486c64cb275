// Lists stay the lists they were when written and read again: two lists of
// the same look side by side stay two, one list split by other paragraphs
// stays one, and every item shows the same number.

#include "rtf/RtfDump.h"

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfFormat.h"
#include "platform/rtf/RtfLists.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <random>
#include <string>

namespace {

const QByteArray kFonts = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\r\n";

// A list table of lists of the given levels (\listlevel content), list N
// named by \lsN; overrides maps further \ls numbers to lists.
QByteArray ListTable(const QList<QByteArrayList> &lists, const QList<int> &overrides = {})
{
    QByteArray rtf = kFonts + "{\\*\\listtable";
    for (qsizetype i = 0; i < lists.size(); ++i) {
        rtf += "{\\list";
        for (const QByteArray &level : lists.at(i))
            rtf += "{\\listlevel" + level + "}";
        rtf += "\\listid" + QByteArray::number(i + 1) + "}";
    }
    rtf += "}\r\n{\\*\\listoverridetable";
    QList<int> named;
    for (qsizetype i = 0; i < lists.size(); ++i)
        named.append(int(i + 1));
    named += overrides;
    for (qsizetype i = 0; i < named.size(); ++i)
        rtf += "{\\listoverride\\listid" + QByteArray::number(named.at(i)) + "\\ls" + QByteArray::number(i + 1) + "}";
    return rtf + "}\r\n";
}

// A paragraph; words are its paragraph properties (\ls, \ilvl, \pn).
QByteArray Paragraph(const QByteArray &words, const QByteArray &text)
{
    return "\\pard" + words + " " + text + "\\par\r\n";
}

QStringList ShownMarkers(const QTextDocument &doc)
{
    QStringList markers;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        markers.append(block.textList() ? block.textList()->itemText(block) : QStringLiteral("-"));
    return markers;
}

// Which numbered list each paragraph belongs to, the lists counted in the
// order they begin (-1 for no numbered item). The pieces of a list read in
// pieces are one list. Bullets look the same whatever list they are in.
QList<int> ListsOfItems(const QTextDocument &doc)
{
    QHash<qint64, int> lists;
    QList<int> items;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        if (!list || RtfLists::IsBullet(RtfLists::OwnFormat(list->format()).style())) {
            items.append(-1);
            continue;
        }
        const qint64 key = RtfLists::IsPiece(list->format()) ? -list->format().intProperty(RtfFormat::ListPieceOf)
                                                             : qint64(reinterpret_cast<quintptr>(list));
        items.append(lists.contains(key) ? lists.value(key) : lists.insert(key, int(lists.size())).value());
    }
    return items;
}

std::string Joined(const QStringList &markers)
{
    return markers.join(u' ').toStdString();
}

// What changes when rtf is read, written and read again: the numbers shown,
// the lists the items are in, the bytes of the second writing, the search
// text of what was written against the document's. Empty when all stay.
std::string Changes(const QByteArray &rtf)
{
    QTextDocument doc;
    QTextDocument again;
    if (!ReadRtf(rtf, &doc))
        return "not read";
    const QByteArray written = WriteRtf(doc);
    if (!ReadRtf(written, &again))
        return "what was written not read";
    std::string changes;
    if (ShownMarkers(again) != ShownMarkers(doc))
        changes += "numbers " + Joined(ShownMarkers(doc)) + " became " + Joined(ShownMarkers(again)) + "\n";
    if (ListsOfItems(again) != ListsOfItems(doc))
        changes += "the lists of the items changed\n";
    if (WriteRtf(again) != written)
        changes += "the second writing differs\n";
    if (RtfToPlainText(written) != RtfDump::PlainText(again))
        changes += "the search text of what was written differs from the document's\n";
    return changes;
}

const QByteArray kDecimal = "\\levelnfc0{\\leveltext\\'02\\'00.;}";
const QByteArray kLettersFrom25 = "\\levelnfc4\\levelstartat25{\\leveltext\\'02\\'00.;}";
const QByteArray kDecimalSublist = "\\levelnfc0{\\leveltext\\'02\\'01.;}";

QByteArray Items(const QByteArray &words, int count)
{
    QByteArray rtf;
    for (int i = 0; i < count; ++i)
        rtf += Paragraph(words, "Punkt " + QByteArray::number(i + 1));
    return rtf;
}

}  // namespace

TEST(RtfListIdentity, NeighbouringListsStayTwoAndASplitListStaysOne)
{
    const QStringList twoDecimal = {"1.", "2.", "1.", "2."};
    const struct {
        const char *Text;
        QByteArray Rtf;
        QStringList Markers;
    } cases[] = {
        {"two decimal lists side by side",
         ListTable({{kDecimal}, {kDecimal}}) + Items("\\ls1", 2) + Items("\\ls2", 2) + "}", twoDecimal},
        {"two letter lists from 25 side by side",
         ListTable({{kLettersFrom25}, {kLettersFrom25}}) + Items("\\ls1", 2) + Items("\\ls2", 2) + "}",
         {"y.", "z.", "y.", "z."}},
        {"a list read in pieces beside one of the same look",
         ListTable({{kDecimal}, {kDecimal}}) + Items("\\ls1", 450) + Items("\\ls2", 2) + "}",
         {}},
        {"one list split by a paragraph",
         ListTable({{kDecimal}}) + Items("\\ls1", 2) + Paragraph("", "dazwischen") + Items("\\ls1", 2) + "}",
         {"1.", "2.", "-", "3.", "4."}},
        {"sublists of the same look under two items",
         ListTable({{kDecimal}, {kDecimal, kDecimalSublist}}, {2}) + Paragraph("\\ls1", "A") + Items("\\ls2\\ilvl1", 2)
             + Paragraph("\\ls1", "B") + Items("\\ls3\\ilvl1", 2) + "}",
         {"1.", "1.", "2.", "2.", "1.", "2."}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Text);
        QTextDocument doc;
        ASSERT_TRUE(ReadRtf(c.Rtf, &doc));
        if (!c.Markers.isEmpty()) {
            ASSERT_EQ(Joined(ShownMarkers(doc)), Joined(c.Markers)) << "read";
        }
        EXPECT_EQ(Changes(c.Rtf), "");
    }
}

namespace {

// A document of lists as other programs write them, made at random: list
// table lists of three levels in any style and from any start, items of
// them at any level, old-style numbered items and other paragraphs between.
QByteArray GeneratedDocument(std::mt19937 &random)
{
    const auto pick = [&random](int count) { return int(std::uniform_int_distribution<>(0, count - 1)(random)); };
    static const char *const kLevelFormats[] = {"0", "1", "2", "3", "4", "23"};
    static const char *const kOldStyleWords[] = {"\\pndec",  "\\pnlcltr", "\\pnucltr",
                                                 "\\pnlcrm", "\\pnucrm",  "\\pnlvlblt"};
    static const int kStarts[] = {0, 1, 1, 1, 2, 9, 25, 26, 99, 32767};
    // Texts around the number, with the characters they stand for.
    static const struct {
        const char *Rtf;
        int Length;
    } kPrefixes[] = {{"", 0}, {"", 0}, {"(", 1}, {"Schritt ", 8}, {"\\'a7 ", 2}, {"\\u8470?", 1}},
      kSuffixes[] = {{".", 1}, {".", 1}, {")", 1}, {"", 0}, {".) \\endash  Anhang", 11}};

    QList<QByteArrayList> lists(1 + pick(4));
    for (QByteArrayList &levels : lists) {
        for (int level = 0; level < 3; ++level) {
            const auto &prefix = kPrefixes[pick(6)];
            const auto &suffix = kSuffixes[pick(5)];
            const QByteArray length = QByteArray::number(prefix.Length + 1 + suffix.Length, 16).rightJustified(2, '0');
            levels.append("\\levelnfc" + QByteArray(kLevelFormats[pick(6)]) + "\\levelstartat"
                          + QByteArray::number(kStarts[pick(10)]) + "{\\leveltext\\'" + length + prefix.Rtf + "\\'0"
                          + QByteArray::number(level) + suffix.Rtf + ";}");
        }
    }
    QList<int> overrides;
    for (int i = pick(3); i > 0; --i)
        overrides.append(1 + pick(int(lists.size())));
    const int named = int(lists.size() + overrides.size());

    QByteArray rtf = ListTable(lists, overrides);
    for (int i = 1 + pick(30); i > 0; --i) {
        const QByteArray text = "P" + QByteArray::number(i);
        const int kind = pick(10);
        if (kind < 2) {
            rtf += Paragraph(pick(2) ? "\\li720" : "", pick(3) ? text : QByteArray());
        } else if (kind < 8) {
            rtf += Paragraph("\\ls" + QByteArray::number(1 + pick(named)) + "\\ilvl" + QByteArray::number(pick(3)),
                             text);
        } else {
            rtf += Paragraph("\\ilvl" + QByteArray::number(pick(2)) + "{\\*\\pn\\pnlvlbody" + kOldStyleWords[pick(6)]
                                 + "\\pnstart" + QByteArray::number(kStarts[pick(10)]) + "{\\pntxta .}}",
                             text);
        }
    }
    return rtf + "}";
}

}  // namespace

// Documents made at random keep their lists and numbers through writing
// and reading, and write the same bytes again.
TEST(RtfListIdentity, GeneratedDocumentsKeepTheirLists)
{
    constexpr int kDocuments = 3000;
    std::mt19937 random(20261215);
    int changed = 0;
    std::string first;
    for (int i = 0; i < kDocuments; ++i) {
        const QByteArray rtf = GeneratedDocument(random);
        const std::string changes = Changes(rtf);
        if (!changes.empty() && changed++ == 0)
            first = changes + rtf.toStdString();
    }
    EXPECT_EQ(changed, 0) << "of " << kDocuments << " documents; the first:\n" << first;
}
