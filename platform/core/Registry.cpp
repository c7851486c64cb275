/*
 * Implements TRegistry on a shared store of groups and entries: a key path becomes a group through
 * GroupOf, and a value name becomes an entry through EncodeName. Each entry's text carries the
 * name, a type and the data. The local machine root reads its answers from RegistryMachine and is
 * never written. The current user root goes through TStore::Instance(), so all objects share one
 * store. Open records the group that later reads and writes use.
 */
#include "platform/core/Registry.h"

#include "platform/core/RegistryFormat.h"
#include "platform/core/RegistryMachine.h"
#include "platform/core/RegistryStore.h"

#include <QStandardPaths>
#include <QStringList>

#include <utility>
#include <vector>

using RegistryFormat::BinaryType;
using RegistryFormat::BoolType;
using RegistryFormat::EncodeName;
using RegistryFormat::GroupOf;
using RegistryFormat::IntegerType;
using RegistryFormat::IsValueName;
using RegistryFormat::KeyMarker;
using RegistryFormat::NameSeparator;
using RegistryFormat::StringType;
using RegistryMachine::MachineKeyExists;
using RegistryMachine::MachineValue;
using RegistryStore::TChange;
using RegistryStore::TStore;

namespace {

QString Child(const QString &Group, const QString &Entry)
{
    return Group.isEmpty() ? Entry : Group + u'/' + Entry;
}

// An integer or Boolean value as a number; Booleans are 0 or 1.
std::optional<int> IntegerOf(const QString &Type, const QString &Data)
{
    // A Boolean counts as 1 only when its data is exactly "1"; any other text reads as 0, so a
    // Boolean always gives a number.
    if (Type == BoolType)
        return Data == u"1" ? 1 : 0;
    bool Ok = false;
    const int Number = Data.toInt(&Ok);
    // A type other than integer or Boolean, or text that toInt rejects such as "12a", gives no
    // number.
    if (Type != IntegerType || !Ok)
        return std::nullopt;
    return Number;
}

bool GroupExists(const TStore &Store, const QString &Group)
{
    // The empty group is the root, which always exists; any other group exists while it holds a
    // KeyMarker entry.
    return Group.isEmpty() || Store.Contains(Group, KeyMarker);
}

// Creates the missing keys of Group, each named as in Key.
bool CreateGroup(TStore &Store, const QString &Group, const QString &Key)
{
    std::vector<TChange> Changes;
    QString Path;
    // Given keeps the caller's spelling of each name, dropping empty parts so that a leading "\"
    // does not shift it against Encoded; where Given runs short, the encoded name is used.
    const QStringList Given = Key.split(u'\\', Qt::SkipEmptyParts);
    const QStringList Encoded = Group.split(u'/');
    for (qsizetype I = 0; I < Encoded.size(); ++I) {
        Path = Child(Path, Encoded[I]);
        // Each missing level, parents first, gets a KeyMarker entry holding its name. Levels that
        // already exist are left as they are, and all the new entries go to the store in one
        // Change.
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
        // A missing group is created only with CanCreate, and the open goes on only when
        // CreateGroup succeeds.
        if (!GroupExists(Store, *Group) && !(CanCreate && CreateGroup(Store, *Group, Key)))
            return false;
    }
    FGroup = *Group;
    // CurrentPath keeps the caller's spelling minus one leading "\"; a trailing "\" stays in it.
    FCurrentPath = Key.startsWith(u'\\') ? Key.mid(1) : Key;
    FOpen = true;
    // The local machine root always opens read-only, whatever the caller asked.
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
    // An invalid path, the empty group (the root) and any local machine key all fail here.
    if (FRoot == TRootKey::LocalMachine || !Group || Group->isEmpty())
        return false;
    TStore &Store = TStore::Instance();
    if (!GroupExists(Store, *Group))
        return false;
    std::vector<TChange> Changes;
    // Every entry that EntriesBelow lists becomes a removal (no new text), and all of them are
    // passed to the store in one Change.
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
        // Values on the local machine root always read as strings.
        return TStoredValue{StringType, *Value};
    }
    const std::optional<QString> Entry = TStore::Instance().Value(FGroup, EncodeName(Name));
    if (!Entry)
        return std::nullopt;
    const QString &Text = *Entry;
    // The entry text is the name, NameSeparator, the type, ':' and the data, as Write builds it.
    // Only the first ':' after the separator ends the type, so data such as "10:30" stays whole.
    // Text that lacks either mark reads as no value.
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
    // Binary data is kept as hex text, two digits for each byte, and is decoded back here.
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
    // The entry is found by EncodeName(Name), while its text keeps Name as the caller spelled it,
    // ahead of the type and data that Stored splits apart again.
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
    // The bytes become lowercase hex text, so 0x0A 0xFF is written as "0aff".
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

QString TRegistry::TakeReadFailure()
{
    return TStore::Instance().TakeReadFailure();
}

void TRegistry::SetOnReadFailure(std::function<void()> Handler)
{
    TStore::Instance().SetOnReadFailure(std::move(Handler));
}
