#pragma once

#include "platform/core/RegistryFormat.h"

#include <QStringView>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

// The current user's settings file as read: its keys and values in sorted
// tables over one pool of text.
namespace RegistryEntries {

// A piece of the text of a TTextPool: where it begins and its length.
struct TSlice {
    quint32 Begin = 0;
    quint32 Size = 0;
};

// Text in large blocks that never move, for many short pieces without a
// heap block each.
class TTextPool {
public:
    // The text of a piece.
    QStringView View(TSlice Slice) const
    {
        if (Slice.Size == 0)
            return {};
        return QStringView(FBlocks[Slice.Begin / BlockSize].get() + Slice.Begin % BlockSize, qsizetype(Slice.Size));
    }

    // Keeps Text as a piece.
    TSlice Add(QStringView Text)
    {
        const qsizetype Size = Text.size();
        if (FLength != BlockSize || FUsed + Size > BlockSize) {
            FLength = Size > BlockSize / 8 ? Size : BlockSize;
            FBlocks.push_back(std::make_unique_for_overwrite<char16_t[]>(FLength));
            FUsed = 0;
        }
        std::copy(Text.utf16(), Text.utf16() + Size, FBlocks.back().get() + FUsed);
        const TSlice Slice{quint32(qsizetype(FBlocks.size() - 1) * BlockSize + FUsed), quint32(Size)};
        FUsed += Size;
        return Slice;
    }

private:
    // A piece longer than an eighth of a block has a block of its own. A
    // piece begins at its block's number times the block size plus its place
    // in the block. No key's path is as long as a block, so that a piece
    // within a path is in the path's block. The file's read limit keeps the
    // blocks far fewer than the beginnings can count: a block of its own
    // takes a line of thousands of bytes, and every byte of the file is at
    // most four characters here.
    static constexpr qsizetype BlockSize = 65536;
    static_assert(RegistryFormat::MaxKeyDepth * (3 * RegistryFormat::MaxKeyNameLength + 1) < BlockSize);

    std::vector<std::unique_ptr<char16_t[]>> FBlocks;
    // The characters taken and the length of the last block.
    qsizetype FUsed = 0;
    qsizetype FLength = 0;
};

// A key read: its group's path and its name as created.
struct TKeyRecord {
    TSlice Path;
    TSlice Name;
};

// A value read: its group's path, its encoded name and its text.
struct TValueRecord {
    TSlice Group;
    TSlice Entry;
    TSlice Text;
};

// The keys and values of the file as read, the keys in the order of their
// paths, the values in that of their groups and names, all their text in
// one pool. The root's path is empty.
struct TFileEntries {
    TTextPool Text;
    std::vector<TKeyRecord> Keys;
    std::vector<TValueRecord> Values;

    // The first key whose path is not before Path.
    std::vector<TKeyRecord>::const_iterator KeyFrom(QStringView Path) const;
    // The first value not before the entry of Group.
    std::vector<TValueRecord>::const_iterator ValueFrom(QStringView Group, QStringView Entry = {}) const;
    // The name as created of the key of Path.
    std::optional<QStringView> Name(QStringView Path) const;
    // The text of the entry of Group.
    std::optional<QStringView> Value(QStringView Group, QStringView Entry) const;
};

}  // namespace RegistryEntries
