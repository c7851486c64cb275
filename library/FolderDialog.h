#pragma once

#include "platform/core/Classes.h"

#include <QDialog>
#include <QFileIconProvider>
#include <QFlags>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

class QDialogButtonBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

enum TFolderOption { foNewDlg = 1, foEditBox = 2, foShowFiles = 4 };
Q_DECLARE_FLAGS(TFolderOptions, TFolderOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFolderOptions)

// True when Path names an existing regular file, or a link to one. Folders,
// pipes, sockets and devices are no files; the check never opens anything,
// so it cannot block.
bool IsExistingFile(const QString &Path);

// Icons and types by kind only (folder or file): nothing is read from the
// files, so a pipe or device in a listed folder cannot stall the listing.
// The icons are made once, on the thread that creates the provider.
class TFolderIconProvider : public QFileIconProvider {
public:
    TFolderIconProvider();

    QIcon icon(IconType Type) const override;
    QIcon icon(const QFileInfo &Info) const override;
    QString type(const QFileInfo &Info) const override;

private:
    QIcon FFolderIcon;
    QIcon FFileIcon;
};

// The window of TFolderDialog: a prompt, the tree of the whole file system
// (folders, and regular files with foShowFiles; never pipes, sockets or
// devices), a status line "prefix path" for the selection, an edit box for
// a path with foEditBox, and OK and "Abbrechen". OK is enabled only while
// the selection is an existing file.
class TFolderForm : public QDialog {
    Q_OBJECT

public:
    // Empty texts give the defaults: the system's caption, the prompt
    // "Wählen Sie einen Ordner", the prefixes "Kein Pfad." and "Pfad:".
    TFolderForm(QWidget *Owner, TFolderOptions Options, const QString &Caption, const QString &Title,
                const QString &Folder, const QString &StatusPrompt1, const QString &StatusPrompt2);

    // The path of the selection; empty when nothing is selected.
    QString SelectedPath() const;
    // Selects Path, or its nearest existing parent folder, and keeps it in
    // view while the folders above it are being listed.
    void SelectPath(const QString &Path);

    QLabel *Label1;
    QTreeView *TreeView1;
    QLineEdit *Edit1;
    QLabel *StatusLabel;
    QDialogButtonBox *Buttons;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void SelectionChanged();
    // Scrolls the selection set by SelectPath into view again when Changed,
    // a folder above it, was listed or got rows (or, when Changed is invalid,
    // in any case).
    void RevealTarget(const QModelIndex &Changed);

    QFileSystemModel *FModel;
    QPersistentModelIndex FScrollTarget;
    TFolderIconProvider FIcons;
    QString FStatusPrompt1;
    QString FStatusPrompt2;
};

// Lets the user pick a file (with foShowFiles) in a tree of the file
// system. The one use in this program picks the document file of an entry:
// caption "Auswahl", prompt "Dokumentname:", starting at the selected
// document.
class TFolderDialog : public QObject, public TObject {
    Q_OBJECT

public:
    // The dialog is owned by AOwner's window when AOwner is a window.
    explicit TFolderDialog(QObject *AOwner = nullptr);

    // The confirmed path after Execute returned true; empty after false.
    QString Folder() const { return FFolder; }
    TFolderOptions Options() const { return FOptions; }
    void SetOptions(TFolderOptions Value) { FOptions = Value; }

    // Runs the dialog with the caption, prompt and starting path, the
    // status prefixes back at their defaults; true when confirmed.
    bool Execute(const QString &ACaption, const QString &ATitle, const QString &AFolder);
    // The same with both status prefixes given.
    bool Execute(const QString &ACaption, const QString &ATitle, const QString &AFolder,
                 const QString &AStatusPrompt1, const QString &AStatusPrompt2);

private:
    bool Run();

    QString FFolder;
    TFolderOptions FOptions;
    QPointer<QWidget> FOwner;
    QString InitCaption;
    QString InitTitle;
    QString InitFolder;
    QString StatusPrompt1;
    QString StatusPrompt2;
};
