/*
 * A polynomial hash in base 128 over code units, reduced modulo Count at each step. The two public
 * functions differ only in the map applied to each unit.
 */
#include "library/core/StringHash.h"

namespace {

template <class Map>
int Hash(QStringView Key, int Count, Map Unit)
{
    if (Key.isEmpty() || Count < 1)
        return -1;
    const qint64 n = Count;
    // Reducing each step keeps h below Count, so h * 128 fits easily in 64 bits.
    qint64 h = Unit(Key[0].unicode()) % n;
    for (qsizetype i = 1; i < Key.size(); ++i)
        h = (Unit(Key[i].unicode()) + h * 128) % n;
    return static_cast<int>(h);
}

}  // namespace

int StringHash(QStringView Key, int Count)
{
    return Hash(Key, Count, [](char16_t C) { return C; });
}

int AsciiUpperStringHash(QStringView Key, int Count)
{
    return Hash(Key, Count, AsciiUpper);
}
