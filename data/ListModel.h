#pragma once

#include <QAbstractListModel>
#include <QItemSelectionModel>

// A flat list model with one selected row: the current index of
// Selection(), which the view that shows the model shares.
class TListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TListModel(QObject *Parent = nullptr);

    QItemSelectionModel *Selection() const { return FSelection; }
    // The selected row, -1 for none.
    int ItemIndex() const;
    // Selects row Index; an index outside the rows selects none.
    void SetItemIndex(int Index);

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;

protected:
    virtual int RowCount() const = 0;
    // Removes row Index (nothing outside the rows) by calling Remove between
    // the model's notifications. The selection stays on the rows it was on,
    // none when it was on the removed row.
    template <typename TRemove>
    void RemoveRow(int Index, TRemove Remove);

private:
    QItemSelectionModel *FSelection;
};

template <typename TRemove>
void TListModel::RemoveRow(int Index, TRemove Remove)
{
    if (Index < 0 || Index >= RowCount())
        return;
    const bool WasCurrent = ItemIndex() == Index;
    beginRemoveRows(QModelIndex(), Index, Index);
    Remove();
    endRemoveRows();
    // The current index would move on to a neighbour of the removed row.
    if (WasCurrent)
        SetItemIndex(-1);
}
