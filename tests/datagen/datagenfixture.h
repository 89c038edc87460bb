// Shared pieces of the data file tests: a private folder per test, file
// bytes, and the CSV sources read on their own.
#pragma once

#include "foundation/ystr.h"
#include "ytest_tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace datagentest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline YStr Str(const std::string& s) {
    YStr out;
    out.SetCStr(s.c_str());
    return out;
}

inline std::string Std(const YStr& s) {
    return s.CStr() ? s.CStr() : "";
}

// A thread row of a source, split at commas (the sources hold no quotes).
struct CsvRow {
    std::string code, name;
    int r = 0, g = 0, b = 0;
};

inline std::vector<CsvRow> ReadCsv(const fs::path& path) {
    std::istringstream in(ReadBytes(path));
    std::vector<CsvRow> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n <= 2 || line.empty()) continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; std::getline(fields, field, ',');)
            f.push_back(field);
        if (line.back() == ',') f.emplace_back();
        EXPECT_EQ(f.size(), 5u) << path << ":" << n;
        if (f.size() != 5) continue;
        rows.push_back({f[0], f[1], std::stoi(f[2]), std::stoi(f[3]), std::stoi(f[4])});
    }
    return rows;
}

class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = ytest::MakeTempDir("datagen");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { ytest::RemoveTempDir(dir_); }
    fs::path dir_;
};

} // namespace datagentest
