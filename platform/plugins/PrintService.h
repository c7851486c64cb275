#pragma once

#include <QRect>
#include <QString>
#include <QtPlugin>

#include <memory>

class QPagedPaintDevice;
class QWidget;

// A printer set up for one print job: the pages are painted on its device
// (QPainter::begin, newPage, QTextDocument::print), in device pixels.
class TPrinter {
public:
    virtual ~TPrinter() = default;
    virtual QPagedPaintDevice &Device() = 0;
    // The printable area of a page in device pixels.
    virtual QRect PageRect() const = 0;
    // Dots per inch.
    virtual int Resolution() const = 0;
    // The job's name in the printer queue.
    virtual QString DocName() const = 0;
    virtual void SetDocName(const QString &Name) = 0;
    virtual int CopyCount() const = 0;
    virtual void SetCopyCount(int Count) = 0;
    // Prints into the PDF file FileName instead of on a printer.
    virtual void SetPdfFile(const QString &FileName) = 0;
    // The print dialog for this printer; false when cancelled.
    virtual bool ExecuteDialog(QWidget *Parent) = 0;
};

// The screen's resolution or the printer's best.
enum class TPrinterResolution { Screen, High };

// The printing plugin.
class IPrintService {
public:
    virtual ~IPrintService() = default;
    // The default printer.
    virtual std::unique_ptr<TPrinter> CreatePrinter(TPrinterResolution Resolution) = 0;
};

#define IPrintService_iid "org.zentavo.plenvo.PrintService/1.0"
Q_DECLARE_INTERFACE(IPrintService, IPrintService_iid)

// The name of the printing plugin.
inline constexpr char PrintPluginName[] = "plenvo_print";
