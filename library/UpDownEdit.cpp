/*
 * A number edit built from a QLineEdit that filters keys and clipboard text, and a child TUpDown
 * placed over the right end of its content area. The TUpDown holds the number. Every text change
 * runs Change, which reduces the text to a number, clamps it and stores it as the arrows'
 * position. Arrow clicks step only that position; the text catches up through ShowValue when the
 * button is let go or the focus leaves, and its setText leads back through Change.
 */
#include "library/UpDownEdit.h"

#include "library/Utils.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <limits>

namespace {

constexpr int UpDownWidth = 16;
// Room between the text and the arrows.
constexpr int UpDownGap = 2;
// Holding an arrow: the pause before it repeats, then the pace.
constexpr int FirstRepeatMs = 400;
constexpr int RepeatMs = 80;

bool IsControlChar(QChar C)
{
    return C.unicode() < 0x20 || C.unicode() == 0x7F;
}

// Typed text that may reach the edit: control characters (backspace,
// Enter, the clipboard shortcuts), digits and signs.
bool IsAcceptedInput(const QString &Text)
{
    // Empty text passes, so keys such as Home or Delete reach QLineEdit. A sign may be typed
    // anywhere; Change ignores any sign that is not the first kept character.
    return std::all_of(Text.begin(), Text.end(), [](QChar C) {
        return IsControlChar(C) || (C >= u'0' && C <= u'9') || C == u'+' || C == u'-';
    });
}

// Control with or without Shift: the edit takes such keys as commands and
// never inserts their text.
bool IsShortcut(const QKeyEvent *Event)
{
    const Qt::KeyboardModifiers Held =
        Event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return Held == Qt::ControlModifier || Held == (Qt::ControlModifier | Qt::ShiftModifier);
}

// The number Text stands for, reduced as CleanIntStr reduces it; a number
// too long for 64 bits gives the extreme of its sign.
qint64 NumberOfText(const QString &Text)
{
    const QString Clean = CleanIntStr(Text);
    bool Ok = false;
    // CleanIntStr keeps at most one sign and gives "0" for no digits, so parsing fails only on
    // overflow. For example, "-99999999999999999999" gives the smallest qint64, which the caller's
    // Clamp turns into Min.
    const qint64 Number = Clean.toLongLong(&Ok);
    if (Ok)
        return Number;
    return Clean.startsWith(u'-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

}  // namespace

// ---------------------------------------------------------------- TUpDown

TUpDown::TUpDown(QWidget *Parent)
    : QWidget(Parent)
{
    // With no focus, a click on the arrows leaves the focus with the edit; the arrow cursor
    // replaces the edit's text cursor over them.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

int TUpDown::Clamp(qint64 Value) const
{
    // Min wins when the range is reversed: Min 5, Max 3 and Value 4 give min(3, 4) = 3, then
    // max(3, 5) = 5.
    return static_cast<int>(std::max<qint64>(std::min<qint64>(FMax, Value), FMin));
}

void TUpDown::SetMin(int Value)
{
    FMin = Value;
    FPosition = Clamp(FPosition);
}

void TUpDown::SetMax(int Value)
{
    FMax = Value;
    FPosition = Clamp(FPosition);
}

void TUpDown::SetPosition(int Value)
{
    FPosition = Clamp(Value);
}

QSize TUpDown::sizeHint() const
{
    return {UpDownWidth, 20};
}

int TUpDown::ArrowAt(const QPoint &Pos) const
{
    return Pos.y() < height() / 2 ? 1 : -1;
}

void TUpDown::StepBy(int Direction)
{
    // Worked in 64 bits so Position plus Increment cannot overflow before clamping: 2147483647 + 1
    // is clamped, not wrapped.
    FPosition = Clamp(static_cast<qint64>(FPosition) + static_cast<qint64>(Direction) * FIncrement);
}

void TUpDown::ReleaseArrow()
{
    FRepeat.stop();
    FPressed = 0;
    update();
}

void TUpDown::paintEvent(QPaintEvent *)
{
    QPainter Canvas(this);
    const int Half = height() / 2;
    const QRect Arrows[2] = {QRect(0, 0, width(), Half), QRect(0, Half, width(), height() - Half)};
    for (int Index = 0; Index < 2; ++Index) {
        const int Direction = Index == 0 ? 1 : -1;
        QStyleOption Option;
        Option.initFrom(this);
        Option.rect = Arrows[Index];
        Option.state |= FPressed == Direction ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonTool, &Option, &Canvas, this);
        Option.rect = Arrows[Index].adjusted(3, 1, -3, -1);
        style()->drawPrimitive(Direction > 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown,
                               &Option, &Canvas, this);
    }
}

void TUpDown::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    FPressed = ArrowAt(Event->position().toPoint());
    StepBy(FPressed);
    // One step happens at once and the next after 400 ms; timerEvent restarts the timer at 80 ms
    // for every step after that.
    FRepeat.start(FirstRepeatMs, this);
    update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent *Event)
{
    if (Event->button() != Qt::LeftButton || FPressed == 0)
        return;
    // The timer is stopped before OnMouseUp runs, and a release with no arrow held raises nothing.
    ReleaseArrow();
    if (OnMouseUp)
        OnMouseUp();
}

void TUpDown::timerEvent(QTimerEvent *Event)
{
    if (Event->timerId() != FRepeat.timerId())
        return;
    FRepeat.start(RepeatMs, this);
    StepBy(FPressed);
}

void TUpDown::changeEvent(QEvent *Event)
{
    // A disabled widget receives no mouse release, so without this a held arrow would keep
    // stepping; OnMouseUp is not raised in this case.
    if (Event->type() == QEvent::EnabledChange && !isEnabled())
        ReleaseArrow();
    QWidget::changeEvent(Event);
}

// ---------------------------------------------------------------- TUpDownEdit

TUpDownEdit::TUpDownEdit(QWidget *Parent)
    : QLineEdit(Parent)
    , FUpDown(new TUpDown(this))
{
    FUpDown->setObjectName(QStringLiteral("UpDown"));
    FUpDown->OnMouseUp = [this] { UpDownClick(); };
    // The right margin keeps typed text from running under the arrows.
    setAcceptDrops(false);
    setTextMargins(0, 0, UpDownWidth + UpDownGap, 0);
    // Connected before setText("0") so the position is taken from the text from the start;
    // OnChange is still empty at that point.
    connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
    setText(QStringLiteral("0"));
    UpdateReadOnly();
    UpdateUpDownBounds();
}

void TUpDownEdit::SetMin(int Value)
{
    if (Value == Min())
        return;
    FUpDown->SetMin(Value);
    // Replaces the text even when it showed a typed number outside the range: text "50" with Max
    // 10 becomes "10" once Min changes.
    setText(QString::number(FUpDown->Position()));
}

void TUpDownEdit::SetMax(int Value)
{
    if (Value == Max())
        return;
    FUpDown->SetMax(Value);
    setText(QString::number(FUpDown->Position()));
}

void TUpDownEdit::SetValue(int Value)
{
    FUpDown->SetPosition(Value);
    ShowValue();
}

void TUpDownEdit::ShowValue()
{
    const QString Text = QString::number(Value());
    // Equal text is not set again, so neither Change nor OnChange follows when Value is already
    // shown.
    if (text() != Text)
        setText(Text);
}

void TUpDownEdit::Change()
{
    // With Min 0 and Max 10, typing "25" gives Value 10 while the text stays "25" until ShowValue
    // corrects it; a lone "-" counts as 0.
    FUpDown->SetPosition(FUpDown->Clamp(NumberOfText(text())));
    if (OnChange)
        OnChange(this);
}

void TUpDownEdit::Paste(QClipboard::Mode Mode)
{
    if (isReadOnly())
        return;
    QString Text = QApplication::clipboard()->text(Mode);
    // Clipboard "abc" inserts "0". Text "5" with the cursor at its end and "-3" pasted gives
    // "5-3", which Change reads as 53, since only a leading sign is kept.
    Text.remove(u'\r');
    insert(CleanIntStr(Text));
}

void TUpDownEdit::UpDownClick()
{
    // Runs after every arrow release, so the text catches up with the steps taken while the button
    // was held.
    ShowValue();
    if (isVisible())
        setFocus(Qt::MouseFocusReason);
}

void TUpDownEdit::UpdateUpDownBounds()
{
    QStyleOptionFrame Option;
    initStyleOption(&Option);
    const QRect Client = style()->subElementRect(QStyle::SE_LineEditContents, &Option, this);
    FUpDown->setGeometry(Client.right() + 1 - UpDownWidth, Client.top(), UpDownWidth, Client.height());
    FUpDown->show();
}

void TUpDownEdit::UpdateReadOnly()
{
    // Read-only disables the arrows, which also stops any held arrow through TUpDown::changeEvent.
    FUpDown->setEnabled(!isReadOnly());
    // Input methods could compose any text; a number needs none.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TUpDownEdit::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) {
        Event->accept();
        return;
    }
    // Checked before the character filter so a paste by any platform binding goes through Paste; a
    // read-only edit swallows it.
    if (Event->matches(QKeySequence::Paste)) {
        Paste(QClipboard::Clipboard);
        Event->accept();
        return;
    }
    // Letters, spaces and other printable text are dropped; shortcuts such as Control+A or
    // Control+Z pass to QLineEdit.
    if (!IsShortcut(Event) && !IsAcceptedInput(Event->text())) {
        Event->accept();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TUpDownEdit::focusOutEvent(QFocusEvent *Event)
{
    // A menu popping up leaves the focus where it is.
    if (Event->reason() != Qt::PopupFocusReason)
        ShowValue();
    QLineEdit::focusOutEvent(Event);
}

void TUpDownEdit::resizeEvent(QResizeEvent *Event)
{
    QLineEdit::resizeEvent(Event);
    UpdateUpDownBounds();
}

void TUpDownEdit::changeEvent(QEvent *Event)
{
    QLineEdit::changeEvent(Event);
    switch (Event->type()) {
    case QEvent::ReadOnlyChange:
        UpdateReadOnly();
        break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
        UpdateUpDownBounds();
        break;
    default:
        break;
    }
}

void TUpDownEdit::contextMenuEvent(QContextMenuEvent *Event)
{
    const bool Writable = !isReadOnly();
    const bool Selected = hasSelectedText();
    QMenu Menu(this);
    // A menu of its own so pasting goes through Paste; Copy stays available in a read-only edit.
    Menu.addAction(QStringLiteral("&Rückgängig"), this, &QLineEdit::undo)->setEnabled(Writable && isUndoAvailable());
    Menu.addAction(QStringLiteral("&Wiederherstellen"), this, &QLineEdit::redo)
        ->setEnabled(Writable && isRedoAvailable());
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("&Ausschneiden"), this, &QLineEdit::cut)->setEnabled(Writable && Selected);
    Menu.addAction(QStringLiteral("&Kopieren"), this, &QLineEdit::copy)->setEnabled(Selected);
    const QMimeData *Clip = QApplication::clipboard()->mimeData();
    Menu.addAction(QStringLiteral("&Einfügen"), this, [this] { Paste(QClipboard::Clipboard); })
        ->setEnabled(Writable && Clip && Clip->hasText());
    Menu.addAction(QStringLiteral("&Löschen"), this, &QLineEdit::del)->setEnabled(Writable && Selected);
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("Alles &markieren"), this, &QLineEdit::selectAll)->setEnabled(!text().isEmpty());
    Menu.exec(Event->globalPos());
}

void TUpDownEdit::mouseReleaseEvent(QMouseEvent *Event)
{
    // The middle button pastes the selection where the system has one; it
    // goes through the same reduction as any paste.
    if (Event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(Event->position().toPoint()));
            Paste(QClipboard::Selection);
        }
        Event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
}
