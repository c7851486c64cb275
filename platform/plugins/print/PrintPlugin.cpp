/*
 * Puts a QPrinter behind the TPrinter interface, and TPrintPlugin::CreatePrinter makes one. Every
 * accessor forwards to the owned QPrinter, so what the print dialog sets is what later calls read.
 */
#include "platform/plugins/print/PrintPlugin.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

class TQtPrinter : public TPrinter {
public:
    explicit TQtPrinter(QPrinter::PrinterMode Mode) : FPrinter(Mode) { }

    QPagedPaintDevice &Device() override { return FPrinter; }
    // The paintable area in device pixels at the printer's current resolution, margins excluded.
    QRect PageRect() const override { return FPrinter.pageLayout().paintRectPixels(FPrinter.resolution()); }
    int Resolution() const override { return FPrinter.resolution(); }
    QString DocName() const override { return FPrinter.docName(); }
    void SetDocName(const QString &Name) override { FPrinter.setDocName(Name); }
    int CopyCount() const override { return FPrinter.copyCount(); }
    void SetCopyCount(int Count) override { FPrinter.setCopyCount(Count); }

    void SetPdfFile(const QString &FileName) override
    {
        // Switching to PDF format sends the output to FileName instead of a printer.
        FPrinter.setOutputFormat(QPrinter::PdfFormat);
        FPrinter.setOutputFileName(FileName);
    }

    bool ExecuteDialog(QWidget *Parent) override
    {
        QPrintDialog Dialog(&FPrinter, Parent);
        // The dialog edits FPrinter in place; the result is true only when the user accepts.
        return Dialog.exec() == QDialog::Accepted;
    }

private:
    QPrinter FPrinter;
};

}  // namespace

std::unique_ptr<TPrinter> TPrintPlugin::CreatePrinter(TPrinterResolution Resolution)
{
    // High picks HighResolution; every other value picks ScreenResolution.
    return std::make_unique<TQtPrinter>(Resolution == TPrinterResolution::High ? QPrinter::HighResolution
                                                                               : QPrinter::ScreenResolution);
}
