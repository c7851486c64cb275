#include "viewers/FormatPrinterTarget.h"

#include "platform/core/Exceptions.h"

#include <QFontMetrics>
#include <QPrinter>

TFormatPrinterTarget::TFormatPrinterTarget(QPrinter &Printer)
    : FPrinter(Printer), FCopies(std::max(Printer.copyCount(), 1))
{
}

TFormatPrinterTarget::~TFormatPrinterTarget()
{
    if (FPainter.isActive())
        FPainter.end();
    FPrinter.setCopyCount(FCopies);
}

int TFormatPrinterTarget::PageWidth() const
{
    return FPrinter.width();
}

int TFormatPrinterTarget::PageHeight() const
{
    return FPrinter.height();
}

QString TFormatPrinterTarget::Title() const
{
    return FPrinter.docName();
}

void TFormatPrinterTarget::SetTitle(const QString &Title)
{
    FPrinter.setDocName(Title);
}

void TFormatPrinterTarget::BeginDoc()
{
    FPrinter.setCopyCount(1);
    if (!FPainter.begin(&FPrinter))
        throw Exception(QStringLiteral("Der Druckauftrag konnte nicht gestartet werden."));
    FPageNumber = 1;
    ApplyFont();
}

void TFormatPrinterTarget::NewPage()
{
    FPrinter.newPage();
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
    return QFontMetrics(FFont, &FPrinter).horizontalAdvance(Text.toString());
}

int TFormatPrinterTarget::TextHeight(QStringView)
{
    return QFontMetrics(FFont, &FPrinter).height();
}

void TFormatPrinterTarget::TextOut(int X, int Y, QStringView Text)
{
    if (!FPainter.isActive() || Text.isEmpty())
        return;
    FPainter.drawText(QPoint(X, Y + QFontMetrics(FFont, &FPrinter).ascent()), Text.toString());
}

void TFormatPrinterTarget::ApplyFont()
{
    if (!FPainter.isActive())
        return;
    FPainter.setFont(FFont);
    FPainter.setPen(ColorToQColor(FFontColor));
}
