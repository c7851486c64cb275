#pragma once

#include "platform/preview/PreviewHandler.h"

#include <QPointer>

#include <memory>

#include <QPdfDocument>
#include <QPdfView>

// Shows a PDF file: all pages one below the other, scrollable, the first
// page fitted into the window. Pages are drawn as they come into view, so a
// large document opens as fast as a small one.
class TPdfPreviewHandler : public IPreviewHandler, public IInitializeWithStream, public IInitializeWithFile {
public:
    TPdfPreviewHandler();
    ~TPdfPreviewHandler() override;

    bool Initialize(std::shared_ptr<QIODevice> Stream, TStorageMode Mode) override;
    bool Initialize(const QString &Path, TStorageMode Mode) override;

    void SetWindow(QWidget *Host, const QRect &Rect) override;
    void SetRect(const QRect &Rect) override;
    bool DoPreview() override;
    void Unload() override;
    void SetFocus() override;

    // The view while the file is shown, else null.
    QPdfView *View() const { return FView; }
    int PageCount() const;

private:
    bool Loaded() const;

    std::unique_ptr<QPdfDocument> FDocument;
    std::shared_ptr<QIODevice> FStream;
    QPointer<QPdfView> FView;
};
