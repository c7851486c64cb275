// The main window's layout: its panels, lists, buttons and pop-up menu, the
// events of its controls, and the sizes of its areas kept as options.

#include "app/main/MainForm.h"

#include "app/alarm/DateAlarm.h"
#include "app/main/BodyCommands.h"
#include "app/main/EntryEditor.h"
#include "app/main/ListBox.h"
#include "app/main/MainImages.h"
#include "app/main/MainFormOptions.h"
#include "app/main/MenuImages.h"
#include "app/main/Panel.h"
#include "app/main/Splitter.h"
#include "app/main/ThemeLabel.h"
#include "app/main/ThemeListDelegate.h"
#include "app/main/ThemeViewDelegate.h"
#include "data/ProgramState.h"
#include "data/ThemeItems.h"
#include "data/ThemeNamesModel.h"
#include "library/FormManager.h"
#include "library/Hint.h"
#include "library/HyperLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace MainFormOptions;

namespace {

// Heights in pixels: ThemeRowHeight for theme rows, DocumentRowHeight for document rows,
// TitleHeight for every coloured title strip, ButtonPanelHeight for the theme label panel and both
// button panels, SpacerHeight for the gaps between stacked panels.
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

// A pixel size, unlike a point size, keeps the text in step with the row and title heights, which
// are also set in pixels.
QFont PixelFont(const QString &Family, int PixelSize, bool Bold)
{
    QFont Font(Family);
    Font.setPixelSize(PixelSize);
    Font.setBold(Bold);
    return Font;
}

// Without autoFillBackground a plain widget does not paint its Window colour, so the palette
// change alone would not show.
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
    // The panel is owned by Parent through Qt's parent chain; callers add it to a layout or
    // splitter themselves.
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
    // Every speed button has this fixed size; CreateDocumentButtons relies on the 31-pixel width
    // to place its buttons.
    Button->setFixedSize(31, 27);
    Button->setAutoRaise(true);
    return Button;
}

QSpacerItem *Spacer(int Height)
{
    // Zero width and a fixed height give a gap that never grows; the layout it is added to takes
    // ownership of the item.
    return new QSpacerItem(0, Height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

}  // namespace

// Builds the window's widgets top to bottom: the alarm bar above a horizontal splitter holding the
// left and right panels. The splitter gets all extra height, and the hint is a child of the window
// outside any layout.
void TMainForm::CreateLayout()
{
    // The window's own font, which its panels and lists take over.
    setFont(PixelFont(QStringLiteral("Segoe UI"), 13, true));
    HyperLabel1 = NewAlarmBar(this);

    Splitter1 = new TSplitter(Qt::Horizontal, clAppWorkSpace, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(CreateLeftPanel());
    Splitter1->addWidget(CreateRightPanel());
    // Stretch 0 for the left panel means extra width from resizing the window goes to the right
    // panel; the split itself is set later by ApplyAreaSizes.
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

// Stacks the theme label panel, a vertical splitter with the theme list over the entry area, and
// the entry button panel, with SpacerHeight gaps between them; only the splitter's panel
// stretches.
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
    // Entry rows are 60 pixels tall, far taller than theme rows, and are drawn by FCardDelegate
    // with the small and large row markers.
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
    // The theme list keeps its height when the panel grows and the entry area takes the rest;
    // ApplyAreaSizes sets the theme list's height from FTopArea.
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
    // CreateEntryButtons parents its panel to Panel1, so it has to run after Panel1 is assigned at
    // the top of this method.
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
    // The stretch after the three buttons keeps them packed at the left edge of the panel.
    Layout->addStretch(1);
    return ThemeSpeedPanel;
}

// Builds the right side: a vertical splitter with the editor panel above the document list, and
// the document button panel below it. The editor panel holds a stack of two pages, the input page
// with its title and the preview page.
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
    // The order fixes the page indices: the input page at 0, the preview page at 1.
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
    // The spacer at the bottom of Panel4 leaves the gap between the document list and the button
    // panel added below the splitter.
    Panel4Layout->addItem(Spacer(SpacerHeight));

    Splitter2->addWidget(EntryEditorPanel);
    Splitter2->addWidget(Panel4);
    // Here the upper pane stretches: the editor takes extra height and the document list keeps its
    // height, which ApplyAreaSizes sets from FBottomArea.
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
    // Checkable, so the button stays down while the preview is switched on.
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
    // X is where the previous button ends; starting it at the first button's own position makes
    // the first spacing 0, so that button sits right at the left margin.
    int X = Buttons[0].second;
    for (const auto &[Button, Left] : Buttons) {
        Layout->addSpacing(Left - X);
        Layout->addWidget(Button);
        // With 31-pixel buttons the spacings come to 0, 5, 4, 6, 5 and 6: after the first button X
        // = 8 + 31 = 39, so the second gets 44 − 39 = 5.
        X = Left + Button->width();
    }
    Layout->addStretch(1);
    Layout->addWidget(TodoVersionLabel);
    return TodoInfoPanel;
}

// Builds the pop-up menu and its shortcuts. BodyCommands is created first, since its actions are
// placed between the file items and the search item; it is given the window, the editor, the entry
// list, the dialogs and callbacks to UpdateForm and ThemeListClick.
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
        // With this context a shortcut fires only while focus lies in a widget that carries the
        // action or in one of its children; the carriers are set at the end of this method.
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
        // For ThemeList the request position is in viewport coordinates, as with any scroll area,
        // so Origin is its viewport there and the widget itself elsewhere.
        connect(Target, &QWidget::customContextMenuRequested, this,
                [this, Origin](const QPoint &Pos) { PopupMenu1->popup(Origin->mapToGlobal(Pos)); });
    };
    Attach(ThemeListPanel, ThemeListPanel);
    Attach(ThemeList, ThemeList->viewport());
    Attach(TabSheet1, TabSheet1);
    // ThemeList lies inside ThemeListPanel, so the panel's actions cover it; the cast gives the
    // initializer list a single element type.
    for (QWidget *Owner : {static_cast<QWidget *>(ThemeListPanel), TabSheet1})
        Owner->addActions(PopupMenu1->actions());
}

// Connects the list and button events to their handlers and follows the clipboard. The list boxes
// take handler functions in their On members rather than signals.
void TMainForm::BindEvents()
{
    ThemeView->OnClick = [this](TObject *) { ThemeViewClick(); };
    // A left press lists the theme at once, without waiting for the click.
    ThemeView->OnMouseDown = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        if (Button == Qt::LeftButton)
            ThemeViewClick();
    };
    // A press dragged onto another row lists that row's theme.
    ThemeView->OnMouseUp = [this](TObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int, int) {
        // ThemeRow gives the row of the theme now listed, so a release on that same row does not
        // list it again.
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

    // Clipboard changes reach ClipboardChanged whichever widget has focus.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
}

// Reads the stored area sizes and the word wrap setting. Three sizes fall back to the member's
// current value, and the attribute width falls back to 300. Nothing is placed here; ApplyAreaSizes
// does that.
void TMainForm::ReadAreaOptions()
{
    // The stored sizes may be anything; no area is wider than a large screen.
    // A size out of that range is no size at all, so the default applies.
    static constexpr int MaxAreaSize = 16384;
    const auto StoredSize = [](const QString &Name, int Default) {
        const int Size = TFormManager::ReadOption(Name, Default);
        // For example a stored -5 or 20000 yields Default, while 0 and 16384 are kept.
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
    // Activating the layout first gives the splitters their real sizes, which Place and the width
    // check below divide; before that they need not match the window.
    layout()->activate();
    const auto Place = [](QSplitter *Splitter, int Index, int Size) {
        QList<int> Sizes = Splitter->sizes();
        const int Total = Sizes[0] + Sizes[1];
        Sizes[Index] = Size;
        // Each splitter has two panes: one gets Size and the other the rest of their total, never
        // below 0; e.g. total 600 and Size 250 give 250 and 350.
        Sizes[1 - Index] = std::max(0, Total - Size);
        Splitter->setSizes(Sizes);
    };
    // The left panel and the attribute area give up width in proportion
    // until the body editor has its least width, or all there is.
    const QList<int> Sizes = Splitter1->sizes();
    // Example: panes of 500 and 400 give Spare = 900 − 300 − 20 = 580; stored sizes 400 and 300
    // exceed it, so Scale = 580 / 700 ≈ 0.83 and they become 331 and 248.
    const int Spare = std::max(0, Sizes[0] + Sizes[1] - MinBodyWidth - ChromeWidth);
    const int Attributes = EntryEditor->AttributeAreaWidth();
    if (FLeftArea + Attributes > Spare) {
        const double Scale = double(Spare) / (FLeftArea + Attributes);
        // The scaled width replaces FLeftArea, so WriteAreaOptions stores it when the window was
        // never shown.
        FLeftArea = int(FLeftArea * Scale);
        EntryEditor->SetAttributeAreaWidth(int(Attributes * Scale));
    }
    Place(Splitter1, 0, FLeftArea);
    Place(Splitter4, 0, FTopArea);
    // Index 1 because FBottomArea is the height of Panel4, the lower pane of Splitter2.
    Place(Splitter2, 1, FBottomArea);
}

void TMainForm::WriteAreaOptions()
{
    // Once the window has been shown the current widget sizes are taken; before that the values
    // read and possibly scaled are written back as they are.
    if (FShown) {
        FLeftArea = Panel1->width();
        FBottomArea = Panel4->height();
        // FTopArea is the theme list's height, the pane ApplyAreaSizes sets in Splitter4.
        FTopArea = ThemeView->height();
    }
    TFormManager::WriteOption(WordWrapValue, EntryEditor->WordWrap());
    TFormManager::WriteOption(LeftAreaValue, FLeftArea);
    TFormManager::WriteOption(BottomAreaValue, FBottomArea);
    TFormManager::WriteOption(RightAreaValue, EntryEditor->AttributeAreaWidth());
    TFormManager::WriteOption(TopAreaValue, FTopArea);
}
