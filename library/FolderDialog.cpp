/*
 * Runs a modal picker over a tree of the whole file system. TFolderDialog stores the texts and
 * options it is given; Run builds a TFolderForm, runs it, and keeps the selected path only when
 * the form is accepted. The form shows a QFileSystemModel filtered to folders, plus regular files
 * with foShowFiles. Its icons come from TFolderIconProvider, which looks only at whether an entry
 * is a folder. SelectPath chooses the first selection and remembers it as a scroll target; the
 * model lists folders in the background, so handlers for directoryLoaded, rowsInserted and
 * layoutChanged call RevealTarget to centre it again while it stays selected.
 */
#include "library/FolderDialog.h"

#include "library/LanguageManager.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Each default text is looked up by resource number, with the German text passed as the second
// argument.
QString DefaultPrompt()
{
    return ResStr(10302, QStringLiteral("Wählen Sie einen Ordner"));
}

QString DefaultPathPrompt()
{
    return ResStr(10301, QStringLiteral("Pfad:"));
}

QString DefaultNoPathPrompt()
{
    return ResStr(10300, QStringLiteral("Kein Pfad."));
}

// A folder or a regular file: what the tree can show.
bool IsListable(const QFileInfo &Info, bool Files)
{
    // This follows the model's filter, so SelectPath stops only on an entry the tree can show. A
    // file counts only while files are listed.
    return Info.isDir() || (Files && Info.isFile());
}

}  // namespace

bool IsExistingFile(const QString &Path)
{
    // An empty path, which is what SelectedPath returns with nothing selected, never counts as a
    // file.
    return !Path.isEmpty() && QFileInfo(Path).isFile();
}

// Both icons are fetched once here. icon(Info) then only chooses between them, so no per-entry
// lookup is done.
TFolderIconProvider::TFolderIconProvider()
    : FFolderIcon(QFileIconProvider::icon(Folder)), FFileIcon(QFileIconProvider::icon(File))
{
}

QIcon TFolderIconProvider::icon(IconType Type) const
{
    return QFileIconProvider::icon(Type);
}

QIcon TFolderIconProvider::icon(const QFileInfo &Info) const
{
    return Info.isDir() ? FFolderIcon : FFileIcon;
}

QString TFolderIconProvider::type(const QFileInfo &Info) const
{
    // Type names are fixed words, not the system's file type descriptions.
    return Info.isDir() ? QStringLiteral("Ordner") : QStringLiteral("Datei");
}

TFolderForm::TFolderForm(QWidget *Owner, TFolderOptions Options, const QString &Caption, const QString &Title,
                         const QString &Folder, const QString &StatusPrompt1, const QString &StatusPrompt2)
    : QDialog(Owner), FStatusPrompt1(StatusPrompt1), FStatusPrompt2(StatusPrompt2)
{
    setObjectName(QStringLiteral("FolderForm"));
    setWindowTitle(Caption.isEmpty() ? QStringLiteral("Ordner suchen") : Caption);

    Label1 = new QLabel(Title.isEmpty() ? DefaultPrompt() : Title, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    FModel = new QFileSystemModel(this);
    FModel->setOption(QFileSystemModel::DontUseCustomDirectoryIcons);
    FModel->setIconProvider(&FIcons);
    // Without QDir::System neither pipes nor sockets nor devices are listed.
    QDir::Filters Filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    // The filter is read back in SelectPath to decide whether a file may be selected.
    if (Options.testFlag(foShowFiles))
        Filter |= QDir::Files;
    FModel->setFilter(Filter);
    // Listing starts at the root of the file system, so any path can be reached.
    FModel->setRootPath(QDir::rootPath());

    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setModel(FModel);
    TreeView1->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int Column = 1; Column < FModel->columnCount(); ++Column)
        TreeView1->hideColumn(Column);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setVisible(Options.testFlag(foEditBox));

    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setTextFormat(Qt::PlainText);
    StatusLabel->setWordWrap(true);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    // OK starts disabled; SelectionChanged enables it once the selection is an existing file.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(false);

    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(Label1);
    Layout->addWidget(TreeView1, 1);
    Layout->addWidget(Edit1);
    Layout->addWidget(StatusLabel);
    Layout->addWidget(Buttons);
    // foNewDlg gives a resizable window with a size grip. Otherwise the window is fixed at
    // 360x420.
    if (Options.testFlag(foNewDlg)) {
        setSizeGripEnabled(true);
        resize(440, 480);
    } else {
        setFixedSize(360, 420);
    }

    connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
        // The enable rule is checked again here, so pressing Enter on the default button cannot
        // accept a folder.
        if (IsExistingFile(SelectedPath()))
            accept();
    });
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SelectionChanged(); });
    connect(TreeView1, &QTreeView::activated, this, [this](const QModelIndex &Index) {
        // Activating a row accepts only a file. Activating a folder accepts nothing.
        if (IsExistingFile(FModel->filePath(Index)))
            accept();
    });
    // Typing a path only selects it; OK still has to confirm it.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { SelectPath(Edit1->text()); });
    // The model lists folders in the background: rows that come in above the
    // selection push it out of view, so it is brought back into view as the
    // folders on its way are listed and sorted, until the user selects
    // something else.
    connect(FModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &Loaded) {
        if (const QModelIndex Folder = FModel->index(Loaded); Folder.isValid())
            RevealTarget(Folder);
    });
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &Parent) {
        // Rows added under the invisible root have an invalid parent and are ignored.
        if (Parent.isValid())
            RevealTarget(Parent);
    });
    // Listed rows are sorted afterwards, which moves them as well.
    connect(FModel, &QAbstractItemModel::layoutChanged, this, [this] { RevealTarget(QModelIndex()); });

    // An empty starting path falls back to the home folder. The explicit SelectionChanged call
    // covers the case where SelectPath found no index and so no currentChanged signal fired.
    SelectPath(Folder.isEmpty() ? QDir::homePath() : Folder);
    SelectionChanged();
}

QString TFolderForm::SelectedPath() const
{
    const QModelIndex Current = TreeView1->currentIndex();
    return Current.isValid() ? FModel->filePath(Current) : QString();
}

void TFolderForm::SelectPath(const QString &Path)
{
    const bool Files = FModel->filter().testFlag(QDir::Files);
    // Relative paths are resolved against the current directory and then cleaned, so "a/../b"
    // becomes <current>/b.
    QFileInfo Info(QDir::cleanPath(QDir::current().absoluteFilePath(Path.trimmed())));
    // The loop climbs to parent folders until it reaches a listable entry. For example,
    // /home/u/missing/x.txt ends at /home/u when "missing" does not exist. Reaching the root
    // always stops the loop.
    while (!IsListable(Info, Files) && !Info.isRoot())
        Info = QFileInfo(Info.absolutePath());
    const QModelIndex Index = FModel->index(Info.absoluteFilePath());
    // When the model gives no index, the selection and the scroll target stay as they were.
    if (!Index.isValid())
        return;
    TreeView1->setCurrentIndex(Index);
    // FScrollTarget is a persistent index, so it follows its row while the model inserts and sorts
    // rows.
    FScrollTarget = Index;
    TreeView1->scrollTo(Index, QAbstractItemView::PositionAtCenter);
}

void TFolderForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    // Folders listed while the window was hidden were scrolled in a view of
    // no size yet.
    RevealTarget(QModelIndex());
}

void TFolderForm::RevealTarget(const QModelIndex &Changed)
{
    // Once the user selects another row, the current index no longer equals the target, and
    // re-centring stops for good.
    if (!FScrollTarget.isValid() || TreeView1->currentIndex() != FScrollTarget)
        return;
    if (!Changed.isValid()) {
        TreeView1->scrollTo(FScrollTarget, QAbstractItemView::PositionAtCenter);
        return;
    }
    // Only a change in the target's parent, or in a folder further above it, scrolls the view.
    for (QModelIndex Parent = FScrollTarget.parent(); Parent.isValid(); Parent = Parent.parent())
        if (Parent == Changed) {
            TreeView1->scrollTo(FScrollTarget, QAbstractItemView::PositionAtCenter);
            return;
        }
}

void TFolderForm::SelectionChanged()
{
    const QString Path = SelectedPath();
    QString Prefix;
    if (Path.isEmpty())
        Prefix = FStatusPrompt1.isEmpty() ? DefaultNoPathPrompt() : FStatusPrompt1;
    else
        Prefix = FStatusPrompt2.isEmpty() ? DefaultPathPrompt() : FStatusPrompt2;
    // The status line is the prefix, a space and the native path. With nothing selected, only the
    // prefix and the space remain.
    StatusLabel->setText(Prefix + u' ' + QDir::toNativeSeparators(Path));
    // The edit box is not overwritten while it has focus, so the user's typing is left alone.
    if (Edit1->isVisibleTo(this) && !Edit1->hasFocus())
        Edit1->setText(QDir::toNativeSeparators(Path));
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(IsExistingFile(Path));
}

TFolderDialog::TFolderDialog(QObject *AOwner) : QObject(AOwner)
{
    // Unlike TAboutDialog, this accepts only a widget that is itself a window as owner. Any other
    // owner gives a form without a parent.
    auto *Owner = qobject_cast<QWidget *>(AOwner);
    if (Owner && Owner->isWindow())
        FOwner = Owner;
}

bool TFolderDialog::Execute(const QString &ACaption, const QString &ATitle, const QString &AFolder)
{
    // Empty prefixes make the form fall back to its default prefixes.
    return Execute(ACaption, ATitle, AFolder, QString(), QString());
}

bool TFolderDialog::Execute(const QString &ACaption, const QString &ATitle, const QString &AFolder,
                            const QString &AStatusPrompt1, const QString &AStatusPrompt2)
{
    InitCaption = ACaption;
    InitTitle = ATitle;
    InitFolder = AFolder;
    StatusPrompt1 = AStatusPrompt1;
    StatusPrompt2 = AStatusPrompt2;
    return Run();
}

bool TFolderDialog::Run()
{
    // The Init* fields and prompts persist between calls, so Run uses the texts from the most
    // recent Execute.
    TFolderForm Form(FOwner, FOptions, InitCaption, InitTitle, InitFolder, StatusPrompt1, StatusPrompt2);
    if (Form.exec() == QDialog::Accepted) {
        FFolder = Form.SelectedPath();
        return true;
    }
    // After a cancel, Folder() is empty.
    FFolder.clear();
    return false;
}
