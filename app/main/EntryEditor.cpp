#include "app/main/EntryEditor.h"

TEntryEditor::~TEntryEditor() = default;

TEntryEditorPlace::TEntryEditorPlace(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("EntryEditor"));
}
