// A folder of one test inside the process's private tmp/, and its removal.
#pragma once

#include "ytest_env.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace ytest {

// A fresh, empty folder named from the prefix; an empty path when none could be made.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (PrivateRoot() / "tmp" / (prefix + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Removes the folder and everything in it; a folder already gone is no error.
inline void RemoveTempDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

} // namespace ytest
