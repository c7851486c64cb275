#pragma once

#include "platform/core/Classes.h"

#include <QBasicTimer>
#include <QClipboard>
#include <QLineEdit>
#include <QWidget>

#include <functional>

// A vertical pair of arrow buttons that steps a number of its own within
// Min .. Max. Holding an arrow down steps again and again; OnMouseUp tells
// when the left button is let go.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    explicit TUpDown(QWidget *Parent = nullptr);

    // The range. The position is kept inside it: narrowing the range moves
    // the position onto its nearer end.
    int Min() const { return FMin; }
    void SetMin(int Value);
    int Max() const { return FMax; }
    void SetMax(int Value);
    // Limited to Min .. Max.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // The amount of one step.
    int Increment() const { return FIncrement; }
    void SetIncrement(int Value) { FIncrement = Value; }

    // Value limited to Min .. Max (Min wins when Min > Max).
    int Clamp(qint64 Value) const;

    std::function<void()> OnMouseUp;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void timerEvent(QTimerEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    // +1 for the upper arrow, -1 for the lower one.
    int ArrowAt(const QPoint &Pos) const;
    void StepBy(int Direction);
    void ReleaseArrow();

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FIncrement = 1;
    // The arrow held down: +1, -1, or 0 for none.
    int FPressed = 0;
    QBasicTimer FRepeat;
};

// A one-line edit for a whole number, with arrows inside its right edge.
// Only digits and signs can be typed; pasted text is reduced to a number.
// The number, Value, is always within Min .. Max, while the text may show a
// typed number outside the range until the focus leaves the edit: then the
// text is corrected to Value. Any number too long to be a 32-bit integer
// counts as the nearer end of the range. The Up and Down keys do nothing.
class TUpDownEdit : public QLineEdit, public TObject {
    Q_OBJECT

public:
    // Range 0 .. 10, Value 0, Step 1, text "0".
    explicit TUpDownEdit(QWidget *Parent = nullptr);

    // A changed bound is applied and the text shows Value again.
    int Min() const { return FUpDown->Min(); }
    void SetMin(int Value);
    int Max() const { return FUpDown->Max(); }
    void SetMax(int Value);
    // Setting limits the number to the range and shows it as the text.
    int Value() const { return FUpDown->Position(); }
    void SetValue(int Value);
    // The amount an arrow click adds or takes away.
    int Step() const { return FUpDown->Increment(); }
    void SetStep(int Value) { FUpDown->SetIncrement(Value); }

    // Raised after every change of the text, typed or set.
    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void contextMenuEvent(QContextMenuEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    void Change();
    // Replaces the selection by the clipboard's text reduced to a number.
    void Paste(QClipboard::Mode Mode);
    void UpDownClick();
    // Shows Value as the text, unless the text shows it already.
    void ShowValue();
    void UpdateUpDownBounds();
    void UpdateReadOnly();

    TUpDown *FUpDown;
};
