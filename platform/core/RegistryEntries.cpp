/*
 * Looks up keys and values by binary search in the sorted tables of a file as read, then checks
 * for an exact match; the results are views into the entries' text pool.
 */
#include "platform/core/RegistryEntries.h"

namespace RegistryEntries {

std::vector<TKeyRecord>::const_iterator TFileEntries::KeyFrom(QStringView Path) const
{
    // lower_bound needs Keys sorted by path with this same comparison of views, as TFileEntries
    // keeps them.
    return std::lower_bound(Keys.begin(), Keys.end(), Path,
                            [this](const TKeyRecord &Key, QStringView Wanted) { return Text.View(Key.Path) < Wanted; });
}

std::vector<TValueRecord>::const_iterator TFileEntries::ValueFrom(QStringView Group, QStringView Entry) const
{
    return std::lower_bound(Values.begin(), Values.end(), Group,
                            [this, Entry](const TValueRecord &Value, QStringView Wanted) {
                                const int Order = Text.View(Value.Group).compare(Wanted);
                                // Group first, then entry; the default empty Entry lands on the
                                // group's first value.
                                return Order < 0 || (Order == 0 && Text.View(Value.Entry) < Entry);
                            });
}

std::optional<QStringView> TFileEntries::Name(QStringView Path) const
{
    const auto Key = KeyFrom(Path);
    // The first path not before Path may be a later one, so equality is checked before the name is
    // given.
    if (Key == Keys.end() || Text.View(Key->Path) != Path)
        return std::nullopt;
    return Text.View(Key->Name);
}

std::optional<QStringView> TFileEntries::Value(QStringView Group, QStringView Entry) const
{
    const auto Found = ValueFrom(Group, Entry);
    if (Found == Values.end() || Text.View(Found->Group) != Group || Text.View(Found->Entry) != Entry)
        return std::nullopt;
    return Text.View(Found->Text);
}

}  // namespace RegistryEntries
