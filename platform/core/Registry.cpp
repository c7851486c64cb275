#include "platform/core/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// How the current user's keys sit in the settings object. A key path
// becomes a settings group: each name case-folded, with "%", "/", "!" and
// "=" written as "%25", "%2F", "%21" and "%3D", the names joined by "/". A
// key exists when its group holds the marker entry "!", whose text is the
// key's name as it was created; a value is the entry "=" followed by its
// encoded name. An encoded name holds no "/", "!" or "=", so markers, values
// and subkeys cannot meet. A value's text is its name as written, the
// separator U+001F, its type, ":" and its data.
//
// The file itself is read and written by the format functions below, never
// by QSettings' own INI code (which decodes "@Variant(...)" values): one
// section per key, "[Software\Zentavo\Plenvo\1.0]", and one line
// "Name=type:data" per value; the root's values come before the first
// section. In names and data "%", CR and LF are written
// as "%25", "%0D" and "%0A", and "=" and "[" in names as "%3D" and "%5B".
// Anything else in the
// file (lines of other programs, values of unknown types, overlong lines)
// is skipped when read.
namespace {

const QString KeyMarker = QStringLiteral("!");
const QString ValuePrefix = QStringLiteral("=");
const QChar NameSeparator = QChar(0x1F);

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

// What a value may hold when read: a path is at most 4096 characters, so
// no string the program stores is longer; binary data is at most 64 KB.
constexpr qsizetype MaxStringLength = 4096;
constexpr qsizetype MaxBinaryLength = 2 * 65536;
// The longest line read from the file and the most read of it at all.
constexpr qsizetype MaxLineLength = 3 * MaxBinaryLength + 1024;
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

QString EscapeText(const QString &Text, bool InName)
{
    QString Result;
    Result.reserve(Text.size());
    for (const QChar C : Text) {
        if (C == u'%')
            Result += QStringLiteral("%25");
        else if (C == u'\r')
            Result += QStringLiteral("%0D");
        else if (C == u'\n')
            Result += QStringLiteral("%0A");
        else if (InName && C == u'=')
            Result += QStringLiteral("%3D");
        else if (InName && C == u'[')
            Result += QStringLiteral("%5B");
        else
            Result += C;
    }
    return Result;
}

// No value for a malformed escape.
std::optional<QString> UnescapeText(QStringView Text)
{
    QString Result;
    Result.reserve(Text.size());
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] != u'%') {
            Result += Text[I];
            continue;
        }
        const QStringView Code = Text.mid(I + 1, 2);
        if (Code == u"25")
            Result += u'%';
        else if (Code == u"0D" || Code == u"0d")
            Result += u'\r';
        else if (Code == u"0A" || Code == u"0a")
            Result += u'\n';
        else if (Code == u"3D" || Code == u"3d")
            Result += u'=';
        else if (Code == u"5B" || Code == u"5b")
            Result += u'[';
        else
            return std::nullopt;
        I += 2;
    }
    return Result;
}

bool KnownType(QStringView Type)
{
    return Type == IntegerType || Type == StringType || Type == BoolType || Type == BinaryType;
}

bool IsValueName(const QString &Name)
{
    return !Name.contains(NameSeparator);
}

bool IsKeyName(const QString &Name)
{
    return !Name.isEmpty() && !Name.contains(u'\\') && IsValueName(Name);
}

bool ReadFile(QIODevice &Device, QSettings::SettingsMap &Map)
{
    // Values before the first section belong to the root.
    QString Group;
    bool InKey = true;
    qint64 Read = 0;
    while (!Device.atEnd() && Read < MaxFileSize) {
        QByteArray Bytes = Device.readLine(MaxLineLength);
        Read += Bytes.size();
        if (!Bytes.endsWith('\n') && !Device.atEnd()) {
            // Overlong: skip the rest of it.
            while (!Device.atEnd() && !Bytes.endsWith('\n') && Read < MaxFileSize) {
                Bytes = Device.readLine(MaxLineLength);
                Read += Bytes.size();
            }
            continue;
        }
        QString Line = QString::fromUtf8(Bytes);
        while (Line.endsWith(u'\n') || Line.endsWith(u'\r'))
            Line.chop(1);
        if (Line.startsWith(u'[') && Line.endsWith(u']')) {
            InKey = false;
            const std::optional<QString> Path = UnescapeText(QStringView(Line).mid(1, Line.size() - 2));
            if (!Path || Path->isEmpty())
                continue;
            const QStringList Names = Path->split(u'\\');
            if (!std::all_of(Names.begin(), Names.end(), IsKeyName))
                continue;
            Group.clear();
            for (const QString &Name : Names) {
                Group = Child(Group, EncodeName(Name));
                const QString Marker = Child(Group, KeyMarker);
                if (!Map.contains(Marker))
                    Map.insert(Marker, Name);
            }
            InKey = true;
            continue;
        }
        const qsizetype Equals = Line.indexOf(u'=');
        const qsizetype Colon = Line.indexOf(u':', Equals + 1);
        if (!InKey || Equals < 0 || Colon < 0 || !KnownType(QStringView(Line).mid(Equals + 1, Colon - Equals - 1)))
            continue;
        const std::optional<QString> Name = UnescapeText(QStringView(Line).left(Equals));
        const std::optional<QString> Data = UnescapeText(QStringView(Line).mid(Colon + 1));
        if (!Name || !Data || !IsValueName(*Name))
            continue;
        Map.insert(Child(Group, ValuePrefix + EncodeName(*Name)),
                   *Name + NameSeparator + Line.mid(Equals + 1, Colon - Equals) + *Data);
    }
    return true;
}

bool WriteFile(QIODevice &Device, const QSettings::SettingsMap &Map)
{
    // The sections in the order of their groups; a key's section shows the
    // names of it and its parents as they were created.
    QMap<QString, QString> Names;
    QMap<QString, QStringList> Lines;
    for (auto It = Map.constBegin(); It != Map.constEnd(); ++It) {
        const QString &Entry = It.key();
        const qsizetype Slash = Entry.lastIndexOf(u'/');
        const QString Group = Slash < 0 ? QString() : Entry.left(Slash);
        const QString Last = Entry.mid(Slash + 1);
        const QString Text = It.value().toString();
        if (Last == KeyMarker) {
            Names.insert(Group, Text);
        } else if (Last.startsWith(ValuePrefix)) {
            const qsizetype Separator = Text.indexOf(NameSeparator);
            const qsizetype Colon = Text.indexOf(u':', Separator + 1);
            if (Separator >= 0 && Colon > Separator)
                Lines[Group].append(EscapeText(Text.left(Separator), true) + u'=' + Text.mid(Separator + 1, Colon - Separator)
                                    + EscapeText(Text.mid(Colon + 1), false));
        }
    }
    QByteArray Out;
    for (const QString &Line : Lines.value(QString()))
        Out += Line.toUtf8() + '\n';
    for (auto It = Names.constBegin(); It != Names.constEnd(); ++It) {
        QStringList Path;
        QString Group;
        for (const QString &Encoded : It.key().split(u'/')) {
            Group = Child(Group, Encoded);
            Path.append(EscapeText(Names.value(Group, Encoded), false));
        }
        if (!Out.isEmpty())
            Out += '\n';
        Out += '[' + Path.join(u'\\').toUtf8() + "]\n";
        for (const QString &Line : Lines.value(It.key()))
            Out += Line.toUtf8() + '\n';
    }
    return Device.write(Out) == Out.size();
}

QSettings::Format FileFormat()
{
    static const QSettings::Format Format = QSettings::registerFormat(QStringLiteral("ini"), ReadFile, WriteFile);
    return Format;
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
    TStore() : QSettings(TRegistry::FileName(), FileFormat()) {}

    // The file names the user's data file: only its owner may reach it.
    void Sync()
    {
        MakePrivateFolder();
        sync();
        QFile::setPermissions(fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

private:
    void MakePrivateFolder()
    {
        const QFileInfo Folder(QFileInfo(fileName()).path());
        if (!Folder.isDir())
            QDir().mkpath(Folder.absolutePath());
        if (Folder.isDir() && !Folder.isSymLink())
            QFile::setPermissions(Folder.absoluteFilePath(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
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
bool Commit(TStore &Store, const QStringList &Entries, const std::function<void()> &Change)
{
    std::vector<std::pair<QString, QVariant>> Before;
    for (const QString &Entry : Entries)
        Before.emplace_back(Entry, Store.value(Entry));
    Change();
    Store.Sync();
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

// Creates the missing keys of Group, each named as in Key.
bool CreateGroup(TStore &Store, const QString &Group, const QString &Key)
{
    QStringList Markers;
    QStringList Names;
    QString Path;
    const QStringList Given = Key.split(u'\\', Qt::SkipEmptyParts);
    const QStringList Encoded = Group.split(u'/');
    for (qsizetype I = 0; I < Encoded.size(); ++I) {
        Path = Child(Path, Encoded[I]);
        const QString Marker = Child(Path, KeyMarker);
        if (Store.contains(Marker))
            continue;
        Markers.append(Marker);
        Names.append(I < Given.size() ? Given[I] : Encoded[I]);
    }
    return Commit(Store, Markers, [&] {
        for (qsizetype I = 0; I < Markers.size(); ++I)
            Store.setValue(Markers[I], Names[I]);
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
    if (Entry.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString Text = Entry.toString();
    const qsizetype Separator = Text.indexOf(NameSeparator);
    const qsizetype Colon = Text.indexOf(u':', Separator + 1);
    if (Separator < 0 || Colon < 0)
        return std::nullopt;
    TStoredValue Value{Text.mid(Separator + 1, Colon - Separator - 1), Text.mid(Colon + 1)};
    const qsizetype Limit = Value.Type == BinaryType ? MaxBinaryLength : MaxStringLength;
    if (Value.Data.size() > Limit)
        return std::nullopt;
    return Value;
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
    return Commit(Store, {Entry}, [&] { Store.setValue(Entry, Name + NameSeparator + Value.Type + u':' + Value.Data); });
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
