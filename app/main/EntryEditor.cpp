/*
 * Runs the undo and clipboard commands on an editor frame's rich-text body, and names the empty
 * placeholder page so the window can find it.
 */
#include "app/main/EntryEditor.h"

#include "platform/widgets/RichEdit.h"

TEntryEditor::~TEntryEditor() = default;

void TEntryEditor::RunEditCommand(TEditCommand Command)
{
    TRichEdit *Editor = Memo();
    // With no body editor nothing runs, and a read-only body still allows copying.
    if (!Editor || (Editor->isReadOnly() && Command != ecCopy))
        return;
    switch (Command) {
    case ecUndo:
        Editor->undo();
        break;
    case ecRedo:
        Editor->redo();
        break;
    case ecCut:
        Editor->cut();
        break;
    case ecCopy:
        Editor->copy();
        break;
    case ecPaste:
        Editor->paste();
        break;
    }
}

TEntryEditorPlace::TEntryEditorPlace(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("EntryEditor"));
}
