#pragma once

#include "app/main/EntryEditor.h"

#include <QObject>

#include <functional>

class TEditFrame;
class TThemeItem;

// What the entry editor needs of the window it sits in.
struct TEntryEditorHost {
    // The selected entry; null when none is selected.
    std::function<TThemeItem *()> SelectedEntry;
    // The body in the editor changed; Body is the new body as rich text.
    std::function<void(const QString &Body)> BodyChange;
    // An attribute was picked or reset and stored into the entry.
    std::function<void()> AttributeChange;
};

// The entry editor frame (TEditFrame with its attribute panel) as the main
// window sees it. The adapter lives as long as the frame.
class TEditFrameEditor : public QObject, public TEntryEditor {
public:
    TEditFrameEditor(QWidget *Parent, TEntryEditorHost Host);

    TEditFrame *Frame() const { return FFrame; }

    QWidget *Widget() override;
    void SetAttributeButton(int Kind, int Value) override;
    void SetAttributeButtonsEnabled(bool Enabled) override;
    void SetText(const QString &Value) override;
    void UpdateAttributes() override;
    void CreateAttributes() override;
    void UpdateFrame() override;
    // The frame follows the clipboard itself; this only refreshes it.
    void SetPasteEnabled(bool Enabled) override;
    bool WordWrap() const override;
    void SetWordWrap(bool Value) override;
    int AttributeAreaWidth() const override;
    void SetAttributeAreaWidth(int Value) override;
    TYearCalendar *Calendar() override;
    TRichEdit *Memo() const override;
    // The frame's own clipboard and undo commands; a read-only body is only
    // copied from.
    void RunEditCommand(TEditCommand Command) override;

private:
    TEditFrame *FFrame;
    TEntryEditorHost FHost;
};
