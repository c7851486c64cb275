// The plain text scanner gives exactly the text that the parser gives an
// RtfPlainText sink: on every fixture, on hostile input, and on the
// fixtures cut short and with bytes changed.

#include "platform/rtf/RtfPlainScanner.h"
#include "platform/rtf/Rtf.h"
#include "platform/rtf/RtfParser.h"
#include "platform/rtf/RtfPlainText.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>

namespace {

// Runs the full parser into an RtfPlainText sink; when Parse fails the expected text is empty, so
// for input the parser rejects the scanner must give empty text too.
QString ParsedPlainText(const QByteArray &rtf)
{
    RtfPlainText sink;
    if (!RtfParser(rtf, sink).Parse(nullptr))
        return {};
    return sink.Result();
}

// Reads every .rtf file under RTF_FIXTURES, subfolders included, and silently skips files that
// fail to open. The indices used in failure messages follow QDirIterator's order.
QList<QByteArray> Fixtures()
{
    QList<QByteArray> fixtures;
    QDirIterator files(RTF_FIXTURES, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            fixtures.append(file.readAll());
    }
    return fixtures;
}

// Compares as std::string so that a mismatch prints both texts. A failing ASSERT returns only from
// this helper, so the caller's loop goes on to the next input.
void ExpectSameText(const QByteArray &rtf, const std::string &what)
{
    const QString expected = ParsedPlainText(rtf);
    const QString scanned = ScanRtfPlainText(rtf);
    ASSERT_EQ(scanned.toStdString(), expected.toStdString()) << what;
}

}  // namespace

TEST(RtfPlainScanner, GivesTheParsersTextForEveryFixture)
{
    const QList<QByteArray> fixtures = Fixtures();
    // Guards against a wrong or empty fixture folder, which would otherwise let the loop pass
    // without checking anything.
    ASSERT_GT(fixtures.size(), 20);
    for (qsizetype i = 0; i < fixtures.size(); ++i)
        ExpectSameText(fixtures.at(i), "fixture " + std::to_string(i));
}

TEST(RtfPlainScanner, GivesTheParsersTextForHostileInput)
{
    const char *const cases[] = {
        "{\\rtf1 plain {\\v hidden} shown\\par}",
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
        "\\f1 abc\\'41 \\f2 abc\\f0 abc\\plain xyz\\par}",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0\\'82 \\'a0x\\par}",
        "{\\rtf1\\uc2 a\\u8364\\'80\\'80b\\uc0\\u-4064 c{\\u65 x}y\\u66\\bin2 zz\\par}",
        "{\\rtf1 \\trowd\\cellx1000\\cellx2000 \\intbl a\\cell b\\cell\\row \\trowd\\cellx1000 \\pard c\\par}",
        "{\\rtf1 \\pard\\intbl x\\cell\\intbl y\\nestcell\\nestrow\\itap2 z\\cell\\row\\pard\\itap0 after\\par}",
        "{\\rtf1 a{\\pict\\pngblip 0011}b\\intbl{\\pict x}\\cell\\row{\\v{\\pict x}}}",
        "{\\rtf1 {\\*\\unknown {nested} text}{\\*\\fldinst {\\fonttbl{\\f9 X;}}}{\\fldrslt link}\\par}",
        "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Sy{\\*\\fldinst x\\emdash}mbol;}}\\f0 ab\\par}",
        "{\\rtf1 \\\\ \\{ \\} \\~ \\- \\_ \\' \\'zz \\'4 \\\r\n line\\line tab\\tab\\emdash\\bullet\\ldblquote}",
        "{\\rtf1 {\\pn\\pnlvlbody{\\pntxtb (}{\\pntxta )}} {\\pntext 1.}text{\\leveltext \\'02x}\\par}",
        "{\\rtf1{\\colortbl;\\red1;\\'41\\par}{\\*\\listtable{\\list{\\listlevel{\\leveltext\\'01\\'00;}}}}"
        "{\\listoverridetable{\\listoverride\\ls1}}x\\par}",
        "{\\rtf1 \\* \\par x \\*\\~y \\*{\\*}}z",
        "{\\rtf1 text\x01\x1f\x7f\xff\\'00\\'1f\\'09 \\u0 \\u8233 \\u65534 end",
        "{\\rtf1\\pc \\'81\\'e4 \\mac \\'8a \\pca \\'84 \\ansicpg0 \\ansicpg1251 \\'c0\\deff3 \\'c0}",
        "{\\rtf1 \\rtf \\fonttbl{\\f1 a;}\\f1 after}{second}",
        "{\\rtf1 }",
        "{\\rtf",
        "{\\rtfx1 text}",
        "{\\rtf1\\bin",
        "{\\rtf1\\bin99999 {}}",
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\bin0 \\'a0 and a lead "
        "byte before binary data that is long enough\\par}",
        "{\\rtf1\\f-2147483649\\ansicpg932\\'e8 x\\par}",
        "{\\rtf1\\deff0{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\mac\\deff-2147483649\\} \\pc\\'f7\\par}",
    };
    for (const char *rtf : cases)
        ExpectSameText(QByteArray(rtf), rtf);

    // Opens 400 groups but closes only 300, so the input both nests deeply and ends with 100
    // groups still open.
    QByteArray deep = "{\\rtf1 a";
    for (int i = 0; i < 400; ++i)
        deep += "{\\intbl b\\cell";
    deep += "c";
    for (int i = 0; i < 300; ++i)
        deep += "}d\\par";
    ExpectSameText(deep, "deep nesting");
}

// Control words of every length, with every kind of parameter and ending,
// both where much input follows them and at the very end.
TEST(RtfPlainScanner, GivesTheParsersTextForEveryShapeOfControlWord)
{
    // Word lengths run up to 14, 15, 16 and 17 letters, and the parameters run from none or a bare
    // minus up to 11 digits, so words and numbers of each length meet every ending.
    const char *const words[] = {"par", "tab", "f", "u", "uc", "intbl", "emdash", "Par", "bin", "listtable",
                                 "abcdefghijklmn", "abcdefghijklmno", "abcdefghijklmnop", "listoverridetable"};
    const char *const params[] = {"", "0", "7", "-3", "-", "1234567", "12345678", "123456789", "99999999999"};
    const char *const endings[] = {" ", "", "x", "\\par "};
    const QByteArray padding = " and then a long run of text that follows the word\\par}";
    for (const char *word : words)
        for (const char *param : params)
            for (const char *ending : endings) {
                // Each shape is tried twice: once followed by text, and once with the input closed
                // right after its ending, so that the word also sits at the very end of the input.
                const QByteArray rtf = QByteArray("{\\rtf1 a\\") + word + param + ending;
                ExpectSameText(rtf + "b" + padding, rtf.toStdString() + " with text after");
                ExpectSameText(rtf + "}", rtf.toStdString() + " at the end");
            }
}

// Each fixture cut short at many places, and with bytes changed into bytes
// that mean something in RTF.
TEST(RtfPlainScanner, GivesTheParsersTextForDamagedFixtures)
{
    // The replacement bytes are RTF delimiters, escape and control-word letters, digits, line ends
    // and two bytes above 0x7F. The sizeof - 1 below leaves out the terminating NUL.
    static const char kMeaningful[] = "\\{}'*~-_ \r\nabcfinpuvx0123456789\x80\xe4";
    // A fixed seed makes every run damage the fixtures the same way, so a failure reported by its
    // round number can be reproduced.
    QRandomGenerator random(20261214);
    const QList<QByteArray> fixtures = Fixtures();
    for (qsizetype i = 0; i < fixtures.size(); ++i) {
        const QByteArray &fixture = fixtures.at(i);
        // cut / 21 for cut 1 to 20 gives 20 prefixes, neither empty nor whole. For example, a
        // 2100-byte fixture is cut at 100, 200 and so on up to 2000 bytes.
        for (int cut = 1; cut <= 20; ++cut)
            ExpectSameText(fixture.left(fixture.size() * cut / 21),
                           "fixture " + std::to_string(i) + " cut " + std::to_string(cut));
        for (int round = 0; round < 40; ++round) {
            QByteArray damaged = fixture;
            // Overwrites at most eight positions, and positions may repeat. The isEmpty check
            // keeps bounded from being called with zero.
            for (int change = 0; change < 8 && !damaged.isEmpty(); ++change)
                damaged[random.bounded(int(damaged.size()))] = kMeaningful[random.bounded(int(sizeof kMeaningful - 1))];
            ExpectSameText(damaged, "fixture " + std::to_string(i) + " damaged " + std::to_string(round));
        }
    }
}
