#pragma once

#include "viewers/FormatPrintTarget.h"

#include <QString>

#include <functional>

// The page frame every highlighter prints in: 2 cm margins scaled to the
// page, a header with the document title and "Seite n", one job per copy,
// and word wrap of the runs that a highlighter cuts each line into.
class TFormatPrintFrame {
public:
    TFormatPrintFrame(TFormatPrintTarget &Printer, const QString &FontName, int FontSize,
                      TColor FontColor);

    // Prints LineCount lines, every copy as a job of its own. PrintLine(i)
    // prints line i through PrintToken; a new line follows each.
    void Print(int LineCount, const std::function<void(int Line)> &PrintLine);
    // Prints one run of text in Color and Style where the last run ended,
    // wrapping at blanks and cutting words wider than the print area.
    void PrintToken(TColor Color, TFontStyles Style, QStringView Text);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Right() const { return FRight; }
    int Bottom() const { return FBottom; }

private:
    void PrintPageHeader();
    void CarriageReturn();
    void Write(QStringView Text);

    TFormatPrintTarget &FPrinter;
    TColor FFontColor;
    int FLeft = 0;
    int FTop = 0;
    int FRight = 0;
    int FBottom = 0;
    int FX = 0;
    int FY = 0;
    TColor FRunColor = clBlack;
    TFontStyles FRunStyle = 0;
};
