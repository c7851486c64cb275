#pragma once

#include "app/preview/BasePreview.h"
#include "library/PaintTable.h"
#include "platform/preview/PreviewHandler.h"

#include <QPointer>

#include <memory>

class QFile;

// The preview by the handler registered for the file's type (a PDF viewer,
// for one), drawn into a host surface that fills the panel.
class TDefaultPreview : public TBasePreview {
public:
    TDefaultPreview();
    ~TDefaultPreview() override;

    // True when a handler for the type exists, accepted the file (as a
    // stream, by its path or as a shell item, in that order of preference)
    // and showed it.
    bool LoadPreview(QWidget *ParentControl, const QString &FileName) override;
    // Passes the host's rectangle to the handler again and redraws it.
    void PaintPreview() override;

    IPreviewHandler *PreviewHandler() const { return FPreviewHandler.get(); }
    TPaintTable *PaintTable() const { return FPaintTable; }

private:
    void Release();
    bool InitializeHandler(const QString &FileName);

    // The stream given to a stream-initialised handler, shared with it.
    std::shared_ptr<QFile> FFileStream;
    std::unique_ptr<IPreviewHandler> FPreviewHandler;
    QPointer<TPaintTable> FPaintTable;
};
