/*
 * Implements the program's dialogs on top of Qt. The open and save prompts share one helper that
 * sets up a QFileDialog, runs it modally and turns the chosen name filter back into a 1-based
 * index. The other answers wrap the question box, the printer's own dialog and Qt's colour and
 * font dialogs. Each writes into the caller's value only when the user accepts.
 */
#include "app/editor/EditDialogs.h"

#include "library/Utils.h"
#include "platform/plugins/PrintService.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

namespace {

// FilterIndex is read and written. An index outside 1..Filters.size() leaves the dialog on its
// first filter. FileName is written only on acceptance, so a cancel leaves the caller's name as it
// was.
bool RunFileDialog(QWidget *Parent, QFileDialog::AcceptMode Mode, const QStringList &Filters, int &FilterIndex,
                   const QString &Dir, QString &FileName)
{
    QFileDialog Dialog(Parent);
    Dialog.setAcceptMode(Mode);
    Dialog.setFileMode(Mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // No overwrite question here: the caller asks about the name it will really write, after
    // ExportFileName has changed the extension.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    Dialog.setNameFilters(Filters);
    if (FilterIndex >= 1 && FilterIndex <= Filters.size())
        Dialog.selectNameFilter(Filters.at(FilterIndex - 1));
    if (!Dir.isEmpty())
        Dialog.setDirectory(Dir);
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    FileName = Dialog.selectedFiles().first();
    // indexOf yields -1 for a filter not in the list, so the sum is 0 and is raised to 1 below. If
    // the second filter is selected, indexOf gives 1 and FilterIndex becomes 2.
    FilterIndex = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
    if (FilterIndex < 1)
        FilterIndex = 1;
    return true;
}

}  // namespace

TEditDialogs::~TEditDialogs() = default;

bool TStandardEditDialogs::OpenFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex,
                                        const QString &Dir, QString &FileName)
{
    return RunFileDialog(Parent, QFileDialog::AcceptOpen, Filters, FilterIndex, Dir, FileName);
}

bool TStandardEditDialogs::SaveFileName(QWidget *Parent, const QStringList &Filters, int &FilterIndex,
                                        const QString &Dir, QString &FileName)
{
    return RunFileDialog(Parent, QFileDialog::AcceptSave, Filters, FilterIndex, Dir, FileName);
}

bool TStandardEditDialogs::Confirm(QWidget *Parent, const QString &Question)
{
    return QuestionBox(Parent, Question) == IDYES;
}

bool TStandardEditDialogs::SetUpPrinter(QWidget *Parent, TPrinter &Printer)
{
    return Printer.ExecuteDialog(Parent);
}

bool TStandardEditDialogs::ChooseColor(QWidget *Parent, QColor &Color)
{
    // getColor returns an invalid colour when the dialog is cancelled, so validity is the only
    // cancel test.
    const QColor Chosen = QColorDialog::getColor(Color, Parent);
    if (!Chosen.isValid())
        return false;
    Color = Chosen;
    return true;
}

bool TStandardEditDialogs::ChooseFont(QWidget *Parent, QFont &Font)
{
    bool Ok = false;
    // Ok stays false on cancel, and Font then keeps the caller's font.
    const QFont Chosen = QFontDialog::getFont(&Ok, Font, Parent);
    if (Ok)
        Font = Chosen;
    return Ok;
}
