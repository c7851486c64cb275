#pragma once

#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class TGraphicButton;
class TPaintTable;
class TPopupControl;

// The fourteen colours of the font colour list, as the list holds them:
// "$00BBGGRR" texts, black first.
QStringList FontColorItems();
// The colour an item text stands for: hexadecimal after a "$", else
// decimal; black for a text that is no number.
TColor FontColorOfItem(const QString &Text);

// The font colour picker of the entry editor's tool bar: the swatch
// FontColor, which shows the current colour and opens the colour dialog,
// and the arrow FontColorButton beside it, which drops down the list of
// fourteen colours (PopupControl1) below the picker.
class TFontColorPanel : public QWidget, public TObject {
    Q_OBJECT

public:
    explicit TFontColorPanel(QWidget *Parent = nullptr);

    TPaintTable *FontColor;
    TGraphicButton *FontColorButton;
    TPopupControl *PopupControl1;

    // The swatch colour; setting it repaints the swatch and raises nothing.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // The swatch was clicked: the owner asks for a colour.
    TNotifyEvent OnSwatchClick;
    // A colour was picked from the list.
    std::function<void(TColor Color)> OnListPick;

    // Drops the colour list down below the picker, as wide as the picker.
    void ShowColorList();

private:
    void FontColorClick(TObject *Sender);
    void FontColorPaint();
    void FontColorDrawList(int Index, const QRect &Rect);

    TColor FColor = clBlack;
};
