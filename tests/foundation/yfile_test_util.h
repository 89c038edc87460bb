// A fresh folder per test, and raw file contents read and written with the standard library.
#pragma once

#include "foundation/ystr.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class FileDir : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized tests have a slash in their names, which would otherwise make nested
        // folders.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = ytest::PrivateRoot().string() + "/files/" + name;
        std::error_code error;
        // Clears what an interrupted run left. With an error code this call does not throw, while
        // the creation below does, which fails the test early.
        std::filesystem::remove_all(dir_, error);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    std::string Native(const std::string& name) const { return dir_ + "/" + name; }
    YStr Path(const std::string& name) const {
        YStr s;
        s.SetText(Native(name).c_str(), false);
        return s;
    }
    // Binary mode keeps "\r\n" and "\n" exactly as given, here and in Get.
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream out(Native(name), std::ios::binary);
        out << bytes;
    }
    // A missing file reads as an empty string, just like an empty one; Exists tells them apart.
    std::string Get(const std::string& name) const {
        std::ifstream in(Native(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Native(name)); }

    std::string dir_;
};

// Null data gives an empty string, since std::string must not be built from a null pointer.
inline std::string Text(const YStr& s) {
    return s.Data() ? std::string(reinterpret_cast<const char*>(s.Data()), s.Length()) : "";
}
