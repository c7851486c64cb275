#pragma once

#include "app/main/AutoSave.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class TAlarmSound;
class TBodyCommands;
class TDataFileLock;
class TDateAlarm;
class TDocumentList;
class THyperLabel;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TEntryEditor;
class THint;
class TEntryListBox;
struct TKeptFiles;
class TListBox;
class TStringList;
class TMainDialogs;
class TObject;
class TThemeItem;
class TThemeLabel;
class TThemeListDelegate;
class TThemeNamesModel;

// What the main window is built with; tests give their own answers and
// editor.
struct TMainFormSetup {
    // The messages and questions; the message boxes when null.
    std::shared_ptr<TMainDialogs> Dialogs;
    // Builds the entry editor frame on the editor page; an empty place
    // when not given.
    std::function<TEntryEditor *(QWidget *Parent)> CreateEditor;
    // The date alarm's sound; the alarm WAV of the resources when null.
    std::shared_ptr<TAlarmSound> AlarmSound = nullptr;
    // The intervals of the automatic save.
    TAutoSaveTimes AutoSaveTimes = {};
};

// The organiser's main window: the date-alarm bar on top; at the left the
// theme label, the theme list, the entry list and the entry buttons; at the
// right the editor and preview pages, the document list and the document
// buttons. It owns the open data file (ThemeItems) from its creation to its
// destruction.
//
// Options of its own: "LeftArea", "TopArea", "BottomArea", "RightArea"
// (the sizes of the left panel, the theme list, the document area and the
// editor's attribute panel), "WordWrap", "DataFile" (the data file
// opened at start, DataDir + "plenvo.thm" by default) and "StartNotice"
// (what the last session left to be said at the next start).
class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(TMainFormSetup Setup = {});
    ~TMainForm() override;

    // The open data file; empty while the document is bound to no file
    // (after the file named by "DataFile" failed to load).
    const QString &DataFileName() const { return FDataFileName; }

    // Loads FileName and makes it the open data file; a missing file starts
    // an empty document under that name. When the file cannot be read, the
    // error is shown and the open document stays as it was: false.
    bool OpenDataFile(const QString &FileName);
    // Writes the open data file; an error is shown: false.
    bool SaveDataFile();
    // The session is asked to end (a termination signal): the window closes
    // and saves. Nothing typed is lost on the way: a save that fails is
    // tried once more, and where it still fails the entries are written to
    // a new file beside the data file (or in the data folder, or in the home
    // folder), which the next start names. Only where none can be written
    // does the window stay open. Called while the save at closing asks what
    // to do about a failure, the question counts as cancelled by the signal.
    void Terminate();

    // Recomputes the caption, the theme label, the entry count and the
    // enabled states from the lists' selections.
    void UpdateForm();
    // Lists the entries of the selected theme and selects the first.
    void ThemeViewClick();
    // Shows the selected entry in the editor and its documents.
    void ThemeListClick();
    // Runs the options dialog and applies the new options.
    void Options1Click();
    // Searches the entries; the results replace the entry list.
    void FindIn1Click();

    // The entry commands. Adding, editing and copying switch the lists to
    // the theme of the entry that was asked for and select it; deleting
    // selects the row that takes the deleted one's place, or lists all
    // themes when the list has become empty.
    void AddSpeedClick();
    void EditSpeedClick();
    // Copies the selected entry, body and documents included (a double
    // click on the entry list).
    void ThemeListDblClick();
    void DelSpeedClick();
    // A change of the body in the editor frame: Body, as rich text, becomes
    // the body of Item, the entry selected when the editing began (the
    // editor stores its edits once the typing pauses, or before anything
    // reads a body). Without an entry nothing happens. A failure of the body
    // storage is raised.
    void EntryEditorChange(TThemeItem *Item, const QString &Body);
    // The entry of the selected row; null when none is selected.
    TThemeItem *SelectedEntry() const;

    // The file commands. New and Open save the open file first and stop
    // when that fails. New asks for a name ("Projekte" names DataDir +
    // "Projekte.thm") and starts an empty data file under it, which the
    // next save creates; a name whose file exists is only taken over by
    // opening that file. Open loads the chosen ".thm" file; a file that
    // does not exist or cannot be read is reported and the open one stays.
    // Save as writes the data under the chosen name, with ".thm", and
    // makes it the open file.
    void NewFile1Click();
    void OpenFile1Click();
    void SaveFile1Click();
    void SaveFileAs1Click();

    // The documents of the selected entry and their preview.
    TDocumentList *Documents() const { return FDocuments.get(); }

    // The row height of the entry list for the option TodoListSingleLine.
    void UpdateItemHeight();

    THyperLabel *HyperLabel1;
    QSplitter *Splitter1;
    QFrame *Panel1;
    QFrame *ThemePanel;
    TThemeLabel *ThemeLabel;
    QFrame *ThemeListPanel;
    QSplitter *Splitter4;
    TListBox *ThemeView;
    QLabel *ThemeListTitlePanel;
    TEntryListBox *ThemeList;
    QFrame *ThemeSpeedPanel;
    QToolButton *AddSpeed;
    QToolButton *EditSpeed;
    QToolButton *DelSpeed;
    QToolButton *UpSpeed;
    QToolButton *DownSpeed;
    QLabel *Image1;
    QLabel *Image2;
    QFrame *Panel2;
    QSplitter *Splitter2;
    QFrame *EntryEditorPanel;
    QStackedWidget *TodoPageControl;
    QWidget *TabSheet1;
    QLabel *TodoMemoTitlePanel;
    TEntryEditor *EntryEditor;
    QWidget *TabSheet2;
    QFrame *TodoPreview;
    QLabel *TodoPreviewTitlePanel;
    QFrame *Panel4;
    QFrame *TodoListPanel;
    QLabel *TodoListTitlePanel;
    TListBox *TodoList;
    QFrame *TodoInfoPanel;
    QToolButton *FFAddSpeed;
    QToolButton *FFEditSpeed;
    QToolButton *FFDelSpeed;
    QToolButton *FFUpSpeed;
    QToolButton *FFDownSpeed;
    QToolButton *FFPreviewSpeed;
    QLabel *TodoVersionLabel;
    QMenu *PopupMenu1;
    QAction *NewFile1;
    QAction *OpenFile1;
    QAction *SaveFile1;
    QAction *SaveFileAs1;
    QAction *FindIn1;
    QAction *Options1;
    // The body commands with their items of PopupMenu1, the stay-on-top
    // switch and the about box.
    TBodyCommands *BodyCommands;
    THint *ThemeListHint;

    // The messages and questions of the window.
    TMainDialogs &Dialogs() const { return *FDialogs; }
    // The automatic save of the open data file.
    const TAutoSave &AutoSave() const { return *FAutoSave; }

protected:
    void showEvent(QShowEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void CreateLayout();
    QFrame *CreateLeftPanel();
    QFrame *CreateRightPanel();
    QFrame *CreateEntryButtons();
    QFrame *CreateDocumentButtons();
    void CreatePopupMenu();
    void BindEvents();
    void ReadAreaOptions();
    void WriteAreaOptions();
    // Gives the left panel, the theme list and the document area the sizes
    // read, once the window has its size.
    void ApplyAreaSizes();
    void StartDataFile();
    // Shows why the settings file could not be read, when it could not.
    void ShowSettingsFailure();
    // Opens FileName as OpenDataFile does; the error message, or empty.
    QString LoadDataFile(const QString &FileName);
    void SelectAfterLoad();
    // Shows the selected entry, or an empty editor and document list when
    // no entry is selected.
    void RefreshSelection();
    // Switches the lists to Item's theme and selects Item.
    void ShowEntry(const TThemeItem *Item);
    // Writes the open file before another takes its place; false when the
    // command is to stop.
    bool SaveBeforeSwitch();
    // The folder the file dialogs start in.
    QString DataFileFolder() const;

    void ThemeListMouseDown();
    void ThemeListMouseMove(int X, int Y);
    void ThemeListMouseUp();
    void HideListHint();
    void ClipboardChanged();
    void CreateDateAlarm(std::shared_ptr<TAlarmSound> Sound);
    void BindCalendar();
    // What a change of an entry (ThemeItems->OnChange) updates: see
    // EntriesChanged.
    void ThemeItemsChange(TObject *Sender);
    // What every change of the entries updates, an entry deleted included:
    // the calendar's day marks and the automatic save.
    void EntriesChanged();
    // Rebuilds the calendar's day marks; unless Always, only when entries
    // have been added, removed or moved since they were last built (a
    // changed date is a change of the entry, which rebuilds them at once).
    void UpdateDayMarks(bool Always);
    // Shows Rows (names and entries) in the entry list as search results
    // and selects the first.
    void ShowResults(const TStringList &Rows);

    // Saves before the window goes; false when the window is to stay open.
    bool SaveForClose();
    // Writes the entries to a new file when the window goes at a
    // termination signal and the data file cannot be saved (Error tells
    // why; empty when the entries belong to no data file); the next start
    // names that file. False when no such file can be written.
    bool KeepUnsaved(const QString &Error);
    // Text for the user that the next start shows.
    void AddStartNotice(const QString &Text);
    // Locks FileName for this session unless its lock is held already
    // (Lock then stays null); the message for the user when another session
    // holds it, else empty.
    QString LockDataFile(const QString &FileName, std::unique_ptr<TDataFileLock> &Lock) const;
    // Makes Lock, when given, the lock of the open data file, releasing the
    // one held before.
    void KeepLock(std::unique_ptr<TDataFileLock> Lock);
    // Another program put a data file or backup in the place of the open
    // one's; it was kept as Kept tells before this session's entries were
    // saved.
    void ReplacedFileKept(const TKeptFiles &Kept);

    std::shared_ptr<TMainDialogs> FDialogs;
    std::unique_ptr<TDateAlarm> FDateAlarm;
    std::unique_ptr<TDocumentList> FDocuments;
    // The lock of the open data file.
    std::unique_ptr<TDataFileLock> FDataFileLock;
    TAutoSave *FAutoSave = nullptr;
    // The entry order revision the day marks were last built for.
    std::optional<quint64> FDayMarksRevision;
    TThemeListDelegate *FCardDelegate = nullptr;
    // The theme list's rows and counts.
    TThemeNamesModel *FThemeNames = nullptr;
    QString FDataFileName;
    // The name stored as "DataFile": the open file, or the file that failed
    // to load at start, so that a repaired file opens next time.
    QString FStoredDataFile;
    // Why the settings file or the data file could not be read at start;
    // shown once the window is up.
    QString FStartError;
    // What the last session left for this one to say ("StartNotice"),
    // shown once the window is up.
    QString FStartNotice;
    // The sizes read at creation; stored again unless the window was shown.
    int FLeftArea = 305;
    int FTopArea = 300;
    int FBottomArea = 120;
    bool FShown = false;
    // The save before closing has been dealt with.
    bool FCloseHandled = false;
    // The save before closing is under way.
    bool FClosing = false;
    // A termination signal asked the session to end.
    bool FTerminating = false;
    // A double click on the entry list copies the entry once the button is
    // released.
    bool FListDoubleClicked = false;
    // The entry row shown by the last press on the entry list; -1 when no
    // press is held.
    int FPressRow = -1;
    int LastHintRow = -1;
    QString LastHintText;
};

// The main window while it exists.
extern TMainForm *MainForm;
