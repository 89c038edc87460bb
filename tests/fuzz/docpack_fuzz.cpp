// libFuzzer target: the pack reader over arbitrary files.
#include "foundation/ydocpack.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

YStr PathOf(const std::filesystem::path& path) {
    YStr s;
    s.AssignText(path.string().c_str());
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        auto dir = std::filesystem::temp_directory_path() / "docpack_fuzz";
        std::filesystem::create_directories(dir);
        return dir;
    }();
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
