/*
 * Adapts TEditFrame to the TEntryEditor interface the main window works through. Most methods only
 * forward to the frame or its attribute panel; the storing of the body is run here. Each change
 * the frame raises makes the selected entry's body pending, with a reader of the frame's text and
 * a writer that calls the host's BodyChange, and restarts a single-shot timer. When the timer
 * fires, or before SetText loads another body, the pending body is stored. The destructor hands
 * the last entry made pending to ForgetPendingBody.
 */
#include "app/editor/EditFrameEditor.h"

#include "app/attributes/AttributePanel.h"
#include "app/editor/EditFrame.h"
#include "data/PendingBody.h"
#include "platform/core/Exceptions.h"
#include "platform/widgets/RichEdit.h"

TEditFrameEditor::TEditFrameEditor(QWidget *Parent, TEntryEditorHost Host)
    : FFrame(new TEditFrame(Parent))
    , FHost(std::move(Host))
{
    // The frame gets Parent and the adapter becomes the frame's child, so Qt deletes the adapter
    // together with the frame.
    setParent(FFrame);
    // Without a SelectedEntry callback the frame is told that no entry is selected.
    FFrame->EntrySelected = [this] { return FHost.SelectedEntry && FHost.SelectedEntry() != nullptr; };
    // Because the timer is single-shot and restarted on every edit, it fires StoreDelay after the
    // last edit: keystrokes at 0 and 200 ms store at 500 ms.
    FStoreTimer.setSingleShot(true);
    FStoreTimer.setInterval(StoreDelay);
    connect(&FStoreTimer, &QTimer::timeout, this, [this] {
        // Storing wants the whole text: while a long table still goes in,
        // it waits for the rest rather than holding the typing up.
        if (FFrame->Editor->Loading()) {
            // Restarting waits one more StoreDelay before the loading state is checked again.
            FStoreTimer.start();
            return;
        }
        try {
            StorePendingBody();
        } catch (const Exception &) {
            // The body stays pending; the next save, automatic or not,
            // stores it or says why it cannot.
        }
    });
    // The frame raises this on every keystroke, so BodyEdited only records the pending body and
    // restarts the timer; the text itself is read when the body is stored.
    FFrame->OnChange = [this](TObject *) { BodyEdited(); };
    // The attribute panel acts on the same entry the body edits go to, asked of the host each
    // time.
    FFrame->AttributePanel->SelectedEntry = [this] {
        return FHost.SelectedEntry ? FHost.SelectedEntry() : nullptr;
    };
    FFrame->AttributePanel->OnChange = [this](TObject *) {
        if (FHost.AttributeChange)
            FHost.AttributeChange();
    };
}

TEditFrameEditor::~TEditFrameEditor()
{
    // FPendingEntry is null when this editor never made a body pending.
    ForgetPendingBody(FPendingEntry);
}

void TEditFrameEditor::BodyEdited()
{
    TThemeItem *Item = FHost.SelectedEntry ? FHost.SelectedEntry() : nullptr;
    // With no entry selected an edit is not made pending, the timer is not started and OnEdit is
    // not raised.
    if (!Item)
        return;
    // Made pending anew on every edit: a body whose store failed was kept
    // with its text of then, and the editor's text is newer.
    SetPendingBody(
        Item, [this] { return FFrame->Text(); },
        [Change = FHost.BodyChange](TThemeItem *Target, const QString &Body) {
            // The writer holds its own copy of the host's BodyChange and checks it for emptiness
            // before calling it.
            if (Change)
                Change(Target, Body);
        });
    FPendingEntry = Item;
    FStoreTimer.start();
    if (OnEdit)
        OnEdit();
}

QWidget *TEditFrameEditor::Widget()
{
    return FFrame;
}

void TEditFrameEditor::SetAttributeButton(int Kind, int Value)
{
    FFrame->AttributePanel->SetAttributeButton(Kind, Value);
}

void TEditFrameEditor::SetAttributeButtonsEnabled(bool Enabled)
{
    FFrame->AttributePanel->SetButtonsEnabled(Enabled);
}

void TEditFrameEditor::SetText(const QString &Value)
{
    try {
        StorePendingBody();
    } catch (const Exception &E) {
        const QString Message = E.Message();
        // The message is copied into a queued lambda that throws it only once control is back in
        // the event loop, so the exception ends here and the new body is still loaded below.
        QMetaObject::invokeMethod(
            this, [Message] { throw Exception(Message); }, Qt::QueuedConnection);
    }
    // The frame's SetText raises no OnChange, so loading a body does not make it pending again.
    FFrame->SetText(Value);
}

void TEditFrameEditor::UpdateAttributes()
{
    FFrame->UpdateAttributes();
}

void TEditFrameEditor::CreateAttributes()
{
    FFrame->CreateAttributes();
}

void TEditFrameEditor::UpdateFrame()
{
    FFrame->UpdateFrame();
}

void TEditFrameEditor::SetPasteEnabled(bool)
{
    FFrame->UpdateFrame();
}

bool TEditFrameEditor::WordWrap() const
{
    return FFrame->Memo()->WordWrap();
}

void TEditFrameEditor::SetWordWrap(bool Value)
{
    FFrame->Memo()->SetWordWrap(Value);
}

int TEditFrameEditor::AttributeAreaWidth() const
{
    return FFrame->TodoPanelWidth();
}

void TEditFrameEditor::SetAttributeAreaWidth(int Value)
{
    FFrame->SetTodoPanelWidth(Value);
}

TYearCalendar *TEditFrameEditor::Calendar()
{
    return FFrame->ScrollBox1;
}

TRichEdit *TEditFrameEditor::Memo() const
{
    return FFrame->Memo();
}

void TEditFrameEditor::RunEditCommand(TEditCommand Command)
{
    // On a read-only body only ecCopy gets past this check.
    if (FFrame->Memo()->isReadOnly() && Command != ecCopy)
        return;
    switch (Command) {
    case ecUndo:
        FFrame->EditUndoButtonClick(nullptr);
        break;
    case ecRedo:
        FFrame->EditRedoButtonClick(nullptr);
        break;
    case ecCut:
        FFrame->EditCutButtonClick(nullptr);
        break;
    case ecCopy:
        FFrame->EditCopyButtonClick(nullptr);
        break;
    case ecPaste:
        FFrame->EditPasteButtonClick(nullptr);
        break;
    }
}
