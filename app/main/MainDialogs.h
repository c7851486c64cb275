#pragma once

#include <QString>

class QWidget;

// The messages, questions and dialogs of the main window, so that tests can
// answer them.
class TMainDialogs {
public:
    // The answers when the data file cannot be saved at closing.
    enum TSaveFailedAnswer { sfRetry, sfKeepOpen, sfCloseWithoutSaving };

    TMainDialogs() = default;
    TMainDialogs(const TMainDialogs &) = delete;
    TMainDialogs &operator=(const TMainDialogs &) = delete;
    virtual ~TMainDialogs();

    virtual void ShowError(QWidget *Owner, const QString &Text) = 0;
    // A plain message: no icon, one OK button.
    virtual void ShowMessage(QWidget *Owner, const QString &Text) = 0;
    // A message with the information icon and one OK button.
    virtual void ShowInformation(QWidget *Owner, const QString &Text) = 0;
    // Yes and No; true for Yes.
    virtual bool Ask(QWidget *Owner, const QString &Text) = 0;
    // Yes and No with the information icon; true for Yes.
    virtual bool AskInformation(QWidget *Owner, const QString &Text) = 0;
    // The save at closing failed with the message Text. A question closed
    // without a button (Escape, a termination signal) keeps the window open.
    virtual TSaveFailedAnswer AskSaveFailed(QWidget *Owner, const QString &Text) = 0;
    // Runs the options dialog; true when it ended with OK (the options have
    // then been taken over).
    virtual bool RunOptions(QWidget *Owner) = 0;
    // A one-line input box starting with Value; true with the answer in
    // Value when the user confirmed.
    virtual bool InputQuery(QWidget *Owner, const QString &Caption, const QString &Prompt, QString &Value) = 0;
    // Lets the user pick an existing data file, starting in Folder; true
    // with its path in FileName.
    virtual bool ExecuteOpenDialog(QWidget *Owner, const QString &Folder, QString &FileName) = 0;
    // Lets the user name the file to save the data under, starting in
    // Folder with the name part of FileName proposed; true with the path in
    // FileName. The user has agreed to replace the chosen file when it
    // exists.
    virtual bool ExecuteSaveDialog(QWidget *Owner, const QString &Folder, QString &FileName) = 0;
};

// The dialogs as the user sees them: message boxes titled with the
// application title that show their texts as plain text, the options
// dialog, an input box and the file dialogs.
class TMessageBoxDialogs : public TMainDialogs {
public:
    void ShowError(QWidget *Owner, const QString &Text) override;
    void ShowMessage(QWidget *Owner, const QString &Text) override;
    void ShowInformation(QWidget *Owner, const QString &Text) override;
    bool Ask(QWidget *Owner, const QString &Text) override;
    bool AskInformation(QWidget *Owner, const QString &Text) override;
    TSaveFailedAnswer AskSaveFailed(QWidget *Owner, const QString &Text) override;
    bool RunOptions(QWidget *Owner) override;
    bool InputQuery(QWidget *Owner, const QString &Caption, const QString &Prompt, QString &Value) override;
    bool ExecuteOpenDialog(QWidget *Owner, const QString &Folder, QString &FileName) override;
    bool ExecuteSaveDialog(QWidget *Owner, const QString &Folder, QString &FileName) override;
};
