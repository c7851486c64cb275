#pragma once

#include "app/editor/EditDialogs.h"
#include "common/PluginFolders.h"
#include "common/QtPrinters.h"
#include "platform/plugins/PrintService.h"

#include <QStringList>

#include <deque>
#include <ostream>

// Answers the entry editor's dialogs as a test tells it to and notes what
// it was asked.
class TFakeEditDialogs : public TEditDialogs {
public:
    // The file dialogs give FileName and, when not 0, FilterAnswer; false
    // when FileName is empty (cancelled).
    QString FileName;
    int FilterAnswer = 0;
    // What the last file dialog was started with.
    int AskedFilter = 0;
    QString AskedDir;
    QStringList AskedFilters;

    // The answers to the yes/no questions, in turn; No when none is left.
    std::deque<bool> Answers;
    QStringList Questions;

    // Printing goes to this PDF file; empty cancels.
    QString PdfFile;
    QString PrintedDocName;

    // Colour and font dialogs: the choice, or cancelled when invalid.
    QColor ColorAnswer;
    QColor AskedColor;
    bool FontAnswered = false;
    QFont FontAnswer;

    bool OpenFileName(QWidget *, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                      QString &Name) override
    {
        return FileDialog(Filters, FilterIndex, Dir, Name);
    }

    bool SaveFileName(QWidget *, const QStringList &Filters, int &FilterIndex, const QString &Dir,
                      QString &Name) override
    {
        return FileDialog(Filters, FilterIndex, Dir, Name);
    }

    bool Confirm(QWidget *, const QString &Question) override
    {
        Questions.append(Question);
        if (Answers.empty())
            return false;
        const bool Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    }

    bool SetUpPrinter(QWidget *, TPrinter &Printer) override
    {
        if (PdfFile.isEmpty())
            return false;
        Printer.SetPdfFile(PdfFile);
        return true;
    }

    bool ChooseColor(QWidget *, QColor &Color) override
    {
        AskedColor = Color;
        if (!ColorAnswer.isValid())
            return false;
        Color = ColorAnswer;
        return true;
    }

    bool ChooseFont(QWidget *, QFont &Font) override
    {
        if (FontAnswered)
            Font = FontAnswer;
        return FontAnswered;
    }

private:
    bool FileDialog(const QStringList &Filters, int &FilterIndex, const QString &Dir, QString &Name)
    {
        AskedFilters = Filters;
        AskedFilter = FilterIndex;
        AskedDir = Dir;
        if (FileName.isEmpty())
            return false;
        Name = FileName;
        if (FilterAnswer != 0)
            FilterIndex = FilterAnswer;
        return true;
    }
};
