/*
 * Small builders for the dialogs: the dialog font, an Ok and a Cancel button wired to accept and
 * reject, named labels and line edits, a button row and colour picking. The widgets are created
 * with the given parent, which owns them; the row layout has no parent.
 */
#include "app/dialogs/DialogParts.h"

#include <QColorDialog>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void SetDialogFont(QDialog *Form, int PixelSize)
{
    QFont FormFont(QStringLiteral("Segoe UI"));
    FormFont.setPixelSize(PixelSize);
    Form->setFont(FormFont);
}

// Button1 is the default button, so Enter accepts the dialog.
void NewOkCancelButtons(QDialog *Form, QPushButton *&Button1, QPushButton *&Button2)
{
    Button1 = new QPushButton(QStringLiteral("Ok"), Form);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), Form);
    Button2->setObjectName(QStringLiteral("Button2"));
    QObject::connect(Button1, &QPushButton::clicked, Form, &QDialog::accept);
    QObject::connect(Button2, &QPushButton::clicked, Form, &QDialog::reject);
}

QLabel *NewLabel(QWidget *Parent, const QString &Name, const QString &Caption)
{
    auto *Label = new QLabel(Caption, Parent);
    Label->setObjectName(Name);
    return Label;
}

QLineEdit *NewLineEdit(QWidget *Parent, const QString &Name)
{
    auto *Edit = new QLineEdit(Parent);
    Edit->setObjectName(Name);
    return Edit;
}

QHBoxLayout *NewButtonRow(QPushButton *Button1, QPushButton *Button2)
{
    // Without a parent: the caller must add the layout to another one or set it on a widget, which
    // then owns it.
    auto *Buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right-hand end of the row.
    Buttons->addStretch(1);
    Buttons->addWidget(Button1);
    Buttons->addWidget(Button2);
    return Buttons;
}

std::optional<TColor> PickColor(QColorDialog *Dialog, TColor Color)
{
    Dialog->setCurrentColor(ColorToQColor(Color));
    // Modal; a cancelled dialog gives no value, and the caller keeps its colour.
    if (Dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return QColorToColor(Dialog->selectedColor());
}
