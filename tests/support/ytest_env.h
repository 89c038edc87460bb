// The private folders of one test process: home, settings, state, data,
// runtime, documents and temporary files. They are made and named in the
// environment before the first test runs, and removed when the process ends,
// so test processes running side by side never share a file.
#pragma once

#include <filesystem>

namespace ytest {

// The process's own folder, holding home/, config/, state/, data/, cache/,
// runtime/, documents/ and tmp/.
const std::filesystem::path& PrivateRoot();

} // namespace ytest
