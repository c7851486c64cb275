#include "platform/core/Registry.h"

#include "platform/core/RegistryFormat.h"
#include "platform/core/RegistryReader.h"
#include "platform/core/RegistryMachine.h"
#include "platform/core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringBuilder>
#include <QStringList>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using RegistryFormat::AppendEscaped;
using RegistryFormat::AppendLine;
using RegistryFormat::BinaryType;
using RegistryFormat::BoolType;
using RegistryFormat::EncodeName;
using RegistryFormat::GroupOf;
using RegistryFormat::IntegerType;
using RegistryFormat::IsKeyPath;
using RegistryFormat::IsValueName;
using RegistryFormat::KeyMarker;
using RegistryFormat::LineSize;
using RegistryFormat::MaxFileSize;
using RegistryFormat::MaxKeyDepth;
using RegistryFormat::MaxKeyNameLength;
using RegistryFormat::NameSeparator;
using RegistryFormat::StringType;
using RegistryFormat::UnescapeText;

using RegistryMachine::MachineKeyExists;
using RegistryMachine::MachineValue;

using RegistryEntries::TFileEntries;
using RegistryEntries::TTextPool;
using RegistryReader::ParseFile;

namespace {

QString Child(const QString &Group, const QString &Entry)
{
    return Group.isEmpty() ? Entry : Group + u'/' + Entry;
}

// An integer or Boolean value as a number; Booleans are 0 or 1.
std::optional<int> IntegerOf(const QString &Type, const QString &Data)
{
    if (Type == BoolType)
        return Data == u"1" ? 1 : 0;
    bool Ok = false;
    const int Number = Data.toInt(&Ok);
    if (Type != IntegerType || !Ok)
        return std::nullopt;
    return Number;
}

// What stat tells of the file: it is read again only when this changes.
struct TFileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    mode_t Mode = 0;
    timespec Modified{};
    timespec Changed{};

    static TFileStamp Of(const QString &FileName)
    {
        TFileStamp Stamp;
        struct stat Info;
        if (::stat(QFile::encodeName(FileName).constData(), &Info) != 0)
            return Stamp;
        Stamp.Exists = true;
        Stamp.Device = Info.st_dev;
        Stamp.Inode = Info.st_ino;
        Stamp.Size = Info.st_size;
        Stamp.Mode = Info.st_mode;
        Stamp.Modified = Info.st_mtim;
        Stamp.Changed = Info.st_ctim;
        return Stamp;
    }

    bool operator==(const TFileStamp &Other) const
    {
        const auto Same = [](const timespec &A, const timespec &B) {
            return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
        };
        return Exists == Other.Exists && Device == Other.Device && Inode == Other.Inode && Size == Other.Size
            && Mode == Other.Mode && Same(Modified, Other.Modified) && Same(Changed, Other.Changed);
    }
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
// disk since it was last read or written (another process wrote it). The
// entries read are kept as read, and this process's changes apart from
// them, so that a file read again keeps those not yet written.
class TStore {
public:
    static TStore &Instance()
    {
        static TStore Store;
        const QString FileName = TRegistry::FileName();
        if (Store.FFileName != FileName) {
            Store.FFileName = FileName;
            Store.FLoaded = false;
            Store.FChanges.clear();
        }
        Store.Refresh();
        return Store;
    }

    bool Contains(QStringView Group, QStringView Entry) const { return Find(Group, Entry).has_value(); }
    std::optional<QString> Value(QStringView Group, QStringView Entry) const
    {
        const std::optional<QStringView> Text = Find(Group, Entry);
        return Text ? std::optional<QString>(Text->toString()) : std::nullopt;
    }
    // The entries of Group and of all its subkeys, the key's own marker
    // among them.
    std::vector<TEntry> EntriesBelow(const QString &Group) const
    {
        std::vector<TEntry> Result;
        const QString Prefix = Group + u'/';
        const TTextPool &Pool = FEntries.Text;
        const auto AddRead = [this, &Result](QStringView Path, QStringView Entry) {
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

    // Applies Changes and writes them: at once, or with the other writes of
    // this turn of the event loop when writes are deferred. A change that
    // cannot be written at once, or that would make the file larger than
    // it may be read, is undone and fails.
    bool Change(const std::vector<TChange> &Changes)
    {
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
        for (const TChange &C : Changes) {
            TEntry Entry(C.Group, C.Entry);
            const auto Found = FChanges.find(Entry);
            Before.emplace_back(Entry, Found == FChanges.end() ? std::nullopt : std::optional(Found->second));
            FChanges.insert_or_assign(std::move(Entry), TChanged{C.Text});
        }
        if (FDeferred && QCoreApplication::instance()) {
            FTextSize = Size;
            QueueFlush();
            return true;
        }
        if (Write())
            return true;
        for (auto It = Before.rbegin(); It != Before.rend(); ++It) {
            if (It->second)
                FChanges.insert_or_assign(It->first, *It->second);
            else
                FChanges.erase(It->first);
        }
        return false;
    }

    // Writes what is pending; what cannot be written stays pending.
    bool Flush()
    {
        if (std::none_of(FChanges.begin(), FChanges.end(), [](const auto &Change) { return Change.second.Pending; }))
            return true;
        Refresh();
        return Write();
    }

    bool Deferred() const { return FDeferred; }
    void SetDeferred(bool Deferred)
    {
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

private:
    TStore() = default;

    // An entry's text: this process's change, else the entry read.
    std::optional<QStringView> Find(QStringView Group, QStringView Entry) const
    {
        if (const auto Changed = FChanges.find(std::pair(Group, Entry)); Changed != FChanges.end())
            return Changed->second.Text ? std::optional<QStringView>(*Changed->second.Text) : std::nullopt;
        return Entry == KeyMarker ? FEntries.Name(Group) : FEntries.Value(Group, Entry);
    }

    void Refresh()
    {
        const TFileStamp Stamp = TFileStamp::Of(FFileName);
        if (FLoaded && Stamp == FStamp)
            return;
        // The stamp is taken before the file is read: a change made while it
        // is read makes it be read again next time, never go unseen.
        FStamp = Stamp;
        FLoaded = true;
        // The entries read before are let go first, so that two files never
        // take memory at once.
        FEntries = TFileEntries();
        const std::optional<QByteArray> Bytes = ReadRegularFile(FFileName, MaxFileSize);
        if (Bytes)
            FEntries = ParseFile(*Bytes);
        FTextSize = Bytes ? Bytes->size() : 0;
        // The file holds what this process wrote, or what another process
        // wrote after it; what this process has not written yet stays.
        std::erase_if(FChanges, [](const auto &Change) { return !Change.second.Pending; });
    }

    // The file's text: the entries read with this process's changes, the
    // root's values first, then a section for each key with its values, in
    // the order of their paths and names. A key's section shows the names
    // of it and its parents as they were created. Values without their key
    // are changes of this process waiting while another process has deleted
    // the key; they do not reach the file.
    QByteArray FileText() const
    {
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
                const int Order = !Read ? -1
                    : !Changed          ? 1
                                        : QStringView(Change->first.second).compare(Pool.View(Value->Entry));
                std::optional<QStringView> Text;
                if (Order <= 0) {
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
            QStringView Path = Change != FChanges.end() ? QStringView(Change->first.first) : QStringView();
            if (Key != FEntries.Keys.end() && (Change == FChanges.end() || Pool.View(Key->Path) <= Path))
                Path = Pool.View(Key->Path);
            if (Key != FEntries.Keys.end() && Pool.View(Key->Path) == Path)
                ++Key;
            const std::optional<QStringView> Name = Find(Path, KeyMarker);
            if (Name) {
                if (!Out.isEmpty())
                    Out += u'\n';
                Out += u'[';
                for (qsizetype Begin = 0; Begin < Path.size();) {
                    qsizetype End = Path.indexOf(u'/', Begin);
                    if (End < 0)
                        End = Path.size();
                    const std::optional<QStringView> Parent = End < Path.size() ? Find(Path.first(End), KeyMarker)
                                                                                : Name;
                    if (Begin > 0)
                        Out += u'\\';
                    AppendEscaped(Out, Parent ? *Parent : Path.sliced(Begin, End - Begin), false);
                    Begin = End + 1;
                }
                Out += QLatin1StringView("]\n");
            }
            AppendValues(Path, Name.has_value());
        }
        // A file that begins with U+FEFF would lose it as a byte-order mark:
        // it gets one before it.
        if (Out.startsWith(QChar(0xFEFF)))
            Out.prepend(QChar(0xFEFF));
        return Out.toUtf8();
    }

    // The file names the user's data file: only its owner may reach it. A
    // file larger than can be read is not written.
    bool Write()
    {
        const QByteArray Text = FileText();
        if (Text.size() > MaxFileSize)
            return false;
        MakePrivateFolder();
        QSaveFile File(FFileName);
        File.setDirectWriteFallback(false);
        if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.commit())
            return false;
        QFile::setPermissions(FFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (auto &[Entry, Changed] : FChanges)
            Changed.Pending = false;
        FStamp = TFileStamp::Of(FFileName);
        FTextSize = Text.size();
        return true;
    }

    void MakePrivateFolder() const
    {
        QFileInfo Folder(QFileInfo(FFileName).path());
        if (!Folder.isDir()) {
            QDir().mkpath(Folder.absoluteFilePath());
            Folder.refresh();
        }
        if (Folder.isDir() && !Folder.isSymLink())
            QFile::setPermissions(Folder.absoluteFilePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void QueueFlush()
    {
        if (FFlushQueued)
            return;
        FFlushQueued = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
            TStore &Store = Instance();
            Store.FFlushQueued = false;
            Store.Flush();
        });
    }

    QString FFileName;
    TFileEntries FEntries;
    std::map<TEntry, TChanged, TEntryOrder> FChanges;
    TFileStamp FStamp;
    // The bytes of the file with this process's changes, as far as they
    // are known: those read or written, and what a change adds at most.
    qsizetype FTextSize = 0;
    bool FLoaded = false;
    bool FDeferred = false;
    bool FFlushQueued = false;
    bool FFlushAtEnd = false;
};

bool GroupExists(const TStore &Store, const QString &Group)
{
    return Group.isEmpty() || Store.Contains(Group, KeyMarker);
}

// Creates the missing keys of Group, each named as in Key.
bool CreateGroup(TStore &Store, const QString &Group, const QString &Key)
{
    std::vector<TChange> Changes;
    QString Path;
    const QStringList Given = Key.split(u'\\', Qt::SkipEmptyParts);
    const QStringList Encoded = Group.split(u'/');
    for (qsizetype I = 0; I < Encoded.size(); ++I) {
        Path = Child(Path, Encoded[I]);
        if (!Store.Contains(Path, KeyMarker))
            Changes.push_back({Path, KeyMarker, I < Given.size() ? Given[I] : Encoded[I]});
    }
    return Store.Change(Changes);
}

}  // namespace

TRegistry::TRegistry(TRootKey Root) : FRoot(Root) {}

TRegistry::~TRegistry() = default;

QString TRegistry::FileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Zentavo/Plenvo.ini");
}

bool TRegistry::OpenKey(const QString &Key, bool CanCreate)
{
    return Open(Key, CanCreate, false);
}

bool TRegistry::OpenKeyReadOnly(const QString &Key)
{
    return Open(Key, false, true);
}

bool TRegistry::Open(const QString &Key, bool CanCreate, bool ReadOnly)
{
    const std::optional<QString> Group = GroupOf(Key);
    if (!Group)
        return false;
    if (FRoot == TRootKey::LocalMachine) {
        if (!MachineKeyExists(*Group))
            return false;
    } else {
        TStore &Store = TStore::Instance();
        if (!GroupExists(Store, *Group) && !(CanCreate && CreateGroup(Store, *Group, Key)))
            return false;
    }
    FGroup = *Group;
    FCurrentPath = Key.startsWith(u'\\') ? Key.mid(1) : Key;
    FOpen = true;
    FReadOnly = ReadOnly || FRoot == TRootKey::LocalMachine;
    return true;
}

void TRegistry::CloseKey()
{
    FGroup.clear();
    FCurrentPath.clear();
    FOpen = false;
    FReadOnly = false;
}

bool TRegistry::KeyExists(const QString &Key) const
{
    const std::optional<QString> Group = GroupOf(Key);
    if (!Group)
        return false;
    if (FRoot == TRootKey::LocalMachine)
        return MachineKeyExists(*Group);
    return GroupExists(TStore::Instance(), *Group);
}

bool TRegistry::DeleteKey(const QString &Key)
{
    const std::optional<QString> Group = GroupOf(Key);
    if (FRoot == TRootKey::LocalMachine || !Group || Group->isEmpty())
        return false;
    TStore &Store = TStore::Instance();
    if (!GroupExists(Store, *Group))
        return false;
    std::vector<TChange> Changes;
    for (auto &[Path, Entry] : Store.EntriesBelow(*Group))
        Changes.push_back({std::move(Path), std::move(Entry), std::nullopt});
    return Store.Change(Changes);
}

bool TRegistry::ValueExists(const QString &Name) const
{
    return Stored(Name).has_value();
}

bool TRegistry::DeleteValue(const QString &Name)
{
    if (!FOpen || FReadOnly)
        return false;
    TStore &Store = TStore::Instance();
    const QString Entry = EncodeName(Name);
    if (!Store.Contains(FGroup, Entry))
        return false;
    return Store.Change({{FGroup, Entry, std::nullopt}});
}

std::optional<TRegistry::TStoredValue> TRegistry::Stored(const QString &Name) const
{
    if (!FOpen)
        return std::nullopt;
    if (FRoot == TRootKey::LocalMachine) {
        const std::optional<QString> Value = MachineValue(FGroup, Name);
        if (!Value)
            return std::nullopt;
        return TStoredValue{StringType, *Value};
    }
    const std::optional<QString> Entry = TStore::Instance().Value(FGroup, EncodeName(Name));
    if (!Entry)
        return std::nullopt;
    const QString &Text = *Entry;
    const qsizetype Separator = Text.indexOf(NameSeparator);
    const qsizetype Colon = Text.indexOf(u':', Separator + 1);
    if (Separator < 0 || Colon < 0)
        return std::nullopt;
    return TStoredValue{Text.mid(Separator + 1, Colon - Separator - 1), Text.mid(Colon + 1)};
}

std::optional<int> TRegistry::ReadInteger(const QString &Name) const
{
    const std::optional<TStoredValue> Value = Stored(Name);
    if (!Value)
        return std::nullopt;
    return IntegerOf(Value->Type, Value->Data);
}

std::optional<QString> TRegistry::ReadString(const QString &Name) const
{
    const std::optional<TStoredValue> Value = Stored(Name);
    if (!Value || Value->Type != StringType)
        return std::nullopt;
    return Value->Data;
}

std::optional<bool> TRegistry::ReadBool(const QString &Name) const
{
    const std::optional<TStoredValue> Value = Stored(Name);
    if (!Value)
        return std::nullopt;
    const std::optional<int> Number = IntegerOf(Value->Type, Value->Data);
    if (!Number)
        return std::nullopt;
    return *Number != 0;
}

std::optional<QByteArray> TRegistry::ReadBinaryData(const QString &Name) const
{
    const std::optional<TStoredValue> Value = Stored(Name);
    if (!Value || Value->Type != BinaryType)
        return std::nullopt;
    return QByteArray::fromHex(Value->Data.toLatin1());
}

// A write needs a key opened for writing that still exists: another
// registry object or process may have deleted it meanwhile, and a write
// must never bring a key into being. A name with the separator in it could
// not be read back.
bool TRegistry::Write(const QString &Name, const TStoredValue &Value)
{
    if (!FOpen || FReadOnly || !IsValueName(Name))
        return false;
    TStore &Store = TStore::Instance();
    if (!GroupExists(Store, FGroup))
        return false;
    return Store.Change({{FGroup, EncodeName(Name), Name + NameSeparator + Value.Type + u':' + Value.Data}});
}

bool TRegistry::WriteInteger(const QString &Name, int Value)
{
    return Write(Name, {IntegerType, QString::number(Value)});
}

bool TRegistry::WriteString(const QString &Name, const QString &Value)
{
    return Write(Name, {StringType, Value});
}

bool TRegistry::WriteBool(const QString &Name, bool Value)
{
    return Write(Name, {BoolType, Value ? QStringLiteral("1") : QStringLiteral("0")});
}

bool TRegistry::WriteBinaryData(const QString &Name, const QByteArray &Value)
{
    return Write(Name, {BinaryType, QString::fromLatin1(Value.toHex())});
}

bool TRegistry::DeferWrites()
{
    return TStore::Instance().Deferred();
}

void TRegistry::SetDeferWrites(bool Defer)
{
    TStore::Instance().SetDeferred(Defer);
}

bool TRegistry::Flush()
{
    return TStore::Instance().Flush();
}
