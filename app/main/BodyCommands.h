#pragma once

#include "platform/core/Colors.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TAboutDialog;
class TFindReplaceDialog;
class TEntryEditor;
class TEntryListBox;
class TMainDialogs;
class TPrinter;
class TRichEdit;

// The dialogs the body commands ask through; tests give their own answers.
struct TBodyDialogs {
    // Lets the user pick a picture file; true with its path in FileName.
    std::function<bool(QWidget *Owner, QString &FileName)> OpenPicture;
    // The table dialog with the values offered; true on OK with the choice.
    std::function<bool(int &Columns, int &Rows, TColor &Color)> Table;
    // The mark dialog with the values offered; true on OK with the choice.
    std::function<bool(QString &Text, TColor &Color, quint8 &Style)> Mark;
    // The print dialog for Printer; true when printing was confirmed.
    std::function<bool(QWidget *Owner, TPrinter &Printer)> Print;
    // Shows the about box.
    std::function<void(TAboutDialog &Dialog)> About;
};

// What the body commands act on in the window that holds them.
struct TBodyCommandsHost {
    // The window: owner of the dialogs, raised when they close, and the one
    // the stay-on-top switch acts on.
    QWidget *Window = nullptr;
    // The entry editor frame with the body.
    TEntryEditor *Editor = nullptr;
    // The entry list that find and replace run on through.
    TEntryListBox *Entries = nullptr;
    // The window's messages and questions.
    TMainDialogs *Messages = nullptr;
    // Recomputes the window's captions and enabled states.
    std::function<void()> UpdateForm;
    // Shows the entry selected in the entry list.
    std::function<void()> ShowSelectedEntry;
};

// The main window's commands on the selected entry's body (undo, clipboard,
// pictures, tables, printing, find and replace, marking, word wrap,
// read-only), its stay-on-top switch and the about box, with their items
// of the pop-up menu.
//
// Which items the menu shows and enables is worked out each time it opens:
// the body commands only when the mouse is over the editor, each enabled
// while it can act. Once the menu closes every item is shown and enabled
// again, so that the shortcuts keep working; each command therefore checks
// again when it runs whether it can act (an entry selected, the body not
// read-only for changes) and otherwise leaves the body alone.
//
// Find and replace run forward through the body and then, when the user
// agrees, on through the following entries of the entry list.
class TBodyCommands : public QObject {
    Q_OBJECT

public:
    explicit TBodyCommands(TBodyCommandsHost Host);
    ~TBodyCommands() override;

    QAction *Undo1;
    QAction *Redo1;
    QAction *Cut1;
    QAction *Copy1;
    QAction *Paste1;
    QAction *InsertImage1;
    QAction *InsertTable1;
    QAction *Print1;
    QAction *Find1;
    QAction *Replace1;
    QAction *Mark1;
    QAction *WordBreak1;
    QAction *ReadOnly1;
    QAction *StayOnTop1;
    QAction *Info1;
    TFindReplaceDialog *FindDialog1;
    TFindReplaceDialog *ReplaceDialog1;
    TAboutDialog *AboutDialog1;
    TBodyDialogs Dialogs;

    // Adds the items from Undo1 to ReadOnly1 with their separators to Menu.
    void AddEditItems(QMenu *Menu);
    // Computes the items' states whenever Menu opens and restores them
    // when it closes.
    void BindMenu(QMenu *Menu);

    // The items' states for the mouse pointer's current position.
    void PopupMenu1Popup();
    // Every item shown and enabled again.
    void PopupMenu1Close();

    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void InsertImage1Click();
    void InsertTable1Click();
    void Print1Click();
    void Find1Click();
    void Replace1Click();
    void Mark1Click();
    void WordBreak1Click();
    void ReadOnly1Click();
    void StayOnTop1Click();
    void Info1Click();

    // The dialogs' buttons: find the next occurrence; replace it (or all).
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();

private:
    QAction *NewItem(const QString &Name, const QString &Caption, const QKeySequence &Shortcut,
                     void (TBodyCommands::*Handler)());
    QList<QAction *> EditItems() const;
    TRichEdit *Editor() const;
    bool EntrySelected() const;
    // The editor when a body command can act on it: an entry is selected
    // and, for a Change, the body is not read-only; null otherwise. With
    // Explain a refused change is said in a message.
    TRichEdit *CommandEditor(bool Change, bool Explain = true) const;
    void RunEditCommand(int Command);
    void CentreOverEditor(QWidget *Dialog) const;
    void FindLoop(const TFindReplaceDialog &Dialog);
    // Selects the next occurrence after the selection; false when there is
    // none in this body.
    bool SelectNext(const TFindReplaceDialog &Dialog);
    void ReplaceAt(int Pos, const TFindReplaceDialog &Dialog);
    // Replaces every occurrence in the body from Start at once.
    void ReplaceAllFrom(int Start, const TFindReplaceDialog &Dialog);
    // At the end of a body: asks whether to go on in the next entry and
    // loads it with the caret at the start; false when the search ends.
    bool ContinueInNextEntry(const QString &Text);
    void ShowMessage(const QString &Text) const;

    TBodyCommandsHost FHost;
};
