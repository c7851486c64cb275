/*
 * Checks how highlighters print through a fake print target that records each text output with its
 * position, page, job, colour and style. Fixed character and line sizes let each position be
 * computed exactly. The fixture's Print loads the lines and runs LineOptions before PrintText, so
 * comments and tags carried across lines print right, and Body drops the header outputs. Further
 * tests print a PDF through a real printer and expect an exception when no printing plugin can be
 * found.
 */
#include "ViewerTestSupport.h"
#include "common/PluginFolders.h"
#include "platform/core/Exceptions.h"
#include "platform/plugins/Printers.h"

#include "platform/core/StringList.h"
#include "viewers/FormatEdit.h"
#include "viewers/FormatHTMLHighlighter.h"
#include "viewers/FormatPASHighlighter.h"
#include "viewers/FormatPrinterTarget.h"
#include "viewers/FormatTXTHighlighter.h"

#include <QFile>

#include "common/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// The fake page is 2100 x 2970: margins of 200 all round, a print area
// 1700 wide (85 characters of 20), lines of 50 from y = 400, 47 to a page.
class PrintFrameTest : public testing::Test {
protected:
    TFakePrintTarget Printer;
    TStringList Lines;
    // Per-line states that LineOptions writes and PrintText reads.
    TIntegerList Marks;

    void Print(TFormatHighlighter &Highlighter, const QStringList &Text)
    {
        Lines.Clear();
        for (const QString &S : Text)
            Lines.Add(S);
        // Marks needs one entry per line before LineOptions fills them.
        Marks.AllocBy(Lines.Count());
        Highlighter.LineOptions(&Lines, &Marks, 0, Lines.Count() - 1, true);
        Highlighter.PrintText(Printer, QString(), &Lines, &Marks, QStringLiteral("Courier New"), 10, clTeal);
    }

    std::vector<TFakePrintTarget::TOut> Body() const
    {
        std::vector<TFakePrintTarget::TOut> Result;
        for (const auto &Out : Printer.Output)
            if (Out.Y != 200)
                Result.push_back(Out);
        return Result;
    }
};

TEST_F(PrintFrameTest, HeaderWithTitleAndPageNumber)
{
    TFormatTXTHighlighter Txt;
    Lines.Add(QStringLiteral("x"));
    Txt.PrintText(Printer, QStringLiteral("Notizen"), &Lines, &Marks, QStringLiteral("Courier New"), 10, clTeal);
    ASSERT_GE(Printer.Output.size(), 3u);
    // The title sits at the left margin and the page label is right-aligned: "Seite 1" is 7
    // characters of 20, so it starts at 1900 - 140 = 1760.
    EXPECT_EQ(Printer.Output[0].Text, QStringLiteral("Notizen"));
    EXPECT_EQ(Printer.Output[0].X, 200);
    EXPECT_EQ(Printer.Output[1].Text, QStringLiteral("Seite 1"));
    EXPECT_EQ(Printer.Output[1].X, 1900 - 7 * 20);
    // The header uses the font colour passed to PrintText.
    EXPECT_EQ(Printer.Output[1].Color, clTeal);
    EXPECT_EQ(Printer.Output[2].X, 200);
    EXPECT_EQ(Printer.Output[2].Y, 400);
}

TEST_F(PrintFrameTest, EveryCopyIsAJobNumberedFromOne)
{
    TFormatTXTHighlighter Txt;
    Printer.CopyCount = 2;
    QStringList Text;
    for (int i = 0; i < 50; ++i)
        Text << QStringLiteral("line %1").arg(i);
    Print(Txt, Text);
    EXPECT_EQ(Printer.Jobs, 2);
    for (int Job = 1; Job <= 2; ++Job) {
        EXPECT_EQ(Printer.Body(Job, 1).size(), 2 * 47);
        EXPECT_EQ(Printer.Body(Job, 2), QStringList({"line", "47", "line", "48", "line", "49"}));
    }
}

TEST_F(PrintFrameTest, AFullLastPageEndsWithAHeaderOnlyPage)
{
    TFormatTXTHighlighter Txt;
    // 47 lines fill page 1 exactly, yet a second page still follows with only its header.
    Print(Txt, QStringList(47, QStringLiteral("x")));
    EXPECT_EQ(Printer.PagesInJob, 2);
    EXPECT_TRUE(Printer.Body(1, 2).isEmpty());
}

TEST_F(PrintFrameTest, WordsWrapAndLongWordsArePrintedInPieces)
{
    TFormatTXTHighlighter Txt;
    // The first line is 87 characters, more than the 85 that fit, so "bbbbbb" wraps to y = 450;
    // the 200 c's print as 85, 85 and 30 at y 550, 600 and 650, and "d" prints at 700.
    Print(Txt, {QString(80, u'a') + QStringLiteral(" bbbbbb"), QString(), QString(200, u'c'), QStringLiteral("d")});
    const auto Out = Body();
    ASSERT_EQ(Out.size(), 6u);
    EXPECT_EQ(Out[1].Text, QStringLiteral("bbbbbb"));
    EXPECT_EQ(Out[1].Y, 450);
    // The empty line takes y = 500; the long word comes in pieces of 85.
    EXPECT_EQ(Out[2].Text, QString(85, u'c'));
    EXPECT_EQ(Out[2].Y, 550);
    EXPECT_EQ(Out[3].Y, 600);
    EXPECT_EQ(Out[4].Text, QString(30, u'c'));
    EXPECT_EQ(Out[4].Y, 650);
    EXPECT_EQ(Out[5].Y, 700);
}

TEST_F(PrintFrameTest, ACharacterWiderThanThePageStillEnds)
{
    TFormatTXTHighlighter Txt;
    // Each character is 3000 wide, wider than the 1700 print area, so each prints alone and
    // printing still ends after three outputs.
    Printer.CharWidth = 3000;
    Print(Txt, {QStringLiteral("abc")});
    const auto Out = Body();
    ASSERT_EQ(Out.size(), 3u);
    EXPECT_EQ(Out[0].Text, QStringLiteral("a"));
    EXPECT_EQ(Out[2].Text, QStringLiteral("c"));
}

TEST_F(PrintFrameTest, TokensKeepTheirColourAcrossAPageBreak)
{
    TFormatPASHighlighter Pas;
    QStringList Text(46, QStringLiteral("x"));
    // 46 lines of "x" put this line last on page 1, at y = 400 + 46 × 50 = 2700; its comment of 90
    // c's wraps, 85 of them onto page 2 and the last 5 after, still navy.
    Text << QStringLiteral("begin { ") + QString(90, u'c') + QStringLiteral(" }");
    Print(Pas, Text);
    const auto Out = Body();
    const auto Find = [&](const QString &S) {
        for (const auto &O : Out)
            if (O.Text == S)
                return O;
        return TFakePrintTarget::TOut{};
    };
    EXPECT_EQ(Find(QStringLiteral("begin")).Style, fsBold);
    // Plain text prints in the font colour.
    EXPECT_EQ(Find(QStringLiteral("x")).Color, clTeal);
    const auto Piece = Find(QString(85, u'c'));
    EXPECT_EQ(Piece.Page, 2);
    EXPECT_EQ(Piece.Color, clNavy);
    EXPECT_EQ(Piece.Style, fsItalic);
    const auto Rest = Find(QString(5, u'c'));
    EXPECT_EQ(Rest.Color, clNavy);
    // The header of page 2 is plain in the font colour.
    for (const auto &O : Printer.Output)
        if (O.Page == 2 && O.Y == 200) {
            EXPECT_EQ(O.Color, clTeal);
            EXPECT_EQ(O.Style, 0);
        }
}

TEST_F(PrintFrameTest, MarkupUsesTheLineStates)
{
    TFormatHTMLHighlighter Html;
    // "<p" leaves the tag open, so the next line starts inside it and "a" prints red as an
    // attribute.
    Print(Html, {QStringLiteral("<p"), QStringLiteral("a class=\"x\">t")});
    const auto Out = Body();
    ASSERT_EQ(Out.size(), 8u);
    EXPECT_EQ(Out[1].Color, clFuchsia);
    EXPECT_EQ(Out[2].Text, QStringLiteral("a"));
    EXPECT_EQ(Out[2].Color, clRed);
    EXPECT_EQ(Out[3].Text, QStringLiteral("class=\""));
    EXPECT_EQ(Out[4].Color, clGreen);
    // '>' prints blue and the 't' after the tag in the font colour.
    EXPECT_EQ(Out[6].Color, clBlue);
    EXPECT_EQ(Out[7].Color, clTeal);
}

TEST(PrinterTargetTest, PrintsToAPdfFile)
{
    const QString FileName = TestEnv::NewDir() + QStringLiteral("/out.pdf");
    const std::unique_ptr<TPrinter> Printer = CreatePrinter(TPrinterResolution::High);
    Printer->SetPdfFile(FileName);
    {
        TFormatPrinterTarget Target(*Printer);
        TFormatPASHighlighter Pas;
        TStringList Lines;
        Lines.SetText(QStringLiteral("begin\r\n  { note }\r\nend.\r\n"));
        TIntegerList Marks;
        Marks.AllocBy(Lines.Count());
        Pas.PrintText(Target, QStringLiteral("Quelltext"), &Lines, &Marks, QStringLiteral("Courier New"), 10,
                      clBlack);
        // The title passed to PrintText becomes the document name.
        EXPECT_EQ(Printer->DocName(), QStringLiteral("Quelltext"));
        EXPECT_GT(Target.PageWidth(), 0);
    }
    QFile File(FileName);
    ASSERT_TRUE(File.open(QIODevice::ReadOnly));
    EXPECT_TRUE(File.read(4) == "%PDF");
}

TEST(PrinterTargetTest, TheControlWithoutThePrintingPluginRaises)
{
    // Plugin folders point at a new, empty directory, so no printing plugin is found and Print
    // throws.
    const TPluginFolderScope Empty(TestEnv::NewDir());
    TFormatEdit Edit;
    EXPECT_THROW(Edit.Print(QStringLiteral("Quelltext")), Exception);
}

}  // namespace
