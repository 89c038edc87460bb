// A test whose real component (an X server, a tool, a font) is missing skips on
// a developer's machine and fails under CI=true, where everything must be there.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace ytest {

inline bool UnderCI() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

} // namespace ytest

#define Y_REQUIRE(condition, why)                                                                  \
    if (condition) {                                                                               \
    } else if (::ytest::UnderCI())                                                                 \
        FAIL() << (why) << " (required under CI)";                                                 \
    else                                                                                           \
        GTEST_SKIP() << (why)
