#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QStackedWidget;
class QToolButton;
class QWidget;
class TBasePreview;
class TListBox;
class TMainDialogs;
class TThemeItem;

// The main window's controls that show and change the documents of the
// selected entry.
struct TDocumentControls {
    TListBox *TodoList = nullptr;
    QToolButton *FFAddSpeed = nullptr;
    QToolButton *FFEditSpeed = nullptr;
    QToolButton *FFDelSpeed = nullptr;
    QToolButton *FFUpSpeed = nullptr;
    QToolButton *FFDownSpeed = nullptr;
    QToolButton *FFPreviewSpeed = nullptr;
    QStackedWidget *TodoPageControl = nullptr;
    // The panel of the preview page; the previews fill it below its title.
    QWidget *TodoPreview = nullptr;
};

// The documents of the selected entry in the main window: the document
// list with its buttons, files dropped on the list, the documents' context
// menu, and the preview of the selected document. Every change goes to the
// entry's List and to the rows of the list, which always show that List in
// its order. Nothing is removed from an entry unless the user asks for it.
class TDocumentList : public QObject {
    Q_OBJECT

public:
    // How long a held move button waits between two steps.
    static constexpr int MoveDelay = 250;

    TDocumentList(const TDocumentControls &Controls, std::shared_ptr<TMainDialogs> Dialogs,
                  std::function<TThemeItem *()> SelectedEntry, std::function<void()> UpdateForm,
                  QObject *Parent = nullptr);
    ~TDocumentList() override;

    // The dialogs, replaceable for tests. ChooseDocument picks a file or
    // folder starting at Initial (the folder dialog); EditDocument shows
    // Path in the document dialog titled Title; ShowContextMenu opens the
    // documents' context menu for Path at Pos of the list's rows area; when
    // the document or its folder cannot be opened, it says so.
    std::function<bool(const QString &Initial, QString &Path)> ChooseDocument;
    std::function<bool(const QString &Title, QString &Path)> EditDocument;
    std::function<void(const QString &Path, const QPoint &Pos)> ShowContextMenu;

    // A click on a row: the preview follows the selection.
    void TodoListClick();
    // Copies the selected document as a new one, when the edited text names
    // an existing folder that is not yet listed.
    void TodoListDblClick();
    // The right button selects the row under the mouse (none where there is
    // no row) and opens the context menu for it.
    void TodoListMouseDown(Qt::MouseButton Button, int X, int Y);
    void FFAddSpeedClick();
    void FFEditSpeedClick();
    // Asks first.
    void FFDelSpeedClick();
    // One step at once, then one every MoveDelay ms until the button is
    // released or the row has reached the end. Step is -1 (up) or 1.
    void MoveMouseDown(int Step);
    void MoveMouseUp();
    // Moves the selected row one place; false, and nothing moved, without
    // a selected row or at the end of the list.
    bool MoveSelected(int Step);
    // Shows the preview page with the selected document when the preview
    // button is down, else the editor page.
    void FFPreviewSpeedClick();
    void TodoPreviewResize();
    // Adds the existing regular files among Paths that are not yet listed
    // to the selected entry; nothing without a selected entry. The number
    // added.
    int DropFiles(const QStringList &Paths);
    // Frees the preview and its controls.
    void FreePreview();

    TBasePreview *BasePreview() const { return FBasePreview.get(); }
    // The area the previews fill.
    QWidget *PreviewArea() const { return FPreviewArea; }
    // The text shown in place of a preview ("nicht gefunden", an error, a
    // folder) or above it (a picture that cannot be shown); empty when there
    // is none.
    QString PreviewMessage() const;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    QString SelectedPath() const;
    bool Listed(const TThemeItem *Item, const QString &Path) const;
    void Append(TThemeItem *Item, const QString &Path);
    // Shows Item's List again and selects Row.
    void ShowRows(TThemeItem *Item, int Row);
    // Says that no program could open Path (a document or its folder).
    void ReportNoOpener(const QString &Path);
    // Text in place of a preview.
    void ShowMessage(const QString &Text);
    // Text above the preview shown.
    void ShowNote(const QString &Text);
    void RepeatMove();

    TDocumentControls C;
    std::shared_ptr<TMainDialogs> FDialogs;
    std::function<TThemeItem *()> FSelectedEntry;
    std::function<void()> FUpdateForm;
    QWidget *FPreviewArea = nullptr;
    std::unique_ptr<TBasePreview> FBasePreview;
    QPointer<QLabel> FMessage;
    QTimer FMoveTimer;
    int FMoveStep = 0;
};
