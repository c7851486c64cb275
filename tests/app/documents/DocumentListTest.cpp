/*
 * Exercises the document list of the main window: dropping files, moving, deleting, adding and
 * editing documents, the context menu, choosing a preview by document kind, and opening through
 * the shell. The fixture shows a main form with a selected theme entry and replaces the list's
 * ShowContextMenu hook with one that records paths, keeping the original for the test that picks
 * real menu items. Tests fill the selected entry's documents directly and refresh the rows with
 * ThemeListClick. They then click the list and compare the entry's documents, the shown rows and
 * the selection. The chooser, edit and shell-open hooks are replaced by lambdas, so no program is
 * started.
 */
#include "../main/MainTestSupport.h"
#include "../preview/PreviewFiles.h"
#include "app/documents/DocumentList.h"
#include "app/main/ListBox.h"
#include "app/preview/DefaultPreview.h"
#include "app/preview/HexPreview.h"
#include "app/preview/ImagePreview.h"
#include "app/preview/TextPreview.h"
#include "common/WhenShown.h"
#include "data/ThemeItem.h"
#include "library/FolderDialog.h"
#include "platform/core/ShellOpen.h"

#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <sys/stat.h>

namespace {

using namespace MainTest;

class DocumentListTest : public MainFormTest {
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        WriteSampleFile(FileName);
        Form = NewForm();
        Form->show();
        // Waits until the window is exposed, so rows have their geometry for ItemRect clicks and
        // grabs draw real pixels.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // Every test works on the selected entry, so one must be selected.
        ASSERT_GE(Form->ThemeList->ItemIndex(), 0);
        Docs = Form->Documents();
        // Keeps the window's own menu handler, so the shell-open test can restore it.
        WindowsMenu = Docs->ShowContextMenu;
        Docs->ShowContextMenu = [this](const QString &Path, const QPoint &) { MenuPaths << Path; };
    }

    void TearDown() override
    {
        // Drops any shell opener a test installed, so it does not outlive the test's captured
        // locals.
        SetShellOpener({});
        MainFormTest::TearDown();
    }

    TThemeItem *Entry() const
    {
        return Form->ThemeList->Entry(Form->ThemeList->ItemIndex());
    }

    // Gives the selected entry these documents and shows them.
    void SetDocuments(const QStringList &Paths)
    {
        Entry()->List.Clear();
        for (const QString &Path : Paths)
            Entry()->List.Add(Path);
        // Rows are rebuilt only through ThemeListClick; without it the list would still show the
        // old documents.
        Form->ThemeListClick();
    }

    QStringList Documents() const { return Entry()->List.ToStringList(); }
    QStringList Rows() const { return Form->TodoList->Rows().ToStringList(); }

    void ClickRow(int Row, Qt::MouseButton Button = Qt::LeftButton)
    {
        QTest::mouseClick(Form->TodoList->viewport(), Button, Qt::NoModifier,
                          Form->TodoList->ItemRect(Row).center());
    }

    void Drop(QWidget *Target, const QStringList &Paths)
    {
        QMimeData Data;
        QList<QUrl> Urls;
        for (const QString &Path : Paths)
            Urls << QUrl::fromLocalFile(Path);
        Data.setUrls(Urls);
        // The enter event goes first so the target can accept the drag; only then is the drop with
        // the same file URLs delivered.
        QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Enter);
        QDropEvent Event(QPointF(5, 5), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Target, &Event);
    }

    QString File(const QString &Name, const QByteArray &Bytes = "Inhalt\n")
    {
        // Writes Bytes to Dir + Name and returns that full path.
        Plant(Dir + Name, Bytes);
        return Dir + Name;
    }

    std::unique_ptr<TMainForm> Form;
    TDocumentList *Docs = nullptr;
    QStringList MenuPaths;
    // The context menu as the window shows it.
    std::function<void(const QString &, const QPoint &)> WindowsMenu;
};

// Chooses the item Text of the pop-up menu that is about to open.
class TMenuChooser : public QObject {
public:
    // The zero-delay call runs once the right click has opened the menu and its event loop is
    // running. It then marks the matching action active and presses Return. Opened records whether
    // a pop-up was found at all. The chooser must stay alive until then.
    explicit TMenuChooser(const QString &Text) : FText(Text)
    {
        QTimer::singleShot(0, this, [this] {
            auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!Menu)
                return;
            Opened = true;
            for (QAction *Action : Menu->actions())
                if (Action->text() == FText)
                    Menu->setActiveAction(Action);
            QTest::keyClick(Menu, Qt::Key_Return);
        });
    }
    bool Opened = false;

private:
    QString FText;
};


TEST_F(DocumentListTest, DroppedFilesAreAddedOnlyOnTheListAndOnlyOnce)
{
    const QString A = File("a.txt");
    const QString B = File("b.txt");
    const QString Listed = File("c.txt");
    SetDocuments({Listed});
    // The drop holds two new files, the folder Dir, an already listed file and a missing file.
    // Only A and B are appended, in drop order.
    Drop(Form->TodoList->viewport(), {A, Dir, Listed, B, Dir + "fehlt.txt"});
    EXPECT_EQ(Documents(), QStringList({Listed, A, B}));
    EXPECT_EQ(Rows(), Documents());

    const QString D = File("d.txt");
    // Drops on the entry editor and on the theme list add nothing to the documents.
    Drop(Form->EntryEditor->Widget(), {D});
    Drop(Form->ThemeList->viewport(), {D});
    EXPECT_EQ(Documents(), QStringList({Listed, A, B}));
}

TEST_F(DocumentListTest, ADropWithoutSelectedEntryIsIgnored)
{
    TThemeItem *Before = Entry();
    const int Count = Before->List.Count();
    // With no entry selected, the drop is ignored and a direct DropFiles call reports 0 added.
    Form->ThemeList->SetItemIndex(-1);
    Drop(Form->TodoList->viewport(), {File("e.txt")});
    EXPECT_EQ(Before->List.Count(), Count);
    EXPECT_EQ(Docs->DropFiles({File("f.txt")}), 0);
}

TEST_F(DocumentListTest, HoldingUpMovesTheThirdDocumentToTheTopInTwoStepsAndStops)
{
    SetDocuments({"/x/1", "/x/2", "/x/3"});
    ClickRow(2);
    ASSERT_TRUE(Form->FFUpSpeed->isEnabled());
    // A press without release holds the button. The first move happens at once, the next after
    // MoveDelay, and further repeats stop at the top.
    QTest::mousePress(Form->FFUpSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/x/1", "/x/3", "/x/2"}));
    QTest::qWait(TDocumentList::MoveDelay + 100);
    EXPECT_EQ(Documents(), QStringList({"/x/3", "/x/1", "/x/2"}));
    QTest::qWait(2 * TDocumentList::MoveDelay);
    QTest::mouseRelease(Form->FFUpSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/x/3", "/x/1", "/x/2"}));
    EXPECT_EQ(Rows(), Documents());
    EXPECT_EQ(Form->TodoList->ItemIndex(), 0);

    // A single click on the down button moves the document one place back and the selection
    // follows it.
    QTest::mouseClick(Form->FFDownSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/x/1", "/x/3", "/x/2"}));
    EXPECT_EQ(Form->TodoList->ItemIndex(), 1);
}

TEST_F(DocumentListTest, MovingWithoutSelectedRowIsRefused)
{
    SetDocuments({"/x/1", "/x/2"});
    // SetDocuments leaves no row selected, so the buttons are disabled and direct moves return
    // false.
    ASSERT_EQ(Form->TodoList->ItemIndex(), -1);
    EXPECT_FALSE(Form->FFDownSpeed->isEnabled());
    EXPECT_FALSE(Docs->MoveSelected(1));
    EXPECT_FALSE(Docs->MoveSelected(-1));
    Docs->MoveMouseDown(1);
    Docs->MoveMouseUp();
    EXPECT_EQ(Documents(), QStringList({"/x/1", "/x/2"}));
}

TEST_F(DocumentListTest, DeleteAsksAndTakesOnlyTheSelectedDocument)
{
    SetDocuments({"/x/1", "/x/2", "/x/3"});
    ClickRow(1);
    // The recorded question shows that a delete asks first; answering no keeps all three
    // documents.
    Dialogs->AskAnswer = false;
    QTest::mouseClick(Form->FFDelSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents().size(), 3);
    EXPECT_EQ(Dialogs->Questions, QStringList({"Eintrag wirklich löschen?"}));
    Dialogs->AskAnswer = true;
    QTest::mouseClick(Form->FFDelSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/x/1", "/x/3"}));
    EXPECT_EQ(Rows(), Documents());
    // After the delete no row is selected.
    EXPECT_EQ(Form->TodoList->ItemIndex(), -1);
}

TEST_F(DocumentListTest, AddStartsAtTheSelectedDocumentsFolderAndSkipsListedPaths)
{
    const QString A = File("a.txt");
    SetDocuments({A});
    ClickRow(0);
    QString Initial;
    QString Answer = Dir + "neu.txt";
    // The hook receives the selected document's folder as the start and returns the chosen path.
    // The second choice, A, is already listed and is not added again.
    Docs->ChooseDocument = [&](const QString &Start, QString &Path) {
        Initial = Start;
        Path = Answer;
        return true;
    };
    QTest::mouseClick(Form->FFAddSpeed, Qt::LeftButton);
    EXPECT_EQ(QDir::cleanPath(Initial), QDir::cleanPath(Dir));
    EXPECT_EQ(Documents(), QStringList({A, Dir + "neu.txt"}));
    Answer = A;
    QTest::mouseClick(Form->FFAddSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents().size(), 2);
}

TEST_F(DocumentListTest, EditReplacesTheRowAndCopyTakesOnlyNewFolders)
{
    SetDocuments({"/x/1"});
    ClickRow(0);
    QString Answer;
    QStringList Titles;
    Docs->EditDocument = [&](const QString &Title, QString &Path) {
        Titles << Title;
        Path = Answer;
        return true;
    };
    // A whitespace-only answer leaves the row as it is, while a missing path is accepted as the
    // replacement.
    Answer = "   ";
    QTest::mouseClick(Form->FFEditSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/x/1"}));
    Answer = "/y/fehlt";
    QTest::mouseClick(Form->FFEditSpeed, Qt::LeftButton);
    EXPECT_EQ(Documents(), QStringList({"/y/fehlt"}));

    ClickRow(0);
    Answer = Dir + "datei.txt";
    File("datei.txt");
    // A double click asks with the title "Kopieren" and adds only a folder. The existing file
    // datei.txt is not added, but the folder Dir is appended.
    QTest::mouseDClick(Form->TodoList->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Form->TodoList->ItemRect(0).center());
    EXPECT_EQ(Documents().size(), 1);
    Answer = Dir;
    ClickRow(0);
    QTest::mouseDClick(Form->TodoList->viewport(), Qt::LeftButton, Qt::NoModifier,
                       Form->TodoList->ItemRect(0).center());
    EXPECT_EQ(Documents(), QStringList({"/y/fehlt", Dir}));
    EXPECT_EQ(Titles, QStringList({"Bearbeiten", "Bearbeiten", "Kopieren", "Kopieren"}));
}

TEST_F(DocumentListTest, RightClickSelectsTheRowAndOpensTheMenuForIt)
{
    SetDocuments({"/x/1", "/x/2"});
    // A right click selects the row under it and calls the menu hook with that row's path.
    ClickRow(1, Qt::RightButton);
    EXPECT_EQ(MenuPaths, QStringList({"/x/2"}));
    EXPECT_EQ(Form->TodoList->ItemIndex(), 1);
    // A right click below the two rows clears the selection and opens no menu.
    QTest::mouseClick(Form->TodoList->viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(10, Form->TodoList->viewport()->height() - 3));
    EXPECT_EQ(MenuPaths.size(), 1);
    EXPECT_EQ(Form->TodoList->ItemIndex(), -1);
}

TEST_F(DocumentListTest, ThePreviewFollowsTheClickedDocumentKind)
{
    const QString Text = File("notiz.txt");
    const QString Binary = File("daten.bin", QByteArray("\0\1", 2));
    PreviewFiles::WritePdf(Dir + "brief.pdf", 2);
    PreviewFiles::WritePng(Dir + "bild.png", 120, 60, Qt::darkGreen);
    SetDocuments({Text, Binary, Dir + "brief.pdf", Dir + "bild.png", Dir});
    ClickRow(0);
    // Before the preview button is toggled, the list page stays current and no preview object
    // exists.
    EXPECT_EQ(Form->TodoPageControl->currentIndex(), 0);
    EXPECT_EQ(Docs->BasePreview(), nullptr);

    // Toggling preview shows page 1, and each click picks a preview by kind: text, hex for binary,
    // default for PDF, image for PNG, and only a message for a folder.
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    EXPECT_EQ(Form->TodoPageControl->currentIndex(), 1);
    EXPECT_NE(dynamic_cast<TTextPreview *>(Docs->BasePreview()), nullptr);
    ClickRow(1);
    EXPECT_NE(dynamic_cast<THexPreview *>(Docs->BasePreview()), nullptr);
    ClickRow(2);
    EXPECT_NE(dynamic_cast<TDefaultPreview *>(Docs->BasePreview()), nullptr);
    ClickRow(3);
    EXPECT_NE(dynamic_cast<TImagePreview *>(Docs->BasePreview()), nullptr);
    ClickRow(4);
    EXPECT_EQ(Docs->BasePreview(), nullptr);
    EXPECT_TRUE(Docs->PreviewMessage().startsWith(QStringLiteral("Das Dokument ist ein Ordner.")));

    // Toggling preview off returns to page 0 and removes the preview object.
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    EXPECT_EQ(Form->TodoPageControl->currentIndex(), 0);
    EXPECT_EQ(Docs->BasePreview(), nullptr);
}

TEST_F(DocumentListTest, AMissingDocumentIsGreyedAndReportedButKept)
{
    const QString Gone = Dir + "weg.txt";
    const QString Here = File("da.txt");
    SetDocuments({Gone, Here});
    Form->TodoList->setFocus();
    const QImage List = Form->TodoList->viewport()->grab().toImage();
    // Scans each row from 20 px in, skipping the left edge, for an exact pixel colour.
    const auto HasColor = [&List](QRect Row, const QColor &Color) {
        for (int Y = Row.top(); Y <= Row.bottom(); ++Y)
            for (int X = Row.left() + 20; X <= Row.right(); ++X)
                if (List.pixelColor(X, Y) == Color)
                    return true;
        return false;
    };
    const QColor Grey = ColorToQColor(clGrayText);
    const QColor Black = Form->TodoList->palette().color(QPalette::Text);
    EXPECT_TRUE(HasColor(Form->TodoList->ItemRect(0), Grey));
    EXPECT_FALSE(HasColor(Form->TodoList->ItemRect(0), Black));
    EXPECT_TRUE(HasColor(Form->TodoList->ItemRect(1), Black));
    // When the environment variable is set, the grab is saved for manual inspection.
    if (const QByteArray Out = qgetenv("PLENVO_PREVIEW_PNG"); !Out.isEmpty())
        List.save(QString::fromLocal8Bit(Out) + "-documents.png");

    ClickRow(0);
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    EXPECT_EQ(Docs->BasePreview(), nullptr);
    // A missing document gets no preview, only a message containing "nicht gefunden", and it stays
    // in the list.
    EXPECT_TRUE(Docs->PreviewMessage().contains(QStringLiteral("nicht gefunden"))) << Docs->PreviewMessage().toStdString();
    EXPECT_EQ(Documents(), QStringList({Gone, Here}));
}

TEST_F(DocumentListTest, APipeOrDeviceIsListedButNeverOpened)
{
    const QString Fifo = Dir + "rohr.txt";
    // mkfifo makes a named pipe. Opening a FIFO with no writer blocks, and /dev/zero never ends,
    // so neither may be read. Dropping the pipe is refused, and the preview of either gives only a
    // message.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
    SetDocuments({"/dev/zero"});
    Drop(Form->TodoList->viewport(), {Fifo});
    EXPECT_EQ(Documents(), QStringList({"/dev/zero"}));
    SetDocuments({Fifo, "/dev/zero"});
    Form->FFPreviewSpeed->setChecked(true);
    for (int Row : {0, 1}) {
        ClickRow(Row);
        EXPECT_EQ(Docs->BasePreview(), nullptr);
        EXPECT_FALSE(Docs->PreviewMessage().isEmpty());
    }
}

TEST_F(DocumentListTest, PreviewPageWithAPictureAndAPdfLooksRight)
{
    PreviewFiles::WritePng(Dir + "bild.png", 300, 100, Qt::darkGreen);
    PreviewFiles::WritePdf(Dir + "brief.pdf", 4);
    SetDocuments({Dir + "bild.png", Dir + "brief.pdf"});
    ClickRow(0);
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    // The short wait lets the picture preview lay out before the grab.
    QTest::qWait(50);
    const QImage Picture = Form->TabSheet2->grab().toImage();
    const QImage PictureArea = Docs->PreviewArea()->grab().toImage();
    EXPECT_EQ(PictureArea.pixelColor(PictureArea.width() / 2, PictureArea.height() / 2), QColor(Qt::darkGreen));
    ClickRow(1);
    // The pages are drawn in the background; the first one is red.
    const auto RedPixels = [](const QImage &Image) {
        int Red = 0;
        for (int Y = 0; Y < Image.height(); Y += 2)
            for (int X = 0; X < Image.width(); X += 2) {
                const QColor C = Image.pixelColor(X, Y);
                Red += C.red() > 200 && C.green() < 60 && C.blue() < 60;
            }
        return Red;
    };
    QImage Pdf;
    // Polls up to 100 times, 50 ms apart, until more than 100 red pixels appear, since the PDF
    // pages are drawn in the background.
    for (int Tries = 0; Tries < 100 && RedPixels(Pdf = Form->TabSheet2->grab().toImage()) <= 100; ++Tries)
        QTest::qWait(50);
    EXPECT_GT(RedPixels(Pdf), 100);
    if (const QByteArray Out = qgetenv("PLENVO_PREVIEW_PNG"); !Out.isEmpty()) {
        Picture.save(QString::fromLocal8Bit(Out) + "-picture.png");
        Pdf.save(QString::fromLocal8Bit(Out) + "-pdf.png");
    }
}

TEST_F(DocumentListTest, AFolderNamedLikeAPictureAndABrokenPictureAreNamedAsSuch)
{
    ASSERT_TRUE(QDir().mkdir(Dir + "ordner.png"));
    // The eight-byte PNG file signature followed by 300 filler bytes makes a file that claims to
    // be a PNG but cannot be decoded.
    const QString Broken = File("kaputt.png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(300, '\x11'));
    SetDocuments({Dir + "ordner.png", Broken});
    ClickRow(0);
    QTest::mouseClick(Form->FFPreviewSpeed, Qt::LeftButton);
    EXPECT_EQ(Docs->BasePreview(), nullptr);
    EXPECT_EQ(Docs->PreviewMessage(),
              QStringLiteral("Das Dokument ist ein Ordner. Für Ordner gibt es keine Vorschau:\n") + Dir + "ordner.png");

    ClickRow(1);
    auto *Hex = dynamic_cast<THexPreview *>(Docs->BasePreview());
    ASSERT_NE(Hex, nullptr);
    EXPECT_EQ(Docs->PreviewMessage(), QStringLiteral("Das Bild kann nicht angezeigt werden."));
    QTest::qWait(20);
    const auto *Note = Docs->PreviewArea()->findChild<QLabel *>(QStringLiteral("PreviewMessage"));
    ASSERT_NE(Note, nullptr);
    EXPECT_TRUE(Note->isVisible());
    // The message label sits above the hex view, and the hex view still takes more than half of
    // the preview area.
    EXPECT_LE(Note->geometry().bottom(), Hex->HexView()->geometry().top());
    EXPECT_GT(Hex->HexView()->height(), Docs->PreviewArea()->height() / 2);
    if (const QByteArray Out = qgetenv("PLENVO_PREVIEW_PNG"); !Out.isEmpty())
        Form->TabSheet2->grab().save(QString::fromLocal8Bit(Out) + "-broken-picture.png");
}

TEST_F(DocumentListTest, OpeningWithoutAProgramSaysSoAndKeepsTheList)
{
    const QString Letter = File("brief.odt");
    SetDocuments({Letter});
    ClickRow(0);
    // The window's real menu handler is restored, and the shell opener records each URL and
    // returns Opens. With false, each menu item must report exactly one error; the list and
    // selection stay as they were.
    Docs->ShowContextMenu = WindowsMenu;
    QList<QUrl> Opened;
    bool Opens = false;
    SetShellOpener([&](const QUrl &Target) {
        Opened << Target;
        return Opens;
    });
    const struct {
        QString Item;
        QString Path;
    } Cases[] = {
        {QStringLiteral("Öffnen"), Letter},
        {QStringLiteral("Übergeordneten Ordner öffnen"), QDir::cleanPath(Dir)},
    };
    for (const auto &Case : Cases) {
        Dialogs->Errors.clear();
        Opened.clear();
        TMenuChooser Chooser(Case.Item);
        ClickRow(0, Qt::RightButton);
        EXPECT_TRUE(Chooser.Opened);
        EXPECT_EQ(Opened, QList<QUrl>({QUrl::fromLocalFile(Case.Path)}));
        EXPECT_EQ(
            Dialogs->Errors,
            QStringList({QStringLiteral("Für „%1“ ist keine Anwendung zum Öffnen eingerichtet.").arg(Case.Path)}));
        EXPECT_EQ(Documents(), QStringList({Letter}));
        EXPECT_EQ(Rows(), Documents());
        EXPECT_EQ(Form->TodoList->ItemIndex(), 0);
    }
    // Once the opener succeeds, choosing Öffnen reports no error.
    Opens = true;
    Dialogs->Errors.clear();
    TMenuChooser Chooser(QStringLiteral("Öffnen"));
    ClickRow(0, Qt::RightButton);
    EXPECT_TRUE(Chooser.Opened);
    EXPECT_TRUE(Dialogs->Errors.isEmpty());
}

TEST_F(DocumentListTest, AddOpensTheResizableFolderDialogAtTheSelectedDocument)
{
    const QString A = File("a.txt");
    SetDocuments({A});
    ClickRow(0);
    // The real folder dialog is checked here, since ChooseDocument is not replaced: it must be
    // resizable and start at the selected document's folder. Rejecting it adds nothing, and Ran()
    // confirms that it was shown.
    const auto Script = WhenShown<TFolderForm>([this](TFolderForm &Dialog) {
        EXPECT_NE(Dialog.minimumSize(), Dialog.maximumSize());
        EXPECT_TRUE(Dialog.isSizeGripEnabled());
        EXPECT_EQ(Dialog.SelectedPath(), QDir::cleanPath(Dir));
        Dialog.reject();
    });
    QTest::mouseClick(Form->FFAddSpeed, Qt::LeftButton);
    EXPECT_TRUE(Script->Ran());
    EXPECT_EQ(Documents(), QStringList({A}));
}

}  // namespace
