#pragma once

#include "app/main/BodySearch.h"
#include "platform/core/Classes.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modeless find dialog "Suchen", or with Replacing the replace dialog
// "Ersetzen": the text to find (and its replacement), whole word and match
// case. The search always runs forward, so there is no direction choice.
class TFindReplaceDialog : public QDialog {
    Q_OBJECT

public:
    TFindReplaceDialog(QWidget *Parent, bool Replacing);

    QLabel *FindLabel;
    QLineEdit *FindEdit;
    QLabel *ReplaceLabel;
    QLineEdit *ReplaceEdit;
    QCheckBox *WholeWordBox;
    QCheckBox *MatchCaseBox;
    QPushButton *FindButton;
    QPushButton *ReplaceButton;
    QPushButton *ReplaceAllButton;
    QPushButton *CancelButton;

    bool Replacing() const { return FReplacing; }
    QString FindText() const;
    QString ReplaceText() const;
    TSearchTypes SearchTypes() const;
    // Whether the last replace asked for every occurrence.
    bool ReplaceAll() const { return FReplaceAll; }

    // Raised when the dialog is shown, when it closes, on "Weitersuchen"
    // and on "Ersetzen" or "Alle ersetzen".
    std::function<void()> OnShow;
    std::function<void()> OnClose;
    std::function<void()> OnFind;
    std::function<void()> OnReplace;

protected:
    void showEvent(QShowEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    void UpdateButtons();
    void Replace(bool All);

    bool FReplacing;
    bool FReplaceAll = false;
};
