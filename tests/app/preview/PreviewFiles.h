#pragma once

#include <QString>

// Files that the preview tests and the benchmark show.
namespace PreviewFiles {

// A PDF of Pages pages, each with a picture of about PictureBytes bytes
// when PictureBytes > 0; the first page is red, the others blue.
void WritePdf(const QString &FileName, int Pages, int PictureBytes = 0);
// A PNG of the size and colour.
void WritePng(const QString &FileName, int Width, int Height, Qt::GlobalColor Color);

}  // namespace PreviewFiles
