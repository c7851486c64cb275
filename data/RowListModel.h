#pragma once

#include "data/ListModel.h"
#include "data/RowList.h"

// A row list as a list model: each row shows its text and carries its
// object.
class TRowListModel : public TListModel, public TRowList {
    Q_OBJECT

public:
    // The row's object (TObject *) as a quintptr.
    static constexpr int ObjectRole = Qt::UserRole;

    explicit TRowListModel(QObject *Parent = nullptr);

    TObject *Objects(int Index) const;

    const TStringList &Rows() const override { return FRows; }
    void SetRows(const TStringList &Rows) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return TListModel::ItemIndex(); }
    void SetItemIndex(int Index) override { TListModel::SetItemIndex(Index); }

    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

protected:
    int RowCount() const override { return FRows.Count(); }

private:
    TStringList FRows;
};
