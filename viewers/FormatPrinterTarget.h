#pragma once

#include "viewers/FormatPrintTarget.h"

#include <QFont>
#include <QPainter>

class TPrinter;

// Printing on a printer. The printer's copy count is taken at creation;
// each copy then runs as a job of one copy.
class TFormatPrinterTarget : public TFormatPrintTarget {
public:
    explicit TFormatPrinterTarget(TPrinter &Printer);
    ~TFormatPrinterTarget() override;
    TFormatPrinterTarget(const TFormatPrinterTarget &) = delete;
    TFormatPrinterTarget &operator=(const TFormatPrinterTarget &) = delete;

    int PageWidth() const override;
    int PageHeight() const override;
    int Copies() const override { return FCopies; }
    QString Title() const override;
    void SetTitle(const QString &Title) override;
    int PageNumber() const override { return FPageNumber; }

    // A job that cannot be started raises an Exception.
    void BeginDoc() override;
    void NewPage() override;
    void EndDoc() override;

    void SetFont(const QString &Name, int Size) override;
    void SetFontColor(TColor Color) override;
    void SetFontStyle(TFontStyles Style) override;
    int TextWidth(QStringView Text) override;
    int TextHeight(QStringView Text) override;
    void TextOut(int X, int Y, QStringView Text) override;

private:
    void ApplyFont();

    TPrinter &FPrinter;
    QPainter FPainter;
    QFont FFont;
    TColor FFontColor = clBlack;
    int FCopies = 1;
    int FPageNumber = 0;
};
