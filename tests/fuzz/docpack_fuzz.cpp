// libFuzzer target: the pack reader over arbitrary files. The files, the
// reader's temporary ones too, live in a folder of the process's own, in memory
// where the system offers it: on a disk creating and removing them takes most
// of the time.
#include "foundation/ydocpack.h"
#include "fuzz_folder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

YStr PathOf(const fs::path& path) {
    YStr s;
    s.AssignText(path.string().c_str());
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const YFuzzFolder kFolder("docpack_fuzz");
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
