#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QImage>
#include <QString>
#include <QWidget>

// An owner-drawn push button. It handles the mouse itself: the pressed look
// while the left button is held inside, the hover look, and an optional
// toggle mode in which every click flips Down. The face it draws depends on
// its objectName:
//   "SpeedButton"     attribute button: label column, value column, glyph
//                     and drop-down mark; the caption is split at its first
//                     blank into label and value;
//   "ClearSpeed"      reset button: one centred 16 x 16 cell of the glyph
//                     strip, the first cell when enabled, the second when
//                     disabled;
//   "FontColorButton" the whole glyph centred on the button colour;
// any other name draws nothing. A "&" in the caption marks the accelerator
// (Alt and the letter clicks the button).
class TCustomGraphicButton : public QWidget, public TObject {
    Q_OBJECT

public:
    enum TFrameStyle { fsBevel, fsButton, fsXPButton, fsComboBox, fsDoubleBevel, fsRectangle, fsUpDown };
    enum TLayout { ltGlyphLeft, ltGlyphTop, ltGlyphRight, ltGlyphBottom, ltGlyphCenter };

    explicit TCustomGraphicButton(QWidget *Parent = nullptr);

    TNotifyEvent OnClick;

    // Raises OnClick.
    virtual void Click();

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // A free number for the caller; the attribute buttons keep their value
    // in it.
    int Tag() const { return FTag; }
    void SetTag(int Value) { FTag = Value; }

    // Toggle mode. Switching it off also releases Down.
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // False: the left button neither presses nor clicks.
    bool CanClick() const { return FCanClick; }
    void SetCanClick(bool Value);
    // The pressed state of a toggle button; ignored outside toggle mode.
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    // 1 or 2; other values are ignored.
    int NumGlyph() const { return FNumGlyph; }
    void SetNumGlyph(int Value);

    // The glyph, or glyph strip, that the face draws; the button keeps a
    // copy.
    const QImage &Glyph() const { return FGlyph; }
    void SetGlyph(const QImage &Value);

    // Kept and repainted on change, but not drawn by any face.
    bool StdDisable() const { return FStdDisable; }
    void SetStdDisable(bool Value);
    bool UpDownStyle() const { return FUpDownStyle; }
    void SetUpDownStyle(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    const QImage &SelGlyph() const { return FSelGlyph; }
    void SetSelGlyph(const QImage &Value);
    const QImage &Back() const { return FBack; }
    void SetBack(const QImage &Value);
    const QImage &SelBack() const { return FSelBack; }
    void SetSelBack(const QImage &Value);
    TColor SelectColor() const { return FSelectColor; }
    void SetSelectColor(TColor Value);
    TColor FrameColor() const { return FFrameColor; }
    void SetFrameColor(TColor Value);
    TColor SelectFrameColor() const { return FSelectFrameColor; }
    void SetSelectFrameColor(TColor Value);
    TColor BevelLight() const { return FBevelLight; }
    void SetBevelLight(TColor Value);
    TColor BevelShadow() const { return FBevelShadow; }
    void SetBevelShadow(TColor Value);
    bool Frame() const { return FFrame; }
    void SetFrame(bool Value);
    TFrameStyle FrameStyle() const { return FFrameStyle; }
    void SetFrameStyle(TFrameStyle Value);
    TColor ButtonLight() const { return FButtonLight; }
    void SetButtonLight(TColor Value);
    TColor ButtonShadow() const { return FButtonShadow; }
    void SetButtonShadow(TColor Value);
    bool ButtonGradient() const { return FButtonGradient; }
    void SetButtonGradient(bool Value);
    TLayout Layout() const { return FLayout; }
    void SetLayout(TLayout Value);
    bool ShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);

protected:
    bool event(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    // Shows the face at once with the given look.
    void DrawButton(bool Selected);
    // Repaints with the look of the Down state.
    void Invalidate();
    template <typename T>
    void SetStored(T &Field, const T &Value);
    void UpdateAccelerator();

    void DrawAttributeFace(QPainter &Canvas, bool Selected);
    void DrawResetFace(QPainter &Canvas, bool Selected);
    void DrawColorFace(QPainter &Canvas);

    QString FCaption;
    TColor FColor = clBtnFace;
    int FTag = 0;
    int FShortcutId = 0;

    bool FAllowAllUp = false;
    bool FStdDisable = true;
    bool FCanClick = true;
    bool FDown = false;
    bool FUpDownStyle = true;
    bool FTransparent = true;
    int FNumGlyph = 1;
    QImage FGlyph;
    QImage FSelGlyph;
    QImage FBack;
    QImage FSelBack;
    TColor FSelectColor = clBtnFace;
    TColor FFrameColor = clBlack;
    TColor FSelectFrameColor = clWhite;
    TColor FBevelLight = clBtnHighlight;
    TColor FBevelShadow = clBtnShadow;
    bool FFrame = true;
    TFrameStyle FFrameStyle = fsBevel;
    TColor FButtonLight = 0xAAFFFF;
    TColor FButtonShadow = 0x55DFFF;
    bool FButtonGradient = false;
    TLayout FLayout = ltGlyphLeft;
    bool FShowCaption = true;

    // The left button went down on the button and is still held.
    bool MouseClick = false;
    // The pointer is inside while MouseClick: the pressed look is shown.
    bool SelectFlag = false;
    // The look the next paint shows.
    bool FSelected = false;
    // Width of the attribute face's label column, measured once on its
    // first drawing; -1 until then.
    int HorzOrientation = -1;
};

// The button as the forms place it.
class TGraphicButton : public TCustomGraphicButton {
    Q_OBJECT

public:
    using TCustomGraphicButton::TCustomGraphicButton;
};
