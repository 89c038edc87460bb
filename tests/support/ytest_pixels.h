// Known pixels of a picture a test draws: a gallery written for people to look
// at also checks a few places whose colour its layout fixes.
#pragma once

#include "platform/wintypes.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace ytest {

struct KnownPixel {
    int x;
    int y;
    COLORREF colour;
};

// Expects each known pixel as `at(x, y)` reads it.
template <typename At> void ExpectPixels(At&& at, std::initializer_list<KnownPixel> known) {
    for (const KnownPixel& k : known)
        EXPECT_EQ(at(k.x, k.y), k.colour) << "at " << k.x << "," << k.y << std::hex << ": 0x"
                                          << at(k.x, k.y) << " instead of 0x" << k.colour;
}

} // namespace ytest
