/*
 * A self-drawn button widget that paints one of three faces, chosen by a substring of its object
 * name: a label-and-value attribute bar, a centred reset glyph, or a colour swatch. Most property
 * setters go through SetStored, which stores the value and schedules a repaint only when it
 * changed; image setters always repaint. The mouse handlers track a press with MouseClick and
 * SelectFlag and call Click on a release inside the widget. With AllowAllUp the button toggles
 * FDown on each click. An Alt mnemonic taken from the caption is grabbed as a shortcut that also
 * clicks.
 */
#include "library/GraphicButton.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QShortcutEvent>

#include <algorithm>

namespace {

constexpr TColor LabelColor = 0xF3F3F3;
constexpr TColor LabelSelectedColor = 0xE6FFFA;
constexpr TColor ResetSelectedColor = 0xF9EEE0;
constexpr TColor FrameLineColor = 0x8D8D8D;
constexpr QRgb GlyphMaskColor = 0xFF00FF;  // magenta
constexpr int GlyphSize = 16;

// The labels of the attribute buttons; the widest gives the label column.
const QString AttributeLabels[] = {
    QStringLiteral("Info: "),      QStringLiteral("Status: "),  QStringLiteral("Priorität: "),
    QStringLiteral("Bewertung: "), QStringLiteral("Eingang: "), QStringLiteral("Ausgang: "),
};

// Source as 32-bit image with alpha in which the pixels of the colour
// Transparent are see-through.
QImage MaskedImage(const QImage &Source, QRgb Transparent)
{
    // Converting first makes every pixel one QRgb word, so a scan line can be read as an array.
    QImage Result = Source.convertToFormat(QImage::Format_ARGB32);
    for (int Y = 0; Y < Result.height(); ++Y) {
        auto *Line = reinterpret_cast<QRgb *>(Result.scanLine(Y));
        for (int X = 0; X < Result.width(); ++X) {
            // Only the colour bits are compared, so a matching pixel becomes fully transparent
            // whatever its alpha was.
            if ((Line[X] & RGB_MASK) == (Transparent & RGB_MASK))
                Line[X] = 0;
        }
    }
    return Result;
}

// Draws the part Part of Source at (X, Y); pixels of the colour Transparent
// and the parts of Part outside Source leave the canvas untouched.
void DrawImagePart(QPainter &Canvas, int X, int Y, const QImage &Source, const QRect &Part,
                   QRgb Transparent)
{
    // The whole source is masked on every call before Part is cut out of it.
    Canvas.drawImage(X, Y, MaskedImage(Source, Transparent).copy(Part));
}

void DrawFrame(QPainter &Canvas, const QRect &Client)
{
    Canvas.setBrush(Qt::NoBrush);
    Canvas.setPen(ColorToQColor(FrameLineColor));
    // Shrinking by one pixel keeps the one-pixel outline inside the widget; drawRect on the full
    // rect would put the right and bottom lines just outside.
    Canvas.drawRect(Client.adjusted(0, 0, -1, -1));
}

}  // namespace

TCustomGraphicButton::TCustomGraphicButton(QWidget *Parent)
    : QWidget(Parent)
{
    resize(50, 50);
}

void TCustomGraphicButton::Click()
{
    if (OnClick)
        OnClick(this);
}

// Compares before storing, so setting an unchanged value causes no repaint.
template <typename T>
void TCustomGraphicButton::SetStored(T &Field, const T &Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Invalidate();
}

void TCustomGraphicButton::SetCaption(const QString &Value)
{
    if (FCaption == Value)
        return;
    FCaption = Value;
    // The shortcut is re-grabbed before repainting, so the mnemonic always follows the current
    // caption.
    UpdateAccelerator();
    Invalidate();
}

void TCustomGraphicButton::SetColor(TColor Value) { SetStored(FColor, Value); }

void TCustomGraphicButton::SetAllowAllUp(bool Value)
{
    if (FAllowAllUp == Value)
        return;
    FAllowAllUp = Value;
    // Leaving toggle mode releases a held-down button; entering it keeps FDown as it is and does
    // not repaint.
    if (!Value) {
        FDown = false;
        Invalidate();
    }
}

void TCustomGraphicButton::SetCanClick(bool Value) { SetStored(FCanClick, Value); }

void TCustomGraphicButton::SetDown(bool Value)
{
    // Outside toggle mode the down state cannot be set from outside.
    if (FAllowAllUp)
        SetStored(FDown, Value);
}

void TCustomGraphicButton::SetNumGlyph(int Value)
{
    // Any value other than 1 or 2 is ignored.
    if (Value == 1 || Value == 2)
        SetStored(FNumGlyph, Value);
}

void TCustomGraphicButton::SetGlyph(const QImage &Value)
{
    FGlyph = Value;
    Invalidate();
}

void TCustomGraphicButton::SetStdDisable(bool Value) { SetStored(FStdDisable, Value); }
void TCustomGraphicButton::SetUpDownStyle(bool Value) { SetStored(FUpDownStyle, Value); }
void TCustomGraphicButton::SetTransparent(bool Value) { SetStored(FTransparent, Value); }

void TCustomGraphicButton::SetSelGlyph(const QImage &Value)
{
    FSelGlyph = Value;
    Invalidate();
}

void TCustomGraphicButton::SetBack(const QImage &Value)
{
    FBack = Value;
    Invalidate();
}

void TCustomGraphicButton::SetSelBack(const QImage &Value)
{
    FSelBack = Value;
    Invalidate();
}

void TCustomGraphicButton::SetSelectColor(TColor Value) { SetStored(FSelectColor, Value); }
void TCustomGraphicButton::SetFrameColor(TColor Value) { SetStored(FFrameColor, Value); }
void TCustomGraphicButton::SetSelectFrameColor(TColor Value) { SetStored(FSelectFrameColor, Value); }
void TCustomGraphicButton::SetBevelLight(TColor Value) { SetStored(FBevelLight, Value); }
void TCustomGraphicButton::SetBevelShadow(TColor Value) { SetStored(FBevelShadow, Value); }
void TCustomGraphicButton::SetFrame(bool Value) { SetStored(FFrame, Value); }
void TCustomGraphicButton::SetFrameStyle(TFrameStyle Value) { SetStored(FFrameStyle, Value); }
void TCustomGraphicButton::SetButtonLight(TColor Value) { SetStored(FButtonLight, Value); }
void TCustomGraphicButton::SetButtonShadow(TColor Value) { SetStored(FButtonShadow, Value); }
void TCustomGraphicButton::SetButtonGradient(bool Value) { SetStored(FButtonGradient, Value); }
void TCustomGraphicButton::SetLayout(TLayout Value) { SetStored(FLayout, Value); }
void TCustomGraphicButton::SetShowCaption(bool Value) { SetStored(FShowCaption, Value); }

void TCustomGraphicButton::UpdateAccelerator()
{
    // The previous shortcut is released first, so at most one shortcut is held; FShortcutId 0
    // marks none.
    if (FShortcutId != 0) {
        releaseShortcut(FShortcutId);
        FShortcutId = 0;
    }
    // A caption with "&S" gives Alt+S; a caption without an ampersand gives an empty sequence and
    // no shortcut.
    const QKeySequence Accelerator = QKeySequence::mnemonic(FCaption);
    if (!Accelerator.isEmpty())
        FShortcutId = grabShortcut(Accelerator);
}

void TCustomGraphicButton::DrawButton(bool Selected)
{
    FSelected = Selected;
    // repaint paints at once, so the press and release feedback shows before Click runs.
    repaint();
}

void TCustomGraphicButton::Invalidate()
{
    // Any property change drops a hover or press highlight and paints the button as selected only
    // while it is held down.
    FSelected = FDown;
    update();
}

bool TCustomGraphicButton::event(QEvent *Event)
{
    if (Event->type() == QEvent::Shortcut) {
        const auto *Shortcut = static_cast<QShortcutEvent *>(Event);
        // A shortcut clicks only when it is this button's own and the button is enabled and
        // visible; anything else goes to QWidget.
        if (Shortcut->shortcutId() == FShortcutId && isEnabled() && isVisible()) {
            Click();
            return true;
        }
    }
    return QWidget::event(Event);
}

void TCustomGraphicButton::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // The reset face picks its glyph cell by the enabled state and the attribute face measures the
    // font, so both changes need a repaint.
    if (Event->type() == QEvent::EnabledChange || Event->type() == QEvent::FontChange)
        Invalidate();
}

void TCustomGraphicButton::mousePressEvent(QMouseEvent *Event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    // Focus is taken on any button press, but only an enabled, clickable left press starts a
    // click.
    if (Event->button() == Qt::LeftButton && isEnabled() && FCanClick) {
        MouseClick = true;
        // A toggle button that is already down is already painted selected, so no redraw is
        // needed.
        if (!(FAllowAllUp && FDown))
            DrawButton(true);
        SelectFlag = true;
    }
}

void TCustomGraphicButton::mouseMoveEvent(QMouseEvent *Event)
{
    if (!MouseClick)
        return;
    // While the button is pressed, leaving and re-entering the widget turns the highlight off and
    // on; a down toggle keeps its look.
    const bool Inside = rect().contains(Event->position().toPoint());
    if (Inside && !SelectFlag) {
        if (!FDown)
            DrawButton(true);
        SelectFlag = true;
    } else if (!Inside && SelectFlag) {
        if (!FDown)
            DrawButton(false);
        SelectFlag = false;
    }
}

void TCustomGraphicButton::mouseReleaseEvent(QMouseEvent *)
{
    if (!MouseClick)
        return;
    MouseClick = false;
    // Releasing outside the widget ends the press without a click.
    if (SelectFlag) {
        if (FAllowAllUp) {
            // A toggle going up is redrawn plain; one going down keeps the highlight from the
            // press.
            if (FDown)
                DrawButton(false);
            FDown = !FDown;
        } else {
            DrawButton(false);
        }
        SelectFlag = false;
        // Click runs after FDown has flipped, so OnClick sees the new state.
        Click();
    }
}

void TCustomGraphicButton::enterEvent(QEnterEvent *)
{
    // Hover highlights the button; leaving draws it plain even when it is down.
    DrawButton(true);
}

void TCustomGraphicButton::leaveEvent(QEvent *)
{
    DrawButton(false);
}

void TCustomGraphicButton::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    Canvas.setFont(font());
    const QString Name = objectName();
    // SpeedButton is tested first; a name matching none of the three paints nothing.
    if (Name.contains(QLatin1String("SpeedButton")))
        DrawAttributeFace(Canvas, FSelected);
    else if (Name.contains(QLatin1String("ClearSpeed")))
        DrawResetFace(Canvas, FSelected);
    else if (Name.contains(QLatin1String("FontColorButton")))
        DrawColorFace(Canvas);
}

void TCustomGraphicButton::DrawAttributeFace(QPainter &Canvas, bool Selected)
{
    const QFontMetrics Metrics(font());
    // The label column width is measured from the widest label on the first paint and kept after
    // that.
    if (HorzOrientation == -1) {
        for (const QString &Label : AttributeLabels)
            HorzOrientation = std::max(HorzOrientation, Metrics.horizontalAdvance(Label));
    }
    const QRect R = rect();
    // The caption splits at its first blank: "Status: Neu" gives Blank 7, Label "Status:" and
    // Value "Neu"; a caption without a blank is all label.
    const int Blank = FCaption.indexOf(QLatin1Char(' '));
    const QString Label = Blank < 0 ? FCaption : FCaption.left(Blank);
    const QString Value = Blank < 0 ? QString() : FCaption.mid(Blank + 1);
    const int TextTop = R.top() + (R.height() - Metrics.height()) / 2;
    const int Baseline = TextTop + Metrics.ascent();
    // 24 pixels for the glyph, then the label column, then a 2-pixel gap before the white value
    // field.
    const int ValueLeft = R.left() + 24 + HorzOrientation + 2;

    Canvas.setPen(palette().color(QPalette::WindowText));
    Canvas.fillRect(QRect(R.left(), R.top(), ValueLeft - R.left(), R.height()),
                    ColorToQColor(Selected ? LabelSelectedColor : LabelColor));
    Canvas.drawText(R.left() + 24, Baseline, Label);
    Canvas.fillRect(QRect(ValueLeft, R.top(), R.right() + 1 - ValueLeft, R.height()), Qt::white);
    Canvas.drawText(ValueLeft + 2, Baseline, Value);

    if (!FGlyph.isNull()) {
        // The glyph's top-left pixel gives its see-through colour.
        DrawImagePart(Canvas, R.left() + 4, R.top() + (R.height() - GlyphSize) / 2 + 1, FGlyph,
                      FGlyph.rect(), FGlyph.pixel(0, 0));
    }

    if (!FCaption.isEmpty()) {
        // A small downward triangle, 8 pixels wide and 10 pixels from the right edge, is shown
        // only when there is a caption.
        const QPoint P(R.right() + 1 - 10, R.top() + height() / 2);
        const QColor Mark = ColorToQColor(FrameLineColor);
        Canvas.setPen(Mark);
        Canvas.setBrush(Mark);
        Canvas.drawPolygon(QPolygon({QPoint(P.x() - 4, P.y() - 2), QPoint(P.x() + 4, P.y() - 2),
                                     QPoint(P.x(), P.y() + 2)}));
    }
    DrawFrame(Canvas, R);
}

void TCustomGraphicButton::DrawResetFace(QPainter &Canvas, bool Selected)
{
    Canvas.fillRect(rect(), Selected ? ColorToQColor(ResetSelectedColor) : QColor(Qt::white));
    // The glyph is a strip of 16-pixel cells: x 0 holds the enabled image and x 16 the disabled
    // one.
    const QRect Cell(isEnabled() ? 0 : GlyphSize, 0, GlyphSize, GlyphSize);
    DrawImagePart(Canvas, (width() - GlyphSize) / 2, (height() - GlyphSize) / 2, FGlyph, Cell,
                  GlyphMaskColor);
    DrawFrame(Canvas, rect());
}

void TCustomGraphicButton::DrawColorFace(QPainter &Canvas)
{
    // This face uses neither the selection state nor a frame.
    Canvas.fillRect(rect(), ColorToQColor(FColor));
    DrawImagePart(Canvas, (width() - FGlyph.width()) / 2, (height() - FGlyph.height()) / 2, FGlyph,
                  FGlyph.rect(), GlyphMaskColor);
}
