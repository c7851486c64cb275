/*
 * Builds the "Tabelle einfügen" dialog for a table's column count, row count and border colour,
 * and runs it modally through ShowTableForm. Both counts use up-down edits limited to 1 to 10, and
 * the border colour is chosen by clicking the panel, which opens the colour dialog. The dialog's
 * width is computed from its title so the caption fits the title bar. TableForm points at the
 * stack form only while ShowTableForm runs.
 */
#include "app/dialogs/TableDialog.h"

#include "app/dialogs/ColorPanel.h"
#include "app/dialogs/DialogParts.h"
#include "library/UpDownEdit.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

TTableForm *TableForm = nullptr;

namespace {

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

// The client width that shows Title whole in a window manager's title bar:
// the title in a bold title font a quarter larger than the application's,
// beside room for the window icon and three buttons as high as the bar.
int TitleBarWidth(const QString &Title)
{
    QFont Font = QApplication::font();
    Font.setBold(true);
    // Point size, not pixel size, so the 1.25 factor applies to the application's point-based
    // default font.
    Font.setPointSizeF(Font.pointSizeF() * 1.25);
    const QFontMetrics Metrics(Font);
    // Each title-bar button is taken as the font height plus 12 pixels; the result counts four of
    // them, three buttons and the icon.
    const int Button = Metrics.height() + 12;
    // For example, a title 150 pixels wide in a font 20 pixels high gives 150 + 4 * 32 = 278.
    return Metrics.horizontalAdvance(Title) + 4 * Button;
}

}  // namespace

TTableForm::TTableForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("TableForm"));
    setWindowTitle(QStringLiteral("Tabelle einfügen"));
    SetDialogFont(this, 12);
    // The width is never below 171 pixels, even for a short title; the height is fixed at 292.
    setFixedSize(std::max(171, TitleBarWidth(windowTitle())), 292);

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
    Panel1->OnClick = [this](TObject *) { Panel1Click(); };
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    NewOkCancelButtons(this, Button1, Button2);

    auto *Group = new QVBoxLayout(GroupBox1);
    Group->addWidget(Label1);
    Group->addWidget(UpDownEdit1);
    Group->addWidget(Label2);
    Group->addWidget(UpDownEdit2);
    Group->addWidget(Label3);
    Group->addWidget(Panel1, 0, Qt::AlignLeft);
    Group->addStretch(1);
    // A plain row without a stretch, so unlike NewButtonRow the two buttons share the dialog's
    // width.
    auto *Buttons = new QHBoxLayout;
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(GroupBox1, 1);
    Layout->addLayout(Buttons);
}

void TTableForm::SetPanelColor(TColor Color)
{
    Panel1->SetCodedColor(Color);
}

void TTableForm::Panel1Click()
{
    // A cancelled colour dialog leaves the panel unchanged.
    if (const auto Color = PickColor(ColorDialog1, Panel1->Color()))
        SetPanelColor(*Color);
}

bool ShowTableForm(int &Columns, int &Rows, TColor &Color)
{
    TTableForm Form;
    TableForm = &Form;
    // Declared after Form, so TableForm is cleared before the form is destroyed on either return.
    const auto Forget = qScopeGuard([] { TableForm = nullptr; });
    Form.UpDownEdit1->SetValue(Columns);
    Form.UpDownEdit2->SetValue(Rows);
    Form.SetPanelColor(Color);
    if (Form.exec() != QDialog::Accepted)
        return false;
    // Read back through Value(), so the caller receives what the up-down edits hold within their 1
    // to 10 limits.
    Columns = Form.UpDownEdit1->Value();
    Rows = Form.UpDownEdit2->Value();
    Color = Form.Panel1->Color();
    return true;
}
