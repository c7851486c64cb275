#pragma once

#include "platform/core/Colors.h"

#include <QDialog>
#include <QString>

class QColorDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TColorPanel;

// The entry dialog "Todo": an entry's name, its theme and its colour. The
// theme is free text; its list offers the themes of the open data file.
class TThemeForm : public QDialog {
    Q_OBJECT

public:
    explicit TThemeForm(QWidget *Parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QLabel *Label2;
    QComboBox *ComboBox1;
    QLabel *Label3;
    TColorPanel *Panel1;
    QColorDialog *ColorDialog1;
    QPushButton *Button1;
    QPushButton *Button2;
    // Says which mandatory field is still blank after OK.
    QLabel *MissingLabel;

    // Closes the dialog only when name and theme are not blank; otherwise
    // it stays open with what was typed, says what is missing and puts the
    // focus on that field.
    void accept() override;

private:
    // Fills the theme list with the distinct themes of the open data file,
    // sorted, without "Alle".
    void FormCreate();
    // Lets the user pick the panel's colour.
    void Panel1Click();
};

// The dialog while ShowThemeForm runs, else null.
extern TThemeForm *ThemeForm;

// Shows the entry dialog titled "Todo - " + Title with Name, Theme and
// Color. True, with the three values as the user left them (name and theme
// as typed, blanks included), when the user confirmed (which needs a name
// and a theme that are not blank); otherwise false, and the values are
// untouched.
bool ShowThemeForm(const QString &Title, QString &Name, QString &Theme, TColor &Color);
