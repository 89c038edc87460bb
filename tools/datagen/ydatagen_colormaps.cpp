#include "tools/datagen/ydatagen.h"
#include "tools/datagen/ydatagen_png.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// The distinct colours of the palettes, in palette and table order.
std::vector<Rgb> Colours(const std::map<int, YThreadTable>& palettes,
                         std::initializer_list<int> codes) {
    std::vector<Rgb> out;
    std::set<Rgb> seen;
    for (const int code : codes) {
        const auto it = palettes.find(code);
        if (it == palettes.end()) continue;
        for (const YThreadColor& c : it->second.colors) {
            const Rgb rgb{c.r, c.g, c.b};
            if (seen.insert(rgb).second) out.push_back(rgb);
        }
    }
    return out;
}

// The picture of a colour list, the last colour repeated to fill the rows.
std::string Picture(const std::vector<Rgb>& colours, int height) {
    const std::size_t cells =
        static_cast<std::size_t>(kYColorMapWidth) * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(cells * 3);
    for (std::size_t i = 0; i < cells; ++i) {
        const Rgb& c =
            colours.empty() ? Rgb{255, 255, 255} : colours[std::min(i, colours.size() - 1)];
        rgb.insert(rgb.end(), c.begin(), c.end());
    }
    return YDataGen_EncodePngRGB(kYColorMapWidth, height, rgb);
}

} // namespace

std::vector<YDataEntry> YDataGen_ColorMaps(const std::map<int, YThreadTable>& palettes) {
    // Threads of the "any other code" pair; code 2 has no table of its own and
    // shares them.
    const std::vector<Rgb> threads = Colours(palettes, {1, 3, 4, 5});
    const std::vector<Rgb> delica = Colours(palettes, {20});
    const std::vector<Rgb> toho = Colours(palettes, {21});
    std::size_t most = 1;
    for (const auto* list : {&threads, &delica, &toho})
        most = std::max(most, list->size());
    const int height = static_cast<int>((most + kYColorMapWidth - 1) / kYColorMapWidth);
    const std::string threadMap = Picture(threads, height);
    return {
        {"C11", threadMap, 0},
        {"C11B", threadMap, 0},
        {"C21", threadMap, 0},
        {"C21B", threadMap, 0},
        {"C31", Picture(delica, height), 0},
        {"C41", Picture(toho, height), 0},
    };
}
