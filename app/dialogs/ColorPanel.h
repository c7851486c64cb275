#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QFrame>
#include <QString>

// A panel with a single border filled with a colour, optionally with a
// centred caption in a text colour of its own. A click with the left button
// (pressed and released on the panel) raises OnClick; the dialogs open
// their colour dialog from it.
class TColorPanel : public QFrame, public TObject {
    Q_OBJECT

public:
    explicit TColorPanel(QWidget *Parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    // Fills the panel with Value and shows its code in a colour that stands
    // out against it.
    void SetCodedColor(TColor Value);

    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    TColor FColor = clBtnFace;
    QString FCaption;
    TColor FFontColor = clWindowText;
    bool FPressed = false;
};

// The code a colour panel shows: "#" and the colour value as stored in
// eight upper-case hexadecimal digits, "#00FFFFFF" for white.
QString ColorCode(TColor Color);
