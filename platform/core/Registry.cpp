#include "platform/core/Registry.h"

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

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

// How the current user's keys sit in the store. A key path becomes a
// group: each name case-folded, with "%", "/", "!" and "=" written as "%25",
// "%2F", "%21" and "%3D", the names joined by "/". Each group holds its
// key's name as it was created (the key exists when it has one) and its
// values, each under its encoded name and holding its text: its name as
// written, the separator U+001F, its type, ":" and its data. An entry of a
// group is a value's encoded name or the marker "!" for the key's name,
// which no encoded name can be.
//
// The file has one section per key, "[Software\Zentavo\Plenvo\1.0]", and one
// line "Name=type:data" per value; the root's values come before the first
// section. In names and data "%", CR and LF are written as "%25", "%0D" and
// "%0A", and "=" and "[" in names as "%3D" and "%5B". Anything else in the
// file (lines of other programs, values of unknown types, damaged key paths)
// is skipped when read; a file larger than MaxFileSize, or one that is no
// regular file, reads as empty. Whatever the store writes reads back: a
// change that would make the file larger than that is refused.
namespace {

// A key path deeper than MaxKeyDepth, or with a name longer than
// MaxKeyNameLength, is damaged: its section in the file is skipped, and it
// cannot be opened or created.
constexpr qsizetype MaxKeyDepth = 32;
constexpr qsizetype MaxKeyNameLength = 256;

const QString KeyMarker = QStringLiteral("!");
const QChar NameSeparator = QChar(0x1F);

const QString IntegerType = QStringLiteral("int");
const QString StringType = QStringLiteral("str");
const QString BoolType = QStringLiteral("bool");
const QString BinaryType = QStringLiteral("bin");

QString EncodeName(QString Name)
{
    QString Encoded = std::move(Name).toCaseFolded();
    Encoded.replace(u'%', QStringLiteral("%25"));
    Encoded.replace(u'/', QStringLiteral("%2F"));
    Encoded.replace(u'!', QStringLiteral("%21"));
    Encoded.replace(u'=', QStringLiteral("%3D"));
    return Encoded;
}

// The group of a key path; no value for a path with an empty name in it, or
// one too deep, with too long a name or with the separator in a name.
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
    if (Names.size() > MaxKeyDepth)
        return std::nullopt;
    for (QString &Name : Names) {
        if (Name.isEmpty() || Name.size() > MaxKeyNameLength || Name.contains(NameSeparator))
            return std::nullopt;
        Name = EncodeName(Name);
    }
    return Names.join(u'/');
}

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

// The most read of the file at all.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

bool Escaped(QChar C, bool InName)
{
    return C == u'%' || C == u'\r' || C == u'\n' || (InName && (C == u'=' || C == u'['));
}

void AppendEscaped(QString &Out, QStringView Text, bool InName)
{
    const auto Plain = [InName](QChar C) { return !Escaped(C, InName); };
    if (std::all_of(Text.begin(), Text.end(), Plain)) {
        Out += Text;
        return;
    }
    for (const QChar C : Text) {
        if (C == u'%')
            Out += QLatin1StringView("%25");
        else if (C == u'\r')
            Out += QLatin1StringView("%0D");
        else if (C == u'\n')
            Out += QLatin1StringView("%0A");
        else if (InName && C == u'=')
            Out += QLatin1StringView("%3D");
        else if (InName && C == u'[')
            Out += QLatin1StringView("%5B");
        else
            Out += C;
    }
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

std::optional<QString> UnescapeText(QString &&Text)
{
    if (!Text.contains(u'%'))
        return std::move(Text);
    return UnescapeText(QStringView(Text));
}

qsizetype IndexOf(QByteArrayView Bytes, char C, qsizetype From)
{
    const auto Found = std::find(Bytes.begin() + From, Bytes.end(), C);
    return Found == Bytes.end() ? -1 : Found - Bytes.begin();
}

// The bytes that AppendEscaped gives for Text, in UTF-8.
qsizetype EscapedSize(QStringView Text, bool InName)
{
    qsizetype Size = 0;
    for (const QChar C : Text) {
        if (Escaped(C, InName))
            Size += 3;
        else if (C.unicode() < 0x80)
            Size += 1;
        else if (C.unicode() < 0x800 || C.isSurrogate())
            Size += 2;
        else
            Size += 3;
    }
    return Size;
}

bool KnownType(QLatin1StringView Type)
{
    return Type == IntegerType || Type == StringType || Type == BoolType || Type == BinaryType;
}

bool IsValueName(QStringView Name)
{
    return !Name.contains(NameSeparator);
}

bool IsKeyName(const QString &Name)
{
    return !Name.isEmpty() && !Name.contains(u'\\') && IsValueName(Name);
}

bool IsKeyPath(const QStringList &Names)
{
    return Names.size() <= MaxKeyDepth && std::all_of(Names.begin(), Names.end(), [](const QString &Name) {
               return IsKeyName(Name) && Name.size() <= MaxKeyNameLength;
           });
}

// One group: its key's name as created, when the key exists, and its values
// by encoded name. Values without their key are changes of this process
// waiting while another process has deleted the key; they do not reach the
// file.
struct TGroup {
    std::optional<QString> Name;
    std::map<QString, QString> Values;
};

// The groups by path; the root's path is empty.
using TGroups = std::map<QString, TGroup>;

// The group of a section line, with its keys that are new to Groups when
// they fit the budget left; none for a damaged section or one beyond the
// budget. Every key read has its parents.
TGroup *SectionGroup(TGroups &Groups, QByteArrayView Text, qsizetype &KeyBudget)
{
    if (Text.count('\\') >= MaxKeyDepth)
        return nullptr;
    const QString Line = QString::fromUtf8(Text);
    const std::optional<QString> Path = UnescapeText(QStringView(Line).mid(1, Line.size() - 2));
    if (!Path || Path->isEmpty())
        return nullptr;
    const QStringList Names = Path->split(u'\\');
    if (!IsKeyPath(Names))
        return nullptr;
    QStringList Encoded;
    for (const QString &Name : Names)
        Encoded.append(EncodeName(Name));
    const QString Group = Encoded.join(u'/');
    const auto KeyOf = [&Groups](const QString &Path) {
        const auto Found = Groups.find(Path);
        return Found != Groups.end() && Found->second.Name ? &Found->second : nullptr;
    };
    if (TGroup *Known = KeyOf(Group))
        return Known;
    // The new keys, from the deepest up to the first that is known. Each is
    // charged the section line the store writes for it: the line up to the
    // end of its name, closed by "]" and the line break.
    std::vector<std::pair<QString, qsizetype>> New;
    qsizetype Cost = 0;
    qsizetype GroupEnd = Group.size();
    qsizetype LineEnd = Text.size() - 1;
    for (qsizetype Level = Names.size() - 1; Level >= 0; --Level) {
        QString Parent = Group.left(GroupEnd);
        if (KeyOf(Parent))
            break;
        Cost += LineEnd + 2;
        New.emplace_back(std::move(Parent), Level);
        GroupEnd -= Encoded[Level].size() + 1;
        LineEnd = Text.lastIndexOf('\\', LineEnd - 1);
    }
    if (Cost > KeyBudget)
        return nullptr;
    KeyBudget -= Cost;
    for (auto &[Parent, Level] : New)
        Groups[std::move(Parent)].Name = Names[Level];
    return &Groups[Group];
}

TGroups ParseFile(const QByteArray &Bytes)
{
    TGroups Groups;
    // A key takes its path in memory, as long as its section line. A file
    // that this store wrote has a line of its own for each key: charged that
    // line, its keys take no more than the file's size. Deep keys of new
    // names in every section would take many times more.
    qsizetype KeyBudget = Bytes.size() + 65536;
    // Values before the first section belong to the root.
    TGroup *Group = &Groups[QString()];
    qsizetype Begin = 0;
    while (Begin < Bytes.size()) {
        qsizetype End = Bytes.indexOf('\n', Begin);
        if (End < 0)
            End = Bytes.size();
        QByteArrayView Text(Bytes.constData() + Begin, End - Begin);
        Begin = End + 1;
        while (Text.endsWith('\r'))
            Text.chop(1);
        if (Text.startsWith('[') && Text.endsWith(']')) {
            Group = SectionGroup(Groups, Text, KeyBudget);
            continue;
        }
        // "=" and ":" are single bytes in UTF-8, never part of another
        // character.
        const qsizetype Equals = IndexOf(Text, '=', 0);
        const qsizetype Colon = IndexOf(Text, ':', Equals + 1);
        if (!Group || Equals < 0 || Colon < 0
            || !KnownType(QLatin1StringView(Text.sliced(Equals + 1, Colon - Equals - 1))))
            continue;
        // A line without escapes is its value's text but for the separator.
        QString Value;
        qsizetype NameLength = 0;
        if (!Text.contains('%')) {
            Value = QString::fromUtf8(Text);
            NameLength = Value.indexOf(u'=');
            Value[NameLength] = NameSeparator;
        } else {
            const std::optional<QString> Name = UnescapeText(QString::fromUtf8(Text.first(Equals)));
            const std::optional<QString> Data = UnescapeText(QString::fromUtf8(Text.sliced(Colon + 1)));
            if (!Name || !Data)
                continue;
            Value = *Name % NameSeparator % QLatin1StringView(Text.sliced(Equals + 1, Colon - Equals)) % *Data;
            NameLength = Name->size();
        }
        const QStringView Name = QStringView(Value).first(NameLength);
        if (!IsValueName(Name))
            continue;
        // The file lists the values of a key in order: each goes in at the
        // end.
        Group->Values.insert_or_assign(Group->Values.end(), EncodeName(Name.toString()), std::move(Value));
    }
    if (Groups[QString()].Values.empty())
        Groups.erase(QString());
    return Groups;
}

// The bytes of a value's line in the file.
qsizetype LineSize(const QString &Value)
{
    const qsizetype Separator = Value.indexOf(NameSeparator);
    return EscapedSize(QStringView(Value).left(Separator), true) + EscapedSize(QStringView(Value).mid(Separator), false)
        + 1;
}

QByteArray FileText(const TGroups &Groups)
{
    qsizetype Size = 0;
    for (const auto &[Path, Group] : Groups) {
        Size += Path.size() + 4;
        for (const auto &[Entry, Text] : Group.Values)
            Size += Text.size() + 2;
    }
    QString Out;
    Out.reserve(Size);
    const auto AppendValues = [&Out](const TGroup &Group) {
        for (const auto &[Entry, Text] : Group.Values) {
            const qsizetype Separator = Text.indexOf(NameSeparator);
            const qsizetype Colon = Text.indexOf(u':', Separator + 1);
            if (Separator < 0 || Colon < Separator)
                continue;
            AppendEscaped(Out, QStringView(Text).left(Separator), true);
            Out += u'=';
            Out += QStringView(Text).mid(Separator + 1, Colon - Separator);
            AppendEscaped(Out, QStringView(Text).mid(Colon + 1), false);
            Out += u'\n';
        }
    };
    // The root's values come first; a key's section shows the names of it
    // and its parents as they were created.
    if (const auto Root = Groups.find(QString()); Root != Groups.end())
        AppendValues(Root->second);
    for (const auto &[Path, Group] : Groups) {
        if (!Group.Name)
            continue;
        if (!Out.isEmpty())
            Out += u'\n';
        Out += u'[';
        for (qsizetype Begin = 0; Begin < Path.size();) {
            qsizetype End = Path.indexOf(u'/', Begin);
            if (End < 0)
                End = Path.size();
            const auto Parent = Groups.find(Path.left(End));
            if (Begin > 0)
                Out += u'\\';
            AppendEscaped(Out,
                          Parent != Groups.end() && Parent->second.Name ? QStringView(*Parent->second.Name)
                                                                        : QStringView(Path).mid(Begin, End - Begin),
                          false);
            Begin = End + 1;
        }
        Out += QLatin1StringView("]\n");
        AppendValues(Group);
    }
    return Out.toUtf8();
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

// The current user's file as this process knows it, shared by every
// registry object: read once, and again only when the file has changed on
// disk since it was last read or written (another process wrote it). The
// changes not yet written are kept apart, so that a file read again keeps
// them.
class TStore {
public:
    static TStore &Instance()
    {
        static TStore Store;
        const QString FileName = TRegistry::FileName();
        if (Store.FFileName != FileName) {
            Store.FFileName = FileName;
            Store.FLoaded = false;
            Store.FPending.clear();
        }
        Store.Refresh();
        return Store;
    }

    bool Contains(const QString &Group, const QString &Entry) const { return Find(Group, Entry) != nullptr; }
    std::optional<QString> Value(const QString &Group, const QString &Entry) const
    {
        const QString *Text = Find(Group, Entry);
        return Text ? std::optional<QString>(*Text) : std::nullopt;
    }
    // The entries of Group and of all its subkeys, the key's own marker
    // among them.
    std::vector<std::pair<QString, QString>> EntriesBelow(const QString &Group) const
    {
        std::vector<std::pair<QString, QString>> Result;
        const auto Add = [&Result](const QString &Path, const TGroup &Entries) {
            if (Entries.Name)
                Result.emplace_back(Path, KeyMarker);
            for (const auto &[Entry, Text] : Entries.Values)
                Result.emplace_back(Path, Entry);
        };
        if (const auto Found = FGroups.find(Group); Found != FGroups.end())
            Add(Found->first, Found->second);
        const QString Prefix = Group + u'/';
        for (auto It = FGroups.lower_bound(Prefix); It != FGroups.end() && It->first.startsWith(Prefix); ++It)
            Add(It->first, It->second);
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
            if (const QString *Old = Find(C.Group, C.Entry))
                Size -= LineSize(*Old);
            if (C.Text)
                Size += LineSize(*C.Text);
        }
        if (Size > MaxFileSize)
            return false;
        std::vector<TChange> Before;
        std::vector<std::pair<TPendingEntry, std::optional<std::optional<QString>>>> PendingBefore;
        for (const TChange &C : Changes) {
            Before.push_back({C.Group, C.Entry, Value(C.Group, C.Entry)});
            const TPendingEntry Entry(C.Group, C.Entry);
            const auto Pending = FPending.find(Entry);
            PendingBefore.emplace_back(
                Entry,
                Pending == FPending.end() ? std::nullopt : std::optional<std::optional<QString>>(Pending->second));
            Apply(FGroups, C);
            FPending.insert_or_assign(Entry, C.Text);
        }
        if (FDeferred && QCoreApplication::instance()) {
            FTextSize = Size;
            QueueFlush();
            return true;
        }
        if (Write())
            return true;
        for (auto It = Before.rbegin(); It != Before.rend(); ++It)
            Apply(FGroups, *It);
        for (auto It = PendingBefore.rbegin(); It != PendingBefore.rend(); ++It) {
            if (It->second)
                FPending.insert_or_assign(It->first, *It->second);
            else
                FPending.erase(It->first);
        }
        return false;
    }

    // Writes what is pending; what cannot be written stays pending.
    bool Flush()
    {
        if (FPending.empty())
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
    // A pending change's group and entry.
    using TPendingEntry = std::pair<QString, QString>;

    TStore() = default;

    const QString *Find(const QString &Group, const QString &Entry) const
    {
        const auto Found = FGroups.find(Group);
        if (Found == FGroups.end())
            return nullptr;
        const TGroup &Entries = Found->second;
        if (Entry == KeyMarker)
            return Entries.Name ? &*Entries.Name : nullptr;
        const auto Value = Entries.Values.find(Entry);
        return Value == Entries.Values.end() ? nullptr : &Value->second;
    }

    static void Apply(TGroups &Groups, const TChange &Change)
    {
        if (Change.Text) {
            TGroup &Entries = Groups[Change.Group];
            if (Change.Entry == KeyMarker)
                Entries.Name = *Change.Text;
            else
                Entries.Values.insert_or_assign(Change.Entry, *Change.Text);
            return;
        }
        const auto Found = Groups.find(Change.Group);
        if (Found == Groups.end())
            return;
        TGroup &Entries = Found->second;
        if (Change.Entry == KeyMarker)
            Entries.Name.reset();
        else
            Entries.Values.erase(Change.Entry);
        if (!Entries.Name && Entries.Values.empty())
            Groups.erase(Found);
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
        const std::optional<QByteArray> Bytes = ReadRegularFile(FFileName, MaxFileSize);
        FGroups = Bytes ? ParseFile(*Bytes) : TGroups();
        FTextSize = Bytes ? Bytes->size() : 0;
        for (const auto &[Entry, Text] : FPending)
            Apply(FGroups, {Entry.first, Entry.second, Text});
    }

    // The file names the user's data file: only its owner may reach it. A
    // file larger than can be read is not written.
    bool Write()
    {
        const QByteArray Text = FileText(FGroups);
        if (Text.size() > MaxFileSize)
            return false;
        MakePrivateFolder();
        QSaveFile File(FFileName);
        File.setDirectWriteFallback(false);
        if (!File.open(QIODevice::WriteOnly) || File.write(Text) != Text.size() || !File.commit())
            return false;
        QFile::setPermissions(FFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        FPending.clear();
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
    TGroups FGroups;
    std::map<TPendingEntry, std::optional<QString>> FPending;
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
