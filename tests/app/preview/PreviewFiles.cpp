/*
 * Writes files for the preview tests. A PDF is drawn through QPdfWriter at 72 dpi, so coordinates
 * are points; each page gets a coloured square, a page label and an optional noise picture. A PNG
 * is filled with one colour.
 */
#include "PreviewFiles.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

namespace PreviewFiles {

void WritePdf(const QString &FileName, int Pages, int PictureBytes)
{
    QPdfWriter Writer(FileName);
    Writer.setResolution(72);
    QPainter Painter(&Writer);
    QImage Noise;
    if (PictureBytes > 0) {
        const int Side = 512;
        // Each RGB888 row is 512 × 3 = 1536 bytes. For example, 100000 bytes gives 65 rows, and
        // there is always at least one row.
        const int Height = std::max(1, PictureBytes / (Side * 3));
        Noise = QImage(Side, Height, QImage::Format_RGB888);
        // The fixed seed gives the same noise, and so the same file size, on every run.
        QRandomGenerator Random(42);
        for (int Y = 0; Y < Height; ++Y) {
            uchar *Line = Noise.scanLine(Y);
            for (int X = 0; X < Side * 3; ++X)
                Line[X] = static_cast<uchar>(Random.generate());
        }
    }
    for (int Page = 0; Page < Pages; ++Page) {
        if (Page > 0)
            Writer.newPage();
        Painter.fillRect(QRect(40, 40, 300, 300), Page == 0 ? Qt::red : Qt::blue);
        Painter.drawText(QPoint(40, 400), QStringLiteral("Seite %1").arg(Page + 1));
        if (!Noise.isNull())
            Painter.drawImage(QRect(40, 420, 200, 200), Noise);
    }
}

void WritePng(const QString &FileName, int Width, int Height, Qt::GlobalColor Color)
{
    QImage Image(Width, Height, QImage::Format_RGB32);
    Image.fill(Color);
    Image.save(FileName, "PNG");
}

}  // namespace PreviewFiles
