#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class TRichEdit;
class TYearCalendar;

// What the main window asks of the entry editor frame: it shows the
// selected entry's attributes and body and follows the window's enabled
// states.
class TEntryEditor {
public:
    // The kinds of SetAttributeButton, numbered as TEntryAttribute.
    enum TAttributeButton { abInfo, abState, abPriority, abRating, abInDate, abOutDate };

    TEntryEditor() = default;
    TEntryEditor(const TEntryEditor &) = delete;
    TEntryEditor &operator=(const TEntryEditor &) = delete;
    virtual ~TEntryEditor();

    // The frame itself, placed on the editor page.
    virtual QWidget *Widget() = 0;

    // Shows Value (an attribute index or a day number, -1 for none) on the
    // attribute button Kind.
    virtual void SetAttributeButton(int Kind, int Value) = 0;
    virtual void SetAttributeButtonsEnabled(bool Enabled) = 0;

    // Loads the body without reporting it as a change.
    virtual void SetText(const QString &Value) = 0;
    // Brings the tool bar's font and style controls in line with the text.
    virtual void UpdateAttributes() = 0;
    // Gives a new, empty body the editor's default font of the options.
    virtual void CreateAttributes() = 0;
    // Enables the tool bar's commands as the frame sees fit.
    virtual void UpdateFrame() = 0;
    virtual void SetPasteEnabled(bool Enabled) = 0;

    virtual bool WordWrap() const = 0;
    virtual void SetWordWrap(bool Value) = 0;
    // The width of the attribute panel at the right of the frame.
    virtual int AttributeAreaWidth() const = 0;
    virtual void SetAttributeAreaWidth(int Value) = 0;
    // The year calendar beside the body; null when the frame has none.
    virtual TYearCalendar *Calendar() { return nullptr; }

    // The rich-text editor of the body; null when the frame has none.
    virtual TRichEdit *Memo() const { return nullptr; }
    // The undo and clipboard commands of the frame, run on Memo: undo, redo,
    // cut and paste leave a read-only body alone.
    enum TEditCommand { ecUndo, ecRedo, ecCut, ecCopy, ecPaste };
    virtual void RunEditCommand(TEditCommand Command);

    // Raised after every change that the user makes to the body, before the
    // body is stored.
    std::function<void()> OnEdit;
};

// An empty editor page for a main window built without the entry editor
// frame: a panel named "EntryEditor" that keeps the word wrap and the
// attribute area's width it is given, so that the stored options survive.
class TEntryEditorPlace : public QWidget, public TEntryEditor {
    Q_OBJECT

public:
    explicit TEntryEditorPlace(QWidget *Parent = nullptr);

    QWidget *Widget() override { return this; }
    void SetAttributeButton(int, int) override {}
    void SetAttributeButtonsEnabled(bool) override {}
    void SetText(const QString &) override {}
    void UpdateAttributes() override {}
    void CreateAttributes() override {}
    void UpdateFrame() override {}
    void SetPasteEnabled(bool) override {}
    bool WordWrap() const override { return FWordWrap; }
    void SetWordWrap(bool Value) override { FWordWrap = Value; }
    int AttributeAreaWidth() const override { return FAttributeAreaWidth; }
    void SetAttributeAreaWidth(int Value) override { FAttributeAreaWidth = Value; }

private:
    bool FWordWrap = true;
    int FAttributeAreaWidth = 300;
};
