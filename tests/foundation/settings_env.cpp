#include "settings_env.h"

#include "platform/winenv.h"

#include <fstream>
#include <iterator>

namespace {

std::filesystem::path Root() {
    return std::filesystem::path(Y_TEST_OUT_DIR) / "settings_home";
}

void SetVariable(const char16_t* name, const std::filesystem::path& value) {
    SetEnvironmentVariableW(name, value.u16string().c_str());
}

// Runs before any test of each process: nothing may touch the real home folders.
const bool kHomesSet = [] {
    std::error_code error; // several test processes may run this at once
    std::filesystem::create_directories(Root() / "home", error);
    SetVariable(u"HOME", Root() / "home");
    SetVariable(u"XDG_CONFIG_HOME", TestConfigHome());
    SetVariable(u"XDG_STATE_HOME", TestStateHome());
    SetVariable(u"XDG_DOCUMENTS_DIR", Root() / "documents");
    return true;
}();

} // namespace

std::filesystem::path TestConfigHome() {
    return Root() / "config";
}

std::filesystem::path TestStateHome() {
    return Root() / "state";
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}
