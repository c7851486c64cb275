#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QWidget;
class TPrinter;

// The questions and dialogs through which the entry editor asks the user.
// The frame holds one; tests give it their own answers.
class TEditDialogs {
public:
    virtual ~TEditDialogs();

    // A file name to import or export. Filters are "Text Files (*.txt)"
    // patterns; FilterIndex counts from 1 and comes back as the filter the
    // user chose. Dir is the folder to start in (empty: the dialog's own
    // choice). False when cancelled. The export dialog asks nothing about
    // existing files: the caller asks about the name it will really write.
    virtual bool OpenFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                              QString &FileName) = 0;
    virtual bool SaveFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                              QString &FileName) = 0;
    // A yes/no question; true for Yes.
    virtual bool Confirm(QWidget *Parent, const QString &Question) = 0;
    // Lets the user choose and set up a printer; false when cancelled.
    virtual bool SetUpPrinter(QWidget *Parent, TPrinter &Printer) = 0;
    // Colour and font dialogs starting with Color or Font; false when
    // cancelled.
    virtual bool ChooseColor(QWidget *Parent, QColor &Color) = 0;
    virtual bool ChooseFont(QWidget *Parent, QFont &Font) = 0;
};

// The program's dialogs: Qt's file, print, colour and font dialogs and the
// yes/no question box with the application's title.
class TStandardEditDialogs : public TEditDialogs {
public:
    bool OpenFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                      QString &FileName) override;
    bool SaveFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                      QString &FileName) override;
    bool Confirm(QWidget *Parent, const QString &Question) override;
    bool SetUpPrinter(QWidget *Parent, TPrinter &Printer) override;
    bool ChooseColor(QWidget *Parent, QColor &Color) override;
    bool ChooseFont(QWidget *Parent, QFont &Font) override;
};
