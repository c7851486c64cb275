#pragma once

#include <array>
#include <cstdint>

// The key that scrambles every string of the data file and its working copy.
// Each string's UTF-16LE bytes are XORed with it, the key index starting at 0
// for every string anew.
inline constexpr std::array<std::uint8_t, 5> ScrambleKey = {0x5A, 0xA5, 0x3C, 0xC3, 0x96};

// The number of values of each entry attribute: an attribute is an index
// below its count, or -1 when it is not set.
inline constexpr int InfoCount = 5;
inline constexpr int StateCount = 5;
inline constexpr int PriorityCount = 4;
inline constexpr int RatingCount = 5;

// Day numbers count whole days from 1899-12-30, Julian day 2415019.
inline constexpr std::int64_t DayZeroJulian = 2415019;
