#include "viewers/FormatPainterCanvas.h"

#include <QFontMetrics>
#include <QPainter>

TFormatPainterCanvas::TFormatPainterCanvas(QPainter &Painter, const QFont &Font)
    : FPainter(Painter)
{
    QFont Plain = Font;
    Plain.setBold(false);
    Plain.setItalic(false);
    Plain.setUnderline(false);
    Plain.setStrikeOut(false);
    FFonts[0] = Plain;
    FPainter.setFont(Plain);
    FAscent = QFontMetrics(Plain, FPainter.device()).ascent();
}

void TFormatPainterCanvas::SetFontStyle(TFontStyles Style)
{
    Style &= 15;
    if (Style == FFontStyle)
        return;
    FFontStyle = Style;
    std::optional<QFont> &Font = FFonts[static_cast<std::size_t>(Style)];
    if (!Font) {
        Font = *FFonts[0];
        Font->setBold(Style & fsBold);
        Font->setItalic(Style & fsItalic);
        Font->setUnderline(Style & fsUnderline);
        Font->setStrikeOut(Style & fsStrikeOut);
    }
    FPainter.setFont(*Font);
}

void TFormatPainterCanvas::TextOutOpaque(const TRect &Opaque, int X, int Y, QStringView Text)
{
    FillRect(Opaque);
    if (Text.isEmpty())
        return;
    FPainter.setPen(ColorToQColor(FFontColor));
    // The characters are drawn from the line's own storage, without a copy.
    FPainter.drawText(QPoint(X, Y + FAscent),
                      QString::fromRawData(reinterpret_cast<const QChar *>(Text.utf16()), Text.size()));
}

void TFormatPainterCanvas::FillRect(const TRect &R)
{
    if (R.Right > R.Left && R.Bottom > R.Top)
        FPainter.fillRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, ColorToQColor(FBrushColor));
}
