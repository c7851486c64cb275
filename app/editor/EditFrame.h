#pragma once

#include "app/editor/EditImages.h"
#include "platform/core/Classes.h"
#include "platform/core/Colors.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QComboBox;
class QKeyEvent;
class QLabel;
class QSplitter;
class QStatusBar;
class QToolBar;
class TApplicationEvents;
class TAttributePanel;
class TYearCalendar;
class TEditDialogs;
class TFontColorPanel;
class TRichEdit;

// The right-hand panel of the entry editor. The attribute panel and the
// year calendar are placed on it as children at fixed positions; OnResize
// lets their owner lay them out again when the panel's size changes.
class TTodoPanel : public QWidget, public TObject {
    Q_OBJECT

public:
    explicit TTodoPanel(QWidget *Parent = nullptr);

    TNotifyEvent OnResize;

protected:
    void resizeEvent(QResizeEvent *Event) override;
};

// The frame in which the selected entry's body is edited: a tool bar of
// file, clipboard, undo and formatting commands, the rich-text editor, a
// status bar with the caret's line and column and the line count, and on the
// right, behind a splitter, the panel for the entry's attributes.
//
// The main window hands a body in with SetText, is told of every change of
// it through OnChange (and reads Text when it stores the body: its adapter,
// TEditFrameEditor, does so once the typing pauses), tells through
// EntrySelected whether an entry is selected, and calls UpdateFrame when
// that or the editor's read-only state changes. While the frame lives, the keyboard
// line commands (Ctrl+Shift with U, I, L, R, D) act on the editor from
// every window of the program.
class TEditFrame : public QFrame, public TObject {
    Q_OBJECT

public:
    explicit TEditFrame(QWidget *Parent = nullptr);
    // Stores the import and export dialogs' filters and folders.
    ~TEditFrame() override;

    QToolBar *ToolBar1;
    QAction *FileNewButton;
    QAction *FileOpenButton;
    QAction *FileSaveButton;
    QAction *FilePrintButton;
    QAction *EditCutButton;
    QAction *EditCopyButton;
    QAction *EditPasteButton;
    QAction *EditUndoButton;
    QAction *EditRedoButton;
    QWidget *Panel2;
    QComboBox *FontName;
    QWidget *Panel3;
    QComboBox *FontSize;
    TFontColorPanel *Panel1;
    QAction *BoldButton;
    QAction *ItalicButton;
    QAction *UnderlineButton;
    QAction *LeftAlignButton;
    QAction *CenterAlignButton;
    QAction *RightAlignButton;
    QAction *BulletsButton;
    QWidget *Panel4;
    QSplitter *Splitter1;
    TRichEdit *Editor;
    TTodoPanel *TodoPanel;
    // The attribute buttons at the top of TodoPanel.
    TAttributePanel *AttributePanel;
    // The year calendar below the attribute buttons.
    TYearCalendar *ScrollBox1;
    QWidget *Panel5;
    QStatusBar *StatusBar1;
    // Line and column of the selection's start; the line count.
    QLabel *StatusPanels[2];

    // The editor, for the main window's body commands.
    TRichEdit *Memo() const { return Editor; }

    // The width of TodoPanel beside the editor.
    int TodoPanelWidth() const;
    void SetTodoPanelWidth(int Value);

    // The body as RTF text. Setting it loads it without raising OnChange and
    // without an undo history.
    QString Text() const;
    void SetText(const QString &Value);

    // Raised after every change of the body; it must be cheap, since it
    // runs on every keystroke (writing Text is not). An error it raises is
    // shown by the application's handler once the edit is over.
    TNotifyEvent OnChange;
    // Tells whether an entry is selected; without it the frame acts as if
    // one were.
    std::function<bool()> EntrySelected;

    // Enables the tool bar for the selection and the read-only state and
    // refreshes the status bar.
    void UpdateFrame();
    // The default text attributes of a new, empty body: the editor font of
    // the program options, black; then as UpdateAttributes.
    void CreateAttributes();
    // Shows the formatting of the selection in the tool bar, clears the
    // editor's Modified, gives it the focus when it can take it, and
    // refreshes the frame.
    void UpdateAttributes();

    // The font and colour dialogs for the selection.
    void SelectFont(TObject *Sender);
    void SelectColor(TObject *Sender);

    // The clipboard and undo commands, also for the main window's menu. A
    // read-only body is only copied from.
    void EditCutButtonClick(TObject *Sender);
    void EditCopyButtonClick(TObject *Sender);
    // With F4 held only the clipboard's plain text is pasted.
    void EditPasteButtonClick(TObject *Sender);
    void EditUndoButtonClick(TObject *Sender);
    void EditRedoButtonClick(TObject *Sender);

    // The dialogs and questions the frame asks the user through.
    TEditDialogs &Dialogs() const { return *FDialogs; }
    void SetDialogs(std::unique_ptr<TEditDialogs> Value);

private:
    void CreateToolBar();
    void TodoPanelResize();
    void CreateFontControls();
    QAction *AddButton(const QString &Name, const QString &Hint, TEditImage Image, bool Check);
    void AddSpacer();

    void RichEditChange(TObject *Sender);
    void SelectionChange(TObject *Sender);
    void UpdateStatusBar();
    void UpdateClipboardState();

    void FileNewButtonClick();
    void FileOpenButtonClick();
    void FileSaveButtonClick();
    void FilePrintButtonClick();
    void FontNameChange(const QString &Text);
    void FontSizeChange(const QString &Text);
    void StyleButtonClick(QAction *Button);
    void AlignButtonClick(QAction *Button);
    void BulletsButtonClick();
    void SwatchClick();
    void FontColorChange(TColor Color);
    void ApplyFontColor(TColor Color);
    void FocusEditor();

    bool EditorDragOver(QObject *Source) const;
    void EditorDragDrop();
    bool ApplicationEvents1Message(const QKeyEvent &Event);

    QActionGroup *AlignGroup;
    TApplicationEvents *ApplicationEvents1;
    std::unique_ptr<TEditDialogs> FDialogs;

    bool FUpdating = false;
    bool FClipboardHasData = false;
    int FOpenFilter;
    int FSaveFilter;
    QString FOpenDir;
    QString FSaveDir;
};
