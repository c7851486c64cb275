/*
 * Draws a framed colour swatch with an optional caption and reports left-button clicks through
 * OnClick. Each setter repaints only when its value changes, and SetCodedColor sets all three
 * values at once, with the caption in black or white to stand out against the colour.
 */
#include "app/dialogs/ColorPanel.h"

#include "app/common/WindowUtils.h"

#include <QMouseEvent>
#include <QPainter>

TColorPanel::TColorPanel(QWidget *Parent)
    : QFrame(Parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setCursor(Qt::PointingHandCursor);
}

void TColorPanel::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    update();
}

void TColorPanel::SetCaption(const QString &Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    update();
}

void TColorPanel::SetFontColor(TColor Value)
{
    if (Value == FFontColor)
        return;
    FFontColor = Value;
    update();
}

void TColorPanel::SetCodedColor(TColor Value)
{
    SetColor(Value);
    SetCaption(ColorCode(Value));
    SetFontColor(GetContrastColor(Value));
}

void TColorPanel::paintEvent(QPaintEvent *Event)
{
    {
        // Scoped, so this painter ends before QFrame::paintEvent draws the frame over the fill.
        QPainter Canvas(this);
        Canvas.fillRect(contentsRect(), ColorToQColor(FColor));
        Canvas.setPen(ColorToQColor(FFontColor));
        Canvas.drawText(contentsRect(), Qt::AlignCenter, FCaption);
    }
    QFrame::paintEvent(Event);
}

void TColorPanel::mousePressEvent(QMouseEvent *Event)
{
    // A press with any other button clears the flag, so a left release after it is no click.
    FPressed = Event->button() == Qt::LeftButton;
}

void TColorPanel::mouseReleaseEvent(QMouseEvent *Event)
{
    // Releasing outside the panel cancels the click.
    const bool Click = FPressed && Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint());
    FPressed = false;
    if (Click && OnClick)
        OnClick(this);
}

QString ColorCode(TColor Color)
{
    // Cast to an unsigned value, so a value with its top bit set prints as eight digits and not
    // with a minus sign.
    return QLatin1Char('#') + QString::number(static_cast<quint32>(Color), 16).toUpper().rightJustified(8, u'0');
}
