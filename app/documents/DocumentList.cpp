/*
 * Connects the main window's document list and its buttons to the List of the entry that
 * FSelectedEntry returns, and shows a preview of the selected row in FPreviewArea. Every edit
 * changes Item->List first and then reloads the rows through ShowRows, so a row number is always a
 * position in that List. FUpdateForm runs after most user actions so the rest of the window
 * follows. The dialogs are std::function members set in the constructor, and an event filter on
 * the list's viewport and on the preview area routes drops, double clicks and resizes here.
 * FreePreview releases the preview (FBasePreview) and the message label (FMessage) together before
 * anything new is shown.
 */
#include "app/documents/DocumentList.h"

#include "app/common/WindowUtils.h"
#include "app/dialogs/ItemDialog.h"
#include "app/documents/DocumentListDelegate.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/preview/BasePreview.h"
#include "app/preview/PreviewChain.h"
#include "data/ThemeItem.h"
#include "library/FolderDialog.h"
#include "platform/preview/PreviewHandler.h"

#include <QBoxLayout>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

TDocumentList::TDocumentList(const TDocumentControls &Controls, std::shared_ptr<TMainDialogs> Dialogs,
                             std::function<TThemeItem *()> SelectedEntry, std::function<void()> UpdateForm,
                             QObject *Parent)
    : QObject(Parent), C(Controls), FDialogs(std::move(Dialogs)), FSelectedEntry(std::move(SelectedEntry)),
      FUpdateForm(std::move(UpdateForm))
{
    // Opens the folder dialog with files shown, so a document can be a file or a folder; on cancel
    // Path is left as it was and the result is false.
    ChooseDocument = [this](const QString &Initial, QString &Path) {
        TFolderDialog Dialog(C.TodoList->window());
        Dialog.SetOptions(Dialog.Options() | foNewDlg | foShowFiles);
        if (!Dialog.Execute(QStringLiteral("Auswahl"), QStringLiteral("Dokumentname:"), Initial))
            return false;
        Path = Dialog.Folder();
        return true;
    };
    EditDocument = [](const QString &Title, QString &Path) { return ShowItemForm(Title, Path); };
    // The menu call reports the chosen command through Command; when it returns false and that
    // command was open or open-folder, the user is told that nothing could open the document or,
    // for open-folder, its containing folder.
    ShowContextMenu = [this](const QString &Path, const QPoint &Pos) {
        int Command = -1;
        QString Verb;
        if (ShowFilesContextMenu(C.TodoList->viewport(), Pos.x(), Pos.y(), {Path}, Command, Verb))
            return;
        if (Command == dcOpen)
            ReportNoOpener(Path);
        else if (Command == dcOpenFolder)
            ReportNoOpener(QFileInfo(Path).absolutePath());
    };

    // The filter goes on the viewport because drops and double clicks on the rows arrive there.
    C.TodoList->setItemDelegate(new TDocumentListDelegate(C.TodoList));
    C.TodoList->OnClick = [this](TObject *) { TodoListClick(); };
    C.TodoList->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int X, int Y) {
        TodoListMouseDown(Button, X, Y);
    };
    // Releasing the mouse refreshes the window so it follows the selection made on press.
    C.TodoList->OnMouseUp = [this](TObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { FUpdateForm(); };
    C.TodoList->viewport()->setAcceptDrops(true);
    C.TodoList->viewport()->installEventFilter(this);

    connect(C.FFAddSpeed, &QToolButton::clicked, this, &TDocumentList::FFAddSpeedClick);
    connect(C.FFEditSpeed, &QToolButton::clicked, this, &TDocumentList::FFEditSpeedClick);
    connect(C.FFDelSpeed, &QToolButton::clicked, this, &TDocumentList::FFDelSpeedClick);
    // Up and down act on press rather than on click, so holding the button keeps moving through
    // FMoveTimer until release.
    connect(C.FFUpSpeed, &QToolButton::pressed, this, [this] { MoveMouseDown(-1); });
    connect(C.FFDownSpeed, &QToolButton::pressed, this, [this] { MoveMouseDown(1); });
    connect(C.FFUpSpeed, &QToolButton::released, this, &TDocumentList::MoveMouseUp);
    connect(C.FFDownSpeed, &QToolButton::released, this, &TDocumentList::MoveMouseUp);
    connect(C.FFPreviewSpeed, &QToolButton::clicked, this, &TDocumentList::FFPreviewSpeedClick);
    FMoveTimer.setInterval(MoveDelay);
    connect(&FMoveTimer, &QTimer::timeout, this, &TDocumentList::RepeatMove);

    // The previews fill the panel below its title.
    FPreviewArea = new QWidget(C.TodoPreview);
    FPreviewArea->setObjectName(QStringLiteral("PreviewArea"));
    // Spacers are taken out of the panel's layout so the area, added with stretch 1, gets all the
    // space below the title; the loop runs backwards because takeAt shifts the later items down.
    if (auto *Layout = qobject_cast<QBoxLayout *>(C.TodoPreview->layout())) {
        for (int Index = Layout->count() - 1; Index >= 0; --Index)
            if (Layout->itemAt(Index)->spacerItem())
                delete Layout->takeAt(Index);
        Layout->addWidget(FPreviewArea, 1);
    }
    auto *AreaLayout = new QVBoxLayout(FPreviewArea);
    AreaLayout->setContentsMargins(0, 0, 0, 0);
    AreaLayout->setSpacing(0);
    // Resizes of the area reach eventFilter, which repaints the preview.
    FPreviewArea->installEventFilter(this);
}

TDocumentList::~TDocumentList()
{
    FreePreview();
}

// The selected row's text is the document path, since the rows mirror the entry's List; empty with
// no selection.
QString TDocumentList::SelectedPath() const
{
    const int Row = C.TodoList->ItemIndex();
    return Row >= 0 ? C.TodoList->Rows().Strings(Row) : QString();
}

// An exact, case-sensitive string comparison, so two spellings of one path both count as unlisted.
bool TDocumentList::Listed(const TThemeItem *Item, const QString &Path) const
{
    for (int Index = 0; Index < Item->List.Count(); ++Index)
        if (Item->List.Strings(Index) == Path)
            return true;
    return false;
}

void TDocumentList::ShowRows(TThemeItem *Item, int Row)
{
    C.TodoList->SetRows(Item->List);
    C.TodoList->SetItemIndex(Row);
}

void TDocumentList::Append(TThemeItem *Item, const QString &Path)
{
    // The current row is read before the add and reselected after, so the new path appears at the
    // end without moving the selection; with no selection the row stays -1.
    const int Row = C.TodoList->ItemIndex();
    Item->List.Add(Path);
    ShowRows(Item, Row);
}

void TDocumentList::TodoListClick()
{
    // Each click rebuilds the preview for the selected row, even when the row did not change.
    FFPreviewSpeedClick();
    FUpdateForm();
}

void TDocumentList::TodoListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // Any other button behaves as a click.
    if (Button != Qt::RightButton) {
        TodoListClick();
        return;
    }
    // A negative ItemAt result clears the selection and opens no menu.
    const int Row = C.TodoList->ItemAt(X, Y);
    C.TodoList->SetItemIndex(Row);
    if (Row >= 0)
        ShowContextMenu(C.TodoList->Rows().Strings(Row), QPoint(X, Y));
    FUpdateForm();
}

void TDocumentList::TodoListDblClick()
{
    TThemeItem *Item = FSelectedEntry();
    QString Path = SelectedPath();
    // Nothing happens without an entry or a selected row; the original row is kept and only a new
    // row can be added.
    if (Item && C.TodoList->ItemIndex() >= 0 && EditDocument(QStringLiteral("Kopieren"), Path) &&
        !Path.trimmed().isEmpty() && IsFolder(Path) && !Listed(Item, Path))
        Append(Item, Path);
    FUpdateForm();
}

void TDocumentList::FFAddSpeedClick()
{
    TThemeItem *Item = FSelectedEntry();
    if (!Item)
        return;
    // The dialog starts at the selected folder itself or at the folder holding the selected file;
    // a missing path or no selection gives an empty start.
    const QString Selected = SelectedPath();
    QString Initial;
    if (IsFolder(Selected))
        Initial = Selected;
    else if (IsRegularFile(Selected))
        Initial = QFileInfo(Selected).absolutePath();
    QString Path;
    // A pick that is already listed is dropped without a message.
    if (ChooseDocument(Initial, Path) && !Path.isEmpty() && !Listed(Item, Path))
        Append(Item, Path);
    FUpdateForm();
}

void TDocumentList::FFEditSpeedClick()
{
    TThemeItem *Item = FSelectedEntry();
    const int Row = C.TodoList->ItemIndex();
    if (!Item || Row < 0 || Row >= Item->List.Count())
        return;
    QString Path = SelectedPath();
    // Unchanged text leaves the List alone; a changed path replaces the row in place, keeping its
    // position and selection.
    if (EditDocument(QStringLiteral("Bearbeiten"), Path) && !Path.trimmed().isEmpty() && Path != SelectedPath()) {
        Item->List.SetStrings(Row, Path);
        ShowRows(Item, Row);
    }
    FUpdateForm();
}

void TDocumentList::FFDelSpeedClick()
{
    TThemeItem *Item = FSelectedEntry();
    const int Row = C.TodoList->ItemIndex();
    if (!Item || Row < 0 || Row >= Item->List.Count())
        return;
    // Cancelling the question changes nothing, and FUpdateForm is not called.
    if (!FDialogs->Ask(C.TodoList->window(), QStringLiteral("Eintrag wirklich löschen?")))
        return;
    Item->List.Delete(Row);
    // After deletion no row is selected, and the preview, which followed the selection, is freed.
    ShowRows(Item, -1);
    FreePreview();
    FUpdateForm();
}

bool TDocumentList::MoveSelected(int Step)
{
    TThemeItem *Item = FSelectedEntry();
    const int Row = C.TodoList->ItemIndex();
    const int Target = Row + Step;
    // Example with three documents: Row 2 and Step 1 give Target 3, out of range, so nothing moves
    // and a held button's timer stops; Row 1 and Step -1 give Target 0 and move the row to the
    // top.
    if (!Item || Row < 0 || Row >= Item->List.Count() || Target < 0 || Target >= Item->List.Count())
        return false;
    Item->List.Move(Row, Target);
    // The moved row stays selected at its new place, so repeated steps keep carrying the same
    // document.
    ShowRows(Item, Target);
    return true;
}

void TDocumentList::MoveMouseDown(int Step)
{
    // The step is kept for RepeatMove; the timer only starts when the first step moved something,
    // so a press at the end of the list does nothing more.
    FMoveStep = Step;
    if (MoveSelected(Step))
        FMoveTimer.start();
}

void TDocumentList::RepeatMove()
{
    if (!MoveSelected(FMoveStep))
        FMoveTimer.stop();
}

void TDocumentList::MoveMouseUp()
{
    // The window is refreshed once on release rather than on every repeated step.
    FMoveTimer.stop();
    FMoveStep = 0;
    FUpdateForm();
}

void TDocumentList::FreePreview()
{
    FBasePreview.reset();
    // FMessage is a QPointer: it is null when no label was made or the label was destroyed with
    // its parent, and deleting null does nothing.
    delete FMessage;
}

void TDocumentList::ReportNoOpener(const QString &Path)
{
    // The path is shown with the platform's native separators.
    FDialogs->ShowError(
        C.TodoList->window(),
        QStringLiteral("Für „%1“ ist keine Anwendung zum Öffnen eingerichtet.").arg(QDir::toNativeSeparators(Path)));
}

void TDocumentList::ShowMessage(const QString &Text)
{
    // Plain text format keeps markup in a path from being rendered; the label is handed to
    // FillParent to take the whole area.
    FMessage = new QLabel(Text);
    FMessage->setObjectName(QStringLiteral("PreviewMessage"));
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setAlignment(Qt::AlignCenter);
    FMessage->setWordWrap(true);
    FillParent(FMessage, FPreviewArea);
}

void TDocumentList::ShowNote(const QString &Text)
{
    // Unlike ShowMessage, the note goes to the top of the area's layout with a fixed height, so a
    // preview below it keeps the rest of the area.
    FMessage = new QLabel(Text);
    FMessage->setObjectName(QStringLiteral("PreviewMessage"));
    FMessage->setTextFormat(Qt::PlainText);
    FMessage->setWordWrap(true);
    FMessage->setMargin(6);
    FMessage->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FMessage->setParent(FPreviewArea);
    if (auto *Layout = qobject_cast<QBoxLayout *>(FPreviewArea->layout()))
        Layout->insertWidget(0, FMessage);
    FMessage->show();
}

QString TDocumentList::PreviewMessage() const
{
    return FMessage ? FMessage->text() : QString();
}

void TDocumentList::FFPreviewSpeedClick()
{
    FreePreview();
    // The preview button's checked state alone picks the page, 1 for the preview and 0 for the
    // editor; the old preview is freed either way.
    const bool Down = C.FFPreviewSpeed->isChecked();
    C.TodoPageControl->setCurrentIndex(Down ? 1 : 0);
    const QString Path = SelectedPath();
    if (!Down || Path.isEmpty())
        return;
    // Folders and paths that are not regular files get a text instead, so ChoosePreview only ever
    // sees regular files.
    if (IsFolder(Path)) {
        ShowMessage(QStringLiteral("Das Dokument ist ein Ordner. Für Ordner gibt es keine Vorschau:\n") + Path);
        return;
    }
    if (!IsRegularFile(Path)) {
        // Pipes, sockets and devices are never opened.
        if (!QFileInfo::exists(Path))
            ShowMessage(QStringLiteral("Das Dokument wurde nicht gefunden:\n") + Path);
        else
            ShowMessage(QStringLiteral("Für dieses Dokument gibt es keine Vorschau:\n") + Path);
        return;
    }
    // ChoosePreview builds the preview inside FPreviewArea for the kinds PreviewKinds gives for
    // Path; it may return no preview, with or without an error text.
    TPreviewChoice Choice = ChoosePreview(FPreviewArea, Path, PreviewKinds(Path));
    FBasePreview = std::move(Choice.Preview);
    // An error replaces the preview only when none was built; otherwise a note from
    // PreviewFallbackNote, if any, goes above whatever was built, which may be nothing.
    if (!FBasePreview && !Choice.Error.isEmpty())
        ShowMessage(QStringLiteral("Das Dokument kann nicht angezeigt werden:\n") + Choice.Error);
    else if (const QString Note = PreviewFallbackNote(Path, FBasePreview.get()); !Note.isEmpty())
        ShowNote(Note);
}

void TDocumentList::TodoPreviewResize()
{
    // Only an existing preview is repainted.
    if (FBasePreview)
        FBasePreview->PaintPreview();
}

int TDocumentList::DropFiles(const QStringList &Paths)
{
    TThemeItem *Item = FSelectedEntry();
    if (!Item)
        return 0;
    int Added = 0;
    // Folders and already listed paths in a drop are skipped; the rest are appended in drop order
    // and the window is refreshed once.
    for (const QString &Path : Paths) {
        if (IsRegularFile(Path) && !Listed(Item, Path)) {
            Append(Item, Path);
            ++Added;
        }
    }
    if (Added > 0)
        FUpdateForm();
    return Added;
}

namespace {

// Keeps only the URLs that name local files, in their order; a null Data gives an empty list.
QStringList LocalFiles(const QMimeData *Data)
{
    QStringList Paths;
    if (Data)
        for (const QUrl &Url : Data->urls())
            if (Url.isLocalFile())
                Paths << Url.toLocalFile();
    return Paths;
}

}  // namespace

bool TDocumentList::eventFilter(QObject *Watched, QEvent *Event)
{
    // The area's events are only watched, never consumed.
    if (Watched == FPreviewArea) {
        if (Event->type() == QEvent::Resize)
            TodoPreviewResize();
        return false;
    }
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *Drag = static_cast<QDragMoveEvent *>(Event);
        // The drag is accepted only while an entry is selected and it carries at least one local
        // file; returning true keeps the list's own drag handling out.
        if (FSelectedEntry() && !LocalFiles(Drag->mimeData()).isEmpty())
            Drag->acceptProposedAction();
        else
            Drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *Drop = static_cast<QDropEvent *>(Event);
        // The drop is accepted only when something was added, so a drop of only folders or listed
        // documents is refused.
        if (DropFiles(LocalFiles(Drop->mimeData())) > 0)
            Drop->acceptProposedAction();
        else
            Drop->ignore();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A left double click is consumed so the list does not handle it as well; other buttons
        // pass through.
        if (static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            TodoListDblClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}
