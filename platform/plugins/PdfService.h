#pragma once

#include <QtPlugin>

#include <memory>

class QIODevice;
class QString;
class QWidget;

// A PDF document, loaded from a file or a stream, and the view that shows
// it: all pages one below the other, the first fitted into the window,
// each page drawn as it comes into view.
class IPdfDocument {
public:
    virtual ~IPdfDocument() = default;
    // False when the file is no readable PDF or has no pages.
    virtual bool Load(const QString &Path) = 0;
    // The stream must stay open while the document is shown.
    virtual bool Load(QIODevice *Stream) = 0;
    virtual int PageCount() const = 0;
    // A new view of the document as a child of Host (Host owns it).
    virtual QWidget *CreateView(QWidget *Host) = 0;
};

// The PDF plugin.
class IPdfService {
public:
    virtual ~IPdfService() = default;
    virtual std::unique_ptr<IPdfDocument> CreateDocument() = 0;
};

#define IPdfService_iid "org.zentavo.plenvo.PdfService/1.0"
Q_DECLARE_INTERFACE(IPdfService, IPdfService_iid)

// The name of the PDF plugin.
inline constexpr char PdfPluginName[] = "plenvo_pdf";
