/*
 * Builds the body commands as QActions owned by this object and connects each one to its handler.
 * A pop-up menu bound through BindMenu gets its items' visibility and enabled state worked out on
 * aboutToShow and fully restored on aboutToHide. For that reason each handler re-checks its
 * preconditions through CommandEditor. The picture, table, mark, print and about dialogs are
 * reached only through the replaceable Dialogs callbacks. Find and replace use two long-lived
 * TFindReplaceDialog windows: SelectNext searches the current body, and ContinueInNextEntry moves
 * on to the next entry of the list when the user agrees.
 */
#include "app/main/BodyCommands.h"

#include "app/common/KeyHandover.h"
#include "app/common/WindowUtils.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/MarkDialog.h"
#include "app/dialogs/TableDialog.h"
#include "app/main/BodySearch.h"
#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MenuImages.h"
#include "library/AboutDialog.h"
#include "library/Utils.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"
#include "platform/plugins/Printers.h"
#include "platform/widgets/RichEdit.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>

#include <utility>

namespace {

const QString ReadOnlyRefusal =
    QStringLiteral("Der Text ist schreibgeschützt. Schalten Sie \"Nur lesen\" im Menü aus, um ihn zu ändern.");

// One pattern per format QImageReader can read; with the formats png and jpg the filter is "Bilder
// (*.png *.jpg);;Alle Dateien (*)".
QString PictureFilter()
{
    QStringList Patterns;
    for (const QByteArray &Format : QImageReader::supportedImageFormats())
        Patterns << QStringLiteral("*.") + QString::fromLatin1(Format);
    return QStringLiteral("Bilder (") + Patterns.join(QLatin1Char(' ')) + QStringLiteral(");;Alle Dateien (*)");
}

TBodyDialogs StandardDialogs()
{
    TBodyDialogs Dialogs;
    // A cancelled file dialog gives an empty path; FileName is then left unchanged and the result
    // is false.
    Dialogs.OpenPicture = [](QWidget *Owner, QString &FileName) {
        const QString Chosen = QFileDialog::getOpenFileName(Owner, QStringLiteral("Bild einfügen"), QString(),
                                                            PictureFilter());
        if (Chosen.isEmpty())
            return false;
        FileName = Chosen;
        return true;
    };
    Dialogs.Table = [](int &Columns, int &Rows, TColor &Color) { return ShowTableForm(Columns, Rows, Color); };
    Dialogs.Mark = [](QString &Text, TColor &Color, quint8 &Style) { return ShowMarkForm(Text, Color, Style); };
    Dialogs.Print = [](QWidget *Owner, TPrinter &Printer) { return Printer.ExecuteDialog(Owner); };
    Dialogs.About = [](TAboutDialog &Dialog) { Dialog.Execute(); };
    return Dialogs;
}

}  // namespace

TBodyCommands::TBodyCommands(TBodyCommandsHost Host)
    : QObject(Host.Window), Dialogs(StandardDialogs()), FHost(std::move(Host))
{
    setObjectName(QStringLiteral("BodyCommands"));
    Undo1 = NewItem(QStringLiteral("Undo1"), QStringLiteral("Rückgängig"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                    &TBodyCommands::Undo1Click);
    Redo1 = NewItem(QStringLiteral("Redo1"), QStringLiteral("Wiederholen"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                    &TBodyCommands::Redo1Click);
    Cut1 = NewItem(QStringLiteral("Cut1"), QStringLiteral("Ausschneiden"), QKeySequence(Qt::CTRL | Qt::Key_X),
                   &TBodyCommands::Cut1Click);
    Copy1 = NewItem(QStringLiteral("Copy1"), QStringLiteral("Kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
                    &TBodyCommands::Copy1Click);
    Paste1 = NewItem(QStringLiteral("Paste1"), QStringLiteral("Einfügen"), QKeySequence(),
                     &TBodyCommands::Paste1Click);
    InsertImage1 = NewItem(QStringLiteral("InsertImage1"), QStringLiteral("Bild einfügen..."), QKeySequence(),
                           &TBodyCommands::InsertImage1Click);
    InsertTable1 = NewItem(QStringLiteral("InsertTable1"), QStringLiteral("Tabelle einfügen..."), QKeySequence(),
                           &TBodyCommands::InsertTable1Click);
    Print1 = NewItem(QStringLiteral("Print1"), QStringLiteral("Drucken..."), QKeySequence(Qt::CTRL | Qt::Key_P),
                     &TBodyCommands::Print1Click);
    Find1 = NewItem(QStringLiteral("Find1"), QStringLiteral("Suchen..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                    &TBodyCommands::Find1Click);
    Replace1 = NewItem(QStringLiteral("Replace1"), QStringLiteral("Ersetzen..."), QKeySequence(Qt::CTRL | Qt::Key_R),
                       &TBodyCommands::Replace1Click);
    Mark1 = NewItem(QStringLiteral("Mark1"), QStringLiteral("Markieren..."), QKeySequence(Qt::CTRL | Qt::Key_M),
                    &TBodyCommands::Mark1Click);
    WordBreak1 = NewItem(QStringLiteral("WordBreak1"), QStringLiteral("Zeilenumbruch"), QKeySequence(),
                         &TBodyCommands::WordBreak1Click);
    ReadOnly1 = NewItem(QStringLiteral("ReadOnly1"), QStringLiteral("Nur lesen"), QKeySequence(),
                        &TBodyCommands::ReadOnly1Click);
    StayOnTop1 = NewItem(QStringLiteral("StayOnTop1"), QStringLiteral("Immer vorn"), QKeySequence(),
                         &TBodyCommands::StayOnTop1Click);
    Info1 = NewItem(QStringLiteral("Info1"), QStringLiteral("Info"), QKeySequence(), &TBodyCommands::Info1Click);
    // Their check marks are set anew by PopupMenu1Popup each time the menu opens.
    for (QAction *Item : {WordBreak1, ReadOnly1, StayOnTop1})
        Item->setCheckable(true);
    // Only these eight items get an icon; the others stay without one.
    const std::pair<QAction *, TMenuImage> Images[] = {
        {Undo1, miUndo},   {Redo1, miRedo},   {Cut1, miCut},   {Copy1, miCopy},       {Paste1, miPaste},
        {Print1, miPrint}, {Find1, miFind},   {Replace1, miReplace}};
    for (const auto &[Item, Image] : Images)
        Item->setIcon(MenuIcon(Image));

    // Both dialogs are created once and reused, so their texts and options last from one use to
    // the next.
    FindDialog1 = new TFindReplaceDialog(FHost.Window, false);
    ReplaceDialog1 = new TFindReplaceDialog(FHost.Window, true);
    FindDialog1->OnShow = [this] { CentreOverEditor(FindDialog1); };
    ReplaceDialog1->OnShow = [this] { CentreOverEditor(ReplaceDialog1); };
    // Closing a dialog hands activation back to the main window.
    FindDialog1->OnClose = [this] { FHost.Window->activateWindow(); };
    ReplaceDialog1->OnClose = [this] { FHost.Window->activateWindow(); };
    FindDialog1->OnFind = [this] { FindDialog1Find(); };
    ReplaceDialog1->OnFind = [this] { ReplaceDialog1Find(); };
    ReplaceDialog1->OnReplace = [this] { ReplaceDialog1Replace(); };

    AboutDialog1 = new TAboutDialog(FHost.Window);
    AboutDialog1->setObjectName(QStringLiteral("AboutDialog1"));
    AboutDialog1->SetSystemInfo(LinuxSystemInfo());
    AboutDialog1->SetCopyrightYear(QStringLiteral("2023"));
    AboutDialog1->SetCopyrightName(QStringLiteral("Zentavo"));
    AboutDialog1->SetMail(QStringLiteral("support@zentavo.de"));
    AboutDialog1->SetHttp(QStringLiteral("https://www.zentavo.de"));
}

TBodyCommands::~TBodyCommands() = default;

// WidgetWithChildrenShortcut makes the shortcut fire only while the focus is inside a widget the
// action has been added to, such as its menu's owner.
QAction *TBodyCommands::NewItem(const QString &Name, const QString &Caption, const QKeySequence &Shortcut,
                                void (TBodyCommands::*Handler)())
{
    auto *Item = new QAction(Caption, this);
    Item->setObjectName(Name);
    Item->setShortcut(Shortcut);
    Item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(Item, &QAction::triggered, this, Handler);
    return Item;
}

// StayOnTop1 and Info1 are not in this list, so the pop-up handling never hides or disables them.
QList<QAction *> TBodyCommands::EditItems() const
{
    return {Undo1,  Redo1, Cut1,     Copy1, Paste1,     InsertImage1, InsertTable1,
            Print1, Find1, Replace1, Mark1, WordBreak1, ReadOnly1};
}

void TBodyCommands::AddEditItems(QMenu *Menu)
{
    const auto Separator = [Menu](const char *Name) { Menu->addSeparator()->setObjectName(QLatin1String(Name)); };
    Menu->addActions({Undo1, Redo1});
    Separator("N4");
    Menu->addActions({Cut1, Copy1, Paste1});
    Separator("N5");
    Menu->addActions({InsertImage1, InsertTable1});
    Separator("N6");
    Menu->addAction(Print1);
    Separator("N7");
    Menu->addActions({Find1, Replace1});
    Separator("N8");
    Menu->addAction(Mark1);
    Separator("N9");
    Menu->addAction(WordBreak1);
    Separator("N10");
    Menu->addAction(ReadOnly1);
}

void TBodyCommands::BindMenu(QMenu *Menu)
{
    connect(Menu, &QMenu::aboutToShow, this, &TBodyCommands::PopupMenu1Popup);
    connect(Menu, &QMenu::aboutToHide, this, &TBodyCommands::PopupMenu1Close);
}

TRichEdit *TBodyCommands::Editor() const
{
    return FHost.Editor->Memo();
}

bool TBodyCommands::EntrySelected() const
{
    return FHost.Entries->ItemIndex() >= 0;
}

// With no editor the editor frame stands in for the hit test. OverEditor is true only when the
// window is visible and the global pointer position lies inside its rectangle.
void TBodyCommands::PopupMenu1Popup()
{
    TRichEdit *Memo = Editor();
    const QWidget *Window = Memo ? static_cast<QWidget *>(Memo) : FHost.Editor->Widget();
    const bool OverEditor =
        Window->isVisible() && QRect(Window->mapToGlobal(QPoint(0, 0)), Window->size()).contains(QCursor::pos());
    for (QAction *Item : EditItems())
        Item->setVisible(OverEditor);

    // E is false whenever Memo is null, so the short-circuit keeps the calls on Memo below from
    // running without an editor.
    const bool E = EntrySelected() && Memo;
    const bool R = Memo && Memo->isReadOnly();
    const bool Selection = Memo && Memo->SelLength() > 0;
    const QMimeData *Clip = QGuiApplication::clipboard()->mimeData();
    const bool ClipUsable = Clip && (Clip->hasText() || Clip->hasImage());
    Undo1->setEnabled(E && !R && Memo->CanUndo());
    Redo1->setEnabled(E && !R && Memo->CanRedo());
    Cut1->setEnabled(E && !R && Selection);
    Copy1->setEnabled(E && Selection);
    Paste1->setEnabled(E && !R && ClipUsable);
    for (QAction *Item : {InsertImage1, InsertTable1, Replace1, Mark1})
        Item->setEnabled(E && !R);
    Print1->setEnabled(E);
    Find1->setEnabled(E);

    WordBreak1->setChecked(FHost.Editor->WordWrap());
    ReadOnly1->setChecked(R);
    StayOnTop1->setChecked(FHost.Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// The items are shown and enabled again so their shortcuts work while the menu is closed; the
// handlers refuse by themselves when they cannot act.
void TBodyCommands::PopupMenu1Close()
{
    for (QAction *Item : EditItems()) {
        Item->setVisible(true);
        Item->setEnabled(true);
    }
}

// Checks run in this order: editor present, entry selected, then read-only, and read-only only for
// a Change. Only the read-only refusal can be explained in a message.
TRichEdit *TBodyCommands::CommandEditor(bool Change, bool Explain) const
{
    TRichEdit *Memo = Editor();
    if (!Memo || !EntrySelected())
        return nullptr;
    if (Change && Memo->isReadOnly()) {
        if (Explain)
            ShowMessage(ReadOnlyRefusal);
        return nullptr;
    }
    return Memo;
}

void TBodyCommands::ShowMessage(const QString &Text) const
{
    FHost.Messages->ShowMessage(FHost.Window, Text);
}

// Only ecCopy counts as a non-changing command. Refusals are silent here because these commands
// also run from the plain shortcuts.
void TBodyCommands::RunEditCommand(int Command)
{
    const bool Change = Command != TEntryEditor::ecCopy;
    if (!CommandEditor(Change, false))
        return;
    FHost.Editor->RunEditCommand(static_cast<TEntryEditor::TEditCommand>(Command));
    FHost.UpdateForm();
}

void TBodyCommands::Undo1Click()
{
    RunEditCommand(TEntryEditor::ecUndo);
}

void TBodyCommands::Redo1Click()
{
    RunEditCommand(TEntryEditor::ecRedo);
}

void TBodyCommands::Cut1Click()
{
    RunEditCommand(TEntryEditor::ecCut);
}

void TBodyCommands::Copy1Click()
{
    RunEditCommand(TEntryEditor::ecCopy);
}

void TBodyCommands::Paste1Click()
{
    RunEditCommand(TEntryEditor::ecPaste);
}

// The editor is checked before the dialog, so a read-only body is refused before a file is asked
// for. It is looked up again afterwards, so the insert goes to whatever editor and state hold once
// the dialog has returned.
void TBodyCommands::InsertImage1Click()
{
    if (!CommandEditor(true))
        return;
    QString FileName;
    if (!Dialogs.OpenPicture(FHost.Window, FileName))
        return;
    TRichEdit *Memo = CommandEditor(true);
    if (!Memo)
        return;
    if (!RichEditInsertImage(Memo, FileName))
        ShowMessage(QStringLiteral("Das Bild \"%1\" konnte nicht eingefügt werden: Die Datei fehlt oder ist kein "
                                   "lesbares Bild.")
                        .arg(FileName));
    FHost.UpdateForm();
}

void TBodyCommands::InsertTable1Click()
{
    if (!CommandEditor(true))
        return;
    // The dialog offers three columns, three rows and colour 0, and changes these values on OK.
    int Columns = 3;
    int Rows = 3;
    TColor Color = 0;
    if (!Dialogs.Table(Columns, Rows, Color))
        return;
    TRichEdit *Memo = CommandEditor(true);
    if (!Memo)
        return;
    if (!RichEditInsertTable(Memo, Columns, Rows, Color))
        ShowMessage(QStringLiteral("Die Tabelle mit %1 Spalten und %2 Zeilen konnte nicht eingefügt werden.")
                        .arg(Columns)
                        .arg(Rows));
    FHost.UpdateForm();
}

void TBodyCommands::Print1Click()
{
    TRichEdit *Memo = CommandEditor(false);
    if (!Memo)
        return;
    // When CreatePrinter throws an Exception its message is shown and nothing is printed;
    // UpdateForm is skipped on that path.
    std::unique_ptr<TPrinter> Printer;
    try {
        Printer = CreatePrinter();
    } catch (const Exception &Error) {
        ShowMessage(Error.Message());
        return;
    }
    Printer->SetDocName(ApplicationTitle());
    if (Dialogs.Print(FHost.Window, *Printer)) {
        // The body is loaded completely first, so the whole text is printed.
        Memo->FinishLoading();
        Memo->print(&Printer->Device());
    }
    FHost.UpdateForm();
}

void TBodyCommands::Find1Click()
{
    if (!CommandEditor(false))
        return;
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    TKeyHandover::Start(FHost.Window, FindDialog1);
}

void TBodyCommands::Replace1Click()
{
    if (!CommandEditor(true))
        return;
    ReplaceDialog1->show();
    ReplaceDialog1->raise();
    ReplaceDialog1->activateWindow();
    TKeyHandover::Start(FHost.Window, ReplaceDialog1);
}

// Unlike the picture and table commands, this one calls UpdateForm on every path, refusal and
// cancel included.
void TBodyCommands::Mark1Click()
{
    if (CommandEditor(true)) {
        QString Text;
        TColor Color = 0;
        quint8 Style = 0;
        if (Dialogs.Mark(Text, Color, Style)) {
            if (TRichEdit *Memo = CommandEditor(true)) {
                Memo->FinishLoading();
                MarkRichEditText(Memo, Text, Color, MarkStyleOf(Style));
            }
        }
    }
    FHost.UpdateForm();
}

void TBodyCommands::WordBreak1Click()
{
    FHost.Editor->SetWordWrap(!FHost.Editor->WordWrap());
    FHost.UpdateForm();
}

void TBodyCommands::ReadOnly1Click()
{
    if (TRichEdit *Memo = Editor())
        Memo->setReadOnly(!Memo->isReadOnly());
    FHost.UpdateForm();
}

// Changing the window flags hides a visible window, so it is shown again when it was visible
// before.
void TBodyCommands::StayOnTop1Click()
{
    const bool Visible = FHost.Window->isVisible();
    FHost.Window->setWindowFlag(Qt::WindowStaysOnTopHint, !FHost.Window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    if (Visible)
        FHost.Window->show();
    FHost.UpdateForm();
}

void TBodyCommands::Info1Click()
{
    // The build text is read from the running executable each time the box is opened.
    AboutDialog1->SetBuild(GetFileVersionStr(QCoreApplication::applicationFilePath()));
    Dialogs.About(*AboutDialog1);
}

// The dialog's frame is centred on the editor, or on the frame when there is no editor. Example:
// editor at global (100, 200) with size 600x400 and dialog 300x100 gives (100 + 300/2, 200 +
// 300/2) = (250, 350).
void TBodyCommands::CentreOverEditor(QWidget *Dialog) const
{
    const QWidget *Window = Editor() ? static_cast<QWidget *>(Editor()) : FHost.Editor->Widget();
    const QSize Size = Dialog->frameGeometry().size();
    const QPoint P = Window->mapToGlobal(QPoint(0, 0));
    Dialog->move(P.x() + (Window->width() - Size.width()) / 2, P.y() + (Window->height() - Size.height()) / 2);
}

// The caller must make sure Memo exists. The search starts after any selection, so the occurrence
// just found is not found again: selection start 10 and length 4 search from 14. A hit selects
// FindText's length at the found position.
bool TBodyCommands::SelectNext(const TFindReplaceDialog &Dialog)
{
    TRichEdit *Memo = Editor();
    Memo->FinishLoading();
    const int Start = Memo->SelLength() > 0 ? Memo->SelStart() + Memo->SelLength() : Memo->SelStart();
    const int Pos = FindInBody(Memo->document()->toRawText(), Dialog.FindText(), Start, Dialog.SearchTypes());
    if (Pos < 0)
        return false;
    Memo->setFocus();
    Memo->SetSel(Pos, Dialog.FindText().size());
    FHost.UpdateForm();
    return true;
}

// No next entry ends the search with a plain message: with Count 5, Row 4 fails Row < 4. Otherwise
// the user is asked. The load counts only if an editor exists and the list really shows Row + 1.
// The caret at 0 makes the next search begin at the body's start.
bool TBodyCommands::ContinueInNextEntry(const QString &Text)
{
    const int Row = FHost.Entries->ItemIndex();
    if (Row < 0 || Row >= FHost.Entries->Count() - 1) {
        FHost.Messages->ShowInformation(FHost.Window, NotFoundMessage(Text, false));
        return false;
    }
    if (!FHost.Messages->AskInformation(FHost.Window, NotFoundMessage(Text, true)))
        return false;
    FHost.Entries->SetItemIndex(Row + 1);
    FHost.ShowSelectedEntry();
    TRichEdit *Memo = Editor();
    if (!Memo || FHost.Entries->ItemIndex() != Row + 1)
        return false;
    Memo->SetSel(0, 0);
    return true;
}

// Each failed turn either stops or moves one entry further down, so the loop ends at the latest at
// the list's end.
void TBodyCommands::FindLoop(const TFindReplaceDialog &Dialog)
{
    if (!CommandEditor(false) || Dialog.FindText().isEmpty())
        return;
    while (!SelectNext(Dialog)) {
        if (!ContinueInNextEntry(Dialog.FindText()))
            return;
    }
}

void TBodyCommands::FindDialog1Find()
{
    FindLoop(*FindDialog1);
}

void TBodyCommands::ReplaceDialog1Find()
{
    FindLoop(*ReplaceDialog1);
}

// The inserted text is left selected, so the next SelectNext starts after it and never matches
// inside the replacement.
void TBodyCommands::ReplaceAt(int Pos, const TFindReplaceDialog &Dialog)
{
    TRichEdit *Memo = Editor();
    Memo->setFocus();
    Memo->SetSel(Pos, Dialog.FindText().size());
    Memo->SetSelText(Dialog.ReplaceText());
    Memo->SetSel(Pos, Dialog.ReplaceText().size());
    FHost.UpdateForm();
}

// The positions refer to the text before any change, and each earlier replacement moves the later
// ones by the length difference. Example: "ab" by "xyz" at 5 and 20 puts the last one at 20 + 1*1
// = 21, selected with length 3.
void TBodyCommands::ReplaceAllFrom(int Start, const TFindReplaceDialog &Dialog)
{
    TRichEdit *Memo = Editor();
    const QString Text = Dialog.FindText();
    const QString Replacement = Dialog.ReplaceText();
    const std::vector<int> Positions =
        ReplacedOccurrences(Memo->document()->toRawText(), Text, Replacement, Start, Dialog.SearchTypes());
    if (Positions.empty())
        return;
    Memo->setFocus();
    Memo->ReplaceAll(Positions, int(Text.size()), Replacement);
    // The last replacement stays selected, as after replacing one by one.
    const int Shift = int(Positions.size() - 1) * int(Replacement.size() - Text.size());
    Memo->SetSel(Positions.back() + Shift, int(Replacement.size()));
    FHost.UpdateForm();
}

// In single mode a selection that is exactly an occurrence, normally one a find has just selected,
// is replaced and the next one is looked for. Otherwise the search runs from the selection.
// Replace all first puts the caret at the start of the current body, so the whole body is covered.
void TBodyCommands::ReplaceDialog1Replace()
{
    const TFindReplaceDialog &Dialog = *ReplaceDialog1;
    const QString Text = Dialog.FindText();
    TRichEdit *Memo = CommandEditor(true);
    if (!Memo || Text.isEmpty())
        return;
    Memo->FinishLoading();
    if (!Dialog.ReplaceAll()) {
        // The occurrence a find has just selected is the one to replace;
        // then the next one is looked for.
        if (IsOccurrence(Memo->document()->toRawText(), Memo->SelStart(), Memo->SelLength(), Text,
                         Dialog.SearchTypes())) {
            ReplaceAt(Memo->SelStart(), Dialog);
            FindLoop(Dialog);
            return;
        }
    } else {
        Memo->SetSel(0, 0);
    }
    for (;;) {
        // Looked up on every turn, because ContinueInNextEntry loads another entry's body and a
        // read-only body ends the loop.
        Memo = CommandEditor(true);
        if (!Memo)
            return;
        // A body loaded on the way may still be going in.
        Memo->FinishLoading();
        const int Start = Memo->SelLength() > 0 ? Memo->SelStart() + Memo->SelLength() : Memo->SelStart();
        // Replace all handles a whole body and then always asks about the next entry. A single
        // replace returns after the first hit and moves on only when this body has none.
        if (Dialog.ReplaceAll()) {
            ReplaceAllFrom(Start, Dialog);
        } else if (const int Pos = FindInBody(Memo->document()->toRawText(), Text, Start, Dialog.SearchTypes());
                   Pos >= 0) {
            ReplaceAt(Pos, Dialog);
            return;
        }
        if (!ContinueInNextEntry(Text))
            return;
    }
}
