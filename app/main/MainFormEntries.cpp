// The main window's theme and entry lists and its entry commands: listing a
// theme, showing an entry, adding, editing, copying and deleting entries,
// search results, and the hints over the entry cards.

#include "app/main/MainForm.h"

#include "app/alarm/DateAlarm.h"
#include "app/dialogs/ThemeDialog.h"
#include "app/documents/DocumentList.h"
#include "app/find/FindInForm.h"
#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/ThemeListDelegate.h"
#include "data/EntrySearch.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "library/Hint.h"
#include "library/Utils.h"
#include "platform/core/Exceptions.h"

#include <QStackedWidget>
#include <QToolButton>

#include <utility>

namespace {

constexpr int HintAbove = 4;
constexpr unsigned HintTime = 3000;

}  // namespace

void TMainForm::ThemeViewClick()
{
    // With nothing selected but rows present, the first row is taken.
    if (ThemeView->ItemIndex() < 0 && ThemeView->Count() > 0)
        ThemeView->SetItemIndex(0);
    const int Row = ThemeView->ItemIndex();
    // Row 0 selects no theme, so all entries are listed. Any other row filters by its text.
    ThemeItems->SetTheme(Row <= 0 ? QString() : ThemeView->Rows().Strings(Row));
    ThemeItems->GetThemeTodos(*ThemeList);
    // An empty list gets index -1, so ThemeListClick is skipped and UpdateForm disables the entry
    // controls.
    ThemeList->SetItemIndex(ThemeList->Count() > 0 ? 0 : -1);
    if (ThemeList->ItemIndex() >= 0)
        ThemeListClick();
    UpdateForm();
}

void TMainForm::ThemeListClick()
{
    // Before another entry is shown, the preview is freed and the editor page (index 0) is brought
    // back.
    if (FDocuments)
        FDocuments->FreePreview();
    FFPreviewSpeed->setChecked(false);
    TodoPageControl->setCurrentIndex(0);
    const int Row = ThemeList->ItemIndex();
    TThemeItem *Item = ThemeList->Entry(Row);
    TStringList Documents;
    if (Item) {
        // Values is indexed by Kind, so its order must follow the attribute kinds from abInfo to
        // abOutDate.
        const int Values[] = {Item->Info(),   Item->State(),  Item->Priority(),
                              Item->Rating(), Item->InDate(), Item->OutDate()};
        for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
            EntryEditor->SetAttributeButton(Kind, Values[Kind]);
        EntryEditor->SetText(Item->RichText());
        EntryEditor->UpdateAttributes();
        // Without an entry, Documents stays empty and the document list is cleared.
        Documents.Assign(Item->List);
    }
    TodoList->SetRows(Documents);
    UpdateForm();
}

void TMainForm::FindIn1Click()
{
    TStringList Results;
    const TFindInOutcome Outcome = RunFindIn(this, *ThemeItems, Results);
    // Any other outcome leaves the lists unchanged.
    if (Outcome == foFound)
        ShowResults(Results);
    else if (Outcome == foNothingFound)
        FDialogs->ShowInformation(this, NothingFoundMessage);
}

void TMainForm::ShowResults(const TStringList &Rows)
{
    ShowFindResults(Rows, *ThemeItems, *ThemeList);
    // Search results belong to no theme, so the theme view loses its selection.
    ThemeView->SetItemIndex(-1);
    RefreshSelection();
}

TThemeItem *TMainForm::SelectedEntry() const
{
    return ThemeList->Entry(ThemeList->ItemIndex());
}

void TMainForm::RefreshSelection()
{
    if (ThemeList->ItemIndex() >= 0) {
        ThemeListClick();
        return;
    }
    // No entry is selected, so the attribute buttons, the body and the documents are cleared.
    for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
        EntryEditor->SetAttributeButton(Kind, -1);
    EntryEditor->SetText(QString());
    TodoList->SetRows(TStringList());
    UpdateForm();
}

void TMainForm::ShowEntry(const TThemeItem *Item)
{
    // ShowItem switches both lists to the entry's theme, and RefreshSelection then shows whatever
    // ended up selected.
    ThemeItems->ShowItem(Item, *ThemeView, *ThemeList);
    RefreshSelection();
}

void TMainForm::AddSpeedClick()
{
    QString Name;
    QString Theme;
    TColor Color = clWhite;
    // ShowThemeForm fills Name, Theme and Color, which start empty and white. Nothing is added
    // when it is cancelled.
    if (ShowThemeForm(QStringLiteral("Hinzufügen"), Name, Theme, Color)) {
        ShowEntry(ThemeItems->AddItem(Name, Theme, Color));
        // The attributes are created once ShowEntry has selected the new entry.
        EntryEditor->CreateAttributes();
    }
    UpdateForm();
}

void TMainForm::EditSpeedClick()
{
    if (TThemeItem *Item = SelectedEntry()) {
        QString Name = Item->Name();
        QString Theme = Item->Theme();
        TColor Color = Item->Color();
        if (ShowThemeForm(QStringLiteral("Bearbeiten"), Name, Theme, Color)) {
            Item->SetName(Name);
            Item->SetTheme(Theme);
            Item->SetColor(Color);
            ShowEntry(Item);
        }
    }
    UpdateForm();
}

void TMainForm::ThemeListDblClick()
{
    if (const TThemeItem *Item = SelectedEntry()) {
        QString Name = Item->Name();
        QString Theme = Item->Theme();
        TColor Color = Item->Color();
        if (ShowThemeForm(QStringLiteral("Kopieren"), Name, Theme, Color)) {
            // Only the copy itself is guarded. Its failure is reported and the lists stay as they
            // were.
            try {
                ShowEntry(ThemeItems->CopyItem(*Item, Name, Theme, Color));
            } catch (const Exception &E) {
                FDialogs->ShowError(this, E.Message());
            }
        }
    }
    UpdateForm();
}

void TMainForm::DelSpeedClick()
{
    TThemeItem *Item = SelectedEntry();
    if (Item && FDialogs->Ask(this, QStringLiteral("Todo '") + Item->Name() + QStringLiteral("' wirklich löschen?"))) {
        // The alarm bar is cleared before the entry is removed.
        FDateAlarm->Clear();
        // The theme list's counts follow the deletion at once.
        ThemeItems->RemoveItem(*ThemeView, *ThemeList);
        // The entry is gone and so raises no change of its own.
        EntriesChanged();
        RefreshSelection();
    }
    UpdateForm();
}

void TMainForm::EntryEditorChange(TThemeItem *Item, const QString &Body)
{
    // A change that arrives without an entry is dropped.
    if (!Item)
        return;
    Item->SetRichText(Body);
    UpdateForm();
}

void TMainForm::ThemeListMouseDown()
{
    HideListHint();
    // The press row is remembered so that the release can tell whether a drag moved the selection.
    FPressRow = ThemeList->ItemIndex();
    ThemeListClick();
    ThemeList->Invalidate();
    ThemeList->SetMouseHeld(true);
}

void TMainForm::ThemeListMouseMove(int X, int Y)
{
    // While the button is held, the list is only repainted and no hint is shown.
    if (ThemeList->MouseHeld()) {
        ThemeList->Invalidate();
        return;
    }
    const int Row = ThemeList->ItemAt(X, Y);
    if (Row < 0) {
        LastHintRow = -1;
        LastHintText.clear();
        return;
    }
    const TThemeItem *Item = ThemeList->Entry(Row);
    // The hint text comes from the attribute under the cursor within the card's layout. It is
    // empty outside any attribute.
    const QString Text =
        Item ? AttributeHintAt(FCardDelegate->Layout(ThemeList->ItemRect(Row)), *Item, QPoint(X, Y)) : QString();
    if (Text.isEmpty()) {
        HideListHint();
        return;
    }
    // A hint already showing for the same row and text is left as it is.
    if (Text == LastHintText && Row == LastHintRow)
        return;
    // EscapeMarkup makes the hint show the attribute text literally.
    ThemeListHint->ShowHint(ThemeList->viewport()->mapToGlobal(QPoint(X, Y)), EscapeMarkup(Text), HintAbove, HintTime);
    LastHintRow = Row;
    LastHintText = Text;
}

void TMainForm::ThemeListMouseUp()
{
    HideListHint();
    ThemeList->SetMouseHeld(false);
    ThemeList->Invalidate();
    // The press has shown its row already; a press dragged onto another
    // row shows that one.
    if (ThemeList->ItemIndex() >= 0 && ThemeList->ItemIndex() != FPressRow)
        ThemeListClick();
    FPressRow = -1;
    UpdateForm();
    // std::exchange resets the flag, so each double click copies only once.
    if (std::exchange(FListDoubleClicked, false))
        ThemeListDblClick();
}

void TMainForm::HideListHint()
{
    // The last row and text are reset even when no hint was showing, so the next move can show a
    // hint again.
    if (ThemeListHint->Showing())
        ThemeListHint->HideHint();
    LastHintRow = -1;
    LastHintText.clear();
}
