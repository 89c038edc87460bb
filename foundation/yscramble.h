// The byte scramble of stored secrets: exclusive or with a fixed 33-byte
// table restarted at its first byte on every call; applying it twice gives
// the input back.
#pragma once

#include <cstdint>

class YMem;
class YStr;

constexpr int kScrambleTableSize = 33;
extern const std::uint8_t kScrambleTable[kScrambleTableSize];

// destination = source ^ table; false when the source is empty or the
// destination has no room (it keeps its bytes then).
bool YScramble_Bytes(YMem& destination, const YMem& source);
// The same for strings; the destination's characters are recounted.
bool YScramble_Str(YStr& destination, const YStr& source);
