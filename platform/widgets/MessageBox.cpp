/*
 * Builds the program's message box, with the application title and plain text, and runs it
 * modally.
 */
#include "platform/widgets/MessageBox.h"

#include "platform/core/ApplicationTitle.h"

TMessageBox::TMessageBox(Icon BoxIcon, const QString &Text, StandardButtons Buttons, QWidget *Owner)
    : QMessageBox(BoxIcon, ApplicationTitle(), QString(), Buttons, Owner)
{
    setTextFormat(Qt::PlainText);
    setText(Text);
}

QMessageBox::StandardButton ShowMessageBox(QWidget *Owner, QMessageBox::Icon Icon, const QString &Text,
                                           QMessageBox::StandardButtons Buttons)
{
    TMessageBox Box(Icon, Text, Buttons, Owner);
    // exec returns the chosen standard button's value as an int.
    return static_cast<QMessageBox::StandardButton>(Box.exec());
}
