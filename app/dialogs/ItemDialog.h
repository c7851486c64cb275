#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The document dialog "Eintrag": one document path of an entry, a folder or
// a file.
class TItemForm : public QDialog {
    Q_OBJECT

public:
    explicit TItemForm(QWidget *Parent = nullptr);

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button2;
};

// The dialog while ShowItemForm runs, else null.
extern TItemForm *ItemForm;

// Shows the document dialog titled "Eintrag - " + Title with Path. True,
// with Path as typed, when the user confirmed with a path that is not
// blank; otherwise false, and Path is untouched.
bool ShowItemForm(const QString &Title, QString &Path);
