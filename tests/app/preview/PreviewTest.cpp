/*
 * Tests the file preview: fitting pictures, breaking long text lines, reading text in pieces on a
 * background thread, and choosing a preview kind for a file. ChoosePreview takes the factories
 * from PreviewKinds in order and keeps the first preview that loads into the panel. It frees each
 * preview that fails and keeps the last error. The PreviewKind fixture holds the panel and the
 * current choice, so a chosen preview lives until the next Choose. Further tests cover registered
 * preview handlers, the notes shown above a fallback, and the desktop thumbnail cache. The
 * Thumbnails fixture writes cache entries whose PNG text chunks are built with Crc32 and Chunk.
 */
#include "PreviewFiles.h"
#include "app/preview/DefaultPreview.h"
#include "app/preview/HexPreview.h"
#include "app/preview/ImageFit.h"
#include "app/preview/ImagePreview.h"
#include "app/preview/PreviewChain.h"
#include "app/preview/PreviewTextRead.h"
#include "app/preview/TextLines.h"
#include "app/preview/TextPreview.h"
#include "app/preview/TextPreviewMemo.h"
#include "common/PluginFolders.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/core/TextFile.h"
#include "platform/preview/PdfPreviewHandler.h"
#include "platform/preview/PreviewHandlers.h"
#include "platform/preview/ShellThumbnail.h"
#include "viewers/FormatEdit.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QLayout>
#include <QPainter>
#include <QPdfView>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// One fitting case: the box, the bitmap's size and the rectangle expected to be drawn.
struct TFitCase {
    QSize Box;
    QSize Bitmap;
    QRect Drawn;
};

TEST(ImageFit, CentresSmallPicturesAndShrinksLargeOnesKeepingTheirAspect)
{
    // A small picture keeps its size and is centred: 50×30 lands at ((200−50)/2, (200−30)/2) =
    // (75, 85). A 400×100 picture is halved to 200×50 and placed at y = 75.
    const TFitCase Cases[] = {
        {{200, 200}, {50, 30}, {75, 85, 50, 30}},
        {{200, 200}, {400, 100}, {0, 75, 200, 50}},
        {{200, 200}, {100, 400}, {75, 0, 50, 200}},
        {{300, 100}, {300, 100}, {0, 0, 300, 100}},
        // 201 x 2/3 = 134: the computed side is rounded, the place halved.
        {{201, 300}, {300, 200}, {0, 83, 201, 134}},
    };
    for (const TFitCase &Case : Cases)
        EXPECT_EQ(FitBitmapRect(QRect(QPoint(0, 0), Case.Box), Case.Bitmap.width(), Case.Bitmap.height()),
                  Case.Drawn)
            << Case.Bitmap.width() << "x" << Case.Bitmap.height();
}

TEST(ImageFit, MarginsAroundTheDrawnPictureAreFilled)
{
    QImage Target(200, 200, QImage::Format_RGB32);
    Target.fill(Qt::black);
    QImage Picture(400, 100, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    QPainter Painter(&Target);
    // The brush is set before drawing, because FillImageMargins is expected to paint the margins
    // with it.
    Painter.setBrush(Qt::white);
    QRect Drawn;
    DrawBitmapFit(Painter, Target.rect(), Picture, Drawn);
    FillImageMargins(Painter, Drawn, 200, 200);
    Painter.end();
    EXPECT_EQ(Drawn, QRect(0, 75, 200, 50));
    EXPECT_EQ(Target.pixelColor(100, 10), QColor(Qt::white));
    EXPECT_EQ(Target.pixelColor(100, 100), QColor(Qt::red));
    // The picture fills rows 75 to 124. Above and below are margins and must turn white; the
    // middle stays red.
    EXPECT_EQ(Target.pixelColor(100, 190), QColor(Qt::white));
}

TEST(TextLines, LinesLongerThanTheWidthAreBrokenAndNothingIsLost)
{
    // The emoji takes two UTF-16 code units. With width 2 it expects "a", then the emoji, then "b"
    // on separate lines. So width counts code units and a surrogate pair is never split.
    const QString Smile = QStringLiteral("\U0001F600");
    const struct {
        QString Text;
        int Width;
        QString Shown;
    } Cases[] = {
        {QStringLiteral("abc\ndef"), 3, QStringLiteral("abc\ndef")},
        {QStringLiteral("abcdefg"), 3, QStringLiteral("abc\ndef\ng")},
        {QStringLiteral("ab\r\ncdefg\rhijk"), 3, QStringLiteral("ab\r\ncde\nfg\rhij\nk")},
        {QStringLiteral("a") + Smile + QStringLiteral("b"), 2, QStringLiteral("a\n") + Smile + QStringLiteral("\nb")},
        {QString(), 3, QString()},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(BreakLongTextLines(Case.Text, Case.Width), Case.Shown) << Case.Text.toStdString();
    const QString Short = QStringLiteral("kurz\nzeilen");
    // When no line needs breaking, the same string data comes back with no copy, as the equal data
    // pointers show.
    EXPECT_EQ(BreakLongTextLines(Short, 10).constData(), Short.constData());
}

// A text read in pieces on the preview's thread comes out as the whole
// file decoded and broken at once would, wherever the pieces are cut; a
// read that is cancelled gives nothing.
TEST(PreviewTextRead, PiecesGiveTheWholeTextAndACancelledReadNothing)
{
    const int Width = TTextPreviewMemo::LineWidth;
    const qsizetype Piece = PreviewReadPieceBytes;
    // Characters of one to four bytes, cut at every piece boundary in turn.
    QByteArray Mixed = "x";
    while (Mixed.size() < 3 * Piece)
        Mixed += "\xC3\xA4\xE2\x82\xAC\xF0\x90\x90\xA8 Zeile\r\n";
    QByteArray Lines;
    // Each line is Width + 7 long, so every line is broken once and many lines cross piece
    // boundaries.
    while (Lines.size() < 2 * Piece + 10)
        Lines += QByteArray(Width + 7, 'y') + "\r\n";
    const struct {
        const char *What;
        QByteArray Bytes;
    } Cases[] = {
        {"UTF-8 in pieces", Mixed},
        {"Windows-1252 found at the end", Mixed + "\xFC"},
        {"UTF-8 cut inside a character", Mixed + "\xC3"},
        {"long lines across pieces", Lines},
        {"one line over all pieces", QByteArray(2 * Piece + 3, 'z')},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Mixed},
        {"UTF-16LE with mark", QByteArray("\xFF\xFE" "a\0\n\0", 6) + QByteArray(4 * Width, 'b')},
        {"empty", QByteArray()},
    };
    const QString Dir = TestEnv::NewDir() + "/";
    // Going stays false, so this read is never cancelled.
    const std::atomic_bool Going(false);
    for (const auto &Case : Cases) {
        Plant(Dir + "text.txt", Case.Bytes);
        const std::optional<QString> Text = ReadPreviewText(Dir + "text.txt", Width, Going);
        ASSERT_TRUE(Text.has_value()) << Case.What;
        // The expected text is the whole file decoded and broken in one go.
        EXPECT_TRUE(*Text == BreakLongTextLines(DecodeText(Case.Bytes), Width)) << Case.What;
    }
    const std::atomic_bool Cancelled(true);
    // A read that is cancelled from the start gives no value.
    EXPECT_FALSE(ReadPreviewText(Dir + "text.txt", Width, Cancelled).has_value());
    // A missing file raises EInOutError rather than giving no value.
    EXPECT_THROW(ReadPreviewText(Dir + "fehlt.txt", Width, Going), EInOutError);
}

TEST(TextLines, PiecesEndAfterALineEndAndNeverSplitCrLf)
{
    const QString Text = QStringLiteral("abcd\r\nef\ngh");
    const struct {
        qsizetype From;
        qsizetype Size;
        qsizetype End;
    } Cases[] = {{0, 2, 6}, {0, 4, 6}, {0, 5, 6}, {0, 6, 9}, {6, 1, 9}, {9, 1, 11}, {0, 100, 11}};
    for (const auto &Case : Cases)
        EXPECT_EQ(PieceEnd(Text, Case.From, Case.Size), Case.End) << Case.From << " " << Case.Size;
}

TEST(PreviewChoice, TextPreviewOnlyForTheTextExtensionsInAnyCase)
{
    const std::pair<const char *, bool> Cases[] = {
        {"/a/notiz.Html", true}, {"/a/notiz.txt", true}, {"/a/x.CPP", true}, {"/a/x.reg", true},
        {"/a/x.cp", false},      {"/a/x.pdf", false},    {"/a/Makefile", false}, {"/a.txt/x", false},
    };
    // Only the file's own extension counts, in any letter case: a ".txt" folder does not count,
    // and "cp" is not matched as a prefix.
    for (const auto &[Name, Text] : Cases)
        EXPECT_EQ(IsTextPreviewFile(QString::fromUtf8(Name)), Text) << Name;
    // Text files get one more kind than other files.
    EXPECT_EQ(PreviewKinds(QStringLiteral("a.txt")).size(), 4u);
    EXPECT_EQ(PreviewKinds(QStringLiteral("a.bin")).size(), 3u);
}

// Builds a control in the panel and then fails, by an error or by false.
class TFailingPreview : public TBasePreview {
public:
    explicit TFailingPreview(bool Raise) : FRaise(Raise) {}
    // FControl is a QPointer, so it becomes null if the chooser deletes the control. Deleting it
    // here then does nothing, and each destruction is counted in Freed.
    ~TFailingPreview() override
    {
        delete FControl;
        ++Freed;
    }
    bool LoadPreview(QWidget *ParentControl, const QString &) override
    {
        // On the error path the control stays in the panel, so it is left for the destructor to
        // remove.
        FControl = new QWidget;
        FillParent(FControl, ParentControl);
        if (FRaise)
            throw EInOutError(QStringLiteral("Lesefehler"));
        delete FControl;
        return false;
    }
    void PaintPreview() override {}

    static int Freed;

private:
    bool FRaise;
    QPointer<QWidget> FControl;
};

int TFailingPreview::Freed = 0;

TEST(PreviewChoice, AFailingKindIsFreedWithItsControlsAndTheNextIsTried)
{
    const QString File = TestEnv::NewDir() + "/data.bin";
    Plant(File, QByteArray("\x01\x02\x03", 3));
    QWidget Panel;
    // Freed is static, so it must be reset before the count is taken.
    TFailingPreview::Freed = 0;
    const std::vector<TPreviewFactory> Kinds = {
        [] { return std::make_unique<TFailingPreview>(true); },
        [] { return std::make_unique<TFailingPreview>(false); },
        [] { return std::make_unique<THexPreview>(); },
    };
    TPreviewChoice Choice = ChoosePreview(&Panel, File, Kinds);
    // Both failing previews must be destroyed by the time the hex dump has been chosen.
    EXPECT_EQ(TFailingPreview::Freed, 2);
    auto *Hex = dynamic_cast<THexPreview *>(Choice.Preview.get());
    ASSERT_NE(Hex, nullptr);
    // The controls of the failed kinds are gone; only the hex view remains as a direct child.
    EXPECT_EQ(Panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly),
              QList<QWidget *>{Hex->HexView()});
    EXPECT_EQ(Hex->HexView()->Size(), 3);
    Choice.Preview.reset();
    // Releasing the preview also removes its view from the panel.
    EXPECT_TRUE(Panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

TEST(PreviewChoice, EveryKindFailingLeavesThePanelEmptyWithTheLastError)
{
    QWidget Panel;
    const std::vector<TPreviewFactory> Kinds = {[] { return std::make_unique<TFailingPreview>(true); }};
    const TPreviewChoice Choice = ChoosePreview(&Panel, QStringLiteral("/x"), Kinds);
    EXPECT_EQ(Choice.Preview, nullptr);
    // When every kind fails, the choice is empty and carries the last kind's error text.
    EXPECT_EQ(Choice.Error, QStringLiteral("Lesefehler"));
    EXPECT_TRUE(Panel.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
}

class PreviewKind : public testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestEnv::NewDir() + "/";
        Panel.resize(400, 300);
        // The panel is shown at a real size, so the views get real geometry.
        Panel.show();
    }

    template <class T>
    T *Choose(const QString &File)
    {
        // The choice is kept in the fixture, so the preview stays alive after Choose returns. The
        // cast gives null when a different kind was chosen.
        Choice = ChoosePreview(&Panel, File, PreviewKinds(File));
        return dynamic_cast<T *>(Choice.Preview.get());
    }

    QString Dir;
    QWidget Panel;
    TPreviewChoice Choice;
};

TEST_F(PreviewKind, EachFileGoesToTheKindThatCanShowIt)
{
    PreviewFiles::WritePdf(Dir + "brief.pdf", 3);
    PreviewFiles::WritePng(Dir + "bild.png", 64, 32, Qt::green);
    Plant(Dir + "notiz.txt", "Gr\xfc\xdf" "e\n");
    Plant(Dir + "daten.bin", QByteArray("\0\1\2", 3));

    auto *Pdf = Choose<TDefaultPreview>(Dir + "brief.pdf");
    ASSERT_NE(Pdf, nullptr);
    // A PDF goes to the default preview with a PDF handler, which must show all three pages in
    // multi-page mode.
    auto *Handler = dynamic_cast<TPdfPreviewHandler *>(Pdf->PreviewHandler());
    ASSERT_NE(Handler, nullptr);
    EXPECT_EQ(Handler->PageCount(), 3);
    auto *View = qobject_cast<QPdfView *>(Handler->View());
    ASSERT_NE(View, nullptr);
    EXPECT_EQ(View->pageMode(), QPdfView::PageMode::MultiPage);

    auto *Image = Choose<TImagePreview>(Dir + "bild.png");
    ASSERT_NE(Image, nullptr);
    EXPECT_EQ(Image->PreviewBitmap().size(), QSize(64, 32));

    auto *Text = Choose<TTextPreview>(Dir + "notiz.txt");
    ASSERT_NE(Text, nullptr);
    auto *Memo = qobject_cast<QPlainTextEdit *>(Text->View());
    ASSERT_NE(Memo, nullptr);
    EXPECT_TRUE(Memo->isReadOnly());
    // The memo must be read-only and show the decoded text that the expectation gives.
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("Grüße\n"));

    EXPECT_NE(Choose<THexPreview>(Dir + "daten.bin"), nullptr);
    Plant(Dir + "leer.txt", QByteArray());
    // An empty text file still gets the text preview.
    EXPECT_NE(Choose<TTextPreview>(Dir + "leer.txt"), nullptr);
}

TEST_F(PreviewKind, BinaryBytesInATextFileAreShownWithoutLoss)
{
    QByteArray Bytes;
    // Every byte value from 1 to 255 is used once.
    for (int Byte = 1; Byte < 256; ++Byte)
        Bytes.append(static_cast<char>(Byte));
    Plant(Dir + "kaputt.txt", Bytes);
    auto *Text = Choose<TTextPreview>(Dir + "kaputt.txt");
    ASSERT_NE(Text, nullptr);
    // 255 characters must be shown, one per byte, with nothing dropped or merged.
    EXPECT_EQ(qobject_cast<QPlainTextEdit *>(Text->View())->toPlainText().size(), 255);
}

TEST_F(PreviewKind, SourcesAreShownReadOnlyInTheTextControlByTheirExtension)
{
    const struct {
        const char *Name;
        TFormatType Type;
    } Cases[] = {{"seite.htm", ftHtml}, {"SEITE.HTML", ftHtml}, {"einheit.pas", ftPas}};
    for (const auto &Case : Cases) {
        Plant(Dir + Case.Name, "begin\r\n  x := 1;\r\nend.\r\n");
        auto *Text = Choose<TTextPreview>(Dir + Case.Name);
        ASSERT_NE(Text, nullptr) << Case.Name;
        auto *Edit = qobject_cast<TFormatEdit *>(Text->View());
        ASSERT_NE(Edit, nullptr) << Case.Name;
        EXPECT_EQ(Edit->FormatType(), Case.Type) << Case.Name;
        EXPECT_TRUE(Edit->ReadOnly()) << Case.Name;
        // The three CRLF-ended lines give three lines, with no empty fourth line after the last
        // one.
        EXPECT_EQ(Edit->Lines()->Count(), 3) << Case.Name;
        EXPECT_EQ(Edit->Lines()->Strings(1), QStringLiteral("  x := 1;")) << Case.Name;
    }
}

TEST_F(PreviewKind, ABrokenPdfFallsThroughToTheHexDump)
{
    // The file has only a PDF header, so the PDF kind fails and the hex dump takes over.
    Plant(Dir + "kaputt.pdf", "%PDF-1.4 nichts weiter");
    EXPECT_NE(Choose<THexPreview>(Dir + "kaputt.pdf"), nullptr);
}

TEST_F(PreviewKind, PipesAreNeverOpened)
{
    const QString Fifo = Dir + "rohr.txt";
    // Mode 0600 makes the named pipe readable and writable by its owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    // Opening the pipe would block this test for ever.
    const TPreviewChoice None = ChoosePreview(&Panel, Fifo, PreviewKinds(Fifo));
    EXPECT_EQ(None.Preview, nullptr);
    // The thumbnail lookup must also leave the pipe alone and give a null image.
    EXPECT_TRUE(GetShellThumbnail(Fifo, 100, 100).isNull());
}

TEST_F(PreviewKind, UsersOwnChoiceTurnsTheHandlerOff)
{
    PreviewFiles::WritePdf(Dir + "brief.PDF", 1);
    // The upper-case extension still maps to the built-in PDF handler.
    EXPECT_EQ(GetPreviewHandlerClsid(Dir + "brief.PDF"), PdfPreviewHandlerClsid);
    TRegistry Registry;
    ASSERT_TRUE(Registry.OpenKey(PreviewHandlersKey, true));
    // An empty value for ".pdf" under the handlers key turns the handler off, so the PDF falls
    // through to the hex dump.
    ASSERT_TRUE(Registry.WriteString(QStringLiteral(".pdf"), QString()));
    EXPECT_TRUE(GetPreviewHandlerClsid(Dir + "brief.PDF").isEmpty());
    EXPECT_NE(Choose<THexPreview>(Dir + "brief.PDF"), nullptr);
    // A value that is not a GUID makes CreatePreviewHandler give null instead of a handler.
    ASSERT_TRUE(Registry.WriteString(QStringLiteral(".pdf"), QStringLiteral("kein-guid")));
    EXPECT_EQ(CreatePreviewHandler(GetPreviewHandlerClsid(Dir + "brief.PDF")), nullptr);
    // The key is removed so that later tests see the default mapping again.
    Registry.DeleteKey(PreviewHandlersKey);
}

// Accepts only a shell item, to show that the last way of initialising is
// tried.
class TItemOnlyHandler : public IPreviewHandler, public IInitializeWithItem {
public:
    bool Initialize(const TShellItem &Item, TStorageMode) override
    {
        // Given is static, so the test can read it after the preview has taken ownership of the
        // handler.
        Given = Item.Path;
        return true;
    }
    void SetWindow(QWidget *Host, const QRect &) override { Window = Host; }
    void SetRect(const QRect &Rect) override { LastRect = Rect; }
    // The preview succeeds only after the host window has been set.
    bool DoPreview() override { return Window != nullptr; }
    void Unload() override {}
    void SetFocus() override {}

    static inline QString Given;
    QWidget *Window = nullptr;
    QRect LastRect;
};

TEST_F(PreviewKind, AHandlerThatTakesOnlyAnItemGetsTheItemAndFollowsTheHostSize)
{
    const QString Clsid = QStringLiteral("{0e1f2a3b-4c5d-4e6f-8a9b-0c1d2e3f4a5b}");
    // The factory is registered under a CLSID that only this test uses, and .xyz is mapped to it.
    RegisterPreviewHandler(Clsid, [] { return std::make_unique<TItemOnlyHandler>(); });
    RegisterPreviewExtension(QStringLiteral(".xyz"), Clsid);
    Plant(Dir + "a.xyz", "x");
    auto *Preview = Choose<TDefaultPreview>(Dir + "a.xyz");
    ASSERT_NE(Preview, nullptr);
    EXPECT_EQ(TItemOnlyHandler::Given, Dir + "a.xyz");
    Panel.resize(250, 120);
    // Activating the layout resizes the host before PaintPreview passes its rectangle on.
    Panel.layout()->activate();
    Preview->PaintPreview();
    EXPECT_EQ(static_cast<TItemOnlyHandler *>(Preview->PreviewHandler())->LastRect, QRect(0, 0, 250, 120));
    // The preview is released first, so the handler is gone before its registration is removed.
    Choice.Preview.reset();
    RegisterPreviewExtension(QStringLiteral(".xyz"), QString());
    UnregisterPreviewHandler(Clsid);
}

// Computes the bit-by-bit reflected CRC-32 that PNG chunks carry. The mask 0 − (Crc & 1) is all
// ones only when the low bit is set, so the polynomial is applied only then.
quint32 Crc32(const QByteArray &Bytes)
{
    quint32 Crc = 0xFFFFFFFF;
    for (const char Byte : Bytes) {
        Crc ^= uchar(Byte);
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc >> 1) ^ (0xEDB88320 & (0 - (Crc & 1)));
    }
    return ~Crc;
}

// Builds a PNG chunk: the data length as big-endian, then the type, the data, and the CRC over the
// type and data.
QByteArray Chunk(const QByteArray &Type, const QByteArray &Data)
{
    const auto Be32 = [](quint32 V) {
        QByteArray Out;
        for (int Shift = 24; Shift >= 0; Shift -= 8)
            Out.append(static_cast<char>((V >> Shift) & 0xFF));
        return Out;
    };
    return Be32(quint32(Data.size())) + Type + Data + Be32(Crc32(Type + Data));
}

TEST_F(PreviewKind, AVeryLongLineIsShownInLinesOfTheControlsWidth)
{
    const int Width = TTextPreviewMemo::LineWidth;
    // This gives three full lines of Width characters, then "xxxxx", then "Ende": five blocks in
    // all.
    Plant(Dir + "eine.txt", QByteArray(3 * Width + 5, 'x') + "\nEnde");
    auto *Text = Choose<TTextPreview>(Dir + "eine.txt");
    ASSERT_NE(Text, nullptr);
    auto *Memo = qobject_cast<QPlainTextEdit *>(Text->View());
    ASSERT_NE(Memo, nullptr);
    ASSERT_EQ(Memo->blockCount(), 5);
    for (int Block = 0; Block < 3; ++Block)
        EXPECT_EQ(Memo->document()->findBlockByNumber(Block).length() - 1, Width);
    EXPECT_EQ(Memo->document()->findBlockByNumber(3).text(), QStringLiteral("xxxxx"));
    EXPECT_EQ(Memo->document()->findBlockByNumber(4).text(), QStringLiteral("Ende"));
}

TEST_F(PreviewKind, ALongTextIsFilledInWhileTheWindowGoesOn)
{
    QByteArray Bytes;
    // At about 20 pieces of text, the memo is still filling when Choose returns.
    for (int Line = 0; Bytes.size() < 20 * TTextPreviewMemo::PieceChars; ++Line)
        Bytes += "Zeile " + QByteArray::number(Line) + "\r\n";
    Plant(Dir + "lang.txt", Bytes);
    auto *Text = Choose<TTextPreview>(Dir + "lang.txt");
    ASSERT_NE(Text, nullptr);
    auto *Memo = qobject_cast<TTextPreviewMemo *>(Text->View());
    ASSERT_NE(Memo, nullptr);
    EXPECT_TRUE(Memo->Loading());
    // The test waits up to 20 seconds for the background fill to end.
    ASSERT_TRUE(QTest::qWaitFor([Memo] { return !Memo->Loading(); }, 20000));
    // The text is ASCII, so Latin-1 decoding is exact. Each CRLF must arrive in the memo as a
    // single LF.
    EXPECT_EQ(Memo->toPlainText(), QString::fromLatin1(Bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Filling in the text must leave the caret and the scroll position at the top.
    EXPECT_EQ(Memo->textCursor().position(), 0);
    EXPECT_EQ(Memo->verticalScrollBar()->value(), 0);
}

int RunningThreads()
{
    // On Linux, /proc/self/task holds one entry per thread of the process.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The thread that reads a large text in the background is stopped when a
// newer load overtakes it and when the memo goes: no read goes on for a
// text that nobody will see.
TEST_F(PreviewKind, AReadThatIsOvertakenOrLeftEndsWithItsThread)
{
    QByteArray Bytes;
    // This builds 16 MiB (16 << 20) of lines longer than LineWidth.
    while (Bytes.size() < (qsizetype(16) << 20))
        Bytes += QByteArray(TTextPreviewMemo::LineWidth + 100, 'x') + '\n';
    Plant(Dir + "gross.txt", Bytes);
    Plant(Dir + "klein.txt", "klein");
    // Nobody waits for the reading thread: it ends after the piece it is in,
    // long before a whole read of the file would have ended.
    QElapsedTimer WholeRead;
    WholeRead.start();
    ASSERT_TRUE(ReadPreviewText(Dir + "gross.txt", TTextPreviewMemo::LineWidth, std::atomic_bool(false)).has_value());
    // Half the time of a full read, and at least 20 ms, is the limit for the reading thread to
    // end. This shows the read was stopped, not finished.
    const int Within = std::max(20, int(WholeRead.elapsed() / 2));
    const auto AllEnded = [Within](int Threads) {
        return QTest::qWaitFor([Threads] { return RunningThreads() <= Threads; }, Within);
    };
    auto Memo = std::make_unique<TTextPreviewMemo>();
    // The thread count is taken before any load starts, so it excludes the reading thread.
    const int Before = RunningThreads();
    Memo->LoadFile(Dir + "gross.txt");
    ASSERT_TRUE(Memo->Loading());
    // The second load overtakes the first: its thread must end, and only the small file's text may
    // remain.
    Memo->LoadFile(Dir + "klein.txt");
    EXPECT_TRUE(AllEnded(Before)) << "the overtaken read went on";
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("klein"));

    Memo->LoadFile(Dir + "gross.txt");
    // Destroying the memo during a read must end that read too.
    Memo.reset();
    EXPECT_TRUE(AllEnded(Before)) << "the read outlived its memo";
}

TEST_F(PreviewKind, TheMemoIsNavigatedAndSelectedByKeyboard)
{
    Plant(Dir + "notiz.txt", "eins\nzwei\ndrei");
    auto *Text = Choose<TTextPreview>(Dir + "notiz.txt");
    ASSERT_NE(Text, nullptr);
    auto *Memo = qobject_cast<QPlainTextEdit *>(Text->View());
    ASSERT_NE(Memo, nullptr);
    Memo->setFocus();
    QTest::keyClick(Memo, Qt::Key_End, Qt::ControlModifier);
    // The text is 4 + 1 + 4 + 1 + 4 = 14 characters long, so Ctrl+End lands at 14.
    EXPECT_EQ(Memo->textCursor().position(), 14);
    QTest::keyClick(Memo, Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up from the end selects back to the end of "zwei". QTextCursor reports the line break
    // as U+2029.
    EXPECT_EQ(Memo->textCursor().selectedText(), QChar(QChar::ParagraphSeparator) + QStringLiteral("drei"));
    QTest::keyClick(Memo, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Memo->textCursor().position(), 0);
    QTest::keyClick(Memo, Qt::Key_A);
    // The typed key leaves the text unchanged because the memo is read-only.
    EXPECT_EQ(Memo->toPlainText(), QStringLiteral("eins\nzwei\ndrei"));
}

TEST_F(PreviewKind, PreviewFontsAreRegularInABoldWindow)
{
    QFont Bold = Panel.font();
    Bold.setBold(true);
    // With a bold panel font, each view must still use normal weight at 10 points, both as set and
    // as QFontInfo resolves it.
    Panel.setFont(Bold);
    Plant(Dir + "notiz.txt", "Text");
    Plant(Dir + "einheit.pas", "begin end.");
    Plant(Dir + "daten.bin", QByteArray("\0\1", 2));
    for (const char *Name : {"notiz.txt", "einheit.pas", "daten.bin"}) {
        Choice = ChoosePreview(&Panel, Dir + Name, PreviewKinds(Dir + Name));
        ASSERT_NE(Choice.Preview, nullptr) << Name;
        const QWidget *View = nullptr;
        if (auto *Text = dynamic_cast<TTextPreview *>(Choice.Preview.get()))
            View = Text->View();
        else if (auto *Hex = dynamic_cast<THexPreview *>(Choice.Preview.get()))
            View = Hex->HexView();
        ASSERT_NE(View, nullptr) << Name;
        EXPECT_EQ(View->font().weight(), QFont::Normal) << Name;
        EXPECT_EQ(View->font().pointSize(), 10) << Name;
        EXPECT_FALSE(QFontInfo(View->font()).bold()) << Name;
    }
}

TEST_F(PreviewKind, PicturesAndPdfsThatCannotBeShownAreNamedAboveTheFallback)
{
    PreviewFiles::WritePng(Dir + "gut.png", 8, 8, Qt::red);
    QFile Good(Dir + "gut.png");
    ASSERT_TRUE(Good.open(QIODevice::ReadOnly));
    const QByteArray Png = Good.readAll();
    const QString Picture = QStringLiteral("Das Bild kann nicht angezeigt werden.");
    const QString Pdf = QStringLiteral("Das PDF-Dokument kann nicht angezeigt werden.");
    const struct {
        const char *Name;
        QByteArray Bytes;
        QString Note;
    } Cases[] = {
        {"halb.png", Png.left(Png.size() / 2), Picture},
        {"leer.jpg", QByteArray(), Picture},
        {"kaputt.pdf", "%PDF-1.4 nichts weiter", Pdf},
        {"leer.pdf", QByteArray(), Pdf},
        {"gut.png", Png, QString()},
        {"notiz.txt", "Text", QString()},
        // Shown as the text it is named as; its bytes are not looked at.
        {"bild.txt", Png, QString()},
        {"daten.bin", QByteArray("\0\1", 2), QString()},
    };
    for (const auto &Case : Cases) {
        Plant(Dir + Case.Name, Case.Bytes);
        Choice = ChoosePreview(&Panel, Dir + Case.Name, PreviewKinds(Dir + Case.Name));
        ASSERT_NE(Choice.Preview, nullptr) << Case.Name;
        EXPECT_EQ(PreviewFallbackNote(Dir + Case.Name, Choice.Preview.get()), Case.Note) << Case.Name;
    }
    // With no preview at all there is no note.
    EXPECT_EQ(PreviewFallbackNote(Dir + "halb.png", nullptr), QString());
}

// A text file too large for the text preview is shown as hex dump, and
// the note above it says why; other large files need no word.
TEST_F(PreviewKind, ATextTooLargeToShowIsNamedAboveTheHexDump)
{
    for (const char *Name : {"gross.txt", "gross.bin"}) {
        QFile File(Dir + Name);
        ASSERT_TRUE(File.open(QIODevice::WriteOnly));
        // Each file is one byte over the text preview's limit.
        ASSERT_TRUE(File.resize(TTextPreview::MaxTextBytes + 1));
    }
    ASSERT_NE(Choose<THexPreview>(Dir + "gross.txt"), nullptr);
    EXPECT_EQ(PreviewFallbackNote(Dir + "gross.txt", Choice.Preview.get()),
              QStringLiteral("Die Textdatei ist größer als 16 MB und wird deshalb hexadezimal angezeigt."));
    ASSERT_NE(Choose<THexPreview>(Dir + "gross.bin"), nullptr);
    // A large non-text file goes to the hex dump anyway and gets no note.
    EXPECT_EQ(PreviewFallbackNote(Dir + "gross.bin", Choice.Preview.get()), QString());
}

class Thumbnails : public PreviewKind {
protected:
    // Puts a magenta thumbnail of File into the cache with the given stamps,
    // as the desktop writes them: text chunks after the header.
    void Cache(const QString &File, const QString &Uri, const QString &MTime)
    {
        const QString Folder = ThumbnailCacheFolder() + "/normal";
        QDir().mkpath(Folder);
        // The cache file is named after the MD5 of the file's absolute URI in fully encoded form,
        // written in hex.
        const QByteArray Hash = QCryptographicHash::hash(
            QUrl::fromLocalFile(QFileInfo(File).absoluteFilePath()).toString(QUrl::FullyEncoded).toUtf8(),
            QCryptographicHash::Md5);
        QImage Thumb(16, 16, QImage::Format_RGB32);
        Thumb.fill(Qt::magenta);
        QByteArray Png;
        QBuffer Buffer(&Png);
        Buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Thumb.save(&Buffer, "PNG"));
        // 33 bytes are the PNG signature (8) plus the IHDR chunk (4 + 4 + 13 + 4). Each tEXt chunk
        // separates its key from its value with a zero byte.
        Png.insert(33, Chunk("tEXt", "Thumb::URI" + QByteArray(1, '\0') + Uri.toLatin1()) +
                           Chunk("tEXt", "Thumb::MTime" + QByteArray(1, '\0') + MTime.toLatin1()));
        Plant(Folder + "/" + QString::fromLatin1(Hash.toHex()) + ".png", Png);
        // Reading the written file back confirms the stamp can be found.
        EXPECT_EQ(PngTexts(Folder + "/" + QString::fromLatin1(Hash.toHex()) + ".png").value("Thumb::MTime"), MTime);
    }
};

TEST_F(Thumbnails, TheCacheCountsOnlyWhenUriAndTimeMatch)
{
    const QString File = Dir + "foto.png";
    PreviewFiles::WritePng(File, 40, 40, Qt::green);
    const QString Uri = QUrl::fromLocalFile(File).toString(QUrl::FullyEncoded);
    const QString MTime = QString::number(QFileInfo(File).lastModified().toSecsSinceEpoch());

    // An MTime 10 seconds too old is ignored, so the 40×40 picture itself comes back, not scaled
    // up.
    Cache(File, Uri, QString::number(MTime.toLongLong() - 10));
    EXPECT_EQ(GetShellThumbnail(File, 100, 100).size(), QSize(40, 40));
    // A URI that does not match is also ignored. Every call writes the same cache file, since the
    // name depends only on the path.
    Cache(File, Uri + "x", MTime);
    EXPECT_EQ(GetShellThumbnail(File, 100, 100).size(), QSize(40, 40));
    // Only a matching URI and time give the 16×16 magenta cache entry.
    Cache(File, Uri, MTime);
    const QImage Cached = GetShellThumbnail(File, 100, 100);
    EXPECT_EQ(Cached.size(), QSize(16, 16));
    EXPECT_EQ(Cached.pixelColor(0, 0), QColor(Qt::magenta));
}

TEST_F(Thumbnails, NeverAnIconForOtherFilesAndNoHugeAllocation)
{
    Plant(Dir + "text.dat", "kein Bild");
    EXPECT_TRUE(GetShellThumbnail(Dir + "text.dat", 100, 100).isNull());
    // A folder gives no thumbnail either.
    EXPECT_TRUE(GetShellThumbnail(Dir, 100, 100).isNull());
    // A bitmap header that claims 40000 x 40000 pixels of 32 bits (6.4 GB).
    QByteArray Bmp("BM");
    const auto Le32 = [&Bmp](quint32 V) {
        for (int I = 0; I < 4; ++I)
            Bmp.append(static_cast<char>((V >> (8 * I)) & 0xFF));
    };
    // The BMP header is written field by field. First come the file size (the 54-byte headers plus
    // 64 data bytes), a reserved zero, the data offset 54, and the info header size 40. Then come
    // the width and height, followed by one plane and 32 bits per pixel, and six zero fields.
    Le32(54 + 64);
    Le32(0);
    Le32(54);
    Le32(40);
    Le32(40000);
    Le32(40000);
    Bmp.append("\x01\x00\x20\x00", 4);
    for (int I = 0; I < 6; ++I)
        Le32(0);
    Bmp.append(QByteArray(64, '\x7f'));
    Plant(Dir + "riesig.bmp", Bmp);
    // The header claims far more data than the file holds, and neither the thumbnail nor the image
    // preview may accept it.
    EXPECT_TRUE(GetShellThumbnail(Dir + "riesig.bmp", 100, 100).isNull());
    EXPECT_EQ(Choose<TImagePreview>(Dir + "riesig.bmp"), nullptr);
}

}  // namespace
