// libFuzzer target: chart documents. A document that reads is written, read and
// written again (with a fixed clock and user); both writes must be equal. The
// files live in memory: every save flushes its file and folder.
#include "chart/ychartdoc.h"
#include "chart/ystitch_user.h"
#include "fuzz_folder.h"
#include "fuzz_options.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pictures beyond this many pixels are read but not written, to keep inputs quick.
constexpr long kMaxWrittenPixels = 256 * 256;

YStr PathOf(const std::filesystem::path& path) {
    YStr s;
    s.AssignText(path.string().c_str());
    return s;
}

Bytes ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FixedClock(YDateTime& now, int& bias) {
    now = YDateTime{2026, 1, 2, 3, 4, 5, 6};
    bias = 60;
}

bool FixedUser(std::u16string& name) {
    name = u"fuzz";
    return true;
}

// What the main window does with the rows read: entries 1, 2, 3 in order.
void NumberRows(YChartDocData& data) {
    std::int32_t entry = 0;
    for (YChartDoc_ColorRow& row : data.colors)
        row.entry = ++entry;
}

// The written document's bytes; empty when the save failed.
Bytes Write(YChartDocData& data, const std::filesystem::path& path) {
    std::filesystem::remove(path);
    NumberRows(data);
    int code = 0;
    std::uint32_t error = 0;
    if (!YChartDoc_Write(PathOf(path), data, code, error)) __builtin_trap();
    return ReadAll(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const YFuzzFolder kFolder("chartdoc_fuzz");
    static const std::filesystem::path folder = [] {
        YChartDoc_SetClock(FixedClock);
        YStitch_SetLoginNameSource(FixedUser);
        return kFolder.Path();
    }();
    if (size > (1u << 20)) return 0;
    const auto input = folder / "input.qxe";
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    YChartDocData first;
    YStr errors;
    int code = 0;
    if (YChartDoc_Read(PathOf(input), first, errors, code) != YChartDocRead::kRead) return 0;
    const YDIB* d = first.planes.D();
    if (!d || static_cast<long>(d->Width()) * d->Height() > kMaxWrittenPixels) return 0;
    const Bytes once = Write(first, folder / "once.qxe");
    YChartDocData second;
    if (YChartDoc_Read(PathOf(folder / "once.qxe"), second, errors, code) != YChartDocRead::kRead)
        __builtin_trap();
    if (Write(second, folder / "twice.qxe") != once) __builtin_trap();
    return 0;
}
