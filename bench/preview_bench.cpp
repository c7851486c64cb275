// The document preview, side by side with a baseline in the same run:
// - the preview of a 1 GB sparse file (hex dump) built and painted, against
//   the same for a 1 KB file (goal: within 3x);
// - a 50 MB PDF of 100 pages until its first page is on the screen, against
//   a PDF of one small page (goal: within 5x; the pages are drawn as they
//   come into view, not loaded all at once).
#include "app/preview/PreviewChain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString SmallBin;
QString BigBin;
QString SmallPdf;
QString BigPdf;

void MakeSparse(const QString &Name, qint64 Size)
{
    QFile File(Name);
    if (!File.open(QIODevice::WriteOnly) || !File.resize(Size))
        qFatal("cannot create %s", qPrintable(Name));
    QByteArray Head(1024, Qt::Uninitialized);
    for (int I = 0; I < Head.size(); ++I)
        Head[I] = static_cast<char>(I * 7);
    File.write(Head.left(std::min<qint64>(Size, Head.size())));
}

// Pages pages with a red square, each with its own noise picture of about
// PictureBytes bytes (pictures that differ are stored once each).
void MakePdf(const QString &Name, int Pages, int PictureBytes)
{
    QPdfWriter Writer(Name);
    Writer.setResolution(72);
    QPainter Painter(&Writer);
    QRandomGenerator Random(7);
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            Writer.newPage();
        Painter.fillRect(QRect(40, 40, 300, 300), Qt::red);
        if (PictureBytes > 0) {
            const int Side = 512;
            QImage Noise(Side, std::max(1, PictureBytes / (Side * 3)), QImage::Format_RGB888);
            for (int Y = 0; Y < Noise.height(); ++Y) {
                uchar *Line = Noise.scanLine(Y);
                for (int X = 0; X < Side * 3; ++X)
                    Line[X] = static_cast<uchar>(Random.generate());
            }
            Painter.drawImage(QRect(40, 400, 300, 300), Noise);
        }
    }
}

struct TPanel {
    QWidget Widget;
    TPanel()
    {
        Widget.resize(800, 600);
        Widget.show();
    }
};
TPanel *Panel = nullptr;

bool RedShown()
{
    const QImage Image = Panel->Widget.grab().toImage();
    for (int Y = 0; Y < Image.height(); Y += 4)
        for (int X = 0; X < Image.width(); X += 4) {
            const QColor C = Image.pixelColor(X, Y);
            if (C.red() > 200 && C.green() < 60 && C.blue() < 60)
                return true;
        }
    return false;
}

void BM_HexPreview(benchmark::State &State, const QString *File)
{
    for (auto _ : State) {
        TPreviewChoice Choice = ChoosePreview(&Panel->Widget, *File, PreviewKinds(*File));
        if (!Choice.Preview)
            State.SkipWithError("no preview");
        benchmark::DoNotOptimize(Panel->Widget.grab());
    }
}

void BM_PdfFirstPage(benchmark::State &State, const QString *File)
{
    for (auto _ : State) {
        TPreviewChoice Choice = ChoosePreview(&Panel->Widget, *File, PreviewKinds(*File));
        if (!Choice.Preview) {
            State.SkipWithError("no preview");
            break;
        }
        QElapsedTimer Waited;
        Waited.start();
        while (!RedShown() && Waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Waited.elapsed() >= 10000)
            State.SkipWithError("first page not shown");
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &Reports) override
    {
        ConsoleReporter::ReportRuns(Reports);
        for (const Run &Report : Reports)
            if (Report.run_type == Run::RT_Iteration && !Report.error_occurred)
                Times[Report.benchmark_name()] = Report.GetAdjustedRealTime();
    }

    void PrintRatio(const char *What, const std::string &Measured, const std::string &Baseline, double Goal) const
    {
        const auto M = Times.find(Measured);
        const auto B = Times.find(Baseline);
        if (M == Times.end() || B == Times.end() || B->second <= 0) {
            std::printf("%-44s not measured\n", What);
            return;
        }
        const double Ratio = M->second / B->second;
        std::printf("%-44s %6.2f x  (goal <= %.0f x: %s)\n", What, Ratio, Goal, Ratio <= Goal ? "met" : "MISSED");
    }

    std::map<std::string, double> Times;
};

}  // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    QTemporaryDir Dir;
    SmallBin = Dir.path() + QStringLiteral("/small.bin");
    BigBin = Dir.path() + QStringLiteral("/big.bin");
    SmallPdf = Dir.path() + QStringLiteral("/small.pdf");
    BigPdf = Dir.path() + QStringLiteral("/big.pdf");
    MakeSparse(SmallBin, 1024);
    MakeSparse(BigBin, qint64(1) << 30);
    MakePdf(SmallPdf, 1, 0);
    MakePdf(BigPdf, 100, 1400 * 1024);
    std::printf("PDF sizes: %lld bytes and %lld bytes\n", QFileInfo(SmallPdf).size(), QFileInfo(BigPdf).size());
    TPanel Shown;
    Panel = &Shown;

    for (const auto &[Label, File] : {std::pair{"1KB", &SmallBin}, std::pair{"1GB", &BigBin}})
        benchmark::RegisterBenchmark((std::string("BM_HexPreview/") + Label).c_str(), BM_HexPreview, File)
            ->Unit(benchmark::kMicrosecond)->UseRealTime();
    for (const auto &[Label, File] : {std::pair{"1page", &SmallPdf}, std::pair{"50MB", &BigPdf}})
        benchmark::RegisterBenchmark((std::string("BM_PdfFirstPage/") + Label).c_str(), BM_PdfFirstPage, File)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

    benchmark::Initialize(&argc, argv);
    RatioReporter Reporter;
    benchmark::RunSpecifiedBenchmarks(&Reporter);
    std::printf("\nRatios:\n");
    Reporter.PrintRatio("hex preview of 1 GB against 1 KB", "BM_HexPreview/1GB/real_time",
                        "BM_HexPreview/1KB/real_time", 3);
    Reporter.PrintRatio("first PDF page of 50 MB against one page", "BM_PdfFirstPage/50MB/iterations:5/real_time",
                        "BM_PdfFirstPage/1page/iterations:5/real_time", 5);
    return 0;
}
