/*
 * Lays out printed text on pages for a TFormatPrintTarget. The constructor sets the font and
 * derives margins from the page size. Print then runs one job per copy, printing the header and
 * calling back for each line, which feeds its runs through PrintToken. PrintToken wraps at blanks
 * and cuts overlong words, and CarriageReturn starts a new page with a header when the next line
 * would pass the bottom margin. FRunColor and FRunStyle remember the current run, so a page break
 * in the middle of a line can restore it.
 */
#include "viewers/FormatPrintFrame.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounds Size * Part / Whole to the nearest integer; for example, a width of 2480 with 20/210
// gives 236.
int Margin(int Size, int Part, int Whole)
{
    return static_cast<int>(std::nearbyint(static_cast<double>(Size) * Part / Whole));
}

}  // namespace

TFormatPrintFrame::TFormatPrintFrame(TFormatPrintTarget &Printer, const QString &FontName,
                                     int FontSize, TColor FontColor)
    : FPrinter(Printer), FFontColor(FontColor)
{
    FPrinter.SetFont(FontName, FontSize);
    FPrinter.SetFontColor(FontColor);
    FPrinter.SetFontStyle(0);
    const int Width = FPrinter.PageWidth();
    const int Height = FPrinter.PageHeight();
    FLeft = Margin(Width, 20, 210);
    FTop = Margin(Height, 20, 297);
    FRight = Width - FLeft;
    FBottom = Height - FTop;
}

void TFormatPrintFrame::Print(int LineCount, const std::function<void(int Line)> &PrintLine)
{
    for (int Copy = 0; Copy < FPrinter.Copies(); ++Copy) {
        FPrinter.BeginDoc();
        // These are reset for each copy, so every job starts in the plain font colour and style.
        FRunColor = FFontColor;
        FRunStyle = 0;
        PrintPageHeader();
        for (int i = 0; i < LineCount; ++i) {
            PrintLine(i);
            CarriageReturn();
        }
        FPrinter.EndDoc();
    }
}

void TFormatPrintFrame::PrintPageHeader()
{
    FPrinter.SetFontColor(FFontColor);
    FPrinter.SetFontStyle(0);
    FPrinter.TextOut(FLeft, FTop, FPrinter.Title());
    const QString Page = QStringLiteral("Seite %1").arg(FPrinter.PageNumber());
    FPrinter.TextOut(FRight - FPrinter.TextWidth(Page), FTop, Page);
    FX = FLeft;
    // Body text starts at twice the top margin, which leaves a band below the header.
    FY = 2 * FTop;
}

void TFormatPrintFrame::CarriageReturn()
{
    FX = FLeft;
    FY += FPrinter.TextHeight(u"Wg");
    // Breaks the page when one more line would pass FBottom.
    if (FY + FPrinter.TextHeight(u"Wg") > FBottom) {
        FPrinter.NewPage();
        PrintPageHeader();
        // The header switched to the plain style, so the run being printed gets its colour and
        // style back.
        FPrinter.SetFontColor(FRunColor);
        FPrinter.SetFontStyle(FRunStyle);
    }
}

void TFormatPrintFrame::Write(QStringView Text)
{
    if (!Text.isEmpty())
        FPrinter.TextOut(FX, FY, Text);
}

void TFormatPrintFrame::PrintToken(TColor Color, TFontStyles Style, QStringView Text)
{
    FRunColor = Color;
    FRunStyle = Style;
    FPrinter.SetFontColor(Color);
    FPrinter.SetFontStyle(Style);
    const int Area = FRight - FLeft;
    // At least one character per piece, so that a word always gets shorter
    // even where a single character is wider than the print area.
    const int PieceLength = std::max(Area / std::max(FPrinter.TextWidth(u"W"), 1), 1);
    const int BlankWidth = FPrinter.TextWidth(u" ");
    qsizetype Start = 0;
    while (Start < Text.size()) {
        qsizetype End = Text.indexOf(u' ', Start);
        const bool Last = End < 0;
        if (Last)
            End = Text.size();
        QStringView Word = Text.mid(Start, End - Start);
        // For example, an Area of 1000 and a W that is 20 wide give pieces of 50 characters, each
        // on a line of its own.
        while (FPrinter.TextWidth(Word) > Area) {
            if (FX > FLeft)
                CarriageReturn();
            const QStringView Piece = Word.left(PieceLength);
            Write(Piece);
            FX += FPrinter.TextWidth(Piece);
            Word = Word.mid(Piece.size());
        }
        const int WordWidth = FPrinter.TextWidth(Word);
        if (FX > FLeft && FX + WordWidth > FRight)
            CarriageReturn();
        Write(Word);
        FX += WordWidth + (Last ? 0 : BlankWidth);
        Start = End + 1;
    }
}
