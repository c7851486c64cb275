#pragma once

#include <QString>

class QWidget;

// The messages and questions of the main window, so that tests can answer
// them.
class TMainDialogs {
public:
    // The answers when the data file cannot be saved at closing.
    enum TSaveFailedAnswer { sfRetry, sfKeepOpen, sfCloseWithoutSaving };

    TMainDialogs() = default;
    TMainDialogs(const TMainDialogs &) = delete;
    TMainDialogs &operator=(const TMainDialogs &) = delete;
    virtual ~TMainDialogs();

    virtual void ShowError(QWidget *Owner, const QString &Text) = 0;
    // Yes and No; true for Yes.
    virtual bool Ask(QWidget *Owner, const QString &Text) = 0;
    // The save at closing failed with the message Text.
    virtual TSaveFailedAnswer AskSaveFailed(QWidget *Owner, const QString &Text) = 0;
    // Runs the options dialog; true when it ended with OK (the options have
    // then been taken over).
    virtual bool RunOptions(QWidget *Owner) = 0;
};

// The dialogs as the user sees them: message boxes titled with the
// application title, and the options dialog.
class TMessageBoxDialogs : public TMainDialogs {
public:
    void ShowError(QWidget *Owner, const QString &Text) override;
    bool Ask(QWidget *Owner, const QString &Text) override;
    TSaveFailedAnswer AskSaveFailed(QWidget *Owner, const QString &Text) override;
    bool RunOptions(QWidget *Owner) override;
};
