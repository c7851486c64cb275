// The document preview, side by side with a baseline in the same run:
// - the preview of a 1 GB sparse file (hex dump) built and painted, against
//   the same for a 1 KB file (goal: within 3x);
// - a 50 MB PDF of 100 pages until its first page is on the screen, against
//   a PDF of one small page (goal: within 5x; the pages are drawn as they
//   come into view, not loaded all at once).
// Each pair in alternating rounds.

#include "BenchRounds.h"

#include "app/preview/PreviewChain.h"
#include "platform/plugins/PluginLoader.h"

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

#include <cstdio>
#include <string>

namespace {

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

double HexPreview(const QString &File)
{
    return BenchRounds::Milliseconds(
        [&] {
            TPreviewChoice Choice = ChoosePreview(&Panel->Widget, File, PreviewKinds(File));
            if (!Choice.Preview)
                qFatal("no preview of %s", qPrintable(File));
            Panel->Widget.grab();
        },
        10);
}

double PdfFirstPage(const QString &File)
{
    return BenchRounds::Milliseconds([&] {
        TPreviewChoice Choice = ChoosePreview(&Panel->Widget, File, PreviewKinds(File));
        if (!Choice.Preview)
            qFatal("no preview of %s", qPrintable(File));
        QElapsedTimer Waited;
        Waited.start();
        while (!RedShown() && Waited.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Waited.elapsed() >= 10000)
            qFatal("first page of %s not shown", qPrintable(File));
    });
}

}  // namespace

int main(int argc, char **argv)
{
    BenchRounds::StartDisplay();
    QApplication App(argc, argv);
    SetPluginFolders({QStringLiteral(PLENVO_PLUGIN_DIR)});
    QTemporaryDir Dir;
    const QString SmallBin = Dir.path() + QStringLiteral("/small.bin");
    const QString BigBin = Dir.path() + QStringLiteral("/big.bin");
    const QString SmallPdf = Dir.path() + QStringLiteral("/small.pdf");
    const QString BigPdf = Dir.path() + QStringLiteral("/big.pdf");
    QByteArray Head(1024, Qt::Uninitialized);
    for (int I = 0; I < Head.size(); ++I)
        Head[I] = static_cast<char>(I * 7);
    BenchRounds::WriteFile(SmallBin, Head);
    BenchRounds::WriteSparseFile(BigBin, qint64(1) << 30, {{0, Head}});
    MakePdf(SmallPdf, 1, 0);
    MakePdf(BigPdf, 100, 1400 * 1024);
    std::printf("PDF sizes: %lld bytes and %lld bytes\n", QFileInfo(SmallPdf).size(), QFileInfo(BigPdf).size());
    TPanel Shown;
    Panel = &Shown;

    BenchRounds::PrintVerdict("hex preview of 1 GB",
                              BenchRounds::Alternate([&] { return HexPreview(BigBin); }, [&] { return HexPreview(SmallBin); }),
                              "1 KB", 3);
    BenchRounds::PrintVerdict("first PDF page of 50 MB",
                              BenchRounds::Alternate([&] { return PdfFirstPage(BigPdf); }, [&] { return PdfFirstPage(SmallPdf); }, 5),
                              "one page", 5);
    return 0;
}
