/*
 * Locates the trees in a chain: the running executable gives the program folder, a walk upwards
 * from there finds the build tree, and that tree's cache names the source tree. Each of these
 * three is looked up on the first call and kept in a function-local static, while CacheValue reads
 * the cache file anew on each call. A failed lookup aborts the process; the paths joined from
 * these folders are not checked for existence.
 */
#include "ytest_paths.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace ytest {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "ytest_paths: %s\n", what.c_str());
    std::abort();
}

fs::path FindProgramFolder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) Fail("cannot read /proc/self/exe: " + error.message());
    return self.parent_path();
}

fs::path FindBuildDir() {
    for (fs::path dir = ProgramFolder(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::exists(dir / "CMakeCache.txt")) return dir;
        // The root folder is its own parent, so the loop's test for an empty path would not end
        // the walk there.
        if (dir == dir.root_path()) break;
    }
    Fail("no CMakeCache.txt above " + ProgramFolder().string());
}

} // namespace

const fs::path& ProgramFolder() {
    static const fs::path folder = FindProgramFolder();
    return folder;
}

const fs::path& BuildDir() {
    static const fs::path dir = FindBuildDir();
    return dir;
}

std::string CacheValue(const std::string& name) {
    // Lines read NAME:TYPE=VALUE.
    std::ifstream in(BuildDir() / "CMakeCache.txt");
    for (std::string line; std::getline(in, line);) {
        // The colon must follow at once, or asking for CMAKE_HOME would also accept a
        // CMAKE_HOME_DIRECTORY line.
        if (line.size() <= name.size() || line.compare(0, name.size(), name) != 0 ||
            line[name.size()] != ':')
            continue;
        const std::string::size_type equals = line.find('=');
        if (equals != std::string::npos) return line.substr(equals + 1);
    }
    return "";
}

const fs::path& SourceDir() {
    static const fs::path dir = [] {
        const std::string value = CacheValue("CMAKE_HOME_DIRECTORY");
        if (value.empty()) Fail("no CMAKE_HOME_DIRECTORY in " + BuildDir().string());
        return fs::path(value);
    }();
    return dir;
}

fs::path OutDir() {
    return BuildDir() / "artifacts";
}

fs::path ProgramDir() {
    return BuildDir() / "app";
}

fs::path DataFile() {
    return ProgramDir() / "YRT5004.DAT";
}

fs::path DataSourceDir() {
    return SourceDir() / "resources" / "data";
}

fs::path Beside(const std::string& name) {
    return ProgramFolder() / name;
}

} // namespace ytest
