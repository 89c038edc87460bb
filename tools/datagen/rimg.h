// The stitch texture picture "RIMG": 8-bit grey textures of cross stitches,
// beads and fabrics, drawn procedurally from a parameter text.
//
// Layout: three bands, 38 pixels apart from the top (linen, beads, Aida). In a
// band each real-view level has a square texture of side s at (x0, y0): the
// first fabric variant at x0, the second at x0 + s + 1 and the thread (or bead)
// texture at x0 + 2 (s + 1). In the thread texture, values 6 to 254 are thread
// and the fabric value (0 to 5 or 255) marks where the fabric shows through.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// An 8-bit grey picture, rows from the top.
struct YDataGenGrey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height values, row by row from the top

    std::uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

// One real-view level's texture square in the linen band.
struct YRimgLevel {
    int level;
    int size;
    int x0;
    int y0;
};

constexpr int kRimgWidth = 164;
constexpr int kRimgHeight = 112;
constexpr int kRimgBandStep = 38; // band 0 linen, 1 beads, 2 Aida
constexpr int kRimgBands = 3;

// Levels 2 to 9, lowest first.
const std::array<YRimgLevel, 8>& YRimg_Levels();

// Draws the picture (kRimgWidth x kRimgHeight) from the parameter text: lines
// "key = value", "#" starts a comment, a key left out keeps its default (the
// keys and their ranges are documented in resources/data/rimg.txt). fileName
// only names the text in messages. On a bad line: false, an empty picture and
// the error "fileName:line: reason".
bool YDataGen_MakeRimg(const std::string& fileName, const std::string& paramsText,
                       YDataGenGrey& out, std::string& error);
