/*
 * Implements the main window's dialog interface with real widgets. It uses message boxes through
 * ShowMessageBox and QuestionBox, a three-button box for a save that fails at closing, the options
 * form, a QInputDialog, and QFileDialogs for opening and saving data files. Every method is modal
 * and returns only once the user has answered. A bool result tells whether the user confirmed, and
 * the out-parameters are written only then. Both file dialogs share the ".thm" filter and
 * ChosenFile, which turns a cancelled or empty selection into an empty path.
 */
#include "app/main/MainDialogs.h"

#include "app/dialogs/OptionsDialog.h"
#include "library/Utils.h"
#include "platform/widgets/MessageBox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPushButton>

namespace {

// The one filter of both file dialogs, so they list only files ending in ".thm".
const QString DataFileFilter = QStringLiteral("Todo file (*.thm)");

// Runs Dialog; the chosen path, or empty when it was cancelled.
QString ChosenFile(QFileDialog &Dialog)
{
    // An accepted dialog with no selected file is treated like a cancel, so callers only need to
    // test for an empty path.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return QString();
    return Dialog.selectedFiles().constFirst();
}

}  // namespace

TMainDialogs::~TMainDialogs() = default;

void TMessageBoxDialogs::ShowError(QWidget *Owner, const QString &Text)
{
    ShowMessageBox(Owner, QMessageBox::Critical, Text);
}

void TMessageBoxDialogs::ShowMessage(QWidget *Owner, const QString &Text)
{
    ShowMessageBox(Owner, QMessageBox::NoIcon, Text);
}

void TMessageBoxDialogs::ShowInformation(QWidget *Owner, const QString &Text)
{
    ShowMessageBox(Owner, QMessageBox::Information, Text);
}

bool TMessageBoxDialogs::Ask(QWidget *Owner, const QString &Text)
{
    // Any result other than IDYES counts as No, including a box closed without an answer.
    return QuestionBox(Owner, Text) == IDYES;
}

bool TMessageBoxDialogs::AskInformation(QWidget *Owner, const QString &Text)
{
    // Only a click on Yes gives true; Escape or closing the box gives false.
    return ShowMessageBox(Owner, QMessageBox::Information, Text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

TMainDialogs::TSaveFailedAnswer TMessageBoxDialogs::AskSaveFailed(QWidget *Owner, const QString &Text)
{
    // NoButton leaves the box with only the three buttons added below.
    TMessageBox Box(QMessageBox::Critical,
                    Text + QStringLiteral("\n\nDie Änderungen dieser Sitzung sind noch nicht gespeichert."),
                    QMessageBox::NoButton, Owner);
    QPushButton *Retry = Box.addButton(QStringLiteral("Erneut versuchen"), QMessageBox::AcceptRole);
    QPushButton *KeepOpen = Box.addButton(QStringLiteral("Fenster offen lassen"), QMessageBox::RejectRole);
    QPushButton *Discard = Box.addButton(QStringLiteral("Ohne Speichern beenden"), QMessageBox::DestructiveRole);
    // Enter retries. Escape and closing the box map to KeepOpen, so no keyboard shortcut reaches
    // the destructive choice.
    Box.setDefaultButton(Retry);
    Box.setEscapeButton(KeepOpen);
    Box.exec();
    // A box cancelled without a button (a termination signal) is answered
    // as Escape is: nothing is thrown away unasked.
    if (Box.clickedButton() == Retry)
        return sfRetry;
    if (Box.clickedButton() == Discard)
        return sfCloseWithoutSaving;
    // Reached both for KeepOpen and for a null clickedButton, so the window stays open unless
    // Discard was clicked.
    return sfKeepOpen;
}

bool TMessageBoxDialogs::RunOptions(QWidget *Owner)
{
    TOptionsForm Form(Owner);
    return Form.exec() == QDialog::Accepted;
}

bool TMessageBoxDialogs::InputQuery(QWidget *Owner, const QString &Caption, const QString &Prompt, QString &Value)
{
    QInputDialog Dialog(Owner);
    Dialog.setWindowTitle(Caption);
    Dialog.setLabelText(Prompt);
    // The dialog starts with the caller's text. On cancel Value is left as it was.
    Dialog.setTextValue(Value);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    Value = Dialog.textValue();
    return true;
}

bool TMessageBoxDialogs::ExecuteOpenDialog(QWidget *Owner, const QString &Folder, QString &FileName)
{
    QFileDialog Dialog(Owner, QStringLiteral("Datendatei öffnen"), Folder, DataFileFilter);
    Dialog.setObjectName(QStringLiteral("OpenDialog1"));
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that already exists.
    Dialog.setFileMode(QFileDialog::ExistingFile);
    const QString Chosen = ChosenFile(Dialog);
    if (Chosen.isEmpty())
        return false;
    // FileName is written only after a confirmed choice.
    FileName = Chosen;
    return true;
}

bool TMessageBoxDialogs::ExecuteSaveDialog(QWidget *Owner, const QString &Folder, QString &FileName)
{
    QFileDialog Dialog(Owner, QStringLiteral("Datendatei speichern unter"), Folder, DataFileFilter);
    Dialog.setObjectName(QStringLiteral("SaveDialog1"));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile allows a new name to be typed. In AcceptSave mode QFileDialog asks before replacing
    // an existing file.
    Dialog.setFileMode(QFileDialog::AnyFile);
    // Only the name part is proposed, and the folder comes from Folder. For example,
    // "/x/y/plenvo.thm" proposes "plenvo.thm" inside Folder.
    Dialog.selectFile(QFileInfo(FileName).fileName());
    const QString Chosen = ChosenFile(Dialog);
    if (Chosen.isEmpty())
        return false;
    FileName = Chosen;
    return true;
}
