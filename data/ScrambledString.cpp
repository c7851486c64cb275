#include "data/ScrambledString.h"

#include "data/DataConst.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstring>

namespace {

// The key repeats every 5 bytes, so 40 bytes of it make five whole 64-bit
// words: most of the data is XORed a word at a time.
constexpr qsizetype PatternSize = 40;

const std::array<std::uint8_t, PatternSize> &Pattern()
{
    static const std::array<std::uint8_t, PatternSize> pattern = [] {
        std::array<std::uint8_t, PatternSize> result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = ScrambleKey[i % ScrambleKey.size()];
        return result;
    }();
    return pattern;
}

const std::array<quint64, 5> &PatternWords()
{
    static const std::array<quint64, 5> words = [] {
        std::array<quint64, 5> result{};
        std::memcpy(result.data(), Pattern().data(), PatternSize);
        return result;
    }();
    return words;
}

// The 8 bytes at Data XORed with the key word W, as four little-endian
// code units.
quint64 UnscrambledWord(const char *Data, std::size_t W)
{
    quint64 word;
    std::memcpy(&word, Data, 8);
    return qFromLittleEndian(word ^ PatternWords()[W]);
}

}  // namespace

void ScrambleData(char *Data, qsizetype Size)
{
    const std::array<quint64, 5> &words = PatternWords();
    qsizetype i = 0;
    for (; i + PatternSize <= Size; i += PatternSize)
        for (std::size_t w = 0; w < words.size(); ++w) {
            quint64 word;
            std::memcpy(&word, Data + i + 8 * w, 8);
            word ^= words[w];
            std::memcpy(Data + i + 8 * w, &word, 8);
        }
    // The rest is shorter than the pattern, and i is where a pattern starts.
    const std::array<std::uint8_t, PatternSize> &pattern = Pattern();
    for (std::size_t k = 0; i < Size; ++i, ++k)
        Data[i] = static_cast<char>(Data[i] ^ pattern[k]);
}

void UnscrambleTo(const char *Data, qsizetype Length, void *Out)
{
    const qsizetype size = 2 * Length;
    std::memcpy(Out, Data, std::size_t(size));
    ScrambleData(static_cast<char *>(Out), size);
    qFromLittleEndian<char16_t>(Out, Length, Out);
}

bool UnscrambleToLatin1(const char *Data, qsizetype Length, char *Out)
{
    const qsizetype size = 2 * Length;
    // Four code units a word: their high bytes must be 0, their low bytes
    // are the characters.
    constexpr quint64 highBytes = 0xFF00FF00FF00FF00;
    qsizetype i = 0;
    for (; i + PatternSize <= size; i += PatternSize, Out += PatternSize / 2)
        for (std::size_t w = 0; w < 5; ++w) {
            const quint64 units = UnscrambledWord(Data + i + 8 * w, w);
            if (units & highBytes)
                return false;
            const quint32 chars = quint32((units & 0xFF) | ((units >> 8) & 0xFF00) | ((units >> 16) & 0xFF0000)
                                          | ((units >> 24) & 0xFF000000));
            qToLittleEndian(chars, Out + 4 * w);
        }
    const std::array<std::uint8_t, PatternSize> &pattern = Pattern();
    for (std::size_t k = 0; i < size; i += 2, k += 2) {
        if (static_cast<std::uint8_t>(Data[i + 1]) != pattern[k + 1])
            return false;
        *Out++ = static_cast<char>(Data[i] ^ pattern[k]);
    }
    return true;
}

QByteArray ScrambleString(const QString &Source)
{
    QByteArray data(Source.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(Source.utf16(), Source.size(), data.data());
    ScrambleData(data.data(), data.size());
    return data;
}

QString UnscrambleString(QByteArrayView Data)
{
    const qsizetype length = Data.size() / 2;
    if (length == 0)
        return QString();
    QString result(length, Qt::Uninitialized);
    UnscrambleTo(Data.data(), length, result.data());
    return result;
}

bool ReadStringAt(QIODevice &File, qint64 Position, QByteArray &Data)
{
    Data.clear();
    const qint64 size = File.size();
    if (Position < 0 || size - Position < 4 || !File.seek(Position))
        return false;
    char field[4];
    if (File.read(field, 4) != 4)
        return false;
    const qint32 length = qFromLittleEndian<qint32>(field);
    if (length <= 0)
        return true;
    const qint64 bytes = 2 * qint64(length);
    if (bytes > size - Position - 4)
        return false;
    Data = File.read(bytes);
    return Data.size() == bytes;
}
