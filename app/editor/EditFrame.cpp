/*
 * Builds the entry editor frame: a tool bar of file, clipboard, undo, font and paragraph buttons,
 * then a splitter holding the rich-text editor and a grey panel with the attribute panel and year
 * calendar, then a two-field status bar. Editor events, clipboard changes and undo/redo
 * availability all lead to UpdateFrame, which enables the controls and refreshes the status bar.
 * SelectionChange copies the selection's format into the controls while FUpdating is set, so the
 * controls' change handlers do not write it back. Dialogs go through a replaceable TEditDialogs.
 * The import and export filter and folder are read from the registry on construction and written
 * back on destruction.
 */
#include "app/editor/EditFrame.h"

#include "app/attributes/AttributePanel.h"
#include "app/calendar/CalendarDate.h"
#include "app/calendar/YearCalendar.h"
#include "app/common/WindowUtils.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/editor/EditActions.h"
#include "app/editor/EditColor.h"
#include "app/editor/EditDialogs.h"
#include "app/editor/EditFiles.h"
#include "data/ProgramRegistry.h"
#include "library/GraphicButton.h"
#include "library/PaintTable.h"
#include "library/Utils.h"
#include "platform/core/Exceptions.h"
#include "platform/plugins/Printers.h"
#include "platform/widgets/ApplicationEvents.h"
#include "platform/widgets/RichEdit.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr TColor TodoPanelColor = 0xE5E5E5;
// Starting width in pixels of the splitter's right pane. It is used both for the panel's own size
// and for the splitter's first sizes.
constexpr int DefaultTodoPanelWidth = 232;

// The paragraph alignments by the tags of the alignment buttons.
enum TAlignTag { atLeft = 0, atRight = 1, atCenter = 2 };

// A 3-pixel bar in the palette's Base colour that separates the tool bar and the status bar from
// the splitter.
QWidget *Strip(QWidget *Parent, const QString &Name)
{
    auto *Panel = new QWidget(Parent);
    Panel->setObjectName(Name);
    Panel->setFixedHeight(3);
    Panel->setAutoFillBackground(true);
    Panel->setBackgroundRole(QPalette::Base);
    return Panel;
}

// The format of the selection's first character, or the one new text at
// the caret gets.
QTextCharFormat SelectionFormat(const TRichEdit &Editor)
{
    const QTextCursor Cursor = Editor.textCursor();
    if (!Cursor.hasSelection())
        return Editor.currentCharFormat();
    QTextCursor First(Editor.document());
    // A cursor's charFormat is the format of the character before its position. Stepping one past
    // the selection start reads the selection's first character: for a selection 5..9 the cursor
    // goes to 6 and reads character 5.
    First.setPosition(Cursor.selectionStart() + 1);
    return First.charFormat();
}

QString FamilyOf(const QTextCharFormat &Format, const QFont &Default)
{
    // A format that names no family inherits the document's default font, so that font's family is
    // shown.
    const QStringList Families = Format.fontFamilies().toStringList();
    if (!Families.isEmpty() && !Families.first().isEmpty())
        return Families.first();
    return Default.family();
}

double PointSizeOf(const QTextCharFormat &Format, const QFont &Default)
{
    // Without an explicit point size, the text has the default font's size.
    return Format.hasProperty(QTextFormat::FontPointSize) ? Format.fontPointSize() : Default.pointSizeF();
}

TColor ColorOf(const QTextCharFormat &Format)
{
    // No brush means the text draws in the default colour, which the picker shows as black.
    return Format.foreground().style() == Qt::NoBrush ? clBlack : QColorToColor(Format.foreground().color());
}

bool IsBulletList(const QTextList *List)
{
    // Only disc, circle and square styles count as bullets. Numbered lists leave the bullets
    // button unchecked.
    if (List == nullptr)
        return false;
    const QTextListFormat::Style Style = List->format().style();
    return Style == QTextListFormat::ListDisc || Style == QTextListFormat::ListCircle ||
           Style == QTextListFormat::ListSquare;
}

bool ClipboardCanPaste()
{
    const QMimeData *Data = QApplication::clipboard()->mimeData();
    // Paste is offered for plain text, images, HTML or RTF on the clipboard.
    return Data != nullptr && (Data->hasText() || Data->hasImage() || Data->hasHtml() ||
                               Data->hasFormat(QStringLiteral("text/rtf")));
}

}  // namespace

TTodoPanel::TTodoPanel(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("TodoPanel"));
    // The background is filled only when autoFill is set; the palette's Window role then paints
    // the panel grey.
    setAutoFillBackground(true);
    QPalette Colors = palette();
    Colors.setColor(QPalette::Window, ColorToQColor(TodoPanelColor));
    setPalette(Colors);
}

void TTodoPanel::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    // The panel has no layout, so its owner places the attribute panel and the calendar through
    // this callback on every resize.
    if (OnResize)
        OnResize(this);
}

TEditFrame::TEditFrame(QWidget *Parent)
    : QFrame(Parent)
    , ToolBar1(new QToolBar(this))
    , Panel4(Strip(this, QStringLiteral("Panel4")))
    , Splitter1(new QSplitter(Qt::Horizontal, this))
    , Editor(new TRichEdit(Splitter1))
    , TodoPanel(new TTodoPanel(Splitter1))
    , AttributePanel(new TAttributePanel(TodoPanel))
    , ScrollBox1(new TYearCalendar(TodoPanel))
    , Panel5(Strip(this, QStringLiteral("Panel5")))
    , StatusBar1(new QStatusBar(this))
    , ApplicationEvents1(new TApplicationEvents(this))
    , FDialogs(std::make_unique<TStandardEditDialogs>())
    , FOpenFilter(RegReadInteger(QStringLiteral("OpenFilter"), 1))
    , FSaveFilter(RegReadInteger(QStringLiteral("SaveFilter"), 1))
    , FOpenDir(RegReadString(QStringLiteral("OpenDir"), QString()))
    , FSaveDir(RegReadString(QStringLiteral("SaveDir"), QString()))
{
    // This creates FontName, FontSize and Panel1, which InitFontCombos and SetColor use further
    // down.
    CreateToolBar();

    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setFrameShape(QFrame::NoFrame);
    Editor->setFont(QFont(QStringLiteral("Courier New"), 10, QFont::Normal));
    Editor->setTabChangesFocus(true);
    Editor->setContextMenuPolicy(Qt::NoContextMenu);
    Editor->OnChange = [this](TObject *Sender) { RichEditChange(Sender); };
    Editor->OnSelectionChange = [this](TObject *Sender) { SelectionChange(Sender); };
    // The return value decides whether the editor accepts the dragged object.
    Editor->OnDragOver = [this](QObject *Source) { return EditorDragOver(Source); };
    Editor->OnDragDrop = [this](QObject *) { EditorDragDrop(); };

    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    // Extra width when the frame grows goes to the editor; the to-do panel keeps its width.
    // Neither pane can be collapsed to zero.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    TodoPanel->OnResize = [this](TObject *) { TodoPanelResize(); };
    // The calendar can ask for the width it needs, and the splitter then gives it that width.
    ScrollBox1->OnFitWidth = [this](int Width) { SetTodoPanelWidth(Width); };
    TodoPanel->resize(DefaultTodoPanelWidth, TodoPanel->height());
    Splitter1->setSizes({width() - DefaultTodoPanelWidth, DefaultTodoPanelWidth});

    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Field 0 shows the caret's line and column, field 1 shows the line count.
    for (int Index = 0; Index < 2; ++Index) {
        StatusPanels[Index] = new QLabel(StatusBar1);
        StatusPanels[Index]->setObjectName(QStringLiteral("StatusPanel%1").arg(Index));
        StatusBar1->addWidget(StatusPanels[Index]);
    }
    StatusPanels[0]->setMinimumWidth(120);
    StatusPanels[0]->setAlignment(Qt::AlignCenter);
    StatusPanels[1]->setMinimumWidth(60);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    Layout->addWidget(ToolBar1);
    Layout->addWidget(Panel4);
    Layout->addWidget(Splitter1, 1);
    Layout->addWidget(Panel5);
    Layout->addWidget(StatusBar1);

    InitFontCombos(FontName, FontSize, Editor);
    // The swatch starts black, matching the editor's starting text colour.
    Panel1->SetColor(clBlack);

    // Key presses from anywhere in the application reach the line commands. A true result means
    // the key was handled.
    ApplicationEvents1->OnKeyDown = [this](const QKeyEvent &Event) { return ApplicationEvents1Message(Event); };
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TEditFrame::UpdateClipboardState);
    connect(Editor->document(), &QTextDocument::undoAvailable, this, &TEditFrame::UpdateFrame);
    connect(Editor->document(), &QTextDocument::redoAvailable, this, &TEditFrame::UpdateFrame);
    // dataChanged fires only on later changes, so the clipboard's present state is read once here.
    FClipboardHasData = ClipboardCanPaste();
    UpdateFrame();
}

TEditFrame::~TEditFrame()
{
    // The next frame starts with the last used filters and folders.
    RegWriteInteger(QStringLiteral("OpenFilter"), FOpenFilter);
    RegWriteInteger(QStringLiteral("SaveFilter"), FSaveFilter);
    RegWriteString(QStringLiteral("OpenDir"), FOpenDir);
    RegWriteString(QStringLiteral("SaveDir"), FSaveDir);
}

QAction *TEditFrame::AddButton(const QString &Name, const QString &Hint, TEditImage Image, bool Check)
{
    QAction *Button = ToolBar1->addAction(EditToolIcon(Image), Hint);
    Button->setObjectName(Name);
    Button->setToolTip(Hint);
    Button->setCheckable(Check);
    // The tool bar's widget for the action gets the same name, so a lookup by name finds the
    // widget as well as the action.
    ToolBar1->widgetForAction(Button)->setObjectName(Name);
    return Button;
}

void TEditFrame::AddSpacer()
{
    auto *Gap = new QWidget(ToolBar1);
    // A fixed 6-pixel gap between groups of tool bar controls.
    Gap->setFixedWidth(6);
    ToolBar1->addWidget(Gap);
}

void TEditFrame::CreateToolBar()
{
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setFont(QFont(QStringLiteral("Segoe UI"), 8));
    ToolBar1->setContentsMargins(4, 0, 0, 0);

    FileNewButton = AddButton(QStringLiteral("FileNewButton"), QStringLiteral("Neu"), eiNew, false);
    FileOpenButton = AddButton(QStringLiteral("FileOpenButton"), QStringLiteral("Öffnen..."), eiOpen, false);
    FileSaveButton = AddButton(QStringLiteral("FileSaveButton"), QStringLiteral("Speichern..."), eiSave, false);
    FilePrintButton = AddButton(QStringLiteral("FilePrintButton"), QStringLiteral("Drucken"), eiPrint, false);
    ToolBar1->addSeparator();
    EditCutButton = AddButton(QStringLiteral("EditCutButton"), QStringLiteral("Ausschneiden"), eiCut, false);
    EditCopyButton = AddButton(QStringLiteral("EditCopyButton"), QStringLiteral("Kopieren"), eiCopy, false);
    EditPasteButton = AddButton(QStringLiteral("EditPasteButton"), QStringLiteral("Einfügen"), eiPaste, false);
    EditUndoButton = AddButton(QStringLiteral("EditUndoButton"), QStringLiteral("Rückgängig"), eiUndo, false);
    EditRedoButton = AddButton(QStringLiteral("EditRedoButton"), QStringLiteral("Wiederholen"), eiRedo, false);
    AddSpacer();
    CreateFontControls();
    AddSpacer();
    BoldButton = AddButton(QStringLiteral("BoldButton"), QStringLiteral("Fett"), eiBold, true);
    ItalicButton = AddButton(QStringLiteral("ItalicButton"), QStringLiteral("Kursiv"), eiItalic, true);
    UnderlineButton = AddButton(QStringLiteral("UnderlineButton"), QStringLiteral("Unterstrichen"), eiUnderline, true);
    ToolBar1->addSeparator();
    LeftAlignButton = AddButton(QStringLiteral("LeftAlignButton"), QStringLiteral("Links"), eiAlignLeft, true);
    CenterAlignButton = AddButton(QStringLiteral("CenterAlignButton"), QStringLiteral("Mitte"), eiAlignCenter, true);
    RightAlignButton = AddButton(QStringLiteral("RightAlignButton"), QStringLiteral("Rechts"), eiAlignRight, true);
    // The data holds the TAlignTag that AlignButtonClick reads. The action group is exclusive, so
    // checking one alignment unchecks the other two.
    LeftAlignButton->setData(atLeft);
    CenterAlignButton->setData(atCenter);
    RightAlignButton->setData(atRight);
    AlignGroup = new QActionGroup(this);
    for (QAction *Button : {LeftAlignButton, CenterAlignButton, RightAlignButton})
        AlignGroup->addAction(Button);
    ToolBar1->addSeparator();
    BulletsButton = AddButton(QStringLiteral("BulletsButton"), QStringLiteral("Anstriche"), eiBullets, true);

    connect(FileNewButton, &QAction::triggered, this, &TEditFrame::FileNewButtonClick);
    connect(FileOpenButton, &QAction::triggered, this, &TEditFrame::FileOpenButtonClick);
    connect(FileSaveButton, &QAction::triggered, this, &TEditFrame::FileSaveButtonClick);
    connect(FilePrintButton, &QAction::triggered, this, &TEditFrame::FilePrintButtonClick);
    connect(EditCutButton, &QAction::triggered, this, [this] { EditCutButtonClick(this); });
    connect(EditCopyButton, &QAction::triggered, this, [this] { EditCopyButtonClick(this); });
    connect(EditPasteButton, &QAction::triggered, this, [this] { EditPasteButtonClick(this); });
    connect(EditUndoButton, &QAction::triggered, this, [this] { EditUndoButtonClick(this); });
    connect(EditRedoButton, &QAction::triggered, this, [this] { EditRedoButtonClick(this); });
    for (QAction *Button : {BoldButton, ItalicButton, UnderlineButton})
        connect(Button, &QAction::triggered, this, [this, Button] { StyleButtonClick(Button); });
    // Ctrl+B, Ctrl+I and Ctrl+U in the editor press the style buttons.
    const std::pair<QAction *, int> StyleKeys[] = {
        {BoldButton, Qt::Key_B}, {ItalicButton, Qt::Key_I}, {UnderlineButton, Qt::Key_U}};
    for (const auto &[Button, Key] : StyleKeys) {
        Button->setShortcut(QKeySequence(Qt::CTRL | Key));
        // With a widget shortcut context, the keys work only while the editor, to which the
        // actions are added, has the focus.
        Button->setShortcutContext(Qt::WidgetShortcut);
        Editor->addAction(Button);
    }
    for (QAction *Button : {LeftAlignButton, CenterAlignButton, RightAlignButton})
        connect(Button, &QAction::triggered, this, [this, Button] { AlignButtonClick(Button); });
    connect(BulletsButton, &QAction::triggered, this, &TEditFrame::BulletsButtonClick);
}

void TEditFrame::CreateFontControls()
{
    // Puts a combo box into a panel that carries the tool tip and centres the box vertically in
    // the tool bar.
    const auto Hosted = [this](QWidget *Panel, const QString &Name, const QString &Hint, QWidget *Control) {
        Panel->setObjectName(Name);
        Panel->setToolTip(Hint);
        auto *Layout = new QHBoxLayout(Panel);
        Layout->setContentsMargins(0, 0, 0, 0);
        Layout->addWidget(Control, 0, Qt::AlignVCenter);
        ToolBar1->addWidget(Panel);
    };

    Panel2 = new QWidget(ToolBar1);
    FontName = new QComboBox(Panel2);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(true);
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setMaxVisibleItems(10);
    FontName->setFixedWidth(173);
    Hosted(Panel2, QStringLiteral("Panel2"), QStringLiteral("Schriftart"), FontName);
    AddSpacer();

    Panel3 = new QWidget(ToolBar1);
    FontSize = new QComboBox(Panel3);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setEditable(true);
    FontSize->setInsertPolicy(QComboBox::NoInsert);
    FontSize->setMaxVisibleItems(10);
    FontSize->setFixedWidth(48);
    // These sizes are only suggestions. A typed size is applied when FontSizeChange finds it
    // within MinEditFontSize..MaxEditFontSize.
    FontSize->addItems({QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"),
                        QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                        QStringLiteral("24"), QStringLiteral("28"), QStringLiteral("34"), QStringLiteral("48")});
    Hosted(Panel3, QStringLiteral("Panel3"), QStringLiteral("Schriftgröße"), FontSize);
    AddSpacer();

    Panel1 = new TFontColorPanel(ToolBar1);
    ToolBar1->addWidget(Panel1);
    // A click on the swatch opens the colour dialog, while a pick from the list applies the colour
    // at once.
    Panel1->OnSwatchClick = [this](TObject *) { SwatchClick(); };
    Panel1->OnListPick = [this](TColor Color) { FontColorChange(Color); };

    // Both boxes are editable, so these signals also fire on every keystroke. The handlers apply
    // only complete, valid text.
    connect(FontName, &QComboBox::currentTextChanged, this, &TEditFrame::FontNameChange);
    connect(FontSize, &QComboBox::currentTextChanged, this, &TEditFrame::FontSizeChange);
}

QString TEditFrame::Text() const
{
    return Editor->Text();
}

void TEditFrame::SetText(const QString &Value)
{
    Editor->SetText(Value);
}

void TEditFrame::SetDialogs(std::unique_ptr<TEditDialogs> Value)
{
    FDialogs = std::move(Value);
}

void TEditFrame::RichEditChange(TObject *)
{
    // The change comes from inside the editor's own edit; an error of the
    // storing must not unwind through it. It goes to the application's
    // handler right after the edit instead.
    try {
        if (OnChange)
            OnChange(this);
    } catch (const Exception &E) {
        const QString Message = E.Message();
        QMetaObject::invokeMethod(
            this, [Message] { throw Exception(Message); }, Qt::QueuedConnection);
    }
    // The buttons are updated even when storing failed, so undo and cut follow the edit that just
    // happened.
    UpdateFrame();
}

void TEditFrame::TodoPanelResize()
{
    // The attribute panel spans the full panel width at the top and keeps its own height. The
    // calendar is placed in the area below it.
    AttributePanel->setGeometry(0, 0, TodoPanel->width(), AttributePanel->height());
    ScrollBox1->PlaceOnPanel(TodoPanel->size(), AttributePanel->height());
}

int TEditFrame::TodoPanelWidth() const
{
    // value gives 0 if the splitter reports fewer than two sizes.
    return Splitter1->sizes().value(1);
}

void TEditFrame::SetTodoPanelWidth(int Value)
{
    const QList<int> Sizes = Splitter1->sizes();
    const int Total = Sizes.value(0) + Sizes.value(1);
    // The combined width is kept. For sizes 800 and 232, a value of 300 gives 732 and 300. If the
    // value exceeds the total, the editor gets 0.
    Splitter1->setSizes({std::max(Total - Value, 0), Value});
}

void TEditFrame::UpdateFrame()
{
    // Without an EntrySelected callback, an entry counts as selected. Saving, printing and copying
    // need only a selection; changes also need a writable editor.
    const bool Selected = !EntrySelected || EntrySelected();
    const bool Editable = Selected && !Editor->isReadOnly();
    const bool HasSelection = Editor->SelLength() > 0;
    FileNewButton->setEnabled(Editable);
    FileOpenButton->setEnabled(Editable);
    FileSaveButton->setEnabled(Selected);
    FilePrintButton->setEnabled(Selected);
    EditCutButton->setEnabled(Editable && HasSelection);
    EditCopyButton->setEnabled(Selected && HasSelection);
    EditPasteButton->setEnabled(Editable && FClipboardHasData);
    EditUndoButton->setEnabled(Editable && Editor->CanUndo());
    EditRedoButton->setEnabled(Editable && Editor->CanRedo());
    for (QWidget *Control : {static_cast<QWidget *>(FontName), static_cast<QWidget *>(FontSize),
                             static_cast<QWidget *>(Panel1->FontColor),
                             static_cast<QWidget *>(Panel1->FontColorButton)})
        Control->setEnabled(Editable);
    for (QAction *Button : {BoldButton, ItalicButton, UnderlineButton, LeftAlignButton, CenterAlignButton,
                            RightAlignButton, BulletsButton})
        Button->setEnabled(Editable);
    UpdateStatusBar();
}

void TEditFrame::UpdateStatusBar()
{
    const int Start = Editor->SelStart();
    const int Line = Editor->LineFromChar(Start);
    // A selection that Qt starts in the hidden paragraph before a piece of
    // a long table starts at the piece's first line.
    const int Column = std::max(Start - Editor->LineIndex(Line), 0);
    // Line and column are shown from 1 and padded to three places. The start of the third line
    // reads "  3 :   1".
    StatusPanels[0]->setText(QString::asprintf("%3d : %3d", Line + 1, Column + 1));
    StatusPanels[1]->setText(QStringLiteral("%1 Zeile(n)").arg(Editor->LineCount()));
}

void TEditFrame::UpdateClipboardState()
{
    FClipboardHasData = ClipboardCanPaste();
    UpdateFrame();
}

void TEditFrame::SelectionChange(TObject *)
{
    // While this is set, the setCurrentText and setChecked calls below do not apply formats back
    // to the text.
    FUpdating = true;
    const QTextCharFormat Format = SelectionFormat(*Editor);
    const QFont Default = Editor->document()->defaultFont();
    FontName->setCurrentText(FamilyOf(Format, Default));
    // The size box shows whole points, so 10.5 points shows as "11".
    FontSize->setCurrentText(QString::number(std::lround(PointSizeOf(Format, Default))));
    Panel1->SetColor(ColorOf(Format));
    BoldButton->setChecked(Format.fontWeight() >= QFont::DemiBold);
    ItalicButton->setChecked(Format.fontItalic());
    UnderlineButton->setChecked(Format.fontUnderline());

    const QTextBlock Block = Editor->document()->findBlock(Editor->SelStart());
    // Only the horizontal part counts. Justified text matches no case and leaves the group's check
    // where it was.
    switch (Block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        LeftAlignButton->setChecked(true);
        break;
    case Qt::AlignRight:
        RightAlignButton->setChecked(true);
        break;
    case Qt::AlignHCenter:
        CenterAlignButton->setChecked(true);
        break;
    default:
        break;
    }
    BulletsButton->setChecked(IsBulletList(Block.textList()));
    // This also refreshes the status bar's position for the new caret.
    UpdateFrame();
    FUpdating = false;
}

void TEditFrame::CreateAttributes()
{
    QTextCharFormat Format;
    Format.setFontFamilies(QStringList{EditFontName});
    Format.setFontPointSize(EditFontSize);
    Format.setForeground(QColor(Qt::black));
    // The typing format before any text: EditFontName, EditFontSize and black.
    Editor->setCurrentCharFormat(Format);
    UpdateAttributes();
}

void TEditFrame::UpdateAttributes()
{
    SelectionChange(this);
    // Setting the controls and the format does not count as a change to the entry.
    Editor->SetModified(false);
    FocusEditor();
    UpdateFrame();
}

void TEditFrame::FocusEditor()
{
    // The focus is set only when the editor and all its parents are enabled and visible.
    if (ControlAndParentsEnabled(Editor) && ControlAndParentsVisible(Editor))
        Editor->setFocus();
}

void TEditFrame::SelectFont(TObject *)
{
    const QTextCharFormat Format = SelectionFormat(*Editor);
    const QFont Default = Editor->document()->defaultFont();
    QFont Font(FamilyOf(Format, Default));
    Font.setPointSizeF(PointSizeOf(Format, Default));
    // The weight is reduced to bold or normal, as the bold button shows it.
    Font.setWeight(Format.fontWeight() >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
    Font.setItalic(Format.fontItalic());
    Font.setUnderline(Format.fontUnderline());
    Font.setStrikeOut(Format.fontStrikeOut());
    if (Dialogs().ChooseFont(this, Font)) {
        QTextCharFormat Chosen;
        Chosen.setFontFamilies(QStringList{Font.family()});
        Chosen.setFontPointSize(Font.pointSizeF());
        Chosen.setFontWeight(Font.weight());
        Chosen.setFontItalic(Font.italic());
        Chosen.setFontUnderline(Font.underline());
        Chosen.setFontStrikeOut(Font.strikeOut());
        // The choice is merged into the selection or, without one, into the typing format.
        // Attributes the dialog does not cover are kept.
        Editor->mergeCurrentCharFormat(Chosen);
    }
    // The controls are set again after a cancel as well, so they match the text.
    SelectionChange(this);
    FocusEditor();
}

void TEditFrame::SelectColor(TObject *)
{
    // The dialog starts with the colour of the selection's first character, not the swatch's.
    QColor Color = ColorToQColor(ColorOf(SelectionFormat(*Editor)));
    if (Dialogs().ChooseColor(this, Color))
        ApplyFontColor(QColorToColor(Color));
    SelectionChange(this);
    FocusEditor();
}

void TEditFrame::FileNewButtonClick()
{
    if (!Dialogs().Confirm(this, QStringLiteral("Text wirklich löschen?")))
        return;
    // Rows still going in would come back after the deletion.
    Editor->FinishLoading();
    // One edit block makes the deletion a single undo step. Resetting the block format gives the
    // empty remaining paragraph the default format.
    QTextCursor Cursor(Editor->document());
    Cursor.beginEditBlock();
    Cursor.select(QTextCursor::Document);
    Cursor.removeSelectedText();
    Cursor.setBlockFormat(QTextBlockFormat());
    Cursor.endEditBlock();
    UpdateFrame();
}

void TEditFrame::FileOpenButtonClick()
{
    int Filter = FOpenFilter;
    QString FileName;
    if (!Dialogs().OpenFileName(this, ImportFilters(), Filter, FOpenDir, FileName))
        return;
    // If the import throws, the filter and folder are not remembered and the error propagates to
    // the caller.
    ImportBodyFile(*Editor, FileName);
    FOpenFilter = Filter;
    // The folder is stored with a trailing slash and becomes the next dialog's start folder.
    FOpenDir = IncludeTrailingSlash(QFileInfo(FileName).absolutePath());
    UpdateFrame();
}

void TEditFrame::FileSaveButtonClick()
{
    int Filter = FSaveFilter;
    QString Chosen;
    if (!Dialogs().SaveFileName(this, ExportFilters(), Filter, FSaveDir, Chosen))
        return;
    // The question about an existing file concerns the name really written.
    const QString FileName = ExportFileName(Chosen, Filter);
    if (QFileInfo::exists(FileName) &&
        !Dialogs().Confirm(this, QStringLiteral("Die Datei \"%1\" existiert bereits.\nSoll sie ersetzt werden?")
                                     .arg(QFileInfo(FileName).fileName())))
        return;
    // Filter and folder are remembered only after the export wrote the file.
    ExportBodyFile(*Editor, FileName, Filter);
    FSaveFilter = Filter;
    FSaveDir = IncludeTrailingSlash(QFileInfo(FileName).absolutePath());
    UpdateFrame();
}

void TEditFrame::FilePrintButtonClick()
{
    // A new high-resolution printer for each print. It is freed on return, whether or not the user
    // prints.
    const std::unique_ptr<TPrinter> Printer = CreatePrinter(TPrinterResolution::High);
    if (Dialogs().SetUpPrinter(this, *Printer))
        PrintBody(*Editor, *Printer);
}

void TEditFrame::EditCutButtonClick(TObject *)
{
    Editor->cut();
    UpdateFrame();
}

void TEditFrame::EditCopyButtonClick(TObject *)
{
    Editor->copy();
}

void TEditFrame::EditPasteButtonClick(TObject *)
{
    // Holding F4 while pasting inserts the clipboard as plain text without formatting.
    if (IsKeyDown(Qt::Key_F4))
        Editor->PastePlainText();
    else
        Editor->paste();
    UpdateFrame();
}

void TEditFrame::EditUndoButtonClick(TObject *)
{
    // A read-only editor ignores undo, but the buttons are still updated.
    if (!Editor->isReadOnly())
        Editor->undo();
    UpdateFrame();
}

void TEditFrame::EditRedoButtonClick(TObject *)
{
    if (!Editor->isReadOnly())
        Editor->redo();
    UpdateFrame();
}

void TEditFrame::FontNameChange(const QString &Text)
{
    if (FUpdating)
        return;
    // MatchFixedString ignores case, and the item's own spelling is applied, so "arial" sets
    // "Arial". Text that matches no item changes nothing.
    const int Index = FontName->findText(Text.trimmed(), Qt::MatchFixedString);
    if (Index < 0)
        return;
    QTextCharFormat Format;
    Format.setFontFamilies(QStringList{FontName->itemText(Index)});
    Editor->mergeCurrentCharFormat(Format);
}

void TEditFrame::FontSizeChange(const QString &Text)
{
    if (FUpdating)
        return;
    bool Ok = false;
    const int Size = Text.trimmed().toInt(&Ok);
    // "12" is applied; "12.5" fails toInt and is ignored, as is any size outside
    // MinEditFontSize..MaxEditFontSize.
    if (!Ok || Size < MinEditFontSize || Size > MaxEditFontSize)
        return;
    QTextCharFormat Format;
    Format.setFontPointSize(Size);
    Editor->mergeCurrentCharFormat(Format);
}

void TEditFrame::StyleButtonClick(QAction *Button)
{
    if (FUpdating)
        return;
    QTextCharFormat Format;
    // The button is already toggled when triggered fires, so isChecked gives the new state to
    // apply.
    if (Button == BoldButton)
        Format.setFontWeight(Button->isChecked() ? QFont::Bold : QFont::Normal);
    else if (Button == ItalicButton)
        Format.setFontItalic(Button->isChecked());
    else
        Format.setFontUnderline(Button->isChecked());
    Editor->mergeCurrentCharFormat(Format);
}

void TEditFrame::AlignButtonClick(QAction *Button)
{
    if (FUpdating)
        return;
    // Any tag other than right or centre aligns left.
    switch (Button->data().toInt()) {
    case atRight:
        Editor->setAlignment(Qt::AlignRight);
        break;
    case atCenter:
        Editor->setAlignment(Qt::AlignHCenter);
        break;
    default:
        Editor->setAlignment(Qt::AlignLeft);
        break;
    }
}

void TEditFrame::BulletsButtonClick()
{
    if (FUpdating)
        return;
    QTextCursor Cursor = Editor->textCursor();
    Cursor.beginEditBlock();
    // Checked makes a disc list of the selected paragraphs. Unchecked takes each paragraph from
    // the selection's start to its end out of its list. Both happen in one edit block, so one undo
    // reverts them.
    if (BulletsButton->isChecked()) {
        Cursor.createList(QTextListFormat::ListDisc);
    } else {
        QTextDocument *Document = Editor->document();
        const QTextBlock Last = Document->findBlock(Cursor.selectionEnd());
        for (QTextBlock Block = Document->findBlock(Cursor.selectionStart()); Block.isValid(); Block = Block.next()) {
            if (QTextList *List = Block.textList())
                List->remove(Block);
            // The loop stops after the paragraph holding the selection end, so paragraphs after
            // the selection keep their lists.
            if (Block == Last)
                break;
        }
    }
    Cursor.endEditBlock();
}

void TEditFrame::SwatchClick()
{
    QColor Color = ColorToQColor(Panel1->Color());
    // A cancel leaves both the swatch and the text unchanged.
    if (!Dialogs().ChooseColor(this, Color))
        return;
    Panel1->SetColor(QColorToColor(Color));
    ApplyFontColor(Panel1->Color());
}

void TEditFrame::FontColorChange(TColor Color)
{
    if (FUpdating)
        return;
    Panel1->SetColor(Color);
    // The swatch is set first, so it shows the picked colour even before the selection changes.
    ApplyFontColor(Color);
}

void TEditFrame::ApplyFontColor(TColor Color)
{
    QTextCharFormat Format;
    Format.setForeground(ColorToQColor(Color));
    // Only the foreground is merged; the other character attributes stay as they were.
    Editor->mergeCurrentCharFormat(Format);
}

bool TEditFrame::EditorDragOver(QObject *Source) const
{
    const auto *Calendar = qobject_cast<const QWidget *>(Source);
    // Drops are accepted only from the calendar's paint table inside the to-do panel, and only
    // while the editor is writable.
    return !Editor->isReadOnly() && Calendar != nullptr && Calendar->objectName() == QLatin1String("PaintTable1") &&
           TodoPanel->isAncestorOf(Calendar);
}

void TEditFrame::EditorDragDrop()
{
    // A drop replaces the selection with the frame's CalendarDate as a short date.
    Editor->SetSelText(ShortDateText(CalendarDate));
}

bool TEditFrame::ApplicationEvents1Message(const QKeyEvent &Event)
{
    // The key becomes line command keys, and the commands run on the editor with the calendar
    // date. A true result means the key was handled.
    return RunLineCommands(*Editor, LineCommandKeys(Event), CalendarDate);
}
