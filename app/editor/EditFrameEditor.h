#pragma once

#include "app/main/EntryEditor.h"

#include <QObject>
#include <QTimer>

#include <functional>

class TEditFrame;
class TThemeItem;

// What the entry editor needs of the window it sits in.
struct TEntryEditorHost {
    // The selected entry; null when none is selected.
    std::function<TThemeItem *()> SelectedEntry;
    // The body in the editor changed: Body, as rich text, is to become the
    // body of Item, the entry that was selected when the editing began.
    std::function<void(TThemeItem *Item, const QString &Body)> BodyChange;
    // An attribute was picked or reset and stored into the entry.
    std::function<void()> AttributeChange;
};

// The entry editor frame (TEditFrame with its attribute panel) as the main
// window sees it. The adapter lives as long as the frame.
//
// An edited body is not stored on every change: the change only makes it
// pending (data/PendingBody.h), and it is stored once the typing has paused
// for StoreDelay and a long table of the body is all in, or at once when
// anything reads a body, saves, or when another body is loaded into the
// editor. A body whose store fails stays pending, with its text, until a
// later store succeeds; the saves report the failure.
class TEditFrameEditor : public QObject, public TEntryEditor {
public:
    // How long the editing must pause before the body is stored (ms).
    static constexpr int StoreDelay = 300;

    TEditFrameEditor(QWidget *Parent, TEntryEditorHost Host);
    ~TEditFrameEditor() override;

    TEditFrame *Frame() const { return FFrame; }

    QWidget *Widget() override;
    void SetAttributeButton(int Kind, int Value) override;
    void SetAttributeButtonsEnabled(bool Enabled) override;
    // Stores a pending body first; an error of that storing is shown by the
    // application's handler right after, and Value is shown all the same.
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
    void BodyEdited();

    TEditFrame *FFrame;
    TEntryEditorHost FHost;
    QTimer FStoreTimer;
    // The entry whose body this editor made pending last; null when none.
    TThemeItem *FPendingEntry = nullptr;
};
