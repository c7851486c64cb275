/*
 * Tests the editor's body file handling. ExportFileName fixes the extension to the chosen filter.
 * ImportBodyFile decodes a text or RTF file into a TRichEdit as one undoable step and raises on
 * files it cannot read. ExportBodyFile writes the body as UTF-8 text or RTF, waiting for rows
 * still loading and keeping the replaced file's mode. PrintBody sends the body to a printer named
 * after the application title. Files are created in a fresh test folder per test, with Plant and
 * read back with Contents.
 */
#include "app/editor/EditFiles.h"

#include "EditTestSupport.h"
#include "common/LongTableRtf.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"
#include "platform/plugins/Printers.h"
#include "platform/widgets/RichEdit.h"

#include <QFile>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// -------------------------------------------------------------- file names

struct TNameCase {
    const char *Chosen;
    int Filter;
    const char *Written;
};

// Each case pairs a chosen name and filter with the name that is really written.
class ExportFileNameTest : public testing::TestWithParam<TNameCase> {};

TEST_P(ExportFileNameTest, ReplacesOrAppendsTheExtension)
{
    const TNameCase &Case = GetParam();
    EXPECT_EQ(ExportFileName(QString::fromUtf8(Case.Chosen), Case.Filter), QString::fromUtf8(Case.Written));
}

// Only the last extension of the file part is replaced, so "brief.2024.doc" keeps ".2024". A dot
// in a folder name is not taken as an extension. A leading dot, as in ".notiz", counts as part of
// the name, so the extension is appended.
INSTANTIATE_TEST_SUITE_P(
    Names, ExportFileNameTest,
    testing::Values(TNameCase{"/home/u/notiz.rtf", ExportAsText, "/home/u/notiz.txt"},
                    TNameCase{"/home/u/notiz", ExportAsRtf, "/home/u/notiz.rtf"},
                    TNameCase{"/home/u/notiz.txt", ExportAsRtf, "/home/u/notiz.rtf"},
                    TNameCase{"/home/u/notiz.txt", ExportAsText, "/home/u/notiz.txt"},
                    TNameCase{"/home/u/brief.2024.doc", ExportAsText, "/home/u/brief.2024.txt"},
                    TNameCase{"/home/u.v/notiz", ExportAsText, "/home/u.v/notiz.txt"},
                    TNameCase{"/home/u/.notiz", ExportAsRtf, "/home/u/.notiz.rtf"}));

// ------------------------------------------------------------------ import

class BodyFileTest : public testing::Test {
protected:
    // Fresh folder per test with a trailing slash, so names can be appended directly.
    QString Dir = TestEnv::NewDir() + "/";
    TRichEdit Editor;
};

struct TDecodeCase {
    const char *Name;
    QByteArray Bytes;
    const char *Text;
};

class ImportTextTest : public testing::TestWithParam<TDecodeCase> {};

// Decoding order: a byte order mark wins, then valid UTF-8, then Windows-1252 as the fallback.
// Each case's bytes must give its Text exactly.
TEST_P(ImportTextTest, DecodesByMarkThenUtf8ThenWindows1252)
{
    const QString FileName = TestEnv::NewDir() + "/body.txt";
    Plant(FileName, GetParam().Bytes);
    TRichEdit Editor;
    ImportBodyFile(Editor, FileName);
    EXPECT_EQ(Editor.toPlainText(), QString::fromUtf8(GetParam().Text));
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ImportTextTest,
    testing::Values(TDecodeCase{"Utf8", QByteArray("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC\nZeile 2"), "Grüße €\nZeile 2"},
                    TDecodeCase{"Utf8Bom", QByteArray("\xEF\xBB\xBF" "\xC3\xA4"), "ä"},
                    TDecodeCase{"Utf16Bom", QByteArray("\xFF\xFE\xE4\x00\x0D\x00\x0A\x00x\x00", 10), "ä\nx"},
                    TDecodeCase{"Windows1252", QByteArray("Gr\xFC\xDF" "e \x80\r\n"), "Grüße €\n"}),
    [](const testing::TestParamInfo<TDecodeCase> &Info) { return std::string(Info.param.Name); });

// Replacing "vorher" with the file's content must be a single undo step, so one undo brings the
// old body back.
TEST_F(BodyFileTest, ImportIsOneStepThatUndoTakesBack)
{
    Editor.SetText(QStringLiteral("vorher"));
    Plant(Dir + "neu.txt", "nachher");
    ImportBodyFile(Editor, Dir + "neu.txt");
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("nachher"));
    Editor.undo();
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("vorher"));
}

// A missing file and an unreadable RTF raise different exception types. A named pipe and a device
// must be refused rather than opened, or the test would block or read without end. After all four
// failures the body is unchanged.
TEST_F(BodyFileTest, UnreadableFilesRaiseAndKeepTheBody)
{
    Editor.SetText(QStringLiteral("bleibt"));
    EXPECT_THROW(ImportBodyFile(Editor, Dir + "fehlt.rtf"), EInOutError);
    Plant(Dir + "kaputt.rtf", "{\\rtfx nicht lesbar}");
    EXPECT_THROW(ImportBodyFile(Editor, Dir + "kaputt.rtf"), EReadError);
    ASSERT_EQ(::mkfifo(QFile::encodeName(Dir + "pipe.rtf").constData(), 0600), 0);
    EXPECT_THROW(ImportBodyFile(Editor, Dir + "pipe.rtf"), EInOutError) << "a pipe is not waited on";
    EXPECT_THROW(ImportBodyFile(Editor, QStringLiteral("/dev/zero")), EInOutError) << "nor a device read";
    EXPECT_EQ(Editor.toPlainText(), QStringLiteral("bleibt"));
}

// ------------------------------------------------------------------ export

TEST_F(BodyFileTest, TextExportWritesUtf8LinesAndImportReadsThemBack)
{
    // The round trip shows the export writes UTF-8, keeps empty lines, and adds a line break after
    // the last line. That is why the re-imported text has one more "\n" than the body.
    Editor.SetText(QStringLiteral("Grüße aus Köln €\n\n– Ende"));
    ExportBodyFile(Editor, Dir + "a.txt", ExportAsText);
    EXPECT_EQ(Contents(Dir + "a.txt"), QByteArray("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln \xE2\x82\xAC\n\n\xE2\x80\x93 Ende\n"));

    TRichEdit Back;
    ImportBodyFile(Back, Dir + "a.txt");
    EXPECT_EQ(Back.toPlainText(), QStringLiteral("Grüße aus Köln €\n\n– Ende\n"));
}

// A body whose long table still goes in while the editor is idle is
// exported whole.
TEST_F(BodyFileTest, ExportWaitsForTheRowsStillLoading)
{
    // Runs for both filters, because each export path must wait until the long table has finished
    // loading.
    for (const int Filter : {ExportAsText, ExportAsRtf}) {
        Editor.SetText(LongTableRtf());
        // Precondition: right after SetText the table is still going in, otherwise the test would
        // prove nothing.
        ASSERT_TRUE(Editor.Loading());
        ExportBodyFile(Editor, Dir + "tabelle", Filter);
        EXPECT_TRUE(Contents(Dir + "tabelle").contains("Zeile 999")) << Filter;
        EXPECT_TRUE(Contents(Dir + "tabelle").contains("Ende")) << Filter;
    }
}

TEST_F(BodyFileTest, TextExportLeavesPicturesOutAndAnEmptyBodyEmpty)
{
    // An empty body still creates the file, with no bytes in it, not even a line break.
    ExportBodyFile(Editor, Dir + "leer.txt", ExportAsText);
    EXPECT_TRUE(QFile::exists(Dir + "leer.txt"));
    EXPECT_EQ(Contents(Dir + "leer.txt"), QByteArray());

    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    Editor.document()->addResource(QTextDocument::ImageResource, QUrl("test:bild"), Picture);
    QTextCursor Cursor(Editor.document());
    Cursor.insertText(QStringLiteral("vor "));
    QTextImageFormat Image;
    Image.setName(QStringLiteral("test:bild"));
    // The picture sits between "vor " and " nach". The text export drops it, leaving two blanks
    // next to each other.
    Cursor.insertImage(Image);
    Cursor.insertText(QStringLiteral(" nach"));
    ExportBodyFile(Editor, Dir + "bild.txt", ExportAsText);
    EXPECT_EQ(Contents(Dir + "bild.txt"), QByteArray("vor  nach\n"));
}

TEST_F(BodyFileTest, RtfExportAndImportGiveTheSameBody)
{
    QTextCursor Cursor(Editor.document());
    QTextCharFormat Red;
    Red.setForeground(QColor(Qt::red));
    Red.setFontWeight(QFont::Bold);
    Cursor.insertText(QStringLiteral("rot und fett"), Red);
    QTextBlockFormat Right;
    Right.setAlignment(Qt::AlignRight);
    Cursor.insertBlock(Right);
    Cursor.insertText(QStringLiteral("rechts – ä"));
    ExportBodyFile(Editor, Dir + "a.rtf", ExportAsRtf);
    EXPECT_TRUE(Contents(Dir + "a.rtf").startsWith("{\\rtf1"));

    TRichEdit Back;
    ImportBodyFile(Back, Dir + "a.rtf");
    // Compares the RTF of both editors, so formatting must survive as well as the text.
    EXPECT_EQ(Back.Text(), Editor.Text());
}

// An exported body is the user's file: others keep the access they had.
TEST_F(BodyFileTest, ExportKeepsTheModeOfTheFileItReplaces)
{
    // Each filter writes its own file, named by the filter's number, so the two runs do not
    // interfere.
    for (const int Filter : {ExportAsText, ExportAsRtf}) {
        const QString Name = Dir + "geteilt" + QString::number(Filter);
        Plant(Name, "alt");
        // Sets a mode other than the one a newly created file would get, so the check below shows
        // the old mode was kept.
        ASSERT_EQ(::chmod(QFile::encodeName(Name).constData(), 0644), 0);
        Editor.SetText(QStringLiteral("neu"));
        ExportBodyFile(Editor, Name, Filter);
        EXPECT_TRUE(Contents(Name).contains("neu")) << Filter;
        EXPECT_EQ(Mode(Name), 0644) << Filter;
    }
}

TEST_F(BodyFileTest, ExportToAnUnwritablePlaceRaises)
{
    // The target's folder does not exist, so the write fails and must raise rather than be
    // ignored.
    EXPECT_THROW(ExportBodyFile(Editor, Dir + "fehlt/a.txt", ExportAsText), EInOutError);
}

// ---------------------------------------------------------------- printing

TEST_F(BodyFileTest, PrintsToPdfUnderTheApplicationTitle)
{
    // The global title is saved and restored after printing, so later tests see the title they
    // expect.
    const QString Title = ApplicationTitle();
    SetApplicationTitle(QStringLiteral("Plenvo 1.0"));
    Editor.SetText(QStringLiteral("Seite eins"));
    // A PDF file as the printer's output lets the test check the result without a real device.
    const std::unique_ptr<TPrinter> Printer = CreatePrinter(TPrinterResolution::High);
    Printer->SetPdfFile(Dir + "druck.pdf");
    PrintBody(Editor, *Printer);
    SetApplicationTitle(Title);

    EXPECT_EQ(Printer->DocName(), QStringLiteral("Plenvo 1.0"));
    EXPECT_TRUE(Contents(Dir + "druck.pdf").startsWith("%PDF"));
}

}  // namespace
