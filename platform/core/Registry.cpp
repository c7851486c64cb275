#include "platform/core/Registry.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <utility>
#include <vector>

// How the current user's keys sit in the INI file. A key path becomes a
// settings group: each name case-folded, with "%", "/", "!" and "=" written
// as "%25", "%2F", "%21" and "%3D", the names joined by "/". A key exists
// when its group holds the marker entry "!"; a value is the entry "="
// followed by its encoded name. An encoded name holds no "/", "!" or "=", so
// markers, values and subkeys cannot meet. A value is stored as its type,
// ":" and its data.
namespace {

const QString KeyMarker = QStringLiteral("!");
const QString ValuePrefix = QStringLiteral("=");

const QString IntegerType = QStringLiteral("int");
const QString StringType = QStringLiteral("str");
const QString BoolType = QStringLiteral("bool");
const QString BinaryType = QStringLiteral("bin");

QString EncodeName(const QString &Name)
{
    QString Encoded = Name.toCaseFolded();
    Encoded.replace(u'%', QStringLiteral("%25"));
    Encoded.replace(u'/', QStringLiteral("%2F"));
    Encoded.replace(u'!', QStringLiteral("%21"));
    Encoded.replace(u'=', QStringLiteral("%3D"));
    return Encoded;
}

// The group of a key path; no value for a path with an empty name in it.
std::optional<QString> GroupOf(const QString &Key)
{
    QString Path = Key;
    if (Path.startsWith(u'\\'))
        Path.remove(0, 1);
    if (Path.endsWith(u'\\'))
        Path.chop(1);
    if (Path.isEmpty())
        return QString();
    QStringList Names = Path.split(u'\\');
    for (QString &Name : Names) {
        if (Name.isEmpty())
            return std::nullopt;
        Name = EncodeName(Name);
    }
    return Names.join(u'/');
}

QString Child(const QString &Group, const QString &Entry)
{
    return Group.isEmpty() ? Entry : Group + u'/' + Entry;
}

QString ValueEntry(const QString &Group, const QString &Name)
{
    return Child(Group, ValuePrefix + EncodeName(Name));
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

// The user's full name from the password database (the part of the GECOS
// field before the first comma), else the login name.
QString RegisteredOwner()
{
    const passwd *Entry = getpwuid(getuid());
    if (!Entry)
        return qEnvironmentVariable("USER");
    const QString FullName = QString::fromUtf8(Entry->pw_gecos ? Entry->pw_gecos : "").section(u',', 0, 0).trimmed();
    return FullName.isEmpty() ? QString::fromUtf8(Entry->pw_name) : FullName;
}

struct TMachineKey {
    QString Path;
    std::vector<std::pair<QString, QString>> Values;
};

// The local machine's keys and their string values, as far as the program
// asks for them.
std::vector<TMachineKey> MachineKeys()
{
    const std::vector<std::pair<QString, QString>> Owner = {
        {QStringLiteral("RegisteredOwner"), RegisteredOwner()},
        {QStringLiteral("RegisteredOrganization"), QString()},
    };
    return {
        {QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
         {{QStringLiteral("Common AppData"), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)}}},
        {QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion"), Owner},
        {QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion"), Owner},
    };
}

bool MachineKeyExists(const QString &Group)
{
    if (Group.isEmpty())
        return true;
    for (const TMachineKey &Key : MachineKeys()) {
        const QString KeyGroup = *GroupOf(Key.Path);
        if (KeyGroup == Group || KeyGroup.startsWith(Group + u'/'))
            return true;
    }
    return false;
}

std::optional<QString> MachineValue(const QString &Group, const QString &Name)
{
    for (const TMachineKey &Key : MachineKeys()) {
        if (*GroupOf(Key.Path) != Group)
            continue;
        for (const auto &[ValueName, Value] : Key.Values)
            if (ValueName.compare(Name, Qt::CaseInsensitive) == 0)
                return Value;
    }
    return std::nullopt;
}

// The current user's file, read afresh where another object or process has
// changed it since.
class TStore : public QSettings {
public:
    TStore() : QSettings(TRegistry::FileName(), QSettings::IniFormat) {}
};

bool GroupExists(const QSettings &Store, const QString &Group)
{
    return Group.isEmpty() || Store.contains(Child(Group, KeyMarker));
}

// Applies Change, which touches only Entries, and writes it to the file. When
// the file cannot be written, Entries are put back as they were: the
// settings objects of a process share what they have read and changed of a
// file, so a change left behind would be seen by every registry object and
// written by the next change that succeeds.
bool Commit(QSettings &Store, const QStringList &Entries, const std::function<void()> &Change)
{
    std::vector<std::pair<QString, QVariant>> Before;
    for (const QString &Entry : Entries)
        Before.emplace_back(Entry, Store.value(Entry));
    Change();
    Store.sync();
    if (Store.status() == QSettings::NoError)
        return true;
    for (const auto &[Entry, Value] : Before) {
        if (Value.isValid())
            Store.setValue(Entry, Value);
        else
            Store.remove(Entry);
    }
    return false;
}

bool CreateGroup(QSettings &Store, const QString &Group)
{
    QStringList Markers;
    QString Path;
    for (const QString &Name : Group.split(u'/')) {
        Path = Child(Path, Name);
        Markers.append(Child(Path, KeyMarker));
    }
    return Commit(Store, Markers, [&] {
        for (const QString &Marker : Markers)
            Store.setValue(Marker, true);
    });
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
        TStore Store;
        if (!GroupExists(Store, *Group) && !(CanCreate && CreateGroup(Store, *Group)))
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
    return GroupExists(TStore(), *Group);
}

bool TRegistry::DeleteKey(const QString &Key)
{
    const std::optional<QString> Group = GroupOf(Key);
    if (FRoot == TRootKey::LocalMachine || !Group || Group->isEmpty())
        return false;
    TStore Store;
    if (!GroupExists(Store, *Group))
        return false;
    Store.beginGroup(*Group);
    QStringList Entries = Store.allKeys();
    Store.endGroup();
    for (QString &Entry : Entries)
        Entry = Child(*Group, Entry);
    return Commit(Store, Entries, [&] { Store.remove(*Group); });
}

bool TRegistry::ValueExists(const QString &Name) const
{
    return Stored(Name).has_value();
}

bool TRegistry::DeleteValue(const QString &Name)
{
    if (!FOpen || FReadOnly)
        return false;
    TStore Store;
    const QString Entry = ValueEntry(FGroup, Name);
    if (!Store.contains(Entry))
        return false;
    return Commit(Store, {Entry}, [&] { Store.remove(Entry); });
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
    const QVariant Entry = TStore().value(ValueEntry(FGroup, Name));
    if (!Entry.isValid())
        return std::nullopt;
    const QString Text = Entry.toString();
    const qsizetype Colon = Text.indexOf(u':');
    if (Colon < 0)
        return TStoredValue{QString(), Text};
    return TStoredValue{Text.left(Colon), Text.mid(Colon + 1)};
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
// must never bring a key into being.
bool TRegistry::Write(const QString &Name, const TStoredValue &Value)
{
    if (!FOpen || FReadOnly)
        return false;
    TStore Store;
    if (!GroupExists(Store, FGroup))
        return false;
    const QString Entry = ValueEntry(FGroup, Name);
    return Commit(Store, {Entry}, [&] { Store.setValue(Entry, Value.Type + u':' + Value.Data); });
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
