#pragma once

#include <QStringView>

// The bucket of Key in a chained hash table of Count buckets (Count >= 1):
// the UTF-16 code units read as a number in base 128, modulo Count. -1 for
// an empty key or a count below 1.
int StringHash(QStringView Key, int Count);

// The bucket that StringHash gives for Key with its ASCII letters a to z
// upper-cased, without building that string.
int AsciiUpperStringHash(QStringView Key, int Count);

// The ASCII upper-case form of one code unit; every other unit unchanged.
constexpr char16_t AsciiUpper(char16_t C)
{
    return C >= u'a' && C <= u'z' ? static_cast<char16_t>(C - 32) : C;
}
