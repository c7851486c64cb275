#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The program options. They start with their defaults, are read at program
// start, changed by the options dialog's OK and written at program end.
//
// The entry list shows one text line per entry instead of three.
extern bool TodoListSingleLine;
// The face and point size of the entry editor's default text.
extern QString EditFontName;
extern int EditFontSize;
// The date alarm is on; it also announces the entries due tomorrow.
extern bool DateAlarm;
extern bool DateAlarmEx;

// The font sizes the program accepts: in the options dialog, in the editor's
// tool bar and when reading "EditFontSize".
inline constexpr int MinEditFontSize = 1;
inline constexpr int MaxEditFontSize = 96;

// Reads the five options from the options of the program's settings key,
// each keeping its current value when it is not stored (or, for the font
// size, stored outside MinEditFontSize to MaxEditFontSize); WriteOptions
// stores them there.
void ReadOptions();
void WriteOptions();

// The font size typed as Text: its digits (and a leading sign) as a number,
// so that "12pt" gives 12; Previous when that number is not a size from
// MinEditFontSize to MaxEditFontSize.
int FontSizeFromText(const QString &Text, int Previous);

// The options dialog "Optionen". OK copies its controls into the options;
// Cancel leaves them as they were.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget *Parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QCheckBox *TodoListSingleLineCheck;
    QLabel *Label1;
    QComboBox *FontNameCombo;
    QLabel *Label2;
    QComboBox *FontSizeCombo;
    QCheckBox *DateAlarmCheck;
    QCheckBox *DateAlarmExCheck;
    QPushButton *Button1;
    QPushButton *Button2;

    void done(int Result) override;

protected:
    void showEvent(QShowEvent *Event) override;
};

// Copies the options into the dialog's controls, or with ToGlobals the
// controls into the options.
void TransferOptions(TOptionsForm &Form, bool ToGlobals);
// The box for the day before is enabled only while the alarm is ticked, and
// unticked while it is not.
void UpdateDateAlarmEx(TOptionsForm &Form);
