#pragma once

#include "data/ListModel.h"
#include "data/RowList.h"

// The entry list as a list model: it holds the entries of its rows and reads
// what a row shows from its entry when the row is drawn.
class TEntryListModel : public TListModel, public TEntryRowList {
    Q_OBJECT

public:
    // The row's entry (TThemeItem *) as a quintptr.
    static constexpr int EntryRole = Qt::UserRole;

    explicit TEntryListModel(QObject *Parent = nullptr);

    // The entry of a row of this model; none for any other index.
    TThemeItem *EntryAt(const QModelIndex &Index) const;

    const TEntryRows &Entries() const override { return FEntries; }
    void SetEntries(TEntryRows Entries) override;
    void DeleteRow(int Index) override;
    int ItemIndex() const override { return TListModel::ItemIndex(); }
    void SetItemIndex(int Index) override { TListModel::SetItemIndex(Index); }

    // The entry's name as the row's text.
    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

protected:
    int RowCount() const override { return TEntryRowList::Count(); }

private:
    TEntryRows FEntries;
};
