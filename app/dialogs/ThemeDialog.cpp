#include "app/dialogs/ThemeDialog.h"

#include "app/dialogs/ColorPanel.h"
#include "app/dialogs/DialogParts.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TThemeForm *ThemeForm = nullptr;

TThemeForm::TThemeForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("ThemeForm"));
    setWindowTitle(QStringLiteral("Todo"));
    SetDialogFont(this, 13);
    setFixedSize(457, 169);

    Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Name:"));
    Edit1 = NewLineEdit(this, QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Label2 = NewLabel(this, QStringLiteral("Label2"), QStringLiteral("Thema:"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Typed themes are used as they are but never added to the list.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    Label2->setBuddy(ComboBox1);
    Label3 = NewLabel(this, QStringLiteral("Label3"), QStringLiteral("Farbe"));
    Panel1 = new TColorPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(26, 25);
    Panel1->OnClick = [this](TObject *) { Panel1Click(); };
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    NewOkCancelButtons(this, Button1, Button2);
    MissingLabel = new QLabel(this);
    MissingLabel->setObjectName(QStringLiteral("MissingLabel"));
    QPalette Warning = MissingLabel->palette();
    // The hint is drawn in red; it stays empty until accept finds a blank field.
    Warning.setColor(QPalette::WindowText, ColorToQColor(clRed));
    MissingLabel->setPalette(Warning);

    auto *Fields = new QGridLayout;
    Fields->addWidget(Label1, 0, 0);
    Fields->addWidget(Edit1, 0, 1);
    Fields->addWidget(Label2, 1, 0);
    Fields->addWidget(ComboBox1, 1, 1);
    Fields->addWidget(Label3, 2, 0);
    Fields->addWidget(Panel1, 2, 1, Qt::AlignLeft);
    Fields->addWidget(MissingLabel, 3, 0, 1, 2);
    Fields->setColumnStretch(1, 1);
    auto *Layout = new QVBoxLayout(this);
    Layout->addLayout(Fields);
    Layout->addStretch(1);
    Layout->addLayout(NewButtonRow(Button1, Button2));
    // Called last, after ComboBox1 exists, because it fills that combo.
    FormCreate();
}

void TThemeForm::FormCreate()
{
    // Without ThemeItems the combo simply stays empty, and the user can still type a theme.
    if (!ThemeItems)
        return;
    TMemoryRowList Themes;
    ThemeItems->GetThemeNames(Themes, false);
    ComboBox1->addItems(Themes.Rows().ToStringList());
}

void TThemeForm::accept()
{
    QWidget *Blank = nullptr;
    // Fields are checked in order, so only the first blank one is reported; whitespace-only text
    // counts as blank.
    if (Edit1->text().trimmed().isEmpty()) {
        MissingLabel->setText(QStringLiteral("Bitte geben Sie einen Namen ein."));
        Blank = Edit1;
    } else if (ComboBox1->currentText().trimmed().isEmpty()) {
        MissingLabel->setText(QStringLiteral("Bitte geben Sie ein Thema ein."));
        Blank = ComboBox1;
    }
    if (Blank) {
        Blank->setFocus(Qt::OtherFocusReason);
        // Returning without calling the base accept keeps the dialog open for correction.
        return;
    }
    // Cleared so a hint left from an earlier failed attempt is gone before the dialog closes.
    MissingLabel->clear();
    QDialog::accept();
}

void TThemeForm::Panel1Click()
{
    // Unlike the mark and table dialogs, the chosen colour goes straight to SetColor; nothing
    // changes on cancel.
    if (const auto Color = PickColor(ColorDialog1, Panel1->Color()))
        Panel1->SetColor(*Color);
}

bool ShowThemeForm(const QString &Title, QString &Name, QString &Theme, TColor &Color)
{
    TThemeForm Form;
    ThemeForm = &Form;
    // Declared after Form, so ThemeForm is cleared before the form is destroyed on either return.
    const auto Forget = qScopeGuard([] { ThemeForm = nullptr; });
    Form.setWindowTitle(Form.windowTitle() + QStringLiteral(" - ") + Title);
    Form.Edit1->setText(Name);
    Form.ComboBox1->setEditText(Theme);
    Form.Panel1->SetColor(Color);
    if (Form.exec() != QDialog::Accepted)
        return false;
    // accept has already ensured both texts are non-blank; they are returned as typed, untrimmed.
    Name = Form.Edit1->text();
    Theme = Form.ComboBox1->currentText();
    Color = Form.Panel1->Color();
    return true;
}
