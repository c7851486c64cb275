#include "MainTestSupport.h"

#include "app/attributes/AttributeButton.h"
#include "app/attributes/AttributePanel.h"
#include "app/attributes/EntryAttributes.h"
#include "app/dialogs/FindReplaceDialog.h"
#include "app/editor/EditFrame.h"
#include "app/editor/EditFrameEditor.h"
#include "app/main/BodyCommands.h"
#include "app/main/ListBox.h"
#include "app/main/ThemeListDelegate.h"
#include "app/program/Startup.h"
#include "common/FullDisk.h"
#include "common/LongTableRtf.h"
#include "data/PendingBody.h"
#include "library/GraphicButton.h"
#include "library/PopupControl.h"
#include "platform/rtf/Rtf.h"
#include "platform/widgets/RichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>

#include <QTest>
#include <functional>
#include <limits>
#include <utility>

namespace MainTest {
namespace {

// The main window as the program builds it, with the real entry editor.
class EntryEditorTest : public MainFormTest {
protected:
    void TearDown() override
    {
        if (Form) {
            Form->close();
            FinishMainForm(std::move(Form));
        }
        MainFormTest::TearDown();
    }

    void Open()
    {
        // Wide enough for the cards' icons to stand clear of the row marker.
        TFormManager::WriteOption(QStringLiteral("LeftArea"), 400);
        Form = CreateMainForm({Dialogs, {}});
        Form->setGeometry(20, 20, 1300, 800);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        auto *Editor = dynamic_cast<TEditFrameEditor *>(Form->EntryEditor);
        ASSERT_NE(Editor, nullptr);
        Frame = Editor->Frame();
    }

    void CloseAndKeep()
    {
        EXPECT_TRUE(Form->close());
        FinishMainForm(std::move(Form));
        Frame = nullptr;
    }

    TThemeItem *Entry(int Row) const { return Form->ThemeList->Entry(Row); }

    // The first entry's body becomes Body and is shown again, so that a
    // long table of it still goes in.
    void ShowLoading(const QString &Body)
    {
        Form->EntryEditorChange(Entry(0), Body);
        ClickRow(1);
        ClickRow(0);
        ASSERT_TRUE(Frame->Editor->Loading());
    }

    void ClickRow(int Row)
    {
        QTest::mouseClick(Form->ThemeList->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Form->ThemeList->ItemRect(Row).center());
    }

    // The body's text of the entry named Name, read back from File (the
    // data file when not given).
    QString StoredBody(const QString &Name, const QString &File = QString())
    {
        // Loaded with a working copy of its own, so that an open window's
        // stays as it is.
        const QString WindowDataDir = std::exchange(DataDir, Dir + "lesen/");
        QDir().mkpath(DataDir);
        const auto Restore = qScopeGuard([&WindowDataDir] { DataDir = WindowDataDir; });
        TThemeItems Items;
        TMemoryRowList Themes;
        TMemoryEntryRowList Rows;
        EXPECT_TRUE(Items.LoadFromFile(File.isEmpty() ? FileName : File, &Themes, &Rows));
        for (int I = 0; I < Items.Items.Count(); ++I) {
            if (Items.Items[I]->Name() == Name)
                return RtfToPlainText(Items.Items[I]->RichText().toLatin1());
        }
        ADD_FAILURE() << "no entry " << Name.toStdString();
        return QString();
    }

    // The state stored for the entry named Name in FileName.
    int StoredState(const QString &Name)
    {
        TThemeItems Items;
        TMemoryRowList Themes;
        TMemoryEntryRowList Rows;
        EXPECT_TRUE(Items.LoadFromFile(FileName, &Themes, &Rows));
        for (int I = 0; I < Items.Items.Count(); ++I) {
            if (Items.Items[I]->Name() == Name)
                return Items.Items[I]->State();
        }
        ADD_FAILURE() << "no entry " << Name.toStdString();
        return -2;
    }

    std::unique_ptr<TMainForm> Form;
    TEditFrame *Frame = nullptr;
};

TEST_F(EntryEditorTest, TypedBodyReachesTheDataFile)
{
    WriteSampleFile(FileName);
    Open();
    ASSERT_EQ(Form->ThemeList->ItemIndex(), 0);
    EXPECT_TRUE(Frame->isEnabled());
    const QString First = Entry(0)->Name();
    const QString Second = Entry(1)->Name();

    Frame->Editor->setFocus();
    QTest::keyClicks(Frame->Editor, QStringLiteral("Hallo Welt"));
    EXPECT_TRUE(RtfToPlainText(Entry(0)->RichText().toLatin1()).contains("Hallo Welt"));

    // Another entry shows its own body; showing it stores nothing.
    ClickRow(1);
    EXPECT_EQ(Form->ThemeList->ItemIndex(), 1);
    EXPECT_FALSE(Frame->Editor->toPlainText().contains("Hallo"));
    EXPECT_TRUE(Entry(1)->RichFile().isEmpty());
    ClickRow(0);
    EXPECT_EQ(Frame->Editor->toPlainText(), "Hallo Welt");
    EXPECT_TRUE(Dialogs->Errors.isEmpty());

    CloseAndKeep();
    EXPECT_EQ(StoredBody(First).trimmed(), "Hallo Welt");
    EXPECT_EQ(StoredBody(Second).trimmed(), "");
}

TEST_F(EntryEditorTest, TypingStoresTheBodyOnceTheTypingPauses)
{
    WriteSampleFile(FileName);
    Open();
    const QStringList Files = QDir(DataDir).entryList(QDir::Files);
    Frame->Editor->setFocus();
    QTest::keyClicks(Frame->Editor, QStringLiteral("Hallo"));
    EXPECT_EQ(PendingBodyEntry(), Entry(0));
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files), Files) << "no body file is written while typing";

    for (int Waited = 0; PendingBodyEntry() != nullptr && Waited < 5000; Waited += 50)
        QTest::qWait(50);
    EXPECT_EQ(PendingBodyEntry(), nullptr);
    EXPECT_EQ(QDir(DataDir).entryList(QDir::Files).size(), Files.size() + 1) << "the body file";
    EXPECT_TRUE(RtfToPlainText(Entry(0)->RichText().toLatin1()).contains("Hallo"));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(EntryEditorTest, AnEditIsKeptWhateverFollowsItAtOnce)
{
    const QString Saved = Dir + "gespeichert.thm";
    const struct {
        const char *Action;
        std::function<void()> Run;
        // Where the body is looked for afterwards, the window closed.
        QString File;
    } Cases[] = {
        {"another entry selected", [this] { ClickRow(1); }, QString()},
        {"Ctrl+S", [&] {
             QTest::keyClick(Frame->Editor, Qt::Key_S, Qt::ControlModifier);
             ASSERT_TRUE(QFile::copy(FileName, Saved));
         }, Saved},
        {"window closed", [] {}, QString()},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Action);
        QFile::remove(Saved);
        WriteSampleFile(FileName);
        Open();
        const QString First = Entry(0)->Name();
        const QString Second = Entry(1)->Name();
        Frame->Editor->setFocus();
        Frame->Editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(Frame->Editor, QStringLiteral("sofort"));
        ASSERT_EQ(PendingBodyEntry(), Entry(0));
        Case.Run();
        CloseAndKeep();
        EXPECT_EQ(PendingBodyEntry(), nullptr);
        EXPECT_TRUE(StoredBody(First, Case.File).trimmed().endsWith("sofort"));
        EXPECT_FALSE(StoredBody(Second, Case.File).contains("sofort"));
        EXPECT_TRUE(Dialogs->Errors.isEmpty());
    }
}

// A body typed while the disk is full stays in the editor and is saved once
// the disk has room again; the saves meanwhile fail and say why.
TEST_F(EntryEditorTest, ABodyTypedOnAFullDiskIsSavedOnceThereIsRoom)
{
    WriteSampleFile(FileName);
    Open();
    const QString First = Entry(0)->Name();
    Frame->Editor->setFocus();
    Frame->Editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(Frame->Editor, QStringLiteral("Platte voll"));
    {
        TFullDisk Full;
        QTest::keyClick(Frame->Editor, Qt::Key_S, Qt::ControlModifier);
        QTest::qWait(2 * TEditFrameEditor::StoreDelay);
    }
    ASSERT_FALSE(Dialogs->Errors.isEmpty());
    EXPECT_TRUE(Dialogs->Errors.first().contains("wurde nicht gespeichert")) << Dialogs->Errors.first().toStdString();
    EXPECT_EQ(PendingBodyEntry(), Entry(0));
    ClickRow(1);
    ClickRow(0);
    EXPECT_TRUE(Frame->Editor->toPlainText().endsWith("Platte voll"));

    CloseAndKeep();
    EXPECT_TRUE(StoredBody(First).trimmed().endsWith("Platte voll"));
}

// Once the typing pauses the data file is saved without being asked, but
// not while a modal dialog is open.
TEST_F(EntryEditorTest, TheDataFileIsSavedWhenTheTypingPauses)
{
    WriteSampleFile(FileName);
    Open();
    const QString First = Entry(0)->Name();
    Frame->Editor->setFocus();
    Frame->Editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(Frame->Editor, QStringLiteral("von selbst"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredBody(First).trimmed().endsWith("von selbst"); }, 10000));

    QTest::keyClicks(Frame->Editor, QStringLiteral(" und mehr"));
    {
        QDialog Modal(Form.get());
        Modal.setModal(true);
        Modal.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &Modal);
        QTest::qWait(5000);
        EXPECT_FALSE(StoredBody(First).contains("und mehr")) << "saved under a modal dialog";
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return StoredBody(First).trimmed().endsWith("und mehr"); }, 10000));
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

// Keys typed while a long table of the body still goes in land at the caret
// at once; the rest of the table follows in order, and the stored body holds
// both.
TEST_F(EntryEditorTest, KeysTypedWhileALongTableLoadsLandAtTheCaret)
{
    WriteSampleFile(FileName);
    Open();
    const QString First = Entry(0)->Name();
    ShowLoading(LongTableRtf());
    Frame->Editor->setFocus();
    QTest::keyClicks(Frame->Editor, QStringLiteral("Neu: "));
    EXPECT_TRUE(Frame->Editor->Loading()) << "the keys waited for the rest of the table";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame->Editor->Loading(); }, 10000));
    QTextDocument Whole;
    ReadRtf(LongTableRtf().toUtf8(), &Whole);
    EXPECT_EQ(Frame->Editor->toPlainText(), QStringLiteral("Neu: ") + Whole.toPlainText());

    CloseAndKeep();
    EXPECT_EQ(StoredBody(First), QStringLiteral("Neu: ") + RtfToPlainText(LongTableRtf().toLatin1()));
}

// Keys typed beside the seam of two pieces of a long table, reached with
// the arrow keys or a click beside a piece, land in the cells; the stored
// body keeps the table one table, with no line between its rows.
TEST_F(EntryEditorTest, KeysAtTheSeamsOfALongTableLandInItsCells)
{
    WriteSampleFile(FileName);
    Open();
    const QString First = Entry(0)->Name();
    ShowLoading(LongTableRtf());
    TRichEdit *Editor = Frame->Editor;
    Editor->FinishLoading();
    Editor->setFocus();
    const auto TypeAfter = [&](int Row, int Column, int Offset, Qt::Key Key, const QString &Text) {
        Editor->setTextCursor(LongTableCell(*Editor->document(), Row, Column, Offset));
        QTest::keyClick(Editor, Key);
        QTest::keyClicks(Editor, Text);
    };
    TypeAfter(199, 1, -1, Qt::Key_Right, QStringLiteral("a"));
    TypeAfter(400, 0, 0, Qt::Key_Left, QStringLiteral("b"));
    TypeAfter(599, 1, 2, Qt::Key_Down, QStringLiteral("c"));
    TypeAfter(800, 1, 2, Qt::Key_Up, QStringLiteral("d"));
    Editor->setTextCursor(LongTableCell(*Editor->document(), 201, 0, 0));
    Editor->ensureCursorVisible();
    QTest::mouseClick(Editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(Editor->viewport()->width() - 10, Editor->cursorRect().center().y()));
    QTest::keyClicks(Editor, QStringLiteral("e"));

    CloseAndKeep();
    QString Expected = RtfToPlainText(LongTableRtf().toLatin1());
    Expected.replace(QStringLiteral("\nZeile 200\t"), QStringLiteral("\naZeile 200\t"));
    Expected.replace(QStringLiteral("Zeile 399\tWert"), QStringLiteral("Zeile 399\tWertb"));
    Expected.replace(QStringLiteral("Zeile 600\tWert"), QStringLiteral("Zeile 600\tWecrt"));
    Expected.replace(QStringLiteral("Zeile 799\tWert"), QStringLiteral("Zeile 799\tWedrt"));
    Expected.replace(QStringLiteral("Zeile 201\tWert"), QStringLiteral("Zeile 201\tWerte"));
    EXPECT_EQ(StoredBody(First).toStdString(), Expected.toStdString());
}

// The rows of a long table down to its first seam, cut with the paragraph
// above and pasted back, are one table with the rest again: the status bar
// counts the lines as before, also after a restart, and the body saved with
// Ctrl+S has no paragraph between rows 199 and 200.
TEST_F(EntryEditorTest, RowsOfALongTableCutAndPastedBackStayOneTable)
{
    WriteSampleFile(FileName);
    Open();
    const QString First = Entry(0)->Name();
    ShowLoading(LongTableRtf(450));
    Frame->Editor->FinishLoading();
    Frame->Editor->setFocus();
    EXPECT_EQ(Frame->StatusPanels[1]->text().toStdString(), "902 Zeile(n)");
    Frame->Editor->SetSel(2, 0);
    QTest::keyClick(Frame->Editor, Qt::Key_PageDown, Qt::ShiftModifier);
    EXPECT_TRUE(Frame->Editor->SelText().contains(QStringLiteral("Zeile 199")));
    EXPECT_FALSE(Frame->Editor->SelText().contains(QStringLiteral("Zeile 200")));
    QTest::keyClick(Frame->Editor, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(Frame->Editor, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Frame->Editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Frame->StatusPanels[1]->text().toStdString(), "902 Zeile(n)");
    CloseAndKeep();
    EXPECT_EQ(StoredBody(First).toStdString(), RtfToPlainText(LongTableRtf(450).toLatin1()).toStdString());

    Open();
    Frame->Editor->FinishLoading();
    EXPECT_EQ(Frame->StatusPanels[1]->text().toStdString(), "902 Zeile(n)") << "after a restart";
}

// Keys typed right after Ctrl+F go into the find dialog, also those that
// reach the main window before the dialog is active, while a long table of
// the body still goes in.
TEST_F(EntryEditorTest, KeysTypedAfterCtrlFGoIntoTheFindDialog)
{
    WriteSampleFile(FileName);
    Open();
    ShowLoading(LongTableRtf());
    Frame->Editor->setFocus();
    QTest::keyClick(Frame->Editor, Qt::Key_F, Qt::ControlModifier);
    const TFindReplaceDialog *Dialog = Form->BodyCommands->FindDialog1;
    ASSERT_TRUE(Dialog->isVisible());
    QTest::keyClicks(Frame->Editor, QStringLiteral("Zeile 7"));
    EXPECT_EQ(Dialog->FindEdit->text(), QStringLiteral("Zeile 7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Dialog; }, 5000));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
    EXPECT_EQ(Dialog->FindEdit->text(), QStringLiteral("Zeile 777"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Frame->Editor->Loading(); }, 10000));
    QTextDocument Whole;
    ReadRtf(LongTableRtf().toUtf8(), &Whole);
    EXPECT_EQ(Frame->Editor->toPlainText(), Whole.toPlainText());
    EXPECT_FALSE(Frame->Editor->Modified());
}

TEST_F(EntryEditorTest, SelectingAnEntryShowsItsAttributesOnTheButtons)
{
    WriteSampleFile(FileName);
    Open();
    for (int Row : {0, 2}) {
        ClickRow(Row);
        const TThemeItem *Item = Entry(Row);
        const int Values[] = {Item->Info(),   Item->State(),  Item->Priority(),
                              Item->Rating(), Item->InDate(), Item->OutDate()};
        for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
            const TGraphicButton *Button = Frame->AttributePanel->SpeedButton(Kind);
            EXPECT_EQ(Button->Caption(), AttributeButtonCaption(Kind, Values[Kind])) << Row << " " << Kind;
            EXPECT_EQ(Button->Tag(), Values[Kind]) << Row << " " << Kind;
        }
    }
}

TEST_F(EntryEditorTest, APickedValueIsStoredAndShownOnTheCard)
{
    WriteSampleFile(FileName);
    Open();
    TodoListSingleLine = false;
    Form->UpdateItemHeight();
    TThemeItem *Item = Entry(0);
    const QString Name = Item->Name();
    const int NewState = Item->State() == 4 ? 3 : 4;
    auto *Delegate = static_cast<TThemeListDelegate *>(Form->ThemeList->itemDelegate());
    const QRect StateIcon = Delegate->Layout(Form->ThemeList->ItemRect(0)).Icons[eaState];
    const QImage Before = Form->ThemeList->viewport()->grab(StateIcon).toImage();

    TGraphicButton *Button = Frame->AttributePanel->SpeedButton(eaState);
    QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
    TPopupList *List = Frame->AttributePanel->PopupListControl(eaState)->PopupList();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(List));
    const QPoint At(30, List->ClientRect().top() + NewState * List->ItemHeight() + List->ItemHeight() / 2);
    QTest::mouseMove(List, At + QPoint(1, 0));
    QTest::mouseMove(List, At);
    QTest::mouseClick(List, Qt::LeftButton, {}, At);

    EXPECT_EQ(Item->State(), NewState);
    EXPECT_EQ(Button->Caption(), AttributeButtonCaption(eaState, NewState));
    const QImage After = Form->ThemeList->viewport()->grab(StateIcon).toImage();
    EXPECT_NE(After, Before);


    // The reset of the outgoing date reaches the card's date too.
    QTest::mouseClick(Frame->AttributePanel->ClearSpeed(eaOutDate), Qt::LeftButton);
    EXPECT_EQ(Item->OutDate(), -1);

    CloseAndKeep();
    EXPECT_EQ(StoredState(Name), NewState);
}

TEST_F(EntryEditorTest, WithoutEntriesTheFrameIsDisabledAndTheButtonsShowNoValue)
{
    Open();
    EXPECT_FALSE(Frame->isEnabled());
    for (int Kind = 0; Kind < EntryAttributeCount; ++Kind) {
        const TGraphicButton *Button = Frame->AttributePanel->SpeedButton(Kind);
        EXPECT_FALSE(Button->isEnabled());
        EXPECT_EQ(Button->Caption(), AttributeLabel(Kind));
        EXPECT_EQ(Button->Tag(), -1);
    }
}

// The restored sizes of the left panel and the attribute area leave the
// body editor a usable width in a small window, and are kept in a large one.
TEST_F(EntryEditorTest, TheBodyEditorKeepsAUsableWidthWhateverTheWindowSize)
{
    struct TCase {
        QSize Window;
        int LeftArea;
        int RightArea;
        bool Kept;
    };
    const TCase Cases[] = {
        {{800, 600}, 305, 300, false}, {{640, 480}, 305, 300, false}, {{1300, 800}, 305, 300, true},
        {{1300, 800}, 700, 280, false},
    };
    for (const TCase &Case : Cases) {
        TFormManager::WriteOption(QStringLiteral("LeftArea"), Case.LeftArea);
        TFormManager::WriteOption(QStringLiteral("RightArea"), Case.RightArea);
        Form = CreateMainForm({Dialogs, {}});
        Form->setGeometry(20, 20, Case.Window.width(), Case.Window.height());
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Frame = dynamic_cast<TEditFrameEditor *>(Form->EntryEditor)->Frame();
        EXPECT_GE(Frame->Memo()->width(), 300) << Case.Window.width() << " " << Case.LeftArea;
        if (Case.Kept) {
            EXPECT_EQ(Form->Panel1->width(), Case.LeftArea);
            EXPECT_EQ(Frame->TodoPanelWidth(), Case.RightArea);
        } else {
            EXPECT_GT(Form->Panel1->width(), 0);
            EXPECT_GT(Frame->TodoPanelWidth(), 0);
        }
        CloseAndKeep();
    }
}

TEST_F(EntryEditorTest, WordWrapAndTheAttributeAreaWidthAreKept)
{
    TFormManager::WriteOption(QStringLiteral("WordWrap"), false);
    TFormManager::WriteOption(QStringLiteral("RightArea"), 280);
    Open();
    EXPECT_FALSE(Frame->Memo()->WordWrap());
    EXPECT_EQ(Frame->TodoPanelWidth(), 280);
    EXPECT_EQ(Frame->AttributePanel->width(), 280);

    Frame->Memo()->SetWordWrap(true);
    const QList<int> Sizes = Frame->Splitter1->sizes();
    Frame->Splitter1->setSizes({Sizes[0] + Sizes[1] - 250, 250});
    EXPECT_EQ(Frame->AttributePanel->SpeedButton(eaInfo)->width(), 250 - 43);
    CloseAndKeep();
    EXPECT_TRUE(TFormManager::ReadOption(QStringLiteral("WordWrap"), false));
    EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("RightArea"), 0), 250);
}

// A stored size far out of range is no size: the area gets its default
// instead of vanishing, and the default is what is stored again.
TEST_F(EntryEditorTest, AreaSizesOutOfRangeGiveTheDefaults)
{
    const std::pair<int, int> Cases[] = {
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()},
        {16385, -1},
    };
    for (const auto &[LeftArea, RightArea] : Cases) {
        TFormManager::WriteOption(QStringLiteral("LeftArea"), LeftArea);
        TFormManager::WriteOption(QStringLiteral("RightArea"), RightArea);
        Form = CreateMainForm({Dialogs, {}});
        Form->setGeometry(20, 20, 1300, 800);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Frame = dynamic_cast<TEditFrameEditor *>(Form->EntryEditor)->Frame();
        EXPECT_EQ(Form->Panel1->width(), 305) << LeftArea;
        EXPECT_EQ(Frame->TodoPanelWidth(), 300) << RightArea;
        CloseAndKeep();
        EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("LeftArea"), 0), 305) << LeftArea;
        EXPECT_EQ(TFormManager::ReadOption(QStringLiteral("RightArea"), 0), 300) << RightArea;
    }
}

// The menu's body commands reach the frame's editor, and the frame's own
// paste leaves a read-only body alone.
TEST_F(EntryEditorTest, MenuCommandsWorkOnTheFramesEditor)
{
    WriteSampleFile(FileName);
    Open();
    Frame->Editor->setFocus();
    Frame->Editor->insertPlainText(QStringLiteral("Grüße an Jürgen und GRÜSSE"));
    TBodyCommands *Commands = Form->BodyCommands;
    Commands->Find1Click();
    Commands->FindDialog1->FindEdit->setText(QStringLiteral("jürgen"));
    Frame->Editor->SetSel(0, 0);
    QTest::mouseClick(Commands->FindDialog1->FindButton, Qt::LeftButton);
    EXPECT_EQ(Frame->Editor->SelText(), QStringLiteral("Jürgen"));

    QGuiApplication::clipboard()->setText(QStringLiteral("Eva"));
    Commands->ReadOnly1->trigger();
    EXPECT_TRUE(Frame->Editor->isReadOnly());
    Commands->Paste1->trigger();
    Commands->Cut1->trigger();
    EXPECT_EQ(Frame->Editor->toPlainText(), QStringLiteral("Grüße an Jürgen und GRÜSSE"));
    Commands->ReadOnly1->trigger();
    Commands->Paste1->trigger();
    EXPECT_EQ(Frame->Editor->toPlainText(), QStringLiteral("Grüße an Eva und GRÜSSE"));
    EXPECT_TRUE(RtfToPlainText(Entry(0)->RichText().toLatin1()).contains("Eva"));
}

}  // namespace
}  // namespace MainTest
