// Typing into an entry's body: the time from one key press in the entry
// editor to the body stored in the entry (written as RTF and saved to the
// entry's body file), for bodies of 10 KB, 100 KB and 1 MB (the last with a
// picture). The goal is 16 ms for 100 KB, one frame at 60 Hz. The parts,
// writing the RTF and storing the body file, are measured on their own.

#include "app/editor/EditFrame.h"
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

constexpr int Sizes[] = {10, 100, 1024};  // KB
constexpr double GoalMs = 16;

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

// A body of about Kilobytes KB of RTF: formatted paragraphs, and for the
// largest size a picture first.
QString SampleBody(int Kilobytes)
{
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    if (Kilobytes >= 1024) {
        Document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bench:bild")), NoisePng());
        QTextImageFormat Picture;
        Picture.setName(QStringLiteral("bench:bild"));
        Cursor.insertImage(Picture);
        Cursor.insertBlock();
    }
    QTextCharFormat Plain;
    QTextCharFormat Bold;
    Bold.setFontWeight(QFont::Bold);
    QTextCharFormat Red;
    Red.setForeground(QColor(Qt::red));
    const qsizetype Target = qsizetype(Kilobytes) * 1024;
    int N = 0;
    while (WriteRtf(Document).size() < Target) {
        for (int I = 0; I < 20; ++I, ++N) {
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

void BM_KeyPressToStoredBody(benchmark::State &State)
{
    TThemeItem Entry;
    TEditFrame Frame;
    Frame.OnChange = [&](TObject *) { Entry.SetRichText(Frame.Text()); };
    Frame.SetText(Bodies[int(State.range(0))]);
    Frame.Editor->moveCursor(QTextCursor::End);
    for (auto _ : State) {
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(Frame.Editor, &Press);
    }
    State.SetLabel(std::to_string(Entry.RichText().size() / 1024) + " KB stored");
}

void BM_WriteRtf(benchmark::State &State)
{
    TRichEdit Editor;
    Editor.SetText(Bodies[int(State.range(0))]);
    for (auto _ : State)
        benchmark::DoNotOptimize(Editor.Text());
}

void BM_StoreBodyFile(benchmark::State &State)
{
    TThemeItem Entry;
    const QString Body = Bodies[int(State.range(0))];
    for (auto _ : State)
        Entry.SetRichText(Body);
}

BENCHMARK(BM_KeyPressToStoredBody)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteRtf)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StoreBodyFile)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports) {
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedRealTime();
        }
    }

    void PrintGoal() const
    {
        for (const int Kb : Sizes) {
            const auto Found = Times.find("BM_KeyPressToStoredBody/" + std::to_string(Kb) + "/real_time");
            if (Found != Times.end())
                std::printf("key press to stored body, %4d KB: %7.2f ms%s\n", Kb, Found->second,
                            Kb == 100 ? (Found->second < GoalMs ? "  (goal < 16 ms: met)" : "  (goal < 16 ms: MISSED)")
                                      : "");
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
    for (const int Kb : Sizes)
        Bodies[Kb] = SampleBody(Kb);

    benchmark::Initialize(&argc, argv);
    GoalReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    Reporter.PrintGoal();
    benchmark::Shutdown();
    return 0;
}
