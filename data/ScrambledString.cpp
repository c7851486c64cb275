#include "data/ScrambledString.h"

#include "data/DataConst.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstring>

void ScrambleData(char *Data, qsizetype Size)
{
    // The key repeats every 5 bytes, so 40 bytes of it make five whole
    // 64-bit words: most of the data is XORed a word at a time.
    static const std::array<std::uint8_t, 40> pattern = [] {
        std::array<std::uint8_t, 40> result{};
        for (std::size_t i = 0; i < result.size(); ++i)
            result[i] = ScrambleKey[i % ScrambleKey.size()];
        return result;
    }();
    static const std::array<quint64, 5> words = [] {
        std::array<quint64, 5> result{};
        std::memcpy(result.data(), pattern.data(), pattern.size());
        return result;
    }();
    qsizetype i = 0;
    for (; i + 40 <= Size; i += 40)
        for (std::size_t w = 0; w < words.size(); ++w) {
            quint64 word;
            std::memcpy(&word, Data + i + 8 * w, 8);
            word ^= words[w];
            std::memcpy(Data + i + 8 * w, &word, 8);
        }
    // The rest is shorter than the pattern, and i is where a pattern starts.
    for (std::size_t k = 0; i < Size; ++i, ++k)
        Data[i] = static_cast<char>(Data[i] ^ pattern[k]);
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
    QByteArray bytes(Data.first(Data.size() & ~qsizetype(1)).toByteArray());
    ScrambleData(bytes.data(), bytes.size());
    QString result(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData(), result.size(), result.data());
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
