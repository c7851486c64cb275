#pragma once

#include <QMessageBox>

// A message box of the program: titled with the application title, its
// text shown exactly as written. Qt would guess mark-up in a text such as a
// user's entry name "<b>Müller</b>" or "<img src=…>" and show it altered or
// load a file; here the text is always plain.
class TMessageBox : public QMessageBox {
    Q_OBJECT

public:
    TMessageBox(Icon BoxIcon, const QString &Text, StandardButtons Buttons, QWidget *Owner);
};

// Shows a TMessageBox modally and gives the button the user chose.
QMessageBox::StandardButton ShowMessageBox(QWidget *Owner, QMessageBox::Icon Icon, const QString &Text,
                                           QMessageBox::StandardButtons Buttons = QMessageBox::Ok);
