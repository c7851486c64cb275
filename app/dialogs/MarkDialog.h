#pragma once

#include "app/common/WindowUtils.h"
#include "platform/core/Colors.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QColorDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColorPanel;

// The mark style: one byte holding a set of font styles, a bit each.
enum : quint8 { msBold = 1, msItalic = 2, msUnderline = 4 };

// The font styles of the mark style Style, as marking adds them.
TMarkStyle MarkStyleOf(quint8 Style);

// The mark dialog "Markieren": the word to mark in a body, the colour and
// the font styles to give it.
class TMarkForm : public QDialog {
    Q_OBJECT

public:
    explicit TMarkForm(QWidget *Parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QGroupBox *GroupBox1;
    QLabel *Label3;
    TColorPanel *Panel1;
    QLabel *Label2;
    QCheckBox *CheckBox1;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox2;
    QColorDialog *ColorDialog1;
    QPushButton *Button1;
    QPushButton *Button2;

    // The panel shows Color with its code, in the contrast colour.
    void SetPanelColor(TColor Color);
    // The ticked boxes as a mark style, and the reverse.
    quint8 Style() const;
    void SetStyle(quint8 Value);

private:
    void Panel1Click();
};

// The dialog while ShowMarkForm runs, else null.
extern TMarkForm *MarkForm;

// Shows the mark dialog with Text, Color and Style. True, with Text as
// typed and the colour and style chosen, when the user confirmed with a
// text that is not blank; otherwise false, and the values are untouched.
bool ShowMarkForm(QString &Text, TColor &Color, quint8 &Style);
