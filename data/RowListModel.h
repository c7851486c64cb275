#pragma once

#include "data/RowList.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>

// A row list as a list model: each row shows its text and carries its
// object; the selected row is the current index of Selection(), which the
// view that shows the model shares.
class TRowListModel : public QAbstractListModel, public TRowList {
    Q_OBJECT

public:
    // The row's object (TObject *) as a quintptr.
    static constexpr int ObjectRole = Qt::UserRole;

    explicit TRowListModel(QObject *Parent = nullptr);

    QItemSelectionModel *Selection() const { return FSelection; }
    TObject *Objects(int Index) const;

    const TStringList &Rows() const override { return FRows; }
    void SetRows(const TStringList &Rows) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override;
    void SetItemIndex(int Index) override;

    int rowCount(const QModelIndex &Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

private:
    TStringList FRows;
    QItemSelectionModel *FSelection;
};
