// libFuzzer target: the pack reader over arbitrary files. The files, the
// reader's temporary ones too, live in a folder of the process's own, in memory
// where the system offers it: on a disk creating and removing them takes most
// of the time.
#include "foundation/ydocpack.h"
#include "platform/winenv.h"
#include "platform/winprocess.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

YStr PathOf(const fs::path& path) {
    YStr s;
    s.AssignText(path.string().c_str());
    return s;
}

// A new folder of the process in shared memory where it can be made there, else
// in the temporary folder.
fs::path MakeFolder() {
    const std::string name = "docpack_fuzz-" + std::to_string(GetCurrentProcessId());
    std::error_code error;
    const fs::path memory = fs::path("/dev/shm") / name;
    if (fs::create_directories(memory, error)) return memory;
    const fs::path temporary = fs::temp_directory_path() / name;
    fs::create_directories(temporary, error);
    return temporary;
}

// Made on first use, and the temporary folder of the reader's own files too;
// removed when the process ends.
class Folder {
public:
    Folder() : path_(MakeFolder()) {
        SetEnvironmentVariableW(u"TMPDIR", path_.u16string().c_str());
    }
    ~Folder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder kFolder;
    const fs::path& folder = kFolder.Path();
    const auto packPath = folder / "input.pack";
    {
        std::ofstream out(packPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const YStr pack = PathOf(packPath);
    const YStr output = PathOf(folder / "entry.out");
    int code = 0;
    YStr type;
    type.AssignText("VIRUV/YRT5004   /APP");
    YDocPack_Check(pack, type, code);
    for (const char* name : {"INF", "IMG", "A", ""}) {
        YStr entry;
        entry.AssignText(name);
        int value = 0;
        YDocPack_Extract(pack, entry, output, value, code);
    }
    return 0;
}
