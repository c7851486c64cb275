#include "data/ScrambledString.h"

#include "data/DataConst.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The key repeats every 5 bytes, so 40 bytes of it make five whole 64-bit
// words: most of the data is XORed a word at a time.
constexpr qsizetype PatternSize = 40;

constexpr std::array<std::uint8_t, PatternSize> Pattern = [] {
    std::array<std::uint8_t, PatternSize> result{};
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = ScrambleKey[i % ScrambleKey.size()];
    return result;
}();

// The pattern's words, each read as a little-endian number.
constexpr std::array<quint64, 5> PatternWords = [] {
    std::array<quint64, 5> result{};
    for (std::size_t i = 0; i < Pattern.size(); ++i)
        result[i / 8] |= quint64(Pattern[i]) << (8 * (i % 8));
    return result;
}();

// Calls Word(Offset, KeyWord) for each whole word of the Size bytes of a
// string, in order, and answers where the bytes after them start; they are
// fewer than a word, and start at the same place of the pattern as a word.
template <typename TWord> qsizetype ForEachWord(qsizetype Size, TWord &&Word)
{
    qsizetype i = 0;
    for (; i + PatternSize <= Size; i += PatternSize)
        for (std::size_t w = 0; w < PatternWords.size(); ++w)
            Word(i + 8 * qsizetype(w), PatternWords[w]);
    for (std::size_t w = 0; i + 8 <= Size; i += 8, ++w)
        Word(i, PatternWords[w]);
    return i;
}

}  // namespace

void ScrambleData(char *Data, qsizetype Size)
{
    qsizetype i = ForEachWord(Size, [Data](qsizetype Offset, quint64 Key) {
        quint64 word;
        std::memcpy(&word, Data + Offset, 8);
        word = qToLittleEndian(qFromLittleEndian(word) ^ Key);
        std::memcpy(Data + Offset, &word, 8);
    });
    for (std::size_t k = std::size_t(i % PatternSize); i < Size; ++i, ++k)
        Data[i] = static_cast<char>(Data[i] ^ Pattern[k]);
}

void UnscrambleTo(const char *Data, qsizetype Length, void *Out)
{
    // An empty string may come without data (Data null).
    if (Length <= 0)
        return;
    const qsizetype size = 2 * Length;
    std::memcpy(Out, Data, std::size_t(size));
    ScrambleData(static_cast<char *>(Out), size);
    qFromLittleEndian<char16_t>(Out, Length, Out);
}

bool UnscrambleToLatin1(const char *Data, qsizetype Length, char *Out)
{
    const qsizetype size = 2 * Length;
    qsizetype i = 0;
    std::size_t w = 0;  // the word of the pattern at which byte i stands
#if defined(__SSE2__)
    // Eight code units at a time: their high bytes must be 0, and packing
    // them to bytes gives the characters. Five such steps make the pattern
    // twice over.
    static constexpr std::array<std::uint8_t, 2 * PatternSize> keys = [] {
        std::array<std::uint8_t, 2 * PatternSize> result{};
        for (std::size_t k = 0; k < result.size(); ++k)
            result[k] = ScrambleKey[k % ScrambleKey.size()];
        return result;
    }();
    const __m128i highBytes = _mm_set1_epi16(qint16(0xFF00));
    __m128i high = _mm_setzero_si128();
    for (std::size_t k = 0; i + 16 <= size; i += 16, Out += 8, k = k + 16 == keys.size() ? 0 : k + 16) {
        const __m128i units = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(Data + i)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i *>(keys.data() + k)));
        high = _mm_or_si128(high, _mm_and_si128(units, highBytes));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(Out), _mm_packus_epi16(units, units));
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(high, _mm_setzero_si128())) != 0xFFFF)
        return false;
    w = std::size_t(i % PatternSize) / 8;
#endif
    // Four code units a word, as above.
    constexpr quint64 highBytes64 = 0xFF00FF00FF00FF00;
    for (; i + 8 <= size; i += 8, Out += 4, w = w + 1 == PatternWords.size() ? 0 : w + 1) {
        quint64 word;
        std::memcpy(&word, Data + i, 8);
        const quint64 units = qFromLittleEndian(word) ^ PatternWords[w];
        if (units & highBytes64)
            return false;
        const quint32 chars = quint32((units & 0xFF) | ((units >> 8) & 0xFF00) | ((units >> 16) & 0xFF0000)
                                      | ((units >> 24) & 0xFF000000));
        qToLittleEndian(chars, Out);
    }
    for (std::size_t k = std::size_t(i % PatternSize); i < size; i += 2, k += 2) {
        if (static_cast<std::uint8_t>(Data[i + 1]) != Pattern[k + 1])
            return false;
        *Out++ = static_cast<char>(Data[i] ^ Pattern[k]);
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
