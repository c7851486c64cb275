#pragma once

#include "platform/preview/PreviewHandler.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class IPdfDocument;

// Shows a PDF file: all pages one below the other, scrollable, the first
// page fitted into the window. Pages are drawn as they come into view, so a
// large document opens as fast as a small one. The document is read by the
// PDF plugin; without it no file can be initialized, and Unavailable() says
// why.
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
    QWidget *View() const { return FView; }
    int PageCount() const;

    // Empty while the PDF plugin can be loaded, else the message
    // "Die PDF-Vorschau steht nicht zur Verfügung: " with the reason.
    static QString Unavailable();

private:
    bool NewDocument();

    std::unique_ptr<IPdfDocument> FDocument;
    std::shared_ptr<QIODevice> FStream;
    QPointer<QWidget> FView;
};
