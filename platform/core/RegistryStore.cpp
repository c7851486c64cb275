/*
 * Keeps the current user's settings as the entries last read from the file plus this process's own
 * changes, consulted together on each lookup and written back as one whole file. Instance rereads
 * the file whenever its stat stamp moves, dropping the changes the file already holds. Change
 * checks the size limit and records the changes, then writes them at once or, when deferred, from
 * a zero-time timer and at the application's end. FileText merges the sorted read tables with the
 * sorted change map, Write saves the result through QSaveFile, and a file that cannot be read is
 * moved aside or left alone while FOnReadFailure is told.
 */
#include "platform/core/RegistryStore.h"

#include "platform/core/FileMove.h"
#include "platform/core/NotedFileName.h"
#include "platform/core/Registry.h"
#include "platform/core/RegistryReader.h"
#include "platform/core/SystemErrorText.h"
#include "platform/core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace RegistryStore {

using RegistryEntries::TFileEntries;
using RegistryEntries::TTextPool;
using RegistryFormat::AppendEscaped;
using RegistryFormat::AppendLine;
using RegistryFormat::KeyMarker;
using RegistryFormat::LineSize;
using RegistryFormat::MaxFileSize;
using RegistryReader::ParseFile;

namespace {

// Why a file could not be read, for the user.
QString UnreadReason(const TUnreadFile &Why)
{
    if (Why.Kind == TUnreadFile::TooLarge) {
        const QLocale German(QLocale::German);
        return QStringLiteral("Sie ist %1 groß, Plenvo liest höchstens %2.")
            .arg(German.formattedDataSize(Why.Size, 1, QLocale::DataSizeTraditionalFormat),
                 German.formattedDataSize(MaxFileSize, 0, QLocale::DataSizeTraditionalFormat));
    }
    // Missing permission is told in words rather than as the system's text.
    if (Why.Error == EACCES || Why.Error == EPERM)
        return QStringLiteral("Plenvo hat nicht das Recht, sie zu lesen.");
    return QStringLiteral("Das System meldet: %1.").arg(SystemErrorText(Why.Error));
}

// The first lines of the message about a file that could not be read.
QString UnreadHead(const QString &FileName, const TUnreadFile &Why)
{
    return QStringLiteral("Plenvo kann seine Einstellungsdatei \"%1\" %2nicht lesen. %3\n\n")
        .arg(QDir::toNativeSeparators(FileName),
             Why.Kind == TUnreadFile::Passing ? QStringLiteral("gerade ") : QString(), UnreadReason(Why));
}

// What becomes of a file that could not be read and stays where it is.
const QString KeptForSession = QStringLiteral("Sie bleibt unverändert. Plenvo beginnt mit neuen Einstellungen, "
                                              "die es bis zum Beenden behält, aber nicht in sie speichert.");

// Moves FileName to the first name beside it that no file has, marked with
// Note: "Plenvo (Note).ini", "Plenvo (Note 2).ini" and so on; a file that
// takes that name meanwhile makes way for the next. The new name; empty
// when it cannot be moved.
QString MoveBeside(const QString &FileName, const QString &Note)
{
    // Only EEXIST goes on to the next number; any other error gives up.
    for (int Number = 1;; ++Number) {
        const QString Name = NotedFileName(FileName, Note, Number);
        const int Error = MoveToNewName(FileName, Name);
        if (Error == 0)
            return Name;
        if (Error != EEXIST)
            return QString();
    }
}

}  // namespace

TFileStamp TFileStamp::Of(const QString &FileName)
{
    // stat follows symbolic links; a path it cannot reach gives a stamp with Exists false, unequal
    // to any existing file's stamp.
    TFileStamp Stamp;
    struct stat Info;
    if (::stat(QFile::encodeName(FileName).constData(), &Info) != 0)
        return Stamp;
    Stamp.Exists = true;
    Stamp.Device = Info.st_dev;
    Stamp.Inode = Info.st_ino;
    Stamp.Size = Info.st_size;
    Stamp.Mode = Info.st_mode;
    // Times to the nanosecond catch a rewrite of the same size, and device and inode catch a file
    // replaced by rename.
    Stamp.Modified = Info.st_mtim;
    Stamp.Changed = Info.st_ctim;
    return Stamp;
}

bool TFileStamp::operator==(const TFileStamp &Other) const
{
    const auto Same = [](const timespec &A, const timespec &B) {
        return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
    };
    return Exists == Other.Exists && Device == Other.Device && Inode == Other.Inode && Size == Other.Size
        && Mode == Other.Mode && Same(Modified, Other.Modified) && Same(Changed, Other.Changed);
}

TStore &TStore::Instance()
{
    static TStore Store;
    const QString FileName = TRegistry::FileName();
    // A different file name drops the old file's state, its unwritten changes too, so Refresh
    // loads the new file as at start; every call refreshes.
    if (Store.FFileName != FileName) {
        Store.FFileName = FileName;
        Store.FLoaded = false;
        Store.FEntries = TFileEntries();
        Store.FTextSize = 0;
        Store.FChanges.clear();
        Store.FUnreadAtStart = false;
        Store.FReadAgain = false;
    }
    Store.Refresh();
    return Store;
}

std::optional<QString> TStore::Value(QStringView Group, QStringView Entry) const
{
    const std::optional<QStringView> Text = Find(Group, Entry);
    // The view is copied because it points into the pool or the change map, which Refresh or
    // Change may replace.
    return Text ? std::optional<QString>(Text->toString()) : std::nullopt;
}

std::vector<TEntry> TStore::EntriesBelow(const QString &Group) const
{
    std::vector<TEntry> Result;
    // The slash keeps a sibling such as "ab" out of the keys below "a".
    const QString Prefix = Group + u'/';
    const TTextPool &Pool = FEntries.Text;
    const auto AddRead = [this, &Result](QStringView Path, QStringView Entry) {
        // Changed entries come from the change map below instead, and only while they have text,
        // so none appears twice and a deleted one not at all.
        if (!FChanges.contains(std::pair(Path, Entry)))
            Result.emplace_back(Path.toString(), Entry.toString());
    };
    // The group's own entries, then those of its subkeys: other paths
    // may come between ("a-b" between "a" and "a/b").
    if (FEntries.Name(Group))
        AddRead(Group, KeyMarker);
    for (auto Key = FEntries.KeyFrom(Prefix); Key != FEntries.Keys.end() && Pool.View(Key->Path).startsWith(Prefix);
         ++Key)
        AddRead(Pool.View(Key->Path), KeyMarker);
    for (auto Value = FEntries.ValueFrom(Group); Value != FEntries.Values.end() && Pool.View(Value->Group) == Group;
         ++Value)
        AddRead(Group, Pool.View(Value->Entry));
    for (auto Value = FEntries.ValueFrom(Prefix);
         Value != FEntries.Values.end() && Pool.View(Value->Group).startsWith(Prefix); ++Value)
        AddRead(Pool.View(Value->Group), Pool.View(Value->Entry));
    // lower_bound with an empty entry finds a group's first change, since the map is ordered by
    // group, then by entry.
    for (auto Change = FChanges.lower_bound(std::pair(QStringView(Group), QStringView()));
         Change != FChanges.end() && Change->first.first == Group; ++Change)
        if (Change->second.Text)
            Result.push_back(Change->first);
    for (auto Change = FChanges.lower_bound(std::pair(QStringView(Prefix), QStringView()));
         Change != FChanges.end() && Change->first.first.startsWith(Prefix); ++Change)
        if (Change->second.Text)
            Result.push_back(Change->first);
    return Result;
}

bool TStore::Change(const std::vector<TChange> &Changes)
{
    // Starts from the file's size, or from the size reckoned at the last deferred change, and adds
    // each new line less the line it replaces. A section is bounded rather than counted: three
    // bytes for each character of the group, plus '[', "]\n" and the blank line before it, so
    // group "a/b" adds 13.
    qsizetype Size = FTextSize;
    for (const TChange &C : Changes) {
        if (C.Entry == KeyMarker) {
            // No name of the section takes more than three bytes a
            // character of the group.
            if (C.Text)
                Size += 3 * C.Group.size() + 4;
            continue;
        }
        if (const std::optional<QStringView> Old = Find(C.Group, C.Entry))
            Size -= LineSize(*Old);
        if (C.Text)
            Size += LineSize(*C.Text);
    }
    if (Size > MaxFileSize)
        return false;
    // What each change replaces among this process's changes.
    std::vector<std::pair<TEntry, std::optional<TChanged>>> Before;
    // The earlier state of each entry is kept so that a failed write can put it back.
    for (const TChange &C : Changes) {
        TEntry Entry(C.Group, C.Entry);
        const auto Found = FChanges.find(Entry);
        Before.emplace_back(Entry, Found == FChanges.end() ? std::nullopt : std::optional(Found->second));
        FChanges.insert_or_assign(std::move(Entry), TChanged{C.Text});
    }
    // Deferring needs an application object for the timer; without one the change is written at
    // once. The size reckoned so far is kept for the next change's check.
    if (FDeferred && QCoreApplication::instance()) {
        FTextSize = Size;
        QueueFlush();
        return true;
    }
    if (Write())
        return true;
    // Undone in reverse order, so an entry changed twice in the list returns to its state before
    // the first change.
    for (auto It = Before.rbegin(); It != Before.rend(); ++It) {
        if (It->second)
            FChanges.insert_or_assign(It->first, *It->second);
        else
            FChanges.erase(It->first);
    }
    return false;
}

bool TStore::Flush()
{
    // Refreshing first takes in what another process wrote meanwhile instead of writing over it,
    // and Refresh keeps the pending changes.
    if (std::none_of(FChanges.begin(), FChanges.end(), [](const auto &Change) { return Change.second.Pending; }))
        return true;
    Refresh();
    return Write();
}

void TStore::SetDeferred(bool Deferred)
{
    // The post routine is added only once, however often deferring is turned on.
    if (Deferred && !FFlushAtEnd) {
        // The application object's end is the last turn of its event
        // loop: what is still pending is written then.
        qAddPostRoutine([] { Instance().Flush(); });
        FFlushAtEnd = true;
    }
    FDeferred = Deferred;
    if (!Deferred)
        Flush();
}

std::optional<QStringView> TStore::Find(QStringView Group, QStringView Entry) const
{
    // This process's change wins over the file; a change without text is a deletion and hides the
    // file's entry.
    if (const auto Changed = FChanges.find(std::pair(Group, Entry)); Changed != FChanges.end())
        return Changed->second.Text ? std::optional<QStringView>(*Changed->second.Text) : std::nullopt;
    return Entry == KeyMarker ? FEntries.Name(Group) : FEntries.Value(Group, Entry);
}

void TStore::Refresh()
{
    // A file unread at start stays unread for the whole session, so it is never written over.
    if (FUnreadAtStart)
        return;
    const TFileStamp Stamp = TFileStamp::Of(FFileName);
    // The file is read only when the stamp moved or when a passing failure asked for another try.
    if (FLoaded && Stamp == FStamp && !FReadAgain)
        return;
    const bool AtStart = !FLoaded;
    // The stamp is taken before the file is read: a change made while it
    // is read makes it be read again next time, never go unseen.
    FStamp = Stamp;
    FLoaded = true;
    TUnreadFile Why;
    const std::optional<QByteArray> Bytes = ReadRegularFile(FFileName, MaxFileSize, &Why);
    // A passing failure keeps the entries read before, and all changes, as they are.
    if (!Bytes && Why.Kind == TUnreadFile::Passing) {
        KeepUnreadForNow(Why, AtStart);
        return;
    }
    FReadAgain = false;
    // The entries read before are let go before the new bytes are parsed,
    // so that no two files' entries take memory at once.
    FEntries = TFileEntries();
    FUnread = false;
    if (Bytes)
        FEntries = ParseFile(*Bytes);
    else if (Why.Kind == TUnreadFile::TooLarge || Why.Kind == TUnreadFile::Failed)
        KeepUnread(Why, AtStart);
    // An unread file counts as empty for the size check.
    FTextSize = Bytes ? Bytes->size() : 0;
    // The file holds what this process wrote, or what another process
    // wrote after it; what this process has not written yet stays.
    std::erase_if(FChanges, [](const auto &Change) { return !Change.second.Pending; });
}

void TStore::KeepUnread(const TUnreadFile &Why, bool AtStart)
{
    // Moved aside, the file keeps its content while the store starts a new one.
    const QString Kept = MoveBeside(
        FFileName, Why.Kind == TUnreadFile::TooLarge ? QStringLiteral("zu groß") : QStringLiteral("nicht lesbar"));
    // A file that cannot be moved blocks writing; at start, that lasts the whole session.
    if (Kept.isEmpty()) {
        FUnread = true;
        FUnreadAtStart = AtStart;
        Tell(UnreadHead(FFileName, Why) + KeptForSession);
        return;
    }
    // The stamp is taken again, now of a name with no file, so the move itself causes no reread.
    FStamp = TFileStamp::Of(FFileName);
    Tell(UnreadHead(FFileName, Why)
         + QStringLiteral("Damit nichts aus ihr verloren geht, ist sie unverändert unter \"%1\" "
                          "aufbewahrt. Plenvo beginnt mit neuen Einstellungen.")
               .arg(QDir::toNativeSeparators(Kept)));
}

void TStore::KeepUnreadForNow(const TUnreadFile &Why, bool AtStart)
{
    FUnread = true;
    // At start there is nothing read to go on with, so the session runs on new settings and never
    // writes.
    if (AtStart) {
        FUnreadAtStart = true;
        Tell(UnreadHead(FFileName, Why) + KeptForSession + QStringLiteral(" Beim nächsten Start liest es sie wieder."));
        return;
    }
    // Only the first of a run of passing failures is told; FReadAgain stays set until a read
    // succeeds or fails in another way.
    if (!FReadAgain)
        Tell(UnreadHead(FFileName, Why)
             + QStringLiteral("Sie bleibt unverändert. Plenvo arbeitet mit den Einstellungen weiter, die es "
                              "zuletzt aus ihr gelesen hat, und speichert Änderungen erst wieder in sie, wenn "
                              "es sie wieder lesen kann."));
    FReadAgain = true;
}

void TStore::Tell(const QString &Failure)
{
    if (!FReadFailure.isEmpty())
        FReadFailure += QStringLiteral("\n\n");
    FReadFailure += Failure;
    if (FOnReadFailure)
        FOnReadFailure();
}

QByteArray TStore::FileText() const
{
    // Written in the order the reader takes: root values first, then each key's section and its
    // values in path order.
    QString Out;
    Out.reserve(FTextSize);
    const TTextPool &Pool = FEntries.Text;
    auto Value = FEntries.Values.begin();
    auto Change = FChanges.begin();
    // Passes the values of the group of Path, read and changed, and
    // appends them where Append.
    const auto AppendValues = [&](QStringView Path, bool Append) {
        for (;;) {
            const bool Read = Value != FEntries.Values.end() && Pool.View(Value->Group) == Path;
            const bool Changed = Change != FChanges.end() && Change->first.first == Path;
            if (!Read && !Changed)
                return;
            // At the same entry the change replaces the read one. Example: read "a" and "c" with a
            // change to "b" give a, b, c.
            const int Order = !Read ? -1
                : !Changed          ? 1
                                    : QStringView(Change->first.second).compare(Pool.View(Value->Entry));
            std::optional<QStringView> Text;
            if (Order <= 0) {
                // A marker change names a key, not a value, and a change without text is a
                // deletion, so neither writes a line.
                if (Change->first.second != KeyMarker && Change->second.Text)
                    Text = *Change->second.Text;
                ++Change;
                if (Order == 0)
                    ++Value;
            } else {
                Text = Pool.View(Value->Text);
                ++Value;
            }
            if (Text && Append)
                AppendLine(Out, *Text);
        }
    };
    AppendValues(QStringView(), true);
    auto Key = FEntries.Keys.begin();
    while (Key != FEntries.Keys.end() || Change != FChanges.end()) {
        // Path is the lesser of the next read key and the next changed group, so keys that exist
        // only as changes also get their place.
        QStringView Path = Change != FChanges.end() ? QStringView(Change->first.first) : QStringView();
        if (Key != FEntries.Keys.end() && (Change == FChanges.end() || Pool.View(Key->Path) <= Path))
            Path = Pool.View(Key->Path);
        if (Key != FEntries.Keys.end() && Pool.View(Key->Path) == Path)
            ++Key;
        // Only a key with a name, read or changed, gets a section.
        const std::optional<QStringView> Name = Find(Path, KeyMarker);
        if (Name) {
            if (!Out.isEmpty())
                Out += u'\n';
            Out += u'[';
            for (qsizetype Begin = 0; Begin < Path.size();) {
                qsizetype End = Path.indexOf(u'/', Begin);
                if (End < 0)
                    End = Path.size();
                // Each level shows its own key's name as created, or the group's encoded text
                // where that key has no name.
                const std::optional<QStringView> Parent = End < Path.size() ? Find(Path.first(End), KeyMarker) : Name;
                if (Begin > 0)
                    Out += u'\\';
                AppendEscaped(Out, Parent ? *Parent : Path.sliced(Begin, End - Begin), false);
                Begin = End + 1;
            }
            Out += QLatin1StringView("]\n");
        }
        // Values of a key without a name are passed over unwritten, which keeps both cursors
        // moving.
        AppendValues(Path, Name.has_value());
    }
    // A file that begins with U+FEFF would lose it as a byte-order mark:
    // it gets one before it.
    if (Out.startsWith(QChar(0xFEFF)))
        Out.prepend(QChar(0xFEFF));
    return Out.toUtf8();
}

bool TStore::Write()
{
    const QByteArray Text = FileText();
    // Nothing is written while the file is unread, and never a file too large to read back.
    if (FUnread || Text.size() > MaxFileSize)
        return false;
    MakePrivateFolder();
    QSaveFile File(FFileName);
    // Without the fallback, QSaveFile fails rather than write the file in place, so the file is
    // never left half written.
    File.setDirectWriteFallback(false);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.commit())
        return false;
    QFile::setPermissions(FFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Only a committed write marks the changes as written, so the next Refresh may drop them.
    for (auto &[Entry, Changed] : FChanges)
        Changed.Pending = false;
    FStamp = TFileStamp::Of(FFileName);
    FTextSize = Text.size();
    return true;
}

void TStore::MakePrivateFolder() const
{
    QFileInfo Folder(QFileInfo(FFileName).path());
    if (!Folder.isDir()) {
        QDir().mkpath(Folder.absoluteFilePath());
        Folder.refresh();
    }
    // The folder is made owner-only, but a symbolic link is left alone so that whatever it points
    // to keeps its permissions.
    if (Folder.isDir() && !Folder.isSymLink())
        QFile::setPermissions(Folder.absoluteFilePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TStore::QueueFlush()
{
    // At most one flush is queued at a time; the zero-time timer runs it on the next turn of the
    // event loop, so the changes of one turn are written together.
    if (FFlushQueued)
        return;
    FFlushQueued = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        TStore &Store = Instance();
        Store.FFlushQueued = false;
        Store.Flush();
    });
}

}  // namespace RegistryStore
