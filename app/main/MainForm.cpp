#include "app/main/MainForm.h"

#include "app/alarm/AlarmSound.h"
#include "app/alarm/DateAlarm.h"
#include "app/calendar/YearCalendar.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/dialogs/ThemeDialog.h"
#include "app/documents/DocumentList.h"
#include "app/find/FindInForm.h"
#include "app/main/AutoSave.h"
#include "app/main/BodyCommands.h"
#include "app/main/EntryEditor.h"
#include "app/main/FileNames.h"
#include "app/main/ListBox.h"
#include "app/main/MainDialogs.h"
#include "app/main/MainImages.h"
#include "app/main/MenuImages.h"
#include "app/main/Panel.h"
#include "app/main/Splitter.h"
#include "app/main/ThemeLabel.h"
#include "app/main/ThemeListDelegate.h"
#include "app/main/ThemeViewDelegate.h"
#include "data/DataFolder.h"
#include "data/EntrySearch.h"
#include "data/ProgramState.h"
#include "data/StaleFiles.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"
#include "library/FormManager.h"
#include "library/Hint.h"
#include "library/HyperLabel.h"
#include "library/LanguageManager.h"
#include "library/Utils.h"
#include "platform/core/ApplicationTitle.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TMainForm *MainForm = nullptr;

namespace {

const QString LeftAreaValue = QStringLiteral("LeftArea");
const QString TopAreaValue = QStringLiteral("TopArea");
const QString BottomAreaValue = QStringLiteral("BottomArea");
const QString RightAreaValue = QStringLiteral("RightArea");
const QString WordWrapValue = QStringLiteral("WordWrap");
const QString DataFileValue = QStringLiteral("DataFile");

constexpr int ThemeRowHeight = 24;
constexpr int DocumentRowHeight = 19;
constexpr int TitleHeight = 24;
constexpr int ButtonPanelHeight = 37;
constexpr int SpacerHeight = 3;
// The body editor keeps at least this width when the restored sizes of the
// left panel and the attribute area would leave it less; ChromeWidth is
// what the right panel's margins, frames and the editor frame's bar take.
constexpr int MinBodyWidth = 300;
constexpr int ChromeWidth = 20;

constexpr int HintAbove = 4;
constexpr unsigned HintTime = 3000;

QFont PixelFont(const QString &Family, int PixelSize, bool Bold)
{
    QFont Font(Family);
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    return Font;
}

void SetBackground(QWidget *Widget, const QColor &Color)
{
    QPalette Palette = Widget->palette();
    Palette.setColor(QPalette::Window, Color);
    Widget->setPalette(Palette);
    Widget->setAutoFillBackground(true);
}

// A panel; Border draws the thin single frame around it.
QFrame *NewPanel(QWidget *Parent, const QString &Name, bool Border)
{
    auto *Panel = new TPanel(Parent, Border);
    Panel->setObjectName(Name);
    return Panel;
}

// A coloured title strip with its caption in the window colour.
QLabel *NewTitle(QWidget *Parent, const QString &Name, const QString &Caption, TColor Color,
                 Qt::Alignment Alignment = Qt::AlignCenter)
{
    auto *Title = new QLabel(Caption, Parent);
    Title->setObjectName(Name);
    Title->setFixedHeight(TitleHeight);
    Title->setAlignment(Alignment | Qt::AlignVCenter);
    SetBackground(Title, ColorToQColor(Color));
    QPalette Palette = Title->palette();
    Palette.setColor(QPalette::WindowText, ColorToQColor(clWindow));
    Title->setPalette(Palette);
    return Title;
}

QToolButton *NewSpeedButton(QWidget *Parent, const QString &Name, const QString &Hint, TButtonGlyph Glyph)
{
    auto *Button = new QToolButton(Parent);
    Button->setObjectName(Name);
    Button->setToolTip(Hint);
    Button->setIcon(ButtonIcon(Glyph));
    Button->setFixedSize(31, 27);
    Button->setAutoRaise(true);
    return Button;
}

QSpacerItem *Spacer(int Height)
{
    return new QSpacerItem(0, Height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace

TMainForm::TMainForm(TMainFormSetup Setup)
    : FDialogs(Setup.Dialogs ? Setup.Dialogs : std::make_shared<TMessageBoxDialogs>())
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Plenvo 1.0"));
    setFont(PixelFont(QStringLiteral("Segoe UI"), 13, true));
    resize(1344, 818);
    SetLanguage(lgGerman);

    CreateLayout();
    EntryEditor = Setup.CreateEditor ? Setup.CreateEditor(TabSheet1) : new TEntryEditorPlace(TabSheet1);
    EntryEditor->Widget()->setObjectName(QStringLiteral("EntryEditor"));
    TabSheet1->layout()->addWidget(EntryEditor->Widget());
    CreatePopupMenu();
    BindEvents();
    FDocuments = std::make_unique<TDocumentList>(
        TDocumentControls{TodoList, FFAddSpeed, FFEditSpeed, FFDelSpeed, FFUpSpeed, FFDownSpeed, FFPreviewSpeed,
                          TodoPageControl, TodoPreview},
        FDialogs, [this] { return SelectedEntry(); }, [this] { UpdateForm(); });

    for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
        EntryEditor->SetAttributeButton(Kind, -1);
    DataDir = GetDataDir();
    TodoVersionLabel->setText(QStringLiteral("Version: ") +
                              GetFileVersionStr(QCoreApplication::applicationFilePath()));
    ReadAreaOptions();
    ThemeItems = new TThemeItems;
    CreateDateAlarm(std::move(Setup.AlarmSound));
    BindCalendar();
    StartAutoSave(*this);
    FThemeNames->SetThemeItems(ThemeItems);
    StartDataFile();
    qApp->installEventFilter(this);
    UpdateForm();
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    FDocuments.reset();
    HideListHint();
    FDateAlarm.reset();
    TFormManager::WriteOption(DataFileValue, FStoredDataFile);
    if (!FCloseHandled && !FDataFileName.isEmpty())
        SaveDataFile();
    WriteAreaOptions();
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

void TMainForm::CreateLayout()
{
    HyperLabel1 = NewAlarmBar(this);

    Splitter1 = new TSplitter(Qt::Horizontal, clAppWorkSpace, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(CreateLeftPanel());
    Splitter1->addWidget(CreateRightPanel());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(HyperLabel1);
    Layout->addWidget(Splitter1, 1);

    ThemeListHint = new THint(this);
    ThemeListHint->setObjectName(QStringLiteral("ThemeListHint"));
}

QFrame *TMainForm::CreateLeftPanel()
{
    Panel1 = NewPanel(this, QStringLiteral("Panel1"), false);

    ThemePanel = NewPanel(Panel1, QStringLiteral("ThemePanel"), true);
    ThemePanel->setFixedHeight(ButtonPanelHeight);
    ThemeLabel = new TThemeLabel(ThemePanel);
    ThemeLabel->setObjectName(QStringLiteral("ThemeLabel"));
    auto *ThemePanelLayout = new QVBoxLayout(ThemePanel);
    ThemePanelLayout->setContentsMargins(0, 0, 0, 0);
    ThemePanelLayout->addWidget(ThemeLabel);

    ThemeListPanel = NewPanel(Panel1, QStringLiteral("ThemeListPanel"), true);
    Splitter4 = new TSplitter(Qt::Vertical, clAppWorkSpace, ThemeListPanel);
    Splitter4->setObjectName(QStringLiteral("Splitter4"));
    FThemeNames = new TThemeNamesModel;
    ThemeView = new TListBox(Splitter4, FThemeNames);
    ThemeView->setObjectName(QStringLiteral("ThemeView"));
    ThemeView->SetItemHeight(ThemeRowHeight);
    ThemeView->setItemDelegate(new TThemeViewDelegate(ThemeView));

    auto *EntryArea = new QWidget(Splitter4);
    ThemeListTitlePanel = NewTitle(EntryArea, QStringLiteral("ThemeListTitlePanel"), QStringLiteral("Einträge"),
                                   clSilver, Qt::AlignLeft);
    ThemeListTitlePanel->setFont(PixelFont(QStringLiteral("Segoe UI"), 13, false));
    ThemeListTitlePanel->setIndent(6);
    ThemeList = new TEntryListBox(EntryArea);
    ThemeList->setObjectName(QStringLiteral("ThemeList"));
    ThemeList->SetItemHeight(60);
    FCardDelegate = new TThemeListDelegate(ThemeList);
    FCardDelegate->SetMarkers(SmallRowMarker(), LargeRowMarker());
    ThemeList->setItemDelegate(FCardDelegate);
    auto *EntryAreaLayout = new QVBoxLayout(EntryArea);
    EntryAreaLayout->setContentsMargins(0, 0, 0, 0);
    EntryAreaLayout->setSpacing(0);
    EntryAreaLayout->addWidget(ThemeListTitlePanel);
    EntryAreaLayout->addWidget(ThemeList, 1);

    Splitter4->addWidget(ThemeView);
    Splitter4->addWidget(EntryArea);
    Splitter4->setStretchFactor(0, 0);
    Splitter4->setStretchFactor(1, 1);
    auto *ListPanelLayout = new QVBoxLayout(ThemeListPanel);
    ListPanelLayout->setContentsMargins(0, 0, 0, 0);
    ListPanelLayout->addWidget(Splitter4);

    auto *Layout = new QVBoxLayout(Panel1);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(0);
    Layout->addWidget(ThemePanel);
    Layout->addItem(Spacer(SpacerHeight));
    Layout->addWidget(ThemeListPanel, 1);
    Layout->addItem(Spacer(SpacerHeight));
    Layout->addWidget(CreateEntryButtons());
    return Panel1;
}

QFrame *TMainForm::CreateEntryButtons()
{
    ThemeSpeedPanel = NewPanel(Panel1, QStringLiteral("ThemeSpeedPanel"), true);
    ThemeSpeedPanel->setFixedHeight(ButtonPanelHeight);
    AddSpeed = NewSpeedButton(ThemeSpeedPanel, QStringLiteral("AddSpeed"), QStringLiteral("Todo hinzufügen"), bgAdd);
    EditSpeed = NewSpeedButton(ThemeSpeedPanel, QStringLiteral("EditSpeed"), QStringLiteral("Todo bearbeiten"), bgEdit);
    DelSpeed = NewSpeedButton(ThemeSpeedPanel, QStringLiteral("DelSpeed"), QStringLiteral("Todo entfernen"), bgDelete);
    UpSpeed = NewSpeedButton(ThemeSpeedPanel, QStringLiteral("UpSpeed"), QStringLiteral("Todo nach oben sortieren"), bgUp);
    DownSpeed = NewSpeedButton(ThemeSpeedPanel, QStringLiteral("DownSpeed"),
                               QStringLiteral("Todo nach unten sortieren"), bgDown);
    UpSpeed->hide();
    DownSpeed->hide();
    Image1 = new QLabel(ThemeSpeedPanel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(QPixmap::fromImage(SmallRowMarker()));
    Image1->hide();
    Image2 = new QLabel(ThemeSpeedPanel);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(QPixmap::fromImage(LargeRowMarker()));
    Image2->hide();

    auto *Layout = new QHBoxLayout(ThemeSpeedPanel);
    Layout->setContentsMargins(7, 3, 7, 3);
    Layout->setSpacing(5);
    Layout->addWidget(AddSpeed);
    Layout->addWidget(EditSpeed);
    Layout->addWidget(DelSpeed);
    Layout->addStretch(1);
    return ThemeSpeedPanel;
}

QFrame *TMainForm::CreateRightPanel()
{
    Panel2 = NewPanel(this, QStringLiteral("Panel2"), false);
    Splitter2 = new TSplitter(Qt::Vertical, clAppWorkSpace, Panel2);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));

    EntryEditorPanel = NewPanel(Splitter2, QStringLiteral("EntryEditorPanel"), true);
    SetBackground(EntryEditorPanel, ColorToQColor(clWindow));
    TodoPageControl = new QStackedWidget(EntryEditorPanel);
    TodoPageControl->setObjectName(QStringLiteral("TodoPageControl"));
    TabSheet1 = new QWidget(TodoPageControl);
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TodoMemoTitlePanel = NewTitle(TabSheet1, QStringLiteral("TodoMemoTitlePanel"), QStringLiteral("Eingabe"), 0xF27900);
    auto *EditorPage = new QVBoxLayout(TabSheet1);
    EditorPage->setContentsMargins(0, 0, 0, 0);
    EditorPage->setSpacing(0);
    EditorPage->addWidget(TodoMemoTitlePanel);
    TabSheet2 = new QWidget(TodoPageControl);
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TodoPreview = NewPanel(TabSheet2, QStringLiteral("TodoPreview"), false);
    SetBackground(TodoPreview, ColorToQColor(clWindow));
    TodoPreviewTitlePanel = NewTitle(TodoPreview, QStringLiteral("TodoPreviewTitlePanel"), QStringLiteral("Vorschau"),
                                     0x84BB84);
    auto *PreviewLayout = new QVBoxLayout(TodoPreview);
    PreviewLayout->setContentsMargins(0, 0, 0, 0);
    PreviewLayout->addWidget(TodoPreviewTitlePanel);
    PreviewLayout->addStretch(1);
    auto *PreviewPage = new QVBoxLayout(TabSheet2);
    PreviewPage->setContentsMargins(0, 0, 0, 0);
    PreviewPage->addWidget(TodoPreview);
    TodoPageControl->addWidget(TabSheet1);
    TodoPageControl->addWidget(TabSheet2);
    auto *EditorPanelLayout = new QVBoxLayout(EntryEditorPanel);
    EditorPanelLayout->setContentsMargins(0, 0, 0, 0);
    EditorPanelLayout->addWidget(TodoPageControl);

    Panel4 = NewPanel(Splitter2, QStringLiteral("Panel4"), false);
    TodoListPanel = NewPanel(Panel4, QStringLiteral("TodoListPanel"), true);
    SetBackground(TodoListPanel, ColorToQColor(clWindow));
    TodoListTitlePanel = NewTitle(TodoListPanel, QStringLiteral("TodoListTitlePanel"), QStringLiteral("Dokumente"),
                                  0x0080FF);
    TodoList = new TListBox(TodoListPanel);
    TodoList->setObjectName(QStringLiteral("TodoList"));
    TodoList->setFont(PixelFont(QStringLiteral("Segoe UI"), 13, false));
    TodoList->SetItemHeight(DocumentRowHeight);
    auto *DocumentLayout = new QVBoxLayout(TodoListPanel);
    DocumentLayout->setContentsMargins(3, 3, 3, 3);
    DocumentLayout->setSpacing(0);
    DocumentLayout->addWidget(TodoListTitlePanel);
    DocumentLayout->addWidget(TodoList, 1);
    auto *Panel4Layout = new QVBoxLayout(Panel4);
    Panel4Layout->setContentsMargins(0, 0, 0, 0);
    Panel4Layout->setSpacing(0);
    Panel4Layout->addWidget(TodoListPanel, 1);
    Panel4Layout->addItem(Spacer(SpacerHeight));

    Splitter2->addWidget(EntryEditorPanel);
    Splitter2->addWidget(Panel4);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);

    auto *Layout = new QVBoxLayout(Panel2);
    Layout->setContentsMargins(4, 4, 4, 4);
    Layout->setSpacing(0);
    Layout->addWidget(Splitter2, 1);
    Layout->addWidget(CreateDocumentButtons());
    return Panel2;
}

QFrame *TMainForm::CreateDocumentButtons()
{
    TodoInfoPanel = NewPanel(Panel2, QStringLiteral("TodoInfoPanel"), true);
    TodoInfoPanel->setFixedHeight(ButtonPanelHeight);
    FFAddSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFAddSpeed"), QStringLiteral("Dokument hinzufügen"), bgAdd);
    FFEditSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFEditSpeed"), QStringLiteral("Dokument bearbeiten"),
                                 bgEdit);
    FFDelSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFDelSpeed"), QStringLiteral("Dokument entfernen"),
                                bgDelete);
    FFUpSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFUpSpeed"),
                               QStringLiteral("Dokument nach oben sortieren"), bgUp);
    FFDownSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFDownSpeed"),
                                 QStringLiteral("Dokument nach unten sortieren"), bgDown);
    FFPreviewSpeed = NewSpeedButton(TodoInfoPanel, QStringLiteral("FFPreviewSpeed"),
                                    QStringLiteral("Dokumentvorschau An/Aus"), bgPreview);
    FFPreviewSpeed->setCheckable(true);
    TodoVersionLabel = new QLabel(TodoInfoPanel);
    TodoVersionLabel->setObjectName(QStringLiteral("TodoVersionLabel"));
    TodoVersionLabel->setFont(PixelFont(QStringLiteral("Lucida Sans"), 9, false));
    TodoVersionLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TodoVersionLabel->setFixedWidth(182);

    // The buttons stand at x = 8, 44, 79, 116, 152 and 189.
    auto *Layout = new QHBoxLayout(TodoInfoPanel);
    Layout->setContentsMargins(7, 3, 7, 3);
    Layout->setSpacing(0);
    const std::pair<QToolButton *, int> Buttons[] = {{FFAddSpeed, 8},  {FFEditSpeed, 44},  {FFDelSpeed, 79},
                                                     {FFUpSpeed, 116}, {FFDownSpeed, 152}, {FFPreviewSpeed, 189}};
    int X = Buttons[0].second;
    for (const auto &[Button, Left] : Buttons) {
        Layout->addSpacing(Left - X);
        Layout->addWidget(Button);
        X = Left + Button->width();
    }
    Layout->addStretch(1);
    Layout->addWidget(TodoVersionLabel);
    return TodoInfoPanel;
}

void TMainForm::CreatePopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    BodyCommands = new TBodyCommands(TBodyCommandsHost{this, EntryEditor, ThemeList, FDialogs.get(),
                                                        [this] { UpdateForm(); }, [this] { ThemeListClick(); }});
    const auto AddItem = [this](const QString &Name, const QString &Caption, const QKeySequence &Shortcut,
                                void (TMainForm::*Handler)()) {
        QAction *Item = PopupMenu1->addAction(Caption);
        Item->setObjectName(Name);
        Item->setShortcut(Shortcut);
        Item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(Item, &QAction::triggered, this, Handler);
        return Item;
    };
    const auto Separator = [this](const char *Name) {
        PopupMenu1->addSeparator()->setObjectName(QLatin1String(Name));
    };
    NewFile1 = AddItem(QStringLiteral("NewFile1"), QStringLiteral("Neue Datendatei..."),
                       QKeySequence(Qt::CTRL | Qt::Key_N), &TMainForm::NewFile1Click);
    Separator("N1");
    OpenFile1 = AddItem(QStringLiteral("OpenFile1"), QStringLiteral("Datendatei öffnen..."),
                        QKeySequence(Qt::CTRL | Qt::Key_O), &TMainForm::OpenFile1Click);
    Separator("N2");
    SaveFile1 = AddItem(QStringLiteral("SaveFile1"), QStringLiteral("Datendatei speichern"),
                        QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::SaveFile1Click);
    SaveFileAs1 = AddItem(QStringLiteral("SaveFileAs1"), QStringLiteral("Datendatei speichern unter..."),
                          QKeySequence(), &TMainForm::SaveFileAs1Click);
    Separator("N3");
    BodyCommands->AddEditItems(PopupMenu1);
    Separator("N11");
    FindIn1 = AddItem(QStringLiteral("FindIn1"), QStringLiteral("Todo suchen..."), QKeySequence(),
                      &TMainForm::FindIn1Click);
    Separator("N12");
    PopupMenu1->addAction(BodyCommands->StayOnTop1);
    Separator("N13");
    Options1 = AddItem(QStringLiteral("Options1"), QStringLiteral("Optionen..."), QKeySequence(),
                       &TMainForm::Options1Click);
    Separator("N14");
    PopupMenu1->addAction(BodyCommands->Info1);
    NewFile1->setIcon(MenuIcon(miNewFile));
    OpenFile1->setIcon(MenuIcon(miOpenFile));
    SaveFile1->setIcon(MenuIcon(miSaveFile));
    FindIn1->setIcon(MenuIcon(miFindIn));
    Options1->setIcon(MenuIcon(miOptions));
    BodyCommands->BindMenu(PopupMenu1);

    // The menu belongs to the entry list's panel and the editor's page: its
    // shortcuts act while the focus lies in one of them.
    const auto Attach = [this](QWidget *Target, QWidget *Origin) {
        Target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Target, &QWidget::customContextMenuRequested, this,
                [this, Origin](const QPoint &Pos) { PopupMenu1->popup(Origin->mapToGlobal(Pos)); });
    };
    Attach(ThemeListPanel, ThemeListPanel);
    Attach(ThemeList, ThemeList->viewport());
    Attach(TabSheet1, TabSheet1);
    for (QWidget *Owner : {static_cast<QWidget *>(ThemeListPanel), TabSheet1})
        Owner->addActions(PopupMenu1->actions());
}

void TMainForm::BindEvents()
{
    ThemeView->OnClick = [this](TObject *) { ThemeViewClick(); };
    ThemeView->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        if (Button == Qt::LeftButton)
            ThemeViewClick();
    };
    // A press dragged onto another row lists that row's theme.
    ThemeView->OnMouseUp = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        if (Button == Qt::LeftButton && ThemeView->ItemIndex() >= 0 && ThemeView->ItemIndex() != ThemeItems->ThemeRow(*ThemeView))
            ThemeViewClick();
    };
    ThemeList->OnClick = [this](TObject *) { ThemeListClick(); };
    ThemeList->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        if (Button == Qt::LeftButton)
            ThemeListMouseDown();
    };
    ThemeList->OnMouseMove = [this](TObject *, Qt::KeyboardModifiers, int X, int Y) { ThemeListMouseMove(X, Y); };
    ThemeList->OnMouseUp = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        if (Button == Qt::LeftButton)
            ThemeListMouseUp();
    };
    ThemeList->OnMouseLeave = [this](TObject *) { HideListHint(); };
    connect(AddSpeed, &QToolButton::clicked, this, &TMainForm::AddSpeedClick);
    connect(EditSpeed, &QToolButton::clicked, this, &TMainForm::EditSpeedClick);
    connect(DelSpeed, &QToolButton::clicked, this, &TMainForm::DelSpeedClick);

    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
}

void TMainForm::ReadAreaOptions()
{
    // The stored sizes may be anything; no area is wider than a large screen.
    // A size out of that range is no size at all, so the default applies.
    static constexpr int MaxAreaSize = 16384;
    const auto StoredSize = [](const QString &Name, int Default) {
        const int Size = TFormManager::ReadOption(Name, Default);
        return Size >= 0 && Size <= MaxAreaSize ? Size : Default;
    };
    FLeftArea = StoredSize(LeftAreaValue, FLeftArea);
    FBottomArea = StoredSize(BottomAreaValue, FBottomArea);
    FTopArea = StoredSize(TopAreaValue, FTopArea);
    EntryEditor->SetAttributeAreaWidth(StoredSize(RightAreaValue, 300));
    EntryEditor->SetWordWrap(TFormManager::ReadOption(WordWrapValue, EntryEditor->WordWrap()));
}

void TMainForm::ApplyAreaSizes()
{
    layout()->activate();
    const auto Place = [](QSplitter *Splitter, int Index, int Size) {
        QList<int> Sizes = Splitter->sizes();
        const int Total = Sizes[0] + Sizes[1];
        Sizes[Index] = Size;
        Sizes[1 - Index] = std::max(0, Total - Size);
        Splitter->setSizes(Sizes);
    };
    // The left panel and the attribute area give up width in proportion
    // until the body editor has its least width, or all there is.
    const QList<int> Sizes = Splitter1->sizes();
    const int Spare = std::max(0, Sizes[0] + Sizes[1] - MinBodyWidth - ChromeWidth);
    const int Attributes = EntryEditor->AttributeAreaWidth();
    if (FLeftArea + Attributes > Spare) {
        const double Scale = double(Spare) / (FLeftArea + Attributes);
        FLeftArea = int(FLeftArea * Scale);
        EntryEditor->SetAttributeAreaWidth(int(Attributes * Scale));
    }
    Place(Splitter1, 0, FLeftArea);
    Place(Splitter4, 0, FTopArea);
    Place(Splitter2, 1, FBottomArea);
}

void TMainForm::WriteAreaOptions()
{
    if (FShown) {
        FLeftArea = Panel1->width();
        FBottomArea = Panel4->height();
        FTopArea = ThemeView->height();
    }
    TFormManager::WriteOption(WordWrapValue, EntryEditor->WordWrap());
    TFormManager::WriteOption(LeftAreaValue, FLeftArea);
    TFormManager::WriteOption(BottomAreaValue, FBottomArea);
    TFormManager::WriteOption(RightAreaValue, EntryEditor->AttributeAreaWidth());
    TFormManager::WriteOption(TopAreaValue, FTopArea);
}

void TMainForm::StartDataFile()
{
    FStoredDataFile = TFormManager::ReadOption(DataFileValue, DataDir + QStringLiteral("plenvo.thm"));
    RemoveStaleSaveFiles(QFileInfo(FStoredDataFile).absolutePath());
    const QString Error = LoadDataFile(FStoredDataFile);
    if (Error.isEmpty())
        return;
    FStartError = Error + QStringLiteral("\n\nPlenvo beginnt mit einer leeren Todoliste, die in keine Datei "
                                         "gespeichert wird. Die Datei bleibt unverändert und wird beim nächsten "
                                         "Start wieder geöffnet.");
    // The file stays untouched and keeps its place in "DataFile"; this
    // session works on an empty document that no save writes anywhere. The
    // error is shown once the window is up.
    FDataFileName.clear();
    FDateAlarm->Clear();
    ThemeItems->New(ThemeView, ThemeList);
    UpdateForm();
}

bool TMainForm::OpenDataFile(const QString &FileName)
{
    const QString Error = LoadDataFile(FileName);
    if (!Error.isEmpty())
        FDialogs->ShowError(this, Error);
    return Error.isEmpty();
}

QString TMainForm::LoadDataFile(const QString &FileName)
{
    FDateAlarm->Clear();
    try {
        if (!QFileInfo::exists(FileName) || !ThemeItems->LoadFromFile(FileName, ThemeView, ThemeList))
            ThemeItems->New(ThemeView, ThemeList);
    } catch (const Exception &E) {
        return E.Message();
    }
    FDataFileName = FileName;
    FStoredDataFile = FileName;
    SelectAfterLoad();
    RefreshSelection();
    return QString();
}

void TMainForm::SelectAfterLoad()
{
    // A stored filter that names no theme any more lists all themes, and a
    // stored entry row that does not exist selects the first row, so that
    // the entry list is never left without a selection.
    if (ThemeView->ItemIndex() < 0 && ThemeView->Count() > 0) {
        ThemeView->SetItemIndex(0);
        ThemeItems->SetTheme(QString());
        ThemeItems->GetThemeTodos(*ThemeList);
    }
    if (ThemeList->ItemIndex() < 0 && ThemeList->Count() > 0)
        ThemeList->SetItemIndex(0);
}

bool TMainForm::SaveDataFile()
{
    if (FDataFileName.isEmpty()) {
        FDialogs->ShowError(this, QStringLiteral("Es ist keine Datendatei geöffnet, in die gespeichert werden kann. "
                                                 "Die Datendatei \"%1\" wurde nicht geladen und bleibt unverändert.")
                                      .arg(FStoredDataFile));
        return false;
    }
    try {
        ThemeItems->SaveToFile(FDataFileName, ThemeList);
        return true;
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return false;
    }
}

bool TMainForm::SaveForClose()
{
    if (FDataFileName.isEmpty())
        return ThemeItems->Items.Count() == 0 ||
               FDialogs->Ask(this, QStringLiteral("Die Todos dieser Sitzung gehören zu keiner Datendatei und gehen "
                                                  "beim Beenden verloren.\n\nTrotzdem beenden?"));
    for (;;) {
        try {
            ThemeItems->SaveToFile(FDataFileName, ThemeList);
            return true;
        } catch (const Exception &E) {
            switch (FDialogs->AskSaveFailed(this, E.Message())) {
            case TMainDialogs::sfRetry:
                break;
            case TMainDialogs::sfKeepOpen:
                return false;
            case TMainDialogs::sfCloseWithoutSaving:
                return true;
            }
        }
    }
}

void TMainForm::closeEvent(QCloseEvent *Event)
{
    if (!FCloseHandled && !SaveForClose()) {
        Event->ignore();
        return;
    }
    FCloseHandled = true;
    HideListHint();
    QWidget::closeEvent(Event);
}

void TMainForm::showEvent(QShowEvent *Event)
{
    QWidget::showEvent(Event);
    if (Event->spontaneous())
        return;
    if (!FShown)
        ApplyAreaSizes();
    FShown = true;
    UpdateItemHeight();
    if (ThemeList->ItemIndex() >= 0)
        ThemeListClick();
    UpdateForm();
    if (!FStartError.isEmpty())
        QTimer::singleShot(0, this, [this] { FDialogs->ShowError(this, std::exchange(FStartError, QString())); });
}

bool TMainForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseButtonDblClick && Watched == ThemeList->viewport() &&
        ThemeList->isEnabled() && static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton)
        FListDoubleClicked = true;
    if (Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        const auto *Widget = qobject_cast<QWidget *>(Watched);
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
    const int Height = QFontMetrics(ThemeList->font()).height() + 4;
    FCardDelegate->SetSingleLine(TodoListSingleLine);
    ThemeList->SetItemHeight(TodoListSingleLine ? Height : 3 * Height);
}

void TMainForm::UpdateForm()
{
    setWindowTitle(ApplicationTitle() +
                   (FDataFileName.isEmpty() ? QString() : QStringLiteral(" - ") + QFileInfo(FDataFileName).fileName()));
    const QString Filter = ThemeItems ? ThemeItems->Theme() : QString();
    ThemeLabel->SetCaption(ThemeLabelCaption(Filter, ThemeView->Count()));
    ThemeListTitlePanel->setText(TodoCountCaption(ThemeList->Count()));
    ThemeView->SetColor(Filter == SearchResultTheme ? clBtnFace : clWindow);

    const bool EntrySelected = ThemeList->ItemIndex() >= 0;
    const bool DocumentSelected = EntrySelected && TodoList->ItemIndex() >= 0;
    ThemeList->setEnabled(EntrySelected);
    ThemeList->Invalidate();
    EditSpeed->setEnabled(EntrySelected);
    DelSpeed->setEnabled(EntrySelected);
    UpSpeed->setEnabled(EntrySelected && Filter.isEmpty());
    DownSpeed->setEnabled(EntrySelected && Filter.isEmpty());
    EntryEditor->UpdateFrame();
    TodoList->Invalidate();
    TodoList->setEnabled(EntrySelected);
    EntryEditor->SetAttributeButtonsEnabled(EntrySelected);
    EntryEditor->Widget()->setEnabled(EntrySelected);
    FFAddSpeed->setEnabled(EntrySelected);
    for (QToolButton *Button : {FFEditSpeed, FFDelSpeed, FFUpSpeed, FFDownSpeed})
        Button->setEnabled(DocumentSelected);
    if (TYearCalendar *Calendar = EntryEditor->Calendar())
        Calendar->UpdateDayMarks();
}

void TMainForm::ThemeViewClick()
{
    if (ThemeView->ItemIndex() < 0 && ThemeView->Count() > 0)
        ThemeView->SetItemIndex(0);
    const int Row = ThemeView->ItemIndex();
    ThemeItems->SetTheme(Row <= 0 ? QString() : ThemeView->Rows().Strings(Row));
    ThemeItems->GetThemeTodos(*ThemeList);
    ThemeList->SetItemIndex(ThemeList->Count() > 0 ? 0 : -1);
    if (ThemeList->ItemIndex() >= 0)
        ThemeListClick();
    UpdateForm();
}

void TMainForm::ThemeListClick()
{
    if (FDocuments)
        FDocuments->FreePreview();
    FFPreviewSpeed->setChecked(false);
    TodoPageControl->setCurrentIndex(0);
    const int Row = ThemeList->ItemIndex();
    TThemeItem *Item = ThemeList->Entry(Row);
    TStringList Documents;
    if (Item) {
        const int Values[] = {Item->Info(),   Item->State(),  Item->Priority(),
                              Item->Rating(), Item->InDate(), Item->OutDate()};
        for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
            EntryEditor->SetAttributeButton(Kind, Values[Kind]);
        EntryEditor->SetText(Item->RichText());
        EntryEditor->UpdateAttributes();
        Documents.Assign(Item->List);
    }
    TodoList->SetRows(Documents);
    UpdateForm();
}

void TMainForm::FindIn1Click()
{
    TStringList Results;
    const TFindInOutcome Outcome = RunFindIn(this, *ThemeItems, Results);
    if (Outcome == foFound)
        ShowResults(Results);
    else if (Outcome == foNothingFound)
        FDialogs->ShowInformation(this, NothingFoundMessage);
}

void TMainForm::ShowResults(const TStringList &Rows)
{
    ShowFindResults(Rows, *ThemeItems, *ThemeList);
    ThemeView->SetItemIndex(-1);
    RefreshSelection();
}

void TMainForm::CreateDateAlarm(std::shared_ptr<TAlarmSound> Sound)
{
    if (!Sound) {
        auto Chime = std::make_shared<TEffectSound>();
        Chime->OnUnavailable = [this](const QString &Message) {
            QTimer::singleShot(0, this, [this, Message] { FDialogs->ShowMessage(this, Message); });
        };
        Sound = std::move(Chime);
    }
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
    Calendar->Entries = [] {
        QList<TThemeItem *> Entries;
        for (int Index = 0; Index < ThemeItems->Items.Count(); ++Index)
            Entries.append(ThemeItems->Items[Index]);
        return Entries;
    };
    Calendar->OnDayEntries = [this](const QList<TThemeItem *> &DayEntries) {
        TStringList Rows;
        for (TThemeItem *Item : DayEntries)
            Rows.Add(Item->Name(), Item);
        ShowResults(Rows);
    };
    ThemeItems->OnChange = [Calendar](TObject *) { Calendar->UpdateDayMarks(); };
}

void TMainForm::Options1Click()
{
    if (!FDialogs->RunOptions(this))
        return;
    UpdateItemHeight();
    UpdateForm();
}

TThemeItem *TMainForm::SelectedEntry() const
{
    return ThemeList->Entry(ThemeList->ItemIndex());
}

void TMainForm::RefreshSelection()
{
    if (ThemeList->ItemIndex() >= 0) {
        ThemeListClick();
        return;
    }
    for (int Kind = TEntryEditor::abInfo; Kind <= TEntryEditor::abOutDate; ++Kind)
        EntryEditor->SetAttributeButton(Kind, -1);
    EntryEditor->SetText(QString());
    TodoList->SetRows(TStringList());
    UpdateForm();
}

void TMainForm::ShowEntry(const TThemeItem *Item)
{
    ThemeItems->ShowItem(Item, *ThemeView, *ThemeList);
    RefreshSelection();
}

void TMainForm::AddSpeedClick()
{
    QString Name;
    QString Theme;
    TColor Color = clWhite;
    if (ShowThemeForm(QStringLiteral("Hinzufügen"), Name, Theme, Color)) {
        ShowEntry(ThemeItems->AddItem(Name, Theme, Color));
        EntryEditor->CreateAttributes();
    }
    UpdateForm();
}

void TMainForm::EditSpeedClick()
{
    if (TThemeItem *Item = SelectedEntry()) {
        QString Name = Item->Name();
        QString Theme = Item->Theme();
        TColor Color = Item->Color();
        if (ShowThemeForm(QStringLiteral("Bearbeiten"), Name, Theme, Color)) {
            Item->SetName(Name);
            Item->SetTheme(Theme);
            Item->SetColor(Color);
            ShowEntry(Item);
        }
    }
    UpdateForm();
}

void TMainForm::ThemeListDblClick()
{
    if (const TThemeItem *Item = SelectedEntry()) {
        QString Name = Item->Name();
        QString Theme = Item->Theme();
        TColor Color = Item->Color();
        if (ShowThemeForm(QStringLiteral("Kopieren"), Name, Theme, Color)) {
            try {
                ShowEntry(ThemeItems->CopyItem(*Item, Name, Theme, Color));
            } catch (const Exception &E) {
                FDialogs->ShowError(this, E.Message());
            }
        }
    }
    UpdateForm();
}

void TMainForm::DelSpeedClick()
{
    TThemeItem *Item = SelectedEntry();
    if (Item && FDialogs->Ask(this, QStringLiteral("Todo '") + Item->Name() + QStringLiteral("' wirklich löschen?"))) {
        FDateAlarm->Clear();
        // The theme list's counts follow the deletion at once.
        ThemeItems->RemoveItem(*ThemeView, *ThemeList);
        RefreshSelection();
    }
    UpdateForm();
}

void TMainForm::EntryEditorChange(TThemeItem *Item, const QString &Body)
{
    if (!Item)
        return;
    Item->SetRichText(Body);
    UpdateForm();
}

QString TMainForm::DataFileFolder() const
{
    const QString &Current = FStoredDataFile.isEmpty() ? DataDir : FStoredDataFile;
    return Current.left(Current.lastIndexOf(u'/') + 1);
}

bool TMainForm::SaveBeforeSwitch()
{
    if (!FDataFileName.isEmpty())
        return SaveDataFile();
    return ThemeItems->Items.Count() == 0 ||
           FDialogs->Ask(this, QStringLiteral("Die Todos dieser Sitzung gehören zu keiner Datendatei und gehen "
                                              "dabei verloren.\n\nTrotzdem fortfahren?"));
}

void TMainForm::NewFile1Click()
{
    if (!SaveBeforeSwitch())
        return;
    QString Answer;
    if (!FDialogs->InputQuery(this, QStringLiteral("Eingabe"), QStringLiteral("Name der Datendatei:"), Answer))
        return;
    const QString Name = NewDataFileName(Answer, DataDir);
    if (Name.isEmpty()) {
        FDialogs->ShowMessage(this, QStringLiteral("Fehlerhafte Eingabe: Dateiname ist ungültig!"));
        return;
    }
    // An existing file is never started anew: the next save would replace
    // it and its backup with an empty data file.
    if (QFileInfo::exists(Name)) {
        if (FDialogs->Ask(this, QStringLiteral("Die Datendatei \"%1\" gibt es bereits.\n\n"
                                               "Soll sie geöffnet werden?")
                                    .arg(Name)))
            OpenDataFile(Name);
        return;
    }
    FDateAlarm->Clear();
    try {
        ThemeItems->New(ThemeView, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return;
    }
    FDataFileName = Name;
    FStoredDataFile = Name;
    RefreshSelection();
}

void TMainForm::OpenFile1Click()
{
    if (!SaveBeforeSwitch())
        return;
    QString Chosen;
    if (!FDialogs->ExecuteOpenDialog(this, DataFileFolder(), Chosen))
        return;
    const QString Name = DataFileNameOf(Chosen);
    if (!QFileInfo::exists(Name)) {
        FDialogs->ShowError(this, QStringLiteral("Die Datendatei \"%1\" gibt es nicht.").arg(Name));
        return;
    }
    OpenDataFile(Name);
}

void TMainForm::SaveFile1Click()
{
    SaveDataFile();
    UpdateForm();
}

void TMainForm::SaveFileAs1Click()
{
    QString Chosen = FDataFileName;
    if (!FDialogs->ExecuteSaveDialog(this, DataFileFolder(), Chosen))
        return;
    const QString Name = DataFileNameOf(Chosen);
    // The dialog asked about the file chosen there; a file that only the
    // extension ".thm" names is asked about here.
    const bool Confirmed = Name == QDir::cleanPath(QFileInfo(Chosen).absoluteFilePath()) || Name == FDataFileName;
    if (!Confirmed && QFileInfo::exists(Name) &&
        !FDialogs->Ask(this,
                       QStringLiteral("Die Datei \"%1\" gibt es bereits.\n\nSoll sie ersetzt werden?").arg(Name)))
        return;
    try {
        ThemeItems->SaveToFile(Name, ThemeList);
    } catch (const Exception &E) {
        FDialogs->ShowError(this, E.Message());
        return;
    }
    FDataFileName = Name;
    FStoredDataFile = Name;
    UpdateForm();
}

void TMainForm::ThemeListMouseDown()
{
    HideListHint();
    FPressRow = ThemeList->ItemIndex();
    ThemeListClick();
    ThemeList->Invalidate();
    ThemeList->SetMouseHeld(true);
}

void TMainForm::ThemeListMouseMove(int X, int Y)
{
    if (ThemeList->MouseHeld()) {
        ThemeList->Invalidate();
        return;
    }
    const int Row = ThemeList->ItemAt(X, Y);
    if (Row < 0) {
        LastHintRow = -1;
        LastHintText.clear();
        return;
    }
    const TThemeItem *Item = ThemeList->Entry(Row);
    const QString Text =
        Item ? AttributeHintAt(FCardDelegate->Layout(ThemeList->ItemRect(Row)), *Item, QPoint(X, Y)) : QString();
    if (Text.isEmpty()) {
        HideListHint();
        return;
    }
    if (Text == LastHintText && Row == LastHintRow)
        return;
    ThemeListHint->ShowHint(ThemeList->viewport()->mapToGlobal(QPoint(X, Y)), EscapeMarkup(Text), HintAbove, HintTime);
    LastHintRow = Row;
    LastHintText = Text;
}

void TMainForm::ThemeListMouseUp()
{
    HideListHint();
    ThemeList->SetMouseHeld(false);
    ThemeList->Invalidate();
    // The press has shown its row already; a press dragged onto another
    // row shows that one.
    if (ThemeList->ItemIndex() >= 0 && ThemeList->ItemIndex() != FPressRow)
        ThemeListClick();
    FPressRow = -1;
    UpdateForm();
    if (std::exchange(FListDoubleClicked, false))
        ThemeListDblClick();
}

void TMainForm::HideListHint()
{
    if (ThemeListHint->Showing())
        ThemeListHint->HideHint();
    LastHintRow = -1;
    LastHintText.clear();
}

void TMainForm::ClipboardChanged()
{
    const QMimeData *Data = QGuiApplication::clipboard()->mimeData();
    EntryEditor->SetPasteEnabled(ThemeList->ItemIndex() >= 0 && Data && (Data->hasText() || Data->hasImage()));
}
