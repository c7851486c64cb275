#include "data/PendingBody.h"

#include <utility>

namespace {

struct TPending {
    TThemeItem *Item = nullptr;
    std::function<void(TThemeItem *)> Store;
};

TPending Pending;

}  // namespace

void SetPendingBody(TThemeItem *Item, std::function<void(TThemeItem *Item)> Store)
{
    if (Pending.Item != Item)
        StorePendingBody();
    Pending.Item = Item;
    Pending.Store = std::move(Store);
}

TThemeItem *PendingBodyEntry()
{
    return Pending.Item;
}

void StorePendingBody()
{
    TPending taken = std::exchange(Pending, TPending());
    if (taken.Item && taken.Store)
        taken.Store(taken.Item);
}

void ForgetPendingBody(const TThemeItem *Item)
{
    if (Item && Pending.Item == Item)
        Pending = TPending();
}
