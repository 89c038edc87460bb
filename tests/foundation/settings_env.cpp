/*
 * Places the test process's settings and state under one private root, and reads and writes files
 * whole as raw bytes.
 */
#include "settings_env.h"

#include "ytest_env.h"

#include <fstream>
#include <iterator>

std::filesystem::path TestConfigHome() {
    return ytest::PrivateRoot() / "config";
}

std::filesystem::path TestStateHome() {
    return ytest::PrivateRoot() / "state";
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}
