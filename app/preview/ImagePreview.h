#pragma once

#include "app/preview/BasePreview.h"
#include "library/PaintTable.h"

#include <QImage>
#include <QPointer>

// The thumbnail of the file (the desktop's cached one, or the picture
// itself), fitted into the panel and centred.
class TImagePreview : public TBasePreview {
public:
    TImagePreview();
    ~TImagePreview() override;

    // True when a thumbnail was obtained.
    bool LoadPreview(QWidget *ParentControl, const QString &FileName) override;
    // Draws the thumbnail fitted into the host and fills the margins.
    void PaintPreview() override;

    TPaintTable *PaintTable() const { return FPaintTable; }
    const QImage &PreviewBitmap() const { return FPreviewBitmap; }

private:
    void Release();

    QPointer<TPaintTable> FPaintTable;
    QImage FPreviewBitmap;
};
