/*
 * Backs each IPdfDocument with a QPdfDocument that its views display directly.
 */
#include "platform/plugins/pdf/PdfPlugin.h"

#include <QIODevice>
#include <QPdfDocument>
#include <QPdfView>

namespace {

class TPdfDocument : public IPdfDocument {
public:
    ~TPdfDocument() override { FDocument.close(); }

    // A file counts as loaded only when loading reports no error and the document is ready with at
    // least one page.
    bool Load(const QString &Path) override { return FDocument.load(Path) == QPdfDocument::Error::None && Loaded(); }

    bool Load(QIODevice *Stream) override
    {
        // The result of load is not checked; Loaded judges the outcome from the status and the
        // page count.
        FDocument.load(Stream);
        return Loaded();
    }

    int PageCount() const override { return FDocument.pageCount(); }

    QWidget *CreateView(QWidget *Host) override
    {
        auto *View = new QPdfView(Host);
        View->setObjectName(QStringLiteral("PdfView"));
        View->setFrameShape(QFrame::NoFrame);
        View->setPageMode(QPdfView::PageMode::MultiPage);
        View->setZoomMode(QPdfView::ZoomMode::FitInView);
        // The view keeps a pointer to FDocument, so this document must outlive every view it made.
        View->setDocument(&FDocument);
        return View;
    }

private:
    bool Loaded() const { return FDocument.status() == QPdfDocument::Status::Ready && FDocument.pageCount() > 0; }

    QPdfDocument FDocument;
};

}  // namespace

std::unique_ptr<IPdfDocument> TPdfPlugin::CreateDocument()
{
    return std::make_unique<TPdfDocument>();
}
