#pragma once

#include "platform/core/Colors.h"

#include <optional>

class QColorDialog;
class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QString;
class QWidget;

// The pieces the small entry dialogs are built from.

// Gives Form the dialogs' font, Segoe UI at PixelSize pixels.
void SetDialogFont(QDialog *Form, int PixelSize);

// A label with the caption Caption and an edit line, each named as given.
QLabel *NewLabel(QWidget *Parent, const QString &Name, const QString &Caption);
QLineEdit *NewLineEdit(QWidget *Parent, const QString &Name);

// Creates the dialog's "Ok" button Button1, the default that accepts, and
// its "Abbruch" button Button2 that rejects.
void NewOkCancelButtons(QDialog *Form, QPushButton *&Button1, QPushButton *&Button2);

// A row with the two buttons at its right end.
QHBoxLayout *NewButtonRow(QPushButton *Button1, QPushButton *Button2);

// Runs Dialog starting from Color; the colour chosen, none when cancelled.
std::optional<TColor> PickColor(QColorDialog *Dialog, TColor Color);
