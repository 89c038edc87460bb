// Where the tests find the build and source trees: from the test program's own
// path at run time, so that no folder of one checkout is compiled in and a
// clone of the same tree elsewhere reuses the compiled objects.
#pragma once

#include <filesystem>
#include <string>

namespace ytest {

// The folder of the running program.
const std::filesystem::path& ProgramFolder();
// The build tree holding the running program: the nearest folder above it with
// a CMakeCache.txt.
const std::filesystem::path& BuildDir();
// The source tree that build tree was configured from.
const std::filesystem::path& SourceDir();
// A value of the build tree's CMakeCache.txt ("" when it has none).
std::string CacheValue(const std::string& name);

// build/artifacts/: the pictures and documents the tests leave for a look.
std::filesystem::path OutDir();
// build/app/: the built program and the data file the build generates.
std::filesystem::path ProgramDir();
// build/app/YRT5004.DAT.
std::filesystem::path DataFile();
// resources/data/ of the source tree: what the data file is generated from.
std::filesystem::path DataSourceDir();
// A helper program built into the test program's own folder.
std::filesystem::path Beside(const std::string& name);

} // namespace ytest
