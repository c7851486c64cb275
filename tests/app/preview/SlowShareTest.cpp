#include "SlowShare.h"
#include "../main/MainTestSupport.h"
#include "app/documents/DocumentList.h"
#include "app/preview/PreviewTextRead.h"
#include "app/preview/TextPreview.h"
#include "app/preview/TextPreviewMemo.h"
#include "data/ThemeItem.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace MainTest {
namespace {

// Large enough to be read in the background, in several pieces.
QByteArray LargeText()
{
    QByteArray Bytes;
    for (int Line = 0; Bytes.size() < 3 * PreviewReadPieceBytes; ++Line)
        Bytes += "Zeile " + QByteArray::number(Line) + "\n";
    return Bytes;
}

// The documents of an entry lie on a network share that hangs while the
// text preview reads one of them.
class SlowShareTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(Dir + "share"));
        Share = std::make_unique<TSlowShare>(Dir + "share", "gross.txt", LargeText());
        if (!Share->Unavailable().isEmpty())
            GTEST_SKIP() << Share->Unavailable().toStdString();
        Plant(Dir + "klein.txt", "klein");
    }

    void TearDown() override
    {
        Form.reset();
        Share.reset();
        MainFormTest::TearDown();
    }

    // The main window with the preview of the large file on, its read
    // held. The window itself reads nothing of the file: every read waits,
    // yet the click that shows it returns.
    void ShowHeldPreview()
    {
        WriteSampleFile(FileName);
        Form = NewForm();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        TThemeItem *Entry = Form->ThemeList->Entry(Form->ThemeList->ItemIndex());
        ASSERT_NE(Entry, nullptr);
        Entry->List.Clear();
        Entry->List.Add(Share->FileName());
        Entry->List.Add(Dir + "klein.txt");
        Form->ThemeListClick();
        QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
        Share->Hold(0);
        ClickDocument(0);
        EXPECT_EQ(Share->OverdueReads(), 0) << "the window read the file itself";
        auto *Text = dynamic_cast<TTextPreview *>(Form->Documents()->BasePreview());
        ASSERT_NE(Text, nullptr);
        auto *Memo = qobject_cast<TTextPreviewMemo *>(Text->View());
        ASSERT_NE(Memo, nullptr);
        EXPECT_TRUE(Memo->Loading());
        ASSERT_TRUE(Share->WaitUntilHeld());
    }

    void ClickDocument(int Row)
    {
        QTest::mouseClick(Form->TodoList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Form->TodoList->ItemRect(Row).center());
    }

    // Waits until the thread whose read was held has ended, then lets the
    // window handle what is pending.
    void WaitForTheReaderToEnd()
    {
        const QString Task = QStringLiteral("/proc/self/task/%1").arg(Share->HeldReader());
        EXPECT_TRUE(QTest::qWaitFor([&Task] { return !QFileInfo::exists(Task); }, TSlowShare::GuardMs))
            << "the read never ended";
        QTest::qWait(20);
    }

    // The text of the current preview; empty when it is no text preview.
    QString ShownText() const
    {
        auto *Text = dynamic_cast<TTextPreview *>(Form->Documents()->BasePreview());
        auto *Memo = Text ? qobject_cast<QPlainTextEdit *>(Text->View()) : nullptr;
        return Memo ? Memo->toPlainText() : QString();
    }

    std::unique_ptr<TSlowShare> Share;
    std::unique_ptr<TMainForm> Form;
};

// Whatever takes the preview of a file whose read hangs away, the window
// goes on at once: the read is left to end on its own, and when it does,
// its text is dropped and what the window shows now stays.
TEST_F(SlowShareTest, TheWindowGoesOnWhileAPreviewsReadHangs)
{
    const struct {
        const char *What;
        std::function<void()> Leave;
        std::function<void()> Check;
    } Cases[] = {
        {"another document", [this] { ClickDocument(1); }, [this] { EXPECT_EQ(ShownText(), QStringLiteral("klein")); }},
        {"another entry",
         [this] {
             QTest::mouseClick(Form->ThemeList->viewport(), Qt::LeftButton, Qt::NoModifier,
                               Form->ThemeList->ItemRect(1).center());
         },
         [this] {
             EXPECT_EQ(Form->ThemeList->ItemIndex(), 1);
             EXPECT_EQ(Form->Documents()->BasePreview(), nullptr);
             EXPECT_EQ(Form->TodoPageControl->currentIndex(), 0);
         }},
        {"the preview turned off", [this] { QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton); },
         [this] {
             EXPECT_EQ(Form->Documents()->BasePreview(), nullptr);
             EXPECT_EQ(Form->TodoPageControl->currentIndex(), 0);
         }},
        {"the window closed", [this] { Form.reset(); }, [] {}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.What);
        ASSERT_NO_FATAL_FAILURE(ShowHeldPreview());
        Case.Leave();
        EXPECT_TRUE(Share->Held()) << "the window waited for the read";
        Share->Release();
        WaitForTheReaderToEnd();
        Case.Check();
        EXPECT_EQ(Share->OverdueReads(), 0);
        Form.reset();
    }
}

// A newer load of the same memo does not wait for the read it overtakes;
// that read stops after the piece it was in, and its text never shows.
TEST_F(SlowShareTest, ANewerLoadOvertakesAHeldReadAndKeepsItsText)
{
    TTextPreviewMemo Memo;
    Share->Hold(0);
    Memo.LoadFile(Share->FileName());
    ASSERT_TRUE(Share->WaitUntilHeld());
    Memo.LoadFile(Dir + "klein.txt");
    EXPECT_TRUE(Share->Held()) << "the newer load waited for the read";
    EXPECT_EQ(Memo.toPlainText(), QStringLiteral("klein"));
    EXPECT_FALSE(Memo.Loading());
    Share->Release();
    WaitForTheReaderToEnd();
    EXPECT_EQ(Memo.toPlainText(), QStringLiteral("klein"));
    EXPECT_FALSE(Memo.Loading());
    EXPECT_LE(Share->ReadEnd(), 2 * PreviewReadPieceBytes) << "the overtaken read went on";
    EXPECT_EQ(Share->OverdueReads(), 0);
}

// Ended by a termination signal while a preview's read hangs, the
// organiser closes its window and its process ends: the read is still held
// when the process's end interrupts it. A share that ignores such an
// interruption keeps only that one thread in the kernel until it answers.
TEST_F(SlowShareTest, TheProgramEndsWhileAPreviewsReadHangs)
{
    const QString Home = TestEnv::NewDir();
    const QString Folder = Home + "/data/Zentavo/Plenvo/";
    ASSERT_TRUE(QDir().mkpath(Folder));
    {
        TThemeItems Items;
        auto Item = std::make_unique<TThemeItem>(45000);
        Item->SetName(QStringLiteral("Bericht lesen"));
        Item->SetTheme(QStringLiteral("Arbeit"));
        Item->List.Add(Share->FileName());
        Items.Items.Add(std::move(Item));
        TMemoryEntryRowList Rows;
        Items.GetThemeTodos(Rows);
        Rows.SetItemIndex(0);
        Items.SaveToFile(Folder + "plenvo.thm", &Rows);
    }
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    Environment.insert("XDG_DATA_HOME", Home + "/data");
    Environment.insert("XDG_CONFIG_HOME", Home + "/config");
    Share->Hold(0);
    QProcess Probe;
    Probe.setProcessEnvironment(Environment);
    Probe.start(QStringLiteral(PLENVO_APP_PROBE), {"preview"});
    ASSERT_TRUE(Probe.waitForStarted());
    QByteArray Output;
    while (!Output.contains("Vorschau") && Probe.waitForReadyRead(60000))
        Output += Probe.readAllStandardOutput();
    ASSERT_TRUE(Output.contains("Vorschau")) << Probe.readAllStandardError().toStdString();
    ASSERT_TRUE(Share->WaitUntilHeld());

    Probe.terminate();
    ASSERT_TRUE(Probe.waitForFinished(3 * TSlowShare::GuardMs));
    EXPECT_EQ(Probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Probe.exitCode(), 0);
    EXPECT_GE(Share->InterruptedReads(), 1) << "the program waited for the read before it ended";
    EXPECT_EQ(Share->OverdueReads(), 0);
}

}  // namespace
}  // namespace MainTest
