// A fresh, empty folder per test under the test artifacts folder.
#pragma once

#include "foundation/ystr.h"
#include "ytest_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline YStr Str(const std::string& text) {
    YStr s;
    s.AssignText(text.c_str());
    return s;
}

class FolderTest : public ::testing::Test {
protected:
    // The folder is named after suite and test, so tests do not share one. Parameterised names
    // hold slashes, and replacing them keeps one folder level: "Geometry/IntDivide" and
    // "Truncates/0" give "Geometry_IntDivide_Truncates_0".
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = ytest::PrivateRoot() / "foundation" / name;
        // Removes what an interrupted run may have left. These overloads throw, so a folder that
        // cannot be prepared fails the test before its body runs.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the teardown; the
        // result is ignored.
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    YStr PathStr(const std::string& name) const { return Str(Path(name)); }

    // A file that cannot be opened gives an empty vector, just as an empty file does; Exists tells
    // the two apart.
    static std::vector<std::uint8_t> ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::filesystem::path dir_;
};
