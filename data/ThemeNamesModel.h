#pragma once

#include "data/RowListModel.h"

class TThemeItems;

// The theme list as a model: the rows that TThemeItems::GetThemeNames
// fills, each theme with its number of entries.
class TThemeNamesModel : public TRowListModel {
    Q_OBJECT

public:
    // The number of entries of the row's theme (int); none for "Alle" in
    // row 0 and for a theme that the entry list does not count.
    static constexpr int CountRole = Qt::UserRole + 1;

    explicit TThemeNamesModel(QObject *Parent = nullptr);

    // The entry list whose counts the rows show; none shows no counts.
    void SetThemeItems(const TThemeItems *Items) { FItems = Items; }

    QVariant data(const QModelIndex &Index, int Role = Qt::DisplayRole) const override;

private:
    const TThemeItems *FItems = nullptr;
};
