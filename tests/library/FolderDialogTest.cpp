/*
 * Tests the folder and file picker: which paths count as existing files, where TFolderForm starts
 * from a given path, what its tree lists and when OK is enabled, what TFolderDialog::Execute
 * returns on confirm and cancel, the status prompt of each call, and scrolling the starting file
 * into view. Each test gets a new directory with a subfolder, a text file, a symbolic link to that
 * file and a named pipe, so the special cases sit beside ordinary ones. The tree is filled in the
 * background, so tests poll the model until the expected rows are there.
 */
#include "library/FolderDialog.h"

#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "common/WhenShown.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

class FolderDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        Dir = TestEnv::NewDir();
        ASSERT_TRUE(QDir(Dir).mkdir(QStringLiteral("sub")));
        Plant(Dir + QStringLiteral("/doc.txt"), "Inhalt");
        ASSERT_TRUE(QFile::link(Dir + QStringLiteral("/doc.txt"), Dir + QStringLiteral("/link.txt")));
        // A FIFO without a writer would block anyone who opens it for reading, so the dialog must
        // neither open nor list it.
        ASSERT_EQ(mkfifo(QFile::encodeName(Pipe()).constData(), 0600), 0);
    }

    QString Pipe() const { return Dir + QStringLiteral("/pipe"); }
    QString Doc() const { return Dir + QStringLiteral("/doc.txt"); }

    // The OK button of the form's button box.
    static QPushButton *Ok(TFolderForm &Form) { return Form.Buttons->button(QDialogButtonBox::Ok); }

    // The names the tree lists in the folder Folder, once it has been read
    // and shows Expected of them (or after 5 s).
    static QStringList Listed(TFolderForm &Form, const QString &Folder, int Expected)
    {
        QAbstractItemModel *Model = Form.TreeView1->model();
        Form.SelectPath(Folder);
        const QModelIndex Parent = Form.TreeView1->currentIndex();
        QDeadlineTimer Deadline(5000);
        while (Model->rowCount(Parent) < Expected && !Deadline.hasExpired()) {
            if (Model->canFetchMore(Parent))
                Model->fetchMore(Parent);
            QTest::qWait(10);
        }
        // The extra wait lets rows beyond Expected arrive, so an entry that should be left out
        // would show up.
        QTest::qWait(100);
        QStringList Names;
        for (int Row = 0; Row < Model->rowCount(Parent); ++Row)
            Names << Model->index(Row, 0, Parent).data().toString();
        // Sorted, so the result does not depend on the model's order.
        Names.sort();
        return Names;
    }

    QString Dir;
};

TEST_F(FolderDialogTest, OnlyRegularFilesCount)
{
    // A symbolic link to a regular file counts, while folders, pipes, device files, missing paths
    // and the empty string do not.
    const struct {
        QString Path;
        bool File;
    } Cases[] = {
        {Doc(), true},
        {Dir + QStringLiteral("/link.txt"), true},
        {Dir + QStringLiteral("/sub"), false},
        {Pipe(), false},
        {QStringLiteral("/dev/null"), false},
        {Dir + QStringLiteral("/fehlt"), false},
        {QString(), false},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(IsExistingFile(Case.Path), Case.File) << Case.Path.toStdString();
}

// Starting at a pipe neither blocks nor lists it: the dialog starts in its
// folder and shows folders and files only.
TEST_F(FolderDialogTest, PipesAreNeitherListedNorOpened)
{
    TFolderForm Form(nullptr, foNewDlg | foShowFiles, QStringLiteral("Auswahl"), QStringLiteral("Dokumentname:"),
                     Pipe(), QString(), QString());
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("Auswahl"));
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("Dokumentname:"));
    // Starting at a pipe selects the folder that holds it.
    EXPECT_EQ(Form.SelectedPath(), Dir);
    EXPECT_EQ(Form.StatusLabel->text(), QStringLiteral("Pfad: ") + Dir);
    EXPECT_FALSE(Ok(Form)->isEnabled());
    Form.show();
    // Three entries, because the pipe is left out.
    EXPECT_EQ(Listed(Form, Dir, 3), (QStringList{QStringLiteral("doc.txt"), QStringLiteral("link.txt"),
                                              QStringLiteral("sub")}));

    Form.SelectPath(Doc());
    EXPECT_EQ(Form.StatusLabel->text(), QStringLiteral("Pfad: ") + Doc());
    // With files shown, OK is enabled for a file and disabled again for a folder.
    EXPECT_TRUE(Ok(Form)->isEnabled());
    Form.SelectPath(Dir + QStringLiteral("/sub"));
    EXPECT_FALSE(Ok(Form)->isEnabled());
}

TEST_F(FolderDialogTest, WithoutFilesOnlyFoldersAreListed)
{
    // Empty title and prompt make the form use its default prompt, and a starting file selects its
    // folder when files are not shown.
    TFolderForm Form(nullptr, {}, QString(), QString(), Doc(), QString(), QString());
    EXPECT_EQ(Form.Label1->text(), QStringLiteral("Wählen Sie einen Ordner"));
    EXPECT_EQ(Form.SelectedPath(), Dir);
    Form.show();
    EXPECT_EQ(Listed(Form, Dir, 1), QStringList{QStringLiteral("sub")});
    EXPECT_FALSE(Ok(Form)->isEnabled());
}

TEST_F(FolderDialogTest, ConfirmingAFileGivesItsPathAndCancellingNothing)
{
    TFolderDialog Dialog;
    Dialog.SetOptions(foNewDlg | foShowFiles);
    // The script runs once the form shows and confirms while the starting file is still selected.
    auto Script = WhenShown<TFolderForm>([&](TFolderForm &Form) {
        EXPECT_EQ(Form.SelectedPath(), Doc());
        QTest::mouseClick(Ok(Form), Qt::LeftButton);
    });
    EXPECT_TRUE(Dialog.Execute(QStringLiteral("Auswahl"), QStringLiteral("Dokumentname:"), Doc()));
    EXPECT_EQ(Dialog.Folder(), Doc());

    Script = WhenShown<TFolderForm>([&](TFolderForm &Form) {
        QTest::mouseClick(Form.Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Cancelling makes Execute return false and clears Folder.
    EXPECT_FALSE(Dialog.Execute(QStringLiteral("Auswahl"), QString(), Doc()));
    EXPECT_EQ(Dialog.Folder(), QString());
}

TEST_F(FolderDialogTest, StatusPromptsReturnToTheDefaults)
{
    TFolderDialog Dialog;
    Dialog.SetOptions(foShowFiles);
    QStringList Status;
    // Records the status line and closes the form, so each Execute returns right away.
    auto Record = [&](TFolderForm &Form) {
        Status << Form.StatusLabel->text();
        Form.reject();
    };
    auto Script = WhenShown<TFolderForm>(Record);
    // The prompt given to this call must not stay for the next call, which shows the default
    // "Pfad:" again.
    Dialog.Execute(QString(), QString(), Dir, QStringLiteral("Nichts:"), QStringLiteral("Ort:"));
    Script = WhenShown<TFolderForm>(Record);
    Dialog.Execute(QString(), QString(), Dir);
    EXPECT_EQ(Status, (QStringList{QStringLiteral("Ort: ") + Dir, QStringLiteral("Pfad: ") + Dir}));
}

// The folders are listed in the background; the starting file must be in
// view once its folder has been listed, below hundreds of others, whether
// the listing ends before or after the window shows.
TEST_F(FolderDialogTest, TheStartingFileIsScrolledIntoViewOnceItsFolderIsListed)
{
    // The 300 numbered files sort before the target, which pushes it far below the first screen of
    // the tree.
    for (int N = 0; N < 300; ++N)
        Plant(Dir + QStringLiteral("/a%1.txt").arg(N, 3, 10, QLatin1Char('0')), "x");
    const QString Last = Dir + QStringLiteral("/zuletzt.txt");
    Plant(Last, "x");
    // Covers both orders: the listing done before the window shows, and the window shown before
    // the listing ends.
    for (const bool ListedFirst : {false, true}) {
        TFolderForm Form(nullptr, foNewDlg | foShowFiles, QString(), QString(), Last, QString(), QString());
        // A persistent index stays valid while rows are inserted above it.
        const QPersistentModelIndex Target = Form.TreeView1->currentIndex();
        ASSERT_EQ(Form.SelectedPath(), Last);
        QAbstractItemModel *Model = Form.TreeView1->model();
        const auto WaitListed = [&] {
            QDeadlineTimer Deadline(5000);
            // 304 rows are doc.txt, link.txt, sub, the 300 numbered files and the target; the pipe
            // is not listed.
            while (Model->rowCount(Target.parent()) < 304 && !Deadline.hasExpired())
                QTest::qWait(10);
            QTest::qWait(200);
        };
        if (ListedFirst)
            WaitListed();
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        WaitListed();
        EXPECT_TRUE(Form.TreeView1->viewport()->rect().contains(Form.TreeView1->visualRect(Target)))
            << "listed first: " << ListedFirst << ", shown at y = " << Form.TreeView1->visualRect(Target).y();
    }
}

}  // namespace
