/*
 * Prints through a QPainter on the printer's paint device and counts pages per job. The copy count
 * is read once, every job is started with one copy, and the destructor writes the count back.
 * Font, colour and style are kept here and handed to the painter whenever it is active.
 */
#include "viewers/FormatPrinterTarget.h"

#include "platform/core/Exceptions.h"
#include "platform/plugins/PrintService.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>

TFormatPrinterTarget::TFormatPrinterTarget(TPrinter &Printer)
    : FPrinter(Printer), FCopies(std::max(Printer.CopyCount(), 1))
{
}

TFormatPrinterTarget::~TFormatPrinterTarget()
{
    if (FPainter.isActive())
        FPainter.end();
    FPrinter.SetCopyCount(FCopies);
}

int TFormatPrinterTarget::PageWidth() const
{
    return FPrinter.Device().width();
}

int TFormatPrinterTarget::PageHeight() const
{
    return FPrinter.Device().height();
}

QString TFormatPrinterTarget::Title() const
{
    return FPrinter.DocName();
}

void TFormatPrinterTarget::SetTitle(const QString &Title)
{
    FPrinter.SetDocName(Title);
}

void TFormatPrinterTarget::BeginDoc()
{
    FPrinter.SetCopyCount(1);
    if (!FPainter.begin(&FPrinter.Device()))
        throw Exception(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    FPageNumber = 1;
    // QPainter::begin resets the pen and font, so they are set again.
    ApplyFont();
}

void TFormatPrinterTarget::NewPage()
{
    FPrinter.Device().newPage();
    ++FPageNumber;
}

void TFormatPrinterTarget::EndDoc()
{
    FPainter.end();
}

void TFormatPrinterTarget::SetFont(const QString &Name, int Size)
{
    FFont.setFamily(Name);
    FFont.setPointSize(std::max(Size, 1));
    ApplyFont();
}

void TFormatPrinterTarget::SetFontColor(TColor Color)
{
    FFontColor = Color;
    // Before BeginDoc only the colour is stored; ApplyFont hands it to the painter later.
    if (FPainter.isActive())
        FPainter.setPen(ColorToQColor(Color));
}

void TFormatPrinterTarget::SetFontStyle(TFontStyles Style)
{
    FFont.setBold(Style & fsBold);
    FFont.setItalic(Style & fsItalic);
    FFont.setUnderline(Style & fsUnderline);
    FFont.setStrikeOut(Style & fsStrikeOut);
    ApplyFont();
}

int TFormatPrinterTarget::TextWidth(QStringView Text)
{
    // Metrics are taken on the printer device, so widths are in the page's device pixels.
    return QFontMetrics(FFont, &FPrinter.Device()).horizontalAdvance(Text.toString());
}

int TFormatPrinterTarget::TextHeight(QStringView)
{
    return QFontMetrics(FFont, &FPrinter.Device()).height();
}

void TFormatPrinterTarget::TextOut(int X, int Y, QStringView Text)
{
    if (!FPainter.isActive() || Text.isEmpty())
        return;
    // Y is the top of the text but drawText takes a baseline, so the ascent is added.
    FPainter.drawText(QPoint(X, Y + QFontMetrics(FFont, &FPrinter.Device()).ascent()), Text.toString());
}

void TFormatPrinterTarget::ApplyFont()
{
    if (!FPainter.isActive())
        return;
    FPainter.setFont(FFont);
    FPainter.setPen(ColorToQColor(FFontColor));
}
