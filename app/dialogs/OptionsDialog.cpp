/*
 * Holds the five program options as globals with their defaults, loads and stores them through
 * TFormManager under fixed value names, and provides the "Optionen" dialog that edits them. The
 * dialog fills its controls from the globals each time it is shown by the program and copies them
 * back only when it finishes with Accepted. The font size is checked against MinEditFontSize and
 * MaxEditFontSize both when read and when typed, so the global always stays within that range. The
 * day-before alarm box is tied to the date alarm box.
 */
#include "app/dialogs/OptionsDialog.h"

#include "app/common/WindowUtils.h"
#include "app/dialogs/DialogParts.h"
#include "library/FormManager.h"
#include "library/Utils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

bool TodoListSingleLine = false;
QString EditFontName = QStringLiteral("Courier New");
int EditFontSize = 10;
bool DateAlarm = false;
bool DateAlarmEx = false;

namespace {

const QString SingleLineValue = QStringLiteral("TodoListSingleLine");
const QString FontNameValue = QStringLiteral("EditFontName");
const QString FontSizeValue = QStringLiteral("EditFontSize");
const QString DateAlarmValue = QStringLiteral("DateAlarm");
const QString DateAlarmExValue = QStringLiteral("DateAlarmEx");

// The most rows a combo's drop-down list shows before it scrolls.
constexpr int VisibleComboRows = 10;

QComboBox *NewFreeTextCombo(QWidget *Parent, const QString &Name)
{
    auto *Combo = new QComboBox(Parent);
    Combo->setObjectName(Name);
    Combo->setEditable(true);
    // The combos take free text, but NoInsert keeps typed values out of the lists.
    Combo->setInsertPolicy(QComboBox::NoInsert);
    Combo->setMaxVisibleItems(VisibleComboRows);
    return Combo;
}

QCheckBox *NewCheck(QWidget *Parent, const QString &Name, const QString &Caption)
{
    auto *Check = new QCheckBox(Caption, Parent);
    Check->setObjectName(Name);
    return Check;
}

QPushButton *NewButton(QWidget *Parent, const QString &Name, const QString &Caption)
{
    auto *Button = new QPushButton(Caption, Parent);
    Button->setObjectName(Name);
    // Neither button reacts to Enter as a default button; the dialog ends only when one of them is
    // clicked.
    Button->setAutoDefault(false);
    Button->setDefault(false);
    return Button;
}

}  // namespace

void ReadOptions()
{
    TodoListSingleLine = TFormManager::ReadOption(SingleLineValue, TodoListSingleLine);
    EditFontName = TFormManager::ReadOption(FontNameValue, EditFontName);
    // Read into a local first so an out-of-range stored value, for example 200, leaves the current
    // size in place.
    const int StoredSize = TFormManager::ReadOption(FontSizeValue, EditFontSize);
    if (StoredSize >= MinEditFontSize && StoredSize <= MaxEditFontSize)
        EditFontSize = StoredSize;
    DateAlarm = TFormManager::ReadOption(DateAlarmValue, DateAlarm);
    DateAlarmEx = TFormManager::ReadOption(DateAlarmExValue, DateAlarmEx);
}

void WriteOptions()
{
    TFormManager::WriteOption(SingleLineValue, TodoListSingleLine);
    TFormManager::WriteOption(FontNameValue, EditFontName);
    TFormManager::WriteOption(FontSizeValue, EditFontSize);
    TFormManager::WriteOption(DateAlarmValue, DateAlarm);
    TFormManager::WriteOption(DateAlarmExValue, DateAlarmEx);
}

int FontSizeFromText(const QString &Text, int Previous)
{
    bool Ok = false;
    // For example, "100" parses but lies above 96 and gives Previous, as does text with no digits,
    // where toInt fails.
    const int Size = CleanIntStr(Text).toInt(&Ok);
    return Ok && Size >= MinEditFontSize && Size <= MaxEditFontSize ? Size : Previous;
}

TOptionsForm::TOptionsForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("OptionsForm"));
    setWindowTitle(QStringLiteral("Optionen"));
    SetDialogFont(this, 12);
    setFixedSize(550, 388);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget(PageControl1);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Allgemein"));

    TodoListSingleLineCheck = NewCheck(TabSheet1, QStringLiteral("TodoListSingleLineCheck"),
                                       QStringLiteral("Todoliste einzeilig"));
    Label1 = new QLabel(QStringLiteral("Schriftart:"), TabSheet1);
    Label1->setObjectName(QStringLiteral("Label1"));
    FontNameCombo = NewFreeTextCombo(TabSheet1, QStringLiteral("FontNameCombo"));
    Label2 = new QLabel(QStringLiteral("Schriftgröße:"), TabSheet1);
    Label2->setObjectName(QStringLiteral("Label2"));
    FontSizeCombo = NewFreeTextCombo(TabSheet1, QStringLiteral("FontSizeCombo"));
    FontSizeCombo->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                             QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                             QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("34"), QStringLiteral("48")});
    DateAlarmCheck = NewCheck(TabSheet1, QStringLiteral("DateAlarmCheck"),
                              QStringLiteral("Alarm bei erreichen eines Ausgangsdatums"));
    DateAlarmExCheck = NewCheck(TabSheet1, QStringLiteral("DateAlarmExCheck"),
                                QStringLiteral("Alarm einen Tag vor Ausgangsdatum"));
    Button1 = NewButton(this, QStringLiteral("Button1"), QStringLiteral("Ok"));
    Button2 = NewButton(this, QStringLiteral("Button2"), QStringLiteral("Abbruch"));

    auto *Grid = new QGridLayout(TabSheet1);
    Grid->setContentsMargins(16, 16, 16, 16);
    Grid->setVerticalSpacing(10);
    Grid->addWidget(TodoListSingleLineCheck, 0, 0, 1, 2);
    Grid->addWidget(Label1, 1, 0);
    Grid->addWidget(FontNameCombo, 1, 1);
    Grid->addWidget(Label2, 2, 0);
    Grid->addWidget(FontSizeCombo, 2, 1);
    Grid->addWidget(DateAlarmCheck, 3, 0, 1, 2);
    Grid->addWidget(DateAlarmExCheck, 4, 0, 1, 2);
    Grid->setColumnStretch(1, 1);
    Grid->setRowStretch(5, 1);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(PageControl1, 1);
    Layout->addLayout(NewButtonRow(Button1, Button2));

    // Fills the two combos once, with the options as they are when the form is built; showEvent
    // later overwrites the edit texts.
    InitFontCombosByName(FontNameCombo, FontSizeCombo, EditFontName, EditFontSize);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // clicked fires only on user clicks, not on setChecked, so showEvent has to call
    // UpdateDateAlarmEx itself after loading the options.
    connect(DateAlarmCheck, &QCheckBox::clicked, this, [this] { UpdateDateAlarmEx(*this); });
}

void TOptionsForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Non-spontaneous show events come from show() or exec(); spontaneous ones, such as a restore
    // by the window system, must not reset what the user has already changed.
    if (!Event->spontaneous()) {
        TransferOptions(*this, false);
        // Must come after TransferOptions: with DateAlarm off, a stored DateAlarmEx of true is
        // unticked here and is written as false if the user confirms.
        UpdateDateAlarmEx(*this);
    }
}

void TOptionsForm::done(int Result)
{
    // Every ending passes through done, so this is the single place where confirmed values reach
    // the globals.
    if (Result == QDialog::Accepted)
        TransferOptions(*this, true);
    QDialog::done(Result);
}

void TransferOptions(TOptionsForm &Form, bool ToGlobals)
{
    if (ToGlobals) {
        TodoListSingleLine = Form.TodoListSingleLineCheck->isChecked();
        DateAlarm = Form.DateAlarmCheck->isChecked();
        DateAlarmEx = Form.DateAlarmExCheck->isChecked();
        // The font name is taken as typed, unchecked; only the size is validated.
        EditFontName = Form.FontNameCombo->currentText();
        // An invalid typed size keeps the current global size rather than failing the dialog.
        EditFontSize = FontSizeFromText(Form.FontSizeCombo->currentText(), EditFontSize);
    } else {
        Form.TodoListSingleLineCheck->setChecked(TodoListSingleLine);
        Form.DateAlarmCheck->setChecked(DateAlarm);
        Form.DateAlarmExCheck->setChecked(DateAlarmEx);
        Form.FontNameCombo->setEditText(EditFontName);
        Form.FontSizeCombo->setEditText(QString::number(EditFontSize));
    }
}

void UpdateDateAlarmEx(TOptionsForm &Form)
{
    const bool Alarm = Form.DateAlarmCheck->isChecked();
    Form.DateAlarmExCheck->setEnabled(Alarm);
    if (!Alarm)
        Form.DateAlarmExCheck->setChecked(false);
}
