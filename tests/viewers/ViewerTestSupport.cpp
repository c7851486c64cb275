/*
 * Answers test queries about what a recording canvas or fake printer captured, and turns colours
 * and font styles into readable names. TextCallAt scans the recorded calls newest first for the
 * text output covering a character cell; FontAt and StyleAt read that call, and BrushAt matches
 * any call by its rectangle.
 */
#include "ViewerTestSupport.h"

#include <cmath>

const TRecordingCanvas::TCall *TRecordingCanvas::TextCallAt(int Column, int CharWidth, int Left) const
{
    // Example: Column 3, CharWidth 8, Left 2 gives X 26; a text call at X 10 with 4 characters
    // covers 10 to 41 and matches.
    const int X = Left + Column * CharWidth;
    // Newest first, so later drawing wins over earlier.
    for (auto Call = Calls.rbegin(); Call != Calls.rend(); ++Call) {
        if (Call->Fill || X < Call->X || X >= Call->X + Call->Text.size() * CharWidth)
            continue;
        return &*Call;
    }
    return nullptr;
}

TColor TRecordingCanvas::FontAt(int Column, int CharWidth, int Left) const
{
    const TCall *Call = TextCallAt(Column, CharWidth, Left);
    return Call ? Call->Font : -1;
}

TFontStyles TRecordingCanvas::StyleAt(int Column, int CharWidth, int Left) const
{
    const TCall *Call = TextCallAt(Column, CharWidth, Left);
    return Call ? Call->Style : -1;
}

// Unlike the text lookups, fills count here too.
TColor TRecordingCanvas::BrushAt(int X) const
{
    for (auto Call = Calls.rbegin(); Call != Calls.rend(); ++Call)
        if (X >= Call->Rect.Left && X < Call->Rect.Right)
            return Call->Brush;
    return -1;
}

QStringList TFakePrintTarget::Body(int Job, int Page) const
{
    QStringList Result;
    for (const TOut &Out : Output)
        if (Out.Job == Job && Out.Page == Page && Out.Y != TopMargin())
            Result << Out.Text;
    return Result;
}

QString ColorName(TColor Color)
{
    switch (Color) {
    case clBlack: return QStringLiteral("black");
    case clBlue: return QStringLiteral("blue");
    case clNavy: return QStringLiteral("navy");
    case clRed: return QStringLiteral("red");
    case clGreen: return QStringLiteral("green");
    case clFuchsia: return QStringLiteral("fuchsia");
    case clMaroon: return QStringLiteral("maroon");
    case clPurple: return QStringLiteral("purple");
    case clGray: return QStringLiteral("gray");
    case clTeal: return QStringLiteral("teal");
    // For example, 0x1234 becomes "$001234".
    default: return QStringLiteral("$%1").arg(Color, 6, 16, QLatin1Char('0')).toUpper();
    }
}

QString StyleName(TFontStyles Style)
{
    QStringList Parts;
    if (Style & fsBold)
        Parts << QStringLiteral("bold");
    if (Style & fsItalic)
        Parts << QStringLiteral("italic");
    if (Style & fsUnderline)
        Parts << QStringLiteral("underline");
    // Bold and italic together give "bold+italic".
    return Parts.isEmpty() ? QStringLiteral("plain") : Parts.join(u'+');
}
