/*
 * Implements the to-do entry: where its memory comes from, the shared order counter, value setters
 * that notify, and reading and writing the body across its three places. Entries made with new
 * take fixed-size places from one process-wide pool, guarded by a mutex and sized ahead by
 * Reserve. Setters of the theme and the incoming date also advance the order revision before
 * raising OnChange. Body reads first try to store a body pending in the editor, then read the
 * working copy at FPosition or the body file.
 */
#include "data/ThemeItem.h"

#include "data/BodyStorage.h"
#include "data/DataConst.h"
#include "data/PendingBody.h"
#include "data/WorkingCopy.h"
#include "platform/core/Exceptions.h"
#include "platform/core/HugePages.h"
#include "platform/core/TempFile.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

int Today()
{
    return static_cast<int>(QDate::currentDate().toJulianDay() - DayZeroJulian);
}

namespace {

// Relaxed ordering is enough: readers only compare the number with one they kept earlier, and no
// other data is published through it.
std::atomic<quint64> OrderRevision{0};

// Fixed-size places for entries, handed out from blocks and taken back into
// a free list. Blocks start at huge pages, so that a file's thousands of
// entries fault in a few pages; they are kept for the entries made later.
class TEntryPool {
public:
    // FSize rounds Size up to a multiple of Align, e.g. Size 100 with Align 8 gives 104, so every
    // place in a block stays aligned.
    TEntryPool(std::size_t Size, std::size_t Align) : FSize((Size + Align - 1) / Align * Align) { }

    void *Take()
    {
        const std::lock_guard lock(FMutex);
        // Places given back are reused first, the one given back last coming out first.
        if (FFree) {
            TFree *place = FFree;
            FFree = place->Next;
            --FFreeCount;
            return place;
        }
        // When the current block is used up a new one is made; the old block is never freed, and
        // its places return through Give into the free list.
        if (FUsed == FPlaces) {
            // A block is a huge page, or as large as Reserve asked for.
            const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
            // With no reservation the block is one huge page; otherwise it is FReserved places
            // rounded up to whole pages, e.g. 10000 places of 512 bytes with 4096-byte pages give
            // 5120000 bytes, if that exceeds HugePageSize.
            const std::size_t bytes = std::max(HugePageSize, (FReserved * FSize + page - 1) / page * page);
            FBlock = static_cast<std::byte *>(AllocateHugeBlock(bytes));
            FPlaces = bytes / FSize;
            FUsed = 0;
            // The reservation is met by this block, so the following one is sized normally again.
            FReserved = 0;
        }
        return FBlock + FSize * FUsed++;
    }

    void Give(void *Place)
    {
        const std::lock_guard lock(FMutex);
        // The freed place itself holds the link to the previous free place, so the free list needs
        // no storage of its own.
        FFree = new (Place) TFree{FFree};
        ++FFreeCount;
    }

    // The next block made holds at least the Count places not free yet.
    void Reserve(std::size_t Count)
    {
        const std::lock_guard lock(FMutex);
        // Places still available are the free list plus the untouched rest of the block, e.g.
        // Count 1000 with 200 free and 300 unused leaves 500 to reserve; nothing is allocated
        // until Take needs a block.
        const std::size_t free = FFreeCount + (FPlaces - FUsed);
        FReserved = Count > free ? Count - free : 0;
    }

private:
    struct TFree {
        TFree *Next;
    };

    std::size_t FSize;
    std::mutex FMutex;
    std::byte *FBlock = nullptr;
    std::size_t FPlaces = 0;
    std::size_t FUsed = 0;
    std::size_t FReserved = 0;
    TFree *FFree = nullptr;
    std::size_t FFreeCount = 0;
};

TEntryPool &EntryPool()
{
    // The pool is never destroyed, so entries deleted at any point of program exit can still give
    // their places back.
    static TEntryPool *pool = new TEntryPool(sizeof(TThemeItem), alignof(TThemeItem));
    return *pool;
}

}  // namespace

quint64 EntryOrderRevision()
{
    return OrderRevision.load(std::memory_order_relaxed);
}

void EntryOrderChanged()
{
    OrderRevision.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- TThemeItem

void TThemeItem::Reserve(int Count)
{
    // A negative count becomes 0, which cancels any earlier reservation.
    EntryPool().Reserve(std::size_t(std::max(Count, 0)));
}

void *TThemeItem::operator new(std::size_t Size)
{
    // Any other size, as for a derived class, cannot fit a pool place and goes to the global
    // allocator.
    return Size == sizeof(TThemeItem) ? EntryPool().Take() : ::operator new(Size);
}

void TThemeItem::operator delete(void *Item, std::size_t Size)
{
    // The sized delete receives the same size new did, so each place returns to where it came
    // from.
    if (Size == sizeof(TThemeItem))
        EntryPool().Give(Item);
    else
        ::operator delete(Item);
}

TThemeItem::TThemeItem()
    : TThemeItem(Today())
{
}

TThemeItem::TThemeItem(int AInDate)
    : FInDate(AInDate)
{
    List.SetCaseSensitive(true);
    // Changes to the document list are reported as changes of the entry.
    List.OnChange = [this](TObject *) { Change(); };
}

TThemeItem::TThemeItem(TStored &&Stored)
    : TThemeItem(Stored.InDate)
{
    // The read name stays packed and FName empty; Name() reads the packed one until SetName
    // replaces it.
    FPackedName = std::move(Stored.Name);
    FTheme = std::move(Stored.Theme);
    FColor = Stored.Color;
    FInfo = Stored.Info;
    FState = Stored.State;
    FPriority = Stored.Priority;
    FRating = Stored.Rating;
    FOutDate = Stored.OutDate;
    FPosition = Stored.Position;
}

TThemeItem::~TThemeItem()
{
    ForgetPendingBody(this);
    if (!FRichFile.isEmpty())
        QFile::remove(FRichFile);
}

void TThemeItem::Change()
{
    if (OnChange)
        OnChange(this);
}

void TThemeItem::Assign(int &Field, int Value)
{
    if (Field == Value)
        return;
    Field = Value;
    Change();
}

QString TThemeItem::Name() const
{
    // While a packed name is present it wins; SetName clears it, so FName is current from then on.
    return FPackedName.Count() > 0 ? FPackedName.At(0) : FName;
}

void TThemeItem::SetName(const QString &Value)
{
    // Comparing through Name() keeps an assignment equal to the packed name from raising OnChange.
    if (Name() == Value)
        return;
    FPackedName = TPackedStrings();
    FName = Value;
    Change();
}

void TThemeItem::SetTheme(const QString &Value)
{
    if (FTheme == Value)
        return;
    FTheme = Value;
    // The revision is advanced before OnChange, so handlers already see any earlier order as
    // outdated.
    EntryOrderChanged();
    Change();
}

void TThemeItem::SetColor(TColor Value)
{
    Assign(FColor, Value);
}

void TThemeItem::SetInfo(int Value)
{
    Assign(FInfo, Value);
}

void TThemeItem::SetState(int Value)
{
    Assign(FState, Value);
}

void TThemeItem::SetPriority(int Value)
{
    Assign(FPriority, Value);
}

void TThemeItem::SetRating(int Value)
{
    Assign(FRating, Value);
}

void TThemeItem::SetInDate(int Value)
{
    if (FInDate == Value)
        return;
    FInDate = Value;
    EntryOrderChanged();
    Change();
}

void TThemeItem::SetOutDate(int Value)
{
    if (FOutDate == Value)
        return;
    FOutDate = Value;
    // Clears bit 0 of the flags, the alarm-given mark.
    FFlags &= ~1;
    Change();
}

bool TThemeItem::BodyStillPending() const
{
    // Avoids a store attempt when nothing is pending for this entry.
    if (!BodyPending(this))
        return false;
    // Only Exception is caught; other exceptions reach the caller.
    try {
        StorePendingBody(this);
    } catch (const Exception &) {
        // The body stays pending; the save that needs it stored reports it.
    }
    // Asked again because a store that succeeded is no longer pending.
    return BodyPending(this);
}

qint64 TThemeItem::Position() const
{
    // While the body is pending, the working copy's body is outdated, so no position is given.
    return BodyStillPending() ? -1 : FPosition;
}

const QString &TThemeItem::RichFile() const
{
    // Unlike Position, a failing store is not caught here and its exception reaches the caller.
    StorePendingBody(this);
    return FRichFile;
}

QString TThemeItem::RichText() const
{
    if (BodyStillPending())
        return WithCrLfLines(PendingBodyText(this));
    QString text;
    // FPosition is above -1 only while the loaded body is unchanged, since SetRichText resets it;
    // so the working copy comes before the body file.
    if (FPosition > -1)
        ReadBodyFromBackup(WorkingCopyName(), text, FPosition);
    else if (!FRichFile.isEmpty() && QFileInfo(FRichFile).isFile())
        text = LoadTextFromFile(FRichFile);
    return text;
}

void TThemeItem::SetRichText(const QString &Value)
{
    // An existing body file is overwritten in place; otherwise a new temporary name is made.
    const bool reuse = !FRichFile.isEmpty() && QFileInfo(FRichFile).isFile();
    const QString file = reuse ? FRichFile : CreateTempFileName();
    // When reusing, the guard gets no name, so a failed save deletes only a file made by this
    // call.
    TTempFileGuard guard(reuse ? QString() : file);
    TBodyFileHold hold = SaveHeldTextToFile(file, Value);
    guard.Keep();
    FRichFile = file;
    // The members change only after the save succeeded, so a throw leaves the entry untouched.
    FRichHold = std::move(hold);
    FPosition = -1;
    Change();
}
