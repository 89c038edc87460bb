// A fresh folder per test, and UTF-8/UTF-16 path helpers.
#pragma once

#include "platform/wincodepage.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ytest {

inline std::u16string Wide(const std::string& utf8) {
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // One unit per byte is enough: four bytes give at most two units, and a bad byte gives one.
    std::u16string out(utf8.size(), u'\0');
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

inline std::string Narrow(const std::u16string& wide) {
    if (wide.empty()) return {};
    // A unit needs at most three bytes, and a surrogate pair four for its two units, so this
    // always fits.
    std::string out(wide.size() * 4, '\0');
    int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(static_cast<size_t>(n));
    return out;
}

class TestDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ytest::PrivateRoot().string() + "/kernelXXXXXX";
        // mkdtemp replaces the X letters in place, so pattern holds the real name afterwards; the
        // parent folder must already exist.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        // The overload with an error code does not throw when something cannot be removed.
        std::filesystem::remove_all(dir_, error);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::u16string WPath(const std::string& name) const { return Wide(Path(name)); }

    std::string dir_;
};

} // namespace ytest
