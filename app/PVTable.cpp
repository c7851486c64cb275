/*
 * Builds the modal "insert table" dialog, which asks for a column count, a row count and a border
 * colour, and runs it through ShowTableForm. The counts use up-down edits limited to 1 to 10. The
 * colour sits in a clickable panel that opens a colour dialog and shows the colour's code in a
 * contrasting font colour. ShowTableForm fills the controls from its arguments, publishes the
 * dialog in TableForm while it runs, and writes the values back only on OK.
 */
#include "app/PVTable.h"

#include "app/PVColorPanel.h"
#include "app/PVWindowUtils.h"
#include "library/UpDownEdit.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Set only while ShowTableForm runs, and null otherwise.
TTableForm *TableForm = nullptr;

namespace {

// A count edit for the table size, ranged 1 to 10 and starting at 1.
TUpDownEdit *NewCountEdit(QWidget *Parent, const QString &Name)
{
    auto *Edit = new TUpDownEdit(Parent);
    Edit->setObjectName(Name);
    Edit->SetMin(1);
    Edit->SetMax(10);
    Edit->SetValue(1);
    Edit->SetStep(1);
    return Edit;
}

QLabel *NewLabel(QWidget *Parent, const QString &Name, const QString &Caption)
{
    auto *Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    return Label;
}

}  // namespace

TTableForm::TTableForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Tabelle einfügen"));
    QFont FormFont(QStringLiteral("Segoe UI"));
    FormFont.setPixelSize(12);
    setFont(FormFont);
    setFixedSize(171, 292);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = NewLabel(GroupBox1, QStringLiteral("Label1"), QStringLiteral("Spalten:"));
    UpDownEdit1 = NewCountEdit(GroupBox1, QStringLiteral("UpDownEdit1"));
    Label1->setBuddy(UpDownEdit1);
    Label2 = NewLabel(GroupBox1, QStringLiteral("Label2"), QStringLiteral("Zeilen:"));
    UpDownEdit2 = NewCountEdit(GroupBox1, QStringLiteral("UpDownEdit2"));
    Label2->setBuddy(UpDownEdit2);
    Label3 = NewLabel(GroupBox1, QStringLiteral("Label3"), QStringLiteral("Rahmenfarbe:"));
    Panel1 = new TColorPanel(GroupBox1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedSize(118, 65);
    // The panel reports clicks through its OnClick callback, not a Qt signal. The captured this
    // stays valid because the panel is a child of the form through GroupBox1.
    Panel1->OnClick = [this](TObject *) { Panel1Click(); };
    // One colour dialog per form, reused on every click.
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *Group = new QVBoxLayout(GroupBox1);
    Group->addWidget(Label1);
    Group->addWidget(UpDownEdit1);
    Group->addWidget(Label2);
    Group->addWidget(UpDownEdit2);
    Group->addWidget(Label3);
    Group->addWidget(Panel1, 0, Qt::AlignLeft);
    Group->addStretch(1);
    auto *Buttons = new QHBoxLayout;
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    auto *Layout = new QVBoxLayout(this);
    // Stretch 1 lets the group box take the spare height above the buttons.
    Layout->addWidget(GroupBox1, 1);
    Layout->addLayout(Buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Keeps fill, caption and font colour in step: the caption shows the colour code, and the
// contrasting font colour keeps that code readable on the fill.
void TTableForm::SetPanelColor(TColor Color)
{
    Panel1->SetColor(Color);
    Panel1->SetCaption(ColorCode(Color));
    Panel1->SetFontColor(GetContrastColor(Color));
}

void TTableForm::Panel1Click()
{
    // Opens the dialog on the panel's current colour; a cancelled dialog leaves the panel
    // unchanged.
    ColorDialog1->setCurrentColor(ColorToQColor(Panel1->Color()));
    if (ColorDialog1->exec() == QDialog::Accepted)
        SetPanelColor(QColorToColor(ColorDialog1->selectedColor()));
}

bool ShowTableForm(int &Columns, int &Rows, TColor &Color)
{
    TTableForm Form;
    TableForm = &Form;
    const auto Forget = qScopeGuard([] { TableForm = nullptr; });
    // The incoming counts go into edits ranged 1 to 10, and on OK the values read back are
    // whatever those edits hold.
    Form.UpDownEdit1->SetValue(Columns);
    Form.UpDownEdit2->SetValue(Rows);
    Form.SetPanelColor(Color);
    if (Form.exec() != QDialog::Accepted)
        return false;
    Columns = Form.UpDownEdit1->Value();
    Rows = Form.UpDownEdit2->Value();
    // The panel holds either the colour passed in or the last colour accepted in the colour
    // dialog.
    Color = Form.Panel1->Color();
    return true;
}
