/*
 * Builds the "Eintrag" dialog, one line edit for a folder or file path, and runs it modally
 * through ShowItemForm. The form lives on ShowItemForm's stack, and ItemForm points at it only
 * while it runs.
 */
#include "app/dialogs/ItemDialog.h"

#include "app/dialogs/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TItemForm *ItemForm = nullptr;

TItemForm::TItemForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("ItemForm"));
    setWindowTitle(QStringLiteral("Eintrag"));
    SetDialogFont(this, 13);
    setFixedSize(457, 113);

    Label1 = NewLabel(this, QStringLiteral("Label1"), QStringLiteral("Ordner oder Datei:"));
    Edit1 = NewLineEdit(this, QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    NewOkCancelButtons(this, Button1, Button2);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(Edit1);
    Layout->addStretch(1);
    Layout->addLayout(NewButtonRow(Button1, Button2));
}

bool ShowItemForm(const QString &Title, QString &Path)
{
    TItemForm Form;
    ItemForm = &Form;
    // Declared after Form, so it is destroyed first and clears ItemForm before the form goes away,
    // on every return path.
    const auto Forget = qScopeGuard([] { ItemForm = nullptr; });
    Form.setWindowTitle(Form.windowTitle() + QStringLiteral(" - ") + Title);
    Form.Edit1->setText(Path);
    if (Form.exec() != QDialog::Accepted)
        return false;
    const QString NewPath = Form.Edit1->text();
    // Only a blank check: "   " is rejected, but a path with spaces around it is stored as typed,
    // untrimmed.
    if (NewPath.trimmed().isEmpty())
        return false;
    Path = NewPath;
    return true;
}
