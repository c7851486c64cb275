/*
 * Builds the main window and wires its parts together. The constructor creates the layout, the
 * entry editor, the popup menu and the document list, and reads the stored area sizes. It then
 * creates the entry store ThemeItems, the date alarm, the calendar binding and the automatic save,
 * and finally opens the data file. A change to an entry runs from ThemeItems->OnChange through
 * ThemeItemsChange to EntriesChanged, which refreshes the calendar's day marks and tells the
 * automatic save. UpdateForm derives the caption, labels and enabled states from the selections of
 * the theme list and the document list. The destructor unhooks callbacks first, saves unless
 * closing already did, stores the options, and empties every list before deleting ThemeItems.
 */
#include "app/main/MainForm.h"

#include "app/alarm/AlarmSound.h"
#include "app/alarm/DateAlarm.h"
#include "app/calendar/YearCalendar.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/documents/DocumentList.h"
#include "app/main/AutoSave.h"
#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainFormOptions.h"
#include "app/main/ThemeLabel.h"
#include "app/main/ThemeListDelegate.h"
#include "data/DataFileLock.h"
#include "data/DataFolder.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"
#include "library/FormManager.h"
#include "library/LanguageManager.h"
#include "library/Utils.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/Registry.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <utility>

using namespace MainFormOptions;

// Set by the constructor, and cleared by the destructor only when it still points at that window.
TMainForm *MainForm = nullptr;

TMainForm::TMainForm(TMainFormSetup Setup)
    : FDialogs(Setup.Dialogs ? Setup.Dialogs : std::make_shared<TMessageBoxDialogs>())
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Plenvo 1.0"));
    resize(1344, 818);
    SetLanguage(lgGerman);

    CreateLayout();
    // TabSheet1 must exist by this point: it is the editor's parent, and the next lines add the
    // editor to its layout.
    EntryEditor = Setup.CreateEditor ? Setup.CreateEditor(TabSheet1) : new TEntryEditorPlace(TabSheet1);
    EntryEditor->Widget()->setObjectName(QStringLiteral("EntryEditor"));
    TabSheet1->layout()->addWidget(EntryEditor->Widget());
    CreatePopupMenu();
    BindEvents();
    // The document list receives the widgets built above and two callbacks. The callbacks read the
    // current selection and refresh the form whenever documents change.
    FDocuments = std::make_unique<TDocumentList>(
        TDocumentControls{TodoList, FFAddSpeed, FFEditSpeed, FFDelSpeed, FFUpSpeed, FFDownSpeed, FFPreviewSpeed,
                          TodoPageControl, TodoPreview},
        FDialogs, [this] { return SelectedEntry(); }, [this] { UpdateForm(); });

    // A value of -1 shows every attribute button, abInfo through abOutDate, as having no value
    // until an entry is shown.
    for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
        EntryEditor->SetAttributeButton(Kind, -1);
    DataDir = GetDataDir();
    TodoVersionLabel->setText(QStringLiteral("Version: ") +
                              GetFileVersionStr(QCoreApplication::applicationFilePath()));
    ReadAreaOptions();
    // ThemeItems has to exist before the alarm, the calendar binding and the theme names model,
    // which all use it.
    ThemeItems = new TThemeItems;
    CreateDateAlarm(std::move(Setup.AlarmSound));
    BindCalendar();
    // The automatic save starts before OnChange is hooked, so FAutoSave is set by the time
    // EntriesChanged first calls it.
    FAutoSave = StartAutoSave(*this, Setup.AutoSaveTimes);
    // The entries pass their changes on to the list's handler.
    ThemeItems->OnChange = [this](TObject *Sender) { ThemeItemsChange(Sender); };
    ThemeItems->OnReplacedFileKept = [this](const TKeptFiles &Kept) { ReplacedFileKept(Kept); };
    FThemeNames->SetThemeItems(ThemeItems);
    // The data file is opened only after the alarm, calendar, automatic save and change handlers
    // are in place.
    StartDataFile();
    // A settings file that cannot be read later on is told of once the
    // registry call that met it is over.
    TRegistry::SetOnReadFailure([this] { QTimer::singleShot(0, this, [this] { ShowSettingsFailure(); }); });
    // The filter is installed application-wide so that Ctrl+S and double clicks on the entry list
    // reach eventFilter whichever child widget receives them.
    qApp->installEventFilter(this);
    UpdateForm();
}

TMainForm::~TMainForm()
{
    // The registry callback and the event filter are removed first, so neither can reach the
    // window while it is being torn down.
    TRegistry::SetOnReadFailure(nullptr);
    qApp->removeEventFilter(this);
    // The document list and the alarm go before ThemeItems, which they were given or call back
    // into.
    FDocuments.reset();
    HideListHint();
    FDateAlarm.reset();
    // Stored even when the file failed to load, so the same name is tried at the next start.
    TFormManager::WriteOption(DataFileValue, FStoredDataFile);
    // Closing may have saved already. Without a data file there is nothing to save.
    if (!FCloseHandled && !FDataFileName.isEmpty())
        SaveDataFile();
    WriteAreaOptions();
    // Every list is emptied before ThemeItems is deleted, so no row keeps a pointer to a deleted
    // entry.
    const TStringList NoRows;
    ThemeView->SetRows(NoRows);
    ThemeList->SetEntries({});
    TodoList->SetRows(NoRows);
    FThemeNames->SetThemeItems(nullptr);
    delete ThemeItems;
    ThemeItems = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    // Shows caused by the window system, such as restoring a minimised window, skip the work
    // below.
    if (Event->spontaneous())
        return;
    // The area sizes are applied only at the first show, once the window has its size.
    if (!FShown)
        ApplyAreaSizes();
    FShown = true;
    UpdateItemHeight();
    if (ThemeList->ItemIndex() >= 0)
        ThemeListClick();
    UpdateForm();
    // The messages are posted with a zero-delay timer so they appear after the window is up. Each
    // text is cleared by std::exchange as it is taken, so it is shown only once.
    if (!FStartError.isEmpty() || !FStartNotice.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (const QString Error = std::exchange(FStartError, QString()); !Error.isEmpty())
                FDialogs->ShowError(this, Error);
            if (const QString Notice = std::exchange(FStartNotice, QString()); !Notice.isEmpty())
                FDialogs->ShowInformation(this, Notice);
        });
}

bool TMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // This only records the double click. ThemeListMouseUp runs the copy when the button is
    // released.
    if (Event->type() == QEvent::MouseButtonDblClick && Watched == ThemeList->viewport() &&
        ThemeList->isEnabled() && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton)
        FListDoubleClicked = true;
    if (Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        const auto *Widget = qobject_cast<QWidget *>(Watched);
        // Ctrl+S in any widget of this window saves, while dialogs and other windows are excluded
        // by the window() test. testFlag also matches Ctrl+Shift+S. Returning true keeps the
        // focused widget from also handling the key.
        if (Widget && Widget->window() == this && Key->key() == Qt::Key_S &&
            Key->modifiers().testFlag(Qt::ControlModifier)) {
            SaveDataFile();
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

void TMainForm::UpdateItemHeight()
{
    // The row height is the font height plus a 4-pixel margin, tripled for cards. For example, a
    // font height of 16 gives 20 for single-line rows and 60 for cards.
    const int Height = QFontMetrics(ThemeList->font()).height() + 4;
    FCardDelegate->SetSingleLine(TodoListSingleLine);
    ThemeList->SetItemHeight(TodoListSingleLine ? Height : 3 * Height);
}

void TMainForm::UpdateForm()
{
    // For example, the caption reads "<title> - plenvo.thm", or just the title while no file is
    // open.
    setWindowTitle(ApplicationTitle() +
                   (FDataFileName.isEmpty() ? QString() : QStringLiteral(" - ") + QFileInfo(FDataFileName).fileName()));
    // An empty filter means all themes are listed. SearchResultTheme marks a search result list.
    const QString Filter = ThemeItems ? ThemeItems->Theme() : QString();
    ThemeLabel->SetCaption(ThemeLabelCaption(Filter, ThemeView->Count()));
    ThemeListTitlePanel->setText(TodoCountCaption(ThemeList->Count()));
    // While search results are listed, the theme view is drawn in the button-face colour.
    ThemeView->SetColor(Filter == SearchResultTheme ? clBtnFace : clWindow);

    const bool EntrySelected = ThemeList->ItemIndex() >= 0;
    const bool DocumentSelected = EntrySelected && TodoList->ItemIndex() >= 0;
    ThemeList->setEnabled(EntrySelected);
    ThemeList->Invalidate();
    EditSpeed->setEnabled(EntrySelected);
    DelSpeed->setEnabled(EntrySelected);
    // Entries can be moved up and down only in the unfiltered list.
    UpSpeed->setEnabled(EntrySelected && Filter.isEmpty());
    DownSpeed->setEnabled(EntrySelected && Filter.isEmpty());
    EntryEditor->UpdateFrame();
    TodoList->Invalidate();
    TodoList->setEnabled(EntrySelected);
    EntryEditor->SetAttributeButtonsEnabled(EntrySelected);
    EntryEditor->Widget()->setEnabled(EntrySelected);
    FFAddSpeed->setEnabled(EntrySelected);
    // Adding a document needs only a selected entry. The other document buttons also need a
    // selected document.
    for (QToolButton *Button : {FFEditSpeed, FFDelSpeed, FFUpSpeed, FFDownSpeed})
        Button->setEnabled(DocumentSelected);
    // False rebuilds the day marks only when the entry order revision has moved.
    UpdateDayMarks(false);
}

void TMainForm::ThemeItemsChange(TObject *Sender)
{
    // The list's own changes (its filter, a load) are not the user's work;
    // the entries a load brings are marked by the UpdateForm that follows.
    if (dynamic_cast<TThemeItem *>(Sender))
        EntriesChanged();
}

void TMainForm::EntriesChanged()
{
    UpdateDayMarks(true);
    FAutoSave->Changed();
}

void TMainForm::UpdateDayMarks(bool Always)
{
    TYearCalendar *Calendar = EntryEditor->Calendar();
    if (!Calendar)
        return;
    // FDayMarksRevision starts empty, so the first call always builds the marks. After that, an
    // unchanged revision skips the rebuild unless Always is set.
    const quint64 Revision = EntryOrderRevision();
    if (!Always && FDayMarksRevision == Revision)
        return;
    Calendar->UpdateDayMarks();
    FDayMarksRevision = Revision;
}

void TMainForm::CreateDateAlarm(std::shared_ptr<TAlarmSound> Sound)
{
    // Without a given sound, the effect sound is used. Its failure message is posted with a timer,
    // so the box opens outside the sound's own call.
    if (!Sound) {
        auto Chime = std::make_shared<TEffectSound>();
        Chime->OnUnavailable = [this](const QString &Message) {
            QTimer::singleShot(0, this, [this, Message] { FDialogs->ShowMessage(this, Message); });
        };
        Sound = std::move(Chime);
    }
    // The options are read through the lambda on each use, so option changes reach the alarm
    // without recreating it.
    FDateAlarm = std::make_unique<TDateAlarm>(ThemeItems, HyperLabel1, std::move(Sound),
                                              [] { return TAlarmOptions{DateAlarm, DateAlarmEx}; });
    FDateAlarm->OnSelectEntry = [this](TThemeItem *Item) { ShowEntry(Item); };
    FDateAlarm->Start();
}

void TMainForm::BindCalendar()
{
    TYearCalendar *Calendar = EntryEditor->Calendar();
    if (!Calendar)
        return;
    // The lambda captures nothing and reads ThemeItems on each call, copying the entry pointers in
    // their list order.
    Calendar->Entries = [] {
        QList<TThemeItem *> Entries;
        Entries.reserve(ThemeItems->Items.Count());
        for (int Index = 0; Index < ThemeItems->Items.Count(); ++Index)
            Entries.append(ThemeItems->Items[Index]);
        return Entries;
    };
    // The entries of a clicked day replace the entry list as search results.
    Calendar->OnDayEntries = [this](const QList<TThemeItem *> &DayEntries) {
        TStringList Rows;
        for (TThemeItem *Item : DayEntries)
            Rows.Add(Item->Name(), Item);
        ShowResults(Rows);
    };
}

void TMainForm::Options1Click()
{
    // The row height and form are refreshed only after the dialog ended with OK.
    if (!FDialogs->RunOptions(this))
        return;
    UpdateItemHeight();
    UpdateForm();
}

void TMainForm::ClipboardChanged()
{
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    // Paste is enabled only while an entry is selected and the clipboard holds text or an image.
    EntryEditor->SetPasteEnabled(ThemeList->ItemIndex() >= 0 && Data && (Data->hasText() || Data->hasImage()));
}
