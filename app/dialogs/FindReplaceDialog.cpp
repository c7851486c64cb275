/*
 * Implements the modeless find and replace dialog, which reports user actions only through the
 * OnShow, OnClose, OnFind and OnReplace callbacks and leaves the actual searching to their owner.
 * The owner reads FindText, ReplaceText, SearchTypes and ReplaceAll from inside those callbacks.
 * One constructor builds both variants, hiding the replacement row and the two replace buttons
 * unless Replacing is set. The find and replace buttons stay disabled while the search field is
 * empty.
 */
#include "app/dialogs/FindReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(QWidget *Parent, bool Replacing)
    : QDialog(Parent), FReplacing(Replacing)
{
    setObjectName(Replacing ? QStringLiteral("ReplaceDialog1") : QStringLiteral("FindDialog1"));
    setWindowTitle(Replacing ? QStringLiteral("Ersetzen") : QStringLiteral("Suchen"));
    setModal(false);

    FindLabel = new QLabel(QStringLiteral("Suchen &nach:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindLabel->setBuddy(FindEdit);
    ReplaceLabel = new QLabel(QStringLiteral("Ersetzen &durch:"), this);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceLabel->setBuddy(ReplaceEdit);
    WholeWordBox = new QCheckBox(QStringLiteral("Nur &ganzes Wort suchen"), this);
    MatchCaseBox = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung beachten"), this);
    FindButton = new QPushButton(QStringLiteral("&Weitersuchen"), this);
    FindButton->setDefault(true);
    ReplaceButton = new QPushButton(QStringLiteral("&Ersetzen"), this);
    ReplaceAllButton = new QPushButton(QStringLiteral("&Alle ersetzen"), this);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    // The replace widgets stay in the layout even when hidden; Qt gives invisible widgets no
    // space, so the find dialog shows no empty row.
    ReplaceLabel->setVisible(Replacing);
    ReplaceEdit->setVisible(Replacing);
    ReplaceButton->setVisible(Replacing);
    ReplaceAllButton->setVisible(Replacing);

    auto *Fields = new QGridLayout;
    Fields->addWidget(FindLabel, 0, 0);
    Fields->addWidget(FindEdit, 0, 1);
    Fields->addWidget(ReplaceLabel, 1, 0);
    Fields->addWidget(ReplaceEdit, 1, 1);
    auto *Left = new QVBoxLayout;
    Left->addLayout(Fields);
    Left->addWidget(WholeWordBox);
    Left->addWidget(MatchCaseBox);
    Left->addStretch(1);
    auto *Buttons = new QVBoxLayout;
    for (QPushButton *Button : {FindButton, ReplaceButton, ReplaceAllButton, CancelButton})
        Buttons->addWidget(Button);
    Buttons->addStretch(1);
    auto *Layout = new QHBoxLayout(this);
    Layout->addLayout(Left, 1);
    Layout->addLayout(Buttons);
    setMinimumWidth(Replacing ? 420 : 400);

    // Any text change re-evaluates the buttons, whether the user types or the owner calls setText.
    connect(FindEdit, &QLineEdit::textChanged, this, &TFindReplaceDialog::UpdateButtons);
    connect(FindButton, &QPushButton::clicked, this, [this] {
        // Checked again here so OnFind never runs with an empty search text, even if the button is
        // triggered while disabled by some other path.
        if (OnFind && !FindText().isEmpty())
            OnFind();
    });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { Replace(false); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { Replace(true); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    // Run once at the end because the field starts empty, so all three action buttons begin
    // disabled.
    UpdateButtons();
}

QString TFindReplaceDialog::FindText() const
{
    return FindEdit->text();
}

QString TFindReplaceDialog::ReplaceText() const
{
    return ReplaceEdit->text();
}

TSearchTypes TFindReplaceDialog::SearchTypes() const
{
    return {WholeWordBox->isChecked(), MatchCaseBox->isChecked()};
}

void TFindReplaceDialog::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // OnShow runs before the focus moves, so the owner can fill FindEdit first and still have its
    // text selected.
    if (OnShow)
        OnShow();
    FindEdit->setFocus();
    // Selecting the previous search text lets the next keystroke replace it.
    FindEdit->selectAll();
}

void TFindReplaceDialog::hideEvent(QHideEvent *Event)
{
    // Runs on every hide, so closing by Abbrechen, by Escape or by the window's close button all
    // reach OnClose.
    QDialog::hideEvent(Event);
    if (OnClose)
        OnClose();
}

void TFindReplaceDialog::UpdateButtons()
{
    const bool HasText = !FindText().isEmpty();
    FindButton->setEnabled(HasText);
    ReplaceButton->setEnabled(HasText);
    ReplaceAllButton->setEnabled(HasText);
}

void TFindReplaceDialog::Replace(bool All)
{
    if (FindText().isEmpty())
        return;
    // Stored before the callback so the handler can read it through ReplaceAll(); a plain replace
    // resets it to false.
    FReplaceAll = All;
    if (OnReplace)
        OnReplace();
}
