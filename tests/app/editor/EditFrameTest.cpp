/*
 * Tests TEditFrame, the panel that shows and edits an entry's body. It covers layout, status bar,
 * button enabling, formatting, clipboard, file import/export, printing, line commands and calendar
 * date drops. The fixture builds a frame whose dialogs are a TFakeEditDialogs. The test sets its
 * answers and reads back what the frame asked. SetUp clears the program's settings key and the
 * clipboard so remembered dialog settings and paste state start empty. The frame reports edits
 * through OnChange and asks EntrySelected whether an entry is shown. Tests that need real focus or
 * geometry call Show first.
 */
#include "app/editor/EditFrame.h"

#include "EditTestSupport.h"
#include "app/calendar/CalendarDate.h"
#include "app/dialogs/OptionsDialog.h"
#include "app/editor/EditActions.h"
#include "app/editor/EditColor.h"
#include "common/LongTableRtf.h"
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "data/ProgramState.h"
#include "data/RowList.h"
#include "data/ThemeItems.h"
#include "library/GraphicButton.h"
#include "library/PaintTable.h"
#include "library/PopupControl.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Registry.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The clipboard takes ownership of the data, so callers pass a newly allocated object each time.
void SetClipboard(QMimeData *Data)
{
    QApplication::clipboard()->setMimeData(Data);
}

QMimeData *TextData(const QString &Text)
{
    auto *Data = new QMimeData;
    Data->setText(Text);
    return Data;
}

// Clipboard data holding only an image and no text, used to tell rich paste apart from the
// text-only paste.
QMimeData *PictureData()
{
    QImage Picture(6, 6, QImage::Format_RGB32);
    Picture.fill(Qt::green);
    auto *Data = new QMimeData;
    Data->setImageData(Picture);
    return Data;
}

// The character format at Pos in the editor.
QTextCharFormat FormatAt(const TRichEdit &Editor, int Pos)
{
    // A cursor reports the format of the character before its position, so Pos + 1 yields the
    // format of the character at Pos.
    QTextCursor Cursor(Editor.document());
    Cursor.setPosition(Pos + 1);
    return Cursor.charFormat();
}

// A frame with its dialogs answered by the test, a data folder for the
// body files and a fresh program key for the dialogs' settings.
class EditFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        // DataDir is pointed at the test folder so body files land there.
        Dir = TestEnv::NewDir() + "/";
        DataDir = Dir;
        TRegistry Registry;
        // Dropping the whole settings tree, then reopening the program key with create, makes
        // every test start with no remembered filters or folders.
        Registry.DeleteKey(QStringLiteral("Software\\Zentavo"));
        ASSERT_TRUE(Registry.OpenKey(ProgramRegistryKey(), true));
        // An empty clipboard, so Paste starts disabled unless a test fills it.
        SetClipboard(new QMimeData);
        NewFrame();
    }

    void NewFrame()
    {
        // The old frame is destroyed before the new one is built, so two frames never exist at
        // once.
        Frame.reset();
        Frame = std::make_unique<TEditFrame>();
        auto Fake = std::make_unique<TFakeEditDialogs>();
        // The frame owns the fake dialogs. The raw pointer stays valid until the frame is reset.
        Dialogs = Fake.get();
        Frame->SetDialogs(std::move(Fake));
        Frame->resize(900, 500);
    }

    void Show()
    {
        Frame->show();
        QApplication::setActiveWindow(Frame.get());
        // Key clicks and focus only behave as for a user once the window is really active; the
        // test stops if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
        Frame->Editor->setFocus();
    }

    TRichEdit &Editor() { return *Frame->Editor; }

    QString Dir;
    std::unique_ptr<TEditFrame> Frame;
    TFakeEditDialogs *Dialogs = nullptr;
};

// ---------------------------------------------------------------- layout

TEST_F(EditFrameTest, LaysOutToolBarEditorPanelAndStatusBar)
{
    Show();
    // The panel widths and colours asserted here are fixed by the frame's layout code.
    EXPECT_EQ(Frame->TodoPanel->width(), 232);
    EXPECT_EQ(Frame->TodoPanel->palette().color(QPalette::Window), QColor(0xE5, 0xE5, 0xE5));
    EXPECT_GT(Frame->Editor->width(), 500);
    EXPECT_EQ(Frame->Splitter1->widget(0), Frame->Editor);
    EXPECT_EQ(Frame->Splitter1->widget(1), Frame->TodoPanel);
    EXPECT_LT(Frame->ToolBar1->geometry().bottom(), Frame->Editor->mapTo(Frame.get(), QPoint(0, 0)).y());
    EXPECT_GT(Frame->StatusBar1->geometry().top(), Frame->Editor->mapTo(Frame.get(), QPoint(0, 0)).y());
    EXPECT_EQ(Frame->FontSize->count(), 12);
    EXPECT_EQ(Frame->Memo(), Frame->Editor);

    QStringList Hints;
    // Collects tooltips of the toolbar actions that are buttons with icons, skipping separators
    // and combo boxes. Their order must match the toolbar order.
    for (QAction *Button : Frame->ToolBar1->actions()) {
        if (!Button->isSeparator() && !Button->toolTip().isEmpty() && !Button->icon().isNull())
            Hints.append(Button->toolTip());
    }
    EXPECT_EQ(Hints, QStringList({"Neu", "Öffnen...", "Speichern...", "Drucken", "Ausschneiden", "Kopieren",
                                  "Einfügen", "Rückgängig", "Wiederholen", "Fett", "Kursiv", "Unterstrichen",
                                  "Links", "Mitte", "Rechts", "Anstriche"}));
}

TEST_F(EditFrameTest, TodoPanelWidthCanBeSet)
{
    Show();
    Frame->SetTodoPanelWidth(300);
    EXPECT_EQ(Frame->TodoPanelWidth(), 300);
    EXPECT_EQ(Frame->TodoPanel->width(), 300);
}

TEST_F(EditFrameTest, StatusBarShowsLineColumnAndLineCount)
{
    Frame->UpdateFrame();
    EXPECT_EQ(Frame->StatusPanels[0]->text(), QStringLiteral("  1 :   1"));
    EXPECT_EQ(Frame->StatusPanels[1]->text(), QStringLiteral("1 Zeile(n)"));

    Frame->SetText(QStringLiteral("erste\nzweite\ndritte"));
    Editor().SetSel(9, 3);
    EXPECT_EQ(Frame->StatusPanels[0]->text(), QStringLiteral("  2 :   4"));
    EXPECT_EQ(Frame->StatusPanels[1]->text(), QStringLiteral("3 Zeile(n)"));
}

// A long table goes in as pieces with paragraphs between them that Qt
// hides: the status bar counts the lines shown, and the lines after a
// piece are numbered on from the lines before it.
TEST_F(EditFrameTest, StatusBarCountsTheLinesOfALongTableShown)
{
    Show();
    Frame->SetText(LongTableRtf());
    // The table loads in pieces while the event loop runs, so the test waits up to five seconds
    // for loading to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Editor().Loading(); }, 5000));
    EXPECT_EQ(Frame->StatusPanels[1]->text().toStdString(), "2002 Zeile(n)");
    Editor().setTextCursor(LongTableCell(*Editor().document(), 199, 1, -1));
    EXPECT_EQ(Frame->StatusPanels[0]->text(), QStringLiteral("401 :   5"));
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char *Status;
    } Steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "402 :   1"},
        {Qt::Key_Right, Qt::NoModifier, "402 :   2"},
        {Qt::Key_Down, Qt::NoModifier, "404 :   2"},
        {Qt::Key_Up, Qt::NoModifier, "402 :   2"},
        {Qt::Key_Up, Qt::NoModifier, "400 :   2"},
        {Qt::Key_Down, Qt::NoModifier, "402 :   2"},
        // Up out of a piece, Qt selects the piece whole; it starts at its
        // first line.
        {Qt::Key_Up, Qt::ShiftModifier, "402 :   1"},
        {Qt::Key_End, Qt::ControlModifier, "2002 :   5"},
    };
    // Each key press must leave the status showing the expected line and column; the steps depend
    // on each other's caret position.
    for (const auto &Step : Steps) {
        QTest::keyClick(Frame->Editor, Step.Key, Step.Modifiers);
        EXPECT_EQ(Frame->StatusPanels[0]->text().toStdString(), Step.Status);
    }
}

// ---------------------------------------------------------------- enabling

struct TEnableCase {
    // Name plus the four inputs; the remaining flags are the expected enabled states.
    const char *Name;
    bool Selected;
    bool ReadOnly;
    bool Selection;
    bool ClipboardText;
    // New/Open, Save/Print, Cut, Copy, Paste, formatting
    bool Edit, File, Cut, Copy, Paste;
};

class UpdateFrameTest : public EditFrameTest, public testing::WithParamInterface<TEnableCase> {};

TEST_P(UpdateFrameTest, EnablesByEntryReadOnlySelectionAndClipboard)
{
    const TEnableCase &Case = GetParam();
    // The frame asks this callback whether an entry is shown; without one every editing control
    // stays disabled.
    Frame->EntrySelected = [&Case] { return Case.Selected; };
    Frame->SetText(QStringLiteral("Text"));
    Editor().setReadOnly(Case.ReadOnly);
    Editor().SetSel(0, Case.Selection ? 2 : 0);
    SetClipboard(Case.ClipboardText ? TextData(QStringLiteral("x")) : new QMimeData);
    Frame->UpdateFrame();

    EXPECT_EQ(Frame->FileNewButton->isEnabled(), Case.Edit);
    EXPECT_EQ(Frame->FileOpenButton->isEnabled(), Case.Edit);
    EXPECT_EQ(Frame->FileSaveButton->isEnabled(), Case.File);
    EXPECT_EQ(Frame->FilePrintButton->isEnabled(), Case.File);
    EXPECT_EQ(Frame->EditCutButton->isEnabled(), Case.Cut);
    EXPECT_EQ(Frame->EditCopyButton->isEnabled(), Case.Copy);
    EXPECT_EQ(Frame->EditPasteButton->isEnabled(), Case.Paste);
    // SetText starts a fresh history, so neither undo nor redo is available in any case.
    EXPECT_FALSE(Frame->EditUndoButton->isEnabled());
    EXPECT_FALSE(Frame->EditRedoButton->isEnabled());
    for (QAction *Button : {Frame->BoldButton, Frame->ItalicButton, Frame->UnderlineButton, Frame->LeftAlignButton,
                            Frame->CenterAlignButton, Frame->RightAlignButton, Frame->BulletsButton})
        EXPECT_EQ(Button->isEnabled(), Case.Edit) << Button->objectName().toStdString();
    EXPECT_EQ(Frame->FontName->isEnabled(), Case.Edit);
    EXPECT_EQ(Frame->FontSize->isEnabled(), Case.Edit);
    EXPECT_EQ(Frame->Panel1->FontColor->isEnabled(), Case.Edit);
    EXPECT_EQ(Frame->Panel1->FontColorButton->isEnabled(), Case.Edit);
}

// NoEntry disables everything despite a selection and clipboard text. ReadOnly still allows
// saving, printing and copying, but no change to the body.
INSTANTIATE_TEST_SUITE_P(
    States, UpdateFrameTest,
    testing::Values(
        TEnableCase{"NoEntry", false, false, true, true, false, false, false, false, false},
        TEnableCase{"EmptyClipboardNoSelection", true, false, false, false, true, true, false, false, false},
        TEnableCase{"SelectionAndText", true, false, true, true, true, true, true, true, true},
        TEnableCase{"ReadOnly", true, true, true, true, false, true, false, true, false}),
    [](const testing::TestParamInfo<TEnableCase> &Info) { return std::string(Info.param.Name); });

TEST_F(EditFrameTest, UndoAndRedoFollowTheHistory)
{
    Frame->SetText(QStringLiteral("a"));
    // Typing creates history, so Undo turns on; after one undo Redo turns on too.
    QTest::keyClicks(&Editor(), QStringLiteral("bc"));
    EXPECT_TRUE(Frame->EditUndoButton->isEnabled());
    EXPECT_FALSE(Frame->EditRedoButton->isEnabled());
    Frame->EditUndoButton->trigger();
    EXPECT_TRUE(Frame->EditRedoButton->isEnabled());
    Editor().setReadOnly(true);
    // Read-only disables both history buttons even though history exists.
    Frame->UpdateFrame();
    EXPECT_FALSE(Frame->EditUndoButton->isEnabled());
    EXPECT_FALSE(Frame->EditRedoButton->isEnabled());

    // The main window's menu calls the commands directly.
    Frame->EditRedoButtonClick(Frame.get());
    // Calling the handlers directly bypasses the disabled buttons. Redo, paste, cut and undo must
    // all leave a read-only body unchanged.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("a"));
    SetClipboard(TextData(QStringLiteral("x")));
    Editor().selectAll();
    Frame->EditPasteButtonClick(Frame.get());
    Frame->EditCutButtonClick(Frame.get());
    Frame->EditUndoButtonClick(Frame.get());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("a"));
}

TEST_F(EditFrameTest, PasteFollowsTheClipboard)
{
    // Paste is enabled by any clipboard content the editor can take, including a picture alone,
    // and follows clipboard changes without a call to UpdateFrame.
    SetClipboard(PictureData());
    EXPECT_TRUE(Frame->EditPasteButton->isEnabled());
    SetClipboard(new QMimeData);
    EXPECT_FALSE(Frame->EditPasteButton->isEnabled());
}

// ---------------------------------------------------------- entry switching

// The main window's part: entries whose bodies the frame shows, the
// selected one receiving every change.
class EntrySwitchTest : public EditFrameTest {
protected:
    void SetUp() override
    {
        EditFrameTest::SetUp();
        // Copies the frame's text into the selected entry on every change, so each edit is stored
        // where the main window would store it.
        Frame->OnChange = [this](TObject *) {
            ++Changes;
            if (Selected != nullptr)
                Selected->SetRichText(Frame->Text());
        };
        Frame->EntrySelected = [this] { return Selected != nullptr; };
        First.SetRichText(RtfOf(QStringLiteral("erster Eintrag")));
        Second.SetRichText(RtfOf(QStringLiteral("zweiter Eintrag")));
    }

    // Loads an entry as the main window would: body text first, then the toolbar attributes from
    // it.
    void Select(TThemeItem &Entry)
    {
        Selected = &Entry;
        Frame->SetText(Entry.RichText());
        Frame->UpdateAttributes();
    }

    // Turns plain text into the editor's own rich text format, so entries hold bodies as the frame
    // would store them.
    static QString RtfOf(const QString &Plain)
    {
        TRichEdit Writer;
        Writer.setPlainText(Plain);
        return Writer.Text();
    }

    static QString PlainBody(const TThemeItem &Entry)
    {
        TRichEdit Reader;
        Reader.SetText(Entry.RichText());
        return Reader.toPlainText();
    }

    TThemeItem First;
    TThemeItem Second;
    TThemeItem *Selected = nullptr;
    int Changes = 0;
};

TEST_F(EntrySwitchTest, EveryEditReachesTheSelectedEntryOnly)
{
    Select(First);
    // Loading a body must not fire OnChange, or switching entries would write one entry's body
    // into another.
    EXPECT_EQ(Changes, 0) << "loading a body is no change";
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), QStringLiteral(" eins"));
    EXPECT_EQ(PlainBody(First), QStringLiteral("erster Eintrag eins"));

    Select(Second);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("zweiter Eintrag"));
    // Switching entries clears the history, so undo cannot bring the first entry's typing into the
    // second.
    EXPECT_FALSE(Frame->EditUndoButton->isEnabled());
    Frame->EditUndoButtonClick(Frame.get());
    // Both the frame's handler and the editor's own undo must find nothing to undo.
    Editor().undo();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("zweiter Eintrag"));
    EXPECT_EQ(PlainBody(Second), QStringLiteral("zweiter Eintrag"));
    EXPECT_EQ(PlainBody(First), QStringLiteral("erster Eintrag eins"));

    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), QStringLiteral(" zwei"));
    // Switching back shows the first entry's stored body, and the second keeps what was typed
    // while it was selected.
    Select(First);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("erster Eintrag eins"));
    EXPECT_EQ(PlainBody(Second), QStringLiteral("zweiter Eintrag zwei"));
}

TEST_F(EntrySwitchTest, FormattingSurvivesSwitchingAndASaveAndLoad)
{
    Select(First);
    // "erster" bold, "Eintrag" red; the paragraph centred, then bullets.
    Editor().SetSel(0, 6);
    Frame->BoldButton->trigger();
    Editor().SetSel(7, 7);
    // Choosing item 1 in the colour list and firing its change handler applies that item's colour.
    // The check below expects red.
    Frame->Panel1->PopupControl1->SetItemIndex(1);
    Frame->Panel1->PopupControl1->OnChange(Frame->Panel1->PopupControl1);
    Frame->CenterAlignButton->trigger();
    Frame->BulletsButton->trigger();

    Select(Second);
    Select(First);
    const auto Check = [](const TRichEdit &Body) {
        EXPECT_EQ(FormatAt(Body, 0).fontWeight(), QFont::Bold);
        // Position 7 is the blank before "Eintrag" in the bullet line, which must not have become
        // bold.
        EXPECT_NE(FormatAt(Body, 7).fontWeight(), QFont::Bold);
        EXPECT_EQ(FormatAt(Body, 8).foreground().color(), QColor(Qt::red));
        const QTextBlock Block = Body.document()->firstBlock();
        EXPECT_EQ(Block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        ASSERT_NE(Block.textList(), nullptr);
        EXPECT_EQ(Block.textList()->format().style(), QTextListFormat::ListDisc);
    };
    Check(Editor());
    EXPECT_TRUE(Frame->BoldButton->isChecked());
    EXPECT_TRUE(Frame->CenterAlignButton->isChecked());
    EXPECT_TRUE(Frame->BulletsButton->isChecked());

    // Saves the formatted body inside a theme file and loads it back, so the formats also survive
    // the file format, not only the editor.
    TThemeItems Items;
    auto Entry = std::make_unique<TThemeItem>();
    Entry->SetName(QStringLiteral("Formatiert"));
    Entry->SetRichText(First.RichText());
    Items.Items.Add(std::move(Entry));
    TMemoryRowList Themes;
    TMemoryEntryRowList Todos;
    Items.SaveToFile(Dir + "format.thm", &Todos);
    TThemeItems Loaded;
    ASSERT_TRUE(Loaded.LoadFromFile(Dir + "format.thm", &Themes, &Todos));
    TRichEdit Body;
    Body.SetText(Loaded.Items[0]->RichText());
    Check(Body);
}

TEST_F(EditFrameTest, AStoringErrorIsReportedAfterTheEdit)
{
    // The store failure is thrown from OnChange while a key is being typed.
    Frame->SetText(QStringLiteral("ab"));
    Frame->OnChange = [](TObject *) { throw EInOutError(QStringLiteral("Platte voll")); };
    Editor().moveCursor(QTextCursor::End);
    QTest::keyClicks(&Editor(), QStringLiteral("c"));
    // The typed character stays in the body despite the failure.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("abc"));
    try {
        // The error is not raised from the key event itself but later, when the frame's posted
        // events run. sendPostedEvents lets it come out here.
        QCoreApplication::sendPostedEvents(Frame.get());
        ADD_FAILURE() << "the error was not reported";
    } catch (const Exception &E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Platte voll"));
    }
}

// ------------------------------------------------------------- formatting

TEST_F(EditFrameTest, SelectionFormattingShowsInTheToolBar)
{
    TRichEdit Source;
    // The default font gives the second paragraph a known family and size of 10, which the status
    // of "schlicht" must show.
    Source.document()->setDefaultFont(QFont(QStringLiteral("Courier New"), 10));
    QTextCursor Cursor(Source.document());
    QTextCharFormat Special;
    Special.setFontFamilies(QStringList{QStringLiteral("DejaVu Sans")});
    Special.setFontPointSize(18);
    Special.setFontItalic(true);
    Special.setFontUnderline(true);
    Special.setForeground(QColor(0x00, 0x80, 0x00));
    QTextBlockFormat Right;
    Right.setAlignment(Qt::AlignRight);
    Cursor.setBlockFormat(Right);
    Cursor.insertText(QStringLiteral("anders"), Special);
    Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    Cursor.insertText(QStringLiteral("schlicht"));
    Frame->SetText(Source.Text());
    Frame->UpdateAttributes();

    // A selection inside "anders" shows its own family, size, colour, italic, underline and right
    // alignment, and unchecks the buttons it does not have.
    Editor().SetSel(1, 2);
    EXPECT_EQ(Frame->FontName->currentText(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Frame->FontSize->currentText(), QStringLiteral("18"));
    EXPECT_EQ(Frame->Panel1->Color(), clGreen);
    EXPECT_FALSE(Frame->BoldButton->isChecked());
    EXPECT_TRUE(Frame->ItalicButton->isChecked());
    EXPECT_TRUE(Frame->UnderlineButton->isChecked());
    EXPECT_TRUE(Frame->RightAlignButton->isChecked());
    EXPECT_FALSE(Frame->LeftAlignButton->isChecked());

    // Position 9 lies in "schlicht", which has no explicit formatting, so the toolbar falls back
    // to the document's defaults.
    Editor().SetSel(9, 1);
    EXPECT_FALSE(Frame->ItalicButton->isChecked());
    EXPECT_TRUE(Frame->LeftAlignButton->isChecked());
    EXPECT_EQ(Frame->Panel1->Color(), clBlack);
    EXPECT_EQ(Frame->FontSize->currentText(), QStringLiteral("10"));
}

struct TSizeCase {
    const char *Typed;
    double Size;
};

class FontSizeTest : public EditFrameTest, public testing::WithParamInterface<TSizeCase> {};

TEST_P(FontSizeTest, TakesOnlyWholeSizesOfTheOptionsRange)
{
    Frame->SetText(QStringLiteral("Text"));
    Editor().SetSel(0, 4);
    Frame->FontSize->setCurrentText(QString::fromUtf8(GetParam().Typed));
    // The size is read as resolved against the default font, so a rejected size shows as the
    // default 10.
    EXPECT_DOUBLE_EQ(FormatAt(Editor(), 1).font().resolve(Editor().document()->defaultFont()).pointSizeF(),
                     GetParam().Size);
}

// Accepted sizes are whole numbers from 1 to 96, with surrounding blanks trimmed. Empty,
// non-numeric, zero, negative, too large, overflowing and fractional input all leave the selection
// at its default size.
INSTANTIATE_TEST_SUITE_P(Sizes, FontSizeTest,
                         testing::Values(TSizeCase{"12", 12}, TSizeCase{"1", 1}, TSizeCase{"96", 96},
                                         TSizeCase{" 24 ", 24}, TSizeCase{"", 10}, TSizeCase{"abc", 10},
                                         TSizeCase{"0", 10}, TSizeCase{"-5", 10}, TSizeCase{"97", 10}, TSizeCase{"1638", 10},
                                         TSizeCase{"99999999999", 10}, TSizeCase{"12.5", 10}));

TEST_F(EditFrameTest, FontNameTakesOnlyInstalledFamilies)
{
    ASSERT_GE(Frame->FontName->findText(QStringLiteral("DejaVu Sans")), 0);
    Frame->SetText(QStringLiteral("Text"));
    Editor().SetSel(0, 4);
    // Typing a family name in another letter case still applies the installed family with its
    // proper spelling.
    Frame->FontName->setCurrentText(QStringLiteral("dejavu sans"));
    EXPECT_EQ(FormatAt(Editor(), 1).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans")});
    // A mere prefix of a family is not applied, so the earlier family stays.
    Frame->FontName->setCurrentText(QStringLiteral("DejaV"));
    EXPECT_EQ(FormatAt(Editor(), 1).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans")});
}

TEST_F(EditFrameTest, ShowingTheSelectionChangesNothing)
{
    TRichEdit Source;
    QTextCharFormat Big;
    Big.setFontPointSize(24);
    Big.setFontWeight(QFont::Bold);
    QTextCursor(Source.document()).insertText(QStringLiteral("gross"), Big);
    Frame->SetText(Source.Text());
    const QString Loaded = Frame->Text();
    int Changes = 0;
    Frame->OnChange = [&Changes](TObject *) { ++Changes; };
    // Showing the formats of a selection fills the toolbar controls. That must not apply them back
    // to the text, which would fire OnChange and change the stored body.
    Frame->UpdateAttributes();
    Editor().SetSel(0, 3);
    Editor().SetSel(5, 0);
    EXPECT_EQ(Changes, 0);
    EXPECT_EQ(Frame->Text(), Loaded);
    // The size box shows 24 after the selection moves to position 5, the end of "gross".
    EXPECT_EQ(Frame->FontSize->currentText(), QStringLiteral("24"));
}

TEST_F(EditFrameTest, BulletsComeAndGoOverTheSelectedParagraphs)
{
    Frame->SetText(QStringLiteral("a\nb\nc"));
    // The selection 0..3 reaches into the second paragraph, so the first two paragraphs get
    // bullets and the third does not.
    Editor().SetSel(0, 3);
    Frame->BulletsButton->trigger();
    const QTextDocument *Document = Editor().document();
    EXPECT_NE(Document->findBlockByNumber(0).textList(), nullptr);
    EXPECT_NE(Document->findBlockByNumber(1).textList(), nullptr);
    EXPECT_EQ(Document->findBlockByNumber(2).textList(), nullptr);
    // A second trigger over the same paragraphs removes the list again.
    Frame->BulletsButton->trigger();
    EXPECT_EQ(Document->findBlockByNumber(0).textList(), nullptr);
    EXPECT_EQ(Document->findBlockByNumber(1).textList(), nullptr);
}

TEST_F(EditFrameTest, ColourListPicksWithTheMouseAndSwatchOpensTheDialog)
{
    Show();
    Frame->SetText(QStringLiteral("Farbe"));
    Editor().SetSel(0, 5);
    Frame->Panel1->FontColorButton->Click();
    TPopupList *List = Frame->Panel1->PopupControl1->PopupList();
    ASSERT_TRUE(List->isVisible());
    EXPECT_EQ(List->width(), Frame->Panel1->width());
    EXPECT_EQ(List->Items(), FontColorItems());
    // The point clicked lies in the list row the test expects to be blue.
    const QPoint Row(List->ClientRect().left() + 8, List->ClientRect().top() + 3 * 17 + 8);
    QTest::mouseMove(List, Row);
    const QImage Drawn = List->grab().toImage();
    // The pixel checked lies on the frame of the highlighted row, so the hover must highlight the
    // row under the mouse.
    EXPECT_EQ(Drawn.pixelColor(Row.x() - 6, Row.y() - 7), QColor(0x5C, 0x97, 0xDE)) << "highlighted row frame";
    EXPECT_EQ(Drawn.pixelColor(Row), QColor(0x00, 0x00, 0xFF)) << "$00FF0000 is blue";
    QTest::mouseClick(List, Qt::LeftButton, {}, Row);
    EXPECT_FALSE(List->isVisible());
    EXPECT_EQ(Frame->Panel1->Color(), clBlue);
    EXPECT_EQ(FormatAt(Editor(), 2).foreground().color(), QColor(Qt::blue));

    const QImage Swatch = Frame->Panel1->FontColor->grab().toImage();
    // The swatch shows the chosen colour in its middle, with a differently coloured border.
    EXPECT_EQ(Swatch.pixelColor(Swatch.width() / 2, Swatch.height() / 2), QColor(Qt::blue));
    EXPECT_NE(Swatch.pixelColor(1, 1), QColor(Qt::blue));

    Dialogs->ColorAnswer = QColor(0x12, 0x34, 0x56);
    // Clicking the swatch opens the colour dialog with the current colour and applies the answer
    // to the selection and the panel.
    QTest::mouseClick(Frame->Panel1->FontColor, Qt::LeftButton);
    EXPECT_EQ(Dialogs->AskedColor, QColor(Qt::blue));
    EXPECT_EQ(FormatAt(Editor(), 2).foreground().color(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Frame->Panel1->Color(), RGBToColor(0x12, 0x34, 0x56));
}

TEST_F(EditFrameTest, FontAndColourDialogsChangeTheSelection)
{
    Frame->SetText(QStringLiteral("Wort"));
    Editor().SetSel(0, 4);
    Dialogs->FontAnswered = true;
    Dialogs->FontAnswer = QFont(QStringLiteral("DejaVu Serif"), 16);
    Dialogs->FontAnswer.setBold(true);
    // The font dialog's answer sets family, size and bold on the selection, and the bold button
    // follows.
    Frame->SelectFont(Frame.get());
    EXPECT_EQ(FormatAt(Editor(), 1).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Serif")});
    EXPECT_EQ(FormatAt(Editor(), 1).fontPointSize(), 16);
    EXPECT_TRUE(Frame->BoldButton->isChecked());

    Dialogs->ColorAnswer = QColor(Qt::red);
    Frame->SelectColor(Frame.get());
    EXPECT_EQ(FormatAt(Editor(), 1).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(Frame->Panel1->Color(), clRed);

    const QString Before = Frame->Text();
    // An invalid colour and an unanswered font dialog both count as cancelled, so the body must
    // stay unchanged.
    Dialogs->ColorAnswer = QColor();
    Dialogs->FontAnswered = false;
    Frame->SelectColor(Frame.get());
    Frame->SelectFont(Frame.get());
    EXPECT_EQ(Frame->Text(), Before);
}

TEST_F(EditFrameTest, NewBodiesTakeTheEditorFontOfTheOptions)
{
    // The global editor font options are saved here and restored before the checks, so a failing
    // check cannot leave them changed for later tests.
    const QString Name = EditFontName;
    const int Size = EditFontSize;
    EditFontName = QStringLiteral("DejaVu Sans");
    EditFontSize = 14;
    Frame->SetText(QString());
    // An empty body takes the options' font only through CreateAttributes, so text typed
    // afterwards is in that font.
    Frame->CreateAttributes();
    QTest::keyClicks(&Editor(), QStringLiteral("neu"));
    EditFontName = Name;
    EditFontSize = Size;

    EXPECT_EQ(FormatAt(Editor(), 1).fontFamilies().toStringList(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(FormatAt(Editor(), 1).fontPointSize(), 14);
    EXPECT_EQ(Frame->FontSize->currentText(), QStringLiteral("14"));
}

// --------------------------------------------------------------- clipboard

TEST_F(EditFrameTest, PasteTakesTheBestFormatAndF4OnlyText)
{
    Frame->SetText(QStringLiteral("x"));
    Editor().moveCursor(QTextCursor::End);
    SetClipboard(PictureData());
    Frame->EditPasteButton->trigger();
    // With only a picture on the clipboard, Paste inserts it as one object character.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("x") + QChar::ObjectReplacementCharacter);

    // F4 with only a picture on the clipboard does nothing.
    Editor().selectAll();
    // While F4 is held down, paste takes plain text only; with no text on the clipboard it inserts
    // nothing.
    QTest::keyPress(&Editor(), Qt::Key_F4);
    Frame->EditPasteButtonClick(Frame.get());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("x") + QChar::ObjectReplacementCharacter);

    auto *Rich = new QMimeData;
    Rich->setHtml(QStringLiteral("<b>fett</b>"));
    Rich->setText(QStringLiteral("schlicht"));
    SetClipboard(Rich);
    Frame->EditPasteButtonClick(Frame.get());
    QTest::keyRelease(&Editor(), Qt::Key_F4);
    // With F4 held the plain text is pasted, without the bold of the HTML.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("schlicht"));
    EXPECT_NE(FormatAt(Editor(), 1).fontWeight(), QFont::Bold);

    Editor().selectAll();
    // After F4 is released the richest format, the HTML, wins.
    Frame->EditPasteButtonClick(Frame.get());
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("fett"));
    EXPECT_EQ(FormatAt(Editor(), 1).fontWeight(), QFont::Bold);
}

TEST_F(EditFrameTest, CutAndCopyGoThroughTheClipboard)
{
    Frame->SetText(QStringLiteral("abcdef"));
    Editor().SetSel(1, 2);
    Frame->EditCopyButton->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("bc"));
    Editor().SetSel(3, 2);
    // Cutting removes the selection, so Cut is disabled afterwards: nothing is left selected.
    Frame->EditCutButton->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("de"));
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("abcf"));
    EXPECT_FALSE(Frame->EditCutButton->isEnabled());
}

// ----------------------------------------------------------- new, import

TEST_F(EditFrameTest, NewAsksFirstAndCanBeUndone)
{
    Frame->SetText(QStringLiteral("Inhalt"));
    // The fake answers No to the question, and the body must stay.
    Dialogs->Answers = {false};
    Frame->FileNewButton->trigger();
    EXPECT_EQ(Dialogs->Questions, QStringList{QStringLiteral("Text wirklich löschen?")});
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Inhalt"));

    int Changes = 0;
    Frame->OnChange = [&Changes](TObject *) { ++Changes; };
    Dialogs->Answers = {true};
    Frame->FileNewButton->trigger();
    // After Yes the body is cleared as an edit that fires OnChange and can be undone.
    EXPECT_TRUE(Editor().toPlainText().isEmpty());
    EXPECT_GE(Changes, 1);
    Frame->EditUndoButton->trigger();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Inhalt"));
}

// A body whose long table still goes in while the editor is idle is
// deleted whole: no row comes back afterwards, and undo brings all back.
TEST_F(EditFrameTest, NewDeletesTheRowsStillLoadingToo)
{
    Frame->SetText(LongTableRtf());
    ASSERT_TRUE(Editor().Loading());
    Dialogs->Answers = {true};
    Frame->FileNewButton->trigger();
    // Gives the loader time in which deleted rows could otherwise come back.
    QTest::qWait(200);
    EXPECT_FALSE(Editor().Loading());
    EXPECT_TRUE(Editor().toPlainText().isEmpty());
    Frame->EditUndoButton->trigger();
    EXPECT_TRUE(Editor().toPlainText().contains(QStringLiteral("Zeile 999")));
}

TEST_F(EditFrameTest, ImportLoadsTheFileAndRemembersFilterAndFolder)
{
    QDir().mkpath(Dir + "ein");
    Plant(Dir + "ein/brief.txt", "Gr\xC3\xBC\xC3\x9F" "e");
    // Before any import the frame has never asked, so the fake still reports 0.
    EXPECT_EQ(Dialogs->AskedFilter, 0);
    Dialogs->FileName = Dir + "ein/brief.txt";
    Dialogs->FilterAnswer = 2;
    int Changes = 0;
    Frame->OnChange = [&Changes](TObject *) { ++Changes; };
    Frame->FileOpenButton->trigger();
    // The first open offers filter 1 and no folder, since nothing is remembered yet.
    EXPECT_EQ(Dialogs->AskedFilter, 1);
    EXPECT_EQ(Dialogs->AskedDir, QString());
    EXPECT_EQ(Dialogs->AskedFilters.size(), 3);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Grüße"));
    EXPECT_GE(Changes, 1);

    Dialogs->FileName.clear();
    // An empty file name acts as a cancelled dialog. The second open offers the filter and folder
    // of the last import.
    Frame->FileOpenButton->trigger();
    EXPECT_EQ(Dialogs->AskedFilter, 2);
    EXPECT_EQ(Dialogs->AskedDir, Dir + "ein/");

    // A failed import keeps the remembered values.
    Dialogs->FileName = Dir + "fehlt.rtf";
    Dialogs->FilterAnswer = 3;
    // The import of a missing file raises. The filter and folder it chose are not remembered, as
    // the next open shows.
    EXPECT_THROW(Frame->FileOpenButton->trigger(), EInOutError);
    Dialogs->FileName.clear();
    Frame->FileOpenButton->trigger();
    EXPECT_EQ(Dialogs->AskedFilter, 2);
    EXPECT_EQ(Dialogs->AskedDir, Dir + "ein/");
}

// ------------------------------------------------------------------ export

TEST_F(EditFrameTest, ExportAsksAboutTheNameItReallyWrites)
{
    Frame->SetText(QStringLiteral("neuer Text"));
    Plant(Dir + "a.txt", "alt");
    Plant(Dir + "b.rtf", "bleibt");

    // The dialog's name ends in .rtf, the text filter writes a.txt: that
    // is the file asked about, and No leaves it alone.
    Dialogs->FileName = Dir + "a.rtf";
    // Filter 1 writes text. The name is corrected to a.txt before the overwrite question, so the
    // question names that file and No writes nothing at all.
    Dialogs->FilterAnswer = 1;
    Dialogs->Answers = {false};
    Frame->FileSaveButton->trigger();
    ASSERT_EQ(Dialogs->Questions.size(), 1);
    EXPECT_TRUE(Dialogs->Questions.first().contains(QStringLiteral("\"a.txt\""))) << Dialogs->Questions.first().toStdString();
    EXPECT_EQ(Contents(Dir + "a.txt"), QByteArray("alt"));
    EXPECT_FALSE(QFile::exists(Dir + "a.rtf"));

    Dialogs->Answers = {true};
    Frame->FileSaveButton->trigger();
    EXPECT_EQ(Contents(Dir + "a.txt"), QByteArray("neuer Text\n"));

    // An existing file of the chosen name that is not written is not asked
    // about and stays as it was.
    Dialogs->Questions.clear();
    // The chosen b.rtf exists, but the text filter writes b.txt, which does not, so no question is
    // asked.
    Dialogs->FileName = Dir + "b.rtf";
    Frame->FileSaveButton->trigger();
    EXPECT_TRUE(Dialogs->Questions.isEmpty());
    EXPECT_EQ(Contents(Dir + "b.rtf"), QByteArray("bleibt"));
    EXPECT_EQ(Contents(Dir + "b.txt"), QByteArray("neuer Text\n"));

    Dialogs->FileName = Dir + "c";
    // Filter 2 writes RTF and appends the missing extension.
    Dialogs->FilterAnswer = 2;
    Frame->FileSaveButton->trigger();
    EXPECT_TRUE(Contents(Dir + "c.rtf").startsWith("{\\rtf1"));
}

TEST_F(EditFrameTest, DialogSettingsLastInTheProgramKey)
{
    Frame->SetText(QStringLiteral("x"));
    // With nothing remembered the export offers filter 1 and no folder.
    Frame->FileSaveButton->trigger();
    EXPECT_EQ(Dialogs->AskedFilter, 1);
    EXPECT_EQ(Dialogs->AskedDir, QString());

    QDir().mkpath(Dir + "aus");
    Dialogs->FileName = Dir + "aus/x.rtf";
    Dialogs->FilterAnswer = 2;
    Frame->FileSaveButton->trigger();
    QDir().mkpath(Dir + "ein");
    Plant(Dir + "ein/y.rtf", "{\\rtf1 y}");
    Dialogs->FileName = Dir + "ein/y.rtf";
    Dialogs->FilterAnswer = 3;
    Frame->FileOpenButton->trigger();
    // A cancelled export keeps the folder of the last one.
    Dialogs->FileName.clear();
    Frame->FileSaveButton->trigger();

    // A new frame reads the remembered values from the settings key. Export and import keep their
    // own filter and folder.
    NewFrame();
    Frame->FileSaveButton->trigger();
    EXPECT_EQ(Dialogs->AskedFilter, 2);
    EXPECT_EQ(Dialogs->AskedDir, Dir + "aus/");
    Frame->FileOpenButton->trigger();
    EXPECT_EQ(Dialogs->AskedFilter, 3);
    EXPECT_EQ(Dialogs->AskedDir, Dir + "ein/");
}

TEST_F(EditFrameTest, PrintsWhenThePrinterIsChosen)
{
    Frame->SetText(QStringLiteral("Druck"));
    // Without a PDF file set, the fake print dialog counts as cancelled and nothing is printed.
    Frame->FilePrintButton->trigger();
    Dialogs->PdfFile = Dir + "druck.pdf";
    Frame->FilePrintButton->trigger();
    EXPECT_TRUE(Contents(Dir + "druck.pdf").startsWith("%PDF"));
}

TEST_F(EditFrameTest, PrintingWithoutThePluginRaisesBeforeAnyDialog)
{
    // Points plugin loading at an empty folder for this scope, so no printer can be created.
    const TPluginFolderScope Empty(TestEnv::NewDir());
    Frame->SetText(QStringLiteral("Druck"));
    Dialogs->PdfFile = Dir + "druck.pdf";
    EXPECT_THROW(Frame->FilePrintButton->trigger(), Exception);
    // The failure comes before the print dialog, so the PDF file named in the fake is never
    // written.
    EXPECT_FALSE(QFile::exists(Dir + "druck.pdf"));
}

// --------------------------------------------------------- line commands

TEST_F(EditFrameTest, LineCommandsActOncePerKeyPress)
{
    Show();
    Frame->SetText(QStringLiteral("eins\nzwei"));
    Editor().SetSel(1, 0);
    int Changes = 0;
    Frame->OnChange = [&Changes](TObject *) { ++Changes; };

    QTest::keyClick(&Editor(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("  eins\nzwei"));
    // One indent on one line gives exactly one change.
    EXPECT_EQ(Changes, 1);
    QTest::keyClick(&Editor(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The dash goes in front of the indented line's blanks.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("-   eins\nzwei"));
    QTest::keyClick(&Editor(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&Editor(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("eins\nzwei"));

    // The date passes on to the editor, which ignores the key: inserted once.
    CalendarDate = QDate(2025, 3, 7);
    Editor().SetSel(9, 0);
    QTest::keyClick(&Editor(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The date command leaves the key unhandled; the editor ignores the key, so the date appears
    // once.
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("eins\nzwei07.03.2025"));
    CalendarDate = QDate::currentDate();

    // A refused unindent leaves the key, and the text, alone.
    QTest::keyClick(&Editor(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("eins\nzwei07.03.2025"));
}

// Ctrl+B, Ctrl+I and Ctrl+U in the editor work as the style buttons and the
// buttons follow; with Shift, U and I stay the line commands.
TEST_F(EditFrameTest, CtrlBIAndUSwitchTheStylesLikeTheButtons)
{
    Show();
    Frame->SetText(QStringLiteral("Rechnung schreiben"));
    Frame->UpdateAttributes();
    Editor().setFocus();
    Editor().SetSel(0, 8);
    const auto Selected = [this] { return Editor().textCursor().charFormat(); };
    struct TCase {
        Qt::Key Key;
        QAction *Button;
        std::function<bool(const QTextCharFormat &)> Has;
    };
    const TCase Cases[] = {
        {Qt::Key_B, Frame->BoldButton, [](const QTextCharFormat &F) { return F.fontWeight() >= QFont::Bold; }},
        {Qt::Key_I, Frame->ItalicButton, [](const QTextCharFormat &F) { return F.fontItalic(); }},
        {Qt::Key_U, Frame->UnderlineButton, [](const QTextCharFormat &F) { return F.fontUnderline(); }},
    };
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(Case.Button->objectName().toStdString());
        ASSERT_TRUE(Case.Button->isEnabled());
        // Without Shift, each key toggles its style on the selection, keeps the selection, and
        // checks the matching button. A second press takes the style away again.
        QTest::keyClick(&Editor(), Case.Key, Qt::ControlModifier);
        EXPECT_TRUE(Case.Has(Selected()));
        EXPECT_TRUE(Case.Button->isChecked());
        EXPECT_EQ(Editor().SelLength(), 8);
        QTest::keyClick(&Editor(), Case.Key, Qt::ControlModifier);
        EXPECT_FALSE(Case.Has(Selected()));
        EXPECT_FALSE(Case.Button->isChecked());
    }
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Rechnung schreiben"));

    QTest::keyClick(&Editor(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("  Rechnung schreiben"));
    EXPECT_FALSE(Frame->ItalicButton->isChecked());
    QTest::keyClick(&Editor(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("Rechnung schreiben"));
    EXPECT_FALSE(Frame->UnderlineButton->isChecked());
}

TEST_F(EditFrameTest, LineCommandsReachTheEditorFromAModalDialog)
{
    Show();
    Frame->SetText(QStringLiteral("Zeile"));
    Editor().SetSel(2, 0);
    CalendarDate = QDate(2025, 1, 2);

    QDialog Dialog(Frame.get());
    auto *Field = new QLineEdit(&Dialog);
    (new QVBoxLayout(&Dialog))->addWidget(Field);
    // Runs once the modal dialog's own event loop has started, so the keys are sent while the
    // dialog has focus.
    QTimer::singleShot(0, &Dialog, [&] {
        Field->setFocus();
        QTest::keyClick(Field, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(Field, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
        Dialog.accept();
    });
    Dialog.exec();
    CalendarDate = QDate::currentDate();

    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("02.01.2025"))
        << "the dash selects the whole line, which the date then replaces";
    // The field stays empty, so the keys went to the editor and not into the dialog's field.
    EXPECT_EQ(Field->text(), QString());
}

TEST_F(EditFrameTest, LineCommandsEndWithTheFrame)
{
    TRichEdit Other;
    Other.SetText(QStringLiteral("x"));
    Frame->SetText(QStringLiteral("y"));
    TRichEdit *Editor = Frame->Editor;
    // A key in a different editor still acts on the frame's editor while the frame exists.
    QTest::keyClick(&Other, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Editor->toPlainText(), QStringLiteral("  y"));
    Frame.reset();
    // Once the frame is gone, the same key changes nothing, and the other editor is not indented
    // either.
    QTest::keyClick(&Other, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Other.toPlainText(), QStringLiteral("x"));
}

// ------------------------------------------------------------ date drops

TEST_F(EditFrameTest, OnlyTheYearCalendarDropsItsDateIntoTheEditor)
{
    auto *Calendar = new QWidget(Frame->TodoPanel);
    Calendar->setObjectName(QStringLiteral("PaintTable1"));
    QWidget Stranger;
    Stranger.setObjectName(QStringLiteral("PaintTable1"));

    EXPECT_TRUE(Editor().OnDragOver(Calendar));
    EXPECT_FALSE(Editor().OnDragOver(&Stranger));
    EXPECT_FALSE(Editor().OnDragOver(Frame->TodoPanel));
    EXPECT_FALSE(Editor().OnDragOver(nullptr));

    Frame->SetText(QStringLiteral("am X fertig"));
    // Selects the "X" so the dropped date replaces it.
    Editor().SetSel(3, 1);
    CalendarDate = QDate(2024, 12, 24);
    Editor().OnDragDrop(Calendar);
    CalendarDate = QDate::currentDate();
    EXPECT_EQ(Editor().toPlainText(), QStringLiteral("am 24.12.2024 fertig"));

    Editor().setReadOnly(true);
    // A read-only body refuses the drop.
    EXPECT_FALSE(Editor().OnDragOver(Calendar));
}

}  // namespace

TEST_F(EditFrameTest, BodyTextDoesNotInheritTheWindowsBoldFont)
{
    // The main window's font is bold; a body's plain runs must stay plain.
    QWidget Window;
    QFont Bold = Window.font();
    Bold.setBold(true);
    Window.setFont(Bold);
    // As a child of the bold window, the frame and its editor would take on the window's font
    // unless the frame prevents it.
    Frame->setParent(&Window);
    Frame->SetText(QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 schlicht \\b fett\\b0\\par}"));

    QTextCursor Cursor(Editor().document());
    Cursor.movePosition(QTextCursor::NextCharacter);
    // The run before "\b" must not appear bold, neither through its format nor through the
    // document's default font.
    EXPECT_FALSE(QFontInfo(Cursor.charFormat().font()).bold());
    EXPECT_FALSE(Editor().document()->defaultFont().bold());
    Cursor.movePosition(QTextCursor::EndOfBlock);
    // The run after "\b" keeps the bold from the RTF.
    EXPECT_TRUE(Cursor.charFormat().font().bold());
    // Detaching the frame keeps the fixture's unique_ptr its only owner, so the window going out
    // of scope does not also delete it.
    Frame->setParent(nullptr);
}
