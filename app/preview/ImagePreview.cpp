/*
 * Shows a thumbnail requested at the panel's size on a host surface whose paint handler calls
 * PaintPreview, which draws the image fitted and fills the margins.
 */
#include "app/preview/ImagePreview.h"

#include "app/preview/ImageFit.h"
#include "library/PaintTable.h"
#include "platform/core/Colors.h"
#include "platform/preview/ShellThumbnail.h"

#include <QPainter>

TImagePreview::TImagePreview() = default;

TImagePreview::~TImagePreview()
{
    Release();
}

void TImagePreview::Release()
{
    delete FPaintTable;
    FPreviewBitmap = QImage();
}

bool TImagePreview::LoadPreview(QWidget *ParentControl, const QString &FileName)
{
    Release();
    if (!ParentControl)
        return false;
    // Null when no thumbnail could be had, and then no host is built.
    FPreviewBitmap = GetShellThumbnail(FileName, ParentControl->width(), ParentControl->height());
    if (FPreviewBitmap.isNull())
        return false;
    FPaintTable = new TPaintTable;
    FPaintTable->setObjectName(QStringLiteral("PreviewHost"));
    FPaintTable->SetColor(clWindow);
    FPaintTable->OnPaint = [this](TObject *) { PaintPreview(); };
    FillParent(FPaintTable, ParentControl);
    FPaintTable->update();
    return true;
}

void TImagePreview::PaintPreview()
{
    if (!FPaintTable)
        return;
    QPainter *Canvas = FPaintTable->Canvas();
    // Without a canvas, as outside a paint, only a repaint is asked for; it comes back here
    // through OnPaint.
    if (!Canvas) {
        FPaintTable->update();
        return;
    }
    if (FPreviewBitmap.isNull())
        return;
    QRect Drawn;
    DrawBitmapFit(*Canvas, FPaintTable->rect(), FPreviewBitmap, Drawn);
    FillImageMargins(*Canvas, Drawn, FPaintTable->width(), FPaintTable->height());
}
