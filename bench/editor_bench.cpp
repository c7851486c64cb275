// Typing into an entry's body, measured from the key press to the repaint
// of the shown entry editor, for bodies of 100 KB and 1 MB (the larger one
// with a picture) and a 1 MB body of plain text:
// - Stored: the program's editor, which leaves the edit pending and stores
//   the body once the typing pauses;
// - Unstored: the same key with no entry selected, so that nothing is
//   stored at all (the baseline; goal: Stored <= 3x);
// - EveryKey: storing the whole body on every key press, as the editor once
//   did (for comparison).
// The store itself, run once the typing pauses (RTF writing and the body
// file), is measured on its own.

#include "app/editor/EditFrame.h"
#include "app/editor/EditFrameEditor.h"
#include "data/PendingBody.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

enum TBody { bdFormatted100K, bdFormatted1M, bdPlain1M };
const char *const BodyNames[] = {"100 KB formatted", "1 MB formatted with picture", "1 MB plain text"};
constexpr double Goal = 3;

// A picture of noise, which PNG cannot shrink: about 200 KB.
QByteArray NoisePng()
{
    QImage Image(260, 260, QImage::Format_RGB32);
    QRandomGenerator Random(7);
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X)
            Image.setPixel(X, Y, Random.generate() | 0xFF000000u);
    }
    QByteArray Png;
    QBuffer Buffer(&Png);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Png;
}

// A body of about Kilobytes KB of RTF: formatted paragraphs, and for 1 MB a
// picture first; or plain paragraphs only.
QString SampleBody(int Kilobytes, bool Formatted)
{
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    if (Formatted && Kilobytes >= 1024) {
        Document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bench:bild")), NoisePng());
        QTextImageFormat Picture;
        Picture.setName(QStringLiteral("bench:bild"));
        Cursor.insertImage(Picture);
        Cursor.insertBlock();
    }
    QTextCharFormat Plain;
    QTextCharFormat Bold;
    QTextCharFormat Red;
    if (Formatted) {
        Bold.setFontWeight(QFont::Bold);
        Red.setForeground(QColor(Qt::red));
    }
    const qsizetype Target = qsizetype(Kilobytes) * 1024;
    int N = 0;
    while (WriteRtf(Document).size() < Target) {
        for (int I = 0; I < 200; ++I, ++N) {
            Cursor.insertText(QStringLiteral("Absatz %1: Termine abstimmen, ").arg(N), Plain);
            Cursor.insertText(QStringLiteral("wichtig"), Bold);
            Cursor.insertText(QStringLiteral(" und Rückfragen an die Kollegen, "), Plain);
            Cursor.insertText(QStringLiteral("bis Freitag"), Red);
            Cursor.insertText(QStringLiteral(" erledigen."), Plain);
            Cursor.insertBlock();
        }
    }
    return QString::fromLatin1(WriteRtf(Document));
}

std::map<int, QString> Bodies;

enum TMode { mdStored, mdUnstored, mdEveryKey };

// The entry editor as the main window holds it, shown, with the body loaded
// and the caret at its end.
struct TShownEditor {
    TThemeItem Entry;
    bool Selected = true;
    TEditFrame *Frame = nullptr;

    TShownEditor(TMode Mode, const QString &Body)
    {
        TEntryEditorHost Host;
        Host.SelectedEntry = [this] { return Selected ? &Entry : nullptr; };
        Host.BodyChange = [](TThemeItem *Item, const QString &Text) { Item->SetRichText(Text); };
        // The frame owns its adapter.
        Frame = (new TEditFrameEditor(nullptr, Host))->Frame();
        Selected = Mode != mdUnstored;
        if (Mode == mdEveryKey)
            Frame->OnChange = [this](TObject *) { Entry.SetRichText(Frame->Text()); };
        Frame->resize(1000, 700);
        Frame->show();
        Frame->SetText(Body);
        Frame->Editor->setFocus();
        Frame->Editor->moveCursor(QTextCursor::End);
        QApplication::processEvents();
        if (!Frame->Editor->isVisible())
            qFatal("the editor is not shown");
    }
    ~TShownEditor()
    {
        ForgetPendingBody(&Entry);
        delete Frame;
    }

    // One key press, until the editor has repainted.
    void PressKey()
    {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(Frame->Editor, &Press);
        QKeyEvent Release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(Frame->Editor, &Release);
        QApplication::processEvents();
        Frame->Editor->viewport()->repaint();
    }
};

void KeyPress(benchmark::State &State, TMode Mode)
{
    TShownEditor Shown(Mode, Bodies[int(State.range(0))]);
    for (auto _ : State)
        Shown.PressKey();
    State.SetLabel(BodyNames[State.range(0)]);
}

void BM_KeyPressStored(benchmark::State &State)
{
    KeyPress(State, mdStored);
}

void BM_KeyPressUnstored(benchmark::State &State)
{
    KeyPress(State, mdUnstored);
}

void BM_KeyPressStoreEveryKey(benchmark::State &State)
{
    KeyPress(State, mdEveryKey);
}

// What runs once the typing pauses: the body written as RTF and stored in
// the entry's body file.
void BM_StoreWhenTypingPauses(benchmark::State &State)
{
    TShownEditor Shown(mdStored, Bodies[int(State.range(0))]);
    for (auto _ : State) {
        Shown.PressKey();
        StorePendingBody();
    }
    State.SetLabel(BodyNames[State.range(0)]);
}

void Sizes(benchmark::internal::Benchmark *Bench)
{
    for (const int Body : {bdFormatted100K, bdFormatted1M, bdPlain1M})
        Bench->Arg(Body);
    Bench->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
}

BENCHMARK(BM_KeyPressUnstored)->Apply(Sizes);
BENCHMARK(BM_KeyPressStored)->Apply(Sizes);
BENCHMARK(BM_KeyPressStoreEveryKey)->Apply(Sizes);
BENCHMARK(BM_StoreWhenTypingPauses)->Apply(Sizes);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports) {
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.run_name.function_name + "/" + Report.run_name.args] = Report.GetAdjustedRealTime();
        }
    }

    void PrintRatios() const
    {
        for (const int Body : {bdFormatted100K, bdFormatted1M, bdPlain1M}) {
            const std::string Arg = "/" + std::to_string(Body);
            const auto Base = Times.find("BM_KeyPressUnstored" + Arg);
            if (Base == Times.end() || Base->second <= 0)
                continue;
            for (const char *Measured : {"BM_KeyPressStored", "BM_KeyPressStoreEveryKey"}) {
                const auto Found = Times.find(Measured + Arg);
                if (Found == Times.end())
                    continue;
                const double Ratio = Found->second / Base->second;
                std::printf("%-26s %-28s %7.2f ms / unstored %6.2f ms = %5.2fx", Measured + 3, BodyNames[Body],
                            Found->second, Base->second, Ratio);
                if (std::string(Measured) == "BM_KeyPressStored")
                    std::printf("  (goal <= %.0fx: %s)", Goal, Ratio <= Goal ? "met" : "MISSED");
                std::printf("\n");
            }
        }
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The frame keeps its dialog settings; not in the user's own.
    QTemporaryDir Dir;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Dir.path()));
    QApplication App(argc, argv);
    DataDir = Dir.path() + QLatin1Char('/');
    Bodies[bdFormatted100K] = SampleBody(100, true);
    Bodies[bdFormatted1M] = SampleBody(1024, true);
    Bodies[bdPlain1M] = SampleBody(1024, false);

    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
