/*
 * Hosts the preview handler registered for a file's type. LoadPreview first releases what an
 * earlier load built. It then finds and creates the handler and initialises it through
 * InitializeHandler. Next it creates the host surface, fits it into the panel and has the handler
 * draw into it. PaintPreview repeats the sizing and drawing. Release is called on every failure
 * once the handler exists, so a failed load leaves nothing in the panel.
 */
#include "app/preview/DefaultPreview.h"

#include "library/PaintTable.h"
#include "platform/preview/PreviewHandlers.h"

#include <QFile>

TDefaultPreview::TDefaultPreview() = default;

TDefaultPreview::~TDefaultPreview()
{
    Release();
}

void TDefaultPreview::Release()
{
    // The handler is unloaded before the stream and host it was given are dropped.
    if (FPreviewHandler) {
        FPreviewHandler->Unload();
        FPreviewHandler.reset();
    }
    FFileStream.reset();
    delete FPaintTable;
}

bool TDefaultPreview::InitializeHandler(const QString &FileName)
{
    if (auto *WithStream = QueryInterface<IInitializeWithStream>(FPreviewHandler.get())) {
        auto Stream = std::make_shared<QFile>(FileName);
        if (Stream->open(QIODevice::ReadOnly)) {
            // Held here before Initialize, and dropped again if the handler refuses the stream, so
            // that the path is tried next.
            FFileStream = Stream;
            if (WithStream->Initialize(Stream, smRead))
                return true;
            FFileStream.reset();
        }
    }
    if (auto *WithFile = QueryInterface<IInitializeWithFile>(FPreviewHandler.get()))
        if (WithFile->Initialize(FileName, smRead))
            return true;
    // A shell item is the last resort: its answer is final.
    if (auto *WithItem = QueryInterface<IInitializeWithItem>(FPreviewHandler.get()))
        if (const std::optional<TShellItem> Item = CreateShellItem(FileName))
            return WithItem->Initialize(*Item, smRead);
    return false;
}

bool TDefaultPreview::LoadPreview(QWidget *ParentControl, const QString &FileName)
{
    Release();
    // A pipe or a device is never opened: reading it could block for ever.
    if (!ParentControl || !IsRegularFile(FileName))
        return false;
    const QString Clsid = GetPreviewHandlerClsid(FileName);
    if (Clsid.isEmpty())
        return false;
    FPreviewHandler = CreatePreviewHandler(Clsid);
    if (!FPreviewHandler)
        return false;
    if (!InitializeHandler(FileName)) {
        Release();
        return false;
    }
    FPaintTable = new TPaintTable;
    FPaintTable->setObjectName(QStringLiteral("PreviewHost"));
    FillParent(FPaintTable, ParentControl);
    // Read after FillParent, so the handler gets the size the layout gave the host.
    const QRect Rect = FPaintTable->rect();
    FPreviewHandler->SetWindow(FPaintTable, Rect);
    FPreviewHandler->SetRect(Rect);
    const bool Shown = FPreviewHandler->DoPreview();
    if (!Shown) {
        Release();
        return false;
    }
    FPreviewHandler->SetFocus();
    return true;
}

void TDefaultPreview::PaintPreview()
{
    if (!FPreviewHandler || !FPaintTable)
        return;
    FPreviewHandler->SetRect(FPaintTable->rect());
    FPreviewHandler->DoPreview();
    FPreviewHandler->SetFocus();
}
