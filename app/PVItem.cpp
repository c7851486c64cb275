/*
 * Builds the fixed-size dialog that edits one folder or file path, and runs it modally through a
 * single call. ShowItemForm creates the dialog on the stack and publishes it in the global
 * ItemForm while it runs. It writes the edited text back only when the user confirms with an entry
 * that is not blank.
 */
#include "app/PVItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// Points to the dialog only while ShowItemForm runs, and is null otherwise.
TItemForm *ItemForm = nullptr;

TItemForm::TItemForm(QWidget *Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("ItemForm"));
    setWindowTitle(QStringLiteral("Eintrag"));
    QFont FormFont(QStringLiteral("Segoe UI"));
    FormFont.setPixelSize(13);
    setFont(FormFont);
    setFixedSize(457, 113);

    Label1 = new QLabel(QStringLiteral("Ordner oder Datei:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Makes Enter accept the dialog.
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(Edit1);
    Layout->addStretch(1);
    Layout->addLayout(Buttons);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

bool ShowItemForm(const QString &Title, QString &Path)
{
    TItemForm Form;
    ItemForm = &Form;
    // Clears ItemForm on every return path, so it never points at the destroyed stack dialog.
    const auto Forget = qScopeGuard([] { ItemForm = nullptr; });
    Form.setWindowTitle(Form.windowTitle() + QStringLiteral(" - ") + Title);
    Form.Edit1->setText(Path);
    if (Form.exec() != QDialog::Accepted)
        return false;
    const QString NewPath = Form.Edit1->text();
    // A blank or whitespace-only entry counts as cancelled, and Path keeps its old value; for
    // example, "  " returns false.
    if (NewPath.trimmed().isEmpty())
        return false;
    // The untrimmed text is stored, so blanks around a non-blank entry are kept.
    Path = NewPath;
    return true;
}
