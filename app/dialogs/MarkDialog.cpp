/*
 * Builds the "Markieren" dialog for a word to mark, its colour and its font styles, and converts
 * between the check boxes and the one-byte mark style. ShowMarkForm loads the caller's values,
 * runs the dialog modally and writes them back only on a confirmed, non-blank text. Clicking the
 * colour panel opens the colour dialog, whose choice goes back into the panel through
 * SetPanelColor. MarkForm points at the stack form only while ShowMarkForm runs.
 */
#include "app/dialogs/MarkDialog.h"

#include "app/dialogs/ColorPanel.h"
#include "app/dialogs/DialogParts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TMarkForm *MarkForm = nullptr;

namespace {

// A box drawn in the one font style Style that it stands for.
QCheckBox *NewStyleCheck(QWidget *Parent, const QString &Name, const QString &Caption, quint8 Style)
{
    auto *Check = new QCheckBox(Caption, Parent);
    Check->setObjectName(Name);
    // Each box previews its own style: the bold box is drawn bold, and so on.
    const TMarkStyle Look = MarkStyleOf(Style);
    QFont Font = Check->font();
    Font.setBold(Look.Bold);
    Font.setItalic(Look.Italic);
    Font.setUnderline(Look.Underline);
    Check->setFont(Font);
    return Check;
}

}  // namespace

TMarkStyle MarkStyleOf(quint8 Style)
{
    // For example, Style 5 (msBold | msUnderline) gives Bold and Underline true and Italic false;
    // bits other than the three flags are ignored.
    TMarkStyle Result;
    Result.Bold = (Style & msBold) != 0;
    Result.Italic = (Style & msItalic) != 0;
    Result.Underline = (Style & msUnderline) != 0;
    return Result;
}

TMarkForm::TMarkForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("MarkForm"));
    setWindowTitle(QStringLiteral("Markieren"));
    SetDialogFont(this, 13);
    setFixedSize(457, 229);

    Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Text:"));
    Edit1 = NewLineEdit(this, QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label3 = NewLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Farbe:"));
    Panel1 = new TColorPanel(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(190, 65);
    Panel1->OnClick = [this](TObject *) { Panel1Click(); };
    Label2 = NewLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Stil:"));
    // The numbering does not follow the meaning: CheckBox3 is italic and CheckBox2 is underline,
    // while the grid shows them as bold, italic, underline from top to bottom.
    CheckBox1 = NewStyleCheck(GroupBox1, QStringLiteral("CheckBox1"), QStringLiteral("Fett"), msBold);
    CheckBox3 = NewStyleCheck(GroupBox1, QStringLiteral("CheckBox3"), QStringLiteral("Kursiv"), msItalic);
    CheckBox2 = NewStyleCheck(GroupBox1, QStringLiteral("CheckBox2"), QStringLiteral("Unterstrichen"), msUnderline);
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    NewOkCancelButtons(this, Button1, Button2);

    auto *Group = new QGridLayout(GroupBox1);
    Group->addWidget(Label3, 0, 0);
    // The panel spans grid rows 1 to 3 of the first column, beside the three style boxes.
    Group->addWidget(Panel1, 1, 0, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    Group->addWidget(Label2, 0, 1);
    Group->addWidget(CheckBox1, 1, 1);
    Group->addWidget(CheckBox3, 2, 1);
    Group->addWidget(CheckBox2, 3, 1);
    Group->setColumnStretch(1, 1);
    Group->setHorizontalSpacing(24);
    auto *TextRow = new QHBoxLayout;
    TextRow->addWidget(Label1);
    TextRow->addWidget(Edit1, 1);
    auto *Layout = new QVBoxLayout(this);
    Layout->addLayout(TextRow);
    Layout->addWidget(GroupBox1, 1);
    Layout->addLayout(NewButtonRow(Button1, Button2));
}

void TMarkForm::SetPanelColor(TColor Color)
{
    Panel1->SetCodedColor(Color);
}

quint8 TMarkForm::Style() const
{
    // For example, bold and underline ticked give 1 | 4 = 5; bits that SetStyle ignored are not
    // returned, so a round trip keeps only the three flags.
    quint8 Result = 0;
    if (CheckBox1->isChecked())
        Result |= msBold;
    if (CheckBox3->isChecked())
        Result |= msItalic;
    if (CheckBox2->isChecked())
        Result |= msUnderline;
    return Result;
}

void TMarkForm::SetStyle(quint8 Value)
{
    CheckBox1->setChecked((Value & msBold) != 0);
    CheckBox3->setChecked((Value & msItalic) != 0);
    CheckBox2->setChecked((Value & msUnderline) != 0);
}

void TMarkForm::Panel1Click()
{
    // PickColor gives nothing on cancel, so the panel keeps its colour.
    if (const auto Color = PickColor(ColorDialog1, Panel1->Color()))
        SetPanelColor(*Color);
}

bool ShowMarkForm(QString &Text, TColor &Color, quint8 &Style)
{
    TMarkForm Form;
    MarkForm = &Form;
    // Declared after Form, so MarkForm is cleared before the form is destroyed, whichever return
    // runs.
    const auto Forget = qScopeGuard([] { MarkForm = nullptr; });
    Form.Edit1->setText(Text);
    Form.SetPanelColor(Color);
    Form.SetStyle(Style);
    if (Form.exec() != QDialog::Accepted)
        return false;
    const QString NewText = Form.Edit1->text();
    // A whitespace-only text counts as a cancel; the colour and style chosen are then discarded as
    // well.
    if (NewText.trimmed().isEmpty())
        return false;
    Text = NewText;
    // The panel's colour is read back, so a colour chosen through the panel click is what the
    // caller receives.
    Color = Form.Panel1->Color();
    Style = Form.Style();
    return true;
}
