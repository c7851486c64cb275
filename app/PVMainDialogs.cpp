/*
 * Implements the main window's messages and questions as real Qt message boxes, each titled with
 * the application title and modal to Owner. The save-failure question maps its three custom
 * buttons back to the abstract answers. The options call runs the options dialog and reports
 * whether it ended with OK.
 */
#include "app/PVMainDialogs.h"

#include "app/PVOptions.h"
#include "library/Utils.h"
#include "platform/ApplicationTitle.h"

#include <QMessageBox>
#include <QPushButton>

TMainDialogs::~TMainDialogs() = default;

void TMessageBoxDialogs::ShowError(QWidget *Owner, const QString &Text)
{
    QMessageBox Box(QMessageBox::Critical, ApplicationTitle(), Text, QMessageBox::Ok, Owner);
    Box.exec();
}

bool TMessageBoxDialogs::Ask(QWidget *Owner, const QString &Text)
{
    // Only the IDYES answer of QuestionBox gives true; every other answer gives false.
    return QuestionBox(Owner, Text) == IDYES;
}

TMainDialogs::TSaveFailedAnswer TMessageBoxDialogs::AskSaveFailed(QWidget *Owner, const QString &Text)
{
    QMessageBox Box(QMessageBox::Critical, ApplicationTitle(),
                    Text + QStringLiteral("\n\nDie Änderungen dieser Sitzung sind noch nicht gespeichert."),
                    QMessageBox::NoButton, Owner);
    QPushButton *Retry = Box.addButton(QStringLiteral("Erneut versuchen"), QMessageBox::AcceptRole);
    QPushButton *KeepOpen = Box.addButton(QStringLiteral("Fenster offen lassen"), QMessageBox::RejectRole);
    Box.addButton(QStringLiteral("Ohne Speichern beenden"), QMessageBox::DestructiveRole);
    Box.setDefaultButton(Retry);
    // Escape picks KeepOpen, so dismissing the box with the key never discards the session's
    // changes.
    Box.setEscapeButton(KeepOpen);
    Box.exec();
    if (Box.clickedButton() == Retry)
        return sfRetry;
    if (Box.clickedButton() == KeepOpen)
        return sfKeepOpen;
    // Any button other than Retry and KeepOpen, which here is the destructive one, gives
    // sfCloseWithoutSaving.
    return sfCloseWithoutSaving;
}

bool TMessageBoxDialogs::RunOptions(QWidget *Owner)
{
    TOptionsForm Form(Owner);
    return Form.exec() == QDialog::Accepted;
}
