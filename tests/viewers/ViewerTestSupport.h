#pragma once

#include "viewers/FormatCanvas.h"
#include "viewers/FormatHighlighter.h"
#include "viewers/FormatPrintTarget.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

// A canvas that writes down what is drawn on it.
class TRecordingCanvas : public TFormatCanvas {
public:
    struct TCall {
        bool Fill = false;  // a FillRect, else an opaque text output
        TRect Rect;
        int X = 0;
        QString Text;
        TColor Brush = 0;
        TColor Font = 0;
        TFontStyles Style = 0;
    };
    std::vector<TCall> Calls;

    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TFontStyles FontStyle() const override { return FStyle; }
    void SetFontStyle(TFontStyles Style) override { FStyle = Style; }
    void TextOutOpaque(const TRect &Opaque, int X, int, QStringView Text) override
    {
        Calls.push_back({false, Opaque, X, Text.toString(), FBrush, FFont, FStyle});
    }
    void FillRect(const TRect &R) override { Calls.push_back({true, R, R.Left, {}, FBrush, FFont, FStyle}); }

    // The colour of the character drawn in cell Column (CharWidth pixels
    // each, from Left), taking later calls over earlier ones; -1 if none.
    TColor FontAt(int Column, int CharWidth, int Left = 0) const;
    TColor BrushAt(int X) const;
    TFontStyles StyleAt(int Column, int CharWidth, int Left = 0) const;

private:
    const TCall *TextCallAt(int Column, int CharWidth, int Left) const;

    TColor FBrush = clWhite;
    TColor FFont = clBlack;
    TFontStyles FStyle = 0;
};

// A printer that records pages and text, with a fixed-pitch font: every
// character is CharWidth wide, every line LineHeight high.
class TFakePrintTarget : public TFormatPrintTarget {
public:
    struct TOut {
        int Job;
        int Page;
        int X;
        int Y;
        QString Text;
        TColor Color;
        TFontStyles Style;
    };
    int Width = 2100;
    int Height = 2970;
    int CopyCount = 1;
    int CharWidth = 20;
    int LineHeight = 50;
    QString DocTitle = QStringLiteral("Dokument");
    int Jobs = 0;
    int PagesInJob = 0;
    std::vector<TOut> Output;

    int PageWidth() const override { return Width; }
    int PageHeight() const override { return Height; }
    int Copies() const override { return CopyCount; }
    QString Title() const override { return DocTitle; }
    void SetTitle(const QString &Title) override { DocTitle = Title; }
    int PageNumber() const override { return PagesInJob; }
    void BeginDoc() override
    {
        ++Jobs;
        PagesInJob = 1;
    }
    void NewPage() override { ++PagesInJob; }
    void EndDoc() override {}
    void SetFont(const QString &, int) override {}
    void SetFontColor(TColor Color) override { FColor = Color; }
    void SetFontStyle(TFontStyles Style) override { FStyle = Style; }
    int TextWidth(QStringView Text) override { return static_cast<int>(Text.size()) * CharWidth; }
    int TextHeight(QStringView) override { return LineHeight; }
    void TextOut(int X, int Y, QStringView Text) override
    {
        Output.push_back({Jobs, PagesInJob, X, Y, Text.toString(), FColor, FStyle});
    }

    int TopMargin() const { return static_cast<int>(std::nearbyint(Height * 20.0 / 297)); }
    // The texts written on page Page of job Job that are not the header.
    QStringList Body(int Job, int Page) const;

private:
    TColor FColor = clBlack;
    TFontStyles FStyle = 0;
};

// Collects tokens.
class TTokenList : public TFormatTokenSink {
public:
    std::vector<TFormatToken> Tokens;
    void Token(const TFormatToken &Token) override { Tokens.push_back(Token); }
};

// The colour name of the known colours, else the $BBGGRR value.
QString ColorName(TColor Color);
QString StyleName(TFontStyles Style);
