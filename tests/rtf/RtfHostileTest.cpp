// Damaged and hostile input never crashes the reader, never makes it read
// past the input, and gives a document no larger than the input allows.
// Inputs that once failed stay in fixtures/hostile; a seeded random
// mutation of all fixtures looks for new ones.

#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfParser.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTextDocument>
#include <QTextFrame>

#include <random>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QStringList Fixtures(const QString &folder)
{
    QStringList paths;
    for (const QString &name : QDir(folder).entryList({"*.rtf"}, QDir::Files, QDir::Name))
        paths << folder + "/" + name;
    return paths;
}

bool IsSevenBitAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Reads rtf both ways and writes what was read; the document stays within
// a bound linear in the input, and what we write reads back to the same.
void Exercise(const QByteArray &rtf, const std::string &what)
{
    QTextDocument doc;
    ReadRtf(rtf, &doc);
    const QString text = RtfToPlainText(rtf);
    const qsizetype bound = 2 * rtf.size() + 16;
    ASSERT_LE(doc.characterCount(), bound) << what;
    ASSERT_LE(text.size(), bound) << what;

    const QByteArray written = WriteRtf(doc);
    ASSERT_TRUE(IsSevenBitAscii(written)) << what;
    QTextDocument again;
    ASSERT_TRUE(ReadRtf(written, &again)) << what;
    ASSERT_EQ(WriteRtf(again), written) << what;
}

TEST(RtfHostile, KeptInputsReadSafely)
{
    const QStringList paths = Fixtures(QString(RTF_FIXTURES) + "/hostile");
    ASSERT_FALSE(paths.isEmpty());
    for (const QString &path : paths)
        Exercise(ReadFile(path), path.toStdString());
}

TEST(RtfHostile, DeepNestingIsSkippedWithoutRecursion)
{
    const int depth = 1000000;
    const QByteArray deep = "{\\rtf1 a" + QByteArray(depth, '{') + "x" + QByteArray(depth, '}') + "b}";
    EXPECT_EQ(RtfToPlainText(deep), "ab");
    Exercise(deep, "deep");

    const int allowed = RtfParser::MaxDepth - 2;
    QByteArray nested = "{\\rtf1 ";
    for (int i = 0; i < allowed; ++i)
        nested += "{\\b ";
    EXPECT_EQ(RtfToPlainText(nested + "x"), "x");
}

TEST(RtfHostile, WideTablesAreCut)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(ReadFile(QString(RTF_FIXTURES) + "/hostile/wide-table.rtf"), &doc));
    const QTextFrame *table = doc.rootFrame()->childFrames().value(0);
    ASSERT_TRUE(table);
    // 1000 cells in the first row, then 300 rows of one: not a grid of
    // 1000 x 301 cells but one near the 1300 cells' paragraphs.
    EXPECT_LE(doc.characterCount(), 4000);
}

// A mutation of an input: bytes flipped, RTF syntax inserted, ranges
// dropped, doubled or cut off.
QByteArray Mutate(QByteArray input, std::mt19937 &random)
{
    static const char *const pieces[] = {
        "{", "}", "\\", "\\'", "\\'8", "\\bin", "\\bin99 ", "\\u-", "\\u8364?", "\\uc5 ", "\\*", "\\par",
        "\\cell", "\\row", "\\trowd", "\\intbl", "\\cellx100", "\\pict", "\\pngblip", "\\wmetafile8",
        "\\field", "\\fldinst", "\\fldrslt", "\\pn", "\\pntxtb", "\\ls1", "\\ilvl3", "\\listtable",
        "\\fonttbl", "\\colortbl", "\\f9", "\\fcharset128", "\\v", "\\plain", "\\pard", "-2147483648", "99999999999"};
    auto pick = [&](qsizetype bound) { return qsizetype(random() % std::max<qsizetype>(bound, 1)); };
    const int steps = 1 + int(random() % 4);
    for (int step = 0; step < steps && !input.isEmpty(); ++step) {
        const qsizetype at = pick(input.size());
        switch (random() % 5) {
        case 0:
            input[at] = char(random());
            break;
        case 1:
            input.insert(at, pieces[random() % std::size(pieces)]);
            break;
        case 2:
            input.remove(at, pick(64));
            break;
        case 3:
            input.insert(at, input.mid(pick(input.size()), pick(256)));
            break;
        default:
            input.truncate(at);
            break;
        }
    }
    return input;
}

TEST(RtfHostile, RandomMutationsOfTheFixtures)
{
    QStringList paths = Fixtures(RTF_FIXTURES) + Fixtures(QString(RTF_FIXTURES) + "/hostile");
    paths.removeIf([](const QString &path) { return path.endsWith("wide-table.rtf"); });
    QList<QByteArray> inputs;
    for (const QString &path : paths)
        inputs << ReadFile(path);

    std::mt19937 random(20240613);
    const int mutations = 5000;
    for (int i = 0; i < mutations; ++i) {
        const QByteArray mutated = Mutate(inputs.at(i % inputs.size()), random);
        Exercise(mutated, "mutation " + std::to_string(i) + " of " + paths.at(i % paths.size()).toStdString());
        if (HasFatalFailure()) {
            // Kept for adding to fixtures/hostile once the fault is mended.
            QDir().mkpath(RTF_ACTUAL);
            QFile file(QString(RTF_ACTUAL) + "/mutation-" + QString::number(i) + ".rtf");
            if (file.open(QIODevice::WriteOnly))
                file.write(mutated);
            ADD_FAILURE() << "input written to " << file.fileName().toStdString();
            return;
        }
    }
}

}  // namespace
