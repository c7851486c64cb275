#pragma once

#include "viewers/FormatCanvas.h"

#include <QString>
#include <QStringView>

// The printer as the highlighters print on it: a page in device pixels,
// jobs of pages, a font and text output.
class TFormatPrintTarget {
public:
    virtual ~TFormatPrintTarget() = default;

    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // How many copies, each printed as a job of its own.
    virtual int Copies() const = 0;
    // The document title that the page header shows.
    virtual QString Title() const = 0;
    virtual void SetTitle(const QString &Title) = 0;
    // The page being printed, from 1 in every job.
    virtual int PageNumber() const = 0;

    virtual void BeginDoc() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;

    virtual void SetFont(const QString &Name, int Size) = 0;
    virtual void SetFontColor(TColor Color) = 0;
    virtual void SetFontStyle(TFontStyles Style) = 0;
    virtual int TextWidth(QStringView Text) = 0;
    virtual int TextHeight(QStringView Text) = 0;
    // Writes Text with its top left corner at (X, Y).
    virtual void TextOut(int X, int Y, QStringView Text) = 0;
};
