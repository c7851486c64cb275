#include "platform/core/RegistryReader.h"

#include <QHash>
#include <QStringBuilder>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace RegistryReader {

using RegistryEntries::TFileEntries;
using RegistryEntries::TKeyRecord;
using RegistryEntries::TSlice;
using RegistryEntries::TTextPool;
using RegistryEntries::TValueRecord;
using RegistryFormat::BinaryType;
using RegistryFormat::BoolType;
using RegistryFormat::EncodeName;
using RegistryFormat::IntegerType;
using RegistryFormat::IsKeyPath;
using RegistryFormat::IsValueName;
using RegistryFormat::MaxKeyDepth;
using RegistryFormat::NameSeparator;
using RegistryFormat::StringType;
using RegistryFormat::UnescapeText;

namespace {

qsizetype IndexOf(QByteArrayView Bytes, char C, qsizetype From)
{
    const auto Found = std::find(Bytes.begin() + From, Bytes.end(), C);
    return Found == Bytes.end() ? -1 : Found - Bytes.begin();
}

bool KnownType(QLatin1StringView Type)
{
    return Type == IntegerType || Type == StringType || Type == BoolType || Type == BinaryType;
}

bool IsSection(QByteArrayView Text)
{
    return Text.startsWith('[') && Text.endsWith(']');
}

// Where the "=" of a value's line is, and the ":" after its type; none for
// any other line. Both are single bytes in UTF-8, never part of another
// character.
std::optional<std::pair<qsizetype, qsizetype>> ValueLine(QByteArrayView Text)
{
    const qsizetype Equals = IndexOf(Text, '=', 0);
    const qsizetype Colon = IndexOf(Text, ':', Equals + 1);
    if (Equals < 0 || Colon < 0 || !KnownType(QLatin1StringView(Text.sliced(Equals + 1, Colon - Equals - 1))))
        return std::nullopt;
    return std::pair(Equals, Colon);
}

// Calls Line with each line of Bytes from Begin on, without its line break
// and the carriage returns before it.
template <typename TLine> void ForEachLine(const QByteArray &Bytes, qsizetype Begin, const TLine &Line)
{
    while (Begin < Bytes.size()) {
        qsizetype End = Bytes.indexOf('\n', Begin);
        if (End < 0)
            End = Bytes.size();
        QByteArrayView Text(Bytes.constData() + Begin, End - Begin);
        Begin = End + 1;
        while (Text.endsWith('\r'))
            Text.chop(1);
        Line(Text);
    }
}

// The keys of a file being read, found by their path: a table of their
// places among the keys, open addressing, a few bytes a key.
class TKeyIndex {
public:
    TKeyIndex(const TFileEntries &Entries, qsizetype Expected) : FEntries(Entries) { Resize(Expected); }

    // The place of the key of Path among the keys, or -1.
    qsizetype Find(QStringView Path) const
    {
        for (std::size_t Slot = qHash(Path, FSeed) & FMask; FSlots[Slot] != Empty; Slot = (Slot + 1) & FMask)
            if (FEntries.Text.View(FEntries.Keys[FSlots[Slot]].Path) == Path)
                return FSlots[Slot];
        return -1;
    }
    // Takes in the last of the keys.
    void AddLast()
    {
        if (2 * FEntries.Keys.size() > FSlots.size())
            Resize(qsizetype(FEntries.Keys.size()));
        else
            Insert(quint32(FEntries.Keys.size() - 1));
    }

private:
    static constexpr quint32 Empty = ~quint32(0);

    // At most half the slots are taken.
    void Resize(qsizetype Keys)
    {
        std::size_t Slots = 16;
        while (Slots < 2 * std::size_t(Keys))
            Slots *= 2;
        FSlots.assign(Slots, Empty);
        FMask = Slots - 1;
        for (std::size_t Key = 0; Key < FEntries.Keys.size(); ++Key)
            Insert(quint32(Key));
    }
    void Insert(quint32 Key)
    {
        std::size_t Slot = qHash(FEntries.Text.View(FEntries.Keys[Key].Path), FSeed) & FMask;
        while (FSlots[Slot] != Empty)
            Slot = (Slot + 1) & FMask;
        FSlots[Slot] = Key;
    }

    const TFileEntries &FEntries;
    // Seeded per process, so that no file can make its keys collide.
    const std::size_t FSeed = QHashSeed::globalSeed();
    std::vector<quint32> FSlots;
    std::size_t FMask = 0;
};

// A line, or part of one, as it stands: a U+FEFF at its start is a
// character of a name or value, which QString::fromUtf8 would drop as a
// byte-order mark.
QString Decoded(QByteArrayView Bytes)
{
    QString Text = QString::fromUtf8(Bytes);
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Text.prepend(QChar(0xFEFF));
    return Text;
}

// Reads the lines of a file into its entries.
class TFileReader {
public:
    // Room for the keys and values of the lines counted.
    TFileReader(qsizetype FileSize, qsizetype Sections, qsizetype Keys, qsizetype Values)
        : FIndex(FEntries, Sections), FKeyBudget(FileSize + 65536)
    {
        // No key is charged less than four bytes.
        FEntries.Keys.reserve(std::min(Keys, FKeyBudget / 4));
        FEntries.Values.reserve(Values);
    }

    // The group of a section line, with its keys that are new when they fit
    // the budget left; none for a damaged section or one beyond the budget.
    // Every key read has its parents.
    std::optional<TSlice> Section(QByteArrayView Text)
    {
        if (Text.count('\\') >= MaxKeyDepth)
            return std::nullopt;
        const QString Line = Decoded(Text);
        const std::optional<QString> Path = UnescapeText(QStringView(Line).mid(1, Line.size() - 2));
        if (!Path || Path->isEmpty())
            return std::nullopt;
        const QStringList Names = Path->split(u'\\');
        if (!IsKeyPath(Names))
            return std::nullopt;
        QStringList Encoded;
        for (const QString &Name : Names)
            Encoded.append(EncodeName(Name));
        const QString Group = Encoded.join(u'/');
        if (const qsizetype Known = FIndex.Find(Group); Known >= 0)
            return FEntries.Keys[Known].Path;
        // The new keys, from the deepest up to the first that is known. Each
        // is charged the section line the store writes for it: the line up
        // to the end of its name, closed by "]" and the line break.
        qsizetype FirstNew = Names.size();
        qsizetype Cost = 0;
        qsizetype GroupEnd = Group.size();
        qsizetype LineEnd = Text.size() - 1;
        while (FirstNew > 0 && (FirstNew == Names.size() || FIndex.Find(QStringView(Group).first(GroupEnd)) < 0)) {
            --FirstNew;
            Cost += LineEnd + 2;
            GroupEnd -= Encoded[FirstNew].size() + 1;
            LineEnd = Text.lastIndexOf('\\', LineEnd - 1);
        }
        if (Cost > FKeyBudget)
            return std::nullopt;
        FKeyBudget -= Cost;
        // The keys share the path of the deepest; a name that is its own
        // encoding is read from the path.
        TTextPool &Pool = FEntries.Text;
        const TSlice Whole = Pool.Add(Group);
        quint32 NameBegin = Whole.Begin;
        for (qsizetype Level = 0; Level < Names.size(); ++Level) {
            const quint32 NameSize = quint32(Encoded[Level].size());
            if (Level >= FirstNew) {
                const TSlice Name = Names[Level] == Encoded[Level] ? TSlice{NameBegin, NameSize}
                                                                   : Pool.Add(Names[Level]);
                FEntries.Keys.push_back({{Whole.Begin, NameBegin + NameSize - Whole.Begin}, Name});
                FIndex.AddLast();
            }
            NameBegin += NameSize + 1;
        }
        return Whole;
    }

    // Takes in the value of a line of Group, with the places of its "=" and
    // ":".
    void AddValue(TSlice Group, QByteArrayView Text, qsizetype Equals, qsizetype Colon)
    {
        QString Value;
        qsizetype NameSize = 0;
        if (!Text.contains('%')) {
            // A line without escapes is its value's text but for the
            // separator.
            Value = Decoded(Text);
            NameSize = Value.indexOf(u'=');
            Value[NameSize] = NameSeparator;
        } else {
            const std::optional<QString> Name = UnescapeText(Decoded(Text.first(Equals)));
            const std::optional<QString> Data = UnescapeText(Decoded(Text.sliced(Colon + 1)));
            if (!Name || !Data)
                return;
            Value = *Name % NameSeparator % QLatin1StringView(Text.sliced(Equals + 1, Colon - Equals)) % *Data;
            NameSize = Name->size();
        }
        const QStringView Name = QStringView(Value).first(NameSize);
        if (!IsValueName(Name))
            return;
        // A name that is its own encoding is read from the value's text.
        const QString Entry = EncodeName(Name.toString());
        TTextPool &Pool = FEntries.Text;
        const TSlice Stored = Pool.Add(Value);
        FEntries.Values.push_back(
            {Group, Entry == Name ? TSlice{Stored.Begin, quint32(NameSize)} : Pool.Add(Entry), Stored});
    }

    // The entries in order. A file this store wrote lists its keys and
    // values in order; in another, a value's later line counts.
    TFileEntries Take()
    {
        const TTextPool &Pool = FEntries.Text;
        std::vector<TKeyRecord> &Keys = FEntries.Keys;
        const auto KeyBefore = [&Pool](const TKeyRecord &A, const TKeyRecord &B) {
            return Pool.View(A.Path) < Pool.View(B.Path);
        };
        if (!std::is_sorted(Keys.begin(), Keys.end(), KeyBefore))
            std::sort(Keys.begin(), Keys.end(), KeyBefore);
        std::vector<TValueRecord> &Values = FEntries.Values;
        const auto Order = [&Pool](const TValueRecord &A, const TValueRecord &B) {
            const bool SameGroup = A.Group.Begin == B.Group.Begin && A.Group.Size == B.Group.Size;
            const int Groups = SameGroup ? 0 : Pool.View(A.Group).compare(Pool.View(B.Group));
            return Groups != 0 ? Groups : Pool.View(A.Entry).compare(Pool.View(B.Entry));
        };
        const auto ValueBefore = [&Order](const TValueRecord &A, const TValueRecord &B) { return Order(A, B) < 0; };
        if (!std::is_sorted(Values.begin(), Values.end(), ValueBefore))
            std::stable_sort(Values.begin(), Values.end(), ValueBefore);
        const auto Kept = std::unique(
            Values.rbegin(), Values.rend(),
            [&Order](const TValueRecord &A, const TValueRecord &B) { return Order(A, B) == 0; });
        Values.erase(Values.begin(), Kept.base());
        return std::move(FEntries);
    }

private:
    TFileEntries FEntries;
    TKeyIndex FIndex;
    // A key takes its path in memory, as long as its section line. A file
    // that this store wrote has a line of its own for each key: charged that
    // line, its keys take no more than the file's size. Deep keys of new
    // names in every section would take many times more.
    qsizetype FKeyBudget;
};

}  // namespace

TFileEntries ParseFile(const QByteArray &Bytes)
{
    // Only the file's first bytes can be a byte-order mark.
    const qsizetype Begin = Bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The entries take their room at once: the section lines, the keys they
    // name at most and the lines of values.
    qsizetype Sections = 0;
    qsizetype Keys = 0;
    qsizetype Values = 0;
    ForEachLine(Bytes, Begin, [&](QByteArrayView Text) {
        if (IsSection(Text)) {
            ++Sections;
            Keys += std::min(Text.count('\\') + 1, MaxKeyDepth);
        } else if (ValueLine(Text)) {
            ++Values;
        }
    });
    TFileReader Reader(Bytes.size(), Sections, Keys, Values);
    // Values before the first section belong to the root.
    std::optional<TSlice> Group = TSlice();
    ForEachLine(Bytes, Begin, [&](QByteArrayView Text) {
        if (IsSection(Text)) {
            Group = Reader.Section(Text);
            return;
        }
        if (!Group)
            return;
        if (const std::optional<std::pair<qsizetype, qsizetype>> Places = ValueLine(Text))
            Reader.AddValue(*Group, Text, Places->first, Places->second);
    });
    return Reader.Take();
}

}  // namespace RegistryReader
