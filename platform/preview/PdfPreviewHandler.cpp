/*
 * Implements the PDF preview on top of the PDF plugin, loaded by name when needed. Initialize
 * makes a document and loads it from a stream or a path; SetWindow then makes the document's view
 * inside the host, and DoPreview shows it. Every Initialize begins with Unload, and a failed load
 * calls it again, so no earlier or half-loaded file stays behind.
 */
#include "platform/preview/PdfPreviewHandler.h"

#include "platform/plugins/PdfService.h"
#include "platform/plugins/PluginLoader.h"

#include <QIODevice>

namespace {

IPdfService *PdfService(QString &Error)
{
    return LoadService<IPdfService>(QString::fromLatin1(PdfPluginName), Error);
}

}  // namespace

TPdfPreviewHandler::TPdfPreviewHandler() = default;

TPdfPreviewHandler::~TPdfPreviewHandler()
{
    Unload();
}

QString TPdfPreviewHandler::Unavailable()
{
    QString Error;
    if (PdfService(Error))
        return QString();
    return QStringLiteral("Die PDF-Vorschau steht nicht zur Verfügung: ") + Error;
}

bool TPdfPreviewHandler::NewDocument()
{
    QString Error;
    IPdfService *Service = PdfService(Error);
    if (!Service)
        return false;
    FDocument = Service->CreateDocument();
    return FDocument != nullptr;
}

bool TPdfPreviewHandler::Initialize(std::shared_ptr<QIODevice> Stream, TStorageMode)
{
    Unload();
    // The stream must be open and seekable, so a pipe is refused; these checks come before
    // NewDocument, so a bad stream does not load the plugin.
    if (!Stream || !Stream->isOpen() || Stream->isSequential() || !NewDocument())
        return false;
    // Kept so that the stream lives as long as the document that reads from it.
    FStream = std::move(Stream);
    if (FDocument->Load(FStream.get()))
        return true;
    Unload();
    return false;
}

bool TPdfPreviewHandler::Initialize(const QString &Path, TStorageMode)
{
    Unload();
    if (!IsRegularFile(Path) || !NewDocument())
        return false;
    if (FDocument->Load(Path))
        return true;
    Unload();
    return false;
}

int TPdfPreviewHandler::PageCount() const
{
    return FDocument ? FDocument->PageCount() : 0;
}

void TPdfPreviewHandler::SetWindow(QWidget *Host, const QRect &Rect)
{
    // FView is null when the widget is already gone, and deleting null does nothing; each call
    // replaces the view.
    delete FView;
    if (!Host || !FDocument)
        return;
    FView = FDocument->CreateView(Host);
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
    // The view goes first, then the document it was made from, then the stream the document read.
    delete FView;
    FDocument.reset();
    FStream.reset();
}

void TPdfPreviewHandler::SetFocus()
{
    if (FView)
        FView->setFocus();
}
