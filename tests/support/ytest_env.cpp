#include "ytest_env.h"

#include "platform/winenv.h"
#include "platform/winprocess.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace ytest {
namespace {

namespace fs = std::filesystem;

struct Variable {
    const char16_t* name;
    const char* folder;
};
constexpr Variable kVariables[] = {
    {u"HOME", "home"},
    {u"XDG_CONFIG_HOME", "config"},
    {u"XDG_STATE_HOME", "state"},
    {u"XDG_DATA_HOME", "data"},
    {u"XDG_CACHE_HOME", "cache"},
    {u"XDG_RUNTIME_DIR", "runtime"},
    {u"XDG_DOCUMENTS_DIR", "documents"},
    {u"TMPDIR", "tmp"},
};

// A new folder under the inherited temporary folder, named after the process.
fs::path CreateRoot(DWORD pid) {
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error) base = "/tmp";
    for (int attempt = 0;; ++attempt) {
        const fs::path root =
            base / ("ytest-" + std::to_string(pid) + "-" + std::to_string(attempt));
        if (fs::create_directory(root, error)) return root;
    }
}

class Root {
public:
    Root() : pid_(GetCurrentProcessId()), path_(CreateRoot(pid_)) {
        for (const Variable& v : kVariables) {
            const fs::path folder = path_ / v.folder;
            fs::create_directory(folder);
            SetEnvironmentVariableW(v.name, folder.u16string().c_str());
        }
        fs::permissions(path_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~Root() {
        // A forked child that exits normally leaves its parent's folder alone.
        if (GetCurrentProcessId() != pid_) return;
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    DWORD pid_;
    fs::path path_;
};

// Made before main, so that no test sees the real home folders.
const bool kMade = (PrivateRoot(), true);

// Under ctest with a resource spec of X servers (tools/test), each display test
// is given a server of its own: the group's "id:<display number>,slots:1".
void UseAllocatedDisplay() {
    const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    if (!count) return;
    for (int i = 0, n = std::atoi(count); i < n; ++i) {
        const std::string group = "CTEST_RESOURCE_GROUP_" + std::to_string(i);
        const char* type = std::getenv(group.c_str());
        const char* given = std::getenv((group + "_DISPLAYS").c_str());
        if (!type || std::string_view(type) != "displays" || !given) continue;
        std::string_view id(given);
        if (!id.starts_with("id:")) continue;
        id = id.substr(3, id.find(',') - 3);
        const std::u16string display = u":" + std::u16string(id.begin(), id.end());
        SetEnvironmentVariableW(u"DISPLAY", display.c_str());
        return;
    }
}
const bool kDisplayChosen = (UseAllocatedDisplay(), true);

} // namespace

const fs::path& PrivateRoot() {
    static const Root root;
    return root.Path();
}

} // namespace ytest
