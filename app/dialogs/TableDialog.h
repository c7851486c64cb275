#pragma once

#include "platform/core/Colors.h"

#include <QDialog>

class QColorDialog;
class QGroupBox;
class QLabel;
class QPushButton;
class TColorPanel;
class TUpDownEdit;

// The table dialog "Tabelle einfügen": the columns, the rows (1 to 10 each)
// and the border colour of a table to insert into a body. It is 292 pixels
// high and wide enough for its title in the title bar.
class TTableForm : public QDialog {
    Q_OBJECT

public:
    explicit TTableForm(QWidget *Parent = nullptr);

    QGroupBox *GroupBox1;
    QLabel *Label1;
    TUpDownEdit *UpDownEdit1;
    QLabel *Label2;
    TUpDownEdit *UpDownEdit2;
    QLabel *Label3;
    TColorPanel *Panel1;
    QColorDialog *ColorDialog1;
    QPushButton *Button1;
    QPushButton *Button2;

    // The panel shows Color with its code, in the contrast colour.
    void SetPanelColor(TColor Color);

private:
    void Panel1Click();
};

// The dialog while ShowTableForm runs, else null.
extern TTableForm *TableForm;

// Shows the table dialog with Columns, Rows (each limited to 1 .. 10) and
// the border Color. True, with the values the user chose, when confirmed;
// otherwise false, and the values are untouched.
bool ShowTableForm(int &Columns, int &Rows, TColor &Color);
