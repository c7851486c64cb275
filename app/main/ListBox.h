#pragma once

#include "data/EntryListModel.h"
#include "data/RowListModel.h"
#include "platform/core/Colors.h"
#include "platform/core/StringList.h"

#include <QListView>
#include <QStyledItemDelegate>

#include <functional>

// The list box of the main window: a view of a list model with one
// selected row (rows of one fixed height). A delegate draws the rows; the
// area below the last row shows the list's colour. The list selects through
// its model. TListBox shows rows of text, TEntryListBox rows of entries.
//
// A row is drawn by the list's delegate, a TListBoxDelegate unless another
// is set. The mouse and key events report what the user does: OnMouseDown
// after a left press has moved the selection, OnClick when a key has moved
// it. Other buttons leave the selection alone and are reported with their
// button, so that the owner decides what they do.
class TCustomListBox : public QListView, public TObject {
    Q_OBJECT

public:
    using TMouseEvent = std::function<void(TObject *Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TMouseMoveEvent = std::function<void(TObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

    // Shows Model, which the list takes over.
    TCustomListBox(QWidget *Parent, TListModel *Model);

    int ItemIndex() const { return FModel->ItemIndex(); }
    // Selects row Index and scrolls it into view.
    void SetItemIndex(int Index);

    // The row at the point (X, Y) of the list's rows area; -1 where there
    // is none.
    int ItemAt(int X, int Y) const;
    // The rectangle of row Index in the rows area.
    QRect ItemRect(int Index) const;

    int ItemHeight() const { return FItemHeight; }
    // Lays the rows out anew with the height Value (at least 1).
    void SetItemHeight(int Value);

    // The background of the rows area.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);

    // Whether the owner is following a press on the rows (between the press
    // and its release).
    bool MouseHeld() const { return FMouseHeld; }
    void SetMouseHeld(bool Value) { FMouseHeld = Value; }

    // Repaints every row.
    void Invalidate();

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnMouseLeave;

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void keyReleaseEvent(QKeyEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    TListModel *FModel;
    int FItemHeight = 16;
    TColor FColor = clWindow;
    bool FMouseHeld = false;
};

// A list box of text rows, each with an object: the theme list and the
// document list. As a row list itself it hands everything on to its model.
class TListBox : public TCustomListBox, public TRowList {
    Q_OBJECT

public:
    // Shows Model, which the list takes over; a plain row list model when
    // none is given.
    explicit TListBox(QWidget *Parent = nullptr, TRowListModel *Model = nullptr);

    TRowListModel *Model() const { return FRows; }

    const TStringList &Rows() const override { return FRows->Rows(); }
    void SetRows(const TStringList &Rows) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return TCustomListBox::ItemIndex(); }
    void SetItemIndex(int Index) override { TCustomListBox::SetItemIndex(Index); }

    // The row's object; none outside the rows.
    TObject *Objects(int Index) const { return FRows->Objects(Index); }

private:
    TRowListModel *FRows;
};

// The entry list: a list box whose rows are entries.
class TEntryListBox : public TCustomListBox, public TEntryRowList {
    Q_OBJECT

public:
    explicit TEntryListBox(QWidget *Parent = nullptr);

    TEntryListModel *Model() const { return FEntries; }

    const TEntryRows &Entries() const override { return FEntries->Entries(); }
    void SetEntries(TEntryRows Entries) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return TCustomListBox::ItemIndex(); }
    void SetItemIndex(int Index) override { TCustomListBox::SetItemIndex(Index); }

private:
    TEntryListModel *FEntries;
};

// Draws a list box's rows as Qt does, each ItemHeight() high. The owner
// drawing of the main window's lists derives from it.
class TListBoxDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit TListBoxDelegate(TCustomListBox *List);

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

protected:
    TCustomListBox *List() const { return FList; }

private:
    TCustomListBox *FList;
};

// The background of a row: the current row (the list's selected index)
// light blue or, without focus, grey; a row drawn as selected that is not
// the current one lighter still; other rows the list's colour.
QColor RowBackground(bool Current, bool Selected, bool Focused, const QColor &ListColor);
