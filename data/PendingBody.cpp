#include "data/PendingBody.h"

#include "platform/core/Exceptions.h"

#include <QList>

#include <exception>
#include <utility>

namespace {

struct TPending {
    TThemeItem *Item = nullptr;
    TBodySource Body;
    TBodyStore Store;
    // Counts the replacements, so that a store knows whether the body it
    // wrote is still the one pending.
    quint64 Version = 0;
    bool Storing = false;
};

// In the order in which the entries' bodies became pending.
QList<TPending> Pending;
quint64 LastVersion = 0;

TPending *Find(const TThemeItem *Item)
{
    for (TPending &Entry : Pending)
        if (Entry.Item == Item)
            return &Entry;
    return nullptr;
}

void Remove(const TThemeItem *Item)
{
    Pending.removeIf([Item](const TPending &Entry) { return Entry.Item == Item; });
}

// Stores Item's pending body. A store that fails keeps the text it was
// given, so that the body no longer depends on where it came from (the
// editor may show another entry next). A body being stored already, further
// up the stack, is left to that store.
void StoreOne(const TThemeItem *Item)
{
    TPending *Entry = Find(Item);
    if (!Entry || Entry->Storing)
        return;
    Entry->Storing = true;
    const quint64 Version = Entry->Version;
    const TBodyStore Store = Entry->Store;
    QString Body;
    try {
        Body = Entry->Body();
        Store(Entry->Item, Body);
    } catch (...) {
        if (TPending *Kept = Find(Item)) {
            Kept->Storing = false;
            if (Kept->Version == Version)
                Kept->Body = [Body] { return Body; };
        }
        throw;
    }
    if (TPending *Stored = Find(Item)) {
        Stored->Storing = false;
        if (Stored->Version == Version)
            Remove(Item);
    }
}

// Stores the bodies of Items; the first error is raised after all were tried.
void StoreAll(const QList<const TThemeItem *> &Items)
{
    std::exception_ptr First;
    for (const TThemeItem *Item : Items) {
        try {
            StoreOne(Item);
        } catch (const Exception &) {
            if (!First)
                First = std::current_exception();
        }
    }
    if (First)
        std::rethrow_exception(First);
}

QList<const TThemeItem *> PendingItems(const TThemeItem *Except = nullptr)
{
    QList<const TThemeItem *> Items;
    for (const TPending &Entry : Pending)
        if (Entry.Item != Except)
            Items.append(Entry.Item);
    return Items;
}

}  // namespace

void SetPendingBody(TThemeItem *Item, TBodySource Body, TBodyStore Store)
{
    if (TPending *Entry = Find(Item)) {
        Entry->Body = std::move(Body);
        Entry->Store = std::move(Store);
        Entry->Version = ++LastVersion;
        return;
    }
    try {
        StoreAll(PendingItems(Item));
    } catch (const Exception &) {
        // They stay pending; the next store reports them.
    }
    Pending.append(TPending{Item, std::move(Body), std::move(Store), ++LastVersion, false});
}

TThemeItem *PendingBodyEntry()
{
    return Pending.isEmpty() ? nullptr : Pending.last().Item;
}

bool BodyPending(const TThemeItem *Item)
{
    return Item && Find(Item) != nullptr;
}

QString PendingBodyText(const TThemeItem *Item)
{
    const TPending *Entry = Item ? Find(Item) : nullptr;
    return Entry ? Entry->Body() : QString();
}

void StorePendingBody()
{
    StoreAll(PendingItems());
}

void StorePendingBody(const TThemeItem *Item)
{
    if (Item)
        StoreOne(Item);
}

void ForgetPendingBody(const TThemeItem *Item)
{
    if (Item)
        Remove(Item);
}
