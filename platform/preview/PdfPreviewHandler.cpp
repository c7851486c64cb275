#include "platform/preview/PdfPreviewHandler.h"

#include <QIODevice>
#include <QPdfDocument>
#include <QPdfView>

TPdfPreviewHandler::TPdfPreviewHandler() = default;

TPdfPreviewHandler::~TPdfPreviewHandler()
{
    Unload();
}

bool TPdfPreviewHandler::Initialize(std::shared_ptr<QIODevice> Stream, TStorageMode)
{
    Unload();
    if (!Stream || !Stream->isOpen() || Stream->isSequential())
        return false;
    FStream = std::move(Stream);
    FDocument = std::make_unique<QPdfDocument>();
    FDocument->load(FStream.get());
    if (Loaded())
        return true;
    Unload();
    return false;
}

bool TPdfPreviewHandler::Initialize(const QString &Path, TStorageMode)
{
    Unload();
    if (!IsRegularFile(Path))
        return false;
    FDocument = std::make_unique<QPdfDocument>();
    if (FDocument->load(Path) == QPdfDocument::Error::None && Loaded())
        return true;
    Unload();
    return false;
}

bool TPdfPreviewHandler::Loaded() const
{
    return FDocument && FDocument->status() == QPdfDocument::Status::Ready && FDocument->pageCount() > 0;
}

int TPdfPreviewHandler::PageCount() const
{
    return FDocument ? FDocument->pageCount() : 0;
}

void TPdfPreviewHandler::SetWindow(QWidget *Host, const QRect &Rect)
{
    delete FView;
    if (!Host || !Loaded())
        return;
    FView = new QPdfView(Host);
    FView->setObjectName(QStringLiteral("PdfView"));
    FView->setFrameShape(QFrame::NoFrame);
    FView->setPageMode(QPdfView::PageMode::MultiPage);
    FView->setZoomMode(QPdfView::ZoomMode::FitInView);
    FView->setDocument(FDocument.get());
    FView->setGeometry(Rect);
}

void TPdfPreviewHandler::SetRect(const QRect &Rect)
{
    if (FView)
        FView->setGeometry(Rect);
}

bool TPdfPreviewHandler::DoPreview()
{
    if (!FView)
        return false;
    FView->show();
    return true;
}

void TPdfPreviewHandler::Unload()
{
    delete FView;
    if (FDocument)
        FDocument->close();
    FDocument.reset();
    FStream.reset();
}

void TPdfPreviewHandler::SetFocus()
{
    if (FView)
        FView->setFocus();
}
