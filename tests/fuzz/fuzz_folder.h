// A folder of the fuzzing process's own, in shared memory where the system
// offers it (on a disk, making, syncing and removing files takes most of a
// run), made on first use, set as the temporary folder, removed at exit.
#pragma once

#include "platform/winenv.h"
#include "platform/winprocess.h"

#include <filesystem>
#include <string>
#include <system_error>

class YFuzzFolder {
public:
    explicit YFuzzFolder(const char* name) : path_(Make(name)) {
        SetEnvironmentVariableW(u"TMPDIR", path_.u16string().c_str());
    }
    ~YFuzzFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    static std::filesystem::path Make(const char* name) {
        const std::string leaf = std::string(name) + "-" + std::to_string(GetCurrentProcessId());
        std::error_code error;
        const auto memory = std::filesystem::path("/dev/shm") / leaf;
        if (std::filesystem::create_directories(memory, error)) return memory;
        const auto temporary = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::create_directories(temporary, error);
        return temporary;
    }

    std::filesystem::path path_;
};
