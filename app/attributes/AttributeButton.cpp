/*
 * Draws the captions and 16 x 16 glyphs of the attribute buttons and the two-state reset glyph.
 * Each glyph is painted on a transparent premultiplied image, then converted to ARGB32 with every
 * fully transparent pixel set to the see-through colour. SetAttributeButton normalizes the value
 * once through AttributeValueOrNone, so the Tag, caption and glyph it sets always agree.
 */
#include "app/attributes/AttributeButton.h"

#include "app/attributes/AttributeIcons.h"
#include "app/attributes/EntryAttributes.h"
#include "library/GraphicButton.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int GlyphSize = 16;

// Image with its fully transparent pixels in the see-through colour, so
// that the button leaves them out while the soft edges keep their colour.
QImage OnMask(const QImage &Image)
{
    QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto *Line = reinterpret_cast<QRgb *>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X) {
            // Only alpha 0 is replaced; a half-transparent edge pixel keeps both its colour and
            // its alpha.
            if (qAlpha(Line[X]) == 0)
                Line[X] = AttributeGlyphMask & RGB_MASK;
        }
    }
    return Result;
}

QImage ValueIcon(int Kind, int Value)
{
    // Both date attributes use fixed date icons whatever the value; the other kinds look up their
    // icon by value.
    switch (Kind) {
    case eaInDate:
        return InDateIcon();
    case eaOutDate:
        return OutDateIcon();
    default:
        return AttributeIcon(Kind, Value);
    }
}

// A round arrow turning back (anticlockwise), its head at the top, in Color.
void DrawResetArrow(QPainter &P, const QPointF &Origin, const QColor &Color)
{
    P.save();
    P.translate(Origin);
    P.setRenderHint(QPainter::Antialiasing);
    // A 10-pixel circle centred at (8.5, 8.5) in the 16-pixel cell.
    const QRectF Circle(3.5, 3.5, 10, 10);
    QPainterPath Arc;
    Arc.arcMoveTo(Circle, 170);
    // The arc sweeps 285 degrees anticlockwise from 170 to 95 degrees, just past the top, where
    // the head is drawn pointing left.
    Arc.arcTo(Circle, 170, 285);
    P.setPen(QPen(Color, 2, Qt::SolidLine, Qt::FlatCap));
    P.setBrush(Qt::NoBrush);
    P.drawPath(Arc);
    P.setPen(Qt::NoPen);
    P.setBrush(Color);
    P.drawPolygon(QPolygonF({QPointF(3.5, 3.5), QPointF(8.5, 0.5), QPointF(8.5, 6.5)}));
    P.restore();
}

}  // namespace

QString AttributeButtonCaption(int Kind, int Value)
{
    const QString Label = AttributeLabel(Kind);
    // A negative result means Value is not a value of Kind, and the caption is the bare label.
    if (AttributeValueOrNone(Kind, Value) < 0)
        return Label;
    return Label + u' ' + AttributeValueText(Kind, Value);
}

QImage AttributeButtonGlyph(int Kind, int Value)
{
    QImage Glyph(GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    Glyph.fill(Qt::transparent);
    if (AttributeValueOrNone(Kind, Value) >= 0) {
        QPainter P(&Glyph);
        P.drawImage(0, 0, ValueIcon(Kind, Value));
    }
    // Even an empty glyph goes through OnMask, so it comes out entirely in the see-through colour.
    return OnMask(Glyph);
}

void SetAttributeButton(TCustomGraphicButton &Button, int Kind, int Value)
{
    // Caption and glyph are built from Shown rather than Value, so they never disagree with the
    // Tag.
    const int Shown = AttributeValueOrNone(Kind, Value);
    Button.SetTag(Shown);
    Button.SetCaption(AttributeButtonCaption(Kind, Shown));
    Button.SetGlyph(AttributeButtonGlyph(Kind, Shown));
}

QImage ResetButtonGlyph()
{
    // Two cells side by side: blue for the enabled state at x 0, and grey for the disabled state
    // at x 16.
    QImage Strip(2 * GlyphSize, GlyphSize, QImage::Format_ARGB32_Premultiplied);
    Strip.fill(Qt::transparent);
    QPainter P(&Strip);
    DrawResetArrow(P, QPointF(0, 0), QColor(40, 90, 200));
    DrawResetArrow(P, QPointF(GlyphSize, 0), QColor(170, 170, 170));
    // Painting must end before the image is converted.
    P.end();
    return OnMask(Strip);
}
