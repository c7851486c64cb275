#pragma once

#include "platform/core/RegistryEntries.h"
#include "platform/core/TextFile.h"

#include <QString>
#include <QStringView>

#include <sys/stat.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The current user's keys as the registry objects of a process share them.
namespace RegistryStore {

// What stat tells of the file: it is read again only when this changes.
struct TFileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    mode_t Mode = 0;
    timespec Modified{};
    timespec Changed{};

    // The stamp of FileName now.
    static TFileStamp Of(const QString &FileName);
    bool operator==(const TFileStamp &Other) const;
};

// A change of one entry of a group: its new text, or none to remove it.
struct TChange {
    QString Group;
    QString Entry;
    std::optional<QString> Text;
};

// An entry of a group: the group's path and the entry.
using TEntry = std::pair<QString, QString>;

// Orders entries by group, then entry; one may be given as views.
struct TEntryOrder {
    using is_transparent = void;
    template <typename TLeft, typename TRight> bool operator()(const TLeft &Left, const TRight &Right) const
    {
        const int Groups = QStringView(Left.first).compare(QStringView(Right.first));
        return Groups < 0 || (Groups == 0 && QStringView(Left.second) < QStringView(Right.second));
    }
};

// A change of this process since the file was read: the entry's text, or
// none where it was removed; pending until it is written.
struct TChanged {
    std::optional<QString> Text;
    bool Pending = true;
};

// The current user's file as this process knows it, shared by every
// registry object: read once, and again only when the file has changed on
// disk since it was last read or written (another process wrote it), or
// when the last read failed for a while only. The entries read are kept as
// read, and this process's changes apart from them, so that a file read
// again keeps those not yet written. A file that could not be read when the
// process first read it and stayed where it was is left alone until the
// process ends: the process goes by defaults, and its changes, which rest
// on them, would replace the user's settings.
class TStore {
public:
    // The store of the file that TRegistry::FileName names, read again
    // where it has changed.
    static TStore &Instance();

    bool Contains(QStringView Group, QStringView Entry) const { return Find(Group, Entry).has_value(); }
    std::optional<QString> Value(QStringView Group, QStringView Entry) const;
    // The entries of Group and of all its subkeys, the key's own marker
    // among them.
    std::vector<TEntry> EntriesBelow(const QString &Group) const;

    // Applies Changes and writes them: at once, or with the other writes of
    // this turn of the event loop when writes are deferred. A change that
    // cannot be written at once, or that would make the file larger than
    // it may be read, is undone and fails.
    bool Change(const std::vector<TChange> &Changes);

    // Writes what is pending; what cannot be written stays pending.
    bool Flush();

    bool Deferred() const { return FDeferred; }
    void SetDeferred(bool Deferred);

    // Why the file could not be read and what became of it, for the user;
    // given once, empty when there is nothing to tell.
    QString TakeReadFailure() { return std::exchange(FReadFailure, QString()); }
    // Called whenever a read failure comes to wait for TakeReadFailure,
    // from within the call that met it.
    void SetOnReadFailure(std::function<void()> Handler) { FOnReadFailure = std::move(Handler); }

private:
    TStore() = default;

    // An entry's text: this process's change, else the entry read.
    std::optional<QStringView> Find(QStringView Group, QStringView Entry) const;

    // Reads the file when it has not been read, has changed since or could
    // not be read for a while.
    void Refresh();

    // A file that could not be read is never written over: it moves to a
    // free name beside it that says why, or, where it cannot, stays as it
    // is and keeps this process's changes from being written while it is
    // there, and until the process ends where this is its first read
    // (AtStart). FReadFailure tells the user which.
    void KeepUnread(const TUnreadFile &Why, bool AtStart);

    // A file that could not be read for a while (no file handle or memory
    // to spare) stays as it is. After a first read it is read again at
    // every chance: the entries read before stay, and this process's
    // changes wait until the file reads again. At the first read (AtStart)
    // it is left alone until the process ends. The user is told once.
    void KeepUnreadForNow(const TUnreadFile &Why, bool AtStart);

    // Adds Failure to what the user is to be told.
    void Tell(const QString &Failure);

    // The file's text: the entries read with this process's changes, the
    // root's values first, then a section for each key with its values, in
    // the order of their paths and names. A key's section shows the names
    // of it and its parents as they were created. Values without their key
    // are changes of this process waiting while another process has deleted
    // the key; they do not reach the file.
    QByteArray FileText() const;

    // The file names the user's data file: only its owner may reach it. A
    // file larger than can be read is not written, nor one in the place of
    // a file that could not be read.
    bool Write();

    // Makes the file's folder where it is missing; only its owner may
    // reach it.
    void MakePrivateFolder() const;

    // Writes what is pending once the event loop next runs.
    void QueueFlush();

    QString FFileName;
    RegistryEntries::TFileEntries FEntries;
    std::map<TEntry, TChanged, TEntryOrder> FChanges;
    TFileStamp FStamp;
    // The bytes of the file with this process's changes, as far as they
    // are known: those read or written, and what a change adds at most.
    qsizetype FTextSize = 0;
    bool FLoaded = false;
    // The file at FFileName could not be read and stays there.
    bool FUnread = false;
    // The file could not be read when this process first read it, and
    // stayed: it is neither read nor written until the process ends.
    bool FUnreadAtStart = false;
    // The last read failed for a while only: the next refresh reads again.
    bool FReadAgain = false;
    QString FReadFailure;
    std::function<void()> FOnReadFailure;
    bool FDeferred = false;
    bool FFlushQueued = false;
    bool FFlushAtEnd = false;
};

}  // namespace RegistryStore
